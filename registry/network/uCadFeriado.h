#pragma once

// Holidays, the calendar that sale checks, trip generation and frequencies consult: a fixed holiday
// falls on a day and month every year, a movable one on one date; either is national, or of the
// state given. The screen opens empty; Localizar finds a holiday.

#include "uBaseAssDB.h"

class TKyDBComboBox;
class TKyDBEdit;
class TKywwDBDateTimePicker;

class TFCadFeriado : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadFeriado(QWidget* AOwner = nullptr);

    void Preparar() override;
    // Day and month take input only for a fixed holiday, the date only for a movable one.
    void cbxTipoChange();
    void dtsMestreDataChange();
    // A fixed holiday needs its day and month and loses any date; a movable one the reverse.
    void dsMestreBeforePost();
    void edtUF_SiglaButtonClick();
    void navMestreLocalizarClick();

    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtDia = nullptr;
    TKyDBEdit* edtMes = nullptr;
    TKywwDBDateTimePicker* dtpDataMovel = nullptr;

protected:
    void FormCreate() override;

private:
    // Index 0 "Fixo", 1 "Móvel", -1 neither.
    void habilitarDatas(int Tipo);
};

TFCadFeriado* ExibirCadFeriado();
