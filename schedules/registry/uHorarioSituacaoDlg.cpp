/*
 * Records a new situation for the registry's current schedule. The constructor builds the controls
 * through the base class, the change handler keeps the block type in step with the chosen
 * situation, and closing with OK checks the input before handing it to the registry. FFormHorario
 * is assigned between construction and ShowModal.
 */
#include "uHorarioSituacaoDlg.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uCadHorario.h"
#include "uLayoutPagina.h"

#include <QComboBox>

#include <memory>

namespace {
// One constant serves the list item and both comparisons, which go by the displayed text: a second
// spelling would disable the block type for good.
const QString SBloqueado = QStringLiteral("Bloqueado");
}

TFHorarioSituacaoDlg::TFHorarioSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FHorarioSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação do horário"));
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação do horário."));
    MontarSituacao({QStringLiteral("Normal"), SBloqueado, QStringLiteral("Cancelado")}, "edtObs", "Motivo", 100,
                   {{.Kind = ckComboBox,
                     .Name = "cbxTipo",
                     .Caption = "Tipo de bloqueio",
                     .Width = 20,
                     .Items = {"Agência", "Internet", "Ambos"},
                     .Style = csDropDownList,
                     .Into = &cbxTipo}});
    edtObs = edtNota;
    connect(cbxSituacao->ComboBox(), &QComboBox::currentIndexChanged, this, [this] { cbxSituacaoChange(); });
    // Connecting the signal does not run the handler, so the initial state of the block type is
    // set by this call.
    cbxSituacaoChange();
}

void TFHorarioSituacaoDlg::cbxSituacaoChange()
{
    const bool bloqueado = cbxSituacao->Text() == SBloqueado;
    if (!bloqueado)
        cbxTipo->setItemIndex(-1);
    cbxTipo->setEnabled(bloqueado);
    cbxTipo->ComboBox()->setFocusPolicy(bloqueado ? Qt::StrongFocus : Qt::NoFocus);
}

void TFHorarioSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Every check stands before IncluirSituacao: an error raised here leaves the registry without
    // a half-filled row.
    VerificarSituacao();
    edtObs->Validate();
    const bool bloqueado = cbxSituacao->Text() == SBloqueado;
    if (bloqueado && cbxTipo->ItemIndex() < 0)
        RaiseControlErrorFmt(cbxTipo, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Tipo de bloqueio")});
    if (FFormHorario)
        FFormHorario->IncluirSituacao(cbxSituacao->Text(), bloqueado ? cbxTipo->Text() : QString(), edtObs->Text());
    // Done after the row is handed over, since an earlier call could let the cache fill again with
    // the old situation.
    if (DM)
        DM->InvalidarHorarioCache();
}

bool AbrirHorarioSituacao(TFCadHorario* Form)
{
    std::unique_ptr<TFHorarioSituacaoDlg> dlg(CreateForm<TFHorarioSituacaoDlg>());
    dlg->FFormHorario = Form;
    return dlg->ShowModal() == mrOk;
}
