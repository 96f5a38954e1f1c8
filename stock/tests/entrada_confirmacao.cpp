// The stock entry's confirmation on the private server: each check's list (whole and partial
// blocks, a box that may be opened, a package of one form, numbers in stock, legacy tickets by
// their padded keys), the rows, ledger and stamp of a confirmed entry, a product not numbered,
// Cancel half-way, an item spread over several statements, and two workstations at once.

#include "ConfirmacaoEntrada.h"
#include "Exception.h"

#include "estoque_apoio.h"
#include "KyTravas.h"

#include <chrono>
#include <thread>

namespace estoqueTeste {
namespace {

// Besides the ticket form BPR (blocks of 50): CXA (13/B, voucher forms) in boxes that may be
// opened, UNI (63/1) a form per package, and NNU, a pouch in boxes that is not numbered.
class Confirmacao : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo, Descricao) VALUES (2, '63', 'REGULADOR')"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id,"
                           " Numerado) VALUES (2, 'CXA', 'VALE', 'Impresso', 10, 2, 1),"
                           " (3, 'UNI', 'REGULADOR', 'Impresso', 10, 3, 1), (4, 'NNU', 'MALOTE', 'Malote', 10, 2, 0)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo) VALUES (2, 1, 2, 'Alp', 'Normal'), (3, 2, 1, 'Rmd', 'Normal')"),
        });
    }

    // What the screen's steps give: the first check's list, or the confirmation.
    static QString Confirmar(int id)
    {
        TConfirmacaoEntrada c(C());
        const auto lista = [](const char* motivo, const TItensConfirmacao& itens) {
            QStringList r;
            for (const TItemConfirmacao& i : itens)
                r << QStringLiteral("%1 %2-%3").arg(i.Codigo).arg(i.NumeroInicial).arg(i.NumeroFinal);
            return QString::fromLatin1(motivo) + QStringLiteral(": ") + r.join(QStringLiteral(", "));
        };
        c.Verificar(id);
        if (const auto i = c.ForaDePacotesInteiros(id); !i.empty())
            return lista("pacotes", i);
        if (const auto i = c.NumerosExistentes(id); !i.empty())
            return lista("existentes", i);
        if (const auto i = c.PassagensRegistradas(id); !i.empty())
            return lista("passagens", i);
        const auto r = c.Confirmar(id);
        return r.Confirmada ? QStringLiteral("confirmada") : lista("existentes", r.Existentes);
    }

    static int NumerosDaEntrada(int id)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE EntradaEstoque_Id = :E"),
                      {{"E", id}});
    }
};

TEST_F(Confirmacao, ListasDasVerificacoesEConfirmadas)
{
    // Tickets of the legacy record on BPR 210, 211 and 240, stored under the padded key.
    Exec(QStringLiteral(
        "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete) VALUES"
        " ('00001', '        13', '    1', '0000000210'), ('00001', '        13', '    1', '0000000211'),"
        " ('00001', '        13', '    1', '0000000240'), ('00002', '        13', '    1', '0000000220')"));
    const struct {
        const char* caso;
        std::vector<Item> itens;
        const char* resultado;
        int numeros;
    } casos[] = {
        {"whole blocks", {{kBPR, 1, 50}, {kBPR, 51, 100}}, "confirmada", 100},
        {"a block cut at both ends", {{kBPR, 102, 151}, {kBPR, 151, 199}}, "pacotes: BPR 102-151, BPR 151-199", 0},
        {"a box that may be opened", {{2, 7, 13}}, "confirmada", 7},
        {"a package of one form", {{3, 5, 5}, {3, 8, 9}}, "confirmada", 3},
        {"numbers already in stock", {{kBPR, 301, 350}, {kBPR, 51, 100}}, "existentes: BPR 51-100", 0},
        {"legacy tickets in runs", {{kBPR, 201, 250}}, "passagens: BPR 210-211, BPR 240-240", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int id = Entrada(c.itens);
        EXPECT_EQ(Confirmar(id), QString::fromLatin1(c.resultado));
        EXPECT_EQ(NumerosDaEntrada(id), c.numeros);
        EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM EntradaEstoque WHERE Id = :E"), {{"E", id}}),
                  c.numeros > 0 ? 1 : 0);
    }
    EXPECT_EQ(Erro([] { TConfirmacaoEntrada(C()).Verificar(999999); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(Erro([this] { TConfirmacaoEntrada(C()).Verificar(Entrada({})); }),
              QStringLiteral("Este registro não possui itens."));
}

// The rows take the entry's product, id and section; the ledger gets the numbered product's items
// at their unit value and the pouch's none; the entry is stamped with the server's moment and its
// confirmation audited under the session's user.
TEST_F(Confirmacao, LinhasInventarioECarimbo)
{
    const int id = Entrada({{kBPR, 51, 100, "0.10"}, {4, 1, 20, "1.00"}, {kBPR, 1, 50, "0.20"}});
    EXPECT_EQ(Confirmar(id), QStringLiteral("confirmada"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Produto_Id, ':', MIN(Numero), '-', MAX(Numero), '@',"
                                   " Seccionamento_Id, ' ', COUNT(*), ' ', SUM(Utilizado + Cancelado + EmTransito"
                                   " + IFNULL(Pessoa_Id_Funcionario, 0)))"
                                   " FROM ProdutoIndividual WHERE EntradaEstoque_Id = :E GROUP BY Produto_Id"
                                   " ORDER BY Produto_Id"),
                    {{"E", id}}),
              QStringLiteral("1:1-100@1 100 0|4:1-20@1 20 0"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Tipo, ' ', MovQtd, ' ', MovValor, ' ', EstoqueQtd, ' ',"
                                   " EstoqueValor) FROM SeccionamentoInventario ORDER BY Id")),
              QStringLiteral("Entrada 50 5.0000 50 5.0000|Entrada 50 10.0000 100 15.0000"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EntradaEstoque WHERE Id = :E AND Confirmada = 1"
                                    " AND DataEntrada = CURRENT_DATE"),
                     {{"E", id}}),
              1);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Atributo, ' ', Usuario) FROM Historico.Historico"
                                   " WHERE Entidade = 'EntradaEstoque' AND Chave = :E ORDER BY Atributo"),
                    {{"E", id}}),
              QStringLiteral("Confirmada 1|DataEntrada 1|HoraEntrada 1"));
    EXPECT_EQ(Erro([id] { TConfirmacaoEntrada(C()).Confirmar(id); }),
              QStringLiteral("Este registro já foi confirmado."));
}

