// The ticket transfer's write against bare statements over Connector/C in the same run: a batch of
// 10 consecutive tickets of the demo's tomorrow departure of line 00100 (Curitiba to Joinville)
// moved to 10 seats the clerk holds, one of them under an open reservation, each ticket locked and
// read again, its seat checked, its minimum fare computed, the reservation substituted, the row
// rewritten, its history written and its hold deleted, in one transaction that is rolled back.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "KyMarcacaoPoltronaTS.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "TransferenciaPassagem.h"
#include "uMotoresVendaTS.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Tickets in the batch. Both seat arrays have this length, and the expected seats and number
// ranges in Conferir are literals that must change with it.
constexpr int Lote = 10;
// The ticket numbers run from here without gaps and are stored with ten digits, 0000960001 to
// 0000960010.
constexpr int PrimeiroBilhete = 960001;
// The tickets' seats and the seats they move to (32 under the open reservation).
const int Antigas[Lote] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Matched by index with the old seats, so the first ticket goes from 2 to 32. No new seat is also
// an old one, which means no ticket has to wait for another to leave its place.
const int Novas[Lote] = {32, 33, 34, 36, 37, 38, 39, 41, 42, 43};

// The database's tomorrow as ISO text, set in main before the runs and pasted into the bare
// statements.
std::string amanha;
// Ids of the clerk's holds, in the order of Novas. Main fills it, and both sides then read it by
// ticket index.
std::vector<int> semaforos;

// Adds the ten sold tickets and the open reservation on top of the demo data, so the demo has to
// be loaded first.
void prepararLote()
{
    QStringList sql;
    // Modelo and Serie are stored padded with spaces on the left to ten and five characters, and
    // the bare statements must repeat that padding to find the rows. The number is zero-filled to
    // ten digits.
    for (int i = 0; i < Lote; ++i)
        sql << QStringLiteral(
                   "INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, Linha, "
                   "CodOrig,"
                   " CodDes, CodEmb, Desemb, Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin,"
                   " TipoBilh, Categ, Tarifa, NomePass, Operador, SitBilh) VALUES ('00001', '00001', '       BPR',"
                   " '    1', '%1', '0011', '00100', '00100', '0011', '0014', '0011', '0014', '1', CURRENT_DATE, "
                   "'09:30',"
                   " DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '08:55',"
                   " %2, '1', '01', '03', 150, 'PASSAGEIRO %3', '000003', 'N')")
                   .arg(PrimeiroBilhete + i, 10, 10, QLatin1Char('0'))
                   .arg(Antigas[i])
                   .arg(i + 1);
    // The reservation on seat 32, with TipoBilh 04 and SitBilh N, the values the bare search for
    // open reservations looks for. Its number, 0000969999, lies outside the batch, so it doesn't
    // appear among the seats Conferir lists.
    sql << QStringLiteral(
        "INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, Linha, CodOrig, CodDes,"
        " CodEmb, Desemb, Sentido, Venda, Viagem, Saida, HorInic, HorPart, Poltrona, TipLin, TipoBilh, Categ, Tarifa,"
        " NomePass, SitBilh) VALUES ('00001', '00001', '   RESERVA', '99999', '0000969999', '0011', '00100', '00100',"
        " '0011', '0014', '0011', '0014', '1', CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY),"
        " DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '07:00', '08:55', 32, '1', '04', '03', 96.40, 'RESERVA BENCH', 'N')");
    KyTestDb::instance().exec(sql);
}

// Takes the date from the server, as the seeded rows do, so a client clock in another time zone
// can't shift the departure. It needs DM to be connected.
TDateTime Amanha(int Hora, int Minuto)
{
    const TDateTime d =
        KyScalar(DM->Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)")).toDateTime();
    return TDateTime::fromQDateTime(QDateTime(d.toQDate(), QTime(Hora, Minuto)));
}

