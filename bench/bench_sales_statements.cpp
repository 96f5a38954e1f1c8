// The sales statements over two years of the operator's volume (VolumeDemonstrativos.h, with its
// sales copied a year back, 300 agencies in 10 groups, 200 lines in 10 groups and 5,000 RMD items
// declaring 200,000 ticket numbers), each from its parameters to its filled rows, against the
// grouped SELECT it sends, read off the server's log and fetched by a bare client with its rows
// discarded. Goals: gross revenue within 1.5x, the yearly line statement within 2x, the sales
// comparison within 3x, the RMD sales by line within 3x.
// Gross revenue, the yearly statement and the comparison are also run in turns with the
// statements they replaced, sent bare (goal: a third of their time, and the year within 30 s):
// gross revenue looked up fifteen rows a ticket (its line's five tables, three sections with
// their localities and states), the yearly one joined every ticket to its line's tables and to
// the grouped discounts and called two routines a trip, the comparison joined every ticket to its
// stops and to the grouped discounts it did not use. Each gives the same rows, cell for cell,
// before either is timed.
// A side of the yearly statement runs for minutes after a set-up of a quarter of an hour: five
// repetitions a side unless --repeticoes=N says otherwise.
#include "Alternado.h"
#include "BenchSupport.h"
#include "ComparativoVendas.h"
#include "DemoPasAnualLinha.h"
#include "DemoReceitaBruta.h"
#include "DemoVendaPasRMDLinha.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "ModuloBench.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

#include <cstring>
#include <functional>

namespace {

using namespace volumeDemonstrativos;

constexpr int AgenciasTotal = 300;
constexpr int Grupos = 10;
constexpr int ItensRmd = 5000;
constexpr int NumerosPorItem = 40;

// The second year, the further agencies, the groups and the RMDs over what GerarVendas wrote.
void GerarDoisAnos()
{
    QStringList sql{
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT')"),
        QStringLiteral("UPDATE Linha SET PoderConcedente_Id = 1"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) SELECT 100 + seq,"
                       " LPAD(100 + seq, 4, '0'), CONCAT('AGENCIA ', seq), 'Agência', 1 + seq % 15"
                       " FROM seq_%1_to_%2")
            .arg(Agencias + 1)
            .arg(AgenciasTotal),
    };
    // The tickets' ids have gaps (each sliced insert reserves its ids ahead), so the slices run over
    // twice the tickets and the year before is numbered after the highest id, @Maior.
    constexpr int Ids = 2 * Passagens;
    sql << EmFatias(QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodAgExt = LPAD(101 + Id % %1, 4, '0')"
                                   " WHERE Id BETWEEN :De AND :Ate")
                        .arg(AgenciasTotal),
                    Ids);
    // The year before: every ticket again, a year earlier, under a number of its own.
    sql << QStringLiteral("SET @Maior = (SELECT MAX(Id) FROM RoDaz.MVDQA50)");
    sql << QStringLiteral("CREATE TEMPORARY TABLE AnoAnterior LIKE RoDaz.MVDQA50");
    sql << EmFatias(QStringLiteral("INSERT INTO AnoAnterior SELECT * FROM RoDaz.MVDQA50 WHERE Id BETWEEN :De AND :Ate"),
                    Ids);
    sql << EmFatias(
        QStringLiteral("UPDATE AnoAnterior SET Id = Id + @Maior, Bilhete = LPAD(Id, 10, '0'),"
                       " Venda = DATE_SUB(Venda, INTERVAL 1 YEAR), Saida = DATE_SUB(Saida, INTERVAL 1 YEAR),"
                       " Viagem = DATE_SUB(Viagem, INTERVAL 1 YEAR) WHERE Id BETWEEN :De AND :Ate"
                       " AND Id <= @Maior"),
        Ids);
    sql << EmFatias(QStringLiteral("INSERT INTO RoDaz.MVDQA50 SELECT * FROM AnoAnterior WHERE Id BETWEEN @Maior + :De"
                                   " AND @Maior + :Ate"),
                    Ids);
    sql << QStringList{
        QStringLiteral("DROP TEMPORARY TABLE AnoAnterior"),
        QStringLiteral("INSERT INTO GrupoLinha (Id, Descricao, Pessoa_Id) SELECT seq, CONCAT('GRUPO ', seq), 1"
                       " FROM seq_1_to_%1")
            .arg(Grupos),
        QStringLiteral("INSERT INTO GrupoLinhaItem (GrupoLinha_Id, Linha_Id) SELECT 1 + (Id - 1) % %1, Id FROM Linha")
            .arg(Grupos),
        QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) SELECT seq, CONCAT('GRUPO ', seq)"
                       " FROM seq_1_to_%1")
            .arg(Grupos),
        QStringLiteral("INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id)"
                       " SELECT 1 + Id % %1, Id FROM Seccionamento WHERE Id > 100")
            .arg(Grupos),
        // The declared tickets carry the model and series as the ticket key pads them.
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET Modelo = LPAD('VOUCHER', 10, ' '), Serie = LPAD('001', 5, ' ')"
                       " WHERE Bilhete <= LPAD(%1, 10, '0')")
            .arg(ItensRmd * NumerosPorItem),
        // One RMD an agency and day, five items each, 40 numbers an item, in number order.
        QStringLiteral("INSERT INTO RMD (Id, Pessoa_Id_Empresa, Seccionamento_Id_Agencia, DataVenda, TipoPassagem)"
                       " SELECT seq, 1, 101 + seq % %1, DATE_ADD('2030-01-01', INTERVAL seq DIV %1 DAY), 'Normal'"
                       " FROM seq_1_to_%2")
            .arg(AgenciasTotal)
            .arg(ItensRmd / 5),
        QStringLiteral("INSERT INTO RMDItem (RMD_Id, TipoLinha, Modelo, Serie, NumeroInicial, NumeroFinal)"
                       " SELECT 1 + (seq - 1) DIV 5, 'Estadual', 'VOUCHER', '001', LPAD((seq - 1) * %1 + 1, 10, '0'),"
                       " LPAD(seq * %1, 10, '0') FROM seq_1_to_%2")
            .arg(NumerosPorItem)
            .arg(ItensRmd),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, Seccionamento, GrupoLinhaItem, GrupoSeccionamentoItem, RMD,"
                       " RMDItem"),
    };
    KyTestDb::instance().exec(sql);
}

