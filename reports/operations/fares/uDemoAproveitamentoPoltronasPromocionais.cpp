/*
 * Shows the usage of promotional seats as two linked grids: schedules above, the trips of the
 * current schedule below. ProcessarDemonstrativo, run on arrival at pagDemo and again by the
 * Atualizar button, rebuilds both lists from the page's parameters. Scrolling cdsHorario then
 * filters cdsViagem, and the trips' popup menu follows the current trip, opening its discount rule
 * through a registered service. The form itself can be opened by name through the opener
 * registered at the end.
 */
#include "uDemoAproveitamentoPoltronasPromocionais.h"

#include "DataModule.h"
#include "DemoPasHorario.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uConsHorarioItens.h"
#include "uConsHorarioServicos.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QMenu>

namespace {

// Red below 50, black from 50 to below 70, blue from 70 up.
QColor corAproveitamentoPoltronas(const Variant& v)
{
    // The sign alone picks the colour: negative red, zero black, positive blue.
    const int cor = CorAproveitamento(v);
    return cor < 0 ? QColor(Qt::red) : cor > 0 ? QColor(Qt::blue) : QColor(Qt::black);
}

} // namespace

TFDemoAproveitamentoPoltronasPromocionais::TFDemoAproveitamentoPoltronasPromocionais(QWidget* AOwner)
    : TFBaseDemoVendaLinha(AOwner, "  Período de venda  ")
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDemoAproveitamentoPoltronasPromocionais"));
    setWindowTitle(QStringLiteral("Demonstrativo de aproveitamento de poltronas promocionais"));
    // FontePagina also sets the dataset pointer it is given. It must run before MontarPagina,
    // whose rows copy the source pointers as they are at that moment.
    dtsHorario = FontePagina(this, "Horario", cdsHorario, false);
    dtsViagem = FontePagina(this, "Viagem", cdsViagem, false);
    TKyLabel* titulo = nullptr;
    // clang-format off
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Resultado para o demonstrativo de aproveitamento de poltronas promocionais.",
        .VisibleButtons = {K::Back, K::Cancel}, .EnabledButtons = {K::Back, K::Cancel},
        .Rows = {
            {.Kind = ckNavigator, .Name = "navHorario", .Buttons = {nbsCustom}, .Source = dtsHorario,
             .Into = &navHorario},
            {.Kind = ckGrid, .Name = "grdHorario", .Source = dtsHorario, .Into = &grdHorario},
            {.Kind = ckLabel, .Name = "lblViagens", .Caption = "Viagens", .Into = &titulo},
            {.Kind = ckGrid, .Name = "grdViagem", .Source = dtsViagem, .Into = &grdViagem},
        }});
    // clang-format on
    navHorarioAtualizar = BotaoNavegador(navHorario, {.Name = "navHorarioAtualizar",
                                                      .Caption = "Atualizar",
                                                      .Icon = QStyle::SP_BrowserReload,
                                                      .Hint = "Atualizar dados",
                                                      .OnClick = [this] { ProcessarDemonstrativo(); }});
    titulo->setAutoFillBackground(true);
    titulo->setStyleSheet(QStringLiteral("QLabel { background: rgb(192, 220, 192); font-weight: bold; }"));
    for (TKyDBGrid* g : {grdHorario, grdViagem})
        g->setReadOnly(true);
    // Values are read for the row being drawn, which need not be the current record; a negative
    // row is skipped. A schedule with no usage keeps the grid's own colour.
    grdHorario->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && f.FieldName() == u"Aproveitamento") {
            const Variant v = cdsHorario->ViewValue(r, f);
            if (!v.isNullOrUnassigned())
                fonte = corAproveitamentoPoltronas(v);
        }
    };
    // Rows with Quebra above 0 are drawn bold, in the cells that hold a value.
    grdHorario->OnGetFont = [this](TKyDBGrid& g, const Field& f, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && cdsHorario->ViewValue(r, cdsHorario->FieldByName("Quebra")).toInt() > 0
            && !cdsHorario->ViewValue(r, f).isNullOrUnassigned())
            fonte.setBold(true);
    };
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && f.FieldName() == u"Aproveitamento") {
            // A trip without usage counts as 0.
            const Variant v = cdsViagem->ViewValue(r, f);
            // The null is replaced by 0.0, which is below 50, so red is chosen.
            fonte = corAproveitamentoPoltronas(v.isNullOrUnassigned() ? Variant(0.0) : v);
        }
    };
    popViagem = new QMenu(grdViagem);
    popViagem->setObjectName(QStringLiteral("popViagem"));
    mniDetalheRegraDescontoPoltrona = popViagem->addAction(QStringLiteral("Detalhes da regra de desconto"));
    mniDetalheRegraDescontoPoltrona->setObjectName(QStringLiteral("mniDetalheRegraDescontoPoltrona"));
    grdViagem->setPopupMenu(popViagem);
    // The item's state is worked out as the menu opens, so it matches the trip current at that
    // moment.
    FEventos.Conectar(popViagem, &QMenu::aboutToShow, this, [this] { AjustarMenuViagem(); });
    FEventos.Conectar(mniDetalheRegraDescontoPoltrona, &QAction::triggered, this,
                      [this] { mniDetalheRegraDescontoPoltronaClick(); });
    // The scroll handler is linked after the lists are prepared, so preparing them cannot run the
    // filter.
    PrepararDemoAproveitamentoPoltronas(*cdsHorario, *cdsViagem);
    FEventos.Ligar(cdsHorario, &DataSet::AfterScroll,
                   [this](DataSet&) { FiltrarViagensAproveitamento(*cdsHorario, *cdsViagem); });
    AjustarMenuViagem();
}

