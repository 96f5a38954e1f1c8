/*
 * Builds a two-page form over the fare validities and their coefficients and guards what may be
 * written to them. Changes pass through dataset events set in Preparar: the Before events ask for
 * confirmation and stop the operation by raising EAbort, and the OnSetText handlers turn a typed
 * code into the fields that belong with it. A coefficient points to the vehicle and floor rows of
 * one authority, which is why the authority of a validity is held fixed once coefficients exist.
 * The form opens without rows, and a search then filters it to one validity. Copying add-ons is a
 * separate path from the popup menu that works on two validities picked from a query, not on the
 * current record.
 */
#include "uCadVigenciaTarifa.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "VigenciasTarifa.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uGerarCoeficienteTarifarioDlg.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uRedeFormularios.h"

#include <QAction>
#include <QMenu>

namespace {

// Raised by two checks, the early one while the user edits and the locked one when the change is
// written, so both refuse with the same words.
const QString SPoderConcedenteFixo = QStringLiteral("Não é permitido alterar o poder concedente.");

// The validities a copy of add-ons chooses from, with their authority.
const QString SVigenciasCopia = QStringLiteral(R"(
    SELECT PoderConcedente.Descricao AS PoderConcedente_Descricao, VigenciaTarifa.Id AS VigenciaTarifa_Id,
           VigenciaTarifa.VigenciaTarifaData AS VigenciaTarifa_Data
      FROM VigenciaTarifa
      JOIN PoderConcedente ON PoderConcedente.Id = VigenciaTarifa.PoderConcedente_Id
     %1
     ORDER BY PoderConcedente.Descricao, VigenciaTarifa.VigenciaTarifaData)");

// The user's pick of one validity in the row-picking window: its id and date, or nothing.
std::optional<TVigenciaTarifaData> escolherVigencia(const QString& condicao, const SqlBinds& binds,
                                                    const QString& titulo)
{
    // condicao takes the place of %1 and is either empty, which lists the validities of all
    // authorities, or a whole WHERE clause whose parameters come in binds.
    auto q = KyOpenQuery(DM->Connection, SVigenciasCopia.arg(condicao), binds);
    SetFieldsDisplay(*q,
                     {{"PoderConcedente_Descricao", "Poder concedente", 30}, {"VigenciaTarifa_Data", "Vigência", 10}});
    // The id column is hidden from the user but has to stay in the query, as it is read from the
    // chosen row below.
    q->FieldByName("VigenciaTarifa_Id").setVisible(false);
    // The window works on the query itself, so the pick is the query's current record when it
    // returns. The IsEmpty test keeps the fields from being read when there was no row to pick.
    if (!MsgDadosSelecionar(q.get(), 310, 300, titulo, QString()) || q->IsEmpty())
        return std::nullopt;
    return TVigenciaTarifaData{q->FieldByName("VigenciaTarifa_Id").AsInteger(),
                               q->FieldByName("VigenciaTarifa_Data").AsDateTime()};
}

} // namespace

