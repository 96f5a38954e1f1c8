/*
 * Shows the bands of a stored report as grids of character cells and turns mouse and keyboard
 * actions on them into calls on one TRsPrancheta, the board that holds cells, selection and drag
 * state. Preparar creates that board, so connection and code must be set before it runs. A TGrade
 * reports grid coordinates, Clique and DuploClique drop fixed cells and convert rows to element
 * lines, the board acts, and the viewports are asked to repaint. TModelo copies nothing and reads
 * the board on demand: a change of rows or columns needs a model reset around it, a change of cell
 * contents only AtualizarGrades.
 */
#include "uRsLayout.h"

#include "DataSet.h"
#include "DataSource.h"
#include "KyConnect.h"
#include "KyControlKeys.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "uRSClientZeos.h"
#include "uRsEditaQuebra.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

// Named, as the library's sources are compiled together in batches.
namespace rslayout {

// Pixels of the grids: one character cell, the row-number column, one band line, a band without
// lines.
constexpr int LarguraCelula = 11;
// Width of grid column 0, which MontarGrades sets apart from the 11-pixel character columns.
constexpr int LarguraNumeros = 18;
constexpr int AlturaLinha = 17;
// Keeps a band without lines visible as a thin strip; its caption still opens the settings that
// can give it lines.
constexpr int AlturaSemLinhas = 3;

const QColor CorVazia(211, 207, 199);
const QColor CorSelecao(0, 0, 255);

// The grids from top to bottom: the break headers, the detail, the footer.
constexpr int OrdemDasBandas[] = {rbQuebra1, rbQuebra2, rbQuebra3, rbDetalhe, rbRodape};
// This and the two lists below are indexed by band code minus one, so the footer (4) comes before
// the detail (5), unlike the screen order in OrdemDasBandas.
const char* const NomesDasGrades[] = {"grdQuebra1", "grdQuebra2", "grdQuebra3", "grdRodape", "grdDetalhe"};
const char* const NomesDosTitulos[] = {"lblQuebra1", "lblQuebra2", "lblQuebra3", "lblRodape", "lblDetalhe"};
const char* const LinhasDaListaDeQuebras[] = {"- Quebra 01", "- Quebra 02", "- Quebra 03", "- Rodapé", "- Detalhes"};

// Each cell drawn whole from the model's colours and font: a character in an 11-pixel cell has no
// room for the usual margins.
class TDesenhoCelula : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Takes colours, font and alignment from the model's roles and never calls the base paint, so
    // no style margin, focus frame or selection colour is drawn. The painter is shared by the
    // cells of the view, hence the save and restore.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
        const QVariant fonte = index.data(Qt::FontRole);
        // An invalid font role means a fixed, unpainted or empty cell; it falls back to the view's
        // font, whose size MontarGrades sets to the band's.
        painter->setFont(fonte.isValid() ? fonte.value<QFont>() : option.font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
        painter->drawText(option.rect, index.data(Qt::TextAlignmentRole).toInt(),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// A band's caption; a double click opens the band's settings.
class TTituloBanda : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnDuploClique;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && OnDuploClique)
            OnDuploClique();
    }
};

} // namespace rslayout

// The cells of one band's grid, read live from the board.
class TFRsLayout::TModelo : public QAbstractTableModel {
public:
    TModelo(TFRsLayout* form, int banda) : QAbstractTableModel(form), m_form(form), m_banda(banda) {}

    // Null until Preparar has created the board; rowCount and columnCount then answer 0, so the
    // grids start out empty.
    const TRsGradeBanda* grade() const { return m_form->FPrancheta ? &m_form->FPrancheta->Grade(m_banda) : nullptr; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children.
        const TRsGradeBanda* g = grade();
        return parent.isValid() || !g ? 0 : g->LinhasGrade();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        const TRsGradeBanda* g = grade();
        return parent.isValid() || !g ? 0 : g->ColunasGrade();
    }

