#pragma once

// The integrated transport systems: the participating companies with their share and commission
// (for a commission by state, the states that count), the itineraries the system covers with the
// lines that serve each and the periods in which a line belongs to it, and the users who may work
// with it. The form opens empty; Localizar picks a system.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadSistemaIntegrado : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadSistemaIntegrado(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagEmpresa = nullptr;
    WizardPage* pagItinerario = nullptr;
    WizardPage* pagUsuario = nullptr;
    TKyZDataSet* dsEmpresa = nullptr;
    TKyDataSource* dtsEmpresa = nullptr;
    TKyZDataSet* dsComissaoUF = nullptr;
    TKyDataSource* dtsComissaoUF = nullptr;
    TKyZDataSet* dsItinerario = nullptr;
    TKyDataSource* dtsItinerario = nullptr;
    TKyZDataSet* dsLinha = nullptr;
    TKyDataSource* dtsLinha = nullptr;
    TKyZDataSet* dsUsuario = nullptr;
    TKyDataSource* dtsUsuario = nullptr;
    TKyDBGrid* grdEmpresa = nullptr;
    TKyDBGrid* grdComissaoUF = nullptr;
    TKyDBGrid* grdItinerario = nullptr;
    TKyDBGrid* grdLinha = nullptr;
    TKyDBGrid* GridUsuarios = nullptr;
    TKywwNavButton* navItinerarioLinha = nullptr;
    TKywwNavButton* navLinhaTodas = nullptr;
    TKywwNavButton* navLinhaVigencia = nullptr;
    TKywwNavButton* navLinhaCompVigencia = nullptr;

    // The current company's commission is by state (its state list is editable).
    bool ComissaoPorUF() const;

    void navMestreLocalizarClick();
    void navItinerarioLinhaClick();
    void navLinhaTodasClick();
    void navLinhaVigenciaClick();
    void navLinhaCompVigenciaClick();
    void grdEmpresaEditButtonClick();
    void grdComissaoUFEditButtonClick();
    void grdItinerarioEditButtonClick();
    void grdLinhaEditButtonClick();
    void GridUsuariosEditButtonClick();

protected:
    void FormCreate() override;

private:
    void HabilitarBotoes();
    // The current row's id of a dataset (0 without one, or while it is being inserted).
    static int Atual(const TKyZDataSet* DS);
};

TFCadSistemaIntegrado* ExibirCadSistemaIntegrado();
