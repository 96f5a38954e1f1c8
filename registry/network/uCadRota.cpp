/*
 * Builds the route form: a master page for the route and a second page where its stops are edited
 * in memory. dsComplemento holds the stored stops and cdsComplemento is the working copy behind
 * the grid. CarregarComplemento copies the first into the second when the stops page is entered,
 * and SalvarComplemento writes the copy back. The enabled state of the Salvar button doubles as
 * the flag for unsaved changes, and FCarregando keeps loading and clearing from counting as edits.
 * Leaving the stops page or closing the form goes through VerificarSalvarComplemento first.
 */
#include "uCadRota.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "LinhaItinerarios.h"
#include "RotaPercurso.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uAjustarPercursoRotaDlg.h"
#include "uBusca.h"
#include "uConsKmTempo.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRedeFormularios.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

namespace {

// Columns copied in both directions between dsComplemento and cdsComplemento under the same name.
// A new stop column has to be added here, to the metadata and to the Criar list in Preparar, or
// the copy loops miss it or fail to find it.
const char* const CamposParada[] = {"Seccionamento_Id", "Seccionamento_Codigo", "Seccionamento_Nome",
                                    "KmPercurso",       "KmDesvioChegada",      "KmDesvioSaida",
                                    "TempoPercurso",    "TempoDesvioChegada",   "TempoDesvioSaida"};
// Distances: shown with one decimal, set to 0 on a new row and rounded by ArredondarKm before a
// post.
const char* const CamposKm[] = {"KmPercurso", "KmDesvioChegada", "KmDesvioSaida"};
// Times: integers that are shown and typed through the minute handlers of TEvento.
const char* const CamposTempo[] = {"TempoPercurso", "TempoDesvioChegada", "TempoDesvioSaida"};

} // namespace

