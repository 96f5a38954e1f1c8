#pragma once

// What the tele-sale card validation tests share: the card-terminal fixture (session, simulator,
// voucher rows), a loopback HTTPS peer as the anti-fraud service whose certificate the tests'
// authority issued, the workstation settings naming it with its token, a card and a holder that
// pass every check, the boxes shown and the text log's lines written while a test runs.

#include "pagamento_apoio.h"

#include "AnaliseAntifraude.h"
#include "DataProtection.h"
#include "KyCodePage.h"
#include "KyFormTest.h"
#include "KyHttpTestPeer.h"
#include "ValidacaoCartao.h"
#include "uConfigLocal.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace pagamentoTeste {

inline const QString SToken = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
// A Visa test number that passes the check digit, and its security code.
inline const QString SNumeroCartao = QStringLiteral("4111111111111111");
inline const QString SCvv = QStringLiteral("737");

class AntifraudeTest : public PagamentoTEFTest {
protected:
    void SetUp() override
    {
        PagamentoTEFTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        peer = std::make_unique<KyHttpTestPeer>(KyHttpTestPeer::CertificadoTeste());
        ASSERT_NE(peer->port(), 0);
        configurar(peer->baseUrl() + QStringLiteral("/v1/analise"));
        responder(R"({"status": "APA", "mensagem": "Aprovado"})");
        QFile log(TDM::ArquivoLog());
        inicioLog = log.exists() ? log.size() : 0;
    }
    void TearDown() override { SetConfigLocalFileName(QString()); }

    static void configurar(const QString& endereco, const QString& token = SToken)
    {
        GetConfigLocal().GravarAntifraude(endereco, token, KyHttpTestPeer::AutoridadeTeste());
    }

    void responder(const QByteArray& corpo, int status = 200, const QByteArray& razao = "OK")
    {
        KyHttpTestPeer::Response r;
        r.status = status;
        r.reason = razao;
        r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        r.body = corpo;
        peer->setResponse(r);
    }

    static TCartaoAnalise cartao(const QString& numero = SNumeroCartao)
    {
        TCartaoAnalise c;
        c.Autorizadora = QStringLiteral("Visa");
        c.Numero = numero;
        c.CodigoSeguranca = SCvv;
        c.DataExpiracao = QStringLiteral("122030");
        return c;
    }

    static TTitularAnalise titular()
    {
        return {.TipoPessoa = QStringLiteral("Fisica"),
                .Nome = QStringLiteral("JOSÉ D'ÁVILA \"ZÉ\""),
                .DataNascimento = QStringLiteral("07/03/1980"),
                .Documento = QStringLiteral("529.982.247-25"),
                .Telefone = QStringLiteral("41999887766"),
                .CEP = QStringLiteral("80010000"),
                .UF = QStringLiteral("PR"),
                .Bairro = QStringLiteral("CENTRO"),
                .Cidade = QStringLiteral("Curitiba"),
                .Logradouro = QStringLiteral("RUA XV DE NOVEMBRO"),
                .Numero = QStringLiteral("100"),
                .Pais = QStringLiteral("Brasil")};
    }

    // The attempts of the ALP as "status|message|masked card", oldest first.
    QStringList tentativas(int Alp_Id)
    {
        QStringList r;
        const auto q = KyOpenQuery(dm.Connection, QStringLiteral(R"(
            SELECT IFNULL(ClearSaleStatus, 'null') AS S, IFNULL(ClearSaleMensagem, 'null') AS M, CartaoNumero
              FROM AlpTransacao
             WHERE ALP_Id = :ALP_Id
             ORDER BY Id)"),
                                   {{"ALP_Id", Alp_Id}});
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("S").AsString() + QLatin1Char('|') + q->FieldByName("M").AsString() + QLatin1Char('|')
                     + q->FieldByName("CartaoNumero").AsString();
        return r;
    }

    // The text log's lines written since the test began.
    QStringList linhasLog() const
    {
        QFile log(TDM::ArquivoLog());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        log.seek(inicioLog);
        // The log is written in the workstation's 8-bit code page.
        return Win1252ToString(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The validation of the ALP whose card-terminal hand-off records the ALP ids it was given.
    std::unique_ptr<TValidacaoPagamento> validacao(int Alp_Id)
    {
        auto v = std::make_unique<TValidacaoPagamento>(dm.Connection, Alp_Id);
        v->OnChamarTEF = [this](int id) { tefs << id; };
        return v;
    }

    QTemporaryDir pasta;
    std::unique_ptr<KyHttpTestPeer> peer;
    qint64 inicioLog = 0;
    QList<int> tefs;
};

} // namespace pagamentoTeste
