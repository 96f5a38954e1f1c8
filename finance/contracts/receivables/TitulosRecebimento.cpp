/*
 * Loads receivable titles, with the amounts due on a given day, into an in-memory dataset. The
 * query is first run for the requested ids; if one of its rows belongs to a receipt, that
 * receipt's data is read and the query is run again for the titles it settled. The rows are then
 * copied by a field table that defines both the dataset's columns and the conversion of each
 * value. Both runs use the same date, so the amounts stay comparable.
 */
#include "TitulosRecebimento.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "ValorDevidoSql.h"

namespace titulosRecebimento {

// The titles of the ids bound in Lista with their amount due on :DataRecebimento.
QString sqlTitulos(const QString& Lista)
{
    // The inner select gathers one row per title, and %4 adds the columns that the amount
    // fragments and the outer list read from T, such as Carencia, TaxaJuro and Atraso. Origem is
    // the lowest title number settled by the receipt this title came from, null when there is
    // none. LPAD makes text numbers sort by size: "9" comes before "10", where plain text order
    // would put "10" first. The placeholders are filled in one pass, in the order of the
    // arguments.
    return QStringLiteral(R"(SELECT T.Id, T.Numero, T.DataLancamento, T.DataVencimento, T.Carencia, T.TaxaJuro,
  T.Atraso, %1 AS Valor, %2 AS Juro, %3 AS Total, T.Origem, T.Contrato_Id AS Contrato,
  T.Contrato_DataCaixa, T.DataRecebimento, T.NomeCliente, T.ContaRecebimento_Id
FROM (
  SELECT ContaReceber.Id, ContaReceber.Numero, ContaReceber.DataLancamento, ContaReceber.DataVencimento,
    ContaReceber.DataRecebimento, ContaReceber.Contrato_Id, Contrato.DataCaixa AS Contrato_DataCaixa,
    ContaReceber.ContaRecebimento_Id,
    CONCAT(ContaReceber.Pessoa_Id_Cliente, ' - ', IFNULL(Cliente.Nome, ''), ' (',
           IF(Cliente.Tipo = 'Fisica', PessoaFisica.CPF, PessoaJuridica.CNPJ), ')') AS NomeCliente,
    (SELECT MIN(Saldado.Numero) FROM ContaReceber AS Saldado
      WHERE Saldado.ContaRecebimento_Id = ContaReceber.ContaRecebimento_Id_Origem) AS Origem,
    %4
  FROM ContaReceber
  LEFT JOIN Pessoa AS Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
  LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Cliente.Id
  LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Cliente.Id
  LEFT JOIN PessoaClassificacaoCliente ON PessoaClassificacaoCliente.Id = Cliente.PessoaClassificacaoCliente_Id
  LEFT JOIN Fatura ON Fatura.Id = ContaReceber.Fatura_Id
  LEFT JOIN Contrato ON Contrato.Id = ContaReceber.Contrato_Id
  WHERE (ContaReceber.Ativo <> 0 OR ((Contrato.StatusContrato = 'Cancelado' OR Fatura.StatusFatura = 'Cancelada')
         AND ContaReceber.EnviadoRemessaCancel = 0))
    AND ContaReceber.Id IN (%5)
) AS T
ORDER BY T.DataVencimento, LPAD(T.Numero, 15, ' '))")
        .arg(ValorDevidoTitulo(QStringLiteral("T")), ValorDevidoJuro(QStringLiteral("T")),
             ValorDevidoTotal(QStringLiteral("T")),
             ValorDevidoColunas(QStringLiteral("ContaReceber"), QStringLiteral("PessoaClassificacaoCliente"),
                                QStringLiteral(":DataRecebimento")),
             Lista);
}

std::unique_ptr<TKyZReadOnlyQuery> abrir(SqlConnection& c, const QList<int>& Ids, QDate Data)
{
    QList<Variant> ids;
    for (int id : Ids)
        ids << Variant(id);
    // The date is bound under the name that the fragment in sqlTitulos uses. KyBindList then adds
    // the ids to the same set, so it must run before the query is opened.
    SqlBinds b{{"DataRecebimento", Data.toString(Qt::ISODate)}};
    const QString lista = KyBindList("Id", ids, b);
    return KyOpenQuery(c, sqlTitulos(lista), b);
}

} // namespace titulosRecebimento

