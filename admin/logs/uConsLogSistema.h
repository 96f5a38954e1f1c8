#pragma once

// The system log of notable events: the rows of a period, of a system and operation, holding a
// text, or of the users registered at a section or under an administrative section; the result
// in a grid with the whole text of the current row below it.

#include "uBaseAssMap.h"

#include <memory>

class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboBox;
class TKyDBGrid;
class TKywwDBDateTimePicker;
class TKyZReadOnlyQuery;

class TFConsLogSistema : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsLogSistema(QWidget* AOwner = nullptr);
    ~TFConsLogSistema() override;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyDBComboBox* cbxSistema = nullptr;
    TKyDBComboBox* cbxOperacao = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;

    TKyZReadOnlyQuery* qryResultado() const { return m_resultado.get(); }

    void Preparar() override;
    // The period checked, then the search; an empty result keeps the parameters page.
    void Buscar();
    void edtSeccionamento_CodigoButtonClick();
    void edtSeccionamentoAdm_CodigoButtonClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    std::unique_ptr<TKyZReadOnlyQuery> m_resultado;
};

TFConsLogSistema* ExibirConsLogSistema();
