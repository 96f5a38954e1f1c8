/*
 * Edits payment plans on one page and their instalments on another. dsParcela reads the
 * instalments from the database and dsParcelaAfterOpen copies them into cdsParcela, the in-memory
 * set that the grid edits; SalvarParcelas writes the copy back in one transaction. Saving a plan
 * whose NParcelas differs from the number of stored instalments regenerates them, and closing
 * dsParcela then discards the old copy. FCarregando, FManterCopia and FParcelasGeradas tell the
 * event handlers which of these steps is running, while FParcelaAlterada marks unsaved changes.
 */
#include "uCadPlanoPagto.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "PlanosPagamento.h"
#include "ResourceStrings.h"
#include "SqlQuery.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRedeFormularios.h"

#include <QScopedValueRollback>
#include <QStyle>

namespace {

// %1 takes the field's display label. Both the plan's check and the instalments' checks use it,
// e.g. "Valor inválido no campo 'Prazo'".
const QString SValorInvalidoParcela = QStringLiteral("Valor inválido no campo '%1'");

} // namespace

TFCadPlanoPagto::TFCadPlanoPagto(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPlanoPagto"));
    setWindowTitle(QStringLiteral("Planos de pagamentos"));
    setHelpContext(25);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Os planos de pagamento são as definições de prazos e valores das parcelas para qualquer tipo de "
                    "negociação do sistema, tanto para as vendas a vista como as parceladas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true},
            {.Kind = ckCheckBox, .Name = "chkInativo", .Field = "Inativo", .Caption = "Inativo?", .Beside = true},
            {.Kind = ckEdit, .Name = "edtNParcelas", .Field = "NParcelas", .Caption = "Nº de parcelas", .Width = 8},
            {.Kind = ckEdit, .Name = "edtDesconto", .Field = "Desconto", .Caption = "Desconto", .Width = 10,
             .Beside = true},
            {.Kind = ckEdit, .Name = "edtAcrescimo", .Field = "Acrescimo", .Caption = "Acréscimo", .Width = 10,
             .Beside = true},
            {.Kind = ckComboEdit, .Name = "edtTipoDocto_Id", .Field = "TipoDocumento_Id", .Caption = "Tipo de documento",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtTipoDocto_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtTipoDocumento_Descricao", .Field = "TipoDocumento_Descricao", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckCheckBox, .Name = "chkUsaNaVenda", .Field = "UsaNaVenda", .Caption = "Venda?"},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Two sets for the same instalments: dsParcela talks to the database, while the grid's source
    // is cdsParcela. Posting a grid row therefore changes memory only, until SalvarParcelas runs.
    dsParcela = new TKyZDataSet(this);
    dsParcela->setObjectName(QStringLiteral("dsParcela"));
    cdsParcela = new TKyClientDataSet(this);
    cdsParcela->setObjectName(QStringLiteral("cdsParcela"));
    dtsParcela = new TKyDataSource(cdsParcela, this);
    dtsParcela->setObjectName(QStringLiteral("dtsParcela"));
    pagParcelas = MontarPagina(
        this, {.Name = "pagParcelas",
               .Title = "Parcelas",
               .Subtitle = "Define os prazos e percentuais das parcelas para o plano de pagamento corrente.",
               .Source = dtsParcela,
               .Rows = {{.Kind = ckNavigator, .Name = "navParcela", .Buttons = {nbsCustom}, .Into = &navParcela},
                        {.Kind = ckGrid, .Name = "grdParcela", .Into = &grdParcela}}});
    // The navigator is built with nbsCustom, so saving, cancelling and reloading go through these
    // three buttons and the handlers below, which treat the instalments as a whole and not row by
    // row.
    navParcelaSalvar = BotaoNavegador(
        navParcela, {.Name = "navParcelaSalvar", .Caption = "Salvar", .Icon = QStyle::SP_DialogSaveButton});
    navParcelaCancelar = BotaoNavegador(
        navParcela, {.Name = "navParcelaCancelar", .Caption = "Cancelar", .Icon = QStyle::SP_DialogCancelButton});
    navParcelaAtualizar = BotaoNavegador(
        navParcela, {.Name = "navParcelaAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    navParcelaSalvar->OnClick = [this](QObject*) { SalvarParcelas(); };
    navParcelaCancelar->OnClick = [this](QObject*) { navParcelaCancelarClick(); };
    navParcelaAtualizar->OnClick = [this](QObject*) { navParcelaAtualizarClick(); };
    // Instalments come only from the even split: the grid adds and deletes none.
    grdParcela->setExOptions(grdParcela->ExOptions().with(dgAllowInsert, false).with(dgAllowDelete, false));
    // Starting to edit a row must enable Salvar and Cancelar before anything is posted, and the
    // state change is what announces it.
    connect(dtsParcela, &DataSource::stateChange, this, [this] { AtualizarBotoesParcela(); });
    // No state change has happened yet, so the initial state of the buttons is set by hand.
    AtualizarBotoesParcela();
}

// pagParcelas is linked for opening and closing but not for paPost: its pending changes are saved
// by AssistenteActivePageChanging and FormCloseQuery.
void TFCadPlanoPagto::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagParcelas, {dsParcela}, {paOpen, paClose});
    Preparar();
}

int TFCadPlanoPagto::planoAtual() const
{
    // The plan being inserted counts: its new key is in the record once its INSERT ran.
    const bool atual = dsMestre->Active() && (dsMestre->IsEditing() || !dsMestre->IsEmpty());
    return atual ? dsMestre->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
}

void TFCadPlanoPagto::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // TipoDocumento_Id does not use this set, as it may stay empty. That is also why the table is
    // joined with LEFT JOIN: a plan without a document type still appears.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "PlanoPagto",
        .Joins = "LEFT JOIN TipoDocumento ON TipoDocumento.Id = PlanoPagto.TipoDocumento_Id",
        .Filter = "PlanoPagto.Id IS NULL", .Order = "PlanoPagto.Id"}, {
        {.FieldName = "Id", .Origin = "PlanoPagto.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "TipoDocumento_Id", .Origin = "PlanoPagto.TipoDocumento_Id", .DataType = ftInteger,
         .DisplayLabel = "Tipo de documento", .Flags = ffInsert | ffModify | ffHistory,
         .OnSetText = [this](Field&, const QString& texto) {
             // The typed text goes to TipoDocumento_Id, the stored field, and the description is
             // named so that it follows.
             GetEvento().TipoDocumentoSetText(*dsMestre, QStringLiteral("TipoDocumento_Id"),
                                              QStringLiteral("TipoDocumento_Descricao"), texto, QString(),
                                              QStringLiteral("Tipo de documento não cadastrado ou indisponível: %s"));
         }},
        {.FieldName = "TipoDocumento_Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "UsaNaVenda", .Origin = "PlanoPagto.Venda", .DataType = ftSmallint, .DefaultValue = 0,
         .Flags = editado},
        {.FieldName = "Inativo", .Origin = "PlanoPagto.Inativo", .DataType = ftSmallint, .DefaultValue = 0,
         .Flags = editado},
        {.FieldName = "Descricao", .Origin = "PlanoPagto.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .Flags = editado},
        {.FieldName = "NParcelas", .Origin = "PlanoPagto.NParcelas", .DataType = ftInteger, .DisplayLabel = "Nº parcelas",
         .DefaultValue = 1, .Flags = editado,
         .OnSetText = [this](Field& f, const QString& texto) { nParcelasSetText(f, texto); }},
        {.FieldName = "Desconto", .Origin = "PlanoPagto.Desconto", .DataType = ftCurrency, .DisplayFormat = "#,##0.00%",
         .DefaultValue = 0, .Flags = editado},
        {.FieldName = "Acrescimo", .Origin = "PlanoPagto.Acrescimo", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00%", .DisplayLabel = "Acréscimo", .DefaultValue = 0, .Flags = editado},
    });
    // clang-format on
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    // A plan goes with its instalments: deleted before it, regenerated after it, in its transaction.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirParcelasPlano(*dsMestre->Connection(), planoAtual());
    };
    // AfterUpdate does the database work and AfterPost the part that concerns the screen;
    // FParcelasGeradas carries the outcome from one to the other.
    dsMestre->AfterUpdate = [this](DataSet&, TUpdateKind kind) { dsMestreAfterUpdate(kind); };
    dsMestre->AfterPost = [this](DataSet&) { dsMestreAfterPost(); };

    // One connection for both sets, so instalment writes and plan writes are seen by the same
    // transactions.
    dsParcela->setConnection(dsMestre->Connection());
    dsParcela->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsParcela->Metadata().Describe({.TableName = "PlanoPagtoParcelas", .ConstFilter = "PlanoPagto_Id = :PlanoPagto_Id",
                                    .Order = "Id"}, {
        {.FieldName = "Id", .Origin = "PlanoPagtoParcelas.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "PlanoPagto_Id", .Origin = "PlanoPagtoParcelas.PlanoPagto_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide | ffHistory},
        {.FieldName = "NParcela", .Origin = "PlanoPagtoParcelas.NParcela", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHide | ffRequired | ffHistory},
        {.FieldName = "Prazo", .Origin = "PlanoPagtoParcelas.Prazo", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffRequired | ffHistory},
        {.FieldName = "Percentual", .Origin = "PlanoPagtoParcelas.PercentualPagamento", .DataType = ftCurrency,
         .Flags = ffInsert | ffModify | ffRequired | ffHistory},
    });
    // clang-format on
    dsParcela->Params().Add(QStringLiteral("PlanoPagto_Id"));
    // The parameter is set at each opening, so reopening dsParcela is enough to move to the
    // current plan. Without a plan it is null, and an SQL comparison with null matches no row, so
    // the list is empty.
    dsParcela->BeforeOpen = [this](DataSet&) {
        const int plano = planoAtual();
        dsParcela->ParamByName("PlanoPagto_Id").setValue(plano ? Variant(plano) : Variant::null());
    };
    // SalvarParcelas reopens dsParcela under FManterCopia after a failed save; rebuilding the copy
    // then would throw away what the user typed.
    dsParcela->AfterOpen = [this](DataSet&) {
        if (!FManterCopia)
            dsParcelaAfterOpen();
    };
    dsParcela->AfterClose = [this](DataSet&) {
        if (FManterCopia)
            return;
        // An ordinary close drops the copy together with its unsaved mark, so no changes of one
        // plan are left over for the next.
        FParcelaAlterada = false;
        cdsParcela->Close();
        AtualizarBotoesParcela();
    };
    dsParcela->BeforePost = [this](DataSet&) {
        dsParcela->ForceValue(QStringLiteral("PlanoPagto_Id"), Variant(planoAtual()));
    };

    // Only the loading in dsParcelaAfterOpen may append; an insert from the grid is aborted.
    cdsParcela->BeforeInsert = [this](DataSet&) {
        if (!FCarregando)
            throw EAbort();
    };
    // Stored rows are loaded without validation, so one outside the accepted range can still be
    // shown and corrected.
    cdsParcela->BeforePost = [this](DataSet&) {
        if (!FCarregando)
            cdsParcelaBeforePost();
    };
    // Posts made while loading are not changes by the user; counting them would enable Salvar
    // right after opening.
    cdsParcela->AfterPost = [this](DataSet&) {
        if (FCarregando)
            return;
        FParcelaAlterada = true;
        AtualizarBotoesParcela();
    };
    dsMestre->Open();
}

