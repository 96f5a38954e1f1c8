#include "KyApplication.h"

#include "Exception.h"
#include "KyMessages.h"
#include "uErro.h"

namespace {

void tratar(const std::exception& e)
{
    try {
        if (TErro* erro = TErro::Instancia())
            erro->TratarErro(e);
        else if (dynamic_cast<const EInformation*>(&e))
            InfoMsg(static_cast<const Exception&>(e).message());
        else if (const auto* ex = dynamic_cast<const Exception*>(&e))
            ErrorMsg(ex->message());
        else
            ErrorMsg(QString::fromUtf8(e.what()));
    } catch (...) {
        // Showing the error failed as well; the event loop must go on all the same.
    }
}

} // namespace

KyApplication::KyApplication(int& argc, char** argv) : QApplication(argc, argv), m_erro(std::make_unique<TErro>()) {}

KyApplication::~KyApplication() = default;

bool KyApplication::notify(QObject* receiver, QEvent* event)
{
    return EntregarEvento(*this, receiver, event);
}

bool KyApplication::EntregarEvento(QApplication& app, QObject* receiver, QEvent* event)
{
    try {
        return app.QApplication::notify(receiver, event);
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        tratar(e);
        return false;
    }
}