    // Works with two row numberings: the grid row, which includes fixed rows, serves Fixa and
    // TextoGrade, while Celula wants the element line that LinhaDoElemento gives.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const TRsGradeBanda* g = grade();
        if (!g || !index.isValid())
            return QVariant();
        const int linha = index.row();
        const int coluna = index.column();
        const bool fixa = g->Fixa(linha, coluna);
        const TRsCelula& c = g->Celula(g->LinhaDoElemento(linha), coluna);
        switch (role) {
        case Qt::DisplayRole: return g->TextoGrade(linha, coluna);
        // Cast to int because the delegate reads this role with toInt. Column 0 is right-aligned,
        // the character cells are centred.
        case Qt::TextAlignmentRole: return int(coluna == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        // The order of the tests decides: fixed cells get the button colour, then cells without
        // text get CorVazia even when selected, and only a painted, selected cell with text turns
        // blue.
        case Qt::BackgroundRole:
            if (fixa)
                return QApplication::palette().button();
            if (c.Texto.isEmpty())
                return QBrush(rslayout::CorVazia);
            return QBrush(c.Pintada && c.Selecao ? rslayout::CorSelecao : QColor(Qt::white));
        // Selection wins over the element's own colour, giving white on the blue background. An
        // element with no colour, or with one that RsCorLegada turns into an invalid QColor, is
        // drawn black.
        case Qt::ForegroundRole: {
            if (fixa || !c.Pintada)
                return QBrush(QApplication::palette().buttonText().color());
            if (c.Selecao)
                return QBrush(Qt::white);
            const QColor cor = c.Cor ? RsCorLegada(*c.Cor) : QColor();
            return QBrush(cor.isValid() ? cor : QColor(Qt::black));
        }
        // Only painted text carries its own bold and italic; the point size is the band's, so the
        // elements of a band share one size.
        case Qt::FontRole: {
            if (fixa || !c.Pintada || c.Texto.isEmpty())
                return QVariant();
            QFont f = QApplication::font();
            f.setPointSize(g->TamanhoFonte());
            f.setBold(c.Negrito);
            f.setItalic(c.Italico);
            return f;
        }
        default: return QVariant();
        }
    }

    // Exposes the protected reset calls to the form. Call both, in this order, around anything
    // that replaces the board or changes its row or column count; otherwise the view keeps
    // sections and indexes of the old shape.
    void reiniciarInicio() { beginResetModel(); }
    void reiniciarFim() { endResetModel(); }

private:
    TFRsLayout* m_form;
    int m_banda;
};

// One band's character grid: clicks, double clicks, Insert and Delete go to the designer.
class TFRsLayout::TGrade : public QTableView {
public:
    // Qt's own selection is off because the selected element is drawn from the board's cells. The
    // scroll bars are off because MontarGrades fixes each grid at the size of its contents,
    // leaving scrolling to scbLayout.
    TGrade(int banda, QWidget* parent) : QTableView(parent), Banda(banda)
    {
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::StrongFocus);
        // Tab leaves the grid for the next control instead of walking through its cells.
        setTabKeyNavigation(false);
        setItemDelegate(new rslayout::TDesenhoCelula(this));
        for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
            h->hide();
            // The style's default minimum could be wider than an 11-pixel cell and would stretch
            // the columns.
            h->setMinimumSectionSize(1);
            h->setSectionResizeMode(QHeaderView::Fixed);
        }
        horizontalHeader()->setDefaultSectionSize(rslayout::LarguraCelula);
        verticalHeader()->setDefaultSectionSize(rslayout::AlturaLinha);
    }

    // The band code from 1 to 5, not the index into FGrades.
    int Banda;
    std::function<void(int linha, int coluna, bool ctrl)> OnClique;
    std::function<void(int linha, int coluna)> OnDuploClique;
    std::function<void()> OnInserir;
    std::function<void()> OnApagar;
    std::function<void()> OnSaida;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base class runs first so that the clicked cell is already the current one; OnInserir
        // later starts from that cell.
        QTableView::mousePressEvent(event);
        const QModelIndex i = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && i.isValid() && OnClique)
            OnClique(i.row(), i.column(), event->modifiers().testFlag(Qt::ControlModifier));
    }
    // The first press of a double click has already gone through OnClique, so the selection it
    // made is what DuploClique finds. The base handler is not called.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const QModelIndex i = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && i.isValid() && OnDuploClique)
            OnDuploClique(i.row(), i.column());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Masking the keypad flag lets Insert and Delete on the numeric keypad count too. With
        // Shift, Ctrl or Alt held, the keys go to the base class.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier && OnInserir) {
            OnInserir();
            return;
        }
        if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier && OnApagar) {
            OnApagar();
            return;
        }
        QTableView::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QTableView::focusOutEvent(event);
        // The reason is checked so that only the focus changes accepted by isControlFocusChange
        // lead to the repaint behind OnSaida.
        if (KyControlKeys::isControlFocusChange(event->reason()) && OnSaida)
            OnSaida();
    }
};

