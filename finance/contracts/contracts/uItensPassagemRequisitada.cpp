/*
 * Keeps two lists of a contract, its states and its itineraries, as detail datasets linked by
 * Contrato_Id. The constructor obtains the datasets from the form, Linhas describes the bands and
 * says where the built controls are to be stored, Ligar hooks behaviour onto those controls, and
 * Preparar defines the fields and joins. State rows are filled in through their grid, by typing or
 * by search, while itinerary rows are assembled in code from a dialog's result. Cloning and
 * contract deletion work through the datasets' connection instead of row by row, so they do not
 * pass through the dataset hooks.
 */
#include "uItensPassagemRequisitada.h"

#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "PassagemRequisitada.h"
#include "SqlTransaction.h"
#include "uBaseCont.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uItinerarioDlg.h"

// The form is held by reference and must outlive this object. The datasets are created here
// because Linhas copies the dtsUF and dtsItinerario pointers into its rows.
TItensPassagemRequisitada::TItensPassagemRequisitada(TFBaseCont& Form, const QString& TipoContrato, bool QuantidadeUF)
    : FForm(Form), FTipo(TipoContrato), FQuantidadeUF(QuantidadeUF)
{
    dsUF = Form.CriarDetalhe("UF", dtsUF, QStringLiteral("Contrato_Id"));
    dsItinerario = Form.CriarDetalhe("Itinerario", dtsItinerario, QStringLiteral("Contrato_Id"));
}

// The Into entries hold the addresses of this object's members, so the object must stay where it
// is until the page has been built from these rows. Building the page is what gives navUF, grdUF
// and the other control pointers a value.
std::vector<TKyLayoutRow> TItensPassagemRequisitada::Linhas()
{
    // clang-format off
    return {
        {.Kind = ckGroup, .Name = "grpEstados", .Caption = "Estados", .Rows = {
            {.Kind = ckNavigator, .Name = "navUF",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Source = dtsUF,
             .Into = &navUF},
            {.Kind = ckGrid, .Name = "grdUF", .Lines = 5, .Source = dtsUF, .Into = &grdUF},
        }},
        {.Kind = ckGroup, .Name = "grpItinerarios", .Caption = "Itinerários", .Rows = {
            {.Kind = ckNavigator, .Name = "navItinerario", .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh},
             .Source = dtsItinerario, .Into = &navItinerario},
            {.Kind = ckGrid, .Name = "grdItinerario", .Source = dtsItinerario, .Into = &grdItinerario},
        }},
    };
    // clang-format on
}

