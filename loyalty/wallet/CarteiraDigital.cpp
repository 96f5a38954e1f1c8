/*
 * Builds a wallet's statement in one pass over its items, oldest first. The query picks the items
 * that count, the loop turns each into a row while it adds up the totals, and the in-memory
 * dataset is recreated only after all rows were read. The public function wraps that work to put
 * one prefix on its errors.
 */
#include "CarteiraDigital.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

namespace {

// Built once and shared by later calls. The order of the fields is the order in which gerar pushes
// the values of a row, so a field added or moved here must be added or moved there too.
const std::vector<TKyCampoMemoria>& CamposExtrato()
{
    static const std::vector<TKyCampoMemoria> campos = {
        {"CarteiraDigital_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"CarteiraDigitalItem_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Referencia_Id", ftInteger, 0, "Referência", 10},
        {"Referencia_Tipo", ftString, 15, "Tipo", 10},
        {"DataHoraRegistro", ftDateTime, 0, "Creditado em", 18},
        {"Utilizado", ftString, 15, "Utilizado", 10},
        {"DataValidade", ftDateTime, 0, "Validade", 10},
        {"Credito", ftCurrency, 0, "Crédito", 9},
        {"Debito", ftCurrency, 0, "Débito", 9},
        {"Saldo", ftCurrency, 0, "Saldo", 10},
    };
    return campos;
}

TTotaisCarteira gerar(SqlConnection& Conexao, int CarteiraDigital_Id, TKyClientDataSet& Extrato)
{
    // The left join keeps items that have no cashback record. For those IFNULL gives 0, so an item
    // of type Cashback without a record is left out, while other types pass whatever the join
    // finds. Ordering by Id after the moment keeps the running balance stable when two items share
    // a moment.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Pessoa.Id, Pessoa.Nome, CarteiraDigital.Id AS CarteiraDigital_Id,
               CarteiraDigitalItem.Id AS CarteiraDigitalItem_Id, CarteiraDigitalItem.Valor,
               CarteiraDigitalItem.DataHoraRegistro, CarteiraDigitalItem.Utilizado,
               CarteiraDigitalItem.DataValidade, CarteiraDigitalItem.Tipo AS Referencia_Tipo,
               CarteiraDigitalItem.Referencia_Id
          FROM CarteiraDigitalItem
          JOIN CarteiraDigital ON CarteiraDigital.Id = CarteiraDigitalItem.CarteiraDigital_Id
          JOIN Pessoa ON Pessoa.Id = CarteiraDigital.Pessoa_Id
          LEFT JOIN CarteiraDigitalItemCashBack
                 ON CarteiraDigitalItemCashBack.CarteiraDigitalItem_Id = CarteiraDigitalItem.Id
         WHERE CarteiraDigital.Id = :CarteiraDigital_Id
           AND CarteiraDigitalItem.Estornado = 0
           AND (CarteiraDigitalItem.Tipo <> 'Cashback' OR IFNULL(CarteiraDigitalItemCashBack.Ativo, 0) = 1)
         ORDER BY CarteiraDigitalItem.DataHoraRegistro, CarteiraDigitalItem.Id)"),
                         {{"CarteiraDigital_Id", CarteiraDigital_Id}});
    // Raised before Extrato is touched, so the previous statement stays.
    if (q->Eof())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const Field& valor = q->FieldByName(QStringLiteral("Valor"));
    const Field& utilizado = q->FieldByName(QStringLiteral("Utilizado"));
    // These fill the first five columns in this order, which makes index 3 below Referencia_Tipo.
    const Field* copiados[] = {
        &q->FieldByName(QStringLiteral("CarteiraDigital_Id")),
        &q->FieldByName(QStringLiteral("CarteiraDigitalItem_Id")), &q->FieldByName(QStringLiteral("Referencia_Id")),
        &q->FieldByName(QStringLiteral("Referencia_Tipo")), &q->FieldByName(QStringLiteral("DataHoraRegistro"))};
    const Field& validade = q->FieldByName(QStringLiteral("DataValidade"));
    TTotaisCarteira t;
    std::vector<std::vector<Variant>> linhas;
    linhas.reserve(std::size_t(q->RecordCount()));
    // Each value is read once per row: a field decodes its text at every read.
    for (; !q->Eof(); q->Next()) {
        const Variant valorLido = valor.Value();
        // A null amount counts as zero and still gets its row.
        const Currency v = valorLido.isNullOrUnassigned() ? Currency() : valorLido.toCurrency();
        t.Credito += v;
        std::vector<Variant> l;
        l.reserve(10);
        for (const Field* f : copiados)
            l.push_back(f->Value());
        // Cut to the 15 characters declared for the column.
        if (!l[3].isNullOrUnassigned())
            l[3] = Variant(l[3].toString().left(15));
        const QString uso = utilizado.Value().toString();
        // Only "Não", in upper or lower case, marks a credit as unspent; another text counts it as
        // spent and is shown as it is.
        const bool livre = uso.compare(QStringLiteral("Não"), Qt::CaseInsensitive) == 0;
        l.push_back(livre ? Variant::null() : Variant(uso.left(15)));
        l.push_back(validade.Value());
        l.push_back(Variant(v));
        l.push_back(Variant(livre ? Currency() : v));
        // Each amount goes to exactly one side, so Credito is always Debito plus Disponivel.
        // Credits of 50 unspent, 30 spent and 20 unspent give balances of 50, 50 and 70, with
        // totals of 100, 30 and 70.
        if (livre)
            t.Disponivel += v;
        else
            t.Debito += v;
        l.push_back(Variant(t.Disponivel));
        linhas.push_back(std::move(l));
    }
    Extrato.Close();
    Extrato.Criar(CamposExtrato(), std::move(linhas));
    for (const char* m : {"Credito", "Debito", "Saldo"})
        Extrato.FieldByName(QLatin1String(m)).setDisplayFormat(QStringLiteral("#,##0.00"));
    Extrato.First();
    return t;
}

} // namespace

TTotaisCarteira GerarExtratoCarteira(SqlConnection& Conexao, int CarteiraDigital_Id, TKyClientDataSet& Extrato)
{
    try {
        return gerar(Conexao, CarteiraDigital_Id, Extrato);
    } catch (const Exception& e) {
        RaiseError(QStringLiteral("Erro ao gerar o extrato da carteira digital: ") + e.message());
    }
}
