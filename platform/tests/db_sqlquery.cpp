/*
 * Checks, against a running database server, that queries, fields and connections read back what
 * was written and keep working after errors, kills and cancelled waits. Before each SqlQueryTest
 * test the fixture rebuilds the Tipos table and opens conn. Tests usually fill the table through
 * conn, bypassing the query objects, then open a query on it and compare the typed readers, the
 * copies into a ClientDataSet, or the edits posted back. Where the outcome on the server matters,
 * a second connection or a fresh SELECT looks at it, since a query's own records would not show
 * it. The later tests drive the connection itself: traces, transactions, several steps sent as one
 * statement, timeouts and waits that can cancel.
 */
#include "KyTestDb.h"
#include "ClientDataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "RepeatedText.h"
#include "SqlQuery.h"
#include "SqlTransaction.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A record replaced while browsing, as a subclass of a screen replaces one.
class TestClientDataSet : public ClientDataSet {
public:
    // Lets a test call replaceRecord from outside the class. The record is counted from 0 while
    // RecNo counts from 1, so the test passes RecNo() - 1; the values come in the order of the
    // dataset's fields.
    void replace(int record, std::vector<Variant> values) { replaceRecord(record, std::move(values)); }
};

// Gives each test an empty Tipos, whose ids start at 1 again, and a connection of its own, so a
// test may kill conn or leave rows behind. Other tables that tests make, such as Grupo and Livre,
// are not dropped here: their tests create them only if absent and delete their rows first.
class SqlQueryTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture. The order matters: the database must exist before the
    // table is made in it, and both before conn opens on that database by name.
    void SetUp() override
    {
        // The table names carry the database, so these statements do not depend on which database
        // is current. Tipos has a column for each kind of value the tests read; all but Id may be
        // NULL.
        KyTestDb::instance().exec({
            QStringLiteral("CREATE DATABASE IF NOT EXISTS kytest"),
            QStringLiteral("DROP TABLE IF EXISTS kytest.Tipos"),
            QStringLiteral(
                "CREATE TABLE kytest.Tipos (Id INT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(60), Valor DECIMAL(15,2),"
                " Taxa DOUBLE, Grande BIGINT, Data DATE, Hora TIME(3), Momento DATETIME(3), Ativo BIT(1),"
                " Foto BLOB, Obs TEXT, Pequeno TINYINT, Sem INT UNSIGNED)"),
        });
        conn = KyTestDb::instance().connect(QStringLiteral("kytest"));
    }
    // The rows of a statement, opened.
    std::unique_ptr<SqlReadOnlyQuery> aberta(const QString& sql)
    {
        // The query gets conn as a plain pointer, so it must not outlive the fixture. One held in
        // a local of the test body meets this, as locals go before the fixture's members.
        auto q = std::make_unique<SqlReadOnlyQuery>();
        q->setConnection(conn.get());
        q->setSQL(sql);
        q->Open();
        return q;
    }

    // Owned by the fixture and made again in SetUp. It is destroyed after the test body has ended,
    // hence after the queries there that point to it.
    std::unique_ptr<SqlConnection> conn;
};

} // namespace

// Writes one row through named parameters, one setter per type, and reads it back twice. A value
// that survives one way and not the other shows which reading path changed it.
TEST_F(SqlQueryTest, BoundValuesRoundTripWithTheirTypes)
{
    // A character of four UTF-8 bytes, accents, both quotes and a backslash: what a narrower
    // character set or a missed escape would spoil.
    const QString emoji = QString::fromUtf8("Passagem 🚌 São Paulo ' \" \\ ");
    // The length is given because the first byte is zero: built from the bare literal, the array
    // would be empty. The last byte, 0xff, never occurs in UTF-8, so the column must travel as
    // bytes and not as text.
    const QByteArray photo("\x00\x01'\"\\\xff", 6);
    SqlQuery ins;
    ins.setConnection(conn.get());
    ins.setSQL(QStringLiteral("INSERT INTO Tipos (Nome, Valor, Taxa, Grande, Data, Hora, Momento, Ativo, Foto, Obs)"
                              " VALUES (:Nome, :Valor, :Taxa, :Grande, :Data, :Hora, :Momento, :Ativo, :Foto, :Obs)"));
    ins.ParamByName(QStringLiteral("Nome")).setAsString(emoji);
    // Thirteen digits before the point and two after fill DECIMAL(15,2) exactly.
    ins.ParamByName(QStringLiteral("Valor")).setAsCurrency(*Currency::parse(std::string_view("1234567890123.45")));
    ins.ParamByName(QStringLiteral("Taxa")).setAsFloat(0.1);
    // This is 2^53 + 1, which no double can hold: a path through a double would read back
    // 9007199254740992.
    ins.ParamByName(QStringLiteral("Grande")).setAsInt64(9007199254740993LL);
    // Given with a time of 17:45, though the read below expects the day alone.
    ins.ParamByName(QStringLiteral("Data")).setAsDate(TDateTime::fromDateTime(2024, 3, 5, 17, 45));
    // The value counts days: 1.5 is 36 hours and 0.25 / 24 a quarter of an hour. It goes past 24
    // hours on purpose, since a TIME column may hold more than a day.
    ins.ParamByName(QStringLiteral("Hora")).setAsTime(TDateTime(1.5 + 0.25 / 24)); // 36:15
    ins.ParamByName(QStringLiteral("Momento")).setAsDateTime(TDateTime::fromDateTime(2024, 3, 5, 17, 45, 30, 250));
    ins.ParamByName(QStringLiteral("Ativo")).setAsBoolean(true);
    ins.ParamByName(QStringLiteral("Foto")).setAsBytes(photo);
    ins.ParamByName(QStringLiteral("Obs")).setAsString(QString()); // empty text, not NULL
    ins.ExecSQL();
    EXPECT_EQ(ins.RowsAffected(), 1);

    // Once as text, once prepared: both paths must read the same values.
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "text");
        SqlReadOnlyQuery q;
        q.setConnection(conn.get());
        // The parameter is what sends the second pass down the prepared path; the first has none
        // and goes as plain text. The table holds one row, so both must find the same one.
        q.setSQL(prepared ? QStringLiteral("SELECT * FROM Tipos WHERE Id = :Id")
                          : QStringLiteral("SELECT * FROM Tipos"));
        // The name is written "id" here and ":Id" in the statement: parameters are found whatever
        // the case of their letters.
        if (prepared)
            q.ParamByName(QStringLiteral("id")).setAsInteger(1);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Id")).AsInteger(), 1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Nome")).AsString(), emoji);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Nome")).DataType(), ftString);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Nome")).Size(), 60);
        // A DECIMAL column is reported as ftBCD, and its amount is still read exactly through
        // AsCurrency.
        EXPECT_EQ(q.FieldByName(QStringLiteral("Valor")).DataType(), ftBCD);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Valor")).AsCurrency().toString(), QStringLiteral("1234567890123.45"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("Taxa")).AsFloat(), 0.1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Grande")).DataType(), ftLargeint);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Grande")).AsInt64(), 9007199254740993LL);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Data")).AsDateTime(), TDateTime::fromDate(2024, 3, 5));
        EXPECT_EQ(q.FieldByName(QStringLiteral("Data")).AsString(), QStringLiteral("05/03/2024"));
        // Compared with a tolerance because the sum of fractions of a day is not exact; 1e-9 of a
        // day is under a tenth of a millisecond, finer than the column's TIME(3).
        EXPECT_NEAR(q.FieldByName(QStringLiteral("Hora")).AsDateTime().value(), 1.5 + 0.25 / 24, 1e-9);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Momento")).AsDateTime().decode().msec, 250);
        EXPECT_TRUE(q.FieldByName(QStringLiteral("Ativo")).AsBoolean());
        EXPECT_EQ(q.FieldByName(QStringLiteral("Foto")).AsBytes(), photo);
        EXPECT_FALSE(q.FieldByName(QStringLiteral("Obs")).IsNull());
        EXPECT_TRUE(q.FieldByName(QStringLiteral("Obs")).AsString().isEmpty());
        // The INSERT did not name Pequeno, so it is NULL. Reading it as a number gives 0 and does
        // not throw, so only IsNull tells it from a stored zero.
        EXPECT_TRUE(q.FieldByName(QStringLiteral("Pequeno")).IsNull());
        EXPECT_EQ(q.FieldByName(QStringLiteral("Pequeno")).AsInteger(), 0);
        EXPECT_THROW(q.FieldByName(QStringLiteral("NaoExiste")), EDatabaseError);
    }
}

// Follows one parameter through three states: never set, set, and carried over to another
// statement.
TEST_F(SqlQueryTest, ANullParameterBindsNullAndAnUnusedOneStaysNull)
{
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('a'), (NULL)"));
    SqlReadOnlyQuery q;
    q.setConnection(conn.get());
    // One parameter stands in two places and fills both. Unset it binds NULL, so the first test is
    // true for both rows and N is 2; with 'a' only the second test can hold, and NULL = 'a' does
    // not, so N is 1.
    q.setSQL(QStringLiteral("SELECT COUNT(*) AS N FROM Tipos WHERE (:Nome IS NULL OR Nome = :Nome)"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 2);
    q.Close();
    q.ParamByName(QStringLiteral("Nome")).setAsString(QStringLiteral("a"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 1);
    // A changed statement keeps the values of the names it still has.
    q.setSQL(QStringLiteral("SELECT Nome FROM Tipos WHERE Nome = :nome"));
    // The new text writes :nome, and the 'a' set for Nome must still be bound to it. Were it lost,
    // NULL would be bound, no row would compare equal and the count would be 0.
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
}

// Walks three rows in both directions, then repeats the questions on an empty result.
TEST_F(SqlQueryTest, NavigationFollowsFirstNextEof)
{
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('a'), ('b'), ('c')"));
    SqlReadOnlyQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Nome FROM Tipos ORDER BY Nome"));
    q.Open();
    QString seen;
    for (q.First(); !q.Eof(); q.Next())
        seen += q.FieldAt(0).AsString();
    EXPECT_EQ(seen, QStringLiteral("abc"));
    // After Last the query stands on record 3 and already answers Eof, so Prior goes to record 2
    // and not back to 3.
    q.Last();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecNo(), 3);
    q.Prior();
    EXPECT_EQ(q.FieldAt(0).AsString(), QStringLiteral("b"));
    // With the first option on, 'C' finds 'c'; without options, two lines down, the same search
    // fails. The failed search is made from the record the first one found.
    EXPECT_TRUE(q.Locate(QStringLiteral("Nome"), Variant(QStringLiteral("C")), {true, false}));
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_FALSE(q.Locate(QStringLiteral("Nome"), Variant(QStringLiteral("C"))));
    EXPECT_THROW(q.Edit(), EDatabaseError);

    // The statement is changed while the query is open, with no Close before it. With no rows both
    // Eof and Bof hold, RecNo is 0, and a field reads as null where it might have thrown.
    q.setSQL(QStringLiteral("SELECT Nome FROM Tipos WHERE 1 = 0"));
    q.Open();
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.RecNo(), 0);
    EXPECT_TRUE(q.FieldAt(0).IsNull());
}

