#pragma once

// What the gazetteer's screen tests share: the process's one data module connected to the test
// server, counts and texts read through it, the message of a step that raises, and the forms a
// test left freed.

#include "DataModule.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyGuiTest.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "uBase.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace lugares {

// The data module that a suite had to make (none when another one was there already).
inline TDM*& DmCriado()
{
    static TDM* criado = nullptr;
    return criado;
}

// The data module the screens read, made when no suite left one, both connections connected.
inline TDM& Dm()
{
    if (!DM)
        DmCriado() = new TDM;
    SqlConnectionParams p = KyTestDb::instance().params();
    p.characterSet = QStringLiteral("utf8mb4");
    for (TKyZConnection* c : {&DM->Connection, &DM->ConnectionLeitura})
        if (!c->Connected()) {
            c->setParams(p);
            c->Connect();
        }
    return *DM;
}

// Frees the data module the suite made, so that the next suite can make its own.
inline void LiberarDm()
{
    delete DmCriado();
    DmCriado() = nullptr;
}

// The right of the permission catalogue held (its action enabled and visible) or not.
inline void Direito(const char* acao, bool tem)
{
    QAction* a = Dm().ActionList.Action(QString::fromLatin1(acao));
    ASSERT_NE(a, nullptr) << acao;
    a->setVisible(true);
    a->setEnabled(tem);
}

inline int Contar(const QString& sql)
{
    return KyScalar(Dm().Connection, sql).toInt();
}

inline QString Texto(const QString& sql)
{
    return KyScalar(Dm().Connection, sql).toString();
}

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

} // namespace lugares
