// The bus back-office ticket-office file over a month of 100,000 sold tickets, each with its BP-e
// document stored and half of the sales paid in cash and by card: the tickets query as the
// program opens it against today's statement (the document parsed once for each of its 22 values)
// and against the same statement run by a bare client, the rows of the first two checked cell for
// cell first (goals: at least 3x faster than today's statement and within 10 s for the month;
// within 1.2x of the bare client), and the derivation of its rows with the records and the file's
// bytes (goal: under 2 s).
#include "BenchSupport.h"
#include "DateTime.h"
#include "Field.h"
#include "GlobusBilheteria.h"
#include "GlobusConsultas.h"
#include "GlobusDerivacao.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyZQuery.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

// The checks and benchmarks compare row counts with this number, but the fixture's SQL writes its
// sequences out as literals (seq_1_to_100000, seq_1_to_50000). A different size has to be changed
// in both places, or MesmasLinhas stops the run.
constexpr int Bilhetes = 100000;

// The month's query runs for tens of seconds: a connection that waits for it.
SqlConnection& C()
{
    // Built on the first call and kept until the process ends: the pointer is never deleted. The
    // fixture, the row check, the digests and the timed queries share this one connection, while
    // the bare client opens its own.
    static SqlConnection* c = [] {
        SqlConnectionParams p = KyTestDb::instance().params();
        p.readTimeoutSeconds = 1200;
        auto* conn = new SqlConnection;
        conn->setParams(p);
        conn->Connect();
        return conn;
    }();
    return *c;
}

globus::TParametrosGlobus Parametros()
{
    // The fixture sells ticket seq on 1 November plus seq % 30 days, so ticket 30 falls on the 1st
    // and ticket 29 on the 30th. This period therefore takes in the whole table, and the code in
    // the first field is the one given to the company in PessoaEmpresa.
    return {QStringLiteral("00001"), QString(), QDate(2026, 11, 1), QDate(2026, 11, 30)};
}

