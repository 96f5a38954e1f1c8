#pragma once

// "Relatório de reservas marcadas": the open reservations per departure of a line or of a granting
// authority's lines over a range of dates, against the seats; printed as stored report 172 and
// exported to a spreadsheet. Opened by name.

#include "RelReservaMarcada.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;

class TFRelReservaMarcada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelReservaMarcada(QWidget* AOwner = nullptr);
    ~TFRelReservaMarcada() override;

    TKyEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtHorario = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyEdit* edtDataViagemInicial = nullptr;
    TKyEdit* edtDataViagemFinal = nullptr;
    WizardPage* pagResult = nullptr;
    TKyClientDataSet* cdsConsulta = nullptr;
    TKyDBGrid* grdConsulta = nullptr;
    TKywwNavButton* btnExportar = nullptr;
    TKywwNavButton* btnImprimir = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosReservaMarcada Parametros() const;
    void btnImprimirClick();
    void btnExportarClick();

private:
    TKyDataSource* dtsConsulta = nullptr;
};

TFRelReservaMarcada* ExibirRelReservaMarcada();
