// The statement's later lists: the summary per agency over hand-filled lists (vouchers only,
// refunds only, occurrences only, an agency text differing in case, a gateway refund, vouchers
// worth nothing), the payment-form summary and the cash closing's figures over it; the grouped
// list's copy rules; the occurrences, the commission and the settlement read from the server; and
// the form walked to the cash closing, its inputs loaded again when the parameters changed.

#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridGrupos.h"
#include "uMsgDadosDlg.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "ResumoMovimento.h"
#include "uDemoMovimentoFinanceiro.h"

#include "demonstrativo_apoio.h"

using namespace agencia;
using namespace demonstrativo;

namespace {

// Appends one row from texts, parsing the value as money where the field is a currency and storing
// it as UTF-8 text elsewhere. Fields not named stay null, which the grouped list's test relies on.
// A currency text must be a valid number, as the parse result is used without a check.
void Linha(TKyClientDataSet& l, std::initializer_list<std::pair<const char*, const char*>> valores)
{
    l.Append();
    for (const auto& [campo, valor] : valores) {
        Field& f = l.FieldByName(QString::fromLatin1(campo));
        if (f.DataType() == ftCurrency)
            f.setAsCurrency(*Currency::parse(QString::fromLatin1(valor)));
        else
            f.setAsString(QString::fromUtf8(valor));
    }
    l.Post();
}

// Looks a row up by its Ordem, not by its position in the vector. A row without a value gives "-"
// and a missing row gives "ausente", so a blank separator, a zero and an absent row read
// differently in a failed comparison.
QString Valor(const std::vector<TLinhaValor>& linhas, int ordem)
{
    for (const TLinhaValor& l : linhas)
        if (l.Ordem == ordem)
            return l.Valor ? l.Valor->toString() : QStringLiteral("-");
    return QStringLiteral("ausente");
}

class ResumoListas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fields have to exist before Linha can append, and resumo needs its own as well,
        // since CarregarResumo fills it from the other three lists.
        CriarCamposVoucher(voucher);
        CriarCamposReembolso(reembolso);
        CriarCamposOcorrencia(ocorrencia);
        CriarCamposResumo(resumo);
        // CENTRO: 100 sold (60 cash, 40 credit), 30 refunded in cash under its name in other case,
        // and an occurrence of -5.
        Linha(voucher, {{"CEEM_Descricao", "01 - PARANÁ"},
                        {"Emissor", "0002 - CENTRO"},
                        {"Emissor_UF", "PR"},
                        {"ValorPassagem", "100"},
                        {"ValorEmpresaAgenciadora", "10"},
                        {"ValorEmpresaOperadora", "90"},
                        {"ValorDinheiro", "60"},
                        {"ValorCartaoCredito", "40"},
                        {"ValorSubstituicao", "4"}});
        // SUL: vouchers only, 50 sold and 45 received.
        Linha(voucher, {{"CEEM_Descricao", "01 - PARANÁ"},
                        {"Emissor", "0005 - SUL"},
                        {"Emissor_UF", "PR"},
                        {"ValorPassagem", "50"},
                        {"ValorEmpresaOperadora", "50"},
                        {"ValorPIX", "45"}});
        // LESTE: vouchers worth nothing and nothing else: no row.
        Linha(voucher, {{"CEEM_Descricao", "01 - PARANÁ"},
                        {"Emissor", "0006 - LESTE"},
                        {"Emissor_UF", "PR"},
                        {"ValorPassagem", "0"}});
        // The agency's text differs from the voucher's just in case. The summary must still join
        // the two into one CENTRO row, while the grouped list keeps this spelling on its own row.
        Linha(reembolso, {{"CEEM_Descricao", "01 - PARANÁ"},
                          {"Emissor", "0002 - Centro"},
                          {"Emissor_UF", "PR"},
                          {"TipoBilhete", "01 - NORMAL"},
                          {"ValorPassagem", "30"},
                          {"ValorEmpresaAgenciadora", "3"},
                          {"ValorEmpresaOperadora", "27"},
                          {"ValorDinheiro", "30"}});
        // RODOVIÁRIA: refunds only, one through the card bill with a credit request issued and
        // another written off, one of the gateway with its penalty.
        Linha(reembolso, {{"CEEM_Descricao", "02 - SANTA CATARINA"},
                          {"Emissor", "0003 - RODOVIÁRIA"},
                          {"Emissor_UF", "SC"},
                          {"TipoBilhete", "01 - NORMAL"},
                          {"ValorPassagem", "20"},
                          {"ValorEmpresaOperadora", "20"},
                          {"ValorCartaoCredito", "20"},
                          {"DinheiroSCDEmitido", "7"},
                          {"CreditoSCDBaixado", "3"}});
        Linha(reembolso, {{"CEEM_Descricao", "02 - SANTA CATARINA"},
                          {"Emissor", "0003 - RODOVIÁRIA"},
                          {"Emissor_UF", "SC"},
                          {"TipoBilhete", "GATEWAY"},
                          {"ValorPassagem", "50"},
                          {"ValorEmpresaAgenciadora", "5"},
                          {"ValorEmpresaOperadora", "45"},
                          {"ValorCartaoCredito", "40"},
                          {"ValorMultaGateway", "5"}});
        Linha(ocorrencia,
              {{"CEEM_Descricao", "01 - PARANÁ"}, {"Emissor", "0002 - CENTRO"}, {"Emissor_UF", "PR"}, {"Valor", "-5"}});
        // NORTE: occurrences only.
        Linha(ocorrencia,
              {{"CEEM_Descricao", "01 - PARANÁ"}, {"Emissor", "0004 - NORTE"}, {"Emissor_UF", "PR"}, {"Valor", "12"}});
        // An occurrence of zero is enough to give LESTE a row of zeros in the summary, so the
        // first test expects five agencies and not four.
        Linha(ocorrencia,
              {{"CEEM_Descricao", "01 - PARANÁ"}, {"Emissor", "0006 - LESTE"}, {"Emissor_UF", "PR"}, {"Valor", "0"}});
    }

    TKyClientDataSet voucher, reembolso, ocorrencia, resumo;
};

