/*
 * Checks how named parameters are read from the database, filtered by section and converted to
 * typed values. The fixture fills a test database with three sections and three parameters, and
 * each fixture test reads them through one TParametro. The section comes either as an argument or
 * from the session, and the two routes differ for empty money values. Since the session outlives a
 * test, its section code is saved before and put back after. Helpers turn exceptions into text, so
 * values and refusals can be compared alike.
 */
#include "Exception.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uParametro.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sections 001 to 003; "Geral" applies everywhere, "Restrito" only to 001 and 002.
class ParametroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the inserts because these use fixed ids, which the section links
        // refer to.
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            "INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (1, '001', 'Rodoviária'), (2, '002', 'Garagem'), "
            "(3, '003', 'Agência')",
            "INSERT INTO Parametro (Id, Nome, Valor) VALUES (1, 'Geral', 'valor geral'), (2, 'Restrito', 'valor "
            "restrito'), "
            "(3, 'Nulo', NULL)",
            "INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) VALUES (2, 1), (2, 2)",
        });
        conn = KyTestDb::instance().connect();
        parametro = std::make_unique<TParametro>(conn.get());
        // Kept before a test changes the section, so that TearDown can give the next test the
        // session as it was found.
        previousSection = GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo"));
    }
    void TearDown() override { GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), previousSection); }

    // Deleting first leaves one row per name when a test sets it repeatedly. No section link is
    // added, so the new parameter applies everywhere. Both texts go into the SQL between single
    // quotes and must not contain one themselves.
    void setValue(const QString& nome, const QString& valor)
    {
        KyTestDb::instance().exec(
            {QStringLiteral("DELETE FROM Parametro WHERE Nome = '%1'").arg(nome),
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('%1', '%2')").arg(nome, valor)});
    }
    static void setSection(const QString& codigo)
    {
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), codigo);
    }

    // Declared before parametro, which holds the raw pointer: members are destroyed in reverse
    // order, so the reader goes before its connection.
    std::unique_ptr<SqlConnection> conn;
    std::unique_ptr<TParametro> parametro;
    QString previousSection;
};

// A call that does not throw yields "(no error)", which makes the comparison fail with a readable
// text instead of passing unnoticed.
template <typename F> QString errorOf(F f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// The prefix keeps a refusal distinct from a parameter whose value happens to be the same text.
template <typename F> QString valueOrError(F f)
{
    try {
        return f();
    } catch (const Exception& e) {
        return QStringLiteral("error: ") + e.message();
    }
}

} // namespace

TEST_F(ParametroTest, ReadsBySection)
{
    // An empty section reads a parameter without links but not a restricted one, and a NULL value
    // reads as empty text. A restricted parameter outside its list is empty too, not an error.
    struct Case {
        const char* nome;
        const char* secao;
        const char* valor;
    } cases[] = {
        {"Geral", "001", "valor geral"},
        {"Geral", "003", "valor geral"},
        {"Geral", "", "valor geral"},
        {"Restrito", "001", "valor restrito"},
        {"Restrito", "002", "valor restrito"},
        {"Restrito", "003", ""},
        {"Restrito", "", ""},
        {"Nulo", "001", ""},
    };
    for (const Case& c : cases) {
        const QString nome = QString::fromUtf8(c.nome), secao = QString::fromUtf8(c.secao);
        EXPECT_EQ(parametro->AsString(nome, secao), QString::fromUtf8(c.valor)) << c.nome << " " << c.secao;
        // Set after the explicit read: until here the session holds the section of the row before,
        // which differs in every row, so the argument has to win over the session.
        setSection(secao);
        EXPECT_EQ(parametro->AsString(nome), QString::fromUtf8(c.valor)) << c.nome << " session " << c.secao;
    }
}

TEST_F(ParametroTest, EveryReadGoesToTheDatabase)
{
    EXPECT_EQ(parametro->AsString("Geral", "001"), "valor geral");
    // The link to section 003 turns "Geral" from a parameter for everyone into one for 003 alone.
    // Hence 003 reads the new value and 001 now reads empty, though 001 had been read just before.
    KyTestDb::instance().exec({"UPDATE Parametro SET Valor = 'novo' WHERE Nome = 'Geral'",
                               "INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) VALUES (1, 3)"});
    EXPECT_EQ(parametro->AsString("Geral", "003"), "novo");
    EXPECT_EQ(parametro->AsString("Geral", "001"), "");
}

TEST_F(ParametroTest, UnknownNameIsRefusedByEveryReader)
{
    const QString expected = QStringLiteral("Parametro não configurado: Inexistente");
    EXPECT_EQ(errorOf([&] { parametro->AsString("Inexistente"); }), expected);
    EXPECT_EQ(errorOf([&] { parametro->AsString("Inexistente", "001"); }), expected);
    EXPECT_EQ(errorOf([&] { parametro->AsBoolean("Inexistente"); }), expected);
    EXPECT_EQ(errorOf([&] { parametro->AsInteger("Inexistente", "001"); }), expected);
    EXPECT_EQ(errorOf([&] { parametro->AsCurrency("Inexistente"); }), expected);
    EXPECT_EQ(errorOf([&] { parametro->AsDate("Inexistente"); }), expected);
}