// The statements' lines, each in its group (the group's company is the lines' own).
std::vector<TLinhaReceitaBruta> LinhasReceita()
{
    std::vector<TLinhaReceitaBruta> r;
    for (int id = 1; id <= Linhas; ++id)
        r.push_back({id,
                     1 + (id - 1) % Grupos,
                     QStringLiteral("GRUPO %1").arg(1 + (id - 1) % Grupos),
                     QStringLiteral("BENCH"),
                     {}});
    return r;
}

TParametrosReceitaBruta ParametrosReceita()
{
    TParametrosReceitaBruta p;
    p.Periodo = {TDateTime::fromDate(2030, 1, 1), TDateTime::fromDate(2030, 12, 31)};
    p.AnoComparacao = 2029;
    p.Linhas = LinhasReceita();
    return p;
}

TParametrosPasAnual ParametrosAnual()
{
    TParametrosPasAnual p;
    p.MesInicial = 1;
    p.MesFinal = 12;
    p.Ano = 2030;
    for (const TLinhaReceitaBruta& l : LinhasReceita())
        p.Linhas.push_back({l.Id, QString(), QString(), l.Grupo_Id, l.Grupo_Descricao, l.Grupo_EmpresaNomeUsual, {}});
    return p;
}

TParametrosComparativoVenda ParametrosComparativo()
{
    TParametrosComparativoVenda p;
    p.MesInicial = 1;
    p.MesFinal = 12;
    p.AnoAtual = 2030;
    p.AnoAnterior = 2029;
    for (int id = 1; id <= AgenciasTotal; ++id)
        p.Agencias << 100 + id;
    for (int g = 1; g <= Grupos; ++g)
        p.Grupos << g;
    return p;
}

