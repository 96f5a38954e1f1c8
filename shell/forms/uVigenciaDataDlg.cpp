/*
 * Edits the start, end and reasons of a validity record, or just shows the record when it has been
 * cancelled. VigenciaDataDlg attaches the caller's dataset to the form's data source and runs the
 * form; the controls read and write the current record through that source. FormShow picks the
 * caption or locks the form, by the dataset's state and Cancelada. FormCloseQuery then settles the
 * record, so the dataset must already be in edit or insert when the dialog opens and is posted or
 * cancelled when it closes.
 */
#include "uVigenciaDataDlg.h"

#include "DataSet.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "uControlesDB.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <memory>

namespace {

// Builds one of the three stacked group boxes; they share left edge, width and height, and just
// the top differs. Tops of 80, 160 and 245 with a height of 70 end at 150, 230 and 315, so
// changing the height means moving the boxes below.
TKyGroupBox* grupo(QWidget* parent, const char* name, const QString& title, int top)
{
    auto* g = new TKyGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(10, top, 450, 70);
    return g;
}

// Not typed into and passed over by Tab (a click still reaches it).
void foraDaTabulacao(QWidget* editor)
{
    editor->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

TFVigenciaDataDlg::TFVigenciaDataDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setWindowTitle(QStringLiteral("Vigência"));
    resize(470, 375);
    pagMestre->setTitle(QStringLiteral("Vigência"));
    pagMestre->setSubtitle(QStringLiteral("Informe os dados da vigência e clique em Ok para salvar."));

    DataSource = new TKyDataSource(this);
    DataSource->setObjectName(QStringLiteral("DataSource"));
    // Typing does not put the dataset in edit by itself. The caller has already done so, and a
    // record that is merely browsed stays unchanged.
    DataSource->setAutoEdit(false);

    const QString data = QStringLiteral("Data");
    const QString motivo = QStringLiteral("Motivo");

    grpInicio = grupo(pagMestre, "grpInicio", QStringLiteral(" Início da vigência "), 80);
    edtDataInicial = controleDB<TKywwDBDateTimePicker>(grpInicio, "edtDataInicial", DataSource, "DataInicial", data,
                                                       QRect(10, 36, 100, 21));
    edtDataInicial->setEpoch(1950);
    edtObsInicial =
        controleDB<TKyDBEdit>(grpInicio, "edtObsInicial", DataSource, "ObsInicial", motivo, QRect(120, 36, 320, 21));
    // Whether the reason accepts text is decided on entering it, because the date beside it may
    // have been filled or cleared since the last visit.
    connect(edtObsInicial, &TKyDBEdit::entered, this, &TFVigenciaDataDlg::edtObsInicialEnter);

    grpFim = grupo(pagMestre, "grpFim", QStringLiteral(" Fim da vigência "), 160);
    edtDataFinal = controleDB<TKywwDBDateTimePicker>(grpFim, "edtDataFinal", DataSource, "DataFinal", data,
                                                     QRect(10, 36, 100, 21));
    edtDataFinal->setEpoch(1950);
    edtObsFinal = controleDB<TKyDBEdit>(grpFim, "edtObsFinal", DataSource, "ObsFinal", motivo, QRect(120, 36, 320, 21));
    connect(edtObsFinal, &TKyDBEdit::entered, this, &TFVigenciaDataDlg::edtObsFinalEnter);

    grpCancelamento = grupo(pagMestre, "grpCancelamento", QStringLiteral(" Cancelamento "), 245);
    edtDataCancel = controleDB<TKywwDBDateTimePicker>(grpCancelamento, "edtDataCancel", DataSource, "DataCancel", data,
                                                      QRect(10, 36, 85, 21));
    edtHoraCancel = controleDB<TKyDBEdit>(grpCancelamento, "edtHoraCancel", DataSource, "HoraCancel",
                                          QStringLiteral("Hora"), QRect(100, 36, 60, 21));
    edtObsCancel = controleDB<TKyDBEdit>(grpCancelamento, "edtObsCancel", DataSource, "ObsCancel", motivo,
                                         QRect(165, 36, 170, 21));
    edtUsuarioCancel = controleDB<TKyDBEdit>(grpCancelamento, "edtUsuarioCancel", DataSource, "UsuarioCancel",
                                             QStringLiteral("Usuário"), QRect(340, 36, 100, 21));
    // The cancellation fields are read-only whatever the record's state: this dialog displays a
    // cancellation and does not make one.
    edtDataCancel->setReadOnly(true);
    edtDataCancel->setEnabledColor(clBtnFace());
    foraDaTabulacao(edtDataCancel);
    // For these edits the focus policy goes on the inner Editor(), the widget that takes the
    // focus, while the date picker above receives it directly.
    for (TKyDBEdit* e : {edtHoraCancel, edtObsCancel, edtUsuarioCancel}) {
        e->setReadOnly(true);
        e->setEnabledColor(clBtnFace());
        foraDaTabulacao(e->Editor());
    }
    setActiveControl(edtDataInicial);
}

::DataSet* TFVigenciaDataDlg::DataSet() const
{
    // The data source holds the only reference to the dataset in this form, so there is no second
    // copy to keep in step.
    return DataSource->DataSet();
}

void TFVigenciaDataDlg::setDataSet(::DataSet* DataSet)
{
    DataSource->setDataSet(DataSet);
}

// True when the current record has a DataCancel. Without a dataset, or with a closed one, the
// answer is false and the field is not looked up, so the handlers can ask at any time.
bool TFVigenciaDataDlg::Cancelada() const
{
    ::DataSet* ds = DataSet();
    return ds && ds->Active() && !ds->FieldByName(QStringLiteral("DataCancel")).IsNull();
}

void TFVigenciaDataDlg::FormShow()
{
    TFBaseDlg::FormShow();
    ::DataSet* ds = DataSet();
    if (!Cancelada()) {
        // The suffix follows the dataset's state: a record being inserted gives "Vigência ::
        // Inclusão", one being edited "Vigência :: Alteração", and a browsed one keeps the plain
        // caption.
        if (ds && ds->State() == TDataSetState::dsEdit)
            setWindowTitle(windowTitle() + QStringLiteral(" :: Alteração"));
        else if (ds && ds->State() == TDataSetState::dsInsert)
            setWindowTitle(windowTitle() + QStringLiteral(" :: Inclusão"));
        return;
    }
    TornarSomenteLeitura();
    WizardButton* ok = Assistente->button(TKyJvWizardButtonKind::Finish);
    // The constructor made the start date the active control; with the editors locked, the focus
    // moves to the button that closes the dialog.
    setActiveControl(ok);
    Assistente->SetFocusButton(TKyJvWizardButtonKind::Finish);
}

// Locks the form by walking its child widgets at any depth and testing each for the four editor
// types, so an editor of one of those types added later is covered without a change here. Another
// type needs its own branch.
void TFVigenciaDataDlg::TornarSomenteLeitura()
{
    // Every control of the form that can be made read-only is, and leaves the tab order.
    for (QWidget* w : findChildren<QWidget*>()) {
        // Edits, combos and memos wrap an inner widget that takes the focus, so the policy goes
        // there; the picker takes it itself.
        if (auto* edit = qobject_cast<TKyDBEdit*>(w)) {
            edit->setReadOnly(true);
            foraDaTabulacao(edit->Editor());
        } else if (auto* picker = qobject_cast<TKywwDBDateTimePicker*>(w)) {
            picker->setReadOnly(true);
            foraDaTabulacao(picker);
        } else if (auto* combo = qobject_cast<TKyDBComboBox*>(w)) {
            combo->setReadOnly(true);
            foraDaTabulacao(combo->ComboBox());
        } else if (auto* memo = qobject_cast<TKyDBMemo*>(w)) {
            memo->setReadOnly(true);
            foraDaTabulacao(memo->Memo());
        }
    }
}

// Runs each time the start reason gets the focus. Cancelada is tested too because setReadOnly
// would otherwise unlock, on a click, an editor that TornarSomenteLeitura had locked.
void TFVigenciaDataDlg::edtObsInicialEnter()
{
    // A cancelled period stays as it was whatever its dates.
    edtObsInicial->setReadOnly(Cancelada() || edtDataInicial->Text().isEmpty());
}

void TFVigenciaDataDlg::edtObsFinalEnter()
{
    edtObsFinal->setReadOnly(Cancelada() || edtDataFinal->Text().isEmpty());
}

void TFVigenciaDataDlg::FormCloseQuery(bool& CanClose)
{
    // The base class decides first; if it refuses the close, the record is left in edit and the
    // user can go on.
    TFBaseDlg::FormCloseQuery(CanClose);
    ::DataSet* ds = DataSet();
    if (!CanClose || !ds || !ds->IsEditing())
        return;
    if (ModalResult() == mrOk)
        ds->Post();
    else
        ds->Cancel();
}

// The modal result is not looked at, since FormCloseQuery has already posted or cancelled the
// record by the time ShowModal returns.
void VigenciaDataDlg(DataSet* DataSet)
{
    std::unique_ptr<TFVigenciaDataDlg> dlg(CreateForm<TFVigenciaDataDlg>());
    dlg->setDataSet(DataSet);
    dlg->ShowModal();
}
