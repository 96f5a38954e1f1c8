// The web e-mail call to the account platform against a loopback peer: the request exactly as the
// platform reads it, every kind of reply and failure, the address rule, and when the master's
// save makes the call at all.

#include "Exception.h"
#include "KyHttpTestPeer.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyTestUtil.h"
#include "uOrvitaAccount.h"

#include "lugares_apoio.h"

#include <QApplication>
#include <QLabel>
#include <QTcpServer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Start of the messages that give a reason for the failed call. A missing parameter and an
// accepted call without a hash have messages of their own, without this start.
const QString Prefixo = QStringLiteral("Não foi possível atualizar o e-mail na API: ");

// Whether a visible window shows the text in one of its labels.
bool JanelaComTexto(const QString& titulo, const QString& texto)
{
    // Both title and label must match exactly, and hidden windows are passed over, so a wait
    // window that was closed but not yet destroyed does not count.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowTitle() != titulo)
            continue;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == texto)
                return true;
    }
    return false;
}

// Gives each test a fresh peer, fresh options and both settings filled in. Tests then change just
// the part they are about: the peer's reply, a time limit, the transport or a setting.
class EmailOrvitaAccount : public ::testing::Test {
protected:
    // The data module is kept from one test to the next and released once, after the suite's last
    // test.
    static void TearDownTestSuite() { lugares::LiberarDm(); }

    void SetUp() override
    {
        lugares::Dm();
        KyTestDb::instance().reset();
        // Ends the set-up early, as the base address below is built on this port.
        ASSERT_NE(peer.port(), 0);
        // Lets the call use plain http to the loopback peer; without it the peer's address is
        // refused, as SomenteHttpsForaDoTransporteDeTeste shows.
        opcoes.TransporteTeste = true;
        opcoes.TempoConexaoMs = 5000;
        opcoes.TempoRespostaMs = 5000;
        // The address ends in a slash and the call adds "account/email" to it, which gives the
        // target "/api/v1/account/email" seen by the peer.
        parametros(peer.baseUrl() + QStringLiteral("/api/v1/"), QStringLiteral("Bearer segredo-7f3a"));
    }

    // The two settings of the call; nullopt leaves the row out of the table.
    static void parametros(const std::optional<QString>& url, const std::optional<QString>& autorizacao)
    {
        // Both rows go first, so a second call in the same test replaces the values set up
        // earlier, and a nullopt really means a missing row.
        KyExecSQL(
            lugares::Dm().Connection,
            QStringLiteral(
                "DELETE FROM Parametro WHERE Nome IN ('ApiOrvitaAccount_URL', 'ApiOrvitaAccount_Authorization')"));
        // An optional that holds an empty text still writes its row; this is what tells an empty
        // setting from a missing one.
        const auto inserir = [](const QString& nome, const std::optional<QString>& valor) {
            if (valor)
                KyExecSQL(lugares::Dm().Connection,
                          QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES (:Nome, :Valor)"),
                          {{"Nome", nome}, {"Valor", *valor}});
        };
        inserir(QStringLiteral("ApiOrvitaAccount_URL"), url);
        inserir(QStringLiteral("ApiOrvitaAccount_Authorization"), autorizacao);
    }

    // Sets what the peer will answer. It must run before the call under test, which returns only
    // when the reply has been handled or has failed.
    void responder(int status, const QByteArray& motivo, const QByteArray& corpo,
                   KyHttpTestPeer::Headers cabecalhos = {})
    {
        KyHttpTestPeer::Response r;
        r.status = status;
        r.reason = motivo;
        r.body = corpo;
        r.headers = std::move(cabecalhos);
        peer.setResponse(r);
    }

    KyHttpTestPeer peer;
    TOrvitaAccountOpcoes opcoes;
};