// The typed readers take a fetched cell's text straight, and must give what its value gives: the
// cells that decode to another type (an unsigned past 64 bits, a bit, a zero date, text read as a
// number or a date field read as text) and the record being edited or written since open.
TEST_F(SqlQueryTest, TypedReadsOfAFetchedRowGiveWhatItsValueGives)
{
    // Grande is -(2^53 + 1), which a double would round, and Sem is 2^32 - 1, which a signed
    // 32-bit integer cannot hold. The second row has only a text of digits and NULLs.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome, Valor, Grande, Data, Hora, Momento, Ativo, Sem)"
                                       " VALUES (1, 'São', 12.30, -9007199254740993, '2024-03-05', '36:15:00.250',"
                                       " '2024-03-05 17:45:30.250', 1, 4294967295), (2, '42', NULL, NULL, NULL,"
                                       " NULL, NULL, NULL, NULL)"));
    SqlQuery q;
    q.setConnection(conn.get());
    // Enorme is 2^64 - 1, past a signed 64-bit integer, and so decodes to a double. NULLIF(1, 1)
    // is NULL, which makes SemData a date column with no date in any row.
    q.setSQL(QStringLiteral("SELECT Id, Nome, Valor, Grande, Data, Hora, Momento, Ativo, Sem,"
                            " CAST(18446744073709551615 AS UNSIGNED) AS Enorme,"
                            " CAST(NULLIF(1, 1) AS DATE) AS SemData FROM Tipos ORDER BY Id"));
    q.Open();
    // Looks the field up at every call, so it follows whatever record the query stands on.
    const auto f = [&q](const char* nome) -> Field& { return q.FieldByName(QLatin1String(nome)); };
    // A value already read gives AsString's text through fieldValueText, as the edit and display
    // texts take it, so that no caller decodes the same cell twice.
    const auto textosDoValor = [&q](const char* onde) {
        // Compares three readers of each field with the text made from its decoded value. It is
        // called on a fetched row, on the row of NULLs and on the row under edit, as these take
        // their value from different places.
        for (const auto& campo : q.Fields()) {
            const QString texto = fieldValueText(campo->Value(), campo->DataType());
            EXPECT_EQ(campo->AsString(), texto) << onde << ' ' << campo->FieldName().toStdString();
            EXPECT_EQ(campo->Text(), texto) << onde << ' ' << campo->FieldName().toStdString();
            EXPECT_EQ(campo->DisplayText(), texto) << onde << ' ' << campo->FieldName().toStdString();
        }
    };
    textosDoValor("first row");
    EXPECT_EQ(f("Id").AsInteger(), 1);
    EXPECT_EQ(f("Nome").AsString(), QStringLiteral("São"));
    EXPECT_EQ(f("Valor").AsCurrency(), *Currency::parse(std::string_view("12.3")));
    EXPECT_EQ(f("Grande").AsInt64(), -9007199254740993LL);
    EXPECT_EQ(f("Sem").AsInt64(), 4294967295LL);
    // Money counts ten-thousandths (a raw 35000 is 3.50 in a test below), so this value would need
    // about 9.0e19 of them, more than the 9.2e18 of a 64-bit integer. It must throw, not wrap
    // round.
    EXPECT_THROW(f("Grande").AsCurrency(), EConvertError) << "an integer past the money's range";
    EXPECT_EQ(f("Sem").AsCurrency(), Currency(std::int64_t(4294967295LL)));
    // As a double 2^64 - 1 rounds to 2^64; the literal rounds the same way, so the two compare
    // equal.
    EXPECT_EQ(f("Enorme").AsFloat(), 18446744073709551615.0);
    EXPECT_EQ(f("Enorme").AsString(), f("Enorme").Value().toString()) << "read as the double it decodes to";
    EXPECT_EQ(f("Ativo").AsInteger(), 1);
    EXPECT_EQ(f("Data").AsDateTime(), TDateTime::fromDate(2024, 3, 5));
    EXPECT_EQ(f("Data").AsString(), DateToStr(TDateTime::fromDate(2024, 3, 5))) << "a date's text is formatted";
    EXPECT_EQ(f("Momento").AsDateTime(), TDateTime::fromDateTime(2024, 3, 5, 17, 45, 30, 250));
    EXPECT_EQ(f("Hora").AsDateTime(), f("Hora").Value().toDateTime());
    EXPECT_GT(f("Hora").AsDateTime().value(), 1.5) << "36 hours";
    // A NULL date reads as a default TDateTime, just as the NULL numbers of the next row read as
    // zero.
    EXPECT_EQ(f("SemData").AsDateTime(), TDateTime());

    q.Next();
    textosDoValor("second row");
    EXPECT_EQ(f("Nome").AsInteger(), 42) << "text read as a number";
    EXPECT_EQ(f("Valor").AsCurrency(), Currency());
    EXPECT_EQ(f("Grande").AsInt64(), 0);
    EXPECT_EQ(f("Data").AsDateTime(), TDateTime());
    EXPECT_EQ(f("Data").AsString(), QString());

    // The record being edited, then written, reads its new values, not the fetched ones.
    q.First();
    // From here the values of record 1 come from the edit buffer, while the fetched cell still
    // says 'São' and 12.30.
    q.Edit();
    f("Nome").setAsString(QStringLiteral("Novo"));
    f("Valor").setAsCurrency(Currency(7));
    textosDoValor("edited");
    EXPECT_EQ(f("Nome").AsString(), QStringLiteral("Novo"));
    q.Post();
    // Moves off the record and back, so that the reads below come from the stored record and not
    // from anything kept since the edit. Id, left alone in the edit, must still be 1.
    q.Next();
    q.First();
    EXPECT_EQ(f("Nome").AsString(), QStringLiteral("Novo"));
    EXPECT_EQ(f("Valor").AsCurrency(), Currency(7));
    EXPECT_EQ(f("Id").AsInteger(), 1);
}

// A field copied from a fetched row takes what its own setters give for the source's AsString,
// AsCurrency or Value, a refusal included, whether the cell goes straight into the edit buffer or not,
// and its record, posted, keeps what the setters' record keeps; copied with others (FieldCopies, its
// conversion found on the first row and kept for the next), it takes the same.
TEST_F(SqlQueryTest, AFieldCopiedFromAFetchedRowTakesWhatItsSettersGive)
{
    // Numbers as texts and texts of numbers: a zero-filled column, codes with leading zeros and signs.
    conn->ExecuteDirect(QStringLiteral("ALTER TABLE Tipos ADD COLUMN Zero INT(5) ZEROFILL"));
    // The four rows mix NULL, the empty text, zero and values at the edges: 1e300 fits no integer
    // field, 123456 has one digit more than Zero's fill width of 5, and -900719925474099 just fits
    // money, about 9.0e18 ten-thousandths. Zero's 42 arrives as the text 00042.
    conn->ExecuteDirect(QStringLiteral(
        "INSERT INTO Tipos (Id, Nome, Valor, Taxa, Grande, Data, Hora, Momento, Ativo, Obs, Pequeno, Zero) VALUES"
        " (1, 'São Paulo da Serra', 12.35, 0.5, -900719925474099, '2024-03-05', '36:15:00.250',"
        " '2024-03-05 17:45:30.250', 1, '', 7, 42), (2, '42', -0.01, NULL, 5, NULL, '00:00:00', NULL, 0, NULL, NULL, "
        "0),"
        " (3, '', NULL, 1e300, NULL, '1899-12-30', NULL, '2024-01-01 00:00:00', NULL, '-007', -1, NULL),"
        " (4, NULL, 0, 2.5, 123, '2024-02-29', '08:00:00', '1999-12-31 23:59:59.999', 1, '12,5', 1, 123456)"));
    SqlReadOnlyQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Nome, Valor, Taxa, Grande, Data, Hora, Momento, Ativo, Obs, Pequeno, Zero"
                            " FROM Tipos ORDER BY Id"));
    q.Open();
    ClientDataSet d;
    const TFieldType tipos[] = {ftString, ftCurrency, ftInteger, ftLargeint, ftDate,
                                ftTime,   ftDateTime, ftBoolean, ftFloat,    ftMemo};
    // One destination for each type, named after the type's number. The text field holds 5
    // characters, so 'São Paulo da Serra', with 18, also tries what happens to a text too long for
    // its field.
    for (TFieldType t : tipos)
        d.FieldDefs().Add(QStringLiteral("F%1").arg(int(t)), t, t == ftString ? 5 : 0);
    d.CreateDataSet();
    // All that a copy leaves behind and that can be compared: the value during the edit, the
    // message of a refusal, and the value after the post. The two flags are kept apart because
    // QString's == takes a null text and an empty one as equal.
    struct Efeito {
        Variant valor;
        bool textoNulo = false;
        QString erro;
        Variant gravado;
        bool gravadoNulo = false;
    };
    // Each call appends a record of its own, runs one way of copying and posts. A refusal is
    // caught and the record posted all the same, so what a refused copy leaves in it is compared
    // too.
    const auto efeito = [&d](Field& destino, const std::function<void()>& copiar) {
        Efeito e;
        d.Append();
        try {
            copiar();
        } catch (const Exception& x) {
            e.erro = x.message();
        }
        // Read before the post, while the value is still that of the edit; the second reading,
        // after Post, shows what the record kept.
        e.valor = destino.Value();
        e.textoNulo = e.valor.get<QString>() && e.valor.get<QString>()->isNull();
        d.Post();
        e.gravado = destino.Value();
        e.gravadoNulo = e.gravado.get<QString>() && e.gravado.get<QString>()->isNull();
        return e;
    };
    int copias = 0;
    // One plan for each pair, so that a refusal in one does not stop another. With 10
    // destinations, source 2 and destination 3 share place 2 * 10 + 3 = 23.
    std::vector<FieldCopies> planos(q.Fields().size() * d.Fields().size());
    // The plans are filled once, before the first row, and the same ones serve all four rows. That
    // is what tries a conversion found on one row on the cells of the next.
    for (const auto& origem : q.Fields())
        for (const auto& destino : d.Fields())
            planos[std::size_t(origem->index()) * d.Fields().size() + std::size_t(destino->index())].add(*origem,
                                                                                                         *destino);
    for (q.First(); !q.Eof(); q.Next()) {
        for (const auto& origem : q.Fields()) {
            for (const auto& destino : d.Fields()) {
                const Field& o = *origem;
                Field& f = *destino;
                const Efeito copiado = efeito(f, [&] { f.setValueFrom(o); });
                const Efeito planejado = efeito(
                    f, [&] { planos[std::size_t(o.index()) * d.Fields().size() + std::size_t(f.index())].copy(); });
                // The reference both other copies are held to: a NULL clears, a text field takes
                // AsString, a money field AsCurrency, and the remaining types take the source's
                // Value. A change in how setValueFrom chooses must be made here as well.
                const Efeito esperado = efeito(f, [&] {
                    if (o.IsNull())
                        f.Clear();
                    else if (isStringType(f.DataType()))
                        f.setAsString(o.AsString());
                    else if (f.DataType() == ftCurrency)
                        f.setAsCurrency(o.AsCurrency());
                    else
                        f.setValue(o.Value());
                });
                // Names the pair and the row in each message, as hundreds of combinations pass
                // through the same checks.
                const std::string onde = o.FieldName().toStdString() + " -> " + f.FieldName().toStdString() + " row "
                                         + std::to_string(q.RecNo());
                EXPECT_EQ(copiado.erro, esperado.erro) << onde;
                EXPECT_TRUE(copiado.valor == esperado.valor) << onde << ": " << copiado.valor.toString().toStdString()
                                                             << " / " << esperado.valor.toString().toStdString();
                EXPECT_EQ(copiado.textoNulo, esperado.textoNulo) << onde;
                // The type is compared as well as the value, so a number kept under another type
                // would show even if the two compared equal.
                EXPECT_EQ(copiado.gravado.type(), esperado.gravado.type()) << onde << " posted";
                EXPECT_TRUE(copiado.gravado == esperado.gravado) << onde << " posted";
                EXPECT_EQ(copiado.gravadoNulo, esperado.gravadoNulo) << onde << " posted";
                EXPECT_EQ(planejado.erro, esperado.erro) << onde << " copied together";
                EXPECT_TRUE(planejado.valor == esperado.valor) << onde << " copied together";
                EXPECT_EQ(planejado.textoNulo, esperado.textoNulo) << onde << " copied together";
                EXPECT_EQ(planejado.gravado.type(), esperado.gravado.type()) << onde << " copied together, posted";
                EXPECT_TRUE(planejado.gravado == esperado.gravado) << onde << " copied together, posted";
                EXPECT_EQ(planejado.gravadoNulo, esperado.gravadoNulo) << onde << " copied together, posted";
                ++copias;
            }
        }
    }
    // Four rows, 11 source fields and 10 destinations make 440 copies. The count shows that no
    // loop ended early and left the checks above unmade.
    EXPECT_EQ(copias, 4 * 11 * 10);
}

