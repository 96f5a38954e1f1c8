/*
 * Shows the fare table of a line in a two-page wizard: parameters first, then a read-only grid.
 * Moving to the result page checks the required fields, packs the controls into a
 * TParamTabelaTarifa, refills cdsResultado through CarregarTabelaTarifa and then shows or hides
 * its fields. Most check boxes affect column visibility alone, while line, date, sections, vehicle
 * type, query type, direction and the resource itinerary option go into the query. Preparar has to
 * run before loading, drawing or column changes, because these work on the fields of cdsResultado
 * by name. The painter and AjustarColunas read the combos directly, so they must agree with the
 * parameters used for the load.
 */
#include "uConsTabelaTarifa.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "DataSetModel.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>

namespace {

// Shared by the cell painter and the legend under the grid, so a colour changed here stays
// consistent in both.
const QColor CorIda(0, 0, 255);
const QColor CorVolta(0, 128, 0);

} // namespace

// Kept free of grid and form state: the result depends on the three arguments alone. A field
// without a direction suffix, such as KmTotal, keeps an invalid colour, which the painter takes as
// "leave the grid's own".
TEstiloCelulaTabela EstiloCelulaTabela(bool Quebra, const QString& Campo, TSentidoTabela Sentido)
{
    TEstiloCelulaTabela e;
    e.Negrito = Quebra;
    // A single-direction query shows its figures in the "_Ida" columns even when the direction is
    // the return, so the suffix alone does not decide the colour. Tarifa_Ida is green for stVolta
    // and blue for stIda or stAmbos; Tarifa_Volta gets a colour, green, just for stAmbos.
    if (Campo.endsWith(QLatin1String("_Ida")))
        e.Cor = Sentido == stVolta ? CorVolta : CorIda;
    else if (Campo.endsWith(QLatin1String("_Volta")) && Sentido == stAmbos)
        e.Cor = CorVolta;
    return e;
}

TFConsTabelaTarifa::TFConsTabelaTarifa(QWidget* AOwner) : TFBaseTarifaLinha(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsTabelaTarifa"));
    setWindowTitle(QStringLiteral("Relatório de tarifas sintético e analítico"));
    setBorderStyle(bsSizeable);
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    resize(820, 560);
    FRecusarLinhaDesconhecida = true;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros necessarios e clique em anvançar."));

    // Builds one optional-column row, ticked by default; beside places the box on the same row as
    // the previous one, which gives the group its two columns.
    const auto opcional = [](const char* nome, const char* texto, TKyCheckBox** caixa, bool beside) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = texto, .Beside = beside, .Default = true, .Into = caixa};
    };
    // clang-format off
    MontarParametros({
        .Linha = {
            {.Kind = ckDatePicker, .Name = "edtDataOperacao", .Caption = "Data operação", .Width = 12,
             .Into = &edtDataOperacao},
        },
        .TipoVeiculo = {
            {.Kind = ckComboBox, .Name = "cbxTipoConsulta", .Caption = "Tipo consulta", .Width = 12,
             .Items = {"Comparativo", "Agência", "Ambos"}, .Style = csDropDownList, .Default = 0,
             .Into = &cbxTipoConsulta},
            {.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 12,
             .Items = {"Ida", "Volta", "Ambos"}, .Style = csDropDownList, .Default = 0, .Into = &cbxSentido},
        },
        .Abaixo = {
            {.Kind = ckGroup, .Name = "grbCampos", .Caption = " Campos opcionais ", .Rows = {
                opcional("chkKilometragem", "Km", &chkKilometragem, false),
                opcional("chkSeguro", "Seguro", &chkSeguro, true),
                opcional("chkItinerarioRecurso", "Itinerários com recurso", &chkItinerarioRecurso, false),
                opcional("chkAdicionais", "Adicionais", &chkAdicionais, true),
                opcional("chkDiferencaTarifa", "Diferença entre tarifas", &chkDiferencaTarifa, false),
                opcional("chkDescontoEfetivo", "Desconto efetivo", &chkDescontoEfetivo, true),
                opcional("chkTaxaEmbarque", "Taxa de embarque", &chkTaxaEmbarque, false),
                opcional("chkTotal", "Total a ser cobrado", &chkTotal, true),
            }, .Into = &grbCampos},
        },
    });
    // clang-format on
    connect(cbxTipoConsulta, &TKyComboBox::changed, this, [this] { cbxTipoConsultaChange(); });

    cdsResultado = new TKyClientDataSet(this);
    cdsResultado->setObjectName(QStringLiteral("cdsResultado"));
    dtsResultado = new TKyDataSource(cdsResultado, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);

    pagResultado = new WizardPage(Assistente);
    pagResultado->setObjectName(QStringLiteral("pagResultado"));
    pagResultado->setTitle(QStringLiteral("Resultado"));
    pagResultado->setSubtitle(QStringLiteral("Resultado da consulta."));
    // With Back and Cancel as the page's buttons, a new query goes through the parameters page,
    // and so through the checks and the reload.
    pagResultado->setVisibleButtons({K::Back, K::Cancel});
    pagResultado->setEnabledButtons({K::Back, K::Cancel});
    auto* caixa = new QVBoxLayout(pagResultado);
    caixa->setContentsMargins(8, 8, 8, 8);
    grdResultado = new TKyDBGrid(pagResultado);
    grdResultado->setObjectName(QStringLiteral("grdResultado"));
    grdResultado->setReadOnly(true);
    grdResultado->setExOptions(grdResultado->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    grdResultado->setDataSource(dtsResultado);
    grdResultado->OnDrawColumnCell = [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
        Field* campo = coluna.Field();
        if (!campo || !cdsResultado->Active() || cel.row < 0)
            return;
        // Quebra is read from the row being painted, not from the current record, since painting
        // covers many rows while the cursor stays on one.
        const bool quebra = cdsResultado->ViewValue(cel.row, cdsResultado->FieldByName("Quebra")).toInt() == 1;
        // An unselected combo gives -1, which max turns into 0, the first direction. The cast
        // relies on the combo items being in the order of TSentidoTabela.
        const TEstiloCelulaTabela e =
            EstiloCelulaTabela(quebra, campo->FieldName(), TSentidoTabela(std::max(0, cbxSentido->ItemIndex())));
        if (!e.Negrito && !e.Cor.isValid())
            return;
        cel.font.setBold(e.Negrito);
        // A selected cell keeps the selection's font colour, so the text stays readable on the
        // highlight; bold still applies.
        if (e.Cor.isValid() && !grade.ShowSelection(estado))
            cel.fontColor = e.Cor;
        grade.DefaultDrawColumnCell(cel, coluna, estado);
    };
    caixa->addWidget(grdResultado, 1);
    auto* legendas = new QHBoxLayout;
    legendas->setSpacing(12);
    legendas->addWidget(LegendaCor(pagResultado, CorIda, QStringLiteral(" Ida"), 0));
    legendas->addWidget(LegendaCor(pagResultado, CorVolta, QStringLiteral(" Volta"), 0));
    legendas->addStretch(1);
    caixa->addLayout(legendas);
}

