#pragma once

// "Demonstrativo de tempos por motorista", widget-free: every driving shift of the period that
// starts at a stop with a vehicle-in-transit entry, its planned and typed running minutes from the
// shift's first stop to its last and stop minutes within it, classed late, early, on time or not
// typed; one row per driver (home section, code) with the counts and the effectiveness, a total
// per home section and a grand total when there are several. And the drill-down's entries: the
// typed stops of a driver's shifts on one trip against the planned times.

#include "DemoPorHorario.h"

#include <QString>

class SqlConnection;
class TKyClientDataSet;

// The shift rows' minute fields, whose names hold dots (quoted as identifiers in the SQL).
namespace camposMotorista {
inline constexpr const char* PercursoPrevisto = "T.PE.PrevM";
inline constexpr const char* PercursoRealizado = "T.PE.RealM";
inline constexpr const char* ParadaPrevista = "T.PA.PrevM";
inline constexpr const char* ParadaRealizada = "T.PA.RealM";
inline constexpr const char* TotalPrevisto = "T.T.PrevM";
inline constexpr const char* TotalRealizado = "T.T.RealM";
} // namespace camposMotorista

struct TParametrosTempoMotorista : TParametrosDemoHorario {
    QString Motorista_Codigo;
    // The drivers' home section, and the stops where the shift starts and ends.
    QString Seccionamento_Codigo;
    QString Origem_Codigo, Destino_Codigo;
    // "Considerar também o sentido inverso".
    bool SentidoInverso = false;
};

// The shift query, its values in Binds.
QString SqlTempoHorarioMotorista(const TParametrosTempoMotorista& P, SqlBinds& Binds);

enum class TClasseTurno { NaoDigitada, Atrasada, Adiantada, NoTempo };
// By the typed running minutes against the planned ones.
TClasseTurno ClassificarTurno(int PercursoPrevisto, int PercursoRealizado);

// The driver rows (cdsHorario) and shift rows (cdsViagem) of the shifts found; "Nenhum registro
// encontrado." when none is.
void PrepararTempoMotorista(TKyClientDataSet& Motoristas, TKyClientDataSet& Turnos);
void ProcessarTempoMotorista(TKyClientDataSet& Motoristas, TKyClientDataSet& Turnos, SqlConnection& Conexao,
                             const TParametrosTempoMotorista& P);
// The shifts of the current driver row; a total row shows none.
void FiltrarTurnos(TKyClientDataSet& Motoristas, TKyClientDataSet& Turnos);

// The entries of the driver's (:Motorista_Codigo) shifts on the trip :Viagem_Id, by kilometre.
QString SqlDetalhesViagemMotorista();
// The colour of a typed moment or stop time against the planned one: later or longer red (1),
// earlier or shorter blue (-1), equal black (0).
int CompararRealizado(const Variant& Previsto, const Variant& Realizado);
