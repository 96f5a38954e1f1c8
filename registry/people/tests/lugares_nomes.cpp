// The shared name lists of the addresses (district names, street names, street types) and the
// viewer of the old address registry, over rows of their own.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyZDataSet.h"
#include "KyZQuery.h"
#include "uBase.h"
#include "uConsEnderecoAntigo.h"
#include "uNomesEndereco.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "lugares_apoio.h"

#include <gtest/gtest.h>

namespace {

// Sets up the shared state row and collects the exceptions that reach the application handler.
// Tests that need more rows insert their own after SetUp.
class NomesEndereco : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9801, 'QV', 'ESTADO V', 1)"),
        });
        errors.clear();
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        // The handler refers to this fixture's list, so it is cleared before the forms are
        // released and the fixture is destroyed.
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
    }

    QStringList errors;
};

} // namespace

// Opens both lists, then types a district name as a user would. The save is tried once without the
// required abbreviation and again with it.
TEST_F(NomesEndereco, TheNameListsOpenEmptyAndKeepWhatIsTypedInUpperCase)
{
    TFBairro* bairro = ExibirBairro();
    EXPECT_EQ(bairro->windowTitle(), QStringLiteral("Nomes de bairro"));
    EXPECT_EQ(bairro->dsMestre->RecordCount(), 0);
    // isVisibleTo asks whether the button would show if its form did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(bairro->navMestreLocalizar->isVisibleTo(bairro));
    TFLogradouro* logradouro = ExibirLogradouro();
    EXPECT_EQ(logradouro->windowTitle(), QStringLiteral("Nomes de logradouro"));
    EXPECT_EQ(logradouro->dsMestre->RecordCount(), 0);

    bairro->navMestreNovo->click();
    auto* nome = bairro->findChild<TKyDBEdit*>(QStringLiteral("edtNome"));
    ASSERT_NE(nome, nullptr);
    nome->setFocus();
    typeText(nome->Editor(), QString::fromUtf8("teste jardim são"));
    // The abbreviated name is required on this screen.
    bairro->navMestreSalvar->click();
    lugares::Processar();
    // The refused save must raise exactly one error and keep the new record open, because the
    // abbreviation typed next completes that same record.
    EXPECT_EQ(errors.size(), 1);
    auto* abreviado = bairro->findChild<TKyDBEdit*>(QStringLiteral("edtNomeAbreviado"));
    abreviado->setFocus();
    typeText(abreviado->Editor(), QStringLiteral("jd sao"));
    errors.clear();
    bairro->navMestreSalvar->click();
    lugares::Processar();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // BINARY brings the stored bytes back, and the comparison here is exact in case and accents.
    // The WHERE clause only finds the row.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT(BINARY Nome, '/', BINARY NomeAbreviado) FROM Bairro"
                                            " WHERE Nome = 'TESTE JARDIM SÃO'")),
              QString::fromUtf8("TESTE JARDIM SÃO/JD SAO"));
}

// The grid is checked for its upper-case setting, but the new type is assigned to the field
// directly. The stored text therefore shows that the record itself is converted, accented letters
// included.
TEST_F(NomesEndereco, StreetTypesAreOneUpperCaseGridWithoutSearch)
{
    TFTipoLogradouro* form = ExibirTipoLogradouro();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tipos de logradouro"));
    EXPECT_FALSE(form->navMestreLocalizar->isVisibleTo(form));
    EXPECT_EQ(form->Grid->CharCase(), ecUpperCase);
    // The table may already hold types, so the test compares against this count and not a fixed
    // number.
    const int antes = form->dsMestre->RecordCount();
    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setAsString(QString::fromUtf8("teste travessão"));
    form->dsMestre->Post();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        lugares::Texto(QStringLiteral("SELECT BINARY Descricao FROM TipoLogradouro WHERE Descricao LIKE 'TESTE%'")),
        QString::fromUtf8("TESTE TRAVESSÃO"));
    // Reads the list again from the database, so the count covers stored rows and not just the one
    // appended in memory.
    form->dsMestre->Refresh();
    EXPECT_EQ(form->dsMestre->RecordCount(), antes + 1) << "every type is listed";
}

