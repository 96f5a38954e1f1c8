// The rules of an RMD's items: the typed line types, numbers, amounts and bases with their
// rounding, the range checks of a save against the company's other items, the footer's totals
// following the line types, and the deletion of an RMD with everything under it.

#include "ItemRmd.h"

#include "rmd_apoio.h"

namespace rmdTestes {

using rmdApoio::C;
using rmdApoio::Contar;
using rmdApoio::Dinheiro;
using rmdApoio::ErroDe;
using rmdApoio::Exec;

TEST(RmdItens, TextosDigitados)
{
    const QString l = QStringLiteral("Tipo linha");
    // Digits, initials and full names are accepted in either case and with blanks around them, and
    // an empty text stays empty; 4 is past the last type and is refused.
    const struct {
        const char* texto;
        const char* tipo;
    } tipos[] = {{"1", "Municipal"}, {" m ", "Municipal"},   {"municipal", "Municipal"}, {"E", "Estadual"},
                 {"2", "Estadual"},  {"FEDERAL", "Federal"}, {"f", "Federal"},           {"", ""}};
    for (const auto& t : tipos)
        EXPECT_EQ(TipoLinhaRmd(QLatin1String(t.texto), l), QLatin1String(t.tipo)) << t.texto;
    EXPECT_EQ(ErroDe([&] { TipoLinhaRmd(QStringLiteral("4"), l); }),
              QStringLiteral("Valor inválido no campo 'Tipo linha'"));

    EXPECT_EQ(NumeroItemRmd(QStringLiteral("123")), QStringLiteral("0000000123"));
    // Text that is not a number turns into ten zeros and raises nothing, while a blank one stays
    // empty, so the two can be told apart.
    EXPECT_EQ(NumeroItemRmd(QStringLiteral("12a")), QStringLiteral("0000000000"));
    EXPECT_EQ(NumeroItemRmd(QStringLiteral(" ")), QString());
}

TEST(RmdItens, ValorEBaseArredondados)
{
    const QString l = QStringLiteral("Base cálc.");
    // A typed amount: rounded, the base from the rounded percentage (halves away from zero).
    const struct {
        // The first row shows the order: 10.005 is rounded to 10.01 and half of that, 5.005, gives
        // 5.01; half of the unrounded amount, 5.0025, would give 5.00. The third tells half away
        // from zero from half to even: 0.025 becomes 0.03, not 0.02.
        const char *valor, *perc, *valorGravado, *percGravado, *base;
    } valores[] = {{"10.005", "50", "10.01", "50.00", "5.01"},
                   {"10.10", "33.335", "10.10", "33.34", "3.37"},
                   {"0.05", "50", "0.05", "50.00", "0.03"},
                   {"100", "100", "100.00", "100.00", "100.00"}};
    for (const auto& v : valores) {
        const TBaseRmd b = ValorContabilDigitado(Dinheiro(v.valor), Dinheiro(v.perc));
        EXPECT_EQ(b.Valor.toFixed(2), QLatin1String(v.valorGravado)) << v.valor;
        EXPECT_EQ(b.Percentual.toFixed(2), QLatin1String(v.percGravado)) << v.valor;
        EXPECT_EQ(b.Base.toFixed(2), QLatin1String(v.base)) << v.valor;
    }
    // A typed base: the percentage it gives, rounded, and the base that percentage yields.
    const struct {
        // The typed base is not kept as such: 1000 of 1234.56 is 81.0005%, stored as 81.00, and
        // 81% of the amount gives 999.99. An amount of 0 gives 0 for both, with no division by
        // zero.
        const char *valor, *base, *perc, *baseGravada;
    } bases[] = {{"30.00", "10.00", "33.33", "10.00"},
                 {"7.00", "1.00", "14.29", "1.00"},
                 {"1234.56", "1000", "81.00", "999.99"},
                 {"0", "5", "0.00", "0.00"},
                 {"50", "50", "100.00", "50.00"}};
    for (const auto& b : bases) {
        const TBaseRmd r = BaseIcmsDigitada(Dinheiro(b.valor), Dinheiro(b.base), l);
        EXPECT_EQ(r.Percentual.toFixed(2), QLatin1String(b.perc)) << b.valor << " " << b.base;
        EXPECT_EQ(r.Base.toFixed(2), QLatin1String(b.baseGravada)) << b.valor << " " << b.base;
    }
    EXPECT_EQ(ErroDe([&] { BaseIcmsDigitada(Dinheiro("10"), Dinheiro("10.04"), l); }),
              QStringLiteral("Valor inválido no campo 'Base cálc.'"));
}

class RmdBanco : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        // Company 91 with RMDs 1 and 2, company 92 with RMD 3; each item in its own range.
        Exec(QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, Numero, DataVenda,"
                            " TipoPassagem) VALUES (1, 91, 91, '300502', '2030-05-02', 1),"
                            " (2, 91, 92, '300502', '2030-05-02', 1), (3, 92, 91, '300502', '2030-05-02', 1)"));
        // Item 13 overlaps items 11 and 12 in number and series, but its model is ECF. The ranges
        // of model 13 in RMD 1 touch without overlapping, 109 then 110, which the range test
        // depends on.
        Exec(QStringLiteral(
            "INSERT INTO RMDItem (Id, RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal, ValorContabil,"
            " PercBaseICMS, AliquotaICMS) VALUES"
            " (11, 1, 1, '13', 'A', '0000000100', '0000000109', 90.01, 0, 0),"
            " (12, 1, 2, '13', 'A', '0000000110', '0000000119', 33.33, 50, 12),"
            " (13, 1, 3, 'ECF', 'A', '0000000100', '0000000200', 10, 100, 12),"
            " (21, 2, 2, '13', 'A', '0000000200', '0000000209', 10, 100, 12),"
            " (31, 3, 2, '13', 'A', '0000000300', '0000000309', 10, 100, 12)"));
        Exec(QStringLiteral("INSERT INTO RMDCancel (RMDItem_Id, Numero) VALUES (11, '0000000101'), (11, '0000000102'),"
                            " (12, '0000000111')"));
    }
};

