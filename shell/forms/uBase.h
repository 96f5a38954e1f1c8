#pragma once

// The base of every form of the system: the window defaults, the rule that a form frees itself
// when closed, the save-or-discard question over pending dataset edits, filtering and ordering of
// metadata datasets behind the hourglass, deleting every row of datasets behind a wait window,
// the grid copy helpers, the hidden definition viewer (Ctrl+Alt+Shift+F12) and the telemetry
// message of every activation.
//
// Life cycle. A form is built in two steps: its constructors (the base classes' first) create its
// widgets and datasets, then the opener runs FormCreate once (the creation chain: a descendant
// overrides it, calls the inherited one first, registers its page links and calls Preparar).
// Forms are made only through the openers of KyFormUtils.h, which run that step:
//   ShowForm<TFCadX>() / TFBase::ClassExibir<TFCadX>()   the modeless form of the class, one per class
//   TFBase::ObterForm<TFCadX>(owner)                    the open form of the class or a new one, not shown
//   std::unique_ptr<TFXDlg> dlg(CreateForm<TFXDlg>());   a dialog a routine runs:
//   if (dlg->ShowModal() == mrOk) ...                    and frees when it returns
// Closing asks FormCloseQuery, then FormClose, whose action is "free" for every form: a modeless
// form is then destroyed once the event in progress returns; a form closed while ShowModal runs it
// is only hidden, as the routine that runs it frees it.

#include "KyAmpulheta.h"
#include "KyFormUtils.h"
#include "KyInputDlgForm.h"
#include "KyMessageBox.h" // the modal results ShowModal returns
#include "Variant.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class DataSet;
class DataSource;
class QKeyEvent;
class TKyDBGrid;
class TKyZDataSet;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum THelpType { htKeyword, htContext };

// The datasets an operation works on, in order.
using TDataSetArray = std::vector<DataSet*>;

// The application's help, which the forms' help buttons and menu items ask for: the context
// command with the help context as its data, or the keyword command with the keyword. The main
// window installs ApplicationOnHelp; it returns true when it handled the request and may leave
// CallHelp true to ask for the platform's own help as well, which has no help file and shows the
// "no help" notice.
inline constexpr int HELP_CONTEXT = 1;
inline constexpr int HELP_COMMAND = 0x0102;
using THelpEvent = std::function<bool(int Command, const Variant& Data, bool& CallHelp)>;
extern THelpEvent ApplicationOnHelp;
bool ApplicationHelpContext(int Context);
bool ApplicationHelpKeyword(const QString& Keyword);

class TFBase : public QDialog, public KyTwoPhaseForm {
    Q_OBJECT
public:
    // AOwner: none, or a window that frees the form with itself. The form is a window of its own.
    explicit TFBase(QWidget* AOwner = nullptr);
    ~TFBase() override;

    // The open form of exactly class T, or a new one created with AOwner (not shown).
    template <typename T> static T* ObterForm(QWidget* AOwner = nullptr)
    {
        if (T* form = FindForm<T>())
            return form;
        return CreateForm<T>(AOwner);
    }
    // The open form of exactly class T brought to the front, or a new one created and shown.
    template <typename T> static T* ClassExibir() { return ShowForm<T>(nullptr); }

    // Runs the form modally with the minimise button removed (restored afterwards, also when an
    // error ends it) and returns the modal result. Finish-like commands set ModalResult; the
    // window then closes through FormCloseQuery and FormClose, either of which may keep it open.
    virtual int ShowModal();
    // Where each form describes the metadata of its datasets; called by the descendants' FormCreate.
    virtual void Preparar() {}

    int ModalResult() const { return m_modalResult; }
    // While ShowModal runs, a result other than mrNone closes the window once the event in
    // progress returns (unless FormCloseQuery refuses, which puts mrNone back).
    void setModalResult(int result);
    bool IsShowingModal() const { return m_inModal; }
    // Closes as the user does: a modal form gets the result mrCancel; any other asks
    // FormCloseQuery (whose errors reach the caller) and then acts on FormClose's action.
    void Close();

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void setBorderIcons(TBorderIcons icons);
    // The control that gets the focus when the form is shown.
    QWidget* ActiveControl() const { return m_activeControl; }
    void setActiveControl(QWidget* control) { m_activeControl = control; }
    // The form sees keys before its controls (FormKeyDown); on unless turned off.
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    THelpType HelpType() const { return m_helpType; }
    void setHelpType(THelpType type) { m_helpType = type; }
    int HelpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    QString HelpKeyword() const { return m_helpKeyword; }
    void setHelpKeyword(const QString& keyword) { m_helpKeyword = keyword; }
    // Whether the key is held down now (the form follows F1).
    bool IsKeyDown(int key) const { return key == Qt::Key_F1 && m_f1Down; }

