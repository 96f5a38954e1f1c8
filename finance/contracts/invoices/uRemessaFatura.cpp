/*
 * Edits an invoice shipment as a master-detail form: a header with origin, destination and agent,
 * and a grid of the invoices it carries. The constructor builds the pages and hooks the events;
 * FormCreate then describes both datasets through Preparar and opens the master, whose initial
 * filter matches no shipment until one is located. An invoice reaches an item row by typed number
 * or by search, and both ways end in preencherFatura, which copies its data into the row. Before
 * an item is written, RemessaDaFatura looks for the same invoice in another item, and a match
 * stops the save.
 */
#include "uRemessaFatura.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

#include <QAction>

namespace remessaFatura {

// The %s receives the text as typed, trimmed, so input that is not a number is shown back to the
// user too.
const QString SFaturaNaoRegistrada = QStringLiteral("Fatura não registrada no sistema ou não disponível: %s");
// The %d receives the shipment that already holds the invoice, as returned by RemessaDaFatura.
const QString SJaEmRemessa =
    QStringLiteral("Esta fatura já se encontra em outra remessa. Verifique!\r\nRemessa nº: %d");
// The order is a contract with the SELECT in preencherFatura, which pairs these names with its
// columns by position: a field added, removed or moved here needs the same change there.
// FaturaSetText uses the same list to blank the row, so a field left out would keep the previous
// invoice's value.
const char* const SCamposFatura[] = {"Fatura_Id",         "Fatura_Numero",     "Fatura_ClienteNome",
                                     "Fatura_DataFatura", "Fatura_AprovadoEm", "Fatura_ValorFatura",
                                     "Fatura_Contrato",   "Fatura_Status"};

} // namespace remessaFatura

// Returns the shipment that holds the invoice in an item other than Item_Id; the caller takes a
// result above zero as a conflict. Leaving out Item_Id keeps a row from conflicting with itself:
// if item 7 of shipment 3 holds invoice 50, saving item 7 again finds nothing, while saving item 9
// with invoice 50 returns 3.
int RemessaDaFatura(SqlConnection& Conexao, int Fatura_Id, int Item_Id)
{
    // FOR UPDATE locks the row found until the transaction ends, so the other item cannot be
    // changed or removed between this check and the write that depends on it. ORDER BY with LIMIT
    // 1 makes the reported shipment the one with the lowest item Id.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT RemessaFatura_Id FROM RemessaFaturaItem WHERE Fatura_Id = :F AND Id <> :I"
                                   " ORDER BY Id LIMIT 1 FOR UPDATE"),
                    {{"F", Fatura_Id}, {"I", Item_Id}})
        .toInt();
}

