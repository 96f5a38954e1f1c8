// The write-offs of consumption, destruction and loss on the private server: each motive's
// availability rule, the package and overlap checks, the confirmation's flags and stamp, the
// reversal, the loss's returned tickets and ticket history, and two workstations at once.

#include "BaixaEstoque.h"
#include "Exception.h"

#include "estoque_apoio.h"
#include "KyTravas.h"

#include <chrono>
#include <thread>

namespace estoqueTeste {
namespace {

constexpr int kCNS = 4;

// Besides the ticket form BPR (blocks of 50, not consumable): CNS, a consumable voucher form in
// blocks of 50; the write-offs are made at the agency 0002.
class Baixa : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id,"
                           " Consumivel) VALUES (4, 'CNS', 'VALE CONSUMO', 'Impresso', 10, 1, 1)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo) VALUES (4, 1, 2, 'Alp', 'Normal')"),
        });
    }

    struct ItemBaixa {
        int Produto_Id;
        long long Inicial, Final;
    };
    static int NovaBaixa(const char* Motivo, const std::vector<ItemBaixa>& Itens, int Secao = kAgencia)
    {
        Exec(QStringLiteral("INSERT INTO BaixaEstoque (Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs,"
                            " Motivo) VALUES (:S, '2030-01-05', '10:00:00', 0, 'TESTE', :M)"),
             {{"S", Secao}, {"M", QString::fromUtf8(Motivo)}});
        const int id = kyforms::UltimoId();
        for (const ItemBaixa& i : Itens)
            Exec(QStringLiteral("INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial,"
                                " NumeroFinal) VALUES (:B, :P, :I, :F)"),
                 {{"B", id}, {"P", i.Produto_Id}, {"I", Variant(i.Inicial)}, {"F", Variant(i.Final)}});
        return id;
    }

    // The numbers of a product whose flag is set, as "first-last" runs.
    static QString Marcados(int Produto_Id, const char* Coluna)
    {
        return Lista(QStringLiteral("SELECT CONCAT(MIN(Numero), '-', MAX(Numero)) FROM (SELECT Numero,"
                                    " Numero - ROW_NUMBER() OVER (ORDER BY Numero) AS Ilha FROM ProdutoIndividual"
                                    " WHERE Produto_Id = :P AND %1 <> 0) AS N GROUP BY Ilha ORDER BY MIN(Numero)")
                         .arg(QLatin1String(Coluna)),
                     {{"P", Produto_Id}});
    }
};

// Each motive's rule over one number in each state: "ok" when the stock point may write it off.
TEST_F(Baixa, DisponibilidadePorMotivo)
{
    Numeros(kCNS, 1, 6);
    Numeros(kCNS, 7, 7, kMatriz);
    Numeros(kBPR, 1, 2);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Numero = 2"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 1 WHERE Produto_Id = 4 AND Numero = 3"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Destruido = 1 WHERE Produto_Id = 4 AND Numero = 4"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Extraviado = 1 WHERE Produto_Id = 4 AND Numero = 5"));
    const struct {
        const char* caso;
        int produto;
        long long numero;
        const char* esperado; // consumption, destruction, loss
    } casos[] = {
        {"livre", kCNS, 1, "ok ok ok"},
        {"consumível usado", kCNS, 2, "- - -"},
        {"em trânsito", kCNS, 3, "- - ok"},
        {"destruído", kCNS, 4, "- - -"},
        {"extraviado", kCNS, 5, "- - -"},
        {"em outro seccionamento", kCNS, 7, "- - -"},
        {"não consumível livre", kBPR, 1, "- ok ok"},
        {"não consumível usado", kBPR, 2, "- ok ok"},
    };
    for (const auto& c : casos) {
        QStringList r;
        for (TMotivoBaixa m : {TMotivoBaixa::Consumo, TMotivoBaixa::Destruicao, TMotivoBaixa::Extravio})
            r << (TOperacoesBaixa(C(), m).ContarIndisponiveis(kAgencia, c.numero, c.numero, c.produto) == 0
                      ? QStringLiteral("ok")
                      : QStringLiteral("-"));
        EXPECT_EQ(r.join(QLatin1Char(' ')), QString::fromLatin1(c.esperado)) << c.caso;
    }
    EXPECT_EQ(TOperacoesBaixa(C(), TMotivoBaixa::Cancelamento).ContarIndisponiveis(kAgencia, 1, 100, kCNS), 0);
    // Of 1 to 10 a loss takes 1, 3 and 6: numbers with no row at all count as unavailable.
    EXPECT_EQ(TOperacoesBaixa(C(), TMotivoBaixa::Extravio).ContarIndisponiveis(kAgencia, 1, 10, kCNS), 7);
}

