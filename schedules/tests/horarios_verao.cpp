// The daylight-saving registry over the real tables: the save checks with the overlap across all
// periods, the delete with every locality of the period, a state's localities added in one
// transaction, the typed locality and the filter of the localities list.

#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uCadHorarioVerao.h"
#include "uHorarios.h"

#include "horarios_apoio.h"
#include "KyTravas.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace horarios {

class Verao : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (11, 'ZZ A%B', 1), (12, 'ZZ AXB', 1),"
                            " (21, 'ZZ OUTRA', 2)"));
        // A period a year from 2030-11-01 00:00 to 2031-02-20 23:59.
        Exec(QStringLiteral("INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal,"
                            " DiferencaFuso) VALUES (1, '2030', '2030-11-01', '00:00', '2031-02-20', '23:59', 60)"));
    }

    static TFCadHorarioVerao* Abrir(int periodo = 1)
    {
        TFCadHorarioVerao* form = ExibirCadHorarioVerao();
        form->Filtrar(form->dsMestre, QStringLiteral("HorarioVerao.Id = ") + QString::number(periodo));
        return form;
    }
    static void Preencher(TKyZDataSet* ds, std::initializer_list<std::pair<const char*, const char*>> valores)
    {
        for (const auto& [campo, valor] : valores)
            ds->FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(valor));
    }
    static int Auditados(const char* operacao)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade ="
                                     " 'HorarioVeraoLocalidade' AND Operacao = :O"),
                      {{"O", QString::fromLatin1(operacao)}});
    }
};

// The registry's opener is registered with the schedules' own, so its menu item shows.
TEST_F(Verao, OAbridorERegistradoComOsDosHorarios)
{
    RegistrarHorarios();
    EXPECT_TRUE(static_cast<bool>(Abridor(QStringLiteral("ExibirCadHorarioVerao"))));
}

// Each save check of a new period, in its order, against the stored one; both bounds count, so a
// start at the other's end moment overlaps, whatever the localities.
TEST_F(Verao, VerificacoesAoSalvar)
{
    const struct {
        const char* caso;
        const char* diferenca;
        const char* inicio;
        const char* horaInicio;
        const char* fim;
        const char* horaFim;
        std::optional<QString> erro;
    } casos[] = {
        {"a difference of 0", "+00:00", "01/11/2031", "00:00", "20/02/2032", "00:00",
         QStringLiteral("Valor inválido no campo 'Diferença de fuso'")},
        {"start equal to end", "+01:00", "01/11/2031", "10:00", "01/11/2031", "10:00",
         QStringLiteral("Período inválido.")},
        {"start after end", "+01:00", "02/11/2031", "00:00", "01/11/2031", "00:00",
         QStringLiteral("Período inválido.")},
        {"start at the other's end moment", "+01:00", "20/02/2031", "23:59", "01/11/2031", "00:00",
         QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.")},
        {"end at the other's start moment", "+01:00", "01/01/2030", "00:00", "01/11/2030", "00:00",
         QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.")},
        {"around the other", "+01:00", "01/10/2030", "00:00", "01/03/2031", "00:00",
         QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.")},
        {"a minute after the other, an hour back", "-01:00", "21/02/2031", "00:00", "31/10/2031", "23:59",
         std::nullopt},
    };
    TFCadHorarioVerao* form = Abrir();
    TKyZDataSet* ds = form->dsMestre;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ds->Insert();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("DiferencaFuso")).AsInteger(), 60);
        Preencher(ds, {{"Descricao", "NOVO"},
                       {"DiferencaFuso", c.diferenca},
                       {"DataInicial", c.inicio},
                       {"HoraInicial", c.horaInicio},
                       {"DataFinal", c.fim},
                       {"HoraFinal", c.horaFim}});
        EXPECT_EQ(Erro([&] { ds->Post(); }), c.erro);
        if (c.erro)
            ds->Cancel();
    }
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Descricao, ' ', DiferencaFuso) FROM HorarioVerao ORDER BY Id")),
              QStringLiteral("2030 60|NOVO -60"));

    // The stored period itself is left out of the test: changing only its description saves.
    form->Filtrar(ds, QStringLiteral("HorarioVerao.Id = 1"));
    ds->Edit();
    Preencher(ds, {{"Descricao", "2030/2031"}});
    EXPECT_EQ(Erro([&] { ds->Post(); }), std::nullopt);
}

