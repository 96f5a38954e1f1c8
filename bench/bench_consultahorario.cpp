// The departure lookup from "Avançar" to the filled grid: 150 departures of a 60-stop line (130
// trips and 20 connections of two trips each), a mixed seat map of 3 categories sold with multiple
// fares, over 2,000,000 legacy tickets whose receipts each row sums; with the fare to pay and
// without it. Each against the fewest set-based statements that give the same rows and values over
// Connector/C (the search, the receipts of all trips, a fare per line, category and stretch, the
// discount rules, their arithmetic and the seat discounts of all rows at once, then one SELECT
// putting the grid together), checked to give the program's rows before either is timed; and
// against the very statements the form sent, captured with their values and replayed bare. Then a
// row change on the filled grid (46 seats).
#include "Alternado.h"
#include "BareStatement.h"
#include "BenchSupport.h"
#include "Currency.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "Params.h"
#include "ModuloBench.h"
#include "uConsHorarioDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Several texts below spell this count out instead of using it: stop code 'B060' and Id 60 in
// gradeConjunto, 'B060' in main, and stop 30 as the middle where the connections change. Raising
// it means changing those too. It must also stay below 100, because ViagemItem builds its Ids as
// trip * 100 + stop.
constexpr int Paradas = 60;
// Trips leave at seq * 540 seconds, so trip 130 leaves at 70,200 s, 19:30:00. 159 trips would
// still fit in the day (23:51), but the 160th would leave at 24:00:00.
constexpr int Viagens = 130;
// Connection k also needs trip k + 40, so this may not exceed Viagens - 40. With 20 connections
// the highest trip used is 60.
constexpr int Conexoes = 20;
// The row count avancar insists on after a lookup: 130 + 20 = 150, one row per trip and one per
// connection, whatever number of legs the connection has.
constexpr int Linhas = Viagens + Conexoes;
// Keep it a multiple of 200,000: passagens writes whole slices, so 2,100,000 here would load
// 2,200,000 tickets.
constexpr int Passagens = 2000000;

// The legacy tickets over 1,000 days of the 130 departures, set-based in slices of 200,000 rows;
// one in fifty cancelled, one in two with a complement, one in ten with a discount.
QStringList passagens()
{
    // Ten slices of three statements, in this order because the complements and discounts select
    // their tickets from MVDQA50 and find nothing before the slice is in. Seq MOD 1000 = 999 falls
    // on 2031-05-05, the searched day, which gives it 2,000 tickets, 15 or 16 per departure.
    // HorInic uses the same 540-second step as Horario, so a ticket matches its departure by time:
    // seq 999 gives (0 MOD 130 + 1) * 540 s, 00:09.
    QStringList r;
    // QString::arg fills the lowest-numbered marker first, so the calls follow the marker numbers
    // and not their place in the text: in the first statement %3, the trip count, stands before %1
    // and %2 but is given last.
    for (int inicio = 1; inicio <= Passagens; inicio += 200000)
        r << QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, Saida, HorInic,"
                 " Poltrona, TipoBilh, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, SitBilh)"
                 " SELECT '00009', 'BPE ', ' 1', LPAD(seq, 10, '0'), 'B0001', '1',"
                 " DATE_ADD('2028-08-09', INTERVAL seq MOD 1000 DAY),"
                 " SEC_TO_TIME(((seq DIV 1000) MOD %3 + 1) * 540), LPAD(seq MOD 46 + 1, 2, '0'), '01', 80, 2, 3.5, 4, "
                 "0,"
                 " IF(seq MOD 50 = 0, 'C', 'N') FROM seq_%1_to_%2")
                 .arg(inicio)
                 .arg(inicio + 199999)
                 .arg(Viagens)
          << QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
                            " SELECT Id, 1.5, 0.75 FROM RoDaz.MVDQA50 WHERE Id BETWEEN %1 AND %2 AND Id MOD 2 = 0")
                 .arg(inicio)
                 .arg(inicio + 199999)
          << QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                            " ValorDesconto) SELECT 1, Codigo, 'BPE', '1', Bilhete, 'Efetivo', 8 FROM RoDaz.MVDQA50"
                            " WHERE Id BETWEEN %1 AND %2 AND Id MOD 10 = 0")
                 .arg(inicio)
                 .arg(inicio + 199999);
    return r;
}

