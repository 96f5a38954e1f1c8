/*
 * Checks that an item model fed from an in-memory dataset keeps a table view steady while rows
 * change, and that a scope which silences the dataset's controls ends properly. Each test builds
 * its own ClientDataSet; the model tests link it through a DataSource to a DataSetModel. Changes
 * are made on the dataset alone, and the results are read back from the model, the view or signal
 * spies. A message collector catches Qt's model tester reports, which would otherwise only be
 * logged.
 */
#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "Exception.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Collects what the item model tester reports while it lives.
class TesterWarnings {
public:
    // Qt takes a plain function as handler, so collect() reaches the instance through the static
    // sink(). That allows one live collector at a time.
    TesterWarnings() : m_previous(qInstallMessageHandler(&TesterWarnings::collect)) { sink() = &m_problems; }
    ~TesterWarnings()
    {
        // The handler goes back first, so no message can arrive once the list is gone.
        qInstallMessageHandler(m_previous);
        sink() = nullptr;
    }
    QString text() const { return m_problems.join(QLatin1Char('\n')); }

private:
    static QStringList*& sink()
    {
        static QStringList* s = nullptr;
        return s;
    }
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        // Warnings and worse are kept and not passed on to the previous handler; they show only
        // through text().
        if (type != QtDebugMsg && type != QtInfoMsg && sink())
            *sink() << msg;
    }
    QtMessageHandler m_previous;
    QStringList m_problems;
};

} // namespace

// The steps share one dataset and depend on their order: the second posts the row the first left
// in insert, and the two deletes remove Ids 2995 and 5, which earlier steps created.
TEST(DataSetModelView, KeepsTheSelectionCurrentCellAndScrollAcrossRowChanges)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 20);
    ds.CreateDataSet();
    // Sorting by Id makes a posted Id change move the row. Ids run 10 to 3000 in tens, so 5 sorts
    // first and 2995 falls just before the last.
    ds.setIndexFieldNames(QStringLiteral("Id"));
    for (int i = 1; i <= 300; ++i) {
        ds.Append();
        ds.FieldByName("Id").setAsInteger(i * 10);
        ds.FieldByName("Nome").setAsString(QStringLiteral("Nome %1").arg(i));
        ds.Post();
    }
    DataSource source(&ds);
    DataSetModel model;
    model.setDataSource(&source);
    // Declared before the tester so that it outlives it.
    TesterWarnings warnings;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.verticalScrollBar()->setValue(100);
    const QModelIndex chosen = model.index(110, 1);
    view.selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
    const QString chosenName = chosen.data().toString();
    // Read after the current cell is set, since that may itself scroll the view.
    const int scroll = view.verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // A failed ASSERT leaves only this lambda; the step would still go on.
    auto goTo = [&](int id) { ASSERT_TRUE(ds.Locate(QStringLiteral("Id"), Variant(id))); };
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // clang-format off
    const Step steps[] = {
        {"a new row shown above", [&] { goTo(500); ds.Insert(); }},
        {"posted, it moves below", [&] { ds.FieldByName("Id").setAsInteger(2995); ds.Post(); }},
        {"an edit that moves a row from above to below", [&] { goTo(200); ds.Edit(); ds.FieldByName("Id").setAsInteger(2500); ds.Post(); }},
        {"an edit that moves a row from below to above", [&] { goTo(2800); ds.Edit(); ds.FieldByName("Id").setAsInteger(5); ds.Post(); }},
        {"an edit in place", [&] { goTo(300); ds.Edit(); ds.FieldByName("Nome").setAsString(QStringLiteral("Outro")); ds.Post(); }},
        {"a new row given up", [&] { goTo(600); ds.Insert(); ds.Cancel(); }},
        {"a delete above", [&] { goTo(5); ds.Delete(); }},
        {"a delete below", [&] { goTo(2995); ds.Delete(); }},
    };
    // clang-format on
    for (const Step& step : steps) {
        step.run();
        // Lets the view finish any delayed layout before its scroll bar is read.
        QApplication::processEvents();
        EXPECT_EQ(model.rowCount(), ds.ViewRowCount()) << step.what;
        // Compared by name because the row number shifts: row 110 becomes 111 with the insert
        // above, then 110 again once that row moves below.
        EXPECT_EQ(view.currentIndex().data().toString(), chosenName) << step.what;
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1) << step.what;
        EXPECT_EQ(selected.first(), view.currentIndex()) << step.what;
        EXPECT_EQ(view.verticalScrollBar()->value(), scroll) << step.what;
        for (int row = 0; row < model.rowCount(); row += 37)
            EXPECT_EQ(model.index(row, 1).data().toString(), ds.ViewText(row, ds.FieldByName("Nome"))) << step.what;
    }
    // A reset would drop the selection, so every step must reach the view as row changes.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(warnings.text().isEmpty()) << warnings.text().toStdString();
}

