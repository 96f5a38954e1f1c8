// The fiscal registries: (1) the BP-e issuer routine over its rule tables, 10,000 calls over mixed
// company and section codes (state rules, agency rules, exceptions, inactive issuers), each through
// the data layer as the printed-form module asks it, against the same answer read by the routine's
// SELECT prepared once over Connector/C; (2) the NFS-e issuing service's list of 5,000 companies read
// from the run script's stand-in over its pages into the list window's rows, against a bare loop
// fetching the same pages through the HTTPS transport and parsing them with QJsonDocument.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "ClienteHttps.h"
#include "DataProtection.h"
#include "EmissorNFSe.h"
#include "EmpresasNFSe.h"
#include "KyDBClient.h"
#include "KyHttpTestPeer.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "SegredosNFSe.h"
#include "uConfigLocal.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// chamadas repeats the same 2,000 code pairs every 2,000 calls, so this figure is five passes over
// them.
constexpr int Chamadas = 10000;
// Stay at 9,999 or below: the section codes are built with LPAD to four digits, which cuts longer
// numbers, while the codes asked for in chamadas are padded but never cut.
constexpr int Secoes = 2000;
// Companies of the NFS-e list alone; the BP-e issuers are the fixed 60 of prepararRegras.
constexpr int Empresas = 5000;

// 27 states with a town each, 2,000 sections over them, 20 company codes of three issuers each (one
// in fifteen inactive), each issuer ruling three states; an agency rule on every eighth section and
// exceptions on every thirteenth, for two issuers of the section's company code.
void prepararRegras()
{
    // Issuers 1, 21 and 41 share code 00001 and rule states 9904 to 9906, 9910 to 9912 and 9916 to
    // 9918, so a company code covers nine of the 27 states and no state twice. Section S0003 lies
    // in state 9904, which gives issuer 1 by the state rule. Section S0008 has an agency rule for
    // issuer 9, of code 00009. In S0208 the agency's issuer 29 is also excepted, and no issuer of
    // code 00009 rules its state, so the answer there is 0.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) SELECT 9900 + seq,"
                       " CONCAT(CHAR(65 + seq DIV 26), CHAR(65 + seq MOD 26)), CONCAT('ESTADO ', seq), 9901"
                       " FROM seq_1_to_27"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT 9900 + seq, CONCAT('CIDADE ', seq), 9900 + seq"
                       " FROM seq_1_to_27"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) SELECT 90000 + seq,"
                       " CONCAT('S', LPAD(seq, 4, '0')), CONCAT('SECAO ', seq), 9901 + seq % 27 FROM seq_1_to_%1")
            .arg(Secoes),
        QStringLiteral("INSERT INTO BPeEmpresa (Id, Codigo, RazaoSocial, NomeFantasia, CNPJ, Localidade_Id, Logradouro,"
                       " Numero, Ativo) SELECT seq, LPAD(1 + (seq - 1) % 20, 5, '0'), CONCAT('EMISSOR ', seq),"
                       " CONCAT('E', seq), '11.222.333/0001-81', 9901, 'RUA A', 1, seq % 15 <> 0 FROM seq_1_to_60"),
        QStringLiteral("INSERT INTO BPeEmpresaUF (UF_Id, BPeEmpresa_Id) SELECT 9901 + (e.seq * 3 + k.seq) % 27, e.seq"
                       " FROM seq_1_to_60 AS e JOIN seq_0_to_2 AS k"),
        QStringLiteral("INSERT INTO SeccionamentoBPeEmpresa (Seccionamento_Id, BPeEmpresa_Id)"
                       " SELECT 90000 + seq, 1 + seq % 60 FROM seq_8_to_%1_step_8")
            .arg(Secoes),
        QStringLiteral("INSERT INTO BPeEmpresaSeccionamentoExcecao (BPeEmpresa_Id, Seccionamento_Id)"
                       " SELECT DISTINCT 1 + (s.seq + k.seq * 20) % 60, 90000 + s.seq"
                       " FROM seq_13_to_%1_step_13 AS s JOIN seq_0_to_1 AS k")
            .arg(Secoes),
        QStringLiteral("ANALYZE TABLE Seccionamento, Localidade, BPeEmpresa, BPeEmpresaUF, SeccionamentoBPeEmpresa,"
                       " BPeEmpresaSeccionamentoExcecao"),
    });
}

