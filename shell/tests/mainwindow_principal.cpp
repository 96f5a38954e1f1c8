/*
 * Takes the main window through its life: creation with the login, status bar, clock, shortcuts,
 * menus that depend on parameters, closing, restart and help. SetUp puts settings, database rows
 * and session values in place first, because creating the window reads them. Effects outside the
 * program are caught: programs to start are recorded in iniciados, reported errors in erros, and
 * MenuAtalhos supplies a small menu. These hooks are global, so TearDown puts them back once the
 * window and its forms are gone. Posted events and deferred deletions need processar() or
 * esperar() before their results can be checked.
 */
#include "Calendario.h"
#include "DataModule.h"
#include "DataProtection.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyGuiTest.h"
#include "KyLogThreading.h"
#include "KyMessageBox.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KySysUtils.h"
#include "KyTestDb.h"
#include "OsDesktop.h"
#include "Principal.h"
#include "ResourceStrings.h"
#include "uBase.h"
#include "uConfigLocal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "mainwindow_support.h"

#include <memory>

namespace {

// Runs the event loop until the condition holds (or ten seconds pass); the condition's value.
bool esperar(const std::function<bool()>& condicao)
{
    // The limit makes a condition that never comes true fail its check and not hang the run.
    QDeadlineTimer prazo(10000);
    while (!condicao() && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() does not carry out deferred deletions, so they are sent by hand;
        // otherwise a window that frees itself would seem to live on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asked once more after the loop, so the condition must be one that can be evaluated
    // repeatedly without side effects that matter.
    return condicao();
}

// Handles what is already posted. Three rounds are made because an event can post another event or
// a deletion; work that waits for a timer needs esperar() instead.
void processar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A form with a changed record: closing it asks "Deseja salvar as alterações?".
class TFTesteSalvar : public TFBase {
    Q_OBJECT
public:
    // The record is appended and filled but not posted, which is the unsaved change the closing
    // question is about. The field has to be defined before CreateDataSet(), and the data set is a
    // child of the form and goes with it.
    explicit TFTesteSalvar(QWidget* owner = nullptr) : TFBase(owner)
    {
        setWindowTitle(QStringLiteral("Cadastro"));
        dados = new TKyClientDataSet(this);
        dados->setObjectName(QStringLiteral("dados"));
        dados->FieldDefs().Add(QStringLiteral("Nome"), ftString, 20);
        dados->CreateDataSet();
        dados->Append();
        dados->FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("novo"));
        // The two edits serve the keypad case: a plain Qt one and the program's own control with a
        // numeric type.
        edit = new QLineEdit(this);
        numero = new TKyEdit(this);
        numero->setDataType(dtFloat);
        numero->move(0, 40);
    }
    void FormCloseQuery(bool& canClose) override
    {
        // The base class goes first. The question comes from VerificarSalvar(), and a Cancel there
        // has to keep both this form and the main window open.
        TFBase::FormCloseQuery(canClose);
        VerificarSalvar();
    }

    TKyClientDataSet* dados = nullptr;
    QLineEdit* edit = nullptr;
    TKyEdit* numero = nullptr;
};

// One request to start a program, as the fixture recorded it in place of starting anything.
struct Inicio {
    QString programa;
    QStringList argumentos;
};

class PrincipalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Key and settings files lie in the temporary directory, so a run neither reads nor
        // changes those of the workstation.
        setDataProtectionKeyFile(dir.filePath(QStringLiteral("key")));
        SetConfigLocalFileName(dir.filePath(QStringLiteral("programa.ini")));
        GetConfigLocal().setSQLVizoServidor(QStringLiteral("zark.interno"));
        GetConfigLocal().setSQLMonitor(QString());
        PrincipalDM();
        KyTestDb::instance().reset();
        // Each sector has its own locality, and FusoHorario is that locality's distance from the
        // server's clock in minutes: 0 for sector 1, an hour behind for sector 2 and three hours
        // ahead for sector 3.
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES"
                            " (1, 'Curitiba', 1, 0), (2, 'Manaus', 2, -60), (3, 'Lisboa', 3, 180)"),
             QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                            " (1, '0001', 'Matriz', 1), (2, '0002', 'Agência Centro', 2), (3, '0003', 'Lisboa', 3)")});
        // Both parameters start switched off; a case that needs the parcel menu or the loyalty
        // item turns them on before creating the window.
        for (const char* nome : {"HabilitarModuloEncomendasExpress", "HabilitarProgramaFidelidade"})
            parametro(QString::fromLatin1(nome), QStringLiteral("N"));
        parametro(QStringLiteral("QBXServicesWS"), QString());
        parametro(QStringLiteral("ListaTS"), QString());
        // Done before the window exists, so its panels do not receive these values as changes; the
        // status bar case relies on that.
        sessao(QStringLiteral("1"), QStringLiteral("0001"), QStringLiteral("Matriz"));
        erros.clear();
        // Errors are collected and not shown, so a case can end by checking that none was
        // reported.
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
        iniciados.clear();
        // Kept so that TearDown can put back the real function; it has to be read before the line
        // below replaces it.
        iniciadorPadrao = TFPrincipal::IniciarPrograma;
        // Records the request and answers with iniciar, so a case can play a start that fails.
        TFPrincipal::IniciarPrograma = [this](const QString& programa, const QStringList& argumentos) {
            iniciados.push_back({programa, argumentos});
            return iniciar;
        };
        // Runs from the start because the closing case checks both that a cancelled close leaves
        // it running and that a completed one stops it.
        PrincipalDM().TmrKeepAlive.start();
        // The new-user message asks for the public address: only a loopback port that answers nothing.
        TKyLogger::SetPublicAddressServices({QStringLiteral("http://127.0.0.1:9/")});
    }
    void TearDown() override
    {
        // The window goes while the fixture's hooks are still in place, since its destruction may
        // still use them.
        delete janela.data();
        processar();
        // Freeing one window may free others with it.
        QList<QPointer<QWidget>> restantes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFBase*>(w) || qobject_cast<TFCalendario*>(w))
                restantes << w;
        // A pointer whose window was freed along with an earlier one has become null, and deleting
        // null does nothing.
        for (const QPointer<QWidget>& w : restantes)
            delete w.data();
        processar();
        RegistrarMenuPrincipal({});
        RegistrarLogin({});
        osSetTerminalSessionEndCommand({});
        TFPrincipal::IniciarPrograma = iniciadorPadrao;
        ApplicationOnException = nullptr;
        // The clock case sets a fixed time on this connection, and it would stay fixed for later
        // cases.
        PrincipalDM().ZMisc.Execute(QStringLiteral("SET timestamp = DEFAULT"));
        SetConfigLocalFileName(QString());
        // Destroying the window must also clear the global pointer, or later code would use a
        // freed window.
        EXPECT_EQ(FPrincipal, nullptr);
    }

    // Fills the session as a login would. The user stays the same and only the sector varies; with
    // a window open, the new values reach its panels at once.
    static void sessao(const QString& id, const QString& codigo, const QString& nome)
    {
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("maria.silva"));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("Maria da Silva"));
        s.SetAsString(QStringLiteral("Perfil_Nome"), QStringLiteral("Bilheteria"));
        s.SetAsString(QStringLiteral("Seccionamento_Id"), id);
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), codigo);
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), nome);
    }

    // The window as the start-up makes and shows it.
    TFPrincipal* abrir(bool mostrar = true)
    {
        // Criar() gives null when the login is abandoned, hence the check before show().
        janela = TFPrincipal::Criar();
        if (janela && mostrar) {
            janela->show();
            // Showing posts further work, such as the final caption, which has to be done before a
            // case looks at the window.
            processar();
        }
        return janela;
    }

    QTemporaryDir dir;
    // Becomes null when the window frees itself, which is how the cases see that the program would
    // end.
    QPointer<TFPrincipal> janela;
    QStringList erros;
    QList<Inicio> iniciados;
    // What the recorded start reports: true for a program that started, false for one that could
    // not.
    bool iniciar = true;
    TIniciarPrograma iniciadorPadrao;
};