// The order matters here: the detail dataset and its source must exist before the coefficient page
// that is bound to them, and the navigator must exist before the "Gerar" button is added to it.
TFCadVigenciaTarifa::TFCadVigenciaTarifa(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadVigenciaTarifa"));
    setWindowTitle(QStringLiteral("Tarifa por coeficiente"));
    setBorderIcons(biSystemMenu | biMinimize);
    setHelpContext(17);
    setMinimumSize(760, 460);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de tarifa por coeficiente.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtPoderConcedente_Id", .Field = "PoderConcedente_Id",
             .Caption = "Poder concedente", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtPoderConcedente_IdButtonClick(); }, .Into = &edtPoderConcedente_Id},
            {.Kind = ckEdit, .Name = "edtPoderConcedente_Descricao", .Field = "PoderConcedente_Descricao",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckDatePicker, .Name = "edtVigenciaTarifaData", .Field = "VigenciaTarifaData",
             .Caption = "Data de vigência", .Width = 12},
            {.Kind = ckEdit, .Name = "edtTarifaMinima", .Field = "TarifaMinima", .Caption = "Tarifa mínima",
             .Width = 12},
            {.Kind = ckCheckBox, .Name = "chkTemporario", .Field = "Temporario",
             .Caption = "Coeficientes tarifários temporários"},
        }});
    // clang-format on
    pagMestre->setHelpContext(118);
    // The pointer is filled through .Into while the page is built, so this cannot move above
    // MontarPagina.
    setActiveControl(edtPoderConcedente_Id);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    mniCopiarAdicionalTarifa = new QAction(QStringLiteral("Copiar adicionais de tarifa"), popMestre);
    mniCopiarAdicionalTarifa->setObjectName(QStringLiteral("mniCopiarAdicionalTarifa"));
    // Both insertions go before mniSepAjuda, so the menu reads: new separator, copy action,
    // mniSepAjuda. Swapping the two calls would put the action above its separator.
    popMestre->insertSeparator(mniSepAjuda);
    popMestre->insertAction(mniSepAjuda, mniCopiarAdicionalTarifa);
    KyConnect(mniCopiarAdicionalTarifa, &QAction::triggered, this, [this] { CopiarAdicionaisTarifa(); });

    // Creates the coefficient dataset as a detail tied to the validity by VigenciaTarifa_Id and
    // sets dtsCoeficiente, which the page, the grid and the stateChange connection below use.
    dsCoeficiente = CriarDetalhe("Coeficiente", dtsCoeficiente, QStringLiteral("VigenciaTarifa_Id"));
    pagCoeficiente =
        MontarPagina(this, {.Name = "pagCoeficiente",
                            .Title = "Coeficientes",
                            .Subtitle = "Cadastro e manutenção dos coeficientes tarifários.",
                            .Source = dtsCoeficiente,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navCoeficiente",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navCoeficiente},
                                     {.Kind = ckGrid, .Name = "grdCoeficiente", .Into = &grdCoeficiente}}});
    pagCoeficiente->setHelpContext(119);
    navCoeficienteGerar = BotaoNavegador(
        navCoeficiente,
        {.Name = "navCoeficienteGerar", .Caption = "Gerar", .Icon = QStyle::SP_FileDialogNewFolder, .OnClick = [this] {
             ExecutarGerarCoeficienteTarifarioDlg(this);
         }});
    grdCoeficiente->OnEditButtonClick = [this](TDBGrid&) { grdCoeficienteEditButtonClick(); };
    // Starting, posting or cancelling an edit changes the state, and the button is worked out
    // again each time. A deletion can empty the dataset without ending in another state, so
    // Preparar also hooks AfterDelete.
    connect(dtsCoeficiente, &DataSource::stateChange, this, [this] { AtualizarBotaoGerar(); });
}

