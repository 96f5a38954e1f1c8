// The demo operator end to end, offscreen: a dated run of the demo schedule on a Sunday (the one day
// it does not run) and its trip generated from "Horários com datas alternadas"; the console lists
// it, confirms it with two confirmed trips marked beside it and copies their restrictions behind
// the password; "Detalhes" opens it in the registry, where the wizard gives a stretch an end and the
// trip is blocked for the Internet.

#include "DataModule.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMask.h"
#include "KyQuery.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uConsViagemDlg.h"
#include "uGerarViagemDlg.h"
#include "uHorarioData.h"
#include "uViagemRestricao.h"
#include "uViagemSituacaoDlg.h"
#include "uViagens.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The row with this id is inserted by SetUp and deleted by TearDown. The table gets a hash of the
// password; the plain text is kept here so that Respostas can type it back.
constexpr int kUsuario = 901;
const QString kSenha = QStringLiteral("Demo1234");

// Answers, while it lives, the password (rightly) and the engine's list of trips (its OK).
class Respostas {
public:
    // Polls every 5 ms instead of waiting for one window, because a single click may bring up the
    // password and then the list, each in its own modal loop. Create it before the click, and read
    // its counters before the block ends.
    Respostas()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // A dialog may still be on screen at the next tick, so one already answered is passed
            // over and counted once. The QPointer entries become null when their window dies, so a
            // later window at the same address is still taken as new.
            if (!w || !w->isVisible() || m_vistas.contains(w))
                return;
            m_vistas << w;
            // Tested before the search for "btnOk", so that the password dialog is counted under
            // senhas even if it has a button of that name too.
            if (auto* d = qobject_cast<TFConfSenhaDlg*>(w)) {
                ++senhas;
                d->edtSenha->setText(kSenha);
                d->setModalResult(mrOk);
            } else if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOk"))) {
                ++listas;
                ok->click();
            }
        });
        m_timer.start(5);
    }
    int senhas = 0;
    int listas = 0;

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_vistas;
};

class DemoConsulta : public ::testing::Test {
protected:
    // The demo is loaded once for the whole suite, not for each test, so a test has to take away
    // whatever it adds.
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        RegistrarViagens();
        kyforms::Direito("actPermitirAlterarRestricao", true);
        // The row, the session values and CurrentUser below must agree on the id and the login;
        // they describe one user to three different readers.
        KyExecSQL(DM->Connection,
                  QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES"
                                 " (:Id, 'DEMO CONSOLE', 'DEMOCONS', 'U', :H)"),
                  {{"Id", kUsuario}, {"H", GerarHashSenha(kSenha)}});
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("DEMOCONS"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &DM->Connection;
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("DEMO CONSOLE"), QStringLiteral("DEMOCONS"), QString(), false};
        // Hands over the address of a fixture member, so TearDown has to clear it before the
        // fixture is destroyed.
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        // The forms go first, while the user control, the session and the user row they were
        // opened with still exist; the row is deleted last. This also runs when an ASSERT ends the
        // test early.
        kyforms::LiberarForms();
        SetUserControl(nullptr);
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM Usuarios WHERE IdUser = :Id"), {{"Id", kUsuario}});
    }
    static Variant Valor(const QString& sql, const SqlBinds& binds = {})
    {
        return KyScalar(DM->Connection, sql, binds);
    }
    TKyUserControl controle;
};

