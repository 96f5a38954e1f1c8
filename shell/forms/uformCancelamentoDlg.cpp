/*
 * Shows who cancels and when, and takes the reason, over a record that the caller has already put
 * in insert. Executar creates the form, attaches the dataset, runs it modally and reports whether
 * it closed with OK. The dialog neither posts nor cancels: on OK, FormCloseQuery just pushes the
 * typed reason into the record, and the dataset goes back to the caller still in its editing
 * state.
 */
#include "uformCancelamentoDlg.h"

#include "KyDB.h"
#include "KyDBCtrls.h"
#include "uControlesDB.h"

#include <memory>

TformCancelamentoDlg::TformCancelamentoDlg(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setBorderStyle(bsSingle);
    setBorderIcons(biSystemMenu | biMinimize);
    setWindowTitle(QStringLiteral("Cancelamento"));
    resize(510, 207);
    QFont f = font();
    f.setFamily(QStringLiteral("tahoma"));
    setFont(f);

    pagMestre->header()->setHeaderHeight(50);
    pagMestre->setTitle(QStringLiteral("Cancelamento"));
    pagMestre->setSubtitle(QStringLiteral("Informe os dados e clique em \"Concluir\""));
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});

    dtsMestre = new TKyDataSource(this);
    dtsMestre->setObjectName(QStringLiteral("dtsMestre"));

    edtDataHoraRegistro = controleDB<TKyDBEdit>(pagMestre, "edtDataHoraRegistro", dtsMestre, "DataHoraRegistro",
                                                QStringLiteral("Data hora registro"), QRect(10, 72, 120, 21));
    edtUsuario_Id = controleDB<TKyDBComboEdit>(pagMestre, "edtUsuario_Id", dtsMestre, "Usuario_Id",
                                               QStringLiteral("Usuário"), QRect(140, 72, 70, 21));
    edtUsuario_Id->setButtonVisible(false);
    edtUsuario_Nome = controleDB<TKyDBEdit>(pagMestre, "edtUsuario_Nome", dtsMestre, "Usuario_Nome", QString(),
                                            QRect(215, 72, 285, 21));
    edtUsuario_Nome->setLabelVisible(false);
    // The braces need a single element type, hence the cast of the combo edit to its base class.
    // The three fields are filled by the caller, so they are read-only and skipped by Tab, though
    // a click still reaches them.
    for (TKyDBEdit* e : {edtDataHoraRegistro, static_cast<TKyDBEdit*>(edtUsuario_Id), edtUsuario_Nome}) {
        e->setReadOnly(true);
        e->setEnabledColor(clBtnFace());
        e->Editor()->setFocusPolicy(Qt::ClickFocus);
    }
    edtObservacao = controleDB<TKyDBEdit>(pagMestre, "edtObservacao", dtsMestre, "Observacao",
                                          QStringLiteral("Motivo ( Observação )"), QRect(10, 116, 490, 21));
    edtObservacao->setCharCase(ecUpperCase);
    setActiveControl(edtUsuario_Nome);
}

void TformCancelamentoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAss::FormCloseQuery(CanClose);
    // Done only when the base class allows the close and the result is OK. With any other result
    // the typed text is not pushed, as the caller is expected to cancel the record.
    if (CanClose && ModalResult() == mrOk)
        edtObservacao->DataLink()->UpdateRecord();
}

bool TformCancelamentoDlg::Executar(const QString& Titulo, DataSet* DataSet)
{
    std::unique_ptr<TformCancelamentoDlg> dlg(CreateForm<TformCancelamentoDlg>());
    dlg->pagMestre->setTitle(Titulo);
    // Attached before ShowModal, so the controls show the caller's record from the start. The
    // dataset stays the caller's; freeing the dialog on return ends only the link to it.
    dlg->dtsMestre->setDataSet(DataSet);
    return dlg->ShowModal() == mrOk;
}
