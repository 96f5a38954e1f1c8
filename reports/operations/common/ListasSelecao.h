#pragma once

// The selection lists of the statements, widget-free: the lines picked by line group (with the
// group's company) or one by one, and the vehicles picked by vehicle group. Each list is unique on
// Id: adding a group again, or one that overlaps the list, adds only the lines (vehicles) missing,
// which keep the group of their first addition, and a single pick already listed adds nothing and
// makes that row current. The ids come back as integers for a bound IN list.

#include <QList>
#include <QString>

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
