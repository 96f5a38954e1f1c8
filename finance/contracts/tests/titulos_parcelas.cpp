// The instalments of a total: the split as a table (uneven totals, one instalment, none, intervals
// across month ends, numbers with and without the default number); the replacement of a
// contract's titles, refused without contract or invoice and when the instalments do not add up,
// whole or not at all also inside a caller's transaction; and the dialog offscreen, which keeps OK
// until the edited values add up again.

#include "ParcelasContaReceber.h"
#include "uContContasRecDlg.h"

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "SqlTransaction.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

class Parcelas : public FinanceiroTeste {};

// Joins the split into one string, "parcela numero vencimento valor" per instalment, so a single
// comparison covers count, order, dates and rounding. An empty split gives an empty string, which
// is what the row with 0 instalments expects.
QString descrever(const std::vector<TParcelaContaReceber>& parcelas)
{
    QStringList r;
    for (const TParcelaContaReceber& p : parcelas)
        r << QStringLiteral("%1 %2 %3 %4")
                 .arg(p.Parcela, p.Numero, p.DataVencimento.toString(QStringLiteral("dd/MM/yyyy")), p.Valor.toFixed(2));
    return r.join(QStringLiteral(" | "));
}

// A plain TEST without the database fixture: the split depends only on its arguments, today's date
// included.
TEST(GerarParcelas, Tabela)
{
    const struct {
        const char* total;
        // Both terms count days, not months. From 31/01/2026, 28 days give 28/02, 31 more give
        // 31/03 and 31 more give 01/05, so April gets no instalment.
        int parcelas, prazo, intervalo;
        QDate hoje;
        const char* padrao;
        // The first instalment absorbs the rounding difference, in either direction. 100.00 in 3
        // has shares of 33.33 and the first takes the missing cent, 33.34; 0.05 in 2 has a share
        // of 0.03 and the first is left with 0.02.
        const char* esperado;
    } casos[] = {
        {"100.00", 3, 30, 30, QDate(2026, 3, 10), "2.15",
         "01/03 2.15-1 09/04/2026 33.34 | 02/03 2.15-2 09/05/2026 33.33 | 03/03 2.15-3 08/06/2026 33.33"},
        {"10.00", 3, 30, 30, QDate(2026, 3, 10), "",
         "01/03 1 09/04/2026 3.34 | 02/03 2 09/05/2026 3.33 | 03/03 3 08/06/2026 3.33"},
        // One instalment: the total to 2 decimals, due after the first term.
        {"50.005", 1, 15, 30, QDate(2026, 3, 10), "", "01/01 1 25/03/2026 50.01"},
        {"0.05", 2, 0, 10, QDate(2026, 3, 10), "", "01/02 1 10/03/2026 0.02 | 02/02 2 20/03/2026 0.03"},
        {"1000.00", 3, 28, 31, QDate(2026, 1, 31), "1.7",
         "01/03 1.7-1 28/02/2026 333.34 | 02/03 1.7-2 31/03/2026 333.33 | 03/03 1.7-3 01/05/2026 333.33"},
        {"100.00", 0, 30, 30, QDate(2026, 3, 10), "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        const auto parcelas = GerarParcelas({.Total = moeda(c.total),
                                             .Parcelas = c.parcelas,
                                             .PrazoInicial = c.prazo,
                                             .Intervalo = c.intervalo,
                                             .Hoje = c.hoje,
                                             .NumeroPadrao = QString::fromLatin1(c.padrao)});
        EXPECT_EQ(descrever(parcelas), QString::fromLatin1(c.esperado));
        // The empty split has no sum to compare with its total of 100.00. In the 50.005 row the
        // check must accept a sum of 50.01, so an exact comparison with the unrounded total would
        // fail here.
        if (!parcelas.empty()) {
            EXPECT_TRUE(TotalParcelasConfere(parcelas, moeda(c.total)));
        }
    }
}

// Leaves the invoice unset, so the contract is the only key to the titles; clearing Contrato_Id
// afterwards gives the case with neither.
TDadosContasReceberDlg dadosContrato(int contrato, double total)
{
    return {.Seccionamento_Id_Responsavel = QString::number(kSecao),
            .Contrato_Id = QString::number(contrato),
            .Pessoa_Id_Cliente = QString::number(kCliente),
            .TipoDocumento_Id = QString::number(kBoleto),
            .ValorTotal = total,
            .NumeroPadrao = QStringLiteral("2.0")};
}