// The validity dataset is linked for posting alone because Preparar opens it, while the
// coefficients are also opened and closed with their page. Preparar comes last, when the pages and
// links are in place.
void TFCadVigenciaTarifa::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagCoeficiente, {dsCoeficiente}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes both datasets, sets their events and then opens the validities. The coefficients are
// not opened here, so the button update at the end finds them closed and disables "Gerar".
void TFCadVigenciaTarifa::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared by the fields the user fills in on both datasets; a field without ffInsert and
    // ffModify is there to be shown or typed into but is not a column this form saves.
    const TKyMetaFieldFlags gravado = ffInsert | ffModify | ffRequired | ffHistory;
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The filter asks for a null key, which no stored row has, so the form opens empty instead of
    // loading all validities. navMestreLocalizarClick later filters by the id that was found.
    dsMestre->Metadata().Describe(
        {.TableName = "VigenciaTarifa",
         .Joins = "LEFT JOIN PoderConcedente ON PoderConcedente.Id = VigenciaTarifa.PoderConcedente_Id",
         .Filter = "VigenciaTarifa.Id IS NULL",
         .Order = "VigenciaTarifa.VigenciaTarifaData"},
        {
            {.FieldName = "Id", .Origin = "VigenciaTarifa.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "PoderConcedente_Id", .Origin = "VigenciaTarifa.PoderConcedente_Id", .DataType = ftInteger,
             .DisplayLabel = "Poder concedente", .Flags = gravado,
             .OnSetText =
                 [this](Field& campo, const QString& texto) {
                     // Checked before the lookup, so a refused change leaves both the authority's
                     // id and its description as they were.
                     VerificarAlteracaoPoderConcedente();
                     GetEvento().LookupSetText(campo, dsMestre->FieldByName("PoderConcedente_Descricao"),
                                               QStringLiteral("Id"), QStringLiteral("Descricao"),
                                               QStringLiteral("PoderConcedente"), QString(), texto,
                                               QStringLiteral("Poder concedente não cadastrado ou indisponível: %d"));
                 }},
            {.FieldName = "PoderConcedente_Descricao", .Origin = "PoderConcedente.Descricao", .DataType = ftString,
             .Flags = ffReadOnly},
            {.FieldName = "VigenciaTarifaData", .Origin = "VigenciaTarifa.VigenciaTarifaData", .DataType = ftDate,
             .DisplayLabel = "Data de vigência", .Flags = gravado},
            // Money: fixed point, as the column is.
            {.FieldName = "TarifaMinima", .Origin = "VigenciaTarifa.TarifaMinima", .DataType = ftCurrency,
             .DisplayFormat = "#,##0.00", .DisplayLabel = "Tarifa mínima", .Flags = gravado},
            {.FieldName = "Temporario", .Origin = "VigenciaTarifa.Temporario", .DataType = ftSmallint,
             .DisplayLabel = "Temporário", .Flags = gravado},
        });
    dsCoeficiente->setRefreshType(rtAll);
    // The vehicle and floor types the user types are not columns of CoeficienteTarifario. What is
    // saved are the hidden VeiculoPoderConcedente_Id and PisoPoderConcedente_Id, and the type
    // codes and descriptions come through the joins. TipoVeiculo_Id and TipoPiso_Id therefore
    // carry ffRequired without ffInsert or ffModify, and their OnSetText handlers fill in the
    // hidden ids.
    dsCoeficiente->Metadata().Describe(
        {.TableName = "CoeficienteTarifario",
         .Joins = "LEFT JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = CoeficienteTarifario.VeiculoPoderConcedente_Id"
                  " LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id"
                  " LEFT JOIN PisoPoderConcedente ON PisoPoderConcedente.Id = CoeficienteTarifario.PisoPoderConcedente_Id"
                  " LEFT JOIN TipoPiso ON TipoPiso.Id = PisoPoderConcedente.TipoPiso_Id",
         .Order = "TipoVeiculo.Id, TipoPiso.Id"},
        {
            {.FieldName = "Id", .Origin = "CoeficienteTarifario.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "VigenciaTarifa_Id", .Origin = "CoeficienteTarifario.VigenciaTarifa_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "VeiculoPoderConcedente_Id", .Origin = "CoeficienteTarifario.VeiculoPoderConcedente_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "TipoVeiculo_Id", .Origin = "TipoVeiculo.Id", .DataType = ftInteger, .DisplayLabel = "Veículo",
             .DisplayWidth = 6, .Flags = ffRequired,
             .OnSetText = [this](Field& campo, const QString& texto) { TipoPoderConcedenteSetText(campo, texto, true); }},
            {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
             .DisplayLabel = "Descrição do veículo", .DisplayWidth = 30, .Flags = ffReadOnly},
            {.FieldName = "PisoPoderConcedente_Id", .Origin = "CoeficienteTarifario.PisoPoderConcedente_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "TipoPiso_Id", .Origin = "TipoPiso.Id", .DataType = ftInteger, .DisplayLabel = "Piso",
             .DisplayWidth = 6, .Flags = ffRequired,
             .OnSetText = [this](Field& campo, const QString& texto) { TipoPoderConcedenteSetText(campo, texto, false); }},
            {.FieldName = "TipoPiso_Descricao", .Origin = "TipoPiso.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição do piso", .DisplayWidth = 15, .Flags = ffReadOnly},
            {.FieldName = "Valor", .Origin = "CoeficienteTarifario.Valor", .DataType = ftFloat, .DisplayFormat = "0.000000",
             .DisplayWidth = 10, .Flags = gravado},
        });
    // clang-format on

    const auto confirmar = [this](DataSet&) { ConfirmarAlteracaoTarifa(); };
    // Insert, edit and delete of a validity ask every time; the once-per-visit rule applies to the
    // coefficients alone.
    dsMestre->BeforeInsert = confirmar;
    dsMestre->BeforeEdit = confirmar;
    dsMestre->BeforeDelete = confirmar;
    // Temporario is required, so without this start value a new validity whose check box was never
    // touched would have no value to post.
    dsMestre->AfterInsert = [](DataSet& ds) { ds.FieldByName("Temporario").setAsInteger(0); };
    // Checked again where the change is written, under a lock, so that no coefficient comes in
    // between from another workstation.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind tipo) {
        // Other edits to a validity that has coefficients, such as its date or minimum fare, pass
        // without this check. It runs on the dataset's own connection, the one that writes the
        // change, so that the lock and the write belong together.
        if (tipo == ukModify && dsMestre->FieldModified(QStringLiteral("PoderConcedente_Id"))
            && VigenciaTemCoeficientes(*dsMestre->Connection(), dsMestre->FieldByName("Id").AsInteger(), true))
            RaiseError(SPoderConcedenteFixo);
    };
    // Typing a series of coefficients asks once per visit to the page, as the flag is cleared by
    // the first Yes.
    dsCoeficiente->BeforeInsert = [this](DataSet&) { pedirConfirmacaoUmaVez(); };
    dsCoeficiente->BeforeEdit = [this](DataSet&) { pedirConfirmacaoUmaVez(); };
    // Unlike insert and edit, each deletion asks again, whatever was answered before.
    dsCoeficiente->BeforeDelete = confirmar;
    // The link to the validity is a read-only field, so it is written with ForceValue, and at
    // posting time, when the validity's id is taken from the current master record.
    dsCoeficiente->BeforePost = [this](DataSet&) {
        dsCoeficiente->ForceValue(QStringLiteral("VigenciaTarifa_Id"), dsMestre->FieldByName("Id").Value());
    };
    dsCoeficiente->AfterOpen = [this](DataSet&) {
        grdCoeficiente->SetButtonStyle(QStringLiteral("TipoVeiculo_Id"), cbsEllipsis);
        grdCoeficiente->SetButtonStyle(QStringLiteral("TipoPiso_Id"), cbsEllipsis);
    };
    // Deleting the last coefficient must enable "Gerar" again even though the dataset stays in
    // browse state.
    dsCoeficiente->AfterDelete = [this](DataSet&) { AtualizarBotaoGerar(); };
    dsCoeficiente->AfterCancel = [this](DataSet&) { AtualizarBotaoGerar(); };
    // Opened after the metadata and events are set, since the query is built from the first and
    // the second must already be active for the first record.
    dsMestre->Open();
    AtualizarBotaoGerar();
}

