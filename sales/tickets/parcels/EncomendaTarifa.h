#pragma once

// The parcel tariff: the kilometres of a stretch between two agencies, its fare (a promotional
// fare between the two agencies, else the distance band above its kilometres) and the price of
// a route as the sum of its stretches. Every period's bands and promotional fares take part.
//
//     const Currency km = encomendaTarifa::CalcularKmTrecho(DM->Connection, origem_Id, destino_Id);
//     const auto tarifa = encomendaTarifa::CalcularTarifaTrecho(DM->Connection, origem_Id, destino_Id, km);

#include "Currency.h"

#include <QString>

#include <cstdint>
#include <vector>

class SqlConnection;

namespace encomendaTarifa {

// The kilometres of the stretch on the first line (lowest id) that joins the two sections in
// either order and that some parcel leg has travelled on: the sum of its stretches' kilometres
// per floor type. 0 when no such line exists.
Currency CalcularKmTrecho(SqlConnection& Conexao, int Seccionamento_Id_Inicial, int Seccionamento_Id_Final);

// The kilometres a band is looked up by: rounded to the whole number, halves to the even one.
std::int64_t KmArredondado(Currency Km);

struct TTarifaTrecho {
    Currency Tarifa;
    bool Promocional = false;
    // "SIM" or "NÃO".
    QString Marca() const;
};

// An active promotional fare between the two sections in either direction (the first by id),
// else the band of the smallest limit strictly above the rounded kilometres (0 when none).
TTarifaTrecho CalcularTarifaTrecho(SqlConnection& Conexao, int Seccionamento_Id_Inicial, int Seccionamento_Id_Final,
                                   Currency Km);

struct TTrecho {
    int Seccionamento_Id_Inicial = 0;
    int Seccionamento_Id_Final = 0;
    Currency Km;
};

struct TPrecoRota {
    std::vector<TTarifaTrecho> Trechos; // in the route's order
    Currency Total;
};

// The stretch between the sections of those codes (either may match none, and then has id 0 and
// 0 km), with its kilometres.
TTrecho MontarTrecho(SqlConnection& Conexao, const QString& Origem_Codigo, const QString& Destino_Codigo);

// Each stretch priced on its own, all in one statement, and their sum.
TPrecoRota CalcularPrecoRota(SqlConnection& Conexao, const std::vector<TTrecho>& Trechos);

} // namespace encomendaTarifa
