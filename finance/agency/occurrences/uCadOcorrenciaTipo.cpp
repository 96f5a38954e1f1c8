/*
 * Keeps the register of occurrence types on the record set dsMestre. The constructor lays out the
 * page, FormCreate links it and calls Preparar, and the set opens with no row until a search
 * filters one in. Changes go through the set's own post and delete; two events hooked in Preparar
 * first ask Ocorrencias.h whether movements stand in the way, and an exception from there stops
 * the write.
 */
#include "uCadOcorrenciaTipo.h"

#include "KyDBCtrls.h"
#include "KyZDataSet.h"
#include "Ocorrencias.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>

// The items "Entrada" and "Saída" are the texts from which a movement's value takes its sign, so
// they must stay spelled as VerificaValor in Ocorrencias.h expects.
TFCadOcorrenciaTipo::TFCadOcorrenciaTipo(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadOcorrenciaTipo"));
    setWindowTitle(QStringLiteral("Cadastro do tipo de ocorrência"));
    resize(640, 360);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção do tipo de ocorrência.", .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 12,
             .Items = {"Entrada", "Saída"}, .Style = csDropDownList, .Into = &cbxTipo},
            {.Kind = ckComboBox, .Name = "cbxAtivo", .Field = "Ativo", .Caption = "Ativo", .Width = 8, .Beside = true,
             .Items = {"SIM", "NÃO"}, .Style = csDropDownList, .Into = &cbxAtivo},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFCadOcorrenciaTipo::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadOcorrenciaTipo::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    // The filter below matches no stored type, so the form starts empty; navMestreLocalizarClick
    // filters by the id found.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "OcorrenciaTipo", .Filter = "OcorrenciaTipo.Id IS NULL",
                                   .Order = "OcorrenciaTipo.Descricao"}, {
        {.FieldName = "Id", .Origin = "OcorrenciaTipo.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "OcorrenciaTipo.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 100, .Flags = editado},
        {.FieldName = "Tipo", .Origin = "OcorrenciaTipo.Tipo", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo", .DefaultValue = "Entrada", .Flags = editado},
        {.FieldName = "Ativo", .Origin = "OcorrenciaTipo.Ativo", .DataType = ftInteger, .DisplayLabel = "Ativo",
         .DefaultValue = 1, .Flags = editado,
         .OnGetText = [&evento](Field& f, QString& t, bool x) {
             // The combo's items are "SIM" and "NÃO", so the text is brought to their case to
             // match one of them.
             evento.BooleanGetText(f, t, x);
             t = t.toUpper();
         },
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
    });
    // clang-format on
    FEventosTipo.Ligar(dsMestre->BeforePost, [this](DataSet&) {
        // A type being inserted has no movements yet and no stored Tipo to compare with.
        if (dsMestre->State() == TDataSetState::dsInsert)
            return;
        // Runs on each post of an existing type, with the Tipo about to be written. A new
        // description passes even when movements use the type; only a changed Tipo is refused
        // then.
        VerificarAlterarOcorrenciaTipo(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                       dsMestre->FieldByName(QStringLiteral("Tipo")).AsString());
    });
    FEventosTipo.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        // Runs before the delete, so a type in use raises here and its row stays.
        VerificarExcluirOcorrenciaTipo(*dsMestre->Connection(),
                                       dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    dsMestre->Open();
}

void TFCadOcorrenciaTipo::navMestreLocalizarClick()
{
    TOcorrenciaTipo t;
    if (GetBusca().OcorrenciaTipo(t, true))
        Filtrar(dsMestre, QStringLiteral("OcorrenciaTipo.Id=") + QString::number(t.Id));
}

TFCadOcorrenciaTipo* ExibirCadOcorrenciaTipo()
{
    return ShowForm<TFCadOcorrenciaTipo>(nullptr);
}
