/*
 * Binds Qt editors to dataset fields, each control through its own TKyFieldDataLink. The link
 * turns the source's signals into dataChange, on which the control shows its field again. User
 * input takes the way back: Edit() puts the dataset into edit, setModified() marks the input as
 * pending, and UpdateRecord() emits updateData, on which the control writes to the field. Text
 * controls write when the focus leaves or the source asks, while check box, radio group and lookup
 * combo write at the click. Flags such as m_showing keep text set by the program from counting as
 * input, and KyGuarded() holds exceptions back from Qt's event code.
 */
#include "KyDBCtrls.h"

#include "DataProtection.h"
#include "DataSet.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyControlKeys.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyMessages.h"
#include "KyMetadata.h"
#include "KyStrUtils.h"
#include "ResourceStrings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMetaMethod>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace KyControlKeys;

namespace {

QChar cased(TEditCharCase charCase, QChar ch)
{
    switch (charCase) {
    case ecUpperCase: return ch.toUpper();
    case ecLowerCase: return ch.toLower();
    case ecNormal: break;
    }
    return ch;
}

Qt::Alignment qtAlignment(TAlignment a)
{
    switch (a) {
    case TAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TAlignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// An editable combo is painted with Base and a list-only one usually with Button, so both roles
// get the colour.
void setColorRoles(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    w->setPalette(p);
}

} // namespace

// Judges one character, not the text around it: in an integer field "1-2" passes key by key and is
// left for the field to refuse. A field's own ValidChars replace the rules by type altogether.
// Without them a non-numeric field takes anything, while with a comma as decimal separator a float
// field takes "1", "-", "," and "e" and an integer field just the first two.
bool FieldIsValidChar(const ::Field& field, QChar ch)
{
    if (isControlChar(ch))
        return true;
    if (!field.ValidChars().isEmpty())
        return field.ValidChars().contains(ch);
    const TFieldType t = field.DataType();
    if (!isNumericType(t))
        return true;
    if (ch.unicode() > 255)
        return false;
    if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('+') || ch == QLatin1Char('-'))
        return true;
    if (isIntegerType(t))
        return false;
    if (ch == formatSettings().decimalSeparator)
        return true;
    // Binary floating point also reads an exponent.
    return (t == ftFloat || t == ftCurrency || t == ftExtended || t == ftSingle)
           && (ch == QLatin1Char('E') || ch == QLatin1Char('e'));
}

// -------------------------------------------------------------------------------------------------
// TKyFieldDataLink

// Owned by its control, not parented to it: the control destroys it before anything else of its own.
TKyFieldDataLink::TKyFieldDataLink(QWidget* control) : m_control(control) {}

// Runs while the control is still alive, as the registration is undone with m_control.
TKyFieldDataLink::~TKyFieldDataLink()
{
    for (auto& c : m_connections)
        disconnect(c);
    if (m_field)
        UnregisterFieldControl(m_field, m_control);
}

// The old source's connections go first, or the link would go on hearing both. A null source is
// valid: changed() then unbinds the field and the control shows empty.
void TKyFieldDataLink::setDataSource(::DataSource* source)
{
    if (m_source == source)
        return;
    for (auto& c : m_connections)
        disconnect(c);
    m_source = source;
    if (source) {
        m_connections[0] = connect(source, &DataSource::dataChange, this, &TKyFieldDataLink::dataChanged);
        m_connections[1] = connect(source, &DataSource::stateChange, this, &TKyFieldDataLink::changed);
        m_connections[2] = connect(source, &DataSource::dataSetChange, this, &TKyFieldDataLink::changed);
        m_connections[3] = connect(source, &DataSource::dataSetReplaced, this, &TKyFieldDataLink::changed);
        m_connections[4] = connect(source, &DataSource::updateData, this, &TKyFieldDataLink::UpdateRecord);
        m_connections[5] = connect(source, &QObject::destroyed, this, [this] {
            // Cleared before changed(), because bind() asks Active(), which would otherwise call
            // State() on an object already being destroyed.
            m_source = nullptr;
            changed();
        });
    }
    changed();
}

void TKyFieldDataLink::setFieldName(const QString& name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    changed();
}

::DataSet* TKyFieldDataLink::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

bool TKyFieldDataLink::Active() const
{
    return m_source && m_source->State() != TDataSetState::dsInactive;
}

::Field* TKyFieldDataLink::Field() const
{
    // The field may have gone with a close while the dataset's controls were disabled.
    const ::DataSet* ds = DataSet();
    // m_field may point to a field that no longer exists, so it is only compared by address with
    // the dataset's present fields and not dereferenced. The name is compared too, since a new
    // field can be created at the address of an old one.
    if (!m_field || !ds || !Active())
        return nullptr;
    for (const auto& f : ds->Fields())
        if (f.get() == m_field && f->FieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0)
            return m_field;
    return nullptr;
}

// Looks the field up by name again and moves the control's registration when the result differs.
// An inactive source or an empty name gives no field. The focus policy is read here, so changing
// it later has no effect on the registration until another field is bound.
void TKyFieldDataLink::bind()
{
    ::Field* field = nullptr;
    if (Active() && !m_fieldName.isEmpty())
        field = DataSet()->FindField(m_fieldName);
    if (field == m_field)
        return;
    if (m_field)
        UnregisterFieldControl(m_field, m_control);
    m_field = field;
    // Only a control that takes the focus can be where a field error puts it.
    if (m_field && m_control->focusPolicy() != Qt::NoFocus)
        RegisterFieldControl(m_field, m_control);
}

void TKyFieldDataLink::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // Edit and memo switch their inner editor's read-only state on this signal, so it has to
    // follow every real change of m_readOnly.
    emit editingChange();
}

