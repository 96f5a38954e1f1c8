#pragma once

// Race tests order their workstations by the server's locks: a test waits until the server says
// that so many transactions wait for a lock, and then lets the holder go on.

#include "KyTestDb.h"
#include "SqlConnection.h"

#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <thread>

// Whether at least `n` transactions of the server wait for a lock, asked on `sonda` (a connection
// of the test's own) until `segundos` pass. The server refreshes its list of transactions only when
// it was not read for a tenth of a second, so it is asked a little more seldom than that.
inline bool KyEsperarTravas(SqlConnection& sonda, int n, int segundos = 30)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    for (;;) {
        int esperando = 0;
        sonda.readFirstCell(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'"),
            [&](const SqlCell* c) { esperando = c ? QByteArray(c->data, int(c->length)).toInt() : 0; });
        if (esperando >= n)
            return true;
        if (std::chrono::steady_clock::now() >= fim)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
}

// The same, asked on a connection of its own to the test server: for a test whose other
// workstation or holder runs on a thread of its own.
inline bool KyEsperarTravas(int n = 1, int segundos = 30)
{
    const auto sonda = KyTestDb::instance().connect();
    return KyEsperarTravas(*sonda, n, segundos);
}

// What the second workstation's work came to: whether it waited for a lock, and its error ("" when
// it committed).
struct KySegundaEstacao {
    bool esperou = false;
    QString erro;
};

// Runs `trabalho` as a second workstation on `outra` while this one holds its locks: once the server
// shows it waiting for a lock (asked on `sonda`), `soltar` lets this one go on; the second's work
// then commits, or rolls back with its error.
inline KySegundaEstacao KyNaSegundaEstacao(SqlConnection& outra, SqlConnection& sonda,
                                           const std::function<void()>& trabalho, const std::function<void()>& soltar)
{
    KySegundaEstacao r;
    std::thread estacao([&] {
        try {
            trabalho();
            outra.Commit();
        } catch (const std::exception& e) {
            r.erro = QString::fromUtf8(e.what());
            outra.Rollback();
        }
    });
    r.esperou = KyEsperarTravas(sonda, 1);
    soltar();
    estacao.join();
    return r;
}
