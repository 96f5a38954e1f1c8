/*
 * Builds the screen that edits SeccionamentoTotalBus, the table linking a section of the system to
 * its TotalBus identifier. The constructor lays out the controls by field name, and Preparar
 * describes the same fields to dsMestre and opens it on a filter that matches no row. A record
 * then comes in through navMestreLocalizarClick. The section can be typed as a code or picked in a
 * search, and both ways deal with the same three fields: Seccionamento_Id, Seccionamento_Codigo
 * and Seccionamento_Nome.
 */
#include "uCadDeParaSeccionamentoTotalBus.h"

#include "KyDBCtrls.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

// The Field names must match the FieldName entries in Preparar, and Into fills the member
// pointers. The name sits beside the code, read-only and out of the tab order, because it follows
// from the section chosen.
TFCadDeParaSeccionamentoTotalBus::TFCadDeParaSeccionamentoTotalBus(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadDeParaSeccionamentoTotalBus"));
    setWindowTitle(QStringLiteral("Tabela De-Para QBX x TotalBus ( Seccionamentos )"));
    setMinimumSize(600, 360);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção da tabela De-Para QBX x TotalBus ( Seccionamentos )",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtSeccionamentoTotalBus_Id", .Field = "SeccionamentoTotalBus_Id",
             .Caption = "Seccionamento do TotalBus ID", .Width = 12, .CharCase = ecUpperCase,
             .Into = &edtSeccionamentoTotalBus_Id},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento do QBX", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFCadDeParaSeccionamentoTotalBus::edtSeccionamento_CodigoButtonClick),
             .CharCase = ecUpperCase, .Into = &edtSeccionamento_Codigo},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase, .Into = &edtSeccionamento_Nome},
            {.Kind = ckCheckBox, .Name = "chkConsultarTotalBus", .Field = "ConsultarTotalBus",
             .Caption = "Habilitar este seccionamento para consultar horários no TotalBus?",
             .Into = &chkConsultarTotalBus},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFCadDeParaSeccionamentoTotalBus::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    Preparar();
}

// The LEFT JOIN brings in the section's code and name while keeping a pairing whose section is not
// found. A key is not null, so the initial Id IS NULL filter opens the dataset without rows.
void TFCadDeParaSeccionamentoTotalBus::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Shared by the columns of SeccionamentoTotalBus that the user fills in. The joined code and
    // name carry neither ffInsert nor ffModify, as they belong to the Seccionamento table.
    // ConsultarTotalBus is required as well, and its default of 0 gives a new row a value.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "SeccionamentoTotalBus",
                                   .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = "
                                            "SeccionamentoTotalBus.Seccionamento_Id ",
                                   .Filter = "SeccionamentoTotalBus.Id IS NULL",
                                   .Order = "SeccionamentoTotalBus.Id"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoTotalBus.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoTotalBus.Seccionamento_Id", .DataType = ftInteger,
         .DisplayLabel = "Seccionamento", .Flags = editado},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 4,
         .DisplayLabel = "Código", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) {
             // A typed code is handed over with the names of the id, code and name fields, so that
             // the three can be kept in agreement.
             GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"),
                                              QStringLiteral("Seccionamento_Nome"), t, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome do seccionamento", .Flags = ffReadOnly},
        {.FieldName = "SeccionamentoTotalBus_Id", .Origin = "SeccionamentoTotalBus.SeccionamentoTotalBus_Id",
         .DataType = ftInteger, .DisplayLabel = "TotalBus", .Flags = editado},
        {.FieldName = "ConsultarTotalBus", .Origin = "SeccionamentoTotalBus.ConsultarTotalBus", .DataType = ftInteger,
         .DefaultValue = 0, .Flags = editado},
    });
    // clang-format on
    dsMestre->Open();
}

void TFCadDeParaSeccionamentoTotalBus::navMestreLocalizarClick()
{
    TDeParaSeccionamentoTotalBus d;
    // Nothing changes when the search is cancelled. Otherwise the screen is filtered by key: a
    // chosen Id of 7 gives "SeccionamentoTotalBus.Id = 7".
    if (GetBusca().DeParaSeccionamentoTotalBus(d))
        Filtrar(dsMestre, QStringLiteral("SeccionamentoTotalBus.Id = ") + QString::number(d.Id));
}

void TFCadDeParaSeccionamentoTotalBus::edtSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    // Leaving before EnsureEditing means that a cancelled search does not put the row into edit
    // mode.
    if (!GetBusca().Seccionamento(s, false))
        return;
    dsMestre->EnsureEditing();
    // The three values must change together: the id is the column stored in the pairing, while the
    // code and name are what the user sees. A new id alone would show the old section's name.
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Id"), Variant(s.Id));
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Codigo"), Variant(s.Codigo));
    dsMestre->ForceValue(QStringLiteral("Seccionamento_Nome"), Variant(s.Nome));
}

TFCadDeParaSeccionamentoTotalBus* ExibirCadDeParaSeccionamentoTotalBus()
{
    return ShowForm<TFCadDeParaSeccionamentoTotalBus>(nullptr);
}
