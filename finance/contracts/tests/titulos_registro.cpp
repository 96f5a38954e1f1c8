// The titles registry's rules: the refusals of paid, invoiced and contract titles in their order,
// bank slips left to the bank, deactivation before deletion, the date changes and the reversal of
// a receipt through the finance routine, rolled back whole when the routine refuses.

#include "ContasReceber.h"
#include "RecebimentoContas.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

// Four unpaid titles that differ in what ties them down: one comes from a contract, one from an
// invoice, one was typed in by hand and one is a bank slip. The tests send them through the same
// operations and compare the refusal each one meets.
class Registro : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        // Gives the hand-typed title a document type other than the bank slip's, whose titles are
        // refused for most changes.
        Exec(QStringLiteral("INSERT INTO TipoDocumento (Id, Descricao, Ativo) VALUES (4, 'DUPLICATA', 1)"));
        contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 9);
        doContrato = Titulo(contrato, QStringLiteral("2.9-1"), "100.00");
        Exec(QStringLiteral("INSERT INTO Fatura (Numero, Contrato_Id, StatusFatura) VALUES (41, :C, 'Aprovada')"),
             {{"C", contrato}});
        // Has to be read before Titulo inserts its own row, or the id would be the title's and no
        // longer the invoice's.
        const int fatura = kyforms::UltimoId();
        // This title belongs to a contract and to an invoice at once, which lets RecusasNaOrdem
        // show which of the two is named first.
        daFatura = Titulo(contrato, QStringLiteral("2.41-1"), "80.00");
        Exec(QStringLiteral("UPDATE ContaReceber SET Fatura_Id = :F WHERE Id = :Id"),
             {{"F", fatura}, {"Id", daFatura}});
        digitado = Avulso(QStringLiteral("A-1"), 4);
        boleto = Avulso(QStringLiteral("A-2"), kTipoDocumentoBoleto);
    }
    // Inserts an active title of 60.00 with neither contract nor invoice and returns its id. The
    // launch and due dates set here are the ones Estado shows until a test changes them.
    static int Avulso(const QString& numero, int tipo)
    {
        Exec(QStringLiteral("INSERT INTO ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                            " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel) VALUES (:N,"
                            " '2026-03-10', '2026-04-10', 60, 1, 20, :T, 1)"),
             {{"N", numero}, {"T", tipo}});
        return kyforms::UltimoId();
    }
    // Received at the counter on the 10th.
    void Receber(int titulo, const char* valor)
    {
        // Goes through GravarRecebimento instead of updating the title, so that the receipt and
        // document rows exist for the later date change and reversal to work on. Document and
        // total are equal, so no callback is needed. A refusal is not caught here and fails the
        // calling test.
        TRecebimento r;
        r.Titulos = {titulo};
        r.DataRecebimento = QDate(2026, 4, 10);
        r.TotalTitulos = moeda(valor);
        r.Documentos = {{QString(), r.DataRecebimento, SDocumentoDinheiro, QString(), moeda(valor)}};
        r.Usuario_Id = 1;
        GravarRecebimento(C(), r, {}, {});
    }
    static QString Estado(int titulo)
    {
        // Active, launch, due, receipt and cash dates, then whether a receipt is linked: "1
        // 2026-03-10 2026-04-10 - - 0" is an untouched loose title. The dashes are needed because
        // CONCAT_WS skips nulls, which would shift the later values to the left.
        return Texto(QStringLiteral("SELECT CONCAT_WS(' ', Ativo, DataLancamento, DataVencimento,"
                                    " IFNULL(DataRecebimento, '-'), IFNULL(DataCaixa, '-'),"
                                    " ContaRecebimento_Id IS NOT NULL) FROM ContaReceber WHERE Id = :Id"),
                     {{"Id", titulo}});
    }
    int contrato = 0, doContrato = 0, daFatura = 0, digitado = 0, boleto = 0;
};

// The order of the refusals shows on the invoiced title, which qualifies for several: the invoice
// is named before the contract, and payment before the invoice.
TEST_F(Registro, RecusasNaOrdem)
{
    EXPECT_EQ(Erro([&] { VerificarTituloEditavel(C(), daFatura); }),
              QStringLiteral("Conta à receber gerada a partir da fatura 41."));
    // The message carries the contract's id, the value stored in the title.
    EXPECT_EQ(Erro([&] { VerificarTituloEditavel(C(), doContrato); }),
              QStringLiteral("Conta à receber gerada a partir do contrato: %1!").arg(contrato));
    EXPECT_EQ(Erro([&] { VerificarTituloEditavel(C(), digitado); }), std::nullopt);
    // This check looks at payment alone, so the contract title that was just refused for editing
    // passes here.
    EXPECT_EQ(Erro([&] { VerificarTituloSemPagamento(C(), doContrato); }), std::nullopt);
    // Paid comes before the invoice.
    Receber(daFatura, "80.00");
    EXPECT_EQ(Erro([&] { VerificarTituloEditavel(C(), daFatura); }), SMsgTituloPago);
    EXPECT_EQ(Erro([&] { VerificarTituloSemPagamento(C(), daFatura); }), SMsgTituloPago);
    // An id without a title is refused with its own message; it does not count as editable.
    EXPECT_EQ(Erro([&] { VerificarTituloEditavel(C(), 999); }), SMsgTituloNaoEncontrado);
}

