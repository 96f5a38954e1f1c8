// The statements over a year of the operator's volume (VolumeDemonstrativos.h). The km per schedule
// statement for the year and all lines, as the screen runs it (trip query, in-memory pass, the
// schedule and trip lists, their grids offscreen), in turns against today's trip SELECT (a stored
// routine a trip for its kilometres, its description and its situation check) and against its own
// trip SELECT, each run once by a bare client, its rows discarded; the two SELECTs checked to give
// the same rows cell for cell before any side is timed. Goals: 3x today's SELECT, within 1.5x its
// own, a year within 30 s.
#include "Alternado.h"
#include "BenchSupport.h"
#include "DemoKmHorario.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDB.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

#include <algorithm>

namespace {

using namespace volumeDemonstrativos;

TParametrosKmHorario Parametros()
{
    TParametrosKmHorario p;
    p.DataInicial = TDateTime::fromDate(2030, 1, 1);
    p.DataFinal = TDateTime::fromDate(2030, 12, 31);
    p.TipoRelatorio = 0;
    return p;
}

// The statement's SQL with its bound values written in, for the bare client.
std::string SqlLiteral(const TConsultaViagens& c)
{
    QString sql = c.Sql;
    std::vector<SqlBind> binds = c.Binds;
    std::sort(binds.begin(), binds.end(),
              [](const SqlBind& a, const SqlBind& b) { return std::strlen(a.name) > std::strlen(b.name); });
    for (const SqlBind& b : binds) {
        const QString valor = b.value.type() == Variant::Type::String
                                  ? QLatin1Char('\'') + b.value.toString() + QLatin1Char('\'')
                                  : b.value.toString();
        sql.replace(QLatin1Char(':') + QLatin1String(b.name), valor);
    }
    return sql.toStdString();
}

// Today's trip SELECT of the year's parameters, as the statement sent it: its description, its
// situation check and its kilometres asked of a stored routine trip by trip.
const char* const SqlHoje = R"(SELECT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo, Linha.Tipo AS Linha_Tipo,
       CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome) AS Linha_Descricao,
       Empresa.Codigo AS Empresa_Codigo, Empresa.Nome AS Empresa_Nome, Empresa.NomeUsual AS Empresa_NomeUsual,
       Func_ViagemDescricao(Viagem.Id) AS Viagem_Descricao,
       IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
       Horario.Sentido AS Horario_Sentido, Viagem.Id AS Viagem_Id, Viagem.DataSaida AS Viagem_DataSaida,
       Viagem.HoraSaida AS Viagem_HoraSaida, Viagem.Tipo AS Viagem_Tipo, Viagem.Horario_Id,
       EXTRACT(YEAR FROM Viagem.DataSaida) AS Viagem_AnoSaida, TipoVeiculo.Id AS TipoVeiculo_Id,
       TipoVeiculo.CategoriaZVD AS TipoVeiculo_Codigo, TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
       IF(0 = 0, Func_ViagemKm(Viagem.Id, TRUE), Func_ViagemKm(Viagem.Id, FALSE)) AS Km_Tipo
  FROM Viagem FORCE INDEX (Viagem_DataSaida)
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
  JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
  LEFT JOIN (SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, PessoaEmpresa.Codigo
               FROM Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) AS Empresa
         ON Empresa.Id = Linha.Pessoa_Id
 WHERE Viagem.DataSaida >= '2030-01-01'
   AND Viagem.DataSaida <= '2030-12-31'
   AND Viagem.Confirmado AND Func_ViagemOk(Viagem.Id, NULL, NULL, NULL, NULL, 0, 1, 0, 1, 0)
 ORDER BY Linha.Id, Horario.Sentido, Viagem.HoraSaida, Viagem.DataSaida)";