// Assigns the text first and compares converted values, so " 3 " typed over 3 is no change and
// raises no question. Only dsEdit asks, since a plan being inserted has no instalments to lose. On
// refusal the earlier value is put back.
void TFCadPlanoPagto::nParcelasSetText(Field& Campo, const QString& Texto)
{
    const Variant antes = Campo.Value();
    Campo.setAsString(Texto.trimmed());
    if (dsMestre->State() == TDataSetState::dsEdit && !TKyZDataSet::SameValue(Campo.Value(), antes)
        && !ConfirmMsg(QStringLiteral("A alteração do número de parcelas faz com que o parcelamento seja recalculado e "
                                      "ajustes manuais podem ser necessários.\r\rConfirma a alteração?")))
        Campo.setValue(antes);
}

void TFCadPlanoPagto::dsMestreBeforePost()
{
    // Cleared at the start of each post: if an earlier one generated instalments and then failed,
    // AfterPost did not run and the flag would still be set.
    FParcelasGeradas = false;
    Field& n = dsMestre->FieldByName(QStringLiteral("NParcelas"));
    // Accepts 1 up to and including MaxParcelasPlano, so 0 is refused. Null passes this check and
    // is left to the field's ffRequired flag.
    if (!n.IsNull() && (n.AsInteger() < 1 || n.AsInteger() > MaxParcelasPlano))
        RaiseFieldError(&n, SValorInvalidoParcela.arg(n.DisplayLabel()));
}

