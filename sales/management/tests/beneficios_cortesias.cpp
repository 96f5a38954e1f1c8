// Courtesy authorisations: the confirmation and the cancellation with their refusals (also when
// another workstation got there first), the report's filters and total on fixture tickets, the
// authorisations the ticket confirmation may pick, and the registry's conversions, look-ups,
// defaults, confirmation paths and cancellation through its screen.

#include "CortesiasAutorizacao.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "VerificacaoImpresso.h"
#include "uCadCortesiaAutorizacao.h"
#include "uConfSenhaDlg.h"
#include "uRelCortesiaAutorizada.h"
#include "uformCancelamentoDlg.h"

#include <QTest>

#include <gtest/gtest.h>

namespace beneficiosCortesias {
namespace {

using K = TKyJvWizardButtonKind;
using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;

// Texts expected by more than one check below. They are compared whole, including the \r line
// breaks, and hold accented letters, so they must be read with fromUtf8.
const char* const SJaConfirmada = "Este registro já foi confirmado.";
const char* const SPassagemEmitida =
    "Não é possível cancelar a autorização de cortesia\rexiste passagem emitida para esta autorização!";
const char* const SJaCancelada =
    "Não é possível cancelar a autorização de cortesia\rja existe um cancelamento vinculado a esta autorização!";

// Sections 0971 to 0973 (the requester in a pole of cell 71); courtesy types 1 (employees') and
// 2 (outsiders'); passenger 9771 and authoriser 9772. Authorisations, all valid for ten days more:
// 1 pending; 2 confirmed, an employee's, ticket 971 (real fare 123,45); 3 confirmed, an outsider's,
// ticket 972 (10,05); 4 confirmed without ticket; 5 pending and cancelled; 6 confirmed, expired
// yesterday; 7 confirmed with a ticket whose complement row is missing.
class Cortesias : public ::testing::Test {
protected:
    // The data module is shared by the suite's tests and released after the last one; the database
    // rows are rebuilt for each test.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Validity is counted from CURDATE(), so authorisation 6 (-1 day) is expired and the
        // others (+10) are valid whenever the tests run. Issue and sale dates are fixed, because
        // the report's date filter is tested against them. The order of the inserts puts parents
        // before the rows that refer to them, such as Pais, Regiao and UF before Localidade.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (9771, 'ZZ CORTESIA',"
                           " 'ZZCOR', 'U', '")
                + GerarHashSenha(QStringLiteral("Cortesia1")) + QStringLiteral("')"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (971, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (971, 'Sul')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (971, 971, 971)"),
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (971, 'PR', 'Paraná', 971, 971)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (971, 'Curitiba', 971)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                           " (971, '0971', 'ORIGEM UM', 971), (972, '0972', 'DESTINO DOIS', 971),"
                           " (973, '0973', 'SOLICITANTE TRES', 971)"),
            QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (71, 71, 'CELULA NORTE')"),
            QStringLiteral("INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (71, 'P71', 71)"),
            QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (71, 973)"),
            QStringLiteral("INSERT INTO Area (Id, Descricao) VALUES (71, 'DIRETORIA')"),
            QStringLiteral("INSERT INTO Departamento (Id, Descricao) VALUES (72, 'COMERCIAL')"),
            QStringLiteral("INSERT INTO CortesiaTipo (Id, Descricao, VinculoFuncionario) VALUES"
                           " (1, 'FERIAS DE FUNCIONARIO', 1), (2, 'IMPRENSA', 0)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (9771, 'Fisica', 'PAULO PASSAGEIRO'),"
                           " (9772, 'Fisica', 'ALICE AUTORIZA')"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9771, '529.982.247-25'),"
                           " (9772, '111.444.777-35')"),
            QStringLiteral(
                "INSERT INTO CortesiaAutorizacao (Id, DataHoraEmissao, Tipo, CortesiaTipo_Id, Categoria, DataValidade,"
                " Confirmada, Passageiro_Id, Autorizador_Id, Origem_Id, Destino_Id, Emitente_Id, Area_Id,"
                " Departamento_Id, Usuario_Id, Observacao) SELECT v.Id, '2026-03-10 09:00:00', v.Tipo, v.CT, 0,"
                " DATE_ADD(CURDATE(), INTERVAL v.Dias DAY), v.Conf, 9771, 9772, 971, 972, 973, 71, 72, 9771,"
                " CONCAT('OBS ', v.Id) FROM (SELECT 1 AS Id, 0 AS Tipo, 1 AS CT, 0 AS Conf, 10 AS Dias"
                " UNION ALL SELECT 2, 0, 1, 1, 10 UNION ALL SELECT 3, 1, 2, 1, 10 UNION ALL SELECT 4, 0, 1, 1, 10"
                " UNION ALL SELECT 5, 0, 1, 0, 10 UNION ALL SELECT 6, 0, 1, 1, -1 UNION ALL SELECT 7, 0, 1, 1, 10) v"),
            QStringLiteral(
                "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Venda, Hora, TipoBilh,"
                " NomePass, SitBilh) VALUES"
                " (971, '00001', '  CORTESIA', '    1', '0000000971', '2026-03-11', '10:00', '17', 'PAULO', 'N'),"
                " (972, '00001', '  CORTESIA', '    1', '0000000972', '2026-03-12', '11:30', '17', 'RITA', 'N'),"
                " (973, '00001', '  CORTESIA', '    1', '0000000973', '2026-03-12', '11:30', '17', 'SEM', 'N')"),
            QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TarifaReal, DataHoraGravacao) VALUES"
                           " (971, 123.45, '2026-03-11 10:05:00'), (972, 10.05, NULL)"),
            QStringLiteral("INSERT INTO CortesiaAutorizacaoPassagem (CortesiaAutorizacao_Id, MVDQA50_Id) VALUES"
                           " (2, 971), (3, 972), (7, 973)"),
            QStringLiteral("INSERT INTO CortesiaAutorizacaoCancelada (CortesiaAutorizacao_Id, DataHoraRegistro,"
                           " Usuario_Id, Observacao) VALUES (5, '2026-03-10 12:00:00', 9771, 'DESISTIU')"),
        });
        // The registry test expects login and name joined as "ZZCOR - ZZ CORTESIA", and user 9771
        // in the rows saved and cancelled.
        GetSession().SetAsInteger(QStringLiteral("Usuario_Id"), 9771);
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZCOR"));
        GetSession().SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ CORTESIA"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &kyforms::DmDeTeste().Connection;
        // Must name the same user as the Usuarios row, whose hash is made from "Cortesia1", the
        // password typed in the registry test.
        controle.CurrentUser =
            TUserDef{9771, 0, QStringLiteral("ZZ CORTESIA"), QStringLiteral("ZZCOR"), QString(), false};
        // Only the address is handed over, so TearDown has to clear it before the fixture is
        // destroyed.
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        // The open forms are released while the user control is still registered.
        kyforms::LiberarForms();
        SetUserControl(nullptr);
    }

    // The data module's connection, which plays this workstation; the tests open a second one for
    // the other.
    static SqlConnection& Conexao() { return kyforms::DmDeTeste().Connection; }
    // Sets up the answer to the next password dialog, so it must be called before the action that
    // opens it. The handler keeps the pointer, not a copy of the text: pass a literal or something
    // that lives until the dialog is answered.
    static void Senha(const char* senha)
    {
        whenModal([senha](QWidget* w) {
            auto* s = qobject_cast<TFConfSenhaDlg*>(w);
            ASSERT_NE(s, nullptr);
            s->edtSenha->setText(QString::fromLatin1(senha));
            s->setModalResult(mrOk);
        });
    }

    TKyUserControl controle;
};

