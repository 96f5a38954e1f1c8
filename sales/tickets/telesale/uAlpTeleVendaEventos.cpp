// The tele-sale screen's handlers: opening, new and locate, the checks around posting and
// deleting, the look-ups, the rights, the limit warning, the prints and the corrections.

#include "uAlpTeleVenda.h"

#include "AgenciaAlp.h"
#include "AlpModelo.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "PosVendaAlp.h"
#include "PosVendaTelevenda.h"
#include "TelaAlp.h"
#include "TeleVenda.h"
#include "uBilhetes.h"
#include "uBusca.h"
#include "uParametro.h"
#include "uServicos.h"

#include <QTimer>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <memory>
#include <variant>

// Named, not anonymous: the library is compiled in batches of files.
namespace telaTeleVendaEventos {

// Opens the tele-sale screen and carries its master record through insert, edit, post, delete and
// refresh, leaving the checks themselves to the functions of televenda, agenciaAlp and telaAlp.
// ligarEventos hooks those checks to the dataset events, so they run whichever control starts the
// change. Menu commands pass through executar, which settles pending edits, runs the command on
// the current id and has AtualizarTela read the rows again. Posts, scrolls and state changes of
// the master lead to AplicarPermissoes, which sets the controls from the user's rights and from
// whether a saved record is shown.
bool tvComRegistro(const DataSet& ds)
{
    // Active comes first because callers read fields on the strength of this answer. An insert
    // under way counts as a record even when the dataset has no rows yet.
    return ds.Active() && (!ds.IsEmpty() || ds.State() == TDataSetState::dsInsert);
}

class TAbrirTelevenda : public IAbrirAlp {
public:
    void AbrirAlp(const QString& Alp_Id) override { ::AbrirTelevenda(Alp_Id); }
};

// What a right does to its control.
enum class TEfeito { Habilitar, Mostrar, MostrarHabilitar };

} // namespace telaTeleVendaEventos

using namespace telaTeleVendaEventos;

// ---- Opening

void AbrirTelevenda(const QString& Alp_Id)
{
    // Parsed before any form is created, so a text that IdAlp refuses opens no window.
    const std::optional<int> id = agenciaAlp::IdAlp(Alp_Id);
    if (!id) {
        // A new screen each time, shown without a record.
        TFAlpTeleVenda* form = CreateForm<TFAlpTeleVenda>();
        // Not held by a unique_ptr like the modal form: this one must outlive the call, which
        // returns as soon as it is shown.
        form->show();
        form->raise();
        form->activateWindow();
        return;
    }
    // ShowModal returns only once the screen is closed, so the form can be destroyed at the end of
    // the scope, also when Abrir raises.
    std::unique_ptr<TFAlpTeleVenda> form(CreateForm<TFAlpTeleVenda>());
    form->Abrir(id);
    form->ShowModal();
}

void RegistrarTelevenda()
{
    TServico<IAbrirAlp>::Registrar(QStringLiteral("AbrirTelevenda"), std::make_unique<TAbrirTelevenda>());
}

void TFAlpTeleVenda::Abrir(std::optional<int> Alp_Id)
{
    // Pending edits belong to the record now shown, so they are settled before the new filter
    // replaces it.
    VerificarSalvar();
    Assistente->setActivePage(pagMestre);
    telaAlp::AbrirMestre(*dsMestre, Alp_Id, [this](const QString& Filtro) { Filtrar(dsMestre, Filtro); });
}

int TFAlpTeleVenda::AlpAtual() const
{
    return telaAlp::AlpAtual(*dsMestre);
}

void TFAlpTeleVenda::navMestreNovoClick()
{
    // This right works in reverse: holding it blocks tele-sales on this screen.
    if (DM->ActionList.Permitido("actBloquearTelevendaQBXTS"))
        RaiseError(televenda::SBloqueadoPDV);
    VerificarSalvar();
    // The screen may have been opened without a record, and Insert needs an open dataset.
    if (!dsMestre->Active())
        dsMestre->Open();
    // Fires BeforeInsert, OnNewRecord and AfterInsert in turn; the defaults and the partner check
    // live there, not here.
    dsMestre->Insert();
}

