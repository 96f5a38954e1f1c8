// The demo's occurrences, payment-method rules and card product rows: each registry opens on them
// from its menu opener, and the pending ones pass the confirmation's checks while the movement of
// a closed day and the confirmed rows are refused; the card statement of the last days shows the
// agency on both sides of its company change, and the ERP query lists both kinds with a failed row
// to mark.

#include "DemonstrativoKycard.h"
#include "IntegracaoERP.h"
#include "KyDBClient.h"
#include "Kycard.h"
#include "Ocorrencias.h"
#include "RegrasFormaPagamento.h"
#include "uAbridores.h"
#include "uAgencia.h"
#include "uCadKycardLancamentoManual.h"
#include "uCadKycardVencimento.h"
#include "uCadOcorrenciaMovimento.h"
#include "uCadRegraFormaPagamentoVenda.h"

#include "fechamento_apoio.h"

using namespace agencia;

namespace {

// Runs on the demo data instead of rows inserted by each test, with user 1 in the session. A
// change to the demo's texts, dates or row counts can break the expectations below.
class DemoRegistros : public FechamentoTeste {
protected:
    void SetUp() override
    {
        // This body runs in place of the base class's SetUp, which it does not call. The demo is
        // loaded first, before the data module and the session are used.
        KyTestDb::instance().loadDemo();
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        RegistrarAgencia();
    }
    // Contar reads one integer, so it serves for an id as well as for a count. The text is taken
    // as UTF-8 because the descriptions have accents.
    static int Id(const char* sql) { return Contar(QString::fromUtf8(sql)); }
};

TEST_F(DemoRegistros, PendentesConfirmaveisERecusas)
{
    kyforms::Mensagens mensagens;
    // The rows are found by their demo text, so no id is fixed here.
    const int hoje = Id("SELECT Id FROM OcorrenciaMovimento WHERE Observacao = 'SOBRA NO FECHAMENTO DO DIA'");
    const int fechado = Id("SELECT Id FROM OcorrenciaMovimento WHERE Observacao = 'SOBRA DE DIA JÁ FECHADO'");
    // This test calls the checks alone and no confirmation. No error means that the row could be
    // confirmed as it stands.
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoOcorrencia(C(), hoje); }), std::nullopt);
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoOcorrencia(C(), fechado); }), SMsgOcorrenciaFechada);

    const int cartao = Id("SELECT Id FROM FormaPagamento WHERE Descricao = 'CARTÃO EM ATÉ 6X NAS AGÊNCIAS'");
    const int dinheiro = Id("SELECT Id FROM FormaPagamento WHERE Descricao = 'DESCONTO À VISTA EM DINHEIRO'");
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoRegra(C(), VariacaoFormaPagamento(), cartao); }), std::nullopt);
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoRegra(C(), VariacaoFormaPagamento(), dinheiro); }), SMsgRegraConfirmada);
    // The left join with IS NULL keeps the validity periods without a cancellation. Each pair of
    // rule and open period counts once, so a rule with two open periods would count as two.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FormaPagamentoFrequencia JOIN FrequenciaVigencia"
                                    " ON FrequenciaVigencia.Frequencia_Id = FormaPagamentoFrequencia.Frequencia_Id"
                                    " LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id ="
                                    " FrequenciaVigencia.Vigencia_Id WHERE VigenciaCancel.Id IS NULL")),
              2);

    const int pendente = Id("SELECT Id FROM KycardLancamentoManual WHERE Confirmado = 0");
    EXPECT_EQ(Erro([&] { ValidarConfirmacaoLancamento(C(), pendente); }), std::nullopt);
    // Counted after the validation above, so a transaction written by a mere check would show up
    // here.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VendaTransacaoCartao")), 1);
    EXPECT_GE(Contar(QStringLiteral("SELECT COUNT(*) FROM KycardVencimento")), 1);

    // Each registry from its menu opener, found on its demo row.
    Abridor(QStringLiteral("ExibirCadOcorrenciaMovimento"))();
    // The opener's result is not used, so the form is looked up by its type. The ASSERT stops the
    // test before a missing form is dereferenced.
    auto* movimento = FindForm<TFCadOcorrenciaMovimento>();
    ASSERT_NE(movimento, nullptr);
    // Narrows the form to the known row, so that the field read next belongs to it and not to
    // whichever row came first.
    movimento->Filtrar(movimento->dsMestre, QStringLiteral("OcorrenciaMovimento.Id = ") + QString::number(hoje));
    EXPECT_EQ(movimento->dsMestre->FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString(),
              QStringLiteral("0010"));
    Abridor(QStringLiteral("ExibirCadRegraFormaPagamentoVenda"))();
    auto* regra = FindForm<TFCadRegraFormaPagamentoVenda>();
    ASSERT_NE(regra, nullptr);
    regra->Filtrar(regra->dsMestre, QStringLiteral("FormaPagamento.Id = ") + QString::number(cartao));
    EXPECT_EQ(regra->dsMestre->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("Acréscimo"));
    // For these three, opening without an error is enough; the opener's name is printed when one
    // fails.
    for (const char* abridor :
         {"ExibirCadOcorrenciaTipo", "ExibirCadKycardVencimento", "ExibirCadKycardLancamentoManual"})
        EXPECT_EQ(Erro([&] { Abridor(QLatin1String(abridor))(); }), std::nullopt) << abridor;
    // An opener may report a problem in a message instead of an exception, so the errors collected
    // since the start of the test are checked too.
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(DemoRegistros, DemonstrativoKycardEIntegracaoERP)
{
    const TDateTime hoje = TDateTime::today();
    // From today minus 8 to today there are nine dates, both ends included, the same number
    // expected in Resumo.
    kycard::TGeradorKycard g(kyforms::DmDeTeste().ConnectionLeitura,
                             {.DataInicial = hoje.addDays(-8), .DataFinal = hoje, .Agencias = {"0011"}});
    const kycard::TDemonstrativoKycard r = g.GerarDemonstrativo();
    QStringList empresas;
    // Keeps each company once, in order of first appearance, so the comparison also checks that
    // the lines of 00001 start before those of 00002.
    for (const kycard::TLinhaKycard& l : r.Linhas)
        if (!empresas.contains(l.EmpresaAgenciadora))
            empresas << l.EmpresaAgenciadora;
    EXPECT_EQ(empresas.join(QLatin1Char(' ')), QStringLiteral("00001 00002"));
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_EQ(r.Resumo.size(), 9u);
    EXPECT_EQ(r.Resumo.back().DiasCredito, 30);

    TKyClientDataSet situacao;
    // Three dates, from today minus 3 to yesterday; today stays out of the range.
    erp::TParametrosERP p{.DataInicial = hoje.addDays(-3), .DataFinal = hoje.addDays(-1)};
    erp::ConsultarSituacao(C(), p, situacao);
    EXPECT_EQ(situacao.RecordCount(), 6);
    // Locate also moves the cursor to the failed row, whose Id is read in the next call. Without a
    // match that Id would belong to another row, hence the ASSERT.
    ASSERT_TRUE(situacao.Locate(QStringLiteral("Integrado"), QStringLiteral("Não")));
    EXPECT_TRUE(erp::ReprocessarRegistro(C(), erp::TTipoIntegracao::Voucher,
                                         situacao.FieldByName(QStringLiteral("Id")).AsInteger(), 1));
    // Only the kind changes; the period stays that of the first query.
    p.Tipo = erp::TTipoIntegracao::Cartao;
    erp::ConsultarSituacao(C(), p, situacao);
    // Three parts stand for three rows. An empty column would still split into one part, so this
    // way of counting cannot tell no rows from one.
    EXPECT_EQ(Coluna(situacao, "Integrado").split(QLatin1Char('|')).size(), 3);
    TKyClientDataSet resumo, detalhe;
    erp::ConsultarCartao(C(), p, resumo, detalhe);
    EXPECT_FALSE(detalhe.IsEmpty());
}

} // namespace
