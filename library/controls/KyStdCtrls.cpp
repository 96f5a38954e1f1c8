/*
 * Form controls built around Qt widgets: a typed edit, an edit with a button, and spin, password,
 * combo, list and memo controls. The wrappers lay out one inner Qt widget without margins and make
 * it their focus proxy, so keys, focus and painting take place in the inner widget. In the typed
 * edit a key passes KeyDown and KeyPress before Qt sees it, and gaining or losing the focus runs
 * DoEnter and DoExit; leaving then converts or validates the text by its data type. The edit
 * stores its value as text, which the As... methods parse and write on each call. The password
 * edit keeps its text apart and hands Qt a row of mask characters.
 */
#include "KyStdCtrls.h"

#include "DataProtection.h"
#include "Formats.h"
#include "KyControlKeys.h"
#include "KyDateTime.h"
#include "KyStrUtils.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <limits>

using namespace KyControlKeys;

namespace {

// Blanks and control characters at both ends removed.
QString trimBlanks(const QString& s)
{
    // Codes up to 32 cover the space, tab and line breaks. A no-break space (160) is not trimmed,
    // which is why KyTypedCode replaces such blanks first and trims afterwards.
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

// Parses the text for a custom display format. A short time also goes through TruncSeconds, so the
// format receives the same value that AsShortTime returns; dtTime falls under the default.
TDateTime readDateTime(TKyDataType type, const QString& text)
{
    switch (type) {
    case dtDate: return TextToDate(text);
    case dtDateTime: return StrToDateTime(text);
    case dtShortTime: return TruncSeconds(TextToTime(text));
    default: return TextToTime(text);
    }
}

// Shared by KyConvertText and setAsShortTime, so a short time set by code and one typed by the
// user end up in the same form.
QString shortTimeText(TDateTime value)
{
    return FormatDateTime(QStringLiteral("t"), value);
}

} // namespace

// -------------------------------------------------------------------------------------------------
// The typed text

bool KyIsValidChar(TKyDataType DataType, QChar Ch, const QString& ValidChars)
{
    // Control characters pass for every type and in spite of ValidChars, so that keys such as
    // Backspace still reach the editor.
    if (isControlChar(Ch))
        return true;
    // For plain text ValidChars is the list of what may be typed, and an empty list means no
    // limit. The other types return further down without looking at it.
    if (DataType == dtString)
        return ValidChars.isEmpty() || ValidChars.contains(Ch);
    if (Ch.unicode() > 255)
        return false;
    // The character is judged, not its place: an integer edit lets "1-2" be typed, and the
    // conversion on leaving has to deal with it. The separators come from the format settings, so
    // they follow the current format.
    const FormatSettings& fs = formatSettings();
    const bool digit = Ch >= QLatin1Char('0') && Ch <= QLatin1Char('9');
    const bool sign = Ch == QLatin1Char('+') || Ch == QLatin1Char('-');
    switch (DataType) {
    case dtCurrency:
    case dtFloat: return digit || sign || Ch == fs.decimalSeparator;
    case dtDate: return digit || Ch == fs.dateSeparator;
    case dtDateTime: return digit || Ch == fs.dateSeparator || Ch == fs.timeSeparator;
    case dtInteger: return digit || sign;
    case dtTime:
    case dtShortTime: return digit || Ch == fs.timeSeparator;
    case dtTimeZone: return digit || sign || Ch == fs.timeSeparator;
    case dtString: break;
    }
    return true;
}

// Parses the text and writes it back in the usual form of its type. Empty text stays empty instead
// of becoming a zero or a zero date. An exception from a parser is not caught here: KyDisplayText
// falls back to the raw text, and TKyEdit::ConvertText swallows it or passes it on.
QString KyConvertText(TKyDataType DataType, const QString& Text)
{
    if (Text.isEmpty())
        return Text;
    switch (DataType) {
    case dtCurrency: return CurrToStr(StrToCurr(Text));
    case dtDate: return DateToStr(TextToDate(Text));
    case dtDateTime: return DateTimeToStr(StrToDateTime(Text));
    case dtFloat: return FloatToStr(StrToFloat(Text));
    case dtInteger: return QString::number(StrToInt(Text));
    case dtString: return Text;
    case dtTime: return TimeToStr(TextToTime(Text));
    case dtShortTime: return shortTimeText(TextToTime(Text));
    case dtTimeZone: return TimeZoneToText(TextToTimeZone(Text));
    }
    return Text;
}

QString KyDisplayText(TKyDataType DataType, const QString& DisplayFormat, const QString& Text)
{
    if (Text.isEmpty() || DataType == dtString)
        return Text;
    // This runs while painting, by way of paintedText, so text that cannot be parsed is shown as
    // it was typed instead of raising an error.
    try {
        if (!DisplayFormat.isEmpty()) {
            switch (DataType) {
            case dtCurrency: return FormatCurr(DisplayFormat, StrToCurr(Text));
            case dtFloat: return FormatFloat(DisplayFormat, StrToFloat(Text));
            case dtInteger: return FormatFloat(DisplayFormat, StrToInt(Text));
            case dtTimeZone: return FormatTimeZone(DisplayFormat, TextToTimeZone(Text));
            default: return FormatDateTime(DisplayFormat, readDateTime(DataType, Text));
            }
        }
        return KyConvertText(DataType, Text);
    } catch (const Exception&) {
        return Text;
    }
}

// Replaces characters that look like plain ones, one for one: full-width forms, special spaces and
// decimal digits of other scripts. The length can change just through the trim at the end.
QString KyTypedCode(const QString& Text)
{
    QString code = Text;
    for (QChar& c : code) {
        const char16_t u = c.unicode();
        // Full-width forms lie at a fixed distance from ASCII: U+FF11 minus U+FF01 is 0x10, plus
        // 0x21 gives 0x31, the digit 1. Digits of other scripts go by their value instead, so
        // U+0663 becomes 3.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x00A0 || u == 0x3000 || (u >= 0x2000 && u <= 0x200B) || u == 0x202F || u == 0x205F
                 || u == 0xFEFF)
            c = QLatin1Char(' ');
        else if (u > 0x7F && c.category() == QChar::Number_DecimalDigit && c.digitValue() >= 0)
            c = QChar(char16_t(u'0' + c.digitValue()));
    }
    // The trim has to come after the loop: a no-break space at either end is a plain space by now,
    // while before it trimBlanks would have stopped there.
    return trimBlanks(code);
}

