/*
 * Gives a grid a popup menu with its own commands and an export, and describes to the export the
 * rows the grid shows. The copy, fetch and count methods pass the call on to the grid, and do
 * nothing once m_grid is null. Both exports read from ExportSource, which starts from the grid's
 * plain source and drops the columns left out of copies. Only when there are groups or footer
 * texts does it lay its own list of lines over that source, with the footer as the last row.
 */
#include "KyGridComandos.h"

#include "DataSetModel.h"
#include "KyConnect.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"

#include <QAction>
#include <QMenu>

#include <map>

namespace {

// A format made only of "#", "0", "," and "." ("#,##0.00") writes a number; one with
// words ("QTD #,##0") is written as the text the footer shows.
bool numericFormat(const QString& format)
{
    for (QChar c : format)
        if (!QStringLiteral("#0,.").contains(c))
            return false;
    // An empty format passes the loop, so it is turned down here.
    return !format.isEmpty();
}

} // namespace

TKyGridComandos::TKyGridComandos(TKyDBGrid& grid, const QString& menuName, TKyDBGridFooter* footer)
    : QObject(&grid), m_grid(&grid), m_footer(footer)
{
    setObjectName(menuName + QStringLiteral("Comandos"));
    m_options.Filter = KyExportFilterXlsx2007();
    m_options.DefaultExt = QStringLiteral("xls");
    // The menu, like this object, is a child of the grid and is destroyed with it.
    m_menu = new QMenu(&grid);
    m_menu->setObjectName(menuName);
    m_menu->addActions(grid.CommandActions());
    m_menu->addSeparator();
    m_exportar = m_menu->addAction(QStringLiteral("Exportar"));
    KyConnect(m_exportar, &QAction::triggered, this, [this] { Export(); });
    grid.setPopupMenu(m_menu);
    grid.setCommandsWhenOpen(true);
    // Done last, because AplicarTextos needs m_exportar.
    if (const auto textos = KyTextosGradePrograma()) {
        KyApplyGridTexts(grid, *textos);
        AplicarTextos(*textos);
    }
}

void TKyGridComandos::AplicarTextos(const QHash<QString, QString>& Textos)
{
    const QList<QAction*> itens = m_grid ? m_grid->CommandActions() : QList<QAction*>();
    // Texts are matched to the grid's actions by position, so a change in the order of
    // CommandActions must be repeated here and in Count. Without a grid, value() gives null and
    // the item is skipped.
    const std::pair<const char*, QAction*> chaves[] = {{KyGridTextCopyCell, itens.value(0)},
                                                       {KyGridTextCopyRecord, itens.value(1)},
                                                       {KyGridTextCopyAll, itens.value(2)},
                                                       {KyGridTextCount, itens.value(3)},
                                                       {KyGridTextExport, m_exportar}};
    for (const auto& [chave, item] : chaves) {
        // A missing or empty text leaves the item's present one.
        const QString texto = Textos.value(QLatin1String(chave));
        if (item && !texto.isEmpty())
            item->setText(texto);
    }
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
        // Unlike value() in AplicarTextos, at() needs the list to hold at least four actions. A
        // disabled action ignores trigger.
        m_grid->CommandActions().at(3)->trigger();
    }
}

bool TKyGridComandos::Export()
{
    return m_grid && KyExportarGrade(ExportSource(), m_options, m_grid->window());
}

bool TKyGridComandos::ExportTo(const QString& fileName)
{
    // Only Aguardar is taken from the options here; the filter and default extension are not used.
    return m_grid && KyExportarArquivo(ExportSource(), fileName, m_options.Aguardar);
}

