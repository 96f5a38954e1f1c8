// The first version of the voucher and BP-e statement: each of its ten loads against rows that
// belong and rows that do not, the split into cash and cards, the refunds keeping their value
// without a boarding fee or complement, the partner-company and card-operator rule with its
// parameter, the CFOP, the CEEM, and the form offscreen with its four pages.

#include "voucher_apoio.h"

#include "DemoVoucherBPev1.h"
#include "Formats.h"
#include "KyJvWizard.h"
#include "KywwDBDateTimePicker.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemoVoucherBPe.h"

using namespace voucherTeste;
using kyforms::Erro;
namespace v1 = voucherBPev1;

namespace {

class VoucherBPev1 : public VoucherBPeTeste {
protected:
    void SetUp() override
    {
        VoucherBPeTeste::SetUp();
        // Sections 1 and 3 (agencies 0010 and 9999) reach CEEM 10 through the PR pole, and section
        // 2 (agency 0011) reaches CEEM 20 through the SC one. The partner parameter starts as "N"
        // and the refund fine at 10%, so a test that needs something else changes it itself.
        Exec({
            "INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (1, 10, 'CEEM CURITIBA'), (2, 20, 'CEEM JOINVILLE')",
            "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (1, 'POLO PR', 1), (2, 'POLO SC', 2)",
            "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (1, 1), (1, 3), (2, 2)",
            "INSERT INTO UFOperadora (UF_Id, Tipo, Descricao) VALUES (1, 'Web', 'REDE WEB PR'),"
            " (1, 'Agência', 'REDE AGÊNCIA PR'), (1, 'Orvita', 'REDE ORVITA PR'), (2, 'Agência', 'REDE AGÊNCIA SC')",
            "INSERT INTO Parametro (Nome, Valor) VALUES ('AgencaEmpresaOrvita', 'N'),"
            " ('PercentualMultaDevolucao', '10')",
        });
    }

    // Builds a page's list without the form: creates the fields, then runs each of the page's
    // loads and appends its rows. Rows therefore stand in the order of Cargas, and within a load
    // in the order of its query, which the expected lists depend on. The caller owns the list;
    // when a load raises, the unfinished list is freed and the error passes on.
    static std::unique_ptr<TKyClientDataSet> CarregarV1(v1::TPagina Pagina, const TParametros& P = Novembro())
    {
        auto lista = std::make_unique<TKyClientDataSet>();
        v1::CriarCampos(Pagina, *lista);
        // One rule serves all the loads of the page. Creating it does not fail when the partner
        // parameter is missing; the BP-e page still loads without it.
        v1::TRegraOperadora regra = v1::RegraOperadoraDoSistema();
        for (v1::TCarga carga : v1::Cargas(Pagina)) {
            const TConsulta c = v1::Consulta(carga, P);
            auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
            for (q->First(); !q->Eof(); q->Next())
                v1::AnexarLinha(carga, *q, *lista, regra);
        }
        return lista;
    }

    // A refund of the tickets registered on the day.
    static void Devolucao(std::initializer_list<int> Passagens, const char* Situacao = "Normal",
                          bool CobrarMulta = true, bool DevolverTaxaEmb = false, const char* Data = "2026-11-20")
    {
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagem (Situacao, Confirmada, DataRegistro, CobrarMulta,"
                            " DevolverTaxaEmb) VALUES (:S, 1, :D, :M, :T)"),
             {{"S", QString::fromLatin1(Situacao)},
              {"D", QString::fromLatin1(Data)},
              {"M", CobrarMulta ? 1 : 0},
              {"T", DevolverTaxaEmb ? 1 : 0}});
        // Read once, before the items are inserted, so that every item points to the same refund.
        const int id = kyforms::UltimoId();
        for (int p : Passagens)
            Exec(QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) VALUES (:D, :P)"),
                 {{"D", id}, {"P", p}});
    }
    // A substitution sale at agency 0010 replacing one ticket by another, with its difference.
    static void Substituicao(int Venda_Id, int Substituida, int Substituta, const char* Diferenca,
                             const char* Recebido = "0", const char* Data = "2026-11-15")
    {
        // The sale is confirmed and by default dated 15 November. The tickets passed in are mostly
        // of October, so it is this date that brings the substitution into the period. The sign of
        // the difference chooses the page: below zero it is a refund, otherwise it stays with the
        // vouchers or the BP-e.
        Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataRegistro, Seccionamento_Id)"
                            " VALUES (:Id, 'Venda', 1, :D, 1)"),
             {{"Id", Venda_Id}, {"D", QString::fromLatin1(Data)}});
        Vinculo(Substituida, Substituta, 3);
        // UltimoId must give the id of the link that Vinculo has just created, so no other insert
        // may come between the two calls.
        Exec(QStringLiteral("INSERT INTO VendaSubstituicao (Venda_Id, PassagemVinculo_Id, ValorDiferenca,"
                            " ValorRecebido) VALUES (:V, :L, :D, :R)"),
             {{"V", Venda_Id},
              {"L", kyforms::UltimoId()},
              {"D", QString::fromLatin1(Diferenca)},
              {"R", QString::fromLatin1(Recebido)}});
    }
};

