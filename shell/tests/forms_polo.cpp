/*
 * Exercises the pole selection dialog over a test database, mostly through its widgets and key
 * presses, and checks the comma-separated id list it hands back. executar starts the modal call
 * and runs a callback while the dialog is up; the callback works the dialog, with alternar to
 * toggle a row and marcas to read the ticks. What a callback sees is mostly copied to locals and
 * checked once the dialog has gone. Errors that reach the application's exception route are
 * gathered in errors. The last test creates the form itself and calls its methods without a modal
 * run.
 */
#include "forms_support.h"

#include "Exception.h"
#include "Field.h"
#include "KyControls.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KywwDBNavigator.h"
#include "uPoloSeccionamentoDlg.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using K = TKyJvWizardButtonKind;

class PoloDlgTest : public ::testing::Test {
protected:
    // Cell 1 has poles 3, 7 and 9, cell 5 has pole 12, and cell 2 has none; the expected lists
    // depend on these numbers. The ids differ from the row positions, so a list built from
    // positions would fail.
    void SetUp() override
    {
        FormsDM();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral(
                "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (3, 'Norte', 1), (7, 'Sul', 1), (9, 'Leste', 1),"
                " (12, 'Oeste', 5)"),
        });
        errors.clear();
        ApplicationOnException = [this](const Exception& e) { errors << e.message(); };
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the fixture is destroyed.
        // That happens ahead of FreeForms, so errors raised while forms are torn down are not
        // recorded.
        ApplicationOnException = nullptr;
        FreeForms();
    }

    // Runs the dialog for the cell, `act` answering it while it is up.
    QString executar(int ceem, const QString& antes, std::function<void(TFPoloSeccionamentoDlg&)> act)
    {
        // The callback is registered before the call below, which does not return until the dialog
        // has closed.
        whenModal([act](QWidget* w) {
            auto* dlg = qobject_cast<TFPoloSeccionamentoDlg*>(w);
            if (!dlg) {
                ADD_FAILURE() << "another window came up: " << w->windowTitle().toStdString();
                // An unexpected dialog is ended too, otherwise the modal call would keep waiting
                // after the failure was recorded.
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->done(-1);
                return;
            }
            act(*dlg);
            ProcessPending();
            // A failed ASSERT inside act returns from act alone, possibly before it has closed the
            // dialog. Closing it here lets the modal call return and the test finish.
            closeIfOpen(*dlg);
        });
        // The list goes in and out through the same variable, so starting from a marker such as
        // "antes" tells a list left alone from one overwritten with an empty result.
        QString lista = antes;
        ExecutarPoloSeccionamentoDlg(ceem, lista);
        return lista;
    }

    // The tick of the pole, as the user gives it: the cell chosen in the grid and Space pressed.
    static void alternar(TFPoloSeccionamentoDlg& dlg, int poloId)
    {
        // ASSERT_TRUE leaves just this helper when the pole is missing; the caller's callback goes
        // on.
        ASSERT_TRUE(dlg.cdsDados->Locate(QStringLiteral("Id"), Variant(poloId)));
        dlg.grdPrincipal->setFocus();
        // Column 0 holds the tick; the id is in column 1 and the description in column 2.
        dlg.grdPrincipal->setSelectedIndex(0);
        typeKey(dlg.grdPrincipal, Qt::Key_Space);
    }

    // Returns the ticks in dataset order, which for cell 1 is poles 3, 7, 9. The walk moves the
    // dataset's cursor, so the bookmark puts the current row back for the caller's next steps.
    static QList<bool> marcas(TFPoloSeccionamentoDlg& dlg)
    {
        QList<bool> m;
        const TBookmark atual = dlg.cdsDados->GetBookmark();
        for (dlg.cdsDados->First(); !dlg.cdsDados->Eof(); dlg.cdsDados->Next())
            m << dlg.cdsDados->FieldByName(QStringLiteral("Selecao")).AsBoolean();
        dlg.cdsDados->GotoBookmark(atual);
        return m;
    }

    // Messages in order of arrival, kept for the length of one test and emptied in SetUp.
    QStringList errors;
};