TEST_F(DemoConsulta, DatasConsoleERegistro)
{
    kyforms::Mensagens mensagens;
    // Today is asked of the database, so that the dates built here agree with its own CURRENT_DATE
    // and not with the clock of the machine running the test.
    const TDateTime hoje = Valor(QStringLiteral("SELECT CURRENT_DATE")).toDateTime();
    // Day 1 of the week is Sunday, so the date falls 40 to 46 days ahead. With today a Wednesday,
    // 40 days on is a Monday and six more steps give day 46.
    TDateTime domingo = hoje.addDays(40);
    while (domingo.dayOfWeek() != 1)
        domingo = domingo.addDays(1);
    const QString dia = DateToStr(domingo);

    // 1. The dated run and its trip.
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirHorarioData")));
    Abridor(QStringLiteral("ExibirHorarioData"))();
    auto* datas = FindForm<TFHorarioData>();
    ASSERT_NE(datas, nullptr);
    datas->edtLinha_Codigo->setText(QStringLiteral("00100"));
    datas->edtLinha_Codigo->Validate();
    datas->edtHoraSaida->setText(QStringLiteral("07:00"));
    datas->cbxSentido->setText(QStringLiteral("Ida"));
    // Three days to each side make a period of seven days, which holds exactly one Sunday.
    datas->edtDataInicial->setText(DateToStr(domingo.addDays(-3)));
    datas->edtDataFinal->setText(DateToStr(domingo.addDays(3)));
    datas->Assistente->setActivePage(datas->pagData);
    ASSERT_EQ(datas->Assistente->activePage(), datas->pagData);
    datas->dsData->Append();
    datas->dsData->FieldByName("DataSaida").setText(dia);
    // The text is also the mark by which the cleanup below finds this row again.
    datas->dsData->FieldByName("Obs").setAsString(QStringLiteral("DEMO CONSOLE"));
    datas->dsData->Post();

    QList<int> geradas;
    // Armed before navDataGerarClick, which returns only after the dialog closes. An ASSERT in
    // here leaves just the handler, so geradas stays empty and the size check after the click is
    // what stops the test.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFGerarViagemDlg*>(w);
        ASSERT_NE(d, nullptr);
        // Both ends equal the Sunday: the dialog starts from the date of the current row, not from
        // the seven days of the filter.
        EXPECT_EQ(d->edtDataInicial->Text(), dia);
        EXPECT_EQ(d->edtDataFinal->Text(), dia);
        ASSERT_TRUE(d->GerarLista());
        d->Concluir();
        geradas = d->Geradas;
        closeIfOpen(*d);
    });
    // The demo stays as it was for the other tests of the demo.
    const auto limpar = qScopeGuard([&geradas] {
        for (int id : geradas)
            KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM Viagem WHERE Id = :V"), {{"V", id}});
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM HorarioData WHERE Obs = 'DEMO CONSOLE'"));
    });
    datas->navDataGerarClick();
    ASSERT_EQ(geradas.size(), 1);
    const int nova = geradas.first();

    // 2. The console lists the new trip; with the confirmed trips of the coming days beside it.
    TFPrincipal janela;
    // The menu item is found or created, then shown and enabled, before the console opens;
    // "Detalhes" is expected to be visible further down.
    QAction* cadastro = janela.ItemMenu(QStringLiteral("mniCadViagem"));
    if (!cadastro) {
        cadastro = new QAction(&janela);
        cadastro->setObjectName(QStringLiteral("mniCadViagem"));
    }
    cadastro->setVisible(true);
    cadastro->setEnabled(true);
    datas->navDataConsultarClick();
    auto* cons = FindForm<TFConsViagemDlg>();
    ASSERT_NE(cons, nullptr);
    cons->Assistente->setActivePage(cons->pagViagem);
    ASSERT_EQ(cons->cdsViagem->RecordCount(), 1);
    EXPECT_EQ(cons->cdsViagem->FieldByName("Id").AsInteger(), nova);
    // Edit is how a row gets marked here: ListaMarcadas counts the trips on which it was called.
    cons->cdsViagem->Edit();
    cons->Assistente->setActivePage(cons->pagMestre);
    // Moving the start back to today and entering the page again reloads the list with more trips.
    // The mark set above has to survive this, which makes 1 + 2 = 3 below.
    cons->edtDataInicial->setText(DateToStr(hoje));
    cons->Assistente->setActivePage(cons->pagViagem);
    // Two confirmed trips that carry no general block, which the demo's restriction test reads.
    QList<int> confirmadas;
    for (cons->cdsViagem->First(); !cons->cdsViagem->Eof() && confirmadas.size() < 2; cons->cdsViagem->Next()) {
        const int id = cons->cdsViagem->FieldByName("Id").AsInteger();
        if (cons->cdsViagem->FieldByName("Confirmada").AsBoolean()
            && Valor(QStringLiteral("SELECT COUNT(*) FROM ViagemRestricao WHERE Viagem_Id = :V"
                                    " AND BloquearAproveitamento = 1"),
                     {{"V", id}})
                       .toInt()
                   == 0) {
            confirmadas << id;
            cons->cdsViagem->Edit();
        }
    }
    ASSERT_EQ(confirmadas.size(), 2);
    EXPECT_EQ(cons->ListaMarcadas().size(), 3) << "the new trip stayed marked over the reload";
    {
        // Each operation has its own block, so the timer stops and the counts start again from
        // zero before the next one.
        Respostas r;
        cons->btnConfirmar->click();
        EXPECT_EQ(r.listas, 1);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT Confirmado FROM Viagem WHERE Id = :V"), {{"V", nova}}).toInt(), 1);
    // The new trip has joined the two that were confirmed before.
    EXPECT_EQ(cons->ListaConfirmadas().size(), 3);
    {
        Respostas r;
        cons->mniAtualizarRestricoes->trigger();
        EXPECT_EQ(r.senhas, 1);
        EXPECT_EQ(r.listas, 1);
    }

    // 3. "Detalhes" opens the new trip in the registry.
    ASSERT_TRUE(cons->cdsViagem->Locate(QStringLiteral("Id"), Variant(nova)));
    ASSERT_TRUE(cons->btnDetalhes->isVisible());
    cons->btnDetalhes->click();
    auto* form = FindForm<TFCadViagem>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->ViagemAtual(), nova);

    form->Assistente->setActivePage(form->pagRestricao);
    ASSERT_EQ(form->Assistente->activePage(), form->pagRestricao);
    whenModal([&](QWidget* w) {
        auto* a = qobject_cast<TFViagemRestricao*>(w);
        ASSERT_NE(a, nullptr);
        a->edtSeccInicial_Codigo->setText(QStringLiteral("0014"));
        a->edtSeccFinal_Codigo->setText(QStringLiteral("0017"));
        a->Assistente->selectNextPage();
        ASSERT_EQ(a->Assistente->activePage(), a->pagRestricao);
        ASSERT_TRUE(a->cdsItinerario->Locate(QStringLiteral("Destino_Codigo"), Variant(QStringLiteral("0017"))));
        a->cdsItinerario->Edit();
        a->cdsItinerario->FieldByName("Marcado").setAsBoolean(true);
        a->cdsItinerario->Post();
        // Armed inside the outer handler, before the click that opens the second dialog. The
        // wizard is itself still the modal window at that point, so it is passed along to keep it
        // from being taken for the new one.
        whenModal(
            [](QWidget* v) {
                v->findChild<TKyEdit*>()->setText(QStringLiteral("31/12/2099"));
                v->findChild<TKyMaskEdit*>()->setText(QStringLiteral("2300"));
                v->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
                closeIfOpen(*qobject_cast<QDialog*>(v));
            },
            w);
        a->navItinerarioVencimentoClick();
        a->Concluir();
        closeIfOpen(*a);
    });
    form->navRestricaoAssistenteClick();
    // Joining both ends by their codes makes a restriction on another stretch give no row and
    // fail. The typed "31/12/2099" and "2300" come back as 2099-12-31 and 23:00:00.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(r.DataFinal, ' ', r.HoraFinal) FROM ViagemRestricao r"
                                   " JOIN Seccionamento o ON o.Id = r.Seccionamento_Id_Inicial"
                                   " JOIN Seccionamento d ON d.Id = r.Seccionamento_Id_Final"
                                   " WHERE r.Viagem_Id = :V AND o.Codigo = '0014' AND d.Codigo = '0017'"),
                    {{"V", nova}})
                  .toString(),
              QStringLiteral("2099-12-31 23:00:00"));

    form->Assistente->setActivePage(form->pagSituacao);
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFViagemSituacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->cbxSituacao->setText(QStringLiteral("Bloqueada"));
        d->cbxTipo->setText(QStringLiteral("Internet"));
        d->edtObs->setText(QStringLiteral("DEMO"));
        // The result is set directly and the events are processed, so the dialog can act on it;
        // closeIfOpen then ends a dialog that stayed up, which would otherwise hold
        // navSituacaoNovaClick.
        d->setModalResult(mrOk);
        kyforms::Processar();
        closeIfOpen(*d);
    });
    form->navSituacaoNovaClick();
    // The highest id is the situation just written, whatever others the trip already had.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT(Situacao, '/', TipoBloqueio) FROM ViagemSituacao"
                                   " WHERE Viagem_Id = :V ORDER BY Id DESC LIMIT 1"),
                    {{"V", nova}})
                  .toString(),
              QStringLiteral("Bloqueada/Internet"));
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("TipoBloqueio")).AsString(), QStringLiteral("Internet"));
    // The collector was created on the first line of the test, so this covers all the steps above.
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(u'\n').toStdString();
}

} // namespace
