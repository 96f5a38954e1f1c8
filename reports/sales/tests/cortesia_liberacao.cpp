// The courtesy release report: each row's price against the fare engine asked directly, the fare
// of the sale date, models 66 and 166 (blanks around them too) and nothing else, a stretch
// without fare at zero and sky blue, a category the engine refuses ending the load with its
// message, a cancelled load followed by one holding each ticket once; one look-up for the
// tickets of a stretch and day; the form's pages.

#include "recalculo_apoio.h"

#include "Exception.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyTarifaTS.h"
#include "LiberacaoCortesia.h"
#include "uAbridores.h"
#include "uRelCortesia.h"

#include <QAction>

namespace recalculo {
namespace {

class Cortesia : public Recalculo {
protected:
    // Each test sells in a month of its own: the demo's database is shared by the program's suites.
    static TParametrosCortesia Mes(int m)
    {
        return {
            .Agencia_Codigo = QStringLiteral("9902"), .DataInicial = Dia(2026, m, 1), .DataFinal = Dia(2026, m, 28)};
    }
    static Currency Direto(const char* orig, const char* des, TDateTime dia, bool* achou = nullptr)
    {
        TKyTarifaTS t;
        const bool a = t.Busca({.Connection = &C(),
                                .Linha = QStringLiteral("00100"),
                                .Origem = QString::fromLatin1(orig),
                                .Destino = QString::fromLatin1(des),
                                .Embarque = QString::fromLatin1(orig),
                                .Desembarque = QString::fromLatin1(des),
                                .Categoria = QStringLiteral("03"),
                                .DataOperacao = dia,
                                .BuscarLinhaEstadual = true,
                                .BuscarAdicionalLista = true});
        if (achou)
            *achou = a;
        return a ? t.Tarifa() + t.Seguro() + t.TaxaEmbarque() + t.Adicional() - t.DescontoRecurso() : Currency();
    }
};

TEST_F(Cortesia, EachRowPricedAsTheEngineAnswers)
{
    Vender({.Agencia = "9902",
            .Venda = Dia(2026, 6, 3),
            .Modelo = "66",
            .Orig = "0011",
            .Des = "0014",
            .Emb = "0011",
            .Desemb = "0014",
            .Nome = "ana"});
    Vender({.Agencia = "9902",
            .Venda = Dia(2026, 6, 4),
            .Modelo = " 166 ",
            .Orig = "0011",
            .Des = "0012",
            .Emb = "0011",
            .Desemb = "0012"});
    // A stretch the line has no fare for.
    Vender({.Agencia = "9902",
            .Venda = Dia(2026, 6, 5),
            .Modelo = "66",
            .Orig = "0014",
            .Des = "0011",
            .Emb = "0099",
            .Desemb = "0098"});
    // The first one's stretch and day again, for another passenger: priced by the same look-up.
    Vender({.Agencia = "9902",
            .Venda = Dia(2026, 6, 3),
            .Modelo = "66",
            .Orig = "0011",
            .Des = "0014",
            .Emb = "0011",
            .Desemb = "0014",
            .Nome = "bia"});
    // Not courtesy, not sold, another agency, another month.
    Vender({.Agencia = "9902", .Venda = Dia(2026, 6, 3), .Modelo = "BPR"});
    Vender({.Agencia = "9902", .Venda = Dia(2026, 6, 3), .Modelo = "66", .SitBilh = "C"});
    Vender({.Agencia = "9901", .Venda = Dia(2026, 6, 3), .Modelo = "66"});
    Vender({.Agencia = "9902", .Venda = Dia(2026, 7, 10), .Modelo = "66"});
    TKyClientDataSet d;
    int buscas = 0;
    C().OnTrace = [&](const QString& sql) { buscas += sql.contains(QStringLiteral("CALL Proc_ConsTarifa(")); };
    ProcessarCortesia(d, C(), Mes(6));
    C().OnTrace = {};
    ASSERT_EQ(d.RecordCount(), 4);
    EXPECT_EQ(buscas, 3) << "one look-up per stretch and day";
    bool achou = false;
    d.First();
    const Currency primeira = Direto("0011", "0014", Dia(2026, 6, 3), &achou);
    ASSERT_TRUE(achou);
    EXPECT_GT(primeira, Currency());
    QStringList nomes;
    for (int i = 0; i < 2; ++i, d.Next()) {
        EXPECT_EQ(d.FieldByName("Tarifa").AsCurrency(), primeira);
        EXPECT_EQ(d.FieldByName("Modelo").AsString(), QStringLiteral("66"));
        EXPECT_EQ(d.FieldByName("Agencia").AsString(), QStringLiteral("9902 - AGENCIA TESTE DOIS"));
        nomes << d.FieldByName("Passageiro").AsString();
    }
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({QStringLiteral("ANA"), QStringLiteral("BIA")}));
    EXPECT_EQ(d.FieldByName("Modelo").AsString(), QStringLiteral("166"));
    EXPECT_EQ(d.FieldByName("Tarifa").AsCurrency(), Direto("0011", "0012", Dia(2026, 6, 4)));
    d.Next();
    Direto("0099", "0098", Dia(2026, 6, 5), &achou);
    EXPECT_FALSE(achou);
    EXPECT_EQ(d.FieldByName("Tarifa").AsCurrency(), Currency());
}

TEST_F(Cortesia, AnUnknownCategoryEndsTheLoadAndACancelLeavesNothing)
{
    Vender({.Agencia = "9902", .Venda = Dia(2026, 8, 10), .Modelo = "66"});
    Vender({.Agencia = "9902", .Venda = Dia(2026, 8, 11), .Modelo = "66"});
    TKyClientDataSet d;
    int passos = 0;
    EXPECT_THROW(ProcessarCortesia(d, C(), Mes(8),
                                   [&] {
                                       if (++passos == 2)
                                           throw EAbort();
                                   }),
                 EAbort);
    EXPECT_TRUE(d.IsEmpty());
    ProcessarCortesia(d, C(), Mes(8));
    EXPECT_EQ(d.RecordCount(), 2);
    Vender({.Agencia = "9902", .Venda = Dia(2026, 8, 12), .Modelo = "66", .Categ = "77"});
    EXPECT_EQ(kyforms::Erro([&] { ProcessarCortesia(d, C(), Mes(8)); }),
              QStringLiteral("Categoria não cadastrada: 77"));
}

TEST_F(Cortesia, TheFormPaintsTheRowsWithoutFare)
{
    Vender({.Agencia = "9902",
            .Venda = Dia(2026, 9, 20),
            .Modelo = "66",
            .Orig = "0011",
            .Des = "0014",
            .Emb = "0011",
            .Desemb = "0014"});
    Vender({.Agencia = "9902", .Venda = Dia(2026, 9, 21), .Modelo = "66", .Emb = "0099", .Desemb = "0098"});
    RegistrarRelCortesia();
    Abridor(QStringLiteral("ExibirRelCortesia"))();
    Abridor(QStringLiteral("ExibirRelCortesia"))();
    TFRelCortesia* f = ExibirRelCortesia();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de liberação de cortesia"));
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("9902"));
    f->edtDataInicial->setAsDate(Dia(2026, 9, 20));
    f->edtDataFinal->setAsDate(Dia(2026, 9, 21));
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->cdsPassagem->RecordCount(), 2);
    EXPECT_FALSE(f->CorLinha(0).isValid());
    EXPECT_EQ(f->CorLinha(1), CorCortesiaSemTarifa);
    EXPECT_EQ(f->mniDetalhesPassagem->shortcut(), QKeySequence(Qt::Key_F5));
    f->Assistente->selectPriorPage();
    EXPECT_TRUE(f->cdsPassagem->IsEmpty());
}

} // namespace
} // namespace recalculo
