/*
 * Builds the SQL for stop and running times of bus trips, runs it and fills in-memory datasets
 * with the rows and their totals. One private builder produces both the per-line and the per-trip
 * query, so the two share their measures and filters and differ in grouping and in the trip kinds
 * admitted. The report runs the line query once per listed line and closes groups and companies as
 * the list moves on; the drill-down runs the trip query once and adds a total row. A table of
 * measure names ties the SQL aliases, the dataset fields and the summing arrays together by
 * position. The marker row values written for totals and blank rows are what the colour function
 * later reads to tell the rows apart.
 */
#include "TemposParadaPercurso.h"

#include "DemoPorHorario.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "TemposViagem.h"

#include <QStringList>

#include <array>

namespace tv = temposViagem;

namespace {

// Each name is at once a column alias in the SQL and a dataset field, so renaming one means
// changing the query too. The position matters: index 0 is the trip count, which the drill-down
// skips, and the labels and the seven-slot sums below follow the same order.
const char* const MedidasParadaPercurso[] = {
    "Viagem_Quantidade",          "Parada_MinutosPrevisto",      "Parada_MinutosRealizado", "Parada_MinutosAtraso",
    "TempoTotal_MinutosPrevisto", "TempoTotal_MinutosRealizado", "TempoTotal_MinutosAtraso"};
// Parallel to the measure names: entry i is the caption of measure i, so both arrays must grow or
// be reordered together, along with the size of the sums array.
const char* const RotulosParadaPercurso[] = {"Viagem(ns)",     "Parada previsto",   "Parada realizado",
                                             "Parada atraso",  "Percurso previsto", "Percurso realizado",
                                             "Percurso atraso"};
using TSomasParadaPercurso = std::array<long long, 7>;

// Decides more than the GROUP BY: Linha also applies the trip kind filter, while Viagem leaves it
// out.
enum class TAgruparParadaPercurso { Linha, Viagem };

// The trips with their measures, then grouped by line or by trip. Linha: the condition on the line
// (Linha.Id or Linha.Codigo against its marker); Proprias: the trip columns the drill-down adds.
QString sqlTemposParadaPercurso(const TParametrosTemposParadaPercurso& P, const QString& Linha,
                                const QList<int>& Horarios, TAgruparParadaPercurso Agrupar, SqlBinds& Binds)
{
    // A zero date is bound as null. In SQL a comparison with null is never true, so the date
    // conditions then reject every trip instead of leaving the period open.
    const auto data = [](TDateTime d) { return d.isZero() ? Variant() : Variant(d.datePart()); };
    Binds.push_back({"DataSaida_Inicial", data(P.DataInicial), ftDate});
    Binds.push_back({"DataSaida_Final", data(P.DataFinal), ftDate});
    // The flags go in as 1 or 0 because the SQL uses them as conditions themselves: in
    // ":IncluirConcluida OR ..." a 1 admits every trip and a 0 leaves the decision to the
    // comparison of the trip's status.
    Binds.push_back({"IncluirConcluida", P.Concluida ? 1 : 0});
    Binds.push_back({"IncluirBloqueada", P.Bloqueada ? 1 : 0});
    Binds.push_back({"IncluirCancelada", P.Cancelada ? 1 : 0});
    Binds.push_back({"IncluirSuprimida", P.Suprimida ? 1 : 0});
    // Both ends of the period are included. The line condition comes from the caller, who must
    // have bound its marker already.
    QStringList viagem{QStringLiteral("Viagem.Confirmado"), QStringLiteral("Viagem.DataSaida >= :DataSaida_Inicial"),
                       QStringLiteral("Viagem.DataSaida <= :DataSaida_Final"), Linha};
    // The drill-down lists every kind of trip of its line.
    if (Agrupar == TAgruparParadaPercurso::Linha)
        viagem << CondicoesTiposViagem(P.Normal, P.Extra, P.Deslocamento, P.Direta, P.Intermediaria);
    // The line's schedules lead to its trips (by schedule and date) rather than a month of trips.
    const QString paradas = tv::ParadasViagemSql(
        {.Requerida = false,
         .SoAtivas = false,
         .Viagens = QStringLiteral("Linha JOIN Horario AS LinhaHorario ON LinhaHorario.Linha_Id = Linha.Id"
                                   " JOIN Viagem ON Viagem.Horario_Id = LinhaHorario.Id")},
        viagem.join(QStringLiteral(" AND ")));
    // The names passed here are the aliases of the two LEFT JOINs on CarroTransito in the query
    // below, and must change with them.
    const QString saidaOrigem = tv::SaidaDigitada(QStringLiteral("DigitacaoOrigem"));
    // Without a typed departure at the last stop, the planned arrival there ends the trip, so a
    // trip with only its first stop typed still gets realised minutes.
    const QString chegadaDestino = QStringLiteral("IFNULL(%1, V.Viagem_PrevisaoChegada)")
                                       .arg(tv::SaidaDigitada(QStringLiteral("DigitacaoDestino")));
    // With no schedules the condition is left out altogether, which means all schedules; an empty
    // "IN ()" would not be valid SQL.
    QString horarios;
    if (!Horarios.isEmpty()) {
        QList<Variant> ids;
        for (int h : Horarios)
            ids << Variant(h);
        horarios = QStringLiteral(" AND V.Horario_Id IN (%1)").arg(KyBindList("Horario", ids, Binds));
    }
    // The inner select V computes each trip's status and planned arrival so that the outer WHERE
    // can filter on them and the joins can reach the typed entries. The status is the latest by
    // Id, or 'Normal' when the trip has none. "<=>" treats two nulls as equal, so a trip counts as
    // 'Suprimida' only when its two destinations really differ. That flag is tested in the outer
    // WHERE alone; it is not handed to Func_ViagemOK. Registro is a constant 1 that the grouping
    // sums into the trip count.
    const QString viagens = QStringLiteral(R"(
SELECT V.*, IFNULL(%1, 0) AS Realizado
  FROM (SELECT 1 AS Registro, Horario.Id AS Horario_Id, Viagem.Id AS Viagem_Id,
               Paradas.Origem_Id, Paradas.OrigemItem_Id, Paradas.Destino_Id, Paradas.DestinoItem_Id,
               IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                        ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
               IF(Paradas.Destino_Id <=> Paradas.DestinoReal_Id, 'Normal', 'Suprimida') AS Viagem_Suprimida,
               Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
               CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome) AS Linha_Descricao,
               Empresa.NomeUsual AS Linha_EmpresaNomeUsual,
               IFNULL(Func_ViagemTempoParada(Viagem.Id, 1), 0) AS TempoParada_Previsto,
               IFNULL(Func_ViagemTempoParada(Viagem.Id, 0), 0) AS TempoParada_Realizado,
               IFNULL(Func_ViagemTempoTotal(Viagem.Id, NULL), 0) AS TempoTotal_Previsto,
               Func_ViagemChegadaLocal(Viagem.Id, Paradas.Destino_Id) AS Viagem_PrevisaoChegada,
               Horario.HoraSaida AS Horario_HoraSaida, Horario.Sentido AS Horario_Sentido,
               Viagem.Tipo AS Viagem_Tipo, Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida
          FROM (%2) AS Paradas
          JOIN Viagem ON Viagem.Id = Paradas.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Pessoa AS Empresa ON Empresa.Id = PessoaEmpresa.Pessoa_Id
          LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
         WHERE Func_ViagemOK(Viagem.Id, NULL, NULL, NULL, NULL, FALSE, :IncluirCancelada, :IncluirBloqueada,
                             :IncluirConcluida, FALSE)) AS V
  LEFT JOIN CarroTransito AS DigitacaoOrigem ON DigitacaoOrigem.ViagemItem_Id = V.OrigemItem_Id
  LEFT JOIN CarroTransito AS DigitacaoDestino ON DigitacaoDestino.ViagemItem_Id = V.DestinoItem_Id
 WHERE (:IncluirConcluida OR V.Viagem_Situacao <> 'Concluída')
   AND (:IncluirBloqueada OR V.Viagem_Situacao <> 'Bloqueada')
   AND (:IncluirCancelada OR V.Viagem_Situacao <> 'Cancelada')
   AND (:IncluirSuprimida OR V.Viagem_Suprimida <> 'Suprimida')%3)")
                                .arg(tv::Minutos(tv::Padrao(QStringLiteral("V.Origem_Id"), saidaOrigem),
                                                 tv::Padrao(QStringLiteral("V.Destino_Id"), chegadaDestino)),
                                     paradas, horarios);
    // Realised running time is the whole realised span less the typed stops: a trip that took 300
    // minutes with 40 typed at stops adds 260.
    const QString somas =
        QStringLiteral("SUM(T.Registro) AS Viagem_Quantidade, SUM(T.TempoParada_Previsto) AS Parada_MinutosPrevisto,"
                       " SUM(T.TempoParada_Realizado) AS Parada_MinutosRealizado,"
                       " SUM(T.TempoTotal_Previsto) AS TempoTotal_MinutosPrevisto,"
                       " SUM(T.Realizado - T.TempoParada_Realizado) AS TempoTotal_MinutosRealizado");
    // The delays sit one level further out, because a select list cannot refer to its own aliases.
    // They are taken from the sums: stops planned 30 and 20 and realised 35 and 25 give 60 - 50 =
    // 10; a negative result means less time than planned.
    const QString atrasos =
        QStringLiteral("G.Parada_MinutosRealizado - G.Parada_MinutosPrevisto AS Parada_MinutosAtraso,"
                       " G.TempoTotal_MinutosRealizado - G.TempoTotal_MinutosPrevisto AS TempoTotal_MinutosAtraso");
    // Grouping without any trip yields no row at all, so the caller has to test for an empty
    // result. The three texts are filled by one arg call, which does not look for markers inside
    // the inserted SQL.
    if (Agrupar == TAgruparParadaPercurso::Linha)
        return QStringLiteral("SELECT G.*, %1 FROM (SELECT T.Linha_Id, T.Linha_Codigo, T.Linha_Descricao,"
                              " T.Linha_EmpresaNomeUsual, %2 FROM (%3) AS T GROUP BY T.Linha_Id) AS G"
                              " ORDER BY G.Linha_Codigo")
            .arg(atrasos, somas, viagens);
    // Each group is a single trip, so the sums are just that trip's values. Ordering by the
    // schedule's time before the date puts the same departure on successive days together.
    return QStringLiteral("SELECT G.*, %1 FROM (SELECT T.Viagem_Id, T.Linha_Codigo, T.Linha_Descricao,"
                          " T.Viagem_DataSaida, T.Viagem_HoraSaida, T.Viagem_Tipo, T.Horario_Sentido,"
                          " T.Viagem_Situacao, T.Horario_HoraSaida, %2 FROM (%3) AS T GROUP BY T.Viagem_Id) AS G"
                          " ORDER BY G.Horario_HoraSaida, G.Viagem_DataSaida, G.Viagem_Id")
        .arg(atrasos, somas, viagens);
}

