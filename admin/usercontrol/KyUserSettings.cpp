/*
 * Fills the component's user-visible texts with their Portuguese defaults. The constructor of
 * TUserSettings calls SetDefaultTexts, so a new object starts complete. The owner may then replace
 * texts, and a later call fills only those that are empty at that moment. The groups don't depend
 * on each other, so the order of the assignments is free. No text is formatted here: the
 * placeholders, shortcut marks and trailing spaces in the literals are a contract with the code
 * that shows them.
 */
#include "KyUserSettings.h"

namespace {

// Changes the text in place and only when it is empty, which lets SetDefaultTexts run again
// without losing a customised text. A text cleared on purpose gets its default back at the next
// call; a single space counts as text and stays. The literals hold accented letters, so the bytes
// are read as UTF-8 and the source must be saved in that encoding.
void padrao(QString& texto, const char* valor)
{
    if (texto.isEmpty())
        texto = QString::fromUtf8(valor);
}

} // namespace

void TUserSettings::SetDefaultTexts()
{
    // A reference, like the other short names below: the defaults must land in the member itself,
    // and a copy would be dropped at the end of the method.
    TUserCommonMSG& c = CommonMessages;
    padrao(c.BlankPassword, "Retirada senha do login %s");
    padrao(c.PasswordChanged, "Senha alterada com sucesso!");
    padrao(c.InvalidLogin, "Usuário ou Senha inválidos!");
    // Keep exactly one %d here, since the number of attempts is put in its place; the same goes
    // for the minimum length in MinPasswordLength below, and for %s, the login, in BlankPassword.
    padrao(c.MaxLoginAttemptsError,
           "%d Tentativas de login inválido. Por motivos de segunça o \r\nsistema será fechado.");
    padrao(c.AutoLogonError, "Falha de auto-logon!\r\nInforme um usuário e senha válidos.");
    // The list is tested as a whole, not line by line: a list with a single blank line counts as
    // filled and is kept. The empty strings are blank lines between the paragraphs. With an
    // initial login of ana the third line is shown as "Usuário : ana".
    if (c.InitialMessage.isEmpty())
        c.InitialMessage = {QStringLiteral("ATENÇÃO Login inicial:"), QString(), QStringLiteral("Usuário : :user"),
                            QString(), QStringLiteral("Defina as permissões para este usuário.")};
    TChangePassError& e = c.ChangePasswordError;
    padrao(e.InvalidCurrentPassword, "Senha atual não confere!");
    padrao(e.NewPasswordError, "Os campos: Nova senha e confirmação de senha devem ser iguais.");
    padrao(e.NewEqualCurrent, "Nova senha igual a senha atual");
    padrao(e.PasswordRequired, "A Senha é obrigatória");
    padrao(e.MinPasswordLength, "A senha deve conter no mínimo %d caracteres");
    padrao(e.InvalidNewPassword, "Proibido utilizar senhas obvias!");

    padrao(Login.WindowCaption, "Login");
    padrao(Login.LabelUser, "Usuário");
    padrao(Login.LabelPassword, "Senha");
    padrao(Login.BtOk, "OK");
    padrao(Login.BtCancel, "&Cancelar");

    TCadUserFormMSG& u = UsersForm;
    padrao(u.WindowCaption, "Segurança");
    padrao(u.LabelDescription, "Cadastro de usuários");
    padrao(u.ColName, "Nome");
    padrao(u.ColLogin, "Login");
    padrao(u.ColEmail, "Email");
    padrao(u.BtAdd, "&Adicionar");
    // The shortcut letter avoids the A already used by "&Adicionar", as it does in "A&cessos". The
    // six buttons of this window use A, L, E, C, S and F; a new caption needs a letter outside
    // these, or the shortcut becomes ambiguous.
    padrao(u.BtChange, "A&lterar");
    padrao(u.BtDelete, "&Excluir");
    padrao(u.BtRights, "A&cessos");
    padrao(u.BtPassword, "&Senha");
    padrao(u.BtClose, "&Fechar");
    // The space at the end belongs to the text, because the quoted name follows directly: for Ana
    // the question reads: Confirma excluir o usuário "Ana"?
    padrao(u.PromptDelete, "Confirma excluir o usuário ");

    TProfileUserFormMSG& p = UsersProfile;
    padrao(p.WindowCaption, "Segurança");
    padrao(p.LabelDescription, "Perfil de usuários");
    padrao(p.ColProfile, "Perfil");
    padrao(p.BtAdd, "&Adicionar");
    padrao(p.BtChange, "A&lterar");
    padrao(p.BtDelete, "&Excluir");
    padrao(p.BtRights, "A&cessos");
    padrao(p.BtClose, "&Fechar");
    // Only the first half of a question. For the profile Caixa the box reads: Existem usuários com
    // o perfil "Caixa". Confirma excluir? A replacement text must still read well with that
    // ending.
    padrao(p.PromptDelete, "Existem usuários com o perfil ");

    TAddUserFormMSG& a = AddChangeUser;
    padrao(a.WindowCaption, "Cadastro de usuários");
    padrao(a.LabelAdd, "Adicionar usuário");
    padrao(a.LabelChange, "Alterar usuário");
    padrao(a.LabelName, "Nome");
    padrao(a.LabelLogin, "Login");
    padrao(a.LabelEmail, "Email");
    padrao(a.LabelPerfil, "Perfil");
    padrao(a.CheckPrivileged, "Usuário privilegiado");
    padrao(a.BtSave, "&Gravar");
    padrao(a.BtCancel, "Cancelar");

    padrao(AddChangeProfile.WindowCaption, "Perfil de usuários");
    padrao(AddChangeProfile.LabelAdd, "Adicionar perfil");
    padrao(AddChangeProfile.LabelChange, "Alterar perfil");
    padrao(AddChangeProfile.LabelName, "Descrição");
    padrao(AddChangeProfile.BtSave, "&Gravar");
    padrao(AddChangeProfile.BtCancel, "Cancelar");

    padrao(Rights.WindowCaption, "Segurança");
    padrao(Rights.LabelUser, "Permissões do usuário");
    padrao(Rights.LabelProfile, "Permissões do perfil");
    padrao(Rights.PageMenu, "Itens do menu");
    padrao(Rights.PageActions, "Ações");
    padrao(Rights.BtUnlock, "&Liberar");
    padrao(Rights.BtLock, "&Bloquear");
    padrao(Rights.BtSave, "&Gravar");
    padrao(Rights.BtCancel, "&Cancelar");

    padrao(ChangePassword.WindowCaption, "Segurança");
    padrao(ChangePassword.LabelDescription, "Trocar senha");
    padrao(ChangePassword.LabelCurrentPassword, "Senha atual");
    padrao(ChangePassword.LabelNewPassword, "Nova senha");
    padrao(ChangePassword.LabelConfirm, "Confirmação de senha");
    padrao(ChangePassword.BtSave, "&Gravar");
    padrao(ChangePassword.BtCancel, "Cancelar");

    // Ends in a space for the same reason as the delete prompts: the quoted login is appended to
    // it.
    padrao(ResetPassword.WindowCaption, "Definir senha do usuário: ");
    padrao(ResetPassword.LabelPassword, "Senha: ");

    TLogControlFormMSG& l = Log;
    padrao(l.WindowCaption, "Segurança");
    padrao(l.LabelDescription, "Log do sistema");
    padrao(l.LabelUser, "Usuário");
    padrao(l.LabelDate, "Data");
    padrao(l.LabelLevel, "Nível mínimo");
    padrao(l.ColLevel, "Nível");
    padrao(l.ColMessage, "Mensagem");
    padrao(l.ColUser, "Usuário");
    padrao(l.ColDate, "Data");
    padrao(l.BtFilter, "&Aplicar filtro");
    padrao(l.BtDelete, "&Excluir log");
    padrao(l.BtClose, "&Fechar");
    padrao(l.PromptDelete, "Confirma excluir todos os registros de log selecionados?");

    TAppMessagesMSG& m = AppMessages;
    padrao(m.MsgsForm_BtNew, "&Nova mensagem");
    padrao(m.MsgsForm_BtReplay, "&Responder");
    padrao(m.MsgsForm_BtForward, "E&ncaminhar");
    padrao(m.MsgsForm_BtDelete, "&Excluir");
    padrao(m.MsgsForm_WindowCaption, "Mensagens do sistema");
    padrao(m.MsgsForm_ColFrom, "Remetente");
    padrao(m.MsgsForm_ColSubject, "Assunto");
    padrao(m.MsgsForm_ColDate, "Data");
    padrao(m.MsgsForm_PromptDelete, "Confirma excluir as mensagens selecionadas?");
    padrao(m.MsgRec_BtClose, "&Fechar");
    padrao(m.MsgRec_WindowCaption, "Mensagem");
    padrao(m.MsgRec_Title, "Mensagem recebida");
    padrao(m.MsgRec_LabelFrom, "De:");
    padrao(m.MsgRec_LabelDate, "Data");
    padrao(m.MsgRec_LabelSubject, "Assunto");
    padrao(m.MsgRec_LabelMessage, "Mensagem");
    padrao(m.MsgSend_BtSend, "&Enviar");
    padrao(m.MsgSend_BtCancel, "&Cancelar");
    padrao(m.MsgSend_WindowCaption, "Mensagem");
    padrao(m.MsgSend_Title, "Enviar nova mensagem");
    padrao(m.MsgSend_GroupTo, "Para");
    padrao(m.MsgSend_RadioUser, "Usuário :");
    padrao(m.MsgSend_RadioAll, "Todos");
    padrao(m.MsgSend_GroupMessage, "Mensagem");
}
