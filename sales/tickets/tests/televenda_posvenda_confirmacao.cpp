// A tele-sale's confirmation from its finish button with the card-terminal simulator: the checks in
// order before the program is called, the tele-sale confirmed and numbered with its validity pushed,
// the success box, the purchase e-mail queued (or offered without a client e-mail, or failing
// without undoing anything) and the receipt printed; a program that leaves no settlement, or an
// older settlement alone, confirms nothing.

#include "televenda_posvenda_apoio.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace televendaTeste {
namespace {

class ConfirmacaoTelevendaTest : public PosVendaTelevendaTest {
protected:
    void SetUp() override
    {
        PosVendaTelevendaTest::SetUp();
        exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('AntifraudeTelevenda', 'N'),"
                             " ('EmailRemetenteTelevenda', 'televenda@operador-demo.com.br'),"
                             " ('EmpresaNomeEmail', 'Viação Demonstração'), ('EmpresaSloganEmail', 'Boa viagem'),"
                             " ('EmpresaLogoEmail', 'https://operador-demo.com.br/logo.png')")});
    }
    void TearDown() override
    {
        exec({QStringLiteral("DROP TRIGGER IF EXISTS TelevendaFalhaEmail")});
        PosVendaTelevendaTest::TearDown();
    }

    // A pending tele-sale of JOSÉ (41) with one line of tickets on trip 1 at that fare.
    int pendente(const char* tarifa = "80")
    {
        const int id = televenda(valores({{"Pessoa_Id_Cliente", "41"}}));
        linha(id, {{QStringLiteral("Tarifa"), QString::fromLatin1(tarifa)}});
        return id;
    }
    static void confirmar(TFAlpTeleVenda* f)
    {
        f->Assistente->clickButton(WizardButtonKind::Finish);
        kyforms::Processar();
    }
    QString situacao(int Alp_Id)
    {
        return lista(QStringLiteral("SELECT CONCAT_WS('/', Confirmada, IFNULL(Numero, '-'), DataValidade) FROM Alp"
                                    " WHERE Id = %1")
                         .arg(Alp_Id));
    }
    QString emails() { return lista(QStringLiteral("SELECT CONCAT_WS('/', Destinatario, Assunto) FROM EnviarEmail")); }
};

