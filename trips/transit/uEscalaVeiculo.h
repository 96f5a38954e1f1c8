#pragma once

// The vehicles of a trip on the crew and vehicle scale: what the vehicle dialogs need of the scale
// screen (its current trip and its trip-vehicle dataset), the services the scale's vehicle tab
// calls ("Novo", "Baldeação", "Classificação técnica"), and the rules of the trip-vehicle dataset
// (the right to scale vehicles, the seat check of road lines before a post, a delete that takes the
// row's transshipment and companions with it).

#include "uServicos.h"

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

// What the scale's vehicle tab runs; registered by the vehicle dialogs at program start.
class TServicosVeiculoViagem {
public:
    static constexpr const char* NaoRegistrado = "Os serviços de veículos da viagem não foram registrados.";

    virtual ~TServicosVeiculoViagem() = default;
    // Installs the rules below on the scale's trip-vehicle dataset (once, when it is created).
    virtual void PrepararViagemVeiculo(TEscalaVeiculo& Escala) = 0;
    // "Novo": a new assignment, at the trip's first stop when no active row without transshipment
    // exists yet.
    virtual void NovoVeiculo(TEscalaVeiculo& Escala) = 0;
    // "Baldeação": the current row in change mode; a cancelled row refuses.
    virtual void AlterarBaldeacao(TEscalaVeiculo& Escala) = 0;
    // "Classificação técnica": the technical classification of the current row's transshipment,
    // nothing when it has none.
    virtual void ClassificacaoTecnica(TEscalaVeiculo& Escala) = 0;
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

// The row's cancellation date is set.
bool Cancelado(const DataSet& ViagemVeiculo);
// The tab's "Baldeação" is enabled on a transshipment row, and "Classificação técnica" too while
// the right actInformarClassificacaoTecnica is enabled.
bool BaldeacaoHabilitada(const DataSet& ViagemVeiculo);
bool ClassificacaoHabilitada(const DataSet& ViagemVeiculo);

// The rules on the scale's trip-vehicle dataset: the right before a new row, an edit or a delete
// (an edit of a cancelled row refused), the seat check before a post, the dependants inside the
// delete's transaction. Chains after handlers already set.
void AplicarRegras(TEscalaVeiculo& Escala);

} // namespace escalaVeiculo

// Registers the vehicle services at program start (from RegistrarViagens), and removes them.
void RegistrarVeiculosViagem();
void RemoverVeiculosViagem();
