// The prints of the parcel movements: the coach's list at 99 columns and the delivery receipts at
// 96, each against its golden page; the header of a long list on every page; the receipt's date.

#include "encomenda_movimento_apoio.h"

#include "EncomendaMovimento.h"
#include "ImpressaoEncomenda.h"
#include "KyDBClient.h"
#include "KyGolden.h"
#include "TextPrint.h"

#include <algorithm>

namespace encomendaMovimentoTeste {
namespace {

using K = TOperacaoEncomenda;

class ImpressaoEncomendaTest : public EncomendaTest {
protected:
    static QDate Dia() { return QDate(2030, 3, 7); }

    // Every text as placed: page, line, column (from 1), pitch, bold and expanded, text; and the
    // widest line of the text file, one cell per character on the job's columns.
    static QByteArray Texto(const TextJob& job, int* Largura)
    {
        QByteArray t;
        for (std::size_t p = 0; p < job.pages().size(); ++p)
            for (const TextRun& r : job.pages()[p].runs)
                t += QStringLiteral("%1 %2 %3 %4%5%6 %7\n")
                         .arg(p + 1)
                         .arg(r.line, 2)
                         .arg(r.x + 1, 5, 'f', 1)
                         .arg(r.cpi)
                         .arg(QLatin1String(r.style.bold ? "b" : ""))
                         .arg(QLatin1String(r.style.expanded ? "e" : ""))
                         .arg(r.text)
                         .toUtf8();
        *Largura = 0;
        for (const QByteArray& l : TextJobPlainText(job).split('\n'))
            *Largura = std::max(*Largura, int(l.trimmed().size()));
        return t;
    }
    static const TextRun* Run(const TextJob& job, int Pagina, int Linha, int Coluna)
    {
        for (const TextRun& r : job.pages()[std::size_t(Pagina)].runs)
            if (r.line == Linha && int(r.x + 0.5) == Coluna - 1)
                return &r;
        return nullptr;
    }
};

TEST_F(ImpressaoEncomendaTest, ListaDoCarro)
{
    TKyClientDataSet lista;
    PrepararListaEncomendas(lista, K::Saida);
    TFiltroListaEncomendas f;
    f.Agencia_Codigo = QStringLiteral("0001");
    f.SecaoSessao_Id = 9801;
    CarregarListaEncomendas(Conexao(), K::Saida, f, lista);
    // Only one ticked: the print takes every row all the same.
    lista.Edit();
    lista.FieldByName("Selecao").setAsBoolean(true);
    lista.Post();
    lista.Next();

    TextJob job;
    MontarListaEncomendas(job, lista, K::Saida, Dia());
    EXPECT_EQ(lista.RecNo(), 2) << "the list stays on its row";
    ASSERT_EQ(job.pages().size(), 1u);
    EXPECT_EQ(job.settings().title, QStringLiteral("Relatório de Encomendas express"));
    EXPECT_EQ(job.settings().lines, 66);
    int largura = 0;
    ExpectGolden(Texto(job, &largura), QStringLiteral("sales/tickets/tests/golden/encomenda_lista_saida.txt"));
    EXPECT_EQ(largura, 99);
    const TextRun* titulo = Run(job, 0, 2, 1);
    ASSERT_NE(titulo, nullptr);
    EXPECT_TRUE(titulo->style.bold && titulo->style.expanded);
    const TextRun* gerado = Run(job, 0, 4, 72);
    ASSERT_NE(gerado, nullptr);
    EXPECT_EQ(gerado->cpi, 12);
    EXPECT_EQ(gerado->text, QStringLiteral("Relatório gerado em: 7/03/2030"));
}

// Rows past line 66 go on to a new page under the three header lines, the total after them.
TEST_F(ImpressaoEncomendaTest, ListaLongaRepeteOCabecalho)
{
    TKyClientDataSet lista;
    PrepararListaEncomendas(lista, K::Entrada);
    for (int i = 1; i <= 60; ++i) {
        lista.Append();
        lista.ForceValue(QStringLiteral("Encomenda"), i);
        lista.ForceValue(QStringLiteral("Itinerario"), QStringLiteral("0001 - A X 0002 - B"));
        lista.Post();
    }
    TextJob job;
    MontarListaEncomendas(job, lista, K::Entrada, Dia());
    ASSERT_EQ(job.pages().size(), 2u);
    QList<int> linhas;
    for (const TextRun& r : job.pages()[1].runs)
        if (!linhas.contains(r.line))
            linhas << r.line;
    // Lines 10 to 66 hold 57 rows; the other 3, the dashes and the total follow the header.
    EXPECT_EQ(linhas, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Run(job, 1, 2, 1)->text, QStringLiteral("LISTA DE ENCOMENDAS EXPRESS À SEREM RECEBIDAS"));
    EXPECT_EQ(Run(job, 1, 4, 3)->text, QStringLiteral("58"));
    EXPECT_EQ(Run(job, 1, 8, 1)->text, QStringLiteral("Total: 60"));
}

// Two parcels, one a courtesy: one page each.
TEST_F(ImpressaoEncomendaTest, ComprovanteDeEntrega)
{
    TDadosReciboEncomenda d;
    d.NomeEmpresa = QStringLiteral("VIAÇÃO TESTE");
    d.Usuario_Nome = QStringLiteral("ANA AGENTE");
    d.Hoje = Dia();
    TextJob job;
    MontarRecibosEncomenda(job, LerRecibosEncomenda(Conexao(), {9801, 9802}), d);
    ASSERT_EQ(job.pages().size(), 2u);
    EXPECT_EQ(job.settings().title, QStringLiteral("QBX"));
    int largura = 0;
    ExpectGolden(Texto(job, &largura), QStringLiteral("sales/tickets/tests/golden/encomenda_comprovante.txt"));
    EXPECT_EQ(largura, 96);
    EXPECT_EQ(Run(job, 1, 10, 1)->text, QStringLiteral("FRETE R$........: Cortesia"));
    EXPECT_TRUE(Run(job, 0, 12, 1)->style.expanded);
    EXPECT_EQ(Run(job, 0, 2, 65)->cpi, 12);
}

TEST(DataPorExtenso, NomesEmPortugues)
{
    const std::pair<QDate, const char*> casos[] = {
        {QDate(2026, 12, 7), "segunda-feira , dia 07 de dezembro de 2026"},
        {QDate(2030, 3, 5), "terça-feira , dia 05 de março de 2030"},
        {QDate(2030, 6, 1), "sábado , dia 01 de junho de 2030"},
        {QDate(2030, 6, 2), "domingo , dia 02 de junho de 2030"},
    };
    for (const auto& [data, texto] : casos)
        EXPECT_EQ(DataPorExtensoRecibo(data), QString::fromUtf8(texto));
}

} // namespace
} // namespace encomendaMovimentoTeste
