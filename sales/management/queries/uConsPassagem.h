#pragma once

// "Consultar passagens": the ticket search by any combination of the parameters page's filters, its
// result with the money parts of each ticket, the ticket's detail and the export of the grid. The
// search is ConsultaPassagens.h's.

#include "ConsultaPassagens.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFConsPassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsPassagem(QWidget* AOwner = nullptr);
    ~TFConsPassagem() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo_Codigo = nullptr;
    TKyEdit* edtSerie_Codigo = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyEdit* edtDataVendaInicial = nullptr;
    TKyEdit* edtDataVendaFinal = nullptr;
    TKyEdit* edtDataViagemInicial = nullptr;
    TKyEdit* edtDataViagemFinal = nullptr;
    TKyEdit* edtDataSaidaInicial = nullptr;
    TKyEdit* edtDataSaidaFinal = nullptr;
    TKyEdit* edtPassageiro_NomeComecado = nullptr;
    TKyEdit* edtPassageiro_NomeContendo = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyComboEdit* edtHoraSaida = nullptr;
    TKyComboBox* cbxLinha_Tipo = nullptr;
    TKyComboBox* cbxViagem_Sentido = nullptr;
    TKyComboEdit* edtEmpresaViajou_Codigo = nullptr;
    TKyEdit* edtEmpresaViajou_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;
    TKyEdit* edtPoltronaInicial = nullptr;
    TKyEdit* edtPoltronaFinal = nullptr;

    WizardPage* pagPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKywwDBNavigator* navPassagem = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    TKywwNavButton* navPassagemExportar = nullptr;
    TKyDBGrid* grdPassagem = nullptr;

    // The last result ("QPassagem"); none before the first search.
    TKyZReadOnlyQuery* QPassagem() const { return FPassagem.get(); }

    // The filter of the parameters page as the edits hold it.
    TFiltroConsPassagem Filtro() const;
    // The checks of the parameters page, the first that fails raised at its control.
    void ValidarParametros();
    // The search behind the wait window; "Nenhum registro encontrado." keeps the last result.
    void CarregarPassagens();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void edtLinha_CodigoChange();
    void edtHoraSaidaButtonClick();
    void edtHoraSaidaValidate();
    void navPassagemDetalhesClick();
    void navPassagemExportarClick();

private:
    void MontarParametros();
    void MontarResultado();

    std::unique_ptr<TKyZReadOnlyQuery> FPassagem;
};

TFConsPassagem* ExibirConsPassagem();