TEST_F(ResumoListas, OneRowPerAgencyWithItsBalanceAndDifference)
{
    CarregarResumo(voucher, reembolso, ocorrencia, resumo);
    struct Caso {
        const char* emissor;
        const char*
            linha; // ValorPago ValorSaldo DevDH DevCC SCDEmitido SCDBaixado Ocorrência AgGateway MultaGateway Diferença
    };
    // For CENTRO, 100 sold less 30 refunded is 70 paid, and 60 + 40 received less 30 returned is a
    // balance of 70, so nothing differs; its occurrence of -5 stays out of both. SUL received 45
    // for 50, hence -5. For RODOVIÁRIA the balance less the paid value is -60 + 70 = 10; taking
    // off the gateway's 5 and 5 and the 7 issued, and adding the 3 written off, gives -4.
    const Caso casos[] = {
        {"0002 - CENTRO", "70 70 30 0 0 0 -5 0 0 0"},         // vouchers less the refund whose text differs in case
        {"0004 - NORTE", "0 0 0 0 0 0 12 0 0 0"},             // occurrences only
        {"0005 - SUL", "50 45 0 0 0 0 0 0 0 -5"},             // vouchers only, 5 short
        {"0006 - LESTE", "0 0 0 0 0 0 0 0 0 0"},              // vouchers worth nothing: its occurrence's row
        {"0003 - RODOVIÁRIA", "-70 -60 0 60 7 3 0 -5 -5 -4"}, // refunds only, one of the gateway
    };
    // The count catches an extra row that the lookups below would miss, such as a second one for
    // "0002 - Centro".
    EXPECT_EQ(resumo.RecordCount(), int(std::size(casos)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.emissor);
        // Locate moves the list's cursor to the agency's row and the reads after it take their
        // values from there, so a failed search has to end the test before another agency's
        // figures are compared.
        ASSERT_TRUE(resumo.Locate(QStringLiteral("Emissor"), Variant(QString::fromUtf8(c.emissor))));
        QStringList valores;
        for (const char* f :
             {"ValorPago", "ValorSaldo", "ValorDevolucaoDH", "ValorDevolucaoCC", "ValorSCDEmitido", "ValorSCDBaixado",
              "ValorOcorrencia", "ValorEmpresaAgenciadoraGateway", "ValorMultaGateway", "DiferencaBilhetePago"})
            valores << resumo.FieldByName(QString::fromLatin1(f)).AsCurrency().toString();
        EXPECT_EQ(valores.join(QLatin1Char(' ')), QString::fromLatin1(c.linha));
    }
    ASSERT_TRUE(resumo.Locate(QStringLiteral("Emissor"), Variant(QStringLiteral("0002 - CENTRO"))));
    // The agency's fee is net of the refund, 10 - 3 = 7, but the cash column below stays at the 60
    // received: money returned is kept in the ValorDevolucao columns and not subtracted from the
    // payments.
    EXPECT_EQ(resumo.FieldByName("ValorEmpresaAgenciadora").AsCurrency(), Currency(7));
    EXPECT_EQ(resumo.FieldByName("ValorDinheiro").AsCurrency(), Currency(60)) << "payments are the vouchers' alone";
    EXPECT_EQ(resumo.FieldByName("ValorSubstituicao").AsCurrency(), Currency(4));
    // Ordered by CEEM, then agency.
    resumo.First();
    // The CEEM text comes first in the order, so 0003 of "02 - SANTA CATARINA" is the last row
    // even though 0004, 0005 and 0006 have higher codes.
    EXPECT_EQ(resumo.FieldByName("Emissor").AsString(), QStringLiteral("0002 - CENTRO"));
    resumo.Last();
    EXPECT_EQ(resumo.FieldByName("Emissor").AsString(), QStringLiteral("0003 - RODOVIÁRIA"));

    // Empty lists give an empty summary.
    TKyClientDataSet v, r, o, vazio;
    CriarCamposVoucher(v);
    CriarCamposReembolso(r);
    CriarCamposOcorrencia(o);
    CriarCamposResumo(vazio);
    CarregarResumo(v, r, o, vazio);
    EXPECT_EQ(vazio.RecordCount(), 0);
}

