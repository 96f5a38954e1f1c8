// The digital wallet's statement of a wallet of 10,000 credits (read, the running balance of the
// unspent ones and the three totals, into the screen's list) against one bare statement computing
// the same balance with a window SUM ... OVER; and the cashback credits report over 100,000
// cashback credits spending in 50,000 payments (two credits each), into the report's list, against
// its statement sent bare. Each pair is checked to give the same rows before it is timed.
#include "BenchSupport.h"
#include "CarteiraDigital.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "RelFidelidade.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>

namespace {

// SqlExtratoBare has this id written into its WHERE clause, and preparar and the balance query in
// main use a literal 1 too, so a change here has to be made in all of them.
constexpr int Carteira = 1;
constexpr int ItensCarteira = 10000;
// Twice Pagamentos, because preparar links credit seq to payment (seq + 1) DIV 2: credits 1 and 2
// go to payment 1, credits 99,999 and 100,000 to payment 50,000. Changing one of the two constants
// alone would break that pairing.
constexpr int Creditos = 100000;
constexpr int Pagamentos = 50000;

// Spent credits stay in the list but add 0 to the running sum: with 1.10 and 1.20 unspent and then
// 1.30 spent, the balance reads 1.10, 2.30, 2.30. Having the Id in the window's ORDER BY leaves no
// two rows tied; by date alone, credits of the same moment would share one balance under the
// default frame. IFNULL makes a cashback credit without its CarteiraDigitalItemCashBack row count
// as inactive, while other types pass without one.
const char* const SqlExtratoBare = R"(
    SELECT CarteiraDigital.Id, CarteiraDigitalItem.Id, CarteiraDigitalItem.Referencia_Id, CarteiraDigitalItem.Tipo,
           CarteiraDigitalItem.DataHoraRegistro, IF(CarteiraDigitalItem.Utilizado = 'Não', NULL,
           CarteiraDigitalItem.Utilizado), CarteiraDigitalItem.DataValidade, CarteiraDigitalItem.Valor,
           IF(CarteiraDigitalItem.Utilizado = 'Não', 0, CarteiraDigitalItem.Valor),
           SUM(IF(CarteiraDigitalItem.Utilizado = 'Não', CarteiraDigitalItem.Valor, 0))
               OVER (ORDER BY CarteiraDigitalItem.DataHoraRegistro, CarteiraDigitalItem.Id)
      FROM CarteiraDigitalItem
      JOIN CarteiraDigital ON CarteiraDigital.Id = CarteiraDigitalItem.CarteiraDigital_Id
      JOIN Pessoa ON Pessoa.Id = CarteiraDigital.Pessoa_Id
      LEFT JOIN CarteiraDigitalItemCashBack ON CarteiraDigitalItemCashBack.CarteiraDigitalItem_Id = CarteiraDigitalItem.Id
     WHERE CarteiraDigital.Id = 1 AND CarteiraDigitalItem.Estornado = 0
       AND (CarteiraDigitalItem.Tipo <> 'Cashback' OR IFNULL(CarteiraDigitalItemCashBack.Ativo, 0) = 1)
     ORDER BY CarteiraDigitalItem.DataHoraRegistro, CarteiraDigitalItem.Id)";

// The bare side sends plain text, so the two named parameters of the report's own statement are
// replaced by quoted dates. They must be the same dates that BM_Cashback_Sistema and main hand to
// CarregarCreditosCashback, or the two sides would read different periods.
std::string sqlCashbackBare()
{
    return SqlCreditosCashback()
        .replace(QStringLiteral(":DataGravacao_Inicial"), QStringLiteral("'2030-01-01'"))
        .replace(QStringLiteral(":DataGravacao_Final"), QStringLiteral("'2030-01-31'"))
        .toStdString();
}

// Lets the report calls take their period from the same year-month-day text that sqlCashbackBare
// writes into its statement.
TDateTime Dia(const char* d)
{
    return TDateTime::parseSqlDate(d).value();
}

