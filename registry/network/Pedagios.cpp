/*
 * Reads toll data in two independent ways. ConsultarPedagio first calls a procedure that works out
 * the tolls, then selects from Proc_ConsPedagio on the same connection, joined to the requested
 * vehicle types, so the call has to come before the select. The list from TiposVeiculoLinha has
 * the form that its vector overload takes, repeats included. PedagioPorPraca calls no procedure
 * and joins the line's stretches, kilometres and allocated plazas directly.
 */
#include "Pedagios.h"

#include "KyQuery.h"

#include <QStringList>

#include <algorithm>

namespace {

// Turns a filter left empty into a NULL parameter; passed as it is, the empty text would reach the
// procedure as a value to compare with.
Variant textoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? Variant() : Variant(texto);
}

} // namespace

std::vector<int> TiposVeiculoLinha(SqlConnection& Conexao, const QString& Linha_Codigo)
{
    std::vector<int> tipos;
    if (Linha_Codigo.isEmpty())
        return tipos;
    // There is no DISTINCT: prefixes of types 3, 5 and 3 give {3, 5, 3}. The inner joins drop a
    // prefix whose vehicle or type row is not found.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT TipoVeiculo.Id
          FROM PrefixoLinha
          JOIN Linha ON Linha.Id = PrefixoLinha.Linha_Id
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
         WHERE Linha.Codigo = :Linha_Codigo
         ORDER BY PrefixoLinha.Id)"),
                         {{"Linha_Codigo", Linha_Codigo}});
    for (q->First(); !q->Eof(); q->Next())
        tipos.push_back(q->FieldAt(0).AsInteger());
    return tipos;
}

std::unique_ptr<TKyZReadOnlyQuery> ConsultarPedagio(SqlConnection& Conexao, const TFiltroPedagio& Filtro,
                                                    int TipoVeiculo_Id)
{
    // The braces matter: they build a vector holding this one id, where parentheses would build
    // that many zeros.
    return ConsultarPedagio(Conexao, Filtro, std::vector<int>{TipoVeiculo_Id});
}

