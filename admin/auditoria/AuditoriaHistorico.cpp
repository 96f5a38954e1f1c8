/*
 * Builds and runs the queries on the audit table and fills in the missing attribute rows of the
 * entity registry. The history search takes both its SQL text and its bound values from condicoes,
 * called once for each, so the placeholders and the values follow the same tests. The other two
 * functions start from the column names in information_schema and match them by name with the
 * registry's rows.
 */
#include "AuditoriaHistorico.h"

#include "KyQuery.h"
#include "SqlConnection.h"

namespace {

QStringList condicoes(const TFiltroHistorico& f, SqlBinds* binds)
{
    QStringList c{QStringLiteral("Historico.Entidade = :Entidade")};
    // With a null binds the values are dropped and only the condition texts count, which is what
    // SqlHistorico needs; BuscarHistorico passes a list and ignores the texts. A filter with an
    // entity and a DataOperacao gives two conditions and two values, Entidade and DataOp.
    auto bind = [binds](const char* nome, const Variant& v, TFieldType tipo = ftUnknown) {
        if (binds)
            binds->push_back({nome, v, tipo});
    };
    bind("Entidade", f.Entidade);
    if (!f.Atributo.isEmpty()) {
        c << QStringLiteral("Historico.Atributo = :Atributo");
        bind("Atributo", f.Atributo);
    }
    if (!f.DataOperacao.isZero()) {
        c << QStringLiteral("Historico.DataOperacao = :DataOp");
        bind("DataOp", f.DataOperacao, ftDate);
    }
    // The range is added beside a DataOperacao condition, not instead of it, so a day outside the
    // range yields no rows.
    if (!f.DataInicial.isZero() || !f.DataFinal.isZero()) {
        c << QStringLiteral("Historico.DataOperacao BETWEEN :DataIni AND :DataFim");
        bind("DataIni", f.DataInicial.isZero() ? Variant::null() : Variant(f.DataInicial), ftDate);
        bind("DataFim", f.DataFinal.isZero() ? Variant::null() : Variant(f.DataFinal), ftDate);
    }
    if (!f.ComDescricao && !f.Operacao.isEmpty()) {
        c << QStringLiteral("Historico.Operacao = :Operacao");
        bind("Operacao", f.Operacao);
    }
    if (!f.ComDescricao && !f.Chave.isNullOrUnassigned()) {
        c << QStringLiteral("Historico.Chave = :Chave");
        bind("Chave", f.Chave);
    }
    return c;
}

} // namespace

QString SqlHistorico(const TFiltroHistorico& Filtro)
{
    const QString descricoes = Filtro.ComDescricao ? QStringLiteral(R"(
               Entidade.Descricao AS EntidadeDescricao,)")
                                                   : QString();
    const QString descricaoAtributo = Filtro.ComDescricao ? QStringLiteral(R"(
               EntidadeAtributo.Descricao AS AtributoDescricao,)")
                                                          : QString();
    // LEFT JOINs keep the history rows of tables and columns that have no description; those
    // descriptions come back null. The second join needs the Id found by the first.
    const QString juncoes = Filtro.ComDescricao ? QStringLiteral(R"(
          LEFT JOIN Entidade ON Entidade.Nome = Historico.Entidade
          LEFT JOIN EntidadeAtributo ON EntidadeAtributo.Entidade_Id = Entidade.Id
                                    AND EntidadeAtributo.Nome = Historico.Atributo)")
                                                : QString();
    // The four-text arg fills %1 to %4 in one pass, and the second arg then fills %5, the lowest
    // marker left. The inserted texts are all literals without a percent sign; searched values
    // travel as binds and never enter this text.
    return QStringLiteral(R"(
        SELECT Historico.DataOperacao,
               Historico.HoraOperacao,
               Historico.Operacao,
               Historico.Entidade,%1
               Historico.Atributo,%2
               Historico.Chave,
               Historico.Valor,
               Usuarios.Nome
          FROM Historico.Historico
          JOIN Usuarios ON Usuarios.IdUser = Historico.Historico.Usuario%3
         WHERE %4
         ORDER BY Historico.Id DESC
         LIMIT %5)")
        .arg(descricoes, descricaoAtributo, juncoes,
             condicoes(Filtro, nullptr).join(QStringLiteral("\n           AND ")))
        .arg(LimiteHistorico);
}

std::unique_ptr<TKyZReadOnlyQuery> BuscarHistorico(SqlConnection& Conexao, const TFiltroHistorico& Filtro)
{
    SqlBinds binds;
    condicoes(Filtro, &binds);
    return KyOpenQuery(Conexao, SqlHistorico(Filtro), binds);
}

std::unique_ptr<TKyZReadOnlyQuery> BuscarAtributos(SqlConnection& Conexao, const QString& Entidade)
{
    // A null description and an empty one both fall back to the column name in AtributoDescricao.
    // The LEFT JOINs keep columns without a registry row, and the one bound Entidade serves both
    // places that name it.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Colunas.COLUMN_NAME AS Nome,
               EntidadeAtributo.Descricao AS Descricao,
               IF(IFNULL(EntidadeAtributo.Descricao, '') <> '', EntidadeAtributo.Descricao,
                  Colunas.COLUMN_NAME) AS AtributoDescricao
          FROM information_schema.COLUMNS AS Colunas
          LEFT JOIN Entidade ON Entidade.Nome = :Entidade
          LEFT JOIN EntidadeAtributo ON EntidadeAtributo.Entidade_Id = Entidade.Id
                                    AND EntidadeAtributo.Nome = Colunas.COLUMN_NAME
         WHERE Colunas.TABLE_NAME = :Entidade
         ORDER BY Colunas.TABLE_SCHEMA, Colunas.ORDINAL_POSITION)"),
                       {{"Entidade", Entidade}});
}

// The GROUP BY yields one row per column name even when several schemas hold a table of that name:
// Id and Nome in two schemas give two rows, not four. Rows already there are skipped, so their
// descriptions survive a repeated call.
int CriarAtributosEntidade(SqlConnection& Conexao, int Entidade_Id, const QString& Entidade)
{
    // One statement: a failure leaves nothing half made, and a run after it creates what is missing.
    return int(KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO EntidadeAtributo (Entidade_Id, Nome)
        SELECT :Entidade_Id, Colunas.COLUMN_NAME
          FROM information_schema.COLUMNS AS Colunas
         WHERE Colunas.TABLE_NAME = :Tabela
           AND NOT EXISTS (SELECT 1
                             FROM EntidadeAtributo
                            WHERE EntidadeAtributo.Entidade_Id = :Entidade_Id
                              AND EntidadeAtributo.Nome = Colunas.COLUMN_NAME)
         GROUP BY Colunas.COLUMN_NAME
         ORDER BY Colunas.COLUMN_NAME)"),
                         {{"Entidade_Id", Entidade_Id}, {"Tabela", Entidade}}));
}
