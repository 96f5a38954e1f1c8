// The ticket queries, each against a hand-written bare statement over Connector/C in the same run:
//   - the tickets of a schedule over 31 days, 3,000 tickets with the names of their five sections,
//     read day by day, against one joined range SELECT of the same rows;
//   - the history query of one agency and month over 1,000,000 history rows of 100,000 tickets,
//     against the same statement sent bare;
//   - the schedule check of 20,000 tickets on 300 departures, against the fetch of the tickets plus
//     one verifier run per departure;
//   - the ticket search of one sale month of 300,000 tickets into the grid's model, against the same
//     SELECT sent bare and its rows copied into a plain table.
// Both sides are checked to read the same rows before either is timed (the schedule's tickets and
// the history query cell for cell).
#include "Alternado.h"
#include "BenchSupport.h"
#include "BenchLiterais.h"
#include "ConsultaPassagens.h"
#include "DataSetModel.h"
#include "DataSource.h"
#include "HistoricoPassagens.h"
#include "KyDBClient.h"
#include "KyHorarioTS.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "ModuloBench.h"
#include "PassagensHorario.h"
#include "SqlText.h"
#include "VerificacaoHorarios.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Points at main's local `dm`, which it does not own. It is set before the checks and benchmarks,
// which take no connection as a parameter and read it from here.
TDM* Modulo = nullptr;

