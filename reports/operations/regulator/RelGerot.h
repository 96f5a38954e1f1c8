#pragma once

// "Relatório de GEROT - Serviços diferenciados", widget-free: the tickets sold and the seats
// offered per line, stretch, service type, month and direction for the differentiated categories
// 03, 04 and 05 over a range of months of one year, from the legacy ticket record.

#include "KyZQuery.h"

#include <QString>

#include <memory>

class SqlConnection;

// The first and last trip dates of the months, as "yyyyMMdd" (the last day of the final month).
QString GerotDataInicial(int Ano, int MesInicial);
QString GerotDataFinal(int Ano, int MesFinal);
// "GEROT_De" + month name + "_Ate" + month name + "_" + year.
QString GerotNomeArquivo(int Ano, int MesInicial, int MesFinal);
// "Janeiro" ... "Dezembro".
QString GerotNomeMes(int Mes);

// Linha_Codigo, LinhaPrefixo, LinhaDescricao, SecaoDescricao, Sentido, MesAno, TipoDeServico,
// TotalPassagensVendidas, TotalLugaresOfertados, with their captions; "Nenhum registro
// encontrado." when empty.
std::unique_ptr<TKyZReadOnlyQuery> AbrirRelGerot(SqlConnection& Conexao, int Ano, int MesInicial, int MesFinal);
// The statement alone, for the bench; it takes :DataViagem_Inicial and :DataViagem_Final.
QString SqlRelGerot();