TEST_F(PoloDlgTest, ListsTheCellsPolesAllCheckedAndConcluirReturnsTheirIds)
{
    QString titulo, tituloPagina, subtitulo, concluir;
    QSize tamanho;
    WizardButtons visiveis;
    QStringList botoes, rotulos;
    QList<int> larguras;
    QList<bool> todas;
    QStringList booleanos;
    int atual = 0;
    bool gradeFocada = false;
    // Starting from "antes" shows that finishing replaces the earlier text instead of adding to
    // it.
    const QString lista = executar(1, QStringLiteral("antes"), [&](TFPoloSeccionamentoDlg& dlg) {
        titulo = dlg.windowTitle();
        tamanho = dlg.size();
        tituloPagina = dlg.pagMestre->title();
        subtitulo = dlg.pagMestre->subtitle();
        visiveis = dlg.pagMestre->visibleButtons();
        concluir = dlg.Assistente->button(K::Finish)->text();
        for (int i = 0; i < dlg.navPrincipal->ButtonCount(); ++i)
            if (dlg.navPrincipal->Buttons(i)->isVisible())
                botoes << dlg.navPrincipal->Buttons(i)->Caption();
        for (const auto& f : dlg.cdsDados->Fields()) {
            rotulos << f->DisplayLabel();
            larguras << f->DisplayWidth();
        }
        booleanos = dlg.grdPrincipal->BooleanFields();
        atual = dlg.cdsDados->FieldByName(QStringLiteral("Id")).AsInteger();
        todas = marcas(dlg);
        gradeFocada = dlg.focusWidget() == dlg.grdPrincipal;
        // Finishing comes last because it ends the dialog; whatever the checks below need has been
        // read by then.
        dlg.Assistente->clickButton(K::Finish);
    });
    EXPECT_EQ(titulo, QStringLiteral("Selecionar polo"));
    EXPECT_EQ(tamanho, QSize(409, 331));
    EXPECT_EQ(tituloPagina, QStringLiteral("Parâmetros"));
    EXPECT_EQ(subtitulo, QStringLiteral("Escolha um dos polos disponíveis para a CEEM desejada e clique em Concluir."));
    EXPECT_EQ(visiveis, WizardButtons{K::Finish});
    EXPECT_EQ(concluir, QStringLiteral("&Concluir"));
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("Marcar todos"), QStringLiteral("Desmarcar todos")}));
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral(" "), QStringLiteral("Ident."), QStringLiteral("Descrição")}));
    EXPECT_EQ(larguras, (QList<int>{2, 7, 50}));
    EXPECT_TRUE(booleanos.contains(QStringLiteral("Selecao")));
    EXPECT_EQ(atual, 3) << "the first pole is current";
    EXPECT_EQ(todas, (QList<bool>{true, true, true})) << "only the cell's poles, every one checked";
    EXPECT_TRUE(gradeFocada);
    EXPECT_EQ(lista, QStringLiteral("3,7,9"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PoloDlgTest, DesmarcarTodosThenOnePoleReturnsThatPoleAlone)
{
    QList<bool> depoisDeDesmarcar, depoisDeMarcar;
    int atualDepoisDeMarcar = 0;
    const QString lista = executar(1, QString(), [&](TFPoloSeccionamentoDlg& dlg) {
        // Both buttons go back to the record that was current.
        ASSERT_TRUE(dlg.cdsDados->Locate(QStringLiteral("Id"), Variant(7)));
        // All poles are ticked already, so this click can only show where the cursor ends up. Pole
        // 7 is the middle row, so a jump to the first or last row would be noticed.
        dlg.navMarcarTodos->click();
        ProcessPending();
        atualDepoisDeMarcar = dlg.cdsDados->FieldByName(QStringLiteral("Id")).AsInteger();
        dlg.navDesmarcarTodos->click();
        ProcessPending();
        depoisDeDesmarcar = marcas(dlg);
        // The tick is left in edit (its column has no caption) until Concluir posts it.
        alternar(dlg, 9);
        EXPECT_TRUE(dlg.cdsDados->IsEditing());
        depoisDeMarcar = marcas(dlg);
        dlg.Assistente->clickButton(K::Finish);
    });
    EXPECT_EQ(atualDepoisDeMarcar, 7);
    EXPECT_EQ(depoisDeDesmarcar, (QList<bool>{false, false, false}));
    EXPECT_EQ(depoisDeMarcar, (QList<bool>{false, false, true}));
    EXPECT_EQ(lista, QStringLiteral("9"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PoloDlgTest, UncheckingEveryPoleReturnsAnEmptyList)
{
    int registros = 0;
    QString idDigitado;
    const QString lista = executar(1, QStringLiteral("antes"), [&](TFPoloSeccionamentoDlg& dlg) {
        // The ticks start out set, so one toggle per pole clears all three. The loop ends with
        // pole 9, the last row, as the current one.
        for (int id : {3, 7, 9})
            alternar(dlg, id);
        // Only the ticks are the user's: the ids are not retyped, and no row is added below the last.
        dlg.grdPrincipal->setSelectedIndex(1);
        // Types a digit on the id column, then sends Return to whatever has the focus, which would
        // be an editor had the grid opened one. The id must still read 9 afterwards.
        QTest::keyClick(dlg.grdPrincipal, Qt::Key_5);
        ProcessPending();
        QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
        ProcessPending();
        idDigitado = dlg.cdsDados->FieldByName(QStringLiteral("Id")).AsString();
        typeKey(dlg.grdPrincipal, Qt::Key_Down);
        ProcessPending();
        // A row still being inserted is added by hand to the count, so a new row begun by the Down
        // key would give 4 instead of 3.
        registros = dlg.cdsDados->RecordCount() + (dlg.cdsDados->State() == TDataSetState::dsInsert ? 1 : 0);
        dlg.Assistente->clickButton(K::Finish);
    });
    EXPECT_EQ(idDigitado, QStringLiteral("9"));
    EXPECT_EQ(registros, 3);
    // An empty list is a valid answer here: it replaces "antes", unlike a cancelled dialog, which
    // keeps it.
    EXPECT_EQ(lista, QString());
}

TEST_F(PoloDlgTest, ACellWithoutPolesRefusesConcluirAndCancelLeavesTheList)
{
    bool abertoDepoisDoErro = false;
    const QString lista = executar(2, QStringLiteral("antes"), [&](TFPoloSeccionamentoDlg& dlg) {
        dlg.Assistente->clickButton(K::Finish);
        ProcessPending();
        // Sampled after the refusal and before Escape, to show that the error leaves the dialog up
        // for the user.
        abertoDepoisDoErro = dlg.isVisible();
        dlg.grdPrincipal->setFocus();
        typeKey(dlg.grdPrincipal, Qt::Key_Escape);
    });
    EXPECT_TRUE(abertoDepoisDoErro);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Nenhum registro encontrado.")});
    EXPECT_EQ(lista, QStringLiteral("antes"));

    // Cancel with poles listed leaves it as well.
    const QString cancelada = executar(1, QStringLiteral("antes"), [&](TFPoloSeccionamentoDlg& dlg) {
        dlg.grdPrincipal->setFocus();
        typeKey(dlg.grdPrincipal, Qt::Key_Escape);
    });
    EXPECT_EQ(cancelada, QStringLiteral("antes"));
}

TEST_F(PoloDlgTest, LoadingAgainListsOnlyTheNewCellsPoles)
{
    // The form is owned here and never run modally, so FCEEM_Id has to be set by hand before
    // CarregarPolos reads the poles.
    std::unique_ptr<TFPoloSeccionamentoDlg> dlg(CreateForm<TFPoloSeccionamentoDlg>());
    EXPECT_EQ(dlg->FCEEM_Id, 0);
    EXPECT_TRUE(dlg->FListaPolo_Id.isEmpty());
    dlg->FCEEM_Id = 1;
    dlg->CarregarPolos();
    EXPECT_EQ(dlg->cdsDados->RecordCount(), 3);
    dlg->FCEEM_Id = 5;
    dlg->CarregarPolos();
    // Stops the test unless exactly one row is loaded, since the next checks read the current row.
    ASSERT_EQ(dlg->cdsDados->RecordCount(), 1);
    EXPECT_EQ(dlg->cdsDados->FieldByName(QStringLiteral("Descricao")).AsString(), QStringLiteral("Oeste"));
    EXPECT_TRUE(dlg->cdsDados->FieldByName(QStringLiteral("Selecao")).AsBoolean());

    // Concluir twice gives the same list.
    dlg->AssistenteFinishButtonClick();
    // The list must be rebuilt on each call; adding to the previous one would give "12,12".
    dlg->AssistenteFinishButtonClick();
    EXPECT_EQ(dlg->FListaPolo_Id, QStringLiteral("12"));
}

} // namespace
