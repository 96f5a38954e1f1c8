// The data module's command queue for the terminal-server agent: commands are only written to
// KyWinCmd with a control digest; the agent outside the system checks and runs them.

#include "DataModule.h"

#include "Exception.h"
#include "KyMD5.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "uConfigLocal.h"
#include "uPrograma.h"

#include <QRegularExpression>

namespace {

// Builds the Windows NET commands that create, update or delete a terminal-server account and
// stores them as rows. CadastrarUsuarioTS and ExcluirUsuarioTS check their arguments first,
// because the values are then pasted between double quotes into command text. Both end in
// KyWinCmd, which needs CalcMD5 and thus the station's eight-digit control number: without it an
// error is raised and nothing is queued.
const QString CRLF = QStringLiteral("\r\n");

// What the command interpreter acts on inside a quoted value, and what would end the line.
bool valorSeguro(const QString& v)
{
    static const QRegularExpression proibidos(QStringLiteral("[\"%!^&|<>\\r\\n]"));
    return !v.contains(proibidos);
}

void verificarLogin(const QString& Login)
{
    static const QRegularExpression permitido(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (!permitido.match(Login).hasMatch())
        RaiseError(QStringLiteral("Login inválido para a conta do servidor de terminais: use apenas letras, números, "
                                  "ponto, sublinhado e hífen."));
}

void verificarSenhaENome(const QString& Senha, const QString& Nome)
{
    const QString caracteres = QStringLiteral("(\", %, !, ^, &, |, <, > ou quebra de linha)");
    if (!valorSeguro(Senha))
        RaiseError(QStringLiteral("A senha contém caracteres não permitidos na conta do servidor de terminais ")
                   + caracteres + QLatin1Char('.'));
    if (!valorSeguro(Nome))
        RaiseError(QStringLiteral("O nome contém caracteres não permitidos na conta do servidor de terminais ")
                   + caracteres + QLatin1Char('.'));
}

QString comandoUsuario(const QString& Login, const QString& Senha, const QString& Nome, const QString& sufixo)
{
    // The arg overload with several strings fills all the markers in one pass, so text that came
    // in with one value is not searched again for markers.
    return QStringLiteral("NET USER \"%1\" \"%2\" /PASSWORDCHG:NO /EXPIRES:NEVER /FULLNAME:\"%3\" /COMMENT:\"%4\"%5")
        .arg(Login, Senha, Nome, QString::fromLatin1(TituloAplicacao), sufixo);
}

QString numeroControleFila()
{
    return GetConfigLocal().ReadString(QStringLiteral("ControleFilaComandos")).trimmed();
}

} // namespace

bool TDM::FilaComandosConfigurada()
{
    // Any non-blank setting counts as configured here. The eight-digit format is tested only in
    // CalcMD5, so a value such as 123 gives true here and an error when a command is queued.
    return !numeroControleFila().isEmpty();
}

QString TDM::CalcMD5(const QString& S)
{
    const QString numero = numeroControleFila();
    static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
    if (!oitoDigitos.match(numero).hasMatch())
        RaiseError(QStringLiteral("O número de controle da fila de comandos não está configurado nesta estação "
                                  "(ControleFilaComandos, oito dígitos)."));
    return MD5DigestToHex(MD5String(S + numero));
}

void TDM::KyWinCmd(const QString& Comando)
{
    // The digest covers the plain command text, not the hexadecimal form stored beside it.
    // Computing it first also lets a missing control number stop the insert.
    const QString controle = CalcMD5(Comando);
    KyExecSQL(Connection, QStringLiteral("INSERT INTO KyWinCmd(Comando, Controle) VALUES(:Comando, :Controle)"),
              {{"Comando", StrToHex(Comando), ftMemo}, {"Controle", controle}});
}

void TDM::CadastrarUsuarioTS(const QString& Login, const QString& Senha, const QString& Nome)
{
    verificarLogin(Login);
    verificarSenhaENome(Senha, Nome);
    // The script first tries to change the account. IF ERRORLEVEL 2 is true for 2 or higher, so
    // that failure jumps to :Novo, which adds the account and moves it from the first group to the
    // second; any lower result goes to :Fim and leaves the groups alone.
    const QStringList linhas = {
        comandoUsuario(Login, Senha, Nome, QString()),
        QStringLiteral("IF ERRORLEVEL 2 GOTO :Novo"),
        QStringLiteral("GOTO :Fim"),
        QStringLiteral(":Novo"),
        comandoUsuario(Login, Senha, Nome, QStringLiteral(" /ADD")),
        QStringLiteral("NET LOCALGROUP \"%1\" \"%2\" /DELETE").arg(QStringLiteral("Usuários"), Login),
        QStringLiteral("NET LOCALGROUP \"%1\" \"%2\" /ADD")
            .arg(QStringLiteral("Usuários da área de trabalho remota"), Login),
        QStringLiteral(":Fim"),
    };
    KyWinCmd(linhas.join(CRLF) + CRLF);
}

void TDM::ExcluirUsuarioTS(const QString& Login)
{
    verificarLogin(Login);
    KyWinCmd(QStringLiteral("NET USER \"%1\" /DELETE").arg(Login));
}
