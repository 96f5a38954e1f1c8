// The postal-base import on a generated base of 5,000 localities, 50,000 districts and 500,000
// streets: the load steps against the same prepared lookups and inserts written by hand on
// Connector/C, and against LOAD DATA with set-based SQL; the staging's parse rate against a plain
// line read of the same files, and a warm cache of 1,000,000 rows.
#include "BenchSupport.h"
#include "DneArquivos.h"
#include "DneCarga.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "SqlTransaction.h"
#include "uLocalidade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The generator and the lines-per-second figure in main both use these three constants, so they
// stay in step: 5,000 * (1 + 10 + 100) = 555,000 lines over the three files.
constexpr int Localidades = 5000;
constexpr int BairrosPorLocalidade = 10;
constexpr int LogradourosPorLocalidade = 100;
constexpr int LinhasCacheGrande = 1000000;
// sigla() picks from this list by remainder of 5, and prepararDados inserts the same five codes
// into UF. The two must agree, since cargaManual expects the state lookup to find a row for each
// locality.
const char* const Siglas[] = {"PR", "SC", "SP", "RS", "MS"};

// The directory is created on the first call and kept in a static, so the generated files and the
// cache folders share one root. QTemporaryDir deletes it with its contents when the static is
// destroyed at exit.
QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    return d;
}
QString caminho(const char* nome)
{
    return pasta().filePath(QString::fromLatin1(nome));
}

// Connected on the first call, then reused by the load and time zone benchmarks, so opening the
// connection is not repeated for each run.
std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

void gravarArquivo(const QString& arquivo, int linhas, const std::function<void(int, std::string&)>& linha)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    std::string bloco, l;
    for (int i = 1; i <= linhas; ++i) {
        l.clear();
        linha(i, l);
        bloco += l;
        bloco += '\n';
        if (bloco.size() > (1 << 20)) {
            f.write(bloco.data(), qint64(bloco.size()));
            bloco.clear();
        }
    }
    // The last block seldom reaches the limit, so it is written here; without this the end of the
    // file would be lost.
    f.write(bloco.data(), qint64(bloco.size()));
}

// Codes start at 1, hence the shift before and after the division: districts 1 to 10 give locality
// 1, and district 11 gives (11 - 1) / 10 + 1 = 2.
int localidadeDoBairro(int b)
{
    return (b - 1) / BairrosPorLocalidade + 1;
}
// Same scheme with 100 streets per locality: street 100 gives 99 / 100 + 1 = 1, and street 101
// gives 2.
int localidadeDoLogradouro(int s)
{
    return (s - 1) / LogradourosPorLocalidade + 1;
}
// Locality 1 gets SC, 4 gets MS and 5 wraps to PR. The three address files take the state from
// here, so a district or street carries the same state as its locality.
const char* sigla(int localidade)
{
    return Siglas[localidade % 5];
}

