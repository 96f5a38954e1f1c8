// Stands in for the operator's BP-e number reservation service: HTTPS on 127.0.0.1 with the
// certificate given, answering "GET /bpe.v1/reservar/<CNPJ of 14 digits>" that carries the header
// "Authorization: KWOP qbx:<token>" with a JSON object {"cnpj", "serie", "numero"}: the series and
// the next number of that CNPJ, kept in the numbering file across restarts. Without the token the
// answer is 401; anything else is 404. The token comes on standard input, so it shows in no
// process list, and it is never printed.
//
//   ky-bpe-reserva --porta=<n> --certificado=<crt> --chave=<key> --numeracao=<arquivo> [--serie=<n>]  < token

#include "OsFile.h"
#include "ServidorHttpsLocal.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cstdio>

namespace {

class Servico : public QObject {
public:
    Servico(const ServidorHttpsLocal& servidor, QString numeracao, QString serie)
        : m_servidor(servidor), m_autorizacao(QByteArrayLiteral("KWOP qbx:") + servidor.token()),
          m_numeracao(std::move(numeracao)), m_serie(std::move(serie))
    {
        QFile f(m_numeracao);
        if (f.open(QIODevice::ReadOnly))
            m_ultimos = QJsonDocument::fromJson(f.readAll()).object();
    }

    void atender(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            QByteArray& dados = m_pendentes[s];
            dados += s->readAll();
            const qsizetype fim = dados.indexOf("\r\n\r\n");
            if (fim < 0 && dados.size() < 16384)
                return;
            const QByteArray cabecalho = dados.left(fim < 0 ? 0 : fim);
            m_pendentes.remove(s);
            responder(s, ServidorHttpsLocal::lerPedido(cabecalho));
        });
    }

private:
    void responder(QTcpSocket* s, const ServidorHttpsLocal::Pedido& pedido)
    {
        static const QRegularExpression caminho(QStringLiteral("^/bpe\\.v1/reservar/([0-9]{14})$"));
        const QRegularExpressionMatch m = caminho.match(QString::fromLatin1(pedido.caminho));
        int status = 404;
        QByteArray corpo = R"({"erro": "não encontrado"})";
        if (pedido.metodo == "GET" && m.hasMatch()) {
            if (!ServidorHttpsLocal::iguais(pedido.cabecalhos.value("authorization"), m_autorizacao)) {
                status = 401;
                corpo = R"({"erro": "não autorizado"})";
            } else if (const QString cnpj = m.captured(1); !reservar(cnpj, corpo)) {
                status = 500;
                corpo = R"({"erro": "a numeração não pôde ser gravada"})";
            } else {
                status = 200;
            }
        }
        m_servidor.responder(s, pedido, status, corpo);
    }

    // The next number of the CNPJ, kept before it is answered: a number handed out is never
    // handed out again, even when the service stops right after.
    bool reservar(const QString& cnpj, QByteArray& corpo)
    {
        const qint64 numero = qint64(m_ultimos.value(cnpj).toDouble()) + 1;
        m_ultimos.insert(cnpj, numero);
        QString erro;
        if (!osWriteFile(m_numeracao, QJsonDocument(m_ultimos).toJson(), erro)) {
            m_ultimos.insert(cnpj, numero - 1);
            return false;
        }
        // The members in this order: the client reads the second and third by position.
        corpo = "{\"cnpj\": \"" + cnpj.toLatin1() + "\", \"serie\": \"" + m_serie.toLatin1()
                + "\", \"numero\": " + QByteArray::number(numero) + "}";
        return true;
    }

    const ServidorHttpsLocal& m_servidor;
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
    ServidorHttpsLocal servidor(QStringLiteral("ky-bpe-reserva"));
    const QString numeracao = ServidorHttpsLocal::opcao(args, "numeracao");
    QString serie = ServidorHttpsLocal::opcao(args, "serie");
    if (serie.isEmpty())
        serie = QStringLiteral("1");
    static const QRegularExpression serieValida(QStringLiteral("^[0-9]{1,3}$"));
    if (!servidor.lerOpcoes(args) || numeracao.isEmpty() || !serieValida.match(serie).hasMatch()) {
        std::fputs("uso: ky-bpe-reserva --porta=<n> --certificado=<crt> --chave=<key> --numeracao=<arquivo> "
                   "[--serie=<n>]  < token\n",
                   stderr);
        return 2;
    }
    if (!servidor.preparar())
        return 2;
    Servico servico(servidor, numeracao, serie);
    if (!servidor.ouvir(&servico, [&servico](QTcpSocket* s) { servico.atender(s); }))
        return 3;
    servidor.escrever(QStringLiteral("ouvindo em https://127.0.0.1:%1").arg(servidor.porta()));
    return app.exec();
}
