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
    KyInputDlgForm* Form() const { return FForm; }
    TKyPassEdit* PasswordEdit() const { return FEdtPassword; }
    TKyPassEdit* RepeatEdit() const { return FEdtRepeat; }
    QPushButton* OkButton() const { return FBtnOk; }
    QPushButton* CancelButton() const { return FBtnCancel; }

    // True on OK, with the password written back.
    static bool ClassExecute(QString& Password, int MaxLength);

private:
    void closeQuery();

    int FMaxLength = 0;
    QString FPassword;

    KyInputDlgForm* FForm = nullptr;
    TKyPassEdit* FEdtPassword = nullptr;
    TKyPassEdit* FEdtRepeat = nullptr;
    QPushButton* FBtnOk = nullptr;
    QPushButton* FBtnCancel = nullptr;
};
