// The ticket sales statement screens offscreen: each version's page check with its date limit and
// the agency rule with and without the right not to be restricted; the statement built on moving
// forward onto its result page; its text print as golden text (the header with and without the
// agency, with and without values, the "=" lines, a page break past line 62, an empty statement).

#include "uDemoVendaPas2.h"

#include "DataModule.h"
#include "ImpressaoDemoVenda.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyExtCtrls.h"
#include "KyFormTest.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBNavigator.h"
#include "TextPrint.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using kyforms::Erro;

namespace {

// Each test starts from a reset database with one sold ticket and a session placed in agency 0010,
// then opens its forms or builds its own dataset on top of that.
class TelaDemoVenda : public ::testing::Test {
protected:
    // The data module is released once after the last test, not between tests, although SetUp asks
    // for it each time.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // The one ticket carries the amounts the tests rely on: 100 + 2 + 5 + 3 = 110, the 110,00
        // expected in the printed TOTAL line. Its CodAgExt is the session's agency and its sale
        // date falls in November 2026, so changing either takes it out of the statement the tests
        // build.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1), (2, 'PONTA GROSSA', 1)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIAÇÃO ZZ LTDA', 'VIAÇÃO ZZ')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (10, '0010', 'RODOVIÁRIA DE CURITIBA', 'Agência', 1), (11, '0011', 'PONTA GROSSA', 'Agência', 2)",
            "INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (1, 'Normal', 1)",
            "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (1, 1)",
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodEmb, Desemb, Venda,"
            " TipoBilh, SitBilh, CodOAg, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, ExcBag) VALUES (1, '00001', '00001',"
            " 'VOUCHER', '1', '1', '0010', '0010', '0011', '2026-11-02', '01', 'N', '0001', 100, 2, 5, 3, 0, 0)",
        });
        // The session must be filled before a form is opened, because the form shows the agency
        // code from here as its starting value.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("10"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0010"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("RODOVIÁRIA DE CURITIBA"));
        // The starting state is a user tied to the own agency, who sees values but no
        // intermediation. A test that needs another right sets it itself.
        kyforms::Direito("actNaoRestringirSetor", false);
        kyforms::Direito("actDemoVendaPas_SeccVinculo", true);
        kyforms::Direito("actDemoVendaPas_MostrarValores", true);
        kyforms::Direito("actDemoVendaPas_MostrarValoresIntermediacao", false);
    }
    // Forms made by Abrir are freed here, so a test must not delete them.
    void TearDown() override { kyforms::LiberarForms(); }

    // Creates the form on the heap, runs FormCreate by hand and shows it. The caller gets a plain
    // pointer that stays usable until TearDown.
    template <typename T> T* Abrir()
    {
        auto* f = new T;
        f->FormCreate();
        f->show();
        return f;
    }
    // Takes the common base form, so the same helper sets the dates of both versions.
    static void Periodo(TFDemoVendaPasComum* f, TDateTime de, TDateTime ate)
    {
        f->edtDataInicial->setAsDate(de);
        f->edtDataFinal->setAsDate(ate);
    }
};