// The sums are kept in 64 bits but the dataset fields are integers, so a total has to fit an int
// here.
std::vector<Variant> medidasParadaPercurso(const TSomasParadaPercurso& s)
{
    std::vector<Variant> r;
    for (long long v : s)
        r.push_back(Variant(int(v)));
    return r;
}

} // namespace

// Returns at most one row. The marker in the condition and the name bound here must stay the same.
QString SqlTemposParadaPercursoLinha(const TParametrosTemposParadaPercurso& P, int Linha_Id, const QList<int>& Horarios,
                                     SqlBinds& Binds)
{
    Binds.push_back({"Linha_Id", Linha_Id});
    return sqlTemposParadaPercurso(P, QStringLiteral("Linha.Id = :Linha_Id"), Horarios, TAgruparParadaPercurso::Linha,
                                   Binds);
}

// Selects by line code and passes no schedules, so the trips of all the line's schedules are
// listed.
QString SqlTemposParadaPercursoViagens(const TParametrosTemposParadaPercurso& P, const QString& Linha_Codigo,
                                       SqlBinds& Binds)
{
    // An empty code is bound as null, which equals no code, so the query runs and returns nothing.
    Binds.push_back({"Linha_Codigo", Linha_Codigo.isEmpty() ? Variant() : Variant(Linha_Codigo)});
    return sqlTemposParadaPercurso(P, QStringLiteral("Linha.Codigo = :Linha_Codigo"), {},
                                   TAgruparParadaPercurso::Viagem, Binds);
}

