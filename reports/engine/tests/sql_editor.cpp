// The SQL editor of a stored report on the private server: running the typed text with its test
// values, errors and empty results, saving and the question on closing, search and replacement,
// the test print, and the editor's highlighting and completion.

#include "Exception.h"
#include "Field.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyDmTeste.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "RsSQLRealce.h"
#include "RsSQLTexto.h"
#include "uRSImprimirZeos.h"
#include "uRSSQL.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture for the tests below: each one starts on a reset database with its own connection, stores
// a report through relatorio, opens it through editor and compares what the form shows with what
// gravado reads back. Errors that reach the application handler collect in erros, so a test can
// tell them from errors shown inside the form.
class SqlEditorTest : public ::testing::Test {
protected:
    // The reset comes before connect, so conn opens on the fresh database. The handler captures
    // this, which ties it to the life of the fixture.
    void SetUp() override
    {
        KyTestDb::instance().reset();
        conn = KyTestDb::instance().connect();
        kyforms::DmDeTeste();
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }

    // The handler holds a pointer to this fixture; left in place, it would write to a destroyed
    // erros when a later error arrives.
    void TearDown() override { ApplicationOnException = nullptr; }

    // A report with that number and query, alone under its number (a case of a table takes the
    // number again); returns its Codigo.
    std::int64_t relatorio(int numero, const QString& sql, bool bloqueio = false)
    {
        KyExecSQL(*conn, QStringLiteral("DELETE FROM GeraLst WHERE Numero = :Numero"), {{"Numero", numero}});
        KyExecSQL(
            *conn,
            QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, "
                           "TotalLinhas, `SQL`, Bloqueio) VALUES (:Numero, 'Teste', 'Consulta de teste', 6, 1, 1, "
                           "80, 66, :SQL, :Bloqueio)"),
            {{"Numero", numero}, {"SQL", sql}, {"Bloqueio", bloqueio ? 1 : 0}});
        // The generated key, read on the connection that did the insert. It is not Numero: the
        // form and gravado look the report up by Codigo.
        return std::int64_t(conn->LastInsertId());
    }

    // Builds the form without showing it. It receives conn as a raw pointer, so the form must be
    // destroyed before the fixture; a local in the test body is.
    std::unique_ptr<TFRSSQL> editor(std::int64_t codigo)
    {
        std::unique_ptr<TFRSSQL> f(CreateForm<TFRSSQL>());
        f->setConnection(conn.get());
        f->setRelatorio(codigo);
        f->Preparar();
        // The highlighting runs from the event loop after the text arrives.
        QCoreApplication::processEvents();
        return f;
    }

    // Reads the column afresh through conn, so a check against it tests the database and not the
    // text held by the form.
    QString gravado(std::int64_t codigo) const
    {
        return KyScalar(*conn, QStringLiteral("SELECT `SQL` FROM GeraLst WHERE Codigo = :Codigo"),
                        {{"Codigo", Variant(codigo)}})
            .toString();
    }

    static void caret(TFRSSQL& f, int posicao)
    {
        // textCursor returns a copy, so the move takes effect only through setTextCursor;
        // setPosition also drops any selection.
        QTextCursor c = f.SQLEditor->textCursor();
        c.setPosition(posicao);
        f.SQLEditor->setTextCursor(c);
    }

    // Without a selection this is the caret position, so the number alone does not prove that a
    // match was selected.
    static int selecionado(const TFRSSQL& f) { return f.SQLEditor->textCursor().selectionStart(); }

    std::unique_ptr<SqlConnection> conn;
    QStringList erros;
};

