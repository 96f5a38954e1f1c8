#pragma once

// "Demonstrativo de passagem anual por linha", widget-free: per line of the chosen line groups and
// per month of one year the tickets, revenue, trips, kilometres and seats, with the mean ticket
// value and the revenue per kilometre, read in one grouped query; pivoted into twelve month
// blocks with group, company and overall totals and each group's shares, and each line's share
// of its group and company ("Representatividade").

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

// One row of the line list in its order, with the schedules listed under it.
struct TLinhaAnual {
    int Id = 0;
    QString Codigo, Descricao;
    int Grupo_Id = 0;
    QString Grupo_Descricao, Grupo_EmpresaNomeUsual;
    QList<int> Horarios;
};

struct TParametrosPasAnual {
    // 1 to 12.
    int MesInicial = 1, MesFinal = 1;
    int Ano = 0;
    // "Data da saída" instead of "Data da venda".
    bool DataSaida = false;
    std::vector<TLinhaAnual> Linhas;
};

// The month prefixes and names in calendar order.
extern const char* const MesesPrefixo[12];
extern const char* const MesesNome[12];

// Both datasets' fields, captions and formats, empty.
void PrepararDemoPasAnual(TKyClientDataSet& Demo, TKyClientDataSet& Representatividade);
// The statement and its representativeness; Passo runs once per line and may throw (a cancel):
// then, as on any failure, both are left empty. "É obrigatório informar o grupo de linha." for
// no line.
void ProcessarDemoPasAnual(TKyClientDataSet& Demo, TKyClientDataSet& Representatividade, SqlConnection& Conexao,
                           const TParametrosPasAnual& P, const std::function<void()>& Passo = {});

// a / b and a x 100 / b rounded to two decimals, 0 unless both are above 0.
double CalcularRazao(double a, double b);
double CalcularPercentual(double a, double b);
