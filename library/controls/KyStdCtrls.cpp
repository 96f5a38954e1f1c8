#include "KyStdCtrls.h"

#include "Formats.h"
#include "KyDateTime.h"
#include "KyStrUtils.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Blanks and control characters at both ends removed.
QString trimBlanks(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

bool isControlChar(QChar ch)
{
    return ch.unicode() < 32 || ch.unicode() == 127;
}

// Focus that comes and goes with the window's activation or a popup is no entering or leaving.
bool isControlFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
           && reason != Qt::MenuBarFocusReason;
}

TDateTime readDateTime(TKyDataType type, const QString& text)
{
    switch (type) {
    case dtDate: return TextToDate(text);
    case dtDateTime: return StrToDateTime(text);
    case dtShortTime: return TruncSeconds(TextToTime(text));
    default: return TextToTime(text);
    }
}

QString shortTimeText(TDateTime value)
{
    return FormatDateTime(QStringLiteral("t"), value);
}

} // namespace

// -------------------------------------------------------------------------------------------------
// The typed text

bool KyIsValidChar(TKyDataType DataType, QChar Ch, const QString& ValidChars)
{
    if (isControlChar(Ch))
        return true;
    if (DataType == dtString)
        return ValidChars.isEmpty() || ValidChars.contains(Ch);
    if (Ch.unicode() > 255)
        return false;
    const FormatSettings& fs = formatSettings();
    const bool digit = Ch >= QLatin1Char('0') && Ch <= QLatin1Char('9');
    const bool sign = Ch == QLatin1Char('+') || Ch == QLatin1Char('-');
    switch (DataType) {
    case dtCurrency:
    case dtFloat:
        return digit || sign || Ch == fs.decimalSeparator;
    case dtDate:
        return digit || Ch == fs.dateSeparator;
    case dtDateTime:
        return digit || Ch == fs.dateSeparator || Ch == fs.timeSeparator;
    case dtInteger:
        return digit || sign;
    case dtTime:
    case dtShortTime:
        return digit || Ch == fs.timeSeparator;
    case dtTimeZone:
        return digit || sign || Ch == fs.timeSeparator;
    case dtString:
        break;
    }
    return true;
}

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

QString KyPrepareText(const QString& Text, bool TrimText, int StrZeroWidth)
{
    QString text = TrimText ? trimBlanks(Text) : Text;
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

void TKyInnerEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_owner) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (m_owner->KeyDown(event)) {
        event->accept();
        return;
    }
    const bool keypadDecimal = (event->modifiers() & Qt::KeypadModifier)
                               && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    const QString typed = keypadDecimal ? QStringLiteral(",") : event->text();
    if (typed.size() != 1) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = typed[0];
    if (!m_owner->KeyPress(ch)) {
        event->accept();
        return;
    }
    if (!keypadDecimal && ch == event->text().at(0)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The same key typing the character the edit chose (a comma, the edit's case).
    QKeyEvent changed(event->type(), keypadDecimal ? int(Qt::Key_Comma) : event->key(),
                      event->modifiers() & ~Qt::KeypadModifier, QString(ch), event->isAutoRepeat(),
                      ushort(event->count()));
    QLineEdit::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void TKyInnerEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_owner && isControlFocusChange(event->reason()))
        m_owner->DoEnter();
}

void TKyInnerEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_owner && isControlFocusChange(event->reason()) && m_owner->m_entered)
        m_owner->DoExit();
    else
        update();
}

void TKyInnerEdit::paintEvent(QPaintEvent* event)
{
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

TKyEdit::TKyEdit(QWidget* parent) : QWidget(parent), TKyLabelled(this, poLeftCenter, true), m_edit(new TKyInnerEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    setFocusProxy(m_edit);
    resize(121, m_edit->sizeHint().height());
    connect(m_edit, &QLineEdit::textChanged, this, &TKyEdit::textChanged);
    initLabelled(m_edit);
}

TKyEdit::~TKyEdit()
{
    // Taking the focus away while the widget goes is no leaving of the edit.
    m_edit->detach();
    disconnect(m_edit, nullptr, this, nullptr);
}

QString TKyEdit::Text() const
{
    return m_edit->text();
}

void TKyEdit::setText(const QString& text)
{
    m_edit->setText(cased(text));
}

void TKyEdit::textChanged(const QString& text)
{
    m_validated = false;
    if (m_charCase != ecNormal) {
        const QString c = cased(text);
        if (c != text) {
            // Pasted text takes the edit's case too.
            const int cursor = m_edit->cursorPosition();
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
    UpdateColor();
}

void TKyEdit::setStrZero(int width)
{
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
    m_edit->setMaxLength(length > 0 ? length : 32767);
}

void TKyEdit::setCharCase(TEditCharCase charCase)
{
    m_charCase = charCase;
    setText(Text());
}

void TKyEdit::setPasswordChar(QChar ch)
{
    m_passwordChar = ch;
    m_edit->setEchoMode(ch.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    m_edit->update();
}

void TKyEdit::SelectAll()
{
    m_edit->selectAll();
}

int TKyEdit::AsInteger() const
{
    return IsNull() ? 0 : StrToInt(Text());
}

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
    setText(DateToStr(value));
}

TDateTime TKyEdit::AsDateTime() const
{
    return IsNull() ? TDateTime() : StrToDateTime(Text());
}

void TKyEdit::setAsDateTime(TDateTime value)
{
    setText(DateTimeToStr(value));
}

TDateTime TKyEdit::AsTime() const
{
    return IsNull() ? TDateTime() : TextToTime(Text());
}

void TKyEdit::setAsTime(TDateTime value)
{
    setText(TimeToStr(value));
}

TDateTime TKyEdit::AsShortTime() const
{
    return TruncSeconds(AsTime());
}

void TKyEdit::setAsShortTime(TDateTime value)
{
    setText(shortTimeText(value));
}

int TKyEdit::AsTimeZone() const
{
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
    const QString text = cased(DisplayText());
    if (m_passwordChar.isNull())
        return text;
    return QString(text.size(), m_passwordChar);
}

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
    if (m_validated)
        return;
    const QString text = KyPrepareText(Text(), m_trimText, m_strZero);
    if (text != Text())
        setText(text);
    try {
        if (m_required && Text().isEmpty())
            throw Exception(KyRequiredMessage(LabelCaption()));
        ConvertText(true);
        if (OnValidate)
            OnValidate(this);
    } catch (...) {
        if (isVisible() && isEnabled()) {
            m_edit->setFocus(Qt::OtherFocusReason);
            if (m_autoSelect)
                m_edit->selectAll();
        }
        throw;
    }
    m_validated = true;
}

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
    return true;
}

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
    m_entered = false;
    emit exited();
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
