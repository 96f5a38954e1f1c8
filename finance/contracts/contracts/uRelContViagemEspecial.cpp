/*
 * Collects the filters of the contracts report and turns them into a parameter list. The
 * constructor lays out the page and links the two code edits to their lookups, FormShow proposes
 * the session's section as the responsible one, and Parametros checks the period and adds the
 * filters in use. A filter left blank adds no parameter at all, rather than an empty one.
 */
#include "uRelContViagemEspecial.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uLigarCodigo.h"

namespace relContViagem {

const char* const SSituacoes[] = {"Aprovado", "Cancelado", "Finalizado", "Pendente"};

} // namespace relContViagem

TFRelContViagemEspecial::TFRelContViagemEspecial(QWidget* AOwner) : TFRelFaturaBase(73, AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelContViagemEspecial"));
    setWindowTitle(QStringLiteral("Relatório de contratos de viagens especiais"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Relatório de contratos de viagens especiais",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasPeriodoRel("Período"),
            {{.Kind = ckRadioGroup, .Name = "rgpSituacao", .Caption = "Situação do contrato",
              .Items = {"Aprovados", "Cancelados", "Finalizados", "Pendentes", "Todos"}, .Default = 0, .Columns = 3,
              .Into = &rgpSituacao},
             {.Kind = ckComboEdit, .Name = "edtResponsavel_Codigo", .Caption = "Responsável", .Width = 8,
              .StrZero = 4, .Into = &edtResponsavel_Codigo},
             LinhaLeitura({.Name = "edtResponsavel_Nome", .Beside = true, .Into = &edtResponsavel_Nome}),
             {.Kind = ckComboEdit, .Name = "edtGrupo_Id", .Caption = "Grupo", .Width = 8,
              .DataType = dtInteger, .Into = &edtGrupo_Id},
             LinhaLeitura({.Name = "edtGrupo_Descricao", .Beside = true, .Into = &edtGrupo_Descricao})},
        })});
    // clang-format on
    LigarCodigo(edtResponsavel_Codigo, {edtResponsavel_Nome}, ligacaoCodigo::Seccionamento(true));
    // Has to come after MontarPagina, which sets the edit members through Into. Buscar answers
    // nullopt when the search ends without a choice.
    LigarCodigo(edtGrupo_Id, {edtGrupo_Descricao},
                {.Consulta = "SELECT Descricao FROM GrupoSeccionamento WHERE Id = :Codigo",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TGrupoSeccionamento g;
                     if (!GetBusca().GrupoSeccionamento(g))
                         return std::nullopt;
                     return TKyEscolhaCodigo{g.Id, {g.Descricao}};
                 },
                 .Conexao = &DM->Connection});
    Concluir("&Imprimir");
}

// Proposes only into an empty edit, so a code already there is kept when the form is shown.
void TFRelContViagemEspecial::FormShow()
{
    TFRelFaturaBase::FormShow();
    if (edtResponsavel_Codigo->Text().isEmpty()) {
        edtResponsavel_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
        edtResponsavel_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    }
}

Params TFRelContViagemEspecial::Parametros()
{
    const TDateTime inicial = dtpDataInicial->Date();
    const TDateTime final_ = dtpDataFinal->Date();
    // Traced: both dates empty pass; only the initial one given fails on final_.isZero(); only the
    // final one given passes; from the 10th to the 5th fails on final_ < inicial; the same day
    // twice passes.
    if (!(inicial.isZero() && final_.isZero()) && (final_.isZero() || (!inicial.isZero() && final_ < inicial)))
        RaiseControlError(dtpDataInicial, QStringLiteral("Período inválido."));
    Params p;
    const int s = rgpSituacao->ItemIndex();
    if (s >= 0 && s < 4)
        p.Add(QStringLiteral("Situacao")).setAsString(QString::fromLatin1(relContViagem::SSituacoes[s]));
    if (!inicial.isZero())
        p.Add(QStringLiteral("DataEmissao_Inicial")).setAsString(FormatDateTime(QStringLiteral("yyyy-mm-dd"), inicial));
    // Can be added without DataEmissao_Inicial, since a period with only a final date is accepted
    // above.
    if (!final_.isZero())
        p.Add(QStringLiteral("DataEmissao_Final")).setAsString(FormatDateTime(QStringLiteral("yyyy-mm-dd"), final_));
    if (!edtResponsavel_Codigo->Text().trimmed().isEmpty())
        p.Add(QStringLiteral("Responsavel_Codigo")).setAsString(edtResponsavel_Codigo->Text().trimmed());
    if (!edtGrupo_Id->Text().trimmed().isEmpty())
        p.Add(QStringLiteral("Grupo_Id")).setAsString(edtGrupo_Id->Text().trimmed());
    return p;
}

TFRelContViagemEspecial* ExibirRelContViagemEspecial()
{
    return ShowForm<TFRelContViagemEspecial>(nullptr);
}
