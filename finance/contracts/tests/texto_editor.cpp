// The template editor offscreen: its tree offers the merge fields in their set order with groups
// that are not dragged, a name dropped on the text is placed as "<<<name>>>" where it falls (a list
// on a paragraph of its own), and the template saved in the database keeps its text and formats in
// RTF that the merge reads with the merge field intact. The find runs on from the selection with
// its options, the replace takes the first occurrence of the whole text, and the tool bar's
// formats, the colour, the alignment, the date and the full editor's changes reach the stored
// template; cut and copy follow the selection and the status bar counts the characters.

#include "KywwDBRichEdit.h"
#include "MarcadoresContrato.h"
#include "MesclaContrato.h"
#include "TextoRtf.h"
#include "uFatConEditorModeloContrato.h"

#include "FindDialog.h"
#include "KyZDataSet.h"

#include "financeiro_apoio.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace financeiro {
namespace {

using TextoEditor = FinanceiroTeste;

QTreeWidgetItem* achar(QTreeWidget& t, const QString& nome)
{
    const auto itens = t.findItems(nome, Qt::MatchExactly | Qt::MatchRecursive);
    return itens.isEmpty() ? nullptr : itens.first();
}

TEST_F(TextoEditor, MarcadorArrastadoEGravadoComoAMesclaLe)
{
    Exec(QStringLiteral("INSERT INTO ModeloContrato (Descricao, Tipo, Contrato) VALUES ('MODELO', 'Terceiros',"
                        " '{\\\\rtf1\\\\ansi{\\\\b Contrato}\\\\par N\\\\''ba \\\\par}')"));
    TFFatConEditorModeloContrato* f = ExibirFatConEditorModeloContrato();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->tvwMarcadores->topLevelItemCount(), 4);
    ASSERT_GE(f->tvwMarcadores->topLevelItem(0)->childCount(), 2);
    ASSERT_GE(f->tvwMarcadores->topLevelItem(0)->child(1)->childCount(), 8);
    ASSERT_GE(f->tvwMarcadores->topLevelItem(0)->child(1)->child(7)->childCount(), 8);
    EXPECT_EQ(f->tvwMarcadores->topLevelItem(0)->child(1)->child(7)->text(0),
              QStringLiteral("1.2.8.Endereco_Residencial"));
    EXPECT_EQ(f->tvwMarcadores->topLevelItem(0)->child(1)->child(7)->child(7)->text(0), QStringLiteral("1.2.8.8.UF"));
    QAbstractItemModel* modelo = f->tvwMarcadores->model();
    const auto mime = [&](const QString& nome) {
        QTreeWidgetItem* item = achar(*f->tvwMarcadores, nome);
        EXPECT_NE(item, nullptr) << nome.toStdString();
        return std::unique_ptr<QMimeData>(modelo->mimeData({f->tvwMarcadores->indexFromItem(item)}));
    };
    EXPECT_EQ(mime(QStringLiteral("1.2.Empresa")), nullptr) << "a group is not dragged";
    EXPECT_EQ(mime(QStringLiteral("2.2.Lista_Itinerarios"))->text(),
              QStringLiteral("\r\n<<<2.2.Lista_Itinerarios>>>\r\n\r\n\r\n"));

    // Dropped at the end of the second line.
    f->dsModelos->Edit();
    TKywwDBRichEdit& e = *f->rchContrato;
    QTextCursor fim(e.document());
    fim.movePosition(QTextCursor::End);
    fim.movePosition(QTextCursor::PreviousBlock);
    fim.movePosition(QTextCursor::EndOfBlock);
    const QPoint ponto = e.cursorRect(fim).center();
    const std::unique_ptr<QMimeData> numero = mime(QStringLiteral("1.1.Numero_Contrato"));
    QDragEnterEvent entra(ponto, Qt::CopyAction, numero.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &entra);
    QDragMoveEvent move(ponto, Qt::CopyAction, numero.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &move);
    QDropEvent solta(ponto, Qt::CopyAction, numero.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &solta);
    f->dsModelos->Post();

    const QString gravado = Texto(QStringLiteral("SELECT Contrato FROM ModeloContrato WHERE Descricao = 'MODELO'"));
    EXPECT_TRUE(gravado.startsWith(QStringLiteral("{\\rtf1"))) << gravado.toStdString();
    EXPECT_TRUE(gravado.contains(QStringLiteral("\\b"))) << "the bold title kept";
    EXPECT_EQ(TextoRtf(gravado).trimmed(), QStringLiteral("Contrato\nNº <<<1.1.Numero_Contrato>>>"));
    TValoresContrato v;
    v.Colunas = {{QStringLiteral("1.1.Numero_Contrato"), QStringLiteral("2026/15")}};
    EXPECT_EQ(TextoRtf(MesclarModelo(gravado, v)).trimmed(), QStringLiteral("Contrato\nNº 2026/15"));
}

