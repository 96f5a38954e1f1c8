#pragma once

// The clients of the e-commerce site: listed by name, document or e-mail and by their activation,
// activated (with the activation e-mail) or deactivated, and opened in the person registry to
// correct their data.

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;

class TFAtivacaoClienteWeb : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFAtivacaoClienteWeb(QWidget* AOwner = nullptr);

    WizardPage* pagLista = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyClientDataSet* cdsLista = nullptr;
    TKyDataSource* dtsLista = nullptr;
    TKyDBGrid* grdLista = nullptr;
    TKywwDBNavigator* navLista = nullptr;
    TKywwNavButton* navAtivar = nullptr;
    TKywwNavButton* navAlterarDados = nullptr;
    TKywwNavButton* navDesativar = nullptr;

    void Preparar() override;
    // The clients under the parameters into the list; none keeps the parameters page.
    void BuscarDados();
    void navAtivarClick();
    void navDesativarClick();
    void navAlterarDadosClick();
    // "Ativar" for a client not active, "Desativar" for one that is; "Alterar dados" only for a
    // user who may open the person registry.
    void AtualizarAcoes();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    // Back on the parameters page after an action (its errors go to the user's box).
    void voltarParametros();
};

TFAtivacaoClienteWeb* ExibirAtivacaoClienteWeb();

// Registers the screen's opener, which the person registry offers in its menu.
void RegistrarAtivacaoClienteWeb();
