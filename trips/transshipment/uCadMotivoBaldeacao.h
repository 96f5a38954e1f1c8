#pragma once

// "Motivos de baldeação": the reasons a transshipment item carries, each active or not and marked
// for maintenance or not, with its technical classifications on the second page. The screen opens
// empty; "Localizar" finds any reason, inactive ones too.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadMotivoBaldeacao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadMotivoBaldeacao(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();

    WizardPage* pagClassificacoes = nullptr;
    TKyZDataSet* dsSubTipo = nullptr;
    TKyDataSource* dtsSubTipo = nullptr;
    TKyDBGrid* grdSubTipo = nullptr;

protected:
    void FormCreate() override;
};

TFCadMotivoBaldeacao* ExibirCadMotivoBaldeacao();
