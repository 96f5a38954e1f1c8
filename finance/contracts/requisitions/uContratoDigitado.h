#pragma once

// The contract of a number typed on the requisition screens: no contract raises "Contrato não
// cadastrado ou não disponível: %s" with the typed text; several are listed in the choice box
// "Contrato" (700 × 300) for the user to pick one, and cancelling it aborts silently. On return the
// query stands on the contract chosen.

#include "uLigarCodigo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TKyZReadOnlyQuery;

void EscolherContratoDigitado(TKyZReadOnlyQuery& Contratos, const QString& Numero);

// What a typed number of several contracts shows: the one the user chooses as above, the first,
// or none (its fields stay empty, with no message).
enum class TVariosContratos { Escolher, Primeiro, Nenhum };

// A contract number's edit of a screen's parameters, bound by LigarCodigo: the typed number's
// contracts of those types and situations (empty lists: any) within the user's sectors; Campos
// are the contract's columns (ContratosPorNumero's) the binding's edits show, in their order (the
// number's edit itself may take "Numero"); Buscar is the screen's search, the id of its pick.
struct TContratoDigitado {
    QStringList Tipos = {};
    QStringList Situacoes = {};
    std::vector<const char*> Campos = {};
    std::function<std::optional<int>()> Buscar = {};
    TVariosContratos Varios = TVariosContratos::Escolher;
};
TKyLigacaoCodigo LigacaoContratoDigitado(TContratoDigitado Contrato);
