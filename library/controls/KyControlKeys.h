#pragma once

// What the library's edit controls share about keys and focus (internal to the controls' sources).

#include "KyControls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

#include <functional>

namespace KyControlKeys {

inline bool isControlChar(QChar ch)
{
    return ch.unicode() < 32 || ch.unicode() == 127;
}

// Focus that comes and goes with the window's activation or a popup is no entering or leaving.
inline bool isControlFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

// The typed character of a key, or a null character for keys that type none.
inline QChar typedChar(const QKeyEvent* event)
{
    const QString t = event->text();
    if (t.size() != 1 || isControlChar(t[0]) || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return QChar();
    return t[0];
}

// Keys that change an editor's text without typing a character.
inline bool isEditingKey(QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Backspace || key == Qt::Key_Delete
           || (key == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier)) || event == QKeySequence::Paste
           || event == QKeySequence::Cut || event == QKeySequence::Undo || event == QKeySequence::Redo
           || event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord
           || event == QKeySequence::DeleteEndOfLine;
}

// Makes the click that brings the focus into an editor select its whole text, as entering it by
// Tab does, while Applies holds (date and time fields): what is typed then replaces the old value
// instead of joining it. Only that click is kept from the editor; later clicks place the cursor.
class TSelecaoAoClicar : public QObject {
public:
    TSelecaoAoClicar(QLineEdit* editor, std::function<bool()> applies)
        : QObject(editor), m_editor(editor), m_applies(std::move(applies))
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_editor)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            m_pending = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && m_applies();
            break;
        case QEvent::FocusOut: m_pending = m_holding = false; break;
        case QEvent::MouseButtonPress:
            if (m_pending) {
                m_pending = false;
                m_holding = true;
                m_editor->selectAll();
                return true;
            }
            break;
        case QEvent::MouseMove: return m_holding;
        case QEvent::MouseButtonRelease:
            if (m_holding) {
                m_holding = false;
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    QLineEdit* m_editor;
    std::function<bool()> m_applies;
    bool m_pending = false;
    bool m_holding = false;
};

// The date and time kinds of the typed edits.
inline bool isDateTimeKind(TKyDataType type)
{
    return type == dtDate || type == dtDateTime || type == dtTime || type == dtShortTime;
}

} // namespace KyControlKeys
