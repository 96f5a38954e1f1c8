// The report exchange file and the check of the layout tables, against the test server.

#include "KyGuiTest.h"
#include "KyFileSizeLimit.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyTestUtil.h"
#include "QtPrinters.h"
#include "RsExchange.h"
#include "RsTabelas.h"
#include "SqlConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// The reports of these tests have ids of their own, apart from other tests' layouts.
constexpr long long CodigoBase = 7000;

// Every column of the rows as "name=value" (NULL shown apart from an empty text).
QStringList linhasDe(SqlConnection& c, const QString& sql, const SqlBinds& binds = {})
{
    // Names go along with the values, so with SELECT * a comparison also notices a column that was
    // added, renamed or moved.
    auto q = KyOpenQuery(c, sql, binds);
    QStringList linhas;
    for (; !q->Eof(); q->Next()) {
        QStringList celulas;
        for (const auto& f : q->Fields())
            celulas << f->FieldName() + QLatin1Char('=') + (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        linhas << celulas.join(QLatin1Char('|'));
    }
    return linhas;
}

// A report as stored: its row, then its elements in key order.
QStringList relatorio(SqlConnection& c, long long codigo)
{
    // The report's row is entry 0 and its elements follow; the tests rely on this when they edit
    // esperado[0] or skip the row with mid(1). A report that is not stored and has no elements
    // gives an empty list.
    return linhasDe(c, QStringLiteral("SELECT * FROM GeraLst WHERE Codigo = :Codigo"), {{"Codigo", codigo}})
           + linhasDe(c, QStringLiteral("SELECT * FROM GeraDet WHERE Relatorio = :Codigo ORDER BY Ordem, Tipo"),
                      {{"Codigo", codigo}});
}

// Inserts a row with a value of its own in every column of the table, so that a value carried
// into another column shows; `fixos` where given.
void inserirCompleto(SqlConnection& c, const QString& tabela, int semente, const std::map<QString, Variant>& fixos)
{
    // The columns are read from the server, so one added to the table is filled without a change
    // here. Both sides of the name comparison are lowered because servers differ in how they store
    // the case of table names.
    auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH
          FROM information_schema.COLUMNS
         WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = LOWER(:Tabela)
         ORDER BY ORDINAL_POSITION)"),
                         {{"Tabela", tabela}});
    QStringList nomes, marcas;
    // Keeps the UTF-8 bytes of the names until the insert has run, since the binds are built from
    // raw pointers into them.
    std::vector<QByteArray> guarda;
    guarda.reserve(std::size_t(q->RecordCount()));
    SqlBinds binds;
    // ordem counts the columns from 1, so each integer column of a row gets a number of its own:
    // with seed 20, the third column gets 23 if it is an integer.
    for (int ordem = 1; !q->Eof(); q->Next(), ++ordem) {
        const QString nome = q->FieldByName("COLUMN_NAME").AsString();
        const QString tipo = q->FieldByName("DATA_TYPE").AsString();
        Variant v;
        // A given value goes before the rule for the type. Other texts are the column's name, "ç"
        // and the seed, cut to the column's length: Titulo with seed 20 becomes "Titulo ç20", and
        // a one-character column keeps just the first letter of its name.
        if (auto it = fixos.find(nome); it != fixos.end())
            v = it->second;
        else if (tipo.endsWith(QLatin1String("int")))
            v = semente + ordem; // small enough for a signed TINYINT
        else if (tipo == QLatin1String("longtext"))
            v = QStringLiteral("SELECT 'ação' AS Campo /*\n@Id=%1\n*/ FROM DUAL WHERE :Id > 0").arg(semente);
        else
            v = QStringLiteral("%1 ç%2").arg(nome).arg(semente).left(
                q->FieldByName("CHARACTER_MAXIMUM_LENGTH").AsInteger());
        // Quoted because a column may be named by a reserved word, as SQL is.
        nomes << QLatin1Char('`') + nome + QLatin1Char('`');
        marcas << QLatin1Char(':') + nome;
        guarda.push_back(nome.toUtf8());
        binds.emplace_back(guarda.back().constData(), v);
    }
    // Only the names are written into the statement; the values go through the binds.
    KyExecSQL(c,
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
              binds);
}

void inserirElemento(SqlConnection& c, long long relatorio, long long ordem, const char* tipo, int semente)
{
    // Ordem and Tipo tell the elements of a report apart, so callers must not repeat the pair
    // within one report.
    inserirCompleto(c, QStringLiteral("GeraDet"), semente,
                    {{QStringLiteral("Relatorio"), relatorio},
                     {QStringLiteral("Ordem"), ordem},
                     {QStringLiteral("Tipo"), tipo},
                     {QStringLiteral("Contar"), "M"}});
}

