// The movement history of one number on the private server: its entry, a shipment and its
// receipt, an agent shipment, a consumption and its reversal, oldest first, a reversed shipment
// left out; and "Detalhes" of each kind from the screen.

#include "MovimentacaoIndividual.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "uConsProdutoIndividualMov.h"
#include "uConsultaDlg.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Seeds one chain of stock movements for the product BPR and checks what a single number's history
// shows. SetUp writes documents with different ranges, so the number asked for decides which of
// them appear: 5 reaches the consumption and its reversal, 30 drops out after the shipment and 500
// is in none. Historia flattens the result of MovimentacaoIndividual into one string for
// comparison. DetalhesPorTipo goes through the screen instead, where Predefinir has to load a
// number before Detalhes can open a movement.
class Movimentacao : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        // The ranges narrow along the chain: entry 1-100, shipment 1-50, receipt 1-20, agent 1-10,
        // consumption 5 alone. The receipt's range comes from RemessaEstoqueItemRec, not from the
        // shipped item. Shipment 2 also covers 1-50 and would show for 5 and 30 if its
        // EstornoRemessaEstoque row were ignored. The entry row names no user; for it, user 1
        // stands in the Historico row of its confirmation.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO EntradaEstoque (Id, Seccionamento_Id, DataEntrada, HoraEntrada, Confirmada)"
                           " VALUES (1, 1, '2030-01-10', '08:00:00', 1)"),
            QStringLiteral("INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial,"
                           " NumeroFinal) VALUES (1, 1, 1, 100)"),
            QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, DataOperacao,"
                           " HoraOperacao, Usuario) VALUES ('Alteração', 'EntradaEstoque', 1, 'Confirmada', '1',"
                           " '2030-01-10', '08:00:00', 1)"),
            // A shipment received, and one confirmed before it and reversed.
            QStringLiteral("INSERT INTO RemessaEstoque (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                           " DataRemessa, HoraRemessa, Confirmada, DataRecebimento, HoraRecebimento,"
                           " Usuario_Id_Recebimento) VALUES (1, 1, 2, '2030-01-11', '09:00:00', 1, '2030-01-12',"
                           " '10:00:00', 1), (2, 1, 2, '2030-01-11', '08:30:00', 1, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO RemessaEstoqueItem (Id, RemessaEstoque_Id, Produto_Id, NumeroInicial,"
                           " NumeroFinal) VALUES (1, 1, 1, 1, 50), (2, 2, 1, 1, 50)"),
            QStringLiteral("INSERT INTO RemessaEstoqueItemRec (RemessaEstoqueItem_Id, NumeroInicial, NumeroFinal)"
                           " VALUES (1, 1, 20)"),
            QStringLiteral("INSERT INTO EstornoRemessaEstoque (RemessaEstoque_Id, Usuario_Id, DataEstorno,"
                           " HoraEstorno) VALUES (2, 1, '2030-01-11', '08:45:00')"),
            QStringLiteral("INSERT INTO RemessaEstoqueAgente (Id, Tipo, Seccionamento_Id, Pessoa_Id_AgenteDestino,"
                           " DataRemessa, HoraRemessa, Confirmada) VALUES (1, 'Remessa', 2, 31, '2030-01-13',"
                           " '11:00:00', 1)"),
            QStringLiteral("INSERT INTO RemessaEstoqueAgenteItem (RemessaEstoqueAgente_Id, Produto_Id, NumeroInicial,"
                           " NumeroFinal) VALUES (1, 1, 1, 10)"),
            // The reversal is dated before the consumption's day on purpose: the order is the moments'.
            QStringLiteral("INSERT INTO BaixaEstoque (Id, Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs,"
                           " Motivo) VALUES (1, 2, '2030-01-14', '12:00:00', 1, 'USO', 'Consumo')"),
            QStringLiteral("INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                           " VALUES (1, 1, 5, 5)"),
            QStringLiteral("INSERT INTO EstornoBaixaEstoque (BaixaEstoque_Id, Usuario_Id, DataEstorno, HoraEstorno,"
                           " Obs) VALUES (1, 1, '2030-01-15', '13:00:00', 'ERRO')"),
        });
    }

    static QString Historia(long long Numero)
    {
        QStringList r;
        // Each arg call fills the lowest markers left, so the order matters: three strings take %1
        // to %3, the numbers %4 and %5, the last pair %6 and %7. A movement with neither Usuario
        // nor Funcionario ends in two spaces, as the shipment's "1-50  " does.
        for (const TMovimentoIndividual& m : MovimentacaoIndividual(C(), QStringLiteral("BPR"), Numero))
            r << QStringLiteral("%1 %2 %3 %4-%5 %6 %7")
                     .arg(m.TipoMov, DateToStr(m.DataMov), m.Seccionamento)
                     .arg(m.NumeroInicial)
                     .arg(m.NumeroFinal)
                     .arg(m.Usuario, m.Funcionario);
        return r.join(QLatin1Char('|'));
    }
};