// Fields copied together: the record's listeners and its calculated values hear of the copy once,
// a field with an event, a range or a flag of its own takes its copy as its setter takes it, and a
// value refused stops the copy there, the fields before it copied and the record still told.
TEST_F(SqlQueryTest, FieldsCopiedTogetherTellTheRecordOnceAndStopAtARefusal)
{
    // The third row is the one to be refused: its 300 is over the maximum of 100 set on Grande
    // below.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome, Valor, Grande) VALUES (1, 'um', 1.50, 10),"
                                       " (2, 'dois', 2.50, 20), (3, 'tres', 3.50, 300)"));
    const auto consulta = aberta(QStringLiteral("SELECT Id, Nome, Valor, Grande FROM Tipos ORDER BY Id"));
    SqlReadOnlyQuery& q = *consulta;
    ClientDataSet d;
    d.AddField(QStringLiteral("Id"), ftInteger);
    d.AddField(QStringLiteral("Nome"), ftString, 10);
    d.AddField(QStringLiteral("Valor"), ftCurrency);
    d.AddField(QStringLiteral("Grande"), ftLargeint);
    // Dobro has no source in the query; its value comes from OnCalcFields, which lets the test
    // count the calculations a copy causes.
    d.AddField(QStringLiteral("Dobro"), ftLargeint, 0, TFieldKind::Calculated);
    d.CreateDataSet();
    int calculos = 0, avisos = 0, avisosDoRegistro = 0, mudancas = 0;
    // Runs for each calculation of the record. Grande may still be empty then, in a record just
    // appended, so NULL is taken as 0.
    d.OnCalcFields = [&](DataSet& ds) {
        ++calculos;
        ds.FieldByName("Dobro").setAsInt64(ds.FieldByName("Grande").IsNull() ? 0
                                                                             : ds.FieldByName("Grande").AsInt64() * 2);
    };
    // The signal carries a field, or nullptr when it speaks of the whole record. Both are counted,
    // so that one notice in total and one for the record leave no room for a notice per field.
    QObject::connect(&d, &DataSet::recordChanged, [&](Field* f) {
        ++avisos;
        avisosDoRegistro += f == nullptr;
    });
    d.FieldByName("Nome").OnChange = [&mudancas](Field&) { ++mudancas; };
    d.FieldByName("Grande").setMaxValue(100);
    d.FieldByName("Grande").setMinValue(0);
    FieldCopies copias;
    // The pairs are copied in the order they are added. Grande comes last, so its refusal finds
    // the other three already copied.
    for (const char* c : {"Id", "Nome", "Valor", "Grande"})
        copias.add(q.FieldByName(c), d.FieldByName(c));
    // Stops before the third row, whose refusal is tried on its own further down.
    for (q.First(); q.RecNo() < 3; q.Next()) {
        d.Append();
        // Cleared after Append, so that only what the copy itself causes is counted.
        calculos = avisos = avisosDoRegistro = mudancas = 0;
        copias.copy();
        EXPECT_EQ(avisos, 1);
        EXPECT_EQ(avisosDoRegistro, 1);
        EXPECT_EQ(mudancas, 1) << "a field's own event hears its copy";
        EXPECT_TRUE(d.Modified());
        // Calculated values follow a record being inserted once there is a record before it.
        if (q.RecNo() == 2) {
            // On the second row Grande is 20, so Dobro is 40 after a single calculation, though
            // four fields were copied.
            EXPECT_EQ(calculos, 1);
            EXPECT_EQ(d.FieldByName("Dobro").AsInt64(), 40);
        }
        d.Post();
    }

    // Gives the message of the exception, or an empty text if there was none, so that two refusals
    // can be compared word for word.
    const auto erroDe = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& x) {
            return x.message();
        }
        return QString();
    };
    // The range refuses 300, as the setter does, with the fields before it copied.
    q.Last();
    d.Append();
    // Append may tell the listeners by itself; clearing here leaves only the notice of the copy
    // that stops.
    avisos = avisosDoRegistro = 0;
    QString erro = erroDe([&] { copias.copy(); });
    EXPECT_FALSE(erro.isEmpty());
    // The single field is copied in the same edit, straight after the failed copy, so the record
    // must still be open for changes.
    EXPECT_EQ(erro, erroDe([&] { d.FieldByName("Grande").setValueFrom(q.FieldByName("Grande")); }));
    EXPECT_EQ(avisosDoRegistro, 1) << "told of the fields copied before the refusal";
    EXPECT_EQ(d.FieldByName("Nome").AsString(), QStringLiteral("tres"));
    // The raw amount counts ten-thousandths: 35000 is the 3.50 of the third row.
    EXPECT_EQ(d.FieldByName("Valor").AsCurrency(), Currency::fromRaw(35000));
    d.Cancel();

    // A read-only field refuses its copy as setValueFrom does; outside an edit nothing is copied.
    d.FieldByName("Id").setReadOnly(true);
    q.First();
    d.Append();
    erro = erroDe([&] { copias.copy(); });
    EXPECT_FALSE(erro.isEmpty());
    // Id is the first pair, so the copy ends before any other field; its message must be that of
    // copying Id alone.
    EXPECT_EQ(erro, erroDe([&] { d.FieldByName("Id").setValueFrom(q.FieldByName("Id")); }));
    d.Cancel();
    d.FieldByName("Id").setReadOnly(false);
    // The Cancel above ended the edit, and the copy must refuse rather than open one by itself.
    EXPECT_THROW(copias.copy(), EDatabaseError) << "not editing";
    // Only the two posted records are there: the third row and the read-only attempt were
    // cancelled.
    EXPECT_EQ(d.RecordCount(), 2);

    // Pairs of other datasets are refused when added.
    ClientDataSet outro;
    outro.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    outro.CreateDataSet();
    // The pairs added earlier tie the plan to q and d. The first attempt has a foreign
    // destination, the second a foreign source.
    EXPECT_THROW(copias.add(q.FieldByName("Id"), outro.FieldByName("Id")), EDatabaseError);
    EXPECT_THROW(copias.add(outro.FieldByName("Id"), d.FieldByName("Id")), EDatabaseError);
}

// The room of a text copied into a record is taken by the next record's text of that field once the
// record is posted: each record keeps its own, longer or shorter, accented or not.
TEST_F(SqlQueryTest, CopiedTextsOfOneRecordAfterAnotherKeepTheirOwnCharacters)
{
    // Long, short, empty, NULL, accented, short and longest follow one another, so characters left
    // over from the text before would show in the one after.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome) VALUES (1, 'ABCDEFGHIJ'), (2, 'xy'), (3, ''),"
                                       " (4, NULL), (5, 'Açúcar'), (6, 'zz'), (7, 'KLMNOPQRSTUVWXYZ')"));
    SqlReadOnlyQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Id, Nome FROM Tipos ORDER BY Id"));
    q.Open();
    ClientDataSet d;
    d.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    d.FieldDefs().Add(QStringLiteral("Nome"), ftString, 12);
    d.CreateDataSet();
    // Keeps the records ordered by Id while they are posted, so the final walk comes out in the
    // order of the source rows.
    d.setIndexFieldNames(QStringLiteral("Id"));
    int mudancas = 0;
    // An event on Id only: that field must take its copy with the event fired, while Nome has none
    // and may go the shorter way.
    d.FieldByName("Id").OnChange = [&mudancas](Field&) { ++mudancas; };
    QString primeiro;
    for (q.First(); !q.Eof(); q.Next()) {
        d.Append();
        d.FieldByName("Id").setValueFrom(q.FieldByName("Id"));
        d.FieldByName("Nome").setValueFrom(q.FieldByName("Nome"));
        // A text the program holds while the record is posted stays its own.
        if (q.RecNo() == 1)
            primeiro = d.FieldByName("Nome").AsString();
        d.Post();
    }
    // Taken during the first record's edit and compared after six more texts passed through the
    // same field.
    EXPECT_EQ(primeiro, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(mudancas, 7) << "a field with an event hears every copy";
    QStringList nomes;
    // NULL is written as a word, because otherwise the third record's empty text and the fourth's
    // NULL would look alike.
    for (d.First(); !d.Eof(); d.Next())
        nomes << (d.FieldByName("Nome").IsNull() ? QStringLiteral("<null>") : d.FieldByName("Nome").AsString());
    // The last text has 16 letters and the field holds 12, so it ends at V.
    EXPECT_EQ(nomes.join(QLatin1Char('|')), QStringLiteral("ABCDEFGHIJ|xy||<null>|Açúcar|zz|KLMNOPQRSTUV"));
}

