// The shipments between an agency and its agents on the private server: the checks of the three
// kinds, the holders after confirmation, reversal and receipt, the lower-number check and two
// workstations receiving one shipment.

#include "EstoqueComum.h"
#include "Exception.h"
#include "RemessaEstoqueAgente.h"

#include "estoque_apoio.h"
#include "KyTravas.h"

#include <chrono>
#include <thread>

namespace estoqueTeste {
namespace {

// The agency 0002 with the ticket form BPR: 201-300 of its own, 1-100 with agent UM, 101-150
// with agent DOIS.
class RemessaAgente : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Numeros(kBPR, 201, 300);
        Numeros(kBPR, 1, 100, kAgencia, QStringLiteral("Pessoa_Id_Funcionario = 31"));
        Numeros(kBPR, 101, 150, kAgencia, QStringLiteral("Pessoa_Id_Funcionario = 32"));
    }

    static int Nova(const char* Tipo, Variant Origem, Variant Destino, long long Inicial, long long Final)
    {
        Exec(QStringLiteral("INSERT INTO RemessaEstoqueAgente (Tipo, Seccionamento_Id, Pessoa_Id_AgenteOrigem,"
                            " Pessoa_Id_AgenteDestino, DataRemessa, HoraRemessa) VALUES (:T, :S, :O, :D,"
                            " '2030-02-01', '09:00:00')"),
             {{"T", QString::fromLatin1(Tipo)}, {"S", kAgencia}, {"O", Origem, ftInteger}, {"D", Destino, ftInteger}});
        const int id = kyforms::UltimoId();
        Exec(QStringLiteral("INSERT INTO RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id, Produto_Id,"
                            " NumeroInicial, NumeroFinal) VALUES (:R, 1, :I, :F)"),
             {{"R", id}, {"I", Variant(Inicial)}, {"F", Variant(Final)}});
        return id;
    }

    // Each number's holder and transit flag over a range, as "holder/transit" runs.
    static QString Estado(long long Inicial, long long Final)
    {
        return Lista(QStringLiteral("SELECT CONCAT(IFNULL(Pessoa_Id_Funcionario, 'ag'), '/', EmTransito, ':',"
                                    " MIN(Numero), '-', MAX(Numero)) FROM ProdutoIndividual WHERE Produto_Id = 1"
                                    " AND Numero BETWEEN %1 AND %2 GROUP BY Pessoa_Id_Funcionario, EmTransito"
                                    " ORDER BY MIN(Numero)")
                         .arg(Inicial)
                         .arg(Final));
    }

    static QString Disponibilidade(int id)
    {
        TOperacoesRemessaAgente r(C());
        if (const auto e = Erro([&] { r.VerificarConfirmacao(id); }))
            return *e;
        if (const auto l = r.ForaDePacotesInteiros(id); !l.empty())
            return QStringLiteral("pacote");
        if (const auto l = r.Indisponiveis(id); !l.empty())
            return QStringLiteral("indisponivel %1/%2").arg(l[0].QtdRemessa).arg(l[0].QtdOutra);
        return QStringLiteral("ok");
    }

    static void Receber(int id)
    {
        TRecebimentoRemessaAgente r(C(), QStringLiteral("0002"));
        r.Receber(id, r.CarregarItens(id));
    }
};

// The three kinds, each through confirmation and receipt, with who holds the numbers after each.
TEST_F(RemessaAgente, CadaTipoMoveOsNumerosParaSeuDestino)
{
    struct Caso {
        const char* Tipo;
        Variant Origem, Destino;
        long long Inicial, Final;
        const char* Recebido;
    } casos[] = {
        {"Remessa", Variant(), Variant(kAgente), 201, 250, "31/0:201-250"},
        {"Transferência", Variant(kOutroAgente), Variant(kAgente), 101, 150, "31/0:101-150"},
        {"Devolução", Variant(kAgente), Variant(), 1, 50, "ag/0:1-50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Tipo);
        const int id = Nova(c.Tipo, c.Origem, c.Destino, c.Inicial, c.Final);
        EXPECT_EQ(Disponibilidade(id), QStringLiteral("ok"));
        TOperacoesRemessaAgente(C()).Confirmar(id);
        EXPECT_EQ(Estado(c.Inicial, c.Final).section(':', 0, 0).section('/', 1), QStringLiteral("1"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Confirmada, DataRemessa <> '2030-02-01') FROM"
                                       " RemessaEstoqueAgente WHERE Id = %1")
                            .arg(id)),
                  QStringLiteral("11"));
        Receber(id);
        EXPECT_EQ(Estado(c.Inicial, c.Final), QString::fromUtf8(c.Recebido));
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueAgenteItemRec JOIN RemessaEstoqueAgenteItem"
                                        " ON RemessaEstoqueAgenteItem.Id = RemessaEstoqueAgenteItem_Id"
                                        " WHERE RemessaEstoqueAgente_Id = :R"),
                         {{"R", id}}),
                  1);
        EXPECT_EQ(Erro([&] { Receber(id); }), estoque::SJaRecebida);
        EXPECT_EQ(Erro([&] { TOperacoesRemessaAgente(C()).Estornar(id, QStringLiteral("x")); }), estoque::SJaRecebida);
    }
}

