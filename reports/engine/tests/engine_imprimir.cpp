// Printing a stored report by number on the private server: the layout and rows it reads, the
// dialog's flows (blocked, no rows, cancel, the text file), the test values and a caller's rows.

#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyDmTeste.h"
#include "KyTestDb.h"
#include "QtPrinters.h"
#include "RsCompositor.h"
#include "RsDados.h"
#include "RsLayout.h"
#include "TextPrint.h"
#include "uRSClientZeos.h"
#include "uRSImprimirZeos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One GeraDet row to be written by relatorio(), which uses nome as both the field name and the
// title. The tests fill it by position, so a new member belongs at the end, with a default.
struct Elemento {
    const char* nome;
    int coluna;
    int tamanho;
    const char* mascara = "";
    // In these tests 1 prints the sum of the column in the grand total, and 2 together with contar
    // "C" prints the number of rows as "Itens".
    int totalizar = 0;
    const char* contar = "S";
};

// Gives each test a connection and a temporary folder. A test stores a report with relatorio(),
// runs it directly or through the dialog, and reads the outcome from the composed text, the
// messages shown or the file written.
class ImprimirTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite. Dropping first lets CREATE succeed even when an earlier
        // run left the table behind.
        KyTestDb::instance().exec(
            {QStringLiteral("DROP TABLE IF EXISTS qbx.RsValores"),
             QStringLiteral("CREATE TABLE qbx.RsValores (Id INT NOT NULL PRIMARY KEY, Valor DECIMAL(12,2) NOT NULL)")});
        // The print dialog runs the query on the reports' account, which sees the new table now.
        KyTestDb::instance().grantReports();
    }

    void SetUp() override
    {
        // Two tests call valores(), which inserts the same Ids into a table created once per
        // suite. Rows surviving from one test to the next would break the primary key.
        KyTestDb::instance().reset();
        conn = KyTestDb::instance().connect();
        kyforms::DmDeTeste();
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a folder to write in.
        ASSERT_TRUE(dir.isValid());
        // At the console the folder browser opens on the whole computer.
        qputenv("ClientName", "Console");
        GetSession().SetAsString(QStringLiteral("Empresa_Nome"), QStringLiteral("VIAÇÃO DEMONSTRAÇÃO"));
        GetSession().SetAsString(QStringLiteral("Sistema_Nome"), QStringLiteral("Tramela"));
    }

    // Many small amounts, whose exact sum the totals must print.
    static void valores()
    {
        // Amounts run from 0.01 to 10.00: seq 1 gives 919 / 100 + 0.01 = 9.20. Since 7919 shares
        // no factor with 1000, every 1000 consecutive rows use each remainder once and add up to
        // 5005.00, so the 20000 rows total 100100.00.
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO qbx.RsValores (Id, Valor) SELECT seq, ((seq * 7919) % 1000) / 100 + 0.01 "
                            "FROM seq_1_to_20000")});
    }

    // A report of one detail line with the given elements; returns its Codigo.
    std::int64_t relatorio(int numero, const QString& sql, std::initializer_list<Elemento> elementos,
                           bool bloqueio = false)
    {
        KyExecSQL(
            *conn,
            QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, "
                           "TotalLinhas, `SQL`, Bloqueio) VALUES (:Numero, 'Teste', 'Relatório de teste', 6, 1, 1, 80, "
                           "66, :SQL, :Bloqueio)"),
            {{"Numero", numero}, {"SQL", sql}, {"Bloqueio", bloqueio ? 1 : 0}});
        // Taken before the element inserts, which use the same connection and could replace the
        // last id. It is the key that ties the GeraDet rows to this report.
        const std::int64_t codigo = std::int64_t(conn->LastInsertId());
        for (const Elemento& e : elementos)
            KyExecSQL(
                *conn,
                QStringLiteral("INSERT INTO GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, "
                               "Coluna, Imprimir, Totalizar, Tipo, Contar, Quebra) VALUES (:Relatorio, :Nome, :Nome, "
                               ":Mascara, :Tamanho, 0, :Coluna, 1, :Totalizar, 'C', :Contar, 5)"),
                {{"Relatorio", Variant(codigo)},
                 {"Nome", QString::fromUtf8(e.nome)},
                 {"Mascara", QString::fromUtf8(e.mascara)},
                 {"Tamanho", e.tamanho},
                 {"Coluna", e.coluna},
                 {"Totalizar", e.totalizar},
                 {"Contar", QString::fromUtf8(e.contar)}});
        return codigo;
    }

    // Runs `imprimir` answering the file-name dialog with `nome` and, when `pasta`, the folder
    // browser with the test's folder.
    void salvarComo(const QString& nome, const std::function<void()>& imprimir, bool pasta = true)
    {
        // The answers are set up before imprimir() runs, because the modal dialogs hold that call
        // until something answers them. Without pasta the folder passed is a null string, for
        // names that are refused before a folder is asked for.
        answerNameAndFolder(nome, pasta ? dir.path() : QString(), nullptr, [](QWidget* w) {
            EXPECT_NE(w->findChild<QLineEdit*>(), nullptr);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Nome do arquivo para o relatório"));
        });
        imprimir();
    }

    // A file that is missing or can't be opened reads as empty, so the caller's check on the
    // contents fails instead of needing a separate check for existence.
    QByteArray arquivo(const QString& nome) const
    {
        QFile f(dir.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<SqlConnection> conn;
    // The folder and its contents are removed with the fixture, so a file found in it was written
    // by the current test.
    QTemporaryDir dir;
};

// Composes straight into a TextJob, without the dialog, and compares the printed grand total with
// the sum the server computes. With 20000 amounts in cents, a rounding error that builds up while
// adding would show.
TEST_F(ImprimirTest, TotaisExatosSobreMuitosValores)
{
    valores();
    relatorio(9100, QStringLiteral("SELECT Id, Valor FROM RsValores ORDER BY Id"),
              {{"Valor", 20, 16, "###,###,##0.00", 1, "S"}, {"Id", 40, 8, "###,##0", 2, "C"}});
    const TRsLayout layout = RsLerLayout(*conn, 9100);
    auto linhas = RsAbrirConsulta(*conn, layout.SQL, Params(), false);
    TextJob job;
    TRsCompositor compositor(layout, *linhas, job, {});
    compositor.AbrirTrabalho();
    ASSERT_TRUE(compositor.Compor());
    job.finish();
    const QString texto = QString::fromLatin1(TextJobPlainText(job));
    // The last occurrence is taken and cut at its line end, so the checks below can't be met by a
    // number printed elsewhere in the report.
    const int geral = int(texto.lastIndexOf(QStringLiteral("Total Geral")));
    ASSERT_GE(geral, 0);
    const QString linhaTotal = texto.mid(geral, texto.indexOf(QStringLiteral("\r\n"), geral) - geral);

    const Currency soma = KyScalar(*conn, QStringLiteral("SELECT SUM(Valor) FROM RsValores")).toCurrency();
    EXPECT_TRUE(linhaTotal.contains(FormatCurr(QStringLiteral("###,###,##0.00"), soma))) << linhaTotal.toStdString();
    // The masks write the thousands separator as a comma, but the printed text uses a point: 20000
    // rows come out as "20.000".
    EXPECT_TRUE(linhaTotal.contains(QStringLiteral("20.000 Itens"))) << linhaTotal.toStdString();
}

// The same blocked report is run twice: the normal run shows one message and ends in EAbort, while
// the run in test mode prints to a file.
TEST_F(ImprimirTest, RelatorioBloqueadoSoImprimeEmModoDeTeste)
{
    relatorio(9101, QStringLiteral("SELECT 'A' AS Letra"), {{"Letra", 1, 5}}, true);
    {
        KyMessageResponder respostas{mrOk};
        EXPECT_THROW(ExibirRSImprimirZeos(conn.get(), 9101, false, false, Params(), nullptr, true, false), EAbort);
        // Stops the test here when no message was shown, since first() must not be called on an
        // empty list.
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().first().text,
                  QStringLiteral("Relatório temporáriamente bloqueado para manutenção.\n"
                                 "Tente em alguns instantes ou entre em contato com o suporte!"));
    }
    TRSClientZeos rs;
    rs.setConnection(conn.get());
    rs.setRelatorio(9101);
    rs.setTestMode(true);
    rs.setConfirmacao(false);
    rs.setSalvarArquivo(true);
    salvarComo(QStringLiteral("bloqueado"), [&] { rs.Execute(); });
    // The element is 5 wide but the line holds just the letter, so the padding after the value
    // doesn't reach the file.
    EXPECT_TRUE(arquivo(QStringLiteral("bloqueado.txt")).contains("\r\nA\r\n"));
}

