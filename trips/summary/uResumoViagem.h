#pragma once

// "Resumo da viagem": everything held about one trip, read-only, page by page: its main data, the
// vias of its line, the vehicles, drivers and conductors on its stretches and its additional trip
// maps. Shown modally by the schedule lookups' "Resumo da viagem".

#include "ResumoViagem.h"
#include "uBaseAssMap.h"

#include <QHash>

#include <memory>

class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;

class TFResumoViagem : public TFBaseAssMap {
    Q_OBJECT
    Q_PROPERTY(int Viagem_Id READ Viagem_Id WRITE setViagem_Id)
public:
    explicit TFResumoViagem(QWidget* AOwner = nullptr);
    ~TFResumoViagem() override;

    int Viagem_Id() const { return FViagem_Id; }
    void setViagem_Id(int Id) { FViagem_Id = Id; }

    // Closes and opens the six queries again for Viagem_Id, in page order.
    void CarregarDados();

    // The main page's read-only edits, by the column they show.
    QHash<QString, TKyEdit*> Principal;
    WizardPage* pagVia = nullptr;
    WizardPage* pagVeiculo = nullptr;
    WizardPage* pagMotorista = nullptr;
    WizardPage* pagCobrador = nullptr;
    WizardPage* pagVizoViagem = nullptr;
    TKyDBGrid* grdVia = nullptr;
    TKyDBGrid* grdVeiculo = nullptr;
    TKyDBGrid* grdMotorista = nullptr;
    TKyDBGrid* grdCobrador = nullptr;
    TKyDBGrid* grdVizoViagem = nullptr;

    TKyZReadOnlyQuery* Consulta(TConsultaResumo Qual) const { return FConsultas[int(Qual)].get(); }

private:
    int FViagem_Id = 0;
    std::unique_ptr<TKyZReadOnlyQuery> FConsultas[6];
    TKyDataSource* FFontes[6] = {};
};

// The form for the trip, loaded and shown modally, then freed.
void AbrirResumoViagem(int Viagem_Id);
// The opener the schedule lookups call.
void RegistrarResumoViagem();
void RemoverResumoViagem();
