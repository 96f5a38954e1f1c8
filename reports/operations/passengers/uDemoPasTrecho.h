#pragma once

// "Demonstrativo de passagens por trecho": the parameters with the stretch filter, the RMD types,
// the area chart of the passengers on board per stretch, the stretch and itinerary summaries
// (printed through stored reports 156 and 157) and the count per type. The reading is
// DemoPasTrecho.h.

#include "DemoPasTrecho.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QAreaSeries;
class QGraphicsSimpleTextItem;
class TKyCheckBox;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;
class TPaginaTipoRmd;

class TFDemoPasTrecho : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPasTrecho(QWidget* AOwner = nullptr);

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_DataSaidaInicial = nullptr;
    TKyEdit* edtViagem_DataSaidaFinal = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyComboEdit* edtSeccInicial_Codigo = nullptr;
    TKyEdit* edtSeccInicial_Nome = nullptr;
    TKyComboEdit* edtSeccFinal_Codigo = nullptr;
    TKyEdit* edtSeccFinal_Nome = nullptr;

    TPaginaTipoRmd* TiposRmd = nullptr;
    WizardPage* pagTipoRmd = nullptr;
    WizardPage* pagGraficoPasTrecho = nullptr;
    QChartView* GraficoPasTrecho = nullptr;
    QLineSeries* GraficoSerie = nullptr;
    QAreaSeries* GraficoArea = nullptr;
    TKyCheckBox* chkGraficoKmTrecho = nullptr;
    TKyLabel* pnlGraficoTrecho = nullptr;
    TKyLabel* pnlGraficoQtdPassagem = nullptr;
    WizardPage* pagResumoPasTrecho = nullptr;
    TKyClientDataSet* cdsResumoPasTrecho = nullptr;
    TKyDBGrid* grdPasRelTrecho = nullptr;
    WizardPage* pagResumoPasItinerario = nullptr;
    TKyClientDataSet* cdsResumoPasItinerario = nullptr;
    TKyDBGrid* grdResumoPorItinerario = nullptr;
    WizardPage* pagResumoPasTipo = nullptr;
    TKyDBGrid* grdResumoPasTipo = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Esc closes the form.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HabilitarPaginas() override;

    void ValidarParametros();
    TParametrosPasTrecho Parametros() const;
    // The chart's series from the stretch rows, and the marks when "Exibir km" is checked.
    void MontarGrafico();
    void MostrarMarcas();
    // The stretch of the point under the mouse in the two panels (index -1: cleared).
    void MostrarTrecho(int Indice);
    // The stretch of a clicked point in the record viewer.
    void ExibirTrecho(int Indice);
    // Stored report 156 (stretches) or 157 (itinerary) from its list.
    void Imprimir(int Relatorio, TKyClientDataSet* Lista);
    // The points' index under a position of the chart view (-1 for none).
    int PontoEm(const QPointF& Posicao) const;

private:
    bool FechadoTrecho = true, FechadoItinerario = true;
    std::unique_ptr<TKyZReadOnlyQuery> QResumoPasTipo;
    TKyDataSource* dtsResumoPasTrecho = nullptr;
    TKyDataSource* dtsResumoPasItinerario = nullptr;
    TKyDataSource* dtsResumoPasTipo = nullptr;
    std::vector<QGraphicsSimpleTextItem*> FMarcas;
    TKyEventos FEventos;
};

TFDemoPasTrecho* ExibirDemoPasTrecho();
// Pre-filled with a departure and a period, on the chart, modal; RMD types copied when given.
void AbrirDemoPasTrecho(const QString& Linha_Codigo, const QString& Sentido, TDateTime HoraSaida,
                        TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, TKyClientDataSet* TiposRmd = nullptr);
void RegistrarDemoPasTrecho();
