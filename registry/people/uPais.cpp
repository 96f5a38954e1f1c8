/*
 * Builds and wires two country screens. The first pairs a grid of countries with a page of regions
 * for the current country; the second is a single grid over the same table. In both, FormCreate
 * runs the base class first and then Preparar, which describes the fields, attaches the handlers
 * and opens the master dataset last. The regions dataset follows the master's Id and borrows its
 * connection, so the master must have one by then. The closing functions show the screens and
 * register them by name.
 */
#include "uPais.h"

#include "KyDBUtils.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uUF.h"

namespace {

// The gazetteer keeps its text in upper case.
void MaiusculasAoSalvarPais(TKyZDataSet* ds)
{
    // The grids' character case deals with typing; this handler works on the row as it is posted,
    // however the text got there. It takes the dataset's BeforePost, so a form that needs another
    // step there must keep this call in its own handler.
    ds->BeforePost = [](DataSet& d) { UpperCaseFields(d); };
}

} // namespace

TFPais::TFPais(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FPais"));
    setWindowTitle(QStringLiteral("Países"));
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo})
        b->setVisible(false);
    // MontarPagina fills grdMestre through .Into, so the pointer is null until this call returns
    // and the grid can be adjusted only afterwards.
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Principal",
                        .Subtitle = "Cadastro e manutenção de países.",
                        .Rows = {{.Kind = ckGrid, .Name = "grdMestre", .Into = &grdMestre}}});
    grdMestre->setCharCase(ecUpperCase);

    // The dataset and its source must exist before the regions page is built, because the page
    // description copies the dtsRegioes pointer as it stands at that moment.
    dsRegioes = new TKyZDataSet(this);
    dsRegioes->setObjectName(QStringLiteral("dsRegioes"));
    dtsRegioes = new TKyDataSource(dsRegioes, this);
    dtsRegioes->setObjectName(QStringLiteral("dtsRegioes"));
    // Master-detail link: with the country whose Id is 5 current, the list holds the PaisRegiao
    // rows whose Pais_Id is 5.
    dsRegioes->setMasterSource(dtsMestre);
    dsRegioes->setMasterFields(QStringLiteral("Id"));
    dsRegioes->setDetailFields(QStringLiteral("Pais_Id"));
    pagRegioes = MontarPagina(this, {.Name = "pagRegioes",
                                     .Title = "Regiões",
                                     .Subtitle = "Cadastro e manutenção de regiões para o país.",
                                     .Source = dtsRegioes,
                                     .Rows = {{.Kind = ckNavigator, .Name = "navRegioes"},
                                              {.Kind = ckGrid, .Name = "grdRegioes", .Into = &grdRegioes}}});
    grdRegioes->setCharCase(ecUpperCase);
    grdRegioes->OnEditButtonClick = [this](TDBGrid&) { grdRegioesEditButtonClick(); };
}

void TFPais::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The two pages are linked differently: Preparar opens dsMestre itself, so its page needs just
    // the post, while nothing in Preparar opens dsRegioes, whose page therefore also carries open
    // and close.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagRegioes, {dsRegioes}, {paOpen, paClose, paPost});
    Preparar();
}

