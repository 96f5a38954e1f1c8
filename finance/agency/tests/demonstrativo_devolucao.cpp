// The ticket refund query: its parameter checks, the kinds table over one fixture row each, a
// card refund of two payment items counted once in the footers, a refund without refund payment
// kept, those left out (no amounts, a digital wallet, the day after), and the screen: its pages,
// the "Identificador" column under its right, and "Baixa manual" with its second attempt.

#include "ConsultaDevolucao.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uFormConsDevolucaoPassagem.h"

#include "demonstrativo_apoio.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace agencia;
using namespace devolucao;

namespace {

// Shared rows for the query and screen tests: seven refunds, numbered like their vouchers and
// refund items, plus two online cancellations. The expected lists below name these ids, so adding
// a refund or moving a date changes results in several tests at once.
class DevolucaoConsulta : public DemonstrativoTeste {
protected:
    void SetUp() override
    {
        // Has to run first: the base adds the agencies' poles and gateway 1, which ItemGateway
        // refers to further down.
        DemonstrativoTeste::SetUp();
        Venda(1, "2026-03-05");
        Pagamento(1, "Dinheiro", "100");
        Venda(2, "2026-03-05");
        Pagamento(2, "Cartão de crédito", "10");
        // Run twice on purpose. Sale 2 has a single payment, so each run adds one item to it, and
        // a join from refund 2 to the payment items then gives two rows. The totals test needs
        // that duplication.
        Exec(QStringLiteral(
            "INSERT INTO VendaPagamentoItem (VendaPagamento_Id, Operacao, Gateway, EstabelecimentoCodigo)"
            " SELECT Id, 'Crédito', 'paymentcielo', 'EST1' FROM VendaPagamento WHERE Venda_Id = 2"));
        Exec(QStringLiteral(
            "INSERT INTO VendaPagamentoItem (VendaPagamento_Id, Operacao, Gateway, EstabelecimentoCodigo)"
            " SELECT Id, 'Crédito', 'paymentcielo', 'EST1' FROM VendaPagamento WHERE Venda_Id = 2"));
        Venda(3, "2026-03-05");
        Pagamento(3, "Carteira digital", "10");
        const struct {
            int id;
            int venda;
            const char* registro;
            const char* situacao;
            const char* agencia;
            const char* fatura;
        } devolucoes[] = {
            {1, 1, "2026-03-12", "Confirmada", "8", "0"}, // cash
            {2, 2, "2026-03-12", "Confirmada", "0", "9"}, // through the card bill
            {3, 1, "2026-03-12", "SCD", "10", "0"},       // credit request, written off too
            {4, 1, "2026-02-20", "SCD", "10", "0"},       // registered before, written off in the period
            {5, 1, "2026-03-12", "Confirmada", "0", "0"}, // nothing to give back
            {6, 3, "2026-03-12", "Confirmada", "0", "9"}, // a digital wallet's
            {7, 0, "2026-03-12", "Confirmada", "5", "0"}, // no sale, no refund payment
        };
        // One voucher, one refund and one refund item per entry. The amount through the agency is
        // also the item's cash value, and the amount through the bill its credit value.
        for (const auto& d : devolucoes) {
            // Sold on the 5th in situation D, for a fare of 10. A sale of 0 makes Voucher skip the
            // VendaItemBPe row, which is how refund 7 ends up without a sale. The QByteArray
            // temporary lives until the call returns, and Voucher copies its text before that.
            const int passagem =
                Voucher(QByteArray::number(d.id).constData(), "10", d.venda, "2026-03-05", "10:00:00", "0002", "D");
            // The id serves as the number too, and the registration date as the operation date.
            // Each refund gets a fine of 1, which makes a fine counted twice show up as 2 in the
            // totals.
            Exec(QStringLiteral(
                     "INSERT INTO DevolucaoPassagem (Id, Numero, DataRegistro, HoraRegistro, DataOperacao,"
                     " Situacao, Confirmada, ValorMulta, ValorRestituirViaAgencia, ValorRestituirViaFatura,"
                     " Seccionamento_Id_AgenciaEmitente) VALUES (:I, :I, :R, '15:00', :R, :S, 1, 1, :A, :F, 2)"),
                 {{"I", d.id},
                  {"R", QString::fromLatin1(d.registro)},
                  {"S", QString::fromLatin1(d.situacao)},
                  {"A", QString::fromLatin1(d.agencia)},
                  {"F", QString::fromLatin1(d.fatura)}});
            // The item takes its refund's id, so the write-offs inserted below for items 3 and 4
            // belong to refunds 3 and 4.
            Exec(
                QStringLiteral("INSERT INTO DevolucaoPassagemItem (Id, DevolucaoPassagem_Id, MVDQA50_Id, ValorDinheiro,"
                               " ValorCredito, Identificador) VALUES (:I, :I, :P, :A, :F, CONCAT('SCD-', :I))"),
                {{"I", d.id},
                 {"P", passagem},
                 {"A", QString::fromLatin1(d.agencia)},
                 {"F", QString::fromLatin1(d.fatura)}});
        }
        // Only refunds 2 and 6 get a refund payment. Refund 6 has an amount and a payment like
        // refund 2, so what sets it apart is the digital wallet of its sale. Both write-offs fall
        // in March, although refund 4 was registered in February.
        for (const char* sql : {
                 "INSERT INTO VendaPagamentoReembolso (Id, DevolucaoPassagem_Id, VendaPagamento_Id, Valor)"
                 " SELECT 20, 2, Id, 9 FROM VendaPagamento WHERE Venda_Id = 2",
                 "INSERT INTO VendaPagamentoReembolso (Id, DevolucaoPassagem_Id, VendaPagamento_Id, Valor)"
                 " SELECT 60, 6, Id, 9 FROM VendaPagamento WHERE Venda_Id = 3",
                 "INSERT INTO DevolucaoPassagemBaixaSCD (DevolucaoPassagemItem_Id, DataBaixa, Seccionamento_Id)"
                 " VALUES (3, '2026-03-14', 2), (4, '2026-03-13', 2)",
             })
            Exec(QString::fromUtf8(sql));
        // Online cancellations at the period's last minute and on the day after it; their ids are
        // given, as the statement lists them, whatever ran before in the program.
        Venda(40, "2026-03-10");
        // One minute separates the two: 23:59 on the 31st belongs to a period ending that day,
        // midnight on 1 April does not. Id 3 is also a refund's id, so only Origem tells the two
        // rows apart in a result.
        const struct {
            int id;
            const char* quando;
        } cancelamentos[] = {{3, "2026-03-31 23:59:00"}, {4, "2026-04-01 00:00:00"}};
        for (const auto& c : cancelamentos) {
            const int item = ItemGateway(40, "20", "2");
            Exec(QStringLiteral("INSERT INTO KyPassagem.VendaItemGatewayCancelamento (Id, VendaItemGatewayId,"
                                " DataHoraCriacao, Situacao, ValorMulta, ValorDinheiro, ValorCredito, Usuario_Id)"
                                " VALUES (:C, :I, :Q, 'Devolvida', 2, 20, 0, 1)"),
                 {{"C", c.id}, {"I", item}, {"Q", QString::fromLatin1(c.quando)}});
        }
        // The cancellations above carry user 1 and no agency of their own; this places that user
        // in agency 2.
        Exec(QStringLiteral("UPDATE Usuarios SET Seccionamento_Id = 2 WHERE IdUser = 1"));
    }
    // Hides the base class's Periodo, which returns the statement's parameters instead of the
    // refund query's.
    static TParametrosDevolucao Periodo()
    {
        TParametrosDevolucao p;
        p.DataInicial = QDate(2026, 3, 1);
        p.DataFinal = QDate(2026, 3, 31);
        return p;
    }
};

TEST_F(DevolucaoConsulta, ParameterChecks)
{
    // Today is passed in, so the future-date case does not depend on the clock: 1 April is one day
    // past it and refused, while 31 March equals it and passes.
    const QDate hoje(2026, 3, 31);
    const struct {
        QDate de, ate;
        const char* linhas;
    } casos[] = {
        {{}, {}, "- Campo: Data inicial é obrigatório|- Campo: Data final é obrigatório"},
        {QDate(2026, 3, 2), QDate(2026, 3, 1), "- Campo: Data Inicial não pode ter data maior que data final"},
        {QDate(2026, 3, 1), QDate(2026, 4, 1), "- Data futura não permitida."},
        {QDate(2026, 3, 31), QDate(2026, 3, 31), ""},
    };
    // Blank dates give two lines and nothing about their order. An accepted period gives an empty
    // list, which joins to an empty string.
    for (const auto& c : casos) {
        TParametrosDevolucao p;
        p.DataInicial = c.de;
        p.DataFinal = c.ate;
        EXPECT_EQ(ValidarParametrosDevolucao(p, hoje).join(QLatin1Char('|')), QString::fromUtf8(c.linhas));
    }
}

TEST_F(DevolucaoConsulta, EachRowsKindAndTheRefundLevelAmountsOncePerRefund)
{
    auto q = ConsultarDevolucoes(Leitura(), Periodo());
    TKyClientDataSet r;
    PrepararResultadoDevolucao(r);
    CopiarResultadoDevolucao(*q, r);
    // Refund 3 comes out twice, as A for its registration on the 12th and as B for its write-off
    // on the 14th. Refund 4 has only its B row, which still shows the February registration date.
    // Refunds 5 and 6 and cancellation 4 must be absent. A blank payment type or gateway leaves
    // extra spaces in the text.
    EXPECT_EQ(Linhas(r, {"Origem", "DevolucaoPassagem_Id", "DevolucaoPassagem_Situacao", "PagamentoTipo", "Gateway",
                         "DevolucaoPassagem_DataRegistro"}),
              QStringLiteral("A 1 DINHEIRO Dinheiro  12/03/2026|"
                             "A 2 SOLICITAÇÃO Cartão de crédito Cielo 12/03/2026|"
                             "A 2 SOLICITAÇÃO Cartão de crédito Cielo 12/03/2026|"
                             "A 3 SCD EMITIDA Dinheiro  12/03/2026|"
                             "A 7 Confirmada   12/03/2026|" // kept, though it has no refund payment
                             "C 3 DEVOLVIDA   31/03/2026|"  // the last minute's cancellation, no payment known
                             "B 4 SCD BAIXADA Dinheiro  20/02/2026|B 3 SCD BAIXADA Dinheiro  12/03/2026"));
    // The card refund's two payment items list it twice; its amount counts once.
    r.setIndexFieldNames(QStringLiteral("DevolucaoTipo"));
    // The range applies to the index field set just before, so the order of the two calls matters.
    // It leaves the two rows of refund 2.
    r.SetRange({QStringLiteral("SOLICITAÇÃO")});
    const TTotaisDevolucao t = TotalizarDevolucoes(r);
    // Summing by row would give 18 for the bill and 2 for the fine; counted once per refund they
    // stay 9 and 1. The payment amount is summed by row, 9 + 9 = 18.
    EXPECT_EQ(t.ValorViaFatura, Currency(9));
    EXPECT_EQ(t.ValorMulta, Currency(1));
    EXPECT_EQ(t.PagamentoValor, Currency(18)) << "the payment amounts per row";
    // The establishment filters on the computed code.
    TParametrosDevolucao p = Periodo();
    // Both payment items of sale 2 carry this code, so the filter keeps both rows of refund 2.
    p.Estabelecimento = QStringLiteral("EST1");
    EXPECT_EQ(Coluna(*ConsultarDevolucoes(Leitura(), p), "DevolucaoPassagem_Id"), QStringLiteral("2|2"));
    p = Periodo();
    p.Numero = 4; // registered before the period: only its write-off
    EXPECT_EQ(Coluna(*ConsultarDevolucoes(Leitura(), p), "DevolucaoTipo"), QStringLiteral("SCD BAIXADA"));
}

// Inherits the query fixture, so the ids expected on the pages are the ones inserted there.
class DevolucaoTela : public DevolucaoConsulta {
protected:
    // The date given to the constructor acts as today and fills the final date; only the initial
    // date is set here, yet the page headings read 01/03 to 31/03.
    static TFormConsDevolucaoPassagem* Form()
    {
        auto* f = new TFormConsDevolucaoPassagem(nullptr, TDateTime::fromQDate(QDate(2026, 3, 31)));
        f->setWindowFlag(Qt::Window, true);
        f->EnsureFormInitialized();
        f->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));
        return f;
    }
    // Reports just the two columns whose visibility varies between pages, in grid order, so other
    // columns can change without touching the tests.
    static QStringList Colunas(TKyDBGrid* g)
    {
        QStringList r;
        for (TColumn* c : g->Columns())
            if (c->Visible()
                && (c->FieldName() == QStringLiteral("Identificador") || c->FieldName() == QStringLiteral("SCD_Baixa")))
                r << c->FieldName();
        return r;
    }
};

