// The automatic generation against the test server on a fixed day (31 January): which contracts
// are due under each billing option and which of their requisitions go, the total by the invoice's
// rule, the titles of the payment plan with their due dates past the month's end and shares adding
// up to the total, numbers in the type's sequence, and a run that fails or is cancelled leaving
// nothing behind.

#include "GeracaoFatura.h"

#include "Exception.h"

#include "faturas_apoio.h"

namespace financeiro {
namespace {

class GeracaoFaturas : public FaturaTeste {
protected:
    void SetUp() override
    {
        FaturaTeste::SetUp();
        C().ExecuteDirect(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-01-31 10:00:00')"));
    }
    static int ContratoOpcao(int numero, const char* opcao, int dias = 0)
    {
        const int c = ContratoFat(STipoTerceiros, numero);
        Exec(QStringLiteral("UPDATE Contrato SET OpcaoFaturamento = :O, DiasFatRequisicao = :D WHERE Id = :C"),
             {{"O", QString::fromUtf8(opcao)}, {"D", dias}, {"C", c}});
        return c;
    }
    static int ReqEm(int contrato, const char* valor, const char* emissao)
    {
        const int r = Req(contrato, 1, valor);
        Exec(QStringLiteral("UPDATE Requisicao SET DataEmissao = :E WHERE Id = :R"),
             {{"E", QString::fromLatin1(emissao)}, {"R", r}});
        return r;
    }
    // The fixture's requisitions are issued in March: these before the fixed day.
    static void Emitidas() { Exec(QStringLiteral("UPDATE Requisicao SET DataEmissao = '2026-01-02'")); }
    static QList<int> Ids(const std::vector<TContratoAFaturar>& lista)
    {
        QList<int> r;
        for (const TContratoAFaturar& c : lista)
            r << c.Contrato_Id;
        return r;
    }
};

TEST_F(GeracaoFaturas, ContratosDevidosPorOpcao)
{
    // Two fixed dates past: listed once; one in the future only: not due.
    const int fixa = ContratoOpcao(1, "Data fixa");
    Exec(QStringLiteral("INSERT INTO FatDataFixa (Contrato_Id, DataFaturamento) VALUES (:C, '2026-01-10'),"
                        " (:C, '2026-01-31')"),
         {{"C", fixa}});
    ReqEm(fixa, "10", "2026-01-05");
    const int futura = ContratoOpcao(2, "Data fixa");
    Exec(QStringLiteral("INSERT INTO FatDataFixa (Contrato_Id, DataFaturamento) VALUES (:C, '2026-02-01')"),
         {{"C", futura}});
    ReqEm(futura, "10", "2026-01-05");
    // The 31st of each month falls due today; the 30th did yesterday.
    const int dia = ContratoOpcao(3, "Dia x de cada mês");
    Exec(QStringLiteral("INSERT INTO FatDiaMes (Contrato_Id, Dia) VALUES (:C, 31)"), {{"C", dia}});
    ReqEm(dia, "10", "2026-01-05");
    // Every 10 days: only the requisitions 10 days old or more.
    const int dias = ContratoOpcao(4, "A cada x dias", 10);
    const int velha = ReqEm(dias, "10", "2026-01-21");
    ReqEm(dias, "10", "2026-01-22");
    const int jovem = ContratoOpcao(5, "A cada x dias", 10);
    ReqEm(jovem, "10", "2026-01-25");
    // Not checked, cancelled or on an invoice that is not cancelled: nothing to bill.
    const int nada = ContratoOpcao(6, "A cada x dias");
    Exec(QStringLiteral("UPDATE Requisicao SET Conferida = 0 WHERE Id = :R"), {{"R", ReqEm(nada, "10", "2026-01-05")}});
    const int faturada = ReqEm(nada, "10", "2026-01-05");
    NovaFatura(nada, {faturada});

    EXPECT_EQ(Ids(ContratosAFaturar(C(), {.Tipo = STipoTerceiros})), (QList<int>{fixa, dia, dias}));
    const auto requisicoes = RequisicoesAFaturar(C(), STipoTerceiros, {dias});
    ASSERT_EQ(requisicoes.size(), 1U);
    EXPECT_EQ(requisicoes[0].Requisicao_Id, velha);
    // The filters.
    EXPECT_EQ(Ids(ContratosAFaturar(C(), {.Tipo = STipoTerceiros, .Cliente_Id = 99})), QList<int>{});
    EXPECT_EQ(Ids(ContratosAFaturar(C(), {.Tipo = STipoTerceiros,
                                          .Empresa_Codigo = QStringLiteral("00001"),
                                          .Responsavel_Codigo = QStringLiteral("0001"),
                                          .Cliente_Id = kCliente})),
              (QList<int>{fixa, dia, dias}));
    EXPECT_EQ(Ids(ContratosAFaturar(C(), {.Tipo = STipoPassagemRequisitada})), QList<int>{});
}

TEST(DivisaoParcelas, SomaOTotal)
{
    const auto m = [](const char* t) { return *Currency::parse(std::string_view(t)); };
    struct Caso {
        const char* total;
        std::vector<const char*> percentuais;
        std::vector<const char*> parcelas;
    };
    for (const Caso& k :
         {Caso{"100.00", {"30", "70"}, {"30", "70"}},
          Caso{"100.00", {"33.33", "33.33", "33.34"}, {"33.33", "33.33", "33.34"}},
          Caso{"10.00", {"33.33", "33.33", "33.34"}, {"3.34", "3.33", "3.33"}},
          Caso{"0.05", {"50", "50"}, {"0.02", "0.03"}}, Caso{"100.005", {"50", "50"}, {"50", "50.01"}}}) {
        std::vector<Currency> p;
        for (const char* x : k.percentuais)
            p.push_back(m(x));
        const std::vector<Currency> r = DividirParcelas(m(k.total), p);
        ASSERT_EQ(r.size(), k.parcelas.size()) << k.total;
        for (std::size_t i = 0; i < r.size(); ++i)
            EXPECT_EQ(r[i], m(k.parcelas[i])) << k.total << " instalment " << i + 1;
    }
    EXPECT_TRUE(DividirParcelas(m("10"), {}).empty());
}

TEST_F(GeracaoFaturas, FaturasTitulosENumeros)
{
    const int a = ContratoOpcao(1, "A cada x dias");
    Exec(QStringLiteral("UPDATE Contrato SET Acrescimo = 10, TaxaAgenciamento = 1 WHERE Id = :C"), {{"C", a}});
    const int ra1 = Req(a, 2, "25");
    const int ra2 = Req(a, 0, "0");
    PassagemTemp(a, "0000000001", "40", ra2);
    PassagemTemp(a, "0000000002", "40", ra2, {}, "Cancelada");
    const int b = ContratoOpcao(2, "A cada x dias");
    const int rb = Req(b, 1, "0.05");
    NovaFatura(ContratoFat(STipoTerceiros, 3), {}); // number 1 of the type is taken
    Emitidas();

    const auto candidatos = ContratosAFaturar(C(), {.Tipo = STipoTerceiros});
    ASSERT_EQ(candidatos.size(), 2U);
    // (50 + the fee of 2 + 43 of the normal ticket) × 1.10.
    EXPECT_EQ(candidatos[0].Valor_Fatura, moeda("104.50"));
    int passos = 0;
    const QList<int> faturas = GerarFaturas(C(), STipoTerceiros, {b, a}, [&] { ++passos; });
    ASSERT_EQ(faturas.size(), 2);
    EXPECT_EQ(passos, 2);
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Numero, ' ', Contrato_Id = :B, ' ', StatusFatura, ' ', DataFatura,"
                             " ' ', CAST(ValorTotal AS CHAR)) FROM Fatura WHERE Id IN (:F1, :F2) ORDER BY Numero"),
              {{"B", b}, {"F1", faturas[0]}, {"F2", faturas[1]}}),
        QStringLiteral("2 1 Pendente 2026-01-31 0.0500|3 0 Pendente 2026-01-31 104.5000"))
        << "numbered in the order given";
    EXPECT_EQ(Lista(QStringLiteral("SELECT Requisicao_Id FROM FaturaItem WHERE Fatura_Id = :F ORDER BY Requisicao_Id"),
                    {{"F", faturas[1]}}),
              QStringLiteral("%1|%2").arg(ra1).arg(ra2));
    // 30 % at 30 days and 70 % at 60, past the month's end; the remainder of the rounding on the first.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(' ', Numero, DataLancamento, DataVencimento, CAST(Valor AS CHAR),"
                                   " Ativo, Historico) FROM ContaReceber WHERE Fatura_Id IN (:F1, :F2) ORDER BY Id"),
                    {{"F1", faturas[0]}, {"F2", faturas[1]}}),
              QStringLiteral("2.2-1 2026-01-31 2026-03-02 0.0100 0 Título gerado automaticamente.|"
                             "2.2-2 2026-01-31 2026-04-01 0.0400 0 Título gerado automaticamente.|"
                             "2.3-1 2026-01-31 2026-03-02 31.3500 0 Título gerado automaticamente.|"
                             "2.3-2 2026-01-31 2026-04-01 73.1500 0 Título gerado automaticamente."));
    // Generated invoices can be approved as they are.
    EXPECT_EQ(AprovarFatura(C(), faturas[1], 1).size(), 2);
    EXPECT_EQ(Ids(ContratosAFaturar(C(), {.Tipo = STipoTerceiros})), QList<int>{}) << "nothing left to bill";
    Q_UNUSED(rb);
}

