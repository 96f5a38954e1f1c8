// Stands in for the operator's anti-fraud analysis service of tele-sale card payments: HTTPS on
// 127.0.0.1 with the certificate given, answering "POST /analise" that carries the header
// "X-Dorvale-Api-Qbx-Token: <token>" and a JSON object with the members "alp" and "cartao" with
// {"status", "mensagem"}. The status is the first word of the status file, read at every request
// so that the demo can change it while the stand-in runs (APA when the file is missing or empty);
// "ERRO400" and "ERRO503" answer those HTTP statuses with a list of messages instead. Without the
// token the answer is 401; a body that is not such an object is 400; anything else is 404. The
// token comes on standard input and is never printed; neither is the body, which holds card data.
//
//   ky-antifraude --porta=<n> --certificado=<crt> --chave=<key> [--status=<arquivo>]  < token

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTextStream>

#include <cstdio>

namespace {

void escrever(const QString& texto, FILE* saida = stdout)
{
    std::fputs((QStringLiteral("ky-antifraude: ") + texto + QLatin1Char('\n')).toLocal8Bit().constData(), saida);
    std::fflush(saida);
}

QString opcao(const QStringList& args, const char* nome)
{
    const QString prefixo = QStringLiteral("--") + QLatin1String(nome) + QLatin1Char('=');
    for (const QString& a : args)
        if (a.startsWith(prefixo))
            return a.mid(prefixo.size());
    return QString();
}

// Compares without stopping at the first difference, so the time taken tells nothing of the token.
bool iguais(const QByteArray& a, const QByteArray& b)
{
    unsigned diferenca = a.size() != b.size() ? 1u : 0u;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= unsigned(uchar(a[i]) ^ uchar(i < b.size() ? b[i] : 0));
    return diferenca == 0;
}

const QHash<QByteArray, QByteArray>& mensagens()
{
    static const QHash<QByteArray, QByteArray> m = {
        {"APA", "Aprovado automaticamente"}, {"PAV", "Pendente de aprovação"}, {"APQ", "Aprovado por questionário"},
        {"NVO", "Novo pedido"}, {"ERR", "Erro na análise"}, {"RPA", "Reprovado automaticamente"},
        {"RPP", "Reprovado por política"}};
    return m;
}

void fechar(QTcpSocket* s, int status, const QByteArray& corpo)
{
    static const QHash<int, QByteArray> razoes = {
        {200, "OK"}, {400, "Bad Request"}, {401, "Unauthorized"}, {404, "Not Found"}, {503, "Service Unavailable"}};
    s->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + razoes.value(status)
             + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + QByteArray::number(corpo.size())
             + "\r\nConnection: close\r\n\r\n" + corpo);
    s->disconnectFromHost();
}

class Servico : public QObject {
public:
    Servico(QByteArray token, QString status) : m_token(std::move(token)), m_status(std::move(status)) {}

