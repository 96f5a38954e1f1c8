// The receivables query: the list of the filters with each title's interest to the payment day,
// the grace days at their edge, the doubtful group after the ordinary titles, the totals by
// situation, the selection's totals, typed numbers taken literally and the user's sections; then
// the screen offscreen receiving two overdue titles with a short payment through the payment
// dialog, a paid title's receipt shown read-only, the doubtful mark turned over and the hand-over
// of the selection with a failing finance system.

#include "ConsultaContasReceber.h"
#include "RecebimentoContas.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uCadContaReceber.h"
#include "uConfigLocal.h"
#include "uConsRecebCtaRec.h"
#include "uConsRecebCtaRecPagtoDlg.h"
#include "uConsultaDlg.h"

#include "financeiro_apoio.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace financeiro {
namespace {

using kyforms::Processar;

// Eight titles around one payment day, 20 April 2026, each placed to fall on one side of a rule:
// grace, surcharge, payment, doubtful mark, age, pending cancellation and section. The expected
// lists and totals below depend on these dates and amounts together.
class ConsultaTitulos : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        for (const char* sql : {
                 "INSERT INTO Parametro (Nome, Valor) VALUES ('DiasVencimentoTituloDuvidoso', '60')",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES"
                 " (2, '0002', 'AGÊNCIA NORTE', 'Agência', 1, 10)",
             })
            Exec(QString::fromUtf8(sql));
        const int aprovado = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 1);
        const int cancelado = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Cancelado"), 2);
        // Counted to 20 April with 3 days of grace, A is 10 - 3 = 7 days late, B is 3 - 3 = 0, and
        // C is not yet due.
        a = Titulo(aprovado, QStringLiteral("A-1"), "1000.00", "2026-04-10");
        b = Titulo(aprovado, QStringLiteral("B-1"), "200.00", "2026-04-17");
        c = Titulo(aprovado, QStringLiteral("C-1"), "500.00", "2026-04-30");
        d = Titulo(aprovado, QStringLiteral("D-1"), "100.00", "2026-04-10");
        e = Titulo(aprovado, QStringLiteral("E_1"), "50.00", "2026-04-25");
        // From 1 January to 20 April are 109 days, 106 after the grace, beyond the 60 that make a
        // title doubtful without a mark.
        f = Titulo(aprovado, QStringLiteral("F-1"), "80.00", "2026-01-01");
        g = Titulo(cancelado, QStringLiteral("G-1"), "70.00", "2026-04-10", 0);
        h = Titulo(cancelado, QStringLiteral("H-1"), "300.00", "2026-04-12", 0);
        Exec(QStringLiteral("INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Tipo, Valor) VALUES (:C, 'Acréscimo',"
                            " 10)"),
             {{"C", c}});
        Exec(QStringLiteral("INSERT INTO ContaRecebimento (Id, DataLancamento, HoraLancamento, Usuario_Id) VALUES"
                            " (7, '2026-04-23', '10:00:00', 1)"));
        // The receipt of 100.67 is D's 100.00 with 0.67 of interest up to 23 April, so the amount
        // paid agrees with the total the query works out.
        Exec(QStringLiteral("INSERT INTO ContaRecebimentoItem (ContaRecebimento_Id, DataRecebimento, Documento,"
                            " Valor) VALUES (7, '2026-04-23', 'Dinheiro', 100.67)"));
        Exec(QStringLiteral("UPDATE ContaReceber SET DataRecebimento = '2026-04-23', DataCaixa = '2026-04-23',"
                            " ContaRecebimento_Id = 7 WHERE Id = :Id"),
             {{"Id", d}});
        Exec(QStringLiteral("UPDATE ContaReceber SET Duvidoso = 1 WHERE Id = :Id"), {{"Id", e}});
        // The cancelled contract's slips: one whose cancellation went to the bank, one still due.
        Exec(QStringLiteral("UPDATE ContaReceber SET EnviadoRemessaCancel = 1 WHERE Id = :Id"), {{"Id", g}});
        // H is the one title of section 2, which lets the section tests tell it from the others.
        Exec(QStringLiteral("UPDATE ContaReceber SET Seccionamento_Id_Responsavel = 2 WHERE Id = :Id"), {{"Id", h}});
    }

    // The fixed payment day keeps days late and interest the same whenever the tests run.
    static TFiltroContasReceber Filtro(TSituacaoConsulta s = TSituacaoConsulta::AReceber)
    {
        TFiltroContasReceber f;
        f.DataPagamento = QDate(2026, 4, 20);
        f.Situacao = s;
        f.DiasDuvidoso = 60;
        return f;
    }
    // Number, group, days late, value, interest and total of every row, in list order.
    static QString Linhas(TKyClientDataSet& l)
    {
        QStringList r;
        // The walk leaves the list at its end, so a test that reads a field afterwards has to call
        // First again.
        for (l.First(); !l.Eof(); l.Next()) {
            const auto v = [&l](const char* c) { return l.FieldByName(QLatin1String(c)).AsString(); };
            const auto m = [&l](const char* c) {
                // A null amount gives empty text and not 0.00, which makes the separator row stand
                // out from a title whose interest is zero.
                const Field& f = l.FieldByName(QLatin1String(c));
                return f.IsNull() ? QString() : f.AsCurrency().toFixed(2);
            };
            r << QStringList{v("Numero"), v("Ordem"), v("Atraso"), m("Valor"), m("Juro"), m("Total")}.join(
                QLatin1Char(' '));
        }
        return r.join(QLatin1Char('|'));
    }
    static QString Totais(const TTotaisContasReceber& t)
    {
        QStringList r;
        // The first two columns split the titles by situation, the third is their sum and the
        // fourth the selection. Each pair is the amount without and with interest.
        for (int i = 0; i < 4; ++i)
            r << t.SemJuros[std::size_t(i)].toFixed(2) + QLatin1Char('/') + t.ComJuros[std::size_t(i)].toFixed(2);
        return r.join(QLatin1Char(' '));
    }

    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
};

