// Adding the 2,000 sections of a state to a cashback rule's agency list, to a voucher-emission
// configuration's and to a sale payment-method rule's through their registries' bulk add (the rule locked, the sections
// not listed yet inserted by one statement with their audit, the list read again), against the bare statements that
// write the same rows over Connector/C in one transaction: an INSERT ... SELECT that leaves out the sections listed
// already and the audit of both columns by one INSERT ... SELECT. The 4,000 audit rows of each add are checked row by
// row on both sides (goal: within 1.5x).
#include "BenchSupport.h"
#include "Field.h"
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
#include <QStringList>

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

// The list emptied, and the purge of its rows and of the audit rows checked before, done.
void esvaziar(const char* tabela)
{
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))});
    esperarExpurgo();
}

void conferir(const char* tabela, const char* lado)
{
    if (listadas(tabela) != Secoes) {
        std::fprintf(stderr, "the %s bulk add into %s listed %d sections\n", lado, tabela, listadas(tabela));
        std::abort();
    }
}

// The audit rows of the listed rows (their rule's column and the section, each row's own values),
// counted and taken out so that each iteration of either side writes into the same audit table.
void conferirAuditoria(const char* tabela, const char* coluna, const char* lado)
{
    const std::int64_t n = KyExecSQL(
        DM->Connection,
        QStringLiteral("DELETE H FROM Historico.Historico H JOIN %1 L ON L.Id = H.Chave WHERE H.Entidade = '%1'"
                       " AND H.Operacao = 'Inclusao' AND H.Atributo IN ('%2', 'Seccionamento_Id') AND H.Tipo = %3"
                       " AND BINARY H.Valor = CAST(IF(H.Atributo = 'Seccionamento_Id', L.Seccionamento_Id, L.%2)"
                       " AS CHAR)")
            .arg(QLatin1String(tabela), QLatin1String(coluna))
            .arg(int(ftInteger)));
    if (n != 2 * Secoes) {
        std::fprintf(stderr, "the %s bulk add into %s wrote %lld audit rows of its rows\n", lado, tabela, (long long)n);
        std::abort();
    }
}

TFCadCashback* g_cashback = nullptr;
TFConfigEmitirVoucher* g_voucher = nullptr;
TFCadRegraFormaPagamentoVenda* g_forma = nullptr;

template <typename Form>
void adicionarPeloCadastro(benchmark::State& state, Form* form, const char* tabela, const char* auditada)
{
    for (auto _ : state) {
        state.PauseTiming();
        esvaziar(tabela);
        form->Agencia->DS->RefreshAll();
        state.ResumeTiming();
        form->ListasRegra()->AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZB")));
        state.PauseTiming();
        conferir(tabela, "registry's");
        conferirAuditoria(tabela, auditada, "registry's");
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

// The sections listed already left out and the audit of both columns written by one INSERT ...
// SELECT from the first id the insert took: the rows the registry writes.
void adicionarBare(benchmark::State& state, const char* tabela, const char* coluna)
{
    MYSQL* m = bareConnect("qbx");
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, Seccionamento_Id) SELECT 1, Seccionamento.Id FROM Seccionamento"
                       " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                       " JOIN UF ON UF.Id = Localidade.UF_Id"
                       " JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                       " JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id WHERE UF.Sigla = 'ZB'"
                       " AND NOT EXISTS (SELECT * FROM %1 L WHERE L.%2 = 1 AND L.Seccionamento_Id = Seccionamento.Id)"
                       " ORDER BY Pais.Nome, UF.Sigla, Localidade.Nome, Seccionamento.Nome")
            .arg(QLatin1String(tabela), QLatin1String(coluna));
    QStringList selecoes;
    for (const char* auditado : {coluna, "Seccionamento_Id"})
        selecoes << QStringLiteral("SELECT 'Inclusao', '%1', Id, '%2', CAST(%2 AS CHAR), %3, CURDATE(), CURTIME(), 7"
                                   " FROM %1 WHERE %4 = 1 AND Id >= %5")
                        .arg(QLatin1String(tabela), QLatin1String(auditado))
                        .arg(int(ftInteger))
                        .arg(QLatin1String(coluna));
    const QString auditoria = QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo,"
                                             " Valor, Tipo, DataOperacao, HoraOperacao, Usuario) ")
                              + selecoes.join(QStringLiteral(" UNION ALL "));
    for (auto _ : state) {
        state.PauseTiming();
        esvaziar(tabela);
        state.ResumeTiming();
        executar(m, "START TRANSACTION");
        executar(m, insert.toUtf8().constData());
        executar(m, auditoria.arg(mysql_insert_id(m)).toUtf8().constData());
        executar(m, "COMMIT");
        state.PauseTiming();
        conferir(tabela, "bare");
        conferirAuditoria(tabela, coluna, "bare");
        state.ResumeTiming();
    }
    mysql_close(m);
}

void BM_Cashback_Sistema(benchmark::State& state)
{
    adicionarPeloCadastro(state, g_cashback, "CashbackAgencia", "Cashback_Id");
}

void BM_Cashback_Bare(benchmark::State& state)
{
    adicionarBare(state, "CashbackAgencia", "Cashback_Id");
}

void BM_Voucher_Sistema(benchmark::State& state)
{
    adicionarPeloCadastro(state, g_voucher, "ConfigEmitirVoucherAgencia", "ConfigEmitirVoucher_Id");
}

void BM_Voucher_Bare(benchmark::State& state)
{
    adicionarBare(state, "ConfigEmitirVoucherAgencia", "ConfigEmitirVoucher_Id");
}

void BM_FormaPagamento_Sistema(benchmark::State& state)
{
    adicionarPeloCadastro(state, g_forma, "FormaPagamentoSeccionamento", "FormaPagamento_Id");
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
         " INSERT ... SELECT ... WHERE NOT EXISTS and its audit INSERT ... SELECT in one transaction (goal: within"
         " 1.5x)\n"},
        {"BM_Voucher_Sistema", BM_Voucher_Sistema, "BM_Voucher_Bare", BM_Voucher_Bare,
         "Adding 2,000 sections by state to a voucher-emission configuration's agencies through the registry %.3f ms,"
         " %.3fx the bare INSERT ... SELECT ... WHERE NOT EXISTS and its audit INSERT ... SELECT in one transaction"
         " (goal: within 1.5x)\n"},
        {"BM_FormaPagamento_Sistema", BM_FormaPagamento_Sistema, "BM_FormaPagamento_Bare", BM_FormaPagamento_Bare,
         "Adding 2,000 sections by state to a sale payment-method rule's agencies through the registry %.3f ms,"
         " %.3fx the bare INSERT ... SELECT ... WHERE NOT EXISTS and its audit INSERT ... SELECT in one transaction"
         " (goal: within 1.5x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
