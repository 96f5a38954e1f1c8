/*
 * Edits seat maps, with the seats of a map shown as two decks of rows and columns. The stored
 * seats are one row each, so CarregarAndares spreads them over two in-memory datasets and
 * SalvarAndares turns the cells back into rows. Three pages show those same two datasets: one
 * edits the numbers, one toggles blocked seats and one toggles the seats of a group. Number edits
 * wait in memory until saved, while the two toggles write to the database at once and then
 * repaint. The enabled state of the save button is the record of unsaved deck changes, and leaving
 * the seats page with changes saves them.
 */
#include "uCadVizoPoltrona.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRedeFormularios.h"

#include <QBoxLayout>
#include <QPainter>
#include <QTabWidget>

#include <array>
#include <map>

namespace {

// Both the pick list and the validation of a group's type read this array, so a type added here is
// offered and accepted. The text is also what is stored, so rewording an entry leaves existing
// rows with a value no longer accepted when typed.
const char* const TiposGrupoPoltrona[] = {"Espaço panorâmico", "Espaço confort", "Espaço econômico"};

// Columns are numbered from 1, so the field names run from Coluna1. Creation, loading, searching
// and saving build the names here and must agree on them.
QString colunaAndar(int c)
{
    return QStringLiteral("Coluna") + QString::number(c);
}

// Where a number stands in the decks.
struct TLugarAndar {
    // 1 for the first deck and 2 for the second, as the loops of the form count them.
    int Andar;
    int Linha;
    int Coluna;
};

// A stored seat the decks can show (any deck but the first is the second).
bool naGradeAndar(int linha, int col)
{
    // Rows and columns are stored counting from 1. CarregarAndares relies on this test before it
    // subtracts 1 for its array indexes, and SalvarAndares uses it to leave seats outside the
    // decks undeleted.
    return linha >= 1 && linha <= TFCadVizoPoltrona::LinhasAndar && col >= 1 && col <= TFCadVizoPoltrona::ColunasAndar;
}

// The object names of one page's two decks: the tab set, then each deck's tab and grid; and the
// members the tab set and the grids go to.
struct TNomesAndares {
    const char* Abas;
    const char* Aba1;
    const char* Grade1;
    const char* Aba2;
    const char* Grade2;
    TKyRowInto IntoAbas;
    TKyRowInto IntoGrade1;
    TKyRowInto IntoGrade2;
};

// The decks of a page, one tab and grid each.
TKyLayoutRow abasAndares(const TNomesAndares& n, ::DataSource* andar1, ::DataSource* andar2)
{
    // Nested layout rows: a tab set, two tabs, and one grid in each. The seats, blocked and group
    // pages all use it, with different object names but the same two deck sources.
    return {.Kind = ckTabs,
            .Name = n.Abas,
            .Rows = {{.Kind = ckTab,
                      .Name = n.Aba1,
                      .Caption = "Primeiro andar",
                      .Source = andar1,
                      .Rows = {{.Kind = ckGrid, .Name = n.Grade1, .Into = n.IntoGrade1}}},
                     {.Kind = ckTab,
                      .Name = n.Aba2,
                      .Caption = "Segundo andar",
                      .Source = andar2,
                      .Rows = {{.Kind = ckGrid, .Name = n.Grade2, .Into = n.IntoGrade2}}}},
            .Into = n.IntoAbas};
}

} // namespace

// Creates the datasets and sources first and the pages last, since the pages are bound to
// dtsAndar1, dtsTipoVeiculo and the others. The deck datasets have no fields yet; criarAndares
// gives them their columns and rows.
TFCadVizoPoltrona::TFCadVizoPoltrona(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadVizoPoltrona"));
    setWindowTitle(QStringLiteral("Mapas de poltronas"));
    setBorderStyle(bsSingle);
    resize(684, 534);
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo})
        b->setVisible(false);

    dsPoltrona = CriarDetalhe("Poltrona", dtsPoltrona, QStringLiteral("VizoPoltrona_Id"));
    dsTipoVeiculo = CriarDetalhe("TipoVeiculo", dtsTipoVeiculo, QStringLiteral("VizoPoltrona_Id"));
    dsTipoPoltrona = CriarDetalhe("TipoPoltrona", dtsTipoPoltrona, QStringLiteral("VizoPoltrona_Id"));
    // Set up by hand because it hangs from the seat group, not from the map: the group's Id
    // selects the rows by VizoPoltronaTipo_Id. Moving to another group therefore changes the seats
    // it holds.
    dsTipoPoltronaNumero = new TKyZDataSet(this);
    dsTipoPoltronaNumero->setObjectName(QStringLiteral("dsTipoPoltronaNumero"));
    dsTipoPoltronaNumero->setConnection(dsMestre->Connection());
    dsTipoPoltronaNumero->setIdField(QStringLiteral("Id"));
    dsTipoPoltronaNumero->setMasterSource(dtsTipoPoltrona);
    dsTipoPoltronaNumero->setMasterFields(QStringLiteral("Id"));
    dsTipoPoltronaNumero->setDetailFields(QStringLiteral("VizoPoltronaTipo_Id"));
    dtsTipoPoltronaNumero = new TKyDataSource(dsTipoPoltronaNumero, this);
    dtsTipoPoltronaNumero->setObjectName(QStringLiteral("dtsTipoPoltronaNumero"));
    // These two hold the decks in memory only. Nothing typed in them reaches the database until
    // SalvarAndares writes it through dsPoltrona.
    cdsAndar1 = new TKyClientDataSet(this);
    cdsAndar1->setObjectName(QStringLiteral("cdsAndar1"));
    cdsAndar2 = new TKyClientDataSet(this);
    cdsAndar2->setObjectName(QStringLiteral("cdsAndar2"));
    dtsAndar1 = new TKyDataSource(cdsAndar1, this);
    dtsAndar1->setObjectName(QStringLiteral("dtsAndar1"));
    dtsAndar2 = new TKyDataSource(cdsAndar2, this);
    dtsAndar2->setObjectName(QStringLiteral("dtsAndar2"));
    construirPaginas();
}

