// The voucher query ("Consulta de ALP") over 100,000 vouchers of 3 lines each, reservations and
// issued tickets on a third of them: the program's query opened into its dataset with its totals,
// for the whole year and for one month of emission, each against a hand-written single SELECT of
// the same columns over pre-aggregated derived tables read over Connector/C in the same run.
#include "BenchSupport.h"
#include "ConsultaAlp.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "ModuloBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The report texts in Pares spell out 100,000 and about 8,500, so a new value here needs them
// changed too. March gets 8,494 vouchers: `seq % 365` is 59 to 89 on its 31 days, and each of
// those remainders occurs 274 times in 1 to 100,000.
constexpr int Vouchers = 100000;

// Ten agencies of Curitiba, a thousand clients (a tenth of them partners), the vouchers of 2030
// spread over the year and the four kinds, three lines each of one to three tickets (add-ons on
// half, a discount on a fifth, intermediation on a quarter); every third voucher's lines hold two
// reservations and one issued ticket each; counter-entries, refunds, web payments and links on
// some.
void preparar()
{
    const QString n = QString::number(Vouchers);
    const QString linhas = QString::number(3 * Vouchers);
    // The order matters: reservations and issued tickets are read back from RoDaz.MVDQA50, so its
    // rows must exist first, and the tables are analysed once they are full. A ticket's id carries
    // its line: 21, 22 and 23 all give 7 with DIV 3, and their remainders 0, 1 and 2 make two
    // reservations and one issue. Vouchers divisible by 3 thus have 3 of their 6 tickets issued,
    // the others none.
    const QStringList sql = {
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9901, 'PR', 'Paraná', 9901)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9901, 'Curitiba', 9901)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id)"
                       " SELECT 9900 + seq, LPAD(9900 + seq, 4, '0'), CONCAT('AGENCIA ', seq), 9901 FROM seq_1_to_10"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual)"
                       " SELECT 990000 + seq, 'Fisica', CONCAT('CLIENTE ', seq), CONCAT('CLIENTE ', seq)"
                       " FROM seq_1_to_1000"),
        QStringLiteral("INSERT INTO PessoaParceiro (Pessoa_Id, NumeroContrato, Seccionamento_Id, Supervisor_Id,"
                       " FrequenciaDeFaturamento) SELECT 990000 + seq, seq, 9901 + seq % 10, 1, 'Mensal'"
                       " FROM seq_10_to_1000_step_10"),
        QStringLiteral(R"(
            INSERT INTO Alp (Id, Tipo, Numero, Informatizada, Confirmada, Contestada, DataOperacao, DataRegistro,
                             HoraRegistro, Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino,
                             Pessoa_Id_Cliente, Pessoa_Id_Destino, Pessoa_Nome_Destino, DataValidade, ValorDespesa,
                             ValorDinheiro)
            SELECT seq, ELT(1 + seq % 4, 'Agência', 'Internet', 'Televenda', 'Requisitada'), seq, seq % 10 <> 0,
                   seq % 5 <> 0, seq % 50 = 0, DATE_ADD('2030-01-01', INTERVAL seq % 365 DAY),
                   DATE_ADD('2030-01-01', INTERVAL seq % 365 DAY), SEC_TO_TIME(seq % 86400), 9901 + seq % 10,
                   9901 + (seq + 3) % 10, IF(seq % 4 = 0, 990001 + seq % 1000, NULL),
                   IF(seq % 4 = 1, 990001 + seq % 1000, NULL), IF(seq % 4 = 1, NULL, CONCAT('PASSAGEIRO ', seq)),
                   '2031-12-31', seq % 7, IF(seq % 9 = 0, 20, 0)
              FROM seq_1_to_%1)")
            .arg(n),
        QStringLiteral(R"(
            INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque, IntermediacaoValor)
            SELECT seq, (seq + 2) DIV 3, 1 + seq % 3, 50 + seq % 40, 1.5, 3, IF(seq % 4 = 0, 2, NULL)
              FROM seq_1_to_%1)")
            .arg(linhas),
        QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) SELECT seq, 2 FROM seq_2_to_%1_step_2")
            .arg(linhas),
        QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, Valor)"
                       " SELECT seq, 'Recurso', 5 FROM seq_5_to_%1_step_5")
            .arg(linhas),
        // Three tickets for each line of every third voucher (lines 7 to 9 of voucher 3, ...): the
        // ticket 3 x line + k, k = 0 and 1 reserved, 2 issued.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Viagem, SitBilh)
            SELECT 3 * l.seq + k.seq, '00001', '     BENCH', '    1', LPAD(3 * l.seq + k.seq, 10, '0'),
                   DATE_ADD('2030-02-01', INTERVAL (l.seq + k.seq) % 365 DAY), 'N'
              FROM seq_1_to_%1 AS l JOIN seq_0_to_2 AS k
             WHERE ((l.seq + 2) DIV 3) % 3 = 0)")
            .arg(linhas),
        QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id)"
                       " SELECT Id DIV 3, Id FROM RoDaz.MVDQA50 WHERE Modelo = '     BENCH' AND Id % 3 < 2"),
        QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id)"
                       " SELECT Id DIV 3, Id FROM RoDaz.MVDQA50 WHERE Modelo = '     BENCH' AND Id % 3 = 2"),
        QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id, Seccionamento_Id_AgenciaEmitente, DataOperacao)"
                       " SELECT seq, 9901 + (seq + 5) % 10, DATE_ADD('2030-01-05', INTERVAL seq % 365 DAY)"
                       " FROM seq_6_to_%1_step_6")
            .arg(n),
        QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao)"
                       " SELECT seq, DATE_ADD('2030-01-08', INTERVAL seq % 365 DAY) FROM seq_97_to_%1_step_97")
            .arg(n),
        QStringLiteral("INSERT INTO AlpTransacaoWeb (ALP_Id, Situacao, NumeroAutorizacao)"
                       " SELECT seq, IF(seq % 8 = 1, 'CAN', 'CON'), CONCAT('AUT-', seq) FROM seq_1_to_%1_step_4")
            .arg(n),
        QStringLiteral("INSERT INTO AlpPagamentoLink (ALP_Id, Link)"
                       " SELECT seq, CONCAT('https://pagar.example/', seq) FROM seq_1_to_%1_step_20")
            .arg(n),
        QStringLiteral("ANALYZE TABLE Alp, AlpPassagem, AlpPassagemAdicional, AlpPassagemDesconto, AlpPassagemReserva,"
                       " AlpPassagemEmitida, AlpContraPartida, AlpDevolucao, AlpTransacaoWeb, AlpPagamentoLink,"
                       " RoDaz.MVDQA50"),
    };
    // Vouchers divisible by 6 have both a counter-entry and issued tickets, which the bare SELECT
    // shows as CONCLUÍDA. Those also divisible by 97 have a refund, which its CASE tests first,
    // and show DEVOLVIDA.
    KyTestDb::instance().exec(sql);
}

