/*
 * Carries telemetry from the callers' threads to a single worker. The free functions copy their
 * data into Variants; Queue adds the run to the locked list and posts drain to the worker's
 * receiver object, and drain hands the runs in order to the TKyLogger living on run's stack.
 * m_lock guards the address, the last error and the receiver, the list has its own lock, and the
 * stop flag and the counter are atomic. m_logger and m_draining are touched by the worker alone
 * and need no lock.
 */
#include "KyLogThreading.h"

#include "Exception.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <exception>

void TLinkedList::Add(const TRun& Item)
{
    m_items.push_back(Item);
}

bool TLinkedList::Take(TRun& Item)
{
    if (m_items.empty())
        return false;
    Item = std::move(m_items.front());
    m_items.pop_front();
    return true;
}

bool TLinkedList::DropFirst()
{
    if (m_items.empty())
        return false;
    m_items.pop_front();
    return true;
}

TRun TLinkedList::Current() const
{
    return m_items.empty() ? TRun() : m_items.front();
}

void TSafeLinkedList::Add(const TRun& Item, int Limit)
{
    QMutexLocker lock(&m_lock);
    m_list.Add(Item);
    // Trimming under the same lock as the addition means no reader sees more than Limit items.
    // With a limit of 1000, the 1001st waiting run pushes out the oldest.
    while (m_list.Count() > Limit)
        m_list.DropFirst();
}

bool TSafeLinkedList::Take(TRun& Item)
{
    QMutexLocker lock(&m_lock);
    return m_list.Take(Item);
}

TRun TSafeLinkedList::Current() const
{
    QMutexLocker lock(&m_lock);
    return m_list.Current();
}

int TSafeLinkedList::Count() const
{
    QMutexLocker lock(&m_lock);
    return m_list.Count();
}

