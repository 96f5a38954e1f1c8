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

#include <QLineEdit>
#include <QString>
#include <QWidget>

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
// The first steps of validating: blanks trimmed at both ends (TrimText), then a text of digits
// only left-filled with zeros to StrZero characters, or cut to them (StrZero above 0).
QString KyPrepareText(const QString& Text, bool TrimText, int StrZero);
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
    // A key before the editor handles it: true when the edit used it.
    virtual bool KeyDown(QKeyEvent* event);
    virtual void DoEnter();
    virtual void DoExit();
    bool colorDisabled() const override;
    // The text painted while unfocused: DisplayText in the edit's case, masked by PasswordChar.
    QString paintedText() const;

private:
    void textChanged(const QString& text);
    QString cased(const QString& text) const;

    TKyInnerEdit* m_edit;
    TAlignment m_alignment = TAlignment::Left;
    TKyDataType m_dataType = dtString;
    QString m_displayFormat;
    bool m_required = false;
    int m_strZero = 0;
    bool m_trimText = true;
    bool m_validateOnExit = true;
    QString m_validChars;
    bool m_autoSelect = true;
    TEditCharCase m_charCase = ecNormal;
    QChar m_passwordChar;
    bool m_validated = false;
    // Entered and not yet left: a focus-out without a focus-in before it is no exit.
    bool m_entered = false;
};