// Builds the widgets and wires the callbacks without touching the database; the contents come with
// Preparar.
TFRsLayout::TFRsLayout(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FRsLayout"));
    setWindowTitle(QStringLiteral("Editor de Layout"));
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* principal = new QHBoxLayout(this);

    scbLayout = new QScrollArea(this);
    scbLayout->setObjectName(QStringLiteral("scbLayout"));
    scbLayout->setWidgetResizable(true);
    FConteudo = new QWidget(scbLayout);
    auto* bandas = new QVBoxLayout(FConteudo);
    bandas->setSpacing(2);
    lblSubTitulo = new QLabel(FConteudo);
    lblSubTitulo->setObjectName(QStringLiteral("lblSubTitulo"));
    QFont destaque = lblSubTitulo->font();
    destaque.setBold(true);
    lblSubTitulo->setFont(destaque);
    bandas->addWidget(lblSubTitulo);
    // Widgets are created in screen order but stored by band code minus one, so the detail is laid
    // out fourth and kept at index 4.
    for (int banda : rslayout::OrdemDasBandas) {
        auto* titulo = new rslayout::TTituloBanda(FConteudo);
        titulo->setObjectName(QString::fromLatin1(rslayout::NomesDosTitulos[banda - 1]));
        titulo->OnDuploClique = [this, banda] { KyGuarded([&] { EditarQuebra(banda); }); };
        lblBandas[std::size_t(banda - 1)] = titulo;

        auto* g = new TGrade(banda, FConteudo);
        g->setObjectName(QString::fromLatin1(rslayout::NomesDasGrades[banda - 1]));
        auto* modelo = new TModelo(this, banda);
        g->setModel(modelo);
        g->OnClique = [this, banda](int linha, int coluna, bool ctrl) {
            KyGuarded([&] { Clique(banda, linha, coluna, ctrl); });
        };
        g->OnDuploClique = [this, banda](int linha, int coluna) {
            KyGuarded([&] { DuploClique(banda, linha, coluna); });
        };
        g->OnInserir = [this, g, banda] {
            KyGuarded([&] {
                const QModelIndex atual = g->currentIndex();
                const TRsGradeBanda& b = FPrancheta->Grade(banda);
                DuploClique(banda, std::max(atual.isValid() ? atual.row() : 0, b.LinhaDaGrade(0)),
                            std::max(atual.isValid() ? atual.column() : 1, 1));
            });
        };
        // Takes no band: the board's selection is what goes, whichever grid has the focus.
        g->OnApagar = [this] { KyGuarded([&] { Apagar(); }); };
        g->OnSaida = [this] { KyGuarded([&] { Repintar(); }); };
        FGrades[std::size_t(banda - 1)] = g;
        FModelos[std::size_t(banda - 1)] = modelo;

        bandas->addWidget(titulo, 0, Qt::AlignLeft);
        bandas->addWidget(g, 0, Qt::AlignLeft);
    }
    bandas->addStretch();
    scbLayout->setWidget(FConteudo);
    principal->addWidget(scbLayout, 1);
    // The named pointers alias the same widgets as FGrades; the footer is at index 3 and the
    // detail at index 4.
    grdQuebra1 = FGrades[0];
    grdQuebra2 = FGrades[1];
    grdQuebra3 = FGrades[2];
    grdRodape = FGrades[3];
    grdDetalhe = FGrades[4];

    // The roll-out panel: its caption bar stays, its body opens and closes.
    auto* lateral = new QVBoxLayout;
    btnDetalhes = new QToolButton(this);
    btnDetalhes->setObjectName(QStringLiteral("btnDetalhes"));
    btnDetalhes->setText(QStringLiteral("Detalhes"));
    btnDetalhes->setCheckable(true);
    btnDetalhes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnDetalhes->setArrowType(Qt::LeftArrow);
    btnDetalhes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lateral->addWidget(btnDetalhes);
    pnlDetalhes = new QWidget(this);
    pnlDetalhes->setObjectName(QStringLiteral("pnlDetalhes"));
    auto* detalhes = new QVBoxLayout(pnlDetalhes);
    detalhes->setContentsMargins(0, 0, 0, 0);

    grdCampos = new TKyDBGrid(pnlDetalhes);
    grdCampos->setObjectName(QStringLiteral("grdCampos"));
    grdCampos->setReadOnly(true);
    grdCampos->setOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
    grdCampos->setExOptions({dgCurrentRowColor, dgAutoColWidths});
    dtsCampos = new TKyDataSource(this);
    grdCampos->setDataSource(dtsCampos);
    grdCampos->OnDblClick = [this](TDBGrid&) { KyGuarded([&] { EscolherCampo(); }); };
    // Lets eventFilter see the keys typed in the field list before the grid does.
    grdCampos->installEventFilter(this);
    detalhes->addWidget(grdCampos, 3);

    grdQuebras = new QTableWidget(5, 1, pnlDetalhes);
    grdQuebras->setObjectName(QStringLiteral("grdQuebras"));
    grdQuebras->setHorizontalHeaderLabels({QStringLiteral("              Quebras")});
    grdQuebras->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdQuebras->horizontalHeader()->setStretchLastSection(true);
    grdQuebras->verticalHeader()->hide();
    grdQuebras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdQuebras->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdQuebras->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows follow the band codes, so row + 1 is the band: row 3, "- Rodapé", opens band 4 and
    // row 4, "- Detalhes", band 5.
    KyConnect(grdQuebras, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { EditarQuebra(linha + 1); });
    detalhes->addWidget(grdQuebras, 1);

    lateral->addWidget(pnlDetalhes, 1);
    // Takes up the free height while pnlDetalhes is hidden, so the button stays at the top.
    lateral->addStretch(0);
    pnlDetalhes->setMinimumWidth(200);
    pnlDetalhes->hide();
    principal->addLayout(lateral);
    // The click has already toggled the button's checked state; AlternarDetalhes sets it again
    // from the panel, which keeps clicks and F11 in agreement.
    connect(btnDetalhes, &QToolButton::clicked, this, [this] { AlternarDetalhes(); });
}

