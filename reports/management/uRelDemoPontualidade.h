#pragma once

// "Demonstrativo de pontualidade" of the operational reports: the vehicle-in-transit records
// registered in at most 31 days, optionally of one line, planned and recorded times side by side
// (Pontualidade.h), the result grid with its menu, and "Imprimir" through the template
// DEMONSTRATIVO_PONTUALIDADEB2E.json of the templates' folder.

#include "DateTime.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class ReportTemplate;
struct TParametrosRelPontualidade;

class TFRelDemoPontualidade : public TFBaseAssMap {
    Q_OBJECT
public:
    static constexpr const char* SModelo = "DEMONSTRATIVO_PONTUALIDADEB2E.json";

    // Hoje: the workstation's day the period defaults to (the last 30 days).
    explicit TFRelDemoPontualidade(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKywwDBDateTimePicker* edtData_Inicial = nullptr;
    TKywwDBDateTimePicker* edtData_Final = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyGridComandos* popDados = nullptr;
    TKyClientDataSet* cdsDados = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarParametros();
    TParametrosRelPontualidade Parametros() const;
    void CarregarDados();
    // The template loaded with the result and its memos; false, with the message shown, when the
    // file is not in the templates' folder.
    bool PrepararModelo(ReportTemplate& Modelo);
    void Imprimir();

private:
    TKyDataSource* dtsDados = nullptr;
};

TFRelDemoPontualidade* ExibirRelDemoPontualidade();
