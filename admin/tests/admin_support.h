#pragma once

// What the login tests share: the process's data module on the test server, users written
// straight into the tables, the messages and errors a test saw, and a main window with the
// security items of the menu, one more item, and a pop-up menu that rights never touch.

#include "DataModule.h"
#include "DataProtection.h"
#include "KyControls.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMD5.h"
#include "KyMessageBox.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "ResourceStrings.h"
#include "uAlterarSenhaDlg.h"
#include "uConfigLocal.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline TDM& AdminDM()
{
    static TDM* dm = [] {
        // One data module per process: a suite of the same executable may have made it already.
        auto* d = DM ? DM : new TDM;
        SqlConnectionParams p = KyTestDb::instance().tcpParams();
        p.characterSet = QStringLiteral("utf8mb4");
        for (TKyZConnection* c : {&d->Connection, &d->ConnectionLeitura}) {
            if (c->Connected())
                continue;
            c->setParams(p);
            c->Connect();
        }
        d->ZMisc.setConnection(&d->Connection);
        return d;
    }();
    return *dm;
}

inline void sql(const QStringList& statements)
{
    KyTestDb::instance().exec(statements);
}

inline QString valor(const QString& select)
{
    return AdminDM().ZMisc.AsString(select);
}

inline void parametro(const QString& nome, const QString& v)
{
    sql({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('%1', '%2')").arg(nome, v)});
}

// Runs the event loop until the condition holds (ten seconds at most).
inline bool esperar(const std::function<bool()>& condicao)
{
    QDeadlineTimer prazo(10000);
    while (!condicao() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condicao();
}

inline void processar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The legacy cipher of the tests' installation.
inline TCifraSenha cifraTeste()
{
    return TCifraSenha{0x3A7C, 52845, 22719, true};
}

// A user row with a hashed password (empty: none) at section 1.
inline void usuario(int id, const QString& login, const QString& senha, int perfil = 0,
                    const QString& extra = QString())
{
    sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Perfil, SenhaHash, Seccionamento_Id%1) "
                        "VALUES (%2, '%3 da Silva',"
                        " '%3', 'U', %4, %5, 1%6)")
             .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 0, 0))
             .arg(id)
             .arg(login)
             .arg(perfil)
             .arg(senha.isEmpty() ? QStringLiteral("NULL")
                                  : QLatin1Char('\'') + GerarHashSenha(senha) + QLatin1Char('\''))
             .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 1))});
}

using Mensagens = kyforms::Mensagens;

// A main window with "Ferramentas" > "Sistema" > "Segurança do sistema" and its three items, a
// "Cadastros" menu with two items and a separator, and a pop-up menu.
struct JanelaTeste {
    QMainWindow janela;
    QMenu* ferramentas = nullptr;
    QMenu* sistema = nullptr;
    QMenu* seguranca = nullptr;
    QMenu* cadastros = nullptr;
    QAction* permissoes = nullptr;
    QAction* perfil = nullptr;
    QAction* trocaSenha = nullptr;
    QAction* pessoa = nullptr;
    QAction* linha = nullptr;
    QAction* separador = nullptr;
    QMenu* popup = nullptr;
    QAction* itemPopup = nullptr;

    JanelaTeste()
    {
        auto menu = [](QMenu* m, const char* nome) {
            m->setObjectName(QString::fromLatin1(nome));
            return m;
        };
        auto item = [](QMenu* m, const char* nome, const char* caption) {
            QAction* a = m->addAction(QString::fromUtf8(caption));
            a->setObjectName(QString::fromLatin1(nome));
            return a;
        };
        cadastros = menu(janela.menuBar()->addMenu(QStringLiteral("&Cadastros")), "mnuCadastros");
        pessoa = item(cadastros, "mniCadPessoa", "Pessoas");
        separador = cadastros->addSeparator();
        separador->setObjectName(QStringLiteral("N1"));
        linha = item(cadastros, "mniCadLinha", "Linhas");
        ferramentas = menu(janela.menuBar()->addMenu(QStringLiteral("&Ferramentas")), "mnuFerramentas");
        sistema = menu(ferramentas->addMenu(QStringLiteral("Sistema")), "mniSistema");
        seguranca = menu(sistema->addMenu(QStringLiteral("Segurança do sistema")), "mnuUsuariosdoSistema");
        permissoes = item(seguranca, "mniCadPermissoesUser", "Permissões de usuário");
        perfil = item(seguranca, "mniPerfil", "Cadastro e permissões de perfil");
        trocaSenha = item(seguranca, "mniTrocaSenha", "Alterar minha senha");
        popup = new QMenu(&janela);
        itemPopup = item(popup, "mniPopupCopiar", "Copiar");
    }

    // The component as the main window configures it, on the test server.
    void configurar(TKyUserControl& c)
    {
        c.ApplicationID = QStringLiteral("VRNQ");
        c.OwnerForm = &janela;
        c.Actions.ActionList = &AdminDM().ActionList;
        c.UsersForm.Action = AdminDM().ActionList.Action(QStringLiteral("actUsuario"));
        c.UsersForm.MenuItem = permissoes;
        c.UsersProfile.MenuItem = perfil;
        c.ChangePasswordForm.MenuItem = trocaSenha;
        c.NotAllowedItems.MenuVisible = false;
        c.NotAllowedItems.ActionVisible = true;
        c.Login.InitialLogin.User = QStringLiteral("Admin");
        c.TableUsers = QStringLiteral("Usuarios");
        c.TableRights = QStringLiteral("Permissoes");
        c.Connection = &AdminDM().Connection;
    }
};

// The test server reset, the session cleared.
inline void recomecar()
{
    AdminDM();
    KyTestDb::instance().reset();
    for (const QString& linha : GetSession().Items())
        GetSession().DeleteValue(linha.section(QLatin1Char('='), 0, 0));
    setResText(ResText::FieldRequired, QStringLiteral("O campo '%s' deve ter um valor"));
}

// Answers the next "Alterar senha" dialog with the current and the new password, and OK.
inline void responderAlterarSenha(const QString& atual, const QString& nova)
{
    whenModal([atual, nova](QWidget* w) {
        auto* d = qobject_cast<TFAlterarSenhaDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->edtSenhaAtual->setText(atual);
        d->edtNovaSenha->setText(nova);
        d->edtConfNovaSenha->setText(nova);
        d->setModalResult(mrOk);
        processar();
        closeIfOpen(*d);
    });
}