// The item's check: the range order first, the count, whole packages of two or more (not for a
// loss), and the overlap with another item that an item edited in place does not meet.
TEST_F(Baixa, VerificacaoDoItem)
{
    Numeros(kCNS, 1, 200);
    Numeros(kBPR, 1, 200);
    Exec(QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id,"
                        " Consumivel) VALUES (5, 'UNI', 'AVULSO', 'Impresso', 10, 3, 1), (6, 'CXA', 'CAIXA',"
                        " 'Impresso', 10, 2, 1)"));
    Numeros(5, 1, 10);
    Numeros(6, 1, 10);
    const int id = NovaBaixa("Consumo", {{kCNS, 1, 50}});
    const int item = kyforms::Contar(QStringLiteral("SELECT MAX(Id) FROM BaixaEstoqueItem"));
    TOperacoesBaixa consumo(C(), TMotivoBaixa::Consumo);
    TOperacoesBaixa extravio(C(), TMotivoBaixa::Extravio);
    const auto erro = [&](TOperacoesBaixa& b, int produto, long long i, long long f, int itemId = 0) {
        return kyforms::Erro([&] { b.ValidaItem(id, kAgencia, i, f, produto, itemId); }).value_or(QStringLiteral("ok"));
    };
    EXPECT_EQ(erro(consumo, kCNS, 300, 299), QStringLiteral("Intervalo inválido."));
    EXPECT_EQ(erro(consumo, kCNS, 151, 250),
              QStringLiteral("50 número(s) do intervalo informado não estão disponíveis."));
    EXPECT_EQ(erro(consumo, kCNS, 51, 100), QStringLiteral("ok"));
    EXPECT_EQ(erro(consumo, kCNS, 51, 99),
              QStringLiteral("O intervalo informado não corresponde a embalagem ou bloco completo."));
    EXPECT_EQ(erro(consumo, kCNS, 50, 99),
              QStringLiteral("O intervalo informado não corresponde a embalagem ou bloco completo."));
    EXPECT_EQ(erro(consumo, 5, 3, 7), QStringLiteral("ok")) << "a package of one";
    EXPECT_EQ(erro(consumo, 6, 3, 7), QStringLiteral("ok")) << "a divisible package";
    EXPECT_EQ(erro(extravio, kBPR, 51, 99), QStringLiteral("ok")) << "a loss takes any range";
    EXPECT_EQ(erro(consumo, kCNS, 1, 50), QStringLiteral("O intervalo informado está duplicado."));
    EXPECT_EQ(erro(consumo, kCNS, 1, 50, item), QStringLiteral("ok"));
    // The range's own refusals (the wrong way round, an overlap) are told from the others by the
    // check, for the screen to put them on the start number.
    for (const auto& [inicial, final, doIntervalo] : {std::tuple{300, 299, true}, std::tuple{151, 250, false},
                                                      std::tuple{51, 99, false}, std::tuple{1, 50, true}}) {
        const auto recusa = consumo.VerificarItem(id, kAgencia, inicial, final, kCNS, 0);
        ASSERT_TRUE(recusa) << inicial;
        EXPECT_EQ(recusa->DoIntervalo, doIntervalo) << inicial;
        EXPECT_EQ(recusa->Mensagem, erro(consumo, kCNS, inicial, final)) << inicial;
    }
}

