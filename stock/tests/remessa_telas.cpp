// The shipment screens offscreen: a new shipment's header and item checks, "Confirmar" with its
// questions (the receipt offered to a destination not computerised, declined), the receipt
// screen's list, runs and a declined receipt, and the query's refusal and result.

#include "KywwDBDateTimePicker.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uConsRemessaEstoque.h"
#include "uRemessaEstoque.h"
#include "uRemessaEstoqueRec.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Drives the real forms through their datasets and page changes instead of calling the service
// classes, so a refusal is seen as the message the user would get. The fixture adds to the base's
// data what the forms read on the way.
class TelaRemessa : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        // Has to come before the statements below: the place and the situation are given to every
        // row of Seccionamento, and a section inserted after them would have neither.
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (5, '0005', 'DEPÓSITO',"
                            " 'Depósito')"));
        // The sections' look-up reads their place.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (90, 'ZZTERRA', 'ZT')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (90, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (90, 90, 90)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (90, 'ZT', 'ZZ', 90, 90)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (90, 'ZZ CIDADE', 90)"),
            QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 90"),
            QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) SELECT Id, 'Normal'"
                           " FROM Seccionamento"),
            // The destination's contract check reads how long an expired contract still serves.
            QStringLiteral(
                "INSERT INTO Parametro (Nome, Valor) VALUES ('PrazoLimiteEmDiasParaAcessoTerceiroVencido', '0')"),
        });
        // Without this right the header refuses destination 0005 on permission, which
        // NovaRemessaConfirmada expects.
        kyforms::Direito("actRemessaEstoqueDeposito", false);
        // Two whole blocks of 50, so the items 1-50 and 51-100 can be confirmed without splitting
        // a block.
        Numeros(kBPR, 1, 100, kMatriz);
    }

    // Enters one item the way the grid does and returns the refusal's message, or nullopt once it
    // is posted. The whole entry runs inside Erro, so it makes no difference whether Append, a
    // field or Post refuses.
    static std::optional<QString> Item(TFRemessaEstoque* f, const char* produto, int inicial, int final)
    {
        TKyZDataSet& i = *f->dsItem;
        const auto erro = Erro([&] {
            i.Append();
            i.FieldByName("Produto_Codigo").setText(QString::fromLatin1(produto));
            i.FieldByName("NumeroInicial").setAsInteger(inicial);
            i.FieldByName("NumeroFinal").setAsInteger(final);
            i.Post();
        });
        // A refused row may still be pending; it is dropped here so that the next call starts from
        // a clean Append. When Append itself is refused there may be nothing to cancel, hence the
        // test.
        if (i.IsEditing())
            i.Cancel();
        return erro;
    }
};

// Takes one shipment from the blank header to the confirmed state; each step relies on what the
// previous one left in the same form.
TEST_F(TelaRemessa, NovaRemessaConfirmada)
{
    TFRemessaEstoque* f = AbrirRemessaEstoque();
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    EXPECT_EQ(m.FieldByName("Origem_Nome").AsString(), QStringLiteral("MATRIZ")) << "the session's section";
    // One appended record is corrected after each refusal instead of being started again: 1 is the
    // origin itself, 5 the depot without the right, 2 the agency that is accepted.
    m.FieldByName("Destino_Codigo").setText(QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { m.Post(); }), QStringLiteral("'Origem' e 'Destino' não podem ser iguais."));
    m.FieldByName("Destino_Codigo").setText(QStringLiteral("5"));
    EXPECT_EQ(Erro([&] { m.Post(); }),
              QStringLiteral("Usuário sem permissão para enviar remessa de estoque para depósito."));
    m.FieldByName("Destino_Codigo").setText(QStringLiteral("2"));
    // The test does not post the header itself after the last correction; the page change must go
    // through, as the items below need it.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagItem); }), std::nullopt);
    EXPECT_EQ(Item(f, "BPR", 1, 50), std::nullopt);
    // Shares 40 to 50 with the item just posted, whereas 51-100 further down only touches it and
    // is accepted.
    EXPECT_EQ(Item(f, "BPR", 40, 60), QStringLiteral("O intervalo informado está duplicado."));
    EXPECT_EQ(Item(f, "BPR", 60, 51), QStringLiteral("Intervalo inválido."));
    EXPECT_EQ(Item(f, "XYZ", 1, 2), QStringLiteral("Produto não cadastrado ou indisponível: XYZ"));
    EXPECT_EQ(Item(f, "BPR", 51, 100), std::nullopt);
    // 50 + 50: the three refused entries leave nothing in the total.
    EXPECT_EQ(f->edtItemQtdTotal->Text(), QStringLiteral("100"));
    f->Assistente->setActivePage(f->pagMestre);

    // Yes to the confirmation, No to the receipt at once and to the guide.
    kyforms::Mensagens msg(mrNo);
    // Answers only the first question; the later ones fall back to the mrNo given above.
    msg.respostas = {mrYes};
    f->mniConfirmarClick();
    // Stops the test here on a different count, since the lines below index three texts.
    ASSERT_EQ(msg.textos.size(), 3) << msg.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msg.textos[0].startsWith(QStringLiteral("Esta operação confirma o registro.")));
    EXPECT_EQ(
        msg.textos[1],
        QStringLiteral("A agência de destino não é informatizada deseja realizar o\rrecebimento desta remessa agora?"));
    EXPECT_EQ(msg.textos[2], QStringLiteral("Confirma a impressão da guia de remessa?"));
    EXPECT_EQ(m.FieldByName("Confirmada").DisplayText(), QStringLiteral("Sim"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE EmTransito = 1")), 100);
    EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), QStringLiteral("Este registro já foi confirmado."));
    f->Assistente->setActivePage(f->pagItem);
    // The range 1-1 also overlaps the first item, yet the message is about the confirmation: that
    // check comes before the one on ranges.
    EXPECT_EQ(Item(f, "BPR", 1, 1), QStringLiteral("Este registro já foi confirmado."));
}

