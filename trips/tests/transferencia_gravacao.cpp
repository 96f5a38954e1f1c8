// The transfer's commit: the changed tickets moved in one transaction with one history entry each
// (the golden text), the linked ticket following its principal, the untouched tickets left alone,
// the local departure at the boarding stop, and what stops it: no destination trip on a ticket's
// date, a missing linked ticket, the question declined, a new seat another workstation sold or
// holds since the lists were read (also racing the commit); a one-digit seat written with two.

#include "KyGolden.h"
#include "KyVerificaPoltronaTS.h"
#include "SqlTransaction.h"

#include "transferencia_apoio.h"

#include <latch>
#include <thread>

namespace transferencia {
namespace {

using kyforms::Erro;

class Gravacao : public TransferenciaTeste {
protected:
    // Line, seat, departure, boarding moment and stops of a ticket by its number.
    static QString Bilhete(const char* numero)
    {
        return Texto(QStringLiteral("SELECT CONCAT_WS('/', CodLin, Linha, Sentido, Empresa, Poltrona,"
                                    " DATEDIFF(Saida, CURRENT_DATE), TIME_FORMAT(HorInic, '%H:%i'),"
                                    " DATEDIFF(Viagem, CURRENT_DATE), TIME_FORMAT(HorPart, '%H:%i'), CodEmb, Desemb,"
                                    " Categ) FROM RoDaz.MVDQA50 WHERE Bilhete = LPAD(:B, 10, '0')"),
                     {{"B", QString::fromLatin1(numero)}});
    }
    static QString Historicos()
    {
        return Lista(QStringLiteral("SELECT CONCAT(RIGHT(cBilhet, 3), ':', cOrdem) FROM RoDaz.MZVDA63"
                                    " ORDER BY cBilhet, cOrdem"));
    }
    // Another workstation's sale of a seat of tomorrow's 10:00 departure, as the ticket screens
    // write it: the sale's check, then the ticket, in one transaction. False when the check refused.
    static bool Vender(SqlConnection& c, const char* bilhete, int poltrona, QString* recusa = nullptr)
    {
        SqlTransaction tx(c);
        TKyVerificaPoltrona v;
        v.Connection = &c;
        v.Agencia = QStringLiteral("0001");
        v.Agente = QStringLiteral("Z02");
        v.Linha = QStringLiteral("00100");
        // Read on the sale's own connection: it may run beside the data module's.
        v.DataSaida =
            KyScalar(c, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)")).toDateTime().datePart();
        v.HoraSaida = TDateTime::fromTime(10, 0);
        v.Sentido = QStringLiteral("Ida");
        v.Embarque = QStringLiteral("0001");
        v.Desembarque = QStringLiteral("0002");
        v.Poltrona = poltrona;
        try {
            v.Verificar();
        } catch (const ESqlError&) {
            throw;
        } catch (const Exception& e) {
            if (recusa)
                *recusa = e.message();
            return false;
        }
        KyExecSQL(c, QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Empresa, CodLin, Linha, Sentido, Saida, HorInic,
                                       Poltrona, CodOrig, CodDes, CodEmb, Desemb, TipoBilh, SitBilh)
            VALUES ('00001', LPAD('BPE', 10, ' '), '    1', LPAD(:Bilhete, 10, '0'), '01', '00100', '00100', '1',
                    DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '10:00', LPAD(:Poltrona, 2, '0'), '0001', '0002', '0001',
                    '0002', '01', 'N'))"),
                  {{"Bilhete", QString::fromLatin1(bilhete)}, {"Poltrona", poltrona}});
        tx.commit();
        return true;
    }
};

