#pragma once

// What the toll queries read apart from their screens: the vehicle types of a line's prefixes, the
// computed toll of a set of itineraries for one vehicle type (the database's Func_ConsPedagio each
// way, the same function the fare look-up prices with) and the plazas allocated along a line in
// one direction with their value in force today.

#include "KyZQuery.h"

#include <QDate>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class SqlConnection;

// The vehicle type ids of the line's prefixes, one per prefix in the order read (a type used by
// two prefixes comes twice); none without a line code.
std::vector<int> TiposVeiculoLinha(SqlConnection& Conexao, const QString& Linha_Codigo);

// The itinerary filter of the computed toll; an empty text or an absent id does not restrict.
struct TFiltroPedagio {
    QString Empresa_Codigo = {};
    std::optional<int> PoderConcedente_Id = {};
    QString Linha_Codigo = {};
    // Each matches an itinerary that starts or ends at that section.
    QString SeccInicial_Codigo = {};
    QString SeccFinal_Codigo = {};
    // The tolls' date; none: the function's own (today).
    std::optional<QDate> DataVigencia = {};
};

// The distinct itineraries of the filter run by the vehicle type, in the order of authority, line,
// vehicle type and itinerary position, with Linha_Codigo, Linha_Id, TipoVeiculo_Descricao,
// Linha_Descricao, SeccInicial_Codigo, SeccInicial_Nome, SeccFinal_Codigo, SeccFinal_Nome and the
// tolls PedagioIda (start to end, "Ida") and PedagioVolta (end to start, "Volta"), NULL where the
// function gives none. Opened.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarPedagio(SqlConnection& Conexao, const TFiltroPedagio& Filtro,
                                                    int TipoVeiculo_Id);
// The same for each vehicle type of the list in turn (a type listed twice comes twice), the tolls
// worked out once for them all.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarPedagio(SqlConnection& Conexao, const TFiltroPedagio& Filtro,
                                                    const std::vector<int>& TiposVeiculo);

// The plazas allocated to the line's toll points in the order of the line's kilometres in that
// direction ("Ida" or "Volta"), each plaza of a toll point once (at its first kilometre: a section
// where two stretches meet lies on both), with the value per axle of the outbound direction in
// force on the server's date: Seccionamento ("code - name"), KmPercurso, PracaPedagio, Valor. A
// plaza without a value dated up to today is left out. Opened.
std::unique_ptr<TKyZReadOnlyQuery> PedagioPorPraca(SqlConnection& Conexao, int Linha_Id, const QString& Sentido);