void TFPais::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->Metadata().Describe({.TableName = "Pais", .Order = "Pais.Id"}, {
                                                                                 {.FieldName = "Id",
                                                                                  .Origin = "Pais.Id",
                                                                                  .DataType = ftInteger,
                                                                                  .DisplayWidth = 10,
                                                                                  .Flags = ffKey | ffReadOnly},
                                                                                 {.FieldName = "Nome",
                                                                                  .Origin = "Pais.Nome",
                                                                                  .DataType = ftString,
                                                                                  .DisplayLabel = "Nome",
                                                                                  .DisplayWidth = 40,
                                                                                  .Flags = editado | ffRequired},
                                                                                 {.FieldName = "Sigla",
                                                                                  .Origin = "Pais.Sigla",
                                                                                  .DataType = ftString,
                                                                                  .DisplayLabel = "Sigla",
                                                                                  .DisplayWidth = 5,
                                                                                  .Flags = editado | ffRequired},
                                                                             });
    MaiusculasAoSalvarPais(dsMestre);
    // The regions go in the same transaction as their country.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind != ukDelete)
            return;
        SqlTransaction tx(*dsMestre->Connection());
        ExcluirTudo({dsRegioes});
        tx.commit();
    };

    // The constructor creates dsRegioes without a connection; sharing the master's keeps both
    // datasets on the same one.
    dsRegioes->setConnection(dsMestre->Connection());
    dsRegioes->setIdField(QStringLiteral("Id"));
    // The inner join supplies the region's name for display and for the order. A PaisRegiao row
    // whose Regiao_Id matches no region is not listed.
    dsRegioes->Metadata().Describe(
        {.TableName = "PaisRegiao", .Joins = "JOIN Regiao ON Regiao.Id = PaisRegiao.Regiao_Id", .Order = "Regiao.Nome"},
        {
            {.FieldName = "Id", .Origin = "PaisRegiao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Pais_Id", .Origin = "PaisRegiao.Pais_Id", .DataType = ftInteger, .Flags = editado | ffHide},
            {.FieldName = "Regiao_Id",
             .Origin = "PaisRegiao.Regiao_Id",
             .DataType = ftInteger,
             .DisplayLabel = "Região",
             .DisplayWidth = 8,
             .Flags = editado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& text) {
                     // A region typed in the cell goes through here, with the names of the two
                     // fields that hold its id and its name; the search button reaches the same
                     // pair through grdRegioesEditButtonClick.
                     GetEvento().RegiaoSetText(*dsRegioes, QStringLiteral("Regiao_Id"), QStringLiteral("Regiao_Nome"),
                                               text);
                 }},
            {.FieldName = "Regiao_Nome",
             .Origin = "Regiao.Nome",
             .DataType = ftString,
             .DisplayLabel = "Nome da região",
             .DisplayWidth = 30,
             .Flags = ffReadOnly},
        });
    MaiusculasAoSalvarPais(dsRegioes);
    // Puts the ellipsis button on the Regiao_Id column at each open; clicking it runs the handler
    // set in the constructor.
    dsRegioes->AfterOpen = [this](DataSet&) { grdRegioes->SetButtonStyle(QStringLiteral("Regiao_Id"), cbsEllipsis); };
    // Opened last, when the field descriptions and the handlers of both datasets are in place.
    dsMestre->Open();
}

void TFPais::grdRegioesEditButtonClick()
{
    TRegiao r;
    if (!GetBusca().Regiao(r, QString()))
        return;
    // A row being inserted or already in edit keeps its state and takes the region as it is;
    // calling Edit is needed just when the user clicks the button while browsing.
    if (dsRegioes->State() == TDataSetState::dsBrowse)
        dsRegioes->Edit();
    // Regiao_Id is what the row stores. Regiao_Nome is a read-only column of the joined table, set
    // here so that the grid shows the chosen name at once. The row is not posted here.
    dsRegioes->ForceValue(QStringLiteral("Regiao_Id"), Variant(r.Id));
    dsRegioes->ForceValue(QStringLiteral("Regiao_Nome"), Variant(r.Nome));
}

TFCadPais::TFCadPais(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadPais"));
    setWindowTitle(QStringLiteral("Países"));
    MontarPagina(this, {.Name = "pagMestre", .Title = "Países", .Subtitle = "Cadastro de países"});
    Grid->setCharCase(ecUpperCase);
}

void TFCadPais::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadPais::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags texto = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // Same table as the first screen, but ordered by name instead of Id and without the regions.
    dsMestre->Metadata().Describe(
        {.TableName = "Pais", .Order = "Pais.Nome"},
        {
            {.FieldName = "Id",
             .Origin = "Pais.Id",
             .DataType = ftInteger,
             .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Sigla",
             .Origin = "Pais.Sigla",
             .DataType = ftString,
             .DisplayLabel = "Sigla",
             .Flags = texto},
            {.FieldName = "Nome", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "Nome", .Flags = texto},
        });
    MaiusculasAoSalvarPais(dsMestre);
    dsMestre->Open();
}

TFPais* ExibirPais()
{
    return ShowForm<TFPais>(nullptr);
}

TFCadPais* ExibirCadPais()
{
    return ShowForm<TFCadPais>(nullptr);
}

void RegistrarPaisesEstados()
{
    // The lambdas drop the form pointer that the functions return, since an opener registered here
    // gives nothing back. The names are lookup keys, so changing one breaks whoever opens the
    // screen by it.
    RegistrarAbridor(QStringLiteral("ExibirPais"), [] { ExibirPais(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPais"), [] { ExibirCadPais(); });
    RegistrarAbridor(QStringLiteral("ExibirUF"), [] { ExibirUF(); });
}
