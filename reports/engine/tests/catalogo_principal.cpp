// The report catalogue on the private server: a new report's defaults and number, the columns and
// lines its choices compute, deleting and cloning with their elements, a number two reports share.

#include "KyDBCtrls.h"
#include "KyFormUtils.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KywwDBNavigator.h"
#include "QtPrinters.h"
#include "uAbridores.h"
#include "uRsPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a connection and a catalogue form of its own. The tests press the form's buttons
// or call its methods, then read the tables with SQL, so that they check what was stored as well
// as what the form shows.
class CatalogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = KyTestDb::instance().connect();
        form.reset(CreateForm<TFRsPrincipal>());
        form->setConnection(conn.get());
        form->Preparar(0);
    }

    // A report with every column set away from its default, and two elements.
    std::int64_t relatorioCompleto(int numero)
    {
        // The values agree with each other: Formulario 2 with Fonte 3 goes with 224 columns, the
        // same figure ColunasPorFormularioEFonteELinhasPorEntrelinhas expects. Bloqueio 1 is what
        // the lock panel test starts from.
        KyExecSQL(*conn, QStringLiteral(R"(
            INSERT INTO GeraLst (Numero, Titulo, SubTitulo, Alias, LPP, Formulario, Fonte, LinDetalhe, LinQuebra1,
                LinQuebra2, LinQuebra3, LinRodape, Traco, QteColunas, Quebra1, Quebra2, Quebra3, Quebra4, Quebra5,
                Quebra6, Quebra7, Quebra8, NewPage1, NewPage2, NewPage3, ImpRodape1, ImpRodape2, ImpRodape3,
                ImpRodape4, FonteQuebra1, FonteQuebra2, FonteQuebra3, FonteQuebra4, FonteQuebra5, Espaco1, Espaco2,
                Espaco3, RepeteQuebraPagina1, RepeteQuebraPagina2, RepeteQuebraPagina3, Cabecalho, QtdLinhas,
                TituloColunaQuebra1, TituloColunaQuebra2, TituloColunaQuebra3, Documento, TotalLinhas, `SQL`, Bloqueio)
            VALUES (:Numero, 'Original', 'Sub original', 'Apelido', 8, 2, 3, 2, 3, 4, 5, 6, 1, 224, 'A', 'B', 'C', 'D',
                'E', 'F', 'G', 'H', 1, 1, 1, 1, 1, 1, 0, 2, 3, 4, 1, 2, 3, 4, 5, 1, 1, 1, 0, 7, 1, 1, 1, 1, 88,
                'SELECT 1 AS A', 1))"),
                  {{"Numero", numero}});
        // Read before the elements are inserted, because their own inserts would replace the
        // connection's last id.
        const std::int64_t codigo = std::int64_t(conn->LastInsertId());
        // One query field (C) and one label (L), alike in everything else. The tests on deletion
        // count these two rows, and ordering by Tipo puts them in a fixed order for comparison.
        for (const char* tipo : {"C", "L"})
            KyExecSQL(*conn, QStringLiteral(R"(
                INSERT INTO GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir,
                    Totalizar, Tipo, Contar, Cor, Negrito, Italico, Centralizado, Direita, Quebra)
                VALUES (:Relatorio, 'A', 'Título A', '##0', 9, 1, 12, 1, 3, :Tipo, 'M', 255, 1, 1, 1, 1, 2))"),
                      {{"Relatorio", Variant(codigo)}, {"Tipo", QString::fromLatin1(tipo)}});
        return codigo;
    }

    // Flattens the rows of a query into "Column=value" strings, row after row, so that two reports
    // can be compared as lists and a failure names the column. The query must take the report's id
    // as :Codigo.
    QStringList linha(const QString& sql, std::int64_t codigo)
    {
        auto q = KyOpenQuery(*conn, sql, {{"Codigo", Variant(codigo)}});
        QStringList valores;
        for (q->First(); !q->Eof(); q->Next())
            for (int i = 0; i < q->FieldCount(); ++i)
                valores << q->FieldAt(i).FieldName() + QLatin1Char('=') + q->FieldAt(i).AsString();
        return valores;
    }

    // The connection is declared before the form so that it is destroyed after it: the form holds
    // a plain pointer to it.
    std::unique_ptr<SqlConnection> conn;
    std::unique_ptr<TFRsPrincipal> form;
};