// Must run before any benchmark: it fills the state tables that the loads look up and writes the
// files that they read. The files have no header and separate fields with '@'; the field positions
// are those that cargaManual and the temporary tables of cargaEmConjunto expect.
void prepararDados()
{
    // UF holds ids of PaisRegiao and Pais, so rows are removed in that order and inserted in the
    // opposite one. Regiao is not emptied, so its insert has to accept an existing row 1, which it
    // leaves as it was.
    KyTestDb::instance().exec({
        QStringLiteral("DELETE FROM UF"),
        QStringLiteral("DELETE FROM PaisRegiao"),
        QStringLiteral("DELETE FROM Pais"),
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'SUL') ON DUPLICATE KEY UPDATE Nome = Nome"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO UF (Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES ('PR', 'PARANÁ', 1, 1), "
                       "('SC', 'SANTA CATARINA', 1, 1), ('SP', 'SÃO PAULO', 1, 1), ('RS', 'RIO GRANDE DO SUL', 1, 1), "
                       "('MS', 'MATO GROSSO DO SUL', 1, 1)"),
    });
    gravarArquivo(caminho("LOG_LOCALIDADE.TXT"), Localidades, [](int l, std::string& s) {
        // Seven fields, with the fourth and the last empty: locality 1 becomes "1@SC@Cidade
        // 1@@1@M@".
        s += std::to_string(l) + '@' + sigla(l) + "@Cidade " + std::to_string(l) + "@@1@M@";
    });
    gravarArquivo(caminho("LOG_BAIRRO.TXT"), Localidades * BairrosPorLocalidade, [](int b, std::string& s) {
        const int l = localidadeDoBairro(b);
        // The remainder makes 50,000 districts share 20,000 names: districts 1, 20001 and 40001
        // are all "Bairro 1", in localities 1, 2001 and 4001. A load therefore meets both new
        // names and names it already has.
        s += std::to_string(b) + '@' + sigla(l) + '@' + std::to_string(l) + "@Bairro " + std::to_string(b % 20000)
             + "@B " + std::to_string(b % 20000);
    });
    gravarArquivo(caminho("LOG_LOGRADOURO.TXT"), Localidades * LogradourosPorLocalidade, [](int r, std::string& s) {
        const int l = localidadeDoLogradouro(r);
        // Keeps the street's district inside the street's own locality. Street 123 is in locality
        // 2, so its district is (2 - 1) * 10 + 1 + 3 = 14, which localidadeDoBairro also places in
        // locality 2.
        const int bairro = (l - 1) * BairrosPorLocalidade + 1 + r % BairrosPorLocalidade;
        static const char* tipos[] = {"Rua", "Avenida", "Travessa", "Praça", "Alameda"};
        // Ten fields, with the fifth and seventh empty. Names repeat every 100,000 streets, so
        // each is used five times, while 80000000 + r keeps the eight-digit postal code different
        // for each street.
        s += std::to_string(r) + '@' + sigla(l) + '@' + std::to_string(l) + '@' + std::to_string(bairro)
             + "@@Logradouro " + std::to_string(r % 100000) + "@@" + std::to_string(80000000 + r) + '@' + tipos[r % 5]
             + "@S";
    });
    // gravarArquivo does not create folders, so this one has to exist first. The large file sits
    // apart so that BM_Encenacao_CacheQuente1M can list its folder alone.
    QDir().mkpath(caminho("grande"));
    gravarArquivo(caminho("grande/LOG_NUM_SEC.TXT"), LinhasCacheGrande,
                  [](int r, std::string& s) { s += std::to_string(r) + "@1@" + std::to_string(r % 2000) + "@A"; });
}

std::vector<TArquivoDNE> base()
{
    return ListarArquivosDNE(pasta().path());
}

// Empties what a load fills, so that each measured run inserts into empty tables. UF, PaisRegiao
// and Pais stay, because the loads look states up without creating them.
void limparTabelas()
{
    // Set-up between runs only; the load itself never runs statements that commit.
    KyTestDb::instance().exec({
        QStringLiteral("TRUNCATE LocalidadeLogradouro"),
        QStringLiteral("TRUNCATE Logradouro"),
        QStringLiteral("TRUNCATE TipoLogradouro"),
        QStringLiteral("TRUNCATE LocalidadeBairro"),
        QStringLiteral("TRUNCATE Bairro"),
        QStringLiteral("TRUNCATE LocalidadeCEP"),
        QStringLiteral("TRUNCATE Localidade"),
    });
}

// ---- The hand-written loop on Connector/C ----

// A prepared statement with text parameters (null for none) and integer results.
class Bare {
public:
    // Prepares once and sizes the vectors from the statement's own counts of parameters and
    // columns. Result binds are set here for good, since their targets do not change between runs;
    // parameter binds are filled by run().
    Bare(MYSQL* m, const char* sql) : m_stmt(mysql_stmt_init(m))
    {
        if (mysql_stmt_prepare(m_stmt, sql, (unsigned long)std::strlen(sql)) != 0)
            falhar();
        m_params.resize(mysql_stmt_param_count(m_stmt));
        m_lengths.resize(m_params.size());
        m_nulls.resize(m_params.size());
        // A statement without a result set, such as INSERT or UPDATE, has no metadata. m_results
        // then stays empty, which is how run() knows there is nothing to fetch.
        if (MYSQL_RES* meta = mysql_stmt_result_metadata(m_stmt)) {
            m_results.resize(mysql_num_fields(meta));
            // The binds below keep addresses of elements of these two vectors, so both get their
            // final size first; a later resize could move the elements and leave the binds
            // pointing at freed memory.
            m_values.resize(m_results.size());
            m_resultNulls.resize(m_results.size());
            for (std::size_t i = 0; i < m_results.size(); ++i) {
                m_results[i] = MYSQL_BIND{};
                m_results[i].buffer_type = MYSQL_TYPE_LONGLONG;
                m_results[i].buffer = &m_values[i];
                m_results[i].is_null = &m_resultNulls[i];
            }
            mysql_free_result(meta);
            mysql_stmt_bind_result(m_stmt, m_results.data());
        }
    }
    ~Bare() { mysql_stmt_close(m_stmt); }

