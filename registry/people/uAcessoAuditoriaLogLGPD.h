#pragma once

// The employees who may audit the personal-data access log: only they get the log report and
// the button that opens this list.

#include "uBaseAssDBGrid.h"

#include "Variant.h"

class TFormAcessoAuditoriaLogLGPD : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFormAcessoAuditoriaLogLGPD(QWidget* AOwner = nullptr);

    void Preparar() override;

    // The employee typed as the employee row's id (PessoaFuncionario.Id, not the person's).
    void Funcionario_IdSetText(Field& Sender, const QString& Text);
    // The employee picked in the employee search.
    void GridEditButtonClick();

protected:
    void FormCreate() override;

private:
    // New rows carry the moment the screen was opened.
    TDateTime FDataHoraAbertura;
};

// The list brought to the front (or opened, with every row).
TFormAcessoAuditoriaLogLGPD* ExibirAcessoAuditoriaLogLGPD();

// Whether the logged-in user's employee (the session's "Funcionario_Id", a person) is on the list.
bool PossuiAcessoAuditoriaLGPD();
