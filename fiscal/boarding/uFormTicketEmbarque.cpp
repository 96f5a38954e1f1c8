/*
 * Edits a stock entry of boarding tickets as a master record with one of two kinds of detail:
 * numeric ranges with a price, or single alphanumeric tickets. TipoEntrada decides which detail
 * page is open. The constructor builds the pages, then FormCreate links them to their data sets
 * and calls Preparar, which describes the fields, sets the handlers and opens the master.
 * Confirming an entry closes it to changes, and the guards set in Preparar enforce that before
 * edits, inserts and deletions. Tickets can also be imported from a CSV file, which writes to the
 * database directly and not through the detail data set.
 */
#include "uFormTicketEmbarque.h"

#include "DataModule.h"
#include "EstoqueTicketEmbarque.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uRegistros.h"

#include <QAction>
#include <QFile>

// Each detail data set is created before its page, because the page takes the matching data
// source. The fields named in the page rows get their definition later, in Preparar.
TFormTicketEmbarque::TFormTicketEmbarque(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FormTicketEmbarque"));
    setWindowTitle(QStringLiteral("Entrada de estoque de ticket de embarque"));
    resize(720, 500);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os dados da entrada de estoque de ticket de embarque.",
        .Rows = {
            {.Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro", .Caption = "Data e hora de registro",
             .Width = 18, .ReadOnly = true, .TabStop = false},
            {.Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo", .Caption = "Agência", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Caption = "Nome do seccionamento",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 6, .ReadOnly = true,
             .TabStop = false},
            {.Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Name = "edtUsuario_Id", .Field = "Usuario_Id", .Caption = "Usuário", .Width = 6, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckRadioGroup, .Name = "rgpTipoImpressao", .Field = "TipoImpressao", .Caption = "Tipo de impressão",
             .Width = 30, .Stretch = 0, .Items = {"Código de barras", "QR Code"}, .Values = {"0", "1"}, .Columns = 2},
            {.Kind = ckComboEdit, .Name = "edtEmbarque_Codigo", .Field = "Embarque_Codigo", .Caption = "Embarque em",
             .Width = 6, .OnButtonClick = [this](QObject*) {
                 // A cancelled search leaves the record untouched and does not put it into edit
                 // mode.
                 TSeccionamento s;
                 if (!GetBusca().Seccionamento(s, true))
                     return;
                 // The three values must change together: Embarque_Id is the one stored in
                 // TicketEmbarque, while the code and name come from the joined table and would
                 // otherwise still show the previous stop.
                 dsMestre->EnsureEditing();
                 dsMestre->ForceValue(QStringLiteral("Embarque_Id"), s.Id);
                 dsMestre->ForceValue(QStringLiteral("Embarque_Codigo"), s.Codigo);
                 dsMestre->ForceValue(QStringLiteral("Embarque_Nome"), s.Nome);
             }},
            {.Name = "edtEmbarque_Nome", .Field = "Embarque_Nome", .Caption = "Nome do embarque", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckRadioGroup, .Name = "rgpTipoEntrada", .Field = "TipoEntrada", .Caption = "Tipo de entrada",
             .Width = 30, .Stretch = 0, .Items = {"Numérico", "Alfanumérico"}, .Values = {"0", "1"}, .Columns = 2},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        // The master opens without rows, so this search is how an existing entry gets onto the
        // form.
        TTicketEmbarque t;
        if (GetBusca().TicketEmbarque(t))
            Filtrar(dsMestre, QStringLiteral("TicketEmbarque.Id = ") + QString::number(t.Id));
    };
    // TicketEmbarque_Id ties the ranges to the entry shown on the first page.
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("TicketEmbarque_Id"));
    pagItem =
        MontarPagina(this, {.Name = "pagItem",
                            .Title = "Itens",
                            .Subtitle = "Informe os itens que compõem a entrada de estoque de ticket de embarque.",
                            .Source = dtsItem,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navItem",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    // Second detail of the same master, linked by the same column. It has the same page title as
    // the ranges, and HabilitarPaginas never enables both pages together.
    dsEstoque = CriarDetalhe("Estoque", dtsEstoque, QStringLiteral("TicketEmbarque_Id"));
    pagEstoque =
        MontarPagina(this, {.Name = "pagEstoque",
                            .Title = "Itens",
                            .Subtitle = "Informe os itens que compõem a entrada de estoque de ticket de embarque.",
                            .Source = dtsEstoque,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navEstoque",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navEstoque},
                                     {.Kind = ckGrid, .Name = "grdEstoque", .Into = &grdEstoque}}});
    // Importing is offered on this page only, since the file supplies single tickets and not
    // ranges.
    navEstoqueImportar = navEstoque->AddButton(QStringLiteral("navEstoqueImportar"), QStringLiteral("Importar"),
                                               style()->standardIcon(QStyle::SP_DialogOpenButton));
    navEstoqueImportar->OnClick = [this](QObject*) { navEstoqueImportarClick(); };
    // The menu command with F9 and the wizard's Finish button lead to the same method, so both go
    // through the same checks.
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { Confirmar(); }, QKeySequence(Qt::Key_F9));
    Assistente->onFinishButtonClick = [this] { Confirmar(); };
}

