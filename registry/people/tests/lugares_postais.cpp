// The postal registries over rows of their own: community post boxes and operational units with
// their ranges, large users with their locality, district and street.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyZDataSet.h"
#include "KyZFindDlg.h"
#include "uAbridores.h"
#include "uBase.h"
#include "KyControls.h"
#include "uRegistrosPostais.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "lugares_apoio.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using K = TKyJvWizardButtonKind;

// Two localities of one state; districts and streets of the first (and one district of the
// second); a box with two ranges, a large user and a unit with one range.
void inserirLugaresPostais()
{
    KyTestDb::instance().reset();
    // Parents go in before the rows that refer to them. Districts and streets are reached through
    // link rows with ids of their own: 9301 is not a district but the link of locality 9201 to
    // district 9501, CENTRO. The screens store these link ids. The DROP clears a table that only
    // one test creates, in case a run ended before its TearDown.
    KyTestDb::instance().exec({
        QStringLiteral("DROP TABLE IF EXISTS TesteBloqueioPostal"),
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9001, 'BRASIL', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9101, 'PR', 'PARANÁ', 9001)"),
        QStringLiteral(
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9201, 'CURITIBA', 9101), (9202, 'LONDRINA', 9101)"),
        QStringLiteral(
            "INSERT INTO Bairro (Id, Nome) VALUES (9501, 'CENTRO'), (9502, 'BATEL'), (9503, 'GLEBA PALHANO')"),
        QStringLiteral("INSERT INTO LocalidadeBairro (Id, Localidade_Id, Bairro_Id) VALUES (9301, 9201, 9501),"
                       " (9302, 9201, 9502), (9303, 9202, 9503)"),
        QStringLiteral("INSERT INTO Logradouro (Id, Nome) VALUES (9601, 'RUA XV DE NOVEMBRO'), (9602, 'AVENIDA SETE')"),
        QStringLiteral("INSERT INTO LocalidadeLogradouro (Id, Localidade_Id, Logradouro_Id) VALUES (9401, 9201, 9601),"
                       " (9402, 9202, 9602)"),
        QStringLiteral("INSERT INTO CaixaPostalComunitaria (Id, Localidade_Id, Nome, Endereco, CEP) VALUES"
                       " (1, 9201, 'CPC CENTRO', 'RUA XV DE NOVEMBRO, 100', 80020000)"),
        QStringLiteral("INSERT INTO CaixaPostalComunitariaFaixa (CaixaPostalComunitaria_Id, NumeroInicial, NumeroFinal)"
                       " VALUES (1, 1, 50), (1, 51, 100)"),
        QStringLiteral("INSERT INTO GrandeUsuarioCEP (Id, Localidade_Id, LocalidadeBairro_Id_Inicial,"
                       " LocalidadeLogradouro_Id, Nome, Endereco, CEP) VALUES"
                       " (1, 9201, 9301, 9401, 'PREFEITURA MUNICIPAL', 'RUA XV DE NOVEMBRO, 1', 80020901)"),
        QStringLiteral("INSERT INTO UnidadeOperacionalCEP (Id, Localidade_Id, LocalidadeBairro_Id_Inicial,"
                       " LocalidadeLogradouro_Id, Nome, Endereco, CEP, CaixaPostal) VALUES"
                       " (1, 9201, 9302, NULL, 'AGÊNCIA BATEL', 'AVENIDA DO BATEL, 10', 80420970, 1)"),
        QStringLiteral("INSERT INTO CaixaPostalFaixa (UnidadeOperacionalCEP_Id, NumeroInicial, NumeroFinal)"
                       " VALUES (1, 1000, 1999)"),
    });
}

// Counts in the database and not in a form's dataset, so it sees what was really saved. The
// condition is SQL text handed on as it is.
int contarPostais(const QString& tabela, const QString& onde)
{
    return lugares::Dm().ZMisc.Count(tabela, onde);
}

