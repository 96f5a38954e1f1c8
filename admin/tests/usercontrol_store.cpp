// The user store on its own, against the test server: a connection and the table names, with no
// component, no event and no window.

#include "admin_support.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyUserStore.h"

namespace {

// Each call builds a new store by value, so two calls share nothing but the connection and the
// tables. Passing nullptr replaces the default connection and gives a store without one.
TKyUserStore loja(SqlConnection* conexao = &AdminDM().Connection)
{
    return TKyUserStore(conexao, TKyUserTables{QStringLiteral("Usuarios"), QStringLiteral("Permissoes"),
                                               QStringLiteral("UCLog"), QStringLiteral("VRNQ")});
}

} // namespace

TEST(UserStore, KeepsUsersProfilesAndPasswordsWithoutAComponent)
{
    // There is no fixture here, so the test resets the tables itself; the ids 1, 2 and 3 below
    // depend on that.
    recomecar();
    TKyUserStore usuarios = loja();
    EXPECT_EQ(
        usuarios.AddUser(QStringLiteral("ana"), QStringLiteral("Ana12345"), true, 0, QString(), QStringLiteral("Ana")),
        1);
    // Users and profiles draw their ids from one sequence: the user got 1, the profile gets 2, and
    // 3 is next. The blanks around the name are stored as given, and the search further down
    // relies on them.
    EXPECT_EQ(usuarios.AddProfile(QStringLiteral(" Caixa ")), 2);
    EXPECT_EQ(usuarios.NextUserId(), 3);
    usuarios.ChangeUser(1, QStringLiteral("ANA"), false, 2, QStringLiteral("ana@operador.com.br"),
                        QStringLiteral("Ana Souza"));

    const std::optional<TKyLoginMatch> ana = usuarios.CheckLogin(QStringLiteral("ANA"), QStringLiteral("Ana12345"));
    // Stops the test when there is no match, because the lines below dereference the optional.
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->User.UserID, 1);
    EXPECT_EQ(ana->User.Profile, 2);
    EXPECT_EQ(ana->User.Username, QStringLiteral("Ana Souza"));
    EXPECT_EQ(ana->User.Email, QStringLiteral("ana@operador.com.br"));
    EXPECT_FALSE(ana->User.Privilegiado);
    EXPECT_FALSE(usuarios.CheckLogin(QString(), QString())) << "the profile row never logs in";

    // What runs inside the change shares its transaction: a failure there keeps the old password.
    EXPECT_THROW(usuarios.ChangePassword(
                     1, QStringLiteral("Nova5678"),
                     [](const QString&, const QString&, const QString&) { RaiseError(QStringLiteral("falhou")); }),
                 Exception);
    EXPECT_TRUE(usuarios.ConfereSenha(QStringLiteral("ANA"), QStringLiteral("Ana12345")));
    QStringList visto;
    usuarios.ChangePassword(1, QStringLiteral("Nova5678"),
                            [&](const QString& login, const QString& nome, const QString& hash) {
                                // The callback runs before the commit and receives the new hash,
                                // so whatever it writes on this connection stands or falls with
                                // the password.
                                EXPECT_TRUE(AdminDM().Connection.InTransaction());
                                EXPECT_TRUE(ConferirHashSenha(hash, QStringLiteral("Nova5678")));
                                visto << login << nome;
                            });
    EXPECT_EQ(visto, (QStringList{QStringLiteral("ANA"), QStringLiteral("Ana Souza")}));
    EXPECT_FALSE(usuarios.ConfereSenha(QStringLiteral("ANA"), QStringLiteral("Ana12345")));
    EXPECT_TRUE(usuarios.ConfereSenha(QStringLiteral("ANA"), QStringLiteral("Nova5678")));
    // An unknown id is an error, not an update that quietly touches no row.
    EXPECT_THROW(usuarios.ChangePassword(9, QStringLiteral("Nova5678")), Exception);

    // A search is the caller's: it outlives the store that opened it.
    std::unique_ptr<TKyZReadOnlyQuery> perfis =
        loja().BuscaUsuario(QStringLiteral("Tipo = 'P' AND Nome = :Nome"), {{"Nome", QStringLiteral(" Caixa ")}});
    ASSERT_EQ(perfis->RecordCount(), 1);
    EXPECT_EQ(perfis->FieldByName("IdUser").AsInteger(), 2);

    // Without a connection a statement fails, as any query without one does.
    EXPECT_FALSE(loja(nullptr).IsConnected());
    // Building a store without a connection is allowed; only running a statement raises the error.
    EXPECT_THROW(loja(nullptr).NextUserId(), EDatabaseError);
}

TEST(UserStore, APasswordChangeWritesTheStoresOwnUsersTable)
{
    // Dropped at the start, so a table left by an earlier or interrupted run cannot disturb this
    // one.
    KyTestDb::instance().exec({QStringLiteral("DROP TABLE IF EXISTS UsuariosFilial")});
    TKyUserStore filial(&AdminDM().Connection,
                        TKyUserTables{QStringLiteral("UsuariosFilial"), QStringLiteral("Permissoes"),
                                      QStringLiteral("UCLog"), QStringLiteral("VRNQ")});
    filial.CreateUsersTable();
    const int id =
        filial.AddUser(QStringLiteral("bia"), QStringLiteral("Bia12345"), false, 0, QString(), QStringLiteral("Bia"));
    // The standard Usuarios table exists on the same connection. If the change went there, this
    // store would still accept the old password and refuse the new one, which the next two checks
    // rule out.
    filial.ChangePassword(id, QStringLiteral("Nova5678"));
    EXPECT_TRUE(filial.ConfereSenha(QStringLiteral("bia"), QStringLiteral("Nova5678")));
    EXPECT_FALSE(filial.ConfereSenha(QStringLiteral("bia"), QStringLiteral("Bia12345")));
}
