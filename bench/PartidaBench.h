/*
 * Fills the test database with one complete, fixed setup by handing a single ordered list of SQL
 * statements to KyTestDb. The rows build up from master data through line, route and seat map to
 * schedules and then trips, and several statements select from tables filled earlier in the same
 * list. Ids are written as constants, so a later row names its parent by number. The one argument
 * scales the schedules, and with them the trips and their stops.
 */
#pragma once

// The departure the seat-map, seat-hold and schedule-search benchmarks measure: line B0001 of
// company 00009 over a route of 12 stops (B001 to B012, 40 km apart), a 46-seat seat map of two
// vehicle types, 4 coaches taking over at stops 1, 4, 7 and 10, a driver's bed, a quota and
// special seats, on 05/05/2031 at 06:00; Schedules: how many departures of the line that day.
#include "KyTestDb.h"

#include <QStringList>

// Horarios becomes part of the sequence table's name (seq_1_to_3 for 3), so it must be a positive
// count. Departures are 900 seconds apart: 3 gives 06:00, 06:15 and 06:30, and a 73rd would land
// on 24:00. Each schedule takes all 12 stops, so 3 schedules make 36 HorarioItem and 36 ViagemItem
// rows. The quota, the coaches and the driver's bed belong to number 1 alone, while each trip gets
// a special-seat row and even schedule ids get a via.
inline void prepararPartida(int Horarios = 1)
{
    // An INSERT with SELECT over a table that is still empty adds nothing and raises no error, so
    // Horario must come before HorarioItem and Viagem, and Viagem before ViagemItem. ViagemItem
    // ids are trip * 100 + stop: stop 4 of trip 1 is 104, and ViagemVeiculo relies on that formula
    // for 101, 104, 107 and 110. Seats go four to a row, so seat 46 is row 12, column 2; floor 2
    // starts at seat 13, the same seat where vehicle type 2 starts.
    QStringList sql = {
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Curitiba', 1, 0)"),
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id)"
            " SELECT seq, CONCAT('B', LPAD(seq, 3, '0')), CONCAT('Parada ', seq), 'Agência', 1 FROM seq_1_to_12"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'Viação Bench', 'Bench'),"
                       " (2, 'Fisica', 'Agente Bench', 'Agente')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00009')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (2, '000009', 'Z09')"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, '01', 'Convencional', 'CONV'), (2, '02', 'Executivo', 'EXEC')"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo) VALUES"
            " (1, 'B0001', 1, 1, 12, 'Rodoviário')"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'Bench')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                       " SELECT seq, 1, seq, (seq - 1) * 40, (seq - 1) * 35 FROM seq_1_to_12"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id, "
                       "ComplementoRotaFinal_Id)"
                       " VALUES (1, 1, 1, 1, 12)"),
        QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 1)"),
        QStringLiteral("INSERT INTO LinhaVia (Linha_Id, Seccionamento_Id) VALUES (1, 4), (1, 8)"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao, TipoVeiculoMisto) VALUES (1, 'Bench 46', 1)"),
        QStringLiteral(
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero, Linha, Coluna, Andar)"
            " SELECT 1, seq, (seq - 1) DIV 4 + 1, (seq - 1) MOD 4 + 1, IF(seq <= 12, 1, 2) FROM seq_1_to_46"),
        QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial) VALUES "
                       "(1, 1, 1), (1, 2, 13)"),
        QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Pessoa_Id_Empresa, TipoVeiculo_Id, VizoPoltrona_Id)"
                       " SELECT seq, 900 + seq, 1, 1, 1 FROM seq_1_to_4"),
        QStringLiteral("INSERT INTO Vigencia (Id) VALUES (1)"),
        QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado) VALUES (1, "
                       "1, 1, 1, 1, 1, 1, 1)"),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (1, 1)"),
        QStringLiteral(
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, Confirmado,"
            " Seccionamento_Id_Referencia) SELECT seq, 1, 'Ida', SEC_TO_TIME(6 * 3600 + (seq - 1) * 900), 1, 1, 1, 1"
            " FROM seq_1_to_%1")
            .arg(Horarios),
        QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) SELECT h.Id, c.Id FROM Horario h, "
                       "ComplementoRota c"),
        QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) SELECT Id, 1 FROM HorarioItem"),
        QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) SELECT Id, 1 FROM Horario"),
        QStringLiteral(
            "INSERT INTO HorarioVia (Horario_Id, Seccionamento_Id) SELECT Id, 6 FROM Horario WHERE Id % 2 = 0"),
        QStringLiteral("INSERT INTO HorarioCota (Id, Horario_Id, Seccionamento_Id_Agencia) VALUES (1, 1, 5)"),
        QStringLiteral("INSERT INTO HorarioCotaItem (HorarioCota_Id, Poltrona) VALUES (1, 45), (1, 46)"),
        QStringLiteral("INSERT INTO HorarioCotaVigencia (HorarioCota_Id, Vigencia_Id) VALUES (1, 1)"),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " SELECT Id, Id, 'Normal', '2031-05-05', HoraSaida, 1, 1 FROM Horario"),
        QStringLiteral("INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal)"
                       " SELECT v.Id * 100 + c.Id, v.Id, c.Id, c.TempoPercurso FROM Viagem v, ComplementoRota c"),
        QStringLiteral(
            "INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (101, 1), (104, 2), (107, 3), (110, 4)"),
        QStringLiteral("INSERT INTO ViagemCamaMotorista (Id, Viagem_Id, Poltrona) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Id, Viagem_Id, Tipo, Quantidade) SELECT Id, Id, 'Idoso', 2 "
                       "FROM Viagem"),
        QStringLiteral(
            "INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona) SELECT Id, 13 FROM Viagem"),
    };
    // Up to here only text has been built, so a Horarios value that makes no valid table name
    // shows up as an SQL error from this call.
    KyTestDb::instance().exec(sql);
}