TFCadRota::TFCadRota(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadRota"));
    setWindowTitle(QStringLiteral("Rotas"));
    setMinimumSize(820, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de rotas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Código", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .StrZero = 5},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 20,
             .Items = {"Rodoviário", "Encomenda", "Fretamento"}, .Style = csDropDownList},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Both inserts go before mniSepAjuda, so the menu reads: this item, a new separator, then
    // mniSepAjuda. Unlike the run inside SalvarComplemento, this one works on the stops already
    // stored and writes no working copy first.
    mniProcessarKmTempo = new QAction(QStringLiteral("Processar km e tempos"), popMestre);
    mniProcessarKmTempo->setObjectName(QStringLiteral("mniProcessarKmTempo"));
    popMestre->insertAction(mniSepAjuda, mniProcessarKmTempo);
    popMestre->insertSeparator(mniSepAjuda);
    KyConnect(mniProcessarKmTempo, &QAction::triggered, this, [this] {
        if (!dsMestre->IsEmpty())
            ProcessarKmTempo(dsMestre->FieldByName("Id").AsInteger());
    });

    // The datasets and the data source are made before MontarPagina because the page description
    // takes the pointer dtsComplemento by value.
    dsComplemento = new TKyZDataSet(this);
    dsComplemento->setObjectName(QStringLiteral("dsComplemento"));
    cdsComplemento = new TKyClientDataSet(this);
    cdsComplemento->setObjectName(QStringLiteral("cdsComplemento"));
    dtsComplemento = new TKyDataSource(cdsComplemento, this);
    dtsComplemento->setObjectName(QStringLiteral("dtsComplemento"));
    pagSeccionamentos =
        MontarPagina(this, {.Name = "pagSeccionamentos",
                            .Title = "Seccionamentos",
                            .Source = dtsComplemento,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navComplemento",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit},
                                      .Into = &navComplemento},
                                     {.Kind = ckGrid, .Name = "grdComplemento", .Into = &grdComplemento}}});
    navComplementoNovo = navComplemento->Button(nbsInsert);
    navComplementoExcluir = navComplemento->Button(nbsDelete);
    navComplementoAlterar = navComplemento->Button(nbsEdit);
    // The next six buttons are added to the navigator by hand, since its standard post, cancel and
    // refresh would act on one row, while these act on the whole working copy.
    navComplementoSalvar = BotaoNavegador(
        navComplemento, {.Name = "navComplementoSalvar", .Caption = "Salvar", .Icon = QStyle::SP_DialogSaveButton});
    navComplementoCancelar = BotaoNavegador(
        navComplemento,
        {.Name = "navComplementoCancelar", .Caption = "Cancelar", .Icon = QStyle::SP_DialogCancelButton});
    navComplementoAtualizar = BotaoNavegador(
        navComplemento, {.Name = "navComplementoAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    navComplementoAjustar = BotaoNavegador(
        navComplemento,
        {.Name = "navComplementoAjustar", .Caption = "Ajustar percurso", .Icon = QStyle::SP_FileDialogDetailedView});
    navComplementoKmTempo = BotaoNavegador(
        navComplemento,
        {.Name = "navComplementoKmTempo", .Caption = "Km e tempo", .Icon = QStyle::SP_FileDialogInfoView});
    navComplementoVerificar = BotaoNavegador(
        navComplemento,
        {.Name = "navComplementoVerificar", .Caption = "Verificar", .Icon = QStyle::SP_DialogApplyButton});
    navComplementoSalvar->OnClick = [this](QObject*) { SalvarComplemento(); };
    navComplementoCancelar->OnClick = [this](QObject*) { navComplementoCancelarClick(); };
    navComplementoAtualizar->OnClick = [this](QObject*) { navComplementoAtualizarClick(); };
    navComplementoAjustar->OnClick = [this](QObject*) { ExecutarAjustarPercursoRotaDlg(this); };
    navComplementoKmTempo->OnClick = [this](QObject*) { ExibirKmTempo(); };
    // VerificarComplemento reports a problem by raising, so the success message is reached only
    // when the check found nothing.
    navComplementoVerificar->OnClick = [this](QObject*) {
        VerificarComplemento();
        InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    };
    // Salvar and Cancelar start disabled; ComplementoAlterado reads that state, so it must be set
    // before a page change or a close asks for it.
    marcarAlterado(false);

    grdComplemento->OnEditButtonClick = [this](TDBGrid&) { grdComplementoEditButtonClick(); };
    // The last branch clears the hint, otherwise the text of a kilometre or time column would stay
    // on when the pointer moves to another one.
    grdComplemento->OnHint = [this](TKyDBGrid& g, const QString& campo) {
        if (campo.compare(QLatin1String("KmPercurso"), Qt::CaseInsensitive) == 0)
            g.setHint(QStringLiteral("Distância entre este seccionamento\ne o início da rota."));
        else if (campo.compare(QLatin1String("TempoPercurso"), Qt::CaseInsensitive) == 0)
            g.setHint(QStringLiteral("Tempo de percurso entre este seccionamento\ne o início da rota."));
        else
            g.setHint(QString());
    };
}

