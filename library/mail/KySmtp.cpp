/*
 * Sends e-mails over one SMTP session by driving a libcurl easy handle inside a multi handle, so
 * waiting on the network is a loop that can also run the caller's callback. Conectar sets up the
 * handles, runs a NOOP as the first transfer to prove the session, and leaves the connection in
 * the multi handle's cache. Enviar then runs one upload per message on the same easy handle. Both
 * go through executar and share one state object, whose callbacks supply the message bytes and
 * note the server's refusals. falhar turns a failed transfer into an exception.
 */
#include "KySmtp.h"

#include "Exception.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

void iniciarCurl()
{
    // libcurl's global setup has to happen once before its handles are used; the flag makes later
    // connections, also from other threads, wait for it or skip it.
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The name the client greets with: the machine's, when it is a plain host name.
QString nomeSaudacao()
{
    // One letter or digit, then up to 62 letters, digits, dots or hyphens. A machine called PC_01
    // fails on the underscore and greets as localhost.
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,62})$"));
    const QString nome = QSysInfo::machineHostName();
    return simples.match(nome).hasMatch() ? nome : QStringLiteral("localhost");
}

// Claims the whole block as consumed, since a smaller count would make libcurl abort the transfer;
// without a write function libcurl would print to standard output.
size_t descartar(char*, size_t size, size_t nmemb, void*)
{
    return size * nmemb;
}

} // namespace

// libcurl is handed pointers to this object and to its error buffer, so it must stay at one
// address while the easy handle exists.
struct TKySmtpCliente::Estado {
    TKySmtpConfig config;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    bool conectado = false;
    char erro[CURL_ERROR_SIZE] = {};
    // The last command the client sent (its verb alone), and the server's last refusal with the
    // command it answered, for the messages.
    QByteArray comando;
    QByteArray resposta;
    QByteArray comandoRecusado;
    // What the running message reads from.
    QByteArray envio;
    qsizetype lido = 0;
    curl_slist* destinatarios = nullptr;

    ~Estado() { fechar(); }

    // Runs the transfer set up on the handle to its end, waiting through `aguardar`.
    CURLcode executar(const std::function<void()>& aguardar);

    // Can be called in any state, also twice or after a half-finished Conectar, because the
    // pointers are tested and then cleared. The easy handle leaves the multi handle before either
    // is cleaned up, and the recipient list goes last because the easy handle may still point to
    // it.
    void fechar()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        // Cleaning the multi handle ends the cached connection with QUIT.
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        easy = nullptr;
        multi = nullptr;
        if (destinatarios)
            curl_slist_free_all(destinatarios);
        destinatarios = nullptr;
        conectado = false;
    }

    static int depuracao(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* estado)
    {
        auto* e = static_cast<Estado*>(estado);
        const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
        // SMTP replies starting with 4 or 5 are temporary or permanent refusals. A later refusal
        // replaces an earlier one, and the text is cut to 300 bytes to keep the final message
        // short.
        if (tipo == CURLINFO_HEADER_IN && (linha.startsWith('4') || linha.startsWith('5'))) {
            e->resposta = linha.left(300);
            e->comandoRecusado = e->comando;
        }
        // Of what the client sent, only a known verb is kept: other lines may be credentials.
        if (tipo == CURLINFO_HEADER_OUT) {
            static const QByteArrayList verbos = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL",
                                                  "RCPT", "DATA", "NOOP",     "QUIT"};
            const QByteArray verbo = linha.left(linha.indexOf(' ')).toUpper();
            if (verbos.contains(verbo))
                e->comando = verbo;
        }
        return 0;
    }

    // Hands out the next piece of the message and returns 0 at its end, which libcurl takes as the
    // end of the data. With 100000 bytes and a 65536-byte buffer the calls return 65536, 34464 and
    // 0.
    static size_t ler(char* buffer, size_t size, size_t nmemb, void* estado)
    {
        auto* e = static_cast<Estado*>(estado);
        const qsizetype n = std::min<qsizetype>(qsizetype(size * nmemb), e->envio.size() - e->lido);
        if (n > 0) {
            std::memcpy(buffer, e->envio.constData() + e->lido, size_t(n));
            e->lido += n;
        }
        return size_t(n);
    }
};

