// The reservation cancel: the agency rights as a table, the cancel with its history text, a
// reservation a transfer substituted after it was loaded, and the two openers' page and result
// contracts on the modal dialog.

#include "dialogos_apoio.h"

#include "CancelamentoReserva.h"
#include "KyStdCtrls.h"
#include "uCancelarReservaDlg.h"
#include "uConsHorarioAlvos.h"
#include "uDialogosPassagem.h"
#include "uServicosBilhetes.h"

namespace dialogosTeste {
namespace {

using kyforms::Erro;

// Tests cancelling at two levels: the engine TCancelamentoReserva called directly, and the dialog
// TFCancelarReservaDlg driven through its buttons. Before each test SetUp rebuilds the database
// and inserts three reservations that differ in number and issuing agency, and Reserva builds the
// key that finds one of them. In the engine tests Carregar comes first, and the rights check or
// Cancelar then works on the loaded row. In the modal tests ResponderDialogo has to be called
// before the opener, because the opener returns only once the dialog has closed.
class CancelamentoTeste : public DialogosTeste {
protected:
    static void SetUpTestSuite() { RegistrarDialogosPassagem(); }
    void SetUp() override
    {
        // The base goes first: it resets the database, so rows inserted before it would be lost.
        DialogosTeste::SetUp();
        // Each number stands for one agency case: 501 is from the session's own agency 0901, 502
        // from 0902 and 503 from the web agency 0999.
        for (auto [id, bilhete, agencia] :
             {std::tuple{9901, "0000000501", "0901"}, std::tuple{9902, "0000000502", "0902"},
              std::tuple{9903, "0000000503", "0999"}})
            Passagem({.Id = id,
                      .Modelo = "   RESERVA",
                      .Serie = "    A",
                      .Bilhete = bilhete,
                      .TipoBilh = "04",
                      .CodAgExt = agencia});
    }
    // The parts are given short, while the row holds "   RESERVA", "    A" and "0000000501", so
    // whatever uses this key also relies on the padding being settled.
    static TChavePassagem Reserva(const char* Bilhete)
    {
        return TChavePassagem::De(QStringLiteral("09911"), QStringLiteral("RESERVA"), QStringLiteral("A"),
                                  QString::fromLatin1(Bilhete));
    }
};

TEST_F(CancelamentoTeste, DireitosDaAgenciaEmitente)
{
    const QString outra = QStringLiteral("Não é permitido cancelar reserva de outra agência.");
    const QString web = QStringLiteral("Não é permitido cancelar reserva da agência web.");
    // The two flags are independent rights: OutraAgencia alone lets 502 through, but 503 is still
    // refused with the web message until Web is granted too.
    const struct {
        const char* bilhete;
        bool outraAgencia, web;
        const char* secao;
        std::optional<QString> erro;
    } casos[] = {
        {"501", false, false, "0901", std::nullopt},
        {"502", false, false, "0901", outra},
        {"502", true, false, "0901", std::nullopt},
        // The web agency's own clerk still needs the web right.
        {"503", false, false, "0999", web},
        {"503", true, false, "0901", web},
        {"503", true, true, "0901", std::nullopt},
    };
    for (const auto& c : casos) {
        // A new object for each row, so nothing loaded for the previous case can decide this one.
        dialogosPassagem::TCancelamentoReserva r;
        r.Carregar(Reserva(c.bilhete));
        EXPECT_EQ(Erro([&] {
                      // The clerk's section and the web agency's code are passed in, which lets
                      // the fourth case act as section 0999 while the session stays at 0901.
                      r.VerificarDireitos({.OutraAgencia = c.outraAgencia, .Web = c.web}, QString::fromLatin1(c.secao),
                                          QStringLiteral("0999"));
                  }),
                  c.erro)
            << c.bilhete << c.outraAgencia << c.web;
    }
}

TEST_F(CancelamentoTeste, CancelaComOHistoricoEUmaReservaSubstituidaNaoMuda)
{
    dialogosPassagem::TCancelamentoReserva r;
    r.Carregar(Reserva("501"));
    // The query shows the stored status as a word: 'N' reads Normal here, and 'C' reads Cancelada
    // after the reload below.
    EXPECT_EQ(r.QReserva()->FieldByName("Situacao").AsString(), QStringLiteral("Normal"));
    EXPECT_EQ(r.QReserva()->FieldByName("Agencia").AsString(), QStringLiteral("0901 - AGÊNCIA CENTRO"));
    EXPECT_EQ(r.QReserva()->FieldByName("Embarque").AsString(), QStringLiteral("0902 - PONTA GROSSA"));
    EXPECT_TRUE(r.PodeConfirmar());
    r.Cancelar();
    EXPECT_EQ(Situacao(9901), QStringLiteral("C"));
    EXPECT_EQ(Historicos(9901), QStringList{Abertura("Cancelamento de reserva")});
    // Reloaded because the next two checks are about what the engine reports for a row that is
    // already cancelled.
    r.Carregar(Reserva("501"));
    EXPECT_EQ(r.QReserva()->FieldByName("Situacao").AsString(), QStringLiteral("Cancelada"));
    EXPECT_FALSE(r.PodeConfirmar());

    // A transfer took the seat between the load and the confirmation.
    r.Carregar(Reserva("502"));
    // Changed behind the loaded object, which still holds status 'N'. Cancelar therefore has to
    // test the status when it writes and not trust what Carregar read.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'S' WHERE Id = 9902")});
    EXPECT_EQ(Erro([&] { r.Cancelar(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(Situacao(9902), QStringLiteral("S"));
    // No text may tell of a cancel that did not happen: the status change and its history stand or
    // fall together.
    EXPECT_TRUE(Historicos(9902).isEmpty());

    EXPECT_EQ(Erro([&] { r.Carregar(Reserva("509")); }), QStringLiteral("Nenhum registro encontrado."));
}

// Inside the modal dialog: its page and whether the key's page can be reached, then Confirmar
// answered as told.
struct TVisto {
    QString pagina;
    // The starting values of this flag and the next are the opposite of what the test expects, so
    // a handler that never ran shows up as a failure.
    bool mestreHabilitado = true;
    bool confirmar = false;
};

// Visto and Mensagens are captured by reference and filled while the dialog is open, so both must
// outlive the opener's call. One call prepares one opening.
void ResponderDialogo(TVisto& Visto, bool Confirmar, QStringList& Mensagens)
{
    whenModal([&Visto, Confirmar, &Mensagens](QWidget* w) {
        auto* d = qobject_cast<TFCancelarReservaDlg*>(w);
        // A fatal assertion leaves only this lambda, not the test; it is here to keep the lines
        // below from using a null dialog.
        ASSERT_NE(d, nullptr);
        // Taken before any click, since a click may change the page and the buttons.
        Visto = {d->Assistente->activePage()->objectName(), d->pagMestre->isPageEnabled(),
                 d->Assistente->button(TKyJvWizardButtonKind::Finish)->isEnabled()};
        if (!Confirmar) {
            d->Assistente->button(TKyJvWizardButtonKind::Cancel)->click();
            return;
        }
        kyforms::Mensagens m;
        // Yes answers the confirmation question and Ok the closing notice; a refusal uses up
        // neither as an answer to a question.
        m.respostas = {mrYes, mrOk};
        d->Assistente->button(TKyJvWizardButtonKind::Finish)->click();
        kyforms::Processar();
        Mensagens = m.textos + m.erros;
        // After a refusal the dialog is still open, and the opener would not return unless it were
        // closed here.
        closeIfOpen(*d);
    });
}

TEST_F(CancelamentoTeste, AsDuasAberturasModaisNaPaginaDaReserva)
{
    for (bool pelaVenda : {false, true}) {
        SCOPED_TRACE(pelaVenda);
        // The first pass leaves 9901 cancelled with one history text; without this reset the
        // second pass could neither cancel it nor count exactly one text.
        exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'N' WHERE Id = 9901"),
              QStringLiteral("DELETE FROM RoDaz.MZVDA63")});
        const auto abrir = [&](const TChavePassagem& chave) {
            return pelaVenda
                       ? TServico<ICancelarReserva>::Obter().CancelarReserva(chave)
                       : TServico<TAbrirDialogoPassagem>::Obter(QStringLiteral("TFCancelarReservaDlg")).Abrir(chave);
        };
        TVisto visto;
        QStringList mensagens;
        // The seat map hands the key trimmed and the voucher lines as stored: both find it.
        const TChavePassagem chave = pelaVenda ? Reserva("501")
                                               : TChavePassagem{.Codigo = QStringLiteral("09911"),
                                                                .Modelo = QStringLiteral("RESERVA"),
                                                                .Serie = QStringLiteral("A"),
                                                                .Bilhete = QStringLiteral("501")};
        ResponderDialogo(visto, false, mensagens);
        EXPECT_FALSE(abrir(chave));
        EXPECT_EQ(visto.pagina, QStringLiteral("pagReserva"));
        // With the key's page disabled the user cannot go back and swap the reservation the caller
        // asked for.
        EXPECT_FALSE(visto.mestreHabilitado);
        EXPECT_TRUE(visto.confirmar);
        EXPECT_EQ(Situacao(9901), QStringLiteral("N"));

        ResponderDialogo(visto, true, mensagens);
        EXPECT_TRUE(abrir(chave));
        EXPECT_EQ(mensagens, QStringList({QStringLiteral("Deseja cancelar a reserva selecionada?"),
                                          QStringLiteral("Operação concluída com sucesso.")}));
        EXPECT_EQ(Situacao(9901), QStringLiteral("C"));
        EXPECT_EQ(Historicos(9901).size(), 1);
    }
    // Another agency's reservation is refused at Confirmar and the dialog stays open.
    TVisto visto;
    QStringList mensagens;
    kyforms::Direito("actCancelarReservaOutraAgencia", false);
    ResponderDialogo(visto, true, mensagens);
    EXPECT_FALSE(TServico<ICancelarReserva>::Obter().CancelarReserva(Reserva("502")));
    // The list holds the refusal alone, without the question, so the rights are checked before the
    // user is asked to confirm.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Não é permitido cancelar reserva de outra agência.")});
    EXPECT_EQ(Situacao(9902), QStringLiteral("N"));
}

TEST_F(CancelamentoTeste, ChaveRecusadaNaPaginaDosParametros)
{
    // This opening does not block, so the test works on the form directly; the fixture's TearDown
    // releases it.
    auto* f = ExibirCancelarReservaDlg();
    EXPECT_EQ(f->edtModelo->Text(), QStringLiteral("RESERVA"));
    EXPECT_EQ(f->edtSerie->Text(), QStringLiteral("A"));
    // Company 09911 typed without its leading zero still has to find the row.
    f->edtEmpresa_Codigo->setText(QStringLiteral("9911"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Bilhete' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The number typed short is zero-filled; the series preset finds series "A".
    f->edtBilhete->setText(QStringLiteral("503"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagReserva);
    // The Id proves which row was loaded: number 503 belongs to 9903.
    EXPECT_EQ(f->Cancelamento().QReserva()->FieldByName("Id").AsInteger(), 9903);
}

} // namespace
} // namespace dialogosTeste
