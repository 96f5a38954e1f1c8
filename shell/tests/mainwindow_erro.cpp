/*
 * Checks how an exception becomes the text and the box a user sees: TraduzirMensagemErro rewrites
 * a message, TErro::Traduzir applies it to an exception, and TErro::TratarErro shows the result.
 * The fixture gives a fresh TErro a connection to the test database, where TraducaoFK has a row
 * for one constraint, so a foreign key message can be tried with and without a translation. Boxes
 * are answered and recorded by a KyMessageResponder, or by a whenModal callback where a key has to
 * reach the real box. The last case sends events through KyApplication::EntregarEvento, because an
 * exception leaving a slot must end in the same kind of box.
 */
#include "Exception.h"
#include "KyApplication.h"
#include "KyGuiTest.h"
#include "KyMessages.h"
#include "KyTestDb.h"
#include "SqlConnection.h"
#include "uErro.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace {

// %1 takes the constraint name. The text has no "SQL Error: " before it; cases that need the
// prefix add it themselves.
const QString FkSemPrefixo =
    QStringLiteral("Cannot add or update a child row: a foreign key constraint fails (`qbx`.`filho`, CONSTRAINT "
                   "`%1` FOREIGN KEY (`Pai_Id`) REFERENCES `pai` (`Id`))");

// Code 1452 and state 23000 go with every text, the duplicate-entry ones included, so the cases
// that translate those show that the wording decides and not the code. The exception's message is
// the text with "SQL Error: " before it, as AFailedLookUpShowsTheMessageAsItCame expects.
ESqlError sqlError(const QString& serverMessage)
{
    return ESqlError(1452, QStringLiteral("23000"), serverMessage);
}

// A TErro reading TraducaoFK on the private server, which holds a row for FK_Filho_Pai.
class ErroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            // The translations db/ seeds go too: the cases count on this one alone.
            "DELETE FROM TraducaoFK",
            "INSERT INTO TraducaoFK (Chave, Mestre, Detalhe) VALUES ('FK_Filho_Pai', 'Pai', 'Filho')",
        });
        conn = KyTestDb::instance().connect();
        erro = std::make_unique<TErro>();
        erro->setConnection(conn.get());
    }

    // Declared before erro and so destroyed after it, because erro is given only the raw pointer.
    std::unique_ptr<SqlConnection> conn;
    // A second TErro cannot be constructed while one exists, so this one has to go with its
    // fixture before the next case runs SetUp.
    std::unique_ptr<TErro> erro;
};

} // namespace

