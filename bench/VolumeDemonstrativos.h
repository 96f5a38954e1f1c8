#pragma once

// The operator's volume of one year for the statement benches, the same at every run: 200 lines
// on one route of 15 stops (km 0 to 700, operational km with a 5% detour), 5 outbound schedules a
// line (1,000), a trip of every schedule on 70 days of 2030 (70,000), 15 stops each, an own or an
// outsourced coach and a driver on each, every 7th trip cancelled, every 11th concluded; with
// Passagens, 1,000,000 valid tickets of those trips. Later statements add what they read.
#include "KyTestDb.h"

#include <QStringList>

#include <algorithm>

namespace volumeDemonstrativos {

// A statement over a million rows outlasts the connection's read timeout on a loaded machine: the
// same statement over consecutive ranges of ids, :De to :Ate, Passo ids at a time, in order.
inline QStringList EmFatias(const QString& Sql, int Total, int Passo = 100000)
{
    QStringList r;
    for (int de = 1; de <= Total; de += Passo)
        r << QString(Sql)
                 .replace(QStringLiteral(":De"), QString::number(de))
                 .replace(QStringLiteral(":Ate"), QString::number(std::min(Total, de + Passo - 1)));
    return r;
}

constexpr int Linhas = 200;
constexpr int HorariosPorLinha = 5;
constexpr int Dias = 70;
constexpr int Paradas = 15;
constexpr int Viagens = Linhas * HorariosPorLinha * Dias;
constexpr int Passagens = 1000000;

inline void Gerar(bool ComPassagens)
{
    QStringList sql = {
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIACAO BENCH', 'BENCH')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')"),
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) SELECT seq, LPAD(seq, 4, '0'), CONCAT('PARADA ', seq),"
            " 'Agência' FROM seq_1_to_15"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'ROTA BENCH')"),
        QStringLiteral(
            "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) SELECT seq, 1, seq, (seq - 1) * 50"
            " FROM seq_1_to_15"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, 'CV', 'CONVENCIONAL', 'CONV') ON DUPLICATE KEY UPDATE Descricao_Reduzida = 'CONV'"),
        QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa, Terceirizado) VALUES (1, 1001, "
                       "'AAA-0001', 1, 0),"
                       " (2, 2001, 'BBB-0002', 1, 1)"),
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES (2, 'Fisica', 'MOTORISTA', 'MOT', 1)"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) SELECT seq, LPAD(seq * 100, 5, '0'), 1, 1, 15, 'Rodoviário' FROM seq_1_to_%1")
            .arg(Linhas),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) SELECT Id, Id, 1 FROM Linha"),
        QStringLiteral(
            "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal,"
            " TempoPercurso) SELECT i.Id, c.Id, 'Ida', c.KmPercurso, c.KmPercurso * 1.05, (c.Id - 1) * 40"
            " FROM ItinerarioLinhaRota i CROSS JOIN ComplementoRota c"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " SELECT (l.Id - 1) * %1 + h.seq, l.Id, 'Ida', SEC_TO_TIME(h.seq * 10800), 1, 1"
                       " FROM Linha l, seq_1_to_%1 h")
            .arg(HorariosPorLinha),
        QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " SELECT h.Id, 'Normal', DATE_ADD('2030-01-01', INTERVAL d.seq * 5 DAY), h.HoraSaida, 1, 1"
                       " FROM Horario h, seq_0_to_%1 d ORDER BY d.seq, h.Id")
            .arg(Dias - 1),
    };
    sql << EmFatias(
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) SELECT v.Id, c.Id,"
                       " (c.Id - 1) * 40 FROM Viagem v CROSS JOIN ComplementoRota c"
                       " WHERE v.Id BETWEEN :De AND :Ate ORDER BY v.Id, c.Id"),
        Viagens, 10000);
    sql << QStringList{
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) SELECT Id, 'Cancelada', "
                       "DataSaida FROM Viagem"
                       " WHERE Id % 7 = 0"),
        QStringLiteral(
            "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) SELECT Id, 'Concluída', DataSaida"
            " FROM Viagem WHERE Id % 11 = 0 AND Id % 7 <> 0"),
        QStringLiteral(
            "INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) SELECT Id, 1 + Viagem_Id % 2 FROM ViagemItem"
            " WHERE ComplementoRota_Id = 1"),
        QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                       " SELECT o.Id, d.Id, 2 FROM ViagemItem o JOIN ViagemItem d ON d.Viagem_Id = o.Viagem_Id"
                       " AND d.ComplementoRota_Id = 15 WHERE o.ComplementoRota_Id = 1"),
    };
    if (ComPassagens)
        // About 14 tickets a trip, on the trip's line, date and time, boarding at the first stop.
        sql << EmFatias(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin,"
                                       " CodOrig, CodDes, CodEmb, Desemb, Sentido, Venda, Viagem, Saida, HorInic,"
                                       " Poltrona, TipoBilh, Categ, Tarifa, SitBilh) SELECT '00001', 'BP', '001',"
                                       " LPAD(n.seq, 10, '0'), '0001', l.Codigo, '0001', '0015', '0001', '0015', '1',"
                                       " DATE_SUB(v.DataSaida, INTERVAL 3 DAY), v.DataSaida, v.DataSaida, v.HoraSaida,"
                                       " 1 + n.seq % 44, '01', 'CV', 100, 'N' FROM seq_:De_to_:Ate n"
                                       " JOIN Viagem v ON v.Id = 1 + n.seq % %1"
                                       " JOIN Horario h ON h.Id = v.Horario_Id JOIN Linha l ON l.Id = h.Linha_Id"
                                       " ORDER BY n.seq")
                            .arg(Viagens),
                        Passagens);
    sql << QStringLiteral(
        "ANALYZE TABLE Viagem, ViagemItem, ViagemSituacao, ViagemVeiculo, ViagemMotorista, Horario, Linha");
    KyTestDb::instance().exec(sql);
}

