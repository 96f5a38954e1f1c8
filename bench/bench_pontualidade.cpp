// The punctuality statement over 5 days of the statements' volume (the year's trips with their
// million tickets, and 50,000 vehicle-in-transit entries at 3 or 4 stops of their first 14,285
// trips: 7,000 entries in the period), read whole through the program's engine, against its
// statement (the passengers counted by one grouped join of the trips' tickets) read bare. MVP2's pivot of
// the transported revenue over 200 selling parties and 31 days against one pass over its rows. The
// agency service per hour statement over its 30 days (7,000 trips' stops, 86,000 tickets sold) on
// the main connection against its four statements read bare off the server's log. The regulator
// report's analytic pairing of 2,000 stretches against one pass over the same rows.
#include "BenchSupport.h"
#include "DemoAgenciaPorHorario.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "PoderConcedente.h"
#include "Pontualidade.h"
#include "ReceitaTransportada.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr int ViagensComEntradas = 14285;
constexpr int EntradasNoPeriodo = 7000;

void gerarEntradas()
{
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 1"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES (3, 'Fisica', 'AGENTE',"
                       " 'AGENTE', 1)"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (2, '000002'), (3, '000003')"),
        QStringLiteral(
            "UPDATE ViagemItem SET TempoParada = 10 WHERE Viagem_Id <= %1 AND ComplementoRota_Id IN (5, 9, 13)")
            .arg(ViagensComEntradas),
        // Stops 1, 5 and 9 of every trip, 13 of every other one, some minutes off the timetable.
        QStringLiteral(
            "INSERT INTO CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada, DataSaida,"
            " HoraSaida, DataRegistro, HoraRegistro)"
            " SELECT t.Id, 3, DATE(t.Chegada), TIME(t.Chegada), DATE(t.Saida), TIME(t.Saida), DATE(t.Saida),"
            " TIME(t.Saida)"
            " FROM (SELECT i.Id, TIMESTAMPADD(MINUTE, i.TempoTotal + v.Id % 13 - 5, TIMESTAMP(v.DataSaida,"
            " v.HoraSaida)) AS Chegada, TIMESTAMPADD(MINUTE, i.TempoTotal + 12 + v.Id % 7, TIMESTAMP(v.DataSaida,"
            " v.HoraSaida)) AS Saida"
            " FROM ViagemItem i JOIN Viagem v ON v.Id = i.Viagem_Id"
            " WHERE v.Id <= %1 AND (i.ComplementoRota_Id IN (1, 5, 9) OR (i.ComplementoRota_Id = 13 AND v.Id % 2 = 0)))"
            " AS t ORDER BY t.Id")
            .arg(ViagensComEntradas),
        // The tickets of those trips boarded at a set time, as the statement counts only such.
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET HorPart = HorInic WHERE Saida <= '2030-03-15'"),
        // The sales hours of the agency statement's month, spread over the day.
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET Hora = SEC_TO_TIME(Id * 37 % 86400) WHERE Venda BETWEEN"
                       " '2029-12-20' AND '2030-02-10'"),
        QStringLiteral("ANALYZE TABLE CarroTransito, Horario, ViagemItem, PessoaFuncionario"),
    });
}

TParametrosPontualidade parametros()
{
    return {.DataInicial = TDateTime::fromDate(2030, 1, 1), .DataFinal = TDateTime::fromDate(2030, 1, 6)};
}

long long somaEngine(TKyClientDataSet& d)
{
    long long s = 0;
    for (d.First(); !d.Eof(); d.Next())
        s += d.FieldByName("QtdPassChegada").AsInteger() * 10000LL + d.FieldByName("QtdPassEmbarque").AsInteger() * 100
             + d.FieldByName("QtdPassDesembarque").AsInteger();
    return s;
}

