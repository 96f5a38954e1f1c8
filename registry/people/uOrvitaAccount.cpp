/*
 * Sends an account's changed e-mail to the account API and gives back the hash_update of its
 * reply. SalvarEmailOrvitaAccount is the way in for a save: it asks
 * EmailOrvitaAccountPrecisaAtualizar whether there is anything to send and then calls
 * AtualizarEmailOrvitaAccount, which reads the address and the authorization from the parameters
 * and shows the wait dialog. The request itself is made by enviar, which blocks in a local event
 * loop until the reply or a time limit. Its failures travel as Exception and get their common
 * prefix one level up.
 */
#include "uOrvitaAccount.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDownloadTS.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "uParametro.h"

#include <QByteArray>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtNetwork/qtnetworkglobal.h>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include <cmath>
#include <memory>

namespace orvita_account_envio {

const QString SFalhaApi = QStringLiteral("Não foi possível atualizar o e-mail na API: ");
const QString SSemHash = QStringLiteral("Não foi possível atualizar o e-mail na API.");
const QString SJsonInvalido = QStringLiteral("A API retornou um JSON inválido.");
const QString SStatusHttp = QStringLiteral("API retornou HTTP %d (%s): %s");
const QString SEnderecoNaoPermitido = QStringLiteral("endereço da API não permitido (somente https): %s");
const QString SConexaoEsgotada = QStringLiteral("tempo esgotado ao conectar à API (%d ms).");
const QString SRespostaEsgotada = QStringLiteral("tempo esgotado aguardando a resposta da API (%d ms).");

[[noreturn]] void falhar(const QString& motivo)
{
    throw Exception(motivo);
}

// QJsonObject orders its members by name; the body keeps the platform's documented order, with
// the e-mail escaped by the JSON writer itself.
QByteArray corpoPedido(qint64 AccountId, const QString& Email)
{
    // The one-element array exists only to borrow the JSON writer's escaping; mid then drops the
    // brackets. For the text x"y the array is the 8 bytes ["x\"y"], and mid(1, 6) leaves "x\"y"
    // with its quotes.
    const QByteArray lista = QJsonDocument(QJsonArray{Email}).toJson(QJsonDocument::Compact);
    return QByteArrayLiteral("{\"OrvitaAccount_Id\":") + QByteArray::number(AccountId)
           + QByteArrayLiteral(",\"email\":") + lista.mid(1, lista.size() - 2) + '}';
}

// The member's value as text: a string as it is, a number without a needless fraction or
// exponent, anything else as its compact JSON; nothing for an absent or null member.
QString textoJson(const QJsonValue& valor)
{
    switch (valor.type()) {
    case QJsonValue::String: return valor.toString();
    case QJsonValue::Double: {
        const double d = valor.toDouble();
        // Below 2^53 a double holds every whole number exactly, so the cast loses nothing and 12.0
        // becomes "12".
        if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        // The fewest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool: return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    // Null and absent members end here; the empty text later makes AtualizarEmailOrvitaAccount
    // return false.
    return QString();
}

// The PUT and its reply; every failure raises its reason without the common prefix.
QString enviar(const QString& Base, const QString& Autorizacao, const QByteArray& Corpo,
               const TOrvitaAccountOpcoes& Opcoes)
{
    // The path is appended as it is, so the configured base must end in a slash: "x/" gives
    // "x/account/email", but "x" gives "xaccount/email".
    const QUrl url(Base + QStringLiteral("account/email"));
    // The authorization travels only over verified https; a redirect would carry it elsewhere.
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0
        || !UrlDownloadPermitida(url, Opcoes.TransporteTeste))
        falhar(Format(SEnderecoNaoPermitido, {url.toDisplayString(QUrl::RemoveUserInfo)}));

    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setRawHeader("Authorization", Autorizacao.toUtf8());
    pedido.setRawHeader("Content-Type", "application/json; charset=utf-8");
    pedido.setRawHeader("Accept", "application/json");
    // A redirect comes back as the reply itself and is refused by the status test below, since
    // 302, for instance, lies outside 200 to 299.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    pedido.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
#if QT_CONFIG(ssl)
    QSslConfiguration tls = pedido.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    pedido.setSslConfiguration(tls);
#endif

    // Declared after rede, so the reply is destroyed before the manager that is its parent and is
    // not deleted twice.
    std::unique_ptr<QNetworkReply> resposta(rede.put(pedido, Corpo));
    QString esgotado;
    // One timer serves both phases; this text changes with the phase, so the message names the
    // wait that ran out.
    QString limiteAtual = Format(SConexaoEsgotada, {Opcoes.TempoConexaoMs});
    QTimer limite;
    limite.setSingleShot(true);
    // The reason is stored before abort, which makes the reply finish and so ends the event loop.
    // It is looked at first afterwards, ahead of the error that abort itself leaves.
    QObject::connect(&limite, &QTimer::timeout, resposta.get(), [&] {
        esgotado = limiteAtual;
        resposta->abort();
    });
    // Once the request is out the wait for the reply starts.
    QObject::connect(resposta.get(), &QNetworkReply::requestSent, &limite, [&] {
        limiteAtual = Format(SRespostaEsgotada, {Opcoes.TempoRespostaMs});
        // Starting a running timer restarts it, so the reply gets its full limit however long the
        // connection took.
        limite.start(Opcoes.TempoRespostaMs);
    });
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    limite.start(Opcoes.TempoConexaoMs);
    // A request that has already failed has sent its finished signal, and exec would wait for one
    // that never comes. User input is held back during the wait, so no click can start a second
    // command meanwhile.
    if (!resposta->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();

    if (!esgotado.isEmpty())
        falhar(esgotado);
    const QVariant codigo = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString texto = QString::fromUtf8(resposta->readAll());
    // Tested before error() because Qt reports 4xx and 5xx as errors too, and this message also
    // carries the body of the reply.
    if (codigo.isValid() && (codigo.toInt() < 200 || codigo.toInt() > 299))
        falhar(
            Format(SStatusHttp, {codigo.toInt(),
                                 resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), texto}));
    // Without a status no HTTP reply arrived; an error beside a 2xx status is, for example, a
    // connection lost halfway through the body.
    if (!codigo.isValid() || resposta->error() != QNetworkReply::NoError)
        falhar(resposta->errorString());

    QJsonParseError erro;
    const QJsonDocument json = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !json.isObject())
        falhar(SJsonInvalido);
    return textoJson(json.object().value(QLatin1String("hash_update")));
}

} // namespace orvita_account_envio

