// The two in-transit report screens offscreen: their checks in order, the look-ups of the typed
// codes, the schedule picked by the button, and each print handing its report number and named
// parameters to the print dialog (stored layouts 113, 118 and 132 of one query each).

#include "KyStdCtrls.h"
#include "uMsgDadosDlg.h"
#include "uRSImprimirZeos.h"
#include "uRelCarroTransitoAntigoEstatistico.h"
#include "uRelVeiculoTransitoPeriodo.h"

#include "transbordo_apoio.h"

#include <functional>

namespace transbordo {
namespace {

using kyforms::Erro;
using kyforms::Processar;

// Drives the statistics and vehicle-period report forms through their own methods and compares the
// refusals, the filled-in fields and the print parameters as text. SetUp puts the company code and
// the layout rows in the test database before each test. A step expected to fail runs under Erro,
// which gives its message; a step expected to print runs under Impresso, which flattens what the
// print dialog received into one string and then cancels it. Each test keeps one form open
// throughout, so values typed for one check are still there for the next, and the order of the
// statements matters.
class RelatoriosTela : public TransbordoTeste {
protected:
    void SetUp() override
    {
        // The base fixture has to run first: the UPDATE below changes nothing, without any error,
        // unless the PessoaEmpresa row is already there.
        TransbordoTeste::SetUp();
        QStringList sql{QStringLiteral("UPDATE PessoaEmpresa SET Codigo = '00001' WHERE Pessoa_Id = 1")};
        for (const char* numero : {"113", "118", "132"})
            sql << QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas,"
                                  " TotalLinhas, `SQL`, Bloqueio) VALUES (%1, 'Carro em trânsito', '', 6, 1, 1, 80, 66,"
                                  " 'SELECT 1 AS Nada', 0)")
                       .arg(QLatin1String(numero));
        KyTestDb::instance().exec(sql);
    }

