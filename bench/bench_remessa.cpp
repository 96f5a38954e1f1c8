// The bank files' two measured capabilities: (1) the CNAB 400 remittance of 5,000 bank-slip titles
// (the titles read under their locks, the checks, the file's lines, the marks and the file row),
// against a bare loop on one connection that reads the same rows, writes the same bytes and runs
// the same UPDATEs, a thousand titles each; (2) the return import of a 5,000-line file up to the settlement (the
// lines read, the titles matched in one statement, checked and settled), against a bare loop that
// splits the same lines and runs the same settlement CALLs on one open connection. Every run is
// rolled back; both sides are checked first to give the same file and the same settled titles.
#include "Alternado.h"
#include "BareStatement.h"
#include "BenchSupport.h"
#include "DataModule.h"
#include "GravacaoRemessa.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "RetornoCnab400.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The row count ties the stages together: preparar seeds this many titles and builds one return
// line for each, and main's checks expect exactly this many marks and settlements before anything
// is timed. The literal 5,000 in the printed texts does not follow it.
constexpr int Titulos = 5000;

// Points at the TDM that lives in main's inner block. It is set before preparar runs and goes back
// to null before that object dies, so the functions here may use it only in between.
TDM* dm = nullptr;
TPedidoRemessa pedido;
// Filled by main's remittance check with the file the program wrote. The bare side writes these
// same bytes back, so its time holds the disk write but no formatting of lines.
QByteArray bytesArquivo;
// Index 0 is the header and each title has one 400-character line after it, in Id order, which is
// why the bare import starts at index 1.
QStringList linhasRetorno;
// A directory apart from pedido.Pasta, so the two sides never write over each other's file. It
// must be set before a RemessaBare is built, since the constructor takes its path from it.
QString pastaBare;

// Seeds the tables, then reads the titles back to fill pedido and linhasRetorno, so the request
// and the return lines carry the values the database holds. It needs dm already connected.
void preparar()
{
    // The seq_1_to_N tables come from MariaDB's Sequence engine. Row 1 becomes Id 200001, number
    // B000001, due 2026-04-02 and worth 101; row 60 is due 2026-04-01 because 60 % 60 is 0. Main's
    // bare settlement check repeats row 1's values as literals, so a change of formula must reach
    // it too.
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (100, 'Juridica', 'VIACAO', 'V', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (100, '00001')"),
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente) VALUES (1, 'Juridica', 'CLIENTE', 'C', 1)"),
        QStringLiteral(
            "INSERT INTO TipoDocumento (Id, Descricao, Ativo, Validacao) VALUES (3, 'BOLETO BANCÁRIO', 1, 'Boleto')"),
        QStringLiteral(
            "INSERT INTO Contrato (Id, Numero, TipoContrato, StatusContrato, Pessoa_Id_Empresa, Pessoa_Id_Cliente)"
            " VALUES (1, 1, 'Terceiros', 'Aprovado', 100, 1)"),
        QStringLiteral(
            "INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
            " Pessoa_Id_Cliente, TipoDocumento_Id, Contrato_Id) SELECT 200000 + seq, CONCAT('B', LPAD(seq, 6, '0')),"
            " '2026-03-01', DATE_ADD('2026-04-01', INTERVAL seq % 60 DAY), 100 + seq % 900, 1, 1, 3, 1"
            " FROM seq_1_to_%1")
            .arg(Titulos),
    });
    pedido.Leiaute = TLeiauteRemessa::Cnab400;
    pedido.Beneficiario = {QStringLiteral("VIACAO BENCH LTDA"),
                           QStringLiteral("11222333000181"),
                           QStringLiteral("12345678"),
                           QStringLiteral("9"),
                           QStringLiteral("0101"),
                           {},
                           {},
                           {}};
    // A fixed clock keeps the runs repeatable. The bare side's INSERT holds the same day as a
    // literal, 2026-04-15.
    pedido.Agora = QDateTime(QDate(2026, 4, 15), QTime(9, 0));
    const auto q = KyOpenQuery(dm->Connection, QStringLiteral("SELECT Id, Numero, DataLancamento, DataVencimento, Valor"
                                                              " FROM ContaReceber ORDER BY Id"));
    for (q->First(); !q->Eof(); q->Next()) {
        TTituloRemessa t;
        t.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
        t.Numero = q->FieldByName(QStringLiteral("Numero")).AsString();
        t.DataLancamento = q->FieldByName(QStringLiteral("DataLancamento")).AsDateTime().toQDate();
        t.DataVencimento = q->FieldByName(QStringLiteral("DataVencimento")).AsDateTime().toQDate();
        t.Valor = q->FieldByName(QStringLiteral("Valor")).AsCurrency();
        // From here on the fields are constants rather than columns read from the tables; only the
        // street number varies, from 0 to 1999 by the Id.
        t.TipoDocumento_Descricao = QStringLiteral("BOLETO BANCÁRIO");
        t.Cliente_TipoDocto = QStringLiteral("02");
        t.Cliente_NumDocto = QStringLiteral("55.666.777/0001-81");
        t.Cliente_RazaoSocial = QStringLiteral("Transportes São João Ltda.");
        t.Cliente_Logradouro = QStringLiteral("Avenida das Araucárias");
        t.Cliente_Numero = QString::number(t.Id % 2000);
        t.Cliente_Bairro = QStringLiteral("Água Verde");
        t.Cliente_CEP = QStringLiteral("80020000");
        t.Cliente_Localidade = QStringLiteral("Curitiba");
        t.Cliente_UF = QStringLiteral("PR");
        pedido.Titulos << t;
    }
    // The bank 237 return of every title, paid in full on 20/04/2026.
    const auto d = [](int n, int w) { return QString::number(n).rightJustified(w, QLatin1Char('0')); };
    // Offsets count from zero, so 76 is the layout's column 77. Each replacement is exactly as
    // long as the span it replaces; a shorter or longer one would shift the later fields and
    // change the 400-character length.
    QString header(400, QLatin1Char(' '));
    header.replace(0, 26, QStringLiteral("02RETORNO01COBRANCA       "));
    header.replace(76, 18, QStringLiteral("237BRADESCO       "));
    header.replace(94, 6, QStringLiteral("200426"));
    header.replace(379, 6, QStringLiteral("200426"));
    linhasRetorno << header;
    for (const TTituloRemessa& t : std::as_const(pedido.Titulos)) {
        QString l(400, QLatin1Char(' '));
        // The raw value counts ten-thousandths, so dividing by 100 leaves centavos: 101.00 is
        // 1,010,000 raw, 10,100 centavos, and 0000000010100 in the line.
        const QString centavos = d(int(t.Valor.raw() / 100), 13);
        l[0] = QLatin1Char('1');
        l.replace(70, 12, d(t.Id, 12));
        l.replace(110, 6, QStringLiteral("200426"));
        // Padded with blanks to ten characters, which the bare loop trims off again before it
        // passes the number to the procedure.
        l.replace(116, 10, t.Numero.leftJustified(10));
        l.replace(146, 6, t.DataVencimento.toString(QStringLiteral("ddMMyy")));
        l.replace(152, 13, centavos);
        // The same amount as at offset 152 makes the title paid in full; the bare loop likewise
        // passes a single value for both amounts of the CALL.
        l.replace(253, 13, centavos);
        l.replace(266, 13, d(0, 13));
        linhasRetorno << l;
    }
}

