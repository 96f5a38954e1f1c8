/*
 * Lets the user choose one row of a list in a modal window sized to its content. Execute builds a
 * Window on the stack from the dialog's settings, keeps FWindow pointing to it while it runs, and
 * changes FItemIndex only after OK. The window's constructor sets the hooks that the base form
 * calls on showing and on closing with OK.
 */
#include "KyListDlg.h"

#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyMessages.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>

TKyListDlg::TKyListDlg(QObject* owner) : QObject(owner) {}

TKyListDlg::~TKyListDlg() = default;

// The window of one Execute, owning the list and the buttons; OK hands back the chosen line.
class TKyListDlg::Window : public KyInputDlgForm {
public:
    explicit Window(const TKyListDlg& dlg);

    // The chosen line, when the window closed with OK.
    std::optional<int> run();

    QListWidget* list = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TKyListDlg::Window::Window(const TKyListDlg& dlg)
{
    setWindowTitle(dlg.FTitle);
    const QStringList& items = dlg.FItems;

    list = new QListWidget(this);
    list->addItems(items);
    // An index outside the items, as with an empty list, leaves no row current.
    if (dlg.FItemIndex >= 0 && dlg.FItemIndex < items.size())
        list->setCurrentRow(dlg.FItemIndex);
    else
        list->setCurrentRow(-1);

    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    // Row 0 has a size hint only when there are items. Its height stands for each row: 10 rows of
    // 17 with a frame of 2 give 182 pixels.
    const int itemHeight = items.isEmpty() ? metrics.height() : list->sizeHintForRow(0);
    const int frame = 2 * list->frameWidth();
    int listWidth = std::max(widest + 10 + frame, 155);
    int listHeight = std::max(int(items.size()) * itemHeight + 10 + frame, 100);

    ok = addOkButton();
    cancel = addCancelButton();
    ok->setEnabled(!items.isEmpty());

    int clientWidth = listWidth + 30;
    int clientHeight = listHeight + ok->height() + 45;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize area = screen->size();
        // On a screen 1000 wide the window stops at 800 and the list at 770.
        if (clientWidth > area.width() * 8 / 10) {
            clientWidth = area.width() * 8 / 10;
            listWidth = clientWidth - 30;
        }
        if (clientHeight > area.height() * 8 / 10) {
            clientHeight = area.height() * 8 / 10;
            listHeight = clientHeight - ok->height() - 45;
        }
    }
    list->setGeometry(15, 15, listWidth, listHeight);
    const int buttonTop = list->y() + listHeight + 15;
    // 170 is two 75-pixel buttons, the 5 between them and the right margin of 15; the narrowest
    // list (155) puts OK at x 15, flush with its left edge.
    ok->move(clientWidth - 170, buttonTop);
    cancel->move(ok->x() + ok->width() + 5, buttonTop);
    setClientSize(clientWidth, clientHeight);

    connect(list, &QListWidget::itemDoubleClicked, ok, [this] {
        if (ok->isEnabled())
            ok->click();
    });
    onShow = [this] { list->setFocus(Qt::OtherFocusReason); };
    onCloseQuery = [this] {
        // A row can be current without being selected, so both are checked.
        if (list->currentRow() < 0 || !list->currentItem() || !list->currentItem()->isSelected())
            RaiseError(QStringLiteral("Seleção inválida"));
    };
}

std::optional<int> TKyListDlg::Window::run()
{
    if (execute() != mrOk)
        return std::nullopt;
    return list->currentRow();
}

KyInputDlgForm* TKyListDlg::Form() const
{
    return FWindow;
}

QListWidget* TKyListDlg::ListBox() const
{
    return FWindow ? FWindow->list : nullptr;
}

QPushButton* TKyListDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyListDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyListDlg::Execute()
{
    Window window(*this);
    // Declared after the window, so it is undone first: FWindow gets its former value back before
    // the window is destroyed, on an exception too.
    const QScopedValueRollback running(FWindow, &window);
    const std::optional<int> index = window.run();
    if (!index)
        return false;
    FItemIndex = *index;
    return true;
}

bool TKyListDlg::ClassExecute(const QString& ATitle, const QStringList& AItems, int& AIndex)
{
    TKyListDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setItems(AItems);
    dlg.setItemIndex(AIndex);
    if (!dlg.Execute())
        return false;
    // After Cancel the caller's index stays as it was.
    AIndex = dlg.ItemIndex();
    return true;
}
