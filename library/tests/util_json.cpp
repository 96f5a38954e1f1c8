/*
 * Checks both directions of the JSON helpers: reading an object's members in the order they were
 * written, and writing an object through chained calls. KyJsonMembrosEmOrdem fills a list of
 * members, which nomes() and textos() reduce to plain lists for comparison. The writer tests
 * compare the exact bytes and then feed them back to the reader.
 */
#include "KyJson.h"

#include <gtest/gtest.h>

namespace {

QStringList nomes(const QList<KyJsonMembro>& m)
{
    QStringList r;
    for (const KyJsonMembro& x : m)
        r << x.Nome;
    return r;
}

// KyJsonTexto gives the content of strings and numbers; objects, arrays, true and null come out
// empty. This list alone can't tell a null from an empty string.
QStringList textos(const QList<KyJsonMembro>& m)
{
    QStringList r;
    for (const KyJsonMembro& x : m)
        r << KyJsonTexto(x);
    return r;
}

TEST(JsonMembrosEmOrdem, MembersKeepTheOrderTheyWereWrittenIn)
{
    // The first case has its names out of alphabetical order on purpose: a QJsonObject would hand
    // them back sorted, as a, m, z.
    const struct {
        const char* json;
        QStringList nomes;
        QStringList textos;
    } casos[] = {
        {R"({"z": "1", "a": 2, "m": "x"})", {"z", "a", "m"}, {"1", "2", "x"}},
        // Braces, brackets, commas and escaped quotes inside values and names do not end a member.
        {R"({ "c\"d" : {"x": [1, {"y": "}]"}]}, "b": ["a,b", "]"], "a": "{\"k\": 1}" })",
         {"c\"d", "b", "a"},
         {"", "", "{\"k\": 1}"}},
        // Whitespace anywhere, literals, a repeated name counted at each position.
        {"\r\n{\t\"s\":true ,\"s\" :null,\"n\":\n-7 }\n", {"s", "s", "n"}, {"", "", "-7"}},
        // A number keeps every digit it was sent with; other forms give their shortest decimal text.
        {R"({"a": 12345678901234567890, "b": 2.5, "c": 1e3, "d": 0.1, "e": -0})",
         {"a", "b", "c", "d", "e"},
         {"12345678901234567890", "2.5", "1000", "0.1", "-0"}},
        {R"({"nome": "S\u00e9rie \u00e7"})", {"nome"}, {QStringLiteral("Série ç")}},
        {"{}", {}, {}},
    };
    for (const auto& c : casos) {
        QList<KyJsonMembro> m;
        ASSERT_TRUE(KyJsonMembrosEmOrdem(QByteArray(c.json), m)) << c.json;
        EXPECT_EQ(nomes(m), c.nomes) << c.json;
        EXPECT_EQ(textos(m), c.textos) << c.json;
    }
}

TEST(JsonMembrosEmOrdem, OnlyOneWholeObjectIsRead)
{
    // The list starts with one member so that the first refusal also proves that a failed read
    // empties it.
    QList<KyJsonMembro> m = {KyJsonMembro{}};
    for (const char* json : {"", "[1, 2, 3]", "\"texto\"", "42", "<html>erro</html>", R"({"a": 1)",
                             R"({"a": 1} {"b": 2})", R"({"a": 1,})", R"({a: 1})"}) {
        EXPECT_FALSE(KyJsonMembrosEmOrdem(QByteArray(json), m)) << json;
        EXPECT_TRUE(m.isEmpty()) << json;
    }
}

TEST(JsonObjeto, MembersAreWrittenInTheOrderAddedAndReadBackAsWritten)
{
    KyJsonObjeto interno;
    interno.Texto(QStringLiteral("z"), QStringLiteral("aspas \" barra \\ nova\nlinha\ttab \x01 São"))
        .Numero(QStringLiteral("a"), -42);
    KyJsonObjeto externo;
    // The text given for "a" is a null QString and is written as an empty string, not as null.
    externo.Numero(QStringLiteral("m"), 7).Objeto(QStringLiteral("b"), interno).Texto(QStringLiteral("a"), QString());
    const QByteArray json = externo.Json();
    EXPECT_EQ(json, QByteArray(R"({"m":7,"b":{"z":"aspas \" barra \\ nova\nlinha\ttab \u0001 São","a":-42},"a":""})"));
    QList<KyJsonMembro> m;
    ASSERT_TRUE(KyJsonMembrosEmOrdem(json, m));
    EXPECT_EQ(nomes(m), (QStringList{"m", "b", "a"}));
    QList<KyJsonMembro> dentro;
    // Stops the test before m[1] is reached if members are missing.
    ASSERT_EQ(m.size(), 3);
    // For a nested object Texto holds its JSON, which can be read again by the same function.
    ASSERT_TRUE(KyJsonMembrosEmOrdem(m[1].Texto, dentro));
    EXPECT_EQ(textos(dentro), (QStringList{QStringLiteral("aspas \" barra \\ nova\nlinha\ttab \x01 São"), "-42"}));
    EXPECT_EQ(KyJsonObjeto().Json(), QByteArray("{}"));
}

TEST(JsonObjeto, LiteralsAndAmountsStayJsonValuesOfTheirKind)
{
    KyJsonObjeto o;
    // Amounts keep at least one decimal and drop the zeros after it: 1 is written 1.0, 2.50
    // becomes 2.5, and -0.0125 keeps its four decimals.
    o.Nulo(QStringLiteral("id"))
        .Logico(QStringLiteral("sim"), true)
        .Logico(QStringLiteral("nao"), false)
        .Decimal(QStringLiteral("inteiro"), Currency(1))
        .Decimal(QStringLiteral("fracao"), *Currency::parse(std::string_view("2.50")))
        .Decimal(QStringLiteral("miudo"), *Currency::parse(std::string_view("-0.0125")));
    const QByteArray json = o.Json();
    EXPECT_EQ(json, QByteArray(R"({"id":null,"sim":true,"nao":false,"inteiro":1.0,"fracao":2.5,"miudo":-0.0125})"));
    QList<KyJsonMembro> m;
    ASSERT_TRUE(KyJsonMembrosEmOrdem(json, m));
    ASSERT_EQ(m.size(), 6);
    // Valor tells apart what the text form shows as empty, and the amount comes back as a number
    // because it was written without quotes.
    EXPECT_TRUE(m[0].Valor.isNull());
    EXPECT_TRUE(m[1].Valor.isBool());
    EXPECT_TRUE(m[4].Valor.isDouble());
}

} // namespace
