/*
 * Asks for an agency to replace a given one and hands its code back, storing nothing beyond the
 * dialog. One in-memory record holds the former and the new agency, and the controls edit that
 * record. Definir has to fill the former side before the user types, because a new code is
 * compared with it. Typed and picked codes both go through AgenciaNovaSetText, which keeps code
 * and name in step, and the caller's variable is written only after OK.
 */
#include "uAlpAgenciaAlterarAgencia.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <memory>

namespace alpAlterarAgencia {
namespace {

// Digits only are a section code, four wide.
QString codigoAgencia(const QString& Texto)
{
    // "12" with blanks around it becomes "0012", while "A12" is merely trimmed. The empty test is
    // needed because an empty text equals its own digits and would otherwise be sent to StrZero.
    const QString t = Texto.trimmed();
    return !t.isEmpty() && OnlyDigits(t) == t ? StrZero(t, 4) : t;
}

} // namespace
} // namespace alpAlterarAgencia

TFAlpAgenciaAlterarAgencia::TFAlpAgenciaAlterarAgencia(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FAlpAgenciaAlterarAgencia"));
    setWindowTitle(QStringLiteral("Alterar agência"));
    resize(460, 250);
    cdsAgencia = new TKyClientDataSet(this);
    cdsAgencia->setObjectName(QStringLiteral("cdsAgencia"));
    cdsAgencia->Criar({{"AgenciaAnterior_Codigo", ftString, 10, "Agência anterior"},
                       {"AgenciaAnterior_Nome", ftString, 100, "Nome"},
                       {"AgenciaNova_Codigo", ftString, 10, "Agência nova"},
                       {"AgenciaNova_Nome", ftString, 100, "Nome"}});
    // Typed text is routed through the checks instead of going straight into the field, so the
    // handler has to store the code itself, along with the name.
    cdsAgencia->FieldByName("AgenciaNova_Codigo").OnSetText = [this](Field&, const QString& t) {
        AgenciaNovaSetText(t);
    };
    dtsAgencia = new TKyDataSource(cdsAgencia, this);
    dtsAgencia->setObjectName(QStringLiteral("dtsAgencia"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Alterar agência",
        .Subtitle = "Alterar agência anterior para uma nova agência.", .Source = dtsAgencia, .Rows = {
            {.Kind = ckEdit, .Name = "edtAgenciaAnterior_Codigo", .Field = "AgenciaAnterior_Codigo",
             .Caption = "Agência anterior", .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtAgenciaAnterior_Nome", .Field = "AgenciaAnterior_Nome", .Caption = "Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtAgenciaNova_Codigo", .Field = "AgenciaNova_Codigo",
             .Caption = "Agência nova", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtAgenciaNova_CodigoButtonClick(); }, .StrZero = 4, .Into = &edtAgenciaNova_Codigo},
            {.Kind = ckEdit, .Name = "edtAgenciaNova_Nome", .Field = "AgenciaNova_Nome", .Caption = "Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    setActiveControl(edtAgenciaNova_Codigo);
    // Definir and the bound controls need a record to write to; this one is the dialog's whole
    // content.
    cdsAgencia->Append();
}

void TFAlpAgenciaAlterarAgencia::Definir(const QString& Titulo, const QString& AgenciaAnterior)
{
    setWindowTitle(Titulo);
    pagMestre->setTitle(Titulo);
    const QString codigo = AgenciaAnterior.trimmed();
    // The former agency is shown as given: its name is looked up but, unlike the new one's, an
    // empty result is not refused.
    cdsAgencia->EnsureEditing();
    cdsAgencia->FieldByName("AgenciaAnterior_Codigo").setAsString(codigo);
    cdsAgencia->FieldByName("AgenciaAnterior_Nome").setAsString(DM->Seccionamento_Nome(codigo, false));
}

void TFAlpAgenciaAlterarAgencia::AgenciaNovaSetText(const QString& Texto)
{
    DataSet& ds = *cdsAgencia;
    const QString codigo = alpAlterarAgencia::codigoAgencia(Texto);
    // A blank entry is accepted here and takes the name with it, so no name stays beside an empty
    // code. The refusal of a blank waits for OK, in FormCloseQuery.
    if (codigo.isEmpty()) {
        ds.FieldByName("AgenciaNova_Codigo").Clear();
        ds.FieldByName("AgenciaNova_Nome").Clear();
        return;
    }
    // The comparison comes after the zero-fill, so with "0012" as the former agency a typed 12 is
    // refused as well.
    if (codigo == ds.FieldByName("AgenciaAnterior_Codigo").AsString().trimmed())
        RaiseError(QStringLiteral("Agência nova é igual a agência antiga."));
    // The name look-up doubles as the existence test. Both refusals come before the first write,
    // so a rejected code leaves the earlier code and name as they were.
    const QString nome = DM->Seccionamento_Nome(codigo, false);
    if (nome.isEmpty())
        RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {codigo});
    ds.FieldByName("AgenciaNova_Codigo").setAsString(codigo);
    ds.FieldByName("AgenciaNova_Nome").setAsString(nome);
}

void TFAlpAgenciaAlterarAgencia::edtAgenciaNova_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    cdsAgencia->EnsureEditing();
    // The pick is a code like a typed one: the former agency is refused here too.
    AgenciaNovaSetText(s.Codigo);
}

void TFAlpAgenciaAlterarAgencia::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // Leaving by anything other than OK skips the check, so the dialog can be cancelled with the
    // new agency blank.
    if (!CanClose || ModalResult() != mrOk)
        return;
    if (AgenciaNova().isEmpty())
        RaiseControlErrorFmt(edtAgenciaNova_Codigo, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Agência nova")});
}

QString TFAlpAgenciaAlterarAgencia::AgenciaNova() const
{
    return cdsAgencia->FieldByName("AgenciaNova_Codigo").AsString().trimmed();
}

bool ExecutarAlpAgenciaAlterarAgencia(const QString& Titulo, const QString& AgenciaAnterior, QString& AgenciaNova)
{
    std::unique_ptr<TFAlpAgenciaAlterarAgencia> dlg(CreateForm<TFAlpAgenciaAlterarAgencia>());
    dlg->Definir(Titulo, AgenciaAnterior);
    if (dlg->ShowModal() != mrOk)
        return false;
    // Reached on OK alone; after a cancel the caller's variable keeps its value.
    AgenciaNova = dlg->AgenciaNova();
    return true;
}
