/*
 * Builds a two-page wizard that takes an agency, a sale period and eight kinds of free ticket,
 * then shows the matching tickets and their totals in two grids. Moving onto the result page
 * triggers the load: the widgets are copied into a parameter struct, the query runs behind a wait
 * window, and the two data sources are pointed at the new datasets. FResultado keeps those
 * datasets alive for the grids and for the detail button, which reads the current ticket from
 * them.
 */
#include "uRelGratuidadeNaoEmbarcadas.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridTexts.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"

// Creates the widgets only; no ticket is queried here. Both dates start at the day the form is
// built and every kind starts ticked, so pressing Next at once asks for today's sales of all eight
// kinds.
TFRelGratuidadeNaoEmbarcadas::TFRelGratuidadeNaoEmbarcadas(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelGratuidadeNaoEmbarcadas"));
    setWindowTitle(QStringLiteral("Relatório de passagens gratuitas não embarcadas"));
    resize(860, 580);
    // Builds one ticked check box row whose pointer lands in the slot of ckbTipos numbered by its
    // TGratuidade value. The order on screen is therefore free, but each slot needs a row, because
    // Parametros dereferences them all without a null check.
    const auto caixa = [this](TGratuidade t, const char* nome, const char* texto, bool ao_lado) {
        return TKyLayoutRow{.Kind = ckCheckBox,
                            .Name = nome,
                            .Caption = texto,
                            .Beside = ao_lado,
                            .Default = true,
                            .Into = &ckbTipos[static_cast<std::size_t>(t)]};
    };
    using G = TGratuidade;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o relatório.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6, .StrZero = 4,
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período de venda  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
                 .Default = TDateTime::today(), .Into = &edtDataFinal},
             }},
             {.Kind = ckGroup, .Name = "grpTipo", .Caption = "  Tipo  ", .Rows = {
                caixa(G::IdosoGratuito, "ckbIdosoGratuito", "Idoso gratuito", false),
                caixa(G::IdosoParcial, "ckbIdosoParcial", "Idoso parcial", true),
                caixa(G::Deficiente, "ckbDeficiente", "Deficiente", true),
                caixa(G::Militar, "ckbMilitar", "Militar", true),
                caixa(G::Crianca, "ckbCrianca", "Criança", false),
                caixa(G::PasseAuditor, "ckbPasseAuditor", "Passe auditor", true),
                caixa(G::Jovem, "ckbJovem", "Jovem", true),
                caixa(G::Estudante, "ckbEstudante", "Estudante", true),
             }}},
        })});
    // clang-format on
    // A code outside the user's sectors still filters; it only shows no name.
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Seccionamento(true));
    // Both data sources start without a dataset and are bound by Carregar. They must exist before
    // the result page is laid out, since its description takes their pointers. With AutoEdit off,
    // typing in a bound control does not put the dataset into edit mode.
    dtsPassagem = new TKyDataSource(nullptr, this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    dtsPassagem->setAutoEdit(false);
    dtsTotais = new TKyDataSource(nullptr, this);
    dtsTotais->setObjectName(QStringLiteral("dtsTotais"));
    dtsTotais->setAutoEdit(false);
    TKywwDBNavigator* navPassagem = nullptr;
    pagRelatorio = MontarPagina(
        this, {.Name = "pagRelatorio",
               .Title = "Resultado",
               .Subtitle = "Relatório das passagens gratuitas não embarcadas.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsPassagem,
               .Rows = {{.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
                        {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
                        {.Kind = ckLabel, .Name = "lblTotais", .Caption = "Totais"},
                        {.Kind = ckGrid,
                         .Name = "grdTotais",
                         .Stretch = 0,
                         .Lines = 2,
                         .Source = dtsTotais,
                         .Into = &grdTotais}}});
    // Has to follow MontarPagina, which fills navPassagem through Into; until then the local
    // pointer is null.
    navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                       .Caption = "Detalhes",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .OnClick = [this] { navPassagemDetalhesClick(); }});
    for (TKyDBGrid* g : {grdPassagem, grdTotais}) {
        g->setReadOnly(true);
        KyCarregarTextosGrade(*g);
    }
}

TFRelGratuidadeNaoEmbarcadas::~TFRelGratuidadeNaoEmbarcadas() = default;

// Takes a snapshot of the widgets, so later edits on the form do not reach a load already given
// its parameters. An agency of blanks only is trimmed to an empty string, and the order of the two
// dates is not checked here.
TParametrosGratuidades TFRelGratuidadeNaoEmbarcadas::Parametros() const
{
    TParametrosGratuidades p{.DataInicial = edtDataInicial->Date(),
                             .DataFinal = edtDataFinal->Date(),
                             .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed()};
    // Uses the same index as the constructor: unticking Militar clears the entry of Tipos numbered
    // by TGratuidade::Militar, whatever its place on screen.
    for (std::size_t i = 0; i < ckbTipos.size(); ++i)
        p.Tipos[i] = ckbTipos[i]->isChecked();
    return p;
}

void TFRelGratuidadeNaoEmbarcadas::Carregar()
{
    // Validation comes before Parametros, which reads whatever text the field holds at that
    // moment.
    edtAgencia_Codigo->Validate();
    const TParametrosGratuidades p = Parametros();
    TResultadoGratuidades r;
    // The lambda writes to r and reads p by reference, so the load must be complete when this call
    // returns; the next lines use r straight away. Cancelling is switched off for this wait.
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { r = CarregarGratuidadesNaoEmbarcadas(DM->ConnectionLeitura, p); });
    // The data sources move to the new datasets while FResultado still holds the previous ones.
    // Assigning FResultado first could destroy datasets the grids are still bound to. Nothing is
    // rebound until the loader has returned.
    dtsPassagem->setDataSet(r.Passagens.get());
    dtsTotais->setDataSet(r.Totais.get());
    FResultado = std::move(r);
}

void TFRelGratuidadeNaoEmbarcadas::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is noted before the base class runs, and ToPage is tested afterwards
    // because the base receives it by reference and may change it.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Going from pagMestre to pagRelatorio loads; going back does not. Pressing Next again repeats
    // the query even with unchanged criteria, and a change from the result page to itself is
    // ignored.
    if (ToPage == pagRelatorio && daPagina != pagRelatorio)
        Carregar();
}

void TFRelGratuidadeNaoEmbarcadas::navPassagemDetalhesClick()
{
    // Passagens is null until the first load, and an empty result has no current ticket to open.
    if (!FResultado.Passagens || FResultado.Passagens->IsEmpty())
        return;
    // This is the dataset dtsPassagem is bound to, so its current record is the row selected in
    // the grid. Four fields together identify the ticket, and they are passed in the order
    // company, model, series, number.
    const DataSet& d = *FResultado.Passagens;
    AbrirDetalhePassagem(d.FieldByName("Empresa").AsString(), d.FieldByName("Modelo").AsString(),
                         d.FieldByName("Serie").AsString(), d.FieldByName("Bilhete").AsString());
}

TFRelGratuidadeNaoEmbarcadas* ExibirRelGratuidadeNaoEmbarcadas()
{
    return ShowForm<TFRelGratuidadeNaoEmbarcadas>(nullptr);
}
