// The agency's text-mode prints over one agency's month of 31 days x 3,000 tickets: the detailed
// agent cash closing and the RMD from the ticket record (with its stamping of a registered
// agency in one batched transaction), each against the same print with the line, section and
// locality names given in memory, so the ratio is what the names' look-ups cost. Both sides lay
// out the same pages before timing.
#include "BenchSupport.h"
#include "FechamentoCaixaAgente.h"
#include "KySessionInfo.h"
#include "ModuloBench.h"
#include "RmdPassagens.h"
#include "TextPrint.h"

#include <QApplication>
#include <QHash>

#include <cstdio>

namespace {

// Serves both as the number of days generated and as the closing day of May 2030 in the two
// filters below, so it cannot go above 31.
constexpr int Dias = 31;
constexpr int PorDia = 3000;

void preparar()
{
    scaleBufferPool();
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (91, 'Juridica', 'EMPRESA', 'EMPRESA'),"
                       " (95, 'Fisica', 'AGENTE', 'AGENTE')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00001')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (95, '0950', '000950')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'ZZ', 'ZZ', 1, 12)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'A', 91), (92, 'B', 91)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (91, '0001', 'AGENCIA', 91),"
                       " (92, '0002', 'POSTO', 91), (93, '0003', 'DESTINO', 92)"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
                       " (91, '00100', 91, 93), (92, '00200', 91, 92)"),
        QStringLiteral("INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri) VALUES ('0001', 'GUICHE')"),
        // Runs of 100 numbers: state, municipal and federal in turn, every 7th requisitioned,
        // every 50th cancelled.
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOAg, CodLin, CodOrig,"
                       " CodDes, Venda, Hora, Viagem, TipLin, TipoBilh, Class, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa,"
                       " ExcBag, TipVenda, Operador, Poltrona, SitBilh)"
                       " SELECT '00001', '        13', '    A', LPAD(seq, 10, '0'), '0001', '0001',"
                       " IF((seq - 1) DIV 100 %% 3 = 1, '00200', '00100'), '0001',"
                       " IF((seq - 1) DIV 100 %% 3 = 1, '0002', '0003'),"
                       " '2030-05-01' + INTERVAL (seq - 1) DIV %1 DAY, '08:00:00', '2030-06-10',"
                       " IF((seq - 1) DIV 100 %% 3 = 2, '3', '2'), IF(seq %% 7 = 0, '02', '01'), '01', 45.10, 1.5, 2,"
                       " 3.5, 0, 0, '1', '000950', LPAD(seq %% 44 + 1, 2, '0'), IF(seq %% 50 = 0, 'C', 'N')"
                       " FROM seq_1_to_%2")
            .arg(PorDia)
            .arg(Dias * PorDia)
            .replace(QStringLiteral("%%"), QStringLiteral("%")),
    });
}

// Agency, operator and period match what preparar() writes in the tickets, so the filter spans the
// whole generated month.
TFechamentoCaixaAgente fechamento()
{
    TFechamentoCaixaAgente p;
    p.Agencia = QStringLiteral("0001");
    p.AgenciaNome = QStringLiteral("AGENCIA");
    p.Operador = QStringLiteral("000950");
    p.OperadorNome = QStringLiteral("AGENTE");
    p.DataInicial = TDateTime::fromDate(2030, 5, 1);
    p.DataFinal = TDateTime::fromDate(2030, 5, Dias);
    p.Detalhado = true;
    p.NomeEmpresaSistema = QStringLiteral("EMPRESA");
    // A fixed issue time instead of the clock's, so that two prints made at different moments can
    // still be compared byte by byte in main.
    p.Emissao = QDateTime(QDate(2030, 6, 1), QTime(8, 0));
    return p;
}

TRmdPassagens rmd()
{
    TRmdPassagens p;
    p.Empresa = QStringLiteral("00001");
    p.Agencia = QStringLiteral("0001");
    p.DataInicial = TDateTime::fromDate(2030, 5, 1);
    p.DataFinal = TDateTime::fromDate(2030, 5, Dias);
    // Code and description joined, as in the MZVDA18 row that preparar() inserts.
    p.Tipos = {QStringLiteral("0001 - GUICHE")};
    p.Registrada = true;
    p.Modelo = QStringLiteral("RMD");
    p.Serie = QStringLiteral("U");
    p.Numero = QStringLiteral("000001");
    p.Emissao = QDateTime(QDate(2030, 6, 1), QTime(8, 0));
    return p;
}