void TFormTicketEmbarque::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master has no open or close action because Preparar opens it itself. The details are
    // opened and closed along with their pages.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagEstoque, {dsEstoque}, {paOpen, paClose, paPost});
    // Comes last because it opens the master, which needs the pages and links in place.
    Preparar();
}

// Describes the three data sets, then sets their handlers, and opens the master only at the end. A
// new field needs its flags here as well as a row on a page or a column in the grid.
void TFormTicketEmbarque::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared flags of the columns stored in the entry's own tables. Joined columns such as
    // Seccionamento_Nome go without them, so they are shown but not written.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    TEvento& evento = GetEvento();
    // The starting filter asks for a null key, which no row has, so the form opens empty instead
    // of loading all entries. Seccionamento is joined twice: once for the agency that registers
    // the entry and once, as Embarque, for the boarding point. The left join keeps an entry
    // visible even when its user is not found.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "TicketEmbarque",
        .Joins = "JOIN Seccionamento ON Seccionamento.Id = TicketEmbarque.Seccionamento_Id "
                 "JOIN Seccionamento AS Embarque ON Embarque.Id = TicketEmbarque.Seccionamento_Id_Embarque "
                 "LEFT JOIN Usuarios ON Usuarios.IdUser = TicketEmbarque.Usuario_Id",
        .Filter = "TicketEmbarque.Id IS NULL", .Order = "TicketEmbarque.Id"}, {
        {.FieldName = "Id", .Origin = "TicketEmbarque.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
        {.FieldName = "DataHoraRegistro", .Origin = "TicketEmbarque.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .DefaultValue = "{DateTime}", .Flags = editado | ffRequired},
        {.FieldName = "Seccionamento_Id", .Origin = "TicketEmbarque.Seccionamento_Id", .DataType = ftInteger,
         .DisplayLabel = "Agência", .DefaultValue = "{KySession.Seccionamento_Id}", .Flags = editado | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Agência", .DefaultValue = "{KySession.Seccionamento_Codigo}", .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do seccionamento", .DefaultValue = "{KySession.Seccionamento_Nome}",
         .Flags = ffReadOnly},
        {.FieldName = "Embarque_Id", .Origin = "TicketEmbarque.Seccionamento_Id_Embarque", .DataType = ftInteger,
         .DisplayLabel = "Embarque em", .Flags = editado | ffRequired | ffHide},
        {.FieldName = "Embarque_Codigo", .Origin = "Embarque.Codigo", .DataType = ftString,
         .DisplayLabel = "Embarque em", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) {
             // A typed code goes through the same three fields as the search button, so the stored
             // id follows the code.
             GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Embarque_Id"),
                                              QStringLiteral("Embarque_Codigo"), QStringLiteral("Embarque_Nome"), t, true);
         }},
        {.FieldName = "Embarque_Nome", .Origin = "Embarque.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do embarque", .Flags = ffReadOnly},
        {.FieldName = "Confirmado", .Origin = "TicketEmbarque.Confirmado", .DataType = ftInteger, .Alignment = faCenter,
         .DisplayLabel = "Confirmado?", .DefaultValue = Variant(0), .Flags = editado | ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "Usuario_Id", .Origin = "TicketEmbarque.Usuario_Id", .DataType = ftInteger,
         .DisplayLabel = "Usuário", .DefaultValue = "{KySession.Usuario_Id}", .Flags = editado | ffRequired},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
         .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
        {.FieldName = "TipoImpressao", .Origin = "TicketEmbarque.TipoImpressao", .DataType = ftInteger,
         .DisplayLabel = "Tipo de impressão", .DefaultValue = Variant(0), .Flags = editado | ffRequired,
         .OnChange = [this](Field&) { TipoImpressaoChange(); }},
        {.FieldName = "TipoEntrada", .Origin = "TicketEmbarque.TipoEntrada", .DataType = ftInteger,
         .DisplayLabel = "Tipo de entrada", .DefaultValue = Variant(0), .Flags = editado | ffRequired,
         .OnChange = [this](Field&) { HabilitarPaginas(); }},
    });
    // Limits the entries by the agency that registered them, not by their boarding point. It is
    // set apart from the ordinary filter, which starts as the null key test.
    dsMestre->Metadata().setConstFilter(DM->FiltroSetor(QStringLiteral("TicketEmbarque.Seccionamento_Id")));
    dsItem->setIdField(QStringLiteral("Id"));
    // Quantidade and ValorTotal have no origin column; OnCalcFields below works them out for each
    // row and they are not stored.
    dsItem->Metadata().Describe({.TableName = "TicketEmbarqueItem", .Order = "TicketEmbarqueItem.NumeroInicial"}, {
        {.FieldName = "Id", .Origin = "TicketEmbarqueItem.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "TicketEmbarque_Id", .Origin = "TicketEmbarqueItem.TicketEmbarque_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "NumeroInicial", .Origin = "TicketEmbarqueItem.NumeroInicial", .DataType = ftInteger,
         .DisplayLabel = "Nº inicial", .DisplayWidth = 12, .Flags = editado | ffRequired},
        {.FieldName = "NumeroFinal", .Origin = "TicketEmbarqueItem.NumeroFinal", .DataType = ftInteger,
         .DisplayLabel = "Nº final", .DisplayWidth = 12, .Flags = editado | ffRequired},
        {.FieldName = "ValorUnitario", .Origin = "TicketEmbarqueItem.ValorUnitario", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00##", .DisplayLabel = "Valor unitário", .DisplayWidth = 15,
         .Flags = editado | ffRequired},
        {.FieldName = "Quantidade", .DataType = ftInteger, .DisplayFormat = "#,##0", .DisplayLabel = "Quantidade",
         .DisplayWidth = 12, .Flags = ffCalc | ffReadOnly},
        {.FieldName = "ValorTotal", .DataType = ftCurrency, .DisplayFormat = "#,##0.00##", .DisplayLabel = "Total",
         .DisplayWidth = 15, .Flags = ffCalc | ffReadOnly},
    });
    dsEstoque->setIdField(QStringLiteral("Id"));
    // Ticket is text of up to 45 characters, so letters and leading zeros are kept.
    dsEstoque->Metadata().Describe({.TableName = "TicketEmbarqueEstoque", .Order = "TicketEmbarqueEstoque.Ticket"}, {
        {.FieldName = "Id", .Origin = "TicketEmbarqueEstoque.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "TicketEmbarque_Id", .Origin = "TicketEmbarqueEstoque.TicketEmbarque_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Ticket", .Origin = "TicketEmbarqueEstoque.Ticket", .DataType = ftString, .Size = 45,
         .DisplayLabel = "Ticket", .DisplayWidth = 45, .Flags = editado | ffRequired},
    });
    // clang-format on
    dsItem->OnCalcFields = [](DataSet& d) {
        const Field& ini = d.FieldByName(QStringLiteral("NumeroInicial"));
        const Field& fim = d.FieldByName(QStringLiteral("NumeroFinal"));
        const Field& valor = d.FieldByName(QStringLiteral("ValorUnitario"));
        Field& qtd = d.FieldByName(QStringLiteral("Quantidade"));
        Field& total = d.FieldByName(QStringLiteral("ValorTotal"));
        // Both results are cleared first, so a row with a missing number shows blanks and not
        // values from an earlier calculation.
        qtd.Clear();
        total.Clear();
        if (ini.IsNull() || fim.IsNull())
            return;
        // Both ends belong to the range, hence the added 1: from 100 to 149 gives 50 tickets, and
        // a range with equal ends gives one.
        const int quantidade = fim.AsInteger() - ini.AsInteger() + 1;
        qtd.setAsInteger(quantidade);
        // The total stays blank, not zero, while the price is missing or zero. With 50 tickets at
        // 0.05 it becomes 2.50.
        if (quantidade != 0 && !valor.IsNull() && valor.AsCurrency() != Currency())
            total.setAsCurrency(valor.AsCurrency() * std::int64_t(quantidade));
    };
    // One guard for all the handlers that must refuse a confirmed entry. It ignores the data set
    // it receives, because the state always belongs to the master.
    const auto guarda = [this](DataSet&) { RecusarConfirmado(); };
    dsMestre->BeforeEdit = guarda;
    // The check has to come before ExcluirTudo; otherwise the ranges would be deleted before the
    // refusal of the master.
    dsMestre->BeforeDelete = [this](DataSet&) {
        RecusarConfirmado();
        ExcluirTudo({dsItem});
    };
    // Changing a detail changes the entry, so both details follow the master's confirmed state.
    // BeforePost is left out of the loop because each detail has its own check there.
    for (TKyZDataSet* d : {dsItem, dsEstoque}) {
        d->BeforeInsert = guarda;
        d->BeforeEdit = guarda;
        d->BeforeDelete = guarda;
    }
    // Checks the range when the row is posted, once both numbers are filled in. A new row has no
    // id yet and passes 0, while an existing one passes its own id. A returned message is raised
    // on NumeroInicial, which stops the post.
    dsItem->BeforePost = [this](DataSet& d) {
        const Field& id = d.FieldByName(QStringLiteral("Id"));
        if (const auto erro =
                ConferirFaixaTicketEmbarque(*dsItem->Connection(), EntradaAtual(), id.IsNull() ? 0 : id.AsInteger(),
                                            d.FieldByName(QStringLiteral("NumeroInicial")).AsString(),
                                            d.FieldByName(QStringLiteral("NumeroFinal")).AsString()))
            RaiseFieldError(&d.FieldByName(QStringLiteral("NumeroInicial")), *erro);
    };
    // Tests the value already loaded in the master, without a query. RecusarConfirmado has asked
    // the database before the insert or edit began.
    dsEstoque->BeforePost = [this](DataSet&) {
        if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1)
            RaiseError(QStringLiteral("Este registro já foi confirmado."));
    };
    // Opened last so that the fields, filters and handlers already apply to the first load.
    dsMestre->Open();
}

