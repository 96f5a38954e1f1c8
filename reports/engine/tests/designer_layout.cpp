// The layout designer on the private server: the elements kept in step with the report's query,
// the band grids painted from GeraDet, the clicks that place, select, move and take elements out,
// and the designer window driven through its grids.

#include "DataSet.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyDmTeste.h"
#include "KyTestDb.h"
#include "RsDesenho.h"
#include "uRSImprimirZeos.h"
#include "uRsEditaCampo.h"
#include "uRsEditaQuebra.h"
#include "uRsLayout.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

// Named, as the test sources are compiled together in batches.
namespace designer_layout {

// One GeraDet row a test starts with.
struct Elemento {
    const char* nome;
    const char* tipo;
    int banda;
    int linha;
    int coluna;
    int tamanho;
    const char* titulo = nullptr; // the name when none
    bool imprimir = true;
    int centralizado = 0;
    int direita = 0;
};

class LayoutDesenhoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One column of each kind whose default mask and width the designer derives.
        KyTestDb::instance().exec(
            {QStringLiteral("DROP TABLE IF EXISTS qbx.RsTiposDesenho"),
             QStringLiteral("CREATE TABLE qbx.RsTiposDesenho (Id INT NOT NULL PRIMARY KEY, Grande BIGINT, Flag BIT(1), "
                            "Valor DECIMAL(10,2), Fator DOUBLE, Dia DATE, Hora TIME, Momento DATETIME, "
                            "Nome VARCHAR(30), Obs TEXT)")});
        // The designer reads a query's fields on the reports' account, which sees the new table now.
        KyTestDb::instance().grantReports();
    }

    void SetUp() override
    {
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({QStringLiteral("INSERT INTO qbx.RsTiposDesenho VALUES (1, 2, b'1', 3.5, 0.5, "
                                                  "'2024-05-01', '10:30', '2024-05-01 10:30', 'X', 'Y')")});
        conn = KyTestDb::instance().connect();
        kyforms::DmDeTeste();
    }

    // Report `codigo` (also its number) with the query and elements given; bands of one line
    // unless `linhas` says otherwise, 80 columns at 10 cpi, its own pitches per band.
    void relatorio(std::int64_t codigo, const QString& sql, std::initializer_list<Elemento> elementos = {},
                   std::array<int, 5> fontes = {}, std::array<int, 5> linhas = {1, 1, 1, 1, 1})
    {
        KyExecSQL(*conn,
                  QStringLiteral(
                      "INSERT INTO GeraLst (Codigo, Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, "
                      "TotalLinhas, `SQL`, LinQuebra1, LinQuebra2, LinQuebra3, LinRodape, LinDetalhe, "
                      "FonteQuebra1, FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5) VALUES (:Codigo, "
                      ":Codigo, 'Teste', 'Layout de teste', 6, 1, 1, 80, 66, :SQL, :L1, :L2, :L3, :L4, :L5, "
                      ":F1, :F2, :F3, :F4, :F5)"),
                  {{"Codigo", Variant(codigo)},
                   {"SQL", sql},
                   {"L1", linhas[0]},
                   {"L2", linhas[1]},
                   {"L3", linhas[2]},
                   {"L4", linhas[3]},
                   {"L5", linhas[4]},
                   {"F1", fontes[0] ? Variant(fontes[0]) : Variant::null()},
                   {"F2", fontes[1] ? Variant(fontes[1]) : Variant::null()},
                   {"F3", fontes[2] ? Variant(fontes[2]) : Variant::null()},
                   {"F4", fontes[3] ? Variant(fontes[3]) : Variant::null()},
                   {"F5", fontes[4] ? Variant(fontes[4]) : Variant::null()}});
        for (const Elemento& e : elementos)
            KyExecSQL(
                *conn,
                QStringLiteral("INSERT INTO GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, "
                               "Coluna, Imprimir, Tipo, Quebra, Centralizado, Direita, Cor, Negrito, Italico) VALUES "
                               "(:Relatorio, :Nome, :Titulo, '', :Tamanho, :Linha, :Coluna, :Imprimir, :Tipo, "
                               ":Quebra, :Centralizado, :Direita, 255, 1, 0)"),
                {{"Relatorio", Variant(codigo)},
                 {"Nome", QString::fromUtf8(e.nome)},
                 {"Titulo", QString::fromUtf8(e.titulo ? e.titulo : e.nome)},
                 {"Tamanho", e.tamanho},
                 {"Linha", e.linha},
                 {"Coluna", e.coluna},
                 {"Imprimir", e.imprimir ? 1 : 0},
                 {"Tipo", QString::fromUtf8(e.tipo)},
                 {"Quebra", e.banda},
                 {"Centralizado", e.centralizado},
                 {"Direita", e.direita}});
    }

    // "Nome@banda:linha,coluna,imprimir" of every row of the report, in name and band order.
    QStringList linhas(std::int64_t codigo)
    {
        QStringList out;
        auto q = KyOpenQuery(*conn,
                             QStringLiteral("SELECT NomeCampo, Tipo, Quebra, Linha, Coluna, Imprimir FROM GeraDet "
                                            "WHERE Relatorio = :Codigo ORDER BY NomeCampo, Quebra, Tipo"),
                             {{"Codigo", Variant(codigo)}});
        for (q->First(); !q->Eof(); q->Next())
            out << QStringLiteral("%1%2@%3:%4,%5,%6")
                       .arg(q->FieldByName("Tipo").AsString() == QLatin1String("L") ? QStringLiteral("L:") : QString(),
                            q->FieldByName("NomeCampo").AsString(), q->FieldByName("Quebra").AsString(),
                            q->FieldByName("Linha").AsString(), q->FieldByName("Coluna").AsString(),
                            q->FieldByName("Imprimir").AsString());
        return out;
    }

    std::int64_t ordem(std::int64_t codigo, const char* nome, int banda)
    {
        return KyScalar(*conn,
                        QStringLiteral("SELECT Ordem FROM GeraDet WHERE Relatorio = :Codigo AND NomeCampo = :Nome AND "
                                       "Quebra = :Quebra"),
                        {{"Codigo", Variant(codigo)}, {"Nome", QString::fromUtf8(nome)}, {"Quebra", banda}})
            .toInt64();
    }

    // The characters of an element line of a band grid (blanks for empty cells).
    static QString texto(const TRsGradeBanda& g, int linha)
    {
        QString out;
        for (int c = 1; c <= g.Colunas; ++c) {
            const QString t = g.Celula(linha, c).Texto;
            out += t.isEmpty() ? QStringLiteral("·") : t;
        }
        while (out.endsWith(QStringLiteral("·")))
            out.chop(1);
        return out;
    }

    std::unique_ptr<SqlConnection> conn;
};

