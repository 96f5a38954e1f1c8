/*
 * Runs SQL typed by the user and shows its rows, as a two-page wizard. The first page lists the
 * tables; a double click fills the column list, and a column can be dragged from there into the
 * statement. Moving on to the result page executes the text and binds the new query to the grid
 * through dtsResultado. The form owns that query until the next run replaces it.
 */
#include "uConsMYSQL.h"

#include "DataModule.h"
#include "Ferramentas.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyQuery.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

TFConsMYSQL::TFConsMYSQL(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsMYSQL"));
    setWindowTitle(QStringLiteral("Consulta SQL"));
    resize(900, 560);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Entre com os dados para realizar consulta MYSQL."));
    auto* divisor = new QSplitter(pagMestre);
    lstTabelas = new QListWidget(divisor);
    lstTabelas->setObjectName(QStringLiteral("lstTabelas"));
    lstColunas = new QListWidget(divisor);
    lstColunas->setObjectName(QStringLiteral("lstColunas"));
    lstColunas->setDragEnabled(true);
    mmoSQL = new QPlainTextEdit(divisor);
    mmoSQL->setObjectName(QStringLiteral("mmoSQL"));
    mmoSQL->setPlainText(QStringLiteral("SELECT"));
    // Drag and drop events of a scrolling editor arrive at its viewport, not at the editor itself,
    // so the filter has to sit there.
    mmoSQL->viewport()->installEventFilter(this);
    // Index 2 is the editor, the third widget added to the splitter, so extra width goes to the
    // statement and not to the two lists.
    divisor->setStretchFactor(2, 1);
    auto* l = new QVBoxLayout(pagMestre);
    l->setContentsMargins(8, 64, 8, 8);
    l->addWidget(divisor);
    KyConnect(lstTabelas, &QListWidget::itemDoubleClicked, this, [this] { lstTabelasDblClick(); });

    pagResultado = new WizardPage(Assistente);
    pagResultado->setObjectName(QStringLiteral("pagResultado"));
    pagResultado->setTitle(QStringLiteral("Resultado"));
    pagResultado->setSubtitle(QStringLiteral("Resultado da consulta MYSQL."));
    // Starts without a data set; AssistenteActivePageChanging attaches one once a statement has
    // been opened.
    dtsResultado = new TKyDataSource(nullptr, this);
    grdResultado = new TKyDBGrid(pagResultado);
    grdResultado->setObjectName(QStringLiteral("grdResultado"));
    grdResultado->setDataSource(dtsResultado);
    auto* r = new QVBoxLayout(pagResultado);
    r->setContentsMargins(8, 64, 8, 8);
    r->addWidget(grdResultado);
}

// Defined here, where KyQuery.h is included, because the header only forward-declares TKyZQuery
// and unique_ptr needs the complete type to delete it.
TFConsMYSQL::~TFConsMYSQL() = default;

void TFConsMYSQL::FormCreate()
{
    TFBaseAssMap::FormCreate();
    lstTabelas->addItems(TabelasBanco(DM->Connection));
}

void TFConsMYSQL::lstTabelasDblClick()
{
    QListWidgetItem* item = lstTabelas->currentItem();
    if (!item)
        return;
    // Clearing first keeps the list to one table's columns; addItems alone would append to those
    // of the previous table.
    lstColunas->clear();
    lstColunas->addItems(ColunasTabela(DM->Connection, item->text()));
}

void TFConsMYSQL::SoltarColuna(const QString& Coluna)
{
    // appendPlainText starts a new paragraph at the end, wherever the cursor is. Dropping id and
    // then nome on the initial text gives the lines "SELECT", "id," and "nome,"; the last comma
    // stays for the user to remove.
    mmoSQL->appendPlainText(Coluna + QLatin1Char(','));
}

bool TFConsMYSQL::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mmoSQL->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // The drag-enter and drag-move event classes both derive from QDropEvent, so one cast
            // serves both types.
            auto* e = static_cast<QDropEvent*>(event);
            // Only drags that start in the column list are taken over; others go on to the base
            // class and the editor's own handling.
            if (e->source() == lstColunas) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->source() == lstColunas && lstColunas->currentItem()) {
                SoltarColuna(lstColunas->currentItem()->text());
                e->acceptProposedAction();
                // Returning true keeps the event from the editor, which could otherwise handle the
                // same drop a second time.
                return true;
            }
        }
    }
    return TFBaseAssMap::eventFilter(watched, event);
}

void TFConsMYSQL::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The statement runs only on the step from the first page to the result page; any other page
    // change leaves the current result alone.
    if (Assistente->activePage() != pagMestre || ToPage != pagResultado)
        return;
    // The administrator's statement, run as typed: that is what the console is for.
    auto consulta = KyWriteQuery(DM->Connection, mmoSQL->toPlainText());
    // Opened while still held locally: if this throws, the grid and m_resultado keep the previous
    // result.
    consulta->Open();
    // The grid's source moves to the new query before the assignment below destroys the old one,
    // so it never points at a deleted data set.
    dtsResultado->setDataSet(consulta.get());
    m_resultado = std::move(consulta);
}

TFConsMYSQL* ExibirConsSQL()
{
    return ShowForm<TFConsMYSQL>(nullptr);
}
