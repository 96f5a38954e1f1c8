#pragma once

// The small registries of one table each, all rows in one grid: the special-trip reasons (a
// description) and the four card-terminal (TEF) code tables (networks, card brands, groups and
// subgroups: a code and a description). One editor serves them all, each a class and an opener of
// its own, one window per class.

#include "uBaseAssDBGrid.h"

#include <vector>

class TFCadRegistroSimples;

// One registry of the editor.
struct TRegistroSimples {
    const char* Classe;
    const char* Abridor;
    const char* Titulo;
    const char* SubTitulo;
    const char* Tabela;
    // A code and a description with the key hidden (the TEF tables), or the key and a description.
    bool ComCodigo;
    // Rows in alternating colours.
    bool Listrado;
    TFCadRegistroSimples* (*Exibir)();
};

// The five registries, in the order of the menu.
const std::vector<TRegistroSimples>& RegistrosSimples();

class TFCadRegistroSimples : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    void Preparar() override;

    const TRegistroSimples& Registro() const { return FRegistro; }

protected:
    // The registry of RegistrosSimples() whose class is Classe.
    TFCadRegistroSimples(const char* Classe, QWidget* AOwner);
    void FormCreate() override;

private:
    const TRegistroSimples& FRegistro;
};

class TFCadMotivoViagemEspecial : public TFCadRegistroSimples {
    Q_OBJECT
public:
    explicit TFCadMotivoViagemEspecial(QWidget* AOwner = nullptr);
};

class TFCadRedeTEF : public TFCadRegistroSimples {
    Q_OBJECT
public:
    explicit TFCadRedeTEF(QWidget* AOwner = nullptr);
};

class TFCadBandeiraTEF : public TFCadRegistroSimples {
    Q_OBJECT
public:
    explicit TFCadBandeiraTEF(QWidget* AOwner = nullptr);
};

class TFCadGrupoTEF : public TFCadRegistroSimples {
    Q_OBJECT
public:
    explicit TFCadGrupoTEF(QWidget* AOwner = nullptr);
};

class TFCadSubGrupoTEF : public TFCadRegistroSimples {
    Q_OBJECT
public:
    explicit TFCadSubGrupoTEF(QWidget* AOwner = nullptr);
};

TFCadMotivoViagemEspecial* ExibirCadMotivoViagemEspecial();
TFCadRedeTEF* ExibirCadRedeTEF();
TFCadBandeiraTEF* ExibirCadBandeiraTEF();
TFCadGrupoTEF* ExibirCadGrupoTEF();
TFCadSubGrupoTEF* ExibirCadSubGrupoTEF();
