#pragma once

// The main page the statements of legacy tickets share: the line with its schedule time and
// directions, the line type, the company, the vehicle type and the granting authority (the last
// two locked while a line is typed), the sale and trip periods; its checks on leaving and the
// parameters it gives. Each statement adds its own rows below.

#include "RelPassagemWEB.h"

#include <QObject>

class TFBaseAss;
class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

class TPrincipalRelPassagem : public QObject {
    Q_OBJECT
public:
    // Builds the rows on the form's pagMestre; the sale dates start that many days from today.
    TPrincipalRelPassagem(TFBaseAss* Form, int DiasVenda);

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHorario_HoraSaida = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;
    TKyComboBox* cbxViagem_Sentido = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboBox* cbxLinha_Tipo = nullptr;
    TKyEdit* edtDataVendaInicial = nullptr;
    TKyEdit* edtDataVendaFinal = nullptr;
    TKyEdit* edtDataViagemInicial = nullptr;
    TKyEdit* edtDataViagemFinal = nullptr;

    // The page's values (the lists left empty).
    TParametrosRelPassagem Parametros() const;
    // The look-ups and the periods, each refusal on its control.
    void Validar();
    // The sale dates' start, once the form is created.
    void Iniciar();

private:
    void linhaAlterada();
    int FDiasVenda;
};
