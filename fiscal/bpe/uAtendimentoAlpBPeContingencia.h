#pragma once

// "Atendimento de ALP para BPe contingência": at the agency chosen in the main menu, the open
// vouchers found by the parameters, the ticket lines of the chosen one (one row per ticket, the
// issued ones in green), and the attendance of a line through the contingency sale, after which
// the lines are read again. The queries are AtendimentoAlpContingencia.h's.

#include "AtendimentoAlpContingencia.h"
#include "uBaseAssMap.h"

class TKyButton;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFAtendimentoAlpBPeContingencia : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFAtendimentoAlpBPeContingencia(QWidget* AOwner = nullptr);

    void FormCreate() override;
    void Preparar() override;
    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;

    // The agency the attendance is for (its code).
    QString Agencia_Codigo;

    // The parameters as typed.
    TFiltroAtendimentoAlp Filtro() const;
    void edtCliente_DocumentoValidate();
    void edtCliente_DocumentoButtonClick();
    void agenciaValidate(TKyComboEdit& Codigo, TKyEdit& Nome);
    void agenciaButtonClick(TKyComboEdit& Codigo, TKyEdit& Nome);
    // The voucher screen on the current voucher.
    void btnDetalhesClick();
    // The contingency sale of the current ticket line, then its lines read again.
    void btnAtenderClick();
    void CarregarAlps();
    void CarregarItinerarios();

    WizardPage* pagAlp = nullptr;
    WizardPage* pagItinerario = nullptr;
    TKyEdit* edtNumero = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyEdit* edtPassageiro = nullptr;
    TKyComboEdit* edtCliente_Documento = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyComboBox* cbxTipo = nullptr;
    TKyComboEdit* edtEmitente_Codigo = nullptr;
    TKyEdit* edtEmitente_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyClientDataSet* cdsAlp = nullptr;
    TKyDataSource* dtsAlp = nullptr;
    TKyClientDataSet* cdsItinerario = nullptr;
    TKyDataSource* dtsItinerario = nullptr;
    TKyDBGrid* grdAlp = nullptr;
    TKyDBGrid* grdItinerario = nullptr;
    TKyButton* btnDetalhes = nullptr;
    TKyButton* btnAtender = nullptr;
    TKyButton* btnAlp = nullptr;
};

// The open screen or a new one, at the front, keeping the agency.
TFAtendimentoAlpBPeContingencia* ExibirAtendimentoAlpBPeContingencia(const QString& Agencia_Codigo);
// Registers the screen as the main menu's "Atendimento de ALP".
void RegistrarAtendimentoAlpContingencia();
