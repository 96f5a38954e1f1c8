#pragma once

// The adjustment of one km/time set of a schedule: per stop, the kilometres and minutes in force
// for the set (the route's values with the set's differences applied), edited row by row with the
// totals kept up to date, beside the route's values; only what differs from the route is stored.

#include "uBaseDlg.h"

class ClientDataSet;
class Field;
class TFCadHorario;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwNavButton;

class TFHorarioKmTempoItem : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFHorarioKmTempoItem(QWidget* AOwner = nullptr);

    TFCadHorario* FFormHorario = nullptr;
    TKyClientDataSet* cdsKmTempo = nullptr;
    TKyDataSource* dtsKmTempo = nullptr;
    TKyClientDataSet* cdsKmTempoPadrao = nullptr;
    TKyDataSource* dtsKmTempoPadrao = nullptr;
    TKyDBGrid* grdKmTempo = nullptr;
    TKyDBGrid* grdKmTempoPadrao = nullptr;
    TKywwNavButton* navAlterar = nullptr;
    TKywwNavButton* navSalvar = nullptr;
    TKywwNavButton* navCancelar = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKywwNavButton* navSimular = nullptr;
    TKywwNavButton* navImportar = nullptr;

    int HorarioKmTempo_Id() const;

    // Both grids from the database (after the save question), back on the stop that was current.
    void CarregarKmTempo();
    // Relative kilometres and running times from the first stop, and the totals at each stop.
    void RecalcularKmTempo(ClientDataSet& Grade);
    // Every stop's row checks, and running times growing along the stops.
    void ValidarKmTempo();
    // The differences from the route in one transaction with the audit rows of the rows written: a
    // stop equal to the route keeps no row. A failure stores nothing and leaves the grid and the
    // buttons as they were.
    void SalvarKmTempo();
    // While modified: "Deseja salvar as alterações?"; false when the user gives up the action.
    bool VerificarSalvarKmTempo();
    void navCancelarClick();
    // The registry's trip simulation, after the save question.
    void navSimularClick();
    // "Importar": the sets of the other schedules of the same line code and direction, one picked.
    void navImportarClick();
    // The picked set's values over the stops that match by route point and kilometre from the
    // schedule's first stop, from the first match on, the running times carried from it; nothing
    // is stored until "Salvar".
    void ImportarKmTempo(int Origem_Id);
    bool Modificado() const;

    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void Criar(TKyClientDataSet* cds, bool Padrao);
    void Modificar(bool Sim);
    void VerificarLinha(ClientDataSet& Grade);
    void KmSetText(Field& Sender, const QString& Text);
    void TempoSetText(Field& Sender, const QString& Text);
    int FTempoPercurso = 0;
};

// Opens the screen modally for the registry's current km/time set.
void AbrirHorarioKmTempoItem(TFCadHorario* Form);
