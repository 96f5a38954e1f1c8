// The voucher's small windows offscreen over the private server: the ticket linked to a pending
// line (the padded key, the lines all issued, a line credited back on the web site, two lines of
// the same stretch, a fully issued line passed over, codes compared as numbers), the agency change,
// the refund's reason and date, how a web voucher was paid, a line's discounts and add-ons, and the
// totals per issuing agency.

#include "alpdialogos_apoio.h"

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "KyZQuery.h"
#include "uALPPassagemDlg.h"
#include "uAlpAgenciaAdicionalTarifa.h"
#include "uAlpAgenciaAlterarAgencia.h"
#include "uAlpAgenciaDesconto.h"
#include "uAlpAgenciaDevolucao.h"
#include "uConsAlpFormaPagamento.h"
#include "uRelAlpAgenciaTotal.h"

#include <QAction>

namespace alpDialogos {
namespace {

using kyforms::Erro;

// Runs the step on the dialog of class D once it shows; the dialog is closed afterwards when the
// step left it open (a close the step asked for has its turn first).
template <class D, class F> void NoDialogo(F&& passo)
{
    // Has to be called before the function that opens the dialog, as that call blocks until the
    // dialog closes. The step is moved into the handler, but what it captures by reference must
    // outlive the dialog; the tests keep those variables in the same scope as the call.
    whenModal([passo = std::forward<F>(passo)](QWidget* w) mutable {
        // If another window shows up instead of the expected dialog, the cast gives null and the
        // test fails there rather than working on the wrong class.
        auto* d = qobject_cast<D*>(w);
        ASSERT_NE(d, nullptr);
        passo(d);
        // With the dialog as context object, Qt drops the queued call if the dialog is destroyed
        // before its turn.
        QMetaObject::invokeMethod(
            d, [d] { closeIfOpen(*d); }, Qt::QueuedConnection);
    });
}

// Uses setText and not setAsString, so the field's own handling of typed text runs: codes are
// filled with zeros, looked up or refused. An exception from it reaches the caller, which is why
// many calls are wrapped in Erro.
void Digitar(DataSet& ds, const char* campo, const QString& texto)
{
    ds.EnsureEditing();
    ds.FieldByName(campo).setText(texto);
}

// Voucher 1 has lines 11 and 12 from 0001 to 0002 (boarding 0001, alighting 0002) with 2 tickets and
// 1 ticket, and line 13 from 0001 to 0004; line 14 leaves from the section "ABCD". Ticket 701 is
// 00001 BPE 1 123 from 0001 to 0002; 702 has the same stretch written "1" and "2"; 703 leaves from
// "ABCD"; 710 to 712 are tickets issued earlier.
class PassagemAlpTest : public AlpDialogosTest {
protected:
    // Sections 1, 2 and 4 are the codes 0001, 0002 and 0004 that the tickets carry as text.
    // Situation 'C' on ticket 712 marks it as cancelled.
    void SetUp() override
    {
        AlpDialogosTest::SetUp();
        // Both rights are needed to link a ticket, so the tests start with both enabled.
        for (const char* a : {"actIncluirPassagemALP", "actIncluirPassagemTelevenda"})
            dm.ActionList.Action(QLatin1String(a))->setEnabled(true);
        // Ticket keys are stored at fixed widths: the model takes 10 places and the series 5,
        // filled with spaces on the left, and the number 10, filled with zeros. The tests search
        // with "BPE", "1" and "123", so the search has to do the padding.
        exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                           " (5, 'ABCD', 'Sem número', 'Agência', 1)"),
            QStringLiteral("INSERT INTO Alp (Id, Tipo, Confirmada) VALUES (1, 'Agência', 1)"),
            QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Seccionamento_Id_Origem,"
                           " Seccionamento_Id_Destino) VALUES (11, 1, 2, 1, 2), (12, 1, 1, 1, 2), (13, 1, 1, 1, 4),"
                           " (14, 1, 1, 5, 2)"),
            QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque,"
                           " Seccionamento_Id_Desembarque) VALUES (11, 1, 2), (12, 1, 2), (13, 1, 4), (14, 5, 2)"),
            QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, CodEmb,"
                           " Desemb, SitBilh) VALUES"
                           " (701, '00001', '       BPE', '    1', '0000000123', '0001', '0002', '0001', '0002', 'N'),"
                           " (702, '00001', '       BPE', '    1', '0000000124', '1', '2', '1', '2', 'N'),"
                           " (703, '00001', '       BPE', '    1', '0000000125', 'ABCD', '0002', 'ABCD', '0002', 'N'),"
                           " (710, '00001', '       BPE', '    1', '0000000100', '0001', '0002', '0001', '0002', 'N'),"
                           " (711, '00001', '       BPE', '    1', '0000000101', '0001', '0002', '0001', '0002', 'N'),"
                           " (712, '00001', '       BPE', '    1', '0000000102', '0001', '0002', '0001', '0002', 'C'),"
                           " (713, '00001', '       BPE', '    1', '0000000103', '0001', '0004', '0001', '0004', 'N'),"
                           " (714, '00001', '       BPE', '    1', '0000000104', 'ABCD', '0002', 'ABCD', '0002', 'N')"),
        });
    }

    static void emitir(int linha, int bilhete)
    {
        exec({QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                  .arg(linha)
                  .arg(bilhete)});
    }

    // The line the ticket would be linked to, or the refusal.
    static QString vincular(const char* numero)
    {
        // The result reads voucher/line/ticket, as in "1/11/701". When a check throws, r stays
        // empty and the message is returned in its place.
        QString r;
        const auto erro = Erro([&] {
            // The voucher's pending lines are checked before the ticket is searched, and this
            // order decides which refusal is given when both would apply.
            VerificarPendenciaAlp(1);
            const TALPPassagem p = BuscarPassagemAlp(
                1, {QStringLiteral("00001"), QStringLiteral("BPE"), QStringLiteral("1"), QLatin1String(numero)});
            r = QStringLiteral("%1/%2/%3").arg(p.ALP_Id).arg(p.ALPPassagem_Id).arg(p.MVDQA50_Id);
        });
        return erro.value_or(r);
    }
};