QString TRecebimentoRegistrado::Texto() const
{
    // Only the date is formatted here, since HoraLancamento already arrives as text from the
    // query's cast.
    return QStringLiteral("Recebimento realizado por: %1 em : %2 às: %3")
        .arg(Usuario, FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataLancamento), HoraLancamento);
}

// Each name must match a column of sqlTitulos, because the loader looks it up there by that name.
// Adding a field here therefore means adding it to the query as well.
const std::vector<TKyCampoMemoria>& CamposTitulosRecebimento()
{
    // Built once and shared by reference. The order of the entries is also the order of the values
    // in each loaded row, and a string's size is the length its value is cut to. Hidden fields are
    // loaded like the others.
    static const std::vector<TKyCampoMemoria> campos = {
        {"Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Numero", ftString, 15, "Número", 12, coSomenteLeitura},
        {"DataLancamento", ftDate, 0, "Lançamento", 10, coSomenteLeitura},
        {"DataVencimento", ftDate, 0, "Vencimento", 10, coSomenteLeitura},
        {"Carencia", ftInteger, 0, "Carência", 5, coSomenteLeitura},
        {"TaxaJuro", ftCurrency, 0, "% Juro", 6, coSomenteLeitura},
        {"Atraso", ftInteger, 0, "Atraso", 6, coSomenteLeitura},
        {"Valor", ftCurrency, 0, "Valor", 13, coSomenteLeitura},
        {"Juro", ftCurrency, 0, "Juro", 10, coSomenteLeitura},
        {"Total", ftCurrency, 0, "Total", 13, coSomenteLeitura},
        {"Origem", ftString, 15, "Origem", 10, coSomenteLeitura},
        {"Contrato", ftInteger, 0, nullptr, 0, coOculto},
        {"Contrato_DataCaixa", ftDate, 0, nullptr, 0, coOculto},
        {"DataRecebimento", ftDate, 0, "Recebimento", 10, coOculto | coSomenteLeitura},
        {"NomeCliente", ftString, 150, "Cliente", 50, coSomenteLeitura},
    };
    return campos;
}

