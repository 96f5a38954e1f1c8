// The reservation's save: 50 seats of one departure reserved for a tele-sale voucher line in one
// transaction (sale and seat checks, the fare, the series and number, older reservations looked
// up, the reservation row, the hold deleted, the log, the caller's link to the voucher line, the
// discounts and the voucher line's passenger), against the bare statements over Connector/C that
// store the same rows in one transaction. Both sides roll back at the end of each run, so every
// run writes the same rows.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "GravacaoConfirmacaoBench.h"
#include "ModuloBench.h"
#include "KyTestDescontos.h"

#include "DataModule.h"
#include "GravacaoReserva.h"
#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ReservaPoltrona.h"
#include "uMotoresVendaTS.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using gravacaoBench::Categoria;
using gravacaoBench::Poltronas;

// The departure and holds of the confirmation's measure, its fares (manual fares of both vehicle
// types for B001-B012 under one authority, a 10 % effective discount on the line), and the
// tele-sale voucher 901 with its line 902.
void prepararReserva()
{
    gravacaoBench::prepararGravacao();
    // Parents go in before the rows that refer to them: the authority before its vehicle types,
    // those before the prefixes, and the fares last. The two fares are 80 for vehicle type 1 and
    // 95 for type 2, so the 10 % discount is worth 8.00 and 9.50, the amounts the bare side writes
    // as literals.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (901, 'ANTT')"),
        QStringLiteral("UPDATE Linha SET PoderConcedente_Id = 901 WHERE Codigo = 'B0001'"),
        QStringLiteral(
            "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (901, 901, 1),"
            " (902, 901, 2)"),
        QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES"
                       " (901, 1, 901, 'B1-01'), (902, 1, 902, 'B1-02')"),
        QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima) VALUES"
                       " (901, 901, '2024-01-01', 0)"),
        QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
                       " Position) VALUES (901, 1, 1, 12, 1)"),
        QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
                       " ValorIdaReferencial) VALUES (901, 901, 901, 80, 84), (901, 902, 901, 95, 100)"),
        QStringLiteral("INSERT INTO Desconto (Id, Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem)"
                       " VALUES (901, 'PROMO', 10, 'Efetivo', 1, 'Cheia', 'PROMOCAO')"),
        QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) VALUES (901, 1)"),
        QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo) VALUES (901, '901', 'Televenda')"),
        QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade) VALUES (902, 901, 50)"),
    });
    KyFrequenciaVendaDescontos();
}

// The window's 50 rows, each on its seat's hold.
std::unique_ptr<TKyClientDataSet> Reservas()
{
    // The fields are created before the first Append, since the rows are filled by field name.
    auto ds = std::make_unique<TKyClientDataSet>();
    CriarCamposReserva(*ds);
    const auto q =
        KyOpenQuery(DM->Connection, QStringLiteral("SELECT Poltrona, Id FROM RoDaz.MVDQA90 WHERE CodLin = 'B0001'"));
    // Seat to hold Id, read in one query instead of one for each seat. A seat with no hold would
    // get 0 from value() further down.
    QHash<int, int> semaforos;
    for (q->First(); !q->Eof(); q->Next())
        semaforos.insert(q->FieldAt(0).AsInteger(), q->FieldAt(1).AsInteger());
    // The departure and the trip share this one moment, 2031-05-05 06:00, which the rows carry as
    // a date, as a time and as both together.
    const TDateTime saida = TDateTime::fromDateTime(2031, 5, 5, 6, 0);
    for (int p : Poltronas()) {
        ds->Append();
        const auto s = [&](const char* nome, const QString& v) { ds->FieldByName(nome).setAsString(v); };
        const auto d = [&](const char* nome, TDateTime v) { ds->FieldByName(nome).setAsDateTime(v); };
        ds->FieldByName("Viagem_Id").setAsInteger(1);
        s("Empresa_Codigo", QStringLiteral("00009"));
        s("Linha_Codigo", QStringLiteral("B0001"));
        s("Linha_Descricao", QStringLiteral("Parada 1 x Parada 12"));
        s("Sentido", QStringLiteral("Ida"));
        s("Categoria_Codigo", Categoria(p));
        for (const char* c : {"Origem_Codigo", "Embarque_Codigo"})
            s(c, QStringLiteral("B001"));
        for (const char* c : {"Destino_Codigo", "Desembarque_Codigo"})
            s(c, QStringLiteral("B012"));
        d("DataSaida", saida.datePart());
        d("HoraSaida", saida.timePart());
        d("DataHoraSaida", saida);
        d("DataViagem", saida.datePart());
        d("HoraViagem", saida.timePart());
        d("DataHoraViagem", saida);
        ds->FieldByName("Poltrona").setAsInteger(p);
        // The save deletes the hold it finds by this Id, so it must be the Id of this very seat's
        // hold.
        ds->FieldByName("Semaforo_Id").setAsInteger(semaforos.value(p));
        s("Passageiro_Nome", QStringLiteral("ANA SOUZA"));
        s("Passageiro_Telefone", QStringLiteral("41 3333-4444"));
        s("Passageiro_OrgaoExpedidor", QStringLiteral("RG"));
        s("Passageiro_Identidade", QStringLiteral("12.345.678-9"));
        ds->Post();
    }
    return ds;
}