// Builds the pages in the order the assistant shows them, then wires the grids. The grid pointers
// are filled through .Into, so the loops over them must come after the MontarPagina calls.
void TFCadVizoPoltrona::construirPaginas()
{
    TKywwDBNavigator* navPoltrona = nullptr;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de vizo de poltornas.",
        .Rows = {{.Kind = ckGrid, .Name = "grdMestre", .Into = &grdMestre}}});
    pagPoltronas = MontarPagina(this, {.Name = "pagPoltronas", .Title = "Poltronas",
        .Subtitle = "Cadastro e manutenção das poltronas por andar.", .Source = dtsAndar1,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPoltrona", .Buttons = {nbsCustom}, .Into = &navPoltrona},
            abasAndares({"pgcPoltrona", "tabPoltrona1", "grdPoltrona1", "tabPoltrona2", "grdPoltrona2", &pgcPoltrona,
                         &grdPoltrona1, &grdPoltrona2}, dtsAndar1, dtsAndar2),
        }});
    pagBloqueadas = MontarPagina(this, {.Name = "pagBloqueadas", .Title = "Bloqueadas",
        .Subtitle = "Combinação de poltronas que serão bloqueadas na abertura de horários em X. Dê dois cliques em "
                    "cima da poltrona que deseja bloquear/desbloquear.", .Source = dtsAndar1,
        .Rows = {
            abasAndares({"pgcBloqueada", "tabBloqueada1", "grdBloqueada1", "tabBloqueada2", "grdBloqueada2",
                         &pgcBloqueada, &grdBloqueada1, &grdBloqueada2}, dtsAndar1, dtsAndar2),
        }});
    pagTipoVeiculo = MontarPagina(this, {.Name = "pagTipoVeiculo", .Title = "Tipo veículo",
        .Subtitle = "Tipo de veículo conforme o número da poltrona.", .Source = dtsTipoVeiculo,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navTipoVeiculo",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdTipoVeiculo", .Into = &grdTipoVeiculo},
        }});
    pagTipoPoltrona = MontarPagina(this, {.Name = "pagTipoPoltrona", .Title = "Tipo de poltrona",
        .Subtitle = "Defina o tipo e as poltronas de cada grupo de poltronas.", .Source = dtsTipoPoltrona,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navTipoPoltrona",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
            {.Kind = ckGrid, .Name = "grdTipoPoltrona", .Lines = 6, .Into = &grdTipoPoltrona},
        }});
    // The green bar between the groups and their seats, then the decks.
    auto* pnlPoltronas = new TKyPanel(pagTipoPoltrona);
    pnlPoltronas->setObjectName(QStringLiteral("pnlPoltronas"));
    pnlPoltronas->setCaption(QStringLiteral("Poltronas"));
    pnlPoltronas->setColor(QColor(0, 128, 0));
    pnlPoltronas->setStyleSheet(QStringLiteral("color: white"));
    pnlPoltronas->setFixedHeight(20);
    // Added to the page's layout between two MontarPagina calls, so the bar stands under the group
    // grid and above the decks.
    qobject_cast<QBoxLayout*>(pagTipoPoltrona->layout())->addWidget(pnlPoltronas);
    // Names the page built above instead of a new one, so the decks are added to pagTipoPoltrona
    // below the bar.
    MontarPagina(this, {.Name = "pagTipoPoltrona", .Source = dtsAndar1,
        .Rows = {
            abasAndares({"pgcTipoPoltrona", "tabTipoPoltrona1", "grdTipoPoltrona1", "tabTipoPoltrona2",
                         "grdTipoPoltrona2", &pgcTipoPoltrona, &grdTipoPoltrona1, &grdTipoPoltrona2}, dtsAndar1,
                         dtsAndar2),
        }});
    // clang-format on

    grdMestre->setBooleanFields({QStringLiteral("TipoVeiculoMisto=1,0")});

    navPoltronaSalvar = BotaoNavegador(
        navPoltrona, {.Name = "navPoltronaSalvar", .Caption = "Salvar", .Icon = QStyle::SP_DialogSaveButton});
    navPoltronaCancelar = BotaoNavegador(
        navPoltrona, {.Name = "navPoltronaCancelar", .Caption = "Cancelar", .Icon = QStyle::SP_DialogCancelButton});
    navPoltronaAtualizar = BotaoNavegador(
        navPoltrona, {.Name = "navPoltronaAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    navPoltronaSalvar->OnClick = [this](QObject*) { SalvarAndares(); };
    navPoltronaCancelar->OnClick = [this](QObject*) { navPoltronaCancelarClick(); };
    navPoltronaAtualizar->OnClick = [this](QObject*) { navPoltronaAtualizarClick(); };
    // Needs the save and cancel buttons to exist, and starts the form with no unsaved change.
    marcarAlterado(false);

    // The decks: rows fixed at 20, the cells drawn by the form; only "Poltronas" edits them.
    for (TKyDBGrid* g :
         {grdPoltrona1, grdPoltrona2, grdBloqueada1, grdBloqueada2, grdTipoPoltrona1, grdTipoPoltrona2}) {
        // Insert and delete are taken away because the number of deck rows is fixed: loading fills
        // them by position, and a row added or removed would shift or overrun that count.
        g->setExOptions(g->ExOptions() >> dgAllowInsert >> dgAllowDelete);
        g->OnDrawColumnCell = [this](TDBGrid& grade, TGridCell& celula, TColumn& col, TGridDrawState estado) {
            DataSet* ds = grade.dataSet();
            // Reads the value of the row being painted without moving the dataset's cursor, which
            // painting must not disturb. An empty cell gives 0, which is not a seat number.
            const int numero = ds && col.Field() ? ds->ViewValue(celula.row, *col.Field()).toInt() : 0;
            // The editing decks keep this false. The blocked decks look the number up in the set
            // read by lerBloqueadas, and the group decks in the seats of the current group.
            bool destacada = false;
            if (&grade == grdBloqueada1 || &grade == grdBloqueada2)
                destacada = FBloqueadas.contains(numero);
            else if (&grade == grdTipoPoltrona1 || &grade == grdTipoPoltrona2)
                destacada = noGrupo(numero);
            desenharPoltrona(grade, celula, estado, destacada);
        };
    }
    // These decks change through a double click on a cell, so typing in them is turned off.
    for (TKyDBGrid* g : {grdBloqueada1, grdBloqueada2, grdTipoPoltrona1, grdTipoPoltrona2}) {
        g->setReadOnly(true);
        g->SetOption(dgEditing, false);
    }
    for (TKyDBGrid* g : {grdPoltrona1, grdPoltrona2})
        g->OnKeyDown = [this](TDBGrid& grade, int& Key, Qt::KeyboardModifiers Shift) {
            if (Key != Qt::Key_Delete || Shift != Qt::NoModifier || !grade.SelectedField())
                return;
            // Marks the key as handled, so the grid does not act on Delete as well.
            Key = 0;
            // An empty cell has nothing to clear; returning here avoids an edit that would mark
            // the decks as changed.
            if (grade.SelectedField()->IsNull())
                return;
            grade.dataSet()->Edit();
            // An empty text goes through colunaSetText, which clears the cell, posts the row and
            // marks the decks as changed, the same path as typing.
            grade.SelectedField()->setText(QString());
        };
    for (TKyDBGrid* g : {grdBloqueada1, grdBloqueada2})
        g->OnDblClick = [this](TDBGrid& grade) { AlternarBloqueio(PoltronaDaCelula(grade)); };
    for (TKyDBGrid* g : {grdTipoPoltrona1, grdTipoPoltrona2})
        g->OnDblClick = [this](TDBGrid& grade) { AlternarPoltronaTipo(PoltronaDaCelula(grade)); };
    grdTipoVeiculo->OnEditButtonClick = [this](TDBGrid&) { grdTipoVeiculoEditButtonClick(); };

    // Tab goes from column to column only while the grid's dataset is being edited.
    for (TKyDBGrid* g : {grdMestre, grdPoltrona1, grdPoltrona2, grdTipoVeiculo, grdTipoPoltrona}) {
        const auto tabulacao = [g] {
            const DataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            g->SetOption(dgTabs, ds && ds->IsEditing());
        };
        // Run once now for the state at start, then on each state change of the grid's source.
        // Passing g as the context ends the connection when the grid is destroyed.
        tabulacao();
        connect(g->DataSource(), &DataSource::stateChange, g, tabulacao);
    }
    for (TKyDBGrid* g : {grdBloqueada1, grdBloqueada2, grdTipoPoltrona1, grdTipoPoltrona2})
        g->SetOption(dgTabs, false);
    // Another group, or its seats read again: the decks show its seats.
    connect(dtsTipoPoltronaNumero, &DataSource::dataSetChange, this, [this] { repintarAndares(); });
    connect(dtsTipoPoltrona, &DataSource::dataChange, this, [this](Field*) { repintarAndares(); });
}

// The seats and blocked pages have no link here because dsPoltrona is open only while it is read
// or written; AssistenteActivePageChanging loads their decks instead.
void TFCadVizoPoltrona::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagTipoVeiculo, {dsTipoVeiculo}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagTipoPoltrona, {dsTipoPoltrona, dsTipoPoltronaNumero}, {paOpen, paClose, paPost});
    Preparar();
}