TEST_F(ConsultaTitulos, JurosAteOPagamentoEGrupoDosDuvidosos)
{
    // The interest is the value times 2 % over 30 days times the days late: 300.00 * 0.02 / 30 * 5
    // gives H's 1.00, and 80.00 * 0.02 / 30 * 106 gives F's 5.65. Within each group the titles
    // follow their due dates, so F comes before E.
    TKyClientDataSet lista;
    const TTotaisContasReceber t = CarregarContasReceber(C(), Filtro(), lista);
    // A: 10 days past due less 3 of grace, 1,000.00 at 2 % a month: 4.67. B is due with its grace
    // on the payment day: not late. C carries its surcharge. H is the cancelled contract's slip
    // whose cancellation is still to go, G's went already. Doubtful: E by its mark, F by its 106
    // days late.
    EXPECT_EQ(Linhas(lista), QStringLiteral("A-1 1 7 1000.00 4.67 1004.67|H-1 1 5 300.00 1.00 301.00|"
                                            "B-1 1 0 200.00 0.00 200.00|C-1 1 0 510.00 0.00 510.00|"
                                            "Dúvidoso 2    |F-1 2 106 80.00 5.65 85.65|E_1 2 0 50.00 0.00 50.00"));
    // Overdue are A, H and F, 1,000.00 + 300.00 + 80.00 = 1,380.00. Not overdue are B, C with its
    // surcharge and E, 200.00 + 510.00 + 50.00 = 760.00. Doubtful titles count in the totals like
    // the ordinary ones, and nothing is selected yet.
    EXPECT_EQ(Totais(t), QStringLiteral("1380.00/1391.32 760.00/760.00 2140.00/2151.32 0.00/0.00"));
    EXPECT_EQ(t.Cancelamentos, 1);
    EXPECT_EQ(
        TextoCancelamentoPendente(t.Cancelamentos),
        QStringLiteral("Existe(m) 1 boleto(s) bancário(s) com cancelamento pendente de envio de remessa ao banco"));
    // Linhas left the list at its end; the fields below are those of the first row, A.
    lista.First();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("NomeCliente")).AsString(),
              QStringLiteral("20 - Turismo Serra {Alta} Ltda. (55.666.777/0001-88)"));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("Empresa")).AsString(), QStringLiteral("00001 - VIAÇÃO TESTE"));
    EXPECT_EQ(lista.FieldByName(QStringLiteral("Cliente_Localidade")).AsString(), QStringLiteral("CURITIBA"));

    // Only the doubtful ones: no separator; with none doubtful the list is empty though titles
    // were found.
    TFiltroContasReceber so = Filtro();
    so.SoDuvidosos = true;
    CarregarContasReceber(C(), so, lista);
    EXPECT_EQ(Linhas(lista), QStringLiteral("F-1 2 106 80.00 5.65 85.65|E_1 2 0 50.00 0.00 50.00"));
    // B exists and matches the number but is not doubtful, so the rows found and the rows kept
    // differ. The record count must follow the rows kept.
    so.Numero = QStringLiteral("B-1");
    const TTotaisContasReceber vazio = CarregarContasReceber(C(), so, lista);
    EXPECT_TRUE(lista.IsEmpty());
    EXPECT_EQ(vazio.Registros, 0);
}

