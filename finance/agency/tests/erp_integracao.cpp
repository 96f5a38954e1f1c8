// The ERP hand-over query: the 15-day limit, the voucher procedure on the read connection with and
// without an agency list and with a company code that matched none, the card procedure on the
// write connection, the situation by the newest attempt, the reprocessing mark refused for an
// integrated row (also one integrated after the list was read), and the form: the detail following
// the summary after its timer, a tick refused, a failed update giving the tick back, and
// "Reprocessar todos os não integrados".

#include "IntegracaoERP.h"
#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uConsIntegracaoERP.h"
#include "uPaginaAgencias.h"

#include "demonstrativo_apoio.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

using namespace agencia;
using namespace erp;

namespace {

// DiaERP takes days of March 2026, the month of all the seeded rows; an empty date is never asked
// of it, so the validation cases turn day 0 into a TDateTime() themselves.
TDateTime DiaERP(int d)
{
    return TDateTime::fromQDate(QDate(2026, 3, d));
}

// Three vouchers, two card integrations and two sales are added to the base rows, so that each
// situation has one id: voucher 1 ended in success, 2 in failure, 3 was never tried. Card 5 failed
// and card 6 was never tried. The tests name these ids directly, so a change to the seed changes
// their expected lists.
class IntegracaoERP : public DemonstrativoTeste {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the rows below point to companies and agencies by id.
        DemonstrativoTeste::SetUp();
        // The attempts carry no id or date here, so their order in each INSERT decides which is
        // the newest: voucher 1 gets failure then success, voucher 2 success then failure.
        // Swapping a pair would turn the expected situations round.
        for (const char* sql : {
                 // 1 integrated after a failure, 2 failed after a success, 3 without an attempt.
                 "INSERT INTO IntegracaoTotvs.IntegracaoVoucher (Id, Empresa_Id, Seccionamento_Id, DataMovimento)"
                 " VALUES (1, 10, 2, '2026-03-10'), (2, 10, 3, '2026-03-10'), (3, 11, 2, '2026-03-11')",
                 "INSERT INTO IntegracaoTotvs.IntegracaoVoucherSituacao (IntegracaoVoucher_Id, Sucesso, Mensagem,"
                 " Integracao_Id_Externo) VALUES (1, 0, 'TIMEOUT', NULL), (1, 1, 'OK', 'E-1'), (2, 1, 'OK', 'E-2'),"
                 " (2, 0, 'TITULO DUPLICADO', NULL)",
                 "INSERT INTO IntegracaoTotvs.IntegracaoCartao (Id, DataMovimento) VALUES (5, '2026-03-10'),"
                 " (6, '2026-03-11')",
                 "INSERT INTO IntegracaoTotvs.IntegracaoCartaoSituacao (IntegracaoCartao_Id, Sucesso, Mensagem)"
                 " VALUES (5, 0, 'SEM RESPOSTA')",
             })
            Exec(QString::fromUtf8(sql));
        // Sale 1 is what voucher 1 and card 5 should report: 10 in cash and 20 by credit card on
        // 10 March. Voucher 3 and card 6, both of 11 March, have no sale, which gives the tests a
        // summary row without detail.
        Venda(1, "2026-03-10");
        Pagamento(1, "Dinheiro", "10");
        Pagamento(1, "Cartão de crédito", "20");
        // Payments are found by their type because their ids are not kept; at this point sale 1's
        // card payment of 20 is the one that matches.
        Exec(QStringLiteral("INSERT INTO VendaPagamentoSituacao (VendaPagamento_Id, Situacao) SELECT Id, 'Confirmado'"
                            " FROM VendaPagamento WHERE Tipo = 'Cartão de crédito'"));
        // A second agency with a single form of payment lets the agency filter be told apart: its
        // 5 belongs to voucher 2.
        Venda(2, "2026-03-10", kRodoviaria);
        Pagamento(2, "Pix", "5");
    }

    // Days 1 to 15 take in both seeded dates. No company (nullopt) and company 0 are different
    // requests: the first leaves the voucher procedure unfiltered, the second makes it return
    // nothing. An empty agency list does not narrow.
    static TParametrosERP Periodo(std::optional<int> empresa = std::nullopt, QList<int> agencias = {})
    {
        return {.Empresa_Id = empresa, .Agencias = agencias, .DataInicial = DiaERP(1), .DataFinal = DiaERP(15)};
    }
    static int Marca(const char* tabela, int id)
    {
        // A table name cannot be a bound parameter, so it is put into the text, while the id is
        // bound. The result is the mark itself, 0 or 1, which lets the tests add marks up.
        return Contar(
            QStringLiteral("SELECT Reprocessar FROM IntegracaoTotvs.%1 WHERE Id = :I").arg(QLatin1String(tabela)),
            {{"I", id}});
    }
};

