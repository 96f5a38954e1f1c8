#pragma once

// "Relatório de segmentação de clientes": a period and an optional customer, then one row per
// customer and month with its share (Segmentacao.h); gender, age and address only for the user
// allowed to see personal data, each such load written to the personal-data access log. From a
// row: the person's record and the tickets of that month. Every call of the opener makes a new
// window.

#include "Segmentacao.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFSegmentacao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFSegmentacao(QWidget* AOwner = nullptr);
    ~TFSegmentacao() override;

    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtCliente_Codigo = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    WizardPage* pagDados = nullptr;
    TKyClientDataSet* cds = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKywwNavButton* navCadastro = nullptr;
    TKywwNavButton* navPassagens = nullptr;
    // The tickets last shown by "Passagens".
    std::unique_ptr<TKyZReadOnlyQuery> QPassagens;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosSegmentacao Parametros() const;
    void Carregar();
    void navCadastroClick();
    void navPassagensClick();

private:
    TKyDataSource* dts = nullptr;
};

TFSegmentacao* ExibirSegmentacao();
void RegistrarSegmentacao();
