#pragma once

// Report templates of our own: a page of bands read from a JSON file that holds layout only
// (static texts, named memos the program fills, texts of a dataset's fields, lines and boxes;
// nothing in it is executed), laid out over the program's datasets into pages that the preview,
// a printer and a PDF file draw alike (PagedOutput).
//
//   {"formato": "modelo-relatorio/1", "titulo": "…",
//    "pagina": {"largura": 210, "altura": 297, "margens": [10, 10, 10, 10]},   (millimetres)
//    "fonte": {"familia": "Sans Serif", "tamanho": 8},
//    "bandas": [{"tipo": "cabecalhoPagina" | "rodapePagina" | "bloco" | "dados", "altura": 20,
//                "dados": "Paradas", "filtro": {"campo": "Tipo", "op": "<>", "valor": "COBRADOR"},
//                "fundo": {"cor": "#D3D3D3", "linhas": "todas" | "pares" | "impares"},
//                "cabecalho": {"altura": 6, "objetos": […]}, "objetos": […]}]}
//
// A band's "fundo" shades its whole width and height under its objects: every time it prints
// ("todas", the default), or only on the even or the odd rows a data band prints (counted from 1
// over the whole report; any other band prints as its first row).
//
// An object: {"tipo": "texto" | "memo" | "linha" | "caixa", "x", "y", "l", "a" (millimetres
// from the band's top-left corner), "texto", "nome" (memo), "tamanho", "negrito", "italico",
// "alinhamento": "esquerda" | "centro" | "direita", "moldura", "quando": {a condition}}.
// In a text, "[Campo]" or "[Campo:formato]" is a field of the band's dataset on the row being
// printed (a date-time by the system's date format, "min" minutes as hh:mm, numbers by a float
// format), and "[A-B]" or "[A-B:formato]" the difference of two fields of the row: of two dates or
// times the whole minutes from B to A, of two numbers A minus B; empty when either is empty or
// they are of different kinds. "[#Pagina]", "[#Paginas]" and "[#DataHora]" are the page, the
// page count and the moment of printing; "[[" prints "[". A condition's "op" is one of "=", "<>",
// ">", ">=", "<", "<=", "vazio", "preenchido" and "em" (one of the values listed with ","),
// comparing numbers as numbers and texts whatever their case. Data bands print once per row of
// their dataset that passes the filter, under their heading, which repeats on every new page.

#include "DateTime.h"
#include "PagedOutput.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class DataSet;

struct ReportCondition {
    QString field;
    QString op;
    QString value;
};

struct ReportObject {
    enum class Kind { Text, Memo, Line, Box };
    Kind kind = Kind::Text;
    QString name; // memos
    QRectF mm;
    QString text;
    double fontSize = 0; // 0: the template's
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool frame = false;
    std::optional<ReportCondition> when;
};

struct ReportBand {
    enum class Kind { PageHeader, PageFooter, Block, Data };
    enum class ShadedRows { All, Even, Odd };
    Kind kind = Kind::Block;
    double height = 0;
    QString dataset;
    std::optional<ReportCondition> filter;
    QColor shade; // invalid: none
    ShadedRows shadedRows = ShadedRows::All;
    double headerHeight = 0;
    std::vector<ReportObject> header;
    std::vector<ReportObject> objects;
};

// One thing drawn on a page, in millimetres from the paper's top-left corner.
struct ReportItem {
    ReportObject::Kind kind = ReportObject::Kind::Text;
    QRectF mm;
    QString text;
    double fontSize = 8;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align;
    bool frame = false;
    QColor fill; // a box's, under its frame; invalid: none
};

struct ReportPage {
    std::vector<ReportItem> items;
};

struct ReportRendering {
    QString title;
    QSizeF pageMm;
    QString fontFamily;
    std::vector<ReportPage> pages;
};

class ReportTemplate {
public:
    // Reads a template; false with the reason in Error (the template is then empty).
    bool load(const QString& FileName, QString& Error);
    bool loadFromJson(const QByteArray& Json, QString& Error);

    QString title() const { return m_title; }
    bool hasMemo(const QString& Name) const;
    QStringList memoNames() const;
    // The text a memo prints in place of the template's own.
    void setMemoText(const QString& Name, const QString& Text);
    QString memoText(const QString& Name) const;

    // The dataset a data band names (not owned; it must outlive the rendering's use).
    void setDataSet(const QString& Name, DataSet* Data);

    // Lays the bands out over the datasets (each read from its first row; its current row is
    // restored) at the moment `Clock`.
    ReportRendering render(TDateTime Clock = TDateTime::now()) const;

private:
    QString m_title;
    QSizeF m_pageMm{210, 297};
    double m_margins[4] = {10, 10, 10, 10}; // left, top, right, bottom
    QString m_fontFamily = QStringLiteral("Sans Serif");
    double m_fontSize = 8;
    std::vector<ReportBand> m_bands;
    QHash<QString, QString> m_memos;
    QHash<QString, DataSet*> m_data;
};

// The font a text item is drawn in, sized in the tenths of a millimetre pages are drawn in.
QFont ReportItemFont(const ReportRendering& Rendering, const ReportItem& Item);
// The room a text item's text takes, wrapped at its box's width, in millimetres.
QSizeF ReportTextSizeMm(const ReportRendering& Rendering, const ReportItem& Item);
// Whether a text item's text is drawn whole inside its box: no word wider than the box and, once
// wrapped, no line below it (what would be clipped on paper).
bool ReportTextFits(const ReportRendering& Rendering, const ReportItem& Item);

// Draws a rendered page with the painter's origin at the paper's top-left corner.
void ReportPaintPage(const ReportRendering& Rendering, int Page, QPainter& Painter, double Dpi);
// The rendering as a document of the paged outputs (the rendering must outlive it).
PagedDocument ReportDocument(const ReportRendering& Rendering);
// The preview window "Caption": navigation, zoom, find, print to a printer or a PDF file, set-up.
void ShowReportPreview(const ReportRendering& Rendering, const QString& Caption, QWidget* Parent = nullptr,
                       std::function<QString()> PdfFileName = {});

// Where templates are read from: the configured folder (a relative one inside the program's folder),
// or the program's folder when none is set.
QString ReportTemplateFolder();
void ReportSetTemplateFolder(const QString& Folder);
// The template `Name` in that folder; empty when the name would leave it (a path, "..").
QString ReportTemplatePath(const QString& Name);
