/*
 * Brings the discount items of one ticket into line with a list of kinds and amounts: an amount
 * above zero adds or changes an item, any other removes it, and kinds not listed stay as they are.
 * The ticket's rows are read and locked into a list in memory, which each pair then works on, so
 * later pairs see what earlier ones did. Updates and deletions go to the database at once, while
 * new items wait in the list and are inserted together at the end. Items share a header row,
 * created when none can be reused and deleted with its last item. An item already in a closed cash
 * refuses a change, and the error leaves before the commit.
 */
#include "KyDescontoPassagemTS.h"

#include "ChavePassagem.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

#include <algorithm>
#include <vector>

namespace {

// The five places are filled in the order recusarCaixa passes them: kind, company, model, series,
// ticket.
const QString SDescontoNoCaixa = QStringLiteral(
    "O desconto %s desta passagem já está vinculado ao caixa.\rEmpresa: %s, modelo: %s, série: %s, bilhete: %s.");

// One discount row as held in memory. ComCabecalho is false when the row's Desconto_Id leads to no
// existing header, so that number is not handed on to new items.
struct Item {
    int Id = 0; // 0 while waiting for the insert
    int Desconto_Id = 0;
    QString Tipo;
    Currency ValorDesconto;
    bool NoCaixa = false;
    bool ComCabecalho = true;
};

// As the column compares: case and trailing blanks aside.
bool mesmoTipo(const QString& a, const QString& b)
{
    // Only blanks at the end are dropped: "Meia  " equals "meia", but " meia" does not. The view
    // points into the caller's string, which outlives the comparison.
    const auto semBrancos = [](const QString& t) {
        qsizetype n = t.size();
        while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
            --n;
        return QStringView(t).left(n);
    };
    return semBrancos(a).compare(semBrancos(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void TKyDescontoPassagem::recusarCaixa(const QString& Tipo) const
{
    RaiseErrorFmt(SDescontoNoCaixa, {Tipo, Empresa, Modelo, Serie, Bilhete});
}

void TKyDescontoPassagem::Gravar(const QString& Tipo, Currency Valor)
{
    // A single kind goes through the list version, so both follow the same rules.
    Gravar({{Tipo, Valor}});
}

// Pairs apply in order, even for a repeated kind. On a ticket without items, 10 and then 0 for one
// kind creates a header and a waiting item, then drops the item and deletes the header, so no item
// is ever inserted.
void TKyDescontoPassagem::Gravar(const std::vector<std::pair<QString, Currency>>& Tipos)
{
    SqlConnection& c = RequireConnection(Connection);
    // The keys as the legacy schema keeps them; a longer number keeps its first ten characters.
    const QString empresa = Empresa.trimmed(), modelo = Modelo.trimmed(), serie = Serie.trimmed();
    const QString bilhete = ChavePassagemBilhete(Bilhete);
    const SqlBinds passagem = {{"Empresa", empresa}, {"Modelo", modelo}, {"Serie", serie}, {"Bilhete", bilhete}};
    // Inside the ticket's transaction the guard neither commits nor rolls back.
    SqlTransaction tx(c);

    // Locked: the cash closing that sets DataCaixa cannot slip in between the check and the write.
    std::vector<Item> itens;
    {
        // The left join keeps items whose header is gone, as they still count for their kind. The
        // order by Id puts the newest item last, which the header search below relies on.
        const auto q = KyOpenQuery(c, QStringLiteral(R"(
            SELECT DescontoItem.Id, DescontoItem.Desconto_Id, DescontoItem.Tipo, DescontoItem.ValorDesconto,
                   DescontoItem.DataCaixa, Desconto.Id IS NOT NULL AS ComCabecalho
              FROM RoDaz.DescontoItem
              LEFT JOIN RoDaz.Desconto ON Desconto.Id = DescontoItem.Desconto_Id
             WHERE DescontoItem.Empresa = :Empresa AND DescontoItem.Modelo = :Modelo
               AND DescontoItem.Serie = :Serie AND DescontoItem.Bilhete = :Bilhete
             ORDER BY DescontoItem.Id
               FOR UPDATE)"),
                                   passagem);
        for (q->First(); !q->Eof(); q->Next())
            itens.push_back({q->FieldByName("Id").AsInteger(), q->FieldByName("Desconto_Id").AsInteger(),
                             q->FieldByName("Tipo").AsString(), q->FieldByName("ValorDesconto").AsCurrency(),
                             !q->FieldByName("DataCaixa").IsNull(), q->FieldByName("ComCabecalho").AsInteger() != 0});
    }

    for (const auto& [Tipo, Valor] : Tipos) {
        // Positions in ascending order; there can be several, since the table may hold more than
        // one row of a kind.
        std::vector<std::size_t> doTipo;
        for (std::size_t i = 0; i < itens.size(); ++i)
            if (mesmoTipo(itens[i].Tipo, Tipo))
                doTipo.push_back(i);

        if (Valor > Currency()) {
            if (doTipo.empty()) {
                // Every kind of one ticket shares the header of its newest item.
                int desconto = 0;
                // Searches from the newest item back and skips those without a header. Items still
                // waiting count too, so two new kinds in one call share the header made for the
                // first.
                for (auto i = itens.rbegin(); i != itens.rend() && desconto == 0; ++i)
                    if (i->ComCabecalho)
                        desconto = i->Desconto_Id;
                if (desconto == 0) {
                    const auto ins = KyReadQuery(c, QStringLiteral(R"(
                        INSERT INTO RoDaz.Desconto (Agencia, UsuarioZVD, Nome, Telefone, DataGravacao, HoraGravacao,
                                                    ReciboManual)
                        VALUES (:Agencia, :UsuarioZVD, :Nome, :Telefone, :DataGravacao, :HoraGravacao, :ReciboManual))"),
                                                 {{"Agencia", Agencia},
                                                  {"UsuarioZVD", UsuarioZVD},
                                                  {"Nome", Nome},
                                                  {"Telefone", Telefone},
                                                  {"DataGravacao", DataHoraGravacao.datePart(), ftDate},
                                                  {"HoraGravacao", DataHoraGravacao.timePart(), ftTime},
                                                  {"ReciboManual", ReciboManual ? 1 : 0}});
                    ins->ExecSQL();
                    // The new number is read right after its insert, before another statement on
                    // this connection can replace it.
                    desconto = int(ins->LastInsertId());
                }
                itens.push_back({0, desconto, Tipo, Valor, false, true});
            } else {
                Item& item = itens[doTipo.front()];
                // Tested before the closed cash, so recording the same amount again is accepted
                // even for an item that can no longer change.
                if (item.ValorDesconto == Valor)
                    continue;
                if (item.NoCaixa)
                    recusarCaixa(Tipo);
                // An item still waiting has no row to update; its new amount is simply the one
                // inserted at the end.
                if (item.Id != 0)
                    KyExecSQL(
                        c,
                        QStringLiteral("UPDATE RoDaz.DescontoItem SET ValorDesconto = :ValorDesconto WHERE Id = :Id"),
                        {{"ValorDesconto", Valor}, {"Id", item.Id}});
                item.ValorDesconto = Valor;
            }
        } else {
            if (doTipo.empty())
                continue;
            // A closed cash keeps its amounts: removing one is refused as changing it is.
            for (std::size_t i : doTipo)
                if (itens[i].NoCaixa)
                    recusarCaixa(Tipo);
            // A copy, not a reference: the erasing below shifts the items, and the header number
            // is needed afterwards.
            const Item primeiro = itens[doTipo.front()];
            bool gravados = false;
            // Erases from the back so the remaining positions stay valid. With positions 1 and 3,
            // removing 1 first would move the item at 3 to 2.
            for (auto i = doTipo.rbegin(); i != doTipo.rend(); ++i) {
                gravados = gravados || itens[*i].Id != 0;
                itens.erase(itens.begin() + std::ptrdiff_t(*i));
            }
            // One statement removes every stored row of the kind. It is skipped when all of them
            // were only waiting in memory.
            if (gravados) {
                SqlBinds chave = passagem;
                chave.push_back({"Tipo", Tipo});
                KyExecSQL(c, QStringLiteral(R"(
                    DELETE FROM RoDaz.DescontoItem
                     WHERE Empresa = :Empresa AND Modelo = :Modelo AND Serie = :Serie AND Bilhete = :Bilhete
                       AND Tipo = :Tipo)"),
                          chave);
            }
            // The header goes with its last item, one still to be inserted counting too.
            const bool emUso = std::any_of(itens.begin(), itens.end(),
                                           [&](const Item& i) { return i.Desconto_Id == primeiro.Desconto_Id; });
            // The list in memory knows this ticket's items, including those not yet inserted; the
            // NOT EXISTS covers stored items of other tickets under the same header.
            if (!emUso)
                KyExecSQL(c, QStringLiteral(R"(
                    DELETE FROM RoDaz.Desconto
                     WHERE Desconto.Id = :Desconto_Id
                       AND NOT EXISTS(SELECT * FROM RoDaz.DescontoItem
                                       WHERE Desconto_Id = :Desconto_Id AND DescontoItem.Id <> :DescontoItem_Id))"),
                          {{"Desconto_Id", primeiro.Desconto_Id}, {"DescontoItem_Id", primeiro.Id}});
        }
    }

    // The new items in as few statements as their size allows, in the order recorded.
    KyMultiInsert novos(
        c, QStringLiteral(
               "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"));
    // Stored items have their Id and were updated above, so only those with Id 0 are added, under
    // the same trimmed keys the query used.
    for (const Item& item : itens)
        if (item.Id == 0)
            novos.Add({item.Desconto_Id, empresa, modelo, serie, bilhete, item.Tipo, item.ValorDesconto});
    novos.Send();
    // Reached only when every pair was accepted and the new items were sent; an error on the way
    // skips it, so a list is never committed here in part.
    tx.commit();
}
