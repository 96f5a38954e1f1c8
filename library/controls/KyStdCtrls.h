#pragma once

// The library's standard input controls: the typed single-line edit with which forms take values
// (TKyEdit), the edit with a search button, spin edit, guarded password edit, combo box, list box
// and memo, each with its caption label, linked controls and enabled/disabled colours; and plain
// classes that only give forms library names for the platform's widgets.

#include "Currency.h"
#include "DateTime.h"
#include "Field.h"
#include "KyControls.h"
#include "KyTypes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;
class QListWidget;
class QMimeData;
class QSpinBox;

// ---- The typed text of an edit (no widget needed) ----

// Whether the character may be typed into an edit of the kind. Control characters (below 32, and
// DEL) always may; for the typed kinds nothing above code 255 may. dtString accepts anything when
// ValidChars is empty, else only the characters in it.
bool KyIsValidChar(TKyDataType DataType, QChar Ch, const QString& ValidChars = {});
// The text rewritten in the canonical form of the kind (an empty text stays empty); a text that
// does not read as the kind raises its conversion error.
QString KyConvertText(TKyDataType DataType, const QString& Text);
// What an unfocused edit shows: the value through DisplayFormat, or in the kind's default form;
// the text as typed when it does not read as the kind.
QString KyDisplayText(TKyDataType DataType, const QString& DisplayFormat, const QString& Text);
// A code as typed, read as the code it means: full-width letters, digits and signs written as
// their plain characters, the digits of other scripts as 0 to 9, the other blanks (no-break,
// ideographic) as blanks, then blanks and control characters at both ends removed. Codes are then
// compared as the stored codes are written, not through what the column's collation takes as equal.
QString KyTypedCode(const QString& Text);
// The first steps of validating: blanks trimmed at both ends (TrimText), a code read as KyTypedCode
// (Code), then a text of digits only left-filled with zeros to StrZero characters, or cut to them
// (StrZero above 0).
QString KyPrepareText(const QString& Text, bool TrimText, int StrZero, bool Code = false);
// The message for a required edit left empty.
QString KyRequiredMessage(const QString& LabelCaption);

class TKyEdit;

// The single-line editor inside a TKyEdit: hands typed characters, focus changes and painting to
// the edit.
class TKyInnerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TKyInnerEdit(TKyEdit* owner);
    // The edit is being destroyed: from now on a plain editor.
    void detach() { m_owner = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TKyEdit* m_owner;
};

