#pragma once

// "Demonstrativo IAP" of one schedule, widget-free: the stops of the schedule, one bar per boarding
// and alighting pair placed in the first lane free at its boarding stop (bars never overlap), the
// colour of each boarding stop, the passenger-kilometres carried against the kilometres of a trip
// times the seats offered ("Resultado IAP"), and the spreadsheet column letters of the export.

#include "DateTime.h"

#include <QString>

#include <optional>
#include <vector>

class SqlConnection;

struct TParametrosDemoIAP {
    QString Linha_Codigo;
    // "Ida" or "Volta".
    QString Sentido;
    TDateTime DataInicial, DataFinal;
    std::optional<TDateTime> HoraSaida;
    int Horario_Id = 0;
    bool Bloqueada = true, Cancelada = true, Concluida = true;
    // Of the schedule row: its kilometres over the period, trips and seats offered.
    double KmPercurso = 0;
    int QtdViagem = 0, QtdPoltrona = 0;
};

struct TParadaMapaIAP {
    QString Codigo, Nome;
};
// One boarding-alighting pair of the period with its passengers and kilometres.
struct TParIAP {
    QString Embarque, Desembarque;
    int QtdPassagem = 0;
    double KmPercurso = 0;
};
// A cell of a bar: its column, the bar's first and last columns, colour (1 to 30), stops and
// passengers.
struct TCelulaIAP {
    int Coluna = 0, Primeira = 0, Ultima = 0, Cor = 0;
    QString Embarque, Desembarque;
    int QtdPassagem = 0;
};
struct TMapaIAP {
    std::vector<TParadaMapaIAP> Paradas;
    // Lanes of the map, a cell per stop (empty: free).
    std::vector<std::vector<std::optional<TCelulaIAP>>> Faixas;
    double PassagemKm = 0, KmIntegral = 0;
    int Passagens = 0, Poltronas = 0;
    // Empty without a trip or with a km integral of 0.
    std::optional<double> ResultadoIAP;
};

// The schedule's stops along its direction (garages left out), each once.
std::vector<TParadaMapaIAP> LerParadasIAP(SqlConnection& Conexao, int Horario_Id);
std::vector<TParIAP> LerParesIAP(SqlConnection& Conexao, const TParametrosDemoIAP& P);
// The bars of the pairs (in boarding order) over the stops, the sums and the index. A pair whose
// stop is not among the schedule's counts in the sums and draws no bar.
TMapaIAP MontarMapaIAP(const std::vector<TParadaMapaIAP>& Paradas, const std::vector<TParIAP>& Pares,
                       const TParametrosDemoIAP& P);
TMapaIAP CalcularIAP(SqlConnection& Conexao, const TParametrosDemoIAP& P);

// The colours of the map by number (1 to 30), as six hexadecimal digits.
QString CorIAP(int Numero);
// 1 "A", 26 "Z", 27 "AA".
QString ColunaExcel(int Numero);
