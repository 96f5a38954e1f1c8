#pragma once

// Line groups: named sets of lines of one company, which operational and sales statements take as a
// filter. Only lines of the group's company join it, each once. The screen opens empty; Localizar
// finds a group.

#include "uCadGrupo.h"

class TFGrupoLinha : public TFCadGrupo {
    Q_OBJECT
public:
    explicit TFGrupoLinha(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The search of the group's company's lines.
    void EscolherItem() override;
    void edtEmpresa_CodigoButtonClick();
    void navMestreLocalizarClick();
    // "Registro duplicado." when another row of the group holds the row's line.
    void VerificarLinhaDuplicada();
};

TFGrupoLinha* ExibirGrupoLinha();
