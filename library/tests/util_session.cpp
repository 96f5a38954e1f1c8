/*
 * Exercises the process-wide store of named texts: names that ignore case, typed setters and
 * getters that convert to and from text, macro replacement in a longer text, and the handlers
 * called on reads and writes. A typed write becomes text, passes through OnSetText, is stored and
 * is then announced by OnChange; a read passes through OnGetText before it is converted. Since
 * there is one store for the whole process, the fixture empties it around each test.
 */
#include "Exception.h"
#include "KySessionInfo.h"

#include <gtest/gtest.h>

namespace {

// The store is process-wide: every test starts and ends with it empty and without handlers.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // The handlers go first, so that emptying the store cannot call a lambda that refers to locals
    // of a test body that has already ended.
    static void reset()
    {
        TKySession& s = GetSession();
        s.OnGetText = nullptr;
        s.OnSetText = nullptr;
        s.OnChange = nullptr;
        // Items gives "name=value" lines; the section before the first "=" is the name to delete.
        for (const QString& line : s.Items())
            s.DeleteValue(line.section(QLatin1Char('='), 0, 0));
    }
    TKySession& s = GetSession();
};

TEST_F(SessionTest, AbsentNamesReadAsNothingAndNamesIgnoreCase)
{
    // An absent name gives the neutral value of each type: empty text, 0, the zero date or false.
    // A caller cannot tell an absent integer from a stored 0 by the result alone.
    EXPECT_EQ(s.GetAsString(QStringLiteral("Usuario_Id")), QString());
    EXPECT_EQ(s.GetAsInteger(QStringLiteral("Usuario_Id")), 0);
    EXPECT_TRUE(s.GetAsDateTime(QStringLiteral("Usuario_Id")).isZero());
    EXPECT_FALSE(s.GetAsBoolean(QStringLiteral("Usuario_Id")));

    s.SetAsInteger(QStringLiteral("Usuario_Id"), 42);
    s.SetAsString(QStringLiteral("Terminal"), QStringLiteral("CAIXA01"));
    EXPECT_EQ(s.GetAsInteger(QStringLiteral("usuario_id")), 42);
    EXPECT_EQ(s.GetAsString(QStringLiteral("USUARIO_ID")), QStringLiteral("42"));

    // Setting again under another case replaces the entry in its place.
    s.SetAsString(QStringLiteral("USUARIO_ID"), QStringLiteral("7"));
    // The entry keeps its first spelling and its position; only the value is new.
    EXPECT_EQ(s.Items(), (QStringList{QStringLiteral("Usuario_Id=7"), QStringLiteral("Terminal=CAIXA01")}));

    // An empty text removes the entry.
    s.SetAsString(QStringLiteral("usuario_id"), QString());
    EXPECT_EQ(s.GetAsString(QStringLiteral("Usuario_Id")), QString());
    EXPECT_EQ(s.Items(), QStringList{QStringLiteral("Terminal=CAIXA01")});
}