TEST_F(DevolucaoTela, PagesHeadingsAndTheIdentifierUnderItsRight)
{
    kyforms::Mensagens mensagens;
    for (const bool direito : {false, true}) {
        SCOPED_TRACE(direito);
        kyforms::Direito("actExibirIdentificadorSCD", direito);
        // With the sector restriction on, the form fills in the session's agency and locks the
        // field.
        kyforms::Direito("actNaoRestringirSetor", false);
        TFormConsDevolucaoPassagem* f = Form();
        EXPECT_EQ(f->edtAgenciaEmitente_Codigo->Text(), QStringLiteral("0002")) << "the session's agency";
        EXPECT_TRUE(f->edtAgenciaEmitente_Codigo->ReadOnly());
        // Moving forward checks the parameters and loads the next page's rows into cdsResultado,
        // so each expectation on that dataset depends on the page reached just before it.
        ASSERT_TRUE(f->Assistente->selectNextPage()) << mensagens.textos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Coluna(*f->cdsResultado, "DevolucaoPassagem_Id"), QStringLiteral("1"));
        EXPECT_TRUE(f->pagDinheiro->subtitle().startsWith(
            QStringLiteral("Devolução em dinheiro\nPassagens devolvidas no período de 01/03/2026 até 31/03/2026")));
        EXPECT_EQ(Colunas(f->Grades[0]), QStringList{QStringLiteral("SCD_Baixa")});
        ASSERT_TRUE(f->Assistente->selectNextPage());
        EXPECT_EQ(Colunas(f->Grades[1]), QStringList{});
        // The page holds two rows for this refund, but its footer shows 9,00 and not 18,00.
        EXPECT_EQ(f->Rodapes[1]->Text(QStringLiteral("DevolucaoPassagem_ValorViaFatura")), QStringLiteral("9,00"));
        ASSERT_TRUE(f->Assistente->selectNextPage());
        EXPECT_EQ(Coluna(*f->cdsResultado, "DevolucaoPassagem_Id"), QStringLiteral("4|3"));
        // The right decides this column on the third grid alone; the first two grids give the same
        // list with and without it.
        EXPECT_EQ(Colunas(f->Grades[2]).contains(QStringLiteral("Identificador")), direito);
        ASSERT_TRUE(f->Assistente->selectNextPage());
        EXPECT_EQ(Coluna(*f->cdsResultado, "DevolucaoPassagem_Id"), QStringLiteral("3"));
    }
    // A future final date keeps the user on the parameters.
    TFormConsDevolucaoPassagem* f = Form();
    f->edtDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 4, 1)));
    // Messages pile up over the whole test, so they are cleared to let the exact comparison below
    // see this refusal only.
    mensagens.textos.clear();
    // The reason is shown as a message and the page change then aborts, so the error caught
    // carries no text of its own.
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_EQ(mensagens.textos,
              QStringList{QStringLiteral("Não foi possível executar a consulta.\n- Data futura não permitida.")});
}

