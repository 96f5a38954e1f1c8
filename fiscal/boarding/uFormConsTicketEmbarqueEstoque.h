#pragma once

// "Consulta de estoque de ticket de embarque": boarding tickets in stock by number range or code,
// boarding point and state, consecutive numbers grouped into intervals to move through, and the
// sold ticket of a used one opened in the ticket detail.

#include "EstoqueTicketEmbarque.h"
#include "uBaseAssMap.h"

#include <memory>

class QLabel;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TFormConsTicketEmbarqueEstoque : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFormConsTicketEmbarqueEstoque(QWidget* AOwner = nullptr);
    ~TFormConsTicketEmbarqueEstoque() override;

    TKyEdit* edtNumeroInicial = nullptr;
    TKyEdit* edtNumeroFinal = nullptr;
    TKyComboBox* cbxCancelado = nullptr;
    TKyComboBox* cbxUtilizado = nullptr;
    TKyComboEdit* edtEmbarque_Codigo = nullptr;
    TKyEdit* edtEmbarque_Nome = nullptr;
    TKyComboBox* cbxTipo = nullptr;

    WizardPage* pagResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKywwNavButton* navResultadoAtualizar = nullptr;
    TKywwNavButton* navResultadoProximo = nullptr;
    TKywwNavButton* navResultadoAnterior = nullptr;
    TKywwNavButton* navResultadoDetalhes = nullptr;
    QLabel* lblStatus = nullptr;

    // True with "QR Code".
    bool eEmbarqueAlfaNumerico() const;
    TKyClientDataSet* Resultado() const { return FResultado.get(); }
    TParametrosEstoqueTicket Parametros() const;
    void TipoChange();
    void Validar();
    void Atualizar();
    void ProximoIntervalo();
    void IntervaloAnterior();
    void Detalhes();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void HabilitarDetalhes();
    std::unique_ptr<TKyClientDataSet> FResultado;
};

TFormConsTicketEmbarqueEstoque* ExibirFormConsTicketEmbarqueEstoque();
