/*
 * Paints a strip of figures aligned under a grid's columns: sums, counts of non-null values,
 * maxima or fixed texts. The setters store one entry per lower-cased field name in m_somas.
 * Recalculate fills the values from the dataset's view rows, alargarColunas widens columns whose
 * text would not fit, and paintEvent draws what Text returns. Signals from the data source lead
 * back to Recalculate, while header and scroll changes only repaint, since they move the cells
 * without altering a value.
 */
#include "KyDBGridFooter.h"

#include "DataSource.h"
#include "Formats.h"
#include "KyDBGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

// The grid must not be null, as it is dereferenced at once. Nothing is computed here: with no
// entries yet, the first figures come with the setters.
TKyDBGridFooter::TKyDBGridFooter(TKyDBGrid* grid, QWidget* parent) : QWidget(parent), m_grid(grid)
{
    setObjectName(grid->objectName() + QStringLiteral("Rodape"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView* header = grid->horizontalHeader();
    auto repintar = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repintar);
    connect(header, &QHeaderView::sectionMoved, this, repintar);
    connect(header, &QHeaderView::geometriesChanged, this, repintar);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repintar);
    // After the grid has made its columns again (it is connected first).
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { alargarColunas(); });
    follow(grid->DataSource());
}

// Moves the connections from the old source to the new one. The early return for an unchanged
// source matters because Recalculate calls this on every pass; without it the connections would
// pile up.
void TKyDBGridFooter::follow(DataSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (!source)
        return;
    auto recalcular = [this] { Recalculate(); };
    connect(source, &DataSource::dataSetChange, this, recalcular);
    connect(source, &DataSource::dataSetReplaced, this, recalcular);
    connect(source, &DataSource::rowsInserted, this, recalcular);
    connect(source, &DataSource::rowsRemoved, this, recalcular);
    connect(source, &DataSource::rowsChanged, this, recalcular);
    connect(source, &DataSource::dataChange, this, recalcular);
}

void TKyDBGridFooter::SetSum(const QString& fieldName, const QString& format, Qt::Alignment alignment)
{
    // The whole entry is replaced, so a function given earlier to SetDrawText is lost and must be
    // set again after this call.
    m_somas[fieldName.toLower()] = {format, {}, false, false, alignment, false, {}};
    Recalculate();
}

void TKyDBGridFooter::SetCount(const QString& fieldName, const QString& format, Qt::Alignment alignment)
{
    m_somas[fieldName.toLower()] = {format, {}, true, false, alignment, false, {}};
    Recalculate();
}

void TKyDBGridFooter::SetMax(const QString& fieldName, const QString& format, Qt::Alignment alignment)
{
    m_somas[fieldName.toLower()] = {format, {}, false, false, alignment, true, {}};
    Recalculate();
}

void TKyDBGridFooter::SetDrawText(const QString& fieldName, std::function<QString(const QString&)> draw)
{
    const auto it = m_somas.find(fieldName.toLower());
    if (it != m_somas.end())
        it->second.desenho = std::move(draw);
    alargarColunas();
    update();
}

void TKyDBGridFooter::SetText(const QString& fieldName, const QString& text, Qt::Alignment alignment)
{
    // The text is kept in the format's place and the fourth value marks it as fixed, so
    // Recalculate skips it and Text returns it unformatted.
    m_somas[fieldName.toLower()] = {text, {}, false, true, alignment, false, {}};
    alargarColunas();
    update();
}

bool TKyDBGridFooter::HasFigure(const QString& fieldName) const
{
    const auto it = m_somas.find(fieldName.toLower());
    return it != m_somas.end() && !it->second.fixo;
}