void prepararDados()
{
    // Comes before the load, so that both the two million inserts and the later measurements run
    // with the scaled pool.
    scaleBufferPool();
    KyTestDb::instance().exec(passagens());
    // seq_1_to_60 is a virtual table of MariaDB's Sequence engine with one column, seq. It lets a
    // single INSERT ... SELECT write a row per stop.
    const QString paradas = QStringLiteral("seq_1_to_%1").arg(Paradas);
    // The order matters: rows get fixed Ids and later statements refer to them. The 60 stops give
    // 60 * 59 / 2 = 1,770 stretches, and 130 trips give 7,800 trip stops. Trip 2's first stop is
    // ViagemItem 201, which ViagemVeiculo relies on. Seats 1, 13 and 31 open the three categories.
    // Connection 1 reaches stop 30 at 04:59 on trip 1, and trip 41 gets there at 10:59. ANALYZE
    // comes last so that the optimizer's statistics describe the loaded tables.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (1, 'PR', 'Paraná', 1, 19.5)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Curitiba', 1, 0)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id)"
                       " SELECT seq, CONCAT('B', LPAD(seq, 3, '0')), CONCAT('Parada ', seq), 'Agência', 1 FROM %1")
            .arg(paradas),
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'Viação Bench', 'Bench')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00009')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, IncideICMS, Arredonda, PedagioIndice)"
                       " VALUES (1, 'Bench', 1, 1, 0.0882)"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo, PoderConcedente_Id) VALUES (1, 'B0001', 1, 1, %1, 'Rodoviário', 1)")
            .arg(Paradas),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'Bench')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                       " SELECT seq, 1, seq, (seq - 1) * 12, (seq - 1) * 10 FROM %1")
            .arg(paradas),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                       " ComplementoRotaFinal_Id) VALUES (1, 1, 1, 1, %1)")
            .arg(Paradas),
        QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 1)"),
        // Three categories on one mixed seat map, each with its fare.
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
                       " SELECT seq, LPAD(seq, 2, '0'), CONCAT('Tipo ', seq), CONCAT('T', seq) FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id)"
                       " SELECT seq, 1, seq FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo)"
                       " SELECT seq, 1, seq, CONCAT('B-', seq) FROM seq_1_to_3"),
        QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto')"),
        QStringLiteral("INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima)"
                       " SELECT seq, 1, MAKEDATE(2020 + seq, 1), 8 FROM seq_1_to_5"),
        QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                       " PisoPoderConcedente_Id, Valor)"
                       " SELECT v.seq, t.seq, 1, 0.15 + v.seq * 0.01 + t.seq * 0.03 FROM seq_1_to_5 v, seq_1_to_3 t"),
        QStringLiteral("INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
                       " Position) SELECT 1, a.seq, b.seq, a.seq * 100 + b.seq FROM %1 a JOIN %1 b ON b.seq > a.seq")
            .arg(paradas),
        QStringLiteral(
            "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"
            " SELECT i.Id, 1, (i.SeccionamentoFinal_Id - i.SeccionamentoInicial_Id) * 12 FROM ItinerarioLinha i"),
        QStringLiteral("INSERT INTO SeguroPoderConcedente (PoderConcedente_Id, Km, Valor)"
                       " SELECT 1, seq * 200, 0.8 + seq * 0.4 FROM seq_1_to_5"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao, TipoVeiculoMisto) VALUES (1, 'Bench 46', 1)"),
        QStringLiteral(
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero, Linha, Coluna, Andar)"
            " SELECT 1, seq, (seq - 1) DIV 4 + 1, (seq - 1) MOD 4 + 1, IF(seq <= 12, 1, 2) FROM seq_1_to_46"),
        QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial)"
                       " VALUES (1, 1, 1), (1, 2, 13), (1, 3, 31)"),
        QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Pessoa_Id_Empresa, TipoVeiculo_Id, VizoPoltrona_Id)"
                       " VALUES (1, 901, 1, 1, 1)"),
        QStringLiteral("INSERT INTO Vigencia (Id) VALUES (1)"),
        QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado)"
                       " VALUES (1, 1, 1, 1, 1, 1, 1, 1)"),
        QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (1, 1)"),
        // A departure every 9 minutes from 00:09.
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id,"
                       " VendaMultiplasTarifas, Confirmado, Seccionamento_Id_Referencia)"
                       " SELECT seq, 1, 'Ida', SEC_TO_TIME(seq * 540), 1, 1, 1, 1, 1 FROM seq_1_to_%1")
            .arg(Viagens),
        QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) SELECT h.Id, c.Id FROM Horario h,"
                       " ComplementoRota c"),
        QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) SELECT Id, 1 FROM HorarioItem"),
        QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) SELECT Id, 1 FROM Horario"),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " SELECT Id, Id, 'Normal', '2031-05-05', HoraSaida, 1, 1 FROM Horario"),
        QStringLiteral("INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal)"
                       " SELECT v.Id * 100 + c.Id, v.Id, c.Id, c.TempoPercurso FROM Viagem v, ComplementoRota c"),
        QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) SELECT Id * 100 + 1, 1 FROM Viagem"),
        QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Id, Viagem_Id, Tipo, Quantidade) SELECT Id, Id, 'Idoso', 2"
                       " FROM Viagem"),
        QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona)"
                       " SELECT Id, 13 FROM Viagem"),
        // Connection k rides trip k to the middle stop and trip k + 40 (which gets there later) on.
        QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado, DataSaida) SELECT seq, 1, 1, '2031-05-05'"
                       " FROM seq_1_to_%1")
            .arg(Conexoes),
        QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                       " Seccionamento_Id_Final, EmitirDescto) SELECT c.seq, IF(t.seq = 1, c.seq, c.seq + 40),"
                       " IF(t.seq = 1, 1, 30), IF(t.seq = 1, 30, %2), t.seq = 1 FROM seq_1_to_%1 c, seq_1_to_2 t"
                       " ORDER BY c.seq, t.seq")
            .arg(Conexoes)
            .arg(Paradas),
        QStringLiteral("DELETE FROM Parametro WHERE Nome IN ('DesabilitarHorarioDeLinhaSemRecursoCadastrado',"
                       " 'LinhaBloqueioMarcacao')"),
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES"
                       " ('DesabilitarHorarioDeLinhaSemRecursoCadastrado', 'N'), ('LinhaBloqueioMarcacao', '')"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MVDQA50Complemento, RoDaz.DescontoItem, Viagem, ViagemItem"),
    });
}

// Google Benchmark hands its functions nothing but a State, so the dialog reaches them through
// this pointer. It doesn't own the dialog: main keeps that on its stack, sets the pointer before
// the first lookup and clears it at the end.
TFConsHorarioDlg* GDlg = nullptr;

void avancar(bool tarifa)
{
    TFConsHorarioDlg* d = GDlg;
    // The lookup is driven by the change of page, so a second run must first go back to the search
    // page. Without this step, setting pagHorario while it is already active would be no change.
    if (d->Assistente->activePage() != d->pagMestre)
        d->Assistente->setActivePage(d->pagMestre);
    // Set before the page change, since the lookup that follows has to see whether the fare is
    // wanted.
    d->ckbMostrarTarifa->setChecked(tarifa);
    d->Assistente->setActivePage(d->pagHorario);
    // A lookup that was refused or that found other rows would give a meaningless time, so the
    // whole run stops here. It also guarantees the callers a filled grid, on which gradePrograma
    // and BM_TrocaLinha depend.
    if (d->Assistente->activePage() != d->pagHorario || d->cdsHorario->RecordCount() != Linhas) {
        std::fprintf(stderr, "lookup: %d rows, not %d\n", d->cdsHorario->RecordCount(), Linhas);
        std::abort();
    }
}