// A state's localities go in once: the second time adds none, and a failure in the middle adds
// none of them. Each row added has the audit rows a post writes.
TEST_F(Verao, AdicionarUFUmaVezEmUmaTransacao)
{
    SqlConnection& c = C();
    Exec(QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 11)"));
    EXPECT_EQ(AdicionarLocalidadesUF(c, 1, 1), 2);
    EXPECT_EQ(AdicionarLocalidadesUF(c, 1, 1), 0);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Localidade_Id FROM HorarioVeraoLocalidade ORDER BY Localidade_Id")),
              QStringLiteral("1|11|12"));
    EXPECT_EQ(Auditados("Inclusao"), 4);

    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE INSERT ON HorarioVeraoLocalidade FOR EACH ROW"
                        " BEGIN IF NEW.Localidade_Id = 21 THEN"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'; END IF; END"));
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (20, 'ZZ ANTES', 2)"));
    EXPECT_TRUE(Erro([&] { AdicionarLocalidadesUF(c, 1, 2); }));
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioVeraoLocalidade")), 3);
    EXPECT_EQ(Auditados("Inclusao"), 4);
}

// Two workstations adding to one period take turns on its row: the one that waited adds only what
// the other added meanwhile left out, and no locality is listed twice.
TEST_F(Verao, AddingAStateOnTwoWorkstationsOneAtATime)
{
    auto primeira = KyTestDb::instance().connect();
    primeira->StartTransaction();
    KyOpenQuery(*primeira, QStringLiteral("SELECT Id FROM HorarioVerao WHERE Id = 1 FOR UPDATE"));
    KyExecSQL(*primeira,
              QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 11)"));

    std::atomic<int> incluidas = -1;
    std::thread segunda([&] {
        try {
            auto c = KyTestDb::instance().connect();
            incluidas = AdicionarLocalidadesUF(*c, 1, 1);
        } catch (const std::exception&) {
            incluidas = -2;
        }
    });
    // Bounded: the second waits on the period's row well within the server's lock wait.
    EXPECT_TRUE(KyEsperarTravas());
    EXPECT_EQ(incluidas, -1);
    primeira->Commit();
    segunda.join();

    EXPECT_EQ(incluidas, 2);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Localidade_Id FROM HorarioVeraoLocalidade ORDER BY Localidade_Id")),
              QStringLiteral("1|11|12"));
    EXPECT_EQ(Auditados("Inclusao"), 4);
}

// From the screen: the state picked in its search, the list re-read; a list narrowed by "Filtrar"
// still gets no second row of a locality it does not show.
TEST_F(Verao, AdicionarUFPelaTela)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    Exec(QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 12)"));
    TFCadHorarioVerao* form = Abrir();
    form->dsLocalidade->Open();
    form->edtLocalidade_Nome->setText(QStringLiteral("NADA"));
    {
        Mensagens m;
        form->btnFiltrarClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Nenhum registro encontrado.")});
    }
    kyforms::EscolherNaBusca(QStringLiteral("ZZ ESTADO A"));
    form->navLocalidadeAdicionarUFClick();
    EXPECT_EQ(Lista(QStringLiteral("SELECT Localidade_Id FROM HorarioVeraoLocalidade ORDER BY Localidade_Id")),
              QStringLiteral("1|11|12"));
}

