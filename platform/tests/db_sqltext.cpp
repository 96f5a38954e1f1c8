#include "Exception.h"
#include "SqlQuery.h"
#include "SqlText.h"

#include <gtest/gtest.h>

TEST(SqlText, FindsNamedParametersOutsideLiteralsAndComments)
{
    struct Case {
        const char* sql;
        const char* marked;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE Id = :Id", "SELECT * FROM T WHERE Id = ?", {"Id"}},
        {"WHERE (:A IS NULL OR X = :A) AND Y=:b_2", "WHERE (? IS NULL OR X = ?) AND Y=?", {"A", "A", "b_2"}},
        {"SELECT ':x', \":y\", `:z` FROM T WHERE a = :w", "SELECT ':x', \":y\", `:z` FROM T WHERE a = ?", {"w"}},
        {"SELECT 'it''s :x', 'a\\':x' , :v", "SELECT 'it''s :x', 'a\\':x' , ?", {"v"}},
        {"SET @a := 1, @b:=:val", "SET @a := 1, @b:=?", {"val"}},
        {"SELECT 1 -- :no\n, :yes # :no2\n/* :no3 */ FROM T",
         "SELECT 1 -- :no\n, ? # :no2\n/* :no3 */ FROM T",
         {"yes"}},
        {"SELECT TIME('12:30:00'), a::b FROM T", "SELECT TIME('12:30:00'), a::b FROM T", {}},
        {"SELECT 5-:n", "SELECT 5-?", {"n"}},
        {"INSERT INTO T(Nome) VALUES(:Nome);", "INSERT INTO T(Nome) VALUES(?);", {"Nome"}},
        {":Início, 'ação :x' || Descrição=:b", "?, 'ação :x' || Descrição=?", {QStringLiteral("Início"), "b"}},
        {"SELECT 1 FROM T WHERE a = 'x':", "SELECT 1 FROM T WHERE a = 'x':", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const ParsedSql p = parseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.marked, QString::fromUtf8(c.marked));
        EXPECT_EQ(p.names, c.names);
    }
}

TEST(SqlText, DistinctNamesIgnoreCaseAndKeepOrder)
{
    EXPECT_EQ(distinctParamNames({"Id", "nome", "ID", "Nome", "x"}), (QStringList{"Id", "nome", "x"}));
    EXPECT_EQ(distinctParamNames({QStringLiteral("Código"), QStringLiteral("CÓDIGO"), QStringLiteral("Codigo")}),
              (QStringList{QStringLiteral("Código"), QStringLiteral("Codigo")}));
}

TEST(SqlText, ParameterNamesMatchIgnoringCaseAsciiOrNot)
{
    // Names of up to 64 characters are folded on the stack for a look-up, longer ones as a text.
    const QString longo64 = QStringLiteral("Ab").repeated(32), longo65 = longo64 + QLatin1Char('C');
    Params p;
    p.rebuild({QStringLiteral("Código"), QStringLiteral("Id"), QStringLiteral("data_2"), longo64, longo65});
    const QByteArray alto64 = longo64.toUpper().toUtf8(), baixo65 = longo65.toLower().toUtf8();
    struct Case {
        const char* asked;
        int found; // index in the list, -1 when absent
    } cases[] = {{"Id", 1},     {"ID", 1},      {"id", 1}, {"CÓDIGO", 0},           {"código", 0},
                 {"DATA_2", 2}, {"Codigo", -1}, {"I", -1}, {alto64.constData(), 3}, {baixo65.constData(), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const QString name = QString::fromUtf8(c.asked);
        EXPECT_EQ(p.FindParam(name), c.found < 0 ? nullptr : &p[c.found]);
        EXPECT_EQ(p.FindParam(c.asked), c.found < 0 ? nullptr : &p[c.found]);
        if (c.found < 0) {
            EXPECT_THROW(p.bind({{c.asked, 1}}), EDatabaseError);
        } else {
            p.bind({{c.asked, c.found + 10}});
            EXPECT_EQ(p[c.found].AsInteger(), c.found + 10);
        }
    }
    // A rebuild keeps the value of a name kept under another case; a statement's repeated names
    // (in any case) are one parameter.
    p.rebuild({QStringLiteral("ID"), QStringLiteral("CÓDIGO"), QStringLiteral("id"), QStringLiteral("código")});
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p[0].AsInteger(), 11);
    EXPECT_EQ(p[1].AsInteger(), 10);
}

