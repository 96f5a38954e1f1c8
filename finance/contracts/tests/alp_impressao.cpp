// The ALP invoice's printed page as text against golden files: the header, the invoice block,
// the vouchers with their tickets (an elderly one at half fare), the credits block and the totals
// with their legend; a long invoice breaking its page with the header, the invoice's number and
// client, the column heads and the continued voucher's heading again, and its totals going to a
// page of their own under the header; the header's company chosen by code; an invoice without
// credits printing no credits block.

#include "ImpressaoFaturaAlp.h"
#include "KyGolden.h"
#include "TextPrint.h"

#include "alp_apoio.h"

namespace financeiro {
namespace {

class AlpImpressao : public AlpTeste {
protected:
    void SetUp() override
    {
        AlpTeste::SetUp();
        Exec(QStringLiteral("UPDATE Contrato SET PercentualComissao = 10, PercentualRetencao = 20, Complemento ="
                            " 'EMP-77', NumeroProcesso = 'PROC-9', TipoCalculoRetencao = 'Total bruto',"
                            " DeduzirComissaoSobreRetencao = 0, TaxaAgenciamento = 1.00 WHERE Id = :C"),
             {{"C", contrato}});
        Exec(QStringLiteral("UPDATE Seccionamento SET Nome = 'MATRIZ CURITIBA' WHERE Id = 1"));
        Exec(QStringLiteral("UPDATE Seccionamento SET Nome = 'JOINVILLE' WHERE Id = 18"));
    }
    QByteArray Pagina(int fatura, const Variant& empresa = Variant::null())
    {
        TextJob job;
        MontarImpressaoFaturaAlp(job, C(), fatura, empresa, QDateTime(QDate(2026, 3, 25), QTime(14, 30, 5)));
        return TextJobPlainText(job);
    }
};

TEST_F(AlpImpressao, FaturaComCreditoEIdoso)
{
    const int comum = Alp(requisicao, 501);
    const int l1 = Linha(comum, "100.00", "2.00", "3.00", 2, "10.00", "5.00");
    const int devolvida = Emitida(l1, "0000000011", "ANA SOUZA");
    Emitida(l1, "0000000012", "BIA LIMA");
    const int idoso = Alp(requisicao, 502, 1);
    Linha(idoso, "33.33", "0", "0", 1);
    Exec(QStringLiteral("INSERT INTO AlpPassagemPassageiro (ALPPassagem_Id, Nome) VALUES (LAST_INSERT_ID(), 'CIRO"
                        " ALVES')"));
    Devolver(devolvida, "60.00", "0");
    const int f = FaturaAlp({comum, idoso});
    const QList<TCreditoFaturaAlp> creditos = OferecerCreditos(C(), kCliente, moeda("100"));
    ASSERT_EQ(creditos.size(), 1);
    Exec(QStringLiteral("UPDATE RequisitadaFaturaCredito SET Fatura_Id = :F"), {{"F", f}});
    const QByteArray pagina = Pagina(f);
    ExpectGolden(pagina, QStringLiteral("finance/contracts/tests/golden/fatura_alp.txt"));

    // Without credits there is no credits block; a company typed by code heads the page.
    Exec(QStringLiteral("UPDATE RequisitadaFaturaCredito SET Fatura_Id = NULL"));
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, eEmpresa) VALUES (11, 'Juridica', 'Expresso Dois',"
                        " 1)"));
    const QByteArray semCredito = Pagina(f, Variant(11));
    EXPECT_FALSE(semCredito.contains("CREDITO DE ESTORNOS\r\n"));
    EXPECT_TRUE(semCredito.contains("EMPRESA.: EXPRESSO DOIS"));
    EXPECT_EQ(Erro([&] { Pagina(999); }), QStringLiteral("Nenhum registro encontrado."));
}