TEST_F(ConsultaTitulos, SituacoesRotulosETotais)
{
    TKyClientDataSet lista;
    // A paid title's interest runs to its own payment day: 10 days late less 3 of grace.
    TTotaisContasReceber t = CarregarContasReceber(C(), Filtro(TSituacaoConsulta::Recebidos), lista);
    // D was due on 10 April and paid on the 23rd, 13 days less 3 of grace, so 10 count. The
    // filter's payment day of the 20th plays no part.
    EXPECT_EQ(Linhas(lista), QStringLiteral("D-1 1 10 100.00 0.67 100.67"));
    lista.First();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("TotalPago")).AsCurrency(), moeda("100.67"));
    EXPECT_EQ(Totais(t), QStringLiteral("0.00/0.00 100.00/100.67 100.00/100.67 0.00/0.00"));
    // "Todos": every title in one group, the first column the unpaid ones.
    t = CarregarContasReceber(C(), Filtro(TSituacaoConsulta::Todos), lista);
    // Seven of the eight titles: G is missing, its cancellation having gone to the bank. The
    // doubtful ones stay in the common group, so no separator row adds to the count.
    EXPECT_EQ(lista.RecordCount(), 7);
    // The unpaid 2,151.32 and D's 100.67 make 2,251.99.
    EXPECT_EQ(Totais(t), QStringLiteral("2140.00/2151.32 100.00/100.67 2240.00/2251.99 0.00/0.00"));
    // The extra parentheses keep the commas of the array type from being read as separate
    // arguments of the macro.
    EXPECT_EQ((RotulosTotais(TSituacaoConsulta::Todos)), (std::array<QString, 2>{"À Receber", "Recebidos"}));
    EXPECT_EQ((RotulosTotais(TSituacaoConsulta::Recebidos)), (std::array<QString, 2>{"", "Recebidos"}));

    // The selection's totals follow each tick and each full recount.
    ASSERT_TRUE(lista.Locate(QStringLiteral("Numero"), Variant(QStringLiteral("A-1"))));
    // The tick is posted to the row first and the totals are adjusted afterwards with that row's
    // amounts. The recount from the whole list must then arrive at the same figures, or the two
    // ways of keeping the selection would drift apart.
    lista.Edit();
    lista.FieldByName(QStringLiteral("Selecao")).setAsBoolean(true);
    lista.Post();
    AlterarSelecionadas(t, true, lista.FieldByName(QStringLiteral("Valor")).AsCurrency(),
                        lista.FieldByName(QStringLiteral("Total")).AsCurrency());
    const QString um = Totais(t);
    RecontarSelecionadas(t, lista);
    EXPECT_EQ(Totais(t), um);
    EXPECT_TRUE(um.endsWith(QStringLiteral("1000.00/1004.67"))) << um.toStdString();
}

