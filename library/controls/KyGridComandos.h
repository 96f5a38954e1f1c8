#pragma once

// The commands of a result grid, attached in one call: the popup menu "Copiar a célula
// selecionada", "Copiar o registro corrente", "Copiar todos os registros", "Contar registros", a
// separator and "Exportar" (a screen adds its own items after it), named as the screen names it
// (popDados over QDados, ...). The copies and the count work whenever the list is open, an empty
// one included; the export writes the visible columns, every record and the footer's line as the
// grid shows them. When the grids' language file is in the program's folder the grid takes its
// texts from it (KyGridTexts.h).
//   auto* comandos = KyComandosGrade(*cxGridDados, "popDados", rodape);
//   comandos->Menu()->addAction(...);   // a screen's own item, after "Exportar"

#include "KyGridExport.h"
#include "KyGridGrupos.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class TKyDBGrid;
class TKyDBGridFooter;

class TKyGridComandos : public QObject {
    Q_OBJECT
public:
    TKyGridComandos(TKyDBGrid& grid, const QString& menuName, TKyDBGridFooter* footer = nullptr);

    QMenu* Menu() const { return m_menu; }
    // "Exportar": a screen may give it another caption ("Exportar TXT"), the formats staying five.
    QAction* ExportAction() const { return m_exportar; }
    // The save dialog's filter and default extension ("Excel - 2007 (*.xlsx) ..." and "xls").
    TKyExportOptions& Options() { return m_options; }

    void CopyCell();
    void CopyRecord();
    void CopyAll();
    void FetchAll();
    void Count();
    // Asks for the file and writes the grid to it; false when cancelled or not written.
    bool Export();
    // Writes the grid to the file without asking; a name of no format writes nothing and says so.
    bool ExportTo(const QString& fileName);
    // What the export writes: the visible columns in their order with their titles, the records
    // (grouped as shown when the grid groups: each group's row with its title in the first column
    // and its sums under theirs, the records of collapsed groups left out), and a last line with
    // the footer's texts when the grid has a footer with any.
    GridExportSource ExportSource() const;
    // The captions the grids' language file gives the commands (keys of KyGridTexts.h).
    void AplicarTextos(const QHash<QString, QString>& Textos);
    // The grid's grouping, which the export follows.
    void SetAgrupamento(TKyAgrupamentoGrade* Agrupamento) { m_agrupamento = Agrupamento; }

private:
    QPointer<TKyDBGrid> m_grid;
    QPointer<TKyDBGridFooter> m_footer;
    QPointer<TKyAgrupamentoGrade> m_agrupamento;
    QMenu* m_menu = nullptr;
    QAction* m_exportar = nullptr;
    TKyExportOptions m_options;
};

// The commands for the grid, owned by it.
TKyGridComandos* KyComandosGrade(TKyDBGrid& grid, const char* menuName, TKyDBGridFooter* footer = nullptr);
