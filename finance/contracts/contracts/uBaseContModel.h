#pragma once

// The contract screen with the contract's text: the page "Contrato" with the template of the
// contract's type, "&Mesclar" (the text merged from it, MesclaContrato.h), "&Imprimir" and the text
// shown read-only from its stored RTF. A contract is approved only with a text.

#include "uBaseCont.h"

class QPagedPaintDevice;
class TKyButton;
class TKyComboEdit;
class TKyEdit;
class TKywwDBRichEdit;

class TFBaseContModel : public TFBaseCont {
    Q_OBJECT
public:
    explicit TFBaseContModel(QWidget* AOwner = nullptr);

    WizardPage* pagContrato = nullptr;
    TKyComboEdit* edtModeloContrato_Id = nullptr;
    TKyEdit* edtModeloContrato_Descricao = nullptr;
    TKyButton* btnMesclar = nullptr;
    TKyButton* btnImprimir = nullptr;
    TKywwDBRichEdit* rchContrato = nullptr;

    // The contract's charter row is a courtesy (as the last merge read it).
    bool Cortesia = false;

    void mniAprovarContratoClick() override;
    void edtModeloContrato_IdButtonClick();
    void edtModeloContrato_IdValidate();
    void btnMesclarClick();
    void btnImprimirClick();
    // The merge, asking first over a text the contract already has.
    void AtualizarTexto();
    // The template merged into the contract's text, saved (the pending check runs).
    void MesclarModelo();
    QString TextoLista(int Tipo);
    // The contract's text printed on the device.
    void ImprimirContrato(QPagedPaintDevice& Dispositivo);
};
