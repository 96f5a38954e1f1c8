#pragma once

// "Demonstrativo de tempos por motorista": the drivers' shifts of the period classed by their
// typed running time, one row per driver under his home section, on the per-schedule form base;
// "Detalhes das viagem" shows the typed stops of the driver's shifts on the current trip
// ("Detalhes da viagem por motorista").

#include "DemoTempoHorarioMotorista.h"
#include "uBaseAss.h"
#include "uBaseDemoHorario.h"

class TKyDBEdit;
class TKyDBMemo;

class TFDemoTempoHorarioMotorista : public TFBaseDemoHorario {
    Q_OBJECT
public:
    explicit TFDemoTempoHorarioMotorista(QWidget* AOwner = nullptr);
    ~TFDemoTempoHorarioMotorista() override;

    TKyComboEdit* edtMotorista_Codigo = nullptr;
    TKyEdit* edtMotorista_Nome = nullptr;
    TKyComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyEdit* edtSeccionamento_Nome = nullptr;
    TKyComboEdit* edtMotorista_SeccOrigemCodigo = nullptr;
    TKyEdit* edtMotorista_SeccOrigemNome = nullptr;
    TKyComboEdit* edtMotorista_SeccDestinoCodigo = nullptr;
    TKyEdit* edtMotorista_SeccDestinoNome = nullptr;
    TKyCheckBox* chkConsiderarSentidoInverso = nullptr;

    void Preparar() override;
    void ValidarParametros() override;
    void ProcessarDemonstrativo() override;
    void cdsHorarioAfterScroll() override;
    // The driver trip details of the current shift.
    void navViagemDetalhesMotoristaClick();

    TParametrosTempoMotorista Parametros() const;
};

class TFConsDemoTempoHorarioMotorista : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFConsDemoTempoHorarioMotorista(QWidget* AOwner = nullptr);
    ~TFConsDemoTempoHorarioMotorista() override;

    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* grdCarroTransito = nullptr;
    TKyDBEdit* edtPrevDataHoraChegada = nullptr;
    TKyDBEdit* edtPrevTempoParada = nullptr;
    TKyDBEdit* edtPrevDataHoraSaida = nullptr;
    TKyDBEdit* edtDataHoraChegada = nullptr;
    TKyDBEdit* edtTempoParada = nullptr;
    TKyDBEdit* edtDataHoraSaida = nullptr;
    TKyDBEdit* edtCarroTransitoMotivo_Descricao = nullptr;
    TKyDBMemo* memMotivoAtraso = nullptr;
    TKyDBMemo* memObs = nullptr;

    void CarregarDetalhes(int Viagem_Id, const QString& Motorista_Codigo);
    // The recorded fields coloured against the planned ones.
    void dtsDadosDataChange();

private:
    TKyDataSource* dtsDados = nullptr;
    TKyEventos FEventos;
};

TFDemoTempoHorarioMotorista* ExibirDemoTempoHorarioMotorista();
// Modal; freed when closed.
void ExibirConsDemoTempoHorarioMotorista(int Viagem_Id, const QString& Motorista_Codigo, const QString& Motorista_Nome);
