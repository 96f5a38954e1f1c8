/*
 * Works the filter and order dialogs through their real windows with simulated keys, then compares
 * the SQL text they give with literal expectations. A case passes `run` two callables: one
 * executes the dialog, the other acts on the window that opens, filling controls with `fill` or
 * `choose` and trying to accept with `pressOk`. Afterwards the case reads the result from the
 * dialog object, which outlives its window. The filter cases mostly share the field list of
 * addColumns and pick columns by position, so the column enum and that list must stay in step. One
 * filter test also sends its conditions to a MySQL server and compares the ids they select.
 */
#include "Formats.h"
#include "KyFilterDlg.h"
#include "KyControls.h"
#include "KyInputDlgForm.h"
#include "KyOrderDlg.h"
#include "KyScrollBox.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyZConnection.h"
#include "KyZMisc.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "ValueDlgTest.h"
#include "KyTestUtil.h"

#include <functional>
#include <vector>

using namespace valuedlg;

namespace {

// Chooses item `index` of a drop-down list from the keyboard, as the user would: the focus comes
// in first (which is when the filter's choosers fill themselves), then the arrow keys walk to it.
void choose(QComboBox* combo, int index)
{
    // Without the focus a chooser may still be empty: count 0 and index -1, where the walk down
    // stops at once, as -1 < -1 is false, and the final check fails.
    combo->setFocus(Qt::TabFocusReason);
    // `index` must be 0 or more: the walk up ends only on reaching it, and Up does nothing on the
    // first item.
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
    // The bound on count() ends the walk at the last item, so an index past the end fails the
    // check below instead of looping for ever.
    while (combo->currentIndex() < index && combo->currentIndex() < combo->count() - 1)
        QTest::keyClick(combo, Qt::Key_Down);
    // A failed ASSERT leaves this helper only; the caller goes on with its next step.
    ASSERT_EQ(combo->currentIndex(), index);
}

// Types the value key by key; letters beyond ASCII come as the keyboard gives them, a key event
// carrying the character.
void typeValue(TKyFilterPanel* row, const QString& text)
{
    // The keys go to the line edit inside the value control, the widget that takes the typing.
    QLineEdit* editor = row->ValueEdit()->Editor();
    editor->setFocus(Qt::TabFocusReason);
    // The typed text replaces the old one. With an empty `text` the loop does nothing and this
    // line alone empties the value. Passing through empty also blanks the row's joiner, so a
    // joiner has to be chosen after the value.
    editor->clear();
    for (QChar ch : text) {
        // The char overload of keyClick takes ASCII, so below 128 the cast loses nothing.
        if (ch.unicode() < 128)
            QTest::keyClick(editor, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Case is ignored because a column may change it while typing: "jo" in the Apelido column
    // reads back as "JO".
    ASSERT_EQ(row->ValueEdit()->Text().compare(text, Qt::CaseInsensitive), 0);
}

// Comparison positions in the chooser.
enum { Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente, Comecado, Contendo, Palavras };
// Joiner positions: 0 is the empty item and joins nothing, 1 shows "e" and writes AND, 2 shows
// "ou" and writes OR.
enum { Vazio, E, Ou };

// The columns every filter case offers.
enum {
    // The values are positions in the column chooser and follow the order of the AddField calls in
    // addColumns. A field inserted in the middle there shifts all the later ones, so it needs its
    // enumerator at the same place here.
    Nome,
    Apelido,
    Codigo,
    Id,
    Peso,
    Saldo,
    Valor,
    Nascimento,
    Hora,
    Cadastro,
    Obs,
    Notas,
    Ativo,
    Cidade,
    // Stands for Pessoa.Filhos, the ftSmallint column at position 14; the next one, Largo, is
    // Pessoa.Sobrenome, the ftWideString column at 15.
    Pequeno,
    Largo
};

// Adds sixteen fields that cover the types the conditions are written for, plus ftBoolean, which
// is taken by "Contendo" but refused by "Igual a".
void addColumns(TKyFilterDlg& dlg)
{
    dlg.AddField("Pessoa.Nome", "Nome", ftString);
    dlg.AddField("Pessoa.Apelido", "Apelido", ftString, ecUpperCase);
    dlg.AddField("Pessoa.Codigo", "Código", ftInteger);
    // With no caption the chooser shows the origin, "Pessoa.Id", which RowChain relies on.
    dlg.AddField("Pessoa.Id", "", ftLargeint);
    dlg.AddField("Pessoa.Peso", "Peso", ftFloat);
    dlg.AddField("Conta.Saldo", "Saldo", ftBCD);
    dlg.AddField("Tarifa.Valor", "Valor", ftCurrency);
    dlg.AddField("Pessoa.Nascimento", "Nascimento", ftDate);
    dlg.AddField("Horario.Hora", "Hora", ftTime);
    dlg.AddField("Pessoa.Cadastro", "Cadastro", ftDateTime);
    dlg.AddField("Pessoa.Obs", "Observação", ftMemo);
    dlg.AddField("Pessoa.Notas", "Notas", ftWideMemo);
    dlg.AddField("Pessoa.Ativo", "Ativo", ftBoolean);
    // The pattern wraps the column and the literal alike: "x" with "Igual a" gives
    // UPPER(Cidade.Nome) = UPPER('x').
    dlg.AddField("Cidade.Nome", "Cidade", ftString).setFuncSQL("UPPER(%s)");
    dlg.AddField("Pessoa.Filhos", "Filhos", ftSmallint);
    dlg.AddField("Pessoa.Sobrenome", "Sobrenome", ftWideString);
}

// Replaces the dialog's month-first defaults with year-first literals, so 31/12/2024 is written
// '2024-12-31'. In these patterns "nn" is the minutes and "mm" the month.
void useMySqlFormats(TKyFilterDlg& dlg)
{
    dlg.setSQLDateFmt("yyyy-mm-dd");
    dlg.setSQLTimeFmt("hh:nn:ss");
    dlg.setSQLDateTimeFmt("yyyy-mm-dd hh:nn:ss");
    dlg.setSQLDecSep('.');
}

// One row as the user fills it: column, comparison (-1 keeps the one the column brings), value,
// joiner.
struct Row {
    // Position in the column chooser, not a field name.
    int field;
    int compare;
    QString value;
    // Every row but the last needs a joiner: `fill` moves to the next panel only after choosing
    // one, so a row without it would be overwritten by the row that follows.
    int join = Vazio;
};

// Fills the rows of the open window from the first one down.
void fill(TKyFilterDlg& dlg, const std::vector<Row>& rows)
{
    // Must run while the window is open, since the panels belong to it. Rows already there are
    // reused and refilled.
    TKyFilterPanel* row = dlg.FirstPanel();
    for (const Row& r : rows) {
        ASSERT_NE(row, nullptr);
        // The order of the steps matters. Choosing a column sets the comparison and the letter
        // case of the value, so it comes before both, and the joiner stays disabled until
        // something is typed, so it comes last.
        choose(row->FieldCombo(), r.field);
        if (r.compare >= 0)
            choose(row->CompareCombo(), r.compare);
        typeValue(row, r.value);
        // A joiner on the last entry leaves one more, untouched row below it, and such a row adds
        // nothing to the condition.
        if (r.join != Vazio) {
            choose(row->JoinCombo(), r.join);
            row = row->NextPanel();
        }
    }
}

// Builds a condition through the real window, OK included.
QString filterOf(TKyFilterDlg& dlg, const std::vector<Row>& rows)
{
    // `run` hands back what Execute returned: true after an accepted OK, false after Cancel or a
    // refused condition.
    const bool ok = run([&] { return dlg.Execute(); },
                        [&](QDialog* w) {
                            // `fill` may stop early on a failed ASSERT, and OK is then still
                            // pressed on whatever was filled.
                            fill(dlg, rows);
                            EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                        });
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller gets the filter the dialog had before.
    EXPECT_TRUE(ok);
    return dlg.Filter();
}

} // namespace

// The defaults write month-first dates. Dates typed here are day-first, so 31/12/2024 becomes
// '12/31/2024' unless the formats are set.
TEST(FilterDlg, Defaults)
{
    TKyFilterDlg dlg;
    EXPECT_EQ(dlg.Title(), "Filtrar");
    EXPECT_EQ(dlg.SQLDateFmt(), "mm/dd/yyyy");
    EXPECT_EQ(dlg.SQLTimeFmt(), "hh:nn:ss");
    EXPECT_EQ(dlg.SQLDateTimeFmt(), "mm/dd/yyyy hh:nn:ss");
    EXPECT_EQ(dlg.SQLDecSep(), QChar('.'));
    EXPECT_TRUE(dlg.Filter().isEmpty());
    TKyFilterField& f = dlg.AddField("Pessoa.Nome", "", ftString);
    EXPECT_EQ(f.DisplayLabel(), "Pessoa.Nome") << "an empty caption shows the origin";
    EXPECT_EQ(f.CharCase(), ecNormal);
    EXPECT_TRUE(f.FuncSQL().isEmpty());
    EXPECT_EQ(dlg.AddField("X", "Y", ftDate, ecLowerCase).CharCase(), ecLowerCase);
    // Two fields, as the AddField inside the expectation above counts too.
    EXPECT_EQ(dlg.Fields().Count(), 2);
}

// The conditions the rows give, built through the real window with the registry forms' formats
// (or the dialog's own where `ownFormats`).
TEST(FilterDlg, ConditionsOfTheRows)
{
    // Values are typed the local way, day first and with a decimal comma, and come out in SQL
    // form: "2,5" gives 2.5 and "10,50" as money gives 10.5. With "Contendo" the text is put in
    // the pattern as typed, whatever the column type, so money "10" gives LIKE '%10%'. Rows are
    // joined without parentheses, which leaves AND binding tighter than OR.
    const struct {
        const char* name;
        std::vector<Row> rows;
        // Backslashes are doubled once for a plain literal and twice for LIKE, as MySQL reads a
        // pattern twice: first as a string, then as a pattern. Typed a\b becomes a\\\\b, which the
        // string reading halves to a\\b and the pattern reading to a\b. The C++ literals double
        // each backslash once more.
        QString expected;
        // True leaves the dialog's default formats on, so the typed 01/02/2024, the first of
        // February, is expected as '02/01/2024'.
        bool ownFormats = false;
    } cases[] = {
        {"a text column starts as Começado com", {{Nome, -1, "JO"}}, "Pessoa.Nome LIKE 'JO%'"},
        {"Contendo", {{Nome, Contendo, "JO"}}, "Pessoa.Nome LIKE '%JO%'"},
        {"Contendo as palavras, runs of blanks",
         {{Nome, Palavras, "  ana   maria "}},
         "Pessoa.Nome LIKE '%ana%' AND Pessoa.Nome LIKE '%maria%'"},
        {"the value takes the column's case", {{Apelido, -1, "jo"}}, "Pessoa.Apelido LIKE 'JO%'"},
        {"A e B ou C, no parentheses",
         {{Nome, -1, "A", E}, {Codigo, -1, "1", Ou}, {Peso, MaiorIgual, "2,5"}},
         "Pessoa.Nome LIKE 'A%' AND Pessoa.Codigo = 1 OR Pessoa.Peso >= 2.5"},
        {"FuncSQL on both sides of LIKE", {{Cidade, Contendo, "são"}}, "UPPER(Cidade.Nome) LIKE UPPER('%são%')"},
        {"FuncSQL on both sides of =", {{Cidade, Igual, "x"}}, "UPPER(Cidade.Nome) = UPPER('x')"},
        {"quote and backslash doubled", {{Nome, Igual, "d'Ávila \\ filho"}}, "Pessoa.Nome = 'd''Ávila \\\\ filho'"},
        {"a backslash stands for itself in LIKE", {{Nome, Contendo, "a\\b"}}, "Pessoa.Nome LIKE '%a\\\\\\\\b%'"},
        {"quote in LIKE", {{Nome, Comecado, "O'N"}}, "Pessoa.Nome LIKE 'O''N%'"},
        {"wide string", {{Largo, Igual, "Sá"}}, "Pessoa.Sobrenome = 'Sá'"},
        {"integer", {{Codigo, Menor, "42"}}, "Pessoa.Codigo < 42"},
        {"negative integer", {{Codigo, MenorIgual, "-7"}}, "Pessoa.Codigo <= -7"},
        {"small integer", {{Pequeno, Igual, "3"}}, "Pessoa.Filhos = 3"},
        {"large integer", {{Id, Diferente, "9000000000"}}, "Pessoa.Id <> 9000000000"},
        {"float", {{Peso, Maior, "1234,5"}}, "Pessoa.Peso > 1234.5"},
        {"BCD", {{Saldo, Igual, "-0,75"}}, "Conta.Saldo = -0.75"},
        {"currency", {{Valor, Igual, "10,50"}}, "Tarifa.Valor = 10.5"},
        {"currency, exact", {{Valor, MaiorIgual, "123456789012,3456"}}, "Tarifa.Valor >= 123456789012.3456"},
        {"currency Contendo", {{Valor, Contendo, "10"}}, "Tarifa.Valor LIKE '%10%'"},
        {"date", {{Nascimento, Igual, "31/12/2024"}}, "Pessoa.Nascimento = '2024-12-31'"},
        {"time", {{Hora, MenorIgual, "10:30"}}, "Horario.Hora <= '10:30:00'"},
        {"date-time", {{Cadastro, MaiorIgual, "31/12/2024 10:30:15"}}, "Pessoa.Cadastro >= '2024-12-31 10:30:15'"},
        {"date, own format", {{Nascimento, Igual, "31/12/2024"}}, "Pessoa.Nascimento = '12/31/2024'", true},
        {"date-time, own format",
         {{Cadastro, Maior, "01/02/2024 08:05:00"}},
         "Pessoa.Cadastro > '02/01/2024 08:05:00'",
         true},
        {"memo", {{Obs, Igual, "x'y"}}, "Pessoa.Obs = 'x''y'"},
        {"memo starts as Começado com", {{Obs, -1, "x"}}, "Pessoa.Obs LIKE 'x%'"},
        {"wide memo", {{Notas, Igual, "abc"}}, "Pessoa.Notas = 'abc'"},
        {"any type with Contendo", {{Ativo, Contendo, "1"}}, "Pessoa.Ativo LIKE '%1%'"},
        {"an untouched row after a joiner", {{Nome, -1, "A", E}}, "Pessoa.Nome LIKE 'A%'"},
        {"blanks only give no words", {{Nome, Palavras, "   "}}, ""},
        {"an empty first row ignores the rest", {{Nome, -1, ""}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no filter or format carries over from the one before.
        TKyFilterDlg dlg;
        addColumns(dlg);
        if (!c.ownFormats)
            useMySqlFormats(dlg);
        // An expected empty string still means that OK was accepted, since `filterOf` checks that
        // the execution returned true.
        EXPECT_EQ(filterOf(dlg, c.rows), c.expected);
    }
}

// A value that does not read, or a type the comparison cannot write, is shown as the error: the
// window stays open and the former condition stays.
TEST(FilterDlg, RefusedConditionKeepsTheWindowAndTheFormerFilter)
{
    // Each bad value is paired with the error that the matching conversion gives when called
    // directly, so the test follows that wording instead of repeating it. The unsupported type has
    // no conversion behind it and is spelled out.
    const struct {
        const char* name;
        std::vector<Row> rows;
        QString message;
    } cases[] = {
        {"not an integer", {{Codigo, Igual, "abc"}}, errorOf([] { StrToInt("abc"); })},
        {"not a number", {{Peso, Igual, "1,2,3"}}, errorOf([] { StrToFloat("1,2,3"); })},
        {"not money", {{Valor, Igual, "dez"}}, errorOf([] { StrToCurr("dez"); })},
        {"impossible date", {{Nascimento, Igual, "31/02/2024"}}, errorOf([] { StrToDate("31/02/2024"); })},
        {"not a time", {{Hora, Igual, "25:99"}}, errorOf([] { StrToTime("25:99"); })},
        {"unsupported type", {{Ativo, Igual, "1"}}, "Tipo de dado não suportado"},
        {"in a later row", {{Nome, -1, "A", Ou}, {Codigo, Maior, "x"}}, errorOf([] { StrToInt("x"); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expected text would mean that the direct conversion gave no error, and the case
        // would prove nothing.
        ASSERT_FALSE(c.message.isEmpty());
        TKyFilterDlg dlg;
        addColumns(dlg);
        useMySqlFormats(dlg);
        // Sets a known condition first, so that "unchanged" can be told apart from "empty".
        ASSERT_EQ(filterOf(dlg, {{Nome, -1, "antes"}}), "Pessoa.Nome LIKE 'antes%'");

        // Answers the message box with OK and records what was shown. It must exist before the
        // window runs, because the box comes up inside `pressOk`.
        KyMessageResponder responder{mrOk};
        const bool ok = run([&] { return dlg.Execute(); },
                            [&](QDialog* w) {
                                fill(dlg, c.rows);
                                // Here a false result is the pass: OK was pressed and the dialog
                                // did not accept.
                                EXPECT_FALSE(pressOk(w, dlg.OkButton()));
                                EXPECT_TRUE(w->isVisible());
                                EXPECT_EQ(lastBox(responder), c.message);
                                // Checked with the window still open and again after it has gone,
                                // so neither the refused OK nor the closing may write the filter.
                                EXPECT_EQ(dlg.Filter(), "Pessoa.Nome LIKE 'antes%'");
                            });
        EXPECT_FALSE(ok);
        // ASSERT, because the next line indexes the list and needs an entry there.
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].type, mtError);
        EXPECT_EQ(dlg.Filter(), "Pessoa.Nome LIKE 'antes%'");
    }

    // Mended in the same window, OK takes it.
    TKyFilterDlg dlg;
    // The formats stay at their defaults, as an integer condition uses none of them.
    addColumns(dlg);
    KyMessageResponder responder{mrOk};
    const bool ok = run([&] { return dlg.Execute(); },
                        [&](QDialog* w) {
                            fill(dlg, {{Codigo, Igual, "1x"}});
                            EXPECT_FALSE(pressOk(w, dlg.OkButton()));
                            // The refused "1x" is still in the editor. typeValue clears it before
                            // typing 12, and the column and comparison stay as chosen.
                            typeValue(dlg.FirstPanel(), "12");
                            EXPECT_TRUE(pressOk(w, dlg.OkButton()));
                        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dlg.Filter(), "Pessoa.Codigo = 12");
    // Still one message: the second OK raised none.
    EXPECT_EQ(responder.shown().size(), 1);
}

// The first execution leaves the condition with 5, the second fills in 6 and cancels. Panels and
// buttons have to be fetched from the dialog inside the action, since the window does not outlive
// Execute.
TEST(FilterDlg, CancelKeepsTheFilter)
{
    TKyFilterDlg dlg;
    addColumns(dlg);
    ASSERT_EQ(filterOf(dlg, {{Codigo, -1, "5"}}), "Pessoa.Codigo = 5");
    const bool ok = run([&] { return dlg.Execute(); },
                        [&](QDialog*) {
                            fill(dlg, {{Codigo, -1, "6"}});
                            dlg.CancelButton()->click();
                        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(dlg.Filter(), "Pessoa.Codigo = 5");
    EXPECT_EQ(dlg.Form(), nullptr) << "the window goes with the execution";
}

// The sizes add up. Across: the box is 10 + 490 + 10 = 510, and the buttons are 345 + 75 + 5 =
// 425, then 425 + 75 + 10 = 510. Down: 10 + 150 + 10 = 170 for the button tops, then 170 + 25 + 10
// = 205.
TEST(FilterDlg, WindowLayout)
{
    TKyFilterDlg dlg;
    addColumns(dlg);
    dlg.setTitle("Filtrar pessoas");
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            EXPECT_EQ(w->windowTitle(), "Filtrar pessoas");
            TKyScrollBox* box = dlg.ScrollBox();
            TKyFilterPanel* row = dlg.FirstPanel();
            EXPECT_EQ(box->geometry(), QRect(10, 10, 490, 150));
            EXPECT_EQ(row->pos(), QPoint(10, 10));
            EXPECT_EQ(row->width(), 450);
            // Rows are children of the scrolled widget, not of the box itself, so their positions
            // are relative to the area that scrolls.
            EXPECT_EQ(row->parentWidget(), box->widget());
            EXPECT_EQ(dlg.OkButton()->geometry(), QRect(345, 170, 75, 25));
            EXPECT_EQ(dlg.CancelButton()->geometry(), QRect(425, 170, 75, 25));
            EXPECT_EQ(w->size(), QSize(510, 205));

            const QWidget* parts[] = {row->FieldCombo(), row->CompareCombo(), row->ValueEdit(), row->JoinCombo()};
            // The parts have gaps of 5 and margins of 2: 2 + 135 + 5 = 142, 142 + 135 + 5 = 282,
            // 282 + 121 + 5 = 408, and 408 + 40 + 2 = 450, the width of the row.
            const int lefts[] = {2, 142, 282, 408};
            const int widths[] = {135, 135, 121, 40};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(parts[i]->x(), lefts[i]) << i;
                EXPECT_EQ(parts[i]->y(), 2) << i;
                EXPECT_EQ(parts[i]->width(), widths[i]) << i;
            }
            // The 4 is a margin of 2 above and 2 below the column chooser, which sets the height
            // of the row.
            EXPECT_EQ(row->height(), row->FieldCombo()->height() + 4);
            EXPECT_FALSE(row->ValueEdit()->Label()->isVisible());

            // A taller column chooser lays the row out again.
            row->FieldCombo()->resize(135, row->FieldCombo()->height() + 6);
            // The row follows a resize of its chooser by itself; nothing here asks for a new
            // layout.
            EXPECT_EQ(row->height(), row->FieldCombo()->height() + 4);
            EXPECT_EQ(row->JoinCombo()->x(), 408);
        });
}

// Choosing "e" or "ou" adds the next row; the empty joiner takes the rows after it away.
TEST(FilterDlg, RowChain)
{
    TKyFilterDlg dlg;
    addColumns(dlg);
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            TKyFilterPanel* row1 = dlg.FirstPanel();
            // The window opens in the first column chooser, which fills itself.
            EXPECT_TRUE(row1->FieldCombo()->hasFocus());
            ASSERT_EQ(row1->FieldCombo()->count(), dlg.Fields().Count());
            EXPECT_EQ(row1->FieldCombo()->itemText(Id), "Pessoa.Id");
            EXPECT_EQ(row1->FieldCombo()->currentIndex(), 0);
            ASSERT_EQ(row1->CompareCombo()->count(), 9);
            EXPECT_EQ(row1->CompareCombo()->itemText(0), "Igual a");
            EXPECT_EQ(row1->CompareCombo()->itemText(8), "Contendo as palavras");
            EXPECT_EQ(row1->CompareCombo()->maxVisibleItems(), 9);
            // A text column brings "Começado com" as its comparison, while the integer column
            // chosen below brings "Igual a".
            EXPECT_EQ(row1->CompareCombo()->currentIndex(), int(Comecado));
            EXPECT_FALSE(row1->JoinCombo()->isEnabled()) << "nothing typed yet";

            choose(row1->FieldCombo(), Codigo);
            EXPECT_EQ(row1->CompareCombo()->currentIndex(), int(Igual));
            choose(row1->FieldCombo(), Apelido);
            EXPECT_EQ(row1->ValueEdit()->CharCase(), ecUpperCase);
            typeValue(row1, "a");
            EXPECT_EQ(row1->ValueEdit()->Text(), "A");
            EXPECT_TRUE(row1->JoinCombo()->isEnabled());

            // Choosing the empty item still gives the joiner the focus, which fills it with its
            // three items. No row may be added by that.
            choose(row1->JoinCombo(), Vazio);
            EXPECT_EQ(row1->JoinCombo()->count(), 3);
            EXPECT_EQ(row1->JoinCombo()->itemText(1), "e");
            EXPECT_EQ(row1->JoinCombo()->itemText(2), "ou");
            EXPECT_EQ(row1->NextPanel(), nullptr);

            choose(row1->JoinCombo(), E);
            // QPointer turns null when the panel is deleted, which lets the test see the removal
            // below; a raw pointer would dangle.
            QPointer<TKyFilterPanel> row2 = row1->NextPanel();
            ASSERT_TRUE(row2);
            // The next row starts exactly where the first one ends, with no gap.
            EXPECT_EQ(row2->pos(), QPoint(10, row1->y() + row1->height()));
            EXPECT_EQ(row2->parentWidget(), row1->parentWidget());
            EXPECT_TRUE(row2->isVisible());
            EXPECT_EQ(row2->FilterDlg(), &dlg);
            EXPECT_EQ(row2->FieldCombo()->count(), 0) << "filled when it gets the focus";
            choose(row1->JoinCombo(), Ou);
            EXPECT_EQ(row1->NextPanel(), row2.data()) << "a row that has a next one keeps it";

            // Refills the two rows in place. Typing the value blanks the first joiner for a
            // moment, yet the second row survives and "ou" links to it again.
            fill(dlg, {{Apelido, -1, "a", Ou}, {Codigo, -1, "2", E}});
            QPointer<TKyFilterPanel> row3 = row2->NextPanel();
            ASSERT_TRUE(row3);
            // Filter() on a panel covers that row and the ones after it. The third row is
            // untouched, so the "e" chosen in the second leaves no trailing AND.
            EXPECT_EQ(row1->Filter(), "Pessoa.Apelido LIKE 'A%' OR Pessoa.Codigo = 2");

            choose(row1->JoinCombo(), Vazio);
            // Both rows are gone by the time the choice returns, not at some later turn of the
            // event loop.
            EXPECT_FALSE(row2) << "the empty joiner removes the next row";
            EXPECT_FALSE(row3) << "and every row after it";
            EXPECT_EQ(row1->Filter(), "Pessoa.Apelido LIKE 'A%'");
            closeIfOpen(*w);
        });
}

// Clearing a value empties the condition from that row on; the joiner goes back to empty but the
// rows below keep what the user typed, and count again once a joiner is chosen again.
TEST(FilterDlg, ClearedValueEmptiesTheConditionAndBlanksTheJoiner)
{
    TKyFilterDlg dlg;
    addColumns(dlg);
    run([&] { return dlg.Execute(); },
        [&](QDialog* w) {
            // Three rows, the first two with "e", so that clearing the first can be seen to
            // silence the other two.
            fill(dlg, {{Nome, -1, "A", E}, {Codigo, -1, "3", E}, {Nome, -1, "C"}});
            TKyFilterPanel* row1 = dlg.FirstPanel();
            QPointer<TKyFilterPanel> row2 = row1->NextPanel();
            ASSERT_TRUE(row2);
            EXPECT_EQ(row1->Filter(), "Pessoa.Nome LIKE 'A%' AND Pessoa.Codigo = 3 AND Pessoa.Nome LIKE 'C%'");

            typeValue(row1, "");
            EXPECT_EQ(row1->Filter(), "");
            EXPECT_FALSE(row1->JoinCombo()->isEnabled());
            EXPECT_EQ(row1->JoinCombo()->currentIndex(), 0);
            // The joiner went back to empty because the value was cleared, and that keeps the row.
            // Choosing the empty item by hand deletes it, as RowChain shows.
            EXPECT_TRUE(row2);

            // Typing again enables the joiner but does not bring back the former "e", so the
            // condition stops at this row.
            typeValue(row1, "B");
            EXPECT_TRUE(row1->JoinCombo()->isEnabled());
            EXPECT_EQ(row1->Filter(), "Pessoa.Nome LIKE 'B%'") << "an empty joiner joins nothing";
            choose(row1->JoinCombo(), Ou);
            // The joiner links to the old second row with its contents; no new row is made.
            EXPECT_EQ(row1->NextPanel(), row2.data());
            EXPECT_EQ(row1->Filter(), "Pessoa.Nome LIKE 'B%' OR Pessoa.Codigo = 3 AND Pessoa.Nome LIKE 'C%'");

            // The first row still shows "ou", but with nothing to join the OR is left out rather
            // than left hanging.
            typeValue(row2, "");
            EXPECT_EQ(row1->Filter(), "Pessoa.Nome LIKE 'B%'") << "an empty later row ends the condition";
            EXPECT_TRUE(pressOk(w, dlg.OkButton()));
        });
    EXPECT_EQ(dlg.Filter(), "Pessoa.Nome LIKE 'B%'");
}

TEST(FilterDlg, RowsBeyondTheBoxScroll)
{
    TKyFilterDlg dlg;
    addColumns(dlg);
    run([&] { return dlg.Execute(); },
        [&](QDialog*) {
            // Seven entries with a joiner each add a row every time, the last one included, which
            // gives 1 + 7 = 8 rows.
            std::vector<Row> rows(7, Row{Codigo, -1, "1", E});
            fill(dlg, rows);
            TKyFilterPanel* last = dlg.FirstPanel();
            // Starts at 1 for the first panel, as the loop counts only the steps to a next one.
            int count = 1;
            while (last->NextPanel()) {
                last = last->NextPanel();
                ++count;
            }
            EXPECT_EQ(count, 8);
            QWidget* area = dlg.ScrollBox()->widget();
            // The scrolled area has to grow down to the end of the last row, or that row could not
            // be reached by scrolling.
            EXPECT_GE(area->height(), last->y() + last->height());
            EXPECT_GT(dlg.ScrollBox()->verticalScrollBar()->maximum(), 0);

            // Emptying the first joiner removes the seven rows below; the area must shrink back to
            // the one left, and nothing remains to scroll.
            choose(dlg.FirstPanel()->JoinCombo(), Vazio);
            EXPECT_EQ(area->height(), dlg.FirstPanel()->y() + dlg.FirstPanel()->height());
            EXPECT_EQ(dlg.ScrollBox()->verticalScrollBar()->maximum(), 0);
        });
}

// The conditions come back from the server: quotes and backslashes compared with "Igual a" find
// exactly their row, and every type's literal reads as the value typed.
TEST(FilterDlgOnServer, ConditionsSelectTheRowsTyped)
{
    // The table is dropped and rebuilt on each run. The backslashes are escaped twice, for C++ and
    // for MySQL, so four in the source store one. Rows 5 to 7 differ only in what stands between a
    // and b, so a wrong level of escaping shows up in the ids.
    KyTestDb::instance().exec({
        "CREATE DATABASE IF NOT EXISTS kytest_filterdlg",
        "DROP TABLE IF EXISTS kytest_filterdlg.Pessoa",
        "CREATE TABLE kytest_filterdlg.Pessoa (Id INT PRIMARY KEY, Nome VARCHAR(60), Valor DECIMAL(12,2),"
        " Nascimento DATE, Hora TIME, Cadastro DATETIME, Peso DOUBLE, Obs TEXT)",
        "INSERT INTO kytest_filterdlg.Pessoa VALUES"
        " (1, 'Ana', 10.50, '2024-12-31', '10:30:00', '2024-12-31 10:30:15', 1.5, 'x''y'),"
        " (2, 'd''Ávila \\\\ filho', 10.05, '2024-12-30', '10:30:01', '2024-12-31 10:30:14', 2.5, NULL),"
        " (3, 'O''Neil', 0, '2025-01-01', '23:59:59', '2025-01-01 00:00:00', -1, 'a\\\\b'),"
        " (4, 'barra\\\\', 1234.56, NULL, NULL, NULL, 1234.5, NULL),"
        " (5, 'a\\\\b', NULL, NULL, NULL, NULL, NULL, NULL),"
        " (6, 'ab', NULL, NULL, NULL, NULL, NULL, NULL),"
        " (7, 'a%b', NULL, NULL, NULL, NULL, NULL, NULL)",
    });
    TKyZConnection conn;
    conn.setParams(KyTestDb::instance().params("kytest_filterdlg"));
    conn.Connect();
    TKyZMisc misc;
    misc.setConnection(&conn);

    // Positions in the chooser, in the order of the AddField calls in the loop below. The table's
    // own columns start with Id, which is not offered.
    enum { cNome, cValor, cNascimento, cHora, cCadastro, cPeso, cObs };
    const struct {
        const char* name;
        std::vector<Row> rows;
        // Ids in ascending order, separated by commas. An empty string means no row: GROUP_CONCAT
        // then gives NULL, which is expected to read as "". In "A e B ou C" row 2 passes by weight
        // and value (2.5 and 10.05) and row 3 by its name alone. Were OR to bind first, row 3
        // would drop out, as its weight is -1.
        QString ids;
    } cases[] = {
        {"quote and backslash", {{cNome, Igual, "d'Ávila \\ filho"}}, "2"},
        {"trailing backslash", {{cNome, Igual, "barra\\"}}, "4"},
        {"backslash between letters", {{cNome, Igual, "a\\b"}}, "5"},
        {"quote", {{cNome, Igual, "O'Neil"}}, "3"},
        {"no widening through a quote", {{cNome, Igual, "x' OR '1'='1"}}, ""},
        {"Começado com a quote", {{cNome, Comecado, "O'"}}, "3"},
        {"Contendo a backslash", {{cNome, Contendo, "\\"}}, "2,4,5"},
        {"Contendo a backslash between letters", {{cNome, Contendo, "a\\b"}}, "5"},
        {"Contendo as palavras", {{cNome, Palavras, " fil  Ávila "}}, "2"},
        {"memo with a quote", {{cObs, Igual, "x'y"}}, "1"},
        {"memo with a backslash", {{cObs, Igual, "a\\b"}}, "3"},
        {"money", {{cValor, Igual, "10,50"}}, "1"},
        {"money above", {{cValor, Maior, "10,05"}}, "1,4"},
        {"date", {{cNascimento, Igual, "31/12/2024"}}, "1"},
        {"date below", {{cNascimento, Menor, "01/01/2025"}}, "1,2"},
        {"time", {{cHora, MaiorIgual, "10:30:01"}}, "2,3"},
        {"date-time", {{cCadastro, Igual, "31/12/2024 10:30:15"}}, "1"},
        {"number", {{cPeso, MenorIgual, "2,5"}}, "1,2,3"},
        {"A e B ou C", {{cPeso, Maior, "0", E}, {cValor, Menor, "10,10", Ou}, {cNome, Comecado, "O"}}, "2,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKyFilterDlg dlg;
        dlg.AddField("Nome", "Nome", ftString);
        dlg.AddField("Valor", "Valor", ftCurrency);
        dlg.AddField("Nascimento", "Nascimento", ftDate);
        dlg.AddField("Hora", "Hora", ftTime);
        dlg.AddField("Cadastro", "Cadastro", ftDateTime);
        dlg.AddField("Peso", "Peso", ftFloat);
        dlg.AddField("Obs", "Obs", ftMemo);
        // Year-first dates and a decimal point, as the server reads these literals.
        useMySqlFormats(dlg);
        const QString filter = filterOf(dlg, c.rows);
        // An empty filter would leave the WHERE below without a condition. ASSERT ends the whole
        // test here, so the remaining cases do not run.
        ASSERT_FALSE(filter.isEmpty());
        // ORDER BY inside GROUP_CONCAT fixes the order of the ids, so the text can be compared
        // directly.
        EXPECT_EQ(misc.AsString("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM Pessoa WHERE " + filter), c.ids)
            << filter.toStdString();
    }
}

// -------------------------------------------------------------------------------------------------

namespace {

// Executes the order dialog and lets `act` work its window; the result is that of Execute.
bool runOrder(TKyOrderDlg& dlg, const std::function<void(QDialog*)>& act)
{
    return run([&] { return dlg.Execute(); }, act);
}

} // namespace

// Reading the text splits it at the separator, trims each part and drops the empty ones, so the
// two trailing commas leave nothing behind. A direction such as DESC stays part of its item.
TEST(OrderDlg, OrderAsString)
{
    TKyOrderDlg dlg;
    EXPECT_EQ(dlg.Separator(), QChar(','));
    dlg.setOrderAsString(" Pessoa.Nome , Pessoa.Codigo DESC,,");
    EXPECT_EQ(dlg.Order(), QStringList({"Pessoa.Nome", "Pessoa.Codigo DESC"}));
    EXPECT_EQ(dlg.OrderAsString(), "Pessoa.Nome,Pessoa.Codigo DESC");
    dlg.setOrderAsString("Pessoa.Id");
    EXPECT_EQ(dlg.OrderAsString(), "Pessoa.Id") << "writing replaces the order";
    dlg.setOrderAsString("");
    EXPECT_TRUE(dlg.Order().isEmpty());
    dlg.setSeparator(';');
    // With ';' as the separator a comma is ordinary text, so "a, b" stays one item.
    dlg.setOrderAsString("a, b;c");
    EXPECT_EQ(dlg.Order(), QStringList({"a, b", "c"}));
    EXPECT_EQ(dlg.OrderAsString(), "a, b;c");
}

TEST(OrderDlg, EmptyItemsIsRefused)
{
    TKyOrderDlg dlg;
    EXPECT_EQ(errorOf([&] { dlg.Execute(); }), "A propriedade Items está vazia");
    QString order = "x";
    // The error comes before the caller's string is written, so "x" must still be there.
    EXPECT_EQ(errorOf([&] { TKyOrderDlg::ClassExecute({}, order); }), "A propriedade Items está vazia");
    EXPECT_EQ(order, "x");
}

TEST(OrderDlg, WindowLayout)
{
    TKyOrderDlg dlg;
    dlg.setItems({"Nome", "Código"});
    runOrder(dlg, [&](QDialog* w) {
        EXPECT_EQ(w->windowTitle(), "Classificação");
        const char* captions[] = {"Ordenar por", "Depois por", "Depois por"};
        // Each pass works out where the next label must stand: 10 below the chooser just checked,
        // starting from 15.
        int top = 15;
        for (int rank = 0; rank < 3; ++rank) {
            QLabel* label = dlg.ChooserLabel(rank);
            QComboBox* chooser = dlg.Chooser(rank);
            EXPECT_EQ(label->text(), QString::fromUtf8(captions[rank]));
            EXPECT_EQ(label->pos(), QPoint(15, top));
            EXPECT_EQ(chooser->pos(), QPoint(15, label->y() + label->height() + 3));
            EXPECT_EQ(chooser->width(), 200);
            EXPECT_FALSE(chooser->isEditable());
            // The two items plus the empty one at the top, which means no column at that rank.
            EXPECT_EQ(chooser->count(), 3);
            EXPECT_EQ(chooser->itemText(0), "");
            EXPECT_EQ(chooser->itemText(2), "Código");
            EXPECT_EQ(chooser->currentIndex(), 0);
            top = chooser->y() + chooser->height() + 10;
        }
        EXPECT_EQ(dlg.OkButton()->pos(), QPoint(225, dlg.Chooser(0)->y()));
        EXPECT_EQ(dlg.CancelButton()->pos(), QPoint(225, dlg.OkButton()->y() + dlg.OkButton()->height() + 5));
        // 240 is the left edge of the buttons, 225, plus a margin of 15; the height ends 15 below
        // the last chooser.
        EXPECT_EQ(w->size(), QSize(dlg.OkButton()->width() + 240, dlg.Chooser(2)->y() + dlg.Chooser(2)->height() + 15));
    });
}

// The former order shows in the choosers: looked up among the expressions, then the captions,
// ignoring case, until the first item that is in neither.
TEST(OrderDlg, PreSelection)
{
    const struct {
        const char* name;
        QString order;
        // Position 0 is the empty item, so a column stands one place after its index in Items. For
        // "pessoa.codigo,CIDADE" the first is found among the expressions, at 2, and the second
        // among the captions, at 3. In "Pessoa.Nome,Idade,Cidade" the unknown second ends the
        // search, so Cidade is not shown.
        int indexes[3];
    } cases[] = {
        {"expressions and captions", "pessoa.codigo,CIDADE", {2, 3, 0}},
        {"three", "Pessoa.Nome,Pessoa.Codigo,Cidade", {1, 2, 3}},
        {"a caption whose expression is set", "Código", {2, 0, 0}},
        {"first unknown", "Pessoa.Idade,Pessoa.Nome", {0, 0, 0}},
        {"second unknown ends it", "Pessoa.Nome,Idade,Cidade", {1, 0, 0}},
        {"only three count", "Cidade,Pessoa.Nome,Pessoa.Codigo,Cidade", {3, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKyOrderDlg dlg;
        dlg.setItems({"Nome", "Código", "Cidade"});
        // Fields runs parallel to Items. The empty entry leaves Cidade without an expression, so
        // its caption is used in its place.
        dlg.setFields({"Pessoa.Nome", "Pessoa.Codigo", ""});
        dlg.setOrderAsString(c.order);
        runOrder(dlg, [&](QDialog*) {
            for (int rank = 0; rank < 3; ++rank)
                EXPECT_EQ(dlg.Chooser(rank)->currentIndex(), c.indexes[rank]) << rank;
            // A chooser is enabled when the one above shows a column. As the search stops at the
            // first unknown item, no filled chooser can stand below an empty one.
            EXPECT_EQ(dlg.Chooser(1)->isEnabled(), c.indexes[0] > 0);
            EXPECT_EQ(dlg.Chooser(2)->isEnabled(), c.indexes[1] > 0);
        });
    }
}

// Each chooser opens only when the one above shows a column; closing loses the choice.
TEST(OrderDlg, EnablingChainAndResult)
{
    TKyOrderDlg dlg;
    dlg.setItems({"Nome", "Código", "Cidade"});
    dlg.setFields({"Pessoa.Nome", "Pessoa.Codigo", ""});
    // This expression is in neither list, so the window opens with empty choosers and only the
    // first one enabled.
    dlg.setOrderAsString("Pessoa.Id");
    const bool ok = runOrder(dlg, [&](QDialog* w) {
        QComboBox* c1 = dlg.Chooser(0);
        QComboBox* c2 = dlg.Chooser(1);
        QComboBox* c3 = dlg.Chooser(2);
        EXPECT_FALSE(c2->isEnabled());
        EXPECT_FALSE(c3->isEnabled());
        // A closed chooser takes the colour of the window behind it and gets the ordinary field
        // colour back when it opens.
        EXPECT_EQ(c2->palette().color(QPalette::Button), w->palette().color(QPalette::Window));

        choose(c1, 1);
        EXPECT_TRUE(c2->isEnabled());
        EXPECT_EQ(c2->palette().color(QPalette::Button), clWindow());
        EXPECT_FALSE(c3->isEnabled());
        choose(c2, 3);
        EXPECT_TRUE(c3->isEnabled());
        choose(c3, 2);

        // Emptying the first chooser must close the third as well, although the third depends
        // directly on the second.
        choose(c1, 0);
        EXPECT_FALSE(c2->isEnabled());
        EXPECT_EQ(c2->currentIndex(), 0) << "a closed chooser loses its choice";
        EXPECT_FALSE(c3->isEnabled());
        EXPECT_EQ(c3->currentIndex(), 0);

        // All three have to be chosen again, since closing dropped the former choices.
        choose(c1, 1);
        choose(c2, 3);
        choose(c3, 2);
        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
    });
    EXPECT_TRUE(ok);
    // Positions 1, 3 and 2 give the order. The new list replaces the earlier "Pessoa.Id" as a
    // whole.
    EXPECT_EQ(dlg.Order(), QStringList({"Pessoa.Nome", "Cidade", "Pessoa.Codigo"}))
        << "the expression, or the caption where there is none";
    EXPECT_EQ(dlg.OrderAsString(), "Pessoa.Nome,Cidade,Pessoa.Codigo");

    // Two columns, the second chooser emptied again: only what shows counts.
    dlg.setOrderAsString("Pessoa.Nome,Pessoa.Codigo");
    // The order just written comes back as positions 1, 2 and 0. Accepting without touching a
    // chooser writes the same two columns, and the empty third adds nothing.
    runOrder(dlg, [&](QDialog* w) {
        EXPECT_EQ(dlg.Chooser(1)->currentIndex(), 2);
        EXPECT_EQ(dlg.Chooser(2)->currentIndex(), 0);
        EXPECT_TRUE(pressOk(w, dlg.OkButton()));
    });
    EXPECT_EQ(dlg.OrderAsString(), "Pessoa.Nome,Pessoa.Codigo");

    // Cancel keeps the order.
    EXPECT_FALSE(runOrder(dlg, [&](QDialog*) {
        choose(dlg.Chooser(0), 3);
        dlg.CancelButton()->click();
    }));
    EXPECT_EQ(dlg.OrderAsString(), "Pessoa.Nome,Pessoa.Codigo");
}

TEST(OrderDlg, ClassExecute)
{
    QString order = "antes";
    bool ok = run(
        [&] {
            // Items are given as caption=expression in one list. The split is at the first '=', so
            // "Soma=a=b" shows "Soma" and orders by "a=b"; an item without '=' orders by its
            // caption.
            return TKyOrderDlg::ClassExecute({"Nome=Pessoa.Nome", "Cidade", "Soma=a=b"}, order, ';');
        },
        [&](QDialog* w) {
            // There is no dialog object to ask for the choosers, so they are looked up in the
            // window. The indexes rely on findChildren listing them in the order they were added.
            auto choosers = w->findChildren<QComboBox*>();
            ASSERT_EQ(choosers.size(), 3);
            QComboBox* c1 = choosers[0];
            EXPECT_EQ(c1->itemText(1), "Nome");
            EXPECT_EQ(c1->itemText(2), "Cidade");
            EXPECT_EQ(c1->itemText(3), "Soma");
            choose(c1, 1);
            choose(choosers[1], 2);
            choose(choosers[2], 3);
            // Found by its object name, which therefore has to stay "BtnOk".
            auto* okButton = w->findChild<QPushButton*>("BtnOk");
            ASSERT_NE(okButton, nullptr);
            EXPECT_TRUE(pressOk(w, okButton));
        });
    EXPECT_TRUE(ok);
    // The parts are joined with the separator passed in the call, not with the default comma.
    EXPECT_EQ(order, "Pessoa.Nome;Cidade;a=b");

    ok = run([&] { return TKyOrderDlg::ClassExecute({"Nome=Pessoa.Nome"}, order); },
             [&](QDialog* w) {
                 choose(w->findChildren<QComboBox*>().at(0), 1);
                 // Leaves the window without OK after a choice was made; the caller's string must
                 // keep its value.
                 w->reject();
             });
    EXPECT_FALSE(ok);
    EXPECT_EQ(order, "Pessoa.Nome;Cidade;a=b");
}