// A marker's value as a literal of the statement's text, as the server reads the bound value.
std::string literal(SqlConnection& c, const Param& p)
{
    const Variant& v = p.Value();
    switch (v.type()) {
    case Variant::Type::Unassigned:
    case Variant::Type::Null: return "NULL";
    case Variant::Type::Bool:
    // Booleans share the integer path and are written as 1 or 0, unquoted like the other numbers.
    case Variant::Type::Int: return std::to_string(v.toInt64());
    // Seventeen significant digits are enough for a double to be read back unchanged: 0.1 is
    // written as 0.10000000000000001, where a shorter form might change a comparison on the
    // server.
    case Variant::Type::Double: return QString::number(v.toDouble(), 'g', 17).toStdString();
    // Four decimals, the full scale of the type, so 80 becomes 80.0000 and no fraction is rounded
    // away.
    case Variant::Type::Currency: return v.get<Currency>()->toFixed(4).toStdString();
    case Variant::Type::DateTime: {
        const TDateTime d = *v.get<TDateTime>();
        // A TDateTime holds a date and a time together, so the parameter's declared type decides
        // which part is written. The same value gives '2031-05-05' as ftDate, '00:09:00' as ftTime
        // and both parts otherwise. In these patterns nn stands for minutes, as mm is the month.
        const QString f = p.DataType() == ftDate   ? QStringLiteral("yyyy-mm-dd")
                          : p.DataType() == ftTime ? QStringLiteral("hh:nn:ss")
                                                   : QStringLiteral("yyyy-mm-dd hh:nn:ss");
        return "'" + FormatDateTime(f, d).toStdString() + "'";
    }
    case Variant::Type::String:
    case Variant::Type::Bytes: break;
    }
    // Strings and bytes get here by leaving the switch. The connection does the quoting, so a
    // quote or backslash inside the value is escaped and cannot end the literal early.
    return c.QuotedString(v.toString()).toStdString();
}

// A statement as the form sent it: its marked text and its values as texts.
struct Marcada {
    // The text with its '?' markers still in place. BM_BarePreparado also uses it as the key under
    // which a prepared statement is kept.
    std::string sql;
    std::vector<std::string> valores;
    // Runs parallel to valores, one flag per value. A null is stored there as an empty text, so
    // this flag alone tells it from an empty string.
    std::vector<bool> nulos;
};
// The second result of capturar, next to the texts it returns: both describe the same statements
// in the same order. It is emptied at the start of each capture, so a caller that wants to keep
// the statements copies it.
std::vector<Marcada> GMarcadas;

// The statements a run of the form sent on both its connections, in order, each with its values
// written in place of its markers (the marked texts quote no '?').
std::vector<std::string> capturar(bool tarifa)
{
    std::vector<std::string> r;
    GMarcadas.clear();
    // Both connections write to the same two lists, so the statements keep the order in which they
    // were sent, across connections. The hook holds r by reference, a local of this function, and
    // must therefore not outlive the call.
    for (TKyZConnection* c : {&DM->Connection, &DM->ConnectionLeitura})
        c->OnTraceValues = [&r, c](const QString& sql, const std::vector<const Param*>& valores) {
            const std::string texto = sql.toStdString();
            std::string s;
            std::size_t k = 0;
            // Each '?' takes the next value in turn. "Id = ? AND Nome = ?" with 7 and null becomes
            // "Id = 7 AND Nome = NULL". Once the values run out, a further '?' is copied as it
            // stands.
            for (char ch : texto)
                if (ch == '?' && k < valores.size())
                    s += literal(*c, *valores[k++]);
                else
                    s += ch;
            r.push_back(std::move(s));
            Marcada m{texto, {}, {}};
            for (const Param* p : valores) {
                m.nulos.push_back(p->IsNull());
                // Starts from the literal because it already has dates in the format of their
                // declared type; those just lose their quotes below. A quoted string is read again
                // from the parameter instead, since its literal may hold escapes: D'Oeste must be
                // bound with its single quote and without a backslash. Numbers carry no quotes and
                // stay as they are.
                std::string l = p->IsNull() ? std::string() : literal(*c, *p);
                // The bound form sends the value itself, not its quoted literal.
                if (l.size() >= 2 && l.front() == '\'' && l.back() == '\'')
                    l = p->Value().type() == Variant::Type::DateTime ? l.substr(1, l.size() - 2)
                                                                     : p->AsString().toStdString();
                m.valores.push_back(std::move(l));
            }
            GMarcadas.push_back(std::move(m));
        };
    // A single lookup with the hooks in place. It is a complete run of the form, row check
    // included, so what is captured is known to have filled the grid.
    avancar(tarifa);
    // The hooks have to go before r is returned, as they refer to it. Removing them also keeps the
    // cost of tracing out of the lookups timed later.
    for (TKyZConnection* c : {&DM->Connection, &DM->ConnectionLeitura})
        c->OnTraceValues = nullptr;
    return r;
}

void BM_Avancar(benchmark::State& state)
{
    // The argument given at registration: 1 looks up with the fare, 0 without it. The other
    // benchmarks that call state.range read it the same way.
    const bool tarifa = state.range(0) != 0;
    // An iteration is a full avancar, so the time includes the return to the search page and the
    // row check as well as the lookup itself.
    for (auto _ : state)
        avancar(tarifa);
    state.counters["departures"] = GDlg->cdsHorario->RecordCount();
}

// The same statements, in the same order, sent bare; every row of every result read.
void BM_Bare(benchmark::State& state)
{
    // Captured ahead of the loop, so the form's own run isn't timed. Google Benchmark may call
    // this function several times while it settles the number of iterations, and each call
    // captures afresh.
    const std::vector<std::string> sql = capturar(state.range(0) != 0);
    // One connection replays what the form sent over two. The statements keep their order, so
    // whatever one of them leaves in the session is there for the next.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const std::string& s : sql) {
            if (mysql_real_query(m, s.data(), (unsigned long)s.size()) != 0) {
                std::fprintf(stderr, "%s: %s\n", s.c_str(), mysql_error(m));
                std::abort();
            }
            // A CALL can return several results, and the protocol refuses the next query until
            // they have been taken. mysql_next_result gives 0 while another one follows.
            do {
                // A null here is normal for statements that return no rows, such as an INSERT or
                // the closing status of a CALL.
                if (MYSQL_RES* res = mysql_store_result(m)) {
                    while (mysql_fetch_row(res)) {
                    }
                    mysql_free_result(res);
                }
            } while (mysql_next_result(m) == 0);
        }
    state.counters["statements"] = double(sql.size());
    mysql_close(m);
}

