#pragma once

#include <QObject>
#include <QString>

class KyInputDlgForm;
class QPushButton;
class TKyPassEdit;

// Asks for a new password twice; OK needs a password and the same text repeated exactly.
class TKyPasswordDlg : public QObject {
public:
    explicit TKyPasswordDlg(QObject* owner = nullptr);
    ~TKyPasswordDlg() override;

    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int maxLength) { FMaxLength = maxLength; }
    // The typed password, after OK.
    QString Password() const { return FPassword; }

    // True when closed with OK.
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    TKyPassEdit* PasswordEdit() const;
    TKyPassEdit* RepeatEdit() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    // True on OK, with the password written back.
    static bool ClassExecute(QString& Password, int MaxLength);

private:
    class Window;

    int FMaxLength = 0;
    QString FPassword;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
