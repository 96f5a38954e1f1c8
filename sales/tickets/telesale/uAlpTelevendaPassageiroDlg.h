#pragma once

// "Passageiros": the passengers (CPF and name) of one tele-sale line, up to its quantity of tickets.

#include "uBaseDlg.h"

class QWidget;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;

class TFAlpTelevendaPassageiroDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFAlpTelevendaPassageiroDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsPassageiro = nullptr;
    TKyDataSource* dtsPassageiro = nullptr;
    TKyDBGrid* grdPassageiro = nullptr;

    // Given by the caller before the dialog shows.
    int AlpPassagem_Id = 0;
    int Quantidade = 0;
    bool Confirmada = false;

    // The line's stored passengers into the table.
    void FormShow() override;
    // OK: the pending row posted, too few rows told (the dialog stays), then the rows written.
    void FormCloseQuery(bool& CanClose) override;

private:
    bool m_carregado = false;
};

// Shows the dialog modally over the line's stored passengers; true when it ended with OK, the
// passengers then written. A confirmed tele-sale keeps its stored rows but may still add new ones.
bool ExecutarPassageiroTelevendaDlg(int alpPassagemId, int quantidade, bool confirmada, QWidget* parent = nullptr);
