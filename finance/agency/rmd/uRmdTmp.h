#pragma once

// "Digitação de RMD": the typed RMDs (a company, an emission date and a line type with the amounts
// the user types) and their ranges of normal or cancelled numbers, entered by hand or imported
// from the generated RMDs; printed through the stored reports of typed RMDs.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QAction;
class TKyDBGrid;

class TFRmdTmp : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFRmdTmp(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagItem = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKywwNavButton* navItemLocalizarPassagem = nullptr;
    QAction* mniHistorico = nullptr;
    QAction* mniEsteRmd = nullptr;
    QAction* mniVariosRmd = nullptr;
    QAction* mniImportarRmd = nullptr;

    void edtEmpresa_CodigoButtonClick();
    void edtAgencia_CodigoButtonClick();
    void LocalizarPassagem();
    void mniHistoricoClick();
    void mniEsteRmdClick();
    void mniVariosRmdClick();
    void mniImportarRmdClick();

protected:
    void FormCreate() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void AssistenteActivePageChanged() override;

private:
    int rmdAtual() const;
    void dsItemBeforePost();

    QString FUltimoModelo;
    QString FUltimaSerie;
    TKyEventos FEventos; // the last member
};

TFRmdTmp* ExibirRmdTmp();