// Prepares typed text in a fixed order: trim, code clean-up, zero padding. With Code set both ends
// are trimmed even when TrimText is false, because KyTypedCode trims too.
QString KyPrepareText(const QString& Text, bool TrimText, int StrZeroWidth, bool Code)
{
    QString text = TrimText ? trimBlanks(Text) : Text;
    if (Code)
        text = KyTypedCode(text);
    // Padding comes last so that IsDigits and StrZero see "12" and not " 12 ". A width of 0 turns
    // it off, and text that IsDigits refuses stays as it is.
    if (StrZeroWidth > 0 && IsDigits(text))
        text = StrZero(text, StrZeroWidth);
    return text;
}

QString KyRequiredMessage(const QString& LabelCaption)
{
    if (LabelCaption.isEmpty())
        return QStringLiteral("O campo não pode ficar em branco");
    return Format(QStringLiteral("O campo '%s' não pode ficar em branco"), {LabelCaption});
}

// -------------------------------------------------------------------------------------------------
// TKyInnerEdit

TKyInnerEdit::TKyInnerEdit(TKyEdit* owner) : QLineEdit(owner), m_owner(owner) {}

// Offers the key to the owner in two steps: KeyDown may take the whole key, then KeyPress may
// refuse or change the single character it types. After detach there is no owner, and the edit
// acts as a plain QLineEdit.
void TKyInnerEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_owner) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (m_owner->KeyDown(event))
        return;
    // The decimal key of the keypad types a comma whether the keyboard layout sends a period or a
    // comma. KeyPress therefore checks the comma, not the character in the event.
    const bool keypadDecimal =
        (event->modifiers() & Qt::KeypadModifier) && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    const QString typed = keypadDecimal ? QStringLiteral(",") : event->text();
    // Keys that type nothing, such as the arrows, have no character to check and go straight to
    // Qt.
    if (typed.size() != 1) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = typed[0];
    if (!m_owner->KeyPress(ch)) {
        event->accept();
        return;
    }
    // An unchanged character keeps its original event. The keypad decimal is excluded because its
    // key code and modifiers have to be replaced even when the layout already sent a comma.
    if (!keypadDecimal && ch == event->text().at(0)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The same key typing the character the edit chose (a comma, the edit's case).
    QKeyEvent changed(event->type(), keypadDecimal ? int(Qt::Key_Comma) : event->key(),
                      event->modifiers() & ~Qt::KeypadModifier, QString(ch), event->isAutoRepeat(),
                      ushort(event->count()));
    QLineEdit::keyPressEvent(&changed);
    // Qt marked the copy, not the event it delivered. The result is carried back so that a key the
    // editor did not use still goes on to the parent widget.
    event->setAccepted(changed.isAccepted());
}

// Qt handles the event first, so that the SelectAll of DoEnter comes after Qt's own cursor and
// selection work. A focus change that isControlFocusChange turns down does not count as entering.
void TKyInnerEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_owner && isControlFocusChange(event->reason()))
        m_owner->DoEnter();
}

void TKyInnerEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // DoExit has to answer an earlier DoEnter, so m_entered is tested as well. In the other case a
    // repaint is still needed, because the unfocused edit draws different text.
    if (m_owner && isControlFocusChange(event->reason()) && m_owner->m_entered)
        m_owner->DoExit();
    else
        update();
}

void TKyInnerEdit::paintEvent(QPaintEvent* event)
{
    // With the focus, Qt draws the raw text together with cursor and selection. Without it the
    // code below draws the formatted text, which is never stored in the editor.
    if (!m_owner || hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Unfocused, the edit shows its display text in its own alignment.
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // The text margins hold the room TKyEditButton::Layout keeps for its button, so the painted
    // text stops there too. The 2 pixels match the inner margin of QLineEdit, so left-aligned text
    // does not jump when the focus comes or goes.
    r = r.marginsRemoved(textMargins());
    r.adjust(2, 0, -2, 0);
    p.setClipRect(r);
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : clGrayText());
    Qt::Alignment align = Qt::AlignVCenter;
    switch (m_owner->Alignment()) {
    case TAlignment::Left: align |= Qt::AlignLeft; break;
    case TAlignment::Right: align |= Qt::AlignRight; break;
    case TAlignment::Center: align |= Qt::AlignHCenter; break;
    }
    p.drawText(r, int(align | Qt::TextSingleLine), m_owner->paintedText());
}

// -------------------------------------------------------------------------------------------------
// TKyEdit

TKyEdit::TKyEdit(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftCenter, true), m_edit(new TKyInnerEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    // A plain QWidget takes no focus by default, so the policy is copied from the inner edit, and
    // the proxy then passes the focus on to it.
    setFocusPolicy(m_edit->focusPolicy());
    setFocusProxy(m_edit);
    resize(121, m_edit->sizeHint().height());
    connect(m_edit, &QLineEdit::textChanged, this, &TKyEdit::textChanged);
    // The condition is passed as a function, so it reads the data type and the AutoSelect setting
    // when it is called; both can change after construction, for instance through holdsKind.
    new KyControlKeys::TSelecaoAoClicar(m_edit,
                                        [this] { return m_autoSelect && KyControlKeys::isDateTimeKind(m_dataType); });
    initLabelled(m_edit);
}