void TFConsTabelaTarifa::FormCreate()
{
    TFBaseTarifaLinha::FormCreate();
    edtDataOperacao->setDate(TDateTime::today());
    Preparar();
    // Brings the boxes in line with the initial query type, since the handler otherwise runs on a
    // change of the combo. It starts at index 0, the comparative query, which leaves the agency
    // boxes disabled.
    cbxTipoConsultaChange();
}

void TFConsTabelaTarifa::FormShow()
{
    TFBaseTarifaLinha::FormShow();
    // The date returns to today on each showing, replacing one typed earlier.
    edtDataOperacao->setDate(TDateTime::today());
}

void TFConsTabelaTarifa::Preparar()
{
    // The base prepares first; the result's fields are then defined once here, and later loads
    // just replace the rows.
    TFBaseTarifaLinha::Preparar();
    PrepararCdsResultado(*cdsResultado);
    // The rows are the table's: none is changed in the grid.
    cdsResultado->BeforeEdit = [](DataSet&) { throw EAbort(); };
}

// Enables the boxes whose columns the query type can show; "Ambos" enables them all. A disabled
// box keeps its tick, which is harmless because AjustarColunas also tests the type.
// chkItinerarioRecurso is left alone because it is a query parameter as well as a column option.
void TFConsTabelaTarifa::cbxTipoConsultaChange()
{
    const int tipo = cbxTipoConsulta->ItemIndex();
    chkDiferencaTarifa->setEnabled(tipo != tcAgencia);
    for (TKyCheckBox* c : {chkTaxaEmbarque, chkSeguro, chkAdicionais, chkDescontoEfetivo, chkTotal})
        c->setEnabled(tipo != tcComparativo);
}

TParamTabelaTarifa TFConsTabelaTarifa::Parametros() const
{
    TParamTabelaTarifa p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.DataOperacao = edtDataOperacao->Date();
    p.Origem_Codigo = edtOrigem_Codigo->Text();
    p.Destino_Codigo = edtDestino_Codigo->Text();
    p.Embarque_Codigo = edtEmbarque_Codigo->Text();
    p.Desembarque_Codigo = edtDesembarque_Codigo->Text();
    // An empty vehicle type becomes 0; the page change refuses an empty one before the load gets
    // here.
    p.TipoVeiculo_Id = edtTipoVeiculo_Id->IsNull() ? 0 : edtTipoVeiculo_Id->AsInteger();
    p.Tipo = TTipoConsultaTabela(std::max(0, cbxTipoConsulta->ItemIndex()));
    p.Sentido = TSentidoTabela(std::max(0, cbxSentido->ItemIndex()));
    p.ItinerarioRecurso = chkItinerarioRecurso->isChecked();
    return p;
}

