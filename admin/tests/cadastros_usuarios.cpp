// The user registry, the users' sections and the section groups over the real tables.

#include "CadUsuarioRegras.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "SecoesLote.h"
#include "uCadUsuario.h"
#include "uGrupoSeccionamento.h"
#include "uUsuarioFuncionario.h"
#include "uUsuarioSeccionamento.h"
#include "uUsuarioSeccionamentoDlg.h"

#include "cadastros_apoio.h"

namespace usuariosTestes {

using namespace cadastros;

// Each test starts from the same rows: persons 9501 (Ana) and 9502 (Beto), profiles 9510 (Caixa)
// and 9511 (Gerência), and user 9520 with login ZZANA, profile 9510, section 9101 and person 9501.
// The session user is 1, and the only profile delegable to it is 9510. The expectations below use
// these ids literally, so a change here has to be followed through all the tests.
class Usuarios : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dm();
        // The reset comes before the inserts because they use the same fixed ids each time. Secoes
        // runs before the users, since Ana's row points to section 9101.
        KyTestDb::instance().reset();
        Secoes();
        Sql({QStringLiteral("INSERT INTO Pessoa (Id, Nome) VALUES (9501, 'Ana Teste'), (9502, 'Beto Teste')"),
             QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Perfil, Ativo) VALUES"
                            " (9510, 'Caixa', NULL, 'P', 0, 1), (9511, 'Gerência', NULL, 'P', 0, 1)"),
             QStringLiteral(
                 "INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Perfil, Seccionamento_Id, Pessoa_Id_Funcionario,"
                 " Ativo) VALUES (9520, 'Ana Teste', 'ZZANA', 'U', 9510, 9101, 9501, 1)"),
             QStringLiteral("INSERT INTO UsuariosPerfisDelegaveis (Usuario_id, Perfil_id) VALUES (1, 9510)")});
        // Rights are state of actions in the data module, which outlives a test. Setting both here
        // keeps a right that one test turned on from reaching the next.
        Direito("actNaoRestringirPerfilDelegavel", false);
        Direito("actDefinirSenhaUsuario", true);
    }
    // The tests keep only plain pointers to the registry forms they open and never delete them, so
    // they are released here.
    void TearDown() override { LiberarForms(); }

    // Deletes before inserting, so that repeated calls within one test leave a single row of that
    // name. The value goes in between quotes, so an empty argument stores an empty string and not
    // NULL.
    static void perfilParceiro(const QString& valor)
    {
        Sql({QStringLiteral("DELETE FROM Parametro WHERE Nome = 'usuarioPerfilOrvitaParceirosDefault'"),
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('usuarioPerfilOrvitaParceirosDefault', '%1')")
                 .arg(valor)});
    }

    // Opens the registry on Ana's row alone. The previous profile is set by hand and must match
    // the one SetUp gave her: the log test expects its name, Caixa, in the text it reads back.
    TFCadUsuario* abrirAna()
    {
        TFCadUsuario* form = ExibirCadUsuario();
        form->Filtrar(form->dsMestre, QStringLiteral("Usuarios.IdUser = 9520"));
        form->FPerfilAnterior = 9510;
        form->FPerfilAnteriorNome = QStringLiteral("Caixa");
        return form;
    }
};