TEST_F(ConsultaTitulos, FiltrosDigitadosPeriodosESecoes)
{
    TKyClientDataSet lista;
    const auto numeros = [&](const TFiltroContasReceber& fl) {
        CarregarContasReceber(C(), fl, lista);
        QStringList r;
        // The separator row between the groups has no id, so it is passed over and only titles are
        // listed.
        for (lista.First(); !lista.Eof(); lista.Next())
            if (!lista.FieldByName(QStringLiteral("Id")).IsNull())
                r << lista.FieldByName(QStringLiteral("Numero")).AsString();
        return r.join(QLatin1Char(','));
    };
    TFiltroContasReceber fl = Filtro();
    // The typed "_" is a character, not a wildcard.
    fl.Numero = QStringLiteral("_");
    // As a wildcard "_" would match one character of whatever number and bring every title; taken
    // literally it leaves the one number that holds it.
    EXPECT_EQ(numeros(fl), QStringLiteral("E_1"));
    fl.Numero.clear();
    // A period with one end only does not filter; with both it does.
    fl.VencimentoInicial = QDate(2026, 4, 15);
    // F, due in January, is still listed, which shows the lone starting date is ignored.
    EXPECT_EQ(numeros(fl), QStringLiteral("A-1,H-1,B-1,C-1,F-1,E_1"));
    fl.VencimentoFinal = QDate(2026, 4, 30);
    // C is due on 30 April, the last day of the period, and is kept: the end counts. A, H and F
    // are due before the 15th.
    EXPECT_EQ(numeros(fl), QStringLiteral("B-1,C-1,E_1"));
    fl = Filtro();
    fl.SoCancelamentoPendente = true;
    // G belongs to the same cancelled contract, but its cancellation was already sent and is not
    // pending.
    EXPECT_EQ(numeros(fl), QStringLiteral("H-1"));
    // The user's sections: the title of the other section leaves the list, also by its code.
    kyforms::Direito("actNaoRestringirSetor", false);
    fl = Filtro();
    // The right is taken away before the filter is asked for, because the filter's text depends on
    // it.
    fl.FiltroSetor = Dm().FiltroSetor(QStringLiteral("ContaReceber.Seccionamento_Id_Responsavel"));
    // An empty filter restricts nothing and the following lists would then test something else, so
    // the test stops here.
    ASSERT_FALSE(fl.FiltroSetor.isEmpty());
    EXPECT_EQ(numeros(fl), QStringLiteral("A-1,B-1,C-1,F-1,E_1"));
    fl.Responsavel_Codigo = QStringLiteral("0002");
    // The section's code narrows the user's filter and does not replace it: H has code 0002 but
    // lies outside the user's sections, so nothing is left.
    EXPECT_EQ(numeros(fl), QString());

    TFiltroContasReceber semData;
    // A filter built without a payment day is refused on that ground, since lateness and interest
    // are counted to it.
    EXPECT_EQ(Erro([&] { ConferirFiltroContasReceber(semData); }),
              QStringLiteral("A data para recebimento e cálculo de juros é obrigatória."));
    TFiltroContasReceber lancamento = Filtro();
    // The end lies one day before the start, the smallest inversion that must be refused.
    lancamento.LancamentoInicial = QDate(2026, 4, 2);
    lancamento.LancamentoFinal = QDate(2026, 4, 1);
    EXPECT_EQ(Erro([&] { ConferirFiltroContasReceber(lancamento); }),
              QStringLiteral("Data de lançamento final menor que inicial"));
    TFiltroContasReceber recebimento = Filtro();
    recebimento.RecebimentoInicial = QDate(2026, 4, 2);
    recebimento.RecebimentoFinal = QDate(2026, 4, 1);
    EXPECT_EQ(Erro([&] { ConferirFiltroContasReceber(recebimento); }),
              QStringLiteral("Data de recebimento final menor que inicial"));
}

// Adds to the titles the rights the screen's commands ask for; a test that needs a refusal takes
// the right away again.
class TelaConsultaTitulos : public ConsultaTitulos {
protected:
    void SetUp() override
    {
        ConsultaTitulos::SetUp();
        for (const char* acao : {"actReceberContas", "actReceberContasMenor", "actTituloDuvidoso"})
            kyforms::Direito(acao, true);
    }
    TFConsRecebCtaRec* Abrir()
    {
        TFConsRecebCtaRec* t = ExibirConsRecebCtaRec();
        // The day is set before the result page is shown, because the list is read for that day.
        t->edtDataPagamento->setDate(TDateTime::fromQDate(QDate(2026, 4, 20)));
        // Moving to the result page is what fills the list here; no test calls Consultar after
        // Abrir.
        t->Assistente->setActivePage(t->pagResultado);
        Processar();
        return t;
    }
    // Ticks the title of that number as a click in the grid does.
    static void Marcar(TFConsRecebCtaRec* t, const QString& numero)
    {
        // A failed ASSERT leaves this helper and not the test that called it, so the record is not
        // edited when the number is missing.
        ASSERT_TRUE(t->cdsContasReceber->Locate(QStringLiteral("Numero"), Variant(numero)));
        t->cdsContasReceber->Edit();
        t->cdsContasReceber->FieldByName(QStringLiteral("Selecao")).setAsBoolean(true);
        t->cdsContasReceber->Post();
    }
};

