#pragma once

// The data-aware labelled controls of the registry forms: each shows a field of a dataset through
// a data source and writes what its user types back into it (when it is left and before every
// post), with the caption label, linked controls and colours of the library's controls. While a
// control shows a field it is registered as that field's control, so that field errors and
// required checks put the focus on it.

#include "DataSource.h"
#include "Field.h"
#include "KyControls.h"
#include "KyMask.h"
#include "KyStdCtrls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;

// The tie of one control to one field: follows the source's dataset (scrolls, edits, posts,
// cancels, opening and closing) and tells the control when to show the field and when to write.
class TKyFieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit TKyFieldDataLink(QWidget* control);
    ~TKyFieldDataLink() override;

    ::DataSource* DataSource() const { return m_source; }
    void setDataSource(::DataSource* source);
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);
    // The field shown: null while there is no open dataset with a field of that name.
    ::Field* Field() const;
    ::DataSet* DataSet() const;
    bool Active() const;
    // The control's own read-only state.
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // The field can be changed through the control (writable field of a modifiable dataset).
    bool CanModify() const;
    // The dataset is being edited or inserted and the field can be changed.
    bool Editing() const;
    // Puts the dataset into edit when it is browsing and the source allows it (AutoEdit);
    // true when the control may change the field now. Raises what the dataset raises.
    bool Edit();
    bool Modified() const { return m_modified; }
    void setModified() { m_modified = true; }
    // Drops what the user typed: the control shows the field again.
    void Reset();
    // Writes what the user typed into the field (only when modified); raises the field's errors.
    void UpdateRecord();

signals:
    // Show the field's value (also when the field goes away).
    void dataChange();
    // Write the control's value into the field; what the control raises reaches UpdateRecord's
    // caller, so its receiver must be connected directly.
    void updateData();
    // Editing() may have changed.
    void editingChange();

private:
    void bind();
    void dataChanged(::Field* field);
    void changed();

    QWidget* m_control;
    QPointer<::DataSource> m_source;
    QString m_fieldName;
    ::Field* m_field = nullptr; // valid while it is among the dataset's fields
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_updating = false;
    QMetaObject::Connection m_connections[6];
};

// Whether a field takes the character as typed (its ValidChars, else its kind's characters).
bool FieldIsValidChar(const ::Field& field, QChar ch);

class TKyDBEdit;

class TKyDBInnerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TKyDBInnerEdit(TKyDBEdit* owner);
    void detach() { m_owner = nullptr; }
    // The platform editor's own handling of a key.
    void editorKeyPress(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TKyDBEdit* m_owner;
};

// The data-aware edit: shows the field's display text, and its edit text while focused; typing
// puts the dataset into edit; leaving writes the text into the field. With StrZero the text is a
// code: on leaving while the dataset is being edited it is written as KyTypedCode reads it, and
// zero-filled to that width when it is digits only. A field
// with an edit mask is typed through it, and a changed text that leaves a required position of
// the mask empty is refused when written (the user stays on the edit; Esc drops the change).
class TKyDBEdit : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyDBEdit(QWidget* parent = nullptr);
    ~TKyDBEdit() override;

    QLineEdit* Editor() const { return m_edit; }
    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    ::Field* Field() const { return m_link->Field(); }
    TKyFieldDataLink* DataLink() const { return m_link.get(); }

    QString Text() const;
    void setText(const QString& text);
    // For a secret typed here: the editor's own copies of its text (the value and the text shown)
    // overwritten, then the editor emptied with its undo history. The field is left as it is.
    void ApagarTexto();
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void setReadOnly(bool readOnly);
    int StrZero() const { return m_strZero; }
    void setStrZero(int width);
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool autoSelect) { m_autoSelect = autoSelect; }
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase) { m_charCase = charCase; }
    void SelectAll();

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    void changed();
    void entered();
    void exited();