// Cells copied into an edit are kept as they were fetched until the post: a unique index still
// refuses a second record of the same key, an edit cancelled leaves the record as it was, a value
// set after the copy wins, and a record replaced while browsing takes nothing left of the edit before.
TEST_F(SqlQueryTest, CopiedCellsHeldUntilThePostObeyIndexesCancelsAndLaterValues)
{
    conn->ExecuteDirect(
        QStringLiteral("INSERT INTO Tipos (Id, Nome, Valor) VALUES (1, 'um', 1.50), (2, 'dois', NULL), (3, '', 3)"));
    const auto consulta = aberta(QStringLiteral("SELECT Id, Nome, Valor FROM Tipos ORDER BY Id"));
    SqlReadOnlyQuery& q = *consulta;
    TestClientDataSet d;
    d.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    d.FieldDefs().Add(QStringLiteral("Nome"), ftString, 10);
    d.FieldDefs().Add(QStringLiteral("Valor"), ftCurrency);
    d.CreateDataSet();
    // The third argument makes the index unique, which the repeated key below relies on for its
    // refusal.
    d.AddIndex(QStringLiteral("PorId"), QStringLiteral("Id"), true);
    d.setIndexName(QStringLiteral("PorId"));
    // Copies the row q stands on into the record d is editing; moving q between calls is how the
    // test picks another source row.
    const auto copiar = [&] {
        for (const char* c : {"Id", "Nome", "Valor"})
            d.FieldByName(c).setValueFrom(q.FieldByName(c));
    };
    // Lists all records as text and leaves d at its end, so the steps that follow a call place the
    // cursor again before they edit.
    const auto registros = [&d] {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName("Id").AsString() + QLatin1Char(' ') + d.FieldByName("Nome").AsString() + QLatin1Char(' ')
                     + (d.FieldByName("Valor").IsNull() ? QStringLiteral("<null>") : d.FieldByName("Valor").AsString());
        return r.join(QLatin1Char('|'));
    };
    for (q.First(); !q.Eof(); q.Next()) {
        d.Append();
        copiar();
        EXPECT_EQ(d.FieldByName("Id").AsInteger(), q.FieldByName("Id").AsInteger()) << "read before the post";
        d.Post();
    }
    // Record 3 shows two spaces because its name is empty, and amounts are written with a decimal
    // comma.
    EXPECT_EQ(registros(), QStringLiteral("1 um 1,5|2 dois <null>|3  3"));

    q.First();
    d.Append();
    copiar();
    // The copied Id has to be compared with the index although it was not set through a setter.
    // The refused record stays in edit, hence the Cancel after it.
    EXPECT_THROW(d.Post(), EDatabaseError) << "the key of record 1 again";
    d.Cancel();

    d.First();
    d.Edit();
    // Moves the source to the second row while d edits its first record, so a copy that takes
    // effect is visible.
    q.Next();
    d.FieldByName("Nome").setValueFrom(q.FieldByName("Nome"));
    EXPECT_EQ(d.FieldByName("Nome").AsString(), QStringLiteral("dois"));
    d.Cancel();
    EXPECT_EQ(registros(), QStringLiteral("1 um 1,5|2 dois <null>|3  3")) << "after the cancelled edit";

    d.First();
    d.Edit();
    // The copied 'dois' is overwritten by 'UM' before the post, and the later one must win. Valor
    // is copied from a NULL, which must replace the 1.50 that was there.
    d.FieldByName("Nome").setValueFrom(q.FieldByName("Nome"));
    d.FieldByName("Nome").setAsString(QStringLiteral("UM"));
    d.FieldByName("Valor").setValueFrom(q.FieldByName("Valor"));
    d.Post();
    EXPECT_EQ(registros(), QStringLiteral("1 UM <null>|2 dois <null>|3  3"));

    d.Last();
    d.replace(d.RecNo() - 1, {Variant(9), Variant(QStringLiteral("nove")), Variant(Currency(9))});
    // Had anything stayed from the edit posted before, 'dois' or the NULL amount would appear in
    // the third record.
    EXPECT_EQ(registros(), QStringLiteral("1 UM <null>|2 dois <null>|9 nove 9"));
}

// The current record's row is found once per move and its cells read in place: every change that
// leaves the cursor on the same record number (a post, a delete, an insert before it, a refresh, a
// new statement) and every read of another row by a view must give the record's own values.
TEST_F(SqlQueryTest, TheCurrentRowsCellsFollowEveryChangeUnderTheCursor)
{
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome, Valor) VALUES (1, 'um', 1.50), (2, 'dois', 2.50),"
                                       " (3, 'tres', NULL)"));
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Id, Nome, Valor FROM Tipos ORDER BY Id"));
    q.Open();
    // The three references are taken once and used through every change below. After the statement
    // itself changes, the test asks for its fields anew and does not touch these.
    Field& id = q.FieldByName("Id");
    Field& nome = q.FieldByName("Nome");
    Field& valor = q.FieldByName("Valor");
    // Reads the three cells through different readers, so each call checks an integer, a text and
    // an amount. A NULL amount is written as 0.
    const auto linha = [&] {
        return QString::number(id.AsInteger()) + QLatin1Char(' ') + nome.AsString() + QLatin1Char(' ')
               + valor.AsCurrency().toString();
    };
    EXPECT_EQ(linha(), QStringLiteral("1 um 1.5"));
    // A view reads the other rows in between; the current one still answers for itself.
    EXPECT_EQ(q.ViewText(1, nome), QStringLiteral("dois"));
    // View rows count from 0, so row 2 is the third record, whose NULL amount gives an empty text
    // and not 0.
    EXPECT_EQ(q.ViewText(2, valor), QString());
    EXPECT_EQ(linha(), QStringLiteral("1 um 1.5"));

    q.Edit();
    nome.setAsString(QStringLiteral("UM"));
    EXPECT_EQ(nome.AsString(), QStringLiteral("UM"));
    q.Cancel();
    EXPECT_EQ(linha(), QStringLiteral("1 um 1.5")) << "after a cancelled edit";
    // The same cells are edited again after the cancel, this time posted: the cursor has not
    // moved, yet the amount must now come from the written record.
    q.Edit();
    valor.setAsCurrency(Currency(9));
    q.Post();
    EXPECT_EQ(linha(), QStringLiteral("1 um 9")) << "the posted record, at the same place";

    q.Next();
    EXPECT_EQ(linha(), QStringLiteral("2 dois 2.5"));
    // The new record goes in before the current one: it takes number 2 and 'dois' moves to 3. Its
    // Valor was never set and shows as 0.
    q.Insert();
    id.setAsInteger(10);
    nome.setAsString(QStringLiteral("dez"));
    q.Post();
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(linha(), QStringLiteral("10 dez 0")) << "inserted in place of the record read before";
    q.Next();
    EXPECT_EQ(linha(), QStringLiteral("2 dois 2.5"));
    // The records are now 1, 10, 2 and 3. Deleting the third brings id 3 to its place, so the
    // number stays 3 while the cells must change.
    q.Delete();
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_EQ(linha(), QStringLiteral("3 tres 0")) << "the record after the deleted one, at its number";
    // Back to record 2, id 10, and that is deleted too: id 3 moves from number 3 to number 2.
    q.Prior();
    q.Delete();
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(linha(), QStringLiteral("3 tres 0"));

    // Changed through the connection, so the query knows nothing of it until Refresh. The table
    // now holds only ids 1 and 3, as the deletes were written to it.
    conn->ExecuteDirect(QStringLiteral("UPDATE Tipos SET Nome = 'TRES' WHERE Id = 3"));
    q.Refresh();
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(linha(), QStringLiteral("3 TRES 0")) << "read again at the same number";

    // The columns change places and the order is reversed: a column position or row kept from the
    // old statement would give another pair than TRES and 3.
    q.setSQL(QStringLiteral("SELECT Nome, Id FROM Tipos ORDER BY Id DESC"));
    q.Open();
    EXPECT_EQ(q.FieldAt(0).AsString() + q.FieldAt(1).AsString(), QStringLiteral("TRES3")) << "a new statement";
}

// A scroll tells a listener of the record, also one that connected after rows were read without it.
TEST_F(SqlQueryTest, AScrollTellsTheRecordsListenersOnlyOnceThereAreAny)
{
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('a'), ('b'), ('c')"));
    SqlReadOnlyQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Nome FROM Tipos ORDER BY Nome"));
    q.Open();
    // A move with nobody listening comes first, so that the listener connected below joins a query
    // that has already moved.
    q.Next();
    int heard = 0;
    const auto c = QObject::connect(&q, &DataSet::recordChanged, [&](Field* f) {
        EXPECT_EQ(f, nullptr);
        ++heard;
    });
    q.Next();
    EXPECT_EQ(heard, 1);
    q.First();
    EXPECT_EQ(heard, 2);
    // Without listeners again, the move below must leave the count at 2.
    QObject::disconnect(c);
    q.Next();
    EXPECT_EQ(heard, 2);
    // Quiet controls are still told once when they follow again.
    QObject::connect(&q, &DataSet::recordChanged, [&] { ++heard; });
    // With the controls disabled the move is silent, and EnableControls makes up for it with a
    // single call: 2 becomes 3.
    q.DisableControls();
    q.Next();
    q.EnableControls();
    EXPECT_EQ(heard, 3);
}

