/*
 * A two-page wizard that cancels a reservation: the first page takes its key, the second shows it
 * and confirms. Moving to the second page validates the key and loads the reservation through
 * FCancelamento, which also supplies the dataset behind the read-only fields and tells whether
 * confirming is possible. Confirming checks the rights, asks once, cancels and then closes or
 * returns to the first page, depending on whether the form is modal. AbrirCancelarReservaDlg
 * drives the same path with a key already known; ExibirCancelarReservaDlg opens the form for
 * typing one.
 */
#include "uCancelarReservaDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "ParametrosGestao.h"
#include "ParametrosPassagem.h"
#include "uConsDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uParametro.h"

namespace {

const QString SPergunta = QStringLiteral("Deseja cancelar a reserva selecionada?");

} // namespace

TFCancelarReservaDlg::TFCancelarReservaDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FCancelarReservaDlg"));
    setWindowTitle(QStringLiteral("Cancelar reserva"));
    dtsReserva = new TKyDataSource(this);
    dtsReserva->setObjectName(QStringLiteral("dtsReserva"));
    dtsReserva->setAutoEdit(false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa",
                              .CharCase = ecUpperCase, .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .ReadOnly = true, .Default = "RESERVA",
              .Into = &edtModelo},
             {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .MaxLength = 5, .Default = "A", .Into = &edtSerie},
             {.Name = "edtBilhete", .Caption = "Bilhete", .Width = 12, .Beside = true, .CharCase = ecUpperCase,
              .StrZero = 10, .MaxLength = 10, .Into = &edtBilhete}},
        })});
    const WizardButtons botoes = {K::Start, K::Back, K::Finish, K::Cancel};
    pagReserva = MontarPagina(this, {.Name = "pagReserva", .Title = "Reserva",
        .Subtitle = "Confira os dados da reserva e confirme o cancelamento.",
        .VisibleButtons = botoes, .EnabledButtons = botoes, .Source = dtsReserva, .Rows = {
            {.Kind = ckGroup, .Name = "grpItinerario", .Caption = " Itinerário ", .Rows = {
                dialogosPassagem::CampoLeitura("edtOrigem", "Origem", "Origem", 36),
                dialogosPassagem::CampoLeitura("edtDestino", "Destino", "Destino", 36, true),
                dialogosPassagem::CampoLeitura("edtEmbarque", "Embarque", "Embarque", 36),
                dialogosPassagem::CampoLeitura("edtDesembarque", "Desembarque", "Desembarque", 36, true),
            }},
            {.Kind = ckGroup, .Name = "grpPassageiro", .Caption = " Passageiro ", .Rows = {
                dialogosPassagem::CampoLeitura("edtPassageiro_Nome", "Passageiro_Nome", "Nome", 45),
                dialogosPassagem::CampoLeitura("edtPassageiro_Telefone", "Passageiro_Telefone", "Telefone", 20, true),
                dialogosPassagem::CampoLeitura("edtPassageiro_Identidade", "Passageiro_Identidade", "Número do documento", 20),
                dialogosPassagem::CampoLeitura("edtPassageiro_OrgaoExpedidor", "Passageiro_OrgaoExpedidor", "Tipo de documento", 16, true),
            }},
            {.Kind = ckGroup, .Name = "grpOutros", .Caption = " Outros dados ", .Rows = {
                dialogosPassagem::CampoLeitura("edtLinha", "Linha", "Linha", 8),
                dialogosPassagem::CampoLeitura("edtDataHoraSaida", "DataHoraSaida", "Saída", 16, true),
                dialogosPassagem::CampoLeitura("edtSentido", "Sentido", "Sentido", 8, true),
                dialogosPassagem::CampoLeitura("edtDataHoraExpira", "DataHoraExpira", "Expira em", 16, true),
                dialogosPassagem::CampoLeitura("edtSituacao", "Situacao", "Situação", 10),
                dialogosPassagem::CampoLeitura("edtAgencia", "Agencia", "Agência emitente", 36, true),
                dialogosPassagem::CampoLeitura("edtPoltrona", "Poltrona", "Poltrona", 5, true),
            }},
        }});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // The wizard's Start and Finish buttons are reused under other captions, so their handlers
    // below set parar to keep the wizard's own action from running as well.
    Assistente->button(K::Start)->setText(QStringLiteral("Detalhes"));
    Assistente->button(K::Finish)->setText(QStringLiteral("Confirmar"));
    pagReserva->onStartButtonClick = [this](bool& parar) {
        parar = true;
        pagReservaStartButtonClick();
    };
    pagReserva->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        pagReservaFinishButtonClick();
    };
    // A change in the dataset's state, such as opening or closing, works out again whether
    // Confirmar may be pressed.
    FEventos.Conectar(dtsReserva, &DataSource::stateChange, this, [this] { AtualizarBotoes(); });
}

// The two defaults are put back after the base call. The model edit is read only, so the user
// could not type RESERVA again if it were lost.
void TFCancelarReservaDlg::LimparParametros()
{
    TFBaseAssMap::LimparParametros();
    edtModelo->setText(QStringLiteral("RESERVA"));
    edtSerie->setText(QStringLiteral("A"));
}