// Runs the whole way from typed fields to the returned ids. ValidarCampos stops at the first bad
// field in the order company, model, series, number, so each field filled in moves the refusal on
// to the next.
TEST_F(PassagemAlpTest, ODialogoCompletaAChaveEDevolveALinhaEOBilhete)
{
    kyforms::Mensagens mensagens;
    // The voucher's id goes in; the line and the ticket start at zero and are filled by the
    // dialog.
    TALPPassagem dados{1, 0, 0};
    NoDialogo<TFALPPassagemDlg>([&](TFALPPassagemDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Passagem"));
        // Blank and unknown fields first, each on its edit; a refusal keeps the dialog.
        EXPECT_EQ(Erro([&] { d->ValidarCampos(); }), QStringLiteral("O campo 'Empresa' não pode ficar em branco."));
        // An unknown company is accepted while typing and refused by ValidarCampos, with the code
        // already filled to 00009. The agency dialog further down differs: it refuses while
        // typing.
        Digitar(*d->cdsPassagem, "Empresa_Codigo", QStringLiteral("9"));
        EXPECT_EQ(Erro([&] { d->ValidarCampos(); }), QStringLiteral("Empresa não cadastrada ou indisponível: 00009"));
        Digitar(*d->cdsPassagem, "Empresa_Codigo", QStringLiteral("1"));
        EXPECT_EQ(d->cdsPassagem->FieldByName("Empresa_NomeUsual").AsString(), QStringLiteral("Teste"));
        EXPECT_EQ(Erro([&] { d->ValidarCampos(); }), QStringLiteral("O campo 'Modelo' não pode ficar em branco."));
        Digitar(*d->cdsPassagem, "Modelo", QStringLiteral("bpe"));
        EXPECT_EQ(Erro([&] { d->ValidarCampos(); }), QStringLiteral("O campo 'Série' não pode ficar em branco."));
        Digitar(*d->cdsPassagem, "Serie", QStringLiteral("1"));
        EXPECT_EQ(Erro([&] { d->ValidarCampos(); }), QStringLiteral("O campo 'Número' não pode ficar em branco."));
        // The short number is filled up to 0000000123, the form in which the tickets are stored;
        // the edits read below show the padded company and number and the model in capitals.
        Digitar(*d->cdsPassagem, "Numero", QStringLiteral("123"));
        EXPECT_EQ(d->edtEmpresa_Codigo->Text(), QStringLiteral("00001"));
        EXPECT_EQ(d->edtModelo->Text(), QStringLiteral("BPE"));
        EXPECT_EQ(d->edtNumero->Text(), QStringLiteral("0000000123"));
        d->setModalResult(mrOk);
    });
    ASSERT_TRUE(ExecutarALPPassagemDlg(dados));
    // Lets pending events run before the collected messages are compared, so that a late one would
    // still be counted.
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    // The first of the two lines of that stretch.
    EXPECT_EQ(dados.ALP_Id, 1);
    EXPECT_EQ(dados.ALPPassagem_Id, 11);
    EXPECT_EQ(dados.MVDQA50_Id, 701);
}