// A reader of many cells decodes each text into the same buffer: every cell comes out whole
// whatever the one before held, as its value's text.
TEST_F(SqlQueryTest, TextCellsDecodeIntoAReusedTextAsTheirValues)
{
    // A long text is followed by shorter and empty ones, and one Obs has a zero character in the
    // middle, which a reader going by the terminator and not by the length would cut to 'a'.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome, Obs) VALUES (1, 'PASSAGEIRO NUMERO 1', 'x'),"
                                       " (2, 'São José', ''), (3, 'AB', CONCAT('a', CHAR(0), 'b')),"
                                       " (4, NULL, 'fim')"));
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Id, Nome, Obs FROM Tipos ORDER BY Id"));
    q.Open();
    // Declared outside the loops on purpose: every cell is decoded into this one text, over what
    // the cell before left there.
    QString texto;
    for (q.First(); !q.Eof(); q.Next())
        for (const char* nome : {"Nome", "Obs"}) {
            Field& f = q.FieldByName(QLatin1String(nome));
            SqlCell cell;
            ASSERT_TRUE(q.fieldCell(f, cell));
            // The result says whether there was a text: false for a NULL cell, in which case the
            // buffer is not looked at.
            const bool lido = decodeSqlString(cell, texto);
            EXPECT_EQ(lido, !f.IsNull()) << nome << " of row " << q.FieldByName(QStringLiteral("Id")).AsInteger();
            if (lido) {
                EXPECT_EQ(texto, f.Value().toString()) << nome;
                // An empty cell must give an empty text that is not null, as a null QString is how
                // the absence of a text is told elsewhere.
                EXPECT_FALSE(texto.isNull());
            }
        }
    q.First();
    SqlCell cell;
    ASSERT_TRUE(q.fieldCell(q.FieldByName(QStringLiteral("Id")), cell));
    EXPECT_FALSE(decodeSqlString(cell, texto)) << "a number is no text cell";
}

// Reads seven rows through two readers that remember the last cell, and counts how often each
// calls the function it was given.
TEST_F(SqlQueryTest, ARepeatedTextIsDecodedOnlyWhenItsBytesChange)
{
    // A NULL between equal texts, a text that only differs by its length, and the same text again.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome) VALUES (1, 'CURITIBA'), (2, 'CURITIBA'),"
                                       " (3, NULL), (4, NULL), (5, 'CURITIBA'), (6, 'CURITIBA '), (7, 'CURITIBA')"));
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Nome FROM Tipos ORDER BY Id"));
    q.Open();
    // Keeps the last result between calls, so it has to live outside the loop and serve a single
    // field.
    RepeatedText nome;
    // A value of its own type: a NULL is made again as well, whatever it gave.
    RepeatedCell<qsizetype> tamanho;
    int decodificados = 0, medidos = 0;
    QStringList lidos;
    for (q.First(); !q.Eof(); q.Next()) {
        const Field& campo = q.FieldByName(QStringLiteral("Nome"));
        // The function runs only when the cell differs from the one before; otherwise read gives
        // back the result it kept. The counter inside therefore counts decodings and not rows.
        const Variant& v = nome.read(q, campo, [&](const Field& f) {
            ++decodificados;
            return f.IsNull() ? Variant::null() : Variant(f.AsString());
        });
        // Joins the text and its length for each row. The length comes from the second reader,
        // which keeps its own last cell, so neither hides a mistake of the other.
        lidos << (v.isNull() ? QStringLiteral("<null>") : v.toString()) + u':'
                     + QString::number(tamanho.read(q, campo, [&](const Field& f) {
                           ++medidos;
                           return f.AsString().size();
                       }));
    }
    EXPECT_EQ(lidos.join(u'|'),
              QStringLiteral("CURITIBA:8|CURITIBA:8|<null>:0|<null>:0|CURITIBA:8|CURITIBA :9|CURITIBA:8"));
    // Rows 1, 3, 4, 5, 6 and 7 are decoded. Row 4 is a NULL after a NULL, row 5 follows a NULL,
    // and rows 6 and 7 differ from the row before by one space.
    EXPECT_EQ(decodificados, 6) << "only the second row repeats the bytes of the row before";
    EXPECT_EQ(medidos, 6);
}

// A fetched cell tells whether it is null without being decoded, and must tell what its value
// tells: every type with and without a value, an empty text, a zero and an unreadable date, and
// the record being edited.
TEST_F(SqlQueryTest, NullOfAFetchedCellIsTheNullOfItsValue)
{
    // The first row gives every column a value that is empty or zero wherever the type has one,
    // the easiest to mistake for NULL; the second leaves all but Id NULL.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome, Valor, Taxa, Grande, Data, Hora, Momento, Ativo,"
                                       " Foto, Obs, Pequeno, Sem) VALUES (1, '', 0, 0, 0, '2024-03-05', '00:00:00',"
                                       " '2024-03-05 00:00:00', 0, '', '', 0, 0), (2, NULL, NULL, NULL, NULL, NULL,"
                                       " NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT *, CAST('0000-00-00' AS DATE) AS Zero, CAST('2024-13-45' AS DATE) AS Invalida,"
                            " IF(Id = 1, 'x', NULL) AS Texto FROM Tipos ORDER BY Id"));
    q.Open();
    // The flag goes with the row: false on the first, which has values, and true on the second.
    for (const bool segunda : {false, true}) {
        for (int i = 0; i < q.FieldCount(); ++i) {
            const Field& f = q.FieldAt(i);
            EXPECT_EQ(f.IsNull(), f.Value().isNullOrUnassigned()) << f.FieldName().toStdString() << " " << segunda;
            // These three do not turn null with the second row: Id has a value in both, and the
            // two dates are the same constant in each row. They are held only to their own decoded
            // value.
            if (f.FieldName() != QLatin1String("Id") && f.FieldName() != QLatin1String("Zero")
                && f.FieldName() != QLatin1String("Invalida")) {
                EXPECT_EQ(f.IsNull(), segunda) << f.FieldName().toStdString();
            }
        }
        q.Next();
    }
    q.First();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("Zero")).IsNull());
    q.Edit();
    // The fetched cell under the edit still has its empty text, so an answer taken from it would
    // say not null.
    q.FieldByName(QStringLiteral("Nome")).Clear();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("Nome")).IsNull()) << "the edit's value, not the fetched cell";
    q.Cancel();
    EXPECT_FALSE(q.FieldByName(QStringLiteral("Nome")).IsNull());
}

// A reader of many rows reads a query's records in place: a fetched row's cells decode to the
// row's view values, a record written since holds them as values, and the record being edited is
// not read there at all.
TEST_F(SqlQueryTest, AKeptRowHoldsWhatItsViewValuesHold)
{
    // Names, amounts and dates appear both with a value and as NULL, so the cells of a kept row
    // are decoded in each form.
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome, Valor, Data, Momento) VALUES (1, 'São', 12.30,"
                                       " '2024-03-05', '2024-03-05 17:45:30.250'), (2, NULL, NULL, NULL, NULL),"
                                       " (3, 'x', -0.01, '2026-02-28', NULL)"));
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Id, Nome, Valor, Data, Momento, CAST('0000-00-00' AS DATE) AS Zero FROM Tipos"
                            " ORDER BY Id"));
    q.Open();
    // Checks every row of the view. viva is the row under edit, which must not be given, and
    // escrita the row that must come as values instead of cells; -1 stands for no such row.
    const auto conferir = [&q](const char* quando, int viva, int escrita) {
        for (int row = 0; row < q.ViewRowCount(); ++row) {
            KeptRow kept;
            const bool emMemoria = q.ViewKeptRow(row, kept);
            EXPECT_EQ(emMemoria, row != viva) << quando << " row " << row;
            if (!emMemoria)
                continue;
            EXPECT_EQ(kept.values != nullptr, row == escrita) << quando << " row " << row;
            for (const auto& f : q.Fields()) {
                // A field's index is not used directly: place says where that field is in the kept
                // row, whether among its cells or its values. Below zero it would have no place
                // there.
                const int place = kept.place(f->index());
                ASSERT_GE(place, 0) << quando;
                Variant v;
                // Only one of the two forms is filled: values for a record written since the open,
                // otherwise cells, which are decoded with their column's type.
                if (kept.values) {
                    v = kept.values[place];
                } else {
                    SqlCell cell;
                    kept.cells.cell(std::uint32_t(place), cell);
                    v = decodeSqlCell(*cell.column, cell.data, cell.length);
                }
                EXPECT_EQ(v, q.ViewValue(row, *f)) << quando << " row " << row << ' ' << f->FieldName().toStdString();
            }
        }
    };
    // Puts the cursor on the second record, which is view row 1, the number given for the edited
    // and the written row below.
    q.Next();
    conferir("fetched", -1, -1);
    q.Edit();
    q.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Novo"));
    conferir("editing", 1, -1);
    q.Post();
    conferir("written", -1, 1);
    KeptRow fora;
    // Rows count from 0, so the row count is one past the last; the call answers false there.
    EXPECT_FALSE(q.ViewKeptRow(q.ViewRowCount(), fora));
}

