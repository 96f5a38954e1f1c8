/*
 * Turns the composer's entries into mail: it picks the server settings, splits address cells into
 * recipients, resolves the sender and runs the send loop. Failures before the loop, such as a
 * sender without an address or a refused connection, reach the caller as exceptions, while a
 * refusal inside the loop becomes a report through the callbacks. The loop runs in the caller's
 * thread, so the callbacks are the caller's one chance to act between messages.
 */
#include "EnvioEmail.h"

#include "Exception.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyUserControl.h"
#include "SqlConnection.h"
#include "uConfigLocal.h"

#include <QRegularExpression>

const QString ChaveConfigEmailServidor = QStringLiteral("EmailSmtpServidor");
const QString ChaveConfigEmailPorta = QStringLiteral("EmailSmtpPorta");

TKySmtpConfig ConfigSmtpComposer()
{
    TConfigLocal& c = GetConfigLocal();
    TKySmtpConfig config;
    config.Servidor = c.ReadString(ChaveConfigEmailServidor).trimmed();
    config.Porta = c.ReadInteger(ChaveConfigEmailPorta, 25, 1, 65535);
    return config;
}

QStringList SepararEnderecos(const QString& Celula)
{
    // The plus sign takes a run of separators as one, so "a1; a2,,a3" gives three pieces.
    static const QRegularExpression separadores(QStringLiteral("[\\s,;]+"));
    return Celula.split(separadores, Qt::SkipEmptyParts);
}

std::vector<TKyEnderecoEmail> ColetarDestinatarios(const std::vector<TEntradaDestinatario>& Entradas)
{
    std::vector<TKyEnderecoEmail> destinatarios;
    for (const TEntradaDestinatario& e : Entradas) {
        if (!e.Marcado)
            continue;
        // A checked entry without an address adds nothing. Repeated addresses are kept, so each
        // repetition gets its own message.
        for (const QString& endereco : SepararEnderecos(e.Enderecos.trimmed()))
            destinatarios.push_back({e.Nome.trimmed(), endereco.trimmed()});
    }
    return destinatarios;
}

QString CorpoComAssinatura(const QString& Mensagem, const QString& Titulo)
{
    return Mensagem + QStringLiteral("\n\n---\n") + Titulo;
}

TKyEnderecoEmail RemetenteUsuario(SqlConnection& Conexao)
{
    TKyEnderecoEmail de;
    // A missing component or a user id of 0 falls through to the database, looked up by the
    // session's user id.
    if (TKyUserControl* controle = UserControl(); controle && controle->CurrentUser.UserID) {
        de.Nome = controle->CurrentUser.Username;
        if (de.Nome.trimmed().isEmpty())
            de.Nome = controle->CurrentUser.LoginName;
        de.Endereco = controle->CurrentUser.Email;
    } else {
        auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Nome, Login, Email FROM Usuarios WHERE IdUser = :Id"),
                             {{"Id", GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))}});
        de.Nome = q->FieldByName("Nome").AsString();
        if (de.Nome.trimmed().isEmpty())
            de.Nome = q->FieldByName("Login").AsString();
        de.Endereco = q->FieldByName("Email").AsString();
    }
    de.Endereco = de.Endereco.trimmed();
    if (de.Endereco.isEmpty())
        throw Exception(QStringLiteral("O usuário não possui e-mail cadastrado para enviar a mensagem."));
    return de;
}

int EnviarParaCadaDestinatario(TKySmtpCliente& Cliente, const TKyMensagemEmail& Mensagem,
                               const std::vector<TKyEnderecoEmail>& Destinatarios,
                               const TAcompanhamentoEnvio& Acompanhar)
{
    Cliente.Conectar();
    int tentados = 0;
    for (std::size_t i = 0; i < Destinatarios.size(); ++i) {
        if (Acompanhar.Continuar && !Acompanhar.Continuar())
            break;
        const TKyEnderecoEmail& para = Destinatarios[i];
        if (Acompanhar.Enviando)
            Acompanhar.Enviando(int(i), para);
        // Counted before the attempt, so refusals are included: three recipients with one refused
        // return 3, but a stop before the third returns 2.
        ++tentados;
        // A fresh copy for each recipient keeps the other addresses out of the message and leaves
        // the caller's untouched.
        TKyMensagemEmail uma = Mensagem;
        uma.Para = {para};
        try {
            Cliente.Enviar(uma);
        } catch (const Exception& e) {
            if (Acompanhar.Enviado)
                Acompanhar.Enviado(int(i), para, false, e.message());
            continue;
        }
        if (Acompanhar.Enviado)
            Acompanhar.Enviado(int(i), para, true, QStringLiteral("Mensagem enviada"));
    }
    Cliente.Desconectar();
    return tentados;
}
