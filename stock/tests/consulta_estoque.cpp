// The stock queries on the private server: the runs by product and by agency with their groups
// and totals, the used and unused stretches of a run and the three prints made of them, the
// stock of one AIDF, the inventory ledger's statement, and the ticket books report's parameters.

#include "ConsultasEstoque.h"
#include "Exception.h"
#include "Formats.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Each test seeds rows on the test database with the base fixture's helpers, calls the query
// functions of estoque with the connection from C(), and flattens the result into one string for a
// single comparison. The order of rows, the grouping and the padding are therefore checked along
// with the values. A run list from EstoqueIntervalo is the input of the later stages:
// AgruparIntervalos turns it into groups with totals, and RelatorioTrechos splits it into used and
// unused stretches. The remaining tests cover the AIDF stock, the inventory statement and the
// ticket books parameters.
class ConsultaEstoque : public EstoqueTeste {
protected:
    // The base fixture runs first, then product 4 (CNS) and its printed-form row are added.
    // Together with BPR it gives the query by product two groups to keep apart.
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id) VALUES"
                           " (4, 'CNS', 'VALE', 'Impresso', 10, 1)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo) VALUES (4, 1, 2, 'Alp', 'Normal')"),
        });
    }

    // Writes each group as its head, its runs and its total, as in "BPR 1-50,101-150 =100". The
    // flag only picks which head field is printed, so it has to match the one given to
    // AgruparIntervalos. The total is the group's own, not a sum made here.
    static QString Grupos(const std::vector<estoque::TGrupoIntervalo>& g, bool agencia)
    {
        QStringList r;
        for (const auto& x : g) {
            QStringList i;
            for (const auto& y : x.Intervalos)
                i << QStringLiteral("%1-%2").arg(y.NumeroInicial).arg(y.NumeroFinal);
            r << (agencia ? x.Cabeca.Agencia_Nome : x.Cabeca.Produto_Codigo) + QLatin1Char(' ')
                     + i.join(QLatin1Char(',')) + QStringLiteral(" =%1").arg(x.Total);
        }
        return r.join(QLatin1Char('|'));
    }
};