// The metadata and the decks come before dsMestre is opened, because opening fires the events that
// enable the pages, and the details can then follow the current map.
void TFCadVizoPoltrona::Preparar()
{
    TFBaseAssDBMap::Preparar();
    prepararMestre();
    prepararPoltronas();
    prepararTipoVeiculo();
    prepararTipoPoltrona();
    criarAndares();
    dsMestre->Open();
    HabilitarPaginas();
}

void TFCadVizoPoltrona::prepararMestre()
{
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "VizoPoltrona", .Order = "VizoPoltrona.Id"}, {
        {.FieldName = "Id", .Origin = "VizoPoltrona.Id", .DataType = ftInteger, .DisplayWidth = 6,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "VizoPoltrona.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 55, .Flags = editado | ffRequired},
        {.FieldName = "TipoVeiculoMisto", .Origin = "VizoPoltrona.TipoVeiculoMisto", .DataType = ftSmallint,
         .Alignment = faCenter, .DisplayLabel = "Tem veículo misto?", .DisplayWidth = 15, .DefaultValue = "0",
         .Flags = editado, .ValidChars = "SIMsimNAOnaoÃã",
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento())},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) { HabilitarPaginas(); });
    // Moving to another map, or to none, updates which pages can be entered.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });
}

// These fields are never bound to a grid, so they have no labels or formats. CarregarAndares and
// SalvarAndares reach them by name.
void TFCadVizoPoltrona::prepararPoltronas()
{
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsPoltrona->Metadata().Describe(
        {.TableName = "VizoPoltronaItem", .Order = "VizoPoltronaItem.Id"},
        {
            {.FieldName = "Id",
             .Origin = "VizoPoltronaItem.Id",
             .DataType = ftInteger,
             .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "VizoPoltrona_Id",
             .Origin = "VizoPoltronaItem.VizoPoltrona_Id",
             .DataType = ftInteger,
             .Flags = editado},
            {.FieldName = "Numero", .Origin = "VizoPoltronaItem.Numero", .DataType = ftInteger, .Flags = editado},
            {.FieldName = "Linha", .Origin = "VizoPoltronaItem.Linha", .DataType = ftInteger, .Flags = editado},
            {.FieldName = "Coluna", .Origin = "VizoPoltronaItem.Coluna", .DataType = ftInteger, .Flags = editado},
            {.FieldName = "Andar", .Origin = "VizoPoltronaItem.Andar", .DataType = ftInteger, .Flags = editado},
            // A new seat is not blocked (the column takes no NULL).
            {.FieldName = "Bloqueia",
             .Origin = "VizoPoltronaItem.Bloqueia",
             .DataType = ftInteger,
             .DefaultValue = "0",
             .Flags = editado},
        });
}