// Numbers in transit, used where they must be free, held by another agent, and a broken block.
TEST_F(RemessaAgente, DisponibilidadeEPacote)
{
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 1 WHERE Numero = 260"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Numero = 10"));
    struct Caso {
        const char* Tipo;
        Variant Origem, Destino;
        long long Inicial, Final;
        const char* Esperado;
    } casos[] = {
        {"Remessa", Variant(), Variant(kAgente), 251, 300, "indisponivel 50/49"},
        {"Transferência", Variant(kAgente), Variant(kOutroAgente), 1, 50, "indisponivel 50/49"},
        {"Devolução", Variant(kAgente), Variant(), 1, 50, "ok"},
        {"Transferência", Variant(kAgente), Variant(kOutroAgente), 101, 150, "indisponivel 50/0"},
        {"Remessa", Variant(), Variant(kAgente), 201, 249, "pacote"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2-%3").arg(QString::fromUtf8(c.Tipo)).arg(c.Inicial).arg(c.Final).toStdString());
        const int id = Nova(c.Tipo, c.Origem, c.Destino, c.Inicial, c.Final);
        EXPECT_EQ(Disponibilidade(id), QString::fromLatin1(c.Esperado));
        if (QString::fromLatin1(c.Esperado).startsWith(QStringLiteral("indisponivel"))) {
            // Past the checks, the confirmation's own conditions still refuse and write nothing.
            EXPECT_EQ(Erro([&] { TOperacoesRemessaAgente(C()).Confirmar(id); }), estoque::SIntervaloIndisponivel);
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueAgente WHERE Confirmada = 1")), 0);
        }
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE EmTransito = 1")), 1);
}

// The reversal frees the numbers at their holder once; the shipment is then neither confirmed nor
// reversed again, and a pending one is not reversed at all.
TEST_F(RemessaAgente, EstornoUmaVez)
{
    const int id = Nova("Transferência", kAgente, kOutroAgente, 51, 100);
    TOperacoesRemessaAgente r(C());
    EXPECT_EQ(Erro([&] { r.VerificarEstorno(id); }), estoque::SNaoConfirmado);
    r.Confirmar(id);
    EXPECT_EQ(Erro([&] { r.VerificarNaoConfirmada(id); }), estoque::SJaConfirmado);
    r.Estornar(id, QStringLiteral("ERRO DE DIGITAÇÃO"));
    EXPECT_EQ(Estado(51, 100), QStringLiteral("31/0:51-100"));
    EXPECT_EQ(Erro([&] { r.Estornar(id, QStringLiteral("x")); }), estoque::SJaEstornado);
    EXPECT_EQ(Erro([&] { r.Confirmar(id); }), estoque::SJaConfirmado);
    EXPECT_EQ(Erro([&] { Receber(id); }), estoque::SJaEstornado);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Usuario_Id, ' ', Obs) FROM EstornoRemessaEstoqueAgente")),
              QStringLiteral("1 ERRO DE DIGITAÇÃO"));
}

