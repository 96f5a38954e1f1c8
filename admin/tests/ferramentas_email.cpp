// The e-mail composer against the loopback SMTP peer: recipients split from one cell, the checks
// before anything is sent, one message per recipient with a refused one listed among the sent,
// "&Parar" in the middle of a run, and the body with its signature as the server receives it.

#include "EnvioEmail.h"
#include "KySmtpTestPeer.h"
#include "KyStdCtrls.h"
#include "ResourceStrings.h"
#include "uEnviarEmailDlg.h"

#include "ferramentas_apoio.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace emailTestes {

using namespace ferramentas;

// The result list as the tests read it: column 0 holds the recipient's name, 1 the address and 2
// the outcome, in row order.
QStringList resultado(const TFEnviarEmailDlg& d, int coluna)
{
    QStringList r;
    for (int i = 0; i < d.lvwResultado->topLevelItemCount(); ++i)
        r << d.lvwResultado->topLevelItem(i)->text(coluna);
    return r;
}

// Connects the dialog to the peer through the workstation's settings, with user 941 of the session
// as the sender. The members are built before SetUp, so the settings file is already the temporary
// one when the server and port are written.
class Email : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dm();
        KyTestDb::instance().reset();
        Usuario(941, QStringLiteral("Ana Remetente"));
        // Usuario() writes no address, and the sender's address in the messages comes from this
        // column.
        sql({QStringLiteral("UPDATE Usuarios SET Email = 'ana@operador-demo.com.br' WHERE IdUser = 941")});
        Sessao(941);
        GetConfigLocal().WriteString(ChaveConfigEmailServidor, QStringLiteral("127.0.0.1"));
        // The port is known once the peer exists, so it is read from the peer and not fixed.
        GetConfigLocal().WriteInteger(ChaveConfigEmailPorta, peer.port());
        dlg.reset(CreateForm<TFEnviarEmailDlg>());
    }
    void TearDown() override
    {
        // The dialog is destroyed while the peer and the temporary settings still exist; as
        // members they outlive TearDown.
        dlg.reset();
        LiberarForms();
    }

    EstacaoTemporaria estacao;
    KySmtpTestPeer peer{{.Recusados = {"recusado@exemplo.com.br"}}};
    std::unique_ptr<TFEnviarEmailDlg> dlg;
};

TEST(EnvioEmailRegras, DestinatariosDeUmaCelula)
{
    // The first cell mixes both separators and stray spaces and gives three addresses, the second
    // gives none and the third is left out by its false flag, so three remain in all.
    const std::vector<TEntradaDestinatario> entradas = {
        {QStringLiteral(" Equipe "), QStringLiteral("um@x.com.br, dois@x.com.br;tres@x.com.br ")},
        {QStringLiteral("Só separadores"), QStringLiteral(" ,; ;,")},
        {QStringLiteral("Desmarcado"), QStringLiteral("quatro@x.com.br"), false},
    };
    const auto d = ColetarDestinatarios(entradas);
    ASSERT_EQ(d.size(), 3u);
    for (const TKyEnderecoEmail& e : d)
        EXPECT_EQ(e.Nome, QStringLiteral("Equipe"));
    EXPECT_EQ(d[2].Endereco, QStringLiteral("tres@x.com.br"));
    // A cell of separators yields an empty list, not a recipient with an empty address.
    EXPECT_TRUE(ColetarDestinatarios({entradas[1]}).empty());
    EXPECT_EQ(CorpoComAssinatura(QStringLiteral("Oi"), QStringLiteral("Tramela")),
              QStringLiteral("Oi\n\n---\nTramela"));
}

