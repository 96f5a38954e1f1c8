// Invoicing's two measured capabilities: (1) the generation run for 500 due contracts of 10
// requisitions and a plan of 3 instalments, against the same invoices, items and titles written
// by batched INSERTs in one transaction on a bare connection (both rolled back after each run and
// checked to write the same rows first); (2) the hand-over of 1,000 titles through the runner,
// against 1,000 bare CALLs and reads of the routine's answer on one open connection to the finance
// stand-in.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "DataModule.h"
#include "GeracaoFatura.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "RepasseFinanceiro.h"
#include "uConfigLocal.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Contract ids run from 1 to 500 without gaps, and the seeding, the id list and the bare INSERTs
// count on that. The report texts in main repeat the sizes as literals.
constexpr int Contratos = 500;
// Contract c owns requisitions (c - 1) x 10 + 1 to c x 10, so contract 3 has 21 to 30. preparar
// writes this with DIV and prepararBare computes it back; both must agree.
constexpr int RequisicoesPorContrato = 10;
// Their ids are 100001 to 101000. These titles have no Fatura_Id, so they stay out of the title
// count and sum in escrito.
constexpr int Titulos = 1000;

// Points at the TDM in main's inner block and is cleared before that object is destroyed.
TDM* dm = nullptr;
QList<int> contratos;
QList<int> titulos;
// Replayed in order within one transaction: invoices first, then the items and titles that carry
// their ids. Built before timing, so putting the strings together is not measured.
std::vector<std::string> insercoesBare;

void preparar()
{
    // Parents are written before the rows that name them. Contract seq takes client seq % 50 + 1,
    // ten contracts to a client. Chained arg calls fill the lowest place first: for Requisicao %1
    // becomes 5000 and %2 becomes 10, so requisition 11 goes to contract (11 - 1) DIV 10 + 1 = 2.
    // Item 1 has quantity 2 at 11.00. The plan's shares add up to 100: 33.33 + 33.33 + 33.34.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (1, 'Curitiba', 1, '4106902')"),
        QStringLiteral("INSERT INTO PessoaClassificacaoCliente (Id, Descricao, JurosMensal, CarenciaDias) VALUES"
                       " (1, 'BENCH', 2, 3)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente, PessoaClassificacaoCliente_Id,"
                       " Telefone1) SELECT seq, 'Juridica', CONCAT('CLIENTE ', seq), CONCAT('C', LPAD(seq, 4, '0')), 1,"
                       " 1, '(41) 3333-0000' FROM seq_1_to_50"),
        QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) SELECT seq, CONCAT('11.222.333/0001-',"
                       " LPAD(seq, 2, '0')) FROM seq_1_to_50"),
        QStringLiteral("INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)"
                       " SELECT seq, 'Residencial', 1, 'RUA BENCH', seq, 'CENTRO', '80010000' FROM seq_1_to_50"),
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (100, 'Juridica', 'VIACAO', 'V', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (100, '00001')"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', 'MATRIZ',"
                       " 'Administração', 1)"),
        QStringLiteral("INSERT INTO TipoDocumento (Id, Descricao, Ativo, CodigoQUARVO) VALUES (3, 'BOLETO', 1, 20)"),
        QStringLiteral("INSERT INTO PlanoPagto (Id, Descricao, Inativo, NParcelas) VALUES (1, '30/60/90', 0, 3)"),
        QStringLiteral("INSERT INTO PlanoPagtoParcelas (PlanoPagto_Id, NParcela, Prazo, PercentualPagamento) VALUES"
                       " (1, 1, 30, 33.33), (1, 2, 60, 33.33), (1, 3, 90, 33.34)"),
        QStringLiteral("INSERT INTO Contrato (Id, Numero, TipoContrato, StatusContrato, Pessoa_Id_Empresa,"
                       " Pessoa_Id_Cliente, Seccionamento_Id_Responsavel, PlanoPagto_Id, TipoDocumento_Id,"
                       " OpcaoFaturamento, DiasFatRequisicao, Acrescimo, TipoAcrescimo) SELECT seq, seq, 'Terceiros',"
                       " 'Aprovado', 100, seq % 50 + 1, 1, 1, 3, 'A cada x dias', 0, 5, 'Fatura' FROM seq_1_to_%1")
            .arg(Contratos),
        QStringLiteral("INSERT INTO Requisicao (Id, Contrato_Id, NumeroManual, DataEmissao, Situacao, Tipo, Confirmada,"
                       " Conferida) SELECT seq, (seq - 1) DIV %2 + 1, CONCAT('R', seq), '2026-01-05', 'Normal',"
                       " 'Outros', 1, 1 FROM seq_1_to_%1")
            .arg(Contratos * RequisicoesPorContrato)
            .arg(RequisicoesPorContrato),
        QStringLiteral("INSERT INTO RequisicaoItem (Requisicao_Id, Quantidade, Descricao, Valor) SELECT seq,"
                       " seq % 3 + 1, 'ITEM', 10 + seq % 90 FROM seq_1_to_%1")
            .arg(Contratos * RequisicoesPorContrato),
        // The hand-over's titles.
        QStringLiteral("INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                       " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Contrato_Id) SELECT"
                       " 100000 + seq, CONCAT('9.', seq), '2026-01-01', DATE_ADD('2026-02-10', INTERVAL seq % 120"
                       " DAY), 100 + seq % 900, 1, seq % 50 + 1, 3, 1, seq % %2 + 1 FROM seq_1_to_%1")
            .arg(Titulos)
            .arg(Contratos),
    });
    for (int i = 1; i <= Contratos; ++i)
        contratos << i;
    // The offset has to match the 100000 + seq of the last INSERT above.
    for (int i = 1; i <= Titulos; ++i)
        titulos << 100000 + i;
}

