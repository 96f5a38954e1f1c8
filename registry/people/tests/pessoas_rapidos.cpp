// The quick registrations of the sales screens over the real tables: the new-person dialog by
// kind (documents, a known person loaded, the situation, the ages, everything or nothing written),
// the passenger dialog, the dependents of a holder and the young-person record.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "PessoaRapida.h"
#include "uFrameEndereco.h"
#include "uPessoaDependente.h"
#include "uPessoaJovemDlg.h"
#include "uPessoaNovoDlg.h"
#include "uMsgDadosDlg.h"
#include "uPessoaPassageiroDlg.h"

#include "lugares_apoio.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace rapidosTestes {

using K = TKyJvWizardButtonKind;

// Persons 9970 to 9989; 9971 a man whose newest situation is "Idoso", 9972 a woman in "Normal".
const char* const kCpfIdoso = "123.456.789-09";
// The document of person 9972, in the masked form in which the table stores it.
const char* const kCpfNormal = "987.654.321-00";
// No person in the fixture has this CPF, so typing it starts a new registration. Its check digits
// are right: the weighted sum 90 leaves 2 on division by 11 and gives 9, then 126 leaves 5 and
// gives 6.
const char* const kCpfNovo = "111.222.333-96";
// Kept without its mask, so that the document test can show the mask being added.
const char* const kCnpjNovo = "11222333000181";

// Gives a birth date as the user would type it. The years are taken off first and the days added
// after: DataTexto(65, 1) is the birth date of someone who turns 65 tomorrow and is still 64
// today.
QString DataTexto(int anosAtras, int dias = 0)
{
    return QDate::currentDate().addYears(-anosAtras).addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
}

// Each test starts from the same rows, with errors raised in event handlers collected in erros.
// Tests call a dialog's methods directly, where an exception reaches lugares::Erro, or click its
// buttons, where it ends up in erros.
class Rapidos : public ::testing::Test {
protected:
    // The data module serves the whole suite and is released once, after the last test.
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QString());
        // The reset must come before the inserts: they use fixed ids such as 9971, which would
        // clash with the rows of the test before.
        KyTestDb::instance().reset();
        // Parents are inserted before the rows that point to them, from country down to locality
        // and from person down to its records. The parameters give the limits the messages quote:
        // 65 and 60 for the elderly, 15 to 29 for the young, 730 days of validity. Person 9971 is
        // no client and has an address; 9972 is a client without RG, telephone or address, and
        // later tests rely on these gaps.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('IdadeIdoso', '65'), ('IdadeIdosa', '60'),"
                           " ('IdadeJovemMin', '15'), ('IdadeJovemMax', '29'), ('ValidadeJovemEmDias', '730')"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9971, 'ZZ RAPIDO', 'ZR')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9971, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9971, 9971, 9971)"),
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (9971, 'ZR', 'ZZ UF', 9971, 9971)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9971, 'ZZ VILA', 9971)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1, eCliente) VALUES"
                           " (9971, 'Fisica', 'ANTONIO CARLOS PRADO', 'ANTONIO CARLOS PRADO', '4133334444', 0),"
                           " (9972, 'Fisica', 'BEATRIZ LOPES NUNES', 'BEATRIZ LOPES NUNES', NULL, 1)"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF, RG, Sexo, DataNascimento) VALUES"
                           " (9971, '123.456.789-09', '11223', 'Masculino', '1950-03-10'),"
                           " (9972, '987.654.321-00', NULL, 'Feminino', '2008-07-01')"),
            QStringLiteral("INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao) VALUES"
                           " (9971, 'Normal', '2020-01-01', '08:00:00'), (9971, 'Idoso', '2021-01-01', '08:00:00'),"
                           " (9972, 'Normal', '2020-01-01', '08:00:00')"),
            QStringLiteral("INSERT INTO PessoaIdoso (Pessoa_Id, Renda, NumeroDocumento, TipoDocumento, OrgaoEmissor,"
                           " Instituicao, EmiteGratuito, Vencimento, Tipo) VALUES"
                           " (9971, 1500.00, 'B-77', 'CARTEIRA', 'INSS', 'ZZ INSS', 1, '2030-12-31', 'Federal')"),
            QStringLiteral("INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Complemento, Numero)"
                           " VALUES (9971, 'Residencial', 9971, 'CHACARA 3', '12')"),
        });
        erros.clear();
        // Errors from clicks do not reach the test as exceptions, so they are kept here to be
        // checked. The handler holds this, so it must not outlive the fixture.
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    void TearDown() override
    {
        // The handler is removed before the forms are released, so that nothing can call into a
        // fixture that is about to be destroyed.
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
    }

    // The kind and the document requirement are set before Insert, so that the new record starts
    // under the right rules. The caller owns the dialog, and it is destroyed with the pointer.
    static std::unique_ptr<TFPessoaNovoDlg> Novo(TPessoaNovoTipo tipo, bool requerido = true)
    {
        std::unique_ptr<TFPessoaNovoDlg> dlg(CreateForm<TFPessoaNovoDlg>(nullptr));
        dlg->setTipoPessoa(tipo);
        dlg->setRequerirCPF_CNPJ(requerido);
        dlg->cdsPessoa->Insert();
        return dlg;
    }
    // Goes through the field's text entry, the path that checks and masks a document and looks up
    // its person, so a refusal comes out of this call as an exception.
    static void Digitar(DataSet& ds, const char* campo, const QString& texto)
    {
        ds.FieldByName(QLatin1String(campo)).setText(texto);
    }
    // Lists the situations of a person, oldest id first, as "Situacao/Obs" joined by commas. The
    // CPF must be given masked, as stored. COALESCE matters because CONCAT with a null Obs would
    // be null, and GROUP_CONCAT would silently leave that situation out.
    static QString Situacoes(const QString& cpf)
    {
        return lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(s.Situacao, '/', COALESCE(s.Obs, ''))"
                                             " ORDER BY s.Id) FROM PessoaSituacao s JOIN PessoaFisica f"
                                             " ON f.Pessoa_Id = s.Pessoa_Id WHERE f.CPF = '")
                              + cpf + QStringLiteral("'"));
    }

    // Messages of the exceptions that event handlers let through, in the order they occurred.
    QStringList erros;
};

