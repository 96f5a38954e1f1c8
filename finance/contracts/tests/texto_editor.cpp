// The template editor offscreen: its tree offers the merge fields in their set order with groups
// that are not dragged, a name dropped on the text is placed as "<<<name>>>" where it falls (a list
// on a paragraph of its own), and the template saved in the database keeps its text and formats in
// RTF that the merge reads with the merge field intact.

#include "KywwDBRichEdit.h"
#include "MarcadoresContrato.h"
#include "MesclaContrato.h"
#include "TextoRtf.h"
#include "uFatConEditorModeloContrato.h"

#include "KyZDataSet.h"

#include "financeiro_apoio.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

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
    EXPECT_EQ(f->tvwMarcadores->topLevelItemCount(), 4);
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

} // namespace
} // namespace financeiro
