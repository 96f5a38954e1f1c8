// The transfer wizard over the demo with the real schedule dialog, as the clerk of Curitiba walks it:
// tickets 900041 and 900042 of tomorrow's 07:00 of line 00100 to seats 41 and 40 of the same
// departure (only the seat changes), one page per ticket in seat order, the countdown running,
// Finish writing both with the child on 900041's new seat and the reservation of seat 40 giving
// way; and the voucher lines' opening, which moves on to the dialog at once.

#include "Formats.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"
#include "uMotoresVendaTS.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"
#include "uTransferirPassagem.h"

#include <QLabel>
#include <QTimer>

namespace {

using kyforms::Mensagens;
using kyforms::Processar;

// Works the transfer wizard through its widgets, while the modal schedule dialog it opens is
// answered by a callback queued beforehand with whenModal. The order counts: queue the callback,
// take the step that opens the dialog, then check once the dialog has closed. What must be known
// about the open dialog is therefore copied into the fixture or into local variables from inside
// the callback. The effects are read from the database, with one summary text for the tickets and
// a count of the clerk's rows in the table of holds.
class DemoAssistenteTeste : public kyforms::DemoComTelas {
protected:
    static void SetUpTestSuite()
    {
        DemoComTelas::SetUpTestSuite();
        RegistrarServicosMotoresVenda();
        RegistrarTransferenciaPassagem();
    }
    void SetUp() override
    {
        DemoComTelas::SetUp();
        TKySession& s = GetSession();
        // The holds are written under employee 000003, the value that TearDown and the counts in
        // the tests filter by.
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0011"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("RODOVIÁRIA DE CURITIBA"));
        s.SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("000003"));
        s.SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("CARLA"));
    }
    void TearDown() override
    {
        // A test that stops halfway leaves its seats held, and the next one could find them taken.
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Agente = '000003'"));
        DemoComTelas::TearDown();
    }

    // The space bar on the seat's cell of the dialog's map.
    static void marcar(TFConsHorarioDlg* d, int poltrona)
    {
        TFrameVizoPoltrona* fr = d->FrameVizoPoltrona;
        // The seat map is spread over two grids on two tabs, so both are searched for a cell
        // showing the seat's number. An empty or non-numeric cell converts to 0 and matches none
        // of the seats asked for here.
        for (TKyDBGrid* g : {fr->grdVizo1, fr->grdVizo2})
            for (int r = 0; r < g->model()->rowCount(); ++r)
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    if (g->model()->index(r, c).data().toInt() == poltrona) {
                        // The tab with the cell has to be in front first, because a widget on a
                        // hidden page does not get the keyboard focus.
                        fr->pgcVizo->setCurrentWidget(g == fr->grdVizo1 ? fr->tabVizo1 : fr->tabVizo2);
                        g->setFocus();
                        g->setCurrentIndex(g->model()->index(r, c));
                        sendKey(g, Qt::Key_Space, QStringLiteral(" "));
                        Processar();
                        // Leaving at the first match keeps the key from being sent again to
                        // another cell with the same number.
                        return;
                    }
        ADD_FAILURE() << "no cell for seat " << poltrona;
    }

    // Sums up four tickets in one text, each as its last two digits, status and seat: 41:N:27 is
    // ticket 900041 with status N on seat 27. A null seat is turned into a dash, because CONCAT
    // returns null as soon as one of its arguments is null.
    static QString Estado()
    {
        return kyforms::Lista(QStringLiteral(
            "SELECT CONCAT(RIGHT(Bilhete, 2), ':', SitBilh, ':', IFNULL(Poltrona, '-'))"
            " FROM RoDaz.MVDQA50 P WHERE Codigo = '00001' AND Bilhete BETWEEN '0000900041' AND '0000900044'"
            " ORDER BY Bilhete"));
    }

    // What the dialog showed when it came up.
    struct Vista {
        QString titulo, linha, sentido;
        // These starting values are the opposite of what the first test expects, or impossible as
        // limits, so its checks on them cannot pass unless olhar has run.
        bool linhaTravada = false, agenciaTravada = false, dataHabilitada = true;
        int minimo = -1, maximo = -1;
        QString permitida;
    } vista;
    // Copies the dialog's values while it is on screen, since the checks on them come after it has
    // closed.
    void olhar(TFConsHorarioDlg* d)
    {
        vista = {.titulo = d->windowTitle(),
                 .linha = d->edtLinha_Codigo->Text(),
                 .sentido = d->cbxHorario_Sentido->Text(),
                 .linhaTravada = d->edtLinha_Codigo->ReadOnly(),
                 .agenciaTravada = d->edtAgencia_Codigo->ReadOnly(),
                 .dataHabilitada = d->edtDataViagem->isEnabled(),
                 .minimo = d->MinMarcacaoPoltrona,
                 .maximo = d->MaxMarcacaoPoltrona,
                 .permitida = d->LinhaPermitida};
    }
};

