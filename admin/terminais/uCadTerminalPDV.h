#pragma once

// The terminals of the sections that give access to the point-of-sale application: found by name
// or disk serial number, corrected, and deleted with their version history and product printers.

#include "uBaseAssDBGrid.h"

class QPushButton;
class TKyComboBox;
class TKyEdit;

class TformCadTerminalPDV : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TformCadTerminalPDV(QWidget* AOwner = nullptr);

    TKyComboBox* cbxFiltro = nullptr;
    TKyEdit* edtFiltrar = nullptr;
    QPushButton* btnPesquisar = nullptr;

    void Preparar() override;
    void btnPesquisarClick();
    void GridEditButtonClick();

protected:
    void FormShow() override;

private:
    bool m_preparado = false;
};

TformCadTerminalPDV* ExibirFormCadTerminalPDV();