TEST_F(SqlEditorTest, ExecutarComValoresDeTesteErrosESemLinhas)
{
    auto f = editor(relatorio(9600, QStringLiteral("SELECT 1")));
    // Answers OK to whatever box opens and records it; the empty list checked further down shows
    // that a failed run opens none.
    KyMessageResponder caixas([](KyMessage&) { return mrOk; });
    // The test values sit in a comment of the SQL itself, one @name=value per line. Secao gets 12,
    // while Data, with nothing after the equals sign, must arrive as null and not as empty text.
    f->SQLEditor->setPlainText(QStringLiteral("SELECT :Secao AS Secao, :Data AS Data\n/*\n@Secao=12\n@Data=\n*/"));
    f->actExecutar->trigger();
    // Kept to compare identity later: the failing run must leave this very query object open and
    // attached.
    TKyZReadOnlyQuery* primeira = f->QExec();
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(f->dsResultado->DataSet(), primeira);
    EXPECT_EQ(primeira->FieldByName("Secao").AsString(), QStringLiteral("12"));
    EXPECT_TRUE(primeira->FieldByName("Data").IsNull());
    EXPECT_EQ(f->memMsg->toPlainText(), QStringLiteral("Registros processados: 1"));
    EXPECT_EQ(f->pgcSQL->currentWidget(), f->tabResultados);
    EXPECT_EQ(f->grdResultado->ColumnCount(), 2);

    // An error shows only its message, in the box; the rows of the last run stay.
    f->pgcSQL->setCurrentWidget(f->tabEditar);
    f->SQLEditor->setPlainText(QStringLiteral("SELECT * FROM TabelaInexistente9600"));
    f->actExecutar->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->memMsg->toPlainText().contains(QStringLiteral("TabelaInexistente9600"), Qt::CaseInsensitive))
        << f->memMsg->toPlainText().toStdString();
    EXPECT_FALSE(f->memMsg->toPlainText().contains(QStringLiteral("Registros processados")));
    EXPECT_EQ(f->QExec(), primeira);
    EXPECT_EQ(f->dsResultado->DataSet(), primeira);
    EXPECT_EQ(primeira->RecordCount(), 1);
    // The page was set back to tabEditar before this run, so the failing run itself has to bring
    // the results page, where the message is, to the front.
    EXPECT_EQ(f->pgcSQL->currentWidget(), f->tabResultados);
    EXPECT_TRUE(caixas.shown().isEmpty());
    EXPECT_TRUE(erros.isEmpty());

    // A valid query without rows still counts as a successful run: it reports 0 and its empty
    // dataset is attached, unlike the failing query above.
    f->SQLEditor->setPlainText(QStringLiteral("SELECT 1 AS A FROM DUAL WHERE 1 = 0"));
    f->actExecutar->trigger();
    EXPECT_EQ(f->memMsg->toPlainText(), QStringLiteral("Registros processados: 0"));
    ASSERT_NE(f->QExec(), nullptr);
    EXPECT_EQ(f->dsResultado->DataSet(), f->QExec());
    EXPECT_TRUE(f->QExec()->IsEmpty());
}

// The same refusal takes two routes: running writes it to memMsg, saving raises it to the
// application handler.
TEST_F(SqlEditorTest, UmaInstrucaoQueNaoEUmSelectNaoRodaNemEGravada)
{
    const std::int64_t codigo = relatorio(9606, QStringLiteral("SELECT 1 AS Um"));
    auto f = editor(codigo);
    // Counted before the run, so the comparison afterwards proves that the DELETE did not reach
    // the table.
    const int relatorios = kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM GeraLst"));
    f->SQLEditor->setPlainText(QStringLiteral("DELETE FROM GeraLst"));
    f->actExecutar->trigger();
    EXPECT_EQ(f->memMsg->toPlainText(), QStringLiteral("Operação não permitida em relatórios."));
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM GeraLst")), relatorios);
    {
        // Yes is the prepared answer, so an unchanged stored text cannot be explained by a
        // declined question.
        KyMessageResponder respostas{mrYes};
        f->actSalvar->trigger();
    }
    QCoreApplication::processEvents();
    // Pending events have run by now, so an error delivered late is counted too. The list must
    // hold exactly one entry: the save raised it, and the earlier run added none.
    EXPECT_EQ(erros, QStringList{QStringLiteral("Operação não permitida em relatórios.")});
    EXPECT_EQ(gravado(codigo), QStringLiteral("SELECT 1 AS Um"));
}

