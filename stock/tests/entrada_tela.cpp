// The stock entry screen offscreen: a new entry at the session's administrative section, the
// item's checks in their order, the lock of a confirmed entry, "Confirmar" with its question and
// the list of a check, the AIDF and validity that still change afterwards, the entry's details
// and the entries report's parameters.

#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "uCadAIDF.h"
#include "uConsultaDlg.h"
#include "uEntradaEstoque.h"
#include "uMsgDadosDlg.h"
#include "uRelEntradasEstoque.h"

#include "estoque_apoio.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace estoqueTeste {
namespace {

// The tests drive the real form and its datasets against the test database. NovaEntrada leaves a
// posted entry on its items' page and Item then adds rows to it, so NovaEntrada has to run first.
// The report test uses only the database rows and session of SetUp.
class TelaEntrada : public EstoqueTeste {
protected:
    void SetUp() override
    {
        // The base must run first: it resets the database and inserts company 10 and package 2,
        // which the pouch refers to.
        EstoqueTeste::SetUp();
        // A pouch of the company, entered in boxes.
        Exec(QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id)"
                            " VALUES (5, 'MAL', 'MALOTE', 'Malote', 10, 2)"));
    }

    // A new entry posted through the screen, on its items' page.
    TFEntradaEstoque* NovaEntrada()
    {
        TFEntradaEstoque* f = ExibirEntradaEstoque();
        TKyZDataSet& m = *f->dsMestre;
        m.Append();
        EXPECT_EQ(m.FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("MATRIZ"))
            << "the session's administrative section";
        m.FieldByName("Numero").setText(QStringLiteral("NF-77"));
        m.FieldByName("Fornecedor_Id").setText(QStringLiteral("20"));
        // Leaving the first page is what posts the entry, as no Post is called here. The check
        // below fails if the form refused the change and stayed on the old page.
        f->Assistente->setActivePage(f->pagItens);
        EXPECT_EQ(f->Assistente->activePage(), f->pagItens);
        return f;
    }

    // Tries to add one item and returns the error message, or nullopt when the item was posted. A
    // null validade leaves the field untouched, which is not the same as setting it to empty text.
    static std::optional<QString> Item(TFEntradaEstoque* f, const char* produto, int inicial, int final,
                                       const char* validade = nullptr)
    {
        TKyZDataSet& i = *f->dsItem;
        const auto erro = Erro([&] {
            i.Append();
            i.FieldByName("Produto_Codigo").setText(QString::fromLatin1(produto));
            i.FieldByName("NumeroInicial").setAsInteger(inicial);
            i.FieldByName("NumeroFinal").setAsInteger(final);
            i.FieldByName("ValorUnitario").setText(QStringLiteral("0,12"));
            if (validade)
                i.FieldByName("DataValidade").setText(QString::fromLatin1(validade));
            i.Post();
        });
        // A refused Post can leave the dataset in its edit state. Cancelling drops the rejected
        // row, so the next call can append and the list holds accepted items alone.
        if (i.IsEditing())
            i.Cancel();
        return erro;
    }
};

TEST_F(TelaEntrada, VerificacoesDoItemEmOrdem)
{
    TFEntradaEstoque* f = NovaEntrada();
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    // The order of the cases matters, since accepted items stay in the entry. BPR 1 to 50 is
    // refused with yesterday's date and accepted with today's, and only then does 50 to 100 clash,
    // on number 50. The pouch's 1 to 20 overlaps the same numbers but belongs to another product.
    const struct {
        const char* caso;
        const char* produto;
        int inicial, final;
        QString validade;
        std::optional<QString> erro;
    } casos[] = {
        {"below the form's first number", "BPR", 0, 49, {}, QStringLiteral("Intervalo inválido.")},
        {"final before initial", "BPR", 60, 51, {}, QStringLiteral("Intervalo inválido.")},
        {"valid until the day before", "BPR", 1, 50, ontem, QStringLiteral("Valor inválido no campo 'Validade'")},
        {"valid until the entry's day", "BPR", 1, 50, hoje, std::nullopt},
        {"touching the item before", "BPR", 50, 100, {}, QStringLiteral("O intervalo informado está duplicado.")},
        {"a pouch, numbered from 1", "MAL", 1, 20, {}, std::nullopt},
        {"no such product", "XYZ", 1, 2, {}, QStringLiteral("Produto não cadastrado ou indisponível: XYZ")},
    };
    for (const auto& c : casos) {
        // The bytes need a named variable because Item receives a bare pointer into them.
        const QByteArray v = c.validade.toLatin1();
        EXPECT_EQ(Item(f, c.produto, c.inicial, c.final, c.validade.isEmpty() ? nullptr : v.constData()), c.erro)
            << c.caso;
    }
    f->dsItem->First();
    // Only the two accepted items remain: 50 x 0,12 = 6 and 20 x 0,12 = 2,4. The pouch has no
    // ProdutoImpresso row, so its model and series come out empty.
    EXPECT_EQ(Linhas(*f->dsItem,
                     {"Produto_Codigo", "Empresa_Codigo", "Modelo_Codigo", "Serie_Codigo", "Quantidade", "ValorTotal"}),
              QStringLiteral("BPR/00001/13/1/50/6|MAL/00001///20/2,4"));
}