// Only stores the configuration; nothing is checked or opened until Conectar.
TKySmtpCliente::TKySmtpCliente(TKySmtpConfig Config) : m(std::make_unique<Estado>())
{
    m->config = std::move(Config);
    Aguardar = [] {
        // A program without a Qt application object has no events to process, so the wait then
        // does nothing; otherwise each turn spends at most about 5 ms on events.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
}

// Defined here because the state type is incomplete in the header, where the unique_ptr could not
// delete it.
TKySmtpCliente::~TKySmtpCliente() = default;

bool TKySmtpCliente::Conectado() const
{
    return m->conectado;
}

namespace {

QString detalheServidor(const QByteArray& resposta)
{
    return resposta.isEmpty() ? QString() : QStringLiteral(" Resposta do servidor: ") + QString::fromUtf8(resposta);
}

// Picks the message by the libcurl code first and looks at the refused command only when the code
// is none of those listed. A 550 reply to RCPT thus becomes the recipient message with the reply
// appended. It never returns, so callers need no code after it.
[[noreturn]] void falhar(CURLcode codigo, const char* erro, const QByteArray& resposta, const QByteArray& comando,
                         const TKySmtpConfig& c, bool conectando)
{
    const QString servidor = c.Servidor + QLatin1Char(':') + QString::number(c.Porta);
    // The error buffer holds the more specific text; it may be empty, and then the generic
    // description of the code is used.
    const QString texto = QString::fromUtf8(*erro ? erro : curl_easy_strerror(codigo));
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        throw Exception(
            QStringLiteral("Não foi possível conectar ao servidor de e-mail %1 (%2).").arg(servidor, texto));
    case CURLE_OPERATION_TIMEDOUT:
        // While a message is being sent, the server may have accepted it before the time ran out,
        // so the text cannot promise that it was not sent.
        throw Exception((conectando
                             ? QStringLiteral("O servidor de e-mail %1 não respondeu a tempo.")
                             : QStringLiteral("O servidor de e-mail %1 não respondeu a tempo; a mensagem pode não "
                                              "ter sido enviada."))
                            .arg(servidor));
    case CURLE_USE_SSL_FAILED:
        throw Exception(
            QStringLiteral("O servidor de e-mail %1 não oferece conexão segura (STARTTLS); nada foi enviado.")
                .arg(servidor));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
        throw Exception(QStringLiteral("A conexão segura com o servidor de e-mail %1 falhou: %2").arg(servidor, texto));
    case CURLE_LOGIN_DENIED:
        throw Exception(QStringLiteral("O servidor de e-mail recusou o usuário ou a senha.")
                        + detalheServidor(resposta));
    default: break;
    }
    // Refusals of the server: by the command it answered.
    if (!resposta.isEmpty()) {
        if (comando == "RCPT")
            throw Exception(QStringLiteral("O servidor de e-mail recusou o destinatário.") + detalheServidor(resposta));
        if (comando == "MAIL")
            throw Exception(QStringLiteral("O servidor de e-mail recusou o remetente.") + detalheServidor(resposta));
        if (!conectando)
            throw Exception(QStringLiteral("O servidor de e-mail recusou a mensagem.") + detalheServidor(resposta));
    }
    throw Exception(QStringLiteral("Falha na comunicação com o servidor de e-mail: %1.").arg(texto)
                    + detalheServidor(resposta));
}

} // namespace

void TKySmtpCliente::Conectar()
{
    if (m->conectado)
        return;
    const TKySmtpConfig& c = m->config;
    if (c.Servidor.trimmed().isEmpty())
        throw Exception(QStringLiteral("O servidor de e-mail não está configurado nesta estação."));
    // Checked before a handle exists, so credentials cannot reach a connection that was not asked
    // to use TLS.
    if (!c.Usuario.isEmpty() && !c.ExigirTls)
        throw Exception(
            QStringLiteral("O usuário e a senha do servidor de e-mail só seguem por conexão segura (STARTTLS)."));
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    // Strict mode refuses a host with characters not allowed in one, instead of repairing it.
    url.setHost(c.Servidor.trimmed(), QUrl::StrictMode);
    url.setPort(c.Porta > 0 ? c.Porta : 25);
    url.setPath(QLatin1Char('/') + nomeSaudacao());
    if (!url.isValid() || url.host().isEmpty())
        throw Exception(QStringLiteral("Servidor de e-mail inválido: %1").arg(c.Servidor));

    iniciarCurl();
    // Drops handles left by an attempt that stopped halfway, so the new ones do not leak them.
    m->fechar();
    m->multi = curl_multi_init();
    m->easy = curl_easy_init();
    if (!m->multi || !m->easy)
        throw Exception(QStringLiteral("Não foi possível iniciar o cliente de e-mail."));
    CURL* e = m->easy;
    const QByteArray endereco = url.toEncoded();
    curl_easy_setopt(e, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m->erro);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, descartar);
    // The debug function is called only while verbose is on, and the refusals are collected there.
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Estado::depuracao);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, m.get());
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Estado::ler);
    curl_easy_setopt(e, CURLOPT_READDATA, m.get());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(c.TempoLimite));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(c.TempoLimite));
    // This option counts whole seconds: 60000 ms gives 60, while 500 ms would divide to 0 and is
    // raised to 1.
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, c.TempoLimite / 1000)));
    if (c.ExigirTls) {
        // Requires STARTTLS: a server without it ends the transfer with CURLE_USE_SSL_FAILED
        // instead of going on in plain text.
        curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        if (!c.Certificados.isEmpty()) {
            const QByteArray ca = c.Certificados.toLocal8Bit();
            curl_easy_setopt(e, CURLOPT_CAINFO, ca.constData());
        }
    } else {
        curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
    if (!c.Usuario.isEmpty()) {
        const QByteArray usuario = c.Usuario.toUtf8();
        QByteArray senha = c.Senha.toUtf8();
        curl_easy_setopt(e, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, senha.constData());
        // libcurl copied the string when the option was set, so this temporary copy can be
        // overwritten.
        senha.fill('\0');
    }
    // A NOOP after the greeting, TLS and AUTH: the connection is then ready and stays cached.
    curl_easy_setopt(e, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "NOOP");
    m->erro[0] = '\0';
    m->resposta.clear();
    m->comando.clear();
    m->comandoRecusado.clear();
    const CURLcode r = m->executar(Aguardar);
    // The option stays on the handle until reset, and the handle is reused by Enviar, which must
    // not inherit the NOOP.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
    if (r != CURLE_OK) {
        // Copied before closing, so nothing fechar does can change what the exception reports.
        const QByteArray resposta = m->resposta;
        const QByteArray comando = m->comandoRecusado;
        const std::string erro = m->erro;
        m->fechar();
        falhar(r, erro.c_str(), resposta, comando, c, true);
    }
    m->conectado = true;
}

