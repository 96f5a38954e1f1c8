/*
 * Sends one HTTP request through the caller's network manager and returns when the reply has
 * finished, with timers and network events still running meanwhile. The caller puts the
 * certificates of CarregarAutoridadeHttps into the request, and ExecutarHttps copies the reply
 * into a plain struct. An error status such as 404 counts as an answer, with its body and an empty
 * Erro.
 */
#include "ClienteHttps.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <memory>

QList<QSslCertificate> CarregarAutoridadeHttps(const QString& Configurada, QString& Arquivo)
{
    Arquivo.clear();
    const QString nome = Configurada.trimmed();
    if (nome.isEmpty())
        return {};
    // An absolute name passes through absoluteFilePath unchanged.
    Arquivo = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(nome);
    return QSslCertificate::fromPath(Arquivo, QSsl::Pem);
}

TRespostaHttps ExecutarHttps(QNetworkAccessManager& Rede, const TPedidoHttps& Pedido)
{
    QNetworkRequest pedido(Pedido.Url);
    if (Pedido.Url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        // This list replaces the default authorities instead of adding to them.
        if (!Pedido.Autoridades.isEmpty())
            tls.setCaCertificates(Pedido.Autoridades);
        pedido.setSslConfiguration(tls);
    }
    for (const auto& [nome, valor] : Pedido.Cabecalhos)
        pedido.setRawHeader(nome, valor);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, Pedido.SeguirMesmaOrigem
                                                                      ? QNetworkRequest::SameOriginRedirectPolicy
                                                                      : QNetworkRequest::ManualRedirectPolicy);
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The limit counts time without any transfer; when it runs out, the reply is aborted and
    // finishes, which ends the wait below.
    pedido.setTransferTimeout(Pedido.TempoLimiteMs);
    std::unique_ptr<QNetworkReply> resposta(Rede.sendCustomRequest(pedido, Pedido.Metodo, Pedido.Corpo));
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // A reply that has already finished would not emit the signal again, and the loop would wait
    // forever.
    if (!resposta->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);

    TRespostaHttps r;
    r.Status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.Razao = resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    if (r.Status == 0) {
        r.Erro = resposta->error() != QNetworkReply::NoError ? resposta->errorString()
                                                             : QStringLiteral("sem resposta do serviço");
        return r;
    }
    r.Corpo = resposta->readAll();
    return r;
}
