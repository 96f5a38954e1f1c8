// "Concluir" of the trip restriction wizard on a 40-stop route with every pair marked (780
// restrictions, each posted through the trip registry's restriction dataset in its own
// transaction, with its audit rows) against the same rows and audit rows inserted by statements
// prepared once on bare Connector/C in one transaction.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "DataModule.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "uCadViagem.h"
#include "uViagemRestricao.h"

#include <QAction>
#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets the size of both sides at once: the seeded sections, route stops and trip items, the final
// section's code typed into the wizard, and the bare loops all follow it.
constexpr int Paradas = 40;
// Each stop pairs with the stops after it, so 40 stops give 40 * 39 / 2 = 780 restrictions.
constexpr int Pares = Paradas * (Paradas - 1) / 2;

// Seeds one line, one route and one trip, all with Id 1. Sections and route stops take their Ids
// from the same sequence, so stop n is section n; the bare loops depend on that when they bind
// loop counters as section Ids.
void prepararDados()
{
    // Rows come after the ones whose Ids they name, the trip's items last. Section codes are the
    // sequence padded to four digits, 0001 to 0040, which is the form the wizard's code fields are
    // given.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) SELECT seq, LPAD(seq, 4, '0'),"
                       " CONCAT('S', seq), 1 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'B', 'B')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
            " VALUES (1, '00001', 1, 1, %1, 'Rodoviário')")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'B')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) SELECT seq, 1, seq,"
                       " seq * 10 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                       " KmTotal, TempoPercurso) SELECT 1, seq, 'Ida', seq * 10, seq * 10, seq * 12 FROM seq_1_to_%1")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id,"
                       " Seccionamento_Id_Referencia, Confirmado) VALUES (1, 1, 'Ida', '08:00', 1, 1, 1)"),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " VALUES (1, 1, '2030-01-01', '08:00', 1, 1)"),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) SELECT 1, seq,"
                       " (seq - 1) * 12 FROM seq_1_to_%1")
            .arg(Paradas),
    });
}

// Empties what one pass wrote, on either side. Only the audit rows of ViagemRestricao go; those of
// other entities stay. Both benchmarks call it with the timer paused.
void limpar()
{
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM ViagemRestricao"),
                               QStringLiteral("DELETE FROM Historico.Historico WHERE Entidade = 'ViagemRestricao'")});
}

// A plain pointer to what ExibirCadViagem returned; nothing here deletes it. It has to stay valid
// while the wizard exists, because the wizard is handed its dsRestricao.
TFCadViagem* g_cadastro = nullptr;
std::unique_ptr<TFViagemRestricao> g_assistente;

// The wizard over the whole route, every pair marked with the same end.
void prepararAssistente()
{
    g_cadastro = ExibirCadViagem();
    g_cadastro->Filtrar(g_cadastro->dsMestre, QStringLiteral("Viagem.Id = 1"));
    // Opened before the wizard receives it, since the restrictions are posted through this
    // dataset.
    g_cadastro->dsRestricao->Open();
    g_assistente.reset(CreateForm<TFViagemRestricao>());
    g_assistente->Dono = {1, g_cadastro->dsRestricao, true};
    g_assistente->Preparar();
    g_assistente->edtSeccInicial_Codigo->setText(QStringLiteral("0001"));
    // Pads the stop count to the width of the seeded codes: 40 becomes 0040, the last section of
    // the route.
    g_assistente->edtSeccFinal_Codigo->setText(QStringLiteral("%1").arg(Paradas, 4, 10, QLatin1Char('0')));
    g_assistente->ValidarParametros();
    g_assistente->CarregarItinerarios();
    g_assistente->MarcarTodos(true);
    // Stops the run unless exactly 780 pairs are marked. With another number the two sides would
    // insert different amounts of rows and the ratio would mean nothing.
    if (g_assistente->QuantidadeMarcada() != Pares) {
        std::fprintf(stderr, "itineraries: %d\n", g_assistente->QuantidadeMarcada());
        std::abort();
    }
}

// Times Concluir alone, on the wizard that main prepared once. Nothing marks the pairs again
// between iterations, so the loop relies on the marks still being there after a Concluir.
void BM_Concluir_Sistema(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        limpar();
        // limpar deletes by direct SQL, behind the dataset's back; without the refresh it would
        // still hold the previous pass's rows when Concluir starts posting.
        g_cadastro->dsRestricao->RefreshAll();
        state.ResumeTiming();
        g_assistente->Concluir();
    }
    // Counted after the loop, so it shows the rows of the last iteration only: 780 when every
    // marked pair was written.
    state.counters["linhas"] = KyScalar(DM->Connection, QStringLiteral("SELECT COUNT(*) FROM ViagemRestricao")).toInt();
}