// One form goes through the states in order: unchanged, edited, save declined, save confirmed,
// edit cancelled, write failed. Each stage starts from the text and the button state the one
// before left behind.
TEST_F(SqlEditorTest, SalvarSoComAlteracoesECancelarRelendo)
{
    const std::int64_t codigo = relatorio(9601, QStringLiteral("SELECT 1 AS Um"));
    auto f = editor(codigo);
    EXPECT_EQ(f->lblSubTitulo->text(), QStringLiteral("Consulta de teste"));
    EXPECT_EQ(f->SQLEditor->toPlainText(), QStringLiteral("SELECT 1 AS Um"));
    EXPECT_FALSE(f->navSalvar->isEnabled());
    EXPECT_FALSE(f->actSalvar->isEnabled());

    // Inserting through a copied cursor changes the document directly, without setTextCursor, and
    // gives "SELECT 1 AS Um, 2 AS Dois".
    QTextCursor c = f->SQLEditor->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(", 2 AS Dois"));
    EXPECT_TRUE(f->navSalvar->isEnabled());
    EXPECT_TRUE(f->actSalvar->isEnabled());
    {
        KyMessageResponder respostas{mrNo};
        // The navigator button and the action used further down are two ways into the same save,
        // and both ask first.
        f->navSalvar->click();
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Confirma salvar?"));
    }
    EXPECT_EQ(gravado(codigo), QStringLiteral("SELECT 1 AS Um"));
    // Declining neither writes nor discards: the edit stays pending and can still be saved.
    EXPECT_TRUE(f->navSalvar->isEnabled());
    {
        KyMessageResponder respostas{mrYes};
        f->actSalvar->trigger();
        EXPECT_EQ(respostas.shown().size(), 1);
    }
    EXPECT_EQ(gravado(codigo), QStringLiteral("SELECT 1 AS Um, 2 AS Dois"));
    EXPECT_FALSE(f->navSalvar->isEnabled());

    // Cancelar puts the stored text back, also after someone else changed it.
    KyExecSQL(*conn, QStringLiteral("UPDATE GeraLst SET `SQL` = 'SELECT 3' WHERE Codigo = :Codigo"),
              {{"Codigo", Variant(codigo)}});
    // This edit makes the form hold unsaved text again. Cancelling must then give "SELECT 3", the
    // row's present value, and not the text the form saved last.
    f->SQLEditor->insertPlainText(QStringLiteral("x"));
    EXPECT_TRUE(f->navSalvar->isEnabled());
    f->navCancelar->click();
    EXPECT_EQ(f->SQLEditor->toPlainText(), QStringLiteral("SELECT 3"));
    EXPECT_FALSE(f->navSalvar->isEnabled());
    EXPECT_TRUE(erros.isEmpty());

    // A write that fails reaches the error handler and keeps the text unsaved.
    auto soLeitura = KyTestDb::instance().connect();
    // Only this session refuses writes. Reading through it still works, and conn can still check
    // what is stored.
    KyExecSQL(*soLeitura, QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
    f->setConnection(soLeitura.get());
    f->SQLEditor->setPlainText(QStringLiteral("SELECT 4"));
    {
        KyMessageResponder respostas{mrYes};
        f->actSalvar->trigger();
    }
    QCoreApplication::processEvents();
    // erros was empty just before the connection was changed, so this one entry comes from the
    // failed write.
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(f->SQLEditor->toPlainText(), QStringLiteral("SELECT 4"));
    EXPECT_TRUE(f->navSalvar->isEnabled());
    EXPECT_EQ(gravado(codigo), QStringLiteral("SELECT 3"));
    // soLeitura is declared after f and so destroyed before it; without this line the form would
    // be left pointing to a freed connection.
    f->setConnection(conn.get());
}

// Goes through ExibirRSSQL, the modal way in, since the question belongs to closing the form.
TEST_F(SqlEditorTest, FecharComAlteracoesPerguntaSeSalva)
{
    struct C {
        bool editar;
        int resposta;
        bool grava;
    };
    // Edited and answered No keeps 'antes'; edited and answered Yes stores 'depois'; unedited must
    // not ask at all, so its Yes goes unused. The report is created again for each case, so a
    // saved text does not carry over.
    for (const C& c : {C{true, mrNo, false}, C{true, mrYes, true}, C{false, mrYes, false}}) {
        const std::int64_t codigo = relatorio(9602, QStringLiteral("SELECT 'antes' AS A"));
        KyMessageResponder respostas{c.resposta};
        // Registered before ExibirRSSQL, which returns only when the form has closed. A failed
        // ASSERT in here leaves just this lambda, not the test.
        whenModal([&](QWidget* w) {
            auto* f = qobject_cast<TFRSSQL*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("SQL"));
            if (c.editar)
                f->SQLEditor->setPlainText(QStringLiteral("SELECT 'depois' AS A"));
            f->Close();
            // Ends the modal loop after five seconds should the form still be open, so a failure
            // does not hang the run. With f as context the timer is dropped when the form is
            // destroyed.
            QTimer::singleShot(5000, f, [f] { closeIfOpen(*f); });
        });
        ExibirRSSQL(conn.get(), codigo);
        ASSERT_EQ(respostas.shown().size(), c.editar ? 1 : 0) << c.editar << c.resposta;
        if (c.editar) {
            EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Confirma salvar?"));
        }
        EXPECT_EQ(gravado(codigo),
                  c.grava ? QStringLiteral("SELECT 'depois' AS A") : QStringLiteral("SELECT 'antes' AS A"));
    }
}