// Aborts the whole program on an error, so a failed statement can never pass for a fast one. It
// leaves a result set unread: after a SELECT the caller must call descartar before the next
// statement.
void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
}

void descartar(MYSQL* m)
{
    // Connector/C refuses a new command while results are pending. mysql_next_result gives 0 while
    // another result follows, -1 at the end and a positive number on error, so the loop stops in
    // both last cases.
    do {
        if (MYSQL_RES* r = mysql_store_result(m))
            mysql_free_result(r);
    } while (mysql_next_result(m) == 0);
}

// Builds "200001,200002,..." for an IN list. An empty request would give IN (), which the server
// rejects, so preparar must have run.
std::string listaIds()
{
    std::string ids;
    for (const TTituloRemessa& t : std::as_const(pedido.Titulos))
        ids += (ids.empty() ? "" : ",") + std::to_string(t.Id);
    return ids;
}

// The program's remittance, timed, then rolled back untimed.
double remessaSistema()
{
    const double ms = millisecondsOf([] {
        dm->Connection.StartTransaction();
        benchmark::DoNotOptimize(GravarRemessa(dm->Connection, pedido));
    });
    // Besides unmarking the titles for the next run, this frees their row locks. The bare side
    // locks the same rows from another connection and would otherwise wait for them.
    dm->Connection.Rollback();
    return ms;
}