bool TKyFieldDataLink::CanModify() const
{
    const ::Field* f = Field();
    const ::DataSet* ds = DataSet();
    // Four things can forbid a change: the link, the field, its kind (anything but a data field)
    // and the dataset.
    return !m_readOnly && f && ds && !f->ReadOnly() && f->FieldKind() == TFieldKind::Data && ds->CanModify();
}

bool TKyFieldDataLink::Editing() const
{
    const ::DataSet* ds = DataSet();
    // m_source needs no null test: CanModify() is true only with a dataset, and DataSet() gets
    // that from the source.
    return CanModify() && m_source->State() != TDataSetState::dsInactive && ds->IsEditing();
}

// Returns whether the field can be changed now, not whether this call started the edit. A dataset
// already editing gives true without a second Edit(); one in browse state whose source has
// auto-edit off gives false and is left alone. The dataset's Edit() may throw, which is why the
// controls call this inside KyGuarded().
bool TKyFieldDataLink::Edit()
{
    if (CanModify() && m_source->State() == TDataSetState::dsBrowse && SourceAutoEdit(m_source))
        DataSet()->Edit();
    return Editing();
}

// Drops pending input: with the flag cleared UpdateRecord() has nothing to write, and the control
// goes back to the field's value.
void TKyFieldDataLink::Reset()
{
    m_modified = false;
    emit dataChange();
}

// Writes pending input by letting the control answer updateData. It does nothing when no input is
// pending, the field is gone or no one listens, as with the lookup combo. If the control's write
// throws, m_modified stays true, so the input is still pending and the next call tries again.
void TKyFieldDataLink::UpdateRecord()
{
    if (!m_modified || !Field() || !isSignalConnected(QMetaMethod::fromSignal(&TKyFieldDataLink::updateData)))
        return;
    {
        // Writing to the field makes the source report a change. While m_updating is set,
        // dataChanged() and changed() ignore it, so the control isn't refilled in the middle of
        // its own write. The rollback clears the flag on an exception too.
        const QScopedValueRollback updating(m_updating, true);
        emit updateData();
    }
    m_modified = false;
}

void TKyFieldDataLink::dataChanged(::Field* field)
{
    if (m_updating)
        return;
    // A null field stands for the whole record. A change of one other field is no concern of this
    // control.
    if (field && field != m_field)
        return;
    // The fields may have been created anew since the last binding, so the pointer is looked up
    // again before the control reads it.
    if (!field)
        bind();
    m_modified = false;
    emit dataChange();
}

void TKyFieldDataLink::changed()
{
    if (m_updating)
        return;
    ::Field* before = m_field;
    // With the same field before and after, m_modified is left alone, so pending input survives a
    // mere change of state.
    bind();
    emit editingChange();
    // A new field (or none) shows at once; within the same field the dataset's record
    // notifications, which follow every edit, post and cancel, bring the value.
    if (m_field != before || !m_field) {
        m_modified = false;
        emit dataChange();
    }
}

// -------------------------------------------------------------------------------------------------
// TKyDBEdit

TKyDBInnerEdit::TKyDBInnerEdit(TKyDBEdit* owner) : QLineEdit(owner), m_owner(owner) {}

// The owner sees each key first and hands on what it lets through by editorKeyPress().
void TKyDBInnerEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_owner)
        m_owner->keyPress(event);
    else
        QLineEdit::keyPressEvent(event);
}

void TKyDBInnerEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_owner && isControlFocusChange(event->reason()))
        m_owner->DoEnter();
}

void TKyDBInnerEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // m_focused makes an exit follow only an enter, so one already completed isn't run again.
    if (m_owner && isControlFocusChange(event->reason()) && m_owner->m_focused)
        m_owner->DoExit();
}

TKyDBEdit::TKyDBEdit(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftCenter, true), m_edit(new TKyDBInnerEdit(this)),
      m_link(std::make_unique<TKyFieldDataLink>(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    // The link registers this outer widget and reads its focus policy in bind(). A plain QWidget
    // has NoFocus, so without the copy the field would have no control to send the user to.
    setFocusPolicy(m_edit->focusPolicy());
    setFocusProxy(m_edit);
    resize(121, m_edit->sizeHint().height());
    m_edit->setReadOnly(true);
    // Says yes only for date and time fields while auto-select is on. The field is looked up at
    // each call because the binding can change after construction.
    new KyControlKeys::TSelecaoAoClicar(m_edit, [this] {
        const ::Field* f = m_link->Field();
        if (!m_autoSelect || !f)
            return false;
        const TFieldType t = f->DataType();
        return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
    });
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKyDBEdit::dataChange);
    // Must be a direct connection: the write has to happen inside UpdateRecord()'s emit, where
    // m_updating covers it and an exception from the field reaches the caller.
    connect(m_link.get(), &TKyFieldDataLink::updateData, this, &TKyDBEdit::updateData, Qt::DirectConnection);
    connect(m_link.get(), &TKyFieldDataLink::editingChange, this, &TKyDBEdit::editingChange);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // textChanged also fires for text set by the program. m_settingText sorts out what
        // dataChange() and applyEditMask() put in, so that showing a value doesn't mark it as
        // pending.
        if (!m_settingText && m_link->Editing())
            m_link->setModified();
        emit changed();
    });
    initLabelled(m_edit);
}