// Covers both ways in: without the dialog the call shows the warning and returns, and with it the
// dialog must stay open, ready for another try.
TEST_F(ImprimirTest, SemLinhasAvisaEODialogoFicaAberto)
{
    relatorio(9102, QStringLiteral("SELECT 1 AS A FROM DUAL WHERE 1 = 0"), {{"A", 1, 5}});
    const QString aviso = QStringLiteral("Relatório cancelado ou a consulta não retornou dados!");
    {
        KyMessageResponder respostas{mrOk};
        ExibirRSImprimirZeos(conn.get(), 9102, false, false, Params(), nullptr, false, true);
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().first().text, aviso);
    }
    // A new responder, so the count below covers the dialog run alone.
    KyMessageResponder respostas{mrOk};
    bool abertoDepois = false;
    bool imprimirHabilitado = false;
    whenModal([&](QWidget* w) {
        auto* form = qobject_cast<TFRSImprimirZeos*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Relatório"));
        EXPECT_EQ(form->lblCodigo->text(), QStringLiteral("Nº 9102"));
        EXPECT_TRUE(form->chkVisualizar->isChecked());
        // click() returns after the whole attempt, warning included, so the next two lines see the
        // dialog as the user would find it.
        form->btnImprimir->click();
        abertoDepois = form->isVisible();
        imprimirHabilitado = form->btnImprimir->isEnabled();
        // Ends the modal loop. Without it the dialog would stay open and the call that opened it
        // would not return.
        form->btnCancelar->click();
    });
    ExibirRSImprimirZeos(conn.get(), 9102, true, false, Params(), nullptr, false, true);
    EXPECT_TRUE(abertoDepois);
    EXPECT_TRUE(imprimirHabilitado);
    ASSERT_EQ(respostas.shown().size(), 1);
    EXPECT_EQ(respostas.shown().first().text, aviso);
}

