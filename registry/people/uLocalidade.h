#pragma once

// The localities (municipalities, districts, villages and administrative regions) with their own
// postcodes, alternative names and postcode ranges, and the time zone of every locality of a state
// set at once.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QAction;
class SqlConnection;
class TKyDBCheckBox;
class TKyDBGrid;

class TFLocalidade : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFLocalidade(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The base rule, and the postcode page only while the locality is not coded at street level.
    void HabilitarPaginas() override;

    void navMestreLocalizarClick();
    void edtUF_SiglaButtonClick();
    void edtSubordinacao_IdButtonClick();
    // Asks for a state and a time zone and gives it to all the state's localities.
    void mniFusoHorarioClick();

    WizardPage* pagCEP = nullptr;
    WizardPage* pagNomes = nullptr;
    WizardPage* pagFaixaCEP = nullptr;
    TKyZDataSet* dsCEP = nullptr;
    TKyDataSource* dtsCEP = nullptr;
    TKyZDataSet* dsNomes = nullptr;
    TKyDataSource* dtsNomes = nullptr;
    TKyZDataSet* dsFaixaCEP = nullptr;
    TKyDataSource* dtsFaixaCEP = nullptr;
    TKyDBCheckBox* chkTipoCep = nullptr;
    TKyDBGrid* grdNomes = nullptr;
    QAction* mniFusoHorario = nullptr;

protected:
    void FormCreate() override;

private:
    TKyEventos FEventos; // the last member
};

TFLocalidade* ExibirLocalidade();

// Gives every locality of the state the time zone (signed minutes) in one transaction: one UPDATE
// with the audit rows of the localities it changes. Returns how many it changed.
int AlterarFusoHorarioUF(SqlConnection& Conexao, int UF_Id, int Minutos);

// Registers the openers of the locality screen and of the shared district, street and street-type
// name lists by their names.
void RegistrarLocalidades();
