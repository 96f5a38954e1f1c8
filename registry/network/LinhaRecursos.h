#pragma once

// The rules of a line's resources (a boarding-to-alighting journey sold as an origin-to-destination
// one) that need no screen, shared by every screen that writes them: the check a resource passes
// before it is written, and the bulk changes of many resources at once ("Ativar todos",
// "Desativar todos", "Tipo tarifa todos"), each one transaction that either changes every row
// given or none. Both lock the lines of the resources first, so two workstations never write a
// duplicate between the check and the write.

#include <QString>

#include <vector>

class SqlConnection;

// One resource as it is about to be written; Id 0 for a new one.
struct TRecursoLinha {
    int Id = 0;
    int Linha_Id = 0;
    int Origem_Id = 0;
    int Destino_Id = 0;
    int Embarque_Id = 0;
    int Desembarque_Id = 0;
};

// In the caller's transaction (or one of its own): "Itinerários inválidos para recurso." when the
// resource sells a journey as itself (origin = boarding and destination = alighting); "Registro
// duplicado." when another resource of the line has the same four sections, or the four swapped
// pairwise (the opposite direction counts as the same resource).
void VerificarRecurso(SqlConnection& Conexao, const TRecursoLinha& Recurso);

// Every given resource gets Ativo 1 (or 0), with the audit rows of the rows whose value changes;
// each row passes the checks of VerificarRecurso as it stands, and a failure changes none. Returns
// the rows changed.
int AlterarAtivoRecursos(SqlConnection& Conexao, const std::vector<int>& Recursos, bool Ativo);
// The same for the fare type, "Cheia" or "Líquida" (any other raises "Valor inválido no campo
// 'Tipo de tarifa'").
int AlterarTipoTarifaRecursos(SqlConnection& Conexao, const std::vector<int>& Recursos, const QString& TipoTarifa);
