// The departure lookup's menus over the shared departure of the seat-map tests: an item follows its
// main-menu right, the current row and whether its target screen is registered; "Tarifa" stops on
// dynamic pricing; a reservation of another agency or a sold ticket is not cancelled.

#include "../../sales/engines/tests/engines_partida.h"
#include "KyTestDescontos.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "Principal.h"
#include "uConsHorarioAlvos.h"
#include "uConsFichaMovimentacao.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QScopeGuard>

namespace menus {

using kyforms::Erro;

// Target screen that opens nothing and keeps its arguments as one line of text, so a single
// comparison covers their values and their order.
class Demonstrativo : public TAbrirDemoPassagens {
public:
    void Abrir(const QString& Linha, const QString& Sentido, TDateTime Inicial, TDateTime Final,
               TDateTime Hora) override
    {
        Aberto = QStringList{Linha, Sentido, FormatDateTime(QStringLiteral("dd/mm/yyyy"), Inicial),
                             FormatDateTime(QStringLiteral("dd/mm/yyyy"), Final),
                             FormatDateTime(QStringLiteral("hh:nn"), Hora)}
                     .join(QLatin1Char(' '));
    }
    QString Aberto;
};

// Keeps the last parameters and counts the calls; the count is what tells a query that was stopped
// from one that was opened.
class Tarifa : public TAbrirConsTarifa {
public:
    void Abrir(const TConsTarifaParametros& p) override
    {
        Aberta = p;
        ++Vezes;
    }
    TConsTarifaParametros Aberta;
    int Vezes = 0;
};

class Cancelamento : public TAbrirDialogoPassagem {
public:
    bool Abrir(const TChavePassagem& p) override
    {
        Chave = p;
        ++Vezes;
        // The callers see a dialog that did not confirm, so these tests cover which ticket is
        // handed over and not what follows a true result.
        return false;
    }
    TChavePassagem Chave;
    int Vezes = 0;
};

// Collects the filters in a list, so an item that opened the registry twice would show as a second
// entry.
class Cadastro : public TExibirCadastroFiltrado {
public:
    void Exibir(const QString& Filtro) override { Filtros << Filtro; }
    QStringList Filtros;
};

// Sets a main window beside the lookup, because the lookup's items follow the rights of the main
// menu. Tests put target screens in the TServico registry, search with buscar and then read or
// trigger the items.
class MenusTest : public PartidaTest {
protected:
    void SetUp() override
    {
        PartidaTest::SetUp();
        exec({
            QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES"
                           " ('DesabilitarHorarioDeLinhaSemRecursoCadastrado', 'N'), ('LinhaBloqueioMarcacao', '')"),
        });
        // Made before the dialog and deleted after it, so the main menu is there for as long as
        // the dialog may consult it.
        janela = new TFPrincipal();
        dlg = new TFConsHorarioDlg();
        dlg->ckbMostrarTarifa->setChecked(false);
    }

    void TearDown() override
    {
        delete dlg;
        delete janela;
        // The registry outlives the test, so a target left in it would enable items in the next
        // one. These run whichever targets the test registered.
        TServico<TAbrirDemoPassagens>::Remover(QStringLiteral("TFDemoPasHorario"));
        TServico<TAbrirConsTarifa>::Remover();
        TServico<TExibirCadastroFiltrado>::Remover(QStringLiteral("TFCadViagem"));
        TServico<TAbrirDialogoPassagem>::Remover(QStringLiteral("TFCancelarReservaDlg"));
        PartidaTest::TearDown();
    }

    // The main window's item of that name, made when the menu tree lacks it.
    QAction* principal(const char* nome)
    {
        QAction* a = janela->ItemMenu(QLatin1String(nome));
        if (!a) {
            a = new QAction(janela);
            a->setObjectName(QLatin1String(nome));
        }
        return a;
    }

    // Searches with boarding and landing at the ends of the stretch and a fixed agency. It
    // searches by entering the results page, so a test that calls it again must first go back to
    // the parameters page.
    void buscar(const char* origem = "0001", const char* destino = "0002")
    {
        // The origin comes before boarding, since validating the origin may write the boarding
        // edit.
        for (auto [e, c] : {std::pair{dlg->edtOrigem_Codigo, origem}, std::pair{dlg->edtDestino_Codigo, destino},
                            std::pair{dlg->edtEmbarque_Codigo, origem}, std::pair{dlg->edtDesembarque_Codigo, destino},
                            std::pair{dlg->edtAgencia_Codigo, "0002"}}) {
            e->setText(QString::fromLatin1(c));
            e->Validate();
        }
        dlg->edtDataViagem->setAsDate(TDateTime::fromDate(2031, 3, 10));
        dlg->Assistente->setActivePage(dlg->pagHorario);
    }

