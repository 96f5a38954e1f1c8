// The read connection on a real replica: the test server writes its binary log and a replica on
// loopback follows it by GTID, read-only for the program's account, with the data module's read
// connection on the replica and its write connection on the primary, as a workstation's read-server
// settings put them. The departure lookup and the trip-times report read what the replica has
// applied; the confirmation write-out (its fares read on the read connection) writes on the primary
// alone; a stopped replica gives the lookup's and the keep-alive's error, with nothing written.

#include "confirmacao_gravacao_apoio.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "uConsHorarioDlg.h"
#include "uConsultarTemposDeViagemDlg.h"
#include "uErro.h"

#include <QCheckBox>

namespace replica {
namespace {

using gravacaoTeste::GravacaoTest;
using gravacaoTeste::Linha;
using kyforms::Erro;

// The second departure of the day, 14:00, over the first one's stops.
const QStringList SegundaPartida = {
    QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado,"
                   " Seccionamento_Id_Referencia) VALUES (2, 1, 'Ida', '14:00', 1, 1, 1, 1)"),
    QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (2, 1)"),
    QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                   " VALUES (2, 2, 'Normal', '2031-03-10', '14:00', 1, 1)"),
    QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) SELECT 2, ComplementoRota_Id,"
                   " TempoTotal FROM ViagemItem WHERE Viagem_Id = 1"),
};

class ReplicaTest : public GravacaoTest {
protected:
    static void SetUpTestSuite() { KyTestDb::useBinaryLog(); }

    void SetUp() override
    {
        GravacaoTest::SetUp();
        exec(
            {QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES"
                            " ('DesabilitarHorarioDeLinhaSemRecursoCadastrado', 'N'), ('LinhaBloqueioMarcacao', '')")});
        KyTestReplica& r = replica();
        if (!r.running())
            r.startServer();
        r.resumeApplying();
        ASSERT_TRUE(r.waitCaughtUp());
        dm.ConnectionLeitura.Disconnect();
        SqlConnectionParams p = r.tcpParams();
        p.characterSet = QStringLiteral("utf8mb4");
        dm.ConnectionLeitura.setParams(p);
        dm.ConnectionLeitura.Connect();
    }

    void TearDown() override
    {
        dlg.reset();
        GravacaoTest::TearDown();
    }

    static KyTestReplica& replica() { return KyTestDb::instance().replica(); }

    TFConsHorarioDlg& consulta()
    {
        dlg = std::make_unique<TFConsHorarioDlg>();
        dlg->ckbMostrarTarifa->setChecked(true);
        for (auto [e, c] : {std::pair{dlg->edtOrigem_Codigo, "0001"}, std::pair{dlg->edtDestino_Codigo, "0002"},
                            std::pair{dlg->edtEmbarque_Codigo, "0001"}, std::pair{dlg->edtDesembarque_Codigo, "0002"},
                            std::pair{dlg->edtAgencia_Codigo, "0002"}}) {
            e->setText(QString::fromLatin1(c));
            e->Validate();
        }
        dlg->edtDataViagem->setAsDate(TDateTime::fromDate(2031, 3, 10));
        return *dlg;
    }

    QStringList partidas()
    {
        QStringList r;
        TKyClientDataSet* c = dlg->cdsHorario;
        for (c->First(); !c->Eof(); c->Next())
            r << FormatDateTime(QStringLiteral("hh:nn"), c->FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime());
        return r;
    }

    // The ticket rows on the replica, read as the program's account reads them there.
    int passagensNaReplica()
    {
        return KyScalar(dm.ConnectionLeitura, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")).toInt();
    }

    std::unique_ptr<TFConsHorarioDlg> dlg;
};

