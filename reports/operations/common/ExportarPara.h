#pragma once

// "Exportar para" of the statements that write their grid under a fixed name in a folder the user
// picks: "Arquivo do Excel" (".xls") or "Página em HTML" (".html"), the client folder chooser, the
// file written whole or not at all, and "Operação concluída com sucesso." only then. Cancelling
// either dialog writes nothing.
//   ExportarPara(QStringLiteral("BaldeacaoAnual"), [&](const QString& arquivo, bool html) { ... });

#include <QString>

#include <functional>

// Escrever writes the file (the folder joined to the name and the extension), as an HTML page
// when html; true when it was written.
bool ExportarPara(const QString& Nome, const std::function<void(const QString& Arquivo, bool Html)>& Escrever);
