/*
 * Composes SQL text and its bound values from a description of which sections are wanted.
 * BuscarSeccionamentos joins three pieces, the tables, the condition and the order, and opens the
 * query. The condition comes from the filter's kind plus an optional list of types, and each piece
 * adds its values to the same SqlBinds while writing the matching placeholders. The pieces depend
 * on each other through table names: conditions and order name tables that OrigemSeccionamentos
 * brings in. The FiltroBusca functions stand apart, as they write the types as literals.
 */
#include "SeccionamentosFiltro.h"

#include "KyQuery.h"
#include "SqlConnection.h"

#include <QStringList>

QString OrigemSeccionamentos()
{
    // The region is a left join because a state may have none; IFNULL then falls back to the
    // state's own country. The other joins are inner, so a section without a locality, state or
    // country is left out.
    return QStringLiteral(R"(Seccionamento
          JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id
          JOIN Pais ON Pais.Id = IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id))");
}

QString OrdemSeccionamentos()
{
    return QStringLiteral("Pais.Nome, UF.Sigla, Localidade.Nome, Seccionamento.Nome");
}

QString ListaInteiros(const QList<int>& Ids)
{
    // MySQL rejects an empty IN (), while IN (NULL) is valid and true for no row.
    if (Ids.isEmpty())
        return QStringLiteral("NULL");
    QStringList l;
    for (int id : Ids)
        l << QString::number(id);
    return l.join(QLatin1Char(','));
}

const QStringList& TiposAgencia()
{
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList tipos = {QStringLiteral("Agência"), QStringLiteral("Agência de turismo"),
                                      QStringLiteral("Agência terceirizada")};
    return tipos;
}

QString FiltroBuscaAgencias()
{
    return FiltroBuscaTipos(TiposAgencia());
}

QString FiltroBuscaTipos(const QStringList& Tipos)
{
    // The types are ours, never typed: a search's filter text may name them.
    QStringList tipos;
    // Quotes each type as an SQL literal with inner quotes doubled: D'Oeste becomes 'D''Oeste'.
    // The list needs at least one type, or the parentheses would be empty.
    for (const QString& t : Tipos)
        tipos << QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return QStringLiteral("Seccionamento.Tipo IN (%1)").arg(tipos.join(QStringLiteral(", ")));
}

QString CondicaoTiposSeccionamento(const QStringList& Tipos, SqlBinds& Binds)
{
    // Empty text tells the caller to add no AND, which leaves sections of any type in.
    if (Tipos.isEmpty())
        return QString();
    QList<Variant> valores;
    for (const QString& t : Tipos)
        valores << Variant(t);
    return QStringLiteral("Seccionamento.Tipo IN (%1)").arg(KyBindList("Seccionamento_Tipo", valores, Binds));
}

namespace {

// Each case adds its values under the names its text uses, so a placeholder and its bind must be
// changed together. Only the filter field belonging to Por is read; the others are ignored.
QString condicaoOrigem(const TFiltroSeccionamentos& Filtro, SqlBinds& Binds)
{
    switch (Filtro.Por) {
    case TFiltroSeccionamentos::Tipo::UF:
        Binds.push_back({"UF_Sigla", Filtro.UF_Sigla});
        return QStringLiteral("UF.Sigla = :UF_Sigla");
    case TFiltroSeccionamentos::Tipo::UF_Id:
        Binds.push_back({"UF_Id", Filtro.UF_Id});
        return QStringLiteral("UF.Id = :UF_Id");
    case TFiltroSeccionamentos::Tipo::Polos: {
        QList<Variant> polos;
        for (int id : Filtro.Polos)
            polos << Variant(id);
        return QStringLiteral(
                   "Seccionamento.Id IN (SELECT Seccionamento_Id FROM PoloSeccionamento WHERE Polo_Id IN (%1))")
            .arg(KyBindList("Polo_Id", polos, Binds));
    }
    case TFiltroSeccionamentos::Tipo::Grupo:
        Binds.push_back({"GrupoSeccionamento_Id", Filtro.Grupo_Id});
        return QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM GrupoSeccionamentoItem "
                              "WHERE GrupoSeccionamento_Id = :GrupoSeccionamento_Id)");
    case TFiltroSeccionamentos::Tipo::Agenciadora:
        Binds.push_back({"Agenciadora_Empresa_Id", Filtro.Empresa_Id});
        Binds.push_back({"Agenciadora_Data", Filtro.Data});
        // The inner query picks the section's newest row up to the day, whatever its company, and
        // only then is that row's company compared. Filtering by company first would also return
        // sections that had since passed to another. Adding a day with a strict comparison takes
        // in the whole day: for the 10th, a row of 23:59 on the 10th counts and one of 00:00 on
        // the 11th does not. Id settles rows registered at the same moment.
        return QStringLiteral(R"(Seccionamento.Id IN (
            SELECT sa.Seccionamento_Id FROM SeccionamentoAgenciadora sa
              JOIN PessoaEmpresa pe ON pe.Id = sa.Pessoa_Id_Empresa
             WHERE pe.Pessoa_Id = :Agenciadora_Empresa_Id
               AND sa.Id = (SELECT sn.Id FROM SeccionamentoAgenciadora sn
                             WHERE sn.Seccionamento_Id = sa.Seccionamento_Id
                               AND sn.DataHoraRegistro < DATE_ADD(:Agenciadora_Data, INTERVAL 1 DAY)
                             ORDER BY sn.DataHoraRegistro DESC, sn.Id DESC LIMIT 1)))");
    }
    // Reached when Por holds none of the cases above; it selects nothing rather than everything.
    return QStringLiteral("FALSE");
}

} // namespace

QString CondicaoSeccionamentos(const TFiltroSeccionamentos& Filtro, SqlBinds& Binds)
{
    const QString origem = condicaoOrigem(Filtro, Binds);
    const QString tipos = CondicaoTiposSeccionamento(Filtro.Tipos, Binds);
    // The parentheses keep the origin condition whole beside the AND, even if a case came to
    // contain an OR.
    return tipos.isEmpty() ? origem : QStringLiteral("(%1) AND %2").arg(origem, tipos);
}

std::unique_ptr<TKyZReadOnlyQuery> BuscarSeccionamentos(SqlConnection& Conexao, const TFiltroSeccionamentos& Filtro)
{
    SqlBinds binds;
    const QString condicao = CondicaoSeccionamentos(Filtro, binds);
    // The three pieces go in through one arg call, which replaces the markers in a single pass, so
    // a percent sign inside a piece is not taken for a marker. The caller owns the returned query
    // and reads the rows from it.
    return KyOpenQuery(Conexao,
                       QStringLiteral(R"(
        SELECT Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome, Localidade.Nome AS Localidade,
               UF.Sigla AS UF, Pais.Nome AS Pais
          FROM %1
         WHERE %2
         ORDER BY %3)")
                           .arg(OrigemSeccionamentos(), condicao, OrdemSeccionamentos()),
                       binds);
}