// The receiver's lowest free number against the first one received: above it refuses, used
// numbers do not count; a return to the agency is never refused.
TEST_F(RemessaAgente, NumeracaoInferiorRecusada)
{
    const QString recusa = QStringLiteral("Você já possui uma remessa de estoque do mesmo produto!\rO Número do "
                                          "bilhete à receber é menor que o seu atual disponível!");
    // DOIS holds 101-150: UM's 51-100 lies below them.
    const int abaixo = Nova("Transferência", kAgente, kOutroAgente, 51, 100);
    TOperacoesRemessaAgente(C()).Confirmar(abaixo);
    EXPECT_EQ(Erro([&] { Receber(abaixo); }), recusa);
    EXPECT_EQ(Estado(51, 100), QStringLiteral("31/1:51-100"));
    // Used numbers of DOIS do not count as free.
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Numero BETWEEN 101 AND 150"));
    Receber(abaixo);
    EXPECT_EQ(Estado(51, 100), QStringLiteral("32/0:51-100"));
    // The agency's own stock starts at 201; UM's 1-50 goes back to it all the same.
    const int devolucao = Nova("Devolução", kAgente, Variant(), 1, 50);
    TOperacoesRemessaAgente(C()).Confirmar(devolucao);
    Receber(devolucao);
    EXPECT_EQ(Estado(1, 100), QStringLiteral("ag/0:1-50|32/0:51-100"));
}

// Two workstations receiving one shipment: the second waits on the lock and finds it received.
TEST_F(RemessaAgente, TwoReceiptsOfOneShipment)
{
    const int id = Nova("Remessa", Variant(), kAgente, 201, 250);
    TOperacoesRemessaAgente(C()).Confirmar(id);
    const TFaixasRecebimento faixas = TRecebimentoRemessaAgente(C(), QStringLiteral("0002")).CarregarItens(id);
    auto a = KyTestDb::instance().connect();
    a->StartTransaction();
    TRecebimentoRemessaAgente(*a, QStringLiteral("0002")).Receber(id, faixas);
    QString segunda = QStringLiteral("recebida");
    std::thread b([&] {
        auto c = KyTestDb::instance().connect();
        if (const auto e = Erro([&] { TRecebimentoRemessaAgente(*c, QStringLiteral("0002")).Receber(id, faixas); }))
            segunda = *e;
    });
    EXPECT_TRUE(KyEsperarTravas()) << "the second waits on the shipment";
    a->Commit();
    b.join();
    EXPECT_EQ(segunda, estoque::SJaRecebida);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueAgenteItemRec")), 1);
    EXPECT_EQ(Estado(201, 250), QStringLiteral("31/0:201-250"));
}

// The automatic fills of the origin agent's numbers: his free ones as runs, all of his, his used
// or cancelled ones; one that finds nothing keeps the items.
TEST_F(RemessaAgente, PreenchimentoAutomatico)
{
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Numero IN (11, 12, 40)"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 1 WHERE Numero = 90"));
    const auto itens = [](int id) {
        return Lista(QStringLiteral("SELECT CONCAT(NumeroInicial, '-', NumeroFinal) FROM RemessaEstoqueAgenteItem"
                                    " WHERE RemessaEstoqueAgente_Id = :R ORDER BY NumeroInicial"),
                     {{"R", id}});
    };
    struct Caso {
        TOpcaoImpressos Opcao;
        const char* Esperado;
    } casos[] = {
        {TOpcaoImpressos::Livres, "1-10|13-39|41-89|91-100"},
        {TOpcaoImpressos::TodosDoSeccionamento, "1-89|91-100"},
        {TOpcaoImpressos::TodosUtilizadosCancelados, "11-12|40-40"},
    };
    for (const Caso& c : casos) {
        const int id = Nova("Transferência", kAgente, kOutroAgente, 500, 600);
        TOperacoesRemessaAgente(C()).PreencherAutomatico(id, c.Opcao);
        EXPECT_EQ(itens(id), QString::fromLatin1(c.Esperado));
    }
    // DOIS has nothing used or cancelled: his item stays.
    const int nada = Nova("Devolução", kOutroAgente, Variant(), 101, 150);
    EXPECT_EQ(Erro([&] {
                  TOperacoesRemessaAgente(C()).PreencherAutomatico(nada, TOpcaoImpressos::TodosUtilizadosCancelados);
              }),
              estoque::SNenhumRegistro);
    EXPECT_EQ(itens(nada), QStringLiteral("101-150"));
    TOperacoesRemessaAgente(C()).Confirmar(nada);
    EXPECT_EQ(Erro([&] { TOperacoesRemessaAgente(C()).PreencherAutomatico(nada, TOpcaoImpressos::Livres); }),
              estoque::SJaConfirmado);
}

} // namespace
} // namespace estoqueTeste