void TFCadVizoPoltrona::prepararTipoVeiculo()
{
    // clang-format off
    dsTipoVeiculo->Metadata().Describe({.TableName = "VizoPoltronaTipoVeiculo",
        .Joins = "LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = VizoPoltronaTipoVeiculo.TipoVeiculo_Id",
        .Order = "VizoPoltronaTipoVeiculo.PoltronaInicial"}, {
        {.FieldName = "Id", .Origin = "VizoPoltronaTipoVeiculo.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "VizoPoltrona_Id", .Origin = "VizoPoltronaTipoVeiculo.VizoPoltrona_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHide | ffHistory},
        {.FieldName = "TipoVeiculo_Id", .Origin = "VizoPoltronaTipoVeiculo.TipoVeiculo_Id", .DataType = ftInteger,
         .DisplayLabel = "Tipo veículo", .DisplayWidth = 8, .Flags = ffInsert | ffModify | ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // Resolves the typed code and sets it together with the description shown beside it,
             // which is a read-only joined field.
             GetEvento().TipoVeiculoSetText(*dsTipoVeiculo, QStringLiteral("TipoVeiculo_Id"),
                                            QStringLiteral("TipoVeiculo_Descricao"), QString(), texto);
         }},
        {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 55, .Flags = ffReadOnly},
        {.FieldName = "PoltronaInicial", .Origin = "VizoPoltronaTipoVeiculo.PoltronaInicial", .DataType = ftInteger,
         .DisplayLabel = "Poltrona inicial", .DisplayWidth = 2, .Flags = ffInsert | ffModify | ffRequired},
    });
    // clang-format on
    dsTipoVeiculo->AfterOpen = [this](DataSet&) {
        // The button opens the search handled in grdTipoVeiculoEditButtonClick, and that handler
        // checks for this same column.
        grdTipoVeiculo->SetButtonStyle(QStringLiteral("TipoVeiculo_Id"), cbsEllipsis);
    };
    // The first range of a map starts at its first seat.
    dsTipoVeiculo->OnNewRecord = [this](DataSet&) {
        if (dsTipoVeiculo->IsEmpty())
            dsTipoVeiculo->FieldByName("PoltronaInicial").setAsInteger(1);
    };
}

// Two levels are described here: the groups of a map and, below each group, one row per seat
// number. The group dataset owns its seats for deletion, while AlternarPoltronaTipo adds and
// removes single seats by direct SQL.
void TFCadVizoPoltrona::prepararTipoPoltrona()
{
    // clang-format off
    dsTipoPoltrona->Metadata().Describe({.TableName = "VizoPoltronaTipo", .Order = "VizoPoltronaTipo.Id"}, {
        {.FieldName = "Id", .Origin = "VizoPoltronaTipo.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "VizoPoltrona_Id", .Origin = "VizoPoltronaTipo.VizoPoltrona_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "VizoPoltronaTipo_Tipo", .Origin = "VizoPoltronaTipo.Tipo", .DataType = ftString,
         .DisplayLabel = "Tipo", .DisplayWidth = 30, .Flags = ffInsert | ffModify | ffRequired | ffHistory,
         .OnSetText = [this](Field& f, const QString& texto) { tipoPoltronaSetText(f, texto); }},
    });
    dsTipoPoltronaNumero->Metadata().Describe({.TableName = "VizoPoltronaTipoNumero",
                                              .Order = "VizoPoltronaTipoNumero.Poltrona"}, {
        {.FieldName = "Id", .Origin = "VizoPoltronaTipoNumero.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "VizoPoltronaTipo_Id", .Origin = "VizoPoltronaTipoNumero.VizoPoltronaTipo_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Poltrona", .Origin = "VizoPoltronaTipoNumero.Poltrona", .DataType = ftInteger,
         .DisplayLabel = "Nº da poltrona", .DisplayWidth = 20, .Flags = ffInsert | ffModify | ffRequired},
    });
    // clang-format on
    dsTipoPoltrona->AfterOpen = [this](DataSet&) {
        QStringList tipos;
        for (const char* t : TiposGrupoPoltrona)
            tipos << QString::fromUtf8(t);
        grdTipoPoltrona->SetPickList(QStringLiteral("VizoPoltronaTipo_Tipo"), tipos);
    };
    // A group goes with its seats, in its delete's transaction.
    dsTipoPoltrona->BeforeDelete = [this](DataSet&) {
        // The seats are read again first, so that the deletion covers the rows stored now,
        // including ones added at another workstation since they were last read.
        dsTipoPoltronaNumero->ReOpen();
        ExcluirTudo({dsTipoPoltronaNumero});
    };
}

