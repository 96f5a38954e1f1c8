// The customer classes' registry over the real table: a new class starts unblocked, the required
// fields stop the save, "Localizar" filters on the picked class, and the openers the menu and the
// searches call by name are the ones registered.

#include "DataModule.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyDBCtrls.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "uAbridores.h"
#include "uClassificacaoCliente.h"
#include "uMenuPrincipal.h"

#include "lugares_apoio.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace classificacaoTestes {

// Both tests that touch the table count on these two seeded rows: 9601 is unblocked and 9602 is
// blocked for credit sales. The ids are fixed, so the reset has to come before the insert. Forms
// are released after each test, but the data module only once, after the last one.
class Classificacoes : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral(
                "INSERT INTO PessoaClassificacaoCliente (Id, Descricao, JurosMensal, CarenciaDias, BloqueiaVPrazo)"
                " VALUES (9601, 'ZZ OURO', 1.5, 10, 0), (9602, 'ZZ BLOQUEADO', 3, 0, 1)"),
        });
    }
    void TearDown() override { lugares::LiberarForms(); }
};

// One record goes through the whole test: three refused saves, one good save, then an edit. The
// order matters, because each step starts from the state the previous one left.
TEST_F(Classificacoes, NovaClasseComecaDesbloqueadaEExigeOsCampos)
{
    TFCadClassificacaoCliente* form = ExibirCadClassificacaoCliente();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Classificação de clientes"));
    EXPECT_EQ(form->pagMestre->title(), QStringLiteral("Classificação de clientes"));
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";

    TKyZDataSet* ds = form->dsMestre;
    ds->Append();
    // The two checks belong together: the new record must hold an actual 0, not an absent value.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("BloqueiaVPrazo")).Value().toInt(), 0);
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("BloqueiaVPrazo")).IsNull());

    // Each required field missing in turn stops the save and names itself.
    struct Caso {
        const char* vazio;
        const char* rotulo;
    };
    for (const Caso& c : {Caso{"Descricao", "Descrição"}, Caso{"JurosMensal", "Juros mensal"},
                          Caso{"CarenciaDias", "Carência (dias)"}}) {
        // All three fields are refilled on each pass because the pass before left one of them
        // null. The second pass, for example, restores Descricao before clearing JurosMensal, so
        // just one field is missing at a time.
        ds->FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("ZZ PRATA"));
        ds->FieldByName(QStringLiteral("JurosMensal")).setAsFloat(2.25);
        ds->FieldByName(QStringLiteral("CarenciaDias")).setAsInteger(7);
        ds->FieldByName(QString::fromLatin1(c.vazio)).setValue(Variant::null());
        const auto erro = lugares::Erro([&] { ds->Post(); });
        // Stops the test here when the save went through, since the next line dereferences the
        // optional.
        ASSERT_TRUE(erro.has_value()) << c.vazio;
        EXPECT_TRUE(erro->contains(QString::fromUtf8(c.rotulo))) << erro->toStdString();
        // A refused save must leave the record in insert state; the next pass refills that same
        // record without another Append.
        EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
    }

    // The last pass left only CarenciaDias null, so restoring it completes the record.
    ds->FieldByName(QStringLiteral("CarenciaDias")).setAsInteger(7);
    ds->Post();
    const int id = ds->FieldByName(QStringLiteral("Id")).AsInteger();
    // The rate set as 2.25 reads back with four decimals, and the final 0 is the default the test
    // never typed. CONCAT_WS skips nulls, so a null column would shorten the text and fail the
    // comparison.
    EXPECT_EQ(
        lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', Descricao, JurosMensal, CarenciaDias, BloqueiaVPrazo)"
                                      " FROM PessoaClassificacaoCliente WHERE Id = ")
                       + QString::number(id)),
        QStringLiteral("ZZ PRATA|2.2500|7|0"));
    // Expects exactly one history row per attribute, including the untouched BloqueiaVPrazo. A
    // repeated attribute would appear twice, and the sorting makes the order of writing
    // irrelevant.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(Atributo ORDER BY Atributo) FROM Historico.Historico"
                                            " WHERE Entidade = 'PessoaClassificacaoCliente' AND Chave = ")
                             + QString::number(id)),
              QStringLiteral("BloqueiaVPrazo,CarenciaDias,Descricao,JurosMensal"));

    // The box blocks credit sales of the class.
    ds->Edit();
    // The click toggles the box, so it gives 1 only because the saved value was 0.
    form->findChild<TKyDBCheckBox*>(QStringLiteral("chkBloqueiaVPrazo"))->click();
    ds->Post();
    // Contar reads the column's own value here, not a number of rows.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT BloqueiaVPrazo FROM PessoaClassificacaoCliente WHERE Id = ")
                              + QString::number(id)),
              1);
}

TEST_F(Classificacoes, LocalizarMostraSoAClasseEscolhida)
{
    // Kept as a named local so that it lives until the test ends; an unnamed temporary would be
    // destroyed before the click.
    const lugares::AjustesBuscaTemporarios ajustesBusca;
    TFCadClassificacaoCliente* form = ExibirCadClassificacaoCliente();
    // The choice must be in place before the click that starts the search. Of the two seeded
    // classes only 9602 matches this text.
    lugares::EscolherNaBusca(QStringLiteral("ZZ BLOQ"));
    form->navMestreLocalizar->click();
    lugares::Processar();
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 9602);
}

// The main menu's item and the class search's register-new action open the registry by the name
// registered here; the menu's audit report asks the registered access test.
TEST_F(Classificacoes, RegistroAtendeOsNomesDoMenu)
{
    // Must run first, because the lookups below expect the names to be registered.
    RegistrarClassificacaoParceirosLGPD();
    QString comando;
    // The command is taken from the menu table instead of being written here, so a menu entry and
    // a registered name that drift apart fail the test.
    for (const TItemMenuPrincipal& i : ItensMenuPrincipal())
        if (QString::fromUtf8(i.nome) == QStringLiteral("mnicrClassificao"))
            comando = QString::fromUtf8(i.comando);
    ASSERT_FALSE(comando.isEmpty());
    ASSERT_TRUE(bool(Abridor(comando))) << comando.toStdString();
    Abridor(comando)();
    EXPECT_NE(FindForm<TFCadClassificacaoCliente>(), nullptr);
    EXPECT_TRUE(bool(Abridor(QStringLiteral("ExibirAcessoAuditoriaLogLGPD"))));
    EXPECT_TRUE(TServico<IAcessoAuditoriaLGPD>::Registrado());
}

} // namespace classificacaoTestes