    // Runs with the values; the ids of the first row (none without a row).
    std::vector<std::optional<long long>> run(const std::vector<const std::string*>& values)
    {
        // values needs one entry per parameter, in the order of the question marks. Binds are
        // rebuilt on each run because the strings sit at new addresses; they have to stay alive
        // only until the execute below.
        for (std::size_t i = 0; i < m_params.size(); ++i) {
            MYSQL_BIND& b = m_params[i];
            b = MYSQL_BIND{};
            b.buffer_type = MYSQL_TYPE_STRING;
            // An empty field is sent as NULL, just like a null pointer. In a lookup, a comparison
            // with NULL matches no row; in an insert, the column receives NULL.
            m_nulls[i] = values[i] == nullptr || values[i]->empty();
            b.is_null = &m_nulls[i];
            if (!m_nulls[i]) {
                b.buffer = const_cast<char*>(values[i]->data());
                m_lengths[i] = (unsigned long)values[i]->size();
                b.buffer_length = m_lengths[i];
                b.length = &m_lengths[i];
            }
        }
        if (!m_params.empty())
            mysql_stmt_bind_param(m_stmt, m_params.data());
        if (mysql_stmt_execute(m_stmt) != 0)
            falhar();
        std::vector<std::optional<long long>> ids;
        if (!m_results.empty()) {
            ids.resize(m_results.size());
            // Only the first row is read. If there is none, the fetch returns a nonzero code and
            // the ids stay empty, but the vector still has one entry per column, so callers can
            // index the result directly.
            if (mysql_stmt_fetch(m_stmt) == 0)
                for (std::size_t i = 0; i < ids.size(); ++i)
                    if (!m_resultNulls[i])
                        ids[i] = m_values[i];
            // Drops rows that were not fetched. The connection cannot run another statement while
            // a result is pending, and the loads alternate several statements on one connection.
            mysql_stmt_free_result(m_stmt);
        }
        return ids;
    }
    // The AUTO_INCREMENT value of this statement's latest execution, so it has to be read after
    // the insert and before the statement's next run.
    long long insertId() const { return (long long)mysql_stmt_insert_id(m_stmt); }

private:
    [[noreturn]] void falhar()
    {
        std::fprintf(stderr, "stmt: %s\n", mysql_stmt_error(m_stmt));
        std::abort();
    }
    MYSQL_STMT* m_stmt;
    std::vector<MYSQL_BIND> m_params, m_results;
    std::vector<unsigned long> m_lengths;
    // These hold my_bool and not bool because the binds need the address of each flag, and
    // std::vector<bool> has no addressable elements.
    std::vector<my_bool> m_nulls, m_resultNulls;
    std::vector<long long> m_values;
};

// The fields of each line, upper-cased and turned from Windows-1252 into UTF-8 byte by byte.
void lerLinhas(const QString& arquivo, int campos, const std::function<void(std::vector<std::string>&)>& linha)
{
    std::FILE* f = std::fopen(arquivo.toLocal8Bit().constData(), "rb");
    if (!f)
        std::abort();
    // One set of strings serves the whole file and is passed by reference, so the callback must
    // copy whatever it wants to keep. Strings are cleared for each line: a line with fewer fields
    // leaves the rest empty, and fields beyond campos are ignored.
    std::vector<std::string> c(static_cast<std::size_t>(campos));
    char* buf = nullptr;
    std::size_t cap = 0;
    ssize_t n;
    while ((n = getline(&buf, &cap, f)) > 0) {
        for (auto& s : c)
            s.clear();
        std::size_t k = 0;
        for (ssize_t i = 0; i < n && k < c.size(); ++i) {
            const unsigned char ch = (unsigned char)buf[i];
            if (ch == '\n' || ch == '\r')
                break;
            if (ch == '@') {
                ++k;
                continue;
            }
            if (ch < 0x80) {
                c[k] += char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            } else {
                // Accented lower-case letters lie 32 above their capitals; 0xF7 is the division
                // sign and stays as it is. The byte 0xE7 (ç) becomes 0xC7 (Ç), and the next two
                // lines write it as 0xC3 0x87.
                const unsigned char up = (ch >= 0xE0 && ch != 0xF7) ? ch - 32 : ch;
                c[k] += char(0xC0 | (up >> 6));
                c[k] += char(0x80 | (up & 0x3F));
            }
        }
        linha(c);
    }
    std::free(buf);
    std::fclose(f);
}