// The document by kind: the final consumer refused before any check digit, a CNPJ only for a
// client (where it makes a legal person without a birth date), each stored masked.
TEST_F(Rapidos, DocumentoPorTipo)
{
    const char* consumidor = "Cadastro de consumidor final.\rImpossível altera-lo.";
    // Eleven zeros satisfy the CPF check digit sums, so only a rule of its own can refuse them,
    // typed with or without the mask. The CPF ending in 90 has a wrong second digit, where 96
    // would be right. The message says "CPF ou CNPJ" only for the client, the one kind here that
    // accepts both.
    const struct {
        TPessoaNovoTipo tipo;
        const char* digitado;
        const char* erro; // nullptr: accepted, stored as guardado
        const char* guardado;
        bool nascimento;
    } casos[] = {
        {ptCliente, "000.000.000-00", consumidor, nullptr, true},
        {ptIdoso, "00000000000", consumidor, nullptr, true},
        {ptIdoso, kCnpjNovo, "Número de CPF inválido: 11222333000181", nullptr, true},
        {ptCrianca, "11122233390", "Número de CPF inválido: 11122233390", nullptr, true},
        {ptCliente, "11122233390", "Número de CPF ou CNPJ inválido: 11122233390", nullptr, true},
        {ptCliente, kCnpjNovo, nullptr, "11.222.333/0001-81", false},
        {ptDeficiente, "111 222 333 96", nullptr, kCpfNovo, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // A new dialog for each case, so that nothing from a refused document stays in the buffer.
        auto dlg = Novo(c.tipo);
        const auto erro = lugares::Erro([&] { Digitar(*dlg->cdsPessoa, "CPF_CNPJ", QString::fromLatin1(c.digitado)); });
        if (c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
            // The stored text and the birth date picker are checked only for accepted documents.
            continue;
        }
        EXPECT_EQ(erro, std::nullopt);
        // The digits are stored with the standard mask however they were typed: "111 222 333 96"
        // becomes "111.222.333-96".
        EXPECT_EQ(dlg->cdsPessoa->FieldByName(QStringLiteral("CPF_CNPJ")).AsString(), QString::fromLatin1(c.guardado));
        EXPECT_EQ(dlg->dtpDataNascimento->isEnabled(), c.nascimento);
    }
}

// A known CPF loads its person, with the access-log row; a different current situation refuses
// the load, and the preset document of the opener reaches the caller without a dialog.
TEST_F(Rapidos, PessoaConhecidaEASituacao)
{
    // The newest situation of 9971 is "Idoso", which does not match a dialog opened for a client,
    // so the load is refused and the message names the situation found.
    auto dlg = Novo(ptCliente);
    EXPECT_EQ(
        lugares::Erro([&] { Digitar(*dlg->cdsPessoa, "CPF_CNPJ", QStringLiteral("12345678909")); }),
        QStringLiteral("Situação do cadastro esta diferente da situação nova a ser cadastrada!\r\rSituação: Idoso"));

    // The same CPF in a dialog of the matching kind loads the person together with the proof and
    // the address.
    auto idoso = Novo(ptIdoso);
    Digitar(*idoso->cdsPessoa, "CPF_CNPJ", QStringLiteral("12345678909"));
    DataSet& b = *idoso->cdsPessoa;
    EXPECT_EQ(b.FieldByName(QStringLiteral("Id")).AsInteger(), 9971);
    EXPECT_EQ(b.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("ANTONIO CARLOS PRADO"));
    // RG_IE holds the RG here, because the person loaded is a natural person.
    EXPECT_EQ(b.FieldByName(QStringLiteral("RG_IE")).AsString(), QStringLiteral("11223"));
    EXPECT_EQ(b.FieldByName(QStringLiteral("NumeroDocumento")).AsString(), QStringLiteral("B-77"));
    EXPECT_EQ(b.FieldByName(QStringLiteral("TipoIdoso")).AsString(), QStringLiteral("Federal"));
    // Born on 1950-03-10, the person turned 76 on 2026-03-10. The age grows with the day of the
    // run, so only a lower bound can be checked.
    EXPECT_GE(b.FieldByName(QStringLiteral("Idade")).AsInteger(), 76);
    // This field is not the person's situation, which is "Idoso" in the table.
    EXPECT_EQ(b.FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Ativo"));
    EXPECT_EQ(b.FieldByName(QStringLiteral("Localidade_Nome")).AsString(), QStringLiteral("ZZ VILA"));
    EXPECT_EQ(b.FieldByName(QStringLiteral("Complemento")).AsString(), QStringLiteral("CHACARA 3"));
    // Two rows, one for each dialog: the refused load is logged as well as the accepted one.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD WHERE Pessoa_Id = 9971"
                                             " AND Operacao = 'LGPD - Visualizou o cadastro'")),
              2);

    // Both dialogs are destroyed first, because FindForm below would otherwise find one of them
    // and not tell whether the opener left its own behind.
    dlg.reset();
    idoso.reset();
    int id = 0;
    // No dialog answer is arranged: the refusal must come before the modal run, which would
    // otherwise wait for a user.
    EXPECT_EQ(lugares::Erro([&] { ExecutarPessoaNovoDlg(ptIdoso, QStringLiteral("00000000000"), id, true, true); }),
              QStringLiteral("Cadastro de consumidor final.\rImpossível altera-lo."));
    EXPECT_EQ(FindForm<TFPessoaNovoDlg>(), nullptr) << "no dialog is left";
}