// What the ticket sales statements read of those tickets (after Gerar(true)): 200 agencies in 15
// localities of three states, the tickets sold at them as vouchers with toll, fee and insurance,
// alighting at stops 2 to 15; sales of 1 to 4 tickets (400,000) with 1 to 3 payments each; 30% of
// the tickets with a discount item, 15% linked to the ticket before them, a quarter with a
// complement (intermediation and service fee), 20,000 refunded with their refunds.
constexpr int Agencias = 200;
constexpr int Vendas = Passagens / 10 * 4;
constexpr int Devolucoes = 20000;

inline void GerarVendas()
{
    QStringList sql = {
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANA', 1), (2, 'SC', 'SANTA"
                       " CATARINA', 1), (3, 'RS', 'RIO GRANDE DO SUL', 1)"),
        QStringLiteral(
            "INSERT INTO Localidade (Id, Nome, UF_Id) SELECT seq, CONCAT('CIDADE ', seq), 1 + (seq - 1) DIV 5"
            " FROM seq_1_to_15"),
        QStringLiteral("UPDATE Seccionamento SET Localidade_Id = Id"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) SELECT 100 + seq, LPAD(100 +"
                       " seq, 4, '0'), CONCAT('AGENCIA ', seq), 'Agência', 1 + seq % 15 FROM seq_1_to_%1")
            .arg(Agencias),
    };
    sql << EmFatias(
        QStringLiteral(
            "UPDATE RoDaz.MVDQA50 SET Modelo = 'VOUCHER', Empresa = '00001', CodAgExt = LPAD(101 + Id % %1, 4,"
            " '0'), Desemb = LPAD(2 + Id % 14, 4, '0'), CodDes = LPAD(2 + Id % 14, 4, '0'), Seguro = 2,"
            " Pedagio = 5, TaxaEmb = 3, Balsa = 0, ExcBag = 0, CodOAg = IF(Id % 50 = 0, '0007', '0001')"
            " WHERE Id BETWEEN :De AND :Ate")
            .arg(Agencias),
        Passagens);
    sql << EmFatias(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao) SELECT seq, 'Normal', 1,"
                                   " '2030-01-01' FROM seq_:De_to_:Ate"),
                    Vendas);
    // Ten tickets make four sales of 1, 2, 3 and 4 tickets.
    sql << EmFatias(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) SELECT ((Id - 1) DIV 10) * 4 + CASE"
                                   " WHEN (Id - 1) % 10 = 0 THEN 1 WHEN (Id - 1) % 10 <= 2 THEN 2 WHEN (Id - 1) % 10"
                                   " <= 5 THEN 3 ELSE 4 END, Id FROM RoDaz.MVDQA50 WHERE Id BETWEEN :De AND :Ate"
                                   " ORDER BY Id"),
                    Passagens);
    sql << EmFatias(QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) SELECT v.seq, IF(n.seq = 1,"
                                   " 'Dinheiro', 'Cartão de crédito'), 50 FROM seq_:De_to_:Ate v JOIN seq_1_to_3 n"
                                   " ON n.seq <= 1 + v.seq % 3 ORDER BY v.seq, n.seq"),
                    Vendas);
    sql << EmFatias(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                                   " ValorDesconto) SELECT 1, Codigo, 'VOUCHER', TRIM(Serie), Bilhete, 'Autorizado',"
                                   " 10 FROM RoDaz.MVDQA50 WHERE Id BETWEEN :De AND :Ate AND Id % 10 < 3 ORDER BY Id"),
                    Passagens);
    sql << EmFatias(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                                   " SELECT Id - 1, Id, 3 FROM RoDaz.MVDQA50 WHERE Id BETWEEN :De AND :Ate AND Id > 1"
                                   " AND Id % 20 < 3 ORDER BY Id"),
                    Passagens);
    sql << EmFatias(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor,"
                                   " TaxaServicoValor) SELECT Id, 1.5, 2 FROM RoDaz.MVDQA50 WHERE Id BETWEEN :De"
                                   " AND :Ate AND Id % 4 = 0 ORDER BY Id"),
                    Passagens);
    sql << QStringList{
        QStringLiteral("INSERT INTO DevolucaoPassagem (Id, ValorRestituirViaAgencia, ValorCashBack) SELECT seq, 80, 0"
                       " FROM seq_1_to_%1")
            .arg(Devolucoes),
        QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) SELECT seq, seq * %1"
                       " FROM seq_1_to_%2")
            .arg(Passagens / Devolucoes)
            .arg(Devolucoes),
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'D' WHERE Id % %1 = 0").arg(Passagens / Devolucoes),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MVDQA50Complemento, RoDaz.DescontoItem, Venda, VendaItemBPe,"
                       " VendaPagamento, PassagemVinculo, DevolucaoPassagem, DevolucaoPassagemItem, Seccionamento"),
    };
    KyTestDb::instance().exec(sql);
}