std::string texto(long long v)
{
    return std::to_string(v);
}

// Loads localities, then districts, then streets, because each step finds the rows of the earlier
// ones through CodigoDNE. All of it is one transaction. The statements live in inner blocks, so
// they are closed before the function returns and the caller closes the connection.
void cargaManual(MYSQL* m)
{
    mysql_query(m, "START TRANSACTION");
    {
        // Scalar subqueries gather the lookups in one round trip. The statement returns one row
        // whatever is found, with NULL in the place of a missing id, so ids[0] empty means a
        // locality not loaded yet.
        Bare buscar(m,
                    "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = ?), (SELECT UF.Id FROM UF JOIN PaisRegiao ON "
                    "PaisRegiao.Id = UF.PaisRegiao_Id JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id WHERE UF.Sigla = ? AND "
                    "Pais.Nome = 'BRASIL')");
        Bare inserir(m, "INSERT INTO Localidade (Nome, TipoLocalidade, FusoHorario, TipoCep, CodigoDNE, "
                        "Localidade_Id_Subordinacao, UF_Id) VALUES (?, ?, 0, ?, ?, NULL, ?)");
        const std::string municipio = "Município";
        lerLinhas(caminho("LOG_LOCALIDADE.TXT"), 7, [&](std::vector<std::string>& f) {
            const auto ids = buscar.run({&f[0], &f[1]});
            const std::string uf = texto(*ids[1]);
            if (!ids[0])
                inserir.run({&f[2], &municipio, &f[4], &f[0], &uf});
        });
    }
    {
        // Per line this fetches the locality, an existing link with the same code, and the id of
        // the name. A name belongs to no locality of its own; LocalidadeBairro ties the two
        // together.
        Bare buscar(m, "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = ?), (SELECT Id FROM LocalidadeBairro WHERE "
                       "CodigoDNE = ?), (SELECT Id FROM Bairro WHERE Nome = ?)");
        Bare vinculo(m,
                     "SELECT Id FROM LocalidadeBairro WHERE Localidade_Id = ? AND Bairro_Id = ? ORDER BY Id LIMIT 1");
        Bare atualizarNome(m, "UPDATE Bairro SET Nome = ?, NomeAbreviado = ? WHERE Id = ?");
        Bare inserirNome(m, "INSERT INTO Bairro (Nome, NomeAbreviado) VALUES (?, ?)");
        Bare inserir(m, "INSERT INTO LocalidadeBairro (Localidade_Id, Bairro_Id, CodigoDNE) VALUES (?, ?, ?)");
        lerLinhas(caminho("LOG_BAIRRO.TXT"), 5, [&](std::vector<std::string>& f) {
            const auto ids = buscar.run({&f[2], &f[0], &f[3]});
            const std::string localidade = texto(*ids[0]);
            std::optional<long long> link = ids[1];
            std::string nome;
            if (ids[2]) {
                nome = texto(*ids[2]);
                // The code is unknown but the name exists, so the same locality and name may
                // already be linked under another code; that link is then kept instead of adding a
                // second one.
                if (!link)
                    link = vinculo.run({&localidade, &nome})[0];
                // Runs even when the link exists, to refresh the name and abbreviation. From empty
                // tables the file's 50,000 lines give 20,000 name inserts and 30,000 of these
                // updates.
                atualizarNome.run({&f[3], &f[4], &nome});
            } else {
                inserirNome.run({&f[3], &f[4]});
                nome = texto(inserirNome.insertId());
            }
            if (!link)
                inserir.run({&localidade, &nome, &f[0]});
        });
    }
    {
        // Six lookups in one round trip: locality, first district, last district, street name,
        // street type and an existing link by code. The last district is empty in the generated
        // file, so its lookup gets NULL and finds nothing.
        Bare buscar(m,
                    "SELECT (SELECT Id FROM Localidade WHERE CodigoDNE = ?), (SELECT Id FROM LocalidadeBairro WHERE "
                    "CodigoDNE = ?), (SELECT Id FROM LocalidadeBairro WHERE CodigoDNE = ?), (SELECT Id FROM Logradouro "
                    "WHERE Nome = ?), (SELECT Id FROM TipoLogradouro WHERE Descricao = ?), (SELECT Id FROM "
                    "LocalidadeLogradouro WHERE CodigoDNE = ?)");
        Bare vinculo(m, "SELECT Id FROM LocalidadeLogradouro WHERE Localidade_Id = ? AND Logradouro_Id = ? AND CEP = ? "
                        "ORDER BY Id LIMIT 1");
        Bare inserirNome(m, "INSERT INTO Logradouro (Nome) VALUES (?)");
        Bare inserirTipo(m, "INSERT INTO TipoLogradouro (Descricao) VALUES (?)");
        Bare inserir(
            m, "INSERT INTO LocalidadeLogradouro (LocalidadeBairro_Id_Final, LocalidadeBairro_Id_Inicial, "
               "Logradouro_Id, Localidade_Id, TipoLogradouro_Id, Complemento, CEP, UsarTipoLogradouro, CodigoDNE) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const std::string um = "1";
        lerLinhas(caminho("LOG_LOGRADOURO.TXT"), 10, [&](std::vector<std::string>& f) {
            const auto ids = buscar.run({&f[2], &f[3], &f[4], &f[5], &f[8], &f[0]});
            const std::string localidade = texto(*ids[0]), inicial = texto(*ids[1]);
            std::string nome, tipo;
            std::optional<long long> link = ids[5];
            if (ids[3]) {
                nome = texto(*ids[3]);
                // The postal code is part of the match, so one street name can appear in a
                // locality once per code. From empty tables 400,000 of the 500,000 lines come
                // here, as their name was inserted by an earlier line.
                if (!link)
                    link = vinculo.run({&localidade, &nome, &f[7]})[0];
            } else {
                inserirNome.run({&f[5]});
                nome = texto(inserirNome.insertId());
            }
            if (ids[4]) {
                tipo = texto(*ids[4]);
            } else {
                inserirTipo.run({&f[8]});
                tipo = texto(inserirTipo.insertId());
            }
            // The null pointer stores NULL for the last district, and the empty complement in f[6]
            // becomes NULL in run(). The flag is a fixed 1, which agrees with the "S" that ends
            // each generated line.
            if (!link)
                inserir.run({nullptr, &inicial, &nome, &localidade, &tipo, &f[6], &f[7], &um, &f[0]});
        });
    }
    mysql_query(m, "COMMIT");
}

void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
}