// The elderly minimum age by sex and the child's maximum, each at and around its limit.
TEST_F(Rapidos, IdadesNosLimites)
{
    // With one day added, the man born 65 years ago is still 64 and is refused, while on the
    // birthday itself he is accepted. The child's limit includes the whole of the tenth year, so
    // 10 passes and 11 does not.
    const struct {
        TPessoaNovoTipo tipo;
        const char* sexo;
        int anos;
        int dias; // added to the birth date: 1 makes the birthday tomorrow
        const char* erro;
    } casos[] = {
        {ptIdoso, "Masculino", 65, 0, nullptr},
        {ptIdoso, "Masculino", 65, 1, "A idade minima para se cadastrar um idoso é de 65 anos"},
        {ptIdoso, "Feminino", 60, 0, nullptr},
        {ptIdoso, "Feminino", 60, 1, "A idade minima para se cadastrar uma idosa é de 60 anos"},
        {ptCrianca, "Feminino", 10, 0, nullptr},
        {ptCrianca, "Masculino", 11, 0, "A idade máxima para se cadastrar uma criança e de 10 anos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.anos) + c.sexo);
        auto dlg = Novo(c.tipo);
        DataSet& b = *dlg->cdsPessoa;
        // The document goes first because typing it looks up the person. This CPF is unknown, so
        // the record stays a new one.
        Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfNovo));
        Digitar(b, "Nome", QStringLiteral("ROBERTO DE ALMEIDA"));
        // The sex decides which limit applies to the elderly: 65 for a man, 60 for a woman.
        b.FieldByName(QStringLiteral("Sexo")).setAsString(QString::fromLatin1(c.sexo));
        Digitar(b, "DataNascimento", DataTexto(c.anos, c.dias));
        Digitar(b, "Vencimento", QStringLiteral("31/12/2031"));
        // The proof fields are filled for the child as well, so that no missing value can raise an
        // error in place of the age check.
        for (const char* f : {"NumeroDocumento", "TipoDocumento", "OrgaoEmissor", "Instituicao", "TipoIdoso"})
            b.FieldByName(QLatin1String(f)).setAsString(QStringLiteral("X"));
        Digitar(b, "Renda", QStringLiteral("1200"));
        Digitar(b, "Localidade_Id", QStringLiteral("9971"));
        Digitar(b, "Complemento", QStringLiteral("SITIO"));
        // ValidarDados checks and also saves, so an accepted case leaves a person in the database
        // that has to be removed below.
        const auto erro = lugares::Erro([&] { dlg->ValidarDados(); });
        // Erro gives nullopt when nothing was thrown, which is what the accepted cases expect.
        EXPECT_EQ(erro, c.erro ? std::optional(QString::fromUtf8(c.erro)) : std::nullopt);
        // The next case registers the same CPF anew.
        if (!c.erro)
            KyTestDb::instance().exec({QStringLiteral("DELETE s, f FROM PessoaFisica f"
                                                      " LEFT JOIN PessoaSituacao s ON s.Pessoa_Id = f.Pessoa_Id"
                                                      " WHERE f.CPF = '111.222.333-96'")});
    }
}

