/*
 * Shows the documents of one day's check in a grid and records each change of situation.
 * ExibirConferenciaDocumentoItem sets the inputs, calls CarregarDados and runs the form modally,
 * then hands back the status and whether a situation was saved. Key presses and drop-down picks
 * both end in a Post of cdsItens, and its AfterPost handler calls gravar to write the row to the
 * database. FGravando is off while the list loads, so loading records nothing. On closing, the
 * check's situation is read back if something was saved.
 */
#include "uRelatorioConferenciaDocumentoItem.h"

#include "ConferenciaDocumento.h"
#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDataSetDlg.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridComandos.h"
#include "KySessionInfo.h"
#include "KywwDBNavigator.h"
#include "uDemoMovimentoFinanceiro.h"
#include "uLayoutPagina.h"

#include <QMetaObject>
#include <QStyle>

using namespace conferencia;

// The dataset and its source come first because the page binds to them. MontarPagina then fills
// navItens and grdItens through Into, so the buttons, grid options and key handler can be set up
// only after it.
TfrmRelatorioConferenciaDocumentoItem::TfrmRelatorioConferenciaDocumentoItem(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("frmRelatorioConferenciaDocumentoItem"));
    setWindowTitle(QStringLiteral("Conferência de documento por item"));
    resize(900, 520);
    cdsItens = new TKyClientDataSet(this);
    cdsItens->setObjectName(QStringLiteral("cdsItens"));
    // Creates the fields before the first load; the OnChange hook further down looks up "Situacao"
    // while the list is still empty.
    CriarCamposItens(*cdsItens);
    dtsItens = new TKyDataSource(cdsItens, this);
    dtsItens->setObjectName(QStringLiteral("dtsItens"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Conferência de documentos",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel}, .Source = dtsItens,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navItens", .Buttons = {nbsCustom}, .Into = &navItens},
            {.Kind = ckGrid, .Name = "grdItens", .Into = &grdItens},
            {.Kind = ckLabel, .Name = "lblTeclas",
             .Caption = "Teclas de atalho: [ P ] Pendente  [ R ] Recebido   [ C ]  Conferido."},
        }});
    // clang-format on
    Assistente->button(K::Finish)->setText(QStringLiteral("Concluir"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("Fechar"));
    Assistente->onFinishButtonClick = [this] { Close(); };

    navItensAtualizar = BotaoNavegador(navItens, {.Name = "navItensAtualizar",
                                                  .Caption = "Atualizar",
                                                  .Icon = QStyle::SP_BrowserReload,
                                                  .Hint = "Atualizar o conteúdo do dataset",
                                                  .OnClick = [this] { CarregarDados(); }});
    navItensSituacao = BotaoNavegador(navItens, {.Name = "navItensSituacao",
                                                 .Caption = "Situação",
                                                 .Icon = QStyle::SP_FileDialogInfoView,
                                                 .Hint = "Situação",
                                                 .OnClick = [this] { navItensSituacaoClick(); }});
    navItensExportar = BotaoNavegador(navItens, {.Name = "navItensExportar",
                                                 .Caption = "Exportar",
                                                 .Icon = QStyle::SP_DialogSaveButton,
                                                 .Hint = "Exportar",
                                                 .OnClick = [this] { popItens->Export(); }});
    navItensMovimentoFinanceiro = BotaoNavegador(navItens, {.Name = "navItensMovimentoFinanceiro",
                                                            .Caption = "Movimento Financeiro",
                                                            .Icon = QStyle::SP_FileDialogDetailedView,
                                                            .Hint = "Movimento Financeiro",
                                                            .OnClick = [this] { navItensMovimentoFinanceiroClick(); }});

    grdItens->setExOptions(grdItens->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    // The order offered here is not the order of the status numbers (0 "Pendente", 1 "Recebido", 2
    // "Conferido"), so a position in this list must not be used as a status.
    grdItens->SetPickList(QStringLiteral("Situacao"), {SPendente, SConferido, SRecebido});
    // Sets the pick list again after a layout change, so the drop-down does not depend on the
    // columns that stood when the form was built.
    grdItens->OnLayoutChanged = [](TKyDBGrid& g) {
        g.SetPickList(QStringLiteral("Situacao"), {SPendente, SConferido, SRecebido});
    };
    popItens = KyComandosGrade(*grdItens, "popItens");
    // In the situation's cell p, r and c set it at once; no other key types into it.
    grdItens->OnKeyDown = [this](TDBGrid& g, int& Key, Qt::KeyboardModifiers Shift) {
        const Field* f = g.SelectedField();
        // Combinations with Ctrl or Alt, and keys in other columns, go on to the grid untouched.
        if (!f || f->FieldName() != QLatin1String("Situacao") || (Shift & ~Qt::ShiftModifier))
            return;
        if (Shift == Qt::NoModifier && Key == Qt::Key_P)
            DefinirSituacao(SPendente);
        else if (Shift == Qt::NoModifier && Key == Qt::Key_R)
            DefinirSituacao(SRecebido);
        else if (Shift == Qt::NoModifier && Key == Qt::Key_C)
            DefinirSituacao(SConferido);
        else if (Key < Qt::Key_Space || Key > Qt::Key_ydiaeresis)
            return;
        // A zero key tells the grid that the key was handled. Shift+P, for example, is a printable
        // key that matches no shortcut, so it is swallowed without a change, while arrows, Enter
        // and function keys lie above Key_ydiaeresis and have already returned.
        Key = 0;
    };
    // A pick from the drop-down posts the row once the grid has written it.
    FEventos.Ligar(cdsItens->FieldByName("Situacao").OnChange, [this](Field&) {
        if (FGravando)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // DefinirSituacao also fires OnChange but posts by itself, so by the time this
                    // queued call runs the row may no longer be in edit.
                    if (cdsItens->IsEditing())
                        cdsItens->Post();
                },
                Qt::QueuedConnection);
    });
    FEventos.Ligar(cdsItens->AfterPost, [this](DataSet&) {
        if (FGravando)
            gravar();
    });
}