// The typed edit of the forms. It knows the kind of value it holds (DataType): refuses typed
// characters that do not fit it, shows the value through DisplayFormat while it does not have the
// focus, rewrites the text in canonical form when the focus leaves it (Validate), checks required
// input and converts its text to and from typed values. The keypad's decimal key types a comma.
// The control's rectangle is the editor's; its label sits beside it in the same parent.
class TKyEdit : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyEdit(QWidget* parent = nullptr);
    ~TKyEdit() override;

    // The platform editor inside (cursor, selection and the like).
    QLineEdit* Editor() const { return m_edit; }

    QString Text() const;
    void setText(const QString& text);

    // Alignment of the text shown while unfocused; follows DataType when that changes.
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);
    TKyDataType DataType() const { return m_dataType; }
    // Right-aligns the numeric kinds and left-aligns the others.
    void setDataType(TKyDataType type);
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    bool ReadOnly() const;
    void setReadOnly(bool readOnly);
    bool Required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    // Width to which Validate zero-fills a digits-only text (0 to 255; 0 = off).
    int StrZero() const { return m_strZero; }
    void setStrZero(int width);
    bool TrimText() const { return m_trimText; }
    void setTrimText(bool trim) { m_trimText = trim; }
    // The text is a code (KyTypedCode on validating): by default with StrZero or a search button.
    bool CodeText() const { return m_codeText || m_strZero > 0; }
    void setCodeText(bool code) { m_codeText = code; }
    bool ValidateOnExit() const { return m_validateOnExit; }
    void setValidateOnExit(bool v) { m_validateOnExit = v; }
    // dtString only: the characters that may be typed (empty = any).
    QString ValidChars() const { return m_validChars; }
    void setValidChars(const QString& chars) { m_validChars = chars; }
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool autoSelect) { m_autoSelect = autoSelect; }
    int MaxLength() const;
    void setMaxLength(int length);
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase);
    // Shown in place of every character (none by default).
    QChar PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(QChar ch);
    void SelectAll();

    // The form's own check, run last by Validate (sender = the edit); it raises to refuse.
    TNotifyEvent OnValidate;
    // The form's own filter of a typed character, after the edit's own: false discards it, and it
    // may change the character.
    std::function<bool(QChar&)> OnKeyPress;

    // Typed access. Reading an empty edit gives 0 (AsTimeZone raises); an unreadable text raises
    // the conversion error.
    QString AsString() const { return Text(); }
    void setAsString(const QString& value) { setText(value); }
    int AsInteger() const;
    void setAsInteger(int value);
    double AsFloat() const;
    void setAsFloat(double value);
    // Rounded to four decimals.
    Currency AsCurrency() const;
    void setAsCurrency(Currency value);
    TDateTime AsDate() const;
    void setAsDate(TDateTime value);
    TDateTime AsDateTime() const;
    void setAsDateTime(TDateTime value);
    TDateTime AsTime() const;
    void setAsTime(TDateTime value);
    // The time without seconds and milliseconds; written "hh:mm".
    TDateTime AsShortTime() const;
    void setAsShortTime(TDateTime value);
    // Signed minutes of offset; written "+hh:mm".
    int AsTimeZone() const;
    void setAsTimeZone(int minutes);

    QString DisplayText() const;
    bool IsNull() const { return Text().isEmpty(); }
    // False after every change of the text; true after a Validate that ran to its end.
    bool Validated() const { return m_validated; }
    void setValidated(bool validated) { m_validated = validated; }

    // The check run on leaving the edit and by forms before saving: trims, zero-fills, refuses an
    // empty required edit, rewrites the text in canonical form and runs OnValidate. When any of
    // these raises, the edit takes the focus (and selects its text) and the error travels on.
    void Validate();

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    // The text changed (typed or set).
    void changed();
    // The focus came into the edit, or left it (before its validation).
    void entered();
    void exited();

protected:
    friend class TKyInnerEdit;
    // Rewrites the text in canonical form; with `raise` an unreadable text raises, else it stays.
    void ConvertText(bool raise);
    // A typed character: false discards it (after a beep). May change the character (case).
    virtual bool KeyPress(QChar& ch);
    // A key before the editor handles it: true when the edit dealt with it (accepting the event,
    // or ignoring it to pass it on to the form).
    virtual bool KeyDown(QKeyEvent* event);
    virtual void DoEnter();
    virtual void DoExit();
    bool colorDisabled() const override;
    // The text painted while unfocused: DisplayText in the edit's case, masked by PasswordChar.
    QString paintedText() const;

private:
    void textChanged(const QString& text);
    QString cased(const QString& text) const;
    void holdsKind(TKyDataType type);

    TKyInnerEdit* m_edit;
    TAlignment m_alignment = TAlignment::Left;
    TKyDataType m_dataType = dtString;
    QString m_displayFormat;
    bool m_required = false;
    int m_strZero = 0;
    bool m_trimText = true;
    bool m_codeText = false;
    bool m_validateOnExit = true;
    QString m_validChars;
    bool m_autoSelect = true;
    TEditCharCase m_charCase = ecNormal;
    QChar m_passwordChar;
    bool m_validated = false;
    // Entered and not yet left: a focus-out without a focus-in before it is no exit.
    bool m_entered = false;
};

// ---- The button inside an edit ----

// The search button of the combo edits: a small button inside the edit at its right end, with the
// picture, cursor, hint, shortcut and width the form gives. Its default picture is an ellipsis.
class TKyEditButton : public QObject {
    Q_OBJECT
public:
    // `edit` is the editor the button sits in; `top` the button's distance from the editor's
    // inner top edge.
    TKyEditButton(QLineEdit* edit, std::function<void()> click, int top = 0);