// The caller binds :Viagem_Id, the only marker. Drivers are matched by half-open stretches: with
// one driver from minute 0 to 120 and another from 120 to 240, the stop at 120 shows the first at
// arrival and the second at departure. At the trip's first stop nobody qualifies for the arrival,
// and at its last nobody for the departure.
QString SqlTrechoViagemParadaPercurso()
{
    // Drivers on a stretch by the running minutes of its first and last stops; a vehicle from the
    // stop it was put on. Arrival: what came into the stop; departure: what left it.
    const QString motoristas = QStringLiteral(R"(
(SELECT LEFT(GROUP_CONCAT(Motorista.NomeUsual ORDER BY Inicio.TempoTotal, Fim.TempoTotal SEPARATOR ', '), 250)
   FROM ViagemMotorista
   JOIN ViagemItem AS Inicio ON Inicio.Id = ViagemMotorista.ViagemItem_Id_Origem
   JOIN ViagemItem AS Fim ON Fim.Id = ViagemMotorista.ViagemItem_Id_Destino
   JOIN Pessoa AS Motorista ON Motorista.Id = ViagemMotorista.Pessoa_Id_Motorista
  WHERE Inicio.Viagem_Id = I.Viagem_Id AND %1
    AND EXISTS(SELECT 1 FROM PessoaFuncionario WHERE PessoaFuncionario.Pessoa_Id = Motorista.Id)
    AND NOT EXISTS(SELECT 1 FROM ViagemMotoristaCancel
                    WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)))");
    // The comparison put in for %1 separates arrival from departure. With vehicles put on at
    // minutes 0 and 120, "<" at the stop of minute 120 finds the first and "<=" the second. The
    // descending order picks the most recent one, and the higher Id wins when two were put on at
    // the same stop.
    const QString veiculo = QStringLiteral(R"(
(SELECT CONCAT(Veiculo.Codigo, ' - ', IFNULL(EmpresaVeiculo.NomeUsual, ''))
   FROM ViagemVeiculo
   JOIN ViagemItem AS VI ON VI.Id = ViagemVeiculo.ViagemItem_Id
   JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
   LEFT JOIN Pessoa AS EmpresaVeiculo ON EmpresaVeiculo.Id = Veiculo.Pessoa_Id_Empresa
  WHERE VI.Viagem_Id = I.Viagem_Id AND VI.TempoTotal %1 I.TempoTotal
    AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
  ORDER BY VI.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1))");
    // Shows vehicle and drivers as "vehicle ( drivers )", and an empty text when either is
    // unknown, since CONCAT with a null would itself be null.
    const QString detalhes = QStringLiteral("IF(%1 IS NULL OR %2 IS NULL, '', CONCAT(%1, ' ( ', %2, ' )'))");
    // A typed stop time that is missing or 0 is replaced by the planned one and so shows no delay:
    // planned 10 and nothing typed gives 10 and 0, typed 14 gives 14 and 4. A stop code that
    // occurs twice in the trip becomes one row, placed by its earliest running minutes. The seven
    // arguments must keep the order of the markers.
    return QStringLiteral(R"(
SELECT IF(T.Digitado, 'Sim', 'Não') AS Digitado, T.Seccionamento_Codigo, T.Seccionamento_Nome,
       T.Parada_MinutosPrevisto, T.Parada_MinutosRealizado,
       T.Parada_MinutosRealizado - T.Parada_MinutosPrevisto AS Parada_MinutosAtraso,
       %1 AS ChegadaDetalhes, %2 AS SaidaDetalhes
  FROM (SELECT I.TempoTotal, CarroTransito.Id IS NOT NULL AS Digitado, Seccionamento.Codigo AS Seccionamento_Codigo,
               Seccionamento.Nome AS Seccionamento_Nome, IFNULL(I.TempoParada, 0) AS Parada_MinutosPrevisto,
               IF(IFNULL(%3, 0) = 0, IFNULL(I.TempoParada, 0), %3) AS Parada_MinutosRealizado,
               %4 AS VeiculoChegada, %5 AS VeiculoSaida, %6 AS MotoristasChegada, %7 AS MotoristasSaida
          FROM ViagemItem AS I
          LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = I.Id
          JOIN ComplementoRota ON ComplementoRota.Id = I.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Viagem ON Viagem.Id = I.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
         WHERE I.Viagem_Id = :Viagem_Id AND I.Ativa AND Viagem.Confirmado) AS T
 GROUP BY T.Seccionamento_Codigo
 ORDER BY MIN(T.TempoTotal))")
        .arg(detalhes.arg(QStringLiteral("T.VeiculoChegada"), QStringLiteral("T.MotoristasChegada")),
             detalhes.arg(QStringLiteral("T.VeiculoSaida"), QStringLiteral("T.MotoristasSaida")), tv::ParadaDigitada(),
             veiculo.arg(QStringLiteral("<")), veiculo.arg(QStringLiteral("<=")),
             motoristas.arg(QStringLiteral("Inicio.TempoTotal < I.TempoTotal AND Fim.TempoTotal >= I.TempoTotal")),
             motoristas.arg(QStringLiteral("Inicio.TempoTotal <= I.TempoTotal AND Fim.TempoTotal > I.TempoTotal")));
}

