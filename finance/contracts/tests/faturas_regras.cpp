// The invoice's rules against the test server: its total from the values of its requisitions
// (items with the agency fee, tickets by their situation, the percentages of type "Fatura"), its
// number within its contract's type (also from two workstations at once), the requisitions it may
// hold, and approval, cancellation and back to pending with their checks.

#include "faturas_apoio.h"
#include "KyTravas.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace financeiro {
namespace {

// The fixture adds nothing to FaturaTeste and only groups the tests. They create their rows with
// the base's helpers, call the rules and read the tables back, since a right return value alone
// would not show what was stored. Refusals go through Erro, which gives the message of the
// exception raised, or an empty optional when there is none.
class RegrasFatura : public FaturaTeste {};

TEST_F(RegrasFatura, TotalPelasRequisicoes)
{
    struct Caso {
        const char* nome;
        const char* acrescimo;
        const char* desconto;
        const char* taxa;
        // With "Fatura" both percentages change the invoice's total; with "Titulo" they are left
        // out of it, so the second case stops at 104 where the first goes on to 108.68.
        const char* tipoPercentual;
        int quantidade; // 0: a requisition of tickets
        const char* valor;
        const char* subTotal;
        const char* total;
    };
    int numero = 0;
    // Tickets: 50 + 1 of insurance + 2 of boarding fee each, the cancelled one left out, no fee.
    for (const Caso& k : {
             // 2 × 50 = 100, plus the fee of 2 on each unit = 104, then 104 × 1.10 × 0.95 =
             // 108.68. The percentages compound: a net 5 % would give 109.20. The subtotal stays
             // at 100, before fee and percentages.
             Caso{"fee and both percentages", "10", "5", "2", "Fatura", 2, "50", "100", "108.68"},
             Caso{"percentages of the titles", "10", "5", "2", "Titulo", 2, "50", "100", "104"},
             Caso{"half a cent rounds up", "0", "0", "0", "Fatura", 1, "33.335", "33.335", "33.34"},
             Caso{"tickets without fee", "0", "0", "2", "Fatura", 0, "50", "53", "53"},
             Caso{"tickets with discount", "0", "10", "2", "Fatura", 0, "50", "53", "47.70"},
         }) {
        SCOPED_TRACE(k.nome);
        const int c = ContratoFat(STipoTerceiros, ++numero, k.acrescimo, k.desconto, k.taxa, k.tipoPercentual);
        const int r = Req(c, k.quantidade, k.valor);
        // Both tickets hang on the same requisition, so only the situation tells them apart:
        // counting the cancelled one too would give a subtotal of 106 instead of 53.
        if (k.quantidade == 0) {
            PassagemTemp(c, "0000000001", k.valor, r);
            PassagemTemp(c, "0000000002", k.valor, r, {}, "Cancelada");
        }
        const int f = NovaFatura(c, {r});
        const TTotaisFatura t = CalcularTotaisFatura(C(), f);
        EXPECT_EQ(t.SubTotal, moeda(k.subTotal));
        EXPECT_EQ(t.Total, moeda(k.total));
        // Read with the column's four decimals, which shows that the total is stored already
        // rounded to cents: 33.3400 in the third case, while its subtotal keeps 33.335.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CAST(ValorTotal AS CHAR) FROM Fatura WHERE Id = :F"), {{"F", f}}),
                  moeda(k.total).toFixed(4));
    }
}

// An invoice of requisitioned vouchers keeps the total it was made with.
TEST_F(RegrasFatura, FaturaDeAlpMantemOTotal)
{
    // The requisition is worth 80 and the stored total is set to 12.5, so a total summed again
    // from the requisitions could not come back as 12.5000.
    const int c = ContratoFat(STipoPassagemRequisitada, 1);
    const int f = NovaFatura(c, {Req(c, 1, "80")});
    Exec(QStringLiteral("UPDATE Fatura SET ValorTotal = 12.5 WHERE Id = :F"), {{"F", f}});
    Exec(QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) VALUES (:F, 1)"), {{"F", f}});
    EXPECT_TRUE(RecalcularTotalFatura(C(), f).Voucher);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CAST(ValorTotal AS CHAR) FROM Fatura WHERE Id = :F"), {{"F", f}}),
              QStringLiteral("12.5000"));
}

