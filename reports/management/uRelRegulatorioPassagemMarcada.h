#pragma once

// "Relatório regulatório de passagens marcadas": the booked-ticket list of the chosen ticket types
// with what a regulator asks for, the BP-e access key and its consultation link per boarding
// state, the line's granting authority and the passenger's document, telephone and CPF.

#include "PassagemMarcada.h"
#include "uBaseAssMap.h"

class QAction;
class QMenu;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyRadioGroup;
class TKywwNavButton;
class TPrincipalRelPassagem;

class TFRelRegulatorioPassagemMarcada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelRegulatorioPassagemMarcada(QWidget* AOwner = nullptr);
    ~TFRelRegulatorioPassagemMarcada() override;

    TPrincipalRelPassagem* Principal = nullptr;
    TKyRadioGroup* radAgruparPor = nullptr;
    WizardPage* pagBilhetes = nullptr;
    TKyClientDataSet* cdsTiposBilhetes = nullptr;
    TKyDBGrid* grdTiposBilhetes = nullptr;
    WizardPage* pagPassagem = nullptr;
    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKyDBGridFooter* grdPassagemRodape = nullptr;
    TKywwNavButton* navPassagemAtualizar = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    TKywwNavButton* navPassagemImprimir = nullptr;
    TKywwNavButton* navPassagemExportar = nullptr;
    TKywwNavButton* navPassagemBPe = nullptr;
    QMenu* popPassagem = nullptr;
    QAction* mniExportar = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // The ticket-type list, preloaded from the settings.
    void Preparar();
    // One type by its code (zero-filled to 2): "Tipo de bilhete não cadastrado ou inválido %s".
    void AdicionarTipoBilhete(const QString& Codigo);
    TParametrosPassagemMarcada Parametros();
    void CarregarPassagens();
    void navPassagemBPeClick();
};

TFRelRegulatorioPassagemMarcada* ExibirRelRegulatorioPassagemMarcada();

// The codes of "TiposDeBilhetesRelatorioRegulatorio": split at commas and blanks.
QStringList CodigosTiposBilhete(const QString& Valor);