// Returns 0 when the master is closed or has no record. Callers can use that as "no entry" without
// testing the data set themselves.
int TFormTicketEmbarque::EntradaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// False means either a numeric entry or no entry at all, so a caller that needs to tell them apart
// must also test for a record, as HabilitarPaginas does.
bool TFormTicketEmbarque::Alfanumerica() const
{
    return dsMestre->Active() && !dsMestre->IsEmpty()
           && dsMestre->FieldByName(QStringLiteral("TipoEntrada")).AsInteger() == 1;
}

// Asks the database and not the loaded record, because another user may have confirmed the entry
// since it was read. Raising the error inside a Before handler stops the operation that called it.
// Without a current entry there is nothing to refuse.
void TFormTicketEmbarque::RecusarConfirmado()
{
    const int id = EntradaAtual();
    if (id == 0)
        return;
    const Variant c =
        KyScalar(DM->Connection, QStringLiteral("SELECT Confirmado FROM TicketEmbarque WHERE Id = :Id"), {{"Id", id}});
    if (c.toInt() == 1)
        RaiseError(QStringLiteral("Este registro já foi confirmado."));
}

// Choosing the print type resets the entry type to match: QR code gives 1, alphanumeric, and bar
// code gives 0, numeric. TipoEntrada stays editable, so the user can still change it afterwards.
// Outside edit mode the field is not written.
void TFormTicketEmbarque::TipoImpressaoChange()
{
    // A bar code carries digits only; a QR code takes letters too, and starts as such.
    if (dsMestre->IsEditing())
        dsMestre->FieldByName(QStringLiteral("TipoEntrada"))
            .setAsInteger(dsMestre->FieldByName(QStringLiteral("TipoImpressao")).AsInteger() == 1 ? 1 : 0);
    // Needed when the record is not being edited, since TipoEntrada is then not set and its own
    // change event does not update the pages.
    HabilitarPaginas();
}