void TFConsTabelaTarifa::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base goes first and receives ToPage by reference, so the test below sees the destination
    // it settled on.
    TFBaseTarifaLinha::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagResultado || Assistente->activePage() == pagResultado)
        return;
    // The text is trimmed, so a code made of blanks counts as missing.
    if (edtLinha_Codigo->Text().trimmed().isEmpty())
        RaiseControlError(edtLinha_Codigo->Editor(), MensagemCampoEmBranco(QStringLiteral("Linha")));
    if (edtDataOperacao->Date().isZero())
        RaiseControlError(edtDataOperacao, MensagemCampoEmBranco(QStringLiteral("Data operação")));
    if (edtTipoVeiculo_Id->Text().trimmed().isEmpty())
        RaiseControlError(edtTipoVeiculo_Id->Editor(), MensagemCampoEmBranco(QStringLiteral("Tipo de veículo")));
    // The rows are loaded before the columns are adjusted, and both happen on every entry to the
    // result page, so changed parameters or ticks take effect after going Back.
    CarregarTabela();
    AjustarColunas();
}

void TFConsTabelaTarifa::CarregarTabela()
{
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // Keeps the grid from following each row while the table is emptied and filled; the guard ends
    // with the scope, including when the load throws.
    const DisabledControls quieto(*cdsResultado);
    // Drops the previous query's rows, which would otherwise stay mixed with the new ones.
    cdsResultado->EmptyDataSet();
    CarregarTabelaTarifa(*DM, Parametros(), *cdsResultado, [&espera] { espera.Update(true); });
}

// Sets the visibility of every optional or directional field from the current controls, both to
// show and to hide, so nothing remains from the previous query. For the agency type with direction
// "Volta", Tarifa_Ida is shown while TarifaCalc_Ida and all the "_Volta" fields are hidden.
void TFConsTabelaTarifa::AjustarColunas()
{
    const auto mostrar = [this](const QString& campo, bool sim) { cdsResultado->FieldByName(campo).setVisible(sim); };
    mostrar(QStringLiteral("KmTotal"), chkKilometragem->isChecked());
    const int tipo = cbxTipoConsulta->ItemIndex();
    const bool ambosSentidos = cbxSentido->ItemIndex() == stAmbos;
    const bool algumAcrescimo = chkTaxaEmbarque->isChecked() || chkSeguro->isChecked() || chkAdicionais->isChecked();
    for (const char* s : {"_Ida", "_Volta"}) {
        const bool sentido = QLatin1String(s) == QLatin1String("_Ida") || ambosSentidos;
        // Each group is excluded by the opposite type, so "Ambos" passes both tests and shows the
        // comparative and agency columns together.
        const bool comparativo = sentido && tipo != tcAgencia;
        const bool agencia = sentido && tipo != tcComparativo;
        const auto nome = [s](const char* c) { return QLatin1String(c) + QLatin1String(s); };
        mostrar(nome("TarifaCalc"), comparativo);
        mostrar(nome("TarifaLiquida"), comparativo);
        mostrar(nome("DifPercentual"), comparativo && chkDiferencaTarifa->isChecked());
        mostrar(nome("Tarifa"), agencia);
        mostrar(nome("TaxaEmbarque"), agencia && chkTaxaEmbarque->isChecked());
        mostrar(nome("Seguro"), agencia && chkSeguro->isChecked());
        mostrar(nome("Adicional"), agencia && chkAdicionais->isChecked());
        // The subtotal needs the total ticked and at least one of fee, insurance or add-ons. With
        // the total alone ticked, Total appears without SubTotal.
        mostrar(nome("SubTotal"), agencia && chkTotal->isChecked() && algumAcrescimo);
        mostrar(nome("DescontoRecurso"), agencia && chkItinerarioRecurso->isChecked());
        mostrar(nome("DescontoEfetivo"), agencia && chkDescontoEfetivo->isChecked());
        mostrar(nome("Total"), agencia && chkTotal->isChecked());
    }
    // Visibility was changed on the dataset's fields, so the grid's model has to rebuild its
    // columns, once, after the last change.
    grdResultado->dataSetModel()->refreshColumns();
}

TFConsTabelaTarifa* ExibirConsTabelaTarifa()
{
    return ShowForm<TFConsTabelaTarifa>(nullptr);
}
