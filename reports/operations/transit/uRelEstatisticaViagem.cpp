/*
 * Asks for a line, a period, a direction and a departure time on a single wizard page and runs a
 * stored report with them. The constructor builds the fields and ties the Finish button to
 * Imprimir, which checks the fields, validates the line code and hands the values over by
 * parameter name. Nothing is kept between two prints, so each click reads the form again.
 */
#include "uLigarCodigo.h"
#include "uRelEstatisticaViagem.h"

#include "DataModule.h"
#include "FiltrosTransito.h"
#include "KyControls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

TFRelEstatisticaViagem::TFRelEstatisticaViagem(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelEstatisticaViagem"));
    setWindowTitle(QStringLiteral("Relatório Estatística de viagens"));
    resize(560, 320);
    pagMestre->setTitle(QStringLiteral("Estatística de viagens"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros necessários e clique em imprimir."));
    // With a single page there is nowhere to go back or forward to, so only Finish and Cancel are
    // shown.
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});
    Assistente->button(K::Finish)->setText(QStringLiteral("Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };

    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
                          .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        LinhasPeriodo({.Name = "edtDataSaidaInicial", .Caption = "Data saída inicial", .Into = &edtDataSaidaInicial},
                      {.Name = "edtDataSaidaFinal", .Caption = "Data saída final", .Into = &edtDataSaidaFinal}),
        {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Hint = "Sentido do horário",
          .Width = 8, .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Into = &cbxHorario_Sentido},
         {.Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Hint = "Horário normal", .Width = 6,
          .Beside = true, .DataType = dtShortTime, .Into = &edtViagem_HoraSaida}},
    }));
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
}

// Raises at the first blank field, in the order the checks are written, so the report never starts
// with a missing value.
void TFRelEstatisticaViagem::Imprimir()
{
    const auto exigir = [](QWidget* controle, bool vazio, const char* rotulo) {
        if (vazio)
            RaiseControlErrorFmt(controle, QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {Variant(QString::fromUtf8(rotulo))});
    };
    exigir(edtLinha_Codigo->Editor(), edtLinha_Codigo->Text().trimmed().isEmpty(), "Linha");
    exigir(edtDataSaidaInicial->Editor(), edtDataSaidaInicial->Text().trimmed().isEmpty(), "Data saída inicial");
    exigir(edtDataSaidaFinal->Editor(), edtDataSaidaFinal->Text().trimmed().isEmpty(), "Data saída final");
    // The list has no blank item, so an empty text means that no direction was chosen.
    exigir(cbxHorario_Sentido, cbxHorario_Sentido->Text().isEmpty(), "Sentido");
    exigir(edtViagem_HoraSaida->Editor(), edtViagem_HoraSaida->IsNull(), "Hora saída");
    // Runs after the blank checks and before the parameters are filled, so the code sent is the
    // text as validation left it.
    edtLinha_Codigo->Validate();
    // The report object lives only for this call: connection and report number are set first, then
    // the parameters, and Execute comes last.
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(180);
    rs.ParamByName("DataSaidaInicial").setAsDate(edtDataSaidaInicial->AsDate());
    rs.ParamByName("DataSaidaFinal").setAsDate(edtDataSaidaFinal->AsDate());
    rs.ParamByName("Linha_Codigo").setAsString(edtLinha_Codigo->Text().trimmed());
    rs.ParamByName("Horario_Sentido").setAsString(cbxHorario_Sentido->Text());
    rs.ParamByName("Viagem_HoraSaida").setAsTime(edtViagem_HoraSaida->AsShortTime());
    rs.Execute();
}

TFRelEstatisticaViagem* ExibirRelEstatisticaViagem()
{
    return ShowForm<TFRelEstatisticaViagem>(nullptr);
}
