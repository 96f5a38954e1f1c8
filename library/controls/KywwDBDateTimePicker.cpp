/*
 * Takes a date typed in the box or picked from a drop-down calendar and carries it to and from a
 * database field through m_link. The box text and m_date are separate states: typing changes only
 * the text, and setDate brings both together again. The link's dataChange fills the box from the
 * field, and its updateData writes the date back. Enter and loss of focus first read the text,
 * then ask the link to update the record. Without a data source the picker simply keeps its own
 * date.
 */
#include "KywwDBDateTimePicker.h"

#include "Exception.h"
#include "Formats.h"
#include "KyControlKeys.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

// Reads a date with separators or as 4, 6 or 8 bare digits; an empty text gives the empty date. A
// year of one or two digits lands in the hundred years starting at epoch: with epoch 1950,
// "010250" gives 1950, while "010249" first gives 1949, which is below the epoch, and so becomes
// 2049. Without a year, as in "0102", the current one is used.
TDateTime TextToDateEpoch(const QString& text, int epoch)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QStringList parts;
    if (t.contains(formatSettings().dateSeparator)) {
        parts = t.split(formatSettings().dateSeparator);
    } else if (std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })
               && (t.size() == 4 || t.size() == 6 || t.size() == 8)) {
        parts = {t.mid(0, 2), t.mid(2, 2)};
        if (t.size() > 4)
            parts << t.mid(4);
    }
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (const QString& p : parts)
        ok = ok && !p.isEmpty()
             && std::all_of(p.begin(), p.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (!ok)
        return StrToDate(t); // raises the platform's message for a text that is no date
    int year = parts.size() == 3 ? parts[2].toInt() : QDate::currentDate().year();
    if (parts.size() == 3 && parts[2].size() <= 2) {
        year += epoch / 100 * 100;
        if (year < epoch)
            year += 100;
    }
    const auto padded = [](int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); };
    const QChar sep = formatSettings().dateSeparator;
    // The year is written with four digits, so the century chosen above is explicit in the text
    // StrToDate reads.
    return StrToDate(padded(parts[0].toInt(), 2) + sep + padded(parts[1].toInt(), 2) + sep + padded(year, 4));
}

TKywwDBDateTimePicker::TKywwDBDateTimePicker(QWidget* parent)
    : QLineEdit(parent), TKyLabelled(this, poLeftCenter, true), m_link(std::make_unique<TKyFieldDataLink>(this))
{
    m_button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("btnCalendar"));
    connect(m_button, &QAction::triggered, this, &TKywwDBDateTimePicker::DropDown);
    connect(this, &QLineEdit::textEdited, this, &TKywwDBDateTimePicker::typed);
    new KyControlKeys::TSelecaoAoClicar(this, [] { return true; });
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKywwDBDateTimePicker::showField);
    // The moment the picker's date goes into the field.
    connect(m_link.get(), &TKyFieldDataLink::updateData, this, &TKywwDBDateTimePicker::writeField,
            Qt::DirectConnection);
    initLabelled(this);
}

// Reads the text as it stands, so a date still being typed counts; while the text is unreadable,
// the last date set is returned.
TDateTime TKywwDBDateTimePicker::Date() const
{
    try {
        return TextToDateEpoch(text(), m_epoch);
    } catch (const Exception&) {
        return m_date;
    }
}

// Drops the time of day and rewrites the text. QLineEdit emits textEdited only for the user's
// changes, so this does not run typed().
void TKywwDBDateTimePicker::setDate(TDateTime date)
{
    m_date = date.datePart();
    QLineEdit::setText(m_date.isZero() ? QString() : DateToStr(m_date));
}

void TKywwDBDateTimePicker::setReadOnly(bool readOnly)
{
    if (isReadOnly() == readOnly)
        return;
    QLineEdit::setReadOnly(readOnly);
    m_link->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
    UpdateColor();
}