TEST_F(GeracaoFaturas, RequisicaoDeVariosItensContaUmaVez)
{
    // Items of 2 × 25 and 3 × 2.50 with a fee of 1.50 a unit: 57.50 + 7.50; an item worth 0 is
    // still the requisition's value (its tickets not counted); a requisition of tickets only.
    const int a = ContratoOpcao(1, "A cada x dias");
    Exec(QStringLiteral("UPDATE Contrato SET TaxaAgenciamento = 1.5 WHERE Id = :C"), {{"C", a}});
    const int varios = Req(a, 2, "25");
    Exec(QStringLiteral("INSERT INTO RequisicaoItem (Requisicao_Id, Quantidade, Descricao, Valor) VALUES"
                        " (:R, 3, 'BAGAGEM', 2.5)"),
         {{"R", varios}});
    const int zero = Req(a, 1, "0");
    PassagemTemp(a, "0000000003", "40", zero);
    const int bilhetes = Req(a, 0, "0");
    PassagemTemp(a, "0000000004", "40", bilhetes);
    Emitidas();

    const auto candidatos = ContratosAFaturar(C(), {.Tipo = STipoTerceiros});
    ASSERT_EQ(candidatos.size(), 1U);
    // 57.50 + 7.50 + (0 + 1.50) + 43 of the ticket.
    EXPECT_EQ(candidatos[0].Valor_Fatura, moeda("109.50"));
    EXPECT_EQ(candidatos[0].NRequisicoes, 3);
    EXPECT_EQ(candidatos[0].Requisicoes, (std::vector<int>{varios, zero, bilhetes}));
    const QList<int> faturas = GerarFaturas(C(), STipoTerceiros, {a});
    ASSERT_EQ(faturas.size(), 1);
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT_WS(' ', Requisicao_Id, CAST(Fatura.ValorTotal AS CHAR)) FROM"
                             " FaturaItem JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id ORDER BY Requisicao_Id")),
        QStringLiteral("%1 109.5000|%2 109.5000|%3 109.5000").arg(varios).arg(zero).arg(bilhetes));
}