// The statement's wallet is filled, with its cashback rows, before the report's credits exist. The
// first CarteiraDigitalItemCashBack insert selects by Tipo alone, so after the report's credits it
// would pick those up as well, and the second insert would then repeat them.
void preparar()
{
    scaleBufferPool(512);
    // The report's credits take ids from 100,001 up, clear of the 10,000 generated for the wallet,
    // so their cashback rows and payment links can be computed from seq. At 26 seconds apart the
    // last one registers on 2030-01-31 at 02:13:20, inside the report's month. The cast to SIGNED
    // is needed because seq is unsigned and seq % 60 - 30 goes below zero: validity runs from 30
    // days ago to 29 days ahead. Every third sale gets a second VendaItemBPe row.
    KyTestDb::instance().exec({
        // 2,000 customers with a wallet each, and the statement's customer with a wallet of its own.
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eMailWeb) SELECT seq, 'Fisica',"
                       " CONCAT('CLIENTE ', seq), 'C', CONCAT('c', seq, '@x.com') FROM seq_1_to_2001"),
        QStringLiteral("INSERT INTO CarteiraDigital (Id, Pessoa_Id) SELECT seq, seq FROM seq_1_to_2001"),
        // The statement's wallet: credits over a year, one in three spent, one in fifty reversed.
        QStringLiteral("INSERT INTO CarteiraDigitalItem (CarteiraDigital_Id, Tipo, Referencia_Id, Valor,"
                       " DataHoraRegistro, Utilizado, DataValidade, Estornado) SELECT 1, IF(seq % 4 = 0, 'Bônus',"
                       " 'Cashback'), seq, 1 + (seq % 97) / 10, DATE_ADD('2029-01-01', INTERVAL seq * 53 MINUTE),"
                       " IF(seq % 3 = 0, 'Pagamento', 'Não'), DATE_ADD('2031-01-01', INTERVAL seq MINUTE),"
                       " IF(seq % 50 = 0, 1, 0) FROM seq_1_to_%1")
            .arg(ItensCarteira),
        QStringLiteral("INSERT INTO CarteiraDigitalItemCashBack (CarteiraDigitalItem_Id, Ativo) SELECT Id,"
                       " IF(Id % 40 = 0, 0, 1) FROM CarteiraDigitalItem WHERE Tipo = 'Cashback'"),
        // The report's credits of January 2030 in the other wallets, two to each payment.
        QStringLiteral(
            "INSERT INTO CarteiraDigitalItem (Id, CarteiraDigital_Id, Tipo, Referencia_Id, Valor,"
            " DataHoraRegistro, Utilizado, DataValidade) SELECT 100000 + seq, 2 + seq % 2000, 'Cashback',"
            " seq, 2 + seq % 7, DATE_ADD('2030-01-01', INTERVAL seq * 26 SECOND), IF(seq % 5 = 0, 'Não',"
            " 'Pagamento'), DATE_ADD(CURRENT_DATE, INTERVAL CAST(seq % 60 AS SIGNED) - 30 DAY) FROM seq_1_to_%1")
            .arg(Creditos),
        QStringLiteral("INSERT INTO CarteiraDigitalItemCashBack (CarteiraDigitalItem_Id, Ativo) SELECT 100000 + seq,"
                       " 1 FROM seq_1_to_%1")
            .arg(Creditos),
        QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada) SELECT seq, 'Passagem', 1 FROM seq_1_to_%1")
            .arg(Pagamentos),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id) SELECT seq FROM seq_1_to_%1 UNION ALL"
                       " SELECT seq FROM seq_1_to_%1 WHERE seq % 3 = 0")
            .arg(Pagamentos),
        QStringLiteral("INSERT INTO VendaPagamento (Id, Venda_Id, Tipo, Valor) SELECT seq, seq, 'Carteira digital',"
                       " 5 + seq % 11 FROM seq_1_to_%1")
            .arg(Pagamentos),
        QStringLiteral("INSERT INTO CarteiraDigitalItemVendaPagamento (CarteiraDigitalItem_Id, VendaPagamento_Id)"
                       " SELECT 100000 + seq, (seq + 1) DIV 2 FROM seq_1_to_%1")
            .arg(Creditos),
        QStringLiteral("ANALYZE TABLE qbx.CarteiraDigitalItem, qbx.CarteiraDigitalItemVendaPagamento,"
                       " qbx.CarteiraDigitalItemCashBack, qbx.VendaPagamento, qbx.VendaItemBPe"),
    });
}