GridExportSource TKyGridComandos::ExportSource() const
{
    if (!m_grid)
        return {};
    GridExportSource source = KyGridExportSource(*m_grid);
    if (source.columns && !m_grid->CamposForaDasCopias().isEmpty())
        std::erase_if(*source.columns, [this](const GridExportColumn& c) {
            // The column number indexes both the grid's Columns() and the model's fields, so
            // removing entries does not shift the others.
            return m_grid->CamposForaDasCopias().contains(m_grid->Columns()[std::size_t(c.column)]->FieldName());
        });
    const DataSetModel* model = m_grid->dataSetModel();
    const int records = model ? model->rowCount() : 0;
    const auto textCell = [](const QString& text) {
        GridExportCell cell;
        cell.kind = text.isEmpty() ? GridExportCell::Empty : GridExportCell::Text;
        cell.text = text;
        return cell;
    };
    // The footer's line, worked out once: what it shows under each column of the model.
    std::map<int, GridExportCell> footerCells;
    if (m_footer && source.columns) {
        for (const GridExportColumn& c : *source.columns) {
            const QString fieldName = m_grid->Columns()[std::size_t(c.column)]->FieldName();
            const QString text = m_footer->Text(fieldName);
            // Columns without a text stay out of the map, and an empty map means no footer row.
            if (text.isEmpty())
                continue;
            GridExportCell cell = textCell(text);
            const Field* field = model->fieldAt(c.column);
            // The field's own display format decides, not the footer's: "#,##0.00" gives a number
            // cell, while one with words keeps the text.
            if (m_footer->HasFigure(fieldName) && field && numericFormat(field->DisplayFormat())) {
                const Currency sum = m_footer->Sum(fieldName);
                cell.kind = GridExportCell::Number;
                cell.number = sum.toDouble();
                // The decimal text goes along because the double may not hold the sum exactly.
                cell.decimal = sum.toString().toLatin1();
                cell.format = SpreadsheetNumberFormat(field->DisplayFormat(), ftCurrency);
            }
            footerCells.emplace(c.column, cell);
        }
    }
    // The rows as the grid shows them: every record, or the groups with their open records.
    const bool grouped = m_agrupamento && !m_agrupamento->Grupos().Niveis().isEmpty() && source.columns;
    // With neither groups nor a footer, the plain source already describes the rows.
    if (!grouped && footerCells.empty())
        return source;
    // Shared, because the functions stored in the source use the list after this method returns.
    auto shown = std::make_shared<std::vector<TKyGridGrupos::Linha>>();
    if (grouped) {
        // The groups are worked out from the model's present rows before the visible lines are
        // read.
        m_agrupamento->Grupos().Calcular(*model);
        *shown = m_agrupamento->Grupos().Visiveis();
    } else {
        shown->reserve(std::size_t(records));
        for (int r = 0; r < records; ++r)
            shown->push_back({nullptr, r});
    }
    const int firstColumn = source.columns && !source.columns->empty() ? source.columns->front().column : -1;
    const TKyGridGrupos* groups = grouped ? &m_agrupamento->Grupos() : nullptr;
    // With 3 lines and a footer the count is 4, and row 3 is the footer.
    source.rowCount = int(shown->size()) + (footerCells.empty() ? 0 : 1);
    // A record's cells are the export's own reading of the model's row.
    source.modelRow = [shown](int row) { return row < int(shown->size()) ? (*shown)[std::size_t(row)].Registro : -1; };
    // Holds the model and the groups by plain pointer, so the source must not be used after they
    // are gone.
    source.extra = [model, shown, footerCells, firstColumn, groups, textCell](int row, int column) -> GridExportCell {
        if (row >= int(shown->size())) {
            const auto it = footerCells.find(column);
            return it == footerCells.end() ? GridExportCell{} : it->second;
        }
        // Null on the lines built above for ungrouped records, so this may be asked only about
        // group lines and the footer.
        const TKyGridGrupos::Grupo* g = (*shown)[std::size_t(row)].G;
        // The first exported column carries the group's title, so a sum of that column is not
        // shown.
        if (column == firstColumn)
            return textCell(groups ? groups->TextoTitulo(*g) : g->Titulo);
        const Field* f = model->fieldAt(column);
        return textCell(f && groups ? groups->TextoSoma(*g, f->FieldName()) : QString());
    };
    return source;
}

TKyGridComandos* KyComandosGrade(TKyDBGrid& grid, const char* menuName, TKyDBGridFooter* footer)
{
    // The grid owns the new object, so the caller must not delete it through a second owner.
    return new TKyGridComandos(grid, QString::fromLatin1(menuName), footer);
}
