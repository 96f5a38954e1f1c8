// The closings without their screens: the closing routine on a read-only session, the report's
// checks and commands, the payment history and question, a payment's post with its history row,
// and the commission statement's three modes.

#include "DataModule.h"
#include "ExtratoComissao.h"
#include "FechamentoAgencia.h"
#include "KyDBClient.h"
#include "KyZQuery.h"
#include "PagamentoBoleto.h"

#include "fechamento_apoio.h"

using namespace agencia;

namespace {

// Calls the closing, payment and statement rules directly and compares whole result columns as
// text, with rows joined by "|" and amounts in Brazilian format. The database tests first build
// closings, lines, commission movements and payments with the fixture's helpers, then read them
// back through the function under test. The rules on parameters, toolbar actions and history text
// run without a database, on plain values or in-memory datasets. Dates go through a helper that
// dereferences the parse result, so a literal has to be a valid date.
TDateTime dia(const char* texto)
{
    return *TDateTime::parseSqlDate(texto);
}

} // namespace

// Rows are written on the primary and read on a replica, so each read that follows a write has to
// wait until the replica has caught up.
TEST_F(FechamentoTeste, TheRoutineListsTheClosingsAndTheOpenPeriodOnAReadOnlySession)
{
    const int antigo = Fechamento(kEmpresa, kCentro, "2026-02-01", "2026-02-28", "80");
    // The March closing has a boleto of 200, cash of 150 and -30 carried over; the last two feed
    // the 170,00 checked below.
    const int marco = Fechamento(kEmpresa, kCentro, "2026-03-01", "2026-03-15", "200", "150", "-30");
    Fechamento(kOutraEmpresa, kRodoviaria, "2026-03-01", "2026-03-15", "0");
    // Ties the February closing to the March one. SaldoAcumuladoFechamento has to find it later
    // through this link, though its dates lie outside the March query.
    Exec(QStringLiteral("UPDATE FechamentoParceiro SET FechamentoParceiro_Id = :M WHERE Id = :A"),
         {{"M", marco}, {"A", antigo}});
    Pagamento(marco, "50");
    // Commission after the agency's last closing: the open period; one before it is closed.
    Movimento(kCentro, "2026-03-16 10:00:00", "7.5", "0000000001");
    // With the 7.5 above, this makes the 10,00 expected for the open period. The 99 of 10 March
    // falls inside the closing that ends on 15 March and must not be added.
    Movimento(kCentro, "2026-03-17 09:00:00", "2.5", "0000000002");
    Movimento(kCentro, "2026-03-10 09:00:00", "99", "0000000003");

    // The program's account on a replica, read-only for it: the routine's table is temporary.
    KyTestReplica& replica = KyTestDb::instance().replica();
    // Without the wait the query could run before the inserted rows have arrived.
    ASSERT_TRUE(replica.waitCaughtUp());
    SqlConnectionParams p = replica.tcpParams();
    // The expected texts hold accented letters, so the session must exchange them in a character
    // set that covers them.
    p.characterSet = QStringLiteral("utf8mb4");
    auto leitura = std::make_unique<SqlConnection>();
    leitura->setParams(p);
    leitura->Connect();
    // Proves the session really cannot write; otherwise the query's success would say nothing
    // about read-only use.
    EXPECT_TRUE(Erro([&] { KyExecSQL(*leitura, QStringLiteral("DELETE FROM FechamentoParceiroPagamento")); }))
        << "the replica refuses a write";
    auto uma = ConsultarFechamentos(*leitura, kEmpresa, dia("2026-03-01"), dia("2026-03-31"));
    // Id -1 marks the open period, a row worked out by the routine with no stored closing behind
    // it.
    EXPECT_EQ(Coluna(*uma, "Id"), QStringLiteral("%1|-1").arg(marco));
    // 50 of the 200 is paid, hence "Pago parcialmente".
    EXPECT_EQ(Coluna(*uma, "Situacao"), QStringLiteral("Pago parcialmente|Em apuração"));
    EXPECT_EQ(Coluna(*uma, "ValorPago"), QStringLiteral("50,00|0,00"));
    // 150 cash - 10 occurrences + |-30| carried.
    EXPECT_EQ(Coluna(*uma, "VendaDinheiro"), QStringLiteral("170,00|0,00"));
    EXPECT_EQ(Coluna(*uma, "ValorComissao"), QStringLiteral("12,00|10,00"));
    // The open period starts on the day after the last closing: that one ends on 15 March, so 16
    // March.
    EXPECT_EQ(Coluna(*uma, "DataFechamentoInicial"), QStringLiteral("01/03/2026|16/03/2026"));
    EXPECT_EQ(Coluna(*uma, "EmpresaCodigo"), QStringLiteral("00001|00001"));
    EXPECT_FALSE(uma->FieldByName(QStringLiteral("Empresa_Id")).Visible());
    EXPECT_EQ(uma->FieldByName(QStringLiteral("ValorBoleto")).DisplayLabel(), QStringLiteral("Valor boleto"));

    // 50 + 150 reaches the boleto's 200, which turns the situation to "Pago" in the next query.
    Pagamento(marco, "150");
    ASSERT_TRUE(replica.waitCaughtUp());
    // Company 0 means no company filter, so the other company's closing appears too; its boleto of
    // 0 gives "Sem boleto".
    auto todas = ConsultarFechamentos(*leitura, 0, dia("2026-03-01"), dia("2026-03-31"));
    EXPECT_EQ(Coluna(*todas, "EmpresaNome"),
              QStringLiteral("Expresso Sul Ltda.|Viação Teste Ltda.|Viação Teste Ltda."));
    EXPECT_EQ(Coluna(*todas, "Situacao"), QStringLiteral("Sem boleto|Pago|Em apuração"));
    EXPECT_EQ(Coluna(*todas, "ValorPago"), QStringLiteral("0,00|200,00|0,00"));

    auto saldo = SaldoAcumuladoFechamento(*leitura, marco);
    EXPECT_EQ(Coluna(*saldo, "Id"), QString::number(antigo));
    EXPECT_EQ(saldo->FieldByName(QStringLiteral("ValorEmDinheiro")).DisplayLabel(), QStringLiteral("Saldo acumulado"));
}

