#pragma once

// "Tipo de RMD": the RMD types of the agencies' cash closings in the legacy ticket schema, each
// for every agency or for the one section it names.

#include "uBaseAssDBGrid.h"

class TFCadTipoRMD : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadTipoRMD(QWidget* AOwner = nullptr);
    void Preparar() override;
    // The section search of the section column: the row in edit with the picked code and name.
    void SeccionamentoButtonClick();

protected:
    void FormCreate() override;
};

TFCadTipoRMD* ExibirCadTipoRMD();