TEST_F(TelaDemoVenda, PageCheckOfEachVersion)
{
    // Both versions stay open side by side, so the table below can switch between them row by row.
    auto* f2 = Abrir<TFDemoVendaPas2>();
    auto* f1 = Abrir<TFDemoVendaPas>();
    EXPECT_EQ(f2->edtAgencia_Codigo->Text(), QStringLiteral("0010")) << "the session's agency";
    EXPECT_EQ(f2->edtEmpresa_Codigo->LabelCaption(), QStringLiteral("Empresa Agenciadora"));
    EXPECT_EQ(f1->edtEmpresa_Codigo->LabelCaption(), QStringLiteral("Empresa"));
    EXPECT_FALSE(f2->navAgenciaEmitenteUF->isEnabled()) << "UF and Grupo behind actNaoRestringirSetor";
    EXPECT_FALSE(f1->pagGrupoAgente->isEnabled());
    EXPECT_EQ(f1->chkConsiderarTaxaServico->text(), QStringLiteral("Acrescentar Taxa serviço"));

    const auto d = [](int a, int m, int dia) { return TDateTime::fromDate(a, m, dia); };
    // A null mensagem means the check must pass; otherwise the text must match exactly.
    struct Caso {
        TFDemoVendaPasComum* form;
        bool direito;
        const char* agencia;
        TDateTime de, ate;
        const char* mensagem;
    };
    // The versions meet without a gap: 07/09/2021 is the last day version 1 accepts and 08/09/2021
    // the first of version 2. The rows also fix which message wins. In version 1, 08/09 to 09/09
    // breaks the limit at both ends and the initial date is reported, while 07/09 to 08/09 has a
    // good start and reports the final date.
    for (const Caso& c : std::initializer_list<Caso>{
             {f2, false, "0010", d(2021, 9, 8), d(2021, 9, 8), nullptr},
             {f2, false, "0010", d(2021, 9, 7), d(2021, 9, 8), "Data inicial não pode ser menor que 08/09/2021."},
             {f2, false, "0010", d(2021, 9, 7), d(2021, 9, 7), "Data inicial não pode ser menor que 08/09/2021."},
             {f2, false, "0010", d(2021, 9, 9), d(2021, 9, 8), "Período inválido."},
             {f2, false, "", d(2026, 11, 1), d(2026, 11, 30), "O campo 'Agência' não pode ficar em branco."},
             {f2, true, "", d(2026, 11, 1), d(2026, 11, 30), nullptr},
             {f2, true, "0099", d(2026, 11, 1), d(2026, 11, 30), "Agência não cadastrada ou indisponível: 0099"},
             {f1, false, "0010", d(2021, 9, 7), d(2021, 9, 7), nullptr},
             {f1, false, "0010", d(2021, 9, 7), d(2021, 9, 8), "Data final não pode ser maior que 07/09/2021."},
             {f1, false, "0010", d(2021, 9, 8), d(2021, 9, 9), "Data inicial não pode ser maior que 07/09/2021."},
             {f1, false, "", d(2021, 8, 1), d(2021, 8, 31), "O campo 'Agência' não pode ficar em branco."},
             {f1, true, "", d(2021, 8, 1), d(2021, 8, 31), nullptr},
         }) {
        // The right changes while the forms are already open, so VerificarParametros has to follow
        // its current value: the same blank agency fails with false and passes with true.
        kyforms::Direito("actNaoRestringirSetor", c.direito);
        c.form->edtAgencia_Codigo->setText(QString::fromUtf8(c.agencia));
        Periodo(c.form, c.de, c.ate);
        const auto erro = Erro([&] { c.form->VerificarParametros(); });
        if (c.mensagem)
            EXPECT_EQ(erro, QString::fromUtf8(c.mensagem)) << c.agencia;
        else
            EXPECT_EQ(erro, std::nullopt) << c.agencia;
    }
    // The final date of version 2 named on the final date.
    kyforms::Direito("actNaoRestringirSetor", false);
    // The last version 2 row of the table left 0099 in this field, an agency that is not
    // registered, so a good code goes back before the blank date is tried.
    f2->edtAgencia_Codigo->setText(QStringLiteral("0010"));
    f2->edtDataInicial->setText(QString());
    EXPECT_EQ(Erro([&] { f2->VerificarParametros(); }),
              QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    // Leaving the page runs the check and keeps the wizard there.
    Periodo(f2, d(2021, 9, 1), d(2021, 9, 30));
    // The check's error comes out of selectNextPage itself, with the same text as a direct call to
    // VerificarParametros.
    EXPECT_EQ(Erro([&] { f2->Assistente->selectNextPage(); }),
              QStringLiteral("Data inicial não pode ser menor que 08/09/2021."));
    EXPECT_EQ(f2->Assistente->activePage(), f2->pagMestre);
    // The break per day leaves "per agency, with agencies without sales" unchecked and disabled.
    f2->chkTotalizarPorAgencia->setChecked(true);
    // The second option is picked by its position among the group's radio buttons, so reordering
    // them changes what is tested. A click is used because, unlike setChecked, it also emits Qt's
    // clicked signal.
    f2->rgbTipoFiltro->findChildren<QRadioButton*>().at(1)->click();
    EXPECT_FALSE(f2->chkTotalizarPorAgencia->isChecked());
    EXPECT_FALSE(f2->chkTotalizarPorAgencia->isEnabled());
}

TEST_F(TelaDemoVenda, ForwardBuildsTheStatementAndPrintsIt)
{
    auto* f = Abrir<TFDemoVendaPas2>();
    f->edtEmpresa_Codigo->setText(QStringLiteral("00001"));
    f->edtEmpresa_Codigo->Validate();
    Periodo(f, TDateTime::fromDate(2026, 11, 1), TDateTime::fromDate(2026, 11, 30));
    // The loop counts on each selectNextPage either moving on or throwing, since nothing else ends
    // it before the result page.
    while (f->Assistente->activePage() != f->pagDemo)
        f->Assistente->selectNextPage();
    QStringList tipos;
    for (f->cdsDemo->First(); !f->cdsDemo->Eof(); f->cdsDemo->Next())
        tipos << f->cdsDemo->FieldByName("Tipo").AsString();
    // The lists are compared whole, so a missing, extra or reordered row fails.
    EXPECT_EQ(tipos, (QStringList{"VOUCHER NÃO EMITIDOS", "VOUCHER EMITIDOS", "VOUCHER SUBSTITUIDOS", "TOTAL",
                                  "PASSAGEM SUBSTITUIDAS", "CANCELADAS", "PARCEIROS", "PAGAMENTO POR LINK",
                                  "APLICATIVO", "SEGURO FACULTATIVO"}))
        << "no intermediation rows without the right";
    // Visibility follows the two rights given in SetUp: values allowed, intermediation not.
    EXPECT_FALSE(f->cdsDemo->FieldByName("TotIntermediacao").Visible());
    EXPECT_TRUE(f->cdsDemo->FieldByName("MunValor").Visible());

    // The clock is fixed before printing so that the golden text does not change from run to run.
    f->RD.setClock(QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)));
    f->Imprimir();
    ExpectGolden(TextJobPlainText(f->RD), QStringLiteral("reports/sales/tests/golden/demovenda_agencia.txt"));
    // The condensed lines run past the text file's 80 cells: the TOTAL line whole, in 17 cpi.
    const TextRun* total = nullptr;
    ASSERT_FALSE(f->RD.pages().empty());
    // There is no break, so the last run on the first page that starts with TOTAL is the one kept.
    for (const TextRun& r : f->RD.pages().front().runs)
        if (r.text.startsWith(QStringLiteral("TOTAL")))
            total = &r;
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->cpi, 17);
    // The label takes 30 cells and four pairs of value (15) and quantity (11) follow, 30 + 4 × 26
    // = 134 in all, which is why the golden file cannot show the line whole.
    EXPECT_EQ(total->text, QStringLiteral("TOTAL").leftJustified(30) + QStringLiteral("           0,00          0")
                               + QStringLiteral("         110,00          1           0,00          0")
                               + QStringLiteral("         110,00          1"));
}

