// A metadata field flagged secret: its value is in no grid cell, cell editor, data edit, copy,
// export, SQL trace or audit row, a new value typed masked is written, and the mask left as it
// was changes nothing.

#include "DataSet.h"
#include "GridExport.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZDataSet.h"
#include "KyZMisc.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// None of these characters is escaped in HTML or XML, so a plain search of an exported file would
// find the value if it were there.
const QString SSenha = QStringLiteral("s3nh@-Forte");

// The connection is declared first and so destroyed last, after the data source, the dataset and
// the query helper that were given it.
class SegredoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().reset();
        // Recreating the table restarts its counter, so "ana" is Id 1 and "bia" is Id 2. The
        // second row has a NULL password to cover the empty case.
        KyTestDb::instance().exec({
            QStringLiteral("DROP TABLE IF EXISTS SegredoTeste"),
            QStringLiteral("CREATE TABLE SegredoTeste (Id INT AUTO_INCREMENT PRIMARY KEY, Login VARCHAR(20),"
                           " Senha VARCHAR(40))"),
            QStringLiteral("INSERT INTO SegredoTeste (Login, Senha) VALUES ('ana', '%1'), ('bia', NULL)").arg(SSenha),
        });
        conn.setParams(KyTestDb::instance().params());
        conn.Connect();
        misc.setConnection(&conn);
        ds.setConnection(&conn);
        ds.setUser(QStringLiteral("5"));
        // Login and Senha share these flags and differ in ffSecret, so a difference in how they
        // are audited comes from that flag.
        const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
        // clang-format off
        ds.Metadata().Describe({.TableName = "SegredoTeste", .Order = "SegredoTeste.Id"}, {
            {.FieldName = "Id", .Origin = "SegredoTeste.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Login", .Origin = "SegredoTeste.Login", .DataType = ftString, .Flags = auditado},
            {.FieldName = "Senha", .Origin = "SegredoTeste.Senha", .DataType = ftString, .DisplayLabel = "Senha",
             .Flags = auditado | ffSecret},
        });
        // clang-format on
        ds.Open();
        source.setDataSet(&ds);
    }

    Field& senha() { return ds.FieldByName(QStringLiteral("Senha")); }
    // Reads the stored value with a query of its own, past the dataset's buffer and its masking.
    QString gravada(int id)
    {
        return misc.AsString(QStringLiteral("SELECT Senha FROM SegredoTeste WHERE Id = %1").arg(id));
    }
    // Puts the audit rows of the table into one string in the order they were written, fields
    // parted by "|" and rows by "/", as in "Alteracao|Login|ana2".
    QString auditoria()
    {
        return misc.AsString(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Operacao, Atributo, Valor) ORDER BY Id"
                           " SEPARATOR '/') FROM Historico.Historico WHERE Entidade = 'SegredoTeste'"));
    }

    TKyZConnection conn;
    TKyZMisc misc;
    TKyZDataSet ds;
    DataSource source;
};

} // namespace

TEST_F(SegredoTest, TheValueIsInNoTextNorCopyNorExport)
{
    const QString mascara = QString::fromLatin1(KyMascaraSecreta);
    EXPECT_TRUE(KyCampoSecreto(senha()));
    EXPECT_FALSE(KyCampoSecreto(ds.FieldByName(QStringLiteral("Login"))));
    EXPECT_EQ(senha().AsString(), SSenha) << "the value itself is the program's";
    EXPECT_EQ(senha().DisplayText(), mascara);
    EXPECT_EQ(senha().Text(), mascara);

    const std::vector<TKyGridCopyColumn> colunas = {{QStringLiteral("Login"), QStringLiteral("Login")},
                                                    {QStringLiteral("Senha"), QStringLiteral("Senha")}};
    // The NULL password gives an empty cell, not a mask, so the copy still shows which rows have
    // no value.
    EXPECT_EQ(CopyAllText(ds, colunas), QStringLiteral("Login\tSenha\r\nana\t%1\r\nbia\t").arg(mascara))
        << "an empty secret shows empty";
    EXPECT_EQ(CopyRecordText(ds, colunas), QStringLiteral("Login\tana\r\nSenha\t%1").arg(mascara));

    TKyDBGrid grid;
    grid.setDataSource(&source);
    QTemporaryDir pasta;
    for (const char* nome : {"grade.txt", "grade.html", "grade.xml"}) {
        const QString arquivo = pasta.filePath(QLatin1String(nome));
        ASSERT_TRUE(ExportGrid(KyGridExportSource(grid), arquivo)) << nome;
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray conteudo = f.readAll();
        // The raw bytes are searched, whatever the format. The mask has to be present as well, so
        // an export that left the column out would not pass.
        EXPECT_FALSE(conteudo.contains(SSenha.toUtf8())) << nome;
        EXPECT_TRUE(conteudo.contains(KyMascaraSecreta)) << nome;
    }
}

