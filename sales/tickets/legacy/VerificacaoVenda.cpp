#include "VerificacaoVenda.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "uRegistros.h"

#include <QStringList>

TVerificacaoVenda::TVerificacaoVenda(TDateTime DataRef, const QString& Agencia, const QString& Agente,
                                     bool PodeSobreporReserva)
    : FDataRef(DataRef), FAgencia(Agencia), FAgente(Agente), FPodeSobreporReserva(PodeSobreporReserva)
{
}

void TVerificacaoVenda::VerificarHorario(const TAssentoVenda& a)
{
    const QString partida = QStringList{a.Linha_Codigo,
                                        a.Origem_Codigo,
                                        a.Embarque_Codigo,
                                        a.Destino_Codigo,
                                        a.Desembarque_Codigo,
                                        a.Sentido,
                                        QString::number(a.DataHoraSaida.value(), 'f', 8),
                                        a.Categoria_Codigo}
                                .join(QLatin1Char('\n'));
    if (const auto feita = FHorarios.find(partida); feita != FHorarios.end()) {
        if (!feita->ExecutarPoltrona(a.Poltrona))
            RaiseError(feita->MsgErro());
        return;
    }
    TKyHorarioVerifica v;
    v.Connection = &DM->Connection;
    v.Linha = a.Linha_Codigo;
    v.Origem = a.Origem_Codigo;
    v.setEmbarque(a.Embarque_Codigo);
    v.Destino = a.Destino_Codigo;
    v.setDesembarque(a.Desembarque_Codigo);
    v.setSentido(a.Sentido);
    v.DataSaida = a.DataHoraSaida.datePart();
    v.HoraSaida = a.DataHoraSaida.timePart();
    v.Categoria = a.Categoria_Codigo;
    v.Poltrona = a.Poltrona;
    v.Metodo = hvDataSaida;
    v.DataRef = FDataRef;
    if (!v.Executar())
        RaiseError(v.MsgErro());
    FHorarios.insert(partida, v);
}

void TVerificacaoVenda::VerificarPoltrona(const TAssentoVenda& a) const
{
    TVerificaPoltrona d;
    d.Agencia = FAgencia;
    d.Agente = FAgente;
    d.Linha = a.Linha_Codigo;
    d.DataHoraSaida = a.DataHoraSaida;
    d.Sentido = a.Sentido;
    d.Embarque = a.Embarque_Codigo;
    d.Desembarque = a.Desembarque_Codigo;
    d.Poltrona = a.Poltrona;
    d.Passagem_Id = 0;
    d.Semaforo_Id = a.Semaforo_Id;
    d.PodeSobreporReserva = FPodeSobreporReserva;
    DM->VerificarPoltrona(d);
}
