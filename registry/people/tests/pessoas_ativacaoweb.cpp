// The activation of e-commerce clients over real persons and the loopback SMTP peer: the list's
// filters, the activation e-mail (STARTTLS before AUTH, its body against the golden file, a server
// without STARTTLS refused and the flag left unset), the flag audited, the deactivation, and the
// person registry reached only with its right.

#include "AtivacaoClienteWeb.h"
#include "KyDBClient.h"
#include "KySessionInfo.h"
#include "KySmtpTestPeer.h"
#include "KyZQuery.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uAtivacaoClienteWeb.h"
#include "uCadPessoa.h"
#include "uConfigLocal.h"

#include "DataProtection.h"
#include "lugares_apoio.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace ativacaoTestes {

using namespace lugares;

// Drives the activation of web clients through the search functions and the screen, starting from
// the persons and settings that SetUp writes. The screen's path is parameters in cdsParametros, a
// switch to pagLista that runs the search into cdsLista, then an action on the current row that
// returns to pagMestre. Results are read in three places: the datasets and pages of the form, the
// tables, and the messages and commands the SMTP peer recorded. The Mensagens object has to exist
// before an action runs, since it answers the confirmations and keeps their texts.
QStringList nomes(DataSet& q)
{
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.FieldByName("Nome").AsString();
    // Sorting makes the comparison independent of the query's order, so the expected lists are
    // written alphabetically and say nothing about how the screen orders its rows.
    r.sort();
    return r;
}

// Contar serves here as a plain integer read: the value is the Id the database gave the row at
// insertion, which the tests cannot know beforehand.
int pessoa(const char* nome)
{
    return Contar(QStringLiteral("SELECT Id FROM Pessoa WHERE Nome = '%1'").arg(QString::fromUtf8(nome)));
}

