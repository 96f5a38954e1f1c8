#pragma once

// "Comparativo das vendas de passagens", widget-free: the tickets or the revenue of each agency of
// the listed agency groups in a span of months of one year against the same months of an earlier
// year, by the rules of the sales routines (db/routines/20-sales.sql) read in one grouped query;
// a "TOTAL" per group and the "TOTAL GERAL" (an agency in two groups counts in both); and its
// text print.

#include <QList>
#include <QString>

#include <optional>

class SqlConnection;
class TextJob;
class TKyClientDataSet;

struct TParametrosComparativoVenda {
    QString Empresa_Codigo, Empresa_Nome, Linha_Codigo, Linha_Descricao;
    // "", "Estadual" or "Federal".
    QString Linha_Tipo;
    int MesInicial = 1, MesFinal = 1, AnoAtual = 0, AnoAnterior = 0;
    bool PassRequisitada = true, PassDevolvida = true, TaxaEmbarque = true, Descontos = true, Pedagio = true;
    bool PorReceita = false;
    // The listed agencies' ids and their groups' ids (distinct, in list order).
    QList<int> Agencias, Grupos;
};

// "Período inválido." for a final month before the initial one (false) or a comparison year not
// before the current one (true).
std::optional<bool> VerificarPeriodoComparativo(const TParametrosComparativoVenda& P);

// The statement's fields for the mode and the years, empty.
void PrepararComparativoVenda(TKyClientDataSet& Demo, const TParametrosComparativoVenda& P);
// "Nenhum registro encontrado." when no listed agency sold in the current period.
void ProcessarComparativoVenda(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosComparativoVenda& P);
// "COMPARATIVO DE VENDA DE PASSAGEM" on pages of 66 lines of 80 columns, the header again on each
// page, a group's total with its separators kept on the page it starts on.
void ImprimirComparativoVenda(TextJob& RD, TKyClientDataSet& Demo, const TParametrosComparativoVenda& P);
