// The fare classes over the real tables: the check against the other confirmed classes as a table
// of cases, the new class's defaults and the refusals of its save, confirmation and reopening
// with their situation rows written with the change of state or not at all, and the guard of a
// confirmed class even when it was confirmed elsewhere.

#include "ClassesTarifarias.h"
#include "KyDBCtrls.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uCadClasseTarifaria.h"
#include "uCadastrosTarifa.h"

#include "tarifas_recurso_apoio.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace classeTestes {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Processar;
using kyforms::Texto;

using tarifasApoio::kLinhaA;
using tarifasApoio::kLinhaB;
using tarifasApoio::kSecaoA;
using tarifasApoio::kSecaoB;
using tarifasApoio::kSecaoC;
using tarifasApoio::kSenha;
using tarifasApoio::ResponderSenha;

// Handing out the connection by reference lets an insert and the LastInsertId read after it share
// one session.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// A class written straight into its table (dates as SQL expressions, NULL open); its id.
int Classe(const char* inicio, const char* fim, bool confirmado = true)
{
    // The dates are spliced into the text because they arrive as SQL: "'2030-01-01'" brings its
    // own quotes and "NULL" must stay bare to leave that end open. Confirmado is an ordinary
    // value, so it is bound.
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO ClasseTarifaria (Descricao, TipoTrecho, DataVigenciaInicial,"
                             " DataVigenciaFinal, Confirmado) VALUES ('ZZ CLASSE', 'Federal', %1, %2, :C)")
                  .arg(QLatin1String(inicio), QLatin1String(fim)),
              {{"C", confirmado ? 1 : 0}});
    // Must be read right after the insert and on the same connection, since a later insert there
    // would replace the value.
    return int(C().LastInsertId());
}

// What a class is limited to: lines, and itineraries by their initial and final sections.
struct Limites {
    // The empty defaults let a case name just the list it needs, as in {.linhas = {kLinhaA}}. With
    // both lists empty the class is a general one, limited to nothing.
    std::vector<int> linhas = {};
    // Each pair holds the initial section id first and the final one second; Limitar writes them
    // in that order.
    std::vector<std::pair<int, int>> itinerarios = {};
};

// Adds to what the class already has and never clears it. Empty lists insert no rows, which is how
// a case keeps its class general.
void Limitar(int classe, const Limites& l)
{
    for (int linha : l.linhas)
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO ClasseTarifariaLinha (ClasseTarifaria_Id, Linha_Id) VALUES (:C, :L)"),
                  {{"C", classe}, {"L", linha}});
    for (auto [inicial, final] : l.itinerarios)
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO ClasseTarifariaItinerario (ClasseTarifaria_Id, Seccionamento_Id_Inicial,"
                                 " Seccionamento_Id_Final) VALUES (:C, :I, :F)"),
                  {{"C", classe}, {"I", inicial}, {"F", final}});
}

class Classes : public tarifasApoio::TarifasTeste {
protected:
    void SetUp() override
    {
        TarifasTeste::SetUp();
        // A run that stopped before dropping the trigger would leave it in the schema, where it
        // refuses each insert into ClasseTarifariaSituacao and so breaks the confirmations and the
        // test that writes such a row itself.
        KyTestDb::instance().exec({
            QStringLiteral("DROP TRIGGER IF EXISTS TRG_Teste_ClasseSituacao"),
        });
    }

    // Opens the form filtered to one id. Passing 0 matches no stored class, so the form comes up
    // empty, ready for an Append.
    static TfrmCadClasseTarifaria* Abrir(int classe)
    {
        return TFBaseAssDB::ClassExibir<TfrmCadClasseTarifaria>(QStringLiteral("ClasseTarifaria.Id = ")
                                                                + QString::number(classe));
    }

    // Ordering by Id gives the situations in the order they were written, and Lista joins the rows
    // with a bar: a class confirmed and then reopened reads "Confirmado/9670|Pendente/9670".
    static QString Situacoes(int classe)
    {
        return Lista(QStringLiteral("SELECT CONCAT(Obs, '/', Usuario_Id) FROM ClasseTarifariaSituacao"
                                    " WHERE ClasseTarifaria_Id = :C ORDER BY Id"),
                     {{"C", classe}});
    }