// Gives each deck its columns and a fixed number of blank rows. Loading later overwrites these
// rows in place and does not add any, so this must run before the first CarregarAndares.
void TFCadVizoPoltrona::criarAndares()
{
    for (int a = 1; a <= 2; ++a) {
        TKyClientDataSet* andar = Andar(a);
        std::vector<TKyCampoMemoria> campos;
        // Keeps the name bytes alive until Criar has run, because the field descriptions hold bare
        // pointers into them. The array has a fixed size, so the entries do not move as it fills.
        std::array<QByteArray, ColunasAndar> nomes;
        for (int c = 1; c <= ColunasAndar; ++c) {
            nomes[std::size_t(c - 1)] = colunaAndar(c).toLatin1();
            campos.push_back({.Nome = nomes[std::size_t(c - 1)].constData(), .Tipo = ftInteger, .Largura = 5});
        }
        andar->Criar(campos);
        for (int c = 1; c <= ColunasAndar; ++c) {
            Field& f = andar->FieldByName(colunaAndar(c));
            f.setAlignment(TAlignment::Center);
            f.setDisplayWidth(5);
            // Two digits suit the accepted range of 1 to 99: seat 7 is shown as 07.
            f.setDisplayFormat(QStringLiteral("00"));
            f.OnSetText = [this](Field& campo, const QString& texto) { colunaSetText(campo, texto); };
        }
        // Row n of the dataset stands for row n of the deck, and an empty row is a row without
        // seats.
        for (int l = 1; l <= LinhasAndar; ++l) {
            andar->Append();
            andar->Post();
        }
        andar->First();
    }
}

TKyClientDataSet* TFCadVizoPoltrona::Andar(int Numero) const
{
    // Any number but 1 gives the second deck, the same rule the loading applies to stored seats.
    return Numero == 1 ? cdsAndar1 : cdsAndar2;
}

int TFCadVizoPoltrona::PoltronaDaCelula(TDBGrid& Grade) const
{
    Field* f = Grade.SelectedField();
    DataSet* ds = Grade.dataSet();
    // An empty cell reads as 0, the same answer as no selected field or a closed dataset. The
    // toggles treat 0 or less as no seat and do nothing.
    return f && ds && ds->Active() && !ds->IsEmpty() ? f->AsInteger() : 0;
}

// Adds the seats and vehicle-type pages to what the base class decides: they need a current map.
// The null test allows a call before the pages have been built.
void TFCadVizoPoltrona::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    const bool mapa = dsMestre->Active() && !dsMestre->IsEmpty();
    for (WizardPage* p : {pagPoltronas, pagTipoVeiculo})
        if (p)
            p->setPageEnabled(mapa);
}

// Leaving the seats page writes pending deck changes without asking, and does so before the base
// call, while the decks still show the map they belong to. An error in the save stops the page
// change, as the exception leaves this method.
void TFCadVizoPoltrona::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* deixada = Assistente->activePage();
    if (deixada == pagPoltronas && ToPage != pagPoltronas && AndaresAlterados())
        SalvarAndares();
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    // ToPage is passed by reference, so this looks at the page it holds after the base call. The
    // three deck pages share the same data, so entering one reads the stored seats afresh.
    if (ToPage == pagPoltronas || ToPage == pagBloqueadas || ToPage == pagTipoPoltrona) {
        CarregarAndares();
        pgcPoltrona->setCurrentIndex(0);
    }
}

void TFCadVizoPoltrona::FormCloseQuery(bool& CanClose)
{
    TFBaseAssDBMap::FormCloseQuery(CanClose);
    // Only the seats page can hold unsaved decks, since leaving it saves them. Here the user is
    // asked, and the outcome decides whether the form may close.
    if (CanClose && Assistente->activePage() == pagPoltronas)
        CanClose = SeguirSemCancelar([this] { VerificarSalvarAndares(); });
}

// ---- The decks

void TFCadVizoPoltrona::marcarAlterado(bool Alterado)
{
    // The buttons are also the record of the change, as AndaresAlterados reads the save button.
    // Enabling or disabling it elsewhere would make the form ask, save or skip saving wrongly.
    navPoltronaSalvar->setEnabled(Alterado);
    navPoltronaCancelar->setEnabled(Alterado);
}

bool TFCadVizoPoltrona::AndaresAlterados() const
{
    return navPoltronaSalvar->isEnabled();
}

void TFCadVizoPoltrona::repintarAndares()
{
    // Repaints the grids without touching their data, for when only the highlighting has changed.
    // The null test covers grids that are not built yet.
    for (TKyDBGrid* g : {grdPoltrona1, grdPoltrona2, grdBloqueada1, grdBloqueada2, grdTipoPoltrona1, grdTipoPoltrona2})
        if (g)
            g->viewport()->update();
}

// Expects dsPoltrona to be open and leaves it at its end, so callers disable its controls and do
// not count on the current record afterwards. The set holds numbers, not places, which is how the
// drawing looks seats up.
void TFCadVizoPoltrona::lerBloqueadas()
{
    FBloqueadas.clear();
    for (dsPoltrona->First(); !dsPoltrona->Eof(); dsPoltrona->Next())
        if (dsPoltrona->FieldByName("Bloqueia").AsInteger() == 1)
            FBloqueadas.insert(dsPoltrona->FieldByName("Numero").AsInteger());
}

