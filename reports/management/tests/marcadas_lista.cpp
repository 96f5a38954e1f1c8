// The booked-ticket list on fixture tickets: the sale taken from the BP-e item first, the toll of
// a connection ticket from its main ticket's integrated toll while its amount paid keeps its own,
// the discount items, the line texts; and the regulatory twin's BP-e consultation links.

#include "KyDBClient.h"
#include "KyQuery.h"
#include "ListaPassagemMarcada.h"
#include "marcadas_apoio.h"

#include <gtest/gtest.h>

namespace marcadasLista {
namespace {

using marcadas::TBilhete;

// The tests here load the whole list into a client dataset and look at single rows of it. Each
// test adds its tickets first and then hangs sales, tolls and discounts on them by the ids that Id
// finds.
class Lista : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        marcadas::Lugares();
    }
    static TParametrosPassagemMarcada Parametros()
    {
        TParametrosPassagemMarcada p;
        p.Principal.DataVendaInicial = TDateTime::fromQDate(QDate(2026, 11, 1));
        p.Principal.DataVendaFinal = TDateTime::fromQDate(QDate(2026, 11, 30));
        return p;
    }
    // The row ids come from the database, so they are looked up by number after the tickets are
    // inserted. The number is padded to ten digits, as stored. Contar serves here to read one
    // integer, not to count.
    static int Id(const char* bilhete)
    {
        return kyforms::Contar(QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Bilhete = LPAD(:B, 10, '0')"),
                               {{"B", QString::fromLatin1(bilhete)}});
    }
};

