// The employee and partner pages of the person registry over the real tables: the ZVD code and
// the code space it shares with the partner-site users, the employee's look-ups and leaves, the
// partner's block and first situation, the site users' dialog over the grid, the pages' rules,
// a partner that keeps its site users, and the registry offered under the menu's opener.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KywwDBNavigator.h"
#include "PessoaPapeis.h"
#include "uAbridores.h"
#include "uAcessoAuditoriaLogLGPD.h"
#include "uCadPessoa.h"
#include "uPessoaParceiroUsuarioDlg.h"

#include "lugares_apoio.h"

#include <QAction>

#include <gtest/gtest.h>

namespace papeisPessoaTestes {

using K = TKyJvWizardButtonKind;

// Rights put into a known state before each test, because tests change them:
// RegrasDasPaginasDosPapeis leaves some switched off.
const char* const Direitos[] = {"actCadEmpresa", "actCadFuncionario", "actCadastroParceiro",
                                "actEditarRegistrosImportadosFolha"};

using lugares::Direito;

// 9951 an employee, 9952 a travel agency, 9953 its supervisor, 9954 a company of the group.
class PapeisPessoa : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        // Creates the data module if needed; the tests run their SQL and their forms through its
        // connection.
        lugares::Dm();
        // The user number comes back in stored rows: the new partner's situation ends in "/1"
        // because of it. The employee number ties this user to 9951, on whom the access-log audit
        // button depends.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        GetSession().SetAsString(QStringLiteral("Funcionario_Id"), QStringLiteral("9951"));
        for (const char* d : Direitos)
            Direito(d, true);
        // Taken back after the loop has granted it. Without this right, a record brought by the
        // payroll import is locked, which AfastamentosSeguemOFuncionario relies on.
        Direito("actEditarRegistrosImportadosFolha", false);
        KyTestDb::instance().reset();
        // The rows are inserted from the general to the dependent, country before state before
        // city before agency, as later rows carry the ids of earlier ones. Most share the number
        // 9951, which means something different in each table.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ApiOrvitaAccount_Enabled', 'N'),"
                           " ('HabilitarIntermediacao', 'N')"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9951, 'ZZ PAPEL', 'ZP')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9951, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9951, 9951, 9951)"),
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (9951, 'ZQ', 'ZZ UF', 9951, 9951)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9951, 'ZZ CIDADE', 9951)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario, eEmpresa) VALUES"
                           " (9951, 'Fisica', 'ZZPAPEL MOTORISTA', 'MOTORISTA', 1, 0),"
                           " (9952, 'Juridica', 'ZZPAPEL AGENCIA LTDA', 'AGENCIA', 0, 0),"
                           " (9953, 'Fisica', 'ZZPAPEL SUPERVISORA', 'SUPERVISORA', 1, 0),"
                           " (9954, 'Juridica', 'ZZPAPEL VIACAO LTDA', 'VIACAO', 0, 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9954, '09954')"),
            QStringLiteral("INSERT INTO Funcao (Id, Descricao) VALUES (9951, 'ZZ MOTORISTA')"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (9951, '9951', 'ZZ "
                           "AGENCIA', 9951)"),
            QStringLiteral("INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri) VALUES ('0042', 'ZZ RMD')"),
        });
        erros.clear();
        // Errors that would be shown to the user are collected for the tests to check. The
        // function holds a pointer to this fixture, so it must not outlive it.
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    void TearDown() override
    {
        // Removed before the fixture goes away, as the handler points to it; the forms are
        // released next.
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
    }

    // Takes the page as a pointer to member, so a test can name it before any form exists. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    static TFCadPessoa* Abrir(int id, WizardPage* TFCadPessoa::*pagina)
    {
        TFCadPessoa* form = ExibirCadPessoaPorId(id);
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        form->Assistente->setActivePage(form->*pagina);
        EXPECT_EQ(form->Assistente->activePage(), form->*pagina);
        return form;
    }

    // A partner of the agency typed in full and saved, with its situation.
    static void NovoParceiro(TFCadPessoa& form)
    {
        TKyZDataSet* p = form.dsPessoaParceiro;
        // On a person who is not yet a partner, Edit starts an insertion, so the same call serves
        // for the first save.
        p->Edit();
        p->FieldByName(QStringLiteral("NumeroContrato")).setText(QStringLiteral("77"));
        // The agency is typed by its code and stored by its id; both are 9951 in this data. The
        // supervisor is typed directly by id.
        p->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("9951"));
        p->FieldByName(QStringLiteral("Supervisor_Id")).setText(QStringLiteral("9953"));
        p->FieldByName(QStringLiteral("FrequenciaDeFaturamento")).setAsString(QStringLiteral("Mensal"));
        // This first save also writes the partner's "Normal" situation, which later tests find in
        // PessoaSituacao.
        p->Post();
    }

    QStringList erros;
};