// OK writes the person, its situation, document, proof and address in one go, or nothing: a proof
// without income stops the save after the person's row and takes everything back.
TEST_F(Rapidos, GravaTudoOuNada)
{
    auto dlg = Novo(ptIdoso);
    DataSet& b = *dlg->cdsPessoa;
    Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfNovo));
    // The double blank is typed on purpose: the name must be stored with a single one.
    Digitar(b, "Nome", QStringLiteral("ROBERTO  DE ALMEIDA"));
    b.FieldByName(QStringLiteral("Sexo")).setAsString(QStringLiteral("Masculino"));
    Digitar(b, "DataNascimento", DataTexto(70));
    Digitar(b, "Vencimento", QStringLiteral("31/12/2031"));
    for (const char* f : {"NumeroDocumento", "TipoDocumento", "OrgaoEmissor", "Instituicao"})
        b.FieldByName(QLatin1String(f)).setAsString(QStringLiteral("X"));
    // Renda is left out here although the other proof fields are filled, so that the save fails at
    // the proof.
    b.FieldByName(QStringLiteral("TipoIdoso")).setAsString(QStringLiteral("Estadual"));
    Digitar(b, "Localidade_Id", QStringLiteral("9971"));
    Digitar(b, "Complemento", QStringLiteral("SITIO"));
    const QString gravado = QStringLiteral("SELECT COUNT(*) FROM PessoaFisica WHERE CPF = '111.222.333-96'");
    EXPECT_EQ(lugares::Erro([&] { dlg->ValidarDados(); }), QStringLiteral("O campo 'Renda' deve ter um valor"));
    EXPECT_EQ(lugares::Contar(gravado), 0);
    // The person's own table is checked too. A row left there without its PessoaFisica row would
    // not show in the count by CPF.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Nome LIKE 'ROBERTO DE ALMEIDA%'")), 0);

    // The buffer survives the failed save, so filling in the missing value is enough to try again.
    // The decimal comma is stored as 1200.50.
    Digitar(b, "Renda", QStringLiteral("1200,50"));
    dlg->ValidarDados();
    EXPECT_EQ(lugares::Contar(gravado), 1);
    // The inner joins return nothing if one of the four rows is missing. COALESCE makes the
    // untyped RG visible as "null", since CONCAT_WS would skip it. NomeUsual was not typed and
    // takes the name; the address becomes "Residencial", and an elderly person is not flagged as a
    // client.
    EXPECT_EQ(lugares::Texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', p.Nome, p.NomeUsual, p.Tipo, p.eCliente, COALESCE(f.RG, 'null'), f.Sexo,"
                  " i.Renda, i.Tipo, e.Tipo, e.Localidade_Id, e.Complemento) FROM Pessoa p"
                  " JOIN PessoaFisica f ON f.Pessoa_Id = p.Id JOIN PessoaIdoso i ON i.Pessoa_Id = p.Id"
                  " JOIN PessoaEndereco e ON e.Pessoa_Id = p.Id WHERE f.CPF = '111.222.333-96'")),
              QStringLiteral("ROBERTO DE ALMEIDA|ROBERTO DE ALMEIDA|Fisica|0|null|Masculino|1200.50|Estadual|"
                             "Residencial|9971|SITIO"));
    EXPECT_EQ(Situacoes(QString::fromLatin1(kCpfNovo)), QStringLiteral("Idoso/Cadastro simplificado"));
    // The date is compared inside the query, so it is the database server's own day that counts.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaSituacao s JOIN PessoaFisica f"
                                             " ON f.Pessoa_Id = s.Pessoa_Id WHERE f.CPF = '111.222.333-96'"
                                             " AND s.DataSituacao = CURDATE()")),
              1);

    // Saved again as it is: the same situation adds nothing, a client's flag stays.
    dlg->ValidarDados();
    // A save that added a situation without comparing it with the current one would show
    // "Idoso/Cadastro simplificado" twice here.
    EXPECT_EQ(Situacoes(QString::fromLatin1(kCpfNovo)), QStringLiteral("Idoso/Cadastro simplificado"));
}

// An existing person saved as another kind keeps its client flag and gets the new situation.
TEST_F(Rapidos, PessoaExistenteMantemCliente)
{
    auto dlg = Novo(ptDeficiente);
    // The situation is changed before the CPF is typed, so that the look-up finds it equal to the
    // dialog's kind and does not refuse the load.
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE PessoaSituacao SET Situacao = 'Deficiente'"
                                                       " WHERE Pessoa_Id = 9972"));
    DataSet& b = *dlg->cdsPessoa;
    Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfNormal));
    // Stops here if the person was not loaded, since the save below would then register somebody
    // else.
    ASSERT_EQ(b.FieldByName(QStringLiteral("Id")).AsInteger(), 9972);
    Digitar(b, "Nome", QStringLiteral("BEATRIZ LOPES NUNES"));
    // Person 9972 has no address in the fixture, so the address fields have to be typed before the
    // save.
    Digitar(b, "Localidade_Id", QStringLiteral("9971"));
    Digitar(b, "Complemento", QStringLiteral("CASA"));
    dlg->ValidarDados();
    // A new elderly person is written with 0 in GravaTudoOuNada, so the 1 here shows that the save
    // left the existing flag alone.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT eCliente FROM Pessoa WHERE Id = 9972")), QStringLiteral("1"));
    // Still one row, because the situation already was "Deficiente".
    EXPECT_EQ(Situacoes(QString::fromLatin1(kCpfNormal)), QStringLiteral("Deficiente/Cadastro normal"));
}

// Another workstation registers the CPF between the look-up and OK: the save refuses it instead
// of making a second person.
TEST_F(Rapidos, DocumentoGravadoEntreABuscaEOOk)
{
    auto dlg = Novo(ptCliente);
    DataSet& b = *dlg->cdsPessoa;
    // At this moment the look-up finds nobody, and the dialog goes on with a new person.
    Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfNovo));
    Digitar(b, "Nome", QStringLiteral("CARLOS SOUZA"));
    Digitar(b, "Localidade_Id", QStringLiteral("9971"));
    Digitar(b, "Complemento", QStringLiteral("CASA"));
    // These rows go straight into the tables, behind the dialog's back, as another workstation's
    // save would.
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (9979, 'Fisica', 'ZZ OUTRA')"),
         QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9979, '111.222.333-96')")});
    // The look-up result is not enough: the save has to search for the document again to notice
    // the new row.
    EXPECT_EQ(lugares::Erro([&] { dlg->ValidarDados(); }),
              QStringLiteral("CPF inválido, já utilizado por outro cadastro."));
    // Searching by name shows that no person row was left behind either, with or without a
    // document.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Nome = 'CARLOS SOUZA'")), 0);
}

