// The reservation window offscreen with scripted answers, over the departure of the confirmation
// screen's tests: one page per seat, the passenger copied forward, the save with its expiry and
// its message, the close query, the countdown past midnight and stopped on close, a seat refused
// while marking, and the standalone opener of an agency that may not reserve.

#include "telaconfirmacao_apoio.h"

#include "KyMessages.h"
#include "uAbridores.h"
#include "uDataHoraDlg.h"
#include "uReservarPoltrona.h"

#include <QLabel>

namespace telaConfirmacao {
namespace reserva {

using kyforms::Mensagens;

// Drives the reservation window through its real modal dialogs with no user present. A window test
// builds the form with criar, queues its answers with escolher and then calls Executar, which
// blocks while those answers run. The first answer marks seats in the schedule dialog and queues
// the second, which works the reservation window; a save also needs aceitarExpiracao for the
// expiry dialog. An answer has to be queued before the click or call that brings its dialog up.
// The callbacks leave what they saw in the fixture's fields, and the tests compare those after
// Executar returns.
class JanelaReservaTest : public TelaConfirmacaoTest {
protected:
    void SetUp() override
    {
        TelaConfirmacaoTest::SetUp();
        // Neither update has a WHERE, so the whole tables start without expiry or block. The
        // refused agency's test then has to switch on just its own flag.
        exec({QStringLiteral("UPDATE Horario SET ExpirarReserva = 0"),
              QStringLiteral("UPDATE Seccionamento SET ExpiraReserva = 0, BloquearReservaPoltrona = 0")});
        direito("actReservaAteDataHoraViagem", false);
    }

    // The table name is pasted into the SQL, so pass a literal, with its schema where it has one.
    int contar(const char* tabela) { return numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)); }

    // The window for the itinerary to Curitiba at the session's agency.
    TFReservarPoltrona* criar(int maximo = 0)
    {
        auto* f = CreateForm<TFReservarPoltrona>(nullptr);
        // The tests read the window's fields and counters after it has closed and then delete it
        // themselves. Deleting on close would leave them with a dangling pointer.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        // Boarding equals origin and alighting equals destination. Having all four filled is what
        // makes the schedule dialog come up with its itinerary read-only.
        f->Origem = f->Embarque = QStringLiteral("0001");
        f->Destino = f->Desembarque = QStringLiteral("0002");
        f->Agencia = QStringLiteral("0001");
        // Zero sets no ceiling of zero: the first test marks three seats with it.
        f->MaxReserva = maximo;
        return f;
    }

    // Answers the schedule dialog about to come up: the departure's day, the seats marked and
    // the finish pressed; Janela then answers the reservation window. The dialog must have closed
    // by itself when the finish returns.
    void escolher(TFReservarPoltrona* f, std::vector<int> poltronas, std::function<void(QWidget*)> janela)
    {
        // The list and the callback are captured by value because this runs later, inside
        // Executar, when escolher has long returned.
        whenModal([this, f, poltronas, janela](QWidget* w) {
            TFConsHorarioDlg* d = f->ConsHorario();
            if (outraJanela(w, d))
                return;
            titulo = d->windowTitle();
            itinerarioEditavel = !d->edtOrigem_Codigo->ReadOnly();
            agenciaEditavel = !d->edtAgencia_Codigo->ReadOnly();
            marcarNoDia(d, poltronas);
            // Counted after the marking, so a refused seat is missing from it. Marking 4, 1 and 3
            // gives 3; a seat of another company gives 0.
            marcadas = d->QuantidadePoltronaMarcada(QStringLiteral("Nova"));
            // Has to be queued before the finish is pressed. The schedule dialog is still up at
            // this point, so it is passed along to keep it from being taken for the next window.
            // An empty callback queues nothing, for tests in which the reservation window is not
            // expected.
            if (janela)
                whenModal(janela, QList<QPointer<QWidget>>{QPointer<QWidget>(d)});
            // Without a new seat there is nothing to finish with, so the dialog is cancelled and
            // Executar can return.
            if (marcadas > 0)
                d->Assistente->button(WizardButtonKind::Finish)->click();
            else
                d->Assistente->button(WizardButtonKind::Cancel)->click();
            // Pending events run first, so that the visibility check sees the result of the click.
            Processar();
            if (d->isVisible()) {
                ADD_FAILURE() << "the schedule dialog stayed open";
                // Closed by force after the failure is noted; otherwise the modal loop would go on
                // and the test would hang instead of failing.
                d->done(mrCancel);
            }
        });
    }

