#pragma once

// The back office's confirmation, block or cancellation of a benefit record (elderly, young
// person or pass): the record chosen by search on the first page, its situation history on the
// second, where "Novo" appends a situation through the situation dialog.

#include "SituacaoBeneficio.h"
#include "uBaseAssMap.h"

class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFSituacaoPessoaBeneficio : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFSituacaoPessoaBeneficio(QWidget* AOwner = nullptr);

    WizardPage* pagSituacao = nullptr;
    TKyComboBox* cmbxTipoBeneficio = nullptr;
    TKyComboEdit* edtReferencia_Id = nullptr;
    TKyEdit* edtReferencia_Nome = nullptr;
    TKyZReadOnlyQuery* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKywwNavButton* wwNavButton1 = nullptr; // "Novo"
    TKywwNavButton* wwNavButton6 = nullptr; // "Atualizar"

    TTipoBeneficio TipoBeneficio() const;
    // The person (elderly, young) or the pass chosen; 0 when none is.
    int Referencia_Id() const { return FReferencia_Id; }

    void Preparar() override;
    // Appends the situation to the chosen record.
    void IncluirSituacao(const QString& Situacao, const QString& Obs);
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void cmbxTipoBeneficioChange();
    void cmbxTipoBeneficioCloseUp();
    void edtReferencia_IdButtonClick();
    void dsSituacaoAfterOpen();
    void wwNavButton1Click();
    void wwNavButton6Click();

protected:
    void FormCreate() override;

private:
    void Escolher(int Id, const QString& Nome);

    int FReferencia_Id = 0;
};

TFSituacaoPessoaBeneficio* ExibirSituacaoPessoaBeneficio();