TFRemessaFatura::TFRemessaFatura(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FRemessaFatura"));
    setWindowTitle(QStringLiteral("Remessa de fatura"));
    setMinimumSize(760, 520);
    // The item page below takes dtsItens as its Source, so the detail has to be created before
    // that page is built.
    dsItens = CriarDetalhe("Itens", dtsItens, QStringLiteral("RemessaFatura_Id"));
    // Builds a read-only edit outside the tab order, for values the user does not type. The name
    // fields pass a null caption and width 0 because they sit beside the code they describe.
    const auto leitura = [](const char* nome, const char* campo, const char* rotulo, int largura, bool aoLado) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Field = campo,
                            .Caption = rotulo,
                            .Width = largura,
                            .Beside = aoLado,
                            .ReadOnly = true,
                            .TabStop = false};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da remessa de faturas.",
        .Rows = {
            leitura("edtId", "Id", "Ident.", 8, false),
            leitura("edtDataRemessa", "DataRemessa", "Data", 12, true),
            leitura("edtHoraRemessa", "HoraRemessa", "Hora", 10, true),
            {.Kind = ckComboEdit, .Name = "edtOrigem_Codigo", .Field = "Origem_Codigo", .Caption = "Origem", .Width = 8,
             .OnButtonClick = [this](QObject*) {
                 // Id, code and name are written together: the Id is the column stored in the
                 // shipment, while code and name come from the join and would otherwise still show
                 // the previous choice. A cancelled search leaves all three untouched.
                 TSeccionamento s;
                 if (GetBusca().Seccionamento(s, true))
                     PreencherDaBusca(*dsMestre, {{"Origem_Id", Variant(s.Id)}, {"Origem_Codigo", Variant(s.Codigo)},
                                                  {"Origem_Nome", Variant(s.Nome)}});
             }, .StrZero = 4},
            leitura("edtOrigem_Nome", "Origem_Nome", nullptr, 0, true),
            {.Kind = ckComboEdit, .Name = "edtDestino_Codigo", .Field = "Destino_Codigo", .Caption = "Destino",
             .Width = 8, .OnButtonClick = [this](QObject*) {
                 // The false here, against true for the origin, is repeated in the OnSetText
                 // handlers in Preparar; keep each pair equal so that typing and searching follow
                 // the same rule.
                 TSeccionamento s;
                 if (GetBusca().Seccionamento(s, false))
                     PreencherDaBusca(*dsMestre, {{"Destino_Id", Variant(s.Id)}, {"Destino_Codigo", Variant(s.Codigo)},
                                                  {"Destino_Nome", Variant(s.Nome)}});
             }, .StrZero = 4},
            leitura("edtDestino_Nome", "Destino_Nome", nullptr, 0, true),
            {.Kind = ckEdit, .Name = "edtObservacao", .Field = "Observacao", .Caption = "Observação"},
            {.Kind = ckComboEdit, .Name = "edtPessoaDestino_Id", .Field = "PessoaDestino_Id", .Caption = "Agente",
             .Width = 8, .OnButtonClick = [this](QObject*) {
                 TPessoa p;
                 if (GetBusca().Pessoa(p, false))
                     PreencherDaBusca(*dsMestre, {{"PessoaDestino_Id", Variant(p.Id)},
                                                  {"PessoaDestino_Nome", Variant(p.Nome)}});
             }},
            leitura("edtPessoaDestino_Nome", "PessoaDestino_Nome", nullptr, 0, true),
        }});
    // Building this page also fills grdItens through Into, so the button style and the grid event
    // below must come after it.
    pagItens = MontarPagina(this, {.Name = "pagItens", .Title = "Itens",
        .Subtitle = "Ítens que compoem a remessa de faturas.", .Source = dtsItens, .Rows = {
            {.Kind = ckNavigator, .Name = "navItens", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel,
                                                                  nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdItens", .Into = &grdItens},
        }});
    // clang-format on
    grdItens->SetButtonStyle(QStringLiteral("Fatura_Numero"), cbsEllipsis);
    // Errors are handled inside the callback because it runs from a grid event, and Qt does not
    // support exceptions passing through its event loop.
    FEventosRem.Ligar(grdItens, &TDBGrid::OnEditButtonClick, [this](TDBGrid&) {
        try {
            buscarFatura();
        } catch (...) {
            HandleControlException();
        }
    });
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    AdicionarComandoMenu(
        "mniImprimir", "Imprimir", [this] { Imprimir(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    // An invoice goes in one shipment at most; the check reads under a lock in the post's transaction.
    FEventosRem.Ligar(dsItens->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        // Removing an item can only free its invoice, so there is nothing to check.
        if (kind == ukDelete)
            return;
        const int remessa =
            RemessaDaFatura(*dsItens->Connection(), dsItens->FieldByName(QStringLiteral("Fatura_Id")).AsInteger(),
                            dsItens->FieldByName(QStringLiteral("Id")).AsInteger());
        if (remessa > 0)
            RaiseErrorFmt(remessaFatura::SJaEmRemessa, {remessa});
    });
    // Deleting a shipment first removes its items on the same connection, so none is left pointing
    // to a header that is gone. Inserts and changes pass through untouched.
    FEventosRem.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            KyExecSQL(*dsMestre->Connection(),
                      QStringLiteral("DELETE FROM RemessaFaturaItem WHERE RemessaFatura_Id = :Id"),
                      {{"Id", dsMestre->FieldByName(QStringLiteral("Id")).AsInteger()}});
    });
}

// Preparar must run before Open, since it supplies the table, joins, fields and filter that the
// master's query is built from.
void TFRemessaFatura::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItens, {dsItens}, {paOpen, paClose, paPost});
    Preparar();
    dsMestre->Open();
}

