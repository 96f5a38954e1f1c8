/*
 * Asks for the format and then the folder, and leaves the writing itself to the caller's function.
 */
#include "ExportarPara.h"

#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyRadioDlg.h"

#include <QDir>

bool ExportarPara(const QString& Nome, const std::function<void(const QString& Arquivo, bool Html)>& Escrever)
{
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"),
                                   {QStringLiteral("Arquivo do Excel"), QStringLiteral("Página em HTML")}, tipo))
        return false;
    QString pasta;
    if (!SelectClientFolder(pasta))
        return false;
    const bool html = tipo == 1;
    // Escrever returns nothing, so a failed write has to throw to keep the success message from
    // showing.
    Escrever(QDir(pasta).filePath(Nome + (html ? QStringLiteral(".html") : QStringLiteral(".xls"))), html);
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    return true;
}