// Must run after the page is built from Linhas: the navigator and grid pointers are null until
// then and are used here without a test. The handlers capture this, so they are valid only while
// the object lives.
void TItensPassagemRequisitada::Ligar()
{
    navUF->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    navItinerario->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    navUFClonar = navUF->AddButton(QStringLiteral("navUFClonar"), QStringLiteral("Clonar"));
    navItinerarioClonar = navItinerario->AddButton(QStringLiteral("navItinerarioClonar"), QStringLiteral("Clonar"));
    navUFClonar->OnClick = [this](QObject*) { ClonarUFs(); };
    navItinerarioClonar->OnClick = [this](QObject*) { ClonarItinerarios(); };
    // A new itinerary comes from the itinerary dialog, never from a blank row.
    FEventos.Ligar(navItinerario, &TKywwDBNavigator::BeforeAction, [this](TKywwNavButtonStyle estilo) {
        // Delete, edit and refresh go on to the navigator's own action.
        if (estilo != nbsInsert)
            return;
        NovoItinerario();
        // Raised whether the dialog was accepted or cancelled. NovoItinerario has already done the
        // whole job, and returning normally would let the navigator go on with its own insert and
        // add a second, empty row.
        throw EAbort();
    });
    // Takes the insert option away from the grid, which would otherwise be a way round the dialog.
    grdItinerario->setExOptions(grdItinerario->ExOptions() >> dgAllowInsert);
    // Tab walks the columns of the states' grid while it edits.
    grdUF->setOptions(grdUF->Options() << dgTabs);
    grdUF->setCharCase(ecUpperCase);
    // The button in the cell is what leads to grdUFEditButtonClick.
    grdUF->SetButtonStyle(QStringLiteral("UF_Sigla"), cbsEllipsis);
    FEventos.Ligar(grdUF, &TDBGrid::OnEditButtonClick, [this](TDBGrid&) {
        try {
            grdUFEditButtonClick();
        } catch (...) {
            // A failure in the search is dealt with here, so it does not leave the grid's event
            // handler.
            HandleControlException();
        }
    });
    // Hooking the dataset instead of the buttons makes the check cover changes started from the
    // grid too.
    for (DataSetNotifyEvent DataSet::*evento : {&DataSet::BeforeInsert, &DataSet::BeforeEdit, &DataSet::BeforeDelete})
        FEventos.Ligar(dsUF, evento, [this](DataSet&) { FForm.VerificarPendente(); });
    // The Append in NovoItinerario triggers this hook as well, so the check runs once before the
    // dialog and again when the row is added.
    for (DataSetNotifyEvent DataSet::*evento : {&DataSet::BeforeInsert, &DataSet::BeforeEdit, &DataSet::BeforeDelete})
        FEventos.Ligar(dsItinerario, evento, [this](DataSet&) { FForm.VerificarPendente(); });
    // Total has no column in the table and is worked out from the row itself. With Valor 45.50 and
    // Quantidade 3 it gives 136.50.
    FEventos.Ligar(dsItinerario, &DataSet::OnCalcFields, [this](DataSet&) {
        const Field& q = dsItinerario->FieldByName(QStringLiteral("Quantidade"));
        const Currency valor = dsItinerario->FieldByName(QStringLiteral("Valor")).AsCurrency();
        dsItinerario->FieldByName(QStringLiteral("Total")).setAsCurrency((valor * q.AsInteger()).rounded(2));
    });
}

