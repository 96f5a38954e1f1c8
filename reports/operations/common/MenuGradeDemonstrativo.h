#pragma once

// The result grids' menu of the statements: the grid commands of the library (copy the cell, the
// record, all records, count them) named mniCopiarCelulaSelecionada, mniCopiarRegistroCorrente,
// mniCopiarTodosRegistros and mniContarRegistros, a separator and "Exportar" named mniExportarXLS
// with the grid's suffix (Horario, Viagem, 4), to xlsx, xls, xml, txt or html by the chosen name's
// extension. Without Exportar the item is left out (a statement exporting through its own button).

class TKyDBGrid;
class TKyGridComandos;

TKyGridComandos* MenuGradeDemonstrativo(TKyDBGrid& Grade, const char* Sufixo, bool Exportar = true);