// The bare side's statements: what the generation writes, with the invoices' ids and numbers
// given, in batches of 500 rows.
void prepararBare()
{
    // Asks the program which contracts are due and for how much, so the bare rows carry its own
    // totals. It needs dm set and connected, and contracts not yet invoiced, so main calls this
    // before the first generation.
    const auto contrato = ContratosAFaturar(dm->Connection, {.Tipo = QStringLiteral("Terceiros")});
    // Ids are fixed in advance so that items and titles can name their invoice without reading a
    // generated id back. The first contract gets invoice 500001 with number 1.
    const int base = 500000;
    std::string faturas = "INSERT INTO Fatura (Id, Numero, TipoNumeracao, DataFatura, ValorTotal, StatusFatura,"
                          " Contrato_Id, PlanoPagto_Id, TipoDocumento_Id) VALUES ";
    std::vector<std::string> itens, contas;
    std::string item, conta;
    int nItens = 0, nContas = 0;
    // Closes a batch: puts the heading before the collected rows, stores the statement and empties
    // the buffer, which makes the next row start with "(" instead of ", (". An empty buffer adds
    // nothing, so no heading is left without rows.
    const auto fechar = [](std::vector<std::string>& lista, std::string& atual, const char* cabeca) {
        if (!atual.empty())
            lista.push_back(cabeca + atual);
        atual.clear();
    };
    for (std::size_t k = 0; k < contrato.size(); ++k) {
        const TContratoAFaturar& c = contrato[k];
        const int id = base + int(k) + 1;
        const std::string total = c.Valor_Fatura.toFixed(4).toStdString();
        faturas += (k ? ", (" : "(") + std::to_string(id) + ", " + std::to_string(k + 1)
                   + ", 'Terceiros', CURRENT_DATE, " + total + ", 'Pendente', " + std::to_string(c.Contrato_Id)
                   + ", 1, 3)";
        for (int r = 1; r <= RequisicoesPorContrato; ++r) {
            item += (item.empty() ? "(" : ", (") + std::to_string(id) + ", "
                    + std::to_string((c.Contrato_Id - 1) * RequisicoesPorContrato + r) + ")";
            // The count includes the row just added, so a statement closes at rows 500, 1,000 and
            // so on; 5,000 items make ten statements.
            if (++nItens % 500 == 0)
                fechar(itens, item, "INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES ");
        }
        // The shares are raw values at four decimals, 333300 for 33.33, and must follow the plan
        // seeded in preparar: main compares the sum of these titles with that of the generated
        // ones.
        const std::vector<Currency> valores = DividirParcelas(
            c.Valor_Fatura, {Currency::fromRaw(333300), Currency::fromRaw(333300), Currency::fromRaw(333400)});
        // The instalments fall due after 30, 60 and 90 days, as in PlanoPagtoParcelas. The last
        // title of the first invoice is '2.1-3', due in 90 days.
        for (int p = 0; p < 3; ++p) {
            conta += (conta.empty() ? "(" : ", (") + std::to_string(c.Contrato_Id) + ", " + std::to_string(id) + ", 1, "
                     + std::to_string(c.Cliente_Id) + ", 3, '2." + std::to_string(k + 1) + "-" + std::to_string(p + 1)
                     + "', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL " + std::to_string(30 * (p + 1)) + " DAY), "
                     + valores[std::size_t(p)].toFixed(4).toStdString() + ", 'Título gerado automaticamente.', 0)";
            if (++nContas % 500 == 0)
                fechar(contas, conta,
                       "INSERT INTO ContaReceber (Contrato_Id, Fatura_Id, Seccionamento_Id_Responsavel,"
                       " Pessoa_Id_Cliente, TipoDocumento_Id, Numero, DataLancamento, DataVencimento, Valor,"
                       " Historico, Ativo) VALUES ");
        }
    }
    // Stores a last batch of fewer than 500 rows. With 5,000 items and 1,500 titles the buffers
    // are already empty here, and the two calls add nothing.
    fechar(itens, item, "INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES ");
    fechar(contas, conta,
           "INSERT INTO ContaReceber (Contrato_Id, Fatura_Id, Seccionamento_Id_Responsavel, Pessoa_Id_Cliente,"
           " TipoDocumento_Id, Numero, DataLancamento, DataVencimento, Valor, Historico, Ativo) VALUES ");
    insercoesBare.push_back(faturas);
    insercoesBare.insert(insercoesBare.end(), itens.begin(), itens.end());
    insercoesBare.insert(insercoesBare.end(), contas.begin(), contas.end());
}

