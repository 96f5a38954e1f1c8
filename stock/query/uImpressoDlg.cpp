/*
 * Asks the user for the company, model, series and number of a printed form and hands back the
 * matching record. SelecionarImpresso creates the dialog, fixes the company when the caller's
 * record already has one, and shows it modally. OK leads to FormCloseQuery, which raises on the
 * first bad value and stores the record once DM->ExisteImpresso has found the form.
 */
#include "uImpressoDlg.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <memory>

namespace impressoDlg {

const QString SModeloSerieNaoCadastrado =
    QStringLiteral("Modelo e série não cadastrada ou indisponível.\rEmpresa: %s, Modelo: %s, Série: %s.");

// The label is decoded as UTF-8 because callers pass accented literals such as "Série".
void exigir(TKyEdit* e, const char* rotulo)
{
    if (e->IsNull())
        RaiseControlErrorFmt(e->Editor(), estoque::SCampoEmBranco, {QString::fromUtf8(rotulo)});
}

} // namespace impressoDlg

TFImpressoDlg::TFImpressoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FImpressoDlg"));
    setWindowTitle(QStringLiteral("Impresso"));
    resize(440, 260);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Impresso",
        .Subtitle = "Informe os dados do impresso e clique em Ok para confirmar.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .CharCase = ecUpperCase,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Name = "edtModelo_Codigo", .Caption = "Modelo", .Width = 10, .CharCase = ecUpperCase,
              .Into = &edtModelo_Codigo},
             {.Name = "edtSerie_Codigo", .Caption = "Série", .Width = 6, .Beside = true, .CharCase = ecUpperCase,
              .Into = &edtSerie_Codigo},
             {.Name = "edtNumero", .Caption = "Número", .Width = 12, .Beside = true, .StrZero = 10,
              .ValidChars = "0123456789", .Into = &edtNumero}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    setActiveControl(edtEmpresa_Codigo);
}

// Validated is cleared before Validate so that the text set here is looked up and the name filled
// in. The combo and its inner editor both give up focus, so typing starts at the model.
void TFImpressoDlg::DefinirEmpresa(const QString& Codigo)
{
    edtEmpresa_Codigo->setText(Codigo);
    edtEmpresa_Codigo->setValidated(false);
    edtEmpresa_Codigo->Validate();
    edtEmpresa_Codigo->setReadOnly(true);
    edtEmpresa_Codigo->setButtonVisible(false);
    edtEmpresa_Codigo->setFocusPolicy(Qt::NoFocus);
    edtEmpresa_Codigo->Editor()->setFocusPolicy(Qt::NoFocus);
    setActiveControl(edtModelo_Codigo);
}

void TFImpressoDlg::FormCloseQuery(bool& CanClose)
{
    using namespace impressoDlg;
    TFBaseDlg::FormCloseQuery(CanClose);
    // Only a close through OK is checked; a cancel may leave the fields blank or wrong.
    if (!CanClose || ModalResult() != mrOk)
        return;
    edtEmpresa_Codigo->setValidated(false);
    edtEmpresa_Codigo->Validate();
    exigir(edtEmpresa_Codigo, "Empresa");
    const QString empresa = edtEmpresa_Codigo->Text().trimmed();
    // A code is present but its lookup left the name empty, which is how an unknown company shows
    // itself.
    if (edtEmpresa_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo->Editor(), QStringLiteral("Empresa não cadastrada ou indisponível: %s"),
                             {empresa});
    for (TKyEdit* e : {edtModelo_Codigo, edtSerie_Codigo, edtNumero})
        e->Validate();
    exigir(edtModelo_Codigo, "Modelo");
    exigir(edtSerie_Codigo, "Série");
    exigir(edtNumero, "Número");
    const QString modelo = edtModelo_Codigo->Text().trimmed();
    const QString serie = edtSerie_Codigo->Text().trimmed();
    bool numeroValido = false;
    // The field takes ten digits but the number must fit an int: "0000000042" gives 42, while
    // "2147483648" overflows and is reported as invalid.
    const int numero = edtNumero->Text().trimmed().toInt(&numeroValido);
    if (!numeroValido)
        RaiseControlErrorFmt(edtNumero->Editor(), QStringLiteral("Valor inválido no campo '%s'"),
                             {QStringLiteral("Número")});
    // Looked up into a local record, so the dialog's Impresso keeps its old value when the form is
    // not found.
    TImpresso i;
    if (!DM->ExisteImpresso(empresa, modelo, serie, numero, i))
        RaiseControlErrorFmt(edtModelo_Codigo->Editor(), SModeloSerieNaoCadastrado, {empresa, modelo, serie});
    Impresso = i;
}

bool SelecionarImpresso(TImpresso& Impresso)
{
    std::unique_ptr<TFImpressoDlg> dlg(CreateForm<TFImpressoDlg>());
    if (!Impresso.Empresa_Codigo.isEmpty())
        dlg->DefinirEmpresa(Impresso.Empresa_Codigo);
    // On cancel the caller's record is left as it was.
    if (dlg->ShowModal() != mrOk)
        return false;
    Impresso = dlg->Impresso;
    return true;
}
