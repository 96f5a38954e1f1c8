// The manual write-off of a card refund: one situation row with the note (the default when it is
// blank), a second attempt from another connection refused and writing nothing.

#include "BaixaManualReembolso.h"

#include "fechamento_apoio.h"

using namespace agencia;

namespace {

class BaixaManual : public FechamentoTeste {};

TEST_F(BaixaManual, OneRowPerRefundPaymentAcrossConnections)
{
    Exec(QStringLiteral("INSERT INTO VendaPagamentoReembolso (Id, DevolucaoPassagem_Id, Valor) VALUES (7, 3, 80)"));
    EXPECT_TRUE(devolucao::InserirBaixaManual(C(), 7, 1, Currency(80), QStringLiteral("  ")));
    auto outra = KyTestDb::instance().connect();
    EXPECT_FALSE(devolucao::InserirBaixaManual(*outra, 7, 2, Currency(80), QStringLiteral("De novo")));
    auto q =
        KyOpenQuery(C(), QStringLiteral("SELECT COUNT(*) AS N, MAX(Mensagem) AS M, MAX(Usuario_Id) AS U,"
                                        " MAX(Situacao) AS S, MAX(Sistema) AS Si, MAX(TipoBaixa) AS T"
                                        " FROM VendaPagamentoReembolsoSituacao WHERE VendaPagamentoReembolso_Id = 7"));
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("M").AsString(), QStringLiteral("Baixa manual"));
    EXPECT_EQ(q->FieldByName("U").AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("S").AsString() + q->FieldByName("Si").AsString() + q->FieldByName("T").AsString(),
              QStringLiteral("SucessoTramelaManual"));
    // An unknown refund payment writes nothing.
    EXPECT_FALSE(devolucao::InserirBaixaManual(C(), 99, 1, Currency(1), QStringLiteral("x")));
}

} // namespace