// A failure ends the process with the server's message, as a timing taken after it would mean
// nothing. A statement that returns rows leaves its result on the connection, and the caller has
// to take it before sending another, as main does with Chamada.
void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
}

// Leaves the transaction open. The caller reads what it needs on the same connection and then
// sends ROLLBACK.
void gerarBare(MYSQL* m)
{
    executar(m, "START TRANSACTION");
    for (const std::string& s : insercoesBare)
        executar(m, s);
}

// What a run wrote: its invoices, items and titles with the titles' sum.
QString escrito(SqlConnection& c)
{
    // Has to run on the connection that wrote, before its rollback, as the rows are not committed.
    // Invoices and items are counted whole, which works because preparar seeds none. Without
    // titles SUM is NULL, and so is the whole CONCAT. main sends the same SELECT on the bare side,
    // so the two texts can be compared directly.
    return KyScalar(c, QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM Fatura), ' ', (SELECT COUNT(*) FROM"
                                      " FaturaItem), ' ', (SELECT COUNT(*) FROM ContaReceber WHERE Fatura_Id IS NOT"
                                      " NULL), ' ', (SELECT SUM(Valor) FROM ContaReceber WHERE Fatura_Id IS NOT"
                                      " NULL))"))
        .toString();
}

void BM_Geracao_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening the transaction is timed on both sides, the rollback on neither. Undoing the run
        // lets the next round invoice the same 500 contracts.
        dm->Connection.StartTransaction();
        benchmark::DoNotOptimize(GerarFaturas(dm->Connection, QStringLiteral("Terceiros"), contratos));
        state.PauseTiming();
        dm->Connection.Rollback();
        state.ResumeTiming();
    }
}

void BM_Geracao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        // Inserts fixed ids, so the rows of one round must be rolled back before the next.
        gerarBare(m);
        state.PauseTiming();
        executar(m, "ROLLBACK");
        state.ResumeTiming();
    }
    mysql_close(m);
}

// Nothing is rolled back here: each round hands over the same 1,000 titles again. main has already
// made one such run and stops if it reports a failure.
void BM_Repasse_Sistema(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RepassarTitulos(*dm, titulos, QLatin1Char('I')));
}

// The runner's calls as they reach the finance system: the 22 values of each title in order.
std::vector<std::vector<std::string>> chamadas;

