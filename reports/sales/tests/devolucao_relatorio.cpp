// The refund report: the amount paid back less the commission and the stretch difference, the
// penalty on the fare alone, the net amount and the footer's total; an unconfirmed refund never
// listed; the federal, Rondônia and typed-state filters with a section without locality; the form
// with its refund type check and its Rondônia choice.

#include "receita_apoio.h"

#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "RelDevolucao.h"
#include "uAbridores.h"
#include "uRelDevolucao.h"

#include <QApplication>
#include <QRadioButton>

namespace receita {
namespace {

// Builds refunds directly in the test database and checks the report first through its query and
// then through its form. SetUp adds a second state and a refund type, Devolver writes one ticket
// with its refund, and Casos combines these into the four refunds that the tests share. Marco
// gives the period that holds them, and Linhas_ reads the result as displayed text. Each test
// calls Casos itself, so the form test can first search while there is nothing to list.
class Devolucao : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        // The base rows go in first, as the new state refers to country 1. Section 5 has a name
        // unlike its locality's, which shows where the itinerary takes its text from, and section
        // 6 has no locality, hence no state.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (3, 'RO', 'RONDÔNIA', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (3, 'PORTO VELHO', 3)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (4, '0004', 'Porto Velho', 'Agência', 3), (5, '0005', 'ARIQUEMES', 'Agência', 3),"
            " (6, '0006', 'SEM LUGAR', 'Agência', NULL)",
            "INSERT INTO DevolucaoPassagemTipo (Id, Descricao) VALUES (7, 'DESISTÊNCIA')",
        });
    }
    // The defaults describe a confirmed refund without deductions or penalty. Carteira has three
    // states: 1 for yes, 0 for no, and a negative value stored as null, which the report shows
    // blank.
    struct TCaso {
        int Agencia;
        const char *Orig, *Des;
        double Tarifa, TaxaEmb = 0, Desconto = 0, Comissao = 0, Diferenca = 0;
        bool Multa = false, Confirmada = true;
        int Carteira = -1;
    };
    static void Devolver(const TCaso& c)
    {
        Vender({.Linha = "00100",
                .Venda = Dia(2025, 3, 1),
                .Tarifa = c.Tarifa,
                .Seguro = 1,
                .TaxaEmb = c.TaxaEmb,
                .Orig = c.Orig,
                .Des = c.Des});
        // The ticket's Id is read at once, because LAST_INSERT_ID() changes with later inserts,
        // and both the discount and the refund item need it.
        const int p = KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        // The discount is tied to the ticket by company, model, series and number rather than by
        // Id, so those are copied from the ticket's row, with blanks trimmed from model and
        // series.
        if (c.Desconto > 0)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete,"
                                     " Tipo, ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete,"
                                     " 'Autorizado', :V FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                      {{"V", c.Desconto}, {"Id", p}});
        KyExecSQL(
            C(),
            QStringLiteral("INSERT INTO DevolucaoPassagem (DataOperacao, Confirmada, Seccionamento_Id_AgenciaEmitente,"
                           " CobrarMulta, DevolverTaxaEmb, DevolucaoPassagemTipo_Id, RestituirCarteiraDigital)"
                           " VALUES ('2025-03-10', :C, :A, :M, 1, 7, :W)"),
            {{"C", c.Confirmada ? 1 : 0},
             {"A", c.Agencia},
             {"M", c.Multa ? 1 : 0},
             {"W", c.Carteira < 0 ? Variant::null() : Variant(c.Carteira)}});
        // LAST_INSERT_ID() now means the refund inserted just above, so no other insert may come
        // between the two statements. The ticket comes from the Id kept in p.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id, Comissao,"
                                 " DiferencaTrecho) VALUES (LAST_INSERT_ID(), :P, :C, :D)"),
                  {{"P", p}, {"C", c.Comissao}, {"D", c.Diferenca}});
    }
    static void Casos()
    {
        // Paid back 100 + 1 + 4 - 10 - 2 - 3; the penalty 5 % of the fare.
        Devolver({.Agencia = 1,
                  .Orig = "0001",
                  .Des = "0003",
                  .Tarifa = 100,
                  .TaxaEmb = 4,
                  .Desconto = 10,
                  .Comissao = 2,
                  .Diferenca = 3,
                  .Multa = true,
                  .Carteira = 1});
        // Without a penalty the whole 50 + 1 of insurance is paid back, 51,00, on a trip within
        // one state.
        Devolver({.Agencia = 2, .Orig = "0004", .Des = "0005", .Tarifa = 50, .Carteira = 0});
        // Paid back 20 + 1 = 21,00; the penalty is 5 % of the fare of 20 and leaves the insurance
        // out, so 1,00 is taken and 20,00 remains.
        Devolver({.Agencia = 1, .Orig = "0006", .Des = "0001", .Tarifa = 20, .Multa = true});
        // The large fare would stand out in the rows and the total if an unconfirmed refund were
        // listed.
        Devolver({.Agencia = 1, .Orig = "0001", .Des = "0003", .Tarifa = 999, .Confirmada = false});
    }
    static QStringList Linhas_(TKyZReadOnlyQuery& q)
    {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList c;
            for (const char* f : {"Agencia_Emitente_Devolucao", "Itinerario", "SeccOrigem_UF", "SeccDestino_UF",
                                  "RestituirCarteiraDigital", "TarifaBruta", "Multa", "Total"})
                c << q.FieldByName(f).DisplayText();
            r << c.join(u'|');
        }
        return r;
    }
    static TParametrosRelDevolucao Marco() { return {.DataInicial = Dia(2025, 3, 1), .DataFinal = Dia(2025, 3, 31)}; }
};

