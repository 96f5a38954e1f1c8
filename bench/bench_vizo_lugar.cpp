// The seat-map engine for a trip of 12 stops, 4 coaches, 46 seats and 300 markings, against the
// same statements, with their values written in, sent bare over Connector/C one after another;
// and the seat-map frame (offscreen) loading the same departure, against the engine alone.
#include "BenchSupport.h"
#include "KyTestDb.h"
#include "KyVizoLugarRoDazTS.h"
#include "ModuloBench.h"
#include "PartidaBench.h"
#include "SqlConnection.h"
#include "uFrameVizoPoltrona.h"

#include <QApplication>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

SqlConnection& connection()
{
    // The lambda runs on the first call only, so the engine runs and the trace in instrucoes share
    // one open connection. The object is never deleted, so no destructor closes it at exit, after
    // main has shut the test database down.
    static SqlConnection* c = [] {
        auto* conn = new SqlConnection;
        conn->setParams(KyTestDb::instance().params());
        conn->Connect();
        return conn;
    }();
    return *c;
}

// The departure and the stretch B003 to B009 set here are repeated as literals in instrucoes and
// in the frame's benchmark. A change to one must be made in all three, or the sides measure
// different work.
void preparar(TKyVizoLugarRoDaz& v)
{
    v.Connection = &connection();
    v.setHorario_Id(1);
    v.setViagem_Id(1);
    v.DataViagem = TDateTime::fromDate(2031, 5, 5);
    v.Embarque = QStringLiteral("B003");
    v.Desembarque = QStringLiteral("B009");
    v.Agencia = QStringLiteral("B003");
}

// The statements of one run with their markers replaced by the values the run binds.
std::vector<QByteArray> instrucoes()
{
    std::vector<QByteArray> sql;
    // The trace holds the local vector by reference, and preparar points v at this same
    // connection. It has to be cleared before the function returns: a later Executar would
    // otherwise append to a destroyed vector.
    connection().OnTrace = [&](const QString& s) { sql.push_back(s.toUtf8()); };
    TKyVizoLugarRoDaz v;
    preparar(v);
    v.Executar();
    connection().OnTrace = {};
    // Keys are matched by exact case, hence both Viagem_Id and Viagem_id. Values are pasted in as
    // SQL text, so strings, dates and times carry their own quotes while the ids go in bare.
    const std::map<std::string, std::string> valores = {{"Viagem_Id", "1"},
                                                        {"Viagem_id", "1"},
                                                        {"Horario_Id", "1"},
                                                        {"Id", "1"},
                                                        {"VizoPoltrona_Id", "1"},
                                                        {"DataSaida", "'2031-05-05'"},
                                                        {"HoraSaida", "'06:00:00'"},
                                                        {"Empresa", "'00009'"},
                                                        {"CodLin", "'B0001'"},
                                                        {"Sentido", "'1'"},
                                                        {"Agencia", "'B003'"},
                                                        {"Agencia_Codigo", "'B003'"},
                                                        {"Viagem_Data", "'2031-05-05'"},
                                                        {"CodOrigem", "'B003'"},
                                                        {"CodDestino", "'B009'"}};
    // A marker is a colon followed directly by a letter or underscore, so a literal time such as
    // 06:00 is left alone. The match is greedy: :Agencia_Codigo is looked up whole, not as Agencia
    // with a tail.
    static const QRegularExpression marcador(QStringLiteral(":([A-Za-z_]+)"));
    for (QByteArray& s : sql) {
        QString texto = QString::fromUtf8(s);
        QString pronto;
        qsizetype ultimo = 0;
        // The match offsets refer to texto, which stays unchanged while pronto is built. In
        // "Id=:Id;" the marker spans 3 to 6, so pronto takes "Id=" and "1", ultimo becomes 6, and
        // the tail ";" is added after the loop.
        for (auto m = marcador.globalMatch(texto); m.hasNext();) {
            const auto achado = m.next();
            const auto valor = valores.find(achado.captured(1).toStdString());
            // A marker missing from the table ends the program, since the bare side could not run
            // the same statement without its value.
            if (valor == valores.end()) {
                std::fprintf(stderr, "no value for :%s\n", qPrintable(achado.captured(1)));
                std::abort();
            }
            pronto += texto.mid(ultimo, achado.capturedStart() - ultimo) + QString::fromStdString(valor->second);
            ultimo = achado.capturedEnd();
        }
        s = (pronto + texto.mid(ultimo)).toUtf8();
    }
    return sql;
}

void BM_VizoLugar_Executar(benchmark::State& state)
{
    TKyVizoLugarRoDaz v;
    preparar(v);
    for (auto _ : state) {
        v.Executar();
        benchmark::DoNotOptimize(v.QuantidadePoltronaLivre());
    }
    state.counters["seats"] = v.VizoPoltrona().ItemLista.Count();
    state.counters["markings"] = v.MarcacaoLista().Count();
}

