// The schedule registry's quotas page: an agency's reserved or blocked seats of the schedule with a
// fare each, in periods; warnings where reserves of agencies meet on a seat or a block meets a
// prepaid reserve.

#include "CotasHorario.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "VigenciasHorario.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uErroDadosDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>

namespace {

// Handed to the quota checks as a callback, so that they can show the rows they found without
// knowing which dialog displays them.
void Informar(DataSet& Linhas, int Largura, int Altura, const QString& Subtitulo)
{
    ExibirInformacaoDados(&Linhas, Largura, Altura, Subtitulo);
}

// Only VerificarCota receives this one: saving the quota itself can put a question to the user,
// while the seat and period checks are given just Informar.
bool Confirmar(const QString& Pergunta)
{
    return ConfirmMsg(Pergunta);
}

// Used for seats and for periods: null marks a row that is still being inserted, otherwise the
// stored key identifies it to the check.
Variant ChaveOuNulo(TKyZDataSet& ds)
{
    return ds.State() == TDataSetState::dsInsert ? Variant::null() : ds.FieldByName(QStringLiteral("Id")).Value();
}

} // namespace

// The order matters: the datasets first, since the page description takes their data sources, then
// MontarPagina, which fills the grid and navigator pointers, and last the period helper and the
// grid settings, which use those pointers.
void TFCadHorario::CriarPaginaCota()
{
    dsHorarioCota = CriarDetalhe("HorarioCota", dtsHorarioCota, QStringLiteral("Horario_Id"));
    dsHorarioCotaItem = CriarDetalhe("HorarioCotaItem", dtsHorarioCotaItem, QStringLiteral("HorarioCota_Id"));
    // Seats and periods are two separate details of the same quota. Both take the current quota's
    // Id as their HorarioCota_Id, so moving in the quota grid changes both lists.
    dsHorarioCotaItem->setMasterSource(dtsHorarioCota);
    dsHorarioCotaItem->setMasterFields(QStringLiteral("Id"));
    dsHorarioCotaVigencia =
        CriarDetalhe("HorarioCotaVigencia", dtsHorarioCotaVigencia, QStringLiteral("HorarioCota_Id"));
    dsHorarioCotaVigencia->setMasterSource(dtsHorarioCota);
    dsHorarioCotaVigencia->setMasterFields(QStringLiteral("Id"));
    const TSet<TKywwNavButtonStyle> detalhe = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // Filled through Into by MontarPagina and null before it. They stay local because they are
    // needed only for the captions and for tying the periods to their grid.
    TKywwDBNavigator* navCota = nullptr;
    TKywwDBNavigator* navCotaItem = nullptr;
    TKywwDBNavigator* navCotaVigencia = nullptr;
    // clang-format off
    pagCota = MontarPagina(this, {.Name = "pagCota", .Title = "Cotas",
        .Subtitle = "Poltronas reservadas ou bloqueadas para agências específicas.", .Source = dtsHorarioCota,
        .Rows = {{.Kind = ckNavigator, .Name = "navCota", .Buttons = detalhe, .Into = &navCota},
                 {.Kind = ckGrid, .Name = "grdCota", .Into = &grdCota},
                 {.Kind = ckGroup, .Name = "grpCotaItem", .Caption = "Poltronas", .Rows = {
                     {.Kind = ckNavigator, .Name = "navCotaItem", .Buttons = detalhe, .Source = dtsHorarioCotaItem,
                      .Into = &navCotaItem},
                     {.Kind = ckGrid, .Name = "grdCotaItem", .Lines = 6, .Source = dtsHorarioCotaItem,
                      .Into = &grdCotaItem}}},
                 {.Kind = ckGroup, .Name = "grpCotaVigencia", .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = "navCotaVigencia",
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = dtsHorarioCotaVigencia,
                      .Into = &navCotaVigencia},
                     {.Kind = ckGrid, .Name = "grdCotaVigencia", .Lines = 6, .Source = dtsHorarioCotaVigencia,
                      .Into = &grdCotaVigencia}}}}});
    // clang-format on
    for (TKywwDBNavigator* nav : {navCota, navCotaItem})
        if (TKywwNavButton* nova = nav->Button(nbsInsert))
            nova->setCaption(QStringLiteral("Nova"));

    // The period helper is created here but is complete only after PrepararCota, which has it
    // describe its fields and gives it the quota's own check.
    FVigenciaCota = new TVigenciaHorario(
        MembroHorarioCotaVigencia, dsHorarioCotaVigencia,
        [this] {
            // Answers with the id of the quota that owns the periods, or 0 when the quotas are
            // closed or the schedule has none, so that no field is read without a current row.
            return dsHorarioCota->Active() && !dsHorarioCota->IsEmpty()
                       ? dsHorarioCota->FieldByName(QStringLiteral("Id")).AsInteger()
                       : 0;
        },
        [this] { return Confirmado(); }, this);
    FVigenciaCota->Ligar(grdCotaVigencia, navCotaVigencia);

    grdCota->OnEditButtonClick = [this](TDBGrid&) { grdCotaEditButtonClick(); };
    // The two values are the checked and the unchecked one. They match the integers stored in the
    // columns, the default of 0 set in PrepararCota and the comparison with 1 in
    // VerificarSalvarCota.
    grdCota->setBooleanFields({QStringLiteral("PrePago=1,0"), QStringLiteral("BloqueioGeral=1,0")});
    navCotaVigencia->BindGridKeys(grdCotaVigencia);
    for (TKyDBGrid* g : {grdCota, grdCotaItem}) {
        // Tab moves from cell to cell only while the row is being edited; at other times it is
        // free to leave the grid. The data source is looked up on each call and may be missing, in
        // which case the option is switched off.
        const auto tabulacao = [g] {
            const DataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            g->SetOption(dgTabs, ds && ds->IsEditing());
        };
        // Called once by hand because the signal reports only later changes of state and the grid
        // needs the right setting from the start.
        tabulacao();
        // The grid is the context object of the connection, so Qt drops the connection when the
        // grid is destroyed and the captured pointer is not used afterwards.
        connect(g->DataSource(), &DataSource::stateChange, g, tabulacao);
    }
}

