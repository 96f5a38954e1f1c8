/*
 * Builds a top-level window around a month calendar with today selected, centres it on the primary
 * screen and shows it from its own constructor. The constructor puts the window's event filter on
 * itself and on its child widgets, so a key press reaches FormKeyDown before the widget it was
 * sent to. Closing destroys the window, so a caller must not keep a plain pointer to it.
 */
#include "Calendario.h"

#include "KyControls.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextCharFormat>
#include <QVBoxLayout>

TFCalendario::TFCalendario(QWidget* AOwner) : QWidget(AOwner, Qt::Window)
{
    setObjectName(QStringLiteral("FCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(648, 397);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, clWindow());
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    QFont calendarFont(QStringLiteral("Tahoma"));
    calendarFont.setPixelSize(13);
    Calendario->setFont(calendarFont);
    // The title: the month's navigation bar and the weekday header.
    const QColor titulo(137, 192, 159);
    // Looked up by Qt's internal object name; if the bar is not found, only its colour is lost.
    if (auto* bar = Calendario->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette barPal = bar->palette();
        barPal.setColor(QPalette::Window, titulo);
        bar->setPalette(barPal);
        bar->setAutoFillBackground(true);
    }
    QTextCharFormat header = Calendario->headerTextFormat();
    header.setBackground(titulo);
    Calendario->setHeaderTextFormat(header);
    layout->addWidget(Calendario);

    // The window sees the keys before the calendar's parts.
    installEventFilter(this);
    // findChildren sees only the widgets that exist now, so this must follow the building of the
    // calendar.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    FormCreate();
    // The window shows as soon as it is created.
    show();
}

void TFCalendario::FormCreate()
{
    Calendario->setSelectedDate(QDate::currentDate());
}

void TFCalendario::FormKeyDown(int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape) {
        Key = 0;
        close();
    }
}

bool TFCalendario::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // FormKeyDown gets this copy by reference. A zero coming back means the key was taken, and
        // the event then stops here.
        int k = key->key();
        FormKeyDown(k, key->modifiers());
        if (k == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFCalendario::closeEvent(QCloseEvent* event)
{
    // Closing frees the window (WA_DeleteOnClose).
    event->accept();
}
