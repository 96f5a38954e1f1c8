// The seat-marking rules of benefit tickets on prepared trips: the restrictions of state, company
// and category, the quotas, the time windows (each section's clock placed through its locality's
// offset on a fixed server moment), the special-seats-only refusal, the 50 % question and the
// order of identified seats. Every case runs in a transaction of its own that is rolled back.

#include "KyDmTeste.h"
#include "KyTestDescontos.h"
#include "KyMessages.h"
#include "RegrasMarcacao.h"

#include <QAction>
#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace regras {
namespace {

using kyforms::DmDeTeste;

// Sections: 9701 Porto Velho (RO, the session's and the agency's), 9702 Ji-Paraná and 9703
// Ariquemes (RO), 9704 Manaus (AM), 9705 São Paulo and 9706 Campinas (SP); each on a locality of
// its own, so that each clock can be placed apart.
const QStringList SRede = {
    QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9701, 'Brasil', 'BR')"),
    QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9701, 'RO', 'Rondônia', 9701),"
                   " (9702, 'AM', 'Amazonas', 9701), (9703, 'SP', 'São Paulo', 9701)"),
    QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (9701, 'Porto Velho', 9701, 0),"
                   " (9702, 'Ji-Paraná', 9701, 0), (9703, 'Ariquemes', 9701, 0), (9704, 'Manaus', 9702, 0),"
                   " (9705, 'São Paulo', 9703, 0), (9706, 'Campinas', 9703, 0)"),
    QStringLiteral(
        "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (9701, '9701', 'Porto Velho', 9701),"
        " (9702, '9702', 'Ji-Paraná', 9702), (9703, '9703', 'Ariquemes', 9703), (9704, '9704', 'Manaus', 9704),"
        " (9705, '9705', 'São Paulo', 9705), (9706, '9706', 'Campinas', 9706)"),
    QStringLiteral(
        "INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida) VALUES (9701, 1, 'Normal', '2030-03-11',"
        " '08:00')"),
    // The promotional ticket type and its sale configuration.
    QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('20', 'Ação 55 Anos')"
                   " ON DUPLICATE KEY UPDATE Descricao = Descricao"),
    QStringLiteral("INSERT INTO VendaBilhete (Id, TipoBilhete_Id, Confirmado) SELECT 9701, Id, 1 FROM TipoBilhete"
                   " WHERE Codigo = '20'"),
};

// The parameters the rules read, in minutes unless they are seats or lists.
const std::vector<std::pair<const char*, const char*>> SParametros = {
    {"MaxAtrasoConfirmarPassagem", "30"},
    {"CategoriaNaoMarcaIdosoParcial", "03,05"},
    {"MinAntConfPasIdosoParcialEmRondonia", "60"},
    {"QtdPoltronaEspecialMilitar_RO", "2"},
    {"QtdPoltronaEspecialMilitar_AM", "1"},
    {"MinAntConfPasMilitar_RO", "120"},
    {"MinAntConfPasMilitar_AM", "240"},
    {"MinAntConfPasJovem", "60"},
    {"MaxAntConfPasJovem", "1440"},
    {"MinAntConfPasIdosoDeficiente", "180"},
    {"MaxAntConfPasIdosoDeficiente", "2880"},
    {"MaxPasJovemParcial", "2"},
    {"BloqueioInternacionalPorLinha", ""},
    {"BloqueioInternacionalPorAgencia", "N"},
    {"UFPermissaoAtendimentoMilitar", "RO,AM"},
    {"UFPermissaoAtendimentoEstudanteParcial", "RO"},
};

// The rights that Preparar switches off and Desfazer switches back on. A right that a case grants
// through direito has to stand in this list, otherwise it stays enabled for the cases that run
// after it.
const char* const SDireitos[] = {"actMarcarPassagemMilitarForaPrazo",
                                 "actPermitirMarcarPoltronaIdosoGratuitoAcimaLimite",
                                 "actMarcarPassagemIdosoDeficienteForaPrazo"};

// Runs on the same connection on which Preparar opens the transaction, so everything a case writes
// through it goes away with the rollback in Desfazer. Statements without placeholders can leave
// out the binds.
void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(DmDeTeste().Connection, sql, binds);
}

// Reads a wall-clock text as UTC, so that the distance between two moments is plain arithmetic and
// the time zone and daylight saving of the machine have no part in it. A text in another format
// gives an invalid value, which acertarRelogios checks for.
QDateTime Momento(const QString& texto)
{
    QDateTime m = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // setTimeSpec keeps the date and time digits and changes only their meaning; a conversion to
    // UTC would shift the hours by the machine's own offset.
    m.setTimeSpec(Qt::UTC);
    return m;
}

// texto must be a well-formed "yyyy-MM-dd HH:mm:ss", because the parsed result is dereferenced
// directly.
TDateTime Data(const char* texto)
{
    return *TDateTime::parseSqlDateTime(texto);
}

// One marking to judge: the trip row, the counts, the screen's state, the clocks, the tickets
// already sold and the rights, all set by a case before it runs.
struct Cenario {
    TMarcacaoPoltrona d;
    TEstadoConfirmacao e;
    // Local time now at the agency and at the boarding section (empty: the agency's).
    QString agora = QStringLiteral("2030-03-10 12:00:00");
    QString agoraEmbarque;
    // Number of the last ticket sold in this scenario. vender raises it before each insert and
    // uses it for both the ticket number and the seat, so several calls in one case never repeat
    // either.
    int bilhete = 0;