// Appends, edits and deletes through a query over a join, and after the edit and the delete asks
// the server with a second query, as q's own records would agree with themselves in any case.
TEST_F(SqlQueryTest, AnUpdatableQueryWritesBackTheRowsOfItsTable)
{
    conn->ExecuteDirect(
        QStringLiteral("CREATE TABLE IF NOT EXISTS Grupo (Id INT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(20))"));
    conn->ExecuteDirect(QStringLiteral("DELETE FROM Grupo"));
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Grupo (Id, Nome) VALUES (7, 'Sete')"));
    SqlQuery q;
    q.setConnection(conn.get());
    // The condition names a constant, so the single Grupo row joins every Tipos row. The column
    // called Grupo is the only one that belongs to the other table.
    q.setSQL(QStringLiteral("SELECT Tipos.Id, Tipos.Nome, Tipos.Valor, Tipos.Data, Grupo.Nome AS Grupo"
                            " FROM Tipos LEFT JOIN Grupo ON Grupo.Id = 7 ORDER BY Tipos.Id"));
    q.Open();
    // The name is lowered before comparing, so the test does not depend on the letter case in
    // which the server reports it.
    EXPECT_EQ(q.UpdateTable().toLower(), QStringLiteral("kytest.tipos"));
    q.Append();
    q.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("novo"));
    // Amount and date are given as typed text, with a decimal comma and the day first; the check
    // below reads them as 10.5 and 5 March.
    q.FieldByName(QStringLiteral("Valor")).setAsString(QStringLiteral("10,50"));
    q.FieldByName(QStringLiteral("Data")).setAsString(QStringLiteral("05/03/2024"));
    // Belongs to the joined table, so it must be left out of what is written; the row read from
    // Grupo further down must still say 'Sete'.
    q.FieldByName(QStringLiteral("Grupo")).setAsString(QStringLiteral("ignorado"));
    q.Post();
    // Id was not set: the number the server gave must be in the record after the post, since the
    // edit and delete that follow have to find the row by it.
    const int id = q.FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(q.RecordCount(), 1);

    q.Edit();
    q.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("mudado"));
    q.Post();

    SqlReadOnlyQuery check;
    check.setConnection(conn.get());
    check.setSQL(QStringLiteral("SELECT Nome, Valor, Data FROM Tipos WHERE Id = :Id"));
    check.ParamByName(QStringLiteral("Id")).setAsInteger(id);
    check.Open();
    EXPECT_EQ(check.FieldAt(0).AsString(), QStringLiteral("mudado"));
    EXPECT_EQ(check.FieldAt(1).AsCurrency(), *Currency::parse(std::string_view("10.5")));
    EXPECT_EQ(check.FieldAt(2).AsDateTime(), TDateTime::fromDate(2024, 3, 5));
    check.Close();
    // The joined table was not touched.
    SqlRunInfo info;
    const auto grupo = conn->run(QStringLiteral("SELECT Nome FROM Grupo"), {}, info);
    ASSERT_GE(grupo->rowCount(), 1);
    EXPECT_EQ(grupo->value(0, 0).toString(), QStringLiteral("Sete"));

    q.Delete();
    EXPECT_EQ(q.RecordCount(), 0);
    // Opened again after Close without setting Id, so the earlier value is bound once more and the
    // same row is looked for.
    check.Open();
    EXPECT_EQ(check.RecordCount(), 0);
}

// Records every event as text, so that both their order and the ones that must not happen are
// checked by a single list.
TEST_F(SqlQueryTest, EditEventsRequiredFieldsAndCancel)
{
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('x')"));
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("SELECT Id, Nome FROM Tipos"));
    QStringList events;
    q.BeforePost = [&](DataSet&) { events << QStringLiteral("BeforePost"); };
    q.AfterPost = [&](DataSet&) { events << QStringLiteral("AfterPost"); };
    q.AfterOpen = [&](DataSet&) { events << QStringLiteral("AfterOpen"); };
    q.Open();
    // Set after Open, when the fields of the statement are there to be found.
    q.FieldByName(QStringLiteral("Nome")).setRequired(true);
    q.FieldByName(QStringLiteral("Nome")).OnChange = [&](Field& f) {
        events << QStringLiteral("Change:") + f.AsString();
    };
    // The cancelled edit still leaves 'Change:y' in the list, since the change had been made; the
    // cancel itself adds nothing.
    q.Edit();
    q.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("y"));
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("x"));
    q.Edit();
    q.FieldByName(QStringLiteral("Nome")).Clear();
    // The required field is checked after BeforePost has run and before AfterPost, and the record
    // stays in edit so that the value can be corrected and posted again.
    EXPECT_THROW(q.Post(), EDatabaseError);
    EXPECT_EQ(q.State(), TDataSetState::dsEdit);
    q.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("z"));
    q.Next(); // leaving the record posts it
    EXPECT_EQ(q.State(), TDataSetState::dsBrowse);
    // Clear appears as 'Change:' with no text. The first BeforePost is that of the refused post,
    // so no AfterPost follows it; the second pair comes from Next. There is only one AfterOpen, as
    // Refresh is called later.
    EXPECT_EQ(events,
              (QStringList{"AfterOpen", "Change:y", "Change:", "BeforePost", "Change:z", "BeforePost", "AfterPost"}));
    // Reads the row from the server again, which shows that 'z' was written and not just kept in
    // the query.
    q.Refresh();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("z"));
}

// The protocol allows no new statement while results of the last are unread, so a query that keeps
// only the first result must still take the others off the connection.
TEST_F(SqlQueryTest, ResultsOfAProcedureAreDrainedSoTheNextStatementRuns)
{
    // The procedure stays in the database after the test, so one left by an earlier run is dropped
    // before it is made.
    conn->ExecuteDirect(QStringLiteral("DROP PROCEDURE IF EXISTS DoisResultados"));
    conn->ExecuteDirect(
        QStringLiteral("CREATE PROCEDURE DoisResultados(IN n INT) BEGIN SELECT n AS A; SELECT n + 1 AS B; END"));
    SqlReadOnlyQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("CALL DoisResultados(:n)"));
    q.ParamByName(QStringLiteral("n")).setAsInteger(41);
    q.Open();
    // The first result has 41 and the second 42; the query shows the first.
    EXPECT_EQ(q.FieldAt(0).AsInteger(), 41);
    q.Close();
    q.setSQL(QStringLiteral("CALL DoisResultados(1)"));
    // The same call without a parameter and through ExecSQL, which keeps no rows: both of its
    // results must be read off as well, or the SELECT below would fail.
    q.ExecSQL();
    q.setSQL(QStringLiteral("SELECT 42"));
    q.Open();
    EXPECT_EQ(q.FieldAt(0).AsInteger(), 42);
}

// Covers a statement the server refuses, after which the connection must go on, and a login it
// refuses, after which there must be none.
TEST_F(SqlQueryTest, ServerErrorsCarryThePrefixTheHandlerRewrites)
{
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome) VALUES (1, 'a')"));
    try {
        conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Id, Nome) VALUES (1, 'b')"));
        FAIL() << "duplicate key accepted";
    } catch (const ESqlError& e) {
        // 1062 is the server's code for a duplicate key. Such an error is the statement's alone,
        // so ConnectionLost must be false.
        EXPECT_EQ(e.ErrorCode(), 1062);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("SQL Error: Duplicate entry '1' for key")));
        EXPECT_FALSE(e.ConnectionLost());
    }
    // The connection stays usable after an error.
    EXPECT_EQ(conn->ExecuteDirect(QStringLiteral("UPDATE Tipos SET Nome = 'c' WHERE Id = 1")), 1);

    // Uses a connection of its own, as a failed login on conn would leave the rest of the fixture
    // without one.
    SqlConnection bad;
    SqlConnectionParams p = KyTestDb::instance().params();
    p.user = QStringLiteral("ninguem");
    p.password = QStringLiteral("errada");
    bad.setParams(p);
    EXPECT_THROW(bad.Connect(), ESqlError);
    EXPECT_FALSE(bad.Connected());
}

TEST_F(SqlQueryTest, TheTraceShowsEachStatementOnceAsWrittenAndStaysAfterAFailure)
{
    QStringList traced;
    conn->OnTrace = [&](const QString& sql) { traced << sql; };
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("INSERT INTO Tipos (Id, Nome) VALUES (:Id, :Nome)"));
    // The values are kept by the query, so the second ExecSQL sends the same Id again, and that is
    // what makes it fail.
    q.bind({{"Id", 1}, {"Nome", QStringLiteral("a")}});
    q.ExecSQL();
    EXPECT_THROW(q.ExecSQL(), ESqlError) << "a duplicate key";
    ASSERT_TRUE(conn->OnTrace) << "the failed statement took the trace with it";
    conn->ExecuteDirect(QStringLiteral("DELETE FROM Tipos"));
    // Both runs are there, the failed one included, each with its :Id and :Nome as written in the
    // query and not with the marks sent to the server.
    EXPECT_EQ(traced, (QStringList{q.SQL(), q.SQL(), QStringLiteral("DELETE FROM Tipos")}));
}

TEST_F(SqlQueryTest, TheValueTraceShowsTheMarkedStatementWithItsValuesInOrder)
{
    QStringList traced;
    // The parameters come as pointers, so the callback takes their texts at once and keeps no
    // pointer.
    conn->OnTraceValues = [&](const QString& sql, const std::vector<const Param*>& values) {
        QStringList v;
        for (const Param* p : values)
            v << p->AsString();
        traced << sql + QStringLiteral(" | ") + v.join(QLatin1Char(','));
    };
    SqlQuery q;
    q.setConnection(conn.get());
    q.setSQL(QStringLiteral("INSERT INTO Tipos (Nome, Id) VALUES (:Nome, :Id)"));
    // Bound by name and in the opposite order to the statement's: the trace must follow the marks,
    // Nome first, which gives 'b,2'. A statement with no parameters is traced too, with an empty
    // list.
    q.bind({{"Id", 2}, {"Nome", QStringLiteral("b")}});
    q.ExecSQL();
    conn->ExecuteDirect(QStringLiteral("DELETE FROM Tipos"));
    conn->OnTraceValues = nullptr;
    EXPECT_EQ(traced, (QStringList{QStringLiteral("INSERT INTO Tipos (Nome, Id) VALUES (?, ?) | b,2"),
                                   QStringLiteral("DELETE FROM Tipos | ")}));
}