// The test framework builds a new fixture object for each test, so the folder, the peer and its
// recorded messages start empty each time. Both members are constructed before SetUp, which needs
// the folder's path and the peer's port.
class AtivacaoWeb : public ::testing::Test {
protected:
    static void TearDownTestSuite() { LiberarDm(); }
    void SetUp() override
    {
        Dm();
        // The activation test expects this same number, 951, as the user of the audit row.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("951"));
        KyTestDb::instance().reset();
        // The statements run in order, because the document rows look up their Pessoa_Id by name
        // in the persons inserted just before. Each person covers one case: DIEGO has a null
        // AtivoWeb and no e-mail, SEM SENHA has no web password and NAO CLIENTE has eCliente 0.
        // The last two must stay out of every list, even the unfiltered one.
        KyTestDb::instance().exec({
            // What the person registry reads when it opens.
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ApiOrvitaAccount_Enabled', 'N'), "
                           "('HabilitarIntermediacao', 'S')"),
            QStringLiteral(
                "INSERT INTO Pessoa (Tipo, Nome, NomeUsual, Telefone1, Telefone2, eMailWeb, Email, eCliente, AtivoWeb, "
                "SenhaWeb) VALUES "
                "('Fisica', 'ZZ CLARA WEB', 'CLARA', NULL, '(41) 3333-0002', 'clara@exemplo.com.br', "
                "'clara.pessoal@exemplo.com.br', 1, 0, 'h1'),"
                "('Juridica', 'ZZ LOJA WEB LTDA', 'LOJA WEB', '(41) 3333-0001', NULL, 'loja@exemplo.com.br', "
                "'contato@lojaweb.com.br', 1, 1, 'h2'),"
                "('Fisica', 'ZZ SEM SENHA', 'SEM', NULL, NULL, 'sem@exemplo.com.br', NULL, 1, 0, NULL),"
                "('Fisica', 'ZZ DIEGO WEB', 'DIEGO', NULL, NULL, NULL, NULL, 1, NULL, 'h4'),"
                "('Fisica', 'ZZ NAO CLIENTE', 'NAO', NULL, NULL, 'nao@exemplo.com.br', NULL, 0, 0, 'h5'),"
                "('Fisica', 'ZZ EVA WEB', 'EVA', NULL, NULL, 'eva@exemplo.com.br', NULL, 1, 0, 'h6')"),
            QStringLiteral(
                "INSERT INTO PessoaFisica (Pessoa_Id, CPF, RG) SELECT Id, '390.533.447-05', '12.345' FROM Pessoa "
                "WHERE Nome = 'ZZ CLARA WEB'"),
            QStringLiteral(
                "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ, InscricaoEstadual) SELECT Id, '11.222.333/0001-81', "
                "'9001' FROM Pessoa WHERE Nome = 'ZZ LOJA WEB LTDA'"),
        });
        // Both file names are set before the first write below, so the settings and the stored
        // password land in the temporary folder and not in files used by another run.
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        TConfigLocal& c = GetConfigLocal();
        // The port is read from the running peer, and the user name must equal the one the peer
        // was built with, or AUTH would fail.
        const std::pair<const char*, QString> valores[] = {
            {"AtivacaoWebSmtpServidor", QStringLiteral("127.0.0.1")},
            {"AtivacaoWebSmtpPorta", QString::number(peer.port())},
            {"AtivacaoWebSmtpUsuario", QStringLiteral("ativacao")},
            {"AtivacaoWebSmtpCertificados", KySmtpTestPeer::Certificado()},
            {"AtivacaoWebRemetenteEmail", QStringLiteral("ecommerce@zoridiruvi-demo.com.br")},
            {"AtivacaoWebRemetenteNome", QStringLiteral("Loja Virtual ZoriDiruvi")},
            {"AtivacaoWebEmpresa", QStringLiteral("ZoriDiruvi")},
            {"AtivacaoWebEmailContato", QStringLiteral("sac@zoridiruvi-demo.com.br")},
            {"AtivacaoWebTelefoneSAC", QStringLiteral("0800 123 4567")},
            {"AtivacaoWebSite", QStringLiteral("www.zoridiruvi-demo.com.br")},
            {"AtivacaoWebAssinatura", QStringLiteral("Equipe ZoriDiruvi")},
        };
        for (const auto& [chave, valor] : valores)
            c.WriteString(QString::fromLatin1(chave), valor);
        // The password goes through its own function instead of the table above, and must match
        // the peer's Senha.
        GravarSenhaAtivacaoWeb(QStringLiteral("s3nh@-smtp"));
    }
    void TearDown() override
    {
        // Forms go first, while the settings file, the folder and the peer they may use still
        // exist; the two members are destroyed only after TearDown.
        LiberarForms();
        SetConfigLocalFileName(QString());
    }

    QTemporaryDir pasta;
    KySmtpTestPeer peer{{.OferecerStartTls = true, .ExigirAuth = true, .Usuario = "ativacao", .Senha = "s3nh@-smtp"}};
};

