#pragma once

// The telemetry messages: each builds its JSON body (members in the order the log server reads
// them) and sends it through one TKyLog. Used by the log thread only.

#include "KyLogClasses.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QNetworkAccessManager;

// What the new-user message tells of the screen; read on the user-interface thread when the
// message is queued.
struct TScreenInfo {
    int Height = 0;
    int Width = 0;
    int ColorBits = 0;
};

class TKyLogger {
public:
    static constexpr int HttpTimeoutMs = 5000;

    explicit TKyLogger(const std::atomic_bool* Stop = nullptr);
    ~TKyLogger();
    TKyLogger(const TKyLogger&) = delete;
    TKyLogger& operator=(const TKyLogger&) = delete;

    void SetWSAddr(const QString& Value) { m_log.SetWSAddr(Value); }
    TKyLog& Client() { return m_log; }

    void Log(const QString& Msg);
    void LogApplicationName(const QString& Name);
    void LogNewUser(int UsuarioId, const QString& SeccionamentoCodigo, const TScreenInfo& Screen);
    void LogFormCreate(const QString& Name, const QString& Caption, int Width, int Height);

    // The bodies.
    static QString ApplicationNameBody(const QString& Name);
    static QString FormCreateBody(const QString& Name, const QString& Caption, int Width, int Height);
    QString NewUserBody(int UsuarioId, const QString& SeccionamentoCodigo, const TScreenInfo& Screen);

    // The workstation's public address: the trimmed reply of the first address-echo service
    // whose reply is an IP address; empty when none answers so.
    QString PublicAddress();

    // The address-echo services asked, in order (plain-text reply to a GET).
    static QStringList PublicAddressServices();
    static void SetPublicAddressServices(const QStringList& Urls);

private:
    QString httpGet(const QString& Url);

    const std::atomic_bool* m_stop;
    TKyLog m_log;
    std::unique_ptr<QNetworkAccessManager> m_http;
};