// A statement run again reads its result as it is now, sent as text or prepared, after its table
// changed under it; a text changed after it was sent is sent as it is now.
TEST_F(SqlQueryTest, ARepeatedStatementReadsItsResultAsItIsNow)
{
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "text");
        conn->ExecuteDirect(QStringLiteral("DROP TABLE IF EXISTS Mudada"));
        conn->ExecuteDirect(QStringLiteral("CREATE TABLE Mudada (A INT, B VARCHAR(5))"));
        conn->ExecuteDirect(QStringLiteral("INSERT INTO Mudada VALUES (1, '12')"));
        const QString texto =
            prepared ? QStringLiteral("SELECT * FROM Mudada WHERE A = :A") : QStringLiteral("SELECT * FROM Mudada");
        QStringList vistos;
        // The empty text means no change on the first pass. Each later pass alters the type of B
        // and then runs the very same statement, so a column description kept from before would be
        // wrong.
        for (const char* mudanca :
             {"", "ALTER TABLE Mudada MODIFY B DECIMAL(9,2)", "ALTER TABLE Mudada MODIFY B VARCHAR(8)"}) {
            if (*mudanca)
                conn->ExecuteDirect(QString::fromLatin1(mudanca));
            // A new query each time: anything remembered about the statement could only be in the
            // connection, which all the passes share.
            SqlReadOnlyQuery q;
            q.setConnection(conn.get());
            q.setSQL(texto);
            if (prepared)
                q.ParamByName("A").setAsInteger(1);
            q.Open();
            const Field& b = q.FieldAt(1);
            vistos << QStringLiteral("%1 %2 %3 %4")
                          .arg(b.FieldName())
                          .arg(int(b.DataType()))
                          .arg(b.Size())
                          .arg(b.AsString());
        }
        // The size is the length for a text and the number of decimals for a DECIMAL. On the last
        // pass the column is text made from a DECIMAL(9,2), so it reads 12.00 where the number
        // itself read 12.
        EXPECT_EQ(vistos, (QStringList{QStringLiteral("B %1 5 12").arg(int(ftString)),
                                       QStringLiteral("B %1 2 12").arg(int(ftBCD)),
                                       QStringLiteral("B %1 8 12.00").arg(int(ftString))}));
    }
    conn->ExecuteDirect(QStringLiteral("DROP TABLE Mudada"));

    // Joined at run time, so the text owns its characters and can be changed in place further
    // down.
    QString texto = QStringLiteral("SELECT ") + QString::number(1);
    const auto valor = [this](const QString& sql) {
        int v = 0;
        // The cell points to bytes with a length, which are copied into a QByteArray before the
        // conversion, so nothing relies on a terminator.
        conn->readFirstCell(sql, [&v](const SqlCell* c) { v = QByteArray(c->data, int(c->length)).toInt(); });
        return v;
    };
    for (int vez = 0; vez < 2; ++vez) {
        // A second holder of the same characters while the statement is sent, which lasts only for
        // this pass.
        const QString outro = texto;
        EXPECT_EQ(valor(texto), 1);
    }
    // 'SELECT ' takes places 0 to 6, so place 7 is the digit. The length stays the same:
    // recognising a repeated text by its length or place in memory alone would answer 1 again.
    texto[7] = u'2';
    EXPECT_EQ(valor(texto), 2);
    texto.replace(7, 1, QStringLiteral("3"));
    EXPECT_EQ(valor(texto), 3);
}