// OK with an unknown ticket number leaves the dialog open. It is NoDialogo that closes it then, so
// the call returns false and the line's id stays zero.
TEST_F(PassagemAlpTest, UmaRecusaMantemODialogoESemDireitoNadaEDito)
{
    kyforms::Mensagens mensagens;
    TALPPassagem dados{1, 0, 0};
    NoDialogo<TFALPPassagemDlg>([&](TFALPPassagemDlg* d) {
        Digitar(*d->cdsPassagem, "Empresa_Codigo", QStringLiteral("1"));
        Digitar(*d->cdsPassagem, "Modelo", QStringLiteral("BPE"));
        Digitar(*d->cdsPassagem, "Serie", QStringLiteral("1"));
        Digitar(*d->cdsPassagem, "Numero", QStringLiteral("999"));
        d->setModalResult(mrOk);
    });
    EXPECT_FALSE(ExecutarALPPassagemDlg(dados));
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList{QStringLiteral("O bilhete de passagem informado não existe no arquivo!")});
    EXPECT_EQ(dados.ALPPassagem_Id, 0);

    // Without either right, the check stops before anything is read, silently.
    for (const char* direito : {"actIncluirPassagemALP", "actIncluirPassagemTelevenda"}) {
        // One right is taken away at a time while the other stays on, and each loss alone stops
        // the check. Erro reports the silent stop as "(abort)". The right is restored before the
        // next round, so the two cases do not mix.
        dm.ActionList.Action(QLatin1String(direito))->setEnabled(false);
        EXPECT_EQ(Erro([] { VerificarPermissaoPassagemAlp(); }), QStringLiteral("(abort)")) << direito;
        dm.ActionList.Action(QLatin1String(direito))->setEnabled(true);
    }
    EXPECT_EQ(Erro([] { VerificarPermissaoPassagemAlp(); }), std::nullopt);
}

// The steps build on each other: links added by emitir stay, and the same ticket 123 gets a
// different answer as the lines fill up.
TEST_F(PassagemAlpTest, ALinhaPendenteDoMesmoTrecho)
{
    // Three different refusals: the whole voucher is issued, no line has the ticket's stretch, or
    // lines have it but none of them has a ticket left.
    const QString todasEmitidas = QStringLiteral("Todas as passagens já foram emitidas.");
    const QString naoConfere = QStringLiteral("Passagem não confere com os dados desta ALP/Televenda.");
    const QString naoPendente = QStringLiteral("O itinerário não confere com intinerário pendente.");
    // Codes compared as numbers; a code that is none matches no line, not even one of its own text.
    EXPECT_EQ(vincular("124"), QStringLiteral("1/11/702"));
    EXPECT_EQ(vincular("125"), naoConfere);
    EXPECT_EQ(vincular("999"), QStringLiteral("O bilhete de passagem informado não existe no arquivo!"));

    // A cancelled ticket does not count as issued.
    emitir(11, 710);
    emitir(11, 712);
    EXPECT_EQ(vincular("123"), QStringLiteral("1/11/701"));
    // The first line fully issued: the next one of the same stretch.
    emitir(11, 711);
    EXPECT_EQ(vincular("123"), QStringLiteral("1/12/701"));
    // Both issued, while another line is still pending: no line for the ticket.
    exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, CodEmb,"
                         " Desemb, SitBilh) VALUES (715, '00001', '       BPE', '    1', '0000000105', '0001', '0002',"
                         " '0001', '0002', 'N')")});
    emitir(12, 715);
    EXPECT_EQ(vincular("123"), naoPendente);
    // A ticket already issued against a line, of this voucher or of another, is not linked again.
    exec({QStringLiteral("INSERT INTO Alp (Id, Tipo, Confirmada) VALUES (2, 'Agência', 1)"),
          QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Seccionamento_Id_Origem,"
                         " Seccionamento_Id_Destino) VALUES (21, 2, 1, 1, 2)"),
          QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque,"
                         " Seccionamento_Id_Desembarque) VALUES (21, 1, 2)")});
    emitir(21, 701);
    EXPECT_EQ(vincular("123"), QStringLiteral("Passagem já vinculada a uma ALP/Televenda."));
    EXPECT_EQ(vincular("105"), QStringLiteral("Passagem já vinculada a uma ALP/Televenda."));
    // Every line issued: refused before the ticket is even looked up.
    emitir(13, 713);
    emitir(14, 714);
    EXPECT_EQ(vincular("999"), todasEmitidas);
}

