// The cancellation write-off on the private server: each check that holds the tickets back, and
// the writes of a confirmation (the missing legacy rows, the tickets cancelled, the requisitioned
// tickets, one log row per number with a ticket, a linked ticket once), all or nothing.

#include "BaixaEstoque.h"
#include "Exception.h"

#include "estoque_apoio.h"

#include <QScopeGuard>

namespace estoqueTeste {
namespace {

// Drives TOperacoesBaixa with the Cancelamento motive over rows inserted straight into the
// database, and reads the results back with SQL. SetUp lays down numbers and legacy tickets, and
// NovaBaixa adds an unconfirmed header with its items, whose id the checks and the confirmation
// work from. Recusas goes through Verificar, which folds each outcome into one string and needs a
// fixture that no earlier case has altered. Gravacao confirms for real and compares the tables,
// first after a forced failure and then after a success.
constexpr int kVale = 4;

// The ticket form BPR with numbers 1 to 10 at the agency 0002, tickets 501 and 502 issued on 1
// and 2 there the day before; the voucher form CNS (not a ticket form) with numbers 1 to 10.
class Cancelamento : public EstoqueTeste {
protected:
    // Runs before the test body and again for each case of Recusas. The inserts use fixed ids
    // (product 4, tickets 501 and 502), so they count on the base SetUp having put the tables back
    // first.
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        // Comes back as Operador in the legacy rows that the confirmation inserts; Gravacao looks
        // for it there.
        GetSession().SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("000031"));
        Numeros(kBPR, 1, 10);
        // Ticket 501 is type 07 and 502 type 05, so Gravacao can see one converted and the other
        // kept. Both were sold at 10:00 yesterday, at least 14 hours ago whatever the time now, so
        // the 15-minute allowance for a booked trip can't cover them unless a case moves the sale
        // time.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id)"
                           " VALUES (4, 'CNS', 'VALE', 'Impresso', 10, 1)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo) VALUES (4, 1, 2, 'Alp', 'Normal')"),
            QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id)"
                           " SELECT 4, seq, 2 FROM seq_1_to_10"),
            QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Venda, Hora, CodAgExt,"
                           " CodEmb, TipoBilh, SitBilh, Tarifa) VALUES"
                           " (501, '00001', '        13', '    1', '0000000001', CURRENT_DATE - INTERVAL 1 DAY,"
                           " '10:00:00', '0002', '0002', '07', 'N', 50),"
                           " (502, '00001', '        13', '    1', '0000000002', CURRENT_DATE - INTERVAL 1 DAY,"
                           " '10:00:00', '0002', '0002', '05', 'N', 50)"),
        });
    }

    // Writes header and items directly, without the item check. Each entry is a product with its
    // inclusive first and last number: {kBPR, {1, 3}} covers 1, 2 and 3.
    static int NovaBaixa(const std::vector<std::pair<int, std::pair<long long, long long>>>& Itens)
    {
        Exec(QStringLiteral("INSERT INTO BaixaEstoque (Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs,"
                            " Motivo) VALUES (2, '2030-01-05', '10:00:00', 0, 'TESTE', 'Cancelamento')"));
        // Taken before the loop, because the item inserts generate ids of their own and each item
        // has to carry the header's.
        const int id = kyforms::UltimoId();
        for (const auto& [produto, faixa] : Itens)
            Exec(QStringLiteral("INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial,"
                                " NumeroFinal) VALUES (:B, :P, :I, :F)"),
                 {{"B", id}, {"P", produto}, {"I", Variant(faixa.first)}, {"F", Variant(faixa.second)}});
        return id;
    }

    // What the confirmation's checks give: the list's reason and numbers, the error, or "ok".
    static QString Verificar(int id, TOpcoesBaixa Opcoes = {})
    {
        // Three outcomes are kept apart: an exception gives its bare message, no refusal gives
        // "ok", and a returned refusal gives its message, a space and its numbers. An empty list
        // would still leave the trailing space, so an expected text without one, such as the
        // gratuity's, also shows that the check raised instead of returning a list.
        TOperacoesBaixa b(C(), TMotivoBaixa::Cancelamento, Opcoes);
        std::optional<TRecusaBaixa> r;
        if (const auto e = kyforms::Erro([&] { r = b.Verificar(id); }))
            return *e;
        if (!r)
            return QStringLiteral("ok");
        QStringList n;
        // A seat follows its number after a slash: ticket 2 in seat 5 reads "2/5", ticket 1
        // without a seat reads "1".
        for (const TBilheteBaixa& x : r->Bilhetes)
            n << QString::number(x.Numero) + (x.Poltrona.isEmpty() ? QString() : QStringLiteral("/") + x.Poltrona);
        return r->Mensagem + QStringLiteral(" ") + n.join(QLatin1Char(','));
    }
};

