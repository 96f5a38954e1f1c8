// The console's operations over a thousand marked connections while another workstation holds one
// of them: the rows are locked in order of id whatever the order of the marks, and the stretches are
// read once the lock is held, as they then stand.

#include "horarios_apoio.h"

#include "ConsultaConexao.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "KyTravas.h"

#include <chrono>
#include <functional>
#include <thread>

namespace horarios {
namespace {

// The connection the other workstation holds, in the middle of the marked ones.
constexpr int kSegura = 1000;

class TravaConexoes : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        // Two thousand connections of two stretch trips each, the later ids leaving earlier, their
        // statistics taken: over a table that size the server joins a list of a thousand ids as a
        // table of its own.
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado, DataSaida) SELECT seq, 0, 0,"
                            " DATE_ADD('2030-01-01', INTERVAL 2000 - seq DAY) FROM seq_1_to_2000"),
             QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                            " Seccionamento_Id_Final) SELECT seq, 1, 1, 2 FROM seq_1_to_2000 UNION ALL"
                            " SELECT seq, 2, 2, 3 FROM seq_1_to_2000"),
             QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, Obs, DataRegistro,"
                            " HoraRegistro, Usuario_Id) SELECT seq, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME,"
                            " 7 FROM seq_1_to_2000"),
             QStringLiteral("ANALYZE TABLE HorarioConexao, HorarioConexaoTrecho, HorarioConexaoSituacao")});
        // The even ids, marked from the last one down.
        marcadas.clear();
        for (int id = 2000; id > 0; id -= 2)
            marcadas << id;
        for (auto* c : {&operacao, &outra, &sonda}) {
            *c = KyTestDb::instance().connect();
            KyExecSQL(**c, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 20"));
        }
    }

    // Runs f on the operation's connection while the other workstation holds kSegura, after
    // `antes` ran in the other's transaction; once the operation waits for that row, `esperando`
    // runs, and then the other workstation commits. The operation's ids.
    QList<int> ComOutraSegurando(const std::function<QList<int>(SqlConnection&)>& f,
                                 const std::function<void()>& esperando, const QString& antes = QString())
    {
        outra->StartTransaction();
        KyExecSQL(*outra, QStringLiteral("SELECT Id FROM HorarioConexao WHERE Id = %1 FOR UPDATE").arg(kSegura));
        if (!antes.isEmpty())
            KyExecSQL(*outra, antes);
        QList<int> feitas;
        std::string erro;
        std::thread estacao([&] {
            try {
                feitas = f(*operacao);
            } catch (const std::exception& e) {
                erro = e.what();
            }
        });
        if (Esperando())
            esperando();
        else
            ADD_FAILURE() << "the operation never waited for the row the other workstation holds";
        outra->Commit();
        estacao.join();
        EXPECT_EQ(erro, std::string());
        return feitas;
    }

    // Whether a transaction waits for a lock, within ten seconds.
    bool Esperando() const { return KyEsperarTravas(*sonda, 1, 10); }

    // The marked connections on the side of kSegura that no one holds.
    int Livres(const char* lado) const
    {
        sonda->StartTransaction();
        const int n =
            KyScalar(*sonda, QStringLiteral("SELECT COUNT(*) FROM HorarioConexao WHERE Id %1 %2 AND MOD(Id, 2) = 0"
                                            " FOR UPDATE SKIP LOCKED")
                                 .arg(QString::fromLatin1(lado))
                                 .arg(kSegura))
                .toInt();
        sonda->Rollback();
        return n;
    }

    QList<int> marcadas;
    std::unique_ptr<SqlConnection> operacao, outra, sonda;
};

TEST_F(TravaConexoes, InIdOrder)
{
    struct Caso {
        const char* nome;
        int confirmado;
        std::function<QList<int>(SqlConnection&, const QList<int>&)> operacao;
    };
    const std::vector<Caso> casos = {
        {"confirm", 0, &ConfirmarConexoes},
        {"back to pending", 1, &VoltarConexoesPendentes},
        {"delete", 0, &ExcluirConexoes},
        {"new situation", 0,
         [](SqlConnection& c, const QList<int>& ids) {
             return IncluirSituacaoConexoes(c, ids, QStringLiteral("Bloqueada"), QStringLiteral("LOTE"), kUsuario);
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        SetUp();
        Exec(QStringLiteral("UPDATE HorarioConexao SET Confirmado = :C"), {{"C", k.confirmado}});
        int abaixo = -1, acima = -1;
        const QList<int> feitas = ComOutraSegurando([&](SqlConnection& c) { return k.operacao(c, marcadas); },
                                                    [&] {
                                                        abaixo = Livres("<");
                                                        acima = Livres(">");
                                                    });
        // Every marked row below the one held is locked already, none above it yet.
        EXPECT_EQ(abaixo, 0);
        EXPECT_EQ(acima, 500);
        EXPECT_EQ(feitas.size(), 1000);
        EXPECT_EQ(feitas.value(0), 2);
        TearDown();
    }
}

// A stretch removed by the workstation that holds the connection, before the console comes or while
// it waits for that row: that connection is left pending, the others confirmed, at the isolation of
// the tests' connections and at the data module's own. The removal while the console waits finds no
// lock on the stretches, so neither workstation is chosen to fail.
TEST_F(TravaConexoes, StretchesReadUnderTheLock)
{
    const QString remover =
        QStringLiteral("DELETE FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = %1 ORDER BY Id DESC LIMIT 1")
            .arg(kSegura);
    for (const char* isolamento : {"REPEATABLE READ", "READ COMMITTED"}) {
        for (const bool esperando : {false, true}) {
            SCOPED_TRACE(std::string(isolamento) + (esperando ? ", removed while waiting" : ", removed before"));
            SetUp();
            KyExecSQL(*operacao,
                      QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL %1").arg(QLatin1String(isolamento)));
            const QList<int> feitas =
                ComOutraSegurando([this](SqlConnection& c) { return ConfirmarConexoes(c, marcadas); },
                                  [&] {
                                      if (esperando) {
                                          EXPECT_NO_THROW(KyExecSQL(*outra, remover));
                                      }
                                  },
                                  esperando ? QString() : remover);
            EXPECT_EQ(feitas.size(), 999);
            EXPECT_FALSE(feitas.contains(kSegura));
            EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Confirmado FROM HorarioConexao WHERE Id = %1").arg(kSegura))
                          .toInt(),
                      0);
            TearDown();
        }
    }
}

// Inside a caller's transaction that read the stretches before another workstation removed one, the
// console counts them as they now stand, not as that earlier read saw them.
TEST_F(TravaConexoes, CurrentStretchesInTheCallersTransaction)
{
    SqlTransaction chamador(*operacao);
    EXPECT_EQ(KyScalar(*operacao, QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoTrecho")).toInt(), 4000);
    KyExecSQL(*outra,
              QStringLiteral("DELETE FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = %1 ORDER BY Id DESC LIMIT 1")
                  .arg(kSegura));
    const QList<int> feitas = ConfirmarConexoes(*operacao, marcadas);
    chamador.commit();
    EXPECT_EQ(feitas.size(), 999);
    EXPECT_FALSE(feitas.contains(kSegura));
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT SUM(Confirmado) FROM HorarioConexao")).toInt(), 999);
}

} // namespace
} // namespace horarios
