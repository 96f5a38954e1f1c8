#include "Exception.h"
#include "KyMetadata.h"

#include <gtest/gtest.h>

namespace {

// The person registry of the system, as its form describes it.
void describePessoa(TKyMetadata& md)
{
    md.setTableName(QStringLiteral("Pessoa"));
    md.Joins() << QStringLiteral("LEFT OUTER JOIN PessoaClassificacaoCliente ClassifCliente ON ClassifCliente.Id = Pessoa.PessoaClassificacaoCliente_Id");
    md.setFilter(QStringLiteral("Pessoa.Id IS NULL"));
    md.setOrder(QStringLiteral("Pessoa.Nome"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Pessoa.Id"), ftInteger, ffKey);
    md.AddField(QStringLiteral("Nome"), QStringLiteral("Pessoa.Nome"), ftString, 166);
    md.AddField(QStringLiteral("ClassifCliente_Id"), QStringLiteral("Pessoa.PessoaClassificacaoCliente_Id"), ftInteger, 134);
    md.AddField(QStringLiteral("ClassifCliente_Descricao"), QStringLiteral("ClassifCliente.Descricao"), ftString, ffReadOnly);
}

const QString Join = QStringLiteral("LEFT OUTER JOIN PessoaClassificacaoCliente ClassifCliente ON ClassifCliente.Id = Pessoa.PessoaClassificacaoCliente_Id");

} // namespace

TEST(Metadata, TheWorkedExampleGeneratesItsFiveStatements)
{
    TKyMetadata md;
    describePessoa(md);
    EXPECT_EQ(md.SelectSQL(), QStringLiteral("SELECT Pessoa.Id,Pessoa.Nome,Pessoa.PessoaClassificacaoCliente_Id AS ClassifCliente_Id,"
                                             "ClassifCliente.Descricao AS ClassifCliente_Descricao FROM Pessoa ")
                                  + Join + QStringLiteral("\n WHERE (Pessoa.Id IS NULL) ORDER BY Pessoa.Nome"));
    EXPECT_EQ(md.RefreshSQL(), QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Pessoa.PessoaClassificacaoCliente_Id AS ClassifCliente_Id, "
                                              "ClassifCliente.Descricao AS ClassifCliente_Descricao FROM Pessoa ")
                                   + Join + QStringLiteral("\n WHERE Pessoa.Id = :Id ORDER BY Pessoa.Nome"));
    EXPECT_EQ(md.InsertSQL(), QStringLiteral("INSERT INTO Pessoa(Nome, PessoaClassificacaoCliente_Id) VALUES( :Nome,  :ClassifCliente_Id)"));
    EXPECT_EQ(md.ModifySQL(), QString()); // nothing changed, nothing runs
    md.SetModified(QStringLiteral("nome"), true);
    EXPECT_EQ(md.ModifySQL(), QStringLiteral("UPDATE Pessoa SET Nome = :Nome WHERE Id = :OLD_Id"));
    EXPECT_EQ(md.DeleteSQL(), QStringLiteral("DELETE FROM Pessoa WHERE Id = :OLD_Id"));
}

TEST(Metadata, ConditionsAreComposedInTheirParentheses)
{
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
    for (const char* bad : {"1=1) OR (1=1", "x = 1 -- ", "x = 1 /* ", "x = 1; DELETE FROM T", "x = 'open", "(x = 1", "x = 1 # c"}) {
        SCOPED_TRACE(bad);
        TKyMetadata md;
        md.setTableName(QStringLiteral("T"));
        md.setConstFilter(QStringLiteral("Setor = 1"));
        md.AddField(QStringLiteral("Id"), ftInteger, ffKey);
        md.setFilter(QString::fromLatin1(bad));
        EXPECT_THROW(md.SelectSQL(), Exception);
    }
}

TEST(Metadata, AliasesColumnsKeysAndUpdateTable)
{
    TKyMetadata md;
    md.setTableName(QStringLiteral("Pessoa"));
    md.AddField(QStringLiteral("Id"), QStringLiteral("Pessoa.Id"), ftInteger, ffKey);
    md.AddField(QStringLiteral("nome"), QStringLiteral("Pessoa.Nome"), ftString, 134);       // differs in case only
    md.AddField(QStringLiteral("Total"), ftCurrency, ffCalc | ffInsert | ffModify);           // never selected nor written
    md.AddField(QStringLiteral("Codigo"), QStringLiteral("qbx.Pessoa.Codigo"), ftString, 134); // two dots
    EXPECT_EQ(md.SelectSQL(), QStringLiteral("SELECT Pessoa.Id,Pessoa.Nome AS nome,qbx.Pessoa.Codigo AS Codigo FROM Pessoa"));
    EXPECT_EQ(md.InsertSQL(), QStringLiteral("INSERT INTO Pessoa(Nome, Pessoa.Codigo) VALUES( :nome,  :Codigo)"));
    md.setUpdateTable(QStringLiteral("qbx.Pessoa"));
    md.SetModified(true);
    EXPECT_EQ(md.ModifySQL(), QStringLiteral("UPDATE qbx.Pessoa SET Nome = :nome, Pessoa.Codigo = :Codigo WHERE Id = :OLD_Id"));
    EXPECT_TRUE(md.SelectSQL().endsWith(QStringLiteral(" FROM Pessoa")));
    EXPECT_EQ(md.FindField(QStringLiteral("NOME")), &md.Fields()[1]);

    TKyMetadata noKey;
    noKey.setTableName(QStringLiteral("T"));
    noKey.AddField(QStringLiteral("A"), ftString, ffHide);
    EXPECT_EQ(noKey.RefreshSQL(QStringLiteral("A = 1")), QStringLiteral("SELECT A FROM T WHERE (A = 1)"));
    EXPECT_EQ(noKey.InsertSQL(), QString());
}

TEST(Metadata, MissingTableFieldsAndNamesAreReported)
{
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    };
    TKyMetadata md;
    md.AddField(QStringLiteral("Id"), ftInteger, ffKey);
    EXPECT_EQ(message([&] { md.SelectSQL(); }), QStringLiteral("Propriedade não configurada: TKyMetadata.TableName"));
    TKyMetadata empty;
    empty.setTableName(QStringLiteral("T"));
    EXPECT_EQ(message([&] { empty.DeleteSQL(); }), QStringLiteral("Propriedade não configurada: .Fields"));
    EXPECT_EQ(message([&] { md.FieldByName(QStringLiteral("Nada")); }), QStringLiteral("Campo não encontrado: Nada"));
}