// Calls the rules with a bare connection and no form, then sends SQL past them to see what the
// tables refuse by themselves.
TEST_F(Usuarios, RegrasDeLoginPessoaEFuncionario)
{
    SqlConnection& c = Dm().Connection;
    // The id is the row to leave out of the search: 0 leaves out none, so ZZANA is found.
    EXPECT_TRUE(LoginEmUso(c, QStringLiteral("ZZANA"), 0, false));
    EXPECT_FALSE(LoginEmUso(c, QStringLiteral("ZZANA"), 9520, true)) << "the row's own login";
    EXPECT_EQ(UsuarioAtivoDaPessoa(c, 9501, false), 9520);
    // Counts the users linked to the person apart from the given one. Person 9501 has only user
    // 9520, so leaving that one out gives 0 and leaving out none gives 1.
    EXPECT_EQ(UsuariosDoFuncionario(c, 9501, 9520, false), 0);
    EXPECT_EQ(UsuariosDoFuncionario(c, 9501, 0, false), 1);
    // The schema has the last word: no second row of a login, no second active user of a person.
    EXPECT_TRUE(Erro([] {
        Sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (9530, 'X', 'ZZANA', 'U')")});
    }));
    // The login is new here, so only the person can cause the refusal. Ativo is not given, which
    // means the column's default has to count as active.
    EXPECT_TRUE(Erro([] {
        Sql({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Pessoa_Id_Funcionario) VALUES (9531, "
                            "'X', 'ZZOUTRA', 'U', 9501)")});
    }));
    // A person whose only user is inactive may get another.
    Sql({QStringLiteral("UPDATE Usuarios SET Ativo = 0 WHERE IdUser = 9520"),
         QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Pessoa_Id_Funcionario) VALUES (9532, 'X', "
                        "'ZZNOVA', 'U', 9501)")});
    // The update had to run before the insert, or 9532 would have been the person's second active
    // user. The search now passes over the inactive 9520.
    EXPECT_EQ(UsuarioAtivoDaPessoa(c, 9501, false), 9532);
    EXPECT_EQ(TextoAlteracaoPerfil(QStringLiteral("Ana"), QStringLiteral("Caixa"), QStringLiteral("Gerência")),
              QStringLiteral("Alterou perfil do usuário: Ana\rPerfil anterior: Caixa\rPerfil atual: Gerência"));
}

