#pragma once

// The anti-fraud list of the web sales: each entry puts a client on the white ("Branca") or the
// black ("Negra") list, kept for the outside anti-fraud analysis. An entry belongs to the user
// who last changed it: editing another user's entry first takes it over.

#include "uBaseAssDBMap.h"

class TFPessoaAntifraude : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFPessoaAntifraude(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;

private:
    // Another user's entry put in edit: saved at once under the logged-in user and read again,
    // out of edit, so that the next Alterar edits it under the new user.
    void AssumirRegistro();
    void navMestreLocalizarClick();
};

// The registry brought to the front (or opened, empty).
TFPessoaAntifraude* ExibirPessoaAntifraude();