TEST(FechamentoParametros, TheChecksInTheirOrder)
{
    // The limit is on the difference between the dates: 1 March to 1 April is 31 and passes, 2
    // April makes 32 and is blamed on the final date. A single day is a valid period, while
    // reversed dates are blamed on the initial one.
    const struct {
        const char* inicio;
        const char* fim;
        std::optional<TCampoFechamento> campo;
        const char* mensagem;
    } casos[] = {
        {"2026-03-10", "2026-03-10", std::nullopt, ""},
        {"2026-03-01", "2026-04-01", std::nullopt, ""}, // 31 days
        {"2026-03-01", "2026-04-02", TCampoFechamento::DataFinal, "O intervalo não pode ser maior que 31 dias!"},
        {"2026-03-10", "2026-03-09", TCampoFechamento::DataInicial, "Período inválido."},
        {nullptr, "2026-03-09", TCampoFechamento::DataInicial, "O campo 'Data inicial' não pode ficar em branco."},
        {"2026-03-10", nullptr, TCampoFechamento::DataFinal, "O campo 'Data final' não pode ficar em branco."},
    };
    for (const auto& c : casos) {
        // A null text becomes an empty TDateTime, which is how a blank date reaches the check.
        const auto erro =
            ValidarParametrosFechamento(c.inicio ? dia(c.inicio) : TDateTime(), c.fim ? dia(c.fim) : TDateTime());
        SCOPED_TRACE(std::string(c.inicio ? c.inicio : "-") + " " + (c.fim ? c.fim : "-"));
        // An assertion rather than an expectation, because the lines below dereference c.campo
        // whenever there is an error.
        ASSERT_EQ(erro.has_value(), c.campo.has_value());
        if (erro) {
            EXPECT_EQ(erro->Campo, *c.campo);
            EXPECT_EQ(erro->Mensagem, QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(FechamentoAcoes, TheToolbarFollowsTheRow)
{
    TKyClientDataSet ds;
    ds.Criar({{"Id", ftInteger},
              {"ValorBoleto", ftCurrency},
              {"ValorPago", ftCurrency},
              {"ValorSaldoAnterior", ftCurrency},
              {"Situacao", ftString, 30}});
    EXPECT_EQ(AcoesFechamento(ds), TAcoesFechamento{}) << "no row: all off";
    // A payment needs a boleto not yet covered: 40 of 100 allows it, 100 of 100 does not. The
    // accumulated balance needs a negative carried value on a stored closing, so -20 turns it on
    // for id 7 but not for the open period, id -1. The pending row, id -2, keeps printing alone.
    const struct {
        const char* caso;
        int id;
        int boleto, pago, saldo;
        const char* situacao;
        TAcoesFechamento acoes;
    } casos[] = {
        {"no boleto", 7, 0, 0, 0, "Sem boleto", {false, true, true, false, true}},
        {"paid", 7, 100, 100, 0, "Pago", {false, true, true, false, true}},
        {"partly paid, carried negative", 7, 100, 40, -20, "Pago parcialmente", {true, true, true, true, true}},
        {"carried positive", 7, 100, 0, 20, "Aguardando pagamento", {true, true, true, false, true}},
        {"open period", -1, 0, 0, -20, "Em apuração", {false, false, true, false, true}},
        {"pending", -2, 0, 0, 0, "Pendente", {false, false, false, false, true}},
    };
    for (const auto& c : casos) {
        // The function reads the dataset's current row, so the previous case is cleared and one
        // row is left to read.
        ds.EmptyDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(c.id);
        ds.FieldByName(QStringLiteral("ValorBoleto")).setAsCurrency(Currency(c.boleto));
        ds.FieldByName(QStringLiteral("ValorPago")).setAsCurrency(Currency(c.pago));
        ds.FieldByName(QStringLiteral("ValorSaldoAnterior")).setAsCurrency(Currency(c.saldo));
        ds.FieldByName(QStringLiteral("Situacao")).setAsString(QString::fromUtf8(c.situacao));
        ds.Post();
        const TAcoesFechamento a = AcoesFechamento(ds);
        // Compared one by one so that a failure shows which action is wrong.
        EXPECT_EQ(a.LancarPagamento, c.acoes.LancarPagamento) << c.caso;
        EXPECT_EQ(a.DetalhesFechamento, c.acoes.DetalhesFechamento) << c.caso;
        EXPECT_EQ(a.ExtratoComissao, c.acoes.ExtratoComissao) << c.caso;
        EXPECT_EQ(a.SaldoAcumulado, c.acoes.SaldoAcumulado) << c.caso;
        EXPECT_EQ(a.Imprimir, c.acoes.Imprimir) << c.caso;
    }
}

TEST(FechamentoPagamento, TheHistoryObjectAndTheQuestionInTheirExactForms)
{
    // The quotes in the description are there to check the escaping in the JSON text.
    const TValoresPagamento novo{Variant(dia("2026-03-20")), Variant(QStringLiteral("PIX")),
                                 Variant(QStringLiteral("PIX \"DA\" AGÊNCIA")),
                                 Variant(*Currency::parse(std::string_view("1234.5")))};
    // A null previous value means an insertion: the object holds just the "_Novo" keys. Dates are
    // written as day/month/year text, the amount as a bare number.
    EXPECT_EQ(HistoricoPagamentoBoleto(nullptr, novo),
              QStringLiteral("[{\"Operacao\":\"Inserção\",\"DataPagamento_Novo\":\"20/03/2026\","
                             "\"FormaDePagamento_Novo\":\"PIX\",\"Descricao_Novo\":\"PIX \\\"DA\\\" AGÊNCIA\","
                             "\"ValorPagamento_Novo\":1234.5}]")
                  .toUtf8());
    // The previous description is null, so "Descricao_Anterior" must be left out rather than
    // written empty. The whole amount 10 is expected as 10.0.
    const TValoresPagamento anterior{Variant(dia("2026-03-19")), Variant(QStringLiteral("Dinheiro")), Variant::null(),
                                     Variant(Currency(10))};
    EXPECT_EQ(HistoricoPagamentoBoleto(&anterior, novo),
              QStringLiteral("[{\"Operacao\":\"Alteração\",\"DataPagamento_Anterior\":\"19/03/2026\","
                             "\"DataPagamento_Novo\":\"20/03/2026\",\"FormaDePagamento_Anterior\":\"Dinheiro\","
                             "\"FormaDePagamento_Novo\":\"PIX\",\"Descricao_Novo\":\"PIX \\\"DA\\\" AGÊNCIA\","
                             "\"ValorPagamento_Anterior\":10.0,\"ValorPagamento_Novo\":1234.5}]")
                  .toUtf8());

    // Equal amounts give the question without the warning paragraph.
    EXPECT_EQ(PerguntaConfirmacaoBoleto(Currency(1500), Currency(1500)),
              QStringLiteral("Confira os dados do pagamento antes de continuar: \r\n\r\n"
                             "Valor do boleto: R$ 1.500,00\r\nValor do pagamento: R$ 1.500,00\r\n\r\n"
                             "Deseja realmente prosseguir?"));
    // Currency() is zero, which differs from 1.500,00 and brings in the warning between the
    // amounts and the question.
    EXPECT_EQ(PerguntaConfirmacaoBoleto(Currency(1500), Currency()),
              QStringLiteral("Confira os dados do pagamento antes de continuar: \r\n\r\n"
                             "Valor do boleto: R$ 1.500,00\r\nValor do pagamento: R$ 0,00\r\n\r\n"
                             "ATENÇÃO: O valor do pagamento é deferente do valor do boleto!\r\n\r\n"
                             "Deseja realmente prosseguir?"));
}

TEST(FechamentoHistorico, EachChangeObjectIsARecordAndAnInsertLeavesThePreviousValuesEmpty)
{
    auto h = CriarHistoricoFechamento();
    // Feeds the writer's own output to the reader, so the two must agree on the key names.
    AcrescentarHistorico(*h,
                         HistoricoPagamentoBoleto(nullptr, {Variant(dia("2026-03-20")), Variant(QStringLiteral("PIX")),
                                                            Variant(QStringLiteral("PIX")), Variant(Currency(5))}));
    // One array with two objects has to give two rows. The "Descricao" keys land in the
    // "DescricaoPagamento" fields, and "Outra", which carries no values, leaves its row otherwise
    // empty.
    AcrescentarHistorico(*h, QByteArray("[{\"Operacao\":\"Alteração\",\"Descricao_Anterior\":\"A\","
                                        "\"Descricao_Novo\":\"B\",\"ValorPagamento_Anterior\":5,"
                                        "\"ValorPagamento_Novo\":7.25},{\"Operacao\":\"Outra\"}]"));
    // Text that is not JSON adds no row and raises nothing, which is why three operations are
    // listed below and not four.
    AcrescentarHistorico(*h, QByteArray("não é JSON"));
    EXPECT_EQ(Coluna(*h, "Operacao"), QStringLiteral("Inserção|Alteração|Outra"));
    // Two bars stand for three empty values, one for each row.
    EXPECT_EQ(Coluna(*h, "DataPagamento_Anterior"), QStringLiteral("||"));
    EXPECT_EQ(Coluna(*h, "DataPagamento_Novo"), QStringLiteral("20/03/2026||"));
    EXPECT_EQ(Coluna(*h, "DescricaoPagamento_Anterior"), QStringLiteral("|A|"));
    EXPECT_EQ(Coluna(*h, "ValorPagamento_Anterior"), QStringLiteral("|5,00|"));
    EXPECT_EQ(Coluna(*h, "ValorPagamento_Novo"), QStringLiteral("5,00|7,25|"));
    EXPECT_EQ(h->FieldByName(QStringLiteral("ValorPagamento_Anterior")).DisplayLabel(),
              QStringLiteral("Valor. Pagt. Ant."));
}

TEST_F(FechamentoTeste, APaymentsPostWritesItsHistoryRowInTheSameTransaction)
{
    const int f = Fechamento(kEmpresa, kCentro, "2026-03-01", "2026-03-15", "200");
    // Today and the moment of registration are handed in, so the results do not depend on the
    // clock; 09:30 comes back in the stored payment.
    const TDateTime hoje = dia("2026-03-20");
    const TDateTime registro = TDateTime::fromDateTime(2026, 3, 20, 9, 30);
    TPagamentosBoleto p(C(), f, hoje, registro);
    p.Abrir();
    EXPECT_EQ(p.Cabecalho->FieldByName(QStringLiteral("Empresa")).AsString(),
              QStringLiteral("00001 - Viação Teste Ltda."));
    EXPECT_EQ(p.Cabecalho->FieldByName(QStringLiteral("Agencia")).AsString(), QStringLiteral("0002 - CENTRO"));
    // Fills the fields of the row already open and leaves Append and Post to the caller, so that
    // one insert can be typed over after a refusal.
    const auto digitar = [&](const char* data, const char* valor) {
        p.Pagamentos->FieldByName(QStringLiteral("DataPagamento")).setAsDateTime(dia(data));
        p.Pagamentos->FieldByName(QStringLiteral("FormaPagamento")).setAsString(QStringLiteral("PIX"));
        p.Pagamentos->FieldByName(QStringLiteral("DescricaoPagamento")).setAsString(QStringLiteral("PIX AGÊNCIA"));
        p.Pagamentos->FieldByName(QStringLiteral("ValorPagamento"))
            .setAsCurrency(*Currency::parse(std::string_view(valor)));
    };

    // A day after today: refused, neither row written, the row still in edit.
    p.Pagamentos->Append();
    // A new payment starts with today's date, taken from the value given to the constructor.
    EXPECT_EQ(p.Pagamentos->FieldByName(QStringLiteral("DataPagamento")).AsDateTime(), hoje);
    digitar("2026-03-21", "80");
    EXPECT_EQ(Erro([&] { p.Pagamentos->Post(); }),
              QStringLiteral("A data de pagamento não pode ser superior a data atual."));
    EXPECT_EQ(p.Pagamentos->State(), TDataSetState::dsInsert);
    // Both tables are counted, because a history row without its payment would be as wrong as the
    // reverse.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FechamentoParceiroPagamento")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FechamentoParceiroHistorico")), 0);

    // A post the server refuses after the history row was written takes it back.
    Exec(QStringLiteral("CREATE TRIGGER RecusaPagamento BEFORE INSERT ON FechamentoParceiroPagamento FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusado'"));
    // Still the same insert, now with a date that passes the check, so that the refusal comes from
    // the server.
    digitar("2026-03-20", "80");
    EXPECT_TRUE(Erro([&] { p.Pagamentos->Post(); }));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FechamentoParceiroHistorico")), 0);
    // Without the trigger the next post can go through.
    Exec(QStringLiteral("DROP TRIGGER RecusaPagamento"));

    // Nothing is typed again: the refused post kept the row and its values, and a further Post on
    // it succeeds.
    p.Pagamentos->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(FechamentoParceiro_Id, ' ', ValorPagamento, ' ',"
                                   " DataHoraRegistro) FROM FechamentoParceiroPagamento")),
              QStringLiteral("%1 80.0000 2026-03-20 09:30:00").arg(f));
    // Changes the description alone. The history is still expected to give old and new values of
    // each field, including those that stayed the same.
    p.Pagamentos->Edit();
    p.Pagamentos->FieldByName(QStringLiteral("DescricaoPagamento")).setAsString(QStringLiteral("PIX CORRIGIDO"));
    p.Pagamentos->Post();
    // Two history rows for one payment, the insertion and the change. The single arg(f) fills both
    // "%1" places.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(FechamentoParceiro_Id, ' ', Usuario_Id, ' ', Historico)"
                                   " FROM FechamentoParceiroHistorico ORDER BY Id")),
              QStringLiteral("%1 1 [{\"Operacao\":\"Inserção\",\"DataPagamento_Novo\":\"20/03/2026\","
                             "\"FormaDePagamento_Novo\":\"PIX\",\"Descricao_Novo\":\"PIX AGÊNCIA\","
                             "\"ValorPagamento_Novo\":80.0}]|"
                             "%1 1 [{\"Operacao\":\"Alteração\",\"DataPagamento_Anterior\":\"20/03/2026\","
                             "\"DataPagamento_Novo\":\"20/03/2026\",\"FormaDePagamento_Anterior\":\"PIX\","
                             "\"FormaDePagamento_Novo\":\"PIX\",\"Descricao_Anterior\":\"PIX AGÊNCIA\","
                             "\"Descricao_Novo\":\"PIX CORRIGIDO\",\"ValorPagamento_Anterior\":80.0,"
                             "\"ValorPagamento_Novo\":80.0}]")
                  .arg(f));
    // The change replaced the payment and did not add to it: 80, not 160.
    EXPECT_EQ(p.Total(), Currency(80));
    // The boleto is 200 and the payments come to 80, so the question must carry the warning.
    EXPECT_TRUE(p.Pergunta().contains(QStringLiteral("ATENÇÃO")));
    // Reads the stored JSON back as rows, in the order the two changes were made.
    auto historico = HistoricoFechamento(C(), f);
    EXPECT_EQ(Coluna(*historico, "DescricaoPagamento_Novo"), QStringLiteral("PIX AGÊNCIA|PIX CORRIGIDO"));
}