bool TKywwDBDateTimePicker::colorDisabled() const
{
    return !isEnabled() || isReadOnly();
}

void TKywwDBDateTimePicker::showField()
{
    // An unbound picker has no field to show and must not lose its date here.
    if (!m_link->DataSource())
        return;
    const Field* f = m_link->Field();
    setDate(f && !f->IsNull() ? f->AsDateTime() : TDateTime());
}

void TKywwDBDateTimePicker::writeField()
{
    Field* f = m_link->Field();
    if (!f)
        return;
    // A date typed and not read yet (saved without leaving the box) goes in as typed; a text that
    // is no date stops the post with its error.
    if (text() != (m_date.isZero() ? QString() : DateToStr(m_date)))
        setDate(TextToDateEpoch(text(), m_epoch));
    const QString before = f->Text();
    if (m_date.isZero())
        f->Clear();
    else
        f->setAsDateTime(m_date);
    const QString after = f->Text();
    // The value went in directly; a changed text goes in once more through the field's own text
    // handling, so the form's handler on the field sees it.
    if (before != after) {
        // The old text is put back first, so that setText starts from it and brings a real change.
        f->setAsString(before);
        f->setText(after);
    }
}

// Runs on the user's changes only. A bound field must be in edit before the text counts as
// modified; if it cannot be, the box returns to the field's value.
void TKywwDBDateTimePicker::typed()
{
    if (!m_link->DataSource())
        return;
    try {
        // Going into edit shows the field again; what was typed stays in the box.
        const QString typedText = text();
        // Setting the text moves the cursor to the end, so its place is kept for typing in the
        // middle of a date.
        const int cursor = cursorPosition();
        if (!m_link->Edit()) {
            showField();
            return;
        }
        if (text() != typedText) {
            QLineEdit::setText(typedText);
            setCursorPosition(cursor);
        }
        m_link->setModified();
    } catch (...) {
        showField();
        HandleControlException();
    }
}

// On failure the text and m_date stay as they were, since the text is read before setDate runs;
// callers then skip updating the record.
bool TKywwDBDateTimePicker::readText()
{
    try {
        setDate(TextToDateEpoch(text(), m_epoch));
        return true;
    } catch (...) {
        HandleControlException();
        return false;
    }
}

void TKywwDBDateTimePicker::picked(const QDate& date)
{
    // Hidden before the focus moves, because focusOutEvent does nothing while the popup is
    // visible.
    if (m_popup)
        m_popup->hide();
    setFocus();
    if (isReadOnly())
        return;
    try {
        // Edit comes before setDate: going into edit shows the field again, which would overwrite
        // the picked date.
        if (m_link->DataSource() && !m_link->Edit())
            return;
        setDate(TDateTime::fromQDate(date));
        if (m_link->DataSource()) {
            m_link->setModified();
            m_link->UpdateRecord();
            showField();
        }
    } catch (...) {
        HandleControlException();
    }
}

void TKywwDBDateTimePicker::DropDown()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Built on first use and then kept; as a child of the picker it is deleted with it.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setGridVisible(true);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &TKywwDBDateTimePicker::picked);
        connect(m_calendar, &QCalendarWidget::activated, this, &TKywwDBDateTimePicker::picked);
    }
    const TDateTime shown = Date();
    m_calendar->setSelectedDate(shown.isZero() ? QDate::currentDate() : shown.toQDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    m_popup->show();
    m_calendar->setFocus();
}

void TKywwDBDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys can carry the keypad modifier on some platforms; without masking it, Alt+Down
    // would not match there.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
        DropDown();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (readText()) {
            try {
                m_link->UpdateRecord();
            } catch (...) {
                HandleControlException();
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TKywwDBDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Opening the calendar takes the focus from the box, but the user is still choosing, so the
    // text is not read yet.
    if (m_popup && m_popup->isVisible())
        return;
    if (!readText())
        return;
    try {
        m_link->UpdateRecord();
    } catch (...) {
        HandleControlException();
    }
}
