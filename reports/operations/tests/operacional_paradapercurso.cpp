// "Demonstrativo de tempos de parada e percurso" on the test database: the per-line figures with
// the group, company and grand totals, the per-trip drill-down with its "TOTAL", the stops of one
// trip with the vehicle and drivers, and the two forms offscreen.

#include "TemposParadaPercurso.h"
#include "uDemoTemposParadaPercurso.h"

#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uPaginaGrupoLinha.h"

#include <QGroupBox>

#include "tempos_apoio.h"

namespace operacional {
namespace {

// Works on three trips entered for March 2025, with figures small enough to add up by hand. The
// same trips are read as line rows with totals, as a per-trip list, as the stops of one trip and
// through the two forms, so a change to an entry in SetUp moves the expected numbers in every test
// below.
class ParadaPercurso : public Tempos {
protected:
    int a = 0, b = 0, c = 0;
    void SetUp() override
    {
        // The base fixture has to be set up first, and C++ does not call it for an override. The
        // trips and updates below are written on top of what it prepares.
        Tempos::SetUp();
        // Line 00100: at 08:00 stopping 7 minutes where 5 were planned and 5 at the end, 110
        // minutes from its first departure to its last; at 10:00 without the first entry. Line
        // 00200 at 09:00 without the last entry: the planned arrival stands for it.
        a = Viagem(1, 3);
        Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 5 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"),
             {{"V", a}});
        // An empty arrival means only the departure was typed. Stop minutes come from arrival and
        // departure together, so this stop counts 0 and a's 12 minutes are the 7 and 5 of the next
        // two.
        Digitar(a, 1, "", "2025-03-03 08:00");
        Digitar(a, 2, "2025-03-03 08:40", "2025-03-03 08:47");
        Digitar(a, 3, "2025-03-03 09:45", "2025-03-03 09:50");
        b = Viagem(3, 4);
        // b has its last stop alone: 2 minutes stopped and no first departure to measure from. Its
        // running time comes out as 0 - 2 = -2, a negative value the tests below expect.
        Digitar(b, 3, "2025-03-04 11:40", "2025-03-04 11:42");
        c = Viagem(4, 3);
        Digitar(c, 1, "", "2025-03-03 09:00");
    }
    // Covers the whole of March, so the three trips fall inside it, and leaves the trip kinds and
    // situations at their defaults, which let them through. It returns a fresh copy, so a test can
    // switch off one flag without touching the next case.
    TParametrosTemposParadaPercurso Periodo() const
    {
        TParametrosTemposParadaPercurso p;
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        return p;
    }
    // "description|group|company|trips stop prev/real/delay running prev/real/delay" per row.
    static QStringList Demo(TKyClientDataSet& d)
    {
        // Empty fields stay as empty text, so a blank row ends in the six spaces that join its
        // seven empty figures. That keeps it apart from a total whose figures are zero.
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList m;
            for (const char* f :
                 {"Viagem_Quantidade", "Parada_MinutosPrevisto", "Parada_MinutosRealizado", "Parada_MinutosAtraso",
                  "TempoTotal_MinutosPrevisto", "TempoTotal_MinutosRealizado", "TempoTotal_MinutosAtraso"})
                m << d.FieldByName(QLatin1String(f)).AsString();
            r << d.FieldByName("Linha_Descricao").AsString() + u'|' + d.FieldByName("Linha_GrupoID").AsString() + u'|'
                     + d.FieldByName("Linha_EmpresaNomeUsual").AsString() + u'|' + m.join(u' ');
        }
        return r;
    }
};

