// The tickets per line statement: its rows per line and direction with the line and grand
// totals, the revenue with discounts and excess baggage, each filter, hostile codes, the
// breakdown by ticket type; and its form offscreen (checks, "Tipo" only on a line's row, the line
// list emptied on the way back).

#include "receita_apoio.h"

#include "DemoPasLinha.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "uAbridores.h"
#include "uDemoPasLinha.h"

#include <functional>

namespace receita {
namespace {

using kyforms::Erro;

// Fixture for the line statement. SetUp sells seven tickets, Marco gives the March 2025 parameters
// and Linhas_ flattens the resulting rows into strings to compare. The expected counts and
// revenues in the tests are sums over these tickets, so a ticket added or changed here moves them.
class Linhas : public Receita {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base one and googletest does not chain them, so it is
        // called explicitly, before the first ticket is sold.
        Receita::SetUp();
        // 00100 both ways (a discount of 4 on one, excess baggage on another, one open-dated of
        // RMD type 0002), 00200 one way; March 2025.
        Vender({.Linha = "00100", .Venda = Dia(2025, 3, 3), .Tarifa = 100, .Seguro = 2, .Pedagio = 5, .TaxaEmb = 3});
        // 50 + 1 + 10 = 61. The first ticket gives 100 + 2 + 5 + 3 - 4 = 106, so the way out of
        // 00100 comes to 167.
        Vender({.Linha = "00100", .Venda = Dia(2025, 3, 4), .Tarifa = 50, .Balsa = 1, .ExcBag = 10});
        // Sentido "2" is reported as "Volta", while tickets that leave it unset come out as "Ida".
        // Being both open-dated and of RMD type 0002, this ticket is the one left by either of
        // those two filters.
        Vender({.Linha = "00100",
                .Venda = Dia(2025, 3, 5),
                .Tarifa = 80,
                .Sentido = "2",
                .TipoRmd = "0002",
                .Marcada = false});
        // A ticket of zero fare still counts: the way back shows 2 tickets for a revenue of 80.
        Vender({.Linha = "00100", .Venda = Dia(2025, 3, 5), .Tarifa = 0, .TipoBilh = "11", .Sentido = "2"});
        // Its SitBilh keeps it out of the statement: five tickets of 00100 are sold in March, but
        // the line total says 4 and lacks the 70.
        Vender({.Linha = "00100", .Venda = Dia(2025, 3, 6), .Tarifa = 70, .SitBilh = "C"});
        Vender({.Linha = "00200", .Venda = Dia(2025, 3, 7), .Tarifa = 30, .Des = "0002"});
        // One day after the end of Marco's period, to check the upper bound.
        Vender({.Linha = "00200", .Venda = Dia(2025, 4, 1), .Tarifa = 30, .Des = "0002"});
        // The discount is tied to the ticket by copying its key columns, and the ticket is found
        // by its sale day. A second ticket sold on 3 March would get a discount as well.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete,"
                                 " Tipo, ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete, 'X', 4"
                                 " FROM RoDaz.MVDQA50 WHERE Venda = '2025-03-03'"));
    }
    static TParametrosPasLinha Marco()
    {
        // The filters stay at their defaults, under which the statement takes both lines, both
        // directions, and marked and open tickets alike.
        TParametrosPasLinha p;
        p.DataVenda_Inicial = Dia(2025, 3, 1);
        p.DataVenda_Final = Dia(2025, 3, 31);
        return p;
    }
    // "kind|code|description|direction|tickets|revenue".
    static QStringList Linhas_(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            // Quebra tells the row kinds apart: 0 is a line and direction, 1 a line total, 2 the
            // grand total. Totals have no code or direction, hence the empty places in "1||Total
            // da linha||4|247".
            for (const char* f :
                 {"Quebra", "Linha_Codigo", "Linha_Descricao", "Linha_Sentido", "QtdPassagem", "Receita"})
                c << d.FieldByName(f).AsString();
            r << c.join(u'|');
        }
        return r;
    }
    // Both are refilled by successive calls within a test: linha with one record per line and
    // direction, dados with those rows and the totals between them.
    TKyClientDataSet linha, dados;
};

