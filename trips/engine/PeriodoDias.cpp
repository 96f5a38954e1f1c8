/*
 * Reduces validity dates to whole day numbers, so that whether a period holds is a plain integer
 * comparison.
 */
#include "PeriodoDias.h"

#include "Field.h"
#include "KyQuery.h"

#include <cmath>

// Floor also rounds down below zero, where a cast would go towards zero: 45000.75 gives 45000,
// -0.25 gives -1.
qint64 DiaDe(TDateTime Data)
{
    return qint64(std::floor(Data.value()));
}

TPeriodoDias PeriodoDe(const Field& Inicio, const Field& Fim)
{
    TPeriodoDias p;
    if (!Inicio.IsNull())
        p.Inicio = DiaDe(Inicio.AsDateTime());
    if (!Fim.IsNull())
        p.Fim = DiaDe(Fim.AsDateTime());
    return p;
}

// Vigencia must be the alias used in the caller's own statement, since the subquery refers back to
// its Id.
QString VigenciaNaoCancelada(const char* Vigencia)
{
    return QStringLiteral("NOT EXISTS(SELECT 1 FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = %1.Id)")
        .arg(QLatin1String(Vigencia));
}

// One row per stop detail, so a stop with two validities appears twice; the rows come in no set
// order.
std::vector<std::pair<int, TPeriodoDias>> PeriodosParadas(SqlConnection& Conexao, int Horario_Id)
{
    auto q =
        KyOpenQuery(Conexao,
                    QStringLiteral("SELECT HorarioItem.Id, Vigencia.DataInicial, Vigencia.DataFinal FROM HorarioItem"
                                   " JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id"
                                   " JOIN Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id"
                                   " WHERE HorarioItem.Horario_Id = :Horario_Id AND ")
                        + VigenciaNaoCancelada("Vigencia"),
                    {{"Horario_Id", Horario_Id}});
    std::vector<std::pair<int, TPeriodoDias>> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldAt(0).AsInteger(), PeriodoDe(q->FieldAt(1), q->FieldAt(2))});
    return r;
}