TEST_F(ParadaPercurso, LinhasComTotaisDeGrupoEmpresaEGeral)
{
    TKyClientDataSet d;
    // A line of another company's group without trips still closes its group and company.
    const std::vector<TLinhaParadaPercurso> linhas{{1, 1, QStringLiteral("ZZ GRUPO A"), QStringLiteral("VIACAO"), {}},
                                                   {2, 2, QStringLiteral("ZZ GRUPO B"), QStringLiteral("VIACAO"), {}},
                                                   {3, 3, QStringLiteral("ZZ GRUPO C"), QStringLiteral("OUTRA"), {}}};
    int passos = 0;
    // The callback runs once for each entry of the list, with or without trips: the third has none
    // and still makes the count 3.
    ProcessarTemposParadaPercurso(d, C(), Periodo(), linhas, [&] { ++passos; });
    EXPECT_EQ(passos, 3);
    EXPECT_EQ(Demo(d), (QStringList{"ORIGEM x DESTINO||VIACAO|2 5 14 9 200 96 -104",
                                    "TOTAL VIACAO ZZ GRUPO A|1|VIACAO|2 5 14 9 200 96 -104", "|0|VIACAO|      ",
                                    "ORIGEM x DESTINO||VIACAO|1 0 0 0 100 100 0",
                                    "TOTAL VIACAO ZZ GRUPO B|2|VIACAO|1 0 0 0 100 100 0", "|0|VIACAO|      ",
                                    "TOTAL DA EMPRESA VIACAO|0||3 5 14 9 300 196 -104", "|0|VIACAO|      ",
                                    "TOTAL OUTRA ZZ GRUPO C|3|OUTRA|0 0 0 0 0 0 0", "|0|OUTRA|      ",
                                    "TOTAL DA EMPRESA OUTRA|0||0 0 0 0 0 0 0", "|0|OUTRA|      ",
                                    "TOTAL GERAL|0|TOTAL GERAL|3 5 14 9 300 196 -104"}));
    // The row kinds' colours.
    EXPECT_TRUE(CorParadaPercurso(Variant(1), QStringLiteral("VIACAO")).Negrito);
    EXPECT_FALSE(CorParadaPercurso(Variant(1), QStringLiteral("VIACAO")).Fundo);
    // The row kind is read from the group id and the company name together. Id 0 alone is not
    // enough: with an empty company it is a company total, with "TOTAL GERAL" the grand total, and
    // with a company's name the blank separator.
    EXPECT_EQ(CorParadaPercurso(Variant(0), QString()).G, 220);
    EXPECT_TRUE(CorParadaPercurso(Variant(0), QStringLiteral("TOTAL GERAL")).FonteBranca);
    EXPECT_FALSE(CorParadaPercurso(Variant(0), QStringLiteral("VIACAO")).Negrito) << "a blank row";
    EXPECT_FALSE(CorParadaPercurso(Variant(), QStringLiteral("VIACAO")).Negrito) << "a line row";
}

TEST_F(ParadaPercurso, HorariosTiposESituacoesRestringem)
{
    TKyClientDataSet d;
    // Runs one line and gives its trips and running minutes. When no trip passes the filters there
    // is no line row and the first row is already a total, which is returned as an empty string.
    // An empty schedule list means no restriction.
    const auto linha1 = [&](TParametrosTemposParadaPercurso p, QList<int> horarios) {
        ProcessarTemposParadaPercurso(d, C(), p, {{1, 1, QStringLiteral("G"), QStringLiteral("E"), horarios}});
        d.First();
        return d.FieldByName("Linha_Descricao").AsString().startsWith(QLatin1String("TOTAL"))
                   ? QString()
                   : d.FieldByName("Viagem_Quantidade").AsString() + u' '
                         + d.FieldByName("TempoTotal_MinutosRealizado").AsString();
    };
    EXPECT_EQ(linha1(Periodo(), {3}), QStringLiteral("1 -2")) << "only the 10:00 schedule, no first entry";
    TParametrosTemposParadaPercurso p = Periodo();
    p.Normal = false;
    EXPECT_EQ(linha1(p, {}), QString()) << "no normal trip";
    p = Periodo();
    p.Direta = false;
    EXPECT_EQ(linha1(p, {}), QString()) << "only intermediate trips";
    // A trip whose last stop was taken out ends at its last active stop and is suppressed.
    Exec(QStringLiteral("UPDATE ViagemItem SET Ativa = 0 WHERE Viagem_Id = :V AND ComplementoRota_Id = 3"), {{"V", b}});
    p = Periodo();
    // With b's last stop inactive, its 2 minutes no longer count and its running time goes from -2
    // to 0. The line therefore gives 98 + 0 = 98, still with two trips.
    EXPECT_EQ(linha1(p, {}), QStringLiteral("2 98")) << "its entry at the inactive stop counts nothing";
    p.Suprimida = false;
    EXPECT_EQ(linha1(p, {}), QStringLiteral("1 98"));
    Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, 'Cancelada', "
                        "CURRENT_DATE)"),
         {{"V", a}});
    // The parameters start afresh here because b is still suppressed from the update above and has
    // to be let through again. With a cancelled and left out, b alone remains, with 0 minutes.
    p = Periodo();
    p.Cancelada = false;
    EXPECT_EQ(linha1(p, {}), QStringLiteral("1 0"));
}