TEST_F(Email, VerificacoesAntesDeConectar)
{
    Mensagens caixas;
    // The list has a row here, but its cell holds no address, so it counts as no recipient at all.
    dlg->AdicionarDestinatario(QStringLiteral("Ninguém"), QStringLiteral(" ;, "));
    auto e = Erro([&] { dlg->btnEnviarClick(); });
    EXPECT_EQ(e, QStringLiteral("Nenhum destinatário foi escolhido."));
    EXPECT_EQ(dlg->pgcPrincipal->currentWidget(), dlg->tabDestinatarios);

    // The checks run in a fixed order: recipients, subject, body, attachments. Each step repairs
    // just the fault reported before it, so the next check is the one that fails. The empty
    // recipient stays in the list and no longer matters.
    dlg->AdicionarDestinatario(QStringLiteral("Bia"), QStringLiteral("bia@exemplo.com.br"));
    dlg->edtAssunto->setText(QStringLiteral("   "));
    e = Erro([&] { dlg->btnEnviarClick(); });
    EXPECT_EQ(e, QStringLiteral("O campo 'Assunto' não pode ficar em branco."));
    EXPECT_EQ(dlg->pgcPrincipal->currentWidget(), dlg->tabMensagem);

    dlg->edtAssunto->setText(QStringLiteral("Aviso"));
    dlg->mmoMensagem->setPlainText(QStringLiteral(" \n\n  "));
    e = Erro([&] { dlg->btnEnviarClick(); });
    EXPECT_EQ(e, QStringLiteral("O campo 'Mensagem' não pode ficar em branco."));

    // An attachment gone from disk stops the send before any connection.
    dlg->mmoMensagem->setPlainText(QStringLiteral("Texto"));
    const QString arquivo = estacao.Arquivo(QStringLiteral("anexo.txt"));
    {
        // The inner block closes the file, so its 3000 bytes are on disk before the dialog reads
        // the size.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    dlg->AdicionarAnexo(arquivo);
    ASSERT_EQ(dlg->lvwAnexos->topLevelItemCount(), 1);
    // 3000 / 1024 is 2.93, so the size is cut down to whole kilobytes, not rounded.
    EXPECT_EQ(dlg->lvwAnexos->topLevelItem(0)->text(1), QStringLiteral("2 KB"));
    QFile::remove(arquivo);
    e = Erro([&] { dlg->btnEnviarClick(); });
    EXPECT_EQ(e, QStringLiteral("Arquivo não encontrado.\r\r") + arquivo);
    EXPECT_EQ(dlg->pgcPrincipal->currentWidget(), dlg->tabAnexos);
    // Four sends were refused so far and none of them reached the server.
    EXPECT_EQ(peer.conexoes(), 0);

    e = Erro([&] { dlg->btnConfigurarClick(); });
    EXPECT_EQ(e, QStringLiteral("Função não disponível"));
}

TEST_F(Email, UmaMensagemPorDestinatarioComRecusaNaLista)
{
    Mensagens caixas;
    dlg->AdicionarDestinatario(QStringLiteral("Carlos"),
                               QStringLiteral("carlos@exemplo.com.br, recusado@exemplo.com.br"));
    dlg->AdicionarDestinatario(QStringLiteral("Dora"), QStringLiteral("dora@exemplo.com.br"));
    dlg->edtAssunto->setText(QStringLiteral("  Reunião de agências "));
    // A line that starts with a dot must survive SMTP, where a lone dot ends the message and a
    // leading one is doubled in transit. The blank lines at the end are there to be trimmed.
    dlg->mmoMensagem->setPlainText(QStringLiteral("Linha um\n.linha com ponto\n\n\n"));
    dlg->btnEnviarClick();

    EXPECT_EQ(resultado(*dlg, 1),
              (QStringList{"carlos@exemplo.com.br", "recusado@exemplo.com.br", "dora@exemplo.com.br"}));
    const QStringList saidas = resultado(*dlg, 2);
    ASSERT_EQ(saidas.size(), 3);
    EXPECT_EQ(saidas[0], QStringLiteral("Mensagem enviada"));
    // The refusal fills its own row and does not stop the run: the address after it is still sent.
    EXPECT_TRUE(saidas[1].contains(QStringLiteral("recusou o destinatário"))) << saidas[1].toStdString();
    EXPECT_EQ(saidas[2], QStringLiteral("Mensagem enviada"));
    EXPECT_EQ(dlg->pgcPrincipal->currentWidget(), dlg->tabResultado);
    EXPECT_FALSE(dlg->Enviando());
    EXPECT_EQ(dlg->edtAssunto->Text(), QStringLiteral("Reunião de agências"));

    // One message each (the refusal ends its connection, the next one opens another), with the
    // body's lines and the signature.
    const auto recebidas = peer.mensagens();
    // Three rows but two messages: the refused address has no message, so recebidas[1] is Dora's
    // while her row is index 2.
    ASSERT_EQ(recebidas.size(), 2);
    EXPECT_LE(peer.conexoes(), 2);
    EXPECT_EQ(recebidas[0].De, QByteArray("ana@operador-demo.com.br"));
    EXPECT_EQ(recebidas[1].Para, QList<QByteArray>{"dora@exemplo.com.br"});
    const QByteArray& dados = recebidas[0].Dados;
    // The headers end at the first empty line; adding 4 skips its two CRLF pairs and leaves the
    // encoded body.
    const QString corpo = KyDecodificarQuotedPrintable(dados.mid(dados.indexOf("\r\n\r\n") + 4));
    // The three line breaks typed at the end shrink to the one blank line before the signature's
    // dashes, and the dot arrives single.
    EXPECT_EQ(corpo, QStringLiteral("Linha um\n.linha com ponto\n\n---\n") + ProgramTitle() + QStringLiteral("\n"));
    EXPECT_TRUE(dados.contains("From: Ana Remetente <ana@operador-demo.com.br>"));
    EXPECT_TRUE(dados.contains("To: Carlos <carlos@exemplo.com.br>"));
}

TEST_F(Email, PararNoTerceiroDeCinco)
{
    Mensagens caixas(mrYes);
    for (const char* nome : {"a", "b", "c", "d", "e"})
        dlg->AdicionarDestinatario(QString::fromLatin1(nome),
                                   QString::fromLatin1(nome) + QStringLiteral("@exemplo.com.br"));
    dlg->edtAssunto->setText(QStringLiteral("Lote"));
    dlg->mmoMensagem->setPlainText(QStringLiteral("Texto"));
    // The user presses "&Parar" while the third message goes out.
    QObject::connect(
        &peer, &KySmtpTestPeer::mensagemRecebida, dlg.get(),
        [this](int i) {
            if (i == 2)
                dlg->btnParar->click();
        },
        Qt::QueuedConnection);
    dlg->btnEnviarClick();
    // The message in progress is finished and listed; "d" and "e" are neither sent nor shown as
    // failed.
    EXPECT_EQ(resultado(*dlg, 0), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(peer.mensagens().size(), 3);
    EXPECT_TRUE(caixas.textos.contains(QStringLiteral("Cancelar o envio de e-mail?")));
}

TEST_F(Email, ServidorNaoConfiguradoNaoListaNada)
{
    Mensagens caixas;
    // The dialog was already created in SetUp, so the setting has to be read at the time of
    // sending.
    GetConfigLocal().WriteString(ChaveConfigEmailServidor, QString());
    dlg->AdicionarDestinatario(QStringLiteral("Bia"), QStringLiteral("bia@exemplo.com.br"));
    dlg->edtAssunto->setText(QStringLiteral("Aviso"));
    dlg->mmoMensagem->setPlainText(QStringLiteral("Texto"));
    const auto e = Erro([&] { dlg->btnEnviarClick(); });
    EXPECT_EQ(e, QStringLiteral("O servidor de e-mail não está configurado nesta estação."));
    EXPECT_EQ(dlg->lvwResultado->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg->Enviando());
    // A failed start must leave the dialog ready for another try.
    EXPECT_TRUE(dlg->btnEnviar->isEnabled());
}

} // namespace emailTestes