TFRsLayout::~TFRsLayout()
{
    // An exception leaving a destructor would end the program. FormClose also closes the editor;
    // this covers a form freed without being closed.
    try {
        FecharRsEditaCampo();
    } catch (...) {
        // Going away: an editor that cannot close is left to its own window.
    }
}

// The order matters: the board must exist before the report is read, the elements are brought in
// step with the query before GeraDet is listed, and the grids are built before they are painted.
void TFRsLayout::Preparar()
{
    SqlConnection& conexao = RequireConnection(FConnection);
    // The models read through FPrancheta, so the reset opens before the old board is destroyed and
    // closes once the new one is in place.
    for (TModelo* m : FModelos)
        m->reiniciarInicio();
    FPrancheta = std::make_unique<TRsPrancheta>(conexao, FCodigo);
    for (TModelo* m : FModelos)
        m->reiniciarFim();
    FPrancheta->NovoCampo.clear();
    FPrancheta->LerRelatorio();
    lblSubTitulo->setText(FPrancheta->Relatorio().SubTitulo);
    SincronizarCampos();

    // Style columns ("Nome$Cor", ...) have rows but stay out of the list.
    dtsCampos->setDataSet(nullptr);
    // This assignment destroys the query of an earlier Preparar, which is why the data source was
    // detached just before.
    QCampos = KyOpenQuery(conexao,
                          QStringLiteral("SELECT NomeCampo FROM GeraDet WHERE Relatorio = :Relatorio AND Tipo = 'C' "
                                         "AND Quebra = 1 AND NomeCampo NOT LIKE '%$%' ORDER BY NomeCampo"),
                          {{"Relatorio", Variant(FCodigo)}});
    dtsCampos->setDataSet(QCampos.get());
    grdCampos->SetColumnCaption(QStringLiteral("NomeCampo"), QStringLiteral("Campos da query"));
    StrBuscaCampo.clear();

    pnlDetalhes->hide();
    btnDetalhes->setChecked(false);
    for (int i = 0; i < 5; ++i) {
        auto* item = new QTableWidgetItem(QString::fromUtf8(rslayout::LinhasDaListaDeQuebras[i]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table takes ownership of the item and deletes the one it replaces, so preparing
        // again leaks nothing.
        grdQuebras->setItem(i, 0, item);
    }

    MontarGrades();
    LimparGrid();
    PreviewGrid();
}

void TFRsLayout::SincronizarCampos()
{
    FPrancheta->SincronizarCampos();
}

// Rebuilds the board's grids and fits each widget to its band. It does not paint the elements;
// callers follow it with LimparGrid and PreviewGrid.
void TFRsLayout::MontarGrades()
{
    for (TModelo* m : FModelos)
        m->reiniciarInicio();
    FPrancheta->MontarGrades();
    for (TModelo* m : FModelos)
        m->reiniciarFim();

    int maior = 0;
    for (int banda = rbQuebra1; banda <= rbDetalhe; ++banda) {
        const TRsGradeBanda& b = FPrancheta->Grade(banda);
        TGrade* g = Grade(banda);
        lblBandas[std::size_t(banda - 1)]->setText(b.Titulo());
        QFont f = g->font();
        f.setPointSize(b.TamanhoFonte());
        g->setFont(f);
        // Only column 0 differs from the default section size, and it exists only when the grid
        // has columns.
        if (b.ColunasGrade() > 0)
            g->horizontalHeader()->resizeSection(0, rslayout::LarguraNumeros);
        const int moldura = 2 * g->frameWidth();
        // Colunas leaves out the number column, which is added on its own. With 80 columns and a
        // frame of 1 pixel the width is 18 + 80 * 11 + 2 = 900; three grid rows give a height of 3
        // * 17 + 2 = 53.
        const int largura = rslayout::LarguraNumeros + b.Colunas * rslayout::LarguraCelula + moldura;
        const int altura =
            b.LinhasGrade() > 0 ? b.LinhasGrade() * rslayout::AlturaLinha + moldura : rslayout::AlturaSemLinhas;
        g->setFixedSize(largura, altura);
        maior = std::max(maior, largura);
    }
    // The minimum width makes scbLayout scroll sideways when the window is narrower: a widest grid
    // of 900 pixels asks for 1000.
    FConteudo->setMinimumWidth(maior + 100);
}

void TFRsLayout::LimparGrid()
{
    FPrancheta->LimparGrid();
    AtualizarGrades();
}

void TFRsLayout::PreviewGrid()
{
    FPrancheta->PreviewGrid();
    AtualizarGrades();
}

// Does nothing before the board exists. It keeps the present grid sizes, so a change to a band's
// lines or pitch needs MontarGrades first.
void TFRsLayout::Repintar()
{
    if (!FPrancheta)
        return;
    LimparGrid();
    PreviewGrid();
}

// update only schedules a paint, so LimparGrid followed directly by PreviewGrid shows the final
// cells without a blank step between them.
void TFRsLayout::AtualizarGrades()
{
    for (TGrade* g : FGrades)
        g->viewport()->update();
}

// Dragging is a state of the board and not of one band, so the grids change cursor together. Call
// it after any board action that may start or end a drag.
void TFRsLayout::CursorDasGrades()
{
    for (TGrade* g : FGrades) {
        if (FPrancheta->Arrastando)
            g->viewport()->setCursor(Qt::DragMoveCursor);
        else
            g->viewport()->unsetCursor();
    }
}

void TFRsLayout::Clique(int banda, int linhaGrade, int colunaGrade, bool ctrl)
{
    const TRsGradeBanda& g = FPrancheta->Grade(banda);
    if (g.Fixa(linhaGrade, colunaGrade))
        return;
    // The column goes over unchanged because grid column 0 holds the row numbers, so text columns
    // already count from 1; only the row needs converting.
    const TRsPrancheta::TClique r = FPrancheta->Clicar(banda, g.LinhaDoElemento(linhaGrade), colunaGrade, ctrl);
    CursorDasGrades();
    AtualizarGrades();
    // The editor opens only when the click selected an element; for other results the cursor and
    // the repaint are enough.
    if (r == TRsPrancheta::TClique::Selecionou)
        ExibirRsEditaCampo(FConnection, FPrancheta->DragOrdem, FCodigo, false, this, FPrancheta->DragTipo,
                           FPrancheta->DragQuebra);
}

// With a selection it opens that element's editor, whichever free cell was double-clicked. Without
// one it closes any field editor and starts a new label at this line, column and band.
void TFRsLayout::DuploClique(int banda, int linhaGrade, int colunaGrade)
{
    const TRsGradeBanda& g = FPrancheta->Grade(banda);
    if (g.Fixa(linhaGrade, colunaGrade))
        return;
    if (FPrancheta->TemSelecao()) {
        ExibirRsEditaCampo(FConnection, FPrancheta->DragOrdem, FCodigo, true, this, FPrancheta->DragTipo,
                           FPrancheta->DragQuebra);
        return;
    }
    FecharRsEditaCampo();
    ExibirRsNovoLabel(FConnection, 0, FCodigo, true, this, colunaGrade, g.LinhaDoElemento(linhaGrade), banda);
}

void TFRsLayout::Apagar()
{
    if (!ConfirmMsg(QStringLiteral("Confirma apagar o campo?")))
        return;
    FPrancheta->ApagarSelecao();
    // Deleting the selection can change the drag state, so the cursor is refreshed along with the
    // cells.
    CursorDasGrades();
    AtualizarGrades();
}

// Hands the current field name to the board and refreshes only the cursor, since no cell has
// changed yet. An empty or unopened list is ignored.
void TFRsLayout::EscolherCampo()
{
    if (!QCampos || QCampos->IsEmpty())
        return;
    FPrancheta->EscolherCampo(QCampos->FieldByName("NomeCampo").AsString());
    CursorDasGrades();
}

// Swallows a key only when BuscarCampo used it as search text; arrows, Enter and the rest still
// reach the grid.
bool TFRsLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdCampos && event->type() == QEvent::KeyPress) {
        bool tratada = false;
        KyGuarded([&] { BuscarCampo(static_cast<QKeyEvent*>(event), tratada); });
        if (tratada)
            return true;
    }
    return TFBase::eventFilter(watched, event);
}

