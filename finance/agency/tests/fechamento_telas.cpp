// The closing report on the demo operator's closings, as a new user walks it: the dates moved
// back, the closings with their sums, a payment confirmed on the partly paid one (read again, on
// the same row), one closed without confirming (not read again), the history, the detail and the
// commission statement of a closing and of the open period, and the printed list's template.

#include "ExtratoComissao.h"
#include "FechamentoAgencia.h"
#include "KyDBGridFooter.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "PagamentoBoleto.h"
#include "ReportTemplate.h"
#include "uAbridores.h"
#include "uAgencia.h"
#include "uCadComissao.h"
#include "uCadPeriodoSazonal.h"
#include "uCicloRegra.h"
#include "uConsultaDlg.h"
#include "uDetalheFechamento.h"
#include "uExtratoComissao.h"
#include "uLancarPagamentoBoleto.h"
#include "uRelFechamentoAgencia.h"

#include "fechamento_apoio.h"

#include <QDir>
#include <QTemporaryDir>

using namespace agencia;

namespace {

// Drives the closing report through its own form and dialogs over the demo data, then checks the
// grid, the footers and the stored rows. Relatorio opens the form and moves it to the result page,
// after which QDados gives the query that the tests walk with IrPara. The form's commands work on
// the row under the cursor, so IrPara comes before them. A command that opens a dialog does not
// return until it closes, so the whenModal callback that answers it is set up first.
class DemoFechamento : public FechamentoTeste {
protected:
    void SetUp() override
    {
        KyTestDb::instance().loadDemo();
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ADMIN"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0010"));
        // Has to run before Relatorio, which finds the report by the name of its registered
        // opener.
        RegistrarAgencia();
    }

    // The report run back over the last 30 days.
    TFRelFechamentoAgencia* Relatorio()
    {
        Abridor(QStringLiteral("ExibirRelFechamentoAgencia"))();
        auto* f = FindForm<TFRelFechamentoAgencia>();
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f->edtDataFinal->Date(), TDateTime::today().addDays(-1)) << "yesterday by default";
        // Only the start moves and the end stays yesterday: on 31 March the range is 1 to 30
        // March, 30 days counting both ends.
        f->edtDataInicial->setDate(TDateTime::today().addDays(-30));
        f->Assistente->setActivePage(f->pagResultado);
        return f;
    }
    // On success the cursor stays on the first matching row, which the callers rely on; on failure
    // it is left past the last row. The text is read as UTF-8 because situations such as "Em
    // apuração" carry accents.
    static bool IrPara(DataSet& ds, const char* situacao)
    {
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("Situacao")).AsString() == QString::fromUtf8(situacao))
                return true;
        return false;
    }
};

} // namespace