// The expected rows are these values joined with bars in this order, so a change here changes
// every string compared with it.
const QStringList kCamposVoucher = {
    "Tipo",           "Bilhete",           "ValorPassagem", "ValorDinheiro", "ValorCartaoCredito",
    "ValorCancelado", "ValorSubstituicao", "Operadora"};

TEST_F(VoucherBPev1, VoucherPageHoldsSalesThenFinesThenNewestSubstitutionsFirst)
{
    // Sold in the period and paid in cash; cancelled; of a left-out type; outside the period; no voucher.
    Venda(1, {Passagem({.Bilhete = "V1"})}, {{"Dinheiro", "10.00"}});
    // A cancelled voucher stays on the page: its 20.00 appears as the value, as credit card and
    // again as the cancelled value.
    Venda(2, {Passagem({.Bilhete = "V2", .Situacao = "C", .Tarifa = "20.00"})}, {{"Cartão de crédito", "20.00"}});
    Passagem({.Bilhete = "V3", .Tipo = "03"});
    // One day before the period starts, to check its lower bound.
    Passagem({.Bilhete = "V4", .Venda = "2026-10-31"});
    Passagem({.Bilhete = "B1", .Modelo = "BPE"});
    // A voucher of October refunded in November with its fine (10% of 50).
    Devolucao({Passagem({.Bilhete = "V5", .Tarifa = "50.00", .Venda = "2026-10-20"})});
    // Two substitutions into vouchers, the second newer; one with money back belongs to the refunds.
    const int velho1 = Passagem({.Bilhete = "A1", .Modelo = "BPE", .Venda = "2026-10-01"});
    // Tickets sold in October cannot enter through the sales load, so any row they cause comes
    // from their substitution.
    const int velho2 = Passagem({.Bilhete = "A2", .Modelo = "BPE", .Venda = "2026-10-01"});
    const int velho3 = Passagem({.Bilhete = "A3", .Modelo = "BPE", .Venda = "2026-10-01"});
    Substituicao(10, velho1, Passagem({.Bilhete = "S1", .Venda = "2026-10-01"}), "0");
    Exec(QStringLiteral(
        "INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) VALUES (10, 'PIX', 1), (10, 'Dinheiro', 2)"));
    // The row shows 10,00, the value of the new voucher, and not the difference of 5.00. S3 below,
    // with -5.00, must not appear at all.
    Substituicao(11, velho2, Passagem({.Bilhete = "S2", .Venda = "2026-10-01"}), "5.00");
    Substituicao(12, velho3, Passagem({.Bilhete = "S3", .Venda = "2026-10-01"}), "-5.00");

    // Sales come first, then the fine of V5 (10% of 50.00 = 5,00), then sale 11 before sale 10.
    // Only V2 was paid by card, so only V2 names an operator.
    auto lista = CarregarV1(v1::TPagina::Voucher);
    EXPECT_EQ(
        Linhas(*lista, kCamposVoucher),
        (QStringList{"Venda|V1|10,00|10,00|0,00|0,00|0,00|", "Venda|V2|20,00|0,00|20,00|20,00|0,00|REDE AGÊNCIA PR",
                     "Venda|V5|5,00|0,00|0,00|0,00|0,00|", "Substituição|S2|10,00|0,00|0,00|0,00|10,00|",
                     "Substituição|S1|10,00|2,00|0,00|0,00|10,00|"}));
    // Moves the list to the row of that ticket. Valores reads the current row, so this has to
    // succeed first.
    ASSERT_TRUE(Ir(*lista, QStringLiteral("S1")));
    EXPECT_EQ(Valores(*lista, {"BilheteOrigem", "FormaDePagamentoSubstituicao", "EmpresaVoucherSubstituido"}),
              QStringLiteral("00001 / BPE / 1 / A1|PIX, Dinheiro|00001 - VIAÇÃO UM"));
    ASSERT_TRUE(Ir(*lista, QStringLiteral("S2")));
    EXPECT_EQ(Valor(*lista, "FormaDePagamentoSubstituicao"), QStringLiteral("SUB")) << "a sale without payments";
    // None of these is stored in the ticket's own test data: they follow from the agency, 0010
    // leading through its pole to CEEM 10.
    EXPECT_EQ(Valores(*lista, {"Empresa", "CEEM_Descricao", "Emissor"}),
              QStringLiteral("00001 - VIAÇÃO UM|10 - CEEM CURITIBA|0010 - AGÊNCIA CURITIBA"));
}

