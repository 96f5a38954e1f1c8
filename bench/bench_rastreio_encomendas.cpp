// Parcel tracking with no filter over 200,000 parcels (a tenth of them on two legs, two thirds
// dispatched, a third received, one in fifteen delivered, one in a hundred returned): the
// program's statement read into the tracking result, one row per parcel with its status text,
// against a hand-written SELECT of the same rows and columns with the legs and movements
// aggregated once per parcel, read over Connector/C. Both are checked to read the same rows, in
// the same order, column for column, before either is timed.
#include "BenchSupport.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "RastreioEncomenda.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Parcel Ids run from 1 to this number, and Conferir demands exactly this many rows. The label in
// Pares spells out 200,000 in text, so it has to follow any change here.
constexpr int Encomendas = 200000;

// Derives every parcel's state from its number, so the mix is the same on each run. Parcel 3 has
// no movement, parcel 2 is dispatched, and parcel 1 is dispatched, received and delivered. Since
// seq % 15 = 1 implies seq % 3 = 1, each delivered parcel was also received.
void preparar()
{
    const QString n = QString::number(Encomendas);
    // The modulo offsets stay inside the seeded agencies 9901 to 9910 and senders 990001 to
    // 991000, so the inner joins lose no parcel. Second legs go in after all first legs and start
    // where those end, which lets the lowest and highest leg Id stand for origin and destination.
    // Parcel 10 goes 9901 to 9904, then 9904 to 9907, and reads as AGENCIA 1 X AGENCIA 7.
    const QStringList sql = {
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9901, 'PR', 'Paraná', 9901)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9901, 'Curitiba', 9901)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id)"
                       " SELECT 9900 + seq, LPAD(9900 + seq, 4, '0'), CONCAT('AGENCIA ', seq), 9901 FROM seq_1_to_10"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) SELECT 990000 + seq, 'Fisica',"
                       " CONCAT('CLIENTE ', seq), CONCAT('CLIENTE ', seq) FROM seq_1_to_1000"),
        QStringLiteral(
            "INSERT INTO Usuarios (IdUser, Nome) SELECT 9900 + seq, CONCAT('AGENTE ', seq) FROM seq_1_to_10"),
        QStringLiteral(R"(
            INSERT INTO Encomenda (Id, Confirmada, DataRegistro, HoraRegistro, Seccionamento_Id_AgenciaEmitente,
                                   Pessoa_Id_Remetente, Pessoa_Nome_Destinatario, ValorTarifa, Cortesia)
            SELECT seq, seq % 50 <> 0, DATE_ADD('2030-01-01', INTERVAL seq % 365 DAY), SEC_TO_TIME(seq % 86400),
                   9901 + seq % 10, 990001 + seq % 1000, CONCAT('DESTINATARIO ', seq), 25, seq % 40 = 0
              FROM seq_1_to_%1)")
            .arg(n),
        QStringLiteral("INSERT INTO EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final)"
                       " SELECT seq, 9901 + seq % 10, 9901 + (seq + 3) % 10 FROM seq_1_to_%1")
            .arg(n),
        QStringLiteral("INSERT INTO EncomendaExpedicao (Encomenda_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final)"
                       " SELECT seq, 9901 + (seq + 3) % 10, 9901 + (seq + 6) % 10 FROM seq_10_to_%1_step_10")
            .arg(n),
        QStringLiteral("INSERT INTO EncomendaMovimento (Encomenda_Id, Seccionamento_Id, Usuario_Id, DataRegistro, Tipo)"
                       " SELECT seq, 9901 + seq % 10, 9901, '2030-06-01', 'Saída' FROM seq_1_to_%1 WHERE seq % 3 <> 0")
            .arg(n),
        QStringLiteral("INSERT INTO EncomendaMovimento (Encomenda_Id, Seccionamento_Id, Usuario_Id, DataRegistro, Tipo)"
                       " SELECT seq, 9901 + (seq + 3) % 10, 9902, '2030-06-02', 'Entrada' FROM seq_1_to_%1"
                       " WHERE seq % 3 = 1")
            .arg(n),
        QStringLiteral("INSERT INTO EncomendaRetirada (Encomenda_Id, Usuario_Id, DataRegistro, HoraRegistro)"
                       " SELECT seq, 9903, '2030-06-03', '10:00' FROM seq_1_to_%1 WHERE seq % 15 = 1")
            .arg(n),
        QStringLiteral("INSERT INTO EncomendaDevolucao (Encomenda_Id) SELECT seq FROM seq_7_to_%1_step_100").arg(n),
        QStringLiteral("ANALYZE TABLE Encomenda, EncomendaExpedicao, EncomendaMovimento, EncomendaRetirada,"
                       " EncomendaDevolucao"),
    };
    KyTestDb::instance().exec(sql);
}