TKyEdit::~TKyEdit()
{
    // Taking the focus away while the widget goes is no leaving of the edit.
    m_edit->detach();
    // The inner edit is a child and is deleted later, by the QWidget destructor. Without the
    // disconnect it could still call textChanged on an object whose TKyEdit part is already gone.
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TKyEdit::Text() const
{
    return m_edit->text();
}

void TKyEdit::setText(const QString& text)
{
    // Qt reports a real change of text to textChanged, which clears m_validated and emits changed.
    // Setting the text already shown emits nothing.
    m_edit->setText(cased(text));
    // A text shown read-only is read from its start however long (Qt shows its end).
    if (m_edit->isReadOnly() && !m_edit->hasFocus())
        m_edit->setCursorPosition(0);
}

void TKyEdit::textChanged(const QString& text)
{
    // Whatever changed the text, the last validation no longer covers it, and the next Validate
    // does its work again.
    m_validated = false;
    if (m_charCase != ecNormal) {
        const QString c = cased(text);
        if (c != text) {
            // Pasted text takes the edit's case too.
            const int cursor = m_edit->cursorPosition();
            // This runs the slot a second time. The inner run finds the case already right and
            // emits changed, so the outer run returns without emitting it again.
            // QLineEdit::setText moves the cursor to the end, hence the restore.
            m_edit->setText(c);
            m_edit->setCursorPosition(cursor);
            return;
        }
    }
    if (!hasFocus())
        m_edit->update();
    emit changed();
}

QString TKyEdit::cased(const QString& text) const
{
    switch (m_charCase) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    case ecNormal: break;
    }
    return text;
}

void TKyEdit::setAlignment(TAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    m_edit->update();
}

// An edit of text given a date or a time holds one from then on: it takes no letters, a click
// selects its text for the next one typed, and its digits are read as the kind on leaving.
void TKyEdit::holdsKind(TKyDataType type)
{
    // A type given earlier is kept: setAsDate on a dtDateTime edit writes the date text but leaves
    // the type at dtDateTime.
    if (m_dataType == dtString)
        setDataType(type);
}

// Also resets the alignment, right for numbers and left for the rest, so a special alignment must
// be set after the type. The text itself is not converted until the edit is left or validated.
void TKyEdit::setDataType(TKyDataType type)
{
    m_dataType = type;
    const bool numeric = type == dtCurrency || type == dtFloat || type == dtInteger;
    m_alignment = numeric ? TAlignment::Right : TAlignment::Left;
    m_edit->update();
}

void TKyEdit::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    m_edit->update();
}

bool TKyEdit::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TKyEdit::setReadOnly(bool readOnly)
{
    if (m_edit->isReadOnly() == readOnly)
        return;
    m_edit->setReadOnly(readOnly);
    // The colour depends on colorDisabled, which reads the read-only state, so it is refreshed
    // after the change.
    UpdateColor();
}

void TKyEdit::setStrZero(int width)
{
    // A width of 0 switches the padding of KyPrepareText off.
    m_strZero = std::clamp(width, 0, 255);
}

int TKyEdit::MaxLength() const
{
    // The platform editor's unlimited length reads 0, as forms expect.
    const int n = m_edit->maxLength();
    return n >= 32767 ? 0 : n;
}

void TKyEdit::setMaxLength(int length)
{
    // The counterpart of MaxLength: 0 or less is stored as 32767, the default limit of QLineEdit,
    // which MaxLength reads back as 0.
    m_edit->setMaxLength(length > 0 ? length : 32767);
}

void TKyEdit::setCharCase(TEditCharCase charCase)
{
    m_charCase = charCase;
    // Setting the text again gives what is already there the new case. Going back to ecNormal
    // changes nothing in the text: letters already converted stay that way.
    setText(Text());
}