TEST_F(FechamentoTeste, TheStatementsThreeModesAndTheClosingsLines)
{
    const int f = Fechamento(kEmpresa, kCentro, "2026-03-01", "2026-03-15", "200");
    const int l1 = Linha(f, "2026-03-01", "40");
    const int l2 = Linha(f, "2026-03-02");
    // This commission of 10 is paid in two parts, 3 through line l1 and 7 through l2, to tell the
    // modes apart. The next one, of 4, is paid whole through l2.
    const int dividido = Movimento(kCentro, "2026-03-01 10:00:00", "10", "0000000001");
    const int inteiro = Movimento(kCentro, "2026-03-02 11:00:00", "4", "0000000002");
    Movimento(kCentro, "2026-03-02 12:00:00", "6", "0000000003"); // never paid
    PagamentoComissao(dividido, l1, "3");
    PagamentoComissao(dividido, l2, "7");
    PagamentoComissao(inteiro, l2, "4");

    // Takes the parameters by value; the mode follows from which of their fields are filled in.
    const auto extrato = [&](TExtratoComissao e) { return ConsultarExtratoComissao(C(), e); };
    TExtratoComissao porLinha;
    // By line, the amount is the part paid through that line: 3,00 of the 10. The ticket paid
    // through l2 alone must not appear.
    porLinha.FechamentoParceiroItem_Id = l1;
    auto linha = extrato(porLinha);
    EXPECT_EQ(Coluna(*linha, "Passagem_Bilhete") + QLatin1Char(' ') + Coluna(*linha, "ValorComissao"),
              QStringLiteral("0000000001 3,00"));
    TExtratoComissao porFechamento;
    // By closing, the parts are added up for each ticket: 3 + 7 gives 10,00 in one row, and the
    // other ticket gives 4,00.
    porFechamento.FechamentoParceiro_Id = f;
    auto fechamento = extrato(porFechamento);
    EXPECT_EQ(Coluna(*fechamento, "ValorComissao"), QStringLiteral("10,00|4,00")) << "paid through two lines: once";
    EXPECT_EQ(Coluna(*fechamento, "Comissao_Descricao"), QStringLiteral("5 - PADRÃO|5 - PADRÃO"));
    EXPECT_EQ(Coluna(*fechamento, "Passagem_Modelo"), QStringLiteral("BPE|BPE"));
    EXPECT_EQ(Coluna(*fechamento, "DeduzirIcms"), QStringLiteral("Sim|Sim"));
    TExtratoComissao aberto;
    // With no line or closing id, company, agency and day select the movements.
    aberto.Empresa_Id = kEmpresa;
    aberto.Seccionamento_Id = kCentro;
    aberto.DataMovimento = dia("2026-03-02");
    // The amount is what remains to be paid: the ticket of 4 is fully paid and shows 0,00, the
    // unpaid one 6,00. The movement of 1 March is outside the day asked for.
    EXPECT_EQ(Coluna(*extrato(aberto), "ValorComissao"), QStringLiteral("0,00|6,00"));
    EXPECT_TRUE(extrato(TExtratoComissao{})->IsEmpty()) << "all zero: an empty statement";

    // Gives one row for each line of the closing, here two, with the company shown as usual name,
    // dash, name.
    auto detalhe = ConsultarDetalheFechamento(C(), f);
    EXPECT_EQ(Coluna(*detalhe, "EmpresaNome"), QStringLiteral("VIAÇÃO TESTE - Viação Teste Ltda.|"
                                                              "VIAÇÃO TESTE - Viação Teste Ltda."));
    // 40 cash - no occurrence + |-5| carried.
    EXPECT_EQ(Coluna(*detalhe, "VendaDinheiro"), QStringLiteral("45,00|55,00"));
    EXPECT_EQ(Coluna(*detalhe, "SeccionamentoNome"), QStringLiteral("0002 - CENTRO|0002 - CENTRO"));
    // An id with no closing gives an empty dataset rather than an error.
    EXPECT_TRUE(ConsultarDetalheFechamento(C(), f + 100)->IsEmpty());
    // A company whose usual name is its name, or blank, shows the name alone.
    for (const char* usual : {"Viação Teste Ltda.", ""}) {
        // The name is changed in the table and the detail queried again on each pass, so both
        // cases go through the same query.
        Exec(QStringLiteral("UPDATE Pessoa SET NomeUsual = :U WHERE Id = 10"), {{"U", QString::fromUtf8(usual)}});
        auto d = ConsultarDetalheFechamento(C(), f);
        d->First();
        EXPECT_EQ(d->FieldByName(QStringLiteral("EmpresaNome")).AsString(), QStringLiteral("Viação Teste Ltda."));
    }
    // The four leading spaces belong to the title and are compared too.
    EXPECT_EQ(TituloDetalheFechamento(dia("2026-03-01"), dia("2026-03-15")),
              QStringLiteral("    Detalhe do fechamento de 01/03/2026 à 15/03/2026"));
}