// Arms the confirmation on arrival from another page. A call that stays on pagCoeficiente leaves
// the flag alone, so a Yes already given still holds.
void TFCadVigenciaTarifa::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    const bool entrando = ToPage == pagCoeficiente && Assistente->activePage() != pagCoeficiente;
    if (entrando)
        FPedirConfirmacao = true;
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
}

// Called from the Before events, where the EAbort leaves the dataset before it enters insert or
// edit state or deletes the row. A caller outside those events must expect the exception too.
void TFCadVigenciaTarifa::ConfirmarAlteracaoTarifa()
{
    if (MessageDlgDef(QStringLiteral("A inclusão, alteração ou exclusão de vigências e coeficientes tarifários\r\n"
                                     "causam alterações nas tarifas para vendas de passagens.\r\n\r\n"
                                     "Deseja continuar com esta operação?"),
                      mtWarning, {mbYes, mbNo}, mbNo)
        != mrYes)
        throw EAbort();
}

// Order matters: on No the exception leaves the flag set, so the next attempt asks again, and on
// Yes the flag is cleared and later inserts and edits go through until the page is entered anew.
void TFCadVigenciaTarifa::pedirConfirmacaoUmaVez()
{
    if (!FPedirConfirmacao)
        return;
    ConfirmarAlteracaoTarifa();
    FPedirConfirmacao = false;
}

