#pragma once

// The selection lists of the statements, widget-free: the lines picked by line group (with the
// group's company) or one by one, and the vehicles picked by vehicle group. Each list is unique on
// Id: adding a group again, or one that overlaps the list, adds only the lines (vehicles) missing,
// which keep the group of their first addition, and a single pick already listed adds nothing and
// makes that row current. The ids come back as integers for a bound IN list.

#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

// cdsGrupoLinha: Id, Codigo "Código", Descricao "Descrição", the group's Grupo_Id,
// Grupo_Descricao, Grupo_EmpresaCodigo, Grupo_EmpresaNomeUsual (hidden), shown with single lines
// first ("Grupo_EmpresaCodigo;Grupo_Descricao;Codigo").
void PrepararListaLinhas(TKyClientDataSet& Lista);
struct TGrupoLinhaLista {
    int Id = 0;
    QString Descricao, Empresa_Codigo, Empresa_NomeUsual;
};
// The lines of the group; the number added.
int AdicionarLinhasGrupo(TKyClientDataSet& Lista, SqlConnection& Conexao, const TGrupoLinhaLista& Grupo);
// One line by its id, with no group; false when it was listed already (made current).
bool AdicionarLinha(TKyClientDataSet& Lista, SqlConnection& Conexao, int Linha_Id);

// cdsGrupoVeiculo: Id, Codigo "Código", Placa, Grupo_Id, Grupo_Descricao (hidden),
// Veiculo_EmpresaCodigo "Empresa", Veiculo_EmpresaNomeUsual "Empresa nome", in the order
// "Grupo_Descricao;Codigo;Placa".
void PrepararListaVeiculos(TKyClientDataSet& Lista);
int AdicionarVeiculosGrupo(TKyClientDataSet& Lista, SqlConnection& Conexao, int Grupo_Id, const QString& Descricao);

// The Id of every row, posted first when a row is being edited.
QList<int> IdsLista(TKyClientDataSet& Lista);

// One chosen schedule.
struct THorarios {
    int Id = 0;
    QString Descricao;
    TDateTime HoraSaida;
    QString Sentido, Categoria_Codigo, Categoria_Descricao;
};

// cdsHorarioPorLinha, the schedules listed under the lines: Linha_Id, Linha_Codigo, Horario_Id
// (hidden), Horario_HoraSaida "Hora de saída", Horario_Descricao "Descrição do horário",
// Horario_Sentido, Horario_CategCodigo "Categoria", Horario_CategDescricao "Descrição", unique on
// Linha_Id;Horario_Id.
void PrepararListaHorariosPorLinha(TKyClientDataSet& Lista);
// The schedules under the line, each once (one listed already is skipped); the number added.
int AdicionarHorariosLinha(TKyClientDataSet& Lista, int Linha_Id, const QString& Linha_Codigo,
                           const std::vector<THorarios>& Horarios);
// Removes the line's schedules.
void ExcluirHorariosLinha(TKyClientDataSet& Lista, int Linha_Id);
// The lines and their schedules as one condition of a query over Linha and Horario: a line with
// listed schedules keeps those, a line without keeps all; empty when no line is listed. The
// schedules as (line id, schedule id).
QString CondicaoLinhas(const QList<int>& Linhas, const std::vector<std::pair<int, int>>& Horarios, SqlBinds& Binds);
std::vector<std::pair<int, int>> HorariosLista(TKyClientDataSet& Horarios);
QString CondicaoLinhasHorarios(TKyClientDataSet& Linhas, TKyClientDataSet& Horarios, SqlBinds& Binds);

// The schedule dialog's list: Marcada, Linha_Id, Linha_Codigo, Linha_Descricao, Horario_Id,
// Horario_HoraSaida "Horário", Horario_Descricao "Descrição", Horario_Sentido, Categoria_Codigo,
// Categoria_Descricao; in departure order.
void PrepararListaHorarioDlg(TKyClientDataSet& Lista);
// The confirmed schedules of the line (none without a code), of the time and the direction when
// given, with their vehicle type and reference section; unmarked. The number listed.
int CarregarHorariosDlg(TKyClientDataSet& Lista, SqlConnection& Conexao, const QString& Linha_Codigo,
                        std::optional<TDateTime> HoraSaida, const QString& Sentido);
// The marked rows in departure order.
std::vector<THorarios> HorariosMarcados(TKyClientDataSet& Lista);

// cdsTipoRmd: Codigo "Código" (required, unique, typed and zero-filled to 4, looked up in the RMD
// types: "Tipo de RMD não cadastrado ou indisponível: %s"), Descricao "Descrição".
void PrepararListaTipoRmd(TKyClientDataSet& Lista);
// The listed RMD types on the ticket's type ("Passagem.CodOAg IN (...)"); empty for none.
QString CondicaoTiposRmd(TKyClientDataSet& Lista, SqlBinds& Binds,
                         const QString& Campo = QStringLiteral("Passagem.CodOAg"));
