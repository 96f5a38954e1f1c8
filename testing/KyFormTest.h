#pragma once

// What the screen tests share: the message of a step that raises, the posted events run, the
// forms a test left freed, the search window answered, and the search window's settings kept in a
// folder of the test's own.

#include "Exception.h"
#include "KyControls.h"
#include "KyMessageBox.h"
#include "KyGuiTest.h"
#include "KyZFindDlg.h"
#include "uBase.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace kyforms {

// The message of the error the step raises ("(abort)" for the silent abort), or nothing when it
// goes through.
template <typename F> std::optional<QString> Erro(F&& passo)
{
    try {
        passo();
    } catch (const EAbort&) {
        return QStringLiteral("(abort)");
    } catch (const Exception& e) {
        return e.message();
    }
    return std::nullopt;
}

// Runs posted events (a form closing, an error on its way to the handler, forms being freed).
inline void Processar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Frees every form a test left (open or hidden) and what waited to be freed.
inline void LiberarForms()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFBase*>(w))
            forms << w;
    for (const QPointer<QWidget>& w : forms)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Answers the search window about to run modally: the text searched, then the button (OK unless
// told); Depois runs once the search is done and before the button (the next window of the same
// command).
inline void EscolherNaBusca(const QString& Texto, const char* Botao = "BtnOk", std::function<void()> Depois = {})
{
    whenModal([Texto, Botao, Depois](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtText"));
        edit->setText(Texto);
        QTest::keyClick(edit, Qt::Key_Return);
        if (Depois)
            Depois();
        dialog->findChild<QPushButton*>(QString::fromLatin1(Botao))->click();
        Processar();
        closeIfOpen(*dialog);
    });
}

// Presses the Cancel of the next wait window as soon as it shows (a confirmation, when it asks one,
// is left to the test's message answers).
inline void CancelarEspera()
{
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
                b && w->isVisible() && b->isVisible()) {
                t->stop();
                t->deleteLater();
                b->click();
                return;
            }
    });
    t->start();
}

// The find window's settings in a folder of the test's own while it lives; the former file comes
// back after, so that no later suite is left with a folder that is gone.
class AjustesBuscaTemporarios {
public:
    AjustesBuscaTemporarios() : m_anterior(KyZFindSettingsFileName())
    {
        SetKyZFindSettingsFileName(m_pasta.filePath(QStringLiteral("retaguarda.find")));
    }
    ~AjustesBuscaTemporarios() { SetKyZFindSettingsFileName(m_anterior); }
    AjustesBuscaTemporarios(const AjustesBuscaTemporarios&) = delete;
    AjustesBuscaTemporarios& operator=(const AjustesBuscaTemporarios&) = delete;

private:
    QTemporaryDir m_pasta;
    QString m_anterior;
};

// Every box shown while it lives is recorded and answered with Answer (OK unless set); errors
// that reach the application's handler are recorded too.
class Mensagens {
public:
    explicit Mensagens(int answer = mrOk)
        : m_responder([this, answer](KyMessage& m) {
              textos << m.text;
              return respostas.isEmpty() ? answer : respostas.takeFirst();
          })
    {
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    ~Mensagens() { ApplicationOnException = nullptr; }
    QStringList textos;
    QStringList erros;
    QList<int> respostas;

private:
    KyMessageResponder m_responder;
};

} // namespace kyforms
