#pragma once

// The fare validities of a granting authority and what hangs from them, without a widget: the
// validities of an authority, whether one has coefficients, its coefficients adjusted by a
// percentage, and the copy of its fare add-ons into another validity of the same authority.

#include "DateTime.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SqlConnection;

struct TVigenciaTarifaData {
    int Id = 0;
    TDateTime Data;
};

// Every validity of the authority, newest first.
std::vector<TVigenciaTarifaData> VigenciasPoderConcedente(SqlConnection& Conexao, int PoderConcedente_Id);

// The validity has at least one coefficient. Travar, inside a transaction that is about to change
// the validity: its coefficients are locked, and none can be added, until the transaction ends.
bool VigenciaTemCoeficientes(SqlConnection& Conexao, int VigenciaTarifa_Id, bool Travar = false);

// The authority's own row of a vehicle type (VeiculoPoderConcedente) or floor type
// (PisoPoderConcedente) and the type's description; nothing when the authority does not take it.
struct TTipoDoPoder {
    int Id = 0;
    QString Descricao;
};
std::optional<TTipoDoPoder> VeiculoDoPoderConcedente(SqlConnection& Conexao, int PoderConcedente_Id,
                                                     int TipoVeiculo_Id);
std::optional<TTipoDoPoder> PisoDoPoderConcedente(SqlConnection& Conexao, int PoderConcedente_Id, int TipoPiso_Id);

// One coefficient of a validity with its vehicle and floor types, and its value raised by a
// percentage (Valor + Valor x Percentual / 100, in double precision, unrounded).
struct TCoeficienteReajustado {
    int VeiculoPoderConcedente_Id = 0;
    int TipoVeiculo_Id = 0;
    QString TipoVeiculo_Descricao;
    int PisoPoderConcedente_Id = 0;
    int TipoPiso_Id = 0;
    QString TipoPiso_Descricao;
    double ValorAtual = 0;
    double ValorReajustado = 0;
};

// The coefficients of the validity, when it belongs to the authority, in the order the server
// gives them; a negative percentage lowers them. Raises "Nenhum registro encontrado." when there
// is none.
std::vector<TCoeficienteReajustado> CoeficientesReajustados(SqlConnection& Conexao, int PoderConcedente_Id,
                                                            int VigenciaTarifa_Id, double Percentual);

// Told the rows of the source handled so far and their count, first with 0; raises (the silent
// abort on a cancel) to stop the copy.
using TProgressoCopia = std::function<void(int Posicao, int Total)>;

// Copies the source validity's fare add-ons into the destination validity, in one transaction,
// with their audit rows: an add-on whose itinerary, kind and directions (Ida, Volta) the
// destination already has is passed over, whatever its value, so that copying again adds
// nothing. The destination is locked meanwhile; a destination that is not there raises "Vigência
// de tarifa não cadastrada ou indisponível: %d". Any error rolls the whole copy back. Returns the
// add-ons inserted.
int CopiarAdicionaisTarifa(SqlConnection& Conexao, int VigenciaOrigem_Id, int VigenciaDestino_Id,
                           const TProgressoCopia& Progresso = {});