// The engine's statement, whose passengers come from one grouped join of the trips' tickets, read
// whole through the query API without the engine's work on each row.
std::pair<int, long long> lerAgrupada()
{
    SqlBinds b;
    const QString sql = SqlPontualidade(parametros(), b);
    auto q = KyOpenQuery(DM->ConnectionLeitura, sql, b);
    int n = 0;
    long long s = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++n;
        s += q->FieldByName("BilhetesChegada").AsInteger() * 10000LL
             + q->FieldByName("BilhetesEmbarque").AsInteger() * 100 + q->FieldByName("BilhetesDesembarque").AsInteger();
    }
    return {n, s};
}

void BM_Pontualidade_Sistema(benchmark::State& state)
{
    const TParametrosPontualidade p = parametros();
    for (auto _ : state) {
        TKyClientDataSet d;
        CarregarPontualidade(d, DM->ConnectionLeitura, p);
        if (d.RecordCount() != EntradasNoPeriodo) {
            std::fprintf(stderr, "statement: %d entries, not %d\n", d.RecordCount(), EntradasNoPeriodo);
            std::abort();
        }
    }
}

void BM_Pontualidade_Agrupada(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(lerAgrupada());
}

// MVP2: 200 parties × 31 days, one row per party and date, as the grouped statement gives them.
std::vector<TLinhaPartidoData> linhasMVP2()
{
    std::vector<TLinhaPartidoData> r;
    for (int a = 0; a < 200; ++a)
        for (int d = 0; d < 31; ++d)
            r.push_back({.Agenciadora = QStringLiteral("%1").arg(a, 5, 10, QLatin1Char('0')),
                         .Operadora = QStringLiteral("00001"),
                         .Data = QDate(2030, 1, 1).addDays(d),
                         .ReceitaDaOperadora = Currency(100 + d),
                         .ReceitaDaAgenciadora = Currency(a + 1)});
    return r;
}

void BM_MVP2_Sistema(benchmark::State& state)
{
    const std::vector<TLinhaPartidoData> linhas = linhasMVP2();
    for (auto _ : state) {
        const TMVP2 m = PivotarMVP2(linhas);
        if (m.Linhas.size() != 31 || m.Agenciadoras.size() != 200)
            std::abort();
        benchmark::DoNotOptimize(m.Linhas.data());
    }
}

// One pass over the rows: a hash of the dates and one of the parties, each row's value into its
// cell, the parties' columns and the dates' rows allocated as they appear.
void BM_MVP2_UmaPassada(benchmark::State& state)
{
    const std::vector<TLinhaPartidoData> linhas = linhasMVP2();
    for (auto _ : state) {
        QHash<QDate, int> datas;
        QHash<QString, int> partes;
        QStringList nomes;
        std::vector<TMVP2::Linha> saida;
        for (const TLinhaPartidoData& l : linhas) {
            auto p = partes.find(l.Agenciadora);
            if (p == partes.end()) {
                p = partes.insert(l.Agenciadora, int(nomes.size()));
                nomes << l.Agenciadora;
            }
            auto d = datas.find(l.Data);
            if (d == datas.end()) {
                d = datas.insert(l.Data, int(saida.size()));
                saida.push_back({l.Operadora, l.Data, l.ReceitaDaOperadora, {}, l.ReceitaDaOperadora});
            }
            TMVP2::Linha& s = saida[size_t(*d)];
            if (s.ReceitaDaAgenciadora.size() <= size_t(*p))
                s.ReceitaDaAgenciadora.resize(size_t(*p) + 1);
            s.ReceitaDaAgenciadora[size_t(*p)] = l.ReceitaDaAgenciadora;
            s.ReceitaPaga = s.ReceitaPaga + l.ReceitaDaAgenciadora;
        }
        benchmark::DoNotOptimize(saida.data());
    }
}

// ---- The agency service per hour statement: its default 30 days, from the first of the volume's
// trip days, every agency, on the main connection.
TParametrosAgenciaPorHorario parametrosAgencia()
{
    const QDate d(2030, 1, 1);
    return {.DataInicial = TDateTime::fromDate(d.year(), d.month(), d.day()),
            .DataFinal = TDateTime::fromDate(d.addDays(30).year(), d.addDays(30).month(), d.addDays(30).day())};
}

// Its four statements as the server ran them, in measure order.
std::vector<std::string> sqlAgencia;