void TFCancelarReservaDlg::FormShow()
{
    TFBaseAssMap::FormShow();
    // Only a modal form can hand a result to its caller, so only there does Cancel close with
    // mrCancel.
    if (IsShowingModal()) {
        WizardButton* cancelar = Assistente->button(TKyJvWizardButtonKind::Cancel);
        cancelar->setText(QStringLiteral("Cancelar"));
        cancelar->setModalResult(mrCancel);
    }
    AtualizarBotoes();
}

// Stops at the first field that fails, in page order. The model is not checked because the user
// cannot edit it.
void TFCancelarReservaDlg::ValidarParametros()
{
    dialogosPassagem::ExigirEmpresa(edtEmpresa_Codigo, edtEmpresa_Nome);
    for (TKyEdit* e : {edtSerie, edtBilhete}) {
        e->Validate();
        parametrosGestao::ExigirPreenchido(e);
    }
}

void TFCancelarReservaDlg::CarregarReserva()
{
    // Detached before loading, so the fields do not stay bound to the previous reservation: if
    // Carregar throws, the page is left with no dataset instead of old data.
    dtsReserva->setDataSet(nullptr);
    FCancelamento.Carregar(
        TChavePassagem::De(edtEmpresa_Codigo->Text(), edtModelo->Text(), edtSerie->Text(), edtBilhete->Text()));
    dtsReserva->setDataSet(FCancelamento.QReserva());
    AtualizarBotoes();
}

void TFCancelarReservaDlg::AtualizarBotoes()
{
    using K = TKyJvWizardButtonKind;
    TFBaseAssMap::AtualizarBotoes();
    // A call that comes before the constructor has built the second page ends here.
    if (!pagReserva)
        return;
    pagReserva->setButtonEnabled(K::Finish, FCancelamento.PodeConfirmar());
    pagReserva->setButtonVisible(K::Start, parametrosGestao::ItemPrincipalVisivel("mniConsDetalhePassagem"));
    pagReserva->setButtonEnabled(K::Start, parametrosGestao::ItemPrincipalPermitido("mniConsDetalhePassagem"));
}

void TFCancelarReservaDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base call, which receives ToPage by reference and may change it; the test
    // below therefore uses the target as the base left it.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Loads only when coming from another page, so staying on the second page does not read the
    // reservation again.
    if (ToPage == pagReserva && daPagina != pagReserva) {
        ValidarParametros();
        CarregarReserva();
    }
}

void TFCancelarReservaDlg::pagReservaStartButtonClick()
{
    AbrirDetalhePassagem(edtEmpresa_Codigo->Text(), edtModelo->Text(), edtSerie->Text(), edtBilhete->Text());
}

void TFCancelarReservaDlg::pagReservaFinishButtonClick()
{
    // No result is tested, so a refusal has to come as an exception; it then ends the click before
    // the question is shown. Both rights need their action visible as well as enabled.
    FCancelamento.VerificarDireitos({.OutraAgencia = dialogosPassagem::Direito("actCancelarReservaOutraAgencia", true),
                                     .Web = dialogosPassagem::Direito("actCancelarReservaWeb", true)},
                                    GetSession().GetAsString("Seccionamento_Codigo"),
                                    GetParametro().AsString(QStringLiteral("AgenciaWEB")));
    if (!ConfirmMsg(SPergunta))
        return;
    // An exception here skips the success box and leaves the form on the same page.
    FCancelamento.Cancelar();
    dialogosPassagem::InformarConcluido();
    // A modal form closes with mrOk, which AbrirCancelarReservaDlg turns into true. Otherwise the
    // wizard goes back to the first page for another reservation.
    if (IsShowingModal()) {
        setModalResult(mrOk);
        return;
    }
    Assistente->setActivePage(pagMestre);
}

bool AbrirCancelarReservaDlg(const TChavePassagem& Reserva)
{
    std::unique_ptr<TFCancelarReservaDlg> dlg(CreateForm<TFCancelarReservaDlg>());
    // Clears first and fills afterwards; in the opposite order the defaults would overwrite the
    // model and series received.
    dlg->LimparParametros();
    dlg->Assistente->setActivePage(dlg->pagMestre);
    dlg->edtEmpresa_Codigo->setText(Reserva.Codigo);
    dlg->edtModelo->setText(Reserva.Modelo);
    dlg->edtSerie->setText(Reserva.Serie);
    dlg->edtBilhete->setText(Reserva.Bilhete);
    // Goes through AssistenteActivePageChanging like a click on Next, so the given key is
    // validated and loaded by the same code. If the second page is not reached, the result is
    // false and the form is never shown.
    dlg->Assistente->selectNextPage();
    if (dlg->Assistente->activePage() != dlg->pagReserva)
        return false;
    // With the first page disabled, the user cannot go back and replace the key the caller asked
    // for.
    dlg->pagMestre->setPageEnabled(false);
    return dlg->ShowModal() == mrOk;
}

TFCancelarReservaDlg* ExibirCancelarReservaDlg()
{
    return ShowForm<TFCancelarReservaDlg>(nullptr);
}
