// The discounted tickets: a ticket whose only items are of type "RECURSO" is not listed (they lower
// its normal fare), a cancelled one never is, the fares after the discount and the first receipt.

#include "KyZQuery.h"
#include "PassagemDesconto.h"
#include "marcadas_apoio.h"

#include <gtest/gtest.h>

namespace marcadasDesconto {
namespace {

using marcadas::TBilhete;

TEST(Desconto, TarifasERecibo)
{
    kyforms::DmDeTeste();
    KyTestDb::instance().reset();
    marcadas::Lugares();
    marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2"}, TBilhete{.Bilhete = "3", .Situacao = "C"}});
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto) VALUES"
        " (8, '00001', 'BPE', '1', '0000000001', 'RECURSO', 10), (9, '00001', 'BPE', '1', '0000000001', 'CUPOM', 5),"
        " (7, '00001', 'BPE', '1', '0000000002', 'RECURSO', 10), (6, '00001', 'BPE', '1', '0000000003', 'CUPOM', 5)")});
    TParametrosDesconto p;
    p.DataInicial = TDateTime::fromQDate(QDate(2026, 11, 1));
    p.DataFinal = TDateTime::fromQDate(QDate(2026, 11, 30));
    auto q = AbrirPassagemDesconto(kyforms::DmDeTeste().Connection, p);
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Bilhete").AsString(), QStringLiteral("0000000001"));
    EXPECT_EQ(q->FieldByName("TarifaNormal").AsString(), QStringLiteral("40"));
    EXPECT_EQ(q->FieldByName("TarifaFinal").AsString(), QStringLiteral("35"));
    EXPECT_EQ(q->FieldByName("NumeroRecibo").AsInteger(), 8);
    EXPECT_EQ(q->FieldByName("Periodo").AsString(), QStringLiteral("01/11/2026 ATÉ 30/11/2026"));
    p.Agencia_Codigo = QStringLiteral("0002");
    EXPECT_EQ(AbrirPassagemDesconto(kyforms::DmDeTeste().Connection, p)->RecordCount(), 0);
    kyforms::LiberarDmDeTeste();
}

} // namespace
} // namespace marcadasDesconto
