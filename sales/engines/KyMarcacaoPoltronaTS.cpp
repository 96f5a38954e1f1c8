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
    KyRetryOnDeadlock(c, [&] {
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
    KyRetryOnDeadlock(c, [&] {
        KyExecSQL(c, QStringLiteral(R"(
            CALL Proc_DesmarcarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido, :Embarque,
                                        :Desembarque, :Poltrona))"),
                  KyPartidaPoltrona(*this));
    });
}