TEST_F(Gravacao, PassagensTransferidasComHistorico)
{
    const int p101 = Passagem({.Bilhete = "101", .Poltrona = "05"});
    Passagem({.Bilhete = "102", .Poltrona = "06", .Embarque = "0004"});
    Passagem({.Bilhete = "103", .Dias = 2, .Poltrona = "07", .Embarque = "0003", .Desembarque = "0004"});
    Passagem({.Bilhete = "104", .Poltrona = "08"});
    Passagem({.Bilhete = "201", .Hora = "10:00", .Poltrona = "01"});
    const int crianca = Passagem({.Bilhete = "110", .Poltrona = "05", .Tipo = "08"});
    Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada) VALUES (:P, :C)"),
         {{"P", p101}, {"C", crianca}});
    // An earlier entry of 101: the transfer's comes after it.
    Exec(QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) SELECT Codigo, Modelo,"
                        " Serie, Bilhete, '01', 'VENDA' FROM RoDaz.MVDQA50 WHERE Id = :Id"),
         {{"Id", p101}});

    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t, 1, 2);
    Carregar(t, {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")});
    Editar(t, "101", "NovaPoltrona", QStringLiteral("12"));
    Dialogos d;
    ASSERT_TRUE(t.PrepararTransferencia(d));
    EXPECT_EQ(d.textos.value(0), QStringLiteral("Confirma a transferência das passagens?"));
    EXPECT_TRUE(t.GravarTransferencia().isEmpty());

    // Each keeps its own date and goes to 10:00, boarding at its stop's local time.
    EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/12/1/10:00/1/10:00/0001/0002/CV"));
    EXPECT_EQ(Bilhete("102"), QStringLiteral("00100/00100/1/01/06/1/10:00/1/11:00/0004/0002/CV"));
    EXPECT_EQ(Bilhete("103"), QStringLiteral("00100/00100/1/01/07/2/10:00/2/10:10/0003/0004/CV"));
    EXPECT_EQ(Bilhete("110"), QStringLiteral("00100/00100/1/01/12/1/10:00/1/10:00/0001/0002/CV"));
    EXPECT_EQ(Bilhete("104"), QStringLiteral("00100/00100/1/01/08/1/08:00/1/08:00/0001/0002/CV"));
    EXPECT_EQ(Bilhete("201"), QStringLiteral("00100/00100/1/01/01/1/10:00/1/10:00/0001/0002/CV"));
    EXPECT_EQ(Historicos(), QStringLiteral("101:01|101:02|102:01|103:01|110:01"));

    // The text of the move, its moment and dates replaced by fixed markers for the golden file.
    QString texto =
        Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000101' AND cOrdem = '02'"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000110'")), texto);
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 24);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Data e hora\\.\\.: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d "
                                                  "\\(Servidor\\)$"))
                    .match(linhas[3])
                    .hasMatch())
        << linhas[3].toStdString();
    texto.replace(linhas[3], QStringLiteral("Data e hora..: <AGORA> (Servidor)"));
    texto.replace(Dia(1), QStringLiteral("<AMANHA>"));
    ExpectGolden(texto.toUtf8(), QStringLiteral("trips/tests/golden/transferencia_historico.txt"));
}