// Twenty agencies in two states; the company; the lines of the four cases (BH001 the schedule's
// tickets, BV001 the checked departures, BP001 the searched month); the 07:00 schedule of BV001
// running 300 days from 1 January 2031, a tenth of its trips cancelled.
void preparar()
{
    scaleBufferPool();
    // The ten texts ELT chooses from. The index `1 + (t.seq + k.seq) % 10` runs from 1 to 10, so
    // the ten entries of a ticket carry each text once, in a rotated order: ticket 3 starts at 1 +
    // (3 + 1) % 10 = 5, 'Confirmação de venda'. With fewer texts, ELT would give NULL for the
    // indexes past the end, and CONCAT would make the whole entry NULL.
    const char* const markers =
        "'DESMARCAÇÃO (Em aberto)', 'DESMARCAÇÃO (Não embarcada)', 'Devolução de passagem', 'Estorno da devolução',"
        " 'Confirmação de venda', 'Confirmação de passagem', 'Dados do passageiro', 'Transferência',"
        " 'Isentou a remarcação', 'Remarcação de passagem'";
    // ViagemSituacao takes its ids from Viagem, so the trips have to be inserted first. The
    // history tickets share line BH001 with the schedule's tickets but are inserted without Saida
    // and HorInic, the columns by which the schedule's SELECT picks its rows.
    const QStringList sql = {
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9901, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9901, 'PR', 'Paraná', 9901),"
                       " (9902, 'SC', 'Santa Catarina', 9901)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT 9900 + seq, CONCAT('CIDADE ', seq),"
                       " 9901 + seq % 2 FROM seq_1_to_20"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) SELECT 9900 + seq,"
                       " CONCAT('B', LPAD(seq, 3, '0')), CONCAT('SECAO DE TESTE ', seq), 'Agência', 9900 + seq"
                       " FROM seq_1_to_20"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                       " (9901, 'Juridica', 'EMPRESA BENCH LTDA', 'BENCH', 1), (9902, 'Fisica', 'FULANO BENCH',"
                       " 'FULANO', 0)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9901, '09901')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (9902, '0901', '000901')"),
        QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'Normal')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Sentido) VALUES (9901, 'BH001', 9901, 9901, 9920, 'Sul'), (9902, 'BV001', 9901, 9901, 9920,"
                       " 'Sul'), (9903, 'BP001', 9901, 9901, 9920, 'Norte')"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES"
                       " (9901, 9902, 'Ida', '07:00', 1)"),
        QStringLiteral("INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida, Confirmado)"
                       " SELECT 9901, DATE_ADD('2031-01-01', INTERVAL seq DAY), '07:00', 1 FROM seq_0_to_299"),
        QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida)"
                       " SELECT 9901, DATE_ADD('2031-01-01', INTERVAL seq DAY) FROM seq_0_to_299"),
        QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao)"
                       " SELECT Id, 'Cancelada', '2020-01-01' FROM Viagem WHERE Horario_Id = 9901 AND Id % 10 = 0"),
        // The schedule's 3,000 tickets over January: about 97 a day, every 25th cancelled.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb,
                                       Desemb, Sentido, Venda, Saida, HorInic, Viagem, HorPart, Poltrona, TipoBilh,
                                       Tarifa, NomePass, SitBilh)
            SELECT '09901', '    BENCHH', '    1', LPAD(seq, 10, '0'), CONCAT('B', LPAD(1 + seq % 20, 3, '0')), 'BH001',
                   'B001', 'B020', CONCAT('B', LPAD(1 + seq % 7, 3, '0')), CONCAT('B', LPAD(11 + seq % 9, 3, '0')),
                   '1', '2030-12-20', DATE_ADD('2031-01-01', INTERVAL seq % 31 DAY), '07:00',
                   DATE_ADD('2031-01-01', INTERVAL seq % 31 DAY), '07:30', LPAD(1 + (seq DIV 31) % 97, 2, '0'), '01',
                   100, CONCAT('PASSAGEIRO DO HORARIO ', seq), IF(seq % 25 = 0, 'C', 'N')
              FROM seq_1_to_3000)"),
        // 100,000 tickets of ten agencies over 2031, ten history entries each in its sale's month.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodEmb, Desemb, Venda,
                                       TipoBilh, Tarifa, Seguro, NomePass, NumDoc, Fone, SitBilh)
            SELECT '09901', '    BENCHI', '    1', LPAD(seq, 10, '0'), CONCAT('B', LPAD(1 + seq % 10, 3, '0')),
                   'BH001', 'B001', 'B020', DATE_ADD('2031-01-01', INTERVAL seq % 365 DAY), '01', 80, 2,
                   CONCAT('PASSAGEIRO ', seq), '1.234.567-8', '(41) 3333-0000', 'N'
              FROM seq_1_to_100000)"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
            SELECT '09901', '    BENCHI', '    1', LPAD(t.seq, 10, '0'), LPAD(k.seq, 2, '0'),
                   CONCAT('Operação.....: ', ELT(1 + (t.seq + k.seq) % 10, %MARKERS%),
                          '\r\nSeccionamento: B001 - SECAO DE TESTE 1\r\nUsuário......: 000901 - FULANO\r\n',
                          'Data e hora..: ', DATE_FORMAT(DATE_ADD('2031-01-01', INTERVAL t.seq % 365 DAY), '%d/%m/%Y'),
                          ' 10:00:00 (Servidor)\r\nLinha........: BH001')
              FROM seq_1_to_100000 AS t JOIN seq_1_to_10 AS k)")
            .replace(QStringLiteral("%MARKERS%"), QString::fromUtf8(markers)),
        // 20,000 tickets on the 300 departures of BV001.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, Sentido, Venda,
                                       Saida, HorInic, Viagem, HorPart, Poltrona, Categ, NomePass, SitBilh)
            SELECT '09901', '09901', '    BENCHV', '    1', LPAD(seq, 10, '0'), 'B001', 'BV001', '1', '2030-12-01',
                   DATE_ADD('2031-01-01', INTERVAL seq % 300 DAY), '07:00', DATE_ADD('2031-01-01', INTERVAL seq % 300 DAY),
                   '07:00', LPAD(1 + (seq DIV 300) % 67, 2, '0'), '03', CONCAT('PASSAGEIRO ', seq), 'N'
              FROM seq_1_to_20000)"),
        // 300,000 tickets sold in March 2031 on BP001, with their stops, operator and discounts on
        // a tenth.
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb,
                                       Desemb, Sentido, Venda, Saida, HorInic, Viagem, Poltrona, TipoBilh, Categ,
                                       Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, NomePass, NumDoc, OrgExp, Fone,
                                       Operador, SitBilh)
            SELECT '09901', '    BENCHP', '    1', LPAD(seq, 10, '0'), CONCAT('B', LPAD(1 + seq % 20, 3, '0')),
                   'BP001', 'B001', 'B020', CONCAT('B', LPAD(1 + seq % 10, 3, '0')),
                   CONCAT('B', LPAD(11 + seq % 10, 3, '0')), 1 + seq % 2,
                   DATE_ADD('2031-03-01', INTERVAL seq % 31 DAY), DATE_ADD('2031-03-05', INTERVAL seq % 31 DAY),
                   '07:00', DATE_ADD('2031-03-05', INTERVAL seq % 31 DAY), LPAD(1 + seq % 46, 2, '0'), '01', '03',
                   120, 3, 2, 4, 0, CONCAT('PASSAGEIRO DA BUSCA ', seq), '9.876.543-2', 'SSP', '(41) 99999-0000',
                   '000901', 'N'
              FROM seq_1_to_300000)"),
        QStringLiteral("INSERT INTO RoDaz.Desconto (Id) VALUES (9901)"),
        QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                       " ValorDesconto) SELECT 9901, '09901', 'BENCHP', '1', LPAD(seq, 10, '0'), 'Efetivo', 6"
                       " FROM seq_10_to_300000_step_10"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MZVDA63, RoDaz.DescontoItem, Viagem, ViagemSituacao"),
    };
    // Of the schedule's 3,000 tickets the 120 multiples of 25 are cancelled, so the bare SELECT
    // gives 2,880 rows. Within one day `seq DIV 31` differs for each ticket, from 0 to 96, so no
    // seat repeats and the order by day and seat is unique, which the comparison row by row needs.
    KyTestDb::instance().exec(sql);
}