// A report with every column away from its default, and three elements.
void inserirRelatorio(SqlConnection& c, long long codigo, int numero, int semente, const QString& titulo = QString())
{
    // Titulo is fixed only when a title is given; otherwise it gets a generated text like the
    // other columns.
    std::map<QString, Variant> fixos{{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Numero"), numero}};
    if (!titulo.isEmpty())
        fixos[QStringLiteral("Titulo")] = titulo;
    inserirCompleto(c, QStringLiteral("GeraLst"), semente, fixos);
    // Ordem derives from the report's id, so report 7001 gets 70011, 70012 and 70013 and shares
    // none with its neighbours. The seeds differ by one, so that values swapped between elements
    // show.
    inserirElemento(c, codigo, codigo * 10 + 1, "C", semente + 1);
    inserirElemento(c, codigo, codigo * 10 + 2, "L", semente + 2);
    inserirElemento(c, codigo, codigo * 10 + 3, "C", semente + 3);
}

// ---- The file as JSON ----

QJsonObject json(const QByteArray& file)
{
    // Content that is not a JSON object gives an empty object, and the lookups below then find
    // nothing in it.
    return QJsonDocument::fromJson(file).object();
}

QByteArray bytes(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

qsizetype posicao(const QJsonObject& raiz, const QString& parte, const QString& campo)
{
    // Rows hold values without names, so a field's position in "campos" is also its position in
    // every row. The comparison is case-sensitive; -1 means that the field is absent.
    const QJsonArray campos = raiz[parte].toObject()[QStringLiteral("campos")].toArray();
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (campos[i].toObject()[QStringLiteral("nome")].toString() == campo)
            return i;
    }
    return -1;
}

QJsonValue valorNoArquivo(const QJsonObject& raiz, const QString& parte, int linha, const QString& campo)
{
    // A missing field gives Undefined, which differs from the null of a field that is there
    // without a value. linha counts from 0, while the import's messages count rows from 1.
    const qsizetype i = posicao(raiz, parte, campo);
    if (i < 0)
        return QJsonValue(QJsonValue::Undefined);
    return raiz[parte].toObject()[QStringLiteral("linhas")].toArray().at(linha).toArray().at(i);
}

// Rewrites one part of the file: its field definitions and its rows.
void mudarParte(QJsonObject& raiz, const QString& parte,
                const std::function<void(QJsonArray& campos, QJsonArray& linhas)>& mudar)
{
    // Qt's JSON containers hand out copies, so the part is taken apart, changed and put back at
    // each level; without the last assignments the change would be lost.
    QJsonObject img = raiz[parte].toObject();
    QJsonArray campos = img[QStringLiteral("campos")].toArray();
    QJsonArray linhas = img[QStringLiteral("linhas")].toArray();
    mudar(campos, linhas);
    img[QStringLiteral("campos")] = campos;
    img[QStringLiteral("linhas")] = linhas;
    raiz[parte] = img;
}

void removerCampo(QJsonObject& raiz, const QString& parte, const QString& campo)
{
    // The field leaves its definition and every row together; taking it from one side alone would
    // shift the values against their names. The ASSERT ends this helper only, and the calling test
    // goes on with the failure recorded.
    const qsizetype i = posicao(raiz, parte, campo);
    ASSERT_GE(i, 0) << campo.toStdString();
    mudarParte(raiz, parte, [i](QJsonArray& campos, QJsonArray& linhas) {
        campos.removeAt(i);
        for (qsizetype r = 0; r < linhas.size(); ++r) {
            QJsonArray l = linhas[r].toArray();
            l.removeAt(i);
            linhas[r] = l;
        }
    });
}

void mudarValor(QJsonObject& raiz, const QString& parte, int linha, const QString& campo, const QJsonValue& valor)
{
    const qsizetype i = posicao(raiz, parte, campo);
    ASSERT_GE(i, 0) << campo.toStdString();
    // Replaces one value and leaves the definitions alone, so that a test can put in a value that
    // does not suit the field's declared type or size.
    mudarParte(raiz, parte, [&](QJsonArray&, QJsonArray& linhas) {
        ASSERT_LT(linha, linhas.size()) << campo.toStdString();
        QJsonArray l = linhas[linha].toArray();
        l[i] = valor;
        linhas[linha] = l;
    });
}

// These serve both as the names of the tables and as the keys of the two parts in the file.
const QString Lst = QStringLiteral("GeraLst");
const QString Det = QStringLiteral("GeraDet");

class RsExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().reset();
        conn = KyTestDb::instance().connect();
    }
    void apagar(long long codigo)
    {
        // Elements go before the report they belong to.
        KyExecSQL(*conn, QStringLiteral("DELETE FROM GeraDet WHERE Relatorio = :Codigo"), {{"Codigo", codigo}});
        KyExecSQL(*conn, QStringLiteral("DELETE FROM GeraLst WHERE Codigo = :Codigo"), {{"Codigo", codigo}});
    }
    // The statement must use :De and :Ate, which are bound to the tests' own range, 7000 to 7099.
    int quantos(const QString& sql)
    {
        return KyScalar(*conn, sql, {{"De", CodigoBase}, {"Ate", CodigoBase + 99}}).toInt();
    }
    // Every report of these tests as stored.
    QStringList todos()
    {
        // Elements are chosen by their own Relatorio and not through GeraLst, so one left without
        // its report would show as well.
        return linhasDe(*conn,
                        QStringLiteral("SELECT * FROM GeraLst WHERE Codigo BETWEEN :De AND :Ate ORDER BY Codigo"),
                        {{"De", CodigoBase}, {"Ate", CodigoBase + 99}})
               + linhasDe(
                   *conn,
                   QStringLiteral(
                       "SELECT * FROM GeraDet WHERE Relatorio BETWEEN :De AND :Ate ORDER BY Relatorio, Ordem, Tipo"),
                   {{"De", CodigoBase}, {"Ate", CodigoBase + 99}});
    }

    std::unique_ptr<SqlConnection> conn;
};

} // namespace

TEST_F(RsExchangeTest, ARoundTripKeepsEveryColumnOfTheReportAndItsElements)
{
    const long long codigo = CodigoBase + 1;
    inserirRelatorio(*conn, codigo, 4242, 20);
    const QStringList antes = relatorio(*conn, codigo);
    // One report row and three elements; with fewer, the comparisons below would prove less than
    // they seem to.
    ASSERT_EQ(antes.size(), 4);

    // The export is taken before the rows are deleted, so what the import brings back can only
    // come from the file.
    const QByteArray arquivo = RsExportar(*conn, codigo);
    apagar(codigo);
    QStringList enviados;
    // The hook refers to a local list and is removed right after the import, so that reading the
    // report back is not recorded.
    conn->OnTrace = [&](const QString& sql) { enviados << sql; };
    EXPECT_EQ(RsImportar(*conn, arquivo), QString());
    conn->OnTrace = nullptr;

    // The two columns the file does not carry come back empty; every other one as it was.
    QStringList esperado = antes;
    // The pattern replaces everything up to the next "|", the separator of linhasDe, which the
    // generated values do not contain.
    esperado[0].replace(QRegularExpression(QStringLiteral("\\|Alias=[^|]*")), QStringLiteral("|Alias=<null>"));
    esperado[0].replace(QRegularExpression(QStringLiteral("\\|Traco=[^|]*")), QStringLiteral("|Traco=<null>"));
    // Shows that the two replacements found something; if the columns were renamed, the patterns
    // would match nothing.
    EXPECT_NE(esperado, antes);
    EXPECT_EQ(relatorio(*conn, codigo), esperado);
    // Values travel bound, never written into the statements.
    ASSERT_FALSE(enviados.isEmpty());
    // The generated texts carry a "ç", so a value written into a statement would give itself away.
    for (const QString& sql : enviados)
        EXPECT_FALSE(sql.contains(QStringLiteral("ç"))) << sql.toStdString();

    // Fields in another order, with fields of a later version among them, read the same.
    QJsonObject raiz = json(arquivo);
    for (const QString& parte : {Lst, Det}) {
        mudarParte(raiz, parte, [](QJsonArray& campos, QJsonArray& linhas) {
            QJsonArray invertidos;
            // Reversed, then with a new field at index 3: A B C D becomes D C B Novidade A. The
            // rows below go through the same two steps, so that each value stays under its name.
            for (qsizetype i = campos.size() - 1; i >= 0; --i)
                invertidos.append(campos[i]);
            invertidos.insert(3, QJsonObject{{QStringLiteral("nome"), QStringLiteral("Novidade")},
                                             {QStringLiteral("tipo"), QStringLiteral("string")},
                                             {QStringLiteral("tamanho"), 10}});
            campos = invertidos;
            for (qsizetype r = 0; r < linhas.size(); ++r) {
                QJsonArray l, antiga = linhas[r].toArray();
                for (qsizetype i = antiga.size() - 1; i >= 0; --i)
                    l.append(antiga[i]);
                l.insert(3, QStringLiteral("valor novo"));
                linhas[r] = l;
            }
        });
    }
    // A changed title shows that this second import really wrote, since the report already stored
    // has the same other values. mudarValor finds the field by name in its new place.
    mudarValor(raiz, Lst, 0, QStringLiteral("Titulo"), QStringLiteral("Outra ordem"));
    EXPECT_EQ(RsImportar(*conn, bytes(raiz)), QString());
    esperado[0].replace(QRegularExpression(QStringLiteral("\\|Titulo=[^|]*")), QStringLiteral("|Titulo=Outra ordem"));
    EXPECT_EQ(relatorio(*conn, codigo), esperado);
}