TEST_F(ResumoListas, PaymentFormSummaryAndCashClosingAgreeWithTheSummary)
{
    CarregarResumo(voucher, reembolso, ocorrencia, resumo);
    // Row 1 is cash, 60 - 30 + 7 of occurrences = 37; row 2 is PIX, 45; row 3 is credit card, 40 -
    // 60 = -20. Row 8 adds them to 62. Rows 10 to 12 take off the 7 issued, add the 3 written off
    // and take the occurrences out again, so row 13 is 62 - 7 + 3 - 7 = 51. Rows 9 and 14 carry no
    // value, and row 15 is the substitution of 4.
    const std::vector<TLinhaValor> formas = ResumoFormasPagamento(voucher, resumo);
    ASSERT_EQ(formas.size(), 15u);
    // D 60, P 45, C 40, S 4; DH 30, CC 60, SE 7, SB 3, O 7.
    const char* const esperado[] = {"37", "45", "-20", "0", "0", "0", "0", "62", "-", "-7", "3", "-7", "51", "-", "4"};
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(Valor(formas, i), QString::fromLatin1(esperado[i - 1])) << "row " << i;
    // These indexes count from 0, so formas[12] is row 13. The sum skips row 9, formas[8], which
    // has no value to read.
    EXPECT_EQ(*formas[12].Valor, *formas[7].Valor + *formas[9].Valor + *formas[10].Valor + *formas[11].Valor);
    EXPECT_EQ(formas[12].Nome, QStringLiteral("Total de saldo"));
    EXPECT_TRUE(formas[8].Nome.isEmpty());

    TKyClientDataSet dialogo;
    // The dialog's list keeps all fifteen rows, the blank ones included, and its Ordem field is
    // there but hidden from the user.
    PreencherFormasPagamento(formas, dialogo);
    EXPECT_EQ(dialogo.RecordCount(), 15);
    EXPECT_FALSE(dialogo.FieldByName("Ordem").Visible());

    // The closing is worked out from the summary alone. Agency fees are 10 - 3 - 5 = 2, and the
    // operator's part is 90 + 50 - 27 - 20 - 45 = 48. The difference of -9 is that of the agencies
    // together, SUL's -5 and RODOVIÁRIA's -4.
    const TFechamentoCaixa f = CalcularFechamentoCaixa(resumo);
    ASSERT_EQ(f.Faturamento.size(), 7u);
    EXPECT_EQ(Valor(f.Faturamento, 1), QStringLiteral("2")) << "agency fees net of refunds";
    EXPECT_EQ(Valor(f.Faturamento, 2), QStringLiteral("48"));
    ASSERT_EQ(f.FormaPagamento.size(), 12u) << "the gateway rows, as a gateway refund is there";
    EXPECT_EQ(Valor(f.FormaPagamento, 1), QStringLiteral("37")) << "cash with the occurrences";
    EXPECT_EQ(Valor(f.FormaPagamento, 10), QStringLiteral("-7")) << "and the occurrences taken away again";
    EXPECT_EQ(Valor(f.FormaPagamento, 11), QStringLiteral("-5"));
    EXPECT_EQ(Valor(f.FormaPagamento, 12), QStringLiteral("-5"));
    EXPECT_EQ(f.Diferenca, Currency(-9));

    // With an empty summary: seven and ten rows of 0.
    TKyClientDataSet vazio;
    CriarCamposResumo(vazio);
    // Without a gateway refund the two gateway rows are left out, which gives ten payment rows and
    // not twelve. The other rows remain even when there is nothing to add up.
    const TFechamentoCaixa z = CalcularFechamentoCaixa(vazio);
    EXPECT_EQ(z.Faturamento.size(), 7u);
    EXPECT_EQ(z.FormaPagamento.size(), 10u);
    EXPECT_EQ(z.Diferenca, Currency());
}

