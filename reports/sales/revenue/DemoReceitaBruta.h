#pragma once

// "Demonstrativo de receita bruta e quantitativo de passagens emitidas", widget-free: the tickets
// and the gross revenue (fare, toll, boarding fee) of each listed line in a sale period beside the
// same days of an earlier year, with a total per line group and the grand total. Every line and
// both periods are read in one grouped query.

#include "ComparacaoVendas.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

// One row of the line list in its order, with the schedules listed under it.
struct TLinhaReceitaBruta {
    int Id = 0;
    int Grupo_Id = 0;
    QString Grupo_Descricao, Grupo_EmpresaNomeUsual;
    QList<int> Horarios;
};

struct TParametrosReceitaBruta {
    TPeriodoVenda Periodo;
    int AnoComparacao = 0;
    QString Empresa_Codigo;
    int PoderConcedente_Id = 0;
    // "", "Estadual" or "Federal"; "", "Norte" or "Sul".
    QString Linha_Tipo, Viagem_Sentido;
    QList<int> Agencias;
    std::vector<TLinhaReceitaBruta> Linhas;
};

// The period's own checks: "A data inicial e final devem pertencer ao mesmo ano."; the
// comparison year's: "O ano de comparação deve ser menor que o ano do período de venda.".
std::optional<QString> VerificarPeriodoReceitaBruta(const TPeriodoVenda& Periodo);
std::optional<QString> VerificarAnoReceitaBruta(const TPeriodoVenda& Periodo, int AnoComparacao);

// The group of the lines listed when none was picked.
inline const QString SGrupoLinhasComReceita = QStringLiteral("DE LINHAS COM RECEITA");
// Every road line not listed yet, in company and code order, in that group with its company's
// code and usual name; the number added.
int AdicionarLinhasComReceita(TKyClientDataSet& Lista, SqlConnection& Conexao);
// The lines of the list in its order, each with its schedules of the (line, schedule) pairs.
std::vector<TLinhaReceitaBruta> LinhasReceitaBruta(TKyClientDataSet& Lista,
                                                   const std::vector<std::pair<int, int>>& Horarios);

// cdsDemo's fields, captions and formats, empty.
void PrepararDemoReceitaBruta(TKyClientDataSet& Demo);
// Reads the figures and writes the rows: per line with sales in the period (kind 0), a group
// total "TOTAL <company> <group>" (1) and a blank row (2) at each change of group, a row of kind
// 2 with the company's name at a change of company, and "TOTAL GERAL" (2). Passo runs once per
// line and may throw (a cancel): then, as on any failure, the statement is left empty.
// "Nenhum registro encontrado." when no line sold in the period.
void ProcessarDemoReceitaBruta(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosReceitaBruta& P,
                               const std::function<void()>& Passo = {});
