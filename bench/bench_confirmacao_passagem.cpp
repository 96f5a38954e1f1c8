// The ticket confirmation, each measure against bare statements over Connector/C in the same run:
// the benefit-seat rules of one free elderly marking on a departure holding 1,000 tickets against
// one bare COUNT of its gratuities; the write-out of 50 seats of one departure in one transaction
// against the bare statements storing the same rows.
#include "BenchSupport.h"
#include "GravacaoConfirmacaoBench.h"
#include "ModuloBench.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "RegrasMarcacao.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// ---- The benefit-seat rules

constexpr int PassagensPartida = 1000;

// Porto Velho (agency, session and boarding), Ji-Paraná and Ariquemes (alighting) in RO; the
// parameters the rules read; the departure of line 09701 on 2030-03-11 08:00 with its 1,000
// tickets: one free elderly, some young partial and cancelled ones, the rest ordinary.
void prepararRegras()
{
    QStringList sql = {
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9701, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9701, 'RO', 'Rondônia', 9701)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (9701, 'Porto Velho', 9701, -60),"
                       " (9702, 'Ji-Paraná', 9701, -60), (9703, 'Ariquemes', 9701, -60)"),
        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (9701, '9701', 'Porto Velho',"
            " 9701), (9702, '9702', 'Ji-Paraná', 9702), (9703, '9703', 'Ariquemes', 9703)"),
        QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida) VALUES (9701, 1, 'Normal',"
                       " '2030-03-11', '08:00')"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, Saida, HorInic, Viagem, HorPart,
                                       Poltrona, TipoBilh, Tarifa, SitBilh)
            SELECT '00016', '     BENCH', '    1', LPAD(seq, 10, '0'), '09701', '1', '2030-03-11', '08:00:00',
                   '2030-03-11', '09:00:00', LPAD(1 + seq % 46, 2, '0'),
                   CASE WHEN seq = 1 THEN '11' WHEN seq % 100 = 0 THEN '10' ELSE '01' END,
                   IF(seq = 1, 0, 80), IF(seq % 7 = 0, 'C', 'N')
              FROM seq_1_to_%1)")
            .arg(PassagensPartida),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50"),
    };
    for (const auto& [nome, valor] :
         std::vector<std::pair<const char*, const char*>>{{"MaxAtrasoConfirmarPassagem", "30"},
                                                          {"MinAntConfPasIdosoDeficiente", "180"},
                                                          {"MaxAntConfPasIdosoDeficiente", "2880"},
                                                          {"BloqueioInternacionalPorLinha", ""},
                                                          {"BloqueioInternacionalPorAgencia", "N"}})
        sql << QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('%1', '%2')")
                   .arg(QLatin1String(nome), QLatin1String(valor));
    KyTestDb::instance().exec(sql);
}

TMarcacaoPoltrona marcacaoIdoso()
{
    TMarcacaoPoltrona d;
    d.Sentido = QStringLiteral("Ida");
    d.Linha_Codigo = QStringLiteral("09701");
    d.Categoria_Codigo = QStringLiteral("01");
    d.DataHoraSaida = TDateTime::fromDateTime(2030, 3, 11, 8, 0);
    d.DataHoraInicial = d.DataHoraSaida;
    d.DataHoraViagem = TDateTime::fromDateTime(2030, 3, 11, 9, 0);
    d.Empresa_Codigo = QStringLiteral("00016");
    d.Viagem_Id = 9701;
    d.PoltronaEspecialIdoso = 2;
    d.PoltronaEspecialJovem = 2;
    d.PoltronaEspecialIdosoIdent = QStringLiteral("03\n04");
    d.QtdPoltronaIdosoIdentDisp = 2;
    d.PoltronaSelecionada = 4;
    d.Embarque_Codigo = QStringLiteral("9701");
    d.Desembarque_Codigo = QStringLiteral("9703");
    d.PoltronasLivres = 10;
    return d;
}

TEstadoConfirmacao estadoIdoso()
{
    TEstadoConfirmacao e;
    e.ConfirmarTipo = ctConfirmacao;
    e.TipoBilhete = QStringLiteral("Idoso gratuito");
    e.Empresa_Codigo = QStringLiteral("00016");
    e.Modelo = QStringLiteral("M1");
    e.Serie = QStringLiteral("1");
    e.Agencia_Codigo = QStringLiteral("9701");
    return e;
}

void BM_RegrasMarcacao_Sistema(benchmark::State& state)
{
    const TMarcacaoPoltrona d = marcacaoIdoso();
    const TEstadoConfirmacao e = estadoIdoso();
    for (auto _ : state)
        benchmark::DoNotOptimize(TRegrasMarcacao::ConsHorarioMarcarPoltrona(d, e));
}

void BM_RegrasMarcacao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFetch(m, R"(
            SELECT COUNT(*)
              FROM RoDaz.MVDQA50
             WHERE CodLin = '09701' AND Sentido = '1' AND Saida = '2030-03-11' AND HorInic = '08:00:00'
               AND SitBilh = 'N' AND Viagem IS NOT NULL AND Poltrona > '00'
               AND ((TipoBilh IN ('06', '10', '11', '16', '26') AND Tarifa = 0)
                    OR (TipoBilh IN ('10', '18') AND Tarifa > 0)))"));
    mysql_close(m);
}

// ---- The program

// One measure of the program and its bare counterpart, with the goal the ratio line states.
const BenchPair Pares[] = {
    {"BM_RegrasMarcacao_Sistema", BM_RegrasMarcacao_Sistema, "BM_RegrasMarcacao_Bare", BM_RegrasMarcacao_Bare,
     "Benefit-seat rules of one free elderly marking on a departure of 1,000 tickets: %.2f ms, %.2fx one bare"
     " COUNT of its gratuities (goal: within 2x, under 100 ms)\n"},
    {"BM_GravacaoConfirmacao_Sistema", gravacaoBench::BM_GravacaoConfirmacao_Sistema, "BM_GravacaoConfirmacao_Bare",
     gravacaoBench::BM_GravacaoConfirmacao_Bare,
     "Confirmation write-out of 50 seats of one departure in one transaction: %.2f ms, %.2fx the bare statements"
     " storing the same rows (goal: within 2x, under 3 s)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararRegras();
    gravacaoBench::prepararGravacao();
    TDM dm;
    conectarModuloBench(dm);
    // The server's clock stands at 2030-03-10 12:00 for the program's connection: Porto Velho's
    // 11:00, inside the elderly window of the departure.
    dm.Connection.ExecuteDirect(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2030-03-10 12:00:00')"));
    TKySession& s = GetSession();
    s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("9701"));
    s.SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("9701"));
    // Within the quota and the window by the rules themselves, not by a right.
    for (const char* a :
         {"actPermitirMarcarPoltronaIdosoGratuitoAcimaLimite", "actMarcarPassagemIdosoDeficienteForaPrazo"})
        DM->ActionList.Action(QString::fromLatin1(a))->setEnabled(false);
    try {
        TRegrasMarcacao::ConsHorarioMarcarPoltrona(marcacaoIdoso(), estadoIdoso());
    } catch (const Exception& e) {
        std::fprintf(stderr, "the measured marking is refused: %s\n", e.message().toUtf8().constData());
        return 1;
    }

    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
