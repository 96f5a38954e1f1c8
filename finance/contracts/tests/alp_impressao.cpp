// The ALP invoice's printed page as text against golden files: the header, the invoice block,
// the vouchers with their tickets (an elderly one at half fare), the credits block and the totals
// with their legend; a long invoice breaking its page with the header and the column heads again,
// and its totals going to a page of their own; the header's company chosen by code; an invoice
// without credits printing no credits block.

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
    EXPECT_EQ(pagina.count('\f'), 2) << "three pages: the break and the totals' own";
    ExpectGolden(pagina, QStringLiteral("finance/contracts/tests/golden/fatura_alp_quebra.txt"));
}

} // namespace
} // namespace financeiro
