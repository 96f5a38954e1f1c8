// The sales comparison by agency group: agencies of two groups (one agency in both, counted in
// each and twice in "TOTAL GERAL"), an agency without current sales left out, by quantity and by
// revenue against the sales routines, the period checks, the agency page's refusal, and the print
// as golden text pages (a total and its separators never split by the page end).

#include "receita_apoio.h"

#include "ComparativoVendas.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "TextPrint.h"
#include "uAbridores.h"
#include "uPaginaAgencias.h"
#include "uRelDemoVendaPassagem.h"

#include <QDateTime>

namespace receita {
namespace {

using kyforms::Erro;

// Adds sales to the February ones of the base fixture, puts three agencies into two overlapping
// groups and compares 2025 with 2024. A parameter set from Fevereiro, with a few fields changed,
// goes through ProcessarComparativoVenda into demo, and Linhas_ turns the rows into text to
// compare; the print test hands the same data set to the printer. The form test reaches its result
// through the wizard's pages instead. In the result each group lists its agencies and a total, and
// the grand total adds up the groups.
class Comparativo : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        VendasFevereiro();
        // SAO BENTO gets one sale of 20 now against two of 15 before, hence 1|2 by quantity and
        // 20|30 by revenue. Of the sales added here, agency 0003 has one in 2024 only, and it must
        // not appear.
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 5), .Tarifa = 20, .Agencia = "0002"});
        Vender({.Linha = "00100", .Venda = Dia(2024, 2, 5), .Tarifa = 15, .Agencia = "0002"});
        Vender({.Linha = "00100", .Venda = Dia(2024, 2, 6), .Tarifa = 15, .Agencia = "0002"});
        Vender({.Linha = "00100", .Venda = Dia(2024, 2, 6), .Tarifa = 15, .Agencia = "0003"});
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (1, 'GRUPO NORTE'), (2, 'GRUPO SUL')",
            "INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) VALUES (1, 1), (1, 2),"
            " (2, 2), (2, 3)",
        });
    }
    static TParametrosComparativoVenda Fevereiro()
    {
        TParametrosComparativoVenda p;
        p.MesInicial = p.MesFinal = 2;
        p.AnoAtual = 2025;
        p.AnoAnterior = 2024;
        p.Agencias = {1, 2, 3};
        p.Grupos = {1, 2};
        return p;
    }
    // Joins the fields in column order and leaves the cursor past the last row, so a test must
    // call First() before it reads a field of demo.
    static QStringList Linhas_(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const auto& f : d.Fields())
                c << f->AsString();
            r << c.join(u'|');
        }
        return r;
    }
    TKyClientDataSet demo;
};

TEST_F(Comparativo, ByQuantityAndByRevenueAgainstTheRoutines)
{
    ProcessarComparativoVenda(demo, C(), Fevereiro());
    ASSERT_GE(demo.Fields().size(), 3u);
    EXPECT_EQ(demo.Fields()[1]->DisplayLabel(), QStringLiteral("Quant. em 2025"));
    EXPECT_EQ(demo.Fields()[2]->DisplayLabel(), QStringLiteral("Quant. em 2024"));
    // The percentage is the difference over the earlier year: (5 - 7) / 7 gives -28,57. SAO BENTO
    // is in both groups, so the grand total is 4 + 1 = 5 against 5 + 2 = 7.
    EXPECT_EQ(Linhas_(demo), (QStringList{
                                 "JOINVILLE|3|3|0|0",
                                 "SAO BENTO|1|2|-1|-50",
                                 "TOTAL|4|5|-1|-20",
                                 "SAO BENTO|1|2|-1|-50",
                                 "TOTAL|1|2|-1|-50",
                                 "TOTAL GERAL|5|7|-2|-28,57",
                             }));
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_QtdPassagemVendida(NULL, '0001', NULL, NULL, '20250201',"
                                           " '20250228', 1, 1)"))
                  .toInt(),
              3);

    // By the type of line its stops make: JOINVILLE's ticket to SAO BENTO (same state) is left out.
    TParametrosComparativoVenda p = Fevereiro();
    p.Linha_Tipo = QStringLiteral("Federal");
    ProcessarComparativoVenda(demo, C(), p);
    ASSERT_FALSE(Linhas_(demo).isEmpty());
    EXPECT_EQ(Linhas_(demo).first(), QStringLiteral("JOINVILLE|2|3|-1|-33,33"));

    p = Fevereiro();
    p.PorReceita = true;
    // With a single group the grand total equals that group's total.
    p.Grupos = {1};
    ProcessarComparativoVenda(demo, C(), p);
    ASSERT_GE(demo.Fields().size(), 2u);
    EXPECT_EQ(demo.Fields()[1]->DisplayLabel(), QStringLiteral("Receita em 2025"));
    EXPECT_EQ(Linhas_(demo), (QStringList{"JOINVILLE|191|1139|-948|-83,23", "SAO BENTO|20|30|-10|-33,33",
                                          "TOTAL|211|1169|-958|-81,95", "TOTAL GERAL|211|1169|-958|-81,95"}));
    demo.First();
    EXPECT_EQ(demo.Fields()[1]->AsCurrency(),
              KyScalar(C(), QStringLiteral("SELECT Func_ReceitaPassagemVendida(NULL, '0001', NULL, NULL, '20250201',"
                                           " '20250228', 1, 1, 1, 1, 1)"))
                  .toCurrency());
    // Without toll and fee, hostile codes found nowhere.
    p.Pedagio = p.TaxaEmbarque = false;
    ProcessarComparativoVenda(demo, C(), p);
    demo.First();
    ASSERT_GE(demo.Fields().size(), 2u);
    // The 8 missing from the earlier 191 are the toll and boarding fee in JOINVILLE's 2025 sales.
    EXPECT_EQ(demo.Fields()[1]->AsCurrency(), Currency(183));
    // Quote, backslash and percent sign must be compared as plain characters. A percent sign read
    // as a wildcard would match lines and return rows instead of the error.
    for (const char* codigo : {"0'1", "0\\", "%"}) {
        p.Linha_Codigo = QString::fromLatin1(codigo);
        EXPECT_EQ(Erro([&] { ProcessarComparativoVenda(demo, C(), p); }),
                  QStringLiteral("Nenhum registro encontrado."));
    }

    // The checks of the period.
    p = Fevereiro();
    p.MesFinal = 1;
    // The result has three states: false for months out of order, true when the comparison year is
    // not an earlier one, and empty for a valid period. An empty optional does not equal false, so
    // these comparisons tell them apart.
    EXPECT_EQ(VerificarPeriodoComparativo(p), false);
    p = Fevereiro();
    p.AnoAnterior = 2025;
    EXPECT_EQ(VerificarPeriodoComparativo(p), true);
    EXPECT_EQ(VerificarPeriodoComparativo(Fevereiro()), std::nullopt);
}