protected:
    friend class TKyDBInnerEdit;
    // A key before the data-aware handling: true when the edit dealt with it.
    virtual bool KeyDown(QKeyEvent* event);
    virtual void DoEnter();
    virtual void DoExit();
    bool colorDisabled() const override;

private:
    void dataChange();
    void updateData();
    void editingChange();
    void keyPress(QKeyEvent* event);
    void applyEditMask(const QString& editMask);

    TKyDBInnerEdit* m_edit;
    // The field's mask in force on the editor (the platform's text and its Qt form).
    QString m_editMask;
    TKyEditMask m_mask;
    int m_strZero = 0;
    bool m_autoSelect = true;
    TEditCharCase m_charCase = ecNormal;
    bool m_focused = false;
    // The password echo was set for a secret field, not by the form, so it is undone with the field.
    bool m_ecoSecreto = false;
    bool m_settingText = false;
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};

// The data-aware code edit with a search button (ButtonShortCut, Alt+Down by default, presses
// it). Enter types nothing.
class TKyDBComboEdit : public TKyDBEdit {
    Q_OBJECT
public:
    explicit TKyDBComboEdit(QWidget* parent = nullptr);

    QToolButton* Button() const { return m_button->Button(); }
    Qt::CursorShape ButtonCursor() const { return m_button->ButtonCursor(); }
    void setButtonCursor(Qt::CursorShape cursor) { m_button->setButtonCursor(cursor); }
    bool ButtonEnabled() const;
    void setButtonEnabled(bool enabled);
    QPixmap ButtonGlyph() const { return m_button->ButtonGlyph(); }
    void setButtonGlyph(const QPixmap& glyph) { m_button->setButtonGlyph(glyph); }
    QString ButtonHint() const { return m_button->ButtonHint(); }
    void setButtonHint(const QString& hint) { m_button->setButtonHint(hint); }
    int ButtonNumGlyphs() const { return m_button->ButtonNumGlyphs(); }
    void setButtonNumGlyphs(int count) { m_button->setButtonNumGlyphs(count); }
    QKeySequence ButtonShortCut() const { return m_button->ButtonShortCut(); }
    void setButtonShortCut(const QKeySequence& shortCut) { m_button->setButtonShortCut(shortCut); }
    bool ButtonVisible() const { return m_button->ButtonVisible(); }
    void setButtonVisible(bool visible) { m_button->setButtonVisible(visible); }
    int ButtonWidth() const { return m_button->ButtonWidth(); }
    void setButtonWidth(int width) { m_button->setButtonWidth(width); }

    TNotifyEvent OnButtonClick;
    // Focuses the edit when it can, then runs OnButtonClick; what that raises travels on.
    void ButtonClick();

protected:
    bool KeyDown(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void clicked();
    TKyEditButton* m_button;
};

// The data-aware combo box: its text (or chosen item) goes into the field. A list (csDropDownList)
// stands on the item of the field's text, in that letter case or else in any.
class TKyDBComboBox : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyDBComboBox(QWidget* parent = nullptr);
    ~TKyDBComboBox() override;

    QComboBox* ComboBox() const { return m_combo; }
    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    ::Field* Field() const { return m_link->Field(); }
    TKyFieldDataLink* DataLink() const { return m_link.get(); }

    TComboBoxStyle Style() const { return m_style; }
    void setStyle(TComboBoxStyle style);
    QStringList Items() const;
    void setItems(const QStringList& items);
    int ItemIndex() const;
    void setItemIndex(int index);
    // The box's own text.
    QString Text() const;
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void setReadOnly(bool readOnly);

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool colorDisabled() const override;
    void applyColor(const QColor& color) override;

private:
    void dataChange();
    void updateData();
    void userChanged();
    void showText(const QString& text);

    QComboBox* m_combo;
    TComboBoxStyle m_style = csDropDown;
    bool m_showing = false;
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};

class TKyDBMemo;

class TKyDBInnerMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TKyDBInnerMemo(TKyDBMemo* owner);
    void detach() { m_owner = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    TKyDBMemo* m_owner;
};

