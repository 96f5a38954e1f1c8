// The trip registry's restrictions page: stretches of the trip's own stops closed to a sales
// channel until an end, added one by one or through the wizard, restored from the schedule or
// removed all at once; every change asks first for the right to change restrictions.

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "PaginaRestricao.h"
#include "SqlTransaction.h"
#include "uAtualizarViagem.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uViagemRestricao.h"
#include "KyConnect.h"

#include <QScopeGuard>
#include <QStyle>

namespace {

// Sets up the restrictions grid around TPaginaRestricao, which does the describing, the stop
// search and the checks, while the code here supplies what belongs to a trip: the filter of its
// stops, the end date and time, and the right to change. That right is asked at the navigator, at
// the dataset's events and in the three extra buttons, so each way in meets it.
// CriarPaginaRestricao must run before PrepararRestricao, which uses the dataset and the page
// object made there. A nonzero Tag on dsRestricao marks bulk work, during which single rows do not
// touch the schedule cache.
const QString SRestrCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
// Narrows a search of stops to those on the trip. The parameter bears the same name as .Chave in
// the page's options, where .Atual supplies the trip's id, so the names should change together.
const QString SParadasDaViagem =
    QStringLiteral("Seccionamento.Id IN (SELECT ComplementoRota.Seccionamento_Id FROM ComplementoRota"
                   " JOIN ViagemItem ON ViagemItem.ComplementoRota_Id = ComplementoRota.Id"
                   " WHERE ViagemItem.Viagem_Id = :Viagem_Id)");

// Adds a button to the navigator and leaves its OnClick to the caller. The name is read as
// Latin-1, which suits plain identifiers, but the caption and the hint are read as UTF-8 because
// they carry accents.
TKywwNavButton* BotaoRestricao(TKywwDBNavigator* nav, const char* nome, const char* texto,
                               QStyle::StandardPixmap figura, const char* dica)
{
    TKywwNavButton* botao =
        nav->AddButton(QString::fromLatin1(nome), QString::fromUtf8(texto), nav->style()->standardIcon(figura));
    botao->setToolTip(QString::fromUtf8(dica));
    return botao;
}

} // namespace