// A copy finds its own parameters by name, the first of a repeated name as the original does,
// with the original's values, and leaves the original's alone.
TEST(SqlText, CopiedParametersAreTheCopysOwn)
{
    for (const int extras : {0, 40}) {
        SCOPED_TRACE(extras);
        Params original;
        original.Add(QStringLiteral("Id")).setAsInteger(1);
        original.Add(QStringLiteral("Código")).setAsString(QStringLiteral("x"));
        original.Add(QStringLiteral("ID")).setAsInteger(2);
        for (int i = 0; i < extras; ++i)
            original.Add(QStringLiteral("P%1").arg(i)).setAsInteger(i);
        Params copia;
        copia.Add(QStringLiteral("Antigo"));
        copia = original;
        const Params segunda = copia;
        for (const Params* p : {static_cast<const Params*>(&copia), &segunda}) {
            ASSERT_EQ(p->Count(), original.Count());
            EXPECT_EQ(p->FindParam(QStringLiteral("id")), &(*p)[0]);
            EXPECT_EQ(p->FindParam(QStringLiteral("CÓDIGO")), &(*p)[1]);
            EXPECT_EQ(p->FindParam(QStringLiteral("Antigo")), nullptr);
            EXPECT_EQ((*p)[2].AsInteger(), 2);
            if (extras > 0) {
                EXPECT_EQ(p->ParamByName(QStringLiteral("p%1").arg(extras - 1)).AsInteger(), extras - 1);
            }
        }
        copia.bind({{"Id", 7}});
        EXPECT_EQ(copia[0].AsInteger(), 7);
        EXPECT_EQ(original[0].AsInteger(), 1);
        EXPECT_EQ(segunda[0].AsInteger(), 1);
        // A name added to a copy is the copy's alone; the index they shared stays the original's.
        copia.Add(QStringLiteral("Novo")).setAsInteger(99);
        EXPECT_EQ(copia.ParamByName("NOVO").AsInteger(), 99);
        EXPECT_EQ(original.FindParam("novo"), nullptr);
        EXPECT_EQ(segunda.FindParam("novo"), nullptr);
        EXPECT_EQ(original.FindParam("id"), &original[0]);
        EXPECT_NE(copia.Layout(), original.Layout());
        EXPECT_EQ(segunda.Layout(), original.Layout());
    }
}

// Each marker sends its own name's parameter, repeated names and case included, whether the text
// was parsed here or copied from another query; parameters changed by hand since are found by name.
TEST(SqlText, EachMarkerSendsItsNamesParameter)
{
    const QString texto = QStringLiteral("SELECT :Id, :nome, :ID, :Outro, :NOME");
    const auto valores = [](const SqlQuery& q) {
        QStringList v;
        for (const Param* p : q.markerParams())
            v << p->AsString();
        return v.join(u',');
    };
    SqlReadOnlyQuery a, b;
    for (SqlReadOnlyQuery* q : {&a, &b}) {
        q->setSQL(texto);
        q->bind({{"id", 1}, {"Nome", QStringLiteral("n")}, {"outro", 3}});
        EXPECT_EQ(valores(*q), QStringLiteral("1,n,1,3,n"));
    }
    b.params().Clear();
    b.params().Add(QStringLiteral("Outro")).setAsInteger(30);
    b.params().Add(QStringLiteral("Nome")).setAsString(QStringLiteral("m"));
    b.params().Add(QStringLiteral("Id")).setAsInteger(10);
    EXPECT_EQ(valores(b), QStringLiteral("10,m,10,30,m"));
    b.params().Clear();
    EXPECT_THROW(b.markerParams(), EDatabaseError);
    // The same text again keeps the values of the names kept, and sends them by place.
    a.setSQL(texto + QStringLiteral(", :Mais"));
    a.bind({{"mais", 4}});
    EXPECT_EQ(valores(a), QStringLiteral("1,n,1,3,n,4"));
    a.clearSQL();
    EXPECT_TRUE(a.markerParams().empty());
}