// The audit rows the system wrote for one restriction: the column, its value and its type code.
std::vector<std::vector<std::string>> g_auditoria;

// Takes the audit rows of the restriction with the lowest Id as the pattern for all of them. It
// needs a finished Concluir whose rows are still in the tables, and it appends, so a second call
// would double the pattern.
void lerAuditoria()
{
    // Two columns are read: a[0] is Atributo and a[1] is Tipo in the bare loop. The value is not
    // kept.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT Atributo, Tipo FROM Historico.Historico WHERE Entidade ="
                                        " 'ViagemRestricao' AND Chave = (SELECT MIN(Id) FROM ViagemRestricao)"
                                        " ORDER BY Id"));
    for (q->First(); !q->Eof(); q->Next())
        g_auditoria.push_back({q->FieldAt(0).AsString().toStdString(), q->FieldAt(1).AsString().toStdString()});
}

// Aborts on a failed statement, so that a time is never reported for work that was not done.
void executar(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
}

void BM_Concluir_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    {
        // Both statements live in this inner block so that they are destroyed before mysql_close
        // ends the connection they were prepared on.
        Bare insert(m, "INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial,"
                       " Seccionamento_Id_Final, TipoFinal, Tipo, DataFinal, HoraFinal, Ativa, BloquearConexao,"
                       " BloquearAproveitamento) VALUES (1, ?, 'Origem', ?, 'Destino', 'Ambos', '2030-01-02', '10:00',"
                       " 1, 1, 0)");
        Bare audit(m, "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao,"
                      " HoraOperacao, Usuario) VALUES ('Inclusao', 'ViagemRestricao', ?, ?, ?, ?, CURRENT_DATE,"
                      " CURRENT_TIME, 7)");
        for (auto _ : state) {
            state.PauseTiming();
            limpar();
            state.ResumeTiming();
            executar(m, "START TRANSACTION");
            // Walks the same pairs the wizard marks: origin 1 with 2 to 40 gives 39 rows, origin
            // 39 gives one, 780 in all.
            for (int o = 1; o <= Paradas; ++o)
                for (int d = o + 1; d <= Paradas; ++d) {
                    insert.run({std::to_string(o), std::to_string(d)});
                    // Read before the audit inserts, which run on the same connection and would
                    // replace the last insert id. It becomes the Chave of this restriction's audit
                    // rows.
                    const std::string chave = std::to_string(mysql_insert_id(m));
                    for (const auto& a : g_auditoria)
                        audit.run({chave, a[0], std::to_string(o), a[1]});
                }
            executar(m, "COMMIT");
        }
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is built, so this has to be set first;
    // offscreen lets the forms exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    // The same user number that the bare audit INSERT writes as Usuario.
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    // Shows and enables the action by hand for this run; when the module has no action of that
    // name the step is skipped.
    if (QAction* direito = dm.ActionList.Action(QStringLiteral("actPermitirAlterarRestricao"))) {
        direito->setVisible(true);
        direito->setEnabled(true);
    }
    prepararAssistente();
    // One pass first, so the bare side writes as many audit rows per restriction as the system.
    g_assistente->Concluir();
    // Must come before the benchmarks run, since their first limpar deletes the rows it reads.
    lerAuditoria();
    benchmark::RegisterBenchmark("BM_Concluir_Sistema", BM_Concluir_Sistema)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_Concluir_Bare", BM_Concluir_Bare)->Unit(benchmark::kMillisecond)->Iterations(3);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ts = reporter.time("BM_Concluir_Sistema"), tb = reporter.time("BM_Concluir_Bare");
    // Both times must be above zero, which keeps the division below from running without a bare
    // time.
    if (ts > 0 && tb > 0)
        std::printf("Concluir of %d restrictions (%zu audit rows each) %.3fx the bare inserts in one transaction,"
                    " %.0f ms (goal: within 5x, at most 3000 ms)\n",
                    Pares, g_auditoria.size(), ts / tb, ts);
    // The wizard is a global and would otherwise outlive main's locals; it is released here while
    // the QApplication and the data module still exist.
    g_assistente.reset();
    return 0;
}