// On an agency row the listing and the summary ask first; No stops without a word. An empty
// result says so and opens nothing.
TEST_F(TelaDemoVenda, ListingAndSummaryAskOnAnAgencyRow)
{
    auto* f = Abrir<TFDemoVendaPas2>();
    // Has to be ticked before moving forward, because the statement is built on the way to the
    // result page.
    f->chkTotalizarPorAgencia->setChecked(true);
    Periodo(f, TDateTime::fromDate(2026, 11, 1), TDateTime::fromDate(2026, 11, 30));
    while (f->Assistente->activePage() != f->pagDemo)
        f->Assistente->selectNextPage();
    // The cursor stands on the agency row after the build, and both clicks below act on the
    // current row.
    ASSERT_EQ(f->cdsDemo->FieldByName("Tipo").AsString(), QStringLiteral("0010 - RODOVIÁRIA DE CURITIBA"));
    {
        // Answers No to the questions asked inside this block and keeps their texts.
        kyforms::Mensagens mensagens(mrNo);
        // Erro gives "(abort)" for a silent stop, which sets it apart from an error with a
        // message.
        EXPECT_EQ(Erro([&] { f->navListagemPorPassagemClick(); }), QStringLiteral("(abort)"));
        EXPECT_EQ(Erro([&] { f->navResumoPorFormaDePagamentoClick(); }), QStringLiteral("(abort)"));
        // Two equal texts, one per button: each asks exactly once.
        EXPECT_EQ(mensagens.textos,
                  QStringList(2, QStringLiteral("0010 - RODOVIÁRIA DE CURITIBA\rDeseja listar apenas as passagens "
                                                "desta agência?")));
    }
    // The cancelled row has no ticket here.
    ASSERT_TRUE(f->cdsDemo->Locate(QStringLiteral("Tipo"), Variant(QStringLiteral("CANCELADAS"))));
    // This row is not an agency's, so the search runs straight away and its empty result is
    // reported.
    EXPECT_EQ(Erro([&] { f->navListagemPorPassagemClick(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(Erro([&] { f->navResumoPorFormaDePagamentoClick(); }), QStringLiteral("Nenhum registro encontrado."));
}

// Version 1 lists and sums under its own buttons, on its own queries: an empty period says so.
TEST_F(TelaDemoVenda, VersionOneListingAndSummaryButtons)
{
    auto* f = Abrir<TFDemoVendaPas>();
    // These are fatal checks because the pointers are used right below.
    ASSERT_NE(f->navItemButton, nullptr);
    ASSERT_NE(f->navResumo, nullptr);
    EXPECT_EQ(f->navItemButton->objectName(), QStringLiteral("navItemButton"));
    EXPECT_EQ(f->navResumo->objectName(), QStringLiteral("navResumo"));
    EXPECT_EQ(f->navListagemPorPassagem, nullptr);
    // August 2021 lies within version 1's date limit and holds no ticket, as the only one is from
    // 2026.
    Periodo(f, TDateTime::fromDate(2021, 8, 1), TDateTime::fromDate(2021, 8, 31));
    while (f->Assistente->activePage() != f->pagDemo)
        f->Assistente->selectNextPage();
    // The TOTAL row is there even when nothing was sold, which gives the two buttons a row to work
    // on.
    ASSERT_TRUE(f->cdsDemo->Locate(QStringLiteral("Tipo"), Variant(QStringLiteral("TOTAL"))));
    EXPECT_EQ(Erro([&] { f->navItemButtonClick(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(Erro([&] { f->navResumoClick(); }), QStringLiteral("Nenhum registro encontrado."));
}

// The print on its own, over a statement written by hand: quantities only and without the agency
// line, a break past line 62, the "=" lines; and an empty statement.
TEST_F(TelaDemoVenda, PrintPagesAndEmptyStatement)
{
    // The dataset is filled without a form or a query, so the print is tested apart from how the
    // statement is built.
    TKyClientDataSet demo;
    CriarCamposDemoVenda(demo, TVersaoDemoVenda::V2, {});
    TParametrosDemoVenda p;
    p.TotalizarPorAgencia = true;
    TDemoVendaPas escritor(p);
    TTotal t;
    t.MunQtd = 3;
    // A value is stored although the first print leaves values out, so one that slipped through
    // would show in the golden text.
    t.MunValor = Currency(1234);
    for (int i = 1; i <= 70; ++i)
        escritor.GravarLinha(demo, QStringLiteral("%1 - AGÊNCIA").arg(i, 4, 10, QLatin1Char('0')), t, 0, i);
    escritor.GravarLinha(demo, QStringLiteral("TOTAL"), t, 9, 0);
    // The agency fields stay unset, which gives the header without its agency line.
    TCabecalhoDemoVenda cabecalho;
    cabecalho.Empresa_Codigo = QStringLiteral("00001");
    cabecalho.Empresa_Nome = QStringLiteral("VIAÇÃO ZZ");
    cabecalho.DataInicial = TDateTime::fromDate(2026, 11, 1);
    cabecalho.DataFinal = TDateTime::fromDate(2026, 11, 30);
    TextJob rd;
    rd.setClock(QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)));
    AbrirImpressaoDemoVenda(rd, QStringLiteral("Visualização do relatório"));
    ImprimirDemonstrativoVenda(rd, QStringLiteral("DEMONSTRATIVO DE VENDA DE PASSAGEM"), cabecalho, demo, false);
    rd.finish();
    EXPECT_EQ(rd.pages().size(), 2u);
    ExpectGolden(TextJobPlainText(rd), QStringLiteral("reports/sales/tests/golden/demovenda_paginas.txt"));

    // Removes the rows but keeps the fields, so the same dataset can be printed again.
    demo.EmptyDataSet();
    // No clock is set for this job, as the expected text holds no date or time.
    TextJob vazio;
    AbrirImpressaoDemoVenda(vazio, QStringLiteral("Visualização do relatório"));
    ImprimirDemonstrativoVenda(vazio, QStringLiteral("DEMONSTRATIVO DE VENDA DE PASSAGEM"), cabecalho, demo, true);
    vazio.finish();
    // Even with a filled header and values switched on, an empty statement leaves a single line of
    // 80 "=" once the surrounding blanks are trimmed.
    EXPECT_EQ(TextJobPlainText(vazio).trimmed(), QByteArray(80, '='));
}

} // namespace
