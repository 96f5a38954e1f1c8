// Routes: the ordering check of "Verificar", the rounding of kilometres, the speeds of the viewer,
// and the route registry's stops saved as a whole with the lines' kilometres and times (a refused
// save keeping the working copy), and the adjust dialog.

#include "KyDBClient.h"
#include "KyZQuery.h"
#include "RotaPercurso.h"
#include "uAjustarPercursoRotaDlg.h"
#include "uCadRota.h"
#include "uConsKmTempo.h"

#include "linhas_apoio.h"

namespace linhasRotas {

using namespace linhas;

// Runs the route code at two levels: plain calculation functions fed with stops held in memory,
// then the real forms on the test database. The form tests share route 9401, whose stored stops
// are sections 9401 to 9404 at 0, 10, 20 and 30 km. They compare two texts, Copia for the rows the
// form holds and Paradas for the rows in the table, and the difference between them tells an
// unsaved edit, a refused save and a completed one apart. The expected values depend on that
// starting route, so changing its stops means reworking them.
struct CasoVerificar {
    const char* nome;
    std::vector<TParadaRota> paradas;
    const char* falha; // "IdTemp campo mensagem", or nullptr
};

// VerificarPercurso yields nothing for a good route, otherwise one failure with its row, field and
// message. Two cases fix which field gets the blame: stops at 10 km with times 10 and 20 are a
// repeated km, while equal km and equal time are reported on the time.
TEST(Percurso, Verificar)
{
    // IdTemp, km, km arrival, km departure, time, time arrival, time departure
    const CasoVerificar casos[] = {
        {"vazia", {}, nullptr},
        {"uma parada no zero", {{1, 0, 0, 0, 0, 0, 0}}, nullptr},
        {"desvio de saida na ultima", {{1, 0, 0, 2, 0, 0, 5}}, "1 KmDesvioSaida Valor inválido no campo 'Km saída'"},
        {"desvio de chegada na primeira",
         {{1, 0, 2, 0, 0, 5, 0}},
         "1 KmDesvioChegada Valor inválido no campo 'Km chegada'"},
        {"primeira fora do zero",
         {{1, 5, 0, 0, 5, 0, 0}, {2, 10, 0, 0, 10, 0, 0}},
         "1 KmPercurso Valor inválido no campo 'Km percurso'"},
        {"km repetido",
         {{1, 0, 0, 0, 0, 0, 0}, {2, 10, 0, 0, 10, 0, 0}, {3, 10, 0, 0, 20, 0, 0}},
         "3 KmPercurso Valor duplicado no campo 'Km percurso'"},
        {"km e tempo repetidos",
         {{1, 0, 0, 0, 0, 0, 0}, {2, 10, 0, 0, 10, 0, 0}, {3, 10, 0, 0, 10, 0, 0}},
         "3 TempoPercurso Valor inválido no campo 'Tempo percurso'"},
        {"desvio sem tempo",
         {{1, 0, 0, 0, 0, 0, 0}, {2, 10, 2.5, 0, 10, 0, 0}},
         "2 TempoDesvioChegada Valor inválido no campo 'Tempo chegada'"},
        {"tempo sem distancia",
         {{1, 0, 0, 0, 0, 0, 0}, {2, 10, 0, 0, 10, 0, 3}, {3, 20, 0, 0, 20, 0, 0}},
         "2 TempoDesvioSaida Valor inválido no campo 'Tempo saída'"},
        {"desvios do meio", {{1, 0, 0, 3, 0, 0, 4}, {2, 10, 3, 3, 10, 4, 4}, {3, 20, 3, 0, 20, 4, 0}}, nullptr},
    };
    for (const CasoVerificar& c : casos) {
        const auto f = VerificarPercurso(c.paradas);
        // The id is filled in first and the two texts go in together, so a percent sign inside a
        // message could not be taken for another placeholder.
        const QString obtido = f ? QStringLiteral("%1 %2 %3").arg(f->IdTemp).arg(f->Campo, f->Mensagem) : QString();
        // A null expectation becomes an empty text, which equals what an accepted route produces
        // above.
        EXPECT_EQ(obtido, c.falha ? QString::fromUtf8(c.falha) : QString()) << c.nome;
    }
}

TEST(Percurso, KmComUmaDecimalEVelocidades)
{
    // Halves go up: to-even rounding would turn 12.25 into 12.2, so these two cases tell the rule
    // apart from the one used for speeds below.
    EXPECT_DOUBLE_EQ(ArredondarKm(12.35), 12.4);
    EXPECT_DOUBLE_EQ(ArredondarKm(12.25), 12.3);
    EXPECT_DOUBLE_EQ(ArredondarKm(12.24), 12.2);
    // Zero minutes must give speed 0 instead of a division by zero; stops without a detour depend
    // on it.
    EXPECT_EQ(Velocidade(10, 0), 0);
    EXPECT_EQ(Velocidade(100, 60), 100);
    EXPECT_EQ(Velocidade(1, 120), 0); // 0.5 rounds to the even 0
    EXPECT_EQ(Velocidade(3, 120), 2); // 1.5 rounds to the even 2

    // The stop's own time counts from the next stop on; a detour adds to every later total.
    const std::vector<TLinhaKmTempo> r = CalcularKmTempo({{"A", "A", 0, 0, 0, 2, 0, 0, 0, 4},
                                                          {"B", "B", 60, 3, 1, 0, 50, 6, 10, 0},
                                                          {"C", "C", 120, 0, 0, 0, 110, 0, 0, 0}});
    // Stops the test here when the size is wrong, because the lines below index three rows.
    ASSERT_EQ(r.size(), 3u);
    // A's departure detour of 2 km and 4 min is not in its own total; it first shows in B's.
    EXPECT_EQ(r[0].TotalGeral.Km, 0);
    EXPECT_EQ(r[0].TotalGeral.Veloc, 0);
    EXPECT_EQ(r[1].PercursoTrecho.Km, 60);
    EXPECT_EQ(r[1].PercursoTrecho.Tempo, 50);
    // 60 km in 50 minutes: 60 * 60 / 50 = 72.
    EXPECT_EQ(r[1].PercursoTrecho.Veloc, 72);
    EXPECT_EQ(r[1].TotalGeral.Km, 65);     // 60 + its arrival 3 + the departure 2 before it
    EXPECT_EQ(r[1].TotalGeral.Tempo, 60);  // 50 + 6 + 4
    EXPECT_EQ(r[2].TotalGeral.Km, 126);    // 120 + 3 + 2 + B's stop 1
    EXPECT_EQ(r[2].TotalGeral.Tempo, 130); // 110 + 6 + 4 + B's stop 10
    // A stretch total is the step between two running totals: 126 - 65 = 61 km here and 130 - 60 =
    // 70 minutes below.
    EXPECT_EQ(r[2].TotalTrecho.Km, 61);
    EXPECT_EQ(r[2].TotalTrecho.Tempo, 70);
    EXPECT_EQ(r[2].DesvioChegada.Veloc, 0);
}

class Rotas : public Rede {
protected:
    // The filter is set before the page is activated, so the stops page comes up with route 9401
    // already current.
    TFCadRota* Abrir()
    {
        TFCadRota* form = ExibirCadRota();
        form->Filtrar(form->dsMestre, QStringLiteral("Rota.Id = 9401"));
        form->Assistente->setActivePage(form->pagSeccionamentos);
        return form;
    }

