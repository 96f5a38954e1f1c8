/*
 * Builds a window around a dataset, runs it and reports whether it ended with mrOk. The settings
 * are read once, in the window's constructor, so changing them while it is open has no effect on
 * it. The window is a local of Execute, and FWindow points to it for just that long; the accessors
 * for its parts return null at other times.
 */
#include "KyDataSetDlg.h"

#include "DataSet.h"
#include "DataSource.h"
#include "KyDBGrid.h"
#include "KyInputDlgForm.h"
#include "KyMessageBox.h"

#include <QPushButton>
#include <QScopedValueRollback>

TKyDataSetDlg::TKyDataSetDlg(QObject* owner) : QObject(owner) {}

TKyDataSetDlg::~TKyDataSetDlg() = default;

// The window of one Execute, owning the grid, its source and the buttons.
class TKyDataSetDlg::Window : public KyInputDlgForm {
public:
    explicit Window(const TKyDataSetDlg& dlg);

    TKyDBGrid* grid = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Buttons anchored to the lower right corner, the grid to all four sides.
    void place();
};

TKyDataSetDlg::Window::Window(const TKyDataSetDlg& dlg)
{
    setResizable(true);
    setWindowTitle(dlg.FTitle);
    setClientSize(dlg.FWidth, dlg.FHeight);

    auto* source = new ::DataSource(this);
    source->setDataSet(dlg.FDataSet);

    grid = new TKyDBGrid(this);
    grid->setReadOnly(true);
    grid->setExOptions(grid->ExOptions() << dgZebraColor);
    grid->setOptions(grid->Options() >> dgEditing >> dgIndicator >> dgTabs >> dgRowSelect);
    grid->setDataSource(source);

    ok = addOkButton();
    cancel = addCancelButton();
    if (!dlg.FLabelBitBtnOk.isEmpty())
        ok->setText(dlg.FLabelBitBtnOk);
    grid->OnDblClick = [this](TDBGrid&) { done(mrOk); };

    place();
    onShow = [this] { grid->setFocus(Qt::OtherFocusReason); };
}

void TKyDataSetDlg::Window::place()
{
    const int w = width();
    const int h = height();
    // Cancel goes first because OK is placed from its position. In a window 500 wide with buttons
    // 75 wide, Cancel lands at x = 415 and OK at 335.
    cancel->move(w - 10 - cancel->width(), h - 10 - cancel->height());
    ok->move(cancel->x() - 5 - ok->width(), cancel->y());
    // The 30 is three gaps of 10: above the grid, below it and under the buttons. A height of 300
    // with buttons 25 high leaves 245 for the grid.
    grid->setGeometry(10, 10, w - 20, h - ok->height() - 30);
}

void TKyDataSetDlg::Window::resizeEvent(QResizeEvent* event)
{
    KyInputDlgForm::resizeEvent(event);
    // Null until the constructor has made the grid; a resize before that has nothing to place.
    if (grid)
        place();
}

KyInputDlgForm* TKyDataSetDlg::Form() const
{
    return FWindow;
}

TKyDBGrid* TKyDataSetDlg::Grid() const
{
    return FWindow ? FWindow->grid : nullptr;
}

QPushButton* TKyDataSetDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyDataSetDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyDataSetDlg::Execute()
{
    Window window(*this);
    // Declared after the window, so FWindow gets its former value back before the window is
    // destroyed, also when an exception leaves execute.
    const QScopedValueRollback running(FWindow, &window);
    return window.execute() == mrOk;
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