// Runs after the plan's row is written, because a new plan has its key only then. Deletion returns
// early, as BeforeUpdate has already removed the instalments.
void TFCadPlanoPagto::dsMestreAfterUpdate(TUpdateKind Kind)
{
    if (Kind == ukDelete)
        return;
    SqlConnection& c = *dsMestre->Connection();
    const int plano = planoAtual();
    const int n = dsMestre->FieldByName(QStringLiteral("NParcelas")).AsInteger();
    // Compares with the rows actually stored. A new plan has none, so any accepted number
    // generates them; going from 3 to 4 generates them anew; changing only the description finds 3
    // against 3 and leaves manual adjustments alone.
    if (ContarParcelasPlano(c, plano) == n)
        return;
    GerarParcelasPlano(c, plano, n);
    FParcelasGeradas = true;
}

// Closing dsParcela drops the outdated copy through AfterClose. The message waits until here
// because a dialog in AfterUpdate would hold the transaction open while the user reads it.
void TFCadPlanoPagto::dsMestreAfterPost()
{
    if (!FParcelasGeradas)
        return;
    FParcelasGeradas = false;
    dsParcela->Close();
    WarningMsg(QStringLiteral("O parcelamento foi gerado, mas ajustes manuais podem ser necessários."));
}

// Rebuilds the grid's copy from the rows just read. The copy keeps each Id, hidden, because
// SalvarParcelas finds the database row by it.
void TFCadPlanoPagto::dsParcelaAfterOpen()
{
    // Restored on leaving the method, even by an exception; otherwise the handlers of cdsParcela
    // would go on treating user edits as loading.
    QScopedValueRollback carregando(FCarregando, true);
    FParcelaAlterada = false;
    cdsParcela->Criar({
        {"Id", ftInteger, 0, nullptr, 0, coOculto},
        {"NParcela", ftInteger, 0, "Nº parcela", 10, coSomenteLeitura},
        {"Prazo", ftInteger, 0, "Prazo", 10},
        {"Percentual", ftCurrency, 0, "Percentual", 12},
    });
    for (const char* c : {"Id", "Prazo", "Percentual"})
        cdsParcela->FieldByName(QLatin1String(c)).setRequired(true);
    cdsParcela->FieldByName(QStringLiteral("NParcela")).setAlignment(TAlignment::Center);
    cdsParcela->FieldByName(QStringLiteral("Percentual")).setDisplayFormat(QStringLiteral("#,##0.00%"));
    {
        DisabledControls quieto(*cdsParcela);
        DisabledControls quietoBanco(*dsParcela, DisabledControls::RestoreCursor);
        int numero = 0;
        for (dsParcela->First(); !dsParcela->Eof(); dsParcela->Next()) {
            cdsParcela->Append();
            cdsParcela->ForceValue(QStringLiteral("Id"), dsParcela->FieldByName(QStringLiteral("Id")).Value());
            // Numbered by position in Id order and not from the stored NParcela: rows with Ids 15,
            // 18 and 21 show 1, 2 and 3. The number is for display; SalvarParcelas does not write
            // it back.
            cdsParcela->ForceValue(QStringLiteral("NParcela"), Variant(++numero));
            cdsParcela->ForceValue(QStringLiteral("Prazo"), dsParcela->FieldByName(QStringLiteral("Prazo")).Value());
            cdsParcela->ForceValue(QStringLiteral("Percentual"),
                                   dsParcela->FieldByName(QStringLiteral("Percentual")).Value());
            cdsParcela->Post();
        }
    }
    // The appends leave the cursor on the last instalment.
    cdsParcela->First();
    AtualizarBotoesParcela();
}

