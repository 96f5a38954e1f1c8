/*
 * Collects the parameters of a receivables report on a one-page wizard and runs the stored report
 * with those that were filled in. The constructor builds the page and stores its controls in the
 * form's fields; the Finish button then calls Imprimir, which checks the two periods, copies the
 * fields into the report client's parameters and executes it. A blank responsible code or date is
 * not sent at all, rather than sent as an empty value.
 */
#include "uRelContaReceberFaturamento.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

namespace relContaReceberFaturamento {

const int kRelatorio = 126;

} // namespace relContaReceberFaturamento

// MontarPagina fills the control fields through the Into entries, so it has to run before
// LigarCodigo, which would otherwise be handed null pointers. The receipt date starts at today's
// date, taken when the form is built.
TFRelContaReceberFaturamento::TFRelContaReceberFaturamento(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelContaReceberFaturamento"));
    setWindowTitle(QStringLiteral("Relatório"));
    const auto data = [](const char* nome, const char* rotulo, bool aoLado, TKywwDBDateTimePicker** membro) {
        return TKyLayoutRow{
            .Kind = ckDatePicker, .Name = nome, .Caption = rotulo, .Width = 12, .Beside = aoLado, .Into = membro};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Relatório de contas a receber do faturamento.",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel}, .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtResponsavel_Codigo", .Caption = "Responsável", .Width = 8,
                              .Into = &edtResponsavel_Codigo},
                             "edtResponsavel_Nome", &edtResponsavel_Nome),
            {{.Kind = ckGroup, .Name = "grpLancamento", .Caption = " Período  de lançamento  ", .Rows = {
                data("edtLancamentoInicial", "Data inicial", false, &edtLancamentoInicial),
                data("edtLancamentoFinal", "Data final", true, &edtLancamentoFinal)}},
             {.Kind = ckGroup, .Name = "grpRecebimento", .Caption = " Período  de recebimento  ", .Beside = true,
              .Rows = {
                data("edtRecebimentoInicial", "Data inicial", false, &edtRecebimentoInicial),
                data("edtRecebimentoFinal", "Data final", true, &edtRecebimentoFinal)}}},
            {{.Kind = ckComboBox, .Name = "cbxTipoContrato", .Caption = "Tipo de contrato", .Width = 22,
              .Items = {"Passagem requisitada", "Viagem Especial", "Terceiros"}, .Style = csDropDownList,
              .Default = 0, .Into = &cbxTipoContrato},
             {.Kind = ckDatePicker, .Name = "edtDataRecebimento", .Caption = "Data recebimento", .Width = 12,
              .Beside = true, .Default = TDateTime::today(), .Into = &edtDataRecebimento}},
        })});
    // clang-format on
    LigarCodigo(edtResponsavel_Codigo, {edtResponsavel_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Responsável não cadastrado ou indisponível: %s",
                 .Conexao = &DM->Connection});
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
}

void TFRelContaReceberFaturamento::Imprimir()
{
    // An empty date is the earliest one: a start without its end is refused.
    const auto conferir = [](TKywwDBDateTimePicker* de, TKywwDBDateTimePicker* ate) {
        // An end without a start passes, and so do two empty dates or two equal ones. For example,
        // 10/03 to 09/03 is refused, while an empty start with 09/03 as its end goes through.
        if (ate->Date() < de->Date())
            RaiseControlError(de, QStringLiteral("Período inválido."));
    };
    // Both checks come before the report client is created. With both periods wrong, only the
    // entry period is reported.
    conferir(edtLancamentoInicial, edtLancamentoFinal);
    conferir(edtRecebimentoInicial, edtRecebimentoFinal);
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(relContaReceberFaturamento::kRelatorio);
    // The text of the choice is sent, not its index, so the captions listed in the constructor are
    // also parameter values: rewording one changes what the report receives.
    rs.ParamByName("TipoContrato").setAsString(cbxTipoContrato->Text());
    rs.ParamByName("Situacao").setAsInteger(1);
    if (const QString codigo = edtResponsavel_Codigo->Text().trimmed(); !codigo.isEmpty())
        rs.ParamByName("Responsavel_Codigo").setAsString(codigo);
    const std::pair<const char*, TKywwDBDateTimePicker*> datas[] = {
        {"DataRecebimento", edtDataRecebimento},        {"DataLancamento_Inicial", edtLancamentoInicial},
        {"DataLancamento_Final", edtLancamentoFinal},   {"DataRecebimento_Inicial", edtRecebimentoInicial},
        {"DataRecebimento_Final", edtRecebimentoFinal},
    };
    // Each date stands alone: with only the final entry date filled in, DataLancamento_Final is
    // set and DataLancamento_Inicial is left out.
    for (const auto& [nome, edt] : datas)
        if (!edt->Date().isZero())
            rs.ParamByName(nome).setAsDate(edt->Date());
    rs.Execute();
}

TFRelContaReceberFaturamento* ExibirRelContaReceberFaturamento()
{
    return ShowForm<TFRelContaReceberFaturamento>(nullptr);
}