TEST_F(DevolucaoTela, TheDocumentTypeAndAgentLookUps)
{
    kyforms::Mensagens mensagens;
    // Person 52 has two different codes and a usual name besides the registered one, so the agent
    // check below can tell which code matched and which name is shown.
    for (const char* sql : {
             "INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (50, 'Fisica', 'MARIA CLIENTE'), (51, 'Juridica', 'EMPRESA"
             " CLIENTE'), (52, 'Fisica', 'JOSÉ AGENTE')",
             "INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (50, '123.456.789-09')",
             "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (51, '11.222.333/0001-81')",
             "UPDATE Pessoa SET NomeUsual = 'ZÉ' WHERE Id = 52",
             "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (52, '000052', '000777')",
             "INSERT INTO DevolucaoPassagemTipo (Id, Descricao) VALUES (3, 'DESISTÊNCIA')",
         })
        Exec(QString::fromUtf8(sql));
    TFormConsDevolucaoPassagem* f = Form();
    // Sets the text and validates it as leaving the field would, returning the error text, or
    // nullopt when the document is accepted.
    const auto documento = [f](const char* texto) {
        f->edtPessoa_CPFCNPJ_Cliente->setText(QString::fromLatin1(texto));
        return kyforms::Erro([f] { f->edtPessoa_CPFCNPJ_Cliente->Validate(); });
    };
    // The check digits for 123456789 are 0 and 9, so ending in 00 fails on the second one. The
    // message shows the number stripped of its punctuation.
    EXPECT_EQ(documento("123.456.789-00"), QStringLiteral("Número de CPF ou CNPJ inválido: 12345678900"));
    EXPECT_EQ(documento("12345678909"), std::nullopt);
    EXPECT_EQ(f->edtPessoa_CPFCNPJ_Cliente->Text(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(f->Cliente_Id(), 50);
    EXPECT_EQ(documento("11222333000181"), std::nullopt) << "fourteen digits: a company";
    EXPECT_EQ(f->edtPessoa_Nome_Cliente->Text(), QStringLiteral("EMPRESA CLIENTE"));
    // The check digits are right but no person has this number. The client found in the previous
    // step, 51, must survive, so these calls depend on their order.
    EXPECT_EQ(documento("98765432100"), std::nullopt) << "a valid document of nobody";
    EXPECT_EQ(f->Cliente_Id(), 51) << "leaves the client as it was";
    EXPECT_EQ(documento(""), std::nullopt);
    EXPECT_EQ(f->Cliente_Id(), 0);

    f->edtDevolucaoPassagemTipo_Id->setText(QStringLiteral("9"));
    EXPECT_EQ(kyforms::Erro([f] { f->edtDevolucaoPassagemTipo_Id->Validate(); }),
              QStringLiteral("Tipo de devolução de passagem não cadastrado: 9"));
    f->edtDevolucaoPassagemTipo_Id->setText(QStringLiteral("3"));
    f->edtDevolucaoPassagemTipo_Id->Validate();
    EXPECT_EQ(f->edtDevolucaoPassagemTipo_Descricao->Text(), QStringLiteral("DESISTÊNCIA"));
    // A type 0 is none: emptied with its description, not refused.
    f->edtDevolucaoPassagemTipo_Id->setText(QStringLiteral("0"));
    EXPECT_EQ(kyforms::Erro([f] { f->edtDevolucaoPassagemTipo_Id->Validate(); }), std::nullopt);
    EXPECT_TRUE(f->edtDevolucaoPassagemTipo_Id->Text().isEmpty());
    EXPECT_TRUE(f->edtDevolucaoPassagemTipo_Descricao->Text().isEmpty());
    // Restores type 3 after the 0 emptied it, so that Parametros has a type to return at the end.
    f->edtDevolucaoPassagemTipo_Id->setText(QStringLiteral("3"));
    f->edtDevolucaoPassagemTipo_Id->Validate();
    // This is the agent's CodigoZVD, not the Codigo 000052, and the name shown is the usual one.
    // Parametros hands back the code as typed.
    f->edtAgenteEmitente_Codigo->setText(QStringLiteral("000777"));
    f->edtAgenteEmitente_Codigo->Validate();
    EXPECT_EQ(f->edtAgenteEmitente_Nome->Text(), QStringLiteral("ZÉ"));
    EXPECT_EQ(f->Parametros().Tipo_Id, 3);
    EXPECT_EQ(f->Parametros().Agente, QStringLiteral("000777"));
}

TEST_F(DevolucaoTela, ManualWriteOffOnceAndNoteDefault)
{
    kyforms::Mensagens mensagens(mrYes);
    TFormConsDevolucaoPassagem* f = Form();
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagSolicitacao));
    // Queued before BaixaManual because the modal dialog blocks that call until it is closed. The
    // note is emptied so that the default text is what gets stored.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        d->findChild<QLineEdit*>()->setText(QString());
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        closeIfOpen(*d);
    });
    f->BaixaManual();
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Baixa manual inserida com sucesso!"));
    // Both rows belong to refund 2 and show the new situation, while the table holds a single
    // record, as the lone note below proves.
    EXPECT_EQ(Coluna(*f->cdsResultado, "VendaPagamentoReembolsoSituacao_Situacao"), QStringLiteral("Sucesso|Sucesso"));
    EXPECT_EQ(
        KyScalar(C(), QStringLiteral("SELECT GROUP_CONCAT(Mensagem) FROM VendaPagamentoReembolsoSituacao")).toString(),
        QStringLiteral("Baixa manual"));
    f->BaixaManual();
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Já existe um lançamento de reembolso."));
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT COUNT(*) FROM VendaPagamentoReembolsoSituacao")).toInt(), 1);
    // The refunded payments' item shows only on a refund that has refund payments.
    f->Comandos[1]->Menu()->aboutToShow();
    EXPECT_TRUE(f->actDetalhesPagamento->isVisible());
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagDinheiro));
    f->Comandos[0]->Menu()->aboutToShow();
    EXPECT_FALSE(f->actDetalhesPagamento->isVisible());
    // A row with no refund payment has nothing to write off.
    f->BaixaManual();
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Não existe pagamento reembolso lançado para essa devolução"));
}

} // namespace

