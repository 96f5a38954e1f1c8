#include "KyVerificaPoltronaTS.h"

#include "Exception.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyMessages.h"
#include "KyQuery.h"

void TKyVerificaPoltrona::Verificar()
{
    const Variant nulo = Variant::null();
    SqlConnection& c = RequireConnection(Connection);
    // No transaction of its own: the check locks the departure until the caller's ticket
    // transaction ends.
    KyRepetirPoltrona(c, false, [&] {
        KyExecSQL(c, QStringLiteral(R"(
        CALL Proc_VerificarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Embarque,
                                    :Desembarque, :Poltrona, :PodeSobreporReserva, :Passagem_Id, :Semaforo_Id))"),
                  {{"Agencia", Agencia},
                   {"Agente", Agente},
                   {"Linha", Linha},
                   {"DataSaida", DataSaida, ftDate},
                   {"HoraSaida", HoraSaida.timePart(), ftTime},
                   {"Sentido", Sentido},
                   {"Embarque", Embarque},
                   {"Desembarque", Desembarque},
                   {"Poltrona", Poltrona},
                   {"PodeSobreporReserva", PodeSobreporReserva ? 1 : 0},
                   {"Passagem_Id", Passagem_Id != 0 ? Variant(Passagem_Id) : nulo, ftInteger},
                   {"Semaforo_Id", Semaforo_Id != 0 ? Variant(Semaforo_Id) : nulo, ftInteger}});
    });

    auto q = KyOpenQuery(c, QStringLiteral("SELECT Mensagem FROM Proc_VerificarPoltrona"));
    if (!q->IsEmpty() && !q->FieldAt(0).IsNull())
        RaiseError(q->FieldAt(0).AsString());
}