// Answers from memory what NomesDoBanco() reads. The texts have to equal those the database
// yields, since main refuses to time prints that differ. A line's name is its origin and
// destination sections, so 00100, from section 91 to 93, is AGENCIA x DESTINO.
TNomesAgencia nomesEmMemoria()
{
    static const QHash<QString, QString> linhas = {{QStringLiteral("00100"), QStringLiteral("AGENCIA x DESTINO")},
                                                   {QStringLiteral("00200"), QStringLiteral("AGENCIA x POSTO")}};
    static const QHash<QString, QString> secoes = {{QStringLiteral("0001"), QStringLiteral("AGENCIA")},
                                                   {QStringLiteral("0002"), QStringLiteral("POSTO")},
                                                   {QStringLiteral("0003"), QStringLiteral("DESTINO")}};
    // The hashes are static, so the lambdas use them without capturing and may outlive this call.
    // A code not in a hash gives an empty name; the third function answers the same company for
    // any code.
    return {[](const QString& c) { return linhas.value(c); }, [](const QString& c) { return secoes.value(c); },
            [](const QString&) { return QStringLiteral("EMPRESA"); }};
}

std::function<QString(const QString&)> localidadesEmMemoria()
{
    // Section 0003 is the one placed in locality 92, B; the other two sections are in locality 91,
    // A.
    return [](const QString& c) { return c == QLatin1String("0003") ? QStringLiteral("B") : QStringLiteral("A"); };
}

// Benchmark functions receive nothing but their state, so the data module reaches them through
// this pointer. It is not owned: main points it at its local module before the first print.
TDM* Modulo = nullptr;

// Both sides go through this one function and differ just in the names passed, so filter, layout
// and conversion to text weigh the same on each.
QByteArray imprimirFechamento(const TNomesAgencia& nomes)
{
    TextJob job;
    ImprimirFechamentoCaixaAgente(Modulo->ConnectionLeitura, fechamento(), nomes, job);
    return TextJobPlainText(job);
}

// Runs on Connection and not on ConnectionLeitura as the closing does, because this print also
// writes its stamps to the tickets.
QByteArray imprimirRmd(const std::function<QString(const QString&)>& localidade)
{
    TextJob job;
    ImprimirRmdPassagens(Modulo->Connection, rmd(), job, localidade, {});
    return TextJobPlainText(job);
}

void BM_Fechamento_Sistema(benchmark::State& state)
{
    // The names object is built inside the loop, so its construction is part of the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(imprimirFechamento(NomesDoBanco()));
}

void BM_Fechamento_NomesEmMemoria(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(imprimirFechamento(nomesEmMemoria()));
}

void BM_Rmd_Sistema(benchmark::State& state)
{
    // The locality look-ups go over the reading connection while the print itself runs on the
    // other one.
    for (auto _ : state)
        benchmark::DoNotOptimize(imprimirRmd(LocalidadesDoBanco(Modulo->ConnectionLeitura)));
}

void BM_Rmd_NomesEmMemoria(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(imprimirRmd(localidadesEmMemoria()));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is constructed, so this has to come first;
    // no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    // Prints each document once from either source of names. Unequal bytes would mean that the two
    // sides do different work and the ratio says nothing, so the program ends with 1 before
    // timing.
    if (imprimirFechamento(NomesDoBanco()) != imprimirFechamento(nomesEmMemoria())
        || imprimirRmd(LocalidadesDoBanco(dm.ConnectionLeitura)) != imprimirRmd(localidadesEmMemoria())) {
        std::fprintf(stderr, "the prints with names read and in memory differ\n");
        return 1;
    }
    // In each pair the side under test comes first and its reference second; the format receives
    // the first side's milliseconds and then the ratio.
    const BenchPair pares[] = {
        {"BM_Fechamento_Sistema", BM_Fechamento_Sistema, "BM_Fechamento_NomesEmMemoria", BM_Fechamento_NomesEmMemoria,
         "Detailed cash closing, 31 days x 3,000 tickets: %.1f ms, %.2fx of the names in memory (goal: within 1.2x)\n"},
        {"BM_Rmd_Sistema", BM_Rmd_Sistema, "BM_Rmd_NomesEmMemoria", BM_Rmd_NomesEmMemoria,
         "RMD from the ticket record with its stamps, 31 days x 3,000 tickets: %.1f ms, %.2fx of the names in memory"
         " (goal: within 1.5x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