// The vehicle-in-transit entries of the trip-time benches: the schedules' stops with their running
// times in force and the first stop as reference section, and 10 typed stops of every trip
// (700,000 entries), some minutes off the timetable.
constexpr int Digitacoes = Viagens * 10;
inline void GerarDigitacoes()
{
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 1"),
        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (1, '2029-01-01', 'BENCH')"),
        QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) SELECT h.Id, c.Id FROM Horario h"
                       " CROSS JOIN ComplementoRota c ORDER BY h.Id, c.Id"),
        QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) SELECT Id, 1 FROM HorarioItem"),
        QStringLiteral(
            "INSERT INTO CarroTransito (ViagemItem_Id, DataChegada, HoraChegada, DataSaida, HoraSaida)"
            " SELECT t.Id, DATE(t.Chegada), TIME(t.Chegada), DATE(t.Saida), TIME(t.Saida)"
            " FROM (SELECT i.Id, TIMESTAMPADD(MINUTE, i.TempoTotal + v.Id % 13 - 5,"
            " TIMESTAMP(v.DataSaida, v.HoraSaida)) AS Chegada, TIMESTAMPADD(MINUTE, i.TempoTotal + v.Id % 13,"
            " TIMESTAMP(v.DataSaida, v.HoraSaida)) AS Saida"
            " FROM ViagemItem i JOIN Viagem v ON v.Id = i.Viagem_Id WHERE i.ComplementoRota_Id <= 10) AS t"
            " ORDER BY t.Id"),
        QStringLiteral("ANALYZE TABLE CarroTransito, HorarioItem, HorarioItemDetalhe, Horario"),
    });
}

} // namespace volumeDemonstrativos
