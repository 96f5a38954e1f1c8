// The booked-ticket report over a year of the operator's volume (VolumeDemonstrativos.h, with its
// sales), its lines federal with a state line each whose itineraries join the first stop to the
// other stops of its state, so that every same-state ticket looks its state line up: "Totalização"
// and "Passagens" for one day and for one month of sale dates, as the form loads them, against the
// same SELECTs fetched bare over Connector/C, in one run; goal: each within 2x of its bare fetch.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "ListaPassagemMarcada.h"
#include "ModuloBench.h"
#include "TotalPassagemMarcada.h"
#include "VolumeDemonstrativos.h"

#include <QApplication>

#include <cstdio>

namespace {

using namespace volumeDemonstrativos;

// Sales of 2030-03-09 (the trips of the 12th), and of March 2030.
TParametrosPassagemMarcada Periodo(bool Mes)
{
    TParametrosPassagemMarcada p;
    p.Principal.DataVendaInicial = TDateTime::fromQDate(QDate(2030, 3, Mes ? 1 : 9));
    p.Principal.DataVendaFinal = TDateTime::fromQDate(QDate(2030, 3, Mes ? 31 : 9));
    return p;
}

void GerarMarcadas()
{
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'SUL')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
        QStringLiteral("UPDATE UF SET PaisRegiao_Id = 1"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (5, 'ANTT'), (6, 'DER')"),
        QStringLiteral("UPDATE Linha SET PoderConcedente_Id = 5, Sentido = 'Norte'"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo, PoderConcedente_Id, Sentido) SELECT 1000 + Id, CONCAT('E', LPAD(Id, 4, '0')), 1, 1, 5,"
                       " 'Rodoviário', 6, 'Norte' FROM Linha WHERE Id <= %1")
            .arg(Linhas),
        QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) SELECT Id, 1000 + Id FROM Linha"
                       " WHERE Id <= %1")
            .arg(Linhas),
        // The stops of the first stop's state (1 to 5), each from the first.
        QStringLiteral("INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id)"
                       " SELECT 1000 + l.Id, 1, s.seq FROM Linha l, seq_2_to_5 s WHERE l.Id <= %1 ORDER BY l.Id, s.seq")
            .arg(Linhas),
        QStringLiteral("ANALYZE TABLE Linha, EstaduaisLinha, ItinerarioLinha, UF, PaisRegiao, Regiao"),
    });
}

int FLinhas[4] = {};

void Totalizacao(benchmark::State& state, bool Mes)
{
    const TParametrosPassagemMarcada p = Periodo(Mes);
    TKyClientDataSet total;
    for (auto _ : state) {
        TotalizarPassagemMarcada(DM->ConnectionLeitura, p, total);
        FLinhas[Mes ? 1 : 0] = total.RecordCount();
    }
}

void Passagens(benchmark::State& state, bool Mes)
{
    const TParametrosPassagemMarcada p = Periodo(Mes);
    TKyClientDataSet lista;
    for (auto _ : state)
        FLinhas[Mes ? 3 : 2] = CarregarPassagensMarcadas(DM->ConnectionLeitura, p, lista);
}

void Nua(benchmark::State& state, const TConsultaRel& c)
{
    MYSQL* m = bareConnect("qbx");
    const std::string sql = comLiterais(m, c.Sql, c.Binds);
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, sql.c_str()));
    mysql_close(m);
}

void BM_Totalizacao_Dia(benchmark::State& s)
{
    Totalizacao(s, false);
}
void BM_Totalizacao_Dia_Nua(benchmark::State& s)
{
    Nua(s, SqlTotalPassagemMarcada(Periodo(false)));
}
void BM_Totalizacao_Mes(benchmark::State& s)
{
    Totalizacao(s, true);
}
void BM_Totalizacao_Mes_Nua(benchmark::State& s)
{
    Nua(s, SqlTotalPassagemMarcada(Periodo(true)));
}
void BM_Passagens_Dia(benchmark::State& s)
{
    Passagens(s, false);
}
void BM_Passagens_Dia_Nua(benchmark::State& s)
{
    Nua(s, SqlPassagensMarcadas(Periodo(false)));
}
void BM_Passagens_Mes(benchmark::State& s)
{
    Passagens(s, true);
}
void BM_Passagens_Mes_Nua(benchmark::State& s)
{
    Nua(s, SqlPassagensMarcadas(Periodo(true)));
}