    // Answers the expiry dialog about to come up with its preset.
    void aceitarExpiracao(TFReservarPoltrona* f)
    {
        // The reservation window and the schedule dialog are both listed, since this answer is
        // meant for neither of them.
        whenModal(
            [this](QWidget* w) {
                auto* dlg = qobject_cast<TFDataHoraDlg*>(w);
                if (!dlg) {
                    ADD_FAILURE() << "no expiry dialog: " << w->windowTitle().toStdString();
                    // An unexpected dialog is closed as well as reported, so that the blocked call
                    // behind it can return.
                    if (auto* d = qobject_cast<QDialog*>(w))
                        closeIfOpen(*d);
                    return;
                }
                // Read before the finish, while the preset is untouched. Title, subtitle and date
                // go into one string so that a single comparison covers the three.
                expiracao = dlg->windowTitle() + QLatin1Char('|') + dlg->pagMestre->subtitle() + QLatin1Char('|')
                            + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), dlg->DataHora());
                dlg->Assistente->button(WizardButtonKind::Finish)->click();
                Processar();
                // Takes effect if the finish was refused and left the dialog up.
                closeIfOpen(*dlg);
            },
            QList<QPointer<QWidget>>{QPointer<QWidget>(f), QPointer<QWidget>(f->ConsHorario())});
    }

    static QString botoes(WizardPage* p)
    {
        QString r;
        using K = WizardButtonKind;
        // The letters come out in this fixed order whatever the set's own order: a middle page
        // reads "BN", the last of several "BF", a lone page "F".
        for (auto [k, nome] : {std::pair{K::Back, "B"}, std::pair{K::Next, "N"}, std::pair{K::Finish, "F"}})
            if (p->enabledButtons().contains(k))
                r += QLatin1String(nome);
        return r;
    }

    QString titulo;
    // Both flags start as true while the test expects false, so a callback that did not run shows
    // up as a failure.
    bool itinerarioEditavel = true;
    bool agenciaEditavel = true;
    int marcadas = 0;
    QString expiracao;
};

