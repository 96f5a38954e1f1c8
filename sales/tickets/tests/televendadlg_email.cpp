// The client e-mail dialog: the address check as one table, and the dialog offscreen over a
// screen of the test's own (no client refused before it opens; a blank, invalid or unchanged new
// e-mail refused with the dialog kept; a new one handed to the screen trimmed and in lower case).

#include "televendadlg_apoio.h"

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "uAlpTelevendaClienteEmailDlg.h"

#include <QLineEdit>

namespace televendaDlg {
namespace {

using kyforms::Erro;

TEST(EmailTelevenda, AVerificacaoDoEndereco)
{
    const struct {
        const char* email;
        bool valido;
    } casos[] = {
        {"a@bc.d", true},       // one before the at sign, two between it and the first full stop
        {"a@b.cd", false},      // one between them
        {"@bc.d", false},       // nothing before the at sign
        {"ab@", false},         // nothing after it
        {"ab@cd", false},       // no full stop after it
        {"ab.c@de", false},     // the full stop before the at sign does not count
        {"  x@yz.com  ", true}, // trimmed first
        {"Maria.Lima@Empresa.com.br", true},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TFAlpTelevendaClienteEmailDlg::EmailValido(QString::fromLatin1(c.email)), c.valido) << c.email;
}

// The tele-sale screen as the dialog sees it.
class TelaTeste : public ITelevendaClienteEmail {
public:
    QString ClienteEmail() const override { return email; }
    int ClienteId() const override { return cliente; }
    bool EmInclusao() const override { return false; }
    void AtualizarClienteEmail(const QString& e) override { atualizados << e; }

    QString email = QStringLiteral("Jose@Exemplo.com.br");
    int cliente = 41;
    QStringList atualizados;
};

class ClienteEmailTest : public DialogosTest {};

TEST_F(ClienteEmailTest, SemClienteNemAbre)
{
    TelaTeste tela;
    tela.cliente = 0;
    EXPECT_EQ(Erro([&] { ExecutarClienteEmailDlg(tela); }), QStringLiteral("Está faltando o registro principal."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ClienteEmailTest, AsRecusasMantemODialogoEOkEntregaONovoEmail)
{
    kyforms::Mensagens mensagens;
    TelaTeste tela;
    NoDialogo<TFAlpTelevendaClienteEmailDlg>([&](TFAlpTelevendaClienteEmailDlg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cadastro e manutenção do e-mail do cliente"));
        EXPECT_EQ(d->pagMestre->subtitle(), QStringLiteral("Informe o novo e-mail e clique em Ok para confirmar."));
        EXPECT_EQ(d->edtEmailAnterior->Editor()->text(), QStringLiteral("jose@exemplo.com.br"));
        EXPECT_TRUE(d->edtEmailAnterior->ReadOnly());
        auto digitar = [d](const char* texto) {
            d->cdsEmail->EnsureEditing();
            d->cdsEmail->FieldByName("EmailNovo").setText(QString::fromUtf8(texto));
        };

        EXPECT_TRUE(OkMantemAberto(d));
        EXPECT_EQ(Erro([&] { digitar("j@x.com"); }), QStringLiteral("E-mail inválido."))
            << "checked when the edit is left";
        digitar("  JOSE@exemplo.COM.br ");
        EXPECT_TRUE(OkMantemAberto(d)) << "only the letter case changed";
        digitar("  Jose.Silva@Exemplo.com ");
        EXPECT_FALSE(OkMantemAberto(d));
    });
    EXPECT_TRUE(ExecutarClienteEmailDlg(tela));
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, (QStringList{QStringLiteral("O campo 'E-mail novo' não pode ficar em branco."),
                                            QStringLiteral("O E-mail novo deve ser diferente do E-mail anterior.")}));
    EXPECT_EQ(tela.atualizados, QStringList{QStringLiteral("jose.silva@exemplo.com")});

    NoDialogo<TFAlpTelevendaClienteEmailDlg>([&](TFAlpTelevendaClienteEmailDlg* d) {
        d->cdsEmail->FieldByName("EmailNovo").setText(QStringLiteral("outro@exemplo.com"));
        d->setModalResult(mrCancel);
    });
    EXPECT_FALSE(ExecutarClienteEmailDlg(tela));
    EXPECT_EQ(tela.atualizados.size(), 1) << "Cancel hands nothing over";
}

} // namespace
} // namespace televendaDlg