// A confirmed entry refuses changes of itself and of its items; "Confirmar" asks, lists a block
// cut short and stops, then confirms once the item is whole; the AIDF and validity change after.
TEST_F(TelaEntrada, ConfirmarPeloMenuETravas)
{
    TFEntradaEstoque* f = NovaEntrada();
    // 101 to 140 is 40 numbers of a form packed in blocks of 50. The item is accepted all the
    // same, because whole blocks are demanded only on confirming.
    ASSERT_EQ(Item(f, "BPR", 101, 140), std::nullopt);
    f->Assistente->setActivePage(f->pagMestre);
    kyforms::Mensagens m(mrYes);
    QString lista;
    // The answer must be registered before the click, which does not return while the list is
    // open. For the same reason lista is already filled when it is compared.
    QuandoAberto<TFMsgDadosDlg>([&lista](TFMsgDadosDlg* d) {
        lista =
            d->Msg() + QLatin1Char(' ') + Linhas(*d->DataSource->DataSet(), {"Codigo", "NumeroInicial", "NumeroFinal"});
        d->btnOk->click();
    });
    f->mniConfirmarClick();
    EXPECT_EQ(lista,
              QStringLiteral("O intervalo informado não corresponde a embalagem ou bloco completo. BPR/101/140"));
    // One message only: the question. The refusal came through the list's window instead.
    ASSERT_EQ(m.textos.size(), 1);
    EXPECT_TRUE(m.textos[0].startsWith(QStringLiteral("Esta operação confirma o registro.")));
    EXPECT_EQ(f->dsMestre->FieldByName("Confirmada").DisplayText(), QStringLiteral("Não"));

    // Written straight to the table, where this is the only item. 101 to 150 is a whole block, and
    // confirming it creates one ProdutoIndividual row per number: 150 - 101 + 1 = 50.
    Exec(QStringLiteral("UPDATE EntradaEstoqueItem SET NumeroFinal = 150"));
    f->mniConfirmarClick();
    EXPECT_EQ(f->dsMestre->FieldByName("Confirmada").DisplayText(), QStringLiteral("Sim"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual")), 50);
    // Edit, Append and Delete themselves raise the error, so no dataset is left editing and
    // nothing needs cancelling.
    EXPECT_EQ(Erro([f] { f->dsMestre->Edit(); }), QStringLiteral("Este registro já foi confirmado."));
    f->Assistente->setActivePage(f->pagItens);
    EXPECT_EQ(Erro([f] { f->dsItem->Append(); }), QStringLiteral("Este registro já foi confirmado."));
    EXPECT_EQ(Erro([f] { f->dsItem->Delete(); }), QStringLiteral("Este registro já foi confirmado."));

    // The AIDF number: its item shown by the right, and kept with the finish button.
    kyforms::Direito("actManutencaoAIDF", false);
    // The menu is refreshed by hand after the right changes. Without the right the option stays
    // visible but disabled.
    f->AtualizarMenu();
    EXPECT_TRUE(f->mniManutencaoAIDF->isVisible());
    EXPECT_FALSE(f->mniManutencaoAIDF->isEnabled());
    kyforms::Direito("actManutencaoAIDF", true);
    // The callback edits without posting, so the number read back further down shows that closing
    // with mrOk is enough to store it.
    QuandoAberto<TFCadAIDF>([](TFCadAIDF* d) {
        d->dsMestre->Edit();
        d->dsMestre->FieldByName("NumeroAIDF").setText(QStringLiteral("AIDF-2030/7"));
        d->setModalResult(mrOk);
    });
    f->mniManutencaoAIDFClick();
    // The validity, through its own dialog, with the right.
    kyforms::Direito("actAlterarValidade", true);
    // This dialog is reached through its child widgets, the line edit and the button named BtnOk,
    // and not through a form class.
    whenModal([](QWidget* w) {
        w->findChild<QLineEdit*>()->setText(QStringLiteral("31/12/2031"));
        w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    f->navItemAlterarValidadeClick();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(NumeroAIDF, ' ', DataValidade) FROM EntradaEstoqueItem")),
              QStringLiteral("AIDF-2030/7 2031-12-31"));
    // One history row for each of the two fields changed after confirmation.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'EntradaEstoqueItem'"
                                    " AND Operacao = 'Alteracao' AND Atributo IN ('NumeroAIDF', 'DataValidade')")),
              2);

    QString detalhes;
    QuandoAberto<TFConsultaDlg>([&detalhes](TFConsultaDlg* d) {
        detalhes = d->windowTitle() + QLatin1Char(' ') + Linhas(*d->DataSource->DataSet(), {"Campo", "Conteudo"});
        d->setModalResult(mrOk);
    });
    TFEntradaEstoque::ClassDetalhesEntradaEstoque(f->dsMestre->FieldByName("Id").AsInteger(),
                                                  QStringLiteral("Detalhes - Entrada"),
                                                  QStringLiteral("Detalhes da entrada de estoque"));
    // The Id is generated, so only the start of the text is compared. In the next checks the bars
    // pin whole rows, and the longer text also pins the order of neighbouring rows.
    EXPECT_TRUE(detalhes.startsWith(QStringLiteral("Detalhes - Entrada Id/"))) << detalhes.toStdString();
    EXPECT_TRUE(detalhes.contains(QStringLiteral("|Número/NF-77|"))) << detalhes.toStdString();
    EXPECT_TRUE(detalhes.contains(QStringLiteral("|Seccionamento/0001 - MATRIZ|Fornecedor/20 - GRÁFICA TESTE LTDA|"
                                                 "Usuário entrada/ZZ OPERADOR")))
        << detalhes.toStdString();
    // No window is expected for an unknown id: the error comes instead of the dialog, so no answer
    // is registered.
    EXPECT_EQ(Erro([] { TFEntradaEstoque::ClassDetalhesEntradaEstoque(999999, QString(), QString()); }),
              QStringLiteral("Nenhum registro encontrado."));
}