// Keys are sent to the widgets of the shown form. The results are copied to locals, because the
// form is gone when ExibirRSSQL returns.
TEST_F(SqlEditorTest, AtalhosDoFormulario)
{
    const std::int64_t codigo = relatorio(9606, QStringLiteral("SELECT 7 AS Sete"));
    KyMessageResponder respostas{mrYes};
    QString mensagem;
    whenModal([&](QWidget* w) {
        auto* f = qobject_cast<TFRSSQL*>(w);
        ASSERT_NE(f, nullptr);
        // Shortcuts answer in the active window only.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f->SQLEditor, Qt::Key_F9);
        mensagem = f->memMsg->toPlainText();
        // The caret is still at the start of the text, so this types in front of it and gives "--
        // SELECT 7 AS Sete", an unsaved change.
        QTest::keyClicks(f->SQLEditor, QStringLiteral("-- "));
        // Sent to the grid and not to the editor: saving by key must work wherever the focus is in
        // the form.
        QTest::keyClick(f->grdResultado, Qt::Key_S, Qt::ControlModifier);
        f->Close();
        QTimer::singleShot(5000, f, [f] { closeIfOpen(*f); });
    });
    ExibirRSSQL(conn.get(), codigo);
    EXPECT_EQ(mensagem, QStringLiteral("Registros processados: 1"));
    // Saved by the key; closing then has nothing to ask.
    EXPECT_EQ(respostas.shown().size(), 1);
    EXPECT_EQ(gravado(codigo), QStringLiteral("-- SELECT 7 AS Sete"));
}

// Tests the two search functions without a form: RsInicioBusca turns a selection's start and
// length into a start offset, and RsLocalizarTexto returns the match's index from there, or -1.
TEST_F(SqlEditorTest, InicioDaBusca)
{
    struct C {
        const char* texto;
        const char* busca;
        int inicioSelecao;
        int tamanhoSelecao;
        int achado;
    };
    // The "aaaa" row fixes the offset: with two characters selected from 0, a search from 1 finds
    // 1, while one from 2 would find 2. The last row shows that the search does not wrap, as "c"
    // stands at 2, behind the start at 3.
    for (const C& c : {
             C{"aXa", "a", 0, 0, 0},      // the caret before a match finds it
             C{"aXa", "a", 0, 1, 2},      // one selected character is passed over
             C{"abab", "ab", 0, 2, 2},    // from the selection's last character
             C{"aaaa", "aa", 0, 2, 1},    // which may begin an overlapping match
             C{"SeLeCt", "lec", 0, 0, 2}, // letter case does not count
             C{"abc", "c", 3, 0, -1},     // the caret at the end
         }) {
        const int inicio = RsInicioBusca(c.inicioSelecao, c.tamanhoSelecao);
        EXPECT_EQ(RsLocalizarTexto(QString::fromLatin1(c.texto), QString::fromLatin1(c.busca), inicio), c.achado)
            << c.texto << " " << c.busca << " " << c.tamanhoSelecao;
    }
}

