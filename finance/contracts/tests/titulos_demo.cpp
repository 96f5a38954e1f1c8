// The demo's counter receipt as a user finds it: title 2.2-1 paid by cash and a cheque, its
// shortfall an open balance title numbered by its own id, which is then received at the counter;
// and the days after which a title is doubtful.

#include "RecebimentoContas.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

class DemoRecebimento : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        KyTestDb::instance().loadDemo();
    }
};

TEST_F(DemoRecebimento, ReciboComSaldoEmAberto)
{
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(t.Numero, ' ', t.DataRecebimento, ' ', i.Documento, ' ',"
                                   " IFNULL(i.Numero, '-'), ' ', i.Valor) FROM ContaReceber t"
                                   " JOIN ContaRecebimentoItem i ON i.ContaRecebimento_Id = t.ContaRecebimento_Id"
                                   " WHERE t.Historico IS NULL OR t.Historico <> 'Acerto de recebimento'"
                                   " ORDER BY i.Id")),
              QStringLiteral("2.2-1 2026-02-10 Dinheiro - 1000.0000|2.2-1 2026-02-10 Cheque 000187 400.0000"));
    const int saldo = Contar(QStringLiteral("SELECT Id FROM ContaReceber WHERE Historico = 'Acerto de recebimento'"));
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Numero = Id, ' ', Valor, ' ', DataVencimento, ' ',"
                             " ContaRecebimento_Id_Origem = (SELECT MIN(ContaRecebimento_Id) FROM ContaRecebimentoItem"
                             " WHERE Numero = '000187')) FROM ContaReceber WHERE Id = :Id"),
              {{"Id", saldo}}),
        QStringLiteral("1 100.0000 2026-03-10 1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'DiasVencimentoTituloDuvidoso'")),
              QStringLiteral("60"));

    TRecebimento r;
    r.Titulos = {saldo};
    r.DataRecebimento = QDate(2026, 3, 10);
    r.TotalTitulos = moeda("100.00");
    r.Documentos = {{QString(), r.DataRecebimento, SDocumentoDinheiro, QString(), moeda("100.00")}};
    r.Usuario_Id = 1;
    EXPECT_EQ(Erro([&] { GravarRecebimento(C(), r, {}, {}); }), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Historico = 'Acerto de recebimento'"
                                    " AND DataRecebimento = '2026-03-10'")),
              1);
}

} // namespace
} // namespace financeiro
