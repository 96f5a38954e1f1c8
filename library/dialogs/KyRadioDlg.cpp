/*
 * Runs a modal choice of one option among radio buttons. Execute settles which option is checked
 * on entry, builds a Window on the stack whose size follows the option texts, and stores the
 * checked index back only after OK. FWindow points at that window just while it runs, so the
 * accessors for its parts return null at other times. The ClassExecute forms wrap a temporary
 * dialog, and those that take a text go through the one that takes an index.
 */
#include "KyRadioDlg.h"

#include "KyMessageBox.h"
#include "KyMessages.h"

#include <QFontMetrics>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>

TKyRadioDlg::TKyRadioDlg(QObject* owner) : QObject(owner), FTitle(QStringLiteral("Opções")) {}

TKyRadioDlg::~TKyRadioDlg() = default;

bool TKyRadioDlg::ItemEnabled(int index) const
{
    // FDisabled grows on demand and may be shorter than the options; a position past its end has
    // had no flag set.
    return index < 0 || index >= FDisabled.size() || !FDisabled[index];
}

void TKyRadioDlg::setItemEnabled(int index, bool enabled)
{
    if (index < 0)
        return;
    // The entries added in between start as not disabled: disabling option 4 while the list is
    // empty leaves 0 to 3 enabled. Flags go by position and setItems does not touch them.
    if (index >= FDisabled.size())
        FDisabled.resize(index + 1, false);
    FDisabled[index] = !enabled;
}

// The window of one Execute, owning the group of options and the buttons; OK hands back the
// checked option.
class TKyRadioDlg::Window : public KyInputDlgForm {
public:
    // `index` is the option checked on entry (-1: none).
    Window(const TKyRadioDlg& dlg, int index);

    // The checked option (-1: none), when the window closed with OK.
    std::optional<int> run();

    QGroupBox* group = nullptr;
    QList<QRadioButton*> buttons;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TKyRadioDlg::Window::Window(const TKyRadioDlg& dlg, int index)
{
    setWindowStyle(dlg.FBorderStyle, dlg.FBorderIcons, dlg.FFormStyle);
    setWindowTitle(dlg.FTitle);
    const QStringList& items = dlg.FItems;

    group = new QGroupBox(this);
    const QFontMetrics metrics(font());
    // The 10 extra pixels separate the rows. With a font 16 high a row takes 26, so three options
    // make a group 3 * 26 + 20 = 98 high.
    const int rowHeight = metrics.height() + 10;
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    // Wide enough for its title too, which a short list of short options would cut.
    group->setGeometry(10, 10, std::max({widest + 40, 155, TitleWidth() - 20}), int(items.size()) * rowHeight + 20);

    // One group, so that a click never unchecks the checked option, even when it is alone.
    auto* exclusivos = new QButtonGroup(group);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], group);
        exclusivos->addButton(button, i);
        // Centres the button in its row: in a row of 26, a button 20 high starts 3 pixels down.
        button->setGeometry(8, 10 + i * rowHeight + (rowHeight - button->sizeHint().height()) / 2, group->width() - 16,
                            button->sizeHint().height());
        button->setEnabled(dlg.ItemEnabled(i));
        button->setChecked(i == index);
        buttons.append(button);
    }

    ok = addOkButton();
    cancel = addCancelButton();
    // OK and Cancel line up with the right edge of the group: 75 + 5 + 75 = 155 pixels, which is
    // why the group is at least 155 wide.
    const int groupRight = group->x() + group->width();
    const int buttonTop = group->y() + group->height() + 10;
    ok->setGeometry(groupRight - 155, buttonTop, 75, 25);
    cancel->setGeometry(groupRight - 75, buttonTop, 75, 25);
    setClientSize(group->width() + 20, buttonTop + ok->height() + 10);
    onShow = [this, index] {
        if (index >= 0)
            buttons[index]->setFocus(Qt::OtherFocusReason);
    };
}

std::optional<int> TKyRadioDlg::Window::run()
{
    if (execute() != mrOk)
        return std::nullopt;
    // Stays -1 when nothing is checked, as when every option is disabled. That is still an OK,
    // unlike the empty optional of a window closed another way.
    int checked = -1;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            checked = i;
    return checked;
}

KyInputDlgForm* TKyRadioDlg::Form() const
{
    return FWindow;
}

QGroupBox* TKyRadioDlg::RadioGroup() const
{
    return FWindow ? FWindow->group : nullptr;
}

QRadioButton* TKyRadioDlg::RadioButton(int index) const
{
    return FWindow && index >= 0 && index < FWindow->buttons.size() ? FWindow->buttons[index] : nullptr;
}

QPushButton* TKyRadioDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyRadioDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyRadioDlg::Execute()
{
    if (FItems.isEmpty())
        RaiseError(QStringLiteral("TKyRadioDlg: Não existem itens"));

    int index = FItemIndex;
    // With options 0 and 2 enabled and 1 disabled, an ItemIndex of 1 or 7 becomes 0. If all are
    // disabled the window opens with none checked.
    if (index < 0 || index >= FItems.size() || !ItemEnabled(index)) {
        index = -1;
        for (int i = 0; i < FItems.size(); ++i)
            if (ItemEnabled(i)) {
                index = i;
                break;
            }
    }

    Window window(*this, index);
    // Declared after the window, so FWindow gets its former value back before the window is
    // destroyed, also when run raises.
    const QScopedValueRollback running(FWindow, &window);
    const std::optional<int> checked = window.run();
    if (!checked)
        return false;
    FItemIndex = *checked;
    return true;
}

bool TKyRadioDlg::ClassExecute(const QString& ATitle, const QStringList& AItems, int& AIndex)
{
    TKyRadioDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setItems(AItems);
    dlg.setItemIndex(AIndex);
    if (!dlg.Execute())
        return false;
    AIndex = dlg.ItemIndex();
    return true;
}

bool TKyRadioDlg::ClassExecute(const QStringList& AItems, int& AIndex)
{
    return ClassExecute(QStringLiteral("Opções"), AItems, AIndex);
}

bool TKyRadioDlg::ClassExecute(const QString& ATitle, const QStringList& AItems, QString& AValue)
{
    // Of equal texts the first one counts. A text not in the list gives -1, and Execute then
    // starts on the first enabled option.
    int index = int(AItems.indexOf(AValue));
    if (!ClassExecute(ATitle, AItems, index))
        return false;
    // An OK with no option checked gives an empty text; without OK the caller's value stays as it
    // was.
    AValue = index >= 0 && index < AItems.size() ? AItems[index] : QString();
    return true;
}

bool TKyRadioDlg::ClassExecute(const QStringList& AItems, QString& AValue)
{
    return ClassExecute(QStringLiteral("Opções"), AItems, AValue);
}