void TFAlpTeleVenda::navMestreLocalizarClick()
{
    if (DM->ActionList.Permitido("actBloquearTelevendaQBXTS"))
        RaiseError(televenda::SBloqueadoPDV);
    VerificarSalvar();
    TAlpTeleVenda alp;
    // A cancelled search leaves the tele-sale on screen as it was.
    if (!GetBusca().AlpTeleVenda(alp))
        return;
    Abrir(alp.Id);
}

// ---- Pages

void TFAlpTeleVenda::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // Set after the base rule so that this condition has the last word on the page. The record
    // test must stay on the left: on a closed dataset the field is not to be read.
    pagDevolucao->setPageEnabled(tvComRegistro(*dsMestre)
                                 && !dsMestre->FieldByName(QStringLiteral("Devolucao_DataOperacao")).IsNull());
}

void TFAlpTeleVenda::dtsMestreStateChange()
{
    // The rights depend on the state too: during an insert AlpAtual() is 0, so the buttons for a
    // new line and a new ticket go off until the tele-sale is saved.
    TFBaseAssDBMap::dtsMestreStateChange();
    AplicarPermissoes();
}

void TFAlpTeleVenda::dsMestreAfterCancel()
{
    TFBaseAssDBMap::dsMestreAfterCancel();
    telaAlp::MestreVazio(*dsMestre);
}

void TFAlpTeleVenda::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    if (Assistente->activePage() == pagItinerario)
        AtualizarLimite();
}

// ---- The master's events

