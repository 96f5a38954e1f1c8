// The demo's counter receipt as a user finds it: title 2.2-1 paid by cash and a cheque, its
// shortfall an open balance title numbered by its own id, which is then received at the counter;
// and the days after which a title is doubtful.

#include "ConsultaContasReceber.h"
#include "KyDBClient.h"
#include "RecebimentoContas.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

class DemoRecebimento : public FinanceiroTeste {
protected:
    void PrepararBanco() override { KyTestDb::instance().loadDemo(); }
    void SetUp() override { FinanceiroTeste::SetUp(); }
};

TEST_F(DemoRecebimento, ReciboComSaldoEmAberto)
{
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(t.Numero, ' ', t.DataRecebimento, ' ', i.Documento, ' ',"
                                   " IFNULL(i.Numero, '-'), ' ', i.Valor) FROM ContaReceber t"
                                   " JOIN ContaRecebimentoItem i ON i.ContaRecebimento_Id = t.ContaRecebimento_Id"
                                   " WHERE (t.Historico IS NULL OR t.Historico <> 'Acerto de recebimento')"
                                   " AND t.Numero NOT LIKE 'CX-%'"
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

// The counter's titles of the head office as the query lists them on the day the demo is loaded:
// two titles three weeks overdue with their interest, one still due, the paid one left out, the
// marked and the 90-days-late ones in the doubtful group; the two overdue ones then received with
// a short payment that leaves a balance title.
TEST_F(DemoRecebimento, ConsultaERecebimentoNoCaixa)
{
    const QDate hoje = KyScalar(C(), QStringLiteral("SELECT CURRENT_DATE")).toDateTime().toQDate();
    TFiltroContasReceber f;
    f.DataPagamento = hoje;
    f.Responsavel_Codigo = QStringLiteral("0001");
    f.Numero = QStringLiteral("CX-");
    f.DiasDuvidoso = 60;
    TKyClientDataSet lista;
    const TTotaisContasReceber t = CarregarContasReceber(C(), f, lista);
    QStringList linhas;
    for (lista.First(); !lista.Eof(); lista.Next())
        linhas << lista.FieldByName(QStringLiteral("Numero")).AsString() + QLatin1Char(' ')
                      + lista.FieldByName(QStringLiteral("Atraso")).AsString() + QLatin1Char(' ')
                      + (lista.FieldByName(QStringLiteral("Id")).IsNull()
                             ? QString()
                             : lista.FieldByName(QStringLiteral("Total")).AsCurrency().toFixed(2));
    EXPECT_EQ(linhas.join(QLatin1Char('|')), QStringLiteral("CX-7001 16 859.07|CX-7002 15 424.71|CX-7003 0 1200.00|"
                                                            "Dúvidoso  |CX-7005 85 676.27|CX-7004 0 300.00"));
    EXPECT_EQ(t.ComJuros[ctPrimeira], moeda("1960.05"));

    TRecebimento r;
    lista.First();
    r.Titulos << lista.FieldByName(QStringLiteral("Id")).AsInteger();
    lista.Next();
    r.Titulos << lista.FieldByName(QStringLiteral("Id")).AsInteger();
    r.DataRecebimento = hoje;
    r.TotalTitulos = moeda("1283.78");
    r.Documentos = {{QString(), hoje, SDocumentoDinheiro, QString(), moeda("1000.00")},
                    {QStringLiteral("000311"), hoje, SDocumentoCheque, QString(), moeda("280.00")}};
    r.Usuario_Id = 2;
    r.DireitoValorMenor = true;
    EXPECT_EQ(Erro([&] {
                  GravarRecebimento(
                      C(), r, [] { return true; }, [&](const TTituloSaldo& s) { InserirTituloSaldo(C(), s); });
              }),
              std::nullopt);
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CAST(Valor AS CHAR) FROM ContaReceber WHERE Historico = 'Acerto de recebimento'"
                             " AND ContaRecebimento_Id_Origem = (SELECT ContaRecebimento_Id FROM ContaReceber"
                             " WHERE Numero = 'CX-7001')")),
        QStringLiteral("3.7800"));
}

} // namespace
} // namespace financeiro
