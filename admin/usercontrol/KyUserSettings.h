#pragma once

// The texts of the user-control component: every caption and message its windows and boxes show,
// one object per group. SetDefaultTexts gives each text that is still empty its default; texts
// with "%s" or "%d" are filled by the operation that shows them, "&" marks a caption's shortcut.

#include <QString>
#include <QStringList>

struct TChangePassError {
    QString InvalidCurrentPassword;
    QString NewPasswordError;
    QString NewEqualCurrent;
    QString PasswordRequired;
    QString MinPasswordLength;
    QString InvalidNewPassword;
};

struct TUserCommonMSG {
    QString BlankPassword;
    QString PasswordChanged;
    QString InvalidLogin;
    QString MaxLoginAttemptsError;
    QString AutoLogonError;
    // ":user" is replaced by the initial login.
    QStringList InitialMessage;
    TChangePassError ChangePasswordError;
};

struct TLoginFormMSG {
    QString WindowCaption;
    QString LabelUser;
    QString LabelPassword;
    QString BtOk;
    QString BtCancel;
};

struct TCadUserFormMSG {
    QString WindowCaption;
    QString LabelDescription;
    QString ColName;
    QString ColLogin;
    QString ColEmail;
    QString BtAdd;
    QString BtChange;
    QString BtDelete;
    QString BtRights;
    QString BtPassword;
    QString BtClose;
    // Followed by the user's name between double quotes and "?".
    QString PromptDelete;
};

struct TProfileUserFormMSG {
    QString WindowCaption;
    QString LabelDescription;
    QString ColProfile;
    QString BtAdd;
    QString BtChange;
    QString BtDelete;
    QString BtRights;
    QString BtClose;
    // Followed by the profile between double quotes and ". Confirma excluir?".
    QString PromptDelete;
};

struct TAddUserFormMSG {
    QString WindowCaption;
    QString LabelAdd;
    QString LabelChange;
    QString LabelName;
    QString LabelLogin;
    QString LabelEmail;
    QString LabelPerfil;
    QString CheckPrivileged;
    QString BtSave;
    QString BtCancel;
};

struct TAddProfileFormMSG {
    QString WindowCaption;
    QString LabelAdd;
    QString LabelChange;
    QString LabelName;
    QString BtSave;
    QString BtCancel;
};

struct TPermissFormMSG {
    QString WindowCaption;
    QString LabelUser;
    QString LabelProfile;
    QString PageMenu;
    QString PageActions;
    QString BtUnlock;
    QString BtLock;
    QString BtSave;
    QString BtCancel;
};

struct TTrocaSenhaFormMSG {
    QString WindowCaption;
    QString LabelDescription;
    QString LabelCurrentPassword;
    QString LabelNewPassword;
    QString LabelConfirm;
    QString BtSave;
    QString BtCancel;
};

struct TResetPassword {
    // Followed by the login between double quotes.
    QString WindowCaption;
    QString LabelPassword;
};

struct TLogControlFormMSG {
    QString WindowCaption;
    QString LabelDescription;
    QString LabelUser;
    QString LabelDate;
    QString LabelLevel;
    QString ColLevel;
    QString ColMessage;
    QString ColUser;
    QString ColDate;
    QString BtFilter;
    QString BtDelete;
    QString BtClose;
    QString PromptDelete;
};

// Texts of message windows between users, which this program does not have; they take defaults
// too but are never shown.
struct TAppMessagesMSG {
    QString MsgsForm_BtNew, MsgsForm_BtReplay, MsgsForm_BtForward, MsgsForm_BtDelete, MsgsForm_WindowCaption,
        MsgsForm_ColFrom, MsgsForm_ColSubject, MsgsForm_ColDate, MsgsForm_PromptDelete;
    QString MsgRec_BtClose, MsgRec_WindowCaption, MsgRec_Title, MsgRec_LabelFrom, MsgRec_LabelDate, MsgRec_LabelSubject,
        MsgRec_LabelMessage;
    QString MsgSend_BtSend, MsgSend_BtCancel, MsgSend_WindowCaption, MsgSend_Title, MsgSend_GroupTo, MsgSend_RadioUser,
        MsgSend_RadioAll, MsgSend_GroupMessage;
};

class TUserSettings {
public:
    TUserSettings() { SetDefaultTexts(); }

    TUserCommonMSG CommonMessages;
    TLoginFormMSG Login;
    TCadUserFormMSG UsersForm;
    TProfileUserFormMSG UsersProfile;
    TAddUserFormMSG AddChangeUser;
    TAddProfileFormMSG AddChangeProfile;
    TPermissFormMSG Rights;
    TTrocaSenhaFormMSG ChangePassword;
    TResetPassword ResetPassword;
    TLogControlFormMSG Log;
    TAppMessagesMSG AppMessages;

    // Every text that is empty takes its default.
    void SetDefaultTexts();
};