// The same statements as the form sends them: those with values prepared once and run with their
// values bound (as the data layer does), the others as text.
void BM_BarePreparado(benchmark::State& state)
{
    // Called for what it leaves in GMarcadas; the texts with the values written in are not needed
    // here.
    capturar(state.range(0) != 0);
    const std::vector<Marcada> sql = GMarcadas;
    MYSQL* m = bareConnect("qbx");
    {
        // Declared in an inner block so that the prepared statements are destroyed before
        // mysql_close ends the connection they belong to.
        std::map<std::string, std::unique_ptr<Bare>> preparadas;
        for (auto _ : state)
            for (const Marcada& s : sql) {
                // Statements without values go as plain text, with the same reading of every
                // result as in BM_Bare.
                if (s.valores.empty()) {
                    if (mysql_real_query(m, s.sql.data(), (unsigned long)s.sql.size()) != 0) {
                        std::fprintf(stderr, "%s: %s\n", s.sql.c_str(), mysql_error(m));
                        std::abort();
                    }
                    do {
                        if (MYSQL_RES* res = mysql_store_result(m)) {
                            while (mysql_fetch_row(res)) {
                            }
                            mysql_free_result(res);
                        }
                    } while (mysql_next_result(m) == 0);
                    continue;
                }
                // A reference into the map, so the statement created below stays there for later
                // iterations. Two sendings of the same marked text with different values share one
                // preparation. Preparing happens when a text is first met, so its cost falls in
                // the first iteration and is spread over the rest.
                std::unique_ptr<Bare>& b = preparadas[s.sql];
                if (!b)
                    b = std::make_unique<Bare>(m, s.sql.c_str());
                b->runAll(s.valores, s.nulos);
            }
        // Counts distinct marked texts, not executions: a statement sent once per row of the grid
        // adds one.
        state.counters["prepared"] = double(preparadas.size());
    }
    mysql_close(m);
}

// ---- The fewest set-based statements that give the grid's rows

void executar(MYSQL* m, const std::string& sql)
{
    // For statements run for their effect. An error ends the program with the statement's text,
    // because the later steps build on the tables this one should have filled.
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    // Results are thrown away, but they still have to be taken off the connection before the next
    // statement can be sent.
    do {
        if (MYSQL_RES* res = mysql_store_result(m))
            mysql_free_result(res);
    } while (mysql_next_result(m) == 0);
}

// Runs one statement and returns the rows of its first result as texts, with NULL turned into an
// empty string. Callers rely on that plain form: they index columns by position, and they compare
// the texts with those of the program.
std::vector<std::vector<std::string>> linhas(MYSQL* m, const std::string& sql)
{
    if (mysql_real_query(m, sql.data(), (unsigned long)sql.size()) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), mysql_error(m));
        std::abort();
    }
    std::vector<std::vector<std::string>> r;
    MYSQL_RES* res = mysql_store_result(m);
    // Without a result set there are no columns and the loop below ends at once, so the caller
    // gets an empty list.
    const unsigned n = res ? mysql_num_fields(res) : 0;
    while (MYSQL_ROW row = res ? mysql_fetch_row(res) : nullptr) {
        std::vector<std::string> l;
        for (unsigned c = 0; c < n; ++c)
            l.emplace_back(row[c] ? row[c] : "");
        r.push_back(std::move(l));
    }
    if (res)
        mysql_free_result(res);
    // Later results are read and dropped, or the connection would reject the next statement.
    while (mysql_next_result(m) == 0)
        if (MYSQL_RES* mais = mysql_store_result(m))
            mysql_free_result(mais);
    return r;
}

// A grid row as both sides give it: departure, connection, boarding time, fare, fare text,
// receipts and km.
using LinhaGrade = std::vector<std::string>;

