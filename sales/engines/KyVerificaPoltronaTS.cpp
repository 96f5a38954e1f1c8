#include "KyVerificaPoltronaTS.h"

#include "KyMessages.h"
#include "KyZQuery.h"

void TKyVerificaPoltrona::Verificar()
{
    TKyZReadOnlyQuery chamada;
    chamada.setConnection(Connection);
    chamada.setSQL(QStringLiteral("CALL Proc_VerificarPoltrona(:Agencia, :Agente, :Linha, :DataSaida, :HoraSaida, :Sentido,"
                                  " :Embarque, :Desembarque, :Poltrona, :PodeSobreporReserva, :Passagem_Id, :Semaforo_Id)"));
    const auto p = [&](const char* nome) -> Param& { return chamada.ParamByName(QString::fromLatin1(nome)); };
    p("Agencia").setAsString(Agencia);
    p("Agente").setAsString(Agente);
    p("Linha").setAsString(Linha);
    p("DataSaida").setAsDate(DataSaida);
    p("HoraSaida").setAsTime(HoraSaida.timePart());
    p("Sentido").setAsString(Sentido);
    p("Embarque").setAsString(Embarque);
    p("Desembarque").setAsString(Desembarque);
    p("Poltrona").setAsInteger(Poltrona);
    p("PodeSobreporReserva").setAsInteger(PodeSobreporReserva ? 1 : 0);
    if (Passagem_Id != 0)
        p("Passagem_Id").setAsInteger(Passagem_Id);
    else
        p("Passagem_Id").Clear();
    if (Semaforo_Id != 0)
        p("Semaforo_Id").setAsInteger(Semaforo_Id);
    else
        p("Semaforo_Id").Clear();
    chamada.ExecSQL();

    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("SELECT Mensagem FROM Proc_VerificarPoltrona"));
    q.Open();
    if (!q.IsEmpty() && !q.FieldAt(0).IsNull())
        RaiseError(q.FieldAt(0).AsString());
}
