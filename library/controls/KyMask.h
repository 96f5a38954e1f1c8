#pragma once

// Edit masks. The system's masks are written in the platform's mask language ("!\(99\)9999-9999;0;_",
// ">lll-0a00;1; "), where 0 is a required digit and 9 an optional one (the reverse of Qt's input
// masks); ConvertEditMask is the one place that turns them into Qt's. TKyMaskEdit is the labelled
// edit that takes such a mask.

#include "KyControls.h"

#include <QLineEdit>
#include <QList>
#include <QString>

// A mask of the platform: sections "mask;save literals;blank".
struct TKyEditMask {
    QString inputMask;        // for QLineEdit::setInputMask (empty: no mask)
    bool saveLiterals = true; // second section not "0": the value keeps the literal characters
    QChar blank = QLatin1Char('_');
    QList<bool> literals; // per character of the displayed text: a literal of the mask
};

// Character by character: L/l letter (required/optional) -> A/a, A/a letter or digit -> N/n,
// C/c any character -> X/x, 0 required digit -> 9, 9 optional digit -> 0, # digit or sign -> #,
// > upper case, < lower case, <> no case change -> !, \x the literal x, : and / the time and date
// separators, _ a blank literal; "!" (optional characters as leading blanks) has no Qt equivalent
// and is dropped; any other character is a literal, escaped when Qt's masks give it a meaning.
TKyEditMask ConvertEditMask(const QString& editMask);
// The value of a masked edit's displayed text as the platform gives it: unfilled positions as
// blanks, the literals kept only when the mask saves them.
QString MaskedText(const TKyEditMask& mask, const QString& displayText);

// The labelled mask edit: DisabledColor while disabled or read-only.
class TKyMaskEdit : public QLineEdit, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKyMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return m_editMask; }
    void setEditMask(const QString& mask);
    // The value: with the mask, as MaskedText gives it; without, the plain text.
    QString Text() const;
    // The text as shown, blanks and literals included.
    QString EditText() const { return displayText(); }
    bool ReadOnly() const { return isReadOnly(); }
    void setReadOnly(bool readOnly);

protected:
    bool colorDisabled() const override;

private:
    QString m_editMask;
    TKyEditMask m_mask;
};