// The shortcut items as the menu tree would add them.
struct MenuAtalhos {
    // The pointers belong to the window built last. They are filled again each time a window is
    // made and must not be used between its deletion and the next.
    QAction* digitacao = nullptr;
    QAction* consCarro = nullptr;
    QAction* consHorario = nullptr;
    QAction* encomendas = nullptr;
    QAction* bpe = nullptr;
    QAction* fidelidade = nullptr;
    QMenu* menuEncomendas = nullptr;
    // Tells a parcel menu that was never built from one that was built and hidden.
    int montagensEncomendas = 0;
    // Names of the triggered actions, in the order in which they ran.
    QStringList executados;

    // The builders and the action handlers capture this object, so it has to exist for as long as
    // they can be called.
    void registrar()
    {
        TMenuPrincipal m;
        m.Montar = [this](TFPrincipal& w) {
            QMenu* operacional = w.Menu->addMenu(QStringLiteral("Operacional"));
            operacional->setObjectName(QStringLiteral("mnicdTrafego"));
            auto item = [&](const char* nome, const char* caption) {
                QAction* a = operacional->addAction(QString::fromUtf8(caption));
                a->setObjectName(QString::fromLatin1(nome));
                // Connected on the action itself, so a shortcut that runs the command is recorded
                // just as a click in the menu would be.
                QObject::connect(a, &QAction::triggered, [this, a] { executados << a->objectName(); });
                return a;
            };
            digitacao = item("mniDigitacaoCarroTransito", "Digitação de carro em trânsito");
            consCarro = item("mniConsCarroTransito", "Consulta de carro em trânsito");
            // The "&" here and in the next caption lets the shortcut case check that the list
            // shows the text without it.
            consHorario = item("mniConsHorario", "Consulta de &horários");
            encomendas = item("mniConsHorarioEncomendas", "Horários de &encomendas");
            bpe = item("mniBPeContingencia", "BP-e em contingência");
            fidelidade = item("mniProgramaFidelidade", "Programa de fidelidade");
            // A second top-level menu, so that the place of the parcel menu between the two can be
            // checked.
            w.Menu->addMenu(QStringLiteral("Relatórios"));
        };
        m.MontarEncomendas = [this](TFPrincipal& w) {
            ++montagensEncomendas;
            // Made as a child of the menu bar but not added to it; the window receives it as the
            // result and puts it in its place.
            menuEncomendas = new QMenu(QStringLiteral("&Encomenda"), w.Menu);
            return menuEncomendas;
        };
        RegistrarMenuPrincipal(m);
    }
};

} // namespace

