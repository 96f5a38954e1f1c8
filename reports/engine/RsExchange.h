#pragma once

// The report exchange file (".rpt"): one report's GeraLst row and all its GeraDet rows, carried
// between databases. The file is UTF-8 JSON:
//
//   {"formato": "rpt", "versao": 2,
//    "GeraLst": {"campos": [{"nome": "Codigo", "tipo": "integer", "tamanho": 0}, ...], "linhas": [[...]]},
//    "GeraDet": {"campos": [...], "linhas": [[...], ...]}}
//
// "campos" names each field with its type ("integer", "string" with its size, "blob": the text's
// UTF-8 bytes in Base64; version 1 files carried the text itself) and "linhas" holds the rows as
// arrays in that order. Another version, a type of no field of ours or another than the field's,
// or a blob that is no Base64 of UTF-8 text refuses the file, nothing imported. A null integer other than Codigo and
// Numero is written as 0, a null text as "". Fields are read by name: unknown ones are ignored and a column the file
// does not carry takes its default.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QWidget;
class SqlConnection;

// The report with that Codigo as an exchange file; raises "Nenhum relatório foi encontrado."
// when there is none.
QByteArray RsExportar(SqlConnection& connection, qint64 codigo);
// Replaces the report that has the file's Codigo by the file's, in one transaction: its elements
// and its row are deleted, the file's row and elements inserted with every value the file
// carries. Returns a warning when another report already has the file's Numero, else an empty
// text. A file that is no exchange file is refused before anything is written; a failure rolls
// everything back.
QString RsImportar(SqlConnection& connection, const QByteArray& file);

// The catalogue's "Exportar": the save dialog "Exportar relatório" in the folder "rpt" of the
// program; Cancel writes nothing. No message follows.
void ExportarRelatorio(SqlConnection& connection, qint64 codigo, QWidget* parent);
// The catalogue's "Importar": the open dialog "Importar relatório", the import, then
// "Operação realizada com sucesso!" and the import's warning, if any.
void ImportarRelatorio(SqlConnection& connection, QWidget* parent);
