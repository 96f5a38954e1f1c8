// The demo's discount rules as a new user meets them: the head office's confirmed rule and its seat
// discounts for a sale of today on line 00100's executive coaches, nothing of it at another agency,
// and the pending weekend rule ready to be confirmed.

#include "CicloRegra.h"
#include "Descontos.h"

#include "regras_apoio.h"

namespace {

using namespace regrasApoio;

class Demo : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().loadDemo();
        kyforms::DmDeTeste();
    }

    static QString Efetivo(const char* agencia)
    {
        Exec(QStringLiteral("CALL Proc_ConsDesconto('Efetivo', CURRENT_DATE, NULL, '00100', NULL, NULL, NULL, '0010',"
                            " '0017', '0010', '0017', :A, (SELECT Id FROM TipoVeiculo WHERE CategoriaZVD = '03'), 0,"
                            " NULL, 100, 0, 0, 0, '')"),
             {{"A", QLatin1String(agencia)}});
        return Lista(QStringLiteral("SELECT CONCAT_WS('|', Desconto_Descricao, CAST(Desconto_ValorLiquido AS CHAR))"
                                    " FROM Proc_ConsDesconto"));
    }
};

TEST_F(Demo, RegrasDeDescontoDaDemo)
{
    EXPECT_EQ(Efetivo("0001"), QStringLiteral("PROMOÇÃO MATRIZ EXECUTIVO|92.00"));
    EXPECT_EQ(Efetivo("0011"), QString());
    Exec(QStringLiteral(
        "CALL Proc_ConsDescontoPoltrona('Efetivo', CURRENT_DATE, NULL, '00100', NULL, NULL, NULL,"
        " '0010', '0017', '0010', '0017', '0001', (SELECT Id FROM TipoVeiculo WHERE CategoriaZVD = '03'),"
        " 0, 0)"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Desconto_Poltrona, '/', CAST(Desconto_Percentagem AS CHAR))"
                                   " FROM Proc_ConsDescontoPoltrona ORDER BY Ordem")),
              QStringLiteral("1/15.0000|2/15.0000|4/20.0000"));
    // The demo's pending rules pass the confirmation's checks; the confirmed one does not again.
    for (const char* regra : {"PROMOÇÃO FIM DE SEMANA", "CONEXÃO PONTA GROSSA BLUMENAU", "PROMOÇÃO MATRIZ EXECUTIVO"}) {
        const int id =
            Contar(QStringLiteral("SELECT Id FROM Desconto WHERE Descricao = :D"), {{"D", QString::fromUtf8(regra)}});
        const auto erro = Erro([&] { VerificarConfirmacaoRegra(C(), VariacaoDesconto(), id); });
        if (QByteArray(regra) == "PROMOÇÃO MATRIZ EXECUTIVO")
            EXPECT_EQ(erro, SMsgRegraConfirmada);
        else if (QByteArray(regra) == "PROMOÇÃO FIM DE SEMANA")
            EXPECT_EQ(erro, std::nullopt);
        else
            EXPECT_EQ(erro, QStringLiteral("Falta informar a frequência do desconto e respectiva vigência.")) << regra;
    }
}

} // namespace
