// Transfers per schedule: the schedule ranking with its counts (reasons 15 and 16 never count,
// trips failing the trip check not counted), the road choice and the vehicle narrowing every
// count, the schedule's situation, the trips and transfers under it, the breakdowns, and both
// text prints as golden pages, an analytical entry never starting past the page.

#include "baldeacao_apoio.h"

#include "KyGolden.h"
#include "RelBaldeacaoHorario.h"
#include "TextPrint.h"

namespace baldeacao {
namespace {

// Seeds March with transfers on two schedules and checks what the report's queries, text prints
// and screen make of them. SetUp writes the rows, Parametros gives the unfiltered month that a
// test narrows, and Linhas turns an open query into texts to compare. Data goes down a chain: a
// schedule row supplies the line, direction and time that find its trips, and a trip row supplies
// the Viagem_Id that finds its transfers. The cursor's position in the upper dataset therefore
// decides what the lower one holds. The expected counts depend on the exact rows of SetUp, so a
// row added there changes the figures in the tests.
class BaldeacaoHorario : public Baldeacoes {
protected:
    // The base fixture runs first, because the rows added here refer to schedules, stops and
    // vehicles that this method does not insert.
    void SetUp() override
    {
        Baldeacoes::SetUp();
        // Both schedules need a situation row to be listed at all; the end of the first test takes
        // schedule 1's away to show it.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) VALUES (1, 'Normal', '2025-01-01'),"
            " (2, 'Normal', '2025-01-01')",
        });
        Baldeacao({.Data = Dia(5, 3), .Seccionamento = 2});
        Baldeacao({.Data = Dia(6, 3), .Seccionamento = 2, .Motivos = {3, 7}});
        // Reason 15 separates the two counts: the trip of 7 March still adds to QTDViagens, while
        // its transfer adds to neither of the transfer counts.
        Baldeacao({.Data = Dia(7, 3), .Motivos = {15}});
        Baldeacao({.Data = Dia(8, 3), .Cancelada = true});
        // Schedule 2's one transfer is also the one on the road and the one with vehicle 2, so the
        // road, vehicle and line filters can each be checked by which schedule remains.
        Baldeacao({.Data = Dia(5, 3), .Horario = 2, .Seccionamento = 3, .Veiculo = 2, .Motivos = {1}, .EmTrecho = 1});
        // A trip of schedule 1 without transfers counts; a cancelled one does not.
        for (const char* situacao : {"", "Cancelada"}) {
            // Both passes insert the same trip of 9 March, and only the situation added afterwards
            // tells them apart.
            Exec(
                QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                               " VALUES (1, 'Normal', '2025-03-09', '08:00', 1, 1)"));
            // The empty text ends at its first character, so the first pass adds no situation.
            // UltimoId is read before this insert runs and so still gives the trip's id.
            if (*situacao)
                Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, :S,"
                                    " '2025-03-01')"),
                     {{"V", UltimoId()}, {"S", QString::fromUtf8(situacao)}});
        }
    }
    // Built anew on each call, so a test can drop its former filters by assigning the result
    // again.
    TParametrosBaldeacaoHorario Parametros() const
    {
        TParametrosBaldeacaoHorario p;
        p.DataInicial = Dia(1, 3);
        p.DataFinal = Dia(31, 3);
        return p;
    }
    // Walks the query from its first row and leaves the cursor past the last one, so a caller that
    // needs a current row must move to it afterwards. Fields are joined in the order of campos.
    static QStringList Linhas(TKyZReadOnlyQuery& q, std::initializer_list<const char*> campos)
    {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList c;
            for (const char* f : campos) {
                // Only date fields are reformatted, to day and month, as in "05/03"; the others
                // are compared as the text the field gives, so a percentage must match as "60.00".
                const Field& campo = q.FieldByName(QLatin1String(f));
                c << (campo.DataType() == ftDate ? campo.AsDateTime().toQDate().toString(QStringLiteral("dd/MM"))
                                                 : campo.AsString());
            }
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(BaldeacaoHorario, SchedulesTripsTransfersAndBreakdowns)
{
    // Opens a new query on each call, so it sees changed filters as well as rows deleted or
    // inserted since the last one.
    const auto horarios = [&](const TParametrosBaldeacaoHorario& p) {
        auto q = AbrirHorariosBaldeacao(C(), p);
        return Linhas(
            *q, {"Linha_Codigo", "Linha_Descricao", "QTDViagens", "QTDViagemBaldeadas", "QTDBaldeacoes", "Percentual"});
    };
    // Trips of 5, 6, 7, 8 and 9 March make 5. Those of 5, 6 and 8 March have counted transfers, 1
    // + 2 + 1 = 4, and 3 of 5 trips is 60.00. The cancelled assignment of 8 March is thus in the
    // ranking, though the trip list further down leaves it out.
    const QString h1 = QStringLiteral("00100|CURITIBA x PONTA GROSSA|5|3|4|60.00");
    const QString h2 = QStringLiteral("00200|CURITIBA x JOINVILLE|1|1|1|100.00");
    TParametrosBaldeacaoHorario p = Parametros();
    EXPECT_EQ(horarios(p), (QStringList{h1, h2}));
    p.Rodovia = 1;
    EXPECT_EQ(horarios(p), (QStringList{QStringLiteral("00200|CURITIBA x JOINVILLE|1|1|1|100.00")}));
    // Zero is a choice of its own, not the absence of a filter: it drops schedule 2, which the
    // unfiltered call lists. Schedule 1 keeps its 5 trips, so the one without transfers still
    // counts.
    p.Rodovia = 0;
    EXPECT_EQ(horarios(p), (QStringList{h1}));
    // Starts again from the plain month, so that the road choice does not combine with the
    // vehicle.
    p = Parametros();
    p.Veiculo_Id = 2;
    EXPECT_EQ(horarios(p), (QStringList{h2})) << "the vehicle narrows the counts";
    p = Parametros();
    p.Linha_Codigo = QStringLiteral("00200");
    EXPECT_EQ(horarios(p), (QStringList{h2}));
    p = Parametros();
    p.HoraSaida = TDateTime::fromTime(8, 0, 0);
    EXPECT_EQ(horarios(p), (QStringList{h1}));

    // The trips of the 08:00 schedule with transfers (the cancelled assignment's left out), and
    // the transfers of the second.
    auto viagens = AbrirViagensBaldeacao(C(), Parametros(), QStringLiteral("00100"), QStringLiteral("Ida"),
                                         TDateTime::fromTime(8, 0, 0));
    EXPECT_EQ(Linhas(*viagens, {"Data_Viagem", "Baldeacoes", "Tipo_Viagem", "Horario_Sentido"}),
              (QStringList{"05/03|1|Normal|Ida", "06/03|2|Normal|Ida"}));
    // Linhas left the cursor past the end; Last puts it on the trip of 6 March, whose two reasons
    // come back as two rows.
    viagens->Last();
    auto baldeacoes = AbrirBaldeacoesViagem(C(), Parametros(), viagens->FieldByName("Viagem_Id").AsInteger());
    EXPECT_EQ(Linhas(*baldeacoes, {"DataOperacao", "VeiculoBaldeado_Codigo", "Codigo", "Seccionamento_Nome",
                                   "MotivoBaldeacao_Descricao", "PessoaAutorizacao_Nome"}),
              (QStringList{"06/03|1001|1001|0002 - PONTA GROSSA|03 - PANE MECÂNICA|ZZ FISCAL",
                           "06/03|1001|1001|0002 - PONTA GROSSA|07 - PANE ELÉTRICA|ZZ FISCAL"}));

    // The breakdowns count the cancelled assignment's transfer too.
    auto motivos = AbrirMotivosHorario(C(), Parametros(), QStringLiteral("00100"), TDateTime::fromTime(8, 0, 0));
    // Reason 3 comes from 5, 6 and 8 March, which makes 3, and reason 7 from 6 March alone.
    EXPECT_EQ(Linhas(*motivos, {"Motivo", "Qtd"}), (QStringList{"03 - PANE MECÂNICA|3", "07 - PANE ELÉTRICA|1"}));
    // The default stop has only the transfer of 8 March; stop 2 has one of 5 March and two of 6
    // March, which makes 3.
    auto secc = AbrirSeccionamentosHorario(C(), Parametros(), QStringLiteral("00100"), TDateTime::fromTime(8, 0, 0));
    EXPECT_EQ(Linhas(*secc, {"Sentido", "Seccionamento_Saida", "Seccionamento_Nome", "Qtd"}),
              (QStringList{"Ida|0001 - CURITIBA|0001 - CURITIBA|1", "Ida|0001 - CURITIBA|0002 - PONTA GROSSA|3"}));

    // A schedule without situation, or blocked, is not listed.
    Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) VALUES (2, 'Bloqueado',"
                        " '2025-02-01')"));
    // Schedule 2 got a later, blocking situation just above and schedule 1 now has none, so each
    // is left out for a different reason and the list is empty.
    Exec(QStringLiteral("DELETE FROM HorarioSituacao WHERE Horario_Id = 1"));
    EXPECT_TRUE(horarios(Parametros()).isEmpty());
}

