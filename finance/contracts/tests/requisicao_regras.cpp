// The requisition's rules against the test server: the contract's remaining balance as a table
// (itineraries in place of the total, vouchers, loose requisitions), confirmation at the exact
// balance and of a zero-total contract, two workstations confirming against one contract, the
// reversal under each invoice situation, the numbering of generated requisitions per section
// (two workstations at once), and the ticket list's four sources.

#include "PassagemRequisitada.h"
#include "Requisicoes.h"

#include "KyDBClient.h"
#include "SqlTransaction.h"

#include "requisicao_apoio.h"
#include "KyTravas.h"

#include <atomic>
#include <thread>

namespace financeiro {
namespace {

// Fixture for the database tests below, built on RequisicaoTeste. It adds only a builder for
// vouchers, whose flags each switch off one of the conditions under which a voucher uses up a
// contract's balance.
class Regras : public RequisicaoTeste {
protected:
    // A voucher of the requisition: confirmed and numbered unless told, one line of quantity 2 at fare
    // 50.00 + insurance 2.00 + boarding 3.00 + add-on 1.00 − discount 6.00 (100.00 in all).
    static void Alp(int requisicao, bool confirmada = true, bool numerada = true, bool devolvida = false)
    {
        // The number is derived from the requisition, so two numbered vouchers of one requisition
        // share it; an unnumbered voucher gets NULL rather than 0.
        Exec(QStringLiteral(
                 "INSERT INTO Alp (Numero, Tipo, Requisicao_Id, Confirmada) VALUES (:N, 'Requisitada', :R, :C)"),
             {{"N", numerada ? Variant(requisicao * 10) : Variant::null()},
              {"R", requisicao},
              {"C", confirmada ? 1 : 0}});
        // The new id has to be read before the next INSERT, because the line below hangs on the
        // voucher and the add-on and discount hang on the line.
        const int alp = kyforms::UltimoId();
        Exec(QStringLiteral("INSERT INTO AlpPassagem (ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade)"
                            " VALUES (:A, 50, 2, 3, 2)"),
             {{"A", alp}});
        const int linha = kyforms::UltimoId();
        // Add-on and discount are rows of their own, per unit like the fare: (50 + 2 + 3 + 1 − 6)
        // × 2 = 100.00. Taking them once for the whole line would give 105.00 instead.
        Exec(QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (:L, 1)"), {{"L", linha}});
        Exec(QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Valor) VALUES (:L, 6)"), {{"L", linha}});
        // A voucher counts as returned through the mere existence of a row here; its own row keeps
        // the confirmed flag and the number.
        if (devolvida)
            Exec(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (:A)"), {{"A", alp}});
    }
};

// Each row builds its situation on a fresh contract of 1000.00, so the rows do not influence each
// other and the expected value can be worked out from that row alone.
TEST_F(Regras, SaldoRestanteComoTabela)
{
    const struct {
        const char* nome;
        std::function<void(int)> preparar;
        const char* restante;
    } casos[] = {
        {"sem itinerários vale o total", [](int) {}, "1000.00"},
        {"itinerários no lugar do total, cada um arredondado",
         [](int c) {
             // 3 × 200.00 = 600.00, and 33.335 rounds up to 33.34, which gives 633.34. The
             // contract's own 1000.00 plays no part once an itinerary exists.
             Itinerario(c, 3, "200.00");
             Itinerario(c, 1, "33.335");
         },
         "633.34"},
        {"requisições confirmadas sem ALP",
         [](int c) {
             // Quantity times value is taken off: 1000.00 − 2 × 150.00 = 700.00. The second
             // requisition is unconfirmed, so its 999.00 uses nothing.
             Requisicao(c, 2, "150.00", 1);
             Requisicao(c, 1, "999.00", 0);
         },
         "700.00"},
        {"ALPs confirmadas, numeradas e não devolvidas; a requisição delas não conta de novo",
         [](int c) {
             // Only the first of the four vouchers counts, which gives 1000.00 − 100.00 = 900.00.
             // The others fail one condition each: not confirmed, no number, returned. The
             // requisition's own 500.00 is left out because it has vouchers; counted as well, the
             // balance would be 400.00.
             const int r = Requisicao(c, 1, "500.00", 1);
             Alp(r);
             Alp(r, false);
             Alp(r, true, false);
             Alp(r, true, true, true);
         },
         "900.00"},
        {"pode ficar negativo", [](int c) { Requisicao(c, 3, "400.00", 1); }, "-200.00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int c = ContratoPR("1000.00");
        caso.preparar(c);
        EXPECT_EQ(SaldoRestanteContrato(C(), c), moeda(caso.restante));
    }
    // An id without a contract yields a zero amount and no exception, so a caller cannot tell it
    // from a contract that is used up.
    EXPECT_EQ(SaldoRestanteContrato(C(), 999999), Currency()) << "no contract, no balance";
}

TEST_F(Regras, ConfirmarNoSaldoExatoETotalZero)
{
    // After the confirmed 400.00 there are 600.00 left. The two candidates sit on either side of
    // that limit: 600.01 is one cent over, 2 × 300.00 hits it exactly.
    const int c = ContratoPR("1000.00");
    Requisicao(c, 1, "400.00", 1);
    const int maior = Requisicao(c, 1, "600.01");
    const int exata = Requisicao(c, 2, "300.00");
    EXPECT_FALSE(ConfirmarRequisicao(C(), maior));
    // A refusal is a false return, not an exception, and it leaves both flags at 0. The sum checks
    // the two columns at once.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada + Conferida FROM Requisicao WHERE Id = :R"), {{"R", maior}}), 0);
    EXPECT_TRUE(ConfirmarRequisicao(C(), exata)) << "balance − total = 0";
    // Confirming sets two flags and writes one history row for each, in this order.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Atributo, '=', Valor) FROM Historico.Historico"
                                   " WHERE Entidade = 'Requisicao' AND Chave = :R ORDER BY Id"),
                    {{"R", exata}}),
              QStringLiteral("Confirmada=1|Conferida=1"));
    // Confirmed again, its own items already count among the loose requisitions.
    EXPECT_FALSE(ConfirmarRequisicao(C(), exata));