// The grid by the set-based statements: the search and the trips' receipts; with the fare, each
// line, category and stretch priced once (a row's categories from its seat map, a connection's legs
// with the resources of their stretches), then the discount rules, their arithmetic and the seat
// discounts of every row and leg in one statement each, and one SELECT for the grid.
std::vector<LinhaGrade> gradeConjunto(MYSQL* m, bool tarifa)
{
    // Date and stops repeat what main types into the dialog, and must change with it. The rows are
    // afterwards read from a table with the procedure's name, as happens with the other procedures
    // here. Together with the temporary tables made below, that ties the whole sequence to one
    // connection.
    executar(m, "CALL Proc_ConsHorarios('2031-05-05', 'B001', 'B060', 'B001', 'B060', 1, 1, 0, 0, 0, NULL, NULL,"
                " NULL)");
    // Runs after the search; its totals are joined to the found rows by Viagem_Id, with 0 where a
    // row has none.
    executar(m, "CALL Proc_ConsHorariosReceitas(0)");
    // Without the fare two statements and one SELECT are enough. The constants '0.00' and '' hold
    // the places of the fare and its text, so both modes return the same eight columns and
    // conferirConjunto can compare them by position.
    if (!tarifa)
        return linhas(m, R"(
            SELECT R.Viagem_Id, IFNULL(R.Conexao_Id, 0), R.HoraViagem, '0.00', '', IFNULL(Rec.ReceitaTotal, 0),
                   IFNULL(Rec.KmTotal, 0),
                   Func_ViagemVizoPoltrona_Categoria(IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id))
              FROM Proc_ConsHorarios AS R
              LEFT JOIN Proc_ConsHorariosReceitas AS Rec ON Rec.Viagem_Id = R.Viagem_Id
              LEFT JOIN Viagem ON Viagem.Id = R.Viagem_Id
              LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id
             ORDER BY R.HoraViagem, R.Conexao_Id)");

    // Every category of every trip row, in its seat map's order, and every leg of every connection.
    executar(m, "DROP TEMPORARY TABLE IF EXISTS BareCategoria, BarePerna, BareTarifa");
    // One row per trip and category: 130 trips with 3 categories give Pedido 1 to 390, so trip 2
    // has 4, 5 and 6. Primeira, the category's first seat (1, 13 or 31), sets the order in which
    // the fares are later listed. Vehicle types sharing a CategoriaZVD are merged into one, with
    // the lowest Id standing for them.
    executar(m, R"(
        CREATE TEMPORARY TABLE BareCategoria ENGINE=MEMORY
        SELECT ROW_NUMBER() OVER (ORDER BY R.Viagem_Id, Categoria.Primeira) AS Pedido, R.Viagem_Id,
               R.Linha_Codigo, R.Sentido, R.DataSaidaRef, R.HoraSaidaRef, Categoria.CategoriaZVD,
               Categoria.Primeira, Categoria.TipoVeiculo_Id
          FROM Proc_ConsHorarios AS R
          JOIN Viagem ON Viagem.Id = R.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id AND Horario.VendaMultiplasTarifas = 1
          JOIN (SELECT VizoPoltronaTipoVeiculo.VizoPoltrona_Id, TipoVeiculo.CategoriaZVD,
                       MIN(TipoVeiculo.Id) AS TipoVeiculo_Id, MIN(VizoPoltronaTipoVeiculo.PoltronaInicial) AS Primeira
                  FROM VizoPoltronaTipoVeiculo JOIN TipoVeiculo ON TipoVeiculo.Id = VizoPoltronaTipoVeiculo.TipoVeiculo_Id
                 GROUP BY VizoPoltronaTipoVeiculo.VizoPoltrona_Id, TipoVeiculo.CategoriaZVD) AS Categoria
            ON Categoria.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
         WHERE R.Conexao_Id IS NULL)");
    // The 40 legs are numbered from 1,000,001, clear of the categories, since both kinds go into
    // the same order table. The first leg starts at the searched origin and the last one ends at
    // the searched destination, whatever the connection itself says. For connection 1 that gives
    // trip 1 from B001 to B030 and trip 41 from B030 to B060. Emite marks the legs on the trip of
    // the first leg with EmitirDescto, here the first leg.
    executar(m, R"(
        CREATE TEMPORARY TABLE BarePerna ENGINE=MEMORY
        SELECT 1000000 + ROW_NUMBER() OVER (ORDER BY Trecho.HorarioConexao_Id, Trecho.Id) AS Pedido,
               Trecho.HorarioConexao_Id AS Conexao_Id, Trecho.Id, Trecho.Viagem_Id, Linha.Codigo AS Linha_Codigo,
               Horario.Sentido, Viagem.DataSaida, Viagem.HoraSaida, TipoVeiculo.CategoriaZVD, TipoVeiculo.Id AS TipoVeiculo_Id,
               Origem.Codigo AS Origem, Destino.Codigo AS Destino, Trecho.Id = Ponta.Primeiro AS Primeiro,
               Trecho.Viagem_Id = (SELECT Emite.Viagem_Id FROM HorarioConexaoTrecho AS Emite
                                    WHERE Emite.HorarioConexao_Id = Trecho.HorarioConexao_Id AND Emite.EmitirDescto = 1
                                    ORDER BY Emite.Id LIMIT 1) AS Emite
          FROM (SELECT DISTINCT Conexao_Id FROM Proc_ConsHorarios WHERE Conexao_Id IS NOT NULL) AS R
          JOIN (SELECT HorarioConexao_Id, MIN(Id) AS Primeiro, MAX(Id) AS Ultimo FROM HorarioConexaoTrecho
                 GROUP BY HorarioConexao_Id) AS Ponta ON Ponta.HorarioConexao_Id = R.Conexao_Id
          JOIN HorarioConexaoTrecho AS Trecho ON Trecho.HorarioConexao_Id = R.Conexao_Id
          JOIN Viagem ON Viagem.Id = Trecho.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = IFNULL(Viagem.TipoVeiculo_Id, Horario.TipoVeiculo_Id)
          JOIN Seccionamento AS Origem ON Origem.Id = IF(Trecho.Id = Ponta.Primeiro, 1, Trecho.Seccionamento_Id_Inicial)
          JOIN Seccionamento AS Destino ON Destino.Id = IF(Trecho.Id = Ponta.Ultimo, 60, Trecho.Seccionamento_Id_Final))");
    // The key enforces one price per line, category and stretch: a second insert for the same one
    // would fail and stop the run. The joins below need that uniqueness, since a doubled price
    // would double rows and sums.
    executar(m, R"(
        CREATE TEMPORARY TABLE BareTarifa (
            Linha VARCHAR(10), Categoria VARCHAR(5), Origem VARCHAR(10), Destino VARCHAR(10), TipoVeiculo_Id INT,
            Tarifa DECIMAL(15,4), DescontoRecurso DECIMAL(15,4), Acrescimos DECIMAL(15,4),
            PRIMARY KEY (Linha, Categoria, Origem, Destino)) ENGINE=MEMORY)");
    // One fare per line, category and stretch; a leg's stretch is sold by no resource here.
    auto pedidos = linhas(m, R"(
        SELECT DISTINCT Linha_Codigo, CategoriaZVD, TipoVeiculo_Id, 'B001', 'B060' FROM BareCategoria
        UNION SELECT DISTINCT Linha_Codigo, CategoriaZVD, TipoVeiculo_Id, Origem, Destino FROM BarePerna)");
    // The legs cover two stretches, B001 to B030 and B030 to B060, so this makes two calls. It
    // guards an assumption: the statements below don't handle a stretch sold by a resource, and
    // stopping is better than timing a lookup that skipped that work.
    for (const auto& p : linhas(m, "SELECT DISTINCT Linha_Codigo, Origem, Destino FROM BarePerna")) {
        executar(m, "CALL Proc_VerificarRecurso('" + p[0] + "', '" + p[1] + "', '" + p[2] + "')");
        if (!linhas(m, "SELECT Origem FROM Proc_VerificarRecurso").empty()) {
            std::fprintf(stderr, "the bare lookup prices no resource's stretch\n");
            std::abort();
        }
    }
    // Five prices serve the whole grid: three categories from B001 to B060, and category 01 on the
    // two leg stretches. In p the columns are line, category, vehicle type, origin and
    // destination.
    for (const auto& p : pedidos) {
        executar(m, "CALL Proc_ConsTarifa('" + p[0] + "', '" + p[3] + "', '" + p[4] + "', '" + p[3] + "', '" + p[4]
                        + "', " + p[2] + ", CURRENT_DATE, 0, 0)");
        // Each call's answer is copied before the next one is made. A price goes in just when
        // Mensagem is 'OK'; otherwise the stretch has no row here, and the inner joins below make
        // no discount order for it. The insurance, toll and other additions are summed once into
        // Acrescimos.
        executar(m, "INSERT INTO BareTarifa SELECT '" + p[0] + "', '" + p[1] + "', '" + p[3] + "', '" + p[4] + "', "
                        + p[2]
                        + ", Tarifa, DescontoRecurso, Seguro + Adicional + Pedagio + TaxaEmbarque"
                          " FROM Proc_ConsTarifa WHERE Mensagem = 'OK'");
    }
    // The discount rules of every category and leg (a connection's own for its first leg) at once.
    executar(m, "CALL Proc_ConsDescontoPedidos()");
    // 450 orders in one insert: 390 categories, 40 legs, and 20 more for the connections as a
    // whole. The join with X gives a first leg a second order, numbered another 1,000,000 higher,
    // for the full stretch B001 to B060 with ExclusivoConexao set. Leg 1000001 thus also asks as
    // 2000001, and the final SELECT finds the connection's percentage by adding that same offset.
    executar(m, R"(
        INSERT INTO Proc_ConsDescontoPedidos (Pedido, Desconto_Tipo, DataVenda, DataViagem, Linha_Codigo, DataSaida,
                                              HoraSaida, Horario_Sentido, Origem_Codigo, Destino_Codigo,
                                              Embarque_Codigo, Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id,
                                              Funcionario_Id, Tarifa, ExclusivoWEB, ExclusivoConexao, TarifaParcial,
                                              TipoAproveitamento)
        SELECT C.Pedido, 'Efetivo', CURRENT_DATE, '2031-05-05', C.Linha_Codigo, C.DataSaidaRef, C.HoraSaidaRef, C.Sentido,
               'B001', 'B060', 'B001', 'B060', 'B001', C.TipoVeiculo_Id, 0, T.Tarifa - T.DescontoRecurso, 0, 0, 0, ''
          FROM BareCategoria AS C
          JOIN BareTarifa AS T ON T.Linha = C.Linha_Codigo AND T.Categoria = C.CategoriaZVD AND T.Origem = 'B001'
               AND T.Destino = 'B060'
        UNION ALL
        SELECT P.Pedido + IF(X.Conexao, 1000000, 0), 'Efetivo', CURRENT_DATE, '2031-05-05', P.Linha_Codigo, P.DataSaida,
               P.HoraSaida, P.Sentido, IF(X.Conexao, 'B001', P.Origem), IF(X.Conexao, 'B060', P.Destino),
               IF(X.Conexao, 'B001', P.Origem), IF(X.Conexao, 'B060', P.Destino), 'B001', P.TipoVeiculo_Id, 0,
               T.Tarifa - T.DescontoRecurso, 0, X.Conexao, 0, ''
          FROM BarePerna AS P
          JOIN BareTarifa AS T ON T.Linha = P.Linha_Codigo AND T.Categoria = P.CategoriaZVD AND T.Origem = P.Origem
               AND T.Destino = P.Destino
          JOIN (SELECT 0 AS Conexao UNION ALL SELECT 1) AS X ON X.Conexao = 0 OR P.Primeiro = 1)");
    // Answers all the orders above in one call. The list is read twice later: for the categories
    // just below, and for the legs and connections in the final SELECT.
    executar(m, "CALL Proc_ConsDescontoLista()");
    executar(m, "CALL Proc_ConsTarifaDescontoPedidos()");
    // No column list, so the SELECT must keep the order of the table's columns. The LEFT JOIN
    // keeps a category that has no discount: it goes in as 'Cheia' with zeros and still gets its
    // fare back from the next call. Legs are left out, as the final SELECT does their arithmetic
    // itself.
    executar(m, R"(
        INSERT INTO Proc_ConsTarifaDescontoPedidos
        SELECT C.Pedido, T.Tarifa, T.DescontoRecurso, IFNULL(D.Desconto_TipoTarifa, 'Cheia'),
               IFNULL(D.Desconto_Percentagem, 0), IFNULL(D.Desconto_ValorTarifa, 0), IFNULL(D.Desconto_ValorLiquido, 0),
               IFNULL(D.Desconto_ValorCheio, 0)
          FROM BareCategoria AS C
          JOIN BareTarifa AS T ON T.Linha = C.Linha_Codigo AND T.Categoria = C.CategoriaZVD AND T.Origem = 'B001'
               AND T.Destino = 'B060'
          LEFT JOIN Proc_ConsDescontoLista AS D ON D.Pedido = C.Pedido AND D.Desconto_VendaCasada = 0)");
    // Turns those orders into the discounted amounts, which the final SELECT joins back to the
    // categories by Pedido.
    executar(m, "CALL Proc_ConsTarifaDescontoLista()");
    // The seat discounts of every category; none are on sale here.
    executar(m, "CALL Proc_ConsDescontoPedidos()");
    // The same 390 category orders again, under the same Pedido numbers but with fewer columns
    // filled, this time for the seat discounts.
    executar(m, R"(
        INSERT INTO Proc_ConsDescontoPedidos (Pedido, Desconto_Tipo, Linha_Codigo, Agencia_Codigo, TipoVeiculo_Id,
                                              Funcionario_Id)
        SELECT Pedido, 'Efetivo', Linha_Codigo, 'B001', TipoVeiculo_Id, 0 FROM BareCategoria)");
    executar(m, "CALL Proc_ConsDescontoPoltronaLista()");
    // COUNT returns one row even over an empty table, so [0][0] exists. The grid below has no term
    // for a seat discount; if the data gained one, its fares would leave it out, hence the stop.
    if (linhas(m, "SELECT COUNT(*) FROM Proc_ConsDescontoPoltronaLista")[0][0] != "0") {
        std::fprintf(stderr, "the bare lookup prices no seat discount\n");
        std::abort();
    }
    // The grid: a trip row's fare is its last category's, its text every category's; a connection
    // sums its legs, its first leg at the connection's percentage when it issues the discount.
    return linhas(m, R"(
        SELECT R.Viagem_Id, IFNULL(R.Conexao_Id, 0), R.HoraViagem,
               IF(R.Conexao_Id IS NULL, Categorias.Ultima, Pernas.Soma),
               IF(R.Conexao_Id IS NULL, Categorias.Texto, ''), IFNULL(Rec.ReceitaTotal, 0), IFNULL(Rec.KmTotal, 0),
               Func_ViagemVizoPoltrona_Categoria(IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id))
          FROM Proc_ConsHorarios AS R
          LEFT JOIN Proc_ConsHorariosReceitas AS Rec ON Rec.Viagem_Id = R.Viagem_Id
          LEFT JOIN Viagem ON Viagem.Id = R.Viagem_Id
          LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id
          LEFT JOIN (SELECT C.Viagem_Id,
                            SUBSTRING_INDEX(GROUP_CONCAT(TD.Tarifa - T.DescontoRecurso + T.Acrescimos - TD.DesctoEfetivoRecibo
                                                         ORDER BY C.Primeira), ',', -1) AS Ultima,
                            GROUP_CONCAT(FORMAT(TD.Tarifa - T.DescontoRecurso + T.Acrescimos - TD.DesctoEfetivoRecibo, 2,
                                                'de_DE') ORDER BY C.Primeira SEPARATOR ' / ') AS Texto
                       FROM BareCategoria AS C
                       JOIN BareTarifa AS T ON T.Linha = C.Linha_Codigo AND T.Categoria = C.CategoriaZVD
                            AND T.Origem = 'B001' AND T.Destino = 'B060'
                       JOIN Proc_ConsTarifaDescontoLista AS TD ON TD.Pedido = C.Pedido
                      GROUP BY C.Viagem_Id) AS Categorias ON Categorias.Viagem_Id = R.Viagem_Id
          LEFT JOIN (SELECT P.Conexao_Id,
                            ROUND(SUM(ROUND(ROUND(T.Tarifa, 2)
                                            - IF(P.Emite AND IFNULL(X.Desconto_Percentagem, 0) > 0,
                                                 ROUND(ROUND(T.Tarifa, 2) * X.Desconto_Percentagem / 100, 2),
                                                 ROUND((ROUND(T.Tarifa, 2) - ROUND(T.DescontoRecurso, 2))
                                                       * IFNULL(D.Desconto_Percentagem, 0) / 100, 2))
                                            + T.Acrescimos - ROUND(T.DescontoRecurso, 2), 2)), 2) AS Soma
                       FROM BarePerna AS P
                       JOIN BareTarifa AS T ON T.Linha = P.Linha_Codigo AND T.Categoria = P.CategoriaZVD
                            AND T.Origem = P.Origem AND T.Destino = P.Destino
                       LEFT JOIN Proc_ConsDescontoLista AS D ON D.Pedido = P.Pedido AND D.Desconto_VendaCasada = 0
                                 AND D.Desconto_ValorTarifa = 0
                       LEFT JOIN (SELECT Primeira.Conexao_Id, L.Desconto_Percentagem
                                    FROM BarePerna AS Primeira
                                    JOIN Proc_ConsDescontoLista AS L ON L.Pedido = Primeira.Pedido + 1000000
                                         AND L.Desconto_VendaCasada = 0
                                   WHERE Primeira.Primeiro = 1) AS X ON X.Conexao_Id = P.Conexao_Id
                      GROUP BY P.Conexao_Id) AS Pernas ON Pernas.Conexao_Id = R.Conexao_Id
         ORDER BY R.HoraViagem, R.Conexao_Id)");
}