void TKyEdit::setPasswordChar(QChar ch)
{
    // The character itself is used by paintedText, for the unfocused edit. With the focus, Qt
    // masks the text with the character of the current style, so the two may look different.
    m_passwordChar = ch;
    m_edit->setEchoMode(ch.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    m_edit->update();
}

void TKyEdit::SelectAll()
{
    m_edit->selectAll();
}

// Returns 0 when IsNull holds and parses the text otherwise. As in the other As... readers nothing
// is caught here, so an exception from the parser reaches the caller.
int TKyEdit::AsInteger() const
{
    return IsNull() ? 0 : StrToInt(Text());
}

// The number setters leave the data type alone, while those for dates and times call holdsKind and
// may turn a text edit into a typed one.
void TKyEdit::setAsInteger(int value)
{
    setText(QString::number(value));
}

double TKyEdit::AsFloat() const
{
    return IsNull() ? 0.0 : StrToFloat(Text());
}

void TKyEdit::setAsFloat(double value)
{
    setText(FloatToStr(value));
}

Currency TKyEdit::AsCurrency() const
{
    return IsNull() ? Currency() : StrToCurr(Text());
}

void TKyEdit::setAsCurrency(Currency value)
{
    setText(CurrToStr(value));
}

TDateTime TKyEdit::AsDate() const
{
    return IsNull() ? TDateTime() : TextToDate(Text());
}

void TKyEdit::setAsDate(TDateTime value)
{
    holdsKind(dtDate);
    setText(DateToStr(value));
}

TDateTime TKyEdit::AsDateTime() const
{
    return IsNull() ? TDateTime() : StrToDateTime(Text());
}

void TKyEdit::setAsDateTime(TDateTime value)
{
    holdsKind(dtDateTime);
    setText(DateTimeToStr(value));
}

TDateTime TKyEdit::AsTime() const
{
    return IsNull() ? TDateTime() : TextToTime(Text());
}

void TKyEdit::setAsTime(TDateTime value)
{
    holdsKind(dtTime);
    setText(TimeToStr(value));
}

TDateTime TKyEdit::AsShortTime() const
{
    return TruncSeconds(AsTime());
}

void TKyEdit::setAsShortTime(TDateTime value)
{
    holdsKind(dtShortTime);
    setText(shortTimeText(value));
}

int TKyEdit::AsTimeZone() const
{
    // There is no IsNull test here: empty text goes to TextToTimeZone as well, which decides what
    // it means.
    return TextToTimeZone(Text());
}

void TKyEdit::setAsTimeZone(int minutes)
{
    setText(TimeZoneToText(minutes));
}

QString TKyEdit::DisplayText() const
{
    return KyDisplayText(m_dataType, m_displayFormat, Text());
}

QString TKyEdit::paintedText() const
{
    // The case is applied after formatting, so letters that the display format adds follow it too.
    // A masked edit then shows one mask character for each character of this formatted text.
    const QString text = cased(DisplayText());
    if (m_passwordChar.isNull())
        return text;
    return QString(text.size(), m_passwordChar);
}

// Writes the text back just when its form differs, since setText would also move the cursor. With
// raise false, text that cannot be parsed is left as typed.
void TKyEdit::ConvertText(bool raise)
{
    try {
        const QString text = KyConvertText(m_dataType, Text());
        if (text != Text())
            setText(text);
    } catch (const Exception&) {
        if (raise)
            throw;
    }
}

void TKyEdit::Validate()
{
    // Repeated calls cost nothing until the text changes, as textChanged is what clears the flag.
    if (m_validated)
        return;
    // Preparation comes before the required test, so with trimming on, an edit holding nothing but
    // blanks counts as empty.
    const QString text = KyPrepareText(Text(), m_trimText, m_strZero, CodeText());
    if (text != Text())
        setText(text);
    try {
        if (m_required && Text().isEmpty())
            throw Exception(KyRequiredMessage(LabelCaption()));
        ConvertText(true);
        if (OnValidate)
            OnValidate(this);
    } catch (...) {
        // On failure the user is taken back to the edit, if it can take the focus, and the
        // exception goes on to the caller. DoExit hands it to HandleControlException; a direct
        // caller has to catch it.
        if (isVisible() && isEnabled()) {
            m_edit->setFocus(Qt::OtherFocusReason);
            if (m_autoSelect)
                m_edit->selectAll();
        }
        throw;
    }
    // Set last, because a setText above or inside OnValidate clears the flag through textChanged.
    // An exception leaves it false, so the next call validates again.
    m_validated = true;
}

// Checks the character as typed, then applies the case, so OnKeyPress is given the cased
// character. Returning false drops the key; without a handler a valid character is accepted.
bool TKyEdit::KeyPress(QChar& ch)
{
    if (!KyIsValidChar(m_dataType, ch, m_validChars)) {
        QApplication::beep();
        return false;
    }
    if (m_charCase == ecUpperCase)
        ch = ch.toUpper();
    else if (m_charCase == ecLowerCase)
        ch = ch.toLower();
    return !OnKeyPress || OnKeyPress(ch);
}

// The plain edit takes no key for itself. An override returns true when the key has been dealt
// with, and TKyInnerEdit then does nothing more with it.
bool TKyEdit::KeyDown(QKeyEvent*)
{
    return false;
}

void TKyEdit::DoEnter()
{
    m_entered = true;
    emit entered();
    if (m_autoSelect)
        m_edit->selectAll();
    UpdateColor();
}

void TKyEdit::DoExit()
{
    // Cleared before validation, because a failing Validate gives the focus back to the edit, and
    // DoEnter may then set the flag again while this call is still running.
    m_entered = false;
    emit exited();
    // This runs inside a Qt focus event, and an exception must not pass through Qt's event code,
    // so it ends here. The exited signal has gone out already: its receivers see the text before
    // conversion.
    try {
        if (m_validateOnExit)
            Validate();
        else
            ConvertText(false);
    } catch (...) {
        HandleControlException();
    }
    UpdateColor();
    m_edit->update();
}

bool TKyEdit::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

// -------------------------------------------------------------------------------------------------
// The button inside an edit

QPixmap TKyEditButton::defaultGlyph()
{
    // Two 11 x 11 images side by side: three dots, black and grey.
    QImage image(22, 11, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int part = 0; part < 2; ++part) {
        const QColor color = part == 0 ? QColor(Qt::black) : QColor(128, 128, 128);
        // dot / 2 is 0, 0 and 1, so the black dots start at x = 1, 4 and 8 and the grey ones 11
        // pixels further, at 12, 15 and 19.
        for (int dot = 0; dot < 3; ++dot)
            p.fillRect(part * 11 + 1 + dot * 3 + dot / 2, 7, 2, 2, color);
    }
    p.end();
    return QPixmap::fromImage(image);
}

// Puts a tool button inside the given line edit. Both this object and the button are children of
// the edit and are deleted with it; the event filter keeps the button in place when the edit
// changes size or style.
TKyEditButton::TKyEditButton(QLineEdit* edit, std::function<void()> click, int top)
    : QObject(edit), m_edit(edit), m_button(new QToolButton(edit)), m_top(top), m_glyph(defaultGlyph()),
      m_shortCut(QKeyCombination(Qt::AltModifier, Qt::Key_Down))
{
    m_button->setObjectName(QStringLiteral("Button"));
    // A click must not take the focus from the edit, or it would count as leaving and run the
    // validation.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoRaise(false);
    m_button->setCursor(m_cursor);
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(m_button, &QToolButton::clicked, this, std::move(click));
    updateIcon();
    edit->installEventFilter(this);
    Layout();
}

void TKyEditButton::setButtonCursor(Qt::CursorShape cursor)
{
    m_cursor = cursor;
    m_button->setCursor(cursor);
}

void TKyEditButton::setButtonGlyph(const QPixmap& glyph)
{
    m_glyph = glyph;
    updateIcon();
}

QString TKyEditButton::ButtonHint() const
{
    return m_button->toolTip();
}

void TKyEditButton::setButtonHint(const QString& hint)
{
    m_button->setToolTip(hint);
}

void TKyEditButton::setButtonNumGlyphs(int count)
{
    // At least 1, because updateIcon divides the glyph width by this count.
    m_numGlyphs = std::clamp(count, 1, 4);
    updateIcon();
}

void TKyEditButton::updateIcon()
{
    QIcon icon;
    if (!m_glyph.isNull()) {
        // The glyph is a row of images of equal width: a 22 pixel glyph with two images gives w =
        // 11. The first is the normal icon and the second the disabled one; further images are not
        // used.
        const int w = m_glyph.width() / m_numGlyphs;
        icon.addPixmap(m_glyph.copy(0, 0, w, m_glyph.height()), QIcon::Normal);
        if (m_numGlyphs >= 2)
            icon.addPixmap(m_glyph.copy(w, 0, w, m_glyph.height()), QIcon::Disabled);
        m_button->setIconSize(QSize(w, m_glyph.height()));
    }
    m_button->setIcon(icon);
}

void TKyEditButton::setButtonVisible(bool visible)
{
    m_visible = visible;
    m_button->setVisible(visible);
    // Layout gives the room of a hidden button back to the text, or takes it again.
    Layout();
}

void TKyEditButton::setButtonWidth(int width)
{
    if (m_width == width)
        return;
    m_width = std::max(0, width);
    Layout();
}

// A hidden or disabled button does not react to its shortcut either. The keypad modifier is left
// out of the comparison, because arrow keys may carry it and would then not match Alt+Down.
bool TKyEditButton::isShortCut(const QKeyEvent* event) const
{
    if (!m_visible || !m_button->isEnabled() || m_shortCut.isEmpty())
        return false;
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    return QKeySequence(pressed) == m_shortCut;
}

void TKyEditButton::Layout()
{
    const int frame = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
    const int height = std::max(0, m_edit->height() - 2 * frame - m_top);
    // In an edit of 121 by 21 with a frame of 2, a top of 0 and a width of 17, x is 121 - 2 - 17 =
    // 102 and the height 21 - 4 = 17.
    m_button->setGeometry(m_edit->width() - frame - m_width, frame + m_top, m_width, height);
    // The typed text stops where the button begins.
    m_edit->setTextMargins(0, 0, m_visible ? m_width : 0, 0);
    m_edit->update();
}

bool TKyEditButton::eventFilter(QObject* watched, QEvent* event)
{
    // The edit already has its new size when the resize event arrives, so Layout can measure it
    // here. Returning false lets the edit handle the event as well.
    if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange))
        Layout();
    return false;
}