TEST_F(PassagemAlpTest, LinhaDevolvidaNoSite)
{
    exec({QStringLiteral("INSERT INTO PessoaCredito (AlpPassagem_Id, Valor) VALUES (11, 0), (12, 35.5)")});
    // A credit of nothing is none.
    EXPECT_EQ(vincular("123"), QStringLiteral("1/11/701"));
    emitir(11, 710);
    emitir(11, 711);
    EXPECT_EQ(vincular("123"), QStringLiteral("Itinerário substituído ou devolvido no site."));
}

// Refusals while typing are caught by Erro, whereas a refusal on OK goes to the message list. That
// is why the list holds a single text after the first dialog.
TEST_F(AlpDialogosTest, AlterarAgenciaPorOutraExistente)
{
    kyforms::Mensagens mensagens;
    QString nova;
    NoDialogo<TFAlpAgenciaAlterarAgencia>([&](TFAlpAgenciaAlterarAgencia* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Alterar agência de origem"));
        EXPECT_EQ(d->pagMestre->title(), QStringLiteral("Alterar agência de origem"));
        EXPECT_EQ(d->cdsAgencia->FieldByName("AgenciaAnterior_Nome").AsString(), QStringLiteral("Rodoviária Curitiba"));
        DataSet& a = *d->cdsAgencia;
        // Typed 2, the code is 0002 before it is compared.
        EXPECT_EQ(Erro([&] { Digitar(a, "AgenciaNova_Codigo", QStringLiteral("2")); }),
                  QStringLiteral("Agência nova é igual a agência antiga."));
        // The code is filled to 0012 before the lookup. After the refusal the field is still
        // empty, so the next OK meets a blank agency.
        EXPECT_EQ(Erro([&] { Digitar(a, "AgenciaNova_Codigo", QStringLiteral("12")); }),
                  QStringLiteral("Seccionamento não cadastrado ou indisponível: 0012"));
        EXPECT_EQ(a.FieldByName("AgenciaNova_Codigo").AsString(), QString());
        // Confirming with the blank agency throws nothing out of this step: the dialog reports it,
        // stays visible and can be filled in again.
        EXPECT_EQ(Erro([&] {
                      d->setModalResult(mrOk);
                      kyforms::Processar();
                  }),
                  std::nullopt);
        EXPECT_TRUE(d->isVisible());
        Digitar(a, "AgenciaNova_Codigo", QStringLiteral("3"));
        EXPECT_EQ(a.FieldByName("AgenciaNova_Nome").AsString(), QStringLiteral("Rodoviária Londrina"));
        // Clearing the code is not refused and clears the name with it; the required check waits
        // for OK.
        Digitar(a, "AgenciaNova_Codigo", QString());
        EXPECT_EQ(a.FieldByName("AgenciaNova_Nome").AsString(), QString());
        Digitar(a, "AgenciaNova_Codigo", QStringLiteral("0003"));
        d->setModalResult(mrOk);
    });
    ASSERT_TRUE(
        ExecutarAlpAgenciaAlterarAgencia(QStringLiteral("Alterar agência de origem"), QStringLiteral("0002"), nova));
    EXPECT_EQ(nova, QStringLiteral("0003"));
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList{QStringLiteral("O campo 'Agência nova' não pode ficar em branco.")});

    // The same agency with the code as the callers keep it, zero-filled: 12 becomes 0012.
    exec({QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                         " (12, '0012', 'Doze', 'Agência', 1)")});
    // Section 0012 exists by now, so the refusal comes from the comparison with the old agency,
    // not from the lookup. The step gives no result, NoDialogo closes the dialog, and the variable
    // keeps 0003 from the first run.
    NoDialogo<TFAlpAgenciaAlterarAgencia>([&](TFAlpAgenciaAlterarAgencia* d) {
        EXPECT_EQ(Erro([&] { Digitar(*d->cdsAgencia, "AgenciaNova_Codigo", QStringLiteral("12")); }),
                  QStringLiteral("Agência nova é igual a agência antiga."));
    });
    EXPECT_FALSE(
        ExecutarAlpAgenciaAlterarAgencia(QStringLiteral("Alterar agência de destino"), QStringLiteral("0012"), nova));
    EXPECT_EQ(nova, QStringLiteral("0003"));
}