// Person 9801 has a residential and a billing address but no commercial one, while 9802 has only a
// commercial one. Between them they cover filled tabs, an empty tab and a change of person in an
// open viewer.
TEST_F(NomesEndereco, TheOldAddressViewerShowsEachKindOnItsTabAndAMissingKindLeavesItEmpty)
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Cidade (Id, Nome, UF_Id) VALUES (9801, 'CIDADE VELHA', 9801),"
                       " (9802, 'OUTRA CIDADE', 9801)"),
        QStringLiteral("INSERT INTO Bairro (Id, Nome) VALUES (9801, 'TESTE CENTRO')"),
        QStringLiteral("INSERT INTO Logradouro (Id, Nome) VALUES (9801, 'TESTE RUA A'), (9802, 'TESTE RUA B')"),
        QStringLiteral("INSERT INTO Endereco (Pessoa_ID, Tipo, Cidade_Id, Bairro_Id, Logradouro_Id, Numero,"
                       " Complemento, CEP) VALUES (9801, 'Residencial', 9801, 9801, 9801, '10', 'CASA', '80000-000'),"
                       " (9801, 'Cobranca', 9802, NULL, 9802, '20', NULL, '81000-000'),"
                       " (9802, 'Comercial', 9802, NULL, 9802, '30', NULL, '82000-000')"),
    });
    // Called before any viewer exists, this must do nothing visible. The same call further down
    // acts on the open form.
    SelecionarPaginaEnderecoAntigo(1);
    EXPECT_EQ(FindForm<TFConsEnderecoAntigo>(), nullptr) << "selecting a tab opens no viewer";

    TFConsEnderecoAntigo* form = ExibirConsEnderecoAntigo(9801);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Consuta endereço antigo"));
    const QRect area = form->screen()->availableGeometry();
    // The window frame must touch the bottom right corner of the usable screen area, which leaves
    // out space reserved by the desktop such as a taskbar.
    EXPECT_EQ(form->frameGeometry().bottomRight(), area.bottomRight());

    const auto texto = [form](const char* nome) {
        return form->findChild<TKyDBEdit*>(QString::fromLatin1(nome))->Text();
    };
    // Person 9801 has two address rows, yet the query returns one record, with the kinds side by
    // side in it. That lets the edits of every tab show their values without moving between
    // records.
    ASSERT_EQ(form->qryEndereco->RecordCount(), 1);
    EXPECT_EQ(texto("edtRes_Cidade"), QStringLiteral("CIDADE VELHA"));
    EXPECT_EQ(texto("edtRes_UF"), QStringLiteral("QV"));
    EXPECT_EQ(texto("edtRes_Bairro"), QStringLiteral("TESTE CENTRO"));
    EXPECT_EQ(texto("edtRes_Logradouro"), QStringLiteral("TESTE RUA A"));
    EXPECT_EQ(texto("edtRes_Numero"), QStringLiteral("10"));
    EXPECT_EQ(texto("edtRes_Complemento"), QStringLiteral("CASA"));
    EXPECT_EQ(texto("edtRes_CEP"), QStringLiteral("80000-000"));
    EXPECT_EQ(texto("edtCob_Cidade"), QStringLiteral("OUTRA CIDADE"));
    // The billing address has a null district. The field is empty while the city beside it is
    // still shown, so a missing district must not drop the rest of the address.
    EXPECT_EQ(texto("edtCob_Bairro"), QString());
    for (const char* vazio : {"edtCom_CEP", "edtCom_Cidade", "edtCom_UF", "edtCom_Logradouro", "edtCom_Numero"})
        EXPECT_EQ(texto(vazio), QString()) << vazio << ": another person's address";
    EXPECT_TRUE(form->findChild<TKyDBEdit*>(QStringLiteral("edtRes_Cidade"))->ReadOnly());

    // Tab indexes start at 0, so 2 is the third tab, the billing one.
    SelecionarPaginaEnderecoAntigo(2);
    EXPECT_EQ(form->tabEnderecos->currentIndex(), 2);
    EXPECT_EQ(form->tabEnderecos->tabText(2), QString::fromUtf8("Cobrança"));

    // Another person: the same query over the new id.
    form->ExibirEnderecos(9802);
    // 9802 has no residential address, so the city shown for 9801 must be cleared and not left
    // over from the previous person.
    EXPECT_EQ(texto("edtRes_Cidade"), QString());
    EXPECT_EQ(texto("edtCom_Numero"), QStringLiteral("30"));
}