TEST_F(Comparativo, PrintKeepsEachTotalWithItsSeparatorsOnAPage)
{
    // Enough agencies for a second page: 30 groups of one agency each.
    QStringList sql;
    // Ids 100 to 129 serve as agency and group alike, which gives each new group exactly one
    // agency; the two-digit group names sort as text in the order of their numbers.
    for (int i = 0; i < 30; ++i) {
        const QString codigo = QString::number(100 + i).rightJustified(4, u'0');
        sql << QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (%1, '%2',"
                              " 'AGENCIA %2', 'Agência', 1)")
                   .arg(100 + i)
                   .arg(codigo)
            << QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (%1, 'GRUPO %2')")
                   .arg(100 + i)
                   .arg(i, 2, 10, QLatin1Char('0'))
            << QStringLiteral("INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id)"
                              " VALUES (%1, %1)")
                   .arg(100 + i);
    }
    KyTestDb::instance().exec(sql);
    TParametrosComparativoVenda p = Fevereiro();
    p.Empresa_Codigo = QStringLiteral("00001");
    p.Empresa_Nome = QStringLiteral("VIA A");
    for (int i = 0; i < 30; ++i) {
        // qPrintable points into a temporary that lives only until this full expression ends, so
        // the agency code must be used within the call.
        Vender({.Linha = "00100",
                .Venda = Dia(2025, 2, 10),
                .Tarifa = 10,
                .Agencia = qPrintable(QString::number(100 + i).rightJustified(4, u'0'))});
        p.Agencias << 100 + i;
        p.Grupos << 100 + i;
    }
    ProcessarComparativoVenda(demo, C(), p);
    TextJob RD;
    RD.setClock(QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)));
    ImprimirComparativoVenda(RD, demo, p);
    EXPECT_GE(RD.pages().size(), 2u);
    ExpectGolden(TextJobPlainText(RD), QStringLiteral("reports/sales/tests/golden/comparativo_venda_passagem.txt"));
}

TEST_F(Comparativo, FormChecksAndTheAgencyGroupRequired)
{
    RegistrarRelDemoVendaPassagem();
    Abridor(QStringLiteral("ExibirRelDemoVendaPassagem"))();
    auto* f = FindForm<TFRelDemoVendaPassagem>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Comparativo das vendas de passagens"));
    EXPECT_EQ(f->pagAgenciaEmitente->title(), QStringLiteral("Agências"));
    EXPECT_EQ(f->Agencias->navAgenciaEmitenteNovo, nullptr);
    EXPECT_TRUE(f->chkPedagio->isChecked());
    // The maximum is raised before the years are set, so that 2025 and 2024 fit whatever limit the
    // form starts with.
    f->cbxAnoAtual->setMaxValue(2030);
    f->cbxAnoAnterior->setMaxValue(2030);
    f->cbxAnoAtual->setValue(2025);
    f->cbxAnoAnterior->setValue(2024);
    // Item indexes count from 0, so 1 is February. Moving only the first month leaves the period
    // invalid until the last month follows.
    f->cbxMesInicial->setItemIndex(1);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    f->cbxMesFinal->setItemIndex(1);
    f->edtLinha_Codigo->setText(QStringLiteral("0'1"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 0'1"));
    f->edtLinha_Codigo->setText(QString());
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("É necessário informar um grupo de agências emitentes."));
    // Group 1 holds agencies 0001 and 0002, so the statement has four rows: both agencies, the
    // group's total and the grand total.
    EXPECT_EQ(f->Agencias->AdicionarDoGrupo(1), 2);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 4);
}

} // namespace
} // namespace receita
