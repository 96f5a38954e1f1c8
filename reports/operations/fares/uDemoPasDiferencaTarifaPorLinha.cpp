/*
 * Runs the planned against realised fare statement on the shared sale parameters and shows it in a
 * single read-only grid. The base form validates the page and calls ProcessarDemonstrativo on the
 * way to pagDemo; that adds the country id to the parameters and has
 * ProcessarDemoPasDiferencaTarifa rebuild the lists. The grid shows cdsHorario, with the totals,
 * while cdsViagem only carries the rows behind it.
 */
#include "uDemoPasDiferencaTarifaPorLinha.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uLayoutPagina.h"
#include "uParametro.h"

TFDemoPasDiferencaTarifaPorLinha::TFDemoPasDiferencaTarifaPorLinha(QWidget* AOwner)
    : TFBaseDemoVendaLinha(AOwner, "  Data de venda  ")
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDemoPasDiferencaTarifaPorLinha"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagens com diferença entre tarifa prevista e realizada"));
    MontarControles(pagMestre, {{.Kind = ckCheckBox,
                                 .Name = "chkConsiderarApenasPassagemNacional",
                                 .Caption = "Considerar apenas passagens nacionais",
                                 .Default = true,
                                 .Into = &chkConsiderarApenasPassagemNacional}});
    // The national rule always applies.
    chkConsiderarApenasPassagemNacional->setEnabled(false);
    dtsHorario = FontePagina(this, "Horario", cdsHorario, false);
    // No data source is made for this list: no grid shows it, so EmEspera below is given
    // cdsHorario alone.
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    pagDemo = MontarPagina(
        this, {.Name = "pagDemo",
               .Title = "Demonstrativo",
               .Subtitle = "Dados estatísticos de passagens por linha com diferença entre tarifa prevista e realizada.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsHorario,
               .Rows = {{.Kind = ckGrid, .Name = "grdHorario", .Into = &grdHorario}}});
    grdHorario->setReadOnly(true);
    // A row is bold when its Quebra is above 0, and there only in the cells with a value; a null
    // Quebra leaves the font as it is.
    grdHorario->OnGetFont = [this](TKyDBGrid& g, const Field& campo, QFont& fonte) {
        const Variant quebra = cdsHorario->ViewValue(g.DrawnRow(), cdsHorario->FieldByName("Quebra"));
        if (!quebra.isNullOrUnassigned() && quebra.toInt() > 0
            && !cdsHorario->ViewValue(g.DrawnRow(), campo).isNullOrUnassigned())
            fonte.setBold(true);
    };
    // The lists are prepared once, while the form is built, ahead of the first
    // ProcessarDemonstrativo.
    PrepararDemoPasDiferencaTarifa(*cdsHorario, *cdsViagem);
}

// Leaves CodigoPaisBrasil empty: it is not on the page, and ProcessarDemonstrativo fills it in.
TParametrosDiferencaTarifa TFDemoPasDiferencaTarifaPorLinha::Parametros() const
{
    TParametrosDiferencaTarifa p;
    LerParametros(p);
    return p;
}

void TFDemoPasDiferencaTarifaPorLinha::ProcessarDemonstrativo()
{
    TParametrosDiferencaTarifa p = Parametros();
    p.CodigoPaisBrasil = GetParametro().AsString(QStringLiteral("CodigoPaisBrasil"));
    EmEspera({cdsHorario}, [&] { ProcessarDemoPasDiferencaTarifa(*cdsHorario, *cdsViagem, DM->Connection, p); });
}

TFDemoPasDiferencaTarifaPorLinha* ExibirDemoPasDiferencaTarifaPorLinha()
{
    return ShowForm<TFDemoPasDiferencaTarifaPorLinha>(nullptr);
}

void RegistrarDemoPasDiferencaTarifaPorLinha()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasDiferencaTarifaPorLinha"),
                     [] { ExibirDemoPasDiferencaTarifaPorLinha(); });
}