TEST_F(VoucherBPev1, SaleOfSeveralSplitsByRoundedSharesTruncatedAtThreeDecimals)
{
    // Three vouchers of 10.00 paid 10 in cash and 20 by debit card: shares 0.33 and 0.67.
    const int a = Passagem({.Bilhete = "V1"}), b = Passagem({.Bilhete = "V2"}), c = Passagem({.Bilhete = "V3"});
    // The shares are each payment over the sale's total, rounded to two decimals: 10/30 = 0.33 and
    // 20/30 = 0.67. Each voucher of 10.00 then takes 3,30 in cash and 6,70 by debit card, where
    // unrounded shares would give 3,33 and 6,67.
    Venda(1, {a, b, c}, {{"Dinheiro", "10.00"}, {"Cartão de débito", "20.00"}});
    // Intermediation of the complement is part of the voucher's value and of the sale's.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor) VALUES (:P, 0)"),
         {{"P", a}});
    auto lista = CarregarV1(v1::TPagina::Voucher);
    ASSERT_TRUE(Ir(*lista, QStringLiteral("V1")));
    EXPECT_EQ(Valores(*lista, {"ValorPassagem", "ValorDinheiro", "ValorCartaoDebito", "Parcelas"}),
              QStringLiteral("10,00|3,30|6,70|"));
}

TEST_F(VoucherBPev1, RefundPageKeepsTheValueWithoutBoardingFeeOrComplement)
{
    // A cancelled voucher; a refund of 50 + 5 boarding fee not given back, fine 10% of 50; a refund
    // of a voucher without boarding fee nor complement; a pending refund and a cancelled one.
    Venda(1, {Passagem({.Bilhete = "C1", .Situacao = "C"})}, {{"Dinheiro", "10.00"}});
    // Sold in October, so it can reach the November page only through its refund.
    const int r1 = Passagem({.Bilhete = "D1", .Tarifa = "50.00", .Venda = "2026-10-20"});
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET TaxaEmb = 5 WHERE Id = :P"), {{"P", r1}});
    Venda(2, {r1}, {{"Dinheiro", "55.00"}});
    Devolucao({r1});
    // With the fine switched off the whole 30.00 is given back.
    Devolucao({Passagem({.Bilhete = "D2", .Tarifa = "30.00", .Venda = "2026-10-20"})}, "Normal", false);
    Devolucao({Passagem({.Bilhete = "D3", .Venda = "2026-10-20"})}, "Pendente");
    Devolucao({Passagem({.Bilhete = "D4", .Venda = "2026-10-20"})});
    // MAX(Id) means the refund just created, so this must directly follow the one of D4.
    Exec(QStringLiteral("INSERT INTO DevolucaoPassagemCancel (DevolucaoPassagem_Id) SELECT MAX(Id) FROM"
                        " DevolucaoPassagem"));
    // A substitution giving 5.00 back.
    Substituicao(10, Passagem({.Bilhete = "A1", .Modelo = "BPE", .Venda = "2026-10-01"}),
                 Passagem({.Bilhete = "S1", .Venda = "2026-10-01"}), "-5.00");

    // D1 gives back 45,00: 55.00 less the 5.00 boarding fee kept and the 5.00 fine, which is taken
    // on the fare of 50 alone. C1 shows its 10,00 as cancelled with nothing to give back, and S1
    // turns the difference of -5.00 into 5,00. D3, pending, and D4, with its refund cancelled, are
    // left out.
    auto lista = CarregarV1(v1::TPagina::Reembolso);
    EXPECT_EQ(Linhas(*lista, {"Tipo", "Bilhete", "ValorPassagem", "ValorDinheiro", "ValorDevolver", "ValorCancelado",
                              "ValorSubstituicao"}),
              (QStringList{"Cancelamento|C1|10,00|10,00|0,00|10,00|", "Normal|D1|55,00|55,00|45,00|0,00|",
                           "Normal|D2|30,00|0,00|30,00|0,00|", "Substituição|S1|10,00|0,00|5,00|0,00|10,00"}));
    // The footer's sums count every refund.
    Currency devolver;
    // 0 for the cancellation, 45 and 30 for the refunds and 5 for the substitution make the 80
    // expected below.
    for (lista->First(); !lista->Eof(); lista->Next())
        devolver += lista->FieldByName(QStringLiteral("ValorDevolver")).AsCurrency();
    EXPECT_EQ(devolver, Currency(80));
}

