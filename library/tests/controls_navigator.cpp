/*
 * Drives a navigator bar over a dataset and checks which buttons are enabled and what a click
 * does. The enabled states follow the cursor, the dataset's state and its source. A click on a
 * standard button runs BeforeAction, then the dataset's action, then the button's own OnClick, and
 * an exception on the way ends up in ApplicationOnException. Most tests share a fixture with three
 * records; the refresh test stands apart because it needs a table in the test database.
 */
#include "KywwDBNavigator.h"

#include "ClientDataSet.h"
#include "DataSource.h"
#include "KyControls.h"
#include "KyMessageBox.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZDataSet.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// One flag per standard button, in the bar's order, so that a single comparison checks the whole
// bar.
struct Expected {
    bool first, prior, next, last, insert, edit, cancel, del, post, refresh;
};

// The navigator is left without a source here, because the tests of captions and widths look at it
// unconnected. The others call setDataSource themselves.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 20);
        ds.CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            ds.Append();
            ds.FieldByName(QStringLiteral("Id")).setAsInteger(i);
            ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("N%1").arg(i));
            ds.Post();
        }
        // Appending leaves the cursor on the last record; the expected states begin at the first.
        ds.First();
        source.setDataSet(&ds);
        // The handler is global and captures this fixture, so TearDown has to clear it before the
        // fixture goes away.
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override { ApplicationOnException = nullptr; }

    TKywwNavButton* b(TKywwNavButtonStyle s) const { return nav.Button(s); }
    void press(TKywwNavButtonStyle s) { b(s)->click(); }
    Expected state() const
    {
        // Filled by position, so this order must match the fields of Expected; a swapped pair
        // would still compile.
        return {b(nbsFirst)->isEnabled(),  b(nbsPrior)->isEnabled(),  b(nbsNext)->isEnabled(),
                b(nbsLast)->isEnabled(),   b(nbsInsert)->isEnabled(), b(nbsEdit)->isEnabled(),
                b(nbsCancel)->isEnabled(), b(nbsDelete)->isEnabled(), b(nbsPost)->isEnabled(),
                b(nbsRefresh)->isEnabled()};
    }

    ClientDataSet ds;
    DataSource source;
    TKywwDBNavigator nav;
    QStringList errors;
};

bool operator==(const Expected& a, const Expected& e)
{
    return a.first == e.first && a.prior == e.prior && a.next == e.next && a.last == e.last && a.insert == e.insert
           && a.edit == e.edit && a.cancel == e.cancel && a.del == e.del && a.post == e.post && a.refresh == e.refresh;
}

// Found by GoogleTest when a comparison fails. The first of several records prints as "0011
// 110100": the four moving buttons, then insert, edit, cancel, delete, post and refresh.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.first << e.prior << e.next << e.last << ' ' << e.insert << e.edit << e.cancel << e.del << e.post
        << e.refresh;
}

} // namespace

