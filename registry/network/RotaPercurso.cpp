/*
 * Checks a route's stops and derives their distance, time and speed figures in memory, without a
 * database. VerificarPercurso stops at the first failure and names the stop and field to correct.
 * CalcularKmTempo does not validate; it walks the stops once, carrying running sums, so its result
 * depends on their order. Kilometres and minutes on the route are cumulative from the first stop,
 * while detours and halts belong to their own stop.
 */
#include "RotaPercurso.h"

#include "KyNumberFormats.h"

#include <cmath>

namespace {

const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%1'");
const QString SValorDuplicado = QStringLiteral("Valor duplicado no campo '%1'");

// The message shows the readable label, while the result keeps the raw field name for the caller.
TFalhaPercurso falha(const TParadaRota& p, const char* campo, const QString& mensagem)
{
    const QString c = QString::fromLatin1(campo);
    return {p.IdTemp, c, mensagem.arg(RotuloCampoPercurso(c))};
}

} // namespace

QString RotuloCampoPercurso(const QString& Campo)
{
    static const std::pair<const char*, const char*> rotulos[] = {
        {"KmPercurso", "Km percurso"},           {"KmDesvioChegada", "Km chegada"},
        {"KmDesvioSaida", "Km saída"},           {"TempoPercurso", "Tempo percurso"},
        {"TempoDesvioChegada", "Tempo chegada"}, {"TempoDesvioSaida", "Tempo saída"}};
    // Matching ignores case, and an unknown field comes back unchanged as its own label.
    for (const auto& [campo, rotulo] : rotulos)
        if (Campo.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(rotulo);
    return Campo;
}

std::optional<TFalhaPercurso> VerificarPercurso(const std::vector<TParadaRota>& Paradas)
{
    for (std::size_t i = 0; i < Paradas.size(); ++i) {
        // A distance and its time must be both zero or both positive. 12 km with 0 minutes fails,
        // and the time field is the one reported.
        const TParadaRota& p = Paradas[i];
        const struct {
            double Km;
            int Tempo;
            const char* CampoTempo;
        } pares[] = {{p.KmPercurso, p.TempoPercurso, "TempoPercurso"},
                     {p.KmDesvioChegada, p.TempoDesvioChegada, "TempoDesvioChegada"},
                     {p.KmDesvioSaida, p.TempoDesvioSaida, "TempoDesvioSaida"}};
        for (const auto& par : pares)
            if ((par.Km > 0 && par.Tempo == 0) || (par.Km == 0 && par.Tempo > 0))
                return falha(p, par.CampoTempo, SValorInvalido);
        if (i == 0) {
            if (p.KmPercurso != 0)
                return falha(p, "KmPercurso", SValorInvalido);
            if (p.KmDesvioChegada != 0)
                return falha(p, "KmDesvioChegada", SValorInvalido);
            if (p.TempoPercurso != 0)
                return falha(p, "TempoPercurso", SValorInvalido);
            if (p.TempoDesvioChegada != 0)
                return falha(p, "TempoDesvioChegada", SValorInvalido);
        } else {
            // Times are cumulative, so a stop at minute 30 after another at minute 30 is refused.
            const TParadaRota& anterior = Paradas[i - 1];
            if (p.TempoPercurso <= anterior.TempoPercurso)
                return falha(p, "TempoPercurso", SValorInvalido);
            if (p.KmPercurso == anterior.KmPercurso)
                return falha(p, "KmPercurso", SValorDuplicado);
        }
        // Nothing follows the last stop, so it has no departure detour. A lone stop is both first
        // and last and must meet both sets of rules.
        if (i + 1 == Paradas.size()) {
            if (p.KmDesvioSaida != 0)
                return falha(p, "KmDesvioSaida", SValorInvalido);
            if (p.TempoDesvioSaida != 0)
                return falha(p, "TempoDesvioSaida", SValorInvalido);
        }
    }
    return std::nullopt;
}

double ArredondarKm(double Km)
{
    return double(RoundDec(1, Km));
}

int Velocidade(double Km, int Minutos)
{
    if (Minutos == 0)
        return 0;
    // With the default rounding mode halves go to even: 6 km in 16 minutes is 22.5 and gives 22.
    return int(std::nearbyint(Km / double(Minutos) * 60.0));
}

std::vector<TLinhaKmTempo> CalcularKmTempo(const std::vector<TParadaKmTempo>& Paradas)
{
    std::vector<TLinhaKmTempo> r;
    r.reserve(Paradas.size());
    const auto com = [](double km, int tempo) { return TKmTempo{km, tempo, Velocidade(km, tempo)}; };
    double kmAnterior = 0, kmGeralAnterior = 0, kmPassado = 0, kmChegadas = 0;
    int tempoAnterior = 0, tempoGeralAnterior = 0, tempoPassado = 0, tempoChegadas = 0;
    for (const TParadaKmTempo& p : Paradas) {
        TLinhaKmTempo l;
        l.Codigo = p.Codigo;
        l.Nome = p.Nome;
        l.Percurso = com(p.KmPercurso, p.TempoPercurso);
        l.DesvioChegada = com(p.KmDesvioChegada, p.TempoDesvioChegada);
        l.DesvioSaida = com(p.KmDesvioSaida, p.TempoDesvioSaida);
        l.PercursoTrecho = com(p.KmPercurso - kmAnterior, p.TempoPercurso - tempoAnterior);
        // Arrival detours are added before the total, so a stop's own detour already counts in it.
        kmChegadas += p.KmDesvioChegada;
        tempoChegadas += p.TempoDesvioChegada;
        // With a 2 km departure detour at the first stop, a second at 50 km with a 3 km arrival
        // detour totals 50 + 3 + 2 = 55.
        l.TotalGeral = com(p.KmPercurso + kmChegadas + kmPassado, p.TempoPercurso + tempoChegadas + tempoPassado);
        l.TotalTrecho = com(l.TotalGeral.Km - kmGeralAnterior, l.TotalGeral.Tempo - tempoGeralAnterior);
        kmAnterior = p.KmPercurso;
        tempoAnterior = p.TempoPercurso;
        kmGeralAnterior = l.TotalGeral.Km;
        tempoGeralAnterior = l.TotalGeral.Tempo;
        // Departure detours and halts are added after the total, so they count only from the next
        // stop on.
        kmPassado += p.KmDesvioSaida + p.KmParada;
        tempoPassado += p.TempoDesvioSaida + p.TempoParada;
        r.push_back(l);
    }
    return r;
}
