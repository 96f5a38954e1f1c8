#pragma once

// "Processamento de passagens requisitada": the requisitioned tickets of the legacy ticket record
// of a sale period that never reached the requisitioned-ticket table, recorded there inside a
// requisition the user picks (GeracaoRequisicao.h).

#include "GeracaoRequisicao.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFPassRequisitadaProcessar : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFPassRequisitadaProcessar(QWidget* AOwner = nullptr);

    WizardPage* pagPassagens = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyDataSource* dtsPassagens = nullptr;
    TKyDBGrid* grdPassagens = nullptr;

    TKyZReadOnlyQuery* Passagens() const { return FPassagens.get(); }

    TFiltroProcessamento Filtro() const;
    // The tickets of the filter behind the wait window, on the read connection.
    void Listar();
    // The legacy tickets of the rows the user selected (the current one when none is).
    QList<int> Selecionadas() const;
    void btnProcessarClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::unique_ptr<TKyZReadOnlyQuery> FPassagens;
};

// A new screen each time.
TFPassRequisitadaProcessar* AbrirPassRequisitadaProcessar();
