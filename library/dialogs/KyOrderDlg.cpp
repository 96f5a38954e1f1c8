#include "KyOrderDlg.h"

#include "KyControls.h"
#include "KyMessageBox.h"
#include "KyMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// The position of a non-empty entry in the list, ignoring case; -1 when absent.
int indexOfText(const QStringList& list, const QString& entry)
{
    if (entry.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(entry, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void paint(QComboBox* combo, const QColor& color)
{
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
    FOrder.clear();
    const QStringList pieces = order.split(FSeparator);
    for (const QString& piece : pieces) {
        const QString item = piece.trimmed();
        if (!item.isEmpty())
            FOrder.append(item);
    }
}

QComboBox* TKyOrderDlg::Chooser(int rank) const
{
    return rank >= 0 && rank < 3 ? FChoosers[rank] : nullptr;
}

QLabel* TKyOrderDlg::ChooserLabel(int rank) const
{
    return rank >= 0 && rank < 3 ? FLabels[rank] : nullptr;
}

void TKyOrderDlg::UpdateChoosers()
{
    for (int rank = 1; rank < 3; ++rank) {
        QComboBox* chooser = FChoosers[rank];
        const bool enabled = FChoosers[rank - 1]->currentIndex() > 0;
        chooser->setEnabled(enabled);
        if (!enabled)
            chooser->setCurrentIndex(0);
        paint(chooser, enabled ? clWindow() : FForm->palette().color(QPalette::Window));
    }
}

bool TKyOrderDlg::Execute()
{
    if (FItems.isEmpty())
        RaiseError(QStringLiteral("A propriedade Items está vazia"));

    KyInputDlgForm form;
    form.setWindowTitle(QStringLiteral("Classificação"));
    FForm = &form;
    struct Clear {
        TKyOrderDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            for (int i = 0; i < 3; ++i)
                dlg->FChoosers[i] = nullptr, dlg->FLabels[i] = nullptr;
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    QStringList entries{QString()};
    entries += FItems;
    const QString captions[3] = {QStringLiteral("Ordenar por"), QStringLiteral("Depois por"), QStringLiteral("Depois por")};
    int top = 15;
    for (int rank = 0; rank < 3; ++rank) {
        auto* label = new QLabel(captions[rank], &form);
        label->adjustSize();
        label->move(15, top);
        auto* chooser = new QComboBox(&form);
        chooser->setEditable(false);
        chooser->addItems(entries);
        chooser->setCurrentIndex(0);
        chooser->setGeometry(15, label->y() + label->height() + 3, 200, chooser->sizeHint().height());
        label->setBuddy(chooser);
        FLabels[rank] = label;
        FChoosers[rank] = chooser;
        top = chooser->y() + chooser->height() + 10;
    }

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    ok->move(225, FChoosers[0]->y());
    cancel->move(225, ok->y() + ok->height() + 5);
    form.setClientSize(ok->width() + 240, FChoosers[2]->y() + FChoosers[2]->height() + 15);
    FBtnOk = ok;
    FBtnCancel = cancel;

    for (int rank = 0; rank < 3 && rank < FOrder.size(); ++rank) {
        int p = indexOfText(FFields, FOrder[rank]);
        if (p < 0 || p >= FItems.size())
            p = indexOfText(FItems, FOrder[rank]);
        if (p < 0)
            break;
        FChoosers[rank]->setCurrentIndex(p + 1);
    }
    UpdateChoosers();
    for (int rank = 0; rank < 2; ++rank)
        connect(FChoosers[rank], &QComboBox::activated, &form, [this] { UpdateChoosers(); });
    form.onShow = [this] { FChoosers[0]->setFocus(Qt::OtherFocusReason); };

    if (form.execute() != mrOk)
        return false;
    FOrder.clear();
    for (QComboBox* chooser : FChoosers) {
        const int p = chooser->currentIndex() - 1;
        if (p < 0 || p >= FItems.size())
            continue;
        const QString field = p < FFields.size() ? FFields[p] : QString();
        FOrder.append(field.isEmpty() ? FItems[p] : field);
    }
    return true;
}

bool TKyOrderDlg::ClassExecute(const QStringList& Items, QString& Order, QChar Sep)
{
    TKyOrderDlg dlg;
    QStringList items;
    QStringList fields;
    for (const QString& item : Items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        items.append(eq < 0 ? item : item.left(eq));
        fields.append(eq < 0 ? QString() : item.mid(eq + 1));
    }
    dlg.setItems(items);
    dlg.setFields(fields);
    dlg.setSeparator(Sep);
    if (!dlg.Execute())
        return false;
    Order = dlg.OrderAsString();
    return true;
}