// A benchmark function receives nothing but its State, so main hands over its module through this
// pointer. It doesn't own the module, which lives in main's frame, and it must be set before
// runPairs.
TDM* Modulo = nullptr;

// Times the program's path: the statement and the filling of the client result are both inside the
// loop.
void BM_RastreioEncomendas_Sistema(benchmark::State& state)
{
    TKyClientDataSet resultado;
    // The result's structure is set up once, ahead of the loop, so its cost stays out of the
    // timing.
    PrepararRastreioEncomendas(resultado, true);
    for (auto _ : state) {
        RastrearEncomendas(Modulo->Connection, {}, resultado);
        benchmark::DoNotOptimize(resultado.RecordCount());
    }
    state.counters["linhas"] = double(resultado.RecordCount());
}

// The same rows and columns, under the program's column names, with the legs and movements
// aggregated once per parcel in derived tables.
const char* const SqlBare = R"(
    SELECT e.Id AS Encomenda, CONCAT(si.Nome, ' X ', sf.Nome) AS Itinerario, p.Nome AS Remetente,
           e.Pessoa_Nome_Destinatario AS Destinatario, e.DataRegistro AS DataSaida, e.HoraRegistro AS HoraSaida,
           IFNULL(m.Saidas, 0) > 0 AS TemSaida, IFNULL(m.Entradas, 0) > 0 AS TemEntrada, r.Id IS NOT NULL AS TemRetirada,
           d.Encomenda_Id IS NOT NULL AS Devolvida, IF(e.Confirmada = 1, 'SIM', 'NÃO') AS Confirmada,
           IF(e.Cortesia = 1, 'SIM', 'NÃO') AS Cortesia, u.Nome AS Agente, r.DataRegistro AS DataEntrega,
           r.HoraRegistro AS HoraEntrega
      FROM Encomenda AS e
      JOIN (SELECT Encomenda_Id, MIN(Id) AS Primeira, MAX(Id) AS Ultima FROM EncomendaExpedicao GROUP BY Encomenda_Id)
           AS t ON t.Encomenda_Id = e.Id
      JOIN EncomendaExpedicao AS xi ON xi.Id = t.Primeira
      JOIN EncomendaExpedicao AS xf ON xf.Id = t.Ultima
      JOIN Seccionamento AS si ON si.Id = xi.Seccionamento_Id_Inicial
      JOIN Seccionamento AS sf ON sf.Id = xf.Seccionamento_Id_Final
      JOIN Seccionamento AS ae ON ae.Id = e.Seccionamento_Id_AgenciaEmitente
      JOIN Pessoa AS p ON p.Id = e.Pessoa_Id_Remetente
      LEFT JOIN (SELECT Encomenda_Id, SUM(Tipo = 'Saída') AS Saidas, SUM(Tipo = 'Entrada') AS Entradas
                   FROM EncomendaMovimento GROUP BY Encomenda_Id) AS m ON m.Encomenda_Id = e.Id
      LEFT JOIN (SELECT DISTINCT Encomenda_Id FROM EncomendaDevolucao) AS d ON d.Encomenda_Id = e.Id
      LEFT JOIN EncomendaRetirada AS r ON r.Encomenda_Id = e.Id
      LEFT JOIN Usuarios AS u ON u.IdUser = r.Usuario_Id
     ORDER BY e.DataRegistro DESC, e.Id DESC)";

// Times the same SqlBare text that LinhasBare reads for the check, so an edited statement has to
// agree with the program before it is timed. Aggregating first keeps one row per parcel: parcel 1
// has a Saída and an Entrada, and joining EncomendaMovimento directly would list it twice.
void BM_RastreioEncomendas_Bare(benchmark::State& state)
{
    benchBareFetch(state, SqlBare);
}

// A row as text, "|" between the values: the bare client's text as it comes, the program's
// values written the same way (dates and times as the server writes them, NULL for null).
QStringList LinhasBare(QStringList& Colunas)
{
    MYSQL* m = bareConnect("qbx");
    // A rejected statement aborts with the server's message, rather than reaching the comparison
    // as a list of no rows.
    if (mysql_real_query(m, SqlBare, (unsigned long)std::strlen(SqlBare)) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned n = mysql_num_fields(res);
    const MYSQL_FIELD* campos = mysql_fetch_fields(res);
    // Names are appended, so the caller has to pass an empty list for the column comparison to
    // hold.
    for (unsigned i = 0; i < n; ++i)
        Colunas << QString::fromUtf8(campos[i].name);
    QStringList linhas;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        // The lengths belong to the row just fetched and must be read again for each one. They
        // give the size of each value without relying on a terminating zero.
        const unsigned long* len = mysql_fetch_lengths(res);
        QStringList l;
        // A null pointer marks SQL NULL, which keeps it apart from an empty text. LinhasSistema
        // writes the same word for a null field.
        for (unsigned i = 0; i < n; ++i)
            l << (row[i] ? QString::fromUtf8(row[i], qsizetype(len[i])) : QStringLiteral("NULL"));
        linhas << l.join(QLatin1Char('|'));
    }
    mysql_free_result(res);
    mysql_close(m);
    return linhas;
}