    QToolButton* Button() const { return m_button; }
    Qt::CursorShape ButtonCursor() const { return m_cursor; }
    void setButtonCursor(Qt::CursorShape cursor);
    // The picture: ButtonNumGlyphs images side by side (normal, disabled).
    QPixmap ButtonGlyph() const { return m_glyph; }
    void setButtonGlyph(const QPixmap& glyph);
    QString ButtonHint() const;
    void setButtonHint(const QString& hint);
    int ButtonNumGlyphs() const { return m_numGlyphs; }
    void setButtonNumGlyphs(int count);
    QKeySequence ButtonShortCut() const { return m_shortCut; }
    void setButtonShortCut(const QKeySequence& shortCut) { m_shortCut = shortCut; }
    bool ButtonVisible() const { return m_visible; }
    void setButtonVisible(bool visible);
    int ButtonWidth() const { return m_width; }
    void setButtonWidth(int width);

    // The key is the shortcut and the button can be pressed.
    bool isShortCut(const QKeyEvent* event) const;
    // Places the button and keeps the typed text clear of it.
    void Layout();

    // The library's default picture: an ellipsis, normal and disabled.
    static QPixmap defaultGlyph();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateIcon();

    QLineEdit* m_edit;
    QToolButton* m_button;
    int m_top;
    Qt::CursorShape m_cursor = Qt::PointingHandCursor;
    QPixmap m_glyph;
    int m_numGlyphs = 2;
    QKeySequence m_shortCut;
    bool m_visible = true;
    int m_width = 17;
};

// Whether the form takes Enter from the focused control (a default button that can be pressed).
bool FormTakesEnter(const QWidget* control);

// ---- The other labelled input controls ----

// The code edit with a search button: a TKyEdit whose button (or ButtonShortCut, Alt+Down by
// default) runs OnButtonClick; Enter types nothing. Its text is a code (CodeText) unless told not.
class TKyComboEdit : public TKyEdit {
    Q_OBJECT
public:
    explicit TKyComboEdit(QWidget* parent = nullptr);

    QToolButton* Button() const { return m_button->Button(); }
    Qt::CursorShape ButtonCursor() const { return m_button->ButtonCursor(); }
    void setButtonCursor(Qt::CursorShape cursor) { m_button->setButtonCursor(cursor); }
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

    // What the button does (sender = the edit); forms open their search dialog.
    TNotifyEvent OnButtonClick;
    // Takes the focus (when the edit can, is a tab stop and is showing), runs OnButtonClick, then
    // selects the text (AutoSelect). What OnButtonClick raises travels on.
    void ButtonClick();

protected:
    bool KeyPress(QChar& ch) override;
    bool KeyDown(QKeyEvent* event) override;

private:
    void clicked();

    TKyEditButton* m_button;
};

// The spin edit. It leaves Enter and Escape to the form (default and cancel buttons).
class TKySpinEdit : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKySpinEdit(QWidget* parent = nullptr);

    QSpinBox* SpinBox() const { return m_spin; }
    int Value() const;
    void setValue(int value);
    // Both 0: no limits.
    int MinValue() const { return m_min; }
    void setMinValue(int value);
    int MaxValue() const { return m_max; }
    void setMaxValue(int value);
    int Increment() const;
    void setIncrement(int increment);
    bool ReadOnly() const;
    // The colour is brought up to date on every assignment.
    void setReadOnly(bool readOnly);

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    void changed();

protected:
    bool colorDisabled() const override;

private:
    void applyRange();

    QSpinBox* m_spin;
    int m_min = 0;
    int m_max = 0;
};

class TKyCustomPassEdit;

