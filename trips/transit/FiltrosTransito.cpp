/*
 * Describes two groups of filter controls as layout rows and checks the period typed into them.
 * The group functions only return descriptions; each control's pointer reaches the screen's own
 * member through the Into address when the page is built. The period check therefore needs a page
 * that is already built, since it reads the edits directly.
 */
#include "FiltrosTransito.h"

#include "DataModule.h"
#include "DateTime.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"

#include <vector>

namespace filtrosTransito {

// The text must match exactly, accent included; anything else gives -1, which the filter structure
// takes as no condition.
int SimNao(const TKyComboBox* Combo)
{
    const QString t = Combo->Text();
    return t == QStringLiteral("Sim") ? 1 : t == QStringLiteral("Não") ? 0 : -1;
}

// C holds references to the screen's pointers, so &C.DataInicial is the address of the screen's
// member and not of a copy. Those members must still exist when the page is built.
TKyLayoutRow GrupoPeriodo(const TControlesPeriodo& C)
{
    // clang-format off
    return {.Kind = ckGroup, .Caption = " Dados principais ", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .Width = 6, .StrZero = 4,
                          .Into = &C.Seccionamento_Codigo},
                         "edtSeccionamento_Nome", &C.Seccionamento_Nome),
        {{.Kind = ckComboBox, .Name = "cbxTipoPeriodo", .Caption = "Tipo período", .Width = 14,
          .Items = {"Data chegada", "Data saída", "Data registro"}, .Style = csDropDownList, .Default = 0,
          .Into = &C.TipoPeriodo}},
        LinhasPeriodo({.Name = "edtDataInicial", .Beside = true, .Default = TDateTime::today(), .Into = &C.DataInicial},
                      {.Name = "edtDataFinal", .Default = TDateTime::today(), .Into = &C.DataFinal}),
    })};
    // clang-format on
}

TKyLayoutRow GrupoViagem(const TNomesViagem& Nomes, const TControlesViagem& C)
{
    // Makes the drop-down lists that stand beside the previous control. The direction list is
    // written out below because it starts its line and so has no Beside.
    const auto lista = [](const char* nome, const char* rotulo, std::vector<const char*> itens, int largura,
                          TKyComboBox** into) {
        return TKyLayoutRow{.Kind = ckComboBox,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = largura,
                            .Beside = true,
                            .Items = std::move(itens),
                            .Style = csDropDownList,
                            .Into = into};
    };
    // clang-format off
    return {.Kind = ckGroup, .Caption = " Dados da viagem ", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
                          .Into = &C.Linha_Codigo},
                         "edtLinha_Descricao", &C.Linha_Descricao),
        {{.Kind = ckComboBox, .Name = Nomes.Sentido, .Caption = "Sentido", .Width = 8, .Items = {"", "Ida", "Volta"},
          .Style = csDropDownList, .Into = &C.Sentido},
         {.Name = "edtViagem_DataSaida", .Caption = "Data saída", .Width = 11, .Beside = true, .DataType = dtDate,
          .Into = &C.DataSaida},
         {.Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6, .Beside = true,
          .DataType = dtShortTime, .Into = &C.HoraSaida},
         {.Name = "edtViagem_VizoViagem", .Caption = "Nº do vizo", .Width = 8, .Beside = true, .StrZero = 6,
          .DataType = dtInteger, .Into = &C.VizoViagem},
         lista(Nomes.Tipo, "Tipo", {"", "Normal", "Extra"}, 8, &C.Tipo),
         lista(Nomes.Intermediaria, "Intermediária", {"", "Sim", "Não"}, 6, &C.Intermediaria)},
    })};
    // clang-format on
}

void ExigirPeriodo(TKyEdit* DataInicial, const TKyEdit* DataFinal, const TKyEdit* DataSaida, const TKyEdit* VizoViagem,
                   TKyEdit* FocoLimite)
{
    // Either value is enough to skip both period checks, so the dates may then be blank or far
    // apart.
    if (!DataSaida->IsNull() || !VizoViagem->IsNull())
        return;
    if (DataInicial->IsNull() || DataFinal->IsNull())
        RaiseControlError(DataInicial->Editor(), QStringLiteral("Obrigatório informar o período."));
    // Counts whole calendar days between the dates: 1 to 31 January is 30 and passes, 1 January to
    // 1 February is 31 and is refused.
    if (DataInicial->AsDate().toQDate().daysTo(DataFinal->AsDate().toQDate()) > 30)
        RaiseControlErrorFmt(FocoLimite->Editor(), QStringLiteral("O período não pode ser superior a %d dias."),
                             {Variant(30)});
}

} // namespace filtrosTransito