TKyDBEdit::~TKyDBEdit()
{
    // The inner editor is a child deleted by the QWidget destructor, after m_link and the other
    // members are gone. Cut loose here, it can't call its owner with a late focus event.
    m_edit->detach();
}

QString TKyDBEdit::Text() const
{
    // Under an input mask QLineEdit's text() leaves out the blanks, so the value is built from the
    // displayed text instead.
    return m_mask.inputMask.isEmpty() ? m_edit->text() : MaskedText(m_mask, m_edit->displayText());
}

// Doesn't set m_settingText, so while the link is editing such a text counts as input and is
// written by the next UpdateRecord(). DoExit() relies on this.
void TKyDBEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

void TKyDBEdit::ApagarTexto()
{
    // text() shares the editor's value and displayText() the copy it lays out; emptying alone
    // would free both with the characters still in them. Emptied unheard, so no field and no other
    // edit of the form takes a new copy of the secret on the way.
    WipeSharedText(m_edit->text());
    WipeSharedText(m_edit->displayText());
    const QSignalBlocker calado(m_edit);
    m_edit->setText(QString());
}

void TKyDBEdit::setReadOnly(bool readOnly)
{
    m_link->setReadOnly(readOnly);
    UpdateColor();
}

void TKyDBEdit::setStrZero(int width)
{
    // 0 turns the rewriting in DoExit() off; -5 becomes 0 and 300 becomes 255.
    m_strZero = std::clamp(width, 0, 255);
}

void TKyDBEdit::SelectAll()
{
    m_edit->selectAll();
}

// Runs at every dataChange(), hence the early return: setting a mask makes QLineEdit rebuild its
// text. That change is the program's own, so m_settingText covers it.
void TKyDBEdit::applyEditMask(const QString& editMask)
{
    if (editMask == m_editMask)
        return;
    m_editMask = editMask;
    m_mask = ConvertEditMask(editMask);
    const QScopedValueRollback setting(m_settingText, true);
    m_edit->setInputMask(m_mask.inputMask);
}

void TKyDBEdit::dataChange()
{
    ::Field* f = Field();
    // Comes first because the length below is applied only without a mask and the new text has to
    // pass through the mask of its own field.
    applyEditMask(f ? f->EditMask() : QString());
    // Setting the same length again would reset the cursor and selection; a mask sets its own.
    const int maxLength = f && isStringType(f->DataType()) && f->Size() > 0 ? f->Size() : 32767;
    // A string field of size 40 limits the editor to 40 characters; an integer field, a string
    // field without a size or no field at all gives 32767.
    if (m_mask.inputMask.isEmpty() && m_edit->maxLength() != maxLength)
        m_edit->setMaxLength(maxLength);
    m_edit->setAlignment(qtAlignment(f ? f->Alignment() : TAlignment::Left));
    const bool secreto = f && KyCampoSecreto(*f);
    // Switched before the text is set, so a secret field's value goes into an editor already in
    // password mode.
    if (secreto != m_ecoSecreto) {
        m_edit->setEchoMode(secreto ? QLineEdit::Password : QLineEdit::Normal);
        m_ecoSecreto = secreto;
    }
    QString text;
    // While the user is on a field that can be changed, the editor holds Text(), the form
    // updateData() hands back to setText(); otherwise it holds DisplayText(). The choice depends
    // on m_focused, so DoEnter() and DoExit() set that flag before they call Reset().
    if (f)
        text = m_focused && m_link->CanModify() ? f->Text() : f->DisplayText();
    if (text != m_edit->text()) {
        // An unchanged text keeps the cursor and selection where the user has them.
        m_settingText = true;
        m_edit->setText(text);
        // A value shown, not being typed, is read from its start however long (Qt shows its end).
        if (!m_focused && (ReadOnly() || !m_link->Editing()))
            m_edit->setCursorPosition(0);
        m_settingText = false;
    }
    editingChange();
}

void TKyDBEdit::editingChange()
{
    m_edit->setReadOnly(!m_link->Editing());
}

// Called only through UpdateRecord(), which has checked that the field exists. An incomplete mask
// throws, which leaves the text pending; on an exit DoExit() then keeps the user on the control.
void TKyDBEdit::updateData()
{
    if (!m_mask.inputMask.isEmpty() && !m_edit->hasAcceptableInput())
        throw EDatabaseError(resText(ResText::MaskEditError));
    Field()->setText(Text());
}

// Hook for derived edits: returning true ends keyPress(), so the override has to accept or ignore
// the event itself.
bool TKyDBEdit::KeyDown(QKeyEvent*)
{
    return false;
}