// An early check without the lock, meant to tell the user before anything is typed or searched. It
// does not replace the one in BeforeUpdate, because a coefficient may be added elsewhere between
// this moment and the post.
void TFCadVigenciaTarifa::VerificarAlteracaoPoderConcedente()
{
    if (dsMestre->Active() && !dsMestre->IsEmpty()
        && VigenciaTemCoeficientes(DM->Connection, dsMestre->FieldByName("Id").AsInteger()))
        RaiseError(SPoderConcedenteFixo);
}

// An insert of the first coefficient leaves browse state and so turns the button off at once,
// before the row is posted. The Active test comes first, so IsEmpty is not asked of a closed
// dataset.
void TFCadVigenciaTarifa::AtualizarBotaoGerar()
{
    navCoeficienteGerar->setEnabled(dsCoeficiente->Active() && dsCoeficiente->IsEmpty()
                                    && dsCoeficiente->State() == TDataSetState::dsBrowse);
}

// The IsEditing test lets a validity still being inserted count as current. The searches and
// lookups of vehicle and floor types use this value to stay within the authority.
int TFCadVigenciaTarifa::PoderConcedente_Id() const
{
    return dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->IsEditing())
               ? dsMestre->FieldByName("PoderConcedente_Id").AsInteger()
               : 0;
}

void TFCadVigenciaTarifa::navMestreLocalizarClick()
{
    // A cancelled search leaves the present filter and record untouched.
    TVigenciaTarifa v;
    if (GetBusca().VigenciaTarifa(v))
        Filtrar(dsMestre, QStringLiteral("VigenciaTarifa.Id = ") + QString::number(v.Id));
}

void TFCadVigenciaTarifa::edtPoderConcedente_IdButtonClick()
{
    // Refuses before the search window opens, so the user does not pick an authority that could
    // not be accepted.
    VerificarAlteracaoPoderConcedente();
    TPoderConcedente p;
    if (!GetBusca().PoderConcedente(p, true))
        return;
    // The id and description are set together from the row just picked, so the text beside the
    // code matches it without another lookup.
    ForcarEscolha(*dsMestre,
                  {{"PoderConcedente_Id", Variant(p.Id)}, {"PoderConcedente_Descricao", Variant(p.Descricao)}});
}

void TFCadVigenciaTarifa::grdCoeficienteEditButtonClick()
{
    const Field* coluna = grdCoeficiente->SelectedField();
    // Tests the selected column's name without regard to case and answers false when no column is
    // selected, in which case the button does nothing.
    const auto na = [coluna](const char* campo) {
        return coluna && coluna->FieldName().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0;
    };
    if (na("TipoVeiculo_Id")) {
        TVeiculoPoderConcedente v;
        // The search is limited to the vehicle types of the current authority. All three fields
        // are set in one go: the hidden id that is saved, the type code and the description the
        // grid shows.
        if (GetBusca().VeiculoPoderConcedente(v, PoderConcedente_Id()))
            ForcarEscolha(*dsCoeficiente, {{"VeiculoPoderConcedente_Id", Variant(v.Id)},
                                           {"TipoVeiculo_Id", Variant(v.TipoVeiculo_Id)},
                                           {"TipoVeiculo_Descricao", Variant(v.TipoVeiculo_Descricao)}});
    } else if (na("TipoPiso_Id")) {
        TPisoPoderConcedente p;
        if (GetBusca().PisoPoderConcedente(p, PoderConcedente_Id()))
            ForcarEscolha(*dsCoeficiente, {{"PisoPoderConcedente_Id", Variant(p.Id)},
                                           {"TipoPiso_Id", Variant(p.TipoPiso_Id)},
                                           {"TipoPiso_Descricao", Variant(p.TipoPiso_Descricao)}});
    }
}

