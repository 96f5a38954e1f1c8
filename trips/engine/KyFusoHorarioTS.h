#pragma once

// Local and standard time at a locality: local = standard + the locality's offset + the
// difference of the daylight-saving period in force. One query per conversion, nothing cached;
// the period rule is the database's own (Func_FusoLocalidade), so the program and the SQL
// functions never disagree.

#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

class TKyFusoHorario {
public:
    TKyFusoHorario();
    virtual ~TKyFusoHorario();
    TKyFusoHorario(const TKyFusoHorario&) = delete;
    TKyFusoHorario& operator=(const TKyFusoHorario&) = delete;

    SqlConnection* Connection() const;
    void setConnection(SqlConnection* Connection);

    // The total offset in minutes for a moment given in local time, and in standard time.
    int FusoHoraLocal(TDateTime HoraLocal);
    int FusoHoraPadrao(TDateTime HoraPadrao);
    // The moment in the other clock, moved by whole minutes.
    TDateTime HoraLocal(TDateTime HoraPadrao);
    TDateTime HoraPadrao(TDateTime HoraLocal);

protected:
    // The condition on Localidade that selects the locality, with its bound values; empty when
    // the descendant was given nothing to select by.
    QString Filtro;
    SqlBinds FiltroBinds;

private:
    int fuso(TDateTime Momento, bool Local);
    std::unique_ptr<TKyZReadOnlyQuery> m_query;
};

// The locality of a section, given by its id or its code (the two exclude each other).
class TKyFusoHorarioSecc : public TKyFusoHorario {
public:
    int Secc_Id() const { return m_seccId; }
    void setSecc_Id(int Secc_Id);
    const QString& Secc_Codigo() const { return m_seccCodigo; }
    void setSecc_Codigo(const QString& Secc_Codigo);

private:
    int m_seccId = 0;
    QString m_seccCodigo;
};

// A moment moved by whole minutes (no fraction of a day, so no residue of a second).
TDateTime SomarMinutos(TDateTime Momento, int Minutos);

// The local moment at a locality for a moment of the standard clock, and the standard moment for a
// local one, as SQL expressions over the alias of a joined Localidade row (NULL for an unknown
// section or locality: the moment stays) and the moment's expression: Func_FusoLocalidade's rule
// written inline, for statements that convert every row they list, where a stored function per row
// costs more than the statement itself.
QString SqlHoraLocalPadrao(const QString& Localidade, const QString& Momento);
QString SqlHoraPadraoLocal(const QString& Localidade, const QString& Momento);