TEST_F(VoucherBPev1, BPePageWithItsCfopRefundFineAndSubstitutionsThatBroughtMoney)
{
    // Authorised BP-e, interstate and within the state; one without protocol; one replacing a BP-e.
    const int f1 = Passagem({.Bilhete = "F1", .Modelo = "BPE"});
    // The other origin makes this trip one within the state, CFOP 5357; the default route gives
    // 6357.
    const int f2 = Passagem({.Bilhete = "F2", .Modelo = "BPE", .Origem = "0030"});
    const int f3 = Passagem({.Bilhete = "F3", .Modelo = "BPE"});
    Venda(1, {f1}, {{"Dinheiro", "10.00"}});
    // F3 shares the sale with F2 but never gets a protocol, so its absence from the result is due
    // to that alone. The sale has no payments, hence the 0,00 in cash of F2.
    Venda(2, {f2, f3});
    // An UPDATE changes only rows that exist, so it has to come after the sales.
    Exec(QStringLiteral("UPDATE VendaItemBPe SET Protocolo = 123 WHERE MVDQA50_Id IN (:A, :B)"),
         {{"A", f1}, {"B", f2}});
    // A BP-e refunded with its fine: fare 100, 5% of it.
    const int f4 = Passagem({.Bilhete = "F4", .Modelo = "BPE", .Tarifa = "100.00", .Venda = "2026-10-01"});
    Venda(3, {f4});
    Exec(QStringLiteral("UPDATE VendaItemBPe SET Protocolo = 124 WHERE MVDQA50_Id = :P"), {{"P", f4}});
    // The refund gives back 95,00, so the 10% of the parameter, which would leave 90,00, does not
    // apply to a BP-e.
    Devolucao({f4});
    // A BP-e substituted with 7.00 received.
    Substituicao(10, Passagem({.Bilhete = "A1", .Modelo = "BPE", .Venda = "2026-10-01"}),
                 Passagem({.Bilhete = "S1", .Modelo = "BPE", .Venda = "2026-10-01"}), "7.00", "7.00");

    // S1 is listed with 7,00, the amount received, and not with the ticket's own value as a
    // substitution is on the voucher page.
    auto lista = CarregarV1(v1::TPagina::BPe);
    EXPECT_EQ(Linhas(*lista, {"Tipo", "Bilhete", "ValorPassagem", "ValorDinheiro", "ValorDevolver", "CFOP"}),
              (QStringList{"Venda|F1|10,00|10,00|0,00|6357", "Venda|F2|10,00|0,00|0,00|5357",
                           "Normal|F4|100,00|0,00|95,00|6357", "Substituição|S1|7,00|0,00|0,00|6357"}));
    ASSERT_TRUE(Ir(*lista, QStringLiteral("S1")));
    EXPECT_EQ(Valores(*lista, {"BilheteOrigem", "CodigoEstabelecimento"}), QStringLiteral("00001 / BPE / 1 / A1|"));
}

TEST_F(VoucherBPev1, AgencyVouchersListTheUnconfirmedOfTheInternetAlone)
{
    // One row for each case: 7 is unconfirmed but of the Internet and is listed; 8 is unconfirmed
    // of an agency and is not; 9 is confirmed and is listed; 10 is confirmed but dated in October
    // and falls outside the period.
    Exec({"INSERT INTO Alp (Id, Numero, Tipo, Confirmada, DataRegistro, Seccionamento_Id_AgenciaEmitente,"
          " Seccionamento_Id_AgenciaDestino) VALUES (7, 70, 'Internet', 0, '2026-11-05', 1, 2),"
          " (8, 80, 'Agência', 0, '2026-11-05', 1, 2), (9, 90, 'Agência', 1, '2026-11-05', 1, 2),"
          " (10, 100, 'Agência', 1, '2026-10-05', 1, 2)"});
    auto lista = CarregarV1(v1::TPagina::VoucherALP);
    EXPECT_EQ(Linhas(*lista, {"ALP_Tipo", "ALP_Numero"}), (QStringList{"Agência|90", "Internet|70"}));
    // FindField gives null for a missing field, where FieldByName would raise an error.
    EXPECT_FALSE(lista->FindField(QStringLiteral("CEEM_Descricao")));
}

