// The demo operator's agent, collector and pouch shipments as a user meets them: each pending
// agent shipment passes its checks, each confirmed one is received at Ponta Grossa by its agent or
// the agency, the collector's batch is received once its collector is named, the pouch by bus
// lands there, and the three guides read their shipment's rows.

#include "RemessaEstoqueAgente.h"
#include "RemessaEstoqueCob.h"
#include "RemessaMalote.h"
#include "RsDados.h"
#include "RsLayout.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

class DemoRemessasAgentes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    }
    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    // The agent shipment at 0010 of that kind and time.
    static int Remessa(const char* tipo, const char* hora)
    {
        return Contar(
            QStringLiteral("SELECT r.Id FROM RemessaEstoqueAgente r JOIN Seccionamento s ON s.Id ="
                           " r.Seccionamento_Id AND s.Codigo = '0010' WHERE r.Tipo = :T AND r.HoraRemessa = :H"),
            {{"T", QString::fromUtf8(tipo)}, {"H", QString::fromLatin1(hora)}});
    }
    // Who holds a requisition form's numbers, block of 50 by block, as "holder/transit:first-last".
    static QString Portadores(int Inicial, int Final)
    {
        return Lista(
            QStringLiteral("SELECT CONCAT(IFNULL(f.NomeUsual, 'agência'), '/', n.EmTransito, ':',"
                           " MIN(n.Numero), '-', MAX(n.Numero))"
                           " FROM ProdutoIndividual n JOIN Produto p ON p.Id = n.Produto_Id AND p.Codigo = 'RPS'"
                           " LEFT JOIN Pessoa f ON f.Id = n.Pessoa_Id_Funcionario"
                           " WHERE n.Numero BETWEEN :I AND :F GROUP BY (n.Numero - 1) DIV 50, f.NomeUsual, n.EmTransito"
                           " ORDER BY MIN(n.Numero)"),
            {{"I", Inicial}, {"F", Final}});
    }
    static int Linhas(int Relatorio, const char* Parametro, int Id)
    {
        Params p;
        p.Add(QString::fromLatin1(Parametro)).setAsInteger(Id);
        const TRsLayout layout = RsLerLayout(RsConexaoConsulta(), Relatorio);
        return RsAbrirConsulta(RsConexaoConsulta(), layout.SQL, p, false)->RecordCount();
    }
};

TEST_F(DemoRemessasAgentes, RemessasDaDemo)
{
    TOperacoesRemessaAgente r(C());
    for (const char* hora : {"07:01:00", "07:03:00", "07:05:00"}) {
        const char* tipo = hora[4] == '1' ? "Remessa" : hora[4] == '3' ? "Transferência" : "Devolução";
        const int id = Remessa(tipo, hora);
        ASSERT_GT(id, 0) << tipo;
        EXPECT_TRUE(r.ForaDePacotesInteiros(id).empty()) << tipo;
        EXPECT_TRUE(r.Indisponiveis(id).empty()) << tipo;
    }
    EXPECT_EQ(Linhas(106, "Remessa_Id", Remessa("Remessa", "07:02:00")), 1);
    TRecebimentoRemessaAgente rec(C(), QStringLiteral("0010"));
    for (const auto& [tipo, hora] : {std::pair{"Remessa", "07:02:00"}, std::pair{"Transferência", "07:04:00"},
                                     std::pair{"Devolução", "07:06:00"}}) {
        const int id = Remessa(tipo, hora);
        EXPECT_FALSE(rec.PossuiNumeracaoSuperior(id)) << tipo;
        EXPECT_EQ(Erro([&] { rec.Receber(id, rec.CarregarItens(id)); }), std::nullopt) << tipo;
    }
    EXPECT_EQ(Portadores(251, 550), QStringLiteral("PAULO/0:251-300|agência/0:301-350|MARIA/0:351-400|"
                                                   "PAULO/0:401-450|agência/0:451-500|MARIA/0:501-550"));

    // The collector's batch names him at the receipt, then lands at Ponta Grossa with no holder.
    const int cob = Contar(QStringLiteral("SELECT Id FROM RemessaEstoqueCob WHERE HoraRemessa = '06:45:00'"));
    ASSERT_GT(cob, 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaEstoqueCobViagem WHERE RemessaEstoqueCob_Id = :R"),
                     {{"R", cob}}),
              2);
    EXPECT_EQ(Linhas(107, "RemessaEstoqueCob_Id", cob), 1);
    TOperacoesRemessaCob c(C());
    EXPECT_TRUE(c.SemCobrador(cob));
    c.NomearCobrador(cob, Contar(QStringLiteral("SELECT Id FROM Pessoa WHERE Nome = 'PAULO ROBERTO LIMA'")));
    TRecebimentoRemessaCob recCob(C(), QStringLiteral("0010"));
    recCob.Receber(cob, recCob.CarregarItens(cob));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual n JOIN Produto p ON p.Id = n.Produto_Id"
                                    " AND p.Codigo = 'BPR' JOIN Seccionamento s ON s.Id = n.Seccionamento_Id"
                                    " AND s.Codigo = '0010' WHERE n.Numero BETWEEN 2451 AND 2500"
                                    " AND n.EmTransito = 0 AND n.Pessoa_Id_Funcionario IS NULL")),
              50);

    // The pouch by bus travels on a trip and lands at Ponta Grossa; the one by post has none.
    const int onibus = Contar(QStringLiteral("SELECT Id FROM RemessaMalote WHERE TipoEnvio = 'Ônibus'"
                                             " AND Viagem_Id IS NOT NULL"));
    ASSERT_GT(onibus, 0);
    EXPECT_EQ(Linhas(125, "RemessaMalote_Id", onibus), 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RemessaMalote WHERE TipoEnvio = 'Correios'"
                                    " AND Viagem_Id IS NULL AND Confirmada = 1")),
              1);
    TOperacoesRemessaMalote m(C());
    m.VerificarRecebimento(onibus);
    m.Receber(onibus);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(s.Codigo, '/', n.EmTransito) FROM ProdutoIndividual n JOIN Produto p"
                                   " ON p.Id = n.Produto_Id AND p.Codigo = 'MAL' JOIN Seccionamento s"
                                   " ON s.Id = n.Seccionamento_Id WHERE n.Numero = 1")),
              QStringLiteral("0010/0"));
}

} // namespace
} // namespace estoqueTeste