TEST_F(LayoutDesenhoTest, SincronizacaoAcompanhaOsCamposDaConsulta)
{
    const QString sql = QStringLiteral("SELECT Id, Grande, Flag, Valor, Fator, Dia, Hora, Momento, Nome, Obs "
                                       "FROM RsTiposDesenho WHERE Id = :Id\n/*\n@Id=1\n*/");
    relatorio(9800, sql, {{"Velho", "C", 5, 0, 1, 10}, {"Label1", "L", 1, 0, 1, 5, "Texto"}});
    RsSincronizarCampos(*conn, 9800, sql);

    struct Padrao {
        const char* campo;
        const char* mascara;
        int tamanho;
    };
    for (const Padrao& p :
         {Padrao{"Id", "###,##0", 7}, Padrao{"Grande", "###,##0", 7}, Padrao{"Flag", "", 5},
          Padrao{"Valor", "###,###,##0.00", 14}, Padrao{"Fator", "###,###,##0.00", 14}, Padrao{"Dia", "", 10},
          Padrao{"Hora", "", 8}, Padrao{"Momento", "", 20}, Padrao{"Nome", "", 30}, Padrao{"Obs", "", 1}}) {
        auto q = KyOpenQuery(
            *conn,
            QStringLiteral("SELECT Quebra, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir, Tipo "
                           "FROM GeraDet WHERE Relatorio = 9800 AND NomeCampo = :Nome ORDER BY Quebra"),
            {{"Nome", QString::fromUtf8(p.campo)}});
        ASSERT_EQ(q->RecordCount(), 5) << p.campo;
        for (int banda = 1; !q->Eof(); q->Next(), ++banda) {
            EXPECT_EQ(q->FieldByName("Quebra").AsInteger(), banda) << p.campo;
            EXPECT_EQ(q->FieldByName("TituloCampo").AsString(), QString::fromUtf8(p.campo));
            EXPECT_EQ(q->FieldByName("MascCampo").AsString(), QString::fromUtf8(p.mascara)) << p.campo;
            EXPECT_EQ(q->FieldByName("SizeCampo").AsInteger(), p.tamanho) << p.campo;
            EXPECT_EQ(q->FieldByName("Linha").AsInteger(), 999);
            EXPECT_EQ(q->FieldByName("Coluna").AsInteger(), 999);
            EXPECT_EQ(q->FieldByName("Imprimir").AsInteger(), 0);
            EXPECT_EQ(q->FieldByName("Tipo").AsString(), QStringLiteral("C"));
        }
    }
    // The field the query lacks left every band; the label stays.
    EXPECT_EQ(
        KyScalar(*conn, QStringLiteral("SELECT COUNT(*) FROM GeraDet WHERE Relatorio = 9800 AND NomeCampo = 'Velho'"))
            .toInt(),
        0);
    EXPECT_EQ(linhas(9800).filter(QStringLiteral("L:")), QStringList{QStringLiteral("L:Label1@1:0,1,1")});

    // A placed field keeps its row and place; a dropped one loses its rows, placed or not; a new
    // one gets five rows; a second run changes nothing.
    RsPosicionarElemento(*conn, 9800, ordem(9800, "Nome", 5), QStringLiteral("C"), 5, 0, 4);
    RsPosicionarElemento(*conn, 9800, ordem(9800, "Dia", 1), QStringLiteral("C"), 1, 0, 2);
    const QString outra = QStringLiteral("SELECT Nome, Hora AS Novo FROM RsTiposDesenho");
    RsSincronizarCampos(*conn, 9800, outra);
    const QStringList depois = linhas(9800);
    EXPECT_EQ(depois.size(), 11);
    EXPECT_TRUE(depois.filter(QStringLiteral("Dia@")).isEmpty());
    EXPECT_TRUE(depois.contains(QStringLiteral("Nome@5:0,4,1")));
    EXPECT_TRUE(depois.contains(QStringLiteral("Nome@1:999,999,0")));
    EXPECT_EQ(depois.filter(QStringLiteral("Novo@")).size(), 5);
    RsSincronizarCampos(*conn, 9800, outra);
    EXPECT_EQ(linhas(9800), depois);
}

