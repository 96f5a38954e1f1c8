#pragma once

// The report of the personal-data access log for audits: the rows of a registration period, of a
// person, system and operation, limited to a list of agencies added one by one, by state or by
// group (a CEEM's poles or a section group); the result in a grid that copies, counts and exports.

#include "uBaseAssMap.h"

#include <memory>

class QAction;
class QMenu;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboBox;
class TKyDBGrid;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelLogSistemaLGPD : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelLogSistemaLGPD(QWidget* AOwner = nullptr);
    ~TFRelLogSistemaLGPD() override;

    WizardPage* pagAgencias = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyClientDataSet* cdsAgencia = nullptr;
    TKyDataSource* dtsAgencia = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdAgencia = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBNavigator* navAgencia = nullptr;
    TKywwNavButton* navNova = nullptr;
    TKywwNavButton* navUF = nullptr;
    TKywwNavButton* navGrupo = nullptr;
    TKywwNavButton* navLimpar = nullptr;
    QMenu* popResultado = nullptr;
    QAction* mniExportar = nullptr;

    TKyClientDataSet* cdsResultado() const { return m_resultado.get(); }

    void Preparar() override;
    // The period checked, then the report; an empty one keeps the page being left.
    void Buscar();
    void edtPessoa_IdButtonClick();
    void navNovaClick();
    void grdAgenciaEditButtonClick();
    void navUFClick();
    void navGrupoClick();
    void navLimparClick();
    void mniExportarClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    std::unique_ptr<TKyClientDataSet> m_resultado;
};

TFRelLogSistemaLGPD* ExibirRelLogSistemaLGPD();