// The employee's look-ups fill their companions; the ZVD code is zero-filled, refused when a
// partner-site user has it (even another person's) or when it begins with a capital P.
TEST_F(PapeisPessoa, FuncionarioEOCodigoZVD)
{
    // The site user belongs to partner 9961 and not to the employee opened below, so the clash
    // shows that the codes are compared across persons.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO PessoaParceiro (Id, Pessoa_Id, NumeroContrato, Seccionamento_Id, Supervisor_Id,"
                       " FrequenciaDeFaturamento) VALUES (9961, 9961, 1, 9951, 9953, 'Mensal')"),
        QStringLiteral("INSERT INTO PessoaParceiroUsuario (PessoaParceiro_Id, Codigo, Login, Senha, DataRegistro)"
                       " VALUES (9961, 'P99951', 'zz.outro', 'x', '2026-01-01')"),
    });
    TFCadPessoa* form = Abrir(9951, &TFCadPessoa::pagFuncionario);
    TKyZDataSet* f = form->dsFuncionario;
    ASSERT_TRUE(f->Active());
    // "Alterar" starts the row the page does not have yet.
    form->findChild<TKywwNavButton*>(QStringLiteral("navFuncionarioAlterar"))->click();
    ASSERT_EQ(f->State(), TDataSetState::dsInsert);
    // The company is typed without the leading zero of its stored code '09954' and is still found;
    // the row keeps the company's person id.
    f->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("9954"));
    f->FieldByName(QStringLiteral("Funcao_Id")).setText(QStringLiteral("9951"));
    // Typed as 42 and filled with zeros to four digits, which gives the code '0042' inserted by
    // the set-up.
    f->FieldByName(QStringLiteral("TipoRMD")).setText(QStringLiteral("42"));
    f->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("9951"));
    EXPECT_EQ(f->FieldByName(QStringLiteral("Empresa_Nome")).AsString(), QStringLiteral("ZZPAPEL VIACAO LTDA"));
    EXPECT_EQ(f->FieldByName(QStringLiteral("Funcao_Descricao")).AsString(), QStringLiteral("ZZ MOTORISTA"));
    EXPECT_EQ(f->FieldByName(QStringLiteral("TipoRMD")).AsString(), QStringLiteral("0042"));
    EXPECT_EQ(f->FieldByName(QStringLiteral("Seccionamento_Nome")).AsString(), QStringLiteral("ZZ AGENCIA"));
    // The refused id does not replace the good one: the row read at the end of the test still has
    // function 9951.
    EXPECT_EQ(lugares::Erro([&] { f->FieldByName(QStringLiteral("Funcao_Id")).setText(QStringLiteral("9952")); }),
              QStringLiteral("Cargo/função não cadastrado ou indisponível: 9952"));

    struct Caso {
        const char* digitado;
        const char* guardado;
        const char* erro; // nullptr: saved
    };
    const char* usado = "Já existe um usuário com este código!\rTente outro código por favor.";
    const char* letraP = "Não é permitido iniciar o código com a letra P!\rTente outro código por favor.";
    // The order of the rules shows here. The code is first trimmed and filled to six characters,
    // then looked up among the site users, then checked for the letter. "P99951" breaks both rules
    // and gets the message about the existing user, while "P12" becomes "000P12" and passes. An
    // empty code stays empty and is not filled.
    const Caso casos[] = {
        {"P99951", "P99951", usado}, // another person's site user
        {"P12", "000P12", nullptr},  // the fill puts zeros first: it no longer begins with P
        {"P00012", "P00012", letraP},
        {" 12 ", "000012", nullptr},
        {"p00012", "p00012", nullptr}, // only the capital letter is refused
        {"", "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // After a saved case the row is back in browse, after a refused one it is still being
        // edited; this call suits both.
        f->EnsureEditing();
        f->FieldByName(QStringLiteral("CodigoZVD")).setText(QString::fromLatin1(c.digitado));
        // Checked before Post, since the filling happens when the text is entered.
        EXPECT_EQ(f->FieldByName(QStringLiteral("CodigoZVD")).AsString(), QString::fromLatin1(c.guardado));
        const auto erro = lugares::Erro([&] { f->Post(); });
        if (c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
            // A refused save keeps the row in edit, so the user can correct the code instead of
            // typing everything again.
            EXPECT_TRUE(f->IsEditing());
        } else {
            EXPECT_EQ(erro, std::nullopt);
            // The empty code may be stored as null, which would not compare as an empty text
            // without COALESCE.
            EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT COALESCE(CodigoZVD, '') FROM PessoaFuncionario"
                                                    " WHERE Pessoa_Id = 9951")),
                      QString::fromLatin1(c.guardado));
        }
    }
    // The last three values were never typed: a new employee starts active, without the courtesy
    // discount and outside the drivers' roster.
    EXPECT_EQ(lugares::Texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', Pessoa_Id_Empresa, Funcao_Id, TipoRMD, Seccionamento_Id, Ativo,"
                  " AutorizaCortesiaDesconto, MotoristaEscala) FROM PessoaFuncionario WHERE Pessoa_Id = 9951")),
              QStringLiteral("9954|9951|0042|9951|1|0|0"));
    // The first accepted code inserted the row and the later ones updated it, so there is still
    // just one.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaFuncionario WHERE Pessoa_Id = 9951")), 1);
}

