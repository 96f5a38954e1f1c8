#pragma once

#include "KyControls.h"
#include "KyGuiTest.h"

#include <QStringList>

// Collects the errors that reach the application's exception event while it lives; the events
// still queued are delivered before it lets go.
struct ErrorCatcher {
    ErrorCatcher()
    {
        ApplicationOnException = [this](const Exception& e) { messages << e.message(); };
    }
    ~ErrorCatcher()
    {
        QApplication::processEvents();
        ApplicationOnException = nullptr;
    }
    QStringList messages;
};