void TFAlpTeleVenda::ligarEventos()
{
    // Repeats the test of navMestreNovoClick for inserts started any other way; raising here stops
    // them before a new record exists.
    FEventos.Ligar(dsMestre->BeforeInsert, [](DataSet&) {
        if (DM->ActionList.Permitido("actBloquearTelevendaQBXTS"))
            RaiseError(televenda::SBloqueadoPDV);
    });
    FEventos.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        // The section's own clock: the tele-sale is dated where it is taken.
        const TDateTime hoje = DM->Seccionamento_DataHora().datePart();
        // Both dates start from one reading of the clock with its time dropped, so they cannot
        // fall on different days around midnight.
        dsMestre->ForceValue(QStringLiteral("DataOperacao"), hoje);
        dsMestre->ForceValue(QStringLiteral("DataValidade"),
                             alpModelo::DataValidadeInicial(*dsMestre->Connection(), hoje));
        dsMestre->ForceValue(QStringLiteral("AgenteEmitente_Nome"), GetSession().GetAsString("Funcionario_Nome"));
    });
    // The dataset is already inserting when the partner is checked, so a refusal has to cancel the
    // insert, or the screen would stay on a half-made record.
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        try {
            DM->validarAgenciaParceira();
        } catch (...) {
            // A card-product partner takes no tele-sale here.
            dsMestre->Cancel();
            // Rethrown after the cancel so that the user still gets the reason.
            throw;
        }
        AplicarPermissoes();
    });
    // Passes no itinerary line, unlike the method VerificarAlteracao, which adds the current one.
    // An exception here keeps the record from entering edit.
    FEventos.Ligar(dsMestre->BeforeEdit,
                   [this](DataSet&) { televenda::VerificarAlteracao(*dsMestre->Connection(), AlpAtual()); });
    // An exception here stops the save and leaves what was typed still in edit.
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) {
        televenda::VerificarGravacao(*dsMestre, edtPessoaPassageiro_CPFCNPJ->LabelCaption());
    });
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        // The saved row is read back before the pages are judged, since the refund page depends on
        // one of its fields.
        dsMestre->RefreshRecord();
        HabilitarPaginas();
        AplicarPermissoes();
    });
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        // The ALP is read again by its id instead of judged from the fields on screen, which may
        // be older than the stored row.
        televenda::VerificarExclusao(alpModelo::LerAlp(*dsMestre->Connection(), AlpAtual()));
    });
    // The lines go in the tele-sale's own delete transaction, checked again under its row lock.
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet& ds, TUpdateKind kind) {
        // The event also comes for inserts and updates, which must leave the lines alone.
        if (kind != ukDelete)
            return;
        TKyWaitDlg espera;
        espera.Show(televenda::SExcluindoDados);
        // The id is taken from the row the event hands in, the one being deleted, not from the
        // screen's current record.
        televenda::ExcluirItinerarios(*dsMestre->Connection(), ds.FieldByName(QStringLiteral("Id")).AsInteger());
    });
    FEventos.Ligar(dsMestre->AfterDelete, [this](DataSet&) {
        dsMestreAfterDelete();
        AtualizarLimite();
    });
    const auto registro = [this](DataSet&) {
        HabilitarPaginas();
        AplicarPermissoes();
        // A confirmation a lost connection cut short goes on once the record is shown.
        const int id = AlpAtual();
        // The tests run from cheap to costly: the pending mark is looked up only for a saved
        // tele-sale and while no confirmation is running. The resumption waits for the event loop
        // because it reads this same dataset again, which must not happen inside its own scroll or
        // open event. The timer is tied to the form, so it is dropped if the form is destroyed
        // first.
        if (id > 0 && !FConfirmando && televenda::ConclusaoPendente(*dsMestre->Connection(), id))
            QTimer::singleShot(0, this, [this, id] { KyGuarded([this, id] { retomarConclusao(id); }); });
    };
    FEventos.Ligar(dsMestre->AfterOpen, registro);
    FEventos.Ligar(dsMestre->AfterScroll, registro);
    FEventos.Ligar(dsMestre->OnCalcFields, [](DataSet& ds) {
        const Field& data = ds.FieldByName(QStringLiteral("DataRegistro"));
        Field& momento = ds.FieldByName(QStringLiteral("DataHoraRegistro"));
        // Without a date there is no moment, even when an hour is recorded.
        if (data.IsNull())
            momento.Clear();
        else {
            const Field& hora = ds.FieldByName(QStringLiteral("HoraRegistro"));
            // Days are the whole part and the time is the fraction: day 45000 with 18:00 gives
            // 45000 + 0.75 = 45000.75. A missing hour counts as midnight.
            momento.setAsDateTime(TDateTime(data.AsDateTime().datePart().value()
                                            + (hora.IsNull() ? 0.0 : hora.AsDateTime().timePart().value())));
        }
        // Cash, tickets and expense of the master row: 100.00 + 250.00 + 15.50 gives 365.50. This
        // is not the itinerary total of AtualizarLimite, which adds up the lines.
        ds.FieldByName(QStringLiteral("Total"))
            .setAsCurrency(ds.FieldByName(QStringLiteral("ValorDinheiro")).AsCurrency()
                           + ds.FieldByName(QStringLiteral("TotalPassagens")).AsCurrency()
                           + ds.FieldByName(QStringLiteral("ValorDespesa")).AsCurrency());
    });

    // Issued tickets: linked through "Novo", never edited, unlinked with the right.
    FEventos.Ligar(dsPassagem->BeforeEdit, [](DataSet&) { throw EAbort(); });
    // AplicarPermissoes already disables the delete button by the same right; this guard covers
    // deletes started elsewhere.
    FEventos.Ligar(dsPassagem->BeforeDelete, [](DataSet&) {
        if (!DM->ActionList.Permitido("actExcluirPassagemTelevenda"))
            throw EAbort();
    });
    // The ticket goes to the tele-sale's first line of its own stretch still waiting for tickets,
    // looked up in the insert's transaction.
    FEventos.Ligar(dsPassagem->BeforeUpdate, [this](DataSet& ds, TUpdateKind kind) {
        if (kind != ukInsert)
            return;
        // The line already in the row is handed over with the ticket, and the line found then
        // replaces it before the row is written.
        const int linha = agenciaAlp::LinhaDaPassagemEmitida(
            *dsPassagem->Connection(), AlpAtual(), ds.FieldByName(QStringLiteral("MVDQA50_Id")).AsInteger(),
            ds.FieldByName(QStringLiteral("ALPPassagem_Id")).AsInteger(),
            agenciaAlp::TVinculoEmitida::PrimeiraLinhaTelevenda);
        dsPassagem->ForceValue(QStringLiteral("ALPPassagem_Id"), linha);
    });
    // The line may have been replaced while the row was being inserted, so the row is read again
    // to show the one stored.
    FEventos.Ligar(dsPassagem->AfterPost, [this](DataSet&) { dsPassagem->RefreshRecord(); });
    ligarItinerarios();
}