// The grid as the program filled it, in the same order and form.
std::vector<LinhaGrade> gradePrograma(bool tarifa)
{
    // Starts with a fresh lookup, so the rows read belong to the requested mode and not to an
    // earlier run.
    avancar(tarifa);
    // Each row travels with its sort key, boarding moment and connection, because the grid's own
    // order need not be that of the set-based SELECT.
    std::vector<std::pair<std::pair<double, int>, LinhaGrade>> r;
    TKyClientDataSet* c = GDlg->cdsHorario;
    const auto texto = [c](const char* f) { return c->FieldByName(QLatin1String(f)).AsString().toStdString(); };
    // Goes through Currency to get two decimals with a point, the form emCentavos gives the other
    // side.
    const auto dinheiro = [c](const char* f) {
        return c->FieldByName(QLatin1String(f)).AsCurrency().toFixed(2).toStdString();
    };
    for (c->First(); !c->Eof(); c->Next()) {
        // The key uses the full date and time, while the compared text keeps just the time, as
        // HoraViagem does on the set-based side.
        const TDateTime viagem = c->FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime();
        r.push_back(
            {{viagem.value(), c->FieldByName(QStringLiteral("Conexao_Id")).AsInteger()},
             {texto("Viagem_Id"), texto("Conexao_Id"), FormatDateTime(QStringLiteral("hh:nn:ss"), viagem).toStdString(),
              dinheiro("Tarifa"), texto("TarifaVisualizar"), dinheiro("ReceitaTotal"), dinheiro("KmTotal"),
              texto("CategoriaZVD_Lista")}});
    }
    // Reproduces ORDER BY HoraViagem, Conexao_Id. Trip 1 and connection 1 both board at 00:09: the
    // trip sorts first here with connection 0, and first in SQL because NULL precedes the numbers.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LinhaGrade> g;
    for (auto& [chave, linha] : r)
        g.push_back(std::move(linha));
    return g;
}