TParametrosVendaRMDLinha ParametrosRmd()
{
    TParametrosVendaRMDLinha p;
    p.DataInicial = TDateTime::fromDate(2030, 1, 1);
    p.DataFinal = TDateTime::fromDate(2030, 12, 31);
    return p;
}

const std::function<void(TKyClientDataSet&)> Receita = [](TKyClientDataSet& d) {
    ProcessarDemoReceitaBruta(d, DM->ConnectionLeitura, ParametrosReceita());
};
const std::function<void(TKyClientDataSet&)> Anual = [](TKyClientDataSet& d) {
    static TKyClientDataSet representatividade;
    ProcessarDemoPasAnual(d, representatividade, DM->ConnectionLeitura, ParametrosAnual());
};
const std::function<void(TKyClientDataSet&)> Comparativo = [](TKyClientDataSet& d) {
    ProcessarComparativoVenda(d, DM->ConnectionLeitura, ParametrosComparativo());
};
const std::function<void(TKyClientDataSet&)> Rmd = [](TKyClientDataSet& d) {
    ProcessarDemoVendaPasRMDLinha(d, DM->ConnectionLeitura, ParametrosRmd());
};

// Each statement's grouped SELECT as the server ran it, and the statement it replaced.
struct TCaso {
    const std::function<void(TKyClientDataSet&)>* Processar;
    std::string Sql, Antes;
};
TCaso FReceita{&Receita, {}, {}}, FAnual{&Anual, {}, {}}, FComparativo{&Comparativo, {}, {}}, FRmd{&Rmd, {}, {}};

// The text between the first De and the Ate after it replaced by Por; false when either is missing.
bool trocar(std::string& s, const std::string& De, const std::string& Ate, const std::string& Por)
{
    const std::size_t i = s.find(De);
    const std::size_t j = i == std::string::npos ? i : s.find(Ate, i + De.size());
    if (j == std::string::npos)
        return false;
    s.replace(i, j + Ate.size() - i, Por);
    return true;
}

// The text from the first De up to the Ate after it (empty when either is missing).
std::string entre(const std::string& s, const std::string& De, const std::string& Ate)
{
    const std::size_t i = s.find(De);
    const std::size_t j = i == std::string::npos ? i : s.find(Ate, i + De.size());
    return j == std::string::npos ? std::string() : s.substr(i + De.size(), j - i - De.size());
}

// The yearly statement as it was: each ticket joined to its line's five tables and to the
// discounts of the period grouped by ticket, and the trip's km and seats from their routines.
std::string AntesAnual(std::string s)
{
    const std::string indice = entre(s, "FORCE INDEX (", ")");
    const std::string resto = entre(s, "AND Passagem.Viagem IS NOT NULL", "\n");
    const std::string linhas = entre(s, "WHERE Linha.Id IN (", ")\n");
    const std::string mes = entre(s, "MONTH(", ")");
    const std::string tipos = entre(s, "AND Passagem.TipoBilh IN (", ")");
    if (indice.empty() || resto.empty() || linhas.empty() || mes.empty() || tipos.empty()
        || !trocar(
            s, "FROM (SELECT Linhas.Linha_Id", ") AS Partida",
            "FROM (SELECT STRAIGHT_JOIN Linha.Id AS Linha_Id, MIN(Linha.Codigo) AS Linha_Codigo,"
            " MIN(CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome)) AS Linha_Descricao,"
            " MIN(Empresa.NomeUsual) AS Linha_EmpresaNomeUsual,"
            " IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,"
            " Passagem.Saida AS Viagem_DataSaida, Passagem.HorInic AS Viagem_HoraSaida, MONTH("
                + mes
                + ") AS Mes, COUNT(*) AS QtdPassagem,"
                  " SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)"
                  " + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0) - IFNULL(Desconto.Valor, 0))"
                  " AS Receita FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX ("
                + indice
                + ") JOIN Linha ON Linha.Codigo = Passagem.CodLin"
                  " JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id"
                  " JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id"
                  " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id"
                  " JOIN Pessoa AS Empresa ON Empresa.Id = PessoaEmpresa.Pessoa_Id"
                  " LEFT JOIN (SELECT Empresa, Modelo, Serie, Bilhete, SUM(ValorDesconto) AS Valor"
                  " FROM RoDaz.DescontoItem GROUP BY Empresa, Modelo, Serie, Bilhete) AS Desconto"
                  " ON Desconto.Empresa = Passagem.Codigo AND Desconto.Modelo = TRIM(Passagem.Modelo)"
                  " AND Desconto.Serie = TRIM(Passagem.Serie) AND Desconto.Bilhete = Passagem.Bilhete"
                  " WHERE Passagem.SitBilh = 'N' AND Passagem.TipoBilh IN ("
                + tipos + ") AND Linha.Id IN (" + linhas + ") AND Passagem.Viagem IS NOT NULL" + resto
                + " GROUP BY Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic, Mes) AS Partida")
        || !trocar(s, "(SELECT MAX(LinhaKmTempo.KmPercurso)", "AS KmPercurso",
                   "Func_ViagemKmTotal(Viagem.Id) AS KmPercurso")
        || !trocar(s, "(SELECT IFNULL(MAX(VizoPoltronaItem.Numero), 0)", "AS QtdPoltrona",
                   "Func_ViagemQtdPoltrona(Viagem.Id) AS QtdPoltrona"))
        return {};
    return s;
}