TEST_F(RsExchangeTest, TheFileListsTheFieldsInTheExchangeOrderWithTheirTypes)
{
    const long long codigo = CodigoBase + 2;
    inserirRelatorio(*conn, codigo, 1, 30);
    const QJsonObject raiz = json(RsExportar(*conn, codigo));
    EXPECT_EQ(raiz[QStringLiteral("formato")].toString(), QStringLiteral("rpt"));
    EXPECT_EQ(raiz[QStringLiteral("versao")].toInt(), 2);

    // Writes a part's definitions as one line: an integer as its bare name, another type as
    // name:type and size, such as Titulo:string32 or SQL:blob0.
    auto campos = [&](const QString& parte) {
        QStringList l;
        for (const QJsonValue& c : raiz[parte].toObject()[QStringLiteral("campos")].toArray()) {
            const QJsonObject o = c.toObject();
            const QString tipo = o[QStringLiteral("tipo")].toString();
            l << o[QStringLiteral("nome")].toString()
                     + (tipo == QLatin1String("integer")
                            ? QString()
                            : QStringLiteral(":%1%2").arg(tipo).arg(o[QStringLiteral("tamanho")].toInt()));
        }
        return l.join(QLatin1Char(' '));
    };
    // The whole sequence is compared, so a field added, dropped or moved in the export fails here.
    // Alias and Traco are not in it, which is why a round trip empties them.
    EXPECT_EQ(campos(Lst),
              QStringLiteral("Codigo Numero Titulo:string32 SubTitulo:string64 SQL:blob0 LPP Formulario Fonte "
                             "FonteQuebra1 FonteQuebra2 FonteQuebra3 FonteQuebra4 FonteQuebra5 "
                             "LinDetalhe LinQuebra1 LinQuebra2 LinQuebra3 LinRodape QteColunas "
                             "Quebra1:string50 Quebra2:string50 Quebra3:string50 Quebra4:string50 "
                             "Quebra5:string50 Quebra6:string50 Quebra7:string50 Quebra8:string50 "
                             "NewPage1 NewPage2 NewPage3 Espaco1 Espaco2 Espaco3 Cabecalho QtdLinhas "
                             "TituloColunaQuebra1 TituloColunaQuebra2 TituloColunaQuebra3 Documento Bloqueio "
                             "ImpRodape1 ImpRodape2 ImpRodape3 ImpRodape4 RepeteQuebraPagina1 RepeteQuebraPagina2 "
                             "RepeteQuebraPagina3 TotalLinhas"));
    EXPECT_EQ(campos(Det),
              QStringLiteral("Relatorio Ordem NomeCampo:string255 TituloCampo:string255 MascCampo:string20 "
                             "SizeCampo Linha Coluna Imprimir Totalizar Tipo:string1 Contar:string1 "
                             "Negrito Cor Direita Italico Centralizado Quebra"));
    EXPECT_EQ(raiz[Lst].toObject()[QStringLiteral("linhas")].toArray().size(), 1);
    EXPECT_EQ(raiz[Det].toObject()[QStringLiteral("linhas")].toArray().size(), 3);
    // No report has this id, so the export must fail and not give a file without rows.
    EXPECT_EQ(errorOf([&] { RsExportar(*conn, CodigoBase + 99); }), u8("Nenhum relatório foi encontrado."));
}

TEST_F(RsExchangeTest, NullsAreWrittenAsZeroOrEmptyExceptCodigoAndNumero)
{
    const long long codigo = CodigoBase + 3;
    // The NULLs are written out because leaving a column out would give it its default;
    // TotalLinhas, for one, would become 66.
    KyExecSQL(
        *conn,
        QStringLiteral(
            "INSERT INTO GeraLst (Codigo, LinDetalhe, Cabecalho, TotalLinhas) VALUES (:Codigo, NULL, NULL, NULL)"),
        {{"Codigo", codigo}});
    KyExecSQL(*conn, QStringLiteral("INSERT INTO GeraDet (Relatorio, Ordem, Contar) VALUES (:Codigo, 1, NULL)"),
              {{"Codigo", codigo}});
    const QJsonObject raiz = json(RsExportar(*conn, codigo));
    // Numero keeps its null, since 0 would be a number like another, while the null integers and
    // texts below become 0 and an empty text.
    EXPECT_TRUE(valorNoArquivo(raiz, Lst, 0, QStringLiteral("Numero")).isNull());
    EXPECT_EQ(valorNoArquivo(raiz, Lst, 0, QStringLiteral("Codigo")).toInteger(), codigo);
    // Compared as JSON values and not through toInt(), which would also turn a null or a missing
    // field into 0.
    for (const char* inteiro : {"LPP", "LinDetalhe", "Cabecalho", "TotalLinhas", "FonteQuebra5"})
        EXPECT_EQ(valorNoArquivo(raiz, Lst, 0, QLatin1String(inteiro)), QJsonValue(0)) << inteiro;
    for (const char* texto : {"Titulo", "SQL", "Quebra8"})
        EXPECT_EQ(valorNoArquivo(raiz, Lst, 0, QLatin1String(texto)), QJsonValue(QString())) << texto;
    EXPECT_EQ(valorNoArquivo(raiz, Det, 0, QStringLiteral("NomeCampo")), QJsonValue(QString()));
    EXPECT_EQ(valorNoArquivo(raiz, Det, 0, QStringLiteral("Contar")), QJsonValue(QString()));
    EXPECT_EQ(valorNoArquivo(raiz, Det, 0, QStringLiteral("Cor")), QJsonValue(0));

    // Read back, the number stays empty and the rest holds what the file holds.
    apagar(codigo);
    EXPECT_EQ(RsImportar(*conn, bytes(raiz)), QString());
    // The trip does not restore every NULL: Titulo was NULL and comes back as an empty text, LPP
    // as 0. Numero alone of these four is NULL again.
    EXPECT_EQ(linhasDe(*conn,
                       QStringLiteral("SELECT Numero, Titulo, LPP, TotalLinhas FROM GeraLst WHERE Codigo = :Codigo"),
                       {{"Codigo", codigo}}),
              QStringList{QStringLiteral("Numero=<null>|Titulo=|LPP=0|TotalLinhas=0")});
}

