/*
 * Collects the shared ticket filters plus an operator and a kind of elderly ticket, loads the
 * totals per itinerary into a dataset and prints that dataset through a stored report. Principal
 * supplies most of the main page, and Parametros merges its values with the two fields added here.
 * Moving forward validates the main page, and arriving at the result page runs Carregar, which
 * fills cdsDados for both the grid and the report.
 */
#include "uLigarCodigo.h"
#include "uCargaDemonstrativo.h"
#include "uRelPassagemIdosoItinerario.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uLayoutPagina.h"
#include "uPrincipalRelPassagem.h"
#include "uRSClientZeos.h"

#include <QStyle>

using namespace parametrosGestao;

TFRelPassagemIdosoItinerario::TFRelPassagemIdosoItinerario(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelPassagemIdosoItinerario"));
    setWindowTitle(QStringLiteral("Relatório de passagem de idoso por itinerário"));
    resize(900, 600);
    // The main page of the ticket statements without their trip direction and line type; its
    // periods start empty.
    Principal = new TPrincipalRelPassagem(this, 0);
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em avançar para visualizar os dados."));
    for (QWidget* w :
         {static_cast<QWidget*>(Principal->cbxViagem_Sentido), static_cast<QWidget*>(Principal->cbxLinha_Tipo)})
        w->setVisible(false);
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtOperadorCodigo", .Caption = "Operador", .Width = 9,
                          .CharCase = ecUpperCase, .StrZero = 6, .Into = &edtOperadorCodigo},
                         "edtOperadorNome", &edtOperadorNome),
        {{.Kind = ckRadioGroup, .Name = "rgbTipoIdoso", .Caption = "Relatório idoso - Tipo ",
          .Items = {"Idoso gratuito", "Idoso 50 %", "Ambos"}, .Default = 2, .Columns = 3, .Into = &rgbTipoIdoso}},
    }));
    // clang-format on
    LigarCodigo(edtOperadorCodigo, {edtOperadorNome}, ligacaoCodigo::Funcionario());
    // Creates the dataset behind cdsDados along with its source. The source can stay local because
    // the page is bound to it right here and nothing reattaches it later.
    TKyDataSource* dts = FontePagina(this, "Dados", cdsDados, false);
    TKywwDBNavigator* nav = nullptr;
    pagDados =
        MontarPagina(this, {.Name = "pagDados",
                            .Title = "Resultado",
                            .Subtitle = "Resultado do relatório de passagem de idoso por itinerário.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dts,
                            .Rows = {{.Kind = ckNavigator, .Name = "navIdoso", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados}}});
    navImprimir = BotaoNavegador(nav, {.Name = "navImprimir",
                                       .Caption = "Imprimir",
                                       .Icon = QStyle::SP_FileDialogDetailedView,
                                       .OnClick = [this] { navImprimirClick(); }});
    grdDados->setReadOnly(true);
}

// Builds the parameter set afresh from the controls, so each load uses what the page shows at that
// moment.
TParametrosIdosoItinerario TFRelPassagemIdosoItinerario::Parametros() const
{
    TParametrosIdosoItinerario p;
    p.Principal = Principal->Parametros();
    // The controls for these two are hidden in the constructor, so whatever value they hold must
    // not filter the result without the user seeing it.
    p.Principal.Viagem_Sentido.clear();
    p.Principal.Linha_Tipo.clear();
    p.Operador = edtOperadorCodigo->Text().trimmed();
    // Passed on as the item's position: 0 is free, 1 is 50 % and 2 is both, the default.
    p.TipoIdoso = rgbTipoIdoso->ItemIndex();
    return p;
}

void TFRelPassagemIdosoItinerario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base call, which may replace the target page through the reference.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Positions are compared so that the checks run on the way forward and not when going back.
    // Validar and Validate return nothing tested here, so a failure must stop the change by
    // exception.
    if (de == pagMestre && ToPage && Assistente->indexOf(ToPage) > Assistente->indexOf(de)) {
        Principal->Validar();
        edtOperadorCodigo->Validate();
    }
    if (ToPage == pagDados)
        Carregar();
}

void TFRelPassagemIdosoItinerario::Carregar()
{
    // Taken before the wait dialog opens, and read by the loader inside it; n carries the row
    // count out of the lambda.
    const TParametrosIdosoItinerario p = Parametros();
    int n = 0;
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { n = CarregarPassagemIdosoItinerario(DM->Connection, p, *cdsDados); });
    // An empty result is a notice and not an error, so the wizard still moves to the result page
    // with an empty grid.
    if (n == 0)
        InfoMsg(QStringLiteral("Nenhuma passagem encontrada!"));
}

void TFRelPassagemIdosoItinerario::navImprimirClick()
{
    // Before the first load the dataset is not open, and printing does nothing.
    if (!cdsDados->Active())
        return;
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(175);
    rs.setDataSet(cdsDados);
    rs.Execute();
}

TFRelPassagemIdosoItinerario* ExibirRelPassagemIdosoItinerario()
{
    return ShowForm<TFRelPassagemIdosoItinerario>(nullptr);
}