// The company and section codes of the calls: every company code, the sections spread, one call in
// fifty for a company code without issuers.
std::vector<std::pair<QString, QString>> chamadas()
{
    std::vector<std::pair<QString, QString>> r;
    r.reserve(Chamadas);
    // Code 00021 belongs to no issuer, since prepararRegras stops at 00020, so 200 of the calls
    // must answer 0. The step of 37 shares no factor with 2,000, so 2,000 calls in a row reach
    // each section once. Call 0 asks for 00021 at S0001, call 1 for 00002 at S0038.
    for (int i = 0; i < Chamadas; ++i)
        r.emplace_back(QStringLiteral("%1").arg(i % 50 == 0 ? 21 : 1 + i % 20, 5, 10, QLatin1Char('0')),
                       QStringLiteral("S%1").arg(1 + (i * 37) % Secoes, 4, 10, QLatin1Char('0')));
    return r;
}

// Points at main's local module, which outlives the benchmarks. It is null until main sets it, and
// emissorPrograma dereferences it unchecked, so no call may come earlier.
TDM* Modulo = nullptr;

// Goes through the data layer with named parameters, one statement per call. The callers read 0 as
// no issuer and a positive value as the issuer's id.
int emissorPrograma(const std::pair<QString, QString>& c)
{
    return KyScalar(Modulo->Connection,
                    QStringLiteral("SELECT Func_EmpresaBpe(:EmpresaCodigo, :SeccionamentoCodigo) As BPeEmpresa_Id"),
                    {{"EmpresaCodigo", c.first}, {"SeccionamentoCodigo", c.second}})
        .toInt();
}

// The routine's own statement: the agency rule, else the state rule, neither for an excepted
// section nor an inactive issuer.
const char* const SqlBare = R"(
    SELECT COALESCE(
        (SELECT r.BPeEmpresa_Id FROM Seccionamento s
           JOIN SeccionamentoBPeEmpresa r ON r.Seccionamento_Id = s.Id
           JOIN BPeEmpresa b ON b.Id = r.BPeEmpresa_Id
          WHERE s.Codigo = ? AND b.Codigo = ? AND b.Ativo = 1
            AND NOT EXISTS (SELECT 1 FROM BPeEmpresaSeccionamentoExcecao x
                             WHERE x.BPeEmpresa_Id = b.Id AND x.Seccionamento_Id = s.Id)
          ORDER BY r.Id LIMIT 1),
        (SELECT r.BPeEmpresa_Id FROM Seccionamento s
           JOIN Localidade l ON l.Id = s.Localidade_Id
           JOIN BPeEmpresaUF r ON r.UF_Id = l.UF_Id
           JOIN BPeEmpresa b ON b.Id = r.BPeEmpresa_Id
          WHERE s.Codigo = ? AND b.Codigo = ? AND b.Ativo = 1
            AND NOT EXISTS (SELECT 1 FROM BPeEmpresaSeccionamentoExcecao x
                             WHERE x.BPeEmpresa_Id = b.Id AND x.Seccionamento_Id = s.Id)
          ORDER BY r.Id LIMIT 1),
        0))";

// SqlBare takes its four marks by position, section then company for the agency rule and the same
// again for the state rule, so each pair is laid out as s, e, s, e. Converting to std::string here
// keeps that cost out of the timed loop.
std::vector<std::vector<std::string>> valoresBare(const std::vector<std::pair<QString, QString>>& c)
{
    std::vector<std::vector<std::string>> r;
    r.reserve(c.size());
    for (const auto& [empresa, secao] : c) {
        const std::string e = empresa.toStdString(), s = secao.toStdString();
        r.push_back({s, e, s, e});
    }
    return r;
}