    // Reopens the dataset with Filtro as its metadata filter (empty: none) behind the hourglass,
    // and tells "Nenhum registro encontrado." when it comes back empty. No dataset: nothing.
    // TempoLimite: seconds its SELECT may run while this filter holds (0: no limit).
    void Filtrar(TKyZDataSet* DataSet, const QString& Filtro, int TempoLimite = 0);
    // Reopens it with Ordem as its metadata order, without the message.
    void Ordenar(TKyZDataSet* DataSet, const QString& Ordem);

    // The save-or-discard question: unchanged edits are cancelled silently; at the first changed
    // one "Deseja salvar as alterações?" (Yes posts every dataset in edit, No cancels them all,
    // Cancel raises the silent abort).
    void VerificarSalvar(const TDataSetArray& DataSets);
    // Over every dataset of the form (its children, in creation order).
    void VerificarSalvar();
    void SalvarTudo(const TDataSetArray& DataSets);
    void CancelarTudo(const TDataSetArray& DataSets);
    // Deletes every record of each dataset, one generated DELETE each, behind the wait window
    // "Excluindo dados..."; a closed dataset is opened for it and closed again.
    void ExcluirTudo(const TDataSetArray& DataSets);
    // The datasets the form owns: its descendants that are datasets, in creation order.
    TDataSetArray DataSetsOfForm() const;

    // Clipboard helpers over a grid, with the texts the grid's own context menu copies: every
    // record under a header of the visible columns' titles, the current record as one line per
    // column, the selected cell; and fetching every record.
    void CopiarTodosRegistros(DataSource* Source, TKyDBGrid* View);
    void CopiarRegistro(DataSource* Source, TKyDBGrid* View);
    void CopiarCelula(TKyDBGrid* View);
    void BuscarTodosRegistros(DataSource* Source);

    // The title bar and the borders the window system adds around a window, while the window has
    // no frame yet to measure.
    static constexpr int AlturaTituloEstimada = 30;
    static constexpr int BordaEstimada = 4;

    // The form's definition as text: "object Name: Class", its main properties and, indented, its
    // named children, down to "end".
    QString TextoFormulario() const;

    // The form's events (overridden by descendants, which call the inherited handler).
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormCloseQuery(bool& CanClose);
    // The action is always caFree: a closed form is destroyed.
    virtual void FormClose(TCloseAction& Action);
    // Key is set to 0 when the key was taken. Ctrl+Alt+Shift+F12 shows TextoFormulario.
    virtual void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // On every activation: the form-activation telemetry message.
    virtual void Lo();

    void setVisible(bool visible) override;

protected:
    // The form opens larger than the screen's work area by Excesso (width, height): it lets its
    // content scroll so that the window can be made that much smaller (nothing here).
    virtual void ReduzirParaCaber(const QSize& Excesso) { Q_UNUSED(Excesso); }
    void InitializeForm() override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc is the form's own: a modal form closes with mrCancel, a modeless one stays (wizard
    // forms answer Esc in their wizard first). Enter presses the default push button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TFBaseKeyPreview;
    bool CloseQuery();
    void closeModal();
    bool previewKey(QKeyEvent* event);
    void applyWindowFlags();
    void placeOnScreen();
    // The close action's effect on the window: true when it is to close (hidden or freed).
    bool applyCloseAction(TCloseAction action);

    int m_modalResult = 0;
    bool m_inModal = false;
    bool m_closeModalPending = false;
    bool m_modalEnding = false;
    bool m_showHandled = false;
    bool m_placed = false;
    bool m_closeApproved = false;
    bool m_keyPreview = true;
    bool m_f1Down = false;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = biSystemMenu | biMinimize | biMaximize;
    QPointer<QWidget> m_activeControl;
    THelpType m_helpType = htContext;
    int m_helpContext = 0;
    QString m_helpKeyword;
};
