/*
 * Finds ALPs that can still be attended to and expands the lines of one ALP into one row per
 * ticket. Each list has a Preparar function that defines the columns and a Carregar function that
 * replaces the rows, so the first must have run before the second. Loading copies values by field
 * name, which ties the column definitions to the aliases in the two SQL texts. The caller owns the
 * datasets and can load them repeatedly.
 */
#include "AtendimentoAlpContingencia.h"

#include "Currency.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

namespace atendimentoAlp {

// Each optional filter has the form "parameter IS NULL OR column = parameter", so a null bind
// switches it off and the SQL text never changes. Some conditions always hold: the ALP is
// confirmed, has no AlpContraPartida row, and has a validity date after today, so one that expires
// today is not listed. The passenger name written on the ALP takes precedence over the name of the
// linked person.
const QString SAlps = QStringLiteral(R"(
    SELECT Alp.Id, Alp.Numero, Alp.Emissor, Alp.Tipo, Alp.Pessoa_Id_Cliente AS Cliente_Id,
           Cliente.Nome AS Cliente_Nome, IFNULL(ClienteFisica.CPF, ClienteJuridica.CNPJ) AS Cliente_CPF,
           Alp.DataRegistro
      FROM Alp
      JOIN Seccionamento Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
      JOIN Seccionamento Destino ON Destino.Id = Alp.Seccionamento_Id_AgenciaDestino
      LEFT JOIN Pessoa Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
      LEFT JOIN PessoaFisica ClienteFisica ON ClienteFisica.Pessoa_Id = Cliente.Id
      LEFT JOIN PessoaJuridica ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id
      LEFT JOIN Pessoa Passageiro ON Passageiro.Id = Alp.Pessoa_Id_Destino
     WHERE Alp.Confirmada <> 0
       AND (:ComPeriodo = 0 OR Alp.DataRegistro BETWEEN :DataInicial AND :DataFinal)
       AND (:Tipo IS NULL OR Alp.Tipo = :Tipo)
       AND (:Numero IS NULL OR Alp.Numero = :Numero)
       AND (:CPF IS NULL OR ClienteFisica.CPF = :CPF)
       AND (:CNPJ IS NULL OR ClienteJuridica.CNPJ = :CNPJ)
       AND (:Emitente IS NULL OR Emitente.Codigo = :Emitente)
       AND (:Destino IS NULL OR Destino.Codigo = :Destino)
       AND Alp.DataValidade > CURRENT_DATE
       AND NOT EXISTS (SELECT 1 FROM AlpContraPartida WHERE AlpContraPartida.ALP_Id = Alp.Id)
       AND (:Passageiro IS NULL
            OR IFNULL(NULLIF(Alp.Pessoa_Nome_Destino, ''), Passageiro.Nome) LIKE :Passageiro ESCAPE '!')
     ORDER BY Alp.DataRegistro, Alp.Numero)");

// One row per line with its boarding record; the sums and the count of issued tickets per line.
const QString SItinerarios = QStringLiteral(R"(
    SELECT AlpPassagem.Id, AlpPassagem.Quantidade,
           Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Descricao,
           Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Descricao,
           Embarque.Codigo AS Embarque_Codigo, Embarque.Nome AS Embarque_Descricao,
           Desembarque.Codigo AS Desembarque_Codigo, Desembarque.Nome AS Desembarque_Descricao,
           Cliente.Nome AS Cliente_Nome,
           IFNULL(NULLIF(Alp.Pessoa_Nome_Destino, ''), Passageiro.Nome) AS Passageiro_Nome,
           IFNULL(AlpPassagem.Tarifa, 0) AS TarifaTela, IFNULL(AlpPassagem.Seguro, 0) AS Seguro,
           IFNULL(AlpPassagem.TaxaEmbarque, 0) AS TaxaEmbarque,
           (SELECT IFNULL(SUM(a.Valor), 0) FROM AlpPassagemAdicional a WHERE a.ALPPassagem_Id = AlpPassagem.Id)
               AS Adicional,
           (SELECT IFNULL(SUM(d.Valor), 0) FROM AlpPassagemDesconto d
             WHERE d.AlpPassagem_Id = AlpPassagem.Id AND d.Tipo = 'Recurso') AS DescontoRecurso,
           (SELECT IFNULL(SUM(d.Valor), 0) FROM AlpPassagemDesconto d
             WHERE d.AlpPassagem_Id = AlpPassagem.Id AND d.Tipo = 'Efetivo') AS DescontoEfetivo,
           (SELECT IFNULL(SUM(d.Valor), 0) FROM AlpPassagemDesconto d
             WHERE d.AlpPassagem_Id = AlpPassagem.Id AND d.Tipo = 'Limite') AS DescontoLimite,
           Alp.Tipo,
           (SELECT COUNT(*) FROM AlpPassagemEmitida e WHERE e.AlpPassagem_Id = AlpPassagem.Id) AS QtdEmissao
      FROM AlpPassagem
      JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
      JOIN AlpPassagemRecurso ON AlpPassagemRecurso.AlpPassagem_Id = AlpPassagem.Id
      LEFT JOIN Seccionamento Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
      LEFT JOIN Seccionamento Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
      LEFT JOIN Seccionamento Embarque ON Embarque.Id = AlpPassagemRecurso.Seccionamento_Id_Embarque
      LEFT JOIN Seccionamento Desembarque ON Desembarque.Id = AlpPassagemRecurso.Seccionamento_Id_Desembarque
      LEFT JOIN Pessoa Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
      LEFT JOIN Pessoa Passageiro ON Passageiro.Id = Alp.Pessoa_Id_Destino
     WHERE AlpPassagem.ALP_Id = :Alp_Id
       AND Alp.Confirmada <> 0
     ORDER BY AlpPassagem.Id)");

// Blank or whitespace-only text becomes null, which is what turns a filter off; an empty string
// would instead be compared and match only empty columns.
Variant textoOuNulo(const QString& t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? Variant::null() : Variant(s);
}

// Fields that receive the money format. Each name must exist in the columns of
// PrepararItinerariosAlp; Total is among them although the query does not return it.
const char* const kMoeda[] = {"TarifaTela",      "Seguro",          "TaxaEmbarque",   "Adicional",
                              "DescontoRecurso", "DescontoEfetivo", "DescontoLimite", "Total"};

} // namespace atendimentoAlp