TEST_F(ParametroTest, BooleanIsSOrSimInAnyCase)
{
    // The whole text has to match: "S " and " Sim" are false because the blanks are not trimmed,
    // unlike in the numeric and date readers.
    struct Case {
        const char* valor;
        bool esperado;
    } cases[] = {
        {"S", true},  {"s", true},    {"Sim", true}, {"SIM", true},   {"sIm", true}, {"N", false},
        {"1", false}, {"Não", false}, {"S ", false}, {" Sim", false}, {"", false},   {"True", false},
    };
    for (const Case& c : cases) {
        setValue("Flag", QString::fromUtf8(c.valor));
        EXPECT_EQ(parametro->AsBoolean("Flag", "001"), c.esperado) << '"' << c.valor << '"';
    }
    // Outside its sections a flag reads False.
    EXPECT_FALSE(parametro->AsBoolean("Restrito", "003"));
}

TEST_F(ParametroTest, TypedReadersTrimAndConvertWithTheProcessFormats)
{
    setValue("Inteiro", " 15 ");
    EXPECT_EQ(parametro->AsInteger("Inteiro", "001"), 15);
    setValue("Moeda", "12,5");
    // The raw count is in ten-thousandths: 12.5 × 10000 = 125000. The comma is the decimal
    // separator.
    EXPECT_EQ(parametro->AsCurrency("Moeda", "001"), Currency::fromRaw(125000));
    setValue("Real", " 3,25");
    EXPECT_DOUBLE_EQ(parametro->AsFloat("Real", "001"), 3.25);
    setValue("Data", "05/03/2024 ");
    // The day comes first, so 05/03 is 5 March; the trailing blank is dropped before conversion.
    EXPECT_EQ(parametro->AsDate("Data", "001"), TDateTime::fromDate(2024, 3, 5));
    setValue("Hora", "14:30");
    EXPECT_EQ(parametro->AsTime("Hora", "001"), TDateTime::fromTime(14, 30));
    setValue("Momento", "05/03/2024 14:30:15");
    EXPECT_EQ(parametro->AsDateTime("Momento", "001"), TDateTime::fromDateTime(2024, 3, 5, 14, 30, 15));
}

TEST_F(ParametroTest, EmptyOrMalformedValuesRaiseTheConversionError)
{
    // Blanks alone are trimmed to nothing, and nothing is not read as zero by the integer, float
    // and date readers.
    setValue("Vazio", "  ");
    setValue("Texto", "abc");
    setSection("001");
    EXPECT_THROW(parametro->AsInteger("Vazio"), EConvertError);
    EXPECT_THROW(parametro->AsInteger("Texto", "001"), EConvertError);
    EXPECT_THROW(parametro->AsFloat("Vazio", "001"), EConvertError);
    EXPECT_THROW(parametro->AsDate("Texto"), EConvertError);
    EXPECT_THROW(parametro->AsTime("Vazio", "001"), EConvertError);
    EXPECT_THROW(parametro->AsDateTime("Vazio"), EConvertError);
    // Money: zero with the session's section, the conversion error with an explicit one; a
    // section outside the list reads as empty.
    EXPECT_EQ(parametro->AsCurrency("Vazio"), Currency());
    EXPECT_THROW(parametro->AsCurrency("Vazio", "001"), EConvertError);
    setSection("003");
    EXPECT_EQ(parametro->AsCurrency("Restrito"), Currency());
    // The integer reader has no zero rule like the one for money: the same empty text raises even
    // with the session's section.
    EXPECT_THROW(parametro->AsInteger("Restrito"), EConvertError);
}

TEST_F(ParametroTest, SeveralAtOnceReadAsEachAlone)
{
    setValue("Inteiro", " 15 ");
    const QStringList nomes = {"Geral", "Restrito", "Nulo", "Inteiro", "Inexistente"};
    // "Restrito" has a value in 001 and is empty in 003, so the joint read must apply the section
    // filter to each name.
    for (const char* secao : {"001", "003"}) {
        setSection(QString::fromLatin1(secao));
        // "Inexistente" is in the list, yet this call stands outside valueOrError: the joint read
        // itself must not throw, and the refusal has to wait for the AsString of that name.
        const TParametrosLidos lidos = parametro->Ler(nomes);
        for (const QString& nome : nomes)
            EXPECT_EQ(valueOrError([&] { return lidos.AsString(nome); }),
                      valueOrError([&] { return parametro->AsString(nome); }))
                << nome.toStdString() << " " << secao;
        // The lower-case name finds "Inteiro", and the stored " 15 " is trimmed as in a single
        // read.
        EXPECT_EQ(lidos.AsInteger("inteiro"), 15);
    }
    // A name not asked for is refused as an unknown one, when it is read.
    EXPECT_EQ(errorOf([&] { parametro->Ler({"Geral"}).AsString("Restrito"); }),
              QStringLiteral("Parametro não configurado: Restrito"));
}

TEST(Parametro, WithoutAConnectionTheReadFails)
{
    TParametro parametro;
    EXPECT_THROW(parametro.AsString("Geral", "001"), Exception);
    // Two calls have to give the same object, so the shared reader is not built anew per call.
    EXPECT_EQ(&GetParametro(), &GetParametro());
}