    TFPrincipal* janela = nullptr;
    TFConsHorarioDlg* dlg = nullptr;
};

// "Passagens por horário" across its target, its main-menu item, the row and parcels mode.
TEST_F(MenusTest, ItemSegueAlvoDireitoELinha)
{
    // The registry takes ownership when this is registered; the raw pointer is kept to read what
    // was opened.
    auto* demo = new Demonstrativo;
    struct Caso {
        bool registrado, existe, visivel, habilitado, linha, encomenda;
        bool esperaVisivel, esperaHabilitado;
    };
    // All but the last row take away one condition. A missing target, a missing or hidden main
    // item and parcels mode hide the item; a disabled main item or an empty search leaves it
    // visible but greyed. The last row meets every condition and gives a usable item.
    const std::vector<Caso> casos = {
        {false, true, true, true, true, false, false, false}, // screen not in the program
        {true, false, true, true, true, false, false, false}, // no such main item
        {true, true, false, true, true, false, false, false}, // main item hidden
        {true, true, true, false, true, false, true, false},  // main item disabled
        {true, true, true, true, false, false, true, false},  // no departure found
        {true, true, true, true, true, true, false, false},   // parcels mode
        {true, true, true, true, true, false, true, true},
    };
    TServico<TAbrirDemoPassagens>::Registrar(QStringLiteral("TFDemoPasHorario"), std::unique_ptr<Demonstrativo>(demo));
    for (const Caso& c : casos) {
        // Registers or removes only when the wanted state differs from the present one. The first
        // row removes the target and the second puts one back, which then stays to the end.
        if (c.registrado != TServico<TAbrirDemoPassagens>::Registrado(QStringLiteral("TFDemoPasHorario"))) {
            if (c.registrado) {
                // The former object went with the registry entry, so a new one is made and demo
                // points to it; the check after the loop reads through this pointer.
                demo = new Demonstrativo;
                TServico<TAbrirDemoPassagens>::Registrar(QStringLiteral("TFDemoPasHorario"),
                                                         std::unique_ptr<Demonstrativo>(demo));
            } else
                TServico<TAbrirDemoPassagens>::Remover(QStringLiteral("TFDemoPasHorario"));
        }
        // Starts each case without the item. Deleting a null pointer does nothing, so a menu tree
        // that lacks it is fine.
        delete janela->ItemMenu(QStringLiteral("mniDemoPasHorario"));
        if (c.existe) {
            QAction* a = principal("mniDemoPasHorario");
            a->setVisible(c.visivel);
            a->setEnabled(c.habilitado);
        }
        // Leaves the results page so that buscar enters it anew and searches; the mode is set
        // before that search.
        dlg->Assistente->setActivePage(dlg->pagMestre);
        dlg->setModoEncomenda(c.encomenda);
        if (c.linha)
            buscar();
        else
            buscar("0004", "0001"); // nothing runs that way
        ASSERT_EQ(dlg->cdsHorario->RecordCount(), c.linha ? 1 : 0);
        // The pointer difference is the index of the case, printed on failure because the rows
        // have no name.
        EXPECT_EQ(dlg->mniDemoPasHorario->isVisible(), c.esperaVisivel) << &c - casos.data();
        EXPECT_EQ(dlg->mniDemoPasHorario->isEnabled(), c.esperaHabilitado) << &c - casos.data();
    }

    // Opened pre-filled from the row: line, direction, the departure's date twice and its time.
    dlg->mniDemoPasHorario->trigger();
    // Works on the row left by the last case, the one in which the item is enabled.
    EXPECT_EQ(demo->Aberto, QStringLiteral("00010 Ida 10/03/2031 10/03/2031 08:30"));
}