bool AtualizarEmailOrvitaAccount(const QString& Email, QString& Hash, qint64 AccountId,
                                 const TOrvitaAccountOpcoes& Opcoes)
{
    using namespace orvita_account_envio;
    // Cleared at once, so none of the early returns leaves the caller with an old hash.
    Hash.clear();
    TParametro& parametro = GetParametro();
    const QString base = parametro.AsString(QStringLiteral("ApiOrvitaAccount_URL")).trimmed();
    // An unset address, like an unset authorization below, ends with false before any dialog is
    // shown or request made.
    if (base.isEmpty())
        return false;
    const QString autorizacao = parametro.AsString(QStringLiteral("ApiOrvitaAccount_Authorization")).trimmed();
    if (autorizacao.isEmpty())
        return false;

    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde..."), QStringLiteral("Atualizando dados OrvitaAccount..."));
    // Closes the dialog when an exception leaves the function too. Declared after espera, it runs
    // while the dialog still exists.
    const auto fechar = qScopeGuard([&] { espera.Close(); });
    try {
        Hash = enviar(base, autorizacao, corpoPedido(AccountId, Email.trimmed()), Opcoes);
    } catch (const Exception& e) {
        Hash.clear();
        RaiseError(SFalhaApi + e.message());
    }
    return !Hash.isEmpty();
}

// On an insert any non-empty e-mail counts as changed; otherwise it is compared with the saved
// one, ignoring case and outer spaces, so " ABC " against "abc" is no change. It must also differ
// from EmailOriginal and belong to a positive AccountId. An e-mail that was erased counts as
// changed but is held back by the last test.
bool EmailOrvitaAccountPrecisaAtualizar(const TEmailOrvitaAccountSalvar& Dados)
{
    const QString novo = Dados.EmailNovo.trimmed();
    const bool alterado =
        Dados.Inclusao ? !novo.isEmpty() : novo.compare(Dados.EmailGravado.trimmed(), Qt::CaseInsensitive) != 0;
    return Dados.Habilitado && alterado && novo.compare(Dados.EmailOriginal.trimmed(), Qt::CaseInsensitive) != 0
           && Dados.AccountId > 0 && !novo.isEmpty();
}

// Has three outcomes: nullopt when nothing needs sending, a hash that is not empty when the API
// answered with one, and an exception otherwise. The false turned into SSemHash covers both unset
// parameters and a reply without hash_update.
std::optional<QString> SalvarEmailOrvitaAccount(const TEmailOrvitaAccountSalvar& Dados,
                                                const TOrvitaAccountOpcoes& Opcoes)
{
    if (!EmailOrvitaAccountPrecisaAtualizar(Dados))
        return std::nullopt;
    QString hash;
    if (!AtualizarEmailOrvitaAccount(Dados.EmailNovo, hash, Dados.AccountId, Opcoes))
        RaiseError(orvita_account_envio::SSemHash);
    return hash;
}