    // Starts from a marking that passes for an ordinary ticket, so that a case changes only what
    // it is about. The default clock, 12:00 on the day before, is 20 hours ahead of the start and
    // lies inside the elderly and young windows and before the military limit. Partial elderly
    // tickets are the exception: within RO they open only on the day of the trip.
    Cenario()
    {
        d.Sentido = QStringLiteral("Ida");
        d.Linha_Codigo = QStringLiteral("09701");
        // A category outside the "03,05" list of CategoriaNaoMarcaIdosoParcial; cases switch to
        // "03" to provoke the category refusals.
        d.Categoria_Codigo = QStringLiteral("01");
        d.DataHoraSaida = Data("2030-03-11 08:00:00");
        // The benefit windows are counted back from this moment. With 08:00 and the loaded
        // parameters, free elderly tickets close at 05:00 (180 minutes), military ones in RO at
        // 06:00 (120) and young ones at 07:00 (60). A case that moves the start moves these limits
        // along with it.
        d.DataHoraInicial = Data("2030-03-11 08:00:00");
        // Boarding time, an hour after the start of the trip. The late-marking tolerance counts
        // from here, 09:00 plus 30 minutes giving 09:30, and so does the opening for partial
        // elderly tickets in RO, 09:00 minus 60 minutes giving 08:00.
        d.DataHoraViagem = Data("2030-03-11 09:00:00");
        // Equal to the company set in the screen's state below. The cases about another company
        // change only this side, which is enough to make the two differ.
        d.Empresa_Codigo = QStringLiteral("00016");
        d.Viagem_Id = 9701;
        // Two elderly and two young seats: one sale leaves a quota open and a second one fills it,
        // so both sides of each limit take few tickets.
        d.PoltronaEspecialIdoso = 2;
        d.PoltronaEspecialJovem = 2;
        // Boarding and alighting are both in RO but in sections other than the agency's, which
        // lets the boarding clock differ from the agency's clock.
        d.Embarque_Codigo = QStringLiteral("9702");
        d.Desembarque_Codigo = QStringLiteral("9703");
        // Far above the four seats kept for gratuities, so the special-seats-only refusal stays
        // out of the way until a case lowers the number to 4, 3 or 2.
        d.PoltronasLivres = 20;
        // The seat in the "A poltrona 10" refusals. It is on none of the identified lists except
        // the elderly list in the case that shows that the young list decides.
        d.PoltronaSelecionada = 10;
        e.ConfirmarTipo = ctConfirmacao;
        e.Empresa_Codigo = QStringLiteral("00016");
        // Modelo and Serie hold neutral values here; "CONEXAO" in the first or "AFP" in the second
        // lifts the refusal of another company's trip.
        e.Modelo = QStringLiteral("M1");
        e.Serie = QStringLiteral("1");
        e.Agencia_Codigo = QStringLiteral("9701");
    }

