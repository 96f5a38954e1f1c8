#pragma once

// The vehicles of a trip on the crew and vehicle scale: what the vehicle dialogs need of the scale
// (its current trip and its trip-vehicle dataset), and the rules of the trip-vehicle dataset (the
// right to scale vehicles, the seat check of road lines before a post, a delete that takes the
// row's transshipment and companions with it). The scale's vehicle tab reaches the dialogs through
// TServicosVeiculoViagem ("Novo", "Baldeação", "Classificação técnica"), registered here.

#include "uServicosViagem.h"

#include <QString>

#include <memory>

class DataSet;
class SqlConnection;
class TKyZDataSet;
class TKyZReadOnlyQuery;

// The scale screen as the vehicle dialogs see it. The trip-vehicle dataset is the scale's
// dsViagemVeiculo (update table ViagemVeiculo, fields Id, ViagemItem_Id, Seccionamento_Codigo,
// Seccionamento_Nome, Veiculo_Id, Veiculo_IDVIX, Veiculo_Codigo, Veiculo_Placa, Veiculo_AnoChassi,
// Veiculo_QtdPoltrona, Veiculo_Empresa, Veiculo_Terceirizado, DataCancel, TrocaVeiculo), opened on
// the current trip; the dialogs write its rows through it, under its rules.
class TEscalaVeiculo {
public:
    virtual ~TEscalaVeiculo() = default;
    // Of the current row of the scale's trip list.
    virtual int Viagem_Id() const = 0;
    virtual QString Linha_Tipo() const = 0;
    virtual QString SeccOrigem_Codigo() const = 0;
    virtual TKyZDataSet& ViagemVeiculo() = 0;
};

// The trip-vehicle dataset of one trip, as the scale's vehicle tab lists it, with the rules below
// installed; the vehicle services work on it (the scale reads its own again afterwards).
class TEscalaVeiculoViagem : public TEscalaVeiculo {
public:
    TEscalaVeiculoViagem(SqlConnection& Conexao, int Viagem_Id);
    ~TEscalaVeiculoViagem() override;
    int Viagem_Id() const override { return FViagem_Id; }
    QString Linha_Tipo() const override { return FLinha_Tipo; }
    QString SeccOrigem_Codigo() const override { return FSeccOrigem_Codigo; }
    TKyZDataSet& ViagemVeiculo() override { return *FViagemVeiculo; }

private:
    int FViagem_Id;
    QString FLinha_Tipo;
    QString FSeccOrigem_Codigo;
    std::unique_ptr<TKyZDataSet> FViagemVeiculo;
};

namespace escalaVeiculo {

// The right to scale vehicles: its action visible and enabled, else the catalogue's refusal.
void VerificarEscalarVeiculo();
bool LinhaRodoviaria(const QString& Linha_Tipo);

// The trip's tickets whose seat the vehicle lacks on the stretch it would run from the stop of
// that section on (until the next assignment of the trip, or the trip's end), by seat number;
// columns Codigo, Modelo, Serie, Bilhete, Embarque, Desembarque, Poltrona, NomePass, Fone.
std::unique_ptr<TKyZReadOnlyQuery> PassagensSemPoltrona(SqlConnection& Conexao, int Viagem_Id,
                                                        const QString& Seccionamento_Codigo, int Veiculo_Id);
// On a road line: lists those tickets and stops the save silently when there is any.
void VerificarPoltronas(SqlConnection& Conexao, const QString& Linha_Tipo, int Viagem_Id,
                        const QString& Seccionamento_Codigo, int Veiculo_Id);

// Removes, in the caller's transaction, what hangs on an assignment about to be deleted: the
// technical classifications of its transshipment's reasons, the reasons, the transshipment and the
// companion records.
void ExcluirDependentes(SqlConnection& Conexao, int ViagemVeiculo_Id);

// The trip-vehicle dataset's fields, joins, trip parameter (Viagem_Id) and order.
void DescreverViagemVeiculo(TKyZDataSet& ViagemVeiculo);

// The row's cancellation date is set.
bool Cancelado(const DataSet& ViagemVeiculo);

// The rules on the scale's trip-vehicle dataset: the right before a new row, an edit or a delete
// (an edit of a cancelled row refused), the seat check before a post, the dependants inside the
// delete's transaction. Chains after handlers already set.
void AplicarRegras(TEscalaVeiculo& Escala);

} // namespace escalaVeiculo

// Registers the vehicle services at program start (from RegistrarViagens), and removes them.
void RegistrarVeiculosViagem();
void RemoverVeiculosViagem();
