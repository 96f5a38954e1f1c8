// Writes the connection data of a workstation settings file, as the database settings dialog
// would save it: the write and read servers' default keys, the password protected for the user
// running it; or the initial account's password and e-mail, which the user-control component gives
// the account "Admin" when it creates it; or the control number of the terminal-server command
// queue (eight digits, shared with the server-side agent), without which a password change queues
// nothing; or the seal constant of the point-of-sale terminals' situations, shared with the
// point-of-sale side, kept protected; or the installation's key of the card product's tokens (32
// bytes in base64, the same on every workstation), kept protected. Passwords, the constant and the
// key come on standard input, so they show in no process list. Or the BP-e number reservation
// service's address, its token (kept protected) and the file of the authority that issued its
// certificate, the token on standard input. Or the same three settings of the anti-fraud
// analysis service of the tele-sales. Or the connection of the outside finance system's database
// (the settings' "SQLVizo" server), its password on standard input. Or, on the database the
// settings name, the first password of a user who has none yet (the program asks for a new one at
// that user's first login). Or the installation's key of the NFS-e registry's secrets (32 bytes in
// base64), kept protected; or the NFS-e issuing service's address and the authority that issued its
// certificate in the settings, with the address and the account's authorization (on standard input,
// sealed under that key) in the system parameters of the database the settings name. With
// --leitura, only the read server's default keys (a replica that the reports and queries read on).
//
//   ky-configurar <arquivo.ini> <servidor> <porta> <banco> <usuário>  < senha
//   ky-configurar --leitura <arquivo.ini> <servidor> <porta> <banco> <usuário>  < senha
//   ky-configurar --login-inicial <arquivo.ini> <e-mail>             < senha
//   ky-configurar --fila-comandos <arquivo.ini> <número>
//   ky-configurar --selo-pdv <arquivo.ini>                           < constante
//   ky-configurar --chave-token-kycard <arquivo.ini>                 < chave em base64
//   ky-configurar --bpe-reserva <arquivo.ini> <endereço> <autoridade.crt>  < token
//   ky-configurar --antifraude <arquivo.ini> <endereço> <autoridade.crt>  < token
//   ky-configurar --financeiro <arquivo.ini> <servidor> <porta> <banco> <usuário>  < senha
//   ky-configurar --conta-relatorios <arquivo.ini> <usuário>         < senha
//   ky-configurar --senha-inicial <arquivo.ini> <login>              < senha
//   ky-configurar --chave-nfse <arquivo.ini>                         < chave em base64
//   ky-configurar --emissor-nfse <arquivo.ini> <endereço> <autoridade.crt>  < autorização
//
// --conta-relatorios names the account the stored reports' statements run with on the read
// server: an account that may only read the report schemas (db/accounts/reports.sql).

