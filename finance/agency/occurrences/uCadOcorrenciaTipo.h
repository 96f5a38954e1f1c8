#pragma once

// "Cadastro do tipo de ocorrência": the types of the agencies' occurrences, money in or out, whose
// kind may not change nor the type go while movements use it.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TKyDBComboBox;
class TKyDBEdit;

class TFCadOcorrenciaTipo : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadOcorrenciaTipo(QWidget* AOwner = nullptr);
    void Preparar() override;
    void navMestreLocalizarClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBComboBox* cbxAtivo = nullptr;

protected:
    void FormCreate() override;

private:
    TKyEventos FEventosTipo; // the last member
};

TFCadOcorrenciaTipo* ExibirCadOcorrenciaTipo();