void TFAlpTeleVenda::VerificarAlteracao(int Alp_Id)
{
    // A closed or empty itinerary dataset has no current line; 0 is then passed in its place.
    const bool linhas = dsItinerario->Active() && !dsItinerario->IsEmpty();
    televenda::VerificarAlteracao(*dsMestre->Connection(), Alp_Id,
                                  linhas ? dsItinerario->FieldByName(QStringLiteral("Id")).AsInteger() : 0);
}

void TFAlpTeleVenda::VerificarPendenciaCliente(int Pessoa_Id)
{
    TVerificacaoAlp::VerificarNegativacao(Pessoa_Id, TVerificacaoAlp::PessoaPorId(Pessoa_Id).Nome);
}

// ---- Rights

void TFAlpTeleVenda::AplicarPermissoes()
{
    using Controle = std::variant<QWidget*, QAction*>;
    // One row of the table: a control, the right that governs it and what the right does. The
    // variant is needed because QWidget and QAction share no base class with setVisible and
    // setEnabled.
    struct TDireito {
        Controle Alvo;
        const char* Acao;
        TEfeito Efeito;
        // The command can run now (lines and tickets only on a saved tele-sale).
        bool Ligado;
    };
    const auto botao = [](QWidget* w) { return Controle(w); };
    const auto item = [](QAction* a) { return Controle(a); };
    // False with no record and also during an insert, when there is no id yet for lines or tickets
    // to refer to.
    const bool salva = AlpAtual() > 0;
    // clang-format off
    const TDireito direitos[] = {
        {item(mniDevolver), "actDevolverTelevenda", TEfeito::Habilitar, true},
        {item(mniDevolucaoPosterior), "actDevolucaoPosteriorTelevenda", TEfeito::Mostrar, true},
        {item(mniAlterarOrigem), "actMudarAgenciaEmitenteTelevenda", TEfeito::Habilitar, true},
        {item(mniAlterarDestino), "actMudarAgenciaDestinoTelevenda", TEfeito::Habilitar, true},
        {botao(btnAlterarDataCaixa), "actAlterarDataCaixaTeleVenda", TEfeito::Habilitar, true},
        {item(mniVoltarPendente), "actVoltarPendenteTelevenda", TEfeito::Habilitar, true},
        {item(mniContestarCompra), "actPermitirMarcarContestada", TEfeito::Mostrar, true},
        {botao(navItinerariosNovo), "actIncluirItinerarioTelevenda", TEfeito::Habilitar, salva},
        {botao(navItinerariosSalvar), "actIncluirItinerarioTelevenda", TEfeito::Habilitar, true},
        {botao(navItinerariosExcluir), "actExcluirItinerarioTelevenda", TEfeito::Habilitar, true},
        {botao(navReservaFazer), "actTelevendaFazerReserva", TEfeito::MostrarHabilitar, true},
        {botao(btnContraPartidaGerar), "actGerarContraPartidaTelevenda", TEfeito::Habilitar, true},
        {botao(btnContraPartidaAgenciaEmitente), "actAlterarAgenciaReciboTeleVenda", TEfeito::Habilitar, true},
        {botao(btnContraPartidaDataOperacao), "actAlterarDataReciboTeleVenda", TEfeito::Habilitar, true},
        {botao(btnContraPartidaDataCaixa), "actAlterarDataCaixaReciboTeleVenda", TEfeito::Habilitar, true},
        {botao(btnContraPartidaExcluir), "actExcluirContraPartidaTelevenda", TEfeito::Habilitar, true},
        {botao(navPassagemNovo), "actIncluirPassagemTelevenda", TEfeito::Habilitar, salva},
        {botao(navPassagemExcluir), "actExcluirPassagemTelevenda", TEfeito::Habilitar, true},
        {botao(btnDevolucaoAgenciaEmitente), "actAlterarAgenciaEmitenteDevolucaoTelevenda", TEfeito::Habilitar, true},
        {botao(btnDevolucaoDataCaixa), "actAlterarDataCaixaDevolucaoTelevenda", TEfeito::Habilitar, true},
        {botao(btnProrrogarValidade), "actProrrogaEntradaTelevenda", TEfeito::Habilitar, true},
    };
    // clang-format on
    // The reservation's transfer is shown while ticket management offers it; its right enables it
    // with the lines' buttons below.
    for (const TDireito& d : direitos) {
        const bool tem = DM->ActionList.Permitido(d.Acao);
        // Without the right, Habilitar keeps the control visible but disabled, while Mostrar and
        // MostrarHabilitar hide it.
        const bool mostrar = d.Efeito == TEfeito::Habilitar || tem;
        // Ligado overrides the right: on an unsaved tele-sale navItinerariosNovo is visible but
        // disabled even for a user who holds its right. For Mostrar the right decides visibility
        // alone.
        const bool habilitar = d.Ligado && (d.Efeito == TEfeito::Mostrar || tem);
        std::visit(
            [&](auto* c) {
                // The control pointers start as null, so a call that comes before the pages and
                // the menu are built passes over them.
                if (!c)
                    return;
                c->setVisible(mostrar);
                c->setEnabled(habilitar);
            },
            d.Alvo);
    }
    // Runs after the table so that its own rules for the lines' buttons stand over what the loop
    // has just set.
    atualizarItinerarios();
}