// Describes the whole batch as one request. It reads semaforos by index, so it may be called only
// after main has placed the holds.
transferenciaPassagem::TTransferencia Transferencia()
{
    transferenciaPassagem::TTransferencia t;
    t.Empresa = QStringLiteral("00001");
    t.Modelo = QStringLiteral("BPR");
    t.Serie = QStringLiteral("1");
    t.AlterarPoltrona = true;
    // The times follow the seeded rows: 07:00 is their HorInic, the trip's departure, and 08:55
    // their HorPart at the boarding stop.
    t.Partida = {.Empresa_Codigo = QStringLiteral("00001"),
                 .Linha_Codigo = QStringLiteral("00100"),
                 .Linha_Descricao = DM->Linha_Descricao(QStringLiteral("00100")),
                 .Sentido = QStringLiteral("Ida"),
                 .Categoria_Codigo = QStringLiteral("03"),
                 .DataHoraSaida = Amanha(7, 0),
                 .DataHoraViagem = Amanha(8, 55),
                 .Origem_Codigo = QStringLiteral("0011"),
                 .Destino_Codigo = QStringLiteral("0014"),
                 .Embarque_Codigo = QStringLiteral("0011"),
                 .Desembarque_Codigo = QStringLiteral("0014"),
                 .Agencia_Codigo = QStringLiteral("0011"),
                 .DataViagem = Amanha(0, 0),
                 .Passagem_Id = 0,
                 .PodeSobreporReserva = true};
    for (int i = 0; i < Lote; ++i)
        t.Passagens.push_back(
            {.Id = 0, .Bilhete = PrimeiroBilhete + i, .Poltrona = Novas[i], .Semaforo_Id = semaforos[i]});
    return t;
}

// The seats the batch took, in ticket order, and the substituted reservations.
std::string Conferir(SqlConnection& c)
{
    // Ordered by ticket number, so the text also proves that each ticket got its own seat and not
    // just that the ten seats are taken.
    const QString poltronas =
        KyScalar(
            c, QStringLiteral("SELECT GROUP_CONCAT(Poltrona ORDER BY Bilhete) FROM RoDaz.MVDQA50 WHERE Codigo = '00001'"
                              " AND Bilhete BETWEEN '0000960001' AND '0000960010'"))
            .toString();
    const int substituidas =
        KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Bilhete = '0000969999' AND SitBilh = 'S'"))
            .toInt();
    // The range ends at the reservation's number and so covers its history too: ten tickets and
    // one reservation make the eleven entries expected below.
    const int historicos = KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63 WHERE cCodigo = '00001' AND "
                                                      "cBilhet BETWEEN '0000960001' AND '0000969999'"))
                               .toInt();
    // An empty answer means the write is right; any other text is the description of what it left.
    if (poltronas != QStringLiteral("32,33,34,36,37,38,39,41,42,43") || substituidas != 1 || historicos != Lote + 1)
        return "left the seats " + poltronas.toStdString() + ", " + std::to_string(substituidas)
               + " reservations substituted and " + std::to_string(historicos) + " history texts";
    return {};
}

void BM_TransferenciaPassagem_Sistema(benchmark::State& state)
{
    // Built once, outside the timing. It remains valid for every iteration because the rollback
    // brings back the tickets and the holds it names.
    const transferenciaPassagem::TTransferencia t = Transferencia();
    for (auto _ : state) {
        // The run's own transaction: the write's guard joins it, and it is rolled back.
        DM->Connection.StartTransaction();
        transferenciaPassagem::TTransferenciaPassagem().Transferir(t);
        // Restores the old seats, the open reservation and the deleted holds. Otherwise the second
        // iteration would find the batch already moved.
        DM->Connection.Rollback();
    }
}