TEST_F(Lista, ValoresDaPassagem)
{
    // Ticket 2 has no fare and ticket 3 runs from PONTA GROSSA to CURITIBA, which gives it a state
    // line.
    marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Tarifa = "0"},
                        TBilhete{.Bilhete = "3", .Embarque = "0003", .Desembarque = "0001"}});
    const int p1 = Id("1"), p2 = Id("2");
    // Ticket 1 hangs on two sales, 10 through the BP-e item and 11 through the ordinary item.
    // Their surcharges, 4 and 40, differ so that the result tells which sale was used. Its stored
    // toll of 3 differs from the integrated toll of 7 for the same reason.
    KyTestDb::instance().exec({
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET Pedagio = 3, TaxaEmb = 2, Seguro = 1 WHERE Id = %1").arg(p1),
        QStringLiteral("INSERT INTO Venda (Id, Tipo) VALUES (10, 'BPe'), (11, 'Normal')"),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id, ChaveAcesso) VALUES (10, %1, NULL)").arg(p1),
        QStringLiteral("INSERT INTO VendaItem (Venda_Id, MVDQA50_Id) VALUES (11, %1)").arg(p1),
        QStringLiteral("INSERT INTO VendaPagamentoAcrescimo (Venda_Id, Passagem_Id, Valor) VALUES (10, %1, 4),"
                       " (11, %1, 40)")
            .arg(p1),
        QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)"
                       " VALUES (%1, 0.5, 1.5)")
            .arg(p1),
        QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                       " ValorDesconto) VALUES (1, '00001', 'BPE', '1', '0000000001', 'CUPOM', 5),"
                       " (1, '00001', 'BPE', '1', '0000000001', 'RECURSO', 2)"),
        // Ticket 2 is a connection of ticket 1, whose integrated toll is 7.
        QStringLiteral("INSERT INTO RoDaz.MVDQA50PedagioIntegrado (MVDQA50_Id, Valor) VALUES (%1, 7)").arg(p1),
        QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                       " VALUES (%1, %2, 10)")
            .arg(p1)
            .arg(p2),
    });
    TKyClientDataSet l;
    // Three tickets must give three rows: the two sales and the two discount items of ticket 1 may
    // not repeat it.
    ASSERT_EQ(CarregarPassagensMarcadas(kyforms::DmDeTeste().Connection, Parametros(), l), 3);
    ASSERT_TRUE(l.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000000001"))));
    // The lambda holds the dataset by reference and reads the current row, so its answers change
    // with each Locate below.
    const auto valor = [&l](const char* c) { return l.FieldByName(c).AsString(); };
    // The toll column shows the integrated 7 for the main ticket too, not the 3 stored on it.
    EXPECT_EQ(valor("Pedagio"), QStringLiteral("7"));
    // The coupon of 5 and the other discount of 2 are added up.
    EXPECT_EQ(valor("Descontos"), QStringLiteral("7"));
    // 50 + 0.5 + 1.5 + 1 + its own toll 3 + 2 - 7.
    EXPECT_EQ(valor("TotalPago"), QStringLiteral("51"));
    // Sale 10 is the one used, as 40 would mean sale 11. The surcharge stays in its own column and
    // is not part of the 51 paid.
    EXPECT_EQ(valor("ValorAcrescimo"), QStringLiteral("4"));
    EXPECT_EQ(valor("Linha_Descricao"), QStringLiteral("00100 - CURITIBA X JOINVILLE"));
    // An interstate ticket has no state line, and the column stays NULL instead of holding an
    // empty text.
    EXPECT_TRUE(l.FieldByName("Linha_Estadual").IsNull());
    EXPECT_EQ(valor("Modelo"), QStringLiteral("BPE"));
    EXPECT_EQ(valor("NomePass"), QStringLiteral("PASSAGEIRO 1"));
    ASSERT_TRUE(l.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000000002"))));
    // Ticket 2 has no integrated toll of its own and gets the 7 through its link to ticket 1. The
    // amount paid stays at 0, so the borrowed toll is shown but not charged again.
    EXPECT_EQ(valor("Pedagio"), QStringLiteral("7"));
    EXPECT_EQ(valor("TotalPago"), QStringLiteral("0"));
    ASSERT_TRUE(l.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000000003"))));
    EXPECT_EQ(valor("Linha_Estadual"), QStringLiteral("00200 - PONTA GROSSA X CURITIBA"));
    EXPECT_EQ(valor("Linha_Tipo"), QStringLiteral("Estadual"));
    EXPECT_EQ(valor("Horario_Sentido"), QStringLiteral("Ida"));
    EXPECT_EQ(valor("Viagem_Sentido"), QStringLiteral("Norte"));
    // These two columns are in the dataset but start out hidden.
    EXPECT_FALSE(l.FieldByName("Quebra").Visible());
    EXPECT_FALSE(l.FieldByName("FormaPagamento").Visible());
    // Loaded again: the same rows.
    EXPECT_EQ(CarregarPassagensMarcadas(kyforms::DmDeTeste().Connection, Parametros(), l), 3);
    TParametrosPassagemMarcada vazio = Parametros();
    vazio.Principal.DataVendaInicial = TDateTime::fromQDate(QDate(2020, 1, 1));
    vazio.Principal.DataVendaFinal = TDateTime::fromQDate(QDate(2020, 1, 1));
    // An empty period is not an error at this level: the load returns 0 and the rows of the
    // earlier load are gone from the same dataset.
    EXPECT_EQ(CarregarPassagensMarcadas(kyforms::DmDeTeste().Connection, vazio, l), 0);
    EXPECT_TRUE(l.IsEmpty());
}

TEST(LinkBPe, CaminhosEChaves)
{
    // The hosts are written in three ways: bare, with https and with http. A bare host gets https
    // in front, one with https is kept, and one with http yields no link.
    TEnderecosBPe e;
    e.Ambiente = 2;
    e.Enderecos = {{QStringLiteral("BPeHostSVRS"), QStringLiteral("bpe.svrs.exemplo")},
                   {QStringLiteral("BPeHostMS"), QStringLiteral("https://bpe.ms.exemplo")},
                   {QStringLiteral("BPeHostPR"), QStringLiteral("bpe.pr.exemplo")},
                   {QStringLiteral("BPeHostSP"), QStringLiteral("bpe.sp.exemplo")},
                   {QStringLiteral("BPeHostMT"), QStringLiteral("http://bpe.mt.exemplo")},
                   {QStringLiteral("BPeHostMG"), QStringLiteral("bpe.mg.exemplo")}};
    const QString chave = QStringLiteral("41261100000000000100630010000000011000000016");
    struct Caso {
        const char* uf;
        QString chave;
        const char* link;
    };
    // RS and SC share the SVRS host, while the other states have their own. The letter case of the
    // path differs from state to state and is compared exactly. The last two keys fail for
    // different reasons: one has 43 characters, the other has 44 with a letter at the end.
    for (const Caso& c : {
             Caso{"RS", chave, "https://bpe.svrs.exemplo/bpe/qrCode?chBPe=%1&tpAmb=2"},
             Caso{"SC", chave, "https://bpe.svrs.exemplo/bpe/qrCode?chBPe=%1&tpAmb=2"},
             Caso{"MS", chave, "https://bpe.ms.exemplo/bpe/qrcode?chBPe=%1&tpAmb=2"},
             Caso{"PR", chave, "https://bpe.pr.exemplo/bpe/qrcode?chBPe=%1&tpAmb=2"},
             Caso{"SP", chave, "https://bpe.sp.exemplo/BPe/qrcode?chBPe=%1&tpAmb=2"},
             Caso{"MG", chave, "https://bpe.mg.exemplo/portalbpe/sistema/qrcode?chBPe=%1&tpAmb=2"},
             // Not https, outside the table, no key, not 44 digits.
             Caso{"MT", chave, ""},
             Caso{"EX", chave, ""},
             Caso{"PR", QString(), ""},
             Caso{"PR", chave.left(43), ""},
             Caso{"PR", chave.left(43) + u'x', ""},
         }) {
        // The expected link has the key put in place of %1. An empty link in the table stands for
        // no link at all.
        const QString esperado = *c.link ? QString::fromLatin1(c.link).arg(chave) : QString();
        EXPECT_EQ(LinkConsultaBPe(e, QLatin1String(c.uf), c.chave), esperado) << c.uf << c.chave.size();
    }
    // The path alone ends right where the key is to be appended, and needs no host.
    EXPECT_EQ(CaminhoConsultaPassagemBPe(QStringLiteral("SC")), QStringLiteral("/bpe/qrCode?chBPe="));
    EXPECT_EQ(CaminhoConsultaPassagemBPe(QStringLiteral("EX")), QString());
    // A host with a path or credentials is no base address.
    e.Enderecos = {{QStringLiteral("BPeHostPR"), QStringLiteral("https://x@bpe.pr.exemplo")}};
    EXPECT_EQ(LinkConsultaBPe(e, QStringLiteral("PR"), chave), QString());
    // The PR host without the added path gave a link in the table above, so the path alone is what
    // turns this address down.
    e.Enderecos = {{QStringLiteral("BPeHostPR"), QStringLiteral("https://bpe.pr.exemplo/outro")}};
    EXPECT_EQ(LinkConsultaBPe(e, QStringLiteral("PR"), chave), QString());
}

} // namespace
} // namespace marcadasLista