TEST_F(AtivacaoWeb, FiltrosDaLista)
{
    using A = TFiltroAtivacaoWeb;
    struct Caso {
        const char* nome;
        TFiltroClienteWeb filtro;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"inativos", {}, {"ZZ CLARA WEB", "ZZ DIEGO WEB", "ZZ EVA WEB"}},
        {"ativos", {.Ativacao = A::Ativos}, {"ZZ LOJA WEB LTDA"}},
        {"todos", {.Ativacao = A::Todos}, {"ZZ CLARA WEB", "ZZ DIEGO WEB", "ZZ EVA WEB", "ZZ LOJA WEB LTDA"}},
        {"pessoa jurídica pelo nome", {.Nome = QStringLiteral("LOJA"), .Ativacao = A::Todos}, {"ZZ LOJA WEB LTDA"}},
        {"CPF", {.CPF_CNPJ = QStringLiteral("390.533.447-05"), .Ativacao = A::Todos}, {"ZZ CLARA WEB"}},
        {"CNPJ não acha", {.CPF_CNPJ = QStringLiteral("11.222.333/0001-81"), .Ativacao = A::Todos}, {}},
        {"e-mail", {.Email = QStringLiteral("lojaweb"), .Ativacao = A::Todos}, {"ZZ LOJA WEB LTDA"}},
    };
    for (const Caso& c : casos) {
        auto q = BuscarClientesWeb(Dm().Connection, c.filtro);
        EXPECT_EQ(nomes(*q), c.esperado) << c.nome;
    }

    // The list's columns: the second phone when the first is empty; the company's documents.
    TKyClientDataSet lista;
    PrepararListaClientesWeb(lista);
    CarregarListaClientesWeb(lista, *BuscarClientesWeb(Dm().Connection, {.Ativacao = A::Todos}));
    // The reads that follow use the current row, so a failed Locate must end the test rather than
    // compare some other client.
    ASSERT_TRUE(lista.Locate(QStringLiteral("Nome"), Variant(QStringLiteral("ZZ CLARA WEB"))));
    EXPECT_EQ(lista.FieldByName("Telefone").AsString(), QStringLiteral("(41) 3333-0002"));
    EXPECT_EQ(lista.FieldByName("Email").AsString(), QStringLiteral("clara@exemplo.com.br"));
    EXPECT_FALSE(lista.FieldByName("Ativo").AsBoolean());
    ASSERT_TRUE(lista.Locate(QStringLiteral("Nome"), Variant(QStringLiteral("ZZ LOJA WEB LTDA"))));
    EXPECT_EQ(lista.FieldByName("CPF_CNPJ").AsString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(lista.FieldByName("RG_IE").AsString(), QStringLiteral("9001"));
    EXPECT_TRUE(lista.FieldByName("Ativo").AsBoolean());
    EXPECT_EQ(lista.FieldByName("NomeUsual").DisplayLabel(), QStringLiteral("Nome usual"));
}

