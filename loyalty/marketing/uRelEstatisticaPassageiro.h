#pragma once

// "Relatório de estatísticas de dados de passageiros": per selling agency, the period's valid
// tickets and how many of their buyers gave a CPF, a phone, an e-mail and their combinations;
// from a row, the agency's tickets with the buyers' contact data ("Passagens") or the persons its
// users registered ("Novos cadastros"), each listing logged as a personal-data access.

#include "uBaseDemonstrativo.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwNavButton;
struct TParametrosEstatistica;

class TFRelEstatisticaPassageiro : public TFBaseDemonstrativo {
    Q_OBJECT
public:
    explicit TFRelEstatisticaPassageiro(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyClientDataSet* cdsListagem = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyGridComandos* popDados = nullptr;
    TKywwNavButton* navPassagens = nullptr;
    TKywwNavButton* navNovosCadastros = nullptr;

    void edtAgencia_CodigoValidate();
    void edtUF_SiglaValidate();
    // The listing of the selected row's agency, its access-log row, then the viewer; false when
    // there is no row.
    bool Listar(bool NovosCadastros);

protected:
    void EntrarResultado(WizardPage* Pagina) override;
    void FormShow() override;

private:
    QString TextoPeriodo() const;
    TKyDataSource* dtsDados = nullptr;
};

TFRelEstatisticaPassageiro* ExibirRelEstatisticaPassageiro();