namespace {

// The address as an error may show it: without user, password, query or fragment, which may
// carry credentials.
QString redacted(const QString& address)
{
    return QUrl(address).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace

TLogThread::TLogThread(QObject* parent) : QThread(parent)
{
    setObjectName(QStringLiteral("KyLog"));
}

TLogThread::~TLogThread()
{
    Stop();
    // The worker uses the members of this object, so it must have ended before they are destroyed.
    wait();
}

void TLogThread::SetWSAddr(const QString& Value)
{
    QMutexLocker lock(&m_lock);
    m_wsAddr = Value;
}

QString TLogThread::WSAddr() const
{
    QMutexLocker lock(&m_lock);
    return m_wsAddr;
}

QString TLogThread::LastError() const
{
    QMutexLocker lock(&m_lock);
    return m_lastError;
}

void TLogThread::Queue(TLogMethod Method, const std::vector<Variant>& Args)
{
    // The run is in the list before the receiver is looked at: a worker that is not ready yet
    // finds it in its first drain, so no run is left without a wake-up.
    m_runs.Add(TRun{Method, Args}, MaxQueued);
    QMutexLocker lock(&m_lock);
    if (m_receiver)
        QMetaObject::invokeMethod(
            m_receiver, [this] { drain(); }, Qt::QueuedConnection);
}

void TLogThread::Stop()
{
    // Set first, because drain and the network waits look at the flag. It is never reset, so a
    // stopped object handles no further runs even if started again.
    m_stop = true;
    // Ends the worker's event loop and every wait nested in it; the posted exit covers a worker
    // that has not entered its loop yet.
    quit();
    QMutexLocker lock(&m_lock);
    if (m_receiver)
        QMetaObject::invokeMethod(
            m_receiver, [this] { exit(); }, Qt::QueuedConnection);
}

void TLogThread::run()
{
    // Created on the worker's own stack, so that its socket and HTTP objects belong to this
    // thread.
    TKyLogger logger(&m_stop);
    m_logger = &logger;
    // Belongs to the worker thread, so calls queued to it run there.
    QObject receiver;
    QTimer wake;
    wake.setInterval(WakeIntervalMs);
    QObject::connect(&wake, &QTimer::timeout, &receiver, [this] { drain(); });
    wake.start();
    {
        QMutexLocker lock(&m_lock);
        m_receiver = &receiver;
    }
    // Runs queued before the worker was ready.
    drain();
    if (!m_stop)
        exec();
    {
        // Cleared before receiver goes out of scope; Queue and Stop post under the same lock and
        // so cannot meet a destroyed object.
        QMutexLocker lock(&m_lock);
        m_receiver = nullptr;
    }
    m_logger = nullptr;
}

void TLogThread::drain()
{
    TKyLogger& logger = *m_logger;
    // A network wait runs the thread's events, which may deliver another wake-up: the loop that
    // is already draining takes those runs too.
    if (m_draining)
        return;
    m_draining = true;
    TRun run;
    // The flag is read before each run: whatever is still queued at a stop stays unsent.
    while (!m_stop && m_runs.Take(run)) {
        // Caught inside the loop, so a failure costs one message and the next run still gets its
        // turn.
        try {
            logger.SetWSAddr(WSAddr());
            dispatch(logger, run);
        } catch (const Exception& e) {
            QMutexLocker lock(&m_lock);
            m_lastError = e.message();
        } catch (const std::exception& e) {
            QMutexLocker lock(&m_lock);
            m_lastError = QString::fromUtf8(e.what());
        } catch (...) {
            QMutexLocker lock(&m_lock);
            // m_wsAddr is read directly, since WSAddr() would take m_lock a second time and this
            // mutex is not recursive.
            m_lastError = QStringLiteral("Erro desconhecido ao enviar a mensagem para %1").arg(redacted(m_wsAddr));
        }
        ++m_handled;
    }
    m_draining = false;
}

void TLogThread::dispatch(TKyLogger& logger, const TRun& run)
{
    // A missing argument reads as an empty Variant instead of running past the end. The positions
    // must match those the queuing functions below fill in.
    auto arg = [&run](std::size_t i) { return i < run.Args.size() ? run.Args[i] : Variant(); };
    switch (run.LogMethod) {
    case TLogMethod::LogMethodMsg: logger.Log(arg(0).toString()); break;
    case TLogMethod::LogMethodApplicationName: logger.LogApplicationName(arg(0).toString()); break;
    case TLogMethod::LogMethodNewUser:
        // Positions: 0 user id, 1 code, 2 height, 3 width, 4 colour depth, in the field order of
        // TScreenInfo.
        logger.LogNewUser(arg(0).toInt(), arg(1).toString(),
                          TScreenInfo{arg(2).toInt(), arg(3).toInt(), arg(4).toInt()});
        break;
    case TLogMethod::LogMethodFormCreate:
        // Width is argument 2 and height 3, the other way round from the new-user run.
        logger.LogFormCreate(arg(0).toString(), arg(1).toString(), arg(2).toInt(), arg(3).toInt());
        break;
    }
}

namespace {

QMutex g_threadMutex;
TLogThread* g_thread = nullptr;

void stopLogThread()
{
    QMutexLocker lock(&g_threadMutex);
    // The destructor waits for the worker, so the application's teardown goes on only once the
    // thread has ended.
    delete g_thread;
    g_thread = nullptr;
}

} // namespace

TLogThread& LogThread()
{
    // Two threads making the first call at the same time get the same worker.
    QMutexLocker lock(&g_threadMutex);
    if (!g_thread) {
        g_thread = new TLogThread;
        g_thread->start();
        qAddPostRoutine(stopLogThread);
    }
    return *g_thread;
}

void SetWSAddr(const QString& Addr)
{
    LogThread().SetWSAddr(Addr);
}

void LogApplicationName(const QString& Name)
{
    LogThread().Queue(TLogMethod::LogMethodApplicationName, {Variant(Name)});
}

void LogNewUser(int UsuarioId, const QString& SeccionamentoCodigo)
{
    // The screen is read here, on the thread that owns it.
    TScreenInfo screen;
    // Without a graphical application or a screen the zeros of TScreenInfo are sent.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            screen.Height = s->size().height();
            screen.Width = s->size().width();
            screen.ColorBits = s->depth();
        }
    }
    LogThread().Queue(TLogMethod::LogMethodNewUser,
                      {Variant(UsuarioId), Variant(SeccionamentoCodigo), Variant(screen.Height), Variant(screen.Width),
                       Variant(screen.ColorBits)});
}

void LogFormCreate(QWidget* Control)
{
    if (!Control)
        return;
    // The values are copied now, on the caller's thread; the worker never touches the widget,
    // which may be gone by then.
    LogThread().Queue(TLogMethod::LogMethodFormCreate, {Variant(Control->objectName()), Variant(Control->windowTitle()),
                                                        Variant(Control->width()), Variant(Control->height())});
}
