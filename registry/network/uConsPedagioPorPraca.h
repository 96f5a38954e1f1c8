#pragma once

// The plazas allocated along one line in one direction, in the order of the line's kilometres that
// way, with the value each charges today and their total. The result lives while its page is
// shown: leaving the page empties it, entering it reads it again from the parameters.

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;

class TFConsPedagioPorPraca : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsPedagioPorPraca(QWidget* AOwner = nullptr);

    // Creates the result set.
    void Preparar() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    WizardPage* pagPedagio = nullptr;
    TKyDBGrid* grdPedagio = nullptr;
    TKyDBGridFooter* grdPedagioRodape = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDataSource* dtsDados = nullptr;
    // The line the edit names (0 when no line has its code), set by the look-up and the search.
    int FLinha_Id = 0;

    void edtLinha_CodigoValidate();
    void edtLinha_CodigoButtonClick();
    // "Favor informar os dados da linha", "Favor informar o sentido".
    void ValidarParametros();
    void CarregarDados();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

TFConsPedagioPorPraca* ExibirConsPedagioPorPraca();