void TFCadRota::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The stored stops open and close with their page, while dsMestre above is linked for posting
    // alone, because Preparar opens it and it has to stay open to name the current route.
    FPageLinks->Add(pagSeccionamentos, {dsComplemento}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the two stored datasets, creates the in-memory copy and hooks up its events. Opening
// dsMestre comes last, when metadata and handlers are in place.
void TFCadRota::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->setRefreshType(rtAll);
    // Rota.Id is the key and so is not null, which makes this filter match no row: the form opens
    // empty until navMestreLocalizarClick sets another filter. The default of Tipo has to stay one
    // of the texts listed in cbxTipo.
    dsMestre->Metadata().Describe({.TableName = "Rota", .Filter = "Rota.Id IS NULL", .Order = "Rota.Tipo"},
                                  {
                                      {.FieldName = "Id",
                                       .Origin = "Rota.Id",
                                       .DataType = ftInteger,
                                       .DisplayLabel = "Código",
                                       .Flags = ffKey | ffReadOnly},
                                      {.FieldName = "Descricao",
                                       .Origin = "Rota.Descricao",
                                       .DataType = ftString,
                                       .DisplayLabel = "Descrição",
                                       .Flags = editado | ffRequired},
                                      {.FieldName = "Tipo",
                                       .Origin = "Rota.Tipo",
                                       .DataType = ftString,
                                       .DisplayLabel = "Tipo",
                                       .DefaultValue = "Rodoviário",
                                       .Flags = editado},
                                  });
    // Changing or deleting a route drops the schedule cache held by DM; inserting one leaves the
    // cache alone.
    dsMestre->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind != ukInsert && DM)
            DM->InvalidarHorarioCache();
    };

    // Stops and route share one connection. SalvarComplemento depends on this: its transaction is
    // opened on the connection of dsComplemento, while ProcessarKmTempo works on that of dsMestre.
    dsComplemento->setConnection(dsMestre->Connection());
    dsComplemento->setIdField(QStringLiteral("Id"));
    dsComplemento->setRefreshType(rtAll);
    const TKyMetaFieldFlags parada = ffInsert | ffModify | ffRequired | ffHistory;
    // Code and name come from the joined Seccionamento table and carry no insert or modify flag;
    // the link that is stored is Seccionamento_Id. Rota_Id may be inserted but not modified, so a
    // stop stays with its route.
    dsComplemento->Metadata().Describe(
        {.TableName = "ComplementoRota",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id",
         .ConstFilter = "ComplementoRota.Rota_Id = :Rota_Id",
         .Order = "ComplementoRota.KmPercurso"},
        {
            {.FieldName = "Id",
             .Origin = "ComplementoRota.Id",
             .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Rota_Id",
             .Origin = "ComplementoRota.Rota_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Seccionamento_Id",
             .Origin = "ComplementoRota.Seccionamento_Id",
             .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "Seccionamento_Codigo",
             .Origin = "Seccionamento.Codigo",
             .DataType = ftString,
             .Flags = ffReadOnly},
            {.FieldName = "Seccionamento_Nome",
             .Origin = "Seccionamento.Nome",
             .DataType = ftString,
             .Flags = ffReadOnly},
            {.FieldName = "KmPercurso", .Origin = "ComplementoRota.KmPercurso", .DataType = ftFloat, .Flags = parada},
            {.FieldName = "KmDesvioChegada",
             .Origin = "ComplementoRota.KmDesvioChegada",
             .DataType = ftFloat,
             .Flags = parada},
            {.FieldName = "KmDesvioSaida",
             .Origin = "ComplementoRota.KmDesvioSaida",
             .DataType = ftFloat,
             .Flags = parada},
            {.FieldName = "TempoPercurso",
             .Origin = "ComplementoRota.TempoPercurso",
             .DataType = ftInteger,
             .Flags = parada},
            {.FieldName = "TempoDesvioChegada",
             .Origin = "ComplementoRota.TempoDesvioChegada",
             .DataType = ftInteger,
             .Flags = parada},
            {.FieldName = "TempoDesvioSaida",
             .Origin = "ComplementoRota.TempoDesvioSaida",
             .DataType = ftInteger,
             .Flags = parada},
        });
    dsComplemento->Params().Add(QStringLiteral("Rota_Id"));
    // With no current route the parameter is null, and a comparison with null is true for no row,
    // so the dataset opens empty instead of failing.
    dsComplemento->BeforeOpen = [this](DataSet&) {
        dsComplemento->ParamByName("Rota_Id").setValue(dsMestre->IsEmpty() ? Variant()
                                                                           : dsMestre->FieldByName("Id").Value());
    };
    // The filter on Rota_Id selects rows but does not fill the column of a new one, so the route
    // is set here for each stop SalvarComplemento appends.
    dsComplemento->AfterInsert = [this](DataSet&) {
        dsComplemento->ForceValue(QStringLiteral("Rota_Id"), dsMestre->FieldByName("Id").Value());
    };

    // IdTemp exists in the working copy alone. It identifies a row while its stop is still blank
    // or being changed, which Seccionamento_Id cannot do.
    cdsComplemento->Criar({
        {"IdTemp", ftInteger, 0, nullptr, 0, coOculto},
        {"Seccionamento_Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Seccionamento_Codigo", ftString, 4, "Código", 8},
        {"Seccionamento_Nome", ftString, 30, "Nome", 25, coSomenteLeitura},
        {"KmPercurso", ftFloat, 0, "Km percurso", 6},
        {"KmDesvioChegada", ftFloat, 0, "Km chegada", 6},
        {"KmDesvioSaida", ftFloat, 0, "Km saída", 6},
        {"TempoPercurso", ftInteger, 0, "Tempo percurso", 6},
        {"TempoDesvioChegada", ftInteger, 0, "Tempo chegada", 6},
        {"TempoDesvioSaida", ftInteger, 0, "Tempo saída", 6},
    });
    // The name is left out because it is read-only and follows from the chosen stop; requiring the
    // id as well as the code refuses a row whose stop was not resolved.
    for (const char* c : CamposParada)
        if (QLatin1String(c) != QLatin1String("Seccionamento_Nome"))
            cdsComplemento->FieldByName(c).setRequired(true);
    for (const char* c : CamposKm)
        cdsComplemento->FieldByName(c).setDisplayFormat(QStringLiteral("#,##0.0"));
    for (const char* c : CamposTempo) {
        Field& f = cdsComplemento->FieldByName(c);
        f.OnGetText = std::bind_front(&TEvento::MinutoGetText, &GetEvento());
        f.OnSetText = std::bind_front(&TEvento::MinutoSetText, &GetEvento());
    }
    // Typing a code resolves it to id, code and name together, so the three columns describe the
    // same stop.
    cdsComplemento->FieldByName("Seccionamento_Codigo").OnSetText = [this](Field&, const QString& texto) {
        GetEvento().SeccionamentoSetText(*cdsComplemento, QStringLiteral("Seccionamento_Id"),
                                         QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"),
                                         texto, false);
    };
    // The index keeps the grid in route order: a row whose KmPercurso changes from 10 to 50 moves
    // behind the one at 30 when posted.
    cdsComplemento->setIndexFieldNames(QStringLiteral("KmPercurso"));
    // Runs for rows appended by CarregarComplemento too, which is how loaded rows get an IdTemp.
    // The counter is not reset on a reload: after rows 1 to 3, the same three stops come back as 4
    // to 6. The zeros satisfy the required flag of the distances and times.
    cdsComplemento->OnNewRecord = [this](DataSet&) {
        cdsComplemento->FieldByName("IdTemp").setAsInteger(++FProximoIdTemp);
        for (const char* c : CamposKm)
            cdsComplemento->FieldByName(c).setAsFloat(0);
        for (const char* c : CamposTempo)
            cdsComplemento->FieldByName(c).setAsInteger(0);
    };
    cdsComplemento->BeforePost = [this](DataSet&) { cdsComplementoBeforePost(); };
    // Shared by post and delete. Rows posted while loading must not mark the copy as changed, but
    // the delete button is brought up to date either way.
    const DataSetNotifyEvent alterado = [this](DataSet&) {
        if (!FCarregando)
            marcarAlterado(true);
        atualizarExcluir();
    };
    cdsComplemento->AfterPost = alterado;
    cdsComplemento->AfterDelete = alterado;
    cdsComplemento->AfterScroll = [this](DataSet&) { atualizarExcluir(); };
    grdComplemento->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    dsMestre->Open();
}

