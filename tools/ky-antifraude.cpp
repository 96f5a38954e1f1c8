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

#include "ServidorHttpsLocal.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <cstdio>

namespace {

const QHash<QByteArray, QByteArray>& mensagens()
{
    static const QHash<QByteArray, QByteArray> m = {
        {"APA", "Aprovado automaticamente"},  {"PAV", "Pendente de aprovação"},
        {"APQ", "Aprovado por questionário"}, {"NVO", "Novo pedido"},
        {"ERR", "Erro na análise"},           {"RPA", "Reprovado automaticamente"},
        {"RPP", "Reprovado por política"}};
    return m;
}

class Servico : public QObject {
public:
    Servico(const ServidorHttpsLocal& servidor, QString status) : m_servidor(servidor), m_status(std::move(status)) {}

    void atender(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            QByteArray& dados = m_pendentes[s];
            dados += s->readAll();
            const qsizetype fim = dados.indexOf("\r\n\r\n");
            if (fim < 0) {
                if (dados.size() > 65536) {
                    m_pendentes.remove(s);
                    ServidorHttpsLocal::fechar(s, 400, R"({"erros": {"pedido": "Cabeçalho grande demais."}})");
                }
                return;
            }
            const ServidorHttpsLocal::Pedido pedido = ServidorHttpsLocal::lerPedido(dados.left(fim));
            const qsizetype tamanho = pedido.cabecalhos.value("content-length").toLongLong();
            if (tamanho < 0 || tamanho > 65536) {
                m_pendentes.remove(s);
                ServidorHttpsLocal::fechar(s, 400, R"({"erros": {"pedido": "Corpo grande demais."}})");
                return;
            }
            if (dados.size() - fim - 4 < tamanho)
                return;
            QByteArray corpo = dados.mid(fim + 4, tamanho);
            dados.fill('\0');
            m_pendentes.remove(s);
            responder(s, pedido, corpo);
            corpo.fill('\0');
        });
    }

private:
    void responder(QTcpSocket* s, const ServidorHttpsLocal::Pedido& pedido, const QByteArray& corpo)
    {
        int status = 404;
        QByteArray resposta = R"({"erros": {"endereco": "Não encontrado."}})";
        if (pedido.metodo == "POST" && pedido.caminho == "/analise") {
            const QJsonObject json = QJsonDocument::fromJson(corpo).object();
            if (!ServidorHttpsLocal::iguais(pedido.cabecalhos.value("x-dorvale-api-qbx-token"), m_servidor.token())) {
                status = 401;
                resposta = R"({"erros": {"token": "Token de acesso inválido."}})";
            } else if (!json.value(QLatin1String("cartao")).isObject()
                       || !json.value(QLatin1String("alp")).isObject()) {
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
        m_servidor.responder(s, pedido, status, resposta);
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

    const ServidorHttpsLocal& m_servidor;
    QString m_status;
    QHash<QTcpSocket*, QByteArray> m_pendentes;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    ServidorHttpsLocal servidor(QStringLiteral("ky-antifraude"));
    if (!servidor.lerOpcoes(args)) {
        std::fputs("uso: ky-antifraude --porta=<n> --certificado=<crt> --chave=<key> [--status=<arquivo>]  < token\n",
                   stderr);
        return 2;
    }
    if (!servidor.preparar())
        return 2;
    Servico servico(servidor, ServidorHttpsLocal::opcao(args, "status"));
    if (!servidor.ouvir(&servico, [&servico](QTcpSocket* s) { servico.atender(s); }))
        return 3;
    servidor.escrever(QStringLiteral("ouvindo em https://127.0.0.1:%1/analise").arg(servidor.porta()));
    return app.exec();
}