// The editor inside a password edit. It never holds the password: only one mask character per
// character of it, and every change the user makes goes to the password edit's own copy.
class TKyPassInner : public QLineEdit {
    Q_OBJECT
public:
    explicit TKyPassInner(TKyCustomPassEdit* owner);
    void showMask(int length, QChar maskChar, int cursor);
    void detach() { m_owner = nullptr; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The text the editor must show; anything else (a paste or drop of the platform's own) is undone.
    QString m_shown;
    TKyCustomPassEdit* m_owner;
};

// The guarded password edit: the password lives in the control's own memory and is handed out
// only through Text/AsString. The editor shows mask characters, the clipboard and drag and drop
// get nothing of it, and accessibility reports no value.
class TKyCustomPassEdit : public QWidget {
    Q_OBJECT
public:
    explicit TKyCustomPassEdit(QWidget* parent = nullptr);
    ~TKyCustomPassEdit() override;

    QLineEdit* Editor() const { return m_edit; }
    // The character shown for each character of the password ("*"); a null one keeps "*".
    QChar PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(QChar ch);
    QString Text() const { return m_text; }
    void setText(const QString& text);
    QString AsString() const { return m_text; }
    void setAsString(const QString& text) { setText(text); }
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool ReadOnly() const;
    virtual void setReadOnly(bool readOnly);
    void SelectAll();
    void Clear() { setText(QString()); }

signals:
    void changed();

private:
    friend class TKyPassInner;
    // The user's edit: the range [start, start + length) of the password becomes `text`.
    void replace(int start, int length, const QString& text);

    TKyPassInner* m_edit;
    QString m_text;
    QChar m_passwordChar = QLatin1Char('*');
    int m_maxLength = 0;
};

class TKyPassEdit : public TKyCustomPassEdit, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyPassEdit(QWidget* parent = nullptr);
    void setReadOnly(bool readOnly) override;

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

protected:
    bool colorDisabled() const override;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

// The combo box; its colour follows the enabled state only.
class TKyComboBox : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyComboBox(QWidget* parent = nullptr);

    QComboBox* ComboBox() const { return m_combo; }
    TComboBoxStyle Style() const { return m_style; }
    void setStyle(TComboBoxStyle style);
    QStringList Items() const;
    void setItems(const QStringList& items);
    // An item with an object (any value) kept with it.
    void AddItem(const QString& text, const QVariant& object = {});
    QVariant Objects(int index) const;
    int Count() const;
    void Clear();
    int ItemIndex() const;
    void setItemIndex(int index);
    QString Text() const;
    void setText(const QString& text);
    int MaxLength() const;
    void setMaxLength(int length);

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    // The user chose an item or typed.
    void changed();

protected:
    void applyColor(const QColor& color) override;

private:
    QComboBox* m_combo;
    TComboBoxStyle m_style = csDropDown;
};

// The list box; label at the left of its top edge; colour follows the enabled state only.
class TKyListBox : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyListBox(QWidget* parent = nullptr);

    QListWidget* ListBox() const { return m_list; }
    QStringList Items() const;
    void setItems(const QStringList& items);
    void AddItem(const QString& text, const QVariant& object = {});
    QVariant Objects(int index) const;
    int Count() const;
    void Clear();
    int ItemIndex() const;
    void setItemIndex(int index);

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    void changed();

private:
    QListWidget* m_list;
};

// A list box whose items each carry a check box, with the commands that check or uncheck them all.
class TKyCheckListBox : public TKyListBox {
    Q_OBJECT
public:
    explicit TKyCheckListBox(QWidget* parent = nullptr) : TKyListBox(parent) {}

    void AddItem(const QString& text, bool checked);
    bool Checked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
    // The texts of the checked items, in list order.
    QStringList CheckedItems() const;
};

// The memo; label at the left of its top edge.
class TKyMemo : public QWidget, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyMemo(QWidget* parent = nullptr);

    QPlainTextEdit* Memo() const { return m_memo; }
    QString Text() const;
    void setText(const QString& text);
    QStringList Lines() const;
    void setLines(const QStringList& lines);
    bool ReadOnly() const;
    void setReadOnly(bool readOnly);
    bool WordWrap() const;
    void setWordWrap(bool wrap);

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

signals:
    void changed();

protected:
    bool colorDisabled() const override;

private:
    QPlainTextEdit* m_memo;
};

// ---- Library names for the platform's widgets ----

class TKyLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

class TKyButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class TKyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};

class TKyRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
};

class TKyGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
};

class TKyBitBtn : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class TKySpeedButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

class TKyStringGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
};

class TKyJvxSplitter : public QSplitter {
    Q_OBJECT
public:
    using QSplitter::QSplitter;
};

// A memo that keeps its text in one case (CharCase), typed or pasted.
class TKyCaseMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QString cased(const QString& text) const;
    TEditCharCase m_charCase = ecNormal;
};