void BM_TransferenciaPassagem_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // The two ids are looked up before the loop and pasted into the CALL texts, so their cost is
    // not measured.
    const std::string tipoVeiculo = bareResult(m, "SELECT Id FROM TipoVeiculo WHERE CategoriaZVD = '03'").first;
    const std::string funcionario =
        bareResult(m, "SELECT Pessoa_Id FROM PessoaFuncionario WHERE CodigoZVD = '000003'").first;
    const std::string a = amanha;
    Bare verificar(m, ("CALL Proc_VerificarPoltrona('0011', '000003', '00100', '" + a
                       + "', '07:00', 'Ida', '0011', '0014', ?, 1, NULL, ?)")
                          .c_str());
    // Left empty until the first call has run, because it selects from the result table of that
    // routine. It is then kept for the remaining tickets.
    std::unique_ptr<Bare> mensagem;
    // FOR UPDATE keeps the ticket locked from this read until the rollback, as a real transfer
    // would need before rewriting it.
    Bare ler(m,
             "SELECT Id, CodLin, Sentido, CodEmb, Desemb, TipoBilh, Categ, Poltrona, Saida, HorInic, Viagem, HorPart,"
             " Venda, Tarifa, (SELECT L.UF_Id FROM Seccionamento S JOIN Localidade L ON L.Id = S.Localidade_Id"
             " WHERE S.Codigo = CodEmb) FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPR'"
             " AND Serie = '    1' AND Bilhete = ? FOR UPDATE");
    Bare reservas(m, ("SELECT Id FROM RoDaz.MVDQA50 WHERE TipoBilh = '04' AND SitBilh = 'N' AND CodLin = '00100'"
                      " AND Saida = '"
                      + a
                      + "' AND HorInic = '07:00' AND Sentido = '1' AND CodEmb = '0011'"
                        " AND Desemb = '0014' AND Poltrona = ? FOR UPDATE")
                         .c_str());
    Bare substituir(m, "UPDATE RoDaz.MVDQA50 SET SitBilh = 'S' WHERE Id = ?");
    Bare tarifa(
        m, ("CALL Proc_ConsTarifa('00100', '0011', '0014', '0011', '0014', " + tipoVeiculo + ", CURRENT_DATE, 1, 0)")
               .c_str());
    std::unique_ptr<Bare> tarifaLida;
    Bare desconto(m, ("CALL Proc_ConsDesconto('Efetivo', CURRENT_DATE, '" + a + "', '00100', '" + a
                      + "', '07:00', 'Ida', '0011', '0014', '0011', '0014', '0011', " + tipoVeiculo + ", " + funcionario
                      + ", ?, 150, 0, 0, 0, NULL)")
                         .c_str());
    Bare concedidos(m, "SELECT IFNULL(SUM(ValorDesconto), 0) FROM RoDaz.DescontoItem WHERE Empresa = '00001'"
                       " AND Modelo = 'BPR' AND Serie = '1' AND Bilhete = ? AND Tipo <> 'Autorizado'");
    // cOrdem is text, so it is cast to a number for the maximum; compared as text, 9 would come
    // after 10.
    Bare ordem(m, "SELECT MAX(CAST(cOrdem AS UNSIGNED)) FROM RoDaz.MZVDA63 WHERE cCodigo = '00001'"
                  " AND cMod = ? AND cSerie = ? AND cBilhet = ? FOR UPDATE");
    Bare historico(m, "INSERT INTO RoDaz.MZVDA63 SET cCodigo = '00001', cMod = ?, cSerie = ?, cBilhet = ?,"
                      " cOrdem = LPAD(?, 2, '0'), mOp = ?");
    Bare reescrever(m, ("UPDATE RoDaz.MVDQA50 SET Empresa = '00001', CodLin = '00100', Linha = '00100', Sentido = '1',"
                        " Categ = '03', Saida = '"
                        + a + "', HorInic = '07:00', Viagem = '" + a
                        + "', HorPart = '08:55', CodOrig = '0011', CodDes = '0014', CodEmb = '0011', Desemb = '0014',"
                          " Poltrona = ?, OperConf = '000003' WHERE Id = ?")
                           .c_str());
    Bare semaforo(m, "DELETE FROM RoDaz.MVDQA90 WHERE Id = ?");
    // A fixed text stands for the history entry, so the bare side pays for storing one but not for
    // composing it.
    const std::string texto = "Operação.....: Transferência (Tramela ZoriDiruvi)\r\nSeccionamento: 0011 - RODOVIÁRIA"
                              " DE CURITIBA\r\nUsuário......: 000003 - CARLA\r\nData e hora..: (Servidor)\r\n  DE";
    for (auto _ : state) {
        mysql_query(m, "START TRANSACTION");
        for (int i = 0; i < Lote; ++i) {
            char bilhete[16];
            std::snprintf(bilhete, sizeof bilhete, "%010d", PrimeiroBilhete + i);
            const std::string poltrona = std::to_string(Novas[i]);
            // The hold's id goes along with the seat, since every new seat is already held by this
            // same clerk.
            verificar.runAll({poltrona, std::to_string(semaforos[i])});
            if (!mensagem)
                mensagem = std::make_unique<Bare>(m, "SELECT Mensagem FROM Proc_VerificarPoltrona");
            // An empty message means the seat may be taken.
            if (!mensagem->run({}).at(0).empty())
                state.SkipWithError("seat refused");
            const std::string id = ler.run({bilhete}).at(0);
            char doisDigitos[4];
            // The search compares the seat with two-digit text, so a seat 5 would be sent as 05;
            // the new seats all have two digits already.
            std::snprintf(doisDigitos, sizeof doisDigitos, "%02d", Novas[i]);
            // Of the new seats only 32 has an open reservation, so this branch runs for the first
            // ticket of each batch and is passed over for the other nine.
            if (const std::vector<std::string> r = reservas.run({doisDigitos}); !r.empty()) {
                substituir.run({r.at(0)});
                const std::string n = ordem.run({"   RESERVA", "99999", "0000969999"}).at(0);
                // With no earlier entry the number read is 0, so the order becomes 1 and LPAD
                // stores it as 01.
                historico.run({"   RESERVA", "99999", "0000969999", std::to_string(std::atoi(n.c_str()) + 1), texto});
            }
            tarifa.runAll({});
            if (!tarifaLida)
                tarifaLida = std::make_unique<Bare>(m, "SELECT Tarifa, DescontoRecurso FROM Proc_ConsTarifa");
            // The fare, the discount and the sum already granted are read and dropped. The update
            // below doesn't write them; they are here for the work of the minimum fare.
            tarifaLida->run({});
            desconto.runAll({poltrona});
            concedidos.run({bilhete});
            const std::string n = ordem.run({"       BPR", "    1", bilhete}).at(0);
            historico.run({"       BPR", "    1", bilhete, std::to_string(std::atoi(n.c_str()) + 1), texto});
            reescrever.run({poltrona, id});
            // Deletes the hold of the seat the ticket has just taken. The rollback brings it back
            // for the next iteration.
            semaforo.run({std::to_string(semaforos[i])});
        }
        mysql_query(m, "ROLLBACK");
    }
    mysql_close(m);
}