TEST_F(GeracaoFaturas, ContratoDeMuitasRequisicoesFaturaTodas)
{
    // 300 requisitions: more ids than the candidates' statement lists, read again by the run.
    const int a = ContratoOpcao(1, "A cada x dias");
    Exec(QStringLiteral("INSERT INTO Requisicao (Contrato_Id, NumeroManual, DataEmissao, Situacao, Confirmada,"
                        " Conferida) SELECT :C, CONCAT('M', seq), '2026-01-02', 'Normal', 1, 1 FROM seq_1_to_300"),
         {{"C", a}});
    Exec(QStringLiteral("INSERT INTO RequisicaoItem (Requisicao_Id, Quantidade, Descricao, Valor) SELECT Id, 1,"
                        " 'ITEM', 1 FROM Requisicao WHERE Contrato_Id = :C"),
         {{"C", a}});
    const auto candidatos = ContratosAFaturar(C(), {.Tipo = STipoTerceiros});
    ASSERT_EQ(candidatos.size(), 1U);
    EXPECT_EQ(candidatos[0].NRequisicoes, 300);
    EXPECT_EQ(candidatos[0].Valor_Fatura, moeda("300"));
    const QList<int> faturas = GerarFaturas(C(), STipoTerceiros, {a});
    ASSERT_EQ(faturas.size(), 1);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT Requisicao_Id), ' ', MIN(Fatura_Id) ="
                                   " MAX(Fatura_Id)) FROM FaturaItem")),
              QStringLiteral("300 300 1"));
    EXPECT_EQ(Ids(ContratosAFaturar(C(), {.Tipo = STipoTerceiros})), QList<int>{}) << "nothing left to bill";
}

TEST_F(GeracaoFaturas, FalhaOuCancelamentoNaoDeixaNada)
{
    const int a = ContratoOpcao(1, "A cada x dias");
    Req(a, 1, "10");
    const int b = ContratoOpcao(2, "A cada x dias");
    Req(b, 1, "10");
    Emitidas();
    const auto contagem = [] {
        return Lista(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM Fatura), ' ', (SELECT COUNT(*) FROM"
                                    " FaturaItem), ' ', (SELECT COUNT(*) FROM ContaReceber))"));
    };
    int passos = 0;
    EXPECT_THROW(GerarFaturas(C(), STipoTerceiros, {a, b},
                              [&] {
                                  if (++passos == 2)
                                      throw EAbort();
                              }),
                 EAbort);
    EXPECT_EQ(contagem(), QStringLiteral("0 0 0"));
    // A title the table refuses (a missing plan instalment's term) undoes the invoices too.
    Exec(QStringLiteral("UPDATE PlanoPagtoParcelas SET Prazo = -99999999 WHERE NParcela = 2"));
    EXPECT_ANY_THROW(GerarFaturas(C(), STipoTerceiros, {a, b}));
    EXPECT_EQ(contagem(), QStringLiteral("0 0 0"));
    EXPECT_FALSE(C().InTransaction());
}

} // namespace
} // namespace financeiro