// Money and km as two decimals, for the bare side's texts.
std::vector<LinhaGrade> emCentavos(std::vector<LinhaGrade> g)
{
    // Columns 3, 5 and 6 are fare, receipts and km, so '80.0000' and '80' both become '80.00'.
    // Column 4, the fare text, was already formatted in SQL with a decimal comma and would not
    // survive this parsing.
    for (LinhaGrade& l : g)
        for (int c : {3, 5, 6})
            l[std::size_t(c)] = Currency::parse(std::string_view(l[std::size_t(c)]))->toFixed(2).toStdString();
    return g;
}

// The program and the set-based statements give the same grid, with and without the fare.
bool conferirConjunto()
{
    MYSQL* m = bareConnect("qbx");
    bool igual = true;
    // Both modes are checked, since gradeConjunto builds its rows by different statements in each.
    for (bool tarifa : {true, false}) {
        const std::vector<LinhaGrade> bare = emCentavos(gradeConjunto(m, tarifa)), programa = gradePrograma(tarifa);
        // With different row counts the positions no longer line up, and comparing them would
        // report nearly every row, so the counts are reported and the mode is left.
        if (bare.size() != programa.size()) {
            std::fprintf(stderr, "set-based grid: %zu rows, the program's %zu\n", bare.size(), programa.size());
            igual = false;
            continue;
        }
        // Compares by position, which works because both sides are sorted alike. The first
        // differing column of a row is printed and the check moves on to the next row, so one run
        // shows every row that differs. Column 4 is skipped without the fare, as the set-based
        // side has a fixed empty text there.
        for (std::size_t i = 0; i < bare.size(); ++i)
            for (std::size_t c = 0; c < bare[i].size(); ++c)
                if (bare[i][c] != programa[i][c] && !(c == 4 && !tarifa)) {
                    std::fprintf(stderr, "set-based grid row %zu column %zu: '%s', the program's '%s'\n", i, c,
                                 bare[i][c].c_str(), programa[i][c].c_str());
                    igual = false;
                    break;
                }
    }
    mysql_close(m);
    return igual;
}