TEST_F(LayoutDesenhoTest, SqlComProblemaNaoMudaOsElementos)
{
    relatorio(9801, QStringLiteral("SELECT Nome FROM RsTiposDesenho"));
    RsSincronizarCampos(*conn, 9801, QStringLiteral("SELECT Nome FROM RsTiposDesenho"));
    const QStringList antes = linhas(9801);
    ASSERT_EQ(antes.size(), 5);

    const QString prefixo = QStringLiteral("Problemas na Sql do relatório, verifique!\n");
    // A query the server refuses, no query at all (a new report), and one that runs but whose
    // second field cannot be stored (a trigger refuses it): the first field's rows go as well.
    KyTestDb::instance().exec(
        {QStringLiteral("DROP TRIGGER IF EXISTS qbx.RsDesenhoRecusa"),
         QStringLiteral(
             "CREATE TRIGGER qbx.RsDesenhoRecusa BEFORE INSERT ON qbx.GeraDet FOR EACH ROW BEGIN "
             "IF NEW.NomeCampo = 'RsRecusado' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Campo recusado'; "
             "END IF; END")});
    const auto semGatilho =
        qScopeGuard([] { KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER IF EXISTS qbx.RsDesenhoRecusa")}); });
    struct Caso {
        QString sql;
        const char* servidor;
    };
    for (const Caso& c :
         {Caso{QStringLiteral("SELECT Nada FROM TabelaQueNaoExiste"), "TabelaQueNaoExiste"}, Caso{QString(), ""},
          Caso{QStringLiteral("SELECT 1 AS Primeiro, 2 AS RsRecusado"), "Campo recusado"}}) {
        try {
            RsSincronizarCampos(*conn, 9801, c.sql);
            ADD_FAILURE() << "no error for " << c.sql.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(prefixo)) << e.message().toStdString();
            EXPECT_GT(e.message().length(), prefixo.length()) << c.sql.toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.servidor), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        EXPECT_EQ(linhas(9801), antes) << c.sql.toStdString();
    }
}

TEST_F(LayoutDesenhoTest, PinturaDasBandas)
{
    relatorio(9802, QStringLiteral("SELECT 1"),
              {{"Nome", "C", 5, 0, 3, 8},
               {"Largo", "C", 5, 1, 75, 20},
               {"Label1", "L", 5, 2, 1, 10, "Meio", true, 1},
               {"Label2", "L", 5, 2, 11, 10, "Fim", true, 0, 1},
               {"Label3", "L", 5, 2, 21, 100, "Centro", true, 1},
               {"Label4", "L", 1, 0, 5, 999, "&LINHA(T)&"},
               {"Label5", "L", 2, 0, 1, 10, "&LINHA(F)&"},
               {"Label6", "L", 3, 0, 2, 6, "&BOX(3,T)&"},
               {"Fora", "C", 5, 0, 40, 5, nullptr, false}},
              {}, {1, 1, 3, 1, 3});
    TRsPrancheta p(*conn, 9802);
    p.MontarGrades();
    p.Repintar();

    const TRsGradeBanda& d = p.Grade(rbDetalhe);
    EXPECT_EQ(texto(d, 0), QStringLiteral("··{Nome}  "));
    // Wider than the band: painted up to its last column only.
    EXPECT_EQ(texto(d, 1), QStringLiteral("%1{Largo").arg(QString(74, QChar(0xB7))));
    // Centred and right-aligned in their width; a width above the band's is the columns left.
    EXPECT_EQ(texto(d, 2), QStringLiteral("   Meio          Fim%1Centro%2")
                               .arg(QString(27, QLatin1Char(' ')), QString(27, QLatin1Char(' '))));
    EXPECT_EQ(texto(p.Grade(rbQuebra1), 0), QStringLiteral("····%1").arg(QString(76, QLatin1Char('='))));
    EXPECT_EQ(texto(p.Grade(rbQuebra2), 0), QStringLiteral("----------"));
    const TRsGradeBanda& q3 = p.Grade(rbQuebra3);
    EXPECT_EQ(texto(q3, 0), QStringLiteral("·======"));
    EXPECT_EQ(texto(q3, 1), QStringLiteral("·=····="));
    EXPECT_EQ(texto(q3, 2), QStringLiteral("·======"));

    // The element's cells carry its colour and styles; the box's other lines and empty cells none.
    const TRsCelula& c = d.Celula(0, 3);
    EXPECT_TRUE(c.Pintada);
    EXPECT_EQ(c.Cor, std::optional<std::int64_t>(255));
    EXPECT_TRUE(c.Negrito);
    EXPECT_FALSE(c.Italico);
    EXPECT_FALSE(c.Selecao);
    EXPECT_TRUE(d.Celula(0, 10).Pintada);
    EXPECT_FALSE(d.Celula(0, 11).Pintada);
    EXPECT_FALSE(d.Celula(0, 40).Pintada);
    EXPECT_TRUE(d.Celula(1, 80).Pintada);
    EXPECT_FALSE(q3.Celula(2, 2).Pintada);
}

TEST_F(LayoutDesenhoTest, ReguaETitulosDasBandas)
{
    // Own pitches equal to the report's (or none) keep the ruler above band 1 only.
    relatorio(9803, QStringLiteral("SELECT 1"), {}, {1, 0, 0, 1, 0}, {2, 1, 0, 1, 3});
    TRsPrancheta p(*conn, 9803);
    p.MontarGrades();
    p.LimparGrid();
    EXPECT_FALSE(p.Regua());
    const int linhasGrade[] = {3, 1, 0, 1, 3};
    for (int banda = 1; banda <= 5; ++banda) {
        const TRsGradeBanda& g = p.Grade(banda);
        EXPECT_EQ(g.Regua, banda == 1) << banda;
        EXPECT_EQ(g.LinhasGrade(), linhasGrade[banda - 1]) << banda;
        EXPECT_EQ(g.ColunasGrade(), 81) << banda;
        EXPECT_EQ(g.TamanhoFonte(), 10);
    }
    const TRsGradeBanda& g1 = p.Grade(1);
    EXPECT_EQ(g1.TextoGrade(0, 4), QString());
    EXPECT_EQ(g1.TextoGrade(0, 5), QStringLiteral("5"));
    EXPECT_EQ(g1.TextoGrade(0, 10), QStringLiteral("1"));
    EXPECT_EQ(g1.TextoGrade(0, 11), QStringLiteral("0"));
    EXPECT_EQ(g1.TextoGrade(0, 0), QString());
    EXPECT_EQ(g1.TextoGrade(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(p.Grade(5).TextoGrade(0, 0), QStringLiteral(" 0"));
    EXPECT_EQ(g1.Titulo(), QStringLiteral("Quebra 01 - 10 cpp"));
    EXPECT_EQ(p.Grade(4).Titulo(), QStringLiteral("Rodapé    - 10 cpp"));
    EXPECT_EQ(p.Grade(5).Titulo(), QStringLiteral("Detalhe   - 10 cpp"));

    // One band with a pitch of its own: every band gets a ruler; that band its columns and font.
    relatorio(9804, QStringLiteral("SELECT 1"), {}, {0, 0, 3, 0, 4});
    TRsPrancheta r(*conn, 9804);
    r.MontarGrades();
    EXPECT_TRUE(r.Regua());
    for (int banda = 1; banda <= 5; ++banda)
        EXPECT_EQ(r.Grade(banda).LinhasGrade(), 2) << banda;
    EXPECT_EQ(r.Grade(3).Titulo(), QStringLiteral("Quebra 03 - 17 cpp"));
    EXPECT_EQ(r.Grade(3).ColunasGrade(), 137);
    EXPECT_EQ(r.Grade(3).TamanhoFonte(), 8);
    EXPECT_EQ(r.Grade(5).Titulo(), QStringLiteral("Detalhe   - 20 cpp"));
    EXPECT_EQ(r.Grade(5).TamanhoFonte(), 7);
    EXPECT_EQ(r.Grade(2).ColunasGrade(), 81);
}

TEST_F(LayoutDesenhoTest, CliquesColocamSelecionamMovemERetiram)
{
    const QString sql = QStringLiteral("SELECT Nome, Dia FROM RsTiposDesenho");
    relatorio(9805, sql, {{"Label1", "L", 5, 0, 30, 5, "Total"}}, {}, {1, 1, 1, 1, 2});
    TRsPrancheta p(*conn, 9805);
    p.LerRelatorio();
    p.SincronizarCampos();
    p.MontarGrades();
    p.Repintar();

    // The waiting field goes to the clicked cell of that band only.
    p.EscolherCampo(QStringLiteral("Nome"));
    EXPECT_TRUE(p.Arrastando);
    EXPECT_EQ(p.Clicar(rbDetalhe, 1, 10, false), TRsPrancheta::TClique::Posicionou);
    EXPECT_FALSE(p.Arrastando);
    EXPECT_TRUE(linhas(9805).contains(QStringLiteral("Nome@5:1,10,1")));
    EXPECT_TRUE(linhas(9805).contains(QStringLiteral("Nome@1:999,999,0")));
    EXPECT_EQ(texto(p.Grade(rbDetalhe), 1),
              QString(9, QChar(0xB7)) + QStringLiteral("{Nome}") + QString(24, QLatin1Char(' ')));
    EXPECT_EQ(p.Grade(rbDetalhe).Celula(1, 10).Texto, QStringLiteral("{"));

    // A click inside it selects its cells (and only those); a click on an empty cell clears.
    EXPECT_EQ(p.Clicar(rbDetalhe, 1, 25, false), TRsPrancheta::TClique::Selecionou);
    EXPECT_EQ(p.DragOrdem, ordem(9805, "Nome", 5));
    EXPECT_EQ(p.DragTipo, QStringLiteral("C"));
    EXPECT_EQ(p.DragColInic, 10);
    EXPECT_EQ(p.DragColFim, 39);
    EXPECT_FALSE(p.Arrastando);
    EXPECT_TRUE(p.Grade(rbDetalhe).Celula(1, 10).Selecao);
    EXPECT_TRUE(p.Grade(rbDetalhe).Celula(1, 39).Selecao);
    EXPECT_FALSE(p.Grade(rbDetalhe).Celula(0, 30).Selecao);
    EXPECT_EQ(p.Clicar(rbDetalhe, 0, 60, false), TRsPrancheta::TClique::Vazio);
    EXPECT_FALSE(p.TemSelecao());
    EXPECT_FALSE(p.Grade(rbDetalhe).Celula(1, 10).Selecao);

    // Ctrl+click on the selection, then a click elsewhere in the band, moves it.
    p.Clicar(rbDetalhe, 1, 12, false);
    EXPECT_EQ(p.Clicar(rbDetalhe, 1, 12, true), TRsPrancheta::TClique::Selecionou);
    EXPECT_TRUE(p.Arrastando);
    EXPECT_EQ(p.Clicar(rbDetalhe, 0, 50, false), TRsPrancheta::TClique::Posicionou);
    EXPECT_TRUE(linhas(9805).contains(QStringLiteral("Nome@5:0,50,1")));
    EXPECT_EQ(p.Grade(rbDetalhe).Celula(0, 50).Texto, QStringLiteral("{"));
    EXPECT_EQ(p.Grade(rbDetalhe).Celula(1, 10).Texto, QString());

    // Another element with Ctrl starts dragging it at once.
    EXPECT_EQ(p.Clicar(rbDetalhe, 0, 31, true), TRsPrancheta::TClique::Selecionou);
    EXPECT_EQ(p.DragTipo, QStringLiteral("L"));
    EXPECT_TRUE(p.Arrastando);
    p.Clicar(rbDetalhe, 1, 1, false);
    EXPECT_TRUE(linhas(9805).contains(QStringLiteral("L:Label1@5:1,1,1")));

    // Taking out: a field becomes unplaced, a label goes; without a selection nothing happens.
    p.Clicar(rbDetalhe, 0, 55, false);
    EXPECT_TRUE(p.ApagarSelecao());
    EXPECT_TRUE(linhas(9805).contains(QStringLiteral("Nome@5:999,999,0")));
    EXPECT_EQ(p.Grade(rbDetalhe).Celula(0, 50).Texto, QString());
    p.Clicar(rbDetalhe, 1, 2, false);
    EXPECT_TRUE(p.ApagarSelecao());
    EXPECT_TRUE(linhas(9805).filter(QStringLiteral("L:")).isEmpty());
    EXPECT_FALSE(p.ApagarSelecao());
    EXPECT_EQ(linhas(9805).size(), 10);
}

// ---- The window ----

QTableView* grade(QWidget* form, const char* nome)
{
    return form->findChild<QTableView*>(QString::fromLatin1(nome));
}

// Clicks the cell (grid row and column, fixed ones counted) of a band grid.
void clicar(QTableView* g, int linha, int coluna, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QRect r = g->visualRect(g->model()->index(linha, coluna));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, r.center());
}

// A double click as the mouse makes it: press and release, then the double click and its release.
void duploClique(QWidget* viewport, QPoint ponto)
{
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, ponto);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, ponto);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, ponto);
}

