#pragma once

// "Transferência de passagens entre requisições": two requisitions of one requisitioned-ticket
// contract (the second possibly a new one made on the spot), their requisitioned tickets side by
// side, moved between them by the user and then written in one transaction
// (TransferenciaRequisicao.h).

#include "KyEventos.h"
#include "TransferenciaRequisicao.h"
#include "uBaseAssMap.h"

#include <vector>

class QLabel;
class TKyButton;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFTransfPasReq : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFTransfPasReq(QWidget* AOwner = nullptr);

    WizardPage* pagTransferencia = nullptr;
    // The two groups' boxes: [0] the first requisition, [1] the second.
    struct TGrupoRequisicao {
        TKyComboEdit* Id = nullptr;
        TKyEdit* NumeroManual = nullptr;
        TKyEdit* Cliente = nullptr;
        TKyEdit* DataEmissao = nullptr;
        TKyEdit* Contrato = nullptr;
        TKyEdit* AprovadoEm = nullptr;
        TKyEdit* AprovadoPor = nullptr;
        TKyEdit* Empresa_Id = nullptr;
        TKyEdit* Empresa_Nome = nullptr;
        TRequisicaoTransferencia Dados;
        // The edits the requisition fills.
        std::vector<TKyEdit*> Bloco() const;
    };
    TGrupoRequisicao Grupos[2];
    TKyCheckBox* chkNovaRequisicao = nullptr;
    TKyClientDataSet* cdsEsquerda = nullptr;
    TKyClientDataSet* cdsDireita = nullptr;
    TKyDataSource* dtsEsquerda = nullptr;
    TKyDataSource* dtsDireita = nullptr;
    TKyDBGrid* grdEsquerda = nullptr;
    TKyDBGrid* grdDireita = nullptr;
    QLabel* lblEsquerda = nullptr;
    QLabel* lblDireita = nullptr;
    TKyButton* btnMoverEsquerda = nullptr;
    TKyButton* btnMoverTodosEsquerda = nullptr;
    TKyButton* btnMoverDireita = nullptr;
    TKyButton* btnMoverTodosDireita = nullptr;

    bool NovaRequisicao() const;
    // The typed id looked up into its group (empty: cleared).
    void ValidarId(int Grupo);
    void chkNovaRequisicaoClick();
    // The checks of the first page, then both lists and their headings.
    void PrepararTransferencia();
    // Moves the current ticket (or every one) from the list to the other.
    void Mover(bool ParaDireita, bool Todos);
    void AtualizarMovimentos();
    // Finish: asks, writes the transfer, and back to the first page.
    void Concluir();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void ligar(int Grupo);
    void carregar(TKyClientDataSet& Lista, int Requisicao_Id);

    TKyEventos FEventos; // the last member
};

TFTransfPasReq* ExibirTransfPasReq();
