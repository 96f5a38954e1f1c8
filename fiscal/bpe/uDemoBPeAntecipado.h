#pragma once

// "Demonstrativo de BP-e emitido antecipado": the BP-e tickets issued from a voucher before the
// passenger boarded, by company, agency (or a list of agencies), state and sale period, with their
// value totalled; each opened in the ticket detail, the grid exported.

#include "uBaseAssMap.h"

#include <memory>

class QMenu;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFDemoBPeAntecipado : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoBPeAntecipado(QWidget* AOwner = nullptr);
    ~TFDemoBPeAntecipado() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtUF = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;

    WizardPage* pagAgencias = nullptr;
    TKyClientDataSet* cdsAgencia = nullptr;
    TKyDataSource* dtsAgencia = nullptr;
    TKywwDBNavigator* navAgencia = nullptr;
    TKyDBGrid* grdAgencia = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyDBGridFooter* grdResultadoRodape = nullptr;
    TKywwNavButton* navResultadoDetalhes = nullptr;
    QMenu* popResultado = nullptr;

    TKyClientDataSet* Resultado() const { return FResultado.get(); }
    void Executar();
    void Exportar();
    void Detalhes();
    void navAgenciaNovaClick();
    void navAgenciaUFClick();
    void navAgenciaGrupoClick();
    void navAgenciaLimparClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::unique_ptr<TKyClientDataSet> FResultado;
};

TFDemoBPeAntecipado* ExibirDemoBPeAntecipado();