// Leaves come from outside: only their active flag changes, no row is added, and they go with
// their employee, who is locked like the person when the payroll import brought him.
TEST_F(PapeisPessoa, AfastamentosSeguemOFuncionario)
{
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO PessoaFuncionario (Id, Pessoa_Id, Codigo, Funcao_Id) VALUES (9951, 9951, '51', 9951)"),
        QStringLiteral("INSERT INTO PessoaFuncionarioAfastamento (PessoaFuncionario_Id, Motivo, DataInicial, DataFinal)"
                       " VALUES (9951, 'ZZ FERIAS', '2026-01-05', '2026-02-03'),"
                       " (9951, 'ZZ LICENCA', '2026-06-01', '2026-06-10')"),
    });
    TFCadPessoa* form = Abrir(9951, &TFCadPessoa::pagFuncionario);
    TKyZDataSet* a = form->dsAfastamento;
    ASSERT_TRUE(a->Active());
    ASSERT_EQ(a->RecordCount(), 2);
    EXPECT_TRUE(a->FieldByName(QStringLiteral("Motivo")).ReadOnly());
    EXPECT_TRUE(a->FieldByName(QStringLiteral("DataFinal")).ReadOnly());
    // The insertion ends in an abort, without a worded message for the user.
    EXPECT_EQ(lugares::Erro([&] { a->Insert(); }), QStringLiteral("(abort)"));
    // The first row is the leave that starts in January, so the flags read below in order of date
    // must come out as "0,1".
    a->First();
    a->Edit();
    a->FieldByName(QStringLiteral("Ativo")).setAsInteger(0);
    a->Post();
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(Ativo ORDER BY DataInicial) FROM"
                                            " PessoaFuncionarioAfastamento WHERE PessoaFuncionario_Id = 9951")),
              QStringLiteral("0,1"));

    // Changed in the table while the form stays open. The lock must look at the person's current
    // state, because nothing here reloads the form.
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE Pessoa SET ImportaFolha = 1 WHERE Id = 9951"));
    const QString bloqueio =
        QStringLiteral("Este registro foi importado do sistema de Folha de Pagamento, esta operação não é possível.");
    EXPECT_EQ(lugares::Erro([&] { form->dsFuncionario->Edit(); }), bloqueio);
    EXPECT_EQ(lugares::Erro([&] { form->dsFuncionario->Delete(); }), bloqueio);
    // The refusal has to come before the leaves are touched; otherwise a refused deletion would
    // still have removed them.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaFuncionarioAfastamento"
                                             " WHERE PessoaFuncionario_Id = 9951")),
              2);
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE Pessoa SET ImportaFolha = 0 WHERE Id = 9951"));
    // With the flag cleared the same deletion goes through and takes both leaves along with the
    // employee.
    form->dsFuncionario->Delete();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaFuncionarioAfastamento"
                                             " WHERE PessoaFuncionario_Id = 9951")),
              0);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaFuncionario WHERE Pessoa_Id = 9951")), 0);
}

