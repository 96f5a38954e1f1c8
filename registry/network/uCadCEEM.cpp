/*
 * Edits one table in a grid and looks up the region either from typed text or from a search.
 * FormCreate lets the base class set itself up and then calls Preparar, which describes the
 * fields, assigns the handlers and opens the data set. Of the region, only Regiao_Id is stored;
 * Regiao_Nome comes from a join, so whichever handler changes the id also has to refresh the name.
 */
#include "uCadCEEM.h"

#include "uBusca.h"
#include "uEvento.h"

TFCadCEEM::TFCadCEEM(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadCEEM"));
    setWindowTitle(QStringLiteral("CEEM - Célula estratégica de expansão de mercado"));
    resize(720, 420);
    pagMestre->setTitle(QStringLiteral("CEEM"));
    pagMestre->setSubtitle(
        QStringLiteral("Cadastro e manutenção de CEEM - Célula estratégica de expansão de mercado."));
    Grid->setCharCase(ecUpperCase);
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
}

void TFCadCEEM::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadCEEM::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    dsMestre->setRefreshType(rtAll);
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "CEEM", .Joins = "JOIN Regiao ON Regiao.Id = CEEM.Regiao_Id", .Order = "Codigo"}, {
        {.FieldName = "Id", .Origin = "CEEM.Id", .DataType = ftInteger, .DisplayLabel = "Ident.", .DisplayWidth = 7,
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Codigo", .Origin = "CEEM.Codigo", .DataType = ftInteger, .DisplayLabel = "Código",
         .Flags = editado},
        {.FieldName = "Descricao", .Origin = "CEEM.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .DisplayWidth = 45, .Flags = editado},
        {.FieldName = "Regiao_Id", .Origin = "CEEM.Regiao_Id", .DataType = ftInteger, .DisplayLabel = "Região",
         .DisplayWidth = 10, .Flags = editado,
         .OnSetText = [this](Field&, const QString& texto) {
             // Receives the names of both region columns, so that the typed id and the name shown
             // beside it change together.
             GetEvento().RegiaoSetText(*dsMestre, QStringLiteral("Regiao_Id"), QStringLiteral("Regiao_Nome"), texto);
         }},
        {.FieldName = "Regiao_Nome", .Origin = "Regiao.Nome", .DataType = ftString, .DisplayLabel = "Nome da região",
         .DisplayWidth = 20, .Flags = ffReadOnly},
    });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { Grid->SetButtonStyle(QStringLiteral("Regiao_Id"), cbsEllipsis); };
    // Opened last, because AfterOpen must already be assigned for the ellipsis button to appear on
    // Regiao_Id.
    dsMestre->Open();
}

void TFCadCEEM::GridEditButtonClick()
{
    TRegiao regiao;
    // The && keeps the search from opening unless the button belongs to Regiao_Id; a search that
    // returns false leaves the row as it was.
    if (BuscaNaColuna(*Grid, "Regiao_Id") && GetBusca().Regiao(regiao, QString()))
        PreencherDaBusca(*dsMestre, {{"Regiao_Id", Variant(regiao.Id)}, {"Regiao_Nome", Variant(regiao.Nome)}});
}

TFCadCEEM* ExibirCadCEEM()
{
    return ShowForm<TFCadCEEM>(nullptr);
}
