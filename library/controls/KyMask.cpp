/*
 * Translates the platform's edit masks into Qt's and reads the value back from the displayed text.
 * The conversion also records, for each displayed position, whether it is a literal; MaskedText
 * walks that list beside the text to drop literals and turn blanks into spaces. The edit keeps the
 * converted mask, so the value always follows the mask set last.
 */
#include "KyMask.h"

#include "Formats.h"

namespace {

// Characters with a meaning in Qt's input masks.
bool isQtMaskChar(QChar c)
{
    return QStringLiteral("AaNnXx90DdHhBb#<>!{}[];\\").contains(c);
}

void addLiteral(TKyEditMask& m, QChar c)
{
    // The backslash takes no position on screen, so only the character itself gets an entry in
    // literals.
    if (isQtMaskChar(c))
        m.inputMask += QLatin1Char('\\');
    m.inputMask += c;
    m.literals << true;
}

void addInput(TKyEditMask& m, char qt)
{
    m.inputMask += QLatin1Char(qt);
    m.literals << false;
}

} // namespace

TKyEditMask ConvertEditMask(const QString& editMask)
{
    TKyEditMask m;
    // Sections are split at the semicolons that are not escaped.
    QStringList sections{QString()};
    for (qsizetype i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask.at(i);
        // The backslash is kept with its character so that the loop over the body still sees the
        // escape. It counts only in the first section.
        if (c == QLatin1Char('\\') && i + 1 < editMask.size() && sections.size() == 1) {
            sections.last() += c;
            sections.last() += editMask.at(++i);
        } else if (c == QLatin1Char(';') && sections.size() < 3) {
            sections << QString();
        } else {
            sections.last() += c;
        }
    }
    const QString body = sections.at(0);
    if (body.isEmpty())
        return m;
    if (sections.size() > 1 && sections.at(1).startsWith(QLatin1Char('0')))
        m.saveLiterals = false;
    if (sections.size() > 2 && !sections.at(2).isEmpty())
        m.blank = sections.at(2).at(0);

    // "!\(99\)9999-9999;0;_" becomes "(00)0000-0000;_" with 13 entries in literals and
    // saveLiterals false.
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < body.size())
                addLiteral(m, body.at(++i));
            break;
        case '!': break;
        case '<':
            if (i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) {
                // Case switches add no entry to literals, as they take no position in the text.
                m.inputMask += QLatin1Char('!');
                ++i;
            } else {
                m.inputMask += QLatin1Char('<');
            }
            break;
        case '>': m.inputMask += QLatin1Char('>'); break;
        case 'L': addInput(m, 'A'); break;
        case 'l': addInput(m, 'a'); break;
        case 'A': addInput(m, 'N'); break;
        case 'a': addInput(m, 'n'); break;
        case 'C': addInput(m, 'X'); break;
        case 'c': addInput(m, 'x'); break;
        case '0': addInput(m, '9'); break;
        case '9': addInput(m, '0'); break;
        case '#': addInput(m, '#'); break;
        case ':': addLiteral(m, formatSettings().timeSeparator); break;
        case '/': addLiteral(m, formatSettings().dateSeparator); break;
        case '_': addLiteral(m, QLatin1Char(' ')); break;
        default: addLiteral(m, c); break;
        }
    }
    m.inputMask += QLatin1Char(';');
    m.inputMask += m.blank;
    return m;
}

QString MaskedText(const TKyEditMask& mask, const QString& displayText)
{
    if (mask.inputMask.isEmpty())
        return displayText;
    QString out;
    // With that mask, "(11)2345-678_" gives "112345678 ": the literals go and the unfilled place
    // becomes a space.
    for (qsizetype i = 0; i < displayText.size() && i < mask.literals.size(); ++i) {
        const QChar c = displayText.at(i);
        if (mask.literals.at(i)) {
            if (mask.saveLiterals)
                out += c;
        } else {
            out += c == mask.blank ? QLatin1Char(' ') : c;
        }
    }
    return out;
}

// ---- TKyMaskEdit ----

TKyMaskEdit::TKyMaskEdit(QWidget* parent) : QLineEdit(parent), TKyLabelled(this, poLeftCenter, false)
{
    initLabelled(this);
}

void TKyMaskEdit::setEditMask(const QString& mask)
{
    m_editMask = mask;
    m_mask = ConvertEditMask(mask);
    setInputMask(m_mask.inputMask);
}

QString TKyMaskEdit::Text() const
{
    // Reads displayText because its characters line up with the literals list, while text() leaves
    // out the blanks.
    return m_mask.inputMask.isEmpty() ? text() : MaskedText(m_mask, displayText());
}

void TKyMaskEdit::setReadOnly(bool readOnly)
{
    if (isReadOnly() == readOnly)
        return;
    QLineEdit::setReadOnly(readOnly);
    UpdateColor();
}

bool TKyMaskEdit::colorDisabled() const
{
    return !isEnabled() || isReadOnly();
}
