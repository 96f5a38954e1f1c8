/*
 * Keeps a text document and a dataset field in step through a field link. The field's text comes
 * in through dataChange; the user's changes first pass startEdit, then mark the link as modified,
 * and go back when the link asks for its data. While m_showing is set, a change of the document
 * comes from loading and not from the user.
 */
#include "KywwDBRichEdit.h"

#include "Field.h"
#include "KyConnect.h"
#include "KyControlKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

using namespace KyControlKeys;

TKywwDBRichEdit::TKywwDBRichEdit(QWidget* parent) : QTextEdit(parent), m_link(std::make_unique<TKyFieldDataLink>(this))
{
    setTabChangesFocus(true);
    // The qualified call locks the widget alone; this class's own setReadOnly goes to the link.
    QTextEdit::setReadOnly(true);
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKywwDBRichEdit::dataChange);
    connect(
        m_link.get(), &TKyFieldDataLink::updateData, this,
        [this] {
            if (LerTexto && !EscreverTexto)
                return;
            if (::Field* f = m_link->Field()) {
                // An empty document is stored as an empty text, since toHtml gives a whole HTML
                // page even then.
                m_shown = toPlainText().isEmpty() ? QString() : EscreverTexto ? EscreverTexto(*document()) : toHtml();
                f->setAsString(m_shown);
            }
        },
        Qt::DirectConnection);
    connect(m_link.get(), &TKyFieldDataLink::editingChange, this,
            [this] { QTextEdit::setReadOnly(!m_link->Editing()); });
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_showing && m_link->Editing())
            m_link->setModified();
    });
}

void TKywwDBRichEdit::setReadOnly(bool readOnly)
{
    m_link->setReadOnly(readOnly);
}

bool TKywwDBRichEdit::startEdit()
{
    if (LerTexto && !EscreverTexto)
        return false;
    bool editing = false;
    if (!KyGuarded([&] { editing = m_link->Edit(); }))
        return false;
    if (!editing)
        QApplication::beep();
    return editing;
}

// What this edit writes (a whole HTML document) counts as rich text; anything else is shown as
// it stands, tags and all.
static bool isRichText(const QString& text)
{
    // Either opening fits in the first 64 characters, even after a few blanks, so a long memo is
    // not copied whole.
    const QString head = text.left(64).trimmed();
    return head.startsWith(QLatin1String("<!DOCTYPE HTML"), Qt::CaseInsensitive)
           || head.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

void TKywwDBRichEdit::dataChange()
{
    const ::Field* f = m_link->Field();
    const QString text = f ? f->AsString() : QString();
    // The same value again over an untouched document (the dataset only changed state) keeps the
    // cursor and selection.
    if (text != m_shown || document()->isModified()) {
        m_showing = true;
        if (LerTexto)
            LerTexto(*document(), text);
        else if (isRichText(text))
            setHtml(text);
        else
            setPlainText(text);
        m_showing = false;
        m_shown = text;
        // From here only later changes set the flag, so a reset to the same field text still
        // reloads and drops the typing.
        document()->setModified(false);
    }
    QTextEdit::setReadOnly(!m_link->Editing());
}

void TKywwDBRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_link->Modified()) {
        m_link->Reset();
        event->accept();
        return;
    }
    const bool typing = !typedChar(event).isNull() || isEditingKey(event) || event->key() == Qt::Key_Return
                        || event->key() == Qt::Key_Enter;
    // The edit must start before the key is passed on: a document still read-only would ignore it.
    if (typing && !startEdit()) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TKywwDBRichEdit::insertFromMimeData(const QMimeData* source)
{
    // Drops and menu pastes arrive here without a key press, so the edit is started here too.
    if (startEdit())
        QTextEdit::insertFromMimeData(source);
}

void TKywwDBRichEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    if (isControlFocusChange(event->reason()))
        KyGuarded([&] {
            try {
                m_link->UpdateRecord();
            } catch (...) {
                // Takes the focus back before the error goes on, so the user stays at the refused
                // text.
                setFocus(Qt::OtherFocusReason);
                throw;
            }
        });
}