    // A total of 0 means that no limit applies, not that nothing is available: 5 × 1000.00 passes
    // here.
    const int zero = ContratoPR("0");
    const int r = Requisicao(zero, 5, "1000.00");
    EXPECT_TRUE(ConfirmarRequisicao(C(), r)) << "a contract of total 0 is never short";
    // A generated requisition is frozen.
    const int gerada = Requisicao(zero, 0, "0", 0, QStringLiteral("0001000001"));
    // Unlike a lack of balance, which returns false, a requisition that already carries a
    // generated number is refused with an exception.
    EXPECT_EQ(Erro([&] { ConfirmarRequisicao(C(), gerada); }), SMsgNaoPermitidoAlterar);
}

TEST_F(Regras, TwoWorkstationsConfirmAgainstOneBalance)
{
    // Each requisition fits the 1000.00 alone, but together they need 1200.00. Exactly one may
    // pass, whatever the timing.
    const int c = ContratoPR("1000.00");
    const int r1 = Requisicao(c, 1, "600.00");
    const int r2 = Requisicao(c, 1, "600.00");
    // Two connections of their own are needed: a lock held by one session never blocks that same
    // session.
    auto a = KyTestDb::instance().connect();
    auto b = KyTestDb::instance().connect();
    // The explicit transaction keeps the first confirmation's lock on the contract until the
    // Commit below; without it the second would have nothing to wait for.
    a->StartTransaction();
    EXPECT_TRUE(ConfirmarRequisicao(*a, r1));
    std::atomic<bool> pronto = false;
    // Starts as true so that the false expected at the end can only come from the call itself.
    bool segunda = true;
    std::thread outra([&] {
        segunda = ConfirmarRequisicao(*b, r2);
        pronto = true;
    });
    // Expectations are used here rather than assertions: an ASSERT would leave the test with the
    // thread still joinable, and destroying such a std::thread ends the program.
    EXPECT_TRUE(KyEsperarTravas()) << "the second waits for the first's lock on the contract";
    EXPECT_FALSE(pronto);
    // The commit has to come before the join, since the thread cannot finish while the first
    // transaction holds the lock.
    a->Commit();
    outra.join();
    // The plain bool may be read only after the join, which orders the thread's write before this
    // read. The second finds 400.00 left for its 600.00.
    EXPECT_FALSE(segunda) << "and then sees the balance the first used";
    EXPECT_EQ(Lista(QStringLiteral("SELECT Confirmada FROM Requisicao WHERE Contrato_Id = :C ORDER BY Id"), {{"C", c}}),
              QStringLiteral("1|0"));
}

TEST_F(Regras, EstornarSegundoAsFaturas)
{
    // With a total of 0 the balance has no say, so the invoices alone decide the outcome.
    const int c = ContratoPR("0");
    const struct {
        std::vector<const char*> faturas;
        bool recusa;
    } casos[] = {
        {{}, false},
        {{"Pendente"}, false},
        {{"Cancelada"}, false},
        {{"Aprovada"}, true},
        // Any approved invoice refuses, whichever comes first.
        {{"Cancelada", "Aprovada"}, true},
    };
    for (const auto& caso : casos) {
        // Every row gets its own confirmed requisition, so the invoices of earlier rows do not
        // reach it.
        const int r = Requisicao(c, 1, "10.00", 1);
        for (const char* f : caso.faturas)
            Fatura(r, f);
        SCOPED_TRACE(caso.faturas.empty() ? "sem fatura" : caso.faturas.back());
        // Erro returns the message of the exception, or an empty optional when the call went
        // through.
        const auto erro = Erro([&] { EstornarRequisicao(C(), r); });
        if (caso.recusa)
            EXPECT_EQ(erro, QStringLiteral("Não é possivel estornar a requisição. \rExiste vinculo com fatura."));
        else
            EXPECT_FALSE(erro.has_value());
        // The sum is 2 when the reversal was refused and both flags stayed set, and 0 when both
        // were cleared.
        EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada + Conferida FROM Requisicao WHERE Id = :R"), {{"R", r}}),
                  caso.recusa ? 2 : 0);
    }
}

TEST_F(Regras, NumberingPerSection)
{
    const int c = ContratoPR("0");
    // A typed number, another section's and a longer code's do not count.
    Exec(QStringLiteral("INSERT INTO Requisicao (Contrato_Id, Numero) VALUES (:C, '0018000041'), (:C, '00011'),"
                        " (:C, '000X000077')"),
         {{"C", c}});
    // The first ticket is free and passed to the generation, the second is free but not passed,
    // and the third is passed although it already belongs to a requisition.
    const int t1 = PassagemTemp(c, "0000000001", "10");
    const int t2 = PassagemTemp(c, "0000000002", "10");
    const int outra = PassagemTemp(c, "0000000003", "10", Requisicao(c, 0, "0"));
    // A number is the four-character section followed by a six-digit counter. None of the rows
    // above counts for section 0001, so it starts at 000001.
    const TRequisicaoGerada primeira = GerarRequisicao(C(), c, QStringLiteral("0001"), {t1, outra});
    EXPECT_EQ(primeira.Numero, QStringLiteral("0001000001")) << "the first of a section";
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Id, ':', IFNULL(Requisicao_Id, '-')) FROM PassagemTemp ORDER BY Id")),
              QStringLiteral("%1:%2|%3:-|%4:%5")
                  .arg(t1)
                  .arg(primeira.Id)
                  .arg(t2)
                  .arg(outra)
                  .arg(Texto(QStringLiteral("SELECT Requisicao_Id FROM PassagemTemp WHERE Id = :T"), {{"T", outra}})))
        << "a ticket of another requisition stays there";
    // The pieces run together: situation Normal, both flags 0, type Outros, and 1 for an issue
    // date equal to the database's current date.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Situacao, Confirmada, Conferida, Tipo, DataEmissao = CURRENT_DATE)"
                                   " FROM Requisicao WHERE Id = :R"),
                    {{"R", primeira.Id}}),
              QStringLiteral("Normal00Outros1"));
    // The counter continues from the section's highest number, 41 to 42, independently of section
    // 0001. An empty ticket list still creates a requisition.
    EXPECT_EQ(GerarRequisicao(C(), c, QStringLiteral("0018"), {}).Numero, QStringLiteral("0018000042"));
    EXPECT_EQ(GerarRequisicao(C(), c, QStringLiteral("0001"), {}).Numero, QStringLiteral("0001000002"));

    // Two workstations of one section at once: the second waits and takes the next number.
    auto a = KyTestDb::instance().connect();
    auto b = KyTestDb::instance().connect();
    // The transaction stays open after the first number is drawn, so the second connection can
    // neither see that number nor draw the same one.
    a->StartTransaction();
    const TRequisicaoGerada n1 = GerarRequisicao(*a, c, QStringLiteral("0001"), {});
    std::atomic<bool> pronto = false;
    TRequisicaoGerada n2;
    std::thread segunda([&] {
        n2 = GerarRequisicao(*b, c, QStringLiteral("0001"), {});
        pronto = true;
    });
    EXPECT_TRUE(KyEsperarTravas()) << "the second waits for the first's numbering lock";
    EXPECT_FALSE(pronto);
    a->Commit();
    segunda.join();
    // Section 0001 already stands at 2, so the two get 3 and 4. The thread's result is read only
    // after the join.
    EXPECT_EQ(n1.Numero + QLatin1Char(' ') + n2.Numero, QStringLiteral("0001000003 0001000004"));
}

