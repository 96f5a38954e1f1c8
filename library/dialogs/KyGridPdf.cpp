/*
 * Lays a grid out as pages and saves them as a PDF. KyDocumentoGrade copies the texts out of the
 * source, measures them into column widths and rows per page, and returns a document whose paint
 * function draws one page at a time from that copy. Layout is kept in inches and turned into
 * device units only while painting, so the same pages suit any resolution. The saving functions
 * add the checks on the file name and the dialog around it.
 */
#include "KyGridPdf.h"

#include "KyMessages.h"
#include "PagedOutput.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

constexpr double PontosPorPolegada = 72.0;
constexpr double MmPorPolegada = 25.4;
// Font sizes in points. A row is 8 * 1.45 = 11.6 points high, about 0.161 inch.
constexpr double CorpoPt = 8.0;
constexpr double TituloPt = 10.0;
// Row height over the font's size, and the blank kept on each side of a cell's text.
constexpr double Entrelinha = 1.45;
constexpr double FolgaPt = 2.5;
// The widths are measured on a font this many pixels high, then scaled to the body's size.
constexpr int PixelsMedida = 100;

// Filled by ler and then medir, and only read while painting. Titulos, Alinhamentos, Larguras and
// every entry of Linhas have one element per column in the same order, and the loops index them by
// the same number without checking.
struct TGradeImpressa {
    QString Titulo;
    QSizeF Papel; // inches
    QMarginsF Margens;
    double Cabecalho = 0, Rodape = 0;
    QStringList Titulos;
    std::vector<QStringList> Linhas;
    std::vector<Qt::Alignment> Alinhamentos;
    std::vector<double> Larguras; // inches
    int LinhasPorPagina = 1;
};

double pol(double mm)
{
    return mm / MmPorPolegada;
}

QFont fonte(double pt, double dpi, bool negrito = false)
{
    QFont f = QApplication::font();
    // Rounds to the nearest pixel: 8 points at 600 dpi is 66.67, so 67. Qt refuses a pixel size of
    // zero or less, hence the minimum of 1.
    f.setPixelSize(std::max(1, int(pt / PontosPorPolegada * dpi + 0.5)));
    f.setBold(negrito);
    return f;
}

// Copies titles, texts and alignments, so that painting no longer needs the source or its model.
// The cell callback takes precedence over the model's display text.
void ler(const GridExportSource& Fonte, TGradeImpressa& g)
{
    const QAbstractItemModel* m = Fonte.model;
    std::vector<GridExportColumn> colunas;
    if (Fonte.columns)
        colunas = *Fonte.columns;
    else if (m)
        for (int c = 0; c < m->columnCount(); ++c)
            colunas.push_back({c, m->headerData(c, Qt::Horizontal).toString()});
    const int linhas = Fonte.rowCount >= 0 ? Fonte.rowCount : (m ? m->rowCount() : 0);
    for (const auto& c : colunas) {
        g.Titulos << c.caption;
        // Columns start at the left; a single numeric or right-aligned cell turns the whole column
        // to the right, whatever its other rows hold.
        g.Alinhamentos.push_back(Qt::AlignLeft);
    }
    for (int r = 0; r < linhas; ++r) {
        QStringList textos;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const int c = colunas[i].column;
            QString t;
            if (Fonte.cell) {
                const GridExportCell cel = Fonte.cell(r, c);
                t = cel.text;
                if (cel.kind == GridExportCell::Number)
                    g.Alinhamentos[i] = Qt::AlignRight;
            } else if (m) {
                const QModelIndex ix = m->index(r, c);
                t = ix.data(Qt::DisplayRole).toString();
                // Tests the bit, not the whole value, so right alignment combined with a vertical
                // one counts too.
                if (ix.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)
                    g.Alinhamentos[i] = Qt::AlignRight;
            }
            // Added even when empty, which keeps each row as long as the list of titles.
            textos << t;
        }
        g.Linhas.push_back(std::move(textos));
    }
}

