#include "KyMarcacaoPoltronaTS.h"

#include "KyMessages.h"
#include "KyQuery.h"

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
    // A hold whose COMMIT lost only its answer stands on the server: read back, it is the seller's
    // hold, kept rather than left to block the seat for the hold time.
    KyWriteConfirmingCommit(
        c,
        [&] {
            KyExecSQL(c, QStringLiteral(R"(
            CALL Proc_MarcarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Origem, :Destino,
                                     :Embarque, :Desembarque, 0, :Poltrona, :PodeSobreporReserva, :Passagem_Id,
                                     :DataViagem, :HoraViagem, NULL, NULL))"),
                      binds);
            auto q = KyOpenQuery(c, QStringLiteral("SELECT Semaforo_Id, Mensagem FROM Proc_MarcarPoltrona"));
            if (!q->IsEmpty() && !q->FieldByName("Mensagem").IsNull())
                RaiseError(q->FieldByName("Mensagem").AsString());
            semaforo = q->IsEmpty() ? 0 : q->FieldByName("Semaforo_Id").AsInteger();
        },
        [&] {
            return semaforo > 0
                   && !KyScalar(c, QStringLiteral("SELECT Id FROM RoDaz.MVDQA90 WHERE Id = :Id"), {{"Id", semaforo}})
                           .isNull();
        });
    FSemaforo_Id = semaforo;
}

void TKyMarcacaoPoltrona::Desmarcar()
{
    SqlConnection& c = RequireConnection(Connection);
    const auto liberar = [&] {
        KyExecSQL(c, QStringLiteral(R"(
            CALL Proc_DesmarcarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Embarque,
                                        :Desembarque, :Poltrona))"),
                  KyPartidaPoltrona(*this));
    };
    // A release whose COMMIT lost its answer is run again on the new connection: a hold of the
    // seller's own that is still there goes, one already gone stays gone.
    KyWriteConfirmingCommit(c, liberar, [&] {
        KyRetryOnDeadlock(c, liberar);
        return true;
    });
}