// Reloads the list from the inputs, which must be set beforehand. Recording is switched off first
// and on again last, and the source is detached meanwhile so the grid does not follow each row
// being loaded.
void TfrmRelatorioConferenciaDocumentoItem::CarregarDados()
{
    FGravando = false;
    if (!cdsItens->IsEmpty())
        cdsItens->EmptyDataSet();
    dtsItens->setDataSet(nullptr);
    const TCabecalhoItens c = CarregarItens(DM->Connection, Empresa_Id, Agencia_Id, Dia, TiposBilhete, *cdsItens);
    // The codes are kept for the cash closing, which is opened by code, whereas the items are
    // loaded by id.
    FEmpresaCodigo = c.Empresa_Codigo;
    FAgenciaCodigo = c.Agencia_Codigo;
    pagMestre->setTitle(QStringLiteral("Empresa: ") + c.Empresa + QStringLiteral(" Agência: ") + c.Agencia);
    pagMestre->setSubtitle(
        QStringLiteral("Relatório detalhado do dia %1 da conferência dos documentos.").arg(Dia.toQDate().day()));
    dtsItens->setDataSet(cdsItens);
    cdsItens->First();
    FGravando = true;
}

// An unchanged situation returns before the Post, so pressing R on an item already "Recebido"
// writes nothing.
void TfrmRelatorioConferenciaDocumentoItem::DefinirSituacao(const QString& Situacao)
{
    if (cdsItens->IsEmpty())
        return;
    Field& f = cdsItens->FieldByName("Situacao");
    if (f.AsString() == Situacao)
        return;
    if (!cdsItens->IsEditing())
        cdsItens->Edit();
    f.setAsString(Situacao);
    cdsItens->Post();
}

// Runs from AfterPost and takes its values from the current row. FGravou is set after the write,
// so a write that throws does not count as saved.
void TfrmRelatorioConferenciaDocumentoItem::gravar()
{
    GravarSituacao(DM->Connection, cdsItens->FieldByName("ConferenciaDocumentoItem_Id").AsInteger(),
                   GetSession().GetAsInteger("Usuario_Id"), cdsItens->FieldByName("Situacao").AsString());
    FGravou = true;
}

void TfrmRelatorioConferenciaDocumentoItem::navItensSituacaoClick()
{
    if (cdsItens->IsEmpty())
        return;
    TKyClientDataSet historico;
    CarregarHistorico(DM->Connection, cdsItens->FieldByName("ConferenciaDocumentoItem_Id").AsInteger(), historico);
    // An item without history opens no dialog.
    if (!historico.IsEmpty())
        TKyDataSetDlg::ClassExecute(&historico, 500, 300, QStringLiteral("Situação da coferência"));
}

void TfrmRelatorioConferenciaDocumentoItem::navItensMovimentoFinanceiroClick()
{
    ExibirFechamentoCaixa(FEmpresaCodigo, FAgenciaCodigo, Dia);
}

void TfrmRelatorioConferenciaDocumentoItem::FormCloseQuery(bool& CanClose)
{
    // A pending edit is posted first, so that it is recorded and counts in the situation read
    // below.
    if (cdsItens->IsEditing())
        cdsItens->Post();
    if (FGravou && !cdsItens->IsEmpty()) {
        // The check's id comes from the current row, hence the test for an empty list. A negative
        // result leaves Status as it was handed in; a check now at "Recebido" turns a 0 into 1.
        const int s = StatusSituacao(
            SituacaoConferencia(DM->Connection, cdsItens->FieldByName("ConferenciaDocumento_Id").AsInteger()));
        if (s >= 0)
            Status = s;
    }
    TFBaseAss::FormCloseQuery(CanClose);
}

bool ExibirConferenciaDocumentoItem(int Empresa_Id, int Agencia_Id, TDateTime Dia, const QStringList& TiposBilhete,
                                    int& Status)
{
    std::unique_ptr<TfrmRelatorioConferenciaDocumentoItem> f(CreateForm<TfrmRelatorioConferenciaDocumentoItem>());
    f->Empresa_Id = Empresa_Id;
    f->Agencia_Id = Agencia_Id;
    // Drops the time of day, so the check is looked up by date alone.
    f->Dia = Dia.datePart();
    f->TiposBilhete = TiposBilhete;
    f->Status = Status;
    f->CarregarDados();
    f->ShowModal();
    // Copied back in either case; when nothing was saved it is still the caller's own value.
    Status = f->Status;
    return f->Gravou();
}
