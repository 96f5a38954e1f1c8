// The field editor and the band editor of the designer on the private server: new labels and
// their names, the macros, the stored mask and colour kept unless changed, and the band settings
// each band writes.

#include "KyFormUtils.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "RsLayout.h"
#include "uRsEditaCampo.h"
#include "uRsEditaQuebra.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace RsEditoresTeste {

// The designer as the editors see it: it only counts the repaints asked of it.
class DesenhoFalso : public TRsDesenho {
public:
    // A count and not a flag: the tests check that each "Aplicar" or "OK" asks for exactly one
    // repaint, even when the save is refused.
    void Repintar() override { ++repinturas; }
    int repinturas = 0;
};

// A designer that is a window, as the real one is: the editor lives with it, so that it takes
// input while the designer runs modally.
class JanelaDesenho : public QWidget, public DesenhoFalso {};

// Starts each test from a reset test database and a new connection. The helpers insert reports and
// elements by SQL and read single columns back, so that the checks are on what the editors stored
// and not only on what they show.
class EditoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().reset();
        conn = KyTestDb::instance().connect();
    }

    void TearDown() override
    {
        // The field editor is not modal, so a test that stops early can leave it open. It is
        // closed and freed here, while the connection still exists, so that the next test's
        // editor() does not find it.
        FecharRsEditaCampo();
        processar();
    }

    // A new report of that number, with every band setting at a known value; returns its Codigo.
    std::int64_t relatorio(int numero)
    {
        // The band editor test writes other values than these: 4 lines, ticked boxes, and fonts
        // other than 2. A column written by the wrong band therefore shows up as a difference.
        KyExecSQL(*conn,
                  QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, LPP, Formulario, Fonte, QteColunas, `SQL`, "
                                 "Quebra1, Quebra2, Quebra3, Quebra4, Quebra5, Quebra6, Quebra7, Quebra8, "
                                 "LinQuebra1, LinQuebra2, LinQuebra3, LinRodape, LinDetalhe, "
                                 "NewPage1, NewPage2, NewPage3, RepeteQuebraPagina1, RepeteQuebraPagina2, "
                                 "RepeteQuebraPagina3, TituloColunaQuebra1, TituloColunaQuebra2, TituloColunaQuebra3, "
                                 "ImpRodape1, ImpRodape2, ImpRodape3, ImpRodape4, "
                                 "FonteQuebra1, FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5) "
                                 "VALUES (:Numero, 'Editores', 6, 1, 1, 80, 'SELECT 1', "
                                 "'Cidade', 'Cidade', 'Cidade', 'Cidade', 'Cidade', 'Cidade', 'Cidade', 'Cidade', "
                                 "2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2)"),
                  {{"Numero", numero}});
        return std::int64_t(conn->LastInsertId());
    }

    // One GeraDet row; returns its Ordem.
    std::int64_t elemento(std::int64_t codigo, const QString& nome, const char* tipo, int quebra,
                          const Variant& mascara = Variant::null(), const Variant& cor = Variant::null())
    {
        // The name also serves as the title. Contar 'S' is what the editor shows as "Somar", and a
        // mask or colour not given is stored as NULL.
        KyExecSQL(*conn,
                  QStringLiteral("INSERT INTO GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, "
                                 "Coluna, Imprimir, Tipo, Contar, Cor, Quebra) VALUES (:Relatorio, :Nome, :Nome, "
                                 ":Mascara, 7, 0, 1, 1, :Tipo, 'S', :Cor, :Quebra)"),
                  {{"Relatorio", Variant(codigo)},
                   {"Nome", nome},
                   {"Mascara", mascara},
                   {"Tipo", tipo},
                   {"Cor", cor},
                   {"Quebra", quebra}});
        return std::int64_t(conn->LastInsertId());
    }

    // Reads one column of one element. The column name goes into the SQL text because a name
    // cannot be a bound parameter, and the Variant lets a test tell NULL from zero or an empty
    // text.
    Variant coluna(const char* nome, std::int64_t ordem)
    {
        return KyScalar(*conn, QStringLiteral("SELECT %1 FROM GeraDet WHERE Ordem = :Ordem").arg(QLatin1String(nome)),
                        {{"Ordem", Variant(ordem)}});
    }

    // The open field editor.
    static TFRsEditaCampo* editor()
    {
        // A closed editor can linger until its deferred deletion, so only a visible one counts as
        // open. Null means that there is none.
        for (QWidget* w : OpenForms(TFRsEditaCampo::staticMetaObject))
            if (w->isVisible())
                return static_cast<TFRsEditaCampo*>(w);
        return nullptr;
    }

    // The queued error boxes are shown and closed windows freed.
    static void processar()
    {
        // The order matters: handling the events may close windows and so post their deletion.
        // processEvents() called outside an event loop leaves such deletions pending, so they are
        // sent by hand afterwards.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The texts of the boxes shown so far, in order; the list grows over the whole life of the
    // responder.
    static QStringList textos(const KyMessageResponder& caixas)
    {
        QStringList out;
        for (const KyMessage& m : caixas.shown())
            out << m.text;
        return out;
    }

    std::unique_ptr<SqlConnection> conn;
};

