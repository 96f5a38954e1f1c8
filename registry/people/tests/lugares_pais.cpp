// The country screens over the real tables: the regions deleted with their country in one
// transaction, and the country text stored in upper case.

#include "DataModule.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "uPais.h"

#include "lugares_apoio.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the same rows: countries 9101 and 9102, both linked to regions 9101 and
// 9102, so PaisRegiao holds two links per country. The data module is released once, after the
// last test of the suite, while each test deletes the forms it opened.
class Paises : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }

    void SetUp() override
    {
        lugares::Dm();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral(
                "INSERT INTO Pais (Id, Nome, Sigla) VALUES (9101, 'PAIS UM', 'P1'), (9102, 'PAIS DOIS', 'P2')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9101, 'NORTE'), (9102, 'SUL')"),
            QStringLiteral("INSERT INTO PaisRegiao (Pais_Id, Regiao_Id) VALUES (9101, 9101), (9101, 9102),"
                           " (9102, 9101), (9102, 9102)"),
        });
    }
};

TEST_F(Paises, ExcluirPaisLevaSuasRegioesNaMesmaTransacao)
{
    TFPais* form = ExibirPais();
    ASSERT_TRUE(form->Assistente->pages().contains(form->pagRegioes));

    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9101)));
    form->Assistente->setActivePage(form->pagRegioes);
    // Of the four seeded links only the two of country 9101 are expected, which shows the region
    // dataset following the located master row.
    EXPECT_EQ(form->dsRegioes->RecordCount(), 2);
    form->dsMestre->Delete();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Pais WHERE Id = 9101")), 0);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PaisRegiao WHERE Pais_Id = 9101")), 0);

    // The country goes away behind the screen's back: its delete fails, and the regions deleted
    // before it come back with the rollback.
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9102)));
    // The statement runs on the connection and not through dsMestre, so the dataset still stands
    // on a row that the table has lost.
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("DELETE FROM Pais WHERE Id = 9102"));
    EXPECT_THROW(form->dsMestre->Delete(), Exception);
    // Both links of 9102 must still be there. A count of 0 would mean the region deletes were kept
    // although the country's own delete failed.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PaisRegiao WHERE Pais_Id = 9102")), 2);
    delete form;
}

TEST_F(Paises, RegiaoDigitadaPreencheONomeEDesconhecidaERecusada)
{
    TFPais* form = ExibirPais();
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9101)));
    form->Assistente->setActivePage(form->pagRegioes);
    // The link 9101 to 9102 already exists in the seed, but this row is only typed into and then
    // cancelled, so it is never saved.
    form->dsRegioes->Append();
    form->dsRegioes->FieldByName(QStringLiteral("Regiao_Id")).setText(QStringLiteral("9102"));
    EXPECT_EQ(form->dsRegioes->FieldByName(QStringLiteral("Regiao_Nome")).AsString(), QStringLiteral("SUL"));
    try {
        form->dsRegioes->FieldByName(QStringLiteral("Regiao_Id")).setText(QStringLiteral("9199"));
        // ADD_FAILURE records the failure without throwing, so it cannot land in the catch below
        // and pass for the expected refusal.
        ADD_FAILURE() << "unknown region accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Região não cadastrada ou indisponível: 9199"));
    }
    form->dsRegioes->Cancel();
    delete form;
}

// Both country grids store what was typed in upper case.
TEST_F(Paises, PaisGravadoEmMaiusculas)
{
    // The two sigla values differ because nothing is reset between the rounds: the query of the
    // second round must find ZW and not the ZQ saved by the first.
    struct Caso {
        const char* tela;
        const char* sigla;
    };
    for (const Caso c : {Caso{"TFPais", "zq"}, Caso{"TFCadPais", "zw"}}) {
        SCOPED_TRACE(c.tela);
        // The openers return different form types. The cast to the shared base gives the
        // conditional one type, and the steps below need only dsMestre.
        TFBaseAssDB* form = QLatin1String(c.tela) == QLatin1String("TFPais") ? static_cast<TFBaseAssDB*>(ExibirPais())
                                                                             : ExibirCadPais();
        form->dsMestre->Append();
        form->dsMestre->FieldByName(QStringLiteral("Sigla")).setText(QString::fromLatin1(c.sigla));
        form->dsMestre->FieldByName(QStringLiteral("Nome")).setText(QStringLiteral("terra média"));
        form->dsMestre->Post();
        const QString sigla = QString::fromLatin1(c.sigla).toUpper();
        // The name is compared here as a QString, where case and accents count, so the é typed
        // must come back as É.
        EXPECT_EQ(
            KyScalar(lugares::Dm().Connection, QStringLiteral("SELECT Nome FROM Pais WHERE Sigla = :S"), {{"S", sigla}})
                .toString(),
            QStringLiteral("TERRA MÉDIA"));
        delete form;
    }
}

} // namespace
