/*
 * Keeps the occurrence documents of the DocumentoFinanceiro table in a grid. Preparar restricts
 * the rows to the type 'Ocorrência', and a handler writes that same type before each post, so a
 * saved row stays within the restriction. FormCreate binds the events before it calls Preparar,
 * which opens the dataset.
 */
#include "uCadDocumentoFinanceiro.h"

#include "KyDBGrid.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace cadDocumentoFinanceiro {

const QString SOcorrencia = QStringLiteral("Ocorrência");
// Used for both the grid's pick list and the text check of TipoMovimento, so the two cannot drift
// apart.
const QStringList STiposMovimento = {QStringLiteral("Saída"), QStringLiteral("Entrada")};

} // namespace cadDocumentoFinanceiro

TCadDocumentoFinanceniroOcorrencia::TCadDocumentoFinanceniroOcorrencia(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("CadDocumentoFinanceniroOcorrencia"));
    setWindowTitle(QStringLiteral("Documento financeiro ( Ocorrência )"));
    resize(640, 420);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Ocorrência",
                        .Subtitle = "Cadastro e manutenção do documento financeiro do tipo \"Ocorrência\""});
}

void TCadDocumentoFinanceniroOcorrencia::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    // Bound before Preparar is called, because the Open inside it already fires this event; bound
    // later, the first opening would leave the column without its list.
    FEventos.Ligar(dsMestre->AfterOpen, [this](DataSet&) {
        Grid->SetPickList(QStringLiteral("TipoMovimento"), cadDocumentoFinanceiro::STiposMovimento);
    });
    // Every row written here is an occurrence document.
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) {
        // The column is hidden, so the user cannot correct it. A row saved with another type would
        // vanish from this grid on the next opening.
        dsMestre->ForceValue(QStringLiteral("TipoDocumento"), Variant(cadDocumentoFinanceiro::SOcorrencia));
    });
    Preparar();
}

void TCadDocumentoFinanceniroOcorrencia::Preparar()
{
    using namespace cadDocumentoFinanceiro;
    TFBaseAssDBGrid::Preparar();
    // Includes ffRequired, so both the description and the movement type must be filled.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "DocumentoFinanceiro", .ConstFilter = "DocumentoFinanceiro.TipoDocumento = 'Ocorrência'",
         .Order = "DocumentoFinanceiro.Descricao"},
        {
            {.FieldName = "Id", .Origin = "DocumentoFinanceiro.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao", .Origin = "DocumentoFinanceiro.Descricao", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Descrição", .DisplayWidth = 45, .Flags = editado},
            {.FieldName = "TipoMovimento", .Origin = "DocumentoFinanceiro.TipoMovimento", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Tipo de movimento", .DisplayWidth = 20, .DefaultValue = "Saída",
             .Flags = editado,
             .OnSetText = [](Field& f, const QString& t) { GetEvento().EnumSetText(f, t, STiposMovimento); }},
            {.FieldName = "TipoDocumento", .Origin = "DocumentoFinanceiro.TipoDocumento", .DataType = ftString,
             .Size = 20, .DefaultValue = "Ocorrência", .Flags = ffInsert | ffModify | ffHide},
        });
    // clang-format on
    dsMestre->Open();
}

TCadDocumentoFinanceniroOcorrencia* ExibirCadDocumentoFinanceiroOcorrencia()
{
    return ShowForm<TCadDocumentoFinanceniroOcorrencia>(nullptr);
}
