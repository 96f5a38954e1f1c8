// The digital agency's reservations query and the customers' purchase behaviour query over 30 days
// of a legacy ticket table of 200,000 tickets (four months, a quarter of them identified customers'
// with their sales, a tenth the digital agency's reservations), each into the statement's list,
// against the same statement sent bare over Connector/C. Each pair is checked to give the same
// rows before it is timed; the bare side keeps the rows as texts, as the program keeps its list.
#include "AgenciaDigital.h"
#include "BenchSupport.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "RelMarketing.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sale dates are spread by seq % 120 days from 2030-01-01, about 1,667 tickets a day. The window
// of 2030-02-01 to 2030-03-02 is offsets 31 to 60, so about 50,000 of these tickets fall in it.
// The printed results spell out 200,000 as text and must change with this number.
constexpr int Bilhetes = 200000;

// Runs during static initialization, before main, because the parameter constants below are built
// with it. It must therefore need neither the application object nor the test database.
TDateTime Dia(const char* d)
{
    return TDateTime::parseSqlDate(d).value();
}

// Puts the values into the text as SQL literals, quotes included. They have to select what
// SReservas and the Parametro rows of preparar select, such as '4000' for the agency, or the row
// counts in main part ways. Each replace hits every occurrence of its text, so a parameter whose
// name begins with another's must be replaced before the shorter one.
std::string sqlReservasBare()
{
    return SqlReservasAgenciaDigital()
        .replace(QStringLiteral(":Emissao_Inicial"), QStringLiteral("'2030-02-01'"))
        .replace(QStringLiteral(":Emissao_Final"), QStringLiteral("'2030-03-02'"))
        .replace(QStringLiteral(":Agente_Emitente"), QStringLiteral("NULL"))
        .replace(QStringLiteral(":Agencia"), QStringLiteral("'4000'"))
        .toStdString();
}

// The history start and the cash plan repeat the Parametro rows inserted by preparar, and the
// dates repeat SComportamento. A change to either place has to be made here too.
std::string sqlComportamentoBare()
{
    return SqlComportamentoCompras(false)
        .replace(QStringLiteral(":DataInicial"), QStringLiteral("'2030-02-01'"))
        .replace(QStringLiteral(":DataFinal"), QStringLiteral("'2030-03-02'"))
        .replace(QStringLiteral(":Cliente_Id"), QStringLiteral("NULL"))
        .replace(QStringLiteral(":Linha_Codigo"), QStringLiteral("NULL"))
        .replace(QStringLiteral(":UF_Sigla"), QStringLiteral("NULL"))
        .replace(QStringLiteral(":CalcularFrequencia"), QStringLiteral("0"))
        .replace(QStringLiteral(":PrazoCalculoFrequencia"), QStringLiteral("365"))
        .replace(QStringLiteral(":InicioHistorico"), QStringLiteral("'2017-09-04'"))
        .replace(QStringLiteral(":PlanoDinheiro"), QStringLiteral("10"))
        .toStdString();
}

// Shared by the check in main and the timed loops, so what is checked is what is measured.
const TParametrosIndicadores SReservas{Dia("2030-02-01"), Dia("2030-03-02"), {}};
const TParametrosComportamento SComportamento{.DataInicial = Dia("2030-02-01"), .DataFinal = Dia("2030-03-02")};

void preparar()
{
    scaleBufferPool(512);
    // The order matters: later statements select from, or refer by id to, rows of earlier ones.
    // Ticket 41, for example, is sold on 2030-02-11 at '0011' by operator '000042' for a trip 6
    // days later; as 41 % 4 = 1 it gets customer 42 and sale 42. Such ids are odd, so no
    // reservation (a multiple of ten) has a customer. Operators run to 000060 but attendants only
    // to 000050, which leaves some tickets without a matching attendant. The closing ANALYZE
    // refreshes the optimizer's statistics after the bulk load.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('AgenciaDigitalSeccionamento', '4000'),"
                       " ('HistoricoComprasClienteInicio', '2017-09-04'), ('PlanoPagamentoDinheiro', '10')"),
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'PAIS', 'PS')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'REGIAO')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'PR', 'ESTADO', 1, 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CIDADE', 1)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                       " (1, '4000', 'AGENCIA DIGITAL', 'Agência', 1), (2, '0011', 'RODOVIARIA', 'Agência', 1),"
                       " (3, '0010', 'DESTINO', 'Agência', 1)"),
        // 5,000 customers, 50 attendants with their operator codes.
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, eCliente, eFuncionario, Telefone1) SELECT seq, 'Fisica',"
                       " CONCAT('PESSOA ', seq), 1, seq > 5000, '4133330000' FROM seq_1_to_5050"),
        QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) SELECT seq, LPAD(seq, 11, '0') FROM seq_1_to_5000"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Ativo) SELECT seq,"
                       " LPAD(seq - 5000, 4, '0'), LPAD(seq - 5000, 6, '0'), 1 FROM seq_5001_to_5050"),
        // Four months of tickets: one in ten a reservation of the digital agency, one in four of
        // the rest a customer's, sold in one of 1,000 BP-e sales.
        QStringLiteral(
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodEmb, Desemb,"
            " Sentido, Venda, Hora, Viagem, HorPart, TipoBilh, SitBilh, Operador, Tarifa, TaxaEmb, Seguro, NomePass)"
            " SELECT seq, '00001', '       BPR', '    1', LPAD(seq, 10, '0'), IF(seq % 10 = 0, '4000', '0011'),"
            " '00100', '0011', '0010', '1', DATE_ADD('2030-01-01', INTERVAL seq % 120 DAY), '10:00',"
            " DATE_ADD('2030-01-01', INTERVAL seq % 120 + seq % 7 DAY), '08:00', IF(seq % 10 = 0, '04', '01'),"
            " ELT(1 + seq % 5, 'N', 'N', 'S', 'C', 'N'), LPAD(1 + seq % 60, 6, '0'), 50, 4, 1, 'PASSAGEIRO'"
            " FROM seq_1_to_%1")
            .arg(Bilhetes),
        QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Pessoa_Id, DataHoraGravacao) SELECT Id,"
                       " 1 + Id % 5000, TIMESTAMP(Venda, Hora) FROM RoDaz.MVDQA50 WHERE Id % 4 = 1"),
        QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada) SELECT seq, 'Passagem', 1 FROM seq_1_to_1000"),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) SELECT 1 + Id % 1000, Id FROM RoDaz.MVDQA50"
                       " WHERE Id % 4 = 1"),
        QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) SELECT Id, Id,"
                       " 3 FROM RoDaz.MVDQA50 WHERE TipoBilh = '04' AND SitBilh = 'S' AND Id % 20 = 0"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MVDQA50Complemento, qbx.VendaItemBPe, qbx.PassagemVinculo"),
    });
}

