#pragma once

// The vehicle in transit without widgets: the trips of a map number, the stop of a trip at a
// section with its crew, vehicles and expected times, the entries of the neighbouring stops, the
// passengers counted from the tickets, the save of a stop's one entry (also the telematics
// import's), the query of the entries of a period and their deletion.

#include "DateTime.h"
#include "KyZQuery.h"
#include "Variant.h"

#include <QString>

#include <memory>

class SqlConnection;

// The trips of a map number (parcel lines only when asked), with the columns the entry shows:
// Id, Linha_Codigo, Linha_Tipo, DataSaida, HoraSaida, Intermediaria ("SIM"/"NÃO"), Itinerario,
// Empresa, Categoria, Horario_Sentido.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensVizo(SqlConnection& Conexao, int VizoViagem, bool SomenteEncomenda);

// A trip's stop at a section and what the entry shows and checks about it.
struct TParadaTransito {
    int ViagemItem_Id = 0;
    int Seccionamento_Id = 0;
    int TempoTotal = 0;
    bool Primeiro = false;
    bool Ultimo = false;
    // The name of the first required stop before this one that has no entry; empty when none.
    QString Pendente;
    QString ProximaParada;
    QString VeiculoChegada_Codigo, VeiculoChegada_Placa;
    QString VeiculoSaida_Codigo, VeiculoSaida_Placa;
    QString CobradorChegada, CobradorSaida;
    QString MotoristaChegada, MotoristaSaida;
    TDateTime PrevChegada;
    TDateTime PrevSaida;
};

// False when the section (by code) is no active stop of the trip.
bool LocalizarParada(SqlConnection& Conexao, int Viagem_Id, const QString& Seccionamento_Codigo,
                     TParadaTransito& Parada);

// The stop's entry as stored (Existe false: none).
struct TCarroTransitoGravado {
    bool Existe = false;
    int Id = 0;
    Variant DataChegada, HoraChegada, DataSaida, HoraSaida;
    Variant PassChegada, PassEmbarque, PassSaida;
    Variant CarroTransitoMotivo_Id;
    QString Motivo_Descricao;
    QString Obs, MotivoAtraso;
    bool Importado = false;
};
TCarroTransitoGravado LerCarroTransito(SqlConnection& Conexao, int ViagemItem_Id);

// The typed times against the entries of the neighbouring stops, on the standard clock: the
// departure entered at the latest earlier stop with an entry and the arrival at the earliest later
// one; and the whole hours between the trip's departure and the typed departure.
struct TVizinhosTransito {
    bool TemAnterior = false;
    bool ChegadaDepoisAnterior = true;
    bool TemPosterior = false;
    bool SaidaAntesPosterior = true;
    int HorasDesdeSaidaViagem = 0;
};
// Chegada and Saida may be empty (not typed).
TVizinhosTransito CompararVizinhos(SqlConnection& Conexao, int Viagem_Id, const TParadaTransito& Parada,
                                   const QString& Seccionamento_Codigo, const TDateTime* Chegada,
                                   const TDateTime* Saida);

// Late when the typed departure lies after the expected one: a later date, or the same date and a
// later time of day ("hh:nn:ss" texts, so equal to the second is not late).
bool SaidaAtrasada(TDateTime Prevista, TDateTime Digitada);

// Passengers of a direct road trip at a stop, counted from its valid tickets.
struct TPassageirosTransito {
    int Chegaram = 0;
    int Desembarcaram = 0;
    int Embarcaram = 0;
    int Sairam = 0;
};
TPassageirosTransito ContarPassageiros(SqlConnection& Conexao, int Viagem_Id, const TParadaTransito& Parada,
                                       const QString& Seccionamento_Codigo);

// What a save writes into the stop's one entry (null values: empty edits).
struct TCarroTransitoDigitado {
    int ViagemItem_Id = 0;
    int Pessoa_Id_Agente = 0;
    int Pessoa_Id_Agente2 = 0;                              // 0: keep what is stored
    Variant DataChegada, HoraChegada, DataSaida, HoraSaida; // TDateTime or null
    Variant PassChegada, PassEmbarque, PassSaida;
    TDateTime Registro;
    QString Obs, MotivoAtraso;
    int CarroTransitoMotivo_Id = 0; // 0: none
};
// One upsert on the stop's unique key with its audit rows, in one transaction (the caller's when
// open), so that two workstations or the import never leave two entries of one stop. The entry's id.
int GravarCarroTransito(SqlConnection& Conexao, const TCarroTransitoDigitado& Dados);

// The telematics import's stand-in: the stop's times written through the same key, marked
// imported (the other columns of an existing entry kept).
int ImportarCarroTransito(SqlConnection& Conexao, int ViagemItem_Id, TDateTime Chegada, TDateTime Saida);

// The parameters of the query; empty texts and null dates are no condition.
struct TParametrosConsCarroTransito {
    QString Seccionamento_Codigo;
    int TipoPeriodo = 0; // 0 arrival, 1 departure, 2 registration date
    Variant DataInicial, DataFinal;
    QString Motorista_Codigo, Cobrador_Codigo;
    QString Veiculo_Codigo;
    int Ordem = 0; // 0 km, 1 typed departure, 2 itinerary + trip departure + typed departure
    QString Linha_Codigo, Sentido;
    Variant DataSaida, HoraSaida;
    Variant VizoViagem;
    QString Tipo;
    int Intermediaria = -1; // 1 "Sim", 0 "Não", -1 any
    bool Receita = false;
};
// The entries with every column of the result grid, in one statement.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsCarroTransito(SqlConnection& Conexao,
                                                          const TParametrosConsCarroTransito& P);

// The vehicle of the latest assignment before (arrival) or at or before (departure) the stop, and
// its recorded companion: Veiculo_Descricao and Companheiro_Descricao (code, blank, company);
// no row when there is no assignment.
std::unique_ptr<TKyZReadOnlyQuery> AbrirVeiculoTransito(SqlConnection& Conexao, int Viagem_Id, int TempoTotal,
                                                        bool Chegada);

// Deletes an entry with its audit rows; an imported one only with the import right.
extern const char* const SMsgDigitacaoImportada;
void ExcluirCarroTransito(SqlConnection& Conexao, int Id, bool PodeExcluirImportada);

// A stop (ViagemItem_Id), or every stop of a trip (ViagemItem_Id 0), is deleted only without
// entries: an entry goes through its own delete above. Raised naming the first stop that has one,
// read under a lock inside the caller's delete transaction (the schema's key stands behind it).
extern const char* const SMsgParadaComCarroTransito;
void VerificarExclusaoParadas(SqlConnection& Conexao, int Viagem_Id, int ViagemItem_Id = 0);
