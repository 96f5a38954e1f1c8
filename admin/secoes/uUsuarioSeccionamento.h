#pragma once

// The sections a user answers for besides the session's own: one by one, and through section
// groups. The user chosen on the first page is the one the other two pages show and add to.

#include "uBaseAssMap.h"

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKyZDataSet;

class TFUsuarioSeccionamento : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFUsuarioSeccionamento(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagSeccionamentos = nullptr;
    WizardPage* pagGrupos = nullptr;
    TKyComboEdit* edtUsuario = nullptr;
    TKyEdit* edtUsuarioNome = nullptr;
    TKyZDataSet* dsSeccionamentos = nullptr;
    TKyDataSource* dtsSeccionamentos = nullptr;
    TKyZDataSet* dsGrupos = nullptr;
    TKyDataSource* dtsGrupos = nullptr;
    TKyDBGrid* grdSeccionamentos = nullptr;
    TKywwDBNavigator* navGrupos = nullptr;
    // The user of pages 2 and 3.
    int FUsuario_Id = 0;

    void edtUsuarioButtonClick();
    void grdSeccionamentosEditButtonClick();
    // A group picked and linked to the user at once.
    void navGruposNovoClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
};

TFUsuarioSeccionamento* ExibirUsuarioSeccionamento();