void TFCadHorario::PrepararCota()
{
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Completes the description of a yes/no column, shared by PrePago and BloqueioGeral: centred,
    // required, 0 by default, with its text read and written by TEvento. The bound functions keep
    // a pointer to that object, so it has to outlive the dataset.
    const auto marca = [&evento, editado](TKyMetaFieldDef d) {
        d.Alignment = faCenter;
        d.DefaultValue = 0;
        d.Flags = editado | ffRequired;
        d.OnGetText = std::bind_front(&TEvento::CheckBoxGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
        return d;
    };
    // clang-format off
    dsHorarioCota->Metadata().Describe({.TableName = "HorarioCota",
        .Joins = "LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = HorarioCota.Seccionamento_Id_Agencia",
        .Order = "HorarioCota.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioCota.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Horario_Id", .Origin = "HorarioCota.Horario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Agencia_Id", .Origin = "HorarioCota.Seccionamento_Id_Agencia", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Agencia_Codigo", .Origin = "Agencia.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) {
             // Typing a code sets id, code and name together. The column that is written is
             // Agencia_Id; code and name belong to the joined section and are there for the user.
             GetEvento().SeccionamentoAgenciaSetText(*dsHorarioCota, QStringLiteral("Agencia_Id"),
                                                     QStringLiteral("Agencia_Codigo"), QStringLiteral("Agencia_Nome"),
                                                     t, false);
         }},
        {.FieldName = "Agencia_Nome", .Origin = "Agencia.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 27, .Flags = ffReadOnly},
        {.FieldName = "Tipo", .Origin = "HorarioCota.Tipo", .DataType = ftString, .Size = 10, .DisplayLabel = "Tipo",
         .DisplayWidth = 7, .DefaultValue = "Reserva", .Flags = editado | ffRequired,
         .OnSetText = [](Field& f, const QString& t) {
             // Accepts either type in any case and with spaces around it, but stores the fixed
             // spelling: " bloqueio " becomes "Bloqueio". That matters because the driver-bed
             // check compares the stored text with "Reserva" in its SQL. An empty text clears the
             // field, and a partial word such as "Res" is refused.
             const QString texto = t.trimmed();
             if (texto.isEmpty()) {
                 f.Clear();
                 return;
             }
             for (const char* tipo : {"Reserva", "Bloqueio"})
                 if (texto.compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0) {
                     f.setAsString(QLatin1String(tipo));
                     return;
                 }
             // Reached only when neither type matched, since a match returns from inside the loop.
             RaiseFieldErrorFmt(&f, QStringLiteral("Valor inválido no campo '%s'"), {f.DisplayLabel()});
         }},
        marca({.FieldName = "PrePago", .Origin = "HorarioCota.PrePago", .DataType = ftInteger,
               .DisplayLabel = "Pré pago", .DisplayWidth = 7}),
        marca({.FieldName = "BloqueioGeral", .Origin = "HorarioCota.BloqueioGeral", .DataType = ftInteger,
               .DisplayLabel = "Todas as poltronas", .DisplayWidth = 13}),
    });
    // Seats are listed by number, not in the order they were added. A new seat starts with a fare
    // of 0, so the required fare is already filled.
    dsHorarioCotaItem->Metadata().Describe({.TableName = "HorarioCotaItem", .Order = "HorarioCotaItem.Poltrona"}, {
        {.FieldName = "Id", .Origin = "HorarioCotaItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "HorarioCota_Id", .Origin = "HorarioCotaItem.HorarioCota_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffHide},
        {.FieldName = "Poltrona", .Origin = "HorarioCotaItem.Poltrona", .DataType = ftInteger,
         .DisplayLabel = "Nº da poltrona", .DisplayWidth = 12, .Flags = editado | ffRequired},
        {.FieldName = "Tarifa", .Origin = "HorarioCotaItem.Tarifa", .DataType = ftFloat, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Tarifa", .DisplayWidth = 9, .DefaultValue = 0, .Flags = editado | ffRequired},
    });
    // clang-format on
    dsHorarioCota->AfterOpen = [this](DataSet&) {
        // The list offers the same two words that the field's OnSetText accepts. A new type has to
        // be added in both places, or it could be picked and then refused.
        grdCota->SetPickList(QStringLiteral("Tipo"), {QStringLiteral("Reserva"), QStringLiteral("Bloqueio")});
        grdCota->SetButtonStyle(QStringLiteral("Agencia_Codigo"), cbsEllipsis);
    };
    dsHorarioCota->BeforePost = [this](DataSet&) { VerificarSalvarCota(); };
    // The periods and seats go in the quota's own delete transaction.
    dsHorarioCota->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirDependentesCota(*dsHorarioCota->Connection(),
                                   dsHorarioCota->FieldByName(QStringLiteral("Id")).AsInteger());
    };
    dsHorarioCotaItem->BeforePost = [this](DataSet&) { VerificarSalvarCotaItem(); };
    // Another workstation may have given the quota the seat since the check: the quota's row locked,
    // the test again inside the write's transaction (the unique key stands behind it).
    dsHorarioCotaItem->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Removing a seat cannot create a duplicate, so a delete needs neither the lock nor the
        // test.
        if (kind == ukDelete)
            return;
        // The lock and the test go over the seat dataset's own connection. On another one the lock
        // would belong to a different transaction than the write it is meant to cover.
        SqlConnection& c = *dsHorarioCotaItem->Connection();
        const int cota = dsHorarioCotaItem->FieldByName(QStringLiteral("HorarioCota_Id")).AsInteger();
        // The quota's row is locked because a seat about to be inserted has no row of its own to
        // lock. If two workstations add seat 12 to quota 5, the second waits at this statement
        // until the first one's transaction ends, and only then runs its test.
        KyExecSQL(c, QStringLiteral("SELECT Id FROM HorarioCota WHERE Id = :Id FOR UPDATE"), {{"Id", cota}});
        // Here the kind of write, not the dataset's state, decides whether there is a key to pass:
        // null for an insert, the seat's Id for a change.
        VerificarPoltronaCotaDuplicada(
            c, cota, kind == ukInsert ? Variant::null() : dsHorarioCotaItem->FieldByName("Id").Value(),
            dsHorarioCotaItem->FieldByName(QStringLiteral("Poltrona")).AsInteger(),
            &dsHorarioCotaItem->FieldByName(QStringLiteral("Poltrona")));
    };
    // Another workstation gave the quota the seat first: the quota's unique key refused the write.
    dsHorarioCotaItem->OnUpdateError = [this](DataSet&, TUpdateKind, const ESqlError& e) {
        // Gives the refusal by the unique key the form of a message on the seat field. Errors with
        // another code are not touched here.
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseFieldError(&dsHorarioCotaItem->FieldByName(QStringLiteral("Poltrona")),
                            QStringLiteral("Registro duplicado."));
    };
    FVigenciaCota->Descrever();
    // The hook through which the rule for agency quotas enters the period helper, which is not
    // specific to quotas.
    FVigenciaCota->VerificarMembro = [this] { VerificarSalvarCotaVigencia(); };
}

