#pragma once

// The series of the printed fiscal forms: the same grid as the models' (uCadModeloImpresso.h).

#include "uCadModeloImpresso.h"

class TFCadSerieImpresso : public TFCadCodigoImpresso {
    Q_OBJECT
public:
    explicit TFCadSerieImpresso(QWidget* AOwner = nullptr);
};

TFCadSerieImpresso* ExibirCadSerieImpresso();
