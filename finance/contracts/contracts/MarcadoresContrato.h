#pragma once

// The merge fields a contract template may hold, as the template editor's tree "Dados para
// Contrato" offers them: groups (which are not placed) and names in number order, and the text a
// name is placed as.

#include <QString>

#include <vector>

struct TMarcadorContrato {
    QString Nome;
    // A group only gathers names; it is never placed.
    bool Grupo = false;
    std::vector<TMarcadorContrato> Filhos;
};

// The tree's top nodes: "1.Geral_Contrato", "2.Passagem_Requisitada", "3.Viagem_Especial",
// "4.Venda_de_Veiculo".
const std::vector<TMarcadorContrato>& MarcadoresContrato();

// "<<<" + name + ">>>"; a list name (its states, itineraries or charter trips) on a paragraph of
// its own: one CR LF before it and three after.
QString TextoMarcador(const QString& Nome);
