#pragma once

// "Período sazonal": the yearly ranges of days commissions are tied to, edited while pending,
// confirmed (F9) with the user's password and opened again with "Voltar pendente".

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TCicloRegra;
class TKyDBComboBox;
class TKyDBEdit;

class TFCadPeriodoSazonal : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPeriodoSazonal(QWidget* AOwner = nullptr);
    void Preparar() override;
    void VerificarAlterar() override;
    TCicloRegra* Ciclo() const { return FCiclo; }
    void navMestreLocalizarClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBEdit* edtDiaInicial = nullptr;
    TKyDBEdit* edtDiaFinal = nullptr;
    TKyDBComboBox* cbxMesInicial = nullptr;
    TKyDBComboBox* cbxMesFinal = nullptr;

protected:
    void FormCreate() override;

private:
    TCicloRegra* FCiclo = nullptr;
    TKyEventos FEventosPeriodo; // the last member
};

TFCadPeriodoSazonal* ExibirCadPeriodoSazonal();