// The state that goes with the rows of Reservas: its stops are the same B001 and B012, and its
// voucher number is that of the Alp row inserted in the preparation. The four stops of Itinerario
// are given by position.
TEstadoReserva Estado()
{
    TEstadoReserva e;
    e.AlpTelevenda = true;
    e.NumAlpTelevenda = 901;
    e.Agencia = QStringLiteral("B001");
    e.Horario_Id = 1;
    e.Itinerario = {QStringLiteral("B001"), QStringLiteral("B012"), QStringLiteral("B001"), QStringLiteral("B012")};
    e.PodeSobreporReserva = false;
    return e;
}

// One save of the 50 rows, linked to the voucher line as its screen does; the rows written.
std::size_t Gravar(TKyClientDataSet& linhas)
{
    // The save gets two callbacks: one settles the reservation's expiry and the other links each
    // reservation to the voucher line.
    const TResultadoReserva r = TGravacaoReserva().Gravar(
        linhas, Estado(),
        [](const TExpiracaoReserva& l, TDateTime& v) {
            // Takes the latest moment allowed as the expiry and returns true to go on, so nobody
            // has to be asked.
            v = l.MaxDataHora;
            return true;
        },
        [](int id, int, const QString&, const QString&) {
            // Runs on the same connection as the save, so the link belongs to the same transaction
            // and goes away with its rollback. 902 is the voucher line of the preparation.
            KyExecSQL(DM->Connection,
                      QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (902, :Id)"),
                      {{"Id", id}});
        });
    return r.Reservas.size();
}

void BM_GravacaoReserva_Sistema(benchmark::State& state)
{
    // Registered before the first save, outside the timed loop.
    RegistrarServicosMotoresVenda();
    const gravacaoBench::SessaoGravacao sessao;
    // Built once and used again by each run. This works because the rollback brings the deleted
    // holds back under the same Ids that these rows carry.
    const auto linhas = Reservas();
    // Answers OK to the messages the save may show, so that none waits for a user in the middle of
    // a run.
    KyMessageResponder respostas([](KyMessage&) { return mrOk; });
    for (auto _ : state) {
        // The run's own transaction: the save's guard joins it, and it is rolled back.
        DM->Connection.StartTransaction();
        // A save that wrote fewer rows would be faster and would spoil the comparison, so the
        // benchmark is marked as failed instead.
        if (Gravar(*linhas) != 50)
            state.SkipWithError("not every seat was written");
        DM->Connection.Rollback();
    }
}