TEST_F(LayoutDesenhoTest, JanelaColocaEApagaPelasGrades)
{
    relatorio(9806, QStringLiteral("SELECT Nome, Valor, Nome AS `Nome$Cor` FROM RsTiposDesenho"), {}, {},
              {1, 1, 1, 1, 1});
    KyMessageResponder respostas{mrYes};
    QString titulo;
    QStringList campos;
    QStringList quebras;
    QString legenda;
    bool cursorDeArraste = false;
    QString celula;
    QVariant fundoSelecionado;
    whenModal([&](QWidget* w) {
        auto* form = qobject_cast<TFRsLayout*>(w);
        ASSERT_NE(form, nullptr);
        titulo = form->windowTitle();
        EXPECT_TRUE(form->isMaximized());
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblSubTitulo"))->text(), QStringLiteral("Layout de teste"));
        legenda = form->findChild<QLabel*>(QStringLiteral("lblDetalhe"))->text();

        // The field list without the style column, and the band list.
        EXPECT_FALSE(form->pnlDetalhes->isVisible());
        sendKey(form->grdDetalhe, Qt::Key_F11);
        EXPECT_TRUE(form->pnlDetalhes->isVisible());
        DataSet* ds = form->grdCampos->dataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            campos << ds->FieldByName("NomeCampo").AsString();
        quebras << form->grdQuebras->horizontalHeaderItem(0)->text();
        for (int i = 0; i < form->grdQuebras->rowCount(); ++i)
            quebras << form->grdQuebras->item(i, 0)->text();

        // Typing in the list finds the field; a double click makes it wait, a click places it.
        typeText(form->grdCampos, QStringLiteral("va"));
        EXPECT_EQ(ds->FieldByName("NomeCampo").AsString(), QStringLiteral("Valor"));
        const QRect linhaValor = form->grdCampos->visualRect(form->grdCampos->currentIndex());
        duploClique(form->grdCampos->viewport(), linhaValor.center());
        QTableView* detalhe = grade(form, "grdDetalhe");
        cursorDeArraste = detalhe->viewport()->cursor().shape() == Qt::DragMoveCursor
                          && grade(form, "grdQuebra1")->viewport()->cursor().shape() == Qt::DragMoveCursor;
        clicar(detalhe, 0, 5);
        celula = detalhe->model()->index(0, 5).data().toString();
        EXPECT_NE(detalhe->viewport()->cursor().shape(), Qt::DragMoveCursor);

        // Selected: blue; Delete asks and takes it out.
        clicar(detalhe, 0, 8);
        fundoSelecionado = detalhe->model()->index(0, 8).data(Qt::BackgroundRole);
        sendKey(detalhe, Qt::Key_Delete);
        form->Close();
    });
    ExibirRsLayout(conn.get(), 9806);

    EXPECT_EQ(titulo, QStringLiteral("Editor de Layout"));
    EXPECT_EQ(legenda, QStringLiteral("Detalhe   - 10 cpp"));
    EXPECT_EQ(campos, (QStringList{QStringLiteral("Nome"), QStringLiteral("Valor")}));
    EXPECT_EQ(quebras, (QStringList{QStringLiteral("              Quebras"), QStringLiteral("- Quebra 01"),
                                    QStringLiteral("- Quebra 02"), QStringLiteral("- Quebra 03"),
                                    QStringLiteral("- Rodapé"), QStringLiteral("- Detalhes")}));
    EXPECT_TRUE(cursorDeArraste);
    EXPECT_EQ(celula, QStringLiteral("{"));
    EXPECT_EQ(fundoSelecionado.value<QBrush>().color(), QColor(Qt::blue));
    ASSERT_EQ(respostas.shown().size(), 1);
    EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Confirma apagar o campo?"));
    EXPECT_TRUE(linhas(9806).contains(QStringLiteral("Valor@5:999,999,0")));
    EXPECT_EQ(linhas(9806).size(), 15);
}

