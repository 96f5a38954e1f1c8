#pragma once

// "Passagem": an issued legacy ticket typed by its key and checked against the voucher's pending
// lines; OK hands the voucher, its line and the ticket back, and the caller stores the link.

#include "AlpDialogosDados.h"
#include "uBaseDlg.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBEdit;

class TFALPPassagemDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFALPPassagemDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyDBComboEdit* edtEmpresa_Codigo = nullptr;
    TKyDBEdit* edtModelo = nullptr;
    TKyDBEdit* edtSerie = nullptr;
    TKyDBEdit* edtNumero = nullptr;

    // In: the voucher; out, after OK: the voucher, its line and the ticket.
    TALPPassagem Dados;

    void edtEmpresa_CodigoButtonClick();
    // The blank and unknown fields, in the order of the page, each raised on its edit.
    void ValidarCampos();
    // The rights, the voucher's pending lines, then the ticket and its line, into Dados.
    void VerificarPassagem();
    void FormCloseQuery(bool& CanClose) override;
};

bool ExecutarALPPassagemDlg(TALPPassagem& Dados);
