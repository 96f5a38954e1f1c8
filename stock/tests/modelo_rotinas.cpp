// Our stock routines on the private server: the three availability counts over one fixture of
// flags, holders and places; the runs of numbers with gaps, two products side by side and each
// filter; the runs entered under one AIDF; and the inventory ledger written by two workstations
// at once.

#include "estoque_apoio.h"

#include <latch>
#include <random>
#include <thread>

namespace estoqueTeste {
namespace {

class Rotinas : public EstoqueTeste {
protected:
    static int Contagem(const QString& chamada) { return Contar(QStringLiteral("SELECT ") + chamada); }
};

// Numbers 1 to 12 of the ticket form at the agency: 1, 11 and 12 free; 2 used, 3 cancelled, 4
// destroyed, 5 in transit, 6 lost; 7 held by agent 31, 8 held by him and used, 9 held by agent 32;
// 10 at the head office.
TEST_F(Rotinas, DisponiveisPorLugarPortadorEMarcas)
{
    Numeros(kBPR, 1, 12);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = Numero IN (2, 8), Cancelado = Numero = 3,"
                        " Destruido = Numero = 4, EmTransito = Numero = 5, Extraviado = Numero = 6,"
                        " Pessoa_Id_Funcionario = CASE WHEN Numero IN (7, 8) THEN 31 WHEN Numero = 9 THEN 32 END,"
                        " Seccionamento_Id = IF(Numero = 10, 1, 2)"));
    const struct {
        const char* chamada;
        int esperado;
    } casos[] = {
        // Agency to a stock point: used and cancelled ones may go unless the form is consumable.
        {"Func_QtdProdutoDisponivel_Agencia(1, 0, 1, 12, 2)", 5},
        {"Func_QtdProdutoDisponivel_Agencia(1, 1, 1, 12, 2)", 4},
        {"Func_QtdProdutoDisponivel_Agencia(1, 0, 1, 12, 1)", 1},
        {"Func_QtdProdutoDisponivel_Agencia(1, 0, 11, 12, 2)", 2},
        // To a collector: every flag clear.
        {"Func_QtdProdutoDisponivel_Cobrador(1, 0, 1, 12, 2)", 3},
        // Between holders: the origin's own numbers; used or cancelled ones only back to the agency.
        {"Func_QtdProdutoDisponivel_Agente(1, 0, 1, 12, 2, 31, 32)", 1},
        {"Func_QtdProdutoDisponivel_Agente(1, 0, 1, 12, 2, 31, NULL)", 2},
        {"Func_QtdProdutoDisponivel_Agente(1, 0, 1, 12, 2, NULL, 31)", 3},
        {"Func_QtdProdutoDisponivel_Agente(1, 0, 1, 12, 2, NULL, NULL)", 5},
        {"Func_QtdProdutoDisponivel_Agente(1, 0, 1, 12, 1, NULL, 31)", 1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Contagem(QString::fromLatin1(c.chamada)), c.esperado) << c.chamada;
}

// BPR 1-3 and 5-6 at the agency, 7-8 at the head office (next to 5-6 but another place), 2 held by
// agent 31 and 6 used; BEB (series B) 2-4 at the agency. BPR 1-3 came in an entry valid until
// 2031.
TEST_F(Rotinas, CorridasDeNumerosPorFiltro)
{
    Exec(QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id) VALUES"
                        " (2, 'BEB', 'BAGAGEM', 'Impresso', 10, 2)"));
    Exec(QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo)"
                        " VALUES (2, 1, 2, 'Passagem', 'Excesso de bagagem')"));
    Numeros(kBPR, 1, 3);
    Numeros(kBPR, 5, 6);
    Numeros(kBPR, 7, 8, kMatriz);
    Numeros(2, 2, 4);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Pessoa_Id_Funcionario = 31 WHERE Produto_Id = 1 AND Numero = 2"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Produto_Id = 1 AND Numero = 6"));
    const int e = Entrada({{kBPR, 1, 3}});
    Exec(QStringLiteral("UPDATE EntradaEstoque SET Confirmada = 1 WHERE Id = :E"), {{"E", e}});
    Exec(QStringLiteral("UPDATE EntradaEstoqueItem SET DataValidade = '2031-01-01', NumeroAIDF = 'A-1'"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EntradaEstoque_Id = :E WHERE Produto_Id = 1 AND Numero <= 3"),
         {{"E", e}});

    const QString corridas = QStringLiteral(
        "SELECT CONCAT(Produto_Codigo, ' ', Empresa_Codigo, '/', Modelo_Codigo, '/', Serie_Codigo, ' ',"
        " NumeroInicial, '-', NumeroFinal, '@', Agencia_Codigo, IFNULL(CONCAT(' ', DataValidade_AIDF), ''))"
        " FROM Proc_EstoqueIntervalo ORDER BY Produto_Id, NumeroInicial");
    const struct {
        const char* argumentos;
        const char* esperado;
    } casos[] = {
        {"NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
         "BPR 00001/13/1 1-3@0002 2031-01-01|BPR 00001/13/1 5-6@0002|BPR 00001/13/1 7-8@0001|"
         "BEB 00001/13/B 2-4@0002"},
        {"'0001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL", "BPR 00001/13/1 7-8@0001"},
        {"NULL, '000031', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL", "BPR 00001/13/1 2-2@0002 2031-01-01"},
        {"NULL, NULL, 'BEB', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL", "BEB 00001/13/B 2-4@0002"},
        {"NULL, NULL, NULL, '00002', NULL, NULL, NULL, NULL, NULL, NULL, NULL", ""},
        {"NULL, NULL, NULL, NULL, '13', 'B', NULL, NULL, NULL, NULL, NULL", "BEB 00001/13/B 2-4@0002"},
        {"NULL, NULL, 'BPR', NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL",
         "BPR 00001/13/1 1-3@0002 2031-01-01|BPR 00001/13/1 5-5@0002|BPR 00001/13/1 7-8@0001"},
        {"NULL, NULL, NULL, NULL, NULL, NULL, 1, 0, 0, 0, 0", "BPR 00001/13/1 6-6@0002"},
    };
    for (const auto& c : casos) {
        Exec(QStringLiteral("CALL Proc_EstoqueIntervalo(%1)").arg(QLatin1String(c.argumentos)));
        EXPECT_EQ(Lista(corridas), QString::fromUtf8(c.esperado)) << c.argumentos;
    }

    // The AIDF's own numbers: those the entry brought, whatever else is in stock.
    const QString aidf =
        QStringLiteral("SELECT CONCAT(Produto_Id, ':', NumeroInicial, '-', NumeroFinal) FROM Proc_EstoqueIntervaloAIDF"
                       " ORDER BY Produto_Id, NumeroInicial");
    Exec(QStringLiteral("CALL Proc_EstoqueIntervaloAIDF(NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'A-1')"));
    EXPECT_EQ(Lista(aidf), QStringLiteral("1:1-3"));
    Exec(QStringLiteral("CALL Proc_EstoqueIntervaloAIDF('0002', 'BPR', NULL, NULL, NULL, NULL, NULL, 'A-1')"));
    EXPECT_EQ(Lista(aidf), QStringLiteral("1:1-3"));
    Exec(QStringLiteral("CALL Proc_EstoqueIntervaloAIDF(NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'A-2')"));
    EXPECT_EQ(Lista(aidf), QString());
}

