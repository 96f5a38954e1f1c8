#pragma once

// The code tables that BP-e emission and the ICMS base need, each a one-page grid registry with all
// its rows loaded: the ticket types with their BP-e codes (and the reference lists of those codes
// in "Informativo"), the centralising CNPJ of a state and operating company, the ANTT and the BP-e
// service types, and the values that make up the ICMS base in a state. One window per registry.

#include "uBaseAssDBGrid.h"

#include <QString>

class TFCadTipoBilhete : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadTipoBilhete(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The reference lists of the BP-e codes in a read-only window.
    void navMestreInformativoClick();

    TKywwNavButton* navMestreInformativo = nullptr;

protected:
    void FormCreate() override;
};

// The text "Informativo" shows: the ICMS tax situations, the discount and benefit types and the
// operation types of the BP-e, one item a line (CR LF), the lists apart by a line of "=".
QString TextoInformativoBPe();

class TFCadCNPJCentralizador : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadCNPJCentralizador(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The search of the column's state, legal person or operating company.
    void GridEditButtonClick();

protected:
    void FormCreate() override;
};

// The ANTT and the BP-e service types: a category code and its description each.
class TFCadTipoServico : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    void Preparar() override;

protected:
    // Tabela "TipoServicoANTT" or "TipoServicoBPe"; Sigla "ANTT" or "BP-e", in its labels.
    TFCadTipoServico(const char* Tabela, const char* Sigla, QWidget* AOwner);
    void FormCreate() override;

private:
    const char* FTabela;
    const char* FSigla;
};

class TFCadTipoServicoANTT : public TFCadTipoServico {
    Q_OBJECT
public:
    explicit TFCadTipoServicoANTT(QWidget* AOwner = nullptr);
};

class TFCadTipoServicoBPe : public TFCadTipoServico {
    Q_OBJECT
public:
    explicit TFCadTipoServicoBPe(QWidget* AOwner = nullptr);
};

class TFormUFBaseICMS : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFormUFBaseICMS(QWidget* AOwner = nullptr);

    void Preparar() override;
    void GridEditButtonClick();

protected:
    void FormCreate() override;
};

TFCadTipoBilhete* ExibirCadTipoBilhete();
TFCadCNPJCentralizador* ExibirCadCNPJCentralizador();
TFCadTipoServicoANTT* ExibirCadTipoServicoANTT();
TFCadTipoServicoBPe* ExibirCadTipoServicoBPe();
TFormUFBaseICMS* ExibirFormUFBaseICMS();