    // Tickets of the departure, each on a seat of its own: type and fare (0 for a gratuity).
    void vender(const char* tipo, int quantidade = 1, int tarifa = 0)
    {
        // Model, company, line, direction and departure repeat the constructor's values in the
        // table's own format, so these tickets count for the trip being judged. The seat is the
        // ticket number padded to two digits, and LPAD cuts longer values, so a scenario must stay
        // below 100 tickets. The cases here sell seven at most.
        for (int i = 0; i < quantidade; ++i) {
            ++bilhete;
            Exec(QStringLiteral(R"(
                INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, Saida, HorInic, Viagem,
                                           HorPart, Poltrona, TipoBilh, Tarifa, SitBilh)
                VALUES ('00016', '    REGRAS', '    1', LPAD(:N, 10, '0'), '09701', '1', '2030-03-11', '08:00:00',
                        '2030-03-11', '09:00:00', LPAD(:N, 2, '0'), :Tipo, :Tarifa, 'N'))"),
                 {{"N", bilhete}, {"Tipo", QString::fromLatin1(tipo)}, {"Tarifa", tarifa}});
        }
    }
    // A contract customer whose itinerary names only the states.
    void contratoDeUF(const char* origem, const char* destino)
    {
        // The stop codes of the contract stay unset, which is what makes its states binding; a
        // case that fills Origem_Codigo and Destino_Codigo is no longer held to them.
        e.Contrato.Id = 1;
        e.Contrato.UF_Origem = QString::fromLatin1(origem);
        e.Contrato.UF_Destino = QString::fromLatin1(destino);
    }
    // Changes a row that Preparar has inserted from SParametros. An UPDATE that matches no row
    // raises no error, so a name missing from that list would leave the case running without its
    // parameter.
    void parametro(const char* nome, const char* valor)
    {
        Exec(QStringLiteral("UPDATE Parametro SET Valor = :Valor WHERE Nome = :Nome"),
             {{"Valor", QString::fromUtf8(valor)}, {"Nome", QString::fromLatin1(nome)}});
    }
    // The state of an action lives in the data module and not in the database, so the rollback
    // does not take the right away; the next Preparar does.
    void direito(const char* acao) { DmDeTeste().ActionList.Action(QString::fromLatin1(acao))->setEnabled(true); }
    // Promotional special seats of the trip for type "20", with their numbers.
    void promocionais(int quantidade, std::initializer_list<int> numeros = {})
    {
        // The scenario must carry the type as well as the seats: with the type alone, as in the
        // case without promotional seats, the marking is refused.
        e.VendaBilhete_TipoBilhete = QStringLiteral("20");
        Exec(QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Id, Viagem_Id, Tipo, Quantidade, VendaBilhete_Id)"
                            " VALUES (9701, 9701, 'Ação promocional', :Q, 9701)"),
             {{"Q", quantidade}});
        // The numbers are independent of the quantity. promocionais(3, {7, 8}) gives three
        // promotional seats of which two are identified, while an empty list leaves the trip with
        // a quota and no obligatory seats.
        for (int n : numeros)
            Exec(QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona)"
                                " VALUES (9701, :P)"),
                 {{"P", n}});
    }
    // The session and agency in another section, boarding and alighting elsewhere.
    void secoes(const char* sessao, const char* embarque, const char* desembarque)
    {
        // The same text serves as code and as id because SRede gives each section a code equal to
        // its id. These values are outside the transaction, so Preparar sets them back to 9701 for
        // the next case.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QString::fromLatin1(sessao));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QString::fromLatin1(sessao));
        e.Agencia_Codigo = QString::fromLatin1(sessao);
        d.Embarque_Codigo = QString::fromLatin1(embarque);
        d.Desembarque_Codigo = QString::fromLatin1(desembarque);
    }

    // The server stands at 2030-03-10 12:00 (with the seconds of the agency's time); each clock is
    // that moment plus its locality's offset.
    void acertarRelogios()
    {
        // Call this after the case has set its clocks and sections, since it reads agora,
        // agoraEmbarque and the agency and boarding codes and writes the offsets for exactly those
        // sections.
        const QDateTime a = Momento(agora);
        const QDateTime b = Momento(agoraEmbarque.isEmpty() ? agora : agoraEmbarque);
        ASSERT_TRUE(a.isValid() && b.isValid());
        // FusoHorario is written in whole minutes, so two clocks that differ in their seconds
        // could not both be reached from one server moment.
        ASSERT_EQ(a.time().second(), b.time().second()) << "offsets move the clocks by whole minutes";
        // The server takes over the agency's seconds so that every difference divides evenly by
        // 60. For the late marking at 12:00:01 and 09:30:01 the server stands at 12:00:01, the
        // agency's offset is 0 and the boarding section's is 21 h 30 min, or 1290 minutes.
        const QDateTime servidor(QDate(2030, 3, 10), QTime(12, 0, a.time().second()), Qt::UTC);
        // Fixes the current time of this connection only. It is a session variable and not table
        // data, so a rollback leaves it in place and Desfazer has to reset it.
        Exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:Momento)"),
             {{"Momento", servidor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
        // Writes the offset on the locality of the section, not on the section itself; it moves
        // one clock alone because every section in SRede has its own locality. The offset is
        // negative for a clock behind the server: 07:59 on the 10th gives -241 minutes.
        const auto fuso = [&](const QString& secao, const QDateTime& local) {
            Exec(QStringLiteral("UPDATE Localidade SET FusoHorario = :Minutos"
                                " WHERE Id = (SELECT Localidade_Id FROM Seccionamento WHERE Codigo = :Codigo)"),
                 {{"Minutos", int(servidor.secsTo(local) / 60)}, {"Codigo", secao}});
        };
        fuso(e.Agencia_Codigo, a);
        // When boarding takes place at the agency's own section there is a single clock. A second
        // write would replace the offset just set, so agoraEmbarque has no effect in that case.
        if (d.Embarque_Codigo != e.Agencia_Codigo)
            fuso(d.Embarque_Codigo, b);
    }
};

// Gives each test the prepared network in an open transaction. Setup and cleanup are methods of
// their own, not just the bodies of SetUp and TearDown, so that the table-driven test can repeat
// them for each of its cases.
class RegrasMarcacaoTeste : public ::testing::Test {
protected:
    // Runs once after the last test of the suite, so the data module and its connection are kept
    // from case to case and released only at the end.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override { Preparar(); }
    void TearDown() override { Desfazer(); }

    // The session at Porto Velho, the rights off, the network and parameters in an open transaction.
    void Preparar()
    {
        TDM& dm = DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        // Set on every preparation because secoes may have moved the session to another section,
        // and no rollback covers that.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("9701"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("9701"));
        for (const char* a : SDireitos) {
            // The actions are made visible and then disabled, so the enabled state is the one
            // thing that direito has to change to grant a right.
            dm.ActionList.Action(QString::fromLatin1(a))->setVisible(true);
            dm.ActionList.Action(QString::fromLatin1(a))->setEnabled(false);
        }
        KyTestDb::instance().reset();
        // The transaction opens before the first insert of SRede. Rows written earlier would
        // survive the rollback, and their fixed ids would collide in the next preparation.
        dm.Connection.StartTransaction();
        for (const QString& sql : SRede)
            Exec(sql);
        // Comes after SRede because the VendaBilhete row has to exist by then. A case that adds
        // another such row repeats this call for it.
        KyFrequenciaVendaRegras(dm.Connection, "VendaBilhete", "VendaBilheteFrequencia", "VendaBilhete_Id");
        // Inserted inside the transaction, so a value changed by parametro returns to the one
        // listed here for the next case.
        for (const auto& [nome, valor] : SParametros)
            Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES (:Nome, :Valor)"),
                 {{"Nome", QString::fromLatin1(nome)}, {"Valor", QString::fromLatin1(valor)}});
    }

    // Undoes by hand what the rollback cannot reach, the fixed clock and the state of the actions.
    // The session values are left alone, since Preparar writes them again.
    void Desfazer()
    {
        TDM& dm = DmDeTeste();
        // The check lets the cleanup run when no transaction is open, for instance when a
        // preparation stopped before it could start one.
        if (dm.Connection.InTransaction())
            dm.Connection.Rollback();
        // DEFAULT lets the connection's clock run again; without it the next preparation would
        // still work at the previous case's fixed moment.
        dm.Connection.ExecuteDirect(QStringLiteral("SET timestamp = DEFAULT"));
        for (const char* a : SDireitos)
            dm.ActionList.Action(QString::fromLatin1(a))->setEnabled(true);
    }
};