// Checks one row as it is posted; the total is left to SalvarParcelas, since it cannot be right
// while the user is still moving percentages between rows. A Prazo of 0 is accepted, a negative
// one is not.
void TFCadPlanoPagto::cdsParcelaBeforePost()
{
    Field& prazo = cdsParcela->FieldByName(QStringLiteral("Prazo"));
    if (!prazo.IsNull() && prazo.AsInteger() < 0)
        RaiseFieldError(&prazo, SValorInvalidoParcela.arg(prazo.DisplayLabel()));
    Field& percentual = cdsParcela->FieldByName(QStringLiteral("Percentual"));
    if (percentual.IsNull())
        return;
    // Rounded before the range is tested, and the rounded value is kept: 0.004 becomes 0.00 and is
    // refused, 100.004 becomes 100.00 and is accepted.
    const Currency parte = percentual.AsCurrency().rounded(2);
    percentual.setAsCurrency(parte);
    if (parte <= Currency(0) || parte > Currency(100))
        RaiseFieldError(&percentual, SValorInvalidoParcela.arg(percentual.DisplayLabel()));
}

// Unsaved work is either a posted change or a row still being edited. Other methods read
// navParcelaSalvar->isEnabled() as that very test, so this must run whenever FParcelaAlterada
// changes.
void TFCadPlanoPagto::AtualizarBotoesParcela()
{
    const bool alterado = FParcelaAlterada || cdsParcela->State() == TDataSetState::dsEdit;
    navParcelaSalvar->setEnabled(alterado);
    navParcelaCancelar->setEnabled(alterado);
    navParcelaAtualizar->setEnabled(true);
}