// The program comes first, so the text shows its time and then how many times the bare side's time
// that is.
const BenchPair Pares[] = {
    {"BM_TransferenciaPassagem_Sistema", BM_TransferenciaPassagem_Sistema, "BM_TransferenciaPassagem_Bare",
     BM_TransferenciaPassagem_Bare,
     "Transfer of a batch of 10 consecutive tickets in one transaction: %.2f ms, %.2fx the bare statements doing"
     " the same (goal: within 3x)\n"},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    // The order matters from here on: demo data, then the batch, then the connection and the
    // session, and last the holds, which depend on all of them.
    KyTestDb::instance().loadDemo();
    prepararLote();
    TDM dm;
    conectarModuloBench(dm);
    RegistrarServicosMotoresVenda();
    TKySession& s = GetSession();
    // The agency 0011 and the employee 000003 are the ones the bare statements pass as literals
    // and the ones the holds below are made for.
    for (auto [nome, valor] :
         {std::pair{"Usuario_Id", "1"}, std::pair{"Seccionamento_Codigo", "0011"},
          std::pair{"Seccionamento_Nome", "RODOVIÁRIA DE CURITIBA"}, std::pair{"Funcionario_CodigoZVD", "000003"},
          std::pair{"Funcionario_NomeUsual", "CARLA"}})
        s.SetAsString(QString::fromLatin1(nome), QString::fromUtf8(valor));
    amanha = KyScalar(dm.Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)"))
                 .toDateTime()
                 .toQDate()
                 .toString(Qt::ISODate)
                 .toStdString();
    // The clerk's holds of the new seats, kept through the run (each write is rolled back).
    for (int poltrona : Novas) {
        TKyMarcacaoPoltrona h;
        h.Connection = &dm.Connection;
        h.Agencia = QStringLiteral("0011");
        h.Agente = QStringLiteral("000003");
        h.Linha = QStringLiteral("00100");
        h.DataSaida = Amanha(0, 0);
        h.HoraSaida = TDateTime::fromTime(7, 0);
        h.Sentido = QStringLiteral("Ida");
        h.Origem = QStringLiteral("0011");
        h.Destino = QStringLiteral("0014");
        h.Embarque = h.Origem;
        h.Desembarque = h.Destino;
        h.Poltrona = poltrona;
        // Seat 32 lies under the open reservation, and this allows its hold to be placed all the
        // same.
        h.PodeSobreporReserva = true;
        h.DataViagem = Amanha(0, 0);
        h.HoraViagem = TDateTime::fromTime(8, 55);
        h.Marcar();
        // The id is taken after Marcar, which places the hold.
        semaforos.push_back(h.Semaforo_Id());
    }
    // Makes one transfer and checks its rows before anything is timed. When Conferir returns a
    // description, the program ends with code 1 and no measurement.
    if (!conferirGravacao(dm.Connection, "transfer", [] {
            transferenciaPassagem::TTransferenciaPassagem().Transferir(Transferencia());
            return Conferir(DM->Connection);
        }))
        return 1;
    runPairs(Pares);
    KyTestDb::shutdown();
    return 0;
}
