#pragma once

// The footer of a data grid: a strip under the grid that shows, under the columns it was given,
// the sum of the column's money values, or the count of its filled values, over every row of the
// grid's dataset, in the given format. It follows the columns as they are resized, moved or
// scrolled, and the figures follow the rows as they come, go or change; it never moves the
// dataset's cursor. A column narrower than its figure is widened to it whenever the figures or the
// columns are made again.
//   auto* rodape = new TKyDBGridFooter(grid, page);   // laid out below the grid
//   rodape->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
//   rodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
//   rodape->SetText(QStringLiteral("Agencia"), QStringLiteral("Total Geral:"));

#include "Currency.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <map>

class DataSource;
class TKyDBGrid;

class TKyDBGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit TKyDBGridFooter(TKyDBGrid* grid, QWidget* parent = nullptr);

    // A sum under the field's column, shown with the format ("#,##0.00", ...) and the alignment.
    void SetSum(const QString& fieldName, const QString& format, Qt::Alignment alignment = Qt::AlignRight);
    // The count of the rows whose field is not empty, under its column.
    void SetCount(const QString& fieldName, const QString& format, Qt::Alignment alignment = Qt::AlignRight);
    // The greatest value of the field's column, shown with the format.
    void SetMax(const QString& fieldName, const QString& format, Qt::Alignment alignment = Qt::AlignRight);
    // What the footer shows under a column of a figure drawn by the screen from the footer's other
    // figures: the function gets the figure's own text and returns the one to show.
    void SetDrawText(const QString& fieldName, std::function<QString(const QString& figureText)> draw);
    // A fixed text under the field's column ("Total Geral:").
    void SetText(const QString& fieldName, const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
    // Whether the field's column shows a figure (a sum or a count) rather than a fixed text or nothing.
    bool HasFigure(const QString& fieldName) const;
    // The sum (or the count) of the field over the grid's rows (0 for a field without a figure or
    // no dataset).
    Currency Sum(const QString& fieldName) const;
    // What the footer shows under the field's column (empty without a figure there).
    QString Text(const QString& fieldName) const;
    // Where the footer puts it in the column.
    Qt::Alignment Alignment(const QString& fieldName) const;
    // Computes the figures again (the footer does it by itself when the rows change).
    void Recalculate();

    // The grid whose columns the footer follows.
    TKyDBGrid* Grid() const { return m_grid; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int MargemTexto = 4;
    struct Soma {
        QString formato;
        Currency valor;
        bool contagem = false;
        bool fixo = false; // formato is the text itself
        Qt::Alignment alinhamento = Qt::AlignRight;
        bool maximo = false;
        std::function<QString(const QString&)> desenho;
    };
    void follow(DataSource* source);
    // Widens each column narrower than the figure under it (a total cut at its start reads as another).
    void alargarColunas();

    QPointer<TKyDBGrid> m_grid;
    QPointer<DataSource> m_source;
    std::map<QString, Soma> m_somas; // by lower-case field name
    bool m_calculando = false;
};