void TFRsLayout::BuscarCampo(QKeyEvent* event, bool& tratada)
{
    // Keys without text, such as arrows and F keys, leave the search text as it is.
    const QString texto = event->text();
    if (texto.isEmpty())
        return;
    const QChar c = KyControlKeys::typedChar(event);
    // Any other character, such as a space, an underscore or Backspace, clears the text, so the
    // next letter starts a new search. The key is not marked as handled and goes on to the grid.
    if (c.isNull() || !c.isLetterOrNumber()) {
        StrBuscaCampo.clear();
        return;
    }
    // The text grows even when Locate finds nothing; it shrinks only by being cleared.
    StrBuscaCampo += c;
    if (QCampos && QCampos->Active())
        QCampos->Locate(QStringLiteral("NomeCampo"), Variant(StrBuscaCampo), {true, true});
    tratada = true;
}

// Reached from the captions and from the band list. Cancelling leaves the grids alone; OK rebuilds
// them, because the band's lines and pitch set the number of rows and the font size.
void TFRsLayout::EditarQuebra(int banda)
{
    if (banda < rbQuebra1 || banda > rbDetalhe || !FPrancheta)
        return;
    if (!ExibirRsEditaQuebra(FConnection, FCodigo, banda))
        return;
    MontarGrades();
    LimparGrid();
    PreviewGrid();
}