TDateTime dia(int ano, int mes, int d)
{
    return TDateTime::fromDate(ano, mes, d);
}

// ---- Tickets of a schedule

TParametrosPasHorario parametrosHorario()
{
    // These values and the literals of SqlHorarioBare describe one selection: direction Ida is '1'
    // in the tickets, and both end dates are included. A change in one has to be made in the
    // other, or the two sides no longer read the same tickets.
    TParametrosPasHorario p;
    p.Linha_Codigo = QStringLiteral("BH001");
    p.HoraSaida = TDateTime::fromTime(7, 0);
    p.Sentido = QStringLiteral("Ida");
    p.DataInicial = dia(2031, 1, 1);
    p.DataFinal = dia(2031, 1, 31);
    return p;
}

int carregarHorario()
{
    // The dataset is new in each call, so the timed side includes preparing it as well as loading
    // it.
    TKyClientDataSet d;
    PrepararPassagensHorario(d);
    CarregarPassagensHorario(Modulo->Connection, parametrosHorario(), d);
    return d.RecordCount();
}

// conferirHorario depends on this column order: counting from 0, it takes the type from column 7
// and the fare from column 8, and cuts the texts by position. The fare is selected only for the
// type's label. The joins are LEFT so that a ticket whose code matches no section keeps its row,
// with a NULL name.
const char* const SqlHorarioBare = R"(
    SELECT P.Saida, P.Viagem, P.HorPart, P.Codigo, TRIM(P.Modelo), TRIM(P.Serie), TRIM(P.Bilhete), P.TipoBilh,
           P.Tarifa, A.Nome, O.Nome, D.Nome, E.Nome, S.Nome, TRIM(P.Poltrona), TRIM(P.NomePass)
      FROM RoDaz.MVDQA50 AS P
      LEFT JOIN Seccionamento AS A ON A.Codigo = P.CodAgExt
      LEFT JOIN Seccionamento AS O ON O.Codigo = P.CodOrig
      LEFT JOIN Seccionamento AS D ON D.Codigo = P.CodDes
      LEFT JOIN Seccionamento AS E ON E.Codigo = P.CodEmb
      LEFT JOIN Seccionamento AS S ON S.Codigo = P.Desemb
     WHERE P.CodLin = 'BH001' AND P.Saida >= '2031-01-01' AND P.Saida <= '2031-01-31' AND P.Sentido = '1'
       AND P.HorInic = '07:00' AND P.SitBilh = 'N'
       AND (TRIM(P.Modelo) <> 'RESERVA' OR Func_RetornarReservaAlp(P.Id))
     ORDER BY P.Saida, P.Poltrona)";

