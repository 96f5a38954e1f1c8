// The shipment between stock points on the private server: the confirmation's checks and
// writes, two workstations at once, the reversal and the receipt with their refusals, the ranges
// split by lost state, the automatic selection and the replacement of the items, and the query.

#include "ConsultaRemessaEstoque.h"
#include "Exception.h"
#include "RecebimentoRemessa.h"
#include "RemessaEstoque.h"
#include "SelecaoRemessaAuto.h"

#include "estoque_apoio.h"
#include "KyTravas.h"

#include <chrono>
#include <thread>

namespace estoqueTeste {
namespace {

constexpr int kGaragem = 4;
constexpr int kDeposito = 5;
constexpr int kCXA = 2;
constexpr int kNNU = 3;

// Besides the ticket form BPR (blocks of 50): CXA (13/B) in boxes that may be opened and NNU, not
// numbered, in blocks of 50; an administrative garage and a depot; the agency 0002 computerised
// and in the ledger with the head office.
class Remessa : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Administrativo) VALUES"
                           " (4, '0004', 'GARAGEM', 'Garagem', 1), (5, '0005', 'DEPÓSITO', 'Depósito', 0)"),
            QStringLiteral("UPDATE Seccionamento SET Informatizado = 1 WHERE Id = 2"),
            QStringLiteral("UPDATE Parametro SET Valor = '0001,0002' WHERE Nome = 'SeccGeraInventarioEstoque'"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id,"
                           " Numerado) VALUES (2, 'CXA', 'VALE', 'Impresso', 10, 2, 1),"
                           " (3, 'NNU', 'MALOTE', 'Malote', 10, 1, 0)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo) VALUES (2, 1, 2, 'Alp', 'Normal')"),
        });
    }

    struct ItemRemessa {
        int Produto_Id;
        long long Inicial, Final;
    };
    static int NovaRemessa(const std::vector<ItemRemessa>& Itens, int Destino = kAgencia, int Origem = kMatriz)
    {
        Exec(QStringLiteral("INSERT INTO RemessaEstoque (Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                            " DataRemessa, HoraRemessa) VALUES (:O, :D, '2030-02-01', '09:00:00')"),
             {{"O", Origem}, {"D", Destino}});
        const int id = kyforms::UltimoId();
        for (const ItemRemessa& i : Itens)
            Exec(QStringLiteral("INSERT INTO RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial,"
                                " NumeroFinal) VALUES (:R, :P, :I, :F)"),
                 {{"R", id}, {"P", i.Produto_Id}, {"I", Variant(i.Inicial)}, {"F", Variant(i.Final)}});
        return id;
    }

    // What the screen's steps give: the first check's list as "reason: code first-last counts",
    // or "confirmada".
    static QString Confirmar(int id)
    {
        TOperacoesRemessa r(C());
        const auto lista = [](const char* motivo, const TItensRemessa& itens, bool contagens) {
            QStringList l;
            for (const TItemRemessa& i : itens)
                l << QStringLiteral("%1 %2-%3").arg(i.Codigo).arg(i.NumeroInicial).arg(i.NumeroFinal)
                         + (contagens ? QStringLiteral(" %1/%2").arg(i.QtdRemessa).arg(i.QtdOutra) : QString());
            return QString::fromLatin1(motivo) + QStringLiteral(": ") + l.join(QStringLiteral(", "));
        };
        if (const auto e = kyforms::Erro([&] { r.VerificarConfirmacao(id); }))
            return *e;
        if (const auto l = r.ForaDePacotesInteiros(id); !l.empty())
            return lista("pacote", l, false);
        if (const auto l = r.Indisponiveis(id); !l.empty())
            return lista("indisponivel", l, true);
        if (const auto l = r.ComUtilizados(id); !l.empty())
            return lista("utilizados", l, true);
        if (const auto e = kyforms::Erro([&] { r.Confirmar(id); }))
            return *e;
        return QStringLiteral("confirmada");
    }

    static int EmTransito(int Produto_Id = kBPR)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Produto_Id = :P AND EmTransito = 1"),
                      {{"P", Produto_Id}});
    }
    static QString Razao(int Secao)
    {
        return Lista(QStringLiteral("SELECT CONCAT(Tipo, ' ', MovQtd, ' ', EstoqueQtd) FROM SeccionamentoInventario"
                                    " WHERE Seccionamento_Id = :S ORDER BY Id"),
                     {{"S", Secao}});
    }
};

