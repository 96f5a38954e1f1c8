// The trip console over 100,000 trips (100 schedules of one line over 1,000 days, every trip with
// one to three situations): its list query with every parameter empty, read whole, against the
// same statement sent bare (the trips with their line, description, newest situation and vehicle
// type, as the server's log keeps it), checked to give the same rows and columns first; and the
// refresh of 500 marked rows of a listed period.
#include "BenchSupport.h"
#include "ConsultaViagem.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "uConsViagemDlg.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Horarios = 100;
constexpr int Dias = 1000;
constexpr int Viagens = Horarios * Dias;
constexpr int Marcadas = 500;

void prepararDados()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (1, '0001', 'ORIGEM', 1),"
                       " (2, '0002', 'DESTINO', 1)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'B', 'B')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) VALUES (1, '00001', 1, 1, 2, 'Rodoviário')"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, 'CV', 'CONVENCIONAL', 'CONV') ON DUPLICATE KEY UPDATE Descricao_Reduzida = 'CONV'"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id,"
                       " Seccionamento_Id_Referencia, Confirmado) SELECT seq, 1, IF(seq % 2, 'Ida', 'Volta'),"
                       " SEC_TO_TIME(seq * 840), 1, 1, 1 FROM seq_1_to_%1")
            .arg(Horarios),
        QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado,"
                       " Intermediaria) SELECT h.Id, 'Normal', DATE_ADD('2030-01-01', INTERVAL d.seq DAY),"
                       " h.HoraSaida, 1, d.seq % 4 <> 0, 0 FROM Horario h, seq_0_to_%1 d ORDER BY d.seq, h.Id")
            .arg(Dias - 1),
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, Usuario_Id) SELECT Id,"
                       " 'Normal', 'Sistema', DataSaida, 7 FROM Viagem"),
        QStringLiteral(
            "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, Obs, DataSituacao,"
            " Usuario_Id) SELECT Id, 'Bloqueada', 'Agência', 'B', DataSaida, 7 FROM Viagem WHERE Id % 3 = 0"),
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao, Usuario_Id) SELECT Id,"
                       " 'Cancelada', 'C', DataSaida, 7 FROM Viagem WHERE Id % 7 = 0"),
        QStringLiteral("ANALYZE TABLE Viagem, ViagemSituacao, Horario"),
    });
}

void BM_Lista_Sistema(benchmark::State& state)
{
    const TParametrosConsViagem p;
    for (auto _ : state) {
        auto q = AbrirConsultaViagens(DM->Connection, p);
        int n = 0;
        for (q->First(); !q->Eof(); q->Next())
            ++n;
        if (n != Viagens) {
            std::fprintf(stderr, "list: %d trips, not %d\n", n, Viagens);
            std::abort();
        }
    }
}

// The list's statement as the server ran it, with its values written in. A bare SELECT of the
// trips' own columns alone reads neither the line nor the situation the list shows; written by
// hand with the newest situation joined or looked up per trip, the server took longer than the
// program's own statement.
std::string SqlLista;

void BM_Lista_Bare(benchmark::State& state)
{
    benchBareFetch(state, SqlLista.c_str());
}

// Captures the list's statement and checks that, sent bare, it gives the program's rows and
// columns, first trip first.
bool CapturarLista()
{
    int linhas = 0, colunas = 0;
    QString primeira;
    for (const std::string& s : sqlExecutado([&] {
             auto q = AbrirConsultaViagens(DM->Connection, TParametrosConsViagem());
             colunas = q->FieldCount();
             q->First();
             primeira = q->FieldAt(0).AsString();
             for (; !q->Eof(); q->Next())
                 ++linhas;
         }))
        if (s.find("FROM Viagem") != std::string::npos && s.size() > SqlLista.size())
            SqlLista = s;
    MYSQL* m = bareConnect("qbx");
    const BareResult bare = bareResult(m, SqlLista);
    unsigned bareColunas = 0;
    if (mysql_real_query(m, (SqlLista + " LIMIT 0").c_str(), (unsigned long)SqlLista.size() + 8) == 0) {
        MYSQL_RES* r = mysql_store_result(m);
        bareColunas = mysql_num_fields(r);
        mysql_free_result(r);
    }
    mysql_close(m);
    if (linhas != Viagens || bare.rows != linhas || int(bareColunas) != colunas
        || bare.first != primeira.toStdString()) {
        std::fprintf(stderr,
                     "list: the program read %d rows of %d columns from %s, the bare statement %lld of %u"
                     " from %s\n",
                     linhas, colunas, qPrintable(primeira), bare.rows, bareColunas, bare.first.c_str());
        return false;
    }
    return true;
}

// The console on ten days (1,000 trips), every other row marked.
void BM_AtualizarMarcadas(benchmark::State& state)
{
    TFConsViagemDlg* f = ExibirConsViagem(QString(), QString(), QString(), QStringLiteral("01/06/2031"),
                                          QStringLiteral("10/06/2031"), QString());
    f->Assistente->setActivePage(f->pagViagem);
    if (f->cdsViagem->RecordCount() != 10 * Horarios)
        std::abort();
    f->MarcarTodas(false);
    for (int r = 0; r < f->cdsViagem->RecordCount(); r += 2) {
        f->cdsViagem->setRecNo(r + 1);
        f->cdsViagem->Edit();
    }
    if (f->ListaMarcadas().size() != Marcadas) {
        std::fprintf(stderr, "marked: %lld\n", (long long)f->ListaMarcadas().size());
        std::abort();
    }
    for (auto _ : state)
        f->AtualizarMarcadas();
    if (f->ListaMarcadas().size() != Marcadas || f->cdsViagem->RecordCount() != 10 * Horarios)
        std::abort();
    f->close();
    // The deletion the event loop would run once the console is closed, before the next
    // repetition opens it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    if (!CapturarLista())
        return 1;
    benchmark::RegisterBenchmark("BM_Lista_Sistema", BM_Lista_Sistema)->Apply(interleavedSide)->Iterations(2);
    benchmark::RegisterBenchmark("BM_Lista_Bare", BM_Lista_Bare)->Apply(interleavedSide)->Iterations(2);
    benchmark::RegisterBenchmark("BM_AtualizarMarcadas", BM_AtualizarMarcadas)->Apply(interleavedSide)->Iterations(2);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_Lista_Sistema"), bare = reporter.time("BM_Lista_Bare");
    if (sistema > 0 && bare > 0)
        std::printf("List of %d trips: %.0f ms, %.2fx its statement sent bare (goal: within 3x)\n", Viagens, sistema,
                    sistema / bare);
    // Not printed when filtered out: 0 ms would read as the goal met.
    if (const double marcadas = reporter.time("BM_AtualizarMarcadas"); marcadas > 0)
        std::printf("Refresh of %d marked rows: %.0f ms (goal: within 1 s)\n", Marcadas, marcadas);
    KyTestDb::shutdown();
    return 0;
}