// There is no separate flag: the button state is the record of unsaved changes. Disabling Salvar
// for another reason would make the form skip its question about saving.
bool TFCadRota::ComplementoAlterado() const
{
    return navComplementoSalvar->isEnabled();
}

void TFCadRota::marcarAlterado(bool alterado)
{
    navComplementoSalvar->setEnabled(alterado);
    navComplementoCancelar->setEnabled(alterado);
}

void TFCadRota::atualizarExcluir()
{
    navComplementoExcluir->setEnabled(cdsComplemento->Active() && !cdsComplemento->IsEmpty());
}

// Checks one stop before it enters the working copy. Raising here keeps the row in edit, so the
// user can correct it.
void TFCadRota::cdsComplementoBeforePost()
{
    // Rows copied from the database are taken as they are; rounding or refusing them here would
    // alter or interrupt a load.
    if (FCarregando)
        return;
    // Rounding comes before the sign test, so the value tested is the one that will be kept.
    for (const char* c : CamposKm) {
        Field& f = cdsComplemento->FieldByName(c);
        if (!f.IsNull())
            f.setAsFloat(ArredondarKm(f.AsFloat()));
    }
    for (const char* c : {"KmPercurso", "KmDesvioChegada", "KmDesvioSaida", "TempoPercurso", "TempoDesvioChegada",
                          "TempoDesvioSaida"}) {
        Field& f = cdsComplemento->FieldByName(c);
        if (f.AsFloat() < 0)
            RaiseFieldError(&f, QStringLiteral("Valor inválido no campo '%1'").arg(f.DisplayLabel()));
    }
    Field& codigo = cdsComplemento->FieldByName("Seccionamento_Codigo");
    const int idTemp = cdsComplemento->FieldByName("IdTemp").AsInteger();
    // Read row by row where the rows are: the cursor stays on the row being posted.
    Field& id = cdsComplemento->FieldByName("IdTemp");
    bool duplicado = false;
    // Looks for the same code under a different IdTemp. If row 1 holds code 0010 and row 2 is
    // being given 0010, row 1 matches and the post is refused; row 2 itself is skipped because its
    // IdTemp is equal. A null code skips the search.
    for (int r = 0; r < cdsComplemento->ViewRowCount() && !duplicado && !codigo.IsNull(); ++r)
        duplicado = cdsComplemento->ViewValue(r, id).toInt() != idTemp
                    && cdsComplemento->ViewValue(r, codigo).toString() == codigo.AsString();
    if (duplicado)
        RaiseFieldError(&codigo, QStringLiteral("Registro duplicado."));
}