// Searches the whole window of the control for a default button that could be pressed now; a
// hidden or disabled one does not count. Null gives false.
bool FormTakesEnter(const QWidget* control)
{
    if (!control)
        return false;
    const QList<QPushButton*> buttons = control->window()->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QPushButton* b) { return b->isDefault() && b->isVisible() && b->isEnabled(); });
}

// -------------------------------------------------------------------------------------------------
// TKyComboEdit

TKyComboEdit::TKyComboEdit(QWidget* parent)
    : TKyEdit(parent), m_button(new TKyEditButton(Editor(), [this] { clicked(); }))
{
    // What is typed beside a search button is a code (the few edits of a path say otherwise).
    setCodeText(true);
}

void TKyComboEdit::ButtonClick()
{
    // The focus moves first, so the edit has been entered when the handler runs. An edit whose
    // policy leaves out the Tab key is not given the focus.
    if (isVisible() && isEnabled() && (focusPolicy() & Qt::TabFocus))
        setFocus(Qt::OtherFocusReason);
    if (OnButtonClick)
        OnButtonClick(this);
    // Selected after the handler, so that a text it has put in is selected too.
    if (AutoSelect())
        SelectAll();
}

// Both the mouse click and the shortcut come through here. Exceptions from ButtonClick stop at
// this point, because the callers are Qt event handlers.
void TKyComboEdit::clicked()
{
    try {
        ButtonClick();
    } catch (...) {
        HandleControlException();
    }
}

bool TKyComboEdit::KeyDown(QKeyEvent* event)
{
    if (m_button->isShortCut(event)) {
        event->accept();
        clicked();
        return true;
    }
    // The event is ignored but true is returned: the inner edit leaves the key alone, and Qt
    // offers it to the parent widgets up to the form.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FormTakesEnter(this)) {
        // The form's default button takes it.
        event->ignore();
        return true;
    }
    return TKyEdit::KeyDown(event);
}

bool TKyComboEdit::KeyPress(QChar& ch)
{
    if (!TKyEdit::KeyPress(ch))
        return false;
    // The base class lets control characters through, so Enter has to be refused here. It gets
    // this far when KeyDown found no default button to take it.
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
        QApplication::beep();
        return false;
    }
    return true;
}

// -------------------------------------------------------------------------------------------------
// TKySpinEdit

TKySpinEdit::TKySpinEdit(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftCenter, true), m_spin(new QSpinBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spin);
    setFocusPolicy(m_spin->focusPolicy());
    setFocusProxy(m_spin);
    // QSpinBox starts with a range of 0 to 99, so the control's own limits are applied at once.
    applyRange();
    resize(121, m_spin->sizeHint().height());
    connect(m_spin, &QSpinBox::valueChanged, this, &TKySpinEdit::changed);
    initLabelled(m_spin);
}

int TKySpinEdit::Value() const
{
    return m_spin->value();
}

void TKySpinEdit::setValue(int value)
{
    // QSpinBox pulls a value outside its range to the nearest limit, so set the limits before the
    // value.
    m_spin->setValue(value);
}

void TKySpinEdit::setMinValue(int value)
{
    m_min = value;
    applyRange();
}

void TKySpinEdit::setMaxValue(int value)
{
    m_max = value;
    applyRange();
}

void TKySpinEdit::applyRange()
{
    // Two zeros mean no limits. Otherwise a maximum below the minimum is raised to it:
    // setMinValue(5) while the maximum is 0 gives 5 to 5, which also moves the value to 5, and
    // setMaxValue(10) then opens the range to 5 to 10.
    if (m_min == 0 && m_max == 0)
        m_spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        m_spin->setRange(m_min, std::max(m_min, m_max));
}

int TKySpinEdit::Increment() const
{
    return m_spin->singleStep();
}

void TKySpinEdit::setIncrement(int increment)
{
    m_spin->setSingleStep(increment);
}

bool TKySpinEdit::ReadOnly() const
{
    return m_spin->isReadOnly();
}

