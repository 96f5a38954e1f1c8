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
        files[name.mid(Folder.size() + 1)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
    }
    return files;
}
