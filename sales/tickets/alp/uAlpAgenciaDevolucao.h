#pragma once

// "Devolução de ALP": the reason and the operation date of a voucher's refund, asked before the
// refund is written (the caller writes it).

#include "AlpDialogosDados.h"
#include "uBaseDlg.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBEdit;
class TKywwDBDateTimePicker;

class TFAlpAgenciaDevolucao : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFAlpAgenciaDevolucao(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsDevolucao = nullptr;
    TKyDataSource* dtsDevolucao = nullptr;
    TKyDBEdit* edtMotivo = nullptr;
    TKywwDBDateTimePicker* dtpDataOperacao = nullptr;

    // The operation date starts at the workstation's current date and time.
    void FormShow() override;
    // OK: the reason (trimmed) and the date are required, each raised on its control.
    void FormCloseQuery(bool& CanClose) override;

    TAlpDevolucao Dados() const;
};

// True on OK, with the reason typed and the date picked.
bool ExecutarAlpAgenciaDevolucao(TAlpDevolucao& Dados);