void TKySpinEdit::setReadOnly(bool readOnly)
{
    m_spin->setReadOnly(readOnly);
    UpdateColor();
}

bool TKySpinEdit::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

// -------------------------------------------------------------------------------------------------
// The guarded password edit

namespace {

// What assistive technology learns of a password editor: an editable password field, no value.
class TKyPassAccessible : public QAccessibleWidget {
public:
    explicit TKyPassAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::EditableText) {}
    QString text(QAccessible::Text t) const override
    {
        // The value is answered with an empty string; other texts, such as the name, come from the
        // base class.
        if (t == QAccessible::Value)
            return QString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.passwordEdit = true;
        s.editable = true;
        return s;
    }
};

// Qt asks with the class name from the meta-object, so renaming TKyPassInner means changing this
// string as well. Null tells Qt that this factory has nothing for the object.
QAccessibleInterface* passAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TKyPassInner") && object && object->isWidgetType())
        return new TKyPassAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Printable characters of a pasted or typed text (a password is one line).
QString printable(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (!isControlChar(c))
            out += c;
    return out;
}

} // namespace

TKyPassInner::TKyPassInner(TKyCustomPassEdit* owner) : QLineEdit(owner), m_owner(owner)
{
    // A static initialiser runs once, so the factory is installed with the first password edit and
    // not again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(passAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Dragging, dropping, the context menu and input methods act on the editor's own text, which
    // is just the mask. They are turned off so that changes go through the owner's replace.
    setDragEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TKyPassInner::showMask(int length, QChar maskChar, int cursor)
{
    // m_shown is set before the text, because event() compares the two and would undo the new mask
    // otherwise. setText leaves the cursor at the end, so it is placed afterwards.
    m_shown = QString(length, maskChar);
    setText(m_shown);
    setCursorPosition(cursor);
}

bool TKyPassInner::event(QEvent* event)
{
    // The event is handled first and the result compared then. An edit made through the owner has
    // called showMask by that time, so text and mask agree and nothing is undone.
    const bool result = QLineEdit::event(event);
    if (text() != m_shown) {
        // A change made by the platform editor itself (a key of its own, a middle-button paste)
        // would put other characters than the mask here: undone.
        const int cursor = std::min<int>(cursorPosition(), int(m_shown.size()));
        setText(m_shown);
        setCursorPosition(cursor);
    }
    return result;
}

// Turns editing keys into calls of the owner's replace with a start, a length and a new text.
// Positions in the mask serve directly as positions in the password, since both have the same
// length. A read-only edit accepts these keys but changes nothing.
void TKyPassInner::keyPressEvent(QKeyEvent* event)
{
    if (!m_owner) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event == QKeySequence::Copy || event == QKeySequence::Cut || event == QKeySequence::Undo
        || event == QKeySequence::Redo) {
        // Nothing of the password leaves the control, and there is no history of it.
        event->accept();
        return;
    }
    const bool editable = !isReadOnly();
    const int cursor = cursorPosition();
    const int selStart = hasSelectedText() ? selectionStart() : cursor;
    const int selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const int length = int(m_shown.size());
    if (event == QKeySequence::Paste) {
        if (editable)
            m_owner->replace(selStart, selLength, printable(QGuiApplication::clipboard()->text()));
        event->accept();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    // A selection is removed whole. Otherwise, with the cursor at 3, Backspace calls replace(2,
    // 1), while Ctrl+Backspace calls replace(0, 3): the mask shows no words, so everything before
    // the cursor goes.
    if (event->key() == Qt::Key_Backspace || event == QKeySequence::DeleteStartOfWord) {
        if (editable) {
            if (selLength > 0)
                m_owner->replace(selStart, selLength, QString());
            else if (event->key() == Qt::Key_Backspace && plain && cursor > 0)
                m_owner->replace(cursor - 1, 1, QString());
            else if (cursor > 0)
                m_owner->replace(0, cursor, QString());
        }
        event->accept();
        return;
    }
    // The same towards the end: with the cursor at 3 of 5, Delete calls replace(3, 1) and
    // Ctrl+Delete replace(3, 2).
    if (event->key() == Qt::Key_Delete || event == QKeySequence::DeleteEndOfWord
        || event == QKeySequence::DeleteEndOfLine) {
        if (editable) {
            if (selLength > 0)
                m_owner->replace(selStart, selLength, QString());
            else if (event->key() == Qt::Key_Delete && plain && cursor < length)
                m_owner->replace(cursor, 1, QString());
            else if (cursor < length)
                m_owner->replace(cursor, length - cursor, QString());
        }
        event->accept();
        return;
    }
    const QString typed = printable(event->text());
    if (plain && !typed.isEmpty()) {
        if (editable)
            m_owner->replace(selStart, selLength, typed);
        event->accept();
        return;
    }
    // Moving the cursor, selecting, Enter and the like: the platform editor's own.
    QLineEdit::keyPressEvent(event);
}

void TKyPassInner::inputMethodEvent(QInputMethodEvent* event)
{
    // Finished text from an input method is inserted like typed text. Text still being composed is
    // dropped, and QLineEdit is not given the event, as it would put real characters among the
    // mask.
    if (m_owner && !isReadOnly() && !event->commitString().isEmpty()) {
        const int cursor = cursorPosition();
        const int selStart = hasSelectedText() ? selectionStart() : cursor;
        const int selLength = hasSelectedText() ? int(selectedText().size()) : 0;
        m_owner->replace(selStart, selLength, printable(event->commitString()));
    }
    event->accept();
}

void TKyPassInner::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

TKyCustomPassEdit::TKyCustomPassEdit(QWidget* parent) : QWidget(parent), m_edit(new TKyPassInner(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    setFocusProxy(m_edit);
    resize(121, m_edit->sizeHint().height());
}

TKyCustomPassEdit::~TKyCustomPassEdit()
{
    // Detached first, so that events during destruction no longer reach this owner; then the
    // buffer holding the password is wiped.
    m_edit->detach();
    WipeText(m_text);
}

void TKyCustomPassEdit::setPasswordChar(QChar ch)
{
    // A null character falls back to an asterisk, so there is always something to mask with.
    m_passwordChar = ch.isNull() ? QChar(QLatin1Char('*')) : ch;
    m_edit->showMask(int(m_text.size()), m_passwordChar, m_edit->cursorPosition());
}

void TKyCustomPassEdit::setText(const QString& text)
{
    QString t = m_maxLength > 0 ? text.left(m_maxLength) : text;
    // Setting the same password again changes nothing: the cursor stays and changed is not
    // emitted.
    if (t == m_text) {
        WipeText(t);
        return;
    }
    WipeText(m_text);
    m_text = std::move(t);
    m_edit->showMask(int(m_text.size()), m_passwordChar, int(m_text.size()));
    emit changed();
}

void TKyCustomPassEdit::setMaxLength(int length)
{
    m_maxLength = std::max(0, length);
    // A password that is too long is cut through setText, so changed is emitted and the mask
    // follows. A limit of 0 means none.
    if (m_maxLength > 0 && m_text.size() > m_maxLength)
        setText(m_text.left(m_maxLength));
}

bool TKyCustomPassEdit::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TKyCustomPassEdit::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void TKyCustomPassEdit::SelectAll()
{
    m_edit->selectAll();
}

void TKyCustomPassEdit::replace(int start, int length, const QString& text)
{
    start = std::clamp(start, 0, int(m_text.size()));
    length = std::clamp(length, 0, int(m_text.size()) - start);
    // The limit counts what remains after the removal: with a maximum of 8, a text of 6 and 2 of
    // them replaced, there is room for 8 - (6 - 2) = 4 characters, and the rest of the new text is
    // cut off.
    QString insert = m_maxLength > 0 ? text.left(std::max(0, m_maxLength - (int(m_text.size()) - length))) : text;
    if (length == 0 && insert.isEmpty())
        return;
    // The new password in a buffer of its own, so that the old one can be wiped rather than left
    // behind by a reallocation.
    QString next;
    // Reserving the final size keeps the three appends from reallocating. Replacing 2 characters
    // at 2 in "abcdef" with "XY1" needs 6 - 2 + 3 = 7, gives "abXY1ef" and puts the cursor at 5.
    next.reserve(m_text.size() - length + insert.size());
    next += QStringView(m_text).left(start);
    next += insert;
    next += QStringView(m_text).mid(start + length);
    // Worked out before the wipe, after which the size of insert can no longer be relied on. The
    // old password is likewise wiped after its parts have been copied.
    const int cursor = start + int(insert.size());
    WipeText(insert);
    WipeText(m_text);
    m_text = std::move(next);
    m_edit->showMask(int(m_text.size()), m_passwordChar, cursor);
    emit changed();
}

TKyPassEdit::TKyPassEdit(QWidget* parent) : TKyCustomPassEdit(parent), TKyLabelled(this, poLeftCenter, true)
{
    initLabelled(Editor());
}

void TKyPassEdit::setReadOnly(bool readOnly)
{
    if (readOnly == ReadOnly())
        return;
    TKyCustomPassEdit::setReadOnly(readOnly);
    UpdateColor();
}

bool TKyPassEdit::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

// -------------------------------------------------------------------------------------------------
// TKyComboBox

TKyComboBox::TKyComboBox(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftCenter, true), m_combo(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo);
    setFocusPolicy(m_combo->focusPolicy());
    setFocusProxy(m_combo);
    setStyle(csDropDown);
    resize(145, m_combo->sizeHint().height());
    // The activated signal comes from a choice by the user, and textEdited in setStyle from
    // typing. Setting items, index or text from code therefore does not emit changed, unlike in
    // the spin, list and memo controls.
    connect(m_combo, &QComboBox::activated, this, &TKyComboBox::changed);
    initLabelled(m_combo);
}

void TKyComboBox::setStyle(TComboBoxStyle style)
{
    m_style = style;
    const bool editable = style != csDropDownList;
    // Nothing to do when the combo is already of the right kind. Otherwise setEditable(true)
    // creates a new line edit, which is why the connection below is made each time and never
    // doubles.
    if (m_combo->isEditable() == editable)
        return;
    m_combo->setEditable(editable);
    if (editable) {
        // Pressing Enter on a text that is not in the list must not add it as an item.
        m_combo->setInsertPolicy(QComboBox::NoInsert);
        connect(m_combo->lineEdit(), &QLineEdit::textEdited, this, &TKyComboBox::changed);
    }
    UpdateColor();
}

QStringList TKyComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < m_combo->count(); ++i)
        items << m_combo->itemText(i);
    return items;
}

