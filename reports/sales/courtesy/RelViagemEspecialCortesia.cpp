/*
 * Turns a contract situation, an agency and a period into the named parameters of the stored
 * report, and checks the period. Running the report is left to the caller.
 */
#include "RelViagemEspecialCortesia.h"

#include "uRSClientZeos.h"

#include <array>

bool PeriodoViagemEspecialCortesiaValido(const TParametrosViagemEspecialCortesia& P)
{
    // Times of day are dropped, so a period within one day is valid whatever its hours.
    return !(P.DataFinal.datePart() < P.DataInicial.datePart());
}

void DefinirRelViagemEspecialCortesia(TRSClientZeos& Rs, const TParametrosViagemEspecialCortesia& P)
{
    static const std::array<const char*, 4> situacoes{"Aprovado", "Cancelado", "Finalizado", "Pendente"};
    Rs.setRelatorio(RelatorioViagemEspecialCortesia);
    if (P.Situacao >= 0 && P.Situacao < int(situacoes.size()))
        Rs.ParamByName("Situacao").setAsString(QString::fromLatin1(situacoes[std::size_t(P.Situacao)]));
    const auto data = [](TDateTime d) { return d.toQDate().toString(QStringLiteral("yyyy-MM-dd")); };
    if (!P.DataInicial.isZero())
        Rs.ParamByName("DataIni").setAsString(data(P.DataInicial));
    if (!P.DataFinal.isZero())
        Rs.ParamByName("DataFim").setAsString(data(P.DataFinal));
    // The typed code reaches the report's statement as a bound value.
    if (!P.Agencia.isEmpty())
        Rs.ParamByName("Agencia").setAsString(P.Agencia);
}