// Needs the texts already read. Sets the widths and the rows per page.
void medir(TGradeImpressa& g)
{
    QFont f = QApplication::font();
    f.setPixelSize(PixelsMedida);
    QFont n = f;
    n.setBold(true);
    const QFontMetricsF corpo(f), titulo(n);
    // Inches per measured pixel at the body's size.
    const double escala = CorpoPt / PontosPorPolegada / PixelsMedida;
    const double folga = 2 * FolgaPt / PontosPorPolegada;
    for (int i = 0; i < g.Titulos.size(); ++i) {
        // Titles are measured in bold because they are painted in bold.
        double w = titulo.horizontalAdvance(g.Titulos[i]);
        for (const QStringList& l : g.Linhas)
            w = std::max(w, corpo.horizontalAdvance(l[i]));
        g.Larguras.push_back(w * escala + folga);
    }
    const double util = g.Papel.width() - g.Margens.left() - g.Margens.right();
    double total = 0;
    for (double w : g.Larguras)
        total += w;
    // Only narrows: columns of 6 and 4 inches on 7.27 printable inches are multiplied by 0.727 and
    // become 4.36 and 2.91. Columns that already fit keep their measured widths.
    if (total > util && total > 0)
        for (double& w : g.Larguras)
            w *= util / total;
    const double linha = CorpoPt * Entrelinha / PontosPorPolegada;
    // One row's height is set aside for the column titles, which are repeated on every page.
    const double altura = g.Papel.height() - g.Margens.top() - g.Margens.bottom() - linha;
    // Upright A4 with the default margins leaves 10.53 inches, or 65 rows. The minimum of 1 also
    // protects the divisions by this number when the pages are counted.
    g.LinhasPorPagina = std::max(1, int(altura / linha));
}

// Draws the page counted from zero; the footer shows it plus one. The painter's state is saved and
// restored, so the pen and fonts set here do not reach the caller.
void pintar(const TGradeImpressa& g, int pagina, int paginas, QPainter& p, double dpi)
{
    const auto px = [dpi](double polegadas) { return polegadas * dpi; };
    const double linha = px(CorpoPt * Entrelinha / PontosPorPolegada);
    const double folga = px(FolgaPt / PontosPorPolegada);
    const double esquerda = px(g.Margens.left());
    const double largura = px(g.Papel.width() - g.Margens.left() - g.Margens.right());
    p.save();
    p.setPen(Qt::black);
    // The title in the header band, the page's number in the footer band.
    p.setFont(fonte(TituloPt, dpi, true));
    p.drawText(QRectF(esquerda, px(g.Cabecalho), largura, px(g.Margens.top() - g.Cabecalho)),
               Qt::AlignLeft | Qt::AlignTop, g.Titulo);
    p.setFont(fonte(CorpoPt, dpi));
    p.drawText(QRectF(esquerda, px(g.Papel.height() - g.Margens.bottom()), largura, px(g.Margens.bottom() - g.Rodape)),
               Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas));

    // Measures with the font the painter has at the moment of the call, so the font must be set
    // before each use.
    const auto linhaTextos = [&](double y, const QStringList& textos, bool cabecalho) {
        QFontMetricsF fm(p.font(), p.device());
        double x = esquerda;
        for (int i = 0; i < textos.size(); ++i) {
            const double w = px(g.Larguras[std::size_t(i)]);
            // A column narrower than its two blanks gets a width of zero instead of a negative
            // one.
            const QRectF cel(x + folga, y, std::max(0.0, w - 2 * folga), linha);
            const Qt::Alignment a = cabecalho ? Qt::AlignLeft : g.Alinhamentos[std::size_t(i)];
            p.drawText(cel, a | Qt::AlignVCenter, fm.elidedText(textos[i], Qt::ElideRight, cel.width()));
            x += w;
        }
    };
    double y = px(g.Margens.top());
    p.setFont(fonte(CorpoPt, dpi, true));
    linhaTextos(y, g.Titulos, true);
    y += linha;
    p.drawLine(QPointF(esquerda, y), QPointF(esquerda + largura, y));
    p.setFont(fonte(CorpoPt, dpi));
    // With 150 rows and 65 per page, page 2 covers rows 130 to 149; the upper limit stops at the
    // last row.
    const std::size_t de = std::size_t(pagina) * std::size_t(g.LinhasPorPagina);
    const std::size_t ate = std::min(g.Linhas.size(), de + std::size_t(g.LinhasPorPagina));
    for (std::size_t r = de; r < ate; ++r) {
        linhaTextos(y, g.Linhas[r], false);
        y += linha;
    }
    p.restore();
}

} // namespace