void PrepararDemoTemposParadaPercurso(TKyClientDataSet& Demo)
{
    // Five fixed fields come first, then the measures; the rows built in
    // ProcessarTemposParadaPercurso follow this order by position. The two hidden fields
    // Linha_GrupoID and Linha_EmpresaNomeUsual also carry the row kind for CorParadaPercurso.
    std::vector<TKyCampoMemoria> campos{
        {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"Linha_Codigo", ftString, 7, "Código", 10, coSomenteLeitura},
        {"Linha_Descricao", ftString, 100, "Descrição", 50, coSomenteLeitura},
        {"Linha_GrupoID", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"Linha_EmpresaNomeUsual", ftString, 50, nullptr, 0, coOculto | coSomenteLeitura}};
    for (std::size_t i = 0; i < std::size(MedidasParadaPercurso); ++i)
        campos.push_back(
            {MedidasParadaPercurso[i], ftInteger, 0, RotulosParadaPercurso[i], i == 0 ? 10 : 12, coSomenteLeitura});
    Demo.Criar(campos);
}

// Works by control breaks, so Linhas must arrive with the lines of a group together and the groups
// of a company together; a group that reappears later would get a second total. Rows are collected
// first and appended at the end.
void ProcessarTemposParadaPercurso(TKyClientDataSet& Demo, SqlConnection& Conexao,
                                   const TParametrosTemposParadaPercurso& P,
                                   const std::vector<TLinhaParadaPercurso>& Linhas, const std::function<void()>& Passo)
{
    PrepararDemoTemposParadaPercurso(Demo);
    std::vector<std::vector<Variant>> linhas;
    // Sums roll upwards: lines add to grupo, closing a group adds it to empresa, and closing a
    // company adds that to geral. Each level is zeroed once passed on, so nothing is counted
    // twice.
    TSomasParadaPercurso grupo{}, empresa{}, geral{};
    const auto somar = [](TSomasParadaPercurso& a, const TSomasParadaPercurso& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] += b[i];
    };
    // Builds one full row: texts are cut to their field sizes, and missing measures become nulls.
    // Blank rows use this by passing no values.
    const auto linha = [&](const Variant& id, const Variant& codigo, const QString& descricao, const Variant& grupoId,
                           const QString& empresaNome, const std::vector<Variant>& valores) {
        std::vector<Variant> r{id, codigo, Variant(descricao.left(100)), grupoId,
                               empresaNome.isEmpty() ? Variant() : Variant(empresaNome.left(50))};
        for (std::size_t i = 0; i < std::size(MedidasParadaPercurso); ++i)
            r.push_back(i < valores.size() ? valores[i] : Variant());
        linhas.push_back(std::move(r));
    };
    // These hold the previous line's group and company while a break is handled, because the total
    // rows are written under the old names.
    int grupoId = 0;
    QString grupoDescricao, empresaNome;
    // The total row carries the real group id, which marks it for bold. The spacer after it has id
    // 0 and keeps the company name, which distinguishes it from a company total.
    const auto totalGrupo = [&] {
        linha({}, {}, QStringLiteral("TOTAL ") + empresaNome + QLatin1Char(' ') + grupoDescricao, Variant(grupoId),
              empresaNome, medidasParadaPercurso(grupo));
        linha({}, {}, QString(), Variant(0), empresaNome, {});
        somar(empresa, grupo);
        grupo = {};
    };
    // Must run after totalGrupo, which feeds empresa. The company name field is left null on
    // purpose: id 0 with no name is how CorParadaPercurso recognises this row.
    const auto totalEmpresa = [&] {
        linha({}, {}, QStringLiteral("TOTAL DA EMPRESA ") + empresaNome, Variant(0), QString(),
              medidasParadaPercurso(empresa));
        linha({}, {}, QString(), Variant(0), empresaNome, {});
        somar(geral, empresa);
        empresa = {};
    };
    for (std::size_t n = 0; n < Linhas.size(); ++n) {
        const TLinhaParadaPercurso& l = Linhas[n];
        // The first line has no earlier group to close. The company is compared only when the
        // group id changes, so a group id must not be shared by neighbouring lines of two
        // companies.
        if (n > 0 && l.Grupo_Id != grupoId) {
            totalGrupo();
            if (l.Empresa_NomeUsual != empresaNome)
                totalEmpresa();
        }
        grupoId = l.Grupo_Id;
        grupoDescricao = l.Grupo_Descricao;
        empresaNome = l.Empresa_NomeUsual;
        SqlBinds binds;
        const QString sql = SqlTemposParadaPercursoLinha(P, l.Id, l.Horarios, binds);
        auto q = KyOpenQuery(Conexao, sql, binds);
        // A line without trips gets no row and adds nothing, yet its group still gets a total row,
        // with zeros if no other line had trips.
        if (!q->IsEmpty()) {
            TSomasParadaPercurso s{};
            std::vector<Variant> valores;
            for (std::size_t i = 0; i < std::size(MedidasParadaPercurso); ++i) {
                // Delays can be added up like the other measures, as a sum of differences equals
                // the difference of the sums: 10 and -4 make 6.
                s[i] = q->FieldByName(QLatin1String(MedidasParadaPercurso[i])).AsInteger();
                valores.push_back(Variant(int(s[i])));
            }
            // The null group id marks an ordinary line row.
            linha(q->FieldByName("Linha_Id").Value(), q->FieldByName("Linha_Codigo").Value(),
                  q->FieldByName("Linha_Descricao").AsString(), Variant(),
                  q->FieldByName("Linha_EmpresaNomeUsual").AsString(), valores);
            somar(grupo, s);
        }
        // Called for lines without trips too, so progress matches the number of lines. If it
        // throws, the collected rows are never appended to Demo.
        if (Passo)
            Passo();
    }
    // The last group and company have no following line to trigger their break, so they are closed
    // here. This also runs for an empty list, which then gives totals of zero.
    totalGrupo();
    totalEmpresa();
    // The text is repeated in the company name field because CorParadaPercurso compares that field
    // with this literal; change both together.
    linha({}, {}, QStringLiteral("TOTAL GERAL"), Variant(0), QStringLiteral("TOTAL GERAL"),
          medidasParadaPercurso(geral));
    Demo.AppendRecords(std::move(linhas));
    Demo.First();
}