// The steps share their rows, so the order counts: authorisation 1 is confirmed here and cancelled
// near the end, and 5 is confirmed before its cancellation is tried.
TEST_F(Cortesias, ConfirmacaoECancelamento)
{
    const auto confirmar = [](int id) { return Erro([&] { ConfirmarCortesiaAutorizacao(Conexao(), id); }); };
    EXPECT_EQ(confirmar(99), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(confirmar(2), QString::fromUtf8(SJaConfirmada));
    EXPECT_EQ(confirmar(1), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM CortesiaAutorizacao WHERE Id = 1")), 1);
    // Another workstation confirmed the pending one after this one had read it pending.
    auto outra = KyTestDb::instance().connect();
    // Authorisation 5 is the pending one left, as 1 has just been confirmed. Its cancellation does
    // not make this check refuse it.
    EXPECT_EQ(Erro([&] { VerificarCortesiaPendente(Conexao(), 5); }), std::nullopt);
    ConfirmarCortesiaAutorizacao(*outra, 5);
    // Confirming looks at the state again when it writes, so the earlier reading on this
    // connection does not let a second confirmation through.
    EXPECT_EQ(confirmar(5), QString::fromUtf8(SJaConfirmada));

    // Takes the connection so that either workstation can cancel; user, date and reason are the
    // same for all attempts.
    const auto cancelar = [](SqlConnection& c, int id) {
        return Erro([&] {
            CancelarCortesiaAutorizacao(c, {.CortesiaAutorizacao_Id = id,
                                            .Usuario_Id = 9771,
                                            .DataHoraRegistro = TDateTime::fromDate(2026, 3, 10),
                                            .Observacao = QStringLiteral("MOTIVO")});
        });
    };
    // Authorisation 4 appears twice on purpose: the first attempt writes the cancellation and the
    // second must find it. Authorisation 2 is refused for its ticket, 5 for the cancellation in
    // the fixtures.
    const struct {
        int id;
        const char* erro;
    } casos[] = {{2, SPassagemEmitida}, {5, SJaCancelada}, {4, nullptr}, {4, SJaCancelada}};
    for (const auto& c : casos)
        EXPECT_EQ(cancelar(Conexao(), c.id).value_or(QString()), c.erro ? QString::fromUtf8(c.erro) : QString())
            << c.id;
    // Both read the pending one free; the second to write is refused and one row stands.
    EXPECT_EQ(Erro([&] { VerificarCancelamentoCortesia(Conexao(), 1); }), std::nullopt);
    EXPECT_EQ(cancelar(*outra, 1), std::nullopt);
    // The check made before the other station wrote is out of date by now; the refusal has to come
    // from the cancellation itself.
    EXPECT_EQ(cancelar(Conexao(), 1), QString::fromUtf8(SJaCancelada));
    // One row each for 1 and 4, written here, and 5 still with its original reason. The refused
    // attempts on 1, 2, 4 and 5 added or changed nothing.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', CortesiaAutorizacao_Id, Usuario_Id, Observacao)"
                                   " FROM CortesiaAutorizacaoCancelada ORDER BY CortesiaAutorizacao_Id")),
              QStringLiteral("1/9771/MOTIVO|4/9771/MOTIVO|5/9771/DESISTIU"));
}