class EditorComTexto : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO ModeloContrato (Descricao, Tipo, Contrato) VALUES ('MODELO', 'Terceiros',"
                            " '{\\\\rtf1\\\\ansi Contrato: o contrato e os CONTRATOS contratou.}')"));
        f = ExibirFatConEditorModeloContrato();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->rchContrato->toPlainText(), QStringLiteral("Contrato: o contrato e os CONTRATOS contratou."));
    }
    // The selection as "start+length", or "-" for none.
    QString selecao() const
    {
        const QTextCursor c = f->rchContrato->textCursor();
        return c.hasSelection()
                   ? QStringLiteral("%1+%2").arg(c.selectionStart()).arg(c.selectionEnd() - c.selectionStart())
                   : QStringLiteral("-");
    }
    void selecionar(int inicio, int fim)
    {
        QTextCursor c(f->rchContrato->document());
        c.setPosition(inicio);
        c.setPosition(fim, QTextCursor::KeepAnchor);
        f->rchContrato->setTextCursor(c);
    }
    QString gravado() const
    {
        return Texto(QStringLiteral("SELECT Contrato FROM ModeloContrato WHERE Descricao = 'MODELO'"));
    }
    TFFatConEditorModeloContrato* f = nullptr;
};

TEST_F(EditorComTexto, LocalizarSegueDaSelecaoComAsOpcoes)
{
    // Text: "Contrato: o contrato e os CONTRATOS contratou." (the words at 0, 12, 26 and 36).
    struct Caso {
        int inicio, fim; // the selection before (equal: none)
        const char* texto;
        bool maiusculas, inteira;
        const char* depois;
        bool achou;
    };
    const Caso casos[] = {
        {5, 5, "contrato", false, false, "0+8", true},    // no selection: from the start of the text
        {0, 8, "contrato", false, false, "12+8", true},   // from the end of the selection
        {12, 20, "contrato", false, false, "26+8", true}, // inside a longer word, in any case
        {26, 34, "contrato", false, false, "36+8", true},
        {12, 20, "contrato", false, true, "12+8", false}, // whole words only: none after the second
        {0, 1, "contrato", true, false, "12+8", true},    // the case kept: "Contrato" passed over
        {0, 8, "CONTRATO", true, false, "26+8", true},
        {26, 34, "xyz", false, false, "26+8", false}, // no match changes nothing
    };
    for (const Caso& c : casos) {
        selecionar(c.inicio, c.fim);
        EXPECT_EQ(f->Localizar(QString::fromLatin1(c.texto), c.maiusculas, c.inteira), c.achou)
            << c.texto << " from " << c.inicio;
        EXPECT_EQ(selecao(), QString::fromLatin1(c.depois)) << c.texto << " from " << c.inicio;
    }
}

TEST_F(EditorComTexto, SubstituirAPrimeiraDoTextoInteiro)
{
    kyforms::Mensagens mensagens;
    selecionar(40, 40);
    // The dialog's texts; "Cancelar" replaces nothing.
    const auto responder = [](const char* texto, const char* novo, bool substituir) {
        whenModal([=](QWidget* w) {
            auto* d = qobject_cast<TReplaceDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->setFindText(QString::fromLatin1(texto));
            d->setReplaceText(QString::fromLatin1(novo));
            d->findChild<QPushButton*>(substituir ? QStringLiteral("btnReplace") : QStringLiteral("btnCancel"))
                ->click();
            kyforms::Processar();
            closeIfOpen(*d);
        });
    };
    responder("contrat", "acord", false);
    f->mniSubstituirClick();
    EXPECT_EQ(f->dsModelos->State(), TDataSetState::dsBrowse) << "cancelled: the text not touched";
    responder("contrat", "acord", true);
    f->mniSubstituirClick();
    EXPECT_EQ(f->rchContrato->toPlainText(), QStringLiteral("acordo: o contrato e os CONTRATOS contratou."))
        << "the first of the whole text, in any case, though the caret stood after it";
    EXPECT_EQ(selecao(), QStringLiteral("-"));
    EXPECT_EQ(Erro([&] { f->Substituir(QStringLiteral("cláusula"), QStringLiteral("x")); }),
              QStringLiteral("A expressão \"cláusula\" não foi encontrada."));
    f->dsModelos->Post();
    EXPECT_EQ(TextoRtf(gravado()).trimmed(), QStringLiteral("acordo: o contrato e os CONTRATOS contratou."));
}

