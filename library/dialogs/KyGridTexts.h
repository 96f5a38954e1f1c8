#pragma once

// The operator's language file of the result grids: "cxGrid_Language_PtBr.ini" in the program's
// folder. When it is there, the texts it names that our grid has replace the grid's own (the
// deletion question and its caption); a missing or unreadable file changes nothing. The file holds
// one section per language: the first one is the language the grids take.

#include <QHash>
#include <QString>

#include <optional>

class TDBGrid;

inline constexpr const char* KyGridTextsFileName = "cxGrid_Language_PtBr.ini";

// The keys of the file that our grid has.
inline constexpr const char* KyGridTextDeleteCaption = "scxGridDeletingConfirmationCaption";
inline constexpr const char* KyGridTextDeleteQuestion = "scxGridDeletingFocusedConfirmationText";
// Keys of our own, for the result grids' commands (KyGridComandos.h): the captions of "Copiar a
// célula selecionada", "Copiar o registro corrente", "Copiar todos os registros", "Contar
// registros" and "Exportar".
inline constexpr const char* KyGridTextCopyCell = "KyGradeCopiarCelula";
inline constexpr const char* KyGridTextCopyRecord = "KyGradeCopiarRegistro";
inline constexpr const char* KyGridTextCopyAll = "KyGradeCopiarTodos";
inline constexpr const char* KyGridTextCount = "KyGradeContarRegistros";
inline constexpr const char* KyGridTextExport = "KyGradeExportar";

// The texts of the file's first language, by key (a value in double quotes loses them); nothing
// when the file cannot be read. UTF-8, or the workstations' 8-bit code page when it is not valid
// UTF-8.
std::optional<QHash<QString, QString>> KyReadGridTexts(const QString& FileName);
// The grid takes the texts of Texts it has.
void KyApplyGridTexts(TDBGrid& Grid, const QHash<QString, QString>& Texts);
// The program folder's file, when there is one, applied to the grid.
void KyCarregarTextosGrade(TDBGrid& Grade);
// The texts of the program folder's file (nothing without one).
std::optional<QHash<QString, QString>> KyTextosGradePrograma();
