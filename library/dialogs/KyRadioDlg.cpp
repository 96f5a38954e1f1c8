#include "KyRadioDlg.h"

#include "KyMessageBox.h"
#include "KyMessages.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

TKyRadioDlg::TKyRadioDlg(QObject* owner) : QObject(owner), FTitle(QStringLiteral("Opções")) {}

TKyRadioDlg::~TKyRadioDlg() = default;

bool TKyRadioDlg::ItemEnabled(int index) const
{
    return index < 0 || index >= FDisabled.size() || !FDisabled[index];
}

void TKyRadioDlg::setItemEnabled(int index, bool enabled)
{
    if (index < 0)
        return;
    if (index >= FDisabled.size())
        FDisabled.resize(index + 1, false);
    FDisabled[index] = !enabled;
}

QRadioButton* TKyRadioDlg::RadioButton(int index) const
{
    return index >= 0 && index < FButtons.size() ? FButtons[index] : nullptr;
}

bool TKyRadioDlg::Execute()
{
    if (FItems.isEmpty())
        RaiseError(QStringLiteral("TKyRadioDlg: Não existem itens"));

    int index = FItemIndex;
    if (index < 0 || index >= FItems.size() || !ItemEnabled(index)) {
        index = -1;
        for (int i = 0; i < FItems.size(); ++i)
            if (ItemEnabled(i)) {
                index = i;
                break;
            }
    }

    KyInputDlgForm form;
    form.setWindowStyle(FBorderStyle, FBorderIcons, FFormStyle);
    form.setWindowTitle(FTitle);

    auto* group = new QGroupBox(&form);
    const QFontMetrics metrics(form.font());
    const int rowHeight = metrics.height() + 10;
    int widest = 0;
    for (const QString& item : FItems)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    group->setGeometry(10, 10, std::max(widest + 40, 155), int(FItems.size()) * rowHeight + 20);

    QList<QRadioButton*> buttons;
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new QRadioButton(FItems[i], group);
        button->setGeometry(8, 10 + i * rowHeight + (rowHeight - button->sizeHint().height()) / 2,
                            group->width() - 16, button->sizeHint().height());
        button->setEnabled(ItemEnabled(i));
        button->setChecked(i == index);
        buttons.append(button);
    }

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    const int groupRight = group->x() + group->width();
    const int buttonTop = group->y() + group->height() + 10;
    ok->setGeometry(groupRight - 155, buttonTop, 75, 25);
    cancel->setGeometry(groupRight - 75, buttonTop, 75, 25);
    form.setClientSize(group->width() + 20, buttonTop + ok->height() + 10);
    form.onShow = [&] {
        if (index >= 0)
            buttons[index]->setFocus(Qt::OtherFocusReason);
    };

    FForm = &form;
    FGroup = group;
    FButtons = buttons;
    FBtnOk = ok;
    FBtnCancel = cancel;
    struct Clear {
        TKyRadioDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            dlg->FGroup = nullptr;
            dlg->FButtons.clear();
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    if (form.execute() != mrOk)
        return false;
    FItemIndex = -1;
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            FItemIndex = i;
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
    int index = int(AItems.indexOf(AValue));
    if (!ClassExecute(ATitle, AItems, index))
        return false;
    AValue = index >= 0 && index < AItems.size() ? AItems[index] : QString();
    return true;
}

bool TKyRadioDlg::ClassExecute(const QStringList& AItems, QString& AValue)
{
    return ClassExecute(QStringLiteral("Opções"), AItems, AValue);
}