// Compares the request byte by byte with what the platform expects, and checks that the wait
// window is up while the request is under way and gone once the call returns.
TEST_F(EmailOrvitaAccount, PutComCabecalhosECorpoNaOrdemDaPlataforma)
{
    responder(200, "OK", R"({"outro":1,"hash_update":"h-91ab"})");
    bool esperaVisivel = false;
    // The signal arrives while the call is still waiting for its reply, the one moment at which
    // the wait window can be seen from a test.
    QObject::connect(&peer, &KyHttpTestPeer::requestReceived, &peer, [&] {
        esperaVisivel =
            JanelaComTexto(QStringLiteral("Aguarde..."), QStringLiteral("Atualizando dados OrvitaAccount..."));
    });

    // Starts with an old value to show that the call replaces it.
    QString hash = QStringLiteral("antigo");
    // The account number is larger than 32 bits can hold, so it must travel as a 64-bit value and
    // be written out in full. The blanks around the e-mail must not reach the body.
    EXPECT_TRUE(
        AtualizarEmailOrvitaAccount(QStringLiteral("  joão.silva@exemplo.com.br "), hash, 4200000000123, opcoes));
    EXPECT_EQ(hash, QStringLiteral("h-91ab"));
    EXPECT_TRUE(esperaVisivel);
    EXPECT_FALSE(JanelaComTexto(QStringLiteral("Aguarde..."), QStringLiteral("Atualizando dados OrvitaAccount...")));

    ASSERT_EQ(peer.requests().size(), 1);
    const KyHttpTestPeer::Request& r = peer.requests().first();
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.target, "/api/v1/account/email");
    EXPECT_EQ(r.header("Authorization"), "Bearer segredo-7f3a");
    EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.header("Accept"), "application/json");
    // The three headers in the platform's order, whatever the client adds around them.
    QList<QByteArray> ordem;
    // The names are compared with their exact case, so a header spelled otherwise would drop out
    // of the list and fail the comparison below.
    for (const auto& [nome, valor] : r.headers)
        if (nome == "Authorization" || nome == "Content-Type" || nome == "Accept")
            ordem.append(nome);
    EXPECT_EQ(ordem, (QList<QByteArray>{"Authorization", "Content-Type", "Accept"}));
    // Fixes the order of the members, the lack of blanks between them, the number without quotes
    // and the accented letter as plain UTF-8, not as an escape.
    EXPECT_EQ(r.body,
              QString::fromUtf8(R"({"OrvitaAccount_Id":4200000000123,"email":"joão.silva@exemplo.com.br"})").toUtf8());
}