// Rebuilds the working copy from the rows dsComplemento holds now, without querying the database
// again. If that dataset is closed, the copy ends up empty.
void TFCadRota::CarregarComplemento()
{
    DisabledControls quieto(*cdsComplemento);
    FCarregando = true;
    // Runs on success and on failure: a half-filled appended row is cancelled and FCarregando is
    // released, since a flag left on would switch off the row checks and the change tracking.
    // Being declared after quieto, it runs before the controls are enabled again.
    auto fim = qScopeGuard([this] {
        if (cdsComplemento->IsEditing())
            cdsComplemento->Cancel();
        FCarregando = false;
        atualizarExcluir();
    });
    // Taken before the copy is emptied. The stop's own id is remembered, not IdTemp, because
    // reloaded rows get new IdTemp values.
    const Variant lembrado =
        cdsComplemento->IsEmpty() ? Variant() : cdsComplemento->FieldByName("Seccionamento_Id").Value();
    LimparComplemento();
    FCarregando = true;
    if (dsComplemento->Active()) {
        DisabledControls quietoBanco(*dsComplemento, DisabledControls::RestoreCursor);
        for (dsComplemento->First(); !dsComplemento->Eof(); dsComplemento->Next()) {
            cdsComplemento->Append();
            for (const char* c : CamposParada)
                cdsComplemento->ForceValue(QLatin1String(c), dsComplemento->FieldByName(c).Value());
            cdsComplemento->Post();
        }
    }
    // Returns to the stop that was current, or to the first row when that stop is no longer there.
    if (lembrado.isNullOrUnassigned() || !cdsComplemento->Locate(QStringLiteral("Seccionamento_Id"), lembrado))
        cdsComplemento->First();
}

void TFCadRota::LimparComplemento()
{
    // The previous value is put back instead of false, because CarregarComplemento calls this with
    // the flag already on.
    const bool carregando = FCarregando;
    FCarregando = true;
    if (cdsComplemento->IsEditing())
        cdsComplemento->Cancel();
    cdsComplemento->EmptyDataSet();
    FCarregando = carregando;
    marcarAlterado(false);
    atualizarExcluir();
}