// Walks the data set from the first row to the end and leaves the cursor there. Values follow the
// order of FieldNames, which Conferir compares with the bare query's columns.
QStringList LinhasSistema(DataSet& q)
{
    QStringList linhas;
    const QStringList colunas = q.FieldNames();
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList l;
        for (const QString& c : colunas) {
            const Field& f = q.FieldByName(c);
            // Dates and times need an explicit format to equal the server's text: a delivery
            // seeded as '10:00' has to come out as 10:00:00, and its date as 2030-06-03. Other
            // types go through AsString, whose text must already match.
            const char* formato = f.DataType() == ftDate ? "yyyy-MM-dd" : f.DataType() == ftTime ? "hh:mm:ss" : nullptr;
            l << (f.IsNull() ? QStringLiteral("NULL")
                  : formato  ? f.AsDateTime().toQDateTime().toString(QLatin1String(formato))
                             : f.AsString());
        }
        linhas << l.join(QLatin1Char('|'));
    }
    return linhas;
}

// The program's statement and the bare one read the same rows in the same order with the same
// columns, and the tracking result holds every parcel once.
bool Conferir(TDM& dm)
{
    // The open query is kept for the whole check, because its field names are needed again after
    // its rows have been read.
    auto q = AbrirRastreioEncomendas(dm.Connection, {});
    const QStringList sistema = LinhasSistema(*q);
    QStringList colunas;
    const QStringList bare = LinhasBare(colunas);
    // Columns come first, since the rows are joined as text by position and would be meaningless
    // under different names or another order.
    if (colunas != q->FieldNames()) {
        std::fprintf(stderr, "columns differ:\n  %s\n  %s\n", qPrintable(q->FieldNames().join(QLatin1Char(','))),
                     qPrintable(colunas.join(QLatin1Char(','))));
        return false;
    }
    // Compares order as well as content. About 548 parcels share each registration date, so the Id
    // in the bare ORDER BY is what fixes the order within a date.
    if (sistema != bare) {
        std::fprintf(stderr, "the program read %d rows, the bare SQL %d\n", int(sistema.size()), int(bare.size()));
        // Prints the first differing row and stops. If one list is just the beginning of the
        // other, no row differs within the shared length and the two counts above are the whole
        // report.
        for (qsizetype i = 0; i < std::min(sistema.size(), bare.size()); ++i)
            if (sistema[i] != bare[i]) {
                std::fprintf(stderr, "  row %d:\n  %s\n  %s\n", int(i), qPrintable(sistema[i]), qPrintable(bare[i]));
                break;
            }
        return false;
    }
    // The rows compared so far came straight from the statement; this runs the full path that the
    // benchmark times, into a client result set up the same way.
    TKyClientDataSet r;
    PrepararRastreioEncomendas(r, true);
    RastrearEncomendas(dm.Connection, {}, r);
    // Equal lists alone would also pass if both sides missed the same parcels, or were both empty,
    // so each count is held against the seeded total.
    if (r.RecordCount() != Encomendas || sistema.size() != Encomendas) {
        std::fprintf(stderr, "the tracking lists %d parcels of %d\n", r.RecordCount(), Encomendas);
        return false;
    }
    return true;
}

// Ties each program benchmark to its bare counterpart. The label is a printf format that takes the
// milliseconds first and then the ratio, so its two placeholders must keep that order.
const BenchPair Pares[] = {
    {"BM_RastreioEncomendas_Sistema", BM_RastreioEncomendas_Sistema, "BM_RastreioEncomendas_Bare",
     BM_RastreioEncomendas_Bare,
     "Parcel tracking with no filter, 200,000 parcels into the tracking result: %.1f ms, %.2fx the bare SELECT of"
     " the same rows (goal: within 1.5x)\n"},
};

} // namespace

// The order matters: the data is seeded before anything reads it, the module is connected before
// Conferir uses it, and the check passes before any timing starts.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    // The module is declared in main, so it outlives runPairs and the pointer stays valid for
    // every benchmark call.
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    // A failed check has already printed its reason, so main just exits with 1 and no times are
    // reported.
    if (!Conferir(dm))
        return 1;
    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