// The local departure at the boarding stop: the trip's departure is local at the schedule's
// reference stop; each stop adds its minutes and its stop time; the boarding stop's zone applies.
TEST_F(Gravacao, SaidaNoEmbarque)
{
    TTransferenciaViagem t(kyforms::DmDeTeste());
    const auto saida = [&t](const char* embarque) {
        const TSaidaEmbarque s =
            t.ConsultarSaidaEmbarque(QStringLiteral("00100"), QStringLiteral("1"), QString::fromLatin1(embarque),
                                     Data(1), TDateTime::fromTime(10, 0));
        return s.SaidaLocal.isZero()
                   ? QStringLiteral("-")
                   : QString::number(int(s.SaidaLocal.datePart().value() - Data(1).value())) + u' '
                         + FormatDateTime(QStringLiteral("hh:nn"), s.SaidaLocal) + u' ' + s.CategoriaZVD;
    };
    EXPECT_EQ(saida("0001"), QStringLiteral("0 10:00 CV"));
    EXPECT_EQ(saida("0003"), QStringLiteral("0 10:10 CV"));
    EXPECT_EQ(saida("0004"), QStringLiteral("0 11:00 CV"));
    // DESTINO's clock runs an hour behind.
    EXPECT_EQ(saida("0002"), QStringLiteral("0 11:00 CV"));
    EXPECT_EQ(saida("0009"), QStringLiteral("-"));
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 15 WHERE ComplementoRota_Id = 3"));
    EXPECT_EQ(saida("0004"), QStringLiteral("0 11:15 CV"));
    // Referred to MEIO (with its stop), the trip left ORIGEM 75 minutes before 10:00.
    Exec(QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 4"));
    EXPECT_EQ(saida("0001"), QStringLiteral("0 08:45 CV"));
    Exec(QStringLiteral("UPDATE Horario SET HoraSaida = '23:30'"));
    Exec(QStringLiteral("UPDATE Viagem SET HoraSaida = '23:30'"));
    Exec(QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 1"));
    const TSaidaEmbarque noite = t.ConsultarSaidaEmbarque(QStringLiteral("00100"), QStringLiteral("1"),
                                                          QStringLiteral("0004"), Data(1), TDateTime::fromTime(23, 30));
    EXPECT_EQ(noite.SaidaLocal.datePart(), Data(2));
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn"), noite.SaidaLocal), QStringLiteral("00:45"));
    // A stop whose locality is missing gives nothing.
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = NULL WHERE Codigo = '0003'"));
    EXPECT_EQ(saida("0003"), QStringLiteral("-"));
}

// A ticket whose date has no confirmed destination trip refuses the whole transfer, naming it.
TEST_F(Gravacao, SemViagemDeDestinoNadaEGravado)
{
    Passagem({.Bilhete = "101"});
    Passagem({.Bilhete = "103", .Dias = 2, .Poltrona = "07"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t, 1, 2);
    Carregar(t, {QStringLiteral("101"), QStringLiteral("103")});
    Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 0 WHERE Id = :V"), {{"V", viagemDestino[2]}});
    Dialogos d;
    ASSERT_TRUE(t.PrepararTransferencia(d));
    EXPECT_EQ(Erro([&] { t.GravarTransferencia(); }),
              QStringLiteral("Não há viagem confirmada do horário de destino para a passagem.\rEmpresa: 00001\rModelo: "
                             "BPE\rSérie: 1\rBilhete: 0000000103\rSaída: ")
                  + Dia(2) + QStringLiteral(" 10:00"));
    EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/05/1/08:00/1/08:00/0001/0002/CV"));
    EXPECT_EQ(Historicos(), QString());
}

// A ticket gone since the lists were read is told after the commit; the others are written. A
// linked ticket that is missing rolls everything back.
TEST_F(Gravacao, PassagemAusenteEVinculadaAusente)
{
    const int p101 = Passagem({.Bilhete = "101"});
    Passagem({.Bilhete = "102", .Poltrona = "06"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t);
    Carregar(t, {QStringLiteral("101"), QStringLiteral("102")});
    Exec(QStringLiteral("DELETE FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000102'"));
    EXPECT_EQ(t.GravarTransferencia(),
              QStringList{QStringLiteral("Passagem não encontrada ou indisponível no sistema.\rEmpresa: 00001\rModelo:"
                                         "        BPE\rSérie:     1\rBilhete: 0000000102")});
    EXPECT_EQ(Historicos(), QStringLiteral("101:01"));

    Exec(QStringLiteral("DELETE FROM RoDaz.MZVDA63"));
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET HorInic = '08:00', HorPart = '08:00'"));
    Exec(QStringLiteral(
             "INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada) VALUES (:P, 999999)"),
         {{"P", p101}});
    Carregar(t, {QStringLiteral("101")});
    EXPECT_EQ(Erro([&] { t.GravarTransferencia(); }), QStringLiteral("Passagem não encontrada no sistema: 999999"));
    EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/05/1/08:00/1/08:00/0001/0002/CV"));
    EXPECT_EQ(Historicos(), QString());
}

// Same departure: only the re-seated ticket and the one whose stop changed are written; a commit
// with nothing changed writes nothing. Declining the question writes nothing either.
TEST_F(Gravacao, MesmoHorarioSoAlteradas)
{
    Passagem({.Bilhete = "101"});
    Passagem({.Bilhete = "102", .Poltrona = "06"});
    Passagem({.Bilhete = "103", .Poltrona = "07"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t, 1, 1, "08:00");
    Carregar(t, {});
    Editar(t, "101", "NovaPoltrona", QStringLiteral("SL"));
    Editar(t, "102", "Emb_Codigo", QStringLiteral("0003"));
    Editar(t, "102", "Emb_Nome", QStringLiteral("GARAGEM"));
    Dialogos d;
    d.confirmar = false;
    EXPECT_FALSE(t.PrepararTransferencia(d));
    EXPECT_EQ(Historicos(), QString());
    d.confirmar = true;
    ASSERT_TRUE(t.PrepararTransferencia(d));
    EXPECT_TRUE(t.GravarTransferencia().isEmpty());
    EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/SL/1/08:00/1/08:00/0001/0002/CV"));
    EXPECT_EQ(Bilhete("102"), QStringLiteral("00100/00100/1/01/06/1/08:00/1/08:10/0003/0002/CV"));
    EXPECT_EQ(Bilhete("103"), QStringLiteral("00100/00100/1/01/07/1/08:00/1/08:00/0001/0002/CV"));
    EXPECT_EQ(Historicos(), QStringLiteral("101:01|102:01"));
    const QStringList texto = Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000102'"))
                                  .split(QStringLiteral("\r\n"));
    EXPECT_EQ(texto.mid(12, 2), (QStringList{QStringLiteral("Embarque.....: 0001 - ORIGEM"),
                                             QStringLiteral("Desembarque..: 0002 - DESTINO")}));
    EXPECT_EQ(texto.mid(21, 2),
              (QStringList{QStringLiteral("Poltrona.....: 06"), QStringLiteral("Embarque.....: 0003 - GARAGEM")}));

    t.CarregarPassagensOrigem();
    t.CarregarPassagensDestino();
    EXPECT_TRUE(t.GravarTransferencia().isEmpty());
    EXPECT_EQ(Historicos(), QStringLiteral("101:01|102:01"));
}

// A new seat another workstation sold, or holds for a sale under way, since the verification
// refuses the whole transfer with the seat conflict's message, on that ticket's row; a seat the
// other holds on a stretch that only meets the ticket's passes.
TEST_F(Gravacao, PoltronaTomadaDepoisDaVerificacaoRecusaTudo)
{
    struct Caso {
        const char* caso;
        const char* sql;
        const char* erro;
    };
    const Caso casos[] = {
        {"vendida", nullptr, "Marcação duplicada da poltrona 12 no trecho\rORIGEM x DESTINO"},
        {"marcada",
         "INSERT INTO RoDaz.MVDQA90 (Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona, Agencia,"
         " Agente, Reserva, dGrav, cHoraGr) VALUES ('01', '00100', DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '10:00',"
         " '1', '0004', '0002', 12, '0001', 'Z09', 0, CURRENT_DATE, CURRENT_TIME)",
         "Marcação duplicada da poltrona 12 no trecho\rORIGEM x DESTINO"},
        {"trecho seguinte",
         "INSERT INTO RoDaz.MVDQA90 (Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona, Agencia,"
         " Agente, Reserva, dGrav, cHoraGr) VALUES ('01', '00100', DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '10:00',"
         " '1', '0002', '0002', 12, '0001', 'Z09', 0, CURRENT_DATE, CURRENT_TIME)",
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        KyTestDb::instance().reset();
        SetUp();
        Passagem({.Bilhete = "101", .Poltrona = "05"});
        Passagem({.Bilhete = "102", .Poltrona = "06"});
        TTransferenciaViagem t(kyforms::DmDeTeste());
        Partidas(t);
        Carregar(t, {QStringLiteral("101"), QStringLiteral("102")});
        Editar(t, "101", "NovaPoltrona", QStringLiteral("12"));
        Dialogos d;
        ASSERT_TRUE(t.PrepararTransferencia(d));
        if (c.sql)
            Exec(QString::fromUtf8(c.sql));
        else
            ASSERT_TRUE(Vender(C(), "301", 12));
        t.cdsPasDestino().First();
        if (!c.erro) {
            EXPECT_TRUE(t.GravarTransferencia().isEmpty());
            EXPECT_EQ(Historicos(), QStringLiteral("101:01|102:01"));
            continue;
        }
        EXPECT_EQ(Erro([&] { t.GravarTransferencia(); }), QString::fromUtf8(c.erro));
        EXPECT_EQ(t.cdsPasDestino().FieldByName("Bilhete").AsString(), QStringLiteral("0000000101"));
        EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/05/1/08:00/1/08:00/0001/0002/CV"));
        EXPECT_EQ(Bilhete("102"), QStringLiteral("00100/00100/1/01/06/1/08:00/1/08:00/0001/0002/CV"));
        EXPECT_EQ(Historicos(), QString());
    }
}

// Re-seating a departure's tickets onto each other's seats: each one's old seat is no conflict.
// The seats are checked for the tickets' own agency: the user works at the garage.
TEST_F(Gravacao, PoltronasTrocadasNaMesmaPartida)
{
    GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0003"));
    Passagem({.Bilhete = "101", .Poltrona = "05"});
    Passagem({.Bilhete = "102", .Poltrona = "06"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t, 1, 1, "08:00");
    Carregar(t, {});
    Editar(t, "101", "NovaPoltrona", QStringLiteral("06"));
    Editar(t, "102", "NovaPoltrona", QStringLiteral("05"));
    Dialogos d;
    ASSERT_TRUE(t.PrepararTransferencia(d));
    EXPECT_TRUE(t.GravarTransferencia().isEmpty());
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(RIGHT(Bilhete, 3), '=', Poltrona) FROM RoDaz.MVDQA50 ORDER BY Id")),
              QStringLiteral("101=06|102=05"));
}

// A seat an older write kept in one digit reaches the destination as every sale checks a seat, so
// no other workstation sells it there again.
TEST_F(Gravacao, PoltronaDeUmDigitoGravadaComoAsVendas)
{
    Passagem({.Bilhete = "101", .Poltrona = "4"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t);
    Carregar(t, {QStringLiteral("101")});
    Dialogos d;
    ASSERT_TRUE(t.PrepararTransferencia(d));
    EXPECT_TRUE(t.GravarTransferencia().isEmpty());
    EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/04/1/10:00/1/10:00/0001/0002/CV"));
    QString recusa;
    EXPECT_FALSE(Vender(C(), "301", 4, &recusa));
    EXPECT_EQ(recusa, QStringLiteral("Poltrona 4 já vendida neste trecho."));
}

// The commit and another workstation's sale of the new seat at the same moment, round after
// round: the seat goes to one of them, and the other is refused.
TEST_F(Gravacao, TransferenciaEVendaDaMesmaPoltronaAoMesmoTempo)
{
    C().ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
    for (int rodada = 0; rodada < 12; ++rodada) {
        KyTestDb::instance().reset();
        SetUp();
        Passagem({.Bilhete = "101", .Poltrona = "05"});
        TTransferenciaViagem t(kyforms::DmDeTeste());
        Partidas(t);
        Carregar(t, {QStringLiteral("101")});
        Editar(t, "101", "NovaPoltrona", QStringLiteral("12"));
        Dialogos d;
        ASSERT_TRUE(t.PrepararTransferencia(d));
        std::latch largada(2);
        bool vendeu = false;
        QString recusa, erroVenda;
        std::thread venda([&] {
            SqlConnection outra;
            outra.setParams(KyTestDb::instance().tcpParams());
            outra.Connect();
            outra.ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
            largada.arrive_and_wait();
            try {
                vendeu = Vender(outra, "301", 12, &recusa);
            } catch (const std::exception& e) {
                erroVenda = QString::fromUtf8(e.what());
            }
        });
        largada.arrive_and_wait();
        const std::optional<QString> erro = Erro([&] { t.GravarTransferencia(); });
        venda.join();
        EXPECT_EQ(erroVenda, QString());
        EXPECT_NE(vendeu, !erro.has_value()) << recusa.toStdString() << " / " << erro.value_or(QString()).toStdString();
        if (vendeu)
            EXPECT_EQ(erro, QStringLiteral("Marcação duplicada da poltrona 12 no trecho\rORIGEM x DESTINO"));
        else
            EXPECT_EQ(recusa, QStringLiteral("Poltrona 12 já vendida neste trecho."));
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Poltrona = '12'")), 1);
    }
}

} // namespace
} // namespace transferencia
