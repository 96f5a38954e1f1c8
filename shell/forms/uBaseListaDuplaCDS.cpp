/*
 * Lets the user move rows between two client datasets, shown in an upper grid of available rows
 * and a lower grid of selected ones. Buttons, double-clicks and the space bar all end in
 * MoverRegistro, which copies the current row to the other dataset and then deletes it from the
 * first. Each list also has a field chooser that sets its sort order and a text box that jumps to
 * the nearest row in that order. The datasets need their fields by the time FormShow runs, since
 * it fills the choosers from them and sets the buttons.
 */
#include "uBaseListaDuplaCDS.h"

#include "DataSet.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The arrows of the move buttons: one for the current row, two for all rows.
QIcon seta(bool paraCima, bool todos)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // Draws one triangle 6 high from the given top. A pair starts at 1 and 8, covering rows 1-7
    // and 8-14; a single one starts at 5, near the middle of the 16.
    auto triangulo = [&](int top) {
        QPolygon poly;
        if (paraCima)
            poly << QPoint(8, top) << QPoint(14, top + 6) << QPoint(2, top + 6);
        else
            poly << QPoint(2, top) << QPoint(14, top) << QPoint(8, top + 6);
        p.drawPolygon(poly);
    };
    if (todos) {
        triangulo(1);
        triangulo(8);
    } else {
        triangulo(5);
    }
    return QIcon(pm);
}