void TFRsLayout::TestarImpressao()
{
    TRSClientZeos rs;
    rs.setConnection(FConnection);
    // The printing client is given the report's Numero, not the Codigo that the editors use;
    // without a board it gets 0.
    rs.setRelatorio(int(FPrancheta ? FPrancheta->Relatorio().Numero : 0));
    rs.setTestMode(true);
    rs.Execute();
}

void TFRsLayout::AlternarDetalhes()
{
    // The panel's visibility is the one source of the state; the button's check mark and arrow are
    // derived from it.
    const bool abrir = !pnlDetalhes->isVisible();
    pnlDetalhes->setVisible(abrir);
    btnDetalhes->setChecked(abrir);
    btnDetalhes->setArrowType(abrir ? Qt::RightArrow : Qt::LeftArrow);
}

// Setting Key to 0 marks the key as used, and the return keeps it from the base class. The
// modifiers must match exactly, so Ctrl+Shift+P passes through.
void TFRsLayout::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_P && Shift == Qt::ControlModifier) {
        Key = 0;
        TestarImpressao();
        return;
    }
    if (Key == Qt::Key_F11 && Shift == Qt::NoModifier) {
        Key = 0;
        AlternarDetalhes();
        return;
    }
    TFBase::FormKeyDown(Key, Shift);
}

void TFRsLayout::FormClose(TCloseAction& Action)
{
    // The field editor was given this form to repaint, so it is closed before the form goes.
    FecharRsEditaCampo();
    TFBase::FormClose(Action);
}

void ExibirRsLayout(SqlConnection* Connection, std::int64_t Codigo)
{
    // The unique_ptr owns the form, so an exception from Preparar frees it before ShowModal is
    // reached.
    std::unique_ptr<TFRsLayout> form(CreateForm<TFRsLayout>());
    form->setConnection(Connection);
    form->setCodigo(Codigo);
    form->Preparar();
    form->ShowModal();
}