// A benchmark function receives its State alone, so the program's side reaches the data module
// through this pointer. It owns nothing: it points at main's local `dm` and is set there before
// runPairs.
TDM* Modulo = nullptr;

// Takes the same ISO text that sqlBare writes into its statement, so both sides can be given the
// same constants. A text that is no valid date would give a null QDate, whose year, month and day
// are 0.
TDateTime dia(const char* iso)
{
    const QDate d = QDate::fromString(QLatin1String(iso), Qt::ISODate);
    return TDateTime::fromDate(d.year(), d.month(), d.day());
}

// The bare WHERE limits DataRegistro alone, both days included, and has no condition on contested
// or expired vouchers; the two flags are set to match that. A condition added here has to be added
// to sqlBare too, or the two sides would time different selections.
TFiltroConsultaAlp filtro(const char* inicial, const char* final_)
{
    TFiltroConsultaAlp f;
    f.EmissaoInicial = dia(inicial);
    f.EmissaoFinal = dia(final_);
    f.ConsiderarContestadas = true;
    f.PodeVencida = true;
    return f;
}

// The program: the statement of the filter opened into its dataset, then the page's totals.
void consultar(benchmark::State& state, const TFiltroConsultaAlp& f)
{
    std::size_t linhas = 0;
    for (auto _ : state) {
        // Opened anew in each iteration, so the time covers the statement, its load into the
        // dataset and the totals. DoNotOptimize keeps the compiler from dropping the totals, whose
        // value is not used otherwise.
        auto q = AbrirConsultaAlp(Modulo->Connection, f);
        benchmark::DoNotOptimize(TotalizarConsultaAlp(*q));
        linhas = std::size_t(q->RecordCount());
    }
    state.counters["linhas"] = double(linhas);
}

