#pragma once

// "Relatório demonstrativo de BP-e": the BP-e documents of a period by emission or boarding date,
// per document or per issuer and situation, filtered by issuer, state, key, agency, CST and ticket
// types; the numbers checked for gaps, a row's ticket opened in the ticket detail, the grid exported.

#include "DemonstrativoBPe.h"
#include "uBaseAssMap.h"

#include <memory>

class QAction;
class QMenu;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelDemoBPe : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelDemoBPe(QWidget* AOwner = nullptr);
    ~TFRelDemoBPe() override;

    TKyRadioGroup* rgpTipoPeriodo = nullptr;
    TKyRadioGroup* rgpTipoVisualizacao = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyEdit* edtCNPJ = nullptr;
    TKyComboBox* cbxUF = nullptr;
    TKyEdit* edtChaveAcesso = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyEdit* edtCST = nullptr;
    TKyCheckBox* ckbDivergencia = nullptr;

    WizardPage* pagTipoBilhete = nullptr;
    TKyClientDataSet* cdsTipoBilhete = nullptr;
    TKyDataSource* dtsTipoBilhete = nullptr;
    TKywwDBNavigator* navTipoBilhete = nullptr;
    TKywwNavButton* navTipoBilheteNova = nullptr;
    TKywwNavButton* navTipoBilheteLimpar = nullptr;
    TKyDBGrid* grdTipoBilhete = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKywwDBNavigator* navResultado = nullptr;
    TKywwNavButton* navResultadoDetalhes = nullptr;
    TKywwNavButton* navResultadoConsultarNumeros = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyDBGridFooter* grdResultadoRodape = nullptr;
    QMenu* popResultado = nullptr;
    QAction* mniExportar = nullptr;

    TKyClientDataSet* Resultado() const { return FResultado.get(); }
    TParametrosDemoBPe Parametros() const;
    void Executar();
    void Exportar();
    void ConsultarNumeros();
    void navResultadoDetalhesClick();
    void navTipoBilheteNovaClick();
    void navTipoBilheteLimparClick();
    void VerificarCNPJ();
    void edtAgencia_CodigoValidate();
    void edtAgencia_CodigoButtonClick();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void PrepararTiposBilhete();

    std::unique_ptr<TKyClientDataSet> FResultado;
    TParametrosDemoBPe FUltimos;
};

TFRelDemoBPe* ExibirRelDemoBPe();
