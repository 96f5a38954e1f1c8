#pragma once

// What the two fare lists of one line share on their parameters page: the line with its company
// and authority, the four optional sections (searched among the line's route) and the vehicle
// type of the line's prefixes, each a code edit with its description beside it. A descendant
// builds the page with its own rows on the line of the line code, on the line of the vehicle type
// and below them; Tab follows the rows.

#include "uBaseAssMap.h"
#include "uLayoutPagina.h"

#include <vector>

class TKyComboEdit;
class TKyEdit;

// A descendant's own rows on the parameters page.
struct TParametrosTarifaLinha {
    std::vector<TKyLayoutRow> Linha = {};
    std::vector<TKyLayoutRow> TipoVeiculo = {};
    std::vector<TKyLayoutRow> Abaixo = {};
};

class TFBaseTarifaLinha : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBaseTarifaLinha(QWidget* AOwner = nullptr);

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboEdit* edtOrigem_Codigo = nullptr;
    TKyEdit* edtOrigem_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyComboEdit* edtEmbarque_Codigo = nullptr;
    TKyEdit* edtEmbarque_Nome = nullptr;
    TKyComboEdit* edtDesembarque_Codigo = nullptr;
    TKyEdit* edtDesembarque_Nome = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;

    QWidget* pnlParametros = nullptr;

    // The line's search fills the code and runs its look-up.
    void edtLinha_CodigoButtonClick();
    // The line's description, company and authority; then the vehicle type is looked up again,
    // or, with FRecusarLinhaDesconhecida, an unknown line is refused and the type cleared.
    void edtLinha_CodigoValidate();
    void edtTipoVeiculo_IdButtonClick();
    // The description of a type one of the line's prefixes uses; empty when none.
    void edtTipoVeiculo_IdValidate();
    void edtOrigem_CodigoButtonClick() { secaoButtonClick(edtOrigem_Codigo, edtOrigem_Nome); }
    void edtDestino_CodigoButtonClick() { secaoButtonClick(edtDestino_Codigo, edtDestino_Nome); }
    void edtEmbarque_CodigoButtonClick() { secaoButtonClick(edtEmbarque_Codigo, edtEmbarque_Nome); }
    void edtDesembarque_CodigoButtonClick() { secaoButtonClick(edtDesembarque_Codigo, edtDesembarque_Nome); }

protected:
    // The parameters page, the descendant's rows among the base's; its constructor calls it once.
    void MontarParametros(TParametrosTarifaLinha Proprias);

    bool FRecusarLinhaDesconhecida = false;

private:
    void secaoButtonClick(TKyComboEdit* Codigo, TKyEdit* Nome);
    void secaoValidate(TKyComboEdit* Codigo, TKyEdit* Nome);
};

// "O campo '%s' não pode ficar em branco." with the caption.
QString MensagemCampoEmBranco(const QString& Legenda);
