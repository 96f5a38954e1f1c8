// The trip update engine on the database: confirmation with its refusals and extra numbering,
// situations, stops and times, restrictions, beds and special seats, audit rows and transactions.

#include "KyProgressDlg.h"
#include "KyTravas.h"
#include "KyZConnection.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"
#include "viagens_apoio.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <chrono>
#include <thread>

namespace viagens {
namespace {

using kyforms::Erro;
using V = TAtualizarViagem;

// Two numberings meet in these tests. Route points 1 to 4 are ORIGEM, GARAGEM, MEIO and DESTINO,
// while section ids are 1 ORIGEM, 2 DESTINO, 3 GARAGEM and 4 MEIO. Stops and times use the first;
// references, restrictions, situations and bed stretches use the second. Swapping them gives a
// valid id of the wrong place.
class MotorTeste : public ViagemTeste {
protected:
    void SetUp() override
    {
        ViagemTeste::SetUp();
        horario = Horario();
        sempre = Vigencia();
        Parada(horario, 1, sempre);
        // The garage is a stop only from 2040 on.
        garagem = Parada(horario, 2, Vigencia(QStringLiteral("'2040-01-01'")));
        meio = Parada(horario, 3, sempre);
        Parada(horario, 4, sempre);
    }

    // The trip's stops as "route point:total/stop/active" in route order.
    static QString Paradas(int viagem)
    {
        // Ordering by route point keeps the text stable when times are changed, equal or negative.
        // A trip without stops gives an empty string.
        return Lista(QStringLiteral("SELECT CONCAT(ComplementoRota_Id, ':', TempoTotal, '/', TempoParada, '/', Ativa)"
                                    " FROM ViagemItem WHERE Viagem_Id = :V ORDER BY ComplementoRota_Id"),
                     {{"V", viagem}});
    }
    // Counts the history of every trip together for that exact entity name, so a test that expects
    // 0 must not have run an audited operation on it earlier.
    static int Auditoria(const char* entidade = "Viagem")
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = :E"),
                      {{"E", QString::fromLatin1(entidade)}});
    }
    // A trip with its stops copied from the schedule.
    int ViagemComParadas(const QString& data, const char* tipo = "Normal")
    {
        // Uses the plain copy, which writes no history, so the audit counts of a test start at
        // zero after this call.
        const int v = Viagem(horario, data, "08:00", tipo);
        V::ClassAtualizarItem_V2({v}, true);
        return v;
    }

    int horario = 0;
    int sempre = 0;
    int garagem = 0;
    int meio = 0;
};

// Runs the same copy three times on one trip, with the schedule changed in between, to show that
// existing stops are updated in place of being added again.
TEST_F(MotorTeste, ParadasCopiadasDesativadasEReativadas)
{
    const int v = Viagem(horario, QStringLiteral("'2030-06-01'"));
    V::ClassAtualizarItem_V2({v}, true);
    // Route point 2 is absent because the garage's validity starts in 2040. ORIGEM, MEIO and
    // DESTINO get 0, 60 and 120 minutes.
    EXPECT_EQ(Paradas(v), QStringLiteral("1:0/0/1|3:60/0/1|4:120/0/1"));
    // CONCAT gives NULL as soon as one argument is NULL, so a match also proves that
    // PlataformaEmbarque was stored as an empty string.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(PortaoEmbarque, TrocaMotorista, '|', PlataformaEmbarque, '|')"
                                   " FROM ViagemItem WHERE Viagem_Id = :V AND ComplementoRota_Id = 3"),
                    {{"V", v}}),
              QStringLiteral("A1||"));

    // MEIO leaves the schedule on the trip's date: the stop stays, inactive, with its times.
    Exec(QStringLiteral("UPDATE HorarioItemDetalhe SET Vigencia_Id = :P WHERE HorarioItem_Id = :I"),
         {{"P", Vigencia(QStringLiteral("'2020-01-01'"), QStringLiteral("'2020-12-31'"))}, {"I", meio}});
    // A changed time for DESTINO shows that the second run still refreshes the stops that stay
    // active, 120 becoming 100, while MEIO is switched off.
    Exec(QStringLiteral("UPDATE LinhaKmTempo SET TempoPercurso = 100 WHERE ComplementoRota_Id = 4"));
    V::ClassAtualizarItem_V2({v}, true);
    EXPECT_EQ(Paradas(v), QStringLiteral("1:0/0/1|3:60/0/0|4:100/0/1"));
    // Back on the schedule: active again.
    Exec(QStringLiteral("UPDATE HorarioItemDetalhe SET Vigencia_Id = :P WHERE HorarioItem_Id = :I"),
         {{"P", sempre}, {"I", meio}});
    V::ClassAtualizarItem_V2({v}, true);
    EXPECT_EQ(Paradas(v), QStringLiteral("1:0/0/1|3:60/0/1|4:100/0/1"));
}

