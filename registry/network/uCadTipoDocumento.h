#pragma once

// Document types of payment plans and receivable titles: the validation each needs (cheque or bank
// slip), whether it is active (only active types are offered to the payment plans) and its code in
// the outside financial system. Active types are listed first.

#include "uBaseAssDBGrid.h"

class TFCadTipoDocumento : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadTipoDocumento(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The validation and active columns offer their values as pick lists.
    void dsMestreAfterOpen();

protected:
    void FormCreate() override;
};

TFCadTipoDocumento* ExibirCadTipoDocumento();