// Every row of a SELECT as texts, null apart from empty.
std::vector<std::vector<std::string>> linhasBare(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::abort();
    }
    std::vector<std::vector<std::string>> r;
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned n = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        std::vector<std::string> l;
        for (unsigned c = 0; c < n; ++c)
            l.push_back(row[c] ? std::string(row[c], len[c]) : std::string("\\N"));
        r.push_back(std::move(l));
    }
    mysql_free_result(res);
    return r;
}

// The statement's SELECT gives today's rows, cell for cell.
bool conferirHoje()
{
    MYSQL* m = bareConnect("qbx");
    const auto hoje = linhasBare(m, SqlHoje), nova = linhasBare(m, SqlLiteral(SqlKmHorario(Parametros())));
    mysql_close(m);
    if (hoje.size() != nova.size()) {
        std::fprintf(stderr, "km: %zu rows, today's %zu\n", nova.size(), hoje.size());
        return false;
    }
    for (std::size_t i = 0; i < hoje.size(); ++i)
        if (hoje[i] != nova[i]) {
            for (std::size_t c = 0; c < hoje[i].size() && c < nova[i].size(); ++c)
                if (hoje[i][c] != nova[i][c])
                    std::fprintf(stderr, "km row %zu column %zu: '%s', today's '%s'\n", i, c, nova[i][c].c_str(),
                                 hoje[i][c].c_str());
            return false;
        }
    std::fprintf(stderr, "km: the statement's SELECT gives today's %zu rows\n", hoje.size());
    return true;
}

// The program, today's SELECT and its own SELECT in turns, each side first in its turn (Alternado.h).
void BM_KmHorario(benchmark::State& state)
{
    TKyClientDataSet horario, viagem;
    TDemoPorHorario demo(horario, viagem);
    PrepararKmHorario(demo);
    TKyDataSource dh(&horario), dv(&viagem);
    TKyDBGrid gh, gv;
    gh.setDataSource(&dh);
    gv.setDataSource(&dv);
    gh.resize(1100, 300);
    gv.resize(1100, 200);
    gh.show();
    gv.show();
    const std::string nova = SqlLiteral(SqlKmHorario(Parametros()));
    MYSQL* m = bareConnect("qbx");
    const auto programa = [&] {
        return millisecondsOf([&] {
            gh.setDataSource(nullptr);
            gv.setDataSource(nullptr);
            ProcessarKmHorario(demo, DM->ConnectionLeitura, Parametros());
            gh.setDataSource(&dh);
            gv.setDataSource(&dv);
            QCoreApplication::processEvents();
        });
    };
    const auto hoje = [&] { return millisecondsOf([&] { benchmark::DoNotOptimize(bareFetch(m, SqlHoje)); }); };
    const auto bare = [&] { return millisecondsOf([&] { benchmark::DoNotOptimize(bareFetch(m, nova.c_str())); }); };
    alternateThreeSides(state, programa, hoje, bare);
    mysql_close(m);
    // One schedule row a schedule, a total a line and the grand total.
    if (horario.RecordCount() != Linhas * (HorariosPorLinha + 1) + 1) {
        std::fprintf(stderr, "km: %d rows\n", horario.RecordCount());
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int repeticoes = repeticoesDaLinha(argc, argv, 3);
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(false);
    TDM dm;
    conectarModuloBench(dm);
    if (!conferirHoje())
        return 1;
    // One run of each side a repetition, three repetitions unless --repeticoes=N says otherwise.
    const TLadosMedidos m = MedirEmTurnos("BM_KmHorario", BM_KmHorario, repeticoes);
    const double p = m.Programa, h = m.Hoje, b = m.Bare;
    if (m.Medidos())
        std::printf("Km per schedule over %d trips of a year: %.0f ms, %.2fx faster than today's trip SELECT (%.0f ms;"
                    " goal: 3x, a year within 30 s), %.2fx its own trip SELECT sent bare (%.0f ms; goal: within"
                    " 1.5x)\n",
                    Viagens, p, h / p, h, p / b, b);
    KyTestDb::shutdown();
    return 0;
}