TEST_F(DemoAssistenteTeste, DuasPassagensParaOutrasPoltronasDoMesmoHorario)
{
    // The result after Finish builds on these seats: 43 is the child sharing seat 27 with 900041,
    // and 44 is the reservation on seat 40, one of the seats about to be taken.
    ASSERT_EQ(Estado(), QStringLiteral("41:N:27|42:N:28|43:N:27|44:N:40"));
    Mensagens caixas;
    // The form frees itself on close.
    QPointer<TFTransferirPassagem> f(CreateForm<TFTransferirPassagem>());
    f->show();
    Processar();
    // Setting the text in code is followed by an explicit Validate, so that each field goes
    // through its own check, in the order of entry. The cast gives the four pairs one common type,
    // which the braced list needs.
    for (auto [e, v] : {std::pair{static_cast<TKyEdit*>(f->edtEmpresa_Codigo), "1"}, std::pair{f->edtModelo, "BPR"},
                        std::pair{f->edtSerie, "1"}, std::pair{f->edtBilheteInicial, "900041"}}) {
        e->setText(QLatin1String(v));
        e->Validate();
    }
    f->chkAlterarPoltrona->setChecked(true);
    EXPECT_FALSE(f->lblTimerSemaforo->isVisible());
    // The countdown runs on the wizard's clock.
    const TDateTime relogio = TDateTime::fromQDateTime(QDateTime(QDate(2031, 1, 5), QTime(10, 0)));
    // A clock standing still at 10:00:00 lets the end of the countdown be compared to the second.
    f->Relogio = [relogio] { return relogio; };

    int marcadas = 0;
    // Queued before selectNextPage, because that call runs the dialog modally and comes back only
    // when it has closed.
    whenModal([&](QWidget* w) {
        TFConsHorarioDlg* d = f->ConsHorario();
        if (w != d) {
            ADD_FAILURE() << "another window: " << w->windowTitle().toStdString();
            return;
        }
        olhar(d);
        d->ckbMostrarTarifa->setChecked(false);
        d->Assistente->setActivePage(d->pagHorario);
        Processar();
        // Marked as 41 and then 40: ticket 900041 takes 40.
        marcar(d, 41);
        marcar(d, 40);
        // Counted before Finish, while the marks are still on the map.
        marcadas = d->QuantidadePoltronaMarcada(QStringLiteral("Nova"));
        d->Assistente->button(WizardButtonKind::Finish)->click();
        Processar();
        // A dialog that refuses Finish would keep its modal loop running and the test would never
        // end. The failure is noted with the messages shown so far, and the dialog is cancelled.
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open: " << caixas.erros.join(QLatin1Char('|')).toStdString();
            d->done(mrCancel);
        }
    });
    f->Assistente->selectNextPage();
    Processar();
    EXPECT_EQ(marcadas, 2) << caixas.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(vista.titulo, QStringLiteral("Transferir passagens :: Consulta de horários"));
    EXPECT_EQ(vista.linha, QStringLiteral("00100"));
    EXPECT_EQ(vista.sentido, QStringLiteral("Ida"));
    // With the seat-only box checked the departure is fixed, so the line, the agency and the date
    // cannot be changed in the dialog.
    EXPECT_TRUE(vista.linhaTravada && vista.agenciaTravada);
    EXPECT_FALSE(vista.dataHabilitada);
    EXPECT_EQ(vista.minimo, 1);
    EXPECT_EQ(vista.permitida, QStringLiteral("00100"));

    ASSERT_EQ(f->Assistente->activePage(), f->pagPassagem) << caixas.erros.join(QLatin1Char('|')).toStdString();
    QStringList titulos;
    for (WizardPage* p : f->Paginas())
        titulos << p->title() + QLatin1Char('/') + p->subtitle();
    // Seat 40 comes first although 41 was marked first. The last page's subtitle names Concluir
    // where the one before names Avançar.
    EXPECT_EQ(titulos, (QStringList{"Poltrona 40/Confira os dados da passagem e clique em Avançar.",
                                    "Poltrona 41/Confira os dados da passagem e clique em Concluir."}));
    EXPECT_TRUE(f->lblTimerSemaforo->isVisible());
    EXPECT_TRUE(f->TimerSemaforo->isActive());
    // 10:00:00 on the fixed clock plus fifteen minutes gives 10:15:00.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), f->HoraSemaforoFinal()),
              QStringLiteral("05/01/2031 10:15:00"));
    EXPECT_EQ(f->cdsPassagem->FieldByName("Bilhete").AsInteger(), 900041);
    EXPECT_EQ(f->cdsPassagem->FieldByName("Passageiro_Nome").AsString(), QStringLiteral("JULIANA PRADO"));
    EXPECT_EQ(f->edtLinha->Text(), QStringLiteral("00100"));
    // Only the first seven characters are compared, the code and its dash, which leaves the name
    // of the boarding point free.
    EXPECT_EQ(f->edtEmbarque->Text().left(7), QStringLiteral("0011 - "));

    // The name is required: an emptied one keeps the page.
    f->cdsPassagem->FieldByName("Passageiro_Nome").setAsString(QString());
    f->Assistente->button(WizardButtonKind::Next)->click();
    Processar();
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    f->cdsPassagem->FieldByName("Passageiro_Nome").setAsString(QStringLiteral("JULIANA PRADO"));
    f->Assistente->button(WizardButtonKind::Next)->click();
    Processar();
    ASSERT_GE(f->Paginas().size(), 2u);
    ASSERT_EQ(f->Assistente->activePage(), f->Paginas()[1]);
    // One panel of fields serves both pages and is moved to the page being shown, so its parent
    // tells which ticket is being edited.
    EXPECT_EQ(f->pnlPassagem->parentWidget(), f->Paginas()[1]);
    EXPECT_EQ(f->cdsPassagem->FieldByName("Bilhete").AsInteger(), 900042);

    // Leaves out whatever the emptied name brought up earlier, so the lists below hold only what
    // Finish shows.
    caixas.textos.clear();
    caixas.erros.clear();
    caixas.respostas = {mrYes};
    f->Assistente->button(WizardButtonKind::Finish)->click();
    Processar();
    EXPECT_EQ(caixas.erros, QStringList());
    EXPECT_EQ(caixas.textos, (QStringList{"Deseja confirmar esta operação?", "Operação concluída com sucesso."}));
    // Ticket 900041 goes from 27 to 40 and 900042 from 28 to 41. The child's 900043 follows to 40,
    // and the reservation 900044 keeps its seat number but turns from status N to S.
    EXPECT_EQ(Estado(), QStringLiteral("41:N:40|42:N:41|43:N:40|44:S:40"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_TRUE(f->OperacaoConcluida());
    // The parameters page and the first ticket page remain.
    EXPECT_EQ(f->Assistente->pageCount(), 2) << "the added page freed";
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Agente = '000003'")), 0);
    // Closing after the commit asks nothing.
    caixas.textos.clear();
    f->close();
    Processar();
    EXPECT_EQ(caixas.textos, QStringList());
}

TEST_F(DemoAssistenteTeste, AberturaDasLinhasDeVoucherVaiDiretoAoDialogo)
{
    // Read here and not written out as a fixed text, so the test holds whatever seats the tickets
    // are on when it starts.
    const QString antes = Estado();
    Mensagens caixas;
    bool abriu = false;
    bool naPrimeira = false, limpos = false;
    QString empresa;
    // The wizard moves on to the dialog as soon as it shows.
    whenModal([&](QWidget* w) {
        auto* c = qobject_cast<TFConsHorarioDlg*>(w);
        abriu = c != nullptr;
        if (!c) {
            ADD_FAILURE() << "another window: " << w->windowTitle().toStdString();
            // A window of another type is cancelled, so that the call that opened it can return;
            // abriu stays false and fails the test.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(mrCancel);
            return;
        }
        olhar(c);
        // Cancelled: the wizard stays on its parameters, and is closed.
        whenModal(
            [&](QWidget* t) {
                // The wizard's values are copied here, before done closes it, because the checks
                // run after the service call has returned.
                if (auto* tw = qobject_cast<TFTransferirPassagem*>(t)) {
                    naPrimeira = tw->Assistente->activePage() == tw->pagMestre;
                    empresa = tw->edtEmpresa_Codigo->Text();
                    limpos = !tw->chkAlterarPoltrona->isChecked();
                }
                if (auto* d = qobject_cast<QDialog*>(t))
                    d->done(mrCancel);
            },
            c);
        c->done(mrCancel);
    });
    // The wizard is opened through the registered service with a ticket's key, so its fields
    // arrive filled in and nobody types them.
    TServico<ITransferenciaPassagem>::Obter().AbrirTransferenciaPassagem(
        TChavePassagem::De(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"), 900042));
    Processar();
    EXPECT_TRUE(abriu) << caixas.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(naPrimeira && limpos);
    EXPECT_EQ(empresa, QStringLiteral("00001"));
    // The seat-only box is unchecked here, so the line field is open, unlike in the first test;
    // the permitted line is still the ticket's own.
    EXPECT_FALSE(vista.linhaTravada) << "another departure may be chosen";
    EXPECT_EQ(vista.permitida, QStringLiteral("00100"));
    EXPECT_EQ(Estado(), antes);
}

TEST_F(DemoAssistenteTeste, VoltarAosParametrosPerguntaELiberaAsPoltronas)
{
    Mensagens caixas;
    QPointer<TFTransferirPassagem> f(CreateForm<TFTransferirPassagem>());
    f->show();
    Processar();
    for (auto [e, v] : {std::pair{static_cast<TKyEdit*>(f->edtEmpresa_Codigo), "1"}, std::pair{f->edtModelo, "BPR"},
                        std::pair{f->edtSerie, "1"}, std::pair{f->edtBilheteInicial, "900042"}}) {
        e->setText(QLatin1String(v));
        e->Validate();
    }
    f->chkAlterarPoltrona->setChecked(true);
    whenModal([&](QWidget*) {
        TFConsHorarioDlg* d = f->ConsHorario();
        d->ckbMostrarTarifa->setChecked(false);
        d->Assistente->setActivePage(d->pagHorario);
        Processar();
        marcar(d, 43);
        d->Assistente->button(WizardButtonKind::Finish)->click();
        Processar();
        // If Finish was refused, cancelling ends the modal loop, and the assertion on the active
        // page then fails with the collected messages.
        if (d->isVisible())
            d->done(mrCancel);
    });
    f->Assistente->selectNextPage();
    Processar();
    ASSERT_EQ(f->Assistente->activePage(), f->pagPassagem) << caixas.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->pagPassagem->title(), QStringLiteral("Poltrona 43"));
    const QString segurando = QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Agente = '000003'");
    // One ticket with one marked seat means one hold, which has to last until the clerk agrees to
    // give it up.
    EXPECT_EQ(kyforms::Contar(segurando), 1);

    // No keeps the page and the hold; Yes gives both up.
    caixas.textos.clear();
    // The answers are used in order, one for each press of Back, so the question has to appear
    // twice in the texts collected from here on.
    caixas.respostas = {mrNo, mrYes};
    f->Assistente->button(WizardButtonKind::Back)->click();
    Processar();
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    EXPECT_EQ(kyforms::Contar(segurando), 1);
    f->Assistente->button(WizardButtonKind::Back)->click();
    Processar();
    EXPECT_EQ(caixas.textos, (QStringList{"Deseja cancelar esta operação?", "Deseja cancelar esta operação?"}));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The title goes back from Poltrona 43 to the neutral one, so that the page does not go on
    // naming a seat that was given up.
    EXPECT_EQ(f->pagPassagem->title(), QStringLiteral("Passagem"));
    EXPECT_EQ(kyforms::Contar(segurando), 0);
    f->close();
    Processar();
}

} // namespace