void TFCadVizoPoltrona::CarregarAndares()
{
    // Closing before opening forces a new read, so the decks show what is stored for the current
    // map now.
    dsPoltrona->Close();
    dsPoltrona->Open();
    // The dataset is closed however the method ends, so it stays open no longer than the read.
    auto fechar = qScopeGuard([this] { dsPoltrona->Close(); });
    // Deck, row and column of each seat the decks can show.
    std::array<std::array<std::array<Variant, ColunasAndar>, LinhasAndar>, 2> grade;
    {
        DisabledControls quieto(*dsPoltrona);
        for (dsPoltrona->First(); !dsPoltrona->Eof(); dsPoltrona->Next()) {
            const int linha = dsPoltrona->FieldByName("Linha").AsInteger();
            const int col = dsPoltrona->FieldByName("Coluna").AsInteger();
            // Counts from 1 become indexes from 0: deck 2, row 3, column 4 goes to grade[1][2][3].
            // A deck other than 1 lands in the second. If two seats share a place, the one read
            // later, with the higher Id, is shown.
            if (naGradeAndar(linha, col))
                grade[dsPoltrona->FieldByName("Andar").AsInteger() == 1 ? 0 : 1][std::size_t(linha - 1)]
                     [std::size_t(col - 1)] = dsPoltrona->FieldByName("Numero").Value();
        }
        lerBloqueadas();
    }
    for (int a = 1; a <= 2; ++a) {
        TKyClientDataSet* andar = Andar(a);
        // A half-typed row is dropped, as all cells are about to be replaced by the stored seats.
        if (andar->IsEditing())
            andar->Cancel();
        DisabledControls quieto(*andar, DisabledControls::RestoreCursor);
        int l = 0;
        // l follows the cursor and indexes the array, which holds because the deck has exactly the
        // LinhasAndar rows made by criarAndares. Places without a seat hold an empty Variant, so
        // old numbers there are wiped.
        for (andar->First(); !andar->Eof(); andar->Next(), ++l) {
            andar->Edit();
            for (int c = 1; c <= ColunasAndar; ++c)
                andar->FieldByName(colunaAndar(c))
                    .setValue(grade[std::size_t(a - 1)][std::size_t(l)][std::size_t(c - 1)]);
            andar->Post();
        }
    }
    // Comes after the cells are filled, so that the decks count as unchanged once they match the
    // database.
    marcarAlterado(false);
    repintarAndares();
}

// Takes a number typed in a deck cell. A seat number may stand in one place only, so typing it in
// a second cell moves it there: with 12 in row 1, typing 12 in row 4 empties the first cell. The
// row is posted at once, but only in memory.
void TFCadVizoPoltrona::colunaSetText(Field& Campo, const QString& Texto)
{
    const QString texto = Texto.trimmed();
    if (texto == Campo.AsString())
        return;
    DataSet& andar = *Campo.dataSet();
    andar.EnsureEditing();
    if (texto.isEmpty()) {
        Campo.Clear();
    } else {
        bool ok = false;
        const int numero = texto.toInt(&ok);
        if (!ok)
            RaiseError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
        // The range is checked before any other cell is touched, so a refused number does not
        // remove the seat from its present place.
        if (numero < 1 || numero > 99)
            RaiseErrorFmt(QStringLiteral("Número de poltrona inválido: %d"), {numero});
        // Catches the same number written differently, such as 07 over 7, which the text
        // comparison at the top can let through.
        if (!Campo.IsNull() && Campo.AsInteger() == numero)
            return;
        // The old place is emptied first, while Campo still holds its former value. Doing it after
        // the assignment would work too, but an error in between would leave the number twice.
        retirarPoltrona(numero, Campo);
        // retirarPoltrona posts the current row when the number was found in another row of this
        // deck, so the edit has to be started again before the value is set.
        andar.EnsureEditing();
        Campo.setAsInteger(numero);
    }
    andar.Post();
    marcarAlterado(true);
    repintarAndares();
}

// Clears Numero from all cells of both decks except Dono's own. The search reads through the view,
// so the cursor moves only when a cell has to be cleared. On return, the row that holds Dono may
// have been posted, and the caller must start its edit again.
void TFCadVizoPoltrona::retirarPoltrona(int Numero, const Field& Dono)
{
    DataSet& dono = *Dono.dataSet();
    const int linhaDono = dono.ViewCurrentRow();
    for (int a = 1; a <= 2; ++a) {
        TKyClientDataSet* andar = Andar(a);
        for (int l = 0; l < andar->ViewRowCount(); ++l)
            for (int c = 1; c <= ColunasAndar; ++c) {
                Field& f = andar->FieldByName(colunaAndar(c));
                // The owner cell is told apart by three things together: its deck, its row and its
                // field. The same field object serves all rows of a deck, so the field alone would
                // not be enough.
                if ((andar == &dono && l == linhaDono && &f == &Dono) || andar->ViewValue(l, f).toInt() != Numero)
                    continue;
                if (andar == &dono && l == linhaDono) {
                    // The row being edited: the cell is cleared in the same edit.
                    f.Clear();
                    continue;
                }
                // The edit in progress is posted first (moving on would post it anyway).
                if (andar->IsEditing())
                    andar->Post();
                // The cursor goes back to the user's row when this scope ends, which matters when
                // the cleared cell lies in another row of the deck being edited.
                DisabledControls quieto(*andar, DisabledControls::RestoreCursor);
                // View rows count from 0 and record numbers from 1, so view row 4 is record 5.
                andar->setRecNo(l + 1);
                andar->Edit();
                andar->FieldByName(colunaAndar(c)).Clear();
                andar->Post();
            }
    }
}

