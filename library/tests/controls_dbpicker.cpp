/*
 * Tests the date picker alone and bound to a field, together with the function that turns typed
 * text into a date. The bound tests build a ClientDataSet with one date field, link a picker to it
 * through a DataSource, enter a date by calendar click or by keys, and read it back from the
 * field. The data set is declared first, so the picker's window and the DataSource are destroyed
 * before it.
 */
#include "KywwDBDateTimePicker.h"

#include "ClientDataSet.h"

#include <QCalendarWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(DBDateTimePicker, DisabledColourWhileReadOnly)
{
    QWidget parent;
    auto* db = new TKywwDBDateTimePicker(&parent);
    EXPECT_EQ(db->Color(), db->EnabledColor());
    db->setReadOnly(true);
    EXPECT_EQ(db->Color(), db->DisabledColor());
    // Read-only is lifted before the picker is disabled, so the last check shows that disabling
    // alone brings the disabled colour.
    db->setReadOnly(false);
    db->setEnabled(false);
    EXPECT_EQ(db->Color(), db->DisabledColor());
}

TEST(DBDateTimePicker, TwoDigitYearsFromTheEpoch)
{
    struct Case {
        const char* text;
        TDateTime expected;
    };
    const int year = QDate::currentDate().year();
    // The epoch is the first year of the window for two-digit years: from 1950, "49" gives 2049
    // and "50" gives 1950, while from 1900 "49" gives 1949. Text without a year takes the current
    // one, and blanks give an empty date.
    const Case cases[] = {
        {"5/3/24", TDateTime::fromDate(2024, 3, 5)},   {"05/03/49", TDateTime::fromDate(2049, 3, 5)},
        {"05/03/50", TDateTime::fromDate(1950, 3, 5)}, {"050360", TDateTime::fromDate(1960, 3, 5)},
        {"05032024", TDateTime::fromDate(2024, 3, 5)}, {"5/3", TDateTime::fromDate(year, 3, 5)},
        {"0503", TDateTime::fromDate(year, 3, 5)},     {"  ", TDateTime()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToDateEpoch(QString::fromUtf8(c.text), 1950), c.expected) << c.text;
    EXPECT_EQ(TextToDateEpoch(QStringLiteral("05/03/49"), 1900), TDateTime::fromDate(1949, 3, 5));
    EXPECT_THROW(TextToDateEpoch(QStringLiteral("31/02/2024"), 1950), EConvertError);
    EXPECT_THROW(TextToDateEpoch(QStringLiteral("amanhã"), 1950), EConvertError);
}

TEST(DBDateTimePicker, APickedNewDateReachesTheFieldsTextHandler)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("DataInicial"), ftDate);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("DataInicial")).setAsDateTime(TDateTime::fromDate(2024, 1, 10));
    ds.Post();
    QStringList handled;
    // The handler has to store the text itself. Its setAsString does not come back here, as the
    // single entry in handled shows.
    ds.FieldByName(QStringLiteral("DataInicial")).OnSetText = [&](Field& f, const QString& text) {
        handled << text;
        f.setAsString(text);
    };
    DataSource source(&ds);
    QWidget window;
    auto* picker = new TKywwDBDateTimePicker(&window);
    picker->setDataSource(&source);
    picker->setDataField(QStringLiteral("DataInicial"));
    EXPECT_EQ(picker->Text(), QStringLiteral("10/01/2024"));

    auto pick = [&](const QDate& d) {
        // The picker is dropped down first so that there is a calendar to find; the click is then
        // emitted by hand.
        picker->DropDown();
        auto* calendar = picker->findChild<QCalendarWidget*>();
        ASSERT_TRUE(calendar);
        emit calendar->clicked(d);
    };
    pick(QDate(2024, 3, 5));
    EXPECT_EQ(handled, QStringList{QStringLiteral("05/03/2024")});
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataInicial")).AsDateTime(), TDateTime::fromDate(2024, 3, 5));
    pick(QDate(2024, 3, 5));
    EXPECT_EQ(handled.size(), 1) << "the same date runs nothing extra";
    EXPECT_EQ(picker->Text(), QStringLiteral("05/03/2024"));

    ds.Cancel();
    EXPECT_EQ(picker->Text(), QStringLiteral("10/01/2024")) << "the picker shows the field again";
    ds.Edit();
    ds.FieldByName(QStringLiteral("DataInicial")).Clear();
    EXPECT_EQ(picker->Text(), QString()) << "no date, no text";
}

TEST(DBDateTimePicker, ADateTypedAndSavedWithoutLeavingTheBoxIsWritten)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("DataInicial"), ftDate);
    ds.CreateDataSet();
    // Posting an empty record leaves the date null, so a date found later can only come from the
    // typed keys.
    ds.Append();
    ds.Post();
    DataSource source(&ds);
    QWidget window;
    auto* picker = new TKywwDBDateTimePicker(&window);
    picker->setDataSource(&source);
    picker->setDataField(QStringLiteral("DataInicial"));

    // A navigator's button takes no focus: the post comes while the box still holds the text.
    QTest::keyClicks(picker, QStringLiteral("05032024"));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("DataInicial").AsDateTime(), TDateTime::fromDate(2024, 3, 5));

    QTest::keyClicks(picker, QStringLiteral("x"));
    EXPECT_THROW(ds.Post(), EConvertError);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit) << "the post stops at a text that is no date";
}