// The opener's modal run returns the new person's id; a client without a document is a natural person.
TEST_F(Rapidos, ExecutarDevolveOId)
{
    // The answer must be in place before the opener runs, because the opener returns only when its
    // dialog is closed.
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaNovoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        DataSet& b = *dlg->cdsPessoa;
        // This dialog is made by the opener and not by Novo, so the test makes sure the record can
        // be edited before it fills the fields.
        b.EnsureEditing();
        b.FieldByName(QStringLiteral("Nome")).setText(QStringLiteral("EMPRESA SEM DOCUMENTO"));
        b.FieldByName(QStringLiteral("Localidade_Id")).setText(QStringLiteral("9971"));
        b.FieldByName(QStringLiteral("Complemento")).setText(QStringLiteral("LOJA"));
        dlg->Assistente->clickButton(K::Finish);
        lugares::Processar();
        // If the save was refused the dialog is still open. Closing it ends the modal run, and the
        // test fails at its checks instead of hanging.
        closeIfOpen(*dlg);
    });
    int id = 0;
    EXPECT_TRUE(ExecutarPessoaNovoDlg(ptCliente, QString(), id, true, false));
    // A refusal raised by the Finish click would be in erros, so its text is shown when the test
    // fails.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // The query below is built with this id, so it makes no sense to go on without one.
    ASSERT_GT(id, 0);
    // The left joins keep the person's row even if a record is missing, so a failure shows which
    // part is absent. The count of 1 means that a PessoaFisica row exists although no CPF was
    // typed.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', p.Tipo, p.eCliente, COUNT(f.Id), MAX(e.Tipo))"
                                            " FROM Pessoa p LEFT JOIN PessoaFisica f ON f.Pessoa_Id = p.Id"
                                            " LEFT JOIN PessoaEndereco e ON e.Pessoa_Id = p.Id WHERE p.Id = ")
                             + QString::number(id) + QStringLiteral(" GROUP BY p.Id")),
              QStringLiteral("Fisica|1|1|Residencial"));
}

// The passenger: the CPF typed either way finds the person; a save keeps the client flag,
// appends "Normal" over another situation, stores a blank RG as null and the e-mail apart.
TEST_F(Rapidos, Passageiro)
{
    std::unique_ptr<TFPessoaPassageiroDlg> dlg(CreateForm<TFPessoaPassageiroDlg>(nullptr));
    DataSet& b = *dlg->cdsPessoa;
    b.Insert();
    // Digits alone and the masked form must both find person 9971 and leave the same masked text
    // in the field.
    for (const char* cpf : {"12345678909", "123.456.789-09"}) {
        Digitar(b, "CPF", QString::fromLatin1(cpf));
        EXPECT_EQ(b.FieldByName(QStringLiteral("Id")).AsInteger(), 9971) << cpf;
        EXPECT_EQ(b.FieldByName(QStringLiteral("CPF")).AsString(), QString::fromLatin1(kCpfIdoso));
    }
    // The right check digits for this number are 09, so the ending 00 is refused.
    EXPECT_EQ(lugares::Erro([&] { Digitar(b, "CPF", QStringLiteral("12345678900")); }),
              QStringLiteral("Número de CPF inválido: 12345678900"));
    // The valid CPF is typed again after the refusal, so that the save works on person 9971.
    Digitar(b, "CPF", QString::fromLatin1(kCpfIdoso));
    Digitar(b, "RG", QStringLiteral("  "));
    Digitar(b, "Email", QStringLiteral("antonio@exemplo.com"));
    dlg->ValidarDados();
    // The address typed goes to Email while eMailWeb stays null. The RG was 11223 before, so the
    // null shows that the two blanks replaced it.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', p.eCliente, p.Email, COALESCE(p.eMailWeb, 'null'),"
                                            " COALESCE(f.RG, 'null')) FROM Pessoa p JOIN PessoaFisica f"
                                            " ON f.Pessoa_Id = p.Id WHERE p.Id = 9971")),
              QStringLiteral("0|antonio@exemplo.com|null|null"));
    // The first two rows come from the fixture, where "Idoso" was the newest. The save therefore
    // added a third, "Normal", with the passenger's own remark.
    EXPECT_EQ(
        Situacoes(QString::fromLatin1(kCpfIdoso)),
        QStringLiteral("Normal/Cadastro normal,Idoso/Cadastro normal,Normal/Cadastro simplificado de passageiro"));
    // Now the newest situation already is "Normal", so a second save adds no fourth row.
    dlg->ValidarDados();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaSituacao WHERE Pessoa_Id = 9971")), 3);

    // Insert starts an empty record, so the CPF of the person saved before does not carry over.
    b.Insert();
    EXPECT_EQ(lugares::Erro([&] { dlg->ValidarDados(); }), QStringLiteral("O campo 'CPF' não pode ficar em branco."));
}