// Times are counted from the reference section by subtracting its own total R from each stop.
// Stops before the reference therefore get negative totals.
TEST_F(MotorTeste, TemposContadosDaSecaoDeReferencia)
{
    struct Caso {
        int referencia;
        const char* esperado;
    };
    // Section 4 is MEIO, reached at minute 60, so R = 60 and the totals 0, 60 and 120 become -60,
    // 0 and 60.
    const Caso casos[] = {
        {4, "1:-60/0/1|3:0/0/1|4:60/0/1"},
        // The garage is no stop on the date: the schedule's own times (R = 0).
        {3, "1:0/0/1|3:60/0/1|4:120/0/1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.referencia);
        // The reference is changed before the trip is created, and each case makes its own trip,
        // so no stop is left over from the previous case.
        Exec(QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = :R"), {{"R", c.referencia}});
        const int v = ViagemComParadas(QStringLiteral("'2030-06-01'"));
        EXPECT_EQ(Paradas(v), QString::fromLatin1(c.esperado));
    }
}

// The failing trip is the second one, so the test also covers what the run had already done to the
// first.
TEST_F(MotorTeste, AtualizarTempoSemKmNomeiaASecaoENadaMuda)
{
    const int a = ViagemComParadas(QStringLiteral("'2030-06-01'"));
    const int b = ViagemComParadas(QStringLiteral("'2030-06-02'"));
    // Every total is moved one minute off, otherwise a recalculation that was not undone would
    // leave the same values and go unseen.
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = TempoTotal + 1"));
    // The second trip has the garage, which has no km/time item on its date.
    Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, 2, 11)"),
         {{"V", b}});
    const QString antes = Paradas(a) + Paradas(b);
    EXPECT_EQ(Erro([&] {
                  V::ClassAtualizarTempo({a, b}, true);
              }),
              QStringLiteral("Km e tempos não disponíveis para o seccionamento\rGARAGEM."));
    // Both trips still hold the shifted times and there is no history, so the error undoes the run
    // as a whole, audit rows included.
    EXPECT_EQ(Paradas(a) + Paradas(b), antes);
    EXPECT_EQ(Auditoria("ViagemItem"), 0);

    // Without it the times come back, each change audited.
    Exec(QStringLiteral("DELETE FROM ViagemItem WHERE ComplementoRota_Id = 2"));
    // The same call now succeeds, which shows that the garage row alone caused the refusal.
    V::ClassAtualizarTempo({a, b}, true);
    EXPECT_EQ(Paradas(a), QStringLiteral("1:0/0/1|3:60/0/1|4:120/0/1"));
    EXPECT_GT(Auditoria("ViagemItem"), 0);
}

// Dates that differ in the stops in force (the garage from 2040 on) or in the km/time set (one
// day's own) each get their own times within one run, and the audited update logs exactly the
// values it changed, stop by stop.
TEST_F(MotorTeste, TemposDeCadaConjuntoNaMesmaExecucao)
{
    // The set is valid on 2030-06-02 alone. On that day MEIO goes to 60 + 5 = 65 with a stop of 7,
    // and DESTINO to 120 + 7 = 127.
    Ajuste(Conjunto(horario, Vigencia(QStringLiteral("'2030-06-02'"), QStringLiteral("'2030-06-02'"))), meio, 5, 7);
    const int a = Viagem(horario, QStringLiteral("'2030-06-01'"));
    const int b = Viagem(horario, QStringLiteral("'2030-06-02'"));
    const int c = Viagem(horario, QStringLiteral("'2040-06-01'"));
    // This trip departs the day after b and must get the normal times back, so a result kept from
    // b's set would show here.
    const int d = Viagem(horario, QStringLiteral("'2030-06-03'"));
    const auto todas = [&] {
        return Paradas(a) + QLatin1Char(' ') + Paradas(b) + QLatin1Char(' ') + Paradas(c) + QLatin1Char(' ')
               + Paradas(d);
    };
    V::ClassAtualizarItem_V2({a, b, c, d}, true);
    const QString esperado = QStringLiteral("1:0/0/1|3:60/0/1|4:120/0/1 1:0/0/1|3:65/7/1|4:127/0/1"
                                            " 1:0/0/1|2:10/0/1|3:60/0/1|4:120/0/1 1:0/0/1|3:60/0/1|4:120/0/1");
    EXPECT_EQ(todas(), esperado);

    // MEIO is one minute off in all four trips. Trip c also gets a wrong stop at DESTINO and both
    // values wrong at the garage, which makes 3 + 4 = 7 values to correct.
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = TempoTotal + 1 WHERE ComplementoRota_Id = 3"));
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 9 WHERE Viagem_Id = :V AND ComplementoRota_Id = 4"),
         {{"V", c}});
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = 1, TempoParada = 2 WHERE Viagem_Id = :V"
                        " AND ComplementoRota_Id = 2"),
         {{"V", c}});
    V::ClassAtualizarTempo({a, b, c, d}, true);
    EXPECT_EQ(todas(), esperado);
    // FIND_IN_SET gives the position of the trip's id in the list and ELT turns it into a letter,
    // so the expected text does not depend on generated ids.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(',', ELT(FIND_IN_SET(ViagemItem.Viagem_Id, :Viagens), 'a', 'b',"
                                   " 'c', 'd'), ViagemItem.ComplementoRota_Id, Operacao, Atributo, Valor, Tipo,"
                                   " Usuario, DataOperacao = CURRENT_DATE) FROM Historico.Historico"
                                   " JOIN ViagemItem ON ViagemItem.Id = Historico.Chave"
                                   " WHERE Entidade = 'ViagemItem' ORDER BY Historico.Id"),
                    {{"Viagens", QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d)}}),
              QStringLiteral("a,3,Alteracao,TempoTotal,60,3,7,1|b,3,Alteracao,TempoTotal,65,3,7,1"
                             "|d,3,Alteracao,TempoTotal,60,3,7,1|c,2,Alteracao,TempoTotal,10,3,7,1"
                             "|c,2,Alteracao,TempoParada,0,3,7,1|c,3,Alteracao,TempoTotal,60,3,7,1"
                             "|c,4,Alteracao,TempoParada,0,3,7,1"));
}