TEST_F(EditoresTest, NovoLabelNumeradoAcimaDoMaiorERecusadoAoRepetirONome)
{
    const std::int64_t codigo = relatorio(9701);
    // The new label must be number 11. The largest number counts, compared as a number, and it
    // counts across bands: Label10 is in band 1 while the new label goes to band 5. LabelX has no
    // number, Label99 is not a label, and Label50 belongs to another report.
    elemento(codigo, QStringLiteral("Label3"), "L", 5);
    elemento(codigo, QStringLiteral("Label10"), "L", 1);
    elemento(codigo, QStringLiteral("LabelX"), "L", 5);
    elemento(codigo, QStringLiteral("Label99"), "C", 5); // a query field, not a label
    elemento(relatorio(9702), QStringLiteral("Label50"), "L", 5);

    // Answers OK to whatever box comes up and records it, so one responder serves the accepted
    // save and both refusals.
    KyMessageResponder caixas([](KyMessage&) { return mrOk; });
    DesenhoFalso desenho;
    ExibirRsNovoLabel(conn.get(), 0, codigo, true, &desenho, 7, 2, 5);
    TFRsEditaCampo* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Edição de campo"));
    EXPECT_TRUE(e->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt's window types share bits, so a tool window is told apart by comparing the whole masked
    // type and not by testing a flag.
    EXPECT_EQ(e->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(e->isModal());
    EXPECT_EQ(e->edtNomeCampo->text(), QStringLiteral("Label11"));
    EXPECT_FALSE(e->edtNomeCampo->isReadOnly());
    EXPECT_EQ(e->edtTipoCampo->text(), QStringLiteral("Label"));
    EXPECT_EQ(e->edtLinhaCampo->text(), QStringLiteral("2"));
    EXPECT_EQ(e->edtColunaCampo->text(), QStringLiteral("7"));
    // A label has no value to format or to total, so these three are off; for a query field the
    // mask box is on.
    EXPECT_FALSE(e->cboMascaraCampo->isEnabled());
    EXPECT_FALSE(e->cboTotalizador->isEnabled());
    EXPECT_FALSE(e->cboTipoTotalizador->isEnabled());

    e->edtTituloCampo->setText(QStringLiteral("Total geral"));
    // The hint shows the size that an empty box will be stored as: "Total geral" has 11
    // characters, and 11 is what the row gets below.
    EXPECT_EQ(e->edtTamanhoCampo->toolTip(), QStringLiteral("11"));
    e->chkNegritoCampo->setChecked(true);
    e->btnAplicar->click();
    // Error boxes are queued, so the empty list checked next means something only after the events
    // have been handled.
    processar();
    EXPECT_TRUE(caixas.shown().isEmpty()) << textos(caixas).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(desenho.repinturas, 1);
    const std::int64_t novo = KyScalar(*conn,
                                       QStringLiteral("SELECT Ordem FROM GeraDet WHERE Relatorio = :R AND "
                                                      "NomeCampo = 'Label11'"),
                                       {{"R", Variant(codigo)}})
                                  .toInt64();
    ASSERT_GT(novo, 0);
    EXPECT_EQ(coluna("Tipo", novo).toString(), QStringLiteral("L"));
    EXPECT_EQ(coluna("TituloCampo", novo).toString(), QStringLiteral("Total geral"));
    EXPECT_EQ(coluna("SizeCampo", novo).toInt(), 11); // empty size: the title's length
    EXPECT_EQ(coluna("Linha", novo).toInt(), 2);
    EXPECT_EQ(coluna("Coluna", novo).toInt(), 7);
    EXPECT_EQ(coluna("Quebra", novo).toInt(), 5);
    EXPECT_EQ(coluna("Imprimir", novo).toInt(), 1);
    EXPECT_EQ(coluna("Negrito", novo).toInt(), 1);
    // No colour was chosen, so the column must stay NULL and not become a number, which would be a
    // colour.
    EXPECT_TRUE(coluna("Cor", novo).isNull());

    // "Aplicar" again inserts again: the name is now taken; the editor stays.
    e->btnAplicar->click();
    processar();
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Nome de campo não pode ser duplicado.")});
    // The repaint is asked for although the insert was refused.
    EXPECT_EQ(desenho.repinturas, 2);
    ASSERT_EQ(editor(), e);
    // "OK" refused the same way closes all the same.
    e->btnOK->click();
    processar();
    EXPECT_EQ(caixas.shown().size(), 2);
    EXPECT_EQ(desenho.repinturas, 3);
    EXPECT_EQ(editor(), nullptr);
    // After one accepted save and two refused ones there is still a single row of that name.
    EXPECT_EQ(KyScalar(*conn,
                       QStringLiteral("SELECT COUNT(*) FROM GeraDet WHERE Relatorio = :R AND NomeCampo = 'Label11'"),
                       {{"R", Variant(codigo)}})
                  .toInt(),
              1);
}

// Runs each macro option through its dialog and checks the title and size it leaves in the editor,
// then saves the last one and checks the row.
TEST_F(EditoresTest, MacrosDoTituloELinhaAteAMargem)
{
    const std::int64_t codigo = relatorio(9703);
    DesenhoFalso desenho;
    ExibirRsNovoLabel(conn.get(), 0, codigo, true, &desenho, 1, 0, 4);
    TFRsEditaCampo* e = editor();
    ASSERT_NE(e, nullptr);

    struct Caso {
        const char* opcao;
        const char* titulo;
        const char* tamanho; // what "Tamanho" shows after an empty one
    };
    // Only the horizontal line fills in a size of its own, 999; the other options leave the box
    // empty.
    const Caso casos[] = {{"Número da página", "&PAGE&", ""}, {"Data atual", "&DATA&", ""},
                          {"Hora atual", "&HORA&", ""},       {"Título do relatório", "&TITULO&", ""},
                          {"Box", "&BOX(5,T)&", ""},          {"Linha horizontal", "&LINHA(F)&", "999"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcao);
        // Emptied before each choice, so that a size found afterwards can only come from that
        // choice.
        e->edtTamanhoCampo->clear();
        bool respondida = false;
        // Set up before the click, because the click does not return until the dialog is closed.
        // The flag shows that the dialog really came up; without it a button that does nothing
        // would be reported only through the title.
        whenModal([&](QWidget* w) {
            respondida = true;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Opções de macro"));
            EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            // The option is found by its exact caption. If no caption matched, the dialog's own
            // selection would be accepted and the title check would fail.
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                if (r->text() == QString::fromUtf8(c.opcao))
                    r->setChecked(true);
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            // Closes the dialog if OK left it open, so that the click waiting below can return.
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
        });
        e->btnMacro->click();
        EXPECT_TRUE(respondida);
        EXPECT_EQ(e->edtTituloCampo->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(e->edtTamanhoCampo->text(), QString::fromUtf8(c.tamanho));
    }
    // The hint still shows 8, the length of "&TITULO&" from the fourth case. Choosing the box and
    // then the line left it alone, although both of their texts have 10 characters.
    EXPECT_EQ(e->edtTamanhoCampo->toolTip(), QString::number(QStringLiteral("&TITULO&").size()));

    e->btnOK->click();
    processar();
    // The report had no labels, so the new one is Label1.
    const std::int64_t ordem =
        KyScalar(*conn, QStringLiteral("SELECT Ordem FROM GeraDet WHERE Relatorio = :R AND NomeCampo = 'Label1'"),
                 {{"R", Variant(codigo)}})
            .toInt64();
    EXPECT_EQ(coluna("TituloCampo", ordem).toString(), QStringLiteral("&LINHA(F)&"));
    EXPECT_EQ(coluna("SizeCampo", ordem).toInt(), 999);
    EXPECT_EQ(coluna("Quebra", ordem).toInt(), 4);
    // Choosing macros asks for no repaint; only the "OK" does.
    EXPECT_EQ(desenho.repinturas, 1);
}

// A stored mask or colour that the editor cannot offer must survive a save of something else. The
// test covers a plain save, a reload on another element and a mask chosen anew.
TEST_F(EditoresTest, MascaraECorGuardadasFicamAteOutraEscolha)
{
    const std::int64_t codigo = relatorio(9704);
    // A mask the list lacks and one of the old platform's special colours ("default").
    const std::int64_t valor = elemento(codigo, QStringLiteral("Valor"), "C", 5, QStringLiteral("###,##0"), 0x20000000);
    const std::int64_t qtde = elemento(codigo, QStringLiteral("Qtde"), "C", 5, QStringLiteral("##0.00"));
    DesenhoFalso desenho;

    // Not open and not asked to show: nothing opens.
    ExibirRsEditaCampo(conn.get(), valor, codigo, false, &desenho, QStringLiteral("C"), 5);
    EXPECT_EQ(editor(), nullptr);

    // The same call with true opens the editor; the flag is what decides when none is open.
    ExibirRsEditaCampo(conn.get(), valor, codigo, true, &desenho, QStringLiteral("C"), 5);
    TFRsEditaCampo* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->edtTipoCampo->text(), QStringLiteral("Campo"));
    EXPECT_TRUE(e->edtNomeCampo->isReadOnly());
    EXPECT_TRUE(e->cboMascaraCampo->isEnabled());
    // The stored mask is shown although the list lacks it, as an extra item.
    EXPECT_EQ(e->cboMascaraCampo->currentText(), QStringLiteral("###,##0"));
    EXPECT_EQ(e->cboTipoTotalizador->currentText(), QStringLiteral("Somar"));
    // Changes something unrelated, so that the save has work to do while the mask and the colour
    // are left untouched.
    e->chkItalico->setChecked(true);
    e->btnOK->click();
    processar();
    EXPECT_EQ(coluna("MascCampo", valor).toString(), QStringLiteral("###,##0"));
    // The special value comes back exactly as stored; turning it into a plain colour on the way
    // would lose it.
    EXPECT_EQ(coluna("Cor", valor).toInt64(), 0x20000000);
    EXPECT_EQ(coluna("Italico", valor).toInt(), 1);
    EXPECT_EQ(coluna("Contar", valor).toString(), QStringLiteral("S"));

    // Reloaded on another element while open: the extra item goes with the element.
    ExibirRsEditaCampo(conn.get(), valor, codigo, true, &desenho, QStringLiteral("C"), 5);
    e = editor();
    ASSERT_NE(e, nullptr);
    // With the editor already open, false is enough to load another element, and the same window
    // is used again.
    ExibirRsEditaCampo(conn.get(), qtde, codigo, false, &desenho, QStringLiteral("C"), 5);
    ASSERT_EQ(editor(), e);
    EXPECT_EQ(e->edtNomeCampo->text(), QStringLiteral("Qtde"));
    EXPECT_EQ(e->cboMascaraCampo->currentText(), QStringLiteral("##0.00"));
    // The extra item must go, or a mask belonging to Valor could be chosen for Qtde.
    EXPECT_EQ(e->cboMascaraCampo->findText(QStringLiteral("###,##0")), -1);
    e->btnOK->click();
    processar();
    // A NULL colour also stays NULL through a save.
    EXPECT_TRUE(coluna("Cor", qtde).isNull());

    // Another item chosen replaces the stored mask.
    ExibirRsEditaCampo(conn.get(), valor, codigo, true, &desenho, QStringLiteral("C"), 5);
    e = editor();
    ASSERT_NE(e, nullptr);
    // If the mask were not in the list, the index would be -1 and no item would be chosen, so the
    // check on the stored mask would fail.
    e->cboMascaraCampo->setCurrentIndex(e->cboMascaraCampo->findText(QStringLiteral("###,##0.00")));
    e->btnOK->click();
    processar();
    EXPECT_EQ(coluna("MascCampo", valor).toString(), QStringLiteral("###,##0.00"));
    EXPECT_EQ(coluna("Cor", valor).toInt64(), 0x20000000);
    // Three times "OK", three repaints: opening and reloading the editor ask for none.
    EXPECT_EQ(desenho.repinturas, 3);
}

TEST_F(EditoresTest, CorEscolhidaGravadaNaCodificacaoAntiga)
{
    const std::int64_t codigo = relatorio(9705);
    // Starts from the special colour, so the test also shows that a real choice replaces it.
    const std::int64_t ordem = elemento(codigo, QStringLiteral("Nome"), "C", 1, Variant::null(), 0x20000000);
    JanelaDesenho janela;
    ExibirRsEditaCampo(conn.get(), ordem, codigo, true, &janela, QStringLiteral("C"), 1);
    TFRsEditaCampo* e = editor();
    ASSERT_NE(e, nullptr);
    // The designer window is the editor's parent, yet the editor remains a window of its own and
    // not a widget inside it.
    EXPECT_EQ(e->parentWidget(), &janela);
    EXPECT_TRUE(e->isWindow());
    // Must be in place before the click on the colour button, which waits for the colour dialog to
    // close.
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dlg->accept();
    });
    e->cbxCor->click();
    e->btnOK->click();
    processar();
    // The old coding has red in the lowest byte and blue in the highest: red 12, green 34 and blue
    // 56 are stored as 563412, all in hexadecimal.
    EXPECT_EQ(coluna("Cor", ordem).toInt64(), 0x563412);
    // Reading the number back must give the same colour, so writing and reading agree on the byte
    // order.
    EXPECT_EQ(RsCorLegada(coluna("Cor", ordem).toInt64()), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(janela.repinturas, 1);
}

// The band settings of GeraLst, every one of them, as a snapshot of the report's row.
std::map<QString, Variant> ajustesDasBandas(SqlConnection& conn, std::int64_t codigo)
{
    // The names are built by number: 8 break fields, 4 settings for each of 3 breaks, 4 footers, 5
    // fonts and 2 line counts, 31 columns in all. A new band setting must be added here, or the
    // tests will not notice a stray write to it.
    QStringList nomes;
    for (int i = 1; i <= 8; ++i)
        nomes << QStringLiteral("Quebra%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        nomes << QStringLiteral("LinQuebra%1").arg(i) << QStringLiteral("NewPage%1").arg(i)
              << QStringLiteral("RepeteQuebraPagina%1").arg(i) << QStringLiteral("TituloColunaQuebra%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        nomes << QStringLiteral("ImpRodape%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        nomes << QStringLiteral("FonteQuebra%1").arg(i);
    nomes << QStringLiteral("LinRodape") << QStringLiteral("LinDetalhe");
    auto q = KyOpenQuery(
        conn, QStringLiteral("SELECT %1 FROM GeraLst WHERE Codigo = :Codigo").arg(nomes.join(QLatin1Char(','))),
        {{"Codigo", Variant(codigo)}});
    std::map<QString, Variant> out;
    for (const QString& n : nomes)
        out[n] = q->FieldByName(n).Value();
    return out;
}

// Reports each differing column by name instead of stopping at the first. A name missing from the
// second map makes at() throw.
void esperarIguais(const std::map<QString, Variant>& esperado, const std::map<QString, Variant>& obtido)
{
    for (const auto& [nome, valor] : esperado) {
        const Variant& o = obtido.at(nome);
        // NULL equals only NULL. Other values are compared as text, because an expected value set
        // in a test, such as the number 4, need not have the type the server returns.
        EXPECT_TRUE(valor.isNull() ? o.isNull() : !o.isNull() && valor.toString() == o.toString())
            << nome.toStdString() << ": expected " << (valor.isNull() ? "NULL" : valor.toString().toStdString())
            << ", got " << (o.isNull() ? "NULL" : o.toString().toStdString());
    }
}

// Opens the band editor once for each of the five bands, changes every control, and checks that
// only the columns of that band were written.
TEST_F(EditoresTest, EditorDeQuebraGravaAsColunasDeCadaBanda)
{
    // A null pointer stands for a control that has no column in that band; the checks on enabled
    // controls and the expected row are both built from it.
    struct Caso {
        int banda;
        const char* sufixo;
        std::array<const char*, 4> listas;
        const char* linhas;
        std::array<const char*, 4> caixas; // new page, all pages, column titles, footer
        int fonte;                         // position chosen; 0 = "Relatório"
    };
    const Caso casos[] = {
        {1,
         " :: Quebra 01",
         {"Quebra1", "Quebra2", "Quebra3", "Quebra4"},
         "LinQuebra1",
         {"NewPage1", "RepeteQuebraPagina1", "TituloColunaQuebra1", "ImpRodape1"},
         3},
        {2,
         " :: Quebra 02",
         {"Quebra5", "Quebra6", nullptr, nullptr},
         "LinQuebra2",
         {"NewPage2", "RepeteQuebraPagina2", "TituloColunaQuebra2", "ImpRodape2"},
         4},
        {3,
         " :: Quebra 03",
         {"Quebra7", "Quebra8", nullptr, nullptr},
         "LinQuebra3",
         {"NewPage3", "RepeteQuebraPagina3", "TituloColunaQuebra3", "ImpRodape3"},
         1},
        {4, " :: Rodapé", {}, "LinRodape", {nullptr, nullptr, nullptr, "ImpRodape4"}, 0},
        {5, " :: Detalhe", {}, "LinDetalhe", {}, 0},
    };
    // Four different texts, so that two swapped columns would show. The last one must be stored
    // too: the list only suggests names and accepts others.
    const QStringList digitados = {QStringLiteral("Valor"), QStringLiteral("Data"), QStringLiteral("Agencia"),
                                   QStringLiteral("Xpto")}; // the last one is no query field
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banda);
        const std::int64_t codigo = relatorio(9710 + c.banda);
        // Inserted out of alphabetical order, so that the sorted list expected below is the work
        // of the editor.
        for (const char* nome : {"Valor", "Cidade", "Agencia", "Data"})
            elemento(codigo, QString::fromLatin1(nome), "C", 1);
        // This field and the label after it must stay out of the lists, whichever band is being
        // edited.
        elemento(codigo, QStringLiteral("Bairro"), "C", 5); // another band's field
        elemento(codigo, QStringLiteral("Label1"), "L", 1);
        const auto antes = ajustesDasBandas(*conn, codigo);

        // Prepared before the editor is opened, because ExibirRsEditaQuebra() returns only when
        // the dialog has closed.
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFRsEditaQuebra*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Edição de quebra") + QString::fromUtf8(c.sufixo));
            EXPECT_EQ(d->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
            QCheckBox* caixas[] = {d->chkNovaPagina, d->chkTodasPaginas, d->chkTitulosColunas, d->chkRodape};
            // All four lists and boxes are changed, disabled ones included, since Qt lets code
            // change a disabled control. A value saved from a control that the band does not use
            // is then caught by the comparison.
            for (std::size_t i = 0; i < 4; ++i) {
                QComboBox* lista = d->cbxCampo[i];
                QStringList itens;
                for (int k = 0; k < lista->count(); ++k)
                    itens << lista->itemText(k);
                EXPECT_EQ(itens, (QStringList{QStringLiteral("Agencia"), QStringLiteral("Cidade"),
                                              QStringLiteral("Data"), QStringLiteral("Valor")}));
                EXPECT_EQ(lista->isEnabled(), c.listas[i] != nullptr) << i;
                // A list that the band does not use is blank, although the report has "Cidade" in
                // all eight break fields.
                EXPECT_EQ(lista->currentText(), c.listas[i] ? QStringLiteral("Cidade") : QString()) << i;
                lista->setEditText(digitados[qsizetype(i)]);
                // The footer box stays enabled in every band.
                EXPECT_EQ(caixas[i]->isEnabled(), i == 3 || c.caixas[i] != nullptr) << i;
                caixas[i]->setChecked(true);
            }
            EXPECT_EQ(d->edtLinhas->text(), QStringLiteral("2"));
            // The button ids are the stored font numbers, except that 0 stands for the report's
            // own font.
            EXPECT_EQ(d->grpFonte->checkedId(), 2);
            d->edtLinhas->setText(QStringLiteral("4"));
            d->grpFonte->button(c.fonte)->setChecked(true);
            d->btnOK->click();
            closeIfOpen(*d);
        });
        EXPECT_TRUE(ExibirRsEditaQuebra(conn.get(), codigo, c.banda));

        // Starts from the row as it was and changes only the band's own columns. For band 2 these
        // are Quebra5 = Valor, Quebra6 = Data, LinQuebra2 = 4, four boxes at 1 and FonteQuebra2 =
        // 4; the other 23 columns must be unchanged.
        auto esperado = antes;
        for (std::size_t i = 0; i < 4; ++i) {
            if (c.listas[i])
                esperado[QString::fromLatin1(c.listas[i])] = digitados[qsizetype(i)];
            // Band 5 has no box columns, so the footer box, enabled and ticked there, must leave
            // nothing in the row.
            if (c.caixas[i])
                esperado[QString::fromLatin1(c.caixas[i])] = 1;
        }
        esperado[QString::fromLatin1(c.linhas)] = 4;
        // The report's font is stored as NULL and not as 0; bands 4 and 5 check this.
        esperado[QStringLiteral("FonteQuebra%1").arg(c.banda)] = c.fonte == 0 ? Variant::null() : Variant(c.fonte);
        esperarIguais(esperado, ajustesDasBandas(*conn, codigo));
    }
}

TEST_F(EditoresTest, EditorDeQuebraCanceladoNadaGrava)
{
    const std::int64_t codigo = relatorio(9720);
    elemento(codigo, QStringLiteral("Cidade"), "C", 1);
    const auto antes = ajustesDasBandas(*conn, codigo);
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFRsEditaQuebra*>(w);
        ASSERT_NE(d, nullptr);
        // One control of each kind is changed to a value that differs from the stored one, so any
        // write would show.
        d->cbxCampo[0]->setEditText(QStringLiteral("Outro"));
        d->edtLinhas->setText(QStringLiteral("9"));
        d->chkNovaPagina->setChecked(true);
        d->grpFonte->button(0)->setChecked(true);
        d->btnCancelar->click();
        closeIfOpen(*d);
    });
    // False tells the caller that nothing was saved, and the whole snapshot must be as before.
    EXPECT_FALSE(ExibirRsEditaQuebra(conn.get(), codigo, 1));
    esperarIguais(antes, ajustesDasBandas(*conn, codigo));
}

} // namespace RsEditoresTeste
