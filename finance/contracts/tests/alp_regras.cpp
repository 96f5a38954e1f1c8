// The ALP invoice's rules against the test server: the voucher value rule as a table, the totals
// with the contract's percentages, fee, commission and retention, the client's credits (offered
// once, taken once, a second invoice refused the credit another took), the approval's refusals,
// and the generation that leaves nothing behind when one voucher is refused.

#include "Faturas.h"

#include "alp_apoio.h"

namespace financeiro {
namespace {

using AlpRegras = AlpTeste;

struct TLinhaCaso {
    const char* tarifa;
    const char* seguro;
    const char* taxa;
    int quantidade;
    const char* desconto;
    const char* adicional;
};
struct TValorCaso {
    const char* nome;
    int idoso;
    std::vector<TLinhaCaso> linhas;
    const char* valor;
};

TEST_F(AlpRegras, ValorDaAlpPelaRegraUnica)
{
    const TValorCaso casos[] = {
        {"comum: tarifa, seguro, taxa, adicional menos desconto, vezes a quantidade",
         0,
         {{"100.00", "2.00", "3.00", 2, "10.00", "5.00"}},
         "200.00"},
        {"idoso: metade da tarifa menos o desconto, o resto inteiro",
         1,
         {{"100.00", "2.00", "3.00", 2, "10.00", "5.00"}},
         "110.00"},
        {"idoso: a soma das linhas arredondada a centavos",
         1,
         {{"33.33", "0", "0", 1, nullptr, nullptr}, {"33.35", "0", "0", 1, nullptr, nullptr}},
         "33.34"},
        {"comum: várias linhas sem arredondar",
         0,
         {{"10.125", "0", "0", 1, nullptr, nullptr}, {"20.0025", "0", "0", 2, nullptr, nullptr}},
         "50.13"},
        {"nulos contam zero", 0, {{nullptr, nullptr, "3.00", 1, nullptr, nullptr}}, "3.00"},
        {"idoso com nulos", 1, {{nullptr, "1.00", nullptr, 1, nullptr, nullptr}}, "1.00"},
        {"sem linhas", 0, {}, "0"},
    };
    int numero = 500;
    for (const TValorCaso& c : casos) {
        const int alp = Alp(requisicao, ++numero, c.idoso);
        for (const TLinhaCaso& l : c.linhas)
            Linha(alp, l.tarifa, l.seguro, l.taxa, l.quantidade, l.desconto, l.adicional);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Func_AlpValor(:A)"), {{"A", alp}}), moeda(c.valor)) << c.nome;
    }
    // The search and the look-up of the vouchers read the same value.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Func_AlpValor(Id) FROM Alp WHERE Numero IN (502, 503) ORDER BY Numero")),
              QStringLiteral("110|33,34"));
}

TEST_F(AlpRegras, TotaisComPercentuaisTaxaComissaoERetencao)
{
    Exec(QStringLiteral("UPDATE Contrato SET Acrescimo = 10, Desconto = 5, TaxaAgenciamento = 1.50,"
                        " PercentualComissao = 10, PercentualRetencao = 20, TipoCalculoRetencao = 'Total bruto',"
                        " DeduzirComissaoSobreRetencao = 1 WHERE Id = :C"),
         {{"C", contrato}});
    const int comum = Alp(requisicao, 501);
    Linha(comum, "100.00", "2.00", "3.00", 2);
    const int idoso = Alp(requisicao, 502, 1);
    Linha(idoso, "50.00", "0", "0", 1);
    const int f = FaturaAlp({comum, idoso});
    const TTotaisFaturaAlp t = AtualizarValorFaturaAlp(C(), f, moeda("20.00"));
    EXPECT_EQ(t.SubTotal, moeda("235.00"));
    EXPECT_EQ(t.TaxaEmbarque, moeda("6.00"));
    EXPECT_EQ(t.Seguro, moeda("4.00"));
    EXPECT_EQ(t.QtdPassagens, 3);
    EXPECT_EQ(t.Agenciamento, moeda("4.50"));
    // 235 × 1,10 × 0,95 + 4,50 − 20,00 (the credit shown).
    EXPECT_EQ(t.Total, moeda("230.075"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ValorTotal FROM Fatura WHERE Id = :F"), {{"F", f}}), moeda("230.075"));
    EXPECT_EQ(t.Retencao.Comissao, moeda("23.50"));
    EXPECT_EQ(t.Retencao.TotalReter, moeda("42.30"));

    // Percentages of another type count 0; an invoice without vouchers keeps its stored total.
    Exec(QStringLiteral("UPDATE Contrato SET TipoAcrescimo = 'Titulo', TipoDesconto = 'Titulo' WHERE Id = :C"),
         {{"C", contrato}});
    EXPECT_EQ(AtualizarValorFaturaAlp(C(), f, Currency()).Total, moeda("239.50"));
    const int vazia = FaturaAlp({});
    Exec(QStringLiteral("UPDATE Fatura SET ValorTotal = 12.34 WHERE Id = :F"), {{"F", vazia}});
    AtualizarValorFaturaAlp(C(), vazia, Currency());
    EXPECT_EQ(Valor(QStringLiteral("SELECT ValorTotal FROM Fatura WHERE Id = :F"), {{"F", vazia}}), moeda("12.34"));
}

TEST_F(AlpRegras, RetencaoPorTipoDeCalculo)
{
    struct {
        const char* tipo;
        bool deduzir;
        const char* reter;
    } casos[] = {
        {"Total bruto", false, "47.00"},   // 235 × 20 %
        {"Total bruto", true, "42.30"},    // (235 − 23,50) × 20 %
        {"Total liquido", false, "45.00"}, // (235 − 6 − 4) × 20 %
        {"Total liquido", true, "40.30"},  // (235 − 23,50 − 6 − 4) × 20 %
    };
    for (const auto& c : casos) {
        const TRetencaoFatura r = CalcularRetencaoFatura(moeda("235.00"), moeda("6.00"), moeda("4.00"), moeda("10"),
                                                         moeda("20"), QString::fromLatin1(c.tipo), c.deduzir);
        EXPECT_EQ(r.Comissao, moeda("23.50"));
        EXPECT_EQ(r.TotalReter, moeda(c.reter)) << c.tipo << ' ' << c.deduzir;
    }
}

TEST_F(AlpRegras, CreditoOferecidoUmaVezETomadoUmaVez)
{
    const int alp = Alp(requisicao, 501);
    const int linha = Linha(alp, "100.00", "0", "0", 2);
    const int devolvida = Emitida(linha, "0000000011", "ANA");
    Emitida(linha, "0000000012", "BIA");
    Devolver(devolvida, "30.00", "10.00");
    // A refund that was cancelled gives no credit.
    const int cancelada = Emitida(linha, "0000000013", "CAIO");
    Devolver(cancelada, "50.00", "0");
    Exec(QStringLiteral("INSERT INTO DevolucaoPassagemCancel (DevolucaoPassagem_Id) SELECT DevolucaoPassagem_Id"
                        " FROM DevolucaoPassagemItem WHERE MVDQA50_Id = :B"),
         {{"B", cancelada}});

    EXPECT_TRUE(OferecerCreditos(C(), kCliente, Currency()).isEmpty()) << "nothing for an invoice without value";
    const QList<TCreditoFaturaAlp> a = OferecerCreditos(C(), kCliente, moeda("200"));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].Valor, moeda("40.00"));
    EXPECT_EQ(OferecerCreditos(C(), kCliente, moeda("200")).size(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RequisitadaFaturaCredito")), 1) << "one row per ticket";
    EXPECT_TRUE(OferecerCreditos(C(), 999, moeda("200")).isEmpty()) << "another client's";

    // Two invoices were offered the same credit; the first approval takes it, the second stops.
    const int f1 = FaturaAlp({alp});
    const int outra = Alp(requisicao, 502);
    Linha(outra, "100.00", "0", "0", 1);
    const int f2 = FaturaAlp({outra});
    AtualizarValorFaturaAlp(C(), f1, a[0].Valor);
    AtualizarValorFaturaAlp(C(), f2, a[0].Valor);
    TituloFat(f1, "160.00");
    TituloFat(f2, "60.00");
    auto segunda = KyTestDb::instance().connect();
    AprovarFaturaAlp(*segunda, f1, 1, a);
    EXPECT_EQ(Erro([&] { AprovarFaturaAlp(C(), f2, 1, a); }),
              QStringLiteral("O crédito %1 já foi aplicado em outra fatura.").arg(a[0].Id));
    EXPECT_EQ(Situacao(f2), SFaturaPendente);
    EXPECT_EQ(Ativos(f2), QStringLiteral("0")) << "nothing of the refused approval stays";
    EXPECT_EQ(Lista(QStringLiteral("SELECT Fatura_Id FROM RequisitadaFaturaCredito")), QString::number(f1));
    EXPECT_TRUE(OferecerCreditos(C(), kCliente, moeda("200")).isEmpty()) << "a taken credit is no longer offered";

    // Back to pending keeps it; freeing the invoice's credits offers it again.
    VoltarFaturaPendente(C(), f1);
    DesvincularCreditos(C(), f1, {});
    EXPECT_EQ(OferecerCreditos(C(), kCliente, moeda("200")).size(), 1);
}

TEST_F(AlpRegras, AprovacaoRecusada)
{
    const int alp = Alp(requisicao, 501);
    Linha(alp, "100.00", "0", "0", 1);
    const int f = FaturaAlp({alp});
    AtualizarValorFaturaAlp(C(), f, Currency());

    EXPECT_EQ(Erro([&] { AprovarFaturaAlp(C(), f, 1, {}); }), SMsgTotalParcelasFatura) << "no titles";
    const int titulo = TituloFat(f, "100.01");
    EXPECT_EQ(Erro([&] { AprovarFaturaAlp(C(), f, 1, {}); }), SMsgTotalParcelasFatura) << "one cent apart";

    // Credits above the rest leave a negative total.
    AtualizarValorFaturaAlp(C(), f, moeda("150.00"));
    EXPECT_EQ(Erro([&] { AprovarFaturaAlp(C(), f, 1, {}); }), SMsgFaturaNegativa);
    AtualizarValorFaturaAlp(C(), f, Currency());

    // The voucher on another invoice that is not cancelled.
    const int outra = FaturaAlp({alp});
    Exec(QStringLiteral("UPDATE ContaReceber SET Valor = 100.004 WHERE Id = :T"), {{"T", titulo}});
    EXPECT_EQ(Erro([&] { AprovarFaturaAlp(C(), f, 1, {}); }), QStringLiteral("Alp Nº 501 já faturada."));
    Exec(QStringLiteral("UPDATE Fatura SET StatusFatura = 'Cancelada' WHERE Id = :F"), {{"F", outra}});

    // A voucher of another contract.
    const int contrato2 = ContratoFat(STipoPassagemRequisitada, 701);
    const int alheia = Alp(Requisicao(contrato2, 0, "0", 1), 601);
    Exec(QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) VALUES (:F, :A)"),
         {{"F", f}, {"A", alheia}});
    EXPECT_EQ(Erro([&] { AprovarFaturaAlp(C(), f, 1, {}); }), SMsgRequisicoesOutroContrato);
    Exec(QStringLiteral("DELETE FROM RequisitadaFaturaItem WHERE ALP_Id = :A"), {{"A", alheia}});

    // Less than half a cent apart passes; the titles become active.
    EXPECT_EQ(AprovarFaturaAlp(C(), f, 1, {}), QList<int>{titulo});
    EXPECT_EQ(Situacao(f), SFaturaAprovada);
    EXPECT_EQ(Ativos(f), QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { AprovarFaturaAlp(C(), f, 1, {}); }), SMsgFaturaJaConfirmada);
    // An approved invoice keeps its total whatever credit is shown.
    AtualizarValorFaturaAlp(C(), f, moeda("40.00"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ValorTotal FROM Fatura WHERE Id = :F"), {{"F", f}}), moeda("100.00"));
}

TEST_F(AlpRegras, ItemRecusado)
{
    const int alp = Alp(requisicao, 501);
    Linha(alp, "100.00", "0", "0", 1);
    const int f = FaturaAlp({alp});
    EXPECT_EQ(Erro([&] { IncluirAlpFatura(C(), f, alp); }), SMsgAlpJaInclusa);
    const int naoConfirmada = Alp(requisicao, 502);
    Exec(QStringLiteral("UPDATE Alp SET Confirmada = 0 WHERE Id = :A"), {{"A", naoConfirmada}});
    EXPECT_EQ(Erro([&] { IncluirAlpFatura(C(), f, naoConfirmada); }),
              QStringLiteral("ALP já faturada ou não registrada no sistema: 502"));
    const int livre = Alp(requisicao, 503);
    IncluirAlpFatura(C(), f, livre);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RequisitadaFaturaItem WHERE RequisitadaFatura_Id = :F"),
                     {{"F", f}}),
              2);
}

TEST_F(AlpRegras, GeracaoInteiraOuNada)
{
    const int a = Alp(requisicao, 501);
    Linha(a, "100.00", "2.00", "3.00", 1);
    const int b = Alp(requisicao, 502, 1);
    const int linha = Linha(b, "80.00", "0", "0", 2);
    Devolver(Emitida(linha, "0000000021", "ANA"), "25.00", "0");
    // A voucher an approved invoice holds.
    const int faturada = Alp(requisicao, 503);
    Linha(faturada, "10.00", "0", "0", 1);
    Exec(QStringLiteral("UPDATE Fatura SET StatusFatura = 'Aprovada' WHERE Id = :F"), {{"F", FaturaAlp({faturada})}});
    const int faturas = Contar(QStringLiteral("SELECT COUNT(*) FROM Fatura"));

    EXPECT_EQ(Erro([&] {
                  GerarFaturaAlp(C(), contrato, {a, faturada});
              }),
              QStringLiteral("ALP já faturada ou não registrada no sistema: 503"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Fatura")), faturas);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RequisitadaFaturaItem WHERE ALP_Id = :A"), {{"A", a}}), 0);

