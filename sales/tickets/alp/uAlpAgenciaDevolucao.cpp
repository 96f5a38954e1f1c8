/*
 * Asks for the reason and the operation date of a refund and returns them once OK is accepted.
 * Both live in one in-memory record: the constructor appends it, showing the form dates it,
 * closing checks it and Dados reads it. The caller's structure is filled only after the modal run
 * ends in OK.
 */
#include "uAlpAgenciaDevolucao.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KywwDBDateTimePicker.h"
#include "uLayoutPagina.h"

#include <memory>

TFAlpAgenciaDevolucao::TFAlpAgenciaDevolucao(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FAlpAgenciaDevolucao"));
    setWindowTitle(QStringLiteral("Devolução de ALP"));
    resize(420, 230);
    cdsDevolucao = new TKyClientDataSet(this);
    cdsDevolucao->setObjectName(QStringLiteral("cdsDevolucao"));
    cdsDevolucao->Criar({{"Motivo", ftString, 40, "Motivo"}, {"DataOperacao", ftDateTime, 0, "Data operação"}});
    dtsDevolucao = new TKyDataSource(cdsDevolucao, this);
    dtsDevolucao->setObjectName(QStringLiteral("dtsDevolucao"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Devolução de ALP",
        .Subtitle = "Informe o motivo e a data da devolução desta ALP.", .Source = dtsDevolucao, .Rows = {
            {.Kind = ckEdit, .Name = "edtMotivo", .Field = "Motivo", .Caption = "Motivo", .CharCase = ecUpperCase, .Into = &edtMotivo},
            {.Kind = ckDatePicker, .Name = "dtpDataOperacao", .Field = "DataOperacao", .Caption = "Data operação",
             .Width = 16, .Into = &dtpDataOperacao},
        }});
    // clang-format on
    setActiveControl(edtMotivo);
    cdsDevolucao->Append();
}

void TFAlpAgenciaDevolucao::FormShow()
{
    TFBaseDlg::FormShow();
    cdsDevolucao->EnsureEditing();
    // Set on showing, not on construction, so the proposal is the moment the user sees the dialog.
    // Each showing replaces the date held before.
    cdsDevolucao->FieldByName("DataOperacao").setAsDateTime(TDateTime::now());
}

void TFAlpAgenciaDevolucao::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // The two fields matter for OK only; a cancel may leave them blank, and a refusal by the base
    // class stands.
    if (!CanClose || ModalResult() != mrOk)
        return;
    const QString embranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    // A reason made of blanks counts as missing, in line with the trimming in Dados. It is tested
    // before the date, so with both missing the message is about the reason.
    if (cdsDevolucao->FieldByName("Motivo").AsString().trimmed().isEmpty())
        RaiseControlErrorFmt(edtMotivo, embranco, {QStringLiteral("Motivo")});
    if (cdsDevolucao->FieldByName("DataOperacao").IsNull())
        RaiseControlErrorFmt(dtpDataOperacao, embranco, {QStringLiteral("Data operação")});
}

TAlpDevolucao TFAlpAgenciaDevolucao::Dados() const
{
    return {cdsDevolucao->FieldByName("Motivo").AsString().trimmed(),
            cdsDevolucao->FieldByName("DataOperacao").AsDateTime()};
}

bool ExecutarAlpAgenciaDevolucao(TAlpDevolucao& Dados)
{
    std::unique_ptr<TFAlpAgenciaDevolucao> dlg(CreateForm<TFAlpAgenciaDevolucao>());
    // On a cancel the caller's Dados is left as it was passed in.
    if (dlg->ShowModal() != mrOk)
        return false;
    Dados = dlg->Dados();
    return true;
}
