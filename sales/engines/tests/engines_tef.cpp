// The payment step of a sale handing over to the card-terminal simulator of tools/, which
// writes, omits or delays the sale's settlement row as its arguments tell it.

#include "engines_support.h"

#include "KyMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>

namespace {

// Answers each "Forma de pagamento" window in turn: an option index to choose it, -1 to cancel.
// Windows beyond the script are cancelled, so a loop that does not end fails instead of hanging.
class FormaPagamento {
public:
    // A modal window blocks the code that opened it, so the answers come from a timer, which keeps
    // firing in the window's own event loop.
    explicit FormaPagamento(std::deque<int> escolhas) : m_escolhas(std::move(escolhas))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Message boxes are passed over; they have their own responder. The property marks a
            // window already answered, so a later tick cannot spend the next answer on it.
            if (!w || !w->isVisible() || w->property("respondida").toBool()
                || w->windowTitle() != QStringLiteral("Forma de pagamento"))
                return;
            // Set before any click, because a click can run the event loop and let the timer in
            // again.
            w->setProperty("respondida", true);
            ++m_janelas;
            const int escolha = m_escolhas.empty() ? -1 : m_escolhas.front();
            if (!m_escolhas.empty())
                m_escolhas.pop_front();
            EXPECT_EQ(w->findChildren<QRadioButton*>().size(), 2);
            if (escolha < 0) {
                w->reject();
                return;
            }
            EXPECT_EQ(w->findChildren<QRadioButton*>()[0]->text(), QStringLiteral("Dinheiro"));
            EXPECT_EQ(w->findChildren<QRadioButton*>()[1]->text(), QStringLiteral("Outras formas"));
            w->findChildren<QRadioButton*>()[escolha]->click();
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            closeIfOpen(*w);
        });
        m_timer.start(5);
    }
    int janelas() const { return m_janelas; }

private:
    // Ends a window that stayed open after OK, so the payment step returns and the test fails
    // instead of hanging.
    static void closeIfOpen(QDialog& d)
    {
        if (d.isVisible())
            d.done(-1);
    }
    std::deque<int> m_escolhas;
    QTimer m_timer;
    int m_janelas = 0;
};

class TEFTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        // The simulator reads the connection from a settings file, its password in the form
        // earlier installations wrote (the test's own protection key is not the simulator's).
        ASSERT_TRUE(pasta.isValid());
        ini = pasta.filePath(QStringLiteral("tef.ini"));
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The password is written as the upper-case hexadecimal of its Latin-1 bytes: "az" would
        // become 617A.
        f.write(QStringLiteral(
                    "[ConfigPadrao]\nSQLServidorPadrao=%1\nSQLPortaPadrao=%2\nSQLBancoPadrao=%3\nSQLUsuarioPadrao=%4\n"
                    "SQLSenhaPadrao=%5\n")
                    .arg(p.host)
                    .arg(p.port)
                    .arg(p.database, p.user, QString::fromLatin1(p.password.toLatin1().toHex().toUpper()))
                    .toUtf8());
        // Closing writes the buffered text out, so the file is complete before another process
        // opens it.
        f.close();
        venda = dm.GravarVenda(QStringLiteral("Passagem"), 2, 31);
    }

    // Stores the command line in the parameter the payment step starts the program from. The
    // spaces at both ends are deliberate: the step has to work with a value padded like this.
    void programa(const QString& opcoes,
                  const QString& caminho = KyTestDb::buildDir() + QStringLiteral("/tools/ky-tef-simulador"))
    {
        exec({QStringLiteral("UPDATE Parametro SET Valor = '  %1 --config=%2 %3 ' WHERE Nome = 'SistemaConfPassagem'")
                  .arg(caminho, ini, opcoes)});
    }

    int confirmada()
    {
        return numero(QStringLiteral("SELECT Confirmada FROM Venda WHERE Id = ") + QString::number(venda));
    }
    int acertos()
    {
        return numero(QStringLiteral("SELECT COUNT(*) FROM VendaAcertoTEF WHERE Venda_Id = ") + QString::number(venda));
    }

    // Runs the payment step; the boxes are answered Yes to calling the program, and recorded.
    QString pagar(std::deque<int> escolhas, QStringList& caixas, int respostaChamar = mrYes)
    {
        // Both helpers must exist before the step starts, since it blocks until its windows and
        // boxes are answered. The result is empty on success and "<abort>" after a cancelled
        // window. Texts are appended to caixas, so a test that pays twice clears it in between.
        FormaPagamento forma(std::move(escolhas));
        KyMessageResponder respostas([&](KyMessage& m) {
            caixas << m.text;
            return m.type == mtConfirmation ? respostaChamar : mrOk;
        });
        return erroDe([&] { dm.ConfirmarVendaSitef(venda); });
    }

    QTemporaryDir pasta;
    QString ini;
    int venda = 0;
};