// A missing ledger parameter and a Cancel after the second statement of numbers both leave nothing.
TEST_F(Confirmacao, FalhasNaTransacaoNaoDeixamNada)
{
    const int id = Entrada({{kBPR, 1001, 1000 + 3 * TConfirmacaoEntrada::NumerosPorPasso}});
    Exec(QStringLiteral("UPDATE Parametro SET Nome = 'OutroParametro' WHERE Nome = 'SeccGeraInventarioEstoque'"));
    EXPECT_EQ(Erro([id] { TConfirmacaoEntrada(C()).Confirmar(id); }),
              QStringLiteral("Parametro não configurado: SeccGeraInventarioEstoque"));
    Exec(QStringLiteral("UPDATE Parametro SET Nome = 'SeccGeraInventarioEstoque' WHERE Nome = 'OutroParametro'"));

    int passos = 0;
    EXPECT_EQ(Erro([&] {
                  TConfirmacaoEntrada(C()).Confirmar(id, [&passos] {
                      if (++passos == 2)
                          throw EAbort();
                  });
              }),
              QStringLiteral("(abort)"));
    EXPECT_EQ(passos, 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoInventario")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM EntradaEstoque WHERE Id = :E"), {{"E", id}}), 0);
    EXPECT_FALSE(C().InTransaction());
}

// 60,000 numbers go in four statements of at most NumerosPorPasso numbers, and the next item in
// one of its own; every number once, in order, with no gap in the ids of a whole statement.
TEST_F(Confirmacao, ItemEmVariosComandos)
{
    static_assert(3 * TConfirmacaoEntrada::NumerosPorPasso < 60000
                  && 4 * TConfirmacaoEntrada::NumerosPorPasso >= 60000);
    const int id = Entrada({{kBPR, 10001, 70000}, {3, 1, 10}}, kAgencia);
    const QString insercoes = QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                                             " WHERE VARIABLE_NAME = 'COM_INSERT_SELECT'");
    const int antes = Contar(insercoes);
    ASSERT_TRUE(TConfirmacaoEntrada(C()).Confirmar(id).Confirmada);
    // Five of numbers and the three audited fields'.
    EXPECT_EQ(Contar(insercoes) - antes, 5 + 3);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual a JOIN ProdutoIndividual b"
                                    " ON b.Produto_Id = a.Produto_Id AND b.Numero = a.Numero + 1"
                                    " WHERE a.Produto_Id = 1 AND b.Id <> a.Id + 1")),
              0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT Numero), ' ', MIN(Numero), ' ',"
                                   " MAX(Numero)) FROM ProdutoIndividual WHERE Produto_Id = 1")),
              QStringLiteral("60000 60000 10001 70000"));
}

// Two workstations confirm the same entry: the second waits for the first's lock and then finds
// it confirmed. Two entries of overlapping ranges: the second meets the first's numbers on the
// unique key and lists its item. No number is ever stored twice.
TEST_F(Confirmacao, TwoWorkstations)
{
    const auto concorrer = [](int primeira, int segunda) {
        auto a = KyTestDb::instance().connect();
        a->StartTransaction();
        EXPECT_TRUE(TConfirmacaoEntrada(*a).Confirmar(primeira).Confirmada);
        QString resultado;
        std::thread b([&resultado, segunda] {
            auto c = KyTestDb::instance().connect();
            try {
                const auto r = TConfirmacaoEntrada(*c).Confirmar(segunda);
                QStringList itens;
                for (const TItemConfirmacao& i : r.Existentes)
                    itens << QStringLiteral("%1 %2-%3").arg(i.Codigo).arg(i.NumeroInicial).arg(i.NumeroFinal);
                resultado = r.Confirmada ? QStringLiteral("confirmada") : itens.join(QStringLiteral(", "));
            } catch (const Exception& e) {
                resultado = e.message();
            }
        });
        EXPECT_TRUE(KyEsperarTravas()) << "the second waits on the first";
        a->Commit();
        b.join();
        return resultado;
    };
    const int uma = Entrada({{kBPR, 1, 500}});
    EXPECT_EQ(concorrer(uma, uma), QStringLiteral("Este registro já foi confirmado."));
    const int outra = Entrada({{kBPR, 1001, 1500}});
    const int sobreposta = Entrada({{kBPR, 2001, 2050}, {kBPR, 1451, 1550}});
    EXPECT_EQ(concorrer(outra, sobreposta), QStringLiteral("BPR 1451-1550"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM EntradaEstoque WHERE Id = :E"), {{"E", sobreposta}}), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT Numero)) FROM ProdutoIndividual")),
              QStringLiteral("1000 1000"));
}

} // namespace
} // namespace estoqueTeste