// Serves both the vehicle and the floor column, with Veiculo choosing the pair of fields and the
// lookup. Example: if the authority's row for vehicle type 3 has id 17, typing 3 puts 17 in
// VeiculoPoderConcedente_Id, 3 in TipoVeiculo_Id and that row's description beside it.
void TFCadVigenciaTarifa::TipoPoderConcedenteSetText(Field& Campo, const QString& Texto, bool Veiculo)
{
    const QString idDoPoder =
        Veiculo ? QStringLiteral("VeiculoPoderConcedente_Id") : QStringLiteral("PisoPoderConcedente_Id");
    const QString descricao = Veiculo ? QStringLiteral("TipoVeiculo_Descricao") : QStringLiteral("TipoPiso_Descricao");
    if (Texto.isEmpty()) {
        // The hidden id is cleared along with what is shown; left behind, it would still be saved
        // under a blank column.
        dsCoeficiente->ForceValue(idDoPoder, Variant::null());
        dsCoeficiente->ForceValue(descricao, Variant::null());
        dsCoeficiente->ForceValue(Campo, Variant::null());
        return;
    }
    const int id = StrToInt(Texto.trimmed());
    const std::optional<TTipoDoPoder> tipo = Veiculo
                                                 ? VeiculoDoPoderConcedente(DM->Connection, PoderConcedente_Id(), id)
                                                 : PisoDoPoderConcedente(DM->Connection, PoderConcedente_Id(), id);
    // Raised before any field is written, so an unknown type keeps the row's former id, code and
    // description in step.
    if (!tipo)
        RaiseErrorFmt(Veiculo ? QStringLiteral("Veículo x poder concedente não cadastrado ou indisponível: %d")
                              : QStringLiteral("Piso x poder concedente não cadastrado ou indisponível: %d"),
                      {id});
    // ForceValue is needed because the id and the description are read-only fields.
    dsCoeficiente->ForceValue(idDoPoder, Variant(tipo->Id));
    dsCoeficiente->ForceValue(descricao, Variant(tipo->Descricao));
    dsCoeficiente->ForceValue(Campo, Variant(id));
}

// Each step can end the operation before anything is written: no source, no destination, No to the
// question, or the password refused.
void TFCadVigenciaTarifa::CopiarAdicionaisTarifa()
{
    const std::optional<TVigenciaTarifaData> origem =
        escolherVigencia(QString(), {}, QStringLiteral("Vigência de origem"));
    if (!origem)
        return;
    // The subquery takes the source's authority, so the list offers its other validities and
    // leaves out the source itself. The one bind serves both uses of :Origem_Id.
    const std::optional<TVigenciaTarifaData> destino =
        escolherVigencia(QStringLiteral("WHERE VigenciaTarifa.Id <> :Origem_Id AND VigenciaTarifa.PoderConcedente_Id ="
                                        " (SELECT o.PoderConcedente_Id FROM VigenciaTarifa o WHERE o.Id = :Origem_Id)"),
                         {{"Origem_Id", origem->Id}}, QStringLiteral("Vigência de destino"));
    if (!destino)
        return;
    // The password is asked only after a Yes, as || skips its right side when the confirmation was
    // refused.
    if (!ConfirmMsgFmt(QStringLiteral("Deseja copiar todos os adicionais de tarifa de %s para %s?\r\n"
                                      "Esta operação não poderá ser desfeita automaticamente."),
                       {DateToStr(origem->Data), DateToStr(destino->Data)})
        || !ExecutarConfSenhaDlg())
        return;
    // The copy below is called with :: because the plain name would find this method itself. The
    // window lives on the stack and is closed by its destructor if the copy raises.
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    progresso.setShowCancel(true);
    ::CopiarAdicionaisTarifa(DM->Connection, origem->Id, destino->Id, [&progresso](int posicao, int total) {
        // Position 0 is the opening call that brings the total, so the window appears once its
        // range is known and stays hidden if the copy never reports.
        if (posicao == 0) {
            progresso.setMax(total);
            progresso.Show();
        }
        // The window advances by single steps, so it catches up with the reported position: at 3
        // with 5 reported, it steps twice.
        while (progresso.Position() < posicao)
            progresso.StepIt(true);
        progresso.Update(true);
    });
    progresso.Close();
}

TFCadVigenciaTarifa* ExibirCadVigenciaTarifa()
{
    return ShowForm<TFCadVigenciaTarifa>(nullptr);
}