void PrepararViagensTemposParadaPercurso(TKyClientDataSet& Viagens)
{
    // The presence of Sentido shows that the dataset already has the drill-down's layout, so its
    // fields and their formats are kept and only the rows go.
    if (Viagens.Active() && Viagens.FindField(QStringLiteral("Sentido"))) {
        Viagens.EmptyDataSet();
        return;
    }
    // CarregarViagensTemposParadaPercurso fills these eight fields by position, then the measures.
    std::vector<TKyCampoMemoria> campos{{"Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                                        {"Linha", ftString, 7, "Linha", 6, coSomenteLeitura},
                                        {"Descricao", ftString, 100, "Descrição", 30, coSomenteLeitura},
                                        {"DataSaida", ftDate, 0, "Data saída", 10, coSomenteLeitura},
                                        {"HoraSaida", ftTime, 0, "Hora saída", 7, coSomenteLeitura},
                                        {"Tipo", ftString, 12, "Tipo", 10, coSomenteLeitura},
                                        {"Sentido", ftString, 6, "Sentido", 10, coSomenteLeitura},
                                        {"Situacao", ftString, 10, "Situação", 10, coSomenteLeitura}};
    // The trip count is skipped, being 1 on each trip row; this leaves six measure columns.
    for (std::size_t i = 0; i < std::size(MedidasParadaPercurso); ++i)
        if (i > 0)
            campos.push_back({MedidasParadaPercurso[i], ftInteger, 0, RotulosParadaPercurso[i], 12, coSomenteLeitura});
    Viagens.Criar(campos);
    if (Field* h = Viagens.FindField(QStringLiteral("HoraSaida")))
        h->setDisplayFormat(QStringLiteral("hh:nn"));
}

// Replaces whatever rows were there. The total row is written even when no trip is found, with
// zeros and a return value of 0.
int CarregarViagensTemposParadaPercurso(TKyClientDataSet& Viagens, SqlConnection& Conexao,
                                        const TParametrosTemposParadaPercurso& P, const QString& Linha_Codigo)
{
    PrepararViagensTemposParadaPercurso(Viagens);
    SqlBinds binds;
    const QString sql = SqlTemposParadaPercursoViagens(P, Linha_Codigo, binds);
    auto q = KyOpenQuery(Conexao, sql, binds);
    std::vector<std::vector<Variant>> linhas;
    TSomasParadaPercurso total{};
    for (q->First(); !q->Eof(); q->Next()) {
        // Cuts a text to its field's size but passes a null through unchanged, so it does not turn
        // into an empty text.
        const auto texto = [&](const char* f, int n) {
            const Variant v = q->FieldByName(QLatin1String(f)).Value();
            return v.isNullOrUnassigned() ? v : Variant(v.toString().left(n));
        };
        std::vector<Variant> r{q->FieldByName("Viagem_Id").Value(),
                               texto("Linha_Codigo", 7),
                               texto("Linha_Descricao", 100),
                               q->FieldByName("Viagem_DataSaida").Value(),
                               q->FieldByName("Viagem_HoraSaida").Value(),
                               texto("Viagem_Tipo", 12),
                               texto("Horario_Sentido", 6),
                               texto("Viagem_Situacao", 10)};
        // Starts at 1 to match the columns created above; total[0] stays 0 and is not written.
        for (std::size_t i = 1; i < std::size(MedidasParadaPercurso); ++i) {
            const long long v = q->FieldByName(QLatin1String(MedidasParadaPercurso[i])).AsInteger();
            total[i] += v;
            r.push_back(Variant(int(v)));
        }
        linhas.push_back(std::move(r));
    }
    // Counted before the total row is added, so that row is not part of the result.
    const int n = int(linhas.size());
    // Eight leading cells as in the trip rows, with the caption in the third, Descricao.
    std::vector<Variant> r{Variant(), Variant(), Variant(QStringLiteral("TOTAL")), Variant(), Variant(), Variant(),
                           Variant(), Variant()};
    for (std::size_t i = 1; i < std::size(MedidasParadaPercurso); ++i)
        r.push_back(Variant(int(total[i])));
    linhas.push_back(std::move(r));
    Viagens.AppendRecords(std::move(linhas));
    Viagens.First();
    return n;
}

// Reads the row kind from the two hidden fields, and the order of the tests matters: a null group
// id is a line, a positive one a group total, and only rows with id 0 are told apart by the
// company name.
TCorParadaPercurso CorParadaPercurso(const Variant& Linha_GrupoID, const QString& Linha_EmpresaNomeUsual)
{
    if (Linha_GrupoID.isNullOrUnassigned())
        return {};
    if (Linha_GrupoID.toInt() > 0)
        return {.Negrito = true};
    if (Linha_EmpresaNomeUsual.isEmpty())
        return {.Negrito = true, .Fundo = true, .R = 192, .G = 220, .B = 192};
    // R, G and B keep their default 0, which makes the background black.
    if (Linha_EmpresaNomeUsual == QLatin1String("TOTAL GERAL"))
        return {.Negrito = true, .Fundo = true, .FonteBranca = true};
    // What remains are the blank spacer rows, which have id 0 and a company name.
    return {};
}
