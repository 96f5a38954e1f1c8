#pragma once

// The continuous-form layouts as data, and what moves them whole: their field tables (one each
// for the header and the fields, which the layouts' screen and the services below both describe
// their datasets with), the clone of a layout and the layout file (".for") that carries one layout
// to another installation. No widget: the screen asks, shows the wait window and reports.
//
// The layout file is one table of 16 columns in the client dataset's data packet (binary): row 1
// the header (Descricao, Largura, Altura, LPP; the field columns NULL), then one row per field in
// line and column order (Nome ... FormatarValor; the header columns NULL).

#include <QString>

class SqlConnection;
class TKyClientDataSet;
class TKyZDataSet;

namespace formularios {

inline const QString SCopiaDe = QStringLiteral("Cópia de ");

// The header's and the fields' field tables on the connection. Filtro is the header's metadata
// filter (the screen opens on none; the services by id or description); the fields are those of
// the header whose id is bound as ":Formulario_Id", unless the dataset is a detail of the header.
void DescreverFormulario(TKyZDataSet& Formulario, SqlConnection& Conexao, const char* Filtro);
void DescreverCampos(TKyZDataSet& Campos, SqlConnection& Conexao, bool Detalhe);

// The layout file's table, empty, with its 16 columns in their order, types and sizes.
void CriarTabelaArquivo(TKyClientDataSet& Tabela);

// The layout and its fields into the file, written aside and then put in place of the file.
void ExportarFormulario(SqlConnection& Conexao, int Formulario_Id, const QString& Arquivo);
// The file's layout into the database in one transaction: into the layout of the same description
// (its size, spacing and every field replaced, its id kept) or a new one. A file that is no layout
// file, or lacks one of its columns, is refused before anything is written. The layout's id.
int ImportarFormulario(SqlConnection& Conexao, const QString& Arquivo);
// A copy of the layout described "Cópia de " and its description, with its size, spacing and
// fields, in one transaction. The copy's id.
int ClonarFormulario(SqlConnection& Conexao, int Formulario_Id);

} // namespace formularios