TEST_F(RmdBanco, FaixasDuplicadasDaEmpresa)
{
    // Checks a range as if saved in RMD 1, series A, and returns the error text, empty when
    // accepted. The item id keeps that item's own row out of the comparison; 0 matches no row here
    // and stands for a new item.
    const auto faixa = [](int item, const char* modelo, const char* i, const char* f) {
        return ErroDe([&] {
            VerificarFaixaRmd(C(), 1, item, QLatin1String(modelo), QStringLiteral("A"), NumeroItemRmd(QLatin1String(i)),
                              NumeroItemRmd(QLatin1String(f)));
        });
    };
    const QString dup = SMsgRmdIntervaloDuplicado;
    // The item itself unchanged; inside, across either end, or enclosing another of the company's
    // items (also of its other RMD); another company's range; an "ECF" overlap.
    EXPECT_EQ(faixa(11, "13", "100", "109"), QString());
    // 105 to 109 is the item's own range; the clash is with item 12, which starts at 110.
    EXPECT_EQ(faixa(11, "13", "105", "112"), dup);
    EXPECT_EQ(faixa(0, "13", "195", "201"), dup);
    // Neither end lies inside item 21, 200 to 209, so a check of the two ends alone would miss it.
    EXPECT_EQ(faixa(0, "13", "199", "220"), dup);
    EXPECT_EQ(faixa(0, "13", "300", "309"), QString());
    // 150 to 160 lies inside item 13, yet ECF ranges may overlap.
    EXPECT_EQ(faixa(0, "ECF", "150", "160"), QString());
    EXPECT_EQ(faixa(0, "14", "150", "160"), QString());
    EXPECT_EQ(faixa(11, "13", "109", "100"), SMsgRmdIntervaloInvalido);
}

TEST_F(RmdBanco, TotaisPorTipoEExclusao)
{
    TTotaisRmd t = TotaisRmd(C(), 1);
    EXPECT_EQ(t.QtdCancel, 3);
    // Each item counts last minus first plus one, less its cancelled numbers: 8 for item 11, 9 for
    // item 12 and 101 for item 13, 118 together.
    EXPECT_EQ(t.QtdNormal, 10 - 2 + 10 - 1 + 101);
    EXPECT_EQ(t.ValorContabil.toFixed(2), QStringLiteral("133.34"));
    EXPECT_EQ(t.ValorBaseICMS.toFixed(2), QStringLiteral("26.67")); // 16.67 + 10.00
    EXPECT_EQ(t.ValorICMS.toFixed(2), QStringLiteral("3.20"));      // 2.00 + 1.20
    // What is left of the amount after the base: 133.34 - 26.67, or per item 90.01 + 16.66 + 0.
    EXPECT_EQ(t.ValorIsento.toFixed(2), QStringLiteral("106.67"));

    t = TotaisRmd(C(), 1, {QStringLiteral("Estadual")});
    EXPECT_EQ(t.QtdNormal, 9);
    EXPECT_EQ(t.ValorBaseICMS.toFixed(2), QStringLiteral("16.67"));
    // The types come out in a fixed order, not the one given; a text that is no type is dropped,
    // and with none left the filter is empty.
    EXPECT_EQ(FiltroTiposLinhaRmd({QStringLiteral("Federal"), QStringLiteral("Municipal")}),
              QStringLiteral("TipoLinha IN ('Municipal','Federal')"));
    EXPECT_EQ(FiltroTiposLinhaRmd({QStringLiteral("x') OR (1")}), QString());

    ExcluirRmd(C(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMD")), 2);
    // Items 21 and 31 stay. The three cancelled numbers all hung on items of RMD 1, so their table
    // ends empty.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDItem")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RMDCancel")), 0);
}

} // namespace rmdTestes