// ---- The limit warning

void TFAlpTeleVenda::AtualizarLimite()
{
    // Only this label is tested, so lblTotal must be created together with it.
    if (!lblLimite)
        return;
    // Summed from the stored lines by the tele-sale's id, so a line still being edited counts only
    // once it is saved.
    const Currency total = televenda::TotalItinerarios(*dsMestre->Connection(), AlpAtual());
    lblTotal->setText(QStringLiteral("Total: ") + FormatCurr(QStringLiteral("#,##0.00"), total));
    lblLimite->setText(televenda::AvisoLimite(total, televenda::ValorLimite()));
}

// ---- Look-ups

void TFAlpTeleVenda::edtAgenciaDestino_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // Comes after the search so that a cancelled one does not leave the record in edit. On a
    // record being browsed it fires the BeforeEdit guard, which can still refuse the change.
    dsMestre->EnsureEditing();
    agenciaAlp::AgenciaDestinoEscolhida(*dsMestre, s);
}

void TFAlpTeleVenda::edtPessoa_CPFCNPJ_ClienteButtonClick()
{
    TPessoa p;
    if (!GetBusca().PessoaTelevenda(p, true))
        return;
    // Checked before the record enters edit: if the client is refused, the tele-sale keeps its
    // former client and state.
    VerificarPendenciaCliente(p.Id);
    dsMestre->EnsureEditing();
    Verificacao.ClienteEscolhido(*dsMestre, p);
}

void TFAlpTeleVenda::edtPessoaPassageiro_CPFCNPJButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, true))
        return;
    televenda::ColetorEscolhido(*dsMestre, p);
    // Unlike the choice of the client, choosing the collector also saves the record.
    gravarColetor();
}

void TFAlpTeleVenda::gravarColetor()
{
    // The edit that typed the CPF is still writing it: the record is saved once it is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This runs from the event loop with no caller left to handle an exception, such as a
            // refusal from BeforePost, hence the guard.
            KyGuarded([this] {
                // Tested when the queued call runs, not when it was queued: the edit may have been
                // posted or cancelled meanwhile.
                if (dsMestre->Active() && dsMestre->IsEditing()) {
                    dsMestre->Post();
                    dsMestre->RefreshRecord();
                }
            });
        },
        Qt::QueuedConnection);
}

