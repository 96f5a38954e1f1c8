/*
 * Sends the departure binds shared with the seat hold, plus three of its own, to the checking
 * routine and then fetches the verdict with a second statement. The call sits inside the deadlock
 * retry, while the verdict is read once, after the call has gone through.
 */
#include "KyVerificaPoltronaTS.h"

#include "Exception.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyMessages.h"
#include "KyQuery.h"

void TKyVerificaPoltrona::Verificar()
{
    SqlConnection& c = RequireConnection(Connection);
    SqlBinds binds = KyPartidaPoltrona(*this);
    binds.insert(binds.end(), {{"PodeSobreporReserva", PodeSobreporReserva ? 1 : 0},
                               {"Passagem_Id", Passagem_Id != 0 ? Variant(Passagem_Id) : Variant::null(), ftInteger},
                               {"Semaforo_Id", Semaforo_Id != 0 ? Variant(Semaforo_Id) : Variant::null(), ftInteger}});
    // No transaction of its own: the check locks the departure until the caller's ticket
    // transaction ends.
    KyRetryOnDeadlock(
        c,
        [&] {
            KyExecSQL(c, QStringLiteral(R"(
            CALL Proc_VerificarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Embarque,
                                        :Desembarque, :Poltrona, :PodeSobreporReserva, :Passagem_Id, :Semaforo_Id))"),
                      binds);
        },
        KyRetryScope::Statements);

    // No row or a null message means the seat may be sold; a message that is not null is raised as
    // the refusal.
    auto q = KyOpenQuery(c, QStringLiteral("SELECT Mensagem FROM Proc_VerificarPoltrona"));
    if (!q->IsEmpty() && !q->FieldAt(0).IsNull())
        RaiseError(q->FieldAt(0).AsString());
}
