#include "KyDescontoPassagemTS.h"

#include "ChavePassagem.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"

#include <vector>

namespace {

const QString SDescontoNoCaixa = QStringLiteral(
    "O desconto %s desta passagem já está vinculado ao caixa.\rEmpresa: %s, modelo: %s, série: %s, bilhete: %s.");

struct Item {
    int Id = 0;
    int Desconto_Id = 0;
    Currency ValorDesconto;
    bool NoCaixa = false;
};

} // namespace

void TKyDescontoPassagem::recusarCaixa(const QString& Tipo) const
{
    RaiseErrorFmt(SDescontoNoCaixa, {Tipo, Empresa, Modelo, Serie, Bilhete});
}

void TKyDescontoPassagem::Gravar(const QString& Tipo, Currency Valor)
{
    SqlConnection& c = RequireConnection(Connection);
    // The keys as the legacy schema keeps them; a longer number keeps its first ten characters.
    const SqlBinds passagem = {{"Empresa", Empresa.trimmed()},
                               {"Modelo", Modelo.trimmed()},
                               {"Serie", Serie.trimmed()},
                               {"Bilhete", ChavePassagemBilhete(Bilhete)}};
    // Inside the ticket's transaction the guard neither commits nor rolls back.
    SqlTransaction tx(c);

    SqlBinds doTipo = passagem;
    doTipo.push_back({"Tipo", Tipo});
    // Locked: the cash closing that sets DataCaixa cannot slip in between the check and the write.
    std::vector<Item> itens;
    {
        const auto q = KyOpenQuery(c, QStringLiteral(R"(
            SELECT Id, Desconto_Id, ValorDesconto, DataCaixa
              FROM RoDaz.DescontoItem
             WHERE Empresa = :Empresa AND Modelo = :Modelo AND Serie = :Serie AND Bilhete = :Bilhete AND Tipo = :Tipo
             ORDER BY Id
               FOR UPDATE)"),
                                   doTipo);
        for (q->First(); !q->Eof(); q->Next())
            itens.push_back({q->FieldByName("Id").AsInteger(), q->FieldByName("Desconto_Id").AsInteger(),
                             q->FieldByName("ValorDesconto").AsCurrency(), !q->FieldByName("DataCaixa").IsNull()});
    }

    if (Valor > Currency()) {
        if (itens.empty()) {
            // Every kind of one ticket shares the header of its newest item.
            int desconto = KyScalar(c, QStringLiteral(R"(
                SELECT DescontoItem.Desconto_Id
                  FROM RoDaz.DescontoItem
                  JOIN RoDaz.Desconto ON Desconto.Id = DescontoItem.Desconto_Id
                 WHERE DescontoItem.Empresa = :Empresa AND DescontoItem.Modelo = :Modelo
                   AND DescontoItem.Serie = :Serie AND DescontoItem.Bilhete = :Bilhete
                 ORDER BY DescontoItem.Id DESC
                 LIMIT 1)"),
                                    passagem)
                               .toInt();
            if (desconto == 0) {
                const auto ins = KyReadQuery(c, QStringLiteral(R"(
                    INSERT INTO RoDaz.Desconto (Agencia, UsuarioZVD, Nome, Telefone, DataGravacao, HoraGravacao, ReciboManual)
                    VALUES (:Agencia, :UsuarioZVD, :Nome, :Telefone, :DataGravacao, :HoraGravacao, :ReciboManual))"),
                                             {{"Agencia", Agencia},
                                              {"UsuarioZVD", UsuarioZVD},
                                              {"Nome", Nome},
                                              {"Telefone", Telefone},
                                              {"DataGravacao", DataHoraGravacao.datePart(), ftDate},
                                              {"HoraGravacao", DataHoraGravacao.timePart(), ftTime},
                                              {"ReciboManual", ReciboManual ? 1 : 0}});
                ins->ExecSQL();
                desconto = int(ins->LastInsertId());
            }
            SqlBinds item = doTipo;
            item.push_back({"Desconto_Id", desconto});
            item.push_back({"ValorDesconto", Valor});
            KyExecSQL(c, QStringLiteral(R"(
                INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)
                VALUES (:Desconto_Id, :Empresa, :Modelo, :Serie, :Bilhete, :Tipo, :ValorDesconto))"),
                      item);
        } else {
            const Item& item = itens.front();
            if (item.ValorDesconto == Valor)
                return;
            if (item.NoCaixa)
                recusarCaixa(Tipo);
            KyExecSQL(c, QStringLiteral("UPDATE RoDaz.DescontoItem SET ValorDesconto = :ValorDesconto WHERE Id = :Id"),
                      {{"ValorDesconto", Valor}, {"Id", item.Id}});
        }
    } else {
        if (itens.empty())
            return;
        // A closed cash keeps its amounts: removing one is refused as changing it is.
        for (const Item& item : itens)
            if (item.NoCaixa)
                recusarCaixa(Tipo);
        KyExecSQL(c, QStringLiteral(R"(
            DELETE FROM RoDaz.DescontoItem
             WHERE Empresa = :Empresa AND Modelo = :Modelo AND Serie = :Serie AND Bilhete = :Bilhete AND Tipo = :Tipo)"),
                  doTipo);
        KyExecSQL(c, QStringLiteral(R"(
            DELETE FROM RoDaz.Desconto
             WHERE Desconto.Id = :Desconto_Id
               AND NOT EXISTS(SELECT * FROM RoDaz.DescontoItem
                               WHERE Desconto_Id = :Desconto_Id AND DescontoItem.Id <> :DescontoItem_Id))"),
                  {{"Desconto_Id", itens.front().Desconto_Id}, {"DescontoItem_Id", itens.front().Id}});
    }
    tx.commit();
}