// Makes the stored stops equal to the working copy, matching rows by Seccionamento_Id. With 3, 5
// and 8 stored and 3, 8 and 9 in the copy, 5 is deleted, 3 and 8 are edited and 9 is appended.
void TFCadRota::SalvarComplemento()
{
    // Settles a row still in edit first, so its checks can stop the save before the database is
    // touched.
    cdsComplemento->CheckBrowseMode();
    const int rota = dsMestre->FieldByName("Id").AsInteger();
    DisabledControls quieto(*cdsComplemento, DisabledControls::RestoreCursor);
    try {
        SqlTransaction tx(*dsComplemento->Connection());
        if (!dsComplemento->Active())
            dsComplemento->Open();
        dsComplemento->First();
        // Delete leaves the cursor on the following row, so Next is called only when the row
        // stays; calling it in both cases would skip a row after each deletion.
        while (!dsComplemento->Eof()) {
            const Variant secao = dsComplemento->FieldByName("Seccionamento_Id").Value();
            if (cdsComplemento->Lookup(QStringLiteral("Seccionamento_Id"), {secao}, QStringLiteral("IdTemp"))
                    .isNullOrUnassigned())
                dsComplemento->Delete();
            else
                dsComplemento->Next();
        }
        for (cdsComplemento->First(); !cdsComplemento->Eof(); cdsComplemento->Next()) {
            if (dsComplemento->Locate(QStringLiteral("Seccionamento_Id"),
                                      cdsComplemento->FieldByName("Seccionamento_Id").Value()))
                dsComplemento->Edit();
            else
                dsComplemento->Append();
            for (const char* c : CamposParada)
                dsComplemento->ForceValue(QLatin1String(c), cdsComplemento->FieldByName(c).Value());
            dsComplemento->Post();
        }
        // Runs after the last stop is posted, because it works from the database, and before the
        // commit, so that a failure here undoes the stops as well.
        ProcessarKmTempo(rota);
        tx.commit();
    } catch (...) {
        // The transaction object belongs to the try block and is already destroyed here. A row
        // left in edit is dropped before the dataset is reopened.
        if (dsComplemento->IsEditing())
            dsComplemento->Cancel();
        // What the database holds, now that the save is rolled back; the working copy is kept.
        try {
            dsComplemento->ReOpen();
        } catch (...) {
        }
        // A failure of the reopening is swallowed above so that this rethrows the error that
        // stopped the save.
        throw;
    }
    // Done after the commit, so the cache is not dropped for a save that failed.
    if (!dsMestre->IsEmpty() && DM)
        DM->InvalidarHorarioCache();
    marcarAlterado(false);
    atualizarExcluir();
}

void TFCadRota::VerificarSalvarComplemento()
{
    // Modified covers a row still being typed: it has not reached AfterPost, so Salvar may still
    // be disabled.
    VerificarSalvarCopia(ComplementoAlterado() || cdsComplemento->Modified(), [this] { SalvarComplemento(); });
}

// Checks the stops as a sequence, in the KmPercurso order of the index, where
// cdsComplementoBeforePost sees a single row. It reads the working copy, so unsaved changes are
// included.
void TFCadRota::VerificarComplemento()
{
    cdsComplemento->CheckBrowseMode();
    std::vector<TParadaRota> paradas;
    {
        DisabledControls quieto(*cdsComplemento, DisabledControls::RestoreCursor);
        for (cdsComplemento->First(); !cdsComplemento->Eof(); cdsComplemento->Next())
            paradas.push_back({cdsComplemento->FieldByName("IdTemp").AsInteger(),
                               cdsComplemento->FieldByName("KmPercurso").AsFloat(),
                               cdsComplemento->FieldByName("KmDesvioChegada").AsFloat(),
                               cdsComplemento->FieldByName("KmDesvioSaida").AsFloat(),
                               cdsComplemento->FieldByName("TempoPercurso").AsInteger(),
                               cdsComplemento->FieldByName("TempoDesvioChegada").AsInteger(),
                               cdsComplemento->FieldByName("TempoDesvioSaida").AsInteger()});
    }
    const std::optional<TFalhaPercurso> falha = VerificarPercurso(paradas);
    if (!falha)
        return;
    // IdTemp travels with each stop so that the cursor can be put on the failing row before the
    // error names its field.
    cdsComplemento->Locate(QStringLiteral("IdTemp"), Variant(falha->IdTemp));
    RaiseFieldError(&cdsComplemento->FieldByName(falha->Campo), falha->Mensagem);
}

void TFCadRota::ProcessarKmTempo(int Rota_Id)
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Gerando novos registros de km e tempos..."));
    ProcessarKmTempoRota(*dsMestre->Connection(), Rota_Id);
}