std::unique_ptr<TKyZReadOnlyQuery> ConsultarPedagio(SqlConnection& Conexao, const TFiltroPedagio& Filtro,
                                                    const std::vector<int>& TiposVeiculo)
{
    // One type restricts the routine to it; several are worked out in one call for every type the
    // rest of the filter admits, and the list keeps those asked for, in its order. No type asks
    // for none (no type has the id 0).
    const bool umTipo = !TiposVeiculo.empty() && std::all_of(TiposVeiculo.begin(), TiposVeiculo.end(), [&](int t) {
        // A list such as {4, 4} counts as one type, and the join further down still returns its
        // rows twice. all_of is true for an empty list, so without the emptiness test before it
        // the call below would take front() of an empty vector.
        return t == TiposVeiculo.front();
    });
    // The type parameter takes one of three forms: {4} sends 4, {4, 7} sends NULL for no
    // restriction, and an empty list sends 0.
    KyExecSQL(Conexao,
              QStringLiteral("CALL Proc_ConsPedagio(:Empresa_Codigo, :PoderConcedente_Id, :Linha_Codigo,"
                             " :SeccInicial_Codigo, :SeccFinal_Codigo, :TipoVeiculo_Id, :DataVigencia)"),
              {
                  {"Empresa_Codigo", textoOuNulo(Filtro.Empresa_Codigo), ftString},
                  {"PoderConcedente_Id", Filtro.PoderConcedente_Id ? Variant(*Filtro.PoderConcedente_Id) : Variant(),
                   ftInteger},
                  {"Linha_Codigo", textoOuNulo(Filtro.Linha_Codigo), ftString},
                  {"SeccInicial_Codigo", textoOuNulo(Filtro.SeccInicial_Codigo), ftString},
                  {"SeccFinal_Codigo", textoOuNulo(Filtro.SeccFinal_Codigo), ftString},
                  {"TipoVeiculo_Id",
                   umTipo                 ? Variant(TiposVeiculo.front())
                   : TiposVeiculo.empty() ? Variant(0)
                                          : Variant(),
                   ftInteger},
                  {"DataVigencia",
                   Filtro.DataVigencia ? Variant(TDateTime::fromQDate(*Filtro.DataVigencia)) : Variant(), ftDate},
              });
    SqlBinds binds;
    QStringList tipos;
    for (std::size_t i = 0; i < TiposVeiculo.size(); ++i) {
        // nome is a bare pointer used after this statement, while the QByteArray it is made from
        // dies with it, so the name has to come from storage that lasts.
        const char* nome = KeptBindName("Tipo" + QByteArray::number(qulonglong(i)));
        // Each requested type becomes one row of a derived table: {4, 7} gives (0, 4) and (1, 7).
        // Ordem carries the list position into the sort, and a repeated type keeps a row for each
        // of its positions.
        tipos << QStringLiteral("SELECT %1 AS Ordem, :%2 AS Id").arg(i).arg(QLatin1String(nome));
        binds.push_back({nome, TiposVeiculo[i]});
    }
    // The join needs at least one SELECT inside its parentheses. A NULL Id equals nothing, so the
    // caller gets an opened query with the usual columns and no rows.
    if (tipos.isEmpty())
        tipos << QStringLiteral("SELECT 0 AS Ordem, NULL AS Id");
    // The join also filters: after a call for all types, rows of types not asked for find no
    // partner and drop out. Sorting by Ordem first keeps each requested type together.
    return KyOpenQuery(Conexao,
                       QStringLiteral(R"(
        SELECT Linha_Codigo, Linha_Id, TipoVeiculo_Descricao, Linha_Descricao, SeccInicial_Codigo, SeccInicial_Nome,
               SeccFinal_Codigo, SeccFinal_Nome, PedagioIda, PedagioVolta
          FROM Proc_ConsPedagio
          JOIN ()") + tipos.join(QStringLiteral(" UNION ALL "))
                           + QStringLiteral(R"() AS Tipo ON Tipo.Id = Proc_ConsPedagio.TipoVeiculo_Id
         ORDER BY Tipo.Ordem, Ordem_Poder, Linha_Codigo, Ordem_Tipo, Ordem_Posicao)"),
                       binds);
}

std::unique_ptr<TKyZReadOnlyQuery> PedagioPorPraca(SqlConnection& Conexao, int Linha_Id, const QString& Sentido)
{
    // The subquery picks one value per plaza: of values dated last week, yesterday and tomorrow,
    // yesterday's wins, and the higher Id settles equal dates. Grouping by the allocation item
    // folds repeated stretch rows, so a section met at kilometres 80 and 95 appears once, at 80.
    // Sentido filters the kilometre rows only, and KmPercurso in the ORDER BY is the MIN alias,
    // not the column.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento,
               MIN(LinhaKmTempo.KmPercurso) AS KmPercurso, PracaPedagio.Descricao AS PracaPedagio,
               PracaPedagioItem.ValorIda AS Valor
          FROM Linha
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
          JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN LinhaPracaPedagio ON LinhaPracaPedagio.Linha_Id = Linha.Id
               AND LinhaPracaPedagio.Seccionamento_Id = Seccionamento.Id
          JOIN LinhaPracaPedagioItem ON LinhaPracaPedagioItem.LinhaPracaPedagio_Id = LinhaPracaPedagio.Id
          JOIN PracaPedagioItem ON PracaPedagioItem.PracaPedagio_Id = LinhaPracaPedagioItem.PracaPedagio_Id
               AND PracaPedagioItem.Id = (SELECT Vigente.Id
                                            FROM PracaPedagioItem AS Vigente
                                           WHERE Vigente.PracaPedagio_Id = LinhaPracaPedagioItem.PracaPedagio_Id
                                             AND Vigente.DataVigencia <= CURRENT_DATE
                                           ORDER BY Vigente.DataVigencia DESC, Vigente.Id DESC
                                           LIMIT 1)
          JOIN PracaPedagio ON PracaPedagio.Id = PracaPedagioItem.PracaPedagio_Id
         WHERE Linha.Id = :Linha_Id AND LinhaKmTempo.Sentido = :Sentido
         GROUP BY LinhaPracaPedagioItem.Id, Seccionamento.Codigo, Seccionamento.Nome, PracaPedagio.Descricao,
                  PracaPedagioItem.ValorIda
         ORDER BY KmPercurso, LinhaPracaPedagioItem.Id)"),
                       {{"Linha_Id", Linha_Id}, {"Sentido", Sentido}});
}
