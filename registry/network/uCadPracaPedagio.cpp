/*
 * Builds the toll plaza registry: a page for one plaza's own data and a page with the grid of its
 * values by starting date. Preparar opens the master with a filter that matches nothing, and
 * Localizar then filters it by the Id of the plaza chosen. The value dataset is not opened there;
 * moving to its page saves the plaza, then closes and reopens the values. Each opening takes the
 * current plaza's Id as a parameter, and each post stamps that same Id on the value row, so both
 * sides depend on the master's current record.
 */
#include "uCadPracaPedagio.h"

#include "KyDBGrid.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConsPedagio.h"
#include "uConsPedagioPorPraca.h"
#include "uLayoutPagina.h"

TFCadPracaPedagio::TFCadPracaPedagio(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPracaPedagio"));
    setWindowTitle(QStringLiteral("Praças de pedágio"));
    resize(720, 420);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção das praças de pedágio.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase},
            {.Kind = ckCheckBox, .Name = "chkAtivo", .Field = "Ativo", .Caption = "Ativo?"},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // The value dataset and its data source are created here by hand, before the page that takes
    // dtsPedagio as its Source. Both get the form as their parent.
    dsPedagio = new TKyZDataSet(this);
    dsPedagio->setObjectName(QStringLiteral("dsPedagio"));
    dtsPedagio = new TKyDataSource(dsPedagio, this);
    dtsPedagio->setObjectName(QStringLiteral("dtsPedagio"));
    pagPracaPedagio =
        MontarPagina(this, {.Name = "pagPracaPedagio",
                            .Title = "Praça de pedágio",
                            .Subtitle = "Cadastro e manutenção do valor do pedágio cobrado por eixo.",
                            .Source = dtsPedagio,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navPedagio",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navPedagio},
                                     {.Kind = ckGrid, .Name = "grdPedagio", .Into = &grdPedagio}}});
}

void TFCadPracaPedagio::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    Preparar();
}

void TFCadPracaPedagio::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared by the editable columns of both tables: written on insert and on update, mandatory,
    // and kept in the history.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // Id is the table's key and is never null in a stored row, so the opening filter selects no
    // plaza and the form starts empty.
    dsMestre->Metadata().Describe(
        {.TableName = "PracaPedagio", .Filter = "PracaPedagio.Id IS NULL", .Order = "PracaPedagio.Id"},
        {
            {.FieldName = "Id", .Origin = "PracaPedagio.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao",
             .Origin = "PracaPedagio.Descricao",
             .DataType = ftString,
             .DisplayLabel = "Descrição",
             .Flags = editado},
            {.FieldName = "Ativo",
             .Origin = "PracaPedagio.Ativo",
             .DataType = ftSmallint,
             .DisplayLabel = "Ativo",
             .DefaultValue = 1,
             .Flags = editado},
        });

    // The values use the master's connection, so both datasets work in the same database session.
    dsPedagio->setConnection(dsMestre->Connection());
    dsPedagio->setIdField(QStringLiteral("Id"));
    dsPedagio->setRefreshType(rtAll);
    // The constant filter ties the rows to one plaza through a parameter. The key column is
    // hidden, read-only and written only on insert, so a value cannot be moved to another plaza by
    // editing it.
    dsPedagio->Metadata().Describe({.TableName = "PracaPedagioItem",
                                    .ConstFilter = "PracaPedagio_Id = :PracaPedagio_Id",
                                    .Order = "PracaPedagioItem.DataVigencia"},
                                   {
                                       {.FieldName = "Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
                                       {.FieldName = "PracaPedagio_Id",
                                        .DataType = ftInteger,
                                        .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
                                       {.FieldName = "ValorIda",
                                        .DataType = ftCurrency,
                                        .DisplayFormat = "#,##0.00",
                                        .DisplayLabel = "Valor ida",
                                        .DisplayWidth = 12,
                                        .Flags = editado},
                                       {.FieldName = "ValorVolta",
                                        .DataType = ftCurrency,
                                        .DisplayFormat = "#,##0.00",
                                        .DisplayLabel = "Valor volta",
                                        .DisplayWidth = 12,
                                        .Flags = editado},
                                       {.FieldName = "DataVigencia",
                                        .DataType = ftDate,
                                        .DisplayLabel = "Vigência",
                                        .DisplayWidth = 11,
                                        .Flags = editado},
                                   });
    // The parameter has to exist before the first opening, because BeforeOpen looks it up by name.
    dsPedagio->Params().Add(QStringLiteral("PracaPedagio_Id"));
    // A refresh reopens the dataset: the plaza is set again each time.
    dsPedagio->BeforeOpen = [this](DataSet&) {
        // With no plaza loaded the parameter is null, and in SQL a comparison with null is never
        // true, so the grid comes up empty. With plaza 7 loaded the condition becomes
        // PracaPedagio_Id = 7.
        dsPedagio->ParamByName("PracaPedagio_Id")
            .setValue(dsMestre->IsEmpty() ? Variant() : dsMestre->FieldByName("Id").Value());
    };
    // The user cannot fill in the plaza's key, so the form sets it just before each post; without
    // it a new value would belong to no plaza.
    dsPedagio->BeforePost = [this](DataSet&) {
        dsPedagio->ForceValue(QStringLiteral("PracaPedagio_Id"), dsMestre->FieldByName("Id").Value());
    };
    // Only the master is opened here. The values wait until the user goes to their page.
    dsMestre->Open();
}

void TFCadPracaPedagio::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base goes first and receives ToPage by reference, so it can change the destination. If
    // it is null afterwards, nothing is saved or reloaded.
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (!ToPage)
        return;
    // The plaza is saved on leaving its page, so that a new one is already stored before value
    // rows refer to its Id.
    if (Assistente->activePage() == pagMestre && ToPage != pagMestre)
        SalvarTudo({dsMestre});
    if (ToPage == pagPracaPedagio) {
        // Pending value edits are saved before the close, which would otherwise discard them.
        SalvarTudo({dsPedagio});
        // Closing and reopening runs BeforeOpen again, which binds the values to the plaza that is
        // current now and not to the one shown on the last visit.
        dsPedagio->Close();
        dsPedagio->Open();
    }
}

void TFCadPracaPedagio::navMestreLocalizarClick()
{
    TPracaPedagio praca;
    // The condition accepts both states of Ativo, so inactive plazas can be found and edited too.
    // If the search returns false, the current filter stays. Choosing plaza 15 gives the filter
    // PracaPedagio.Id = 15; the Id is a number, so it needs no quoting.
    if (GetBusca().PracaPedagio(praca, QStringLiteral("Ativo IN (0, 1)")))
        Filtrar(dsMestre, QStringLiteral("PracaPedagio.Id = ") + QString::number(praca.Id));
}

TFCadPracaPedagio* ExibirCadPracaPedagio()
{
    return ShowForm<TFCadPracaPedagio>(nullptr);
}

void RegistrarPedagios()
{
    // Each lambda drops the form pointer its function returns, and the form is shown only when the
    // opener is called, not at registration.
    RegistrarAbridor(QStringLiteral("ExibirCadPracaPedagio"), [] { ExibirCadPracaPedagio(); });
    RegistrarAbridor(QStringLiteral("ExibirConsPedagio"), [] { ExibirConsPedagio(); });
    RegistrarAbridor(QStringLiteral("ExibirConsPedagioPorPraca"), [] { ExibirConsPedagioPorPraca(); });
}
