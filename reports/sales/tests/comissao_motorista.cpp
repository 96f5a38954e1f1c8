// The driver commission statement: a ticket both confirmed and reserved by the driver, and one he
// also sold on board, counted once; a driver only reserving or selling on board without the
// employee code; tickets of another RMD model, of a fare collector on board and of another month
// left out; the missing percentage; the detail's print as golden text with its total line under
// its columns; the summary's second page with the whole heading; the form's pages.

#include "DataModule.h"
#include "DemoComissaoMotorista.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "TextPrint.h"
#include "uAbridores.h"
#include "uDemoComissaoPorMotorista.h"
#include "uParametro.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace comissao {
namespace {

// Builds the same seven tickets before every fixture test and checks what the commission loaders,
// the form and the printers make of them. The rows go in through the connection C() returns; the
// loaders read them into a client data set, which Linhas turns into text, while Paginas does the
// same for a print. A fixture test starts from a reset database and ends by freeing its forms,
// before the suite releases the test data module. The last test fills its data set by hand and
// needs no database.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// Must stay the same day as the default Venda of TBilhete: the form test uses it as both ends of
// its period and expects that day's tickets.
const TDateTime Dia = TDateTime::fromDate(2025, 3, 10);

// The whole of March with agency and driver left empty, so ticket 6, sold on 1 April, is the only
// one outside by date.
TParametrosComissaoMotorista Marco()
{
    return {.DataInicial = TDateTime::fromDate(2025, 3, 1), .DataFinal = TDateTime::fromDate(2025, 3, 31)};
}

class Comissao : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Employee code and CodigoZVD differ for each person, and the tickets name people by
        // CodigoZVD (M10, not F10). Funcao_Id tells the two drivers from the collector C12.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (1, '0001', 'JOINVILLE', 'Agência'),"
            " (3, '0003', 'CURITIBA', 'Agência')",
            "INSERT INTO Funcao (Id, Descricao) VALUES (1, 'MOTORISTA'), (2, 'COBRADOR')",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (10, 'Fisica', 'JOSE DA SILVA', 'JOSE'),"
            " (11, 'Fisica', 'PEDRO SOUZA', 'PEDRO'), (12, 'Fisica', 'ANA LIMA', 'ANA')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Funcao_Id) VALUES (10, 'F10', 'M10', 1),"
            " (11, 'F11', 'M11', 1), (12, 'F12', 'C12', 2)",
            "INSERT INTO Parametro (Nome, Valor) VALUES ('ComissaoMotorista', '10'),"
            " ('NomeEmpresaSistema', 'VIACAO TESTE LTDA')",
        });
        // What each ticket is worth: fare 100, boarding fee 5, insurance 2, ferry 1, toll 3.
        Bilhete(1, {.Rmd = "0008", .Conf = "M10", .Resv = "M10", .Tarifa = 100});
        // Matches José twice, as confirmed and as sold on board. Worth 50 + 11 = 61, it brings his
        // total to 111 + 61 = 172; counted once per match it would give 233.
        Bilhete(2, {.Rmd = "0008", .Conf = "M10", .Operador = "M10", .Tarifa = 50, .Embarcado = true});
        Bilhete(3, {.Rmd = "0008", .Resv = "M11", .Tarifa = 20});
        Bilhete(4, {.Operador = "C12", .Tarifa = 999, .Embarcado = true});
        Bilhete(5, {.Rmd = "0001", .Conf = "M10", .Tarifa = 999});
        Bilhete(6, {.Rmd = "0008", .Conf = "M10", .Tarifa = 999, .Venda = "2025-04-01"});
        Bilhete(7, {.Operador = "M11", .Tarifa = 30, .Embarcado = true});
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // A null pointer becomes SQL NULL, so a ticket names only the people who handled it. Callers
    // use designated initialisers, which C++ accepts only in order of declaration, so moving a
    // field can break them.
    struct TBilhete {
        const char* Rmd = nullptr;
        const char* Conf = nullptr;
        const char* Resv = nullptr;
        const char* Operador = nullptr;
        double Tarifa = 0;
        bool Embarcado = false;
        const char* Venda = "2025-03-10";
    };
    // n is both the ticket number and the key by which the on-board row finds its sale, so it must
    // not repeat within a test. The amounts besides the fare are fixed and add 11 to it.
    static void Bilhete(int n, const TBilhete& b)
    {
        const auto texto = [](const char* t) { return t ? Variant(QString::fromLatin1(t)) : Variant::null(); };
        KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt,
            CodOrig, CodDes, Venda, Tarifa, TaxaEmb, Seguro, Balsa, Pedagio, NumRmd, OperConf, OperResv, Operador)
            VALUES ('00001', '00001', LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), LPAD(:N, 10, '0'), '0001', '0001',
                    '0003', :V, :T, 5, 2, 1, 3, :R, :C, :S, :O))"),
                  {{"N", n},
                   {"V", QString::fromLatin1(b.Venda)},
                   {"T", b.Tarifa},
                   {"R", texto(b.Rmd)},
                   {"C", texto(b.Conf)},
                   {"S", texto(b.Resv)},
                   {"O", texto(b.Operador)}});
        // Must follow the insertion of the sale, whose Id the SELECT picks up; without a matching
        // Bilhete nothing would be inserted. For n = 2 it looks for 0000000002.
        if (b.Embarcado)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO Embarcado.Passagem (Venda_Id, MVDQA50_Id) SELECT 1, Id FROM"
                                     " RoDaz.MVDQA50 WHERE Bilhete = LPAD(:N, 10, '0')"),
                      {{"N", n}});
    }
    // Keeps the data set's row order, so the expectations check sorting too, and leaves the cursor
    // past the last row. Values go through AsString: a commission of 17.20 reads 17,2.
    static QStringList Linhas(TKyClientDataSet& d, std::initializer_list<const char*> campos)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const char* f : campos)
                c << d.FieldByName(QLatin1String(f)).AsString();
            r << c.join(u'|');
        }
        return r;
    }
    // Each page's texts as placed: line, column, pitch, bold and the text.
    static QByteArray Paginas(const TextJob& RD)
    {
        QByteArray r;
        for (std::size_t p = 0; p < RD.pages().size(); ++p) {
            r += "== " + QByteArray::number(qulonglong(p + 1)) + "\n";
            for (const TextRun& t : RD.pages()[p].runs)
                r += QStringLiteral("%1|%2|%3|%4|%5\n")
                         .arg(t.line)
                         .arg(t.x)
                         .arg(t.cpi)
                         .arg(t.style.bold ? QStringLiteral("B") : QStringLiteral(" "))
                         .arg(RD.expanded(t, int(p + 1)))
                         .toUtf8();
        }
        return r;
    }
};

