#include "KyListDlg.h"

#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyMessages.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TKyListDlg::TKyListDlg(QObject* owner) : QObject(owner) {}

TKyListDlg::~TKyListDlg() = default;

bool TKyListDlg::Execute()
{
    KyInputDlgForm form;
    form.setWindowTitle(FTitle);

    auto* list = new QListWidget(&form);
    list->addItems(FItems);
    if (FItemIndex >= 0 && FItemIndex < FItems.size())
        list->setCurrentRow(FItemIndex);
    else
        list->setCurrentRow(-1);

    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (const QString& item : FItems)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    const int itemHeight = FItems.isEmpty() ? metrics.height() : list->sizeHintForRow(0);
    const int frame = 2 * list->frameWidth();
    int listWidth = std::max(widest + 10 + frame, 155);
    int listHeight = std::max(int(FItems.size()) * itemHeight + 10 + frame, 100);

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    ok->setEnabled(!FItems.isEmpty());

    int clientWidth = listWidth + 30;
    int clientHeight = listHeight + ok->height() + 45;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize area = screen->size();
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
    ok->move(clientWidth - 170, buttonTop);
    cancel->move(ok->x() + ok->width() + 5, buttonTop);
    form.setClientSize(clientWidth, clientHeight);

    QObject::connect(list, &QListWidget::itemDoubleClicked, ok, [ok] {
        if (ok->isEnabled())
            ok->click();
    });
    form.onShow = [list] { list->setFocus(Qt::OtherFocusReason); };
    form.onCloseQuery = [list] {
        if (list->currentRow() < 0 || !list->currentItem() || !list->currentItem()->isSelected())
            RaiseError(QStringLiteral("Seleção inválida"));
    };

    FForm = &form;
    FList = list;
    FBtnOk = ok;
    FBtnCancel = cancel;
    struct Clear {
        TKyListDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            dlg->FList = nullptr;
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    if (form.execute() != mrOk)
        return false;
    FItemIndex = list->currentRow();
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
    AIndex = dlg.ItemIndex();
    return true;
}
