// The anti-fraud analysis against a loopback HTTPS peer: the request's headers and body in the
// service's key order, what each status leads to, error replies shown and logged message by
// message, the failures of the request (no JSON, TLS, a redirect elsewhere), an attempt row per
// request, the repetition paths, and the full card number and security code found nowhere but in
// the request.

#include "pagamento_antifraude_apoio.h"

#include "KyQuery.h"

#include <QProcess>
#include <QTcpServer>

namespace pagamentoTeste {
namespace {

// The body is compared as raw bytes and not as parsed JSON, so the order of the keys, the absence
// of spaces and the UTF-8 of the accents all count.
TEST_F(AntifraudeTest, TheRequestCarriesTheHeadersAndTheBodyInTheServicesOrder)
{
    const int id = alp("Televenda");
    kyforms::Mensagens caixas;
    auto v = validacao(id);
    EXPECT_EQ(v->Concluir(cartao(), titular(), true), TValidacaoPagamento::Fechar);
    ASSERT_EQ(peer->requests().size(), 1);
    const KyHttpTestPeer::Request& r = peer->requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/v1/analise");
    EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.header("Accept"), "application/json");
    EXPECT_EQ(r.header("Accept-Charset"), "utf-8");
    EXPECT_EQ(r.header("Accept-Encoding"), "utf-8");
    EXPECT_EQ(r.header("Connection").toLower(), "keep-alive");
    EXPECT_EQ(r.header("X-Dorvale-Api-Qbx-Token"), SToken.toLatin1());
    // The transaction number is read from the validation after Concluir, as it is not known
    // before. The accents must arrive as plain UTF-8 and the quotes of the name as \"; in a raw
    // literal the backslash stands for itself, so these are the exact bytes of the request.
    const QByteArray esperado = QByteArray(R"({"alp":{"transacao_id":)") + QByteArray::number(v->Transacao_Id())
                                + R"(},"cartao":{"autorizadora":1,"codigo_seguranca":"737","data_expiracao":"122030",)"
                                  R"("numero":"4111111111111111","titular":{"tipo_pessoa":"Fisica",)"
                                  R"("nome":"JOSÉ D'ÁVILA \"ZÉ\"","data_nascimento":"07/03/1980",)"
                                  R"("documento":"529.982.247-25","telefone":{"numero":"41999887766"},)"
                                  R"("endereco":{"CEP":"80010000","UF":"PR","bairro":"CENTRO","cidade":"Curitiba",)"
                                  R"("logradouro":"RUA XV DE NOVEMBRO","numero":"100","pais":"Brasil"}}}})";
    EXPECT_EQ(r.body, esperado);
    // An attempt row reads as status, message and masked number, joined by bars. The test sets no
    // reply of its own, so this status and message come from the peer's initial reply.
    EXPECT_EQ(tentativas(id), QStringList{QStringLiteral("APA|Aprovado|411111******1111")});
    EXPECT_EQ(tefs, QList<int>{id});
    EXPECT_TRUE(caixas.textos.isEmpty());
}

TEST_F(AntifraudeTest, EachStatusLeadsToTheCardProgramARefusalOrNothing)
{
    // resultado is what Concluir returns, tef whether the card program is called, aviso whether
    // the payment problem message is shown, linha the status and message stored. The three
    // outcomes vary apart: ERR still closes and calls the card program, RPA stays with a message,
    // AMA stays with none.
    const struct {
        const char* resposta;
        TValidacaoPagamento::TResultado resultado;
        bool tef;
        bool aviso;
        const char* linha;
    } casos[] = {
        {R"({"status": "APA", "mensagem": "ok"})", TValidacaoPagamento::Fechar, true, false, "APA|ok"},
        {R"({"status": "PAV"})", TValidacaoPagamento::Fechar, true, false, "PAV|"},
        {R"({"mensagem": "falha interna", "status": "ERR"})", TValidacaoPagamento::Fechar, true, false,
         "ERR|falha interna"},
        {R"({"status": "APQ", "mensagem": "q"})", TValidacaoPagamento::Fechar, true, false, "APQ|q"},
        {R"({"status": "NVO", "mensagem": "novo"})", TValidacaoPagamento::Fechar, true, false, "NVO|novo"},
        {R"({"status": "RPA", "mensagem": "recusado"})", TValidacaoPagamento::Permanecer, false, true, "RPA|recusado"},
        {R"({"status": "RPP", "mensagem": "recusado"})", TValidacaoPagamento::Permanecer, false, true, "RPP|recusado"},
        {R"({"status": "AMA", "mensagem": "em análise"})", TValidacaoPagamento::Permanecer, false, false,
         "AMA|em análise"},
        // No status: the row keeps its empty one.
        {R"({"mensagem": "sem status"})", TValidacaoPagamento::Permanecer, false, false, "|"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        // Each case needs its own record: a passing or refused attempt left by the case before
        // would decide the next one without a request.
        const int id = alp("Televenda");
        responder(c.resposta);
        tefs.clear();
        kyforms::Mensagens caixas;
        // The last argument says whether the holder's data changed. False does not hold the
        // request back here, because a new validation has no earlier refusal to repeat.
        EXPECT_EQ(validacao(id)->Concluir(cartao(), titular(), false), c.resultado);
        EXPECT_EQ(tefs.size(), c.tef ? 1 : 0);
        // The id is compared only where a call is expected; value(0) gives 0 for an empty list,
        // where an index would fail.
        EXPECT_TRUE(!c.tef || tefs.value(0) == id);
        EXPECT_EQ(caixas.textos, c.aviso ? QStringList{analiseAntifraude::SProblemaPagamento} : QStringList{});
        EXPECT_EQ(tentativas(id), QStringList{QString::fromUtf8(c.linha) + QStringLiteral("|411111******1111")});
    }
}

TEST_F(AntifraudeTest, ErrorRepliesShowAndLogEachMessageAndAServerErrorHandsOverFirst)
{
    const QString corpo =
        QStringLiteral(R"({"erros": {"cartao.numero": "Número inválido", "titular.cep": "CEP inválido"}})");
    // Both statuses carry the same two messages, so the only difference left to test is the side
    // of 500 they fall on: 400 keeps the window open, 503 closes it after the hand-over.
    for (const int status : {400, 503}) {
        SCOPED_TRACE(status);
        const int id = alp("Televenda");
        responder(corpo.toUtf8(), status, status == 400 ? "Bad Request" : "Service Unavailable");
        tefs.clear();
        // The log goes on growing through the loop; its length before the call lets mid() pick out
        // just the lines this case added.
        const qsizetype linhas = linhasLog().size();
        QStringList ordem;
        kyforms::Mensagens caixas;
        auto v = validacao(id);
        // The hand-over and the messages are noted in one list, since two separate lists could not
        // show which came first.
        v->OnChamarTEF = [&](int alpId) {
            tefs << alpId;
            ordem << QStringLiteral("tef");
        };
        // Each message is answered with mrOk, so nothing waits for a user.
        KyMessageResponder registro([&](KyMessage& m) {
            ordem << m.text;
            return int(mrOk);
        });
        EXPECT_EQ(v->Concluir(cartao(), titular(), false),
                  status >= 500 ? TValidacaoPagamento::Fechar : TValidacaoPagamento::Permanecer);
        const QStringList mensagens = {QStringLiteral("Número inválido"), QStringLiteral("CEP inválido")};
        // For 503 the list is "tef", "Número inválido", "CEP inválido"; for 400 it is the two
        // messages alone.
        EXPECT_EQ(ordem, (status >= 500 ? QStringList{QStringLiteral("tef")} : QStringList{}) + mensagens);
        // An error reply brings no status, so the row keeps status and message empty, leaving the
        // two bars before the masked number.
        EXPECT_EQ(tentativas(id), QStringList{QStringLiteral("||411111******1111")});
        const QStringList novas = linhasLog().mid(linhas);
        // The exact count has to hold before the loop below indexes the lines.
        ASSERT_EQ(novas.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(novas[i].contains(QStringLiteral("Aviso: "))) << novas[i].toStdString();
            EXPECT_TRUE(novas[i].endsWith(mensagens[i] + QStringLiteral("   ALP_Id: ") + QString::number(id)))
                << novas[i].toStdString();
        }
    }
}

TEST_F(AntifraudeTest, FailedRequestsRaiseKeepTheRowEmptyAndASameDataRetrySendsAgain)
{
    KyHttpTestPeer outro(KyHttpTestPeer::CertificadoTeste());
    // This peer's certificate comes from an authority the client is not set up to accept, so the
    // connection has to fail before a reply is read.
    KyHttpTestPeer naoConfiavel(KyHttpTestPeer::CertificadoNaoConfiavel());
    // preparar spoils one thing in an otherwise working setup, erro is a part of the text expected
    // in the exception, and tef tells whether the card program was called before it was raised.
    const struct {
        const char* nome;
        std::function<void()> preparar;
        const char* erro;
        bool tef;
    } casos[] = {
        {"a successful reply that is no JSON object", [&] { responder("<html>ok</html>"); },
         "A resposta do serviço antifraude não é um objeto JSON.", false},
        {"a server error whose body holds no messages", [&] { responder("Indisponível", 502, "Bad Gateway"); },
         "O serviço antifraude respondeu 502 sem uma lista de mensagens de erro legível.", true},
        {"a certificate of another authority",
         [&] { configurar(naoConfiavel.baseUrl() + QStringLiteral("/v1/analise")); }, "Falha na comunicação", false},
        {"a redirect to another host",
         [&] {
             KyHttpTestPeer::Response r;
             r.status = 302;
             r.reason = "Found";
             r.headers = {{"Location", QStringLiteral("https://localhost:%1/roubo").arg(outro.port()).toLatin1()}};
             peer->setResponse(r);
         },
         "redirecionamento", false},
        {"a plain http address", [&] { configurar(QStringLiteral("http://127.0.0.1:%1/v1").arg(peer->port())); },
         "somente https", false},
        {"no address", [&] { configurar(QString()); }, "não está configurado (ServidorAntifraude)", false},
        {"no token", [&] { configurar(peer->baseUrl(), QString()); },
         "O token do serviço antifraude não está configurado.", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Several cases change the address or the token, so each one starts again from the working
        // configuration, and preparar must run after it.
        configurar(peer->baseUrl() + QStringLiteral("/v1/analise"));
        // The prepared reply is a valid refusal: if a case that only changes the configuration got
        // through by mistake, Concluir would return normally and the missing exception would show
        // it.
        responder(R"({"status": "RPA", "mensagem": "recusado"})");
        c.preparar();
        const int id = alp("Televenda");
        tefs.clear();
        kyforms::Mensagens caixas;
        auto v = validacao(id);
        const QString erro = erroDe([&] { v->Concluir(cartao(), titular(), false); });
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.erro))) << erro.toStdString();
        // Only the 502 case gives true: the hand-over for a server error comes before its body is
        // read for messages, so it has already happened when the exception is raised.
        EXPECT_EQ(v->TEFExecutado(), c.tef);
        // The row is there even when no address or token is configured, so it is recorded before
        // the request is attempted.
        EXPECT_EQ(tentativas(id), QStringList{QStringLiteral("||411111******1111")});
        // The same data again: a request is sent again, not the refusal of an earlier reply.
        configurar(peer->baseUrl() + QStringLiteral("/v1/analise"));
        responder(R"({"status": "RPA", "mensagem": "recusado"})");
        // The same validation is used with unchanged data, the very conditions under which a
        // refusal would be repeated without a request. A failure must not be remembered as one,
        // and the second row shows that it was not.
        EXPECT_EQ(v->Concluir(cartao(), titular(), false), TValidacaoPagamento::Permanecer);
        ASSERT_EQ(tentativas(id).size(), 2);
        EXPECT_EQ(tentativas(id).last(), QStringLiteral("RPA|recusado|411111******1111"));
    }
    EXPECT_TRUE(outro.requests().isEmpty()) << "the card data never went to the other host";
}

