#pragma once

// The voucher-emission sale configurations ("Configurações para a venda com emissão de voucher."):
// the hour window, the lead time before boarding, the stretch's occupancy, the issuing agencies
// (also by state), schedules, stretches and sale-date frequencies with their periods, on the rule
// life cycle (lifecycle/); its situations "Normal", "Bloqueado" and "Cancelado" are recorded through
// their dialog. The agencies and stretches stay open on a confirmed configuration.

#include "uBaseAssDBMap.h"
#include "uBaseSituacaoDlg.h"
#include "uListasRegra.h"

class TCicloRegra;
class TKyDBEdit;
class TKyEdit;
class TKywwNavButton;

class TFConfigEmitirVoucher : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFConfigEmitirVoucher(QWidget* AOwner = nullptr);

    void Preparar() override;
    void VerificarAlterar() override;
    // A situation row of the current configuration at once.
    void IncluirSituacao(const QString& Situacao, const QString& Obs);

    TCicloRegra* Ciclo() const { return FCiclo; }
    TListasRegra* ListasRegra() const { return FListas; }

    void navMestreLocalizarClick();
    // "Nova" of the situations: refused after "Cancelado", otherwise the dialog, then the list read
    // again on its newest row.
    void navConfigEmitirVoucherSituacaoNovaClick();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtSituacao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtHoraInicial = nullptr;
    TKyDBEdit* edtHoraFinal = nullptr;
    TKyDBEdit* edtUsuario = nullptr;
    TKyDBEdit* edtTempoAntecipacao = nullptr;
    TKyDBEdit* edtPercentualOcupacaoTrecho = nullptr;

    TListasRegra::TLista *Agencia = nullptr, *Horario = nullptr, *Itinerario = nullptr;
    TKywwNavButton* navConfigEmitirVoucherAgenciaUF = nullptr;
    TKywwNavButton* navConfigEmitirVoucherAgenciaLimpar = nullptr;
    TKywwNavButton* navConfigEmitirVoucherSituacaoNova = nullptr;

protected:
    void FormCreate() override;

private:
    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;

    TKyEventos FEventos; // the last member
};

// "Situação da configuração para a venda com emissão de voucher": a situation and its reason,
// appended to the configuration's history on OK (a failed write shown, the dialog kept).
class TFConfigEmitirVoucherSituacaoDlg : public TFBaseSituacaoDlg {
    Q_OBJECT
public:
    explicit TFConfigEmitirVoucherSituacaoDlg(QWidget* AOwner = nullptr);

    TKyEdit* edtObs = nullptr;
    TFConfigEmitirVoucher* Registro = nullptr;

    void FormCloseQuery(bool& CanClose) override;
};

TFConfigEmitirVoucher* ExibirConfigEmitirVoucher();
// True when a situation was recorded.
bool ExecutarConfigEmitirVoucherSituacaoDlg(TFConfigEmitirVoucher* Registro);
