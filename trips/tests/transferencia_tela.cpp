// The transfer screen offscreen: opened by its name from the operations menu, the page flow with
// its refusals, the marks, the ticket detail offered only once ticket management registers it,
// the same-departure shortcut and a commit answered through the boxes.

#include "KyFormUtils.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDetalhePassagem.h"
#include "uTransfViagem.h"

#include "transferencia_apoio.h"

#include <QPushButton>

namespace transferencia {
namespace {

using kyforms::Erro;

// Drives the transfer screen as a user would, over tickets inserted in the test database. The
// fixture registers the screen for the whole suite; a test opens it with Abrir, fills the two
// departure groups with Preencher and moves through the wizard, where a refused page change raises
// an error that Erro catches. Errors from button clicks are read from the message boxes instead.
// DetalheTeste notes the ticket keys it is asked to open in a vector owned by the test, which must
// outlive its registration.
class DetalheTeste : public IDetalhePassagem {
public:
    explicit DetalheTeste(std::vector<TChavePassagem>& abertas) : m_abertas(abertas) {}
    void AbrirDetalhePassagem(const TChavePassagem& Passagem) override { m_abertas.push_back(Passagem); }

private:
    std::vector<TChavePassagem>& m_abertas;
};

class Tela : public TransferenciaTeste {
protected:
    static void SetUpTestSuite() { RegistrarTransfViagem(); }
    static void TearDownTestSuite()
    {
        // googletest calls just the most derived static version, so the base's tear-down has to be
        // called from here, after the screen is unregistered.
        RemoverTransfViagem();
        TransferenciaTeste::TearDownTestSuite();
    }