TEST_F(JanelaReservaTest, ThreeSeatsGiveThreePagesInSeatOrderAndTheSaveWritesThem)
{
    // Marked as 4, 1 and 3.
    Mensagens caixas;
    auto* f = criar();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Reservar poltronas"));
    EXPECT_EQ(f->lblTimerSemaforo->text(), QStringLiteral("Tempo para finalizar atendimento: 15:00:00"));
    EXPECT_EQ(f->MinReserva, 1);
    EXPECT_EQ(f->MaxReserva, 0);
    EXPECT_FALSE(f->MarcacaoIdosoParcial);
    QStringList titulos, subtitulos, estados;
    bool contando = false;
    // Capturing locals by reference is sound here because the callback runs within Executar,
    // before they leave scope.
    escolher(f, {4, 1, 3}, [&](QWidget* w) {
        ASSERT_EQ(w, f);
        contando = f->TimerSemaforo->isActive();
        // Collected before any navigation, so this is how the pages stand when the window opens.
        for (WizardPage* p : f->Paginas()) {
            titulos << p->title();
            subtitulos << p->subtitle();
            estados << botoes(p);
        }
        // The first passenger typed; the next pages take it over.
        f->edtPassageiro_Nome->Editor()->setFocus();
        f->cdsReserva->FieldByName("Passageiro_Nome").setText(QStringLiteral("ANA SOUZA"));
        f->cdsReserva->FieldByName("Passageiro_Telefone").setText(QStringLiteral("41 3333-4444"));
        f->cdsReserva->FieldByName("Passageiro_Identidade").setText(QStringLiteral("12.345.678-9"));
        f->cdsReserva->FieldByName("Passageiro_OrgaoExpedidor").setText(QStringLiteral("RG"));
        f->Assistente->button(WizardButtonKind::Next)->click();
        Processar();
        // Guards the index below. The window is closed before leaving, or Executar would keep
        // waiting for it.
        if (f->Paginas().size() < 2u) {
            ADD_FAILURE() << "fewer than two pages";
            closeIfOpen(*f);
            return;
        }
        // One panel serves the pages by moving to the current one, and the dataset's record moves
        // with it: the second page is record 2, seat 3.
        EXPECT_EQ(f->pnlReserva->parentWidget(), f->Paginas()[1]);
        EXPECT_EQ(f->cdsReserva->RecNo(), 2);
        EXPECT_EQ(f->cdsReserva->FieldByName("Passageiro_Nome").AsString(), QStringLiteral("ANA SOUZA"));
        // Overwriting the copied name shows where the next copy comes from: seat 4 takes JOSE LIMA
        // from seat 3, not ANA SOUZA from seat 1.
        f->cdsReserva->FieldByName("Passageiro_Nome").setText(QStringLiteral("JOSE LIMA"));
        f->Assistente->button(WizardButtonKind::Next)->click();
        Processar();
        EXPECT_EQ(f->cdsReserva->FieldByName("Passageiro_Nome").AsString(), QStringLiteral("JOSE LIMA"))
            << "copied from the page before";
        // Queued ahead of the finish, whose click brings the expiry dialog up.
        aceitarExpiracao(f);
        f->Assistente->button(WizardButtonKind::Finish)->click();
        Processar();
        closeIfOpen(*f);
    });
    EXPECT_TRUE(f->Executar()) << caixas.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Reservar poltronas :: Consulta de horários"));
    EXPECT_FALSE(itinerarioEditavel) << "all four sections given";
    EXPECT_FALSE(agenciaEditavel);
    EXPECT_EQ(titulos, (QStringList{"Poltrona 1", "Poltrona 3", "Poltrona 4"}));
    EXPECT_EQ(subtitulos, (QStringList{"Confira os dados da passagem e clique em Avançar.",
                                       "Confira os dados da passagem e clique em Avançar.",
                                       "Confira os dados da passagem e clique em Concluir."}));
    EXPECT_EQ(estados, (QStringList{"N", "BN", "BF"}));
    EXPECT_TRUE(contando);
    EXPECT_FALSE(f->TimerSemaforo->isActive()) << "the countdown stops with the window";
    EXPECT_EQ(expiracao, QStringLiteral("Reservar até|Informe até que data e hora a reserva ficará disponível.|"
                                        "10/03/2031 08:30"));
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Operação concluída com sucesso.")});
    // GROUP_CONCAT joins its columns without a separator and its rows with commas, so "01ANA
    // SOUZA0000000001" is seat 01, the name and the ticket number. The numbers follow seat order,
    // not the order of marking.
    EXPECT_EQ(
        texto(QStringLiteral("SELECT GROUP_CONCAT(Poltrona, NomePass, Bilhete ORDER BY Poltrona) FROM RoDaz.MVDQA50"
                             " WHERE TipoBilh = '04'")),
        QStringLiteral("01ANA SOUZA0000000001,03JOSE LIMA0000000002,04JOSE LIMA0000000003"));
    // Three rows were written, and the window keeps the Id of the last one, seat 04.
    EXPECT_EQ(f->Id, numero(QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Poltrona = '04' AND TipoBilh = '04'")));
    EXPECT_EQ(f->Bilhete, QString()) << "the key is kept for voucher lines only";
    EXPECT_EQ(contar("RoDaz.MVDQA90"), 0);
    EXPECT_EQ(f->Paginas().size(), 0u) << "the added pages freed";
    EXPECT_EQ(f->Assistente->pageCount(), 1);
    EXPECT_EQ(f->Origem, QStringLiteral("0001"));
    delete f;
}

TEST_F(JanelaReservaTest, CancellingAsksAndYesReleasesTheSeats)
{
    Mensagens caixas;
    // Used up in order: the first cancel is answered No and leaves the window open, the second Yes
    // and closes it.
    caixas.respostas = {mrNo, mrYes};
    auto* f = criar(2);
    QString botoesPagina, subtitulo;
    bool abertaAposNao = false;
    escolher(f, {3}, [&](QWidget*) {
        ASSERT_EQ(f->Paginas().size(), 1u);
        // With a single seat the first page is also the last, so neither Back nor Next is enabled.
        botoesPagina = botoes(f->pagMestre);
        subtitulo = f->pagMestre->subtitle();
        f->Assistente->button(WizardButtonKind::Cancel)->click();
        Processar();
        abertaAposNao = f->isVisible();
        f->Assistente->button(WizardButtonKind::Cancel)->click();
        Processar();
        closeIfOpen(*f);
    });
    EXPECT_FALSE(f->Executar()) << "cancelled: nothing saved";
    EXPECT_EQ(botoesPagina, QStringLiteral("F"));
    EXPECT_EQ(subtitulo, QStringLiteral("Confira os dados da passagem e clique em Concluir."));
    EXPECT_TRUE(abertaAposNao);
    EXPECT_EQ(caixas.textos, (QStringList{"Deseja cancelar esta operação?", "Deseja cancelar esta operação?"}));
    EXPECT_FALSE(f->TimerSemaforo->isActive());
    EXPECT_EQ(contar("RoDaz.MVDQA90"), 0) << "the seat released";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE TipoBilh = '04'")), 0);
    delete f;
}

TEST_F(JanelaReservaTest, TheCountdownRunsPastMidnightAndWarnsOnce)
{
    Mensagens caixas(mrYes);
    auto* f = criar();
    TDateTime agora = TDateTime::fromDateTime(2031, 3, 9, 23, 50);
    // The clock is captured by reference, so assigning agora moves the window's time. It must be
    // in place before Executar, where the countdown begins: 23:50 plus 15 minutes ends at 00:05
    // the next day.
    f->Relogio = [&agora] { return agora; };
    QStringList rotulos;
    int avisos = 0;
    escolher(f, {5}, [&](QWidget*) {
        agora = TDateTime::fromDateTime(2031, 3, 10, 0, 4, 59);
        // The tick is called directly, so no real time has to pass. At 00:04:59 one second is
        // left.
        f->TimerSemaforoTimer();
        rotulos << f->lblTimerSemaforo->text();
        agora = TDateTime::fromDateTime(2031, 3, 10, 0, 5, 1);
        f->TimerSemaforoTimer();
        // Read before the cancel, whose question would add a second text to the list.
        avisos = int(caixas.textos.size());
        // At 00:05:01 the time is up; the tick warns and stops the timer, hence "0" and no second
        // warning.
        rotulos << QString::number(f->TimerSemaforo->isActive());
        f->Assistente->button(WizardButtonKind::Cancel)->click();
        Processar();
        closeIfOpen(*f);
    });
    EXPECT_FALSE(f->Executar());
    EXPECT_EQ(rotulos, (QStringList{"Tempo para finalizar atendimento: 00:00:01", "0"}));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(
        caixas.textos.value(0),
        QStringLiteral("O seu tempo de atendimento chegou ao fim!\rA partir desse momento a poltrona está liberada "
                       "para outra venda.\r\rFinalize seu atendimento para garantir sua poltrona."));
    delete f;
}

TEST_F(JanelaReservaTest, ASeatOfAnotherCompanyIsNotMarked)
{
    Mensagens caixas(mrYes);
    auto* f = criar();
    // Stands for a company already fixed by earlier tickets. The departure belongs to another one,
    // so the marking is refused and escolher cancels the schedule dialog.
    f->Empresa_Nome = QStringLiteral("Viação Norte");
    escolher(f, {1}, {});
    EXPECT_FALSE(f->Executar());
    EXPECT_EQ(marcadas, 0);
    EXPECT_TRUE(
        caixas.erros.contains(QStringLiteral("Não é possível mais emitir passagens multi-empresa!\rFavor emitir "
                                             "passagens da mesma empresa!\rViação Norte")))
        << caixas.erros.join(QLatin1Char('|')).toStdString();
    delete f;
}

TEST_F(JanelaReservaTest, AnAgencyThatMayNotReserveIsRefusedBeforeAnythingOpens)
{
    RegistrarReserva();
    // Checks that the opener was registered; calling an empty function below would throw something
    // other than the expected refusal.
    ASSERT_TRUE(bool(Abridor(QStringLiteral("ExibirReservarPoltrona"))));
    exec({QStringLiteral("UPDATE Seccionamento SET BloquearReservaPoltrona = 1 WHERE Codigo = '0001'")});
    // No answer is queued, because the refusal has to come before a dialog opens.
    EXPECT_EQ(kyforms::Erro([] { Abridor(QStringLiteral("ExibirReservarPoltrona"))(); }),
              std::optional<QString>(QStringLiteral("Reserva de poltronas bloqueada para esta agência.")));
    // The registry outlives the test, so the opener is replaced by an empty one.
    RegistrarAbridor(QStringLiteral("ExibirReservarPoltrona"), {});
}

} // namespace reserva
} // namespace telaConfirmacao