// Takes a key through fixed steps: the KeyDown() hook, Escape, the field's valid characters, the
// letter case, putting the dataset into edit, and last the editor itself. Each step can end the
// way, so a refused key changes neither text nor dataset.
void TKyDBEdit::keyPress(QKeyEvent* event)
{
    if (KeyDown(event))
        return;
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // The first Escape takes back the typed text and clears the pending flag, so a second one
        // finds nothing to undo and goes on to the form.
        if (m_link->Modified()) {
            m_link->Reset();
            SelectAll();
            event->accept();
        } else {
            event->ignore(); // the form's cancel button
        }
        return;
    }
    QChar ch = typedChar(event);
    if (!ch.isNull()) {
        const ::Field* f = Field();
        if (f && !FieldIsValidChar(*f, ch)) {
            QApplication::beep();
            event->accept();
            return;
        }
        ch = cased(m_charCase, ch);
    }
    // Keys that change nothing, such as the arrows, skip this step and leave the dataset in browse
    // state. For the others Edit() has to come before the editor gets the key: its notifications
    // lift the editor's read-only state and may set the field's text again, which would wipe out a
    // character already typed.
    if (!ch.isNull() || isEditingKey(event)) {
        bool editing = false;
        if (!KyGuarded([&] { editing = m_link->Edit(); })) {
            event->accept(); // the dataset refused the edit; its error is on its way
            return;
        }
        if (!editing) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    // An event's text can't be altered, so a character changed by m_charCase, such as "a" into
    // "A", travels in a new event. Its accepted state is copied back, since Qt decides by the
    // original whether the parent gets the key.
    if (!ch.isNull() && ch != event->text().at(0)) {
        QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(ch), event->isAutoRepeat(),
                          ushort(event->count()));
        m_edit->editorKeyPress(&changed);
        event->setAccepted(changed.isAccepted());
        return;
    }
    m_edit->editorKeyPress(event);
}

void TKyDBEdit::DoEnter()
{
    // m_focused is still set when the last exit was refused. Reset() is then skipped, as it would
    // replace the refused text the user has come back to correct.
    if (!m_focused) {
        m_focused = true;
        m_link->Reset();
    }
    emit entered();
    if (m_autoSelect)
        SelectAll();
}

// Completes the text, writes it to the field and only then counts the control as left. An
// exception on the way stops the exit.
void TKyDBEdit::DoExit()
{
    const bool ok = KyGuarded([&] {
        const ::DataSet* ds = m_link->DataSet();
        // Done only while the dataset is editing, so just passing through the control changes
        // nothing. Only a code made up of digits goes through ::StrZero(); any other is taken as
        // KyTypedCode() gives it. The new text goes in through setText(), which marks it as
        // pending for the UpdateRecord() below.
        if (m_strZero > 0 && ds && ds->IsEditing()) {
            const QString codigo = KyTypedCode(Text());
            const QString escrito = IsDigits(codigo) ? ::StrZero(codigo, m_strZero) : codigo;
            if (escrito != Text())
                setText(escrito);
        }
        try {
            m_link->UpdateRecord();
        } catch (...) {
            // The field refused the text: the user stays on it.
            SelectAll();
            m_edit->setFocus(Qt::OtherFocusReason);
            throw;
        }
    });
    // m_focused stays true and exited isn't emitted, so the control still counts as entered with
    // its text pending.
    if (!ok)
        return;
    m_focused = false;
    // With m_focused now false, this changes the editor from the field's editing text to its
    // display text.
    m_link->Reset();
    emit exited();
}

bool TKyDBEdit::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

// -------------------------------------------------------------------------------------------------
// TKyDBComboEdit

TKyDBComboEdit::TKyDBComboEdit(QWidget* parent)
    : TKyDBEdit(parent), m_button(new TKyEditButton(Editor(), [this] { clicked(); }))
{
}

bool TKyDBComboEdit::ButtonEnabled() const
{
    return Button()->isEnabled();
}

void TKyDBComboEdit::setButtonEnabled(bool enabled)
{
    Button()->setEnabled(enabled);
}

// The button follows the whole control: after a disable and enable it is enabled, even if
// setButtonEnabled(false) had been called before. Who needs it off must set it again.
void TKyDBComboEdit::changeEvent(QEvent* event)
{
    TKyDBEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Button()->setEnabled(isEnabled());
}

void TKyDBComboEdit::ButtonClick()
{
    // Taking the focus first makes the control being left run its exit, so its value is written
    // before the handler reads the record.
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
    if (OnButtonClick)
        OnButtonClick(this);
}

void TKyDBComboEdit::clicked()
{
    // Called from the button and from a key event, where an exception must not run on into Qt.
    KyGuarded([&] { ButtonClick(); });
}

// Enter ends here in both cases and doesn't reach the line edit. When the form takes it, the
// ignored event goes up to the parent; otherwise it is used up with a beep.
bool TKyDBComboEdit::KeyDown(QKeyEvent* event)
{
    if (m_button->isShortCut(event)) {
        event->accept();
        clicked();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (FormTakesEnter(this)) {
            event->ignore();
        } else {
            QApplication::beep();
            event->accept();
        }
        return true;
    }
    return false;
}

// -------------------------------------------------------------------------------------------------
// TKyDBComboBox

