#pragma once

// The registries of the places the postal base gives a postcode of their own: community post
// boxes of a locality (with their ranges of box numbers), large users of postcodes, and postal
// operational units (with their ranges of post-box numbers). The postal-base load fills them;
// these screens look records up, correct them and add new ones.

#include "uBaseAssDB.h"
#include "uBaseAssDBMap.h"

class TKyDataSource;

// The range pages follow the registry rule of the base: enabled only while the master has a
// current record.

class TFCaixaPostalComunitaria : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCaixaPostalComunitaria(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void edtLocalidade_IdButtonClick();
    // The box's ranges go first, inside the transaction of the box's own delete.
    void dsMestreBeforeDelete();

    WizardPage* pagFaixa = nullptr;
    TKyZDataSet* dsFaixa = nullptr;
    TKyDataSource* dtsFaixa = nullptr;

protected:
    void FormCreate() override;
};

class TFGrandeUsuario : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFGrandeUsuario(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void edtLocalidade_IdButtonClick();
    void edtLogradouro_IdButtonClick();
    void edtBairro_IdButtonClick();

protected:
    void FormCreate() override;
};

class TFUnidadeOperacionalCEP : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFUnidadeOperacionalCEP(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void edtLocalidade_IdButtonClick();
    void edtLogradouro_IdButtonClick();
    void edtBairro_IdButtonClick();
    // The unit's ranges go first, inside the transaction of the unit's own delete.
    void dsMestreBeforeDelete();

    WizardPage* pagFaixa = nullptr;
    TKyZDataSet* dsFaixa = nullptr;
    TKyDataSource* dtsFaixa = nullptr;

protected:
    void FormCreate() override;
};

// The registries brought to the front (or opened, empty), without owner.
TFCaixaPostalComunitaria* ExibirCaixaPostalComunitaria();
TFGrandeUsuario* ExibirGrandeUsuario();
TFUnidadeOperacionalCEP* ExibirUnidadeOperacionalCEP();

// Registers the three openers by their names.
void RegistrarRegistrosPostais();
