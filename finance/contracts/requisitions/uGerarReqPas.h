#pragma once

// "Gerar requisições para passagens requisitadas": the requisitioned tickets of a contract still
// without a requisition, of which the ones the user ticks go into a new numbered requisition
// (GeracaoRequisicao.h, Requisicoes.h).

#include "GeracaoRequisicao.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFGerarReqPas : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFGerarReqPas(QWidget* AOwner = nullptr);
    ~TFGerarReqPas() override;

    WizardPage* pagPassagens = nullptr;
    TKyComboEdit* edtContrato_Numero = nullptr;
    TKyEdit* edtContrato_Id = nullptr;
    TKyEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyEdit* edtEmpresaContrato_Codigo = nullptr;
    TKyEdit* edtEmpresaContrato_Nome = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilheteInicial = nullptr;
    TKyEdit* edtBilheteFinal = nullptr;
    TKyClientDataSet* cdsPassagens = nullptr;
    TKyDataSource* dtsPassagens = nullptr;
    TKyDBGrid* grdPassagens = nullptr;

    TFiltroGeracao Filtro() const;
    // The tickets of the filter, unticked; none raises "Nenhum registro encontrado.".
    void Listar();
    void MarcarTodos(bool Marcar);
    // The ticked tickets.
    QList<int> Marcadas() const;
    void btnGerarRequisicaoClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    TKyEventos FEventos; // the last member
};

TFGerarReqPas* ExibirGerarReqPas();