    // Reads the table directly, past the form. Kilometres come out with the column's two decimals,
    // as in 10.00, while Copia prints 10, so the two texts cannot be compared with each other.
    static QString Paradas()
    {
        return Lista(QStringLiteral(
            "SELECT CONCAT(S.Codigo, '@', KmPercurso) FROM ComplementoRota"
            " JOIN Seccionamento S ON S.Id = Seccionamento_Id WHERE Rota_Id = 9401 ORDER BY KmPercurso"));
    }

    // Walks the working copy in its own order without sorting, so a row that lands in the wrong
    // place shows up in the text.
    static QString Copia(TFCadRota* form)
    {
        QStringList r;
        TKyClientDataSet* c = form->cdsComplemento;
        // The loop runs to the end of the dataset; the guard is there to bring back the row the
        // caller was on.
        DisabledControls quieto(*c, DisabledControls::RestoreCursor);
        for (c->First(); !c->Eof(); c->Next())
            r << c->FieldByName("Seccionamento_Codigo").AsString() + QStringLiteral("@")
                     + QString::number(c->FieldByName("KmPercurso").AsFloat());
        return r.join(QLatin1Char('|'));
    }
};

TEST_F(Rotas, CopiaDeTrabalhoEmOrdemEArredondada)
{
    TFCadRota* form = Abrir();
    EXPECT_EQ(Copia(form), QStringLiteral("9401@0|9402@10|9403@20|9404@30"));
    EXPECT_FALSE(form->ComplementoAlterado());
    TKyClientDataSet* c = form->cdsComplemento;
    ASSERT_TRUE(c->Locate(QStringLiteral("Seccionamento_Codigo"), Variant(QStringLiteral("9403"))));
    c->Edit();
    // 5.25 has to come back as 5.3, and the row has to move ahead of 9402 at 10 km as soon as it
    // is posted.
    c->FieldByName("KmPercurso").setAsFloat(5.25);
    c->Post();
    EXPECT_EQ(Copia(form), QStringLiteral("9401@0|9403@5.3|9402@10|9404@30"));
    EXPECT_TRUE(form->ComplementoAlterado());

    // A section twice, and a negative value, are refused at the row.
    c->Append();
    EXPECT_EQ(Erro([&] { c->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9499")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 9499"));
    // The section exists, so the field accepts it; the repetition is found at Post, against the
    // row that already holds 9402.
    c->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9402"));
    c->FieldByName("KmPercurso").setAsFloat(40);
    c->FieldByName("TempoPercurso").setAsInteger(40);
    EXPECT_EQ(Erro([&] { c->Post(); }), QStringLiteral("Registro duplicado."));
    // A refused Post leaves the row in insert state, so the same row is corrected here and tried
    // again with the next error.
    c->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9405"));
    c->FieldByName("KmDesvioSaida").setAsFloat(-1);
    EXPECT_EQ(Erro([&] { c->Post(); }), QStringLiteral("Valor inválido no campo 'Km saída'"));
    // Drops the row that was never accepted, leaving four stops for the check below.
    c->Cancel();

    // Verificar points at the broken row: 9403 at 5.3 km with time 20 before 9402 at 10 km and 10 min.
    EXPECT_EQ(Erro([&] { form->VerificarComplemento(); }), QStringLiteral("Valor inválido no campo 'Tempo percurso'"));
    // The cursor itself is moved to the later stop of the bad pair, so the user lands on the row
    // to correct.
    EXPECT_EQ(c->FieldByName("Seccionamento_Codigo").AsString(), QStringLiteral("9402"));
}

// The save identifies a stop by its section: a replaced section deletes the old stop and inserts a
// new one; the lines on the route get their kilometres again in the same transaction.
TEST_F(Rotas, SalvarTrocaSecaoERegeneraKmTempo)
{
    // Builds the line kilometres from the route as stored, with 9404 still at 30 km, so the 32
    // found at the end shows that the save recalculated them.
    KyExecSQL(C(), QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 9401)"));
    TFCadRota* form = Abrir();
    TKyClientDataSet* c = form->cdsComplemento;
    ASSERT_TRUE(c->Locate(QStringLiteral("Seccionamento_Codigo"), Variant(QStringLiteral("9403"))));
    c->Edit();
    // Changing the section keeps the row's other values: 9405 takes over the 20 km of 9403.
    c->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9405"));
    c->Post();
    ASSERT_TRUE(c->Locate(QStringLiteral("Seccionamento_Codigo"), Variant(QStringLiteral("9404"))));
    c->Edit();
    c->FieldByName("KmPercurso").setAsFloat(32);
    c->Post();
    form->SalvarComplemento();
    EXPECT_FALSE(form->ComplementoAlterado());
    EXPECT_EQ(Paradas(), QStringLiteral("9401@0.00|9402@10.00|9405@20.00|9404@32.00"));
    // 9413 is the old stop of section 9403; its absence shows a delete and an insert, not an
    // update of the same row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ComplementoRota WHERE Id = 9413")), 0);
    // Stretch A of line 94001 now ends 32 km from its start, and stretch B starts there.
    EXPECT_EQ(Texto(QStringLiteral("SELECT KmPercurso FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id = 9402"
                                   " AND ComplementoRota_Id = 9421 AND Sentido = 'Ida'")),
              QStringLiteral("32"));
}

// One added and one deleted stop are pending when the save fails, so both kinds of change must be
// undone in the table and kept in the form.
TEST_F(Rotas, SalvarRecusadoGuardaACopia)
{
    TFCadRota* form = Abrir();
    TKyClientDataSet* c = form->cdsComplemento;
    c->Append();
    c->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9406"));
    c->FieldByName("KmPercurso").setAsFloat(40);
    c->FieldByName("TempoPercurso").setAsInteger(40);
    c->Post();
    ASSERT_TRUE(c->Locate(QStringLiteral("Seccionamento_Codigo"), Variant(QStringLiteral("9402"))));
    c->Delete();
    // Refuses inserts into LinhaKmTempo, so the save breaks at the lines' kilometres and not at
    // the stops themselves.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER TR_Teste_LinhaKmTempo BEFORE INSERT ON LinhaKmTempo"
                        " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    EXPECT_NE(Erro([&] { form->SalvarComplemento(); }), std::nullopt);
    EXPECT_EQ(Paradas(), QStringLiteral("9401@0.00|9402@10.00|9403@20.00|9404@30.00"));
    EXPECT_EQ(Copia(form), QStringLiteral("9401@0|9403@20|9404@30|9406@40"));
    EXPECT_TRUE(form->ComplementoAlterado());
    EXPECT_EQ(form->dsComplemento->RecordCount(), 4);

    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TR_Teste_LinhaKmTempo")});
    // The same form saves again with nothing retyped, which works only if the failed attempt left
    // the pending changes intact.
    form->SalvarComplemento();
    EXPECT_EQ(Paradas(), QStringLiteral("9401@0.00|9403@20.00|9404@30.00|9406@40.00"));
}

TEST_F(Rotas, AjustarMarcaESomaOuRecusaNegativo)
{
    TFCadRota* form = Abrir();
    std::unique_ptr<TFAjustarPercursoRotaDlg> dlg(CreateForm<TFAjustarPercursoRotaDlg>());
    // Set before Carregar, so the dialog has its route form when it loads the list.
    dlg->FormRota = form;
    dlg->Carregar();
    TKyClientDataSet* l = dlg->cdsLista;
    // Gives one digit per row in list order, so 0111 means that only the first row is unmarked.
    const auto marcados = [l] {
        QStringList r;
        DisabledControls quieto(*l, DisabledControls::RestoreCursor);
        for (l->First(); !l->Eof(); l->Next())
            r << l->FieldByName("Marcado").AsString();
        return r.join(QString());
    };
    l->First();
    dlg->Marcar(true);
    EXPECT_EQ(marcados(), QStringLiteral("1111"));
    l->Last();
    dlg->Marcar(false);
    EXPECT_EQ(marcados(), QStringLiteral("1111"));
    l->setRecNo(2);
    // From row 2, true marks that row and those after it and clears the one before. The false call
    // on the last row left the four marked, which fits marking from the top down to the current
    // row.
    dlg->Marcar(true);
    EXPECT_EQ(marcados(), QStringLiteral("0111"));
    // 9402 would go from 10 to -5 km, so Gravar refuses.
    dlg->Ajustar(QStringLiteral("KmNovo"), -15);
    EXPECT_EQ(Erro([&] { dlg->Gravar(); }), QStringLiteral("Valor inválido no campo 'Km percurso'"));
    // Adjustments add up, and the refused Gravar did not reset them: 10 - 15 + 20 = 15 for 9402.
    // The unmarked 9401 stays at 0.
    dlg->Ajustar(QStringLiteral("KmNovo"), 20);
    dlg->Ajustar(QStringLiteral("TempoNovo"), 7);
    dlg->Gravar();
    EXPECT_EQ(Copia(form), QStringLiteral("9401@0|9402@15|9403@25|9404@35"));
    EXPECT_TRUE(form->ComplementoAlterado());
    // Gravar hands the values to the form's working copy; the table still holds the old
    // kilometres.
    EXPECT_EQ(Paradas(), QStringLiteral("9401@0.00|9402@10.00|9403@20.00|9404@30.00"));
}

TEST_F(Rotas, VisualizadorKmTempo)
{
    auto q = KyOpenQuery(C(), QStringLiteral("SELECT S.Codigo, S.Nome, KmPercurso, KmDesvioChegada, 0 AS KmParada,"
                                             " KmDesvioSaida, TempoPercurso, TempoDesvioChegada, 0 AS TempoParada,"
                                             " TempoDesvioSaida FROM ComplementoRota JOIN Seccionamento S"
                                             " ON S.Id = Seccionamento_Id WHERE Rota_Id = 9402 ORDER BY KmPercurso"));
    std::unique_ptr<TFConsKmTempo> form(CreateForm<TFConsKmTempo>());
    form->Carregar(*q);
    // Carregar reads the caller's query through to its end, so it has to be reopened or rewound
    // before another use.
    EXPECT_TRUE(q->Eof());
    TKyClientDataSet* r = form->cdsResultado;
    EXPECT_EQ(r->RecNo(), 1);
    // The second row is the first one with a stretch behind it, so the first with a speed to show.
    r->setRecNo(2);
    EXPECT_EQ(r->FieldByName("VelocPercursoTrecho").AsInteger(), 75);
    EXPECT_EQ(r->FieldByName("VelocPercursoTrecho").DisplayText(), QStringLiteral("75 km/h"));
    // Option 3 swaps the column set: the stretch kilometres appear and the cumulative ones are
    // hidden.
    form->ExibirOpcao(3);
    EXPECT_TRUE(r->FieldByName("KmPercursoTrecho").Visible());
    EXPECT_FALSE(r->FieldByName("KmPercurso").Visible());
}

} // namespace linhasRotas
