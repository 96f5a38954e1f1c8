/*
 * Edits vehicle types in a grid whose rows also show data joined from two service-type tables.
 * FormCreate calls Preparar, which describes the fields and opens the dataset, and AfterOpen then
 * puts ellipsis buttons on the two service-type columns. A service type can be set in two ways:
 * typed text goes to the column's OnSetText handler, while the button goes to GridEditButtonClick,
 * which runs a search and writes the result. Both ways work on the same id and description fields
 * of the current record.
 */
#include "uCadTipoVeiculo.h"

#include "KyFormUtils.h"
#include "uBusca.h"
#include "uEvento.h"

#include <functional>

TFCadTipoVeiculo::TFCadTipoVeiculo(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTipoVeiculo"));
    setWindowTitle(QStringLiteral("Tipos de veículos"));
    setHelpContext(141);
    resize(900, 420);
    pagMestre->setTitle(QStringLiteral("Tipos de veículos"));
    pagMestre->setSubtitle(QStringLiteral("Cadastro e manutenção de tipos de veículos."));
    // The entry gives a field name, then the texts for yes and no; the name must match the
    // FieldName that Preparar describes.
    Grid->setBooleanFields({QStringLiteral("Convencional=Sim,Não")});
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
}

void TFCadTipoVeiculo::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadTipoVeiculo::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    TEvento* evento = &GetEvento();
    // Each Origin names its table because the joined tables have columns of the same name, such as
    // Id and the service types' Descricao. The left joins keep a vehicle type in the grid even
    // when it has no matching service type; its joined columns are then null.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "TipoVeiculo",
         .Joins = "LEFT JOIN TipoServicoBPe ON TipoServicoBPe.Id = TipoVeiculo.TipoServicoBPe_Id "
                  "LEFT JOIN TipoServicoANTT ON TipoServicoANTT.Id = TipoVeiculo.TipoServicoANTT_Id",
         .Order = "TipoVeiculo.Id"}, {
        {.FieldName = "Id", .Origin = "TipoVeiculo.Id", .DataType = ftInteger, .DisplayWidth = 6,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "CategoriaZVD", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString,
         .DisplayLabel = "Categoria", .DisplayWidth = 12, .Flags = editado | ffRequired},
        {.FieldName = "Descricao_Empresa", .Origin = "TipoVeiculo.Descricao_Empresa", .DataType = ftString,
         .DisplayLabel = "Descrição na empresa", .DisplayWidth = 30, .Flags = editado | ffRequired},
        {.FieldName = "Descricao_PoderConcedente", .Origin = "TipoVeiculo.Descricao_PoderConcedente",
         .DataType = ftString, .DisplayLabel = "Descrição no poder concedente", .DisplayWidth = 30,
         .Flags = editado | ffRequired},
        {.FieldName = "Descricao_Reduzida", .Origin = "TipoVeiculo.Descricao_Reduzida", .DataType = ftString,
         .DisplayLabel = "Descrição reduzida", .DisplayWidth = 15, .Flags = editado | ffRequired},
        {.FieldName = "Categoria_DescricaoReduzida", .Origin = "TipoVeiculo.Categoria_DescricaoReduzida",
         .DataType = ftString, .DisplayLabel = "Usual", .DisplayWidth = 5, .Flags = editado},
        {.FieldName = "TipoServicoBpe_Id", .Origin = "TipoVeiculo.TipoServicoBpe_Id", .DataType = ftInteger,
         .DisplayLabel = "Categoria BPe", .DisplayWidth = 10, .Flags = editado | ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // The typed text belongs to the id column itself, so the handler is given that field
             // and the description to fill beside it.
             GetEvento().TipoServicoBPESetText(*dsMestre, QStringLiteral("TipoServicoBpe_Id"), QString(), QString(),
                                               QStringLiteral("DescricaoBPE"), texto);
         }},
        {.FieldName = "DescricaoBPE", .Origin = "TipoServicoBPe.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição categoria BPe", .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "TipoServicoANTT_Id", .Origin = "TipoVeiculo.TipoServicoANTT_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "CodigoANTT", .Origin = "TipoServicoANTT.Codigo", .DataType = ftString,
         .DisplayLabel = "Categoria ANTT", .DisplayWidth = 10, .Flags = TKyMetaFieldFlags{},
         .OnSetText = [this](Field&, const QString& texto) {
             // The user types the regulator's code, but the column that carries the insert and
             // modify flags is the hidden TipoServicoANTT_Id. The handler therefore gets the id,
             // code and description fields together, so that the three can be kept in step.
             GetEvento().TipoServicoANTTSetText(*dsMestre, QStringLiteral("TipoServicoANTT_Id"),
                                                QStringLiteral("CodigoANTT"), QStringLiteral("DescricaoANTT"), texto);
         }},
        {.FieldName = "DescricaoANTT", .Origin = "TipoServicoANTT.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição categoria ANTT", .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "Convencional", .Origin = "TipoVeiculo.Convencional", .DataType = ftInteger,
         .Alignment = faCenter, .DisplayLabel = "Convencional?", .DisplayWidth = 13, .DefaultValue = 0,
         .Flags = editado, .OnGetText = std::bind_front(&TEvento::BooleanGetText, evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, evento)},
    });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { dsMestreAfterOpen(); };
    // The AfterOpen hook is set before this call so that the first opening already gets its
    // ellipsis buttons.
    dsMestre->Open();
}

void TFCadTipoVeiculo::dsMestreAfterOpen()
{
    // These two names are the ones GridEditButtonClick tests; a button added to another column
    // would do nothing until it has a branch there.
    Grid->SetButtonStyle(QStringLiteral("TipoServicoBpe_Id"), cbsEllipsis);
    Grid->SetButtonStyle(QStringLiteral("CodigoANTT"), cbsEllipsis);
}

void TFCadTipoVeiculo::GridEditButtonClick()
{
    // There may be no selected column, in which case the click is ignored.
    const Field* campo = Grid->SelectedField();
    if (!campo)
        return;
    // The spelling of this name varies in case between the join and the field list, and comparing
    // without case keeps the branch independent of that.
    if (campo->FieldName().compare(QLatin1String("TipoServicoBpe_Id"), Qt::CaseInsensitive) == 0) {
        TTipoServicoBPe bpe;
        // Leaving here when the search yields nothing keeps the record out of edit mode, so a
        // cancelled search changes nothing.
        if (!GetBusca().TipoServicoBpe(bpe))
            return;
        dsMestre->EnsureEditing();
        dsMestre->ForceValue(QStringLiteral("TipoServicoBpe_Id"), Variant(bpe.Id));
        dsMestre->ForceValue(QStringLiteral("DescricaoBPE"), Variant(bpe.Descricao));
    } else if (campo->FieldName().compare(QLatin1String("CodigoANTT"), Qt::CaseInsensitive) == 0) {
        TTipoServicoANTT antt;
        if (!GetBusca().TipoServicoANTT(antt))
            return;
        dsMestre->EnsureEditing();
        // All three are written together: the id is what links the row to the service type, while
        // the code and description come from the join and would otherwise keep showing the former
        // choice.
        dsMestre->ForceValue(QStringLiteral("TipoServicoANTT_Id"), Variant(antt.Id));
        dsMestre->ForceValue(QStringLiteral("CodigoANTT"), Variant(antt.Codigo));
        dsMestre->ForceValue(QStringLiteral("DescricaoANTT"), Variant(antt.Descricao));
    }
}

TFCadTipoVeiculo* ExibirCadTipoVeiculo()
{
    return ShowForm<TFCadTipoVeiculo>(nullptr);
}