// The data-aware memo; label at the left of its top edge.
class TKyDBMemo : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyDBMemo(QWidget* parent = nullptr);
    ~TKyDBMemo() override;

    QPlainTextEdit* Memo() const { return m_memo; }
    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    ::Field* Field() const { return m_link->Field(); }
    TKyFieldDataLink* DataLink() const { return m_link.get(); }

    QString Text() const;
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void setReadOnly(bool readOnly);

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    void changed();

protected:
    friend class TKyDBInnerMemo;
    bool colorDisabled() const override;

private:
    void dataChange();
    void updateData();
    bool startEdit();
    void doExit();

    TKyDBInnerMemo* m_memo;
    bool m_showing = false;
    bool m_crlf = false; // the field's text breaks its lines with CR LF
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};

// The look-up combo box: the field holds a key of another dataset (ListSource); the box shows
// that record's ListField and choosing another record writes its KeyField into the field.
class TKyDBLookupComboBox : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyDBLookupComboBox(QWidget* parent = nullptr);
    ~TKyDBLookupComboBox() override;

    QComboBox* ComboBox() const { return m_combo; }
    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    ::Field* Field() const { return m_link->Field(); }
    TKyFieldDataLink* DataLink() const { return m_link.get(); }

    ::DataSource* ListSource() const { return m_listSource; }
    void setListSource(::DataSource* source);
    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString& name);
    // The list dataset's field shown (the first of a ";"-separated list).
    QString ListField() const { return m_listField; }
    void setListField(const QString& names);
    // The key of the record shown (Null when none).
    Variant KeyValue() const { return m_keyValue; }
    QString Text() const;
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void setReadOnly(bool readOnly);

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    void changed();

protected:
    bool colorDisabled() const override;
    void applyColor(const QColor& color) override;

private:
    void loadList();
    void dataChange();
    void chosen(int index);
    void showKey();

    QComboBox* m_combo;
    QPointer<::DataSource> m_listSource;
    QMetaObject::Connection m_listConnections[3];
    QString m_keyField;
    QString m_listField;
    std::vector<Variant> m_keys;
    Variant m_keyValue;
    bool m_showing = false;
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};

// The data-aware label: the field's display text.
class TKyDBText : public QLabel {
    Q_OBJECT
public:
    explicit TKyDBText(QWidget* parent = nullptr);

    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    ::Field* Field() const { return m_link->Field(); }

    enum TTextLayout { tlTop, tlCenter, tlBottom };
    TTextLayout Layout() const { return m_layout; }
    void setLayout(TTextLayout layout);

private:
    void dataChange();
    TTextLayout m_layout = tlTop;
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};

// The data-aware check box: the field holds ValueChecked or ValueUnchecked (a boolean field its
// truth value). Each may list several values separated by ";" (the first is written). A click
// puts the dataset into edit and writes the field at once.
class TKyDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TKyDBCheckBox(QWidget* parent = nullptr);

    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    ::Field* Field() const { return m_link->Field(); }
    QString ValueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString& value);
    QString ValueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString& value);
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

protected:
    void nextCheckState() override;

private:
    void dataChange();
    void updateData();

    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};

// The data-aware radio group: one button per item; the field holds the chosen item's value
// (Values, or the item's text when there are fewer values). A click writes the field at once.
class TKyDBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TKyDBRadioGroup(QWidget* parent = nullptr);

    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    ::Field* Field() const { return m_link->Field(); }
    QStringList Items() const { return m_items; }
    void setItems(const QStringList& items);
    QStringList Values() const { return m_values; }
    void setValues(const QStringList& values);
    int ItemIndex() const;
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }
    QAbstractButton* Button(int index) const;

signals:
    // The user chose an item, and it is written to the field.
    void changed();

private:
    QString valueOf(int index) const;
    void dataChange();
    void updateData();
    void clicked(int index);

    QButtonGroup* m_group;
    QStringList m_items;
    QStringList m_values;
    bool m_showing = false;
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};