TEST_F(RsExchangeTest, ImportReplacesTheReportWithTheFilesCodigoEntirely)
{
    const long long codigo = CodigoBase + 4;
    inserirRelatorio(*conn, codigo, 10, 40);
    const QStringList original = relatorio(*conn, codigo);
    const QByteArray arquivo = RsExportar(*conn, codigo);

    // Meanwhile the id holds another report, under another number, with other elements.
    apagar(codigo);
    // The row now under the id differs in its number and in all its generated values, so any
    // column the import left alone would show.
    inserirCompleto(*conn, QStringLiteral("GeraLst"), 60,
                    {{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Numero"), 11}});
    // Two kinds of leftover: an Ordem the file does not have, and the Ordem of the file's first
    // element, 70041, under another Tipo. An import that only overwrote matching keys would leave
    // both behind.
    inserirElemento(*conn, codigo, 900001, "C", 61);
    inserirElemento(*conn, codigo, codigo * 10 + 1, "L", 62);
    // A neighbour with the next id, to show that the replacement stays within the file's own
    // Codigo.
    inserirRelatorio(*conn, codigo + 1, 12, 70);
    const QStringList vizinho = relatorio(*conn, codigo + 1);

    EXPECT_EQ(RsImportar(*conn, arquivo), QString());
    QStringList esperado = original;
    ASSERT_FALSE(esperado.isEmpty());
    esperado[0].replace(QRegularExpression(QStringLiteral("\\|Alias=[^|]*")), QStringLiteral("|Alias=<null>"));
    esperado[0].replace(QRegularExpression(QStringLiteral("\\|Traco=[^|]*")), QStringLiteral("|Traco=<null>"));
    EXPECT_EQ(relatorio(*conn, codigo), esperado);
    EXPECT_EQ(relatorio(*conn, codigo + 1), vizinho);

    // A report exported without elements leaves none behind.
    const long long vazio = CodigoBase + 6;
    KyExecSQL(*conn,
              QStringLiteral("INSERT INTO GeraLst (Codigo, Numero, Titulo) VALUES (:Codigo, 13, 'Sem elementos')"),
              {{"Codigo", vazio}});
    // Exported while the report has no elements; the two added afterwards must be gone once the
    // file is read back.
    const QByteArray semElementos = RsExportar(*conn, vazio);
    EXPECT_TRUE(json(semElementos)[Det].toObject()[QStringLiteral("linhas")].toArray().isEmpty());
    inserirElemento(*conn, vazio, 1, "C", 80);
    inserirElemento(*conn, vazio, 2, "L", 81);
    EXPECT_EQ(RsImportar(*conn, semElementos), QString());
    // Only the row of GeraLst remains.
    EXPECT_EQ(relatorio(*conn, vazio).size(), 1);
}

TEST_F(RsExchangeTest, AFailureHalfWayThroughTheImportChangesNothing)
{
    const long long codigo = CodigoBase + 10;
    inserirRelatorio(*conn, codigo, 20, 10);
    // The export is valid; each case below spoils a copy of it, so a failure can only come from
    // that change.
    const QJsonObject bom = json(RsExportar(*conn, codigo));
    // What the database holds when the import begins: another version of the report.
    apagar(codigo);
    // Stored under the same id with other values, so both a deletion and a partial replacement
    // would differ from antes.
    inserirRelatorio(*conn, codigo, 21, 50);
    const QStringList antes = todos();

    struct Caso {
        const char* nome;
        std::function<void(QJsonObject&)> estragar;
    };
    const Caso casos[] = {
        // The last element repeats the key of the first.
        {"chave repetida",
         [](QJsonObject& r) {
             // The third element takes Ordem 70101 and Tipo "C" from the first. The report's row
             // and the elements before it are valid, so the clash lies in the last row of the
             // file.
             mudarValor(r, Det, 2, QStringLiteral("Ordem"), valorNoArquivo(r, Det, 0, QStringLiteral("Ordem")));
             mudarValor(r, Det, 2, QStringLiteral("Tipo"), valorNoArquivo(r, Det, 0, QStringLiteral("Tipo")));
         }},
        // A text the layouts' character set cannot hold.
        {"texto fora do conjunto",
         [](QJsonObject& r) {
             mudarValor(r, Det, 1, QStringLiteral("TituloCampo"), QStringLiteral("Conferido \u2713"));
         }},
    };
    for (const Caso& caso : casos) {
        QJsonObject arquivo = bom;
        caso.estragar(arquivo);
        // ESqlError marks a failure that comes from the database, unlike the refusals of a
        // malformed file, which carry their own message.
        EXPECT_THROW(RsImportar(*conn, bytes(arquivo)), ESqlError) << caso.nome;
        // Looked at before the rows are read again on the same connection: a transaction still
        // open there would show its own uncommitted state.
        EXPECT_FALSE(conn->InTransaction()) << caso.nome;
        EXPECT_EQ(todos(), antes) << caso.nome;
    }
}

TEST_F(RsExchangeTest, AFileWithoutTheLaterColumnsTakesTheirDefaults)
{
    const long long codigo = CodigoBase + 20;
    inserirRelatorio(*conn, codigo, 30, 65);
    QJsonObject raiz = json(RsExportar(*conn, codigo));
    // The eight fields are removed from definitions and rows alike, so the file stays well formed
    // and merely knows fewer columns.
    const QStringList extras{QStringLiteral("ImpRodape1"),          QStringLiteral("ImpRodape2"),
                             QStringLiteral("ImpRodape3"),          QStringLiteral("ImpRodape4"),
                             QStringLiteral("RepeteQuebraPagina1"), QStringLiteral("RepeteQuebraPagina2"),
                             QStringLiteral("RepeteQuebraPagina3"), QStringLiteral("TotalLinhas")};
    for (const QString& campo : extras)
        removerCampo(raiz, Lst, campo);
    EXPECT_EQ(RsImportar(*conn, bytes(raiz)), QString());
    // Absent columns take their defaults, with ImpRodape4 at 1 and TotalLinhas at 66 instead of
    // zero. FonteQuebra5 and Bloqueio are still in the file and must come from it, which shows
    // that the removal shifted nothing.
    EXPECT_EQ(linhasDe(*conn, QStringLiteral(R"(
                  SELECT ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, RepeteQuebraPagina1, RepeteQuebraPagina2,
                         RepeteQuebraPagina3, TotalLinhas, Alias, Traco, FonteQuebra5, Bloqueio
                    FROM GeraLst
                   WHERE Codigo = :Codigo)"),
                       {{"Codigo", codigo}}),
              QStringList{QStringLiteral("ImpRodape1=0|ImpRodape2=0|ImpRodape3=0|ImpRodape4=1|RepeteQuebraPagina1=0|"
                                         "RepeteQuebraPagina2=0|RepeteQuebraPagina3=0|TotalLinhas=66|Alias=<null>|"
                                         "Traco=<null>|FonteQuebra5=%1|Bloqueio=%2")
                              .arg(valorNoArquivo(raiz, Lst, 0, QStringLiteral("FonteQuebra5")).toInteger())
                              .arg(valorNoArquivo(raiz, Lst, 0, QStringLiteral("Bloqueio")).toInteger())});
}

TEST_F(RsExchangeTest, AVersionOneFileCarriesItsQueryAsText)
{
    const long long codigo = CodigoBase + 21;
    inserirRelatorio(*conn, codigo, 31, 66);
    QJsonObject raiz = json(RsExportar(*conn, codigo));
    // In version 1 the SQL field is plain text, where version 2 holds Base64, so the version
    // decides how the same field is read. The accented letters show that the text is taken as
    // UTF-8.
    raiz[QStringLiteral("versao")] = 1;
    mudarValor(raiz, Lst, 0, QStringLiteral("SQL"), QStringLiteral("SELECT 'ação' AS Texto"));
    EXPECT_EQ(RsImportar(*conn, bytes(raiz)), QString());
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT `SQL` FROM GeraLst WHERE Codigo = :Codigo"), {{"Codigo", codigo}})
                  .toString(),
              u8("SELECT 'ação' AS Texto"));
}

TEST_F(RsExchangeTest, AQueryThatIsNotOneSelectIsRefusedWithNothingImported)
{
    // It would run at every print, by any user.
    const long long codigo = CodigoBase + 22;
    inserirRelatorio(*conn, codigo, 32, 67);
    const QByteArray bom = RsExportar(*conn, codigo);
    const QStringList antes = todos();
    // One statement that is no SELECT and one with a second statement after a SELECT; both must
    // fail, though the file around them is valid.
    for (const char* sql : {"UPDATE Usuarios SET SenhaHash = NULL", "SELECT 1; DELETE FROM GeraLst"}) {
        QJsonObject raiz = json(bom);
        // Encoded as a current file requires; plain text would already be refused as an invalid
        // value, and the check of the statement would not be reached.
        mudarValor(raiz, Lst, 0, QStringLiteral("SQL"), QString::fromLatin1(QByteArray(sql).toBase64()));
        EXPECT_EQ(errorOf([&] { RsImportar(*conn, bytes(raiz)); }), u8("Operação não permitida em relatórios.")) << sql;
        EXPECT_EQ(todos(), antes) << sql;
    }
}

TEST_F(RsExchangeTest, AFileThatIsNoExchangeFileIsRefusedWithNothingWritten)
{
    const long long codigo = CodigoBase + 30;
    inserirRelatorio(*conn, codigo, 40, 15);
    const QByteArray bom = RsExportar(*conn, codigo);
    const QStringList antes = todos();

    // Builds each case from a fresh copy of the good file, so a case carries one change and its
    // message belongs to that change.
    auto mudado = [&](const std::function<void(QJsonObject&)>& mudar) {
        QJsonObject r = json(bom);
        mudar(r);
        return bytes(r);
    };
    // motivo is the expected reason without the common opening of the message, which the loop puts
    // in front.
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        const char* motivo;
    };
    // The first case gives its length, 15, because its bytes include zeros, at which a plain C
    // string would end. The rest go from the outside in: document, format and version, then the
    // parts' fields, their rows and single values. Limits are passed clearly or by just one, as
    // with 21 characters in a mask of 20.
    const Caso casos[] = {
        {"binário", QByteArray("\x96\x19\xe6\xde\x00\x00\x00\x00GeraLst", 15), "o conteúdo não é um documento JSON"},
        {"vazio", QByteArray(), "o conteúdo não é um documento JSON"},
        {"lista", QByteArray("[1, 2]"), "o conteúdo não é um relatório exportado"},
        {"outro formato", mudado([](QJsonObject& r) { r[QStringLiteral("formato")] = QStringLiteral("xls"); }),
         "o conteúdo não é um relatório exportado"},
        {"sem versão", mudado([](QJsonObject& r) { r.remove(QStringLiteral("versao")); }),
         "a versão do arquivo não é reconhecida"},
        {"versão 99", mudado([](QJsonObject& r) { r[QStringLiteral("versao")] = 99; }),
         "a versão do arquivo não é reconhecida"},
        {"versão quebrada", mudado([](QJsonObject& r) { r[QStringLiteral("versao")] = 1.5; }),
         "a versão do arquivo não é reconhecida"},
        {"tipo desconhecido", mudado([](QJsonObject& r) {
             // Field 1 of this part is Ordem, the name the message must give; the ASSERT keeps the
             // index within the array.
             mudarParte(r, Det, [](QJsonArray& c, QJsonArray&) {
                 ASSERT_GE(c.size(), 2);
                 QJsonObject o = c[1].toObject();
                 o[QStringLiteral("tipo")] = QStringLiteral("date");
                 c[1] = o;
             });
         }),
         "o campo Ordem da parte GeraDet tem um tipo desconhecido"},
        {"tipo de outro campo", mudado([](QJsonObject& r) {
             mudarParte(r, Lst, [](QJsonArray& c, QJsonArray&) {
                 ASSERT_GE(c.size(), 5);
                 // Field 4 of GeraLst is SQL. The type is a known one, but not the one this field
                 // must have.
                 QJsonObject o = c[4].toObject();
                 o[QStringLiteral("tipo")] = QStringLiteral("string");
                 c[4] = o;
             });
         }),
         "o campo SQL da parte GeraLst deveria ser do tipo blob"},
        {"blob que não é Base64",
         mudado([](QJsonObject& r) { mudarValor(r, Lst, 0, QStringLiteral("SQL"), QStringLiteral("SELECT 1")); }),
         "o valor do campo SQL na linha 1 da parte GeraLst não é válido"},
        {"Base64 de bytes que não são texto",
         mudado([](QJsonObject& r) { mudarValor(r, Lst, 0, QStringLiteral("SQL"), QStringLiteral("//4=")); }),
         "o valor do campo SQL na linha 1 da parte GeraLst não é válido"},
        {"sem elementos", mudado([](QJsonObject& r) { r.remove(Det); }), "a parte GeraDet está ausente ou incompleta"},
        {"sem linhas", mudado([](QJsonObject& r) { mudarParte(r, Lst, [](QJsonArray&, QJsonArray& l) { l = {}; }); }),
         "a parte GeraLst deve ter exatamente uma linha"},
        {"duas linhas", mudado([](QJsonObject& r) {
             mudarParte(r, Lst, [](QJsonArray&, QJsonArray& l) {
                 ASSERT_FALSE(l.isEmpty());
                 l.append(l[0]);
             });
         }),
         "a parte GeraLst deve ter exatamente uma linha"},
        {"sem Codigo", mudado([](QJsonObject& r) { removerCampo(r, Lst, QStringLiteral("Codigo")); }),
         "o campo Codigo está ausente ou sem valor"},
        {"Codigo nulo", mudado([](QJsonObject& r) { mudarValor(r, Lst, 0, QStringLiteral("Codigo"), QJsonValue()); }),
         "o campo Codigo está ausente ou sem valor"},
        {"campo repetido", mudado([](QJsonObject& r) {
             mudarParte(r, Det, [](QJsonArray& c, QJsonArray&) {
                 ASSERT_GE(c.size(), 6);
                 // Written in lower case beside the Ordem already at index 1: names that differ
                 // only in case count as the same field.
                 c[5] = QJsonObject{{QStringLiteral("nome"), QStringLiteral("ordem")}};
             });
         }),
         "o campo ordem aparece duas vezes na parte GeraDet"},
        {"linha curta", mudado([](QJsonObject& r) {
             mudarParte(r, Det, [](QJsonArray&, QJsonArray& l) {
                 ASSERT_GE(l.size(), 2);
                 // The second row loses its last value, so it has one fewer than there are fields;
                 // the message counts rows from 1.
                 QJsonArray curta = l[1].toArray();
                 curta.removeLast();
                 l[1] = curta;
             });
         }),
         "a linha 2 da parte GeraDet não tem um valor para cada campo"},
        {"número em texto",
         mudado([](QJsonObject& r) { mudarValor(r, Det, 0, QStringLiteral("Linha"), QStringLiteral("3")); }),
         "o valor do campo Linha na linha 1 da parte GeraDet não é válido"},
        {"número quebrado", mudado([](QJsonObject& r) { mudarValor(r, Lst, 0, QStringLiteral("LPP"), 6.5); }),
         "o valor do campo LPP na linha 1 da parte GeraLst não é válido"},
        {"texto em número", mudado([](QJsonObject& r) { mudarValor(r, Lst, 0, QStringLiteral("Titulo"), 5); }),
         "o valor do campo Titulo na linha 1 da parte GeraLst não é válido"},
        {"título de 1 MB",
         mudado([](QJsonObject& r) { mudarValor(r, Lst, 0, QStringLiteral("Titulo"), QString(1 << 20, u'T')); }),
         "o valor do campo Titulo na linha 1 da parte GeraLst passa de 32 caracteres"},
        {"máscara de um elemento longa demais",
         mudado([](QJsonObject& r) { mudarValor(r, Det, 1, QStringLiteral("MascCampo"), QString(21, u'9')); }),
         "o valor do campo MascCampo na linha 2 da parte GeraDet passa de 20 caracteres"},
        {"elemento de outro relatório",
         mudado([](QJsonObject& r) { mudarValor(r, Det, 2, QStringLiteral("Relatorio"), CodigoBase + 31); }),
         "há elementos de outro relatório (7031)"},
    };
    for (const Caso& caso : casos) {
        const QString erro = errorOf([&] { RsImportar(*conn, caso.arquivo); });
        // Only the beginning is compared, so a message may go on with details after the reason.
        EXPECT_TRUE(erro.startsWith(u8("Arquivo de relatório inválido: ") + QString::fromUtf8(caso.motivo)))
            << caso.nome << ": " << erro.toStdString();
        // Checked after every case, so the file that wrote something is named.
        EXPECT_EQ(todos(), antes) << caso.nome;
    }
}

TEST_F(RsExchangeTest, ANumberAnotherReportHasIsImportedWithAWarning)
{
    inserirRelatorio(*conn, CodigoBase + 40, 77, 10, u8("Passagens por agência"));
    inserirRelatorio(*conn, CodigoBase + 41, 78, 20);
    // Kept as exported, with its own number 78, for the last import of the test.
    const QByteArray proprio = RsExportar(*conn, CodigoBase + 41);
    QJsonObject raiz = json(proprio);
    // The file of report 7041 now claims number 77, which report 7040 has.
    mudarValor(raiz, Lst, 0, QStringLiteral("Numero"), 77);
    // The returned text is a warning and not a refusal: the import is complete, as the two reports
    // with number 77 counted next show.
    EXPECT_EQ(RsImportar(*conn, bytes(raiz)),
              u8("O número 77 já é usado pelo relatório 7040 - Passagens por agência."));
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM GeraLst WHERE Codigo BETWEEN :De AND :Ate AND Numero = 77")),
              2);
    // A number no other report has is no warning, whatever the report had before.
    EXPECT_EQ(RsImportar(*conn, proprio), QString());
}

