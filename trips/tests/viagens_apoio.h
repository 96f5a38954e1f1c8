/*
 * Rebuilds the same small database before each test and offers helpers that add the parts that
 * vary. SetUp writes the reference rows with fixed ids, which the helpers then use as literals.
 * The helpers return the id of what they create, to be passed on: Horario and Vigencia come first,
 * Parada and Conjunto need both ids, and Ajuste joins a set to a stop. Viagem needs only a
 * schedule. They all write through the one connection of the test data module.
 */
#pragma once

// What the trip tests share: a small network written straight into its tables (a line 00100 from
// ORIGEM through a garage and MEIO to DESTINO, whose last locality runs an hour behind), a
// confirmed schedule of it with its stops valid in periods, and the logged user.

#include "DataModule.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace viagens {

using kyforms::Contar;
using kyforms::Lista;
using kyforms::Texto;
using kyforms::UltimoId;

// SetUp's SQL repeats this 7 as a literal in Usuarios, so both must change together; the same
// holds for kLinha and the Linha row.
constexpr int kUsuario = 7;
constexpr int kLinha = 1;

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// Values go in as binds, but SQL expressions such as CURRENT_DATE must already be part of the
// text.
inline void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

class ViagemTeste : public ::testing::Test {
protected:
    // The data module is kept from test to test and released once, after the last one of the
    // suite; the forms go after each test.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        // The reset must precede the inserts, whose fixed ids would otherwise clash with the rows
        // of the previous test.
        KyTestDb::instance().reset();
        QStringList sql;
        // Parents come before the rows that point to them. Route point ids are not section ids:
        // points 1, 2, 3 and 4 are sections 1, 3, 4 and 2, so point 2 is GARAGEM and point 4 is
        // DESTINO. Kilometres count from ORIGEM, not from the previous point: 0, 10, 50, 100.
        sql << QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (7, 'ZZ Operador', 'ZZ')")
            << QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'ZZ PAIS', 'ZZ')")
            << QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'ZZ REGIAO')")
            << QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)")
            << QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'ZA', 'ZZ A', 1, 1)")
            << QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ CIDADE', 1, NULL),"
                              " (2, 'ZZ OESTE', 1, -60)")
            << QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'ZZ VIACAO',"
                              " 'VIACAO')")
            << QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')")
            << QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                              " (1, '0001', 'ORIGEM', 'Agência', 1), (2, '0002', 'DESTINO', 'Agência', 2),"
                              " (3, '0003', 'GARAGEM', 'Garagem', 1), (4, '0004', 'MEIO', 'Agência', 1)")
            << QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id,"
                              " SeccionamentoDestino_Id, Tipo) VALUES (1, '00100', 1, 1, 2, 'Rodoviário')")
            << QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'ZZ ROTA')")
            << QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                              " (1, 1, 1, 0), (2, 1, 3, 10), (3, 1, 4, 50), (4, 1, 2, 100)")
            << QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)")
            << QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido,"
                              " KmPercurso, KmTotal, TempoPercurso) VALUES (1, 1, 'Ida', 0, 0, 0),"
                              " (1, 2, 'Ida', 10, 10, 10), (1, 3, 'Ida', 50, 50, 60), (1, 4, 'Ida', 100, 100, 120)")
            << QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
                              " VALUES (1, 'CV', 'CONVENCIONAL', 'CONV'), (2, 'LT', 'LEITO', 'LEITO')");
        KyTestDb::instance().exec(sql);
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // A period given by SQL date expressions (NULL: open); its id.
    static int Vigencia(const QString& inicio = QStringLiteral("NULL"), const QString& fim = QStringLiteral("NULL"))
    {
        // Both ends are pasted in as SQL, so with no arguments the row reads (NULL, 'X', NULL), a
        // period open on both sides.
        Exec(QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial, DataFinal) VALUES (%1, 'X', %2)")
                 .arg(inicio, fim));
        return UltimoId();
    }
    // A confirmed schedule leaving ORIGEM at the hour; its id.
    static int Horario(const char* hora = "08:00", int referencia = 1)
    {
        // The one hour fills both the departure and the reference departure. The reference is a
        // section id, 1 being ORIGEM, and line and vehicle type are fixed at 1.
        Exec(QStringLiteral("INSERT INTO Horario (Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id,"
                            " Seccionamento_Id_Referencia, Confirmado) VALUES (1, 'Ida', :Hora, :Hora, 1, :Ref, 1)"),
             {{"Hora", QString::fromLatin1(hora)}, {"Ref", referencia}});
        return UltimoId();
    }
    // A stop of the schedule at the route point with one detail in the period; the stop's id.
    static int Parada(int horario, int complemento, int vigencia, const char* portao = "A")
    {
        // Takes the route point's id, not the section's: 3 puts the stop at MEIO.
        Exec(QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) VALUES (:H, :C)"),
             {{"H", horario}, {"C", complemento}});
        // The id is read before the detail is inserted; afterwards the last id would be the
        // detail's. Conjunto does the same with its period row.
        const int item = UltimoId();
        Exec(QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id, PortaoEmbarque,"
                            " TrocaMotorista) VALUES (:I, :V, :P, 1)"),
             {{"I", item}, {"V", vigencia}, {"P", QString::fromLatin1(portao)}});
        return item;
    }
    // A km/time set of the schedule in the period; its id.
    static int Conjunto(int horario, int vigencia)
    {
        Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, 'ZZ')"), {{"H", horario}});
        const int conjunto = UltimoId();
        Exec(QStringLiteral("INSERT INTO HorarioKmTempoVigencia (HorarioKmTempo_Id, Vigencia_Id) VALUES (:K, :V)"),
             {{"K", conjunto}, {"V", vigencia}});
        return conjunto;
    }
    // Gives one stop its own travel and standing time within a set. The item is the id Parada
    // returned, not the route point, and it should belong to the same schedule as the set.
    static void Ajuste(int conjunto, int item, int tempoPercurso, int tempoParada)
    {
        Exec(QStringLiteral("INSERT INTO HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id, TempoPercurso,"
                            " TempoParada, KmParada) VALUES (:K, :I, :T, :P, 0)"),
             {{"K", conjunto}, {"I", item}, {"T", tempoPercurso}, {"P", tempoParada}});
    }
    // A trip of the schedule on a date (an SQL expression) at the hour; its id.
    static int Viagem(int horario, const QString& data, const char* hora = "08:00", const char* tipo = "Normal")
    {
        // The trip's hour is not read from the schedule. Both default to 08:00, so a test that
        // changes one and wants them equal must pass the other too.
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id)"
                            " VALUES (:H, :T, %1, :Hora, 1)")
                 .arg(data),
             {{"H", horario}, {"T", QString::fromLatin1(tipo)}, {"Hora", QString::fromLatin1(hora)}});
        return UltimoId();
    }
};

} // namespace viagens