void Gerar()
{
    // The order of the statements matters, as later ones refer to ids set by earlier ones or
    // select from their rows: VendaItemBPe copies Chave from ChaveAcesso. Ticket, key and
    // transaction share the number seq. Tickets 5 and 6 go to sale 3 by (seq + 1) DIV 2. Being
    // odd, sale 3 gets payments 5 (cash, 100.00) and 6 (card, 70.00), which the same formula links
    // back to it. Together they pay its two documents of 85.00. Sale 4 gets no payment rows.
    KyTestDb::instance().reset();
    const char* sql[] = {
        "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'PR', 'Paraná', 1, 12)",
        "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'CURITIBA', 91), (92, 'PONTA GROSSA', 91)",
        "INSERT INTO Pessoa (Id, Tipo, Nome, eEmpresa) VALUES (9001, 'Juridica', 'VIAÇÃO DEMONSTRAÇÃO', 1)",
        "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9001, '00001')",
        "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (9010, '0010', 'CENTRAL', 91),"
        " (9011, '0011', 'NORTE', 92)",
        "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
        " (9020, '00100', 9001, 9010, 9011)",
        "INSERT INTO Horario (Linha_Id, Sentido, HoraSaida, CodigoServico) VALUES (9020, 'Ida', '07:00', 701)",
        "INSERT INTO PlanoPagto (Id, Descricao) VALUES (9031, 'DINHEIRO'), (9032, 'CARTÃO DE CRÉDITO')",
        "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes,"
        " Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa, Seguro,"
        " Pedagio, TaxaEmb, Balsa, NomePass, SitBilh)"
        " SELECT seq, '00001', '00001', 'BPE', '1', LPAD(seq, 10, '0'), IF(seq % 2 = 0, '0010', '0011'), '00100',"
        " '0010', '0011', '1', DATE_ADD('2026-11-01', INTERVAL seq % 30 DAY), SEC_TO_TIME(21600 + seq % 50000),"
        " DATE_ADD('2026-11-02', INTERVAL seq % 30 DAY), DATE_ADD('2026-11-02', INTERVAL seq % 30 DAY), '07:00',"
        " '07:00', LPAD(seq % 44 + 1, 2, '0'), '2', '01', '1', 80 + seq % 50, 2.00, 3.00, 0, 0,"
        " CONCAT('PASSAGEIRO ', seq), 'N' FROM seq_1_to_100000",
        // One sale of two tickets.
        "INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao) SELECT seq, 'Passagem', 1, '2026-11-01'"
        " FROM seq_1_to_50000",
        "INSERT INTO BPe.ChaveAcesso (Id, IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)"
        " SELECT seq, '41', '2611', '00000001000165', 1, seq, seq, '5' FROM seq_1_to_100000",
        "INSERT INTO BPe.Transacao (Id, ChaveAcesso_Id, Tipo, Sucesso, CodigoStatus, DataHoraRegistro, Mensagem)"
        " SELECT seq, seq, 'BPE', 1, 100, '2026-11-01 08:00', CONCAT('<BPe "
        "xmlns=\"http://www.portalfiscal.inf.br/bpe\">"
        "<infBPe><ide><cBP>', LPAD(seq, 8, '0'), '</cBP><cDV>5</cDV><modal>1</modal><tpEmis>1</tpEmis><tpBPe>0</tpBPe>"
        "</ide><infValorBPe><vBP>85.00</vBP><vDesconto>0.00</vDesconto><vPgto>85.00</vPgto></infValorBPe><imp><ICMS>"
        "<ICMS00><CST>00</CST><vBC>85.00</vBC><pICMS>12.00</pICMS><vICMS>10.20</vICMS></ICMS00></ICMS><vTotTrib>10.20"
        "</vTotTrib></imp></infBPe></BPe>') FROM seq_1_to_100000",
        "INSERT INTO BPe.BPe (ChaveAcesso_Id, Transacao_Id, Situacao, DataHoraEmissao)"
        " SELECT seq, seq, 'AUTORIZADO', '2026-11-01 08:00' FROM seq_1_to_100000",
        "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo, ChaveAcesso)"
        " SELECT (seq + 1) DIV 2, seq, CONCAT('1412600', LPAD(seq, 8, '0')), c.Chave"
        " FROM seq_1_to_100000 JOIN BPe.ChaveAcesso c ON c.Id = seq",
        // The odd sales paid in cash and by card.
        "INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor) SELECT seq * 2 - 1, 9031, 100.00 FROM seq_1_to_50000"
        " WHERE seq % 2 = 1 UNION ALL SELECT seq * 2, 9032, 70.00 FROM seq_1_to_50000 WHERE seq % 2 = 1",
        "INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) SELECT (Id + 1) DIV 2, Id FROM PlanoAcerto"
        " WHERE Id <= 100000",
        "INSERT INTO AcertoTEF (Id, NumeroCartao, TipoCartao, QtdParcela, CodigoAutorizacao, NSU, Valor)"
        " SELECT seq, '4000 0000 0000 0001', 1, 2, 'AUT', CONCAT('NSU', seq), 70.00 FROM seq_1_to_50000"
        " WHERE seq % 2 = 1",
        "INSERT INTO PlanoAcertoTEF (PlanoAcerto_Id, AcertoTEF_Id) SELECT seq * 2, seq FROM seq_1_to_50000"
        " WHERE seq % 2 = 1",
    };
    // The literals hold accented names as UTF-8, hence the explicit conversion instead of one that
    // depends on the locale.
    for (const char* s : sql)
        KyExecSQL(C(), QString::fromUtf8(s));
    // Refreshes the optimizer's statistics after the bulk inserts, so that the plan checked by
    // DocumentoPorPassagem and the timed runs rest on the filled tables and not on empty ones.
    KyExecSQL(C(), QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, VendaItemBPe, BPe.ChaveAcesso, BPe.BPe, PlanoAcerto"));
}

// The statement with its bound values written in, for the bare client.
std::string SqlLiteral()
{
    SqlBinds binds;
    QString sql = globus::SqlConsultaGlobus(globus::TConsultaGlobus::Passagens, Parametros(), {}, binds);
    // Longest names first, because the replacement below is plain text. With binds called Data and
    // DataFinal, replacing :Data first would also eat the start of :DataFinal and leave the value
    // followed by a stray Final.
    std::sort(binds.begin(), binds.end(),
              [](const SqlBind& a, const SqlBind& b) { return std::strlen(a.name) > std::strlen(b.name); });
    for (const SqlBind& b : binds) {
        // Dates are cut to the ISO day, such as 2026-11-30, which the server reads whatever the
        // locale here. Other values go in as their text, quoted too, and the server converts them
        // where a number is wanted.
        const QString valor =
            b.type == ftDate ? b.value.toDateTime().toQDate().toString(Qt::ISODate) : b.value.toString();
        // Replaces each occurrence of the name, so a parameter used several times in the statement
        // needs a single entry in binds.
        sql.replace(QLatin1Char(':') + QLatin1String(b.name), QLatin1Char('\'') + valor + QLatin1Char('\''));
    }
    return sql.toStdString();
}

// Today's statement: the program's with each value of the document read by an ExtractValue of
// its own, from the document joined whole.
const char* const kCaminhos[] = {
    "/BPe/infBPe/ide/cBP",
    "/BPe/infBPe/ide/cDV",
    "/BPe/infBPe/infValorBPe/vBP",
    "/BPe/infBPe/infValorBPe/vDesconto",
    "/BPe/infBPe/infValorBPe/vPgto",
    "/BPe/infBPe/imp/ICMS/*/vBC",
    "/BPe/infBPe/imp/ICMS/*/pICMS",
    "/BPe/infBPe/imp/ICMS/*/vICMS",
    "/BPe/infBPe/imp/ICMS/*/CST",
    "/BPe/infBPe/imp/ICMS/*/pRedBC",
    "/BPe/infBPe/imp/ICMS/*/vICMSOutraUF",
    "/BPe/infBPe/imp/ICMS/*/vCred",
    "/BPe/infBPe/imp/ICMS/*/indSN",
    "/BPe/infBPe/imp/vTotTrib",
    "/BPe/infBPe/imp/infAdFisco",
    "/BPe/infBPe/infValorBPe/tpDesconto",
    "/BPe/infBPe/ide/modal",
    "/BPe/infBPe/ide/tpEmis",
    "/BPe/infBPe/ide/tpBPe",
    "/BPe/infBPe/infBPeSub/chBPe",
    "/BPe/infBPe/infBPeSub/tpSub",
    "/BPe/infBPe/infViagem/tpViagem",
};
// Starts from the program's own statement and swaps two pieces of it, the document's columns and
// the join that supplies them, so the rest of the text stays identical on both sides. The binds
// are an output, filled by SqlConsultaGlobus, and go with the returned text.
QString SqlHoje(SqlBinds& binds)
{
    QString sql = globus::SqlConsultaGlobus(globus::TConsultaGlobus::Passagens, Parametros(), {}, binds);
    QString colunas = globus::ColunasBPe();
    // Matches the expression that picks value n from the joined list. The inner call keeps the
    // first n values and the outer one, with -1, the last of those: for n = 3 over a, b, c, d it
    // gives a, b, c and then c. The captured number is n.
    static const QRegularExpression peca(QStringLiteral("SUBSTRING_INDEX\\(SUBSTRING_INDEX\\(Msg\\.Valores, '\\x{1f}',"
                                                        " (\\d+)\\), '\\x{1f}', -1\\)"));
    QString hoje;
    // End of the last match in colunas. The text between two matches, such as aliases and commas,
    // is copied from here unchanged, and the tail is added after the loop.
    qsizetype fim = 0;
    for (auto it = peca.globalMatch(colunas); it.hasNext();) {
        const auto m = it.next();
        // Positions in the statement count from 1 and kCaminhos from 0, so value 3 takes
        // kCaminhos[2], the vBP path. The array must keep the order of the program's list: a value
        // added or moved there needs its path at the same place here, or the index points to
        // another field or past the end.
        hoje += colunas.mid(fim, m.capturedStart() - fim)
                + QStringLiteral("ExtractValue(Msg.Mensagem, '%1')")
                      .arg(QLatin1String(kCaminhos[m.captured(1).toInt() - 1]));
        fim = m.capturedEnd();
    }
    hoje += colunas.mid(fim);
    const QString juncao = globus::JuncaoDocumento();
    // A replace that finds nothing leaves the text as it was, and the program's statement would
    // then be timed against itself. Both pieces must be present, and no mention of Valores may
    // remain, which would mean a column written in a form the pattern does not match.
    if (!sql.contains(colunas) || !sql.contains(juncao) || hoje.contains(QLatin1String("Valores"))) {
        std::fprintf(stderr, "today's statement not rebuilt from the program's\n");
        std::abort();
    }
    // The join now brings the whole transaction row, so that Msg.Mensagem exists for the
    // ExtractValue calls put into the columns.
    return sql.replace(colunas, hoje)
        .replace(juncao, QStringLiteral("LEFT JOIN BPe.Transacao AS Msg ON Msg.Id = Dados.Transacao_Id"));
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirHoje()
{
    SqlBinds binds;
    // Kept as a step of its own: SqlHoje fills binds, and C++ does not fix the order in which
    // arguments are evaluated, so calling it inside KyOpenQuery's argument list could pass them
    // still empty.
    const QString sql = SqlHoje(binds);
    return KyOpenQuery(C(), sql, binds);
}

// The program's rows and today's, field by field (name, type, null mark and text), in order.
bool MesmasLinhas()
{
    const auto q = globus::AbrirConsultaGlobus(C(), globus::TConsultaGlobus::Passagens, Parametros(), {});
    const auto h = AbrirHoje();
    // Equal row and field counts are settled first because the loop below tests the end on q alone
    // and uses q's field indexes for h as well. Comparing with Bilhetes also rejects two results
    // that agree but are empty or short.
    if (q->RecordCount() != Bilhetes || h->RecordCount() != Bilhetes || q->FieldCount() != h->FieldCount()) {
        std::fprintf(stderr, "tickets query: %d rows of %d fields, today's statement %d of %d\n", q->RecordCount(),
                     q->FieldCount(), h->RecordCount(), h->FieldCount());
        return false;
    }
    // Rows are paired by position and not by a key, so both statements must return the tickets in
    // the same order. A different order shows up as a mismatch.
    for (q->First(), h->First(); !q->Eof(); q->Next(), h->Next())
        for (int i = 0; i < q->FieldCount(); ++i) {
            const Field &a = q->FieldAt(i), &b = h->FieldAt(i);
            const Variant va = a.Value(), vb = b.Value();
            // The text alone is not enough. Comparing the null mark as well makes a null against
            // an empty text a difference, and comparing the type catches a number that has turned
            // into a string with the same digits.
            if (a.FieldName() != b.FieldName() || va.type() != vb.type()
                || va.isNullOrUnassigned() != vb.isNullOrUnassigned() || a.AsString() != b.AsString()) {
                std::fprintf(stderr, "row %d, field %s: %s against today's %s\n", q->RecNo(),
                             a.FieldName().toUtf8().constData(), a.AsString().toUtf8().constData(),
                             b.AsString().toUtf8().constData());
                return false;
            }
        }
    return true;
}

// The server reads the document for each ticket by its id (a lateral derived table), not the
// whole table of documents.
bool DocumentoPorPassagem()
{
    MYSQL* m = bareConnect("qbx");
    const std::string sql = "EXPLAIN " + SqlLiteral();
    bool lateral = false;
    // If EXPLAIN fails, lateral stays false, so main stops just as it does when the plan is wrong.
    if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) == 0)
        if (MYSQL_RES* res = mysql_store_result(m)) {
            // Column 1 of EXPLAIN's output is select_type. It can be null, so it is tested before
            // the comparison, and one matching row of the plan is enough.
            while (MYSQL_ROW row = mysql_fetch_row(res))
                lateral = lateral || (row[1] && std::strcmp(row[1], "LATERAL DERIVED") == 0);
            mysql_free_result(res);
        }
    mysql_close(m);
    return lateral;
}