// The checks in their order over one fixture: whole and partial blocks, a box that may be opened,
// a range partly unavailable, used numbers in a later item, and the same to an administrative
// garage, which takes used numbers back but not unavailable ones.
TEST_F(Remessa, ConfirmacaoCasos)
{
    Numeros(kBPR, 1, 300, kMatriz);
    Numeros(kCXA, 1, 100, kMatriz);
    Exec(QStringLiteral(
        "UPDATE ProdutoIndividual SET EmTransito = 1 WHERE Produto_Id = 1 AND Numero BETWEEN 190 AND 200"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Produto_Id = 1 AND Numero = 260"));
    struct Caso {
        const char* nome;
        std::vector<ItemRemessa> itens;
        int destino;
        const char* esperado;
    } casos[] = {
        {"blocos inteiros", {{kBPR, 1, 50}, {kBPR, 51, 100}}, kAgencia, "confirmada"},
        {"bloco partido", {{kBPR, 101, 150}, {kBPR, 126, 175}}, kAgencia, "pacote: BPR 126-175"},
        {"caixa aberta", {{kCXA, 26, 75}}, kAgencia, "confirmada"},
        {"parte em trânsito", {{kBPR, 151, 200}}, kAgencia, "indisponivel: BPR 151-200 50/39"},
        {"utilizado no segundo item",
         {{kBPR, 201, 250}, {kBPR, 251, 300}},
         kAgencia,
         "utilizados: BPR 201-250 50/0, BPR 251-300 50/1"},
        {"utilizados para a garagem", {{kBPR, 201, 250}, {kBPR, 251, 300}}, kGaragem, "confirmada"},
        {"sem itens", {}, kAgencia, "Este registro não possui itens."},
    };
    for (const Caso& c : casos) {
        const int id = NovaRemessa(c.itens, c.destino);
        EXPECT_EQ(Confirmar(id), QString::fromUtf8(c.esperado)) << c.nome;
    }
    // 100 + 50 + 100 numbers in transit besides the 11 set by hand; the head office's ledger
    // has one "Saída" per numbered item.
    EXPECT_EQ(EmTransito(), 11 + 100 + 100);
    EXPECT_EQ(EmTransito(kCXA), 50);
    EXPECT_EQ(Razao(kMatriz), QStringLiteral("Saída 50 -50|Saída 50 -100|Saída 50 -150|Saída 50 -200|Saída 50 -250"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Confirmada, ' ', DataRemessa = CURRENT_DATE) FROM RemessaEstoque"
                                   " WHERE Id = (SELECT MIN(Id) FROM RemessaEstoque)")),
              QStringLiteral("1 1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'RemessaEstoque'"
                                    " AND Atributo = 'Confirmada'")),
              3);
    EXPECT_EQ(Confirmar(NovaRemessa({{kBPR, 1, 50}})), QStringLiteral("indisponivel: BPR 1-50 50/0"));
}

// The header's check in its order: apart, the depot's right, its batch number and an
// administrative origin; a shipment to an agency needs none of these.
TEST_F(Remessa, CabecalhoCasos)
{
    TOperacoesRemessa r(C());
    const auto falha = [&](const char* o, const char* d, const char* lote, bool direito) {
        const auto f =
            r.VerificarCabecalho(QString::fromLatin1(o), QString::fromLatin1(d), QString::fromLatin1(lote), direito);
        return f ? f->Campo + QStringLiteral(": ") + f->Mensagem : QStringLiteral("ok");
    };
    EXPECT_EQ(falha("0001", "0001", "", true),
              QStringLiteral("Origem_Codigo: 'Origem' e 'Destino' não podem ser iguais."));
    EXPECT_EQ(falha("0002", "0001", "", false), QStringLiteral("ok"));
    EXPECT_EQ(falha("0001", "0005", "L1", false),
              QStringLiteral("Destino_Codigo: Usuário sem permissão para enviar remessa de estoque para depósito."));
    EXPECT_EQ(falha("0001", "0005", "  ", true),
              QStringLiteral("Lote: O campo 'Nº do lote' não pode ficar em branco."));
    EXPECT_EQ(falha("0002", "0005", "L1", true),
              QStringLiteral("Origem_Codigo: O seccionamento 0002 não é administrativo."));
    EXPECT_EQ(falha("0001", "0005", "L1", true), QStringLiteral("ok"));

    const int id = NovaRemessa({{kBPR, 1, 50}});
    EXPECT_EQ(kyforms::Erro([&] { r.VerificarItem(id, 0, kBPR, 50, 10); }), QStringLiteral("Intervalo inválido."));
    EXPECT_EQ(kyforms::Erro([&] { r.VerificarItem(id, 0, kBPR, 50, 60); }),
              QStringLiteral("O intervalo informado está duplicado."));
    EXPECT_EQ(kyforms::Erro([&] { r.VerificarItem(id, 0, kCXA, 1, 50); }), std::nullopt);
}

