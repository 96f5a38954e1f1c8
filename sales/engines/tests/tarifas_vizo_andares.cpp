// The seat-map registry's decks: what they show of the stored seats, typing, moving and clearing a
// number (by the field and through the grid), the save of both decks as a whole (a seat the decks
// could show and no longer hold is deleted, one outside them kept), its rollback keeping the
// user's layout, and the questions of leaving, closing, cancelling and refreshing.

#include "KyMessageBox.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uCadastrosTarifa.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "tarifas_vizo_apoio.h"

namespace tarifasVizoAndares {

using namespace vizo;

TEST_F(Mapas, OAbridorMostraOMapaEOsAndaresSoAPoltronaDaGrade)
{
    // The opener is looked up by name, so the registration has to come first; it is then run, and
    // the form is picked up from the open ones.
    RegistrarCadastrosTarifa();
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirCadVizoPoltrona")));
    Abridor(QStringLiteral("ExibirCadVizoPoltrona"))();
    auto* form = FindForm<TFCadVizoPoltrona>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mapas de poltronas"));
    QStringList titulos;
    for (WizardPage* p : form->Assistente->pages())
        titulos << p->title();
    EXPECT_EQ(titulos.join(QLatin1Char('|')),
              QStringLiteral("Principal|Poltronas|Bloqueadas|Tipo veículo|Tipo de poltrona"));

    // Before the first map is posted, only the pages that need no map's seats are offered.
    {
        Mensagens caixas;
        // No map has a null Id, so the filter empties the master and raises the message box, which
        // the scoped recorder takes. The append below therefore starts with no map on screen.
        form->Filtrar(form->dsMestre, QStringLiteral("VizoPoltrona.Id IS NULL"));
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Nenhum registro encontrado.")});
    }
    // A map being inserted has no stored row that seats could refer to, hence the seats page stays
    // closed while the blocked-seats page is already open.
    form->dsMestre->Append();
    EXPECT_TRUE(form->pagBloqueadas->isPageEnabled());
    EXPECT_FALSE(form->pagPoltronas->isPageEnabled());
    EXPECT_FALSE(form->pagTipoVeiculo->isPageEnabled());
    EXPECT_EQ(form->dsMestre->FieldByName("TipoVeiculoMisto").AsInteger(), 0);
    EXPECT_TRUE(form->grdMestre->Options().contains(dgTabs)) << "Tab moves between columns while editing";
    form->dsMestre->Cancel();
    EXPECT_FALSE(form->grdMestre->Options().contains(dgTabs));

    form->Filtrar(form->dsMestre, QStringLiteral("VizoPoltrona.Id = 9501"));
    EXPECT_TRUE(form->pagPoltronas->isPageEnabled());
    // The second deck's tab is selected while the page is still hidden, to prove that entering the
    // page goes back to the first deck.
    form->pgcPoltrona->setCurrentIndex(1);
    form->Assistente->setActivePage(form->pagPoltronas);
    EXPECT_EQ(form->pgcPoltrona->currentIndex(), 0);
    EXPECT_EQ(Andares(form), kAndaresIniciais) << "50 (row 21) and 51 (column 5) stand in no cell";
    // A deck holds one record per seat row, 20 of them however few seats are stored, with the
    // columns as fields. The map's five visible seats still give 20 records on each deck.
    EXPECT_EQ(form->cdsAndar1->RecordCount(), 20);
    EXPECT_EQ(form->cdsAndar2->RecordCount(), 20);
    form->cdsAndar1->First();
    // The cell pads the number to two digits for display; the value is still 1, as the layout text
    // shows.
    EXPECT_EQ(form->cdsAndar1->FieldByName("Coluna1").DisplayText(), QStringLiteral("01"));
    EXPECT_FALSE(form->navPoltronaSalvar->isEnabled());
    EXPECT_FALSE(form->navPoltronaCancelar->isEnabled());
}

TEST_F(Mapas, UmNumeroDigitadoFicaNumaSoCelulaDosDoisAndares)
{
    TFCadVizoPoltrona* form = Abrir(9501, &TFCadVizoPoltrona::pagPoltronas);
    // One typing step: where, what, the message expected (null when the number is accepted) and
    // both decks afterwards as "deck:row.column=number". The steps run on the same form, so each
    // layout builds on the one before it.
    struct Passo {
        int andar, linha, coluna;
        const char* texto;
        const char* erro;
        const char* andares;
    };
    // The first step takes 3 from deck 1, row 1, column 4 to deck 2, row 5, column 2. In the
    // second, 13 leaves deck 2 and replaces 1, which then stands nowhere. Numbers 0, 100 and -1
    // are refused with the decks untouched, 13 retyped in its own cell must not clear itself, and
    // " 99 " is taken without its spaces in the last row and column.
    const Passo passos[] = {
        {2, 5, 2, "3", nullptr, "1:1.1=1 1:1.2=2 2:1.1=13 2:2.3=14 2:5.2=3"},
        {1, 1, 1, "13", nullptr, "1:1.1=13 1:1.2=2 2:2.3=14 2:5.2=3"},
        // From a cell of the same row, into a cell that held another number.
        {1, 1, 2, "13", nullptr, "1:1.2=13 2:2.3=14 2:5.2=3"},
        {2, 2, 3, "", nullptr, "1:1.2=13 2:5.2=3"},
        {1, 3, 3, "0", "Número de poltrona inválido: 0", "1:1.2=13 2:5.2=3"},
        {1, 3, 3, "100", "Número de poltrona inválido: 100", "1:1.2=13 2:5.2=3"},
        {1, 3, 3, "-1", "Número de poltrona inválido: -1", "1:1.2=13 2:5.2=3"},
        {1, 1, 2, "13", nullptr, "1:1.2=13 2:5.2=3"},
        {1, 20, 4, " 99 ", nullptr, "1:1.2=13 1:20.4=99 2:5.2=3"},
    };
    for (const Passo& p : passos) {
        const auto erro = Erro([&] { Digitar(form, p.andar, p.linha, p.coluna, QString::fromUtf8(p.texto)); });
        EXPECT_EQ(erro.value_or(QString()), p.erro ? QString::fromUtf8(p.erro) : QString()) << p.texto;
        // A refused number can leave its deck in edit state; cancelling drops the pending value,
        // so the layout compared, and the next step, start from browsing decks.
        for (int a = 1; a <= 2; ++a)
            if (form->Andar(a)->IsEditing())
                form->Andar(a)->Cancel();
        EXPECT_EQ(Andares(form), QString::fromLatin1(p.andares)) << p.texto;
    }
    EXPECT_TRUE(form->navPoltronaSalvar->isEnabled());
    EXPECT_TRUE(form->navPoltronaCancelar->isEnabled());
    EXPECT_EQ(Gravadas(), kGravadasIniciais) << "nothing is written before Salvar";
}

TEST_F(Mapas, NaGradeONumeroEDigitadoNaCelulaEDeleteAEsvazia)
{
    TFCadVizoPoltrona* form = Abrir(9501, &TFCadVizoPoltrona::pagPoltronas);
    TKyDBGrid* grade = form->grdPoltrona1;
    // Keyboard focus goes to widgets of the active window, and the cell editor is found below
    // through the focus widget, so the form must be active before any key is sent.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    grade->setFocus();
    // Model indexes count from 0: (1, 2) is row 2, column 3. The first digit opens the editor, the
    // second goes to the editor itself, and Enter commits 13, which leaves deck 2 for this cell.
    grade->setCurrentIndex(grade->model()->index(1, 2));
    sendKey(grade, Qt::Key_1, QStringLiteral("1"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    sendKey(editor, Qt::Key_3, QStringLiteral("3"));
    sendKey(editor, Qt::Key_Return);
    Processar();
    EXPECT_EQ(Andares(form), QStringLiteral("1:1.1=1 1:1.2=2 1:1.4=3 1:2.3=13 2:2.3=14"));
    EXPECT_EQ(form->cdsAndar1->RecNo(), 2) << "the cursor stays on the cell typed into";
    EXPECT_EQ(form->Assistente->activePage(), form->pagPoltronas) << "Enter is the cell's, not the next page's";
    // From another row of the same deck, whose grid is rebuilt while its editor commits.
    grade->setCurrentIndex(grade->model()->index(2, 0));
    sendKey(grade, Qt::Key_3, QStringLiteral("3"));
    sendKey(QApplication::focusWidget(), Qt::Key_Return);
    Processar();
    EXPECT_EQ(Andares(form), QStringLiteral("1:1.1=1 1:1.2=2 1:2.3=13 1:3.1=3 2:2.3=14"));

    grade->setCurrentIndex(grade->model()->index(0, 0));
    sendKey(grade, Qt::Key_Delete);
    Processar();
    EXPECT_EQ(Andares(form), QStringLiteral("1:1.2=2 1:2.3=13 1:3.1=3 2:2.3=14"));
    EXPECT_EQ(form->cdsAndar1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(form->cdsAndar1->RecordCount(), 20) << "no key adds or deletes a row of a deck";
    // Ctrl+Delete, and Down on the last record, are the keys by which a data grid would usually
    // delete or append a record. A deck's rows are fixed, so the count must stay at 20.
    sendKey(grade, Qt::Key_Delete, QString(), Qt::ControlModifier);
    form->cdsAndar1->Last();
    sendKey(grade, Qt::Key_Down);
    EXPECT_EQ(form->cdsAndar1->RecordCount(), 20);
    EXPECT_TRUE(form->navPoltronaSalvar->isEnabled());
}

TEST_F(Mapas, SalvarApagaSoAsPoltronasDaGradeQueSairam)
{
    TFCadVizoPoltrona* form = Abrir(9501, &TFCadVizoPoltrona::pagPoltronas);
    Digitar(form, 1, 1, 1, QString());            // 1 leaves the map
    Digitar(form, 1, 1, 4, QStringLiteral("7"));  // 3 renumbered: 3 leaves, 7 is new
    Digitar(form, 2, 5, 2, QStringLiteral("2"));  // the blocked 2 moves to deck 2
    Digitar(form, 1, 1, 1, QStringLiteral("14")); // 14 moves to deck 1
    const QString andares = Andares(form);
    form->navPoltronaSalvar->Click();
    // Seats 1 and 3 are in no cell any more and are deleted, while 50 and 51 survive because no
    // cell could ever have shown them. Seat 2 keeps its blocked mark "B" on the other deck.
    EXPECT_EQ(Gravadas(), QStringLiteral("2@2:5.2B|7@1:1.4|13@2:1.1|14@1:1.1|50@1:21.1|51@2:2.5"));
    // Deleting and reinserting would give the same layout under new ids, so the ids themselves are
    // compared: 2 and 14 were moved, 50 and 51 not touched.
    EXPECT_EQ(Lista(QStringLiteral(
                  "SELECT Id FROM VizoPoltronaItem WHERE Numero IN (2, 14, 50, 51) AND VizoPoltrona_Id = 9501"
                  " ORDER BY Numero")),
              QStringLiteral("9512|9515|9516|9517"))
        << "a seat moved keeps its row";
    EXPECT_EQ(Andares(form), andares);
    EXPECT_FALSE(form->navPoltronaSalvar->isEnabled());
    // 9512 is the row of seat 2, whose deck went from 1 to 2, so the audit must hold a change of
    // that column.
    EXPECT_GT(
        KyScalar(C(), QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'VizoPoltronaItem'"
                                     " AND Atributo = 'Andar' AND Chave = 9512"))
            .toInt(),
        0)
        << "each post writes its audit rows";
}

TEST_F(Mapas, UmaFalhaAoSalvarDesfazTudoEGuardaOQueOUsuarioFez)
{
    // The trigger refuses number 77 on insert, which makes the save fail in the database itself,
    // with a deletion and a move also pending in the same save.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER TR_Teste_VizoPoltronaItem BEFORE INSERT ON VizoPoltronaItem FOR EACH ROW"
                        " BEGIN IF NEW.Numero = 77 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ poltrona 77 "
                        "recusada'; END IF; END")});
    TFCadVizoPoltrona* form = Abrir(9501, &TFCadVizoPoltrona::pagPoltronas);
    Digitar(form, 1, 1, 1, QString());
    Digitar(form, 2, 5, 2, QStringLiteral("3"));
    Digitar(form, 1, 3, 3, QStringLiteral("77"));
    const QString andares = Andares(form);
    EXPECT_TRUE(
        Erro([&] { form->navPoltronaSalvar->Click(); }).value_or(QString()).contains(QStringLiteral("77 recusada")));
    EXPECT_EQ(Gravadas(), kGravadasIniciais) << "the deletion and the move are rolled back with the insert";
    // The decks are compared with the layout taken before the click: the rollback concerns the
    // tables, and what was typed stays on screen, still unsaved.
    EXPECT_EQ(Andares(form), andares);
    EXPECT_TRUE(form->navPoltronaSalvar->isEnabled());
    EXPECT_FALSE(form->dsPoltrona->Active());