TEST_F(SqlEditorTest, LocalizarEProximo)
{
    auto f = editor(relatorio(9603, QStringLiteral("SELECT Nome FROM Pessoa\nWHERE nome = 'x' OR NOME = 'y'")));
    const QString texto = f->SQLEditor->toPlainText();
    // indexOf minds letter case, so the three spellings give three positions, 7, 30 and 44, which
    // the editor's search, ignoring case, must visit in turn.
    const int p1 = int(texto.indexOf(QStringLiteral("Nome")));
    const int p2 = int(texto.indexOf(QStringLiteral("nome")));
    const int p3 = int(texto.indexOf(QStringLiteral("NOME")));

    // Prepares the answer to the next input window and must be called before the action that opens
    // it. digitar is captured by copy because the lambda runs after this call has returned;
    // legenda and inicial are references and must outlive the window.
    auto responder = [](const QString& digitar, QString& legenda, QString& inicial) {
        whenModal([digitar, &legenda, &inicial](QWidget* w) {
            for (QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    legenda = l->text();
            auto* edit = w->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            inicial = edit->text();
            edit->setText(digitar);
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
    };
    QString legenda;
    QString inicial;
    responder(QStringLiteral("nome"), legenda, inicial);
    f->actLocalizar->trigger();
    EXPECT_EQ(legenda, QStringLiteral("Procurar por:"));
    EXPECT_EQ(inicial, QString());
    EXPECT_EQ(selecionado(*f), p1);
    // The match is selected as written in the text, not as it was typed in the question.
    EXPECT_EQ(f->SQLEditor->textCursor().selectedText(), QStringLiteral("Nome"));

    f->actLocalizarProximo->trigger();
    EXPECT_EQ(selecionado(*f), p2);
    f->actLocalizarProximo->trigger();
    EXPECT_EQ(selecionado(*f), p3);
    {
        // No match follows the third one and the search does not start over, so it tells the user
        // and leaves the selection alone.
        KyMessageResponder respostas{mrOk};
        f->actLocalizarProximo->trigger();
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Texto não encontrado: \"nome\""));
    }
    EXPECT_EQ(selecionado(*f), p3);

    // The next question starts from the last text.
    caret(*f, 0);
    // The caret was moved to 0 because "Pessoa" stands at 17; searching on from the last match at
    // 44 would miss it.
    responder(QStringLiteral("pessoa"), legenda, inicial);
    f->actLocalizar->trigger();
    EXPECT_EQ(inicial, QStringLiteral("nome"));
    EXPECT_EQ(f->SQLEditor->textCursor().selectedText(), QStringLiteral("Pessoa"));
    // Searching moves only the selection and must not count as a change to save.
    EXPECT_FALSE(f->navSalvar->isEnabled());
}

TEST_F(SqlEditorTest, Substituir)
{
    auto f = editor(relatorio(9604, QStringLiteral("SELECT Nome FROM Pessoa WHERE nome = 'x' OR NOME = 'y'")));
    f->actSubstituir->trigger();
    // The dialog is not modal: trigger returns with it open, so the test finds it as a child of
    // the form and drives it directly.
    auto* dlg = f->findChild<TRsSubstituirDlg*>(QStringLiteral("dlgSubstituir"));
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());

    // The first occurrence of the whole text, wherever the caret is.
    caret(*f, int(f->SQLEditor->toPlainText().size()));
    // "NOME" must match "Nome" at 7, since case is ignored and the first occurrence counts,
    // although the caret is at the end. The replacement goes in exactly as typed.
    dlg->edtLocalizar->setText(QStringLiteral("NOME"));
    dlg->edtSubstituir->setText(QStringLiteral("Apelido"));
    dlg->btnSubstituir->click();
    EXPECT_EQ(f->SQLEditor->toPlainText(), QStringLiteral("SELECT Apelido FROM Pessoa WHERE nome = 'x' OR NOME = 'y'"));
    EXPECT_TRUE(f->navSalvar->isEnabled());

    // Replaces both remaining spellings, nome and NOME, in one click.
    dlg->btnSubstituirTudo->click();
    EXPECT_EQ(f->SQLEditor->toPlainText(),
              QStringLiteral("SELECT Apelido FROM Pessoa WHERE Apelido = 'x' OR Apelido = 'y'"));

    // Find next searches from the selection on.
    caret(*f, 10);
    // The caret at 10 lies inside the first "Apelido" (7 to 13), so that one is passed over and
    // the match is the second, at 33.
    dlg->edtLocalizar->setText(QStringLiteral("apelido"));
    dlg->btnLocalizarProxima->click();
    EXPECT_EQ(selecionado(*f), 33);

    {
        // A replacement that finds nothing tells the user once and leaves the text as it was.
        KyMessageResponder respostas{mrOk};
        dlg->edtLocalizar->setText(QStringLiteral("Cidade"));
        dlg->btnSubstituir->click();
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Texto não encontrado: \"Cidade\""));
    }
    EXPECT_EQ(f->SQLEditor->toPlainText(),
              QStringLiteral("SELECT Apelido FROM Pessoa WHERE Apelido = 'x' OR Apelido = 'y'"));
    dlg->btnCancelar->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(SqlEditorTest, ImprimirOTextoGravadoEmModoDeTeste)
{
    // Blocked: only a test print reaches the dialog.
    auto f = editor(relatorio(9605, QStringLiteral("SELECT 'gravado' AS A"), true));
    // The editor and the database now hold different texts, so the SQL seen in the dialog tells
    // which of them is printed.
    f->SQLEditor->setPlainText(QStringLiteral("SELECT 'não gravado' AS A"));
    KyMessageResponder caixas([](KyMessage&) { return mrOk; });
    QString numero;
    QString sql;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFRSImprimirZeos*>(w);
        ASSERT_NE(dlg, nullptr);
        // Copied here because the dialog is gone when the checks run. lblCodigo shows the report's
        // Numero, not its Codigo.
        numero = dlg->lblCodigo->text();
        sql = dlg->Layout().SQL;
        dlg->btnCancelar->click();
    });
    f->actImprimir->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(numero, QStringLiteral("Nº 9605"));
    EXPECT_EQ(sql, QStringLiteral("SELECT 'gravado' AS A"));
    // Printing with unsaved text asks nothing and warns of nothing.
    EXPECT_TRUE(caixas.shown().isEmpty());
    EXPECT_TRUE(erros.isEmpty());
}

