/*
 * Checks the Portuguese texts the user meets: the dataset messages, the captions and buttons of
 * the program's own message boxes, Qt's standard buttons and the grid's settings. The translation
 * is state of the whole process, so the tests read it without a fixture. A box blocks its caller
 * until it closes, so a test that opens one first hands whenModal a handler, which copies the
 * texts to locals and closes the box. The expectations on those texts run after the call has
 * returned.
 */
#include "KyMessages.h"
#include "ResourceStrings.h"
#include "uTraducao.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include "KyGuiTest.h"

#include <functional>

namespace {

// Looks the button up by object name, which stays English ("No", "Cancel", "Help") while the text
// is translated. The search gives null when no button has the name, and the callers click the
// result unchecked.
QPushButton* buttonNamed(QWidget* box, const char* name)
{
    return box->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The texts keep their "&" accelerator marks and the order of findChildren, and the callers
// compare them as ordered lists.
QStringList buttonTexts(QWidget* box)
{
    QStringList texts;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        texts << b->text();
    return texts;
}

} // namespace

// The unit's initialization runs from the QApplication constructor: nothing is called here.
TEST(Traducao, DatasetMessagesArePortugueseAfterStart)
{
    EXPECT_EQ(resText(ResText::FieldRequired), QStringLiteral("O campo '%s' deve ter um valor"));
    EXPECT_EQ(resText(ResText::FieldReadOnly), QStringLiteral("O campo '%s' não pode ser modificado"));
    EXPECT_EQ(resText(ResText::FieldRangeError), QStringLiteral("O valor para o campo '%s' está fora de faixa"));
    // The placeholders belong to the comparison: three %s here, and one %s followed by two %d in
    // the size message below.
    EXPECT_EQ(resText(ResText::FieldTypeMismatch),
              QStringLiteral("Incompatibilidade de tipo para o campo '%s', esperando: %s atual: %s"));
    EXPECT_EQ(resText(ResText::FieldSizeMismatch),
              QStringLiteral("Tamanho incompatível para o campo '%s', esperando: %d atual: %d"));
    EXPECT_EQ(resText(ResText::InvalidVariantType),
              QStringLiteral("Tipo ou tamanho de variante inválido para o campo '%s'"));
    EXPECT_EQ(resText(ResText::MaskEditError),
              QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações"));
    EXPECT_EQ(resText(ResText::RecordChanged), QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

TEST(Traducao, ConfirmationShowsSimAndNao)
{
    InicializarTraducao(); // a second call changes nothing
    QString caption;
    QStringList texts;
    whenModal([&](QWidget* box) {
        caption = box->windowTitle();
        texts = buttonTexts(box);
        buttonNamed(box, "No")->click();
    });
    EXPECT_FALSE(ConfirmMsg(QStringLiteral("Excluir o registro?")));
    EXPECT_EQ(caption, QStringLiteral("Confirmação"));
    EXPECT_EQ(texts, (QStringList{"&Sim", "&Não"}));
}

TEST(Traducao, BoxCaptionsAndTheirButtons)
{
    const QStringList ok{"Ok"}, simNao{"&Sim", "&Não"};
    // The calls sit in std::function<void()>, so the answer of WarningConfirmMsg is dropped and
    // only the look of the box is tested.
    const struct {
        std::function<void()> show;
        const char* caption;
        QStringList buttons;
    } cases[] = {
        {[] { ErrorMsg(QStringLiteral("x")); }, "Erro", ok},
        {[] { WarningMsg(QStringLiteral("x")); }, "Aviso", ok},
        {[] { InfoMsg(QStringLiteral("x")); }, "Informação", ok},
        {[] { WarningConfirmMsg(QStringLiteral("x")); }, "Aviso", simNao},
    };
    for (const auto& c : cases) {
        QString caption;
        QStringList texts;
        whenModal([&](QWidget* box) {
            caption = box->windowTitle();
            texts = buttonTexts(box);
            box->close();
        });
        c.show();
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(texts, c.buttons) << c.caption;
    }
}

TEST(Traducao, EveryButtonOfTheMessageBoxes)
{
    QStringList texts;
    whenModal([&](QWidget* box) {
        texts = buttonTexts(box);
        buttonNamed(box, "Cancel")->click();
    });
    // The twelve texts must come out in the order the buttons are requested here. The click on
    // Cancel is what gives mrCancel.
    EXPECT_EQ(MessageDlgDef(QStringLiteral("x"), mtCustom,
                            {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
                             mbHelp, mbClose},
                            mbCancel),
              mrCancel);
    EXPECT_EQ(texts, (QStringList{"&Sim", "&Não", "Ok", "Cancelar", "&Abortar", "&Repetir", "&Ignorar", "&Todos",
                                  "N&ão para Todos", "Sim para &Todos", "&Ajuda", "&Fechar"}));
}

TEST(Traducao, HelpWithoutAHelpFile)
{
    QString notice;
    whenModal([&](QWidget* box) {
        // The second handler is armed before Help is clicked, since that click opens the notice
        // modally and returns only once it is closed. The handler closes the notice first and then
        // the box, which lets MessageDlgDef return.
        whenModal(
            [&](QWidget* help) {
                auto* label = help->findChild<QLabel*>(QStringLiteral("Message"));
                // Without a label the text is just "Ajuda|", so the comparison fails instead of a
                // null pointer being read.
                notice = help->windowTitle() + QLatin1Char('|') + (label ? label->text() : QString());
                help->close();
                box->close();
            },
            box);
        buttonNamed(box, "Help")->click();
    });
    MessageDlgDef(QStringLiteral("x"), mtInformation, {mbOK, mbHelp}, mbOK);
    EXPECT_EQ(notice, QStringLiteral("Ajuda|Não há arquivo de ajuda"));
}

TEST(Traducao, QtStandardButtonsOfARealBox)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pergunta"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No | QMessageBox::Help
                        | QMessageBox::Close | QMessageBox::Ignore | QMessageBox::Retry | QMessageBox::Abort
                        | QMessageBox::YesToAll | QMessageBox::NoToAll);
    // A set, because Qt arranges the buttons by platform and style rather than in the order of the
    // flags.
    QSet<QString> texts;
    whenModal([&](QWidget* shown) {
        for (QPushButton* b : shown->findChildren<QPushButton*>())
            texts << b->text();
        static_cast<QMessageBox*>(shown)->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(box.exec(), QMessageBox::Cancel);
    // Qt's box says "OK" and "Abortar" where the program's own box says "Ok" and "&Abortar".
    EXPECT_EQ(texts, (QSet<QString>{"OK", "Cancelar", "&Sim", "&Não", "&Ajuda", "&Fechar", "&Ignorar", "&Repetir",
                                    "Abortar", "Sim para &Todos", "N&ão para Todos"}));

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
}

TEST(Traducao, GridTextsByName)
{
    EXPECT_EQ(TextoGrid(QStringLiteral("Navigator.ConfirmDeleteMessage")), QStringLiteral("Excluir Registro ?"));
    EXPECT_EQ(TextoGrid(QStringLiteral("Navigator.Hints.PriorPageHint")), QStringLiteral("Retroceder %d registros"));
    EXPECT_EQ(TextoGrid(QStringLiteral("UserMessages.RecordViewExitWarning")),
              QStringLiteral("Alterações foram feitas. Você tem certeza que deseja desfazer as alterações ?"));
    EXPECT_EQ(TextoGrid(QStringLiteral("BtnOKCaption")), QStringLiteral("&OK"));
    // An unknown name gives a null string, which isNull tells apart from a setting whose text is
    // merely empty.
    EXPECT_TRUE(TextoGrid(QStringLiteral("Navigator.Nada")).isNull());
    // A repeated name collapses in the set, so two entries for one setting would leave it one
    // short of the list.
    QSet<QString> names;
    for (const TTextoGrid& t : TextosGrid())
        names << QString::fromLatin1(t.propriedade);
    EXPECT_EQ(names.size(), qsizetype(TextosGrid().size())) << "each setting once";
}
