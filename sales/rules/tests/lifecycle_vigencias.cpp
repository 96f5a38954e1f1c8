// A rule's frequencies and periods through the registry: the weekday rule and its holiday
// exception, the period's own checks, the overlap test across every frequency of one kind of the
// rule, and a frequency deleted with all it owns.

#include "CicloRegra.h"
#include "Vigencias.h"
#include "uCicloRegra.h"
#include "uVigenciaDataDlg.h"

#include "regras_apoio.h"

namespace {

using namespace regrasApoio;

class Vigencias : public RegrasTeste {
protected:
    // A new frequency of the list typed with the flags Sunday to Saturday and the holiday rule; its
    // error.
    static std::optional<QString> NovaFrequencia(TKyZDataSet* ds, const char* dias, const char* feriado)
    {
        static const char* const campos[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
        ds->Append();
        for (int i = 0; i < 7; ++i)
            ds->FieldByName(QLatin1String(campos[i]))
                .setText(dias[i] == '1' ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ds->FieldByName(QStringLiteral("Feriado")).setText(QLatin1String(feriado));
        const auto erro = Erro([&] { ds->Post(); });
        if (erro)
            ds->Cancel();
        return erro;
    }

    // A period typed into the validity dialog that a new row of the list opens; the dialog's error
    // when its OK is refused (the dialog is then cancelled).
    static std::optional<QString> NovoPeriodo(TKyZDataSet* ds, const QString& inicio, const QString& fim,
                                              const QString& motivoFim = QStringLiteral("FIM"))
    {
        std::optional<QString> erro;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFVigenciaDataDlg*>(w);
            ASSERT_NE(d, nullptr);
            DataSet* v = d->DataSet();
            v->FieldByName(QStringLiteral("DataInicial")).setText(inicio);
            v->FieldByName(QStringLiteral("ObsInicial")).setText(QStringLiteral("início"));
            v->FieldByName(QStringLiteral("DataFinal")).setText(fim);
            v->FieldByName(QStringLiteral("ObsFinal")).setText(fim.isEmpty() ? QString() : motivoFim);
            erro = Erro([&] { v->Post(); });
            d->setModalResult(erro ? mrCancel : mrOk);
            Processar();
            closeIfOpen(*d);
        });
        ds->Append();
        return erro;
    }
};

TEST_F(Vigencias, FrequenciaPrecisaDeUmDiaOuDosFeriados)
{
    const int r = Regra();
    TFCadDesconto* form = Abrir(r);
    TKyZDataSet* ds = form->Ciclo()->FrequenciasVenda()->DS;
    ds->Open();
    const QString invalida = QStringLiteral("Frequência inválida.");
    EXPECT_EQ(NovaFrequencia(ds, "0000000", "Ignorar"), invalida);
    EXPECT_EQ(NovaFrequencia(ds, "0000000", "excluir"), invalida);
    EXPECT_EQ(NovaFrequencia(ds, "0000000", "incluir"), std::nullopt);
    EXPECT_EQ(NovaFrequencia(ds, "0111110", "2"), std::nullopt) << "the item's number";
    EXPECT_EQ(NovaFrequencia(ds, "1000001", "ig"), std::nullopt) << "a prefix of the item";
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(f.Domingo, f.Segunda, f.Terca, f.Quarta, f.Quinta, f.Sexta, f.Sabado,"
                                   " ' ', f.Feriado) FROM DescontoFrequencia d JOIN Frequencia f ON f.Id ="
                                   " d.Frequencia_Id WHERE d.Desconto_Id = :R ORDER BY d.Id"),
                    {{"R", r}}),
              QStringLiteral("0000000 INCLUIR|0111110 EXCLUIR|1000001 IGNORAR"));
}

TEST_F(Vigencias, ChecagensDoPeriodo)
{
    const int r = Regra();
    Frequencia(r);
    TFCadDesconto* form = Abrir(r);
    form->Assistente->setActivePage(form->Ciclo()->FrequenciasVenda()->Pagina);
    TKyZDataSet* ds = form->Ciclo()->FrequenciasVenda()->DSVigencia;
    EXPECT_EQ(NovoPeriodo(ds, QStringLiteral("10/01/2030"), QStringLiteral("09/01/2030")),
              QStringLiteral("Período inválido."));
    EXPECT_EQ(NovoPeriodo(ds, QStringLiteral("10/01/2030"), QStringLiteral("20/01/2030"), QString()),
              QStringLiteral("O campo 'Motivo para fim' não pode ficar em branco."));
    EXPECT_EQ(NovoPeriodo(ds, QStringLiteral("10/01/2030"), QStringLiteral("10/01/2030")), std::nullopt);
    EXPECT_EQ(NovoPeriodo(ds, QStringLiteral("10/01/2030"), QString()),
              QStringLiteral("A vigência informada inclui datas que já estão em outra vigência."));
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT_WS('|', DataInicial, ObsInicial, DataFinal, ObsFinal) FROM Vigencia")),
        QStringLiteral("2030-01-10|INÍCIO|2030-01-10|FIM"));
}