// The dataset is declared outside the loop, so the iterations refill one list and its construction
// is not timed. Reading the available total keeps the call's result in use.
void BM_Extrato_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    TKyClientDataSet extrato;
    for (auto _ : state)
        benchmark::DoNotOptimize(GerarExtratoCarteira(c, Carteira, extrato).Disponivel);
}

void BM_Extrato_Bare(benchmark::State& state)
{
    benchBareFetch(state, SqlExtratoBare);
}

// Loads the report into one dataset reused by all iterations; the record count is read so that the
// loaded result is used.
void BM_Cashback_Sistema(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    TKyClientDataSet r;
    for (auto _ : state) {
        CarregarCreditosCashback(c, Dia("2030-01-01"), Dia("2030-01-31"), r);
        benchmark::DoNotOptimize(r.RecordCount());
    }
}

void BM_Cashback_Bare(benchmark::State& state)
{
    // Built once, before the timed fetches, so the text replacement does not count against the
    // bare side; being static, the string also outlives the pointer passed on.
    static const std::string sql = sqlCashbackBare();
    benchBareFetch(state, sql.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed;
    // offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    {
        // Both sides of each pair give the same rows: checked before either is timed.
        SqlConnection& c = benchConnection();
        MYSQL* m = bareConnect("qbx");
        TKyClientDataSet extrato;
        const TTotaisCarteira t = GerarExtratoCarteira(c, Carteira, extrato);
        const BareResult be = bareResult(m, SqlExtratoBare);
        TKyClientDataSet cashback;
        CarregarCreditosCashback(c, Dia("2030-01-01"), Dia("2030-01-31"), cashback);
        const BareResult bc = bareResult(m, sqlCashbackBare());
        mysql_close(m);
        // A third, separately written sum of the unspent, unreversed credits that are either not
        // cashback or active cashback. It checks the available total of GerarExtratoCarteira,
        // which the row counts alone would not cover.
        const Variant saldo = KyScalar(c, QStringLiteral("SELECT SUM(Valor) FROM CarteiraDigitalItem i LEFT JOIN"
                                                         " CarteiraDigitalItemCashBack b ON b.CarteiraDigitalItem_Id"
                                                         " = i.Id WHERE i.CarteiraDigital_Id = 1 AND i.Estornado = 0"
                                                         " AND i.Utilizado = 'Não' AND (i.Tipo <> 'Cashback' OR"
                                                         " b.Ativo = 1)"));
        // Compares the number of rows on each side and the available balance, not the rows'
        // contents. A difference ends the program with 1 before anything is timed.
        if (be.rows != extrato.RecordCount() || bc.rows != cashback.RecordCount()
            || t.Disponivel != saldo.toCurrency()) {
            std::fprintf(stderr, "the sides differ: statement %lld against %d rows, report %lld against %d rows\n",
                         be.rows, extrato.RecordCount(), bc.rows, cashback.RecordCount());
            return 1;
        }
    }
    // Each entry holds the program's side, the bare side and a summary format that takes two
    // numbers, the milliseconds and then the ratio, so an edited text must keep both conversions
    // in that order.
    const BenchPair pares[] = {
        {"BM_Extrato_Sistema", BM_Extrato_Sistema, "BM_Extrato_Bare", BM_Extrato_Bare,
         "Wallet statement       %.1f ms, %.3fx of one window-function statement over Connector/C for a wallet "
         "of 10,000 credits (goal: within 1.5x)\n"},
        {"BM_Cashback_Sistema", BM_Cashback_Sistema, "BM_Cashback_Bare", BM_Cashback_Bare,
         "Cashback report        %.1f ms, %.3fx of its statement sent bare over 100,000 credits and 50,000 "
         "payments (goal: within 1.2x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
