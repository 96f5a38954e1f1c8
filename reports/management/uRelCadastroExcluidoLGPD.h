#pragma once

// "Relatório de cadastros excluídos por solicitação do cliente - LGPD": the registrations deleted
// at the customer's request in a period, by system, age, gender, locality and state, each shown
// only by its moment, system and the person's age, gender, locality and state
// (CadastroExcluidoLGPD.h). It identifies nobody, so it writes no personal-data log entry.

#include "CadastroExcluidoLGPD.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;

class TFRelCadastroExcluidoLGPD : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelCadastroExcluidoLGPD(QWidget* AOwner = nullptr);
    ~TFRelCadastroExcluidoLGPD() override;

    TKyComboBox* cbxSistema = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyEdit* edtIdadeDaPessoa = nullptr;
    TKyComboBox* cbxGenero = nullptr;
    TKyComboEdit* edtLocalidade_Id = nullptr;
    TKyEdit* edtLocalidade_Nome = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* cxGrid1 = nullptr;
    TKyGridComandos* popResultado = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TFiltroCadastroExcluido Filtro() const;
    // The period's checks, then the result afresh; "Nenhum registro disponível para esta operação."
    // when nothing comes.
    void VerificarPeriodo();
    void Carregar();

private:
    // The state edit follows a locality that names its state.
    void travarUF(bool Travar);
};

TFRelCadastroExcluidoLGPD* ExibirRelCadastroExcluidoLGPD();
