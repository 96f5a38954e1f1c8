// The schedule registry's driver-bed page: seats of the schedule's seat map kept out of sale as
// drivers' beds, each on the stretches of the schedule's own stops it is taken on.

#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PaginasPoltrona.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uLayoutPagina.h"

namespace {

// Limits a search to sections that are stops of the schedule itself, reached from its HorarioItem
// rows through ComplementoRota. PrepararCamaMotorista hands it over with the key name Horario_Id
// and HorarioAtual as the value, so the parameter here and that key name belong together.
const QString SParadasCama =
    QStringLiteral("Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ComplementoRota"
                   " JOIN HorarioItem ON HorarioItem.ComplementoRota_Id = ComplementoRota.Id"
                   " WHERE HorarioItem.Horario_Id = :Horario_Id)");

// The bed's key for the duplicate test. It is null while the bed is being inserted, because a new
// row has no stored key that could be left out.
Variant CamaOuNula(TKyZDataSet& ds)
{
    return ds.State() == TDataSetState::dsInsert ? Variant::null() : ds.FieldByName(QStringLiteral("Id")).Value();
}

} // namespace

void TFCadHorario::CriarPaginaCamaMotorista()
{
    // Both datasets come before MontarPagina because the page description copies the data source
    // pointers, which are still null until CriarDetalhe sets them.
    dsHorarioCamaMotorista =
        CriarDetalhe("HorarioCamaMotorista", dtsHorarioCamaMotorista, QStringLiteral("Horario_Id"));
    dsHorarioCamaMotoristaTrecho = CriarDetalhe("HorarioCamaMotoristaTrecho", dtsHorarioCamaMotoristaTrecho,
                                                QStringLiteral("HorarioCamaMotorista_Id"));
    // The stretches follow the current bed, not the schedule: the bed's Id feeds their
    // HorarioCamaMotorista_Id, so moving to another bed changes the list below it.
    dsHorarioCamaMotoristaTrecho->setMasterSource(dtsHorarioCamaMotorista);
    dsHorarioCamaMotoristaTrecho->setMasterFields(QStringLiteral("Id"));
    const TSet<TKywwNavButtonStyle> detalhe = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // clang-format off
    pagCamaMotorista = MontarPagina(this, {.Name = "pagCamaMotorista", .Title = "Cama motorista",
        .Subtitle = "Poltronas reservadas para cama para motorista.", .Source = dtsHorarioCamaMotorista,
        .Rows = {{.Kind = ckNavigator, .Name = "navCamaMotorista", .Buttons = detalhe},
                 {.Kind = ckGrid, .Name = "grdCamaMotorista", .Into = &grdCamaMotorista},
                 {.Kind = ckGroup, .Name = "grpCamaMotoristaTrecho", .Caption = "Poltrona por itinerário", .Rows = {
                     {.Kind = ckNavigator, .Name = "navCamaMotoristaTrecho", .Buttons = detalhe,
                      .Source = dtsHorarioCamaMotoristaTrecho},
                     {.Kind = ckGrid, .Name = "grdCamaMotoristaTrecho", .Lines = 8,
                      .Source = dtsHorarioCamaMotoristaTrecho, .Into = &grdCamaMotoristaTrecho}}}}});
    // clang-format on
    grdCamaMotoristaTrecho->OnEditButtonClick = [this](TDBGrid&) { grdCamaMotoristaTrechoEditButtonClick(); };
}

void TFCadHorario::PrepararCamaMotorista()
{
    // Atual is a function, so the stops are those of the schedule current at the time of the call,
    // not of the one that was current when the page was prepared.
    DescreverCamaMotorista(
        {.Prefixo = "Horario",
         .Paradas = {.Chave = "Horario_Id", .Atual = [this] { return HorarioAtual(); }, .Condicao = SParadasCama},
         .FlagsDono = ffInsert | ffHide,
         .LarguraPoltronaCama = 12},
        *dsHorarioCamaMotorista, *dsHorarioCamaMotoristaTrecho, *grdCamaMotoristaTrecho);
    // VerificarSalvarCamaMotorista returns nothing and refuses by raising, so a seat that fails
    // stops the post here and the user can correct it while still on the row.
    dsHorarioCamaMotorista->BeforePost = [this](DataSet&) { VerificarSalvarCamaMotorista(); };
    dsHorarioCamaMotorista->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        const int id = dsHorarioCamaMotorista->FieldByName(QStringLiteral("Id")).AsInteger();
        // The stretches go in the bed's own delete transaction.
        if (kind == ukDelete)
            KyExecSQL(*dsHorarioCamaMotorista->Connection(),
                      QStringLiteral("DELETE FROM HorarioCamaMotoristaTrecho WHERE HorarioCamaMotorista_Id = :Id"),
                      {{"Id", id}});
        else
            VerificarSalvarCamaMotorista();
    };
    // Another workstation kept the seat first: the schedule's unique key refused the write.
    dsHorarioCamaMotorista->OnUpdateError = [this](DataSet&, TUpdateKind, const ESqlError& e) {
        // Only the duplicate key becomes a message on the seat, with the same text as the test
        // before the post. Other database errors leave this handler unchanged.
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseFieldError(&dsHorarioCamaMotorista->FieldByName(QStringLiteral("Poltrona")),
                            QStringLiteral("Registro duplicado."));
    };
}

