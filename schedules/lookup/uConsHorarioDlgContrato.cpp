// The departure lookup as the sales screens use it: the modal show and close, the release of the
// new markings on a close without OK, F3, the results page's Tab ring, the markings grid's colours
// and the effective discount rule of the selected row.

#include "uConsHorarioDlg.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDescontoTS.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uConsHorarioServicos.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QTabWidget>

namespace {

// The form is passed so that visibility is judged relative to it: a control on the hidden wizard
// page fails, while one on the current page passes even before the form is on screen. A null
// widget gives false, so callers need no check of their own.
bool PodeReceberFoco(const QWidget* w, const QWidget* form)
{
    return w && w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

int TFConsHorarioDlg::ShowModal()
{
    // Set before the base starts the modal loop, because FormClose reads it to hide the form
    // instead of letting the base decide. It is not reset on return, so a later close of this
    // instance hides it too.
    FModal = true;
    return TFBaseAssMap::ShowModal();
}

void TFConsHorarioDlg::configurarExibicao()
{
    using K = WizardButtonKind;
    // Applies to modal use: there the wizard buttons double as the dialog's OK and Cancel, and the
    // first page offers no way to confirm, only to go on or give up.
    if (IsShowingModal()) {
        for (WizardPage* p : {pagMestre, pagHorario})
            p->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
        pagMestre->setEnabledButtons({K::Next, K::Cancel});
        pagHorario->setEnabledButtons({K::Back, K::Finish, K::Cancel});
        atualizarFinish();
        Assistente->button(K::Finish)->setText(QStringLiteral("&Confirmar"));
        // FormCloseQuery tells a confirmed close from a cancelled one by this result, and so
        // whether the new markings are kept.
        Assistente->button(K::Finish)->setModalResult(mrOk);
        Assistente->button(K::Cancel)->setText(QStringLiteral("&Cancelar"));
        Assistente->button(K::Cancel)->setModalResult(mrCancel);
    }
    // The item exists once criarMenus has run, hence the null check.
    if (mniPassagemPassageiro)
        mniPassagemPassageiro->setVisible(DM->ActionList.Permitido("actPermitirAlterarDadosPassageiro"));
    // The focus chain is circular and also passes through controls outside the page, so the loop
    // filters by ancestry and stops when it comes back to its start.
    if (Assistente->activePage() == pagMestre) {
        // The first control that takes the focus: a caller may have locked the codes.
        for (QWidget* w = pagMestre->nextInFocusChain(); w && w != pagMestre; w = w->nextInFocusChain())
            if (pagMestre->isAncestorOf(w) && PodeReceberFoco(w, this)) {
                w->setFocus();
                break;
            }
    }
}

// The base may veto first, and then nothing is released. After that a confirmed close keeps the
// holds, and any other close asks the seat map frame to confirm before it releases the new
// markings.
void TFConsHorarioDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    if (!CanClose)
        return;
    if (ModalResult() == mrOk) {
        // The holds stay for the caller, who sells or releases them.
        Fechar();
        return;
    }
    try {
        // An abort raised here cancels the close, so the form stays open with its markings intact.
        // Releasing before this point would lose them even though the user chose to stay.
        FrameVizoPoltrona->ConfDesmarcarPoltronas();
    } catch (const EAbort&) {
        CanClose = false;
        return;
    }
    FrameVizoPoltrona->DesmarcarPoltronas();
}

void TFConsHorarioDlg::FormClose(TCloseAction& Action)
{
    TFBaseAssMap::FormClose(Action);
    if (FModal)
        Action = caHide;
}

// Runs on a confirmed close. The pointer is guarded, so it reads as null once the connection
// sub-dialog has been deleted.
void TFConsHorarioDlg::Fechar()
{
    // Only hidden: the caller may still release the connection's holds through DesmarcarPoltronas.
    if (ConsHorarioConexaoDlg)
        ConsHorarioConexaoDlg->close();
}

// Setting Key to 0 marks the key as handled. F3 is swallowed on a results page with rows even
// while its button is disabled; Tab is swallowed only if the ring really moved the focus.
void TFConsHorarioDlg::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBaseAssMap::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F3 && Shift == Qt::NoModifier && Assistente->activePage() == pagHorario && cdsHorario->Active()
        && !cdsHorario->IsEmpty()) {
        Key = 0;
        if (btnPoltronasEspeciais->isEnabled())
            btnPoltronasEspeciais->click();
        return;
    }
    const bool tab = Key == Qt::Key_Tab && Shift == Qt::NoModifier;
    // Qt normally reports Shift+Tab as Key_Backtab; the plain Tab with Shift is accepted as well.
    const bool voltar = Key == Qt::Key_Backtab || (Key == Qt::Key_Tab && Shift == Qt::ShiftModifier);
    if ((tab || voltar) && tabularAnel(tab))
        Key = 0;
}