TKyDBComboBox::TKyDBComboBox(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftCenter, true), m_combo(new QComboBox(this)),
      m_link(std::make_unique<TKyFieldDataLink>(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo);
    setFocusPolicy(m_combo->focusPolicy());
    setFocusProxy(m_combo);
    // The combo is a plain QComboBox, so its keys and focus changes are caught by a filter instead
    // of overridden handlers.
    m_combo->installEventFilter(this);
    setStyle(csDropDown);
    resize(145, m_combo->sizeHint().height());
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKyDBComboBox::dataChange);
    connect(m_link.get(), &TKyFieldDataLink::updateData, this, &TKyDBComboBox::updateData, Qt::DirectConnection);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex(), so showing a
    // field doesn't come through here.
    connect(m_combo, &QComboBox::activated, this, [this] { userChanged(); });
    initLabelled(m_combo);
}

TKyDBComboBox::~TKyDBComboBox()
{
    // The combo outlives m_link, being deleted only by the QWidget destructor, and its last events
    // must not reach eventFilter().
    m_combo->removeEventFilter(this);
}

void TKyDBComboBox::setStyle(TComboBoxStyle style)
{
    m_style = style;
    const bool editable = style != csDropDownList;
    if (m_combo->isEditable() != editable) {
        m_combo->setEditable(editable);
        if (editable) {
            // Keeps Enter from adding typed text to the items. QComboBox creates a new line edit
            // each time it becomes editable, so the connection below has to be made again here.
            m_combo->setInsertPolicy(QComboBox::NoInsert);
            connect(m_combo->lineEdit(), &QLineEdit::textEdited, this, [this] { userChanged(); });
        }
    }
    dataChange();
}

QStringList TKyDBComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < m_combo->count(); ++i)
        items << m_combo->itemText(i);
    return items;
}

// Clearing the items also loses the current choice, so the field's text is shown again once the
// new ones are in.
void TKyDBComboBox::setItems(const QStringList& items)
{
    m_showing = true;
    m_combo->clear();
    m_combo->addItems(items);
    m_showing = false;
    dataChange();
}

int TKyDBComboBox::ItemIndex() const
{
    return m_combo->currentIndex();
}

void TKyDBComboBox::setItemIndex(int index)
{
    // Any index outside the list selects nothing. The call fires neither activated nor textEdited,
    // so it moves the display without putting the dataset into edit.
    m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
}

QString TKyDBComboBox::Text() const
{
    return m_combo->currentText();
}

void TKyDBComboBox::setReadOnly(bool readOnly)
{
    m_link->setReadOnly(readOnly);
    UpdateColor();
}

void TKyDBComboBox::showText(const QString& text)
{
    m_showing = true;
    int index = m_combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A list can show no text of its own: a field text in another letter case (the upper-cased
    // name an enumeration's get-text gives) stands on that item, which a choice then writes back.
    if (index < 0 && !m_combo->isEditable())
        index = m_combo->findText(text, Qt::MatchFixedString);
    // The index goes first: -1 empties the line edit, and a text that isn't among the items has to
    // be put in after that.
    m_combo->setCurrentIndex(index);
    if (m_combo->isEditable())
        m_combo->setEditText(text);
    m_showing = false;
}

void TKyDBComboBox::dataChange()
{
    const ::Field* f = m_link->Field();
    showText(f ? f->Text() : QString());
}

void TKyDBComboBox::updateData()
{
    m_link->Field()->setText(Text());
}

// Runs after the combo has already changed, so a refused edit has to be undone on screen. The
// accepted choice is only marked here; it reaches the field when the focus leaves or the source
// asks for it.
void TKyDBComboBox::userChanged()
{
    if (m_showing)
        return;
    // Kept because Edit() makes the link show the field again. With "A" in the field and "B"
    // chosen, the combo falls back to "A" during Edit() and showText() brings "B" back.
    const QString text = Text();
    bool editing = false;
    if (!KyGuarded([&] { editing = m_link->Edit(); }) || !editing) {
        dataChange(); // nothing may change here: the field's text again
        return;
    }
    // Putting the dataset into edit showed the field again: the user's choice stands.
    if (Text() != text)
        showText(text);
    // Has to follow Edit(), whose record notification clears the flag in dataChanged().
    m_link->setModified();
    emit changed();
}

bool TKyDBComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_combo)
        return false;
    // The combo is the focus proxy of its line edit, so keys typed there come by here first.
    // Returning true swallows the key.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && m_link->Modified()) {
            m_link->Reset();
            return true;
        }
        const QChar ch = typedChar(key);
        const ::Field* f = m_link->Field();
        if (m_combo->isEditable() && !ch.isNull() && f && !FieldIsValidChar(*f, ch)) {
            QApplication::beep();
            return true;
        }
        // The dataset goes into edit before the key changes the text. A list-only combo isn't
        // handled here: its keys choose an item, and userChanged() asks for the edit then.
        if (m_combo->isEditable() && (!ch.isNull() || isEditingKey(key))) {
            bool editing = false;
            if (!KyGuarded([&] { editing = m_link->Edit(); }))
                return true;
            if (!editing) {
                QApplication::beep();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_combo) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // Opening the drop-down list takes the focus from the combo as well. The user hasn't left
        // the control then, so nothing is written.
        if (isControlFocusChange(focus->reason()) && !m_combo->view()->isVisible()) {
            KyGuarded([&] {
                try {
                    // A refused text stays pending: the focus comes back, and the exception goes
                    // on to KyGuarded(), which must be the one to end it.
                    m_link->UpdateRecord();
                } catch (...) {
                    m_combo->setFocus(Qt::OtherFocusReason);
                    throw;
                }
            });
        }
    }
    return false;
}