// The hand-typed title goes through the whole path: refused while active, deactivated, refused a
// second deactivation, and then deleted.
TEST_F(Registro, DesativarAntesDeExcluir)
{
    EXPECT_EQ(Erro([&] { ExcluirTitulo(C(), digitado); }), SMsgTituloAtivo);
    EXPECT_EQ(Erro([&] { DesativarTitulo(C(), boleto); }), SMsgTituloBoleto);
    // Type 4 is the one the hand-typed title is deactivated with below, so the document type
    // cannot be what stops this title and the contract has to be.
    Exec(QStringLiteral("UPDATE ContaReceber SET TipoDocumento_Id = 4 WHERE Id = :Id"), {{"Id", doContrato}});
    EXPECT_EQ(Erro([&] { DesativarTitulo(C(), doContrato); }),
              QStringLiteral("Conta à receber gerada a partir do contrato: %1!").arg(contrato));
    EXPECT_EQ(Erro([&] { DesativarTitulo(C(), digitado); }), std::nullopt);
    EXPECT_EQ(Erro([&] { DesativarTitulo(C(), digitado); }), SMsgTituloInativo);
    // A dependent row, there to show that deleting the title takes its differences along.
    Exec(QStringLiteral("INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Valor, Tipo) VALUES (:Id, -5,"
                        " 'Desconto')"),
         {{"Id", digitado}});
    EXPECT_EQ(Erro([&] { ExcluirTitulo(C(), digitado); }), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Numero = 'A-1'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceberDiferenca")), 0);
}

TEST_F(Registro, AlteracaoDeDatas)
{
    // A bank slip's due date is refused even while unpaid, whereas the hand-typed title may change
    // both its due and its launch date.
    EXPECT_EQ(Erro([&] { AlterarDataTitulo(C(), boleto, TDataTitulo::Vencimento, QDate(2026, 5, 1)); }),
              SMsgTituloBoleto);
    EXPECT_EQ(Erro([&] { AlterarDataTitulo(C(), digitado, TDataTitulo::Vencimento, QDate(2026, 5, 1)); }),
              std::nullopt);
    EXPECT_EQ(Erro([&] { AlterarDataTitulo(C(), digitado, TDataTitulo::Lancamento, QDate(2026, 3, 1)); }),
              std::nullopt);
    EXPECT_EQ(Estado(digitado), QStringLiteral("1 2026-03-01 2026-05-01 - - 0"));
    // Without a payment there is no cash date to move.
    EXPECT_EQ(Erro([&] { AlterarDataCaixa(C(), digitado, QDate(2026, 5, 2), 1); }), SMsgTituloSemPagamento);

    // A bank slip's cash date may change once it is paid; its receipt and documents follow.
    Receber(boleto, "60.00");
    // Payment closes the launch date as well, leaving the cash date as the one that can still be
    // changed.
    EXPECT_EQ(Erro([&] { AlterarDataTitulo(C(), boleto, TDataTitulo::Lancamento, QDate(2026, 3, 1)); }),
              SMsgTituloPago);
    EXPECT_EQ(Erro([&] { AlterarDataCaixa(C(), boleto, QDate(2026, 4, 15), 1); }), std::nullopt);
    // The receipt date moves together with the cash date, from the 10th to the 15th, while launch
    // and due dates stay.
    EXPECT_EQ(Estado(boleto), QStringLiteral("1 2026-03-10 2026-04-10 2026-04-15 2026-04-15 1"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(r.DataLancamento, ' ', i.DataRecebimento, ' ', i.Observacao)"
                                   " FROM ContaRecebimento r JOIN ContaRecebimentoItem i ON i.ContaRecebimento_Id ="
                                   " r.Id")),
              QStringLiteral("2026-04-15 2026-04-15 Alteração manual do recebimento."));
}

// EstornarRecebimento takes an id, but the routine behind it finds the title by number. The last
// part of this test depends on that difference.
TEST_F(Registro, EstornoPelaRotina)
{
    Receber(digitado, "60.00");
    Receber(boleto, "60.00");
    // Refused although the slip has been received.
    EXPECT_EQ(Erro([&] { EstornarRecebimento(C(), boleto); }), SMsgTituloBoleto);
    EXPECT_EQ(Erro([&] { EstornarRecebimento(C(), digitado); }), std::nullopt);
    // Dates and receipt link are cleared and the title is open again, with its launch and due
    // dates as before.
    EXPECT_EQ(Estado(digitado), QStringLiteral("1 2026-03-10 2026-04-10 - - 0"));
    // The second attempt is turned down by the routine itself; its own message arrives behind the
    // caller's prefix.
    EXPECT_EQ(Erro([&] { EstornarRecebimento(C(), digitado); }),
              QStringLiteral("Problema ao baixar o título: Título não recebido: A-1"));

    // A number another title shares is refused by the routine and nothing is undone.
    Receber(digitado, "60.00");
    // Same number, different id. The routine cannot tell the two titles apart, so it has to
    // reverse neither.
    Avulso(QStringLiteral("A-1"), 4);
    EXPECT_EQ(Erro([&] { EstornarRecebimento(C(), digitado); }),
              QStringLiteral("Problema ao baixar o título: Mais de um título com o número A-1: nada foi estornado."));
    EXPECT_EQ(Estado(digitado), QStringLiteral("1 2026-03-10 2026-04-10 2026-04-10 2026-04-10 1"));
}

} // namespace
} // namespace financeiro
