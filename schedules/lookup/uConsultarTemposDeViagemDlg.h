#pragma once

// The trip times per section: every active stop of one trip with its planned times in the stop's
// local time, the times typed by the vehicle-in-transit entry and the stop's boarding control,
// read on the read connection; "&Imprimir" prints the planned and typed times on a text printer.

#include "uBaseDlg.h"

#include "KyQuery.h"

#include <memory>

class TextJob;
class TKyDataSource;
class TKyDBGrid;

class TFrmConsultarTemposDeViagemDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFrmConsultarTemposDeViagemDlg(QWidget* AOwner = nullptr);

    int Viagem_Id = 0;
    TKyDBGrid* grdTempos = nullptr;
    TKyDataSource* dtsTempos = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> qryTempos;

    // The rows of the trip, in route order.
    void Carregar();
    // The print of the loaded rows: the title block and header on every page, a line per stop.
    void MontarImpressao(TextJob& Job);
    void Imprimir();

    void FormShow() override;
};

// Creates the dialog for the trip, shows it modally and frees it.
void AbrirConsultarTemposDeViagem(int Viagem_Id);