TEST_F(AntifraudeTest, ARedirectToTheSameOriginIsFollowed)
{
    // The reply depends on the path asked for: /v1/analise gets the redirect, and any other path
    // the approval.
    peer->Responder = [](const KyHttpTestPeer::Request& r) {
        KyHttpTestPeer::Response resposta;
        if (r.target == "/v1/analise") {
            // A 307 obliges the client to repeat the same method and body, unlike a 302, after
            // which a POST may turn into a GET.
            resposta.status = 307;
            resposta.reason = "Temporary Redirect";
            // A path alone is resolved against the address of the request, so scheme, host and
            // port stay the same.
            resposta.headers = {{"Location", "/v2/analise"}};
        } else {
            resposta.body = R"({"status": "APA", "mensagem": "v2"})";
        }
        return resposta;
    };
    const int id = alp("Televenda");
    EXPECT_EQ(validacao(id)->Concluir(cartao(), titular(), false), TValidacaoPagamento::Fechar);
    ASSERT_EQ(peer->requests().size(), 2);
    EXPECT_EQ(peer->requests()[1].target, "/v2/analise");
    EXPECT_EQ(peer->requests()[1].body, peer->requests()[0].body);
    // Two requests went out but there is one row: the redirect belongs to the same attempt, and
    // both bodies carry the same transaction number.
    EXPECT_EQ(tentativas(id), QStringList{QStringLiteral("APA|v2|411111******1111")});
}