TEST_F(AtivacaoWeb, AtivarEnviaOEmailPorTlsEMarcaOCliente)
{
    Mensagens caixas(mrYes);
    TFAtivacaoClienteWeb* form = ExibirAtivacaoClienteWeb();
    DataSet& p = *form->cdsParametros;
    // setText passes through the field's text handler, which puts the mask on the eleven digits;
    // the stored CPF is masked, so the search depends on it.
    p.FieldByName("CPF_CNPJ").setText(QStringLiteral("39053344705"));
    EXPECT_EQ(p.FieldByName("CPF_CNPJ").AsString(), QStringLiteral("390.533.447-05"));
    form->Assistente->setActivePage(form->pagLista);
    ASSERT_EQ(form->cdsLista->RecordCount(), 1);
    EXPECT_TRUE(form->navAtivar->isEnabled());
    EXPECT_FALSE(form->navDesativar->isEnabled());
    EXPECT_FALSE(form->navAlterarDados->isVisible()) << "no right to the person registry here";

    form->navAtivar->Click();
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    // The question uses NomeUsual, CLARA, while the e-mail below addresses the full Nome.
    EXPECT_TRUE(caixas.textos.contains(QStringLiteral("Deseja ativar cliente CLARA?")));
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.last(), QStringLiteral("Operação concluída com sucesso."));
    const int clara = pessoa("ZZ CLARA WEB");
    EXPECT_EQ(Contar(QStringLiteral("SELECT AtivoWeb FROM Pessoa WHERE Id = %1").arg(clara)), 1);
    // Exactly one row is expected: the change to 1 is audited once, under the session's user.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Pessoa' AND Chave = %1 "
                                    "AND Atributo = 'AtivoWeb' AND Valor = '1' AND Usuario = 951")
                         .arg(clara)),
              1);

    // The message as the server received it: over TLS, after AUTH, and its body line by line.
    const auto recebidas = peer.mensagens();
    // The assertion guards the index access below, and also shows that one click sends one
    // message.
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_TRUE(recebidas[0].Tls);
    EXPECT_TRUE(recebidas[0].Autenticado);
    EXPECT_EQ(recebidas[0].Para, QList<QByteArray>{"clara@exemplo.com.br"});
    QStringList verbos;
    for (const auto& c : peer.comandos())
        verbos << QString::fromLatin1(c.Linha.split(' ').value(0).toUpper());
    // indexOf gives the first occurrence, so credentials offered even once before encryption fail
    // the test. With EHLO, STARTTLS, EHLO, AUTH the positions are 1 and 3.
    EXPECT_LT(verbos.indexOf(QStringLiteral("STARTTLS")), verbos.indexOf(QStringLiteral("AUTH")));
    const QByteArray& dados = recebidas[0].Dados;
    EXPECT_TRUE(dados.contains("To: ZZ CLARA WEB <clara@exemplo.com.br>"));
    EXPECT_TRUE(dados.contains("From: Loja Virtual ZoriDiruvi <ecommerce@zoridiruvi-demo.com.br>"));
    EXPECT_TRUE(dados.contains("Subject: =?UTF-8?B?")) << "the subject's accent is encoded";
    QFile golden(KyTestDb::sourceDir() + QStringLiteral("/registry/people/tests/golden/ativacao_web.txt"));
    // Opened without text translation, so the line endings of the golden file take part in the
    // comparison.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The first blank line ends the headers; adding 4 skips its two CR LF pairs and leaves only
    // the body.
    EXPECT_EQ(KyDecodificarQuotedPrintable(dados.mid(dados.indexOf("\r\n\r\n") + 4)),
              QString::fromUtf8(golden.readAll()));

    // A second activation from the same window: that client's own greeting.
    p.Edit();
    // The filters combine, so CLARA's CPF has to be cleared or EVA would never match.
    p.FieldByName("CPF_CNPJ").Clear();
    p.FieldByName("Nome").setAsString(QStringLiteral("EVA"));
    form->Assistente->setActivePage(form->pagLista);
    form->navAtivar->Click();
    ASSERT_EQ(peer.mensagens().size(), 2);
    // The whole message is decoded, headers included, so the missing CLARA below covers the
    // recipient line as well as the greeting.
    const QString corpo = KyDecodificarQuotedPrintable(peer.mensagens()[1].Dados);
    EXPECT_TRUE(corpo.contains(QStringLiteral("Prezado(a) ZZ EVA WEB,")));
    EXPECT_FALSE(corpo.contains(QStringLiteral("CLARA")));
}