TEST_F(SegredoTest, EditorsTakeItMaskedAndOnlyANewValueIsWrittenAuditedWithoutIt)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* grid = new TKyDBGrid(&janela);
    auto* edit = new TKyDBEdit(&janela);
    layout->addWidget(grid);
    layout->addWidget(edit);
    grid->setDataSource(&source);
    edit->setDataSource(&source);
    edit->setDataField(QStringLiteral("Senha"));
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_EQ(edit->Editor()->echoMode(), QLineEdit::Password);
    // The editor is given the mask as its text, on top of the password echo mode, so reading the
    // widget's text yields no secret either.
    EXPECT_EQ(edit->Editor()->text(), QString::fromLatin1(KyMascaraSecreta));

    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, grid->FindColumn(QStringLiteral("Senha"))->Index()));
    grid->edit(grid->currentIndex());
    // The cell editor is found through the focus it takes when editing starts, which is why the
    // window had to be active. The cast gives null if something other than a line edit has the
    // focus.
    auto* celula = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(celula, nullptr);
    EXPECT_EQ(celula->echoMode(), QLineEdit::Password);
    EXPECT_NE(celula->text(), SSenha);

    // The mask given back, as an editor left untouched gives it, keeps the stored value.
    QStringList sql;
    conn.OnTrace = [&sql](const QString& s) { sql << s; };
    ds.Edit();
    senha().setText(QString::fromLatin1(KyMascaraSecreta));
    // Login changes in the same post, so a statement is written and audited. The single audit row
    // then shows that the returned mask did not count as a change to Senha.
    ds.FieldByName(QStringLiteral("Login")).setAsString(QStringLiteral("ana2"));
    ds.Post();
    EXPECT_EQ(gravada(ds.FieldByName(QStringLiteral("Id")).AsInteger()), SSenha);
    EXPECT_EQ(auditoria(), QStringLiteral("Alteracao|Login|ana2"));

    ds.Edit();
    senha().setText(QStringLiteral("nova-senha"));
    ds.Post();
    EXPECT_EQ(gravada(ds.FieldByName(QStringLiteral("Id")).AsInteger()), QStringLiteral("nova-senha"));
    ds.Append();
    ds.FieldByName(QStringLiteral("Login")).setAsString(QStringLiteral("caio"));
    senha().setText(QStringLiteral("outra-senha"));
    ds.Post();
    // The trace handler refers to the local list and the connection outlives this test body, so it
    // is detached here.
    conn.OnTrace = nullptr;
    // Two updates and two inserts, in order. The secret's rows tell that it was set but carry a
    // fixed text as the value; one arg() call fills both places, since it replaces each occurrence
    // of the same marker.
    EXPECT_EQ(auditoria(),
              QStringLiteral("Alteracao|Login|ana2/Alteracao|Senha|%1/Inclusao|Login|caio/Inclusao|Senha|%1")
                  .arg(QString::fromLatin1(KyAuditoriaSecreta)));
    // Without this, an empty trace would satisfy the two checks below.
    ASSERT_FALSE(sql.isEmpty());
    EXPECT_FALSE(sql.join(QLatin1Char('\n')).contains(QLatin1String("outra-senha")));
    EXPECT_FALSE(sql.join(QLatin1Char('\n')).contains(QLatin1String("nova-senha")));
}
