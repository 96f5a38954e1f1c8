/*
 * Exercises link panels, the colour and date pickers, the scroll box, the radio group, the image
 * and the bevel by sending them mouse and key events, changing their parent's palette and font,
 * and reading pixels from what they draw. Enter and leave events are sent straight to the panel,
 * so the real mouse pointer plays no part. Addresses that would open in a browser go to a catcher
 * object registered with QDesktopServices instead. The scroll box test needs an active window,
 * because keyboard focus depends on it.
 */
#include "KyComCtrls.h"
#include "KyExtCtrls.h"
#include "KyScrollBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name through the meta-object, so it has to stay a slot
    // named "open" that takes a QUrl.
    void open(const QUrl& url) { opened << url; }
};

// The panel gets the event directly, with the point (1, 1) also translated to screen coordinates
// as the event's global position.
void enter(QWidget* w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(LinkPanel, HotLookWhileTheMouseIsOverAndTheEventsAfter)
{
    QWidget parent;
    auto* panel = new TKyLinkPanel(&parent);
    EXPECT_TRUE(panel->HotFont().underline());
    EXPECT_EQ(panel->HotFontColor(), QColor(Qt::blue));
    EXPECT_FALSE(panel->NormalFont().underline());
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    panel->setNormalColor(Qt::white);
    panel->setHotColor(Qt::yellow);

    QStringList events;
    // Reading Active() inside the handler pins the order: the panel changes state first and calls
    // the event afterwards, on entering and on leaving alike.
    panel->OnMouseEnter = [&](QObject* sender) {
        events << QString::fromUtf8(sender == panel && panel->Active() ? "enter, active" : "enter");
    };
    panel->OnMouseLeave = [&](QObject* sender) {
        events << QString::fromUtf8(sender == panel && !panel->Active() ? "leave, normal" : "leave");
    };
    enter(panel);
    EXPECT_TRUE(panel->Active());
    leave(panel);
    EXPECT_FALSE(panel->Active());
    EXPECT_EQ(events, (QStringList{QStringLiteral("enter, active"), QStringLiteral("leave, normal")}));

    // What it paints: the hot colour only while the mouse is over it.
    panel->resize(80, 20);
    // grab() renders the widget into a pixmap without its window being shown. The pixel at (5, 5)
    // lies inside the 80 by 20 panel.
    auto background = [&] { return QColor(panel->grab().toImage().pixel(5, 5)); };
    EXPECT_EQ(background(), QColor(Qt::white));
    enter(panel);
    EXPECT_EQ(background(), QColor(Qt::yellow));
    leave(panel);
}

TEST(LinkPanel, AClickRunsOnClickAndOpensTheAddressOnlyWhenThereIsOne)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    TKyLinkPanel panel;
    panel.resize(80, 20);
    int clicks = 0;
    panel.OnClick = [&](QObject*) { ++clicks; };
    QTest::mouseClick(&panel, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(catcher.opened.isEmpty());
    // The same click now does both things: OnClick still runs, and the address is opened once.
    panel.setURL(QStringLiteral("https://www.exemplo.com.br/agencias"));
    QTest::mouseClick(&panel, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://www.exemplo.com.br/agencias")));
    // The catcher is local to this test, so the handler has to be removed before it is destroyed,
    // or a later https address would be sent to a dead object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST(LinkPanel, TheParentsColourReachesBothColoursUntilOneIsSet)
{
    QWidget parent;
    auto* panel = new TKyLinkPanel(&parent);
    panel->setParentColor(true);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(p);
    EXPECT_EQ(panel->NormalColor(), QColor(10, 20, 30));
    EXPECT_EQ(panel->HotColor(), QColor(10, 20, 30));
    // Setting one colour ends the link to the parent for both. The later change to (40, 50, 60)
    // therefore leaves the normal colour at (10, 20, 30), the last one it took over.
    panel->setHotColor(Qt::yellow);
    EXPECT_FALSE(panel->ParentColor());
    p.setColor(QPalette::Window, QColor(40, 50, 60));
    parent.setPalette(p);
    EXPECT_EQ(panel->NormalColor(), QColor(10, 20, 30));

    QFont big = parent.font();
    big.setPointSize(big.pointSize() + 6);
    parent.setFont(big);
    EXPECT_EQ(panel->NormalFont().pointSize(), big.pointSize()) << "ParentFont is on by default";
}

TEST(LabelledPickers, ColourBoxAndDatePickerShowDisabledColourAndKeepTheirValues)
{
    QWidget parent;
    auto* colors = new TKyColorBox(&parent);
    colors->setEnabled(false);
    EXPECT_EQ(colors->Color(), colors->DisabledColor());
    // This colour is in the list and shows by its name, while (1, 2, 3) below has no entry until
    // it is selected.
    colors->setSelected(QColor(192, 220, 192));
    EXPECT_EQ(colors->currentText(), QStringLiteral("Money Green"));
    colors->setSelected(QColor(1, 2, 3));
    EXPECT_EQ(colors->Selected(), QColor(1, 2, 3)) << "a colour not listed is added";

    auto* picker = new TKyDateTimePicker(&parent);
    picker->setLinkControls(TKyLinkControls(picker));
    EXPECT_EQ(picker->Color(), picker->EnabledColor());
    picker->setEnabled(false);
    EXPECT_EQ(picker->Color(), picker->DisabledColor());
    picker->setDate(TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(picker->Date(), TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(picker->text(), QStringLiteral("05/03/2024"));
    // The kind decides which part the text shows: the date as day, month and year before, the time
    // from here on.
    picker->setKind(dtkTime);
    picker->setTime(TDateTime::fromTime(17, 45, 10));
    EXPECT_EQ(picker->text(), QStringLiteral("17:45:10"));
}

TEST(ScrollBox, ScrollsToTheFocusedControlOnlyWhenAskedTo)
{
    for (bool scroll : {false, true}) {
        TKyScrollBox box;
        box.setScrollToFocus(scroll);
        box.resize(200, 100);
        // The content is 600 pixels high in a box of 100, so the second edit at 500 is out of view
        // until the box scrolls.
        auto* inner = new QWidget;
        inner->resize(180, 600);
        auto* top = new QLineEdit(inner);
        top->move(5, 5);
        auto* far = new QLineEdit(inner);
        far->move(5, 500);
        box.setWidget(inner);
        box.show();
        QApplication::setActiveWindow(&box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        top->setFocus();
        const int before = box.verticalScrollBar()->value();
        // Tab moves the focus in both passes; what differs is whether the scroll bar follows.
        QTest::keyClick(top, Qt::Key_Tab);
        EXPECT_TRUE(far->hasFocus());
        if (scroll)
            EXPECT_GT(box.verticalScrollBar()->value(), before);
        else
            EXPECT_EQ(box.verticalScrollBar()->value(), before);
    }
}

TEST(PaletteClasses, RadioGroupImageAndBevel)
{
    TKyRadioGroup group;
    group.setColumns(2);
    group.setItems({QStringLiteral("Ida"), QStringLiteral("Volta"), QStringLiteral("Ambos")});
    EXPECT_EQ(group.ItemIndex(), -1);
    int clicks = 0;
    group.OnClick = [&](QObject*) { ++clicks; };
    group.findChildren<QRadioButton*>().at(1)->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    group.setItemIndex(2);
    EXPECT_TRUE(group.findChildren<QRadioButton*>().at(2)->isChecked());
    // Qt does not let the checked button of an exclusive group be unchecked directly, so clearing
    // the choice takes more of the group than setting each button to false.
    group.setItemIndex(-1);
    for (QRadioButton* b : group.findChildren<QRadioButton*>())
        EXPECT_FALSE(b->isChecked());
    // A button checked from code is the group's item too, without a click; new items keep it.
    group.Button(0)->setChecked(true);
    EXPECT_EQ(group.ItemIndex(), 0);
    group.Button(2)->setChecked(true);
    EXPECT_EQ(group.ItemIndex(), 2);
    // The count is still 1, from the real click above; neither setItemIndex nor setChecked raised
    // OnClick.
    EXPECT_EQ(clicks, 1);
    group.setColumns(3);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Button(2)->isChecked());
    // The chosen index 2 no longer exists among two items, so the choice falls back to none
    // instead of moving to a neighbour.
    group.setItems({QStringLiteral("Ida"), QStringLiteral("Volta")});
    EXPECT_EQ(group.ItemIndex(), -1);

    TKyImage image;
    image.setAutoSize(true);
    QPixmap picture(32, 24);
    picture.fill(Qt::red);
    image.setPicture(picture);
    EXPECT_EQ(image.size(), QSize(32, 24)) << "sized to its picture";

    TKyBevel bevel;
    bevel.resize(50, 10);
    bevel.setShape(bsTopLine);
    const QImage drawn = bevel.grab().toImage();
    // The top line takes two pixel rows, row 0 in the palette's dark colour and row 1 in its light
    // one.
    EXPECT_EQ(drawn.pixel(10, 0), bevel.palette().color(QPalette::Dark).rgb()) << "a lowered line: dark above light";
    EXPECT_EQ(drawn.pixel(10, 1), bevel.palette().color(QPalette::Light).rgb());
}

#include "controls_panels.moc"
