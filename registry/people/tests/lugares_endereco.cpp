// The districts and streets of a locality over the real tables: the shared names found or created
// in the save's own transaction (also against a workstation that inserts the same name meanwhile),
// the districts a street may point at, and masters deleted with their details or not at all.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uLocalidadeEndereco.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "lugares_apoio.h"
#include "KyTravas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace enderecoTestes {

using K = TKyJvWizardButtonKind;

// One state with two localities; three district names, two districts of the first locality and
// one of the second; one street of the first with a name and a stretch.
void inserirLugares()
{
    // The rows below use fixed Ids, so the reset comes first; a leftover row with the same Id
    // would make an insert fail on a duplicate key.
    KyTestDb::instance().reset();
    // Rows go in parents first, from country down to the details of district 9741 and street 9771.
    // The tests rely on these numbers: 973x are shared district names, 974x their links to a
    // locality, 975x shared street names and 9771 the one street.
    KyTestDb::instance().exec({
        QStringLiteral("DROP TABLE IF EXISTS TesteBloqueioEndereco"),
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9701, 'ZZ PAIS', 'Z9')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9711, 'Z9', 'ZZ ESTADO', 9701)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9721, 'ZZ CIDADE A', 9711),"
                       " (9722, 'ZZ CIDADE B', 9711)"),
        QStringLiteral("INSERT INTO Bairro (Id, Nome, NomeAbreviado) VALUES (9731, 'ZZ CENTRO', 'ZZ CTR'),"
                       " (9732, 'ZZ PORTO', 'ZZ PTO'), (9733, 'ZZ SERRA', 'ZZ SRA')"),
        QStringLiteral("INSERT INTO LocalidadeBairro (Id, Localidade_Id, Bairro_Id) VALUES (9741, 9721, 9731),"
                       " (9742, 9721, 9732), (9743, 9722, 9733)"),
        QStringLiteral(
            "INSERT INTO LocalidadeBairroNome (LocalidadeBairro_Id, Bairro_Id, Ordem) VALUES (9741, 9732, 1)"),
        QStringLiteral("INSERT INTO LocalidadeBairroCEP (LocalidadeBairro_Id, CEPInicial, CEPFinal) VALUES"
                       " (9741, 97000000, 97000999), (9741, 97001000, 97001999)"),
        QStringLiteral("INSERT INTO TipoLogradouro (Id, Descricao) VALUES (9761, 'ZZ RUA')"),
        QStringLiteral("INSERT INTO Logradouro (Id, Nome) VALUES (9751, 'ZZ DAS FLORES'), (9752, 'ZZ DO PORTO')"),
        QStringLiteral("INSERT INTO LocalidadeLogradouro (Id, Localidade_Id, Logradouro_Id, TipoLogradouro_Id,"
                       " LocalidadeBairro_Id_Inicial) VALUES (9771, 9721, 9751, 9761, 9741)"),
        QStringLiteral("INSERT INTO LocalidadeLogradouroNome (LocalidadeLogradouro_Id, Logradouro_Id,"
                       " TipoLogradouro_Id, Ordem) VALUES (9771, 9752, 9761, 1)"),
        QStringLiteral("INSERT INTO LocalidadeLogradouroSeccao (LocalidadeLogradouro_Id, NumeroInicial, NumeroFinal,"
                       " Lado) VALUES (9771, 1, 99, 'Par')"),
    });
}

// Another workstation inserts a row of the table in a transaction of its own and commits it only
// once this workstation's insert waits on it: that insert runs into a name it could not see when it
// looked.
class OutraEstacao {
public:
    // The constructor returns once the other row is inserted but not yet committed, so the caller
    // then runs into a name that is locked and still invisible to it.
    explicit OutraEstacao(const QString& sql)
    {
        // The future is taken before the promise moves into the thread. The lambda is mutable
        // because setting a promise's value changes the captured object.
        std::promise<void> pronto;
        std::future<void> inserido = pronto.get_future();
        m_thread = std::thread([this, sql, p = std::move(pronto)]() mutable {
            try {
                auto c = KyTestDb::instance().connect();
                c->StartTransaction();
                KyExecSQL(*c, sql);
                // Signals between insert and commit. Any earlier and the caller could insert
                // first; after the commit there would be no lock left to wait on.
                p.set_value();
                // The commit is held back until this returns, and the result is kept for Esperou,
                // so a test can tell a real collision from a wait that ended without one.
                m_esperou = KyEsperarTravas(*c, 1, 10);
                c->Commit();
            } catch (...) {
                p.set_exception(std::current_exception());
            }
        });
        // Blocks the constructing thread until the insert has been made.
        inserido.get();
    }
    // Joins even when a test leaves early, because destroying a std::thread that is still joinable
    // terminates the process.
    ~OutraEstacao() { Terminar(); }
    // Whether the other workstation saw this one's insert running before it committed.
    bool Esperou()
    {
        // The join comes before the read; until the thread has finished, the flag may still hold
        // its initial false.
        Terminar();
        return m_esperou;
    }

private:
    void Terminar()
    {
        // After the first join the thread is no longer joinable, so the destructor may call this
        // again after Esperou without effect.
        if (m_thread.joinable())
            m_thread.join();
    }
    // Written by the other thread and read by the test's, hence atomic.
    std::atomic<bool> m_esperou{false};
    std::thread m_thread;
};