// The work is done by the events: closing discards the copy and its unsaved mark, and opening
// reads the current plan and fills a new copy.
void TFCadPlanoPagto::RecarregarParcelas()
{
    dsParcela->Close();
    dsParcela->Open();
}

void TFCadPlanoPagto::SalvarParcelas()
{
    // Settles a row still being edited first, so that it passes cdsParcelaBeforePost and counts in
    // the sum.
    cdsParcela->CheckBrowseMode();
    // The comparison is exact: three instalments of 33.33 give 99.99 and are refused, so one of
    // them has to be 33.34.
    if (SumCurrency(*cdsParcela, QStringLiteral("Percentual")) != Currency(100))
        RaiseError(QStringLiteral("O total das parcelas deve ser igual a 100%"));
    {
        DisabledControls quieto(*cdsParcela, DisabledControls::RestoreCursor);
        try {
            // Declared inside the try, so a failure on any row leaves without the commit, and tx
            // is already destroyed when the catch block starts.
            SqlTransaction tx(*dsParcela->Connection());
            for (cdsParcela->First(); !cdsParcela->Eof(); cdsParcela->Next()) {
                // An instalment gone meanwhile (the plan regenerated elsewhere) is never saved as if found.
                if (!dsParcela->Locate(QStringLiteral("Id"), cdsParcela->FieldByName(QStringLiteral("Id")).Value()))
                    throw EDatabaseError(resText(ResText::RecordChanged));
                dsParcela->Edit();
                // Only the two columns the user can edit are copied back.
                for (const char* c : {"Prazo", "Percentual"})
                    dsParcela->ForceValue(QLatin1String(c), cdsParcela->FieldByName(QLatin1String(c)).Value());
                dsParcela->Post();
            }
            tx.commit();
        } catch (...) {
            // The failing row may still be in edit, and the set is reopened below.
            if (dsParcela->IsEditing())
                dsParcela->Cancel();
            // What the database kept, under the copy the user still edits.
            QScopedValueRollback manter(FManterCopia, true);
            // A failure to reopen is swallowed here so that the error rethrown below is the one
            // that stopped the save.
            try {
                dsParcela->ReOpen();
            } catch (...) {
            }
            throw;
        }
    }
    // Reached only after a successful commit. After a failure the mark stays, so the buttons
    // remain enabled and the user can correct and save again.
    FParcelaAlterada = false;
    AtualizarBotoesParcela();
}