// A departure and a vehicle's entry written on the primary reach the lookup and the trip-times
// report only once the replica has applied them.
TEST_F(ReplicaTest, LookupAndReportReadWhatTheReplicaApplied)
{
    TFConsHorarioDlg& d = consulta();
    d.ConsultarHorarios();
    EXPECT_EQ(partidas(), QStringList{"08:30"});
    replica().pauseApplying();
    exec(SegundaPartida);
    exec({QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, DataChegada, HoraChegada, DataSaida, HoraSaida,"
                         " Importado) VALUES (33, '2031-03-10', '11:05', '2031-03-10', '11:20', 1)")});
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Viagem")), 2) << "on the primary";
    d.ConsultarHorarios();
    EXPECT_EQ(partidas(), QStringList{"08:30"}) << "the replica has not applied the new trip yet";
    const auto chegadaEmPontaGrossa = [] {
        TFrmConsultarTemposDeViagemDlg t;
        t.Viagem_Id = 1;
        t.Carregar();
        TKyZReadOnlyQuery& q = *t.qryTempos;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("Codigo")).AsString() == QLatin1String("0004"))
                return q.FieldByName(QStringLiteral("DataHoraChegada")).DisplayText();
        return QStringLiteral("sem a parada");
    };
    EXPECT_EQ(chegadaEmPontaGrossa(), QString());

    replica().resumeApplying();
    ASSERT_TRUE(replica().waitCaughtUp());
    d.ConsultarHorarios();
    EXPECT_EQ(partidas(), (QStringList{"08:30", "14:00"}));
    EXPECT_EQ(chegadaEmPontaGrossa(), QStringLiteral("10/03  11:05"));
}

// The write-out reads its fares on the read connection and writes only on the primary: the
// replica, which refuses the program's account any write, gets the ticket by replication.
TEST_F(ReplicaTest, EveryWriteGoesToThePrimary)
{
    const QString recusa =
        Erro([&] {
            KyExecSQL(dm.ConnectionLeitura, QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9, 'X', 'X')"));
        }).value_or(QString());
    EXPECT_TRUE(recusa.contains(QStringLiteral("read-only"))) << recusa.toStdString();

    Linha a;
    a.poltrona = 3;
    a.numero = 120;
    a.semaforo = segurar(3);
    adicionar(a);
    ASSERT_EQ(gravar(), QString());
    ASSERT_EQ(resultado.Passagens.size(), 1u);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 1) << "on the primary";
    ASSERT_TRUE(replica().waitCaughtUp());
    EXPECT_EQ(passagensNaReplica(), 1);
    EXPECT_EQ(KyScalar(dm.ConnectionLeitura,
                       QStringLiteral("SELECT Bilhete FROM RoDaz.MVDQA50 WHERE Id = %1").arg(resultado.Passagens[0].Id))
                  .toString(),
              QStringLiteral("0000000120"));
}

// A stopped replica: the lookup raises the read connection's error, which the error box shows
// without the driver's prefix; the keep-alive reports the outage once and reconnects when the
// replica is back; nothing is written meanwhile.
TEST_F(ReplicaTest, AStoppedReplicaShowsTheReadConnectionsErrorAndWritesNothing)
{
    TFConsHorarioDlg& d = consulta();
    const int escritas = numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90"));
    replica().stopServer();
    const std::optional<QString> erro = Erro([&] { d.ConsultarHorarios(); });
    ASSERT_TRUE(erro.has_value());
    const QString mostrada =
        TraduzirMensagemErro(*erro, true, [](const QString&) { return std::optional<TNomesTraducaoFK>(); }).Mensagem;
    EXPECT_FALSE(mostrada.startsWith(QStringLiteral("SQL Error: "))) << mostrada.toStdString();
    EXPECT_TRUE(mostrada.contains(QStringLiteral("server"), Qt::CaseInsensitive)) << mostrada.toStdString();
    EXPECT_EQ(d.cdsHorario->RecordCount(), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), escritas);

    QStringList avisos;
    dm.OnErro = [&](const Exception& e) { avisos << e.message(); };
    dm.TmrKeepAliveTimer();
    dm.TmrKeepAliveTimer();
    EXPECT_EQ(avisos.size(), 1) << "one message per outage";

    replica().startServer();
    dm.TmrKeepAliveTimer();
    EXPECT_TRUE(dm.ConnectionLeitura.Connected());
    d.ConsultarHorarios();
    EXPECT_EQ(partidas(), QStringList{"08:30"});
    dm.OnErro = nullptr;
}

} // namespace
} // namespace replica