void BM_Repasse_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("quarvo");
    {
        // Prepared once and run many times, so the baseline does not pay for preparing at each
        // call. The 22 marks must equal the values of a call, which main checks on the first one.
        // The inner block ends both statements before mysql_close frees their connection.
        Bare call(m, "CALL proc_cnab400_qbx(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The answer's table exists once the routine has run on the connection.
        call.runAll(chamadas.front());
        Bare resposta(m, "SELECT * FROM proc_cnab400_qbx");
        for (auto _ : state)
            for (const auto& valores : chamadas) {
                call.runAll(valores);
                // The answer is read before the next call, so a round is 1,000 calls and 1,000
                // reads.
                benchmark::DoNotOptimize(resposta.run({}));
            }
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    // Read when the QApplication is constructed, so it has to be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    preparar();
    // Declared outside the module's block, so the folder with the settings file outlasts the
    // module. It is deleted when main returns.
    QTemporaryDir pasta;
    // Comes before GetConfigLocal is used, so the finance connection set below belongs to the
    // temporary settings file.
    SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
    const SqlConnectionParams f = KyTestDb::instance().financeiroParams();
    GetConfigLocal().setConexao(TServidor::Vizo, {f.host, f.database, f.port, f.user, f.password});
    {
        // The block ends the module before KyTestDb::shutdown is called.
        TDM modulo;
        dm = &modulo;
        conectarModuloBench(modulo);
        prepararBare();
        // Both sides write the same rows.
        modulo.Connection.StartTransaction();
        const QList<int> feitas = GerarFaturas(modulo.Connection, QStringLiteral("Terceiros"), contratos);
        const QString sistema = escrito(modulo.Connection);
        modulo.Connection.Rollback();
        MYSQL* m = bareConnect("qbx");
        gerarBare(m);
        // Asked on m before its ROLLBACK, because no other connection would count these
        // uncommitted rows.
        const BareResult bare = bareResult(
            m, "SELECT CONCAT((SELECT COUNT(*) FROM Fatura), ' ', (SELECT COUNT(*) FROM FaturaItem), ' ', (SELECT"
               " COUNT(*) FROM ContaReceber WHERE Fatura_Id IS NOT NULL), ' ', (SELECT SUM(Valor) FROM ContaReceber"
               " WHERE Fatura_Id IS NOT NULL))");
        executar(m, "ROLLBACK");
        mysql_close(m);
        // The expected text is "500 5000 1500" and the sum: 500 x 10 items and 500 x 3 titles. The
        // number of invoices is tested apart, since two runs that both fell short could still
        // agree.
        if (feitas.size() != Contratos || sistema.toStdString() != bare.first) {
            std::fprintf(stderr, "the generation differs: %s through the run, %s bare\n", sistema.toUtf8().constData(),
                         bare.first.c_str());
            return 1;
        }
        // The bare calls carry the values the runner sends: the routine's log of a first run.
        if (!RepassarTitulos(modulo, titulos, QLatin1Char('I')).empty()) {
            std::fprintf(stderr, "the hand-over failed\n");
            return 1;
        }
        MYSQL* q = bareConnect("quarvo");
        // Ordered by Id so the bare side replays the calls in the order logged. The log must hold
        // this one run: the check below expects exactly 1,000 rows.
        executar(q, "SELECT Parametros FROM Chamada ORDER BY Id");
        MYSQL_RES* res = mysql_store_result(q);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            std::vector<std::string> valores;
            std::string todos = row[0] ? row[0] : "";
            std::size_t de = 0;
            // Empty parts are kept, since each position is a parameter: "a||b" gives a, an empty
            // text and b. The part behind the last bar is added after the loop, so 21 bars give 22
            // values.
            for (std::size_t at; (at = todos.find('|', de)) != std::string::npos; de = at + 1)
                valores.push_back(todos.substr(de, at - de));
            valores.push_back(todos.substr(de));
            chamadas.push_back(valores);
        }
        mysql_free_result(res);
        mysql_close(q);
        // The size is tested first, so front() is not reached on an empty list. BM_Repasse_Bare
        // relies on both tests: it runs chamadas.front() and binds 22 values.
        if (chamadas.size() != std::size_t(Titulos) || chamadas.front().size() != 22) {
            std::fprintf(stderr, "the hand-over sent %zu calls\n", chamadas.size());
            return 1;
        }

        const BenchPair pares[] = {
            {"BM_Geracao_Sistema", BM_Geracao_Sistema, "BM_Geracao_Bare", BM_Geracao_Bare,
             "Invoice generation     %.3f ms, %.3fx of the same rows by batched INSERTs over Connector/C for 500"
             " contracts x 10 requisitions x 3 instalments (goal: within 3x)\n"},
            {"BM_Repasse_Sistema", BM_Repasse_Sistema, "BM_Repasse_Bare", BM_Repasse_Bare,
             "Hand-over of titles    %.3f ms, %.3fx of 1,000 bare CALLs on one open finance connection (goal:"
             " within 1.2x)\n"},
        };
        // Has to stay inside this block, as the program sides reach the module through dm.
        runPairs(pares);
        dm = nullptr;
    }
    KyTestDb::shutdown();
    return 0;
}