// The filled hour cells and their sum of one measure of the result.
std::pair<long long, long long> celulasAgencia(TKyClientDataSet& d, int medida)
{
    static const char* const descricoes[] = {"Média de horários atendidos/hora", "Média de vendas de bilhetes/hora",
                                             "Média de embarques/hora", "Média de desembarques/hora"};
    long long n = 0, soma = 0;
    for (d.First(); !d.Eof(); d.Next()) {
        if (d.FieldByName("Descricao").AsString() != QString::fromUtf8(descricoes[medida]))
            continue;
        for (int h = 0; h < 24; ++h)
            if (const Field& f = d.FieldByName(QStringLiteral("hora_%1").arg(h)); !f.IsNull()) {
                ++n;
                soma += f.AsInteger();
            }
    }
    return {n, soma};
}

// A statement's rows and the sum of its last column (Qtd), read by a bare client.
std::pair<long long, long long> linhasBare(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "agency statement: %s\n", mysql_error(m));
        std::abort();
    }
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned cols = mysql_num_fields(res);
    long long n = 0, soma = 0;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        ++n;
        soma += row[cols - 1] ? std::atoll(row[cols - 1]) : 0;
    }
    mysql_free_result(res);
    return {n, soma};
}

// Runs the statement once with the server's log on, keeps its four statements by their measure and
// checks that each, read bare, gives the hours and counts the result shows for that measure.
void capturarAgencia()
{
    TKyClientDataSet d;
    QElapsedTimer t;
    t.start();
    const std::vector<std::string> sqls = sqlExecutado([&] {
        CarregarAgenciaPorHorario(d, DM->Connection, parametrosAgencia(), [&](int medida) {
            if (medida > 0)
                std::fprintf(stderr, "agency per hour, measure %d: %lld ms\n", medida - 1, t.restart());
        });
    });
    std::fprintf(stderr, "agency per hour, measure 3: %lld ms; %d rows\n", t.elapsed(), d.RecordCount());
    sqlAgencia.assign(QtdMedidasAgenciaPorHorario, {});
    for (const std::string& s : sqls) {
        if (s.find(" AS Qtd") == std::string::npos)
            continue;
        const int medida = s.find("FORCE INDEX (Venda)") != std::string::npos                ? 1
                           : s.find("Passagem.CodEmb AS Seccionamento") != std::string::npos ? 2
                           : s.find("Passagem.Desemb AS Seccionamento") != std::string::npos ? 3
                                                                                             : 0;
        if (!sqlAgencia[medida].empty()) {
            std::fprintf(stderr, "agency per hour: measure %d sent twice\n", medida);
            std::abort();
        }
        sqlAgencia[medida] = s;
    }
    MYSQL* m = bareConnect("qbx");
    for (int medida = 0; medida < QtdMedidasAgenciaPorHorario; ++medida) {
        const auto programa = celulasAgencia(d, medida);
        const auto bare = sqlAgencia[medida].empty() ? std::pair{-1LL, -1LL} : linhasBare(m, sqlAgencia[medida]);
        std::fprintf(stderr, "agency per hour, measure %d: %lld hours, %lld counted\n", medida, programa.first,
                     programa.second);
        if (programa != bare || programa.second == 0) {
            std::fprintf(stderr, "agency per hour, measure %d: the bare statement gave %lld hours, %lld counted\n",
                         medida, bare.first, bare.second);
            std::abort();
        }
    }
    mysql_close(m);
}

void BM_AgenciaPorHorario_Sistema(benchmark::State& state)
{
    const TParametrosAgenciaPorHorario p = parametrosAgencia();
    for (auto _ : state) {
        TKyClientDataSet d;
        CarregarAgenciaPorHorario(d, DM->Connection, p);
        benchmark::DoNotOptimize(d.RecordCount());
    }
}

void BM_AgenciaPorHorario_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const std::string& s : sqlAgencia)
            benchmark::DoNotOptimize(bareFetch(m, s.c_str()));
    mysql_close(m);
}