TEST_F(ResumoListas, GroupedListNegatesTheRefundsFareAndMovesWhatWentBack)
{
    TKyClientDataSet agrupado;
    CriarCamposAgrupado(agrupado);
    // Just the first voucher and the first refund get these extra values. The rows left without
    // them show whether the copy keeps a null as null or turns it into zero.
    voucher.First();
    voucher.Edit();
    voucher.FieldByName("ICMSValor").setAsCurrency(Currency(12));
    voucher.FieldByName("Viagem").setAsDateTime(TDateTime::fromQDate(QDate(2026, 3, 20)));
    voucher.Post();
    reembolso.First();
    reembolso.Edit();
    reembolso.FieldByName("ICMSValor").setAsCurrency(Currency(3));
    reembolso.FieldByName("ValorDevolver").setAsCurrency(Currency(30));
    reembolso.Post();
    CarregarAgrupado(voucher, reembolso, agrupado);
    // Three vouchers and three refunds give six rows: this list keeps one per ticket, joins no
    // agencies and does not drop the voucher worth nothing.
    EXPECT_EQ(agrupado.RecordCount(), 6);
    // In the refund of CENTRO the fare 30 becomes -30 and the tax 3 becomes -3, while the 30
    // returned in cash leaves ValorDinheiro at 0 and lands in DevValorDinheiro. Two spaces in a
    // row mark a null field, such as that refund's DevValorCC.
    EXPECT_EQ(Linhas(agrupado, {"Emissor", "ValorPassagem", "ValorDinheiro", "DevValorDinheiro", "DevValorCC",
                                "ValorDevolver", "ICMSValor"}),
              QStringLiteral("0002 - CENTRO 100 60 0 0 0 12|0005 - SUL 50  0 0 0 |0006 - LESTE 0  0 0 0 |"
                             "0002 - Centro -30 0 30  30 -3|0003 - RODOVIÁRIA -20 0  20  |"
                             "0003 - RODOVIÁRIA -50 0  40  "))
        << "a value the source leaves empty stays empty; the refund columns of a voucher are 0";
    agrupado.First();
    EXPECT_EQ(agrupado.FieldByName("Viagem").AsDateTime(), TDateTime::fromQDate(QDate(2026, 3, 20)));
    EXPECT_TRUE(agrupado.FieldByName("ValorCancelado").IsNull()) << "a voucher leaves it empty";
    EXPECT_EQ(agrupado.FieldByName("DiferencaTotalBilheteDevolucaoMulta").AsCurrency(), Currency());
}

