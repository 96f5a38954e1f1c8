/*
 * Ranks schedules by how late their trips ran. SqlAtrasoHorario turns the parameters into the
 * general running-time query, and ProcessarAtrasoHorario prepares the columns, keeps the trips
 * with a positive delay, lets the engine sum them per schedule and then picks the order. The
 * columns must be prepared first, because the minutes are found by their position in the trip row.
 */
#include "DemoAtrasoHorario.h"

TConsultaViagens SqlAtrasoHorario(const TParametrosAtrasoHorario& P)
{
    TParametrosCarroTransitoGeral g;
    g.DataInicial = P.DataInicial;
    g.DataFinal = P.DataFinal;
    // The trip kinds, line type and the rest come with the common filter.
    g.Concluida = P.Concluida;
    g.Bloqueada = P.Bloqueada;
    g.Cancelada = P.Cancelada;
    g.Suprimida = P.Suprimida;
    g.ConsiderarGaragem = P.ConsiderarGaragem;
    TParametrosDemoHorario comum = P;
    // The filter text and its binds go into g together, and before the two calls below, which both
    // read g.
    g.CondicaoExtra = FiltroViagensHorario(comum, g.BindsExtra);
    TConsultaViagens c;
    c.Binds = ParametrosCarroTransitoGeral(g, Variant());
    c.Sql = SqlCarroTransitoGeral(g, {}, c.Binds);
    return c;
}

std::vector<TMedidaHorario> MedidasAtrasoHorario()
{
    // Media is measure 1 over measure 0, so reordering this list means changing those two
    // positions.
    return {{"QtdViagem", ftInteger, "Viagens", 7, "#,##0"},
            {"QtdTempoMinuto", ftInteger, "Minutos", 7, "#,##0"},
            {"Media", ftFloat, "Média por viagem", 10, "#,##0.00", TTotalMedida::Razao, 1, 0, 1, 2}};
}

void PrepararAtrasoHorario(TDemoPorHorario& Demo)
{
    Demo.PrepararViagem(
        {{"Linha_Descricao", ftString, 65, nullptr, 0, coOculto}, {"Viagem_TempoMinuto", ftInteger, 0, "Minutos", 12}});
    Demo.PrepararHorario(MedidasAtrasoHorario());
    Demo.Totais = false;
}

void ProcessarAtrasoHorario(TDemoPorHorario& Demo, TKyClientDataSet& Horario, SqlConnection& Conexao,
                            const TParametrosAtrasoHorario& P, bool PelaQuantidade)
{
    PrepararAtrasoHorario(Demo);
    const int minutos = Demo.IndiceViagem("Viagem_TempoMinuto");
    // Only late trips: a trip with a missing entry has no realised time and is never late.
    const auto linha = [](const DataSet& q, std::vector<Variant>& r) {
        const int atraso = q.FieldByName("Viagem_AtrasoMinutos").AsInteger();
        if (atraso <= 0)
            return false;
        r[0] = q.FieldByName("Linha_Descricao").Value();
        r[1] = atraso;
        return true;
    };
    // The sums follow the order of MedidasAtrasoHorario: delays of 10 and 15 minutes give 2 trips
    // and 25 minutes, hence a mean of 12.50.
    const auto acumular = [minutos](const std::vector<Variant>& v, std::vector<double>& s) {
        s[0] += 1;
        s[1] += v[std::size_t(minutos)].toInt();
    };
    Demo.Executar(Conexao, SqlAtrasoHorario(P), linha, acumular);
    Horario.AddIndex(QStringLiteral("OrdenaPelaMedia"), QStringLiteral("Media"), false, false, true);
    Horario.AddIndex(QStringLiteral("OrdenaPelaQtdViagemMedia"), QStringLiteral("QtdViagem;Media"), false, false, true);
    Horario.setIndexName(PelaQuantidade ? QStringLiteral("OrdenaPelaQtdViagemMedia")
                                        : QStringLiteral("OrdenaPelaMedia"));
    // Moves to the top of the order just chosen.
    Horario.First();
}
