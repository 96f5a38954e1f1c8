#pragma once

// What the parameter pages of the in-transit and transshipment screens share beside their codes'
// bindings (LigarCodigo): the three-way "Sim"/"Não" filter, and the section-and-period and trip
// groups of the two in-transit screens. Each screen keeps the checks that are its own.

#include "KyTypes.h"
#include "uLayoutPagina.h"

class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

namespace filtrosTransito {

// 1 for "Sim", 0 for "Não", -1 for the blank item that filters nothing.
int SimNao(const TKyComboBox* Combo);

// " Dados principais ": the section, the kind of period and its dates, both today.
struct TControlesPeriodo {
    TKyComboEdit*& Seccionamento_Codigo;
    TKyEdit*& Seccionamento_Nome;
    TKyComboBox*& TipoPeriodo;
    TKyEdit*& DataInicial;
    TKyEdit*& DataFinal;
};
// The group's rows, handing each control to its member.
TKyLayoutRow GrupoPeriodo(const TControlesPeriodo& C);

// " Dados da viagem ": the line, direction, departure, sheet number, kind and intermediate trip;
// the three lists under the names given.
struct TControlesViagem {
    TKyComboEdit*& Linha_Codigo;
    TKyEdit*& Linha_Descricao;
    TKyComboBox*& Sentido;
    TKyEdit*& DataSaida;
    TKyEdit*& HoraSaida;
    TKyEdit*& VizoViagem;
    TKyComboBox*& Tipo;
    TKyComboBox*& Intermediaria;
};
struct TNomesViagem {
    const char* Sentido;
    const char* Tipo;
    const char* Intermediaria;
};
TKyLayoutRow GrupoViagem(const TNomesViagem& Nomes, const TControlesViagem& C);

// The period of the in-transit screens: a trip's date or sheet number frees it; otherwise both
// dates, at most 30 days apart (that refusal on FocoLimite).
void ExigirPeriodo(TKyEdit* DataInicial, const TKyEdit* DataFinal, const TKyEdit* DataSaida, const TKyEdit* VizoViagem,
                   TKyEdit* FocoLimite);

} // namespace filtrosTransito