// ---- The catalogue's file dialogs ----

namespace {

// Answers the next file dialog with `file` (empty: Cancel) and records what it offered.
struct RespostaArquivo {
    // What the dialog offered, copied while it is open because it is gone when the caller goes on.
    QString titulo, sufixo, pasta;
    QStringList filtros;
    bool salvar = false;
    // Stays false when no file dialog came, so a test can tell an empty record from a dialog that
    // offered nothing.
    bool vista = false;

    // Must be called before the code that opens the dialog, since that call returns only once the
    // dialog is closed. The handler keeps this object's address, so the object has to outlive the
    // dialog.
    void responder(const QString& file)
    {
        whenModal([this, file](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            EXPECT_NE(dlg, nullptr);
            if (dlg) {
                vista = true;
                titulo = dlg->windowTitle();
                sufixo = dlg->defaultSuffix();
                filtros = dlg->nameFilters();
                pasta = dlg->directory().absolutePath();
                salvar = dlg->acceptMode() == QFileDialog::AcceptSave;
                if (file.isEmpty()) {
                    dlg->reject();
                } else {
                    dlg->selectFile(file);
                    // Called by name through the meta-object because accept() is protected in
                    // QFileDialog.
                    QMetaObject::invokeMethod(dlg, "accept");
                }
            }
            // Closes whatever dialog is still open, such as a file dialog that did not accept the
            // name or a dialog of another kind; otherwise the test would wait in it for ever.
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
        });
    }
};

} // namespace