TEST_F(Regras, GeracaoQueFalhaNaoDeixaNada)
{
    const int c = ContratoPR("0");
    const int t = PassagemTemp(c, "0000000001", "10");
    // The trigger fires on UPDATE only, so the ticket above can still be inserted. The generation
    // then breaks when it links the ticket, after the point where a requisition may already have
    // been written.
    Exec(QStringLiteral("CREATE TRIGGER trgFalhaPassagemTemp BEFORE UPDATE ON PassagemTemp FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'"));
    EXPECT_EQ(Erro([&] { GerarRequisicao(C(), c, QStringLiteral("0001"), {t}); }), SMsgProblemasCriacao);
    // The whole table is counted, which works because nothing else in this test creates a
    // requisition.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Requisicao")), 0);
}

TEST_F(Regras, SaldoDoItinerarioDoContrato)
{
    // Total 1000.00, itineraries 3 × 200.00, loose tickets 300.00 (an itinerary's ticket is not loose).
    const int c = ContratoPR("1000.00");
    // 600.00 in itineraries plus 300.00 in loose tickets leaves 100.00. Were the 500.00 ticket of
    // the itinerary counted too, the contract would already be over its total.
    const int i = Itinerario(c, 3, "200.00");
    PassagemTemp(c, "0000000001", "200.00");
    PassagemTemp(c, "0000000002", "100.00");
    PassagemTemp(c, "0000000003", "500.00", {}, i);
    // The last two arguments are unit value and quantity: 900.00 + 150.00 exceeds 1000.00, while
    // the 100.00 below fills it exactly and passes.
    EXPECT_EQ(Erro([&] { VerificarSaldoItinerario(C(), c, moeda("150.00"), 1); }), SMsgSaldoInsuficiente);
    EXPECT_FALSE(Erro([&] { VerificarSaldoItinerario(C(), c, moeda("100.00"), 1); })) << "1000.00 = 1000.00";
    // 2 × 50.003 = 100.006, which rounds to 100.01 and no longer fits. Rounding the unit value
    // first would give 100.00 and let it through.
    EXPECT_EQ(Erro([&] { VerificarSaldoItinerario(C(), c, moeda("50.003"), 2); }), SMsgSaldoInsuficiente)
        << "the request rounded: 100.01";
    // A contract without a total has no limit here either.
    EXPECT_FALSE(Erro([&] { VerificarSaldoItinerario(C(), ContratoPR("0"), moeda("99999"), 9); }));

    // With states, both ends must lie in them.
    EXPECT_FALSE(Erro([&] { VerificarUFsItinerario(C(), c, 1, 18); })) << "no state: any";
    Exec(QStringLiteral("INSERT INTO PassagemRequisitadaUF (Contrato_Id, UF_Id) VALUES (:C, 1)"), {{"C", c}});
    // The same pair of sections that passed with no state registered is refused once only one
    // state is, and the message lists the registered states by their abbreviation.
    EXPECT_EQ(Erro([&] { VerificarUFsItinerario(C(), c, 1, 18); }),
              QStringLiteral("Os seccionamentos devem ser desta(s) unidade(s) federativa(s): PR."));
    Exec(QStringLiteral("INSERT INTO PassagemRequisitadaUF (Contrato_Id, UF_Id) VALUES (:C, 2)"), {{"C", c}});
    // With the second state registered both ends are covered; they need not lie in the same state.
    EXPECT_FALSE(Erro([&] { VerificarUFsItinerario(C(), c, 1, 18); }));
}

