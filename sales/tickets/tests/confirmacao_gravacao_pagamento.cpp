// The payment of the confirmation's sale: cash, the card-terminal simulator writing, omitting and
// delaying the settlement row, a No to calling it, the contingency's card right, and Cancel as the
// way out that leaves the sale open.

#include "confirmacao_gravacao_apoio.h"

namespace gravacaoTeste {
namespace {

// The tests compare these texts with the box text by plain equality, so the accents and the \r
// line break are part of what is expected.
const QString SPergunta = QStringLiteral("Deseja chamar o programa de recebimento em cartão de crédito agora?");
const QString SNaoConcluida = QStringLiteral("Não foi possível concluir a operação!\rPor favor, tente novamente.");
const QString SSemPermissao = QStringLiteral("Usuário sem permissão para realizar esse tipo de operação.");

// Each test starts with one unpaid sale in venda. pagar pays it through ReceberVenda, and
// confirmada and acertos then read the outcome from the database, not from what the call reports.
class PagamentoTest : public GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        venda = dm.GravarVenda(QStringLiteral("Confirmação"), 2, 31);
    }

    // Two kinds of window are scripted at once: forma answers the payment windows from its timer,
    // and respostas answers the message boxes. Both must stay alive while ReceberVenda runs.
    // respostaChamar answers whatever confirmation box appears, and other boxes get OK. The return
    // value is the error text, empty when the payment ends normally and "<abort>" when it is
    // cancelled.
    QString pagar(std::deque<int> escolhas, int respostaChamar)
    {
        FormaPagamento forma(std::move(escolhas));
        KyMessageResponder respostas([&](KyMessage& m) {
            caixas << m.text;
            if (m.text == SPergunta)
                padrao << m.defaultButton.value_or(mbHelp);
            // A question without a default button is recorded as mbHelp, so the later comparison
            // with mbNo fails instead of skipping it.
            return m.type == mtConfirmation ? respostaChamar : mrOk;
        });
        const QString erro = erroDe([&] { TGravacaoConfirmacao().ReceberVenda(venda, estado); });
        // The count has to be copied out here because forma ends with this call.
        janelas = forma.janelas();
        return erro;
    }
    int confirmada()
    {
        return numero(QStringLiteral("SELECT Confirmada FROM Venda WHERE Id = ") + QString::number(venda));
    }
    int acertos()
    {
        return numero(QStringLiteral("SELECT COUNT(*) FROM VendaAcertoTEF WHERE Venda_Id = ") + QString::number(venda));
    }

    SimuladorTEF simulador;
    int venda = 0;
    int janelas = 0;
    QList<TMsgDlgBtn> padrao;
};