// Three refused confirmations in the same dialog, then an accepted one. The messages are compared
// at the end, in the order in which they arose.
TEST_F(AlpDialogosTest, DevolucaoPedeOMotivoEPropoeAgora)
{
    kyforms::Mensagens mensagens;
    TAlpDevolucao dados;
    // Taken before the dialog exists. The proposed time has to lie between this and a reading made
    // afterwards, so the test does not depend on how long the window takes to open.
    const TDateTime antes = TDateTime::now();
    TDateTime proposta;
    NoDialogo<TFAlpAgenciaDevolucao>([&](TFAlpAgenciaDevolucao* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Devolução de ALP"));
        proposta = d->cdsDevolucao->FieldByName("DataOperacao").AsDateTime();
        // Confirmed at once: the reason is required and the dialog stays.
        d->setModalResult(mrOk);
        // The confirmation has to be worked off before the dialog's visibility is read and before
        // the next attempt starts.
        kyforms::Processar();
        EXPECT_TRUE(d->isVisible());
        // A reason made of spaces counts as blank and adds a second message with the same text.
        Digitar(*d->cdsDevolucao, "Motivo", QStringLiteral("   "));
        d->setModalResult(mrOk);
        kyforms::Processar();
        EXPECT_TRUE(d->isVisible());
        // The reason is valid this time and the date empty, so the third message is about the date
        // alone.
        Digitar(*d->cdsDevolucao, "DataOperacao", QString());
        Digitar(*d->cdsDevolucao, "Motivo", QStringLiteral("DESISTÊNCIA"));
        d->setModalResult(mrOk);
        kyforms::Processar();
        EXPECT_TRUE(d->isVisible());
        // A fixed date replaces the proposed one, so that the returned value can be compared
        // exactly.
        d->cdsDevolucao->FieldByName("DataOperacao").setAsDateTime(TDateTime::fromDate(2031, 3, 10));
        d->setModalResult(mrOk);
    });
    ASSERT_TRUE(ExecutarAlpAgenciaDevolucao(dados));
    kyforms::Processar();
    EXPECT_GE(proposta, antes);
    EXPECT_LE(proposta, TDateTime::now());
    const QString motivo = QStringLiteral("O campo 'Motivo' não pode ficar em branco.");
    EXPECT_EQ(mensagens.erros,
              (QStringList{motivo, motivo, QStringLiteral("O campo 'Data operação' não pode ficar em branco.")}));
    EXPECT_EQ(dados.Motivo, QStringLiteral("DESISTÊNCIA"));
    EXPECT_EQ(dados.Data, TDateTime::fromDate(2031, 3, 10));

    NoDialogo<TFAlpAgenciaDevolucao>([](TFAlpAgenciaDevolucao* d) { d->setModalResult(mrCancel); });
    EXPECT_FALSE(ExecutarAlpAgenciaDevolucao(dados));
}

// Voucher 20 was paid with the web credits of lines of vouchers 10 and 12 and by credit card (its
// newest transaction cancelled after a confirmed one); 21 has a cancelled transaction only; 22 was
// paid by debit card.
class FormaPagamentoTest : public AlpDialogosTest {
protected:
    void SetUp() override
    {
        AlpDialogosTest::SetUp();
        exec({
            QStringLiteral("INSERT INTO AlpTransacaoPagamento (Id, CartaoBinNumero, TitularNome) VALUES"
                           " (300, '411111XXXXXX1111', 'JOSE DA SILVA'), (301, '522222XXXXXX2222', 'ANA')"),
            QStringLiteral(
                "INSERT INTO Alp (Id, Tipo, AlpTransacaoPagamento_Id) VALUES (10, 'Internet', NULL),"
                " (12, 'Internet', NULL), (20, 'Internet', 300), (21, 'Internet', 301), (22, 'Internet', 301)"),
            QStringLiteral(
                "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade) VALUES (110, 10, 1), (120, 12, 1), (121, 12, 1)"),
            QStringLiteral("INSERT INTO PessoaCredito (Id, AlpPassagem_Id, Valor) VALUES (1, 110, 30), (2, 120, 15.25),"
                           " (3, 121, 5.25)"),
            QStringLiteral(
                "INSERT INTO AlpPagamento (PessoaCredito_Id, ALP_Id, Valor) VALUES (1, 20, 30), (2, 20, 15.25),"
                " (3, 20, 5.25)"),
            QStringLiteral(
                "INSERT INTO AlpTransacaoWeb (Id, ALP_Id, Situacao, Valor, TipoPagamento, NumeroAutorizacao,"
                " NsuHost) VALUES (1, 20, 'CON', 49.5, 'C', 'AUT123', 'NSU9'), (2, 20, 'CAN', 49.5, 'C', 'X', 'Y'),"
                " (3, 21, 'CAN', 80, 'C', 'AUT9', 'NSU1'), (4, 22, 'CON', 12, 'D', 'AUT22', 'NSU22')"),
        });
    }

