#pragma once

// "Consulta baldeação por sentido", widget-free: one row per reason of each transfer of a period
// that an authorising person signed, on assignments not cancelled, with the vehicle of the trip at
// the stop, the stop the vehicle came from and the region where the schedule starts; filtered by
// granting authority, region, vehicle, line, reason and reason group, in the chosen order.

#include "DateTime.h"
#include "KyZQuery.h"

#include <QString>

#include <memory>

class SqlConnection;

struct TParametrosBaldeacaoSentido {
    TDateTime DataInicial, DataFinal;
    int PoderConcedente_Id = 0;
    QString Sentido;        // the departure region's name ("Norte", "Sul", "Centro-Oeste"); empty: any
    QString Veiculo_Codigo; // found anywhere in the vehicle's description
    QString Linha_Codigo;
    int MotivoBaldeacao_Id = 0;
    int GrupoMotivoBaldeacao_Id = 0;
    // 0 "Data operação", 1 "Secc. Baldeado", 2 "Linha", 3 "Motivo", 4 "Secc. saída".
    int Ordem = 0;
};

// Periodo, VeiculoBaldeado, Horario, DataOperacao, Seccionamento_Nome, Linha_Descricao,
// MotivoBaldeacao_Descricao, Obs, PessoaAutorizacao_Nome, VizoViagem, OrigemLinha, OrigemViagem,
// Saida, and the reason row's BaldeacaoItem_Id that orders rows of one key.
std::unique_ptr<TKyZReadOnlyQuery> AbrirBaldeacaoSentido(SqlConnection& Conexao, const TParametrosBaldeacaoSentido& P);
