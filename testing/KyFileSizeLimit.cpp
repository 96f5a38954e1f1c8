/*
 * Lowers the process's soft file-size limit while an object lives, and with it checks that a
 * failing writer leaves its folder untouched. The folder is read once before; for each limit the
 * write runs inside the object's scope, and the folder is read again and compared.
 */
#include "KyFileSizeLimit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

KyFileSizeLimit::KyFileSizeLimit(qint64 Bytes)
{
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    m_earlier = limit.rlim_cur;
    // Only the soft limit moves: the hard one goes back as read, so the destructor may raise the
    // soft one again.
    limit.rlim_cur = rlim_t(Bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

KyFileSizeLimit::~KyFileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_earlier);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

std::map<QString, QByteArray> KyFilesIn(const QString& Folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        QFile f(name);
        // Keys are relative: with Folder "/t/a", "/t/a/b/c.txt" becomes "b/c.txt".
        files[name.mid(Folder.size() + 1)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
    }
    return files;
}

void KyExpectRefusedOnAFullDisk(const QString& Folder, const std::function<QString()>& Write)
{
    const auto before = KyFilesIn(Folder);
    for (const qint64 limit : KyFileSizeLimits) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit));
        QString error;
        {
            // The scope ends the limit before the checks below run.
            KyFileSizeLimit limited(limit);
            error = Write();
        }
        EXPECT_TRUE(
            error.contains(QStringLiteral("o arquivo passou do tamanho que o disco ou a cota do usuário aceita")))
            << "error: \"" << error.toStdString() << '"';
        EXPECT_EQ(KyFilesIn(Folder), before);
    }
}