TEST_F(RsExchangeTest, ExportAndImportThroughTheirDialogs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const long long codigo = CodigoBase + 50;
    inserirRelatorio(*conn, codigo, 50, 25, QStringLiteral("Exportado"));
    // Answers every message box with OK and keeps a list of them. The list is not emptied in this
    // test, so the sizes checked below are running totals: 0, then 1, then 3.
    KyMessageResponder caixas([](KyMessage&) { return mrOk; });

    // Without a report nothing is asked.
    EXPECT_EQ(errorOf([&] { ExportarRelatorio(*conn, 0, nullptr); }), u8("Nenhum relatório foi encontrado."));
    EXPECT_EQ(errorOf([&] { ExportarRelatorio(*conn, CodigoBase + 99, nullptr); }),
              u8("Nenhum relatório foi encontrado."));

    RespostaArquivo cancelada;
    cancelada.responder(QString());
    ExportarRelatorio(*conn, codigo, nullptr);
    EXPECT_TRUE(cancelada.vista);
    EXPECT_TRUE(cancelada.salvar);
    EXPECT_EQ(cancelada.titulo, u8("Exportar relatório"));
    EXPECT_EQ(cancelada.sufixo, QStringLiteral("rpt"));
    EXPECT_EQ(cancelada.filtros, QStringList{QStringLiteral("Relatorio (*.rpt)")});
    // The dialogs start in the folder "rpt" beside the program, which must exist even after
    // Cancel.
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rpt"));
    EXPECT_EQ(cancelada.pasta, pasta);
    EXPECT_TRUE(QDir(pasta).exists());

    // A name without extension gets ".rpt"; the file holds the export and nothing is left aside.
    RespostaArquivo salva;
    salva.responder(dir.filePath(QStringLiteral("viagens")));
    ExportarRelatorio(*conn, codigo, nullptr);
    EXPECT_TRUE(salva.vista);
    // Hidden files are listed too, so a temporary file left beside the export would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("viagens.rpt")});
    QFile escrito(dir.filePath(QStringLiteral("viagens.rpt")));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    // Compared byte for byte with a new export, which also requires that exporting the same report
    // twice gives the same bytes.
    EXPECT_EQ(escrito.readAll(), RsExportar(*conn, codigo));
    EXPECT_TRUE(caixas.shown().isEmpty()) << "no message follows an export";
    // Exported again on a disk that takes only part of it: refused with the cause, the file whole.
    KyExpectRefusedOnAFullDisk(dir.path(), [&] {
        // Chooses the file that already exists, so this run covers an export that would replace a
        // good one.
        RespostaArquivo outra;
        outra.responder(dir.filePath(QStringLiteral("viagens.rpt")));
        return errorOf([&] { ExportarRelatorio(*conn, codigo, nullptr); });
    });

    // Import: Cancel ends with nothing done.
    const QStringList original = relatorio(*conn, codigo);
    // With the report gone, the check after Cancel shows whether anything was imported.
    apagar(codigo);
    RespostaArquivo desistiu;
    desistiu.responder(QString());
    ImportarRelatorio(*conn, nullptr);
    EXPECT_TRUE(desistiu.vista);
    EXPECT_FALSE(desistiu.salvar);
    EXPECT_EQ(desistiu.titulo, u8("Importar relatório"));
    EXPECT_EQ(desistiu.sufixo, QStringLiteral("rpt"));
    EXPECT_EQ(desistiu.filtros, QStringList{QStringLiteral("Relatorio (*.rpt)")});
    EXPECT_EQ(desistiu.pasta, pasta);
    EXPECT_TRUE(relatorio(*conn, codigo).isEmpty());
    EXPECT_TRUE(caixas.shown().isEmpty());

    RespostaArquivo aberta;
    aberta.responder(escrito.fileName());
    ImportarRelatorio(*conn, nullptr);
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown()[0].type, mtInformation);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Operação realizada com sucesso!"));
    // Only the elements are compared: the report's row comes back with Alias and Traco empty and
    // would differ.
    EXPECT_EQ(relatorio(*conn, codigo).mid(1), original.mid(1));

    // A number already used by another report: the success, then the warning.
    inserirRelatorio(*conn, CodigoBase + 51, 50, 35, QStringLiteral("Outro"));
    RespostaArquivo repetida;
    repetida.responder(escrito.fileName());
    ImportarRelatorio(*conn, nullptr);
    // The second import adds two boxes to the one before, in this order: success first, then the
    // warning.
    ASSERT_EQ(caixas.shown().size(), 3);
    EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Operação realizada com sucesso!"));
    EXPECT_EQ(caixas.shown()[2].type, mtWarning);
    EXPECT_EQ(caixas.shown()[2].text, u8("O número 50 já é usado pelo relatório 7051 - Outro."));
}