// ---- The analytic pairing: 2,000 stretches of the stretch statement, 1,000 outbound at the even
// positions 2 to 2,000 and 1,000 return, 900 of them at an outbound one's position and every tenth
// at an odd one that no outbound stretch holds, in the statement's order (outbound first, then by
// the return position).
constexpr int TrechosIda = 1000;
const int ViagensLinha[2] = {310, 305}, LugaresLinha[2] = {13640, 13420};

const char* const FigurasPoder[] = {"QtdViagem_Ida",          "QtdViagem_Volta",          "QtdLugar_Ida",
                                    "QtdLugar_Volta",         "QtdPassageiro_Ida",        "QtdPassageiro_Volta",
                                    "QtdDeficiente_Ida",      "QtdDeficiente_Volta",      "QtdIdosoGratuito_Ida",
                                    "QtdIdosoGratuito_Volta", "QtdIdosoParcial_Ida",      "QtdIdosoParcial_Volta",
                                    "KmTotal_Asfalto",        "KmTotal_Implantado",       "KmTotal_LeitoNatural",
                                    "ReceitaFaturamento_Ida", "ReceitaFaturamento_Volta", "ReceitaKmMedia_Ida",
                                    "ReceitaKmMedia_Volta"};

void trechosPoder(TKyClientDataSet& a)
{
    std::vector<TKyCampoMemoria> campos = {
        {"Linha_Codigo", ftString, 10}, {"Prefixo", ftString, 15},      {"Sentido", ftString, 5},
        {"CodigoOrigem", ftString, 4},  {"CodigoDestino", ftString, 4}, {"Trecho", ftString, 60},
        {"Trecho_Volta", ftString, 60}, {"Posicao", ftInteger},         {"Posicao_Volta", ftInteger}};
    for (std::size_t i = 0; i < std::size(FigurasPoder); ++i)
        campos.push_back({FigurasPoder[i], i < 15 ? ftInteger : ftCurrency});
    std::vector<std::vector<Variant>> linhas;
    for (int volta = 0; volta < 2; ++volta)
        for (int i = 1; i <= TrechosIda; ++i) {
            const QString o = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString d = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            const int posicao = volta && i % 10 == 0 ? 2 * i + 1 : 2 * i;
            std::vector<Variant> r = {QStringLiteral("00700"),
                                      QStringLiteral("12-0700-00"),
                                      volta ? QStringLiteral("Volta") : QStringLiteral("Ida"),
                                      volta ? d : o,
                                      volta ? o : d,
                                      QStringLiteral("PARADA %1 X PARADA %2").arg(volta ? d : o, volta ? o : d),
                                      QStringLiteral("PARADA %1 X PARADA %2").arg(volta ? o : d, volta ? d : o),
                                      volta ? Variant::null() : Variant(posicao),
                                      volta ? Variant(posicao) : Variant(4000 + i)};
            for (std::size_t f = 0; f < std::size(FigurasPoder); ++f) {
                const bool ladoIda = QByteArray(FigurasPoder[f]).endsWith("_Ida");
                const bool doLado = f >= 12 && f < 15 ? true : ladoIda != bool(volta);
                const int v = doLado ? 1 + (i * 7 + int(f)) % 40 : 0;
                r.push_back(f < 15 ? Variant(v) : Variant(Currency::fromRaw(v * 125000LL)));
            }
            linhas.push_back(std::move(r));
        }
    a.Criar(campos, std::move(linhas));
}

