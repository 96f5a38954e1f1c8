// The RMD types registry offscreen: a typed code zero-filled, a section typed by its code with
// its name, an unknown section refused with the row kept in edit, the type stored with the code.

#include "uCadTipoRMD.h"

#include "KyZDataSet.h"
#include "rmd_apoio.h"

namespace rmdTipos {

using rmdApoio::Exec;
using rmdApoio::Texto;

// Seeds the chain a section hangs from (country, region, state, locality, section), each row
// inserted after the one it refers to and all under id 91. Forms are released after each test and
// the data module once at the suite's end, so the forms go first.
class RmdTipos : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        kyforms::DmDeTeste();
        Exec(QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (91, 'ZZ', 'ZZ')"));
        Exec(QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (91, 91, 1)"));
        Exec(
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (91, 'ZZ', 'ZZ', 91, 91)"));
        Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'VILA ZZ', 91)"));
        // The code is stored zero-filled, so typing 91 finds it only if the form pads the text to
        // 0091 first.
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                            " (91, '0091', 'AGENCIA ZZ', 91)"));
    }
    void TearDown() override { kyforms::LiberarForms(); }
};

// One new row goes through the whole test, so the steps depend on each other: the refused 0092
// must leave the row in edit, or 91 could not be typed and posted after it.
TEST_F(RmdTipos, CodigoESeccionamento)
{
    TFCadTipoRMD* f = ExibirCadTipoRMD();
    ASSERT_NE(f, nullptr);
    TKyZDataSet& ds = *f->dsMestre;
    ds.Append();
    ds.FieldByName(QStringLiteral("Codigo")).setText(QStringLiteral("7"));
    ds.FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("CAIXA"));
    EXPECT_EQ(
        kyforms::Erro([&] { ds.FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("0092")); }),
        QStringLiteral("Seccionamento não cadastrado ou indisponível: 0092"));
    EXPECT_TRUE(ds.IsEditing());
    ds.FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("91"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Seccionamento_Nome")).AsString(), QStringLiteral("AGENCIA ZZ"));
    ds.Post();
    // Reads the table itself, not the form: 7 was stored as 0007, and the section by its code
    // 0091, not by its id 91.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', cCodAg, cDescri, cAgenci) FROM RoDaz.MZVDA18")),
              QStringLiteral("0007|CAIXA|0091"));
}

} // namespace rmdTipos
