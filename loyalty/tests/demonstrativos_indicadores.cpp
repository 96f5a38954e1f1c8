// The digital agency's indicators: the notification counts and percentages per attendant, the
// revenue of a voucher whose lines carry different quantities with its return line, the event
// filter, "Listar" without contested tele-sales, and the reservations by how they ended, a
// departure at the boarding stop's local time to the second counting neither expired nor open.

#include "AgenciaDigital.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridExport.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "Wizard.h"
#include "uAgenciaDigitalIndicadores.h"

#include "demonstrativos_apoio.h"

namespace {

using namespace demonstrativosApoio;
using K = TKyJvWizardButtonKind;

// Fixture shared by the three tests below: its rows form one small sales case, so a changed amount
// or date here moves the expected figures of the tele-sales test and of the window test alike.
class Indicadores : public DemonstrativosTeste {
protected:
    // The digit before the dash in a protocol gives the notification's kind: '1-' is a dark sale,
    // '2-' a rejected one, with leading spaces ignored. '1200' has no dash and so no kind, and
    // '1-101' at 23:59:59 must still fall within a period ending on that day.
    void SetUp() override
    {
        // The base class sets up first, because the rows below refer to agency 9790, attendants
        // 9791 and 9792 and stops 9731 and 9733, none of which is inserted here.
        DemonstrativosTeste::SetUp();
        // Two dark-sale and one rejected-sale notification in the period, one before it and one
        // of no kind; none of abandoned carts.
        Exec(QStringLiteral("INSERT INTO AgenciaVirtualEmail (Protocolo, DataHoraRegistro) VALUES"
                            " ('  1-100', '2030-01-10 09:00'), ('1-101', '2030-01-11 23:59:59'),"
                            " ('2-200', '2030-01-10 10:00'), ('1-099', '2030-01-09 23:00'), ('1200', '2030-01-10')"));
        // Ana: a dark sale of two lines (2 tickets of 100 + 10 add-on - 5 discount, and the
        // return line of 1 ticket of 50 going back); a contested rejected sale of 30. Bia: a
        // tele-sale without protocol. Another agency's tele-sale and an unconfirmed one count
        // nowhere.
        Exec(QStringLiteral(
            "INSERT INTO Alp (Id, Numero, Tipo, Confirmada, Contestada, DataRegistro, AgenciaVirtualProtocolo,"
            " Pessoa_Id_AgenteEmitente, Seccionamento_Id_AgenciaEmitente) VALUES"
            " (9801, 801, 'Televenda', 1, 0, '2030-01-10', '1-100', 9791, 9790),"
            " (9802, 802, 'Televenda', 1, 1, '2030-01-11', ' 2-200', 9791, 9790),"
            " (9803, 803, 'Televenda', 1, 0, '2030-01-11', NULL, 9792, 9790),"
            " (9804, 804, 'Televenda', 1, 0, '2030-01-11', '1-101', 9791, 9734),"
            " (9805, 805, 'Televenda', 0, 0, '2030-01-11', '1-101', 9791, 9790)"));
        // The NULL insurance on 9811 has to count as zero, or the line's sum would turn NULL and
        // drop its revenue. The 999 fares belong to the two tele-sales left out, so they would
        // stand out at once in a total.
        Exec(QStringLiteral(
            "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque, Seccionamento_Id_Origem,"
            " Seccionamento_Id_Destino) VALUES (9811, 9801, 2, 100, NULL, 0, 9731, 9733),"
            " (9812, 9801, 1, 50, 0, 0, 9733, 9731), (9813, 9802, 1, 30, 0, 0, 9731, 9733),"
            " (9814, 9803, 3, 20, 0, 0, 9731, 9733), (9815, 9804, 1, 999, 0, 0, 9731, 9733),"
            " (9816, 9805, 1, 999, 0, 0, 9731, 9733)"));
        // Add-on and discount apply to one ticket and are multiplied by the line's quantity: (100
        // + 10 - 5) x 2 = 210, not 100 x 2 + 10 - 5 = 205.
        Exec(QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (9811, 10)"));
        Exec(QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Valor) VALUES (9811, 5)"));
        // The two tickets differ in Sentido, '1' for the outbound line and '2' for the return;
        // their ids are kept to link them to the voucher's lines.
        const int ida = Bilhete(QStringLiteral("0000009811"), QStringLiteral("Sentido"), QStringLiteral("'1'"));
        const int volta = Bilhete(QStringLiteral("0000009812"), QStringLiteral("Sentido"), QStringLiteral("'2'"));
        // The outbound ticket is linked as issued and the return ticket as a reservation, so the
        // figures are tested with both kinds of link in one voucher.
        Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (9811, :I)"),
             {{"I", ida}});
        Exec(QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (9812, :V)"),
             {{"V", volta}});
    }
};

// Every load goes into the same dataset, so the checks after a second load also show that the
// earlier rows were replaced and not added to.
TEST_F(Indicadores, TelevendasPorAtendente)
{
    TKyClientDataSet lista;
    const TDateTime de = TDateTime::fromDate(2030, 1, 10), ate = TDateTime::fromDate(2030, 1, 11);
    CarregarIndicadoresTelevenda(C(), {de, ate, {}}, lista);
    // (100 + 10 - 5) x 2 + 50 x 1 = 260 for Ana, 30 more for the contested one; 20 x 3 for Bia.
    EXPECT_EQ(Coluna(lista, "Atendente"), QStringLiteral("791 - ZZ ANA ATENDENTE|792 - ZZ BIA ATENDENTE"));
    EXPECT_EQ(Coluna(lista, "Receita"), QStringLiteral("290,00|60,00"));
    // Tickets are counted, not vouchers or lines: 2 + 1 + 1 = 4 for Ana, and the single line of 3
    // for Bia.
    EXPECT_EQ(Coluna(lista, "Quantidade"), QStringLiteral("4|3"));
    // The return figures are a part of the revenue and quantity above, not an addition to them:
    // Ana's 50,00 is already inside her 290,00.
    EXPECT_EQ(Coluna(lista, "ReceitaRetorno"), QStringLiteral("50,00|0,00"));
    EXPECT_EQ(Coluna(lista, "QuantidadeRetorno"), QStringLiteral("1|0"));
    // Notifications belong to the period and not to an attendant, so both rows repeat the same 2,
    // even for Bia, who has no sale with a protocol.
    EXPECT_EQ(Coluna(lista, "NotificacoesVendasEscuras"), QStringLiteral("2|2"));
    // Confirmed sales are counted per voucher: 801 is one, although it carries three tickets. Over
    // the 2 notifications that gives 50,00%.
    EXPECT_EQ(Coluna(lista, "VendasEscurasConfirmadas"), QStringLiteral("1|0"));
    EXPECT_EQ(Coluna(lista, "VendasEscurasConfirmadasPerc"), QStringLiteral("50,00%|0,00%"));
    // The contested voucher 802 still counts as a confirmed rejected sale here, 1 of 1
    // notification.
    EXPECT_EQ(Coluna(lista, "VendasReprovadasConfirmadasPerc"), QStringLiteral("100,00%|0,00%"));
    EXPECT_EQ(Coluna(lista, "NotificacoesCarrinhoAbandonado"), QStringLiteral("0|0"));
    // With no notification to divide by, the percentage stays blank, unlike Bia's 0,00% above,
    // which is 0 out of 2.
    EXPECT_EQ(Coluna(lista, "VCarrinhoAbandonadoConfirmPerc"), QStringLiteral("|"));
    // All kinds together: 2 confirmed sales over 2 + 1 notifications is 66,67. This column carries
    // no percent sign, and zero shows without decimals.
    EXPECT_EQ(Coluna(lista, "PercTotalAproveitado"), QStringLiteral("66,67|0"));

    // The filter takes the attendant's code as text, 792, and not the row id 9792.
    CarregarIndicadoresTelevenda(C(), {de, ate, QStringLiteral("792")}, lista);
    EXPECT_EQ(Coluna(lista, "Atendente"), QStringLiteral("792 - ZZ BIA ATENDENTE"));
    // A start date left unset gives an empty list without raising an error.
    CarregarIndicadoresTelevenda(C(), {TDateTime(), ate, {}}, lista);
    EXPECT_TRUE(lista.IsEmpty());

    // "Listar" leaves the contested tele-sale out; an attendant of none finds nothing.
    CarregarTelevendasAtendente(C(), de, ate, kAtendenteAna, lista);
    EXPECT_EQ(Coluna(lista, "Numero"), QStringLiteral("801"));
    // Ana's 290,00 less the contested 30,00.
    EXPECT_EQ(Coluna(lista, "Valor"), QStringLiteral("260,00"));
    EXPECT_EQ(Coluna(lista, "TipoEvento"), QStringLiteral("Venda escura"));
    // Unlike the indicators, which come back empty, this loader raises a message when it finds no
    // row.
    EXPECT_EQ(Erro([&] { CarregarTelevendasAtendente(C(), de, ate, 0, lista); }),
              QStringLiteral("Nenhum registro encontrado."));

    // Choosing one event hides the three columns of both other events. The list comparison also
    // depends on the order of the names.
    EXPECT_EQ(CamposOcultosPorEvento(QStringLiteral("Venda reprovada")),
              (QStringList{"NotificacoesVendasEscuras", "VendasEscurasConfirmadas", "VendasEscurasConfirmadasPerc",
                           "NotificacoesCarrinhoAbandonado", "VCarrinhoAbandonadoConfirm",
                           "VCarrinhoAbandonadoConfirmPerc"}));
    EXPECT_TRUE(CamposOcultosPorEvento(QString()).isEmpty());
    EXPECT_EQ(PercentualRodapeIndicador(1, 3, QStringLiteral("0%")), QStringLiteral("33,33%"));
    // A zero divisor returns the text passed as third argument, so no division takes place.
    EXPECT_EQ(PercentualRodapeIndicador(0, 0, QStringLiteral("0%")), QStringLiteral("0%"));
}

// Nine tickets are built so that each outcome gets one for Ana, and the last three test the
// grouping and the filters. All dates hang on the clock set next.
TEST_F(Indicadores, ReservasPeloHorarioLocalDoEmbarque)
{
    // The server's clock held at 10:00 of the sale day for this connection.
    Exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2030-01-10 10:00:00')"));
    const QString colunas = QStringLiteral("Venda, TipoBilh, CodAgExt, CodEmb, Operador, SitBilh, Viagem, HorPart");
    // This ticket and the next have the same values and status 'S'. What sets them apart is the
    // link row inserted further down, which makes this one confirmed and leaves the other as
    // replaced.
    const int confirmada =
        Bilhete(QStringLiteral("0000009901"), colunas,
                QStringLiteral("'2030-01-10', '04', '4000', '9731', 'OP791', 'S', '2030-01-12', '08:00'"));
    Bilhete(QStringLiteral("0000009902"), colunas,
            QStringLiteral("'2030-01-10', '04', '4000', '9731', 'OP791', 'S', '2030-01-12', '08:00'"));
    // Departs one second before the held clock, so it has expired.
    Bilhete(QStringLiteral("0000009903"), colunas,
            QStringLiteral("'2030-01-10', '04', '4000', '9731', 'OP791', 'N', '2030-01-10', '09:59:59'"));
    // Departs exactly at the held clock: it adds to the quantity but to neither the expired nor
    // the open ones.
    Bilhete(QStringLiteral("0000009904"), colunas,
            QStringLiteral("'2030-01-10', '04', '4000', '9731', 'OP791', 'N', '2030-01-10', '10:00:00'"));
    // One second after the clock, so still open.
    Bilhete(QStringLiteral("0000009905"), colunas,
            QStringLiteral("'2030-01-10', '04', '4000', '9731', 'OP791', 'N', '2030-01-10', '10:00:01'"));
    Bilhete(QStringLiteral("0000009906"), colunas,
            QStringLiteral("'2030-01-10', '04', '4000', '9731', 'OP791', 'C', '2030-01-12', '08:00'"));
    // An operator without an employee row, a ticket that is no reservation and one of another agency.
    Bilhete(QStringLiteral("0000009907"), colunas,
            QStringLiteral("'2030-01-10', '04', '4000', '9731', 'WEB', 'N', '2030-01-12', '08:00'"));
    // Type '01' instead of '04' keeps this ticket out of the reservations.
    Bilhete(QStringLiteral("0000009908"), colunas,
            QStringLiteral("'2030-01-10', '01', '4000', '9731', 'OP791', 'N', '2030-01-12', '08:00'"));
    Bilhete(QStringLiteral("0000009909"), colunas,
            QStringLiteral("'2030-01-10', '04', '9734', '9731', 'OP791', 'N', '2030-01-12', '08:00'"));
    // The ticket is linked to itself, with the same id as principal and as linked ticket; a link
    // of type 3 marks the reservation as confirmed.
    Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                        " VALUES (:P, :P, 3)"),
         {{"P", confirmada}});
    TKyClientDataSet lista;
    CarregarReservasAgenciaDigital(C(), {TDateTime::fromDate(2030, 1, 10), TDateTime::fromDate(2030, 1, 10), {}},
                                   lista);
    // The clock is released right after the load, so that later statements on this connection see
    // the real time again.
    Exec(QStringLiteral("SET timestamp = DEFAULT"));
    // The reservation of operator 'WEB', who has no employee row, comes under the name "Total".
    // That row is not a sum of the others: its quantity is 1, not 7.
    EXPECT_EQ(Coluna(lista, "Atendente"), QStringLiteral("791 - ZZ ANA ATENDENTE|Total"));
    EXPECT_EQ(Coluna(lista, "AgenciaEmitente"), QStringLiteral("4000 - ZZ AGENCIA DIGITAL|4000 - ZZ AGENCIA DIGITAL"));
    // Ana's 6 are tickets 9901 to 9906. One each is confirmed, replaced, expired, open and
    // cancelled, which makes 5; the sixth is the one departing exactly at the clock.
    EXPECT_EQ(Coluna(lista, "Quantidade"), QStringLiteral("6|1"));
    EXPECT_EQ(Coluna(lista, "Confirmadas"), QStringLiteral("1|0"));
    // 1 confirmed of 6 is 16,67%.
    EXPECT_EQ(Coluna(lista, "Percentual"), QStringLiteral("16,67%|0,00%"));
    EXPECT_EQ(Coluna(lista, "Expiradas"), QStringLiteral("1|0"));
    EXPECT_EQ(Coluna(lista, "Disponiveis"), QStringLiteral("1|1"));
    EXPECT_EQ(Coluna(lista, "Canceladas"), QStringLiteral("1|0"));
    EXPECT_EQ(Coluna(lista, "Substituidas"), QStringLiteral("1|0"));
}

