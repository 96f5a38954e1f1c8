// The print of the voucher query: the fixture's page byte for byte, and the page breaks of a
// long result, its closing block kept whole on the last page.

#include "consultaalp_apoio.h"

#include "ImpressaoConsultaAlp.h"
#include "KyGolden.h"
#include "TextPrint.h"

namespace consultaAlpTeste {
namespace {

class ImpressaoTest : public ConsultaAlpTest {
protected:
    static TImpressaoConsultaAlp Dados(const TFiltroConsultaAlp& f, DataSet& r, bool Totalizacao)
    {
        TImpressaoConsultaAlp d;
        d.EmissaoInicial = f.EmissaoInicial;
        d.EmissaoFinal = f.EmissaoFinal;
        d.Tipo = f.Tipo;
        d.MostrarTotalizacao = Totalizacao;
        d.Totais = TotalizarConsultaAlp(r);
        d.Agora = QDateTime(QDate(2030, 6, 1), QTime(14, 30, 5));
        return d;
    }

    // Vouchers 101 to 100 + Quantos of 1 March, one ticket at 10 each.
    static void Muitos(int Quantos)
    {
        exec({QStringLiteral(R"(
            INSERT INTO Alp (Id, Tipo, Numero, Informatizada, Confirmada, DataOperacao, DataRegistro,
                             Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino, DataValidade)
            SELECT 9900 + seq, 'Agência', 1000 + seq, 1, 1, '2030-03-01', '2030-03-01', 9801, 9802,
                   DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)
              FROM seq_1_to_%1)")
                  .arg(Quantos),
              QStringLiteral(
                  "INSERT INTO AlpPassagem (ALP_Id, Quantidade, Tarifa) SELECT 9900 + seq, 1, 10 FROM seq_1_to_%1")
                  .arg(Quantos)});
    }

    // The lines of a page that hold text.
    static QList<int> Linhas(const TextJobPage& p)
    {
        QList<int> l;
        for (const TextRun& r : p.runs)
            if (!l.contains(r.line))
                l << r.line;
        std::sort(l.begin(), l.end());
        return l;
    }
    static QString TextoDaLinha(const TextJob& job, int Pagina, int Linha)
    {
        QString t;
        for (const TextRun& r : job.pages()[std::size_t(Pagina)].runs)
            if (r.line == Linha)
                t += job.expanded(r, Pagina + 1);
        return t;
    }
};

TEST_F(ImpressaoTest, PaginaDoResultado)
{
    const TFiltroConsultaAlp f = FiltroBase();
    auto r = Consultar(f);
    TextJob job;
    MontarImpressaoConsultaAlp(job, *r, Dados(f, *r, true));
    ASSERT_EQ(job.pages().size(), 1u);
    EXPECT_EQ(job.settings().lines, 66);
    ExpectGolden(TextJobEscp(job), QStringLiteral("sales/tickets/tests/golden/consultaalp_pagina.escp"));
    EXPECT_EQ(r->FieldByName("Alp_Id").AsInteger(), 9802) << "the result stays on its row";

    // Without the right the own tickets' block is left out.
    TextJob sem;
    MontarImpressaoConsultaAlp(sem, *r, Dados(f, *r, false));
    ASSERT_EQ(sem.pages().size(), 1u);
    EXPECT_EQ(Linhas(sem.pages()[0]).size() + 3, Linhas(job.pages()[0]).size());
}

// Vouchers start up to line 62; the closing block that would run past line 66 moves whole to a
// new page under the header, and without the right's block it still fits.
TEST_F(ImpressaoTest, QuebrasDePagina)
{
    TFiltroConsultaAlp f = FiltroBase();
    f.EmissaoInicial = f.EmissaoFinal = TDateTime::fromDate(2030, 3, 1);
    Muitos(54);
    auto r = Consultar(f);
    ASSERT_EQ(r->RecordCount(), 54);

    TextJob job;
    MontarImpressaoConsultaAlp(job, *r, Dados(f, *r, true));
    ASSERT_EQ(job.pages().size(), 2u);
    ASSERT_FALSE(Linhas(job.pages()[0]).isEmpty());
    EXPECT_EQ(Linhas(job.pages()[0]).last(), 62);
    const QList<int> segunda = Linhas(job.pages()[1]);
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_EQ(segunda.last(), 14) << "header to line 8, then the six lines of the block";
    EXPECT_TRUE(TextoDaLinha(job, 1, 3).contains(QStringLiteral("Pág.: 2"))) << TextoDaLinha(job, 1, 3).toStdString();
    EXPECT_TRUE(TextoDaLinha(job, 1, 10).contains(QStringLiteral("540,00")));
    for (const TextJobPage& p : job.pages()) {
        ASSERT_FALSE(Linhas(p).isEmpty());
        EXPECT_LE(Linhas(p).last(), 66);
    }

    TextJob sem;
    MontarImpressaoConsultaAlp(sem, *r, Dados(f, *r, false));
    ASSERT_EQ(sem.pages().size(), 1u);
    EXPECT_EQ(Linhas(sem.pages()[0]).last(), 65);

    // One more voucher starts the second page under its header.
    exec({QStringLiteral("INSERT INTO Alp (Id, Tipo, Numero, Informatizada, Confirmada, DataOperacao, DataRegistro,"
                         " Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino, DataValidade) VALUES"
                         " (9999, 'Agência', 2000, 1, 1, '2030-03-01', '2030-03-01', 9801, 9802, CURRENT_DATE)")});
    auto r55 = Consultar(f);
    TextJob outra;
    MontarImpressaoConsultaAlp(outra, *r55, Dados(f, *r55, false));
    ASSERT_EQ(outra.pages().size(), 2u);
    EXPECT_TRUE(TextoDaLinha(outra, 1, 9).contains(QStringLiteral("2000"))) << TextoDaLinha(outra, 1, 9).toStdString();
}

} // namespace
} // namespace consultaAlpTeste