    // One text line per record, with the value first at two decimals and six text columns after
    // it. Goes through the dataset from the start and leaves its cursor at the end.
    static QString linhas(TKyClientDataSet& r)
    {
        QStringList t;
        for (r.First(); !r.Eof(); r.Next()) {
            QStringList campos{r.FieldByName("Valor").AsCurrency().toFixed(2)};
            for (const char* c :
                 {"Tipo", "NumeroAutorizacao", "NSU", "TitularNumeroCartao", "TitularNome", "Alp_Credito_Id"})
                campos << r.FieldByName(c).AsString();
            t << campos.join(QLatin1Char('|'));
        }
        return t.join(QLatin1Char('\n'));
    }
};

TEST_F(FormaPagamentoTest, CreditosECartaoNaConexaoDeLeitura)
{
    TKyClientDataSet r;
    // Sets up the result's columns, and so has to come before the first load.
    PrepararFormaPagamentoAlp(r);
    // Voucher 20 adds 30 + 15.25 + 5.25 to 50.50 in one credit row naming "10 / 12", and keeps the
    // confirmed card payment despite the newer cancelled one. The X's of the card number are shown
    // as asterisks. Voucher 21, with its cancelled transaction alone, and the unknown voucher 99
    // give no rows and no error.
    const struct {
        int alp;
        QString esperado;
    } casos[] = {
        {20, QStringLiteral("50.50|Crédito|||||10 / 12\n"
                            "49.50|Cartão de crédito|AUT123|NSU9|411111******1111|JOSE DA SILVA|")},
        {21, QString()},
        {22, QStringLiteral("12.00|Cartão de débito|AUT22|NSU22|522222******2222|ANA|")},
        {99, QString()},
    };
    for (const auto& c : casos) {
        // The dataset is shared by the cases, so it is emptied first and each comparison sees the
        // rows of one voucher.
        r.EmptyDataSet();
        CarregarFormaPagamentoAlp(dm.ConnectionLeitura, c.alp, r);
        EXPECT_EQ(linhas(r), c.esperado) << c.alp;
    }

    // The window shows the same two rows for voucher 20, the credits and the card, in a grid that
    // cannot be edited.
    NoDialogo<TFConsAlpFormaPagamento>([&](TFConsAlpFormaPagamento* d) {
        EXPECT_EQ(d->pagMestre->title(), QStringLiteral("Informação de pagamento - ALP Id: 20"));
        EXPECT_EQ(d->cdsResultado->RecordCount(), 2);
        EXPECT_TRUE(d->grdResultado->ReadOnly());
        d->setModalResult(mrOk);
    });
    EXPECT_EQ(ExibirConsAlpFormaPagamento(20), mrOk);
}

TEST_F(AlpDialogosTest, DescontosEAdicionaisDeUmaLinha)
{
    exec({QStringLiteral("INSERT INTO TipoAdicionalTarifa (Id, Descricao) VALUES (1, 'Travessia de balsa'),"
                         " (2, 'Taxa de limpeza')"),
          QStringLiteral("INSERT INTO Alp (Id, Tipo) VALUES (1, 'Remessa')"),
          QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade) VALUES (11, 1, 1), (12, 1, 1)"),
          QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, Valor) VALUES (11, 'Recurso', 5),"
                         " (11, 'Limite', 2.5), (12, 'Recurso', 9)"),
          QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, TipoAdicionalTarifa_Id, Valor) VALUES"
                         " (11, 2, 1.5), (12, 1, 6)")});
    NoDialogo<TFAlpAgenciaDesconto>([](TFAlpAgenciaDesconto* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ALP"));
        EXPECT_FALSE(d->navMestre->isVisible());
        // Values are read as displayed, with a decimal comma and two places: 5 becomes "5,00" and
        // 2.5 becomes "2,50". The Id is in the dataset but hidden.
        QStringList t;
        for (d->dsMestre->First(); !d->dsMestre->Eof(); d->dsMestre->Next())
            t << d->dsMestre->FieldByName("Tipo").AsString() + QLatin1Char('=')
                     + d->dsMestre->FieldByName("Valor").DisplayText();
        EXPECT_EQ(t, (QStringList{QStringLiteral("Recurso=5,00"), QStringLiteral("Limite=2,50")}));
        EXPECT_FALSE(d->dsMestre->FieldByName("Id").Visible());
        EXPECT_TRUE(d->dsMestre->FieldByName("Valor").ReadOnly());
    });
    ExibirAlpAgenciaDesconto(11);

    NoDialogo<TFAlpAgenciaAdicionalTarifa>([](TFAlpAgenciaAdicionalTarifa* d) {
        EXPECT_EQ(d->pagMestre->subtitle(), QStringLiteral("Custos adicionais da tarfia."));
        TKyZReadOnlyQuery& q = *d->qryAdicional;
        EXPECT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByName("Descricao").AsString(), QStringLiteral("Taxa de limpeza"));
        EXPECT_EQ(q.FieldByName("Descricao").DisplayLabel(), QStringLiteral("Descrição"));
        EXPECT_EQ(q.FieldByName("Valor").DisplayText(), QStringLiteral("1,50"));
        d->setModalResult(mrOk);
    });
    EXPECT_EQ(ExibirAlpAgenciaAdicionalTarifa(11), mrOk);
}