// The dependents of a holder found by CPF: each typed in its dialog, a cancelled one leaving no
// row; an unknown holder takes the list away and refuses a new dependent.
TEST_F(Rapidos, DependentesDoTitular)
{
    std::unique_ptr<TFPessoaDependente> tela(CreateForm<TFPessoaDependente>(nullptr));
    // Presses the button of the navigator by its object name. What its handler refuses is
    // collected in erros and not thrown to the test.
    const auto novo = [&] {
        tela->findChild<TKywwNavButton*>(QStringLiteral("navDependenteNovo"))->click();
        lugares::Processar();
    };
    // Sets the text in the editor and calls the validation directly, so that an exception from it
    // reaches the caller, unlike those from the buttons.
    const auto cpf = [&](const QString& texto) {
        tela->edtPessoa_CPF->Editor()->setText(texto);
        tela->edtPessoa_CPFValidate();
    };
    novo();
    // value(0) gives an empty string when the list is empty, so a missing error fails the
    // comparison instead of the program.
    EXPECT_EQ(erros.value(0), QStringLiteral("Primeiro informe o cpf do titular"));

    cpf(QStringLiteral("98765432100"));
    EXPECT_EQ(tela->cdsTitular->FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("BEATRIZ LOPES NUNES"));
    QString titulo;
    // Arranged before novo() presses the button, since the press returns only after the dialog has
    // been dealt with.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaDependenteDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // Read inside the dialog, while its dataset still exists, and compared after it has
        // closed.
        titulo = dlg->cdsDependente->FieldByName(QStringLiteral("Titular_Nome")).AsString();
        dlg->cdsDependente->FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("ZZ LUCAS"));
        dlg->cdsDependente->FieldByName(QStringLiteral("Tipo")).setAsString(QStringLiteral("Neto(a)"));
        dlg->Assistente->clickButton(K::Finish);
        lugares::Processar();
        closeIfOpen(*dlg);
    });
    novo();
    EXPECT_EQ(titulo, QStringLiteral("BEATRIZ LOPES NUNES"));
    // The edit below needs a row to open, so the test stops if the new dependent did not reach the
    // list.
    ASSERT_EQ(tela->dsDependente->RecordCount(), 1);

    // Editing shows the stored kind; a cancelled new one leaves nothing.
    QString tipoMostrado;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaDependenteDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // The text is taken from the combo box itself, which shows that the stored kind is also
        // displayed.
        tipoMostrado = dlg->cbxTipo->Text();
        dlg->Assistente->clickButton(K::Cancel);
        lugares::Processar();
        closeIfOpen(*dlg);
    });
    tela->findChild<TKywwNavButton*>(QStringLiteral("navDependenteAlterar"))->click();
    lugares::Processar();
    EXPECT_EQ(tipoMostrado, QStringLiteral("Neto(a)"));
    // Each opening needs an answer of its own, so a third one is arranged for the dialog that is
    // cancelled.
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        qobject_cast<TFBaseAss*>(w)->Assistente->clickButton(K::Cancel);
        lugares::Processar();
        closeIfOpen(*dlg);
    });
    novo();
    // The dependent points to the PessoaFisica row and not to the person, hence the join. Only the
    // first dependent is there, unchanged by the cancelled edit and the cancelled insert.
    EXPECT_EQ(
        lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.Nome, '/', d.Tipo)) FROM PessoaDependente d"
                                      " JOIN PessoaFisica f ON f.Id = d.PessoaFisica_Id WHERE f.Pessoa_Id = 9972")),
        QStringLiteral("ZZ LUCAS/Neto(a)"));

    erros.clear();
    // The check digits of this CPF are right, but no person in the fixture has it, so the look-up
    // fails and not the number check.
    EXPECT_EQ(lugares::Erro([&] { cpf(QStringLiteral("44455566619")); }),
              QStringLiteral("Primeiro informe o cpf do titular"));
    // The holder's key goes back to zero along with the list and the name, so that no dependent
    // can be added to the holder shown before.
    EXPECT_EQ(tela->pPessoaFisica_Id, 0);
    EXPECT_EQ(tela->dsDependente->RecordCount(), 0);
    EXPECT_TRUE(tela->cdsTitular->FieldByName(QStringLiteral("Nome")).IsNull());
}