// Gross revenue as it was: each ticket joined to its agency's, boarding's and alighting's
// section, locality and state, and to its line's ends, authority and company, one row at a time.
std::string AntesReceita(std::string s)
{
    const std::size_t w = s.find("\n WHERE ");
    if (s.rfind("SET STATEMENT optimizer_switch='derived_merge=off' FOR ", 0) != 0 || w == std::string::npos
        || entre(s, "Passagem.Venda >= ", " AS Principal").empty())
        return {};
    std::string resto = s.substr(w);
    for (std::size_t i = resto.find("AgenciaEmitente.Secc_Id"); i != std::string::npos;
         i = resto.find("AgenciaEmitente.Secc_Id"))
        resto.replace(i, std::strlen("AgenciaEmitente.Secc_Id"), "AgenciaEmitente.Id");
    return R"(SELECT STRAIGHT_JOIN Linha.Id AS Linha_Id, MIN(Linha.Codigo) AS Linha_Codigo,
       MIN(CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome)) AS Linha_Descricao,
       MIN(Empresa.NomeUsual) AS Linha_EmpresaNomeUsual, Passagem.Venda >= )"
           + entre(s, "Passagem.Venda >= ", " AS Principal") + R"( AS Principal,
       COUNT(*) AS QtdPassagem,
       SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)) AS Receita_Tarifa,
       SUM(IFNULL(Passagem.Pedagio, 0)) AS Receita_Pedagio, SUM(IFNULL(Passagem.TaxaEmb, 0)) AS Receita_TaxaEmbarque,
       SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
           + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0)) AS Receita_Total
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
  JOIN Seccionamento AS AgenciaEmitente ON AgenciaEmitente.Codigo = Passagem.CodAgExt
  JOIN Localidade AS LocalidadeAgencia ON LocalidadeAgencia.Id = AgenciaEmitente.Localidade_Id
  JOIN UF AS UFAgencia ON UFAgencia.Id = LocalidadeAgencia.UF_Id
  JOIN Linha ON Linha.Codigo = Passagem.CodLin
  JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
  JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
  JOIN UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id
  JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
  JOIN Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id
  JOIN UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id
  JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
  JOIN Pessoa AS Empresa ON Empresa.Id = Linha.Pessoa_Id)"
           + resto;
}