TEST_F(AntifraudeTest, ARefusalIsRepeatedWithoutARequestUntilTheDataChange)
{
    const int id = alp("Televenda");
    responder(R"({"status": "RPA", "mensagem": "recusado"})");
    kyforms::Mensagens caixas;
    auto v = validacao(id);
    EXPECT_EQ(v->Concluir(cartao(), titular(), true), TValidacaoPagamento::Permanecer);
    // Same card and unchanged holder: the stored refusal is given again with its message, while
    // the requests and the rows both stay at one.
    EXPECT_EQ(v->Concluir(cartao(), titular(), false), TValidacaoPagamento::Permanecer);
    EXPECT_EQ(peer->requests().size(), 1);
    EXPECT_EQ(caixas.textos, QStringList(2, analiseAntifraude::SProblemaPagamento));
    EXPECT_EQ(tentativas(id).size(), 1);
    // The holder's data changed: sent again; another card: sent again.
    EXPECT_EQ(v->Concluir(cartao(), titular(), true), TValidacaoPagamento::Permanecer);
    responder(R"({"status": "APA", "mensagem": "ok"})");
    // The holder counts as unchanged here, so the new card number alone is what causes the
    // request.
    EXPECT_EQ(v->Concluir(cartao(QStringLiteral("5555555555554444")), titular(), false), TValidacaoPagamento::Fechar);
    // One for the first refusal, none for its repetition, one for the changed holder and one for
    // the other card.
    EXPECT_EQ(peer->requests().size(), 3);
    EXPECT_EQ(tentativas(id), (QStringList{QStringLiteral("RPA|recusado|411111******1111"),
                                           QStringLiteral("RPA|recusado|411111******1111"),
                                           QStringLiteral("APA|ok|555555******4444")}));
    // The card program is called once, for the approval at the end; the three refusals before it
    // never reach it.
    EXPECT_EQ(tefs, QList<int>{id});
}