// Only the confirmed authorisations, never cancelled, still valid and without a ticket.
TEST_F(Cortesias, AutorizacoesQueAConfirmacaoOferece)
{
    // Uses the shared condition as it stands after WHERE. Of the seven, 1 is pending, 2, 3 and 7
    // have tickets, 5 is unconfirmed and cancelled, and 6 is expired, which leaves 4.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Id FROM CortesiaAutorizacao WHERE ")
                    + QString::fromLatin1(SFiltroCortesiaDisponivel) + QStringLiteral(" ORDER BY Id")),
              QStringLiteral("4"));
}

TEST_F(Cortesias, Relatorio)
{
    // The authorisations were issued on 10 March at 09:00, so the final date must cover its whole
    // day; ending on the 9th finds none. The tickets were sold on the 11th and 12th, so the period
    // applies to the issue of the authorisation and not to the sale.
    const TDateTime de = TDateTime::fromDate(2026, 3, 1), ate = TDateTime::fromDate(2026, 3, 10);
    // When ids is null the load must fail, and total holds the error's text instead. Both kinds of
    // holder are included unless switched off: 123,45 + 10,05 = 133,50 for authorisations 2 and 3.
    // Authorisation 7 stays out, as its ticket has no complement row.
    const struct {
        TParametrosCortesias p;
        const char* ids;
        const char* total;
    } casos[] = {
        {{.DataInicial = de, .DataFinal = ate}, "2|3", "Total em cortesias R$133,50"},
        {{.DataInicial = de, .DataFinal = ate, .Funcionario = false}, "3", "Total em cortesias R$10,05"},
        {{.DataInicial = de, .DataFinal = ate, .CortesiaTipo_Id = 1}, "2", "Total em cortesias R$123,45"},
        {{.DataInicial = de, .DataFinal = TDateTime::fromDate(2026, 3, 9)}, nullptr, "Nenhum registro encontrado."},
        {{.DataInicial = de, .DataFinal = ate, .Funcionario = false, .Terceiro = false},
         nullptr,
         "Favor selecionar pelo menos um tipo \"Funcionário\" ou \"Terceiro\"."},
    };
    for (const auto& c : casos) {
        TResultadoCortesias r;
        // The result is assigned inside the lambda, so r keeps its empty state when the load is
        // refused; the refused cases leave the loop before reading it.
        const auto erro = Erro([&] { r = CarregarCortesiasAutorizadas(Conexao(), c.p); });
        if (!c.ids) {
            EXPECT_EQ(erro, QString::fromUtf8(c.total));
            continue;
        }
        ASSERT_EQ(erro, std::nullopt);
        QStringList ids;
        // The ids are joined in the order the report returns them, so "2|3" checks the sorting as
        // well as the filter.
        for (r.Linhas->First(); !r.Linhas->Eof(); r.Linhas->Next())
            ids << r.Linhas->FieldByName(QStringLiteral("Id")).AsString();
        EXPECT_EQ(ids.join(QLatin1Char('|')), QLatin1String(c.ids));
        EXPECT_EQ(TextoTotalCortesias(r.Total), QString::fromUtf8(c.total));
    }
    // Without the employees only authorisation 3 is left, so the fields read below belong to a
    // known row.
    auto r = CarregarCortesiasAutorizadas(Conexao(), {.DataInicial = de, .DataFinal = ate, .Funcionario = false});
    const auto v = [&](const char* f) { return r.Linhas->FieldByName(QLatin1String(f)).AsString(); };
    EXPECT_EQ(v("Tipo"), QStringLiteral("Terceiro"));
    // The padding of model and series is trimmed ('  CORTESIA', '    1'), while the ticket number
    // keeps its leading zeros.
    EXPECT_EQ(v("Bilhete"), QStringLiteral("00001 | CORTESIA | 1 | 0000000972"));
    EXPECT_EQ(v("Itinerario"), QStringLiteral("ORIGEM UM X DESTINO DOIS"));
    EXPECT_EQ(v("Referencia"), QStringLiteral("IMPRENSA"));
    // No complement time: the sale's date and time.
    EXPECT_EQ(r.Linhas->FieldByName(QStringLiteral("DataEmissaoPassagem")).AsDateTime(),
              TDateTime::fromDateTime(2026, 3, 12, 11, 30));
}