TEST_F(Comissao, EachTicketOncePerDriver)
{
    TKyClientDataSet d;
    CarregarComissaoSintetico(d, C(), Marco(), Currency::fromRaw(100000));
    // José: 111 confirmed and reserved, 61 confirmed and sold on board; Pedro reserved 31 and sold
    // 41 on board, without his employee code.
    EXPECT_EQ(Linhas(d, {"Agencia", "CodigoZVD", "Codigo", "NomeUsual", "Venda", "Comissao", "ValorComissao"}),
              (QStringList{"0001|M10|F10|JOSE|172|10|17,2", "0001|M11||PEDRO|72|10|7,2"}));

    TParametrosComissaoMotorista p = Marco();
    p.Motorista = QStringLiteral("M11");
    // The rate is 12.5 % in raw ten-thousandths, and 72 x 0.125 = 9.
    CarregarComissaoSintetico(d, C(), p, Currency::fromRaw(125000));
    EXPECT_EQ(Linhas(d, {"CodigoZVD", "Venda", "ValorComissao"}), QStringList{QStringLiteral("M11|72|9")});
    p = Marco();
    // The seven tickets carry 0001 as their agency and 0003 only as destination, so this filter
    // leaves nothing.
    p.Agencia_Codigo = QStringLiteral("0003");
    CarregarComissaoSintetico(d, C(), p, Currency::fromRaw(100000));
    EXPECT_TRUE(d.IsEmpty());

    // Adicionais is ferry plus toll, 1 + 3 = 4, and a row's amounts add up to its share of the
    // summary: 100 + 5 + 2 + 4 = 111.
    CarregarComissaoAnalitico(d, C(), Marco(), QStringLiteral("M10"));
    EXPECT_EQ(Linhas(d, {"Bilhete", "Origem", "Destino", "Tarifa", "TaxaEmb", "Seguro", "Adicionais"}),
              (QStringList{"0000000001|0001 - JOINVILLE|0003 - CURITIBA|100|5|2|4",
                           "0000000002|0001 - JOINVILLE|0003 - CURITIBA|50|5|2|4"}));
    // C12 sold ticket 4 on board, but a collector's sale is no more in the detail than in the
    // summary.
    CarregarComissaoAnalitico(d, C(), Marco(), QStringLiteral("C12"));
    EXPECT_TRUE(d.IsEmpty());
}