// ---- The status bar, the caption and the window's place ----

TEST_F(PrincipalTest, StatusBarShowsTheSessionTheHostsAndTheCaptionTheVersionAndComputer)
{
    // Both settings are made before abrir(), because creating the window is what applies them.
    GetConfigLocal().setSQLMonitor(dir.filePath(QStringLiteral("trace.sql")));
    parametro(QStringLiteral("QBXServicesWS"), QStringLiteral("ws://127.0.0.1:9/log"));
    // Not shown yet: the caption has only the program's name at this point and gains the version
    // and the computer once the window shows.
    ASSERT_NE(abrir(false), nullptr);
    EXPECT_EQ(FPrincipal, janela.data());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Tramela ZoriDiruvi"));
    janela->show();
    processar();

    TFileVersion versao;
    ReadAppVersion(versao);
    EXPECT_EQ(janela->windowTitle(),
              QStringLiteral("Tramela ZoriDiruvi v") + VersionToStr(versao) + QStringLiteral(" :: ") + ComputerName());
    EXPECT_EQ(janela->pnlNomeModulo->Caption(), QStringLiteral("ZoriDiruvi"));
    EXPECT_EQ(janela->pnlNomeModulo->toolTip(), QStringLiteral("Módulo em execução"));
    EXPECT_EQ(janela->pnlSeccionamento->toolTip(), QStringLiteral("Setor de trabalho"));
    EXPECT_EQ(janela->pnlHora->toolTip(), QStringLiteral("Hora atual"));
    EXPECT_EQ(janela->pnlData->toolTip(), QStringLiteral("Data atual"));
    EXPECT_EQ(janela->pnlUsuario->toolTip(), QStringLiteral("Usuário")) << "no profile was set since the window exists";
    const QString host = KyTestDb::instance().tcpParams().host;
    EXPECT_EQ(janela->pnlBancoDados->Caption(), host);
    // Writing and reading use the one test server, and a single arg() fills both places of %1.
    EXPECT_EQ(janela->pnlBancoDados->toolTip(),
              QStringLiteral("Gravação ( %1 )\r\nLeitura ( %1 )\r\nZark ( zark.interno )").arg(host));

    // The values the login sets reach the panels as they are set.
    sessao(QStringLiteral("2"), QStringLiteral("0002"), QStringLiteral("Agência Centro"));
    EXPECT_EQ(janela->pnlUsuario->Caption(), QStringLiteral("maria.silva"));
    EXPECT_EQ(janela->pnlUsuario->toolTip(), QStringLiteral("Bilheteria"));
    EXPECT_EQ(janela->pnlSeccionamento->Caption(), QStringLiteral("0002 :: Agência Centro"));
    // The panel is as wide as its text in the normal font plus 30 pixels, so it has to be resized
    // whenever the sector changes.
    EXPECT_EQ(janela->pnlSeccionamento->width(), TFPrincipal::GetTextWidth(QStringLiteral("0002 :: Agência Centro"),
                                                                           janela->pnlSeccionamento->NormalFont())
                                                     + 30);
    EXPECT_EQ(janela->pnlSeccionamento->HotFontColor(), QColor(Qt::blue));
    EXPECT_TRUE(janela->pnlSeccionamento->HotFont().underline());
    EXPECT_FALSE(janela->pnlSeccionamento->NormalFont().underline());

    // A strip 300 pixels high across the top of the work area.
    const QRect area = WorkAreaRect();
    // The frame is measured and not the client area, so the title bar counts towards the 300
    // pixels.
    EXPECT_EQ(janela->frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(janela->frameGeometry().width(), area.width());
    EXPECT_EQ(janela->frameGeometry().height(), 300);
    EXPECT_EQ(janela->minimumSize(), janela->maximumSize()) << "neither wider nor higher by hand";

    // The trace follows the settings; telemetry has the parameter's address.
    EXPECT_TRUE(PrincipalDM().SQLMonitorAtivo());
    EXPECT_EQ(LogThread().WSAddr(), QStringLiteral("ws://127.0.0.1:9/log"));
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("Sistema_Nome")), ProgramTitle());
    EXPECT_TRUE(janela->TimerDataHora.isActive());
    // In milliseconds, so the clock is refreshed once a minute.
    EXPECT_EQ(janela->TimerDataHora.interval(), 60000);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();

    // The trace setting is applied when a window is created, so the second value needs a new one.
    delete janela.data();
    // A name of blanks alone counts as no trace file.
    GetConfigLocal().setSQLMonitor(QStringLiteral("   "));
    ASSERT_NE(abrir(), nullptr);
    EXPECT_FALSE(PrincipalDM().SQLMonitorAtivo());
    PrincipalDM().setSQLMonitorAtivo(false);
}

