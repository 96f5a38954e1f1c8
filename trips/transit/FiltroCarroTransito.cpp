/*
 * Turns one filter structure into the SQL conditions on in-transit entries. Two helpers make texts
 * and dates into bind values, null when unset, and each condition begins with an IS NULL test on
 * its own bind, so an unset filter lets every row through. The caller must run the text with the
 * binds appended here.
 */
#include "FiltroCarroTransito.h"

#include <QDate>
#include <QTime>

Variant TextoFiltroTransito(const QString& Texto)
{
    return Texto.trimmed().isEmpty() ? Variant::null() : Variant(Texto.trimmed());
}

Variant DataFiltroTransito(const Variant& Data)
{
    return Data.isNullOrUnassigned() ? Variant::null()
                                     : Variant(Data.toDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd")));
}

QString CondicoesCarroTransito(const TFiltroCarroTransito& F, SqlBinds& Binds)
{
    static const char* const periodos[] = {"CarroTransito.DataChegada", "CarroTransito.DataSaida",
                                           "CarroTransito.DataRegistro"};
    // 14:35 is bound as 14 * 60 + 35 = 875; midnight gives 0 and still filters, while an unset
    // time stays an invalid QTime and binds null.
    const QTime hora = F.HoraSaida.isNullOrUnassigned() ? QTime() : F.HoraSaida.toDateTime().toQTime();
    Binds.insert(Binds.end(),
                 {{"Secc", TextoFiltroTransito(F.Seccionamento_Codigo)},
                  {"DataInicial", DataFiltroTransito(F.DataInicial)},
                  {"DataFinal", DataFiltroTransito(F.DataFinal)},
                  {"Linha", TextoFiltroTransito(F.Linha_Codigo)},
                  {"Sentido", TextoFiltroTransito(F.Sentido)},
                  {"DataSaida", DataFiltroTransito(F.DataSaida)},
                  {"HoraSaida", hora.isValid() ? Variant(hora.hour() * 60 + hora.minute()) : Variant::null()},
                  {"Vizo", F.VizoViagem.isNullOrUnassigned() ? Variant::null() : F.VizoViagem},
                  {"Tipo", TextoFiltroTransito(F.Tipo)},
                  {"Intermediaria", F.Intermediaria < 0 ? Variant::null() : Variant(F.Intermediaria)}});
    // The intermediate flag is compared as a truth value: a stored 2 matches a filter of 1, and a
    // stored NULL matches 0. A column name cannot be bound, so {periodo} comes from the fixed
    // list, where qBound turns an index of 7 into 2.
    return QStringLiteral(R"((:Secc IS NULL OR Seccionamento.Codigo = :Secc)
           AND (:DataInicial IS NULL OR {periodo} >= :DataInicial)
           AND (:DataFinal IS NULL OR {periodo} <= :DataFinal)
           AND (:Linha IS NULL OR Linha.Codigo = :Linha)
           AND (:Sentido IS NULL OR Horario.Sentido = :Sentido)
           AND (:DataSaida IS NULL OR Viagem.DataSaida = :DataSaida)
           AND (:HoraSaida IS NULL OR HOUR(Viagem.HoraSaida) * 60 + MINUTE(Viagem.HoraSaida) = :HoraSaida)
           AND (:Vizo IS NULL OR Viagem.VizoViagem = :Vizo)
           AND (:Tipo IS NULL OR Viagem.Tipo = :Tipo)
           AND (:Intermediaria IS NULL OR (IFNULL(Viagem.Intermediaria, 0) <> 0) = (:Intermediaria <> 0)))")
        .replace(QStringLiteral("{periodo}"), QLatin1String(periodos[qBound(0, F.TipoPeriodo, 2)]));
}