// The bare side on one connection: the same reads, bytes and UPDATEs, timed, then rolled back
// untimed.
class RemessaBare {
public:
    // The connection, the statement texts and the two parameterised statements are made here,
    // outside run's clock. The Id lists come from pedido, which must be complete by now.
    RemessaBare()
        : m(bareConnect("qbx")),
          ler("SELECT Id, EnviadoRemessa, EnviadoRemessaCancel, NossoNumero, CodigoBarras, LinhaDigitavel"
              " FROM ContaReceber WHERE Id IN ("
              + listaIds() + ") ORDER BY Id FOR UPDATE"),
          caminho((pastaBare + QStringLiteral("/CC150401.REM")).toStdString()),
          ultimo(std::make_unique<Bare>(
              m, "SELECT NumSequencial, ArquivoNome, DataGravacao FROM RemessaBancaria WHERE Tipo = 1 AND Banco = ?"
                 " AND Beneficiario = ? ORDER BY DataGravacao DESC, NumSequencial DESC LIMIT 1 FOR UPDATE")),
          inserir(std::make_unique<Bare>(
              m, "INSERT INTO RemessaBancaria(Tipo, DataGravacao, NumSequencial, ArquivoNome, Banco, Beneficiario)"
                 " VALUES(1, '2026-04-15', 1, 'CC150401.REM', ?, ?)"))
    {
        // The marks a thousand titles a statement, as the writer sets them.
        std::string ids;
        // The second condition flushes a last batch that is not full: 5,000 titles give five
        // statements, and 5,500 would give a sixth with 500 Ids. Clearing ids also makes the next
        // list start without a comma.
        for (qsizetype i = 0; i < pedido.Titulos.size(); ++i) {
            ids += (ids.empty() ? "" : ",") + std::to_string(pedido.Titulos[i].Id);
            if ((i + 1) % 1000 == 0 || i + 1 == pedido.Titulos.size()) {
                marcas.push_back("UPDATE ContaReceber SET EnviadoRemessa = 1 WHERE Id IN (" + ids + ")");
                ids.clear();
            }
        }
    }
    ~RemessaBare()
    {
        // Members are destroyed only after this body ends, so the statements are released by hand
        // while their connection is still open.
        ultimo.reset();
        inserir.reset();
        mysql_close(m);
    }
    double run()
    {
        const double ms = millisecondsOf([this] {
            executar(m, "START TRANSACTION");
            executar(m, ler);
            // The locked rows are fetched to the client, so the reading is part of the measured
            // time, and the connection is ready for the next statement.
            descartar(m);
            benchmark::DoNotOptimize(ultimo->run({"097CENTRALCRED", "VIACAO BENCH LTDA"}));
            for (const std::string& marca : marcas)
                executar(m, marca);
            std::FILE* f = std::fopen(caminho.c_str(), "wb");
            std::fwrite(bytesArquivo.constData(), 1, std::size_t(bytesArquivo.size()), f);
            std::fclose(f);
            inserir->runAll({"097CENTRALCRED", "VIACAO BENCH LTDA"});
        });
        // Removes the inserted file row and the marks and frees the locks, so the program's side
        // can take its turn and this side can insert the same sequence number again.
        executar(m, "ROLLBACK");
        return ms;
    }

private:
    // Must stay declared before ultimo and inserir: members are initialised in the order of
    // declaration, and both statements are built on this connection.
    MYSQL* m;
    std::string ler;
    std::string caminho;
    std::unique_ptr<Bare> ultimo;
    std::unique_ptr<Bare> inserir;
    std::vector<std::string> marcas;
};

// Both sides in turns (Alternado.h): run one after the other, the bare side's time swung from 35
// to 77 ms with the load of the moment.
void BM_Remessa(benchmark::State& state)
{
    RemessaBare bare;
    alternateSides(state, "BM_Remessa", remessaSistema, [&bare] { return bare.run(); });
}

void BM_Retorno_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        dm->Connection.StartTransaction();
        TArquivoRetorno a;
        LerRetorno(dm->Connection, TBancoRetorno::Bradesco, linhasRetorno, a);
        benchmark::DoNotOptimize(BaixarRetorno(dm->Connection, TBancoRetorno::Bradesco, a));
        // Only the rollback is left out of the time. It makes the titles unsettled again, so each
        // iteration settles all of them and not ones already paid.
        state.PauseTiming();
        dm->Connection.Rollback();
        state.ResumeTiming();
    }
}

