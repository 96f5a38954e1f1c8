/*
 * Gives each operational test a freshly written database, plus helpers that add trips and read the
 * report back as text. SetUp writes its rows with fixed ids, and the tests and helpers name them
 * by number. Viagem adds trips on top of those rows and Item finds one stop of such a trip. The
 * demo object works on the data sets horario and viagem, and Linhas turns the rows of horario into
 * strings that can be compared. Forms are released after each test, the data module only after the
 * whole suite.
 */
#pragma once

// What the operational statements' tests share: a small network written into its tables (lines
// 00100 and 00200 on one route, km 0, 40 and 100, operational km with a 10 km detour; a third line
// 00300 without itinerary), schedules of both, line and vehicle groups, two drivers and an own and
// an outsourced coach; trips of March 2025 written by each test.

#include "DemoKmHorario.h"
#include "DemoPorHorario.h"
#include "ListasSelecao.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace operacional {

using kyforms::Erro;
using kyforms::UltimoId;

// Asked for anew on each call, so no reference is kept past the release of the data module in
// TearDownTestSuite.
inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

inline void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

// The day comes first and the rest defaults to the month the trips are written in: Dia(5) is 5
// March 2025.
inline TDateTime Dia(int d, int m = 3, int a = 2025)
{
    return TDateTime::fromDate(a, m, d);
}

class Operacional : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        // Without the reset the fixed ids below would meet the rows left by the test before.
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'ZZ VIACAO', 'VIACAO'),"
            " (2, 'Fisica', 'ZZ MOTORISTA A', 'MOT A'), (3, 'Fisica', 'ZZ MOTORISTA B', 'MOT B')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (1, '0001', 'ORIGEM', 'Agência'),"
            " (2, '0002', 'MEIO', 'Agência'), (3, '0003', 'DESTINO', 'Agência')",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ZZ PODER')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id) VALUES (1, '00100', 1, 1, 3, 'Rodoviário', 1), (2, '00200', 1, 1, 3, 'Rodoviário', "
            "1),"
            " (3, '00300', 1, 3, 1, 'Fretamento', NULL)",
            "INSERT INTO Rota (Id, Descricao) VALUES (1, 'ZZ ROTA')",
            "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES (1, 1, 1, 0),"
            " (2, 1, 2, 40), (3, 1, 3, 100)",
            "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1), (2, 2, 1)",
            "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal,"
            " TempoPercurso) VALUES (1, 1, 'Ida', 0, 0, 0), (1, 2, 'Ida', 40, 45, 40), (1, 3, 'Ida', 100, 110, 100),"
            " (2, 1, 'Ida', 0, 0, 0), (2, 2, 'Ida', 40, 45, 40), (2, 3, 'Ida', 100, 110, 100)",
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
            " VALUES (1, 'CV', 'CONVENCIONAL', 'CONV')",
            "INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa, Terceirizado) VALUES (1, 1001, 'AAA-0001', 1, "
            "0),"
            " (2, 2001, 'BBB-0002', 1, 1)",
            "INSERT INTO GrupoVeiculo (Id, Descricao) VALUES (1, 'ZZ FROTA')",
            "INSERT INTO GrupoVeiculoItem (GrupoVeiculo_Id, Veiculo_Id) VALUES (1, 1)",
            "INSERT INTO GrupoLinha (Id, Descricao, Pessoa_Id) VALUES (1, 'ZZ GRUPO A', 1), (2, 'ZZ GRUPO B', 1)",
            "INSERT INTO GrupoLinhaItem (GrupoLinha_Id, Linha_Id) VALUES (1, 1), (2, 1), (2, 2)",
            // Two schedules of line 00100 at 08:00 Ida (one key), one at 10:00; one of 00200.
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
            " (1, 1, 'Ida', '08:00', 1, 1), (2, 1, 'Ida', '08:00', 1, 1), (3, 1, 'Ida', '10:00', 1, 1),"
            " (4, 2, 'Ida', '09:00', 1, 1)",
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // A confirmed trip of the schedule on that day of March 2025 with its three stops and the
    // situation given ("" none); its id.
    static int Viagem(int horario, int dia, const char* situacao = "", const char* tipo = "Normal")
    {
        // The departure time is copied from the schedule, so horario must be one of the ids 1 to
        // 4; for another id the SELECT gives no row and no trip is written. The type is converted
        // as Latin-1 and the situation as UTF-8, so accents belong only in the situation.
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                            " SELECT Id, :T, :D, HoraSaida, 1, 1 FROM Horario WHERE Id = :H"),
             {{"H", horario}, {"T", QString::fromLatin1(tipo)}, {"D", Dia(dia), ftDate}});
        // Kept at once, since the inserts that follow produce ids of their own.
        const int v = UltimoId();
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                            " (:V, 1, 0), (:V, 2, 40), (:V, 3, 100)"),
             {{"V", v}});
        // An empty text writes no situation row at all. The pointer is dereferenced here, so it
        // must not be null.
        if (*situacao)
            Exec(QStringLiteral(
                     "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, :S, CURRENT_DATE)"),
                 {{"V", v}, {"S", QString::fromUtf8(situacao)}});
        return v;
    }
    // The complement is 1, 2 or 3 for the first, middle and last stop. Viagem writes each of them
    // once per trip, so the pair names a single row.
    static int Item(int viagem, int complemento)
    {
        return KyScalar(C(),
                        QStringLiteral("SELECT Id FROM ViagemItem WHERE Viagem_Id = :V AND ComplementoRota_Id = :C"),
                        {{"V", viagem}, {"C", complemento}})
            .toInt();
    }

    // Covers the whole of March 2025, so every trip written by Viagem falls within the period.
    TParametrosKmHorario Parametros(int tipo = 0) const
    {
        TParametrosKmHorario p;
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        p.TipoRelatorio = tipo;
        return p;
    }

    // The schedule rows as "line|description|time|measures...".
    QStringList Linhas() const
    {
        QStringList r;
        for (horario.First(); !horario.Eof(); horario.Next()) {
            QStringList c;
            // The order of these names is the order of the columns in the expected strings. The
            // departure is cut down to hours and minutes, unless it is null.
            for (const char* f : {"Quebra", "Linha_Codigo", "Viagem_HoraSaida", "Horario_Id", "QtdViagem1", "Km1",
                                  "QtdViagem2", "Km2", "QtdViagemDIF", "KmDIF"})
                c << (QLatin1String(f) == QLatin1String("Viagem_HoraSaida") && !horario.FieldByName(f).IsNull()
                          ? horario.FieldByName(f).AsDateTime().toQTime().toString(QStringLiteral("hh:mm"))
                          : horario.FieldByName(f).AsString());
            // On rows with Quebra above zero the description takes the place of the line code.
            // Index 1 is the position of Linha_Codigo in the list above, so the two have to move
            // together.
            if (horario.FieldByName("Quebra").AsInteger() > 0)
                c[1] = horario.FieldByName("Viagem_Descricao").AsString();
            r << c.join(u'|');
        }
        return r;
    }

    // Mutable because Linhas is const and still moves the cursor. Both are declared before demo,
    // which binds to them when it is initialised.
    mutable TKyClientDataSet horario, viagem;
    TDemoPorHorario demo{horario, viagem};
};

} // namespace operacional