    // With the trigger gone, the same click succeeds without retyping anything, which shows that
    // the failed save lost none of the pending changes: 1 deleted, 3 moved and 77 inserted.
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TR_Teste_VizoPoltronaItem")});
    form->navPoltronaSalvar->Click();
    EXPECT_EQ(Gravadas(), QStringLiteral("2@1:1.2B|3@2:5.2|13@2:1.1|14@2:2.3|50@1:21.1|51@2:2.5|77@1:3.3"));
}

TEST_F(Mapas, SairDaPaginaSalvaSemPerguntarEFecharPergunta)
{
    TFCadVizoPoltrona* form = Abrir(9501, &TFCadVizoPoltrona::pagPoltronas);
    Mensagens caixas;
    // Clearing seat 1 leaves the decks unsaved; changing page then writes the deletion with no box
    // shown.
    Digitar(form, 1, 1, 1, QString());
    form->Assistente->setActivePage(form->pagBloqueadas);
    EXPECT_EQ(caixas.textos, QStringList());
    EXPECT_EQ(Gravadas(), QStringLiteral("2@1:1.2B|3@1:1.4|13@2:1.1|14@2:2.3|50@1:21.1|51@2:2.5"));

    // Cancelar asks and reloads; Atualizar asks with Cancel, which keeps the change, and with Yes.
    form->Assistente->setActivePage(form->pagPoltronas);
    Digitar(form, 1, 5, 1, QStringLiteral("5"));
    // Answering No keeps the typed 5. Yes, further down, reloads the stored seats, where 1 is
    // still absent because leaving the page had already saved its removal.
    caixas.respostas = {mrNo};
    form->navPoltronaCancelar->Click();
    EXPECT_EQ(Andares(form), QStringLiteral("1:1.2=2 1:1.4=3 1:5.1=5 2:1.1=13 2:2.3=14"));
    caixas.respostas = {mrYes};
    form->navPoltronaCancelar->Click();
    EXPECT_EQ(Andares(form), QStringLiteral("1:1.2=2 1:1.4=3 2:1.1=13 2:2.3=14"));
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.last(), QStringLiteral("Deseja cancelar as alterações?"));
    Digitar(form, 1, 5, 1, QStringLiteral("5"));
    // Cancel aborts the refresh through an exception, so the reload is not reached and the 5 is
    // still waiting to be saved.
    caixas.respostas = {mrCancel};
    EXPECT_EQ(Erro([&] { form->navPoltronaAtualizar->Click(); }), QStringLiteral("(abort)"));
    EXPECT_TRUE(form->navPoltronaSalvar->isEnabled());
    caixas.respostas = {mrYes};
    form->navPoltronaAtualizar->Click();
    EXPECT_EQ(caixas.textos.last(), QStringLiteral("Deseja salvar as alterações?"));
    EXPECT_TRUE(Gravadas().contains(QStringLiteral("5@1:5.1")));

    // Closing with unsaved decks: Cancel keeps the form, No closes without saving.
    Digitar(form, 1, 6, 1, QStringLiteral("6"));
    caixas.textos.clear();
    caixas.respostas = {mrCancel};
    // The guarded pointer turns null when the form is destroyed, so it can tell a refused close
    // from a completed one without touching a deleted form.
    QPointer<TFCadVizoPoltrona> aberto(form);
    form->Close();
    Processar();
    ASSERT_TRUE(aberto);
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja salvar as alterações?")});
    // The second close answers No: the form goes away and seat 6 must not reach the table.
    caixas.respostas = {mrNo};
    form->Close();
    Processar();
    EXPECT_FALSE(aberto);
    EXPECT_FALSE(Gravadas().contains(QStringLiteral("6@")));
}

} // namespace tarifasVizoAndares