TEST_F(IntegracaoERP, ParametersRefusedInOrder)
{
    // Day 0 stands for a date left blank, a null erro for parameters that pass, and campo for the
    // field at fault: 0 the initial date, 1 the final one.
    struct Caso {
        int de, ate;
        const char* erro;
        int campo;
    };
    // The limit counts the difference between the dates, not the days covered: 1 to 16 is 15 and
    // passes, 1 to 17 is 16 and is refused.
    for (const Caso& c :
         {Caso{1, 16, nullptr, 0}, Caso{1, 17, "O intervalo não pode ser maior que 15 dias!", 1},
          Caso{5, 4, "Período inválido.", 1}, Caso{0, 4, "O campo 'Data inicial' não pode ficar em branco.", 0},
          Caso{4, 0, "O campo 'Data final' não pode ficar em branco.", 1}}) {
        SCOPED_TRACE(c.erro ? c.erro : "passes");
        const auto e = ValidarParametros(
            {.DataInicial = c.de ? DiaERP(c.de) : TDateTime(), .DataFinal = c.ate ? DiaERP(c.ate) : TDateTime()});
        // An empty text stands for no error on both sides, so one comparison checks both whether
        // there was a refusal and its wording.
        EXPECT_EQ(e ? e->Mensagem : QString(), c.erro ? QString::fromUtf8(c.erro) : QString());
        if (e) {
            EXPECT_EQ(e->Campo, c.campo);
        }
    }
}

TEST_F(IntegracaoERP, VoucherAndCardProceduresOnTheirConnections)
{
    TKyClientDataSet resumo, detalhe;
    // No order of their own: the lists are read in the order of their ids.
    const auto ordenar = [&resumo, &detalhe] {
        resumo.setIndexFieldNames(QStringLiteral("Id"));
        // Sorting by value inside each voucher fixes the order of voucher 1's two payments, 10
        // before 20.
        detalhe.setIndexFieldNames(QStringLiteral("Integracao_Id;Valor"));
    };
    ConsultarVoucher(Leitura(), Periodo(), resumo, detalhe);
    ordenar();
    EXPECT_EQ(Coluna(resumo, "Id"), QStringLiteral("1|2|3"));
    resumo.First();
    // DisplayText gives the amounts as the user sees them, "10,00", whereas the Linhas checks
    // expect the bare "10".
    EXPECT_EQ(resumo.FieldByName("Empresa_Codigo").AsString() + QLatin1Char(' ')
                  + resumo.FieldByName("Seccionamento_Codigo").AsString() + QLatin1Char(' ')
                  + resumo.FieldByName("Dinheiro").DisplayText() + QLatin1Char(' ')
                  + resumo.FieldByName("TotalCartao").DisplayText(),
              QStringLiteral("00001 0002 10,00 20,00"));
    EXPECT_EQ(resumo.FieldByName("CartaoCredito").DisplayLabel(), QStringLiteral("Cartão de crédito"));
    EXPECT_EQ(Linhas(detalhe, {"Integracao_Id", "FormaPagamento", "Valor"}),
              QStringLiteral("1 Dinheiro 10|1 Cartão de crédito 20|2 Pix 5"));

    // The list narrows the procedure; a company code that matched none passes 0.
    ConsultarVoucher(Leitura(), Periodo(std::nullopt, {kCentro}), resumo, detalhe);
    ordenar();
    // Vouchers 1 and 3 share the agency but not the company; both stay because no company was
    // given.
    EXPECT_EQ(Coluna(resumo, "Id"), QStringLiteral("1|3"));
    ConsultarVoucher(Leitura(), Periodo(0), resumo, detalhe);
    EXPECT_TRUE(resumo.IsEmpty());

    // The sort fields set for the voucher lists are cleared before the same datasets receive the
    // card lists, which are then compared in the order loaded.
    resumo.setIndexFieldNames(QString());
    detalhe.setIndexFieldNames(QString());
    ConsultarCartao(C(), {.Tipo = TTipoIntegracao::Cartao, .DataInicial = DiaERP(1), .DataFinal = DiaERP(15)}, resumo,
                    detalhe);
    // Card 6 has no payment and still gets a row, with zeros instead of blanks.
    EXPECT_EQ(Linhas(resumo, {"Integracao_Id", "CartaoCredito", "CartaoDebito", "TotalCartao"}),
              QStringLiteral("5 20 0 20|6 0 0 0"));
    EXPECT_EQ(Linhas(detalhe, {"Integracao_Id", "Tipo", "FormaPagamento", "Valor"}),
              QStringLiteral("5 Venda Cartão de crédito 20"));
}