void cargaEmConjunto(MYSQL* m)
{
    // Temporary tables last as long as the connection, so a second run on it finds them there: the
    // create is skipped and the truncate removes the old rows. LOAD DATA gets no column list, so
    // columns must be declared in the order of the file's fields.
    auto carregar = [&](const char* tabela, const char* colunas, const char* arquivo) {
        executar(m, std::string("CREATE TEMPORARY TABLE IF NOT EXISTS ") + tabela + " (" + colunas + ")");
        executar(m, std::string("TRUNCATE ") + tabela);
        executar(m, "LOAD DATA LOCAL INFILE '" + caminho(arquivo).toStdString() + "' INTO TABLE " + tabela
                        + " CHARACTER SET latin1 FIELDS TERMINATED BY '@'");
    };
    carregar("tmpLocalidade",
             "CodigoDNE INT, UF VARCHAR(2), Nome VARCHAR(72), CEP VARCHAR(8), TipoCep INT, "
             "Tipo VARCHAR(15), Subordinado VARCHAR(8)",
             "LOG_LOCALIDADE.TXT");
    carregar("tmpBairro", "CodigoDNE INT, UF VARCHAR(2), Localidade INT, Nome VARCHAR(72), NomeAbreviado VARCHAR(36)",
             "LOG_BAIRRO.TXT");
    // The two keys serve the final insert, which joins 500,000 rows by name and by type, and the
    // DISTINCT selects over the same columns.
    carregar("tmpLogradouro",
             "CodigoDNE INT, UF VARCHAR(2), Localidade INT, Inicial INT, Final VARCHAR(8), Nome VARCHAR(72), "
             "Complemento VARCHAR(50), CEP INT, Tipo VARCHAR(36), Usa VARCHAR(1), KEY (Nome), KEY (Tipo)",
             "LOG_LOGRADOURO.TXT");
    executar(m, "START TRANSACTION");
    executar(
        m,
        "INSERT INTO Localidade (Nome, TipoLocalidade, FusoHorario, TipoCep, CodigoDNE, UF_Id) SELECT UPPER(t.Nome), "
        "'Município', 0, t.TipoCep, t.CodigoDNE, UF.Id FROM tmpLocalidade t JOIN UF ON UF.Sigla = t.UF JOIN PaisRegiao "
        "ON PaisRegiao.Id = UF.PaisRegiao_Id JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id AND Pais.Nome = 'BRASIL'");
    // Grouping gives one row per name, 20,000 from 50,000 lines, and MIN settles which
    // abbreviation is used. IGNORE passes over names that the table already refuses as duplicates.
    executar(
        m,
        "INSERT IGNORE INTO Bairro (Nome, NomeAbreviado) SELECT UPPER(Nome), UPPER(MIN(NomeAbreviado)) FROM tmpBairro "
        "GROUP BY Nome");
    // Names were stored in upper case while the temporary table keeps the file's spelling, so this
    // join relies on a collation that ignores case. The street insert below relies on it too, for
    // names and types.
    executar(m,
             "INSERT INTO LocalidadeBairro (Localidade_Id, Bairro_Id, CodigoDNE) SELECT l.Id, b.Id, t.CodigoDNE FROM "
             "tmpBairro t JOIN Localidade l ON l.CodigoDNE = t.Localidade JOIN Bairro b ON b.Nome = t.Nome");
    executar(m, "INSERT IGNORE INTO Logradouro (Nome) SELECT DISTINCT UPPER(Nome) FROM tmpLogradouro");
    executar(m, "INSERT IGNORE INTO TipoLogradouro (Descricao) SELECT DISTINCT UPPER(Tipo) FROM tmpLogradouro");
    executar(m, "INSERT INTO LocalidadeLogradouro (LocalidadeBairro_Id_Inicial, Logradouro_Id, Localidade_Id, "
                "TipoLogradouro_Id, Complemento, CEP, UsarTipoLogradouro, CodigoDNE) SELECT lb.Id, g.Id, l.Id, tl.Id, "
                "NULLIF(t.Complemento, ''), t.CEP, t.Usa = 'S', t.CodigoDNE FROM tmpLogradouro t JOIN Localidade l ON "
                "l.CodigoDNE = t.Localidade JOIN LocalidadeBairro lb ON lb.CodigoDNE = t.Inicial JOIN Logradouro g ON "
                "g.Nome = t.Nome JOIN TipoLogradouro tl ON tl.Descricao = t.Tipo");
    executar(m, "COMMIT");
}

