// The vehicles-in-transit statistics and the transshipment query over 30 days: 750 trips of four
// stops with an entry at every stop (3,000 entries) and 40 tickets a trip (30,000), a coach change
// at each of the three later stops with its transshipment (2,250) and 5,000 reasons on them.
// Measured: the statistics with revenue loaded into the screen's table with its totals against
// set-based SQL over a derived table of the stops' positions; the spreadsheet of 10,000 rows
// against writing the same cells as CSV; the transshipment query read whole against plain joins.
#include "BenchSupport.h"
#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "EstatisticaCarroTransito.h"
#include "KyDBClient.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Horarios = 25;
constexpr int Dias = 30;
constexpr int Entradas = Horarios * Dias * 4;
constexpr int ItensBaldeacao = 5000;
constexpr int LinhasPlanilha = 10000;

void prepararDados()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'ORIGEM', NULL),"
                       " (2, '0002', 'A', NULL), (3, '0003', 'B', NULL), (4, '0004', 'DESTINO', NULL)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'E', 'E'),"
                       " (2, 'Fisica', 'AGENTE', 'AGENTE'), (3, 'Fisica', 'MOTORISTA', 'MOTORISTA')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (2, '000002'), (3, '000003')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) VALUES (1, '00001', 1, 1, 4, 'Rodoviário')"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'R')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                       " (1, 1, 1, 0), (2, 1, 2, 60), (3, 1, 3, 120), (4, 1, 4, 180)"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                       " KmTotal, TempoPercurso) SELECT 1, Id, 'Ida', KmPercurso, KmPercurso, KmPercurso"
                       " FROM ComplementoRota"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, 'CV', 'CONVENCIONAL', 'CONV') ON DUPLICATE KEY UPDATE Descricao_Reduzida = 'CONV'"),
        QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa) VALUES (1, 1001, 'AAA1111', 1),"
                       " (2, 1002, 'BBB2222', 1)"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id,"
                       " Seccionamento_Id_Referencia, Confirmado) SELECT seq, 1, 'Ida', SEC_TO_TIME(seq * 1800), 1, 1, 1"
                       " FROM seq_1_to_%1")
            .arg(Horarios),
        QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, VizoViagem)"
                       " SELECT h.Id, 'Normal', DATE_ADD('2030-01-01', INTERVAL d.seq DAY), h.HoraSaida, 1, 1,"
                       " d.seq * 100 + h.Id FROM Horario h, seq_0_to_%1 d ORDER BY d.seq, h.Id")
            .arg(Dias - 1),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa)"
                       " SELECT v.Id, c.Id, c.KmPercurso, 10, 1 FROM Viagem v, ComplementoRota c ORDER BY v.Id, c.Id"),
        QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id, TrocaVeiculo)"
                       " SELECT Id, 1 + (ComplementoRota_Id % 2), ComplementoRota_Id > 1 FROM ViagemItem ORDER BY Id"),
        QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                       " SELECT o.Id, d.Id, 3 FROM ViagemItem o JOIN ViagemItem d ON d.Viagem_Id = o.Viagem_Id"
                       " AND d.ComplementoRota_Id = 4 WHERE o.ComplementoRota_Id = 1"),
        QStringLiteral(
            "INSERT INTO CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada,"
            " DataSaida, HoraSaida, DataRegistro, HoraRegistro)"
            " SELECT i.Id, 2, v.DataSaida, ADDTIME(v.HoraSaida, SEC_TO_TIME(i.TempoTotal * 60)), v.DataSaida,"
            " ADDTIME(v.HoraSaida, SEC_TO_TIME(i.TempoTotal * 60 + 600)), v.DataSaida, v.HoraSaida"
            " FROM ViagemItem i JOIN Viagem v ON v.Id = i.Viagem_Id"),
        // 40 tickets a trip over the six stretches of its four stops.
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodEmb, Desemb,"
                       " Sentido, Viagem, Saida, HorInic, HorPart, Poltrona, TipoBilh, Tarifa, SitBilh)"
                       " SELECT '01', '00001', 'BPE', '1', LPAD(v.Id * 100 + p.seq, 10, '0'), '00001',"
                       " CONCAT('000', 1 + p.seq % 3), CONCAT('000', 2 + p.seq % 3), '1', v.DataSaida, v.DataSaida,"
                       " v.HoraSaida, v.HoraSaida, LPAD(p.seq, 2, '0'), '01', 50, 'N' FROM Viagem v, seq_1_to_40 p"),
        QStringLiteral("INSERT INTO MotivoBaldeacao (Id, Descricao, Ativo) VALUES (1, 'PANE MECÂNICA', 1),"
                       " (2, 'PANE ELÉTRICA', 1), (3, 'ACIDENTE', 1)"),
        QStringLiteral("INSERT INTO Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)"
                       " SELECT vv.Id, 2, v.DataSaida, vv.Id % 2 FROM ViagemVeiculo vv"
                       " JOIN ViagemItem i ON i.Id = vv.ViagemItem_Id JOIN Viagem v ON v.Id = i.Viagem_Id"
                       " WHERE vv.TrocaVeiculo = 1 ORDER BY vv.Id"),
        QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)"
                       " SELECT b.Id, 1 + (b.Id + s.seq) % 3, CONCAT('OBS ', b.Id), 1 FROM Baldeacao b, seq_1_to_2 s"
                       " ORDER BY b.Id, s.seq"),
        QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)"
                       " SELECT b.Id, 3, 'TERCEIRO', 0 FROM Baldeacao b ORDER BY b.Id LIMIT %1")
            .arg(ItensBaldeacao - 2 * (Horarios * Dias * 3)),
        QStringLiteral("ANALYZE TABLE CarroTransito, ViagemItem, ViagemVeiculo, Viagem, RoDaz.MVDQA50, Baldeacao,"
                       " BaldeacaoItem"),
    });
}

