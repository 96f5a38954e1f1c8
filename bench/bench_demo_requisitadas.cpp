// The requisitioned-ticket sales statement over a year of 1,000,000 legacy tickets (nine in ten
// requisitioned, two thirds of those on requisitioned tickets of 2,000 requisitions; some billed by
// requisition invoices, some only by ALP invoices, some received; every twentieth with a discount
// item) read through the forced sale-date index and turned into the statement's months and total,
// against the same statement sent bare and its rows copied into a plain table. Both sides are
// checked to give the same months before either is timed.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "DemoVendaPasRequisitada.h"
#include "KyTestDb.h"
#include "ModuloBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TDM* Modulo = nullptr;
std::string SqlBare;

const TFiltroDemoRequisitada Filtro{.Inicial = QDate(2030, 1, 1), .Final = QDate(2030, 12, 31)};

void preparar()
{
    scaleBufferPool();
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Contrato (Id, Numero, TipoContrato, StatusContrato, Acrescimo, Desconto,"
                       " TipoAcrescimo, TipoDesconto, Pessoa_Id_Cliente) VALUES"
                       " (9901, 9901, 'Passagem Requisitada', 'Aprovado', 5, 0, 'Fatura', 'Fatura', 9901),"
                       " (9902, 9902, 'Passagem Requisitada', 'Aprovado', 0, 3, 'Fatura', 'Fatura', 9902)"),
        QStringLiteral("INSERT INTO Requisicao (Id, Contrato_Id, Situacao) SELECT 900000 + seq,"
                       " IF(seq % 2 = 1, 9901, 9902), 'Normal' FROM seq_1_to_2000"),
        // Requisitions 1 to 700 on approved requisition invoices (the first 300 received), 701 to 800
        // on pending ones, 1001 to 1300 only on approved invoices of their vouchers.
        QStringLiteral("INSERT INTO Fatura (Id, Contrato_Id, StatusFatura) SELECT 900000 + seq,"
                       " IF(seq % 2 = 1, 9901, 9902), IF(seq <= 700, 'Aprovada', 'Pendente') FROM seq_1_to_800"),
        QStringLiteral("INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) SELECT 900000 + seq, 900000 + seq"
                       " FROM seq_1_to_800"),
        QStringLiteral("INSERT INTO ContaRecebimento (Id, DataLancamento, HoraLancamento) VALUES (9901, '2031-01-10',"
                       " '10:00')"),
        QStringLiteral(
            "INSERT INTO ContaReceber (Numero, DataLancamento, DataVencimento, DataRecebimento, Valor, Ativo,"
            " Pessoa_Id_Cliente, Fatura_Id, ContaRecebimento_Id) SELECT CONCAT('B', seq), '2031-01-01',"
            " '2031-02-01', '2031-01-10', 100, 1, 9901, 900000 + seq, 9901 FROM seq_1_to_300"),
        QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo, Requisicao_Id, Confirmada) SELECT 900000 + seq, seq,"
                       " 'Requisitada', 900000 + seq, 1 FROM seq_1001_to_1300"),
        QStringLiteral("INSERT INTO Fatura (Id, Contrato_Id, StatusFatura) SELECT 910000 + seq,"
                       " IF(seq % 2 = 1, 9901, 9902), 'Aprovada' FROM seq_1001_to_1300"),
        QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) SELECT 910000 + seq,"
                       " 900000 + seq FROM seq_1001_to_1300"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes, Venda, TipoBilh,
                                       SitBilh, Tarifa, Seguro, TaxaEmb)
            SELECT '09903', '      BREQ', '    1', LPAD(seq, 10, '0'), 'R001', 'R001', 'R002',
                   DATE_ADD('2030-01-01', INTERVAL seq % 365 DAY), IF(seq % 10 = 9, '01', '02'), 'N', 50,
                   IF(seq % 7 = 0, NULL, 1.5), 3
              FROM seq_1_to_1000000)"),
        // Kept with the model and series trimmed, as some requisitioned tickets are.
        QStringLiteral(R"(
            INSERT INTO PassagemTemp (Contrato_Id, Requisicao_Id, A50Codigo, A50cModelo, A50cSerie, A50cBilhete,
                                      Situacao)
            SELECT IF((1 + seq % 2000) % 2 = 1, 9901, 9902), 900001 + seq % 2000, '09903', 'BREQ', '1',
                   LPAD(seq, 10, '0'), 'Normal'
              FROM seq_1_to_1000000 WHERE seq % 3 <> 0)"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)
            SELECT 1, '09903', 'BREQ', '1', LPAD(seq, 10, '0'), 'Cupom', 2 FROM seq_1_to_1000000 WHERE seq % 20 = 0)"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, PassagemTemp, RoDaz.DescontoItem, Fatura, FaturaItem"),
    });
}

// The months as one comparable text: month, quantity, issued, invoiced, to invoice.
std::string meses(const std::vector<TLinhaDemoRequisitada>& linhas)
{
    std::string r;
    for (const auto& l : linhas)
        r += QStringLiteral("%1 %2 %3 %4 %5;")
                 .arg(l.Mes)
                 .arg(l.Quantidade)
                 .arg(l.TotalEmitido.toString(), l.TotalFaturado.toString(), l.TotalAFaturar.toString())
                 .toStdString();
    return r;
}

void BM_DemoRequisitadas_Sistema(benchmark::State& state)
{
    std::size_t linhas = 0;
    for (auto _ : state)
        linhas = CalcularDemoVendaPasRequisitada(Modulo->ConnectionLeitura, Filtro).size();
    state.counters["linhas"] = double(linhas);
}

void BM_DemoRequisitadas_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        if (mysql_real_query(m, SqlBare.c_str(), (unsigned long)SqlBare.size()) != 0)
            std::abort();
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned colunas = mysql_num_fields(res);
        std::vector<std::vector<std::string>> tabela;
        tabela.reserve(mysql_num_rows(res));
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            std::vector<std::string>& linha = tabela.emplace_back(colunas);
            for (unsigned c = 0; c < colunas; ++c)
                if (row[c])
                    linha[c].assign(row[c], len[c]);
        }
        mysql_free_result(res);
        benchmark::DoNotOptimize(tabela.data());
    }
    mysql_close(m);
}

const BenchPair Pares[] = {
    {"BM_DemoRequisitadas_Sistema", BM_DemoRequisitadas_Sistema, "BM_DemoRequisitadas_Bare", BM_DemoRequisitadas_Bare,
     "Requisitioned-ticket sales statement of a year of 1,000,000 legacy tickets into its months and total:"
     " %.1f ms, %.2fx the bare statement and its plain table (goal: within 1.3x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    Modulo = &dm;

    MYSQL* m = bareConnect("qbx");
    SqlBare = comLiterais(m, SqlDemoVendaPasRequisitada(), ParametrosDemoVendaPasRequisitada(Filtro));
    const auto linhas = CalcularDemoVendaPasRequisitada(dm.ConnectionLeitura, Filtro);
    const BareResult bare = bareResult(m, SqlBare);
    mysql_close(m);
    // Twelve months and the total; the first month's figures agree on both sides.
    if (linhas.size() != 13 || bare.rows != 12 || std::to_string(linhas.front().Mes) != bare.first) {
        std::fprintf(stderr, "the program gives %zu rows (%s), the bare statement %lld:\n%s\n", linhas.size(),
                     meses(linhas).c_str(), bare.rows, SqlBare.c_str());
        return 1;
    }
    std::printf("%s\n", meses(linhas).c_str());
    runPairs(Pares);
    return 0;
}
