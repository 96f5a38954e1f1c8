// The write-off screens offscreen: a consumption typed, checked item by item and confirmed with
// its question; the card-link refusal of the stock point; the destruction's depot; the
// cancellation's single numbers and its refusal at a card agency.

#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "uBaixaCancelamento.h"
#include "uBaixaConsumo.h"
#include "uBaixaDestruicao.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Tests drive the write-off screens as a user would: open the form, append a master row, type its
// fields, move to the item page and type items there. SetUp adds a depot, a place for the sections
// and a consumable form to the data EstoqueTeste seeds, and turns two rights off. Item and Erro
// turn a refusal into its text, so a test compares it with the expected message or with nullopt.
// Confirming comes last, since a confirmed record takes no more items.
class TelaBaixa : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (5, '0005', 'DEPÓSITO',"
                           " 'Depósito')"),
            // The sections' look-up reads their place.
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (90, 'ZZTERRA', 'ZT')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (90, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (90, 90, 90)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (90, 'ZT', 'ZZ', 90, 90)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (90, 'ZZ CIDADE', 90)"),
            QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 90"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id,"
                           " Consumivel) VALUES (4, 'CNS', 'VALE CONSUMO', 'Impresso', 10, 1, 1)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo) VALUES (4, 1, 2, 'Alp', 'Normal')"),
        });
        // With these two rights off, the write-off date is read-only and a cancellation item is
        // one number. Granting either here would break the tests that expect this.
        kyforms::Direito("actAlterarDataBaixaEstoque", false);
        kyforms::Direito("actPermitirBaixaCancelamentoPorIntervalo", false);
        // Product 4 gets the numbers 1 to 100, on which the item ranges below are built.
        Numeros(4, 1, 100);
    }

    // Appends one item, types it and posts it inside Erro, so a refusal of a typed field and one
    // at Post come back the same way: the message, or nullopt once the item is saved.
    static std::optional<QString> Item(TFBaseBaixaEstoque* f, const char* produto, int inicial, int final = -1)
    {
        TKyZDataSet& i = *f->dsItem;
        const auto erro = Erro([&] {
            i.Append();
            i.FieldByName("Produto_Codigo").setText(QString::fromLatin1(produto));
            i.FieldByName("NumeroInicial").setAsInteger(inicial);
            // The default of -1 leaves the final number untouched, for the screen to fill by
            // itself. A 0 would still be typed.
            if (final >= 0)
                i.FieldByName("NumeroFinal").setAsInteger(final);
            i.Post();
        });
        // A refused item is still being edited; cancelling drops it, so the next call starts
        // without a pending row and later counts don't include it.
        if (i.IsEditing())
            i.Cancel();
        return erro;
    }
};

TEST_F(TelaBaixa, ConsumoConfirmado)
{
    TFBaixaConsumo* f = ExibirBaixaConsumo();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Consumo"));
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    EXPECT_EQ(m.FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("MATRIZ")) << "the session's section";
    EXPECT_EQ(m.FieldByName("Motivo").AsString(), QStringLiteral("Consumo"));
    EXPECT_TRUE(m.FieldByName("DataBaixa").ReadOnly()) << "without the right";
    // The code goes in through setText, as if typed, and comes back padded to four digits: 2
    // becomes 0002.
    m.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("2"));
    EXPECT_EQ(m.FieldByName("Seccionamento_Codigo").AsString(), QStringLiteral("0002"));
    m.FieldByName("Obs").setAsString(QStringLiteral("USO INTERNO"));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagItem); }), std::nullopt);
    EXPECT_EQ(Item(f, "CNS", 60, 51), QStringLiteral("Intervalo inválido."));
    // 51 to 150 asks for 100 numbers, but the stock ends at 100, so the 50 from 101 to 150 are
    // reported.
    EXPECT_EQ(Item(f, "CNS", 51, 150), QStringLiteral("50 número(s) do intervalo informado não estão disponíveis."));
    // All the numbers from 51 to 99 exist, but there are 49 of them, one short of the block that
    // ends at 100. The range 1 to 50 passes below.
    EXPECT_EQ(Item(f, "CNS", 51, 99),
              QStringLiteral("O intervalo informado não corresponde a embalagem ou bloco completo."));
    EXPECT_EQ(Item(f, "XYZ", 1, 50), QStringLiteral("Produto não cadastrado ou indisponível: XYZ"));
    EXPECT_EQ(Item(f, "CNS", 1, 50), std::nullopt);
    // The first 1 to 50 is saved but not confirmed, so the clash is with an item of this same
    // record.
    EXPECT_EQ(Item(f, "CNS", 1, 50), QStringLiteral("O intervalo informado está duplicado."));
    f->Assistente->setActivePage(f->pagMestre);

    {
        // This inner scope answers No and ends before the Yes below is set up. The question must
        // be asked once and the record must stay unconfirmed.
        kyforms::Mensagens msg(mrNo);
        f->mniConfirmarClick();
        EXPECT_EQ(msg.textos, QStringList{QStringLiteral("Confirma a aprovação deste registro?")});
        EXPECT_EQ(m.FieldByName("Confirmada").DisplayText(), QStringLiteral("Não"));
    }
    kyforms::Mensagens msg(mrYes);
    f->mniConfirmarClick();
    EXPECT_EQ(m.FieldByName("Confirmada").DisplayText(), QStringLiteral("Sim"));
    // The 50 used numbers are those of the one accepted item, 1 to 50; the refused ranges added
    // none.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Utilizado = 1")), 50);
    EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), QStringLiteral("Este registro já foi confirmado."));
    f->Assistente->setActivePage(f->pagItem);
    // 51 to 100 is free and a whole block, so the refusal can come from the confirmed state alone.
    EXPECT_EQ(Item(f, "CNS", 51, 100), QStringLiteral("Este registro já foi confirmado."));
}

