#pragma once

// The shared name lists of the addresses: district names and street names, which every locality
// uses, and the street types.

#include "uBaseAssDB.h"
#include "uBaseAssDBGrid.h"

class TFBairro : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFBairro(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
};

class TFLogradouro : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFLogradouro(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();

protected:
    void FormCreate() override;
};

class TFTipoLogradouro : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFTipoLogradouro(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
};

// The screens brought to the front (or opened: the name lists empty, the street types whole).
TFBairro* ExibirBairro();
TFLogradouro* ExibirLogradouro();
TFTipoLogradouro* ExibirTipoLogradouro();