TEST_F(CatalogoTest, NovoRelatorioComOsPadroesEONumeroDoId)
{
    // With no report current the code is 0 and the SQL button is off; it is the save further down
    // that turns it on.
    EXPECT_EQ(form->CodigoAtual(), 0);
    EXPECT_FALSE(form->navMestreSQL->isEnabled());
    form->navMestreNovo->Click();
    DataSet& ds = *form->dsMestre;
    // Read while the record is still unsaved, so these defaults are put in by the form when the
    // insertion begins.
    EXPECT_EQ(ds.FieldByName("Titulo").AsString(), QStringLiteral("Título Principal"));
    EXPECT_EQ(ds.FieldByName("SubTitulo").AsString(), QStringLiteral("SubTitulo / Comentário"));
    EXPECT_EQ(ds.FieldByName("Formulario").AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName("LPP").AsInteger(), 6);
    EXPECT_EQ(ds.FieldByName("Fonte").AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName("QteColunas").AsInteger(), 80);
    EXPECT_EQ(ds.FieldByName("TotalLinhas").AsInteger(), 66);
    form->navMestreSalvar->Click();

    const std::int64_t codigo = form->CodigoAtual();
    ASSERT_GT(codigo, 0);
    // The number takes the value of the id, which is known only once the record is saved. Both the
    // form's dataset and the stored row must have it.
    EXPECT_EQ(ds.FieldByName("Numero").AsInt64(), codigo);
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT Numero FROM GeraLst WHERE Codigo = :C"), {{"C", Variant(codigo)}})
                  .toInt64(),
              codigo);
    EXPECT_TRUE(form->navMestreSQL->isEnabled());
}

TEST_F(CatalogoTest, ColunasPorFormularioEFonteELinhasPorEntrelinhas)
{
    form->navMestreNovo->Click();
    // Rows are the two forms, columns the four fonts, in button order: the second form with the
    // third font gives 224.
    const int esperado[2][4] = {{80, 96, 136, 160}, {132, 158, 224, 264}};
    for (int formulario = 0; formulario < 2; ++formulario) {
        form->rdgFormulario->Button(formulario)->click();
        for (int fonte = 0; fonte < 4; ++fonte) {
            // The count is read only after the font click. The form click before it still works
            // with the font left by the round before, so its result in between is not checked.
            form->rdgFonte->Button(fonte)->click();
            EXPECT_EQ(form->dsMestre->FieldByName("QteColunas").AsInteger(), esperado[formulario][fonte])
                << formulario << " " << fonte;
        }
    }
    // The second button goes first because a new report already has 66 lines; going to 88 and back
    // shows that both clicks compute.
    form->rdgEntrelinhas->Button(1)->click();
    EXPECT_EQ(form->dsMestre->FieldByName("TotalLinhas").AsInteger(), 88);
    form->rdgEntrelinhas->Button(0)->click();
    EXPECT_EQ(form->dsMestre->FieldByName("TotalLinhas").AsInteger(), 66);
    // Still typed over.
    form->dsMestre->FieldByName("TotalLinhas").setAsInteger(70);
    // Neither line spacing gives 70, so finding it in the row shows that saving does not compute
    // the lines again.
    form->navMestreSalvar->Click();
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT TotalLinhas FROM GeraLst WHERE Codigo = :C"),
                       {{"C", Variant(form->CodigoAtual())}})
                  .toInt(),
              70);
}

TEST_F(CatalogoTest, ExcluirLevaOsElementos)
{
    const std::int64_t codigo = relatorioCompleto(9501);
    form->Preparar(codigo);
    // Excluir() acts on the current report, so the test stops here if the form is on another one.
    ASSERT_EQ(form->CodigoAtual(), codigo);
    {
        // The inner scope ends this responder before the one that answers Yes is made.
        KyMessageResponder respostas{mrNo};
        form->Excluir();
        ASSERT_FALSE(respostas.shown().isEmpty());
        EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Confirma a exclusão do relatório selecionado?"));
    }
    // After a No both elements must still be there; otherwise the zero counts below would prove
    // nothing about the Yes.
    EXPECT_EQ(
        KyScalar(*conn, QStringLiteral("SELECT COUNT(*) FROM GeraDet WHERE Relatorio = :C"), {{"C", Variant(codigo)}})
            .toInt(),
        2);
    KyMessageResponder respostas{mrYes};
    form->Excluir();
    EXPECT_EQ(
        KyScalar(*conn, QStringLiteral("SELECT COUNT(*) FROM GeraLst WHERE Codigo = :C"), {{"C", Variant(codigo)}})
            .toInt(),
        0);
    EXPECT_EQ(
        KyScalar(*conn, QStringLiteral("SELECT COUNT(*) FROM GeraDet WHERE Relatorio = :C"), {{"C", Variant(codigo)}})
            .toInt(),
        0);
    EXPECT_EQ(form->CodigoAtual(), 0);
    // No report is current any more, so the call must be refused with an exception. Reaching the
    // line after it is a failure.
    try {
        form->Excluir();
        ADD_FAILURE() << "no refusal without a report";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nenhum relatório encontrado."));
    }
}