// Each test starts from freshly inserted rows and an empty error list. Exceptions that reach the
// application's handler, such as those raised by a button click, are collected in erros; those
// raised by a direct call are caught in the test with lugares::Erro.
class Enderecos : public ::testing::Test {
protected:
    // Runs once after the last test of the suite, so the tests share one data module although each
    // SetUp asks for it.
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        inserirLugares();
        erros.clear();
        // The handler captures this fixture, so it must not outlive the test; TearDown clears it.
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    void TearDown() override
    {
        // Cleared before the forms are freed, so nothing raised from there on is written into a
        // fixture about to be destroyed.
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
        // Dropped here as well as in the test that makes it: if that test stops halfway, the
        // table's foreign keys would go on refusing the delete of district 9741 and street 9771.
        KyTestDb::instance().exec({QStringLiteral("DROP TABLE IF EXISTS TesteBloqueioEndereco")});
    }

    // Messages in the order they were raised. Most tests end by expecting it empty, and print its
    // lines when it is not.
    QStringList erros;
};

// Runs each case in a transaction of its own: optionally start the rival insert, call the
// function, commit, then check that one row has the name and that the returned Id is that row's.
TEST_F(Enderecos, FindOrCreateNameFindsCreatesAndWithstandsAnotherWorkstation)
{
    struct Caso {
        TListaNomes lista;
        const char* nome;
        const char* abreviado;
        // Another workstation commits the name after this transaction took its snapshot.
        bool outraEstacao;
        // The row expected: existing, or the one inserted with these columns.
        const char* esperado;
    };
    // The abbreviations tell found from created. The first case passes "X" for an existing name
    // and expects 'ZZ CTR' to stay; the disputed district passes "zz dsp" and expects the rival's
    // 'DE LA'. BINARY makes the comparison exact, so " zz nova vila " must be stored trimmed and
    // in capitals.
    const Caso casos[] = {
        {TListaNomes::Bairro, "zz centro", "X", false, "Id = 9731 AND NomeAbreviado = 'ZZ CTR'"},
        {TListaNomes::Bairro, " zz nova vila ", "zz nv", false,
         "BINARY Nome = 'ZZ NOVA VILA' AND BINARY NomeAbreviado = 'ZZ NV'"},
        {TListaNomes::Bairro, "zz sem sigla", "", false, "Nome = 'ZZ SEM SIGLA' AND NomeAbreviado IS NULL"},
        {TListaNomes::Bairro, "zz disputado", "zz dsp", true, "Nome = 'ZZ DISPUTADO' AND NomeAbreviado = 'DE LA'"},
        {TListaNomes::Logradouro, "ZZ DAS FLORES", "", false, "Id = 9751"},
        {TListaNomes::Logradouro, "zz nova rua", "", false, "BINARY Nome = 'ZZ NOVA RUA'"},
        {TListaNomes::Logradouro, "zz disputada", "", true, "Nome = 'ZZ DISPUTADA'"},
    };
    SqlConnection& c = lugares::Dm().Connection;
    for (const Caso& caso : casos) {
        const QString tabela =
            caso.lista == TListaNomes::Bairro ? QStringLiteral("Bairro") : QStringLiteral("Logradouro");
        // The name in its stored form: trimmed and in capitals. The rival's insert uses it too, so
        // both sides compete for the same value.
        const QString nome = QString::fromUtf8(caso.nome).trimmed().toUpper();
        SCOPED_TRACE(nome.toStdString());
        // In the caller's transaction: a refused insert must not end it.
        SqlTransaction tx(c);
        // Local to the loop body, so a rival's thread is joined before the next case begins. It
        // stays empty for the cases without a rival.
        std::optional<OutraEstacao> outra;
        if (caso.outraEstacao)
            outra.emplace(
                caso.lista == TListaNomes::Bairro
                    ? QStringLiteral("INSERT INTO Bairro (Nome, NomeAbreviado) VALUES ('%1', 'DE LA')").arg(nome)
                    : QStringLiteral("INSERT INTO Logradouro (Nome) VALUES ('%1')").arg(nome));
        int id = 0;
        // The Id is carried out through the captured variable because Erro returns just the
        // message, or nullopt when nothing was raised.
        EXPECT_EQ(lugares::Erro([&] {
                      id = EncontrarOuCriarNome(c, caso.lista, QString::fromUtf8(caso.nome),
                                                Variant(QString::fromUtf8(caso.abreviado)));
                  }),
                  std::nullopt);
        if (outra) {
            // Without this check the case could pass for the wrong reason, with the name simply
            // found by the first lookup and no collision met.
            EXPECT_TRUE(outra->Esperou()) << "the insert met the other's row before it was committed";
        }
        tx.commit();
        // Exactly one row: for a disputed name this shows that the rival's row was taken over and
        // no second one added.
        EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nome = '%2'").arg(tabela, nome)), 1);
        // Selects the Id by the expected columns and compares it with the returned one, so a right
        // Id with a wrong abbreviation fails as well.
        EXPECT_EQ(
            lugares::Contar(QStringLiteral("SELECT Id FROM %1 WHERE %2").arg(tabela, QString::fromUtf8(caso.esperado))),
            id);
    }
    // A name of nothing but spaces is empty once trimmed and must raise an error instead of
    // creating a nameless row.
    EXPECT_NE(lugares::Erro([&] { EncontrarOuCriarNome(c, TListaNomes::Logradouro, QStringLiteral("  ")); }),
              std::nullopt);
}

