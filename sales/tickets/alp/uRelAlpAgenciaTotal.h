#pragma once

// "Relatório de ALP por agência": the vouchers of an issue-date range totalled per issuing agency
// (count, cash, tickets, expense, discount and total), for one agency or all, refunded ones shown
// or not, all or confirmed ones only. Read on the read connection.

#include "AlpDialogosDados.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBGrid;
class TKywwDBDateTimePicker;

class TFRelAlpAgenciaTotal : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelAlpAgenciaTotal(QWidget* AOwner = nullptr);
    ~TFRelAlpAgenciaTotal() override;

    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBComboEdit* edtAgencia_Codigo = nullptr;
    TKywwDBDateTimePicker* dtpDataInicial = nullptr;
    TKywwDBDateTimePicker* dtpDataFinal = nullptr;
    TKyDBGrid* grdResultado = nullptr;

    // The parameters (today's range, every agency, refunded vouchers left out, all situations)
    // and the empty result.
    void Preparar() override;
    // The agency code typed: digits zero-filled to four; blank clears the name; a code without
    // section is refused.
    void AgenciaSetText(const QString& Texto);
    void edtAgencia_CodigoButtonClick();
    // The parameters as the statement takes them, after their checks (raised on their controls).
    TFiltroAlpAgenciaTotal Filtro();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
};

TFRelAlpAgenciaTotal* ExibirRelAlpAgenciaTotal();