// Works in two passes: the first looks for a receipt and may replace the query, the second copies
// whatever query is current into Titulos. Without a paid title the result is empty and the
// requested titles are listed.
std::optional<TRecebimentoRegistrado> CarregarTitulosRecebimento(SqlConnection& c, const QList<int>& Ids, QDate Data,
                                                                 TKyClientDataSet& Titulos)
{
    auto q = titulosRecebimento::abrir(c, Ids, Data);
    std::optional<TRecebimentoRegistrado> r;
    // The first paid row in due date order decides, and the remaining rows are not examined. For
    // example, with titles 1, 2 and 3 requested and 2 paid by a receipt that also settled 9, the
    // second query asks for 2 and 9, and 1 and 3 leave the list.
    for (q->First(); !q->Eof(); q->Next()) {
        const Field& recebimento = q->FieldByName(QStringLiteral("ContaRecebimento_Id"));
        if (recebimento.IsNull())
            continue;
        TRecebimentoRegistrado reg;
        reg.Id = recebimento.AsInteger();
        const auto docs = KyOpenQuery(c,
                                      QStringLiteral("SELECT Numero, DataRecebimento, Documento, Observacao, Valor"
                                                     " FROM ContaRecebimentoItem WHERE ContaRecebimento_Id = :Id"
                                                     " ORDER BY Id"),
                                      {{"Id", reg.Id}});
        for (docs->First(); !docs->Eof(); docs->Next())
            reg.Documentos.push_back({docs->FieldByName(QStringLiteral("Numero")).AsString(),
                                      docs->FieldByName(QStringLiteral("DataRecebimento")).AsDateTime().toQDate(),
                                      docs->FieldByName(QStringLiteral("Documento")).AsString(),
                                      docs->FieldByName(QStringLiteral("Observacao")).AsString(),
                                      docs->FieldByName(QStringLiteral("Valor")).AsCurrency()});
        // The left join keeps the receipt's header even when its user no longer has a row; the
        // name is then null.
        const auto cab = KyOpenQuery(c,
                                     QStringLiteral("SELECT Usuarios.Nome, ContaRecebimento.DataLancamento,"
                                                    " CAST(ContaRecebimento.HoraLancamento AS CHAR) AS Hora,"
                                                    " ContaRecebimento.Desconto, ContaRecebimento.Acrescimo"
                                                    " FROM ContaRecebimento LEFT JOIN Usuarios ON Usuarios.IdUser ="
                                                    " ContaRecebimento.Usuario_Id WHERE ContaRecebimento.Id = :Id"),
                                     {{"Id", reg.Id}});
        // Without a header row the receipt still comes back, with its id and documents and the
        // other fields at their defaults.
        if (!cab->IsEmpty()) {
            reg.Usuario = cab->FieldByName(QStringLiteral("Nome")).AsString();
            reg.DataLancamento = cab->FieldByName(QStringLiteral("DataLancamento")).AsDateTime();
            reg.HoraLancamento = cab->FieldByName(QStringLiteral("Hora")).AsString();
            reg.Desconto = cab->FieldByName(QStringLiteral("Desconto")).AsCurrency();
            reg.Acrescimo = cab->FieldByName(QStringLiteral("Acrescimo")).AsCurrency();
        }
        // Every title the receipt settled, in place of those asked for.
        const auto outros =
            KyOpenQuery(c, QStringLiteral("SELECT Id FROM ContaReceber WHERE ContaRecebimento_Id = :Id ORDER BY Id"),
                        {{"Id", reg.Id}});
        // Holds at least the paid title that led here, as long as its row still carries the
        // receipt's id.
        QList<int> ids;
        for (outros->First(); !outros->Eof(); outros->Next())
            ids << outros->FieldAt(0).AsInteger();
        // Replacing q destroys the query that the loop and the field reference recebimento were
        // using. The loop must therefore end without touching either, and the id is read from reg
        // instead.
        q = titulosRecebimento::abrir(c, ids, Data);
        r = std::move(reg);
        break;
    }
    const std::vector<TKyCampoMemoria>& campos = CamposTitulosRecebimento();
    std::vector<std::vector<Variant>> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> l;
        for (const TKyCampoMemoria& m : campos) {
            const Field& f = q->FieldByName(QLatin1String(m.Nome));
            // Nulls are passed on as nulls before any conversion, so an open title keeps an empty
            // receipt date.
            if (f.IsNull())
                l.push_back(Variant::null());
            else if (m.Tipo == ftString)
                l.push_back(Variant(f.AsString().left(m.Tamanho)));
            else if (m.Tipo == ftCurrency)
                l.push_back(Variant(f.AsCurrency()));
            else if (m.Tipo == ftDate)
                l.push_back(Variant(f.AsDateTime().datePart()));
            else
                l.push_back(Variant(f.AsInteger()));
        }
        linhas.push_back(std::move(l));
    }
    Titulos.Close();
    // A sort order left from an earlier load is cleared, so the rows show in the query's order of
    // due date and number.
    Titulos.setIndexFieldNames(QString());
    Titulos.Criar(campos, std::move(linhas));
    // Display formats are set after Criar, which receives the field definitions and so has to come
    // first.
    for (const char* n : {"Valor", "Juro", "Total"})
        Titulos.FieldByName(QLatin1String(n)).setDisplayFormat(QStringLiteral("#,##0.00"));
    Titulos.FieldByName(QStringLiteral("TaxaJuro")).setDisplayFormat(QStringLiteral("#,##0.00%"));
    Titulos.First();
    return r;
}
