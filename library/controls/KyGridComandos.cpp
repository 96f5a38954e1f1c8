#include "KyGridComandos.h"

#include "DataSetModel.h"
#include "KyConnect.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridTexts.h"

#include <QAction>
#include <QMenu>

#include <map>

namespace {

// A format made of digits, separators and placeholders alone ("#,##0.00") is a number's; one with
// words ("QTD #,##0") is written as the text the footer shows.
bool numericFormat(const QString& format)
{
    for (QChar c : format)
        if (!QStringLiteral("#0,.").contains(c))
            return false;
    return !format.isEmpty();
}

} // namespace

TKyGridComandos::TKyGridComandos(TKyDBGrid& grid, const QString& menuName, TKyDBGridFooter* footer)
    : QObject(&grid), m_grid(&grid), m_footer(footer)
{
    setObjectName(menuName + QStringLiteral("Comandos"));
    m_options.Filter = KyExportFilterXlsx2007();
    m_options.DefaultExt = QStringLiteral("xls");
    m_menu = new QMenu(&grid);
    m_menu->setObjectName(menuName);
    m_menu->addActions(grid.CommandActions());
    m_menu->addSeparator();
    m_exportar = m_menu->addAction(QStringLiteral("Exportar"));
    KyConnect(m_exportar, &QAction::triggered, this, [this] { Export(); });
    grid.setPopupMenu(m_menu);
    grid.setCommandsWhenOpen(true);
    KyCarregarTextosGrade(grid);
}

void TKyGridComandos::CopyCell()
{
    if (m_grid)
        m_grid->CopyCell();
}

void TKyGridComandos::CopyRecord()
{
    if (m_grid)
        m_grid->CopyRecord();
}

void TKyGridComandos::CopyAll()
{
    if (m_grid)
        m_grid->CopyAll();
}

void TKyGridComandos::FetchAll()
{
    if (m_grid)
        m_grid->FetchAll();
}

void TKyGridComandos::Count()
{
    if (m_grid) {
        m_grid->PrepareContextMenu();
        m_grid->CommandActions().at(3)->trigger();
    }
}

bool TKyGridComandos::Export()
{
    return m_grid && KyExportarGrade(ExportSource(), m_options, m_grid->window());
}

bool TKyGridComandos::ExportTo(const QString& fileName)
{
    return m_grid && KyExportarArquivo(ExportSource(), fileName, m_options.Aguardar);
}

GridExportSource TKyGridComandos::ExportSource() const
{
    if (!m_grid)
        return {};
    GridExportSource source = KyGridExportSource(*m_grid);
    const DataSetModel* model = m_grid->dataSetModel();
    const int records = model ? model->rowCount() : 0;
    // The footer's line, worked out once: what it shows under each column of the model.
    std::map<int, GridExportCell> footerCells;
    if (m_footer && source.columns) {
        for (const GridExportColumn& c : *source.columns) {
            const QString fieldName = m_grid->Columns()[std::size_t(c.column)]->FieldName();
            const QString text = m_footer->Text(fieldName);
            if (text.isEmpty())
                continue;
            GridExportCell cell;
            cell.kind = GridExportCell::Text;
            cell.text = text;
            const Field* field = model->fieldAt(c.column);
            if (m_footer->HasFigure(fieldName) && field && numericFormat(field->DisplayFormat())) {
                const Currency sum = m_footer->Sum(fieldName);
                cell.kind = GridExportCell::Number;
                cell.number = sum.toDouble();
                cell.decimal = sum.toString().toLatin1();
                cell.format = SpreadsheetNumberFormat(field->DisplayFormat(), ftCurrency);
            }
            footerCells.emplace(c.column, cell);
        }
    }
    if (footerCells.empty())
        return source;
    source.rowCount = records + 1;
    source.cell = [model, records, footerCells](int row, int column) -> GridExportCell {
        if (row >= records) {
            const auto it = footerCells.find(column);
            return it == footerCells.end() ? GridExportCell{} : it->second;
        }
        Field* f = model->fieldAt(column);
        if (!f) {
            GridExportCell cell;
            cell.kind = GridExportCell::Text;
            cell.text = model->index(row, column).data().toString();
            return cell;
        }
        return GridExportFieldCell(*f, row);
    };
    return source;
}

TKyGridComandos* KyComandosGrade(TKyDBGrid& grid, const char* menuName, TKyDBGridFooter* footer)
{
    return new TKyGridComandos(grid, QString::fromLatin1(menuName), footer);
}