    // The opener is looked up by name and run at once, then the form is found by its type. ASSERT
    // macros need a function returning void, so a null form is reported here and each caller
    // asserts on it again before use.
    TTransfViagem* Abrir()
    {
        Abridor(QStringLiteral("ExibirTransfViagem"))();
        auto* f = FindForm<TTransfViagem>();
        EXPECT_NE(f, nullptr);
        return f;
    }
    // de and ate are day offsets from today; by default both dates are tomorrow, the day of the
    // tickets inserted without Dias.
    static void Preencher(TTransfViagem::TGrupo& g, const char* hora, int de = 1, int ate = 1)
    {
        g.edtLinha->setText(QStringLiteral("100"));
        // Marks the typed line as still to be checked, so that advancing the wizard turns "100"
        // into "00100" and fills in its description.
        g.edtLinha->setValidated(false);
        g.edtDataInicial->setAsDate(Data(de));
        g.edtDataFinal->setAsDate(Data(ate));
        g.edtHoraSaida->setText(QString::fromLatin1(hora));
    }
};

// Order matters throughout: each page opens once the one before it is accepted, and "Confirmar"
// comes on only after "Verificar".
TEST_F(Tela, FluxoDasPaginasEGravacao)
{
    Passagem({.Bilhete = "101", .Poltrona = "05"});
    Passagem({.Bilhete = "102", .Poltrona = "06"});
    TTransfViagem* f = Abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Transferência de viagens"));
    EXPECT_EQ(f->HorarioOrigem.Caixa->title(), QStringLiteral(" Horário de origem "));
    EXPECT_EQ(f->HorarioDestino.cbxSentido->Text(), QStringLiteral("Ida"));
    EXPECT_EQ(f->HorarioDestino.edtDataFinal->AsDate(), TDateTime::today());
    EXPECT_FALSE(f->navPasDestinoConfirmar->isEnabled());

    // A group left empty keeps the wizard on page one, on that field.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagPasOrigem); }),
              QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    Preencher(f->HorarioOrigem, "08:00");
    Preencher(f->HorarioDestino, "10:00");
    EXPECT_FALSE(f->pagPasDestino->isPageEnabled());
    // Erro returns an empty optional when nothing was raised, so EXPECT_FALSE means that the page
    // change was accepted.
    EXPECT_FALSE(Erro([&] { f->Assistente->selectNextPage(); }));
    ASSERT_EQ(f->Assistente->activePage(), f->pagPasOrigem);
    // The line typed by its digits is zero-filled and described.
    EXPECT_EQ(f->HorarioOrigem.edtLinha->Text(), QStringLiteral("00100"));
    EXPECT_EQ(f->HorarioOrigem.edtLinhaDescricao->Text(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(f->lblPasOrigemTotal->text(), QStringLiteral("2 passagem(s)"));
    EXPECT_EQ(f->lblPasOrigemMarcadas->text(), QStringLiteral("Nenhuma passagem marcada"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Marque um ou mais itens."));

    // The mark is toggled on the current row, so the cursor is placed first. The button after it
    // marks all rows instead of inverting them: with one of two already marked, inverting would
    // leave the count at 1.
    f->Transferencia().cdsPasOrigem().First();
    f->grdPasOrigemAlternar();
    EXPECT_EQ(f->lblPasOrigemMarcadas->text(), QStringLiteral("1 marcada(s)"));
    f->navPasOrigemTodas->click();
    EXPECT_EQ(f->lblPasOrigemMarcadas->text(), QStringLiteral("2 marcada(s)"));
    EXPECT_FALSE(Erro([&] { f->Assistente->selectNextPage(); }));
    ASSERT_EQ(f->Assistente->activePage(), f->pagPasDestino);
    EXPECT_EQ(f->lblPasDestinoTotal->text(), QStringLiteral("2 passagem(s)"));
    EXPECT_EQ(f->lblPasDestinoTransferencias->text(), QStringLiteral("2 transferência(s)"));
    EXPECT_TRUE(f->navPasDestinoEmbarque->isEnabled());

    // The new seat typed into the grid's field, checked, then the commit answered Yes.
    TKyClientDataSet& d = f->Transferencia().cdsPasDestino();
    d.First();
    d.Edit();
    // The refusal comes from setText itself, before Post; the row stays in edit, so the next text
    // can be set at once. "9" is accepted and reaches the database as "09".
    EXPECT_EQ(Erro([&] { d.FieldByName("NovaPoltrona").setText(QStringLiteral("100")); }),
              QStringLiteral("Valor inválido no campo 'Nova poltrona'"));
    d.FieldByName("NovaPoltrona").setText(QStringLiteral("9"));
    d.Post();
    // Answers Yes to the boxes and records their texts; it must exist before the first click that
    // may show one.
    kyforms::Mensagens caixas(mrYes);
    f->navPasDestinoVerificar->click();
    EXPECT_TRUE(f->navPasDestinoConfirmar->isEnabled());
    f->navPasDestinoConfirmar->click();
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(u'\n').toStdString();
    // Read from the end, so that boxes shown earlier do not shift the positions; value() gives an
    // empty text when the index is out of range, which fails the comparison without crashing.
    EXPECT_EQ(caixas.textos.value(caixas.textos.size() - 2), QStringLiteral("Confirma a transferência das passagens?"));
    EXPECT_EQ(caixas.textos.value(caixas.textos.size() - 1), QStringLiteral("Operação concluída com sucesso."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // 101 has the typed seat and 102 keeps its own, both now at 10:00.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(RIGHT(Bilhete, 3), ':', Poltrona, ':', TIME_FORMAT(HorInic, '%H:%i'))"
                                   " FROM RoDaz.MVDQA50 ORDER BY Bilhete")),
              QStringLiteral("101:09:10:00|102:06:10:00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 2);
    // Leaving page one again disables the commit until a new verification.
    EXPECT_FALSE(Erro([&] { f->Assistente->selectNextPage(); }));
    EXPECT_FALSE(f->navPasDestinoConfirmar->isEnabled());
}

// A moved ticket whose new seat was emptied: "Verificar" refuses it and leaves "Confirmar" off.
TEST_F(Tela, NovaPoltronaVaziaRecusada)
{
    Passagem({.Bilhete = "101", .Poltrona = "05"});
    TTransfViagem* f = Abrir();
    ASSERT_NE(f, nullptr);
    Preencher(f->HorarioOrigem, "08:00");
    Preencher(f->HorarioDestino, "10:00");
    ASSERT_FALSE(Erro([&] { f->Assistente->selectNextPage(); }));
    f->navPasOrigemTodas->click();
    ASSERT_FALSE(Erro([&] { f->Assistente->selectNextPage(); }));
    TKyClientDataSet& d = f->Transferencia().cdsPasDestino();
    d.First();
    d.Edit();
    // A lone space is accepted by the field and by Post, and counts as blank when "Verificar"
    // runs.
    d.FieldByName("NovaPoltrona").setText(QStringLiteral(" "));
    d.Post();
    kyforms::Mensagens caixas(mrYes);
    f->navPasDestinoVerificar->click();
    // Lets pending events run before the recorded errors are read.
    kyforms::Processar();
    EXPECT_EQ(caixas.erros, QStringList{QStringLiteral("O campo 'Nova poltrona' não pode ficar em branco.")});
    EXPECT_FALSE(f->navPasDestinoConfirmar->isEnabled());
}

// Both groups alike: page "Passagens" is passed over, every ticket is on the confirmation page.
TEST_F(Tela, MesmoHorarioVaiDiretoParaConfirmacao)
{
    Passagem({.Bilhete = "101"});
    TTransfViagem* f = Abrir();
    ASSERT_NE(f, nullptr);
    Preencher(f->HorarioOrigem, "08:00");
    Preencher(f->HorarioDestino, "08:00");
    EXPECT_FALSE(f->pagPasOrigem->isPageEnabled());
    EXPECT_FALSE(Erro([&] { f->Assistente->selectNextPage(); }));
    EXPECT_EQ(f->Assistente->activePage(), f->pagPasDestino);
    EXPECT_EQ(f->lblPasDestinoTotal->text(), QStringLiteral("1 passagem(s)"));
    EXPECT_EQ(f->lblPasDestinoTransferencias->text(), QStringLiteral("1 transferência(s)"));
    // The label counts one transfer although Transf is false on this row, so that flag alone does
    // not tell what will be written.
    EXPECT_FALSE(f->Transferencia().cdsPasDestino().FieldByName("Transf").AsBoolean());
}

// The service is removed at the start so that a registration left from elsewhere cannot affect the
// first checks, then added while the form is open: the button must react without the screen being
// reopened.
TEST_F(Tela, DetalhesSoComAGestaoDePassagens)
{
    Passagem({.Bilhete = "101"});
    TServico<IDetalhePassagem>::Remover();
    TTransfViagem* f = Abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->navPasOrigemDetalhes->isVisibleTo(f));
    EXPECT_FALSE(f->navPasDestinoDetalhes->isEnabled());
    std::vector<TChavePassagem> abertas;
    TServico<IDetalhePassagem>::Registrar(std::make_unique<DetalheTeste>(abertas));
    EXPECT_TRUE(f->navPasOrigemDetalhes->isEnabled());
    Preencher(f->HorarioOrigem, "08:00");
    Preencher(f->HorarioDestino, "10:00");
    ASSERT_FALSE(Erro([&] { f->Assistente->selectNextPage(); }));
    // No ticket is marked here; the detail opens for the current row, with the number filled to
    // ten digits, 101 as 0000000101.
    f->navPasOrigemDetalhes->click();
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0], (TChavePassagem{QStringLiteral("00001"), QStringLiteral("BPE"), QStringLiteral("1"),
                                          QStringLiteral("0000000101")}));
    // Removed before abertas goes out of scope, since the registered object holds a reference to
    // it.
    TServico<IDetalhePassagem>::Remover();
}

} // namespace
} // namespace transferencia
