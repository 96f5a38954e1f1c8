// The trip registry's pages of seats kept out of normal sale: the driver beds with the stretches
// on which each seat is a bed, and the special-seat reservations by passenger type with the seats
// identified by number. A bed goes with its stretches and a reservation with its identified seats,
// each in the delete's own transaction.

#include "DataModule.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PaginasPoltrona.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>
#include <QStringList>

namespace cadViagemCama {

// The stops of the trip, the only sections a bed's stretch may name.
const QString SParadasDaViagem =
    QStringLiteral("Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ViagemItem"
                   " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                   " WHERE ViagemItem.Viagem_Id = :Viagem_Id)");

// Only the first argument is trimmed, so the second must come without outer blanks. Case is
// ignored: " militar " equals "Militar".
bool Igual(const QString& a, const QString& b)
{
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

void RecusarCategoria(const QString& Tipo, const QString& Categoria)
{
    RaiseErrorFmt(QStringLiteral("Operação não permitida.\rA liberação de poltrona especial do tipo \"%s\" não é "
                                 "permitida para categoria '%s'"),
                  {Tipo, Categoria});
}

// Gives 0 when the dataset is closed, empty or on a row still being inserted. The duplicate checks
// below pass this value to "Id <> :Id", so a new row is compared with the saved rows and an edited
// one is not compared with itself.
int IdAtual(TKyZDataSet* ds)
{
    if (!ds->Active() || ds->IsEmpty() || ds->State() == TDataSetState::dsInsert)
        return 0;
    return ds->FieldByName(QStringLiteral("Id")).AsInteger();
}

} // namespace cadViagemCama

// Builds two master-detail pairs, then the two pages that show them, then the grid handlers. It
// has to run before PrepararCama, which dereferences the datasets and grids made here.
void TFCadViagem::CriarPaginaCama()
{
    // The bed dataset comes before its stretches because dtsCamaMotorista is used as their master
    // source just below.
    dsCamaMotorista = CriarDetalhe("CamaMotorista", dtsCamaMotorista, QStringLiteral("Viagem_Id"));
    dsCamaMotoristaTrecho =
        CriarDetalhe("CamaMotoristaTrecho", dtsCamaMotoristaTrecho, QStringLiteral("ViagemCamaMotorista_Id"));
    // Ties the stretches to the bed rather than to the trip: the current bed's Id feeds
    // ViagemCamaMotorista_Id, so moving to another bed changes which stretches are listed.
    dsCamaMotoristaTrecho->setMasterSource(dtsCamaMotorista);
    dsCamaMotoristaTrecho->setMasterFields(QStringLiteral("Id"));
    dsPoltronaEspecial = CriarDetalhe("PoltronaEspecial", dtsPoltronaEspecial, QStringLiteral("Viagem_Id"));
    dsPoltronaEspecialNumero =
        CriarDetalhe("PoltronaEspecialNumero", dtsPoltronaEspecialNumero, QStringLiteral("ViagemPoltronaEspecial_Id"));
    // Same link as for the beds: the current reservation's Id selects its identified seats.
    dsPoltronaEspecialNumero->setMasterSource(dtsPoltronaEspecial);
    dsPoltronaEspecialNumero->setMasterFields(QStringLiteral("Id"));

    const TSet<TKywwNavButtonStyle> padrao = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // clang-format off
    pagCamaMotorista = MontarPagina(this, {.Name = "pagCamaMotorista", .Title = "Cama motorista",
        .Subtitle = "Poltronas reservadas para cama de motorista.", .Source = dtsCamaMotorista,
        .Rows = {{.Kind = ckNavigator, .Name = "navCamaMotorista", .Buttons = padrao},
                 {.Kind = ckGrid, .Name = "grdCamaMotorista", .Into = &grdCamaMotorista},
                 {.Kind = ckGroup, .Name = "grpCamaMotoristaTrecho", .Caption = "Poltrona por itinerário", .Rows = {
                     {.Kind = ckNavigator, .Name = "navCamaMotoristaTrecho", .Buttons = padrao,
                      .Source = dtsCamaMotoristaTrecho},
                     {.Kind = ckGrid, .Name = "grdCamaMotoristaTrecho", .Lines = 8,
                      .Source = dtsCamaMotoristaTrecho, .Into = &grdCamaMotoristaTrecho}}}}});
    // The Into entries store each new grid in its member, which is why the handlers can only be
    // attached after both pages are mounted.
    pagPoltronaEspecial = MontarPagina(this, {.Name = "pagPoltronaEspecial", .Title = "Poltronas esp.",
        .Subtitle = "Poltronas reservadas para idosos ou deficientes.", .Source = dtsPoltronaEspecial,
        .Rows = {{.Kind = ckNavigator, .Name = "navPoltronaEspecial", .Buttons = padrao},
                 {.Kind = ckGrid, .Name = "grdPoltronaEspecial", .Into = &grdPoltronaEspecial},
                 {.Kind = ckGroup, .Name = "grpPoltronaEspecialNumero", .Caption = "Poltronas identificadas", .Rows = {
                     {.Kind = ckNavigator, .Name = "navPoltronaEspecialNumero", .Buttons = padrao,
                      .Source = dtsPoltronaEspecialNumero},
                     {.Kind = ckGrid, .Name = "grdPoltronaEspecialNumero", .Lines = 8,
                      .Source = dtsPoltronaEspecialNumero, .Into = &grdPoltronaEspecialNumero}}}}});
    // clang-format on
    grdCamaMotoristaTrecho->OnEditButtonClick = [this](TDBGrid&) {
        // A refusal or database error raised by the handler is reported here instead of escaping
        // into the event loop that delivered the click.
        try {
            grdCamaMotoristaTrechoEditButtonClick();
        } catch (...) {
            HandleControlException();
        }
    };
    grdPoltronaEspecial->OnEditButtonClick = [this](TDBGrid&) {
        try {
            grdPoltronaEspecialEditButtonClick();
        } catch (...) {
            HandleControlException();
        }
    };
    // Tab goes from column to column only while the grid's row is being edited.
    for (TKyDBGrid* g : {grdCamaMotorista, grdCamaMotoristaTrecho, grdPoltronaEspecial, grdPoltronaEspecialNumero}) {
        // Captures the grid pointer by value, since the lambda outlives the loop iteration. A grid
        // without a data source or dataset counts as not being edited.
        const auto tabulacao = [g] {
            const DataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            g->SetOption(dgTabs, ds && ds->IsEditing());
        };
        // Run once by hand because the signal only reports later changes of state, and the option
        // must be right from the start.
        tabulacao();
        // The grid is the connection's context object, so the connection ends with it and the
        // captured pointer is not used after the grid is destroyed.
        connect(g->DataSource(), &DataSource::stateChange, g, tabulacao);
    }
}

// Describes the fields of the four datasets and hooks the checks and the cascading delete onto
// their events. The hooks capture this form and the detail datasets, so those must exist by now.
void TFCadViagem::PrepararCama()
{
    using namespace cadViagemCama;
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    // Atual is a function, not a number, so the trip is read when it is needed; a value taken here
    // would stay at whatever trip was current during preparation.
    const TDonoPaginasPoltrona dono = {
        .Prefixo = "Viagem",
        .Paradas = {.Chave = "Viagem_Id", .Atual = [this] { return ViagemAtual(); }, .Condicao = SParadasDaViagem},
        .FlagsDono = escrito | ffHide | ffReadOnly,
        .LarguraPoltronaCama = 20,
        .FlagsConfiguracao = escrito | ffHide | ffReadOnly,
        .FlagsReserva = ffInsert | ffHistory | ffHide | ffReadOnly,
        .FlagsPlataforma = escrito | ffRequired};
    DescreverCamaMotorista(dono, *dsCamaMotorista, *dsCamaMotoristaTrecho, *grdCamaMotoristaTrecho);
    DescreverPoltronaEspecial(dono, *dsPoltronaEspecial, *dsPoltronaEspecialNumero, *grdPoltronaEspecial,
                              *grdPoltronaEspecialNumero);

    // Beds and reservations are checked on post, when their values are complete. Identified seats
    // are checked before the insert, since that rule depends only on how many already exist.
    dsCamaMotorista->BeforePost = [this](DataSet&) { VerificarCamaMotorista(); };
    dsPoltronaEspecial->BeforePost = [this](DataSet&) { VerificarPoltronaEspecial(); };
    dsPoltronaEspecialNumero->BeforeInsert = [this](DataSet&) { VerificarPoltronaEspecialNumero(); };
    // The rows that hang from a bed or a reservation go first, through their page datasets (and
    // so with their audit rows), inside the delete's transaction: a failure of either keeps them
    // all, and their grid reads them again once the transaction is over.
    const auto antesDe = [this](TKyZDataSet* Detalhe) {
        // The returned handler outlives this call, so it holds copies of the form and detail
        // pointers.
        return [this, Detalhe](DataSet&, TUpdateKind Kind) {
            // Inserts and edits of the master row leave its detail rows alone.
            if (Kind != ukDelete)
                return;
            // Queued only once the deletion's wait window has done with the event loop.
            const auto reler = qScopeGuard([this, Detalhe] {
                // The guard queues the reread whether the deletion below returns or raises. With
                // the form as context, a queued call is dropped if the form is destroyed first.
                QMetaObject::invokeMethod(
                    this,
                    [Detalhe] {
                        // This runs later from the event loop, outside any caller that could
                        // catch, so a failed reopening is reported here.
                        try {
                            Detalhe->Close();
                            Detalhe->Open();
                        } catch (...) {
                            HandleControlException();
                        }
                    },
                    Qt::QueuedConnection);
            });
            // An exception from here leaves through BeforeUpdate, so the master row's own delete
            // does not go ahead.
            ExcluirTudo({Detalhe});
        };
    };
    dsCamaMotorista->BeforeUpdate = antesDe(dsCamaMotoristaTrecho);
    dsPoltronaEspecial->BeforeUpdate = antesDe(dsPoltronaEspecialNumero);
}

// Refuses a bed whose seat already is a bed of this trip, or whose seat number is missing from the
// trip's seat map.
void TFCadViagem::VerificarCamaMotorista()
{
    SqlConnection& c = *dsCamaMotorista->Connection();
    Field& poltrona = dsCamaMotorista->FieldByName(QStringLiteral("Poltrona"));
    if (poltrona.IsNull())
        return; // the required-field check speaks
    const int viagem = ViagemAtual();
    // Example: with bed Id 7 on seat 12, saving it again finds no other row and passes, while a
    // new bed (Id 0) on seat 12 finds row 7 and is refused.
    if (KyScalar(c,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM ViagemCamaMotorista WHERE Viagem_Id = :Viagem_Id"
                                " AND Poltrona = :Poltrona AND Id <> :Id)"),
                 {{"Viagem_Id", viagem},
                  {"Poltrona", poltrona.AsInteger()},
                  {"Id", cadViagemCama::IdAtual(dsCamaMotorista)}})
            .toInt()
        == 1)
        RaiseFieldError(&poltrona, QStringLiteral("Registro duplicado."));
    // Reads the seat map from the saved Viagem row, not from the form's fields. If that row has no
    // seat map the join yields nothing, and every seat is refused.
    if (KyScalar(c,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM Viagem JOIN VizoPoltronaItem"
                                " ON VizoPoltronaItem.VizoPoltrona_Id = Viagem.VizoPoltrona_Id"
                                " WHERE Viagem.Id = :Viagem_Id AND VizoPoltronaItem.Numero = :Poltrona)"),
                 {{"Viagem_Id", viagem}, {"Poltrona", poltrona.AsInteger()}})
            .toInt()
        != 1)
        RaiseFieldErrorFmt(&poltrona, QStringLiteral("A poltrona %d não está disponível no vizo de poltronas."),
                           {Variant(poltrona.AsInteger())});
}