// The dialog holds the parameters the caller gave, by name and type, and its query runs with them.
TEST_F(ImprimirTest, OsParametrosDoChamadorChegamAoDialogo)
{
    relatorio(9107, QStringLiteral("SELECT CONCAT(:Codigo, '-', :Texto) AS Par"), {{"Par", 1, 20}});
    TRSClientZeos rs;
    rs.setConnection(conn.get());
    rs.setRelatorio(9107);
    rs.ParamByName("Codigo").setAsInteger(42);
    rs.ParamByName("Texto").setAsString(QStringLiteral("AÇÃO"));
    // Each parameter is recorded as name=value/type, for example "Codigo=42/" followed by the
    // number of ftInteger, so one comparison covers names, values, types, order and count.
    QStringList vistos;
    whenModal([&](QWidget* w) {
        auto* form = qobject_cast<TFRSImprimirZeos*>(w);
        ASSERT_NE(form, nullptr);
        for (int i = 0; i < form->Params().Count(); ++i) {
            const Param& p = form->Params()[i];
            vistos << p.Name() + QLatin1Char('=') + p.AsString() + QLatin1Char('/')
                          + QString::number(int(p.DataType()));
        }
        form->btnCancelar->click();
    });
    rs.Execute();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Codigo=42/%1").arg(int(ftInteger)),
                                   QStringLiteral("Texto=AÇÃO/%1").arg(int(ftString))}));
    // The dialog was cancelled without printing, so the query is opened here with the parameters
    // rs still holds: 42 and AÇÃO give "42-AÇÃO".
    auto q = RsAbrirConsulta(*conn, QStringLiteral("SELECT CONCAT(:Codigo, '-', :Texto) AS Par"), rs.Params(), false);
    EXPECT_EQ(q->FieldByName("Par").AsString(), QStringLiteral("42-AÇÃO"));
}