TEST_F(NavigatorTest, TheTenStandardButtonsInOrderWithTheirCaptionsAndHints)
{
    const QStringList captions{"Primeiro", "Anterior", "Próximo", "Último", "Novo",
                               "Alterar",  "Cancelar", "Excluir", "Salvar", "Atualizar"};
    ASSERT_EQ(nav.ButtonCount(), 10);
    for (int i = 0; i < 10; ++i) {
        // The position in the bar is also the value of the style, so the order of the captions
        // above is the order of the enumeration.
        EXPECT_EQ(nav.Buttons(i)->Style(), TKywwNavButtonStyle(i));
        EXPECT_EQ(nav.Buttons(i)->Caption(), captions[i]);
        EXPECT_FALSE(nav.Buttons(i)->isEnabled()) << "no dataset yet";
        EXPECT_FALSE(nav.Buttons(i)->icon().isNull());
        EXPECT_EQ(nav.Buttons(i)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    EXPECT_EQ(b(nbsCancel)->Hint(), QStringLiteral("Cancelar as alterações feitas no registro corrente"));
    EXPECT_EQ(b(nbsRefresh)->Hint(), QStringLiteral("Atualizar o conteúdo do dataset"));
    EXPECT_EQ(nav.height(), 44);

    // Holding a moving button repeats it; the others never repeat.
    for (TKywwNavButtonStyle s : {nbsFirst, nbsPrior, nbsNext, nbsLast}) {
        // A held button waits 500 ms, then repeats every 100 ms.
        EXPECT_TRUE(b(s)->autoRepeat());
        EXPECT_EQ(b(s)->autoRepeatDelay(), 500);
        EXPECT_EQ(b(s)->autoRepeatInterval(), 100);
    }
    EXPECT_FALSE(b(nbsDelete)->autoRepeat());
    EXPECT_FALSE(b(nbsInsert)->autoRepeat());
}

TEST_F(NavigatorTest, EveryCaptionShowsWholeBelowOrBesideItsPicture)
{
    // At least the usual 45 pixels; wider where the caption needs it ("Atualizar" in most fonts).
    for (int i = 0; i < nav.ButtonCount(); ++i) {
        EXPECT_GE(nav.Buttons(i)->width(), 45);
        EXPECT_GE(nav.Buttons(i)->width(), nav.Buttons(i)->sizeHint().width())
            << nav.Buttons(i)->Caption().toStdString();
    }
    TKywwNavButton* proprio = nav.AddButton(QStringLiteral("navTodos"), QStringLiteral("Consultar viagens"), QIcon());
    EXPECT_GE(proprio->width(), proprio->sizeHint().width());
    // Picture and layout change after the button was added, so its width has to be worked out
    // again, not only in AddButton.
    proprio->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
    proprio->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    EXPECT_GE(proprio->width(), proprio->sizeHint().width()) << "the picture beside the caption takes its room";
}

TEST_F(NavigatorTest, ButtonsFollowThePositionAndTheStateOfTheDataSet)
{
    nav.setDataSource(&source);
    // Refresh stays off for this ClientDataSet even while browsing. The refresh test at the end
    // uses a dataset that enables it.
    EXPECT_EQ(state(), (Expected{false, false, true, true, true, true, false, true, false, false}))
        << "at the first record";
    press(nbsNext);
    EXPECT_EQ(ds.RecNo(), 2);
    // Record 2 of 3 has neighbours on both sides, so all four moving buttons are on.
    EXPECT_EQ(state(), (Expected{true, true, true, true, true, true, false, true, false, false}));
    press(nbsLast);
    EXPECT_EQ(state(), (Expected{true, true, false, false, true, true, false, true, false, false}))
        << "at the last record";
    ds.First(); // moved elsewhere: the buttons follow
    EXPECT_EQ(state(), (Expected{false, false, true, true, true, true, false, true, false, false}));

    press(nbsEdit);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    // The moving buttons keep the state the position gives them. Insert, edit and delete go off,
    // and cancel and post come on.
    EXPECT_EQ(state(), (Expected{false, false, true, true, false, false, true, false, true, false})) << "editing";
    ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("mudado"));
    press(nbsPost);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("mudado"));
    press(nbsInsert);
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(b(nbsPost)->isEnabled());
    EXPECT_FALSE(b(nbsInsert)->isEnabled());
    press(nbsCancel);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    // The cancelled insert leaves no record behind: still the three from SetUp.
    EXPECT_EQ(ds.RecordCount(), 3);

    // Delete asks nothing.
    KyMessageResponder none{};
    press(nbsDelete);
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(ds.RecordCount(), 2);

    ds.EmptyDataSet();
    // With no record there is nowhere to move and nothing to delete, but insert and edit stay on,
    // since either can start the first record.
    EXPECT_EQ(state(), (Expected{false, false, false, false, true, true, false, false, false, false})) << "empty";
    // "Alterar" on an empty dataset starts its first record.
    press(nbsEdit);
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    press(nbsCancel);
    ds.setReadOnly(true);
    // The test asks for the update itself after changing the read-only flag, instead of counting
    // on the change to reach the buttons.
    nav.UpdateButtons();
    EXPECT_FALSE(b(nbsInsert)->isEnabled()) << "a read-only dataset cannot take a record";
    ds.Close();
    EXPECT_EQ(state(), (Expected{false, false, false, false, false, false, false, false, false, false})) << "closed";
    // The dataset is then made writable and opened again, so the disabled source is the only
    // reason left for the button to be off.
    source.setEnabled(false);
    ds.setReadOnly(false);
    ds.CreateDataSet();
    nav.UpdateButtons();
    EXPECT_FALSE(b(nbsInsert)->isEnabled()) << "a disabled source is no dataset";
}

