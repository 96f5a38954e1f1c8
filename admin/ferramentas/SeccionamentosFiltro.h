#pragma once

// The sections the administration screens and the reports add to a list at once: those of a
// state, those of some poles of a CEEM, those of a section group, optionally of some section types
// only; every value reaches the SQL bound.

#include "Params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

struct TFiltroSeccionamentos {
    enum class Tipo { UF, UF_Id, Polos, Grupo, Agenciadora };
    Tipo Por = Tipo::UF;
    QString UF_Sigla{};
    int UF_Id = 0;
    QList<int> Polos{};
    int Grupo_Id = 0;
    // The company (its Pessoa id) running the sections on that day: the newest of each section's
    // company rows registered up to the day.
    int Empresa_Id = 0;
    QString Data{};
    // Only sections of these types (any type when empty).
    QStringList Tipos{};

    static TFiltroSeccionamentos DaUF(const QString& Sigla) { return {.Por = Tipo::UF, .UF_Sigla = Sigla}; }
    // The state by its row: abbreviations may repeat across countries.
    static TFiltroSeccionamentos DaUF(int Id) { return {.Por = Tipo::UF_Id, .UF_Id = Id}; }
    static TFiltroSeccionamentos DosPolos(const QList<int>& Ids) { return {.Por = Tipo::Polos, .Polos = Ids}; }
    static TFiltroSeccionamentos DoGrupo(int Id) { return {.Por = Tipo::Grupo, .Grupo_Id = Id}; }
    // Data as "yyyy-MM-dd".
    static TFiltroSeccionamentos DaAgenciadora(int Empresa_Id, const QString& Data)
    {
        return {.Por = Tipo::Agenciadora, .Empresa_Id = Empresa_Id, .Data = Data};
    }

    TFiltroSeccionamentos DosTipos(const QStringList& Lista) const
    {
        TFiltroSeccionamentos f = *this;
        f.Tipos = Lista;
        return f;
    }
};

// The section types that sell as agencies: "Agência", "Agência de turismo", "Agência terceirizada".
const QStringList& TiposAgencia();
// The same types as a search's filter text ("Seccionamento.Tipo IN ('Agência', ...)").
QString FiltroBuscaAgencias();
// Any list of our own section types as a search's filter text.
QString FiltroBuscaTipos(const QStringList& Tipos);

// From the section to its locality, state (through the state's region when it has one) and
// country, and the order the lists are built in.
QString OrigemSeccionamentos();
QString OrdemSeccionamentos();
// The filter's condition on those tables, its values added to Binds.
QString CondicaoSeccionamentos(const TFiltroSeccionamentos& Filtro, SqlBinds& Binds);
// Seccionamento.Tipo among the types, bound; empty for no types.
QString CondicaoTiposSeccionamento(const QStringList& Tipos, SqlBinds& Binds);

// Id, Codigo, Nome, Localidade, UF and Pais of the sections of the filter, in list order.
std::unique_ptr<TKyZReadOnlyQuery> BuscarSeccionamentos(SqlConnection& Conexao, const TFiltroSeccionamentos& Filtro);

// The ids as an SQL list of integers ("3,7,9"); "NULL" for none, which matches nothing.
QString ListaInteiros(const QList<int>& Ids);
