/*
 * Measures how well trips kept to their planned running and stop times. ProcessarTempoHorario
 * refuses the disabled options, prepares the columns, and hands the engine the stretch query with
 * two callbacks: one turns a query row into trip columns and percentages, the other adds the trip
 * to its group's sums. The column lists, the row built by the first callback and the offsets used
 * by the second share one order, so they must change together.
 */
#include "DemoTempoHorario.h"

#include "Exception.h"
#include "KyMessages.h"

// 45 planned over 50 realised gives 90. A divisor of 0 or less gives 0 with Erro set, which tells
// a missing time from a true 0 percent.
TEfetividade Efetividade(int Numerador, int Divisor)
{
    if (Divisor > 0)
        return {double(Numerador) / double(Divisor) * 100.0, false};
    return {0, true};
}

std::vector<TMedidaHorario> MedidasTempoHorario()
{
    using T = TTotalMedida;
    // The numbers after T::Razao are positions in this list: Efetividade divides measure 8 by
    // measure 9 and multiplies by 100. A measure inserted before them shifts those positions.
    return {{"QtdViagem", ftInteger, "Viagens", 9, "#,##0"},
            {"Erros", ftInteger, "Pendências", 10, "#,##0", T::Branco},
            {"P_Percurso", ftInteger, "Percurso prev.", 10, "#,##0"},
            {"P_Parada", ftInteger, "Parada prev.", 10, "#,##0"},
            {"R_Percurso", ftInteger, "Percurso real.", 10, "#,##0"},
            {"R_Parada", ftInteger, "Parada real.", 10, "#,##0"},
            {"Desvio", ftInteger, "Desvio", 10, "#,##0"},
            {"TempoTotal", ftInteger, "Tempo total", 10, "#,##0"},
            {"TempoTotalPrevisto", ftInteger, nullptr, 0, "#,##0"},
            {"TempoTotalPrevistoDesvio", ftInteger, nullptr, 0, "#,##0"},
            {"Ef_Percurso", ftFloat, "Ef. percurso", 10, "#,##0.00%", T::Razao, 2, 4, 100},
            {"Ef_Agencia", ftFloat, "Ef. agência", 10, "#,##0.00%", T::Razao, 3, 5, 100},
            {"Efetividade", ftFloat, "Efetividade", 10, "#,##0.00%", T::Razao, 8, 9, 100}};
}

namespace {

// Same order as measures 2 to 9, which lets the accumulator copy the minutes with one loop.
const char* const CamposMinutos[] = {"P_Percurso", "P_Parada",   "R_Percurso",         "R_Parada",
                                     "Desvio",     "TempoTotal", "TempoTotalPrevisto", "TempoTotalPrevistoDesvio"};

} // namespace

void PrepararTempoHorario(TDemoPorHorario& Demo)
{
    // These two columns come before the minutes and account for the 2 added to the offset in
    // ProcessarTempoHorario.
    std::vector<TKyCampoMemoria> proprios{{"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
                                          {"Linha_Tipo", ftString, 12, nullptr, 0, coOculto}};
    const char* const rotulos[] = {"Percurso prev.", "Parada prev.", "Percurso real.", "Parada real.",
                                   "Desvio",         "Tempo total",  nullptr,          nullptr};
    for (std::size_t i = 0; i < std::size(CamposMinutos); ++i)
        proprios.push_back({CamposMinutos[i], ftInteger, 0, rotulos[i], 10, Se(rotulos[i] == nullptr, coOculto)});
    proprios.push_back({"Ef_Percurso", ftFloat, 0, "Ef. percurso", 10});
    proprios.push_back({"Ef_Agencia", ftFloat, 0, "Ef. agência", 10});
    proprios.push_back({"Efetividade", ftFloat, 0, "Efetividade", 10});
    proprios.push_back({"Erro_Ef_Percurso", ftInteger, 0, "Erro Ef. percurso", 10});
    proprios.push_back({"Erro_Ef_Agencia", ftInteger, 0, "Erro Ef. agência", 10});
    proprios.push_back({"Erro_Efetividade", ftInteger, 0, "Erro Efetividade", 10});
    Demo.PrepararViagem(proprios);
    Demo.PrepararHorario(MedidasTempoHorario());
}

void ProcessarTempoHorario(TDemoPorHorario& Demo, SqlConnection& Conexao, const TParametrosTempoHorario& P)
{
    if (P.FiltroViagem == 0)
        RaiseError(QStringLiteral("Tempo para viagens adiantadas desativado no momento!"));
    // Both checks come before the preparation, so a refused option leaves Demo as it was.
    if (P.FiltroAtrasadas != 0)
        RaiseError(QStringLiteral("Tempo para compensação e inconformidade desativado no momento!"));
    PrepararTempoHorario(Demo);
    TConsultaViagens consulta;
    consulta.Sql = MontarSQLViagensTrechos(P, consulta.Binds);
    const int primeiro = Demo.IndiceViagem("Linha_Id");
    const auto linha = [](const DataSet& q, std::vector<Variant>& r) {
        const auto m = [&](const char* f) { return q.FieldByName(QLatin1String(f)).AsInteger(); };
        const int pPercurso = m("P_Percurso"), pParada = m("P_Parada"), rPercurso = m("R_Percurso"),
                  rParada = m("R_Parada"), desvio = m("DesvioReal");
        // The overall figure compares the plan with the plan plus its deviation: 100 planned and
        // 25 of deviation give 100 / 125, or 80 percent.
        const int previsto = pPercurso + pParada, previstoDesvio = previsto + desvio;
        const TEfetividade percurso = Efetividade(pPercurso, rPercurso), agencia = Efetividade(pParada, rParada),
                           total = Efetividade(previsto, previstoDesvio);
        r = {q.FieldByName("Linha_Id").Value(),
             q.FieldByName("Linha_Tipo").Value(),
             Variant(pPercurso),
             Variant(pParada),
             Variant(rPercurso),
             Variant(rParada),
             Variant(desvio),
             Variant(m("TempoTotal")),
             Variant(previsto),
             Variant(previstoDesvio),
             Variant(percurso.Valor),
             Variant(agencia.Valor),
             Variant(total.Valor),
             Variant(percurso.Erro ? 1 : 0),
             Variant(agencia.Erro ? 1 : 0),
             Variant(total.Erro ? 1 : 0)};
        return true;
    };
    const auto acumular = [primeiro](const std::vector<Variant>& v, std::vector<double>& s) {
        // b is the position of P_Percurso in the full trip row. The eight minutes start there, the
        // percentages at b + 8 and the flags at b + 11.
        const std::size_t b = std::size_t(primeiro) + 2;
        s[0] += 1;
        // A trip counts once as pending, even with all three flags set.
        s[1] += (v[b + 11].toInt() || v[b + 12].toInt() || v[b + 13].toInt()) ? 1 : 0;
        for (std::size_t i = 0; i < 8; ++i)
            s[2 + i] += v[b + i].toInt();
    };
    Demo.Executar(Conexao, consulta, linha, acumular);
}
