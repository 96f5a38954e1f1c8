#pragma once

// "Consulta pendências de classificação técnica para as baldeações", widget-free: the reason
// rows of a period's transfers marked for pre-evaluation that have no technical classification
// yet, on vehicle assignments not cancelled, with the trip, the stop and the vehicle that left;
// the programmed vehicle changes listed but not counted.

#include "DateTime.h"
#include "Variant.h"

#include <QString>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosPendenciaClassificacao {
    TDateTime DataInicial, DataFinal;             // the transfer dates, both inclusive
    Variant VizoViagem_Inicial, VizoViagem_Final; // integers or null
    QString Veiculo_Codigo;                       // the code of the vehicle that left; empty: any
    Variant HoraSaida;                            // the schedule's departure time, or null
    QString Linha_Codigo;
    int MotivoBaldeacao_Id = 0;
    int EmTrecho = -1; // 1 "Sim", 0 "Não", -1 either
};

// cdsDados: Viagem_Id, Viagem_DataSaida, Viagem_HoraSaida (hidden), Viagem_Saida "Saída",
// Linha_Id, Linha_Tipo (hidden), Linha_Codigo "Linha", Viagem_Descricao, Viagem_Tipo "Tp" (its
// first letter), Viagem_VizoViagem, Viagem_VizoEletronico, Horario_Sentido, Baldeacao_Id (hidden),
// Baldeacao_Data, Baldeacao_VeiculoCodigo, Baldeacao_Seccionamento, Baldeacao_MotivoDescricao,
// Baldeacao_MotivoObs; read-only.
void PrepararPendenciasClassificacao(TKyClientDataSet& Dados);
// The rows by the trips' departure; the number of them that are no programmed change.
int CarregarPendenciasClassificacao(TKyClientDataSet& Dados, SqlConnection& Conexao,
                                    const TParametrosPendenciaClassificacao& P);
// "TROCA DE VEÍCULO PROGRAMADA" in any case: listed in red, not counted.
bool TrocaVeiculoProgramada(const QString& Motivo);