TEST_F(TelaConsultaTitulos, RecebeDoisVencidosComPagamentoMenor)
{
    TFConsRecebCtaRec* t = Abrir();
    ASSERT_EQ(t->Assistente->activePage(), t->pagResultado);
    EXPECT_EQ(t->lblColuna[0]->text(), QStringLiteral("Vencidas"));
    // A's 1,004.67 and F's 85.65. H's 301.00, overdue as well, is not in the figure the screen
    // shows, unlike the query run with the bare filter.
    EXPECT_EQ(t->edtComJuros[0]->Text(), QStringLiteral("1.090,32"));
    Marcar(t, QStringLiteral("A-1"));
    Marcar(t, QStringLiteral("F-1"));
    EXPECT_EQ(t->edtComJuros[3]->Text(), QStringLiteral("1.090,32"));
    t->navTodos->Click();
    // Without interest: 1,000.00 + 80.00 + 200.00 + 510.00 + 50.00, again without H.
    EXPECT_EQ(t->edtSemJuros[3]->Text(), QStringLiteral("1.840,00"));
    t->navNenhum->Click();
    EXPECT_EQ(t->edtSemJuros[3]->Text(), QStringLiteral("0,00"));
    // The navigator cleared the ticks, so the payment below is for these two titles: 1,004.67 +
    // 200.00 = 1,204.67.
    Marcar(t, QStringLiteral("A-1"));
    Marcar(t, QStringLiteral("B-1"));

    // The dialog proposes the whole balance, the user types 1,200.00 in cash and keeps the
    // shortfall of 4.67 as a balance title.
    whenModal([](QWidget* w) {
        // This handler plays the user while navListaPagamento->Click() further down is held by the
        // modal dialog, so it runs after the lines that follow it in the test.
        auto* dlg = qobject_cast<TFConsRecebCtaRecPagtoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->cdsTitulos->RecordCount(), 2);
        EXPECT_EQ(dlg->edtTotalTitulos->Text(), QStringLiteral("1.204,67"));
        dlg->cdsDocumentos->Append();
        EXPECT_EQ(dlg->cdsDocumentos->FieldByName(QStringLiteral("Valor")).AsCurrency(), moeda("1204.67"));
        dlg->cdsDocumentos->FieldByName(QStringLiteral("Documento")).setText(QStringLiteral("din"));
        dlg->cdsDocumentos->FieldByName(QStringLiteral("Valor")).setAsCurrency(moeda("1200.00"));
        dlg->cdsDocumentos->Post();
        // The shortfall is worked out when the document is posted: 1,204.67 - 1,200.00.
        EXPECT_EQ(dlg->edtDesconto->Text(), QStringLiteral("4,67"));
        // The second document proposes what remains.
        dlg->cdsDocumentos->Append();
        EXPECT_EQ(dlg->cdsDocumentos->FieldByName(QStringLiteral("Valor")).AsCurrency(), moeda("4.67"));
        // The proposal is dropped, otherwise 4.67 would be paid as well and no balance would be
        // left for a new title.
        dlg->cdsDocumentos->Cancel();
        // The balance title's registry cancelled: nothing is written and the payment stays open.
        whenModal(
            [](QWidget* r) {
                auto* cad = qobject_cast<TFCadContaReceber*>(r);
                ASSERT_NE(cad, nullptr);
                cad->Assistente->button(TKyJvWizardButtonKind::Cancel)->click();
                Processar();
                closeIfOpen(*cad);
            },
            dlg);
        // OK with a shortfall asks for confirmation and opens the registry for the balance title,
        // which the handler set above meets and cancels.
        dlg->setModalResult(mrOk);
        Processar();
        EXPECT_TRUE(dlg->isVisible());
        // The one receipt is number 7 from the fixture: giving up the balance title wrote no
        // payment.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaRecebimento")), 1);
        whenModal(
            [](QWidget* r) {
                // The second attempt needs its own handler, this time finishing the registry. The
                // amount is read-only there because it has to equal the shortfall.
                auto* cad = qobject_cast<TFCadContaReceber*>(r);
                ASSERT_NE(cad, nullptr);
                const DataSet& m = *cad->dsMestre;
                EXPECT_EQ(m.FieldByName(QStringLiteral("Valor")).AsCurrency(), moeda("4.67"));
                EXPECT_TRUE(m.FieldByName(QStringLiteral("Valor")).ReadOnly());
                EXPECT_EQ(m.FieldByName(QStringLiteral("Cliente_Nome")).AsString(),
                          QStringLiteral("Turismo Serra {Alta} Ltda."));
                cad->Assistente->button(TKyJvWizardButtonKind::Finish)->click();
                Processar();
                closeIfOpen(*cad);
            },
            dlg);
        dlg->setModalResult(mrOk);
        Processar();
        closeIfOpen(*dlg);
    });
    // Set before the click so that both questions are answered with yes and their texts are kept.
    kyforms::Mensagens mensagens(mrYes);
    t->navListaPagamento->Click();
    // The same question twice, once for the attempt that was cancelled and once for the one that
    // went through.
    EXPECT_EQ(mensagens.textos, (QStringList{SMsgConfirmaTituloSaldo, SMsgConfirmaTituloSaldo}));
    EXPECT_EQ(mensagens.erros, QStringList());
    // A number above 7 means a receipt made by this payment and not the fixture's. The payment
    // date is the day chosen on the screen, not the current one.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, ' ', DataRecebimento, ' ', ContaRecebimento_Id > 7)"
                                   " FROM ContaReceber WHERE Id IN (:A, :B) ORDER BY Id"),
                    {{"A", a}, {"B", b}}),
              QStringLiteral("A-1 2026-04-20 1|B-1 2026-04-20 1"));
    // The balance title has no number typed, so it takes its id, and it points back to the receipt
    // it came from.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Historico, ' ', Valor, ' ', Numero = Id) FROM ContaReceber"
                                   " WHERE ContaRecebimento_Id_Origem IS NOT NULL")),
              QStringLiteral("Acerto de recebimento 4.6700 1"));
    // The list was read again: the two titles left it and the balance title came in.
    EXPECT_FALSE(t->cdsContasReceber->Locate(QStringLiteral("Numero"), Variant(QStringLiteral("A-1"))));
    // Reading the list again starts with no ticks, so the selection's total returns to zero.
    EXPECT_EQ(t->edtSemJuros[3]->Text(), QStringLiteral("0,00"));
}

