#pragma once

// The loyalty programme rules registry ("Fidelidade"): the rule's kind, percentage, channels and
// hour window, its scope lists (lines, schedules, trips, stretches, agencies, the agencies also by
// state and by group, and the seats of an "Upgrade de pontos" rule), its frequencies of sale and
// trip dates with their periods and its situation notes, on the rule life cycle.

#include "uBaseAssDBMap.h"
#include "uListasRegra.h"

class TCicloRegra;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBEdit;
class TKywwNavButton;

class TFCadFidelidade : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadFidelidade(QWidget* AOwner = nullptr);

    void Preparar() override;
    void VerificarAlterar() override;
    void HabilitarPaginas() override;

    TCicloRegra* Ciclo() const { return FCiclo; }
    TListasRegra* ListasRegra() const { return FListas; }
    int RegraAtual() const;

    void navMestreLocalizarClick();
    // The controls that only a "Padrão" rule uses, and a percentage put back to 0 otherwise.
    void AjustarControlesPorTipo();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtValor = nullptr;
    TKyDBComboBox* cbxVendaEmAberto = nullptr;
    TKyDBComboBox* cbxVendaAntecipada = nullptr;
    TKyDBCheckBox* chkPlataformaTramela = nullptr;
    TKyDBCheckBox* chkPlataformaEcommerce = nullptr;
    TKyDBCheckBox* chkPlataformaOrvitaParceiros = nullptr;
    TKyDBEdit* edtHoraVigenciaInicial = nullptr;
    TKyDBEdit* edtHoraVigenciaFinal = nullptr;

    TListasRegra::TLista *Linha = nullptr, *Horario = nullptr, *Viagem = nullptr, *Itinerario = nullptr,
                         *Agencia = nullptr, *Poltrona = nullptr;
    TKywwNavButton* navFidelidadeAgenciaUF = nullptr;
    TKywwNavButton* navFidelidadeAgenciaGrupo = nullptr;
    TKywwNavButton* navFidelidadeAgenciaLimpar = nullptr;

protected:
    void FormCreate() override;

private:
    void DescreverSituacao();

    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;

    TKyEventos FEventos; // the last member
};

TFCadFidelidade* ExibirCadFidelidade();