// The lookup needs both the object name and the type to match. It uses EXPECT because ASSERT
// cannot be used in a function that returns a value; a missing control is at least reported by
// name.
template <typename T> T* controlePostal(QWidget* form, const char* name)
{
    T* c = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Errors raised while a button click is handled do not reach the test as exceptions: SetUp
// installs a handler that gathers their messages in errors. The tests therefore click, let the
// events run and then look at errors, while calls made straight on a field or dataset are caught
// with try.
class PostaisTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        // The optional delays the construction until the data module exists. The settings last
        // until the fixture object is destroyed, which happens after TearDown.
        ajustesBusca.emplace();
        inserirLugaresPostais();
        errors.clear();
        // The handler captures this, so it must not outlive the fixture; TearDown removes it.
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        // The handler goes first, so nothing raised while the forms are being freed is added to
        // errors.
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
        // The table has a foreign key to CaixaPostalComunitaria and must not stay behind for other
        // tests. For a test that did not create it, the statement does nothing.
        KyTestDb::instance().exec({QStringLiteral("DROP TABLE IF EXISTS TesteBloqueioPostal")});
    }

    // Opens a screen through its opener and leaves it on one row. The form type is deduced from
    // the function passed in. Before filtering it checks the empty state, in which Next is
    // disabled because there is no master row whose ranges could be shown; the filter given must
    // match exactly one row.
    template <typename T> T* abrir(T* (*abridor)(), const QString& filtro)
    {
        T* form = abridor();
        EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";
        EXPECT_FALSE(form->Assistente->button(K::Next)->isEnabled());
        form->Filtrar(form->dsMestre, filtro);
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }

    static QString texto(TKyZDataSet* ds, const char* campo)
    {
        return ds->FieldByName(QString::fromLatin1(campo)).AsString();
    }

    // Messages gathered since SetUp or since the last clear. A test that provokes an error on
    // purpose has to empty the list before it checks a later step.
    QStringList errors;
    std::optional<lugares::AjustesBuscaTemporarios> ajustesBusca;
};

} // namespace