// ---- The benchmarks ----

void BM_Carga_Sistema(benchmark::State& state)
{
    // The files are staged before the timed loop, so this measures the database steps alone. The
    // transaction and its commit are inside the measured part, as they are in the two loads it is
    // compared with.
    TConjuntosDNE conjuntos;
    TOpcoesCargaDNE opcoes;
    opcoes.PastaCache = caminho("cache");
    const auto lista = base();
    CarregarArquivosDNE(lista, conjuntos, opcoes);
    for (auto _ : state) {
        state.PauseTiming();
        limparTabelas();
        state.ResumeTiming();
        SqlTransaction tx(*conexao());
        const TResultadoImportacaoDNE r = ExecutarPassosDNE(*conexao(), lista, conjuntos, opcoes);
        tx.commit();
        state.counters["linhas"] = double(r.Linhas());
    }
}

void BM_Carga_Manual(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        state.PauseTiming();
        limparTabelas();
        state.ResumeTiming();
        cargaManual(m);
    }
    mysql_close(m);
}

void BM_Carga_LoadData(benchmark::State& state)
{
    // LOAD DATA LOCAL has to be allowed on both sides: here on the server, and below on the
    // client, where the option must be set before connecting. That is why this benchmark opens its
    // own connection instead of calling bareConnect.
    KyTestDb::instance().exec({QStringLiteral("SET GLOBAL local_infile = 1")});
    MYSQL* m = mysql_init(nullptr);
    my_bool local = 1;
    mysql_options(m, MYSQL_OPT_LOCAL_INFILE, &local);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray sock = KyTestDb::instance().socketPath().toUtf8();
    if (!mysql_real_connect(m, nullptr, "root", "", "qbx", 0, sock.constData(), 0))
        std::abort();
    for (auto _ : state) {
        state.PauseTiming();
        limparTabelas();
        state.ResumeTiming();
        cargaEmConjunto(m);
    }
    mysql_close(m);
}