// One row of the table: a change to the default scenario and the outcome it must have. The answer
// comes last with a default of 0, so only the cases that reach the 50 % question write it.
struct Caso {
    const char* nome;
    const char* tipo; // the ticket-type list's item
    // Runs inside the open transaction and before the clocks are placed, so it may write to the
    // tables as well as change the scenario's fields.
    std::function<void(Cenario&)> preparar;
    // "" accepted, "<abort>" the silent stop, else the refusal's text.
    const char* esperado;
    // The answer to the 50 % question (0: the question must not come).
    int resposta = 0;
};

// The outcome of one marking, with the boxes it showed.
struct Resultado {
    // Stays empty for an accepted marking, the same convention as the expected text of a case.
    QString erro;
    QStringList caixas;
    // Keeps its false when the marking is refused, because the assignment in Marcar is never
    // reached once an exception is thrown.
    bool jovemParcial = false;
};

// Turns the three ways a marking can end into plain data: a normal return, a silent stop or a
// refusal with a text. The caller can then compare every case in the same manner.
Resultado Marcar(const TMarcacaoPoltrona& d, const TEstadoConfirmacao& e, int resposta)
{
    Resultado r;
    // Answers the message boxes while it is in scope and keeps their texts. When the case expects
    // no question the answer is No, so the run goes on without a user and the recorded text makes
    // the comparison of the boxes fail.
    KyMessageResponder respostas([&](KyMessage& m) {
        r.caixas << m.text;
        return resposta ? resposta : mrNo;
    });
    try {
        r.jovemParcial = TRegrasMarcacao::ConsHorarioMarcarPoltrona(d, e).JovemParcial;
    } catch (const EAbort&) {
        // Handlers are tried in order, so the silent stop is caught ahead of the general Exception
        // and gets a marker of its own, which cannot be mistaken for an accepted marking.
        r.erro = QStringLiteral("<abort>");
    } catch (const Exception& e) {
        // In this handler e is the exception and hides the parameter of the same name.
        r.erro = e.message();
    }
    return r;
}

// Compared as a whole, carriage returns included, so another wording of the question fails the
// cases that expect it.
const QString SPergunta = QStringLiteral("Poltronas gratuitas já atendidas!\r\rDeseja atender este cliente com 50%?");

