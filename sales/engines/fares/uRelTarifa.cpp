/*
 * Runs a two-page wizard that works out the fares of a line into a client dataset and prints them.
 * Moving on from the parameters page validates it; arriving at the result page packs the controls
 * into a TParamRelTarifa and refills cdsTarifa through the free function CarregarTarifas. The grid
 * and both print buttons share that one dataset, so the two reports print the rows on screen
 * instead of querying again. Preparar sets up cdsTarifa from FormCreate, ahead of the first load.
 */
#include "uRelTarifa.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uRSClientZeos.h"

#include <QBoxLayout>
#include <QScopeGuard>

TFRelTarifa::TFRelTarifa(QWidget* AOwner) : TFBaseTarifaLinha(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelTarifa"));
    setWindowTitle(QStringLiteral("Relatório de tarifas sintético e analítico"));
    setBorderStyle(bsSizeable);
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    setMinimumSize(780, 575);
    resize(780, 575);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros principais e clique em Avançar."));

    // clang-format off
    MontarParametros({
        .Linha = {
            {.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Items = {"Ida", "Volta"},
             .Style = csDropDownList, .Default = 0, .Into = &cbxSentido},
            {.Kind = ckDatePicker, .Name = "edtDataSaida", .Caption = "Data saída", .Width = 12, .Into = &edtDataSaida},
            {.Kind = ckEdit, .Name = "edtHoraSaida", .Caption = "Horário", .Width = 6, .DataType = dtShortTime,
             .Into = &edtHoraSaida},
        },
        .TipoVeiculo = {
            {.Kind = ckDatePicker, .Name = "edtDataVenda", .Caption = "Data da venda", .Width = 12,
             .Into = &edtDataVenda},
            {.Kind = ckDatePicker, .Name = "edtDataViagem", .Caption = "Data da viagem", .Width = 12,
             .Into = &edtDataViagem},
            {.Kind = ckCheckBox, .Name = "chkTaxaEmbarque", .Caption = "Incluir a taxa de embarque", .Default = true,
             .Into = &chkTaxaEmbarque},
        },
    });
    // clang-format on

    cdsTarifa = new TKyClientDataSet(this);
    cdsTarifa->setObjectName(QStringLiteral("cdsTarifa"));
    dtsTarifa = new TKyDataSource(cdsTarifa, this);
    dtsTarifa->setObjectName(QStringLiteral("dtsTarifa"));
    dtsTarifa->setAutoEdit(false);

    pagRelatorio = new WizardPage(Assistente);
    pagRelatorio->setObjectName(QStringLiteral("pagRelatorio"));
    pagRelatorio->setTitle(QStringLiteral("Resultado"));
    pagRelatorio->setSubtitle(QStringLiteral("Resultado do relatório de tarifas sintético e analítico."));
    pagRelatorio->setVisibleButtons({K::Start, K::Last, K::Back, K::Cancel});
    pagRelatorio->setEnabledButtons({K::Start, K::Last, K::Back, K::Cancel});
    auto* caixa = new QVBoxLayout(pagRelatorio);
    caixa->setContentsMargins(8, 8, 8, 8);
    grdLista = new TKyDBGrid(pagRelatorio);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setReadOnly(true);
    // The << operator adds an option and >> takes one out, so the grid gains the zebra rows and
    // loses deleting and inserting.
    grdLista->setExOptions((grdLista->ExOptions() << dgZebraColor) >> dgAllowDelete >> dgAllowInsert);
    grdLista->setDataSource(dtsTarifa);
    caixa->addWidget(grdLista, 1);
    Assistente->button(K::Start)->setText(QStringLiteral("Relatório sintético"));
    Assistente->button(K::Last)->setText(QStringLiteral("Relatório analítico"));
    // The bool the wizard passes is left untouched, so the button's own page move still follows
    // the print.
    pagRelatorio->onStartButtonClick = [this](bool&) { pagRelatorioStartButtonClick(); };
    pagRelatorio->onLastButtonClick = [this](bool&) { pagRelatorioLastButtonClick(); };
}

void TFRelTarifa::FormCreate()
{
    TFBaseTarifaLinha::FormCreate();
    // The sale date is mandatory in ValidarParametros, so it starts with a usable value.
    edtDataVenda->setDate(TDateTime::today());
    Preparar();
}