void PrepararAlpsAtendimento(TKyClientDataSet& Alps)
{
    // Every name here must also be a column of SAlps, because the load looks up each field of this
    // dataset in the query.
    Alps.Criar({{"Id", ftInteger, 0, "Id", 0, coOculto},
                {"Numero", ftInteger, 0, "Número", 11},
                {"Emissor", ftString, 15, "Emissor", 15},
                {"Tipo", ftString, 15, "Tipo", 15},
                {"Cliente_Id", ftInteger, 0, "Código", 11},
                {"Cliente_Nome", ftString, 35, "Cliente", 35},
                {"Cliente_CPF", ftString, 18, "CPF/CNPJ", 16},
                {"DataRegistro", ftDate, 0, "Data do registro", 10}});
}

// Replaces the rows of Alps with the ALPs that match the filter and stops on the first one.
void CarregarAlpsAtendimento(SqlConnection& Conexao, const TFiltroAtendimentoAlp& Filtro, TKyClientDataSet& Alps)
{
    using namespace atendimentoAlp;
    const QString documento = Filtro.Cliente_Documento.trimmed();
    // Eleven digits select the CPF column, and any other count selects CNPJ. The digits are only
    // counted: the text is bound as typed apart from outer spaces, so punctuation takes part in
    // the comparison.
    const bool cpf = OnlyDigits(documento).size() == 11;
    // A number or a document searches all dates. The two dates are still bound in that case, but
    // ComPeriodo = 0 makes the query ignore them. The other filters leave the period in force.
    const bool comPeriodo = !Filtro.TemNumero && documento.isEmpty();
    const QString passageiro = Filtro.Passageiro.trimmed();
    // The query is opened before the dataset is emptied, so if opening it throws, the previous
    // list is still there. The passenger pattern must use '!' as its escape character, as the
    // ESCAPE clause of the query says.
    const auto q =
        KyOpenQuery(Conexao, SAlps,
                    {{"ComPeriodo", comPeriodo ? 1 : 0},
                     {"DataInicial", Filtro.DataInicial.datePart(), ftDate},
                     {"DataFinal", Filtro.DataFinal.datePart(), ftDate},
                     {"Tipo", textoOuNulo(Filtro.Tipo)},
                     {"Numero", Filtro.TemNumero ? Variant(Filtro.Numero) : Variant::null()},
                     {"CPF", !documento.isEmpty() && cpf ? Variant(documento) : Variant::null()},
                     {"CNPJ", !documento.isEmpty() && !cpf ? Variant(documento) : Variant::null()},
                     {"Emitente", textoOuNulo(Filtro.AgenciaEmitente)},
                     {"Destino", textoOuNulo(Filtro.AgenciaDestino)},
                     {"Passageiro", passageiro.isEmpty() ? Variant::null() : Variant(KyLikePrefix(passageiro))}});
    // A named object, so it lasts until the function returns and covers the emptying, the filling
    // and the final First().
    const DisabledControls quieto(Alps);
    Alps.EmptyDataSet();
    for (q->First(); !q->Eof(); q->Next()) {
        Alps.Append();
        for (int i = 0; i < Alps.FieldCount(); ++i) {
            Field& f = Alps.FieldAt(i);
            f.setValue(q->FieldByName(f.FieldName()).Value());
        }
        Alps.Post();
    }
    Alps.First();
}