// The checks act when a field's text is set, before any Post, so this test saves nothing.
TEST_F(Usuarios, PerfisDelegaveisComESemODireito)
{
    TFCadUsuario* form = abrirAna();
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    form->dsMestre->Edit();
    Field& perfil = form->dsMestre->FieldByName(QStringLiteral("Perfil"));
    // Profile 9511 exists, but user 1 has no delegation for it. The refusal words both cases alike
    // and ends with the typed id.
    EXPECT_EQ(Erro([&] { perfil.setText(QStringLiteral("9511")); }),
              QStringLiteral("Usuário/Perfil de usuário não cadastrado ou não disponível: 9511"));
    perfil.setText(QStringLiteral("9510"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Perfil_Nome")).AsString(), QStringLiteral("Caixa"));
    // The right is turned on with the form already open and the row in edit, so it has to be read
    // at each entry and not once at opening.
    Direito("actNaoRestringirPerfilDelegavel", true);
    perfil.setText(QStringLiteral("9511"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Perfil_Nome")).AsString(), QStringLiteral("Gerência"));
    // A login of another row is refused as it is typed.
    EXPECT_EQ(Erro([&] {
                  // The expected result depends on the data: a refusal if the test database has a
                  // login 'admin', acceptance if it has none.
                  form->dsMestre->FieldByName(QStringLiteral("Login")).setText(QStringLiteral("admin"));
              }).has_value(),
              Contar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Login = 'admin'")) > 0);
    form->dsMestre->Cancel();
}

// Three edits of the same row in turn: a plain save, a password that is cancelled, and a password
// saved together with a new profile. Each count relies on what the step before it left.
TEST_F(Usuarios, MudancaDePerfilPerfilParceiroESenhaNoSalvar)
{
    perfilParceiro(QStringLiteral("7"));
    TFCadUsuario* form = abrirAna();
    TKyZDataSet* ds = form->dsMestre;
    // Saved without a change of profile: no log row; the partner profile row comes with the save.
    ds->Edit();
    ds->FieldByName(QStringLiteral("Email")).setText(QStringLiteral("ana@teste.com"));
    ds->Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT Perfil_Id FROM qbx.usuarioperfil WHERE Usuario_Id = 9520")),
              QStringLiteral("7"));

    // A password set and the save cancelled: nothing of it remains.
    ds->Edit();
    // The handler is set before the click, because the click opens a modal dialog and does not
    // return until it closes. It puts the same text in both password edits and accepts.
    whenModal([](QWidget* w) {
        auto edits = w->findChildren<TKyPassEdit*>();
        ASSERT_EQ(edits.size(), 2);
        for (TKyPassEdit* e : edits)
            e->setText(QStringLiteral("Nova123"));
        auto* dlg = qobject_cast<QDialog*>(w);
        dlg->accept();
    });
    form->navMestreSenha->Click();
    // The dialog was accepted, yet the password only waits for the row's Post. Cancel must drop it
    // from both the user row and the history.
    ds->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM AlteracaoSenha WHERE Usuario_Id = 9520")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE IdUser = 9520 AND SenhaHash IS NOT NULL")), 0);

    // Set again and saved with a new profile: the hash, its history row by the administrator, one log row.
    ds->Edit();
    whenModal([](QWidget* w) {
        for (TKyPassEdit* e : w->findChildren<TKyPassEdit*>())
            e->setText(QStringLiteral("Nova123"));
        qobject_cast<QDialog*>(w)->accept();
    });
    form->navMestreSenha->Click();
    // Needed for the next line: 9511 is not delegable to user 1, and without this right setting
    // the field would raise.
    Direito("actNaoRestringirPerfilDelegavel", true);
    ds->FieldByName(QStringLiteral("Perfil")).setText(QStringLiteral("9511"));
    ds->Post();
    const QString hash = Texto(QStringLiteral("SELECT SenhaHash FROM Usuarios WHERE IdUser = 9520"));
    // An Argon2 string normally carries a random salt, so only its prefix can be foreseen. The
    // history is then compared with the stored hash itself.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    // The first 1 is the session user who made the change; the second is the database's true for
    // the history hash being equal to the user's.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Usuario_Id_Alterador, '|', SenhaHash = '%1') FROM AlteracaoSenha"
                                   " WHERE Usuario_Id = 9520")
                        .arg(hash)),
              QStringLiteral("1|1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Operacao, '|', Texto) FROM LogSistema")),
              QStringLiteral("Alteração de perfil|Alterou perfil do usuário: Ana Teste\rPerfil anterior: Caixa\rPerfil "
                             "atual: Gerência"));
    EXPECT_FALSE(form->navMestreSenha->isEnabled());

    // An empty or non-numeric parameter adds no partner row.
    for (const char* v : {"", "sete"}) {
        // The saves above already wrote a partner row, so it is deleted before each call. False
        // means that nothing was written.
        perfilParceiro(QString::fromLatin1(v));
        Sql({QStringLiteral("DELETE FROM qbx.usuarioperfil WHERE Usuario_Id = 9520")});
        EXPECT_FALSE(GravarPerfilParceiro(Dm().Connection, 9520)) << v;
    }
}