// A stock point with the card product is refused when typed; the destruction starts without the
// session's section (no depot) and takes a depot of any sector without the card check.
TEST_F(TelaBaixa, SeccionamentoDoMotivo)
{
    // Both the agency (2) and the depot (5) get the card product. Accepting 0005 below thus shows
    // that the destruction skips the check that stops 0002 in the consumption.
    Exec(QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (2, 1), (5, 1)"));
    TFBaixaConsumo* c = ExibirBaixaConsumo();
    c->dsMestre->Append();
    EXPECT_EQ(Erro([&] { c->dsMestre->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("0002")); }),
              QStringLiteral("Agência não permitida de cancelar passagem via TS. Use o Tramela PDV."));
    c->dsMestre->Cancel();

    TFBaixaDestruicao* d = ExibirBaixaDestruicao();
    TKyZDataSet& m = *d->dsMestre;
    m.Append();
    EXPECT_TRUE(m.FieldByName("Seccionamento_Codigo").IsNull());
    // Any error will do here; the wording is left open.
    EXPECT_TRUE(Erro([&] { m.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("0002")); }).has_value())
        << "an agency is no depot";
    m.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("0005"));
    EXPECT_EQ(m.FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("DEPÓSITO"));
    m.Cancel();
}

// Without the right of ranges the item is one number, its final number filled when saved; a
// session at a card agency is refused when the screen shows.
TEST_F(TelaBaixa, CancelamentoNumeroUnico)
{
    TFBaixaCancelamento* f = ExibirBaixaCancelamento();
    EXPECT_FALSE(f->ItemPorIntervalo);
    // isVisibleTo asks whether the group would show if the form did, so the answer doesn't depend
    // on the form being on screen.
    EXPECT_FALSE(f->grpEstorno->isVisibleTo(f));
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    m.FieldByName("Obs").setAsString(QStringLiteral("ERRO DE IMPRESSÃO"));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagItem); }), std::nullopt);
    EXPECT_EQ(f->dsItem->FieldByName("NumeroInicial").DisplayLabel(), QStringLiteral("Número"));
    // No final number is passed, so the one stored has to come from the screen.
    EXPECT_EQ(Item(f, "BPR", 7), std::nullopt);
    // CONCAT gives NULL if either number is NULL, so 7-7 also proves that the final number was
    // filled.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(NumeroInicial, '-', NumeroFinal) FROM BaixaEstoqueItem")),
              QStringLiteral("7-7"));
    // The first screen is closed and released before the session's section gets the card product,
    // so the next call starts on a new form.
    f->close();
    kyforms::LiberarForms();

    Exec(QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (1, 1)"));
    kyforms::Mensagens msg;
    ExibirBaixaCancelamento();
    // The refusal comes with the showing of the screen, so pending events are run before the
    // collected errors are read.
    kyforms::Processar();
    EXPECT_EQ(msg.erros, QStringList{QStringLiteral("Menu disponível somente no Tramela PDV!")});
}

} // namespace
} // namespace estoqueTeste