PagedDocument KyDocumentoGrade(const GridExportSource& Fonte, const TKyPaginaGrade& Pagina)
{
    auto g = std::make_shared<TGradeImpressa>();
    g->Titulo = Pagina.Titulo;
    const QSizeF papel(pol(Pagina.PapelMm.width()), pol(Pagina.PapelMm.height()));
    // Turning the paper swaps width and height, so PapelMm is expected upright. The margins are
    // not turned with it.
    g->Papel = Pagina.Paisagem ? papel.transposed() : papel;
    g->Margens = {pol(Pagina.MargensMm.left()), pol(Pagina.MargensMm.top()), pol(Pagina.MargensMm.right()),
                  pol(Pagina.MargensMm.bottom())};
    g->Cabecalho = pol(Pagina.CabecalhoMm);
    g->Rodape = pol(Pagina.RodapeMm);
    // The order matters: medir works on the titles and rows that ler collects.
    ler(Fonte, *g);
    medir(*g);
    PagedDocument d;
    d.title = Pagina.Titulo;
    d.pageInches = g->Papel;
    // Rounds up: 150 rows at 65 per page give 214 / 65 = 3 pages, 130 give 2, and none gives 0,
    // raised to 1.
    d.pages = std::max<int>(
        1, int((g->Linhas.size() + std::size_t(g->LinhasPorPagina) - 1) / std::size_t(g->LinhasPorPagina)));
    const int paginas = d.pages;
    // The function shares ownership of the layout, which therefore lives as long as any copy of
    // the document's paint function.
    d.paint = [g, paginas](int pagina, QPainter& p, double dpi) { pintar(*g, pagina, paginas, p, dpi); };
    return d;
}

bool KyGravarGradePdf(const GridExportSource& Fonte, const TKyPaginaGrade& Pagina, const QString& Pasta,
                      const QString& Nome, QString& Erro)
{
    const QString nome = Nome.trimmed();
    // Both slashes are refused on every platform. The checks use the trimmed name, while the
    // message quotes the name as it was given.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(QLatin1Char('/'))
        || nome.contains(QLatin1Char('\\'))) {
        Erro = QStringLiteral("nome de arquivo inválido: %1").arg(Nome);
        return false;
    }
    // Any extension counts: "lista" becomes "lista.pdf", but "lista.v2" stays as it is.
    const QString arquivo =
        QDir(Pasta).filePath(QFileInfo(nome).suffix().isEmpty() ? nome + QStringLiteral(".pdf") : nome);
    return PagedSavePdf(KyDocumentoGrade(Fonte, Pagina), arquivo, Erro);
}

bool KyExportarGradePdf(const GridExportSource& Fonte, const TKyPaginaGrade& Pagina, QWidget* Parent)
{
    QFileDialog dlg(Parent ? Parent : QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("dlgExportarPdf"));
    dlg.setWindowTitle(QStringLiteral("Exportar para PDF"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({QStringLiteral("PDF (*.pdf)")});
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    if (!Pagina.NomeArquivo.isEmpty())
        dlg.selectFile(Pagina.NomeArquivo + QStringLiteral(".pdf"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    // Split into folder and name so that the dialog's choice passes through the same checks as a
    // direct call.
    const QFileInfo escolhido(dlg.selectedFiles().constFirst());
    QString erro;
    // A failed write is raised, which leaves false to mean that nothing was chosen.
    if (!KyGravarGradePdf(Fonte, Pagina, escolhido.absolutePath(), escolhido.fileName(), erro))
        RaiseErrorFmt(QStringLiteral("Não foi possível gravar o arquivo %s: %s"), {escolhido.fileName(), erro});
    return true;
}
