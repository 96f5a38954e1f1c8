#pragma once

// The fare validities' tests share one small authority: two vehicle types and two floor types, a
// validity of 2025 with three coefficients and add-ons on two itineraries, an empty one of 2026, and
// another authority with a validity of its own.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

namespace vigencias {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::LiberarForms;
using kyforms::Lista;
using kyforms::Mensagens;
using kyforms::Processar;
using kyforms::Texto;

constexpr int kVigPoder = 9751;
constexpr int kVigOutroPoder = 9752;
constexpr int kVig2025 = 9751;
constexpr int kVig2026 = 9752;
constexpr int kVigOutra = 9753;

inline SqlConnection& Conexao()
{
    return kyforms::DmDeTeste().Connection;
}

class Vigencias : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral(
                "INSERT INTO PoderConcedente (Id, Descricao) VALUES (9751, 'ZV PODER A'), (9752, 'ZV PODER B')"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES"
                           " (9751, 'V1', 'ZV EXECUTIVO'), (9752, 'V2', 'ZV LEITO'), (9753, 'V3', 'ZV CAMA')"),
            QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (9751, 'ZV ASFALTO'), (9752, 'ZV TERRA')"),
            // Authority A takes both types of each; B the executive on asphalt, under ids of its own.
            QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                           " (9761, 9751, 9751), (9762, 9751, 9752), (9763, 9752, 9751)"),
            QStringLiteral("INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES"
                           " (9771, 9751, 9751), (9772, 9751, 9752), (9773, 9752, 9751)"),
            QStringLiteral(
                "INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima, Temporario)"
                " VALUES (9751, 9751, '2025-01-01', 8, 0), (9752, 9751, '2026-01-01', 9, 1),"
                " (9753, 9752, '2025-06-01', 5, 0)"),
            QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                           " PisoPoderConcedente_Id, Valor) VALUES (9751, 9761, 9771, 0.125), (9751, 9761, 9772, 0.2),"
                           " (9751, 9762, 9771, 0.333333), (9753, 9763, 9773, 0.1)"),
            QStringLiteral("INSERT INTO TipoAdicionalTarifa (Id, Descricao, Seguro) VALUES (9751, 'ZV EMBARQUE', 0),"
                           " (9752, 'ZV BORDO', 0)"),
            QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id)"
                           " VALUES (9751, 9751, 9751, 9752), (9752, 9751, 9751, 9753)"),
            // Boarding on both itineraries one way, on-board service on the first both ways.
            QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                           " Valor, Ida, Volta) VALUES (9751, 9751, 9751, 4.5, 1, 0), (9751, 9752, 9751, 4.5, 1, 0),"
                           " (9751, 9751, 9752, 2.25, 1, 1)"),
        });
    }

    void TearDown() override { LiberarForms(); }

    // A validity's add-ons as "itinerary/kind/value/ida+volta", in that order.
    static QString Adicionais(int vigencia)
    {
        return Lista(QStringLiteral("SELECT CONCAT(ItinerarioLinha_Id, '/', TipoAdicionalTarifa_Id, '/', Valor, '/',"
                                    " Ida, Volta) FROM AdicionalTarifa WHERE VigenciaTarifa_Id = :V"
                                    " ORDER BY ItinerarioLinha_Id, TipoAdicionalTarifa_Id, Ida, Volta, Valor"),
                     {{"V", vigencia}});
    }

    // A validity's coefficients as "vehicle type/floor type=value", by vehicle and floor type.
    static QString Coeficientes(int vigencia)
    {
        return Lista(QStringLiteral("SELECT CONCAT(v.TipoVeiculo_Id, '/', p.TipoPiso_Id, '=', c.Valor)"
                                    " FROM CoeficienteTarifario c"
                                    " JOIN VeiculoPoderConcedente v ON v.Id = c.VeiculoPoderConcedente_Id"
                                    " JOIN PisoPoderConcedente p ON p.Id = c.PisoPoderConcedente_Id"
                                    " WHERE c.VigenciaTarifa_Id = :V ORDER BY v.TipoVeiculo_Id, p.TipoPiso_Id"),
                     {{"V", vigencia}});
    }
};

} // namespace vigencias