void TKyComboBox::setItems(const QStringList& items)
{
    // Read before clear, which empties the field. An editable combo gets its typed text back at
    // the end; one with a fixed list is left with nothing chosen.
    const QString text = Text();
    m_combo->clear();
    m_combo->addItems(items);
    m_combo->setCurrentIndex(-1);
    if (m_combo->isEditable())
        m_combo->setEditText(text);
}

void TKyComboBox::AddItem(const QString& text, const QVariant& object)
{
    const QString current = Text();
    // Saved first, because QComboBox chooses the first item added to an empty list by itself and
    // overwrites the typed text with it.
    const int index = m_combo->currentIndex();
    m_combo->addItem(text, object);
    // Adding never chooses an item.
    m_combo->setCurrentIndex(index);
    if (m_combo->isEditable() && index < 0)
        m_combo->setEditText(current);
}

QVariant TKyComboBox::Objects(int index) const
{
    return m_combo->itemData(index);
}

int TKyComboBox::Count() const
{
    return m_combo->count();
}

void TKyComboBox::Clear()
{
    m_combo->clear();
}

int TKyComboBox::ItemIndex() const
{
    return m_combo->currentIndex();
}

void TKyComboBox::setItemIndex(int index)
{
    // An index outside the list means no choice, as -1 does.
    m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
    if (index < 0 && m_combo->isEditable())
        m_combo->setEditText(QString());
}

QString TKyComboBox::Text() const
{
    return m_combo->currentText();
}