TEST_F(VoucherBPev1, PartnerAgencyAndWebOperatorsAndTheMissingParameter)
{
    // A voucher paid by card at the web site 9999 and one at 0011 (SC), the parameter yes for 9999.
    Venda(1, {Passagem({.Bilhete = "W1", .Agencia = "9999"})}, {{"Cartão de crédito", "10.00"}});
    Venda(2, {Passagem({.Bilhete = "J1", .Agencia = "0011"})}, {{"Cartão de débito", "10.00"}});
    // The "S" applies only to the sections linked to the parameter. Section 3 is agency 9999, so
    // W1 changes to company 00019 while J1, sold at 0011, keeps its own.
    Exec(QStringLiteral("UPDATE Parametro SET Valor = 'S' WHERE Nome = 'AgencaEmpresaOrvita'"));
    Exec(QStringLiteral("INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) SELECT Id, 3 FROM"
                        " Parametro WHERE Nome = 'AgencaEmpresaOrvita'"));
    // The operator follows the type and state of the selling agency: the web site in PR gives
    // "REDE WEB PR" and the agency in SC gives "REDE AGÊNCIA SC". The partner's company on W1 does
    // not turn its operator into the "Orvita" one.
    auto lista = CarregarV1(v1::TPagina::Voucher);
    EXPECT_EQ(Linhas(*lista, {"Bilhete", "Empresa", "Operadora"}),
              (QStringList{"W1|00019 - Orvita|REDE WEB PR", "J1|00001 - VIAÇÃO UM|REDE AGÊNCIA SC"}));

    // The links go before the parameter they point to.
    Exec(QStringLiteral("DELETE FROM ParametroSeccionamento"));
    Exec(QStringLiteral("DELETE FROM Parametro WHERE Nome = 'AgencaEmpresaOrvita'"));
    // A missing parameter is an error and is not read as "N". The vouchers in the list are what
    // makes the page need it.
    EXPECT_EQ(Erro([] { CarregarV1(v1::TPagina::Voucher); }),
              QStringLiteral("Parametro não configurado: AgencaEmpresaOrvita"));
    // The BP-e rows do not ask for it.
    EXPECT_EQ(Erro([] { CarregarV1(v1::TPagina::BPe); }), std::nullopt);
}

TEST_F(VoucherBPev1, CeemAndDatesFilterEveryLoad)
{
    Venda(1, {Passagem({.Bilhete = "V1"})});
    Venda(2, {Passagem({.Bilhete = "V2", .Agencia = "0011"})});
    TParametros p = Novembro();
    // This is the code typed by the user and not the row's id: code 20 belongs to the CEEM with id
    // 2, reached from agency 0011, where V2 was sold.
    p.CEEM = 20;
    EXPECT_EQ(Linhas(*CarregarV1(v1::TPagina::Voucher, p), {"Bilhete"}), QStringList{"V2"});
    // Without dates the sales load reads every voucher and the fines' load refuses the empty date.
    p = TParametros{};
    // Only the presence of an error is checked, not its text.
    EXPECT_NE(Erro([&] { CarregarV1(v1::TPagina::Voucher, p); }), std::nullopt);
}

class TelaVoucherBPev1 : public VoucherBPev1 {
protected:
    void SetUp() override
    {
        VoucherBPev1::SetUp();
        Venda(1, {Passagem({.Bilhete = "V1"})});
        const int f = Passagem({.Bilhete = "F1", .Modelo = "BPE"});
        Venda(2, {f});
        // The BP-e page lists only tickets with a protocol, so without this line F1 would never
        // show up in the form.
        Exec(QStringLiteral("UPDATE VendaItemBPe SET Protocolo = 1 WHERE MVDQA50_Id = :P"), {{"P", f}});
    }
    TFDemoVoucherBPe* Abrir()
    {
        Abridor(QStringLiteral("ExibirDemoVoucherBPe"))();
        auto* f = FindForm<TFDemoVoucherBPe>();
        f->edtDataInicial->setText(QStringLiteral("01/11/2026"));
        f->edtDataFinal->setText(QStringLiteral("30/11/2026"));
        return f;
    }
};

