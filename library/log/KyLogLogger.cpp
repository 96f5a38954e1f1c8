/*
 * Turns telemetry events into JSON bodies and hands each, with its type name, to the TKyLog
 * client, which wraps and sends it. The bodies are assembled as text, so strings go through
 * JsonString while numbers and literals are added as they are. The new-user body is the slow one:
 * besides reading the machine it asks outside services for the public address and blocks in
 * KyLogWait until they answer, time out or the stop flag is set. The list of services is shared by
 * the whole process under a mutex, while the client and the HTTP manager belong to one logger.
 */
#include "KyLogLogger.h"

#include "KySysUtils.h"
#include "OsSystem.h"

#include <QHostAddress>
#include <QLocale>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace {

QMutex g_servicesMutex;
QStringList g_services = {QStringLiteral("https://api.ipify.org"), QStringLiteral("https://checkip.amazonaws.com")};

// The user's locale as language "-" country (ISO 639, ISO 3166).
QString localeName()
{
    const QLocale locale = QLocale::system();
    // The "C" locale behaves as English of the United States.
    if (locale.language() == QLocale::C)
        return QStringLiteral("en-US");
    return QLocale::languageToCode(locale.language()) + QLatin1Char('-') + QLocale::territoryToCode(locale.territory());
}

bool isAddress(const QString& text)
{
    // The parser checks the ranges, which the pattern below does not: its three digits would also
    // take 999.
    const QHostAddress address(text);
    if (address.isNull())
        return false;
    // The short IPv4 forms ("1", "10.1") are no reply of an address-echo service.
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    return address.protocol() != QAbstractSocket::IPv4Protocol || dotted.match(text).hasMatch();
}

} // namespace

TKyLogger::TKyLogger(const std::atomic_bool* Stop) : m_stop(Stop), m_log(Stop) {}

TKyLogger::~TKyLogger() = default;

QStringList TKyLogger::PublicAddressServices()
{
    // The caller gets a copy, so PublicAddress goes through the list without holding the lock
    // during its requests.
    QMutexLocker lock(&g_servicesMutex);
    return g_services;
}

void TKyLogger::SetPublicAddressServices(const QStringList& Urls)
{
    QMutexLocker lock(&g_servicesMutex);
    g_services = Urls;
}

QString TKyLogger::ApplicationNameBody(const QString& Name)
{
    return JsonString(Name);
}

QString TKyLogger::FormCreateBody(const QString& Name, const QString& Caption, int Width, int Height)
{
    // A single arg call fills all the markers in one pass, so a caption that itself holds "%1" is
    // not expanded again. Height comes before width here, the reverse of the parameters.
    return QStringLiteral("{\"name\":%1,\"caption\":%2,\"height\":%3,\"width\":%4}")
        .arg(JsonString(Name), JsonString(Caption), QString::number(Height), QString::number(Width));
}

QString TKyLogger::NewUserBody(int UsuarioId, const QString& SeccionamentoCodigo, const TScreenInfo& Screen)
{
    const std::uint64_t memory = osTotalPhysicalMemory();
    // Bytes to whole gigabytes of 1024 cubed, rounded to the nearest: 17000000000 / 1073741824 is
    // about 15.83 and gives 16.
    const double gigabytes = std::nearbyint(double(memory) / 1073741824.0);
    const bool battery = osSystemBattery() != -1;
    QString body = QStringLiteral("{\"usuario_id\":") + QString::number(UsuarioId);
    body += QStringLiteral(",\"seccionamento_codigo\":") + JsonString(SeccionamentoCodigo);
    body += QStringLiteral(",\"ips_locais\":null");
    // Runs the HTTP requests; the member is an empty string when no service gave an address.
    body += QStringLiteral(",\"ip_publico\":") + JsonString(PublicAddress());
    body += QStringLiteral(",\"tela_altura\":") + QString::number(Screen.Height);
    body += QStringLiteral(",\"tela_largura\":") + QString::number(Screen.Width);
    body += QStringLiteral(",\"cores_tela_bits\":") + QString::number(Screen.ColorBits);
    body += QStringLiteral(",\"idioma\":") + JsonString(localeName());
    body += QStringLiteral(",\"memoria_gb\":") + QString::number(qint64(gigabytes));
    body += QStringLiteral(",\"tem_bateria\":") + (battery ? QStringLiteral("true") : QStringLiteral("false"));
    body += QStringLiteral(",\"computador\":{\"nome\":") + JsonString(ComputerName()) + QStringLiteral(",\"usuario\":")
            + JsonString(osUserName()) + QLatin1Char('}');
    body += QStringLiteral(",\"cpu\":") + JsonString(osCpuBrand());
    body += QStringLiteral(",\"os\":") + JsonString(QStringLiteral("Windows server 2018"));
    body += QLatin1Char('}');
    return body;
}

QString TKyLogger::httpGet(const QString& Url)
{
    // The manager belongs to the thread that creates it, so it is made on first use here and then
    // kept for later requests.
    if (!m_http)
        m_http = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request{QUrl(Url)};
    request.setTransferTimeout(HttpTimeoutMs);
    // Events run during the wait; should the reply be deleted meanwhile, the pointer turns null
    // and the wait ends.
    QPointer<QNetworkReply> reply = m_http->get(request);
    const bool finished = KyLogWait([&] { return !reply || reply->isFinished(); }, HttpTimeoutMs, m_stop);
    QString text;
    // Every failure yields an empty text, which isAddress refuses, so the next service gets its
    // turn.
    if (finished && reply && reply->error() == QNetworkReply::NoError)
        text = QString::fromUtf8(reply->readAll()).trimmed();
    if (reply) {
        // Also reached after a timeout or a stop, when the request may still be running.
        reply->abort();
        reply->deleteLater();
    }
    return text;
}

QString TKyLogger::PublicAddress()
{
    for (const QString& url : PublicAddressServices()) {
        // Each service can take the full 5000 ms, so two silent ones cost about 10 seconds; the
        // flag is checked before each.
        if (m_stop && m_stop->load())
            break;
        const QString text = httpGet(url);
        // Only a reply that is an address is used: a service answering with a page or an error
        // text says nothing of the workstation.
        if (isAddress(text))
            return text;
    }
    return QString();
}

void TKyLogger::Log(const QString& Msg)
{
    m_log.Log(Msg);
}

void TKyLogger::LogApplicationName(const QString& Name)
{
    m_log.Log(QStringLiteral("application_name"), ApplicationNameBody(Name));
}

void TKyLogger::LogNewUser(int UsuarioId, const QString& SeccionamentoCodigo, const TScreenInfo& Screen)
{
    // The body is built before the client looks at its own address, so the lookup of the public
    // address takes place even when no WebSocket address is set.
    m_log.Log(QStringLiteral("new_user"), NewUserBody(UsuarioId, SeccionamentoCodigo, Screen));
}

void TKyLogger::LogFormCreate(const QString& Name, const QString& Caption, int Width, int Height)
{
    m_log.Log(QStringLiteral("form_create"), FormCreateBody(Name, Caption, Width, Height));
}
