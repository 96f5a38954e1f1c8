// A state's sections added to a section group ("Por UF"), to a parameter's section list ("UF") and
// to a commission rule's agencies ("UF", its freeze checked first): a state of 2,000 sections beside
// a neighbour of as many, each list already holding every other one. The screens' routine against one INSERT ... SELECT
// ... WHERE NOT EXISTS and one audit INSERT ... SELECT written by hand on Connector/C; both commit, both write the same
// audit rows.
#include "BenchSupport.h"
#include "Field.h"
#include "KyTestDb.h"
#include "RegrasComissao.h"
#include "SecoesLote.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Secoes = 2000;
constexpr int SecoesPorLocalidade = 20;
constexpr int UFSecoes = 88;
constexpr int UFVizinha = 89;
constexpr int Dono = 88;
constexpr int PrimeiraSecao = 100001;
constexpr int PrimeiraLocalidade = 8801;

std::unique_ptr<SqlConnection>& conexao()
{
    static std::unique_ptr<SqlConnection> c = KyTestDb::instance().connect();
    return c;
}

void prepararDados()
{
    const int localidades = 2 * Secoes / SecoesPorLocalidade;
    KyTestDb::instance().exec({
        // The selection reaches a section through its locality, state and country.
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral(
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (%1, 'SX', 'SECOES', 1), (%2, 'VZ', 'VIZINHA', 1)")
            .arg(UFSecoes)
            .arg(UFVizinha),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT %1 + seq - 1, CONCAT('LOCALIDADE ', seq), "
                       "IF(seq <= %2, %3, %4) FROM seq_1_to_%5")
            .arg(PrimeiraLocalidade)
            .arg(localidades / 2)
            .arg(UFSecoes)
            .arg(UFVizinha)
            .arg(localidades),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) SELECT %1 + seq - 1, "
                       "CONCAT('S', LPAD(seq, 5, '0')), CONCAT('SECAO ', seq), %2 + (seq - 1) DIV %3 FROM seq_1_to_%4")
            .arg(PrimeiraSecao)
            .arg(PrimeiraLocalidade)
            .arg(SecoesPorLocalidade)
            .arg(2 * Secoes),
        QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (%1, 'GRUPO')").arg(Dono),
        QStringLiteral("INSERT INTO Parametro (Id, Nome, AceitaLista) VALUES (%1, 'zzSecoes', 1)").arg(Dono),
        QStringLiteral("INSERT INTO Comissao (Id, Empresa_Id, Descricao, Confirmado) VALUES (%1, 1, 'REGRA', 0)")
            .arg(Dono),
        QStringLiteral("INSERT INTO ComissaoSeccionamento (Comissao_Id, Seccionamento_Id) "
                       "SELECT %1, %2 + seq - 1 FROM seq_1_to_%3 WHERE seq % 2 = 0")
            .arg(Dono)
            .arg(PrimeiraSecao)
            .arg(Secoes),
        // Every other section of the state listed, so that the missing ones are spread over it.
        QStringLiteral("INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) "
                       "SELECT %1, %2 + seq - 1 FROM seq_1_to_%3 WHERE seq % 2 = 0")
            .arg(Dono)
            .arg(PrimeiraSecao)
            .arg(Secoes),
        QStringLiteral("INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) "
                       "SELECT %1, %2 + seq - 1 FROM seq_1_to_%3 WHERE seq % 2 = 0")
            .arg(Dono)
            .arg(PrimeiraSecao)
            .arg(Secoes),
    });
}

void executar(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
}

void conferir(MYSQL* m, const std::string& sql, long long esperadas)
{
    executar(m, sql);
    if (const auto n = (long long)mysql_affected_rows(m); n != esperadas) {
        std::fprintf(stderr, "%s: %lld rows, %lld expected\n", sql.c_str(), n, esperadas);
        std::abort();
    }
}

// Outside the timed part: the rows an iteration added go, and the count of each kind proves that
// the iteration did the whole work; an audit row is counted only if it names its list row and
// carries that row's value.
void restaurar(MYSQL* m, const TListaSecoes& lista)
{
    const QString novas = QStringLiteral("L.%1 = %2 AND (L.Seccionamento_Id - %3) % 2 = 0")
                              .arg(lista.ColunaDono)
                              .arg(Dono)
                              .arg(PrimeiraSecao);
    conferir(m,
             QStringLiteral(
                 "DELETE H FROM Historico.Historico H JOIN %1 L ON L.Id = H.Chave"
                 " WHERE H.Entidade = '%1' AND H.Operacao = 'Inclusao' AND H.Atributo IN ('%2') AND H.Tipo = %3"
                 " AND BINARY H.Valor = CAST(IF(H.Atributo = 'Seccionamento_Id', L.Seccionamento_Id, L.%4) AS CHAR)"
                 " AND %5")
                 .arg(lista.Tabela, lista.Auditados.join(QStringLiteral("', '")))
                 .arg(int(ftInteger))
                 .arg(lista.ColunaDono, novas)
                 .toStdString(),
             (long long)(Secoes / 2) * lista.Auditados.size());
    conferir(m, QStringLiteral("DELETE L FROM %1 L WHERE %2").arg(lista.Tabela, novas).toStdString(), Secoes / 2);
}