// Today is fixed so that the due dates do not move with the day of the run. The terms are left at
// their defaults, which the dates expected below show to be 30 days each: 09/04, 09/05, 08/06.
std::vector<TParcelaContaReceber> plano(double total, int n)
{
    return GerarParcelas({.Total = Currency::fromDouble(total),
                          .Parcelas = n,
                          .Hoje = QDate(2026, 3, 10),
                          .NumeroPadrao = QStringLiteral("2.0"),
                          .TipoDocumento_Id = kBoleto});
}

TEST_F(Parcelas, SubstituiOsTitulosDoContrato)
{
    Cadastros();
    const int contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Pendente"), 0);
    const int outro = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Pendente"), 1);
    // Has the same number as the first new instalment but another value, so 33.34 under 2.0-1
    // proves that the old row was replaced and not kept.
    Titulo(contrato, QStringLiteral("2.0-1"), "500.00");
    // A title of another contract, which must survive the replacement.
    Titulo(outro, QStringLiteral("2.1-1"), "70.00");
    GravarParcelas(C(), dadosContrato(contrato, 100.0), plano(100.0, 3));
    // CONCAT_WS skips NULL arguments, so IFNULL is needed to make a missing invoice visible as
    // '-'. The 1 before it means that the entry date is the server's today.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(' ', Numero, DataVencimento, Valor, Ativo, Historico,"
                                   " DataLancamento = CURRENT_DATE, IFNULL(Fatura_Id, '-'), TipoDocumento_Id)"
                                   " FROM ContaReceber WHERE Contrato_Id = :C ORDER BY DataVencimento"),
                    {{"C", contrato}}),
              QStringLiteral("2.0-1 2026-04-09 33.3400 0 Título gerado automaticamente 1 - 3|"
                             "2.0-2 2026-05-09 33.3300 0 Título gerado automaticamente 1 - 3|"
                             "2.0-3 2026-06-08 33.3300 0 Título gerado automaticamente 1 - 3"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT Numero FROM ContaReceber WHERE Contrato_Id = :C"), {{"C", outro}}),
              QStringLiteral("2.1-1"));

    // Without contract and invoice nothing is deleted; nor when the instalments do not add up.
    TDadosContasReceberDlg semChave = dadosContrato(contrato, 100.0);
    semChave.Contrato_Id.clear();
    EXPECT_EQ(Erro([&] { GravarParcelas(C(), semChave, plano(100.0, 2)); }),
              QStringLiteral("Os títulos precisam de um contrato ou de uma fatura: nenhum título foi alterado."));
    EXPECT_EQ(Erro([&] { GravarParcelas(C(), dadosContrato(contrato, 100.01), plano(100.0, 2)); }), SMsgTotalParcelas);
    // Here the sums agree, zero against nothing, and the call must still be refused: accepting an
    // empty plan would leave the contract without titles.
    EXPECT_EQ(Erro([&] { GravarParcelas(C(), dadosContrato(contrato, 0), {}); }), SMsgTotalParcelas);
    // The three new titles plus the one of the other contract: none of the three refusals deleted
    // or added a row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber")), 4);
}