// Called before a new identified seat opens. With a quantity of 2, one saved seat lets the insert
// start and two refuse it.
void TFCadViagem::VerificarPoltronaEspecialNumero()
{
    const int reserva = cadViagemCama::IdAtual(dsPoltronaEspecial);
    const int informadas = KyScalar(*dsPoltronaEspecial->Connection(),
                                    QStringLiteral("SELECT COUNT(*) FROM ViagemPoltronaEspecialNumero"
                                                   " WHERE ViagemPoltronaEspecial_Id = :Reserva"),
                                    {{"Reserva", reserva}})
                               .toInt();
    if (informadas >= dsPoltronaEspecial->FieldByName(QStringLiteral("Quantidade")).AsInteger())
        RaiseError(
            QStringLiteral("Todas as poltronas já foram informadas corretamente conforme a quantidade cadastrada "
                           "acima."));
}

// The checks run from the identified seats through duplicates, category and quantity to the sale
// configuration, and the first to fail is the one the user sees.
void TFCadViagem::VerificarPoltronaEspecial()
{
    using namespace cadViagemCama;
    SqlConnection& c = *dsPoltronaEspecial->Connection();
    Field& quantidade = dsPoltronaEspecial->FieldByName(QStringLiteral("Quantidade"));
    Field& campoTipo = dsPoltronaEspecial->FieldByName(QStringLiteral("Tipo"));
    // Trimmed here because the duplicate query trims only the stored column, not the parameter.
    const QString tipo = campoTipo.AsString().trimmed();
    const int id = IdAtual(dsPoltronaEspecial);
    const int qtd = quantidade.AsInteger();
    // Keeps the quantity from dropping below the seats already identified: with 3 saved, 2 is
    // refused and 3 passes. The count comes from the table, and a new reservation skips it.
    if (id != 0 && dsPoltronaEspecialNumero->Active() && !dsPoltronaEspecialNumero->IsEmpty()
        && KyScalar(c,
                    QStringLiteral("SELECT COUNT(*) FROM ViagemPoltronaEspecialNumero"
                                   " WHERE ViagemPoltronaEspecial_Id = :Id"),
                    {{"Id", id}})
                   .toInt()
               > qtd)
        RaiseFieldError(
            &quantidade,
            QStringLiteral("Existe mais poltronas identificadas informadas abaixo que a quantidade desejada."
                           "\rExclua poltronas identificadas de modo que a quantidade seja igual a "
                           "desejada."));
    // A type may appear once per trip, ignoring case and outer blanks. "Ação promocional" is
    // exempt and may repeat.
    if (!Igual(tipo, QStringLiteral("Ação promocional"))
        && KyScalar(c,
                    QStringLiteral("SELECT EXISTS(SELECT * FROM ViagemPoltronaEspecial WHERE Viagem_Id = :Viagem_Id"
                                   " AND Id <> :Id AND LOWER(TRIM(Tipo)) = LOWER(:Tipo))"),
                    {{"Viagem_Id", ViagemAtual()}, {"Id", id}, {"Tipo", tipo}})
                   .toInt()
               == 1)
        RaiseFieldErrorFmt(&campoTipo, QStringLiteral("Duplicação de %s."), {QStringLiteral("tipo ") + tipo});
    // The category comes from the master dataset's current row, unlike the seat map check for
    // beds, which queries the saved trip.
    const QString categoria = dsMestre->FieldByName(QStringLiteral("TipoVeiculo_CodigoZVD")).AsString();
    // An empty result means the category accepts the type; otherwise the returned text is the type
    // named in the message.
    if (const QString recusado = TipoRecusadoNaCategoria(tipo, categoria); !recusado.isEmpty())
        RecusarCategoria(recusado, categoria);
    // Comes after the identified-seat check, so a quantity of 0 on a reservation that shows
    // identified seats gets that message first.
    if (qtd == 0)
        RaiseFieldErrorFmt(&quantidade, QStringLiteral("Valor inválido no campo '%s'"), {quantidade.DisplayName()});
    if (QuantidadeExcedida(tipo, qtd))
        RaiseFieldErrorFmt(&quantidade, QStringLiteral("Quantidade de poltrona especial excedida para o tipo '%s'."),
                           {tipo});
    // A missing sale configuration matters only for the two types tested below; other types are
    // saved without one.
    const bool semConfig = dsPoltronaEspecial->FieldByName(QStringLiteral("VendaBilhete_Id")).IsNull();
    if (semConfig && Igual(tipo, QStringLiteral("Ação promocional")))
        RaiseError(
            QStringLiteral("É obrigatório informar uma configuração de venda de bilhete para uma Ação promocional."));
    if (semConfig && Igual(tipo, QStringLiteral("Militar")))
        RaiseError(QStringLiteral("É obrigatório informar uma configuração de venda de bilhete para Militar."));
}

