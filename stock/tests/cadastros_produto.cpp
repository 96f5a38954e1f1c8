// The product registry offscreen: a printed form's company, model and series refused on another
// product and kept on its own row, the layout ranges that touch at one number refused, the
// printed form's pages only for a printed form, and the products report's parameters.

#include "uCadProduto.h"
#include "uRelProdutos.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Tests type into the product registry and the products report and compare stored rows, page
// states and error texts. Postar edits the current row and hands back the refusal, if there is
// one. The registry tests go from the product's page to a detail page, which needs a saved
// product, and then write the printed form or the layout ranges. Each uniqueness rule is tried
// twice: against another row, where it must refuse, and against the row itself, where it must not.
class CadProduto : public EstoqueTeste {
protected:
    // The values are set between Edit and Post, all inside Erro, so an error raised while typing
    // is caught like one raised on saving.
    static std::optional<QString> Postar(TKyZDataSet& ds, std::function<void()> valores)
    {
        const auto erro = Erro([&] {
            ds.Edit();
            valores();
            ds.Post();
        });
        // After a refusal the row is still in edit; cancelling restores it for the next attempt.
        if (ds.IsEditing())
            ds.Cancel();
        return erro;
    }
};

TEST_F(CadProduto, EmpresaModeloSerieUnicosEPaginasDoImpresso)
{
    TFCadProduto* f = ExibirCadProduto();
    TKyZDataSet& m = *f->dsMestre;
    m.Append();
    m.FieldByName("Codigo").setText(QStringLiteral("BPX"));
    m.FieldByName("Descricao").setText(QStringLiteral("BILHETE NOVO"));
    m.FieldByName("Empresa_Codigo").setText(QStringLiteral("00001"));
    m.FieldByName("Embalagem_Id").setText(QStringLiteral("2"));
    EXPECT_EQ(m.FieldByName("Empresa_Nome").AsString() + QLatin1Char('/')
                  + m.FieldByName("Embalagem_Descricao").AsString(),
              QStringLiteral("Viação Teste/CAIXA"));
    // Changing the page posts the product, which the printed form's row needs as its parent.
    f->Assistente->setActivePage(f->pagImpresso);
    ASSERT_EQ(f->Assistente->activePage(), f->pagImpresso) << "the product posted on leaving its page";
    TKyZDataSet& i = *f->dsImpresso;
    // Returns a function for Postar to run later. The series and numbers are captured by value,
    // since they are parameters that end with this call; the dataset is captured by reference.
    const auto impresso = [&i](const char* serie, int inicial, int final) {
        return [&i, serie, inicial, final] {
            i.FieldByName("Modelo_Codigo").setText(QStringLiteral("13"));
            i.FieldByName("Serie_Codigo").setText(QString::fromLatin1(serie));
            i.FieldByName("Tipo").setAsString(QStringLiteral("Passagem"));
            i.FieldByName("SubTipo").setAsString(QStringLiteral("Normal"));
            i.FieldByName("NumeroInicial").setAsInteger(inicial);
            i.FieldByName("NumeroFinal").setAsInteger(final);
        };
    };
    // Company 00001, model 13 and series 1 already belong to another product. The range itself is
    // valid, so the triple is what is refused.
    EXPECT_EQ(Postar(i, impresso("1", 1, 999999)), QStringLiteral("Duplicação de empresa + modelo + série."));
    EXPECT_EQ(Postar(i, impresso("B", 10, 5)), QStringLiteral("Intervalo inválido."));
    EXPECT_EQ(Postar(i, impresso("B", 1, 5000)), std::nullopt);
    // Just the final number changes, so the same company, model and series are checked again. The
    // check must leave out the row being saved, or no printed form could be edited.
    EXPECT_EQ(Postar(i, [&i] { i.FieldByName("NumeroFinal").setAsInteger(6000); }), std::nullopt)
        << "its own row again";
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(p.Codigo, ' ', s.Codigo, ' ', i.NumeroFinal) FROM ProdutoImpresso i"
                                   " JOIN Produto p ON p.Id = i.Produto_Id JOIN SerieImpresso s ON s.Id ="
                                   " i.SerieImpresso_Id WHERE p.Codigo = 'BPX'")),
              QStringLiteral("BPX B 6000"));

    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_TRUE(f->pagImpresso->isPageEnabled() && f->pagFormularios->isPageEnabled());
    m.Edit();
    m.FieldByName("Tipo").setAsString(QStringLiteral("Malote"));
    // Both pages must be off before Post: they follow the field's value, not the saved row.
    EXPECT_FALSE(f->pagImpresso->isPageEnabled() || f->pagFormularios->isPageEnabled()) << "at once";
    m.Post();
    // Changing the type hides the printed form's data without deleting it.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoImpresso i JOIN Produto p ON p.Id = i.Produto_Id"
                                    " WHERE p.Codigo = 'BPX'")),
              1)
        << "the printed form's row stays";
}

