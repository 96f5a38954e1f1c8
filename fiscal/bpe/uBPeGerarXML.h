#pragma once

// "Gerar XML": the stored XML of one issuer's BP-e documents of a period written into a folder
// tree by CNPJ, state code and situation, for the bookkeeping.

#include "ExportacaoXmlBPe.h"
#include "uBaseDlg.h"

class TKyComboBox;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBDateTimePicker;

class TFBPeGerarXML : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFBPeGerarXML(QWidget* AOwner = nullptr);

    TKyRadioGroup* rgpTipoPeriodo = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyEdit* edtChaveAcesso = nullptr;
    TKyEdit* edtCNPJ = nullptr;
    TKyComboBox* cbxUF = nullptr;

    TParametrosXmlBPe Parametros() const;
    void VerificarCNPJ();
    void TipoPeriodoChange();
    // The checks, the folder, both steps or the boarding one, "Operação concluída".
    void Gerar();
};

TFBPeGerarXML* ExibirBPeGerarXML();