// Calls the translating function directly, with the database flag and the look-up as arguments, so
// both sets of rules can be tried without building exceptions.
TEST_F(ErroTest, TranslatesMessagesByKind)
{
    const auto fk = [](const char* nome) { return FkSemPrefixo.arg(QString::fromUtf8(nome)); };
    const TBuscaTraducaoFK busca = [&](const QString& chave) { return erro->BuscarTraducaoFK(chave); };
    // One message with its expected result. The expected Alterada is not stored, since it follows
    // from comparing esperada with mensagem.
    struct Case {
        bool banco;
        QString mensagem;
        QString esperada;
        // True for a constraint that has a name but no row in TraducaoFK, as FK_Sem_Linha. An
        // empty name gives false.
        bool semTraducaoFK;
    } cases[] = {
        {true, "SQL Error: Duplicate entry '5-7' for key 'PRIMARY'", "Entrada duplicada '5-7' para chave 'PRIMARY'",
         false},
        {true, "Duplicate entry 'x' for key 'UK_Nome'", "Entrada duplicada 'x' para chave 'UK_Nome'", false},
        // Both parts are needed, and only their first occurrences change.
        {true, "SQL Error: Duplicate entry 'for key' for key 'k'", "Entrada duplicada 'para chave' for key 'k'", false},
        {true, "SQL Error: Duplicate entry without a key", "Duplicate entry without a key", false},
        {true, "SQL Error: Table 'qbx.x' doesn't exist", "Table 'qbx.x' doesn't exist", false},
        {true, "SQL Error: " + fk("FK_Filho_Pai"), "Violação do relacionamento entre 'Pai' e 'Filho'.", false},
        {true, fk("FK_Filho_Pai"), "Violação do relacionamento entre 'Pai' e 'Filho'.", false},
        {true, "SQL Error: " + fk("FK_Sem_Linha"), fk("FK_Sem_Linha"), true},
        {true, "SQL Error: " + fk(""), fk(""), false},
        {true, "SQL Error: Key violation.", "Key violation.", false},
        {false, "Key violation.", "Registro duplicado.", false},
        {false, "KEY VIOLATION.", "Registro duplicado.", false},
        {false, "key Violation.", "Registro duplicado.", false},
        {false, "Key violation", "Key violation", false},
        {false, "Duplicate entry '5' for key 'PRIMARY'", "Duplicate entry '5' for key 'PRIMARY'", false},
        {false, "SQL Error: " + fk("FK_Filho_Pai"), "SQL Error: " + fk("FK_Filho_Pai"), false},
        {false, "", "", false},
        {false, "Control '' has no parent window", "", false},
        {true, "Control '' has no parent window", "", false},
        {false, "Control 'x' has no parent window", "Control 'x' has no parent window", false},
    };
    for (const Case& c : cases) {
        const TTraducaoErro r = TraduzirMensagemErro(c.mensagem, c.banco, busca);
        EXPECT_EQ(r.Mensagem, c.esperada) << qPrintable(c.mensagem);
        // Losing the prefix already counts as a change: with banco set, "SQL Error: Key
        // violation." becomes "Key violation.", so Alterada must be true although no word was
        // translated.
        EXPECT_EQ(r.Alterada, c.esperada != c.mensagem) << qPrintable(c.mensagem);
        EXPECT_EQ(r.SemTraducaoFK, c.semTraducaoFK) << qPrintable(c.mensagem);
    }
}

// The database rules apply to the driver's errors only; the last constraint name is kept.
TEST_F(ErroTest, TheDriversErrorsGetTheDatabaseRules)
{
    EXPECT_EQ(erro->Traduzir(sqlError("Duplicate entry '1' for key 'PRIMARY'")).Mensagem,
              "Entrada duplicada '1' para chave 'PRIMARY'");
    // The same text in an EDatabaseError stays as it is, so it is the type ESqlError that brings
    // in the database rules.
    EXPECT_EQ(erro->Traduzir(EDatabaseError("Duplicate entry '1' for key 'PRIMARY'")).Mensagem,
              "Duplicate entry '1' for key 'PRIMARY'");
    EXPECT_EQ(erro->Traduzir(std::runtime_error("Key violation.")).Mensagem, "Registro duplicado.");
    // None of the messages so far named a constraint.
    EXPECT_EQ(erro->NomeFK(), "");
    erro->Traduzir(sqlError(FkSemPrefixo.arg("FK_Sem_Linha")));
    EXPECT_EQ(erro->NomeFK(), "FK_Sem_Linha");
    erro->Traduzir(sqlError("Duplicate entry '1' for key 'PRIMARY'"));
    // NomeFK() alone therefore does not tell that the latest error was a foreign key one.
    EXPECT_EQ(erro->NomeFK(), "FK_Sem_Linha");
}

TEST_F(ErroTest, AFailedLookUpShowsTheMessageAsItCame)
{
    // The row for FK_Filho_Pai exists, but without a connection it cannot be read. Traduzir must
    // return normally all the same, or the user would lose the first error to a second one.
    erro->setConnection(nullptr);
    // The prefix stays here, unlike for a constraint that was looked up and has no row.
    const QString mensagem = "SQL Error: " + FkSemPrefixo.arg("FK_Filho_Pai");
    const TTraducaoErro r = erro->Traduzir(sqlError(FkSemPrefixo.arg("FK_Filho_Pai")));
    EXPECT_EQ(r.Mensagem, mensagem);
    EXPECT_FALSE(r.Alterada);
    // A look-up that failed is not the same as a row that is missing, so the flag stays false.
    EXPECT_FALSE(r.SemTraducaoFK);
}