// The statement sent bare, its rows copied into a plain table of texts, as the program holds them.
void bareTabela(benchmark::State& state, const std::string& sql)
{
    // Opened before the loop, so connecting is not part of the measured time.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        // A failed statement ends the process, since timing it would give a meaningless figure.
        if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0)
            std::abort();
        // Brings the whole result to the client at once, which is why the row count is already
        // known for the reserve below.
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned colunas = mysql_num_fields(res);
        std::vector<std::vector<std::string>> tabela;
        tabela.reserve(mysql_num_rows(res));
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // The lengths belong to the row just fetched, so they are asked for again after every
            // fetch.
            const unsigned long* len = mysql_fetch_lengths(res);
            std::vector<std::string>& linha = tabela.emplace_back(colunas);
            // A NULL column comes as a null pointer and stays the empty string made by
            // emplace_back. The others are copied by length, so a zero byte inside a value does
            // not cut it short.
            for (unsigned c = 0; c < colunas; ++c)
                if (row[c])
                    linha[c].assign(row[c], len[c]);
        }
        // The row pointers lead into this result, so it can go only once the texts are copied.
        mysql_free_result(res);
        benchmark::DoNotOptimize(tabela.data());
    }
    mysql_close(m);
}

void BM_Reservas_Sistema(benchmark::State& state)
{
    // Connection and dataset outlive the iterations: each pass loads into the same dataset, and
    // neither is set up within the measured time.
    SqlConnection& c = benchConnection();
    TKyClientDataSet r;
    for (auto _ : state) {
        CarregarReservasAgenciaDigital(c, SReservas, r);
        benchmark::DoNotOptimize(r.RecordCount());
    }
}

void BM_Reservas_Bare(benchmark::State& state)
{
    // The text is built once, before the loop starts, so the replacements are not timed.
    bareTabela(state, sqlReservasBare());
}

void BM_Comportamento_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    TKyClientDataSet r;
    for (auto _ : state) {
        CarregarComportamentoCompras(c, SComportamento, r);
        benchmark::DoNotOptimize(r.RecordCount());
    }
}

void BM_Comportamento_Bare(benchmark::State& state)
{
    bareTabela(state, sqlComportamentoBare());
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is constructed, so this has to come first;
    // offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    {
        // Both sides of each pair give the same rows: checked before either is timed.
        SqlConnection& c = benchConnection();
        MYSQL* m = bareConnect("qbx");
        // Local to this block, so the loaded rows are released before the timing starts.
        TKyClientDataSet reservas, comportamento;
        CarregarReservasAgenciaDigital(c, SReservas, reservas);
        CarregarComportamentoCompras(c, SComportamento, comportamento);
        const BareResult br = bareResult(m, sqlReservasBare());
        const BareResult bc = bareResult(m, sqlComportamentoBare());
        mysql_close(m);
        // The comparison is by row count. Two empty behaviour results would also agree while
        // measuring nothing, so zero rows there counts as a failure.
        if (br.rows != reservas.RecordCount() || bc.rows != comportamento.RecordCount() || bc.rows == 0) {
            std::fprintf(stderr, "the sides differ: reservations %lld against %d rows, behaviour %lld against %d\n",
                         br.rows, reservas.RecordCount(), bc.rows, comportamento.RecordCount());
            return 1;
        }
    }
    // Each format takes two floating-point values in this order: the milliseconds, then the ratio
    // to the bare side.
    const BenchPair pares[] = {
        {"BM_Reservas_Sistema", BM_Reservas_Sistema, "BM_Reservas_Bare", BM_Reservas_Bare,
         "Digital-agency reservations %.1f ms, %.3fx of its statement sent bare over 30 days of 200,000 tickets "
         "(goal: within 1.2x)\n"},
        {"BM_Comportamento_Sistema", BM_Comportamento_Sistema, "BM_Comportamento_Bare", BM_Comportamento_Bare,
         "Purchase behaviour          %.1f ms, %.3fx of its statement sent bare over 30 days of 200,000 tickets "
         "(goal: within 1.2x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