void BM_ConsultaPassagens_Hoje(benchmark::State& state)
{
    // The time takes in rebuilding the statement, opening it and releasing the result, since the
    // temporary query dies inside the loop. A wrong count aborts instead of giving a time for a
    // different amount of work.
    for (auto _ : state)
        if (AbrirHoje()->RecordCount() != Bilhetes)
            std::abort();
}

void BM_ConsultaPassagens_Sistema(benchmark::State& state)
{
    // The query object is created and destroyed in each pass, so its release is timed here as it
    // is for today's statement.
    for (auto _ : state) {
        const auto q = globus::AbrirConsultaGlobus(C(), globus::TConsultaGlobus::Passagens, Parametros(), {});
        if (q->RecordCount() != Bilhetes) {
            std::fprintf(stderr, "tickets query: %d rows\n", q->RecordCount());
            std::abort();
        }
    }
}

void BM_ConsultaPassagens_Bare(benchmark::State& state)
{
    // The temporary string lives until the call returns, so the pointer stays valid for the whole
    // run. The statement is built once, before the call.
    benchBareFetch(state, SqlLiteral().c_str());
}

// The derivation's records (every field's type, null mark and text, row by row in index order) and
// the file's bytes, as MD5 digests: a change that speeds them up must print the same.
void Digestos()
{
    const auto q = globus::AbrirConsultaGlobus(C(), globus::TConsultaGlobus::Passagens, Parametros(), {});
    TKyClientDataSet dados;
    globus::CriarDadosBilheteria(dados);
    // The data set must be created first, as the derivation adds its rows to it. The digests below
    // depend on this order: query, data set, derivation, then the file.
    globus::IncluirPassagens(*q, QStringLiteral("passagens"), dados, globus::CarregarOpcoesDerivacao(C()));
    QCryptographicHash registros(QCryptographicHash::Md5);
    for (dados.First(); !dados.Eof(); dados.Next()) {
        // Type, text and separators all go into the digest. The tab keeps the fields ab, c apart
        // from a, bc, and the null mark keeps a null apart from an empty text.
        for (const auto& f : dados.Fields()) {
            const Variant v = f->Value();
            registros.addData(QByteArray::number(int(v.type())));
            registros.addData(v.isNullOrUnassigned() ? QByteArray("\\N") : f->AsString().toUtf8());
            registros.addData("\t");
        }
        registros.addData("\n");
    }
    QStringList linhas;
    // The file is produced in two ways, as lines joined by ArquivoGlobus and as bytes written
    // directly by ArquivoBilheteria. The second is the one timed, and the first serves as its
    // reference.
    globus::GerarRegistroBilheteria(dados, linhas, {});
    int gravados = 0;
    const QByteArray arquivo = globus::ArquivoBilheteria(dados, {}, gravados);
    // The bytes must be identical, and the count handed back in gravados must equal the rows of
    // the data set, so a row skipped by both ways is still noticed.
    if (arquivo != globus::ArquivoGlobus(linhas) || gravados != dados.RecordCount()) {
        std::fprintf(stderr, "the file written straight differs from its lines\n");
        std::abort();
    }
    std::printf("records of %d rows: MD5 %s; file of %lld bytes: MD5 %s\n", dados.RecordCount(),
                registros.result().toHex().constData(), static_cast<long long>(arquivo.size()),
                QCryptographicHash::hash(arquivo, QCryptographicHash::Md5).toHex().constData());
}

