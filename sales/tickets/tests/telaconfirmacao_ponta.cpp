// The confirmation screen from the parameters page to the database, one run per kind: the manual
// ticket stored under its form's key confirmed on its seat and paid in cash, and the sale in BP-e contingency
// with its numbers reserved from the loopback HTTPS service, paid in cash, each ticket's data box
// shown until the agency has it.

#include "telaconfirmacao_apoio.h"

#include "DataProtection.h"
#include "KyHttpTestPeer.h"
#include "uConfigLocal.h"

#include <QTemporaryDir>

namespace telaConfirmacao {
namespace ponta {

using kyforms::Erro;
using kyforms::Mensagens;

class PontaTest : public TelaConfirmacaoTest {
protected:
    // The passenger of the current ticket page by CPF, as typed in its field.
    static void passageiro(TFConfirmarPassagem* f, const QString& cpf)
    {
        if (!f->cdsPassagem->IsEditing())
            f->cdsPassagem->Edit();
        f->cdsPassagem->FieldByName(QStringLiteral("Passageiro_CPF")).setText(cpf);
        Processar();
    }

    static void concluir(TFConfirmarPassagem* f)
    {
        ASSERT_TRUE(f->Assistente->button(WizardButtonKind::Finish)->isEnabled());
        f->Assistente->button(WizardButtonKind::Finish)->click();
        Processar();
    }
};

TEST_F(PontaTest, PassagemManualGuardadaConfirmadaNaPoltronaEPagaEmDinheiro)
{
    Mensagens caixas;
    auto* f = abrir();
    preencher(f, 125);
    escolherPoltronas(f, {4});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt)
        << caixas.textos.join(QLatin1Char('|')).toStdString() << caixas.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(vista.maximo, 10);
    ASSERT_EQ(f->PaginasPassagem().size(), 1u);
    EXPECT_EQ(f->pagPassagem->title(), QStringLiteral("Poltrona 04"));
    EXPECT_EQ(f->cdsPassagem->FieldByName(QStringLiteral("Bilhete_Numero")).AsInteger(), 125);
    passageiro(f, QStringLiteral("846.205.173-80"));
    EXPECT_EQ(f->cdsPassagem->FieldByName(QStringLiteral("Passageiro_Nome")).AsString(),
              QStringLiteral("ANA PAULA SOUZA"));

    caixas.textos.clear();
    caixas.respostas = {mrYes, mrNo};
    {
        RespostaPagamento pagamento({0});
        concluir(f);
        EXPECT_EQ(pagamento.janelas(), 1);
    }
    EXPECT_EQ(caixas.erros, QStringList());
    EXPECT_EQ(caixas.textos, (QStringList{"Deseja confirmar esta operação?", "Deseja continuar confirmando?",
                                          "Operação concluída com sucesso."}));
    // Back on the parameters for the next form, the seat released from the lookup, the clock off.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_TRUE(f->OperacaoConcluida());
    EXPECT_FALSE(f->TimerSemaforo->isActive());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 0);

    // The stored row took the trip and the seat; it is the sale's item, the sale is confirmed and
    // the form is used.
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT_WS('|', Poltrona, CodEmb, Desemb, DATE(Viagem), TipoBilh, SitBilh)"
                                   " FROM RoDaz.MVDQA50 WHERE Id = 700")),
              QStringLiteral("04|0001|0002|2031-03-10|07|N"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 1) << "no second row for the ticket";
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT_WS('|', v.Tipo, v.Confirmada, v.Seccionamento_Id) FROM VendaItem i"
                                   " JOIN Venda v ON v.Id = i.Venda_Id WHERE i.MVDQA50_Id = 700")),
              QStringLiteral("Confirmação|1|1"));
    EXPECT_EQ(numero(QStringLiteral("SELECT Utilizado FROM ProdutoIndividual WHERE Numero = 125")), 1);
}

class ContingenciaTelaTest : public PontaTest {
protected:
    void SetUp() override
    {
        PontaTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        peer = std::make_unique<KyHttpTestPeer>(KyHttpTestPeer::CertificadoTeste());
        ASSERT_NE(peer->port(), 0);
        TDM::BPe_GravarConfiguracaoReserva(peer->baseUrl(), QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"),
                                           KyHttpTestPeer::AutoridadeTeste());
        // Series 1 and the next number at each call.
        peer->Responder = [this](const KyHttpTestPeer::Request&) {
            KyHttpTestPeer::Response r;
            r.status = 200;
            r.reason = "OK";
            r.headers = {{"Content-Type", "application/json"}};
            r.body = QByteArrayLiteral(R"({"cnpj": "12345678000195", "serie": 1, "numero": )")
                     + QByteArray::number(2345 + reservas++) + QByteArrayLiteral("}");
            return r;
        };
    }
    void TearDown() override
    {
        peer.reset();
        SetConfigLocalFileName(QString());
        PontaTest::TearDown();
    }

