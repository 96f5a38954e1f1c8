/*
 * Gates a seat sale in two steps that share the reference date, agency, agent and override right
 * given at construction. The departure check remembers what has passed, so a group on one coach
 * pays for it once, while the seat check runs on each call because its answer differs by seat. A
 * refusal from either leaves by exception, so the caller writes the seat after both return.
 */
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
    // Eight fixed decimals keep close departures apart: Qt's default of six significant digits
    // would turn both 45000.75 and 45000.79 into 45000.8, and the second would pass unchecked.
    const QString partida = QStringList{a.Linha_Codigo,
                                        a.Origem_Codigo,
                                        a.Embarque_Codigo,
                                        a.Destino_Codigo,
                                        a.Desembarque_Codigo,
                                        a.Sentido,
                                        QString::number(a.DataHoraSaida.value(), 'f', 8),
                                        a.Categoria_Codigo}
                                .join(QLatin1Char('\n'));
    // Another seat of a departure and stretch that passed answers the same: the restriction names
    // no seat, and within the caller's transaction it is read from the same snapshot.
    if (FHorarios.contains(partida))
        return;
    TKyHorarioVerifica v;
    if (!v.Executar({.Connection = &DM->Connection,
                     .Linha = a.Linha_Codigo,
                     .Sentido = a.Sentido,
                     .Origem = a.Origem_Codigo,
                     .Destino = a.Destino_Codigo,
                     .Embarque = a.Embarque_Codigo,
                     .Desembarque = a.Desembarque_Codigo,
                     .DataSaida = a.DataHoraSaida.datePart(),
                     .HoraSaida = a.DataHoraSaida.timePart(),
                     .DataRef = FDataRef,
                     .Categoria = a.Categoria_Codigo,
                     .Poltrona = a.Poltrona}))
        RaiseError(v.MsgErro());
    // Reached after a pass, so a refused departure is checked again next time. Nothing clears the
    // set: an object kept beyond one transaction would go on skipping departures it passed
    // earlier.
    FHorarios.insert(partida);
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
