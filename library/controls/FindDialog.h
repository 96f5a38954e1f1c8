#pragma once

// The platform's modeless find dialog: a text, the direction, and Find Next, which runs OnFind
// each time; it keeps the last text and direction while it lives. The replace dialog asks for
// the text and its replacement and hands both back from Execute.

#include "DBGrid.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

enum TFindOption { frDown, frMatchCase, frWholeWord, frHideMatchCase, frHideWholeWord, frHideUpDown };
using TFindOptions = TSet<TFindOption>;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* owner = nullptr);

    QString FindText() const;
    void setFindText(const QString& text);
    // frDown, frMatchCase and frWholeWord follow what the user chose.
    TFindOptions Options() const;
    void setOptions(TFindOptions options);

    // Shows the dialog without a modal loop (or brings it to the front).
    void Execute();

    std::function<void(TFindDialog&)> OnFind;

private:
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QGroupBox* m_direction;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
};

class TReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* owner = nullptr);

    QString FindText() const;
    void setFindText(const QString& text);
    QString ReplaceText() const;
    void setReplaceText(const QString& text);

    // Modal; true when the user chose "&Substituir" (Cancel and Esc replace nothing). The texts
    // stay for the next call.
    bool Execute();

private:
    QLineEdit* m_text;
    QLineEdit* m_replace;
    QPushButton* m_ok;
};