TEST_F(TelaConsultaTitulos, ReciboDoTituloPagoSemDireitoEDuvidoso)
{
    TFConsRecebCtaRec* t = Abrir();
    // Paid and unpaid titles have to be in one list for this test, as the label "À Receber" of the
    // first column confirms.
    t->cbxSituacao->setItemIndex(2);
    t->navAtualizar->Click();
    EXPECT_EQ(t->lblColuna[0]->text(), QStringLiteral("À Receber"));
    Marcar(t, QStringLiteral("A-1"));
    Marcar(t, QStringLiteral("D-1"));
    // D was ticked last and is the current row. It is paid, so the button offers to consult
    // although the unpaid A is ticked too.
    EXPECT_EQ(t->navListaPagamento->Caption(), QStringLiteral("Consultar"));
    // The paid row alone: its receipt, read-only, and OK writes nothing.
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFConsRecebCtaRecPagtoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->ComPagamento);
        // The ids travel as text separated by commas; no comma means one title, so A was left out
        // in spite of its tick.
        EXPECT_EQ(dlg->FContasReceber_id.count(QLatin1Char(',')), 0);
        EXPECT_EQ(dlg->cdsTitulos->RecordCount(), 1);
        // The amount comes from the stored receipt's item, 100.67.
        EXPECT_EQ(dlg->edtTotalDocumentos->Text(), QStringLiteral("100,67"));
        EXPECT_TRUE(dlg->pagMestre->subtitle().contains(QStringLiteral("Recebimento realizado por: ZZ OPERADOR")));
        EXPECT_FALSE(dlg->navDocumentos->isEnabled());
        dlg->setModalResult(mrOk);
        Processar();
        closeIfOpen(*dlg);
    });
    kyforms::Mensagens mensagens;
    t->navListaPagamento->Click();
    EXPECT_EQ(mensagens.erros, QStringList());
    // Still the fixture's receipt alone, after OK was given in the dialog.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaRecebimento")), 1);

    kyforms::Direito("actReceberContas", false);
    t->cbxSituacao->setItemIndex(0);
    // The list is read again for the first situation, which also drops the ticks on A and D.
    t->navAtualizar->Click();
    Marcar(t, QStringLiteral("B-1"));
    EXPECT_EQ(Erro([&] { t->navListaPagamentoClick(); }),
              QStringLiteral("Usuário sem permissão para recebimento de títulos."));

    // B becomes doubtful; F, doubtful by its days late, loses no place in the group.
    Marcar(t, QStringLiteral("F-1"));
    t->navDuvidoso->Click();
    // B's mark goes from 0 to 1. F's stays at 0, since its place among the doubtful comes from its
    // age and not from a mark.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, ' ', Duvidoso) FROM ContaReceber WHERE Id IN (:B, :F)"
                                   " ORDER BY Id"),
                    {{"B", b}, {"F", f}}),
              QStringLiteral("B-1 1|F-1 0"));
    // F is 106 days late, more than 60, so group 2 holds for it without the mark; B is in the same
    // group by the mark just written.
    ASSERT_TRUE(t->cdsContasReceber->Locate(QStringLiteral("Numero"), Variant(QStringLiteral("F-1"))));
    EXPECT_EQ(t->cdsContasReceber->FieldByName(QStringLiteral("Ordem")).AsInteger(), 2);
    ASSERT_TRUE(t->cdsContasReceber->Locate(QStringLiteral("Numero"), Variant(QStringLiteral("B-1"))));
    EXPECT_EQ(t->cdsContasReceber->FieldByName(QStringLiteral("Ordem")).AsInteger(), 2);
}