TEST_F(Comissao, ThePercentageMustBeConfigured)
{
    EXPECT_EQ(PercentualComissaoMotorista(GetParametro()), Currency::fromRaw(100000));
    // The next call already sees the changed row: text that is no number raises EConvertError,
    // while a deleted row is reported by its name when the form is asked for the result page.
    KyExecSQL(C(), QStringLiteral("UPDATE Parametro SET Valor = 'dez' WHERE Nome = 'ComissaoMotorista'"));
    EXPECT_THROW(PercentualComissaoMotorista(GetParametro()), EConvertError);
    KyExecSQL(C(), QStringLiteral("DELETE FROM Parametro WHERE Nome = 'ComissaoMotorista'"));
    RegistrarDemoComissaoPorMotorista();
    Abridor(QStringLiteral("ExibirDemoComissaoPorMotorista"))();
    TDemoComissaoPorMotorista* f = ExibirDemoComissaoPorMotorista();
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Parametro não configurado: ComissaoMotorista"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
}

TEST_F(Comissao, TheFormsTabsAndTheDetailPrint)
{
    TDemoComissaoPorMotorista* f = ExibirDemoComissaoPorMotorista();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de comissão por motorista."));
    EXPECT_EQ(f->edtDataFinal->AsDate(), TDateTime::today().addDays(30));
    f->edtDataInicial->setAsDate(Dia);
    f->edtDataFinal->setAsDate(Dia);
    f->edtAgencia_Codigo->setText(QStringLiteral("0001"));
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->edtAgencia_Nome->Text(), QStringLiteral("JOINVILLE"));
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(f->cdsSintetico->RecordCount(), 2);
    EXPECT_EQ(f->pgMestre->currentWidget(), f->tbSintetico);
    // The summary's columns carry the printed summary's titles, not the field names.
    QStringList titulos;
    for (TColumn* c : f->GridSintetico->Columns())
        if (c->Visible())
            titulos << c->TitleCaption();
    EXPECT_EQ(titulos, (QStringList{"Agência", "Código ZVD", "Código", "Motorista", "Venda R$", "Comissão R$",
                                    "Valor comissão R$"}));
    f->pgMestre->setCurrentWidget(f->tbAnalitico);
    // One driver's tickets, not the four of both drivers: José has 1 and 2, Pedro 3 and 7.
    EXPECT_EQ(f->cdsAnalitico->RecordCount(), 2);
    EXPECT_EQ(f->cdsAnalitico->FieldByName("Serie").DisplayLabel(), QStringLiteral("Série"));

    f->RD.setClock(QDateTime(QDate(2025, 3, 11), QTime(9, 30)));
    f->Imprimir(false);
    EXPECT_FALSE(f->FSintetico);
    ExpectGolden(Paginas(f->RD), QStringLiteral("reports/sales/tests/golden/comissao_analitico.txt"));
}

TEST(ComissaoImpressao, SeventyDriversTakeTwoPagesEachWithTheHeading)
{
    TKyClientDataSet d;
    // The fields must exist first, as AppendRecords matches the seven values of a row to them by
    // position.
    PrepararComissaoSintetico(d);
    std::vector<std::vector<Variant>> linhas;
    // Driver i sells i.00 at 10 %, so the last one has 70.00 and a commission of 7.00.
    for (int i = 1; i <= 70; ++i)
        linhas.push_back({QStringLiteral("0001"), QStringLiteral("M%1").arg(i), QString(), QStringLiteral("MOTORISTA"),
                          Currency::fromRaw(i * 10000), Currency::fromRaw(100000), Currency::fromRaw(i * 1000)});
    d.AppendRecords(std::move(linhas));
    TextJob rd;
    ImprimirComissaoSintetico(rd, d,
                              {.NomeEmpresaSistema = QStringLiteral("VIACAO"),
                               .DataInicial = TDateTime::fromDate(2025, 3, 1),
                               .DataFinal = TDateTime::fromDate(2025, 3, 31)});
    ASSERT_EQ(rd.pages().size(), 2u);
    ASSERT_GE(rd.pages()[1].runs.size(), 3u);
    const TextRun& primeiro = rd.pages()[1].runs.front();
    EXPECT_EQ(primeiro.line, 1);
    EXPECT_EQ(primeiro.text, QString(80, u'-'));
    EXPECT_TRUE(rd.expanded(rd.pages()[1].runs[2], 2).endsWith(QStringLiteral(" Página: 2")));
    // Eight heading lines, then the rows up to line 60 on the first page; the closing line on the
    // second after its last row.
    ASSERT_FALSE(rd.pages()[0].runs.empty());
    EXPECT_EQ(rd.pages()[0].runs.back().line, 60);
    EXPECT_EQ(rd.pages()[1].runs.back().text, QString(160, u'-'));
}

} // namespace
} // namespace comissao
