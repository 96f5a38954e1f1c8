#pragma once

// The crew and vehicle scale without widgets: the trip filter and the trip and print queries, the
// crew eligibility filters, the stretch and arrival-locality tests of a driver, the cancellations
// and the driver pair, each on the connection given.

#include "DateTime.h"
#include "KyZQuery.h"
#include "Params.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class SqlConnection;
class ClientDataSet;

namespace escala {

inline constexpr const char* SJaCancelado = "Este registro já foi cancelado.";
inline constexpr const char* STrechoOcupado = "Atenção, motorista já lançado para este trecho!";

// What the selection pages hold. An empty list does not restrict.
struct TFiltroEscala {
    int Viagem_Id = 0;
    std::optional<TDateTime> DataSaidaInicial, DataSaidaFinal;
    std::optional<int> VizoViagemInicial, VizoViagemFinal;
    bool Direta = true, Intermediaria = true, Normal = true, Extra = true, Deslocamento = false;
    QList<int> PoderConcedente, Linha, Veiculo;
    QList<int> RegiaoOrigem, UFOrigem, LocalidadeOrigem, SeccOrigem;
    QList<int> RegiaoDestino, UFDestino, LocalidadeDestino, SeccDestino;
};

// The filter's conditions joined with " AND " (empty: none), every value bound.
struct TCondicao {
    QString Sql;
    SqlBinds Binds;
};
TCondicao MontarFiltro(const TFiltroEscala& Filtro);

// One row per listed trip, in the trip list's columns, by departure.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagens(SqlConnection& Conexao, const TFiltroEscala& Filtro);

// One row per active crew member at each scaled stop of the listed trips, by departure and stop.
std::unique_ptr<TKyZReadOnlyQuery> AbrirImpressao(SqlConnection& Conexao, const TFiltroEscala& Filtro);
// The printed table (fields created here) from the print query: the trip's values on its first
// row only, the stop name and the vehicle only when they change within the trip.
void MontarTabelaImpressao(TKyZReadOnlyQuery& Consulta, ClientDataSet& Tabela);

// The eligibility conditions of a crew member typed or searched for a trip.
QString FiltroMotorista(SqlConnection& Conexao, int Viagem_Id, const QString& Linha_Tipo);
QString FiltroCobrador();

// A trip's stop at a section code: its ViagemItem.Id and the section's name; Id 0 when none.
struct TParada {
    int Id = 0;
    QString Nome;
};
TParada ParadaDaViagem(SqlConnection& Conexao, int Viagem_Id, const QString& Codigo);

// Whether a new driving stretch between two section codes collides with the trip's active
// driving rows, or runs backwards.
bool ConflitoTrecho(SqlConnection& Conexao, int Viagem_Id, const QString& SeccOrigem_Codigo,
                    const QString& SeccDestino_Codigo);

// The locality where the driver's last trip of the window arrived, when it differs from the
// locality of the new origin section; empty when the test passes.
std::optional<QString> LocalidadeAnteriorDiferente(SqlConnection& Conexao, int Motorista_Id,
                                                   const QString& SeccOrigem_Codigo, int QtdDias);

// The driver's cancellation from a stop (a pair's partner with it), all or nothing; a row already
// cancelled raises "Este registro já foi cancelado.".
void CancelarMotorista(SqlConnection& Conexao, int ViagemMotorista_Id, bool Dupla, int ViagemItem_Id_DestinoCancel,
                       const QString& Obs, int Usuario_Id);
bool MembroDeDupla(SqlConnection& Conexao, int ViagemMotorista_Id);

// A vehicle or conductor row cancelled with a reason.
enum class TCancelavel { Veiculo, Cobrador };
void CancelarComMotivo(SqlConnection& Conexao, TCancelavel Tipo, int Id, const QString& Obs, int Usuario_Id);

// A driver pair over one stretch, written after the stretch test in one transaction; the new
// rows' ids (driver 1's first).
struct TDupla {
    int Viagem_Id = 0;
    int ItemOrigem_Id = 0, ItemDestino_Id = 0;
    QString SeccOrigem_Codigo, SeccDestino_Codigo;
    int Motorista1_Id = 0, Motorista2_Id = 0;
    bool PorHora = false;
    bool Motorista2Inicia = false;
};
std::pair<int, int> GravarDupla(SqlConnection& Conexao, const TDupla& Dupla);

// Active rows of a trip, as the trip list's counts show them.
int QtdMotorista(SqlConnection& Conexao, int Viagem_Id);
int QtdCobrador(SqlConnection& Conexao, int Viagem_Id);
// Active vehicle rows without a transshipment record.
int QtdVeiculoSemBaldeacao(SqlConnection& Conexao, int Viagem_Id);

} // namespace escala