// One pass over the rows: each field found once, each outbound row's result row built, each
// return row's figures into the row of its position found in a hash, or a row of its own.
void umaPassadaPoder(TKyClientDataSet& dados, DataSet& a)
{
    PrepararPoderConcedenteAnalitico(dados);
    const auto campo = [&](const char* f) { return &a.FieldByName(QLatin1String(f)); };
    const auto coluna = [&](const char* f) { return std::size_t(dados.FieldByName(QLatin1String(f)).index()); };
    Field *linha = campo("Linha_Codigo"), *prefixo = campo("Prefixo"), *sentido = campo("Sentido"),
          *origem = campo("CodigoOrigem"), *destino = campo("CodigoDestino"), *trecho = campo("Trecho"),
          *trechoVolta = campo("Trecho_Volta"), *posicao = campo("Posicao"), *posicaoVolta = campo("Posicao_Volta");
    Field* figura[std::size(FigurasPoder)];
    std::size_t col[std::size(FigurasPoder)];
    for (std::size_t f = 0; f < std::size(FigurasPoder); ++f) {
        figura[f] = campo(FigurasPoder[f]);
        col[f] = coluna(FigurasPoder[f]);
    }
    const std::size_t cLinha = coluna("Linha"), cPrefixo = coluna("Prefixo"), cOrigem = coluna("CodigoOrigem"),
                      cDestino = coluna("CodigoDestino"), cTrecho = coluna("Trecho"), cPosIda = coluna("Posicao_Ida"),
                      cPosVolta = coluna("Posicao_Volta"), largura = dados.Fields().size();
    const auto chave = [](const Field* f) { return f->IsNull() ? LLONG_MIN : (long long)f->AsInteger(); };
    std::vector<std::vector<Variant>> saida;
    std::unordered_map<long long, std::size_t> porPosicao;
    const auto nova = [&](bool ida) {
        std::vector<Variant> r(largura, Variant::null());
        r[cLinha] = linha->Value();
        r[cPrefixo] = prefixo->Value();
        r[cOrigem] = origem->Value();
        r[cDestino] = destino->Value();
        r[cTrecho] = ida ? trecho->Value() : trechoVolta->Value();
        for (int i = 0; i < 4; ++i)
            r[col[i]] = i < 2 ? ViagensLinha[i] : LugaresLinha[i - 2];
        for (std::size_t f = 4; f < 12; ++f)
            r[col[f]] = (f % 2 == 0) == ida ? Variant(figura[f]->AsInteger()) : Variant(0);
        for (std::size_t f = 12; f < 15; ++f)
            r[col[f]] = figura[f]->AsInteger();
        for (std::size_t f = 15; f < 19; ++f)
            r[col[f]] = (f % 2 == 1) == ida ? figura[f]->Value() : Variant(Currency());
        return r;
    };
    for (a.First(); !a.Eof(); a.Next()) {
        if (sentido->AsString() == QLatin1String("Ida")) {
            porPosicao.emplace(chave(posicao), saida.size());
            saida.push_back(nova(true));
            saida.back()[cPosIda] = posicao->IsNull() ? Variant::null() : Variant(posicao->AsInteger());
            continue;
        }
        const auto it = porPosicao.find(chave(posicaoVolta));
        if (it == porPosicao.end()) {
            const Variant p = posicaoVolta->IsNull() ? Variant::null() : Variant(posicaoVolta->AsInteger());
            porPosicao.emplace(chave(posicaoVolta), saida.size());
            saida.push_back(nova(false));
            saida.back()[cPosIda] = p;
            saida.back()[cPosVolta] = p;
            continue;
        }
        std::vector<Variant>& r = saida[it->second];
        for (std::size_t f = 5; f < 12; f += 2)
            r[col[f]] = figura[f]->AsInteger();
        for (std::size_t f : {16, 18})
            r[col[f]] = figura[f]->Value();
        for (std::size_t f = 12; f < 15; ++f)
            r[col[f]] = Variant(r[col[f]].toInt() + figura[f]->AsInteger());
    }
    dados.AppendRecords(std::move(saida));
}

TKyClientDataSet& trechos()
{
    static TKyClientDataSet* a = [] {
        auto* d = new TKyClientDataSet;
        trechosPoder(*d);
        return d;
    }();
    return *a;
}

void BM_Pareamento_Sistema(benchmark::State& state)
{
    TKyClientDataSet dados;
    for (auto _ : state) {
        ParearPoderConcedenteAnalitico(dados, trechos(), ViagensLinha, LugaresLinha);
        benchmark::DoNotOptimize(dados.RecordCount());
    }
}