    const TFaturaAlpGerada g = GerarFaturaAlp(C(), contrato, {a, b});
    ASSERT_EQ(g.Creditos.size(), 1);
    EXPECT_EQ(g.Creditos[0].Valor, moeda("25.00"));
    // 105 + 80 (the elderly half of 2 × 80) − 25 of credit, in plan 2's 30 % and 70 %.
    EXPECT_EQ(Valor(QStringLiteral("SELECT ValorTotal FROM Fatura WHERE Id = :F"), {{"F", g.Fatura_Id}}),
              moeda("160.00"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, '=', Valor, '/', Ativo) FROM ContaReceber WHERE Fatura_Id"
                                   " = :F ORDER BY Id"),
                    {{"F", g.Fatura_Id}}),
              QStringLiteral("1.2-1=48.0000/0|1.2-2=112.0000/0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(StatusFatura, ' ', Numero) FROM Fatura WHERE Id = :F"),
                    {{"F", g.Fatura_Id}}),
              QStringLiteral("Pendente 2"));
    // Approving with the offered credit: it is taken, the totals agree.
    AprovarFaturaAlp(C(), g.Fatura_Id, 1, g.Creditos);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Fatura_Id FROM RequisitadaFaturaCredito")), QString::number(g.Fatura_Id));
}

} // namespace
} // namespace financeiro