TEST_F(ImprimirTest, CancelarDuranteAExecucao)
{
    valores();
    relatorio(9103, QStringLiteral("SELECT Id, Valor FROM RsValores ORDER BY Id"), {{"Id", 1, 8}, {"Valor", 20, 16}});
    KyMessageResponder respostas{mrYes};
    // Both start at -1, a value the bar can't be expected to give. The check on the maximum is the
    // one that proves the dialog ran, because -1 would pass the check on the progress.
    int progresso = -1;
    int maximo = -1;
    whenModal([&](QWidget* w) {
        auto* form = qobject_cast<TFRSImprimirZeos*>(w);
        ASSERT_NE(form, nullptr);
        // Pressed while the rows are being composed: the run's first look at pending events.
        QTimer::singleShot(0, form, [form] { form->btnCancelar->click(); });
        // The whole run happens inside this click. The cancel queued above fires within it, and
        // the bar is read once the run has stopped.
        form->btnImprimir->click();
        progresso = form->barProgresso->value();
        maximo = form->barProgresso->maximum();
    });
    ExibirRSImprimirZeos(conn.get(), 9103, true, false, Params(), nullptr, false, true);
    ASSERT_EQ(respostas.shown().size(), 1);
    EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Deseja cancelar?"));
    EXPECT_EQ(maximo, 20000);
    // The maximum equals the number of rows, so a value below it means composing stopped before
    // the last row.
    EXPECT_LT(progresso, 20000);
}

TEST_F(ImprimirTest, NomeDoArquivoDeTexto)
{
    relatorio(9104, QStringLiteral("SELECT 'LINHA ÚNICA' AS Texto"), {{"Texto", 1, 20}});
    struct C {
        const char* digitado;
        const char* gravado; // nullptr: refused
    };
    // A bare name gets .txt, a name with an extension keeps it, and a name containing a folder is
    // refused, whether it points upwards or to a subfolder.
    for (const C& c :
         {C{"vendas", "vendas.txt"}, C{"vendas.prn", "vendas.prn"}, C{"../fora", nullptr}, C{"sub/vendas", nullptr}}) {
        const QString digitado = QString::fromUtf8(c.digitado);
        QString erro;
        salvarComo(
            digitado,
            [&] {
                // The message is kept rather than let through, so the loop can go on to the next
                // case and compare the text afterwards.
                try {
                    ExibirRSImprimirZeos(conn.get(), 9104, false, false, Params(), nullptr, true, false);
                } catch (const Exception& e) {
                    erro = e.message();
                }
            },
            c.gravado != nullptr);
        if (c.gravado) {
            EXPECT_EQ(erro, QString()) << c.digitado;
            const QByteArray texto = arquivo(QString::fromUtf8(c.gravado));
            // The query returns "LINHA ÚNICA"; the text file holds it without the accent.
            EXPECT_TRUE(texto.contains("LINHA UNICA")) << c.digitado;
            EXPECT_TRUE(texto.contains("\r\n")) << c.digitado;
        } else {
            EXPECT_EQ(erro, QStringLiteral("Informe só o nome do arquivo, sem pasta: %1").arg(digitado));
        }
    }
    // Checks the parent of the temporary folder, under the name as typed and with the added
    // extension, to show that the refusal left nothing there.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("../fora"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("../fora.txt"))));
}