TEST_F(PostaisTest, TheOpenersAreRegisteredAndEachScreenShowsItsRowWithTheNamesBeside)
{
    RegistrarRegistrosPostais();
    // Here only the presence of an opener under each name is checked; the screens below are opened
    // by calling the functions directly.
    for (const char* nome : {"ExibirCaixaPostalComunitaria", "ExibirGrandeUsuario", "ExibirUnidadeOperacionalCEP"})
        EXPECT_TRUE(bool(Abridor(QString::fromLatin1(nome)))) << nome;

    auto* caixa = abrir(&ExibirCaixaPostalComunitaria, QStringLiteral("CaixaPostalComunitaria.Id = 1"));
    EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Caixas postais comunitárias"));
    EXPECT_EQ(texto(caixa->dsMestre, "Localidade_Nome"), QStringLiteral("CURITIBA"));
    EXPECT_EQ(texto(caixa->dsMestre, "CEP"), QStringLiteral("80020000"));
    // isVisibleTo asks whether the button would show if the form were shown, so the answer does
    // not depend on the form being on the screen.
    EXPECT_TRUE(caixa->navMestreLocalizar->isVisibleTo(caixa));
    EXPECT_TRUE(caixa->pagFaixa->isPageEnabled());

    auto* grande = abrir(&ExibirGrandeUsuario, QStringLiteral("GrandeUsuarioCEP.Id = 1"));
    EXPECT_EQ(grande->windowTitle(), QStringLiteral("Grandes usuários de CEP"));
    // The row stores 9301, which leads through LocalidadeBairro to district 9501, CENTRO. The
    // street goes the same way, from 9401 to 9601.
    EXPECT_EQ(controlePostal<TKyDBEdit>(grande, "edtBairro_Nome")->Text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(controlePostal<TKyDBEdit>(grande, "edtLogradouro_Nome")->Text(), QStringLiteral("RUA XV DE NOVEMBRO"));

    auto* unidade = abrir(&ExibirUnidadeOperacionalCEP, QStringLiteral("UnidadeOperacionalCEP.Id = 1"));
    EXPECT_EQ(unidade->windowTitle(), QStringLiteral("Unidades operacionais dos correios"));
    EXPECT_EQ(texto(unidade->dsMestre, "Bairro_Nome"), QStringLiteral("BATEL"));
    // The seeded unit has a NULL street link. The row must still appear, with only the name left
    // empty.
    EXPECT_TRUE(unidade->dsMestre->FieldByName(QStringLiteral("Logradouro_Nome")).IsNull())
        << "the street may be absent";
    // Next was disabled while the screen was empty; with the unit loaded it must lead to the range
    // page.
    unidade->Assistente->clickButton(K::Next);
    ASSERT_EQ(unidade->Assistente->activePage(), unidade->pagFaixa);
    EXPECT_EQ(unidade->dsFaixa->RecordCount(), 1);
    EXPECT_EQ(controlePostal<TKyDBEdit>(unidade, "edtNomeFaixa")->Text(), QStringLiteral("AGÊNCIA BATEL"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PostaisTest, ALargeUserIsSavedThroughItsLookUpsInUpperCase)
{
    TFGrandeUsuario* form = abrir(&ExibirGrandeUsuario, QStringLiteral("GrandeUsuarioCEP.Id = 1"));
    TKyZDataSet* ds = form->dsMestre;
    // The screen stands on the seeded row 1, but Novo starts another record, so what follows does
    // not edit that row.
    form->navMestreNovo->click();
    ASSERT_EQ(ds->State(), TDataSetState::dsInsert);

    Field& localidade = ds->FieldByName(QStringLiteral("Localidade_Id"));
    // setText is called directly, so the refusal arrives here as an exception and not in errors.
    // The message is compared letter by letter, accents included.
    try {
        localidade.setText(QStringLiteral("999999"));
        ADD_FAILURE() << "an unknown locality is refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Localidade não cadastrada ou indisponivel: 999999"));
    }
    // The refused id leaves the record open for typing. A valid locality has to be in place before
    // the district and street, since their names are looked up within it.
    localidade.setText(QStringLiteral("9201"));
    EXPECT_EQ(texto(ds, "Localidade_Nome"), QStringLiteral("CURITIBA"));

    // A district or street of another locality is kept with no name beside it.
    Field& bairro = ds->FieldByName(QStringLiteral("LocalidadeBairro_Id_Inicial"));
    Field& logradouro = ds->FieldByName(QStringLiteral("LocalidadeLogradouro_Id"));
    // Link 9303 exists but belongs to locality 9202, while the record is on 9201. The id stays in
    // the field and the name stays null, unlike the unknown locality above, which was refused.
    bairro.setText(QStringLiteral("9303"));
    EXPECT_EQ(bairro.AsInteger(), 9303);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Bairro_Nome")).IsNull());
    logradouro.setText(QStringLiteral("9402"));
    EXPECT_EQ(logradouro.AsInteger(), 9402);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Logradouro_Nome")).IsNull());
    // Link 9302 belongs to 9201, so the name BATEL appears; 9401 does the same for the street.
    bairro.setText(QStringLiteral("9302"));
    EXPECT_EQ(texto(ds, "Bairro_Nome"), QStringLiteral("BATEL"));
    logradouro.setText(QStringLiteral("9401"));
    EXPECT_EQ(texto(ds, "Logradouro_Nome"), QStringLiteral("RUA XV DE NOVEMBRO"));

    // Another locality leaves neither district nor street.
    localidade.setText(QStringLiteral("9202"));
    EXPECT_TRUE(bairro.IsNull());
    EXPECT_TRUE(logradouro.IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Bairro_Nome")).IsNull());
    // Going back to the first locality is followed by typing both links again, because the change
    // above emptied them.
    localidade.setText(QStringLiteral("9201"));
    bairro.setText(QStringLiteral("9301"));
    logradouro.setText(QStringLiteral("9401"));
    logradouro.setText(QString());
    EXPECT_TRUE(logradouro.IsNull()) << "an empty text clears the street";

    // These three go through the editors, key by key, in lower case, so the test covers the path
    // from the control to the table. Naming std::pair in the first element fixes the type of the
    // other two.
    for (auto [nome, valor] :
         {std::pair{"edtNome", "correios sede"}, {"edtEndereco", "rua xv, 700"}, {"edtCEP", "80020970"}}) {
        auto* edit = controlePostal<TKyDBEdit>(form, nome);
        edit->setFocus();
        typeText(edit->Editor(), QString::fromUtf8(valor));
    }
    form->navMestreSalvar->click();
    lugares::Processar();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The collation compares without case: the stored bytes are compared here.
    EXPECT_EQ(contarPostais(QStringLiteral("GrandeUsuarioCEP"),
                            QStringLiteral("BINARY Nome = 'CORREIOS SEDE' AND BINARY Endereco = 'RUA XV, 700' AND"
                                           " CEP = 80020970 AND Localidade_Id = 9201 AND"
                                           " LocalidadeBairro_Id_Inicial = 9301 AND LocalidadeLogradouro_Id IS NULL")),
              1);
}

TEST_F(PostaisTest, ARangeIsAddedOnTheRangePageAsTyped)
{
    auto* form = abrir(&ExibirCaixaPostalComunitaria, QStringLiteral("CaixaPostalComunitaria.Id = 1"));
    form->Assistente->clickButton(K::Next);
    ASSERT_EQ(form->Assistente->activePage(), form->pagFaixa);
    // Both seeded ranges, 1 to 50 and 51 to 100, belong to box 1.
    EXPECT_EQ(form->dsFaixa->RecordCount(), 2);
    EXPECT_EQ(controlePostal<TKyDBEdit>(form, "edtNomeFaixa")->Text(), QStringLiteral("CPC CENTRO"));
    controlePostal<TKywwNavButton>(form, "navFaixaNovo")->click();
    ASSERT_EQ(form->dsFaixa->State(), TDataSetState::dsInsert);
    // The start is above the end on purpose: 300 to 200 must reach the table without being swapped
    // or refused.
    form->dsFaixa->FieldByName(QStringLiteral("NumeroInicial")).setAsInteger(300);
    form->dsFaixa->FieldByName(QStringLiteral("NumeroFinal")).setAsInteger(200);
    // The range is saved by the button of its own page; the master's save button is not pressed.
    controlePostal<TKywwNavButton>(form, "navFaixaSalvar")->click();
    lugares::Processar();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        contarPostais(QStringLiteral("CaixaPostalComunitariaFaixa"),
                      QStringLiteral("CaixaPostalComunitaria_Id = 1 AND NumeroInicial = 300 AND NumeroFinal = 200")),
        1)
        << "a start above the end is saved as typed";
}

TEST_F(PostaisTest, AMasterGoesWithItsRangesOrNotAtAll)
{
    // A row elsewhere that still points at the box refuses its delete.
    KyTestDb::instance().exec({
        QStringLiteral("CREATE TABLE TesteBloqueioPostal (Id INT PRIMARY KEY, Caixa_Id INT NOT NULL,"
                       " FOREIGN KEY (Caixa_Id) REFERENCES CaixaPostalComunitaria (Id)) ENGINE=InnoDB"),
        QStringLiteral("INSERT INTO TesteBloqueioPostal VALUES (1, 1)"),
    });
    auto* caixa = abrir(&ExibirCaixaPostalComunitaria, QStringLiteral("CaixaPostalComunitaria.Id = 1"));
    {
        // The responder answers Yes to the messages shown while it is in scope. The block ends its
        // life before the results are checked.
        KyMessageResponder sim{[](KyMessage&) { return int(mrYes); }};
        caixa->navMestreExcluir->click();
        lugares::Processar();
    }
    // The box row was kept by the foreign key of the test table. The failure happens inside the
    // click, so it shows up in errors.
    EXPECT_FALSE(errors.isEmpty()) << "the refused delete is reported";
    EXPECT_EQ(contarPostais(QStringLiteral("CaixaPostalComunitaria"), QStringLiteral("Id = 1")), 1);
    // Two ranges must remain: a delete that removed them first has to bring them back when the box
    // itself cannot go.
    EXPECT_EQ(
        contarPostais(QStringLiteral("CaixaPostalComunitariaFaixa"), QStringLiteral("CaixaPostalComunitaria_Id = 1")),
        2)
        << "its ranges stay with it";

    // With the table gone nothing else points at the box, so the same delete can now succeed. The
    // errors of the refused attempt are cleared so that the later check sees only the new one.
    KyTestDb::instance().exec({QStringLiteral("DROP TABLE TesteBloqueioPostal")});
    errors.clear();
    // The filter is applied again so that the second attempt starts with the box loaded after the
    // refused one.
    caixa->Filtrar(caixa->dsMestre, QStringLiteral("CaixaPostalComunitaria.Id = 1"));
    auto* unidade = abrir(&ExibirUnidadeOperacionalCEP, QStringLiteral("UnidadeOperacionalCEP.Id = 1"));
    {
        KyMessageResponder sim{[](KyMessage&) { return int(mrYes); }};
        caixa->navMestreExcluir->click();
        unidade->navMestreExcluir->click();
        lugares::Processar();
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(contarPostais(QStringLiteral("CaixaPostalComunitaria"), QStringLiteral("Id = 1")), 0);
    // Counted without a condition: the only ranges seeded were those of box 1, so the whole table
    // must be empty. The same holds for the single range of the unit.
    EXPECT_EQ(lugares::Dm().ZMisc.Count(QStringLiteral("CaixaPostalComunitariaFaixa")), 0);
    EXPECT_EQ(contarPostais(QStringLiteral("UnidadeOperacionalCEP"), QStringLiteral("Id = 1")), 0);
    EXPECT_EQ(lugares::Dm().ZMisc.Count(QStringLiteral("CaixaPostalFaixa")), 0);
}

TEST_F(PostaisTest, LocalizarFiltersTheScreenToThePickedRow)
{
    // Opened directly and not through abrir, which would already filter to a row and hide what the
    // search does.
    TFGrandeUsuario* form = ExibirGrandeUsuario();
    // The choice in the search is arranged before the click that opens it. BtnCancel closes it
    // without a pick, so the screen must stay as empty as it opened.
    lugares::EscolherNaBusca(QStringLiteral("PREF"), "BtnCancel");
    form->navMestreLocalizar->click();
    lugares::Processar();
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "nothing picked, nothing shown";

    // PREF is the start of PREFEITURA MUNICIPAL, the only large user seeded, so accepting the
    // search must leave exactly that row.
    lugares::EscolherNaBusca(QStringLiteral("PREF"), "BtnOk");
    form->navMestreLocalizar->click();
    lugares::Processar();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(texto(form->dsMestre, "Nome"), QStringLiteral("PREFEITURA MUNICIPAL"));
}