class ResumoServidor : public DemonstrativoTeste {
protected:
    void SetUp() override
    {
        DemonstrativoTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO OcorrenciaTipo (Id, Descricao, Tipo) VALUES (1, 'SOBRA', 'Entrada'),"
                            " (2, 'FALTA', 'Saída')"));
        Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (20, 'Fisica', 'JOSÉ', 'JOSÉ')"));
        // The code is stored with spaces around it, and the occurrence list must show it trimmed,
        // as "77 - JOSÉ".
        Exec(QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, CodigoZVD) VALUES (20, ' 77 ')"));
    }
    // Inserts one occurrence for the person and company of this setup. It counts as confirmed
    // unless the last argument is 0, which makes it pending and keeps it out of the list.
    static void Ocorrencia(int secao, const char* dia, int tipo, const char* valor, int confirmado = 1)
    {
        Exec(QStringLiteral("INSERT INTO OcorrenciaMovimento (DataMovimento, Usuario_Id, Confirmado, Empresa_Id,"
                            " Seccionamento_Id, Pessoa_Id, OcorrenciaTipo_Id, Valor, Observacao) VALUES"
                            " (:D, 1, :C, 10, :S, 20, :T, :V, 'ZZ')"),
             {{"D", QString::fromLatin1(dia)},
              {"C", confirmado},
              {"S", secao},
              {"T", tipo},
              {"V", QString::fromLatin1(valor)}});
    }
};

TEST_F(ResumoServidor, OccurrencesConfirmedOfThePeriodOncePerAgency)
{
    Ocorrencia(kCentro, "2026-03-01", 1, "20");
    Ocorrencia(kRodoviaria, "2026-03-31", 2, "-50"); // the last day; an agency of two poles
    Ocorrencia(kCentro, "2026-03-10", 1, "99", 0);   // pending
    Ocorrencia(kCentro, "2026-04-01", 1, "99");      // the day after
    // An agency tied to no pole. Its occurrence must stay in the list with an empty
    // CEEM_Descricao, whereas an inner join to the poles would lose the row.
    Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES"
                        " (4, '0004', 'SEM POLO', 'Agência', 1, 10)"));
    Ocorrencia(4, "2026-03-15", 1, "5");
    TKyClientDataSet l;
    CriarCamposOcorrencia(l);
    CarregarOcorrencia(Leitura(), Periodo(), l);
    // Of the five occurrences the pending one and that of 1 April are gone. The agency of two
    // poles appears once: a row per pole would double its -50 in whatever adds the list up.
    EXPECT_EQ(Linhas(l, {"Tipo", "Empresa", "CEEM_Descricao", "Emissor", "Emissor_UF", "Valor", "Agente", "Usuario"}),
              QStringLiteral("Entrada 00001 - Viação Teste Ltda. 1 - PARANÁ 0002 - CENTRO PR 20 77 - JOSÉ ZZ|"
                             "Entrada 00001 - Viação Teste Ltda.  0004 - SEM POLO PR 5 77 - JOSÉ ZZ|"
                             "Saída 00001 - Viação Teste Ltda. 1 - PARANÁ 0003 - RODOVIÁRIA PR -50 77 - JOSÉ ZZ"));
    // The agency list, a code, a company and a state narrow it.
    TParametrosDemonstrativo p = Periodo();
    p.Filtro.Agencias = {kRodoviaria, 4};
    l.EmptyDataSet();
    CarregarOcorrencia(Leitura(), p, l);
    EXPECT_EQ(l.RecordCount(), 2);
    // The list of agencies 3 and 4 is still set, so finding CENTRO shows that the code replaces
    // the list. Had the two been combined, no row would be left.
    p.Filtro.Agencia = QStringLiteral("0002");
    p.Empresa = QStringLiteral("00001");
    p.Filtro.UF = QStringLiteral("PR");
    l.EmptyDataSet();
    CarregarOcorrencia(Leitura(), p, l);
    EXPECT_EQ(Linhas(l, {"Emissor"}), QStringLiteral("0002 - CENTRO"));
    // Everything else still matches CENTRO's occurrence, so the empty result comes from the
    // company condition alone.
    p.Empresa = QStringLiteral("00002");
    l.EmptyDataSet();
    CarregarOcorrencia(Leitura(), p, l);
    EXPECT_EQ(l.RecordCount(), 0);
}