// "Ficha de Movimentação" follows its right, read when the lookup is made; on a trip without a
// driver pair or bridge it warns and opens nothing.
TEST_F(MenusTest, FichaDeMovimentacaoSemMotoristasAvisa)
{
    // Passes the call on to the real function, so the warning expected below comes from its own
    // check of the trip.
    class Ficha : public TAbrirFichaMovimentacao {
    public:
        bool Abrir(int Viagem_Id) override { return AbrirFichaMovimentacao(Viagem_Id); }
    };
    TServico<TAbrirFichaMovimentacao>::Registrar(std::make_unique<Ficha>());
    QAction* direito = DM->ActionList.Action(QStringLiteral("actPermitirFichaMovimentacao"));
    ASSERT_NE(direito, nullptr);
    const bool antes = direito->isEnabled();
    // Restores the right and empties the registry even when an ASSERT leaves the test early; the
    // action belongs to the shared data module and would carry its state into other tests.
    auto fim = qScopeGuard([direito, antes] {
        TServico<TAbrirFichaMovimentacao>::Remover();
        direito->setEnabled(antes);
    });
    // The dialog is rebuilt in each pass because the right is read at construction. The order
    // matters: the loop ends on the permitted dialog, which is the one triggered below and deleted
    // by TearDown.
    for (bool permitido : {false, true}) {
        direito->setEnabled(permitido);
        delete dlg;
        dlg = new TFConsHorarioDlg();
        dlg->ckbMostrarTarifa->setChecked(false);
        buscar();
        EXPECT_EQ(dlg->mniFichaMovimentacao->isEnabled(), permitido);
    }
    ASSERT_TRUE(dlg->mniFichaMovimentacao->isVisible());
    ASSERT_TRUE(dlg->mniFichaMovimentacao->isEnabled());
    // In place before the trigger, so the warning is collected as text.
    kyforms::Mensagens caixas;
    dlg->mniFichaMovimentacao->trigger();
    EXPECT_EQ(caixas.textos,
              QStringList{QString::fromUtf8("Não existem motoristas escalados nessa viagem. Verifique!")});
}

// "Detalhes da viagem" opens the trip registry filtered to the row's trip, and only a row with one.
TEST_F(MenusTest, DetalhesDaViagemPedemViagem)
{
    auto* cadastro = new Cadastro;
    TServico<TExibirCadastroFiltrado>::Registrar(QStringLiteral("TFCadViagem"), std::unique_ptr<Cadastro>(cadastro));
    QAction* a = principal("mniCadViagem");
    a->setVisible(true);
    a->setEnabled(true);
    buscar();
    ASSERT_TRUE(dlg->mniDetalhesViagem->isEnabled());
    dlg->mniDetalhesViagem->trigger();
    EXPECT_EQ(cadastro->Filtros, QStringList{QStringLiteral("Viagem.Id = 1")});

    // The day after runs the schedule without a trip.
    dlg->btnProximoDiaClick();
    ASSERT_EQ(dlg->cdsHorario->RecordCount(), 1);
    // The row is still there but has no trip, so the greyed item below comes from the missing trip
    // and not from an empty search.
    ASSERT_EQ(dlg->PegaDado(QStringLiteral("Viagem_Id")).toInt(), 0);
    EXPECT_TRUE(dlg->mniDetalhesViagem->isVisible());
    EXPECT_FALSE(dlg->mniDetalhesViagem->isEnabled());
}