TEST_F(Usuarios, ExclusaoRecusadaPorVinculoNaoMudaNada)
{
    // The extra table exists only to hold a foreign key to the user, which makes the database
    // refuse the deletion.
    Sql({QStringLiteral("UPDATE Pessoa SET eUsuario = 1 WHERE Id = 9501"),
         QStringLiteral("INSERT INTO UsuarioSeccionamento (Usuario_Id, Seccionamento_Id) VALUES (9520, 9102)"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS qbx.TesteVinculoUsuario (Id INT PRIMARY KEY, Usuario_Id INT,"
                        " FOREIGN KEY (Usuario_Id) REFERENCES qbx.Usuarios (IdUser))"),
         QStringLiteral("INSERT INTO qbx.TesteVinculoUsuario VALUES (1, 9520)")});
    TFCadUsuario* form = ExibirCadUsuario();
    // Both datasets are placed on the same person, the user in one and the person in the other,
    // because the deletion touches the user row and the person's eUsuario flag.
    form->Filtrar(form->dsMestre, QStringLiteral("Usuarios.IdUser = 9520"));
    form->Filtrar(form->dsPessoa, QStringLiteral("Pessoa.Id = 9501"));
    // Answers Yes to the messages for as long as it lives. It stays in scope to the end of the
    // test, so it also confirms the second deletion.
    KyMessageResponder sim([](KyMessage&) { return int(mrYes); });
    EXPECT_EQ(Erro([&] { form->navMestreExcluirClick(); }), QString::fromUtf8(SMsgUsuarioComVinculo));
    // The user, the section link and the person's flag must all survive together: a refused
    // deletion may not leave part of its work done.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE IdUser = 9520")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM UsuarioSeccionamento WHERE Usuario_Id = 9520")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT eUsuario FROM Pessoa WHERE Id = 9501")), 1);

    // Without the reference the user goes with its own rows, and the person is no user any more.
    Sql({QStringLiteral("DROP TABLE qbx.TesteVinculoUsuario")});
    form->Filtrar(form->dsMestre, QStringLiteral("Usuarios.IdUser = 9520"));
    form->Filtrar(form->dsPessoa, QStringLiteral("Pessoa.Id = 9501"));
    form->navMestreExcluirClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE IdUser = 9520")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM UsuarioSeccionamento WHERE Usuario_Id = 9520")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT eUsuario FROM Pessoa WHERE Id = 9501")), 0);
    EXPECT_EQ(form->dsMestre->RecordCount(), 0);
}

// Beto's user starts without a person. 9501 is already taken by Ana's active user, while 9502 is
// free.
TEST_F(Usuarios, VinculoDeFuncionarioUnico)
{
    Sql({QStringLiteral(
        "INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Ativo) VALUES (9521, 'Beto', 'ZZBETO', 'U', 1)")});
    TFUsuarioFuncionario* form = ExibirUsuarioFuncionario();
    form->Filtrar(form->dsMestre, QStringLiteral("Usuarios.IdUser = 9521"));
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    form->dsMestre->Edit();
    form->dsMestre->ForceValue(QStringLiteral("Funcionario_Pessoa_Id"), Variant(9501));
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), QString::fromUtf8(SMsgFuncionarioVinculado));
    // The refusal puts the field back to null and leaves the row in edit, which is why the next
    // value is set without another Edit.
    EXPECT_TRUE(form->dsMestre->FieldByName(QStringLiteral("Funcionario_Pessoa_Id")).IsNull());
    form->dsMestre->ForceValue(QStringLiteral("Funcionario_Pessoa_Id"), Variant(9502));
    form->dsMestre->Post();
    // The dataset calls the field Funcionario_Pessoa_Id, while the table's column is
    // Pessoa_Id_Funcionario.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Pessoa_Id_Funcionario FROM Usuarios WHERE IdUser = 9521")), 9502);
    // Rows are only linked here.
    EXPECT_EQ(Erro([&] { form->dsMestre->Append(); }), QStringLiteral("(abort)"));
}

// The dialog is never shown. The test sets its fields and result and calls the close query
// directly, as closing with OK would.
TEST_F(Usuarios, SetorDoUsuarioRecusasEZeros)
{
    std::unique_ptr<TFUsuarioSeccionamentoDlg> dlg(CreateForm<TFUsuarioSeccionamentoDlg>());
    struct Caso {
        const char* login;
        const char* setor;
        const char* erro;
    };
    // Each case has one wrong entry, so the message can come only from that one. The last shows
    // that '77' is padded to '0077' before it is looked up.
    for (const Caso& c : {Caso{"", "0101", "O campo 'Login do usuário' não pode ficar em branco."},
                          Caso{"ZZNINGUEM", "0101", "Usuário não cadastrado ou indisponível: ZZNINGUEM"},
                          Caso{"ZZANA", "", "O campo 'Setor' não pode ficar em branco."},
                          Caso{"ZZANA", "77", "Seccionamento não cadastrado ou indisponível: 0077"}}) {
        dlg->edtLogin->setText(QString::fromLatin1(c.login));
        dlg->edtSetor->setText(QString::fromLatin1(c.setor));
        dlg->setModalResult(mrOk);
        bool fecha = true;
        EXPECT_EQ(Erro([&] { dlg->FormCloseQuery(fecha); }), QString::fromUtf8(c.erro)) << c.login << c.setor;
    }
    // The login still holds ZZANA from the last case. '102' becomes '0102', which is section 9102
    // and replaces the 9101 from SetUp.
    dlg->edtSetor->setText(QStringLiteral("102"));
    KyMessageResponder ok([](KyMessage&) { return int(mrOk); });
    bool fecha = true;
    dlg->FormCloseQuery(fecha);
    EXPECT_EQ(dlg->edtSetor->Text(), QStringLiteral("0102"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Seccionamento_Id FROM Usuarios WHERE IdUser = 9520")), 9102);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Usuarios' AND Chave = 9520"
                              " AND Atributo = 'Seccionamento_Id' AND Valor = '9102'")),
        1);
}