// Every page names the company, the invoice and its client and carries its number; a page whose
// detail opens on a ticket or a ticket line of a voucher begun before repeats that voucher's
// heading (and a ticket's its line's itinerary); no text runs past the 66th line.
void ConferirPaginas(const QByteArray& Texto, int Paginas)
{
    const QList<QByteArray> paginas = Texto.split('\f');
    ASSERT_EQ(paginas.size(), Paginas);
    for (int p = 0; p < paginas.size(); ++p) {
        const QList<QByteArray> linhas = paginas[p].split('\n');
        SCOPED_TRACE(p + 1);
        EXPECT_LE(linhas.size(), 67);
        int h = 0;
        while (h < linhas.size() && !linhas[h].startsWith("====="))
            ++h;
        EXPECT_LE(h, 1);
        EXPECT_TRUE(linhas.value(h + 1).endsWith(QByteArray("Pagina: ") + QByteArray::number(p + 1) + '\r'));
        EXPECT_TRUE(linhas.value(h + 4).startsWith("EMPRESA.: VIACAO TESTE LTDA."));
        EXPECT_TRUE(linhas.value(h + 8).contains("FATURA.....: 1 "));
        EXPECT_TRUE(linhas.value(h + 9).startsWith("CLIENTE.: TURISMO SERRA {ALTA} LTDA."));
        if (p == 0)
            continue;
        // The first text under the column heads on a following page.
        int i = h;
        while (i < linhas.size() && !linhas[i].startsWith("DESCRICAO"))
            ++i;
        const QByteArray primeira = linhas.value(i + 2);
        if (primeira.startsWith("  00001 |")) {
            ADD_FAILURE() << "a ticket opens the page without its voucher: " << primeira.constData();
        } else if (primeira.startsWith("  0001 - ")) {
            ADD_FAILURE() << "a ticket line opens the page without its voucher: " << primeira.constData();
        } else if (primeira.contains("(continuacao)")) {
            EXPECT_TRUE(primeira.startsWith("ALP "));
            const QByteArray segunda = linhas.value(i + 3);
            EXPECT_TRUE(segunda.startsWith("  0001 - ") || segunda.isEmpty()) << segunda.constData();
        }
    }
}

TEST_F(AlpImpressao, QuebraDePaginaETotaisNaPaginaSeguinte)
{
    QList<int> alps;
    for (int n = 0; n < 13; ++n) {
        const int alp = Alp(requisicao, 601 + n);
        const int linha = Linha(alp, "50.00", "1.00", "2.00", 3);
        for (int b = 0; b < 3; ++b)
            Emitida(linha, QByteArray::number(7000 + n * 10 + b).constData(), "PASSAGEIRO");
        alps << alp;
    }
    const QByteArray pagina = Pagina(FaturaAlp(alps));
    // The break falls among the tickets of ALP 607; the totals go to a third page.
    ConferirPaginas(pagina, 3);
    EXPECT_EQ(pagina.count("EMISSAO: 12/03/2026   (continuacao)"), 1);
    EXPECT_TRUE(
        pagina.contains("ALP N\xBA: 607      REQUISICAO N\xBA: 4410             EMISSAO: 12/03/2026   "
                        "(continuacao)\r\n  0001 - MATRIZ CURITIBA X 0018 - JOINVILLE\r\n  00001 | BPE | 1 | 7060"));
    ExpectGolden(pagina, QStringLiteral("finance/contracts/tests/golden/fatura_alp_quebra.txt"));
}

TEST_F(AlpImpressao, UmaAlpDeMuitasLinhasContinuaComSeuCabecalho)
{
    // Thirty ticket lines without tickets: two lines each, past a page on their own.
    const int alp = Alp(requisicao, 701);
    for (int n = 0; n < 30; ++n)
        Linha(alp, "10.00", "0", "0");
    const QByteArray pagina = Pagina(FaturaAlp({alp}));
    ConferirPaginas(pagina, 2);
    EXPECT_EQ(pagina.count("701      REQUISICAO"), 2);
    EXPECT_EQ(pagina.count("(continuacao)"), 1);
    EXPECT_EQ(pagina.count("  0001 - MATRIZ CURITIBA X 0018 - JOINVILLE"), 30);
}

} // namespace
} // namespace financeiro
