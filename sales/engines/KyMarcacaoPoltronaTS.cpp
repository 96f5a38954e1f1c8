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
    const Variant nulo = Variant::null();
    int semaforo = 0;
    KyRepetirPoltrona(c, true, [&] {
        KyExecSQL(c, QStringLiteral(R"(
            CALL Proc_MarcarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Origem, :Destino,
                                     :Embarque, :Desembarque, 0, :Poltrona, :PodeSobreporReserva, :Passagem_Id,
                                     :DataViagem, :HoraViagem, NULL, NULL))"),
                  {{"Agencia", Agencia},
                   {"Agente", Agente},
                   {"Linha", Linha},
                   {"DataSaida", DataSaida, ftDate},
                   {"HoraSaida", HoraSaida.timePart(), ftTime},
                   {"Sentido", Sentido},
                   {"Origem", Origem},
                   {"Destino", Destino},
                   {"Embarque", Embarque},
                   {"Desembarque", Desembarque},
                   {"Poltrona", Poltrona},
                   {"PodeSobreporReserva", PodeSobreporReserva ? 1 : 0},
                   {"Passagem_Id", Passagem_Id != 0 ? Variant(Passagem_Id) : nulo, ftInteger},
                   {"DataViagem", DataViagem, ftDate},
                   {"HoraViagem", HoraViagem.timePart(), ftTime}});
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
                  {{"Agencia", Agencia},
                   {"Agente", Agente},
                   {"Linha", Linha},
                   {"DataSaida", DataSaida, ftDate},
                   {"HoraSaida", HoraSaida.timePart(), ftTime},
                   {"Sentido", Sentido},
                   {"Embarque", Embarque},
                   {"Desembarque", Desembarque},
                   {"Poltrona", Poltrona}});
    });
}