    // The step's print as the dialog received it: "number: name=value ..." in the parameters'
    // order, times as "hh:mm"; nothing when no dialog opened.
    static QString Impresso(const std::function<void()>& passo)
    {
        QString impresso;
        // The handler is armed before the step runs, because a modal dialog holds control until
        // something closes it.
        whenModal([&](QWidget* w) {
            auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
            if (!janela) {
                // Some other dialog is closed too, so the test cannot hang on it; the result stays
                // empty and the caller's comparison fails.
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->done(-1);
                return;
            }
            QStringList p;
            for (int i = 0; i < janela->Params().Count(); ++i) {
                const Param& par = janela->Params()[i];
                p << par.Name() + QLatin1Char('=')
                         + (par.DataType() == ftTime
                                ? par.Value().toDateTime().toQDateTime().toString(QStringLiteral("hh:mm"))
                                : par.AsString());
            }
            impresso = QString::number(janela->Layout().Numero) + QStringLiteral(": ") + p.join(QLatin1Char(' '));
            // Cancelling ends the dialog once its parameters have been copied.
            janela->btnCancelar->click();
        });
        // The message Erro returns is dropped here, so a step that was refused shows up as an
        // empty string instead of a report number.
        Erro(passo);
        Processar();
        return impresso;
    }
};

TEST_F(RelatoriosTela, EstatisticaVerificaNaOrdemEImprime132E118)
{
    TFRelCarroTransitoAntigoEstatistica* f = ExibirRelCarroTransitoAntigoEstatistico();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório"));
    EXPECT_EQ(f->edtDataInicial->AsDate(), TDateTime::today());
    EXPECT_EQ(f->cbxHorario_Sentido->Text(), QStringLiteral("Ida"));

    // Company, then agency (for the agency report), then line, time and the dates.
    f->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    // Agency and line are both blank at this point, so this message shows that the agency is
    // checked first. Resumo, called next in the same state, skips the agency and asks for the
    // line.
    EXPECT_EQ(Erro([&] { f->PorAgencia(); }), QStringLiteral("O campo 'Agência' não pode ficar em branco."));
    // The refused step had already run the company look-up: the typed "1" became 00001 and the
    // name was filled in.
    EXPECT_EQ(f->edtEmpresa_Codigo->Text() + QLatin1Char('/') + f->edtEmpresa_Nome->Text(),
              QStringLiteral("00001/VIACAO"));
    EXPECT_EQ(Erro([&] { f->Resumo(); }), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    EXPECT_EQ(Erro([&] { f->Resumo(); }), QStringLiteral("O campo 'Horário' não pode ficar em branco."));
    EXPECT_EQ(f->edtLinha_Descricao->Text(), QStringLiteral("ORIGEM x DESTINO"));
    f->edtHorario->setText(QStringLiteral("10:00"));
    // The end date falls one day before the start, today's date. It is put back afterwards, since
    // the later prints need a valid period.
    f->edtDataFinal->setAsDate(TDateTime::today().addDays(-1));
    EXPECT_EQ(Erro([&] { f->Resumo(); }), QStringLiteral("Período inválido."));
    f->edtDataFinal->setAsDate(TDateTime::today());

    // Unknown codes are refused by their look-ups.
    const struct {
        // The messages quote the code after zero-padding: five digits for company and line ("9"
        // gives 00009), four for the agency ("99" gives 0099).
        TKyComboEdit* edit;
        const char* codigo;
        const char* mensagem;
    } desconhecidos[] = {
        {f->edtEmpresa_Codigo, "9", "Empresa não cadastrada ou indisponível: 00009"},
        {f->edtLinha_Codigo, "9", "Linha não cadastrada ou indisponível: 00009"},
        {f->edtAgencia_Codigo, "99", "Agência não cadastrada ou indisponível: 0099"},
    };
    for (const auto& d : desconhecidos) {
        const QString antes = d.edit->Text();
        d.edit->setText(QLatin1String(d.codigo));
        EXPECT_EQ(Erro([&] { d.edit->Validate(); }), QString::fromUtf8(d.mensagem));
        d.edit->setText(antes);
        d.edit->Validate();
    }

    const QString hoje = TDateTime::today().toQDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(Impresso([&] { f->Resumo(); }),
              "132: parEmpresaCodigo=00001 parLinhaCodigo=00100 parHorarioSaida=10:00 parSentido=1 parDataInicial="
                  + hoje + " parDataFinal=" + hoje)
        << "equal dates pass";

    // The schedule picked by the button brings its own direction, passed as "2".
    Exec(QStringLiteral("UPDATE Horario SET Sentido = 'Volta' WHERE Id = :H"), {{"H", Horario("14:00", 2)}});
    whenModal([](QWidget* w) {
        if (auto* lista = qobject_cast<TFMsgDadosDlg*>(w))
            lista->btnOk->click();
    });
    // The click opens the list, and the handler armed above accepts it with the row it has
    // selected.
    f->edtHorarioButtonClick();
    Processar();
    EXPECT_EQ(f->edtHorario->Text() + QLatin1Char(' ') + f->cbxHorario_Sentido->Text(), QStringLiteral("14:00 Volta"));
    f->edtAgencia_Codigo->setText(QStringLiteral("4"));
    EXPECT_EQ(Impresso([&] { f->PorAgencia(); }),
              "118: parEmpresaCodigo=00001 parAgenciaCodigo=0004 parLinhaCodigo=00100 parHorarioSaida=14:00"
              " parSentido=2 parDataInicial="
                  + hoje + " parDataFinal=" + hoje);
    EXPECT_EQ(f->edtAgencia_Nome->Text(), QStringLiteral("MEIO"));
}

TEST_F(RelatoriosTela, VeiculoPorPeriodoVerificaEImprime113)
{
    TFRelVeiculoTransitoPeriodo* f = ExibirRelVeiculoTransitoPeriodo();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório"));
    // Unlike the statistics form, which opens with today as its start date.
    EXPECT_TRUE(f->edtDataInicial->Text().trimmed().isEmpty()) << "the period starts empty";

    const struct {
        const char* caso;
        const char* veiculo;
        int inicio, fim; // days from today; 1 for empty
        const char* mensagem;
    } casos[] = {
        {"sem veículo", "", 0, 0, "O campo 'Veículo' não pode ficar em branco."},
        {"veículo desconhecido", "555", 0, 0, "Veículo não cadastrado ou indisponível: 555"},
        {"sem data inicial", "1001", 1, 0, "O campo 'Data inicial' não pode ficar em branco."},
        {"sem data final", "1001", 0, 1, "O campo 'Data final' não pode ficar em branco."},
        {"fim antes do início", "1001", 0, -1, "Período inválido."},
    };
    // The value 1 stands for an empty field, so this table cannot express tomorrow; 0 is today and
    // -1 yesterday.
    const auto data = [](TKyEdit* e, int dias) {
        if (dias == 1)
            e->setText(QString());
        else
            e->setAsDate(TDateTime::today().addDays(dias));
    };
    // Every case sets all three fields, so nothing carries over from the case before.
    for (const auto& c : casos) {
        f->edtVeiculo_Codigo->setText(QLatin1String(c.veiculo));
        data(f->edtDataInicial, c.inicio);
        data(f->edtDataFinal, c.fim);
        EXPECT_EQ(Erro([&] { f->Imprimir(); }), QString::fromUtf8(c.mensagem)) << c.caso;
    }

    f->edtVeiculo_Codigo->setText(QStringLiteral("1001"));
    f->edtDataInicial->setAsDate(TDateTime::today().addDays(-7));
    f->edtDataFinal->setAsDate(TDateTime::today());
    EXPECT_EQ(Impresso([&] { f->Imprimir(); }),
              "113: CodVeiculo=1001 DataInicial="
                  + TDateTime::today().addDays(-7).toQDate().toString(QStringLiteral("yyyy-MM-dd"))
                  + " DataFinal=" + TDateTime::today().toQDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(f->edtVeiculo_Placa->Text() + QLatin1Char('/') + f->edtVeiculo_Empresa->Text(),
              QStringLiteral("AAA1111/VIACAO"));
    f->edtVeiculo_Codigo->setText(QString());
    // The look-up accepts an empty code and only clears the fields; it is Imprimir that refuses a
    // blank vehicle, as the first case shows.
    f->edtVeiculo_Codigo->Validate();
    EXPECT_TRUE(f->edtVeiculo_Placa->Text().isEmpty()) << "an empty code clears the vehicle's fields";
}

} // namespace
} // namespace transbordo