void BM_EmpresaBpe_Sistema(benchmark::State& state)
{
    const auto c = chamadas();
    long long achados = 0;
    for (auto _ : state) {
        // Starts again in each iteration, so the counter reports the issuers found in one pass of
        // 10,000 calls, not the sum over all iterations.
        achados = 0;
        for (const auto& k : c)
            achados += emissorPrograma(k) > 0;
    }
    state.counters["com_emissor"] = double(achados);
}

void BM_EmpresaBpe_Bare(benchmark::State& state)
{
    const auto valores = valoresBare(chamadas());
    MYSQL* m = bareConnect("qbx");
    {
        // The statement is prepared once and then run with new values for each call. The inner
        // block ends its lifetime before mysql_close closes the connection it was made on.
        Bare q(m, SqlBare);
        for (auto _ : state)
            for (const auto& v : valores)
                benchmark::DoNotOptimize(q.run(v));
    }
    mysql_close(m);
}

// ---- The NFS-e service's list

const QString Autorizacao = QStringLiteral("Basic YmVuY2gtZGEtY29udGE=");

// A company as the stand-in keeps it, every member the list reads.
QByteArray empresaServico(int i)
{
    // Static because the text is used 5,000 times. Every value the template varies is derived from
    // i, so the same number gives the same company on each run.
    static const QString modelo = QStringLiteral(
        R"({"id": "E%1", "status": "Habilitada", "cnpj": "11222%2", "inscricaoMunicipal": "123",)"
        R"( "inscricaoEstadual": "ISENTO", "razaoSocial": "EMPRESA %3 LTDA", "nomeFantasia": "EMPRESA %3",)"
        R"( "optanteSimplesNacional": %4, "email": "fiscal@exemplo.com.br", "telefoneComercial": "4133330000",)"
        R"( "codigoServicoMunicipal": "0901", "itemListaServicoLC116": "9.01", "cnae": "7911200",)"
        R"( "aliquotaIss": 2.5, "descricaoServico": "AGENCIAMENTO", "regimeEspecialTributacao": "-",)"
        R"( "incentivadorCultural": false, "dataCriacao": "2026-01-02 10:00:00",)"
        R"( "endereco": {"pais": "Brasil", "uf": "PR", "codigoIbgeUf": "41", "cidade": "CURITIBA",)"
        R"( "codigoIbgeCidade": "4106902", "logradouro": "RUA XV", "numero": "100", "complemento": "SALA 2",)"
        R"( "bairro": "CENTRO", "cep": "80020000"},)"
        R"( "configuracoesNFSeHomologacao": {"sequencialNFe": %5, "serieNFe": "1", "sequencialLoteNFe": 1,)"
        R"( "usuarioAcessoProvedor": "usuario", "tokenAcessoProvedor": "token"},)"
        R"( "configuracoesNFSeProducao": {"sequencialNFe": 0, "serieNFe": "", "sequencialLoteNFe": 0,)"
        R"( "usuarioAcessoProvedor": "", "tokenAcessoProvedor": ""}})");
    // Each arg call fills the lowest mark left, so the calls must follow the order %1 to %5.
    // Company 7 becomes id E7, cnpj 11222000000007 (14 digits through the nine-digit padding), the
    // name EMPRESA 00007 in both name members, false for an odd number, and 7 as the sequence
    // number.
    return modelo.arg(i)
        .arg(i, 9, 10, QLatin1Char('0'))
        .arg(i, 5, 10, QLatin1Char('0'))
        .arg(i % 2 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(i % 100)
        .toUtf8();
}

// The stand-in with its data file of 5,000 companies, on a free loopback port; its base address.
class ServicoNFSe {
public:
    // Writes the data file, finds a port, starts the process and returns true only once the
    // process reports that it is listening, so a caller can send requests straight away. Any step
    // that fails returns false.
    bool iniciar(const QString& pasta)
    {
        QByteArray todas = "{\"empresas\": {";
        // The comma goes in front of every entry but the first, and each key equals the id inside
        // its company, from E0 to E4999.
        for (int i = 0; i < Empresas; ++i)
            todas += (i ? ", \"E" : "\"E") + QByteArray::number(i) + "\": " + empresaServico(i);
        QFile dados(pasta + QStringLiteral("/nfse.json"));
        if (!dados.open(QIODevice::WriteOnly))
            return false;
        dados.write(todas + "}}");
        dados.close();
        // Listening on port 0 makes the system choose a free port; it is closed again at once so
        // that the child process can bind the same number.
        QTcpServer livre;
        if (!livre.listen(QHostAddress::LocalHost, 0))
            return false;
        m_porta = livre.serverPort();
        livre.close();
        const KyHttpTestPeer::Tls tls = KyHttpTestPeer::CertificadoTeste();
        m_processo.setProgram(KyTestDb::buildDir() + QStringLiteral("/tools/ky-nfse"));
        m_processo.setArguments(
            {QStringLiteral("--porta=%1").arg(m_porta), QStringLiteral("--certificado=") + tls.Certificado,
             QStringLiteral("--chave=") + tls.Chave, QStringLiteral("--dados=") + dados.fileName()});
        m_processo.start();
        if (!m_processo.waitForStarted(10000))
            return false;
        // The authorization goes in through standard input instead of the arguments, and closing
        // the channel tells the process that nothing more follows.
        m_processo.write(Autorizacao.toUtf8() + '\n');
        m_processo.closeWriteChannel();
        QByteArray saida;
        // Output is gathered because the awaited words may arrive split over several reads, and
        // what has already arrived is checked before waiting. The wait fails after 20 seconds
        // without output or when the process ends, so a process that dies early does not hang the
        // run.
        while (!(saida += m_processo.readAllStandardOutput()).contains("ouvindo em"))
            if (!m_processo.waitForReadyRead(20000))
                return false;
        return true;
    }
    // Asks the process to end and waits up to ten seconds. In main this object is declared after
    // the temporary folder, so it is destroyed first and the process is stopped before its data
    // file is removed.
    ~ServicoNFSe()
    {
        m_processo.terminate();
        m_processo.waitForFinished(10000);
    }
    // Holds a usable address only after iniciar has stored the port; before that the port is 0.
    QString base() const { return QStringLiteral("https://127.0.0.1:%1/v1/empresas").arg(m_porta); }

private:
    QProcess m_processo;
    quint16 m_porta = 0;
};

// Times the whole way from the service's pages to filled rows, with a new dataset in each
// iteration. The emitter is made once, outside the timing.
void BM_ListaEmpresasNFSe_Sistema(benchmark::State& state)
{
    TEmissorNFSe emissor;
    int linhas = 0;
    for (auto _ : state) {
        TKyClientDataSet lista;
        ListaEmpresasNFSe(lista, emissor.ListarEmpresas(TContextoListaNFSe::Lista));
        linhas = lista.RecordCount();
    }
    state.counters["linhas"] = linhas;
}

void BM_ListaEmpresasNFSe_Bare(benchmark::State& state)
{
    QNetworkAccessManager rede;
    // Used just to build the page addresses, so both sides ask for the same URLs.
    TEmissorNFSe enderecos;
    TPedidoHttps p;
    QString arquivo;
    p.Autoridades = CarregarAutoridadeHttps(KyHttpTestPeer::AutoridadeTeste(), arquivo);
    p.Cabecalhos = {{"Accept", "application/json"}, {"Authorization", Autorizacao.toUtf8()}};
    int linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        // Reads pages from 0 until the rows reach totalRecords, so five pages of 1,000 need no
        // sixth request. The test for an empty page ends the loop when the total promises more
        // than arrives, and also when the body is not JSON, because the parsed object is then
        // empty.
        for (int pagina = 0;; ++pagina) {
            p.Url = enderecos.URL_ConsultaListaEmpresas(pagina);
            const QJsonObject o = QJsonDocument::fromJson(ExecutarHttps(rede, p).Corpo).object();
            const qsizetype n = o.value(QStringLiteral("data")).toArray().size();
            linhas += int(n);
            if (n == 0 || linhas >= o.value(QStringLiteral("totalRecords")).toInt())
                break;
        }
    }
    state.counters["linhas"] = linhas;
}