// A new authorisation typed in the registry: word conversions, look-ups and their refusals, the
// defaults of the form's preparation, the type list by the holder's kind; then the confirmation
// (No, the password dialog cancelled, then Yes), the edit lock and the cancellation through the dialog.
TEST_F(Cortesias, RegistroPelaTela)
{
    // One record goes through the whole test, from typing to cancellation, and each stage depends
    // on the state the one before left.
    TformCadCortesiaAutorizacao* tela = ExibirFormCadCortesiaAutorizacao();
    ASSERT_NE(tela, nullptr);
    kyforms::Mensagens msgs;
    TKyZDataSet& ds = *tela->dsMestre;
    // Insert runs the form's preparation of a new record; the defaults checked next come from it,
    // as nothing has been typed yet.
    ds.Insert();
    // Sets a field through its text, as an edit control would, so that conversions and look-ups
    // run. It gives the refusal's text, or nullopt when the value was taken.
    const auto texto = [&](const char* campo, const char* t) {
        return Erro([&] { ds.FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(t)); });
    };
    // The expected day is asked of the database, not the workstation's clock: today plus 15 days.
    EXPECT_EQ(ds.FieldByName("DataValidade").AsDateTime().datePart(),
              KyScalar(Conexao(), QStringLiteral("SELECT DATE_ADD(CURDATE(), INTERVAL 15 DAY)")).toDateTime());
    EXPECT_EQ(ds.FieldByName("DataHoraEmissao").AsDateTime(), tela->DataHoraPreparo());
    EXPECT_EQ(ds.FieldByName("Usuario_Nome").AsString(), QStringLiteral("ZZCOR - ZZ CORTESIA"));
    // The refusals come first and the same fields are then filled with good values, so a refused
    // value must not block a later one. Codes and CPFs may be typed short or without punctuation:
    // 973 finds section 0973, and 52998224725 finds 529.982.247-25.
    const struct {
        const char* campo;
        const char* texto;
        const char* erro;
    } casos[] = {
        {"Tipo", "Outro", "Valor inválido no campo 'Tipo de cortesia'"},
        {"Categoria", "Executivo", "Valor inválido no campo 'Categoria'"},
        {"Area_Id", "99", "Área não cadastrado ou indisponível: 99"},
        {"Departamento_Id", "98", "Departamento não cadastrado ou indisponível: 98"},
        {"Passageiro_CPF", "123.456.789-00", "Número de CPF ou CNPJ inválido: 12345678900"},
        {"Tipo", "Terceiro", nullptr},
        {"Categoria", "Leito", nullptr},
        {"Area_Id", "71", nullptr},
        {"Departamento_Id", "72", nullptr},
        {"Emitente_Codigo", "973", nullptr},
        {"Origem_Codigo", "971", nullptr},
        {"Destino_Codigo", "972", nullptr},
        {"Passageiro_CPF", "52998224725", nullptr},
        {"Autorizador_CPF", "111.444.777-35", nullptr},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(c.campo, c.texto).value_or(QString()), c.erro ? QString::fromUtf8(c.erro) : QString())
            << c.campo << " " << c.texto;
    const auto v = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
    // The words are stored as numbers: "Terceiro" becomes 1 here, and so does "Leito" in the
    // category.
    EXPECT_EQ(v("Tipo"), QStringLiteral("1"));
    EXPECT_EQ(v("Categoria"), QStringLiteral("1"));
    // The cell is reached from the requester's section through its pole: 973 is in pole 71, which
    // belongs to cell 71.
    EXPECT_EQ(v("Emitente_CEEM"), QStringLiteral("71 - CELULA NORTE"));
    EXPECT_EQ(v("Passageiro_Id") + v("Passageiro_Nome"), QStringLiteral("9771PAULO PASSAGEIRO"));
    EXPECT_EQ(v("Area_Descricao"), QStringLiteral("DIRETORIA"));
    // The kind was set through the dataset and not picked in the combo, so the change handler is
    // called by hand. For an outsider the list keeps the types with VinculoFuncionario 0, here
    // only type 2.
    tela->cbxTipoChange();
    EXPECT_EQ(tela->qCortesiaTipo()->RecordCount(), 1);
    EXPECT_EQ(tela->qCortesiaTipo()->FieldByName(QStringLiteral("Descricao")).AsString(), QStringLiteral("IMPRENSA"));
    ds.FieldByName("CortesiaTipo_Id").setAsInteger(2);

    // An unknown CPF whose registration is declined leaves the authoriser empty.
    msgs.respostas = {mrNo};
    // The number has valid check digits but belongs to nobody in the fixtures, so the form offers
    // to register the person instead of reporting an invalid CPF. Declining counts as an answer,
    // not an error.
    EXPECT_EQ(texto("Autorizador_CPF", "390.533.447-05"), std::nullopt);
    // The authoriser filled in earlier (9772) must be cleared too, or the record would keep an id
    // that no longer matches the CPF typed.
    EXPECT_TRUE(ds.FieldByName("Autorizador_Id").IsNull());
    EXPECT_TRUE(ds.FieldByName("Autorizador_CPF").IsNull());
    EXPECT_EQ(msgs.textos.value(0), QStringLiteral("Pessoa não cadastrada. Deseja efetuar um novo cadastro?"));
    // Without an authoriser the record is refused but stays in insertion, so after the CPF is
    // typed again the next Post saves it.
    EXPECT_NE(Erro([&] { ds.Post(); }), std::nullopt);
    EXPECT_EQ(texto("Autorizador_CPF", "111.444.777-35"), std::nullopt);
    ds.Post();
    // Taken from the dataset after Post and used below to find this record among the fixtures.
    const int id = ds.FieldByName("Id").AsInteger();
    // Confirmada (the 0) and IsentarCobrancaImpostos (the 1 before the user) were never typed, so
    // they show the defaults reaching the table. CONCAT_WS drops NULLs, so an empty column would
    // shorten the text and fail.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT CONCAT_WS('|', Tipo, CortesiaTipo_Id, Categoria, Confirmada,"
                                            " Emitente_Id, Area_Id, Departamento_Id, Passageiro_Id, Autorizador_Id,"
                                            " IsentarCobrancaImpostos, Usuario_Id) FROM CortesiaAutorizacao"
                                            " WHERE Id = :Id"),
                             {{"Id", id}}),
              QStringLiteral("1|2|1|0|973|71|72|9771|9772|1|9771"));

    // No, then the password not given: nothing changes; then Yes and the password.
    msgs.textos.clear();
    // No password handler is set up here: after a No the confirmation must end without opening
    // that dialog.
    msgs.respostas = {mrNo};
    tela->ConfirmarCortesia();
    msgs.respostas = {mrYes};
    whenModal([](QWidget* w) {
        auto* s = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(s, nullptr);
        s->setModalResult(mrCancel);
    });
    // Cancelling the password ends the confirmation quietly, without an error reaching the caller.
    EXPECT_EQ(Erro([&] { tela->ConfirmarCortesia(); }), std::nullopt);
    kyforms::Processar();
    // Read from the table, not from the form, to show that neither attempt wrote anything.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM CortesiaAutorizacao WHERE Id = :Id"), {{"Id", id}}), 0);
    msgs.textos.clear();
    // Yes answers the question and OK closes the success message; the password dialog between them
    // is answered by the handler that Senha sets up.
    msgs.respostas = {mrYes, mrOk};
    Senha("Cortesia1");
    tela->ConfirmarCortesia();
    kyforms::Processar();
    EXPECT_EQ(msgs.textos.value(0), QStringLiteral("Deseja confirmar essa autorização de cortesia agora?"));
    EXPECT_EQ(msgs.textos.value(1), QStringLiteral("Autorização de cortesia confirmada com sucesso!"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM CortesiaAutorizacao WHERE Id = :Id"), {{"Id", id}}), 1);
    // The open dataset shows the new state without the form being reopened, and the edit lock
    // below depends on that state.
    EXPECT_EQ(ds.FieldByName("Confirmada").DisplayText(), QStringLiteral("SIM"));
    // Editing and deleting are refused with the same text as a second confirmation.
    EXPECT_EQ(Erro([&] { ds.Edit(); }), QString::fromUtf8(SJaConfirmada));
    EXPECT_EQ(Erro([&] { ds.Delete(); }), QString::fromUtf8(SJaConfirmada));

    // A confirmed authorisation without a ticket is still cancelled, with the reason typed.
    EXPECT_FALSE(tela->pagCancelado->isPageEnabled());
    msgs.textos.clear();
    msgs.respostas = {mrYes, mrOk};
    // The handler runs inside the dialog's modal loop, so it has to be in place before the menu
    // click that opens the dialog.
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TformCancelamentoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // Simulated keys need an active window and a focused editor; typing before the activation
        // could lose characters.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        dlg->edtObservacao->Editor()->setFocus();
        QTest::keyClicks(dlg->edtObservacao->Editor(), QStringLiteral("viagem adiada"));
        dlg->Assistente->clickButton(K::Finish);
        kyforms::Processar();
        // Closes a dialog that did not finish, which would otherwise hold the test in its modal
        // loop.
        closeIfOpen(*dlg);
    });
    tela->popCancelarcortesiaClick();
    kyforms::Processar();
    // Text 0 is the question, so the success message is the second one.
    EXPECT_EQ(msgs.textos.value(1), QStringLiteral("Cortesia autorizada cancelada com sucesso!"));
    // The reason typed in lower case is stored in capitals.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT CONCAT_WS('|', Usuario_Id, Observacao) FROM"
                                            " CortesiaAutorizacaoCancelada WHERE CortesiaAutorizacao_Id = :Id"),
                             {{"Id", id}}),
              QStringLiteral("9771|VIAGEM ADIADA"));
    EXPECT_TRUE(tela->pagCancelado->isPageEnabled());
    // No dialog handler is set up this time: the refusal must come from the click itself, before a
    // reason is asked for.
    EXPECT_EQ(Erro([&] { tela->popCancelarcortesiaClick(); }), QString::fromUtf8(SJaCancelada));
}

