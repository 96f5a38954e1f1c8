// The demo's stored layouts of the voucher's history (145) and refund receipt (146), read from the
// demo's own statements and composed over vouchers of the private server with the parameter the
// prints give (Alp_Id), the pages compared with their golden texts.

#include "alppos_apoio.h"

#include "KyGolden.h"
#include "Params.h"
#include "RsCompositor.h"
#include "RsDados.h"
#include "RsLayout.h"

#include <QFile>
#include <QRegularExpression>

namespace alpPosTeste {
namespace relatorios {

class RelatoriosTest : public PosVendaTest {
protected:
    void SetUp() override
    {
        PosVendaTest::SetUp();
        aplicarLayoutsDaDemo();
    }

    // The demo's statements of the two layouts, run as the demo runs them, in place of the
    // fixture's plain ones.
    static void aplicarLayoutsDaDemo()
    {
        QFile arquivo(KyTestDb::sourceDir() + QStringLiteral("/db/demo/04-reports.sql"));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QString sql = QString::fromUtf8(arquivo.readAll());
        const qsizetype inicio = sql.indexOf(QStringLiteral("-- The voucher after-sale reports' layouts."));
        const qsizetype fim = sql.indexOf(QStringLiteral("-- End of the voucher after-sale reports' layouts."), inicio);
        ASSERT_GE(inicio, 0);
        ASSERT_GT(fim, inicio);
        QStringList comandos;
        for (int n : {RelatorioHistoricoAlp, RelatorioDevolucaoAlp})
            comandos << QStringLiteral(
                            "DELETE FROM GeraDet WHERE Relatorio IN (SELECT Codigo FROM GeraLst WHERE Numero = %1)")
                            .arg(n)
                     << QStringLiteral("DELETE FROM GeraLst WHERE Numero = %1").arg(n);
        for (const QString& c : sql.mid(inicio, fim - inicio).split(QStringLiteral(";\n")))
            if (!c.trimmed().isEmpty())
                comandos << c;
        exec(comandos);
    }

    // The report's pages over the voucher as plain text, as the print dialog composes them.
    QByteArray compor(int Relatorio, int Alp_Id)
    {
        TRsLayout layout = RsLerLayout(dm.Connection, Relatorio);
        // The page header shows the layout's row code, which the order of the inserts decides.
        layout.Codigo = layout.Numero;
        Params p;
        p.Add(QStringLiteral("Alp_Id")).setAsInteger(Alp_Id);
        const auto linhas = RsAbrirConsulta(dm.Connection, layout.SQL, p, false);
        TextJob job;
        TRsCompositor compositor(
            layout, *linhas, job,
            {QStringLiteral("VIAÇÃO TESTE LTDA"), QStringLiteral("Vendas"), QDateTime(QDate(2031, 4, 8), QTime(9, 5))});
        compositor.AbrirTrabalho();
        EXPECT_TRUE(compositor.Compor());
        job.finish();
        return TextJobPlainText(job);
    }