// The receipt screen lists the shipment at its destination with its runs; declining the question
// writes nothing.
TEST_F(TelaRemessa, RecebimentoDeclinado)
{
    // Written directly as confirmed, without going through the confirmation, so the numbers'
    // transit state has to be set by hand below.
    Exec(QStringLiteral("INSERT INTO RemessaEstoque (Id, Lote, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                        " DataRemessa, HoraRemessa, Confirmada) VALUES (7, 'L7', 1, 2, '2030-02-01', '09:00:00', 1)"));
    Exec(QStringLiteral("INSERT INTO RemessaEstoqueItem (RemessaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                        " VALUES (7, 1, 1, 50)"));
    // The comparison yields 1 or 0, so 10 to 19 become lost and the rest not; the 50 numbers then
    // split into 1-9, 10-19 and 20-50.
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 1, Extraviado = (Numero BETWEEN 10 AND 19)"
                        " WHERE Numero <= 50"));
    TFRemessaEstoqueRec* f = ExibirRemessaEstoqueRec();
    f->edtSeccDestino_Codigo->setText(QStringLiteral("0002"));
    // Marks the code as not yet checked, so the page change cannot rely on an earlier validation.
    f->edtSeccDestino_Codigo->setValidated(false);
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagRemessa); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->QRemessa, {"Id", "Lote", "SeccOrigem"}), QStringLiteral("7/L7/0001 - MATRIZ"));
    f->Assistente->setActivePage(f->pagItem);
    EXPECT_EQ(Linhas(*f->cdsItem, {"NumeroInicial", "NumeroFinal", "Extraviado"}),
              QStringLiteral("1/9/False|10/19/True|20/50/False"));
    kyforms::Mensagens msg(mrNo);
    f->navItemReceberClick();
    // Comparing the whole list also proves that no second question followed the No.
    EXPECT_EQ(msg.textos, QStringList{QStringLiteral("Confirma o recebimento da remessa?")});
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueItemRec")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Seccionamento_Id = 2")), 0);
}

// The query refuses a search without dates unless limited to pending shipments, and lists them.
TEST_F(TelaRemessa, Consulta)
{
    // Confirmada is left to its default, which the "Não" filter below must match. The higher id
    // has the earlier date, so the expected 3 then 4 shows the order is by id and not by date.
    Exec(QStringLiteral("INSERT INTO RemessaEstoque (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                        " DataRemessa) VALUES (3, 1, 2, '2030-02-01'), (4, 1, 2, '2030-01-01')"));
    TFConsRemessaEstoque* f = ExibirConsRemessaEstoque();
    // It opens on today's emissions, which its check accepts; without dates it refuses on the date.
    EXPECT_EQ(f->edtDataRemessaInicial->Date(), TDateTime::today());
    EXPECT_EQ(f->edtDataRemessaFinal->Date(), TDateTime::today());
    f->edtDataRemessaInicial->setDate(TDateTime());
    f->edtDataRemessaFinal->setDate(TDateTime());
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagRemessa); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));
    // Looks the option up by its text, so the test does not depend on its position in the list.
    f->cbxConfirmada->setItemIndex(f->cbxConfirmada->Items().indexOf(QStringLiteral("Não")));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagRemessa); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->QRemessa, {"Id", "Destino"}),
              QStringLiteral("3/0002 - AGÊNCIA CENTRO|4/0002 - AGÊNCIA CENTRO"));
}

} // namespace
} // namespace estoqueTeste
