#pragma once

// The computed fare table of one line and vehicle type on an operation date: every itinerary
// grouped by origin, with the comparative figures (computed fare, net fare, difference) and the
// agency figures (fare, fees, add-ons, discounts, total) of the outbound direction, the return or
// both; the optional columns follow the check boxes. Rebuilt on every move to the result page.

#include "RelatoriosTarifa.h"
#include "uBaseTarifaLinha.h"

#include <QColor>

class QGroupBox;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBDateTimePicker;

// How a cell of the result is drawn: break rows in bold, the first direction's columns in blue
// ("Ida", "Ambos") or green ("Volta"), the second direction's in green.
struct TEstiloCelulaTabela {
    bool Negrito = false;
    QColor Cor; // invalid: the grid's own
};
TEstiloCelulaTabela EstiloCelulaTabela(bool Quebra, const QString& Campo, TSentidoTabela Sentido);

class TFConsTabelaTarifa : public TFBaseTarifaLinha {
    Q_OBJECT
public:
    explicit TFConsTabelaTarifa(QWidget* AOwner = nullptr);

    TKywwDBDateTimePicker* edtDataOperacao = nullptr;
    TKyComboBox* cbxTipoConsulta = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    QGroupBox* grbCampos = nullptr;
    TKyCheckBox* chkKilometragem = nullptr;
    TKyCheckBox* chkItinerarioRecurso = nullptr;
    TKyCheckBox* chkDiferencaTarifa = nullptr;
    TKyCheckBox* chkTaxaEmbarque = nullptr;
    TKyCheckBox* chkSeguro = nullptr;
    TKyCheckBox* chkAdicionais = nullptr;
    TKyCheckBox* chkDescontoEfetivo = nullptr;
    TKyCheckBox* chkTotal = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;

    // Creates cdsResultado.
    void Preparar() override;
    TParamTabelaTarifa Parametros() const;

    void cbxTipoConsultaChange();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void CarregarTabela();
    // The columns of the query type, the direction and the ticked options.
    void AjustarColunas();

protected:
    void FormCreate() override;
    void FormShow() override;
};

TFConsTabelaTarifa* ExibirConsTabelaTarifa();