// Where the cursor ends when the quiet scope ends normally or by an error, and that the controls
// follow again either way; a restore that fails is told only when no other error is on its way.
TEST(DataSetModelView, DisabledControlsPutTheCursorBackOnEveryExit)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.CreateDataSet();
    for (int i = 1; i <= 4; ++i) {
        ds.Append();
        ds.FieldByName("Id").setAsInteger(i);
        ds.Post();
    }
    // The cursor starts on record 2 and Last() takes it to 4, hence 4 when left, 2 when restored
    // and 1 for the first record.
    const struct {
        DisabledControls::Position position;
        bool raise;
        int expected;
    } cases[] = {{DisabledControls::LeaveCursor, false, 4},   {DisabledControls::LeaveCursor, true, 4},
                 {DisabledControls::RestoreCursor, false, 2}, {DisabledControls::RestoreCursor, true, 2},
                 {DisabledControls::FirstRecord, false, 1},   {DisabledControls::FirstRecord, true, 1}};
    for (const auto& c : cases) {
        ds.setRecNo(2);
        try {
            // Declared inside the try, so its destructor has run before the checks on either exit.
            DisabledControls quiet(ds, c.position);
            ds.Last();
            if (c.raise)
                throw Exception(QStringLiteral("falhou"));
        } catch (const Exception&) {
        }
        EXPECT_EQ(ds.FieldByName("Id").AsInteger(), c.expected) << int(c.position) << c.raise;
        EXPECT_FALSE(ds.ControlsDisabled()) << int(c.position) << c.raise;
    }

    // A row left half-typed cannot be posted on the way to the first row.
    ds.BeforePost = [](DataSet&) { throw Exception(QStringLiteral("Linha incompleta.")); };
    // Leaves the appended row unposted, so the move to the first record at scope end must post it
    // and meets the BeforePost error. Returns the message that got out, or an empty string if none
    // did.
    const auto restore = [&](bool raise) -> QString {
        try {
            DisabledControls quiet(ds, DisabledControls::FirstRecord);
            ds.Append();
            ds.FieldByName("Id").setAsInteger(9);
            if (raise)
                throw Exception(QStringLiteral("falhou"));
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    };
    EXPECT_EQ(restore(false), QStringLiteral("Linha incompleta."));
    EXPECT_FALSE(ds.ControlsDisabled());
    // Drops the pending row; otherwise the next Append() would try to post it and fail before
    // reaching its own throw.
    ds.Cancel();
    EXPECT_EQ(restore(true), QStringLiteral("falhou"));
    EXPECT_FALSE(ds.ControlsDisabled());
    ds.Cancel();
}

TEST(DataSetModelView, DisabledControlsHoldTheRowsBackAndEndInAReset)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.CreateDataSet();
    DataSource source(&ds);
    DataSetModel model;
    model.setDataSource(&source);
    // Both spies start after the model is connected, so they count only what the scope causes.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    {
        DisabledControls quiet(ds);
        for (int i = 1; i <= 3; ++i) {
            ds.Append();
            ds.FieldByName("Id").setAsInteger(i);
            ds.Post();
        }
        ds.First();
        ds.Delete();
        EXPECT_EQ(model.rowCount(), 0) << "nothing reaches the model meanwhile";
    }
    // Three rows added and one deleted arrive as a reset showing the final two, with no insert
    // signalled.
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
}