TEST_F(MenusTest, TarifaParaNaPrecificacaoDinamica)
{
    auto* tarifa = new Tarifa;
    TServico<TAbrirConsTarifa>::Registrar(std::unique_ptr<Tarifa>(tarifa));
    QAction* a = principal("mniConsTarifa");
    a->setVisible(true);
    a->setEnabled(true);
    // This right works in reverse: enabled, it blocks the fare. It is switched off so that the
    // item can be used.
    QAction* bloqueio = dm.ActionList.Action(QStringLiteral("actBloquearVisualizarTarifa"));
    bloqueio->setEnabled(false);
    buscar();
    ASSERT_TRUE(dlg->mniConsTarifa->isEnabled());

    // Added after the search, so the pricing has to be looked up when the item is clicked for the
    // warning to appear.
    exec({QStringLiteral("INSERT INTO Precificacao (Id, Descricao, Confirmado) VALUES (1, 'DINAMICA', 1)"),
          QStringLiteral("INSERT INTO PrecificacaoLinha (Precificacao_Id, Linha_Id, Tipo) VALUES (1, 1, 'Regra')")});
    KyFrequenciaVendaPrecificacoes();
    kyforms::Mensagens caixas;
    dlg->mniConsTarifaClick();
    // value(0) gives an empty string if no message came, which fails the comparison instead of
    // reading past the end of the list.
    EXPECT_EQ(caixas.textos.value(0),
              QStringLiteral("Este horário contém tarifa com precificação dinâmica!\rAcesse o Tramela PDV e "
                             "Verifique o vizo de lugares."));
    EXPECT_EQ(tarifa->Vezes, 0);

    // Without it the query opens pre-filled from the row and the parameters; the categories are
    // those of the trip's seat map.
    exec({QStringLiteral("DELETE FROM PrecificacaoLinha"), QStringLiteral("DELETE FROM Precificacao"),
          QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 1 WHERE Id = 1")});
    dlg->mniConsTarifaClick();
    // An assert, because the parameters read below mean nothing unless the query was opened.
    ASSERT_EQ(tarifa->Vezes, 1);
    const TConsTarifaParametros& p = tarifa->Aberta;
    EXPECT_EQ(p.Linha_Codigo, QStringLiteral("00010"));
    EXPECT_EQ(p.Sentido, QStringLiteral("Ida"));
    EXPECT_EQ(p.HoraSaida, QStringLiteral("08:30:00"));
    EXPECT_EQ(p.DataSaida, TDateTime::fromDate(2031, 3, 10));
    EXPECT_EQ(p.DataViagem, TDateTime::fromDate(2031, 3, 10));
    // The four codes are joined in the order origin, destination, boarding, landing: 0001, 0002,
    // 0001, 0002.
    EXPECT_EQ(p.Origem_Codigo + p.Destino_Codigo + p.Embarque_Codigo + p.Desembarque_Codigo,
              QStringLiteral("0001000200010002"));
    EXPECT_EQ(p.TipoVeiculo_Id, 1);
    EXPECT_TRUE(p.TaxaEmbarque);
    EXPECT_EQ(p.CategoriaZVD_Lista, QStringLiteral("01,02"));

    // A blocked fare hides the item.
    bloqueio->setEnabled(true);
    // The right changed after the row was loaded, so the menu is refreshed by hand.
    dlg->AtualizarMenu();
    EXPECT_FALSE(dlg->mniConsTarifa->isVisible());
}

TEST_F(MenusTest, CancelarReservaRecusaOutraAgenciaEPassagemVendida)
{
    auto* dialogo = new Cancelamento;
    TServico<TAbrirDialogoPassagem>::Registrar(QStringLiteral("TFCancelarReservaDlg"),
                                               std::unique_ptr<Cancelamento>(dialogo));
    // Ticket 1 is a reservation of agency 0003, ticket 2 a sold one and ticket 3 a reservation
    // with its model in lower case. They are written before the search, which loads the markings
    // along with the seat map.
    exec({bilhete(1, 3, "0001", "0002", "RESERVA", "00", "0003"), bilhete(2, 4, "0001", "0002", "BPR"),
          bilhete(3, 2, "0001", "0002", "reserva")});
    buscar();
    TKyClientDataSet* m = dlg->FrameVizoPoltrona->cdsMarcacao;
    ASSERT_TRUE(m && m->Active());
    // Puts the markings on the wanted ticket and leaves them there, since the cancel item works on
    // the current row. Any range is lifted first, as rows outside it would not be visited.
    const auto na = [m](int id) {
        m->CancelRange();
        for (m->First(); !m->Eof(); m->Next())
            if (m->FieldByName(QStringLiteral("Bilhete")).AsString().toInt() == id)
                return true;
        return false;
    };
    QAction* outra = dm.ActionList.Action(QStringLiteral("actCancelarReservaOutraAgencia"));
    outra->setEnabled(false);
    ASSERT_TRUE(na(1));
    EXPECT_EQ(Erro([&] { dlg->mniCancelarReservaClick(); }),
              QStringLiteral("Não é permitido cancelar reserva de outra agência."));
    ASSERT_TRUE(na(2));
    EXPECT_EQ(Erro([&] { dlg->mniCancelarReservaClick(); }),
              QStringLiteral("Operação não permitida para este tipo de passagem."));
    // Both refusals must come before the dialog is reached.
    EXPECT_EQ(dialogo->Vezes, 0);

    // With the right, another agency's reservation reaches the dialog; the model, ignoring case.
    outra->setEnabled(true);
    ASSERT_TRUE(na(1));
    EXPECT_EQ(Erro([&] { dlg->mniCancelarReservaClick(); }), std::nullopt);
    EXPECT_EQ(dialogo->Chave.Modelo, QStringLiteral("RESERVA"));
    EXPECT_EQ(dialogo->Chave.Serie, QStringLiteral("1"));
    // Off again, so ticket 3 passes without the right to cancel for other agencies.
    outra->setEnabled(false);
    ASSERT_TRUE(na(3));
    EXPECT_EQ(Erro([&] { dlg->mniCancelarReservaClick(); }), std::nullopt);
    // One call for ticket 1 with the right and one for ticket 3 without it.
    EXPECT_EQ(dialogo->Vezes, 2);
}

} // namespace menus
