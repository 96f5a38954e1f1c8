#pragma once

// The link of each user to its employee record: one employee belongs to one user.

#include "uBaseAssDB.h"

class TFUsuarioFuncionario : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFUsuarioFuncionario(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void edtFuncionario_CodigoButtonClick();
    // Clears the employee fields and refuses an employee linked to another user.
    void VerificarFuncionario(bool Lock);

protected:
    void FormCreate() override;
};

TFUsuarioFuncionario* ExibirUsuarioFuncionario();
