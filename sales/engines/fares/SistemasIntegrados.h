#pragma once

// The integrated transport systems apart from their screens: the validity periods of a system's
// line (the shared periods, which never overlap for one line unless cancelled), the first period
// given at once to the lines of an itinerary that have none, and the lines an itinerary or a system
// gathers.

#include <QString>

#include <functional>
#include <memory>

class DataSet;
class SqlConnection;
class TDateTime;
class TKyZDataSet;
class TKyZReadOnlyQuery;
struct TLigacaoVigencia;

// The periods' link table, SistemaIntegradoVigencia, owned by the system's line.
const TLigacaoVigencia& LigacaoVigenciaSistemaIntegrado();

// Describes the period list of one line of a system (constant filter on the parameter
// SistemaIntegradoLinha_Id, which Linha gives before every open) and gives it the behaviour of its
// saves: a new period takes the line and, as the line's first one, the reason "Primeira vigência";
// the checks of the dates and reasons, then, inside the save's transaction and under the line's
// lock, the no-overlap rule and the period's own row; a deleted period's row and cancellation go
// with it. Editar, when given, runs once a new period has its defaults and once a period went
// into edit (the screen's dialog).
void PrepararVigenciasSistemaIntegrado(TKyZDataSet& DS, std::function<int()> Linha,
                                       std::function<void(DataSet&)> Editar = {});

// Every line of the itinerary without any period (a cancelled one counts as one) gets a period from
// Data with the reason "Primeira vigência" and no end, all in one transaction: an error leaves every
// line as it was. Returns the lines completed.
int CompletarVigenciasSistemaIntegrado(SqlConnection& Conexao, int Itinerario_Id, const TDateTime& Data);

// The normal lines with an itinerary row between the itinerary's two sections, either way, each once
// (Id, Codigo, Descricao "origin x destination", Empresa: the company's usual name), ordered by
// origin and destination names.
std::unique_ptr<TKyZReadOnlyQuery> LinhasDoItinerarioSistemaIntegrado(SqlConnection& Conexao, int Itinerario_Id);

// The ids of every line of the system's itineraries, the set the system's files and screens read:
// a subquery with the system's id bound as :SistemaIntegrado_Id, for "Linha.Id IN (...)".
QString SqlLinhasDoSistemaIntegrado();

// "code - origin x destination" of every line of the system's itineraries, each once (column Linha).
std::unique_ptr<TKyZReadOnlyQuery> LinhasDoSistemaIntegrado(SqlConnection& Conexao, int SistemaIntegrado_Id);

// What goes with a deleted row of the registry, with the audit rows its posts would have written,
// in the caller's transaction (the delete's): the state rows of a company (also those a company
// no longer by state keeps hidden); the periods of a line (their links, cancellations and own
// rows); the lines of an itinerary with their periods.
void ExcluirUFsEmpresaSistemaIntegrado(SqlConnection& Conexao, int Empresa_Id);
void ExcluirVigenciasLinhaSistemaIntegrado(SqlConnection& Conexao, int Linha_Id);
void ExcluirLinhasItinerarioSistemaIntegrado(SqlConnection& Conexao, int Itinerario_Id);