// Both sides in turns (Alternado.h): run one after the other, a side's median moved by a third from
// one run to the next with the load of the moment.
void BM_PassagensHorario(benchmark::State& state)
{
    // One connection serves all the turns of the bare side. It is opened outside the measured
    // lambdas, so connecting is not counted in the bare time.
    MYSQL* m = bareConnect("qbx");
    alternateSides(
        state, "BM_PassagensHorario",
        [] { return millisecondsOf([] { benchmark::DoNotOptimize(carregarHorario()); }); },
        [m] { return millisecondsOf([m] { benchmark::DoNotOptimize(bareFetch(m, SqlHorarioBare)); }); });
    mysql_close(m);
    state.counters["linhas"] = carregarHorario();
}

// ---- History query

TParametrosHistoricoPassagens parametrosHistorico()
{
    // Agency and month fit 822 of the 100,000 history tickets: those with `seq % 10 = 2` and `seq
    // % 365` from 59 to 89. Six remainders of 365 allow both, 62, 67, 72, 77, 82 and 87, with 137
    // tickets each. At ten entries a ticket, that is 8,220 history rows.
    TParametrosHistoricoPassagens p;
    p.AgenciaEmitente_Codigo = QStringLiteral("B003");
    p.AgenciaEmitente_Nome = QStringLiteral("SECAO DE TESTE 3");
    p.Mes = 3;
    p.Ano = 2031;
    p.Opcao = 0;
    return p;
}

// Empty until main fills it with the program's own statement, its bound values written in as
// literals because the bare side sends plain text. conferirHistorico and the bare benchmark both
// need it filled first.
std::string SqlHistoricoBare;

void BM_HistoricoPassagens_Sistema(benchmark::State& state)
{
    int linhas = 0;
    for (auto _ : state)
        linhas = AbrirHistoricoPassagens(Modulo->Connection, parametrosHistorico())->RecordCount();
    state.counters["linhas"] = linhas;
}

void BM_HistoricoPassagens_Bare(benchmark::State& state)
{
    benchBareFetch(state, SqlHistoricoBare.c_str());
}

// ---- Schedule check

TParametrosVerificacaoHorarios parametrosVerificacao()
{
    TParametrosVerificacaoHorarios p;
    p.DataInicial = dia(2031, 1, 1);
    // 27 October is 1 January plus 299 days, the last of the 300 departures made in preparar, so
    // the range holds exactly the days the bare side steps through.
    p.DataFinal = dia(2031, 10, 27);
    p.Linha_Codigo = QStringLiteral("BV001");
    // The bare side takes its Validacao from this function, so both sides run the verifier with
    // the same five settings.
    p.Validacao = ValidacaoVerificacaoHorarios(true, true, true, true, true);
    p.DataRef = TDateTime::today();
    return p;
}

void BM_VerificarHorarios_Sistema(benchmark::State& state)
{
    int problemas = 0;
    for (auto _ : state) {
        TKyClientDataSet d;
        PrepararVerificacaoHorarios(d);
        problemas = VerificarHorariosPassagens(Modulo->Connection, parametrosVerificacao(), d).Problemas;
    }
    state.counters["problemas"] = problemas;
}

// The line and dates repeat those of parametrosVerificacao and have to change with them. The
// statement reads 20,000 tickets, a count main compares with the program's Total; the verifying
// itself is done by the loop in the benchmark below.
const char* const SqlVerificacaoBare = R"(
    SELECT P.HorInic, P.Codigo, P.Empresa, P.CodLin, P.Sentido, P.Modelo, P.Poltrona, P.CodOrig, P.CodDes, P.Saida,
           P.Categ, P.Venda, P.Viagem, P.HorPart, P.Serie, P.Bilhete, P.CodAgExt, P.NomePass, P.Fone
      FROM RoDaz.MVDQA50 AS P
     WHERE EXISTS (SELECT 1 FROM Linha WHERE Linha.Codigo = P.CodLin)
       AND P.Saida >= '2031-01-01' AND P.Saida <= '2031-10-27' AND P.CodLin = 'BV001')";