TEST_F(ConsultaEstoque, IntervalosPorProdutoEPorAgencia)
{
    // BPR has a gap from 51 to 100 at the first section and a third run at the agency under holder
    // 31. The last line marks CNS 6 to 10 as used, because Numero > 5 gives 1 for them and 0 for 1
    // to 5.
    Numeros(kBPR, 1, 50, kMatriz);
    Numeros(kBPR, 101, 150, kMatriz);
    Numeros(kBPR, 1001, 1050, kAgencia, QStringLiteral("Pessoa_Id_Funcionario = 31"));
    Numeros(4, 1, 10, kMatriz, QStringLiteral("Utilizado = (Numero > 5)"));
    estoque::TFiltroIntervalo f;
    f.Seccionamento_Codigo = QStringLiteral("0001");
    const auto porProduto = estoque::EstoqueIntervalo(C(), f, false);
    // With Utilizado unset the used half of CNS does not split its run, so 1-10 stays whole. BPR
    // totals 50 + 50 = 100, and 1001-1050 is left out because it belongs to the other section.
    EXPECT_EQ(Grupos(estoque::AgruparIntervalos(porProduto, false), false),
              QStringLiteral("BPR 1-50,101-150 =100|CNS 1-10 =10"));
    // The fatal check comes first because front() on an empty vector is undefined. A number
    // without an expiry date yields the blank date mask, not an empty string.
    ASSERT_FALSE(porProduto.empty());
    EXPECT_EQ(porProduto.front().Validade, QStringLiteral("  /  /    "));
    // False differs from unset: now only unused numbers count, and CNS shrinks from 1-10 to 1-5.
    f.Utilizado = false;
    EXPECT_EQ(Grupos(estoque::AgruparIntervalos(estoque::EstoqueIntervalo(C(), f, false), false), false),
              QStringLiteral("BPR 1-50,101-150 =100|CNS 1-5 =5"));

    // A new filter, so neither the section nor the used flag of the earlier queries narrows this
    // one.
    estoque::TFiltroIntervalo holder;
    holder.Funcionario_Codigo = QStringLiteral("000031");
    EXPECT_EQ(Grupos(estoque::AgruparIntervalos(estoque::EstoqueIntervalo(C(), holder, false), false), false),
              QStringLiteral("BPR 1001-1050 =50"))
        << "the holder's stock in every section";

    // The query, the grouping and Grupos all take true here. Section 0002 is expected before 0001,
    // so the groups do not come in section code order.
    estoque::TFiltroIntervalo produto;
    produto.Produto_Codigo = QStringLiteral("BPR");
    EXPECT_EQ(Grupos(estoque::AgruparIntervalos(estoque::EstoqueIntervalo(C(), produto, true), true), true),
              QStringLiteral("AGÊNCIA CENTRO 1001-1050 =50|MATRIZ 1-50,101-150 =100"));
    // The holder and used texts are printed as given: both rows carry them although the filter
    // sets neither. Each agency gives one row per product, so MATRIZ shows 100 for its two runs.
    const auto relatorio =
        estoque::RelatorioEstoqueAgencia(C(), produto, QStringLiteral("000031 UM"), {QStringLiteral("Sim")});
    EXPECT_EQ(Linhas(*relatorio, {"Seccionamento", "Produto", "Quantidade", "Funcionario", "Utilizado"}),
              QStringLiteral("0002 - AGÊNCIA CENTRO/BPR - BILHETE RODOVIÁRIO/50/000031 UM/Sim|"
                             "0001 - MATRIZ/BPR - BILHETE RODOVIÁRIO/100/000031 UM/Sim"));
}

// A run 1 to 100 with 1-40 and 61-70 used and 50 cancelled; a run 201 to 210 with none used.
TEST_F(ConsultaEstoque, Trechos)
{
    Numeros(kBPR, 1, 100, kMatriz,
            QStringLiteral("Utilizado = (Numero <= 40 OR Numero BETWEEN 61 AND 70),"
                           " Cancelado = (Numero = 50)"));
    Numeros(kBPR, 201, 210, kMatriz);
    const auto texto = [](const std::vector<estoque::TTrecho>& t) {
        QStringList r;
        for (const auto& x : t)
            r << x.Intervalo() + QLatin1Char(' ') + x.Tipo() + QLatin1Char(' ') + QString::number(x.Quantidade());
        return r.join(QLatin1Char('|'));
    };
    // The cancelled number 50 does not break the unused stretch: 41-60 still counts 60 - 41 + 1 =
    // 20. The four stretches add up to the whole run, 40 + 20 + 10 + 30 = 100.
    EXPECT_EQ(texto(estoque::Trechos(C(), QStringLiteral("BPR"), 1, 100)),
              QStringLiteral("1-40 Usado 40|41-60 Não usado 20|61-70 Usado 10|71-100 Não usado 30"));
    EXPECT_EQ(texto(estoque::Trechos(C(), QStringLiteral("BPR"), 201, 210)), QStringLiteral("201-210 Não usado 10"));

    estoque::TFiltroIntervalo f;
    f.Seccionamento_Codigo = QStringLiteral("0001");
    const auto intervalos = estoque::EstoqueIntervalo(C(), f, false);
    ASSERT_EQ(intervalos.size(), 2u);
    // Rows are printed with their padding kept: the run and the stretch fill 13 characters from
    // the right, the quantity 10.
    const auto linhas = [&](estoque::TImpressaoTrechos tipo) {
        QStringList r;
        for (const auto& l : estoque::RelatorioTrechos(C(), QStringLiteral("0001-MATRIZ"), intervalos, tipo))
            r << QStringList{l.Produto, l.Estoque, l.Intervalo, l.Tipo, l.Quantidade}.join(QLatin1Char('/'));
        return r.join(QLatin1Char('|'));
    };
    // Only an unused stretch with used numbers after it is out of sequence. 41-60 qualifies
    // because 61-70 is used; 71-100 is the run's tail, and 201-210 has no used number at all.
    EXPECT_EQ(linhas(estoque::TImpressaoTrechos::ForaDeSequencia),
              QStringLiteral("BILHETE RODOVIÁRIO/        1-100/        41-60/Não usado/        20"));
    // The second stretch of the same run leaves product and stock empty, which is why its row
    // begins with two slashes.
    EXPECT_EQ(linhas(estoque::TImpressaoTrechos::Usados),
              QStringLiteral("BILHETE RODOVIÁRIO/        1-100/         1-40/Usado/        40|"
                             "//        61-70/Usado/        10"));
    // Five rows have four separators: four stretches from 1-100 and one from 201-210.
    EXPECT_EQ(linhas(estoque::TImpressaoTrechos::Intervalo).count(QLatin1Char('|')), 4) << "five stretches";
}