const QString SPergunta = QStringLiteral("Deseja chamar o programa de recebimento agora?");

bool naoConcluida(const QString& texto)
{
    return texto.startsWith(QStringLiteral("não foi possível concluir a operação!"))
           && texto.contains(QStringLiteral("tente novamente."));
}

TEST_F(TEFTest, CashConfirmsTheSaleAtOnce)
{
    QStringList caixas;
    // No program is set up here: cash must confirm the sale without one and without a single box.
    EXPECT_EQ(pagar({0}, caixas), QString());
    EXPECT_EQ(confirmada(), 1);
    EXPECT_TRUE(caixas.isEmpty());
}

TEST_F(TEFTest, TheProgramsSettlementRowConfirmsTheSale)
{
    programa(QStringLiteral("--acao=gravar"));
    QStringList caixas;
    EXPECT_EQ(pagar({1}, caixas), QString());
    EXPECT_EQ(caixas, QStringList{SPergunta});
    EXPECT_EQ(acertos(), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT Operacao FROM VendaAcertoTEF")), QStringLiteral("Confirmação"));
    EXPECT_EQ(confirmada(), 1);
}

TEST_F(TEFTest, ADelayedSettlementIsWaitedFor)
{
    programa(QStringLiteral("--acao=gravar --atraso=400"));
    QStringList caixas;
    // One answer is scripted, so giving up early would open a second window, which is cancelled
    // and returns "<abort>".
    EXPECT_EQ(pagar({1}, caixas), QString());
    EXPECT_EQ(confirmada(), 1);
}

TEST_F(TEFTest, WithoutASettlementTheStepAsksAgainAndCancelLeavesTheSaleOpen)
{
    programa(QStringLiteral("--acao=omitir"));
    QStringList caixas;
    // Two attempts and then a cancel. Each attempt shows the question and then the failure, which
    // makes four boxes, with the failures at 1 and 3.
    EXPECT_EQ(pagar({1, 1, -1}, caixas), QStringLiteral("<abort>"));
    ASSERT_EQ(caixas.size(), 4);
    EXPECT_EQ(caixas[0], SPergunta);
    EXPECT_TRUE(naoConcluida(caixas[1])) << caixas[1].toStdString();
    EXPECT_TRUE(naoConcluida(caixas[3]));
    EXPECT_EQ(acertos(), 0);
    EXPECT_EQ(confirmada(), 0);
    // Cancelling keeps the sale, and the search for an open one finds the same Id.
    EXPECT_EQ(dm.VerificarVendaAberta(QStringLiteral("Passagem"), QStringLiteral("0002"), 31), venda)
        << "to be resumed";

    // The second time the program is paid.
    programa(QStringLiteral("--acao=gravar"));
    caixas.clear();
    EXPECT_EQ(pagar({1}, caixas), QString());
    EXPECT_EQ(confirmada(), 1);
}

TEST_F(TEFTest, AProgramThatCannotStartOrIsNotCalledLeavesNoSettlement)
{
    // The path lies in the test's own temporary folder, where no such file was created.
    programa(QStringLiteral("--acao=gravar"), pasta.filePath(QStringLiteral("nao-existe")));
    QStringList caixas;
    EXPECT_EQ(pagar({1, 0}, caixas), QString());
    // The failed start is told first, then the sale not concluded.
    ASSERT_EQ(caixas.size(), 3) << caixas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(caixas[1].startsWith(QStringLiteral("Não foi possível criar o processo.\r")))
        << caixas[1].toStdString();
    EXPECT_TRUE(naoConcluida(caixas[2]));
    EXPECT_EQ(confirmada(), 1) << "paid in cash the second time";

    // The first sale is confirmed by now, so a new one is needed; the counting helpers follow
    // venda to it.
    venda = dm.GravarVenda(QStringLiteral("Passagem"), 2, 31);
    programa(QStringLiteral("--acao=gravar"));
    caixas.clear();
    // Answering No still leads to the message that the sale was not concluded, hence two boxes,
    // and the window that follows is cancelled.
    EXPECT_EQ(pagar({1, -1}, caixas, mrNo), QStringLiteral("<abort>"));
    EXPECT_EQ(caixas.size(), 2);
    EXPECT_EQ(acertos(), 0) << "the program was not called";
    EXPECT_EQ(confirmada(), 0);
}

} // namespace