TEST_F(NavigatorTest, CustomButtonsRunTheirOwnCommandAndErrorsTakeTheControlsRoute)
{
    nav.setDataSource(&source);
    int located = 0;
    TKywwNavButton* localizar = nav.AddButton(QStringLiteral("navLocalizar"), QStringLiteral("Localizar"));
    localizar->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, localizar);
        ++located;
    };
    EXPECT_EQ(nav.ButtonCount(), 11);
    // Custom buttons follow the standard ten, which hold indexes 0 to 9.
    EXPECT_EQ(nav.Buttons(10), localizar);
    EXPECT_TRUE(localizar->isEnabled());
    localizar->click();
    EXPECT_EQ(located, 1);
    ds.Close();
    EXPECT_TRUE(localizar->isEnabled()) << "the dataset does not rule custom buttons";

    // A standard button's own command runs after its action, BeforeAction before it; a refusal
    // there stops the action.
    ds.CreateDataSet();
    // Three hooks write to this list, which shows their order: before, the dataset's insert, then
    // the button's own command.
    QStringList order;
    ds.AfterInsert = [&](DataSet&) { order << QStringLiteral("insert"); };
    b(nbsInsert)->OnClick = [&](QObject*) { order << QStringLiteral("click"); };
    nav.BeforeAction = [&](TKywwNavButtonStyle s) {
        order << QStringLiteral("before");
        if (s == nbsEdit)
            throw Exception(QStringLiteral("Informe o titular."));
    };
    press(nbsInsert);
    EXPECT_EQ(order, (QStringList{"before", "insert", "click"}));
    // Leaves the pending insert, so that the refused edit below is seen to keep the dataset in
    // browse state.
    ds.Cancel();
    press(nbsEdit);
    // Gives a queued error report the chance to arrive before the list is read.
    QApplication::processEvents();
    EXPECT_EQ(errors, QStringList{"Informe o titular."});
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    errors.clear();
    nav.BeforeAction = nullptr;
    press(nbsInsert);

    ds.BeforePost = [](DataSet&) { throw Exception(QStringLiteral("Informe o nome.")); };
    press(nbsPost);
    QApplication::processEvents();
    EXPECT_EQ(errors, QStringList{"Informe o nome."});
    // A refused post keeps the new record pending and the button on, so the user can complete it
    // and save again.
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(b(nbsPost)->isEnabled());
}

TEST(NavigatorRefresh, RefreshReadsTheMetadataDataSetAgain)
{
    // Dropping the table first lets the test run repeatedly from the same single row.
    KyTestDb::instance().exec(
        {QStringLiteral("DROP TABLE IF EXISTS NavTeste"),
         QStringLiteral("CREATE TABLE NavTeste (Id INT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(20))"),
         QStringLiteral("INSERT INTO NavTeste (Nome) VALUES ('antes')")});
    TKyZConnection conn;
    conn.setParams(KyTestDb::instance().params());
    conn.Connect();
    TKyZDataSet ds;
    ds.setConnection(&conn);
    ds.Metadata().setTableName(QStringLiteral("NavTeste"));
    // The database numbers Id, so it is marked as key and read-only, while Nome may be inserted
    // and changed.
    ds.Metadata().AddField(QStringLiteral("Id"), QStringLiteral("NavTeste.Id"), ftInteger, ffKey | ffReadOnly);
    ds.Metadata().AddField(QStringLiteral("Nome"), QStringLiteral("NavTeste.Nome"), ftString, ffInsert | ffModify);
    ds.Open();
    DataSource source(&ds);
    TKywwDBNavigator nav;
    nav.setDataSource(&source);
    ASSERT_TRUE(nav.Button(nbsRefresh)->isEnabled());
    // Changed behind the dataset's back: it still holds "antes" until the refresh reads the row
    // again.
    KyTestDb::instance().exec({QStringLiteral("UPDATE NavTeste SET Nome = 'depois'")});
    nav.Button(nbsRefresh)->click();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("depois"));
    ds.Edit();
    EXPECT_FALSE(nav.Button(nbsRefresh)->isEnabled()) << "only while browsing";
    ds.Cancel();
}