TEST_F(IntegracaoERP, SituationByTheNewestAttemptAndTheMarkGuarded)
{
    TKyClientDataSet s;
    // Company 0 does not narrow this query: all three vouchers are expected, even the one of
    // company 11, while ConsultarVoucher gives no rows for the same parameters.
    ConsultarSituacao(C(), Periodo(0), s);
    s.setIndexFieldNames(QStringLiteral("Id"));
    // Voucher 2 shows no external id although its earlier success had E-2: all columns come from
    // the newest attempt. Voucher 3, without attempts, has blanks, not "Não".
    EXPECT_EQ(Linhas(s, {"Id", "Integrado", "Situacao", "Integracao_Id_Externo"}),
              QStringLiteral("1 Sim OK E-1|2 Não TITULO DUPLICADO |3   "));
    EXPECT_TRUE(s.FieldByName("Integrado").ReadOnly());
    EXPECT_FALSE(s.FieldByName("Reprocessar").ReadOnly());
    ConsultarSituacao(C(), Periodo(kEmpresa, {kRodoviaria}), s);
    EXPECT_EQ(Coluna(s, "Id"), QStringLiteral("2"));

    EXPECT_FALSE(ReprocessarRegistro(C(), TTipoIntegracao::Voucher, 1, 1));
    EXPECT_EQ(Marca("IntegracaoVoucher", 1), 0);
    EXPECT_TRUE(ReprocessarRegistro(C(), TTipoIntegracao::Voucher, 2, 1));
    EXPECT_TRUE(ReprocessarRegistro(C(), TTipoIntegracao::Voucher, 3, 1)) << "no attempt yet";
    EXPECT_TRUE(ReprocessarRegistro(C(), TTipoIntegracao::Cartao, 5, 1));
    // Each mark is 0 or 1, so a sum of 3 means that all three were written.
    EXPECT_EQ(Marca("IntegracaoVoucher", 2) + Marca("IntegracaoVoucher", 3) + Marca("IntegracaoCartao", 5), 3);
    // Integrated after the list was read: the update itself refuses.
    Exec(QStringLiteral("INSERT INTO IntegracaoTotvs.IntegracaoVoucherSituacao (IntegracaoVoucher_Id, Sucesso)"
                        " VALUES (2, 1)"));
    // The guard also covers taking a mark away: the call with 0 is refused and the mark stays at
    // 1.
    EXPECT_FALSE(ReprocessarRegistro(C(), TTipoIntegracao::Voucher, 2, 0));
    EXPECT_EQ(Marca("IntegracaoVoucher", 2), 1);
}