    // Reads the table and not the form's dataset, so a test can compare what is stored with what
    // the screen shows.
    static int Confirmado(int classe)
    {
        return Contar(QStringLiteral("SELECT Confirmado FROM ClasseTarifaria WHERE Id = :C"), {{"C", classe}});
    }
};

// Each case stores one other class and one candidate, then checks the candidate. The texts differ
// by rule, so a case fails when the right refusal comes for the wrong reason.
TEST_F(Classes, ConsistenciaContraAsClassesConfirmadas)
{
    const QString linha = QStringLiteral("Já existe um cadastro de linha válido para a vigência informada: "
                                         "Classe tarifária Ident.");
    const QString inicial = QStringLiteral("Já existe um cadastro de itinerário inicial válido para a vigência "
                                           "informada: Classe tarifária Ident.");
    const QString final = QStringLiteral("Já existe um cadastro de itinerário final válido para a vigência "
                                         "informada: Classe tarifária Ident.");
    const QString geral = QStringLiteral("Já existe uma classe tarifária com o intervalo de vigência: "
                                         "Classe tarifária Ident.");
    // The one text with no id after it, which is why the expected value is built apart for it
    // below.
    const QString aberta = QStringLiteral("Data da vigência final em aberto. Verifique se existe alguma outra classe "
                                          "tarifária com data vigência final em aberto.");
    // The fields starting with "outra" describe the class already stored, the rest the candidate
    // being checked. Both ends of a period belong to it: against a class ending on 2030-06-30, a
    // start on 2030-06-30 clashes and a start on 2030-07-01 does not.
    struct Caso {
        const char* nome;
        // A pending class does not count: the last case repeats the shared line and the
        // overlapping dates of the first and expects no refusal.
        bool outraConfirmada;
        const char* outraInicio;
        // NULL leaves the other class open-ended. Such a class from 2031-01-01 refuses a candidate
        // that ends on 2030-06-30, although the periods do not meet and the lines differ.
        const char* outraFim;
        Limites outra;
        const char* inicio;
        const char* fim;
        // An empty value makes the candidate general, and the rule is not symmetric: a general
        // candidate clashes with a class limited to line B, while a candidate limited to line A is
        // accepted over a general one.
        Limites esta;
        QString esperado; // followed by the other class's id, unless it is the open-end message
    };
    // clang-format off
    const Caso casos[] = {
        {"linha em comum", true, "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaA, kLinhaB}},
         "'2030-03-01'", "'2030-12-31'", {.linhas = {kLinhaA}}, linha},
        {"linhas distintas", true, "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaB}},
         "'2030-03-01'", "'2030-12-31'", {.linhas = {kLinhaA}}, {}},
        {"seccionamento inicial em comum", true, "'2030-01-01'", "'2030-06-30'", {.itinerarios = {{kSecaoA, kSecaoB}}},
         "'2030-03-01'", "'2030-12-31'", {.itinerarios = {{kSecaoA, kSecaoC}}}, inicial},
        {"seccionamento final em comum", true, "'2030-01-01'", "'2030-06-30'", {.itinerarios = {{kSecaoA, kSecaoB}}},
         "'2030-03-01'", "'2030-12-31'", {.itinerarios = {{kSecaoC, kSecaoB}}}, final},
        {"classe geral no período de outra", true, "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaB}},
         "'2030-03-01'", "'2030-12-31'", {}, geral},
        {"classe limitada sobre uma geral", true, "'2030-01-01'", "'2030-06-30'", {},
         "'2030-03-01'", "'2030-12-31'", {.linhas = {kLinhaA}}, {}},
        {"período que envolve o da outra", true, "'2030-03-01'", "'2030-04-30'", {.linhas = {kLinhaA}},
         "'2030-01-01'", "'2030-12-31'", {.linhas = {kLinhaA}}, linha},
        {"período dentro do da outra", true, "'2030-01-01'", "'2030-12-31'", {.linhas = {kLinhaA}},
         "'2030-03-01'", "'2030-04-30'", {.linhas = {kLinhaA}}, linha},
        {"fim em aberto desta, que começa antes", true, "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaA}},
         "'2029-01-01'", "NULL", {.linhas = {kLinhaA}}, linha},
        {"períodos que partilham um dia", true, "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaA}},
         "'2030-06-30'", "'2030-12-31'", {.linhas = {kLinhaA}}, linha},
        {"períodos seguidos", true, "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaA}},
         "'2030-07-01'", "'2030-12-31'", {.linhas = {kLinhaA}}, {}},
        {"outra com fim em aberto", true, "'2031-01-01'", "NULL", {.linhas = {kLinhaB}},
         "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaA}}, aberta},
        {"outra pendente", false, "'2030-01-01'", "'2030-06-30'", {.linhas = {kLinhaA}},
         "'2030-03-01'", "'2030-12-31'", {.linhas = {kLinhaA}}, {}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Classes left by the previous case would clash with this one and put another id in the
        // message. The limits go before the classes they point to.
        KyTestDb::instance().exec({QStringLiteral("DELETE FROM ClasseTarifariaItinerario"),
                                   QStringLiteral("DELETE FROM ClasseTarifariaLinha"),
                                   QStringLiteral("DELETE FROM ClasseTarifaria")});
        const int outra = Classe(c.outraInicio, c.outraFim, c.outraConfirmada);
        Limitar(outra, c.outra);
        // The candidate is stored pending in each case, because the check refuses a class that is
        // already confirmed before comparing it with others.
        const int esta = Classe(c.inicio, c.fim, false);
        Limitar(esta, c.esta);
        // An empty text means no refusal, the open-end text is compared as it stands, and the
        // others get the other class's id: with id 7 the line message ends in "Ident.7".
        const std::optional<QString> esperado = c.esperado.isEmpty() ? std::nullopt
                                                : c.esperado == aberta
                                                    ? std::optional(aberta)
                                                    : std::optional(c.esperado + QString::number(outra));
        // Declared inside the loop, so it covers this case's check and is gone before the next
        // case empties the tables.
        SqlTransaction tx(C());
        EXPECT_EQ(Erro([&] { VerificarConsistenciaClasseTarifaria(C(), esta); }), esperado);
    }
}

// The candidate is general and lies within the periods of two confirmed classes, so either could
// be named; the message must carry the id of the one stored first.
TEST_F(Classes, ConsistenciaNomeiaAPrimeiraEmConflitoERecusaAClasseSemInicioOuJaConfirmada)
{
    const int primeira = Classe("'2030-01-01'", "'2030-12-31'");
    // The second class gets its limits before the first one does, so the order of the limit rows
    // cannot be what puts the first class in the message.
    Limitar(Classe("'2030-01-01'", "'2030-12-31'"), {.itinerarios = {{kSecaoA, kSecaoB}}});
    Limitar(primeira, {.linhas = {kLinhaB}});
    const int esta = Classe("'2030-05-01'", "'2030-05-31'", false);
    EXPECT_EQ(Erro([&] { VerificarConsistenciaClasseTarifaria(C(), esta); }),
              QStringLiteral("Já existe uma classe tarifária com o intervalo de vigência: Classe tarifária Ident.")
                  + QString::number(primeira));

    // The end date is filled in, which leaves the missing start as the reason for the refusal.
    EXPECT_EQ(Erro([&] { VerificarConsistenciaClasseTarifaria(C(), Classe("NULL", "'2030-12-31'", false)); }),
              QStringLiteral("Obrigatório informar a data inicial da vigência."));
    // The class passed in is itself confirmed, and that is reported instead of any clash with the
    // other class of the same period.
    EXPECT_EQ(Erro([&] { VerificarConsistenciaClasseTarifaria(C(), primeira); }),
              QStringLiteral("Este registro já foi confirmado."));
}

// One new record goes through the whole table of cases: a refused post leaves it in the dataset
// with its description, and the last case finally stores it.
TEST_F(Classes, NovaClasseComPadroesERecusasAoSalvar)
{
    kyforms::Mensagens m;
    TfrmCadClasseTarifaria* form = Abrir(0);
    // Lets the events queued by opening the form run first, since the focus is checked further
    // down.
    QApplication::processEvents();
    TKyZDataSet* ds = form->dsMestre;
    ds->Append();
    // The explicit Field& matters: without it the lambda would return a copy, and setText would
    // not reach the record.
    const auto campo = [&](const char* nome) -> Field& { return ds->FieldByName(QLatin1String(nome)); };
    EXPECT_EQ(campo("TipoTrecho").AsString(), QStringLiteral("Federal"));
    EXPECT_EQ(campo("Confirmado").DisplayText(), QStringLiteral("Não"));
    for (const char* p : {"PercentualLight", "PercentualStandard", "PercentualPremium"})
        EXPECT_EQ(campo(p).AsCurrency(), Currency()) << p;
    EXPECT_FALSE(campo("DataHoraRegistro").IsNull());
    campo("Descricao").setText(QStringLiteral("ZZ ALTA TEMPORADA"));

    struct Caso {
        // Dates are typed as day, month and year without separators: "01012030" is stored as
        // 2030-01-01.
        const char* inicial;
        // A blank end is refused at the save with the same text as an end before the start, though
        // the consistency check accepts classes with an open end.
        const char* final;
        const char* light;
        const char* standard;
        const char* premium;
        // No value means the post must go through.
        std::optional<QString> mensagem;
        const char* focado; // the edit the refusal leaves the user on
    };
    const QString menorInicial = QStringLiteral("Data de vigência final menor que inicial");
    // Each refused case has a single fault, so its message can come from one rule only. The
    // accepted case stays last because it stores the row read after the loop, and it needs an end
    // date that is not yet past.
    const Caso casos[] = {
        {"01012030", "", "5", "10", "15", menorInicial, nullptr},
        {"01012030", "31122029", "5", "10", "15", menorInicial, nullptr},
        {"01012020", "31122020", "5", "10", "15", QStringLiteral("Data de vigência final menor que atual"), nullptr},
        {"01012030", "31122030", "-5", "10", "15",
         QStringLiteral("Não é possível informar o percentual light negativo."), "edtClasseLight"},
        {"01012030", "31122030", "5", "-1", "15",
         QStringLiteral("Não é possível informar o percentual standard negativo."), "edtClasseStandard"},
        {"01012030", "31122030", "5", "10", "-9",
         QStringLiteral("Não é possível informar o percentual premium negativo."), "edtClassePremium"},
        {"01012030", "31122030", "5", "10", "15", std::nullopt, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.inicial) + "-" + c.final + " " + c.light + "/" + c.standard + "/" + c.premium);
        ds->EnsureEditing();
        // Five fields are typed again in each case, so a bad value from the previous one cannot
        // cause the next refusal.
        campo("DataVigenciaInicial").setText(QLatin1String(c.inicial));
        campo("DataVigenciaFinal").setText(QLatin1String(c.final));
        campo("PercentualLight").setText(QLatin1String(c.light));
        campo("PercentualStandard").setText(QLatin1String(c.standard));
        campo("PercentualPremium").setText(QLatin1String(c.premium));
        EXPECT_EQ(Erro([&] { ds->Post(); }), c.mensagem);
        // The date refusals and the accepted post name no edit, so the focus is not checked for
        // them.
        if (c.focado) {
            // The focus sits on the inner editor of the TKyDBEdit, not on the control itself. The
            // edit is found by its object name, so renaming it on the form means changing the
            // table too.
            EXPECT_EQ(QApplication::focusWidget(), form->findChild<TKyDBEdit*>(QLatin1String(c.focado))->Editor());
        }
    }
    // With no WHERE, this relies on the refused posts having stored nothing. CONCAT_WS skips
    // NULLs, so an empty column would shorten the text; the final 1 says the registration time was
    // filled.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('/', Descricao, TipoTrecho, Confirmado, PercentualLight,"
                                   " PercentualStandard, PercentualPremium, DataVigenciaInicial, DataVigenciaFinal,"
                                   " DataHoraRegistro IS NOT NULL) FROM ClasseTarifaria")),
              QStringLiteral("ZZ ALTA TEMPORADA/Federal/0/5.0000/10.0000/15.0000/2030-01-01/2030-12-31/1"));
    EXPECT_EQ(campo("PercentualStandard").DisplayText(), QStringLiteral("10%"));
}