TEST_F(PagamentoTest, EachOutcomeOfThePaymentLeavesTheSaleConfirmedOnlyByCashOrBySettlement)
{
    // escolhas holds the indexes of the payment window's options, 0 for cash and 1 for card, with
    // -1 for Cancel. caixas lists the expected boxes in the order they appear.
    struct Caso {
        const char* nome;
        TConfirmarTipo tipo;
        bool direito;
        const char* programa;
        std::deque<int> escolhas;
        int resposta;
        QString erro;
        QStringList caixas;
        int confirmada;
        int acertos;
    };
    // In "the program writes none, then Cancel", option 1 brings SPergunta, the Yes runs the
    // program, no row appears and SNaoConcluida is shown. The second window is cancelled, which
    // shows SNaoConcluida again and ends in "<abort>". That makes three boxes, two windows and an
    // unconfirmed sale.
    const Caso casos[] = {
        {"cash", ctConfirmacao, false, "--acao=gravar", {0}, mrYes, {}, {}, 1, 0},
        {"the program writes its row", ctConfirmacao, false, "--acao=gravar", {1}, mrYes, {}, {SPergunta}, 1, 1},
        {"the program writes it late",
         ctConfirmacao,
         false,
         "--acao=gravar --atraso=400",
         {1},
         mrYes,
         {},
         {SPergunta},
         1,
         1},
        {"the program writes none, then Cancel",
         ctConfirmacao,
         false,
         "--acao=omitir",
         {1, -1},
         mrYes,
         QStringLiteral("<abort>"),
         {SPergunta, SNaoConcluida, SNaoConcluida},
         0,
         0},
        {"Cancel at once",
         ctConfirmacao,
         false,
         "--acao=gravar",
         {-1},
         mrYes,
         QStringLiteral("<abort>"),
         {SNaoConcluida},
         0,
         0},
        {"No to the program, then cash",
         ctConfirmacao,
         false,
         "--acao=gravar",
         {1, 0},
         mrNo,
         {},
         {SPergunta, SNaoConcluida},
         1,
         0},
        {"contingency without the card right",
         ctBPeContingencia,
         false,
         "--acao=gravar",
         {1, 0},
         mrYes,
         {},
         {SPergunta, SSemPermissao},
         1,
         0},
        {"contingency with the card right",
         ctBPeContingencia,
         true,
         "--acao=gravar",
         {1},
         mrYes,
         {},
         {SPergunta},
         1,
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one sale, so the settlement row and the confirmation left by the
        // previous case must go first, or a failed payment would look paid.
        exec({QStringLiteral("DELETE FROM VendaAcertoTEF"), QStringLiteral("UPDATE Venda SET Confirmada = 0")});
        simulador.programa(QString::fromLatin1(c.programa));
        estado.ConfirmarTipo = c.tipo;
        direito("actRealizarPagamentoBPeContingenciaTEF", c.direito);
        caixas.clear();
        padrao.clear();
        EXPECT_EQ(pagar(c.escolhas, c.resposta), c.erro);
        EXPECT_EQ(caixas, c.caixas);
        // Each scripted answer must use up one window: a smaller count means the choice was not
        // offered again, a larger one that it was offered once too often.
        EXPECT_EQ(janelas, int(c.escolhas.size()));
        EXPECT_EQ(confirmada(), c.confirmada);
        EXPECT_EQ(acertos(), c.acertos);
        for (TMsgDlgBtn b : padrao)
            EXPECT_EQ(b, mbNo) << "No is preselected";
    }
    // The open sale is found again to be paid later.
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Confirmação"), QStringLiteral("0002"), 31), 0);
    // The last case leaves the sale confirmed, which is why the lookup above gives 0. Only
    // Confirmada is reset here, and that alone makes the sale open again.
    exec({QStringLiteral("UPDATE Venda SET Confirmada = 0")});
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Confirmação"), QStringLiteral("0002"), 31), venda);
}

TEST_F(PagamentoTest, NoToContinuingAfterTheWriteOutPaysTheSaleAndCancelThereKeepsTheTickets)
{
    simulador.programa(QStringLiteral("--acao=gravar"));
    // The sale made by SetUp is removed so that the SELECT without a WHERE below can only read the
    // sale the write-out creates.
    exec({QStringLiteral("DELETE FROM Venda")});
    Linha l;
    l.poltrona = 2;
    l.semaforo = segurar(2);
    adicionar(l);
    {
        // The block ends this script before the next one is made; two live timers would compete
        // for the same window.
        FormaPagamento forma({0});
        ASSERT_EQ(gravar({}, [](KyMessage& m) { return m.buttons.contains(mbYes) ? mrNo : mrOk; }), QString());
        EXPECT_EQ(forma.janelas(), 1);
    }
    EXPECT_TRUE(resultado.VendaConfirmada);
    EXPECT_EQ(valor(QStringLiteral("SELECT Confirmada FROM Venda")), QStringLiteral("1"));

    // A Cancel in the payment after the commit: the ticket stays, the sale stays open.
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50"), QStringLiteral("DELETE FROM VendaItem"),
          QStringLiteral("DELETE FROM VendaPlanoAcerto"), QStringLiteral("DELETE FROM Venda"),
          QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 0")});
    // The same ticket line is written a second time, so it needs a new hold on seat 2 in place of
    // the one the first write-out was given.
    linhas.Edit();
    linhas.FieldByName("Semaforo_Id").setAsInteger(segurar(2));
    linhas.Post();
    caixas.clear();
    {
        FormaPagamento forma({-1});
        // No error is expected although the payment is cancelled, while ReceberVenda called
        // directly ends in "<abort>".
        ASSERT_EQ(gravar({}, [](KyMessage& m) { return m.buttons.contains(mbYes) ? mrNo : mrOk; }), QString());
    }
    EXPECT_FALSE(resultado.VendaConfirmada);
    EXPECT_EQ(caixas, (QStringList{QStringLiteral("Deseja continuar confirmando?"), SNaoConcluida}));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 1);
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Confirmação"), QStringLiteral("0002"), 31), resultado.Venda_Id);
}

// A card program that cannot be started is named to the user in the system's words, where the sale
// went on to "not concluded" as if the program had run; the choice of payment comes back and cash
// still pays the sale.
TEST_F(PagamentoTest, ACardProgramThatCannotStartIsToldToTheUserBeforeThePaymentIsOfferedAgain)
{
    const QString ausente = QStringLiteral("/nao/existe/ky-tef");
    exec({QStringLiteral("UPDATE Parametro SET Valor = '") + ausente
          + QStringLiteral(" --acao=gravar' WHERE Nome = 'SistemaConfPassagem'")});
    estado.ConfirmarTipo = ctConfirmacao;
    caixas.clear();
    EXPECT_EQ(pagar({1, 0}, mrYes), QString());
    // This stops the test before the indexes below could read past a shorter list.
    ASSERT_EQ(caixas.size(), 3) << caixas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caixas[0], SPergunta);
    // The quoted path is followed by the parameter's own arguments and then by the text the sale
    // adds, which ends in its id: for sale 7, "Confirmação;Confirmação;7".
    EXPECT_EQ(caixas[1], QStringLiteral("Não foi possível criar o processo.\rarquivo ou pasta inexistente.\r\r\"")
                             + ausente + QStringLiteral("\" --acao=gravar Confirmação;Confirmação;")
                             + QString::number(venda));
    EXPECT_EQ(caixas[2], SNaoConcluida);
    EXPECT_EQ(janelas, 2);
    EXPECT_EQ(confirmada(), 1);
    EXPECT_EQ(acertos(), 0);
}

} // namespace
} // namespace gravacaoTeste