TEST_F(ConsultaEstoque, EstoqueAIDF)
{
    const int entrada = Entrada({{kBPR, 1, 100}});
    Exec(QStringLiteral("UPDATE EntradaEstoqueItem SET NumeroAIDF = 'A-77'"));
    Numeros(kBPR, 1, 100, kMatriz);
    // Ties the numbers to the entry whose item carries the AIDF, and moves 61 to 100 to section 2
    // so that one AIDF spans two sections.
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EntradaEstoque_Id = :E, Seccionamento_Id ="
                        " IF(Numero > 60, 2, 1)"),
         {{"E", entrada}});
    estoque::TFiltroAIDF f;
    f.Produto_Codigo = QStringLiteral("BPR");
    f.NumeroAIDF = QStringLiteral("A-77");
    const auto secoes = estoque::SeccionamentosAIDF(C(), f);
    ASSERT_EQ(secoes.size(), 2u);
    EXPECT_EQ(secoes[0].Seccionamento, QStringLiteral("0001 - MATRIZ"));
    // Each section returned by the first query is passed to the second, which lists only that
    // section's runs: 1-60 gives 60 and 61-100 gives 40.
    QStringList r;
    for (const auto& s : secoes)
        for (const auto& i : estoque::IntervalosAIDF(C(), f, s))
            r << QStringLiteral("%1:%2-%3=%4")
                     .arg(s.Seccionamento_Codigo)
                     .arg(i.NumeroInicial)
                     .arg(i.NumeroFinal)
                     .arg(i.Quantidade);
    EXPECT_EQ(r.join(QLatin1Char('|')), QStringLiteral("0001:1-60=60|0002:61-100=40"));
    f.NumeroAIDF = QStringLiteral("B-1");
    EXPECT_TRUE(estoque::SeccionamentosAIDF(C(), f).empty());
}

