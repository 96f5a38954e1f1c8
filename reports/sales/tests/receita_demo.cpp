// The gross revenue statement without its form: the comparison period and its checks, the rows
// per line with the group, company and overall totals, each filter (schedules, agencies, line
// type, direction, company, authority, hostile codes), a cancelled build, and the two sales
// routines against the statement's grouped figures.

#include "receita_apoio.h"

#include "ComparacaoVendas.h"
#include "Exception.h"
#include "ListasSelecao.h"

#include <functional>

namespace receita {
namespace {

TEST(PeriodoComparado, SameDaysOfTheYearWithTheLeapDayMoved)
{
    struct Caso {
        TPeriodoVenda Periodo;
        int Ano;
        TPeriodoVenda Esperado;
    };
    // A leap day moves to the 28th when the other year has none and stays the 29th when both years
    // have it. The 28th is never stretched to the 29th: February 2025 against 2024 ends on 28
    // February 2024.
    for (const Caso& c : std::initializer_list<Caso>{
             // A leap day at the start, at the end, a whole month, February in both years.
             {{Dia(2024, 2, 29), Dia(2024, 3, 31)}, 2023, {Dia(2023, 2, 28), Dia(2023, 3, 31)}},
             {{Dia(2024, 2, 1), Dia(2024, 2, 29)}, 2021, {Dia(2021, 2, 1), Dia(2021, 2, 28)}},
             {{Dia(2025, 3, 1), Dia(2025, 3, 31)}, 2024, {Dia(2024, 3, 1), Dia(2024, 3, 31)}},
             {{Dia(2025, 2, 1), Dia(2025, 2, 28)}, 2024, {Dia(2024, 2, 1), Dia(2024, 2, 28)}},
             {{Dia(2028, 2, 29), Dia(2028, 2, 29)}, 2024, {Dia(2024, 2, 29), Dia(2024, 2, 29)}},
         }) {
        const TPeriodoVenda r = PeriodoComparado(c.Periodo, c.Ano);
        EXPECT_EQ(r.Inicial, c.Esperado.Inicial) << c.Ano;
        EXPECT_EQ(r.Final, c.Esperado.Final) << c.Ano;
    }
    const TPeriodoVenda p{Dia(2025, 2, 1), Dia(2025, 2, 28)};
    // The same year is refused as well as a later one; only an earlier year passes, and
    // std::nullopt means there is no objection.
    EXPECT_EQ(VerificarAnoReceitaBruta(p, 2025),
              QStringLiteral("O ano de comparação deve ser menor que o ano do período de venda."));
    EXPECT_EQ(VerificarAnoReceitaBruta(p, 2026),
              QStringLiteral("O ano de comparação deve ser menor que o ano do período de venda."));
    EXPECT_EQ(VerificarAnoReceitaBruta(p, 2024), std::nullopt);
    // Crossing a year end has its own message, separate from the one for a period whose end comes
    // before its start. A single day is a valid period.
    EXPECT_EQ(VerificarPeriodoReceitaBruta({Dia(2024, 12, 1), Dia(2025, 1, 31)}),
              QStringLiteral("A data inicial e final devem pertencer ao mesmo ano."));
    EXPECT_EQ(VerificarPeriodoReceitaBruta({Dia(2025, 2, 2), Dia(2025, 2, 1)}), QStringLiteral("Período inválido."));
    EXPECT_EQ(VerificarPeriodoReceitaBruta({Dia(2025, 2, 1), Dia(2025, 2, 1)}), std::nullopt);
}

TEST(PercentualDiferenca, NoFigureForAZeroBase)
{
    struct Caso {
        double Anterior, Atual, Esperado;
    };
    // The change is measured against the earlier figure: 100 to 150 is 50, and 10 to 5 is -50.
    // From 0 to 12 there is no base to divide by, and the result is 0.
    for (const Caso& c : std::initializer_list<Caso>{{0, 12, 0}, {100, 150, 50}, {10, 5, -50}, {3, 3, 0}}) {
        EXPECT_DOUBLE_EQ(PercentualDiferenca(c.Anterior, c.Atual), c.Esperado) << c.Anterior << " " << c.Atual;
        // The overload for Currency must give the same percentages as the one for double.
        EXPECT_DOUBLE_EQ(PercentualDiferenca(Currency::fromDouble(c.Anterior), Currency::fromDouble(c.Atual)),
                         c.Esperado);
    }
}

// Googletest builds a new fixture object for each test, so the dataset starts without rows or
// fields every time.
class ReceitaDemo : public Receita {
protected:
    TKyClientDataSet demo;
};

TEST_F(ReceitaDemo, RowsPerLineWithGroupCompanyAndGrandTotals)
{
    VendasFevereiro();
    ProcessarDemoReceitaBruta(demo, C(), Fevereiro());
    // 00300 sold only in the comparison year: no row, and its figures in no total.
    EXPECT_EQ(Linhas(demo), (QStringList{
                                "0|00100|JOINVILLE x CURITIBA|2|161|1|100|100|61",
                                "0|00200|JOINVILLE x SAO BENTO|1|30|0|0|0|0",
                                "1||TOTAL VIA A GRUPO A|3|191|1|100|200|91",
                                "2||||||||",
                                "2||||||||",
                                "1||TOTAL VIA B GRUPO B|0|0|0|0|0|0",
                                "2||||||||",
                                "2||TOTAL GERAL|3|191|1|100|200|91",
                            }));
    // The split of the revenue, and the company's row at the change of company.
    demo.First();
    // The fare column also takes in insurance and ferry: 100 + 50 + 2 + 1 = 153. With toll 5 and
    // boarding fee 3 kept apart, the three columns add up to the total of 161.
    EXPECT_EQ(demo.FieldByName("Receita_Tarifa").AsCurrency(), Currency(153));
    EXPECT_EQ(demo.FieldByName("Receita_Pedagio").AsCurrency(), Currency(5));
    EXPECT_EQ(demo.FieldByName("Receita_TaxaEmbarque").AsCurrency(), Currency(3));
    EXPECT_EQ(demo.FieldByName("Linha_EmpresaNomeUsual").AsString(), QStringLiteral("VIA A"));
    // Record numbers start at 1, so 5 is the second of the two blank rows between the groups, the
    // one that already carries the next company. Record 6 is the total of group B.
    demo.setRecNo(5);
    EXPECT_EQ(demo.FieldByName("Linha_EmpresaNomeUsual").AsString(), QStringLiteral("VIA B"));
    demo.setRecNo(6);
    EXPECT_EQ(demo.FieldByName("Linha_GrupoID").AsInteger(), 2);
}

TEST_F(ReceitaDemo, EachFilterNarrowsTheTickets)
{
    VendasFevereiro();
    // 00100's ticket of the 3rd goes on the 08:00 departure of a confirmed trip; the one of the
    // 28th on a departure without a trip. The 10:00 schedule takes neither.
    KyExecSQL(C(), QStringLiteral("INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida, Confirmado) VALUES"
                                  " (1, '2025-02-03', '08:00', 1), (2, '2025-02-28', '10:00', 1)"));
    Vender({.Linha = "00100", .Venda = Dia(2025, 2, 5), .Tarifa = 20, .Agencia = "0002", .Sentido = "2"});
    struct Caso {
        const char* Nome;
        std::function<void(TParametrosReceitaBruta&)> Ajuste;
        QStringList Esperado; // "code|count|total" of the line rows
    };
    const auto so1 = [](TParametrosReceitaBruta& p, QList<int> h) {
        p.Linhas = {Linha(1, 1)};
        p.Linhas[0].Horarios = h;
    };
    // By schedule only the ticket of the 3rd is left, with 110: those of the 5th and the 28th have
    // no 08:00 trip on their day. Estadual finds 00200, which stays within one state, and Federal
    // finds 00100, which crosses into another. A ticket on direction 1 follows its line's own
    // Sentido, so the one of 00200 counts as Sul, while direction 2 of 00100 turns from Norte to
    // Sul.
    for (const Caso& c : std::vector<Caso>{
             {"nothing", [](auto&) {}, {"00100|3|181", "00200|1|30"}},
             {"schedule 08:00", [&](auto& p) { so1(p, {1}); }, {"00100|1|110"}},
             {"both schedules",
              [&](auto& p) {
                  so1(p, {1, 2});
              },
              {"00100|1|110"}},
             {"agency 0002", [](auto& p) { p.Agencias = {2}; }, {"00100|1|20"}},
             {"Estadual", [](auto& p) { p.Linha_Tipo = QStringLiteral("Estadual"); }, {"00200|1|30"}},
             {"Federal", [](auto& p) { p.Linha_Tipo = QStringLiteral("Federal"); }, {"00100|3|181"}},
             // 00100 runs north on its direction 1; 00200 south on its 2.
             {"Norte", [](auto& p) { p.Viagem_Sentido = QStringLiteral("Norte"); }, {"00100|2|161"}},
             {"Sul", [](auto& p) { p.Viagem_Sentido = QStringLiteral("Sul"); }, {"00100|1|20", "00200|1|30"}},
             {"authority 2", [](auto& p) { p.PoderConcedente_Id = 2; }, {"00200|1|30"}},
             {"company 00001",
              [](auto& p) { p.Empresa_Codigo = QStringLiteral("00001"); },
              {"00100|3|181", "00200|1|30"}},
         }) {
        // Parameters start afresh for every case, so one filter does not carry over into the next.
        TParametrosReceitaBruta p = Fevereiro();
        c.Ajuste(p);
        ProcessarDemoReceitaBruta(demo, C(), p);
        QStringList r;
        // Only rows with break 0 are lines; the totals and blank rows are skipped.
        for (demo.First(); !demo.Eof(); demo.Next())
            if (demo.FieldByName("Quebra_Grupo").AsInteger() == 0)
                r << demo.FieldByName("Linha_Codigo").AsString() + u'|' + demo.FieldByName("QtdPassagem").AsString()
                         + u'|' + demo.FieldByName("Receita_Total").AsString();
        EXPECT_EQ(r, c.Esperado) << c.Nome;
    }
    // Hostile codes are values: nothing found, no SQL error.
    for (const char* codigo : {"0'1", "0\\", "%"}) {
        TParametrosReceitaBruta p = Fevereiro();
        p.Empresa_Codigo = QString::fromLatin1(codigo);
        EXPECT_EQ(kyforms::Erro([&] { ProcessarDemoReceitaBruta(demo, C(), p); }),
                  QStringLiteral("Nenhum registro encontrado."))
            << codigo;
        // The dataset still held the rows of the previous build, so a build that finds nothing
        // must clear them and not leave old figures on show.
        EXPECT_TRUE(demo.IsEmpty());
    }
}

TEST_F(ReceitaDemo, ACancelledBuildLeavesNoRows)
{
    VendasFevereiro();
    // A complete build comes first, so there are rows that the cancelled one has to clear.
    ProcessarDemoReceitaBruta(demo, C(), Fevereiro());
    ASSERT_FALSE(demo.IsEmpty());
    // Cancelled at the second line: the first line's row is not left as the statement.
    int passos = 0;
    // The last argument is called back as the build goes along. Throwing EAbort on its second call
    // stops the work halfway, and Erro reports that exception as "(abort)".
    EXPECT_EQ(kyforms::Erro([&] {
                  ProcessarDemoReceitaBruta(demo, C(), Fevereiro(), [&] {
                      if (++passos == 2)
                          throw EAbort();
                  });
              }),
              QStringLiteral("(abort)"));
    EXPECT_TRUE(demo.IsEmpty());
    EXPECT_EQ(demo.FieldCount(), 18) << "the fields stay for the next build";
}

TEST_F(ReceitaDemo, AllRoadLinesAddedInTheirOwnGroup)
{
    TKyClientDataSet lista;
    // The list has to be prepared before lines are added to it.
    PrepararListaLinhas(lista);
    // Three of the four lines in the fixture qualify; 00400 is of type Fretamento.
    EXPECT_EQ(AdicionarLinhasComReceita(lista, C()), 3) << "the charter line is left out";
    // A second call on the same list must recognise the lines already there and return 0, the
    // number newly added.
    EXPECT_EQ(AdicionarLinhasComReceita(lista, C()), 0) << "each line once";
    QStringList r;
    for (lista.First(); !lista.Eof(); lista.Next())
        r << lista.FieldByName("Codigo").AsString() + u'|' + lista.FieldByName("Grupo_Id").AsString() + u'|'
                 + lista.FieldByName("Grupo_Descricao").AsString() + u'|'
                 + lista.FieldByName("Grupo_EmpresaNomeUsual").AsString();
    // The lines lose their own groups and share one with Id 0, but each keeps its company, so
    // 00300 still shows VIA B.
    EXPECT_EQ(r, (QStringList{"00100|0|DE LINHAS COM RECEITA|VIA A", "00200|0|DE LINHAS COM RECEITA|VIA A",
                              "00300|0|DE LINHAS COM RECEITA|VIA B"}));
}

TEST_F(ReceitaDemo, SalesRoutinesAgreeWithTheGroupedFigures)
{
    VendasFevereiro();
    // A requisitioned, a returned ticket and a discount on one of the valid ones.
    Vender({.Linha = "00100", .Venda = Dia(2025, 2, 4), .Tarifa = 10, .TipoBilh = "02"});
    // Both tickets differ from the ordinary ones in a single respect, type 02 or situation D, so
    // each flag of the routines removes exactly one of them.
    Vender({.Linha = "00100", .Venda = Dia(2025, 2, 4), .Tarifa = 8, .SitBilh = "D"});
    // Puts a discount of 4 on the ticket of the 3rd. Its key is copied from the ticket with the
    // padding of Modelo and Serie trimmed off.
    KyExecSQL(C(), QStringLiteral(
                       "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                       " ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete, 'X', 4 FROM RoDaz.MVDQA50"
                       " WHERE Venda = '2025-02-03'"));
    // The statement counts returned and requisitioned tickets with fee and toll, no discounts.
    TParametrosReceitaBruta p = Fevereiro();
    p.Linhas = {Linha(1, 1)};
    ProcessarDemoReceitaBruta(demo, C(), p);
    demo.First();
    const int qtd = demo.FieldByName("QtdPassagem").AsInteger();
    const Currency total = demo.FieldByName("Receita_Total").AsCurrency();
    // Four tickets: 110 + 51 + 10 + 8 = 179. These are assertions because the comparisons below
    // take both figures as their reference.
    ASSERT_EQ(qtd, 4);
    ASSERT_EQ(total, Currency(179));

    // Company and agency are fixed at 00001 and 0001, and the dates cover February 2025. The last
    // two flags choose whether requisitioned and returned tickets count.
    const auto qtdFunc = [](const char* linha, const char* tipo, bool req, bool dev) {
        return KyScalar(C(),
                        QStringLiteral("SELECT Func_QtdPassagemVendida('00001', '0001', :L, :T, '20250201', '20250228',"
                                       " :R, :D)"),
                        {{"L", QString::fromLatin1(linha)}, {"T", QString::fromLatin1(tipo)}, {"R", req}, {"D", dev}})
            .toInt();
    };
    const auto receitaFunc = [](bool req, bool dev, bool taxa, bool pedagio, bool desconto) {
        return KyScalar(C(),
                        QStringLiteral("SELECT Func_ReceitaPassagemVendida('00001', '0001', '00100', '', '20250201',"
                                       " '20250228', :R, :D, :T, :P, :X)"),
                        {{"R", req}, {"D", dev}, {"T", taxa}, {"P", pedagio}, {"X", desconto}})
            .toCurrency();
    };
    EXPECT_EQ(qtdFunc("00100", "", true, true), qtd);
    // The statement corresponds to every flag set except the discount, so this combination must
    // give the same 179.
    EXPECT_EQ(receitaFunc(true, true, true, true, false), total);
    // Each flag on its own.
    EXPECT_EQ(qtdFunc("00100", "", false, true), 3);
    EXPECT_EQ(qtdFunc("00100", "", true, false), 3);
    EXPECT_EQ(qtdFunc("00100", "", false, false), 2);
    // Each line changes one flag and moves the 179 by one known amount: 10 without the
    // requisitioned ticket, 8 without the returned one, 3 without the fee, 5 without the toll, and
    // 4 once the discount is taken off.
    EXPECT_EQ(receitaFunc(false, true, true, true, false), Currency(169));
    EXPECT_EQ(receitaFunc(true, false, true, true, false), Currency(171));
    EXPECT_EQ(receitaFunc(true, true, false, true, false), Currency(176));
    EXPECT_EQ(receitaFunc(true, true, true, false, false), Currency(174));
    EXPECT_EQ(receitaFunc(true, true, true, true, true), Currency(175));
    // Line, type and agency.
    EXPECT_EQ(qtdFunc("", "", true, true), 5);
    EXPECT_EQ(qtdFunc("", "Estadual", true, true), 1);
    // Line and type apply together: 00100 runs from SC to PR, so it has no Estadual tickets.
    EXPECT_EQ(qtdFunc("00100", "Estadual", true, true), 0);
    // No ticket of February 2024 was sold at agency 0002, and the routine must then return 0.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_QtdPassagemVendida('', '0002', '', '', '20240201', '20240229', "
                                           "1, 1)"))
                  .toInt(),
              0);
    // A NULL argument does not filter, so all three tickets of February 2024 count: two of 00100,
    // including the one of the 29th, and one of 00300 from the other company.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_QtdPassagemVendida(NULL, NULL, NULL, NULL, '20240201',"
                                           " '20240229', 1, 1)"))
                  .toInt(),
              3);
}

} // namespace
} // namespace receita