// The bare side: the tickets fetched, and the verifier run once for each of the 300 departures.
void BM_VerificarHorarios_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    int problemas = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareFetch(m, SqlVerificacaoBare));
        // Reset in each iteration, so that the counter shows one pass and not the sum of all. It
        // counts the departures for which Executar gives false, so it can reach 300 at most.
        problemas = 0;
        TKyHorarioVerifica v;
        // What all departures share is set once, and only DataSaida changes in the loop. Hour,
        // direction and category repeat what preparar wrote into the BV001 tickets, where Ida is
        // '1'.
        TVerificaHorario pedido{.Connection = &Modulo->Connection,
                                .Linha = QStringLiteral("BV001"),
                                .Sentido = QStringLiteral("Ida"),
                                .HoraSaida = TDateTime::fromTime(7, 0),
                                .DataRef = TDateTime::today(),
                                .Categoria = QStringLiteral("03"),
                                .Validacao = parametrosVerificacao().Validacao};
        for (int d = 0; d < 300; ++d) {
            pedido.DataSaida = dia(2031, 1, 1).addDays(d);
            problemas += v.Executar(pedido) ? 0 : 1;
        }
    }
    mysql_close(m);
    state.counters["partidas com problema"] = problemas;
}

// ---- Ticket search

TFiltroConsPassagem filtroBusca()
{
    // The BP001 tickets were sold on 1 March plus `seq % 31` days, so this range takes in all
    // 300,000. The program's query and SqlBuscaBare are both built from this filter, so a change
    // here reaches both sides.
    TFiltroConsPassagem f;
    f.DataVendaInicial = dia(2031, 3, 1);
    f.DataVendaFinal = dia(2031, 3, 31);
    return f;
}

std::string SqlBuscaBare;

// The search into its dataset, shown through the grid's model.
void BM_ConsPassagem_Sistema(benchmark::State& state)
{
    int linhas = 0;
    for (auto _ : state) {
        // Dataset, source and model are declared in the order in which they depend on each other.
        // They are destroyed in reverse, so the model goes before its source, and the source
        // before the dataset it points to.
        auto q = AbrirConsPassagem(Modulo->ConnectionLeitura, filtroBusca());
        DataSource fonte(q.get());
        DataSetModel modelo;
        modelo.setDataSource(&fonte);
        linhas = modelo.rowCount();
        // Reads the first cell of the last row, so the time includes serving a value from the far
        // end of the data. The index `linhas - 1` needs at least one row, which main's check
        // guarantees by refusing an empty search.
        benchmark::DoNotOptimize(modelo.data(modelo.index(linhas - 1, 0)));
    }
    state.counters["linhas"] = linhas;
}

// The same SELECT sent bare, its rows copied into a plain table of texts.
void BM_ConsPassagem_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        if (mysql_real_query(m, SqlBuscaBare.c_str(), (unsigned long)SqlBuscaBare.size()) != 0)
            std::abort();
        // mysql_store_result brings the whole result to the client, which is why mysql_num_rows is
        // already known here and can size the table before the first row is read.
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned colunas = mysql_num_fields(res);
        std::vector<std::vector<std::string>> tabela;
        tabela.reserve(mysql_num_rows(res));
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            // The row starts with one empty text per column, and a NULL cell keeps it. The other
            // cells are copied by the length the client library reports, so a zero byte does not
            // cut them. The table owns its copies, which is why the result can be freed while the
            // table stays in use.
            std::vector<std::string>& linha = tabela.emplace_back(colunas);
            for (unsigned c = 0; c < colunas; ++c)
                if (row[c])
                    linha[c].assign(row[c], len[c]);
        }
        mysql_free_result(res);
        benchmark::DoNotOptimize(tabela.data());
    }
    mysql_close(m);
}

// The schedule's tickets are absent because that benchmark measures both sides itself and is
// registered apart in main. The row counts in the texts are written out by hand and have to follow
// the data made in preparar.
const BenchPair Pares[] = {
    {"BM_HistoricoPassagens_Sistema", BM_HistoricoPassagens_Sistema, "BM_HistoricoPassagens_Bare",
     BM_HistoricoPassagens_Bare,
     "History query of one agency and month over 1,000,000 history rows of 100,000 tickets: %.1f ms, %.2fx the"
     " bare statement (goal: within 1.2x)\n"},
    {"BM_VerificarHorarios_Sistema", BM_VerificarHorarios_Sistema, "BM_VerificarHorarios_Bare",
     BM_VerificarHorarios_Bare,
     "Schedule check of 20,000 tickets on 300 departures: %.1f ms, %.2fx the fetch plus one verifier run per"
     " departure (goal: within 3x)\n"},
    {"BM_ConsPassagem_Sistema", BM_ConsPassagem_Sistema, "BM_ConsPassagem_Bare", BM_ConsPassagem_Bare,
     "Ticket search of a sale month, 300,000 tickets into the grid's model: %.1f ms, %.2fx the bare SELECT and"
     " its plain table (goal: within 1.3x)\n"},
};