// The young-person record: the expiry by the parameter across month ends and a leap day, its
// state against the server's date, the age limits, and a renewal locking the personal data.
TEST_F(Rapidos, IdentidadeJovem)
{
    std::unique_ptr<TFPessoaJovemDlg> dlg(CreateForm<TFPessoaJovemDlg>(nullptr));
    DataSet& b = *dlg->cdsPessoa;
    b.Insert();
    // Two days after 28/02/2028 is 01/03/2028, because that year has a 29 February; in 2027 the
    // same step ends on 02/03. The last row crosses the year's end.
    const struct {
        const char* validade;
        const char* emissao;
        const char* vencto;
    } datas[] = {
        {"2", "28/02/2028", "01/03/2028"}, {"2", "28/02/2027", "02/03/2027"}, {"1", "31/12/2027", "01/01/2028"}};
    for (const auto& d : datas) {
        // The parameter changes while the dialog is open, so the expiry is right only if it is
        // read anew each time the issue date is typed.
        KyExecSQL(lugares::Dm().Connection,
                  QStringLiteral("UPDATE Parametro SET Valor = :V WHERE Nome = 'ValidadeJovemEmDias'"),
                  {{"V", QString::fromLatin1(d.validade)}});
        Digitar(b, "DataEmissao", QString::fromLatin1(d.emissao));
        EXPECT_EQ(b.FieldByName(QStringLiteral("DataVencto")).DisplayText(), QString::fromLatin1(d.vencto))
            << d.emissao;
    }
    // Still active on the expiry day, expired the day after.
    KyExecSQL(lugares::Dm().Connection,
              QStringLiteral("UPDATE Parametro SET Valor = '0' WHERE Nome = 'ValidadeJovemEmDias'"));
    // With a validity of 0 days the expiry equals the issue date, so typing today puts the expiry
    // on today.
    Digitar(b, "DataEmissao", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(b.FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Ativo"));
    Digitar(b, "DataEmissao", QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(b.FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Vencido"));
    // The normal validity is put back, because the record saved below is expected to last 730
    // days.
    KyExecSQL(lugares::Dm().Connection,
              QStringLiteral("UPDATE Parametro SET Valor = '730' WHERE Nome = 'ValidadeJovemEmDias'"));

    // A person of "Normal" situation gets the record and keeps its situation.
    Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfNormal));
    ASSERT_EQ(b.FieldByName(QStringLiteral("Id")).AsInteger(), 9972);
    // The fixture gives person 9972 neither an RG nor a telephone, so both are typed before the
    // save.
    Digitar(b, "RG_IE", QStringLiteral("5566"));
    Digitar(b, "Telefone", QStringLiteral("41999990000"));
    Digitar(b, "NISNumero", QStringLiteral("12345678901"));
    // Issued ten days ago, so that its 730 days stand on any day the test runs.
    const QDate emissao = QDate::currentDate().addDays(-10), vencimento = emissao.addDays(730);
    Digitar(b, "DataEmissao", emissao.toString(QStringLiteral("dd/MM/yyyy")));
    // Someone who turns 30 today is already too old, and a person of 14 is still too young. Both
    // refusals come from the same dialog, with only the birth date changed.
    for (const auto& [anos, erro] : {std::pair{14, "A idade minima para se cadastrar um jovem é de 15 anos"},
                                     std::pair{30, "A idade máxima para se cadastrar um jovem é de 29 anos"}}) {
        Digitar(b, "DataNascimento", DataTexto(anos));
        EXPECT_EQ(lugares::Erro([&] { dlg->ValidarDados(); }), QString::fromUtf8(erro));
    }
    // At 29 the upper limit itself is still accepted.
    Digitar(b, "DataNascimento", DataTexto(29));
    {
        // A successful save shows a message that waits for an answer. The responder must exist
        // before the call and gives the answer only inside this block.
        KyMessageResponder respostas{mrOk};
        EXPECT_EQ(lugares::Erro([&] { dlg->ValidarDados(); }), std::nullopt);
        // Checked with ASSERT because the next line reads the first message.
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown()[0].text, QStringLiteral("Operação concluída com sucesso."));
    }
    // The expiry in the table must be the issue date plus 730 days, counted here by Qt
    // independently of the dialog.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', NISNumero, DataEmissao, DataVencto) FROM PessoaJovem"
                                            " WHERE Pessoa_Id = 9972")),
              QStringLiteral("12345678901|%1|%2").arg(emissao.toString(Qt::ISODate), vencimento.toString(Qt::ISODate)));
    // The fixture's only situation is still the only one: this record adds none, unlike the
    // dialogs for the elderly and the passenger.
    EXPECT_EQ(Situacoes(QString::fromLatin1(kCpfNormal)), QStringLiteral("Normal/Cadastro normal"));

    // Typed again, the person is only renewed: its personal data locked.
    std::unique_ptr<TFPessoaJovemDlg> renovar(CreateForm<TFPessoaJovemDlg>(nullptr));
    renovar->cdsPessoa->Insert();
    Digitar(*renovar->cdsPessoa, "CPF_CNPJ", QString::fromLatin1(kCpfNormal));
    // The name cannot be edited for a person who already has a young-person record.
    EXPECT_TRUE(renovar->edtNome->ReadOnly());
    // Nothing but the CPF was typed here, so the expiry shown was loaded from the saved record.
    EXPECT_EQ(renovar->cdsPessoa->FieldByName(QStringLiteral("DataVencto")).DisplayText(),
              vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    // Issued ten days ago for 730 days, the record has 720 days left.
    EXPECT_EQ(renovar->cdsPessoa->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Ativo"));
}

} // namespace rapidosTestes