// A blocked partner gives its reason; clearing the block keeps the reason typed on a new partner
// and clears it on a stored one. The new partner's "Normal" situation goes with its first save:
// a partner cancelled before it leaves none.
TEST_F(PapeisPessoa, BloqueioESituacaoDoNovoParceiro)
{
    // Gives one "situation/note/user" entry for each row of today, joined by commas, so a second
    // situation would show as a longer text. COALESCE turns the null of an empty group into an
    // empty text.
    const QString situacoes =
        QStringLiteral("SELECT COALESCE(GROUP_CONCAT(CONCAT(Situacao, '/', Obs, '/', Usuario_Id) ORDER BY Id), '')"
                       " FROM PessoaSituacao WHERE Pessoa_Id = 9952 AND DataSituacao = CURDATE()");
    TFCadPessoa* form = Abrir(9952, &TFCadPessoa::pagParceiro);
    TKyZDataSet* p = form->dsPessoaParceiro;
    ASSERT_TRUE(p->Active());
    p->Edit();
    // The agency has no partner row yet, so Edit has begun a new one; the rule for a new partner
    // applies to the clicks that follow.
    ASSERT_EQ(p->State(), TDataSetState::dsInsert);
    EXPECT_FALSE(form->cbxBloqueadoSituacao->isEnabled());
    form->chkBloqueado->click();
    EXPECT_TRUE(form->cbxBloqueadoSituacao->isEnabled());
    p->FieldByName(QStringLiteral("BloqueadoSituacao")).setAsString(QStringLiteral("Inadimplência"));
    // The second click lifts the block again. The box is disabled, yet the reason stays, because
    // this partner has not been stored.
    form->chkBloqueado->click();
    EXPECT_FALSE(form->cbxBloqueadoSituacao->isEnabled());
    EXPECT_EQ(p->FieldByName(QStringLiteral("BloqueadoSituacao")).AsString(), QStringLiteral("Inadimplência"));
    p->Cancel();
    // Cancelling the new partner must leave no situation behind, which would happen if it were
    // written when the insertion starts.
    EXPECT_EQ(lugares::Texto(situacoes), QString());

    // A commission is a percentage from 0 to 25.
    p->Edit();
    // Typed with a decimal comma, just above the limit: 25,01 is refused while 12,5 is accepted.
    // The wording of the error is not compared.
    EXPECT_TRUE(lugares::Erro([&] {
                    p->FieldByName(QStringLiteral("ComissaoAVista_Federal")).setText(QStringLiteral("25,01"));
                }).has_value());
    p->FieldByName(QStringLiteral("ComissaoAVista_Federal")).setText(QStringLiteral("12,5"));
    p->Cancel();

    NovoParceiro(*form);
    EXPECT_EQ(lugares::Texto(situacoes), QStringLiteral("Normal/Cadastro de parceiro/1"));
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', NumeroContrato, Seccionamento_Id, Supervisor_Id,"
                                            " FrequenciaDeFaturamento, Bloqueado) FROM PessoaParceiro"
                                            " WHERE Pessoa_Id = 9952")),
              QStringLiteral("77|9951|9953|Mensal|0"));
    EXPECT_EQ(p->FieldByName(QStringLiteral("Supervisor_Nome")).AsString(), QStringLiteral("ZZPAPEL SUPERVISORA"));

    p->Edit();
    form->chkBloqueado->click();
    // The reason is demanded at the save, not at the click, and the refusal keeps the row in edit
    // so that the reason can still be given.
    EXPECT_EQ(lugares::Erro([&] { p->Post(); }), QStringLiteral("É obrigatório informar a situação para o bloqueio."));
    EXPECT_EQ(p->State(), TDataSetState::dsEdit);
    p->FieldByName(QStringLiteral("BloqueadoSituacao")).setAsString(QStringLiteral("Falta de retorno de contrato"));
    p->Post();
    EXPECT_TRUE(form->cbxBloqueadoSituacao->isEnabled());
    p->Edit();
    // Now the partner is stored, so lifting the block empties the reason at once, before the save.
    form->chkBloqueado->click();
    EXPECT_TRUE(p->FieldByName(QStringLiteral("BloqueadoSituacao")).IsNull());
    p->Post();
    // The word "null" stands in for a missing reason, since CONCAT returns null as soon as one of
    // its parts is null.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT(Bloqueado, '|', COALESCE(BloqueadoSituacao, 'null'))"
                                            " FROM PessoaParceiro WHERE Pessoa_Id = 9952")),
              QStringLiteral("0|null"));
    // Only the first save wrote a situation.
    EXPECT_EQ(lugares::Texto(situacoes), QStringLiteral("Normal/Cadastro de parceiro/1"));
}