bool TKyDBComboBox::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

void TKyDBComboBox::applyColor(const QColor& color)
{
    setColorRoles(m_combo, color);
}

// -------------------------------------------------------------------------------------------------
// TKyDBMemo

TKyDBInnerMemo::TKyDBInnerMemo(TKyDBMemo* owner) : QPlainTextEdit(owner), m_owner(owner)
{
    // Tab leaves the memo for the next control instead of going into the text.
    setTabChangesFocus(true);
}

void TKyDBInnerMemo::keyPressEvent(QKeyEvent* event)
{
    if (m_owner) {
        // Enter is added by hand because here it types a line break and so needs the dataset in
        // edit like any character.
        const bool typing = !typedChar(event).isNull() || isEditingKey(event) || event->key() == Qt::Key_Return
                            || event->key() == Qt::Key_Enter;
        if (event->key() == Qt::Key_Escape && m_owner->m_link->Modified()) {
            m_owner->m_link->Reset();
            event->accept();
            return;
        }
        // A successful startEdit() has also lifted the memo's read-only state through
        // editingChange, so the base class then takes the key.
        if (typing && !m_owner->startEdit()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TKyDBInnerMemo::insertFromMimeData(const QMimeData* source)
{
    // Pasted and dropped text arrives here and not as keys, so it has to ask for the edit itself.
    if (m_owner && !m_owner->startEdit())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void TKyDBInnerMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_owner && isControlFocusChange(event->reason()))
        m_owner->doExit();
}

TKyDBMemo::TKyDBMemo(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftTop, true), m_memo(new TKyDBInnerMemo(this)),
      m_link(std::make_unique<TKyFieldDataLink>(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memo);
    setFocusPolicy(m_memo->focusPolicy());
    setFocusProxy(m_memo);
    resize(185, 89);
    m_memo->setReadOnly(true);
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKyDBMemo::dataChange);
    connect(m_link.get(), &TKyFieldDataLink::updateData, this, &TKyDBMemo::updateData, Qt::DirectConnection);
    connect(m_link.get(), &TKyFieldDataLink::editingChange, this, [this] { m_memo->setReadOnly(!m_link->Editing()); });
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing && m_link->Editing())
            m_link->setModified();
        emit changed();
    });
    initLabelled(m_memo);
}

TKyDBMemo::~TKyDBMemo()
{
    // As with the edit, the child outlives m_link and must not call back once that is gone.
    m_memo->detach();
}

QString TKyDBMemo::Text() const
{
    return m_memo->toPlainText();
}

void TKyDBMemo::setReadOnly(bool readOnly)
{
    m_link->setReadOnly(readOnly);
    UpdateColor();
}

// False means the change must not go on, for either of two reasons: the dataset threw, which
// KyGuarded() deals with, or the field can't be edited now, which gets the beep.
bool TKyDBMemo::startEdit()
{
    bool editing = false;
    if (!KyGuarded([&] { editing = m_link->Edit(); }))
        return false;
    if (!editing)
        QApplication::beep();
    return editing;
}

void TKyDBMemo::dataChange()
{
    const ::Field* f = m_link->Field();
    QString text = f ? (isBlobType(f->DataType()) ? f->AsString() : f->Text()) : QString();
    // The editor knows only "\n", so the field's kind of line break is remembered for
    // updateData(). "a\r\nb" is shown as "a\nb" and written back as "a\r\nb". One "\r\n" is enough
    // to set the flag, and all breaks are then written that way.
    m_crlf = text.contains(QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Setting an equal text would still throw the cursor to the start and empty the undo history.
    if (text != m_memo->toPlainText()) {
        m_showing = true;
        m_memo->setPlainText(text);
        m_showing = false;
    }
    m_memo->setReadOnly(!m_link->Editing());
}

void TKyDBMemo::updateData()
{
    ::Field* f = m_link->Field();
    QString text = Text();
    // Text() has bare "\n" only, so the replacement can't double a "\r".
    if (m_crlf)
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    if (isBlobType(f->DataType()))
        f->setAsString(text);
    else
        f->setText(text);
}

// Needs no record of having been entered: without pending input UpdateRecord() returns at once.
void TKyDBMemo::doExit()
{
    KyGuarded([&] {
        try {
            m_link->UpdateRecord();
        } catch (...) {
            m_memo->setFocus(Qt::OtherFocusReason);
            throw;
        }
    });
}

bool TKyDBMemo::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

// -------------------------------------------------------------------------------------------------
// TKyDBLookupComboBox

TKyDBLookupComboBox::TKyDBLookupComboBox(QWidget* parent)
    : QWidget(parent), TKyLabelled(this, poLeftCenter, true), m_combo(new QComboBox(this)),
      m_link(std::make_unique<TKyFieldDataLink>(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo);
    setFocusPolicy(m_combo->focusPolicy());
    setFocusProxy(m_combo);
    resize(145, m_combo->sizeHint().height());
    // updateData isn't connected, because chosen() writes the key straight to the field and leaves
    // nothing pending.
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKyDBLookupComboBox::dataChange);
    connect(m_combo, &QComboBox::activated, this, &TKyDBLookupComboBox::chosen);
    initLabelled(m_combo);
}