TParametrosEstatisticaCarroTransito Periodo()
{
    TParametrosEstatisticaCarroTransito p;
    p.DataInicial = Variant(TDateTime::fromDate(2030, 1, 1));
    p.DataFinal = Variant(TDateTime::fromDate(2030, 1, 30));
    p.VisualizarReceita = true;
    return p;
}

void BM_Estatistica_Sistema(benchmark::State& state)
{
    const TParametrosEstatisticaCarroTransito p = Periodo();
    TKyClientDataSet t;
    PrepararEstatistica(t);
    for (auto _ : state) {
        auto q = AbrirEstatisticaCarroTransito(DM->ConnectionLeitura, p);
        const int n = CarregarEstatistica(t, *q);
        if (n != Entradas) {
            std::fprintf(stderr, "statistics: %d entries, not %d\n", n, Entradas);
            std::abort();
        }
    }
}

// The statistics' statement alone, read whole, to tell the server's share from the table's.
void BM_Estatistica_Consulta(benchmark::State& state)
{
    const TParametrosEstatisticaCarroTransito p = Periodo();
    for (auto _ : state) {
        auto q = AbrirEstatisticaCarroTransito(DM->ConnectionLeitura, p);
        int n = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

// The period's entries, the tickets of their trips grouped once by boarding and alighting stop,
// each entry's counts from the groups against the stops' positions on its trip, the revenue per
// km from the trip's km, the times from the trip's departure.
const char* const SqlEstatistica = R"(
    WITH K AS (
    SELECT CT.Id, VI.TempoTotal, VI.TempoParada, V.Id AS Viagem_Id, S.Codigo AS Seccionamento_Codigo, S.Nome,
           L.Codigo AS Linha_Codigo, V.DataSaida, V.HoraSaida, V.VizoViagem,
           TIMESTAMP(CT.DataChegada, CT.HoraChegada) AS Chegada, TIMESTAMP(CT.DataSaida, CT.HoraSaida) AS Saida
      FROM CarroTransito CT
      JOIN ViagemItem VI ON VI.Id = CT.ViagemItem_Id
      JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id
      JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
      JOIN Viagem V ON V.Id = VI.Viagem_Id
      JOIN Horario H ON H.Id = V.Horario_Id
      JOIN Linha L ON L.Id = H.Linha_Id
     WHERE CT.DataChegada BETWEEN '2030-01-01' AND '2030-01-30'),
    TV AS (SELECT DISTINCT Viagem_Id, Linha_Codigo, DataSaida, HoraSaida FROM K),
    KM AS (SELECT VI.Viagem_Id, MAX(C.KmPercurso) - MIN(C.KmPercurso) AS Km
             FROM TV JOIN ViagemItem VI ON VI.Viagem_Id = TV.Viagem_Id
             JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id GROUP BY VI.Viagem_Id),
    TT AS (SELECT VI.Viagem_Id, S.Codigo, MIN(VI.TempoTotal) AS TempoTotal
             FROM TV JOIN ViagemItem VI ON VI.Viagem_Id = TV.Viagem_Id
             JOIN ComplementoRota C ON C.Id = VI.ComplementoRota_Id JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
            GROUP BY VI.Viagem_Id, S.Codigo),
    G AS (SELECT TV.Viagem_Id, P.CodEmb, P.Desemb, COUNT(*) AS N, SUM(P.Poltrona IS NOT NULL) AS NP,
                 SUM(IFNULL(P.Tarifa, 0)) AS Valor
            FROM TV JOIN RoDaz.MVDQA50 P ON P.CodLin = TV.Linha_Codigo AND P.Sentido = '1'
             AND P.Saida = TV.DataSaida AND P.HorInic = TV.HoraSaida
           WHERE P.SitBilh = 'N' AND P.TipoBilh <> '04'
           GROUP BY TV.Viagem_Id, P.CodEmb, P.Desemb),
    R AS (SELECT Viagem_Id, SUM(Valor) AS Receita FROM G GROUP BY Viagem_Id)
    SELECT K.Id, K.Nome, K.Linha_Codigo, K.VizoViagem, TIMESTAMP(K.DataSaida, K.HoraSaida) AS Viagem,
           TIMESTAMP(K.DataSaida, K.HoraSaida) + INTERVAL K.TempoTotal MINUTE AS PrevChegada,
           TIMESTAMP(K.DataSaida, K.HoraSaida) + INTERVAL (K.TempoTotal + K.TempoParada) MINUTE AS PrevSaida,
           K.Chegada, K.Saida, TIMESTAMPDIFF(MINUTE, K.Chegada, K.Saida) AS Parada,
           SUM(IF(E.TempoTotal < K.TempoTotal AND D.TempoTotal >= K.TempoTotal, G.NP, 0)) AS Chegou,
           SUM(IF(G.Desemb = K.Seccionamento_Codigo, G.N, 0)) AS Desembarque,
           SUM(IF(G.CodEmb = K.Seccionamento_Codigo, G.N, 0)) AS Embarque,
           MAX(R.Receita) / MAX(KM.Km) AS ReceitaPorKm
      FROM K
      LEFT JOIN G ON G.Viagem_Id = K.Viagem_Id
      LEFT JOIN TT E ON E.Viagem_Id = K.Viagem_Id AND E.Codigo = G.CodEmb
      LEFT JOIN TT D ON D.Viagem_Id = K.Viagem_Id AND D.Codigo = G.Desemb
      LEFT JOIN R ON R.Viagem_Id = K.Viagem_Id
      LEFT JOIN KM ON KM.Viagem_Id = K.Viagem_Id
     GROUP BY K.Id, K.Nome, K.Linha_Codigo, K.VizoViagem, K.DataSaida, K.HoraSaida, K.TempoTotal, K.TempoParada,
              K.Chegada, K.Saida
     ORDER BY K.Viagem_Id, K.Saida, K.Id)";

void BM_Estatistica_Conjunto(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, SqlEstatistica));
    mysql_close(m);
}

