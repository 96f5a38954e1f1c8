// The shipments to a collector on the private server: trips required, the numbers' holder at
// confirmation and its clearing at reversal, naming the collector of a confirmed shipment (two
// workstations at once) and the receipt at the destination.

#include "EstoqueComum.h"
#include "Exception.h"
#include "RemessaEstoqueCob.h"

#include "estoque_apoio.h"
#include "KyTravas.h"

#include <chrono>
#include <thread>

namespace estoqueTeste {
namespace {

// The head office holds BPR 1-200 of its own and 201-250 with agent UM.
class RemessaCobrador : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Numeros(kBPR, 1, 200, kMatriz);
        Numeros(kBPR, 201, 250, kMatriz, QStringLiteral("Pessoa_Id_Funcionario = 31"));
    }

    static int Nova(Variant Cobrador, long long Inicial, long long Final, bool ComViagem = true)
    {
        Exec(QStringLiteral("INSERT INTO RemessaEstoqueCob (Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                            " Pessoa_Id_Cobrador, DataRemessa, HoraRemessa) VALUES (1, 2, :C, '2030-02-01',"
                            " '09:00:00')"),
             {{"C", Cobrador, ftInteger}});
        const int id = kyforms::UltimoId();
        if (ComViagem)
            Exec(QStringLiteral("INSERT INTO RemessaEstoqueCobViagem (RemessaEstoqueCob_Id, Viagem_Id) VALUES (:R, 7)"),
                 {{"R", id}});
        Exec(QStringLiteral("INSERT INTO RemessaEstoqueCobItem (RemessaEstoqueCob_Id, Produto_Id, NumeroInicial,"
                            " NumeroFinal) VALUES (:R, 1, :I, :F)"),
             {{"R", id}, {"I", Variant(Inicial)}, {"F", Variant(Final)}});
        return id;
    }

    // "section/holder/transit" runs over a range.
    static QString Estado(long long Inicial, long long Final)
    {
        return Lista(
            QStringLiteral("SELECT CONCAT(Seccionamento_Id, '/', IFNULL(Pessoa_Id_Funcionario, '-'), '/',"
                           " EmTransito, ':', MIN(Numero), '-', MAX(Numero)) FROM ProdutoIndividual"
                           " WHERE Produto_Id = 1 AND Numero BETWEEN %1 AND %2"
                           " GROUP BY Seccionamento_Id, Pessoa_Id_Funcionario, EmTransito ORDER BY MIN(Numero)")
                .arg(Inicial)
                .arg(Final));
    }

    static void Receber(int id)
    {
        TRecebimentoRemessaCob r(C(), QStringLiteral("0002"));
        r.Receber(id, r.CarregarItens(id));
    }
};

TEST_F(RemessaCobrador, ChecagensDeConfirmacao)
{
    TOperacoesRemessaCob r(C());
    const int semViagem = Nova(kAgente, 1, 50, false);
    EXPECT_EQ(Erro([&] { r.VerificarConfirmacao(semViagem); }), estoque::SFaltaViagens);
    EXPECT_EQ(Erro([&] { r.Confirmar(semViagem); }), estoque::SFaltaViagens);
    // A number held by an agent or used is not the collector's to take.
    const int doAgente = Nova(kAgente, 201, 250);
    ASSERT_EQ(r.Indisponiveis(doAgente).size(), 1u);
    EXPECT_EQ(r.Indisponiveis(doAgente)[0].QtdOutra, 0);
    EXPECT_EQ(Erro([&] { r.Confirmar(doAgente); }), estoque::SIntervaloIndisponivel);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Numero = 80"));
    const int usado = Nova(kAgente, 51, 100);
    EXPECT_EQ(r.Indisponiveis(usado)[0].QtdOutra, 49);
    EXPECT_EQ(r.ForaDePacotesInteiros(Nova(kAgente, 101, 120)).size(), 1u);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE EmTransito = 1")), 0);
}

// With a collector the numbers travel held by him; without, by no one until the receipt names
// him. The reversal frees them at the origin with no holder.
TEST_F(RemessaCobrador, PortadorNaConfirmacaoEEstorno)
{
    TOperacoesRemessaCob r(C());
    const int com = Nova(kAgente, 1, 50);
    const int sem = Nova(Variant(), 51, 100);
    r.Confirmar(com);
    r.Confirmar(sem);
    EXPECT_EQ(Estado(1, 100), QStringLiteral("1/31/1:1-50|1/-/1:51-100"));
    EXPECT_EQ(Erro([&] { r.Confirmar(com); }), estoque::SJaConfirmado);
    r.Estornar(com, QStringLiteral("DESISTÊNCIA"));
    EXPECT_EQ(Estado(1, 50), QStringLiteral("1/-/0:1-50"));
    EXPECT_EQ(Erro([&] { r.Estornar(com, QStringLiteral("x")); }), estoque::SJaEstornado);
}

// The receipt wants a collector; naming one moves the numbers to him once, and the receipt then
// takes them to the destination with no holder.
TEST_F(RemessaCobrador, NomearCobradorEReceber)
{
    TOperacoesRemessaCob r(C());
    const int id = Nova(Variant(), 1, 50);
    r.Confirmar(id);
    EXPECT_TRUE(r.SemCobrador(id));
    EXPECT_EQ(Erro([&] { Receber(id); }),
              QStringLiteral("É obrigatório informar o cobrador para receber esta remessa."));
    r.NomearCobrador(id, kOutroAgente);
    EXPECT_EQ(Estado(1, 50), QStringLiteral("1/32/1:1-50"));
    EXPECT_EQ(Erro([&] { r.NomearCobrador(id, kAgente); }), estoque::SNaoPermitidoAlterar);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'RemessaEstoqueCob'"
                                    " AND Atributo = 'Pessoa_Id_Cobrador'")),
              1);
    Receber(id);
    EXPECT_EQ(Estado(1, 50), QStringLiteral("2/-/0:1-50"));
    EXPECT_EQ(Erro([&] { r.Estornar(id, QStringLiteral("x")); }), estoque::SJaRecebida);
}

// Two workstations naming a collector at once: the second waits on the lock and is refused.
TEST_F(RemessaCobrador, TwoNameAtOnce)
{
    const int id = Nova(Variant(), 1, 50);
    TOperacoesRemessaCob(C()).Confirmar(id);
    auto a = KyTestDb::instance().connect();
    a->StartTransaction();
    TOperacoesRemessaCob(*a).NomearCobrador(id, kAgente);
    QString segunda = QStringLiteral("nomeado");
    std::thread b([&] {
        auto c = KyTestDb::instance().connect();
        if (const auto e = Erro([&] { TOperacoesRemessaCob(*c).NomearCobrador(id, kOutroAgente); }))
            segunda = *e;
    });
    EXPECT_TRUE(KyEsperarTravas()) << "the second waits on the shipment";
    a->Commit();
    b.join();
    EXPECT_EQ(segunda, estoque::SNaoPermitidoAlterar);
    EXPECT_EQ(Estado(1, 50), QStringLiteral("1/31/1:1-50"));
}

} // namespace
} // namespace estoqueTeste
