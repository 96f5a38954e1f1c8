// The state screen over the real tables: the checks before a save, the region link that follows
// the country, the postcode ranges deleted with their state, and the multi-company right.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "uUF.h"

#include <QAction>

#include "lugares_apoio.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each country has one region of its own: X1 has 9201, CENTRO, and X2 has 9202, LESTE. A region
// that is right for one country is therefore wrong for the other, which the tests use to provoke
// refusals. There is no TearDown, so each test deletes its forms itself.
class Estados : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }

    void SetUp() override
    {
        lugares::Dm();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9201, 'PAIS X', 'X1'), (9202, 'PAIS Y', 'X2')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9201, 'CENTRO'), (9202, 'LESTE')"),
            QStringLiteral("INSERT INTO PaisRegiao (Pais_Id, Regiao_Id) VALUES (9201, 9201), (9202, 9202)"),
        });
        // The action belongs to the data module shared by the suite, and one test switches it off,
        // so its state is set again before each test.
        lugares::Dm().ActionList.Action(QStringLiteral("actHabilitarUFMultiEmpresaTEF"))->setEnabled(true);
    }

    // A new state of country X1, region CENTRO, as the user types it.
    static void novo(TFUF* form)
    {
        // The country is typed before the region because the region is checked against it. The
        // record is left in insertion, and the caller has to post or cancel it.
        TKyZDataSet& ds = *form->dsMestre;
        ds.Append();
        ds.FieldByName(QStringLiteral("Sigla")).setText(QStringLiteral("QA"));
        ds.FieldByName(QStringLiteral("Nome")).setText(QStringLiteral("ESTADO A"));
        ds.FieldByName(QStringLiteral("ICMSSaida")).setText(QStringLiteral("12"));
        ds.FieldByName(QStringLiteral("Timezone")).setText(QStringLiteral("-03:00"));
        ds.FieldByName(QStringLiteral("Pais_Sigla")).setText(QStringLiteral("X1"));
        ds.FieldByName(QStringLiteral("Regiao_Id")).setText(QStringLiteral("9201"));
    }
};

TEST_F(Estados, VerificacoesAntesDeSalvar)
{
    const QString informacao =
        QStringLiteral("Informação adicional obrigatório se a alíquota da redução for informada.");
    const QString invalida = QStringLiteral("Alíquota da redução inválida, valores possíveis entre ZERO e CEM.");
    // An esperado without a value means that the save must go through; otherwise it is the exact
    // message of the refusal.
    struct Caso {
        const char* aliquota;
        const char* texto;
        std::optional<QString> esperado;
    };
    // Rate and text must come together. A rate of 0 counts as no rate, so "0" passes alone but is
    // refused with ISENTO, just as "5" is refused without a text. The limit of 100 is included:
    // "100" passes and "100,01", typed with a decimal comma, does not.
    const Caso casos[] = {
        {"", "", std::nullopt},
        {"0", "", std::nullopt},
        {"0", "ISENTO", informacao},
        {"5", "", informacao},
        {"100", "REDUÇÃO TOTAL", std::nullopt},
        {"100,01", "REDUÇÃO TOTAL", invalida},
    };
    TFUF* form = ExibirUF();
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 / %2").arg(QString::fromUtf8(c.aliquota), QString::fromUtf8(c.texto)).toStdString());
        novo(form);
        form->dsMestre->FieldByName(QStringLiteral("AliquotaReducaoBaseCalculo"))
            .setText(QString::fromUtf8(c.aliquota));
        form->dsMestre->FieldByName(QStringLiteral("InformacaoAdicionalReducaoBaseCalculo"))
            .setText(QString::fromUtf8(c.texto));
        // Erro gives the message of the exception, or no value when the step ends normally, so one
        // comparison serves the saved and the refused cases.
        EXPECT_EQ(lugares::Erro([&] { form->dsMestre->Post(); }), c.esperado);
        // A refused Post leaves the record open, and it must be dropped before the next round
        // appends another.
        if (c.esperado)
            form->dsMestre->Cancel();
    }
    // Three of the six cases are saved: the empty one, "0" without text and "100" with text. Each
    // must have received its region link, which novo does not type.
    EXPECT_EQ(
        lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM UF WHERE Pais_Id = 9201 AND PaisRegiao_Id IS NOT NULL")),
        3);
    delete form;
}