// In January 2031 agency 0001 issued voucher 1 (confirmed: cash 10, expense 2, discount 1 and a
// line of 2 tickets at 100 + 1 + 3 with an add-on of 5 and a discount of 10) and voucher 2 (pending,
// cash 50); agency 0002 issued the elderly voucher 3 (3 tickets at 33.3333, confirmed) and voucher 4
// (cash 40, refunded); voucher 5 of 0001 is of February.
class TotalAgenciaTest : public AlpDialogosTest {
protected:
    // Voucher 4 lies on the last day of January and voucher 5 on the day after, to test the end of
    // the period. Voucher 4's refund is dated February, outside the period. Voucher 3 has no
    // insurance or boarding fee (NULL), which must count as zero for its fare to be added up.
    void SetUp() override
    {
        AlpDialogosTest::SetUp();
        exec({
            QStringLiteral(
                "INSERT INTO Alp (Id, Tipo, Idoso, Confirmada, DataOperacao, Seccionamento_Id_AgenciaEmitente,"
                " ValorDinheiro, ValorDespesa, ValorDesconto) VALUES"
                " (1, 'Agência', 0, 1, '2031-01-10', 1, 10, 2, 1), (2, 'Remessa', 0, 0, '2031-01-11', 1, 50, 0, 0),"
                " (3, 'Agência', 1, 1, '2031-01-12', 2, 0, 0, 0), (4, 'Remessa', 0, 1, '2031-01-31', 2, 40, 0, 0),"
                " (5, 'Remessa', 0, 1, '2031-02-01', 1, 1000, 0, 0)"),
            QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque) VALUES"
                           " (11, 1, 2, 100, 1, 3), (31, 3, 3, 33.3333, NULL, NULL)"),
            QStringLiteral(
                "INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, TipoAdicionalTarifa_Id, Valor) VALUES (11, 1, 5)"),
            QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, Valor) VALUES (11, 'Recurso', 10)"),
            QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (4, '2031-02-02')"),
        });
    }

    // One block per agency, separated by spaces: code, number of vouchers, then five amounts at
    // two decimals. The order of the rows is part of the comparison.
    static QString linhas(TKyClientDataSet& r)
    {
        QStringList t;
        for (r.First(); !r.Eof(); r.Next()) {
            QStringList campos{r.FieldByName("Agencia_Codigo").AsString(), r.FieldByName("Quantidade").AsString()};
            for (const char* c : {"ValorDinheiro", "TotalPassagens", "ValorDespesa", "ValorDesconto", "Total"})
                campos << r.FieldByName(c).AsCurrency().toFixed(2);
            t << campos.join(QLatin1Char('|'));
        }
        return t.join(QLatin1Char(' '));
    }
};