TEST_F(Linhas, RowsPerLineAndDirectionWithTotals)
{
    ProcessarDemoPasLinha(linha, dados, C(), Marco());
    EXPECT_EQ(Linhas_(dados), (QStringList{
                                  "0|00100|JOINVILLE x CURITIBA|Ida|2|167",
                                  "0|00100|CURITIBA x JOINVILLE|Volta|2|80",
                                  "1||Total da linha||4|247",
                                  "0|00200|JOINVILLE x SAO BENTO|Ida|1|30",
                                  "1||Total da linha||1|30",
                                  "2||Total geral||5|277",
                              }));
    // Six rows in dados less two line totals and the grand total leave three.
    EXPECT_EQ(linha.RecordCount(), 3);

    // One filter case: Ajuste sets the filter on the March parameters and Esperado holds the rows
    // that must remain. In these cases a single line is left, and the rows then end at its total,
    // with no grand total.
    struct Caso {
        const char* Nome;
        std::function<void(TParametrosPasLinha&)> Ajuste;
        QStringList Esperado;
    };
    for (const Caso& c : std::vector<Caso>{
             {"open",
              [](auto& p) { p.Filtro = 2; },
              {"0|00100|CURITIBA x JOINVILLE|Volta|1|80", "1||Total da linha||1|80"}},
             {"marked, line 00200",
              [](auto& p) {
                  p.Filtro = 1;
                  p.Linha_Codigo = QStringLiteral("00200");
              },
              {"0|00200|JOINVILLE x SAO BENTO|Ida|1|30", "1||Total da linha||1|30"}},
             {"RMD type",
              [](auto& p) { p.TiposRmd = {QStringLiteral("0002")}; },
              {"0|00100|CURITIBA x JOINVILLE|Volta|1|80", "1||Total da linha||1|80"}},
             {"line list",
              [](auto& p) { p.Linhas = {2}; },
              {"0|00200|JOINVILLE x SAO BENTO|Ida|1|30", "1||Total da linha||1|30"}},
             {"authority",
              [](auto& p) { p.PoderConcedente_Id = 2; },
              {"0|00200|JOINVILLE x SAO BENTO|Ida|1|30", "1||Total da linha||1|30"}},
         }) {
        // Starting from a fresh Marco keeps the filter of one case from leaking into the next.
        TParametrosPasLinha p = Marco();
        c.Ajuste(p);
        ProcessarDemoPasLinha(linha, dados, C(), p);
        EXPECT_EQ(Linhas_(dados), c.Esperado) << c.Nome;
    }
    // A quote or a backslash would disturb a quoted SQL literal, and a percent sign would match
    // any company in a LIKE. They must be taken as plain codes that match nothing.
    for (const char* codigo : {"0'1", "0\\", "%"}) {
        TParametrosPasLinha p = Marco();
        p.Empresa_Codigo = QString::fromLatin1(codigo);
        EXPECT_EQ(Erro([&] { ProcessarDemoPasLinha(linha, dados, C(), p); }),
                  QStringLiteral("Nenhum registro encontrado."))
            << codigo;
        // The filter cases above left rows in dados, so this also shows that a search without
        // result does not keep the old ones.
        EXPECT_TRUE(dados.IsEmpty());
    }
}

TEST_F(Linhas, BreakdownByTicketTypeOfOneLineAndDirection)
{
    // The printed form of VIA A's tickets; a courtesy sub-kind would name them all "Cortesia".
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPR')",
        "INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1')",
        "INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (1, 'BPR1', 'BILHETE', 1)",
        "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo)"
        " VALUES (1, 1, 1, 'Passagem', 'Normal')",
    });
    TKyClientDataSet tipos;
    TiposPassagemLinha(tipos, C(), Marco(), QStringLiteral("00100"), QStringLiteral("Volta"));
    QStringList r;
    for (tipos.First(); !tipos.Eof(); tipos.Next())
        r << tipos.FieldByName("TipoPassagem").AsString() + u'|' + tipos.FieldByName("Quantidade").AsString() + u'|'
                 + tipos.FieldByName("Receita").AsString();
    // The same two tickets as the "Volta" row of the statement, 2 for 80, now split by type.
    EXPECT_EQ(r, (QStringList{"Idoso gratuita|1|0", "Normal|1|80"}));
    // The way out: the discount comes off, the excess baggage stays out of this revenue.
    TiposPassagemLinha(tipos, C(), Marco(), QStringLiteral("00100"), QStringLiteral("Ida"));
    // The fields are read without First(), so this relies on the call leaving the cursor on a row.
    // Both tickets fall into one type.
    EXPECT_EQ(tipos.FieldByName("Quantidade").AsInteger(), 2);
    EXPECT_EQ(tipos.FieldByName("Desconto").AsCurrency(), Currency(4));
    // Toll 5 of one ticket and ferry 1 of the other.
    EXPECT_EQ(tipos.FieldByName("Adicional").AsCurrency(), Currency(6));
    // The statement's 167 less the excess baggage of 10.
    EXPECT_EQ(tipos.FieldByName("Receita").AsCurrency(), Currency(157));
    KyExecSQL(C(), QStringLiteral("UPDATE ProdutoImpresso SET SubTipo = 'Cortesia'"));
    TiposPassagemLinha(tipos, C(), Marco(), QStringLiteral("00100"), QStringLiteral("Volta"));
    // The free ticket and the normal one now share a name and merge into one row.
    EXPECT_EQ(tipos.RecordCount(), 1);
    EXPECT_EQ(tipos.FieldByName("TipoPassagem").AsString(), QStringLiteral("Cortesia"));
    // Tickets of no printed-form product are not counted.
    KyExecSQL(C(), QStringLiteral("UPDATE Produto SET Pessoa_Id_Empresa = 2"));
    TiposPassagemLinha(tipos, C(), Marco(), QStringLiteral("00100"), QStringLiteral("Volta"));
    EXPECT_TRUE(tipos.IsEmpty());
}

