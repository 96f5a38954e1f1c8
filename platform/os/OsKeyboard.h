#pragma once

// Whether Caps Lock and Num Lock are on, as the key event that just came carries them: Qt itself
// does not say, but each window system's native modifiers hold the lock states.

class QKeyEvent;

struct OsLockKeys {
    bool Caps = false;
    bool Num = false;
};

// Both off on a window system whose modifiers are not known (the offscreen one of the tests).
OsLockKeys osLockKeys(const QKeyEvent& Key);
