#pragma once

// "Demonstrativo de passagem - Exportação Layout Escrita Fiscal": a company, a state and a sale
// period; the tickets listed with their ICMS and CFOP, the ticket detail of a row, and "Exportar
// TXT", the accounting software's file "UF-ddmmyy-ddmmyy.txt" in a folder the user picks.

#include "EscritaFiscal.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class QAction;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBNavigator;
class TKywwNavButton;

class TFDemoPasEscritaFiscal : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoPasEscritaFiscal(QWidget* AOwner = nullptr);
    ~TFDemoPasEscritaFiscal() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;

    WizardPage* pagDados = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKywwDBNavigator* navDados = nullptr;
    TKywwNavButton* navDadosDetalhes = nullptr;
    TKywwNavButton* navDadosResumo = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyDBGridFooter* cxGridDadosRodape = nullptr;
    TKyGridComandos* popDados = nullptr;
    QAction* mniExportarTXT = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void CriarCamposDados();
    void CarregarDados();
    void ValidarPeriodo();
    void navDadosDetalhesClick();
    void mniExportarTXTClick();

    TParametrosEscritaFiscal Parametros() const;

private:
    TKyDataSource* dtsDados = nullptr;
    // The parameters of the rows listed, which the export names its file after.
    TParametrosEscritaFiscal FCarregados;
    TKyEventos FEventos;
};

TFDemoPasEscritaFiscal* ExibirDemoPasEscritaFiscal();
