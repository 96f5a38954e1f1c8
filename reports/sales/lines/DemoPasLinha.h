#pragma once

// "Demonstrativo de passagens por linha", widget-free: the tickets sold in a sale period and
// their revenue per line and direction, with line totals and the grand total, read in one grouped
// query; and the breakdown of one line and direction by ticket type.

#include "DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosPasLinha {
    QString Linha_Codigo, Empresa_Codigo;
    TDateTime DataVenda_Inicial, DataVenda_Final;
    int PoderConcedente_Id = 0;
    // The RMD types ("Passagem.CodOAg") and line ids listed; none puts no restriction.
    QStringList TiposRmd;
    QList<int> Linhas;
    // 0 "Todas as passagens", 1 "Somente passagem marcada", 2 "Somente passagem em aberto".
    int Filtro = 0;
};

// cdsLinha and cdsDados: Quebra (0 line and direction, 1 line total, 2 grand total), Periodo,
// Linha_Codigo "Linha", Linha_Descricao "Descrição", Linha_Sentido "Sentido", QtdPassagem
// "Passagens", Receita "Receita".
void PrepararDemoPasLinha(TKyClientDataSet& Linha, TKyClientDataSet& Dados);
// The rows of the query into Linha, and shown in Dados with "Total da linha" after each line
// and "Total geral" after more than one; "Nenhum registro encontrado." when no ticket matches.
void ProcessarDemoPasLinha(TKyClientDataSet& Linha, TKyClientDataSet& Dados, SqlConnection& Conexao,
                           const TParametrosPasLinha& P);
// The tickets of the line and direction ("Ida" or "Volta") in the period by ticket type, into
// Tipos (TipoPassagem "Tipo", Quantidade, Tarifa, Seguro, TaxaEmb "Taxa emb.", Adicional
// "Adicionais", Desconto, Receita); only the period and the ticket filter apply.
void TiposPassagemLinha(TKyClientDataSet& Tipos, SqlConnection& Conexao, const TParametrosPasLinha& P,
                        const QString& Linha_Codigo, const QString& Sentido);
