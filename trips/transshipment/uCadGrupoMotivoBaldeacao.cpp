/*
 * Builds a master-detail screen that edits groups on the first page and the reasons belonging to a
 * group on the second. The constructor lays out both pages and creates the detail dataset;
 * FormCreate then links the pages to their datasets and calls Preparar, which describes the tables
 * and opens the master. From there the user narrows the master to one group by search, or fills an
 * item from the search of reasons. Preparar relies on dsItem and grdItem, so it can only run after
 * the constructor.
 */
#include "uCadGrupoMotivoBaldeacao.h"

#include "KyDBGrid.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

TFCadGrupoMotivoBaldeacao::TFCadGrupoMotivoBaldeacao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadGrupoMotivoBaldeacao"));
    setWindowTitle(QStringLiteral("Grupos de motivos de baldeação"));
    setMinimumSize(600, 400);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de grupos de motivos de baldeação.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Código", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Items hang from their group through GrupoMotivoBaldeacao_Id. The page below takes dtsItem as
    // its source, so the detail has to be created before that page is described.
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("GrupoMotivoBaldeacao_Id"));
    TKywwDBNavigator* navItem = nullptr;
    pagMotivos =
        MontarPagina(this, {.Name = "pagMotivos",
                            .Title = "Motivo de baldeação",
                            .Subtitle = "Motivos de baldeação que compõe o grupo.",
                            .Source = dtsItem,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navItem",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &navItem},
                                     {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem}}});
    // navItem is filled by MontarPagina through Into, so the button can be reached only after the
    // page is built.
    navItem->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));
    grdItem->OnEditButtonClick = [this](TDBGrid&) { grdItemEditButtonClick(); };
}

void TFCadGrupoMotivoBaldeacao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The group page only posts: a new group needs its saved row before items can refer to it.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagMotivos, {dsItem}, {paOpen, paClose, paPost});
    // Preparar ends by opening the master, so the page links above are already in place when the
    // first group is read.
    Preparar();
}

void TFCadGrupoMotivoBaldeacao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // No starting filter is given, so the Open at the end reads the table unrestricted, ordered by
    // Id.
    dsMestre->Metadata().Describe(
        {.TableName = "GrupoMotivoBaldeacao", .Order = "GrupoMotivoBaldeacao.Id"},
        {
            {.FieldName = "Id", .Origin = "GrupoMotivoBaldeacao.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "GrupoMotivoBaldeacao.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .Flags = ffInsert | ffModify | ffRequired | ffHistory},
        });
    dsItem->setIdField(QStringLiteral("Id"));
    // The inner join supplies the reason's description, which is shown but not stored in the item.
    // MotivoBaldeacao_Id is stored yet marked read-only, because its value comes from the grid's
    // button and not from typing.
    dsItem->Metadata().Describe(
        {.TableName = "GrupoMotivoBaldeacaoItem",
         .Joins = "JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = GrupoMotivoBaldeacaoItem.MotivoBaldeacao_Id",
         .Order = "GrupoMotivoBaldeacaoItem.Id"},
        {
            {.FieldName = "Id", .Origin = "GrupoMotivoBaldeacaoItem.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffHide},
            {.FieldName = "GrupoMotivoBaldeacao_Id", .Origin = "GrupoMotivoBaldeacaoItem.GrupoMotivoBaldeacao_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
            {.FieldName = "MotivoBaldeacao_Id", .Origin = "GrupoMotivoBaldeacaoItem.MotivoBaldeacao_Id",
             .DataType = ftInteger, .DisplayLabel = "MotivoBaldeacao_Id",
             .Flags = ffInsert | ffModify | ffReadOnly | ffHistory},
            {.FieldName = "Motivobaldeacao_Descricao", .Origin = "MotivoBaldeacao.Descricao", .DataType = ftString,
             .Size = 100, .DisplayLabel = "Descricao", .DisplayWidth = 30, .Flags = ffReadOnly},
        });
    // clang-format on
    dsItem->AfterOpen = [this](DataSet&) {
        grdItem->SetButtonStyle(QStringLiteral("MotivoBaldeacao_Id"), cbsEllipsis);
    };
    dsMestre->Open();
}

// The chosen group is returned in a TMotivoBaldeacao, of which only Id is used: Id 7 gives the
// filter "GrupoMotivoBaldeacao.Id=7". A cancelled search leaves the current filter alone.
void TFCadGrupoMotivoBaldeacao::navMestreLocalizarClick()
{
    TMotivoBaldeacao g;
    if (GetBusca().GrupoMotivoBaldeacao(g))
        Filtrar(dsMestre, QStringLiteral("GrupoMotivoBaldeacao.Id=") + QString::number(g.Id));
}

void TFCadGrupoMotivoBaldeacao::grdItemEditButtonClick()
{
    TMotivoBaldeacao m;
    if (!GetBusca().MotivoBaldeacao(m, false))
        return;
    // Id and description are written together, so the row shows the text of the new reason
    // although that column belongs to the joined table.
    PreencherDaBusca(*dsItem, {{"MotivoBaldeacao_Id", m.Id}, {"Motivobaldeacao_Descricao", m.Descricao}});
}

TFCadGrupoMotivoBaldeacao* ExibirCadGrupoMotivoBaldeacao()
{
    return ShowForm<TFCadGrupoMotivoBaldeacao>(nullptr);
}