// Walks the wizard from the filter page through both result pages, using the rows of SetUp. The
// steps build on each other, since every click on Next starts from the page the last one reached.
TEST_F(Indicadores, Tela)
{
    Mensagens m;
    TFAgenciaDigitalIndicadores* tela = ExibirAgenciaDigitalIndicadores();
    // Stops the test here if no window came back, because all that follows goes through this
    // pointer.
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->popTelevendas->Options().Filter, KyExportFilterXls());
    EXPECT_EQ(tela->popReservas->Options().Filter, KyExportFilterXls());
    tela->edtAtendente_Codigo->setText(QStringLiteral("999"));
    EXPECT_EQ(Erro([&] { tela->edtAtendente_CodigoValidate(); }),
              QStringLiteral("Funcionário não cadastrado ou indisponível: 999"));
    // An empty code means no attendant filter and must pass the check without an error.
    tela->edtAtendente_Codigo->setText(QString());
    tela->edtAtendente_CodigoValidate();
    // Clears the collected messages before the click, so the value returned belongs to this click
    // alone; it is an empty string when no message came up.
    const auto avancar = [&] {
        m.erros.clear();
        tela->Assistente->clickButton(K::Next);
        kyforms::Processar();
        return m.erros.value(0);
    };
    // The start lies one day after the end, so Next must report it and stay on the filter page.
    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 12));
    tela->edtDataFinal->setDate(TDateTime::fromDate(2030, 1, 11));
    EXPECT_EQ(avancar(), QStringLiteral("Período inválido."));
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagMestre);
    // Just the start date changes; with the end still on the 11th, the period is now the two days
    // that hold the fixture's sales.
    tela->edtDataInicial->setDate(TDateTime::fromDate(2030, 1, 10));
    tela->cbxTipoEvento->setText(QStringLiteral("Venda reprovada"));
    EXPECT_EQ(avancar(), QString());
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagTelevendas);
    // The result shows in the window's own size.
    EXPECT_FALSE(tela->isMaximized());
    EXPECT_FALSE(tela->cdsTelevendas->FieldByName(QStringLiteral("NotificacoesVendasEscuras")).Visible());
    EXPECT_TRUE(tela->cdsTelevendas->FieldByName(QStringLiteral("NotificacoesVendasReprovadas")).Visible());
    // The notification footer is the period's count once, the percentage drawn from the totals.
    tela->cxGridTelevendasRodape->Recalculate();
    // The rows show 2 and 2, but a sum of 4 would count the period's notifications twice. The
    // footer is worked out although the chosen event hides this column.
    EXPECT_EQ(tela->cxGridTelevendasRodape->Text(QStringLiteral("NotificacoesVendasEscuras")), QStringLiteral("2"));
    EXPECT_EQ(tela->cxGridTelevendasRodape->Text(QStringLiteral("VendasEscurasConfirmadasPerc")),
              QStringLiteral("50,00%"));
    // The footer shows 0% where the rows leave the percentage blank.
    EXPECT_EQ(tela->cxGridTelevendasRodape->Text(QStringLiteral("VCarrinhoAbandonadoConfirmPerc")),
              QStringLiteral("0%"));
    // 290,00 of Ana plus 60,00 of Bia.
    EXPECT_EQ(tela->cxGridTelevendasRodape->Text(QStringLiteral("Receita")), QStringLiteral("Total R$350,00"));
    EXPECT_EQ(avancar(), QString());
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagReservas);
    tela->close();
}

} // namespace