TEST_F(TelaVoucherBPev1, FourPagesEachLoadedWhenMovedOntoForward)
{
    // SetUp does not register this opener, so it has to be done here before Abrir looks it up by
    // name.
    RegistrarAbridor(QStringLiteral("ExibirDemoVoucherBPe"), [] { ExibirDemoVoucherBPe(); });
    TFDemoVoucherBPe* f = Abrir();
    QStringList titulos;
    for (int i = 0; i < f->Assistente->pageCount(); ++i)
        titulos << f->Assistente->page(i)->title();
    // Five titles for four data pages, the first being the parameters.
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Voucher", "Voucher ALP", "Reembolso", "BPe"}));
    EXPECT_EQ(f->cdsVoucher->FieldCount(), 26);
    EXPECT_EQ(f->cdsReembolso->FieldCount(), 25);
    EXPECT_EQ(f->cdsBPe->FieldCount(), 21);
    EXPECT_EQ(f->cdsVoucherALP->FieldCount(), 18);
    // The space at the end is part of the label.
    EXPECT_EQ(f->cdsVoucher->FieldByName("Empresa").DisplayLabel(), QStringLiteral("Empresa agenciadora "));

    // Straight to BPe through the map loads it alone.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->cdsBPe, {"Bilhete"}), QStringList{"F1"});
    EXPECT_TRUE(f->cdsVoucher->IsEmpty());
    // Back to Voucher loads nothing; an unknown CEEM is refused on its edit.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagVoucher); }), std::nullopt);
    // V1 would be listed had the page been loaded, so the empty list proves that moving back from
    // BPe did not query.
    EXPECT_TRUE(f->cdsVoucher->IsEmpty());
    // Goes to the first page so that the later move to Voucher is a forward one and loads it.
    f->Assistente->setActivePage(f->pagMestre);
    // Only codes 10 and 20 exist in the test's table.
    f->edtCEEMEmitente_Codigo->setText(QStringLiteral("99"));
    EXPECT_EQ(Erro([&] { f->edtCEEMEmitente_Codigo->Validate(); }),
              QStringLiteral("CEEM não cadastrada ou indisponível: 99"));
    // Agency 0010, which sold V1, belongs to CEEM 10, so the filter stays active and still lets V1
    // through.
    f->edtCEEMEmitente_Codigo->setText(QStringLiteral("10"));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagVoucher); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->cdsVoucher, {"Bilhete"}), QStringList{"V1"});
}

} // namespace

namespace {

class DemoVoucherBPev1 : public VoucherBPeTeste {
protected:
    // Does not call the base class's SetUp: these tests read the demonstration data and not the
    // rows made for the other fixtures.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().loadDemo();
    }
};

TEST_F(DemoVoucherBPev1, EveryPageHasRowsOverTheLastSixWeeks)
{
    TParametros p;
    // The period moves with the current day, so the test holds only while the demonstration data
    // is dated relative to today as well.
    p.DataInicial = DateToStr(TDateTime::today().addDays(-45));
    p.DataFinal = DateToStr(TDateTime::today());
    // The same steps as CarregarV1, which is a protected member of another fixture and cannot be
    // called from here.
    for (v1::TPagina pagina : v1::STodasPaginas) {
        auto lista = std::make_unique<TKyClientDataSet>();
        v1::CriarCampos(pagina, *lista);
        v1::TRegraOperadora regra = v1::RegraOperadoraDoSistema();
        for (v1::TCarga carga : v1::Cargas(pagina)) {
            const TConsulta c = v1::Consulta(carga, p);
            auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
            for (q->First(); !q->Eof(); q->Next())
                v1::AnexarLinha(carga, *q, *lista, regra);
        }
        // Only the presence of rows is required; the page name in the message tells which one came
        // out empty.
        EXPECT_GT(lista->RecordCount(), 0) << v1::NomePagina(pagina).toStdString();
        // One known case is checked in full: ticket 7800012 replaced 7800009, and its 10,00 was
        // paid in cash, so value and cash agree.
        if (pagina == v1::TPagina::BPe) {
            ASSERT_TRUE(Ir(*lista, QStringLiteral("7800012")));
            EXPECT_EQ(Valores(*lista, {"Tipo", "ValorPassagem", "ValorDinheiro", "BilheteOrigem"}),
                      QStringLiteral("Substituição|10,00|10,00|00001 / BPE / 78 / 7800009"));
        }
    }
}

} // namespace
