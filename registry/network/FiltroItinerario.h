#pragma once

// The line look-up of the itinerary filters, apart from their screens: a line by its code with its
// description (origin name, " x ", destination name), company and granting authority.

#include <QString>

#include <optional>

class SqlConnection;

struct TLinhaFiltro {
    int Id = 0;
    QString Descricao;
    QString Empresa_Codigo;
    QString Empresa_Nome;
    // 0 for a line without authority.
    int PoderConcedente_Id = 0;
    QString PoderConcedente_Descricao;
};

// The line of that code (a bound value); none when no line has it.
std::optional<TLinhaFiltro> LinhaPorCodigo(SqlConnection& Conexao, const QString& Codigo);
