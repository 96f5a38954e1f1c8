// The test helper that answers modal windows: an answer that no window took is disarmed at the end
// of the test that armed it, and fails that test instead of answering a window of a later one.

#include "KyGuiTest.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

// Run only by the child below. The first leaves an answer armed; the second opens a box the
// leftover answer would close with 1.
TEST(RespostaEsquecida, DISABLED_ArmadaSemJanela)
{
    whenModal([](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(1);
    });
}

TEST(RespostaEsquecida, DISABLED_JanelaDoTesteSeguinte)
{
    QDialog d;
    QTimer::singleShot(300, &d, [&d] { d.done(2); });
    EXPECT_EQ(d.exec(), 2) << "answered by the previous test's answer";
}

TEST(RespostaArmada, AnswerLeftArmedFailsItsTestAndNeverReachesTheNext)
{
    QProcess filho;
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RespostaEsquecida.*"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QString saida = QString::fromUtf8(filho.readAll());
    EXPECT_NE(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("1 answer(s) armed with whenModal found no window to answer")))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  FAILED  ] RespostaEsquecida.DISABLED_ArmadaSemJanela")))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[       OK ] RespostaEsquecida.DISABLED_JanelaDoTesteSeguinte")))
        << saida.toStdString();
}

TEST(RespostaArmada, AnswerTakenByItsWindowLeavesNothingArmed)
{
    QDialog d;
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->done(3); });
    EXPECT_EQ(d.exec(), 3);
    EXPECT_EQ(disarmModalAnswers(), 0);
}
