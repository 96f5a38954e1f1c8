// The document check's generation of 30,000 documents (25,000 voucher tickets and 5,000 confirmed
// occurrences of 100 agencies over 30 days, 300 checks) into their checks, items and first
// situations, against the same six document queries read to the end and the same checks, items
// and situations written as multi-row INSERTs in one transaction. Both sides start from empty
// check tables and are checked to write the same rows before either is timed.
#include "BenchSupport.h"
#include "ConferenciaDocumento.h"
#include "KyDBClient.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlTransaction.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace conferencia;

namespace {

// Covers 1 to 30 June 2031, the same thirty days the fixture spreads its rows over (1 June plus
// seq % 30 days), so no ticket or occurrence falls outside the period.
TParametrosConferencia periodo()
{
    TParametrosConferencia p;
    p.DataInicial = QDate(2031, 6, 1);
    p.DataFinal = QDate(2031, 6, 30);
    return p;
}

// Agency is 1 + seq % 100 and day is seq % 30, for tickets and occurrences alike. The pair repeats
// every 300 rows, which gives 300 combinations: rows 1 and 301 both land on agency 2 and 2 June.
// Changing either modulus changes the number of checks.
void preparar()
{
    // Parents are inserted before the rows that name them. Sales get ids 1 to 25,000 and each
    // ticket is tied to the sale of its own id, so the agency and day of both agree only while the
    // ticket ids run from 1 too.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (10, 'Juridica',"
                       " 'Viação Bench Ltda.', 'VIAÇÃO BENCH', 1), (20, 'Fisica', 'AGENTE', 'AGENTE', 0)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, CodigoZVD) VALUES (20, '77')"),
        QStringLiteral(
            "INSERT INTO Usuarios (IdUser, Nome, Login, Pessoa_Id_Funcionario) VALUES (1, 'AGENTE', 'AG', 20)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo)"
                       " SELECT seq, LPAD(seq, 4, '0'), CONCAT('AGENCIA ', seq), 1, 'Agência' FROM seq_1_to_100"),
        QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (1, '01', 'NORMAL')"),
        QStringLiteral("INSERT INTO OcorrenciaTipo (Id, Descricao, Tipo) VALUES (1, 'SOBRA', 'Entrada')"),
        QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, Seccionamento_Id)"
                       " SELECT seq, 'Venda', 1, DATE_ADD('2031-06-01', INTERVAL seq % 30 DAY), 1 + seq % 100"
                       " FROM seq_1_to_25000"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, Venda, TipoBilh, SitBilh,
                                       Tarifa, NomePass, Operador)
            SELECT '00001', '00001', LPAD('VOUCHER', 10, ' '), LPAD('1', 5, ' '), LPAD(seq, 10, '0'),
                   LPAD(1 + seq % 100, 4, '0'), DATE_ADD('2031-06-01', INTERVAL seq % 30 DAY), '01', 'N', 50,
                   CONCAT('PASSAGEIRO ', seq), '77'
              FROM seq_1_to_25000)"),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) SELECT Id, Id FROM RoDaz.MVDQA50"),
        QStringLiteral(R"(
            INSERT INTO OcorrenciaMovimento (DataMovimento, Usuario_Id, Confirmado, Empresa_Id, Seccionamento_Id,
                                             Pessoa_Id, OcorrenciaTipo_Id, Valor, Observacao)
            SELECT DATE_ADD('2031-06-01', INTERVAL seq % 30 DAY), 1, 1, 10, 1 + seq % 100, 20, 1, 5, 'BENCH'
              FROM seq_1_to_5000)"),
    });
}