#include "ConexaoConfig.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyAppInit.h"
#include "KyZConnection.h"
#include "SegredosNFSe.h"
#include "Seccionamentos.h"
#include "uConfigLocal.h"
#include "TerminalPDV.h"
#include "uLoginPrincipal.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    KyAppInit();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--login-inicial")) {
        QTextStream in(stdin);
        const QString senha = in.readLine();
        if (senha.isEmpty()) {
            std::fputs("ky-configurar: a senha inicial não pode ser vazia\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        GravarLoginInicial(senha, args[3]);
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("--fila-comandos")) {
        static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
        if (!oitoDigitos.match(args[3]).hasMatch()) {
            std::fputs("ky-configurar: o número de controle da fila de comandos tem oito dígitos\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        GetConfigLocal().WriteString(QStringLiteral("ControleFilaComandos"), args[3]);
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("--selo-pdv")) {
        QTextStream in(stdin);
        const QString constante = in.readLine();
        if (constante.isEmpty()) {
            std::fputs("ky-configurar: a chave de selo dos terminais não pode ser vazia\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        GravarChaveSeloTerminal(constante);
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("--chave-token-kycard")) {
        QTextStream in(stdin);
        const QString chave = in.readLine();
        SetConfigLocalFileName(args[2]);
        try {
            GravarChaveTokenKycard(chave);
        } catch (const Exception& e) {
            std::fprintf(stderr, "ky-configurar: %s\n", e.what());
            return 2;
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("--chave-nfse")) {
        QTextStream in(stdin);
        const QString chave = in.readLine();
        SetConfigLocalFileName(args[2]);
        try {
            GravarChaveSegredosNFSe(chave);
        } catch (const Exception& e) {
            std::fprintf(stderr, "ky-configurar: %s\n", e.what());
            return 2;
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("--emissor-nfse")) {
        QTextStream in(stdin);
        const QString autorizacao = in.readLine().trimmed();
        if (autorizacao.isEmpty() || !args[3].startsWith(QLatin1String("https://"))) {
            std::fputs("ky-configurar: o emissor NFS-e pede um endereço https e a autorização da conta\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        try {
            GetConfigLocal().WriteString(QStringLiteral("EmissorNFSeCertificados"), args[4].trimmed());
            TKyZConnection conexao;
            ConectarPelaConfiguracao(conexao, args[2]);
            GravarParametrosEmissorNFSe(conexao, args[3], autorizacao);
        } catch (const Exception& e) {
            std::fprintf(stderr, "ky-configurar: %s\n", e.what());
            return 2;
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("--bpe-reserva")) {
        QTextStream in(stdin);
        const QString token = in.readLine().trimmed();
        if (token.isEmpty() || !args[3].startsWith(QLatin1String("https://"))) {
            std::fputs("ky-configurar: o serviço de reserva de BPe pede um endereço https e um token\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        TDM::BPe_GravarConfiguracaoReserva(args[3], token, args[4]);
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("--antifraude")) {
        QTextStream in(stdin);
        const QString token = in.readLine().trimmed();
        if (token.isEmpty() || !args[3].startsWith(QLatin1String("https://"))) {
            std::fputs("ky-configurar: o serviço antifraude pede um endereço https e um token\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        GetConfigLocal().GravarAntifraude(args[3], token, args[4]);
        return 0;
    }
    if (args.size() == 7 && args[1] == QLatin1String("--financeiro")) {
        bool ok = false;
        const int portaFinanceiro = args[4].toInt(&ok);
        if (!ok || portaFinanceiro <= 0) {
            std::fputs("ky-configurar: a porta do banco do financeiro deve ser um número positivo\n", stderr);
            return 2;
        }
        QTextStream in(stdin);
        SetConfigLocalFileName(args[2]);
        GetConfigLocal().setConexaoPadrao(TServidor::Vizo, {args[3], args[5], portaFinanceiro, args[6], in.readLine()});
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("--conta-relatorios")) {
        QTextStream in(stdin);
        const QString senha = in.readLine();
        if (args[3].isEmpty() || senha.isEmpty()) {
            std::fputs("ky-configurar: a conta dos relatórios pede um usuário e uma senha\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        GetConfigLocal().setContaRelatorio(args[3], senha);
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("--senha-inicial")) {
        QTextStream in(stdin);
        const QString senha = in.readLine();
        if (senha.isEmpty()) {
            std::fputs("ky-configurar: a senha inicial não pode ser vazia\n", stderr);
            return 2;
        }
        SetConfigLocalFileName(args[2]);
        try {
            TKyZConnection conexao;
            ConectarPelaConfiguracao(conexao, args[2]);
            // A user who chose a password already keeps it.
            GravarSenhaInicialUsuario(conexao, args[3], senha);
        } catch (const Exception& e) {
            std::fprintf(stderr, "ky-configurar: %s\n", e.what());
            return 3;
        }
        return 0;
    }
    const bool leitura = args.size() == 7 && args[1] == QLatin1String("--leitura");
    const QStringList conexao = leitura ? args.mid(1) : args;
    bool portaOk = false;
    const int porta = conexao.size() == 6 ? conexao[3].toInt(&portaOk) : 0;
    if (conexao.size() != 6 || !portaOk || porta <= 0) {
        std::fputs("uso: ky-configurar <arquivo.ini> <servidor> <porta> <banco> <usuário>  < senha\n"
                   "     ky-configurar --leitura <arquivo.ini> <servidor> <porta> <banco> <usuário>  < senha\n"
                   "     ky-configurar --login-inicial <arquivo.ini> <e-mail>  < senha\n"
                   "     ky-configurar --fila-comandos <arquivo.ini> <número>\n"
                   "     ky-configurar --selo-pdv <arquivo.ini>  < constante\n"
                   "     ky-configurar --chave-token-kycard <arquivo.ini>  < chave em base64\n"
                   "     ky-configurar --bpe-reserva <arquivo.ini> <endereço> <autoridade.crt>  < token\n"
                   "     ky-configurar --antifraude <arquivo.ini> <endereço> <autoridade.crt>  < token\n"
                   "     ky-configurar --financeiro <arquivo.ini> <servidor> <porta> <banco> <usuário>  < senha\n"
                   "     ky-configurar --conta-relatorios <arquivo.ini> <usuário>  < senha\n"
                   "     ky-configurar --senha-inicial <arquivo.ini> <login>  < senha\n"
                   "     ky-configurar --chave-nfse <arquivo.ini>  < chave em base64\n"
                   "     ky-configurar --emissor-nfse <arquivo.ini> <endereço> <autoridade.crt>  < autorização\n",
                   stderr);
        return 2;
    }
    QTextStream in(stdin);
    TConexaoConfig c{conexao[2], conexao[4], porta, conexao[5], in.readLine()};
    SetConfigLocalFileName(conexao[1]);
    TConfigLocal& config = GetConfigLocal();
    if (!leitura)
        config.setConexaoPadrao(TServidor::Principal, c);
    config.setConexaoPadrao(TServidor::Leitura, c);
    return 0;
}