// The attempts run in order on one form, each starting from the state the previous one left:
// declined, refused by the database, confirmed, confirmed again, reopened, reopened again.
TEST_F(Classes, ConfirmarEVoltarPendenteComASituacaoNaMesmaTransacao)
{
    const int classe = Classe("'2030-01-01'", "'2030-12-31'", false);
    Limitar(classe, {.linhas = {kLinhaA}});
    TfrmCadClasseTarifaria* form = Abrir(classe);
    kyforms::Mensagens m(mrYes);

    // The password declined, or the question answered No: nothing changes.
    ResponderSenha(QString());
    form->mniConfirmar->trigger();
    // Takes the place of the Yes given to the constructor for one question; the later attempts go
    // through without the answer being set again.
    m.respostas = {mrNo};
    form->mniConfirmar->trigger();
    Processar();
    EXPECT_EQ(Confirmado(classe), 0);

    // The situation row refused: the class stays pending as well.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER TRG_Teste_ClasseSituacao BEFORE INSERT ON ClasseTarifariaSituacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'situacao recusada'")});
    // The password is supplied anew before each attempt that is meant to get past it.
    ResponderSenha(kSenha);
    form->mniConfirmar->trigger();
    Processar();
    // Exactly one error also shows that the two declined attempts raised none.
    EXPECT_EQ(m.erros.size(), 1);
    EXPECT_EQ(Confirmado(classe), 0);
    // The dataset has to return to pending along with the table, or the screen would show a
    // confirmation that was not stored.
    EXPECT_EQ(form->dsMestre->FieldByName("Confirmado").AsInteger(), 0);
    EXPECT_EQ(Situacoes(classe), QString());
    // The next attempt has to write its situation row, so the trigger goes first.
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TRG_Teste_ClasseSituacao")});

    ResponderSenha(kSenha);
    form->mniConfirmar->trigger();
    Processar();
    // Stops the test here when no question was shown, since first() must not be called on an empty
    // list.
    ASSERT_FALSE(m.textos.isEmpty());
    EXPECT_EQ(m.textos.first(), QStringLiteral("Esta operação confirma o registro.\rNão será possível alterá-lo ou "
                                               "excluí-lo após a confirmação.\r\rConfirma o registro agora?"));
    EXPECT_EQ(Confirmado(classe), 1);
    EXPECT_EQ(form->dsMestre->FieldByName("Confirmado").DisplayText(), QStringLiteral("Sim"));
    EXPECT_EQ(Situacoes(classe), QStringLiteral("Confirmado/9670"));
    // A count of exactly 1 also covers the attempt undone above: it must not have left a history
    // row of its own.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'ClasseTarifaria'"
                                    " AND Atributo = 'Confirmado' AND Chave = :C AND Valor = '1'"),
                     {{"C", classe}}),
              1);
    // The situation page is made active before its dataset is read, and the master page is
    // restored before the menu is used again.
    form->Assistente->setActivePage(form->pagSituacao);
    EXPECT_EQ(form->dsSituacao->FieldByName("Usuario_Nome").AsString(), QStringLiteral("ZZ Tarifas"));
    EXPECT_FALSE(form->dsSituacao->FieldByName("DataHoraRegistro").IsNull());
    form->Assistente->setActivePage(form->pagMestre);

    // Confirmed once, it cannot be confirmed again.
    m.erros.clear();
    ResponderSenha(kSenha);
    form->mniConfirmar->trigger();
    Processar();
    // Errors raised behind a menu action are collected in m.erros, whereas those of a direct
    // dataset call reach the caller and are caught with Erro.
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Este registro já foi confirmado.")});

    // Reopened: pending again, with its second situation.
    ResponderSenha(kSenha);
    form->mniVoltarPendente->trigger();
    Processar();
    EXPECT_EQ(Confirmado(classe), 0);
    // Reopening adds a row and keeps the earlier one, so the table holds the history of the class
    // and not just its current state.
    EXPECT_EQ(Situacoes(classe), QStringLiteral("Confirmado/9670|Pendente/9670"));
    m.erros.clear();
    ResponderSenha(kSenha);
    form->mniVoltarPendente->trigger();
    Processar();
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Este registro não foi confirmado.")});
    // The refused second reopening must not add a third row.
    EXPECT_EQ(Situacoes(classe), QStringLiteral("Confirmado/9670|Pendente/9670"));
}

