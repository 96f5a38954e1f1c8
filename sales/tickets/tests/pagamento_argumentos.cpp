// What the card-terminal program gets: the parameter split into the program and its fixed
// arguments, each use's operation text, and the argument list the simulator recorded for each of
// the four uses, the operation always one argument whatever a value holds.

#include "pagamento_apoio.h"

namespace pagamentoTeste {
namespace {

// Comando cuts the parameter at runs of blanks, drops line breaks from the operation and appends
// it whole as the last argument. So "/opt/tef/cartao -a   -b x " gives the program, then -a, -b, x
// and the operation: four arguments, none of them empty.
TEST(SistemaTEFComando, TheProgramIsTheTextUpToTheFirstBlankAndTheOperationOneArgument)
{
    struct Caso {
        const char* parametro;
        const char* operacao;
        const char* programa;
        QStringList argumentos;
    };
    // Blanks and quotes in the operation must arrive unescaped and undivided, while "ALP\r\n5\r"
    // becomes "ALP5" with nothing put in place of the line breaks. An empty parameter yields an
    // empty program name but still lists the operation, so the list alone does not tell that a
    // program is configured.
    const Caso casos[] = {
        {"  /opt/tef/cartao  ", "ALP5", "/opt/tef/cartao", {QStringLiteral("ALP5")}},
        {"/opt/tef/cartao -a   -b x ",
         "Televenda;Confirmação;9",
         "/opt/tef/cartao",
         {QStringLiteral("-a"), QStringLiteral("-b"), QStringLiteral("x"), QStringLiteral("Televenda;Confirmação;9")}},
        {"/opt/tef/cartao", "ALP\r\n5\r", "/opt/tef/cartao", {QStringLiteral("ALP5")}},
        {"/opt/tef/cartao -a",
         "com blanks e \"aspas\"",
         "/opt/tef/cartao",
         {QStringLiteral("-a"), QStringLiteral("com blanks e \"aspas\"")}},
        {"", "ALP5", "", {QStringLiteral("ALP5")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parametro);
        const SistemaTEF::TComando comando =
            SistemaTEF::Comando(QString::fromUtf8(c.parametro), QString::fromUtf8(c.operacao));
        EXPECT_EQ(comando.Programa, QString::fromUtf8(c.programa));
        EXPECT_EQ(comando.Argumentos, c.argumentos);
    }
}

TEST(PagamentoTEFOperacoes, TheTextsOfTheUsesAndTheRefundsFieldsWhateverTheReasonHolds)
{
    EXPECT_EQ(PagamentoTEF::OperacaoAlp(42), QStringLiteral("ALP42"));
    EXPECT_EQ(PagamentoTEF::OperacaoConfirmacaoTelevenda(42), QStringLiteral("Televenda;Confirmação;42"));
    EXPECT_EQ(SistemaTEF::OperacaoVenda(7), QStringLiteral("Confirmação;Confirmação;7"));

    const TDateTime local = TDateTime::fromDateTime(2031, 3, 9, 23, 59, 58);
    // The text ends in a semicolon so that the reason follows as the tenth and last field. Both
    // dates and the time come from the one local value passed in.
    const QString campos = QStringLiteral("Televenda;Cancelamento;42;57;31;2;09/03/2031;09/03/2031;23:59:58;");
    // In the second reason the semicolon, the blanks and the quotes each become one underscore and
    // the line break vanishes: the semicolon and blank give "__", the blank and opening quote give
    // "__", and the closing quote alone gives the "_" before ok.
    const struct {
        const char* motivo;
        const char* enviado;
    } casos[] = {
        {"cliente desistiu da viagem", "cliente_desistiu_da_viagem"},
        {"troca; ALP \"urgente\"\r\nok", "troca__ALP__urgente_ok"},
        {";;", "__"},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        const QString texto = PagamentoTEF::OperacaoDevolucaoTelevenda({.Alp_Id = 42,
                                                                        .Usuario_Id = 57,
                                                                        .Funcionario_Id = 31,
                                                                        .Seccionamento_Id = 2,
                                                                        .Motivo = QString::fromUtf8(c.motivo)},
                                                                       local);
        EXPECT_EQ(texto, campos + QString::fromUtf8(c.enviado));
        // Nine separators make ten fields. A semicolon let through from the reason, as in ";;",
        // would raise the count and split the reason in two.
        EXPECT_EQ(texto.count(QLatin1Char(';')), 9);
    }
}

class ArgumentosTest : public PagamentoTEFTest {};

TEST_F(ArgumentosTest, EachUseHandsItsOperationAfterTheFixedArguments)
{
    programa(QStringLiteral("--acao=gravar"));
    const QStringList antes = fixos(QStringLiteral("--acao=gravar"));

    const int paga = alp("Agência");
    PagamentoTEF::PagarAlp(dm.Connection, paga);
    const int televenda = alp("Televenda");
    PagamentoTEF::ConfirmarTelevenda(dm.Connection, televenda);
    // The count is asserted first because the indexes below would run past the list if a run were
    // missing.
    ASSERT_EQ(chamadas().size(), 2);
    EXPECT_EQ(chamadas()[0], antes + QStringList{QStringLiteral("ALP") + QString::number(paga)});
    EXPECT_EQ(chamadas()[1],
              antes + QStringList{QStringLiteral("Televenda;Confirmação;") + QString::number(televenda)});

    // The sale's payment step, through the data module.
    const int venda = dm.GravarVenda(QStringLiteral("Passagem"), 2, 31);
    {
        // Both helpers stand ready before the call, since what they answer comes up inside it, and
        // the block ends them as soon as it returns.
        gravacaoTeste::FormaPagamento forma({1});
        KyMessageResponder respostas([](KyMessage& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
        dm.ConfirmarVendaSitef(venda);
    }
    ASSERT_EQ(chamadas().size(), 3);
    EXPECT_EQ(chamadas()[2], antes + QStringList{QStringLiteral("Confirmação;Confirmação;") + QString::number(venda)});
    EXPECT_EQ(numero(QStringLiteral("SELECT Confirmada FROM Venda WHERE Id = ") + QString::number(venda)), 1);
}

TEST_F(ArgumentosTest, TheRefundIsDatedByTheIssuingAgencysClockAndItsReasonCannotAddAField)
{
    programa(QStringLiteral("--acao=gravar"));
    // Issued at Londrina, two hours behind the server; the session's agency is one hour behind.
    const int televenda = alp("Televenda", "4", 1, 3);
    // Reads the database's clock shifted to agency 3, the issuer, so the bounds taken around the
    // call share the time zone the refund should carry.
    const auto relogio = [&] {
        return KyScalar(dm.Connection, QStringLiteral("SELECT Func_HoraLocalSecc(3, CURRENT_TIMESTAMP)")).toDateTime();
    };
    // DaSessao takes the user, employee and agency from the session, so the agency sent is 2
    // although the voucher was issued at 3; only the clock follows the issuer.
    const PagamentoTEF::TDevolucaoTelevenda devolucao =
        PagamentoTEF::TDevolucaoTelevenda::DaSessao(televenda, QStringLiteral("troca; ALP \"urgente\"\r\nok"));
    EXPECT_EQ(devolucao.Usuario_Id, 57);
    EXPECT_EQ(devolucao.Funcionario_Id, 31);
    EXPECT_EQ(devolucao.Seccionamento_Id, 2);

    const TDateTime antes = relogio();
    const int id = PagamentoTEF::DevolverTelevenda(dm.Connection, devolucao);
    const TDateTime depois = relogio();

    ASSERT_EQ(chamadas().size(), 1);
    const QStringList args = chamadas()[0];
    ASSERT_EQ(args.size(), fixos(QStringLiteral("--acao=gravar")).size() + 1);
    EXPECT_EQ(args.mid(0, args.size() - 1), fixos(QStringLiteral("--acao=gravar")));
    const QString operacao = args.last();
    const QStringList campos = operacao.split(QLatin1Char(';'));
    ASSERT_EQ(campos.size(), 10) << operacao.toStdString();
    // Counting from zero, field 6 is the first date, 8 the time and 9 the reason. The size check
    // above keeps these indexes in range.
    const TDateTime enviado = TDateTime::fromQDateTime(
        QDateTime::fromString(campos[6] + QLatin1Char(' ') + campos[8], QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The time sent must lie between the two readings, which avoids expecting an exact second. The
    // small margin absorbs floating-point rounding from parsing the text.
    EXPECT_LE(antes.value(), enviado.value() + 1e-9);
    EXPECT_LE(enviado.value(), depois.value() + 1e-9);
    // Rebuilding the operation from the parsed time must give the same text, which also checks the
    // ids, the second date and the cleaned reason.
    EXPECT_EQ(operacao, PagamentoTEF::OperacaoDevolucaoTelevenda(devolucao, enviado));

    // The program took all the fields: its row holds them, the reason's blanks back.
    const QString linha = QStringLiteral(R"(
        SELECT CONCAT_WS('|', ALP_Id, Usuario_Id, Pessoa_Id_AgenteEmitente, Seccionamento_Id_AgenciaEmitente,
                         DATE_FORMAT(DataOperacao, '%d/%m/%Y'), DATE_FORMAT(DataRegistro, '%d/%m/%Y'), HoraRegistro, Obs)
          FROM AlpDevolucao
         WHERE Id = )") + QString::number(id);
    // Underscores return as blanks, so "troca__ALP" is stored as "troca  ALP" with two blanks; the
    // semicolon and quotes are not recovered.
    EXPECT_EQ(texto(linha), QString::number(televenda) + QStringLiteral("|57|31|2|") + campos[6] + QLatin1Char('|')
                                + campos[7] + QLatin1Char('|') + campos[8] + QStringLiteral("|troca  ALP  urgente ok"));
}

} // namespace
} // namespace pagamentoTeste
