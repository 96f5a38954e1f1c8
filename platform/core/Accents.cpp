/*
 * Replaces accented Latin-1 letters one for one through a table indexed by character code.
 */
#include "Accents.h"

QString removeLatinAccents(const QString& text)
{
    // Latin-1 codes 192 to 255; '*' keeps the character.
    static constexpr char Plain[] = "AAAAAA*CEEEEIIII*NOOOOO**UUUUY**"
                                    "aaaaaa*ceeeeiiii*nooooo**uuuuy*y";
    static_assert(sizeof(Plain) == 64 + 1);
    QString r = text;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= 192 && u <= 255) {
            // For example, é is 233, so entry 41 gives 'e'; the text never changes length.
            if (Plain[u - 192] != '*')
                c = QLatin1Char(Plain[u - 192]);
        } else if (u == 376) {
            c = QLatin1Char('Y');
        }
    }
    return r;
}
