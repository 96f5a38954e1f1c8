/*
 * Exercises helpers that work on a dataset's fields and records: display settings, forced writes,
 * copies to a parameter, upper case, locating, summing, SQL value lists and required checks. Each
 * test starts with a fresh fixture of four records and the cursor on record 2, so an expectation
 * that names no record is about Bruno. Tests that move the cursor or edit a record depend on that
 * start. The fixture also counts recordChanged signals, from which the locate test learns whether
 * a scan stayed silent.
 */
#include "ClientDataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "ResourceStrings.h"

#include <gtest/gtest.h>

namespace {

// Some tests pass these names in another case, such as "qtd", "valor" or "OBS", because the
// helpers find fields without regard to case.
const QString Id = QStringLiteral("Id");
const QString Nome = QStringLiteral("Nome");
const QString Valor = QStringLiteral("Valor");
const QString Qtd = QStringLiteral("Qtd");
const QString Data = QStringLiteral("Data");
const QString Obs = QStringLiteral("Obs");

// Four records: Id, Nome, Valor (money), Qtd, Data, Obs (memo).
class DBUtilsTest : public ::testing::Test {
protected:
    // Raw money counts ten-thousandths, so 105000 is 10.50 and 202500 is 20.25; with 0 and -1 the
    // four records add up to 29.75. Qtd adds up to 17 and Id to 10. Record 2 has a Null memo and
    // record 3 an empty one, and the name in record 3 carries a quote and a backslash for the SQL
    // lists.
    void SetUp() override
    {
        ds.AddField(Id, ftInteger);
        ds.AddField(Nome, ftString, 30);
        ds.AddField(Valor, ftCurrency);
        ds.AddField(Qtd, ftInteger);
        ds.AddField(Data, ftDate);
        ds.AddField(Obs, ftMemo);
        ds.CreateDataSet();
        add(1, QStringLiteral("ana"), Currency::fromRaw(105000), 2, QStringLiteral("primeira"));
        add(2, QStringLiteral("Bruno"), Currency::fromRaw(202500), 3, Variant::null());
        add(3, QStringLiteral("d'Ávila \\ filho"), Currency(0), 5, QStringLiteral(""));
        add(4, QStringLiteral("Anabela"), Currency(-1), 7, QStringLiteral("última"));
        ds.setRecNo(2);
        // Connecting comes last so that building the records and placing the cursor are not
        // counted.
        connect();
    }
    // The memo comes as a Variant so that a caller can pass Null as well as an empty text. The id
    // is also the day of March 2024, so it has to stay within 1 to 31.
    void add(int id, const QString& nome, Currency valor, int qtd, const Variant& obs)
    {
        ds.Append();
        ds.FieldByName(Id).setAsInteger(id);
        ds.FieldByName(Nome).setAsString(nome);
        ds.FieldByName(Valor).setAsCurrency(valor);
        ds.FieldByName(Qtd).setAsInteger(qtd);
        ds.FieldByName(Data).setAsDateTime(TDateTime::fromDate(2024, 3, id));
        ds.FieldByName(Obs).setValue(obs);
        ds.Post();
    }
    // Counts what the bound controls are told.
    void connect()
    {
        // The lambda reaches notices through this; the connection ends with its sender ds, which
        // belongs to the same fixture.
        QObject::connect(&ds, &DataSet::recordChanged, [this](Field*) { ++notices; });
    }
    ClientDataSet ds;
    int notices = 0;
};

TEST_F(DBUtilsTest, FieldDisplayDressing)
{
    SetFieldDisplay(ds, Valor, QStringLiteral("Valor (R$)"), 12, QStringLiteral("#,##0.00"));
    SetFieldDisplay(ds, Nome, QStringLiteral("Nome do cliente"), 40, QStringLiteral("#,##0.00"));
    SetFieldDisplayAlign(ds, Data, QStringLiteral("Emissão"), TAlignment::Center, 10, QStringLiteral("dd/mm/yy"));
    const Field& valor = ds.FieldByName(Valor);
    EXPECT_EQ(valor.DisplayLabel(), QStringLiteral("Valor (R$)"));
    EXPECT_EQ(valor.DisplayWidth(), 12);
    // The dot in the format stands for the decimal separator, shown here as a comma: raw 202500 is
    // 20.25 and appears as 20,25.
    EXPECT_EQ(valor.DisplayText(), QStringLiteral("20,25"));
    // A text field takes no display format.
    EXPECT_EQ(ds.FieldByName(Nome).DisplayFormat(), QString());
    EXPECT_EQ(ds.FieldByName(Nome).DisplayWidth(), 40);
    EXPECT_EQ(ds.FieldByName(Data).Alignment(), TAlignment::Center);
    EXPECT_EQ(ds.FieldByName(Data).DisplayText(), QStringLiteral("02/03/24"));

    // Labels are compared whole and without regard to case. A field without a label answers to its
    // name, which is why "qtd" is found, while Valor is not, its label now being "Valor (R$)".
    EXPECT_TRUE(HasFieldLabel(ds, QStringLiteral("NOME DO CLIENTE")));
    EXPECT_TRUE(HasFieldLabel(ds, QStringLiteral("qtd")));
    EXPECT_FALSE(HasFieldLabel(ds, Valor));
    EXPECT_THROW(SetFieldDisplay(ds, QStringLiteral("Nenhum"), QString(), 0, QString()), EDatabaseError);
}

TEST_F(DBUtilsTest, ShowFieldsOnly)
{
    // Lists the visible fields in the dataset's field order, whatever order the helper was given.
    auto visible = [this] {
        QStringList names;
        for (const auto& f : ds.Fields())
            if (f->Visible())
                names << f->FieldName();
        return names;
    };
    // With false the named fields are hidden and the others stay. The call with true must then do
    // both halves: show the two fields hidden here and hide the other four.
    ShowFieldsOnly(ds, {Nome, QStringLiteral("valor")}, false);
    EXPECT_EQ(visible(), (QStringList{Id, Qtd, Data, Obs}));
    ShowFieldsOnly(ds, {Nome, Valor}, true);
    EXPECT_EQ(visible(), (QStringList{Nome, Valor}));
    EXPECT_THROW(ShowFieldsOnly(ds, {QStringLiteral("Nenhum")}, true), EDatabaseError);
}

TEST_F(DBUtilsTest, ForceFieldValueWritesReadOnlyFieldsAndRestoresTheFlag)
{
    Field& qtd = ds.FieldByName(Qtd);
    qtd.setReadOnly(true);
    ds.Edit();
    // The plain setter is refused even in edit state, so the writes below succeed only because
    // ForceFieldValue lifts the flag.
    EXPECT_THROW(qtd.setAsInteger(9), EDatabaseError);

    ForceFieldValue(qtd, Variant(9));
    EXPECT_EQ(qtd.AsInteger(), 9);
    EXPECT_TRUE(qtd.ReadOnly());
    // A text goes in as the field's text; with AsText any value is typed in.
    ForceFieldValue(qtd, Variant(QStringLiteral("11")));
    EXPECT_EQ(qtd.AsInteger(), 11);
    ForceFieldValueByName(ds, QStringLiteral("qtd"), Variant(12));
    EXPECT_EQ(qtd.AsInteger(), 12);
    // The factor of ten reveals the route: a value typed in as text passes through this handler
    // and 4 becomes 40, while a direct write would leave 4. The handler calls the plain setter, so
    // the flag has to stay lifted while it runs.
    qtd.OnSetText = [](Field& f, const QString& text) { f.setAsInteger(text.toInt() * 10); };
    ForceFieldValue(qtd, Variant(4), true);
    EXPECT_EQ(qtd.AsInteger(), 40);
    // With the handler still in place, "doze" would pass through toInt as 0 and nothing would
    // raise.
    qtd.OnSetText = nullptr;

    // A failed conversion propagates and the flag is restored.
    EXPECT_THROW(ForceFieldValue(qtd, Variant(QStringLiteral("doze")), true), EConvertError);
    EXPECT_TRUE(qtd.ReadOnly());
    EXPECT_EQ(qtd.AsInteger(), 40);
    EXPECT_THROW(ForceFieldValueByName(ds, QStringLiteral("Nenhum"), Variant(1)), EDatabaseError);
    ds.Post();
    EXPECT_EQ(ds.FieldByName(Qtd).AsInteger(), 40);
}

TEST_F(DBUtilsTest, FieldToParamCopiesTypeAndValueOrClears)
{
    // One parameter serves three copies in a row. The Null memo comes right after a date, so a
    // value left over from the earlier copy would show, and the type is set even when the value is
    // Null.
    Param p(QStringLiteral("p"));
    FieldToParam(p, ds.FieldByName(Data));
    EXPECT_EQ(p.DataType(), ftDate);
    EXPECT_EQ(p.AsDateTime(), TDateTime::fromDate(2024, 3, 2));
    FieldToParam(p, ds.FieldByName(Obs));
    EXPECT_EQ(p.DataType(), ftMemo);
    EXPECT_TRUE(p.IsNull());
    FieldToParam(p, ds.FieldByName(Valor));
    EXPECT_EQ(p.DataType(), ftCurrency);
    EXPECT_EQ(p.AsCurrency(), Currency::fromRaw(202500));
}

TEST_F(DBUtilsTest, UpperCaseFieldsSkipsNullsAndNamedFields)
{
    ds.setRecNo(1);
    ds.Edit();
    // The text is set before the field becomes read-only, since the setter would refuse it
    // afterwards; UpperCaseFields still has to change it.
    ds.FieldByName(Nome).setAsString(QStringLiteral("ana conceição"));
    ds.FieldByName(Nome).setReadOnly(true);
    // The names passed are the fields to leave alone; the call without names further down then
    // changes the memo too.
    UpperCaseFields(ds, {QStringLiteral("OBS")});
    EXPECT_EQ(ds.FieldByName(Nome).AsString(), QStringLiteral("ANA CONCEIÇÃO"));
    EXPECT_EQ(ds.FieldByName(Obs).AsString(), QStringLiteral("primeira"));
    UpperCaseFields(ds);
    EXPECT_EQ(ds.FieldByName(Obs).AsString(), QStringLiteral("PRIMEIRA"));
    ds.Post();

    // Record 2 has the Null memo, which must stay Null and not turn into an empty text.
    ds.setRecNo(2);
    ds.Edit();
    UpperCaseFields(ds);
    EXPECT_TRUE(ds.FieldByName(Obs).IsNull());
    EXPECT_EQ(ds.FieldByName(Nome).AsString(), QStringLiteral("BRUNO"));
    ds.Cancel();
}

TEST_F(DBUtilsTest, LocateValuesStaysWhenFoundAndReturnsWhenNot)
{
    // One search, with the record where the cursor must end up.
    struct Case {
        QString fields;
        std::vector<Variant> values;
        LocateOptions options;
        int recNo; // 0: not found
    };
    // In the options the first flag ignores case and the second accepts a partial match. "Ana"
    // with only the second passes over "ana" in record 1 and stops at Anabela, record 4; "ANA"
    // with both stops at record 1. In the last case the Null memo of record 2 reads as empty text
    // and is met before the empty one of record 3.
    const std::vector<Case> cases = {
        {Nome, {QStringLiteral("Bruno")}, {}, 2},
        {Nome, {QStringLiteral("bruno")}, {}, 0},
        {Nome, {QStringLiteral("bruno")}, {true, false}, 2},
        {Nome, {QStringLiteral("Ana")}, {false, true}, 4},
        {Nome, {QStringLiteral("ANA")}, {true, true}, 1},
        {QStringLiteral("Nome;Qtd"), {QStringLiteral("anabela"), 7}, {true, false}, 4},
        {QStringLiteral("Nome;Qtd"), {QStringLiteral("anabela"), 6}, {true, false}, 0},
        // Texts compare as the fields show them.
        {Valor, {Currency::fromRaw(202500)}, {}, 2},
        {Data, {QStringLiteral("03/03/2024")}, {}, 3},
        // An empty value with partial matches only an empty text.
        {Obs, {QString()}, {false, true}, 2},
    };
    for (const Case& c : cases) {
        // Starting at record 3 means that hits in records 1 and 2 need a search from the top, and
        // that a miss has to bring the cursor back to 3.
        ds.setRecNo(3);
        // Reset after the move above, which may itself send a notice.
        notices = 0;
        EXPECT_EQ(LocateValues(ds, c.fields, c.values, c.options), c.recNo != 0) << c.fields.toStdString();
        EXPECT_EQ(ds.RecNo(), c.recNo != 0 ? c.recNo : 3) << c.fields.toStdString();
        // One notice is allowed for the final position; a scan that announced the records it
        // passed would go beyond that.
        EXPECT_LE(notices, 1) << "controls were not disabled during the scan";
    }
    ds.setRecNo(2);
    EXPECT_TRUE(LocateValues(ds, Id, Variant(4)));
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_THROW(LocateValues(ds, QStringLiteral("Nenhum"), Variant(1)), EDatabaseError);
}

TEST_F(DBUtilsTest, SumFieldsAddsEveryRecordAndRestoresTheCursor)
{
    // The results start at -1 to show that they are overwritten, not added to. Pointers pair with
    // the field names by position, and the type argument tells what they point to: int for
    // ftInteger, Currency for ftCurrency, double for ftFloat and a 64-bit integer for ftLargeint.
    int qtd = -1, id = -1;
    SumFields(ds, QStringLiteral("Qtd;Id"), {&qtd, &id}, ftInteger);
    EXPECT_EQ(qtd, 17);
    EXPECT_EQ(id, 10);
    EXPECT_EQ(ds.RecNo(), 2);

    Currency valor(99);
    double dqtd = -1;
    std::int64_t lqtd = -1;
    SumFields(ds, Valor, {&valor}, ftCurrency);
    EXPECT_EQ(valor, Currency::fromRaw(297500));
    SumFields(ds, Qtd, {&dqtd}, ftFloat);
    EXPECT_DOUBLE_EQ(dqtd, 17.0);
    SumFields(ds, Qtd, {&lqtd}, ftLargeint);
    EXPECT_EQ(lqtd, 17);
    EXPECT_EQ(SumCurrency(ds, Valor), Currency::fromRaw(297500));
    EXPECT_EQ(SumInteger(ds, Qtd), 17);

    // Unsupported types raise before the scan and leave the results alone.
    try {
        SumFields(ds, Valor, {&valor}, ftBCD);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado não suportado."));
    }
    EXPECT_EQ(valor, Currency::fromRaw(297500));

    ds.EmptyDataSet();
    // Without records the sums must be written as 0, so a leftover -1 would show that the results
    // were not touched.
    qtd = id = -1;
    SumFields(ds, QStringLiteral("Qtd;Id"), {&qtd, &id}, ftInteger);
    EXPECT_EQ(qtd, 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(SumCurrency(ds, Valor), Currency());
}

TEST_F(DBUtilsTest, FieldValuesToStrBuildsSqlListsThatCannotBreakOut)
{
    EXPECT_EQ(FieldValuesToStr(ds.FieldByName(Id), QStringLiteral(","), true), QStringLiteral("'1','2','3','4'"));
    // Unlike SumFields, this helper does not bring the cursor back: it ends on the last record.
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(FieldValuesToStr(ds.FieldByName(Id), QStringLiteral(";"), false), QStringLiteral("1;2;3;4"));
    // A quote inside a value is doubled, and so is a backslash, which some servers read as an
    // escape. The four backslashes in the expected literal are two in the text.
    EXPECT_EQ(FieldValuesToStr(ds.FieldByName(Nome), QStringLiteral(", "), true),
              QStringLiteral("'ana', 'Bruno', 'd''Ávila \\\\ filho', 'Anabela'"));
    ds.EmptyDataSet();
    // No records give an empty text without quotes, so a caller that builds an IN list has to
    // handle that case first.
    EXPECT_EQ(FieldValuesToStr(ds.FieldByName(Id), QStringLiteral(","), true), QString());
}

TEST_F(DBUtilsTest, RequiredChecksRaiseThePlatformMessageAndTryTheFocus)
{
    QStringList focused;
    // The hook is global, so the former one is kept and put back at the end; the replacement
    // refers to the local list focused and must not outlive this test.
    const auto registry = FocusFieldControlHook;
    FocusFieldControlHook = [&](Field& f) {
        focused << f.FieldName();
        // A control that refuses the focus must not hide the required message, so the hook records
        // the field and then throws.
        throw Exception(QStringLiteral("o controle não aceita o foco"));
    };
    ds.FieldByName(Nome).setRequired(true);
    ds.FieldByName(Obs).setRequired(true);
    ds.setRecNo(3);
    ds.Edit();
    // An empty text counts as empty, while the zero in Valor of record 3 is a value.
    EXPECT_TRUE(FieldIsEmpty(ds.FieldByName(Obs)));
    EXPECT_FALSE(FieldIsEmpty(ds.FieldByName(Valor)));
    try {
        CheckRequiredFields(ds);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), Format(resText(ResText::FieldRequired), {QStringLiteral("Obs")}));
    }
    // Only fields that are required count, in field order.
    ds.FieldByName(Obs).setDisplayLabel(QStringLiteral("Observação"));
    // Now Nome and Obs are both empty, and Nome is reported because it comes first among the
    // fields.
    ds.FieldByName(Nome).setAsString(QString());
    try {
        CheckRequiredFields(ds);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), Format(resText(ResText::FieldRequired), {Nome}));
    }
    // Two failed checks, two attempts at the focus: only the field that is reported gets one.
    EXPECT_EQ(focused, (QStringList{Obs, Nome}));

    // The field tests: a read-only field is never required; fields in order.
    ds.FieldByName(Nome).setReadOnly(true);
    // Nome is still required and still empty here, so it passes only because it is read-only.
    EXPECT_NO_THROW(CheckFieldRequired(ds.FieldByName(Nome)));
    EXPECT_NO_THROW(CheckFieldsRequired({&ds.FieldByName(Id), &ds.FieldByName(Valor)}));
    try {
        // Id has a value, so Obs is the first to fail, and the message uses its label "Observação"
        // instead of the field name.
        CheckFieldsRequired({&ds.FieldByName(Id), &ds.FieldByName(Obs), &ds.FieldByName(Nome)});
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), Format(resText(ResText::FieldRequired), {QStringLiteral("Observação")}));
    }
    ds.Cancel();
    FocusFieldControlHook = registry;
}

} // namespace