TEST_F(PrincipalTest, DateAndTimeAreTheSectorsLocalTimeFromTheServerClockAndTheDateOpensTheCalendar)
{
    ASSERT_NE(abrir(), nullptr);
    struct Caso {
        const char* id;
        const char* codigo;
        const char* servidor; // the server's clock
        const char* data;
        const char* longa;
        const char* hora;
    };
    // Date and time have to move together. For sector 2 the server's 00:30 on the 15th less 60
    // minutes is 23:30 on the 14th; for sector 3, 22:05 on 31 December plus 180 minutes is 01:05
    // on 1 January of the next year.
    for (const Caso& c : {
             Caso{"1", "0001", "2026-12-14 09:07:00", "14/12/2026", "segunda-feira, 14 de dezembro de 2026", "09:07"},
             // An hour behind, back across midnight into the day before.
             Caso{"2", "0002", "2026-12-15 00:30:00", "14/12/2026", "segunda-feira, 14 de dezembro de 2026", "23:30"},
             // Three hours ahead, past midnight and the month's end.
             Caso{"3", "0003", "2026-12-31 22:05:00", "01/01/2027", "sexta-feira, 01 de janeiro de 2027", "01:05"},
         }) {
        // The open window must follow the new sector; it is not created again for each case.
        sessao(QString::fromLatin1(c.id), QString::fromLatin1(c.codigo), QStringLiteral("Setor"));
        // Fixes what the server takes as the current time, for this connection only, so the result
        // does not depend on when the test runs.
        PrincipalDM().ZMisc.Execute(
            QStringLiteral("SET timestamp = UNIX_TIMESTAMP('%1')").arg(QString::fromLatin1(c.servidor)));
        // Called directly, so that the case need not wait for the timer.
        janela->TimerDataHoraTimer();
        EXPECT_EQ(janela->pnlData->Caption(), QString::fromLatin1(c.data)) << c.codigo;
        EXPECT_EQ(janela->pnlData->toolTip(), QString::fromUtf8(c.longa)) << c.codigo;
        EXPECT_EQ(janela->pnlHora->Caption(), QString::fromLatin1(c.hora)) << c.codigo;
    }
    // The 60 s timer runs the same refresh.
    PrincipalDM().ZMisc.Execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-03-02 08:00:00')"));
    // One millisecond in place of a minute. The session is still in sector 3, so the server's
    // 08:00 plus 180 minutes has to show as 11:00.
    janela->TimerDataHora.setInterval(1);
    EXPECT_TRUE(esperar([&] { return janela->pnlHora->Caption() == QStringLiteral("11:00"); }));
    EXPECT_EQ(janela->pnlData->Caption(), QStringLiteral("02/03/2026"));

    // The date panel opens the calendar, the same one while it is open.
    QTest::mouseClick(janela->pnlData, Qt::LeftButton);
    QPointer<TFCalendario> calendario = FindForm<TFCalendario>();
    ASSERT_TRUE(calendario);
    EXPECT_TRUE(calendario->isVisible());
    QTest::mouseClick(janela->pnlData, Qt::LeftButton);
    // The second click must bring back the open calendar and not make another.
    EXPECT_EQ(OpenForms(TFCalendario::staticMetaObject).size(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

// ---- Menu, shortcuts and login ----

TEST_F(PrincipalTest, ShortcutsListTheItemsTheUserMayUseAndRunTheirCommands)
{
    MenuAtalhos menu;
    menu.registrar();
    RegistrarLogin([&](TFPrincipal& w) {
        // The global pointer is already set while the login runs, so code called from there can
        // use it.
        EXPECT_EQ(FPrincipal, &w);
        // The rights: one item disabled, one hidden.
        menu.consCarro->setEnabled(false);
        menu.bpe->setVisible(false);
        return true;
    });
    ASSERT_NE(abrir(), nullptr);
    // The list loads once, shortly after the window shows.
    ASSERT_TRUE(esperar([&] { return janela->ListView->count() > 0; }));
    // The timer has done its work and must not load the list again.
    EXPECT_FALSE(janela->TmrLoadMenu.isActive());
    QStringList captions;
    for (int i = 0; i < janela->ListView->count(); ++i)
        captions << janela->ListView->item(i)->text();
    // Six items were offered. One was disabled and one hidden by the login, and the loyalty item
    // is hidden by its parameter, which leaves these three.
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Digitação de carro em trânsito"), QStringLiteral("Consulta de horários"),
                           QStringLiteral("Horários de encomendas")}));
    ASSERT_GE(janela->ListView->count(), 3);
    EXPECT_EQ(janela->ListView->item(2)->icon().pixmap(32).toImage(), janela->imgIcones.value(12).pixmap(32).toImage());

    // A click runs the item's command; so does Enter on the selected entry.
    QListWidgetItem* horario = janela->ListView->item(1);
    // An item view takes mouse events on its viewport, and visualItemRect() gives positions in the
    // same coordinates.
    QTest::mouseClick(janela->ListView->viewport(), Qt::LeftButton, {},
                      janela->ListView->visualItemRect(horario).center());
    EXPECT_EQ(menu.executados, QStringList{QStringLiteral("mniConsHorario")});
    // Row 0 is chosen so that Enter runs another command than the click did and the two can be
    // told apart in executados.
    janela->ListView->setCurrentRow(0);
    janela->ListView->setFocus();
    QTest::keyClick(janela->ListView, Qt::Key_Return);
    EXPECT_EQ(menu.executados,
              (QStringList{QStringLiteral("mniConsHorario"), QStringLiteral("mniDigitacaoCarroTransito")}));

    // The login's message rebuilds the list after the rights change: no right, no shortcut.
    for (QAction* a : {menu.digitacao, menu.consHorario, menu.encomendas})
        a->setEnabled(false);
    janela->PostarCarregarAtalhos();
    // Being posted, the rebuild can be asked for in the middle of a login and still see the rights
    // as they are in the end.
    EXPECT_EQ(janela->ListView->count(), 3) << "the message waits for the event loop";
    processar();
    EXPECT_EQ(janela->ListView->count(), 0);
    EXPECT_EQ(janela->ItemMenu(QStringLiteral("mniNaoExiste")), nullptr);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

TEST_F(PrincipalTest, ParcelMenuAndLoyaltyItemFollowTheirParameters)
{
    MenuAtalhos menu;
    menu.registrar();
    ASSERT_NE(abrir(false), nullptr);
    // With the parameter off, the builder is not even called.
    EXPECT_EQ(menu.montagensEncomendas, 0);
    // The two menus that MenuAtalhos adds itself.
    EXPECT_EQ(janela->Menu->actions().size(), 2);
    // The action is enabled, so it is the parameter alone that hides it.
    EXPECT_FALSE(menu.fidelidade->isVisible());
    // The parameters take effect when a window is created, so the next values need a new one.
    delete janela.data();

    // "Sim" and, below, "s" both count as yes: neither the case nor the letters after the first
    // stand in the way.
    parametro(QStringLiteral("HabilitarModuloEncomendasExpress"), QStringLiteral("Sim"));
    parametro(QStringLiteral("HabilitarProgramaFidelidade"), QStringLiteral("s"));
    ASSERT_NE(abrir(false), nullptr);
    EXPECT_EQ(menu.montagensEncomendas, 1);
    ASSERT_EQ(janela->Menu->actions().size(), 3);
    EXPECT_EQ(janela->Menu->actions()[1]->menu(), menu.menuEncomendas) << "the second top-level menu";
    EXPECT_TRUE(menu.fidelidade->isVisible());
    delete janela.data();

    // Without the right, the loyalty item stays hidden whatever the parameter says.
    RegistrarLogin([&](TFPrincipal&) {
        // The parameter still says yes, so the missing right alone has to keep the item hidden.
        menu.fidelidade->setEnabled(false);
        return true;
    });
    ASSERT_NE(abrir(false), nullptr);
    EXPECT_FALSE(menu.fidelidade->isVisible());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

TEST_F(PrincipalTest, AnAbandonedLoginGivesNoWindow)
{
    // Checks that the login was asked once and not again after it was refused.
    int logins = 0;
    RegistrarLogin([&](TFPrincipal&) {
        ++logins;
        return false;
    });
    EXPECT_EQ(abrir(), nullptr);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(FPrincipal, nullptr);
    // The window existed while the login ran, so giving up must destroy it and not just return
    // null.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFPrincipal*>(w), nullptr);
}

// ---- Closing, restart, terminal servers ----

TEST_F(PrincipalTest, ClosingAsksTheOpenFormsAndCancelKeepsTheProgramRunning)
{
    ASSERT_NE(abrir(), nullptr);
    // Its record is unsaved from the constructor on, so closing the main window has to put the
    // question.
    QPointer<TFTesteSalvar> cadastro = ShowForm<TFTesteSalvar>();
    processar();
    {
        KyMessageResponder respostas{mrCancel};
        // close() returns false because the form's Cancel reaches the main window.
        EXPECT_FALSE(janela->close());
        processar();
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown()[0].text, QStringLiteral("Deseja salvar as alterações?"));
    }
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isVisible());
    ASSERT_TRUE(cadastro);
    EXPECT_TRUE(cadastro->isVisible());
    // Neither timer may stop before the forms have agreed, or a cancelled close would leave the
    // program without its clock and its keep-alive.
    EXPECT_TRUE(PrincipalDM().TmrKeepAlive.isActive());
    EXPECT_TRUE(janela->TimerDataHora.isActive());

    {
        // No gives up the changes and lets the close go on.
        KyMessageResponder respostas{mrNo};
        EXPECT_TRUE(janela->close());
        // The window frees itself by a deferred deletion, which is carried out here; before that
        // janela would still be set.
        processar();
        EXPECT_EQ(respostas.shown().size(), 1);
    }
    EXPECT_FALSE(cadastro);
    EXPECT_FALSE(janela) << "the main window frees itself, which ends the program";
    EXPECT_FALSE(PrincipalDM().TmrKeepAlive.isActive());
    // Plain closing must not start a new instance, as a restart does.
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

TEST_F(PrincipalTest, TheSectorPanelRestartsTheProgramOnlyWhenItNoLongerShowsTheSessionsSector)
{
    ASSERT_NE(abrir(), nullptr);
    // Setting the session updates the panel too, so both name the same sector and the click has no
    // reason to restart.
    sessao(QStringLiteral("2"), QStringLiteral("0002"), QStringLiteral("Agência Centro"));
    QTest::mouseClick(janela->pnlSeccionamento, Qt::LeftButton);
    processar();
    ASSERT_TRUE(janela);
    EXPECT_TRUE(iniciados.isEmpty()) << "the panel shows the session's sector";

    // The session's sector moved on without the panel: a form answering Cancel keeps it all.
    GetSession().DeleteValue(QStringLiteral("Seccionamento_Nome"));
    QPointer<TFTesteSalvar> cadastro = ShowForm<TFTesteSalvar>();
    {
        KyMessageResponder respostas{mrCancel};
        QTest::mouseClick(janela->pnlSeccionamento, Qt::LeftButton);
        processar();
    }
    ASSERT_TRUE(janela);
    // The forms are asked before a new instance is started; in the other order a Cancel would
    // leave two programs running.
    EXPECT_TRUE(iniciados.isEmpty());

    // A new instance that cannot start leaves this one running, and says so.
    iniciar = false;
    {
        KyMessageResponder respostas{mrNo};
        QTest::mouseClick(janela->pnlSeccionamento, Qt::LeftButton);
        processar();
    }
    // The form had already closed when the start failed, so it does not come back although the
    // main window stays.
    EXPECT_FALSE(cadastro);
    ASSERT_TRUE(janela);
    ASSERT_EQ(iniciados.size(), 1);
    // The failure is reported through ApplicationOnException, which the fixture collects.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0],
              QStringLiteral("Não foi possível iniciar o programa %1.").arg(QCoreApplication::applicationFilePath()));

    iniciar = true;
    iniciados.clear();
    // No answer is prepared this time, since the form that asked the question is gone.
    QTest::mouseClick(janela->pnlSeccionamento, Qt::LeftButton);
    processar();
    ASSERT_EQ(iniciados.size(), 1);
    EXPECT_EQ(iniciados[0].programa, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(iniciados[0].argumentos.isEmpty());
    // This instance ends only after the new one was started.
    EXPECT_FALSE(janela);
}

TEST_F(PrincipalTest, ATerminalServerIsOneWhoseNameOccursInListaTSAndEndsItsSessionOnClose)
{
    ASSERT_NE(abrir(), nullptr);
    const QString nome = ComputerName();
    ASSERT_FALSE(nome.isEmpty());
    struct Caso {
        QString lista;
        bool servidor;
    };
    // The comparison ignores case and looks for the computer's name anywhere in the text, with no
    // regard to separators. With a computer called PC1, a list holding "TS-PC1-02" matches.
    for (const Caso& c :
         {Caso{QString(), false}, Caso{QStringLiteral("SRV01;SRV02"), false},
          Caso{QStringLiteral("SRV01;") + nome.toUpper(), true}, Caso{nome.toLower() + QStringLiteral(",SRV02"), true},
          // A longer name of which this one is a part also matches.
          Caso{QStringLiteral("TS-") + nome + QStringLiteral("-02"), true}}) {
        // The list is read at each call, so the open window sees the new value without being
        // created again.
        parametro(QStringLiteral("ListaTS"), c.lista);
        EXPECT_EQ(janela->ServidorTerminal(), c.servidor) << c.lista.toStdString();
    }

    // On such a server closing runs the platform's end of the session, here a command of the test.
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    ASSERT_FALSE(touch.isEmpty());
    // The command creates this file, so its presence shows that the end of the session was really
    // run.
    const QString marca = dir.filePath(QStringLiteral("sessao-encerrada"));
    osSetTerminalSessionEndCommand({touch, marca});
    // Needed again because the loop above left another value, and it has to be in place before
    // close() looks at it.
    parametro(QStringLiteral("ListaTS"), QStringLiteral("SRV01;") + nome);
    EXPECT_TRUE(janela->close());
    // The command runs as a process of its own, so the file may appear some time after close() has
    // returned.
    EXPECT_TRUE(esperar([&] { return QFile::exists(marca); }));
    // The session's end does not go through IniciarPrograma, so nothing is recorded there.
    EXPECT_TRUE(iniciados.isEmpty());

    // Unconfigured, the platform call does nothing.
    osSetTerminalSessionEndCommand({});
    EXPECT_FALSE(osEndTerminalSession());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

// ---- Help and keypad hooks ----

TEST_F(PrincipalTest, ContextHelpOpensTheViewerAndAnythingElseSaysThereIsNone)
{
    // The help functions called below act through the window, so it has to exist first.
    ASSERT_NE(abrir(), nullptr);
    {
        KyMessageResponder respostas{};
        EXPECT_TRUE(ApplicationHelpContext(42));
        EXPECT_TRUE(respostas.shown().isEmpty());
        ASSERT_EQ(iniciados.size(), 1);
        // Only the end is compared, so a directory before the name does not matter.
        EXPECT_TRUE(iniciados[0].programa.endsWith(QStringLiteral("xchm")));
        EXPECT_EQ(iniciados[0].argumentos,
                  (QStringList{QStringLiteral("-c"), QStringLiteral("42"), AppPath() + QStringLiteral("ajuda.chm")}));
    }
    iniciados.clear();
    // A keyword gets the message without a try at the viewer. A context number tries it once, and
    // the message follows because the start fails.
    for (bool contexto : {false, true}) {
        iniciar = false;
        KyMessageResponder respostas{mrOk};
        // True means that the request was dealt with, even if only by saying that there is no
        // help.
        EXPECT_TRUE(contexto ? ApplicationHelpContext(7) : ApplicationHelpKeyword(QStringLiteral("vendas")));
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown()[0].text, QStringLiteral("Ajuda não disponível."));
        EXPECT_EQ(respostas.shown()[0].type, mtInformation);
        EXPECT_EQ(iniciados.size(), contexto ? 1 : 0);
        iniciados.clear();
    }
}

TEST_F(PrincipalTest, TheKeypadDecimalKeyTypesACommaInEveryEditWhileTheWindowLives)
{
    ASSERT_NE(abrir(), nullptr);
    QPointer<TFTesteSalvar> form = ShowForm<TFTesteSalvar>();
    ASSERT_TRUE(form);
    processar();
    // Both kinds must work: a bare QLineEdit, which knows nothing of the program's number format,
    // and the editor inside the numeric control, which has to accept the comma.
    for (QLineEdit* edit : {form->edit, form->numero->Editor()}) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_1);
        // The modifier is what tells the keypad's key from the period of the main keyboard, as
        // both arrive with the same key code.
        QTest::keyClick(edit, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(edit, Qt::Key_5);
        EXPECT_EQ(edit->text(), QStringLiteral("1,5")) << edit->objectName().toStdString();
    }
    // The period of the main keyboard stays a period.
    form->edit->clear();
    QTest::keyClick(form->edit, Qt::Key_Period);
    EXPECT_EQ(form->edit->text(), QStringLiteral("."));

    // The form is not a child of the main window and outlives it, so the same edit can be tried
    // again without the hook.
    delete janela.data();
    form->edit->clear();
    QTest::keyClick(form->edit, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(form->edit->text(), QStringLiteral(".")) << "the hook goes with the window";
}

#include "mainwindow_principal.moc"
