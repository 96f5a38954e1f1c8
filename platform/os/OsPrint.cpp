#include "OsPrint.h"
#include "OsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool osSendRawToPrinter(const QString& Printer, const QByteArray& Data, QString& Error, const QString& Title)
{
    if (QDir::isAbsolutePath(Printer)) {
        const QFileInfo info(Printer);
        // A device takes the bytes as they come; a file is written aside and moved into place, so
        // a failure leaves no half page.
        if (info.exists() && !info.isFile()) {
            // Unbuffered, so that what the device did not take is told here and not lost at close.
            QFile device(Printer);
            if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                Error = device.errorString();
                return false;
            }
            QString erro;
            if (!osAppendWhole(device, Data, erro)) {
                Error = erro;
                return false;
            }
            return true;
        }
        OsSaveFile file(Printer);
        if (!file.open(QIODevice::WriteOnly) || file.write(Data) != Data.size() || !file.commit()) {
            Error = file.errorString();
            return false;
        }
        return true;
    }
    const QString command = qEnvironmentVariable("KY_RAW_PRINT_COMMAND", QStringLiteral("lp"));
    QStringList args{QStringLiteral("-d"), Printer, QStringLiteral("-o"), QStringLiteral("raw")};
    if (!Title.isEmpty())
        args << QStringLiteral("-t") << Title;
    QProcess lp;
    lp.start(command, args);
    if (!lp.waitForStarted(10000)) {
        Error = lp.errorString();
        return false;
    }
    lp.write(Data);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        Error = err.isEmpty() ? lp.errorString() : err;
        return false;
    }
    return true;
}
