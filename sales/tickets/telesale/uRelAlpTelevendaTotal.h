#pragma once

// "Relatório de totalização de Televendas": the confirmed tele-sales of an operation-date range
// with the value sold, the counter-entry and the value issued, their totals, and report 153 over
// the rows on screen. The rows come from RelAlpTelevendaTotal; the screen only takes the
// parameters. Opened by ExibirRelAlpTelevendaTotal (one instance), registered by that name.

#include "RelAlpTelevendaTotal.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBGrid;
class TKywwDBDateTimePicker;

class TFRelAlpTelevendaTotal : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelAlpTelevendaTotal(QWidget* AOwner = nullptr);
    ~TFRelAlpTelevendaTotal() override;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyClientDataSet* cdsTotais = nullptr;
    TKyDataSource* dtsTotais = nullptr;
    TKywwDBDateTimePicker* edtDataEmissao_Inicial = nullptr;
    TKywwDBDateTimePicker* edtDataEmissao_Final = nullptr;
    TKyDBComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyDBGrid* grdResultado = nullptr;

    // The parameters (today's range, every agency, "Todas", refunded ones left out) and the
    // empty result.
    void Preparar() override;
    // The agency code typed: digits zero-filled to four; blank clears the name; a code without
    // section is refused.
    void AgenciaSetText(const QString& Texto);
    void edtAgenciaEmitente_CodigoButtonClick();
    // The parameters after their checks (raised on their controls).
    TFiltroAlpTelevendaTotal Filtro();
    // Entering the result page runs the query and shows the totals.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Report 153 over the rows on screen.
    void navResultadoImprimirClick();

protected:
    void FormCreate() override;
};

TFRelAlpTelevendaTotal* ExibirRelAlpTelevendaTotal();
// Registers the opener "ExibirRelAlpTelevendaTotal" (the tele-sale screen's report item).
void RegistrarRelAlpTelevendaTotal();