// Moves the focus one place along a fixed ring and returns true if it did. With the focus outside
// the ring it returns false, and the key keeps its usual effect.
bool TFConsHorarioDlg::tabularAnel(bool Avancar)
{
    using K = WizardButtonKind;
    TFrameVizoPoltrona* f = FrameVizoPoltrona;
    // The ring holds one seat grid, that of the deck tab now showing, so it is rebuilt at each
    // call.
    QWidget* deck = f->pgcVizo && f->pgcVizo->currentWidget() == f->tabVizo2 ? static_cast<QWidget*>(f->grdVizo2)
                                                                             : static_cast<QWidget*>(f->grdVizo1);
    const std::vector<QWidget*> anel = {edtHorarioDataViagem->Editor(),
                                        grdHorario,
                                        deck,
                                        grdMarcacao,
                                        Assistente->button(K::Help),
                                        Assistente->button(K::Back),
                                        Assistente->button(K::Cancel)};
    QWidget* atual = focusWidget();
    // focusWidget can return a child that merely would get the focus, so the real focus is checked
    // too.
    if (!atual || !atual->hasFocus())
        return false;
    const int n = int(anel.size());
    for (int i = 0; i < n; ++i) {
        if (anel[i] != atual)
            continue;
        // Going back adds n - 1 instead of subtracting 1, which keeps the index from turning
        // negative. With 7 controls, back from 0 gives 6 (Cancel), and forward from 6 gives 7 % 7
        // = 0 (the travel date).
        QWidget* proximo = anel[(i + (Avancar ? 1 : n - 1)) % n];
        // A neighbour that cannot take the focus is not skipped; the move is left to the default
        // handling.
        if (!PodeReceberFoco(proximo, this))
            return false;
        proximo->setFocus(Avancar ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// Borrows the colours of the seat map's legend, so the grid and the map agree. "Passagem" rows
// keep the grid's own colours, and a type not named here falls to the sold legend.
void TFConsHorarioDlg::grdMarcacaoGetColor(QColor& Fundo, QColor& Fonte)
{
    const int r = grdMarcacao->DrawnRow();
    TKyClientDataSet* m = FrameVizoPoltrona->cdsMarcacao;
    if (r < 0 || !m)
        return;
    const auto valor = [&](const char* c) { return m->ViewValue(r, m->FieldByName(QLatin1String(c))).toString(); };
    const QString tipo = valor("TipoMarcacao");
    if (tipo == QStringLiteral("Passagem"))
        return;
    TKyEdit* legenda = FrameVizoPoltrona->edtLegendaVendida;
    if (tipo == QStringLiteral("Nova"))
        legenda = FrameVizoPoltrona->edtLegendaMarcada;
    else if (tipo == QStringLiteral("Reserva")) {
        // A reservation gets the available colour when agency, boarding and alighting equal the
        // ones on the parameters page and its series is not 99999; one difference is enough for
        // the unavailable colour.
        const bool daqui = valor("Agencia_Codigo") == edtAgencia_Codigo->Text().trimmed()
                           && valor("Embarque_Codigo") == edtEmbarque_Codigo->Text().trimmed()
                           && valor("Desembarque_Codigo") == edtDesembarque_Codigo->Text().trimmed()
                           && valor("Serie").trimmed() != QStringLiteral("99999");
        legenda = daqui ? FrameVizoPoltrona->edtLegendaResDisp : FrameVizoPoltrona->edtLegendaResNaoDisp;
    }
    Fundo = legenda->DisabledColor();
    Fonte = legenda->Editor()->palette().color(QPalette::Disabled, QPalette::Text);
}

// Handler of "Detalhes da regra de desconto". Unlike the handlers that read through Campo, it
// returns quietly when there is no row.
void TFConsHorarioDlg::ConsultarRegraDesconto()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return;
    const auto campo = [this](const char* f) -> Field& { return cdsHorario->FieldByName(QLatin1String(f)); };
    TKySession& s = GetSession();
    TKyDescontoBusca b;
    b.Connection = &DM->Connection;
    b.Tipos = {dtEfetivo};
    b.DataVenda = b.DataViagem = campo("DataHoraViagem").AsDateTime();
    b.Linha_Codigo = campo("Linha_Codigo").AsString();
    b.Horario_Sentido = campo("Sentido").AsString();
    const TDateTime saida = campo("DataHoraSaida").AsDateTime();
    b.DataSaida = saida.datePart();
    b.HoraSaida = saida.timePart();
    b.Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    b.Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    b.Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    b.Desembarque_Codigo = edtDesembarque_Codigo->Text().trimmed();
    // The agency comes from the session, not from the agency field of the parameters page.
    b.Agencia_Codigo = s.GetAsString(QStringLiteral("Seccionamento_Codigo"));
    b.TipoVeiculo_Id = campo("TipoVeiculo_Id").AsInteger();
    b.Funcionario_Id = s.GetAsInteger(QStringLiteral("Funcionario_Id"));
    b.Buscar();
    // The rule found by the search is shown through a filter on its key, for example "Desconto.Id
    // = 15".
    TServico<TExibirRegraDesconto>::Obter().Exibir(QStringLiteral("Desconto.Id = ") + QString::number(b.Efetivo().Id));
}