// Two workstations confirm one shipment: the second waits for the first's lock, then finds it
// confirmed; two shipments of the same numbers: the second finds them gone and writes nothing.
TEST_F(Remessa, ConfirmationOnTwoWorkstations)
{
    Numeros(kBPR, 1, 200, kMatriz);
    const auto concorrer = [](int primeira, int segunda) {
        auto a = KyTestDb::instance().connect();
        a->StartTransaction();
        TOperacoesRemessa(*a).Confirmar(primeira);
        QString resultado = QStringLiteral("confirmada");
        std::thread b([&resultado, segunda] {
            auto c = KyTestDb::instance().connect();
            if (const auto e = kyforms::Erro([&] { TOperacoesRemessa(*c).Confirmar(segunda); }))
                resultado = *e;
        });
        EXPECT_TRUE(KyEsperarTravas()) << "the second waits on the shipment";
        a->Commit();
        b.join();
        return resultado;
    };
    const int uma = NovaRemessa({{kBPR, 1, 100}});
    EXPECT_EQ(concorrer(uma, uma), QStringLiteral("Este registro já foi confirmado."));
    const int outra = NovaRemessa({{kBPR, 151, 200}});
    const int mesma = NovaRemessa({{kBPR, 101, 150}, {kBPR, 171, 180}});
    EXPECT_EQ(concorrer(outra, mesma), QStringLiteral("Intervalo não disponível para esta operação."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM RemessaEstoque WHERE Id = :R"), {{"R", mesma}}), 0);
    EXPECT_EQ(EmTransito(), 150);
    EXPECT_EQ(Razao(kMatriz), QStringLiteral("Saída 100 -100|Saída 50 -150"));
}

// Reversal: of a pending, a reversed and a received shipment refused; its row, the numbers back
// and the origin's ledger; the receipt of a reversed shipment refused.
TEST_F(Remessa, Estorno)
{
    Numeros(kBPR, 1, 100, kMatriz);
    TOperacoesRemessa r(C());
    const int id = NovaRemessa({{kBPR, 1, 50}, {kBPR, 51, 100}});
    EXPECT_EQ(kyforms::Erro([&] { r.Estornar(id, QStringLiteral("x")); }),
              QStringLiteral("Este registro não foi confirmado."));
    r.Confirmar(id);
    EXPECT_EQ(kyforms::Erro([&] { r.VerificarEstorno(id); }), std::nullopt);
    r.Estornar(id, QStringLiteral("DESTINO ERRADO"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Usuario_Id, ' ', Obs, ' ', DataEstorno = CURRENT_DATE)"
                                   " FROM EstornoRemessaEstoque WHERE RemessaEstoque_Id = :R"),
                    {{"R", id}}),
              QStringLiteral("1 DESTINO ERRADO 1"));
    EXPECT_EQ(EmTransito(), 0);
    EXPECT_EQ(Razao(kMatriz), QStringLiteral("Saída 50 -50|Saída 50 -100|Entrada 50 -50|Entrada 50 0"));
    EXPECT_EQ(kyforms::Erro([&] { r.Estornar(id, QStringLiteral("x")); }),
              QStringLiteral("Este registro já foi estornado."));

    TRecebimentoRemessaEstoque rec(C(), QStringLiteral("0002"));
    const auto faixas = rec.CarregarItens(id);
    EXPECT_EQ(kyforms::Erro([&] { rec.Receber(id, faixas); }), QStringLiteral("Este registro já foi estornado."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueItemRec")), 0);

    const int recebida = NovaRemessa({{kBPR, 1, 50}});
    r.Confirmar(recebida);
    rec.Receber(recebida, rec.CarregarItens(recebida));
    EXPECT_EQ(kyforms::Erro([&] { r.Estornar(recebida, QStringLiteral("x")); }),
              QStringLiteral("Esta remessa já foi recebida."));
}

// The receipt: a pending shipment refused; the copy, every number at the destination (a lost one
// too) and out of transit, the stamp, the destination's ledger for the numbered items only; a
// second receipt refused.
TEST_F(Remessa, Recebimento)
{
    Numeros(kBPR, 1, 100, kMatriz);
    Numeros(kNNU, 1, 50, kMatriz);
    TOperacoesRemessa r(C());
    const int id = NovaRemessa({{kBPR, 1, 100}, {kNNU, 1, 50}});
    TRecebimentoRemessaEstoque rec(C(), QStringLiteral("0002"));
    EXPECT_EQ(kyforms::Erro([&] { rec.Receber(id, rec.CarregarItens(id)); }),
              QStringLiteral("Este registro não foi confirmado."));
    r.Confirmar(id);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Extraviado = 1 WHERE Produto_Id = 1 AND Numero = 7"));
    rec.Receber(id, rec.CarregarItens(id));
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(NumeroInicial, '-', NumeroFinal) FROM RemessaEstoqueItemRec ORDER BY Id")),
        QStringLiteral("1-100|1-50"));
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Seccionamento_Id = 2 AND EmTransito = 0")),
        150);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Usuario_Id_Recebimento, ' ', DataRecebimento = CURRENT_DATE)"
                                   " FROM RemessaEstoque WHERE Id = :R"),
                    {{"R", id}}),
              QStringLiteral("1 1"));
    EXPECT_EQ(Razao(kAgencia), QStringLiteral("Entrada 100 100"));
    EXPECT_EQ(kyforms::Erro([&] { rec.Receber(id, rec.CarregarItens(id)); }),
              QStringLiteral("Esta remessa já foi recebida."));
}