namespace {

// On the demo operator: the last four weeks of every agency, each page with its refund, and the
// manual write-off of the card refund.
class DemoDevolucao : public FechamentoTeste {
protected:
    // Loads the demo data instead of calling the base SetUp, so none of the fixture rows above
    // exist here and the session's user and agency have to be set by hand.
    void SetUp() override
    {
        KyTestDb::instance().loadDemo();
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        kyforms::Direito("actNaoRestringirSetor", true);
    }
};

TEST_F(DemoDevolucao, EveryPageShowsItsRefundAndTheCardRefundIsWrittenOff)
{
    kyforms::Mensagens mensagens(mrYes);
    auto* f = new TFormConsDevolucaoPassagem;
    f->setWindowFlag(Qt::Window, true);
    f->EnsureFormInitialized();
    // An emptied agency means all of them, which the right granted in SetUp allows.
    f->edtAgenciaEmitente_Codigo->setText(QString());
    f->edtDataInicial->setDate(TDateTime::today().addDays(-28));
    QStringList paginas;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(f->Assistente->selectNextPage()) << mensagens.textos.join(QLatin1Char('|')).toStdString();
        // This screen's demo refunds (the refund types' demo has one of its own).
        paginas << Coluna(*f->cdsResultado, "DevolucaoPassagem_Numero")
                       .split(QLatin1Char('|'))
                       .filter(QRegularExpression(QStringLiteral("^8800")))
                       .join(QLatin1Char('|'));
        // The second page is the card refunds. Locate comes first because BaixaManual acts on the
        // current row, and the page may hold other demo refunds.
        if (i == 1) {
            ASSERT_TRUE(f->cdsResultado->Locate(QStringLiteral("DevolucaoPassagem_Numero"), 88002));
            whenModal([](QWidget* w) {
                auto* d = qobject_cast<QDialog*>(w);
                d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
                closeIfOpen(*d);
            });
            f->BaixaManual();
            ASSERT_FALSE(mensagens.textos.isEmpty());
            EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Baixa manual inserida com sucesso!"));
        }
    }
    // Spaces separate the pages and bars the refunds within one. 88004 stands on both the third
    // and the fourth page, as a credit request both issued and written off does.
    EXPECT_EQ(paginas.join(QLatin1Char(' ')), QStringLiteral("88001 88002 88004 88003|88004"));
}

} // namespace