TEST_F(ErroTest, ErrorsOfTheServerAreShownTranslatedInTheErrorBox)
{
    // Pai has to exist before Filho can refer to it, and its row 1 is what the second statement
    // below collides with.
    KyTestDb::instance().exec({
        "CREATE TABLE IF NOT EXISTS Pai (Id INT PRIMARY KEY) ENGINE=InnoDB",
        "CREATE TABLE IF NOT EXISTS Filho (Id INT PRIMARY KEY, Pai_Id INT NOT NULL, "
        "CONSTRAINT FK_Filho_Pai FOREIGN KEY (Pai_Id) REFERENCES Pai (Id)) ENGINE=InnoDB",
        "INSERT INTO Pai VALUES (1)",
    });
    KyMessageResponder responder{mrOk, mrOk};
    // The first statement refers to parent 99, which is not in Pai, and breaks the foreign key;
    // the second repeats the primary key 1.
    for (const char* sql : {"INSERT INTO Filho VALUES (1, 99)", "INSERT INTO Pai VALUES (1)"}) {
        try {
            conn->ExecuteDirect(QString::fromUtf8(sql));
            // Reached only when the server accepts the statement, which would leave nothing to
            // translate.
            ADD_FAILURE() << sql;
        } catch (const ESqlError& e) {
            erro->TratarErro(e);
        }
    }
    ASSERT_EQ(responder.shown().size(), 2);
    const KyMessage& box = responder.shown()[0];
    EXPECT_EQ(box.type, mtError);
    EXPECT_EQ(box.caption, "Erro");
    EXPECT_EQ(box.buttons, TMsgDlgButtons({mbOK}));
    EXPECT_FALSE(box.beep);
    EXPECT_EQ(box.text, "Violação do relacionamento entre 'Pai' e 'Filho'.");
    EXPECT_EQ(responder.shown()[1].text, "Entrada duplicada '1' para chave 'PRIMARY'");
    // The duplicate entry came second and left the name from the first error in place.
    EXPECT_EQ(erro->NomeFK(), "FK_Filho_Pai");
}

TEST_F(ErroTest, EmptyMessagesShowNoBox)
{
    KyMessageResponder responder{};
    erro->TratarErro(Exception(QString()));
    // The text is not empty when it is thrown; its translation is, and that is what suppresses the
    // box.
    erro->TratarErro(Exception("Control '' has no parent window"));
    erro->TratarErro(std::runtime_error(""));
    EXPECT_TRUE(responder.shown().isEmpty());
    // Shows that the responder does record a box, so the empty list above means that none was
    // shown.
    erro->TratarErro(std::runtime_error("falha de memória"));
    ASSERT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown()[0].text, "falha de memória");
}

// An empty result ends its operation as an error does, but its box is the information box; every
// other refusal keeps the error box.
TEST_F(ErroTest, AnEmptyResultIsToldAsInformation)
{
    KyMessageResponder responder{mrOk, mrOk, mrOk};
    // The same text goes out three ways, so only the exception raised can account for the
    // different boxes.
    for (const auto& lancar : std::initializer_list<std::function<void()>>{
             [] { RaiseInfo(QStringLiteral("Nenhum registro encontrado.")); },
             [] { throw EInformation(QStringLiteral("Nenhum registro encontrado.")); },
             [] { RaiseError(QStringLiteral("Nenhum registro encontrado.")); },
         }) {
        try {
            lancar();
            ADD_FAILURE() << "the operation goes on";
        } catch (const Exception& e) {
            erro->TratarErro(e);
        }
    }
    ASSERT_EQ(responder.shown().size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(responder.shown()[i].type, mtInformation) << i;
        EXPECT_EQ(responder.shown()[i].caption, MsgDlgCaption(mtInformation)) << i;
        EXPECT_EQ(responder.shown()[i].text, "Nenhum registro encontrado.") << i;
    }
    EXPECT_EQ(responder.shown()[2].type, mtError) << "a refusal raised as an error stays one";
    EXPECT_EQ(responder.shown()[2].caption, "Erro");
}

