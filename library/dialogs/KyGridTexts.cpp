/*
 * Reads key and value texts from an ini file and hands the ones a grid knows to that grid. Reading
 * and applying are separate steps, so the program's texts can be read once and used elsewhere. An
 * absent optional means the file could not be read, while an empty hash means it was read and held
 * no texts.
 */
#include "KyGridTexts.h"

#include "DBGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

std::optional<QHash<QString, QString>> KyReadGridTexts(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Any invalid UTF-8 sequence makes the whole file be decoded again. Qt may lack the
    // windows-1252 codec, in which case Latin-1 stands in.
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        text = cp1252.isValid() ? cp1252(bytes) : QString::fromLatin1(bytes);
    }
    // A mark left in place would become part of the first key or hide the first section's bracket.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QHash<QString, QString> texts;
    int sections = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            ++sections;
            continue;
        }
        // Only the first language counts; keys before any section belong to it too.
        if (sections > 1)
            break;
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no equals sign or with nothing before it.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // A key that appears again replaces the earlier value.
        texts.insert(line.left(eq).trimmed(), value);
    }
    return texts;
}

void KyApplyGridTexts(TDBGrid& Grid, const QHash<QString, QString>& Texts)
{
    const auto apply = [&Texts](const char* key, auto set) {
        auto i = Texts.constFind(QLatin1String(key));
        // A missing or empty text leaves the grid's own in place.
        if (i != Texts.constEnd() && !i->isEmpty())
            set(*i);
    };
    apply(KyGridTextDeleteCaption, [&Grid](const QString& t) { Grid.setDeleteQuestionCaption(t); });
    apply(KyGridTextDeleteQuestion, [&Grid](const QString& t) { Grid.setDeleteQuestion(t); });
}

std::optional<QHash<QString, QString>> KyTextosGradePrograma()
{
    return KyReadGridTexts(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(KyGridTextsFileName)));
}

void KyCarregarTextosGrade(TDBGrid& Grade)
{
    if (const auto texts = KyTextosGradePrograma())
        KyApplyGridTexts(Grade, *texts);
}
