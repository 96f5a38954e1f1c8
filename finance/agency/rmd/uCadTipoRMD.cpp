/*
 * Edits the RMD types straight in the legacy table through one grid. Preparar describes the data
 * set's columns and opens it; from then on a section gets into a row either by typing its code,
 * which goes through the shared section look-up, or by the search button, which copies the picked
 * section. The code is what the row stores, and the name and id come from a join on it.
 */
#include "uCadTipoRMD.h"

#include "KyZDataSet.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

// Builds the page and wires the grid's button; the data set is described and opened later, in
// Preparar.
TFCadTipoRMD::TFCadTipoRMD(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadTipoRMD"));
    setWindowTitle(QStringLiteral("Tipo de RMD"));
    resize(640, 420);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Tipos de RMD",
                        .Subtitle = "Cadastra os tipos de RMD para os fechamentos de caixa das agências."});
    // The column is not tested, since the section code is the one column given a button.
    Grid->OnEditButtonClick = [this](TDBGrid&) { SeccionamentoButtonClick(); };
}

void TFCadTipoRMD::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

// The base class prepares first, then the metadata is described, and the data set is opened last
// because the statement is built from that description.
void TFCadTipoRMD::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Fields with these flags are written on insert and on change; the joined name and id lack
    // them, so they stay out of the saved row.
    const TKyMetaFieldFlags editado = ffInsert | ffModify;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "RoDaz.mzvda18 TipoRMD", .UpdateTable = "RoDaz.mzvda18",
         .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Codigo = TipoRMD.cAgenci", .Order = "TipoRMD.cCodAg"},
        {
            {.FieldName = "Id", .Origin = "TipoRMD.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Codigo", .Origin = "TipoRMD.cCodAg", .DataType = ftString, .Size = 8,
             .DisplayLabel = "Código", .Flags = editado | ffRequired,
             .OnSetText = [](Field& f, const QString& t) {
                 // Codes are zero-filled on the left to 4 characters: "7" becomes "0007", while
                 // "12345" is longer and stays whole. A blank entry clears the field, which being
                 // required then has to be filled before saving.
                 const QString c = t.trimmed();
                 if (c.isEmpty())
                     f.Clear();
                 else
                     f.setAsString(c.rightJustified(4, QLatin1Char('0')));
             }},
            {.FieldName = "Descricao", .Origin = "TipoRMD.cDescri", .DataType = ftString, .Size = 40,
             .DisplayLabel = "Descrição", .Flags = editado},
            {.FieldName = "Seccionamento_Codigo", .Origin = "TipoRMD.cAgenci", .DataType = ftString, .Size = 10,
             .DisplayLabel = "Seccionamento", .DisplayWidth = 6, .Flags = editado,
             .OnSetText = [this](Field&, const QString& t) {
                 // Fills the id, code and name fields from the typed code, so the three change
                 // together.
                 GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                                  QStringLiteral("Seccionamento_Codigo"),
                                                  QStringLiteral("Seccionamento_Nome"), t, false);
             }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
             .DisplayLabel = "Nome do seccionamento", .DisplayWidth = 20, .Flags = ffReadOnly},
            // The section's id only carries the look-up's answer: the type keeps the code.
            {.FieldName = "Seccionamento_Id", .Origin = "Seccionamento.Id", .DataType = ftInteger,
             .Flags = ffReadOnly | ffHide},
        });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) {
        // Set after each opening of the data set.
        Grid->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
    dsMestre->Open();
}

// Cancelling the search leaves the row as it was, with no edit begun.
void TFCadTipoRMD::SeccionamentoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // A row already being edited or inserted keeps its state and its other typed values.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    // The name is a joined column that the database supplies on reading; it is filled here so that
    // the grid shows it before the row is saved.
    dsMestre->FieldByName(QStringLiteral("Seccionamento_Codigo")).setAsString(s.Codigo);
    dsMestre->FieldByName(QStringLiteral("Seccionamento_Nome")).setAsString(s.Nome);
}

TFCadTipoRMD* ExibirCadTipoRMD()
{
    return ShowForm<TFCadTipoRMD>(nullptr);
}