// ---- The layout tables ----

namespace {

// What defines the two tables in a schema: columns, indexes, engine and character set.
QStringList definicao(SqlConnection& c, const QString& schema)
{
    const SqlBinds b{{"Schema", schema}};
    // The schema's name is left out of the columns and table names are lowered, so that the lists
    // of two schemas can be compared directly. Tables that do not exist add nothing, so a schema
    // without them gives an empty list.
    return linhasDe(c, QStringLiteral(R"(
               SELECT LOWER(TABLE_NAME) AS Tabela, ENGINE, TABLE_COLLATION
                 FROM information_schema.TABLES
                WHERE TABLE_SCHEMA = :Schema AND LOWER(TABLE_NAME) IN ('geralst', 'geradet')
                ORDER BY 1)"),
                    b)
           + linhasDe(c, QStringLiteral(R"(
               SELECT LOWER(TABLE_NAME) AS Tabela, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE,
                      COLUMN_DEFAULT, EXTRA, CHARACTER_SET_NAME, COLLATION_NAME
                 FROM information_schema.COLUMNS
                WHERE TABLE_SCHEMA = :Schema AND LOWER(TABLE_NAME) IN ('geralst', 'geradet')
                ORDER BY 1, ORDINAL_POSITION)"),
                      b)
           + linhasDe(c, QStringLiteral(R"(
               SELECT LOWER(TABLE_NAME) AS Tabela, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE
                 FROM information_schema.STATISTICS
                WHERE TABLE_SCHEMA = :Schema AND LOWER(TABLE_NAME) IN ('geralst', 'geradet')
                ORDER BY 1, INDEX_NAME, SEQ_IN_INDEX)"),
                      b);
}

QStringList comandosDoEsquema(const QString& schema)
{
    QFile f(KyTestDb::sourceDir() + QStringLiteral("/db/schema/04-reports.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    // Points the script at the test's own database: "qbx.GeraLst" becomes "kytest_rsold.GeraLst".
    // Without this it would run against the schema that the tests compare with.
    texto.replace(QStringLiteral("qbx."), schema + QLatin1Char('.'));
    QStringList comandos;
    // A statement ends at a semicolon followed by a line break; one inside a line does not split
    // it. This is a rule the script has to keep, as nothing here understands quotes.
    for (const QString& parte : texto.split(QStringLiteral(";\n"))) {
        QStringList linhas;
        // Comment lines are dropped before the blank test below, so a piece holding only comments
        // does not become an empty statement.
        for (const QString& l : parte.split(QLatin1Char('\n'))) {
            if (!l.trimmed().startsWith(QLatin1String("--")))
                linhas << l;
        }
        if (!linhas.join(QString()).trimmed().isEmpty())
            comandos << linhas.join(QLatin1Char('\n'));
    }
    return comandos;
}

} // namespace

TEST(RsTabelas, TheCatalogueCreatesTheTablesOfTheSchemaUnderTheWaitWindow)
{
    // Begins with an empty database, dropping one that an earlier run may have left.
    KyTestDb::instance().exec(
        {QStringLiteral("DROP DATABASE IF EXISTS kytest_rs"), QStringLiteral("CREATE DATABASE kytest_rs")});
    auto conn = KyTestDb::instance().connect(QStringLiteral("kytest_rs"));
    EXPECT_FALSE(RsTabelasExistem(*conn));

    QStringList criacoes;
    bool janelaCerta = true;
    // The hook runs in the middle of VerificarTabelas, as a statement is traced, which is the
    // moment to see whether the wait window is up.
    conn->OnTrace = [&](const QString& sql) {
        if (!sql.contains(QLatin1String("CREATE TABLE")))
            return;
        criacoes << sql;
        QWidget* janela = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String("KyWaitDlg"))
                janela = w;
        }
        const auto* texto = janela ? janela->findChild<QLabel*>(QStringLiteral("Label")) : nullptr;
        const auto* cancelar = janela ? janela->findChild<QPushButton*>(QStringLiteral("BtnCancel")) : nullptr;
        // One wrong moment keeps the flag false for good. It starts as true, so it means something
        // only together with the count of two creations. The cancel button must be there but
        // hidden.
        janelaCerta = janelaCerta && texto && texto->text() == QStringLiteral("Criando tabelas...") && cancelar
                      && !cancelar->isVisible();
    };
    VerificarTabelas(*conn);
    EXPECT_EQ(criacoes.size(), 2) << "one statement per table";
    EXPECT_TRUE(janelaCerta);
    EXPECT_TRUE(RsTabelasExistem(*conn));
    // The window must be gone or hidden when the call returns, not only shown in time.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == QLatin1String("KyWaitDlg"));