TEST_F(AtivacaoWeb, ServidorSemStartTlsNaoAtiva)
{
    // User and password are the right ones, which leaves the missing STARTTLS as the only reason
    // to refuse.
    KySmtpTestPeer semTls({.ExigirAuth = true, .Usuario = "ativacao", .Senha = "s3nh@-smtp"});
    // Replaces the fixture's port before the activation runs, so the connection goes to this peer
    // instead.
    GetConfigLocal().WriteString(QStringLiteral("AtivacaoWebSmtpPorta"), QString::number(semTls.port()));
    Mensagens caixas(mrYes);
    TFAtivacaoClienteWeb* form = ExibirAtivacaoClienteWeb();
    form->cdsParametros->FieldByName("Nome").setAsString(QStringLiteral("CLARA"));
    form->Assistente->setActivePage(form->pagLista);
    // The handler is called directly, so that its exception reaches Erro.
    const auto e = Erro([&] { form->navAtivarClick(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->contains(QStringLiteral("não oferece conexão segura"))) << e->toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT AtivoWeb FROM Pessoa WHERE Id = %1").arg(pessoa("ZZ CLARA WEB"))), 0);
    // Checks every command the peer received: the password must not be offered on an unencrypted
    // connection.
    for (const auto& c : semTls.comandos())
        EXPECT_FALSE(c.Linha.startsWith("AUTH"));
    // The screen returns to its first page after a failure too, as it does after a success.
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
}

TEST_F(AtivacaoWeb, DesativarSemEmailEAlterarDados)
{
    Mensagens caixas(mrYes);
    TFAtivacaoClienteWeb* form = ExibirAtivacaoClienteWeb();
    DataSet& p = *form->cdsParametros;
    // The test needs DIEGO, inactive, and LOJA WEB, active, in the same list.
    p.FieldByName("Filtro").setAsInteger(int(TFiltroAtivacaoWeb::Todos));
    form->Assistente->setActivePage(form->pagLista);
    ASSERT_TRUE(form->cdsLista->Locate(QStringLiteral("Nome"), Variant(QStringLiteral("ZZ DIEGO WEB"))));
    EXPECT_EQ(Erro([&] { form->navAtivarClick(); }), QStringLiteral("Atenção: Cadastro do cliente não possui e-mail"));
    EXPECT_TRUE(peer.mensagens().isEmpty());

    ASSERT_TRUE(form->cdsLista->Locate(QStringLiteral("Nome"), Variant(QStringLiteral("ZZ LOJA WEB LTDA"))));
    EXPECT_TRUE(form->navDesativar->isEnabled());
    form->navDesativarClick();
    EXPECT_TRUE(caixas.textos.contains(QStringLiteral("Deseja desativar cliente LOJA WEB?")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT AtivoWeb FROM Pessoa WHERE Id = %1").arg(pessoa("ZZ LOJA WEB LTDA"))), 0);
    EXPECT_TRUE(peer.mensagens().isEmpty()) << "no e-mail on deactivation";

    // The person registry only for a user who may open it.
    form->Assistente->setActivePage(form->pagLista);
    ASSERT_TRUE(form->cdsLista->Locate(QStringLiteral("Nome"), Variant(QStringLiteral("ZZ EVA WEB"))));
    // No main window exists yet, so there is no menu item to grant the right and the handler
    // refuses by itself, whatever the button shows.
    EXPECT_EQ(Erro([&] { form->navAlterarDadosClick(); }),
              QStringLiteral("Usuário sem permissão para esta operação:\rAlterar cadastro de pessoa"));
    // The right follows from the main window holding an action named mniCadPessoa. The window must
    // stay alive to the end, as it owns that action.
    auto janela = std::make_unique<TFPrincipal>();
    auto* item = new QAction(janela.get());
    item->setObjectName(QStringLiteral("mniCadPessoa"));
    // The button's visibility was worked out before the window existed, so it is computed again
    // here.
    form->AtualizarAcoes();
    EXPECT_TRUE(form->navAlterarDados->isVisible());
    form->navAlterarDadosClick();
    Processar();
    auto* registro = FindForm<TFCadPessoa>();
    ASSERT_NE(registro, nullptr);
    EXPECT_EQ(registro->dsMestre->FieldByName("Id").AsInteger(), pessoa("ZZ EVA WEB"));
}

// The person registry offers the screen in its menu once the screen is in the program.
TEST_F(AtivacaoWeb, OferecidaNoMenuDePessoas)
{
    RegistrarAtivacaoClienteWeb();
    TFCadPessoa* registro = ExibirCadPessoa();
    QAction* item = registro->popMestre->findChild<QAction*>(QStringLiteral("mniAtivacaoClienteWeb"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    item->trigger();
    Processar();
    EXPECT_NE(FindForm<TFAtivacaoClienteWeb>(), nullptr);
    // An empty opener withdraws the screen, and the menu item of the registry already open must
    // hide without reopening it.
    RegistrarAbridor(QStringLiteral("ExibirAtivacaoClienteWeb"), {});
    EXPECT_FALSE(item->isVisible());
    // Registration outlives the test, so the opener is put back for whatever runs next.
    RegistrarAtivacaoClienteWeb();
}

} // namespace ativacaoTestes