// Novo and Alterar of the site users open the user dialog over the row; a user needs its partner
// saved first; a person whose partner still has users is not deleted, nor is anything of it.
TEST_F(PapeisPessoa, UsuariosDoSiteDeParceiros)
{
    TFCadPessoa* form = Abrir(9952, &TFCadPessoa::pagParceiro);
    TKyZDataSet* u = form->dsPessoaParceiroUsuario;
    ASSERT_TRUE(u->Active());
    // A site user needs the id of a stored partner, so the insertion is refused until NovoParceiro
    // has saved one.
    EXPECT_EQ(lugares::Erro([&] { u->Insert(); }),
              QStringLiteral("Salve os dados do parceiro antes de incluir usuários do site de parceiros."));
    NovoParceiro(*form);

    QString titulo;
    // Has to be arranged before the click: the click opens a modal dialog and does not return
    // until that dialog closes, so the function given here does the typing.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaParceiroUsuarioDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        titulo = dlg->windowTitle();
        dlg->edtLogin->Field()->setText(QStringLiteral("zz.agencia"));
        dlg->edtSenha->Field()->setText(QStringLiteral("segredo"));
        // One click is enough to end with "Sim", so a new user starts as inactive.
        dlg->chkAtivo->click();
        dlg->Assistente->clickButton(K::Finish);
        lugares::Processar();
        // If Finish was refused the dialog would still be open and the click below would never
        // return; closing it lets the test go on and fail on its checks.
        closeIfOpen(*dlg);
    });
    form->findChild<TKywwNavButton*>(QStringLiteral("navPessoaParceiroUsuarioNovo"))->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Usuário com acesso ao site de parceiros :: Inclusão"));
    EXPECT_EQ(u->State(), TDataSetState::dsBrowse);
    ASSERT_EQ(u->RecordCount(), 1);
    EXPECT_EQ(u->FieldByName(QStringLiteral("Ativo")).DisplayText(), QStringLiteral("Sim"));
    // The password is stored as its SHA-512 digest, never as typed, and today's date is filled in;
    // each comparison gives 1 when it holds. The join also shows that the user was tied to the
    // partner of 9952.
    EXPECT_EQ(lugares::Texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', u.Login, u.Senha = SHA2('segredo', 512), u.DataRegistro = CURDATE())"
                  " FROM PessoaParceiroUsuario u JOIN PessoaParceiro p ON p.Id = u.PessoaParceiro_Id"
                  " WHERE p.Pessoa_Id = 9952")),
              QStringLiteral("zz.agencia|1|1"));

    // Alterar: the dialog cancelled leaves the row as it was.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaParceiroUsuarioDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        titulo = dlg->windowTitle();
        dlg->edtLogin->Field()->setText(QStringLiteral("zz.outro.nome"));
        // The changed login was typed into the dialog, but Cancel drops it: the row goes back to
        // browse with "zz.agencia".
        dlg->Assistente->clickButton(K::Cancel);
        lugares::Processar();
        closeIfOpen(*dlg);
    });
    form->findChild<TKywwNavButton*>(QStringLiteral("navPessoaParceiroUsuarioAlterar"))->click();
    EXPECT_EQ(titulo, QStringLiteral("Usuário com acesso ao site de parceiros :: Alteração"));
    EXPECT_EQ(u->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(u->FieldByName(QStringLiteral("Login")).AsString(), QStringLiteral("zz.agencia"));

    // Releases the form, so the deletion is tried from a freshly opened one. The dataset pointer u
    // belonged to the released form and must not be used from here on.
    lugares::LiberarForms();
    form = ExibirCadPessoaPorId(9952);
    // The deletion fails because of the remaining site user. The three counts then show that it
    // was undone as a whole: person, partner and the situation from the first save are still
    // there.
    EXPECT_TRUE(lugares::Erro([&] { form->dsMestre->Delete(); }).has_value());
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Id = 9952")), 1);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaParceiro WHERE Pessoa_Id = 9952")), 1);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaSituacao WHERE Pessoa_Id = 9952")), 1);
}

