#pragma once

// "Alterar agência": a new agency in place of a given one (the voucher's issuing or destination
// agency, its refund's agency ...), asked under the caller's title. The caller writes the change.

#include "uBaseDlg.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;

class TFAlpAgenciaAlterarAgencia : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFAlpAgenciaAlterarAgencia(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsAgencia = nullptr;
    TKyDataSource* dtsAgencia = nullptr;
    TKyDBComboEdit* edtAgenciaNova_Codigo = nullptr;

    // The caption and the page title, and the former agency's code with its name.
    void Definir(const QString& Titulo, const QString& AgenciaAnterior);
    // The new code: digits zero-filled to four; blank clears the name; the former code and a
    // code without section are refused.
    void AgenciaNovaSetText(const QString& Texto);
    // The search button, without the sector restriction; the pick passes the same checks.
    void edtAgenciaNova_CodigoButtonClick();
    // OK: the new code is required.
    void FormCloseQuery(bool& CanClose) override;

    QString AgenciaNova() const;
};

bool ExecutarAlpAgenciaAlterarAgencia(const QString& Titulo, const QString& AgenciaAnterior, QString& AgenciaNova);