// Follows a transaction whose connection dies: the statement fails, nothing is committed, and the
// connection takes no further work until the caller rolls back.
TEST_F(SqlQueryTest, AConnectionKilledMidTransactionFailsAndCommitsNothing)
{
    auto other = KyTestDb::instance().connect(QStringLiteral("kytest"));
    conn->StartTransaction();
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('perdido')"));
    // Killed from the second connection by the server's number for conn, at a moment when conn is
    // idle, so conn finds out only with its next statement.
    other->ExecuteDirect(QStringLiteral("KILL ") + QString::number(conn->ThreadId()));

    bool lostSignal = false;
    QObject::connect(conn.get(), &SqlConnection::connectionLost, [&] { lostSignal = true; });
    try {
        conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('depois')"));
        FAIL() << "statement on a killed connection succeeded";
    } catch (const ESqlError& e) {
        EXPECT_TRUE(e.ConnectionLost()) << e.ErrorCode();
    }
    EXPECT_TRUE(lostSignal);
    EXPECT_FALSE(conn->Connected());
    EXPECT_TRUE(conn->InTransaction()); // still the caller's, and failed
    // The server has already undone the work, so a Commit that passed quietly would tell the
    // caller that lost rows were saved.
    EXPECT_THROW(conn->Commit(), EDatabaseError);
    EXPECT_FALSE(conn->Ping());

    SqlRunInfo info;
    // Counted from the other connection: 0 means that 'perdido' went with the killed session.
    EXPECT_EQ(other->run(QStringLiteral("SELECT COUNT(*) FROM Tipos"), {}, info)->value(0, 0).toInt(), 0);
    // A reconnection does not let the rest of the unit of work run in autocommit.
    conn->Reconnect();
    EXPECT_TRUE(conn->Ping());
    // The new session knows of no transaction and would commit this row at once, while the caller
    // still believes it is in one. It is refused until Rollback, after which 'novo' goes in
    // normally.
    EXPECT_THROW(conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('sozinho')")), EDatabaseError);
    EXPECT_NO_THROW(conn->Rollback());
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('novo')")), 1);
}

TEST_F(SqlQueryTest, EscapedLiteralsReadBackUnchanged)
{
    QString all;
    // Every code from 0 to 0x1FFF, control characters and the zero included. The range ends well
    // below the surrogates, so each code is a whole character by itself.
    for (char16_t c = 0; c < 0x2000; ++c)
        all += QChar(c);
    all += QString::fromUtf8("🚌\\'\"");
    SqlRunInfo info;
    // The text goes inside the statement as a literal and not as a parameter, so the quoting alone
    // must keep it whole.
    auto r = conn->run(QStringLiteral("SELECT ") + conn->QuotedString(all), {}, info);
    EXPECT_EQ(r->value(0, 0).toString(), all);
}

// A prepared statement's dates and times come as parts and are written out as the server's text
// protocol writes them (fractions always to the microsecond): both paths read the same values,
// signs, long hours and fractions included.
TEST_F(SqlQueryTest, PreparedDatesAndTimesReadAsTheServersText)
{
    // Limits and odd shapes: the first and last years, two decimals of a second, 838:59:59, which
    // is the longest TIME, and negative times, one of them under a minute, where the sign cannot
    // rest on the hours.
    const char* const valores[] = {"CAST('2024-03-05' AS DATE)",
                                   "CAST('0001-01-01' AS DATE)",
                                   "CAST('9999-12-31 23:59:59.999999' AS DATETIME(6))",
                                   "CAST('2024-03-05 07:08:09' AS DATETIME)",
                                   "CAST('2024-03-05 07:08:09.05' AS DATETIME(2))",
                                   "CAST('-12:30:05.5' AS TIME(1))",
                                   "CAST('838:59:59' AS TIME)",
                                   "CAST('00:00:00' AS TIME)",
                                   "CAST('-00:00:01' AS TIME)"};
    // Its only use is to make the second statement a prepared one: '? = 1' is true with the value
    // 1 and does not touch the column.
    Param marca(QStringLiteral("M"));
    marca.setValue(Variant(1));
    SqlRunInfo info;
    for (const char* v : valores) {
        const QString sql = QStringLiteral("SELECT ") + QString::fromLatin1(v);
        auto texto = conn->run(sql, {}, info);
        auto preparado = conn->run(sql + QStringLiteral(" FROM DUAL WHERE ? = 1"), {&marca}, info);
        ASSERT_EQ(preparado->rowCount(), 1) << v;
        // Type, moment and text are compared separately, since two values may be the same moment
        // and still be written differently.
        const Variant a = texto->value(0, 0), b = preparado->value(0, 0);
        EXPECT_EQ(b.type(), a.type()) << v;
        EXPECT_EQ(b.toDateTime(), a.toDateTime()) << v;
        EXPECT_EQ(b.toString(), a.toString()) << v;
    }
}

// Needs no table, so it stands outside the fixture and opens its own connections, through TCP
// parameters instead of those used by conn.
TEST(SqlConnectionTcp, TheProgramsAccountAnswersOnTheLoopbackPortAndRootDoesNot)
{
    SqlConnection c;
    c.setParams(KyTestDb::instance().tcpParams());
    c.Connect();
    // DO 0 gives no rows and changes none, so 0 is the whole answer and shows that a statement can
    // go and come back.
    EXPECT_EQ(c.ExecuteDirect(QStringLiteral("DO 0")), 0);
    SqlConnectionParams root = KyTestDb::instance().tcpParams();
    root.user = QStringLiteral("root");
    root.password.clear();
    SqlConnection r;
    r.setParams(root);
    EXPECT_THROW(r.Connect(), ESqlError);
}

// Stops the whole server for a moment, so its connection and its clean-up are its own and not the
// fixture's.
TEST(SqlConnectionTimeouts, AServerThatStopsAnsweringEndsTheStatementAsALostConnection)
{
    SqlConnectionParams p = KyTestDb::instance().tcpParams();
    // One second each, so that the wait on the stopped server ends quickly.
    p.readTimeoutSeconds = 1;
    p.writeTimeoutSeconds = 1;
    SqlConnection c;
    c.setParams(p);
    c.Connect();
    KyTestDb::instance().suspendServer();
    // Wakes the server if the test is left early; a server still stopped would hold up every test
    // after this one.
    auto resume = qScopeGuard([] { KyTestDb::instance().resumeServer(); });
    try {
        c.ExecuteDirect(QStringLiteral("DO 0"));
        // Records the failure and goes on, so that the steps below still run and wake the server.
        ADD_FAILURE() << "a statement on a stopped server came back";
    } catch (const ESqlError& e) {
        EXPECT_TRUE(e.ConnectionLost()) << e.ErrorCode() << ' ' << e.message().toStdString();
    }
    EXPECT_FALSE(c.Connected());
    // The server has to be awake before Reconnect, sooner than the guard would do it. The guard is
    // dismissed first so that the server is not resumed a second time at the end.
    resume.dismiss();
    KyTestDb::instance().resumeServer();
    c.Reconnect();
    EXPECT_EQ(c.ExecuteDirect(QStringLiteral("DO 0")), 0);
}

// Reads the trace to see when the start of a transaction is really sent.
TEST_F(SqlQueryTest, ATransactionBeginsWithItsFirstStatementAndAnEmptyOneSendsNothing)
{
    QStringList traced;
    conn->OnTrace = [&](const QString& sql) { traced << sql; };
    conn->StartTransaction();
    conn->Commit();
    conn->StartTransaction();
    conn->Rollback();
    EXPECT_TRUE(traced.isEmpty()) << traced.join(QStringLiteral(" / ")).toStdString();

    conn->StartTransaction();
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('desfeito')"));
    conn->Rollback();
    // The start comes with the first statement and right before it. The rollback is not in the
    // trace, so the count below is what shows that the row was undone.
    EXPECT_EQ(traced, (QStringList{QStringLiteral("START TRANSACTION"),
                                   QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('desfeito')")}));
    SqlRunInfo info;
    EXPECT_EQ(conn->run(QStringLiteral("SELECT COUNT(*) FROM Tipos"), {}, info)->value(0, 0).toInt(), 0);
}

// Sends several statements in one and takes their results one by one, with the pending start of
// the transaction travelling in the same text.
TEST_F(SqlQueryTest, StepsRunAsOneStatementInsideTheTransactionTheyBegin)
{
    QStringList traced;
    conn->OnTrace = [&](const QString& sql) { traced << sql; };
    Param nome(QStringLiteral("Nome")), id(QStringLiteral("Id"));
    nome.setValue(QStringLiteral("passo"));
    id.setValue(7);
    QStringList read;
    // Called once for each result and owns it. Joins the first row's columns, or puts '-' in each
    // place when there is no row.
    const auto each = [&](std::unique_ptr<SqlResult> r) {
        QStringList row;
        for (int c = 0; c < r->columnCount(); ++c)
            row << (r->rowCount() ? r->value(0, c).toString() : QStringLiteral("-"));
        read << row.join(QLatin1Char(','));
    };
    conn->StartTransaction();
    // The values fill the marks in order across all the steps, so id is given twice: for the
    // INSERT and for the last SELECT.
    conn->runSteps(QStringLiteral("SELECT COUNT(*) FROM Tipos; INSERT INTO Tipos (Id, Nome) VALUES (?, ?);"
                                  " SELECT Nome, Id FROM Tipos WHERE Id = ?"),
                   {&id, &nome, &id}, each);
    // Two results from three steps, as the INSERT gives none: the count before it is 0, and the
    // SELECT after it already sees the new row.
    EXPECT_EQ(read, (QStringList{QStringLiteral("0"), QStringLiteral("passo,7")}));
    ASSERT_EQ(traced.size(), 1) << "the transaction's start went on its own";
    // BEGIN NOT ATOMIC is MariaDB's block outside a procedure. With the start inside it, begin and
    // steps make a single trip, which is why only one text was traced.
    EXPECT_TRUE(traced[0].startsWith(QStringLiteral("BEGIN NOT ATOMIC START TRANSACTION; SELECT")));
    conn->Rollback();
    SqlRunInfo info;
    EXPECT_EQ(conn->run(QStringLiteral("SELECT COUNT(*) FROM Tipos"), {}, info)->value(0, 0).toInt(), 0)
        << "the steps ran outside the transaction";

    // Steps refused before they ran leave the start to the next statement.
    conn->StartTransaction();
    // The misspelt word stops the server from accepting the block at all, so the transaction start
    // inside it did not run either and is still owed.
    EXPECT_THROW(conn->runSteps(QStringLiteral("SELEC 1"), {}, each), ESqlError);
    conn->ExecuteDirect(QStringLiteral("INSERT INTO Tipos (Nome) VALUES ('depois')"));
    conn->Rollback();
    // Had the start been taken as sent, 'depois' would have been committed at once and the count
    // would be 1.
    EXPECT_EQ(conn->run(QStringLiteral("SELECT COUNT(*) FROM Tipos"), {}, info)->value(0, 0).toInt(), 0);

    // A failing step comes after the results before it; a reader that stops leaves the connection
    // ready for the next statement.
    read.clear();
    // The second step names a table that does not exist, which comes out only when the block
    // reaches it, after the first result was delivered.
    EXPECT_THROW(conn->runSteps(QStringLiteral("SELECT 1; SELECT Nada FROM TabelaQueNaoExiste"), {}, each), ESqlError);
    EXPECT_EQ(read, QStringList{QStringLiteral("1")});
    // The reader throws on the first of the results. Its own exception must reach the caller, and
    // the results left must be taken off the connection, or the SELECT 3 below could not run.
    EXPECT_THROW(conn->runSteps(QStringLiteral("SELECT 1; SELECT 2; INSERT INTO Tipos (Nome) VALUES ('x')"), {},
                                [](std::unique_ptr<SqlResult>) { throw EDatabaseError(QStringLiteral("parou")); }),
                 EDatabaseError);
    EXPECT_EQ(conn->run(QStringLiteral("SELECT 3"), {}, info)->value(0, 0).toInt(), 3);
    // Whether the INSERT after the two SELECTs got to run is not checked, so the table is emptied
    // in either case.
    conn->ExecuteDirect(QStringLiteral("DELETE FROM Tipos"));
}

namespace {

// Whether the server shows `alvo` running a statement that holds `trecho`, asked on `sonda`.
bool EmExecucao(SqlConnection& sonda, unsigned long alvo, const QString& trecho)
{
    // Stays false when no row comes back, which is the case of an idle or ended connection. sonda
    // must be a different connection from the one looked at, as that one is busy with its
    // statement.
    bool visto = false;
    // INFO is the text of the running statement and may be NULL, so both the cell and its data are
    // tested before they are read. The bytes are read by their length.
    sonda.readFirstCell(
        QStringLiteral("SELECT INFO FROM information_schema.PROCESSLIST WHERE COMMAND <> 'Sleep' AND ID = ")
            + QString::number(alvo),
        [&](const SqlCell* c) { visto = c && c->data && QString::fromUtf8(c->data, int(c->length)).contains(trecho); });
    return visto;
}

} // namespace

TEST_F(SqlQueryTest, AStatementCancelledWhileTheServerRunsItIsKilledThereAndTheConnectionGoesOn)
{
    // Each statement waits for the table another connection holds, so it is on the server when
    // the wait cancels it; the write ran inside a transaction after a first write of its own.
    struct Caso {
        // Shown in the trace of a failure, to tell the three cases apart.
        const char* nome;
        QString sql;
        std::vector<Variant> valores;
        // True for the case that runs inside a transaction, which must survive the cancel and then
        // be rolled back whole.
        bool escrita;
    };
    const Caso casos[] = {
        {"text", QStringLiteral("SELECT COUNT(*) FROM Tipos"), {}, false},
        {"prepared",
         QStringLiteral("SELECT COUNT(*) FROM Tipos WHERE Nome <> ?"),
         {Variant(QStringLiteral("x"))},
         false},
        {"write", QStringLiteral("INSERT INTO Tipos (Nome) VALUES (?)"), {Variant(QStringLiteral("segunda"))}, true},
    };
    // Three more connections, each with its part: dono holds the lock, sonda watches conn, and
    // outra sees what was really committed. They cannot be one: under LOCK TABLES a connection may
    // use only the tables it locked, so dono could not read Livre.
    auto dono = KyTestDb::instance().connect(QStringLiteral("kytest"));
    auto sonda = KyTestDb::instance().connect(QStringLiteral("kytest"));
    auto outra = KyTestDb::instance().connect(QStringLiteral("kytest"));
    outra->ExecuteDirect(QStringLiteral("CREATE TABLE IF NOT EXISTS Livre (Id INT PRIMARY KEY)"));
    outra->ExecuteDirect(QStringLiteral("DELETE FROM Livre"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Left empty for the two reads. For the write it is ended by hand below, at the moment the
        // test wants the rollback.
        std::optional<SqlTransaction> tx;
        if (caso.escrita) {
            tx.emplace(*conn);
            // Goes to Livre and not to Tipos: a transaction that had touched Tipos would keep the
            // server's lock on its definition, and the LOCK TABLES below would wait for it.
            conn->ExecuteDirect(QStringLiteral("INSERT INTO Livre VALUES (1)"));
        }
        dono->ExecuteDirect(QStringLiteral("LOCK TABLES Tipos WRITE"));
        int pulsos = 0, visto = 0;
        bool recusada = false;
        {
            // While this object lives, a statement that waits for the server calls the function
            // now and then: true lets the wait go on, false cancels it. The block ends before the
            // checks, so those run without it.
            SqlServerWait espera([&](const SqlWaitPulse&) {
                ++pulsos;
                // A statement of the pulse's own events on the busy connection waits its turn.
                if (pulsos == 1) {
                    try {
                        // Sent from inside the wait of another statement on the same connection.
                        // It must come back as EAbort and not mix with the one under way.
                        conn->ExecuteDirect(QStringLiteral("DO 0"));
                    } catch (const EAbort&) {
                        recusada = true;
                    }
                }
                // Looks for the first 20 characters only, as 'SELECT COUNT(*) FROM'. They end
                // before any mark in all three statements, so it does not matter how the server
                // shows the values.
                if (EmExecucao(*sonda, conn->ThreadId(), caso.sql.left(20)))
                    ++visto;
                // Cancels on the first pulse that finds the statement running. Cancelling earlier
                // could stop it before it reached the server, which is not the case under test.
                return visto == 0;
            });
            std::vector<Param> params;
            // Room for all is taken first because binds keeps pointers to the elements: if the
            // vector grew later it would move them and leave those pointers hanging.
            params.reserve(caso.valores.size());
            std::vector<const Param*> binds;
            for (const Variant& v : caso.valores) {
                params.emplace_back(QStringLiteral("p"));
                params.back().setValue(v);
                binds.push_back(&params.back());
            }
            SqlRunInfo info;
            // A cancel comes as EAbort and not as a server error, although it is the server that
            // ends the statement.
            EXPECT_THROW(conn->run(caso.sql, binds, info), EAbort);
        }
        EXPECT_EQ(visto, 1);
        EXPECT_TRUE(recusada);
        dono->ExecuteDirect(QStringLiteral("UNLOCK TABLES"));
        // The server let the statement go: the connection runs the next one.
        SqlRunInfo info;
        // For the write this count is made inside its own transaction, where a row that went in
        // would be seen: 0 means 'segunda' never did.
        EXPECT_EQ(conn->run(QStringLiteral("SELECT COUNT(*) FROM Tipos"), {}, info)->value(0, 0).toInt(), 0);
        if (caso.escrita) {
            // The cancel ended one statement and not the transaction, whose end is still the
            // caller's to decide.
            EXPECT_TRUE(conn->InTransaction());
            // Ends the transaction with no commit, and the row written to Livre before the cancel
            // must go with it, as outra then confirms.
            tx.reset();
            EXPECT_EQ(outra->run(QStringLiteral("SELECT COUNT(*) FROM Livre"), {}, info)->value(0, 0).toInt(), 0);
        }
    }
    EXPECT_FALSE(conn->Busy());
}

// The counterpart of the cancelled statement: a wait that only watches must change nothing in the
// result.
TEST_F(SqlQueryTest, AStatementTheWaitLetsGoOnReturnsItsRows)
{
    // Under a wait that never cancels, a statement longer than a pulse runs to its end and a
    // second one follows on the same connection.
    int pulsos = 0;
    SqlServerWait espera([&](const SqlWaitPulse&) {
        ++pulsos;
        return true;
    });
    SqlRunInfo info;
    // SLEEP gives a column of its own, so the 7 is in column 1. The 0.2 seconds are there to make
    // the wait last longer than the time between pulses.
    auto r = conn->run(QStringLiteral("SELECT SLEEP(0.2), 7"), {}, info);
    ASSERT_EQ(r->rowCount(), 1);
    EXPECT_EQ(r->value(0, 1).toInt(), 7);
    // Without at least one pulse the statement would have ended before the wait had any say, and
    // the test would prove nothing.
    EXPECT_GT(pulsos, 0);
    EXPECT_EQ(conn->run(QStringLiteral("SELECT 8"), {}, info)->value(0, 0).toInt(), 8);
}