// The statistics' table with 10,000 rows: the period's entries repeated.
TKyClientDataSet& TabelaPlanilha()
{
    static TKyClientDataSet* t = [] {
        auto* tabela = new TKyClientDataSet;
        PrepararEstatistica(*tabela);
        auto q = AbrirEstatisticaCarroTransito(DM->ConnectionLeitura, Periodo());
        TKyClientDataSet uma;
        PrepararEstatistica(uma);
        CarregarEstatistica(uma, *q);
        const QStringList campos = ColunasExportadas(TOpcoesEstatistica{true, true, true, true, true, true, true, true, true});
        int n = 0;
        while (n < LinhasPlanilha)
            for (uma.First(); !uma.Eof() && n < LinhasPlanilha; uma.Next(), ++n) {
                tabela->Append();
                tabela->FieldByName("Quebra").setValue(uma.FieldByName("Quebra").Value());
                tabela->FieldByName("Periodo").setValue(uma.FieldByName("Periodo").Value());
                for (const QString& c : campos)
                    tabela->FieldByName(c).setValue(uma.FieldByName(c).Value());
                tabela->Post();
            }
        return tabela;
    }();
    return *t;
}

const QStringList& TodasAsColunas()
{
    static const QStringList c = ColunasExportadas(TOpcoesEstatistica{true, true, true, true, true, true, true, true, true});
    return c;
}

void BM_Planilha_Sistema(benchmark::State& state)
{
    TKyClientDataSet& t = TabelaPlanilha();
    QTemporaryDir pasta;
    const QString arquivo = ArquivoEstatistica(pasta.path());
    for (auto _ : state)
        ExportarEstatisticaCarroTransito(t, TodasAsColunas(), arquivo);
}

// The same cells as the grid shows them, ";" between them, a line per row.
void BM_Planilha_CSV(benchmark::State& state)
{
    TKyClientDataSet& t = TabelaPlanilha();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("estatistica.csv"));
    std::vector<const Field*> campos;
    for (const QString& c : TodasAsColunas())
        campos.push_back(&t.FieldByName(c));
    for (auto _ : state) {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList linha;
            for (const Field* c : campos)
                linha << c->DisplayText();
            f.write(linha.join(QLatin1Char(';')).toUtf8());
            f.write("\n");
        }
    }
}