TEST_F(TelaConsultaTitulos, ParametrosRecusadosEDadosAlterados)
{
    // Opened directly and not through Abrir, which would set a valid day and read the list at
    // once.
    TFConsRecebCtaRec* t = ExibirConsRecebCtaRec();
    t->edtDataPagamento->setDate(TDateTime());
    EXPECT_EQ(Erro([&] { t->Consultar(); }),
              QStringLiteral("A data para recebimento e cálculo de juros é obrigatória."));
    // A restricted user naming a section outside his own.
    kyforms::Direito("actNaoRestringirSetor", false);
    t->edtResponsavel_Codigo->setText(QStringLiteral("0002"));
    t->edtResponsavel_Codigo->Validate();
    // Leaving the field raises nothing and leaves the name blank; the refusal comes when the query
    // is run. The client, contract and invoice below are refused as soon as their fields are
    // validated.
    EXPECT_EQ(t->edtResponsavel_Nome->Text(), QString());
    EXPECT_EQ(Erro([&] { t->Consultar(); }), QStringLiteral("Responsável não cadastrado ou indisponível: 0002"));
    EXPECT_EQ(Erro([&] {
                  t->edtCliente_Id->setText(QStringLiteral("99"));
                  t->edtCliente_Id->Validate();
              }),
              QStringLiteral("Cliente não cadastrado ou indisponível: 99"));
    EXPECT_EQ(Erro([&] {
                  t->edtContrato_Id->setText(QStringLiteral("999"));
                  t->edtContrato_Id->Validate();
              }),
              QStringLiteral("Contrato não cadastrado ou não disponível: 999"));
    EXPECT_EQ(Erro([&] {
                  t->edtFatura_Id->setText(QStringLiteral("999"));
                  t->edtFatura_Id->Validate();
              }),
              QStringLiteral("Fatura não registrada no sistema ou não disponível: 999"));
    // A total that changed since the list was read opens no dialog.
    EXPECT_EQ(Erro([&] { ExecutarConsRecebCtaRecPagtoDlg({a}, moeda("1000.00"), QDate(2026, 4, 20)); }),
              SMsgDadosAlterados);
}

// The codes typed fill their blocks: the contract's number, dates, type and situation with its
// client, the approved invoice's with its total, the client's name and document; an emptied
// contract empties its block and leaves the client.
TEST_F(TelaConsultaTitulos, TypedCodesFillTheirBlocks)
{
    // The fixture keeps the titles' ids and not the contract's, so the id is looked up by the
    // contract's number.
    const int contrato = KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM Contrato WHERE Numero = 1")).toInt();
    Exec(QStringLiteral("INSERT INTO Fatura (Numero, DataFatura, AprovadoEm, StatusFatura, Contrato_Id, ValorTotal)"
                        " VALUES (7, '2026-03-25', '2026-03-26 10:00', 'Aprovada', :C, 1234.5)"),
         {{"C", contrato}});
    const int fatura = kyforms::UltimoId();
    TFConsRecebCtaRec* t = ExibirConsRecebCtaRec();
    const auto textos = [](std::initializer_list<TKyEdit*> edits) {
        QStringList r;
        for (TKyEdit* e : edits)
            r << e->Text();
        return r.join(u'|');
    };

    t->edtContrato_Id->setText(QString::number(contrato));
    t->edtContrato_Id->Validate();
    // The third text is empty: this contract shows no approval date. The client's name comes in
    // capitals through the contract, while the client's own code further down gives it as
    // registered.
    EXPECT_EQ(textos({t->edtContrato_Numero, t->edtContrato_Emissao, t->edtContrato_AprovadoEm, t->edtContrato_Tipo,
                      t->edtContrato_Situacao, t->edtCliente_Id, t->edtCliente_Nome}),
              QStringLiteral("1|01/03/2026||Terceiros|Aprovado|20|TURISMO SERRA {ALTA} LTDA."));
    t->edtContrato_Id->setText(QString());
    t->edtContrato_Id->Validate();
    // The blocks are independent once filled, so clearing the contract does not undo the client it
    // brought.
    EXPECT_EQ(textos({t->edtContrato_Numero, t->edtContrato_Emissao, t->edtContrato_Tipo, t->edtCliente_Id}),
              QStringLiteral("|||20"));

    t->edtFatura_Id->setText(QString::number(fatura));
    t->edtFatura_Id->Validate();
    // The approval was stored with its time and is shown as a date; 1234.5 is shown with two
    // decimals and the local separators.
    EXPECT_EQ(textos({t->edtFatura_Numero, t->edtFatura_Emissao, t->edtFatura_AprovadoEm, t->edtFatura_Total,
                      t->edtFatura_Situacao}),
              QStringLiteral("7|25/03/2026|26/03/2026|1.234,50|Aprovada"));

    t->edtCliente_Id->setText(QStringLiteral("20"));
    t->edtCliente_Id->Validate();
    EXPECT_EQ(textos({t->edtCliente_Nome, t->edtCliente_CPFCNPJ}),
              QStringLiteral("Turismo Serra {Alta} Ltda.|55.666.777/0001-88"));
    t->edtTipoDocumento_Id->setText(QStringLiteral("3"));
    t->edtTipoDocumento_Id->Validate();
    EXPECT_EQ(t->edtTipoDocumento_Descricao->Text(), QStringLiteral("BOLETO BANCÁRIO"));
    t->edtTipoDocumento_Id->setText(QStringLiteral("9"));
    // Type 9 does not exist; the error comes from Validate, as setting the text alone raises
    // nothing.
    EXPECT_EQ(Erro([&] { t->edtTipoDocumento_Id->Validate(); }),
              QStringLiteral("Tipo de documento não cadastrado ou indisponível: 9"));
}