void TItensPassagemRequisitada::Preparar()
{
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // For values set by code: they go in with a new row, but the user neither sees nor edits them.
    const TKyMetaFieldFlags doMestre = ffInsert | ffReadOnly | ffHide;
    // Receives what is typed in UF_Sigla. The id and name fields are passed along with it, because
    // UF_Id is what the table keeps, while the letters and the name come from the join.
    const auto uf = [this](Field&, const QString& texto) {
        GetEvento().UFSetText(*dsUF, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"), QStringLiteral("UF_Nome"),
                              QString(), texto);
    };
    // clang-format off
    dsUF->Metadata().Describe({.TableName = "PassagemRequisitadaUF",
                               .Joins = "LEFT JOIN UF ON UF.Id = PassagemRequisitadaUF.UF_Id",
                               .Order = "PassagemRequisitadaUF.Id"}, {
        {.FieldName = "Id", .Origin = "PassagemRequisitadaUF.Id", .DataType = ftInteger, .DisplayWidth = 6,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "PassagemRequisitadaUF.Contrato_Id", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "UF_Id", .Origin = "PassagemRequisitadaUF.UF_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF", .DisplayWidth = 6,
         .Flags = ffRequired, .OnSetText = uf},
        {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "Nome da UF",
         .DisplayWidth = 20, .Flags = ffReadOnly},
    });
    // Added after Describe, so the quantity comes last among the fields. Without the flag the
    // field does not exist in the dataset, and code must not look it up by name.
    if (FQuantidadeUF)
        dsUF->Metadata().AddFields({
            {.FieldName = "Quantidade", .Origin = "PassagemRequisitadaUF.Quantidade", .DataType = ftInteger,
             .DisplayLabel = "Quantidade", .DisplayWidth = 8, .Flags = editado},
        });
    // The value is typed only by the users who may change it.
    const TKyMetaFieldFlags valor = DM->ActionList.Permitido("actAlterarValorItinerarioPassagem")
                                        ? editado : ffInsert | ffReadOnly;
    // Reading uses the alias Itinerario, so UpdateTable gives the real table name for writing.
    // Seccionamento is joined four times, each under its own alias, since one itinerary refers to
    // up to four sections. LEFT JOIN keeps rows where some of these are null.
    dsItinerario->Metadata().Describe({.TableName = "PassagemRequisitadaItinerario Itinerario",
        .UpdateTable = "PassagemRequisitadaItinerario",
        .Joins = "LEFT JOIN Seccionamento SeccInicial ON SeccInicial.Id = Itinerario.Seccionamento_Id_Origem"
                 " LEFT JOIN Seccionamento SeccFinal ON SeccFinal.Id = Itinerario.Seccionamento_Id_Destino"
                 " LEFT JOIN Seccionamento SeccEmbarque ON SeccEmbarque.Id = Itinerario.Seccionamento_Id_Embarque"
                 " LEFT JOIN Seccionamento SeccDesembarque"
                 " ON SeccDesembarque.Id = Itinerario.Seccionamento_Id_Desembarque",
        .Order = "Itinerario.Id"}, {
        {.FieldName = "Id", .Origin = "Itinerario.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "Itinerario.Contrato_Id", .DataType = ftInteger, .Flags = doMestre},
        {.FieldName = "TipoVeiculo_Id", .Origin = "Itinerario.TipoVeiculo_Id", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccInicial_Id", .Origin = "Itinerario.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "SeccEmbarque_Id", .Origin = "Itinerario.Seccionamento_Id_Embarque", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccEmbarque_Nome", .Origin = "SeccEmbarque.Nome", .DataType = ftString,
         .DisplayLabel = "Embarque", .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Id", .Origin = "Itinerario.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "SeccDesembarque_Id", .Origin = "Itinerario.Seccionamento_Id_Desembarque", .DataType = ftInteger,
         .Flags = doMestre},
        {.FieldName = "SeccDesembarque_Nome", .Origin = "SeccDesembarque.Nome", .DataType = ftString,
         .DisplayLabel = "Desembarque", .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "Quantidade", .Origin = "Itinerario.Quantidade", .DataType = ftInteger,
         .DisplayLabel = "Quantidade", .DisplayWidth = 8, .Flags = editado},
        {.FieldName = "Valor", .Origin = "Itinerario.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .DisplayWidth = 10, .Flags = valor},
        {.FieldName = "Total", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Total",
         .DisplayWidth = 12, .Flags = ffReadOnly | ffCalc},
        {.FieldName = "Parcial", .Origin = "Itinerario.Parcial", .DataType = ftInteger, .DefaultValue = 0,
         .Flags = doMestre},
    });
    // clang-format on
}

// Gathers everything in the dialog before touching the dataset, so cancelling leaves no row
// behind. Once the dialog is accepted, the row is appended, filled and posted in one go.
void TItensPassagemRequisitada::NovoItinerario()
{
    // Neither check returns a result that is used here, so only an exception can stop the method.
    // Running them first spares the user from filling in the dialog in vain.
    FForm.VerificarRegistro();
    FForm.VerificarPendente();
    TItinerario it;
    if (!ExecutarItinerarioDlg(it))
        return;
    // Append needs an open dataset.
    if (!dsItinerario->Active())
        dsItinerario->Open();
    dsItinerario->Append();
    try {
        // ForceValue is used because most of the fields filled here are flagged ffReadOnly, as
        // Valor also is for users without the permission.
        const auto forcar = [this](const char* campo, const Variant& valor) {
            dsItinerario->ForceValue(QLatin1String(campo), valor);
        };
        forcar("TipoVeiculo_Id", Variant(it.TipoVeiculo_Id));
        // Each prefix must match the field names in Preparar: "SeccInicial" becomes SeccInicial_Id
        // and SeccInicial_Nome. Renaming a field there means changing it here too.
        const std::pair<const char*, const TSeccionamento*> secoes[] = {{"SeccInicial", &it.SeccInicial},
                                                                        {"SeccEmbarque", &it.SeccEmbarque},
                                                                        {"SeccFinal", &it.SeccFinal},
                                                                        {"SeccDesembarque", &it.SeccDesembarque}};
        for (const auto& [prefixo, s] : secoes) {
            const QString p = QLatin1String(prefixo);
            // A section that was not chosen is stored as null and not as 0: an Id of 7 is written
            // as 7, an Id of 0 as null.
            dsItinerario->ForceValue(p + QStringLiteral("_Id"), s->Id > 0 ? Variant(s->Id) : Variant::null());
            // The name belongs to the joined table and is set only so that the grid can show it at
            // once.
            dsItinerario->ForceValue(p + QStringLiteral("_Nome"), Variant(s->Nome));
        }
        forcar("Quantidade", Variant(1));
        // The value is worked out once and stored in the row; only Total is recalculated
        // afterwards.
        forcar("Valor", Variant(ValorItinerario(it.Tarifa, it.Seguro, it.Adicional, it.DescontoRecurso)));
        forcar("Parcial", Variant(0));
        dsItinerario->Post();
    } catch (...) {
        // Leaves insert mode and drops the half-filled row before the error goes on to the caller.
        dsItinerario->Cancel();
        throw;
    }
}

int TItensPassagemRequisitada::contratoOrigem()
{
    TContrato c;
    if (!GetBusca().Contrato(c, FTipo, QString()))
        return 0;
    return c.Id;
}

// Copies the states of a contract picked in the search into the current one.
void TItensPassagemRequisitada::ClonarUFs()
{
    FForm.VerificarRegistro();
    // Called explicitly because the copy does not go through dsUF, whose hooks would otherwise
    // make this check.
    FForm.VerificarPendente();
    const int origem = contratoOrigem();
    if (origem <= 0)
        return;
    ClonarUFsContrato(*dsUF->Connection(), origem, FForm.ContratoAtual());
    // The rows were added behind the dataset's back, so it is closed and opened again to read
    // them.
    dsUF->Close();
    dsUF->Open();
}

// Follows the same steps as ClonarUFs, with the itineraries' own copy routine and dataset.
void TItensPassagemRequisitada::ClonarItinerarios()
{
    FForm.VerificarRegistro();
    FForm.VerificarPendente();
    const int origem = contratoOrigem();
    if (origem <= 0)
        return;
    ClonarItinerariosContrato(*dsItinerario->Connection(), origem, FForm.ContratoAtual());
    dsItinerario->Close();
    dsItinerario->Open();
}

void TItensPassagemRequisitada::grdUFEditButtonClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    // The three fields are set together so that the stored id always agrees with the letters and
    // name on screen. A cancelled search has already returned, leaving the row as it was.
    PreencherDaBusca(*dsUF,
                     {{"UF_Id", Variant(uf.Id)}, {"UF_Sigla", Variant(uf.Sigla)}, {"UF_Nome", Variant(uf.Nome)}});
}

// Runs plain SQL, so the BeforeDelete hooks do not fire and the open datasets are not refreshed.
// It starts no transaction itself: outside the caller's, a failure in the second statement could
// leave the states deleted and the itineraries still there.
void TItensPassagemRequisitada::ExcluirDoContrato(int Contrato_Id)
{
    const SqlBinds id = {{"Id", Contrato_Id}};
    SqlConnection& c = *dsUF->Connection();
    KyExecSQL(c, QStringLiteral("DELETE FROM PassagemRequisitadaUF WHERE Contrato_Id = :Id"), id);
    KyExecSQL(c, QStringLiteral("DELETE FROM PassagemRequisitadaItinerario WHERE Contrato_Id = :Id"), id);
}
