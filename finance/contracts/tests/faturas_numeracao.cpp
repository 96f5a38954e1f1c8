// The numbers of the contract subsystem taken by two workstations at once, each on a connection of
// its own: the second has read in its transaction before the first commits, waits at the series'
// lock (seen on the server), and takes the number after the one the first has just committed, for
// every writer that numbers inside a transaction: an invoice, the generated invoices, a contract and
// a requisition.

#include "GeracaoFatura.h"
#include "KyTravas.h"
#include "Requisicoes.h"

#include "faturas_apoio.h"

#include <functional>
#include <thread>

namespace financeiro {
namespace {

class NumeracaoDuasEstacoes : public FaturaTeste {
protected:
    // The generation's contracts are due on a fixed day, on every connection that bills them.
    static std::unique_ptr<SqlConnection> Estacao()
    {
        auto c = KyTestDb::instance().connect();
        c->ExecuteDirect(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-01-31 10:00:00')"));
        return c;
    }
    static int Devido(int numero)
    {
        const int c = ContratoFat(STipoTerceiros, numero);
        Req(c, 1, "10");
        Exec(QStringLiteral("UPDATE Requisicao SET DataEmissao = '2026-01-02' WHERE Contrato_Id = :C"), {{"C", c}});
        return c;
    }
    static int FaturaSemNumero(int contrato)
    {
        Exec(QStringLiteral("INSERT INTO Fatura (DataFatura, StatusFatura, Contrato_Id, PlanoPagto_Id,"
                            " TipoDocumento_Id) VALUES (CURRENT_DATE, 'Pendente', :C, 2, 3)"),
             {{"C", contrato}});
        return kyforms::UltimoId();
    }
    static int ContratoSemNumero()
    {
        Exec(QStringLiteral("INSERT INTO Contrato (TipoContrato, StatusContrato) VALUES (:T, 'Pendente')"),
             {{"T", STipoTerceiros}});
        return kyforms::UltimoId();
    }
};

TEST_F(NumeracaoDuasEstacoes, QuemLeuAntesTomaONumeroSeguinteAoQueOutraAcabouDeGravar)
{
    // Each case: what the first and the second workstation number (on their connection), the
    // numbers they take, as text.
    struct Caso {
        const char* nome;
        std::function<QString(SqlConnection&)> primeira, segunda;
        QString numeros;
    };
    const int contratoFaturas = ContratoFat(STipoTerceiros, 7);
    const int f1 = FaturaSemNumero(contratoFaturas), f2 = FaturaSemNumero(contratoFaturas);
    const int devido1 = Devido(8), devido2 = Devido(9);
    const int c1 = ContratoSemNumero(), c2 = ContratoSemNumero();
    const int requisitado = ContratoPR("0");
    // Read on the workstation's own connection, inside its transaction.
    const auto numeroFatura = [](SqlConnection& c, const QList<int>& faturas) {
        return KyScalar(c, QStringLiteral("SELECT Numero FROM Fatura WHERE Id = :F"), {{"F", faturas.value(0)}})
            .toString();
    };
    const Caso casos[] = {
        {"NumerarFatura", [&](SqlConnection& c) { return QString::number(NumerarFatura(c, f1)); },
         [&](SqlConnection& c) { return QString::number(NumerarFatura(c, f2)); }, QStringLiteral("1 2")},
        {"GerarFaturas", [&](SqlConnection& c) { return numeroFatura(c, GerarFaturas(c, STipoTerceiros, {devido1})); },
         [&](SqlConnection& c) { return numeroFatura(c, GerarFaturas(c, STipoTerceiros, {devido2})); },
         QStringLiteral("3 4")},
        {"NumerarContrato", [&](SqlConnection& c) { return QString::number(NumerarContrato(c, c1, STipoTerceiros)); },
         [&](SqlConnection& c) { return QString::number(NumerarContrato(c, c2, STipoTerceiros)); },
         QStringLiteral("10 11")},
        {"GerarRequisicao",
         [&](SqlConnection& c) { return GerarRequisicao(c, requisitado, QStringLiteral("0001"), {}).Numero; },
         [&](SqlConnection& c) { return GerarRequisicao(c, requisitado, QStringLiteral("0001"), {}).Numero; },
         QStringLiteral("0001000001 0001000002")},
    };
    for (const Caso& caso : casos) {
        auto a = Estacao(), b = Estacao(), sonda = Estacao();
        a->StartTransaction();
        const QString primeiro = caso.primeira(*a);
        // The second's transaction reads before the first commits: its snapshot holds none of
        // the first's rows.
        b->StartTransaction();
        KyScalar(*b, QStringLiteral("SELECT COUNT(*) FROM Contrato"));
        QString segundo;
        const KySegundaEstacao estacao = KyNaSegundaEstacao(
            *b, *sonda, [&] { segundo = caso.segunda(*b); }, [&] { a->Commit(); });
        EXPECT_TRUE(estacao.esperou) << caso.nome << ": the second never waited for the series' lock";
        EXPECT_EQ(estacao.erro, QString()) << caso.nome;
        EXPECT_EQ(primeiro + QLatin1Char(' ') + segundo, caso.numeros) << caso.nome;
    }
}

} // namespace
} // namespace financeiro