// Covers both kinds of operation on one trip: the plain copy that leaves the history empty, then
// audited ones that log one row for each column changed.
TEST_F(MotorTeste, AuditadasEscrevemHistoricoESimplesNao)
{
    const int v = ViagemComParadas(QStringLiteral("'2030-06-01'"));
    EXPECT_EQ(Auditoria("ViagemItem") + Auditoria(), 0);
    // All three columns change on the schedule first, and each call then carries a single one of
    // them to the trip.
    Exec(QStringLiteral("UPDATE Horario SET TipoVeiculo_Id = 2, Intermediario = 1, VizoPoltrona_Id = NULL"));
    V::ClassAtualizarTipoVeiculo({v}, true);
    V::ClassAtualizarVizoPoltrona({v}, true);
    V::ClassAtualizarIntermediaria({v}, true);
    // CONCAT_WS skips NULL arguments, so IFNULL is needed to show that clearing VizoPoltrona_Id is
    // logged too, as a NULL value.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(',', Atributo, IFNULL(Valor, 'NULL'), Tipo, Usuario,"
                                   " Chave = :V, DataOperacao = CURRENT_DATE) FROM Historico.Historico"
                                   " WHERE Entidade = 'Viagem' ORDER BY Id"),
                    {{"V", v}}),
              QStringLiteral("TipoVeiculo_Id,2,3,7,1,1|VizoPoltrona_Id,NULL,3,7,1,1|Intermediaria,1,3,7,1,1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS(',', TipoVeiculo_Id, IFNULL(VizoPoltrona_Id, 'NULL'),"
                                   " Intermediaria) FROM Viagem WHERE Id = :V"),
                    {{"V", v}}),
              QStringLiteral("2,NULL,1"));
    // The audited stop copy changes MEIO's time through the dataset layer, which logs it.
    Exec(QStringLiteral("UPDATE LinhaKmTempo SET TempoPercurso = 70 WHERE ComplementoRota_Id = 3"));
    // The name without _V2 is the audited variant. It must reach the same stops as the plain one
    // and differ in the history it leaves.
    V::ClassAtualizarItem({v}, true);
    EXPECT_EQ(Paradas(v), QStringLiteral("1:0/0/1|3:70/0/1|4:120/0/1"));
    EXPECT_GT(Auditoria("ViagemItem"), 0);
}

// Each refused trip breaks one rule: not confirmed before, stops present, and times that rise from
// stop to stop.
TEST_F(MotorTeste, ConfirmacaoRecusadaNaoGravaNada)
{
    const int ok = ViagemComParadas(QStringLiteral("'2030-06-01'"));
    const int confirmada = ViagemComParadas(QStringLiteral("'2030-06-02'"));
    // Set by direct SQL, which writes no history, so the zero audit count checked in the loop
    // still holds.
    Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :V"), {{"V", confirmada}});
    const int semParadas = Viagem(horario, QStringLiteral("'2030-06-03'"));
    const int tempos = ViagemComParadas(QStringLiteral("'2030-06-04'"));
    // DESTINO reached at the minute MEIO is.
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoTotal = 60 WHERE Viagem_Id = :V AND ComplementoRota_Id = 4"),
         {{"V", tempos}});
    struct Caso {
        int viagem;
        const char* erro;
    };
    const Caso casos[] = {
        {confirmada, "Este registro já foi confirmado."},
        {semParadas, "Falta informar os seccionamentos da viagem."},
        {tempos, "Os tempos da viagem estão incorretos para o seccionamento 0002."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        // The good trip comes first in the selection and is undone with the run.
        EXPECT_EQ(Erro([&] { V::ClassConfirmarViagem({ok, c.viagem}, true); }), QString::fromUtf8(c.erro));
        // Contar reads the flag itself here, so 0 means that the good trip is still unconfirmed.
        EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM Viagem WHERE Id = :V"), {{"V", ok}}), 0);
        EXPECT_EQ(Auditoria(), 0);
    }
    // After three undone runs the good trip confirms normally and leaves exactly one history row.
    V::ClassConfirmarViagem({ok}, true);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Atributo, '=', Valor) FROM Historico.Historico"
                                   " WHERE Entidade = 'Viagem' AND Chave = :V"),
                    {{"V", ok}}),
              QStringLiteral("Confirmado=1"));
}

