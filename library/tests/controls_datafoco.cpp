// A date or time field entered by Tab or by a click holds its whole text selected, so what is typed
// replaces the old value (also an edit of text its screen gives a date); other fields place the
// cursor where they are clicked.

#include "ClientDataSet.h"
#include "KyDBCtrls.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "controls_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DataFocoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(500, 300);
        outro = new QLineEdit(&form);
        outro->setGeometry(10, 250, 100, 24);
        ds.FieldDefs().Add(QStringLiteral("Data"), ftDate);
        ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 20);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("Data")).setAsDateTime(TDateTime::fromDate(2026, 12, 25));
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("CARLA"));
        ds.Post();
    }
    void mostrar()
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        outro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // A click near the start of the editor's text, then the digits typed one by one.
    static void clicarEDigitar(QLineEdit* editor, const QString& digitos)
    {
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(4, editor->height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(editor, digitos);
    }

    ErrorCatcher erros;
    QWidget form;
    QLineEdit* outro = nullptr;
    ClientDataSet ds;
};

} // namespace

TEST_F(DataFocoTest, ATypedDateOrTimeEditSelectsItsTextOnAClickAndOnTab)
{
    auto* data = new TKyEdit(&form);
    data->setGeometry(150, 20, 120, 24);
    data->setDataType(dtDate);
    auto* hora = new TKyEdit(&form);
    hora->setGeometry(150, 60, 120, 24);
    hora->setDataType(dtShortTime);
    auto* nome = new TKyEdit(&form);
    nome->setGeometry(150, 100, 120, 24);
    // An edit made for text and given a date by its screen holds a date from then on.
    auto* dada = new TKyEdit(&form);
    dada->setGeometry(150, 140, 120, 24);
    dada->setAsDate(TDateTime::fromDate(2026, 12, 25));
    mostrar();

    clicarEDigitar(dada->Editor(), QStringLiteral("26122026"));
    outro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dada->Text(), QStringLiteral("26/12/2026"));
    EXPECT_EQ(dada->AsDate(), TDateTime::fromDate(2026, 12, 26));

    data->setText(QStringLiteral("25/12/2026"));
    clicarEDigitar(data->Editor(), QStringLiteral("26122026"));
    EXPECT_EQ(data->Text(), QStringLiteral("26122026"));
    outro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(data->Text(), QStringLiteral("26/12/2026"));
    EXPECT_TRUE(erros.messages.isEmpty()) << erros.messages.join(QLatin1Char('|')).toStdString();

    // A second click inside the focused edit places the cursor for a correction.
    QTest::mouseClick(data->Editor(), Qt::LeftButton, {}, QPoint(4, data->Editor()->height() / 2));
    QTest::mouseClick(data->Editor(), Qt::LeftButton, {}, QPoint(4, data->Editor()->height() / 2));
    EXPECT_FALSE(data->Editor()->hasSelectedText());

    hora->setText(QStringLiteral("07:00"));
    clicarEDigitar(hora->Editor(), QStringLiteral("0930"));
    EXPECT_EQ(hora->Text(), QStringLiteral("0930"));

    hora->setText(QStringLiteral("07:00"));
    outro->setFocus(Qt::TabFocusReason);
    hora->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(hora->Editor(), QStringLiteral("1015"));
    EXPECT_EQ(hora->Text(), QStringLiteral("1015"));

    // A text field keeps the platform's click: the cursor where it was clicked.
    nome->setText(QStringLiteral("SILVA"));
    clicarEDigitar(nome->Editor(), QStringLiteral("A"));
    EXPECT_EQ(nome->Text(), QStringLiteral("ASILVA"));
}

TEST_F(DataFocoTest, TheDataAwareEditOnADateFieldAndTheDatePickerSelectTheirTextOnAClick)
{
    DataSource fonte(&ds);
    auto* data = new TKyDBEdit(&form);
    data->setGeometry(150, 20, 120, 24);
    data->setDataSource(&fonte);
    data->setDataField(QStringLiteral("Data"));
    auto* nome = new TKyDBEdit(&form);
    nome->setGeometry(150, 60, 120, 24);
    nome->setDataSource(&fonte);
    nome->setDataField(QStringLiteral("Nome"));
    auto* seletor = new TKywwDBDateTimePicker(&form);
    seletor->setGeometry(150, 100, 120, 24);
    mostrar();

    clicarEDigitar(data->Editor(), QStringLiteral("26/12/2026"));
    EXPECT_EQ(data->Text(), QStringLiteral("26/12/2026"));
    outro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Data")).AsDateTime(), TDateTime::fromDate(2026, 12, 26));
    EXPECT_TRUE(erros.messages.isEmpty()) << erros.messages.join(QLatin1Char('|')).toStdString();

    clicarEDigitar(nome->Editor(), QStringLiteral("X"));
    EXPECT_EQ(nome->Text(), QStringLiteral("XCARLA"));

    seletor->setDate(TDateTime::fromDate(2026, 12, 25));
    clicarEDigitar(seletor, QStringLiteral("26122026"));
    EXPECT_EQ(seletor->Text(), QStringLiteral("26122026"));
    EXPECT_EQ(seletor->Date(), TDateTime::fromDate(2026, 12, 26));
}
