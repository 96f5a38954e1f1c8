/*
 * Runs a two-page wizard that finds a ticket by its four keys, shows it read-only and then unmarks
 * it. Leaving the parameters page for the ticket page validates the keys and loads the ticket;
 * Finish asks for confirmation, hands the keys and the user's rights to FDesmarcacao and returns
 * to the first page. FDesmarcacao holds the loaded ticket between those steps, and the page reads
 * it through dtsPassagem. A refusal travels as an exception, so the steps after it do not run.
 */
#include "uDesmarcarPassagem.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "ParametrosPassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QTimer>

TFDesmarcarPassagem::TFDesmarcarPassagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDesmarcarPassagem"));
    setWindowTitle(QStringLiteral("Desmarcar passagem"));
    dtsPassagem = new TKyDataSource(this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    dtsPassagem->setAutoEdit(false);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros solicitados e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .CharCase = ecUpperCase,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_NomeUsual", &edtEmpresa_NomeUsual),
            {{.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase, .Into = &edtModelo},
             {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .Into = &edtSerie},
             {.Name = "edtBilhete", .Caption = "Bilhete", .Width = 12, .Beside = true, .CharCase = ecUpperCase,
              .StrZero = 10, .Into = &edtBilhete},
             {.Kind = ckCheckBox, .Name = "ckbPassagemNaoEmbarcada",
              .Caption = "Desmarcar a passagem como não embarcada", .Into = &ckbPassagemNaoEmbarcada}},
        })});
    const WizardButtons botoes = {K::Back, K::Finish, K::Cancel};
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagem",
        .Subtitle = "Confira os dados da passagem e clique em Concluir.",
        .VisibleButtons = botoes, .EnabledButtons = botoes, .Source = dtsPassagem, .Rows = {
            dialogosPassagem::CampoLeitura("edtAgencia", "Agencia", "Agência", 36),
            dialogosPassagem::CampoLeitura("edtLinha", "Linha", "Linha", 40, true),
            dialogosPassagem::CampoLeitura("edtCategoria", "Categoria", "Categoria", 6),
            dialogosPassagem::CampoLeitura("edtOrigem", "Origem", "Origem", 32, true),
            dialogosPassagem::CampoLeitura("edtDestino", "Destino", "Destino", 32, true),
            dialogosPassagem::CampoLeitura("edtEmbarque", "Embarque", "Embarque", 32),
            dialogosPassagem::CampoLeitura("edtDesembarque", "Desembarque", "Desembarque", 32, true),
            dialogosPassagem::CampoLeitura("edtDataSaida", "DataSaida", "Data da saída", 10),
            dialogosPassagem::CampoLeitura("edtHoraSaida", "HoraSaida", "Hora da saída", 6, true),
            dialogosPassagem::CampoLeitura("edtDataViagem", "DataViagem", "Data da viagem", 10, true),
            dialogosPassagem::CampoLeitura("edtHoraViagem", "HoraViagem", "Hora da viagem", 6, true),
            dialogosPassagem::CampoLeitura("edtPoltrona", "Poltrona", "Poltrona", 5, true),
            dialogosPassagem::CampoLeitura("edtPassageiro_Nome", "Passageiro_Nome", "Passageiro", 40),
            dialogosPassagem::CampoLeitura("edtPassageiro_Telefone", "Passageiro_Telefone", "Telefone", 16, true),
            dialogosPassagem::CampoLeitura("edtPassageiro_OrgaoExpedidor", "Passageiro_OrgaoExpedidor", "Tipo de documento", 14),
            dialogosPassagem::CampoLeitura("edtPassageiro_Identidade", "Passageiro_Identidade", "Número do documento", 20, true),
        }});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_NomeUsual}, ligacaoCodigo::Empresa());
    // The right is read once, when the form is built; without it the box cannot be clicked, and
    // Desmarcar still passes on whatever state it has.
    ckbPassagemNaoEmbarcada->setEnabled(dialogosPassagem::Direito("actDesmarcarPassagemNaoEmbarcada"));
    // parar is set before the call, so it stays set even when Desmarcar raises; the page change
    // after a success is made by Desmarcar itself.
    pagPassagem->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        Desmarcar();
    };
}

TChavePassagem TFDesmarcarPassagem::Digitada() const
{
    return {edtEmpresa_Codigo->Text(), edtModelo->Text(), edtSerie->Text(), edtBilhete->Text()};
}

// The page change is queued with a zero timer, so it runs from the event loop after this handler
// has returned. Passing this as the context drops the call if the form is destroyed first. A
// single empty key, for example no Bilhete, leaves the user on the first page.
void TFDesmarcarPassagem::FormShow()
{
    TFBaseAssMap::FormShow();
    // Shown modally with the whole key, the ticket page comes at once (its errors shown as any other).
    if (IsShowingModal() && Assistente->activePage() == pagMestre && !edtEmpresa_Codigo->Text().isEmpty()
        && !edtModelo->Text().isEmpty() && !edtSerie->Text().isEmpty() && !edtBilhete->Text().isEmpty())
        QTimer::singleShot(0, this, [this] { KyGuarded([this] { Assistente->selectNextPage(); }); });
}