TEST_F(Devolucao, NetAmountsPenaltiesAndTheTotal)
{
    Casos();
    auto q = AbrirRelDevolucao(C(), Marco());
    // The rows are compared in the report's order, which here is not the order of insertion.
    // Section 0005 shows ARIQUEMES although its locality is PORTO VELHO, so the itinerary uses the
    // section's name.
    EXPECT_EQ(Linhas_(*q), (QStringList{"0001 - JOINVILLE|0006 SEM LUGAR x 0001 JOINVILLE||SC||21,00|1,00|20,00",
                                        "0002 - SAO BENTO|0004 PORTO VELHO x 0005 ARIQUEMES|RO|RO|Não|51,00|0,00|51,00",
                                        "0001 - JOINVILLE|0001 JOINVILLE x 0003 CURITIBA|SC|PR|Sim|90,00|5,00|85,00"}));
    // 20,00 + 51,00 + 85,00 = 156,00: the total adds the net amounts, after the penalties.
    EXPECT_EQ(TextoTotalDevolucao(*q), QStringLiteral("Total em devoluções: R$ 156,00"));
    EXPECT_EQ(q->FieldByName("RestituirCarteiraDigital").DisplayLabel(),
              QStringLiteral("Restituiu na carteira digital?"));

    TParametrosRelDevolucao p = Marco();
    p.Agencia_Codigo = QStringLiteral("0002");
    // Devolver gives every refund type 7, so agency 0002 keeps its single row with type 7 and
    // loses it with type 8.
    p.Tipo_Id = 7;
    EXPECT_EQ(AbrirRelDevolucao(C(), p)->RecordCount(), 1);
    p.Tipo_Id = 8;
    EXPECT_TRUE(AbrirRelDevolucao(C(), p)->IsEmpty());
}

