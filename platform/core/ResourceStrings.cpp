/*
 * Keeps the replaceable message texts and the program title in function-local statics, built on
 * first use, so they are ready even for code running before main. The getters return copies, so a
 * later replacement leaves texts already handed out unchanged.
 */
#include "ResourceStrings.h"

#include <array>

namespace {

std::array<QString, std::size_t(ResText::Count)>& table()
{
    // Filled by position, in the order of ResText; an entry left out would shift the ones after it
    // and leave the last text empty.
    static std::array<QString, std::size_t(ResText::Count)> t = {
        QStringLiteral("Field '%s' must have a value"),
        QStringLiteral("Field '%s' cannot be modified"),
        QStringLiteral("Value of field '%s' is out of range"),
        QStringLiteral("Type mismatch for field '%s', expecting: %s actual: %s"),
        QStringLiteral("Size mismatch for field '%s', expecting: %d actual: %d"),
        QStringLiteral("Invalid variant type or size for field '%s'"),
        QStringLiteral("Invalid input value.  Use escape key to abandon changes"),
        QStringLiteral("Record not found or changed by another user"),
    };
    return t;
}

QString& programTitle()
{
    static QString title;
    return title;
}

} // namespace

QString resText(ResText id)
{
    return table()[std::size_t(id)];
}

void setResText(ResText id, const QString& text)
{
    table()[std::size_t(id)] = text;
}

QString ProgramTitle()
{
    return programTitle();
}

void setProgramTitle(const QString& title)
{
    programTitle() = title;
}