// Both sides read the same rows before either is timed: the totals are the statement's rows and
// "TOTAL GERAL", the tickets list the statement's rows.
bool MesmasLinhas()
{
    MYSQL* m = bareConnect("qbx");
    bool iguais = true;
    for (const bool Mes : {false, true}) {
        const TParametrosPassagemMarcada p = Periodo(Mes);
        TKyClientDataSet total;
        TotalizarPassagemMarcada(DM->ConnectionLeitura, p, total);
        const TConsultaRel t = SqlTotalPassagemMarcada(p);
        const long long totais = bareResult(m, comLiterais(m, t.Sql, t.Binds)).rows;
        TKyClientDataSet lista;
        const int passagens = CarregarPassagensMarcadas(DM->ConnectionLeitura, p, lista);
        const TConsultaRel l = SqlPassagensMarcadas(p);
        const long long nuas = bareResult(m, comLiterais(m, l.Sql, l.Binds)).rows;
        if (totais <= 0 || total.RecordCount() != totais + 1 || nuas <= 0 || passagens != nuas) {
            std::fprintf(stderr, "%s: totals %d rows against %lld bare, tickets %d against %lld bare\n",
                         Mes ? "one month" : "one day", total.RecordCount(), totais, passagens, nuas);
            iguais = false;
        }
    }
    mysql_close(m);
    return iguais;
}

// The plan's access to the ticket table: the key it reads and the rows it expects.
void Plano(const char* Nome, const TConsultaRel& c)
{
    auto q = KyOpenQuery(benchConnection(), QStringLiteral("EXPLAIN ") + c.Sql, c.Binds);
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName("table").AsString() == QLatin1String("P"))
            std::printf("%s: the ticket table read by %s through key %s, %s rows expected\n", Nome,
                        q->FieldByName("type").AsString().toUtf8().constData(),
                        q->FieldByName("key").AsString().toUtf8().constData(),
                        q->FieldByName("rows").AsString().toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    scaleBufferPool();
    Gerar(true);
    GerarVendas();
    GerarMarcadas();
    TDM dm;
    conectarModuloBench(dm);
    Plano("Totalização, one month", SqlTotalPassagemMarcada(Periodo(true)));
    Plano("Passagens, one month", SqlPassagensMarcadas(Periodo(true)));
    if (!MesmasLinhas()) {
        KyTestDb::shutdown();
        return 1;
    }
    const BenchPair pares[] = {
        {"BM_Totalizacao_Dia", &BM_Totalizacao_Dia, "BM_Totalizacao_Dia_Nua", &BM_Totalizacao_Dia_Nua,
         "Totalização, one day: %.1f ms, %.2fx the bare fetch (goal: within 2x)\n"},
        {"BM_Totalizacao_Mes", &BM_Totalizacao_Mes, "BM_Totalizacao_Mes_Nua", &BM_Totalizacao_Mes_Nua,
         "Totalização, one month: %.1f ms, %.2fx the bare fetch (goal: within 2x)\n"},
        {"BM_Passagens_Dia", &BM_Passagens_Dia, "BM_Passagens_Dia_Nua", &BM_Passagens_Dia_Nua,
         "Passagens, one day: %.1f ms, %.2fx the bare fetch (goal: within 2x)\n"},
        {"BM_Passagens_Mes", &BM_Passagens_Mes, "BM_Passagens_Mes_Nua", &BM_Passagens_Mes_Nua,
         "Passagens, one month: %.1f ms, %.2fx the bare fetch (goal: within 2x)\n"},
    };
    runPairs(pares);
    std::printf("Rows: totals of a day %d and of a month %d, tickets of a day %d and of a month %d\n", FLinhas[0],
                FLinhas[1], FLinhas[2], FLinhas[3]);
    KyTestDb::shutdown();
    return 0;
}
