#pragma once

// "Demonstrativo de indicadores da agência digital": per attendant of the digital agency, the
// period's notifications of each kind turned into confirmed tele-sales with their revenue and
// return share ("Televendas", with the attendant's tele-sales listed by "Listar"), and how the
// attendants' seat reservations ended ("Reservas").

#include "uBaseDemonstrativo.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFAgenciaDigitalIndicadores : public TFBaseDemonstrativo {
    Q_OBJECT
public:
    explicit TFAgenciaDigitalIndicadores(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAtendente_Codigo = nullptr;
    TKyEdit* edtAtendente_Nome = nullptr;
    TKyComboBox* cbxTipoEvento = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    WizardPage* pagTelevendas = nullptr;
    WizardPage* pagReservas = nullptr;
    TKyClientDataSet* cdsTelevendas = nullptr;
    TKyClientDataSet* cdsReservas = nullptr;
    TKyClientDataSet* cdsListar = nullptr;
    TKyDBGrid* cxGridTelevendas = nullptr;
    TKyDBGrid* cxGridReservas = nullptr;
    TKyDBGridFooter* cxGridTelevendasRodape = nullptr;
    TKyDBGridFooter* cxGridReservasRodape = nullptr;
    TKyGridComandos* popTelevendas = nullptr;
    TKyGridComandos* popReservas = nullptr;
    TKywwNavButton* navTelevendasListar = nullptr;
    TKywwNavButton* navTelevendasExportar = nullptr;
    TKywwNavButton* navTelevendasAtualizar = nullptr;
    TKywwNavButton* navReservasExportar = nullptr;
    TKywwNavButton* navReservasAtualizar = nullptr;

    void edtAtendente_CodigoButtonClick();
    void edtAtendente_CodigoValidate();
    void CarregarTelevendas();
    void CarregarReservas();
    void navTelevendasListarClick();

protected:
    void EntrarResultado(WizardPage* Pagina) override;

private:
    TKyDataSource* dtsTelevendas = nullptr;
    TKyDataSource* dtsReservas = nullptr;
};

TFAgenciaDigitalIndicadores* ExibirAgenciaDigitalIndicadores();