// The trip starts 2030-03-11 08:00, the passenger boards at 09:00; the elderly window runs from
// two days to three hours before the start, the young one from a day to an hour before, the
// military lead in RO is two hours, the promotional window a year to three hours.
TEST_F(RegrasMarcacaoTeste, AsRegrasDasPassagensDeBeneficio)
{
    // clang-format off
    const std::vector<Caso> casos = {
        // Restrictions before the quotas.
        {"a line and direction blocked for the agency", "Normal",
         [](Cenario& c) { c.parametro("BloqueioInternacionalPorLinha", "09701 Ida");
                          // The blocked entry joins the scenario's line code and direction,
                          // "09701" and "Ida". Preparar loads an empty list and "N", so this case
                          // changes both parameters.
                          c.parametro("BloqueioInternacionalPorAgencia", "S"); },
         "Agência com restrição para venda nesta linha e sentido!"},
        {"military boarding in another state", "Militar", [](Cenario& c) { c.d.Embarque_Codigo = "9704"; },
         "AM não é uma UF permitida para este tipo de operação."},
        {"student alighting in another state", "Estudante parcial", [](Cenario& c) { c.d.Desembarque_Codigo = "9704"; },
         "AM não é uma UF permitida para este tipo de operação."},
        {"military state not allowed", "Militar", [](Cenario& c) { c.parametro("UFPermissaoAtendimentoMilitar", "AM"); },
         "Estado não liberado para este tipo de atendimento!"},
        {"military in a sleeper", "Militar", [](Cenario& c) { c.d.Categoria_Codigo = "03"; },
         "Categoria não permitida para este tipo de operação."},
        {"student state not allowed", "Estudante parcial",
         [](Cenario& c) { c.parametro("UFPermissaoAtendimentoEstudanteParcial", "AM"); },
         "Estado não liberado para este tipo de atendimento!"},
        {"student on a trip without young seats", "Estudante parcial", [](Cenario& c) { c.d.PoltronaEspecialJovem = 0; },
         "Atendimento estudante parcial não disponível!\rNão existem poltronas especiais (Jovem) disponíveis para essa viagem."},
        {"a contract of states: alighting outside its destination", "Normal",
         [](Cenario& c) { c.contratoDeUF("RO", "AM"); },
         "RO não é uma UF permitida para este tipo de operação."},
        {"a contract of states: both states match", "Normal",
         [](Cenario& c) { c.contratoDeUF("RO", "AM");
                          // The default boarding at 9702 is already in RO, the contract's origin;
                          // moving the alighting to Manaus supplies the AM that the previous case
                          // lacked.
                          c.d.Desembarque_Codigo = "9704"; }, ""},
        {"a contract naming its stops is not held to its states", "Normal",
         [](Cenario& c) { c.contratoDeUF("RO", "AM"); c.e.Contrato.Origem_Codigo = "9702";
                          // The trip still alights at 9703 in RO, which the contract's AM refused
                          // two cases above. Being accepted here therefore shows that the states
                          // are not compared once the contract names its stops.
                          c.e.Contrato.Destino_Codigo = "9704"; }, ""},
        {"late marking: the boarding clock at the tolerance", "Normal",
         [](Cenario& c) { c.agora = "2030-03-11 09:30:00"; }, ""},
        {"late marking: a second after it, by the boarding section's clock", "Normal",
         [](Cenario& c) { c.agora = "2030-03-10 12:00:01"; c.agoraEmbarque = "2030-03-11 09:30:01"; },
         "Usuário sem permissão para marcar passagem com atraso."},
        {"a trip of another company", "Normal", [](Cenario& c) { c.d.Empresa_Codigo = "00020"; },
         "Não é permitido confirmar passagem de empresa diferente do horário."},
        {"another company on a connection form", "Normal",
         [](Cenario& c) { c.d.Empresa_Codigo = "00020"; c.e.Modelo = "CONEXAO"; }, ""},
        {"another company on an AFP form", "Normal",
         [](Cenario& c) { c.d.Empresa_Codigo = "00020"; c.e.Serie = "AFP"; }, ""},
        {"another company on a courtesy form", "Normal",
         [](Cenario& c) { c.d.Empresa_Codigo = "00020"; c.e.Impresso.SubTipo = "Cortesia"; }, ""},
        {"another company on a connection row", "Normal",
         [](Cenario& c) { c.d.Empresa_Codigo = "00020"; c.d.Conexao_Id = 5; }, ""},
        {"another company in a sale", "Normal",
         [](Cenario& c) { c.d.Empresa_Codigo = "00020"; c.e.ConfirmarTipo = ctVenda; }, ""},
        {"partial elderly in a listed category", "Idoso parcial", [](Cenario& c) { c.d.Categoria_Codigo = "03"; },
         "Não é possível confirmar passagem idoso em carro executivo"},
        {"partial elderly in RO a minute before the opening", "Idoso parcial",
         [](Cenario& c) { c.agora = "2030-03-11 07:59:00"; },
         "Esta passagem só poderá ser confirmada 1 horas antes do início do embarque.\r\r"
         "Marcação liberada a partir de 11/03/2030 08:00:00."},
        {"partial elderly in RO at the opening", "Idoso parcial", [](Cenario& c) { c.agora = "2030-03-11 08:00:00"; }, ""},
        {"partial elderly outside RO is not held back", "Idoso parcial",
         [](Cenario& c) { c.d.Desembarque_Codigo = "9704"; }, ""},

        // A trip without special seats.
        {"no special seats: free elderly", "Idoso gratuito",
         [](Cenario& c) { c.d.PoltronaEspecialIdoso = c.d.PoltronaEspecialJovem = 0; }, "Não existem poltronas especiais disponíveis para este horário."},
        {"no special seats: young", "Jovem", [](Cenario& c) { c.d.PoltronaEspecialIdoso = c.d.PoltronaEspecialJovem = 0; },
         "Não existem poltronas especiais disponíveis para este horário."},
        {"no special seats: an ordinary ticket takes the last free seat", "Normal",
         [](Cenario& c) { c.d.PoltronaEspecialIdoso = c.d.PoltronaEspecialJovem = 0; c.d.PoltronasLivres = 1; }, ""},

        // Military.
        {"military: quota left", "Militar", [](Cenario& c) { c.vender("16"); }, ""},
        {"military: quota used by both military codes", "Militar",
         [](Cenario& c) { c.vender("16"); c.vender("26"); }, "Já foram marcadas todas poltronas especiais disponíveis para este horário."},
        {"military: a new marking fills the quota", "Militar",
         [](Cenario& c) { c.vender("16"); c.d.MarcacoesNovas = 1; }, "Já foram marcadas todas poltronas especiais disponíveis para este horário."},
        {"military: a paid ticket of the code is no gratuity", "Militar",
         [](Cenario& c) { c.vender("16", 1, 50); c.vender("26"); }, ""},
        {"military: at the end of the lead", "Militar", [](Cenario& c) { c.agora = "2030-03-11 06:00:00"; }, ""},
        {"military: a minute past the lead", "Militar", [](Cenario& c) { c.agora = "2030-03-11 06:01:00"; },
         "Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais disponível.\r"
         "*** A disponibilidade para este horário era até 11/03/2030 06:00:00."},
        {"military: past the lead with the right", "Militar",
         [](Cenario& c) { c.agora = "2030-03-11 06:01:00"; c.direito("actMarcarPassagemMilitarForaPrazo"); }, ""},
        {"military outside RO and AM", "Militar",
         [](Cenario& c) { c.secoes("9705", "9705", "9706"); c.parametro("UFPermissaoAtendimentoMilitar", "RO,AM,SP"); },
         "Já foram marcadas todas poltronas especiais disponíveis para este horário."},

        // Young.
        {"young: free seats left", "Jovem", [](Cenario& c) { c.vender("10"); }, ""},
        {"young: free seats used, Yes turns it partial", "Jovem", [](Cenario& c) { c.vender("10", 2); }, "", mrYes},
        {"young: free seats used, No stops silently", "Jovem", [](Cenario& c) { c.vender("10"); c.d.MarcacoesNovas = 1; },
         "<abort>", mrNo},
        {"young: free and partial seats used", "Jovem",
         [](Cenario& c) { c.vender("10", 2); c.vender("10", 1, 40); c.vender("18", 1, 40); },
         "Já foram marcadas todas poltronas especiais disponíveis para este horário."},
        {"young: no young seats", "Jovem", [](Cenario& c) { c.d.PoltronaEspecialJovem = 0; },
         "Não existem poltronas especiais disponíveis para este horário."},
        {"young: a minute past the window", "Jovem", [](Cenario& c) { c.agora = "2030-03-11 07:01:00"; },
         "Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais disponível.\r"
         "*** A disponibilidade para este horário era até 11/03/2030 07:00:00."},
        {"young: a minute before the window", "Jovem", [](Cenario& c) { c.agora = "2030-03-10 07:59:00"; },
         "Passagem gratuita! Esta passagem só poderá ser confirmada\rno período entre 10/03/2030 08:00:00 até "
         "11/03/2030 07:00:00."},
        {"young: a window ending at the start, after the start", "Jovem",
         [](Cenario& c) { c.parametro("MinAntConfPasJovem", "0"); c.agora = "2030-03-11 08:30:00"; }, ""},

        // Student partial.
        {"student: partial quota left", "Estudante parcial", [](Cenario& c) { c.vender("18", 1, 40); }, ""},
        {"student: partial quota used by young and students", "Estudante parcial",
         [](Cenario& c) { c.vender("18", 1, 40); c.vender("10", 1, 40); },
         "Já foram marcadas todas poltronas especiais disponíveis para este horário."},

        // Promotional action.
        {"promotional: no promotional seats", "Ação promocional", [](Cenario& c) { c.e.VendaBilhete_TipoBilhete = "20"; },
         "Não existem poltronas especiais disponíveis para este horário."},
        {"promotional: three hours and a minute before the start", "Ação promocional",
         [](Cenario& c) { c.promocionais(2); c.agora = "2030-03-11 04:59:00"; }, ""},
        {"promotional: two hours before the start", "Ação promocional",
         [](Cenario& c) { c.promocionais(2); c.agora = "2030-03-11 06:00:00"; },
         "Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais disponível.\r"
         "*** A disponibilidade para este horário era até 11/03/2030 05:00:00."},
        {"promotional: one sold, counted once with two sale configurations", "Ação promocional",
         [](Cenario& c) { c.promocionais(2); c.vender("20", 1, 30);
                          // A second configuration of the same ticket type. If the sold ticket
                          // were counted once for each configuration, the single sale would count
                          // as two, fill the quota of two and bring a refusal.
                          Exec("INSERT INTO VendaBilhete (TipoBilhete_Id, Confirmado) SELECT Id, 1 FROM TipoBilhete"
                               " WHERE Codigo = '20'");
                          KyFrequenciaVendaRegras(DmDeTeste().Connection, "VendaBilhete", "VendaBilheteFrequencia",
                                                  "VendaBilhete_Id"); }, ""},
        {"promotional: quota used", "Ação promocional", [](Cenario& c) { c.promocionais(2); c.vender("20", 2, 30); },
         "Já foram marcadas todas poltronas especiais disponíveis para este horário."},

        // Free elderly.
        {"elderly: one seat left", "Idoso gratuito", [](Cenario& c) { c.vender("11"); }, ""},
        {"elderly: seats used", "Idoso gratuito", [](Cenario& c) { c.vender("11", 2); },
         "Já foram marcadas todas poltronas especiais disponíveis para este horário."},
        {"elderly: the last seat taken by a new marking", "Idoso gratuito",
         [](Cenario& c) { c.vender("11"); c.d.MarcacoesNovas = 1; },
         "Já foram marcadas todas poltronas especiais disponíveis para este horário."},
        {"elderly: seats used, with the right to go beyond", "Idoso gratuito",
         [](Cenario& c) { c.vender("11", 2); c.direito("actPermitirMarcarPoltronaIdosoGratuitoAcimaLimite"); }, ""},
        {"elderly: partial, cancelled, moved, open and other departures' tickets do not count", "Idoso gratuito",
         [](Cenario& c) {
             // Ticket 1 carries a fare, so it is not a gratuity. The numbers in the updates below
             // follow from the order of the vender calls: the next call creates 2 to 4 and the one
             // after it 5 and 6.
             c.vender("11", 1, 60);
             c.vender("11", 3);
             // Tickets 2 to 4 are free ones on the right departure, and each loses exactly one
             // condition for being counted: the situation, the trip date or the seat.
             Exec("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Modelo = '    REGRAS' AND Bilhete = '0000000002'");
             Exec("UPDATE RoDaz.MVDQA50 SET Viagem = NULL WHERE Modelo = '    REGRAS' AND Bilhete = '0000000003'");
             Exec("UPDATE RoDaz.MVDQA50 SET Poltrona = NULL WHERE Modelo = '    REGRAS' AND Bilhete = '0000000004'");
             c.vender("11", 2);
             // Tickets 5 and 6 keep date and seat but leave the departure, one by its start time
             // and the other by its direction. Of the seven tickets only number 7 counts, so the
             // quota of two has one seat left, and a single wrongly counted ticket would turn the
             // acceptance into a refusal.
             Exec("UPDATE RoDaz.MVDQA50 SET HorInic = '09:00' WHERE Modelo = '    REGRAS' AND Bilhete = '0000000005'");
             Exec("UPDATE RoDaz.MVDQA50 SET Sentido = '2' WHERE Modelo = '    REGRAS' AND Bilhete = '0000000006'");
             // The one that counts: a second would fill the two seats.
             c.vender("11");
         }, ""},
        {"elderly: no elderly seats", "Idoso gratuito", [](Cenario& c) { c.d.PoltronaEspecialIdoso = 0; },
         "Não existem poltronas especiais disponíveis para este horário."},
        {"elderly: at the end of the window", "Idoso gratuito", [](Cenario& c) { c.agora = "2030-03-11 05:00:00"; }, ""},
        {"elderly: a minute past the window", "Idoso gratuito", [](Cenario& c) { c.agora = "2030-03-11 05:01:00"; },
         "Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais disponível.\r"
         "*** A disponibilidade para este horário era até 11/03/2030 05:00:00."},
        {"elderly: at the start of the window", "Idoso gratuito", [](Cenario& c) { c.agora = "2030-03-09 08:00:00"; }, ""},
        {"elderly: a minute before the window", "Idoso gratuito", [](Cenario& c) { c.agora = "2030-03-09 07:59:00"; },
         "Passagem gratuita! Esta passagem só poderá ser confirmada\rno período entre 09/03/2030 08:00:00 até "
         "11/03/2030 05:00:00."},
        {"elderly: past the window with the right", "Idoso gratuito",
         [](Cenario& c) { c.agora = "2030-03-11 05:01:00"; c.direito("actMarcarPassagemIdosoDeficienteForaPrazo"); }, ""},
        {"elderly: a window ending the evening before a trip after midnight", "Idoso gratuito",
         [](Cenario& c) { c.d.DataHoraInicial = Data("2030-03-11 00:30:00"); c.agora = "2030-03-10 21:31:00"; },
         "Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais disponível.\r"
         "*** A disponibilidade para este horário era até 10/03/2030 21:30:00."},
        {"elderly: the same window at its end", "Idoso gratuito",
         [](Cenario& c) { c.d.DataHoraInicial = Data("2030-03-11 00:30:00"); c.agora = "2030-03-10 21:30:00"; }, ""},

        // Ordinary tickets and the seats kept for gratuities (2 elderly + 2 young, one elderly sold).
        {"ordinary: three free seats are all kept", "Normal",
         [](Cenario& c) { c.vender("11"); c.d.PoltronasLivres = 3; },
         "As poltronas livres para este horário estão disponíveis somente para poltronas especiais."},
        {"ordinary: four free seats leave one", "Normal", [](Cenario& c) { c.vender("11"); c.d.PoltronasLivres = 4; }, ""},
        {"ordinary: new markings count against the free seats", "Normal",
         [](Cenario& c) { c.vender("11"); c.d.PoltronasLivres = 4; c.d.MarcacoesNovas = 1; },
         "As poltronas livres para este horário estão disponíveis somente para poltronas especiais."},
        {"ordinary: fewer free seats than kept ones", "Normal",
         [](Cenario& c) { c.vender("11"); c.d.PoltronasLivres = 2; },
         "As poltronas livres para este horário estão disponíveis somente para poltronas especiais."},
        {"ordinary: paid young tickets keep no seat free", "Normal",
         [](Cenario& c) { c.vender("11"); c.vender("10", 1, 40); c.d.PoltronasLivres = 3; },
         "As poltronas livres para este horário estão disponíveis somente para poltronas especiais."},
        {"ordinary: once the gratuities' window closed", "Normal",
         [](Cenario& c) { c.vender("11"); c.d.PoltronasLivres = 3; c.agora = "2030-03-11 05:00:00"; }, ""},
        {"partial elderly is held as an ordinary ticket", "Idoso parcial",
         [](Cenario& c) { c.vender("11"); c.d.PoltronasLivres = 3; c.d.Desembarque_Codigo = "9704"; },
         "As poltronas livres para este horário estão disponíveis somente para poltronas especiais."},

        // Identified seats are taken first.
        {"elderly: an identified seat still free, another seat chosen", "Idoso gratuito",
         [](Cenario& c) { c.d.PoltronaEspecialIdosoIdent = "03\n04"; c.d.QtdPoltronaIdosoIdentDisp = 2; },
         "A poltrona 10 não está disponível para esta operação.\rMarque primeiramente todas as poltronas obrigatórias."},
        {"elderly: the identified seat chosen", "Idoso gratuito",
         [](Cenario& c) { c.d.PoltronaEspecialIdosoIdent = "03\n04"; c.d.QtdPoltronaIdosoIdentDisp = 2;
                          // The chosen seat is the number 4 while the list holds "04", so this
                          // case also covers the match between a number and a zero-padded entry.
                          c.d.PoltronaSelecionada = 4; }, ""},
        {"elderly: the identified seats already marked", "Idoso gratuito",
         [](Cenario& c) { c.d.PoltronaEspecialIdosoIdent = "03\n04"; c.d.QtdPoltronaIdosoIdentDisp = 1;
                          // One identified seat is still free and one new marking accounts for it,
                          // so none is left that must go first. The new marking uses one of the
                          // two elderly seats, which leaves room for seat 10.
                          c.d.MarcacoesNovas = 1; }, ""},
        {"young: the young list decides, not the elderly one", "Jovem",
         [](Cenario& c) { c.d.PoltronaEspecialIdosoIdent = "10"; c.d.PoltronaEspecialJovemIdent = "01\n02";
                          // Seat 10 is on the elderly list and would pass if that list were
                          // consulted; the refusal shows that only 01 and 02 matter for a young
                          // ticket.
                          c.d.QtdPoltronaIdosoIdentDisp = 1; c.d.QtdPoltronaJovemIdentDisp = 2; },
         "A poltrona 10 não está disponível para esta operação.\rMarque primeiramente todas as poltronas obrigatórias."},
        {"promotional: a listed seat still free, another chosen", "Ação promocional",
         [](Cenario& c) { c.promocionais(2, {7, 8}); c.d.QtdPoltronaAcaoPromocionalIdentDisp = 2; },
         "A poltrona 10 não está disponível para esta operação.\rMarque primeiramente todas as poltronas obrigatórias."},
        {"promotional: the listed seat chosen", "Ação promocional",
         [](Cenario& c) { c.promocionais(2, {7, 8}); c.d.QtdPoltronaAcaoPromocionalIdentDisp = 2;
                          // Seat 8 is the second number listed, so any listed seat will do and
                          // their order does not matter.
                          c.d.PoltronaSelecionada = 8; }, ""},
        {"promotional: as many new markings as listed seats", "Ação promocional",
         [](Cenario& c) { c.promocionais(3, {7, 8}); c.d.QtdPoltronaAcaoPromocionalIdentDisp = 2;
                          // The quota is three here because two new markings would fill a quota of
                          // two and bring the quota refusal instead. Two listed seats less two new
                          // markings leave none that must be taken first.
                          c.d.MarcacoesNovas = 2; }, ""},
    };
    // clang-format on
    for (const Caso& caso : casos) {
        // Adds the name of the case to every failure in this round; without it a failed comparison
        // would point to the same line for the whole table.
        SCOPED_TRACE(caso.nome);
        // Closes the transaction left by SetUp or by the previous case, then opens a new one. The
        // order matters: the cleanup enables the rights and the preparation disables them again.
        Desfazer();
        Preparar();
        Cenario c;
        c.e.TipoBilhete = QString::fromUtf8(caso.tipo);
        // Sales, parameters and sections come first, because the clocks are computed from the
        // sections and times the case leaves behind. The marking runs last, once the tables, the
        // session and the clock agree.
        caso.preparar(c);
        c.acertarRelogios();
        const Resultado r = Marcar(c.d, c.e, caso.resposta);
        // The comparisons do not stop the loop, so one run reports every case that fails.
        EXPECT_EQ(r.erro.toStdString(), std::string(caso.esperado));
        // An expected answer requires exactly one box with the question, and no answer requires no
        // box at all. A refusal that appeared as a message box instead of an exception would
        // therefore fail here.
        EXPECT_EQ(r.caixas, caso.resposta ? QStringList{SPergunta} : QStringList());
        // Only a Yes to the question may turn the ticket partial; for a No, and for the cases
        // without a question, the flag must be false.
        EXPECT_EQ(r.jovemParcial, caso.resposta == mrYes);
    }
}