TEST_F(ErroTest, OnlyOneInstance)
{
    EXPECT_EQ(TErro::Instancia(), erro.get());
    try {
        // When the constructor throws, the destructor of segundo does not run, so Instancia() has
        // to be still the first object afterwards.
        TErro segundo;
        FAIL() << "a second instance was created";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "O objeto Erro já foi criado.");
    }
    EXPECT_EQ(TErro::Instancia(), erro.get());
    erro.reset();
    EXPECT_EQ(TErro::Instancia(), nullptr);
}

// F5 in the box of an untranslated foreign key opens the registry for the constraint, when the
// user may use its menu item.
TEST_F(ErroTest, F5RegistersTheConstraintWhenAllowed)
{
    // Captured by reference below, so changing it later changes the answer the next box gets.
    bool permitido = true;
    QStringList abertos;
    erro->PodeCadastrarTraducaoFK = [&] { return permitido; };
    erro->ExibirCadTraducaoFK = [&](const QString& chave) { abertos << chave; };
    const ESqlError semLinha = sqlError(FkSemPrefixo.arg("FK_Nova"));

    bool boxOpen = false;
    // Set before TratarErro(), which does not return while its box is open. This callback does not
    // press OK: F5 itself has to close the box.
    whenModal([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_F5);
        boxOpen = box->isVisible();
    });
    erro->TratarErro(semLinha);
    EXPECT_FALSE(boxOpen);
    EXPECT_EQ(abertos, QStringList{"FK_Nova"});

    // Without the right F5 does nothing; the box stays until OK.
    permitido = false;
    whenModal([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_F5);
        boxOpen = box->isVisible();
        // F5 left the box open, so OK must be clicked or TratarErro() would not return.
        box->findChild<QPushButton*>(MsgDlgButtonName(mbOK))->click();
    });
    erro->TratarErro(semLinha);
    EXPECT_TRUE(boxOpen);
    EXPECT_EQ(abertos.size(), 1);

    // A translated message does not offer F5.
    permitido = true;
    whenModal([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_F5);
        boxOpen = box->isVisible();
        box->findChild<QPushButton*>(MsgDlgButtonName(mbOK))->click();
    });
    erro->TratarErro(sqlError(FkSemPrefixo.arg("FK_Filho_Pai")));
    EXPECT_TRUE(boxOpen);
    // Still the one opening from the first box, although the user has the right again.
    EXPECT_EQ(abertos.size(), 1);
}

namespace {

// Emits `disparo` when it receives a user event, so a slot runs inside the event's delivery.
class Emissor : public QObject {
    Q_OBJECT
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            // A slot connected directly runs inside this emit, so its exception leaves event()
            // here and the return below is not reached.
            emit disparo();
            return true;
        }
        return QObject::event(e);
    }
signals:
    void disparo();
};

} // namespace

TEST_F(ErroTest, AnExceptionLeavingASlotEndsInOneErrorBox)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    Emissor emissor;
    int lancar = 0;
    // A connection to a lambda without a context object is direct. lancar is captured by reference
    // and picks what is thrown in each round.
    QObject::connect(&emissor, &Emissor::disparo, [&] {
        switch (lancar) {
        case 0: throw Exception("Operação recusada.");
        case 1: throw EAbort();
        case 2: throw sqlError("Duplicate entry '3' for key 'PRIMARY'");
        default: break;
        }
    });
    KyMessageResponder responder{mrOk, mrOk};
    for (lancar = 0; lancar < 4; ++lancar) {
        QEvent ev(QEvent::User);
        const bool delivered = KyApplication::EntregarEvento(*app, &emissor, &ev);
        // Only round 3 throws nothing, so only there does the true returned by Emissor::event()
        // come through.
        EXPECT_EQ(delivered, lancar == 3) << lancar;
    }
    // Three rounds threw but two boxes appeared: EAbort ends the operation silently.
    ASSERT_EQ(responder.shown().size(), 2);
    EXPECT_EQ(responder.shown()[0].text, "Operação recusada.");
    EXPECT_EQ(responder.shown()[0].type, mtError);
    EXPECT_EQ(responder.shown()[1].text, "Entrada duplicada '3' para chave 'PRIMARY'");
}

#include "mainwindow_erro.moc"
