/*
 * Asks for a period and an optional agency and starts a stored report that fetches its own rows.
 * There is one wizard page and no preview grid: the finish button calls Imprimir, which runs the
 * checks in order and then passes the values as named parameters.
 */
#include "uLigarCodigo.h"
#include "uRelPassagemIdoso.h"

#include "DataModule.h"
#include "KyControls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

using namespace parametrosGestao;

TFRelPassagemIdoso::TFRelPassagemIdoso(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelPassagemIdoso"));
    setWindowTitle(QStringLiteral("Relatório de passagens de idosos"));
    resize(560, 300);
    pagMestre->setTitle(QStringLiteral("Relatório de passagens de idosos"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para emissão do relatório e confirme."));
    // With a single page there is nowhere to go back or forward to, so just finish and cancel are
    // offered.
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});
    Assistente->button(K::Finish)->setText(QStringLiteral("Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência", .Width = 7, .StrZero = 4,
                          .Into = &edtAgenciaEmitente_Codigo},
                         "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
        LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                      {.Name = "edtDataFinal", .Into = &edtDataFinal}),
    }));
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome}, ligacaoCodigo::Agencia(false));
}

void TFRelPassagemIdoso::Imprimir()
{
    ExigirPreenchido(edtDataInicial);
    ExigirPreenchido(edtDataFinal);
    // Equal dates pass, since a period of one day is valid; from the 10th to the 9th is refused,
    // with the error placed on the initial date.
    if (Data(edtDataFinal) < Data(edtDataInicial))
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    // Brings the name box in line with the typed code before the next check looks at both.
    edtAgenciaEmitente_Codigo->Validate();
    ExigirCadastrado(edtAgenciaEmitente_Codigo, edtAgenciaEmitente_Nome,
                     QStringLiteral("Agência não cadastrada ou indisponível: %s"));
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(124);
    // Parameter names must match those the stored report declares, and they are set after the
    // report is chosen.
    rs.ParamByName("DataInicial").setAsDate(Data(edtDataInicial));
    rs.ParamByName("DataFinal").setAsDate(Data(edtDataFinal));
    // No agency: no parameter at all.
    if (!edtAgenciaEmitente_Codigo->Text().trimmed().isEmpty())
        rs.ParamByName("Agencia_Codigo").setAsString(edtAgenciaEmitente_Codigo->Text().trimmed());
    rs.Execute();
}

TFRelPassagemIdoso* ExibirRelPassagemIdoso()
{
    return ShowForm<TFRelPassagemIdoso>(nullptr);
}