// Plain arithmetic without a database, hence TEST and not the fixture: fare + insurance + add-on −
// the fourth amount. The third row shows that four decimals are kept (35.1234 + 0.0001 − 0.1235 =
// 35.0000), the last that the result is not held at zero.
TEST(ValorItinerario, Tabela)
{
    const struct {
        const char *tarifa, *seguro, *adicional, *recurso, *valor;
    } casos[] = {
        {"100.00", "2.50", "1.00", "10.00", "93.50"},
        {"100.00", "0", "0", "0", "100.00"},
        {"35.1234", "0.0001", "0", "0.1235", "35.0000"},
        {"10.00", "0", "0", "12.00", "-2.00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorItinerario(moeda(c.tarifa), moeda(c.seguro), moeda(c.adicional), moeda(c.recurso)),
                  moeda(c.valor))
            << c.tarifa;
}

TEST_F(Regras, PassagensDasQuatroOrigens)
{
    const int c = ContratoPR("0");
    const int r = Requisicao(c, 0, "0");
    Exec(QStringLiteral("UPDATE Seccionamento SET Pessoa_Id_Emitente = 10 WHERE Id = 1"));
    // The ids are fixed so that later statements can refer to them. The requisition's id is put in
    // as text, which is harmless because it is an integer and the sequence :R occurs nowhere else
    // in these statements. Sale 503 is not confirmed, so its item 72 must not show up in the list.
    for (const char* sql : {
             "INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL'), ('02', 'REQUISITADA')",
             "INSERT INTO Venda (Id, Tipo, Confirmada, Seccionamento_Id) VALUES (501, 'BPe', 1, 1), (502, 'Web', 1, 1),"
             " (503, 'Web', 0, 1)",
             "INSERT INTO VendaRequisicao (Venda_Id, Requisicao_Id) VALUES (501, :R), (502, :R), (503, :R)",
             "INSERT INTO KyPassagem.Gateway (Id, Description, Category, Type) VALUES (7, 'DISTRIBUSION', 'road', "
             "'api')",
             "INSERT INTO KyPassagem.VendaItemGateway (Id, VendaId, Gateway_Id, Localizador, DistribusionBookingNumber,"
             " NumeroBilhete, DataHoraCriacao, Pessoa_Id_EmpresaViagem) VALUES"
             " (71, 502, 7, ' LOC1 ', 'BK-9', '777', '2026-03-03 10:00:00', 10),"
             " (72, 503, 7, 'LOC2', 'BK-8', '778', '2026-03-03 10:00:00', 10)",
             "INSERT INTO KyPassagem.VendaItemComponente (VendaItem_Id, Tipo, Valor) VALUES (71, 'tariff', 90),"
             " (71, 'boarding_fee', 5), (71, 'toll', 2), (71, 'administrate_tax', 1), (71, 'service_charge', 3),"
             " (71, 'insurance', 100)",
             "INSERT INTO KyPassagem.VendaItemCancelamento (VendaItem_Id, ValorDinheiro, ValorCredito)"
             " VALUES (71, 40, 10)",
         })
        Exec(QString::fromUtf8(sql).replace(QStringLiteral(":R"), QString::number(r)));
    // A BP-e ticket with its complement, a discount and a refund; a voucher's ticket.
    const int bpe = Bilhete("BPE", "1", "0000000101", "2026-03-01", "01", "80.00");
    Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (501, :B)"), {{"B", bpe}});
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)"
                        " VALUES (:B, 3, 2)"),
         {{"B", bpe}});
    // The discount row carries no ticket id; it names the ticket by company, model, series and
    // number. Model and series are therefore left-padded to 10 and 5 characters.
    Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                        " ValorDesconto) VALUES (1, '00001', LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), '0000000101',"
                        " 'Efetivo', 8)"));
    // The refunded amount in the list is cash plus credit: 20 + 5 = 25 here, 40 + 10 = 50 for the
    // online item.
    Exec(QStringLiteral(
             "INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id, ValorDinheiro, ValorCredito)"
             " VALUES (1, :B, 20, 5)"),
         {{"B", bpe}});
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'D' WHERE Id = :B"), {{"B", bpe}});
    Exec(QStringLiteral(
             "INSERT INTO Alp (Id, Numero, Tipo, Requisicao_Id, Confirmada) VALUES (61, 61, 'Requisitada', :R,"
             " 1)"),
         {{"R", r}});
    Exec(QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Tarifa, Quantidade) VALUES (62, 61, 50, 1)"));
    const int daAlp = Bilhete("ALP", "2", "0000000102", "2026-03-02", "02", "50.00");
    Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (62, :B)"), {{"B", daAlp}});
    PassagemTemp(c, "0000000103", "70.00", r);

    // The list needs its fields before the copy can fill them, so the three calls keep this order.
    const auto q = AbrirPassagensRequisicao(C(), r);
    TKyClientDataSet lista;
    CriarListaPassagensRequisicao(lista);
    CopiarPassagensRequisicao(*q, lista);
    // Each row becomes one line of text. An empty sale id shows as two spaces in a row, while the
    // gap before the series of the BPE and ALP tickets is its padding, which the list keeps. The
    // locator, stored with blanks around it, arrives trimmed.
    QStringList linhas;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        QStringList l;
        for (const char* f : {"Codigo", "Empresa", "Modelo", "Serie", "Bilhete", "DataVenda", "Tipo", "Situacao",
                              "Venda_Id", "TotalPassagem", "TotalDevolvido"})
            l << lista.FieldByName(QLatin1String(f)).AsString();
        linhas << l.join(QLatin1Char(' '));
    }
    // 80 + 3 + 2 + 1.50 + 4 + 2 + 0.50 − 8 = 85.00, the voucher's 58.00; the online item's five kinds
    // 101.00.
    EXPECT_EQ(linhas.join(QLatin1Char('\n')),
              QStringLiteral("00001 00001 BPE     1 0000000101 01/03/2026 NORMAL DEVOLVIDA 501 85 25\n"
                             "00001 00001 ALP     2 0000000102 02/03/2026 REQUISITADA NORMAL  58 0\n"
                             "00001 00001 LOC1 BK-9 777 03/03/2026 DISTRIBUSION CANCELADA 502 101 50\n"
                             "00001 00001 BPR 1 0000000103 05/03/2026 REQUISITADA NORMAL  73 0"))
        << linhas.join(QLatin1Char('\n')).toStdString();

    // A ticket without a sale date stops the load.
    Exec(QStringLiteral("UPDATE PassagemTemp SET DataVenda = NULL"));
    const auto semData = AbrirPassagensRequisicao(C(), r);
    TKyClientDataSet outra;
    CriarListaPassagensRequisicao(outra);
    const auto erro = Erro([&] { CopiarPassagensRequisicao(*semData, outra); });
    // An assertion is needed here, because the next line dereferences the optional.
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->startsWith(QStringLiteral("Problemas ao inserir dados: "))) << erro->toStdString();
}

} // namespace
} // namespace financeiro