// Ranges that share a number overlap; the next number starts a range of its own.
TEST_F(CadProduto, FaixasDeFormularioQueSeTocam)
{
    // Layouts 1 and 2 exist and 3 doesn't, which the unknown layout case below relies on.
    Exec(QStringLiteral("INSERT INTO Formulario (Id, Descricao, Largura, Altura, LPP) VALUES (1, 'BILHETE', 80, 12,"
                        " 'Seis'), (2, 'BILHETE NOVO', 60, 10, 'Oito')"));
    TFCadProduto* f = ExibirCadProduto();
    kyforms::AjustesBuscaTemporarios ajustes;
    f->Filtrar(f->dsMestre, QStringLiteral("Produto.Id = 1"));
    f->Assistente->setActivePage(f->pagFormularios);
    TKyZDataSet& l = *f->dsFormulario;
    // Appends a new range, where Postar edits an existing one, and cancels it when refused so that
    // the next call starts clean.
    const auto faixa = [&l](int formulario, int inicial, int final) {
        const auto erro = Erro([&] {
            l.Append();
            l.FieldByName("Formulario_Id").setText(QString::number(formulario));
            l.FieldByName("NumeroInicial").setAsInteger(inicial);
            l.FieldByName("NumeroFinal").setAsInteger(final);
            l.Post();
        });
        if (l.IsEditing())
            l.Cancel();
        return erro;
    };
    EXPECT_EQ(faixa(1, 1, 100), std::nullopt);
    // Both ends belong to a range: 1 to 100 and 100 to 200 share the number 100, while 101 to 200
    // passes below.
    EXPECT_EQ(faixa(2, 100, 200), QStringLiteral("Registro duplicado."));
    EXPECT_EQ(faixa(2, 200, 101), QStringLiteral("Intervalo inválido."));
    EXPECT_EQ(faixa(2, 101, 200), std::nullopt);
    // 201 to 300 is free, so the missing layout alone causes the refusal.
    EXPECT_EQ(faixa(3, 201, 300), QStringLiteral("Formulário não cadastrado ou indisponível: 3"));
    l.First();
    // The first row is saved again with the same end, 100. It would overlap itself if the check
    // counted its own row.
    EXPECT_EQ(Postar(l, [&l] { l.FieldByName("NumeroFinal").setAsInteger(100); }), std::nullopt) << "its own row";
    EXPECT_EQ(Linhas(l, {"Formulario_Descricao", "NumeroInicial", "NumeroFinal"}),
              QStringLiteral("BILHETE/1/100|BILHETE NOVO/101/200"));
}

TEST_F(CadProduto, ParametrosDoRelatorioDeProdutos)
{
    TFRelProdutos* f = ExibirRelProdutos();
    // Reads the parameters anew on each call and joins them as name=value. An invalid filter
    // raises an error here, which Erro catches below.
    const auto nomes = [f] {
        const Params p = f->ParametrosRelatorio();
        QStringList r;
        for (int i = 0; i < p.Count(); ++i)
            r << p[i].Name() + QLatin1Char('=') + p[i].AsString();
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(nomes(), QString()) << "every product";
    f->edtEmpresa_Codigo->setText(QStringLiteral("7"));
    // The typed 7 is padded to five digits before the look-up, so the message shows 00007.
    EXPECT_EQ(Erro(nomes), QStringLiteral("Empresa não cadastrada ou indisponível: 00007"));
    // A valid company goes in first, so that the next error can come from the packaging alone.
    f->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    f->edtEmbalagem_Id->setText(QStringLiteral("9"));
    EXPECT_EQ(Erro(nomes), QStringLiteral("Embalagem não cadastrada ou indisponível: 9"));
    f->edtEmbalagem_Id->setText(QStringLiteral("1"));
    EXPECT_EQ(nomes(), QStringLiteral("Empresa_Codigo=00001 Embalagem_Id=1"));
    EXPECT_EQ(f->edtEmpresa_Nome->Text() + QLatin1Char('/') + f->edtEmbalagem_Descricao->Text(),
              QStringLiteral("VIAÇÃO TESTE/BLOCO"));
}

} // namespace
} // namespace estoqueTeste
