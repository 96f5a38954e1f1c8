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
}
