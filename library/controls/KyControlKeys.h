#pragma once

// What the library's edit controls share about keys and focus (internal to the controls' sources).

#include "KyControls.h"

#include <QKeyEvent>
#include <QKeySequence>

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

} // namespace KyControlKeys
