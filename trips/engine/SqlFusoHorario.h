#pragma once

// The minutes a locality runs ahead of the standard clock at a moment, by the rule of
// Func_FusoLocalidade written out as a statement's column, so that a statement over many stops
// applies it per row without a routine call: the locality's own offset plus the difference of the
// first daylight-saving period that holds the moment. Localidade is the alias of a LEFT JOINed
// Localidade (none: 0), Momento a DATETIME expression on the standard clock or, with MomentoLocal,
// on the locality's own.

#include <QString>

inline QString SqlFusoLocalidade(const QString& Localidade, const QString& Momento, bool MomentoLocal = false)
{
    const QString noPeriodo =
        MomentoLocal
            ? QStringLiteral("TIMESTAMPADD(MINUTE, -IFNULL(%1.FusoHorario, 0) - IFNULL(HorarioVerao.DiferencaFuso, "
                             "0), %2)")
                  .arg(Localidade, Momento)
            : Momento;
    return QStringLiteral(R"((IFNULL(%1.FusoHorario, 0) + IFNULL((
                  SELECT IFNULL(HorarioVerao.DiferencaFuso, 0)
                    FROM qbx.HorarioVeraoLocalidade
                    JOIN qbx.HorarioVerao ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id
                   WHERE HorarioVeraoLocalidade.Localidade_Id = %1.Id
                     AND %2 BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)
                                AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)
                   ORDER BY HorarioVerao.Id
                   LIMIT 1), 0)))")
        .arg(Localidade, noPeriodo);
}