TEST_F(ResumoServidor, CommissionCountsAMovementOnceAndSettlementItsClosingsBalanceOnce)
{
    // 0002 sells over the internet; 0003 is a third-party agency whose movement was paid in two parts.
    Exec(QStringLiteral("UPDATE Seccionamento SET ApiKey = 'k-secret' WHERE Id = 2"));
    Movimento(kCentro, "2026-03-10 09:00:00", "15", "901");
    const int terceirizada = Movimento(kRodoviaria, "2026-03-31 23:00:00", "30", "902");
    Movimento(kRodoviaria, "2026-04-01 00:00:00", "99", "903"); // the day after
    const int fechamento = Fechamento(kEmpresa, kRodoviaria, "2026-03-01", "2026-03-07", "0", "0", QVariant(8));
    const int linha1 = Linha(fechamento, "2026-03-02");
    const int linha2 = Linha(fechamento, "2026-03-03");
    // Two payments for one movement, 10 and 12. Joined straight to the movement, they would count
    // its 30 twice and make the total 75; it must be 15 + 30 = 45, with 22 paid.
    PagamentoComissao(terceirizada, linha1, "10");
    PagamentoComissao(terceirizada, linha2, "12");
    const TComissaoPeriodo c = ConsultarComissao(Leitura(), Periodo());
    EXPECT_EQ(c.Total, Currency(45));
    EXPECT_EQ(c.Internet, Currency(15));
    EXPECT_EQ(c.Pago, Currency(22));
    const std::vector<TLinhaValor> linhas = LinhasComissao(c);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[1].Nome + linhas[2].Nome, QStringLiteral("Agências internetAgências terceirizadas"));
    // The internet and third-party rows carry negative values, so that adding the column gives
    // what is still open: 45 - 15 - 22 = 8.
    EXPECT_EQ(*linhas[0].Valor + *linhas[1].Valor + *linhas[2].Valor, Currency(8)) << "the \"Diferença:\" footer";
    TParametrosDemonstrativo p = Periodo();
    p.Filtro.Agencia = QStringLiteral("0003");
    EXPECT_EQ(ConsultarComissao(Leitura(), p).Total, Currency(30));

    // Settlement: nothing without a partner code; then two lines of 42 (own balance -5) and the
    // closing's carried balance of 8 once; a line's own positive balance counts per line.
    EXPECT_EQ(ConsultarAcerto(Leitura(), Periodo()), Currency());
    Exec(QStringLiteral("UPDATE Seccionamento SET GlobusCodigoParceiro = 'G3' WHERE Id = 3"));
    // The two lines give 2 x 42 = 84 and the carried 8 is added once, making 92. The lines' own
    // balance of -5 is ignored; once one line has a positive 6 instead, the total rises to 98. A
    // period of one day takes one line and still the whole 8, so 50.
    EXPECT_EQ(ConsultarAcerto(Leitura(), Periodo()), Currency(92));
    Exec(QStringLiteral("UPDATE FechamentoParceiroItem SET ValorSaldoAnterior = 6 WHERE Id = :I"), {{"I", linha2}});
    EXPECT_EQ(ConsultarAcerto(Leitura(), Periodo()), Currency(98));
    // One day: one line, the closing's balance with it, as before.
    EXPECT_EQ(ConsultarAcerto(Leitura(), Periodo("2026-03-02", "2026-03-02")), Currency(50));
    p.Filtro.Agencia = QStringLiteral("0002");
    EXPECT_EQ(ConsultarAcerto(Leitura(), p), Currency());
}