// The report's parameters are only those filled, each after its check.
TEST_F(TelaEntrada, ParametrosDoRelatorioDeEntradas)
{
    TFRelEntradasEstoque* f = ExibirRelEntradasEstoque();
    // Each call builds the parameters anew from the edits, so the same lambda serves both for the
    // values and, inside Erro, for the refusals.
    const auto nomes = [f] {
        const Params p = f->ParametrosRelatorio();
        QStringList r;
        for (int i = 0; i < p.Count(); ++i)
            r << p[i].Name() + QLatin1Char('=') + p[i].AsString();
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(nomes(), QString());
    f->edtSeccionamento_Codigo->setText(QStringLiteral("9"));
    // The message shows the code padded to four digits, 9 becoming 0009, and the accepted 2
    // likewise reaches the report as 0002.
    EXPECT_EQ(Erro(nomes), QStringLiteral("Agência não cadastrada ou indisponível: 0009"));
    f->edtSeccionamento_Codigo->setText(QStringLiteral("2"));
    f->edtProduto_Codigo->setText(QStringLiteral("BPR"));
    f->edtDataInicial->setText(QStringLiteral("10/02/2030"));
    f->edtDataFinal->setText(QStringLiteral("01/02/2030"));
    EXPECT_EQ(Erro(nomes), QStringLiteral("Período inválido."));
    // With the initial date cleared there is no period to compare, so the final date goes alone
    // and DataInicial is left out rather than sent empty.
    f->edtDataInicial->setText(QString());
    EXPECT_EQ(nomes(), QStringLiteral("Seccionamento_Codigo=0002 Produto_Codigo=BPR DataFinal=01/02/2030"));
    EXPECT_EQ(f->edtSeccionamento_Nome->Text(), QStringLiteral("AGÊNCIA CENTRO"));
}

} // namespace
} // namespace estoqueTeste