// Equal counts pass only above zero: two sides that both read nothing would agree, yet leave
// nothing to time.
bool conferir(const char* caso, long long sistema, long long bare)
{
    if (sistema == bare && sistema > 0)
        return true;
    std::fprintf(stderr, "%s: the program reads %lld rows, the bare statement %lld\n", caso, sistema, bare);
    return false;
}

// The bare statement's rows, each cell as the server sent its text ("NULL" for a null).
std::vector<QStringList> linhasBare(MYSQL* m, const std::string& sql)
{
    std::vector<QStringList> linhas;
    // A failed query gives an empty list, which mesmasLinhas refuses, so an error cannot pass as
    // agreement.
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0)
        return linhas;
    MYSQL_RES* res = mysql_store_result(m);
    const unsigned n = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        QStringList& l = linhas.emplace_back();
        for (unsigned i = 0; i < n; ++i)
            l << (row[i] ? QString::fromUtf8(row[i], qsizetype(len[i])) : QStringLiteral("NULL"));
    }
    mysql_free_result(res);
    return linhas;
}

// A value of the program as the server writes it: a date yyyy-MM-dd, a time hh:mm:ss.
QString textoCampo(const Field& f)
{
    // Gives the same text as linhasBare for a null, so that nulls on both sides compare equal. It
    // is tested first because a null field has no date or time to format.
    if (f.IsNull())
        return QStringLiteral("NULL");
    if (f.DataType() == ftDate)
        return f.AsDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (f.DataType() == ftTime)
        return f.AsDateTime().toQTime().toString(QStringLiteral("HH:mm:ss"));
    return f.AsString();
}

// Equal texts, or texts of the same number (the server's decimals against the program's money).
bool mesmoValor(const QString& a, const QString& b)
{
    // `a` has to be the program's text, as only there a decimal comma is turned into a point:
    // "80,00" and "80.00" differ as texts, but both give 80. If either text is not wholly a
    // number, only equal texts match.
    if (a == b)
        return true;
    bool okA = false, okB = false;
    const double x = QString(a).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okA);
    const double y = b.toDouble(&okB);
    return okA && okB && x == y;
}

bool mesmasLinhas(const char* caso, const std::vector<QStringList>& sistema, const std::vector<QStringList>& bare)
{
    // Rows are compared by position, so both sides have to deliver them in the same order. Two
    // empty sides are refused like sides of different sizes.
    if (sistema.size() != bare.size() || sistema.empty()) {
        std::fprintf(stderr, "%s: the program reads %d rows, the bare statement %d\n", caso, int(sistema.size()),
                     int(bare.size()));
        return false;
    }
    for (std::size_t i = 0; i < sistema.size(); ++i) {
        // A different number of columns makes `igual` false at once and skips the loop over the
        // cells, so no index runs past the shorter row. The same condition ends the loop at the
        // first differing cell.
        bool igual = sistema[i].size() == bare[i].size();
        for (qsizetype c = 0; igual && c < sistema[i].size(); ++c)
            igual = mesmoValor(sistema[i][c], bare[i][c]);
        if (!igual) {
            std::fprintf(stderr, "%s, row %d:\n  %s\n  %s\n", caso, int(i),
                         qPrintable(sistema[i].join(QLatin1Char('|'))), qPrintable(bare[i].join(QLatin1Char('|'))));
            return false;
        }
    }
    return true;
}