TEST_F(EditorComTexto, FormatosDaBarraChegamAoModeloGravado)
{
    TKywwDBRichEdit& e = *f->rchContrato;
    EXPECT_EQ(f->lblCaracteres->text(), QStringLiteral("46 car."));
    EXPECT_EQ(f->lblInsert->text(), QStringLiteral("Insert"));
    selecionar(3, 3);
    EXPECT_FALSE(f->actCopiar->isEnabled() || f->actRecortar->isEnabled()) << "nothing selected";
    EXPECT_TRUE(f->actEsquerda->isChecked());
    EXPECT_EQ(f->cbxTamanho->currentText(), QStringLiteral("12"));

    // "Contrato" bold at 20 points, the paragraph centred, while the dataset only browsed.
    selecionar(0, 8);
    EXPECT_TRUE(f->actCopiar->isEnabled() && f->actRecortar->isEnabled());
    f->actNegrito->trigger();
    EXPECT_EQ(f->dsModelos->State(), TDataSetState::dsEdit) << "a format puts the template in edit";
    f->cbxTamanho->setCurrentText(QStringLiteral("20"));
    f->cbxTamanhoChange();
    f->actCentralizar->trigger();
    selecionar(2, 2);
    EXPECT_TRUE(f->actNegrito->isChecked()) << "the caret in the bold word";
    EXPECT_EQ(f->cbxTamanho->currentText(), QStringLiteral("20"));
    EXPECT_TRUE(f->actCentralizar->isChecked() && !f->actEsquerda->isChecked() && !f->actDireita->isChecked());
    selecionar(12, 12);
    EXPECT_FALSE(f->actNegrito->isChecked());

    // The date at the end of the text; the Insert key switches to overwriting.
    QTextCursor fim(e.document());
    fim.movePosition(QTextCursor::End);
    e.setTextCursor(fim);
    f->InserirData();
    EXPECT_TRUE(
        e.toPlainText().endsWith(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                     .toString(QDate::currentDate(), QStringLiteral("dddd, d' de 'MMMM' de 'yyyy"))));
    EXPECT_EQ(f->lblCaracteres->text(), QString::number(e.toPlainText().length()) + QStringLiteral(" car."));
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(&e, &insert);
    EXPECT_TRUE(e.overwriteMode());
    EXPECT_EQ(f->lblInsert->text(), QString());
    f->dsModelos->Post();

    const QString rtf = gravado();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\qc"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs40"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\b"))) << rtf.toStdString();
    EXPECT_TRUE(TextoRtf(rtf).startsWith(QStringLiteral("Contrato: o contrato"))) << rtf.toStdString();

    // "Limpar" empties the text; cancelling the edit gives it back.
    f->Limpar();
    EXPECT_TRUE(e.toPlainText().isEmpty());
    f->dsModelos->Cancel();
    EXPECT_TRUE(e.toPlainText().startsWith(QStringLiteral("Contrato: o contrato")));
}

TEST_F(EditorComTexto, CorEEditorCompletoAplicadosAoTexto)
{
    // "Cores" on "contrato": the colour chosen in the dialog.
    selecionar(12, 20);
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->setCurrentColor(QColor(200, 0, 0));
        d->accept();
    });
    f->mniCoresClick();
    EXPECT_EQ(f->rchContrato->textCursor().charFormat().foreground().color(), QColor(200, 0, 0));

    // "Editar": the text changed in "Editor de Contratos" comes back on OK, and not on Cancelar.
    const auto editarCompleto = [](const QString& acrescimo, bool ok) {
        whenModal([=](QWidget* w) {
            ASSERT_EQ(w->windowTitle(), QStringLiteral("Editor de Contratos"));
            auto* texto = w->findChild<QTextEdit*>(QStringLiteral("rchEditorCompleto"));
            QTextCursor fim(texto->document());
            fim.movePosition(QTextCursor::End);
            fim.insertText(acrescimo);
            if (ok)
                qobject_cast<QDialog*>(w)->accept();
            else
                qobject_cast<QDialog*>(w)->reject();
        });
    };
    editarCompleto(QStringLiteral(" Fim."), false);
    f->mniEditarCompletoClick();
    EXPECT_TRUE(f->rchContrato->toPlainText().endsWith(QStringLiteral("contratou.")));
    editarCompleto(QStringLiteral(" Fim."), true);
    f->mniEditarCompletoClick();
    EXPECT_EQ(f->rchContrato->toPlainText(), QStringLiteral("Contrato: o contrato e os CONTRATOS contratou. Fim."));
    f->dsModelos->Post();
    const QString rtf = gravado();
    EXPECT_EQ(TextoRtf(rtf).trimmed(), QStringLiteral("Contrato: o contrato e os CONTRATOS contratou. Fim."));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\red200\\green0\\blue0"))) << "the colour kept: " << rtf.toStdString();
}

} // namespace
} // namespace financeiro