void BM_Retorno_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // Converted before the clock starts. The lines hold only ASCII, so the byte offsets used below
    // equal the character offsets used in preparar.
    std::vector<std::string> linhas;
    for (const QString& l : std::as_const(linhasRetorno))
        linhas.push_back(l.toStdString());
    {
        Bare baixar(m, "CALL Proc_ContaReceber_Baixar_QBX(?, ?, '2026-04-20', '2026-04-20', ?, ?, 'ATUALIZAR')");
        executar(m, "START TRANSACTION");
        // The procedure is called once, and rolled back, before the SELECT on the table that
        // shares its name is built; keep this order. The number "-" matches no seeded title, as
        // those run from B000001 to B005000.
        baixar.runAll({"-", "2026-04-01", "1", "1"});
        executar(m, "ROLLBACK");
        Bare resposta(m, "SELECT Mensagem FROM Proc_ContaReceber_Baixar_QBX");
        for (auto _ : state) {
            executar(m, "START TRANSACTION");
            for (std::size_t i = 1; i < linhas.size(); ++i) {
                const std::string& l = linhas[i];
                // Turns ddMMyy into an SQL date: 020426 at offset 146 becomes 2026-04-02.
                const std::string venc = "20" + l.substr(150, 2) + "-" + l.substr(148, 2) + "-" + l.substr(146, 2);
                // The 13 digits are read in base 10 despite their leading zeros: 0000000010100
                // gives 10100, then 101.000000.
                const std::string valor = std::to_string(std::stoll(l.substr(152, 13)) / 100.0);
                std::string numero = l.substr(116, 10);
                // For "B000001   " the last non-blank is at 6, so the text is cut from 7. An
                // all-blank field gives npos, which wraps to 0 when 1 is added, and the whole text
                // goes.
                numero.erase(numero.find_last_not_of(' ') + 1);
                baixar.runAll({numero, venc, valor, valor});
                benchmark::DoNotOptimize(resposta.run({}));
            }
            state.PauseTiming();
            executar(m, "ROLLBACK");
            state.ResumeTiming();
        }
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is built, so this has to come first;
    // offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    QTemporaryDir pasta, bare;
    pastaBare = bare.path();
    {
        TDM modulo;
        dm = &modulo;
        conectarModuloBench(modulo);
        preparar();
        pedido.Pasta = pasta.path();
        // Both sides write the same file and mark every title; the import settles every title.
        const bool remessa = conferirGravacao(modulo.Connection, "remittance", [&]() -> std::string {
            const TResultadoRemessa r = GravarRemessa(modulo.Connection, pedido);
            QFile f(r.Caminho);
            f.open(QIODevice::ReadOnly);
            // Kept for the bare side, so this check has to run before any RemessaBare does.
            bytesArquivo = f.readAll();
            const int marcados = KyScalar(modulo.Connection,
                                          QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE EnviadoRemessa = 1"))
                                     .toInt();
            // Each record is 400 characters and a two-byte line end, and the header and trailer
            // add two records: 5,002 * 402 = 2,010,804 bytes.
            if (r.Registros != Titulos || marcados != Titulos || bytesArquivo.size() != (Titulos + 2) * 402)
                return "wrote " + std::to_string(r.Registros) + " details, marked " + std::to_string(marcados);
            return {};
        });
        const bool retorno = conferirGravacao(modulo.Connection, "return import", [&]() -> std::string {
            TArquivoRetorno a;
            LerRetorno(modulo.Connection, TBancoRetorno::Bradesco, linhasRetorno, a);
            BaixarRetorno(modulo.Connection, TBancoRetorno::Bradesco, a);
            const int baixados =
                KyScalar(modulo.Connection,
                         QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE DataRecebimento = '2026-04-20'"))
                    .toInt();
            if (baixados != Titulos)
                return "settled " + std::to_string(baixados) + " titles";
            return {};
        });
        MYSQL* m = bareConnect("qbx");
        executar(m, "START TRANSACTION");
        Bare baixar(m, "CALL Proc_ContaReceber_Baixar_QBX(?, ?, '2026-04-20', '2026-04-20', ?, ?, 'ATUALIZAR')");
        // Settles the first seeded title with its own due date and value; the message read before
        // the rollback must be OK.
        baixar.runAll({"B000001", "2026-04-02", "101", "101"});
        const BareResult b = bareResult(m, "SELECT Mensagem FROM Proc_ContaReceber_Baixar_QBX");
        executar(m, "ROLLBACK");
        mysql_close(m);
        // Stops before any benchmark is registered, so no ratio is printed for two sides that do
        // different work.
        if (!remessa || !retorno || b.first != "OK") {
            std::fprintf(stderr, "the two sides differ (bare settlement: %s)\n", b.first.c_str());
            return 1;
        }
        registerAlternated("BM_Remessa", BM_Remessa);
        const BenchPair pares[] = {
            {"BM_Retorno_Sistema", BM_Retorno_Sistema, "BM_Retorno_Bare", BM_Retorno_Bare,
             "Return import          %.3f ms, %.3fx of 5,000 bare settlement CALLs on one open connection (goal:"
             " within 2x)\n"},
        };
        RatioReporter reporter;
        runPairs(pares, &reporter);
        // Reads its figures from the reporter that runPairs has just been given, so it must come
        // after that call.
        printAlternated(
            reporter, "BM_Remessa",
            "CNAB 400 remittance    %.3f ms, %.3fx of the same reads, bytes and UPDATEs over Connector/C for"
            " 5,000 titles (goal: within 2x)\n");
        // The module is destroyed at the end of this block, and the test database is shut down
        // only after that.
        dm = nullptr;
    }
    KyTestDb::shutdown();
    return 0;
}
