// From the login check to the rights applied, for a user holding 300 rights rows (half their own,
// half their profile's, a fifth of the profile's blocked) over a main menu of 300 items and the
// whole permission catalogue. The goal is one round trip per table read, whatever the number of
// items: the statements of one login are counted, and the time is shown with and without the
// password hash (whose cost is set on purpose).
#include "BenchSupport.h"
#include "KySenhas.h"
#include "KyUserControl.h"
#include "KyZConnection.h"
#include "PermissionCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Ambiente {
    TKyZConnection conexao;
    QMainWindow janela;
    TPermissionCatalogue catalogo;
    TKyUserControl controle;
    int comandos = 0;

    Ambiente()
    {
        conexao.setParams(KyTestDb::instance().params());
        conexao.Connect();
        conexao.OnTrace = [this](const QString&) { ++comandos; };
        QStringList sql{
            QStringLiteral("DELETE FROM Usuarios"), QStringLiteral("DELETE FROM Permissoes"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (2, 'Perfil', '', 'P')"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Perfil, SenhaHash) VALUES (7, 'Maria', "
                           "'MARIA', 'U', 2, '%1')")
                .arg(GerarHashSenha(QStringLiteral("Maria123")))};
        QStringList linhas;
        for (int m = 0; m < 10; ++m) {
            QMenu* menu = janela.menuBar()->addMenu(QStringLiteral("Menu %1").arg(m));
            menu->setObjectName(QStringLiteral("mnu%1").arg(m));
            for (int i = 0; i < 29; ++i) {
                QAction* a = menu->addAction(QStringLiteral("Item %1.%2").arg(m).arg(i));
                a->setObjectName(QStringLiteral("mni%1_%2").arg(m).arg(i));
            }
        }
        int n = 0;
        for (QAction* a : janela.findChildren<QAction*>()) {
            if (a->objectName().isEmpty() || n >= 300)
                continue;
            // Even items the user's own, odd ones the profile's; every fifth profile row blocked.
            const bool proprio = n % 2 == 0;
            linhas << QStringLiteral("(%1, 'VRNQ', '%2', 0)").arg(proprio ? 7 : 2).arg(a->objectName());
            if (!proprio && n % 5 == 1)
                linhas << QStringLiteral("(7, 'VRNQ', '%1', 1)").arg(a->objectName());
            ++n;
        }
        sql << QStringLiteral("INSERT INTO Permissoes (IdUser, Modulo, ObjName, Bloqueio) VALUES ")
                   + linhas.join(QLatin1Char(','));
        KyTestDb::instance().exec(sql);
        controle.ApplicationID = QStringLiteral("VRNQ");
        controle.OwnerForm = &janela;
        controle.Actions.ActionList = &catalogo;
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.TableRights = QStringLiteral("Permissoes");
        controle.NotAllowedItems.MenuVisible = false;
        controle.Connection = &conexao;
    }
};

Ambiente* g_ambiente = nullptr;

void BM_Login_VerificaLogin_ApplyRights(benchmark::State& state)
{
    Ambiente& a = *g_ambiente;
    for (auto _ : state) {
        a.comandos = 0;
        if (!a.controle.VerificaLogin(QStringLiteral("MARIA"), QStringLiteral("Maria123")))
            state.SkipWithError("login refused");
        a.controle.ApplyRights();
    }
    state.counters["statements"] = a.comandos;
}
BENCHMARK(BM_Login_VerificaLogin_ApplyRights)->Unit(benchmark::kMillisecond);

void BM_Login_ApplyRights(benchmark::State& state)
{
    Ambiente& a = *g_ambiente;
    a.controle.VerificaLogin(QStringLiteral("MARIA"), QStringLiteral("Maria123"));
    for (auto _ : state) {
        a.comandos = 0;
        a.controle.ApplyRights();
    }
    state.counters["rights_statements"] = a.comandos;
}
BENCHMARK(BM_Login_ApplyRights)->Unit(benchmark::kMillisecond);

void BM_Login_HashOnly(benchmark::State& state)
{
    const QString hash = GerarHashSenha(QStringLiteral("Maria123"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ConferirHashSenha(hash, QStringLiteral("Maria123")));
}
BENCHMARK(BM_Login_HashOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Ambiente ambiente;
    g_ambiente = &ambiente;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double total = reporter.time("BM_Login_VerificaLogin_ApplyRights");
    const double hash = reporter.time("BM_Login_HashOnly");
    std::printf("login to rights applied: %.2f ms, %.2f ms of it the password hash; %g statements per login"
                " (%g for the rights; goal: one per table read)\n",
                total, hash, reporter.counters["statements"], reporter.counters["rights_statements"]);
    g_ambiente = nullptr;
    KyTestDb::shutdown();
    return 0;
}