// The derivation of the opened query's rows, their records and the file's bytes.
void BM_DerivacaoRegistro(benchmark::State& state)
{
    // The query and the options are loaded before the loop, so their cost stays out of the time.
    const auto q = globus::AbrirConsultaGlobus(C(), globus::TConsultaGlobus::Passagens, Parametros(), {});
    const globus::TOpcoesDerivacao opcoes = globus::CarregarOpcoesDerivacao(C());
    for (auto _ : state) {
        // Each pass starts with an empty data set, and releasing it is part of the time. The query
        // is not reopened, which suits the single iteration set in main: with more,
        // IncluirPassagens would have to start again from the first row by itself.
        TKyClientDataSet dados;
        globus::CriarDadosBilheteria(dados);
        globus::IncluirPassagens(*q, QStringLiteral("passagens"), dados, opcoes);
        int registros = 0;
        benchmark::DoNotOptimize(globus::ArquivoBilheteria(dados, {}, registros));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so this must come before it. It
    // lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar();
    // The checks come before the timings: a faster statement that returns other rows or reads the
    // documents by another plan ends with exit code 1 and no figures.
    if (!MesmasLinhas())
        return 1;
    if (!DocumentoPorPassagem()) {
        std::fprintf(stderr, "the tickets query reads every stored document\n");
        return 1;
    }
    Digestos();
    // The list is registered at run time, after the checks. The names are looked up again through
    // the reporter below, so both spellings must match. One iteration repeated three times keeps
    // the tens of seconds of each query from being multiplied further.
    for (auto [nome, f] : {std::pair{"BM_ConsultaPassagens_Sistema", &BM_ConsultaPassagens_Sistema},
                           std::pair{"BM_ConsultaPassagens_Hoje", &BM_ConsultaPassagens_Hoje},
                           std::pair{"BM_ConsultaPassagens_Bare", &BM_ConsultaPassagens_Bare},
                           std::pair{"BM_DerivacaoRegistro", &BM_DerivacaoRegistro}})
        benchmark::RegisterBenchmark(nome, f)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double sistema = reporter.time("BM_ConsultaPassagens_Sistema"),
                 hoje = reporter.time("BM_ConsultaPassagens_Hoje"), bare = reporter.time("BM_ConsultaPassagens_Bare"),
                 derivacao = reporter.time("BM_DerivacaoRegistro");
    // The ratios are printed only when the three times are positive, which avoids a division by
    // zero if a filter left one out. With 8 s for the program, 32 s for today's and 7 s bare it
    // prints 4.00x faster and 1.14x. Missing a goal does not change the exit code.
    if (sistema > 0 && hoje > 0 && bare > 0)
        std::printf("tickets query of a month, 100,000 tickets with their BP-e documents: %.0f ms (goal: within 10,000"
                    " ms), %.2fx faster than today's statement (%.0f ms; goal: at least 3x), %.2fx the bare statement"
                    " (goal: within 1.2x)\n",
                    sistema, hoje / sistema, hoje, sistema / bare);
    if (derivacao > 0)
        std::printf("derivation, records and file bytes of 100,000 rows: %.0f ms (goal: under 2,000 ms)\n", derivacao);
    KyTestDb::shutdown();
    return 0;
}
