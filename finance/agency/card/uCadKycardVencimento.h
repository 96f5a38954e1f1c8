#pragma once

// "Configurações de vencimentos junto a Kycard": per company and validity period, how many days
// after a sale day the money of each payment form falls due with the card product, edited while
// pending, confirmed (F9) with the user's password and opened again with "Voltar pendente".

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TKyDBComboEdit;
class TKyDBEdit;

class TFCadKycardVencimento : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadKycardVencimento(QWidget* AOwner = nullptr);
    void Preparar() override;
    void VerificarAlterar() override;
    void navMestreLocalizarClick();
    void edtEmpresa_CodigoButtonClick();
    void mniConfirmarClick();
    void mniVoltarPendenteClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBComboEdit* edtEmpresa_Codigo = nullptr;
    TKyDBEdit* edtEmpresa_NomeUsual = nullptr;
    TKyDBEdit* edtDataHoraRegistro = nullptr;
    TKyDBEdit* edtUsuario_Id = nullptr;
    TKyDBEdit* edtUsuario_Nome = nullptr;
    TKyDBEdit* edtQtdDiasDinheiro = nullptr;
    TKyDBEdit* edtQtdDiasCartaoCredito = nullptr;
    TKyDBEdit* edtQtdDiasCartaoDebito = nullptr;
    TKyDBEdit* edtDataVigenciaInicial = nullptr;
    TKyDBEdit* edtDataVigenciaFinal = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniVoltarPendente = nullptr;

protected:
    void FormCreate() override;

private:
    int Atual() const;

    TDateTime FAbertura;
    TKyEventos FEventosVencimento; // the last member
};

TFCadKycardVencimento* ExibirCadKycardVencimento();