TEST_F(Usuarios, PorUFTudoOuNadaEGrupoLigadoDuasVezes)
{
    // The group already holds 9103, one of the four sections of state 9101, so that adding the
    // whole state meets a section that is already there.
    Sql({QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (9601, 'ZZ Grupo')"),
         QStringLiteral(
             "INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) VALUES (9601, 9103)")});
    SqlConnection& c = Dm().Connection;
    // A cancel after the first block leaves the group as it was.
    EXPECT_EQ(Erro([&] {
                  // The progress callback throws EAbort, which Erro reports as '(abort)'. Rows
                  // already added in that run must be undone, so only 9103 remains.
                  AdicionarSecoes(c, ListaSecoesGrupo(), 9601, TFiltroSeccionamentos::DaUF(9101),
                                  [](int, int) { throw EAbort(); });
              }),
              QStringLiteral("(abort)"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM GrupoSeccionamentoItem WHERE GrupoSeccionamento_Id = 9601")),
              1);
    const TResultadoSecoes r = AdicionarSecoes(c, ListaSecoesGrupo(), 9601, TFiltroSeccionamentos::DaUF(9101));
    // The state has sections 9101 to 9104. With 9103 already in the group, 4 - 1 = 3 are added;
    // 9111 belongs to the other state and 9121 has no locality.
    EXPECT_EQ(r.Incluidas, 3);
    // The group and the section of each new row, a row's two audit rows together, as its post writes them.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Chave, ':', Atributo, '=', Valor) ORDER BY Id SEPARATOR ' ')"
                             " FROM Historico.Historico WHERE Entidade = 'GrupoSeccionamentoItem'")),
        Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Id, ':GrupoSeccionamento_Id=9601 ', Id, ':Seccionamento_Id=',"
                             " Seccionamento_Id) ORDER BY Id SEPARATOR ' ') FROM GrupoSeccionamentoItem"
                             " WHERE GrupoSeccionamento_Id = 9601 AND Seccionamento_Id <> 9103")));
    // Three new rows with two attributes each make 6. The cancelled run must therefore have left
    // no audit rows, and 9103 has none because it was inserted by plain SQL.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'GrupoSeccionamentoItem'")),
        6);
    // A state without sections selects nothing (the screen says "Nenhum registro encontrado.").
    EXPECT_EQ(AdicionarSecoes(c, ListaSecoesGrupo(), 9601, TFiltroSeccionamentos::DaUF(999999)).Selecionadas, 0);

    // A group linked twice to one user is refused by the schema, and the first link stays.
    Sql({QStringLiteral(
        "INSERT INTO UsuarioGrupoSeccionamento (Usuario_Id, GrupoSeccionamento_Id) VALUES (9520, 9601)")});
    EXPECT_TRUE(
        Erro([] {
            Sql({QStringLiteral(
                "INSERT INTO UsuarioGrupoSeccionamento (Usuario_Id, GrupoSeccionamento_Id) VALUES (9520, 9601)")});
        }).has_value());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM UsuarioGrupoSeccionamento WHERE Usuario_Id = 9520")), 1);
}

} // namespace usuariosTestes
