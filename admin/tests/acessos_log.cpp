// The access-log viewer against the test server: the listing of a period with the users' names,
// the filter from a minimum level, and the purge up to a level that logs itself.

#include "admin_support.h"

#include "uViewLog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recomecar();
        tela.configurar(controle);
        controle.LogControl.Active = true;
        sql({QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS UCLog (IdUser INT, MSG VARCHAR(250), Data VARCHAR(14), Nivel INT)"),
             // One row per level in the period (user 9 no longer exists), one before it.
             QStringLiteral("INSERT INTO UCLog (IdUser, MSG, Data, Nivel) VALUES (3, 'baixo', '20240105080000', 0),"
                            " (3, 'normal', '20240106080000', 1), (4, 'alto', '20240107080000', 2), (9, 'critico', "
                            "'20240108080000', 3),"
                            " (3, 'antigo', '20231231235959', 0)")});
        usuario(3, QStringLiteral("MARIA"), QString());
        usuario(4, QStringLiteral("ANA"), QString());
        controle.CurrentUser.UserID = 4;
    }

    QStringList mensagens(TViewLog& v)
    {
        QStringList l;
        DataSet& d = *v.Lista();
        for (d.First(); !d.Eof(); d.Next())
            l << d.FieldByName(QStringLiteral("MSG")).AsString() + QLatin1Char('/')
                     + d.FieldByName(QStringLiteral("Nome")).AsString();
        return l;
    }

    void periodo(TViewLog& v)
    {
        v.Data1->setDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        v.Data2->setDateTime(QDateTime(QDate(2024, 1, 8), QTime(8, 0)));
    }

    JanelaTeste tela;
    TKyUserControl controle;
};

} // namespace

TEST_F(LogTest, ListsThePeriodWithNamesAndFiltersFromTheChosenLevel)
{
    TViewLog v(controle);
    periodo(v);
    v.show();
    ASSERT_NE(v.Lista(), nullptr);
    EXPECT_EQ(v.ComboUsuario->count(), 3);
    EXPECT_EQ(v.ComboUsuario->itemText(0), QStringLiteral("Todos"));
    EXPECT_EQ(v.ComboUsuario->itemText(1), QStringLiteral("ANA da Silva"));
    // Bounds included, newest first, a vanished user with an empty name.
    EXPECT_EQ(mensagens(v),
              (QStringList{QStringLiteral("critico/"), QStringLiteral("alto/ANA da Silva"),
                           QStringLiteral("normal/MARIA da Silva"), QStringLiteral("baixo/MARIA da Silva")}));
    EXPECT_FALSE(v.BtFiltro->isEnabled());
    v.Lista()->First();
    EXPECT_EQ(v.Lista()->FieldByName(QStringLiteral("Data")).DisplayText(), QStringLiteral("08/01/2024 08:00:00"));

    v.ComboNivel->setCurrentIndex(2);
    EXPECT_TRUE(v.BtFiltro->isEnabled());
    v.FilterLog();
    EXPECT_EQ(mensagens(v), (QStringList{QStringLiteral("critico/"), QStringLiteral("alto/ANA da Silva")}));
    EXPECT_FALSE(v.BtFiltro->isEnabled());

    v.ComboNivel->setCurrentIndex(0);
    v.ComboUsuario->setCurrentIndex(2);
    v.FilterLog();
    EXPECT_EQ(mensagens(v),
              (QStringList{QStringLiteral("normal/MARIA da Silva"), QStringLiteral("baixo/MARIA da Silva")}));
    v.close();
}

TEST_F(LogTest, PurgeDeletesUpToTheChosenLevelAndLogsIt)
{
    TViewLog v(controle);
    periodo(v);
    v.show();
    v.ComboNivel->setCurrentIndex(2);
    {
        Mensagens nao(mrNo);
        v.DeleteLogRows();
        EXPECT_EQ(nao.textos, QStringList{QStringLiteral("Confirma excluir todos os registros de log selecionados?")});
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM UCLog")), QStringLiteral("5"));
    Mensagens sim(mrYes);
    v.DeleteLogRows();
    // Baixo, Normal and Alto of the period went; Critico and the older row stay, and the purge is logged.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(MSG ORDER BY Data) FROM UCLog WHERE MSG NOT LIKE 'Efetuada%'")),
              QStringLiteral("antigo,critico"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', IdUser, Nivel, MSG) FROM UCLog WHERE MSG LIKE 'Efetuada%'")),
              QStringLiteral(
                  "4|2|Efetuada exclusao de log do sistema : Usuario = Todos | Data = 01/01/2024 a 08/01/2024 08:00:00"
                  " | Nivel <= Alto"));
    EXPECT_EQ(mensagens(v), QStringList{QStringLiteral("critico/")});
    v.close();
}