    void auditar(const char* operacao, const char* entidade, int chave, const char* atributo, const char* valor,
                 const char* momento)
    {
        KyExecSQL(
            dm.Connection,
            QStringLiteral("INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, DataOperacao,"
                           " HoraOperacao, Usuario) VALUES (:Operacao, :Entidade, :Chave, :Atributo, :Valor,"
                           " DATE(:Momento), TIME(:Momento), 57)"),
            {{"Operacao", QString::fromUtf8(operacao)},
             {"Entidade", QString::fromLatin1(entidade)},
             {"Chave", chave},
             {"Atributo", QString::fromLatin1(atributo)},
             {"Valor", QString::fromUtf8(valor)},
             {"Momento", QString::fromLatin1(momento)}});
    }
};

TEST_F(RelatoriosTest, TheHistoryListsTheVouchersEventsOldestFirst)
{
    // A voucher of its own id, so that the page does not change with the other tests.
    const int id = 9145;
    alp({{"Id", "9145"},
         {"Numero", "'12'"},
         {"Tipo", "'Agência'"},
         {"Confirmada", "1"},
         {"Contestada", "1"},
         {"DataOperacao", "'2031-03-01'"},
         {"DataRegistro", "'2031-03-01'"},
         {"HoraRegistro", "'09:15:00'"},
         {"DataValidade", "'2031-04-05'"},
         {"Pessoa_Id_Cliente", "32"}});
    const int l = linha(id);
    emitida(l, bilhete(901));
    reserva(l, bilhete(902, "C"));
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET Venda = '2031-03-03', Operador = 'Z31' WHERE Id = 901"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET Venda = '2031-03-02', Operador = 'Z31' WHERE Id = 902"),
          QStringLiteral("INSERT INTO AlpValidade (Usuario_Id, ALP_Id, DataValidade, DataRegistro, HoraRegistro) VALUES"
                         " (57, 9145, '2031-04-05', '2031-04-04', '10:00:00')"),
          QStringLiteral("INSERT INTO ALPContestada (ALP_Id, Usuario_Id, DataHoraRegistro, Motivo) VALUES"
                         " (9145, 57, '2031-04-07 16:20:00', 'NÃO RECONHECIDA PELO TITULAR')")});
    const int cp =
        inserir(QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id, Pessoa_Id_AgenteEmitente,"
                               " Seccionamento_Id_AgenciaEmitente, Informatizada, DataOperacao, DataRegistro,"
                               " HoraRegistro) VALUES (9145, 31, 3, 0, '2031-04-04', '2031-04-04', '11:00:00')"));
    // The inclusions are the events themselves; another voucher's change is not this one's.
    auditar("Inclusao", "Alp", id, "Tipo", "Agência", "2031-03-01 09:15:00");
    auditar("Alteracao", "Alp", id, "ValorDespesa", "7,5", "2031-03-05 08:00:00");
    auditar("Alteracao", "Alp", 1, "ValorDespesa", "1", "2031-03-05 08:00:00");
    auditar("Inclusao", "AlpContraPartida", cp, "ALP_Id", "9145", "2031-04-04 11:00:00");
    auditar("Alteracao", "AlpContraPartida", cp, "DataCaixa", "06/04/2031", "2031-04-06 12:00:00");
    auditar("Alteração", "ALP", id, "Contestada", "SIM", "2031-04-07 16:20:00");
    ExpectGolden(compor(RelatorioHistoricoAlp, id), QStringLiteral("sales/tickets/tests/golden/alppos_historico.txt"));
}

TEST_F(RelatoriosTest, TheRefundReceiptShowsTheVoucherAndItsRefund)
{
    const int id = 9146;
    alp({{"Id", "9146"},
         {"Numero", "'13'"},
         {"Tipo", "'Agência'"},
         {"Confirmada", "1"},
         {"DataOperacao", "'2031-03-01'"},
         {"Pessoa_Id_Cliente", "32"},
         {"Pessoa_Nome_Destino", "'ANA PASSAGEIRA'"},
         {"ValorDinheiro", "50"},
         {"ValorDespesa", "5"}});
    exec({QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao, DataRegistro, HoraRegistro, Usuario_Id,"
                         " Pessoa_Id_AgenteEmitente, Seccionamento_Id_AgenciaEmitente, Obs, CobrarValorDespesa) VALUES"
                         " (9146, '2031-03-02', '2031-03-02', '14:35:00', 57, 31, 2, 'DESISTÊNCIA DO CLIENTE', 1)")});
    ExpectGolden(compor(RelatorioDevolucaoAlp, id), QStringLiteral("sales/tickets/tests/golden/alppos_devolucao.txt"));
    // Without the fee charged the receipt says so and charges nothing; a voucher not refunded has
    // no receipt rows.
    exec({QStringLiteral("UPDATE AlpDevolucao SET CobrarValorDespesa = 0 WHERE ALP_Id = 9146")});
    const QString semDespesa = QString::fromLatin1(compor(RelatorioDevolucaoAlp, id));
    EXPECT_TRUE(
        semDespesa.contains(QRegularExpression(QStringLiteral("Cobrar despesa: +NAO +Despesa: +0,00 +\\|\r\n"))))
        << semDespesa.toStdString();
    const int pendente = alp();
    const TRsLayout layout = RsLerLayout(dm.Connection, RelatorioDevolucaoAlp);
    Params p;
    p.Add(QStringLiteral("Alp_Id")).setAsInteger(pendente);
    EXPECT_EQ(RsAbrirConsulta(dm.Connection, layout.SQL, p, false)->RecordCount(), 0);
}

} // namespace relatorios
} // namespace alpPosTeste