void TKyDBGridFooter::Recalculate()
{
    // Stops a signal raised during the pass from starting a second one over half-built values.
    if (m_calculando || !m_grid)
        return;
    m_calculando = true;
    // A source exchanged on the grid is picked up here, at the next recalculation.
    follow(m_grid->DataSource());
    DataSet* ds = m_source ? m_source->DataSet() : nullptr;
    for (auto& [nome, soma] : m_somas) {
        // Reset first, so a closed dataset or an absent field leaves zero rather than the previous
        // figure.
        soma.valor = {};
        if (soma.fixo)
            continue;
        const Field* campo = ds && ds->Active() ? ds->FindField(nome) : nullptr;
        if (!campo)
            continue;
        bool primeiro = true;
        for (int row = 0, n = ds->ViewRowCount(); row < n; ++row) {
            const Variant v = ds->ViewValue(row, *campo);
            // Nulls are left out of counts too: the values 5, null, 7 give a count of 2 and a sum
            // of 12.
            if (v.isNullOrUnassigned())
                continue;
            if (soma.maximo) {
                // The first value is taken unconditionally; otherwise -5 and -3 would give the
                // initial 0 instead of -3.
                if (primeiro || soma.valor < v.toCurrency())
                    soma.valor = v.toCurrency();
                primeiro = false;
            } else {
                soma.valor += soma.contagem ? Currency(1) : v.toCurrency();
            }
        }
    }
    m_calculando = false;
    alargarColunas();
    update();
}

// Only widens, so a column the user made larger keeps its width. Measured in bold because
// paintEvent draws in bold.
void TKyDBGridFooter::alargarColunas()
{
    if (!m_grid)
        return;
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    for (TColumn* c : m_grid->Columns()) {
        const QString texto = Text(c->FieldName());
        if (texto.isEmpty() || c->Index() < 0 || !c->Visible())
            continue;
        // The text's margins in the cell, as paintEvent draws it.
        const int largura = fm.horizontalAdvance(texto) + 2 * MargemTexto + 1;
        if (c->Width() < largura)
            c->setWidth(largura);
    }
}

// Gives the count or maximum for entries of those kinds, and zero for a fixed text or a field
// without an entry.
Currency TKyDBGridFooter::Sum(const QString& fieldName) const
{
    const auto it = m_somas.find(fieldName.toLower());
    return it == m_somas.end() ? Currency() : it->second.valor;
}

QString TKyDBGridFooter::Text(const QString& fieldName) const
{
    const auto it = m_somas.find(fieldName.toLower());
    if (it == m_somas.end())
        return {};
    if (it->second.fixo)
        return it->second.formato;
    const QString texto = FormatCurr(it->second.formato, it->second.valor);
    return it->second.desenho ? it->second.desenho(texto) : texto;
}

Qt::Alignment TKyDBGridFooter::Alignment(const QString& fieldName) const
{
    const auto it = m_somas.find(fieldName.toLower());
    return it == m_somas.end() ? Qt::AlignRight : it->second.alinhamento;
}

QSize TKyDBGridFooter::sizeHint() const
{
    return {QWidget::sizeHint().width(), fontMetrics().height() + 8};
}

void TKyDBGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(rect().topLeft(), rect().topRight());
    if (!m_grid)
        return;
    // The columns' places on the grid, brought into the footer's coordinates.
    const QHeaderView* header = m_grid->horizontalHeader();
    // Goes through global coordinates because grid and footer need not share a left edge. With the
    // viewport starting 20 pixels into the footer, a section at 100 is drawn at 120.
    const int origem = mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(0, 0))).x();
    QFont negrito = font();
    negrito.setBold(true);
    p.setFont(negrito);
    p.setPen(palette().windowText().color());
    for (TColumn* c : m_grid->Columns()) {
        const QString texto = Text(c->FieldName());
        if (texto.isEmpty() || c->Index() < 0 || header->isSectionHidden(c->Index()))
            continue;
        const QRect celula(origem + header->sectionViewportPosition(c->Index()), 0, header->sectionSize(c->Index()),
                           height());
        p.drawText(celula.adjusted(MargemTexto, 0, -MargemTexto, 0), Alignment(c->FieldName()) | Qt::AlignVCenter,
                   texto);
    }
}
