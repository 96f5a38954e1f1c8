#pragma once

// The versions published for each system: the number, publication date, update package and
// flags, and for a version of type "Seccionamento" the sections that receive it, added one by one,
// by state or by CEEM.

#include "uBaseAssDBMap.h"

class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;

class TFCadVersao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadVersao(QWidget* AOwner = nullptr);

    WizardPage* pagSeccionamento = nullptr;
    TKyZDataSet* dsSeccionamento = nullptr;
    TKyDataSource* dtsSeccionamento = nullptr;
    TKyDBGrid* grdSeccionamento = nullptr;
    TKywwDBNavigator* navSeccionamento = nullptr;
    TKywwNavButton* navUF = nullptr;
    TKywwNavButton* navCEEM = nullptr;
    TKywwNavButton* navLimpar = nullptr;

    void Preparar() override;
    // The sections' page: shown for a version of type "Seccionamento" (as last saved), enabled
    // while such a version is current.
    void HabilitarPaginas() override;
    void MostrarPaginaSeccionamento();
    void navMestreLocalizarClick();
    void navUFClick();
    void navCEEMClick();
    void navLimparClick();
    void grdSeccionamentoEditButtonClick();

protected:
    void FormCreate() override;

private:
    bool tipoSeccionamento() const;
    void adicionar(const struct TFiltroSeccionamentos& Filtro);
};

TFCadVersao* ExibirCadVersao();
