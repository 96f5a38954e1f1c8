/*
 * Provokes a genuine foreign-key violation on the test database and follows it through the error
 * handler. Pressing F5 on the error box opens the registry of constraint names with a new row
 * started for that constraint; once the row is posted, the same violation is reported with the two
 * names it holds. The fixture rebuilds the parent and child tables before a test and connects the
 * error handler to the registry form. A second test opens the registry directly and checks its
 * order, its reuse and its required names.
 */
#include "forms_support.h"

#include "KyMessageBox.h"
#include "KyZDataSet.h"
#include "uCadTraducaoFK.h"
#include "uErro.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CadTraducaoFKTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            // The translations db/ seeds go too: the registry is to list the test's rows alone.
            QStringLiteral("DELETE FROM TraducaoFK"),
            QStringLiteral("DROP TABLE IF EXISTS Filho"),
            QStringLiteral("DROP TABLE IF EXISTS Pai"),
            QStringLiteral("CREATE TABLE Pai (Id INT PRIMARY KEY)"),
            QStringLiteral("CREATE TABLE Filho (Id INT PRIMARY KEY, Pai_Id INT,"
                           " CONSTRAINT FK_Filho_Pai FOREIGN KEY (Pai_Id) REFERENCES Pai (Id))"),
        });
        // The handler reaches the registry through these two hooks: the first grants permission,
        // the second opens the form with the constraint's name.
        erro.setConnection(&FormsDM().Connection);
        erro.PodeCadastrarTraducaoFK = [] { return true; };
        erro.ExibirCadTraducaoFK = [](const QString& chave) { ExibirCadTraducaoFK(chave); };
    }
    void TearDown() override { FreeForms(); }

    // What the server says of a child row whose parent does not exist.
    void violate()
    {
        // Pai is empty, so parent 99 does not exist and the insert is refused. Nothing is stored,
        // which lets a test call this twice with the same Id.
        try {
            FormsDM().ZMisc.Execute(QStringLiteral("INSERT INTO Filho (Id, Pai_Id) VALUES (1, 99)"));
            FAIL() << "the server took the row";
        } catch (const std::exception& e) {
            erro.TratarErro(e);
        }
    }

    TErro erro;
};

} // namespace

TEST_F(CadTraducaoFKTest, F5OnAnUntranslatedConstraintOpensTheRegistryWithItsRowAndTheNextErrorReadsIt)
{
    // Set up before the violation, because the modal box opens inside violate() and has to be
    // answered there.
    whenModal([&](QWidget* box) { QTest::keyClick(box, Qt::Key_F5); });
    violate();
    ProcessPending();

    auto* form = FindForm<TFCadTraducaoFK>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tradução de chaves-estrangeiras"));
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Chave")).AsString(), QStringLiteral("FK_Filho_Pai"));
    form->dsMestre->FieldByName(QStringLiteral("Mestre")).setAsString(QStringLiteral("Pai"));
    form->dsMestre->FieldByName(QStringLiteral("Detalhe")).setAsString(QStringLiteral("Filho"));
    form->dsMestre->Post();
    EXPECT_EQ(FormsDM().ZMisc.Count(QStringLiteral("TraducaoFK"), QStringLiteral("Chave = 'FK_Filho_Pai'")), 1);

    KyMessageResponder responder({mrOk});
    violate();
    // Fatal on purpose: the next line reads element 0.
    ASSERT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown()[0].text, QStringLiteral("Violação do relacionamento entre 'Pai' e 'Filho'."));
}

TEST_F(CadTraducaoFKTest, TheRegistryListsTheTableByKeyAndRequiresTheNames)
{
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO TraducaoFK (Chave, Mestre, Detalhe) VALUES"
                                              " ('FK_B', 'Linha', 'Horário'), ('FK_A', 'Pessoa', 'Contato')")});
    auto* form = ExibirCadTraducaoFK();
    ASSERT_TRUE(form->dsMestre->Active());
    EXPECT_EQ(form->dsMestre->RecordCount(), 2);
    // FK_B was inserted first, so finding FK_A on the first record shows the order comes from the
    // key.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Chave")).AsString(), QStringLiteral("FK_A"));
    EXPECT_EQ(ExibirCadTraducaoFK(), form) << "one registry at a time";

    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Chave")).setAsString(QStringLiteral("FK_C"));
    // Chave alone is filled. Cancel then drops the unfinished row before the form is freed.
    EXPECT_THROW(form->dsMestre->Post(), Exception) << "master and detail names are required";
    form->dsMestre->Cancel();
}