TEST_F(AntifraudeTest, AnEarlierPassingAttemptGoesStraightToTheCardProgramButANewOneDoesNot)
{
    const int id = alp("Televenda");
    // The attempt is written straight to the table, as if an earlier validation had left it, so
    // the new one can know of it only from the database.
    const int aprovada = RegistrarTransacao(dm.Connection, id, QStringLiteral("411111******1111"));
    AtualizarTransacao(dm.Connection, aprovada, id, QStringLiteral("APA"), QStringLiteral("ok"));
    // Even with the holder's data marked as changed, the stored approval wins and nothing is sent.
    EXPECT_EQ(validacao(id)->Concluir(cartao(), titular(), true), TValidacaoPagamento::Fechar);
    EXPECT_TRUE(peer->requests().isEmpty());
    EXPECT_EQ(tefs, QList<int>{id});

    const int outra = alp("Televenda");
    const int nova = RegistrarTransacao(dm.Connection, outra, QStringLiteral("411111******1111"));
    // NVO lets the sale go on when it is the reply to a request, but a stored NVO does not count
    // as a pass: the analysis is asked for again and a second row appears.
    AtualizarTransacao(dm.Connection, nova, outra, QStringLiteral("NVO"), QStringLiteral("novo"));
    EXPECT_EQ(validacao(outra)->Concluir(cartao(), titular(), false), TValidacaoPagamento::Fechar);
    EXPECT_EQ(peer->requests().size(), 1);
    EXPECT_EQ(tentativas(outra).size(), 2);
}