TEST_F(ParadaPercurso, ViagensDaLinhaComTotalETrechoDaViagem)
{
    TKyClientDataSet v;
    // The returned count is of trips only. The dataset holds one row more, the "TOTAL", which is
    // there even when the count is 0.
    EXPECT_EQ(CarregarViagensTemposParadaPercurso(v, C(), Periodo(), QStringLiteral("00100")), 2);
    QStringList r;
    for (v.First(); !v.Eof(); v.Next())
        r << v.FieldByName("Descricao").AsString() + u' ' + v.FieldByName("HoraSaida").AsString().left(5) + u' '
                 + v.FieldByName("Parada_MinutosAtraso").AsString() + u' '
                 + v.FieldByName("TempoTotal_MinutosAtraso").AsString();
    // Trip a stops 12 minutes against 5 and runs 98 against 100, giving 7 and -2. Trip b stops 2
    // against 0 and runs -2 against 100, giving 2 and -102. The total, 9 and -104, has to agree
    // with the line's row in the main statement.
    EXPECT_EQ(r, (QStringList{"ORIGEM x DESTINO 08:00 7 -2", "ORIGEM x DESTINO 10:00 2 -102", "TOTAL  9 -104"}));
    // An empty code or date finds nothing: the "TOTAL" row alone, with zeros; a hostile code too.
    for (const QString& codigo : {QString(), QStringLiteral("' OR '1'='1")}) {
        EXPECT_EQ(CarregarViagensTemposParadaPercurso(v, C(), Periodo(), codigo), 0);
        EXPECT_EQ(v.RecordCount(), 1);
        EXPECT_EQ(v.FieldByName("TempoTotal_MinutosPrevisto").AsInteger(), 0);
    }
    TParametrosTemposParadaPercurso semData = Periodo();
    semData.DataFinal = TDateTime();
    EXPECT_EQ(CarregarViagensTemposParadaPercurso(v, C(), semData, QStringLiteral("00100")), 0);

    // Coach 1001 from the first stop, driver A from the first stop to the last.
    Exec(QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (2, '0101')"));
    // The coach is recorded at the first stop only, yet it is expected at the later ones too: an
    // assignment holds until the end of the trip when no other follows.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I, 1)"), {{"I", Item(a, 1)}});
    Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                        " VALUES (:O, :D, 2)"),
         {{"O", Item(a, 1)}, {"D", Item(a, 3)}});
    auto q = KyOpenQuery(C(), SqlTrechoViagemParadaPercurso(), {{"Viagem_Id", a}});
    QStringList t;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList l;
        for (const char* f : {"Digitado", "Seccionamento_Codigo", "Parada_MinutosPrevisto", "Parada_MinutosRealizado",
                              "Parada_MinutosAtraso", "ChegadaDetalhes", "SaidaDetalhes"})
            l << q->FieldByName(QLatin1String(f)).AsString();
        t << l.join(u'|');
    }
    // The first stop has no arrival details and the last no departure details, since the trip
    // neither arrives at the one nor leaves the other.
    EXPECT_EQ(t, (QStringList{"Sim|0001|0|0|0||1001 - VIACAO ( MOT A )",
                              "Sim|0002|5|7|2|1001 - VIACAO ( MOT A )|1001 - VIACAO ( MOT A )",
                              "Sim|0003|0|5|5|1001 - VIACAO ( MOT A )|"}));
    // A stop without an entry takes its planned stop minutes.
    q = KyOpenQuery(C(), SqlTrechoViagemParadaPercurso(), {{"Viagem_Id", c}});
    // c has an entry at its first stop only, so its last row is one that nobody typed.
    q->Last();
    EXPECT_EQ(q->FieldByName("Digitado").AsString(), QStringLiteral("Não"));
}