// Writes both decks to the stored seats in one transaction. Rows are matched by seat number, not
// by place, so a moved seat keeps its row and its Bloqueia value: 12 going from row 3 to row 5 is
// an update of Linha. Numbers no longer in the decks are deleted.
void TFCadVizoPoltrona::SalvarAndares()
{
    // Ends a row edit still open in either deck, so that the cells read below are settled.
    cdsAndar1->CheckBrowseMode();
    cdsAndar2->CheckBrowseMode();
    // Each number and its place, deck 1 first.
    std::vector<std::pair<int, TLugarAndar>> lugares;
    QSet<int> numeros;
    for (int a = 1; a <= 2; ++a) {
        TKyClientDataSet* andar = Andar(a);
        for (int l = 0; l < andar->ViewRowCount(); ++l)
            for (int c = 1; c <= ColunasAndar; ++c) {
                const Variant v = andar->ViewValue(l, andar->FieldByName(colunaAndar(c)));
                if (v.isNullOrUnassigned())
                    continue;
                lugares.push_back({v.toInt(), {a, l + 1, c}});
                numeros.insert(v.toInt());
            }
    }
    dsPoltrona->Close();
    dsPoltrona->Open();
    // Switched off for the length of the save and back on in the guard below, which also runs when
    // an error ends the save early.
    dsPoltrona->setMasterPost(false);
    // Declared before the transaction's block, so on an error the transaction is left first and
    // the dataset is cancelled and closed afterwards.
    auto fim = qScopeGuard([this] {
        if (dsPoltrona->IsEditing())
            dsPoltrona->Cancel();
        dsPoltrona->setMasterPost(true);
        dsPoltrona->Close();
    });
    {
        DisabledControls quieto(*dsPoltrona);
        SqlTransaction tx(*dsPoltrona->Connection());
        dsPoltrona->First();
        // Deletion steps to the following row by itself, so Next is called only when nothing was
        // deleted; calling it in both cases would skip a row.
        while (!dsPoltrona->Eof()) {
            const bool mostrada = naGradeAndar(dsPoltrona->FieldByName("Linha").AsInteger(),
                                               dsPoltrona->FieldByName("Coluna").AsInteger());
            // A seat stored outside the visible rows and columns is kept, since its absence from
            // the decks does not mean the user removed it.
            if (mostrada && !numeros.contains(dsPoltrona->FieldByName("Numero").AsInteger()))
                dsPoltrona->Delete();
            else
                dsPoltrona->Next();
        }
        for (const auto& [numero, lugar] : lugares) {
            // An existing row is edited in place. Only a number not yet stored is appended, and it
            // then gets Bloqueia 0 from the field's default.
            if (dsPoltrona->Locate(QStringLiteral("Numero"), Variant(numero))) {
                dsPoltrona->Edit();
            } else {
                dsPoltrona->Append();
                dsPoltrona->FieldByName("Numero").setAsInteger(numero);
            }
            dsPoltrona->FieldByName("Linha").setAsInteger(lugar.Linha);
            dsPoltrona->FieldByName("Coluna").setAsInteger(lugar.Coluna);
            dsPoltrona->FieldByName("Andar").setAsInteger(lugar.Andar);
            dsPoltrona->Post();
        }
        tx.commit();
    }
    // Reached only after the commit, so a failed save leaves the changes marked and the save
    // button enabled.
    marcarAlterado(false);
}

void TFCadVizoPoltrona::VerificarSalvarAndares()
{
    VerificarSalvarCopia(AndaresAlterados(), [this] { SalvarAndares(); });
}

void TFCadVizoPoltrona::navPoltronaCancelarClick()
{
    // The row being typed is cancelled before the question. On No, the cells already posted in
    // memory stay, and so does the mark of unsaved changes.
    for (int a = 1; a <= 2; ++a)
        if (Andar(a)->IsEditing())
            Andar(a)->Cancel();
    if (ConfirmMsg(QStringLiteral("Deseja cancelar as alterações?")))
        CarregarAndares();
}

void TFCadVizoPoltrona::navPoltronaAtualizarClick()
{
    // Must come before the reload, which overwrites the decks with the stored seats and clears the
    // mark of unsaved changes.
    VerificarSalvarAndares();
    CarregarAndares();
}

// Draws the whole cell in place of the grid: background, centred number and a frame on the
// selected cell. A highlighted seat is white on black, so the frame is what shows the selection
// there.
void TFCadVizoPoltrona::desenharPoltrona(TDBGrid& Grade, TGridCell& Celula, TGridDrawState Estado, bool Destacada)
{
    QPainter* p = Celula.painter;
    p->save();
    p->fillRect(Celula.rect, Destacada ? QColor(Qt::black) : Grade.Color());
    p->setFont(Celula.font);
    p->setPen(Destacada ? QColor(Qt::white) : Grade.palette().color(QPalette::Text));
    p->drawText(Celula.rect, int(Qt::AlignCenter | Qt::TextSingleLine), Celula.index.data(Qt::DisplayRole).toString());
    if (Estado.selected) {
        p->setPen(Grade.hasFocus() ? QColor(Qt::red) : QColor(Qt::gray));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so a cell of 40 by 20 takes a rectangle of 39 by 19. The second one, a pixel
        // further in, makes the frame two pixels thick.
        const QRect fora = Celula.rect.adjusted(0, 0, -1, -1);
        p->drawRect(fora);
        p->drawRect(fora.adjusted(1, 1, -1, -1));
    }
    // Gives the painter back with its former font and pen, as the grid goes on using it for other
    // cells.
    p->restore();
}

// ---- Blocked seats

