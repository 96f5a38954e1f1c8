#pragma once

// The program's application object. Qt's event loop does not carry exceptions, so the boundary
// sits where every event is delivered: an exception that an event handler or slot lets escape is
// handed to the global error handler (TErro) and the loop goes on; the silent abort ends its
// operation without a message. app/main.cpp constructs it in place of QApplication:
//
//     KyApplication app(argc, argv);   // also creates the process's TErro
//     ...
//     return app.exec();

#include <QApplication>

#include <memory>

class TErro;

class KyApplication : public QApplication {
    Q_OBJECT
public:
    KyApplication(int& argc, char** argv);
    ~KyApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The boundary itself: delivers the event through the application's own dispatch and hands
    // whatever escapes to TErro (to the plain error box when there is no TErro). False when an
    // exception ended the delivery.
    static bool EntregarEvento(QApplication& app, QObject* receiver, QEvent* event);

private:
    std::unique_ptr<TErro> m_erro;
};