void TFCadHorario::grdCotaEditButtonClick()
{
    // There may be no selected column, and the other columns have no search, so only the agency
    // code goes on.
    const Field* campo = grdCota->SelectedField();
    if (!campo || campo->FieldName() != QLatin1String("Agencia_Codigo"))
        return;
    TSeccionamento s;
    // Leaving here when nothing was chosen comes before EnsureEditing, so an abandoned search does
    // not put the quota into edit mode.
    if (!GetBusca().SeccionamentoAgencia(s, false))
        return;
    dsHorarioCota->EnsureEditing();
    // The id is what gets stored. Code and name are set along with it so that the grid shows the
    // chosen agency at once and the three values agree.
    dsHorarioCota->ForceValue(QStringLiteral("Agencia_Id"), Variant(s.Id));
    dsHorarioCota->ForceValue(QStringLiteral("Agencia_Codigo"), Variant(s.Codigo));
    dsHorarioCota->ForceValue(QStringLiteral("Agencia_Nome"), Variant(s.Nome));
}

void TFCadHorario::VerificarSalvarCotaItem()
{
    Field& poltrona = dsHorarioCotaItem->FieldByName(QStringLiteral("Poltrona"));
    Field& tarifa = dsHorarioCotaItem->FieldByName(QStringLiteral("Tarifa"));
    int cota = dsHorarioCotaItem->FieldByName(QStringLiteral("HorarioCota_Id")).AsInteger();
    // A seat row may not carry its quota's key yet. The current quota then stands in, and without
    // one the value stays 0.
    if (cota == 0 && dsHorarioCota->Active() && !dsHorarioCota->IsEmpty())
        cota = dsHorarioCota->FieldByName(QStringLiteral("Id")).AsInteger();
    // Passes the fields along with their values, so that a refusal can be placed on the seat or on
    // the fare, whichever is wrong. The seat map is that of the current master row.
    VerificarPoltronaCota(*dsHorarioCotaItem->Connection(), HorarioAtual(),
                          dsMestre->FieldByName(QStringLiteral("VizoPoltrona_Id")).AsInteger(), cota,
                          ChaveOuNulo(*dsHorarioCotaItem), poltrona.AsInteger(), tarifa.AsFloat(), &poltrona, &tarifa,
                          Informar);
}

