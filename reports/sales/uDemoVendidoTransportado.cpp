/*
 * Runs the sold and transported totals for a period and compares them with saved snapshots.
 * Leaving the parameter page for the result page calls carregar, which fills cdsDemo and FTotais
 * and then loads the snapshots against FTotais. Saving a snapshot writes the rows of cdsDemo and
 * loads the comparison again with the same FTotais, so it depends on a finished run. Going back to
 * the parameters empties cdsDemo. The check boxes, the item table and the flags given to the
 * loader share one index order.
 */
#include "uDemoVendidoTransportado.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"

#include <QShowEvent>
#include <QTabWidget>

namespace {

const QString STituloVendidoTransportado = QStringLiteral("Demonstrativo de passagens vendidas e transportadas");

// Builds the check box row of one item, ticked by default. Into points at the slot of the same
// index in Itens, so the array has to outlive the building of the page; here it is a member of the
// form.
TKyLayoutRow caixa(int Item, std::array<TKyCheckBox*, QtdItensVendidoTransportado>& Itens)
{
    const TItemVendidoTransportado& i = ItensVendidoTransportado[std::size_t(Item)];
    return {.Kind = ckCheckBox,
            .Name = i.CheckBox,
            .Caption = i.Caption,
            .Default = true,
            .Into = &Itens[std::size_t(Item)]};
}

} // namespace