// The comparison as it was: every ticket joined to its stops' localities and to the grouped
// discounts, the line type tested against its empty value.
std::string AntesComparativo(std::string s)
{
    if (!trocar(
            s, "JOIN RoDaz.MVDQA50 AS Passagem FORCE INDEX", "ON Passagem.CodAgExt = Agencia.Codigo",
            "JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.CodAgExt = Agencia.Codigo"
            " LEFT JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb,"
            " Passagem.CodOrig) LEFT JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id ="
            " SeccEmbarque.Localidade_Id LEFT JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo ="
            " IFNULL(Passagem.Desemb, Passagem.CodDes) LEFT JOIN Localidade AS LocalidadeDesembarque ON"
            " LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id LEFT JOIN (SELECT Empresa, Modelo, Serie,"
            " Bilhete, SUM(ValorDesconto) AS Valor FROM RoDaz.DescontoItem GROUP BY Empresa, Modelo, Serie,"
            " Bilhete) AS Desconto ON Desconto.Empresa = Passagem.Codigo AND Desconto.Modelo = TRIM(Passagem.Modelo)"
            " AND Desconto.Serie = TRIM(Passagem.Serie) AND Desconto.Bilhete = Passagem.Bilhete")
        || s.find("AND (Passagem.SitBilh") == std::string::npos)
        return {};
    s.insert(s.find("AND (Passagem.SitBilh"),
             "AND ('' = '' OR IF(LocalidadeEmbarque.UF_Id = LocalidadeDesembarque.UF_Id,"
             " 'Estadual', 'Federal') = '') ");
    return s;
}

// A statement's rows in order, for the statements without an ORDER BY.
std::vector<std::string> sortedRows(MYSQL* m, const std::string& sql)
{
    std::vector<std::string> r = bareRows(m, sql);
    std::sort(r.begin(), r.end());
    return r;
}

// Today's statement of the case beside the program's: the same rows, cell for cell.
void ConferirAntes(TCaso& c, const char* nome, std::string (*Antes)(std::string))
{
    c.Antes = Antes(c.Sql);
    MYSQL* m = bareConnect("qbx");
    const bool iguais = !c.Antes.empty() && c.Antes != c.Sql && sortedRows(m, c.Sql) == sortedRows(m, c.Antes);
    mysql_close(m);
    if (!iguais) {
        std::fprintf(stderr, "%s: today's statement gives other rows than the program's:\n%s\n", nome, c.Antes.c_str());
        std::abort();
    }
}

// Runs the statement once with the server's log on and keeps its longest SELECT, the grouped one,
// with the values written in; checks that the bare client gets rows from it and that the statement
// wrote rows of its own.
void Capturar(TCaso& c, const char* nome, long long linhasEsperadas)
{
    const std::vector<std::string> sqls = sqlExecutado([&] {
        TKyClientDataSet d;
        (*c.Processar)(d);
        if (d.RecordCount() == 0) {
            std::fprintf(stderr, "%s: no rows\n", nome);
            std::abort();
        }
    });
    for (const std::string& s : sqls)
        if (s.size() > c.Sql.size())
            c.Sql = s;
    MYSQL* m = bareConnect("qbx");
    const BareResult r = bareResult(m, c.Sql);
    mysql_close(m);
    if (r.rows != linhasEsperadas) {
        std::fprintf(stderr, "%s: the bare SELECT gave %lld rows, %lld expected\n", nome, r.rows, linhasEsperadas);
        std::abort();
    }
}

void Sistema(benchmark::State& state, const TCaso& c)
{
    TKyClientDataSet d;
    for (auto _ : state)
        (*c.Processar)(d);
}