TEST_F(AntifraudeTest, TheAnalysisIsOnForAnUpperCaseSAndAClientNotExempt)
{
    exec({QStringLiteral("INSERT INTO Pessoa (Id, Nome, IgnorarAntifraude) VALUES (60, 'Cliente comum', 0),"
                         " (61, 'Cliente isento', 1)")});
    // Without the parameter row the function raises instead of taking the analysis as on or off,
    // so this check must come before the INSERT.
    EXPECT_EQ(erroDe([&] { AnaliseAntifraudeNecessaria(dm.Connection, 60); }),
              QStringLiteral("Parametro não configurado: AntifraudeTelevenda"));
    exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('AntifraudeTelevenda', 'S')")});
    // comum is the answer expected for client 60. "Sim" counts as on, so the value need not be
    // exactly "S"; a lower-case "s" and an empty value are off.
    const struct {
        const char* valor;
        bool comum;
    } casos[] = {{"S", true}, {"Sim", true}, {"N", false}, {"s", false}, {"", false}};
    for (const auto& c : casos) {
        exec({QStringLiteral("UPDATE Parametro SET Valor = '%1' WHERE Nome = 'AntifraudeTelevenda'")
                  .arg(QLatin1String(c.valor))});
        EXPECT_EQ(AnaliseAntifraudeNecessaria(dm.Connection, 60), c.comum) << c.valor;
        // The exemption of client 61 holds whatever the parameter says, "S" included.
        EXPECT_FALSE(AnaliseAntifraudeNecessaria(dm.Connection, 61)) << c.valor;
    }
}

TEST_F(AntifraudeTest, TheHandOffRunsTheCardProgramWithTheTeleSalesOperation)
{
    programa(QStringLiteral("--acao=acerto"));
    const int id = alp("Televenda");
    // The validation is built directly and its OnChamarTEF is left unset, so the hand-over starts
    // the configured program instead of a test's callback.
    TValidacaoPagamento v(dm.Connection, id);
    EXPECT_EQ(v.Concluir(cartao(), titular(), true), TValidacaoPagamento::Fechar);
    ASSERT_EQ(chamadas().size(), 1);
    // The program's last argument joins the operation, the step and the id with semicolons: for id
    // 12 it would be "Televenda;Confirmação;12".
    EXPECT_EQ(chamadas().first().last(), QStringLiteral("Televenda;Confirmação;") + QString::number(id));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpAcertoTEF WHERE ALP_Id = ") + QString::number(id)), 1);
}