// Answering No clears the mark and cancels the row in edit, but rows already posted keep their new
// values in the copy; navParcelaAtualizarClick reloads right afterwards. An error while saving
// goes on to the caller.
void TFCadPlanoPagto::VerificarSalvarParcelas()
{
    if (navParcelaSalvar->isEnabled()) {
        if (ConfirmMsg(QStringLiteral("Deseja salvar as alterações?"))) {
            SalvarParcelas();
        } else {
            if (cdsParcela->IsEditing())
                cdsParcela->Cancel();
            FParcelaAlterada = false;
        }
    }
    AtualizarBotoesParcela();
}

// Needs no reset of FParcelaAlterada, as closing dsParcela in RecarregarParcelas does it.
void TFCadPlanoPagto::navParcelaCancelarClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja cancelar as alterações?")))
        return;
    if (cdsParcela->IsEditing())
        cdsParcela->Cancel();
    RecarregarParcelas();
}

// Offers to save first, because reloading replaces the copy.
void TFCadPlanoPagto::navParcelaAtualizarClick()
{
    VerificarSalvarParcelas();
    RecarregarParcelas();
}

// Leaving the instalments page saves without asking. It comes before the inherited handler because
// closing dsParcela would discard the copy, and a refused save, such as a total of 99.99, throws
// before that handler is reached.
void TFCadPlanoPagto::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    if (Assistente->activePage() == pagParcelas && ToPage != pagParcelas && navParcelaSalvar->isEnabled())
        SalvarParcelas();
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
}

// Asks about unsaved instalments only if the inherited check lets the form close.
void TFCadPlanoPagto::FormCloseQuery(bool& CanClose)
{
    TFBaseAssDBMap::FormCloseQuery(CanClose);
    if (CanClose)
        VerificarSalvarParcelas();
}

// Sets the id and its description together, as typing the id does; leaving the search without a
// choice changes nothing.
void TFCadPlanoPagto::edtTipoDocto_IdButtonClick()
{
    TTipoDocumento t;
    if (!GetBusca().TipoDocumento(t, false))
        return;
    ForcarEscolha(*dsMestre, {{"TipoDocumento_Id", Variant(t.Id)}, {"TipoDocumento_Descricao", Variant(t.Descricao)}});
}

// Replaces the opening condition on a null key with the chosen plan, e.g. "PlanoPagto.Id = 12".
// The table name is needed because TipoDocumento has an Id as well.
void TFCadPlanoPagto::navMestreLocalizarClick()
{
    TPlanoPagto p;
    if (GetBusca().PlanoPagto(p, false))
        Filtrar(dsMestre, QStringLiteral("PlanoPagto.Id = ") + QString::number(p.Id));
}

TFCadPlanoPagto* ExibirCadPlanoPagto()
{
    return ShowForm<TFCadPlanoPagto>(nullptr);
}