// Numbers 1 to 1000 came in an entry at 0.25 each. Two workstations move ranges of the head
// office at once, in and out, each movement in a transaction of its own: every row's balance is
// the one before it plus its own movement, and the last is the sum of them all.
TEST_F(Rotinas, InventarioDeDuasEstacoesSemDeriva)
{
    const int e = Entrada({{kBPR, 1, 1000, "0.25"}});
    Numeros(kBPR, 1, 1000, kMatriz);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EntradaEstoque_Id = :E"), {{"E", e}});

    constexpr int Movimentos = 15;
    std::latch largada(2);
    const auto estacao = [&largada](int semente) {
        auto c = KyTestDb::instance().connect();
        std::mt19937 sorte(semente);
        largada.arrive_and_wait();
        for (int i = 0; i < Movimentos; ++i) {
            const int inicio = 1 + int(sorte() % 900);
            const int tamanho = 1 + int(sorte() % 100);
            c->StartTransaction();
            KyExecSQL(*c, QStringLiteral("CALL Proc_SeccionamentoInventario(:T, 1, 1, :I, :F)"),
                      {{"T", i % 3 == 2 ? QStringLiteral("Saída") : QStringLiteral("Entrada")},
                       {"I", inicio},
                       {"F", inicio + tamanho - 1}});
            std::this_thread::sleep_for(std::chrono::milliseconds(sorte() % 4));
            c->Commit();
        }
    };
    std::thread a(estacao, 1), b(estacao, 2);
    a.join();
    b.join();

    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoInventario")), 2 * Movimentos);
    const QString deriva = QStringLiteral(R"(
        SELECT COUNT(*)
          FROM (SELECT EstoqueQtd, EstoqueValor,
                       SUM(IF(Tipo = 'Saída', -MovQtd, MovQtd)) OVER (ORDER BY Id) AS Qtd,
                       SUM(IF(Tipo = 'Saída', -MovValor, MovValor)) OVER (ORDER BY Id) AS Valor
                  FROM SeccionamentoInventario WHERE Seccionamento_Id = 1) AS Linhas
         WHERE EstoqueQtd <> Qtd OR EstoqueValor <> Valor)");
    EXPECT_EQ(Contar(deriva), 0) << "each balance is the running sum of the movements";
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoInventario WHERE MovValor <> MovQtd * 0.25"
                                    " OR DataRegistro <> CURRENT_DATE")),
              0);
}

// A range partly brought by the entry and partly by numbers of no entry takes the value of the
// entry's part alone.
TEST_F(Rotinas, ValorDoInventarioPelaEntradaQueTrouxeOsNumeros)
{
    const int e = Entrada({{kBPR, 1, 50, "2.00"}});
    const int outra = Entrada({{kBPR, 51, 100, "9.00"}});
    Numeros(kBPR, 1, 100, kMatriz);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EntradaEstoque_Id = :E WHERE Numero <= 50"), {{"E", e}});
    Exec(QStringLiteral("CALL Proc_SeccionamentoInventario('Entrada', 1, 1, 41, 60)"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(MovQtd, '/', MovValor, '/', EstoqueQtd, '/', EstoqueValor)"
                                   " FROM SeccionamentoInventario")),
              QStringLiteral("20/20.0000/20/20.0000"))
        << "entry " << outra << " brought none of 51 to 60";
}

} // namespace
} // namespace estoqueTeste