void TFCadRota::ExibirKmTempo()
{
    if (dsMestre->IsEmpty())
        return;
    // Reads the database, so unsaved changes in the working copy do not show. KmParada and
    // TempoParada are selected as constant zeros because the stops of a route hold no such columns
    // here.
    auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT Seccionamento.Codigo, Seccionamento.Nome, ComplementoRota.KmPercurso, ComplementoRota.KmDesvioChegada,
               0 AS KmParada, ComplementoRota.KmDesvioSaida, ComplementoRota.TempoPercurso,
               ComplementoRota.TempoDesvioChegada, 0 AS TempoParada, ComplementoRota.TempoDesvioSaida
          FROM ComplementoRota
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ComplementoRota.Rota_Id = :Rota_Id
         ORDER BY ComplementoRota.KmPercurso)"),
                         {{"Rota_Id", dsMestre->FieldByName("Id").Value()}});
    ExecutarConsKmTempo(*q, QStringLiteral("Distâncias, tempos e velocidades da rota ")
                                + dsMestre->FieldByName("Descricao").AsString() + QStringLiteral("."));
}

void TFCadRota::grdComplementoEditButtonClick()
{
    // The search opens for the code column alone; clicks with another field selected, or none, are
    // ignored.
    if (!grdComplemento->SelectedField()
        || grdComplemento->SelectedField()->FieldName().compare(QLatin1String("Seccionamento_Codigo"),
                                                                Qt::CaseInsensitive)
               != 0)
        return;
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    cdsComplemento->EnsureEditing();
    cdsComplemento->ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    cdsComplemento->ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    cdsComplemento->ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
}

// A row in edit is dropped before the question, so its typing is lost even when the answer is No;
// the rows already posted to the copy are discarded only on Yes.
void TFCadRota::navComplementoCancelarClick()
{
    if (cdsComplemento->IsEditing())
        cdsComplemento->Cancel();
    if (MessageDlgDef(QStringLiteral("Deseja cancelar as alterações?"), mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes)
        CarregarComplemento();
}

void TFCadRota::navComplementoAtualizarClick()
{
    // Cancel leaves by exception, so the reload below does not run and the edits stay. After No,
    // the reload discards them.
    VerificarSalvarComplemento();
    CarregarComplemento();
}

void TFCadRota::navMestreLocalizarClick()
{
    TRota r;
    if (GetBusca().Rota(r))
        Filtrar(dsMestre, QStringLiteral("Rota.Id = ") + QString::number(r.Id));
}

// Asks about unsaved stops before the page is left. FPaginaDeixada is kept for
// AssistenteActivePageChanged, which has to know where the change came from.
void TFCadRota::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    FPaginaDeixada = Assistente->activePage();
    if (FPaginaDeixada == pagSeccionamentos && ToPage != pagSeccionamentos
        && !SeguirSemCancelar([this] { VerificarSalvarComplemento(); })) {
        // A null target keeps the wizard on the stops page; the base handler is skipped, as no
        // change takes place.
        ToPage = nullptr;
        return;
    }
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
}

void TFCadRota::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    WizardPage* atual = Assistente->activePage();
    // Loads on entering the page and clears on leaving it. Comparing with the page left prevents a
    // repeated notification for the same page from reloading over edits.
    if (atual == pagSeccionamentos && FPaginaDeixada != pagSeccionamentos) {
        pagSeccionamentos->setSubtitle(QStringLiteral("Cadastro e manutenção de seccionamentos que compõem a rota ")
                                       + dsMestre->FieldByName("Descricao").AsString() + QStringLiteral("."));
        CarregarComplemento();
        marcarAlterado(false);
    } else if (FPaginaDeixada == pagSeccionamentos && atual != pagSeccionamentos) {
        LimparComplemento();
    }
    FPaginaDeixada = atual;
}

void TFCadRota::FormCloseQuery(bool& CanClose)
{
    // The question about the stops is asked only if the base form has agreed to close.
    TFBaseAssDBMap::FormCloseQuery(CanClose);
    if (CanClose)
        CanClose = SeguirSemCancelar([this] { VerificarSalvarComplemento(); });
}

TFCadRota* ExibirCadRota()
{
    return ShowForm<TFCadRota>(nullptr);
}