TEST_F(DemoFechamento, ThePartlyPaidClosingIsPaidAndReadAgainOnItsRow)
{
    kyforms::Mensagens mensagens(mrYes);
    TFRelFechamentoAgencia* f = Relatorio();
    // Kept to compare by address further down: the same pointer after a command means the query
    // was not replaced.
    TKyZReadOnlyQuery* dados = f->QDados();
    ASSERT_NE(dados, nullptr);
    // Balneário Camboriú's closing of last week waits for its boleto of 310,00.
    EXPECT_EQ(Coluna(*dados, "Situacao"),
              QStringLiteral("Aguardando pagamento|Pago|Sem boleto|Pago parcialmente|Em apuração"));
    // The two sums differ by 1.060,00, which is the 310,00 still awaited plus the 750,00 missing
    // on the partly paid closing.
    EXPECT_EQ(f->cxGridDadosRodape->Text(QStringLiteral("ValorBoleto")), QStringLiteral("2.450,50"));
    EXPECT_EQ(f->cxGridDadosRodape->Text(QStringLiteral("ValorPago")), QStringLiteral("1.390,50"));
    ASSERT_TRUE(IrPara(*dados, "Pago parcialmente"));
    // The row is remembered by number because the dataset behind it may be replaced when the
    // payment is saved.
    const int linha = dados->RecNo();
    EXPECT_TRUE(f->btnLancarPagamento->isEnabled());
    EXPECT_TRUE(f->btnSaldoAcumulado->isEnabled()) << "a negative balance was carried into it";

    // Closed without confirming: nothing read again, the cursor where it was.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFLancarPagamentoBoleto*>(w);
        // ASSERT leaves only this lambda, not the test around it.
        ASSERT_NE(d, nullptr);
        // The callback must end the dialog, or LancarPagamento below would not return.
        d->reject();
    });
    f->LancarPagamento();
    EXPECT_EQ(f->QDados(), dados) << "not read again";

    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFLancarPagamentoBoleto*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->FPagamentos->Cabecalho->FieldByName(QStringLiteral("Agencia")).AsString(),
                  QStringLiteral("0010 - RODOVIÁRIA DE PONTA GROSSA"));
        TKyZDataSet& p = *d->FPagamentos->Pagamentos;
        p.Append();
        p.FieldByName(QStringLiteral("FormaPagamento")).setAsString(QStringLiteral("Depósito"));
        p.FieldByName(QStringLiteral("DescricaoPagamento")).setAsString(QStringLiteral("DEPÓSITO DO SALDO"));
        // Exactly what is missing: 500 already paid plus 750 makes the 1250 that turns the closing
        // to "Pago".
        p.FieldByName(QStringLiteral("ValorPagamento")).setAsCurrency(Currency(750));
        // There is no Post before this, so the appended row is still being edited when the
        // confirmation starts.
        d->ConfirmarOperacao();
        // If the confirmation is refused the dialog stays open; closing it here lets the test go
        // on and fail on the checks below instead of hanging.
        if (d->isVisible())
            d->reject();
    });
    f->LancarPagamento();
    // From here the dataset is asked of the form each time, as dados belongs to the result from
    // before the payment.
    ASSERT_NE(f->QDados(), nullptr);
    EXPECT_EQ(f->QDados()->RecNo(), linha) << "back on the same row";
    EXPECT_EQ(f->QDados()->FieldByName(QStringLiteral("ValorPago")).AsCurrency(), Currency(1250));
    EXPECT_EQ(f->QDados()->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Pago"));
    // The same button was enabled on this row before; with nothing left to pay it closes.
    EXPECT_FALSE(f->btnLancarPagamento->isEnabled());
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_FALSE(mensagens.textos.last().contains(QStringLiteral("ATENÇÃO"))) << mensagens.textos.last().toStdString();

    // Its history: the demo's entry and the one just made.
    auto historico = HistoricoFechamento(C(), f->QDados()->FieldByName(QStringLiteral("Id")).AsInteger());
    EXPECT_EQ(Coluna(*historico, "DescricaoPagamento_Novo"),
              QStringLiteral("PIX RECEBIDO DA AGÊNCIA|DEPÓSITO DO SALDO"));
    // In the order they were entered, and adding up to the 1250 shown on the row.
    EXPECT_EQ(Coluna(*historico, "ValorPagamento_Novo"), QStringLiteral("500,00|750,00"));

    // The detail's lines and the statement of the closing: the ticket paid through two lines once.
    auto detalhe = ConsultarDetalheFechamento(C(), f->QDados()->FieldByName(QStringLiteral("Id")).AsInteger());
    EXPECT_EQ(detalhe->RecordCount(), 3);
    TExtratoComissao e;
    // Only the closing's id is set; the other filters keep their defaults.
    e.FechamentoParceiro_Id = f->QDados()->FieldByName(QStringLiteral("Id")).AsInteger();
    auto extrato = ConsultarExtratoComissao(C(), e);
    EXPECT_EQ(Coluna(*extrato, "ValorComissao"), QStringLiteral("18,54|4,99|7,88"));
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DemoFechamento, TheOpenPeriodsStatementTheEmptyHistoryAndTheTemplate)
{
    kyforms::Mensagens mensagens;
    TFRelFechamentoAgencia* f = Relatorio();
    TKyZReadOnlyQuery* dados = f->QDados();
    ASSERT_NE(dados, nullptr);
    ASSERT_TRUE(IrPara(*dados, "Em apuração"));
    // A period still open has no closing to detail, yet its commission statement can already be
    // asked for.
    EXPECT_FALSE(f->btnDetalhesFechamento->isEnabled());
    EXPECT_TRUE(f->btnExtratoComissao->isEnabled());
    EXPECT_EQ(dados->FieldByName(QStringLiteral("ValorComissao")).DisplayText(), QStringLiteral("23,53"));
    // Starts at -1 so that a dialog that never opened is not mistaken for a statement with 0 rows.
    int linhas = -1;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFExtratoComissao*>(w);
        ASSERT_NE(d, nullptr);
        linhas = d->QResultado()->RecordCount();
        d->reject();
    });
    f->ExtratoComissao();
    EXPECT_EQ(linhas, 0) << "the open period's day (yesterday) has no movement";
    f->Historico();
    // The whole list is compared, so no other message may have come up before this one.
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Não existe histórico no momento...")});

    // The template from the templates' folder only: missing there, nothing printed.
    QTemporaryDir vazia;
    // The new temporary folder holds no template, which forces the message checked below.
    ReportSetTemplateFolder(vazia.path());
    f->Imprimir();
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Arquivo: FECHAMENTOAGENCIA.json não encontrado!"));
    // The folder set above is deleted with vazia when the test ends, so the setting must not
    // outlive it.
    ReportSetTemplateFolder(QString());
    ReportTemplate modelo;
    QString erro;
    ASSERT_TRUE(modelo.load(
        KyTestDb::sourceDir() + QStringLiteral("/finance/agency/closing/modelos/FECHAMENTOAGENCIA.json"), erro))
        << erro.toStdString();
    EXPECT_TRUE(modelo.hasMemo(QStringLiteral("mmUsuario")));
    EXPECT_TRUE(modelo.hasMemo(QStringLiteral("mmSistema")));
    // The template reads its rows from dados under this name, so the form has to stay open until
    // render is done.
    modelo.setDataSet(QStringLiteral("consulta"), dados);
    const ReportRendering r = modelo.render();
    // ASSERT rather than EXPECT, because pages[0] is read next.
    ASSERT_EQ(r.pages.size(), 1u);
    QStringList textos;
    for (const ReportItem& i : r.pages[0].items)
        textos << i.text;
    // contains wants an item equal to the text, while filter also accepts it inside a longer one,
    // such as a code followed by a name.
    EXPECT_TRUE(textos.contains(QStringLiteral("PENDENTE DE FECHAMENTO")) || textos.contains(QStringLiteral("00001 - "))
                || !textos.filter(QStringLiteral("00001 - ")).isEmpty());
    EXPECT_FALSE(textos.filter(QStringLiteral("RODOVIÁRIA DE CURITIBA")).isEmpty());
}