void PrepararItinerariosAlp(TKyClientDataSet& Itinerarios)
{
    // Total, QtdDisponivel and Emitido are not columns of the query; CarregarItinerariosAlp
    // computes them for each row. The hidden columns carry data that the grid does not show.
    Itinerarios.Criar({{"Id", ftInteger, 0, "Id", 0, coOculto},
                       {"Quantidade", ftInteger, 0, "Quantidade", 0, coOculto},
                       {"Origem_Codigo", ftString, 4, "Código", 5},
                       {"Origem_Descricao", ftString, 25, "Origem", 25},
                       {"Destino_Codigo", ftString, 4, "Código", 5},
                       {"Destino_Descricao", ftString, 25, "Destino", 25},
                       {"Embarque_Codigo", ftString, 4, "Código", 5},
                       {"Embarque_Descricao", ftString, 25, "Embarque", 25},
                       {"Desembarque_Codigo", ftString, 4, "Código", 5},
                       {"Desembarque_Descricao", ftString, 25, "Desembarque", 25},
                       {"Cliente_Nome", ftString, 25, "Cliente", 25, coOculto},
                       {"Passageiro_Nome", ftString, 25, "Passageiro", 25, coOculto},
                       {"TarifaTela", ftCurrency, 0, "Tarifa", 8},
                       {"Seguro", ftCurrency, 0, "Seguro", 8},
                       {"TaxaEmbarque", ftCurrency, 0, "Taxa emb.", 8},
                       {"Adicional", ftCurrency, 0, "Adicional", 8},
                       {"DescontoRecurso", ftCurrency, 0, "Desconto recurso", 8},
                       {"DescontoEfetivo", ftCurrency, 0, "Desconto efetivo", 8},
                       {"DescontoLimite", ftCurrency, 0, "Desconto limite", 8},
                       {"Total", ftCurrency, 0, "Total", 8},
                       {"Tipo", ftString, 15, "Tipo", 15},
                       {"QtdEmissao", ftInteger, 0, "QtdEmissao", 0, coOculto},
                       {"QtdDisponivel", ftInteger, 0, "QtdDisponivel", 0, coOculto},
                       {"Emitido", ftBoolean, 0, "Emitido", 0, coOculto}});
    for (const char* m : atendimentoAlp::kMoeda)
        Itinerarios.FieldByName(QLatin1String(m)).setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Turns each line of the ALP into as many rows as its Quantidade; a quantity of zero gives none.
// The query adds up surcharges and discounts in subqueries, because joining both tables would
// multiply the rows: two surcharges and two discounts would give four rows and double each sum.
// The join to AlpPassagemRecurso is inner, so a line without such a record does not appear, and an
// unconfirmed ALP gives an empty list.
void CarregarItinerariosAlp(SqlConnection& Conexao, int Alp_Id, TKyClientDataSet& Itinerarios)
{
    using namespace atendimentoAlp;
    const auto q = KyOpenQuery(Conexao, SItinerarios, {{"Alp_Id", Alp_Id}});
    const DisabledControls quieto(Itinerarios);
    Itinerarios.EmptyDataSet();
    for (q->First(); !q->Eof(); q->Next()) {
        const int quantidade = q->FieldByName("Quantidade").AsInteger();
        const int emitidos = q->FieldByName("QtdEmissao").AsInteger();
        const auto moeda = [&](const char* c) { return q->FieldByName(QLatin1String(c)).AsCurrency(); };
        // With fare 100.00, insurance 5.00, boarding fee 3.00, no surcharge and a Recurso discount
        // of 10.00, the total is 98.00. The same total goes on every copy of the line and is not
        // divided by Quantidade.
        const Currency total = moeda("TarifaTela") + moeda("Seguro") + moeda("Adicional") + moeda("TaxaEmbarque")
                               - moeda("DescontoRecurso") - moeda("DescontoEfetivo") - moeda("DescontoLimite");
        // The line's tickets issued so far are its first copies.
        for (int copia = 0; copia < quantidade; ++copia) {
            Itinerarios.Append();
            for (int i = 0; i < Itinerarios.FieldCount(); ++i) {
                Field& f = Itinerarios.FieldAt(i);
                // FindField returns null for a field that the query lacks, so the computed columns
                // are skipped here and filled in below.
                if (const Field* origem = q->FindField(f.FieldName()))
                    f.setValue(origem->Value());
            }
            Itinerarios.FieldByName("Total").setAsCurrency(total);
            // The remaining count belongs to the whole line and is repeated on each copy, so it
            // must not be summed over the rows. With Quantidade 3 and one ticket issued, all three
            // rows carry QtdDisponivel 2, and only copy 0 has Emitido true.
            Itinerarios.FieldByName("QtdDisponivel").setAsInteger(quantidade - emitidos);
            Itinerarios.FieldByName("Emitido").setAsBoolean(copia < emitidos);
            Itinerarios.Post();
        }
    }
    // Appending leaves the cursor on the last row, so it is moved back to the first.
    Itinerarios.First();
}