TEST_F(IntegracaoERP, FormDetailAfterTheTimerTicksAndReprocessAll)
{
    // The messages are kept in the order they were shown, and the checks below read them by
    // position: 0 is the integrated row, 1 the failed update.
    kyforms::Mensagens m;
    auto* f = new TFConsIntegracaoERP(nullptr, DiaERP(16));
    f->setWindowFlag(Qt::Window, true);
    f->EnsureFormInitialized();
    // The form received day 16 and proposes the day before it. The initial date is then moved back
    // to day 1 so that the seeded rows fall inside the period.
    EXPECT_EQ(f->edtDataInicial->Date(), DiaERP(15));
    f->edtDataInicial->setDate(DiaERP(1));
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->Assistente->activePage(), f->pagAgencias);
    ASSERT_TRUE(f->Assistente->selectNextPage());
    ASSERT_EQ(f->Assistente->activePage(), f->pagVoucher);
    EXPECT_EQ(f->cdsVoucher->RecordCount(), 3);

    // Moves through the summary wait for the timer; then the detail is the current row's.
    f->cdsVoucher->Last();
    ASSERT_TRUE(f->cdsVoucher->Locate(QStringLiteral("Id"), 1));
    EXPECT_TRUE(f->TmrFiltroVoucher->isActive());
    // The detail still holds all three payments: moving to another row only starts the timer.
    EXPECT_EQ(f->cdsVoucherDetalhe->RecordCount(), 3);
    // Calling the filter directly spares the test the wait; the call also has to stop the timer
    // that is still pending.
    f->FiltrarVoucher();
    EXPECT_FALSE(f->TmrFiltroVoucher->isActive());
    EXPECT_EQ(Coluna(*f->cdsVoucherDetalhe, "Valor"), QStringLiteral("10,00|20,00"));
    ASSERT_TRUE(f->cdsVoucher->Locate(QStringLiteral("Id"), 2));
    f->FiltrarVoucher();
    EXPECT_EQ(Coluna(*f->cdsVoucherDetalhe, "Valor"), QStringLiteral("5,00"));
    ASSERT_TRUE(f->cdsVoucher->Locate(QStringLiteral("Id"), 3));
    f->FiltrarVoucher();
    EXPECT_TRUE(f->cdsVoucherDetalhe->IsEmpty()) << "a summary row without detail";
    ASSERT_TRUE(f->Assistente->selectPriorPage());
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->cdsVoucherDetalhe->RecordCount(), 3) << "a new run shows the whole detail";

    ASSERT_TRUE(f->Assistente->selectNextPage());
    ASSERT_EQ(f->Assistente->activePage(), f->pagSituacao);
    TKyClientDataSet& s = *f->cdsSituacao;
    // Nothing is posted here, yet the database is read straight afterwards, so setting the field
    // must itself make the form write the mark. The ASSERT leaves only the lambda, not the test.
    const auto marcar = [&s](int id, int valor) {
        ASSERT_TRUE(s.Locate(QStringLiteral("Id"), id));
        s.Edit();
        s.FieldByName("Reprocessar").setAsInteger(valor);
    };
    // An integrated row: the box goes back, nothing written.
    marcar(1, 1);
    EXPECT_EQ(m.textos.value(0), SMsgJaIntegrado);
    EXPECT_EQ(s.FieldByName("Reprocessar").AsInteger(), 0);
    EXPECT_FALSE(s.IsEditing());
    EXPECT_EQ(Marca("IntegracaoVoucher", 1), 0);
    // A failed update: the message, the tick given back.
    Exec(QStringLiteral(
        "CREATE TRIGGER IntegracaoTotvs.ZZ_ReprocessarFalha BEFORE UPDATE ON IntegracaoTotvs.IntegracaoVoucher"
        " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'"));
    marcar(3, 1);
    // Only the start of the message is compared, as the rest comes from the database error.
    EXPECT_TRUE(m.textos.value(1).startsWith(QStringLiteral("Erro ao atualizar registro: ")))
        << m.textos.value(1).toStdString();
    EXPECT_EQ(s.FieldByName("Reprocessar").AsInteger(), 0);
    Exec(QStringLiteral("DROP TRIGGER IntegracaoTotvs.ZZ_ReprocessarFalha"));
    marcar(3, 1);
    EXPECT_EQ(Marca("IntegracaoVoucher", 3), 1);

    // Every "Não" marked, the row without an attempt and the integrated one left; the current row kept.
    ASSERT_TRUE(s.Locate(QStringLiteral("Id"), 3));
    // Voucher 3 was marked a moment ago; unless it is cleared, its mark would look like the work
    // of ReprocessarTodos.
    marcar(3, 0);
    ASSERT_TRUE(s.Locate(QStringLiteral("Id"), 3));
    m.respostas = {mrYes};
    f->ReprocessarTodos();
    ASSERT_FALSE(m.textos.isEmpty());
    EXPECT_EQ(m.textos.last(), SPerguntaReprocessar);
    EXPECT_EQ(s.FieldByName("Id").AsInteger(), 3);
    // Each voucher has its own digit, so one number checks all three: 0 * 100 + 1 * 10 + 0 = 10,
    // only voucher 2 marked.
    EXPECT_EQ(Marca("IntegracaoVoucher", 1) * 100 + Marca("IntegracaoVoucher", 2) * 10 + Marca("IntegracaoVoucher", 3),
              10);
}

TEST_F(IntegracaoERP, CardsSkipTheAgencyPage)
{
    kyforms::Mensagens m;
    auto* f = new TFConsIntegracaoERP(nullptr, DiaERP(16));
    f->setWindowFlag(Qt::Window, true);
    f->EnsureFormInitialized();
    f->edtDataInicial->setDate(DiaERP(1));
    f->rgpTipoIntegracao->setItemIndex(1);
    // The choice is applied by an explicit call after the index is set, and the next page is then
    // the card page.
    f->SelecionarTipo();
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->Assistente->activePage(), f->pagCartao);
    EXPECT_EQ(f->cdsCartao->RecordCount(), 2);
    ASSERT_TRUE(f->Assistente->selectNextPage());
    // Card 5 failed and gives "Não"; card 6 has no attempt and gives the blank after the bar.
    EXPECT_EQ(Coluna(*f->cdsSituacao, "Integrado"), QStringLiteral("Não|"));
    // Back and forward again runs the procedure again.
    Exec(QStringLiteral("INSERT INTO IntegracaoTotvs.IntegracaoCartao (Id, DataMovimento) VALUES (7, '2026-03-12')"));
    ASSERT_TRUE(f->Assistente->selectPriorPage());
    // Returning from the situation page keeps the list as loaded, without the new card 7; only
    // entering the card page forward reads it again.
    EXPECT_EQ(f->cdsCartao->RecordCount(), 2);
    f->Assistente->selectPriorPage();
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->cdsCartao->RecordCount(), 3);
}

} // namespace