// Creates the dataset and the page, extends the navigator, and hands the dataset and grid to
// FPaginaRestricao. The grid pointer is filled by MontarPagina, so the page object has to come
// after it.
void TFCadViagem::CriarPaginaRestricao()
{
    dsRestricao = CriarDetalhe("Restricao", dtsRestricao, QStringLiteral("Viagem_Id"));
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    pagRestricao = MontarPagina(this, {.Name = "pagRestricao", .Title = "Restrições",
        .Subtitle = "Itinerários com restrição para venda de passagens.", .Source = dtsRestricao,
        .Rows = {{.Kind = ckNavigator, .Name = "navRestricao",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &nav},
                 {.Kind = ckGrid, .Name = "grdRestricao", .Into = &grdRestricao}}});
    // clang-format on
    const std::pair<TKywwNavButtonStyle, const char*> dicas[] = {{nbsInsert, "Inserir um novo registro"},
                                                                 {nbsDelete, "Excluir registro corrente"},
                                                                 {nbsEdit, "Editar registro corrente"}};
    // Button() is tested for null here and below, so a button dropped from the list above loses
    // its hint or caption without breaking the page.
    for (auto [estilo, dica] : dicas)
        if (TKywwNavButton* b = nav->Button(estilo))
            b->setToolTip(QString::fromUtf8(dica));
    if (TKywwNavButton* nova = nav->Button(nbsInsert))
        nova->setCaption(QStringLiteral("Nova"));
    // The right speaks before the navigator's own question or state change.
    nav->BeforeAction = [this](TKywwNavButtonStyle estilo) {
        // Posting, cancelling and refreshing pass freely: a row can only be posted after an
        // insertion or an edit that has already met the check.
        if (estilo == nbsInsert || estilo == nbsDelete || estilo == nbsEdit)
            VerificarAlterarRestricao();
    };
    // This and the next two buttons are not among the styles tested in BeforeAction, so their
    // handlers ask for the right themselves.
    navRestricaoAssistente = BotaoRestricao(nav, "navRestricaoAssistente", "Assistente", QStyle::SP_FileDialogStart,
                                            "Assistente de restrições");
    navRestricaoAssistente->OnClick = [this](QObject*) { KyGuarded([this] { navRestricaoAssistenteClick(); }); };
    navRestricaoRestaurar = BotaoRestricao(nav, "navRestricaoRestaurar", "Restaurar", QStyle::SP_BrowserReload,
                                           "Restaurar as restrições \r\ncom base no horário");
    navRestricaoRestaurar->OnClick = [this](QObject*) { KyGuarded([this] { navRestricaoRestaurarClick(); }); };
    navRestricaoLimpar =
        BotaoRestricao(nav, "navRestricaoLimpar", "Limpar", QStyle::SP_TrashIcon, "Excluir todas as restrições");
    navRestricaoLimpar->OnClick = [this](QObject*) { KyGuarded([this] { navRestricaoLimparClick(); }); };

    // The options are the trip's variant of the shared page. .Atual is a function and not a stored
    // id, so the filter follows whichever trip is current when it is called.
    FPaginaRestricao = new TPaginaRestricao(
        dsRestricao, grdRestricao,
        {.Tabela = "ViagemRestricao",
         .Paradas = {.Chave = "Viagem_Id", .Atual = [this] { return ViagemAtual(); }, .Condicao = SParadasDaViagem},
         .BuscarParada =
             [this](TSeccionamento& s) {
                 // The search returns a stop of the trip, but the page works with sections, so
                 // only that part is handed over. When nothing is chosen, s is left as it was.
                 TViagemItem item;
                 if (!GetBusca().ViagemItem(item, ViagemAtual()))
                     return false;
                 s = item.Seccionamento;
                 return true;
             },
         .Ordem = "Origem.Nome, Destino.Nome",
         .FlagsChave = ffInsert | ffHistory | ffHide,
         .FlagsSeccionamento = ffInsert | ffModify | ffHistory | ffHide | ffReadOnly,
         .RotuloNomeOrigem = "Nome da origem",
         .LarguraNomeOrigem = 16,
         .RotuloNomeDestino = "Nome do destino",
         .LarguraNomeDestino = 16,
         .TipoMarca = ftSmallint,
         .FlagsMarca = ffInsert | ffModify | ffHistory,
         .LetrasMarca = "SIMsimNAOnaoÃã",
         .Proprias =
             [](TKyMetadata& m) {
                 TEvento& evento = GetEvento();
                 const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
                 // Neither column is marked as required, since a restriction may have no end. That
                 // the two go together is checked in VerificarFimRestricao before posting.
                 m.AddFields({{.FieldName = "DataFinal",
                               .Origin = "ViagemRestricao.DataFinal",
                               .DataType = ftDate,
                               .DisplayLabel = "Data final",
                               .DisplayWidth = 10,
                               .Flags = escrito,
                               .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
                               .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
                              {.FieldName = "HoraFinal",
                               .Origin = "ViagemRestricao.HoraFinal",
                               .DataType = ftTime,
                               .DisplayLabel = "Hora final",
                               .DisplayWidth = 6,
                               .Flags = escrito,
                               .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
                               .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)}});
             }},
        this);
    FPaginaRestricao->Montar(dtsRestricao);
    // The search of a stop gives its end the default type too.
    grdRestricao->OnEditButtonClick = [this](TDBGrid&) {
        // An empty prefix means that no stop was picked, and the types stay as they are. Otherwise
        // the prefix tells TipoPadrao which end was filled.
        if (const QString prefixo = FPaginaRestricao->BuscarParada(); !prefixo.isEmpty())
            FPaginaRestricao->TipoPadrao(prefixo);
    };
}

// Describes the columns through the page object and attaches the right, the checks and the cache
// notice to the dataset's events.
void TFCadViagem::PrepararRestricao()
{
    FPaginaRestricao->Descrever();
    // Any way into edit or out of the table passes here first.
    const auto direito = [this](DataSet&) { VerificarAlterarRestricao(); };
    // The navigator has already asked for its own buttons; these events also cover changes that
    // start elsewhere, such as in the grid.
    dsRestricao->BeforeInsert = direito;
    dsRestricao->BeforeEdit = direito;
    dsRestricao->BeforeDelete = direito;
    // The page's own checks come first, then the pairing of date and time. An exception from
    // either keeps the row from being posted.
    dsRestricao->BeforePost = [this](DataSet&) {
        FPaginaRestricao->VerificarSalvar();
        VerificarFimRestricao();
    };
    // Bulk writes (the wizard, "Limpar") tell the schedule cache once at their end.
    dsRestricao->AfterUpdate = [this](DataSet&, TUpdateKind) {
        if (dsRestricao->Tag == 0 && Confirmado())
            DM->InvalidarHorarioCache();
    };
}

