// The two reports' screens: the period refused when empty or reversed and the empty result, each
// keeping the wizard on its parameters; the customer's CPF typed as digits; the rows, the footers
// and the ticket detail's command hidden while no ticket detail is registered.

#include "KyDBClient.h"
#include "KyDBGridFooter.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "Wizard.h"
#include "uRelCreditosCashbackEcommerce.h"
#include "uRelPontosFidelidade.h"

#include "fidelidade_apoio.h"

namespace {

using namespace fidelidadeApoio;
using K = TKyJvWizardButtonKind;

// Drives both report wizards as a user would: sets the dates, presses Next, lets pending events
// run and reads the first error message. A refused step must leave the wizard off its result page,
// and a good one must open that page with its rows. The points report goes from refusal to success
// on one screen, so each step relies on the dates left by the one before it.
class TelasRelatorios : public RegrasTeste {};

TEST_F(TelasRelatorios, ParametrosEResultado)
{
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES"
                        " (9740, 'Fisica', 'ZZ ANA', 'ANA', 0)"));
    Exec(QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9740, '111.444.777-35')"));
    Exec(QStringLiteral(
        "INSERT INTO Venda (Id, Tipo, Confirmada, Seccionamento_Id) VALUES (9760, 'Passagem', 1, 9734)"));
    // The model is padded with spaces on the left and must still match. The sale date, 10 January,
    // is what the periods below include or miss.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Tarifa, SitBilh, Venda)"
                        " VALUES (9761, '00001', '   VOUCHER', '    1', '0000000001', 80, 'N', '2030-01-10')"));
    Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (9760, 9761)"));
    Exec(QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) VALUES (9760, 'Pontos', 35)"));
    Exec(QStringLiteral("INSERT INTO transacaofidelidaderesgate (Pessoa_Id, ReferenciaTipo, Referencia_Id, ValorTotal,"
                        " TotalPontos) VALUES (9740, 'Venda', 9760, 35, 350)"));
    Mensagens m;
    TFormRelPontosFidelidade* tela = ExibirRelPontosFidelidade();
    ASSERT_NE(tela, nullptr);
    EXPECT_FALSE(tela->navBPeDetalhes->isVisible());
    // Clears the old messages first, so the text returned belongs to this press. With no error,
    // value(0) gives an empty string, which is how success is recognised below.
    const auto avancar = [&] {
        m.erros.clear();
        tela->Assistente->clickButton(K::Next);
        kyforms::Processar();
        return m.erros.value(0);
    };
    tela->edtDataInicial->setDate(TDateTime());
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 2, 1));
    tela->edtDataFinal->setDate(TDateTime::fromDate(2030, 1, 31));
    EXPECT_EQ(avancar(), QStringLiteral("Período inválido."));
    // The end is still 31 January, so the period is valid but starts one day after the only
    // ticket.
    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 11));
    EXPECT_EQ(avancar(), QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_NE(tela->Assistente->activePage(), tela->pagResultado);

    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 1));
    tela->edtCliente_CPF->setText(QStringLiteral("11144477735"));
    // Called directly because setting the text from code is not relied on to run the check that
    // formats the CPF and fills in the name.
    tela->edtCliente_CPFValidate();
    EXPECT_EQ(tela->edtCliente_CPF->Text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(tela->edtCliente_Nome->Text(), QStringLiteral("ZZ ANA"));
    EXPECT_EQ(avancar(), QString());
    // An assertion, since the dataset checks below mean nothing unless the result page was
    // reached.
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagResultado);
    EXPECT_EQ(tela->cdsDados->RecordCount(), 1);
    EXPECT_EQ(tela->cdsDados->FieldByName(QStringLiteral("ValorTotal")).DisplayText(), QStringLiteral("35,00"));

    TFRelCreditosCashbackEcommerce* cashback = ExibirRelCreditosCashbackEcommerce();
    // Only the end is changed; the screen's own initial date is later than 2000, which makes the
    // period reversed.
    cashback->edtDataFinal->setDate(TDateTime::fromDate(2000, 1, 1));
    m.erros.clear();
    cashback->Assistente->clickButton(K::Next);
    kyforms::Processar();
    EXPECT_EQ(m.erros.value(0), QStringLiteral("Período inválido."));
    cashback->edtDataFinal->setDate(TDateTime::today());
    m.erros.clear();
    cashback->Assistente->clickButton(K::Next);
    kyforms::Processar();
    // The period is now valid, but this test has registered no cashback credit, so the query
    // itself comes back empty.
    EXPECT_EQ(m.erros.value(0), QStringLiteral("A consulta não retornou dados."));
    EXPECT_NE(cashback->Assistente->activePage(), cashback->pagResultado);
}

} // namespace