TEST_F(RegrasFatura, NumberPerContractType)
{
    const int terceiros = ContratoFat(STipoTerceiros, 1);
    const int parceiros = ContratoFat(STipoVendasParceiros, 1);
    const int requisitada = ContratoFat(STipoPassagemRequisitada, 1);
    const int f1 = NovaFatura(terceiros, {});
    const int f2 = NovaFatura(terceiros, {});
    const int p1 = NovaFatura(parceiros, {});
    const int r1 = NovaFatura(requisitada, {});
    // In order of creation: the two invoices of the first type take 1 and 2, and each of the other
    // types starts again at 1.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Numero FROM Fatura ORDER BY Id")), QStringLiteral("1|2|1|1"));
    // Compared as a number: 10 follows 9.
    Exec(QStringLiteral("UPDATE Fatura SET Numero = 9 WHERE Id = :F"), {{"F", f2}});
    EXPECT_EQ(Texto(QStringLiteral("SELECT Numero FROM Fatura WHERE Id = :F"), {{"F", NovaFatura(terceiros, {})}}),
              QStringLiteral("10"));
    // The part before the point changes with the contract's type, which keeps these three apart
    // although each of them is number 1.
    EXPECT_EQ(NumeroPadraoFatura(C(), f1), QStringLiteral("2.1"));
    EXPECT_EQ(NumeroPadraoFatura(C(), p1), QStringLiteral("3.1"));
    EXPECT_EQ(NumeroPadraoFatura(C(), r1), QStringLiteral("1.1"));
    // The number is unique within the type.
    EXPECT_TRUE(Erro([&] { Exec(QStringLiteral("UPDATE Fatura SET Numero = 1 WHERE Id = :F"), {{"F", f2}}); }));

    // Two workstations at once: the second waits for the first's lock and takes the next number.
    auto a = KyTestDb::instance().connect();
    // A connection for each workstation: a session does not wait for its own locks, and the second
    // one is used from another thread.
    auto b = KyTestDb::instance().connect();
    const int n1 = NovaFatura(terceiros, {});
    const int n2 = NovaFatura(terceiros, {});
    // Creation had already given these two 11 and 12. Clearing the columns makes them unnumbered
    // again and frees both numbers for the race.
    Exec(QStringLiteral("UPDATE Fatura SET Numero = NULL, TipoNumeracao = NULL WHERE Id IN (:A, :B)"),
         {{"A", n1}, {"B", n2}});
    // The open transaction keeps the lock after NumerarFatura returns. Without it the first
    // numbering would be over before the second began, and nothing would wait.
    a->StartTransaction();
    const std::int64_t primeiro = NumerarFatura(*a, n1);
    std::atomic<bool> pronto = false;
    std::int64_t segundo = 0;
    // The call blocks until the first commits, so it needs a thread of its own; made here
    // directly, it would never let the test reach the Commit.
    std::thread outra([&] {
        segundo = NumerarFatura(*b, n2);
        pronto = true;
    });
    // EXPECT and not ASSERT: leaving the test here would destroy a thread not yet joined, which
    // ends the whole program.
    EXPECT_TRUE(KyEsperarTravas()) << "the second waits for the first's lock";
    EXPECT_FALSE(pronto);
    a->Commit();
    // The join comes before segundo is read, because that is a plain integer written by the
    // thread. Only pronto, read while the thread may still run, has to be atomic.
    outra.join();
    // The highest number left in the type is 10, hence 11 and then 12. Compared as text, 9 would
    // stand above 10 and 10 would be offered again.
    EXPECT_EQ(primeiro, 11);
    EXPECT_EQ(segundo, 12);
}

