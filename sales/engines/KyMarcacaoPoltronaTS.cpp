#include "KyMarcacaoPoltronaTS.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

namespace {

constexpr int ErrorLockWaitTimeout = 1205;

} // namespace

void KyRepetirPoltrona(SqlConnection& Connection, bool ComTransacao, const std::function<void()>& Passo)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            if (!ComTransacao) {
                Passo();
                return;
            }
            SqlTransaction tx(Connection);
            Passo();
            tx.commit();
            return;
        } catch (const ESqlError& e) {
            const bool bloqueio = e.Deadlock() || e.ErrorCode() == ErrorLockWaitTimeout;
            if (!bloqueio || tentativa > 1 || Connection.TransactionLost())
                throw;
        }
    }
}

void TKyMarcacaoPoltrona::Marcar()
{
    SqlConnection& c = RequireConnection(Connection);
    SqlBinds binds = KyPartidaPoltrona(*this);
    binds.insert(binds.end(), {{"Origem", Origem},
                               {"Destino", Destino},
                               {"PodeSobreporReserva", PodeSobreporReserva ? 1 : 0},
                               {"Passagem_Id", Passagem_Id != 0 ? Variant(Passagem_Id) : Variant::null(), ftInteger},
                               {"DataViagem", DataViagem, ftDate},
                               {"HoraViagem", HoraViagem.timePart(), ftTime}});
    int semaforo = 0;
    KyRepetirPoltrona(c, true, [&] {
        KyExecSQL(c, QStringLiteral(R"(
            CALL Proc_MarcarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Origem, :Destino,
                                     :Embarque, :Desembarque, 0, :Poltrona, :PodeSobreporReserva, :Passagem_Id,
                                     :DataViagem, :HoraViagem, NULL, NULL))"),
                  binds);
        auto q = KyOpenQuery(c, QStringLiteral("SELECT Semaforo_Id, Mensagem FROM Proc_MarcarPoltrona"));
        if (!q->IsEmpty() && !q->FieldByName("Mensagem").IsNull())
            RaiseError(q->FieldByName("Mensagem").AsString());
        semaforo = q->IsEmpty() ? 0 : q->FieldByName("Semaforo_Id").AsInteger();
    });
    FSemaforo_Id = semaforo;
}

void TKyMarcacaoPoltrona::Desmarcar()
{
    SqlConnection& c = RequireConnection(Connection);
    KyRepetirPoltrona(c, true, [&] {
        KyExecSQL(c, QStringLiteral(R"(
            CALL Proc_DesmarcarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Embarque,
                                        :Desembarque, :Poltrona))"),
                  KyPartidaPoltrona(*this));
    });
}