TEST_F(CatalogoTest, RelatorioBloqueadoPintaOPainelDeBloqueio)
{
    // A locked report shows its lock panel red; an open one the form's own colour.
    const std::int64_t codigo = relatorioCompleto(9511);
    form->Preparar(codigo);
    ASSERT_TRUE(form->pnlBloqueio);
    // Qt paints a child widget's palette background only when this is on; without it the red would
    // be set but not seen.
    EXPECT_TRUE(form->pnlBloqueio->autoFillBackground());
    EXPECT_EQ(form->pnlBloqueio->palette().color(QPalette::Window), QColor(Qt::red));
    KyExecSQL(*conn, QStringLiteral("UPDATE GeraLst SET Bloqueio = 0 WHERE Codigo = :C"), {{"C", Variant(codigo)}});
    // The lock was changed by SQL, behind the form's back, so the report has to be loaded again
    // for the panel to follow.
    form->Preparar(codigo);
    EXPECT_EQ(form->pnlBloqueio->palette().color(QPalette::Window), form->palette().color(QPalette::Window));
}

// Cloning leaves the form on the copy, which is how the test learns its code. Both rows are then
// read in full and compared column by column.
TEST_F(CatalogoTest, ClonarCopiaCadaColunaMenosAsChavesEONumero)
{
    const std::int64_t codigo = relatorioCompleto(9502);
    form->Preparar(codigo);
    KyMessageResponder respostas{mrYes};
    form->Clonar();
    ASSERT_FALSE(respostas.shown().isEmpty());
    EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Deseja clonar o relatório selecionado?"));
    const std::int64_t clone = form->CodigoAtual();
    ASSERT_NE(clone, codigo);
    ASSERT_GT(clone, 0);

    // Selecting every column means that one added to the table later is compared too, without a
    // change here.
    const QString lst = QStringLiteral("SELECT * FROM GeraLst WHERE Codigo = :Codigo");
    QStringList original = linha(lst, codigo);
    QStringList copia = linha(lst, clone);
    ASSERT_EQ(original.size(), copia.size());
    for (int i = 0; i < original.size(); ++i) {
        // The key differs by nature. The number is expected to be empty in the copy, so that two
        // reports do not end up sharing one; everything else must match.
        if (original[i].startsWith(QLatin1String("Codigo=")))
            continue;
        if (original[i].startsWith(QLatin1String("Numero=")))
            EXPECT_EQ(copia[i], QStringLiteral("Numero="));
        else
            EXPECT_EQ(copia[i], original[i]);
    }
    // Ordem and Relatorio are left out, as they must differ between the two reports. The order by
    // Tipo lines up the field and the label of each.
    const QString det = QStringLiteral("SELECT NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna, Imprimir, "
                                       "Totalizar, Tipo, Contar, Cor, Negrito, Italico, Centralizado, Direita, Quebra "
                                       "FROM GeraDet WHERE Relatorio = :Codigo ORDER BY Tipo");
    EXPECT_EQ(linha(det, clone), linha(det, codigo));
}

// A number already in use brings a warning, not a refusal: one box is shown and the record is
// saved all the same.
TEST_F(CatalogoTest, NumeroDeOutroRelatorioGravaComAviso)
{
    const std::int64_t primeiro = relatorioCompleto(9503);
    const std::int64_t segundo = relatorioCompleto(9504);
    form->Preparar(segundo);
    form->navMestreAlterar->Click();
    form->dsMestre->FieldByName("Numero").setAsInteger(9503);
    KyMessageResponder respostas{mrOk};
    form->navMestreSalvar->Click();
    ASSERT_EQ(respostas.shown().size(), 1);
    // Both reports have the title "Original", so only the code in the text shows that the warning
    // names the first one.
    EXPECT_EQ(respostas.shown().first().text,
              QStringLiteral("O número 9503 já é usado pelo relatório %1 - Original.").arg(primeiro));
    EXPECT_EQ(KyScalar(*conn, QStringLiteral("SELECT Numero FROM GeraLst WHERE Codigo = :C"), {{"C", Variant(segundo)}})
                  .toInt(),
              9503);
}

TEST(GeradorRelatorios, OMenuOfereceOCatalogoQuandoRegistrado)
{
    // An empty opener is registered first, so that a registration made earlier in the same run
    // cannot make the last check pass.
    RegistrarAbridor(QStringLiteral("TRSZeos.Execute"), {});
    EXPECT_FALSE(bool(Abridor(QStringLiteral("TRSZeos.Execute"))));
    RegistrarGeradorRelatorios();
    EXPECT_TRUE(bool(Abridor(QStringLiteral("TRSZeos.Execute"))));
}

} // namespace