// "Avançar" and the set-based statements in turns (Alternado.h): timed apart, the set-based side
// ran some four hundred iterations over minutes (its own CPU time a millisecond an iteration) where
// the form ran a dozen in seconds, so the two met the machine's load of different moments.
void BM_Conjunto(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    const bool tarifa = state.range(0) != 0;
    // The label has to match the one main passes to printAlternated, letter for letter, as it
    // tells the two modes apart. Both sides do complete work in each turn: a lookup through the
    // form, then the set-based statements with their rows fetched. DoNotOptimize keeps the unused
    // grid from being dropped.
    alternateSides(
        state, tarifa ? "conjunto com tarifa" : "conjunto sem tarifa",
        [tarifa] { return millisecondsOf([tarifa] { avancar(tarifa); }); },
        [m, tarifa] { return millisecondsOf([m, tarifa] { benchmark::DoNotOptimize(gradeConjunto(m, tarifa)); }); });
    mysql_close(m);
}

// Down and up a row of the filled grid: the seat map of the other departure each time.
void BM_TrocaLinha(benchmark::State& state)
{
    // The grid is filled once, outside the timed loop, so just the row changes count.
    avancar(true);
    TKyClientDataSet* c = GDlg->cdsHorario;
    c->First();
    // Starting on the first row, the moves alternate between rows 1 and 2. The cursor therefore
    // never runs past an end, where a move would change nothing and cost little.
    bool desce = true;
    for (auto _ : state) {
        desce ? c->Next() : c->Prior();
        desce = !desce;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    // Offscreen lets the dialog run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    // The data has to be in place before the data module connects and the dialog is built.
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    TKySession& s = GetSession();
    // The session is filled in before the dialog exists, with stop B001 as the user's own, the
    // same stop given below as agency.
    s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("B001"));
    s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("Parada 1"));
    // The receipts per departure read the legacy tickets.
    if (QAction* a = DM->ActionList.Action(QStringLiteral("actVisualizarReceitaCarroTransito"))) {
        a->setVisible(true);
        a->setEnabled(true);
    }
    // Built after the session values and the receipts action are set, so that it starts out with
    // both.
    TFConsHorarioDlg dlg;
    GDlg = &dlg;
    // Sets a code and validates it straight away, so that the three fields have passed the edit's
    // own check before the first lookup.
    const auto pora = [](TKyComboEdit* e, const char* c) {
        e->setText(QString::fromLatin1(c));
        e->Validate();
    };
    pora(dlg.edtOrigem_Codigo, "B001");
    pora(dlg.edtDestino_Codigo, "B060");
    pora(dlg.edtAgencia_Codigo, "B001");
    // The day on which the trips and connections were loaded, and the one written into
    // gradeConjunto. Another date here would miss the 150 rows and stop at the first lookup.
    dlg.edtDataViagem->setAsDate(TDateTime::fromDate(2031, 5, 5));

    // Runs before anything is registered, so no ratio is ever printed against statements that give
    // another grid.
    if (!conferirConjunto())
        return 1;
    // The registered name is also the key by which the reporter's times are looked up below, so a
    // renamed case must be renamed there as well.
    benchmark::RegisterBenchmark("BM_Avancar_ComTarifa", BM_Avancar)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    // Wall time decides the number of iterations. The client mostly waits for the server, so its
    // CPU time would take far more iterations to add up to the one second asked for.
    benchmark::RegisterBenchmark("BM_Conjunto_ComTarifa", BM_Conjunto)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(5)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_Bare_ComTarifa", BM_Bare)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_BarePreparado_ComTarifa", BM_BarePreparado)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    // The same four cases without the fare, told apart by the argument 0.
    benchmark::RegisterBenchmark("BM_Avancar_SemTarifa", BM_Avancar)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_Conjunto_SemTarifa", BM_Conjunto)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(5)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_Bare_SemTarifa", BM_Bare)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_BarePreparado_SemTarifa", BM_BarePreparado)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    // Takes no argument: the function fills the grid with the fare by itself and doesn't read
    // state.range.
    benchmark::RegisterBenchmark("BM_TrocaLinha", BM_TrocaLinha)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    // Interleaved and taken as medians of three runs each: on the shared machine one run of a side
    // alone may meet a burst of load the other never sees.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints nothing unless both sides have a time, which also avoids a division by zero when a
    // filter left one out. An empty como selects the wording for the set-based statements. Both
    // formats take the same arguments in the same order, so they can share one call. With 600 ms
    // against 500 ms it prints 1.20x.
    const auto razao = [&](const char* nosso, const char* bare, const char* como, const char* meta) {
        const double n = reporter.time(nosso), b = reporter.time(bare);
        if (n > 0 && b > 0)
            std::printf(
                *como ? "%s: %.0f ms, %.2fx the same statements %s (goal: within %s)\n"
                      : "%s: %.0f ms, %.2fx the fewest set-based statements giving its rows%s (goal: within %s)\n",
                nosso, n, n / b, como, meta);
    };
    // The absolute goal, checked on its own and printed even when no bare case was run.
    const double comTarifa = reporter.time("BM_Avancar_ComTarifa");
    if (comTarifa > 0)
        std::printf("BM_Avancar_ComTarifa: %.0f ms (goal: under 1000 ms)\n", comTarifa);
    printAlternated(reporter, "conjunto com tarifa",
                    "BM_Avancar_ComTarifa: %.0f ms, %.2fx the fewest set-based statements giving its rows (goal:"
                    " within 1.5x)\n");
    printAlternated(reporter, "conjunto sem tarifa",
                    "BM_Avancar_SemTarifa: %.0f ms, %.2fx the fewest set-based statements giving its rows (goal:"
                    " within 1.5x)\n");
    // Against its own statements the form is measured twice, as text and prepared, so the cost of
    // its client side can be read apart from how it sends the values. The allowance is wider with
    // the fare, 1.5x against 1.2x.
    razao("BM_Avancar_ComTarifa", "BM_Bare_ComTarifa", "as bare text", "1.5x");
    razao("BM_Avancar_ComTarifa", "BM_BarePreparado_ComTarifa", "bare and prepared", "1.5x");
    razao("BM_Avancar_SemTarifa", "BM_Bare_SemTarifa", "as bare text", "1.2x");
    razao("BM_Avancar_SemTarifa", "BM_BarePreparado_SemTarifa", "bare and prepared", "1.2x");
    // A run filtered to other cases has no figure here, and 0 ms would read as the goal met.
    if (const double troca = reporter.time("BM_TrocaLinha"); troca > 0)
        std::printf("Row change on a %d-stop trip of 46 seats: %.1f ms (goal: under 150 ms)\n", Paradas, troca);
    // Cleared while the dialog still exists, so the pointer never refers to a destroyed one.
    GDlg = nullptr;
    KyTestDb::shutdown();
    return 0;
}
