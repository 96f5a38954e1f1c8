// Stands in for the operator's BP-e number reservation service: HTTPS on 127.0.0.1 with the
// certificate given, answering "GET /bpe.v1/reservar/<CNPJ of 14 digits>" that carries the header
// "Authorization: KWOP qbx:<token>" with a JSON object {"cnpj", "serie", "numero"}: the series and
// the next number of that CNPJ, kept in the numbering file across restarts. Without the token the
// answer is 401; anything else is 404. The token comes on standard input, so it shows in no
// process list, and it is never printed.
//
//   ky-bpe-reserva --porta=<n> --certificado=<crt> --chave=<key> --numeracao=<arquivo> [--serie=<n>]  < token

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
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
    std::fputs((QStringLiteral("ky-bpe-reserva: ") + texto + QLatin1Char('\n')).toLocal8Bit().constData(), saida);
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

class Servico : public QObject {
public:
    Servico(QByteArray token, QString numeracao, QString serie)
        : m_autorizacao(QByteArrayLiteral("KWOP qbx:") + token), m_numeracao(std::move(numeracao)),
          m_serie(std::move(serie))
    {
        QFile f(m_numeracao);
        if (f.open(QIODevice::ReadOnly))
            m_ultimos = QJsonDocument::fromJson(f.readAll()).object();
    }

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
            if (fim < 0 && dados.size() < 16384)
                return;
            const QByteArray cabecalho = dados.left(fim < 0 ? 0 : fim);
            m_pendentes.remove(s);
            responder(s, cabecalho);
        });
    }

    void responder(QTcpSocket* s, const QByteArray& cabecalho)
    {
        const QList<QByteArray> linhas = cabecalho.split('\n');
        const QList<QByteArray> pedido = linhas.value(0).trimmed().split(' ');
        QByteArray autorizacao;
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const QByteArray linha = linhas[i].trimmed();
            const qsizetype doisPontos = linha.indexOf(':');
            if (doisPontos > 0 && linha.left(doisPontos).trimmed().compare("Authorization", Qt::CaseInsensitive) == 0)
                autorizacao = linha.mid(doisPontos + 1).trimmed();
        }
        static const QRegularExpression caminho(QStringLiteral("^/bpe\\.v1/reservar/([0-9]{14})$"));
        const QRegularExpressionMatch m = caminho.match(QString::fromLatin1(pedido.value(1)));
        int status = 404;
        QByteArray corpo = R"({"erro": "não encontrado"})";
        if (pedido.value(0) == "GET" && m.hasMatch()) {
            if (!iguais(autorizacao, m_autorizacao)) {
                status = 401;
                corpo = R"({"erro": "não autorizado"})";
            } else if (const QString cnpj = m.captured(1); !reservar(cnpj, corpo)) {
                status = 500;
                corpo = R"({"erro": "a numeração não pôde ser gravada"})";
            } else {
                status = 200;
            }
        }
        escrever(QStringLiteral("%1 %2 -> %3")
                     .arg(QString::fromLatin1(pedido.value(0)), QString::fromLatin1(pedido.value(1).left(64)))
                     .arg(status));
        static const QHash<int, QByteArray> razoes = {
            {200, "OK"}, {401, "Unauthorized"}, {404, "Not Found"}, {500, "Internal Server Error"}};
        s->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + razoes.value(status)
                 + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                 + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
        s->disconnectFromHost();
    }

    // The next number of the CNPJ, kept before it is answered: a number handed out is never
    // handed out again, even when the service stops right after.
    bool reservar(const QString& cnpj, QByteArray& corpo)
    {
        const qint64 numero = qint64(m_ultimos.value(cnpj).toDouble()) + 1;
        m_ultimos.insert(cnpj, numero);
        QSaveFile f(m_numeracao);
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(m_ultimos).toJson()) < 0 || !f.commit()) {
            m_ultimos.insert(cnpj, numero - 1);
            return false;
        }
        // The members in this order: the client reads the second and third by position.
        corpo = "{\"cnpj\": \"" + cnpj.toLatin1() + "\", \"serie\": \"" + m_serie.toLatin1()
                + "\", \"numero\": " + QByteArray::number(numero) + "}";
        return true;
    }

    QByteArray m_autorizacao;
    QString m_numeracao;
    QString m_serie;
    QJsonObject m_ultimos;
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
    const QString numeracao = opcao(args, "numeracao");
    const QString serie = opcao(args, "serie").isEmpty() ? QStringLiteral("1") : opcao(args, "serie");
    static const QRegularExpression serieValida(QStringLiteral("^[0-9]{1,3}$"));
    if (!portaOk || porta <= 0 || porta > 65535 || certificado.isEmpty() || chave.isEmpty() || numeracao.isEmpty()
        || !serieValida.match(serie).hasMatch()) {
        std::fputs("uso: ky-bpe-reserva --porta=<n> --certificado=<crt> --chave=<key> --numeracao=<arquivo> "
                   "[--serie=<n>]  < token\n",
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
    Servico servico(token, numeracao, serie);
    if (!servico.ouvir(servidor, quint16(porta))) {
        escrever(QStringLiteral("não foi possível ouvir em 127.0.0.1:%1: %2").arg(porta).arg(servidor.errorString()),
                 stderr);
        return 3;
    }
    escrever(QStringLiteral("ouvindo em https://127.0.0.1:%1").arg(porta));
    return app.exec();
}