// Composes the message before the other overload connects, so a bad name or an unreadable
// attachment fails without network traffic.
void TKySmtpCliente::Enviar(const TKyMensagemEmail& Mensagem)
{
    QStringList destinatarios;
    for (const TKyEnderecoEmail& d : Mensagem.Para)
        destinatarios << d.Endereco;
    Enviar(Mensagem.De.Endereco, destinatarios, KyMontarMensagemEmail(Mensagem));
}

void TKySmtpCliente::Enviar(const QString& Remetente, const QStringList& Destinatarios, const QByteArray& Dados)
{
    KyVerificarEnderecoEmail(Remetente);
    if (Destinatarios.isEmpty())
        throw Exception(QStringLiteral("Nenhum destinatário foi escolhido."));
    for (const QString& d : Destinatarios)
        KyVerificarEnderecoEmail(d);
    Conectar();
    // Read after Conectar, which may just have created the handle.
    CURL* e = m->easy;
    // The check above admits only printable ASCII without angle brackets, so Latin-1 loses nothing
    // and the address cannot end its own brackets.
    const QByteArray de = '<' + Remetente.toLatin1() + '>';
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, de.constData());
    // libcurl does not copy this list, so it lives in the state for the whole transfer and is
    // freed by the next send or by fechar.
    if (m->destinatarios)
        curl_slist_free_all(m->destinatarios);
    m->destinatarios = nullptr;
    for (const QString& d : Destinatarios)
        m->destinatarios = curl_slist_append(m->destinatarios, ('<' + d.toLatin1() + '>').constData());
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, m->destinatarios);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    m->envio = Dados;
    m->lido = 0;
    m->erro[0] = '\0';
    m->resposta.clear();
    m->comando.clear();
    m->comandoRecusado.clear();
    const CURLcode r = m->executar(Aguardar);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, nullptr);
    m->envio.clear();
    // Unlike a failure in Conectar, this one keeps the handles, so the next message runs on the
    // same easy handle.
    if (r != CURLE_OK)
        falhar(r, m->erro, m->resposta, m->comandoRecusado, m->config, false);
}

void TKySmtpCliente::Desconectar()
{
    m->fechar();
}

// Adds the easy handle, drives it until its result arrives and removes it again. Reports the
// transfer's own code, or CURLE_SEND_ERROR with the multi handle's text when the multi interface
// itself fails.
CURLcode TKySmtpCliente::Estado::executar(const std::function<void()>& aguardar)
{
    Estado* m = this;
    curl_multi_add_handle(m->multi, m->easy);
    CURLcode resultado = CURLE_OK;
    bool terminou = false;
    while (!terminou) {
        int ativos = 0;
        const CURLMcode mc = curl_multi_perform(m->multi, &ativos);
        if (mc != CURLM_OK) {
            resultado = CURLE_SEND_ERROR;
            std::strncpy(m->erro, curl_multi_strerror(mc), CURL_ERROR_SIZE - 1);
            break;
        }
        int restantes = 0;
        while (CURLMsg* msg = curl_multi_info_read(m->multi, &restantes))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == m->easy) {
                resultado = msg->data.result;
                terminou = true;
            }
        if (terminou || ativos == 0)
            break;
        // Returns on network activity or after 10 ms, which bounds how long aguardar waits for its
        // turn.
        curl_multi_poll(m->multi, nullptr, 0, 10, nullptr);
        if (aguardar)
            aguardar();
    }
    // The handle must be out before the next run can add it again; the open connection stays in
    // the multi handle's cache.
    curl_multi_remove_handle(m->multi, m->easy);
    return resultado;
}
