#pragma once

// The one transport of the operator's web services (the BP-e number reservation, the anti-fraud
// analysis): one request over verified TLS 1.2 or later, trusting the system's store or the
// authority a workstation setting names, waited for in a local event loop that takes no user
// input. Redirects are never followed to another origin.
//
//     TPedidoHttps pedido;
//     pedido.Url = url;
//     pedido.Autoridades = CarregarAutoridadeHttps(config.ReadString(chave), arquivo);
//     const TRespostaHttps r = ExecutarHttps(rede, pedido);

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// The certificates of the PEM file a setting names (a relative name is the program's folder's,
// never the current directory's); none for an empty setting. Arquivo: the file read. An empty
// list for a named file means it could not be read.
QList<QSslCertificate> CarregarAutoridadeHttps(const QString& Configurada, QString& Arquivo);

struct TPedidoHttps {
    QUrl Url;
    QByteArray Metodo = "GET";
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo;
    // The authorities trusted for this service; empty: the system's store.
    QList<QSslCertificate> Autoridades;
    // A redirect to the same scheme, host and port is followed; otherwise none is.
    bool SeguirMesmaOrigem = false;
    int TempoLimiteMs = 30000;
};

struct TRespostaHttps {
    // 0 when no answer came (connection, TLS, time limit).
    int Status = 0;
    QByteArray Razao;
    QByteArray Corpo;
    // The transport's failure, empty when an answer came.
    QString Erro;
    // The answer is a redirect that was not followed.
    bool Redirecionamento() const { return Status >= 300 && Status <= 399; }
};

// Sends the request on the manager (which keeps its cookies for later requests) and waits for the
// answer. An https address is required of the caller; plain http is sent only on loopback by tests.
TRespostaHttps ExecutarHttps(QNetworkAccessManager& Rede, const TPedidoHttps& Pedido);
