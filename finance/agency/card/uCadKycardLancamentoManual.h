#pragma once

// "Lançamento manual de valores junto a Kycard": a value an agency with a card link owes or is owed
// outside the sales, confirmed (F9) with the user's password into one card transaction, and locked
// for good after it.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;

class TFCadKycardLancamentoManual : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadKycardLancamentoManual(QWidget* AOwner = nullptr);
    void Preparar() override;
    void VerificarAlterar() override;
    void navMestreLocalizarClick();
    void edtAgencia_CodigoButtonClick();
    // A typed agency code: refused without a card link before the fields are filled.
    void AgenciaSetText(const QString& Codigo);
    void mniConfirmarClick();

    TKyDBEdit* edtObs = nullptr;
    TKyDBComboEdit* edtAgencia_Codigo = nullptr;
    TKyDBEdit* edtAgencia_Nome = nullptr;
    TKyDBEdit* edtValor = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtDataHoraRegistro = nullptr;
    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBEdit* edtUsuario_Nome = nullptr;
    QAction* mniConfirmar = nullptr;

protected:
    void FormCreate() override;

private:
    int Atual() const;

    TDateTime FAbertura;
    int FAgencia_Id = 0;
    TKyEventos FEventosLancamento; // the last member
};

TFCadKycardLancamentoManual* ExibirCadKycardLancamentoManual();