TEST_F(ConsultaEstoque, Inventario)
{
    // The parameter holds a comma-separated list. 0034 is its second entry, so a match on the
    // first entry or on the whole text would not be enough.
    Exec(QStringLiteral("UPDATE Parametro SET Valor = '0012,0034' WHERE Nome = 'SeccGeraInventarioEstoque'"));
    EXPECT_TRUE(estoque::GeraInventario(C(), QStringLiteral("0034")));
    EXPECT_FALSE(estoque::GeraInventario(C(), QStringLiteral("0056")));
    // The quantities are stored unsigned and Tipo tells the direction. The stored balances follow
    // from them: 100, then 100 - 10 = 90, then 90 + 5 = 95.
    Exec(QStringLiteral("INSERT INTO SeccionamentoInventario (Seccionamento_Id, DataRegistro, HoraRegistro, Tipo,"
                        " MovQtd, MovValor, EstoqueQtd, EstoqueValor) VALUES"
                        " (1, '2030-01-01', '08:00:00', 'Entrada', 100, 255, 100, 255),"
                        " (1, '2030-02-01', '09:00:00', 'Saída', 10, 25.5, 90, 229.5),"
                        " (1, '2030-02-02', '10:00:00', 'Entrada', 5, 12.75, 95, 242.25)"));
    // Quantidade is optional, and the dash keeps a row without a movement apart from a movement of
    // zero.
    const auto linhas = [](TDateTime i, TDateTime f) {
        QStringList r;
        for (const auto& l : estoque::Inventario(C(), QStringLiteral("0001"), i, f))
            r << QStringList{DateTimeToStr(l.DataHoraRegistro),
                             l.Tipo,
                             l.Quantidade ? QString::number(*l.Quantidade) : QStringLiteral("-"),
                             QString::number(l.SaldoQtd),
                             l.Valor,
                             FormatCurr(QStringLiteral("#,##0.00##"), l.SaldoValor)}
                     .join(QLatin1Char('/'));
        return r.join(QLatin1Char('|'));
    };
    // The last row before the period becomes the opening balance, with its own date and no
    // movement. Entries inside the period get C for an entry and D for an exit.
    EXPECT_EQ(linhas(TDateTime::fromDate(2030, 2, 1), TDateTime::fromDate(2030, 2, 28)),
              QStringLiteral("01/01/2030 08:00:00/Saldo anterior/-/100//255,00|"
                             "01/02/2030 09:00:00/Saída/10/90/25,50 D/229,50|"
                             "02/02/2030 10:00:00/Entrada/5/95/12,75 C/242,25"));
    // The final date takes in the whole day: the row at 08:00 on 1 January is found by a period
    // that ends on that date.
    EXPECT_EQ(linhas(TDateTime::fromDate(2029, 12, 1), TDateTime::fromDate(2030, 1, 1)),
              QStringLiteral("01/01/2030 08:00:00/Entrada/100/100/255,00 C/255,00"))
        << "the first row in the period, no balance before it";
    // An earlier balance of 95 exists, but a period without entries of its own is refused and does
    // not return just the opening row.
    EXPECT_EQ(Erro([&] { linhas(TDateTime::fromDate(2030, 3, 1), TDateTime::fromDate(2030, 3, 31)); }),
              QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(ConsultaEstoque, ParametrosTaloesVendidos)
{
    const auto nomes = [](const Params& p) {
        QStringList r;
        for (int i = 0; i < p.Count(); ++i)
            r << p[i].Name() + QLatin1Char('=') + p[i].AsString();
        return r.join(QLatin1Char('|'));
    };
    estoque::TFiltroTaloes f{QStringLiteral("00001"),
                             QString(),
                             QStringLiteral("ab"),
                             QStringLiteral("1"),
                             TDateTime::fromDate(2030, 1, 1),
                             TDateTime::fromDate(2030, 1, 31)};
    // The model is upper-cased and padded on the left to 10 characters, the series to 5. The empty
    // agency gives no parameter at all.
    EXPECT_EQ(nomes(estoque::ParametrosTaloesVendidos(f)),
              QStringLiteral("parEmpresa=00001|parModelo=        AB|parSerie=    1|parVendaIni=2030-01-01|"
                             "parVendaFim=2030-01-31"));
    // A filled agency takes its place between company and model, and a null final date drops
    // parVendaFim.
    f.Agencia = QStringLiteral("0002");
    f.VendaFinal = TDateTime();
    EXPECT_EQ(nomes(estoque::ParametrosTaloesVendidos(f)),
              QStringLiteral("parEmpresa=00001|parAgencia=0002|parModelo=        AB|parSerie=    1|"
                             "parVendaIni=2030-01-01"));
}

} // namespace
} // namespace estoqueTeste