// The period goes with all its localities and their audit rows in one transaction, also those a
// filter hides; a refused delete keeps them all.
TEST_F(Verao, ExcluirLevaAsLocalidades)
{
    AdicionarLocalidadesUF(C(), 1, 1);
    TFCadHorarioVerao* form = Abrir();
    form->dsLocalidade->Open();
    form->edtLocalidade_Nome->setText(QStringLiteral("ZZ AX"));
    form->btnFiltrarClick();
    EXPECT_EQ(form->dsLocalidade->RecordCount(), 1);
    form->dsLocalidade->Close();

    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE DELETE ON HorarioVerao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    {
        Mensagens m(mrYes);
        EXPECT_TRUE(Erro([&] { form->dsMestre->Delete(); }));
    }
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioVeraoLocalidade")), 3);
    EXPECT_EQ(Auditados("Exclusao"), 0);

    form->Filtrar(form->dsMestre, QStringLiteral("HorarioVerao.Id = 1"));
    {
        Mensagens m(mrYes);
        form->dsMestre->Delete();
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioVerao")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioVeraoLocalidade")), 0);
    EXPECT_EQ(Auditados("Exclusao"), 6);
}

// A typed locality id: not a whole number is refused before any statement, an unknown one by its
// message, a known one fills the row, nothing clears it.
TEST_F(Verao, LocalidadeDigitada)
{
    TFCadHorarioVerao* form = Abrir();
    TKyZDataSet* ds = form->dsLocalidade;
    ds->Open();
    ds->Insert();
    Field& id = ds->FieldByName(QStringLiteral("Localidade_Id"));
    EXPECT_EQ(Erro([&] { id.setText(QStringLiteral("1 OR 1=1")); }),
              QStringLiteral("Valor inválido no campo 'Localidade'"));
    EXPECT_EQ(Erro([&] { id.setText(QStringLiteral("999")); }),
              QStringLiteral("Localidade não cadastrada ou indisponivel: 999"));
    id.setText(QStringLiteral("11"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Localidade_Nome")).AsString() + QLatin1Char('/')
                  + ds->FieldByName(QStringLiteral("UF_Sigla")).AsString() + QLatin1Char('/')
                  + ds->FieldByName(QStringLiteral("Pais_Nome")).AsString(),
              QStringLiteral("ZZ A%B/ZA/ZZ PAIS"));
    ds->Post();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(HorarioVerao_Id, '-', Localidade_Id) FROM HorarioVeraoLocalidade")),
              QStringLiteral("1-11"));
    ds->Edit();
    id.setText(QString());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Localidade_Nome")).IsNull());
    ds->Cancel();
}

// "Filtrar": the state and the name's start bound as values (a '%' typed is a '%'), an unknown
// state and an empty filter refused.
TEST_F(Verao, Filtrar)
{
    AdicionarLocalidadesUF(C(), 1, 1);
    AdicionarLocalidadesUF(C(), 1, 2);
    TFCadHorarioVerao* form = Abrir();
    TKyZDataSet* ds = form->dsLocalidade;
    ds->Open();
    const auto filtrar = [&](const char* uf, const char* nome) {
        form->edtUF->setText(QString::fromUtf8(uf));
        form->edtLocalidade_Nome->setText(QString::fromUtf8(nome));
        Mensagens m;
        const std::optional<QString> erro = Erro([&] { form->btnFiltrarClick(); });
        if (erro)
            return *erro;
        QStringList r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QStringLiteral("Localidade_Id")).AsString();
        return r.join(QLatin1Char('|'));
    };
    EXPECT_EQ(filtrar("ZA", ""), QStringLiteral("11|12|1"));
    EXPECT_EQ(filtrar("", "ZZ A%"), QStringLiteral("11"));
    EXPECT_EQ(filtrar("ZB", "ZZ"), QStringLiteral("21"));
    EXPECT_EQ(filtrar("ZA", "' OR '1'='1"), QString());
    EXPECT_EQ(filtrar("XX", ""), QStringLiteral("Unidade federativa não cadastrada ou indisponível: XX"));
    EXPECT_EQ(filtrar("", ""), QStringLiteral("Parâmetros insuficientes para esta operação."));
    form->edtUF->setText(QStringLiteral("ZB"));
    form->edtUFValidar();
    EXPECT_EQ(form->edtUF_Nome->Text() + QLatin1Char('/') + form->edtPais_Nome->Text(),
              QStringLiteral("ZZ ESTADO B/ZZ PAIS"));
}

} // namespace horarios