// The ticket type chosen in the list is told apart ignoring case and surrounding blanks, also
// with accented letters.
TEST(TiposDeBilhete, OTipoDaListaIgnoraCaixaEBrancos)
{
    // Each row states all three flags, so a text recognised as one type is also checked for not
    // being taken as either of the others. "Idoso" shows that part of a name is not enough, and
    // "Acao promocional" that a missing accent is a difference although a change of case is not.
    const struct {
        const char* tipo;
        bool idosoGratuito, acaoPromocional, jovem;
    } casos[] = {
        {" idoso GRATUITO ", true, false, false},
        {"Idoso", false, false, false},
        {"AÇÃO PROMOCIONAL", false, true, false},
        {"ação promocional", false, true, false},
        {"Acao promocional", false, false, false},
        {"Jovem\t", false, false, true},
        {"", false, false, false},
    };
    for (const auto& c : casos) {
        // The type is decided from the text alone, so this test needs neither the fixture nor the
        // database.
        TEstadoConfirmacao e;
        e.TipoBilhete = QString::fromUtf8(c.tipo);
        EXPECT_EQ(e.IdosoGratuito(), c.idosoGratuito) << c.tipo;
        EXPECT_EQ(e.AcaoPromocional(), c.acaoPromocional) << c.tipo;
        EXPECT_EQ(e.Jovem(), c.jovem) << c.tipo;
    }
}

} // namespace
} // namespace regras
