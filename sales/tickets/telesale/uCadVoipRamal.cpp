/*
 * Lists and edits the VoipRamal table in a grid, each row tied to a person. The constructor builds
 * the page and wires the grid; FormCreate then calls Preparar, which describes the columns to
 * dsMestre and opens it. A person gets into a row in two ways, by typing an id or through the
 * cell's search button, and both fill the id together with the name.
 */
#include "uCadVoipRamal.h"

#include "KyFormUtils.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

TFCadVoipRamal::TFCadVoipRamal(QWidget* AOwner) : TFBaseAssDBGrid(AOwner)
{
    setObjectName(QStringLiteral("FCadVoipRamal"));
    setWindowTitle(QStringLiteral("Ramais para VOIP"));
    resize(900, 420);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Ramais para VOIP",
                        .Subtitle = "Este cadastro é utilizado para vincular o ramal do atendente com a URL da API do "
                                    "VOIP para uso na Televenda."});
    Grid->OnEditButtonClick = [this](TDBGrid&) { GridEditButtonClick(); };
    // The ellipsis is set again at each layout change, because the columns come from the data set
    // that Preparar opens after this constructor has run.
    Grid->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Pessoa_Id"), cbsEllipsis); };
}

void TFCadVoipRamal::FormCreate()
{
    TFBaseAssDBGrid::FormCreate();
    Preparar();
}

void TFCadVoipRamal::Preparar()
{
    TFBaseAssDBGrid::Preparar();
    // Shared by the columns the user may fill in, so that inserting, modifying and history stay
    // the same for them.
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "VoipRamal",
                                   .Joins = "INNER JOIN Pessoa ON Pessoa.Id = VoipRamal.Pessoa_Id",
                                   .Order = "VoipRamal.Id"}, {
        {.FieldName = "Id", .Origin = "VoipRamal.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Pessoa_Id", .Origin = "VoipRamal.Pessoa_Id", .DataType = ftInteger,
         .DisplayLabel = "Pessoa Ident.", .DisplayWidth = 8, .Flags = auditado | ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // A typed id is resolved by the common person lookup, which receives both field names
             // so that Pessoa_Nome follows Pessoa_Id.
             GetEvento().PessoaSetText(*dsMestre, QStringLiteral("Pessoa_Id"), QStringLiteral("Pessoa_Nome"), texto,
                                       QString(), QStringLiteral("Pessoa não cadastrada ou indisponível: %d"));
         }},
        {.FieldName = "Pessoa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 40, .Flags = ffReadOnly},
        {.FieldName = "Ramal", .Origin = "VoipRamal.Ramal", .DataType = ftString, .DisplayLabel = "Ramal",
         .DisplayWidth = 8, .Flags = auditado},
        {.FieldName = "URL", .Origin = "VoipRamal.URL", .DataType = ftString, .DisplayLabel = "URL",
         .DisplayWidth = 40, .Flags = auditado},
        {.FieldName = "Usuario", .Origin = "VoipRamal.Usuario", .DataType = ftString, .DisplayLabel = "Usuario",
         .DisplayWidth = 30, .Flags = auditado},
        // Read by the telephony integration, so kept readable in the table; secret everywhere here.
        {.FieldName = "Senha", .Origin = "VoipRamal.Senha", .DataType = ftString, .DisplayLabel = "Senha",
         .DisplayWidth = 25, .Flags = auditado | ffSecret},
    });
    // clang-format on
    dsMestre->Open();
}

void TFCadVoipRamal::GridEditButtonClick()
{
    const Field* campo = Grid->SelectedField();
    // The event belongs to the grid and not to one column, so a click with another column
    // selected, or with none, is ignored.
    if (!campo || campo->FieldName().compare(QLatin1String("Pessoa_Id"), Qt::CaseInsensitive) != 0)
        return;
    TPessoa p;
    // A cancelled search returns before the row enters edit mode, leaving it untouched.
    if (!GetBusca().Pessoa(p, false))
        return;
    dsMestre->EnsureEditing();
    // Pessoa_Nome is a read-only column from the join, so it is forced here; otherwise the row
    // would keep the former person's name beside the new id.
    dsMestre->ForceValue(QStringLiteral("Pessoa_Id"), Variant(p.Id));
    dsMestre->ForceValue(QStringLiteral("Pessoa_Nome"), Variant(p.Nome));
}

TFCadVoipRamal* ExibirCadVoipRamal()
{
    return ShowForm<TFCadVoipRamal>(nullptr);
}

void RegistrarCadVoipRamal()
{
    RegistrarAbridor(QStringLiteral("ExibirCadVoipRamal"), [] { ExibirCadVoipRamal(); });
}
