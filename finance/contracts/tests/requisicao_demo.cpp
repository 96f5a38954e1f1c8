// The demo operator's requisitions as a new user finds them: the typed one confirmed against
// "2026001"'s balance and seen in the query with its totals, the generated one frozen with its two
// requisitioned tickets, the third ticket put into a new requisition of the agency, and the two
// legacy tickets that never reached the requisitioned tickets processed into the typed one.

#include "Requisicoes.h"
#include "uAbridores.h"
#include "uCadRequisicao.h"
#include "uConsRequisicao.h"
#include "uContratos.h"
#include "uGerarReqPas.h"
#include "uPassRequisitadaProcessar.h"

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"

#include "financeiro_apoio.h"

#include <QLabel>

namespace financeiro {
namespace {

// Runs on the demo data instead of rows inserted by the test, so the counts, numbers and amounts
// expected below depend on that data and have to be worked out again when it changes.
class DemoRequisicao : public FinanceiroTeste {
protected:
    void PrepararBanco() override { KyTestDb::instance().loadDemo(); }
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        RegistrarContratos();
        // The number of a generated requisition starts with this section's code: after the demo's
        // '0018000001' the next one is '0018000002'.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0018"));
    }
    // Contar reads one number from a query, so it also serves to fetch an id. The condition should
    // match a single row.
    static int Requisicao(const char* condicao)
    {
        return Contar(QStringLiteral("SELECT Id FROM Requisicao WHERE ") + QLatin1String(condicao));
    }

    // Being a member, it is built before SetUp runs and lasts until the test is over, so it covers
    // the choices made with EscolherNaBusca.
    kyforms::AjustesBuscaTemporarios ajustes;
};

TEST_F(DemoRequisicao, ConfirmaEConsultaComTotais)
{
    // These names must have been registered by RegistrarContratos in SetUp. They are checked first
    // because the lines below call two of the openers without testing them.
    for (const char* abridor : {"ExibirCadRequisicao", "ExibirConsRequisicao", "AbrirPassagemRequisitadaPassageiro",
                                "ExibirGerarReqPas", "AbrirPassRequisitadaProcessar", "ExibirTransfPasReq"})
        EXPECT_TRUE(Abridor(QString::fromLatin1(abridor))) << abridor;
    kyforms::Mensagens mensagens(mrYes);
    Abridor(QStringLiteral("ExibirCadRequisicao"))();
    auto* f = FindForm<TFCadRequisicao>();
    ASSERT_NE(f, nullptr);
    // The typed requisition is found by its manual number, so the test does not depend on the id
    // the demo data gave it.
    const int digitada = Requisicao("NumeroManual = 'REQ-2026/0147'");
    f->Filtrar(f->dsMestre, QStringLiteral("Requisicao.Id = ") + QString::number(digitada));
    f->Assistente->setActivePage(f->pagItens);
    EXPECT_EQ(f->edtTotal->AsCurrency(), moeda("899.90"));
    f->Assistente->setActivePage(f->pagMestre);
    f->mniConfirmarClick();
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Confirmada")).DisplayText(), QStringLiteral("Sim"));
    const int contrato = f->dsMestre->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    EXPECT_EQ(SaldoRestanteContrato(C(), contrato), moeda("9236.50")) << "10739.00 − 602.60 (the ALPs) − 899.90";

    // The generated requisition is frozen.
    f->Filtrar(f->dsMestre, QStringLiteral("Requisicao.Numero = '0018000001'"));
    // The refusal comes from Edit itself, before a field could be changed.
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), QStringLiteral("Não é permitido alterar."));

    Abridor(QStringLiteral("ExibirConsRequisicao"))();
    auto* q = FindForm<TFConsRequisicao>();
    ASSERT_NE(q, nullptr);
    q->Assistente->setActivePage(q->pagLista);
    // The sums cover every contract in the list, not just '2026001', so a demo requisition added
    // to another contract can change them too. The 899.90 confirmed above counts among those still
    // to invoice.
    EXPECT_EQ(q->lblFaturadas->text() + QStringLiteral(" / ") + q->lblAFaturar->text(),
              QStringLiteral("Faturadas R$ 2.439,95 ( 5 ) / A Faturar R$ 2.229,30 ( 5 )"))
        << "the demo's invoiced requisitions (1,200.00, 700.00, 90.00, 283.90 and 166.05); to invoice 899.90 + "
           "290.00 + the two tickets' 289.40, and the service contract's 500.00 and 250.00";
}

TEST_F(DemoRequisicao, GeraEProcessaAsPassagensDoContrato)
{
    kyforms::Mensagens mensagens(mrYes);
    TFGerarReqPas* g = ExibirGerarReqPas();
    g->edtContrato_Numero->setText(QStringLiteral("2026001"));
    g->edtContrato_Numero->Validate();
    g->Assistente->setActivePage(g->pagPassagens);
    // One ticket is offered: the two that already belong to the generated requisition are left
    // out. With a single row, MarcarTodos marks exactly the ticket checked below.
    ASSERT_EQ(g->cdsPassagens->RecordCount(), 1);
    g->MarcarTodos(true);
    g->btnGerarRequisicaoClick();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Requisicao.Numero FROM PassagemTemp JOIN Requisicao"
                                   " ON Requisicao.Id = PassagemTemp.Requisicao_Id WHERE A50cBilhete = '0000970003'")),
              QStringLiteral("0018000002"));

    TFPassRequisitadaProcessar* p = AbrirPassRequisitadaProcessar();
    // The period, together with the model below, narrows the list to the two tickets the count
    // expects.
    p->edtDataInicial->setDate(TDateTime::fromDate(2026, 12, 1));
    p->edtDataFinal->setDate(TDateTime::fromDate(2026, 12, 31));
    // Only the contract's own form: the agency demo sells requisitioned tickets of its own.
    p->edtModelo->setText(QStringLiteral("REQ"));
    p->Assistente->setActivePage(p->pagPassagens);
    ASSERT_EQ(p->Passagens()->RecordCount(), 2);
    const int digitada = Requisicao("NumeroManual = 'REQ-2026/0147'");
    // Each pass processes one ticket. The choice of requisition is set again before each click,
    // and First returns to the top because a processed ticket leaves the list: two rows, then one,
    // then none.
    for (int i = 0; i < 2; ++i) {
        kyforms::EscolherNaBusca(QString::number(digitada));
        p->Passagens()->First();
        p->btnProcessarClick();
    }
    EXPECT_TRUE(p->Passagens()->IsEmpty());
    EXPECT_EQ(Lista(QStringLiteral("SELECT A50cBilhete FROM PassagemTemp WHERE Requisicao_Id = :R ORDER BY 1"),
                    {{"R", digitada}}),
              QStringLiteral("0000970004|0000970005"));
}

} // namespace
} // namespace financeiro