// Confirmation and reversal of each motive: the flag on the ranges, the stamp at the server's
// moment with the audit row of the confirmation, the reversal row and the flag cleared; the
// refusals of a second confirmation and of a reversal of a pending or reversed write-off.
TEST_F(Baixa, ConfirmacaoEEstorno)
{
    Numeros(kCNS, 1, 600);
    Numeros(kBPR, 1, 600);
    const struct {
        const char* motivo;
        TMotivoBaixa m;
        int produto;
        const char* coluna;
    } casos[] = {{"Consumo", TMotivoBaixa::Consumo, kCNS, "Utilizado"},
                 {"Destruição", TMotivoBaixa::Destruicao, kBPR, "Destruido"},
                 {"Extravio", TMotivoBaixa::Extravio, kCNS, "Extraviado"}};
    long long base = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        TOperacoesBaixa b(C(), c.m);
        const int id = NovaBaixa(c.motivo, {{c.produto, base + 1, base + 50}, {c.produto, base + 101, base + 150}});
        EXPECT_EQ(kyforms::Erro([&] { b.Estornar(id, QStringLiteral("x")); }),
                  QStringLiteral("Este registro não foi confirmado."));
        EXPECT_FALSE(b.Verificar(id));
        EXPECT_FALSE(b.Confirmar(id));
        EXPECT_EQ(Marcados(c.produto, c.coluna),
                  QStringLiteral("%1-%2|%3-%4").arg(base + 1).arg(base + 50).arg(base + 101).arg(base + 150));
        EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada = 1 AND TIMESTAMP(DataBaixa, HoraBaixa) >= NOW() -"
                                        " INTERVAL 1 MINUTE FROM BaixaEstoque WHERE Id = :B"),
                         {{"B", id}}),
                  1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'BaixaEstoque'"
                                        " AND Atributo = 'Confirmada' AND Chave = :B"),
                         {{"B", QString::number(id)}}),
                  1);
        EXPECT_EQ(kyforms::Erro([&] { b.Confirmar(id); }), QStringLiteral("Este registro já foi confirmado."));
        EXPECT_EQ(kyforms::Erro([&] { b.AntesDeAlterar(id); }), QStringLiteral("Este registro já foi confirmado."));
        b.Estornar(id, QStringLiteral("LANÇADO POR ENGANO"));
        EXPECT_EQ(Marcados(c.produto, c.coluna), QString());
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Usuario_Id, ' ', Obs, ' ', DataEstorno = CURRENT_DATE)"
                                       " FROM EstornoBaixaEstoque WHERE BaixaEstoque_Id = :B"),
                        {{"B", id}}),
                  QStringLiteral("1 LANÇADO POR ENGANO 1"));
        EXPECT_EQ(kyforms::Erro([&] { b.VerificarEstorno(id); }), QStringLiteral("Este registro já foi estornado."));
        base += 200;
    }
    const int cancelamento = NovaBaixa("Cancelamento", {{kBPR, 91, 91}});
    Exec(QStringLiteral("UPDATE BaixaEstoque SET Confirmada = 1 WHERE Id = :B"), {{"B", cancelamento}});
    EXPECT_EQ(kyforms::Erro([&] { TOperacoesBaixa(C(), TMotivoBaixa::Cancelamento).VerificarEstorno(cancelamento); }),
              QStringLiteral("Não é permitido estornar."));
}

// The confirmation's checks: no header, no item, and a number taken after the item's check
// (counted again under the lock, nothing written).
TEST_F(Baixa, ConfirmacaoRecusas)
{
    Numeros(kCNS, 1, 100);
    TOperacoesBaixa b(C(), TMotivoBaixa::Consumo);
    EXPECT_EQ(kyforms::Erro([&] { b.Confirmar(999); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(kyforms::Erro([&] { b.Confirmar(NovaBaixa("Consumo", {})); }),
              QStringLiteral("Este registro não possui itens."));
    const int id = NovaBaixa("Consumo", {{kCNS, 1, 50}, {kCNS, 51, 100}});
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 1 WHERE Numero IN (60, 61)"));
    EXPECT_EQ(kyforms::Erro([&] { b.Confirmar(id); }),
              QStringLiteral("2 número(s) do intervalo informado não estão disponíveis."));
    EXPECT_EQ(Marcados(kCNS, "Utilizado"), QString());
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM BaixaEstoque WHERE Id = :B"), {{"B", id}}), 0);
}

// The date and time: with the right the typed moment is kept and may not lie ahead; without it
// the confirmation stamps the server's moment.
TEST_F(Baixa, DataHora)
{
    Numeros(kCNS, 1, 100);
    TOperacoesBaixa com(C(), TMotivoBaixa::Consumo, {.AlterarDataHora = true});
    EXPECT_EQ(kyforms::Erro([&] { com.VerificarDataHora(TDateTime::today().addDays(1), TDateTime::fromTime(0, 0)); }),
              QStringLiteral("A data e hora não pode ser futura."));
    EXPECT_EQ(
        kyforms::Erro([&] { com.VerificarDataHora(TDateTime::fromDate(2020, 1, 5), TDateTime::fromTime(10, 0)); }),
        std::nullopt);
    const int mantida = NovaBaixa("Consumo", {{kCNS, 1, 50}});
    Exec(QStringLiteral("UPDATE BaixaEstoque SET DataBaixa = '2020-01-05' WHERE Id = :B"), {{"B", mantida}});
    com.Confirmar(mantida);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(DataBaixa, ' ', HoraBaixa) FROM BaixaEstoque WHERE Id = :B"),
                    {{"B", mantida}}),
              QStringLiteral("2020-01-05 10:00:00"));
    const int carimbada = NovaBaixa("Consumo", {{kCNS, 51, 100}});
    TOperacoesBaixa(C(), TMotivoBaixa::Consumo).Confirmar(carimbada);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT DataBaixa = CURRENT_DATE FROM BaixaEstoque WHERE Id = :B"), {{"B", carimbada}}),
        1);
}

