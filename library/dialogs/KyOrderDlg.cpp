/*
 * Lets the user choose up to three sort columns in a modal window. Execute builds the window on
 * the stack, publishes it through FWindow while it runs, and replaces FOrder only after OK. The
 * window translates between order entries, which may be expressions or captions, and chooser
 * indexes, which are one higher than the item's because of the empty first entry. Each chooser is
 * usable only while the one before it has a choice.
 */
#include "KyOrderDlg.h"

#include "KyControls.h"
#include "KyMessageBox.h"
#include "KyMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>

#include <optional>

namespace {

// The position of a non-empty entry in the list, ignoring case; -1 when absent.
int indexOfText(const QStringList& list, const QString& entry)
{
    // An empty expression stands for its caption, so an empty text must not match one of those
    // entries.
    if (entry.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(entry, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void paint(QComboBox* combo, const QColor& color)
{
    // Styles differ in which of these roles fills a combo box, so both get the colour.
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    combo->setPalette(palette);
}

} // namespace

TKyOrderDlg::TKyOrderDlg(QObject* owner) : QObject(owner), FSeparator(QLatin1Char(',')) {}

TKyOrderDlg::~TKyOrderDlg() = default;

QString TKyOrderDlg::OrderAsString() const
{
    return FOrder.join(FSeparator);
}

void TKyOrderDlg::setOrderAsString(const QString& order)
{
    // The split knows nothing of SQL: with a comma as separator "A, ,B" gives A and B, but
    // "F(A,B)" falls into "F(A" and "B)". Expressions containing the separator need another one.
    FOrder.clear();
    const QStringList pieces = order.split(FSeparator);
    for (const QString& piece : pieces) {
        const QString item = piece.trimmed();
        if (!item.isEmpty())
            FOrder.append(item);
    }
}

// The window of one Execute, owning the three choosers, their labels and the buttons; OK hands
// back the chosen order.
class TKyOrderDlg::Window : public KyInputDlgForm {
public:
    explicit Window(const TKyOrderDlg& dlg);

    // The chosen order items, when the window closed with OK.
    std::optional<QStringList> run();

    // Plain pointers, because the widgets are children of the window and are deleted with it.
    QComboBox* choosers[3] = {};
    QLabel* labels[3] = {};
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

private:
    void updateChoosers();

    // A reference, so the window must not outlive its dialog; Execute keeps it on the stack.
    const TKyOrderDlg& m_dlg;
};

TKyOrderDlg::Window::Window(const TKyOrderDlg& dlg) : m_dlg(dlg)
{
    setWindowTitle(QStringLiteral("Classificação"));

    // The empty entry at index 0 means "no column at this rank".
    QStringList entries{QString()};
    entries += dlg.FItems;
    const QString captions[3] = {QStringLiteral("Ordenar por"), QStringLiteral("Depois por"),
                                 QStringLiteral("Depois por")};
    // Running top of the next label. With a 16 pixel label and a 24 pixel chooser, the first
    // chooser lies at 15 + 16 + 3 = 34 and the next label at 34 + 24 + 10 = 68.
    int top = 15;
    for (int rank = 0; rank < 3; ++rank) {
        auto* label = new QLabel(captions[rank], this);
        label->adjustSize();
        label->move(15, top);
        auto* chooser = new QComboBox(this);
        chooser->setEditable(false);
        chooser->addItems(entries);
        chooser->setCurrentIndex(0);
        chooser->setGeometry(15, label->y() + label->height() + 3, 200, chooser->sizeHint().height());
        label->setBuddy(chooser);
        labels[rank] = label;
        choosers[rank] = chooser;
        top = chooser->y() + chooser->height() + 10;
    }

    ok = addOkButton();
    cancel = addCancelButton();
    ok->move(225, choosers[0]->y());
    cancel->move(225, ok->y() + ok->height() + 5);
    // The buttons start at 15 + 200 + 10 = 225; another 15 pixels to their right make up the 240.
    setClientSize(ok->width() + 240, choosers[2]->y() + choosers[2]->height() + 15);

    for (int rank = 0; rank < 3 && rank < dlg.FOrder.size(); ++rank) {
        int p = indexOfText(dlg.FFields, dlg.FOrder[rank]);
        // An expression match without a caption at the same position cannot be shown, so the
        // captions are tried next.
        if (p < 0 || p >= dlg.FItems.size())
            p = indexOfText(dlg.FItems, dlg.FOrder[rank]);
        // Stops instead of skipping, which would leave a gap in the chain: with an unknown second
        // entry only the first chooser is filled.
        if (p < 0)
            break;
        choosers[rank]->setCurrentIndex(p + 1);
    }
    // Called by hand because activated comes from the user's choices, not from setCurrentIndex.
    // The third chooser needs no connection, as none depends on it.
    updateChoosers();
    for (int rank = 0; rank < 2; ++rank)
        connect(choosers[rank], &QComboBox::activated, this, [this] { updateChoosers(); });
    onShow = [this] { choosers[0]->setFocus(Qt::OtherFocusReason); };
}

void TKyOrderDlg::Window::updateChoosers()
{
    // Going upward lets one pass clear the whole chain: indexes 3, 2, 5 with the first set to 0
    // become 0, 0, 0, since rank 2 already sees rank 1 cleared.
    for (int rank = 1; rank < 3; ++rank) {
        QComboBox* chooser = choosers[rank];
        const bool enabled = choosers[rank - 1]->currentIndex() > 0;
        chooser->setEnabled(enabled);
        if (!enabled)
            chooser->setCurrentIndex(0);
        paint(chooser, enabled ? clWindow() : palette().color(QPalette::Window));
    }
}

std::optional<QStringList> TKyOrderDlg::Window::run()
{
    if (execute() != mrOk)
        return std::nullopt;
    QStringList order;
    for (QComboBox* chooser : choosers) {
        // With Items Nome and Data, and Fields empty and DT, the indexes 1, 2, 0 give the order
        // Nome, DT. A column chosen twice is listed twice.
        const int p = chooser->currentIndex() - 1;
        if (p < 0 || p >= m_dlg.FItems.size())
            continue;
        const QString field = p < m_dlg.FFields.size() ? m_dlg.FFields[p] : QString();
        order.append(field.isEmpty() ? m_dlg.FItems[p] : field);
    }
    return order;
}

KyInputDlgForm* TKyOrderDlg::Form() const
{
    return FWindow;
}

QComboBox* TKyOrderDlg::Chooser(int rank) const
{
    return FWindow && rank >= 0 && rank < 3 ? FWindow->choosers[rank] : nullptr;
}

QLabel* TKyOrderDlg::ChooserLabel(int rank) const
{
    return FWindow && rank >= 0 && rank < 3 ? FWindow->labels[rank] : nullptr;
}

QPushButton* TKyOrderDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyOrderDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyOrderDlg::Execute()
{
    // Checked before any window exists; RaiseError throws, so FOrder stays as it was.
    if (FItems.isEmpty())
        RaiseError(QStringLiteral("A propriedade Items está vazia"));

    Window window(*this);
    // Declared after the window and so undone before it: FWindow is reset while the window still
    // exists, also when run() throws.
    const QScopedValueRollback running(FWindow, &window);
    std::optional<QStringList> order = window.run();
    if (!order)
        return false;
    FOrder = std::move(*order);
    return true;
}

bool TKyOrderDlg::ClassExecute(const QStringList& Items, QString& Order, QChar Sep)
{
    TKyOrderDlg dlg;
    QStringList items;
    QStringList fields;
    for (const QString& item : Items) {
        // Only the first "=" divides: "Ativo=A=1" has the caption Ativo and the expression A=1.
        // Without one an empty expression is added, which keeps both lists parallel.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        items.append(eq < 0 ? item : item.left(eq));
        fields.append(eq < 0 ? QString() : item.mid(eq + 1));
    }
    dlg.setItems(items);
    dlg.setFields(fields);
    dlg.setSeparator(Sep);
    if (!dlg.Execute())
        return false;
    // Order is written here and not read before, so the choosers open empty and a cancel leaves
    // the caller's text alone.
    Order = dlg.OrderAsString();
    return true;
}