// Each check over a fixture of its own, on a write-off of the numbers 1 to 3.
TEST_F(Cancelamento, Recusas)
{
    // Paired rows mark a rule's edge: the same cash closing passes with CancelarComDataCaixa, and
    // a confirmed refund stops holding the ticket once it has a DevolucaoPassagemCancel row. In
    // the first trip case 502 keeps yesterday's sale time and is refused with its seat, while 501,
    // sold now in seat 7, stays off the list.
    const struct {
        const char* caso;
        std::vector<const char*> sql;
        TOpcoesBaixa opcoes;
        const char* esperado;
    } casos[] = {
        {"nothing holds them", {}, {}, "ok"},
        {"cash closing",
         {"UPDATE RoDaz.MVDQA50 SET DataCaixa = '2030-01-02' WHERE Id = 501"},
         {},
         "As passagens abaixo já estão vinculadas ao caixa. 1"},
        {"cash closing with the right",
         {"UPDATE RoDaz.MVDQA50 SET DataCaixa = '2030-01-02' WHERE Id = 501"},
         {.CancelarComDataCaixa = true},
         "ok"},
        {"rebooked",
         {"INSERT INTO VendaRemarcacao (Mvdqa50_Id) VALUES (502)"},
         {},
         "As passagens abaixo já estão remarcadas. 2"},
        {"substitution",
         {"INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES"
          " (900, 502, 3)"},
         {},
         "As passagens abaixo possuem vínculos com a substituição. 2"},
        {"other link",
         {"INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES"
          " (501, 900, 1)"},
         {},
         "ok"},
        {"agency discount in a closing, the right does not lift it",
         {"INSERT INTO RoDaz.DescontoAgencia (Empresa, Modelo, Serie, Bilhete, DataCaixa) VALUES"
          " ('00001', '        13', '    1', '0000000003', '2030-01-02')"},
         {.CancelarComDataCaixa = true},
         "Os descontos das passagens abaixo já estão vinculados ao caixa. 3"},
        {"agency discount not in a closing",
         {"INSERT INTO RoDaz.DescontoAgencia (Empresa, Modelo, Serie, Bilhete) VALUES"
          " ('00001', '        13', '    1', '0000000003')"},
         {},
         "ok"},
        {"trip booked: each ticket against its own sale time",
         {"UPDATE RoDaz.MVDQA50 SET Poltrona = 5 WHERE Id = 502",
          "UPDATE RoDaz.MVDQA50 SET Poltrona = 7, Venda = CURRENT_DATE, Hora = CURRENT_TIME WHERE Id = 501"},
         {},
         "Estes itens já estão com viagem marcada, transferir para aberto antes de cancelar! 2/5"},
        {"trip booked: within the 15 minutes",
         {"UPDATE RoDaz.MVDQA50 SET Poltrona = 7, Venda = CURRENT_DATE, Hora = CURRENT_TIME WHERE Id = 501"},
         {},
         "ok"},
        {"credit voucher",
         {"INSERT INTO Alp (Id, Tipo) VALUES (1, 'Televenda')", "INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (1, 1)",
          "INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (1, 502)"},
         {},
         "A passagem '2' esta com pagamento a crédito.\rNão é possível realizar o cancelamento."},
        {"agency voucher",
         {"INSERT INTO Alp (Id, Tipo) VALUES (1, 'Agência')", "INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (1, 1)",
          "INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (1, 502)"},
         {},
         "ok"},
        {"gratuity",
         {"UPDATE RoDaz.MVDQA50 SET TipoBilh = '08', Tarifa = 0 WHERE Id = 501"},
         {},
         "A passagem '1' não pode ser cancelada porque é uma gratuidade.\rPara realizar esta operação cancele a "
         "passagem a qual ela foi vinculada."},
        {"refund",
         {"INSERT INTO DevolucaoPassagem (Id, Confirmada) VALUES (1, 1)",
          "INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) VALUES (1, 501)"},
         {},
         "Já consta no sistema devolução para estes bilhetes, verifique. 1"},
        {"refund cancelled",
         {"INSERT INTO DevolucaoPassagem (Id, Confirmada) VALUES (1, 1)",
          "INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) VALUES (1, 501)",
          "INSERT INTO DevolucaoPassagemCancel (DevolucaoPassagem_Id) VALUES (1)"},
         {},
         "ok"},
        {"card agency",
         {"INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (2, 1)"},
         {},
         "Agência não permitida de cancelar passagem via TS. Use o Tramela PDV."},
        {"issuing agency with the card",
         {"INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (5, '0005', 'PARCEIRA', 'Agência')",
          "INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (5, 1)",
          "UPDATE RoDaz.MVDQA50 SET CodAgExt = '0005' WHERE Id = 501"},
         {},
         "Agência que emitiu a passagem não pode cancelar via TS. Use o Tramela PDV."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the previous case's rows; a DataCaixa left on 501, for example, would make the
        // later "ok" cases fail.
        SetUp();
        for (const char* s : c.sql)
            Exec(QString::fromUtf8(s));
        // Number 3 has no row in MVDQA50, yet the agency discount case refuses it: that check
        // matches company, model, series and number.
        const int id = NovaBaixa({{kBPR, {1, 3}}});
        EXPECT_EQ(Verificar(id, c.opcoes), QString::fromUtf8(c.esperado));
    }
}

// The writes of a write-off of two ticket items and a voucher item: the missing legacy rows
// inserted as cancelled (dated with the write-off's stamp, the
// server's day), "07" turned into "01", the requisitioned ticket, one log row per number
// that has a ticket, a linked ticket cancelled once; and a failure in the last write leaves
// nothing.
TEST_F(Cancelamento, Gravacao)
{
    // 503 is number 8, outside the items below and reached through its link to 501; Recusas shows
    // that a type 1 link doesn't block. Of the two requisitioned tickets, 2 is in the write-off
    // and 9 isn't, so 9 must stay Normal.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, TipoBilh, SitBilh, Tarifa)"
                       " VALUES (503, '00001', '        13', '    1', '0000000008', '07', 'N', 0)"),
        QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES"
                       " (501, 503, 1)"),
        QStringLiteral("INSERT INTO PassagemTemp (A50Codigo, A50cModelo, A50cSerie, A50cBilhete, Situacao) VALUES"
                       " ('00001', '        13', '    1', '0000000002', 'Normal'),"
                       " ('00001', '        13', '    1', '0000000009', 'Normal')"),
    });
    // Numbers 3 and 6 have no legacy row, one in each ticket item, so both items have to insert.
    // The voucher item between them must set stock flags without creating tickets or log rows.
    const int id = NovaBaixa({{kBPR, {1, 3}}, {kVale, {4, 5}}, {kBPR, {6, 6}}});
    TOperacoesBaixa b(C(), TMotivoBaixa::Cancelamento);

    // The signal aborts an update of row 503, so the confirmation breaks while cancelling the
    // linked ticket and its other writes have to be rolled back.
    Exec(QStringLiteral("CREATE TRIGGER RoDaz.FalhaVinculada BEFORE UPDATE ON RoDaz.MVDQA50 FOR EACH ROW"
                        " IF NEW.Id = 503 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'; END IF"));
    {
        // Drops the trigger when the block ends, however it is left; still in place, it would make
        // the second confirmation fail too.
        const auto sem = qScopeGuard([] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS RoDaz.FalhaVinculada")); });
        EXPECT_TRUE(kyforms::Erro([&] { b.Confirmar(id); }).has_value());
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 3);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PassagemCancelamento")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT SUM(Cancelado) FROM ProdutoIndividual")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM BaixaEstoque WHERE Id = :B"), {{"B", id}}), 0);

    // False means no refusal was returned. The same object and write-off serve again, so a failed
    // confirmation must not prevent a retry.
    EXPECT_FALSE(b.Confirmar(id));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(TRIM(Bilhete), ' ', TipoBilh, ' ', SitBilh) FROM RoDaz.MVDQA50"
                                   " ORDER BY Bilhete")),
              QStringLiteral("0000000001 01 C|0000000002 05 C|0000000003 01 C|0000000006 01 C|0000000008 01 C"));
    // Adding the six amounts tests them for null as well: one null would make the sum null, and
    // CONCAT_WS would drop it instead of showing 0.00.
    EXPECT_EQ(Lista(QStringLiteral(
                  "SELECT CONCAT_WS(' ', Codigo, Modelo, Serie, Venda = CURRENT_DATE, CodAgExt, Tarifa + Seguro"
                  " + TaxaEmb + Balsa + Pedagio + ExcBag, Operador) FROM RoDaz.MVDQA50"
                  " WHERE Id NOT IN (501, 502, 503) ORDER BY Bilhete")),
              QStringLiteral("00001         13     1 1 0002 0.00 000031|"
                             "00001         13     1 1 0002 0.00 000031"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(A50cBilhete, ' ', Situacao) FROM PassagemTemp ORDER BY Id")),
              QStringLiteral("0000000002 Cancelada|0000000009 Normal"));
    // Number 8 is flagged in stock although no item names it, because its ticket is cancelled
    // through the link.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Produto_Id, ':', Numero) FROM ProdutoIndividual WHERE Cancelado"
                                   " ORDER BY Produto_Id, Numero")),
              QStringLiteral("1:1|1:2|1:3|1:6|1:8|4:4|4:5"));
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT_WS(' ', TRIM(Passagem.Bilhete), Usuario_Id, Agencia_Id, Obs)"
                             " FROM PassagemCancelamento JOIN RoDaz.MVDQA50 AS Passagem"
                             " ON Passagem.Id = PassagemCancelamento.MVDQA50_Id ORDER BY PassagemCancelamento.Id")),
        QStringLiteral("0000000001 1 1 Cancelamento via Tramela ZoriDiruvi|"
                       "0000000002 1 1 Cancelamento via Tramela ZoriDiruvi|"
                       "0000000003 1 1 Cancelamento via Tramela ZoriDiruvi|"
                       "0000000006 1 1 Cancelamento via Tramela ZoriDiruvi|"
                       "0000000008 1 1 Cancelamento via Tramela ZoriDiruvi"));
    // The join above drops log rows that match no ticket, so a row logged with id 0 would go
    // unnoticed without this count.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PassagemCancelamento WHERE MVDQA50_Id = 0")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM BaixaEstoque WHERE Id = :B"), {{"B", id}}), 1);
    EXPECT_EQ(kyforms::Erro([&] { b.VerificarEstorno(id); }), QStringLiteral("Não é permitido estornar."));
}

// Single numbers: an item whose range is one number passes the item's check, and two items of one
// number collide.
TEST_F(Cancelamento, ItemUnico)
{
    const int id = NovaBaixa({{kBPR, {4, 4}}});
    TOperacoesBaixa b(C(), TMotivoBaixa::Cancelamento);
    // The final 0 stands for a new item, so no existing item is left out of the overlap
    // comparison. Ranges include both ends: 5 to 5 misses the stored 4 to 4, while 4 to 4 meets
    // it.
    EXPECT_EQ(kyforms::Erro([&] { b.ValidaItem(id, kAgencia, 5, 5, kBPR, 0); }), std::nullopt);
    EXPECT_EQ(kyforms::Erro([&] { b.ValidaItem(id, kAgencia, 4, 4, kBPR, 0); }),
              QStringLiteral("O intervalo informado está duplicado."));
    EXPECT_EQ(kyforms::Erro([&] { b.ValidaItem(id, kAgencia, 7, 5, kBPR, 0); }), QStringLiteral("Intervalo inválido."));
}

} // namespace
} // namespace estoqueTeste