// The other workstation is imitated by updating the table directly, behind the back of the open
// form. The guard therefore has to look at the stored value, as the dataset still says pending.
TEST_F(Classes, ClasseConfirmadaNaoSeAlteraMesmoConfirmadaNoutraEstacao)
{
    const int classe = Classe("'2030-01-01'", "'2030-12-31'", false);
    Limitar(classe, {.linhas = {kLinhaA}, .itinerarios = {{kSecaoA, kSecaoB}}});
    TfrmCadClasseTarifaria* form = Abrir(classe);
    EXPECT_EQ(form->dsMestre->FieldByName("Confirmado").AsInteger(), 0);
    // Confirmed by another workstation while this one shows it pending.
    KyExecSQL(C(), QStringLiteral("UPDATE ClasseTarifaria SET Confirmado = 1 WHERE Id = :C"), {{"C", classe}});
    const QString confirmado = QStringLiteral("Este registro já foi confirmado.");
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), confirmado);
    // The refused Edit also brings the record up to date: the dataset held 0 before it and holds 1
    // now.
    EXPECT_EQ(form->dsMestre->FieldByName("Confirmado").AsInteger(), 1) << "the screen shows it as stored";
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), confirmado);
    form->Assistente->setActivePage(form->pagLinha);
    // The limits are guarded through their class: the line and itinerary rows have no confirmation
    // of their own, yet changing them would change a confirmed class.
    EXPECT_EQ(Erro([&] { form->dsClasseTarifariaLinha->Append(); }), confirmado);
    EXPECT_EQ(Erro([&] { form->dsClasseTarifariaLinha->Edit(); }), confirmado);
    EXPECT_EQ(Erro([&] { form->dsClasseTarifariaLinha->Delete(); }), confirmado);
    form->Assistente->setActivePage(form->pagItinerario);
    EXPECT_EQ(Erro([&] { form->dsClasseTarifariaItinerario->Append(); }), confirmado);
    EXPECT_EQ(Erro([&] { form->dsClasseTarifariaItinerario->Delete(); }), confirmado);
    // The single line and itinerary written at the start are still there, so the refused appends
    // and deletes left no trace.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ClasseTarifariaLinha")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ClasseTarifariaItinerario")), 1);

    // A line typed into a pending class's edit is refused at its post once the class was
    // confirmed meanwhile.
    KyExecSQL(C(), QStringLiteral("UPDATE ClasseTarifaria SET Confirmado = 0 WHERE Id = :C"), {{"C", classe}});
    // The class is pending again at this point, so the Append passes the guard and the
    // confirmation arrives between the typing and the post.
    form->Assistente->setActivePage(form->pagLinha);
    form->dsClasseTarifariaLinha->Append();
    form->dsClasseTarifariaLinha->FieldByName("Linha_Codigo").setText(QStringLiteral("9662"));
    KyExecSQL(C(), QStringLiteral("UPDATE ClasseTarifaria SET Confirmado = 1 WHERE Id = :C"), {{"C", classe}});
    EXPECT_EQ(Erro([&] { form->dsClasseTarifariaLinha->Post(); }), confirmado);
    // The refused post leaves the typed row unsaved in the dataset; it is discarded before the
    // form moves on to the master page.
    form->dsClasseTarifariaLinha->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ClasseTarifariaLinha")), 1);

    // A reopening whose post is refused (its period is over) keeps the class guarded.
    KyExecSQL(C(),
              QStringLiteral("UPDATE ClasseTarifaria SET DataVigenciaInicial = '2020-01-01',"
                             " DataVigenciaFinal = '2020-12-31' WHERE Id = :C"),
              {{"C", classe}});
    form->Assistente->setActivePage(form->pagMestre);
    // Loads the dates just written by SQL, so that the reopening works on the period that ended in
    // 2020.
    form->dsMestre->RefreshRecord();
    kyforms::Mensagens m(mrYes);
    ResponderSenha(kSenha);
    form->mniVoltarPendente->trigger();
    Processar();
    // Reopening posts the master record and so meets the same date rule as a normal save: an end
    // on 2020-12-31 is before today.
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Data de vigência final menor que atual")});
    EXPECT_EQ(Confirmado(classe), 1);
    // The form's reopening flag must be down again after the failure as well; the Edit that
    // follows shows the guard still refusing.
    EXPECT_FALSE(form->eVoltarPendente);
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), confirmado);
}