// The bare counterpart: the same columns in one SELECT, each voucher's sums in a derived table over
// its lines joined to their add-ons, discounts and issued tickets pre-aggregated per line.
std::string sqlBare(const char* inicial, const char* final_)
{
    // Each per-line table materialized once, not again for every voucher.
    std::string sql = std::string(R"(
        SET STATEMENT optimizer_switch = 'split_materialized=off' FOR
        SELECT a.Tipo, a.Contestada, IF(a.Idoso <> 0, 'SIM', 'NÃO') AS Idoso,
               IF(a.Informatizada <> 0, 'SIM', 'NÃO') AS Informatizada, a.Numero, cli.Nome AS Cliente_Nome,
               IFNULL(a.Pessoa_Nome_Destino, des.Nome) AS Passageiro_Nome, a.DataOperacao, a.DataRegistro,
               a.HoraRegistro, CONCAT(em.Codigo, '-', em.Nome) AS AgenciaEmitente_Nome,
               CONCAT(ad.Codigo, '-', ad.Nome) AS AgenciaDestino_Nome,
               CONCAT(acp.Codigo, ' - ', acp.Nome) AS AgenciaContraPartida,
               IFNULL(a.ValorDespesa, 0) AS ValorDespesa, IFNULL(a.ValorDinheiro, 0) AS ValorDinheiro,
               {V} + IFNULL(a.ValorDespesa, 0) + IFNULL(a.ValorDinheiro, 0) AS Total,
               {E} AS TotalPassagemEmitido, {IV} AS TotalIntermediacaoVendido,
               {IE} AS TotalIntermediacaoEmitido, {QV} AS QtdBilheteVendido,
               {QE} AS QtdBilheteEmitido,
               CASE WHEN dv.Id IS NOT NULL THEN 'DEVOLVIDA'
                    WHEN cp.Id IS NOT NULL AND {QE} > 0 THEN 'CONCLUÍDA'
                    WHEN a.Confirmada <> 0 THEN 'CONFIRMADA' ELSE 'NÃO CONFIRMADA' END AS Situacao,
               CASE WHEN {QV} = {QE} THEN 'EMITIDO'
                    WHEN {QE} > 0 THEN 'PARCIALMENTE' ELSE 'PENDENTE' END AS BilheteEmitido,
               a.DataCaixa, CONCAT(ps.Codigo, ' - ', UPPER(ps.Nome)) AS Parceiro_SeccionamentoResponsavel,
               CONCAT(UPPER(pl.Nome), ' / ', UPPER(pu.Sigla)) AS Parceiro_LocalidadeResponsavel,
               em.Codigo AS AgenciaEmitente_Codigo,
               IF(EXISTS (SELECT 1 FROM AlpPagamentoLink AS lk WHERE lk.ALP_Id = a.Id), 'SIM', 'NÃO') AS ExisteLinkPagamento,
               (SELECT w.NumeroAutorizacao FROM AlpTransacaoWeb AS w WHERE w.ALP_Id = a.Id AND w.Situacao = 'CON'
                 ORDER BY w.Id DESC LIMIT 1) AS ALP_NumeroAutorizacao, {V} AS TotalPassagemVendido,
               a.Id AS Alp_Id, {QE} > 0 AS TemBilhete, cp.Id IS NOT NULL AS TemContraPartida,
               dv.Id IS NOT NULL AS Devolvida, a.Confirmada,
               CONCAT(DATE_FORMAT(')")
                      + inicial + "', '%d/%m/%y'), ' até ', DATE_FORMAT('" + final_ + R"(', '%d/%m/%y')) AS Periodo,
               cp.DataOperacao AS DataOperacaoContraPartida
          FROM Alp AS a
          JOIN Seccionamento AS em ON em.Id = a.Seccionamento_Id_AgenciaEmitente
          JOIN Seccionamento AS ad ON ad.Id = a.Seccionamento_Id_AgenciaDestino
          LEFT JOIN Pessoa AS cli ON cli.Id = a.Pessoa_Id_Cliente
          LEFT JOIN Pessoa AS des ON des.Id = a.Pessoa_Id_Destino
          LEFT JOIN AlpContraPartida AS cp ON cp.ALP_Id = a.Id
          LEFT JOIN Seccionamento AS acp ON acp.Id = cp.Seccionamento_Id_AgenciaEmitente
          LEFT JOIN AlpDevolucao AS dv ON dv.ALP_Id = a.Id
          LEFT JOIN PessoaParceiro AS pp ON pp.Pessoa_Id = a.Pessoa_Id_Cliente
          LEFT JOIN Seccionamento AS ps ON ps.Id = pp.Seccionamento_Id
          LEFT JOIN Localidade AS pl ON pl.Id = ps.Localidade_Id
          LEFT JOIN UF AS pu ON pu.Id = pl.UF_Id
          LEFT JOIN (SELECT l.ALP_Id, SUM(l.Quantidade * {U}) AS Vendido, SUM(l.Quantidade * l.IntermediacaoValor) AS IntV,
                            SUM(l.Quantidade) AS QtdV, SUM(IFNULL(le.Qtd, 0) * {U}) AS Emitido,
                            SUM(le.Qtd * l.IntermediacaoValor) AS IntE, SUM(le.Qtd) AS QtdE
                       FROM AlpPassagem AS l
                       LEFT JOIN (SELECT ALPPassagem_Id, SUM(Valor) AS Valor FROM AlpPassagemAdicional
                                   GROUP BY ALPPassagem_Id) AS lad ON lad.ALPPassagem_Id = l.Id
                       LEFT JOIN (SELECT AlpPassagem_Id, SUM(Valor) AS Valor FROM AlpPassagemDesconto
                                   GROUP BY AlpPassagem_Id) AS lds ON lds.AlpPassagem_Id = l.Id
                       LEFT JOIN (SELECT AlpPassagem_Id, COUNT(*) AS Qtd FROM AlpPassagemEmitida
                                   GROUP BY AlpPassagem_Id) AS le ON le.AlpPassagem_Id = l.Id
                      GROUP BY l.ALP_Id) AS t ON t.ALP_Id = a.Id
         WHERE a.DataRegistro >= ')"
                      + inicial + "' AND a.DataRegistro <= '" + final_ + R"('
         ORDER BY a.Numero, a.Id)";
    const std::string unitario = "(IFNULL(l.Tarifa, 0) + IFNULL(l.Seguro, 0) + IFNULL(l.TaxaEmbarque, 0)"
                                 " + IFNULL(lad.Valor, 0) - IFNULL(lds.Valor, 0))";
    // SUM gives NULL for a voucher with no intermediation value on its lines, such as vouchers 1
    // and 5; {IV} passes that NULL on, while {IE} turns it into 0. {QE} needs its 0 as well:
    // without it, TemBilhete would be NULL instead of false where nothing was issued.
    const std::pair<const char*, std::string> somas[] = {
        {"{U}", unitario},
        {"{V}", "IFNULL(t.Vendido, 0)"},
        {"{E}", "IFNULL(t.Emitido, 0)"},
        {"{IV}", "t.IntV"},
        {"{IE}", "IFNULL(t.IntE, 0)"},
        {"{QV}", "t.QtdV"},
        {"{QE}", "IFNULL(t.QtdE, 0)"},
    };
    // Searches from the start again after each replacement, which ends because no replacement text
    // contains a mark. The opening brace belongs to the mark, so {V} does not match inside {IV} or
    // {QV}, and the entries may stand in any order.
    for (const auto& [marca, soma] : somas)
        for (std::size_t k; (k = sql.find(marca)) != std::string::npos;)
            sql.replace(k, std::strlen(marca), soma);
    return sql;
}

void bare(benchmark::State& state, const char* inicial, const char* final_)
{
    // The statement is built before benchBareFetch is entered, so building it stays out of what
    // that function times. The temporary string lives until the call returns, which keeps the
    // pointer valid.
    benchBareFetch(state, sqlBare(inicial, final_).c_str());
}

void BM_ConsultaAlpAno_Sistema(benchmark::State& state)
{
    consultar(state, filtro("2030-01-01", "2030-12-31"));
}

void BM_ConsultaAlpAno_Bare(benchmark::State& state)
{
    bare(state, "2030-01-01", "2030-12-31");
}

// The same two dates stand in the bare counterpart and in main's row check, so a change of month
// has to reach all three.
void BM_ConsultaAlpMes_Sistema(benchmark::State& state)
{
    consultar(state, filtro("2030-03-01", "2030-03-31"));
}

void BM_ConsultaAlpMes_Bare(benchmark::State& state)
{
    bare(state, "2030-03-01", "2030-03-31");
}

// Each entry joins the program's benchmark, its bare counterpart and the text of their result. The
// first placeholder takes milliseconds and the second the ratio; both take a double, so swapping
// them would still compile and print the figures in the wrong places.
const BenchPair Pares[] = {
    {"BM_ConsultaAlpAno_Sistema", BM_ConsultaAlpAno_Sistema, "BM_ConsultaAlpAno_Bare", BM_ConsultaAlpAno_Bare,
     "Voucher query of a year, 100,000 vouchers of 3 lines into the dataset with its totals: %.1f ms, %.2fx the"
     " bare SELECT over pre-aggregated derived tables (goal: within 1.5x)\n"},
    {"BM_ConsultaAlpMes_Sistema", BM_ConsultaAlpMes_Sistema, "BM_ConsultaAlpMes_Bare", BM_ConsultaAlpMes_Bare,
     "Voucher query of one month (about 8,500 of the 100,000 vouchers): %.1f ms, %.2fx the bare SELECT"
     " (goal: within 1.5x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is built, so it has to be set before
    // that; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Comes after QApplication, which takes Qt's own options out of argc and argv, so the
    // benchmark options are parsed from what is left.
    initInterleaved(argc, argv);
    scaleBufferPool();
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    // The program and the bare statement must agree on the rows before either is timed.
    {
        // The month stands for both pairs: the year's filter and statement come from the same
        // functions and differ in their dates alone. The check compares the number of rows, not
        // their cells, and a difference ends the program with exit code 1 before anything is
        // timed.
        auto q = AbrirConsultaAlp(dm.Connection, filtro("2030-03-01", "2030-03-31"));
        MYSQL* m = bareConnect("qbx");
        const long long bareLinhas = bareResult(m, sqlBare("2030-03-01", "2030-03-31")).rows;
        mysql_close(m);
        if (bareLinhas != q->RecordCount()) {
            std::fprintf(stderr, "rows differ: program %d, bare %lld\n", q->RecordCount(), bareLinhas);
            return 1;
        }
    }

    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