TEST_F(RegrasFatura, RequisicaoEmUmaFaturaSo)
{
    const int c = ContratoFat(STipoTerceiros, 1);
    const int r = Req(c, 1, "10");
    const int f = NovaFatura(c, {r});
    // The last argument is the invoice that may already hold the requisition: with f the check
    // passes, with 0 the same requisition is refused. An exception here would fail the test.
    VerificarRequisicaoLivre(C(), r, f);
    EXPECT_EQ(Erro([&] { VerificarRequisicaoLivre(C(), r, 0); }),
              QStringLiteral("Requisição: %1 - MANUAL já faturada").arg(r));
    Exec(QStringLiteral("UPDATE Fatura SET StatusFatura = 'Cancelada' WHERE Id = :F"), {{"F", f}});
    VerificarRequisicaoLivre(C(), r, 0);

    // Cancelled one by one, restored all at once, while the invoice is not approved.
    const int outra = Req(c, 1, "10");
    const int g = NovaFatura(c, {r, outra});
    // A requisition's id changes that one only, and 0 changes all those of the invoice; the flag
    // is false to cancel and true to restore.
    DefinirSituacaoRequisicoes(C(), g, outra, false);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Situacao FROM Requisicao ORDER BY Id")), QStringLiteral("Normal|Cancelada"));
    DefinirSituacaoRequisicoes(C(), g, 0, true);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Situacao FROM Requisicao ORDER BY Id")), QStringLiteral("Normal|Normal"));
    Exec(QStringLiteral("UPDATE Fatura SET StatusFatura = 'Aprovada' WHERE Id = :F"), {{"F", g}});
    EXPECT_EQ(Erro([&] { DefinirSituacaoRequisicoes(C(), g, 0, false); }), SMsgFaturaJaConfirmada);
}

TEST_F(RegrasFatura, AprovacaoEVerificacoes)
{
    const int c = ContratoFat(STipoTerceiros, 1);
    const int outro = ContratoFat(STipoTerceiros, 2);
    // The three refusals come before any title is looked at: no items, a cancelled requisition,
    // and a requisition of another contract.
    EXPECT_EQ(Erro([&] { AprovarFatura(C(), NovaFatura(c, {}), 1); }), SMsgFaturaSemItens);
    const int cancelada = Req(c, 1, "10");
    Exec(QStringLiteral("UPDATE Requisicao SET Situacao = 'Cancelada' WHERE Id = :R"), {{"R", cancelada}});
    EXPECT_EQ(Erro([&] { AprovarFatura(C(), NovaFatura(c, {cancelada}), 1); }), SMsgRequisicoesCanceladas);
    EXPECT_EQ(Erro([&] { AprovarFatura(C(), NovaFatura(c, {Req(outro, 1, "10")}), 1); }), SMsgRequisicoesOutroContrato);

    // The titles against the total, both to 2 decimals.
    struct Caso {
        const char* total;
        bool aprova;
    };
    // Against titles of 60 + 40 = 100.00: 100.0049 rounds to 100.00 and passes, 100.005 rounds to
    // 100.01 and is refused, 99.995 rounds up to 100.00 and passes.
    for (const Caso& k : {Caso{"100.0049", true}, Caso{"100.005", false}, Caso{"99.995", true}}) {
        SCOPED_TRACE(k.total);
        const int f = NovaFatura(c, {Req(c, 1, "100")});
        // Approval compares the stored total and does not sum the requisitions again, or the
        // second case, whose requisition is worth 100, would pass.
        Exec(QStringLiteral("UPDATE Fatura SET ValorTotal = :T WHERE Id = :F"),
             {{"T", QString::fromLatin1(k.total)}, {"F", f}});
        const int t1 = TituloFat(f, "60.00");
        const int t2 = TituloFat(f, "40.00");
        // A refused approval must leave no trace: the invoice is still pending and neither title
        // is active.
        if (!k.aprova) {
            EXPECT_EQ(Erro([&] { AprovarFatura(C(), f, 1); }), SMsgTotalParcelasFatura);
            EXPECT_EQ(Situacao(f), SFaturaPendente);
            EXPECT_EQ(Ativos(f), QStringLiteral("0|0"));
            continue;
        }
        // The ids returned are those of the titles just activated, in title order.
        EXPECT_EQ(AprovarFatura(C(), f, 1), (QList<int>{t1, t2}));
        EXPECT_EQ(Situacao(f), SFaturaAprovada);
        EXPECT_EQ(Ativos(f), QStringLiteral("1|1"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Usuario_Id_AprovadoPor, ' ', AprovadoEm IS NOT NULL) FROM Fatura"
                                       " WHERE Id = :F"),
                        {{"F", f}}),
                  QStringLiteral("1 1"));
        EXPECT_EQ(Erro([&] { AprovarFatura(C(), f, 1); }), SMsgFaturaJaConfirmada);
    }
}