// Tests RsTrechosSQL line by line, then the completion of a TRsEditorSQL that stands alone,
// without form or database.
TEST_F(SqlEditorTest, RealceECompletar)
{
    using T = TRsTipoTrechoSQL;
    // Passed by reference: it goes in as the state the previous line ended in and comes out as the
    // state for the next, so the calls below depend on their order.
    int estado = elNormal;
    const QString linha = QStringLiteral("SELECT Nome, 12 FROM `Order` WHERE Id = :Order -- fim");
    auto em = [&](const char* trecho) { return int(linha.indexOf(QString::fromLatin1(trecho))); };
    // Each entry is start, length and kind. Plain names get no entry, and neither does Order,
    // whether in backquotes or as a parameter after the colon.
    const std::vector<TRsTrechoSQL> esperado = {{0, 6, T::Comando},
                                                {em("12"), 2, T::Numero},
                                                {em("FROM"), 4, T::Reservada},
                                                {em("WHERE"), 5, T::Reservada},
                                                {em("-- fim"), 6, T::Comentario}};
    EXPECT_EQ(RsTrechosSQL(linha, estado), esperado);
    // A "--" comment ends with its line, so nothing carries over.
    EXPECT_EQ(estado, elNormal);

    // Comments and texts over several lines.
    EXPECT_EQ(RsTrechosSQL(QStringLiteral("x /* a"), estado), (std::vector<TRsTrechoSQL>{{2, 4, T::Comentario}}));
    // The comment opened at 2 runs to the end of the line, 4 characters, and stays open for the
    // next one.
    EXPECT_EQ(estado, elComentario);
    // The open comment closes after 4 characters. In 'it''s the doubled quote does not end the
    // text, so its 6 characters run from 9 to the end of the line and the text stays open.
    EXPECT_EQ(RsTrechosSQL(QStringLiteral("b */ and 'it''s"), estado),
              (std::vector<TRsTrechoSQL>{{0, 4, T::Comentario}, {5, 3, T::Reservada}, {9, 6, T::Texto}}));
    EXPECT_EQ(estado, elTextoSimples);
    // The first quote closes the carried text after 2 characters, so the 1 at 3 is a number again.
    EXPECT_EQ(RsTrechosSQL(QStringLiteral("x' 1"), estado),
              (std::vector<TRsTrechoSQL>{{0, 2, T::Texto}, {3, 1, T::Numero}}));
    EXPECT_EQ(estado, elNormal);

    TRsEditorSQL editor;
    editor.setPlainText(QStringLiteral("wher"));
    // setPlainText leaves the caret at the start, and completion works on the word before the
    // caret.
    editor.moveCursor(QTextCursor::End);
    editor.MostrarPalavras();
    EXPECT_EQ(editor.Completer()->currentCompletion(), QStringLiteral("WHERE"));
    // The typed part is replaced, not added to: "wher" becomes "WHERE".
    editor.Completar(editor.Completer()->currentCompletion());
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("WHERE"));

    editor.setPlainText(QStringLiteral("x sel"));
    editor.moveCursor(QTextCursor::End);
    // Here the completer offers templates: the entry's name, "Select", differs from the text it
    // inserts, which takes the place of "sel" only.
    editor.MostrarModelos();
    EXPECT_EQ(editor.Completer()->currentCompletion(), QStringLiteral("Select"));
    editor.Completar(QStringLiteral("Select"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("x SELECT \nFROM "));
    // The caret lands where the columns go: "x SELECT " is 9 characters, so it stands just before
    // the line break.
    EXPECT_EQ(editor.textCursor().position(), 9);
}

} // namespace
