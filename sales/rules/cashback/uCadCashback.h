#pragma once

// The cashback rules registry ("Cashback"): the percentage or value a sale earns, the channel that
// grants it, the hour window and the options, its scope lists (lines, categories, schedules, trips,
// stretches, agencies, the agencies also by state and by group), its frequencies of sale and trip
// dates with their periods and its situation history, on the rule life cycle (lifecycle/).

#include "uBaseAssDBMap.h"
#include "uListasRegra.h"

class TCicloRegra;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBEdit;
class TKywwNavButton;

class TFCadCashback : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadCashback(QWidget* AOwner = nullptr);

    void Preparar() override;
    void VerificarAlterar() override;

    TCicloRegra* Ciclo() const { return FCiclo; }
    TListasRegra* ListasRegra() const { return FListas; }
    int RegraAtual() const;

    void navMestreLocalizarClick();
    // "Percentagem" while the kind shows "Percentual", otherwise "Valor".
    void AtualizarRotuloValor();

    TKyDBEdit* edtId = nullptr;
    TKyDBEdit* edtDescricao = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtValor = nullptr;
    TKyDBComboBox* cbxEmissor = nullptr;
    TKyDBComboBox* cbxVendaEmAberto = nullptr;
    TKyDBEdit* edtSituacao = nullptr;
    TKyDBCheckBox* chkVendaAntecipada = nullptr;
    TKyDBCheckBox* chkAplicarSobreDescontos = nullptr;
    TKyDBEdit* edtHoraVigenciaInicial = nullptr;
    TKyDBEdit* edtHoraVigenciaFinal = nullptr;

    TListasRegra::TLista *Linha = nullptr, *Categoria = nullptr, *Horario = nullptr, *Viagem = nullptr,
                         *Itinerario = nullptr, *Agencia = nullptr;
    TKywwNavButton* navCashbackAgenciaUF = nullptr;
    TKywwNavButton* navCashbackAgenciaGrupo = nullptr;
    TKywwNavButton* navCashbackAgenciaLimpar = nullptr;

protected:
    void FormCreate() override;

private:
    void VerificarSalvarMestre();

    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;

    TKyEventos FEventos; // the last member
};

TFCadCashback* ExibirCadCashback();
