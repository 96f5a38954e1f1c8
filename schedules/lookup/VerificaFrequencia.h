#pragma once

// Whether a schedule runs on a date and whether the date is a holiday, as the frequency check
// lists them day by day: a dated run always runs; otherwise the schedule's frequency valid on the
// date decides (the first by its link's id, so that the answer never depends on the plan), its
// holiday rule first on a holiday and its weekday flag otherwise. The statements are prepared once
// and re-run with each date.

#include "DateTime.h"
#include "Variant.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

class TVerificaFrequencia {
public:
    explicit TVerificaFrequencia(SqlConnection& Conexao);
    ~TVerificaFrequencia();

    // The schedule of that line, departure time and direction (0 when none).
    static int LocalizarHorario(SqlConnection& Conexao, const QString& Linha_Codigo, TDateTime HoraSaida,
                                const QString& Sentido);
    // The state of the line's granting authority (null when none: only national holidays count).
    static Variant UFDaLinha(SqlConnection& Conexao, const QString& Linha_Codigo);

    // The schedule and state the days are checked for.
    void Preparar(int Horario_Id, const Variant& UF_Id);
    bool EhFeriado(TDateTime Data);
    bool EstaNaFrequencia(TDateTime Data, bool Feriado);

private:
    SqlConnection& FConexao;
    int FHorario_Id = 0;
    Variant FUF_Id;
    std::unique_ptr<TKyZReadOnlyQuery> FFeriado;
    std::unique_ptr<TKyZReadOnlyQuery> FData;
    std::unique_ptr<TKyZReadOnlyQuery> FFrequencia;
};
