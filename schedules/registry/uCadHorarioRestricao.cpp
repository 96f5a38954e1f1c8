// The schedule registry's restrictions page: stretches of the schedule's own stops closed to a
// sales channel, listed by the route km of their origin and destination, each with its periods.

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PaginaRestricao.h"
#include "VigenciasHorario.h"
#include "uBusca.h"
#include "uCadHorario.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uHorarioRestricao.h"
#include "uLayoutPagina.h"
#include "uServicosViagem.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStyle>

namespace {

// Limits stops to sections used by the schedule's own items, reached through the route complement
// each item points to. The text is only a condition: whoever runs it has to supply :Horario_Id.
const QString SParadasDoHorario =
    QStringLiteral("Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ComplementoRota"
                   " JOIN HorarioItem ON HorarioItem.ComplementoRota_Id = ComplementoRota.Id"
                   " WHERE HorarioItem.Horario_Id = :Horario_Id)");

// The route km of a restriction's section among the schedule's stops (NULL when it has none,
// which sorts first).
#define KM_PARADA(coluna)                                                                                              \
    "(SELECT MIN(Parada.LinhaKmTempo_KmPercurso) FROM View_HorarioItem AS Parada"                                      \
    " WHERE Parada.Horario_Id = HorarioRestricao.Horario_Id AND Parada.Seccionamento_Id = HorarioRestricao." coluna    \
    ")"

} // namespace