// The space bar of a grid: taken by the grid's move command.
class TeclaEspaco : public QObject {
public:
    TeclaEspaco(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is ignored, but Space with Shift, Ctrl or Alt goes on to the grid.
            if (key->key() == Qt::Key_Space && !(key->modifiers() & ~Qt::KeypadModifier)) {
                m_action();
                // The key is swallowed even when the action did nothing because its button was
                // disabled, so a plain space never reaches the grid.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

QColor clMoneyGreen()
{
    return QColor(192, 220, 192);
}

} // namespace

TFBaseListaDuplaCDS::TFBaseListaDuplaCDS(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    resize(520, 422);
    auto* layout = new QVBoxLayout(pagMestre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The panels are created here and in the second call, and the layout further down needs both,
    // so the calls cannot move below it.
    criarLista(1);

    pnlBotoes = new TKyPanel(pagMestre);
    pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    pnlBotoes->setFixedHeight(34);
    pnlBotoes->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // One row per move button. The first field points at the form's member to fill, and "up" means
    // towards list 1. The buttons are 30 wide and start at 2, 32, 62 and 92, so they sit side by
    // side.
    struct Botao {
        TKySpeedButton** button;
        const char* name;
        const char* hint;
        int left;
        bool up;
        bool all;
    };
    for (const Botao& b :
         {Botao{&btnParaLista1, "btnParaLista1", "Mover para cima", 2, true, false},
          Botao{&btnTodosParaLista1, "btnTodosParaLista1", "Mover todos para cima", 32, true, true},
          Botao{&btnParaLista2, "btnParaLista2", "Move para baixo", 62, false, false},
          Botao{&btnTodosParaLista2, "btnTodosParaLista2", "Mover todos para baixo", 92, false, true}}) {
        auto* button = new TKySpeedButton(pnlBotoes);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setAutoRaise(true);
        button->setGeometry(b.left, 2, 30, 30);
        button->setIcon(seta(b.up, b.all));
        *b.button = button;
    }
    KyConnect(btnParaLista1, &QToolButton::clicked, this, [this] { btnParaLista1Click(); });
    KyConnect(btnTodosParaLista1, &QToolButton::clicked, this, [this] { btnTodosParaLista1Click(); });
    KyConnect(btnParaLista2, &QToolButton::clicked, this, [this] { btnParaLista2Click(); });
    KyConnect(btnTodosParaLista2, &QToolButton::clicked, this, [this] { btnTodosParaLista2Click(); });

    criarLista(2);
    // The lower list's height at design; the window shares the room between both when shown.
    pnlLista2->setFixedHeight(130);

    layout->addWidget(pnlLista1, 1);
    layout->addWidget(pnlBotoes);
    layout->addWidget(pnlLista2);

    // The button pointer is copied into the returned function when this is called, so the four
    // buttons must exist by then. Testing isEnabled keeps a double-click or space from moving a
    // row out of an empty list.
    auto clickIfEnabled = [](TKySpeedButton* button) {
        return [button] {
            if (button->isEnabled())
                button->click();
        };
    };
    Grid1->OnDblClick = [f = clickIfEnabled(btnParaLista2)](TDBGrid&) { f(); };
    Grid2->OnDblClick = [f = clickIfEnabled(btnParaLista1)](TDBGrid&) { f(); };
    // Each filter is a child of the grid it watches and goes away with it.
    Grid1->installEventFilter(new TeclaEspaco(Grid1, clickIfEnabled(btnParaLista2)));
    Grid2->installEventFilter(new TeclaEspaco(Grid2, clickIfEnabled(btnParaLista1)));

    // Choosing a field sorts at once; typing a text, connected below, sorts and then searches.
    KyConnect(cbxLocalizarCampo1, &TKyComboBox::changed, this, [this] { OrdenarPorCampo(cbxLocalizarCampo1, CDS1); });
    KyConnect(cbxLocalizarCampo2, &TKyComboBox::changed, this, [this] { OrdenarPorCampo(cbxLocalizarCampo2, CDS2); });
    KyConnect(edtLocalizarTexto1, &TKyEdit::changed, this,
              [this] { LocalizarTexto(cbxLocalizarCampo1, edtLocalizarTexto1, CDS1); });
    KyConnect(edtLocalizarTexto2, &TKyEdit::changed, this,
              [this] { LocalizarTexto(cbxLocalizarCampo2, edtLocalizarTexto2, CDS2); });

    setActiveControl(cbxLocalizarCampo1);
}

void TFBaseListaDuplaCDS::criarLista(int n)
{
    const QString sufixo = QString::number(n);
    // References to the members of the chosen list, so the assignments below fill the form's own
    // pointers. Any n other than 1 builds list 2.
    TKyPanel*& lista = n == 1 ? pnlLista1 : pnlLista2;
    TKyPanel*& titulo = n == 1 ? pnlTituloLista1 : pnlTituloLista2;
    TKyPanel*& localizar = n == 1 ? pnlLocalizar1 : pnlLocalizar2;
    TKyComboBox*& campo = n == 1 ? cbxLocalizarCampo1 : cbxLocalizarCampo2;
    TKyEdit*& texto = n == 1 ? edtLocalizarTexto1 : edtLocalizarTexto2;
    TKyDBGrid*& grid = n == 1 ? Grid1 : Grid2;
    TKyDataSource*& source = n == 1 ? DataSource1 : DataSource2;
    TKyClientDataSet*& cds = n == 1 ? CDS1 : CDS2;

    cds = new TKyClientDataSet(this);
    cds->setObjectName(QStringLiteral("CDS") + sufixo);
    source = new TKyDataSource(cds, this);
    source->setObjectName(QStringLiteral("DataSource") + sufixo);

    lista = new TKyPanel(pagMestre);
    lista->setObjectName(QStringLiteral("pnlLista") + sufixo);
    lista->setFrameStyle(QFrame::NoFrame);
    auto* column = new QVBoxLayout(lista);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    titulo = new TKyPanel(lista);
    titulo->setObjectName(QStringLiteral("pnlTituloLista") + sufixo);
    titulo->setCaption(n == 1 ? QStringLiteral("Disponíveis") : QStringLiteral("Selecionados"));
    QFont bold = titulo->font();
    bold.setBold(true);
    titulo->setFont(bold);
    titulo->setColor(clMoneyGreen());
    QPalette pal = titulo->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    titulo->setPalette(pal);
    titulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    titulo->setFixedHeight(20);
    column->addWidget(titulo);

    localizar = new TKyPanel(lista);
    localizar->setObjectName(QStringLiteral("pnlLocalizar") + sufixo);
    localizar->setFixedHeight(30);
    localizar->setFrameStyle(QFrame::NoFrame);
    auto* row = new QHBoxLayout(localizar);
    // Room at the left of each control for its label (50 and 85 wide, 3 away).
    row->setContentsMargins(57, 4, 4, 4);
    row->setSpacing(0);
    campo = new TKyComboBox(localizar);
    campo->setObjectName(QStringLiteral("cbxLocalizarCampo") + sufixo);
    campo->setStyle(csDropDownList);
    campo->setLabelCaption(QStringLiteral("Localizar"));
    campo->setLabelWidth(50);
    campo->setFixedWidth(150);
    row->addWidget(campo);
    // Of these 98, 85 are for the next label and 3 for its distance, which leaves 10 between the
    // two controls. The left margin of 57 is likewise 4 + 50 + 3.
    row->addSpacing(98);
    texto = new TKyEdit(localizar);
    texto->setObjectName(QStringLiteral("edtLocalizarTexto") + sufixo);
    texto->setLabelCaption(QStringLiteral("Começado com"));
    texto->setLabelWidth(85);
    row->addWidget(texto, 1);
    column->addWidget(localizar);

    grid = new TKyDBGrid(lista);
    grid->setObjectName(QStringLiteral("Grid") + sufixo);
    grid->setDataSource(source);
    // Rows are not edited here; they change lists only through the move commands.
    grid->setReadOnly(true);
    grid->setHint(QStringLiteral("Duplo-clique move \npara a outra lista"));
    grid->setShowHint(true);
    grid->setOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgConfirmDelete, dgCancelOnExit});
    grid->setExOptions({dgCurrentRowColor, dgZebraColor});
    column->addWidget(grid, 1);
}

void TFBaseListaDuplaCDS::HabilitarBotoes()
{
    // A move needs a row in the list it takes from, so the buttons towards list 1 depend on list 2
    // and the other way round.
    const bool lista2 = !CDS2->IsEmpty();
    const bool lista1 = !CDS1->IsEmpty();
    btnParaLista1->setEnabled(lista2);
    btnTodosParaLista1->setEnabled(lista2);
    btnParaLista2->setEnabled(lista1);
    btnTodosParaLista2->setEnabled(lista1);
}

void TFBaseListaDuplaCDS::MoverRegistro(DataSet* A, DataSet* B)
{
    // The buttons follow both lists once their controls follow them again.
    const auto botoes = qScopeGuard([this] { HabilitarBotoes(); });
    const DisabledControls quietB(*B);
    const DisabledControls quietA(*A);
    B->Append();
    {
        // A copy that could not be posted leaves no half row behind.
        auto cancelar = qScopeGuard([B] {
            if (B->State() == TDataSetState::dsInsert)
                B->Cancel();
        });
        // Fields are matched by name, so their order may differ between the lists, but every field
        // of B needs one of the same name in A.
        for (const auto& field : B->Fields())
            field->setValue(A->FieldByName(field->FieldName()).Value());
        B->Post();
        cancelar.dismiss();
    }
    // The source row goes only after its copy is posted, so a failed copy loses nothing.
    A->Delete();
}

void TFBaseListaDuplaCDS::MoverTodos(DataSet* A, DataSet* B)
{
    // Each pass takes one row out of A, which ends the loop. If a move raises, the rows already
    // moved stay in B and the rest stay in A.
    while (!A->IsEmpty())
        MoverRegistro(A, B);
    B->First();
}

void TFBaseListaDuplaCDS::PreencherCamposLocalizar(TKyComboBox* Combo, ClientDataSet* DataSet)
{
    Combo->Clear();
    // Each entry carries its field's index, not its place in the combo. With field 0 hidden,
    // fields 1 and 2 become entries 0 and 1 that carry 1 and 2.
    for (const auto& field : DataSet->Fields())
        if (field->Visible() && field->FieldKind() == TFieldKind::Data)
            Combo->AddItem(field->DisplayName(), field->index());
    if (Combo->Count() == 0)
        return;
    int chosen = 0;
    // Only the first field of the present order counts: "Nome;Cidade" gives "Nome". When there is
    // no order, or its field is not in the combo, the first entry is chosen.
    const QString first = DataSet->IndexFieldNames().section(QLatin1Char(';'), 0, 0).trimmed();
    if (const Field* field = first.isEmpty() ? nullptr : DataSet->FindField(first)) {
        for (int i = 0; i < Combo->Count(); ++i)
            if (Combo->Objects(i).toInt() == field->index())
                chosen = i;
    }
    Combo->setItemIndex(chosen);
    // Applies the choice to the dataset, so an order on several fields is reduced to the one the
    // combo shows.
    OrdenarPorCampo(Combo, DataSet);
}

void TFBaseListaDuplaCDS::OrdenarPorCampo(TKyComboBox* Combo, ClientDataSet* DataSet)
{
    const int i = Combo->ItemIndex();
    // With nothing chosen the dataset keeps its present order.
    if (i < 0)
        return;
    DataSet->setIndexFieldNames(DataSet->FieldAt(Combo->Objects(i).toInt()).FieldName());
}

void TFBaseListaDuplaCDS::LocalizarTexto(TKyComboBox* Combo, TKyEdit* Edit, ClientDataSet* DataSet)
{
    if (Combo->ItemIndex() < 0 || !DataSet->Active())
        return;
    // FindNearest searches by the index fields, so the order must be on the chosen field first.
    // With Ana, Carla and Maria in the list, typing "Ma" goes to Maria.
    OrdenarPorCampo(Combo, DataSet);
    DataSet->FindNearest({Variant(Edit->Text())});
}

void TFBaseListaDuplaCDS::btnParaLista1Click()
{
    MoverRegistro(CDS2, CDS1);
}

void TFBaseListaDuplaCDS::btnTodosParaLista1Click()
{
    MoverTodos(CDS2, CDS1);
}

void TFBaseListaDuplaCDS::btnParaLista2Click()
{
    // Double-clicks and the space bar in the upper grid arrive here too, because they click this
    // button.
    MoverRegistro(CDS1, CDS2);
}

void TFBaseListaDuplaCDS::btnTodosParaLista2Click()
{
    MoverTodos(CDS1, CDS2);
}

void TFBaseListaDuplaCDS::FormShow()
{
    TFBaseDlg::FormShow();
    // The datasets may have been filled after construction, so the buttons and field choosers are
    // set on each showing.
    HabilitarBotoes();
    PreencherCamposLocalizar(cbxLocalizarCampo1, CDS1);
    PreencherCamposLocalizar(cbxLocalizarCampo2, CDS2);
}

void TFBaseListaDuplaCDS::showEvent(QShowEvent* event)
{
    TFBaseDlg::showEvent(event);
    // Heights of 230 and 130 become 180 each. The lower panel is fixed at its half and the upper
    // one stretches into the rest, so a later resize of the window changes only the upper list.
    pnlLista2->setFixedHeight((pnlLista1->height() + pnlLista2->height()) / 2);
}