void TFCadViagem::grdCamaMotoristaTrechoEditButtonClick()
{
    // The column under the cursor decides which end of the stretch is filled, and the returned
    // prefix selects the fields to write. In another column it is empty and nothing opens.
    const QString prefixo =
        PontaNaGrade(*grdCamaMotoristaTrecho, {QStringLiteral("Embarque"), QStringLiteral("Desembarque")});
    TSeccionamento s;
    // The search is given the current trip, and the row is left untouched unless a section is
    // chosen.
    if (!prefixo.isEmpty() && GetBusca().SeccionamentoViagem(s, ViagemAtual()))
        PreencherParada(*dsCamaMotoristaTrecho, prefixo, s);
}

void TFCadViagem::grdPoltronaEspecialEditButtonClick()
{
    // Filled by the search and read only when it returns true, so a cancelled search changes
    // nothing. The search runs only from the TipoBilhete_Codigo column and is restricted to
    // confirmed configurations.
    TVendaBilhete v;
    if (BuscaNaColuna(*grdPoltronaEspecial, "TipoBilhete_Codigo")
        && GetBusca().VendaBilhete(v, QStringLiteral("VendaBilhete.Confirmado")))
        PreencherDaBusca(*dsPoltronaEspecial, {{"VendaBilhete_Id", Variant(v.Id)},
                                               {"TipoBilhete_Codigo", Variant(v.TipoBilhete_Codigo)},
                                               {"TipoBilhete_Descricao", Variant(v.TipoBilhete_Descricao)}});
}