// Refuses by throwing, not by a return value, so callers simply put it first and nothing after it
// runs without the right.
void TFCadViagem::VerificarAlterarRestricao()
{
    // The refusal names the page's operation, not the right's caption.
    if (!DM->ActionList.Permitido("actPermitirAlterarRestricao"))
        RaiseErrorFmt(QStringLiteral("Usuário sem permissão para esta operação:\r%s"),
                      {QStringLiteral("Realizar alterações em Restrições.")});
}

// The end is a date and a time, or neither.
void TFCadViagem::VerificarFimRestricao()
{
    Field& data = dsRestricao->FieldByName(QStringLiteral("DataFinal"));
    Field& hora = dsRestricao->FieldByName(QStringLiteral("HoraFinal"));
    // A date without a time is reported on the time field, and a time without a date on the date
    // field, so the error points at what is still to be filled in. Both filled or both null pass.
    if (!data.IsNull() && hora.IsNull())
        RaiseFieldErrorFmt(&hora, SRestrCampoEmBranco, {QStringLiteral("Hora final")});
    if (data.IsNull() && !hora.IsNull())
        RaiseFieldErrorFmt(&data, SRestrCampoEmBranco, {QStringLiteral("Data final")});
}

// The right is checked before VerificarSalvar, so a refused user gets no further, and the trip is
// read after it, so the test sees the trip current at that point.
void TFCadViagem::navRestricaoAssistenteClick()
{
    VerificarAlterarRestricao();
    VerificarSalvar();
    if (ViagemAtual() == 0)
        return;
    AbrirViagemRestricao(this);
}

// Puts back the restrictions of the schedule after the right, the form's own check and a
// confirmation, in that order.
void TFCadViagem::navRestricaoRestaurarClick()
{
    VerificarAlterarRestricao();
    VerificarSalvar();
    const int id = ViagemAtual();
    if (id == 0 || !ConfirmMsg(QStringLiteral("Deseja restaurar as restrições padrões da viagem?")))
        return;
    // The update works by trip id and not through dsRestricao, so the open rows must be read again
    // and the cache told here, as AfterUpdate does not fire.
    TAtualizarViagem::ClassAtualizarRestricao({id}, true);
    if (dsRestricao->Active())
        dsRestricao->RefreshAll();
    if (Confirmado())
        DM->InvalidarHorarioCache();
}

// Every restriction goes, or none: the deletes share one transaction.
void TFCadViagem::navRestricaoLimparClick()
{
    VerificarAlterarRestricao();
    // The password dialog appears only if the question is answered with yes, because the second
    // condition is not evaluated otherwise.
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todas as restrições?")) || !ExecutarConfSenhaDlg())
        return;
    // A row still being typed is dropped first, so that the deletion does not start on a dataset
    // in edit state.
    if (dsRestricao->IsEditing())
        dsRestricao->Cancel();
    // Silences the cache notice in AfterUpdate for each deleted row. The guard below sets Tag back
    // to 0 even when a deletion fails.
    dsRestricao->Tag = 1;
    const auto marca = qScopeGuard([this] { dsRestricao->Tag = 0; });
    try {
        // The transaction is opened on the dataset's own connection, which is what makes the
        // deletions part of it.
        SqlTransaction tx(*dsRestricao->Connection());
        ExcluirTudo({dsRestricao});
        tx.commit();
    } catch (...) {
        // After a failure the grid may lack rows that are still in the database, so they are read
        // again. An error in that refresh is ignored in favour of the original one, rethrown
        // below.
        try {
            dsRestricao->RefreshAll();
        } catch (...) {
        }
        throw;
    }
    if (Confirmado())
        DM->InvalidarHorarioCache();
}