void rodarSistema(benchmark::State& state, const TListaSecoes& lista, bool regraComissao = false)
{
    MYSQL* apoio = bareConnect("qbx");
    for (auto _ : state) {
        const TFiltroSeccionamentos uf = TFiltroSeccionamentos::DaUF(UFSecoes);
        const TResultadoSecoes r = regraComissao ? AdicionarAgenciasComissao(*conexao(), Dono, uf)
                                                 : AdicionarSecoes(*conexao(), lista, Dono, uf);
        state.PauseTiming();
        if (r.Selecionadas != Secoes || r.Incluidas != Secoes / 2) {
            std::fprintf(stderr, "%s: %d sections selected and %d added, not %d and %d\n",
                         lista.Tabela.toUtf8().constData(), r.Selecionadas, r.Incluidas, Secoes, Secoes / 2);
            std::abort();
        }
        restaurar(apoio, lista);
        state.ResumeTiming();
    }
    mysql_close(apoio);
}

void rodarManual(benchmark::State& state, const TListaSecoes& lista)
{
    MYSQL* m = bareConnect("qbx");
    MYSQL* apoio = bareConnect("qbx");
    const std::string inserir =
        QStringLiteral("INSERT INTO %1 (%2, Seccionamento_Id) SELECT %3, S.Id FROM Seccionamento S"
                       " JOIN Localidade ON Localidade.Id = S.Localidade_Id"
                       " WHERE Localidade.UF_Id = %4 AND NOT EXISTS (SELECT * FROM %1 L"
                       " WHERE L.%2 = %3 AND L.Seccionamento_Id = S.Id) ORDER BY S.Codigo")
            .arg(lista.Tabela, lista.ColunaDono)
            .arg(Dono)
            .arg(UFSecoes)
            .toStdString();
    // One SELECT per audited column; :Primeira stands for the first id the insert took.
    QStringList selecoes;
    for (const QString& coluna : lista.Auditados)
        selecoes << QStringLiteral("SELECT 'Inclusao', '%1', Id, '%2', CAST(%2 AS CHAR), %3, CURDATE(), CURTIME(), 0"
                                   " FROM %1 WHERE %4 = %5 AND Id >= :Primeira")
                        .arg(lista.Tabela, coluna)
                        .arg(int(ftInteger))
                        .arg(lista.ColunaDono)
                        .arg(Dono);
    const QString auditoria =
        QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor,"
                       " Tipo, DataOperacao, HoraOperacao, Usuario) ")
        + selecoes.join(QStringLiteral(" UNION ALL "));
    for (auto _ : state) {
        executar(m, "START TRANSACTION");
        executar(m, inserir);
        executar(
            m,
            QString(auditoria).replace(QStringLiteral(":Primeira"), QString::number(mysql_insert_id(m))).toStdString());
        executar(m, "COMMIT");
        state.PauseTiming();
        restaurar(apoio, lista);
        state.ResumeTiming();
    }
    mysql_close(apoio);
    mysql_close(m);
}

void BM_PorUF_Grupo_Sistema(benchmark::State& state)
{
    rodarSistema(state, ListaSecoesGrupo());
}
void BM_PorUF_Grupo_Manual(benchmark::State& state)
{
    rodarManual(state, ListaSecoesGrupo());
}
void BM_UF_Parametro_Sistema(benchmark::State& state)
{
    rodarSistema(state, ListaSecoesParametro());
}
void BM_UF_Parametro_Manual(benchmark::State& state)
{
    rodarManual(state, ListaSecoesParametro());
}

void BM_UF_Comissao_Sistema(benchmark::State& state)
{
    rodarSistema(state, ListaSecoesComissao(), true);
}
void BM_UF_Comissao_Manual(benchmark::State& state)
{
    rodarManual(state, ListaSecoesComissao());
}

// Each list's routine against its two statements by hand, interleaved and taken as medians of five
// runs, so that a stall of the shared machine's disk at one commit does not make a ratio.
const BenchPair Pares[] = {
    {"BM_PorUF_Grupo_Sistema", BM_PorUF_Grupo_Sistema, "BM_PorUF_Grupo_Manual", BM_PorUF_Grupo_Manual,
     "Por UF (group)   %.1f ms, %.3fx of one INSERT...SELECT...WHERE NOT EXISTS and its audit INSERT...SELECT"
     " (goal: within 3x)\n"},
    {"BM_UF_Parametro_Sistema", BM_UF_Parametro_Sistema, "BM_UF_Parametro_Manual", BM_UF_Parametro_Manual,
     "UF (parameter)   %.1f ms, %.3fx of one INSERT...SELECT...WHERE NOT EXISTS and its audit INSERT...SELECT"
     " (goal: within 3x)\n"},
    {"BM_UF_Comissao_Sistema", BM_UF_Comissao_Sistema, "BM_UF_Comissao_Manual", BM_UF_Comissao_Manual,
     "UF (commission)  %.1f ms, %.3fx of one INSERT...SELECT...WHERE NOT EXISTS and its audit INSERT...SELECT"
     " (goal: within 3x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