void TFCadHorario::VerificarSalvarCota()
{
    // The quota's current period: the current row of its periods, when it has one.
    TPeriodoCota periodo;
    // A quota being inserted has no periods of its own yet, so the period keeps its initial values
    // instead of taking a row from the periods dataset.
    if (dsHorarioCota->State() != TDataSetState::dsInsert && dsHorarioCotaVigencia->Active()
        && !dsHorarioCotaVigencia->IsEmpty()) {
        periodo.HorarioCota_Id = dsHorarioCotaVigencia->FieldByName(QStringLiteral("HorarioCota_Id")).AsInteger();
        periodo.Ligacao_Id = dsHorarioCotaVigencia->FieldByName(QStringLiteral("Id")).Value();
        periodo.DataInicial = dsHorarioCotaVigencia->FieldByName(QStringLiteral("DataInicial")).Value();
        periodo.DataFinal = dsHorarioCotaVigencia->FieldByName(QStringLiteral("DataFinal")).Value();
    }
    // 0 stands for a quota that is not saved yet and so has no id to look up.
    const int cota = dsHorarioCota->State() == TDataSetState::dsInsert
                         ? 0
                         : dsHorarioCota->FieldByName(QStringLiteral("Id")).AsInteger();
    // PrePago is read from the row being edited, so the check judges the box as the user has just
    // set it, before it is stored.
    VerificarCota(*dsHorarioCota->Connection(), cota, periodo,
                  dsHorarioCota->FieldByName(QStringLiteral("PrePago")).AsInteger() == 1, Informar, Confirmar);
}

void TFCadHorario::VerificarSalvarCotaVigencia()
{
    TPeriodoCota periodo;
    periodo.HorarioCota_Id = dsHorarioCotaVigencia->FieldByName(QStringLiteral("HorarioCota_Id")).AsInteger();
    // The same fallback as for seats: a period without its quota's key is checked against the
    // current quota.
    if (periodo.HorarioCota_Id == 0 && dsHorarioCota->Active() && !dsHorarioCota->IsEmpty())
        periodo.HorarioCota_Id = dsHorarioCota->FieldByName(QStringLiteral("Id")).AsInteger();
    periodo.Ligacao_Id = ChaveOuNulo(*dsHorarioCotaVigencia);
    // Both dates are passed as variants, so that an open end stays null and is not turned into a
    // date. A null DataFinal means a period without end, as the driver-bed query also reads it.
    periodo.DataInicial = dsHorarioCotaVigencia->FieldByName(QStringLiteral("DataInicial")).Value();
    periodo.DataFinal = dsHorarioCotaVigencia->FieldByName(QStringLiteral("DataFinal")).Value();
    VerificarVigenciaCota(*dsHorarioCotaVigencia->Connection(), periodo, Informar);
}