TEST_F(Movimentacao, UmNumero)
{
    EXPECT_EQ(Historia(5), QStringLiteral("Entrada 10/01/2030 0001 - MATRIZ 1-100 ZZ OPERADOR |"
                                          "Remessa 11/01/2030 0001 - MATRIZ 1-50  |"
                                          "Rec. remessa 12/01/2030 0002 - AGÊNCIA CENTRO 1-20 ZZ OPERADOR |"
                                          "Remessa agente 13/01/2030 0002 - AGÊNCIA CENTRO 1-10  |"
                                          "Consumo 14/01/2030 0002 - AGÊNCIA CENTRO 5-5  |"
                                          "Estorno consumo 15/01/2030 0002 - AGÊNCIA CENTRO 5-5 ZZ OPERADOR "));
    EXPECT_EQ(Historia(30), QStringLiteral("Entrada 10/01/2030 0001 - MATRIZ 1-100 ZZ OPERADOR |"
                                           "Remessa 11/01/2030 0001 - MATRIZ 1-50  "))
        << "outside the receipt copy, the agent's and the write-off's ranges";
    // Past the entry's last number, 100, the history is empty and no error is raised.
    EXPECT_EQ(Historia(500), QString());
}

TEST_F(Movimentacao, DetalhesPorTipo)
{
    TFConsProdutoIndividualMov* f = ExibirConsProdutoIndividualMov();
    // Changing the page runs the check itself, so this has to come before Predefinir fills in the
    // product.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagMovimentacao); }),
              QStringLiteral("O campo 'Produto' não pode ficar em branco."));
    // 7 lies in the agent's 1-10 but not in the consumption's 5-5, hence four rows.
    f->Predefinir(QStringLiteral("BPR"), QStringLiteral("BILHETE RODOVIÁRIO"), 7);
    ASSERT_EQ(f->cdsMovimentacao->RecordCount(), 4);
    QStringList titulos;
    for (f->cdsMovimentacao->First(); !f->cdsMovimentacao->Eof(); f->cdsMovimentacao->Next()) {
        // Kept so that the position can be put back after Detalhes; Next then goes on from this
        // row even if the cursor moved meanwhile.
        const int linha = f->cdsMovimentacao->RecNo();
        // Registered before Detalhes, since it has to be waiting when the dialog opens.
        QuandoAberto<TFConsultaDlg>([&titulos](TFConsultaDlg* d) { titulos << d->windowTitle(); });
        EXPECT_EQ(Erro([&] { f->Detalhes(); }), std::nullopt) << linha;
        f->cdsMovimentacao->setRecNo(linha);
    }
    // Compared after the loop, so a dialog that didn't open shows up as a missing title.
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Detalhes - Entrada"), QStringLiteral("Detalhes - Remessa"),
                           QStringLiteral("Detalhes - Rec. remessa"), QStringLiteral("Detalhes - Remessa agente")}));
    f->Predefinir(QStringLiteral("BPR"), QStringLiteral("BILHETE RODOVIÁRIO"), 5);
    // Rows run oldest first, so the last one for number 5 is the reversal of 15/01.
    f->cdsMovimentacao->Last();
    QuandoAberto<TFConsultaDlg>(
        [](TFConsultaDlg* d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("Detalhes - Estorno consumo")); });
    f->Detalhes();
    f->Predefinir(QStringLiteral("BPR"), QStringLiteral("BILHETE RODOVIÁRIO"), 500);
    // With no movements loaded there is no row to detail, and the command refuses instead of
    // opening an empty dialog.
    EXPECT_EQ(Erro([&] { f->Detalhes(); }), QStringLiteral("Comando não disponível."));
}

} // namespace
} // namespace estoqueTeste