TFDemoVendidoTransportado::TFDemoVendidoTransportado(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoVendidoTransportado"));
    setWindowTitle(STituloVendidoTransportado);
    std::vector<TKyLayoutRow> vendido, transportado;
    // The boxes are split between two groups, but each keeps its index i from the item table.
    // Itens therefore stays in table order, whatever group a box is shown in.
    for (int i = 0; i < QtdItensVendidoTransportado; ++i)
        (ItensVendidoTransportado[std::size_t(i)].Transportado ? transportado : vendido).push_back(caixa(i, Itens));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Marque os ítens que deseja exibir e clique em Avançar.",
        .Rows = {
            {.Kind = ckGroup, .Name = "grpVendido", .Caption = "  Vendido  ", .Rows = vendido},
            {.Kind = ckGroup, .Name = "grpTransportado", .Caption = "  Transportado  ", .Rows = transportado},
            {.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ",
             .Rows = LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                                   {.Name = "edtDataFinal", .Into = &edtDataFinal})},
        }});
    // clang-format on
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    // The sources are made before pagDemo because its grids are bound to them while the page is
    // built.
    dtsEspelho = FontePagina(this, "Espelho", cdsEspelho, false);
    dtsEspelhoItem = FontePagina(this, "EspelhoItem", cdsEspelhoItem, false);
    // clang-format off
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Demonstrativo dos totais das passagens vendidas e transportadas.", .Source = dtsDemo,
        .Rows = {{.Kind = ckTabs, .Name = "pgcDemo", .Rows = {
            {.Kind = ckTab, .Name = "tabResultado", .Caption = "Resultado", .Rows = {
                {.Kind = ckNavigator, .Name = "navItem", .Buttons = {nbsCustom}, .Into = &navItem},
                {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
                {.Kind = ckLabel, .Name = "lblObs",
                 .Caption = "Considera-se bilhetes com a situação \"Normal\" e \"Devolvido\"."}}},
            {.Kind = ckTab, .Name = "tabEspelho", .Caption = "Espelho", .Rows = {
                {.Kind = ckGrid, .Name = "grdEspelho", .Lines = 6, .Source = dtsEspelho, .Into = &grdEspelho},
                {.Kind = ckLabel, .Name = "pnlResultados", .Caption = "Resultados"},
                {.Kind = ckGrid, .Name = "grdEspelhoItem", .Source = dtsEspelhoItem, .Into = &grdEspelhoItem}}},
        }, .Into = &pgcDemo}}});
    // clang-format on
    btnGravarEspelho = BotaoNavegador(navItem, {.Name = "btnGravarEspelho",
                                                .Caption = "Gravar espelho",
                                                .Icon = QStyle::SP_DialogSaveButton,
                                                .Hint = "Gravar espelho do resultado abaixo",
                                                .TextBeside = true,
                                                .OnClick = [this] { btnGravarEspelhoClick(); }});
    for (TKyDBGrid* g : {grdItem, grdEspelho, grdEspelhoItem})
        g->setReadOnly(true);
    grdItem->setExOptions(grdItem->ExOptions() << dgZebraColor);
    // The field is ignored and the current record's Totais decides, so the whole row turns bold,
    // not just one cell.
    grdItem->OnGetFont = [this](TKyDBGrid&, const Field&, QFont& fonte) {
        const QString t = cdsDemo->FieldByName(QStringLiteral("Totais")).AsString();
        if (t.compare(QLatin1String("Vendido"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Transportado"), Qt::CaseInsensitive) == 0)
            fonte.setBold(true);
    };
    // Either value below zero colors both cells: a Diferenca of -0.01 with a PercDiferenca of 0.00
    // shows both in red. Other columns keep their color.
    grdEspelhoItem->OnGetColor = [this](TKyDBGrid&, const Field& f, QColor&, QColor& texto) {
        if (f.FieldName() != QLatin1String("Diferenca") && f.FieldName() != QLatin1String("PercDiferenca"))
            return;
        const Currency zero;
        if (cdsEspelhoItem->FieldByName(QStringLiteral("Diferenca")).AsCurrency() < zero
            || cdsEspelhoItem->FieldByName(QStringLiteral("PercDiferenca")).AsCurrency() < zero)
            texto = Qt::red;
    };
    PrepararVendidoTransportado(*cdsDemo);
    PrepararEspelhos(*cdsEspelho, *cdsEspelhoItem);
    // The item grid follows the snapshot selected in grdEspelho, joined by Espelho_Id.
    cdsEspelhoItem->setMasterSource(dtsEspelho);
    cdsEspelhoItem->setMasterFields(QStringLiteral("Espelho_Id"));
}

TFDemoVendidoTransportado::~TFDemoVendidoTransportado() = default;

void TFDemoVendidoTransportado::showEvent(QShowEvent* e)
{
    TFBaseAssMap::showEvent(e);
    // A spontaneous show comes from the window system, as when a minimized window is restored; it
    // must not overwrite the dates the user typed. Nor are they reset when the form is shown again
    // on the result page.
    if (!e->spontaneous() && Assistente->activePage() == pagMestre) {
        edtDataInicial->setAsDate(TDateTime::today());
        edtDataFinal->setAsDate(TDateTime::today());
    }
}

// Copies the marks and dates from the page, runs the query under the wait dialog and then loads
// the snapshots. The order matters: CarregarEspelhos takes the FTotais that the query has just
// filled.
void TFDemoVendidoTransportado::carregar()
{
    std::array<bool, QtdItensVendidoTransportado> marcados = {};
    for (int i = 0; i < QtdItensVendidoTransportado; ++i)
        marcados[std::size_t(i)] = Itens[std::size_t(i)]->isChecked();
    const TDateTime de = Data(edtDataInicial), ate = Data(edtDataFinal);
    FTotais = {};
    cdsEspelhoItem->EmptyDataSet();
    try {
        AguardarDemonstrativo({}, [&](TKyWaitDlg& espera) {
            FTotais = CarregarVendidoTransportado(
                *cdsDemo, DM->ConnectionLeitura, marcados, de, ate, [&espera](const QString& Caption) {
                    // The first seven characters of the caption are dropped from the message; a
                    // caption of seven or fewer leaves the brackets without a name.
                    espera.setMsg(QStringLiteral("Aguarde enquanto o sistema busca os "
                                                 "dados...[ %1 ]")
                                      .arg(Caption.mid(7)));
                    espera.Update(true);
                });
        });
    } catch (...) {
        // A failed load may have left some rows, so the dataset is prepared again and the error
        // goes on to the caller. The tab title and the snapshots below are then not updated.
        PrepararVendidoTransportado(*cdsDemo);
        FTotais = {};
        throw;
    }
    pgcDemo->setTabText(0, QStringLiteral("Resultado [%1 até %2 ]").arg(edtDataInicial->Text(), edtDataFinal->Text()));
    CarregarEspelhos(*cdsEspelho, *cdsEspelhoItem, DM->ConnectionLeitura, FTotais);
}

void TFDemoVendidoTransportado::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base handler runs, and ToPage is tested after it,
    // because the base receives it by reference and may change it.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Loading happens while the page is still changing, so an error raised by carregar comes out
    // of this handler before the result page is shown.
    if (de == pagMestre && ToPage == pagDemo)
        carregar();
    else if (de == pagDemo && ToPage == pagMestre)
        cdsDemo->EmptyDataSet();
}

void TFDemoVendidoTransportado::btnGravarEspelhoClick()
{
    // The right is checked before anything is written.
    if (!DM->ActionList.Permitido("actPermitirGravarEspelhoRelatorio"))
        RaiseError(QStringLiteral("Usuário sem permissão para gravar o espelho do relatório."));
    cdsEspelhoItem->EmptyDataSet();
    // The snapshot is written through Connection, while the loads use ConnectionLeitura. The
    // period comes from the edits, which still match cdsDemo: they are on the parameter page, and
    // going back there empties the result.
    GravarEspelho(DM->Connection,
                  {.Descricao = STituloVendidoTransportado,
                   .Periodo = QStringLiteral("%1 à %2").arg(edtDataInicial->Text(), edtDataFinal->Text()),
                   .DataHora = DM->Seccionamento_DataHora(),
                   .Usuario_Id = GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))},
                  *cdsDemo);
    // The snapshots are read again to bring in the new one. The totals are not queried again;
    // FTotais still holds those of the run on screen.
    CarregarEspelhos(*cdsEspelho, *cdsEspelhoItem, DM->ConnectionLeitura, FTotais);
    InfoMsg(QStringLiteral("Espelho gerado com sucesso!"));
}

TFDemoVendidoTransportado* ExibirDemoVendidoTransportado()
{
    // The form is shown without blocking, so the pointer is returned while the window is still
    // open.
    auto* f = CreateForm<TFDemoVendidoTransportado>(nullptr);
    f->show();
    return f;
}

void RegistrarDemoVendidoTransportado()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoVendidoTransportado"), [] { ExibirDemoVendidoTransportado(); });
}