TKyDBLookupComboBox::~TKyDBLookupComboBox()
{
    // Stops the list source from calling loadList() while the members it fills are being
    // destroyed.
    for (auto& c : m_listConnections)
        disconnect(c);
}

void TKyDBLookupComboBox::setListSource(::DataSource* source)
{
    if (m_listSource == source)
        return;
    for (auto& c : m_listConnections)
        disconnect(c);
    m_listSource = source;
    if (source) {
        m_listConnections[0] = connect(source, &DataSource::dataSetChange, this, &TKyDBLookupComboBox::loadList);
        m_listConnections[1] = connect(source, &DataSource::stateChange, this, &TKyDBLookupComboBox::loadList);
        // A changed value of a record; a scroll of the list changes nothing here.
        m_listConnections[2] = connect(source, &DataSource::dataChange, this, [this](::Field* f) {
            if (f)
                loadList();
        });
    }
    loadList();
}

// List source, key field and list field may be set in any order: each setter reloads, and the list
// stays empty until all three fit.
void TKyDBLookupComboBox::setKeyField(const QString& name)
{
    m_keyField = name;
    loadList();
}

void TKyDBLookupComboBox::setListField(const QString& names)
{
    m_listField = names;
    loadList();
}

QString TKyDBLookupComboBox::Text() const
{
    return m_combo->currentText();
}

void TKyDBLookupComboBox::setReadOnly(bool readOnly)
{
    m_link->setReadOnly(readOnly);
    UpdateColor();
}

// Fills the combo and m_keys side by side, so that m_keys[i] is the key of item i; showKey() and
// chosen() depend on that. Of several list fields only the first is shown: "NAME;CITY" lists NAME.
// Without an open dataset or one of the two fields both lists stay empty.
void TKyDBLookupComboBox::loadList()
{
    m_showing = true;
    m_combo->clear();
    m_keys.clear();
    ::DataSet* ds = m_listSource ? m_listSource->DataSet() : nullptr;
    if (ds && m_listSource->State() != TDataSetState::dsInactive) {
        ::Field* key = ds->FindField(m_keyField);
        ::Field* list = ds->FindField(m_listField.section(QLatin1Char(';'), 0, 0).trimmed());
        if (key && list) {
            // Read row by row without moving the list's cursor.
            const int rows = ds->ViewRowCount();
            m_keys.reserve(std::size_t(rows));
            for (int row = 0; row < rows; ++row) {
                m_keys.push_back(ds->ViewValue(row, *key));
                m_combo->addItem(ds->ViewText(row, *list));
            }
        }
    }
    m_showing = false;
    showKey();
}

void TKyDBLookupComboBox::dataChange()
{
    const ::Field* f = m_link->Field();
    // Kept apart from the field so that loadList() can find the right item again after a reload.
    m_keyValue = f ? f->Value() : Variant::null();
    showKey();
}

// Selects the first row with the record's key. A null key, or one the list doesn't hold, gives
// index -1 and an empty display; the field itself isn't touched.
void TKyDBLookupComboBox::showKey()
{
    int index = -1;
    if (!m_keyValue.isNullOrUnassigned()) {
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i].sameValue(m_keyValue)) {
                index = int(i);
                break;
            }
        }
    }
    m_showing = true;
    m_combo->setCurrentIndex(index);
    m_showing = false;
}

void TKyDBLookupComboBox::chosen(int index)
{
    if (m_showing || index < 0 || std::size_t(index) >= m_keys.size())
        return;
    // A copy, not a reference: Edit() sends notifications, and a loadList() among them would empty
    // m_keys.
    const Variant key = m_keys[std::size_t(index)];
    const bool ok = KyGuarded([&] {
        if (!m_link->Edit()) {
            QApplication::beep();
            // Thrown so that a field that can't be edited ends like a failed write: ok is false,
            // and dataChange() puts the former item back.
            throw EAbort();
        }
        m_link->Field()->setValue(key);
    });
    if (!ok) {
        dataChange();
        return;
    }
    emit changed();
}

bool TKyDBLookupComboBox::colorDisabled() const
{
    return !isEnabled() || ReadOnly();
}

void TKyDBLookupComboBox::applyColor(const QColor& color)
{
    setColorRoles(m_combo, color);
}

// -------------------------------------------------------------------------------------------------
// TKyDBText, TKyDBCheckBox, TKyDBRadioGroup

TKyDBText::TKyDBText(QWidget* parent) : QLabel(parent), m_link(std::make_unique<TKyFieldDataLink>(this))
{
    setTextFormat(Qt::PlainText);
    setLayout(tlTop);
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKyDBText::dataChange);
}

void TKyDBText::setLayout(TTextLayout layout)
{
    m_layout = layout;
    const Qt::Alignment vertical = layout == tlTop      ? Qt::AlignTop
                                   : layout == tlCenter ? Qt::AlignVCenter
                                                        : Qt::AlignBottom;
    // Replaces only the vertical part, so the horizontal alignment set elsewhere is kept.
    setAlignment((alignment() & Qt::AlignHorizontal_Mask) | vertical);
}

void TKyDBText::dataChange()
{
    const ::Field* f = m_link->Field();
    setText(f ? f->DisplayText() : QString());
}