void BM_Pareamento_UmaPassada(benchmark::State& state)
{
    TKyClientDataSet dados;
    for (auto _ : state) {
        umaPassadaPoder(dados, trechos());
        benchmark::DoNotOptimize(dados.RecordCount());
    }
}

// Both sides give the same rows, value for value: 1,000 outbound rows, 900 with their return
// beside them, and 100 returns on rows of their own.
void conferirPareamento()
{
    TKyClientDataSet programa, passada;
    ParearPoderConcedenteAnalitico(programa, trechos(), ViagensLinha, LugaresLinha);
    umaPassadaPoder(passada, trechos());
    bool igual =
        programa.RecordCount() == TrechosIda + TrechosIda / 10 && passada.RecordCount() == programa.RecordCount();
    long long voltas = 0;
    for (programa.First(), passada.First(); igual && !programa.Eof(); programa.Next(), passada.Next())
        for (int f = 0; f < int(programa.Fields().size()); ++f) {
            const Field &x = *programa.Fields()[f], &y = *passada.Fields()[f];
            igual = igual && x.IsNull() == y.IsNull() && x.AsString() == y.AsString();
            if (x.FieldName() == QLatin1String("QtdPassageiro_Volta"))
                voltas += x.AsInteger() > 0;
        }
    if (!igual || voltas != TrechosIda) {
        std::fprintf(stderr, "pairing: %d rows against %d one pass, %lld with a return\n", programa.RecordCount(),
                     passada.RecordCount(), voltas);
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    // The cases in memory first, before the server and its volume.
    conferirPareamento();
    static const BenchPair memoria[] = {
        {"BM_MVP2_Sistema", BM_MVP2_Sistema, "BM_MVP2_UmaPassada", BM_MVP2_UmaPassada,
         "MVP2, 200 parties x 31 days: %.2f ms, %.2fx one pass over the rows (goal: within 1.2x)\n"},
        {"BM_Pareamento_Sistema", BM_Pareamento_Sistema, "BM_Pareamento_UmaPassada", BM_Pareamento_UmaPassada,
         "Regulator analytic pairing, 2,000 stretches: %.2f ms, %.2fx one pass over the rows (goal: within 1.2x)\n"},
    };
    runPairs(memoria);
    std::fflush(stdout);
    benchmark::ClearRegisteredBenchmarks();
    scaleBufferPool();
    QElapsedTimer relogio;
    relogio.start();
    volumeDemonstrativos::Gerar(true);
    gerarEntradas();
    std::fprintf(stderr, "volume written in %lld s\n", relogio.elapsed() / 1000);
    TDM dm;
    conectarModuloBench(dm);
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));

    // Both sides give the same entries and the same passengers before either is timed.
    {
        TKyClientDataSet d;
        relogio.restart();
        CarregarPontualidade(d, DM->ConnectionLeitura, parametros());
        std::fprintf(stderr, "engine: %lld ms\n", relogio.restart());
        const auto [n, soma] = lerAgrupada();
        std::fprintf(stderr, "grouped join: %lld ms\n", relogio.restart());
        if (d.RecordCount() != EntradasNoPeriodo || n != EntradasNoPeriodo || somaEngine(d) != soma || soma == 0) {
            std::fprintf(stderr, "engine %d entries (%lld), grouped %d (%lld)\n", d.RecordCount(), somaEngine(d), n,
                         soma);
            std::abort();
        }
    }
    capturarAgencia();
    static const BenchPair pares[] = {
        {"BM_Pontualidade_Sistema", BM_Pontualidade_Sistema, "BM_Pontualidade_Agrupada", BM_Pontualidade_Agrupada,
         "Demonstrativo de pontualidade, 5 days (7,000 entries): %.0f ms, %.2fx its grouped statement read bare (goal: "
         "within 3x)\n"},
        {"BM_AgenciaPorHorario_Sistema", BM_AgenciaPorHorario_Sistema, "BM_AgenciaPorHorario_Bare",
         BM_AgenciaPorHorario_Bare,
         "Demonstrativo de media de atendimento por agencia, 30 days, main connection: %.0f ms, %.2fx its four"
         " statements read bare (goal: within 3x)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