// The report's screen: the courtesy type typed, the rows and the total, and "Detalhes" opening the
// authorisation.
TEST_F(Cortesias, RelatorioPelaTela)
{
    TFRelCortesiaAutorizada* tela = ExibirRelCortesiaAutorizada();
    ASSERT_NE(tela, nullptr);
    tela->edtTipoCortesia_Id->setText(QStringLiteral("9"));
    // Text set by code does not leave the field as a user would, so the validation is called by
    // hand, here and for the good code below.
    EXPECT_EQ(Erro([&] { tela->edtTipoCortesia_Id->OnValidate(tela->edtTipoCortesia_Id); }),
              QStringLiteral("Tipo de cortesia não cadastrada."));
    tela->edtTipoCortesia_Id->setText(QStringLiteral("2"));
    tela->edtTipoCortesia_Id->OnValidate(tela->edtTipoCortesia_Id);
    EXPECT_EQ(tela->edtTipoCortesia_Descricao->Text(), QStringLiteral("IMPRENSA"));
    tela->edtDataInicial->setDate(TDateTime::fromDate(2026, 3, 1));
    tela->edtDataFinal->setDate(TDateTime::fromDate(2026, 3, 31));
    // Type 2 and no employees leave authorisation 3 as the only one in March, hence the total of
    // 10,05, its ticket's real fare.
    tela->ckbFuncionario->setChecked(false);
    tela->Assistente->clickButton(K::Next);
    kyforms::Processar();
    // A fatal check, because the total and "Detalhes" below make sense only when the report page
    // was reached.
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagRelatorio);
    EXPECT_EQ(tela->lblTotal->text(), QStringLiteral("Total em cortesias R$10,05"));
    // Opens the registry on the report's current row. The form is not returned, so it is looked up
    // among the open ones.
    tela->navCortesiaDetalhesClick();
    auto* registro = FindForm<TformCadCortesiaAutorizacao>();
    ASSERT_NE(registro, nullptr);
    EXPECT_EQ(registro->dsMestre->FieldByName("Id").AsInteger(), 3);
    // The ticket page is open because authorisation 3 has ticket 972 linked to it.
    EXPECT_TRUE(registro->pagPassagem->isPageEnabled());
}

} // namespace
} // namespace beneficiosCortesias