void TFAlpTeleVenda::edtPessoa_eMail_ClienteButtonClick()
{
    if (!tvComRegistro(*dsMestre) || ClienteId() == 0)
        RaiseError(televenda::SFaltaRegistroPrincipal);
    // The form is passed twice: as the ITelevendaClienteEmail through which the dialog reads and
    // changes the e-mail, and as its parent window.
    if (!ExecutarClienteEmailDlg(*this, this))
        return;
    // The e-mail is the person's: the tele-sale is saved and read again when it has its collector.
    if (!dsMestre->FieldByName(QStringLiteral("PessoaPassageiro_Id")).IsNull()) {
        // Posted before the refresh, which reads the stored row and would otherwise meet unsaved
        // edits.
        if (dsMestre->IsEditing())
            dsMestre->Post();
        if (AlpAtual() > 0)
            dsMestre->RefreshRecord();
    }
}

QString TFAlpTeleVenda::ClienteEmail() const
{
    return tvComRegistro(*dsMestre) ? dsMestre->FieldByName(QStringLiteral("Pessoa_eMail_Cliente")).AsString()
                                    : QString();
}

int TFAlpTeleVenda::ClienteId() const
{
    // With no record the answer is 0, which edtPessoa_eMail_ClienteButtonClick treats as having no
    // client.
    return tvComRegistro(*dsMestre) ? dsMestre->FieldByName(QStringLiteral("Pessoa_Id_Cliente")).AsInteger() : 0;
}

bool TFAlpTeleVenda::EmInclusao() const
{
    return dsMestre->Active() && dsMestre->State() == TDataSetState::dsInsert;
}

void TFAlpTeleVenda::AtualizarClienteEmail(const QString& email)
{
    televenda::AtualizarEmailCliente(*dsMestre->Connection(), ClienteId(), email);
    // A tele-sale being inserted has no stored row to read the new e-mail back from, so the field
    // is filled by hand.
    if (EmInclusao())
        dsMestre->ForceValue(QStringLiteral("Pessoa_eMail_Cliente"), email.trimmed());
}

// ---- Prints, contest and corrections

void TFAlpTeleVenda::executar(const std::function<bool(int Alp_Id)>& Comando)
{
    // Must come before the id is read: a tele-sale still being inserted has the id 0 and gets its
    // own only when this saves it.
    VerificarSalvar();
    const int id = AlpAtual();
    if (id == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    telaAlp::Executar(id, Comando, [this] { AtualizarTela(); });
}

void TFAlpTeleVenda::AtualizarTela()
{
    // An insert or an empty screen has no stored row to read again.
    if (AlpAtual() > 0)
        dsMestre->RefreshRecord();
    // Detail datasets not yet opened are left closed.
    for (TKyZDataSet* ds : {dsItinerario, dsReserva, dsPassagem, dsContraPartida, dsDevolucao, dsValidade})
        if (ds->Active())
            ds->RefreshAll();
    // Comes after the rows are read: a refund just made fills the date that opens the refund page.
    HabilitarPaginas();
    AplicarPermissoes();
    AtualizarLimite();
}

void TFAlpTeleVenda::ImprimirRecibo()
{
    // Printing also goes through executar, so edits still pending are settled before the receipt
    // is made.
    executar([](int id) {
        televenda::ImprimirRecibo(id);
        return false;
    });
}

void TFAlpTeleVenda::mniHistoricoClick()
{
    executar([](int id) {
        televenda::ImprimirHistorico(id);
        return false;
    });
}

void TFAlpTeleVenda::ImprimirDevolucao()
{
    executar([](int id) {
        televenda::ImprimirDevolucao(id);
        return false;
    });
}

void TFAlpTeleVenda::mniAlterarOrigemClick()
{
    // Passed directly, since it already takes the ALP's id and returns a bool as executar expects.
    executar(&AlterarOrigemAlp);
}

void TFAlpTeleVenda::mniAlterarDestinoClick()
{
    executar(&AlterarDestinoAlp);
}

void TFAlpTeleVenda::mniContestarCompraClick()
{
    executar(&televenda::Contestar);
}

void TFAlpTeleVenda::btnAlterarDataCaixaClick()
{
    executar(&AlterarDataCaixaAlp);
}