// One stored period from 1 to 31 January 2030 on a sale-date frequency of the rule; each case a new
// period and whether it overlaps, on the same frequency, another of the same kind, or a trip-date
// one.
TEST_F(Vigencias, Sobreposicao)
{
    const int r = Regra();
    const int fA = Frequencia(r);
    const int fB = Frequencia(r, false, "1000001");
    const int fViagem = Frequencia(r, true);
    const int guardado = Periodo(fA, "'2030-01-01'", "'2030-01-31'");
    Periodo(fB, "'2030-03-01'", "NULL");
    Periodo(fA, "'2030-02-10'", "'2030-02-20'", true);
    Periodo(fViagem, "'2030-06-01'", "'2030-06-30'");
    const TPeriodosRegra venda(VariacaoDesconto(), "DescontoFrequencia");
    const TPeriodosRegra viagem(VariacaoDesconto(), "DescontoFrequenciaViagem");
    const auto d = [](const char* t) { return t ? Variant(TDateTime::parseSqlDate(t).value()) : Variant::null(); };
    struct Caso {
        const char* nome;
        const TPeriodosRegra& tipo;
        Variant ligacao;
        const char* inicio;
        const char* fim;
        bool sobrepoe;
    };
    const Caso casos[] = {
        {"dentro", venda, {}, "2030-01-10", "2030-01-12", true},
        {"envolvendo", venda, {}, "2029-12-01", "2030-02-05", true},
        {"tocando no último dia", venda, {}, "2030-01-31", "2030-02-05", true},
        {"no dia seguinte", venda, {}, "2030-02-01", "2030-02-05", false},
        {"terminando na véspera", venda, {}, "2029-12-01", "2029-12-31", false},
        {"sem fim desde dezembro", venda, {}, "2029-12-15", nullptr, true},
        {"sobre um cancelado", venda, {}, "2030-02-12", "2030-02-15", false},
        {"de outra frequência de venda", venda, {}, "2030-05-01", "2030-05-02", true},
        {"o próprio sem mudar", venda, Variant(guardado), "2030-01-01", "2030-01-31", false},
        {"de viagem no mesmo período", viagem, {}, "2030-01-10", "2030-01-12", false},
        {"de viagem sobre o de viagem", viagem, {}, "2030-06-30", "2030-07-01", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VigenciaSobreposta(C(), c.tipo.Membro(), r, c.ligacao, d(c.inicio), d(c.fim)), c.sobrepoe) << c.nome;
}

// Cancelled, a period frees its dates; deleting a frequency takes its periods, their
// cancellations and its Frequencia row.
TEST_F(Vigencias, CancelarLiberaEExcluirLevaTudo)
{
    const int r = Regra();
    const int f = Frequencia(r);
    Periodo(f, "'2030-01-01'", "'2030-01-31'", true);
    Periodo(f, "'2030-03-01'", "NULL");
    TFCadDesconto* form = Abrir(r);
    TCicloRegra::TFrequencias& venda = *form->Ciclo()->FrequenciasVenda();
    form->Assistente->setActivePage(venda.Pagina);
    EXPECT_EQ(NovoPeriodo(venda.DSVigencia, QStringLiteral("01/01/2030"), QStringLiteral("31/01/2030")), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FrequenciaVigencia WHERE Frequencia_Id = :F"), {{"F", f}}),
              3);

    Mensagens m(mrYes);
    venda.DS->Delete();
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Frequencia) + (SELECT COUNT(*) FROM DescontoFrequencia)"
                              " + (SELECT COUNT(*) FROM FrequenciaVigencia) + (SELECT COUNT(*) FROM Vigencia)"
                              " + (SELECT COUNT(*) FROM VigenciaCancel)")),
        0);
}

} // namespace