void TFRelTarifa::Preparar()
{
    TFBaseTarifaLinha::Preparar();
    PrepararCdsTarifa(*cdsTarifa);
}

TParamRelTarifa TFRelTarifa::Parametros() const
{
    TParamRelTarifa p;
    p.Linha_Codigo = edtLinha_Codigo->Text();
    p.Sentido = cbxSentido->Text();
    p.DataSaida = edtDataSaida->Date();
    // An empty time is sent as the Indefinida value, not as whatever AsShortTime gives for a null
    // field.
    p.HoraSaida = edtHoraSaida->IsNull() ? TKyDescontoBusca::Indefinida() : edtHoraSaida->AsShortTime();
    p.Origem_Codigo = edtOrigem_Codigo->Text();
    p.Destino_Codigo = edtDestino_Codigo->Text();
    p.Embarque_Codigo = edtEmbarque_Codigo->Text();
    p.Desembarque_Codigo = edtDesembarque_Codigo->Text();
    // A blank type becomes 0 here, but a load started by the wizard carries a chosen id, because
    // ValidarParametros refuses a blank one first.
    p.TipoVeiculo_Id = edtTipoVeiculo_Id->IsNull() ? 0 : edtTipoVeiculo_Id->AsInteger();
    p.DataVenda = edtDataVenda->Date();
    p.DataViagem = edtDataViagem->Date();
    p.TaxaEmbarque = chkTaxaEmbarque->isChecked();
    return p;
}

void TFRelTarifa::ValidarParametros()
{
    // Validate comes before the reads so that the description tested below belongs to the code now
    // in the edit. A code with an empty description counts as unknown: the first test passes, and
    // the second raises with the code in its message.
    edtLinha_Codigo->Validate();
    if (edtLinha_Codigo->IsNull())
        RaiseControlError(edtLinha_Codigo->Editor(), MensagemCampoEmBranco(QStringLiteral("Linha")));
    if (edtLinha_Descricao->IsNull())
        RaiseControlError(edtLinha_Codigo->Editor(),
                          QStringLiteral("Linha não cadastrada ou indisponível: %1").arg(edtLinha_Codigo->Text()));
    // Of the three dates only this one is required; the departure date, the travel date and the
    // time may stay blank.
    if (edtDataVenda->Date().isZero())
        RaiseControlError(edtDataVenda, MensagemCampoEmBranco(QStringLiteral("Data da venda")));
    edtTipoVeiculo_Id->Validate();
    if (edtTipoVeiculo_Id->IsNull())
        RaiseControlError(edtTipoVeiculo_Id->Editor(), MensagemCampoEmBranco(QStringLiteral("Tipo de veículo")));
    if (edtTipoVeiculo_Descricao->IsNull())
        RaiseControlError(
            edtTipoVeiculo_Id->Editor(),
            QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %1").arg(edtTipoVeiculo_Id->AsInteger()));
}

void TFRelTarifa::CarregarTarifas()
{
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // Holds back the bound grid while the rows change. It is declared after the wait dialog, so it
    // is released before the dialog goes, also when the load raises.
    const DisabledControls quieto(*cdsTarifa);
    // Without this the new rows would be added to those of the previous load.
    cdsTarifa->EmptyDataSet();
    ::CarregarTarifas(*DM, Parametros(), *cdsTarifa, [&espera] { espera.Update(true); });
}

void TFRelTarifa::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseTarifaLinha::AssistenteActivePageChanging(ToPage);
    if (!ToPage)
        return;
    // During this event activePage is still the page being left. A failed check raises, so the
    // load below is not reached and the old rows stay.
    if (Assistente->activePage() == pagMestre)
        ValidarParametros();
    if (ToPage == pagRelatorio)
        CarregarTarifas();
}

void TFRelTarifa::imprimir(int Relatorio)
{
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    // The report takes its rows from cdsTarifa itself; no filter parameters are passed, so the
    // rows must already be loaded.
    rs.setDataSet(cdsTarifa);
    rs.Execute();
}

void TFRelTarifa::pagRelatorioStartButtonClick()
{
    imprimir(KRelTarifaSintetico);
}

void TFRelTarifa::pagRelatorioLastButtonClick()
{
    imprimir(KRelTarifaAnalitico);
}

TFRelTarifa* ExibirRelTarifa()
{
    return ShowForm<TFRelTarifa>(nullptr);
}