TKyDBCheckBox::TKyDBCheckBox(QWidget* parent) : QCheckBox(parent), m_link(std::make_unique<TKyFieldDataLink>(this))
{
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKyDBCheckBox::dataChange);
    connect(m_link.get(), &TKyFieldDataLink::updateData, this, &TKyDBCheckBox::updateData, Qt::DirectConnection);
}

void TKyDBCheckBox::setValueChecked(const QString& value)
{
    m_valueChecked = value;
    dataChange();
}

void TKyDBCheckBox::setValueUnchecked(const QString& value)
{
    m_valueUnchecked = value;
    dataChange();
}

namespace {

// Entries are compared whole and without regard to case, and blanks around them count: "S;Y" holds
// "y", but "S; Y" doesn't.
bool listHas(const QString& list, const QString& text)
{
    for (const QString& v : list.split(QLatin1Char(';')))
        if (v.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void TKyDBCheckBox::dataChange()
{
    const ::Field* f = m_link->Field();
    bool checked = false;
    // A null field shows as unchecked, as does any text that isn't among the checked values.
    if (f && !f->IsNull())
        checked = f->DataType() == ftBoolean ? f->AsBoolean() : listHas(m_valueChecked, f->Text());
    setChecked(checked);
}

void TKyDBCheckBox::updateData()
{
    ::Field* f = m_link->Field();
    if (f->DataType() == ftBoolean)
        f->setAsBoolean(isChecked());
    else
        f->setText((isChecked() ? m_valueChecked : m_valueUnchecked).section(QLatin1Char(';'), 0, 0));
}

// Qt calls this on a click in place of its own toggling. The value is written at once, not on
// leaving, and the closing dataChange() shows what the field really holds, so a refused click
// leaves the box as it was.
void TKyDBCheckBox::nextCheckState()
{
    // Worked out before Edit(), whose notifications set the box to the field's value again.
    const bool target = !isChecked();
    KyGuarded([&] {
        if (!m_link->Edit())
            return;
        setChecked(target);
        m_link->setModified();
        m_link->UpdateRecord();
    });
    dataChange();
}

TKyDBRadioGroup::TKyDBRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_link(std::make_unique<TKyFieldDataLink>(this))
{
    new QVBoxLayout(this);
    // An exclusive group can't be left without a checked button, which a null or unlisted value
    // needs. So exclusivity is off here and on each button, and dataChange() and clicked() see to
    // it that at most one is checked.
    m_group->setExclusive(false);
    connect(m_link.get(), &TKyFieldDataLink::dataChange, this, &TKyDBRadioGroup::dataChange);
    connect(m_link.get(), &TKyFieldDataLink::updateData, this, &TKyDBRadioGroup::updateData, Qt::DirectConnection);
    connect(m_group, &QButtonGroup::idClicked, this, &TKyDBRadioGroup::clicked);
}

void TKyDBRadioGroup::setItems(const QStringList& items)
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setAutoExclusive(false);
        layout()->addWidget(b);
        // The id is the item's index; dataChange(), ItemIndex() and clicked() all rely on that.
        m_group->addButton(b, i);
    }
    dataChange();
}

void TKyDBRadioGroup::setValues(const QStringList& values)
{
    m_values = values;
    dataChange();
}

QAbstractButton* TKyDBRadioGroup::Button(int index) const
{
    return m_group->button(index);
}

QString TKyDBRadioGroup::valueOf(int index) const
{
    // Items without a value of their own stand for themselves: with items "Yes" and "No" and the
    // single value "Y", index 0 gives "Y" and index 1 gives "No".
    return index < m_values.size() ? m_values[index] : m_items.value(index);
}

int TKyDBRadioGroup::ItemIndex() const
{
    for (QAbstractButton* b : m_group->buttons())
        if (b->isChecked())
            return m_group->id(b);
    return -1;
}

void TKyDBRadioGroup::dataChange()
{
    const ::Field* f = m_link->Field();
    int index = -1;
    if (f && !f->IsNull()) {
        const QString text = f->Text();
        for (int i = 0; i < m_items.size(); ++i) {
            // The comparison is exact, letter case included, and the first of several equal values
            // wins.
            if (valueOf(i) == text) {
                index = i;
                break;
            }
        }
    }
    m_showing = true;
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == index);
    m_showing = false;
}

void TKyDBRadioGroup::updateData()
{
    const int index = ItemIndex();
    // With no button checked the field gets an empty text.
    m_link->Field()->setText(index >= 0 ? valueOf(index) : QString());
}

void TKyDBRadioGroup::clicked(int index)
{
    if (m_showing)
        return;
    bool written = false;
    KyGuarded([&] {
        if (!m_link->Edit())
            return;
        m_showing = true;
        // Set by hand because the group isn't exclusive, and only after Edit(), which may have
        // shown the old value again. updateData() reads the choice from the buttons, so they must
        // be right before UpdateRecord().
        for (QAbstractButton* b : m_group->buttons())
            b->setChecked(m_group->id(b) == index);
        m_showing = false;
        m_link->setModified();
        m_link->UpdateRecord();
        written = true;
    });
    // Confirms the choice or, after a refusal, puts the old button back. It runs before changed is
    // emitted, so listeners find the buttons matching the field.
    dataChange();
    if (written)
        emit changed();
}
