/*
 * Runs a two-page modal wizard that looks up registered schedules and hands back the marked ones.
 * SelecionarListaHorarios creates the dialog, fills in the line code and opens it on the
 * parameters page. Entering the schedule page from another page validates the parameters and loads
 * cdsHorario, where Marcar can set or clear all marks at once. An accepted close copies the marked
 * rows into Escolhidos, which the caller's list receives before the dialog is destroyed.
 */
#include "uConsHorarioListaDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

using namespace parametrosGestao;

TFConsHorarioListaDlg::TFConsHorarioListaDlg(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsHorarioListaDlg"));
    setWindowTitle(QStringLiteral("Consulta de horários cadastrados"));
    setBorderStyle(bsDialog);
    setFixedSize(750, 500);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para a consulta. Parâmetros não informados serão ignorados.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao,
                                .Horario = {.Name = "edtHorario", .Caption = "Horário", .Into = &edtHorario},
                                .Sentido = &cbxSentido}),
            {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 8, .Beside = true,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxSentido}},
        })});
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    // Must come before the schedule page, which takes dtsHorario as its source. It also supplies
    // cdsHorario, still null up to here and dereferenced by FormCreate.
    dtsHorario = FontePagina(this, "Horario", cdsHorario);
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    pagHorario = MontarPagina(this, {.Name = "pagHorario", .Title = "Horários",
        .Subtitle = "Lista de todos os horários cadastrados conforme os parâmetros informados.",
        .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Finish, K::Cancel}, .Source = dtsHorario,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navHorario", .Buttons = {nbsCustom}, .Into = &nav},
            {.Kind = ckGrid, .Name = "grdHorario", .Into = &grdHorario},
            {.Kind = ckLabel, .Name = "lblViagemQtd", .Caption = "", .Into = &lblViagemQtd},
        }});
    // clang-format on
    navHorarioTodos = BotaoNavegador(nav, {.Name = "navHorarioTodos",
                                           .Caption = "Todas",
                                           .Icon = QStyle::SP_DialogApplyButton,
                                           .Hint = "Marcar todas",
                                           .OnClick = [this] { Marcar(true); }});
    navHorarioNenhum = BotaoNavegador(nav, {.Name = "navHorarioNenhum",
                                            .Caption = "Nenhuma",
                                            .Icon = QStyle::SP_DialogCancelButton,
                                            .Hint = "Desmarcar todas",
                                            .OnClick = [this] { Marcar(false); }});
    Assistente->button(K::Finish)->setText(QStringLiteral("Concluir"));
    // FormCloseQuery and SelecionarListaHorarios both recognise acceptance by this mrOk.
    Assistente->button(K::Finish)->setModalResult(mrOk);
    Assistente->button(K::Cancel)->setText(QStringLiteral("Fechar"));
    Assistente->button(K::Cancel)->setModalResult(mrCancel);
}

TFConsHorarioListaDlg::~TFConsHorarioListaDlg() = default;

void TFConsHorarioListaDlg::FormCreate()
{
    TFBaseAss::FormCreate();
    PrepararListaHorarioDlg(*cdsHorario);
}

// Writes the same mark to every row, one Edit and Post at a time. An empty list passes through the
// loop untouched.
void TFConsHorarioListaDlg::Marcar(bool Marcada)
{
    TKyClientDataSet& l = *cdsHorario;
    // An edit in progress is settled before the cursor starts to move.
    l.CheckBrowseMode();
    // Keeps the grid from following the loop and puts the cursor back on the user's row when the
    // method ends.
    const DisabledControls quieto(l, DisabledControls::RestoreCursor);
    for (l.First(); !l.Eof(); l.Next()) {
        l.Edit();
        l.FieldByName("Marcada").setAsBoolean(Marcada);
        l.Post();
    }
}

void TFConsHorarioListaDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAss::AssistenteActivePageChanging(ToPage);
    // Nothing is loaded on the way back to the parameters or when the schedule page is already
    // current. Each new entry queries again, even with the same parameters.
    if (ToPage != pagHorario || Assistente->activePage() == pagHorario)
        return;
    edtLinha_Codigo->Validate();
    edtHorario->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    // Cleared before the load so that a failure does not leave the previous count on show.
    lblViagemQtd->setText(QString());
    int n = 0;
    // The lambda writes n by reference, and the label is set after the wait ends; a result of 12
    // shows "12 horário(s)".
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        n = CarregarHorariosDlg(*cdsHorario, DM->ConnectionLeitura, edtLinha_Codigo->Text(), Hora(edtHorario),
                                cbxSentido->Text());
    });
    lblViagemQtd->setText(QString::number(n) + QStringLiteral(" horário(s)"));
}

// The marks are gathered here because the dialog can still refuse to close. A veto from the base
// or a result other than mrOk skips the check, so "Fechar" works with nothing marked. Escolhidos
// is assigned afresh on each attempt, so a failed one leaves no leftovers.
void TFConsHorarioListaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAss::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    Escolhidos = HorariosMarcados(*cdsHorario);
    if (Escolhidos.empty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
}

bool SelecionarListaHorarios(const QString& Linha_Codigo, std::vector<THorarios>& Lista)
{
    auto* dlg = CreateForm<TFConsHorarioListaDlg>(nullptr);
    // Deletes the dialog on every way out, including an exception, so Escolhidos has to be copied
    // before the function returns.
    auto liberar = qScopeGuard([dlg] { delete dlg; });
    dlg->edtLinha_Codigo->setText(Linha_Codigo);
    // Setting the text from code is followed by an explicit validation, so the given line is
    // checked before the dialog is shown.
    dlg->edtLinha_Codigo->Validate();
    dlg->Assistente->setActivePage(dlg->pagMestre);
    if (dlg->ShowModal() != mrOk)
        return false;
    // Appends without removing duplicates: a list of 2 that receives 3 schedules ends with 5, even
    // if some repeat. When the dialog is not accepted, Lista stays as it was.
    Lista.insert(Lista.end(), dlg->Escolhidos.begin(), dlg->Escolhidos.end());
    return true;
}