TEST_F(DemoFechamento, TheDemosRulesAndPeriodsOpenInTheirRegistries)
{
    kyforms::Mensagens mensagens;
    // Checks only that each opener is registered; none is run here.
    for (const char* abridor : {"ExibirRelFechamentoAgencia", "ExibirCadComissao", "ExibirCadPeriodoSazonal"})
        EXPECT_TRUE(Abridor(QString::fromLatin1(abridor))) << abridor;
    TFCadComissao* c = ExibirCadComissao();
    // Contar returns the first value of the query, here the rule's id and not a count.
    const int pendente =
        Contar(QStringLiteral("SELECT Id FROM Comissao WHERE Descricao = 'COMISSÃO RODOVIÁRIA DE CURITIBA'"));
    c->Filtrar(c->dsMestre, QStringLiteral("Comissao.Id = ") + QString::number(pendente));
    EXPECT_EQ(c->dsMestre->FieldByName(QStringLiteral("Confirmado")).DisplayText(), QStringLiteral("Não"));
    // Each page is made active before its dataset is read.
    c->Assistente->setActivePage(c->Passagem.Pagina);
    EXPECT_EQ(Coluna(*c->Passagem.DS, "PeriodoSazonal_Descricao"), QStringLiteral("FÉRIAS DE JULHO"));
    c->Assistente->setActivePage(c->Ciclo()->pagSituacao);
    // A pending rule has just the note from its creation, with no confirmation after it.
    EXPECT_EQ(Coluna(*c->Ciclo()->dsSituacao, "Obs"), QStringLiteral("Sistema"));
    TFCadPeriodoSazonal* p = ExibirCadPeriodoSazonal();
    p->Filtrar(p->dsMestre, QStringLiteral("PeriodoSazonal.Descricao = 'CARNAVAL'"));
    // DisplayText gives the month as the user sees it, by name.
    EXPECT_EQ(p->dsMestre->FieldByName(QStringLiteral("MesInicial")).DisplayText(), QStringLiteral("Fevereiro"));
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(QLatin1Char('\n')).toStdString();
}
