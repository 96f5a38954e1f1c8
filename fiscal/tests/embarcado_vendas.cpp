// The on-board sales report over fixture vouchers: the value paid, the issued ticket, and the
// vouchers left out (returned or substituted issued voucher, no BP-e sale item).

#include "KyDBClient.h"
#include "VendaEmbarcada.h"
#include "fiscal_apoio.h"

namespace fiscal {
namespace {

// Voucher writes the ticket and its links to sale 1; the test supplies the sale, the import and
// the agent those links lead to.
class VendaEmbarcadaTeste : public FiscalTeste {
protected:
    // A voucher sold on board at 0001 by agent 000123, with its sale item and import when asked.
    static void Voucher(int id, const char* hora, bool bpe = true)
    {
        // LPAD turns the id into the ten-digit ticket number, so voucher 1 is 0000000001. Modelo
        // and Serie carry leading spaces, while the discount row below names the same voucher
        // without them.
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes, Venda,"
                 " Hora, Tarifa, Seguro, Pedagio, TaxaEmb, Operador, SitBilh) VALUES (:Id, '00001', '   VOUCHER',"
                 " '  900', LPAD(:Id, 10, '0'), '0001', '0001', '0003', '2026-11-10', :Hora, 50, 1.5, 2, 3,"
                 " '000123', 'E')"),
             {{"Id", id}, {"Hora", QString::fromLatin1(hora)}});
        // Skipping this row is the only difference for a voucher made with bpe false, so its
        // absence from the report can have no other cause.
        if (bpe)
            Exec(QStringLiteral("INSERT INTO qbx.VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (1, :Id)"), {{"Id", id}});
        Exec(QStringLiteral("INSERT INTO Embarcado.Passagem (Venda_Id, MVDQA50_Id) VALUES (1, :Id)"), {{"Id", id}});
    }
};

TEST_F(VendaEmbarcadaTeste, VouchersDoPeriodo)
{
    Exec(QStringLiteral("INSERT INTO qbx.Venda (Id, Tipo) VALUES (1, 'Embarcada')"));
    Exec(QStringLiteral("INSERT INTO Embarcado.Importacao (Id, DataHora) VALUES (1, '2026-11-10 20:00:00')"));
    Exec(QStringLiteral("INSERT INTO Embarcado.Venda (Id, Importacao_Id) VALUES (1, 1)"));
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (40, 'Física', 'AGENTE EMBARCADO')"));
    // The voucher's Operador matches CodigoZVD, not Codigo, which is why the report prints 000123
    // and not 000040 before the name.
    Exec(
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (40, '000040', '000123')"));
    // The times run against the ids: voucher 2 at 08:00 must come before voucher 1 at 09:00, so
    // ordering by id would fail the test.
    Voucher(1, "09:00:00");
    Voucher(2, "08:00:00");
    Voucher(3, "10:00:00", false);
    Voucher(4, "11:00:00");
    // Only voucher 1 gets a complement and a discount. Voucher 2 has neither and must still be
    // listed.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor) VALUES (1, 0.5)"));
    Exec(QStringLiteral(
        "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
        " VALUES (1, '00001', 'VOUCHER', '900', '0000000001', 'Efetivo', 7)"));
    // Voucher 1 issued ticket 10; voucher 4's issued voucher was returned.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, SitBilh) VALUES"
                        " (10, '00001', '       BPE', '  001', '0000000010', 'N'),"
                        " (11, '00001', '   VOUCHER', '  900', '0000000011', 'D')"));
    // The links run in opposite directions: voucher 1 is the principal of ticket 10, while voucher
    // 4 is the linked side of 11, whose SitBilh is 'D'.
    Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES"
                        " (1, 10, 10), (11, 4, 3)"));
    auto r = CarregarVendaEmbarcada(
        C(), {.DataInicial = TDateTime::fromDate(2026, 11, 1), .DataFinal = TDateTime::fromDate(2026, 11, 30)});
    // Four vouchers less number 3, without a sale item, and number 4, with the returned one, leave
    // two. The checks below read both rows, so a wrong count stops the test.
    ASSERT_EQ(r->RecordCount(), 2);
    r->First();
    EXPECT_EQ(r->FieldByName(QStringLiteral("Bilhete")).AsString(), QStringLiteral("0000000002")) << "by sale time";
    EXPECT_TRUE(r->FieldByName(QStringLiteral("PassagemEmitida")).IsNull());
    r->Next();
    // 50 + 0.5 + 1.5 + 2 + 3 - 7.
    EXPECT_EQ(r->FieldByName(QStringLiteral("Valor")).AsCurrency(), Currency(50));
    // The padding of Modelo and Serie is trimmed in the text, while the ticket number keeps its
    // zeros.
    EXPECT_EQ(r->FieldByName(QStringLiteral("PassagemEmitida")).AsString(),
              QStringLiteral("00001 / BPE / 001 / 0000000010"));
    EXPECT_EQ(r->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Emitida"));
    EXPECT_EQ(r->FieldByName(QStringLiteral("Emissor")).AsString(), QStringLiteral("000123 - AGENTE EMBARCADO"));
    // An agent without sales gives an empty dataset that can still be asked for its count.
    EXPECT_EQ(CarregarVendaEmbarcada(C(), {.DataInicial = TDateTime::fromDate(2026, 11, 1),
                                           .DataFinal = TDateTime::fromDate(2026, 11, 30),
                                           .Agente_Codigo = QStringLiteral("000999")})
                  ->RecordCount(),
              0);
    // Agency 0001 is the CodAgExt of each voucher, so this filter keeps both rows.
    EXPECT_EQ(CarregarVendaEmbarcada(C(), {.DataInicial = TDateTime::fromDate(2026, 11, 1),
                                           .DataFinal = TDateTime::fromDate(2026, 11, 30),
                                           .Agencia_Codigo = QStringLiteral("0001")})
                  ->RecordCount(),
              2);
}

} // namespace
} // namespace fiscal