TEST_F(Linhas, FormChecksTypeButtonAndLinesEmptiedOnTheWayBack)
{
    RegistrarDemoPasLinha();
    Abridor(QStringLiteral("ExibirDemoPasLinha"))();
    auto* f = FindForm<TFDemoPasLinha>();
    ASSERT_NE(f, nullptr);
    QStringList titulos;
    for (WizardPage* p : {f->pagMestre, f->pagTipoRmd, f->pagGrupoLinha, f->pagDemo})
        titulos << p->title();
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Tipo de RMD", "Grupo de linhas", "Demonstrativo"}));
    EXPECT_EQ(f->radFiltro->ItemIndex(), 0);
    EXPECT_EQ(f->edtDataVenda_Inicial->AsDate(), TDateTime::today());

    f->edtDataVenda_Inicial->setAsDate(Dia(2025, 3, 1));
    f->edtDataVenda_Final->setAsDate(Dia(2025, 3, 31));
    struct Caso {
        const char *linha, *empresa, *poder;
        const char* mensagem;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {"0'1", "", "", "Linha não cadastrada ou indisponível: 0'1"},
             {"", "%", "", "Empresa não cadastrada ou indisponível: %"},
             {"", "", "77", "Poder concedente não cadastrado ou indisponível: 77"},
         }) {
        // All three fields are set in each case, so the bad code of the previous one does not
        // remain and raise its message again.
        f->edtLinha_Codigo->setText(QString::fromUtf8(c.linha));
        f->edtEmpresa_Codigo->setText(QString::fromUtf8(c.empresa));
        f->edtPoderConcedente_Id->setText(QString::fromUtf8(c.poder));
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    }
    f->edtLinha_Codigo->setText(QString());
    f->edtEmpresa_Codigo->setText(QString());
    f->edtPoderConcedente_Id->setText(QString());
    // The end now lies before the start, 1 March. The fields were cleared first, as the last case
    // left an unknown authority that would be refused too.
    f->edtDataVenda_Final->setAsDate(Dia(2025, 2, 28));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    f->edtDataVenda_Final->setAsDate(Dia(2025, 3, 31));

    // Erro gives std::nullopt when nothing was thrown. These two steps lead over the RMD types to
    // the line groups, where lines have to be added before going on.
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    AdicionarLinhasGrupo(
        *f->cdsGrupoLinha, C(),
        {.Id = 1, .Descricao = QStringLiteral("GRUPO A"), .Empresa_Codigo = {}, .Empresa_NomeUsual = {}});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    // The group holds both lines, so the rows are the six of the unfiltered statement.
    EXPECT_EQ(f->cdsDados->RecordCount(), 6);
    f->cdsDados->First();
    // isVisibleTo asks whether the button would show if its parent did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(f->navHorarioTipoPassagem->isVisibleTo(f->navHorario));
    // Records count from 1: the two directions of 00100 come first, then its total.
    f->cdsDados->setRecNo(3);
    EXPECT_FALSE(f->navHorarioTipoPassagem->isVisibleTo(f->navHorario)) << "a line total";
    f->Assistente->selectPriorPage();
    EXPECT_EQ(f->Assistente->activePage(), f->pagGrupoLinha);
    EXPECT_TRUE(f->cdsGrupoLinha->IsEmpty());
}

} // namespace
} // namespace receita
