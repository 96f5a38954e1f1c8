#pragma once

// "Cadastro Liberação de Série - App Embarcado": the series ranges (900 to 999) released to the
// on-board sales application per line and issuing CNPJ, and per CNPJ the series in use with their
// last numbers. A line and CNPJ take one release; a release without a CNPJ is no duplicate.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadSerieEmbarcado : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadSerieEmbarcado(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();
    void edtLinha_CodigoButtonClick();
    void edtUF_SiglaButtonClick();
    // The CNPJ choice: a CNPJ released elsewhere already is refused.
    void edtCNPJButtonClick();
    // Before a release is posted, in order: the duplicate, then the two ends of the range; each
    // informs and abandons the post silently.
    void dsMestreBeforePost();

    WizardPage* pagSeries = nullptr;
    TKyZDataSet* dsItens = nullptr;
    TKyDataSource* dtsItens = nullptr;
    TKyDBGrid* grdItens = nullptr;

protected:
    void FormCreate() override;

private:
    // True (after the information) when another release has the record's line and CNPJ.
    bool duplicada(bool Travar);
};

// Shows the registry modally and frees it when it closes.
void ExibirCadSerieEmbarcado();
