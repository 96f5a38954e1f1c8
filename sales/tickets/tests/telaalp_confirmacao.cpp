// The finish button "Confirmar" of the agency voucher screen offscreen, step by step: the question,
// the expense fee by the voucher's kind and cash, the payment dialogue of a voucher with lines, the
// cash-only question of an "Agência" voucher, the card payment through the simulator with and
// without what it leaves, the success message and the receipt's print.

#include "telaalp_apoio.h"

#include "ConfirmacaoAlp.h"

namespace telaAlpTeste {
namespace {

using kyforms::Erro;

class ConfirmarTelaTest : public TelaAlpTest {
protected:
    void SetUp() override
    {
        TelaAlpTest::SetUp();
        exec({QStringLiteral("INSERT INTO AlpDespesa (ValorTeto, ValorTaxa) VALUES (50, 2.5), (200, 5), (500, 8)")});
    }

    // The finish button pressed on the voucher; its error, if one reached the user.
    QString confirmar(TFAlpAgencia* f, kyforms::Mensagens& m)
    {
        m.erros.clear();
        f->Assistente->setActivePage(f->pagFechamento);
        f->Assistente->button(WizardButtonKind::Finish)->click();
        kyforms::Processar();
        return m.erros.join(QLatin1Char('|'));
    }

    // What the confirmation left on the voucher: flag, number, fee and settlement plans.
    QString escrito(int id)
    {
        return coluna(id, "CONCAT_WS('/', Confirmada, IFNULL(Numero, '-'), ValorDespesa,"
                          " (SELECT COUNT(*) FROM ALPPlanoAcerto WHERE ALP_Id = Alp.Id))");
    }
};

TEST_F(ConfirmarTelaTest, AgenciaSoComDinheiroRespondendoNaoFicaPendente)
{
    kyforms::Mensagens mensagens(mrYes);
    const int id = alp({{QStringLiteral("Tipo"), QStringLiteral("'Agência'")},
                        {QStringLiteral("ValorDinheiro"), QStringLiteral("60")}});
    TFAlpAgencia* f = tela(id);
    Janelas janelas;
    janelas.valor(QStringLiteral("2,5"));
    mensagens.respostas = {mrYes, mrNo};
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(mensagens.textos, (QStringList{SDesejaConfirmarAlp, SConfirmarSomenteDinheiro}));
    EXPECT_EQ(janelas.titulos, QStringList{SConfirmacaoDespesa});
    EXPECT_EQ(janelas.valores, QStringList{QStringLiteral("2,5")}) << "the suggested fee of a total of 60";
    // Only the fee was written.
    EXPECT_EQ(escrito(id), QStringLiteral("0/-/2.5000/0"));

    // Answered No to the first question: nothing at all.
    mensagens.textos.clear();
    mensagens.respostas = {mrNo};
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(mensagens.textos, QStringList{SDesejaConfirmarAlp});
    EXPECT_EQ(escrito(id), QStringLiteral("0/-/2.5000/0"));
    EXPECT_TRUE(janelas.vazio());
}

TEST_F(ConfirmarTelaTest, RemessaSoComDinheiroConfirmaSemEscolherPagamento)
{
    kyforms::Mensagens mensagens(mrYes);
    const int id = alp({{QStringLiteral("ValorDinheiro"), QStringLiteral("300")}});
    TFAlpAgencia* f = tela(id);
    Janelas janelas;
    // The suggested fee of 300 is 5; without the right to change it, less is refused by the dialog.
    janelas.valor(QStringLiteral("6")).imprimir();
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(janelas.titulos, (QStringList{SConfirmacaoDespesa, QStringLiteral("Relatório")}));
    EXPECT_EQ(janelas.valores, QStringList{QStringLiteral("5")});
    EXPECT_EQ(mensagens.textos, (QStringList{SDesejaConfirmarAlp, SRemessaConfirmada}));
    EXPECT_EQ(escrito(id), QStringLiteral("1/0/6.0000/1"));
    EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("144|Alp_Id=%1").arg(id)});
    // Back on the main page, the voucher as written.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_EQ(campo(f, "Numero"), QStringLiteral("0")) << "the first of its kind";
    EXPECT_EQ(f->dsMestre->FieldByName("Confirmada").DisplayText(), QStringLiteral("SIM"));

    // Cancelling the fee dialog ends it with nothing changed.
    const int outra = alp({{QStringLiteral("ValorDinheiro"), QStringLiteral("300")}});
    f->Abrir(outra);
    janelas.valor(QString());
    mensagens.textos.clear();
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(mensagens.textos, QStringList{SDesejaConfirmarAlp});
    EXPECT_EQ(escrito(outra), QStringLiteral("0/-/0.0000/0"));
}

TEST_F(ConfirmarTelaTest, SemDinheiroADespesaFicaZeroSemPerguntarEPagaEmDinheiro)
{
    kyforms::Mensagens mensagens(mrYes);
    const int id = alp({{QStringLiteral("ValorDespesa"), QStringLiteral("5")}});
    linha(id, {{QStringLiteral("Tarifa"), QStringLiteral("100")}});
    TFAlpAgencia* f = tela(id);
    Janelas janelas;
    janelas.escolher(0).imprimir();
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(janelas.titulos, (QStringList{SFormaPagamento, QStringLiteral("Relatório")}));
    EXPECT_EQ(janelas.escolhas, QStringList{QStringLiteral("Dinheiro/Outras formas")});
    EXPECT_EQ(escrito(id), QStringLiteral("1/0/0.0000/1"));
    EXPECT_EQ(mensagens.textos, (QStringList{SDesejaConfirmarAlp, SRemessaConfirmada}));
}

