/*
 * Runs a two-page wizard: a date range on the first page, and on the second the rejected BP-e rows
 * found for it. Moving to the result page triggers Executar, which checks the dates, loads the
 * rows and gives them to dtsResultado for the grid and to FResultado, their owner. Detalhes works
 * on the current row of FResultado and does nothing until a search has left rows there.
 */
#include "uRelDemoBPeRejeicao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "RejeicoesBPe.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"

TFRelDemoBPeRejeicao::TFRelDemoBPeRejeicao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelDemoBPeRejeicao"));
    setWindowTitle(QStringLiteral("Demonstrativo de BP-e com rejeições pelo webservice"));
    resize(760, 480);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = {
            {.Kind = ckGroup, .Name = "grpDataRegistro", .Caption = "  Data de registro  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
                 .Default = TDateTime::today(), .Into = &edtDataFinal},
            }},
        }});
    // clang-format on
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    // Kept local, as only the button added to it is needed later.
    TKywwDBNavigator* nav = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsResultado,
               .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    navResultadoDetalhes = nav->AddButton(QStringLiteral("navResultadoDetalhes"), QStringLiteral("BP-e detalhes"),
                                          style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navResultadoDetalhes->OnClick = [this](QObject*) { Detalhes(); };
    VincularServico<IDetalhePassagem>(navResultadoDetalhes);
    grdResultado->setReadOnly(true);
}

TFRelDemoBPeRejeicao::~TFRelDemoBPeRejeicao() = default;

void TFRelDemoBPeRejeicao::Executar()
{
    const QString branco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    // Both dates must be filled before they are compared; the first problem found is raised
    // against its own picker.
    if (edtDataInicial->Date().isZero())
        RaiseControlErrorFmt(edtDataInicial, branco, {Variant(QStringLiteral("Data de registro inicial"))});
    if (edtDataFinal->Date().isZero())
        RaiseControlErrorFmt(edtDataFinal, branco, {Variant(QStringLiteral("Data de registro final"))});
    // Only the calendar days are compared, so one day as both start and end passes even if the
    // first picker carries a later time.
    if (edtDataInicial->Date().datePart() > edtDataFinal->Date().datePart())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    std::unique_ptr<TKyClientDataSet> r;
    // Cancel is switched off because the loader gets no callback through which it could be told to
    // stop.
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) { r = CarregarRejeicoesBPe(DM->Connection, edtDataInicial->Date(), edtDataFinal->Date()); });
    if (r->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    // The source takes the new set before the assignment below frees the old one, so the grid is
    // not left tied to a deleted set.
    dtsResultado->setDataSet(r.get());
    FResultado = std::move(r);
    FResultado->First();
}

void TFRelDemoBPeRejeicao::Detalhes()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    // All four values come from the row the cursor is on: company, model, series and number.
    const DataSet& d = *FResultado;
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(
        {.Codigo = d.FieldByName("BPePassagem_Empresa").AsString(),
         .Modelo = d.FieldByName("BPePassagem_Modelo").AsString(),
         .Serie = d.FieldByName("BPePassagem_Serie").AsString(),
         .Bilhete = d.FieldByName("BPePassagem_Numero").AsString()});
}

void TFRelDemoBPeRejeicao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base class runs, and ToPage after it, since the base can change ToPage
    // through the reference. Staying on the result page does not search again.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && daPagina != pagResultado)
        Executar();
}

TFRelDemoBPeRejeicao* ExibirRelDemoBPeRejeicao()
{
    return ShowForm<TFRelDemoBPeRejeicao>(nullptr);
}