void BM_Bare_MesmasInstrucoes(benchmark::State& state)
{
    // Collecting the statements runs the engine once, so it is done ahead of the timed loop.
    const std::vector<QByteArray> sql = instrucoes();
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        std::size_t lidos = 0;
        for (const QByteArray& s : sql) {
            if (mysql_real_query(m, s.constData(), (unsigned long)s.size()) != 0) {
                std::fprintf(stderr, "%s: %s\n", s.constData(), mysql_error(m));
                std::abort();
            }
            if (MYSQL_RES* res = mysql_store_result(m)) {
                while (MYSQL_ROW row = mysql_fetch_row(res))
                    lidos += row[0] ? 1 : 0;
                mysql_free_result(res);
            }
            // mysql_next_result returns 0 while another result is waiting, as after a CALL. Those
            // results have to be read and freed before the next query, or the client reports
            // commands out of sync.
            while (mysql_next_result(m) == 0) {
                if (MYSQL_RES* res = mysql_store_result(m))
                    mysql_free_result(res);
            }
        }
        benchmark::DoNotOptimize(lidos);
    }
    state.counters["statements"] = double(sql.size());
    mysql_close(m);
}

// The frame shown over the departure, with the markings listed (the right to see them held):
// the engine's run, the decks, the markings with their names, the discounts of every seat.
void BM_Frame_CarregarVizoPoltrona(benchmark::State& state)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    // The window lives on the stack and is the frame's parent, so it deletes the frame when the
    // benchmark returns.
    auto* frame = new TFrameVizoPoltrona(&janela);
    layout->addWidget(frame);
    janela.resize(360, 640);
    frame->PrepararFrame();
    janela.show();
    // Pending show and layout events are delivered here so that they do not fall into the first
    // timed load.
    QApplication::processEvents();
    frame->Horario_Id = 1;
    frame->Viagem_Id = 1;
    frame->DataHoraSaida = TDateTime::fromDateTime(2031, 5, 5, 6, 0);
    frame->DataHoraViagem = frame->DataHoraSaida;
    frame->Agencia_Codigo = frame->Origem_Codigo = frame->Embarque_Codigo = QStringLiteral("B003");
    frame->Destino_Codigo = frame->Desembarque_Codigo = QStringLiteral("B009");
    QStringList descontos;
    // Seats 1, 4, 7 and so on to 46 get an entry, sixteen in all, with the seat padded to two
    // digits: "01-45,90&10;04-45,90&10" and onwards.
    for (int p = 1; p <= 46; p += 3)
        descontos << QStringLiteral("%1-45,90&10").arg(p, 2, 10, QLatin1Char('0'));
    frame->ListaDescontoPoltrona = descontos.join(QLatin1Char(';'));
    for (auto _ : state) {
        frame->CarregarVizoPoltrona();
        benchmark::DoNotOptimize(frame->QuantidadePoltronaLivre());
    }
    state.counters["markings"] = frame->VizoLugar().MarcacaoLista().Count();
}

BENCHMARK(BM_VizoLugar_Executar)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Bare_MesmasInstrucoes)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_Frame_CarregarVizoPoltrona)->Apply(interleavedSide)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name while QApplication is constructed, so it is set before that. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararPartida();
    // 300 markings over the seats and stretches, a tenth of them reservations.
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic, Sentido, CodEmb, "
        "Desemb,"
        " Viagem, HorPart, Poltrona, TipoBilh, CodAgExt, NomePass, SitBilh)"
        " SELECT '00009', '00009', LPAD(IF(seq % 10 = 0, 'RESERVA', 'BPR'), 10, ' '), '    1', LPAD(seq, 10, '0'), "
        "'B0001',"
        " '2031-05-05', '06:00', '1', CONCAT('B', LPAD(1 + seq % 6, 3, '0')), CONCAT('B', LPAD(7 + seq % 6, 3, '0')),"
        " '2031-05-05', '06:00', LPAD(1 + seq % 46, 2, '0'), '00', 'B003', CONCAT('PASSAGEIRO ', seq), 'N' FROM "
        "seq_1_to_300")});
    // The frame reads through the program's data module, both connections on the private server.
    TDM dm;
    conectarModuloBench(dm);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are looked up by name, so these strings have to follow the function names that
    // BENCHMARK registers.
    const double nosso = reporter.time("BM_VizoLugar_Executar");
    const double bare = reporter.time("BM_Bare_MesmasInstrucoes");
    // Both times must be above zero, which also protects the division: 120 ms against 80 ms prints
    // 1.50x.
    if (nosso > 0 && bare > 0)
        std::printf("Executar %.1f ms, %.2fx of the same statements bare (goal: within 2x and under 150 ms)\n", nosso,
                    nosso / bare);
    const double frame = reporter.time("BM_Frame_CarregarVizoPoltrona");
    if (frame > 0 && nosso > 0)
        std::printf("CarregarVizoPoltrona of the frame %.1f ms, %.2fx of the engine alone (goal: within 2x)\n", frame,
                    frame / nosso);
    KyTestDb::shutdown();
    return 0;
}