TEST_F(Devolucao, TheStateFilters)
{
    Casos();
    struct Filtro {
        TFiltroDevolucao Filtro;
        const char *Origem, *Destino;
        QStringList Origens;
    };
    // With Federais the typed RO is ignored and the trip from SC to PR comes back. Estaduais finds
    // the one within RO. The refund from the section without a state appears in none of these
    // lists, not even for SC to SC, although its destination is in SC.
    for (const Filtro& f : {Filtro{TFiltroDevolucao::Federais, "RO", "RO", {"SC"}},
                            {TFiltroDevolucao::Estaduais, "", "", {"RO"}},
                            {TFiltroDevolucao::Todas, "SC", "", {"SC"}},
                            {TFiltroDevolucao::Todas, "", "RO", {"RO"}},
                            {TFiltroDevolucao::Todas, "SC", "SC", {}}}) {
        TParametrosRelDevolucao p = Marco();
        p.Filtro = f.Filtro;
        p.UFOrigem = QString::fromLatin1(f.Origem);
        p.UFDestino = QString::fromLatin1(f.Destino);
        auto q = AbrirRelDevolucao(C(), p);
        QStringList origens;
        for (q->First(); !q->Eof(); q->Next())
            origens << q->FieldByName("SeccOrigem_UF").AsString();
        EXPECT_EQ(origens, f.Origens) << f.Origem << "/" << f.Destino;
    }
    // Nothing to give back: no total shown.
    KyExecSQL(C(), QStringLiteral("UPDATE DevolucaoPassagemItem SET Comissao = 1000"));
    // A commission of 1000 turns each net amount negative; the first case falls from 85,00 to
    // -913,00.
    auto q = AbrirRelDevolucao(C(), Marco());
    EXPECT_EQ(TextoTotalDevolucao(*q), QString());
}

TEST_F(Devolucao, TheFormChecksTheTypeAndChoosesRondonia)
{
    RegistrarRelDevolucao();
    Abridor(QStringLiteral("ExibirRelDevolucao"))();
    TFRelDevolucao* f = nullptr;
    // The opener is called without using a result, so the form is looked up among the
    // application's top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TFRelDevolucao*>(w))
            f = c;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de devolução de passagens"));
    f->edtTipo_Id->setText(QStringLiteral("9"));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Tipo de devolução de passagem não cadastrado: 9"));
    f->edtTipo_Id->setText(QStringLiteral("7"));
    f->edtTipo_Id->Validate();
    EXPECT_EQ(f->edtTipo_Nome->Text(), QStringLiteral("DESISTÊNCIA"));
    f->edtDataInicial->setAsDate(Dia(2025, 3, 1));
    f->edtDataFinal->setAsDate(Dia(2025, 3, 31));
    // The type is valid now, but no refund exists yet: the search reports that nothing was found
    // and the wizard stays on its first page. This has to run before Casos().
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->Assistente->activePage()->objectName(), QStringLiteral("pagMestre"));

    Casos();
    f->edtUFOrigem_Sigla->setText(QStringLiteral("SC"));
    // SC is typed first to show that the Rondônia choice replaces it. Both states become RO and
    // are locked, which leaves just the refund of 51,00.
    f->rdgFiltroExtras->Button(2)->click();
    EXPECT_EQ(f->edtUFOrigem_Sigla->Text(), QStringLiteral("RO"));
    EXPECT_EQ(f->edtUFDestino_Nome->Text(), QStringLiteral("RONDÔNIA"));
    EXPECT_TRUE(f->edtUFDestino_Sigla->ReadOnly());
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagDados);
    EXPECT_EQ(f->Q->RecordCount(), 1);
    EXPECT_EQ(f->lblTotalDevolucao->text(), QStringLiteral("Total em devoluções: R$ 51,00"));
    EXPECT_EQ(f->pagDados->subtitle(), QStringLiteral("Passagens devolvidas no período de 01/03/2025 até 31/03/2025"));
    f->Assistente->selectPriorPage();
    // Going back to the first choice clears the state and unlocks it for typing.
    f->rdgFiltroExtras->Button(0)->click();
    EXPECT_EQ(f->edtUFOrigem_Sigla->Text(), QString());
    EXPECT_FALSE(f->edtUFOrigem_Sigla->ReadOnly());
}

} // namespace
} // namespace receita