TEST_F(BaldeacaoHorario, PrintsAsGoldenPages)
{
    // Twenty more transfers on the 08:00 schedule: the analytical list runs over a page.
    for (int d = 10; d < 30; ++d)
        Baldeacao({.Data = Dia(d, 3)});
    const TParametrosBaldeacaoHorario p = Parametros();
    auto horarios = AbrirHorariosBaldeacao(C(), p);
    // The print asks these functions for the rows under the schedule or trip it is on. They read
    // the keys from the dataset passed in and hold p by reference, so p must outlive leitor.
    const TLeitorBaldeacaoHorario leitor{
        .Viagens =
            [&](DataSet& h) {
                return AbrirViagensBaldeacao(C(), p, h.FieldByName("Linha_Codigo").AsString(),
                                             h.FieldByName("Horario_Sentido").AsString(),
                                             h.FieldByName("Horario_HoraSaida").Value());
            },
        .Baldeacoes =
            [&](DataSet& v) { return AbrirBaldeacoesViagem(C(), p, v.FieldByName("Viagem_Id").AsInteger()); }};
    // The vehicle here is only heading text: p has no Veiculo_Id, so the rows are not narrowed by
    // it.
    const TCabecalhoBaldeacaoHorario c{
        .DataInicial = p.DataInicial, .DataFinal = p.DataFinal, .Veiculo = QStringLiteral("1001 Placa AAA-0001")};
    TextJob sintetico, analitico;
    MontarImpressaoBaldeacaoHorario(sintetico, false, *horarios, c, QStringLiteral("VIACAO DEMO"), leitor);
    MontarImpressaoBaldeacaoHorario(analitico, true, *horarios, c, QStringLiteral("VIACAO DEMO"), leitor);
    ASSERT_EQ(sintetico.pages().size(), 1u);
    // Makes sure there is a page break for the line check below to test.
    ASSERT_GE(analitico.pages().size(), 2u);
    for (const TextJobPage& pagina : analitico.pages())
        for (const TextRun& r : pagina.runs)
            EXPECT_LE(r.line, 66);
    ExpectGolden(TextJobPlainText(sintetico),
                 QStringLiteral("reports/operations/tests/golden/baldeacao_sintetico.txt"));
    ExpectGolden(TextJobPlainText(analitico),
                 QStringLiteral("reports/operations/tests/golden/baldeacao_analitico.txt"));
}

} // namespace
} // namespace baldeacao

