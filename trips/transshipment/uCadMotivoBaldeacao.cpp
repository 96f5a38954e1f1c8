/*
 * Builds a master-detail screen that edits reasons on the first page and their classifications on
 * the second. The constructor creates the controls and the detail dataset, FormCreate links pages
 * to datasets, and Preparar describes the fields, installs the delete handler and opens the master
 * without rows. A search then filters the master by the Id found. Both Yes/No fields are integers
 * in the table and words on the screen, converted by the shared event object.
 */
#include "uCadMotivoBaldeacao.h"

#include "KyDBGrid.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <functional>

TFCadMotivoBaldeacao::TFCadMotivoBaldeacao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadMotivoBaldeacao"));
    setWindowTitle(QStringLiteral("Motivos de baldeação"));
    setMinimumSize(600, 400);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de motivos de baldeação.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase},
            {.Kind = ckComboBox, .Name = "cbbManutencao", .Field = "eManutencao", .Caption = "Manutenção?",
             .Width = 8, .Items = {"SIM", "NÃO"}, .Style = csDropDownList},
            {.Kind = ckComboBox, .Name = "cbbAtivo", .Field = "Ativo", .Caption = "Ativo?", .Width = 8,
             .Beside = true, .Items = {"SIM", "NÃO"}, .Style = csDropDownList},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Classifications refer to their reason through MotivoBaldeacao_Id. The detail and its data
    // source come first because the page built next is given dtsSubTipo as its source.
    dsSubTipo = CriarDetalhe("SubTipo", dtsSubTipo, QStringLiteral("MotivoBaldeacao_Id"));
    TKywwDBNavigator* navSubTipo = nullptr;
    pagClassificacoes =
        MontarPagina(this, {.Name = "pagClassificacoes",
                            .Title = "Classificações",
                            .Subtitle = "Classificação técnica para os motivos de baldeação.",
                            .Source = dtsSubTipo,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navSubTipo",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navSubTipo},
                                     {.Kind = ckGrid, .Name = "grdSubTipo", .Into = &grdSubTipo}}});
    navSubTipo->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    // Classifications are typed straight into the grid, so the grid forces upper case here as
    // edtDescricao does for the reason's own description.
    grdSubTipo->setCharCase(ecUpperCase);
}

void TFCadMotivoBaldeacao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // A new reason is saved before its classifications can hang from it.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // Unlike the reason's page, this one also opens and closes its dataset, so the classifications
    // are tied to the page being in use.
    FPageLinks->Add(pagClassificacoes, {dsSubTipo}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCadMotivoBaldeacao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared by the fields the user fills in: written on insert and on update, required, and kept
    // in the history.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    // Takes a field definition by value and returns it with the Yes/No conversion added.
    // ValidChars lets through just the letters of SIM and NAO in both cases, plus the accented A.
    // The handlers keep the address of the object GetEvento() returns, so that object must outlive
    // the datasets using them.
    const auto simNao = [](TKyMetaFieldDef d) {
        d.ValidChars = "SIMsimNAOnaoÃã";
        d.OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento());
        d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento());
        return d;
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Id is the key, so "Id IS NULL" matches no row and the Open below brings the fields without
    // any reasons. A new reason starts with Ativo 1 and eManutencao 0, that is, active and not for
    // maintenance.
    dsMestre->Metadata().Describe(
        {.TableName = "MotivoBaldeacao", .Filter = "MotivoBaldeacao.Id IS NULL", .Order = "MotivoBaldeacao.Descricao"},
        {
            {.FieldName = "Id", .Origin = "MotivoBaldeacao.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "MotivoBaldeacao.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = editado},
            simNao({.FieldName = "Ativo", .Origin = "MotivoBaldeacao.Ativo", .DataType = ftInteger,
                    .DisplayLabel = "Ativo?", .DefaultValue = 1, .Flags = editado}),
            simNao({.FieldName = "eManutencao", .Origin = "MotivoBaldeacao.eManutencao", .DataType = ftInteger,
                    .DisplayLabel = "Manutenção?", .DefaultValue = 0, .Flags = editado}),
        });
    dsSubTipo->setIdField(QStringLiteral("Id"));
    // MotivoBaldeacao_Id is written on insert only, without ffModify, so editing a classification
    // does not move it to another reason.
    dsSubTipo->Metadata().Describe(
        {.TableName = "MotivoBaldeacaoSubTipo", .Order = "MotivoBaldeacaoSubTipo.Descricao"},
        {
            {.FieldName = "Id", .Origin = "MotivoBaldeacaoSubTipo.Id", .DataType = ftInteger,
             .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "MotivoBaldeacao_Id", .Origin = "MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "Descricao", .Origin = "MotivoBaldeacaoSubTipo.Descricao", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descrição", .DisplayWidth = 90, .Flags = editado},
        });
    // clang-format on
    // A reason goes with its classifications, in the delete's transaction.
    dsMestre->BeforeDelete = [this](DataSet&) { ExcluirTudo({dsSubTipo}); };
    // Opened last, once both field lists and the delete handler are set.
    dsMestre->Open();
}

// Passing true lets the search offer inactive reasons as well, so they can be found and activated
// again. Id 12 gives the filter "MotivoBaldeacao.Id=12"; a cancelled search changes nothing.
void TFCadMotivoBaldeacao::navMestreLocalizarClick()
{
    TMotivoBaldeacao m;
    if (GetBusca().MotivoBaldeacao(m, true))
        Filtrar(dsMestre, QStringLiteral("MotivoBaldeacao.Id=") + QString::number(m.Id));
}

TFCadMotivoBaldeacao* ExibirCadMotivoBaldeacao()
{
    return ShowForm<TFCadMotivoBaldeacao>(nullptr);
}