TEST_F(Classes, LinhasEItinerariosDigitadosEExcluidosComAClasse)
{
    const int classe = Classe("'2030-01-01'", "'2030-12-31'", false);
    // Gives the class a situation row, so that the deletion at the end has something to remove in
    // each of the four tables.
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO ClasseTarifariaSituacao (ClasseTarifaria_Id, Obs) VALUES (:C, 'Pendente')"),
              {{"C", classe}});
    TfrmCadClasseTarifaria* form = Abrir(classe);
    form->Assistente->setActivePage(form->pagLinha);
    TKyZDataSet* linhas = form->dsClasseTarifariaLinha;
    linhas->Append();
    linhas->FieldByName("Linha_Codigo").setText(QStringLiteral("9661"));
    // Typing the code alone fills in the description of the line, before anything is posted.
    EXPECT_EQ(linhas->FieldByName("Linha_Descricao").AsString(), QStringLiteral("ZZ ORIGEM x ZZ DESTINO"));
    linhas->Post();
    form->Assistente->setActivePage(form->pagItinerario);
    TKyZDataSet* itinerarios = form->dsClasseTarifariaItinerario;
    itinerarios->Append();
    itinerarios->FieldByName("SeccInicial_Codigo").setText(QStringLiteral("9663"));
    itinerarios->FieldByName("SeccFinal_Codigo").setText(QStringLiteral("9662"));
    EXPECT_EQ(itinerarios->FieldByName("SeccInicial_Nome").AsString(), QStringLiteral("ZZ MEIO"));
    itinerarios->Post();
    // One line joined to one itinerary gives a single row. It holds the ids stored for the typed
    // codes, which are the same numbers in this test data.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(l.Linha_Id, '/', i.Seccionamento_Id_Inicial, '/',"
                                   " i.Seccionamento_Id_Final) FROM ClasseTarifariaLinha l"
                                   " JOIN ClasseTarifariaItinerario i ON i.ClasseTarifaria_Id = l.ClasseTarifaria_Id")),
              QStringLiteral("9661/9663/9662"));

    form->Assistente->setActivePage(form->pagMestre);
    kyforms::Mensagens m(mrYes);
    // Deleting the master record must take its lines, itineraries and situations with it. The
    // counts below have no WHERE, so a row left without its class would show.
    form->dsMestre->Delete();
    for (const char* tabela :
         {"ClasseTarifaria", "ClasseTarifariaLinha", "ClasseTarifariaItinerario", "ClasseTarifariaSituacao"})
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0) << tabela;
}

