/*
 * Runs real system programs through ExecuteProcess and checks the wait, the arguments, the working
 * folder, the timeout and the error text. The programs are first copied into a folder with a blank
 * in its name, so a path that needs quoting is part of the runs. The id that ExecuteProcess
 * returns is handed to KillProcess, whose false answer shows that there is nothing left to end.
 */
#include "Exception.h"
#include "KyProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A copy of a system program in a folder whose name has a blank.
QString programIn(const QTemporaryDir& dir, const QString& system, const QString& name)
{
    const QString folder = dir.filePath(QStringLiteral("pasta com espaço"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so a name serves for one copy in each temporary folder.
    QFile::copy(system, path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST(Process, AProgramThatEndsReturnsAtOnceAndCanNoLongerBeKilled)
{
    QTemporaryDir dir;
    const QString prog = programIn(dir, QStringLiteral("/bin/true"), QStringLiteral("fim"));
    QElapsedTimer t;
    t.start();
    const qint64 pid = ExecuteProcess(prog, QString(), SW_SHOWNORMAL, KyWaitForever, false);
    EXPECT_GT(pid, 0);
    EXPECT_FALSE(KillProcess(pid));
    // To the POSIX kill call, 0 means the caller's whole process group, so this id must be refused
    // before it gets there.
    EXPECT_FALSE(KillProcess(0));
}

TEST(Process, ArgumentsReachTheProgramAsTheyStandInItsOwnFolder)
{
    QTemporaryDir dir;
    // The program writes its arguments and its folder; a ";" or "$(...)" is only text to it.
    const QString prog = programIn(dir, QStringLiteral("/bin/sh"), QStringLiteral("sh"));
    // After "sh -c script" the next word becomes $0, hence the filler "x"; the two texts under
    // test are then $1 and $2. The output name is relative, so the file also shows which folder
    // the program ran in.
    ExecuteProcess(prog,
                   QStringList{QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$1\" \"$2\" \"$PWD\" > saida.txt"),
                               QStringLiteral("x"), QStringLiteral("a; touch invadido"), QStringLiteral("$(id)")},
                   SW_SHOWNORMAL, 5000, false);
    QFile out(QFileInfo(prog).absolutePath() + QStringLiteral("/saida.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()),
              QStringLiteral("a; touch invadido|$(id)|") + QFileInfo(prog).absolutePath() + QLatin1Char('|'));
    // This file would exist if a shell had read the ";" as the end of a command.
    EXPECT_FALSE(QFile::exists(QFileInfo(prog).absolutePath() + QStringLiteral("/invadido")));

    // The text form splits at blanks outside double quotes.
    QFile script(QFileInfo(prog).absolutePath() + QStringLiteral("/gravar.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("printf '%s|' \"$1\" \"$2\" > saida2.txt\n");
    script.close();
    ExecuteProcess(prog, QStringLiteral("gravar.sh \"dois termos\" tres"), SW_SHOWNORMAL, 5000, false);
    QFile out2(QFileInfo(prog).absolutePath() + QStringLiteral("/saida2.txt"));
    ASSERT_TRUE(out2.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out2.readAll()), QStringLiteral("dois termos|tres|"));
}

TEST(Process, TheTimeoutReturnsWhileTheProgramRunsAndKillEndsIt)
{
    // QCoreApplication keeps references to argc and argv, so these must outlive it.
    int argc = 1;
    char name[] = "util_process";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString prog = programIn(dir, QStringLiteral("/bin/sleep"), QStringLiteral("espera"));
    // The wait with messages keeps the event loop running: a timer fires during it.
    bool timerRan = false;
    QTimer::singleShot(20, [&] { timerRan = true; });
    // The program sleeps for 30 seconds and the wait is 300 ms, so the call returns by timeout,
    // well after the 20 ms timer is due.
    const qint64 pid = ExecuteProcess(prog, QStringLiteral("30"), SW_SHOWNORMAL, 300, true);
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(KillProcess(pid));
    EXPECT_FALSE(KillProcess(pid));
}

TEST(Process, AMissingProgramRaisesWithTheSystemsTextAndTheCommandLine)
{
    const QString missing = QStringLiteral("/nao/existe/cartao");
    try {
        ExecuteProcess(missing, QStringLiteral("VENDA 10,00"), SW_SHOWNORMAL, 1000, false);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The path is quoted in the message and the arguments follow as given, after the system's
        // own text.
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível criar o processo.\r")
                                   + QStringLiteral("arquivo ou pasta inexistente")
                                   + QStringLiteral(".\r\r\"/nao/existe/cartao\" VENDA 10,00"));
    }
}