void BM_Receita_Sistema(benchmark::State& s)
{
    Sistema(s, FReceita);
}
void BM_Receita_Bare(benchmark::State& s)
{
    benchBareFetch(s, FReceita.Sql.c_str());
}
void BM_Anual_Sistema(benchmark::State& s)
{
    Sistema(s, FAnual);
}
void BM_Anual_Bare(benchmark::State& s)
{
    benchBareFetch(s, FAnual.Sql.c_str());
}
void BM_Comparativo_Sistema(benchmark::State& s)
{
    Sistema(s, FComparativo);
}
void BM_Comparativo_Bare(benchmark::State& s)
{
    benchBareFetch(s, FComparativo.Sql.c_str());
}
// The program and today's statement sent bare, in turns.
void antes(benchmark::State& state, const char* nome, const TCaso& c)
{
    MYSQL* m = bareConnect("qbx");
    TKyClientDataSet d;
    alternateSides(
        state, nome, [&] { return millisecondsOf([&] { (*c.Processar)(d); }); },
        [&] { return millisecondsOf([&] { benchmark::DoNotOptimize(bareFetch(m, c.Antes.c_str())); }); });
    mysql_close(m);
}
void BM_Receita_Antes(benchmark::State& s)
{
    antes(s, "BM_Receita_Antes", FReceita);
}
void BM_Anual_Antes(benchmark::State& s)
{
    antes(s, "BM_Anual_Antes", FAnual);
}
void BM_Comparativo_Antes(benchmark::State& s)
{
    antes(s, "BM_Comparativo_Antes", FComparativo);
}
void BM_Rmd_Sistema(benchmark::State& s)
{
    Sistema(s, FRmd);
}
void BM_Rmd_Bare(benchmark::State& s)
{
    benchBareFetch(s, FRmd.Sql.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int repeticoes = repeticoesDaLinha(argc, argv, 5);
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool(3072);
    Gerar(true);
    GerarVendas();
    GerarDoisAnos();
    TDM dm;
    conectarModuloBench(dm);
    // Every line sold in both years; every agency in one group; every line in each month.
    Capturar(FReceita, "gross revenue", 2LL * Linhas);
    Capturar(FAnual, "yearly", 12LL * Linhas);
    Capturar(FComparativo, "comparison", AgenciasTotal);
    Capturar(FRmd, "rmd", Linhas);
    ConferirAntes(FReceita, "gross revenue", AntesReceita);
    ConferirAntes(FAnual, "yearly", AntesAnual);
    ConferirAntes(FComparativo, "comparison", AntesComparativo);
    registerAlternated("BM_Receita_Antes", BM_Receita_Antes);
    registerAlternated("BM_Anual_Antes", BM_Anual_Antes);
    registerAlternated("BM_Comparativo_Antes", BM_Comparativo_Antes);
    const BenchPair pares[] = {
        {"BM_Receita_Sistema", BM_Receita_Sistema, "BM_Receita_Bare", BM_Receita_Bare,
         "Gross revenue, 200 lines, two years: %.0f ms, %.2fx the bare grouped SELECT (goal: within 1.5x)\n"},
        {"BM_Anual_Sistema", BM_Anual_Sistema, "BM_Anual_Bare", BM_Anual_Bare,
         "Yearly line statement, 200 lines x 12 months: %.0f ms, %.2fx the bare grouped SELECT (goal: within 2x)\n"},
        {"BM_Comparativo_Sistema", BM_Comparativo_Sistema, "BM_Comparativo_Bare", BM_Comparativo_Bare,
         "Sales comparison, 300 agencies, two periods: %.0f ms, %.2fx the bare grouped SELECT (goal: within 3x)\n"},
        {"BM_Rmd_Sistema", BM_Rmd_Sistema, "BM_Rmd_Bare", BM_Rmd_Bare,
         "RMD sales by line, 5,000 items of 200,000 numbers: %.0f ms, %.2fx the bare range join (goal: within 3x)\n"},
    };
    RatioReporter reporter;
    runPairs(pares, &reporter, repeticoes);
    printAlternated(reporter, "BM_Receita_Antes",
                    "Gross revenue, two years of 200 lines: %.0f ms, %.2fx today's statement that looks up fifteen rows"
                    " a ticket (goal: within 0.33x, and within 30 s)\n");
    printAlternated(reporter, "BM_Anual_Antes",
                    "Yearly line statement, a year: %.0f ms, %.2fx today's statement that calls two routines a trip"
                    " (goal: within 0.33x, and within 30 s)\n");
    printAlternated(reporter, "BM_Comparativo_Antes",
                    "Sales comparison, a year against the year before: %.0f ms, %.2fx today's statement that joins"
                    " every ticket to its stops and discounts (goal: within 0.33x, and within 30 s)\n");
    KyTestDb::shutdown();
    return 0;
}