TParametrosVendaLinha TFDemoAproveitamentoPoltronasPromocionais::Parametros() const
{
    TParametrosVendaLinha p;
    LerParametros(p);
    return p;
}

void TFDemoAproveitamentoPoltronasPromocionais::ProcessarDemonstrativo()
{
    const TParametrosVendaLinha p = Parametros();
    // The parameters are read before the wait begins; both lists are passed because a grid shows
    // each of them.
    EmEspera({cdsHorario, cdsViagem},
             [&] { ProcessarDemoAproveitamentoPoltronas(*cdsHorario, *cdsViagem, DM->Connection, p); });
}

void TFDemoAproveitamentoPoltronasPromocionais::AjustarMenuViagem()
{
    // The order of the tests matters: the field is read only when there is a current trip to read
    // it from. An id of 0 or less counts as no rule.
    const bool regra =
        cdsViagem->Active() && !cdsViagem->IsEmpty() && cdsViagem->FieldByName("Desconto_Id").AsInteger() > 0;
    // With the main menu's item enabled, a trip whose Desconto_Id is 0 leaves this item visible
    // but disabled.
    itensConsulta::Ajustar(mniDetalheRegraDescontoPoltrona, itensConsulta::Registrado<TExibirRegraDesconto>(),
                           itensConsulta::PrincipalVisivel("mniRegraDesconto"),
                           itensConsulta::PrincipalHabilitado("mniRegraDesconto") && regra);
}

void TFDemoAproveitamentoPoltronasPromocionais::mniDetalheRegraDescontoPoltronaClick()
{
    // The conditions are tested again here instead of relying on the item's state; Obter is
    // reached only when the service is registered.
    if (!itensConsulta::Registrado<TExibirRegraDesconto>() || !itensConsulta::PrincipalHabilitado("mniRegraDesconto")
        || !cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    const int id = cdsViagem->FieldByName("Desconto_Id").AsInteger();
    if (id > 0)
        TServico<TExibirRegraDesconto>::Obter().Exibir(QStringLiteral("Desconto.Id = ") + QString::number(id));
}

TFDemoAproveitamentoPoltronasPromocionais* ExibirDemoAproveitamentoPoltronasPromocionais()
{
    return ShowForm<TFDemoAproveitamentoPoltronasPromocionais>(nullptr);
}

void RegistrarDemoAproveitamentoPoltronasPromocionais()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoAproveitamentoPoltronasPromocionais"),
                     [] { ExibirDemoAproveitamentoPoltronasPromocionais(); });
}