// Builds the page and its two helpers: FPaginaRestricao handles the restrictions and their stops,
// FVigenciaRestricao the periods of the current one. PrepararRestricao calls both, so it must come
// after this method.
void TFCadHorario::CriarPaginaRestricao()
{
    dsHorarioRestricao = CriarDetalhe("HorarioRestricao", dtsHorarioRestricao, QStringLiteral("Horario_Id"));
    dsHorarioRestricaoVigencia =
        CriarDetalhe("HorarioRestricaoVigencia", dtsHorarioRestricaoVigencia, QStringLiteral("HorarioRestricao_Id"));
    // The periods follow the Id of the current restriction, not the schedule.
    dsHorarioRestricaoVigencia->setMasterSource(dtsHorarioRestricao);
    dsHorarioRestricaoVigencia->setMasterFields(QStringLiteral("Id"));
    TKywwDBNavigator* navRestricao = nullptr;
    TKywwDBNavigator* navRestricaoVigencia = nullptr;
    // clang-format off
    pagRestricao = MontarPagina(this, {.Name = "pagRestricao", .Title = "Restrições",
        .Subtitle = "Itinerários restritos no horário.", .Source = dtsHorarioRestricao,
        .Rows = {{.Kind = ckNavigator, .Name = "navRestricao",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &navRestricao},
                 {.Kind = ckGrid, .Name = "grdRestricao", .Into = &grdRestricao},
                 {.Kind = ckGroup, .Name = "grpRestricaoVigencia", .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = "navRestricaoVigencia",
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = dtsHorarioRestricaoVigencia,
                      .Into = &navRestricaoVigencia},
                     {.Kind = ckGrid, .Name = "grdRestricaoVigencia", .Lines = 6,
                      .Source = dtsHorarioRestricaoVigencia, .Into = &grdRestricaoVigencia}}}}});
    // clang-format on
    if (TKywwNavButton* nova = navRestricao->Button(nbsInsert))
        nova->setCaption(QStringLiteral("Nova"));

    // Gives the general restrictions page what is particular to a schedule: its table, its key,
    // its stops and its own field. The rows are ordered by origin km, then destination km, then
    // Id, so km 0 to 120 comes before 0 to 300, and both before 80 to 100. Atual and BuscarParada
    // ask for the schedule when called, so the page need not be rebuilt when another schedule is
    // shown.
    FPaginaRestricao = new TPaginaRestricao(
        dsHorarioRestricao, grdRestricao,
        {.Tabela = "HorarioRestricao",
         .Paradas = {.Chave = "Horario_Id", .Atual = [this] { return HorarioAtual(); }, .Condicao = SParadasDoHorario},
         .BuscarParada = [this](TSeccionamento& s) { return GetBusca().SeccionamentoHorario(s, HorarioAtual()); },
         .Ordem =
             KM_PARADA("Seccionamento_Id_Inicial") ", " KM_PARADA("Seccionamento_Id_Final") ", HorarioRestricao.Id",
         .FlagsChave = ffInsert | ffHide,
         .FlagsSeccionamento = ffInsert | ffModify | ffHistory | ffHide,
         .RotuloNomeOrigem = "Nome origem",
         .LarguraNomeOrigem = 17,
         .RotuloNomeDestino = "Nome destino",
         .LarguraNomeDestino = 18,
         .TipoMarca = ftInteger,
         .FlagsMarca = ffInsert | ffModify | ffHistory | ffRequired,
         .Proprias =
             [](TKyMetadata& m) {
                 // Duracao is stored as an integer, while the text shown and typed goes through
                 // TEvento's minute functions. The bound functions keep the address of this
                 // object, so it must live as long as the dataset uses the field.
                 TEvento& evento = GetEvento();
                 m.AddFields({{.FieldName = "Duracao",
                               .Origin = "HorarioRestricao.Duracao",
                               .DataType = ftInteger,
                               .DisplayLabel = "Duração",
                               .DisplayWidth = 6,
                               .Flags = ffInsert | ffModify | ffHistory,
                               .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento),
                               .OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento)}});
             }},
        this);
    FPaginaRestricao->Montar(dtsHorarioRestricao);

    navRestricaoAssistente = BotaoNavegador(navRestricao, {.Name = "navRestricaoAssistente",
                                                           .Caption = "Assistente",
                                                           .Icon = QStyle::SP_FileDialogStart,
                                                           .BeforeRefresh = true,
                                                           .OnClick = [this] { navRestricaoAssistenteClick(); }});
    navRestricaoLimpar = BotaoNavegador(navRestricao, {.Name = "navRestricaoLimpar",
                                                       .Caption = "Limpar",
                                                       .Icon = QStyle::SP_TrashIcon,
                                                       .Hint = "Excluir todas as restrições",
                                                       .BeforeRefresh = true,
                                                       .OnClick = [this] { navRestricaoLimparClick(); }});
    navRestricaoAtualizarViagens =
        BotaoNavegador(navRestricao, {.Name = "navRestricaoAtualizarViagens",
                                      .Caption = "Atualizar viagens",
                                      .Icon = QStyle::SP_BrowserReload,
                                      .BeforeRefresh = true,
                                      .OnClick = [this] { navRestricaoAtualizarViagensClick(); }});
    // Ties the button to the service that navRestricaoAtualizarViagensClick obtains when clicked.
    VincularServico<TExibirConsViagem>(static_cast<QAbstractButton*>(navRestricaoAtualizarViagens));

    // Here the periods belong to one restriction, so its Id is the one handed over, and not the
    // schedule's as on the km and time page. With the dataset closed or empty there is no row to
    // read, and 0 stands for no restriction.
    FVigenciaRestricao = new TVigenciaHorario(
        MembroHorarioRestricaoVigencia, dsHorarioRestricaoVigencia,
        [this] {
            return dsHorarioRestricao->Active() && !dsHorarioRestricao->IsEmpty()
                       ? dsHorarioRestricao->FieldByName(QStringLiteral("Id")).AsInteger()
                       : 0;
        },
        [this] { return Confirmado(); }, this);
    navRestricaoVigenciaCompletar = BotaoNavegador(
        navRestricaoVigencia, {.Name = "navRestricaoVigenciaCompletar",
                               .Caption = "Completar",
                               .Icon = QStyle::SP_FileDialogNewFolder,
                               .Hint = "Completar vigências",
                               .BeforeRefresh = true,
                               .OnClick = [this] { FVigenciaRestricao->CompletarClick(*dsHorarioRestricao, false); }});
    navRestricaoVigenciaLimpar = BotaoNavegador(
        navRestricaoVigencia, {.Name = "navRestricaoVigenciaLimpar",
                               .Caption = "Limpar",
                               .Icon = QStyle::SP_TrashIcon,
                               .BeforeRefresh = true,
                               .OnClick = [this] { FVigenciaRestricao->LimparClick(*dsHorarioRestricao, true); }});
    FVigenciaRestricao->Ligar(grdRestricaoVigencia, navRestricaoVigencia);

    // The grid's edit button opens the stop search, which BuscarParada in the settings above
    // limits to the current schedule.
    grdRestricao->OnEditButtonClick = [this](TDBGrid&) { FPaginaRestricao->BuscarParada(); };
    navRestricao->BindGridKeys(grdRestricao);
    navRestricaoVigencia->BindGridKeys(grdRestricaoVigencia);
}

