/*
 * Builds a one-page wizard whose Finish button gathers the filled filters and runs a stored report
 * through the report client. The two code edits are bound to lookups that put the agency's and the
 * product's names beside them. ParametrosRelatorio turns the edits into named parameters and
 * Imprimir hands them to the client. A blank filter travels as an absent parameter, not as an
 * empty value, and an error raised by the checks stops the printing before the client exists.
 */
#include "uLigarCodigo.h"
#include "uRelEntradasEstoque.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"
#include "uCodigosEstoque.h"

namespace relEntradasEstoque {
constexpr int kRelatorio = 128;
} // namespace relEntradasEstoque

TFRelEntradasEstoque::TFRelEntradasEstoque(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelEntradasEstoque"));
    setWindowTitle(QStringLiteral("Relatório de entradas de estoque"));
    resize(540, 340);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Relatório de entradas de estoque",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtSeccionamento_Codigo", .Caption = "Seccionamento", .StrZero = 4,
                              .Into = &edtSeccionamento_Codigo},
                             "edtSeccionamento_Nome", &edtSeccionamento_Nome),
            LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .CharCase = ecUpperCase,
                              .Into = &edtProduto_Codigo},
                             "edtProduto_Descricao", &edtProduto_Descricao),
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = " Período ", .Rows = LinhasPeriodo(
                {.Name = "edtDataInicial", .Into = &edtDataInicial},
                {.Name = "edtDataFinal", .Into = &edtDataFinal})}},
        })});
    // clang-format on
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome},
                ligacaoCodigo::Agencia(false, "Agência não cadastrada ou indisponível: %s"));
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao},
                ligacaoCodigo::Produto("Produto não cadastrado ou indisponível: %s"));
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
}

Params TFRelEntradasEstoque::ParametrosRelatorio()
{
    // All four edits are validated before any value is read. The casts give the braced list a
    // single element type; without them the combo and plain edit pointers would not deduce to one
    // list.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtSeccionamento_Codigo), static_cast<TKyEdit*>(edtProduto_Codigo),
                       edtDataInicial, edtDataFinal})
        e->Validate();
    // The period is compared only when both ends are given, so either may stay open. Equal dates
    // pass: 10 to 10 March is a one-day period, while 10 to 9 March is refused on the initial
    // date.
    if (!edtDataInicial->IsNull() && !edtDataFinal->IsNull() && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    Params p;
    if (!edtSeccionamento_Codigo->IsNull())
        p.Add(QStringLiteral("Seccionamento_Codigo")).setAsString(edtSeccionamento_Codigo->Text().trimmed());
    if (!edtProduto_Codigo->IsNull())
        p.Add(QStringLiteral("Produto_Codigo")).setAsString(edtProduto_Codigo->Text().trimmed());
    if (!edtDataInicial->IsNull())
        p.Add(QStringLiteral("DataInicial")).setAsDate(edtDataInicial->AsDate());
    if (!edtDataFinal->IsNull())
        p.Add(QStringLiteral("DataFinal")).setAsDate(edtDataFinal->AsDate());
    return p;
}

void TFRelEntradasEstoque::Imprimir()
{
    // Gathered first, so that an invalid period leaves here with no report started.
    const Params p = ParametrosRelatorio();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(relEntradasEstoque::kRelatorio);
    rs.Params() = p;
    rs.Execute();
}

TFRelEntradasEstoque* ExibirRelEntradasEstoque()
{
    return ShowForm<TFRelEntradasEstoque>(nullptr);
}