// The numbering starts at 1 for each schedule and date, and applies to trips whose type is exactly
// Extra.
TEST_F(MotorTeste, ExtrasNumeradosPorHorarioEData)
{
    const int e1 = ViagemComParadas(QStringLiteral("'2030-06-01'"), "Extra");
    const int e2 = ViagemComParadas(QStringLiteral("'2030-06-01'"), "Extra");
    const int normal = ViagemComParadas(QStringLiteral("'2030-06-01'"));
    const int outraData = ViagemComParadas(QStringLiteral("'2030-06-02'"), "Extra");
    // "extra" in lower case is no extra trip.
    const int minusculo = ViagemComParadas(QStringLiteral("'2030-06-01'"), "extra");
    V::ClassConfirmarViagem({e1, e2, normal, minusculo}, true);
    V::ClassConfirmarViagem({outraData}, true);
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Viagem_Id - :E, '=', Sequencial) FROM ViagemExtra ORDER BY Viagem_Id"),
              {{"E", e1}}),
        QStringLiteral("0=1|1=2|3=1"));
    (void)outraData;
}

// The 09:00 extra was typed before the 08:30 one: the list asked over and the numbers follow the
// departures, not the order the trips were created in.
TEST_F(MotorTeste, ExtrasNaOrdemDaSaida)
{
    const int nove = Viagem(horario, QStringLiteral("'2030-06-01'"), "09:00", "Extra");
    const int oitoEMeia = Viagem(horario, QStringLiteral("'2030-06-01'"), "08:30", "Extra");
    V::ClassAtualizarItem_V2({nove, oitoEMeia}, true);
    QList<int> listadas;
    V motor;
    motor.Viagens = {nove, oitoEMeia};
    // Takes the place of the question dialog, and returning true accepts the list. It leaves the
    // list at its end, and both trips are still confirmed afterwards, so the engine does not
    // depend on the row the callback stops at.
    motor.Perguntar = [&listadas](DataSet& lista, const QString&) {
        for (lista.First(); !lista.Eof(); lista.Next())
            listadas << lista.FieldByName(QStringLiteral("Viagem_Id")).AsInteger();
        return true;
    };
    motor.ConfirmarViagem();
    EXPECT_EQ(listadas, (QList<int>{oitoEMeia, nove}));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(TIME_FORMAT(Viagem.HoraSaida, '%H:%i'), '=', Sequencial)"
                                   " FROM ViagemExtra JOIN Viagem ON Viagem.Id = ViagemExtra.Viagem_Id"
                                   " ORDER BY Sequencial")),
              QStringLiteral("08:30=1|09:00=2"));
}

