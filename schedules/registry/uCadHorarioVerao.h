#pragma once

// Daylight-saving periods: from one moment of the standard clock to another (both included) the
// listed localities add a time-zone difference to their offset. No two periods overlap, whatever
// their localities, so the local-time rules find at most one period for a locality and moment.

#include "SqlConnection.h"
#include "uBaseAssDBMap.h"

class QPushButton;
class TKyComboEdit;
class TKyDBGrid;
class TKyEdit;
class TKywwNavButton;

// Adds to the period every locality of the state it does not list yet, in one transaction with
// their audit rows; returns how many were added.
int AdicionarLocalidadesUF(SqlConnection& Conexao, int HorarioVerao_Id, int UF_Id);

class TFCadHorarioVerao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadHorarioVerao(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void navLocalidadeAdicionarUFClick();
    void btnFiltrarClick();
    void grdLocalidadeEditButtonClick();
    // The state typed in the filter: its name and country, empty when not found.
    void edtUFValidar();

    WizardPage* pagLocalidade = nullptr;
    TKyZDataSet* dsLocalidade = nullptr;
    TKyDataSource* dtsLocalidade = nullptr;
    TKyDBGrid* grdLocalidade = nullptr;
    TKywwDBNavigator* navLocalidade = nullptr;
    TKywwNavButton* navLocalidadeAdicionarUF = nullptr;
    TKyComboEdit* edtUF = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKyEdit* edtPais_Nome = nullptr;
    TKyEdit* edtLocalidade_Nome = nullptr;
    QPushButton* btnFiltrar = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void VerificarPeriodo();
    void LocalidadeSetText(const QString& Texto);
};

TFCadHorarioVerao* ExibirCadHorarioVerao();