namespace rapidosTestes {

// The young-person history: the newest seven audit rows of the person, its natural-person row and
// its record together; the grouped history: one line per user, moment and operation.
TEST_F(Rapidos, Historicos)
{
    // Each entity has a key of its own: 99701 for the person, 99702 for the natural-person row and
    // 99703 for the young-person record. The last row is a Pessoa with key 99702, so a filter that
    // looked at the key without the entity would wrongly take it in.
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, DataOperacao, HoraOperacao,"
            " Usuario) VALUES"
            " ('Inclusao', 'Pessoa', 99701, 'Nome', '2026-01-01', '08:00:00', 1),"
            " ('Inclusao', 'Pessoa', 99701, 'Tipo', '2026-01-01', '08:00:00', 1),"
            " ('Inclusao', 'PessoaFisica', 99702, 'CPF', '2026-01-01', '08:00:01', 1),"
            " ('Inclusao', 'PessoaJovem', 99703, 'NISNumero', '2026-01-01', '08:00:02', 1),"
            " ('Alteracao', 'Pessoa', 99701, 'Telefone1', '2026-02-01', '09:00:00', 1),"
            " ('Alteracao', 'PessoaJovem', 99703, 'DataEmissao', '2026-03-01', '10:00:00', 1),"
            " ('Alteracao', 'PessoaJovem', 99703, 'DataVencto', '2026-03-01', '10:00:00', 1),"
            " ('Alteracao', 'PessoaFisica', 99702, 'RG', '2026-04-01', '11:00:00', 1),"
            " ('Alteracao', 'Pessoa', 99702, 'Nome', '2026-05-01', '12:00:00', 1)"),
    });
    // The last argument is the number of rows wanted. Eight rows belong to this person, so the
    // limit of seven leaves out one.
    auto jovem = HistoricoJovem(lugares::Dm().Connection, 99701, 99702, 99703, 7);
    QStringList linhas;
    for (jovem->First(); !jovem->Eof(); jovem->Next())
        linhas << jovem->FieldByName(QStringLiteral("Entidade")).AsString() + QLatin1Char('.')
                      + jovem->FieldByName(QStringLiteral("Atributo")).AsString();
    // The newest row comes first, and rows of the same moment run from the last inserted to the
    // first, so DataVencto precedes DataEmissao. The row left out is Pessoa.Nome, the first one
    // inserted.
    EXPECT_EQ(linhas, (QStringList{"PessoaFisica.RG", "PessoaJovem.DataVencto", "PessoaJovem.DataEmissao",
                                   "Pessoa.Telefone1", "PessoaJovem.NISNumero", "PessoaFisica.CPF", "Pessoa.Tipo"}))
        << "another person's row (Pessoa 99702) is not the young person's";

    // Nome and Tipo were included by one user at one moment and make a single line. With the
    // change of Telefone1 that gives two lines for the three rows of Pessoa 99701.
    auto agrupado = HistoricoAgrupado(lugares::Dm().Connection, QStringLiteral("Pessoa"), 99701);
    EXPECT_EQ(agrupado->RecordCount(), 2);
    // The dataset stands on its first line, which is the newest: the change of February and not
    // the inclusion of January.
    EXPECT_EQ(agrupado->FieldByName(QStringLiteral("Operacao")).AsString(), QStringLiteral("Alteracao"));
}

// "Consultar histórico" names the person by the CPF in the buffer and shows the rows of its person,
// natural-person and young-person records, newest first.
TEST_F(Rapidos, HistoricoPeloCpfDoBuffer)
{
    // These persons are separate from the fixture's, with a different id in each table, so that a
    // mix-up of the three keys would lose rows.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (99701, 'Fisica', 'ZZ JOVEM')"),
        QStringLiteral("INSERT INTO PessoaFisica (Id, Pessoa_Id, CPF) VALUES (99702, 99701, '529.982.247-25')"),
        QStringLiteral("INSERT INTO PessoaJovem (Id, Pessoa_Id, NISNumero, DataEmissao, DataVencto)"
                       " VALUES (99703, 99701, '1', '2026-01-01', '2028-01-01')"),
        QStringLiteral(
            "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, DataOperacao, HoraOperacao,"
            " Usuario) VALUES"
            " ('Inclusao', 'Pessoa', 99701, 'Nome', '2026-01-01', '08:00:00', 1),"
            " ('Inclusao', 'PessoaFisica', 99702, 'CPF', '2026-01-01', '08:00:01', 1),"
            " ('Alteracao', 'PessoaJovem', 99703, 'DataVencto', '2026-03-01', '10:00:00', 1)"),
    });
    std::unique_ptr<TFPessoaJovemDlg> dlg(CreateForm<TFPessoaJovemDlg>(nullptr));
    dlg->cdsPessoa->Insert();
    // The buffer gets bare digits while the table holds the masked CPF, so the action has to bring
    // both to one form to find the person.
    dlg->cdsPessoa->ForceValue(QStringLiteral("CPF_CNPJ"), Variant(QStringLiteral("52998224725")));
    QStringList linhas;
    whenModal([&linhas](QWidget* w) {
        auto* d = qobject_cast<TFMsgDadosDlg*>(w);
        ASSERT_NE(d, nullptr);
        // The rows are read from the dataset behind the dialog's grid, in the order the user would
        // see them.
        DataSet& ds = *d->DataSource->DataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            linhas << ds.FieldByName(QStringLiteral("Entidade")).AsString() + QLatin1Char('.')
                          + ds.FieldByName(QStringLiteral("Atributo")).AsString();
        // Sets the result that ends the modal run, so that the menu action below can return.
        d->setModalResult(mrOk);
        closeIfOpen(*d);
    });
    dlg->mniConsultarHistoricoClick();
    // The three entities appear in one list, from the change in March back to the inclusion of the
    // name, one second before that of the CPF.
    EXPECT_EQ(linhas, (QStringList{"PessoaJovem.DataVencto", "PessoaFisica.CPF", "Pessoa.Nome"}));
}

} // namespace rapidosTestes