void TFormTicketEmbarque::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // Both pointers stay null until the constructor has built the pages, so a call that comes
    // earlier ends here.
    if (!pagItem || !pagEstoque)
        return;
    const bool atual = dsMestre->Active() && !dsMestre->IsEmpty();
    const bool alfa = Alfanumerica();
    // At most one detail page is enabled: ranges for TipoEntrada 0, tickets for 1. Without a
    // current record both are disabled.
    pagItem->setPageEnabled(atual && !alfa);
    pagEstoque->setPageEnabled(atual && alfa);
}

// Saves the entry, checks it, asks the user, asks for the password and only then registers the
// numbers. Declining the question or the password dialog leaves the entry saved but unconfirmed.
void TFormTicketEmbarque::Confirmar()
{
    // Pending changes are posted first, so the confirmation works on what the screen shows. The id
    // is read afterwards because a new entry may not have one before the post.
    if (dsMestre->IsEditing())
        dsMestre->Post();
    const int id = EntradaAtual();
    // Returns nothing, so an error is its only way to stop the confirmation. It runs before the
    // question so that the user is not asked about an entry that cannot be confirmed.
    ConferirConfirmacaoTicketEmbarque(DM->Connection, id);
    if (!ConfirmMsg(
            QStringLiteral("Esta operação confirma o registro.\rNão será possível alterá-lo ou excluí-lo após a "
                           "confirmação.\r\rConfirma o registro agora?")))
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    TConfirmacaoTicketEmbarque r;
    {
        // The inner block closes the wait dialog before a message or the list of ranges appears.
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        // Called as the work advances. It refreshes the dialog, ignores the two progress numbers,
        // and returns false once the user has pressed cancel.
        r = ConfirmarTicketEmbarque(DM->Connection, id, [&espera](qint64, qint64) {
            espera.Update(false);
            return !espera.Canceled();
        });
    }
    // Ranges returned here are already registered in the system. They are listed with the entry
    // and date they belong to, and the method ends without the success message.
    if (!r.Registradas.empty()) {
        // A temporary data set in memory, used only to show the conflicting ranges in the message
        // grid.
        TKyClientDataSet faixas;
        faixas.Criar(
            {{.Nome = "TicketEmbarque_Id", .Tipo = ftInteger, .Rotulo = "Entrada código", .Largura = 10},
             {.Nome = "DataHoraRegistro", .Tipo = ftDateTime, .Rotulo = "Data e hora de registro", .Largura = 12},
             {.Nome = "NumeroInicial", .Tipo = ftInteger, .Rotulo = "Nº inicial", .Largura = 8},
             {.Nome = "NumeroFinal", .Tipo = ftInteger, .Rotulo = "Nº final", .Largura = 8}});
        for (const TFaixaRegistrada& f : r.Registradas) {
            faixas.Append();
            faixas.FieldByName(QStringLiteral("TicketEmbarque_Id")).setAsInteger(f.TicketEmbarque_Id);
            faixas.FieldByName(QStringLiteral("DataHoraRegistro")).setValue(f.DataHoraRegistro);
            faixas.FieldByName(QStringLiteral("NumeroInicial")).setValue(Variant(qint64(f.NumeroInicial)));
            faixas.FieldByName(QStringLiteral("NumeroFinal")).setValue(Variant(qint64(f.NumeroFinal)));
            faixas.Post();
        }
        // Appending leaves the cursor on the last range, so it goes back to the top for display.
        faixas.First();
        MsgDadosErro(&faixas, 450, 300,
                     QStringLiteral("Já encontra-se registrada no sistema a numeração do intervalo informado."));
        return;
    }
    // The confirmation was written through the connection, so the master must be read again to
    // show Confirmado as it now stands.
    dsMestre->Refresh();
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    Assistente->setActivePage(pagMestre);
}