TEST_F(ParadaPercurso, TelaExigeGrupoTotalizaEAbreAsViagens)
{
    TFDemoTemposParadaPercurso* f = ExibirDemoTemposParadaPercurso();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de tempos de parada e percurso"));
    auto* horarios = f->findChild<QGroupBox*>(QStringLiteral("grpHorarioPorLinha"));
    ASSERT_NE(horarios, nullptr);
    EXPECT_EQ(horarios->title(), QStringLiteral("Horários por grupo de linhas"));
    f->edtDataSaidaInicial->setText(QString());
    // The checks run when the page is left forward, and Erro hands back the message raised, or
    // nullopt when the page change goes through. Each refusal is tried before the value is
    // corrected.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->Linhas->pagGrupoLinha); }),
              QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    f->edtDataSaidaInicial->setText(QStringLiteral("31/03/2025"));
    f->edtDataSaidaFinal->setText(QStringLiteral("01/03/2025"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->Linhas->pagGrupoLinha); }),
              QStringLiteral("Período inválido."));
    f->edtDataSaidaInicial->setText(QStringLiteral("01/03/2025"));
    f->edtDataSaidaFinal->setText(QStringLiteral("31/03/2025"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->Linhas->pagGrupoLinha); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }),
              QStringLiteral("É obrigatório informar o grupo de linha."));
    // Fills the page's list directly instead of going through its search. The group brings two
    // lines, which is why the list holds 2 records further down.
    AdicionarLinhasGrupo(*f->Linhas->cdsGrupoLinha, C(), {2, QStringLiteral("ZZ GRUPO B"), "00001", "VIACAO"});
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(Demo(*f->cdsDemo).size(), 7) << "two lines, the group, the company, the grand total and two blanks";
    f->Assistente->setActivePage(f->Linhas->pagGrupoLinha);
    EXPECT_EQ(f->Linhas->cdsGrupoLinha->RecordCount(), 2) << "the lists stay on the way back";

    // "Viagens" on the first line opens its trips; on a total row an empty line finds none.
    f->Assistente->setActivePage(f->pagResultado);
    f->cdsDemo->First();
    f->navViagens->click();
    auto* v = FindForm<TFDemoTemposParadaPercursoViagem>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Assistente->activePage(), v->pagViagem);
    EXPECT_EQ(v->edtLinha_Descricao->Text(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(v->cdsViagem->RecordCount(), 3);
    EXPECT_EQ(v->lblViagemQtd->text(), QStringLiteral("2 viagen(s)"));
    EXPECT_TRUE(v->navViagemTrecho->isEnabled());
    f->cdsDemo->Last();
    f->navViagens->click();
    // The second click reloads the window already open, so v stays valid and its list drops from 3
    // records to the "TOTAL" alone.
    EXPECT_EQ(FindForm<TFDemoTemposParadaPercursoViagem>(), v) << "one instance";
    EXPECT_EQ(v->cdsViagem->RecordCount(), 1);
    EXPECT_EQ(v->cdsViagem->FieldByName("Descricao").AsString(), QStringLiteral("TOTAL"));
    // A code that names no line is refused on its edit.
    v->Assistente->setActivePage(v->pagMestre);
    v->edtLinha_Codigo->setText(QStringLiteral("'; DROP TABLE Linha; --"));
    EXPECT_EQ(Erro([&] { v->Assistente->setActivePage(v->pagViagem); }),
              QStringLiteral("Linha não cadastrada ou indisponível: '; DROP TABLE Linha; --"));
}

} // namespace
} // namespace operacional