// Three outcomes are told apart: a usable hash gives true, a readable object without one gives
// false and no error, and anything else raises an error. In the last two the hash ends up empty.
TEST_F(EmailOrvitaAccount, RespostasDaPlataforma)
{
    struct Caso {
        const char* nome;
        int status;
        QByteArray motivo;
        QByteArray corpo;
        bool resultado;
        // The hash expected after the call, not the one sent by the peer; empty also when the old
        // value had to be cleared.
        QString hash;
        QString erro; // empty: no error
    };
    // Shared by three cases: no body at all, text that is not JSON, and JSON whose top level is an
    // array.
    const QString invalido = Prefixo + QStringLiteral("A API retornou um JSON inválido.");
    // Any accepted status will do (201 works like 200), but the member must be named exactly
    // "hash_update" and hold something: null, an empty text and "Hash_Update" all count as no
    // hash. A number is taken as its digits, 987654321 becoming "987654321".
    const Caso casos[] = {
        {"hash de texto em 201", 201, "Created", R"({"hash_update":"abc"})", true, QStringLiteral("abc"), {}},
        {"hash numérico vira texto", 200, "OK", R"({"hash_update":987654321})", true, QStringLiteral("987654321"), {}},
        {"objeto vazio", 200, "OK", "{}", false, {}, {}},
        {"hash nulo", 200, "OK", R"({"hash_update":null})", false, {}, {}},
        {"hash vazio", 200, "OK", R"({"hash_update":""})", false, {}, {}},
        {"nome do membro com outra caixa", 200, "OK", R"({"Hash_Update":"x"})", false, {}, {}},
        {"204 sem corpo", 204, "No Content", "", false, {}, invalido},
        {"texto que não é JSON", 200, "OK", "<html>ok</html>", false, {}, invalido},
        {"JSON que não é objeto", 200, "OK", R"(["abc"])", false, {}, invalido},
        {"erro do servidor",
         500,
         "Internal Server Error",
         R"({"erro":"falha ação"})",
         false,
         {},
         Prefixo + QStringLiteral(R"(API retornou HTTP 500 (Internal Server Error): {"erro":"falha ação"})")},
        {"redirecionamento não é seguido",
         302,
         "Found",
         "movido",
         false,
         {},
         Prefixo + QStringLiteral("API retornou HTTP 302 (Found): movido")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The peer keeps its requests through the loop, so each case compares the growth. Exactly
        // one more means no retry and no second request after a redirect.
        const qsizetype antes = peer.requests().size();
        // The header goes with every reply but matters to the 302 case: if the call followed it,
        // the outcome would no longer be the expected HTTP 302 message.
        responder(c.status, c.motivo, c.corpo, {{"Location", "http://127.0.0.1:1/outro"}});
        QString hash = QStringLiteral("antigo");
        bool resultado = false;
        const QString erro =
            errorOf([&] { resultado = AtualizarEmailOrvitaAccount(QStringLiteral("a@b.com"), hash, 7, opcoes); });
        EXPECT_EQ(erro, c.erro);
        // When the call throws, the assignment never happens and the variable still holds its
        // initial false, so it is compared only for cases without an error.
        if (c.erro.isEmpty()) {
            EXPECT_EQ(resultado, c.resultado);
        }
        EXPECT_EQ(hash, c.hash);
        EXPECT_EQ(peer.requests().size(), antes + 1);
    }
}

// Two ways of getting no reply, a refused connection and a silent peer, must both end in a
// prefixed error with the old hash cleared.
TEST_F(EmailOrvitaAccount, FalhasDeTransporte)
{
    // Nothing listens on a port just given back.
    quint16 fechada = 0;
    {
        QTcpServer s;
        // Port 0 has the system pick a free port; the number is kept while the server closes at
        // the end of this block.
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        fechada = s.serverPort();
    }
    parametros(QStringLiteral("http://127.0.0.1:%1/").arg(fechada), QStringLiteral("Bearer segredo-7f3a"));
    QString hash = QStringLiteral("antigo");
    QString erro = errorOf([&] { AtualizarEmailOrvitaAccount(QStringLiteral("a@b.com"), hash, 7, opcoes); });
    EXPECT_TRUE(erro.startsWith(Prefixo)) << erro.toStdString();
    // The reason comes from the network layer and its wording is not fixed here; the test just
    // asks that there is one after the prefix.
    EXPECT_GT(erro.size(), Prefixo.size());
    EXPECT_TRUE(hash.isEmpty());

    // A peer that takes the request and never answers ends at the reply's time limit.
    parametros(peer.baseUrl() + QStringLiteral("/"), QStringLiteral("Bearer segredo-7f3a"));
    KyHttpTestPeer::Response parado;
    parado.stall = true;
    peer.setResponse(parado);
    // Replaces the 5000 ms of the set-up, so the test does not wait that long, and the same figure
    // must appear in the message.
    opcoes.TempoRespostaMs = 300;
    hash = QStringLiteral("antigo");
    erro = errorOf([&] { AtualizarEmailOrvitaAccount(QStringLiteral("a@b.com"), hash, 7, opcoes); });
    EXPECT_EQ(erro, Prefixo + QStringLiteral("tempo esgotado aguardando a resposta da API (300 ms)."));
    EXPECT_TRUE(hash.isEmpty());
    // The first call never reached this peer, so the single request is the second call's, and it
    // was not repeated after the time limit.
    EXPECT_EQ(peer.requests().size(), 1);
    EXPECT_FALSE(JanelaComTexto(QStringLiteral("Aguarde..."), QStringLiteral("Atualizando dados OrvitaAccount...")));
}

TEST_F(EmailOrvitaAccount, ParametrosVaziosOuAusentes)
{
    // The peer is ready to accept, so a request sent by mistake would succeed and show up in the
    // final check that none arrived.
    responder(200, "OK", R"({"hash_update":"abc"})");
    const QString url = peer.baseUrl() + QStringLiteral("/");
    struct Caso {
        const char* nome;
        std::optional<QString> url, autorizacao;
        QString erro;
    };
    // A setting that is present but empty or blank turns the call off quietly, with false and no
    // error. A missing row is a configuration error that names the parameter.
    const Caso casos[] = {
        {"endereço vazio", QString(), QStringLiteral("Bearer x"), {}},
        {"endereço em branco", QStringLiteral("   "), QStringLiteral("Bearer x"), {}},
        {"autorização vazia", url, QString(), {}},
        {"endereço ausente", std::nullopt, QStringLiteral("Bearer x"),
         QStringLiteral("Parametro não configurado: ApiOrvitaAccount_URL")},
        {"autorização ausente", url, std::nullopt,
         QStringLiteral("Parametro não configurado: ApiOrvitaAccount_Authorization")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        parametros(c.url, c.autorizacao);
        QString hash = QStringLiteral("antigo");
        // Starts as true, so the false expected below has to come from the call.
        bool resultado = true;
        EXPECT_EQ(errorOf([&] { resultado = AtualizarEmailOrvitaAccount(QStringLiteral("a@b.com"), hash, 7, opcoes); }),
                  c.erro);
        if (c.erro.isEmpty()) {
            EXPECT_FALSE(resultado);
        }
        EXPECT_TRUE(hash.isEmpty());
    }
    EXPECT_TRUE(peer.requests().isEmpty());
}

// The test transport widens the rule for the loopback address alone: http to another host and
// other schemes stay refused, and the refusal comes before anything is sent.
TEST_F(EmailOrvitaAccount, SomenteHttpsForaDoTransporteDeTeste)
{
    responder(200, "OK", R"({"hash_update":"abc"})");
    struct Caso {
        const char* nome;
        QString url;
        bool transporteTeste;
    };
    const Caso casos[] = {
        {"http ao próprio computador sem transporte de teste", peer.baseUrl() + QStringLiteral("/"), false},
        {"http a outro computador", QStringLiteral("http://exemplo.com.br/"), true},
        {"arquivo local", QStringLiteral("file:///tmp/"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        parametros(c.url, QStringLiteral("Bearer segredo-7f3a"));
        // Set for every case, since the set-up leaves it on and the first case needs it off.
        opcoes.TransporteTeste = c.transporteTeste;
        QString hash;
        const QString erro = errorOf([&] { AtualizarEmailOrvitaAccount(QStringLiteral("a@b.com"), hash, 7, opcoes); });
        EXPECT_TRUE(erro.startsWith(Prefixo + QStringLiteral("endereço da API não permitido (somente https): ")))
            << erro.toStdString();
        // The message reaches the user, so the authorization value must not be part of it.
        EXPECT_FALSE(erro.contains(QStringLiteral("segredo")));
    }
    EXPECT_TRUE(peer.requests().isEmpty());
}

// A plain TEST with its own suite name, because GoogleTest does not allow TEST and TEST_F in one
// suite. The decision depends on the values passed, so neither database nor peer is needed.
TEST(EmailOrvitaAccountSalvar, QuandoOSalvarChamaAPlataforma)
{
    struct Caso {
        const char* nome;
        TEmailOrvitaAccountSalvar dados;
        bool chama;
    };
    // The values are given by position: enabled, new person, e-mail stored, e-mail remembered,
    // e-mail typed, account. The three e-mails have one type, so swapping them would still
    // compile.
    const auto edicao = [](QString gravado, QString original, QString novo, qint64 conta, bool habilitado = true) {
        return TEmailOrvitaAccountSalvar{habilitado,          false,           std::move(gravado),
                                         std::move(original), std::move(novo), conta};
    };
    const auto inclusao = [](QString novo, qint64 conta) {
        return TEmailOrvitaAccountSalvar{true, true, QString(), QString(), std::move(novo), conta};
    };
    const Caso casos[] = {
        {"e-mail trocado", edicao("ana@x.com", "ana@x.com", "bia@x.com", 10), true},
        {"sincronização desligada", edicao("ana@x.com", "ana@x.com", "bia@x.com", 10, false), false},
        {"só a caixa mudou", edicao("ana@x.com", "ana@x.com", "Ana@X.com", 10), false},
        {"só brancos em volta", edicao("ana@x.com", "ana@x.com", "  ana@x.com ", 10), false},
        {"e-mail apagado", edicao("ana@x.com", "ana@x.com", "", 10), false},
        {"e-mail em branco", edicao("ana@x.com", "ana@x.com", "   ", 10), false},
        {"sem conta", edicao("ana@x.com", "ana@x.com", "bia@x.com", 0), false},
        {"conta negativa", edicao("ana@x.com", "ana@x.com", "bia@x.com", -3), false},
        {"primeiro e-mail de quem não tinha", edicao("", "", "bia@x.com", 10), true},
        {"igual ao lembrado, diferente do gravado", edicao("ana@x.com", "bia@x.com", "bia@x.com", 10), false},
        {"igual ao gravado, diferente do lembrado", edicao("bia@x.com", "ana@x.com", "bia@x.com", 10), false},
        {"inclusão com e-mail", inclusao("bia@x.com", 10), true},
        {"inclusão sem e-mail", inclusao("  ", 10), false},
        {"inclusão sem conta", inclusao("bia@x.com", 0), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(EmailOrvitaAccountPrecisaAtualizar(c.dados), c.chama);
    }
}

// Covers the step that joins the decision and the call: nullopt when no call is due, the new hash
// on success, and an exception that stops the save otherwise.
TEST_F(EmailOrvitaAccount, PassoDoSalvar)
{
    const TEmailOrvitaAccountSalvar trocado{
        true, false, QStringLiteral("ana@x.com"), QStringLiteral("ana@x.com"), QStringLiteral(" bia@x.com "), 10};

    // No call due: nothing is sent and nothing is stored.
    TEmailOrvitaAccountSalvar desligado = trocado;
    desligado.Habilitado = false;
    EXPECT_EQ(SalvarEmailOrvitaAccount(desligado, opcoes), std::nullopt);
    EXPECT_TRUE(peer.requests().isEmpty());

    responder(200, "OK", R"({"hash_update":"novo-hash"})");
    EXPECT_EQ(SalvarEmailOrvitaAccount(trocado, opcoes), std::optional<QString>(QStringLiteral("novo-hash")));
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().last().body, R"({"OrvitaAccount_Id":10,"email":"bia@x.com"})");

    // Accepted without a hash stops the save; the call's own error reaches the user as it is.
    responder(200, "OK", "{}");
    EXPECT_EQ(errorOf([&] { SalvarEmailOrvitaAccount(trocado, opcoes); }),
              QStringLiteral("Não foi possível atualizar o e-mail na API."));
    responder(503, "Service Unavailable", "manutenção");
    EXPECT_EQ(errorOf([&] { SalvarEmailOrvitaAccount(trocado, opcoes); }),
              Prefixo + QStringLiteral("API retornou HTTP 503 (Service Unavailable): manutenção"));
    // With an empty address the call itself returns false without an error, but this step treats
    // that false like a reply without a hash. So with the feature on, an empty address stops the
    // save.
    parametros(QString(), QStringLiteral("Bearer x"));
    EXPECT_EQ(errorOf([&] { SalvarEmailOrvitaAccount(trocado, opcoes); }),
              QStringLiteral("Não foi possível atualizar o e-mail na API."));
}

} // namespace
