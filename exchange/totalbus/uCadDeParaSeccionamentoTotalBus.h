#pragma once

// "Tabela De-Para QBX x TotalBus ( Seccionamentos )": each section of the system paired with the
// identifier of the same stop on the TotalBus sales platform, and whether its schedules may be
// consulted there. The screen opens empty until a search or a new row.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TKyDBCheckBox;
class TKyDBComboEdit;
class TKyDBEdit;

class TFCadDeParaSeccionamentoTotalBus : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadDeParaSeccionamentoTotalBus(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();
    void edtSeccionamento_CodigoButtonClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtSeccionamentoTotalBus_Id = nullptr;
    TKyDBComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyDBEdit* edtSeccionamento_Nome = nullptr;
    TKyDBCheckBox* chkConsultarTotalBus = nullptr;

protected:
    void FormCreate() override;

private:
    TKyEventos FEventos; // the last member
};

TFCadDeParaSeccionamentoTotalBus* ExibirCadDeParaSeccionamentoTotalBus();