void BM_Encenacao_Sistema(benchmark::State& state)
{
    const auto lista = base();
    std::int64_t linhas = 0;
    int rodada = 0;
    for (auto _ : state) {
        // A cache folder of its own each time: the files are parsed, not read from a cache.
        TConjuntosDNE conjuntos;
        TOpcoesCargaDNE opcoes;
        opcoes.PastaCache = caminho("encenacao") + QString::number(++rodada);
        CarregarArquivosDNE(lista, conjuntos, opcoes);
        // Restarted on each pass so that it ends as the count of a single pass; the counter's flag
        // multiplies it by the number of iterations before dividing by the time.
        linhas = 0;
        for (int t = 0; t < QuantidadeTiposDNE; ++t)
            linhas += conjuntos[TTipoDNE(t)].RecordCount();
        state.PauseTiming();
        QDir(opcoes.PastaCache).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["linhas_por_s"] = benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Encenacao_LeituraSimples(benchmark::State& state)
{
    // Reads the same list of files and only counts line ends, with no splitting or conversion, so
    // the ratio to BM_Encenacao_Sistema shows what parsing and storing add to the reading.
    const auto lista = base();
    std::int64_t linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (const TArquivoDNE& a : lista) {
            std::FILE* f = std::fopen(a.Arquivo.toLocal8Bit().constData(), "rb");
            char* buf = nullptr;
            std::size_t cap = 0;
            while (getline(&buf, &cap, f) > 0)
                ++linhas;
            std::free(buf);
            std::fclose(f);
        }
        benchmark::DoNotOptimize(linhas);
    }
    state.counters["linhas_por_s"] = benchmark::Counter(double(linhas), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Encenacao_CacheQuente1M(benchmark::State& state)
{
    const auto lista = ListarArquivosDNE(caminho("grande"));
    TOpcoesCargaDNE opcoes;
    opcoes.PastaCache = caminho("cache-grande");
    {
        // An untimed first load from the same folder with the same options leaves the cache
        // filled; its data sets are dropped at the end of the block, and the timed passes start
        // with empty ones.
        TConjuntosDNE conjuntos;
        CarregarArquivosDNE(lista, conjuntos, opcoes);
    }
    for (auto _ : state) {
        TConjuntosDNE conjuntos;
        CarregarArquivosDNE(lista, conjuntos, opcoes);
        state.counters["registros"] = double(conjuntos[TTipoDNE::Log_Num_Sec].RecordCount());
    }
}

// The time zone of a state of 850 localities, each run changing every one of them.
constexpr int LocalidadesFuso = 850;
// A state of its own, outside the five codes of the import, so that the time zone change touches
// only the 850 localities made for it.
constexpr int UFFuso = 77;

void prepararFuso()
{
    // Google Benchmark may call a function several times while it looks for an iteration count, so
    // the flag lets only the first call insert. The rows refer to country 1 and region 1, which
    // prepararDados creates.
    static bool feito = false;
    if (std::exchange(feito, true))
        return;
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (%1, 'FZ', 'FUSO', 1, 1)")
            .arg(UFFuso),
        QStringLiteral(
            "INSERT INTO Localidade (Nome, UF_Id, TipoLocalidade, FusoHorario, TipoCep) SELECT CONCAT('FUSO ', seq), "
            "%1, 'Município', 0, 0 FROM seq_1_to_%2")
            .arg(UFFuso)
            .arg(LocalidadesFuso),
    });
}

void BM_Fuso_Sistema(benchmark::State& state)
{
    scaleBufferPool();
    prepararFuso();
    int minutos = 0;
    for (auto _ : state) {
        // Goes 0, -180, -120, -180 and so on, so that an iteration never writes the value the
        // previous one left; repeating it would leave no row to change and nothing to record.
        minutos = minutos == -180 ? -120 : -180;
        benchmark::DoNotOptimize(AlterarFusoHorarioUF(*conexao(), UFFuso, minutos));
    }
}

void BM_Fuso_Manual(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    int minutos = 0;
    for (auto _ : state) {
        minutos = minutos == -180 ? -120 : -180;
        const std::string uf = std::to_string(UFFuso), valor = std::to_string(minutos);
        executar(m, "START TRANSACTION");
        // The history goes in before the update because its filter picks the rows that still
        // differ from the new value; after the update it would select none.
        executar(m, "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, "
                    "HoraOperacao, Usuario) SELECT 'Alteracao', 'Localidade', Id, 'FusoHorario', '"
                        + valor + "', 2, CURDATE(), CURTIME(), 0 FROM Localidade WHERE UF_Id = " + uf
                        + " AND FusoHorario <> " + valor);
        executar(m, "UPDATE Localidade SET FusoHorario = " + valor + " WHERE UF_Id = " + uf);
        executar(m, "COMMIT");
    }
    mysql_close(m);
}

// Order matters. BM_Fuso_Sistema creates the localities that BM_Fuso_Manual also changes, and the
// load benchmarks truncate Localidade, while prepararFuso fills it only once. The time zone pair
// therefore runs before the loads.
BENCHMARK(BM_Fuso_Sistema)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Measured by wall clock, since much of the work happens in the database server and does not show
// in this process's CPU time.
BENCHMARK(BM_Fuso_Manual)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Carga_Sistema)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Carga_Manual)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Carga_LoadData)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Encenacao_Sistema)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Encenacao_LeituraSimples)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Encenacao_CacheQuente1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararDados();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_Carga_Sistema"), manual = reporter.time("BM_Carga_Manual");
    const double conjunto = reporter.time("BM_Carga_LoadData");
    // Each result line needs both of its times above zero, so a run filtered to some benchmarks
    // prints only the comparisons it can make and never divides by zero.
    if (sistema > 0 && manual > 0)
        std::printf("load                 %.3fx of the hand-written prepared loop (goal: within 3x)\n",
                    sistema / manual);
    if (sistema > 0 && conjunto > 0)
        std::printf("load                 %.3fx of LOAD DATA and set-based SQL (goal: within 10x)\n",
                    sistema / conjunto);
    const double encenacao = reporter.time("BM_Encenacao_Sistema"),
                 leitura = reporter.time("BM_Encenacao_LeituraSimples");
    // The time is in milliseconds, hence the division by 1000 for the rate: 555,000 lines in 2,775
    // ms are 200,000 lines per second, just at the goal.
    if (encenacao > 0 && leitura > 0)
        std::printf("staging              %.3fx of a plain line read; %.0f lines/s (goal: 200,000 or more)\n",
                    encenacao / leitura,
                    (Localidades * (1 + BairrosPorLocalidade + LogradourosPorLocalidade)) / (encenacao / 1000.0));
    const double fuso = reporter.time("BM_Fuso_Sistema"), fusoManual = reporter.time("BM_Fuso_Manual");
    if (fuso > 0 && fusoManual > 0)
        std::printf("state time zone      %.3fx of one UPDATE and its audit INSERT...SELECT (goal: within 3x)\n",
                    fuso / fusoManual);
    if (const double quente = reporter.time("BM_Encenacao_CacheQuente1M"); quente > 0)
        std::printf("warm cache 1,000,000 rows  %.0f ms (goal: under 3,000 ms)\n", quente);
    KyTestDb::shutdown();
    return 0;
}
