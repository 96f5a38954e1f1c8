/*
 * Gives a result grid its context menu: the library builds the commands, and the function renames
 * the actions and optionally strips the export item.
 */
#include "MenuGradeDemonstrativo.h"

#include "KyDBGrid.h"
#include "KyGridComandos.h"

#include <QAction>
#include <QMenu>

TKyGridComandos* MenuGradeDemonstrativo(TKyDBGrid& Grade, const char* Sufixo, bool Exportar)
{
    const QByteArray menu = QByteArray("pop") + Sufixo;
    TKyGridComandos* c = KyComandosGrade(Grade, menu.constData());
    const QList<QAction*> acoes = Grade.CommandActions();
    // Names pair with CommandActions by position, so their order matters; the loop stops at the
    // shorter of the two lists.
    const char* const nomes[] = {"mniCopiarCelulaSelecionada", "mniCopiarRegistroCorrente", "mniCopiarTodosRegistros",
                                 "mniContarRegistros"};
    for (int i = 0; i < acoes.size() && i < 4; ++i)
        acoes[i]->setObjectName(QString::fromLatin1(nomes[i]));
    c->ExportAction()->setObjectName(QStringLiteral("mniExportarXLS") + QString::fromLatin1(Sufixo));
    if (!Exportar) {
        // The separator before "Exportar" goes with it.
        const QList<QAction*> itens = c->Menu()->actions();
        const qsizetype i = itens.indexOf(c->ExportAction());
        // An index of 0 or -1 has no item before it, hence the i > 0 test ahead of itens[i - 1].
        if (i > 0 && itens[i - 1]->isSeparator())
            c->Menu()->removeAction(itens[i - 1]);
        c->Menu()->removeAction(c->ExportAction());
    }
    return c;
}