// Deletes from the innermost table outwards, situations, items, then checks, so no row is left
// pointing at a deleted parent on the way.
void esvaziar(SqlConnection& c)
{
    for (const char* t : {"ConferenciaDocumentoItemSituacao", "ConferenciaDocumentoItem", "ConferenciaDocumento"})
        KyExecSQL(c, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// The summary dataset gets its fields before GerarResumo receives it and is dropped on return; the
// comparison looks only at the rows left in the tables.
void gerar(SqlConnection& c)
{
    TKyClientDataSet resumo;
    CriarCamposResumoConferencia(resumo);
    GerarResumo(c, c, 1, periodo(), resumo);
}

// The same rows the bare way: every document query read, then the checks, items and first
// situations sent as multi-row INSERTs in one transaction.
void multiInsert(SqlConnection& c)
{
    // tipo holds the index of the query the document came from, not the type id stored in the
    // table; the tipos array below translates it.
    struct Doc {
        int id, empresa, agencia, tipo;
        QDate data;
    };
    std::vector<Doc> docs;
    // One pass per document kind, with fresh binds each time, since ConsultaDocumentos supplies
    // the values that belong to its own SQL.
    for (int k = 0; k < kTiposDocumento; ++k) {
        SqlBinds binds;
        const QString sql = ConsultaDocumentos(TEspecieDocumento(k), periodo(), binds);
        auto q = KyOpenQuery(c, sql, binds);
        // The fields are looked up by name once per query; the references then read whichever row
        // the cursor stands on.
        const Field& id = q->FieldByName("Documento_Id");
        const Field& data = q->FieldByName("DataCompetencia");
        const Field& empresa = q->FieldByName("Empresa_Id");
        const Field& agencia = q->FieldByName("Agencia_Id");
        for (q->First(); !q->Eof(); q->Next())
            docs.push_back({id.AsInteger(), empresa.AsInteger(), agencia.AsInteger(), k, data.AsDateTime().toQDate()});
    }
    SqlTransaction tx(c);
    // Serves twice: first as the set of checks already queued, with 0 as a placeholder id, then as
    // the map from check to its real id.
    QHash<QString, int> conferencias;
    {
        KyMultiInsert checks(c, QStringLiteral("INSERT INTO ConferenciaDocumento (Empresa_Id, Seccionamento_Id,"
                                               " DataCompetencia, Situacao)"));
        for (const Doc& d : docs) {
            // The key joins company, agency and Julian day: company 10, agency 2 on 2 June 2031
            // gives "10|2|2463020". The two later places that build it must use the same format,
            // or items would get check id 0.
            const QString chave = QStringLiteral("%1|%2|%3").arg(d.empresa).arg(d.agencia).arg(d.data.toJulianDay());
            if (conferencias.contains(chave))
                continue;
            conferencias.insert(chave, 0);
            checks.Add({d.empresa, d.agencia, KyInsertValue(Variant(TDateTime::fromQDate(d.data)), ftDate),
                        QStringLiteral("Pendente")});
        }
        // The queued checks must be in the table before the SELECT below reads their ids back.
        checks.Send();
    }
    // Reads the whole table without a filter, which is right only because the caller emptied it
    // first.
    auto q = KyOpenQuery(c, QStringLiteral("SELECT Id, Empresa_Id, Seccionamento_Id, DataCompetencia"
                                           " FROM ConferenciaDocumento"));
    for (q->First(); !q->Eof(); q->Next())
        conferencias[QStringLiteral("%1|%2|%3")
                         .arg(q->FieldByName("Empresa_Id").AsInteger())
                         .arg(q->FieldByName("Seccionamento_Id").AsInteger())
                         .arg(q->FieldByName("DataCompetencia").AsDateTime().toQDate().toJulianDay())] =
            q->FieldByName("Id").AsInteger();
    // Indexed by query number: the first five kinds store 1 to 5, while the sixth, index 5, stores
    // 7.
    static const int tipos[kTiposDocumento] = {1, 2, 3, 4, 5, 7};
    {
        KyMultiInsert itens(c, QStringLiteral("INSERT INTO ConferenciaDocumentoItem (ConferenciaDocumento_Id,"
                                              " Referencia_Id, Ocorrencia, ConferenciaDocumentoTipo_Id,"
                                              " Referencia_Descricao)"));
        // Each document becomes one item. Ocorrencia is 1 only for index 5, the last query, and 0
        // for the other kinds.
        for (const Doc& d : docs)
            itens.Add(
                {conferencias.value(QStringLiteral("%1|%2|%3").arg(d.empresa).arg(d.agencia).arg(d.data.toJulianDay())),
                 d.id, d.tipo == 5 ? 1 : 0, tipos[d.tipo], TextoTipo(TEspecieDocumento(d.tipo))});
        itens.Send();
    }
    // Adds one situation per item found in the table, so it has to follow itens.Send() and relies
    // on the table having started empty.
    KyExecSQL(c, QStringLiteral("INSERT INTO ConferenciaDocumentoItemSituacao (ConferenciaDocumentoItem_Id,"
                                " Usuario_Id, Situacao) SELECT Id, 1, 'Pendente' FROM ConferenciaDocumentoItem"));
    tx.commit();
}

// Packs the three row counts into one text, such as "300 30000 30000", so two runs can be compared
// with a single string comparison.
QString contagens(SqlConnection& c)
{
    return KyScalar(c, QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM ConferenciaDocumento), ' ',"
                                      " (SELECT COUNT(*) FROM ConferenciaDocumentoItem), ' ',"
                                      " (SELECT COUNT(*) FROM ConferenciaDocumentoItemSituacao))"))
        .toString();
}

void BM_GerarResumo(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state) {
        // Emptying the tables is kept off the clock, yet must happen in every iteration so that
        // each generation starts without existing checks.
        state.PauseTiming();
        esvaziar(c);
        state.ResumeTiming();
        gerar(c);
    }
}

void BM_MultiInsert_Conferencias(benchmark::State& state)
{
    SqlConnection& c = benchConnection();
    for (auto _ : state) {
        state.PauseTiming();
        // Same untimed reset as on the program's side, so both write into empty tables.
        esvaziar(c);
        state.ResumeTiming();
        multiInsert(c);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so this has to be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    preparar();
    SqlConnection& c = benchConnection();
    gerar(c);
    const QString programa = contagens(c);
    // Without this the second writer would add to the first one's rows and the counts could not
    // match.
    esvaziar(c);
    multiInsert(c);
    const QString bare = contagens(c);
    // Equal counts alone would also accept two empty results, hence the demand for 30,000 items
    // and 30,000 situations.
    if (programa != bare || !programa.endsWith(QStringLiteral(" 30000 30000"))) {
        std::fprintf(stderr, "the generation wrote %s, the multi-row inserts %s\n", qPrintable(programa),
                     qPrintable(bare));
        return 1;
    }
    const BenchPair pares[] = {{"BM_GerarResumo", BM_GerarResumo, "BM_MultiInsert_Conferencias",
                                BM_MultiInsert_Conferencias,
                                "document check of 30,000 documents: %.0f ms, %.2fx of the multi-row inserts"
                                " (goal: within 3x)\n"}};
    runPairs(pares);
    return 0;
}