    bool ouvir(QSslServer& servidor, quint16 porta)
    {
        connect(&servidor, &QTcpServer::pendingConnectionAvailable, this, [this, &servidor] {
            while (QTcpSocket* s = servidor.nextPendingConnection())
                atender(s);
        });
        connect(&servidor, &QSslServer::errorOccurred, this, [](QSslSocket*, QAbstractSocket::SocketError) {
            escrever(QStringLiteral("conexão recusada na negociação TLS"));
        });
        return servidor.listen(QHostAddress::LocalHost, porta);
    }

private:
    void atender(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            QByteArray& dados = m_pendentes[s];
            dados += s->readAll();
            const qsizetype fim = dados.indexOf("\r\n\r\n");
            if (fim < 0) {
                if (dados.size() > 65536) {
                    m_pendentes.remove(s);
                    fechar(s, 400, R"({"erros": {"pedido": "Cabeçalho grande demais."}})");
                }
                return;
            }
            const QList<QByteArray> linhas = dados.left(fim).split('\n');
            QHash<QByteArray, QByteArray> cabecalhos;
            for (qsizetype i = 1; i < linhas.size(); ++i) {
                const qsizetype doisPontos = linhas[i].indexOf(':');
                if (doisPontos > 0)
                    cabecalhos.insert(linhas[i].left(doisPontos).trimmed().toLower(), linhas[i].mid(doisPontos + 1).trimmed());
            }
            const qsizetype tamanho = cabecalhos.value("content-length").toLongLong();
            if (tamanho < 0 || tamanho > 65536) {
                m_pendentes.remove(s);
                fechar(s, 400, R"({"erros": {"pedido": "Corpo grande demais."}})");
                return;
            }
            if (dados.size() - fim - 4 < tamanho)
                return;
            const QList<QByteArray> pedido = linhas.value(0).trimmed().split(' ');
            QByteArray corpo = dados.mid(fim + 4, tamanho);
            dados.fill('\0');
            m_pendentes.remove(s);
            responder(s, pedido, cabecalhos, corpo);
            corpo.fill('\0');
        });
    }

    void responder(QTcpSocket* s, const QList<QByteArray>& pedido, const QHash<QByteArray, QByteArray>& cabecalhos,
                   const QByteArray& corpo)
    {
        int status = 404;
        QByteArray resposta = R"({"erros": {"endereco": "Não encontrado."}})";
        if (pedido.value(0) == "POST" && pedido.value(1) == "/analise") {
            const QJsonObject json = QJsonDocument::fromJson(corpo).object();
            if (!iguais(cabecalhos.value("x-dorvale-api-qbx-token"), m_token)) {
                status = 401;
                resposta = R"({"erros": {"token": "Token de acesso inválido."}})";
            } else if (!json.value(QLatin1String("cartao")).isObject() || !json.value(QLatin1String("alp")).isObject()) {
                status = 400;
                resposta = R"({"erros": {"corpo": "O pedido não traz os dados do cartão e da ALP."}})";
            } else if (const QByteArray escolhido = statusEscolhido(); escolhido == "ERRO400") {
                status = 400;
                resposta = R"({"erros": {"cartao.numero": "Número do cartão recusado pela operadora.", )"
                           R"("titular.endereco": "Endereço do titular não confere."}})";
            } else if (escolhido == "ERRO503") {
                status = 503;
                resposta = R"({"erros": {"servico": "Serviço de análise temporariamente indisponível."}})";
            } else {
                status = 200;
                resposta = "{\"status\": \"" + escolhido + "\", \"mensagem\": \""
                           + mensagens().value(escolhido, "Situação da análise") + "\"}";
            }
        }
        escrever(QStringLiteral("%1 %2 -> %3")
                     .arg(QString::fromLatin1(pedido.value(0)), QString::fromLatin1(pedido.value(1).left(64)))
                     .arg(status));
        fechar(s, status, resposta);
    }

    // The first word of the status file, letters and digits only; APA when there is none.
    QByteArray statusEscolhido() const
    {
        QFile f(m_status);
        QByteArray palavra;
        if (!m_status.isEmpty() && f.open(QIODevice::ReadOnly))
            palavra = f.readLine().trimmed().split(' ').value(0).toUpper().left(10);
        for (const char c : palavra)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return "APA";
        return palavra.isEmpty() ? QByteArray("APA") : palavra;
    }

    QByteArray m_token;
    QString m_status;
    QHash<QTcpSocket*, QByteArray> m_pendentes;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool portaOk = false;
    const int porta = opcao(args, "porta").toInt(&portaOk);
    const QString certificado = opcao(args, "certificado");
    const QString chave = opcao(args, "chave");
    if (!portaOk || porta <= 0 || porta > 65535 || certificado.isEmpty() || chave.isEmpty()) {
        std::fputs("uso: ky-antifraude --porta=<n> --certificado=<crt> --chave=<key> [--status=<arquivo>]  < token\n",
                   stderr);
        return 2;
    }
    const QByteArray token = QTextStream(stdin).readLine().trimmed().toUtf8();
    if (token.isEmpty()) {
        escrever(QStringLiteral("o token não pode ser vazio"), stderr);
        return 2;
    }
    QFile crt(certificado);
    QFile key(chave);
    if (!crt.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        escrever(QStringLiteral("não foi possível ler o certificado ou a chave"), stderr);
        return 2;
    }
    const QByteArray chaveTexto = key.readAll();
    QSslKey chavePrivada(chaveTexto, QSsl::Ec, QSsl::Pem);
    if (chavePrivada.isNull())
        chavePrivada = QSslKey(chaveTexto, QSsl::Rsa, QSsl::Pem);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(QSslCertificate::fromDevice(&crt, QSsl::Pem));
    tls.setPrivateKey(chavePrivada);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (tls.localCertificate().isNull() || chavePrivada.isNull()) {
        escrever(QStringLiteral("certificado ou chave inválidos"), stderr);
        return 2;
    }
    QSslServer servidor;
    servidor.setSslConfiguration(tls);
    Servico servico(token, opcao(args, "status"));
    if (!servico.ouvir(servidor, quint16(porta))) {
        escrever(QStringLiteral("não foi possível ouvir em 127.0.0.1:%1: %2").arg(porta).arg(servidor.errorString()),
                 stderr);
        return 3;
    }
    escrever(QStringLiteral("ouvindo em https://127.0.0.1:%1/analise").arg(porta));
    return app.exec();
}
