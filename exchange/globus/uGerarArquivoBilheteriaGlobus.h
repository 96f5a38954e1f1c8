#pragma once

// "Geração de arquivos da bilheteria": a company, an optional agency, a period and the layout
// (the ticket-office file or the other revenue), the rows previewed, and the file written into a
// chosen folder.

#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFGerarArquivoBilheteriaGlobus : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFGerarArquivoBilheteriaGlobus(QWidget* AOwner = nullptr);

    WizardPage* pagDemo = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyRadioGroup* rdgTipo = nullptr;
    TKywwDBNavigator* navPassagem = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDataSource* dtsDados = nullptr;

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The parameters page's checks in order, each raised on its control.
    void ValidarParametros();
    // The rows of the chosen layout into cdsDados, under the wait and progress windows.
    void Preparar();
    void edtEmpresa_CodigoValidate();
    void edtEmpresa_CodigoButtonClick();
    void edtAgencia_CodigoValidate();
    void edtAgencia_CodigoButtonClick();
    void navPassagemDetalhesClick();
    // "&Gerar": the question, the lines, the folder, the file and its message.
    void pagDemoFinishButtonClick();

private:
    TKyEventos FEventos; // the last member
};

TFGerarArquivoBilheteriaGlobus* ExibirGerarArquivoBilheteriaGlobus();