TEST_F(LayoutDesenhoTest, JanelaMoveCriaLabelEReconstroiAposAQuebra)
{
    relatorio(9808, QStringLiteral("SELECT Nome FROM RsTiposDesenho"), {{"Label1", "L", 5, 0, 2, 5, "Total"}});
    // Blocked: only a test print gets past the block.
    KyExecSQL(*conn, QStringLiteral("UPDATE GeraLst SET Bloqueio = 1 WHERE Codigo = 9808"));
    QString impressao;
    QString novaLinha;
    QString novaColuna;
    bool novoLabel = false;
    QString pintado;
    QPointer<TFRsEditaCampo> editor;
    int colunasQuebra3 = 0;
    int linhasDetalhe = 0;
    QString legenda3;
    whenModal([&](QWidget* w) {
        auto* form = qobject_cast<TFRsLayout*>(w);
        ASSERT_NE(form, nullptr);
        QTableView* detalhe = grade(form, "grdDetalhe");

        // Ctrl+click on the label, then a click elsewhere in the band: moved.
        clicar(detalhe, 0, 3, Qt::ControlModifier);
        EXPECT_EQ(detalhe->viewport()->cursor().shape(), Qt::DragMoveCursor);
        clicar(detalhe, 0, 20);
        EXPECT_EQ(detalhe->model()->index(0, 20).data().toString(), QStringLiteral("T"));
        EXPECT_EQ(detalhe->model()->index(0, 2).data().toString(), QString());

        // A double click on an empty cell opens the field editor for a new label there; saved,
        // the label shows in the grid.
        const QRect vazia = detalhe->visualRect(detalhe->model()->index(0, 40));
        duploClique(detalhe->viewport(), vazia.center());
        editor = FindForm<TFRsEditaCampo>();
        ASSERT_FALSE(editor.isNull());
        novoLabel = editor->Inserindo();
        novaLinha = editor->edtLinhaCampo->text();
        novaColuna = editor->edtColunaCampo->text();
        editor->edtTituloCampo->setText(QStringLiteral("Soma"));
        editor->btnAplicar->click();
        pintado = detalhe->model()->index(0, 40).data().toString() + detalhe->model()->index(0, 43).data().toString();

        // The band editor from the band list: a pitch of its own rebuilds every grid with a ruler.
        sendKey(detalhe, Qt::Key_F11);
        whenModal(
            [](QWidget* d) {
                auto* quebra = qobject_cast<TFRsEditaQuebra*>(d);
                if (!quebra) {
                    ADD_FAILURE() << "no band editor";
                    return;
                }
                quebra->grpFonte->button(3)->click();
                quebra->btnOK->click();
            },
            form);
        const QRect linha3 = form->grdQuebras->visualItemRect(form->grdQuebras->item(2, 0));
        duploClique(form->grdQuebras->viewport(), linha3.center());
        colunasQuebra3 = grade(form, "grdQuebra3")->model()->columnCount();
        linhasDetalhe = detalhe->model()->rowCount();
        legenda3 = form->findChild<QLabel*>(QStringLiteral("lblQuebra3"))->text();

        // Ctrl+P prints in test mode: the print dialog of the report's number shows.
        whenModal(
            [&impressao](QWidget* d) {
                auto* rel = qobject_cast<TFRSImprimirZeos*>(d);
                if (!rel) {
                    ADD_FAILURE() << "no print dialog";
                    return;
                }
                impressao = rel->lblCodigo->text();
                rel->btnCancelar->click();
            },
            form);
        sendKey(detalhe, Qt::Key_P, QStringLiteral("p"), Qt::ControlModifier);
        form->Close();
    });
    ExibirRsLayout(conn.get(), 9808);

    EXPECT_TRUE(linhas(9808).contains(QStringLiteral("L:Label1@5:0,20,1")));
    EXPECT_TRUE(novoLabel);
    EXPECT_EQ(novaLinha, QStringLiteral("0"));
    EXPECT_EQ(novaColuna, QStringLiteral("40"));
    EXPECT_TRUE(linhas(9808).contains(QStringLiteral("L:Label2@5:0,40,1")));
    EXPECT_EQ(pintado, QStringLiteral("Sa"));
    EXPECT_EQ(colunasQuebra3, 137);
    EXPECT_EQ(linhasDetalhe, 2);
    EXPECT_EQ(legenda3, QStringLiteral("Quebra 03 - 17 cpp"));
    EXPECT_EQ(impressao, QStringLiteral("Nº 9808"));
    // Closing the designer freed the open field editor.
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(LayoutDesenhoTest, JanelaNaoAbreComSqlComProblema)
{
    relatorio(9807, QString());
    // The error comes from the preparation, before the window is shown (it would wait here).
    try {
        ExibirRsLayout(conn.get(), 9807);
        ADD_FAILURE() << "opened without a query";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Problemas na Sql do relatório, verifique!\n")))
            << e.message().toStdString();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace designer_layout