TEST_F(ImprimirTest, ValoresDeTesteEParametrosDoChamador)
{
    const QString sql =
        QStringLiteral("SELECT :Secao AS Secao, :Data AS Data, :Outro AS Outro\n/*\n@secao=12\n@Data=\n*/");
    // Test values come from the @name=value lines in the comment of the query. The name matches
    // whatever its case, and an entry with nothing after the equals sign counts as absent, like a
    // name that isn't listed.
    EXPECT_EQ(RsValorTeste(sql, QStringLiteral("Secao")), std::optional<QString>(QStringLiteral("12")));
    EXPECT_EQ(RsValorTeste(sql, QStringLiteral("Data")), std::nullopt);
    EXPECT_EQ(RsValorTeste(sql, QStringLiteral("Outro")), std::nullopt);

    // SECAO differs from :Secao in case and must still match, while Sobra has no place in the
    // query and must not stop it from opening.
    Params chamador;
    chamador.Add(QStringLiteral("SECAO")).setAsInteger(7);
    chamador.Add(QStringLiteral("Sobra")).setAsString(QStringLiteral("x"));
    {
        // With the last argument true the value in the comment wins, 12 over the caller's 7.
        // Parameters without a test value are opened as null.
        auto q = RsAbrirConsulta(*conn, sql, chamador, true);
        EXPECT_EQ(q->FieldByName("Secao").AsString(), QStringLiteral("12"));
        EXPECT_TRUE(q->FieldByName("Data").IsNull());
        EXPECT_TRUE(q->FieldByName("Outro").IsNull());
    }
    auto q = RsAbrirConsulta(*conn, sql, chamador, false);
    EXPECT_EQ(q->FieldByName("Secao").AsInteger(), 7);
    EXPECT_TRUE(q->FieldByName("Data").IsNull());
}

// The rows come from the caller's dataset. The run must leave it on the same record with its
// controls enabled, and store in GeraLst a query that reproduces that record.
TEST_F(ImprimirTest, LinhasDoChamadorVoltamAoRegistroEGravamAAmostra)
{
    relatorio(9105, QString(), {{"Nome", 1, 30}, {"Valor", 40, 12, "###,##0.00"}});
    TKyClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 40);
    ds.FieldDefs().Add(QStringLiteral("Valor"), ftBCD);
    ds.FieldDefs().Add(QStringLiteral("Nome do pai"), ftString, 40);
    ds.CreateDataSet();
    // Holds a quote, a backslash and double quotes, which break an SQL literal unless they are
    // escaped. The field name with spaces tests the column alias in the same way.
    const QString estranho = QStringLiteral("D'ÁVILA \\ \"X\"");
    for (const QString& nome : {QStringLiteral("PRIMEIRO"), estranho, QStringLiteral("TERCEIRO")}) {
        ds.Append();
        ds.FieldByName("Nome").setAsString(nome);
        ds.FieldByName("Valor").setAsCurrency(Currency(1050) / 100);
        ds.FieldByName("Nome do pai").setAsString(nome);
        ds.Post();
    }
    // The middle record is neither where a pass over the rows starts nor where it ends, so finding
    // it current again shows the position was restored. It is also the one with the difficult
    // text.
    ds.setRecNo(2);

    TRSClientZeos rs;
    rs.setConnection(conn.get());
    rs.setRelatorio(9105);
    rs.setDataSet(&ds);
    rs.setConfirmacao(false);
    rs.setSalvarArquivo(true);
    rs.setTestMode(true);
    salvarComo(QStringLiteral("chamador"), [&] { rs.Execute(); });

    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_FALSE(ds.ControlsDisabled());
    const QByteArray texto = arquivo(QStringLiteral("chamador.txt"));
    // Together with the next check this proves that both names are present and in order: a missing
    // one gives -1 and fails one of the two.
    EXPECT_LT(texto.indexOf("PRIMEIRO"), texto.indexOf("TERCEIRO"));
    EXPECT_GE(texto.indexOf("PRIMEIRO"), 0);

    // The sample query holds the record that was current, and gives its values back unchanged.
    const QString amostra = KyScalar(*conn, QStringLiteral("SELECT `SQL` FROM GeraLst WHERE Numero = 9105")).toString();
    auto q = KyOpenQuery(*conn, amostra);
    EXPECT_EQ(q->FieldByName("Nome").AsString(), estranho);
    EXPECT_EQ(q->FieldByName("Nome do pai").AsString(), estranho);
    // The amount was set as 1050 / 100 = 10.50. It reads back with a decimal comma and without the
    // trailing zero.
    EXPECT_EQ(q->FieldByName("Valor").AsString(), QStringLiteral("10,5"));
}

} // namespace