    // The same definition as the schema's tables.
    const QStringList esquema = definicao(*conn, QStringLiteral("qbx"));
    // Two empty lists would be equal, so the reference is checked first.
    ASSERT_FALSE(esquema.isEmpty());
    EXPECT_EQ(definicao(*conn, QStringLiteral("kytest_rs")), esquema);

    // Present, they are left alone.
    criacoes.clear();
    // With both tables there, the second call must create nothing; the hook is still set and would
    // record it.
    VerificarTabelas(*conn);
    EXPECT_TRUE(criacoes.isEmpty());
    conn->OnTrace = nullptr;

    // One table alone is not the layout store.
    conn->ExecuteDirect(QStringLiteral("DROP TABLE GeraDet"));
    EXPECT_FALSE(RsTabelasExistem(*conn));
    // GeraLst is still there at this point, so the call has to add the missing GeraDet and leave
    // the definition of the other as it was.
    RsCriarTabelas(*conn);
    EXPECT_EQ(definicao(*conn, QStringLiteral("kytest_rs")), esquema);
}

TEST(RsTabelas, AnEarlierThreeColumnTableIsCompletedInPlaceByTheSchema)
{
    // Builds the older table with two rows, in a database whose default character set is utf8mb4.
    // Its Titulo is wider and NOT NULL, so the script has to change a column as well as add
    // others.
    KyTestDb::instance().exec({
        QStringLiteral("DROP DATABASE IF EXISTS kytest_rsold"),
        QStringLiteral("CREATE DATABASE kytest_rsold CHARACTER SET utf8mb4"),
        QStringLiteral("CREATE TABLE kytest_rsold.GeraLst (Codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                       "Titulo VARCHAR(100) NOT NULL, Documento INT NOT NULL DEFAULT 0) ENGINE=InnoDB"),
        QStringLiteral("INSERT INTO kytest_rsold.GeraLst (Codigo, Titulo, Documento) "
                       "VALUES (3, 'Bilhete de passagem rodoviária', 1), (4, 'Recibo', 0)"),
    });
    const QStringList comandos = comandosDoEsquema(QStringLiteral("kytest_rsold"));
    // Makes sure the script was read and split; an empty list would run nothing without complaint.
    ASSERT_GE(comandos.size(), 4);
    // Applied twice, as every start of a persistent server does.
    KyTestDb::instance().exec(comandos);
    KyTestDb::instance().exec(comandos);

    auto conn = KyTestDb::instance().connect(QStringLiteral("kytest_rsold"));
    // Covers columns, their order, indexes, engine and character set, so completing the old table
    // must end in the same definition as creating it anew.
    EXPECT_EQ(definicao(*conn, QStringLiteral("kytest_rsold")), definicao(*conn, QStringLiteral("qbx")));
    // The rows keep their ids, titles and Documento, and the added columns take their defaults: no
    // Numero, ImpRodape4 1 and TotalLinhas 66.
    EXPECT_EQ(
        linhasDe(*conn,
                 QStringLiteral(
                     "SELECT Codigo, Numero, Titulo, Documento, ImpRodape4, TotalLinhas FROM GeraLst ORDER BY Codigo")),
        (QStringList{
            u8("Codigo=3|Numero=<null>|Titulo=Bilhete de passagem rodoviária|Documento=1|ImpRodape4=1|TotalLinhas=66"),
            u8("Codigo=4|Numero=<null>|Titulo=Recibo|Documento=0|ImpRodape4=1|TotalLinhas=66")}));
}