void BM_Baldeacao_Sistema(benchmark::State& state)
{
    TParametrosConsBaldeacao p;
    p.DataOperacao_Inicial = TDateTime::fromDate(2030, 1, 1);
    p.DataOperacao_Final = TDateTime::fromDate(2030, 1, 30);
    for (auto _ : state) {
        auto q = AbrirConsBaldeacao(DM->ConnectionLeitura, p);
        int n = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++n;
        if (n != ItensBaldeacao) {
            std::fprintf(stderr, "transshipments: %d items, not %d\n", n, ItensBaldeacao);
            std::abort();
        }
    }
}

// The same rows by plain joins: the coach that left is the trip's one in force before the stop,
// the drivers are the trip's.
const char* const SqlBaldeacao = R"(
    SELECT DISTINCT CONCAT(Antes.Codigo, ' - ', Antes.Placa) AS VeiculoBaldeado,
           CONCAT(Veiculo.Codigo, ' - ', Veiculo.Placa) AS VeiculoEntrou, Viagem.DataSaida, Horario.HoraSaida,
           CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento_Nome,
           CONCAT(Linha.Codigo, ' - ', LO.Nome, ' x ', LD.Nome) AS Linha_Descricao,
           CONCAT(LPAD(MotivoBaldeacao.Id, 2, '0'), ' - ', MotivoBaldeacao.Descricao) AS Motivo, BaldeacaoItem.Obs,
           Autorizacao.Nome, Viagem.VizoViagem, Baldeacao.DataOperacao, Mot.Nomes AS MotoristaChegada,
           Mot.Nomes AS MotoristaSaida, Viagem.Id, ViagemItem.TempoTotal, BaldeacaoItem.Id AS Item
      FROM BaldeacaoItem
      JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id
      JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
      JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
      JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
      JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
      JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
      JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id
      JOIN Pessoa AS Autorizacao ON Autorizacao.Id = Baldeacao.Pessoa_Id_Autorizacao
      JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
      JOIN Horario ON Horario.Id = Viagem.Horario_Id
      JOIN Linha ON Linha.Id = Horario.Linha_Id
      JOIN Seccionamento AS LO ON LO.Id = Linha.SeccionamentoOrigem_Id
      JOIN Seccionamento AS LD ON LD.Id = Linha.SeccionamentoDestino_Id
      JOIN ViagemItem AS IA ON IA.Viagem_Id = Viagem.Id AND IA.ComplementoRota_Id = ViagemItem.ComplementoRota_Id - 1
      JOIN ViagemVeiculo AS VA ON VA.ViagemItem_Id = IA.Id
      JOIN Veiculo AS Antes ON Antes.Id = VA.Veiculo_Id
      JOIN (SELECT O.Viagem_Id, GROUP_CONCAT(CONCAT(F.Codigo, ' - ', P.NomeUsual) SEPARATOR ', ') AS Nomes
              FROM ViagemMotorista M JOIN ViagemItem O ON O.Id = M.ViagemItem_Id_Origem
              JOIN Pessoa P ON P.Id = M.Pessoa_Id_Motorista
              LEFT JOIN PessoaFuncionario F ON F.Pessoa_Id = P.Id GROUP BY O.Viagem_Id) AS Mot
        ON Mot.Viagem_Id = Viagem.Id
     WHERE Baldeacao.DataOperacao BETWEEN '2030-01-01' AND '2030-01-30'
     ORDER BY Baldeacao.DataOperacao, Viagem.Id, ViagemItem.TempoTotal)";

void BM_Baldeacao_Conjunto(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, SqlBaldeacao));
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    TabelaPlanilha();
    static const BenchPair pares[] = {
        {"BM_Estatistica_Sistema", BM_Estatistica_Sistema, "BM_Estatistica_Conjunto", BM_Estatistica_Conjunto,
         "Statistics of 3,000 entries over 30 days with 30,000 tickets: %.0f ms, %.2fx the set-based SQL (goal: "
         "within 2x)\n"},
        {"BM_Planilha_Sistema", BM_Planilha_Sistema, "BM_Planilha_CSV", BM_Planilha_CSV,
         "Spreadsheet of 10,000 rows: %.0f ms, %.2fx writing them as CSV (goal: within 3x, under 2 s)\n"},
        {"BM_Baldeacao_Sistema", BM_Baldeacao_Sistema, "BM_Baldeacao_Conjunto", BM_Baldeacao_Conjunto,
         "Transshipment query of 5,000 items: %.0f ms, %.2fx plain joins (goal: within 2x)\n"},
    };
    benchmark::RegisterBenchmark("BM_Estatistica_Consulta", BM_Estatistica_Consulta)->Unit(benchmark::kMillisecond);
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