// Query objects running one text share its parse; each keeps its own values, and long texts, kept
// too or past what is kept, give their own parameters however many there are.
TEST(SqlText, QueriesOfOneTextKeepTheirOwnParameters)
{
    const QString texto = QStringLiteral("SELECT * FROM T WHERE Id = :Id AND Nome = :Nome OR :id IS NULL");
    SqlReadOnlyQuery a, b;
    a.setSQL(texto);
    b.setSQL(texto);
    a.ParamByName(QStringLiteral("Id")).setAsInteger(1);
    b.ParamByName(QStringLiteral("ID")).setAsInteger(2);
    EXPECT_EQ(a.params().Count(), 2);
    EXPECT_EQ(a.ParamByName(QStringLiteral("id")).AsInteger(), 1);
    EXPECT_EQ(b.ParamByName(QStringLiteral("id")).AsInteger(), 2);

    QString longo = QStringLiteral("SELECT :Primeiro");
    for (int i = 0; i < 2000; ++i)
        longo += QStringLiteral(", 'valor %1 :nao'").arg(i);
    longo += QStringLiteral(", :Ultimo");
    for (int vez = 0; vez < 2; ++vez) {
        a.setSQL(longo);
        ASSERT_EQ(a.params().Count(), 2);
        EXPECT_EQ(a.params()[0].Name(), QStringLiteral("Primeiro"));
        EXPECT_EQ(a.params()[1].Name(), QStringLiteral("Ultimo"));
    }
    // More long texts than the kept ones may weigh: each still has its own parameter.
    const QString enchimento = QStringLiteral(", 'x'").repeated(2000);
    for (int i = 0; i < 300; ++i) {
        a.setSQL(QStringLiteral("SELECT :P%1").arg(i % 150) + enchimento);
        ASSERT_EQ(a.params().Count(), 1);
        EXPECT_EQ(a.params()[0].Name(), QStringLiteral("P%1").arg(i % 150));
    }
    // A list of thousands of values, kept, and one too long to keep: every marker its own value.
    SqlReadOnlyQuery c;
    for (const int valores : {10000, 60000}) {
        QStringList marcas;
        SqlBinds binds;
        for (int i = 0; i < valores; ++i) {
            binds.push_back({KeptBindName("V" + QByteArray::number(i)), i});
            marcas << QLatin1Char(':') + QLatin1String(binds.back().name);
        }
        const QString lista = QStringLiteral("SELECT * FROM T WHERE Id IN (") + marcas.join(u',') + u')';
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(valores);
            c.setSQL(lista);
            c.bind(binds);
            ASSERT_EQ(c.params().Count(), valores);
            for (int i : {0, valores / 2, valores - 1})
                EXPECT_EQ(c.ParamByName(QStringLiteral("v%1").arg(i)).AsInteger(), i);
            const std::vector<const Param*> enviados = c.markerParams();
            ASSERT_EQ(enviados.size(), std::size_t(valores));
            for (int i = 0; i < valores; ++i)
                ASSERT_EQ(enviados[std::size_t(i)]->AsInteger(), i);
        }
    }
    a.setSQL(texto);
    EXPECT_EQ(a.params().Count(), 2);
    EXPECT_THROW(a.ParamByName(QStringLiteral("Ultimo")), EDatabaseError);
    EXPECT_EQ(b.ParamByName(QStringLiteral("Nome")).IsNull(), true);
}
