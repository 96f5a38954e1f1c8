#pragma once

// What the tele-sale dialogs' and the VOIP registry's tests share: the data module on the test
// server with user 1 in the session, the forms a test left freed, statements run there, and a step
// run on a dialog once it shows.

#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"

#include <gtest/gtest.h>

#include <QMetaObject>

namespace televendaDlg {

class DialogosTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        KyTestDb::instance().reset();
    }
    void TearDown() override { kyforms::LiberarForms(); }

    static void exec(const QStringList& sql)
    {
        for (const QString& s : sql)
            KyExecSQL(kyforms::DmDeTeste().Connection, s);
    }
};

// Runs the step on the dialog of class D once it shows; the dialog is closed afterwards when the
// step left it open (a close the step asked for has its turn first).
template <class D, class F> void NoDialogo(F&& passo)
{
    whenModal([passo = std::forward<F>(passo)](QWidget* w) mutable {
        auto* d = qobject_cast<D*>(w);
        ASSERT_NE(d, nullptr);
        passo(d);
        QMetaObject::invokeMethod(
            d, [d] { closeIfOpen(*d); }, Qt::QueuedConnection);
    });
}

// Presses OK as the user does and lets the dialog close or refuse; true when it is still open.
template <class D> bool OkMantemAberto(D* d)
{
    d->setModalResult(mrOk);
    kyforms::Processar();
    return d->isVisible();
}

} // namespace televendaDlg