// Two connections compete for one trip row, and the outcome must be the normal refusal, not a
// second number for the same trip.
TEST_F(MotorTeste, TwoWorkstationsConfirmingOneTrip)
{
    const int v = ViagemComParadas(QStringLiteral("'2030-06-01'"), "Extra");
    // The other workstation confirms it and numbers it, committing while this one waits on the row.
    TKyZConnection outra;
    outra.setParams(KyTestDb::instance().params());
    outra.Connect();
    outra.StartTransaction();
    // The change stays uncommitted and so keeps the row locked, which is what makes the
    // confirmation in the main thread wait.
    KyExecSQL(outra, QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :V"), {{"V", v}});
    KyExecSQL(outra, QStringLiteral("INSERT INTO ViagemExtra (Viagem_Id, Sequencial) VALUES (:V, 1)"), {{"V", v}});
    bool esperou = false;
    // The commit needs its own thread, since the main one is blocked inside the confirmation. It
    // comes after the wait has been seen, otherwise the run could find the trip already confirmed
    // without having waited at all.
    std::thread confirmar([&outra, &esperou] {
        esperou = KyEsperarTravas();
        outra.Commit();
    });
    const auto erro = Erro([&] { V::ClassConfirmarViagem({v}, true); });
    // Joined before esperou is read, as the thread writes to it and uses the other connection
    // until it ends.
    confirmar.join();
    EXPECT_TRUE(esperou) << "the confirmation waits on the other workstation's row";
    EXPECT_EQ(erro, QStringLiteral("Este registro já foi confirmado."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemExtra WHERE Viagem_Id = :V"), {{"V", v}}), 1);
}

// Another workstation holds the schedule's lock, has confirmed the day's first extra trip and
// numbered it 1; this one's run (repeatable read, the server's own isolation) has read before that
// commit, waits at the schedule's lock (seen on the server) and numbers the second extra 2, from
// the rows as they now stand.
TEST_F(MotorTeste, ExtraNumeradoDepoisDoQueOutraEstacaoAcabouDeGravar)
{
    const int e1 = ViagemComParadas(QStringLiteral("'2030-06-01'"), "Extra");
    const int e2 = ViagemComParadas(QStringLiteral("'2030-06-01'"), "Extra");
    C().ExecuteDirect(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    // The connection is shared with the other tests, so the guard puts its isolation level back
    // however this one ends.
    const auto isolamento = qScopeGuard(
        [] { C().ExecuteDirect(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED")); });
    TKyZConnection outra;
    outra.setParams(KyTestDb::instance().params());
    outra.Connect();
    outra.StartTransaction();
    // Locking the schedule's row is what stops the second station before it numbers its trip.
    KyExecSQL(outra, QStringLiteral("SELECT Id FROM Horario WHERE Id = :H FOR UPDATE"), {{"H", horario}});
    KyExecSQL(outra, QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :V"), {{"V", e1}});
    KyExecSQL(outra, QStringLiteral("INSERT INTO ViagemExtra (Viagem_Id, Sequencial) VALUES (:V, 1)"), {{"V", e1}});
    // A third connection watches the server for the wait, as the other two are busy holding the
    // lock and waiting for it.
    auto sonda = KyTestDb::instance().connect();
    bool esperou = false;
    std::thread confirmar([&] {
        esperou = KyEsperarTravas(*sonda, 1);
        outra.Commit();
    });
    const auto erro = Erro([&] { V::ClassConfirmarViagem({e2}, true); });
    confirmar.join();
    EXPECT_TRUE(esperou) << "the run never waited for the schedule's lock";
    // The trip e2 was left alone by the other station, so waiting must end in a normal
    // confirmation, with no message.
    EXPECT_EQ(erro, std::nullopt);
    // A plain read from the snapshot taken before the commit would miss e1's row and give e2 the
    // number 1 again.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Viagem_Id - :E, '=', Sequencial) FROM ViagemExtra ORDER BY Viagem_Id"),
              {{"E", e1}}),
        QStringLiteral("0=1|1=2"));
}

// Shows which calls add a row to the trip's situations, which are skipped and which are refused.
TEST_F(MotorTeste, SituacaoPuladaOuRecusada)
{
    const int v = ViagemComParadas(QStringLiteral("'2030-06-01'"));
    // The dashes stand for NULL. An empty block type and a section of 0 are both stored that way,
    // as the first row shows.
    const auto situacoes = [v] {
        return Lista(
            QStringLiteral("SELECT CONCAT_WS('/', Situacao, IFNULL(TipoBloqueio, '-'), Obs, Usuario_Id,"
                           " IFNULL(Seccionamento_Id, '-')) FROM ViagemSituacao WHERE Viagem_Id = :V ORDER BY Id"),
            {{"V", v}});
    };
    // Without a row the first one is always written; the same one again, ignoring case, is skipped.
    V::ClassAdicionarSituacao({v}, true, QStringLiteral("Normal"), QString(), QStringLiteral("Sistema"), 0);
    // The different note X does not make it a new situation: the call is skipped and X appears
    // nowhere in the result.
    V::ClassAdicionarSituacao({v}, true, QStringLiteral("normal"), QString(), QStringLiteral("X"), 0);
    V::ClassAdicionarSituacao({v}, true, QStringLiteral("Bloqueada"), QStringLiteral("Agência"), QStringLiteral("Y"),
                              4);
    EXPECT_EQ(situacoes(), QStringLiteral("Normal/-/Sistema/7/-|Bloqueada/Agência/Y/7/4"));
    // Section 3 is the garage, which is no stop of this trip in 2030, while section 4 above is
    // MEIO and was accepted.
    EXPECT_EQ(Erro([&] { V::ClassAdicionarSituacao({v}, true, QStringLiteral("Cancelada"), QString(), QString(), 3); }),
              QStringLiteral("O seccionamento 0003 não está na viagem %1.").arg(v));
}

// The company is no part of the selection: a line without one keeps its trips in every operation,
// and a company registered under two codes does not run them twice (the second confirmation of
// one trip would refuse the whole).
TEST_F(MotorTeste, LinhaSemEmpresaOuComDoisCodigos)
{
    const struct {
        const char* caso;
        QStringList sql;
    } casos[] = {
        {"sem empresa", {QStringLiteral("UPDATE Linha SET Pessoa_Id = NULL")}},
        {"dois codigos",
         {QStringLiteral("UPDATE Linha SET Pessoa_Id = 1"),
          QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '02')")}},
    };
    // Each case gets a date of its own, 2030-06-01 and then 2030-06-02, so its extra trip is
    // numbered from 1 again.
    int dia = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        KyTestDb::instance().exec(c.sql);
        const int v = ViagemComParadas(QStringLiteral("'2030-06-%1'").arg(dia++, 2, 10, QLatin1Char('0')), "Extra");
        V::ClassAdicionarSituacao({v}, true, QStringLiteral("Cancelada"), QStringLiteral("Ambos"),
                                  QStringLiteral("Sistema"), 0);
        V::ClassConfirmarViagem({v}, true);
        // One situation, the confirmed flag and one extra number in a single text. It also shows
        // that a cancelled trip can still be confirmed.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(Situacao) FROM ViagemSituacao"
                                       " WHERE Viagem_Id = :V), '/', Confirmado, '/',"
                                       " (SELECT COUNT(*) FROM ViagemExtra WHERE Viagem_Id = :V))"
                                       " FROM Viagem WHERE Id = :V"),
                        {{"V", v}}),
                  QStringLiteral("Cancelada/1/1"));
    }
}

class RestricaoTeste : public MotorTeste {
protected:
    // Sections and duration are pasted into the statement as SQL text, so a caller can pass NULL
    // for them. Values that are never NULL are bound as parameters.
    int Restricao(const QString& origem, const QString& destino, const QString& duracao, const char* tipo = "Ambos")
    {
        Exec(QStringLiteral("INSERT INTO HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial, TipoInicial,"
                            " Seccionamento_Id_Final, TipoFinal, Duracao, Tipo) VALUES (:H, %1, 'Origem', %2,"
                            " 'Destino', %3, :T)")
                 .arg(origem, destino, duracao),
             {{"H", horario}, {"T", QString::fromLatin1(tipo)}});
        // The id is taken before the next insert, which needs it to tie the restriction to its
        // validity.
        const int r = UltimoId();
        Exec(QStringLiteral("INSERT INTO HorarioRestricaoVigencia (HorarioRestricao_Id, Vigencia_Id) VALUES (:R, :V)"),
             {{"R", r}, {"V", sempre}});
        return r;
    }
};

// The end is the departure in standard time plus the duration: 22:30 becomes 23:30, and 120
// minutes later it is 01:30 on 2030-06-02. Adding to the local time would give 00:30.
TEST_F(RestricaoTeste, FimNoPadraoAtravessandoAMeiaNoite)
{
    // The reference section DESTINO runs an hour behind: 22:30 local is 23:30 standard.
    Exec(QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 2"));
    Restricao(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("120"));
    // Without a duration there is no end to work out, so the date and the time both stay NULL. The
    // missing starting section is copied as NULL as well.
    Restricao(QStringLiteral("NULL"), QStringLiteral("4"), QStringLiteral("NULL"), "Internet");
    // The garage is no stop on the date: not copied, and the trip's row of that key goes.
    Restricao(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("10"));
    const int v = Viagem(horario, QStringLiteral("'2030-06-01'"), "22:30");
    V::ClassAtualizarItem_V2({v}, true);
    // A row left from an earlier state of the schedule, with the same key as the garage
    // restriction. The copy has to remove it, not just avoid adding it.
    Exec(QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial,"
                        " Seccionamento_Id_Final, TipoFinal, Tipo) VALUES (:V, 3, 'Origem', 2, 'Destino', 'Ambos')"),
         {{"V", v}});
    const auto restricoes = [v] {
        return Lista(
            QStringLiteral("SELECT CONCAT_WS('/', IFNULL(Seccionamento_Id_Inicial, '-'), Seccionamento_Id_Final,"
                           " Tipo, IFNULL(DataFinal, '-'), IFNULL(HoraFinal, '-'), Ativa, BloquearConexao,"
                           " BloquearAproveitamento) FROM ViagemRestricao WHERE Viagem_Id = :V ORDER BY Tipo"),
            {{"V", v}});
    };
    V::ClassAtualizarRestricao_V2({v}, true);
    EXPECT_EQ(restricoes(), QStringLiteral("1/2/Ambos/2030-06-02/01:30:00/1/1/0|-/4/Internet/-/-/1/1/0"));
    // The second run must give back the same ids, which shows that matching rows are kept and not
    // deleted and inserted again.
    const QString ids = Lista(QStringLiteral("SELECT Id FROM ViagemRestricao ORDER BY Id"));
    V::ClassAtualizarRestricao_V2({v}, true);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Id FROM ViagemRestricao ORDER BY Id")), ids);
}

// Checks both directions of the copy: repeating it adds nothing, and what leaves the schedule also
// leaves the trip.
TEST_F(MotorTeste, CamasDuasVezesEPoltronaEspecialRemovida)
{
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Horario_Id, Poltrona) VALUES (:H, 1), (:H, 2)"),
         {{"H", horario}});
    // Bed 1 gets no stretch on purpose, to check that a bed is copied without one. The left join
    // in camas then shows it as 1: with nothing after it.
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotoristaTrecho (HorarioCamaMotorista_Id, Embarque_Id, Desembarque_Id)"
                        " SELECT Id, 1, 4 FROM HorarioCamaMotorista WHERE Poltrona = 2"));
    Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Horario_Id, Tipo, Quantidade) VALUES (:H, 'Idoso', 2),"
                        " (:H, 'Jovem', 1)"),
         {{"H", horario}});
    Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona, Plataforma)"
                        " SELECT Id, IF(Tipo = 'Idoso', 10, 20), 'Internet' FROM HorarioPoltronaEspecial"));
    const int v = ViagemComParadas(QStringLiteral("'2030-06-01'"));
    const auto camas = [] {
        return Lista(
            QStringLiteral("SELECT CONCAT(c.Poltrona, ':', IFNULL(CONCAT(t.Embarque_Id, '-', t.Desembarque_Id),"
                           " '')) FROM ViagemCamaMotorista c LEFT JOIN ViagemCamaMotoristaTrecho t"
                           " ON t.ViagemCamaMotorista_Id = c.Id ORDER BY c.Poltrona"));
    };
    const auto especiais = [] {
        return Lista(QStringLiteral("SELECT CONCAT(e.Tipo, e.Quantidade, ':', n.Poltrona, n.Plataforma)"
                                    " FROM ViagemPoltronaEspecial e JOIN ViagemPoltronaEspecialNumero n"
                                    " ON n.ViagemPoltronaEspecial_Id = e.Id ORDER BY e.Tipo"));
    };
    // The second pass finds every row already there. Without matching them it would double the
    // beds, the stretches and the seats.
    for (int vez = 0; vez < 2; ++vez) {
        V::ClassAtualizarCamaMotoristav2({v}, true);
        V::ClassAtualizarPoltronaEspecial_V2({v}, true);
    }
    EXPECT_EQ(camas(), QStringLiteral("1:|2:1-4"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemCamaMotoristaTrecho")), 1);
    EXPECT_EQ(especiais(), QStringLiteral("Idoso2:10Internet|Jovem1:20Internet"));

    // Kept to compare after the next copy, when the Idoso row must still be the same one.
    const int idoso = Contar(QStringLiteral("SELECT Id FROM ViagemPoltronaEspecial WHERE Tipo = 'Idoso'"));
    Exec(QStringLiteral("DELETE FROM HorarioPoltronaEspecial WHERE Tipo = 'Jovem'"));
    // The stretch goes before its bed, because this statement finds it by joining to the bed's
    // seat number.
    Exec(QStringLiteral("DELETE HorarioCamaMotoristaTrecho FROM HorarioCamaMotoristaTrecho JOIN HorarioCamaMotorista"
                        " ON HorarioCamaMotorista.Id = HorarioCamaMotoristaTrecho.HorarioCamaMotorista_Id"
                        " WHERE HorarioCamaMotorista.Poltrona = 2"));
    Exec(QStringLiteral("DELETE FROM HorarioCamaMotorista WHERE Poltrona = 2"));
    V::ClassAtualizarCamaMotoristav2({v}, true);
    V::ClassAtualizarPoltronaEspecial_V2({v}, true);
    EXPECT_EQ(camas(), QStringLiteral("1:"));
    EXPECT_EQ(especiais(), QStringLiteral("Idoso2:10Internet"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Id FROM ViagemPoltronaEspecial")), idoso);
    // The detail rows must leave with their parents: seat 20 with Jovem, and the stretch with bed
    // 2.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemPoltronaEspecialNumero")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemCamaMotoristaTrecho")), 0);
}

// Compares each plain copy with its audited variant on the same data: equal rows, and history from
// the audited one alone.
TEST_F(RestricaoTeste, AsVariantesAuditadasDeixamHistoricoEAsSimplesNao)
{
    Restricao(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("30"));
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Id, Horario_Id, Poltrona) VALUES (1, :H, 5)"),
         {{"H", horario}});
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotoristaTrecho (HorarioCamaMotorista_Id, Embarque_Id, Desembarque_Id)"
                        " VALUES (1, 1, 4)"));
    Exec(QStringLiteral(
             "INSERT INTO HorarioPoltronaEspecial (Id, Horario_Id, Tipo, Quantidade) VALUES (1, :H, 'Idoso', 2)"),
         {{"H", horario}});
    Exec(QStringLiteral(
        "INSERT INTO HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona) VALUES (1, 9)"));
    const int v = ViagemComParadas(QStringLiteral("'2030-06-01'"));
    // Each case pairs the two functions with one query that reads their result. The entity is also
    // the table name, which the loop puts into its statements.
    struct Caso {
        const char* entidade;
        std::function<void()> simples, auditada;
        const char* linhas; // the trip's rows after either
    };
    const Caso casos[] = {
        {"ViagemRestricao", [v] { V::ClassAtualizarRestricao_V2({v}, true); },
         [v] { V::ClassAtualizarRestricao({v}, true); },
         "SELECT CONCAT(Seccionamento_Id_Inicial, '-', Seccionamento_Id_Final, ' ', DataFinal, ' ', HoraFinal)"
         " FROM ViagemRestricao"},
        {"ViagemCamaMotorista", [v] { V::ClassAtualizarCamaMotoristav2({v}, true); },
         [v] { V::ClassAtualizarCamaMotorista({v}, true); },
         "SELECT CONCAT(c.Poltrona, ':', t.Embarque_Id, '-', t.Desembarque_Id) FROM ViagemCamaMotorista c"
         " JOIN ViagemCamaMotoristaTrecho t ON t.ViagemCamaMotorista_Id = c.Id"},
        {"ViagemPoltronaEspecial", [v] { V::ClassAtualizarPoltronaEspecial_V2({v}, true); },
         [v] { V::ClassAtualizarPoltronaEspecial({v}, true); },
         "SELECT CONCAT(e.Tipo, e.Quantidade, ':', n.Poltrona, n.Plataforma) FROM ViagemPoltronaEspecial e"
         " JOIN ViagemPoltronaEspecialNumero n ON n.ViagemPoltronaEspecial_Id = e.Id"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade);
        c.simples();
        const QString simples = Lista(QString::fromLatin1(c.linhas));
        // The trailing % also takes in detail tables whose names begin with the entity, such as
        // ViagemCamaMotoristaTrecho, so a logged detail row would be noticed as well.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade LIKE :E"),
                         {{"E", QString::fromLatin1(c.entidade) + QLatin1Char('%')}}),
                  0);
        // Removing the trip's rows makes the audited variant build them again. Otherwise it would
        // find everything in place and have nothing to log.
        Exec(QStringLiteral("DELETE FROM %1 WHERE Viagem_Id = :V").arg(QLatin1String(c.entidade)), {{"V", v}});
        c.auditada();
        EXPECT_EQ(Lista(QString::fromLatin1(c.linhas)), simples);
        EXPECT_GT(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade LIKE :E"),
                         {{"E", QString::fromLatin1(c.entidade) + QLatin1Char('%')}}),
                  0);
        // Run again, the audited copy keeps the rows it has.
        const QString ids = Lista(QStringLiteral("SELECT Id FROM %1 ORDER BY Id").arg(QLatin1String(c.entidade)));
        c.auditada();
        EXPECT_EQ(Lista(QStringLiteral("SELECT Id FROM %1 ORDER BY Id").arg(QLatin1String(c.entidade))), ids);
    }
    // The loop compares the two variants with each other, so a mistake common to both would pass.
    // This fixes the real value: 08:00 plus 30 minutes.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Seccionamento_Id_Inicial, '-', Seccionamento_Id_Final, ' ', DataFinal,"
                             " ' ', HoraFinal) FROM ViagemRestricao")),
        QStringLiteral("1-4 2030-06-01 08:30:00"));
}

