#pragma once

// The cancellation-reason dialog: who cancels and when (read-only) and the reason, typed in upper
// case. The caller puts the dataset in insert, runs Executar and posts or cancels by its answer:
//   ds->Insert();
//   if (TformCancelamentoDlg::Executar("Cancelamento da viagem", ds)) ds->Post(); else ds->Cancel();

#include "uBaseAss.h"

class DataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBEdit;

class TformCancelamentoDlg : public TFBaseAss {
    Q_OBJECT
public:
    explicit TformCancelamentoDlg(QWidget* AOwner = nullptr);

    TKyDataSource* dtsMestre = nullptr;
    TKyDBEdit* edtDataHoraRegistro = nullptr;
    TKyDBComboEdit* edtUsuario_Id = nullptr;
    TKyDBEdit* edtUsuario_Nome = nullptr;
    TKyDBEdit* edtObservacao = nullptr;

    // Shows the dataset's record (fields DataHoraRegistro, Usuario_Id, Usuario_Nome, Observacao)
    // under the title; True when the user closed it with "Concluir".
    static bool Executar(const QString& Titulo, DataSet* DataSet);

    // Closing with "Concluir" writes the reason being typed into the record, which the caller
    // posts once the dialog is gone.
    void FormCloseQuery(bool& CanClose) override;
};