TEST_F(AntifraudeTest, TheFullNumberAndTheSecurityCodeReachNoTableAndNoLogLine)
{
    const int id = alp("Televenda");
    const QString numeroCartao = QStringLiteral("4000000000000002");
    const QString cvv = QStringLiteral("9417");
    TCartaoAnalise c = cartao(numeroCartao);
    c.CodigoSeguranca = cvv;
    // The first reply is an error with a message, the path that both shows and logs text; the
    // second is a refusal, which stores a status and a message. Together they cover the places
    // where card data might be written.
    responder(R"({"erros": {"a": "primeira"}})", 400, "Bad Request");
    kyforms::Mensagens caixas;
    auto v = validacao(id);
    v->Concluir(c, titular(), true);
    responder(R"({"status": "RPA", "mensagem": "recusado"})");
    // The data are unchanged, yet a second request is expected, because an error reply is not a
    // refusal to be repeated.
    v->Concluir(c, titular(), false);
    ASSERT_EQ(peer->requests().size(), 2);
    // The number did go out in the request, so finding it nowhere else means something.
    EXPECT_TRUE(peer->requests().first().body.contains(numeroCartao.toLatin1()));
    for (const QString& t : caixas.textos + linhasLog()) {
        EXPECT_FALSE(t.contains(numeroCartao)) << t.toStdString();
        EXPECT_FALSE(t.contains(cvv)) << t.toStdString();
    }
    // Every text column of the operator's schemas, in one statement per table.
    const auto colunas = KyOpenQuery(dm.Connection, QStringLiteral(R"(
        SELECT TABLE_SCHEMA, TABLE_NAME, GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`')) AS Colunas
          FROM information_schema.COLUMNS
         WHERE TABLE_SCHEMA NOT IN ('mysql', 'information_schema', 'performance_schema', 'sys')
           AND DATA_TYPE IN ('char', 'varchar', 'text', 'mediumtext', 'longtext', 'tinytext')
         GROUP BY TABLE_SCHEMA, TABLE_NAME)"));
    int tabelas = 0;
    for (colunas->First(); !colunas->Eof(); colunas->Next(), ++tabelas) {
        const QString tabela =
            QStringLiteral("`%1`.`%2`")
                .arg(colunas->FieldByName("TABLE_SCHEMA").AsString(), colunas->FieldByName("TABLE_NAME").AsString());
        // CONCAT_WS leaves out null columns; with CONCAT a single null would make the whole row
        // null and hide its other columns from the search.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CONCAT_WS('|', %2) LIKE :Numero"
                                           " OR CONCAT_WS('|', %2) LIKE :Cvv")
                                .arg(tabela, colunas->FieldByName("Colunas").AsString());
        EXPECT_EQ(KyScalar(dm.Connection, sql,
                           {{"Numero", QStringLiteral("%") + numeroCartao + QLatin1Char('%')},
                            {"Cvv", QStringLiteral("%|") + cvv + QStringLiteral("|%")}})
                      .toInt(),
                  0)
            << tabela.toStdString();
    }
    // A loop over an empty or much shortened catalogue would pass without having searched
    // anything; the minimum rules that out.
    EXPECT_GT(tabelas, 50);
    ASSERT_FALSE(tentativas(id).isEmpty());
    EXPECT_EQ(tentativas(id).last(), QStringLiteral("RPA|recusado|400000******0002"));
}

} // namespace
} // namespace pagamentoTeste

namespace pagamentoTeste {
namespace {

// The anti-fraud service's stand-in of the run script (tools/ky-antifraude), reached by the
// program's own client over https with the tests' certificate; the status file chooses its reply.
class ServicoAntifraudeTest : public AntifraudeTest {
protected:
    // The program is stopped before the base class tears down its part. A test that never called
    // iniciar has no process, hence the check.
    void TearDown() override
    {
        if (servico) {
            servico->terminate();
            servico->waitForFinished(10000);
        }
        AntifraudeTest::TearDown();
    }

    // Returns void because the ASSERT macros leave the method with a plain return.
    void iniciar()
    {
        QTcpServer livre;
        // Port 0 lets the system choose a free port. The number must be read while the socket is
        // listening, and the socket closed before the child process can take that port.
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        const quint16 porta = livre.serverPort();
        livre.close();
        const KyHttpTestPeer::Tls tls = KyHttpTestPeer::CertificadoTeste();
        servico = std::make_unique<QProcess>();
        servico->setProgram(KyTestDb::buildDir() + QStringLiteral("/tools/ky-antifraude"));
        servico->setArguments({QStringLiteral("--porta=%1").arg(porta),
                               QStringLiteral("--certificado=") + tls.Certificado,
                               QStringLiteral("--chave=") + tls.Chave, QStringLiteral("--status=") + arquivoStatus()});
        servico->start();
        ASSERT_TRUE(servico->waitForStarted(10000));
        // The token is passed as a line on standard input and not among the arguments; closing the
        // channel then gives the program its end of input.
        servico->write(SToken.toUtf8() + '\n');
        servico->closeWriteChannel();
        QByteArray saida;
        // Output may arrive in pieces, so it is gathered until the whole phrase is there. The
        // client is configured only after that, as a request sent sooner would find nobody
        // listening.
        while (!(saida += servico->readAllStandardOutput()).contains("ouvindo em"))
            ASSERT_TRUE(servico->waitForReadyRead(20000)) << servico->readAllStandardError().toStdString();
        configurar(QStringLiteral("https://127.0.0.1:%1/analise").arg(porta));
    }
    // iniciar only passes this path on and writes nothing to it, so the test's first request is
    // answered before any status has been chosen.
    QString arquivoStatus() const { return pasta.filePath(QStringLiteral("status.txt")); }
    void escolher(const char* status)
    {
        // Each call replaces the earlier choice. The file is closed, and so written out, when f
        // goes out of scope, before the test sends its next request.
        QFile f(arquivoStatus());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(status) + '\n');
    }

    std::unique_ptr<QProcess> servico;
};

TEST_F(ServicoAntifraudeTest, TheStandInAnswersTheChosenStatusAndRefusesAnotherToken)
{
    iniciar();
    kyforms::Mensagens caixas;
    const int id = alp("Televenda");
    auto v = validacao(id);
    EXPECT_EQ(v->Concluir(cartao(), titular(), true), TValidacaoPagamento::Fechar);
    escolher("RPA");
    // Each step uses another card on the same record: the approval stored for the first card would
    // send that card straight to the card program, with no request to the service.
    EXPECT_EQ(validacao(id)->Concluir(cartao(QStringLiteral("5555555555554444")), titular(), true),
              TValidacaoPagamento::Permanecer);
    escolher("ERRO400");
    EXPECT_EQ(validacao(id)->Concluir(cartao(QStringLiteral("378282246310005")), titular(), true),
              TValidacaoPagamento::Permanecer);
    // The mask hides the seventh to the twelfth digit and keeps the rest: sixteen digits leave
    // four at the end, while the fifteen of 378282246310005 leave three, "005".
    EXPECT_EQ(tentativas(id), (QStringList{QStringLiteral("APA|Aprovado automaticamente|411111******1111"),
                                           QStringLiteral("RPA|Reprovado automaticamente|555555******4444"),
                                           QStringLiteral("||378282******005")}));
    EXPECT_EQ(caixas.textos, (QStringList{analiseAntifraude::SProblemaPagamento,
                                          QStringLiteral("Número do cartão recusado pela operadora."),
                                          QStringLiteral("Endereço do titular não confere.")}));
    // Only the client's token changes; the address is written back as it was, and the running
    // program still expects the one it was given at its start.
    GetConfigLocal().GravarAntifraude(GetConfigLocal().ServidorAntifraude(), QStringLiteral("outro-token"),
                                      KyHttpTestPeer::AutoridadeTeste());
    caixas.textos.clear();
    validacao(id)->Concluir(cartao(QStringLiteral("6011111111111117")), titular(), true);
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Token de acesso inválido.")});
}

} // namespace
} // namespace pagamentoTeste