void TFRemessaFatura::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Given to the editable columns that belong to RemessaFatura itself. Codes and names read
    // through joins lack the insert and modify flags because they belong to other tables; a change
    // reaches the shipment through the hidden Id beside them.
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    const auto origem = [this](Field&, const QString& texto) {
        GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Origem_Id"), QStringLiteral("Origem_Codigo"),
                                         QStringLiteral("Origem_Nome"), texto, true);
    };
    const auto destino = [this](Field&, const QString& texto) {
        GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Destino_Id"), QStringLiteral("Destino_Codigo"),
                                         QStringLiteral("Destino_Nome"), texto, false);
    };
    const auto pessoa = [this](Field&, const QString& texto) {
        GetEvento().PessoaSetText(*dsMestre, QStringLiteral("PessoaDestino_Id"), QStringLiteral("PessoaDestino_Nome"),
                                  texto, QString(), QStringLiteral("Pessoa não cadastrada ou indisponível: %s"));
    };
    const auto fatura = [this](Field&, const QString& texto) { FaturaSetText(texto); };
    // The filter on a null key makes the form open with no shipment loaded;
    // navMestreLocalizarClick later supplies a real one. Date and time take their defaults from
    // the session and carry ffInsert without ffModify, so they belong to the shipment's creation.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "RemessaFatura",
        .Joins = "LEFT JOIN Seccionamento Origem ON Origem.Id = RemessaFatura.Seccionamento_Id_Origem"
                 " LEFT JOIN Seccionamento Destino ON Destino.Id = RemessaFatura.Seccionamento_Id_Destino"
                 " LEFT JOIN Pessoa Agente ON Agente.Id = RemessaFatura.Pessoa_Id_Destino",
        .Filter = "RemessaFatura.Id IS NULL", .Order = "RemessaFatura.Id"}, {
        {.FieldName = "Id", .Origin = "RemessaFatura.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "DataRemessa", .Origin = "RemessaFatura.DataRemessa", .DataType = ftDate,
         .DisplayLabel = "Data da remessa", .DefaultValue = "{KySession.SQLDate}",
         .Flags = ffReadOnly | ffInsert | ffHistory},
        {.FieldName = "HoraRemessa", .Origin = "RemessaFatura.HoraRemessa", .DataType = ftTime,
         .DisplayLabel = "Hora da remessa", .DefaultValue = "{KySession.SQLTime}",
         .Flags = ffReadOnly | ffInsert | ffHistory},
        {.FieldName = "Origem_Id", .Origin = "RemessaFatura.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = ffHide | auditado},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
         .Flags = ffRequired, .OnSetText = origem},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Nome da origem",
         .Flags = ffReadOnly},
        {.FieldName = "Destino_Id", .Origin = "RemessaFatura.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = ffHide | auditado},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
         .Flags = ffRequired, .OnSetText = destino},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
        {.FieldName = "PessoaDestino_Id", .Origin = "RemessaFatura.Pessoa_Id_Destino", .DataType = ftInteger,
         .DisplayLabel = "Agente", .Flags = ffRequired | ffHide | auditado, .OnSetText = pessoa},
        {.FieldName = "PessoaDestino_Nome", .Origin = "Agente.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do destino", .Flags = ffReadOnly},
        {.FieldName = "Observacao", .Origin = "RemessaFatura.Observacao", .DataType = ftString,
         .DisplayLabel = "Observacao", .Flags = auditado},
    });
    // Of the invoice's data only Fatura_Id is stored in the item; number, client, dates, value,
    // contract and status are read through the joins. The number is the required field because it
    // is the one the user sees and types, and its handler fills the hidden Fatura_Id.
    dsItens->Metadata().Describe({.TableName = "RemessaFaturaItem",
        .Joins = "LEFT JOIN Fatura ON Fatura.Id = RemessaFaturaItem.Fatura_Id"
                 " LEFT JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id"
                 " LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente",
        .Order = "RemessaFaturaItem.Id"}, {
        {.FieldName = "Id", .Origin = "RemessaFaturaItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "RemessaFatura_Id", .Origin = "RemessaFaturaItem.RemessaFatura_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Fatura_Id", .Origin = "RemessaFaturaItem.Fatura_Id", .DataType = ftInteger,
         .DisplayLabel = "Fatura", .DisplayWidth = 8, .Flags = ffHide | ffInsert | ffModify | ffHistory},
        {.FieldName = "Fatura_Numero", .Origin = "Fatura.Numero", .DataType = ftInteger, .DisplayLabel = "Número",
         .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = fatura},
        {.FieldName = "Fatura_ClienteNome", .Origin = "Cliente.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Cliente", .DisplayWidth = 26, .Flags = ffReadOnly},
        {.FieldName = "Fatura_DataFatura", .Origin = "Fatura.DataFatura", .DataType = ftDate,
         .DisplayLabel = "Data fatura", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "Fatura_AprovadoEm", .Origin = "Fatura.AprovadoEm", .DataType = ftDate,
         .DisplayLabel = "Aprovada em", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "Fatura_ValorFatura", .Origin = "Fatura.ValorTotal", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "Fatura_Contrato", .Origin = "Contrato.Numero", .DataType = ftInteger,
         .DisplayLabel = "Contrato", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Fatura_Status", .Origin = "Fatura.StatusFatura", .DataType = ftString,
         .DisplayLabel = "Status", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // clang-format on
}

// Copies one invoice into the current item row, so the grid shows its details before the row is
// posted and read again through the joins. The LEFT JOINs keep an invoice that has no contract or
// client, whose fields then come out null.
void TFRemessaFatura::preencherFatura(int Fatura_Id)
{
    const auto f = KyOpenQuery(*dsItens->Connection(), QStringLiteral(R"(SELECT Fatura.Id, Fatura.Numero,
       Cliente.NomeUsual, Fatura.DataFatura, Fatura.AprovadoEm, Fatura.ValorTotal, Contrato.Numero AS Contrato,
       Fatura.StatusFatura
  FROM Fatura LEFT JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente WHERE Fatura.Id = :Id)"),
                               {{"Id", Fatura_Id}});
    // The search button can be pressed on a row that is only being browsed, so edit mode is
    // entered here when needed.
    if (!dsItens->IsEditing())
        dsItens->Edit();
    // Column 0 goes to Fatura_Id, column 1 to Fatura_Numero, and so on to column 7, Fatura_Status.
    int i = 0;
    for (const char* campo : remessaFatura::SCamposFatura)
        dsItens->ForceValue(QLatin1String(campo), f->FieldAt(i++).Value());
}

// Turns a typed invoice number into a filled row. Blank text clears every invoice field, Fatura_Id
// included, so no hidden link to the old invoice remains. When several invoices share a number,
// the one with the lowest Id is taken.
void TFRemessaFatura::FaturaSetText(const QString& Texto)
{
    const QString numero = Texto.trimmed();
    if (numero.isEmpty()) {
        for (const char* campo : remessaFatura::SCamposFatura)
            dsItens->ForceValue(QLatin1String(campo), Variant::null());
        return;
    }
    bool ok = false;
    const int n = numero.toInt(&ok);
    // Text that is not a whole number, such as "12a", skips the query and gives 0, so it ends in
    // the same error as a number that no invoice has.
    const int id =
        ok ? KyScalar(*dsItens->Connection(),
                      QStringLiteral("SELECT Id FROM Fatura WHERE Numero = :N ORDER BY Id LIMIT 1"), {{"N", n}})
                 .toInt()
           : 0;
    if (id <= 0)
        RaiseErrorFmt(remessaFatura::SFaturaNaoRegistrada, {numero});
    preencherFatura(id);
}

// The search returns the invoice's Id, so this path goes straight to preencherFatura without the
// lookup by number, and a repeated number cannot lead to another invoice.
void TFRemessaFatura::buscarFatura()
{
    if (!BuscaNaColuna(*grdItens, "Fatura_Numero"))
        return;
    TFatura f;
    if (GetBusca().Fatura(f, QString()))
        preencherFatura(f.Id);
}

void TFRemessaFatura::navMestreLocalizarClick()
{
    TRemessaFatura r;
    // With shipment 42 chosen the filter becomes "RemessaFatura.Id = 42"; a cancelled search keeps
    // the current one.
    if (GetBusca().RemessaFatura(r))
        Filtrar(dsMestre, QStringLiteral("RemessaFatura.Id = ") + QString::number(r.Id));
}

void TFRemessaFatura::Imprimir()
{
    // The tests run from left to right, so the Id is read only when the dataset is open and has a
    // row. A null Id, as on a new shipment with no key yet, is refused because the report selects
    // by that Id.
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->FieldByName(QStringLiteral("Id")).IsNull())
        RaiseError(SMsgNenhumRegistro);
    TRSClientZeos rs;
    rs.setConnection(dsMestre->Connection());
    rs.setRelatorio(120);
    rs.ParamByName("RemessaFatura_Id").setAsInteger(dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
    rs.Execute();
}

TFRemessaFatura* ExibirRemessaFatura()
{
    return ShowForm<TFRemessaFatura>(nullptr);
}