TEST_F(SessionTest, TypedSettersStoreTheProcessFormatsAndGettersNeverRaise)
{
    // Holds both a date and a time, so each setter and getter below shows which part it keeps.
    const TDateTime afternoon = TDateTime::fromDateTime(2024, 3, 5, 15, 0);
    struct Case {
        std::function<void()> set;
        QString stored;
    };
    // The rows write to the same name one after another. A date and time at midnight is stored
    // without its time part, and Currency's raw value has four decimals: 12345000 is 1234.5,
    // stored as "1234,5" with no trailing zeros.
    const std::vector<Case> cases = {
        {[&] { s.SetAsDate(QStringLiteral("V"), afternoon); }, QStringLiteral("05/03/2024")},
        {[&] { s.SetAsDateTime(QStringLiteral("V"), afternoon); }, QStringLiteral("05/03/2024 15:00:00")},
        {[&] { s.SetAsDateTime(QStringLiteral("V"), afternoon.datePart()); }, QStringLiteral("05/03/2024")},
        {[&] { s.SetAsFloat(QStringLiteral("V"), 1234.5); }, QStringLiteral("1234,5")},
        {[&] { s.SetAsCurrency(QStringLiteral("V"), Currency::fromRaw(12345000)); }, QStringLiteral("1234,5")},
        {[&] { s.SetAsInteger(QStringLiteral("V"), -17); }, QStringLiteral("-17")},
        {[&] { s.SetAsBoolean(QStringLiteral("V"), true); }, QStringLiteral("True")},
        {[&] { s.SetAsBoolean(QStringLiteral("V"), false); }, QStringLiteral("False")},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(s.GetAsString(QStringLiteral("V")), c.stored);
    }

    s.SetAsDateTime(QStringLiteral("V"), afternoon);
    // The stored text is "05/03/2024 15:00:00": the date getter drops the time and the time getter
    // drops the date.
    EXPECT_EQ(s.GetAsDate(QStringLiteral("V")), TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(s.GetAsTime(QStringLiteral("V")), TDateTime::fromTime(15, 0));
    s.SetAsTime(QStringLiteral("V"), afternoon);
    EXPECT_EQ(s.GetAsTime(QStringLiteral("V")), TDateTime::fromTime(15, 0));

    s.SetAsString(QStringLiteral("V"), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(s.GetAsFloat(QStringLiteral("V")), 1.5);
    EXPECT_EQ(s.GetAsCurrency(QStringLiteral("V")), Currency::fromRaw(15000));
    // "1,5" is not an integer text, so the result is the neutral 0, not a truncated 1.
    EXPECT_EQ(s.GetAsInteger(QStringLiteral("V")), 0);

    // Reading a boolean compares with "True" in any case; other text, "1" included, is false.
    s.SetAsString(QStringLiteral("V"), QStringLiteral("TRUE"));
    EXPECT_TRUE(s.GetAsBoolean(QStringLiteral("V")));
    s.SetAsString(QStringLiteral("V"), QStringLiteral("1"));
    EXPECT_FALSE(s.GetAsBoolean(QStringLiteral("V")));

    s.SetAsString(QStringLiteral("V"), QStringLiteral("não é número"));
    EXPECT_EQ(s.GetAsInteger(QStringLiteral("V")), 0);
    EXPECT_EQ(s.GetAsFloat(QStringLiteral("V")), 0.0);
    EXPECT_EQ(s.GetAsCurrency(QStringLiteral("V")), Currency());
    EXPECT_TRUE(s.GetAsDateTime(QStringLiteral("V")).isZero());
}

TEST_F(SessionTest, MacrosAreReplacedInOnePass)
{
    s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0012"));
    s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("Rodoviária"));
    // The value contains its own macro: if replaced text were scanned again, this one would never
    // end.
    s.SetAsString(QStringLiteral("Laco"), QStringLiteral("<{KySession.Laco}>"));
    s.SetAsString(QStringLiteral("Outro"), QStringLiteral("{KySession.Seccionamento_Codigo}"));
    struct Case {
        QString text, replaced;
    };
    // Prefix and name are matched without regard to case, an absent name becomes empty text, and
    // two macros may touch. Text in braces under another prefix stays as it is.
    const std::vector<Case> cases = {
        {QStringLiteral("Codigo = '{KySession.Seccionamento_Codigo}' AND Nome = '{kysession.seccionamento_nome}'"),
         QStringLiteral("Codigo = '0012' AND Nome = 'Rodoviária'")},
        {QStringLiteral("{KYSESSION.Seccionamento_Codigo}{KySession.Seccionamento_Codigo}"),
         QStringLiteral("00120012")},
        {QStringLiteral("a{KySession.Ausente}b"), QStringLiteral("ab")},
        // A value that holds a macro is not expanded again, its own or another's.
        {QStringLiteral("{KySession.Laco}"), QStringLiteral("<{KySession.Laco}>")},
        {QStringLiteral("{KySession.Outro}"), QStringLiteral("{KySession.Seccionamento_Codigo}")},
        // A prefix without a closing brace ends the replacement; what came before is replaced.
        {QStringLiteral("{KySession.Seccionamento_Codigo} {KySession.Seccionamento_Nome"),
         QStringLiteral("0012 {KySession.Seccionamento_Nome")},
        // The name is not trimmed.
        {QStringLiteral("{KySession. Seccionamento_Codigo}"), QString()},
        {QStringLiteral("sem macros {Outra.Coisa}"), QStringLiteral("sem macros {Outra.Coisa}")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.ReplaceValues(c.text), c.replaced) << c.text.toStdString();
}

TEST_F(SessionTest, EventsSeeEveryReadAndWrite)
{
    QStringList log;
    // Receives the text by reference before it is stored, so what the handler leaves there is the
    // value that counts.
    s.OnSetText = [&](TKySession&, const QString& name, QString& text) {
        log << QStringLiteral("set ") + name;
        text = text.trimmed();
    };
    // Reads the value back through the sender, which shows that the store is already updated when
    // the change is announced.
    s.OnChange = [&](TKySession& sender, const QString& name) {
        log << QStringLiteral("change ") + name + QLatin1Char('=') + sender.GetAsString(name);
    };
    // Leaves text alone for other names, so their stored values come through unchanged.
    s.OnGetText = [](TKySession&, const QString& name, QString& text) {
        if (name.compare(QStringLiteral("SQLDate"), Qt::CaseInsensitive) == 0)
            text = QStringLiteral("05/03/2024");
    };

    s.SetAsInteger(QStringLiteral("Perfil_Id"), 3);
    s.SetAsString(QStringLiteral("Perfil_Nome"), QStringLiteral("  Caixa  "));
    // The handler trims the blanks to an empty text, which removes the entry; the change is still
    // announced, with an empty value.
    s.SetAsString(QStringLiteral("Perfil_Nome"), QStringLiteral("   "));
    s.SetAsString(QStringLiteral("Perfil_Id"), QStringLiteral("4"));
    // Deleting calls neither handler: the log ends with the write of 4 before it.
    s.DeleteValue(QStringLiteral("Perfil_Id"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("set Perfil_Id"), QStringLiteral("change Perfil_Id=3"),
                                QStringLiteral("set Perfil_Nome"), QStringLiteral("change Perfil_Nome=Caixa"),
                                QStringLiteral("set Perfil_Nome"), QStringLiteral("change Perfil_Nome="),
                                QStringLiteral("set Perfil_Id"), QStringLiteral("change Perfil_Id=4")}));
    // Perfil_Nome went when its text was trimmed to nothing, Perfil_Id through DeleteValue.
    EXPECT_TRUE(s.Items().isEmpty());

    // A value never stored, answered by the handler, also in macros and typed reads.
    EXPECT_EQ(s.ReplaceValues(QStringLiteral("Data = '{KySession.SQLDate}'")), QStringLiteral("Data = '05/03/2024'"));
    EXPECT_EQ(s.GetAsDate(QStringLiteral("sqldate")), TDateTime::fromDate(2024, 3, 5));
}

TEST_F(SessionTest, ASecondStoreIsRefused)
{
    // Something must be stored beforehand to show that the refused constructor leaves the first
    // store's contents alone.
    s.SetAsString(QStringLiteral("Terminal"), QStringLiteral("CAIXA01"));
    try {
        TKySession second;
        FAIL() << "a second store was created";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não é permitido mais que um TKySession por aplicação."));
    }
    EXPECT_EQ(&GetSession(), &s);
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("Terminal")), QStringLiteral("CAIXA01"));
}

} // namespace
