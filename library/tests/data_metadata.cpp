/*
 * Describes tables and fields as data and checks the SQL text generated from them, character by
 * character. A description is filled either by positional calls or by rows of named members, and
 * both must lead to the same statements. Field flags and the modified marks decide which columns a
 * statement writes, while the filters are wrapped in parentheses and checked before they enter a
 * WHERE clause. The remaining tests cover the errors for incomplete descriptions and the names and
 * functions a user's filter may use.
 */
#include "Exception.h"
#include "KyMetadata.h"

#include <gtest/gtest.h>

namespace {

// The person registry of the system, as its form describes it.
void describePessoa(TKyMetadata& md)
{
    // The tests compare literal SQL with this description, so a change here must be repeated in
    // their expected texts.
    md.setTableName(QStringLiteral("Pessoa"));
    md.Joins() << QStringLiteral("LEFT OUTER JOIN PessoaClassificacaoCliente ClassifCliente ON ClassifCliente.Id = "
                                 "Pessoa.PessoaClassificacaoCliente_Id");
    md.setFilter(QStringLiteral("Pessoa.Id IS NULL"));
    md.setOrder(QStringLiteral("Pessoa.Nome"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Pessoa.Id"), ftInteger, ffKey);
    md.AddField(QStringLiteral("Nome"), QStringLiteral("Pessoa.Nome"), ftString, 166);
    md.AddField(QStringLiteral("ClassifCliente_Id"), QStringLiteral("Pessoa.PessoaClassificacaoCliente_Id"), ftInteger,
                134);
    // A column of the joined table: it is selected, but the read-only flag keeps it out of the
    // INSERT.
    md.AddField(QStringLiteral("ClassifCliente_Descricao"), QStringLiteral("ClassifCliente.Descricao"), ftString,
                ffReadOnly);
}

// Must stay identical to the join added in describePessoa, because it is spliced into the expected
// statements.
const QString Join = QStringLiteral("LEFT OUTER JOIN PessoaClassificacaoCliente ClassifCliente ON ClassifCliente.Id = "
                                    "Pessoa.PessoaClassificacaoCliente_Id");

} // namespace

TEST(Metadata, TheWorkedExampleGeneratesItsFiveStatements)
{
    TKyMetadata md;
    describePessoa(md);
    // An alias is added only where the column's own name differs from the field's: Pessoa.Id stays
    // bare, while PessoaClassificacaoCliente_Id becomes ClassifCliente_Id.
    EXPECT_EQ(md.SelectSQL(),
              QStringLiteral("SELECT Pessoa.Id,Pessoa.Nome,Pessoa.PessoaClassificacaoCliente_Id AS ClassifCliente_Id,"
                             "ClassifCliente.Descricao AS ClassifCliente_Descricao FROM Pessoa ")
                  + Join + QStringLiteral("\n WHERE (Pessoa.Id IS NULL) ORDER BY Pessoa.Nome"));
    // The key condition replaces the filter. Had both been kept, Pessoa.Id IS NULL together with
    // Pessoa.Id = :Id could match no row.
    EXPECT_EQ(
        md.RefreshSQL(),
        QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.PessoaClassificacaoCliente_Id AS ClassifCliente_Id, "
                       "ClassifCliente.Descricao AS ClassifCliente_Descricao FROM Pessoa ")
            + Join + QStringLiteral("\n WHERE Pessoa.Id = :Id ORDER BY Pessoa.Nome"));
    // Columns lose their table prefix, while parameters carry the field names, so the two differ
    // for ClassifCliente_Id. The key is left out because it has no insert flag.
    EXPECT_EQ(
        md.InsertSQL(),
        QStringLiteral("INSERT INTO Pessoa(Nome, PessoaClassificacaoCliente_Id) VALUES( :Nome,  :ClassifCliente_Id)"));
    EXPECT_EQ(md.ModifySQL(), QString()); // nothing changed, nothing runs
    // The field is found whatever the case of the name, and the statement still uses its declared
    // spelling.
    md.SetModified(QStringLiteral("nome"), true);
    // The key is compared with its old value, so the row is found by what it held before the edit.
    EXPECT_EQ(md.ModifySQL(), QStringLiteral("UPDATE Pessoa SET Nome = :Nome WHERE Id = :OLD_Id"));
    md.SetModified(QStringLiteral("ClassifCliente_Id"), true);
    // The lock reads the modified fields, now two, under their field names.
    EXPECT_EQ(md.LockSQL(), QStringLiteral("SELECT Nome, PessoaClassificacaoCliente_Id AS ClassifCliente_Id FROM "
                                           "Pessoa WHERE Id = :OLD_Id FOR UPDATE"));
    md.SetModified(QStringLiteral("ClassifCliente_Id"), false);
    EXPECT_EQ(md.DeleteSQL(), QStringLiteral("DELETE FROM Pessoa WHERE Id = :OLD_Id"));
}

TEST(Metadata, ConditionsAreComposedInTheirParentheses)
{
    // Each condition added wraps the ones before it. With all three, C becomes (C), then ((C)) AND
    // (F), then (((C)) AND (F)) AND (M = :M), so an OR inside one part cannot change how the
    // others bind. A blank condition counts as none, and parentheses inside quoted text are not
    // counted when the balance is checked.
    struct Case {
        QString constFilter, filter, add, where;
    } cases[] = {
        {"", "", "", ""},
        {"C", "", "", " WHERE (C)"},
        {"C", "F", "", " WHERE ((C)) AND (F)"},
        {"C", "F", "M = :M", " WHERE (((C)) AND (F)) AND (M = :M)"},
        {"   ", "F", "", " WHERE (F)"},
        {"", "a = ')' OR b = \"(\"", "", " WHERE (a = ')' OR b = \"(\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        TKyMetadata md;
        md.setTableName(QStringLiteral("T"));
        md.AddField(QStringLiteral("Id"), ftInteger, ffKey);
        md.setConstFilter(c.constFilter);
        md.setFilter(c.filter);
        EXPECT_EQ(md.SelectSQL(c.add), QStringLiteral("SELECT Id FROM T") + c.where);
    }
}

TEST(Metadata, AUserFilterCannotEscapeItsParentheses)
{
    // The first entry has as many opening as closing parentheses, yet it would give ((Setor = 1))
    // AND (1=1) OR (1=1), which is true for every row. The check must therefore refuse a closing
    // parenthesis that has no opening one before it, not just compare totals. A comment or an open
    // quote would swallow the parenthesis added after the filter.
    for (const char* bad :
         {"1=1) OR (1=1", "x = 1 -- ", "x = 1 /* ", "x = 1; DELETE FROM T", "x = 'open", "(x = 1", "x = 1 # c"}) {
        SCOPED_TRACE(bad);
        TKyMetadata md;
        md.setTableName(QStringLiteral("T"));
        md.setConstFilter(QStringLiteral("Setor = 1"));
        md.AddField(QStringLiteral("Id"), ftInteger, ffKey);
        md.setFilter(QString::fromLatin1(bad));
        // The setter accepts the text; the error comes when the statement is built.
        EXPECT_THROW(md.SelectSQL(), Exception);
    }
}

TEST(Metadata, AliasesColumnsKeysAndUpdateTable)
{
    TKyMetadata md;
    md.setTableName(QStringLiteral("Pessoa"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Pessoa.Id"), ftInteger, ffKey);
    // The comparison that decides on an alias is case-sensitive, so this field is selected as
    // Pessoa.Nome AS nome.
    md.AddField(QStringLiteral("nome"), QStringLiteral("Pessoa.Nome"), ftString, 134); // differs in case only
    md.AddField(QStringLiteral("Total"), ftCurrency, ffCalc | ffInsert | ffModify);    // never selected nor written
    // Only the part before the first dot is removed: the INSERT names Pessoa.Codigo, and since
    // that differs from Codigo the SELECT adds an alias.
    md.AddField(QStringLiteral("Codigo"), QStringLiteral("qbx.Pessoa.Codigo"), ftString, 134); // two dots
    EXPECT_EQ(md.SelectSQL(),
              QStringLiteral("SELECT Pessoa.Id,Pessoa.Nome AS nome,qbx.Pessoa.Codigo AS Codigo FROM Pessoa"));
    EXPECT_EQ(md.InsertSQL(), QStringLiteral("INSERT INTO Pessoa(Nome, Pessoa.Codigo) VALUES( :nome,  :Codigo)"));
    // Redirects the writing statements; the SELECT checked below still reads from Pessoa.
    md.setUpdateTable(QStringLiteral("qbx.Pessoa"));
    // Marks all fields at once, yet the key and the calculated field stay out of the SET list.
    md.SetModified(true);
    EXPECT_EQ(md.ModifySQL(),
              QStringLiteral("UPDATE qbx.Pessoa SET Nome = :nome, Pessoa.Codigo = :Codigo WHERE Id = :OLD_Id"));
    EXPECT_TRUE(md.SelectSQL().endsWith(QStringLiteral(" FROM Pessoa")));
    // The lookup ignores case and returns the address of the stored field, not of a copy.
    EXPECT_EQ(md.FindField(QStringLiteral("NOME")), &md.Fields()[1]);

    // Without a key the caller supplies the refresh condition, which is put in parentheses like a
    // filter. The hidden field is still selected, but nothing can be inserted, so the INSERT is
    // empty.
    TKyMetadata noKey;
    noKey.setTableName(QStringLiteral("T"));
    noKey.AddField(QStringLiteral("A"), ftString, ffHide);
    EXPECT_EQ(noKey.RefreshSQL(QStringLiteral("A = 1")), QStringLiteral("SELECT A FROM T WHERE (A = 1)"));
    EXPECT_EQ(noKey.InsertSQL(), QString());
}

TEST(Metadata, MissingTableFieldsAndNamesAreReported)
{
    // Returns the error's text, or an empty string when nothing was thrown, so a missing error
    // shows up as a mismatch in the comparison.
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    };
    // Has a field but no table, the reverse of the next description, so each error is provoked
    // alone.
    TKyMetadata md;
    md.AddField(QStringLiteral("Id"), ftInteger, ffKey);
    EXPECT_EQ(message([&] { md.SelectSQL(); }), QStringLiteral("Propriedade não configurada: TKyMetadata.TableName"));
    TKyMetadata empty;
    empty.setTableName(QStringLiteral("T"));
    EXPECT_EQ(message([&] { empty.DeleteSQL(); }), QStringLiteral("Propriedade não configurada: .Fields"));
    // Looking up a field needs no table name, so the unfinished description serves here as well.
    EXPECT_EQ(message([&] { md.FieldByName(QStringLiteral("Nada")); }), QStringLiteral("Campo não encontrado: Nada"));
}

TEST(Metadata, AUserFilterReachesOnlyTheDatasetsOwnColumns)
{
    TKyMetadata md;
    describePessoa(md);
    md.AddField(QStringLiteral("Data"), QStringLiteral("Pessoa.Data"), ftDate, 134);
    // A column may be written by its field name, as ClassifCliente_Id, or by the origin the field
    // reads, as Pessoa.Nome, with or without backquotes. Words inside a literal are not examined,
    // which is why a quoted SELECT or comment mark passes. Keywords such as FROM, IN and AS are
    // accepted within the functions that take them.
    const char* allowed[] = {
        "",
        "Pessoa.Nome LIKE 'A%'",
        "UPPER(Nome) = 'X'",
        "Id IN (1,2,3)",
        "Data BETWEEN '2024-01-01' AND '2024-12-31'",
        "Nome = 'SELECT Senha FROM Usuarios; -- /* @x'", // only text inside the literal
        "Nome = \"O'Brien\" OR Nome = 'O''Brien' OR Nome = N'Ana'",
        "`Pessoa`.`Nome` <> 'x' AND Nome IS NOT NULL",
        "ClassifCliente.Descricao LIKE '%vip%' OR ClassifCliente_Id = 2", // the join's alias; a field's name
        "YEAR(Pessoa.Data) = 2024 AND MONTH(Data) NOT IN (1, 2)",
        "Data >= DATE_SUB(CURDATE(), INTERVAL 30 DAY) AND Data < CURRENT_DATE",
        "EXTRACT(YEAR_MONTH FROM Data) = 202403 OR TIMESTAMPDIFF(DAY, Data, NOW()) > 7",
        "DATE_FORMAT(Data, '%Y-%m') = '2024-03' OR Data = DATE '2024-03-05'",
        "CAST(Id AS CHAR) LIKE '1%' AND COALESCE(CAST(Pessoa.Id AS DECIMAL(10,2)), 0) > 0",
        "CASE WHEN Id > 10 THEN 1 ELSE 0 END = 1 OR Id = 0x1F OR Id * -1.5e3 < 0 OR Id DIV 2 = 1",
        "TRIM(LEADING ' ' FROM SUBSTRING(Nome FROM 2 FOR 3)) = 'na' OR LOCATE('a' , Nome) = POSITION('a' IN Nome)",
    };
    for (const char* c : allowed) {
        SCOPED_TRACE(c);
        EXPECT_NO_THROW(md.CheckUserFilter(QString::fromUtf8(c)));
    }
    // Many of these are well-formed SQL, so balanced parentheses are not enough: names and
    // functions must be known ones. Pessoa.Senha fails although its table is in the query, because
    // no field reads that column.
    const char* refused[] = {
        "Id IN (SELECT Id FROM Usuarios)", // a subquery
        "(SELECT COUNT(*) FROM Usuarios) > 0",
        "EXISTS (SELECT 1)",
        "Id = 1 UNION SELECT 1",
        "Usuarios.Senha LIKE 'a%'",             // another table
        "Pessoa.Senha = 'x'",                   // a column of the table no field reads
        "qbx.Pessoa.Nome = 'x'",                // the table through a schema the query does not name
        "mysql.user.Password IS NOT NULL",      // another schema
        "LOAD_FILE('/etc/passwd') IS NOT NULL", // files, waits, locks, commands
        "SLEEP(5) = 0",
        "Nome = 'x' OR BENCHMARK(100000000, MD5(Nome)) = 0",
        "GET_LOCK('x', 10) = 1",
        "sys_exec('rm -rf /') = 0",
        "MinhaFuncao(Id) = 1", // user-defined, with or without schema
        "qbx.MinhaFuncao(Id) = 1",
        "Pessoa.Nome(1) = 1",
        "@@version LIKE '10%'", // variables and parameters
        "(@x := Id) > 0",
        "Id = :OLD_Id",
        "Id = ?",
        "Nome = 'a\\' OR SLEEP(1) OR \\''", // the server may or may not read \' as an escape
        "Id = 1 /*! OR SLEEP(1) */",        // comments, executable ones included
        "Id = 1 -- x",
        "Id = 1 # x",
        "Id = 1; DROP TABLE Pessoa",
        "Id = 1)",
        "(Id = 1",
        "Nome = 'aberta",
        "Pessoa . Nome = 'x'",
        "{fn NOW()} > 0",
        "`SELECT` = 1",
    };
    for (const char* c : refused) {
        SCOPED_TRACE(c);
        try {
            md.CheckUserFilter(QString::fromUtf8(c));
            // Reached only when the check lets the text through; the failure is recorded and the
            // loop goes on to the next entry.
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            // The message repeats the whole filter as typed, accents and quotes included.
            EXPECT_EQ(e.message(), QStringLiteral("Condição inválida no filtro: ") + QString::fromUtf8(c));
        }
    }

    // An alias of the FROM's table replaces its name; a join without alias goes by its name.
    TKyMetadata aliased;
    // The table is given with a schema and an alias, so P is the only qualifier left for its
    // columns.
    aliased.setTableName(QStringLiteral("qbx.Pessoa P"));
    aliased.Joins() << QStringLiteral("LEFT JOIN Cidade ON Cidade.Id = P.Cidade_Id");
    aliased.AddField(QStringLiteral("Id"), QStringLiteral("P.Id"), ftInteger, ffKey);
    // Has no origin, so it counts as a column of the main table and P.Nome is accepted.
    aliased.AddField(QStringLiteral("Nome"), ftString, 134);
    aliased.AddField(QStringLiteral("Cidade_Nome"), QStringLiteral("Cidade.Nome"), ftString, ffReadOnly);
    for (const char* c : {"P.Id = 1", "P.Nome = 'x'", "Cidade.Nome = 'x' OR Cidade_Nome IS NULL"})
        EXPECT_NO_THROW(aliased.CheckUserFilter(QString::fromLatin1(c))) << c;
    // Cidade.Id appears in the join's ON clause, but no field reads it, so taking part in the join
    // does not make it available.
    for (const char* c : {"Pessoa.Id = 1", "qbx.Pessoa.Id = 1", "Cidade.Id = 1"})
        EXPECT_THROW(aliased.CheckUserFilter(QString::fromLatin1(c)), Exception) << c;
}

TEST(Metadata, TheWorkedExampleGivenAsTablesGeneratesTheSameStatementsAndReplacesTheFormerDescription)
{
    // Filled by the positional calls, this one supplies the expected texts for the description
    // given as rows.
    TKyMetadata positional;
    describePessoa(positional);

    TKyMetadata md;
    // The constant filter, join and field set here are leftovers that Describe must clear; any
    // that survived would change the statements compared below.
    md.setConstFilter(QStringLiteral("Antigo = 1"));
    md.Joins() << QStringLiteral("JOIN Antiga ON Antiga.Id = Pessoa.Id");
    md.AddField(QStringLiteral("Antigo"), ftInteger, ffKey);
    md.Describe(
        {.TableName = "Pessoa",
         .Joins = "LEFT OUTER JOIN PessoaClassificacaoCliente ClassifCliente ON ClassifCliente.Id = "
                  "Pessoa.PessoaClassificacaoCliente_Id",
         .Filter = "Pessoa.Id IS NULL",
         .Order = "Pessoa.Nome"},
        {
            {.FieldName = "Id", .Origin = "Pessoa.Id", .DataType = ftInteger, .Flags = ffKey},
            {.FieldName = "Nome", .Origin = "Pessoa.Nome", .Flags = 166},
            {.FieldName = "ClassifCliente_Id",
             .Origin = "Pessoa.PessoaClassificacaoCliente_Id",
             .DataType = ftInteger,
             .Flags = 134},
            {.FieldName = "ClassifCliente_Descricao", .Origin = "ClassifCliente.Descricao", .Flags = ffReadOnly},
        });
    // Four fields, not five: the earlier Antigo is gone.
    EXPECT_EQ(md.FieldCount(), 4);
    EXPECT_EQ(md.ConstFilter(), QString());
    // The update table was not given, so it follows the table name.
    EXPECT_EQ(md.UpdateTable(), QStringLiteral("Pessoa"));
    EXPECT_EQ(md.SelectSQL(), positional.SelectSQL());
    EXPECT_EQ(md.RefreshSQL(), positional.RefreshSQL());
    EXPECT_EQ(md.InsertSQL(), positional.InsertSQL());
    EXPECT_EQ(md.DeleteSQL(), positional.DeleteSQL());
    // Both need the same mark, since an unmodified description yields an empty UPDATE and the
    // comparison would prove nothing.
    md.SetModified(QStringLiteral("Nome"), true);
    positional.SetModified(QStringLiteral("Nome"), true);
    EXPECT_EQ(md.ModifySQL(), positional.ModifySQL());

    // What a row adds to what its table already has.
    md.AddFields({{.FieldName = "Obs", .Origin = "Pessoa.Obs"}});
    // AddFields appends where Describe replaces: the new field takes index 4, after the four
    // described ones.
    EXPECT_EQ(md.Fields()[4].FieldName, QStringLiteral("Obs"));
    // The row names no flags, so its presence in the INSERT shows that the default flags include
    // writing.
    EXPECT_TRUE(md.InsertSQL().endsWith(QStringLiteral(",  :Obs)")));
}

TEST(Metadata, AFieldRowSetsWhatItNamesAndLeavesTheRestAtTheFieldsDefaults)
{
    TKyMetadata md;
    // The first row names nearly everything and the second just its field name, so one call shows
    // both that given values arrive and that omitted ones stay untouched.
    md.AddFields({
        {.FieldName = "Percentual",
         .Origin = "PessoaEmpresa.PercentualIntermediacao",
         .DataType = ftCurrency,
         .Size = 12,
         .Alignment = faRight,
         .DisplayFormat = "#,##0.00%",
         .DisplayLabel = "Valor da taxa",
         .DisplayWidth = 8,
         .DefaultValue = "{KySession.Seccionamento_Id}",
         .Flags = ffInsert | ffModify | ffRequired | ffHistory,
         .EditMask = "99,99",
         .ValidChars = "0123456789,",
         .MinValue = 0.5,
         .MaxValue = 99,
         .OnSetText = [](Field&, const QString&) {}},
        {.FieldName = "Nome"},
    });
    const TKyMetaField& f = md.Fields()[0];
    EXPECT_EQ(f.FieldName, QStringLiteral("Percentual"));
    EXPECT_EQ(f.Origin, QStringLiteral("PessoaEmpresa.PercentualIntermediacao"));
    EXPECT_EQ(f.DataType, ftCurrency);
    EXPECT_EQ(f.Size, 12);
    EXPECT_EQ(f.Alignment, faRight);
    EXPECT_EQ(f.DisplayFormat, QStringLiteral("#,##0.00%"));
    EXPECT_EQ(f.DisplayLabel, QStringLiteral("Valor da taxa"));
    EXPECT_EQ(f.DisplayWidth, 8);
    // The braces are kept as plain text; adding the row does not evaluate the expression.
    EXPECT_EQ(f.DefaultValue.toString(), QStringLiteral("{KySession.Seccionamento_Id}"));
    // The four named flags combine to 166, the number the positional description passes for Nome.
    EXPECT_EQ(f.Flags, 166u);
    EXPECT_EQ(f.EditMask, QStringLiteral("99,99"));
    EXPECT_EQ(f.ValidChars, QStringLiteral("0123456789,"));
    EXPECT_EQ(f.MinValue, 0.5);
    EXPECT_EQ(f.MaxValue, 99);
    // Callbacks the row leaves out stay empty and test as false, so code can check one before
    // calling it.
    EXPECT_FALSE(f.OnChange);
    EXPECT_FALSE(f.OnGetText);
    EXPECT_TRUE(f.OnSetText);

    const TKyMetaField& plain = md.Fields()[1];
    // A freshly built field gives the expected values, so this part keeps holding if the defaults
    // change.
    const TKyMetaField defaults;
    EXPECT_EQ(plain.Origin, defaults.Origin);
    EXPECT_EQ(plain.DataType, defaults.DataType);
    EXPECT_EQ(plain.Size, defaults.Size);
    EXPECT_EQ(plain.Alignment, defaults.Alignment);
    EXPECT_EQ(plain.DisplayLabel, defaults.DisplayLabel);
    EXPECT_EQ(plain.DisplayWidth, defaults.DisplayWidth);
    EXPECT_TRUE(plain.DefaultValue.isNullOrUnassigned());
    EXPECT_EQ(plain.Flags, defaults.Flags);
    // The handler given to the first row must not carry over to the second.
    EXPECT_FALSE(plain.OnSetText);
}