// An operation called inside an open transaction must neither commit nor end it, so that the
// caller can still undo everything.
TEST_F(MotorTeste, TransacaoDoChamadorEhDele)
{
    const int v = Viagem(horario, QStringLiteral("'2030-06-01'"));
    C().StartTransaction();
    V::ClassAtualizarItem_V2({v}, true);
    EXPECT_TRUE(C().InTransaction());
    // Asks the server too, because the line above reads what the connection object reports.
    EXPECT_EQ(Contar(QStringLiteral("SELECT @@in_transaction")), 1);
    // The rollback must take the copied stops with it. Stops left here would mean that the engine
    // had committed by itself.
    C().Rollback();
    EXPECT_EQ(Paradas(v), QString());
}

// Goes through the three ways a run with questions can end: cancelled halfway, declined at the
// list, and completed.
TEST_F(MotorTeste, PerguntaProgressoECancelar)
{
    const int a = Viagem(horario, QStringLiteral("'2030-06-01'"));
    const int b = Viagem(horario, QStringLiteral("'2030-06-02'"));
    kyforms::Mensagens mensagens;
    // Answers the question that appears after Cancel is pressed, so the cancellation is really
    // confirmed.
    mensagens.respostas = {mrYes};
    // Yes to the list; Cancel on the progress window as soon as it is up (the run stops after the
    // first trip).
    whenModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click(); });
    QTimer cancelar;
    // An interval of 0 fires on each pass of the event loop, so the timer looks again and again
    // until the progress window and its button are visible.
    cancelar.setInterval(0);
    QObject::connect(&cancelar, &QTimer::timeout, [&cancelar] {
        for (QWidget* t : QApplication::topLevelWidgets())
            for (QPushButton* b : t->findChildren<QPushButton*>())
                if (t->isVisible() && b->isVisible() && b->objectName() == QStringLiteral("BtnCancel")) {
                    // Stopped before the click, because the click opens a question, and a timer
                    // still running could press the button again meanwhile.
                    cancelar.stop();
                    b->click();
                    return;
                }
    });
    cancelar.start();
    EXPECT_EQ(Erro([&] { V::ClassAtualizarItem_V2({a, b}, false); }), QStringLiteral("(abort)"));
    // The first trip had already been processed when the run stopped, and its stops are gone too,
    // so cancelling undoes the whole run.
    EXPECT_EQ(Paradas(a) + Paradas(b), QString());
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Deseja cancelar esta operação?")});
    // Emptied so that the last comparison shows what the next two runs say.
    mensagens.textos.clear();

    // No to the list: nothing, silently.
    whenModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click(); });
    V::ClassAtualizarItem_V2({a, b}, false);
    EXPECT_EQ(Paradas(a), QString());
    // Yes: done and said.
    whenModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click(); });
    V::ClassAtualizarItem_V2({a, b}, false);
    EXPECT_EQ(Paradas(b), QStringLiteral("1:0/0/1|3:60/0/1|4:120/0/1"));
    // One message in total for two runs, so the declined one really said nothing.
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Operação concluída com sucesso.")});
}

} // namespace
} // namespace viagens