    QTemporaryDir pasta;
    std::unique_ptr<KyHttpTestPeer> peer;
    int reservas = 0;
};

TEST_F(ContingenciaTelaTest, VendaComNumerosReservadosPagaEmDinheiroERepassadaAAgencia)
{
    Mensagens caixas;
    auto* f = abrir(ctBPeContingencia);
    escolherPoltronas(f, {3, 2});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt)
        << caixas.textos.join(QLatin1Char('|')).toStdString() << caixas.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(reservas, 2) << "a number for each seat";
    ASSERT_EQ(f->PaginasPassagem().size(), 2u);
    passageiro(f, QStringLiteral("84620517380"));
    EXPECT_EQ(f->cdsPassagem->FieldByName(QStringLiteral("Passageiro_Nome")).AsString(),
              QStringLiteral("ANA PAULA SOUZA"));
    ASSERT_TRUE(f->Assistente->selectNextPage());
    passageiro(f, QStringLiteral("846.205.173-80"));

    caixas.textos.clear();
    // Confirm; then the first box is answered No once and shown again.
    caixas.respostas = {mrYes, mrNo, mrYes, mrYes};
    {
        RespostaPagamento pagamento({0});
        concluir(f);
        EXPECT_EQ(pagamento.janelas(), 1);
    }
    EXPECT_EQ(caixas.erros, QStringList());
    ASSERT_EQ(caixas.textos.size(), 4) << caixas.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caixas.textos[0], QStringLiteral("Deseja confirmar esta operação?"));
    EXPECT_EQ(caixas.textos[1], caixas.textos[2]);
    for (int i : {1, 3}) {
        EXPECT_TRUE(caixas.textos[i].startsWith(
            QStringLiteral("Reserva de BPe gerada com sucesso!\r\rRepasse os dados para a agência:\rOrigem: 0001")))
            << caixas.textos[i].toStdString();
        EXPECT_TRUE(caixas.textos[i].endsWith(QStringLiteral("\r\rOs dados foram repassados para agência?")));
    }
    // The lines and their numbers go in seat order, whatever order the seats were marked in.
    EXPECT_TRUE(caixas.textos[1].contains(QStringLiteral("Poltrona: 2\r\n"))) << caixas.textos[1].toStdString();
    EXPECT_TRUE(caixas.textos[1].contains(QStringLiteral("Número: 2345")));
    EXPECT_TRUE(caixas.textos[3].contains(QStringLiteral("Poltrona: 3\r\n"))) << caixas.textos[3].toStdString();
    EXPECT_TRUE(caixas.textos[3].contains(QStringLiteral("Número: 2346")));
    // The sale kind stays on its last page, finished; closing asks nothing more.
    EXPECT_TRUE(f->OperacaoConcluida());
    EXPECT_FALSE(f->TimerSemaforo->isActive());

    EXPECT_EQ(
        texto(QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', Codigo, Modelo, Serie, Bilhete, Poltrona, Tipo, CodAgExt)"
            " ORDER BY Poltrona SEPARATOR ' / ') FROM RoDaz.MVDQA50 WHERE Id <> 700")),
        QStringLiteral("00001| CON0002SP|  001|0000002345|02|4|0002 / 00001| CON0002SP|  001|0000002346|03|4|0002"));
    EXPECT_EQ(texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', IFNULL(b.BPe_Id, 'NULL'),"
                                   " b.DataHoraContingencia IS NOT NULL, v.Tipo, v.Confirmada) SEPARATOR ' / ')"
                                   " FROM VendaItemBpe b JOIN Venda v ON v.Id = b.Venda_Id")),
              QStringLiteral("NULL|1|Confirmação|1 / NULL|1|Confirmação|1"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(DISTINCT Venda_Id) FROM VendaItemBpe")), 1) << "one sale for both";
}

} // namespace ponta
} // namespace telaConfirmacao
