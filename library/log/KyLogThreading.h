#pragma once

// The telemetry queue: producers (normally the user-interface thread) queue messages and return
// at once; one worker thread builds and sends them in the order queued. The worker survives every
// failure of one message (bad address, no network, a refused connection), keeps at most
// TLogThread::MaxQueued messages (dropping the oldest) and stops at once when asked.

#include "KyLogLogger.h"
#include "Variant.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <vector>

class QWidget;

enum class TLogMethod { LogMethodMsg, LogMethodApplicationName, LogMethodNewUser, LogMethodFormCreate };

struct TRun {
    TLogMethod LogMethod = TLogMethod::LogMethodMsg;
    std::vector<Variant> Args;
};

// First-in first-out list of runs.
class TLinkedList {
public:
    void Add(const TRun& Item);
    // Takes the first item into Item; false when the list is empty.
    bool Take(TRun& Item);
    // Drops the first item; false when the list is empty.
    bool DropFirst();
    // A copy of the first item (an empty run when there is none).
    TRun Current() const;
    int Count() const { return int(m_items.size()); }

private:
    std::deque<TRun> m_items;
};

// The same with every operation under one lock.
class TSafeLinkedList {
public:
    // Adds Item; when the list then holds more than Limit items, the oldest are dropped.
    void Add(const TRun& Item, int Limit);
    bool Take(TRun& Item);
    TRun Current() const;
    int Count() const;

private:
    mutable QMutex m_lock;
    TLinkedList m_list;
};

class TLogThread : public QThread {
    Q_OBJECT
public:
    static constexpr int MaxQueued = 1000;
    // The worker looks at the list at least this often, even without a signal.
    static constexpr int WakeIntervalMs = 5000;

    explicit TLogThread(QObject* parent = nullptr);
    // Stops the worker (at once) and waits for it.
    ~TLogThread() override;

    // Takes effect at once, for the next message sent.
    void SetWSAddr(const QString& Value);
    QString WSAddr() const;

    // Queues a run with copies of the arguments and wakes the worker.
    void Queue(TLogMethod Method, const std::vector<Variant>& Args);
    int Pending() const { return m_runs.Count(); }

    // Asks the worker to stop: it leaves any network wait at once and ends.
    void Stop();

    // The error of the last message that failed (empty when none failed), and how many messages
    // have been handled so far, sent or not.
    QString LastError() const;
    int Handled() const { return m_handled.load(); }

protected:
    void run() override;

private:
    void drain();
    void dispatch(TKyLogger& logger, const TRun& run);

    TSafeLinkedList m_runs;
    mutable QMutex m_lock; // address, last error, receiver
    QString m_wsAddr;
    QString m_lastError;
    QObject* m_receiver = nullptr;
    std::atomic_bool m_stop{false};
    std::atomic_int m_handled{0};
    bool m_draining = false;
    TKyLogger* m_logger = nullptr; // the worker's, while it runs
};

// The process's log thread, started on first use and stopped when the application object is
// destroyed.
TLogThread& LogThread();

// The operations the rest of the system calls; each only queues (SetWSAddr sets at once).
void SetWSAddr(const QString& Addr);
void LogApplicationName(const QString& Name);
void LogNewUser(int UsuarioId, const QString& SeccionamentoCodigo);
// The form's name, caption, width and height; nothing for a null form.
void LogFormCreate(QWidget* Control);
