/*
 * Resolves the key of an issued ticket to the voucher line it belongs to. ExecutarALPPassagemDlg
 * seeds Dados with the voucher's id and shows the form modally; the typed key lives in a
 * one-record in-memory dataset whose text handlers normalise the values as they are entered.
 * Closing with OK drives the work from FormCloseQuery: the record is posted, the fields are
 * tested, then the rights, the pending lines and the ticket itself. A refusal raises out of that
 * chain, so Dados receives its line and ticket only when the earlier steps have passed.
 */
#include "uALPPassagemDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <memory>

namespace alpPassagemDlg {
namespace {

const QString SPdCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");

// Upper case, and digits only zero-filled to the width.
QString pdCodigo(const QString& Texto, int Largura)
{
    // With a width of 5, " 12 " becomes "00012" while "a1" becomes "A1". The emptiness test
    // matters: blank text equals its own digits and would otherwise be zero-filled into a code.
    const QString t = Texto.trimmed().toUpper();
    return !t.isEmpty() && OnlyDigits(t) == t ? StrZero(t, Largura) : t;
}

} // namespace
} // namespace alpPassagemDlg

TFALPPassagemDlg::TFALPPassagemDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using namespace alpPassagemDlg;
    setObjectName(QStringLiteral("FALPPassagemDlg"));
    setWindowTitle(QStringLiteral("Passagem"));
    resize(440, 290);
    cdsPassagem = new TKyClientDataSet(this);
    cdsPassagem->setObjectName(QStringLiteral("cdsPassagem"));
    cdsPassagem->Criar({{"Empresa_Codigo", ftString, 5, "Empresa"},
                        {"Empresa_NomeUsual", ftString, 50, "Nome"},
                        {"Modelo", ftString, 10, "Modelo"},
                        {"Serie", ftString, 5, "Série"},
                        {"Numero", ftString, 10, "Número"}});
    cdsPassagem->FieldByName("Empresa_Codigo").OnSetText = [](Field& f, const QString& t) {
        const QString c = pdCodigo(t, 5);
        f.setAsString(c);
        // The name follows the code at once. A blank code blanks the name without a lookup, and
        // ValidarCampos later reads an empty name as an unknown company.
        f.dataSet()
            ->FieldByName(QStringLiteral("Empresa_NomeUsual"))
            .setAsString(c.isEmpty() ? QString() : DM->Empresa_NomeUsual(c));
    };
    for (const char* campo : {"Modelo", "Serie"})
        cdsPassagem->FieldByName(campo).OnSetText = [](Field& f, const QString& t) {
            f.setAsString(t.trimmed().toUpper());
        };
    cdsPassagem->FieldByName("Numero").OnSetText = [](Field& f, const QString& t) { f.setAsString(pdCodigo(t, 10)); };
    dtsPassagem = new TKyDataSource(cdsPassagem, this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Passagem",
        .Subtitle = "Informe a passagem e clique em Ok para confirmar.", .Source = dtsPassagem, .Rows = {
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); },
             .CharCase = ecUpperCase, .StrZero = 5, .Into = &edtEmpresa_Codigo},
            {.Kind = ckEdit, .Name = "edtEmpresa_NomeUsual", .Field = "Empresa_NomeUsual", .Caption = "Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtModelo", .Field = "Modelo", .Caption = "Modelo", .Width = 12,
             .CharCase = ecUpperCase, .Into = &edtModelo},
            {.Kind = ckEdit, .Name = "edtSerie", .Field = "Serie", .Caption = "Série", .Width = 8, .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtSerie},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 12, .Beside = true,
             .CharCase = ecUpperCase, .StrZero = 10, .Into = &edtNumero},
        }});
    // clang-format on
    setActiveControl(edtEmpresa_Codigo);
    // The edits need a record to write into, so one is appended once the page is bound.
    cdsPassagem->Append();
}

void TFALPPassagemDlg::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    // After a refused OK the record is already posted, so it must go back to editing before the
    // picked company is written.
    cdsPassagem->EnsureEditing();
    cdsPassagem->FieldByName("Empresa_Codigo").setAsString(e.Codigo);
    cdsPassagem->FieldByName("Empresa_NomeUsual").setAsString(e.NomeUsual);
}

void TFALPPassagemDlg::ValidarCampos()
{
    using namespace alpPassagemDlg;
    const DataSet& p = *cdsPassagem;
    const QString empresa = p.FieldByName("Empresa_Codigo").AsString().trimmed();
    if (empresa.isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo, SPdCampoEmBranco, {QStringLiteral("Empresa")});
    // The code is not blank here, so an empty name means the lookup by code found nothing.
    if (p.FieldByName("Empresa_NomeUsual").AsString().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo, QStringLiteral("Empresa não cadastrada ou indisponível: %s"),
                             {empresa});
    const struct {
        const char* campo;
        QWidget* edit;
        const char* rotulo;
    } obrigatorios[] = {{"Modelo", edtModelo, "Modelo"}, {"Serie", edtSerie, "Série"}, {"Numero", edtNumero, "Número"}};
    for (const auto& o : obrigatorios)
        if (p.FieldByName(o.campo).AsString().trimmed().isEmpty())
            RaiseControlErrorFmt(o.edit, SPdCampoEmBranco, {QString::fromUtf8(o.rotulo)});
}

void TFALPPassagemDlg::VerificarPassagem()
{
    // Rights and pending lines come before the wait window and the search, so a refusal there
    // costs no lookup. The wait window is a local and goes away on return or on an exception
    // alike.
    VerificarPermissaoPassagemAlp();
    VerificarPendenciaAlp(Dados.ALP_Id);
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    const DataSet& p = *cdsPassagem;
    Dados = BuscarPassagemAlp(Dados.ALP_Id, {p.FieldByName("Empresa_Codigo").AsString().trimmed(),
                                             p.FieldByName("Modelo").AsString().trimmed(),
                                             p.FieldByName("Serie").AsString().trimmed(),
                                             p.FieldByName("Numero").AsString().trimmed()});
}

void TFALPPassagemDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Values still being edited must reach the record before they are tested. On a second OK with
    // nothing retyped the record is no longer in edit, and Post is skipped.
    if (cdsPassagem->IsEditing())
        cdsPassagem->Post();
    ValidarCampos();
    VerificarPassagem();
}

bool ExecutarALPPassagemDlg(TALPPassagem& Dados)
{
    std::unique_ptr<TFALPPassagemDlg> dlg(CreateForm<TFALPPassagemDlg>());
    // The line and the ticket start at zero whatever the caller passed in; on cancel the caller's
    // Dados is left untouched.
    dlg->Dados = {Dados.ALP_Id, 0, 0};
    if (dlg->ShowModal() != mrOk)
        return false;
    Dados = dlg->Dados;
    return true;
}