// Raises at the first key that fails. The model is checked as soon as it is known to be filled,
// and ReservaWeb comes after the loop because it needs all four keys.
void TFDesmarcarPassagem::ValidarParametros()
{
    using dialogosPassagem::TDesmarcacaoPassagem;
    dialogosPassagem::ExigirEmpresa(edtEmpresa_Codigo, edtEmpresa_NomeUsual);
    parametrosGestao::ExigirPreenchido(edtModelo);
    TDesmarcacaoPassagem::VerificarModelo(edtModelo->Text());
    for (TKyEdit* e : {edtSerie, edtBilhete}) {
        // Validate goes first so that the emptiness test sees the text as validation leaves it.
        e->Validate();
        parametrosGestao::ExigirPreenchido(e);
    }
    if (TDesmarcacaoPassagem::ReservaWeb(Digitada()))
        RaiseError(QStringLiteral("Esta é uma reserva de Alp Web, não é possível desmarca-la."));
    TDesmarcacaoPassagem::VerificarModeloEspecial(edtModelo->Text());
}

void TFDesmarcarPassagem::CarregarPassagem()
{
    // Detached before loading: if Carregar raises, the page has no data set rather than the
    // previous ticket. It is attached again only after a successful load.
    dtsPassagem->setDataSet(nullptr);
    const TChavePassagem d = Digitada();
    FDesmarcacao.Carregar(TChavePassagem::De(d.Codigo, d.Modelo, d.Serie, d.Bilhete), d,
                          dialogosPassagem::Direito("actDesmarcarPassagemCobrador"));
    dtsPassagem->setDataSet(FDesmarcacao.QPassagem());
}

void TFDesmarcarPassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // ToPage is a reference the base class may redirect, so it is tested after the base call,
    // while the page being left was taken before it. Going back loads nothing.
    if (daPagina == pagMestre && ToPage == pagPassagem) {
        ValidarParametros();
        CarregarPassagem();
    }
}

void TFDesmarcarPassagem::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    // Done here and not in the Changing handler because the Finish button belongs to the page that
    // has only now become active.
    if (Assistente->activePage() == pagPassagem)
        Assistente->SetFocusButton(TKyJvWizardButtonKind::Finish);
}

void TFDesmarcarPassagem::Desmarcar()
{
    using dialogosPassagem::Direito;
    dialogosPassagem::TDesmarcacaoPassagem::VerificarSeccionamento(GetSession().GetAsString("Seccionamento_Codigo"));
    // Answering no leaves the wizard on the ticket page with nothing changed.
    if (!ConfirmMsg(dialogosPassagem::SConfirmarOperacao))
        return;
    // The rights are asked for at Finish and not kept from the load; the box comes from the first
    // page.
    FDesmarcacao.Desmarcar({.Chave = Digitada(),
                            .Digitada = Digitada(),
                            .NaoEmbarcada = ckbPassagemNaoEmbarcada->isChecked(),
                            .Direitos = {.Cobrador = Direito("actDesmarcarPassagemCobrador"),
                                         .Vencida = Direito("actMarcarPassagemVencida"),
                                         .LimiteTempoExcedido = Direito("actDesmarcarPassagemLimiteTempoExcedido"),
                                         .EstadualAposEmbarque = Direito("actDesmarcarTransferirPassEstAposHorEmb"),
                                         .JaRemarcada = Direito("actDesmarcarPassagemJaRemarcada")}});
    dialogosPassagem::InformarConcluido();
    // Reached only when the unmarking did not raise. Going forward again validates and reloads, so
    // the ticket just unmarked is not shown from old data.
    Assistente->setActivePage(pagMestre);
}

bool AbrirDesmarcarPassagem(const TChavePassagem& Passagem)
{
    std::unique_ptr<TFDesmarcarPassagem> dlg(CreateForm<TFDesmarcarPassagem>());
    // Cleared before the key is filled, or the clearing would wipe it. The first page is made
    // active because FormShow only jumps ahead from there.
    dlg->LimparParametros();
    dlg->Assistente->setActivePage(dlg->pagMestre);
    dlg->edtEmpresa_Codigo->setText(Passagem.Codigo);
    dlg->edtEmpresa_Codigo->setValidated(false);
    dlg->edtModelo->setText(Passagem.Modelo);
    dlg->edtSerie->setText(Passagem.Serie);
    dlg->edtBilhete->setText(Passagem.Bilhete);
    dlg->ShowModal();
    // The connection dialog reloads its seat map after it, whatever happened.
    return true;
}

TFDesmarcarPassagem* ExibirDesmarcarPassagem()
{
    return ShowForm<TFDesmarcarPassagem>(nullptr);
}