TEST_F(RegrasFatura, CancelamentoEVoltaPendente)
{
    const int c = ContratoFat(STipoTerceiros, 1);
    const auto aprovada = [&] {
        const int f = NovaFatura(c, {Req(c, 1, "100")});
        TituloFat(f, "100.00");
        AprovarFatura(C(), f, 1);
        return f;
    };
    const int pendente = NovaFatura(c, {Req(c, 1, "10")});
    // Cancelling and going back both need an approved invoice, and each refuses a pending one with
    // its own message.
    EXPECT_EQ(Erro([&] { VerificarCancelarFatura(C(), pendente); }), SMsgFaturaNaoConfirmada);
    EXPECT_EQ(Erro([&] { PodeVoltarPendente(C(), pendente); }), SMsgFaturaAindaPendente);

    // A paid title stops both.
    const int paga = aprovada();
    // A date of receipt is what makes a title count as paid.
    Exec(QStringLiteral("UPDATE ContaReceber SET DataRecebimento = CURRENT_DATE WHERE Fatura_Id = :F"), {{"F", paga}});
    EXPECT_EQ(Erro([&] { VerificarCancelarFatura(C(), paga); }), SMsgTitulosPagos);
    EXPECT_EQ(Erro([&] { CancelarFatura(C(), paga, 1, QStringLiteral("x")); }), SMsgTitulosPagos);
    EXPECT_EQ(Erro([&] { VoltarFaturaPendente(C(), paga); }), SMsgTitulosPagos);
    EXPECT_EQ(Situacao(paga), SFaturaAprovada);

    // A bank slip sent in a remittance stops back to pending only.
    const int enviada = aprovada();
    Exec(QStringLiteral("UPDATE ContaReceber SET EnviadoRemessa = 1 WHERE Fatura_Id = :F"), {{"F", enviada}});
    EXPECT_EQ(Erro([&] { VoltarFaturaPendente(C(), enviada); }), SMsgBoletoEnviado);
    EXPECT_EQ(Ativos(enviada), QStringLiteral("1"));
    // The reason is stored without the spaces around it, as the row read from FaturaCancel shows.
    const QList<int> titulos = CancelarFatura(C(), enviada, 1, QStringLiteral("  desistência do cliente  "));
    EXPECT_EQ(titulos.size(), 1);
    EXPECT_EQ(Situacao(enviada), SFaturaCancelada);
    EXPECT_EQ(Ativos(enviada), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Usuario_Id, '|', Obs, '|', DataCancel = CURRENT_DATE) FROM"
                                   " FaturaCancel WHERE Fatura_Id = :F"),
                    {{"F", enviada}}),
              QStringLiteral("1|desistência do cliente|1"));
    // Cancelled is final: it can neither be cancelled again nor go back to pending.
    EXPECT_EQ(Erro([&] { CancelarFatura(C(), enviada, 1, QStringLiteral("x")); }), SMsgFaturaJaCancelada);
    EXPECT_EQ(Erro([&] { VoltarFaturaPendente(C(), enviada); }), SMsgFaturaJaCancelada);

    // Back to pending keeps the approval and deactivates the titles; the requisition is free once
    // its invoice is cancelled.
    const int volta = aprovada();
    EXPECT_EQ(VoltarFaturaPendente(C(), volta).size(), 1);
    EXPECT_EQ(Situacao(volta), SFaturaPendente);
    EXPECT_EQ(Ativos(volta), QStringLiteral("0"));
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Fatura WHERE Id = :F AND AprovadoEm IS NOT NULL"), {{"F", volta}}),
        1);
    // Once pending again the invoice can be deleted, and its titles go with it.
    ExcluirFatura(C(), volta);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Fatura_Id = :F"), {{"F", volta}}), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Fatura WHERE Id = :F"), {{"F", volta}}), 0);
}

} // namespace
} // namespace financeiro
