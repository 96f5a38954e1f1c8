#include "OsKeyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>

OsLockKeys osLockKeys(const QKeyEvent& Key)
{
    const quint32 m = Key.nativeModifiers();
    const QString system = QGuiApplication::platformName();
    // X11's LockMask and Mod2Mask (where Num Lock sits); the Windows plugin's own lock bits.
    if (system == QLatin1String("xcb"))
        return {.Caps = (m & 0x02) != 0, .Num = (m & 0x10) != 0};
    if (system == QLatin1String("windows"))
        return {.Caps = (m & 0x0100) != 0, .Num = (m & 0x0200) != 0};
    return {};
}
