// The pending printed-form checks against the stock tables: the agent's forms used or written
// off as cancelled in the period, joined across products into ranges; the agency's forms up to
// the day before an RMD, one product per range; reversed write-offs, forms in transit, forms used
// outside the period and another agent's forms left out.

#include "ItensPendentes.h"

#include "relatorios_apoio.h"

namespace relatoriosPendentes {

using namespace relatoriosApoio;

class RelatoriosPendentes : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        Base();
        Exec(QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, '13'), (2, '14')"));
        Exec(QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')"));
        Exec(
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES"
                           " (1, 'P1', 'BILHETE 13 A', 91), (2, 'P2', 'BILHETE 14 A', 91), (3, 'P3', 'ETIQUETA', 91)"));
        Exec(QStringLiteral(
            "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo)"
            " VALUES (1, 1, 1, 'Passagem', ''), (2, 2, 1, 'Passagem', ''), (3, 1, 1, 'Etiqueta', '')"));
        // Agency 0901's stock, held by agent one (person 95) unless said.
        Exec(QStringLiteral(
            "INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Pessoa_Id_Funcionario, Utilizado,"
            " Cancelado, EmTransito) VALUES (1, 100, 91, 95, 1, 0, 0), (1, 101, 91, 95, 1, 0, 0),"
            " (2, 102, 91, 95, 1, 0, 0), (2, 150, 91, 95, 0, 1, 0), (1, 111, 91, 95, 0, 1, 0),"
            " (1, 112, 91, 95, 1, 0, 0), (1, 113, 91, 95, 1, 0, 1), (1, 114, 91, 96, 1, 0, 0),"
            " (3, 100, 91, 95, 1, 0, 0), (1, 120, 92, 95, 1, 0, 0)"));
        for (const char* b : {"100", "101", "114", "120"})
            Passagem(
                {{"Bilhete", QStringLiteral("'%1'").arg(QString::fromLatin1(b).rightJustified(10, QLatin1Char('0')))}});
        Passagem({{"Modelo", "'        14'"}, {"Bilhete", "'0000000102'"}});
        Passagem({{"Bilhete", "'0000000112'"}, {"Venda", "'2030-05-01'"}});
        Passagem({{"Bilhete", "'0000000113'"}});
        // Write-offs for cancelling: 150 in the period; 111's reversed.
        Exec(QStringLiteral("INSERT INTO BaixaEstoque (Id, Seccionamento_Id, DataBaixa, Confirmada, Motivo) VALUES"
                            " (1, 91, '2030-05-02', 1, 'Cancelamento'), (2, 91, '2030-05-02', 1, 'Cancelamento')"));
        Exec(QStringLiteral("INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal)"
                            " VALUES (1, 2, 140, 160), (2, 1, 111, 111)"));
        Exec(QStringLiteral("INSERT INTO EstornoBaixaEstoque (BaixaEstoque_Id) VALUES (2)"));
    }

    static QString Faixas(const std::vector<TFaixaImpresso>& f)
    {
        QStringList r;
        for (const TFaixaImpresso& i : f)
            r << QStringLiteral("%1 %2/%3/%4 %5-%6")
                     .arg(i.Produto_Codigo, i.Empresa_Codigo, i.Modelo_Codigo, i.Serie_Codigo)
                     .arg(i.NumeroInicial)
                     .arg(i.NumeroFinal);
        return r.join(QStringLiteral(" | "));
    }
};

TEST_F(RelatoriosPendentes, EmPoderDoAgente)
{
    const TDateTime dia = TDateTime::fromDate(2030, 5, 2);
    // 100 to 102 across two products in one range under the first; 150 written off; 111's
    // write-off reversed, 112 used the day before, 113 in transit, 114 another agent's.
    EXPECT_EQ(Faixas(ItensEmPoderDoAgente(C(), QStringLiteral("0901"), QStringLiteral("000950"), dia, dia)),
              QStringLiteral("P1 00091/13/A 100-102 | P2 00091/14/A 150-150"));
    EXPECT_EQ(Faixas(ItensEmPoderDoAgente(C(), QStringLiteral("0901"), QStringLiteral("000950"),
                                          TDateTime::fromDate(2030, 5, 1), TDateTime::fromDate(2030, 5, 1))),
              QStringLiteral("P1 00091/13/A 112-112"));
    EXPECT_EQ(Faixas(ItensEmPoderDoAgente(C(), QStringLiteral("0901"), QStringLiteral("000999"), dia, dia)), QString());
}

TEST_F(RelatoriosPendentes, NaoConferidosAteAVespera)
{
    struct Caso {
        const char* Empresa;
        TDateTime Limite;
        const char* Esperado;
    };
    const Caso casos[] = {
        // An RMD from 05-02: only what was used on 05-01.
        {"00091", TDateTime::fromDate(2030, 5, 1), "P1 00091/13/A 112-112"},
        // From 05-03: one product per range, every holder of the agency's stock.
        {"00091", TDateTime::fromDate(2030, 5, 2),
         "P1 00091/13/A 100-101 | P1 00091/13/A 112-112 | P1 00091/13/A 114-114 | P2 00091/14/A 102-102 |"
         " P2 00091/14/A 150-150"},
        {"00092", TDateTime::fromDate(2030, 5, 2), ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Faixas(ItensNaoConferidos(C(), QString::fromLatin1(c.Empresa), QStringLiteral("0901"), c.Limite)),
                  QString::fromLatin1(c.Esperado))
            << c.Empresa << " " << c.Limite.toQDate().toString(Qt::ISODate).toStdString();
}

// A write-off by another section covers the agent's form but not the agency's check.
TEST_F(RelatoriosPendentes, BaixaDeOutraSecao)
{
    Exec(QStringLiteral("UPDATE BaixaEstoque SET Seccionamento_Id = 93 WHERE Id = 1"));
    const TDateTime dia = TDateTime::fromDate(2030, 5, 2);
    EXPECT_TRUE(Faixas(ItensEmPoderDoAgente(C(), QStringLiteral("0901"), QStringLiteral("000950"), dia, dia))
                    .contains(QStringLiteral("150-150")));
    EXPECT_FALSE(Faixas(ItensNaoConferidos(C(), QStringLiteral("00091"), QStringLiteral("0901"), dia))
                     .contains(QStringLiteral("150-150")));
}

} // namespace relatoriosPendentes
