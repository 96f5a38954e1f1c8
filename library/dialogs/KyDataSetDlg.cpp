#include "KyDataSetDlg.h"

#include "DataSet.h"
#include "DataSource.h"
#include "KyDBGrid.h"
#include "KyInputDlgForm.h"
#include "KyMessageBox.h"

#include <QPushButton>

TKyDataSetDlg::TKyDataSetDlg(QObject* owner) : QObject(owner) {}

TKyDataSetDlg::~TKyDataSetDlg() = default;

bool TKyDataSetDlg::Execute()
{
    KyInputDlgForm form;
    form.setResizable(true);
    form.setWindowTitle(FTitle);
    form.setClientSize(FWidth, FHeight);

    auto* source = new ::DataSource(&form);
    source->setDataSet(FDataSet);

    auto* grid = new TKyDBGrid(&form);
    grid->setReadOnly(true);
    grid->setExOptions(grid->ExOptions() << dgZebraColor);
    grid->setOptions(grid->Options() >> dgEditing >> dgIndicator >> dgTabs >> dgRowSelect);
    grid->setDataSource(source);

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    if (!FLabelBitBtnOk.isEmpty())
        ok->setText(FLabelBitBtnOk);
    grid->OnDblClick = [&form](TDBGrid&) { form.done(mrOk); };

    // Buttons anchored to the lower right corner, the grid to all four sides.
    auto place = [&form, grid, ok, cancel] {
        const int w = form.width();
        const int h = form.height();
        cancel->move(w - 10 - cancel->width(), h - 10 - cancel->height());
        ok->move(cancel->x() - 5 - ok->width(), cancel->y());
        grid->setGeometry(10, 10, w - 20, h - ok->height() - 30);
    };
    place();
    form.onResize = place;
    form.onShow = [grid] { grid->setFocus(Qt::OtherFocusReason); };

    FForm = &form;
    FGrid = grid;
    FBtnOk = ok;
    FBtnCancel = cancel;
    struct Clear {
        TKyDataSetDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            dlg->FGrid = nullptr;
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    const bool confirmed = form.execute() == mrOk;
    form.onResize = nullptr;
    return confirmed;
}

bool TKyDataSetDlg::ClassExecute(::DataSet* ADataSet, int AWidth, int AHeight, const QString& ATitle)
{
    TKyDataSetDlg dlg;
    dlg.setDataSet(ADataSet);
    dlg.setWidth(AWidth);
    dlg.setHeight(AHeight);
    dlg.setTitle(ATitle);
    return dlg.Execute();
}