// Describes the restrictions and then their periods, and hooks the dataset so that a row is
// checked before posting, loses its periods when deleted and refreshes the cache once written.
// navRestricaoLimparClick depends on these hooks, as it deletes through the dataset.
void TFCadHorario::PrepararRestricao()
{
    FPaginaRestricao->Descrever();
    dsHorarioRestricao->BeforePost = [this](DataSet&) { FPaginaRestricao->VerificarSalvar(); };
    // The periods go in the restriction's own delete transaction.
    dsHorarioRestricao->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // The restriction's Id is read while the row is still current, and the periods go before
        // it, so none is left without its restriction.
        if (kind == ukDelete)
            ExcluirVigenciasDono(*dsHorarioRestricao->Connection(), MembroHorarioRestricaoVigencia,
                                 dsHorarioRestricao->FieldByName(QStringLiteral("Id")).AsInteger());
    };
    // Runs for inserts, edits and deletes alike, after the change has been written. An unconfirmed
    // schedule leaves the cache alone.
    dsHorarioRestricao->AfterUpdate = [this](DataSet&, TUpdateKind) {
        if (Confirmado())
            DM->InvalidarHorarioCache();
    };
    FVigenciaRestricao->Descrever();
}

// Deletes the schedule's restrictions one by one through the dataset and not with a single SQL
// statement, so that the hooks of PrepararRestricao run for each: its periods go with it and the
// cache is dropped. The password and the question come first, before anything is touched.
void TFCadHorario::navRestricaoLimparClick()
{
    if (!ExecutarConfSenhaDlg())
        return;
    // No is the default button, and any answer but Yes leaves everything as it was.
    if (MessageDlgDef(QStringLiteral("Deseja excluir todas as restrições?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    if (!dsHorarioRestricao->Active())
        dsHorarioRestricao->Open();
    // An edit in progress is thrown away and not saved, since its row is about to be deleted;
    // posting it could also stop the whole operation on a validation error.
    if (dsHorarioRestricao->IsEditing())
        dsHorarioRestricao->Cancel();
    // Keeps the grids from redrawing for each deleted row. Every call here needs its counterpart
    // in the guard below.
    dsHorarioRestricao->DisableControls();
    dsHorarioRestricaoVigencia->DisableControls();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs however the method ends, also when a delete raises an error; without it the grids would
    // stay frozen and the wait cursor would remain. The periods are closed and opened again to
    // load those of whatever restriction is current by then, or none.
    const auto restaurar = qScopeGuard([this] {
        dsHorarioRestricaoVigencia->EnableControls();
        dsHorarioRestricao->EnableControls();
        if (dsHorarioRestricaoVigencia->Active()) {
            dsHorarioRestricaoVigencia->Close();
            dsHorarioRestricaoVigencia->Open();
        }
        QApplication::restoreOverrideCursor();
    });
    // Each restriction goes whole, with its periods, in its own delete.
    while (!dsHorarioRestricao->IsEmpty()) {
        // Goes back to the first row each time, so the loop does not depend on where a delete
        // leaves the cursor. It ends only because each Delete removes a row or raises an error. If
        // the third of five fails, two are gone and three remain.
        dsHorarioRestricao->First();
        dsHorarioRestricao->Delete();
    }
}

void TFCadHorario::navRestricaoAssistenteClick()
{
    // The assistant works on a schedule that already has an id; without one there is nothing to
    // attach restrictions to.
    if (HorarioAtual() <= 0)
        return;
    AbrirHorarioRestricao(this);
}

void TFCadHorario::navRestricaoAtualizarViagensClick()
{
    if (HorarioAtual() <= 0)
        return;
    // Opens the trips with the same arguments as mniKmTempoAtualizarViagensClick: line, displayed
    // departure time and direction from the master record, for today. The selected restriction
    // plays no part, so keep the two calls alike when changing either.
    TServico<TExibirConsViagem>::Obter().Abrir(dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString(),
                                               dsMestre->FieldByName(QStringLiteral("HoraSaida")).DisplayText(),
                                               dsMestre->FieldByName(QStringLiteral("Sentido")).AsString(),
                                               QStringLiteral("Normal"), DateToStr(TDateTime::today()), QString());
}
