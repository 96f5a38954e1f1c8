// Adding the 2,000 sections of a state to a cashback rule's agency list, to a voucher-emission
// configuration's and to a sale payment-method rule's through their registries' bulk add (the rule locked, the sections
// not listed yet inserted by one statement with their audit, the list read again), against one bare INSERT ... SELECT
// of the same rows in one transaction over Connector/C.
#include "BenchSupport.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ListasRegra.h"
#include "ModuloBench.h"
#include "uCadCashback.h"
#include "uCadRegraFormaPagamentoVenda.h"
#include "uConfigEmitirVoucher.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Secoes = 2000;

// A state of its own with its 2,000 sections, a pending cashback rule 1, a pending voucher
// configuration 1 and a pending payment-method rule 1.
void prepararBase()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BENCH', 'BE')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'BENCH')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'ZB', 'BENCH', 1, 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT seq, CONCAT('CIDADE ', seq), 1"
                       " FROM seq_1_to_100"),
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) SELECT seq, LPAD(seq, 5, '0'),"
            " CONCAT('SECAO ', seq), 'Agência', 1 + seq MOD 100 FROM seq_1_to_%1")
            .arg(Secoes),
        QStringLiteral("INSERT INTO Cashback (Id, Descricao, Tipo, Confirmado) VALUES (1, 'BENCH', '1', 0)"),
        QStringLiteral("INSERT INTO ConfigEmitirVoucher (Id, Descricao, HoraInicial, HoraFinal, Confirmado) VALUES"
                       " (1, 'BENCH', '06:00', '22:00', 0)"),
        QStringLiteral("INSERT INTO FormaPagamento (Id, Descricao, Confirmado) VALUES (1, 'BENCH', 0)"),
    });
}

int listadas(const char* tabela)
{
    return KyScalar(DM->Connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
}

void esvaziar(const char* tabela)
{
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))});
}

void conferir(const char* tabela, const char* lado)
{
    if (listadas(tabela) != Secoes) {
        std::fprintf(stderr, "the %s bulk add into %s listed %d sections\n", lado, tabela, listadas(tabela));
        std::abort();
    }
}

TFCadCashback* g_cashback = nullptr;
TFConfigEmitirVoucher* g_voucher = nullptr;
TFCadRegraFormaPagamentoVenda* g_forma = nullptr;

template <typename Form> void adicionarPeloCadastro(benchmark::State& state, Form* form, const char* tabela)
{
    for (auto _ : state) {
        state.PauseTiming();
        esvaziar(tabela);
        form->Agencia->DS->RefreshAll();
        state.ResumeTiming();
        form->ListasRegra()->AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZB")));
        state.PauseTiming();
        conferir(tabela, "registry's");
        state.ResumeTiming();
    }
}

void executar(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
}

void adicionarBare(benchmark::State& state, const char* tabela, const char* coluna)
{
    MYSQL* m = bareConnect("qbx");
    const std::string insert = std::string("INSERT INTO ") + tabela + " (" + coluna
                               + ", Seccionamento_Id) SELECT 1, Seccionamento.Id FROM Seccionamento"
                                 " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                 " JOIN UF ON UF.Id = Localidade.UF_Id"
                                 " JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                                 " JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id WHERE UF.Sigla = 'ZB'"
                                 " ORDER BY Pais.Nome, UF.Sigla, Localidade.Nome, Seccionamento.Nome";
    for (auto _ : state) {
        state.PauseTiming();
        esvaziar(tabela);
        state.ResumeTiming();
        executar(m, "START TRANSACTION");
        executar(m, insert.c_str());
        executar(m, "COMMIT");
        state.PauseTiming();
        conferir(tabela, "bare");
        state.ResumeTiming();
    }
    mysql_close(m);
}

void BM_Cashback_Sistema(benchmark::State& state)
{
    adicionarPeloCadastro(state, g_cashback, "CashbackAgencia");
}

void BM_Cashback_Bare(benchmark::State& state)
{
    adicionarBare(state, "CashbackAgencia", "Cashback_Id");
}

void BM_Voucher_Sistema(benchmark::State& state)
{
    adicionarPeloCadastro(state, g_voucher, "ConfigEmitirVoucherAgencia");
}

void BM_Voucher_Bare(benchmark::State& state)
{
    adicionarBare(state, "ConfigEmitirVoucherAgencia", "ConfigEmitirVoucher_Id");
}

void BM_FormaPagamento_Sistema(benchmark::State& state)
{
    adicionarPeloCadastro(state, g_forma, "FormaPagamentoSeccionamento");
}

void BM_FormaPagamento_Bare(benchmark::State& state)
{
    adicionarBare(state, "FormaPagamentoSeccionamento", "FormaPagamento_Id");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    prepararBase();
    g_cashback = TFBaseAssDB::ClassExibir<TFCadCashback>(QStringLiteral("Cashback.Id = 1"));
    g_voucher = TFBaseAssDB::ClassExibir<TFConfigEmitirVoucher>(QStringLiteral("ConfigEmitirVoucher.Id = 1"));
    g_forma = TFBaseAssDB::ClassExibir<TFCadRegraFormaPagamentoVenda>(QStringLiteral("FormaPagamento.Id = 1"));
    for (auto* ds : {g_cashback->Agencia->DS, g_voucher->Agencia->DS, g_forma->Agencia->DS})
        ds->Open();
    const BenchPair pares[] = {
        {"BM_Cashback_Sistema", BM_Cashback_Sistema, "BM_Cashback_Bare", BM_Cashback_Bare,
         "Adding 2,000 sections by state to a cashback rule's agencies through the registry %.3f ms, %.3fx the bare"
         " INSERT ... SELECT in one transaction (goal: within 3x)\n"},
        {"BM_Voucher_Sistema", BM_Voucher_Sistema, "BM_Voucher_Bare", BM_Voucher_Bare,
         "Adding 2,000 sections by state to a voucher-emission configuration's agencies through the registry %.3f ms,"
         " %.3fx the bare INSERT ... SELECT in one transaction (goal: within 3x)\n"},
        {"BM_FormaPagamento_Sistema", BM_FormaPagamento_Sistema, "BM_FormaPagamento_Bare", BM_FormaPagamento_Bare,
         "Adding 2,000 sections by state to a sale payment-method rule's agencies through the registry %.3f ms,"
         " %.3fx the bare INSERT ... SELECT in one transaction (goal: within 3x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