// A loss: numbers in transit taken, the tickets already in a confirmed return listed with
// nothing changed, and once confirmed each ticket's history gains the loss's lines.
TEST_F(Baixa, ExtravioDevolvidosEHistorico)
{
    GetSession().SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("000031"));
    GetSession().SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("UM"));
    Numeros(kBPR, 1, 50, kAgencia, QStringLiteral("EmTransito = 1"));
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete) VALUES"
                       " (700, '00001', '        13', '    1', '0000000007')"),
        QStringLiteral("INSERT INTO RoDaz.DevolvePassagem (id, Confirmado) VALUES (1, 0)"),
        QStringLiteral("INSERT INTO RoDaz.DevolvePassagemItem (DevolvePassagem_Id, Codigo, Modelo, Serie, Bilhete)"
                       " VALUES (1, '00001', '13', '1', '0000000009')"),
    });
    TOperacoesBaixa b(C(), TMotivoBaixa::Extravio);
    const int id = NovaBaixa("Extravio", {{kBPR, 1, 10}});
    EXPECT_FALSE(b.Verificar(id)) << "a return not confirmed does not count";
    Exec(QStringLiteral("UPDATE RoDaz.DevolvePassagem SET Confirmado = 1"));
    const auto recusa = b.Confirmar(id);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Mensagem, QStringLiteral("Já consta no sistema devolução para estes bilhetes, verifique."));
    ASSERT_EQ(recusa->Bilhetes.size(), 1u);
    EXPECT_EQ(recusa->Bilhetes[0].Numero, 9);
    EXPECT_EQ(recusa->Largura, 570);
    EXPECT_EQ(Marcados(kBPR, "Extraviado"), QString());

    Exec(QStringLiteral("UPDATE RoDaz.DevolvePassagem SET Confirmado = 0"));
    EXPECT_FALSE(b.Confirmar(id));
    EXPECT_EQ(Marcados(kBPR, "Extraviado"), QStringLiteral("1-10"));
    const QString historico =
        Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cCodigo = '00001' AND cBilhet = '0000000007'"));
    const QStringList linhas = historico.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 4) << historico.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Operação.....: EXTRAVIO! Entre em contato com a central"));
    EXPECT_EQ(linhas[1], QStringLiteral("Seccionamento: 0001 - MATRIZ"));
    EXPECT_EQ(linhas[2], QStringLiteral("Usuário......: 000031 - UM"));
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("Data e hora..: "))) << linhas[3].toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 1);
}

// Two workstations confirm one write-off: the second waits for the first's lock and finds it
// confirmed; two write-offs of the same numbers: the second finds them taken and writes nothing.
// Two reversals at once: the second is refused.
TEST_F(Baixa, TwoWorkstations)
{
    Numeros(kCNS, 1, 200);
    const auto concorrer = [](auto primeira, auto segunda) {
        auto a = KyTestDb::instance().connect();
        a->StartTransaction();
        primeira(*a);
        QString resultado = QStringLiteral("ok");
        std::thread t([&resultado, segunda] {
            auto c = KyTestDb::instance().connect();
            if (const auto e = kyforms::Erro([&] { segunda(*c); }))
                resultado = *e;
        });
        EXPECT_TRUE(KyEsperarTravas()) << "the second waits on the first";
        a->Commit();
        t.join();
        return resultado;
    };
    const auto confirmar = [](int id) {
        return [id](SqlConnection& c) { TOperacoesBaixa(c, TMotivoBaixa::Consumo).Confirmar(id); };
    };
    const int uma = NovaBaixa("Consumo", {{kCNS, 1, 50}});
    EXPECT_EQ(concorrer(confirmar(uma), confirmar(uma)), QStringLiteral("Este registro já foi confirmado."));
    const int outra = NovaBaixa("Consumo", {{kCNS, 51, 100}});
    const int mesma = NovaBaixa("Consumo", {{kCNS, 101, 150}, {kCNS, 51, 100}});
    EXPECT_EQ(concorrer(confirmar(outra), confirmar(mesma)),
              QStringLiteral("50 número(s) do intervalo informado não estão disponíveis."));
    EXPECT_EQ(Marcados(kCNS, "Utilizado"), QStringLiteral("1-100"));
    const auto estornar = [uma](SqlConnection& c) {
        TOperacoesBaixa(c, TMotivoBaixa::Consumo).Estornar(uma, QStringLiteral("x"));
    };
    EXPECT_EQ(concorrer(estornar, estornar), QStringLiteral("Este registro já foi estornado."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EstornoBaixaEstoque")), 1);
    EXPECT_EQ(Marcados(kCNS, "Utilizado"), QStringLiteral("51-100"));
}

} // namespace
} // namespace estoqueTeste