class ResumoTela : public ResumoServidor {
protected:
    void SetUp() override
    {
        ResumoServidor::SetUp();
        kyforms::Direito("actNaoRestringirSetor", true);
        Venda(1, "2026-03-10");
        // One sale and one occurrence in each month: 10 and 3 in March, 25 and -4 in February. A
        // period from 1 February must therefore show 35 and -1, and any other pair means that
        // lists of different periods were mixed.
        Pagamento(1, "Dinheiro", "10");
        Voucher("101", "10", 1);
        Venda(2, "2026-02-10");
        Pagamento(2, "Dinheiro", "25");
        Voucher("102", "25", 2, "2026-02-10");
        Ocorrencia(kCentro, "2026-03-05", 1, "3");
        Ocorrencia(kCentro, "2026-02-05", 2, "-4");
    }
    // Builds the form with its period ending on 31 March 2026 and then sets the initial date,
    // after the form is initialized. The callers differ in that date alone.
    static TFDemoMovimentoFinanceiro* Form(const QDate& de)
    {
        auto* f = new TFDemoMovimentoFinanceiro(nullptr, TDateTime::fromQDate(QDate(2026, 3, 31)));
        f->setWindowFlag(Qt::Window, true);
        f->EnsureFormInitialized();
        f->edtDataInicial->setDate(TDateTime::fromQDate(de));
        return f;
    }
    // Joins the closing's two lists, its difference and the summary into one text, so that two
    // runs of the form can be compared whole and not field by field.
    static QString Figuras(TFDemoMovimentoFinanceiro* f)
    {
        return QStringList{Linhas(*f->cdsFaturamento, {"Nome", "Valor"}),
                           Linhas(*f->cdsFormaPagamento, {"Nome", "Valor"}), f->edtDiferenca->AsCurrency().toString(),
                           Linhas(*f->cdsResumo, {"Emissor", "ValorPago", "ValorOcorrencia"})}
            .join(QStringLiteral(" / "));
    }
};

