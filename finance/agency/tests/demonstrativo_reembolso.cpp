// The voucher refunds, loaded from the server over one fixture row of each kind: a cash refund, a
// credit request issued and then written off at another agency, an automatic refund, a voucher
// cancelled after its sale day, an online cancellation at the period's last minute, and those
// never listed (pending, cancelled, the day after); the movement types and the agency list.

#include "demonstrativo_apoio.h"

using namespace agencia;
using namespace demonstrativo;

namespace {

class ReembolsoDemonstrativo : public DemonstrativoTeste {
protected:
    void SetUp() override
    {
        DemonstrativoTeste::SetUp();
        // Refunds of the period: cash; SCD written off at 0003; automatic; pending; cancelled.
        const struct {
            int id;
            const char* bilhete;
            const char* situacao;
            int automatica;
            const char* multa;
            const char* dinheiro;
            const char* credito;
        } devolucoes[] = {
            {1, "1", "Confirmada", 0, "2", "8", "0"},  {2, "2", "SCD", 0, "0", "5", "5"},
            {3, "3", "Confirmada", 1, "0", "10", "0"}, {4, "4", "Pendente", 0, "0", "10", "0"},
            {5, "5", "Confirmada", 0, "0", "10", "0"},
        };
        for (const auto& d : devolucoes) {
            const int passagem = Voucher(d.bilhete, "10", 0, "2026-03-05", "10:00:00", "0002", "D");
            Exec(
                QStringLiteral("INSERT INTO DevolucaoPassagem (Id, Numero, DataRegistro, DataOperacao, Situacao,"
                               " Confirmada, Automatica, DevolverTaxaEmb, ValorMulta, Seccionamento_Id_AgenciaEmitente)"
                               " VALUES (:I, :I, '2026-03-12', '2026-03-12', :S, 1, :A, 1, :M, 2)"),
                {{"I", d.id},
                 {"S", QString::fromLatin1(d.situacao)},
                 {"A", d.automatica},
                 {"M", QString::fromLatin1(d.multa)}});
            Exec(
                QStringLiteral("INSERT INTO DevolucaoPassagemItem (Id, DevolucaoPassagem_Id, MVDQA50_Id, ValorDinheiro,"
                               " ValorCredito) VALUES (:I, :I, :P, :D, :C)"),
                {{"I", d.id},
                 {"P", passagem},
                 {"D", QString::fromLatin1(d.dinheiro)},
                 {"C", QString::fromLatin1(d.credito)}});
        }
        for (const char* sql : {
                 "INSERT INTO DevolucaoPassagemBaixaSCD (DevolucaoPassagemItem_Id, DataBaixa, Seccionamento_Id)"
                 " VALUES (2, '2026-03-14', 3)",
                 "INSERT INTO DevolucaoPassagemCancel (DevolucaoPassagem_Id) VALUES (5)",
             })
            Exec(QString::fromUtf8(sql));
        // A voucher sold on the 10th and cancelled on the 11th.
        const int cancelada = Voucher("6", "10", 0, "2026-03-10", "10:00:00", "0002", "C");
        Exec(QStringLiteral("INSERT INTO PassagemCancelamento (MVDQA50_Id, DataHoraRegistro) VALUES (:P,"
                            " '2026-03-11 12:00:00')"),
             {{"P", cancelada}});
        // Online cancellations: at the period's last minute, and on the day after it.
        Venda(40, "2026-03-10");
        for (const char* quando : {"2026-03-31 23:59:00", "2026-04-01 00:00:00"}) {
            const int item = ItemGateway(40, "20", "2", "2026-03-10 11:00:00", {"confirmed", "canceled"});
            Exec(QStringLiteral("INSERT INTO KyPassagem.VendaItemGatewayCancelamento (VendaItemGatewayId,"
                                " DataHoraCriacao, Situacao, ValorMulta, ValorDinheiro, ValorCredito)"
                                " VALUES (:I, :Q, 'Devolvida', 2, 20, 0)"),
                 {{"I", item}, {"Q", QString::fromLatin1(quando)}});
        }
    }
    static QString Carregar(const TParametrosDemonstrativo& p)
    {
        TKyClientDataSet lista;
        CriarCamposReembolso(lista);
        CarregarReembolso(Leitura(), p, lista);
        lista.setIndexFieldNames(QStringLiteral("Tipo;Bilhete"));
        return Linhas(lista, {"Tipo", "Bilhete", "Emissor_UF", "TipoSituacao", "ValorPassagem", "ValorDinheiro",
                              "ValorCartaoCredito", "ValorMulta", "ValorDevolver",
                              "DiferencaTotalBilheteDevolucaoMulta", "DinheiroSCDEmitido", "DinheiroSCDBaixado"});
    }
};

TEST_F(ReembolsoDemonstrativo, EachKindOfReturnWithItsChannelsPenaltyAndDifference)
{
    // Tipo Bilhete UF Situação Valor DH CC Multa Devolver Diferença SCD-emitido SCD-baixado
    const QStringList esperado = {
        "Cancelada 6 PR CANCELADA 10 0 0 0 0 -10 0 0",   "Devolução 1 PR DEVOLVIDA 10 8 0 2 8 0 0 0",
        "Devolução 777 PR DEVOLVIDA 22 20 0 2 20 2 0 0", "SCD - Baixado 2 PR DEVOLVIDA 0 5 5 0 10 0 0 5",
        "SCD - Emitido 2 PR DEVOLVIDA 10 0 0 0 0 0 5 0", "Substituição 3 PR DEVOLVIDA 10 10 0 0 10 0 0 0",
    };
    EXPECT_EQ(Carregar(Periodo()), esperado.join(QLatin1Char('|')));
}

TEST_F(ReembolsoDemonstrativo, MovementTypesAndAgencies)
{
    TParametrosDemonstrativo p = Periodo();
    p.Tipo = TTipoMovimento::Gateway;
    EXPECT_EQ(Carregar(p).count(QLatin1Char('|')), 0);
    EXPECT_TRUE(Carregar(p).startsWith(QStringLiteral("Devolução 777")));
    p.Tipo = TTipoMovimento::Tramela;
    EXPECT_EQ(Carregar(p).count(QLatin1Char('|')), 4);
    // The written-off request counts at the agency where it was written off.
    p.Tipo = TTipoMovimento::Ambos;
    p.Filtro.Agencias = {kRodoviaria};
    EXPECT_TRUE(Carregar(p).startsWith(QStringLiteral("SCD - Baixado 2")));
    EXPECT_EQ(Carregar(p).count(QLatin1Char('|')), 0);
    p.Filtro.Agencia = QStringLiteral("0002"); // the code wins over the list
    EXPECT_EQ(Carregar(p).count(QLatin1Char('|')), 4);
}

} // namespace