// Two workstations receive one shipment: one receipt copy and one ledger row.
TEST_F(Remessa, ReceiptOnTwoWorkstations)
{
    Numeros(kBPR, 1, 50, kMatriz);
    const int id = NovaRemessa({{kBPR, 1, 50}});
    TOperacoesRemessa(C()).Confirmar(id);
    const TFaixasRecebimento faixas = TRecebimentoRemessaEstoque(C(), QStringLiteral("0002")).CarregarItens(id);
    auto a = KyTestDb::instance().connect();
    a->StartTransaction();
    TRecebimentoRemessaEstoque(*a, QStringLiteral("0002")).Receber(id, faixas);
    QString segunda = QStringLiteral("recebida");
    std::thread b([&] {
        auto c = KyTestDb::instance().connect();
        if (const auto e =
                kyforms::Erro([&] { TRecebimentoRemessaEstoque(*c, QStringLiteral("0002")).Receber(id, faixas); }))
            segunda = *e;
    });
    EXPECT_TRUE(KyEsperarTravas()) << "the second waits on the shipment";
    a->Commit();
    b.join();
    EXPECT_EQ(segunda, QStringLiteral("Esta remessa já foi recebida."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueItemRec")), 1);
    EXPECT_EQ(Razao(kAgencia), QStringLiteral("Entrada 50 50"));
}

// The split by lost state as a table: a lost block in the middle, a first number without a row,
// every number lost (nothing to receive), ranges ending next to a lost block; a number lost after the runs were shown
// refuses the receipt with nothing written.
TEST_F(Remessa, Faixas)
{
    Numeros(kBPR, 1, 100, kMatriz, QStringLiteral("EmTransito = 1"));
    Numeros(kBPR, 203, 210, kMatriz, QStringLiteral("EmTransito = 1"));
    Numeros(kBPR, 301, 320, kMatriz, QStringLiteral("EmTransito = 1, Extraviado = 1"));
    Exec(QStringLiteral(
        "UPDATE ProdutoIndividual SET Extraviado = 1 WHERE Produto_Id = 1 AND Numero BETWEEN 40 AND 49"));
    TRecebimentoRemessaEstoque rec(C(), QStringLiteral("0002"));
    const auto runs = [&](int id) {
        QStringList l;
        for (const TFaixaRecebimento& f : rec.CarregarItens(id))
            l << QStringLiteral("%1-%2").arg(f.NumeroInicial).arg(f.NumeroFinal)
                     + (f.Extraviado ? QStringLiteral("x") : QString());
        return l.join(QLatin1Char(' '));
    };
    struct Caso {
        std::vector<ItemRemessa> itens;
        const char* esperado;
    } casos[] = {
        {{{kBPR, 1, 100}}, "1-39 40-49x 50-100"},
        {{{kBPR, 201, 210}}, "201-210"},
        {{{kBPR, 301, 320}}, "301-320x"},
        {{{kBPR, 41, 41}, {kBPR, 49, 50}}, "41-41x 49-49x 50-50"},
        {{{kBPR, 50, 60}, {kBPR, 30, 39}}, "50-60 30-39"},
    };
    std::vector<int> ids;
    for (const Caso& c : casos) {
        ids.push_back(NovaRemessa(c.itens));
        Exec(QStringLiteral("UPDATE RemessaEstoque SET Confirmada = 1 WHERE Id = :R"), {{"R", ids.back()}});
        EXPECT_EQ(runs(ids.back()), QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(kyforms::Erro([&] { rec.VerificarSelecao(ids[2], rec.CarregarItens(ids[2])); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_EQ(kyforms::Erro([&] { rec.VerificarSelecao(ids[0], {}); }), QStringLiteral("Nenhum registro encontrado."));

    const auto mostradas = rec.CarregarItens(ids[0]);
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Extraviado = 1 WHERE Produto_Id = 1 AND Numero = 80"));
    EXPECT_EQ(kyforms::Erro([&] { rec.Receber(ids[0], mostradas); }),
              QStringLiteral("Os dados foram alterados no servidor.\rClique em Atualizar e tente novamente."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueItemRec")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Seccionamento_Id = 2")), 0);
    EXPECT_EQ(runs(ids[0]), QStringLiteral("1-39 40-49x 50-79 80-80x 81-100"));
}

// The automatic selection over the head office's numbers: sold by legacy tickets in and out of
// the period, cancelled by a write-off in it and by one reversed, of another product between
// them, in transit, and held by an agent (which blocks the operation).
TEST_F(Remessa, SelecaoAutomatica)
{
    Numeros(kBPR, 1, 20, kMatriz);
    Numeros(kCXA, 11, 11, kMatriz, QStringLiteral("Utilizado = 1"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Produto_Id = 1 AND Numero BETWEEN 1 AND 12"));
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 0, Cancelado = 1 WHERE Produto_Id = 1"
                        " AND Numero IN (11, 14)"));
    Exec(QStringLiteral(
        "UPDATE ProdutoIndividual SET EmTransito = 1, Utilizado = 1 WHERE Produto_Id = 1 AND Numero = 16"));
    // Sold in the period: 1 to 10 and 12; 16 too, in transit. Sold before it: nothing else.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Venda)"
                        " SELECT '00001', '        13', '    1', LPAD(seq, 10, '0'), '2030-01-31'"
                        " FROM seq_1_to_16 WHERE seq NOT IN (11, 13, 14, 15)"));
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Venda) VALUES"
                        " ('00001', '        13', '    B', '0000000011', '2029-12-01')"));
    Exec(QStringLiteral("INSERT INTO BaixaEstoque (Id, Seccionamento_Id, DataBaixa, Confirmada, Motivo) VALUES"
                        " (1, 1, '2030-01-31', 1, 'Cancelamento'), (2, 1, '2030-01-31', 1, 'Cancelamento')"));
    Exec(QStringLiteral("INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                        " VALUES (1, 1, 11, 11), (2, 1, 14, 14)"));
    Exec(QStringLiteral("INSERT INTO EstornoBaixaEstoque (BaixaEstoque_Id, Usuario_Id) VALUES (2, 1)"));

    TSelecaoRemessaAuto s(C());
    const auto faixas = [](const TFaixasRemessaAuto& f) {
        QStringList l;
        for (const TFaixaRemessaAuto& i : f)
            l << QStringLiteral("%1 %2-%3%4")
                     .arg(i.Codigo)
                     .arg(i.NumeroInicial)
                     .arg(i.NumeroFinal)
                     .arg(i.Funcionario_Nome.isEmpty() ? QString() : QLatin1Char(' ') + i.Funcionario_Nome);
        return l.join(QStringLiteral(", "));
    };
    TParametrosRemessaAuto p;
    p.Origem_Codigo = QStringLiteral("0001");
    p.DataInicial = p.DataFinal = QDate(2030, 1, 31);
    EXPECT_EQ(faixas(s.Selecionar(p)), QStringLiteral("BPR 1-12"));
    p.Opcao = TOpcaoImpressos::TodosUtilizadosCancelados;
    EXPECT_EQ(faixas(s.Selecionar(p)), QStringLiteral("BPR 1-12, BPR 14-14, CXA 11-11"));
    p.Opcao = TOpcaoImpressos::TodosDoSeccionamento;
    EXPECT_EQ(faixas(s.Selecionar(p)), QStringLiteral("BPR 1-15, BPR 17-20, CXA 11-11"));
    p.Produto_Codigo = QStringLiteral("CXA");
    EXPECT_EQ(faixas(s.Selecionar(p)), QStringLiteral("CXA 11-11"));
    p.Produto_Codigo.clear();
    p.Empresa_Codigo = QStringLiteral("00002");
    EXPECT_EQ(faixas(s.Selecionar(p)), QString());

    p.Empresa_Codigo.clear();
    EXPECT_EQ(faixas(s.EmPoderDeFuncionarios(p)), QString());
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET Pessoa_Id_Funcionario = 31 WHERE Produto_Id = 1"
                        " AND Numero IN (3, 4, 16)"));
    EXPECT_EQ(faixas(s.EmPoderDeFuncionarios(p)), QStringLiteral("BPR 3-4 UM, BPR 16-16 UM"));
    EXPECT_EQ(faixas(s.Selecionar(p)), QStringLiteral("BPR 1-2, BPR 5-15, BPR 17-20, CXA 11-11"));
}

// The replacement of the items: every range through the item's check in one transaction; a
// Cancel or an overlapping range keeps the items as they were, and a confirmed shipment is
// refused.
TEST_F(Remessa, SubstituirItens)
{
    TOperacoesRemessa r(C());
    const int id = NovaRemessa({{kBPR, 1, 50}});
    const auto itens = [&] {
        return Lista(QStringLiteral("SELECT CONCAT(Produto_Id, ':', NumeroInicial, '-', NumeroFinal)"
                                    " FROM RemessaEstoqueItem WHERE RemessaEstoque_Id = :R ORDER BY Id"),
                     {{"R", id}});
    };
    int passos = 0;
    const auto cancelar = [&] {
        if (++passos == 2)
            throw EAbort();
    };
    EXPECT_EQ(kyforms::Erro([&] {
                  r.SubstituirItens(id, {{kBPR, 101, 150}, {kCXA, 1, 10}}, cancelar);
              }),
              QStringLiteral("(abort)"));
    EXPECT_EQ(itens(), QStringLiteral("1:1-50"));
    EXPECT_EQ(kyforms::Erro([&] {
                  r.SubstituirItens(id, {{kBPR, 101, 150}, {kBPR, 140, 160}});
              }),
              QStringLiteral("O intervalo informado está duplicado."));
    EXPECT_EQ(itens(), QStringLiteral("1:1-50"));
    r.SubstituirItens(id, {{kBPR, 101, 150}, {kCXA, 1, 10}});
    EXPECT_EQ(itens(), QStringLiteral("1:101-150|2:1-10"));
    Exec(QStringLiteral("UPDATE RemessaEstoque SET Confirmada = 1 WHERE Id = :R"), {{"R", id}});
    EXPECT_EQ(kyforms::Erro([&] { r.SubstituirItens(id, {}); }), QStringLiteral("Este registro já foi confirmado."));
}

// The query: its parameter rules as a table, the receipt dates ignored unless "Recebida?" is
// "Sim", a product filter, the order by id, and a shipment outside the user's sectors not listed.
TEST_F(Remessa, Consulta)
{
    using P = TParametrosConsRemessa;
    const auto com = [](std::function<void(P&)> f) {
        P p;
        f(p);
        return p;
    };
    const QString sim = QStringLiteral("Sim"), nao = QStringLiteral("Não");
    struct Caso {
        P p;
        const char* esperado;
    } casos[] = {
        {P(), "Parâmetros insuficientes para esta operação."},
        {com([&](P& p) { p.Confirmada = nao; }), ""},
        {com([&](P& p) { p.Recebida = nao; }), ""},
        {com([&](P& p) { p.Recebida = sim; }), "Parâmetros insuficientes para esta operação."},
        {com([&](P& p) { p.Recebida = sim, p.DataRecInicial = QDate(2030, 1, 1); }), ""},
        {com([&](P& p) { p.DataRemessaInicial = QDate(2030, 2, 1), p.DataRemessaFinal = QDate(2030, 1, 1); }),
         "Período inválido."},
        {com([&](P& p) { p.Recebida = sim, p.DataRecInicial = QDate(2030, 2, 1), p.DataRecFinal = QDate(2030, 1, 1); }),
         "Período inválido."},
        {com([&](P& p) { p.Recebida = nao, p.DataRecInicial = QDate(2030, 2, 1), p.DataRecFinal = QDate(2030, 1, 1); }),
         ""},
    };
    for (const Caso& c : casos) {
        const auto f = VerificarConsRemessa(c.p);
        EXPECT_EQ(f ? f->Mensagem : QString(), QString::fromUtf8(c.esperado));
        // Every refusal names its field: the emission or the receipt period.
        if (f) {
            EXPECT_NE(f->Controle, TFalhaConsRemessa::Nenhum) << c.esperado;
        }
    }

    Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (6, '0006', 'OUTRA', 'Agência')"));
    const int b = NovaRemessa({{kCXA, 1, 10}}, kAgencia);
    const int a = NovaRemessa({{kBPR, 1, 50}}, kGaragem);
    const int fora = NovaRemessa({{kBPR, 1, 50}}, 6, 5);
    Exec(QStringLiteral("UPDATE RemessaEstoque SET DataRecebimento = '2030-03-01', DataRemessa = '2030-01-01'"
                        " WHERE Id = :R"),
         {{"R", b}});
    const auto ids = [](TParametrosConsRemessa p) {
        SqlBinds binds;
        const QString sql = SqlConsRemessa(p, binds);
        const auto q = KyOpenQuery(C(), sql, binds);
        QStringList l;
        for (q->First(); !q->Eof(); q->Next())
            l << q->FieldByName("Id").AsString();
        return l.join(QLatin1Char(' '));
    };
    const auto n = [](int id) { return QString::number(id); };
    const QString todas = n(b) + ' ' + n(a) + ' ' + n(fora);
    EXPECT_EQ(ids(com([&](P& p) { p.Confirmada = nao; })), todas);
    EXPECT_EQ(ids(com([&](P& p) { p.Confirmada = nao, p.Produto_Codigo = QStringLiteral("BPR"); })),
              n(a) + ' ' + n(fora));
    EXPECT_EQ(ids(com([&](P& p) { p.Recebida = nao, p.DataRecInicial = QDate(2031, 1, 1); })), n(a) + ' ' + n(fora));
    EXPECT_EQ(ids(com([&](P& p) { p.Recebida = sim, p.DataRecInicial = QDate(2030, 3, 1); })), n(b));
    EXPECT_EQ(ids(com([&](P& p) { p.Recebida = sim, p.DataRecInicial = QDate(2030, 3, 2); })), QString());
    EXPECT_EQ(ids(com([&](P& p) {
                  p.Confirmada = nao;
                  p.FiltroSetorOrigem = QStringLiteral("Origem.Id IN (1, 2)");
                  p.FiltroSetorDestino = QStringLiteral("Destino.Id IN (1, 2)");
              })),
              n(b) + ' ' + n(a));
}

} // namespace
} // namespace estoqueTeste