TEST_F(Classes, AbridorELocalizar)
{
    const int classe = Classe("'2030-01-01'", "'2030-12-31'", false);
    // No WHERE is needed, as this is the one class in the table. The distinct description is what
    // the search below looks for.
    KyExecSQL(C(), QStringLiteral("UPDATE ClasseTarifaria SET Descricao = 'ZZ ACHADA', PercentualLight = 7"));
    // The opener is looked up by name on the next line, so the registration has to come first.
    RegistrarCadastrosTarifa();
    // Abridor returns something callable; the second pair of parentheses is what opens the form.
    Abridor(QStringLiteral("ExibirCadClasseTarifaria"))();
    auto* form = FindForm<TfrmCadClasseTarifaria>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Classe tarifária"));
    // Opened this way the form shows no record, although a class exists, until one is located.
    EXPECT_TRUE(form->dsMestre->IsEmpty());
    kyforms::AjustesBuscaTemporarios ajustes;
    // The choice is arranged before the click, because the click is what starts the search that
    // uses it.
    kyforms::EscolherNaBusca(QStringLiteral("ZZ ACHADA"));
    form->navMestreLocalizar->Click();
    Processar();
    // Stops here unless exactly one class was found, as the field checks below read the current
    // record.
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(form->dsMestre->FieldByName("Id").AsInteger(), classe);
    EXPECT_EQ(form->dsMestre->FieldByName("PercentualLight").DisplayText(), QStringLiteral("7%"));
}

} // namespace classeTestes
