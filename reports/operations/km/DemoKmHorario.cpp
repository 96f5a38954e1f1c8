/*
 * Totals trips and their kilometres per schedule, planned, realised or the two compared.
 * SqlKmHorario chooses the kilometre expression and the situations let in, and SqlViagensHorario
 * fits these parts into the statement. ProcessarKmHorario hands TDemoPorHorario that statement
 * with two callbacks: one copies a row and drops trips without kilometres, the other adds the trip
 * to the sums. The sums are addressed by position, so they must keep the order of
 * MedidasKmHorario. PrepararKmHorario has to set up the trip columns before ProcessarKmHorario
 * looks up their positions.
 */
#include "DemoKmHorario.h"

#include "DataSet.h"
#include "KyQuery.h"

namespace {

// Ignores case and decodes the literal as UTF-8, which the accented "Concluída" needs.
bool igual(const Variant& v, const char* texto)
{
    return v.toString().compare(QString::fromUtf8(texto), Qt::CaseInsensitive) == 0;
}

} // namespace

TFalhaPeriodo VerificarPeriodoKmHorario(const TParametrosKmHorario& P, TDateTime Hoje)
{
    // Types 0 and 2, which count realised trips, pass true; the planned report, 1, passes false.
    return VerificarPeriodoSaida(P.DataInicial, P.DataFinal, Hoje, P.TipoRelatorio != 1);
}

TConsultaViagens SqlKmHorario(const TParametrosKmHorario& P)
{
    TPartesConsulta partes;
    partes.Binds.push_back({"Km_Tipo", P.Km_Tipo});
    // The driver's part, else the fleet's, else the whole trip.
    QString kmTipo;
    if (P.Motorista_Id != 0 || P.TipoFrota != 0) {
        QString km;
        if (P.Motorista_Id != 0) {
            km = QStringLiteral("Func_ViagemKmMotorista(Viagem.Id, :Motorista_Id, %1)");
            partes.Binds.push_back({"Motorista_Id", P.Motorista_Id});
        } else {
            km = QStringLiteral("Func_ViagemKmVeiculo(Viagem.Id, :Terceirizado, %1)");
            partes.Binds.push_back({"Terceirizado", P.TipoFrota == 2 ? 1 : 0});
        }
        // The same call is written twice, with TRUE for Km_Tipo 0 and FALSE for the rest, and the
        // database picks one.
        kmTipo = QStringLiteral("IF(:Km_Tipo = 0, ") + km.arg(QStringLiteral("TRUE")) + QStringLiteral(", ")
                 + km.arg(QStringLiteral("FALSE")) + QLatin1Char(')');
    } else {
        // The whole trip's kilometres (Func_ViagemKm) written out, from its first to its last active
        // stop, on the stops' and the itinerary's covering keys: asked of the routine trip by trip,
        // they cost more than the rest of the statement.
        const QString km = QStringLiteral(R"((SELECT CAST(MAX(LinhaKmTempo.%1) - MIN(LinhaKmTempo.%1) AS DECIMAL(12,2))
          FROM ItinerarioLinhaRota
          STRAIGHT_JOIN ViagemItem FORCE INDEX (IX_ViagemItem_Km)
                ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
          STRAIGHT_JOIN LinhaKmTempo FORCE INDEX (IX_LinhaKmTempo_Km)
                ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
               AND LinhaKmTempo.Sentido = Horario.Sentido
         WHERE ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id))");
        // arg fills the two %1 in km with one column: stops from 20.5 to 350.5 give 330.00.
        // Without matching stops MAX and MIN are null and IFNULL makes it 0, a trip that
        // ProcessarKmHorario then drops.
        kmTipo = QStringLiteral("IFNULL(IF(:Km_Tipo = 0, ") + km.arg(QStringLiteral("KmPercurso"))
                 + QStringLiteral(", ") + km.arg(QStringLiteral("KmTotal")) + QStringLiteral("), 0)");
    }
    // Begins with a comma because it continues a column list. The last column reuses the name
    // Km_Tipo but holds the kilometres, not the choice bound as :Km_Tipo.
    partes.Colunas = QStringLiteral(R"(,
       EXTRACT(YEAR FROM Viagem.DataSaida) AS Viagem_AnoSaida, TipoVeiculo.Id AS TipoVeiculo_Id,
       TipoVeiculo.CategoriaZVD AS TipoVeiculo_Codigo, TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
       )") + kmTipo + QStringLiteral(" AS Km_Tipo");
    partes.JuncoesAntesParadas = QStringLiteral("JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id");
    // Func_ViagemOk written out on the trip's newest situation row.
    partes.CondicaoInicial = QStringLiteral(R"(Viagem.Confirmado
   AND CASE IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                     ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal')
       WHEN 'Normal' THEN TRUE WHEN 'Cancelada' THEN :IncluirCancelada WHEN 'Bloqueada' THEN :IncluirBloqueada
       WHEN 'Concluída' THEN :IncluirConcluida ELSE FALSE END)");
    // A cancelled trip was still planned, so only the realised report, 2, leaves it out.
    partes.Binds.push_back({"IncluirCancelada", P.TipoRelatorio == 2 ? 0 : 1});
    partes.Binds.push_back({"IncluirBloqueada", 0});
    partes.Binds.push_back({"IncluirConcluida", 1});
    // The inner JOIN on Veiculo undoes the LEFT JOINs before it: trips with no coach assigned drop
    // out when coaches are listed.
    if (!P.Veiculos.isEmpty()) {
        // One row per assignment of a listed coach to the trip.
        partes.JuncoesDepoisEmpresa =
            QStringLiteral("LEFT JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id\n"
                           "  LEFT JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id\n"
                           "  JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id");
        QList<Variant> ids;
        for (int id : P.Veiculos)
            ids << Variant(id);
        partes.CondicoesFinais =
            QStringLiteral("Veiculo.Id IN (") + KyBindList("Veiculo", ids, partes.Binds) + QLatin1Char(')');
    }
    // Keeps the trips of one line, direction and departure time together, in date order.
    partes.Ordem = QStringLiteral("Linha.Id, Horario.Sentido, Viagem.HoraSaida, Viagem.DataSaida");
    return SqlViagensHorario(P, partes);
}