TEST_F(ConfirmarTelaTest, OutrasFormasPeloProgramaDoCartao)
{
    kyforms::Mensagens mensagens(mrYes);
    const int id = alp({{QStringLiteral("Tipo"), QStringLiteral("'Agência'")}});
    linha(id, {{QStringLiteral("Tarifa"), QStringLiteral("100")}});
    programa(QString());
    TFAlpAgencia* f = tela(id);
    Janelas janelas;
    janelas.escolher(1).imprimir();
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(escrito(id), QStringLiteral("1/0/0.0000/1"));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM AlpRecebimento WHERE ALP_Id = %1").arg(id)),
              QStringLiteral("1"));
    EXPECT_EQ(mensagens.textos, (QStringList{SDesejaConfirmarAlp, SAlpConfirmada}));
    ASSERT_EQ(janelas.impressoes.size(), 1);
    EXPECT_TRUE(janelas.impressoes[0].startsWith(QStringLiteral("144|Alp_Id=%1|P1=").arg(id)))
        << janelas.impressoes[0].toStdString();
}

TEST_F(ConfirmarTelaTest, CartaoSemRetornoNaoGravaNada)
{
    kyforms::Mensagens mensagens(mrYes);
    const int id = alp({{QStringLiteral("Tipo"), QStringLiteral("'Agência'")}});
    linha(id, {{QStringLiteral("Tarifa"), QStringLiteral("100")}});
    programa(QStringLiteral("--acao=omitir"));
    TFAlpAgencia* f = tela(id);
    Janelas janelas;
    janelas.escolher(1);
    EXPECT_EQ(confirmar(f, mensagens), QStringLiteral("Problemas no retorno do sistema TEF."));
    EXPECT_EQ(escrito(id), QStringLiteral("0/-/0.0000/0"));
    EXPECT_EQ(mensagens.textos, QStringList{SDesejaConfirmarAlp});
    EXPECT_EQ(janelas.titulos, QStringList{SFormaPagamento}) << "no print";
    EXPECT_EQ(campo(f, "Confirmada"), QStringLiteral("0"));

    // Cancelling the payment choice ends it too.
    janelas.escolher(-1);
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(escrito(id), QStringLiteral("0/-/0.0000/0"));
}

// The checks before the question: a pending edit is posted first, and a refusal ends it there.
TEST_F(ConfirmarTelaTest, AsVerificacoesVemAntesDaPergunta)
{
    kyforms::Mensagens mensagens(mrYes);
    const int id = alp();
    TFAlpAgencia* f = tela(id);
    EXPECT_EQ(confirmar(f, mensagens), QStringLiteral("Não é possível confirmar Alp sem valor!"));
    EXPECT_EQ(mensagens.textos, QStringList());
    // The cash typed is posted by the button, then the voucher goes through.
    digitar(f, "ValorDinheiro", QStringLiteral("20"));
    Janelas janelas;
    janelas.valor(QStringLiteral("0")).imprimir();
    EXPECT_EQ(confirmar(f, mensagens), QString());
    EXPECT_EQ(janelas.valores, QStringList{QStringLiteral("0")}) << "no tier reached by 20";
    EXPECT_EQ(escrito(id), QStringLiteral("1/0/0.0000/1"));
    // Confirmed, it is refused.
    EXPECT_EQ(confirmar(f, mensagens), alpModelo::SConfirmada);

    const int lista = alp({{QStringLiteral("ValorDinheiro"), QStringLiteral("20")}});
    linha(lista, {{QStringLiteral("Tarifa"), QStringLiteral("10")}});
    f->Abrir(lista);
    EXPECT_EQ(
        confirmar(f, mensagens),
        QStringLiteral("Não é permitido confirmar ALP que possua passagem e dinheiro. \rFavor emitir ALPs separadas "
                       "para cada tipo de operação."));
    EXPECT_EQ(escrito(lista), QStringLiteral("0/-/0.0000/0"));
}

TEST_F(ConfirmarTelaTest, ImprimirPedeUmaAlpConfirmada)
{
    kyforms::Mensagens mensagens(mrYes);
    const int id = alp({{QStringLiteral("ValorDinheiro"), QStringLiteral("20")}});
    TFAlpAgencia* f = tela(id);
    EXPECT_EQ(Erro([&] { f->mniImprimirClick(); }), SRegistroNaoConfirmado);
    f->Abrir(std::nullopt);
    EXPECT_EQ(Erro([&] { f->mniImprimirClick(); }), alpModelo::SNenhumRegistro);
    exec({QStringLiteral("UPDATE Alp SET Confirmada = 1, Numero = 7 WHERE Id = %1").arg(id)});
    f->Abrir(id);
    Janelas janelas;
    janelas.imprimir();
    // Through its shortcut, as the user presses it.
    int tecla = Qt::Key_P;
    f->FormKeyDown(tecla, Qt::ControlModifier);
    kyforms::Processar();
    EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("144|Alp_Id=%1").arg(id)});
    EXPECT_EQ(mensagens.erros, QStringList());
}

} // namespace
} // namespace telaAlpTeste