TEST_F(Parcelas, FalhaNoMeioDeixaOsTitulosAnteriores)
{
    Cadastros();
    const int contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Pendente"), 0);
    Titulo(contrato, QStringLiteral("ANTIGO"), "100.00");
    // Lets 2.0-1 in and fails at 2.0-2, so the error comes when part of the plan is already
    // written.
    Exec(QStringLiteral(
        "CREATE TRIGGER ContaReceber_Falha BEFORE INSERT ON ContaReceber FOR EACH ROW"
        " IF NEW.Numero = '2.0-2' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha no meio'; END IF"));
    // On its own, and inside a caller's transaction that goes on and commits.
    EXPECT_TRUE(Erro([&] { GravarParcelas(C(), dadosContrato(contrato, 100.0), plano(100.0, 3)); }).has_value());
    EXPECT_EQ(Lista(QStringLiteral("SELECT Numero FROM ContaReceber")), QStringLiteral("ANTIGO"));
    {
        SqlTransaction tx(C());
        // Work of the caller done before the failing call. Rolling back the whole transaction
        // would lose it, and rolling back nothing would let the commit keep half a plan; the
        // checks after the block rule out both.
        Exec(QStringLiteral("UPDATE Contrato SET Obs = 'antes' WHERE Id = :C"), {{"C", contrato}});
        EXPECT_TRUE(Erro([&] { GravarParcelas(C(), dadosContrato(contrato, 100.0), plano(100.0, 3)); }).has_value());
        tx.commit();
    }
    EXPECT_EQ(Lista(QStringLiteral("SELECT Numero FROM ContaReceber")), QStringLiteral("ANTIGO"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Obs FROM Contrato WHERE Id = :C"), {{"C", contrato}}),
              QStringLiteral("antes"));
}

TEST_F(Parcelas, DialogoSoConfirmaComOTotalCerto)
{
    Cadastros();
    Exec(QStringLiteral("INSERT INTO TipoDocumento (Id, Descricao, Ativo) VALUES (4, 'DEPÓSITO', 1)"));
    const int contrato = Contrato(QStringLiteral("Viagem Especial"), QStringLiteral("Pendente"), 0);
    // Fixes the date functions of this database session. The weekdays expected below belong to
    // 09/04, 09/05 and 08/06/2026, 30 days apart counting from 10/03.
    C().ExecuteDirect(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-03-10 12:00:00')"));
    kyforms::Mensagens mensagens;
    TDadosContasReceberDlg dados = dadosContrato(contrato, 100.0);
    dados.TipoDocumento_Descricao = QStringLiteral("BOLETO BANCÁRIO");
    QString grade, semana;
    // Registered before the dialog opens, because ExecutarContContasRecDlg returns only once the
    // dialog is closed; the strings filled here are checked after that.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFContContasRecDlg*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Alteração de contas à receber"));
        EXPECT_EQ(d->pagMestre->title() + QLatin1Char('/') + d->pagMestre->subtitle(),
                  QStringLiteral("Contas à receber/Manutenção dos títulos de contas a receber."));
        d->edtParcelas->setAsInteger(3);
        d->btnGerarContas->click();
        TKyClientDataSet& p = *d->cdsParcelas;
        for (p.First(); !p.Eof(); p.Next()) {
            grade += p.FieldByName(QStringLiteral("Numero")).AsString() + QLatin1Char('=')
                     + p.FieldByName(QStringLiteral("Valor")).AsCurrency().toFixed(2) + QLatin1Char(' ');
            semana += p.FieldByName(QStringLiteral("DiaVencimento")).AsString() + QLatin1Char(' ');
        }
        EXPECT_EQ(d->cdsPadrao->FieldByName(QStringLiteral("TotalParcelas")).AsCurrency(), Currency(100));
        // One cent off: OK is refused and the dialog stays.
        p.First();
        p.Edit();
        // The first instalment goes from 33.34 to 33.33, which makes the sum 99.99 against 100.00.
        p.FieldByName(QStringLiteral("Valor")).setAsCurrency(moeda("33.33"));
        p.Post();
        d->setModalResult(mrOk);
        // Lets the pending events run, so that the dialog has answered the OK before its
        // visibility is checked.
        kyforms::Processar();
        EXPECT_TRUE(d->isVisible());
        p.Edit();
        p.FieldByName(QStringLiteral("Valor")).setAsCurrency(moeda("33.34"));
        p.Post();
        d->cdsPadrao->Edit();
        // This edit is not posted before OK, yet the chosen type must reach dados.
        d->cdsPadrao->FieldByName(QStringLiteral("TipoDocumento_Id")).setText(QStringLiteral("4"));
        d->setModalResult(mrOk);
        kyforms::Processar();
        // Keeps the test from hanging in the modal loop if the second OK was refused.
        closeIfOpen(*d);
    });
    EXPECT_TRUE(ExecutarContContasRecDlg(dados, true));
    EXPECT_EQ(grade, QStringLiteral("2.0-1=33.34 2.0-2=33.33 2.0-3=33.33 "));
    EXPECT_EQ(semana, QStringLiteral("QUI SÁB SEG "));
    // Exactly one message: the first OK was refused and the second raised nothing.
    EXPECT_EQ(mensagens.erros, QStringList{SMsgTotalParcelas});
    EXPECT_EQ(dados.TipoDocumento_Id + QLatin1Char(' ') + dados.TipoDocumento_Descricao, QStringLiteral("4 DEPÓSITO"));
    // The type was changed after the instalments had been generated, so the stored titles keep
    // type 3 while dados returns 4.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, ' ', Valor, ' ', TipoDocumento_Id) FROM ContaReceber"
                                   " ORDER BY DataVencimento")),
              QStringLiteral("2.0-1 33.3400 3|2.0-2 33.3300 3|2.0-3 33.3300 3"));
}

} // namespace
} // namespace financeiro
