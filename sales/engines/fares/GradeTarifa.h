#pragma once

// The computed fare grid of one line, apart from its screen: the line's stops in the order its
// route pieces meet them, the fares of all its itineraries for a vehicle type, direction and
// validity in one statement (the fare view the sale reads, so that both agree), the square grid
// of stop against stop, and its two files (a spreadsheet and an HTML page).

#include "DateTime.h"
#include "KyZQuery.h"

#include <QString>

#include <memory>
#include <optional>

class ClientDataSet;
class DataSet;
class SqlConnection;

// ---- Copies between a query and an in-memory dataset

// The query's field definitions (name, type, required flag, size) in its order, in place of the
// target's; the target is created empty and open.
void CopiarEstruturaDataSet(DataSet& Origem, ClientDataSet& Destino);
// Appends every row of the query, field by field by position; the query goes back to its row.
void CopiarRegistrosDataSet(DataSet& Origem, ClientDataSet& Destino);
// Appends the query's current row the same way.
void AcrescentarRegistroDataSet(DataSet& Origem, ClientDataSet& Destino);
// CopiarEstruturaDataSet, then CopiarRegistrosDataSet.
void CopiarDataSet(DataSet& Origem, ClientDataSet& Destino);

// The spreadsheet letters of column N (from 1): 1 A, 26 Z, 27 AA, 702 ZZ, 703 AAA.
QString LetraColunaPlanilha(int N);

// ---- The grid

struct TFiltroGradeTarifa {
    QString Linha_Codigo;
    // 0 "Ida", 1 "Volta".
    int Sentido = 0;
    // Each restricts the fares only when given.
    std::optional<int> TipoVeiculo_Id;
    std::optional<TDateTime> DataVigencia;
};

// The stops of the line (Codigo, Nome): route piece after route piece, each in its own direction
// of kilometres, those that begin or end one of the line's itineraries; a stop met again stays at
// the place where it was first met. Empty for a line without route pieces.
void CarregarParadasGrade(SqlConnection& Conexao, const QString& Linha_Codigo, ClientDataSet& Paradas);

// The fares of the filter: Codigo_Inicial, Codigo_Final, TarifaCalculada and Tarifa per
// itinerary, vehicle type prefix and validity, computed in DECIMAL; the first row of a pair of
// codes is the one the sale would price (the line's order of itineraries, the active prefix of
// the lowest id).
std::unique_ptr<TKyZReadOnlyQuery> ConsultarTarifasGrade(SqlConnection& Conexao, const TFiltroGradeTarifa& Filtro);

// The grid in place of Grade's former fields and rows: Nome, Codigo and one money field per stop
// named by its code, one row per stop; a cell is the fare from the row's stop to the column's,
// empty without an itinerary. Two statements in all.
void MontarGradeTarifa(SqlConnection& Conexao, const TFiltroGradeTarifa& Filtro, ClientDataSet& Grade);

// ---- The files

// What the files show above the grid, as the form's filter shows it.
struct TCabecalhoGradeTarifa {
    QString Empresa_Codigo;
    QString Empresa_Nome;
    QString Linha_Codigo;
    QString Linha_Descricao;
    QString TipoVeiculo_Id;
    QString TipoVeiculo_Descricao;
    QString DataVigencia;
};

// The folder (a trailing delimiter added when missing), "tarifas_", the line code with the path
// separators and the characters :*?"<>| made "_", and the extension (".xls", ".html").
QString NomeArquivoGradeTarifa(const QString& Pasta, const QString& Linha_Codigo, const QString& Extensao);

// The grid as an Excel 97-2003 workbook: the heading in rows 1 to 5, the field names in row 7,
// a row per record from row 8 (stop columns as numbers "0.00", an empty cell for none). Written
// aside and moved into place; any failure raises "Erro ao instanciar o MS-Excel." with its cause.
void ExportarGradeTarifaExcel(DataSet& DS, const TCabecalhoGradeTarifa& Cabecalho, const QString& NomeArquivo);

// The grid as an HTML page in ISO-8859-1 with CR LF line ends (a character beyond it as a
// numeric reference), every text escaped; "&nbsp;" for an empty cell. Written aside and moved
// into place.
void ExportarGradeTarifaHtml(DataSet& DS, const TCabecalhoGradeTarifa& Cabecalho, const QString& NomeArquivo);
// The page's bytes, as ExportarGradeTarifaHtml writes them.
QByteArray PaginaGradeTarifaHtml(DataSet& DS, const TCabecalhoGradeTarifa& Cabecalho);