void TFormTicketEmbarque::navEstoqueImportarClick()
{
    // The import does not go through dsEstoque, so its BeforeInsert guard would not run. The
    // confirmed state is therefore checked here, before the user is asked to choose a file.
    RecusarConfirmado();
    if (!ConfirmMsg(QStringLiteral("Deseja importar os dados para ticket de embarque alfanumérico?")))
        return;
    TKyFileDlg dlg;
    dlg.Filter = QStringLiteral("Arquivos CSV (*.csv)|*.csv");
    if (!dlg.Execute())
        return;
    ImportarArquivo(dlg.FileName);
}

// Reads the whole file into memory, turns it into a list of tickets and adds them to the current
// entry. It does not test the confirmed state itself; navEstoqueImportarClick does so before
// calling it.
void TFormTicketEmbarque::ImportarArquivo(const QString& Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Problemas ao importar dados do estoque: ") + f.errorString());
    const QStringList tickets = TicketsDoCsv(f.readAll());
    // A file without tickets ends quietly, with neither a success message nor a warning.
    if (tickets.isEmpty())
        return;
    // Settles a row still being edited in the grid before the import writes to the same table and
    // the data set is refreshed.
    dsEstoque->CheckBrowseMode();
    TImportacaoTicketEmbarque r;
    {
        // The dialog lives only in this block, so it is gone before the closing message.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde..."), QStringLiteral("Importando dados..."));
        r = ImportarTicketsEmbarque(DM->Connection, EntradaAtual(), tickets);
    }
    // The new rows were written without the data set knowing, so an open grid has to read them
    // again.
    if (dsEstoque->Active())
        dsEstoque->Refresh();
    // Tickets that were already registered are listed by name, and this warning takes the place of
    // the success message.
    if (!r.Duplicados.isEmpty())
        WarningMsg(QStringLiteral("Alguns tickets já estão cadastrados: [ ") + r.Duplicados.join(QLatin1Char(','))
                   + QStringLiteral(" ]"));
    else
        InfoMsg(QStringLiteral("Importação finalizada com sucesso!"));
}

TFormTicketEmbarque* ExibirFormTicketEmbarque()
{
    return ShowForm<TFormTicketEmbarque>(nullptr);
}
