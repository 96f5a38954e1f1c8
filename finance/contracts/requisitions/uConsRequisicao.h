#pragma once

// "Consulta requisições": the requisitions of the filters with their values, invoiced rows in red
// and the totals invoiced and to invoice; from the list the check flag turned over, the issue date
// changed, and a requisition's items or tickets and the invoices that hold it shown
// (ConsultaRequisicao.h). The invoice screens open it with F5.

#include "ConsultaRequisicao.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>

class QLabel;
class TKyButton;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFConsRequisicao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsRequisicao(QWidget* AOwner = nullptr);

    WizardPage* pagLista = nullptr;
    TKyEdit* edtNumero = nullptr;
    TKyEdit* edtNumeroManual = nullptr;
    TKyComboEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyComboEdit* edtContrato_Numero = nullptr;
    TKyEdit* edtContrato_Id = nullptr;
    TKyEdit* edtContrato_AprovadoEm = nullptr;
    TKyEdit* edtContrato_AprovadoPor = nullptr;
    TKyEdit* edtContrato_Cliente_Id = nullptr;
    TKyEdit* edtContrato_Cliente_Nome = nullptr;
    TKyEdit* edtContrato_Empresa_Id = nullptr;
    TKyEdit* edtContrato_Empresa_Nome = nullptr;
    TKyComboBox* cbxSituacao = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboBox* cbxTipoRequisicao = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyComboBox* cbxFiltroExtra = nullptr;
    TKyDataSource* dtsLista = nullptr;
    TKyDBGrid* grdLista = nullptr;
    TKyButton* btnItens = nullptr;
    TKyButton* btnConferir = nullptr;
    TKyButton* btnFaturas = nullptr;
    TKyButton* btnAlterarEmissao = nullptr;
    QLabel* lblFaturadas = nullptr;
    QLabel* lblAFaturar = nullptr;

    TKyZReadOnlyQuery* Lista() const { return FLista.get(); }
    const TTotaisConsultaRequisicao& Totais() const { return FTotais; }

    // The parameters page as it stands.
    TFiltroConsultaRequisicao Filtro() const;
    // The list of the filter; an empty one raises "Nenhum registro encontrado.".
    void Consultar();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void cbxTipoRequisicaoChange();
    void btnItensClick();
    void btnConferirClick();
    void btnFaturasClick();
    void btnAlterarEmissaoClick();
    // "Faturas" on an invoiced row, "Alterar emissão" on one that is not.
    void AtualizarBotoesLista();

private:
    void criarParametros();
    void criarLista();
    // The list read again and the requisition of that id current again.
    void reabrir(int Requisicao_Id);
    int requisicaoAtual() const;

    std::unique_ptr<TKyZReadOnlyQuery> FLista;
    TFiltroConsultaRequisicao FUltimo;
    TTotaisConsultaRequisicao FTotais;
    TKyEventos FEventos; // the last member
};

TFConsRequisicao* ExibirConsRequisicao();
// The items of the requisition in a read-only list by its contract's type (the invoice screens show
// it too); "Nenhum registro encontrado." without one.
void ExibirItensRequisicao(int Requisicao_Id);
