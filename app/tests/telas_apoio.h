#pragma once

// What the tests of the whole program share: the demo database as scripts/run loads it, the
// process's data module on the program's own account, the workstation files in a folder of the
// test's own, and the real login through the splash window into the main window (with the forced
// change of a first password).

#include "DataModule.h"
#include "DataProtection.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "Principal.h"
#include "ServicosPrograma.h"
#include "uAlterarSenhaDlg.h"
#include "uConfigLocal.h"
#include "uLoginPrincipal.h"
#include "uNewSplashScreen.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kytelas {

using namespace kyforms;

inline bool Esperar(const std::function<bool()>& condicao, int ms = 15000)
{
    QDeadlineTimer prazo(ms);
    while (!condicao() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condicao();
}

// The process's one data module, both connections on the program's account over the loopback
// port and the reports' account beside them, as the settings scripts/run writes give them.
inline TDM& DmPrograma()
{
    static TDM* dm = [] {
        auto* d = DM ? DM : new TDM;
        SqlConnectionParams p = KyTestDb::instance().tcpParams();
        p.characterSet = QStringLiteral("utf8mb4");
        for (TKyZConnection* c : {&d->Connection, &d->ConnectionLeitura})
            if (!c->Connected()) {
                c->setParams(p);
                c->Connect();
            }
        d->ZMisc.setConnection(&d->Connection);
        // The stored reports' own account, which scripts/run writes into the workstation's settings.
        const KyTestDb& db = KyTestDb::instance();
        d->DadosRelatorio = {p.host, p.database, p.port, db.reportUser(), db.reportPassword()};
        return d;
    }();
    return *dm;
}

inline QString Valor(const QString& sql, const SqlBinds& binds = {})
{
    return KyScalar(DmPrograma().Connection, sql, binds).toString();
}

// The program's start on a demo database loaded as scripts/run loads it: the registrations, the
// workstation files of a folder of its own and the initial administrator's password in them.
class ProgramaDemo {
public:
    ProgramaDemo()
    {
        KyTestDb::instance().loadDemo();
        setDataProtectionKeyFile(m_pasta.filePath(QStringLiteral("chave")));
        SetConfigLocalFileName(m_pasta.filePath(QStringLiteral("retaguarda.ini")));
        GravarLoginInicial(QStringLiteral("Inicial1"), QStringLiteral("admin@operador-demo.com.br"));
        DmPrograma();
        RegistrarServicosPrograma();
    }
    ~ProgramaDemo()
    {
        RegistrarLogin({});
        SetUserControl(nullptr);
        SetConfigLocalFileName(QString());
    }
    ProgramaDemo(const ProgramaDemo&) = delete;
    ProgramaDemo& operator=(const ProgramaDemo&) = delete;

private:
    QTemporaryDir m_pasta;
};

// Logs in through the splash window as a user does; a first password is changed on the way to
// NovaSenha. The main window, or null when the login did not go through.
inline TFPrincipal* Entrar(const QString& Login, const QString& Senha, const QString& NovaSenha)
{
    whenModal([Login, Senha, NovaSenha](QWidget* w) {
        auto* s = qobject_cast<TfrmNewSplashScreen*>(w);
        ASSERT_NE(s, nullptr) << w->metaObject()->className();
        ASSERT_TRUE(Esperar([s] { return s->cxGrpLogin->isVisible(); }));
        s->edtUsuario->setText(Login);
        s->edtSenha->setText(Senha);
        whenModal(
            [Senha, NovaSenha](QWidget* d) {
                auto* troca = qobject_cast<TFAlterarSenhaDlg*>(d);
                if (!troca)
                    return;
                troca->edtSenhaAtual->setText(Senha);
                troca->edtNovaSenha->setText(NovaSenha);
                troca->edtConfNovaSenha->setText(NovaSenha);
                troca->setModalResult(mrOk);
                Processar();
                closeIfOpen(*troca);
            },
            s);
        KyGuarded([s] { s->EfetuarLogin(); });
        if (!Esperar([s] { return !s->isVisible(); }))
            ADD_FAILURE() << "o login de " << Login.toStdString() << " não terminou";
        closeIfOpen(*s);
    });
    return TFPrincipal::Criar();
}

// The demo as scripts/run leaves it, its administrator logged in through the splash window, once
// for the suite.
class AdminNaDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        programa = new ProgramaDemo;
        Mensagens msgs;
        principal = Entrar(QStringLiteral("ADMIN"), QStringLiteral("Inicial1"), QStringLiteral("Admin2025"));
        ASSERT_NE(principal.data(), nullptr) << msgs.textos.join(QLatin1Char('|')).toStdString();
        principal->show();
        Processar();
    }
    static void TearDownTestSuite()
    {
        LiberarForms();
        delete principal.data();
        delete programa;
        programa = nullptr;
    }
    void TearDown() override { LiberarForms(); }

    static inline ProgramaDemo* programa = nullptr;
    static inline QPointer<TFPrincipal> principal;
};

} // namespace kytelas