// "Calculadora" runs the program the workstation names, with no arguments; without one there is no
// button.
TEST_F(TelaConsultaTitulos, CalculadoraDaConfiguracao)
{
    for (const QString& programa : {QString(), QStringLiteral("/bin/true")}) {
        // The program is set before the dialog is built, because the dialog decides on
        // construction whether to have the button.
        GetConfigLocal().setProgCalculadora(programa);
        TFConsRecebCtaRecPagtoDlg dlg;
        ASSERT_EQ(dlg.navCalculadora != nullptr, !programa.isEmpty()) << programa.toStdString();
        if (dlg.navCalculadora) {
            // Erro gives std::nullopt when nothing was raised, so this checks that the program
            // started.
            EXPECT_EQ(Erro([&] { dlg.navCalculadora->Click(); }), std::nullopt);
        }
    }
    // The button depends on a name being configured, not on the program existing; a wrong path
    // shows up at the click, as a message with that path.
    GetConfigLocal().setProgCalculadora(QStringLiteral("/nao/existe/calc"));
    TFConsRecebCtaRecPagtoDlg dlg;
    EXPECT_EQ(Erro([&] { dlg.navCalculadora->Click(); }),
              QStringLiteral("Não foi possível iniciar a calculadora: /nao/existe/calc"));
}

TEST_F(TelaConsultaTitulos, RepasseListaAsFalhasSemSucesso)
{
    // The refusal is prepared for A's number alone, so B goes through in the same run.
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', 'A-1', 'Cliente sem CEP')"));
    TFConsRecebCtaRec* t = Abrir();
    Marcar(t, QStringLiteral("A-1"));
    Marcar(t, QStringLiteral("B-1"));
    bool lista = false;
    // The handler has to be in place before the command runs, since the list of failures is modal
    // and would hold the test.
    whenModal([&lista](QWidget* w) {
        lista = w->windowTitle() == QStringLiteral("Erro ao enviar os títulos ao Zark");
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    kyforms::Mensagens mensagens;
    // A refused title is reported in the list and not raised as an error, so the command ends
    // normally.
    EXPECT_EQ(Erro([&] { t->mniEnviarTituloZarkClick(); }), std::nullopt);
    EXPECT_TRUE(lista);
    EXPECT_EQ(mensagens.textos, QStringList()) << "no success told";
    // A's failure does not stop the selection: B is handed over and marked, and A stays at 0.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, ' ', EnviadoZark) FROM ContaReceber WHERE Id IN (:A, :B)"
                                   " ORDER BY Id"),
                    {{"A", a}, {"B", b}}),
              QStringLiteral("A-1 0|B-1 1"));
    // The remittance commands wait for their writers.
    EXPECT_FALSE(t->popGerarremessadeboletos->isVisible());
    EXPECT_FALSE(t->popGerarremessadeboletosCnab240->isVisible());
}

} // namespace
} // namespace financeiro