// Follows one form through three names: one in the list, one confirmed as new, and one that turns
// up in the table before the save. The abbreviation box is read-only while the name is linked to a
// shared row and open while it is not.
TEST_F(Enderecos, NomeDeBairroDigitadoPerguntaETravaONomeAbreviado)
{
    TFLocalidadeBairro* form = ExibirLocalidadeBairro();
    TKyZDataSet& ds = *form->dsMestre;
    EXPECT_EQ(ds.RecordCount(), 0) << "opens empty";
    EXPECT_FALSE(form->pagNomes->isPageEnabled());
    Field& nome = ds.FieldByName(QStringLiteral("Bairro_Nome"));
    // Baseline for the count at the end, which expects two more names: ZZ LAGOA from the form and
    // ZZ BREJO from the insert behind its back.
    const int antes = lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Bairro"));

    // A name in the list is taken with its abbreviation, which the user may no longer change.
    ds.Append();
    EXPECT_TRUE(form->pagNomes->isPageEnabled());
    ds.FieldByName(QStringLiteral("Localidade_Id")).setText(QStringLiteral("9722"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Localidade_Nome")).AsString(), QStringLiteral("ZZ CIDADE B"));
    EXPECT_FALSE(form->edtBairro_NomeAbreviado->ReadOnly());
    // Setting the text runs the lookup: typed in small letters, it finds ZZ PORTO and fills both
    // the link, 9732, and the abbreviation.
    nome.setText(QStringLiteral("zz porto"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Bairro_Id")).AsInteger(), 9732);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Bairro_NomeAbreviado")).AsString(), QStringLiteral("ZZ PTO"));
    EXPECT_TRUE(form->edtBairro_NomeAbreviado->ReadOnly());

    // A new name: No keeps the one there, silently; Yes clears the link and the abbreviation.
    {
        KyMessageResponder nao{mrNo};
        // Refusing raises an abort, which Erro reports as "(abort)". The assignment is undone, so
        // the name and link checked below are still those of ZZ PORTO.
        EXPECT_EQ(lugares::Erro([&] { nome.setText(QStringLiteral("zz lagoa")); }), QStringLiteral("(abort)"));
        ASSERT_EQ(nao.shown().size(), 1);
        EXPECT_EQ(nao.shown().front().text, QStringLiteral("Nome de bairro não encontrado. Deseja cadastrar agora?"));
    }
    EXPECT_EQ(nome.AsString(), QStringLiteral("ZZ PORTO"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Bairro_Id")).AsInteger(), 9732);
    {
        KyMessageResponder sim{mrYes};
        nome.setText(QStringLiteral("zz lagoa"));
    }
    // An empty link is how a confirmed new name waits for the save; Post then has to find or
    // create the shared row.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Bairro_Id")).IsNull());
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Bairro_NomeAbreviado")).IsNull());
    EXPECT_FALSE(form->edtBairro_NomeAbreviado->ReadOnly());
    ds.FieldByName(QStringLiteral("Bairro_NomeAbreviado")).setText(QStringLiteral("ZZ LGA"));
    // The save creates the shared name, links the district to it and writes the new Id back into
    // the dataset, which locks the abbreviation again.
    ds.Post();
    const int novo =
        lugares::Contar(QStringLiteral("SELECT Id FROM Bairro WHERE Nome = 'ZZ LAGOA' AND NomeAbreviado = 'ZZ LGA'"));
    ASSERT_NE(novo, 0);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Bairro_Id")).AsInteger(), novo);
    EXPECT_TRUE(form->edtBairro_NomeAbreviado->ReadOnly());

    // A new name another workstation saves between the question and this save is found, not doubled.
    ds.Append();
    ds.FieldByName(QStringLiteral("Localidade_Id")).setText(QStringLiteral("9721"));
    {
        KyMessageResponder sim{mrYes};
        nome.setText(QStringLiteral("zz brejo"));
    }
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO Bairro (Nome, NomeAbreviado) VALUES ('ZZ BREJO', 'ZZ BRJ')")});
    // The name was unknown when the question was answered, so the link is still null here. The
    // save looks again and takes the row inserted above, with its abbreviation 'ZZ BRJ'.
    ds.Post();
    EXPECT_EQ(
        ds.FieldByName(QStringLiteral("Bairro_Id")).AsInteger(),
        lugares::Contar(QStringLiteral("SELECT Id FROM Bairro WHERE Nome = 'ZZ BREJO' AND NomeAbreviado = 'ZZ BRJ'")));
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Bairro")), antes + 2);
    EXPECT_EQ(lugares::Contar(
                  QStringLiteral("SELECT COUNT(*) FROM LocalidadeBairro WHERE Localidade_Id = 9721 AND Bairro_Id ="
                                 " (SELECT Id FROM Bairro WHERE Nome = 'ZZ BREJO')")),
              1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Works on the detail grid of district 9741, which starts with a single alternative name, ZZ PORTO
// with Ordem 1.
TEST_F(Enderecos, NomesAlternativosGravamSeuNomeNaGradeEmMaiusculas)
{
    TFLocalidadeBairro* form =
        TFBaseAssDB::ClassExibir<TFLocalidadeBairro>(QStringLiteral("LocalidadeBairro.Id = 9741"));
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    form->Assistente->clickButton(K::Next);
    ASSERT_EQ(form->Assistente->activePage(), form->pagNomes);
    TKyZDataSet& nomes = *form->dsNomes;
    ASSERT_EQ(nomes.RecordCount(), 1);
    EXPECT_EQ(nomes.FieldByName(QStringLiteral("Bairro_Nome")).AsString(), QStringLiteral("ZZ PORTO"));
    EXPECT_EQ(form->grdNomes->CharCase(), ecUpperCase);

    // The abbreviation of a name already in the list is the shared row's: its column refuses typing.
    TKyDBGrid* grade = form->grdNomes;
    grade->setFocus();
    grade->setSelectedIndex(grade->FindColumn(QStringLiteral("Bairro_NomeAbreviado"))->Index());
    typeText(grade, QStringLiteral("X"));
    lugares::Processar();
    // Still browsing means that the key did not even open an edit, which is stronger than finding
    // the text unchanged.
    EXPECT_EQ(nomes.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(nomes.FieldByName(QStringLiteral("Bairro_NomeAbreviado")).AsString(), QStringLiteral("ZZ PTO"));

    // Another name for the existing row stores the new link; a new row gets a new shared name.
    nomes.Edit();
    // No responder is set up here, because ZZ SERRA is in the shared list and needs no question.
    nomes.FieldByName(QStringLiteral("Bairro_Nome")).setText(QStringLiteral("zz serra"));
    nomes.Post();
    // Checked before the second row is added: the query names just the district, so it identifies
    // one row only while there is one.
    EXPECT_EQ(
        lugares::Contar(QStringLiteral("SELECT Bairro_Id FROM LocalidadeBairroNome WHERE LocalidadeBairro_Id = 9741")),
        9733);
    nomes.Append();
    nomes.FieldByName(QStringLiteral("Ordem")).setText(QStringLiteral("2"));
    {
        KyMessageResponder sim{mrYes};
        // The accented letter is deliberate input for the check below: BINARY tells 'VÁRZEA' from
        // 'VARZEA' and from small letters, which a lenient collation may treat as equal.
        nomes.FieldByName(QStringLiteral("Bairro_Nome")).setText(QStringLiteral("zz várzea"));
    }
    nomes.FieldByName(QStringLiteral("Bairro_NomeAbreviado")).setText(QStringLiteral("zz vz"));
    nomes.Post();
    EXPECT_EQ(
        lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeBairroNome n JOIN Bairro b ON b.Id = n.Bairro_Id"
                                       " WHERE n.LocalidadeBairro_Id = 9741 AND n.Ordem = 2"
                                       " AND BINARY b.Nome = 'ZZ VÁRZEA' AND BINARY b.NomeAbreviado = 'ZZ VZ'")),
        1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Both halves do the same for a street and for a district: confirm a new name, delete the row
// being edited from outside, then post. The shared name is inserted in the same transaction as the
// update, so the refusal must take it back too.
TEST_F(Enderecos, UmaGravacaoRecusadaDesfazONomeNovo)
{
    // The row goes meanwhile: the update finds nothing and the save is refused after the name step.
    TFLocalidadeLogradouro* ruas =
        TFBaseAssDB::ClassExibir<TFLocalidadeLogradouro>(QStringLiteral("LocalidadeLogradouro.Id = 9771"));
    TKyZDataSet& rua = *ruas->dsMestre;
    ASSERT_EQ(rua.RecordCount(), 1);
    rua.Edit();
    {
        KyMessageResponder sim{mrYes};
        rua.FieldByName(QStringLiteral("Logradouro_Nome")).setText(QStringLiteral("zz perdida"));
    }
    // Deleted behind the form's back, after the edit has begun, so the dataset still believes that
    // the row exists.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM LocalidadeLogradouro WHERE Id = 9771")});
    EXPECT_NE(lugares::Erro([&] { rua.Post(); }), std::nullopt);
    // The refused save leaves the record in edit, so what the user typed is not lost.
    EXPECT_EQ(rua.State(), TDataSetState::dsEdit);
    // Zero shows that the name step was rolled back; a name committed on its own would stay in the
    // shared list with no street using it.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Logradouro WHERE Nome = 'ZZ PERDIDA'")), 0);
    // Leaves the edit state, as the row can no longer be saved.
    rua.Cancel();

    TFLocalidadeBairro* form =
        TFBaseAssDB::ClassExibir<TFLocalidadeBairro>(QStringLiteral("LocalidadeBairro.Id = 9741"));
    TKyZDataSet& ds = *form->dsMestre;
    ds.Edit();
    {
        KyMessageResponder sim{mrYes};
        ds.FieldByName(QStringLiteral("Bairro_Nome")).setText(QStringLiteral("zz perdido"));
    }
    // Street 9771, which had this district as its initial one, was already deleted in the first
    // half.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM LocalidadeBairro WHERE Id = 9741")});
    EXPECT_NE(lugares::Erro([&] { ds.Post(); }), std::nullopt);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Bairro WHERE Nome = 'ZZ PERDIDO'")), 0);
    ds.Cancel();
}

// The locality decides which districts are valid, so it is set before either of them. District
// 9743 is refused while the locality is 9721 and accepted once it is 9722.
TEST_F(Enderecos, LogradouroSoApontaBairrosDaSuaLocalidade)
{
    TFLocalidadeLogradouro* form = ExibirLocalidadeLogradouro();
    TKyZDataSet& ds = *form->dsMestre;
    EXPECT_EQ(ds.RecordCount(), 0) << "opens empty";
    ds.Append();
    Field& inicial = ds.FieldByName(QStringLiteral("LocalidadeBairro_Id_Inicial"));
    Field& final_ = ds.FieldByName(QStringLiteral("LocalidadeBairro_Id_Final"));
    ds.FieldByName(QStringLiteral("Localidade_Id")).setText(QStringLiteral("9721"));

    // A district of the other locality is refused and the field keeps its value.
    inicial.setText(QStringLiteral("9741"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BairroInicial_Nome")).AsString(), QStringLiteral("ZZ CENTRO"));
    // 9743 exists, but in locality 9722; the message is the same as for a district that is not
    // registered.
    EXPECT_EQ(lugares::Erro([&] { inicial.setText(QStringLiteral("9743")); }),
              QStringLiteral("Bairro não cadastrado ou indisponível: 9743"));
    EXPECT_EQ(inicial.AsInteger(), 9741);
    final_.setText(QStringLiteral("9742"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BairroFinal_Nome")).AsString(), QStringLiteral("ZZ PORTO"));

    // Another locality leaves neither district.
    ds.FieldByName(QStringLiteral("Localidade_Id")).setText(QStringLiteral("9722"));
    // Ids and displayed names must be cleared together, or the form would go on showing a district
    // it no longer points at.
    for (const char* campo :
         {"LocalidadeBairro_Id_Inicial", "BairroInicial_Nome", "LocalidadeBairro_Id_Final", "BairroFinal_Nome"})
        EXPECT_TRUE(ds.FieldByName(QString::fromLatin1(campo)).IsNull()) << campo;

    Field& tipo = ds.FieldByName(QStringLiteral("TipoLogradouro_Id"));
    // 99999 matches no street type; the refusal comes while the text is set, not at the save.
    EXPECT_EQ(lugares::Erro([&] { tipo.setText(QStringLiteral("99999")); }),
              QStringLiteral("Logradouro não cadastrado ou indisponível: 99999"));
    tipo.setText(QStringLiteral("9761"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TipoLogradouro_Descricao")).AsString(), QStringLiteral("ZZ RUA"));
    ds.FieldByName(QStringLiteral("Logradouro_Nome")).setText(QStringLiteral("zz das flores"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Logradouro_Id")).AsInteger(), 9751);

    // The initial district is required, the final one is not.
    EXPECT_NE(lugares::Erro([&] { ds.Post(); }), std::nullopt);
    // The refused Post left the new record open, so filling the missing district and posting again
    // is enough.
    inicial.setText(QStringLiteral("9743"));
    EXPECT_EQ(lugares::Erro([&] { ds.Post(); }), std::nullopt);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeLogradouro WHERE Localidade_Id = 9722 AND"
                                             " Logradouro_Id = 9751 AND LocalidadeBairro_Id_Inicial = 9743 AND"
                                             " LocalidadeBairro_Id_Final IS NULL")),
              1);
    // Reads the street back through the form's own query. An inner join on the final district
    // would drop this row, whose LocalidadeBairro_Id_Final is null.
    form->Filtrar(&ds, QStringLiteral("LocalidadeLogradouro.Localidade_Id = 9722"));
    EXPECT_EQ(ds.RecordCount(), 1) << "listed without a final district";
}

// Same question as for districts, on an existing street: No keeps the old name, Yes creates the
// new one at the save, and a name already in the list is linked without asking.
TEST_F(Enderecos, NomeDeLogradouroNovoOuExistente)
{
    TFLocalidadeLogradouro* form =
        TFBaseAssDB::ClassExibir<TFLocalidadeLogradouro>(QStringLiteral("LocalidadeLogradouro.Id = 9771"));
    TKyZDataSet& ds = *form->dsMestre;
    Field& nome = ds.FieldByName(QStringLiteral("Logradouro_Nome"));
    ds.Edit();
    {
        KyMessageResponder nao{mrNo};
        EXPECT_EQ(lugares::Erro([&] { nome.setText(QStringLiteral("zz das pedras")); }), QStringLiteral("(abort)"));
        ASSERT_EQ(nao.shown().size(), 1);
        EXPECT_EQ(nao.shown().front().text,
                  QStringLiteral("Nome de logradouro não encontrado. Deseja cadastrar agora?"));
    }
    EXPECT_EQ(nome.AsString(), QStringLiteral("ZZ DAS FLORES"));
    {
        KyMessageResponder sim{mrYes};
        nome.setText(QStringLiteral("zz das pedras"));
        // Counted so that a second question for the same name would be noticed.
        EXPECT_EQ(sim.shown().size(), 1);
    }
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Logradouro_Id")).IsNull());
    ds.Post();
    const int novo = lugares::Contar(QStringLiteral("SELECT Id FROM Logradouro WHERE BINARY Nome = 'ZZ DAS PEDRAS'"));
    ASSERT_NE(novo, 0);
    // The street now points at the new shared row; renaming it did not alter the text of row 9751.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT Logradouro_Id FROM LocalidadeLogradouro WHERE Id = 9771")), novo);

    // An existing name asks nothing.
    ds.Edit();
    {
        // Would answer No to any question, so an unexpected one is recorded and fails the check
        // below.
        KyMessageResponder nenhuma{[](KyMessage&) { return int(mrNo); }};
        nome.setText(QStringLiteral("zz do porto"));
        EXPECT_TRUE(nenhuma.shown().isEmpty());
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Logradouro_Id")).AsInteger(), 9752);
    ds.Post();
    // The three are ZZ DAS FLORES, ZZ DO PORTO and ZZ DAS PEDRAS; the first and the last are no
    // longer the main name of any street here.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Logradouro WHERE Nome LIKE 'ZZ D%'")), 3)
        << "the old name stays in the shared list";
}

// Deletes the same two masters twice: first while a foreign key elsewhere refuses it, then with
// that table gone. Details and masters must stay together the first time and go together the
// second.
TEST_F(Enderecos, MestreExcluidoComSeusDetalhesOuNada)
{
    // A row elsewhere that still points at each master refuses its delete.
    KyTestDb::instance().exec({
        QStringLiteral("CREATE TABLE TesteBloqueioEndereco (Id INT PRIMARY KEY, Bairro_Id INT NULL, Rua_Id INT NULL,"
                       " FOREIGN KEY (Bairro_Id) REFERENCES LocalidadeBairro (Id),"
                       " FOREIGN KEY (Rua_Id) REFERENCES LocalidadeLogradouro (Id)) ENGINE=InnoDB"),
        QStringLiteral("INSERT INTO TesteBloqueioEndereco VALUES (1, 9741, 9771)"),
    });
    const QString filtroBairro = QStringLiteral("LocalidadeBairro.Id = 9741");
    const QString filtroRua = QStringLiteral("LocalidadeLogradouro.Id = 9771");
    auto* bairros = TFBaseAssDB::ClassExibir<TFLocalidadeBairro>(filtroBairro);
    auto* ruas = TFBaseAssDB::ClassExibir<TFLocalidadeLogradouro>(filtroRua);
    // Detail rows of the district and of the street. The inserted data gives 1 name + 2 postcode
    // ranges = 3 and 1 name + 1 stretch = 2.
    auto detalhes = [] {
        return std::pair{
            lugares::Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM LocalidadeBairroNome WHERE"
                                           " LocalidadeBairro_Id = 9741) + (SELECT COUNT(*) FROM"
                                           " LocalidadeBairroCEP WHERE LocalidadeBairro_Id = 9741)")),
            lugares::Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM LocalidadeLogradouroNome WHERE"
                                           " LocalidadeLogradouro_Id = 9771) + (SELECT COUNT(*) FROM"
                                           " LocalidadeLogradouroSeccao WHERE LocalidadeLogradouro_Id = 9771)"))};
    };
    // Shared names before any delete; the inserted data contributes 3 districts and 2 streets.
    const int nomes = lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Bairro WHERE Nome LIKE 'ZZ %'"))
                      + lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Logradouro WHERE Nome LIKE 'ZZ %'"));
    // The responder says Yes to whatever is asked and lives across both clicks. The district goes
    // first, while street 9771 still has it as its initial district, and the second call expects
    // that to succeed.
    auto excluir = [&] {
        KyMessageResponder sim{[](KyMessage&) { return int(mrYes); }};
        bairros->navMestreExcluir->click();
        ruas->navMestreExcluir->click();
        lugares::Processar();
    };
    excluir();
    // The deletes start from buttons, so the refusals arrive through the application's handler
    // instead of being thrown at the test.
    EXPECT_EQ(erros.size(), 2) << "both refusals are reported";
    // Any detail removed ahead of its master must be back after the refusal.
    EXPECT_EQ(detalhes(), std::pair(3, 2)) << "the details stay with their masters";
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeBairro WHERE Id = 9741")), 1);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeLogradouro WHERE Id = 9771")), 1);

    // Removes the two foreign keys that refused the deletes; nothing else changes between the
    // attempts.
    KyTestDb::instance().exec({QStringLiteral("DROP TABLE TesteBloqueioEndereco")});
    // Forgets the two expected refusals, so the check after the second attempt sees just its own
    // errors.
    erros.clear();
    // Loads both masters again, so that the second attempt starts from a fresh read and not from
    // what the refusal left in the datasets.
    bairros->Filtrar(bairros->dsMestre, filtroBairro);
    ruas->Filtrar(ruas->dsMestre, filtroRua);
    excluir();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(detalhes(), std::pair(0, 0));
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeBairro WHERE Id = 9741")), 0);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeLogradouro WHERE Id = 9771")), 0);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Bairro WHERE Nome LIKE 'ZZ %'"))
                  + lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Logradouro WHERE Nome LIKE 'ZZ %'")),
              nomes)
        << "shared names are never deleted";
}

// Tries the column from three sides: keys sent to the grid, keys sent to the open cell editor, and
// a choice from the list. Only the choice may bring in a new value.
TEST_F(Enderecos, LadoSoMudaPelaLista)
{
    TFLocalidadeLogradouro* form =
        TFBaseAssDB::ClassExibir<TFLocalidadeLogradouro>(QStringLiteral("LocalidadeLogradouro.Id = 9771"));
    // Two steps forward: the first leaves the opening page, the second arrives at the stretches.
    form->Assistente->clickButton(K::Next);
    form->Assistente->clickButton(K::Next);
    ASSERT_EQ(form->Assistente->activePage(), form->pagSeccao);
    TKyDBGrid* grade = form->grdSeccao;
    TKyZDataSet& ds = *form->dsSeccao;
    ASSERT_EQ(ds.RecordCount(), 1);
    Field& lado = ds.FieldByName(QStringLiteral("Lado"));
    const TColumn* coluna = grade->FindColumn(QStringLiteral("Lado"));
    ASSERT_NE(coluna, nullptr);
    grade->setFocus();
    grade->setSelectedIndex(coluna->Index());

    // Typed letters neither start an edit nor reach the cell editor.
    typeText(grade, QStringLiteral("Esq"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    // Opened by code, because typing does not start the editor.
    grade->edit(grade->currentIndex());
    // Qt makes item editors children of the view's viewport, so the combo box is looked for there.
    auto* lista = grade->viewport()->findChild<QComboBox*>();
    ASSERT_NE(lista, nullptr);
    typeText(lista->lineEdit(), QStringLiteral("Esq"));
    // The letters sent to the editor are dropped and the stored value stays on display.
    EXPECT_EQ(lista->currentText(), QStringLiteral("Par"));
    sendKey(lista->lineEdit(), Qt::Key_Backspace, QStringLiteral("\b"));
    // Deleting leaves "Pa", which is no entry of the list; the choice below replaces it before
    // anything is stored.
    EXPECT_EQ(lista->currentText(), QStringLiteral("Pa")) << "Backspace still works";

    // findText gives -1 for a missing entry, which would clear the selection, so the check after
    // Return also shows that "Ímpar" is offered.
    lista->setCurrentIndex(lista->findText(QStringLiteral("Ímpar")));
    // Return hands the editor's choice to the dataset; the field is checked before Post and the
    // table after it.
    sendKey(lista, Qt::Key_Return);
    lugares::Processar();
    EXPECT_EQ(lado.AsString(), QStringLiteral("Ímpar"));
    ds.Post();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LocalidadeLogradouroSeccao WHERE"
                                             " LocalidadeLogradouro_Id = 9771 AND BINARY Lado = 'Ímpar'")),
              1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Runs the search of both forms and expects the chosen row alone to be loaded in the master
// dataset.
TEST_F(Enderecos, LocalizarMostraODistritoOuARuaEscolhida)
{
    // Kept in a named local so that it lasts for both searches; an unnamed temporary would be gone
    // at the end of this line.
    const lugares::AjustesBuscaTemporarios ajustesBusca;
    TFLocalidadeBairro* bairros = ExibirLocalidadeBairro();
    // Called before the click, since the click is what starts the search that needs the answer.
    lugares::EscolherNaBusca(QStringLiteral("ZZ SERRA"));
    bairros->navMestreLocalizar->click();
    lugares::Processar();
    ASSERT_EQ(bairros->dsMestre->RecordCount(), 1);
    // The Id is that of the district's link to locality 9722, not 9733, which is the shared name
    // ZZ SERRA itself.
    EXPECT_EQ(bairros->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 9743);

    TFLocalidadeLogradouro* ruas = ExibirLocalidadeLogradouro();
    // The beginning of the name is enough: of the inserted streets, just ZZ DAS FLORES starts this
    // way, and it belongs to street 9771.
    lugares::EscolherNaBusca(QStringLiteral("ZZ DAS"));
    ruas->navMestreLocalizar->click();
    lugares::Processar();
    ASSERT_EQ(ruas->dsMestre->RecordCount(), 1);
    EXPECT_EQ(ruas->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 9771);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Looks the openers up by name after registering them. Only their presence is checked; neither is
// called.
TEST_F(Enderecos, OsOpeneresSaoRegistrados)
{
    RegistrarEnderecosLocalidade();
    for (const char* nome : {"ExibirLocalidadeBairro", "ExibirLocalidadeLogradouro"})
        EXPECT_TRUE(bool(Abridor(QString::fromLatin1(nome)))) << nome;
}

} // namespace enderecoTestes