void TKyComboBox::setText(const QString& text)
{
    if (m_combo->isEditable()) {
        const int index = m_combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // The index goes first, because choosing an item replaces the text in the field. A text
        // not in the list gives index -1 and still stays in the field as typed.
        m_combo->setCurrentIndex(index);
        m_combo->setEditText(text);
    } else {
        // Without a field to type in, a text that matches no item leaves nothing chosen.
        m_combo->setCurrentIndex(m_combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
}

// The limit belongs to the line edit, which exists while the combo is editable. With
// csDropDownList this returns 0, and setMaxLength has no effect.
int TKyComboBox::MaxLength() const
{
    return m_combo->lineEdit() ? (m_combo->lineEdit()->maxLength() >= 32767 ? 0 : m_combo->lineEdit()->maxLength()) : 0;
}

void TKyComboBox::setMaxLength(int length)
{
    if (m_combo->lineEdit())
        m_combo->lineEdit()->setMaxLength(length > 0 ? length : 32767);
}

void TKyComboBox::applyColor(const QColor& color)
{
    QPalette p = m_combo->palette();
    // Styles differ in the role they fill the field with, and an editable combo may use another
    // one than a fixed list, so both get the colour.
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    m_combo->setPalette(p);
}

// -------------------------------------------------------------------------------------------------
// TKyListBox

TKyListBox::TKyListBox(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftTop, true), m_list(new QListWidget(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setFocusPolicy(m_list->focusPolicy());
    setFocusProxy(m_list);
    resize(121, 97);
    // The signal also follows changes of the row made by code, so setItemIndex can emit changed.
    connect(m_list, &QListWidget::currentRowChanged, this, &TKyListBox::changed);
    initLabelled(m_list);
}

QStringList TKyListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < m_list->count(); ++i)
        items << m_list->item(i)->text();
    return items;
}

void TKyListBox::setItems(const QStringList& items)
{
    m_list->clear();
    m_list->addItems(items);
}

void TKyListBox::AddItem(const QString& text, const QVariant& object)
{
    // Passing the list to the constructor appends the item and makes the list its owner, so clear
    // deletes it.
    auto* item = new QListWidgetItem(text, m_list);
    item->setData(Qt::UserRole, object);
}

QVariant TKyListBox::Objects(int index) const
{
    // QListWidget::item returns null for an index outside the list, which gives an empty QVariant
    // here.
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->data(Qt::UserRole) : QVariant();
}

int TKyListBox::Count() const
{
    return m_list->count();
}

void TKyListBox::Clear()
{
    m_list->clear();
}

int TKyListBox::ItemIndex() const
{
    return m_list->currentRow();
}

void TKyListBox::setItemIndex(int index)
{
    m_list->setCurrentRow(index >= 0 && index < m_list->count() ? index : -1);
}

void TKyCheckListBox::AddItem(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, ListBox());
    // The flag lets the user switch the box; the check state set next is what makes it appear.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TKyCheckListBox::Checked(int index) const
{
    const QListWidgetItem* item = ListBox()->item(index);
    // An index outside the list counts as not checked, and setChecked ignores it.
    return item && item->checkState() == Qt::Checked;
}

void TKyCheckListBox::setChecked(int index, bool checked)
{
    if (QListWidgetItem* item = ListBox()->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TKyCheckListBox::setAllChecked(bool checked)
{
    for (int i = 0; i < Count(); ++i)
        setChecked(i, checked);
}

QStringList TKyCheckListBox::CheckedItems() const
{
    QStringList items;
    for (int i = 0; i < Count(); ++i)
        if (Checked(i))
            items << ListBox()->item(i)->text();
    return items;
}

// -------------------------------------------------------------------------------------------------
// TKyMemo

TKyMemo::TKyMemo(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftTop, true), m_memo(new QPlainTextEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memo);
    setFocusPolicy(m_memo->focusPolicy());
    setFocusProxy(m_memo);
    resize(185, 89);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TKyMemo::changed);
    initLabelled(m_memo);
}

QString TKyMemo::Text() const
{
    return m_memo->toPlainText();
}

void TKyMemo::setText(const QString& text)
{
    m_memo->setPlainText(text);
}

QStringList TKyMemo::Lines() const
{
    const QString text = Text();
    // Splitting an empty string would give one empty line, so it is tested first. As a result,
    // setLines with a single empty line reads back as no lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TKyMemo::setLines(const QStringList& lines)
{
    setText(lines.join(QLatin1Char('\n')));
}

bool TKyMemo::ReadOnly() const
{
    return m_memo->isReadOnly();
}

void TKyMemo::setReadOnly(bool readOnly)
{
    if (readOnly == ReadOnly())
        return;
    m_memo->setReadOnly(readOnly);
    UpdateColor();
}

bool TKyMemo::WordWrap() const
{
    return m_memo->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TKyMemo::setWordWrap(bool wrap)
{
    m_memo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TKyMemo::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

// -------------------------------------------------------------------------------------------------
// TKyCaseMemo

QString TKyCaseMemo::cased(const QString& text) const
{
    switch (m_charCase) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    case ecNormal: break;
    }
    return text;
}

void TKyCaseMemo::setCharCase(TEditCharCase charCase)
{
    m_charCase = charCase;
    const QString text = toPlainText();
    // Replaced just when the case differs, because setPlainText also clears the undo history and
    // moves the cursor to the start.
    if (cased(text) != text)
        setPlainText(cased(text));
}

void TKyCaseMemo::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Keys without text, and text already in the right case, go on with their original event.
    // Otherwise a copy carries the cased text and its accepted state is passed back.
    if (m_charCase == ecNormal || text.isEmpty() || cased(text) == text) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), cased(text), event->isAutoRepeat(),
                      ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

// Pasted and dropped text arrives here without a key event, so it needs its own case conversion.
// Content without text is left to the base class.
void TKyCaseMemo::insertFromMimeData(const QMimeData* source)
{
    if (m_charCase == ecNormal || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertPlainText(cased(source->text()));
}