// The seat once among the schedule's beds, in its seat map, and in no reserve quota whose
// uncancelled period is still running; before the post and again inside the write's transaction, the
// unique key standing behind the duplicate test.
void TFCadHorario::VerificarSalvarCamaMotorista()
{
    // The tests use the bed dataset's own connection, so that when BeforeUpdate calls them they
    // read inside the transaction that writes the bed.
    SqlConnection& c = *dsHorarioCamaMotorista->Connection();
    Field& campo = dsHorarioCamaMotorista->FieldByName(QStringLiteral("Poltrona"));
    const int poltrona = campo.AsInteger();
    const int horario = HorarioAtual();
    // A null :Id compares the seat with every bed of the schedule, a filled one skips the bed's
    // own row. If bed 7 holds seat 3, a new bed on seat 3 yields 1 and is refused, while saving
    // bed 7 again finds no other row, yields 0 and passes.
    if (KyScalar(c,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM HorarioCamaMotorista WHERE Horario_Id = :Horario_Id"
                                " AND Poltrona = :Poltrona AND (:Id IS NULL OR Id <> :Id))"),
                 {{"Horario_Id", horario}, {"Poltrona", poltrona}, {"Id", CamaOuNula(*dsHorarioCamaMotorista)}})
            .toInt()
        == 1)
        RaiseFieldError(&campo, QStringLiteral("Registro duplicado."));
    // The seat map comes from the current master row, and the test runs the other way round: here
    // the seat has to exist, so anything but 1 is refused.
    if (KyScalar(c,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM VizoPoltronaItem WHERE VizoPoltrona_Id = :VizoPoltrona_Id"
                                " AND Numero = :Poltrona)"),
                 {{"VizoPoltrona_Id", dsMestre->FieldByName(QStringLiteral("VizoPoltrona_Id")).AsInteger()},
                  {"Poltrona", poltrona}})
            .toInt()
        != 1)
        RaiseFieldErrorFmt(&campo, QStringLiteral("A poltrona %d não está disponível no vizo de poltronas."),
                           {Variant(poltrona)});
    // Only the end of the period is compared, so a reserve that starts next month already counts.
    // With today at 10 March, a period ending on the 10th or without an end keeps the seat, and
    // one that ended on the 9th does not. Quotas of type Bloqueio are not looked at. When several
    // reserves match, the one with the lowest id names the agency.
    const Variant agencia =
        KyScalar(c,
                 QStringLiteral("SELECT Seccionamento.Codigo FROM HorarioCota"
                                " JOIN HorarioCotaItem ON HorarioCotaItem.HorarioCota_Id = HorarioCota.Id"
                                " JOIN HorarioCotaVigencia ON HorarioCotaVigencia.HorarioCota_Id = HorarioCota.Id"
                                " JOIN Vigencia ON Vigencia.Id = HorarioCotaVigencia.Vigencia_Id"
                                " JOIN Seccionamento ON Seccionamento.Id = HorarioCota.Seccionamento_Id_Agencia"
                                " WHERE HorarioCota.Horario_Id = :Horario_Id AND HorarioCotaItem.Poltrona = :Poltrona"
                                " AND HorarioCota.Tipo = :Reserva"
                                " AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= CURRENT_DATE)"
                                " AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE Vigencia_Id = Vigencia.Id)"
                                " ORDER BY HorarioCota.Id LIMIT 1"),
                 {{"Horario_Id", horario}, {"Poltrona", poltrona}, {"Reserva", QStringLiteral("Reserva")}});
    // Null is the answer when no reserve matched; otherwise the value is the agency code that goes
    // into the message.
    if (!agencia.isNull())
        RaiseFieldErrorFmt(&campo, QStringLiteral("A poltrona %d está reservada para agência %s."),
                           {Variant(poltrona), agencia});
}

void TFCadHorario::grdCamaMotoristaTrechoEditButtonClick()
{
    // The prefix tells which end of the stretch the selected column belongs to, boarding or
    // landing. It is empty on other columns, and the click then does nothing.
    const QString prefixo =
        PontaNaGrade(*grdCamaMotoristaTrecho, {QStringLiteral("Embarque"), QStringLiteral("Desembarque")});
    TSeccionamento s;
    // The search opens only once an end is known, and the row is filled only when the search
    // returns a stop, so giving up leaves the stretch as it was.
    if (!prefixo.isEmpty() && GetBusca().SeccionamentoHorario(s, HorarioAtual()))
        PreencherParada(*dsHorarioCamaMotoristaTrecho, prefixo, s);
}