TEST_F(Estados, PaisTrocadoDesfazORegiaoDoEstado)
{
    TFUF* form = ExibirUF();
    novo(form);
    TKyZDataSet& ds = *form->dsMestre;
    // The link was filled in by typing the country and the region; novo does not set it.
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("PaisRegiao_Id")).IsNull());

    // CENTRO is no region of X2: the link goes, and so does the save.
    ds.FieldByName(QStringLiteral("Pais_Sigla")).setText(QStringLiteral("X2"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("PaisRegiao_Id")).IsNull());
    // Regiao_Id still holds 9201 after the change of country, and that is the id the message
    // names.
    EXPECT_EQ(lugares::Erro([&] { ds.Post(); }), QStringLiteral("Região não cadastrada ou indisponível: 9201"));

    // A region of the other country is refused as it is typed, and the field keeps its value.
    ds.FieldByName(QStringLiteral("Pais_Sigla")).setText(QStringLiteral("X1"));
    EXPECT_EQ(lugares::Erro([&] { ds.FieldByName(QStringLiteral("Regiao_Id")).setText(QStringLiteral("9202")); }),
              QStringLiteral("Região não cadastrada ou indisponível: 9202"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Regiao_Id")).AsInteger(), 9201);
    // With X1 back and the refused 9202 not kept, country and region agree again, so the same
    // record can be saved.
    EXPECT_EQ(lugares::Erro([&] { ds.Post(); }), std::nullopt);
    // The id of the link was given by the database when the seed was inserted, so it is read and
    // compared, not written as a number. Country 9201 has a single link and a single state here.
    EXPECT_EQ(
        KyScalar(lugares::Dm().Connection, QStringLiteral("SELECT PaisRegiao_Id FROM UF WHERE Pais_Id = 9201")).toInt(),
        KyScalar(lugares::Dm().Connection, QStringLiteral("SELECT Id FROM PaisRegiao WHERE Pais_Id = 9201")).toInt());
    delete form;
}

TEST_F(Estados, ExcluirEstadoLevaSuasFaixasDeCEPNaMesmaTransacao)
{
    // The states are written straight into the table, without the screen's checks and with a NULL
    // region link. State 9201 gets two postcode ranges and 9202 gets one.
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, Regiao_Id, PaisRegiao_Id, ICMSSaida) VALUES"
            " (9201, 'QB', 'ESTADO B', 9201, 9201, NULL, 12), (9202, 'QC', 'ESTADO C', 9201, 9201, NULL, 12)"),
        QStringLiteral("INSERT INTO UFCEP (UF_Id, CEPInicial, CEPFinal) VALUES (9201, 1000000, 1999999),"
                       " (9201, 3000000, 3999999), (9202, 5000000, 5999999)"),
    });
    // The filter opens the screen with both states of the country loaded, so each can be located
    // in turn.
    TFUF* form = TFBaseAssDB::ClassExibir<TFUF>(QStringLiteral("UF.Pais_Id = 9201"));
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9201)));
    form->dsMestre->Delete();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM UF WHERE Id = 9201")), 0);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM UFCEP WHERE UF_Id = 9201")), 0);

    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9202)));
    // The state is removed outside the dataset, so the screen's own delete must fail after its row
    // is already gone.
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("DELETE FROM UF WHERE Id = 9202"));
    // Only the presence of an error matters here; its text is not compared.
    EXPECT_NE(lugares::Erro([&] { form->dsMestre->Delete(); }), std::nullopt);
    // The one range of 9202 must survive, which it does only if its delete is undone together with
    // the state's failed one.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM UFCEP WHERE UF_Id = 9202")), 1);
    EXPECT_FALSE(form->pagCEP->isEnabled());
    delete form;
}

TEST_F(Estados, DireitoDeLojaTEFMultiEmpresa)
{
    QAction* acao = lugares::Dm().ActionList.Action(QStringLiteral("actHabilitarUFMultiEmpresaTEF"));
    for (const bool permitido : {false, true}) {
        SCOPED_TRACE(permitido);
        // The right is set before the screen is opened, and each round opens a new form, so the
        // form is built under the value being tested.
        acao->setEnabled(permitido);
        TFUF* form = ExibirUF();
        // isHidden tells whether the box itself was hidden, whatever the state of the page or
        // window around it; isVisible would also depend on those.
        EXPECT_EQ(!form->chkLojaTEF_MultiEmpresa->isHidden(), permitido);
        EXPECT_EQ(form->pagLojasTEF->isEnabled(), permitido);
        // These two pages must not follow the right: the first stays enabled and the second
        // disabled in both rounds.
        EXPECT_TRUE(form->pagICMSFederal->isEnabled());
        EXPECT_FALSE(form->pagCEP->isEnabled());
        delete form;
    }
}

} // namespace