// The same rows through prepared statements: per seat the departure's trip, the seat routine, the
// sale-restriction routine, the discount search, the stretch's fare, the series routine, the older
// reservations, the row, the hold, the log, the link, the discounts already on the ticket, the
// discount receipt and its item; the voucher line's passenger once.
void BM_GravacaoReserva_Bare(benchmark::State& state)
{
    // The statements are prepared once, before the loop, so the runs pay for executing them and
    // not for parsing them. The exceptions are the four that read a routine's answer table,
    // prepared during the first seat.
    MYSQL* m = bareConnect("qbx");
    Bare viagem(m,
                "SELECT Viagem.Id FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id JOIN Linha ON Linha.Id ="
                " Horario.Linha_Id WHERE Linha.Codigo = ? AND Horario.Sentido = 'Ida' AND Viagem.DataSaida = ? AND"
                " Viagem.HoraSaida = ? AND NOT EXISTS(SELECT 1 FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id ="
                " Viagem.Id)");
    // The parameters are the seat and its hold's Id. A CALL also returns a status result that must
    // be read before the connection takes another statement; the routines are run with runAll and
    // the plain statements with run.
    Bare verificar(
        m, "CALL Proc_VerificarPoltrona('B001', 'Z09', 'B0001', '2031-05-05', '06:00', 'Ida', 'B001', 'B012', ?,"
           " 0, NULL, ?)");
    std::unique_ptr<Bare> mensagem; // the routine's answer table exists once it has run
    // The itinerary row narrows the search to the two manual fares, and the vehicle type's
    // category picks one of them.
    Bare tarifa(m, "SELECT TarifaManual.ValorIda FROM TarifaManual JOIN PrefixoLinha ON PrefixoLinha.Id ="
                   " TarifaManual.PrefixoLinha_Id JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id ="
                   " PrefixoLinha.VeiculoPoderConcedente_Id JOIN TipoVeiculo ON TipoVeiculo.Id ="
                   " VeiculoPoderConcedente.TipoVeiculo_Id WHERE TarifaManual.ItinerarioLinha_Id = 901 AND"
                   " TipoVeiculo.CategoriaZVD = ?");
    Bare restricao(m, "CALL Proc_VerificarRestricao(1, 1, '2031-05-05', 'B001', 'B012', 'B001', 'B012', ?,"
                      " 'Agência')");
    std::unique_ptr<Bare> restricaoLida;
    // The first parameter is 1 for seats up to 12 and 2 for the others, and the second is the seat
    // number.
    Bare descontoBusca(m, "CALL Proc_ConsDesconto('Efetivo', CURRENT_DATE, '2031-05-05', 'B0001', '2031-05-05',"
                          " '06:00', 'Ida', 'B001', 'B012', 'B001', 'B012', 'B001', ?, 2, ?, 0, 0, 0, 0, '')");
    std::unique_ptr<Bare> descontoLido;
    Bare serie(m, "CALL Proc_CalcularSerieBilhete('B001', '00009', 'RESERVA')");
    // The left join keeps an item whose discount row is gone, and the last column tells whether
    // that row exists. FOR UPDATE locks what is read until the run's rollback.
    Bare descontosDoBilhete(
        m, "SELECT DescontoItem.Id, DescontoItem.Desconto_Id, DescontoItem.Tipo, DescontoItem.ValorDesconto,"
           " DescontoItem.DataCaixa, Desconto.Id IS NOT NULL FROM RoDaz.DescontoItem LEFT JOIN RoDaz.Desconto ON"
           " Desconto.Id = DescontoItem.Desconto_Id WHERE DescontoItem.Empresa = '00009' AND DescontoItem.Modelo ="
           " 'RESERVA' AND DescontoItem.Serie = ? AND DescontoItem.Bilhete = ? ORDER BY DescontoItem.Id FOR UPDATE");
    std::unique_ptr<Bare> serieLida;
    // The new reservation meets every other condition here, so it is left out by LAST_INSERT_ID().
    // That value is the connection's latest generated Id, so this must run after the reservation's
    // insert and before the log, link and discount inserts, which may replace it.
    Bare anteriores(m, "SELECT Id FROM RoDaz.MVDQA50 WHERE CodLin = 'B0001' AND Saida = '2031-05-05' AND HorInic ="
                       " '06:00' AND Sentido = '1' AND CodEmb = 'B001' AND Desemb = 'B012' AND Poltrona = ? AND"
                       " TipoBilh = '04' AND SitBilh = 'N' AND Id <> LAST_INSERT_ID() FOR UPDATE");
    // The parameters are series, number, category, seat and fare, in that order. The model is
    // padded on the left to ten characters here, while the discount item below stores it unpadded.
    Bare reserva(m,
                 "INSERT INTO RoDaz.MVDQA50 SET Codigo = '00009', Empresa = '00009', Modelo = '   RESERVA', Serie = ?,"
                 " Bilhete = ?, CodLin = 'B0001', Linha = 'B0001', Saida = '2031-05-05', HorInic = '06:00',"
                 " Viagem = '2031-05-05', HorPart = '06:00', Sentido = '1', Categ = ?, Poltrona = ?, CodOrig = 'B001',"
                 " CodDes = 'B012', CodEmb = 'B001', Desemb = 'B012', Tarifa = ?, Seguro = 0, TaxaEmb = 0, Pedagio = 0,"
                 " Balsa = 0, ExcBag = 0, Desconto = 0, CodAgExt = 'B001', Operador = 'Z09', TipoBilh = '04',"
                 " SitBilh = 'N', NomePass = 'ANA SOUZA', NumDoc = '12.345.678-9', OrgExp = 'RG',"
                 " Fone = '41 3333-4444', Venda = '2031-05-01', Hora = '10:00', NumAlp = 901");
    Bare semaforo(m, "DELETE FROM RoDaz.MVDQA90 WHERE Id = ?");
    Bare log(m, "INSERT INTO LogSistema SET Usuario_Id = 1, DataOperacao = CURRENT_DATE, HoraOperacao = CURRENT_TIME,"
                " Sistema = 'QBX', Operacao = 'Confirmação de reserva', Texto = ?, Mensagem = '', Atualizado = 1");
    Bare vinculo(m, "INSERT INTO AlpPassagemReserva SET AlpPassagem_Id = 902, MVDQA50_Id = ?");
    Bare desconto(m, "INSERT INTO RoDaz.Desconto SET Agencia = 'B001', UsuarioZVD = 'Z09', Nome = 'ANA SOUZA',"
                     " DataGravacao = '2031-05-01', HoraGravacao = '10:00', ReciboManual = 1");
    // The parameters are the discount receipt's Id, the series, the number and the amount.
    Bare descontoItem(
        m, "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
           " VALUES (?, '00009', 'RESERVA', ?, ?, 'Efetivo', ?)");
    Bare passageiro(
        m, "INSERT INTO AlpPassagemPassageiro SET AlpPassagem_Id = 902, CPF = '12.345.678-9', Nome = 'ANA SOUZA'");
    std::vector<std::pair<int, int>> seats; // seat, hold
    {
        // Read once, before the timing starts. The Ids stay good for all runs, as each rollback
        // restores the deleted holds.
        mysql_query(m, "SELECT Poltrona, Id FROM RoDaz.MVDQA90 WHERE CodLin = 'B0001' ORDER BY Poltrona");
        MYSQL_RES* res = mysql_store_result(m);
        while (MYSQL_ROW row = mysql_fetch_row(res))
            seats.emplace_back(std::atoi(row[0]), std::atoi(row[1]));
        mysql_free_result(res);
    }
    // One fixed text serves all seats, so the runs spend no time putting it together.
    const std::string texto =
        "Operação.....: Confirmação de reserva (Tramela ZoriDiruvi)\r\nSeccionamento: B001 - Parada 1"
        "\r\nUsuário......: Z09 - Agente\r\nData e hora..: 01/05/2031 10:00:00 (Servidor)\r\n"
        "Linha........: B0001\r\nDescrição....: Parada 1 x Parada 12\r\nData saída...: 05/05/2031\r\n"
        "Hora saída...: 06:00\r\nData expirar.: 05/05/2031\r\nHora expirar.: 06:00";
    for (auto _ : state) {
        mysql_query(m, "START TRANSACTION");
        // The passenger belongs to the voucher line and not to a seat, so this flag lets its
        // insert through only for the first seat of each run.
        bool primeiro = true;
        for (const auto& [poltrona, hold] : seats) {
            char seat[4];
            // The row's seat column and the search for older reservations take two digits, while
            // the routines take the plain number: seat 5 goes as 05 to the former and as 5 to the
            // latter.
            std::snprintf(seat, sizeof seat, "%02d", poltrona);
            // Seats 1 to 12 are of category 01 and the rest of 02. The same limit chooses the
            // vehicle type for the discount search and the discount's amount below, so the three
            // must change together.
            const char* categoria = poltrona <= 12 ? "01" : "02";
            viagem.run({"B0001", "2031-05-05", "06:00"});
            verificar.runAll({std::to_string(poltrona), std::to_string(hold)});
            if (!mensagem)
                mensagem = std::make_unique<Bare>(m, "SELECT Mensagem FROM Proc_VerificarPoltrona");
            // An empty message means that the seat was accepted; any text is a refusal and fails
            // the benchmark.
            if (!mensagem->run({}).at(0).empty())
                state.SkipWithError("seat refused");
            restricao.runAll({std::to_string(poltrona)});
            if (!restricaoLida)
                restricaoLida =
                    std::make_unique<Bare>(m, "SELECT BloquearAproveitamento, Mensagem FROM Proc_VerificarRestricao");
            // The answer is read for the cost of reading it and then dropped, as is the discount
            // search's answer below; neither changes what is written.
            restricaoLida->run({});
            descontoBusca.runAll({poltrona <= 12 ? "1" : "2", std::to_string(poltrona)});
            if (!descontoLido)
                descontoLido = std::make_unique<Bare>(
                    m, "SELECT Desconto_Id, Desconto_Descricao, Desconto_Percentagem, Desconto_TipoTarifa,"
                       " Desconto_MsgPassagem, Desconto_MsgVigencia, Desconto_ValorLiquido, Desconto_ValorCheio,"
                       " Desconto_ValorTarifa, Desconto_Progressivo, Desconto_VendaCasada FROM Proc_ConsDesconto");
            descontoLido->run({});
            // The fare stays as the text the server sent and goes unchanged into the reservation's
            // row.
            const std::string valor = tarifa.run({categoria}).at(0);
            serie.runAll({});
            if (!serieLida)
                serieLida = std::make_unique<Bare>(m, "SELECT Serie, Bilhete FROM Proc_CalcularSerieBilhete");
            // Kept for the rest of the seat's turn: the reservation, the lookup of its discounts
            // and the discount item must all carry the same series and number.
            const std::vector<std::string> chave = serieLida->run({});
            reserva.run({chave.at(0), chave.at(1), categoria, seat, valor});
            // Taken at once, because the statements that follow replace the connection's last
            // insert Id and the link needs this one.
            const std::string id = std::to_string(mysql_insert_id(m));
            anteriores.run({seat});
            semaforo.run({std::to_string(hold)});
            log.run({texto});
            vinculo.run({id});
            descontosDoBilhete.run({chave.at(0), chave.at(1)});
            desconto.run({});
            // Here the last insert Id is that of the discount receipt just written, so nothing may
            // run between the two. The amount is 10 % of the fare: 8.00 of 80 or 9.50 of 95.
            descontoItem.run(
                {std::to_string(mysql_insert_id(m)), chave.at(0), chave.at(1), poltrona <= 12 ? "8.00" : "9.50"});
            if (primeiro)
                passageiro.run({});
            primeiro = false;
        }
        // Removes the rows written and restores the holds, so the next run starts from the same 50
        // seats.
        mysql_query(m, "ROLLBACK");
    }
    mysql_close(m);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so this must be set
    // before that; it lets the program run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararReserva();
    TDM dm;
    // Has to precede the check and the benchmarks, whose rows, saves and links go through
    // DM->Connection.
    conectarModuloBench(dm);
    // The check below saves before any benchmark has run, so the services are needed here already.
    RegistrarServicosMotoresVenda();
    {
        // The measured save goes through and prices the seats before anything is timed.
        const gravacaoBench::SessaoGravacao sessao;
        const auto linhas = Reservas();
        // The function passed returns an empty text when the save is right and a description of
        // what it found otherwise. A failed check ends the program with 1 before any timing.
        if (!conferirGravacao(DM->Connection, "save", [&linhas]() -> std::string {
                const std::size_t n = Gravar(*linhas);
                // Goes back to the first row, whose fare and discount were filled in by the save
                // and are read next.
                linhas->First();
                const Currency tarifa = linhas->FieldByName("Tarifa").AsCurrency();
                const Currency efetivo = linhas->FieldByName("DescontoEfetivo").AsCurrency();
                // Counted on the connection that saved, which sees its own rows even before a
                // commit.
                const int descontos =
                    KyScalar(DM->Connection, QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem WHERE"
                                                            " Modelo = 'RESERVA' AND Tipo = 'Efetivo'"))
                        .toInt();
                const auto reais = [](const char* v) { return *Currency::parse(std::string_view(v)); };
                // The expected result is 50 rows, one effective discount for each, and a first
                // seat at 80 less 8, which is 10 % of it.
                if (n == 50 && tarifa == reais("80") && efetivo == reais("8") && descontos == 50)
                    return {};
                return QStringLiteral("wrote %1 rows, %2 discounts, first fare %3 less %4")
                    .arg(n)
                    .arg(descontos)
                    .arg(tarifa.toString(), efetivo.toString())
                    .toStdString();
            }))
            return 1;
    }

    // Each side is named and paired with its function; the text's two numbers are the save's
    // milliseconds and its ratio to the bare side.
    const BenchPair par[] = {
        {"BM_GravacaoReserva_Sistema", BM_GravacaoReserva_Sistema, "BM_GravacaoReserva_Bare", BM_GravacaoReserva_Bare,
         "Reservation save of 50 seats of a voucher line in one transaction: %.2f ms, %.2fx the bare statements"
         " storing the same rows (goal: within 2x, under 3 s)\n"},
    };
    runPairs(par);
    KyTestDb::shutdown();
    return 0;
}
