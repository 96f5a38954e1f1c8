#pragma once

// The event messages of the BP-e store that the tax authority did not register, without widgets:
// newest first, each with the commonest status codes explained and the ticket its document belongs to.

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyClientDataSet;

// The text of a status code ("Rejeição não cadastrada. Verifique as mensagens de erro do MOC" for
// those not explained).
QString DescricaoRejeicaoBPe(int Codigo);

// The rows of the registration period (whole days): Rejeicao_Codigo, Rejeicao_DataHoraRegistro,
// Rejeicao_Descricao, EmpresaCNPJ, DataDeEmissao, DataHoraEmbarque, BPeChaveAcesso, BPeTipo,
// BPePassagem_Empresa, BPePassagem_Modelo, BPePassagem_Serie, BPePassagem_Numero.
std::unique_ptr<TKyClientDataSet> CarregarRejeicoesBPe(SqlConnection& Conexao, TDateTime DataInicial,
                                                       TDateTime DataFinal);