// Kills the screen's connection once the card program was called: the program records its call
// first and then waits its delay, so the screen's next statement after it meets a lost connection.
class MatarAoChamarPrograma {
public:
    MatarAoChamarPrograma(const SimuladorTEFTeste& tef, unsigned long conexao)
        : m_fio([this, &tef, conexao] {
              auto raiz = KyTestDb::instance().connect();
              for (int i = 0; i < 1000 && !m_parar; ++i) {
                  if (!tef.Chamadas().isEmpty()) {
                      KyExecSQL(*raiz, QStringLiteral("KILL CONNECTION ") + QString::number(conexao));
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~MatarAoChamarPrograma()
    {
        m_parar = true;
        m_fio.join();
    }

private:
    std::atomic<bool> m_parar{false};
    std::thread m_fio;
};

TEST_F(ConfirmacaoTelevendaTest, TheChecksRefuseInTheirOrderBeforeTheCardProgramIsCalled)
{
    struct Caso {
        const char* nome;
        std::function<int()> montar;
        QString erro;
    };
    const Caso casos[] = {
        {"the desk's blocking right",
         [&] {
             direito("actBloquearTelevendaQBXTS", true);
             return pendente();
         },
         televenda::SBloqueadoPDV},
        {"refunded", [&] { return devolvida(); }, alpModelo::STelevendaDevolvida},
        {"confirmed", [&] { return vendida(); }, alpModelo::STelevendaConfirmada},
        {"no line", [&] { return televenda(); }, televenda::SSemItinerario},
        {"a cent above the limit", [&] { return pendente("500.01"); },
         televenda::SLimiteConfirmacao + QStringLiteral("500,00")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = c.montar();
        EXPECT_EQ(Erro([&] { televenda::VerificarConfirmacao(alpModelo::LerAlp(dm.Connection, id)); }), c.erro);
        direito("actBloquearTelevendaQBXTS", false);
    }
    // The limit itself passes.
    const int limite = pendente("500");
    EXPECT_EQ(Erro([&] { televenda::VerificarConfirmacao(alpModelo::LerAlp(dm.Connection, limite)); }), std::nullopt);

    // From the screen a refused check calls nothing.
    kyforms::Mensagens mensagens;
    TFAlpTeleVenda* f = tela(pendente("500.01"));
    confirmar(f);
    EXPECT_EQ(mensagens.erros, QStringList{televenda::SLimiteConfirmacao + QStringLiteral("500,00")});
    EXPECT_TRUE(tef.Chamadas().isEmpty());
}

TEST_F(ConfirmacaoTelevendaTest, TheFinishButtonConfirmsNumbersPushesTheValidityMailsAndPrints)
{
    kyforms::Mensagens mensagens;
    exec({QStringLiteral("UPDATE Pessoa SET Email = 'Jose@Exemplo.com.br' WHERE Id = 41")});
    vendida(); // number 7
    const int id = pendente();
    TFAlpTeleVenda* f = tela(id);
    f->Assistente->setActivePage(f->pagItinerario);
    Janelas janelas;
    janelas.imprimir();
    confirmar(f);
    EXPECT_EQ(mensagens.erros, QStringList());
    ASSERT_EQ(tef.Chamadas().size(), 1);
    EXPECT_EQ(tef.Chamadas().first().last(), QStringLiteral("Televenda;Confirmação;%1").arg(id));
    // The next number; trip 1 leaves on 10/03/2031, beyond the term: valid until the day after.
    EXPECT_EQ(situacao(id), QStringLiteral("1/8/2031-03-11"));
    EXPECT_EQ(mensagens.textos, QStringList{televenda::STelevendaConfirmadaSucesso});
    EXPECT_EQ(emails(), QStringLiteral("jose@exemplo.com.br/Compra via televenda nº 8"));
    ASSERT_EQ(janelas.impressoes.size(), 1);
    EXPECT_TRUE(janelas.impressoes.first().startsWith(QStringLiteral("149|Alp_Id=%1|").arg(id)))
        << janelas.impressoes.first().toStdString();
    // The screen shows the confirmed tele-sale on its main page.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_EQ(campo(f, "Confirmada"), QStringLiteral("1"));
}

TEST_F(ConfirmacaoTelevendaTest, WithoutAClientEMailTheOfferDeclinedQueuesNothingAndTheReceiptStillPrints)
{
    kyforms::Mensagens mensagens;
    exec({QStringLiteral("UPDATE Pessoa SET Email = NULL WHERE Id = 41")});
    const int id = pendente();
    TFAlpTeleVenda* f = tela(id);
    Janelas janelas;
    janelas.imprimir();
    mensagens.respostas = {mrOk, mrNo};
    confirmar(f);
    EXPECT_EQ(mensagens.erros, QStringList());
    EXPECT_EQ(mensagens.textos, (QStringList{televenda::STelevendaConfirmadaSucesso, televenda::SEmailNaoCadastrado}));
    EXPECT_EQ(emails(), QString());
    EXPECT_EQ(janelas.impressoes.size(), 1);
    EXPECT_EQ(situacao(id).left(2), QStringLiteral("1/"));
}

TEST_F(ConfirmacaoTelevendaTest, AnEMailThatFailsIsShownAndTheConfirmationAndReceiptStand)
{
    kyforms::Mensagens mensagens;
    exec({QStringLiteral("UPDATE Pessoa SET Email = 'jose@exemplo.com.br' WHERE Id = 41"),
          QStringLiteral("CREATE TRIGGER TelevendaFalhaEmail BEFORE INSERT ON EnviarEmail FOR EACH ROW"
                         " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'fila de teste fora'")});
    const int id = pendente();
    TFAlpTeleVenda* f = tela(id);
    Janelas janelas;
    janelas.imprimir();
    confirmar(f);
    EXPECT_EQ(mensagens.erros, QStringList());
    ASSERT_EQ(mensagens.textos.size(), 2);
    EXPECT_EQ(mensagens.textos.first(), televenda::STelevendaConfirmadaSucesso);
    EXPECT_TRUE(mensagens.textos.last().contains(QStringLiteral("fila de teste fora")))
        << mensagens.textos.last().toStdString();
    EXPECT_EQ(situacao(id), QStringLiteral("1/0/2031-03-11"));
    EXPECT_EQ(janelas.impressoes.size(), 1);
    EXPECT_FALSE(dm.Connection.InTransaction());
}

// The screen's connection killed after the card program confirmed the tele-sale, at each of its
// steps: the connection is opened again and every step is done once, with the screen's own box and no
// server text shown; the tele-sale is left with nothing to do.
TEST_F(ConfirmacaoTelevendaTest, AConnectionLostAfterTheCardProgramLeavesNoStepUndone)
{
    exec({QStringLiteral("UPDATE Pessoa SET Email = 'jose@exemplo.com.br' WHERE Id = 41")});
    auto raiz = KyTestDb::instance().connect();
    const auto matar = [&] {
        KyExecSQL(*raiz, QStringLiteral("KILL CONNECTION ") + QString::number(dm.Connection.ThreadId()));
    };
    struct Caso {
        const char* nome;
        // Killed when the program is called (it runs with the screen's connection already gone) or
        // when the screen shows that box.
        QString caixa;
    };
    const Caso casos[] = {
        {"while the card program runs", QString()},
        {"at the success box", televenda::STelevendaConfirmadaSucesso},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec({QStringLiteral("DELETE FROM EnviarEmail")});
        kyforms::Mensagens mensagens;
        const int id = pendente();
        TFAlpTeleVenda* f = tela(id);
        programa(c.caixa.isEmpty() ? QStringLiteral("--atraso=500") : QString());
        std::optional<MatarAoChamarPrograma> matador;
        if (c.caixa.isEmpty())
            matador.emplace(tef, dm.Connection.ThreadId());
        QStringList caixas;
        KyMessageResponder responder([&](KyMessage& m) {
            caixas << m.text;
            if (m.text == c.caixa)
                matar();
            return int(mrOk);
        });
        Janelas janelas;
        janelas.imprimir();
        confirmar(f);
        matador.reset();
        EXPECT_EQ(mensagens.erros, QStringList());
        EXPECT_EQ(caixas, QStringList{televenda::STelevendaConfirmadaSucesso});
        EXPECT_TRUE(situacao(id).startsWith(QStringLiteral("1/"))) << situacao(id).toStdString();
        EXPECT_TRUE(situacao(id).endsWith(QStringLiteral("/2031-03-11"))) << "the validity pushed";
        EXPECT_EQ(emails().count(QLatin1Char('|')), 0);
        EXPECT_TRUE(emails().startsWith(QStringLiteral("jose@exemplo.com.br/")));
        EXPECT_EQ(janelas.impressoes.size(), 1);
        EXPECT_EQ(numero(QStringLiteral("SELECT ConclusaoPendente FROM Alp WHERE Id = %1").arg(id)), 0);
        f->close();
        kyforms::Processar();
    }
}

// The server out of reach when the screen's connection was lost after the program: the error is
// shown and the tele-sale, confirmed by the program, keeps its steps to do. Shown again, the screen
// does them: the screen's own box, the e-mail and the receipt.
TEST_F(ConfirmacaoTelevendaTest, StepsALostConnectionCutShortRunWhenTheTeleSaleIsShownAgain)
{
    exec({QStringLiteral("UPDATE Pessoa SET Email = 'jose@exemplo.com.br' WHERE Id = 41")});
    const SqlConnectionParams servidor = dm.Connection.params();
    kyforms::Mensagens mensagens;
    const int id = pendente();
    TFAlpTeleVenda* f = tela(id);
    programa(QStringLiteral("--atraso=500"));
    // The connection is opened again on this address, where no server answers.
    SqlConnectionParams fora = servidor;
    fora.port = 1;
    dm.Connection.setParams(fora);
    {
        Janelas janelas;
        janelas.imprimir();
        MatarAoChamarPrograma matador(tef, dm.Connection.ThreadId());
        confirmar(f);
        EXPECT_EQ(mensagens.erros.size(), 1);
        EXPECT_TRUE(janelas.impressoes.isEmpty());
    }
    dm.Connection.setParams(servidor);
    dm.Connection.Reconnect();
    EXPECT_EQ(numero(QStringLiteral("SELECT CONCAT(Confirmada, ConclusaoPendente) FROM Alp WHERE Id = %1").arg(id)),
              11);
    EXPECT_EQ(emails(), QString());

    mensagens.erros.clear();
    mensagens.textos.clear();
    Janelas janelas;
    janelas.imprimir();
    tela(id);
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    EXPECT_EQ(mensagens.textos, QStringList{televenda::STelevendaConfirmadaSucesso});
    EXPECT_TRUE(emails().startsWith(QStringLiteral("jose@exemplo.com.br/")));
    EXPECT_EQ(janelas.impressoes.size(), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT ConclusaoPendente FROM Alp WHERE Id = %1").arg(id)), 0);
}

TEST_F(ConfirmacaoTelevendaTest, NoSettlementOrAnOlderOneAloneConfirmsNothing)
{
    kyforms::Mensagens mensagens;
    programa(QStringLiteral("--acao=omitir"));
    const int id = pendente();
    const QString antes = situacao(id);
    TFAlpTeleVenda* f = tela(id);
    Janelas janelas;
    confirmar(f);
    EXPECT_EQ(mensagens.erros, QStringList{PagamentoTEF::SProblemaConfirmarTelevenda});
    EXPECT_EQ(tef.Chamadas().size(), 1);
    EXPECT_EQ(situacao(id), antes);
    EXPECT_TRUE(janelas.impressoes.isEmpty());
    EXPECT_EQ(emails(), QString());

    // A settlement from before the tele-sale was set back to pending: neither with the program not
    // run nor with a run that left the tele-sale pending.
    acerto(id, "5566");
    for (bool executado : {false, true}) {
        SCOPED_TRACE(executado);
        EXPECT_EQ(Erro([&] { televenda::ConcluirConfirmacao(dm.Connection, id, executado); }),
                  PagamentoTEF::SProblemaConfirmarTelevenda);
        EXPECT_EQ(situacao(id), antes);
    }
}

} // namespace
} // namespace televendaTeste