TEST_F(ResumoTela, PageByPageToTheCashClosingAndAChangedPeriodNeverMixed)
{
    kyforms::Mensagens mensagens;
    Movimento(kCentro, "2026-03-10 09:00:00", "15", "901");
    TFDemoMovimentoFinanceiro* f = Form(QDate(2026, 3, 1));
    // Walks the pages in order as a user would. The assertion also ends the loop if a page refuses
    // to advance, which would otherwise repeat forever.
    while (f->Assistente->activePage() != f->pagFechamentoCaixa)
        ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->cdsAgrupado->RecordCount(), 1);
    // Grouped by agency, the group row adds up what was paid.
    f->cxGridAgrupadoGrupos->AgruparPor(QStringLiteral("Emissor"));
    ASSERT_EQ(f->cxGridAgrupadoGrupos->Grupos().Grupos().size(), 1u);
    EXPECT_EQ(f->cxGridAgrupadoGrupos->Grupos().TextoSoma(*f->cxGridAgrupadoGrupos->Grupos().Grupos()[0],
                                                          QStringLiteral("ValorPassagem")),
              QStringLiteral("Total pago: 10,00"));
    // The grouping is undone before the walk goes on, so the later steps work on the plain list.
    f->cxGridAgrupadoGrupos->Desagrupar(QStringLiteral("Emissor"));
    EXPECT_EQ(f->cdsOcorrencia->RecordCount(), 1);
    EXPECT_EQ(f->cxGridOcorrenciaRodape->Text(QStringLiteral("DataMovimento")), QStringLiteral("QTD 1"));
    EXPECT_EQ(f->cxGridResumoRodape->Text(QStringLiteral("Emissor_UF")), QStringLiteral("QTD 1"));
    // The three cash-closing grids show their lists' rows, and their footers add them up.
    const auto grade = [](TKyDBGrid* g, TKyDBGridFooter* r) {
        return QString::number(g->model()->rowCount()) + QLatin1Char(' ') + r->Text(QStringLiteral("Nome"))
               + QLatin1Char(' ') + r->Text(QStringLiteral("Valor"));
    };
    // Each total follows from the month's data. The payment rows come to 10 because the occurrence
    // of 3 is in the cash row and taken away again further down, and the commission's 15 is open
    // in full, as this test neither marks an internet agency nor pays the movement.
    EXPECT_EQ(grade(f->cxGridFaturamento, f->cxGridFaturamentoRodape), QStringLiteral("7 Total Geral: 10,00"));
    EXPECT_EQ(grade(f->cxGridFormaPagamento, f->cxGridFormaPagamentoRodape), QStringLiteral("10 Total Geral: 10,00"));
    EXPECT_EQ(grade(f->cxGridComissao, f->cxGridComissaoRodape), QStringLiteral("3 Diferença: 15,00"));
    const QString marco = Figuras(f);
    EXPECT_TRUE(marco.contains(QStringLiteral("0002 - CENTRO 10 3"))) << marco.toStdString();
    EXPECT_EQ(f->cdsComissao->RecordCount(), 3);
    // "Resumo das formas de pagamentos": its fifteen rows in the data dialog.
    int formas = 0;
    // The handler has to be in place before the click, because the modal dialog holds the test
    // there until it is closed. If no dialog opens, formas stays 0 and the check after the click
    // fails.
    whenModal([&formas](QWidget* w) {
        auto* d = qobject_cast<TFMsgDadosDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Resumo das formas de pagamentos"));
        EXPECT_EQ(d->Msg(), QStringLiteral("Total de saldo"));
        formas = d->findChild<TKyDBGrid*>()->dataSet()->RecordCount();
        d->Close();
    });
    f->navResumoResumoClick();
    EXPECT_EQ(formas, 15);

    // Back to the parameters, the period changed, and a jump on the route map to the cash closing:
    // the vouchers, the occurrences and the summary are those of the new period.
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagMestre));
    f->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 2, 1)));
    // The jump passes over the pages between, so the form itself has to reload their lists for the
    // new dates before it works out the closing.
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagFechamentoCaixa));
    const QString ambos = Figuras(f);
    EXPECT_TRUE(ambos.contains(QStringLiteral("0002 - CENTRO 35 -1"))) << ambos.toStdString();

    TFDemoMovimentoFinanceiro* novo = Form(QDate(2026, 2, 1));
    while (novo->Assistente->activePage() != novo->pagFechamentoCaixa)
        ASSERT_TRUE(novo->Assistente->selectNextPage());
    // Comparing every figure with a form that never held the March period catches leftovers in the
    // closing's lists that the check on the agency's row alone would not see.
    EXPECT_EQ(Figuras(novo), ambos) << "the same figures as a fresh run";

    // Straight from a fresh form's parameters to the summary: its inputs come first.
    TFDemoMovimentoFinanceiro* g = Form(QDate(2026, 3, 1));
    // On this form no page has been visited yet, so a summary with values proves that the jump
    // loaded the vouchers and occurrences before adding them up.
    ASSERT_TRUE(g->Assistente->setActivePage(g->pagResumo));
    EXPECT_EQ(Linhas(*g->cdsResumo, {"Emissor", "ValorPago", "ValorOcorrencia"}), QStringLiteral("0002 - CENTRO 10 3"));
}

} // namespace