void TFCadVizoPoltrona::AlternarBloqueio(int Poltrona)
{
    // 0 comes from a double click on an empty cell.
    if (Poltrona <= 0 || dsMestre->IsEmpty())
        return;
    // Read and written in one statement, so two workstations cannot both read the old value.
    KyExecSQL(*dsMestre->Connection(), QStringLiteral(R"(
        UPDATE VizoPoltronaItem SET Bloqueia = IF(Bloqueia = 0, 1, 0)
         WHERE VizoPoltrona_Id = :VizoPoltrona_Id AND Numero = :Poltrona)"),
              {{"VizoPoltrona_Id", dsMestre->FieldByName("Id").Value()}, {"Poltrona", Poltrona}});
    // The statement went straight to the table, so the dataset is read again to rebuild the set of
    // blocked numbers. The deck cells need no reload, as the numbers and places are unchanged.
    dsPoltrona->Close();
    dsPoltrona->Open();
    auto fechar = qScopeGuard([this] { dsPoltrona->Close(); });
    {
        DisabledControls quieto(*dsPoltrona);
        lerBloqueadas();
    }
    repintarAndares();
}

// ---- Vehicle-type ranges

void TFCadVizoPoltrona::grdTipoVeiculoEditButtonClick()
{
    // The button acts on the vehicle-type column alone; with another column or none selected there
    // is nothing to search.
    if (!grdTipoVeiculo->SelectedField()
        || grdTipoVeiculo->SelectedField()->FieldName().compare(QLatin1String("TipoVeiculo_Id"), Qt::CaseInsensitive)
               != 0)
        return;
    TTipoVeiculo t;
    if (!GetBusca().TipoVeiculo(t, false))
        return;
    // The code and its description are set together, so the joined text shown in the grid agrees
    // with the chosen type before the row is posted.
    ForcarEscolha(*dsTipoVeiculo, {{"TipoVeiculo_Id", Variant(t.Id)}, {"TipoVeiculo_Descricao", Variant(t.Descricao)}});
}

// ---- Seat groups

void TFCadVizoPoltrona::tipoPoltronaSetText(Field& Campo, const QString& Texto)
{
    const QString texto = Texto.trimmed();
    // The current row is left out of the search for duplicates, so typing a row's own type again
    // is not refused. The other rows are read through the view, without moving the cursor in the
    // middle of an edit.
    const int atual = dsTipoPoltrona->ViewCurrentRow();
    for (int l = 0; l < dsTipoPoltrona->ViewRowCount(); ++l)
        if (l != atual && dsTipoPoltrona->ViewValue(l, Campo).toString().compare(texto, Qt::CaseInsensitive) == 0)
            RaiseErrorFmt(QStringLiteral("Tipo de poltrona já informado:  '%s'"), {texto});
    if (texto.isEmpty()) {
        Campo.Clear();
        return;
    }
    for (const char* t : TiposGrupoPoltrona)
        if (texto.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0) {
            Campo.setAsString(QString::fromUtf8(t));
            return;
        }
    RaiseErrorFmt(QStringLiteral("Valor inválido no campo '%s'"), {Campo.DisplayLabel()});
}

// Called for each cell painted on the group decks, so it reads the group's seats through the view
// and moves no cursor. Without an open group or seat list, no seat is highlighted.
bool TFCadVizoPoltrona::noGrupo(int Poltrona)
{
    if (Poltrona <= 0 || !dsTipoPoltrona->Active() || dsTipoPoltrona->IsEmpty() || !dsTipoPoltronaNumero->Active())
        return false;
    const Field& poltrona = dsTipoPoltronaNumero->FieldByName("Poltrona");
    for (int l = 0; l < dsTipoPoltronaNumero->ViewRowCount(); ++l)
        if (dsTipoPoltronaNumero->ViewValue(l, poltrona).toInt() == Poltrona)
            return true;
    return false;
}

// Adds the seat to the current group if it is not there and removes it if it is. Nothing checks
// the other groups, so this looks at one group at a time.
void TFCadVizoPoltrona::AlternarPoltronaTipo(int Poltrona)
{
    // A group still being typed is posted first, since the seat rows refer to its Id. If the post
    // is refused, the exception ends the toggle before any seat is written.
    if (dsTipoPoltrona->IsEditing())
        dsTipoPoltrona->Post();
    if (Poltrona <= 0 || !dsTipoPoltrona->Active() || dsTipoPoltrona->IsEmpty())
        return;
    SqlConnection& c = *dsMestre->Connection();
    const SqlBinds chave = {{"VizoPoltronaTipo_Id", dsTipoPoltrona->FieldByName("Id").Value()}, {"Poltrona", Poltrona}};
    {
        SqlTransaction tx(c);
        // FOR UPDATE keeps the row found locked until the commit, so another workstation toggling
        // the same seat waits and then acts on the result.
        const Variant id = KyScalar(c, QStringLiteral(R"(
            SELECT Id FROM VizoPoltronaTipoNumero
             WHERE VizoPoltronaTipo_Id = :VizoPoltronaTipo_Id AND Poltrona = :Poltrona FOR UPDATE)"),
                                    chave);
        // No row means the seat is outside the group and is inserted; otherwise the row found is
        // deleted by its own Id.
        if (id.isNullOrUnassigned())
            KyExecSQL(c,
                      QStringLiteral("INSERT INTO VizoPoltronaTipoNumero(VizoPoltronaTipo_Id, Poltrona)"
                                     " VALUES (:VizoPoltronaTipo_Id, :Poltrona)"),
                      chave);
        else
            KyExecSQL(c, QStringLiteral("DELETE FROM VizoPoltronaTipoNumero WHERE Id = :Id"), {{"Id", id}});
        tx.commit();
    }
    // The rows were changed by direct SQL, so the dataset that noGrupo searches has to be read
    // again before the repaint.
    dsTipoPoltronaNumero->ReOpen();
    repintarAndares();
}

TFCadVizoPoltrona* ExibirCadVizoPoltrona()
{
    return ShowForm<TFCadVizoPoltrona>(nullptr);
}