TEST_F(TotalAgenciaTest, UmaLinhaPorAgenciaEmitente)
{
    TKyClientDataSet r;
    PrepararAlpAgenciaTotal(r);
    // January is fixed, with both end days included; the arguments are the agency (empty for all),
    // whether refunded vouchers are shown and whether pending ones are left out.
    const auto filtro = [](const char* agencia, bool devolvidas, bool confirmadas) {
        TFiltroAlpAgenciaTotal f;
        f.DataInicial = TDateTime::fromDate(2031, 1, 1);
        f.DataFinal = TDateTime::fromDate(2031, 1, 31);
        f.Agencia_Codigo = QLatin1String(agencia);
        f.MostrarDevolvidas = devolvidas;
        f.SomenteConfirmadas = confirmadas;
        return f;
    };
    // The total is cash plus tickets plus expense less discount. For 0001 that is 60 + 198 + 2 - 1
    // = 259, or 10 + 198 + 2 - 1 = 209 without the pending voucher 2. For 0002, 3 x 33.3333 =
    // 99.9999 shows as 100.00, and voucher 4 adds 40 when refunds are shown. An agency without
    // vouchers gets no row, not a row of zeros.
    const struct {
        const char* nome;
        TFiltroAlpAgenciaTotal filtro;
        QString esperado;
    } casos[] = {
        {"todas sem as devolvidas", filtro("", false, false),
         QStringLiteral("0001|2|60.00|198.00|2.00|1.00|259.00 0002|1|0.00|100.00|0.00|0.00|100.00")},
        {"com as devolvidas", filtro("", true, false),
         QStringLiteral("0001|2|60.00|198.00|2.00|1.00|259.00 0002|2|40.00|100.00|0.00|0.00|140.00")},
        {"confirmadas", filtro("", true, true),
         QStringLiteral("0001|1|10.00|198.00|2.00|1.00|209.00 0002|2|40.00|100.00|0.00|0.00|140.00")},
        {"uma agência", filtro("0002", false, false), QStringLiteral("0002|1|0.00|100.00|0.00|0.00|100.00")},
        {"nada no período", filtro("0003", true, false), QString()},
    };
    for (const auto& c : casos) {
        // The cases share one dataset, so the rows of the previous one are removed before the
        // load.
        r.EmptyDataSet();
        CarregarAlpAgenciaTotal(dm.ConnectionLeitura, c.filtro, r);
        EXPECT_EQ(linhas(r), c.esperado) << c.nome;
    }
}

// Takes the report through its window: parameters first, then the change of page that loads the
// result.
TEST_F(TotalAgenciaTest, AJanelaDeParametrosEResultado)
{
    // This window is not modal: the call returns the form at once, so the test works on it
    // directly and needs no NoDialogo. A second call gives back the same form and not a new one.
    TFRelAlpAgenciaTotal* f = ExibirRelAlpAgenciaTotal();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ExibirRelAlpAgenciaTotal(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de ALP por agência"));
    EXPECT_EQ(f->pagResultado->title(), QStringLiteral("Rerultado"));
    DataSet& p = *f->cdsParametros;
    EXPECT_EQ(p.FieldByName("Situacao").AsString(), QStringLiteral("Todas"));
    EXPECT_EQ(Erro([&] { Digitar(p, "Agencia_Codigo", QStringLiteral("99")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponivel: 0099"));
    Digitar(p, "Agencia_Codigo", QStringLiteral("1"));
    EXPECT_EQ(p.FieldByName("Agencia_Nome").AsString(), QStringLiteral("RODOVIÁRIA TIETÊ"));
    // Leaves the agency empty again, so the report below covers both agencies and not 0001 alone.
    Digitar(p, "Agencia_Codigo", QString());
    EXPECT_EQ(p.FieldByName("Agencia_Nome").AsString(), QString());
    p.FieldByName("DataInicial").setAsDateTime(TDateTime::fromDate(2031, 1, 1));
    p.FieldByName("DataFinal").setAsDateTime(TDateTime::fromDate(2031, 1, 31));
    p.FieldByName("Situacao").setAsString(QStringLiteral("Confirmadas"));
    // Changing to the result page checks the parameters and loads the rows. A refusal would be
    // thrown out of this call, so Erro has to give nothing here.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagResultado);
    // Voucher 4 is confirmed but refunded and is left out, so 0002 shows one voucher and 100.00;
    // voucher 2 is pending and is missing from 0001.
    EXPECT_EQ(linhas(*f->cdsResultado),
              QStringLiteral("0001|1|10.00|198.00|2.00|1.00|209.00 0002|1|0.00|100.00|0.00|0.00|100.00"));
    // A period that ends before it starts is refused, the wizard stays on the parameters.
    f->Assistente->setActivePage(f->pagMestre);
    // The value below is set directly and not through Digitar, so the record is put into edit
    // state here first.
    p.EnsureEditing();
    p.FieldByName("DataFinal").setAsDateTime(TDateTime::fromDate(2030, 12, 31));
    // The start is still 1 January 2031, one day after the new end. The refusal comes before the
    // page changes.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResultado); }), QStringLiteral("Período inválido."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // ExibirRelAlpAgenciaTotal hands out a form that is already there, so this one is closed and
    // released at the end and its parameters do not reach a later test.
    f->close();
    kyforms::LiberarForms();
}

} // namespace
} // namespace alpDialogos