// The employee page opens for a ticked employee with the right, the partner page for any person
// with its right; the audit button only for a user whose employee may audit the access log.
TEST_F(PapeisPessoa, RegrasDasPaginasDosPapeis)
{
    // The first four values are what a case sets up, the last two what the pages must then allow.
    // The audit value is both: it decides the inserted row and is the expected state of the
    // button.
    struct Caso {
        int pessoa;
        bool cadFuncionario, cadParceiro, acessoLGPD;
        bool pagFuncionario, pagParceiro;
    };
    // The second case separates the button from its page, the audit being allowed while the page
    // is closed. The last shows that the right alone does not open the employee page, as 9952 is
    // not an employee.
    const Caso casos[] = {
        {9951, true, true, false, true, true},
        {9951, false, true, true, false, true},
        {9951, true, false, true, true, false},
        {9952, true, true, false, false, true},
    };
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO PessoaFuncionario (Id, Pessoa_Id, Codigo, Funcao_Id) VALUES (9951, 9951, '51', 9951)")});
    int i = 0;
    for (const Caso& c : casos) {
        // The cases have no names, so a failure is traced by its position, counted from zero.
        SCOPED_TRACE(i++);
        Direito("actCadFuncionario", c.cadFuncionario);
        Direito("actCadastroParceiro", c.cadParceiro);
        // Cleared for every case, so an audit permission given by an earlier one does not carry
        // over.
        KyExecSQL(lugares::Dm().Connection, QStringLiteral("DELETE FROM PessoaFuncionarioAuditoriaLGPD"
                                                           " WHERE PessoaFuncionario_Id = 9951"));
        if (c.acessoLGPD)
            KyExecSQL(lugares::Dm().Connection,
                      QStringLiteral("INSERT INTO PessoaFuncionarioAuditoriaLGPD (PessoaFuncionario_Id, Usuario_Id,"
                                     " DataHoraRegistro) VALUES (9951, 1, NOW())"));
        TFCadPessoa* form = ExibirCadPessoaPorId(c.pessoa);
        form->HabilitarPaginas();
        EXPECT_EQ(form->pagFuncionario->isPageEnabled(), c.pagFuncionario);
        EXPECT_EQ(form->pagParceiro->isPageEnabled(), c.pagParceiro);
        // Asks for the button's state up to its page, leaving the page itself out. In the second
        // case the page is disabled, and isEnabled would return false for the button whatever its
        // own rule says.
        EXPECT_EQ(form->navFuncionarioAuditoriaLGPD->isEnabledTo(form->pagFuncionario), c.acessoLGPD);
        // Released so that the next case opens its form under its own rights.
        lugares::LiberarForms();
    }
}

// The main menu's opener name and the searches' register-new action open the registry, once.
TEST_F(PapeisPessoa, RegistroOferecidoPeloMenu)
{
    RegistrarCadPessoa();
    // Both names must lead to the same registry. The second call finds the form already open, so
    // one visible window is expected at the end and not two.
    for (const char* nome : {"TFBase.ClassExibir(TFCadPessoa)", "ExibirCadPessoa"}) {
        const TAbridor abrir = Abridor(QString::fromLatin1(nome));
        ASSERT_TRUE(abrir) << nome;
        abrir();
    }
    lugares::Processar();
    int registros = 0;
    // Counts visible top-level windows of the registry's class, so a second copy opened by either
    // name would raise the number to 2.
    for (QWidget* w : QApplication::topLevelWidgets())
        registros += qobject_cast<TFCadPessoa*>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(registros, 1);
    // Empties both names again, as the openers are kept outside the fixture and would otherwise
    // stay registered for later tests.
    RegistrarAbridor(QStringLiteral("TFBase.ClassExibir(TFCadPessoa)"), {});
    RegistrarAbridor(QStringLiteral("ExibirCadPessoa"), {});
}

} // namespace papeisPessoaTestes