#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemonstrativosOperacionais.h"
#include "uRelBaldeacao.h"

namespace baldeacao {
namespace {

// The screen: the dates required, the trip and transfer grids following the rows above them, and
// the vehicle typed narrowing the schedules.
TEST_F(BaldeacaoHorario, ScreenFollowsTheRowsAndTheVehicleNarrows)
{
    Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('NomeEmpresaSistema', 'VIACAO DEMO')"));
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ExibirRelBaldeacao"))();
    auto* f = FindForm<TFormRelBaldeacao>();
    ASSERT_NE(f, nullptr);
    // With both dates blank the result page refuses to open, and the message is the error raised
    // by the page change itself.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));
    f->edtDataOperacao_Inicial->setAsDate(Dia(1, 3));
    f->edtDataOperacao_Final->setAsDate(Dia(31, 3));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), std::nullopt);
    EXPECT_EQ(f->QHorario->RecordCount(), 2);
    // The grids start on schedule 00100 and its trip of 5 March, which has one transfer; moving to
    // the trip of 6 March below brings two.
    EXPECT_EQ(f->QViagens->RecordCount(), 2);
    EXPECT_EQ(f->QBaldeacao->RecordCount(), 1);
    f->QViagens->Last();
    EXPECT_EQ(f->QBaldeacao->RecordCount(), 2);
    // Moving the top grid must reopen the one below: schedule 00200 has a single trip.
    f->QHorario->Last();
    EXPECT_EQ(f->QHorario->FieldByName("Linha_Codigo").AsString(), QStringLiteral("00200"));
    EXPECT_EQ(f->QViagens->RecordCount(), 1);

    f->Assistente->setActivePage(f->pagMestre);
    // The user types a code, not an id; going to the result page again resolves 2001 to vehicle 2
    // and reads the schedules anew.
    f->edtVeiculo_Codigo->setText(QStringLiteral("2001"));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), std::nullopt);
    EXPECT_EQ(f->Veiculo_Id(), 2);
    EXPECT_EQ(f->QHorario->RecordCount(), 1);
    TextJob job;
    f->MontarImpressao(job, true);
    const QString texto = QString::fromLatin1(TextJobPlainText(job));
    EXPECT_TRUE(texto.contains(QStringLiteral("Veiculo: 2001 Placa BBB-0002"))) << texto.toStdString();
    EXPECT_EQ(f->QBaldeacao->RecordCount(), 1) << "the grids follow their rows after the print";

    f->Assistente->setActivePage(f->pagMestre);
    // An empty period still opens the result page without error; it is the print that refuses when
    // there are no rows.
    f->edtDataOperacao_Inicial->setAsDate(Dia(1, 1));
    f->edtDataOperacao_Final->setAsDate(Dia(2, 1));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->navImprimirClick(); }), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace
} // namespace baldeacao