std::vector<TMedidaHorario> MedidasKmHorario(int TipoRelatorio)
{
    // The six measures keep their places even here, as the sums are written by index; the last
    // four get no caption and width 0.
    if (TipoRelatorio == 1 || TipoRelatorio == 2) {
        const bool prev = TipoRelatorio == 1;
        return {{"QtdViagem1", ftInteger, prev ? "Viagens previstas" : "Viagens realizadas", 10, "#,##0"},
                {"Km1", ftFloat, prev ? "KMs previstas" : "KMs realizadas", 14, "#,##0.00"},
                {"QtdViagem2", ftInteger, nullptr, 0, "#,##0"},
                {"Km2", ftFloat, nullptr, 0, "#,##0.00"},
                {"QtdViagemDIF", ftInteger, nullptr, 0, "#,##0"},
                {"KmDIF", ftFloat, nullptr, 0, "#,##0.00"}};
    }
    return {{"QtdViagem1", ftInteger, "Viagens previstas", 15, "#,##0"},
            {"Km1", ftFloat, "KMs previstas", 15, "#,##0.00"},
            {"QtdViagem2", ftInteger, "Viagens realizadas", 15, "#,##0"},
            {"Km2", ftFloat, "KMs realizadas", 15, "#,##0.00"},
            {"QtdViagemDIF", ftInteger, "Viagens diferença", 15, "#,##0"},
            {"KmDIF", ftFloat, "KMs diferença", 15, "#,##0.00"}};
}

void PrepararKmHorario(TDemoPorHorario& Demo)
{
    // The order of these columns fixes r[0] to r[3] in ProcessarKmHorario, and the sizes 2 and 15
    // match the cuts made there.
    Demo.PrepararViagem({{"Viagem_AnoSaida", ftInteger, 0, nullptr, 0, coOculto},
                         {"TipoVeiculo_Codigo", ftString, 2, nullptr, 0, coOculto},
                         {"TipoVeiculo_Descricao", ftString, 15, "Categoria", 25},
                         {"Km", ftFloat, 0, "Km", 10}});
    Demo.PrepararHorario(MedidasKmHorario(0));
}

void ProcessarKmHorario(TDemoPorHorario& Demo, SqlConnection& Conexao, const TParametrosKmHorario& P)
{
    Demo.PrepararHorario(MedidasKmHorario(P.TipoRelatorio));
    const int km = Demo.IndiceViagem("Km");
    const int situacao = Demo.IndiceViagem("Viagem_Situacao");
    // Inside this callback km is the row's kilometres, not the column position declared above.
    const auto linha = [](const DataSet& q, std::vector<Variant>& r) {
        const double km = q.FieldByName("Km_Tipo").AsFloat();
        // Written as a negation so that NaN is refused along with zero and negatives.
        if (!(km > 0))
            return false;
        r[0] = q.FieldByName("Viagem_AnoSaida").Value();
        r[1] = q.FieldByName("TipoVeiculo_Codigo").IsNull()
                   ? Variant()
                   : Variant(q.FieldByName("TipoVeiculo_Codigo").AsString().left(2));
        r[2] = q.FieldByName("TipoVeiculo_Descricao").IsNull()
                   ? Variant()
                   : Variant(q.FieldByName("TipoVeiculo_Descricao").AsString().left(15));
        r[3] = km;
        return true;
    };
    const bool comparar = P.TipoRelatorio == 0;
    const auto acumular = [=](const std::vector<Variant>& v, std::vector<double>& s) {
        const double k = v[std::size_t(km)].toDouble();
        // The statement has already kept the situations that count, so one pair of sums is enough.
        if (!comparar) {
            s[0] += 1;
            s[1] += k;
            return;
        }
        const Variant& sit = v[std::size_t(situacao)];
        // A realised trip is planned too, so the difference comes down to the cancelled ones.
        // Three trips of 100 km, Normal, Concluída and Cancelada, give 3 and 300 planned, 2 and
        // 200 realised, 1 and 100 of difference.
        const bool realizada = igual(sit, "Normal") || igual(sit, "Concluída");
        const bool prevista = realizada || igual(sit, "Cancelada");
        if (prevista) {
            s[0] += 1;
            s[1] += k;
            s[4] += 1;
            s[5] += k;
        }
        if (realizada) {
            s[2] += 1;
            s[3] += k;
            s[4] -= 1;
            s[5] -= k;
        }
    };
    Demo.Executar(Conexao, SqlKmHorario(P), linha, acumular);
}