// The first two names and functions are the program's and the bare side; the format prints
// milliseconds and then the ratio, in that order.
const BenchPair Pares[] = {
    {"BM_EmpresaBpe_Sistema", BM_EmpresaBpe_Sistema, "BM_EmpresaBpe_Bare", BM_EmpresaBpe_Bare,
     "BP-e issuer routine, 10,000 calls over state and agency rules and exceptions: %.1f ms, %.2fx the"
     " bare prepared SELECT over the same tables (goal: within 1.2x)\n"},
    {"BM_ListaEmpresasNFSe_Sistema", BM_ListaEmpresasNFSe_Sistema, "BM_ListaEmpresasNFSe_Bare",
     BM_ListaEmpresasNFSe_Bare,
     "NFS-e service's list of 5,000 companies over 5 pages into the list window's rows: %.1f ms, %.2fx"
     " the bare page fetches parsed with QJsonDocument (goal: within 1.5x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararRegras();
    TDM dm;
    conectarModuloBench(dm);
    // Set before the agreement check below, the first user of emissorPrograma.
    Modulo = &dm;

    // The routine and the bare statement must agree on every call before either is timed.
    {
        const auto c = chamadas();
        const auto v = valoresBare(c);
        MYSQL* m = bareConnect("qbx");
        Bare q(m, SqlBare);
        int estados = 0, vazios = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const int programa = emissorPrograma(c[i]);
            const std::vector<std::string> bare = q.run(v[i]);
            // SqlBare ends its COALESCE with 0, so a call without an issuer still returns a row,
            // and an empty result counts as a difference. The bare value is text, hence the
            // conversion of the program's number.
            if (bare.empty() || std::to_string(programa) != bare[0]) {
                std::fprintf(stderr, "issuer of %s at %s differs: program %d, bare %s\n", qPrintable(c[i].first),
                             qPrintable(c[i].second), programa, bare.empty() ? "none" : bare[0].c_str());
                return 1;
            }
            (programa == 0 ? vazios : estados) += 1;
        }
        // Shows that the mix exercises both outcomes; the first figure counts agency and state
        // rules together.
        std::printf("%d calls with an issuer, %d without\n", estados, vazios);
    }

    // The workstation as scripts/run leaves it: the NFS-e key and the service's authority in its
    // settings, the address and the sealed authorization in the parameters.
    QTemporaryDir pasta;
    // Both file names are set before anything is saved, so the key and the settings written next
    // go to the temporary folder.
    setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
    SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
    GravarChaveSegredosNFSe(QString::fromLatin1(NewProtectionKey().toBase64()));
    GetConfigLocal().WriteString(QStringLiteral("EmissorNFSeCertificados"), KyHttpTestPeer::AutoridadeTeste());
    ServicoNFSe servico;
    if (!servico.iniciar(pasta.path())) {
        std::fputs("the NFS-e service's stand-in did not start\n", stderr);
        return 1;
    }
    // Needs the port chosen by iniciar and the key saved above, and must come before the emitters
    // below, which are to read from this address.
    GravarParametrosEmissorNFSe(dm.Connection, servico.base(), Autorizacao);
    {
        TEmissorNFSe emissor;
        // Requires the full list before timing, so a truncated reading cannot pass for a fast one.
        if (const std::size_t n = emissor.ListarEmpresas(TContextoListaNFSe::Lista).size();
            n != std::size_t(Empresas)) {
            std::fprintf(stderr, "the list read %zu companies of %d\n", n, Empresas);
            return 1;
        }
    }

    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