// The schedule's list against the joined SELECT, cell for cell: the type's label from the bare
// row's type and fare, every text cut to its field's size.
bool conferirHorario(MYSQL* m)
{
    TKyClientDataSet d;
    PrepararPassagensHorario(d);
    CarregarPassagensHorario(Modulo->Connection, parametrosHorario(), d);
    std::vector<QStringList> sistema;
    for (d.First(); !d.Eof(); d.Next()) {
        QStringList& l = sistema.emplace_back();
        // The list's texts are its own, an empty one where the ticket names no section.
        for (int c = 0; c < d.FieldCount(); ++c)
            l << (d.FieldAt(c).DataType() == ftString ? d.FieldAt(c).AsString() : textoCampo(d.FieldAt(c)));
    }
    std::vector<QStringList> bare;
    for (QStringList b : linhasBare(m, SqlHorarioBare)) {
        // The label needs both the type and the fare, so it is made before removeAt(8) drops the
        // fare. The row then has 15 columns instead of 16, and each index from the agency's name
        // on is one lower.
        const QString rotulo = RotuloTipoPasHorario(b[7], b[8].toDouble()).trimmed().left(25);
        b.removeAt(8);
        b[7] = rotulo;
        // One size per column as the row stands after the removal. 0 leaves the two dates and the
        // time alone, so a NULL there still matches textoCampo. In the other columns NULL becomes
        // an empty text, because the loop above reads the program's texts without marking nulls.
        const int tamanhos[] = {0, 0, 0, 5, 10, 5, 10, 25, 30, 30, 30, 30, 30, 2, 30};
        for (qsizetype c = 0; c < b.size() && c < qsizetype(std::size(tamanhos)); ++c)
            if (tamanhos[c] > 0)
                b[c] = b[c] == QLatin1String("NULL") ? QString() : b[c].left(tamanhos[c]);
        bare.push_back(b);
    }
    return mesmasLinhas("tickets of a schedule", sistema, bare);
}

bool conferirHistorico(MYSQL* m)
{
    // The bare text is built from the program's own statement, so its columns come in the same
    // order and need no rearranging, unlike those of the schedule's check.
    auto q = AbrirHistoricoPassagens(Modulo->Connection, parametrosHistorico());
    std::vector<QStringList> sistema;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList& l = sistema.emplace_back();
        for (int c = 0; c < q->FieldCount(); ++c)
            l << textoCampo(q->FieldAt(c));
    }
    return mesmasLinhas("history query", sistema, linhasBare(m, SqlHistoricoBare));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    MYSQL* m = bareConnect("qbx");
    const TSqlHistoricoPassagens historico = SqlHistoricoPassagens(parametrosHistorico());
    SqlHistoricoBare = comLiterais(m, historico.Sql, historico.Binds);
    const TSqlConsPassagem busca = SqlConsPassagem(filtroBusca());
    SqlBuscaBare = comLiterais(m, busca.Sql, busca.Binds);
    // The program and the bare statements must agree on the rows before either is timed.
    bool iguais = conferirHorario(m);
    // The call stands left of `&&` so that it runs even after an earlier check failed, and each
    // failing case prints its own message. With the operands swapped, the first failure would skip
    // the remaining checks.
    iguais = conferirHistorico(m) && iguais;
    {
        TKyClientDataSet d;
        PrepararVerificacaoHorarios(d);
        const TResultadoVerificacaoHorarios r = VerificarHorariosPassagens(dm.Connection, parametrosVerificacao(), d);
        iguais = conferir("schedule check", r.Total, bareResult(m, SqlVerificacaoBare).rows) && iguais;
        // The program must report one verifier run per departure, the same number the bare side's
        // loop makes; otherwise the ratio would set different amounts of verifying against each
        // other.
        iguais = conferir("schedule check's verifier runs", r.Verificacoes, 300) && iguais;
    }
    iguais = conferir("ticket search", AbrirConsPassagem(dm.ConnectionLeitura, filtroBusca())->RecordCount(),
                      bareResult(m, SqlBuscaBare).rows)
             && iguais;
    mysql_close(m);
    if (!iguais)
        return 1;

    registerAlternated("BM_PassagensHorario", BM_PassagensHorario);
    RatioReporter reporter;
    // The reporter is passed in because printAlternated reads the schedule's times from it
    // afterwards; for the same reason that benchmark is registered before this call.
    runPairs(Pares, &reporter);
    printAlternated(reporter, "BM_PassagensHorario",
                    "Tickets of a schedule over 31 days, 3,000 tickets with their section names, day by day: %.1f ms,"
                    " %.2fx the joined range SELECT (goal: within 1.5x)\n");
    KyTestDb::shutdown();
    return 0;
}
