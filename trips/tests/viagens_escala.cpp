// The crew and vehicle scale's engine on the small network of the trip tests: the trip filter and
// query with its counts and kilometres sold, the stretch and arrival-locality tests of a driver,
// the cancellations (one per row, also from two workstations at once), the pair and the printed
// table.

#include "ClientDataSet.h"
#include "EscalaViagem.h"
#include "Exception.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "viagens_apoio.h"

#include <QThread>

#include <latch>
#include <thread>

namespace viagens {
namespace viagensEscala {

using namespace escala;

// Runs the call and hands back the message of the Exception it threw, or an empty string when it
// returned normally, so an empty result stands for success. Other exception types pass through.
// The two-connection tests also run it inside their threads, where an exception that got out would
// end the whole process.
QString ErroEscala(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

// Each test starts from one confirmed trip of today with four stops and three employees. The tests
// reach its stops through `item`, by section code, and add drivers, vehicles, situations or a
// second trip on the same schedule.
class EscalaTeste : public ViagemTeste {
protected:
    // Ids of the schedule and of today's trip, set by SetUp. Tests pass `horario` to Viagem again
    // when they need another trip of the same schedule.
    int horario = 0;
    int viagem = 0;
    // The trip's stops by section code: 0001 at 0, 0003 at 10, 0004 at 60, 0002 at 120 minutes.
    QHash<QString, int> item;

    void SetUp() override
    {
        // The base fixture comes first: the rows below refer to the network it lays down.
        ViagemTeste::SetUp();
        // The three people differ in just what the driver rules look at: 11 is an own driver with
        // a CPF, 12 is outsourced with a CPF, 13 is an own driver whose CPF is NULL.
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES"
                            " (11, 'Fisica', 'ZZ ANA', 'ANA', 1), (12, 'Fisica', 'ZZ BETO', 'BETO', 1),"
                            " (13, 'Fisica', 'ZZ CAIO', 'CAIO', 1)"),
             QStringLiteral(
                 "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, Ativo, MotoristaEscala,"
                 " MotoristaTerceirizado) VALUES (11, '11', 1, 1, 0), (12, '12', 1, 1, 1), (13, '13', 1, 1, 0)"),
             QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (11, '111'), (12, '222'), (13, NULL)")});
        horario = Horario();
        viagem = Viagem(horario, QStringLiteral("CURRENT_DATE"));
        // Only this trip is confirmed; the extra trips that tests add stay as Viagem leaves them.
        Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :V"), {{"V", viagem}});
        item = Paradas(viagem);
    }

    // Writes the four stops for trip `v` and returns their ViagemItem ids by section code. The
    // codes do not rise along the route: 0002 is the last stop, so 0004 to 0002 runs forwards and
    // 0002 to 0004 backwards. Tests adding a second trip drop the result, and `item` keeps
    // pointing at the main one.
    QHash<QString, int> Paradas(int v)
    {
        QHash<QString, int> r;
        const struct {
            int complemento, tempo;
            const char* codigo;
        } paradas[] = {{1, 0, "0001"}, {2, 10, "0003"}, {3, 60, "0004"}, {4, 120, "0002"}};
        for (const auto& p : paradas) {
            Exec(QStringLiteral(
                     "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, :C, :T)"),
                 {{"V", v}, {"C", p.complemento}, {"T", p.tempo}});
            // The id has to be read right after its own insert; the next pass of the loop replaces
            // it.
            r.insert(QString::fromLatin1(p.codigo), UltimoId());
        }
        return r;
    }

    // Puts a driver on a stretch of the main trip by a plain insert, past the engine's own tests,
    // so that a test can build any starting state, overlaps included. Returns the ViagemMotorista
    // id that the cancellations need. A code missing from `item` would bind 0 as the stop.
    int Motorista(const char* origem, const char* destino, int pessoa = 11, const char* tipo = "Ponte")
    {
        Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino,"
                            " Pessoa_Id_Motorista, Tipo) VALUES (:O, :D, :P, :T)"),
             {{"O", item.value(QLatin1String(origem))},
              {"D", item.value(QLatin1String(destino))},
              {"P", pessoa},
              {"T", QString::fromLatin1(tipo)}});
        return UltimoId();
    }

    // A filter with both dates set to today and all else at its default. The trip is dated by the
    // server's CURRENT_DATE and the filter by the client, so both must be on the same day.
    static TFiltroEscala Hoje()
    {
        TFiltroEscala f;
        f.DataSaidaInicial = f.DataSaidaFinal = TDateTime::today();
        return f;
    }
};

// The drivers a trip may take: no outsourced driver on a road line, and a CPF unless the trip's
// first vehicle (cancelled or not) is outsourced.
TEST_F(EscalaTeste, MotoristasElegiveis)
{
    // FiltroMotorista returns a bare condition, so the query around it has to supply the tables it
    // names. PessoaFisica is joined from the left to keep a person without such a row in play and
    // leave the CPF decision to the condition.
    const auto elegiveis = [this](const char* tipo) {
        return Lista(
            QStringLiteral("SELECT Pessoa.Id FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id ="
                           " Pessoa.Id LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id WHERE"
                           " Pessoa.eFuncionario AND ")
            + FiltroMotorista(C(), viagem, QString::fromUtf8(tipo)) + QStringLiteral(" ORDER BY Pessoa.Id"));
    };
    // 12 falls out as outsourced and 13 for want of a CPF. The upper-case type gets the road rule
    // just as "Rodoviário" does below.
    EXPECT_EQ(elegiveis("RODOVIÁRIO"), QStringLiteral("11"));
    // Off the road line the outsourced 12 is let in, while 13 is still held back by the CPF.
    EXPECT_EQ(elegiveis("Fretamento"), QStringLiteral("11|12"));
    Exec(QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Pessoa_Id_Empresa, Terceirizado) VALUES (1, 101, 1, 1),"
                        " (2, 102, 1, 0)"));
    // The own vehicle is inserted first but joins at 0004; the outsourced one is inserted second
    // and joins at 0001. The first vehicle is therefore the one at the earliest stop, not the one
    // with the lowest id.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:A, 2), (:B, 1)"),
         {{"A", item.value(QStringLiteral("0004"))}, {"B", item.value(QStringLiteral("0001"))}});
    // After an insert of two rows the server reports the id of the first, so adding 1 gives the
    // second row, the outsourced vehicle at 0001.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id, Usuario_Id, DataCancel) VALUES (:U, 7,"
                        " CURRENT_DATE)"),
         {{"U", UltimoId() + 1}});
    // The first vehicle is outsourced, and its cancellation does not change that, so 13 gets in
    // without a CPF. 12 stays out because the type is again the road one.
    EXPECT_EQ(elegiveis("Rodoviário"), QStringLiteral("11|13"));
    // The conductor filter takes no trip: 13 is refused for the missing CPF even though this
    // trip's first vehicle is outsourced, and being outsourced does not bar 12.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT Pessoa.Id FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id ="
                             " Pessoa.Id LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id WHERE"
                             " Pessoa.eFuncionario AND ")
              + FiltroCobrador() + QStringLiteral(" ORDER BY Pessoa.Id")),
        QStringLiteral("11|12"));
}

// Each selection value gives its condition with its values bound, never pasted.
TEST_F(EscalaTeste, FiltroLigaOsValores)
{
    // `montar` changes a filter that starts at its defaults, so the expected text holds what the
    // case sets plus what the defaults give. `binds` counts the values bound, which shows that
    // they did not go into the text.
    struct Caso {
        const char* nome;
        std::function<void(TFiltroEscala&)> montar;
        QString sql;
        int binds;
    };
    const Caso casos[] = {
        {"datas", [](TFiltroEscala& f) { f = Hoje(); },
         QStringLiteral("Viagem.DataSaida >= :DataSaidaInicial AND Viagem.DataSaida <= :DataSaidaFinal AND "
                        "Viagem.Tipo <> 'Deslocamento'"),
         2},
        {"vizo",
         [](TFiltroEscala& f) {
             // Equal ends still give two conditions and two values, not one equality. With no
             // dates set, no date condition appears.
             f.VizoViagemInicial = 5;
             f.VizoViagemFinal = 5;
         },
         QStringLiteral("Viagem.VizoViagem >= :VizoViagemInicial AND Viagem.VizoViagem <= :VizoViagemFinal AND "
                        "Viagem.Tipo <> 'Deslocamento'"),
         2},
        {"tipos",
         [](TFiltroEscala& f) {
             // A cleared flag adds a condition that shuts its kind out. With Direta and
             // Intermediaria both cleared the two conditions contradict each other, so no trip can
             // match. Setting Deslocamento removes the condition that the default filter carries.
             f.Direta = f.Intermediaria = f.Normal = false;
             f.Deslocamento = true;
         },
         QStringLiteral("Viagem.Intermediaria AND (NOT Viagem.Intermediaria) AND Viagem.Tipo <> 'Normal'"), 0},
        {"listas",
         [](TFiltroEscala& f) {
             // Each list element gets a numbered placeholder of its own: two lines and one state
             // make three bound values. The lists left empty add nothing.
             f.Deslocamento = true;
             f.Linha = {1, 2};
             f.UFDestino = {3};
         },
         QStringLiteral("Linha.Id IN (:Linha0, :Linha1) AND UFDestino.Id IN (:UFDestino0)"), 3},
    };
    for (const Caso& c : casos) {
        TFiltroEscala f;
        c.montar(f);
        const TCondicao r = MontarFiltro(f);
        // The text is compared whole, so the order of the conditions and the placeholder names are
        // part of what is checked.
        EXPECT_EQ(r.Sql, c.sql) << c.nome;
        EXPECT_EQ(int(r.Binds.size()), c.binds) << c.nome;
    }
}

TEST_F(EscalaTeste, ConsultaRespeitaOFiltro)
{
    // The second trip differs from today's by its date and by the number 77 given below, so each
    // filter can single out one of the two.
    const int outra = Viagem(horario, QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)"), "08:00");
    Paradas(outra);
    Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 77 WHERE Id = :V"), {{"V", outra}});
    // Opens the trip query and collects the trip ids in the order it returns them.
    const auto ids = [](TFiltroEscala f) {
        auto q = AbrirViagens(C(), f);
        QList<int> r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("Viagem_Id").AsInteger();
        return r;
    };
    EXPECT_EQ(ids(Hoje()), QList<int>{viagem});
    TFiltroEscala vizo;
    // Without dates the number alone finds tomorrow's trip.
    vizo.VizoViagemInicial = vizo.VizoViagemFinal = 77;
    EXPECT_EQ(ids(vizo), QList<int>{outra});
    TFiltroEscala nenhum = Hoje();
    // This is the contradiction between the two flags again, now seen in the result: today's trip
    // matches the dates but not the kinds.
    nenhum.Direta = nenhum.Intermediaria = false;
    EXPECT_TRUE(ids(nenhum).isEmpty());
    TFiltroEscala linha;
    // A lower bound of zero is a real bound and not the absence of one. Both trips come from the
    // same schedule, yet today's, whose number this test never sets, is left out.
    linha.VizoViagemInicial = 0;
    linha.Linha = {kLinha};
    EXPECT_EQ(ids(linha), QList<int>{outra});
    linha.Linha = {kLinha + 50};
    EXPECT_TRUE(ids(linha).isEmpty());
    TFiltroEscala uma = Hoje();
    // The range covers both days and would let both trips through; the trip id narrows it to one.
    uma.DataSaidaFinal = TDateTime::today().addDays(1);
    uma.Viagem_Id = outra;
    EXPECT_EQ(ids(uma), QList<int>{outra});
}

// The trip query (and the print query, through the same condition) lists a trip by its newest
// situation only: none or normal lists it, a cancelled, blocked or concluded one leaves it out, an
// older cancellation does not.
TEST_F(EscalaTeste, ConsultasPelaSituacaoMaisRecente)
{
    // The situations are inserted from left to right, so the last of each list is the newest.
    const struct {
        QStringList situacoes;
        bool listada;
    } casos[] = {{{}, true},
                 {{QStringLiteral("Normal")}, true},
                 {{QStringLiteral("Cancelada")}, false},
                 {{QStringLiteral("Bloqueada")}, false},
                 {{QString::fromUtf8("Concluída")}, false},
                 {{QStringLiteral("Cancelada"), QStringLiteral("Normal")}, true},
                 {{QStringLiteral("Normal"), QStringLiteral("Bloqueada")}, false}};
    for (const auto& c : casos) {
        // The cases share one trip, so the rows of the case before have to go first or they would
        // still be part of its history.
        Exec(QStringLiteral("DELETE FROM ViagemSituacao WHERE Viagem_Id = :V"), {{"V", viagem}});
        // All these rows carry today's date, so the date alone cannot tell which is newest; the
        // order of insertion has to count.
        for (const QString& situacao : c.situacoes)
            Exec(QStringLiteral(
                     "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, :S, CURRENT_DATE)"),
                 {{"V", viagem}, {"S", situacao}});
        const QString nome = c.situacoes.join(u',');
        EXPECT_EQ(AbrirViagens(C(), Hoje())->RecordCount(), c.listada ? 1 : 0) << qPrintable(nome);
    }
}

// The trip's description is the line's ends in the schedule's direction, as the database's
// Func_ViagemDescricao gives it; a line whose company has two codes still lists its trip.
TEST_F(EscalaTeste, DescricaoDaViagemPeloSentido)
{
    const auto descricao = [] { return AbrirViagens(C(), Hoje())->FieldByName("Viagem_Descricao").AsString(); };
    for (const char* sentido : {"Ida", "Volta"}) {
        SCOPED_TRACE(sentido);
        // The direction belongs to the schedule, not to the trip, so changing it there turns the
        // description of a trip that already exists.
        Exec(QStringLiteral("UPDATE Horario SET Sentido = :S"), {{"S", QString::fromLatin1(sentido)}});
        // The query builds the text its own way, so it is held against the database function for
        // both directions.
        EXPECT_EQ(descricao(), Texto(QStringLiteral("SELECT Func_ViagemDescricao(:V)"), {{"V", viagem}}));
    }
    // The loop ends on "Volta", which puts the line's destination first.
    EXPECT_EQ(descricao(), QStringLiteral("DESTINO x ORIGEM"));
    // A second code for the line's company adds a matching row to PessoaEmpresa; it must neither
    // drop the trip nor alter its description.
    Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '02')"));
    EXPECT_EQ(descricao(), QStringLiteral("DESTINO x ORIGEM"));
}

TEST_F(EscalaTeste, ViagemOkPelasSituacoes)
{
    // The three flags fill the places that let a trip pass in spite of its situation: going by the
    // cases below, the first admits a cancelled trip, the second a blocked one and the third a
    // concluded one. The other arguments stay fixed.
    const auto ok = [this](const char* flags) {
        return Contar(QStringLiteral("SELECT Func_ViagemOk(%1, NULL, NULL, NULL, NULL, FALSE, %2, FALSE)")
                          .arg(viagem)
                          .arg(QLatin1String(flags)));
    };
    EXPECT_EQ(ok("FALSE, FALSE, FALSE"), 1) << "sem situação";
    // The order of these cases matters, since no row is deleted between them and the history
    // grows. In the last one older cancelled and blocked rows exist with their flags off, and the
    // result is still 1, because the newest row, "Concluída", is the one that decides.
    const struct {
        const char* situacao;
        const char* flags;
        int esperado;
    } casos[] = {{"Normal", "FALSE, FALSE, FALSE", 1},   {"Cancelada", "FALSE, FALSE, FALSE", 0},
                 {"Cancelada", "TRUE, FALSE, FALSE", 1}, {"Bloqueada", "TRUE, FALSE, FALSE", 0},
                 {"Bloqueada", "FALSE, TRUE, FALSE", 1}, {"Concluída", "TRUE, TRUE, FALSE", 0},
                 {"Concluída", "FALSE, FALSE, TRUE", 1}};
    for (const auto& c : casos) {
        Exec(QStringLiteral(
                 "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, :S, CURRENT_DATE)"),
             {{"V", viagem}, {"S", QString::fromUtf8(c.situacao)}});
        EXPECT_EQ(ok(c.flags), c.esperado) << c.situacao << " " << c.flags;
    }
    // An unknown trip is refused even with all three flags on.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT Func_ViagemOk(-1, NULL, NULL, NULL, NULL, FALSE, TRUE, TRUE, TRUE, FALSE)")), 0);
}

// The kilometres sold over the valid tickets only, a stretch the line does not carry measured on
// its state line; the seat count from the last vehicle with a seat map, else the trip's.
TEST_F(EscalaTeste, KmVendidoEReceita)
{
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                        " (9, '0009', 'ESTADUAL', 'Agência', 1)"),
         QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                        " Tipo) VALUES (2, '00200', 1, 1, 9, 'Rodoviário')"),
         QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (2, 'ZZ ESTADUAL')"),
         QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                        " (8, 2, 1, 0), (9, 2, 9, 30)"),
         QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (2, 2, 2)"),
         QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                        " KmTotal, TempoPercurso) VALUES (2, 8, 'Ida', 0, 0, 0), (2, 9, 'Ida', 30, 30, 30)"),
         QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (1, 2)"),
         QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ4'), (2, 'ZZ2')"),
         QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES (1, 1), (1, 2), (1, 3), (1, 4),"
                        " (2, 1), (2, 2)")});
    Exec(QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 1 WHERE Id = :V"), {{"V", viagem}});
    // Tickets 5 and 7 are open (no seat yet), 4 excess baggage, 6 cancelled: none of them counts.
    const char* const passagens[] = {
        "('1', 'A', '0001', '0002', '01', '01', 'N')", // 100 km
        "('2', 'A', '0001', '0004', '01', '02', 'N')", // 50 km
        "('3', 'A', '0001', '0009', '01', '03', 'N')", // 30 km on the state line
        "('4', 'A', '0001', '0002', '13', '04', 'N')", "('5', 'A', '0001', '0002', '01', NULL, 'N')",
        "('6', 'A', '0001', '0002', '01', '04', 'C')", "('7', 'A', '0001', '0002', '01', '', 'N')"};
    for (const char* p : passagens)
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Bilhete, Modelo, CodOrig, CodDes, TipoBilh, Poltrona, SitBilh,"
                            " Codigo, Serie, CodLin, Sentido, Saida, HorInic)"
                            " VALUES (%1, '01', '1', '00100', '1', CURRENT_DATE, '08:00')")
                 .arg(QString::fromLatin1(p).remove(QLatin1Char('(')).remove(QLatin1Char(')'))));
    auto q = AbrirViagens(C(), Hoje());
    // The joins to tickets, seats and state lines must not multiply the trip.
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("ViagemKmTotal").AsFloat(), 100.0);
    // The three tickets that count give 100 + 50 + 30 = 180 km.
    EXPECT_EQ(q->FieldByName("TotalReceitaKM").AsFloat(), 180.0);
    EXPECT_EQ(q->FieldByName("QtdPoltrona").AsInteger(), 4);
    // Four seats over the 100 km of the trip offer 400 km, and 180 of 400 is the 45 per cent
    // checked next.
    EXPECT_EQ(q->FieldByName("KmTotal").AsFloat(), 400.0);
    EXPECT_EQ(q->FieldByName("ReceitaPerc").AsFloat(), 45.0);

    // A cancelled vehicle still gives its seat map; an active one is the last vehicle.
    Exec(QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Pessoa_Id_Empresa, VizoPoltrona_Id) VALUES (1, 101, 1, 2),"
                        " (2, 102, 1, NULL)"));
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:A, 1), (:B, 2)"),
         {{"A", item.value(QStringLiteral("0001"))}, {"B", item.value(QStringLiteral("0004"))}});
    // The second inserted row is cancelled, which is vehicle 102 at stop 0004.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id, Usuario_Id, DataCancel) VALUES (:U, 7,"
                        " CURRENT_DATE)"),
         {{"U", UltimoId() + 1}});
    q = AbrirViagens(C(), Hoje());
    // 102 joins later but has no map, so the seats come from 101: two, in place of the trip's own
    // four. Being cancelled, 102 is neither counted nor named as the last vehicle.
    EXPECT_EQ(q->FieldByName("QtdPoltrona").AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("QtdVeiculo").AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("UltimoVeiculo").AsInteger(), 101);
}

TEST_F(EscalaTeste, TesteDoTrecho)
{
    // Of the three rows only this one, from minute 10 to 60, can clash. The "Deslocamento" row
    // covers the whole route, yet 0001 to 0004 passes below, so that kind is not counted.
    Motorista("0003", "0004");
    Motorista("0001", "0002", 12, "Deslocamento");
    const int cancelado = Motorista("0004", "0002");
    Exec(QStringLiteral("INSERT INTO ViagemMotoristaCancel (ViagemMotorista_Id, DataCancel, HoraCancel) VALUES (:M,"
                        " CURRENT_DATE, CURRENT_TIME)"),
         {{"M", cancelado}});
    // What decides is where the new stretch starts. A start at 10 meets the 10 to 60 already
    // taken; a stretch from 0 to 60 overlaps it and still passes; a start at 60 is free, as the
    // end stop does not belong to the stretch.
    const struct {
        const char *origem, *destino;
        bool conflito;
    } casos[] = {
        {"0003", "0004", true},  // the same stretch
        {"0003", "0002", true},  // starts where the other starts
        {"0001", "0004", false}, // ends inside the other
        {"0001", "0003", false}, // ends where the other starts
        {"0004", "0002", false}, // starts where the other ends; the cancelled row does not count
        {"0002", "0004", true},  // backwards
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConflitoTrecho(C(), viagem, QLatin1String(c.origem), QLatin1String(c.destino)), c.conflito)
            << c.origem << "-" << c.destino;
    // Backwards is refused on a trip without drivers too.
    const int vazia = Viagem(horario, QStringLiteral("CURRENT_DATE"), "10:00");
    // This trip has stops but no drivers, so a refusal can come from the direction alone: 0002 is
    // at minute 120 and 0001 at 0.
    Paradas(vazia);
    EXPECT_TRUE(ConflitoTrecho(C(), vazia, QStringLiteral("0002"), QStringLiteral("0001")));
    EXPECT_FALSE(ConflitoTrecho(C(), vazia, QStringLiteral("0001"), QStringLiteral("0002")));
}

// The last trip of the window arrived in DESTINO (locality 2); ORIGEM and MEIO lie in locality 1.
TEST_F(EscalaTeste, LocalidadeDaUltimaViagem)
{
    Motorista("0001", "0002");
    // Asks whether driver 11, about to start at `origem`, ended the last trip of the past `dias`
    // days in another locality. A value carries the arrival as "code - name"; no value means that
    // nothing stands against the start.
    const auto teste = [](const char* origem, int dias) {
        return LocalidadeAnteriorDiferente(C(), 11, QLatin1String(origem), dias);
    };
    EXPECT_EQ(teste("0001", 3), std::optional<QString>(QStringLiteral("0002 - DESTINO")));
    // Starting where the last trip ended gives no value, and the same empty answer covers an
    // unknown section and a driver without trips.
    EXPECT_EQ(teste("0002", 3), std::nullopt);
    EXPECT_EQ(teste("9999", 3), std::nullopt) << "secção desconhecida";
    EXPECT_EQ(LocalidadeAnteriorDiferente(C(), 12, QStringLiteral("0001"), 3), std::nullopt) << "sem viagem";
    // Five days back is outside a window of three and inside one of five, so the limit day itself
    // belongs to the window.
    Exec(QStringLiteral("UPDATE Viagem SET DataSaida = DATE_SUB(CURRENT_DATE, INTERVAL 5 DAY) WHERE Id = :V"),
         {{"V", viagem}});
    EXPECT_EQ(teste("0001", 3), std::nullopt) << "fora da janela";
    EXPECT_TRUE(teste("0001", 5).has_value());
    // This comes last because the cancellation hides the trip from the search, which would empty
    // the earlier checks as well.
    Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, 'Cancelada',"
                        " CURRENT_DATE)"),
         {{"V", viagem}});
    EXPECT_EQ(teste("0001", 5), std::nullopt) << "viagem cancelada";
}

TEST_F(EscalaTeste, DuplaQuemIniciaEHora)
{
    // Designated initialisers must keep the order in which the fields are declared. PorHora should
    // come out as the alternation "Hora", and Motorista2Inicia should put the second driver at the
    // wheel and the first at rest.
    TDupla d{.Viagem_Id = viagem,
             .ItemOrigem_Id = item.value(QStringLiteral("0001")),
             .ItemDestino_Id = item.value(QStringLiteral("0002")),
             .SeccOrigem_Codigo = QStringLiteral("0001"),
             .SeccDestino_Codigo = QStringLiteral("0002"),
             .Motorista1_Id = 11,
             .Motorista2_Id = 12,
             .PorHora = true,
             .Motorista2Inicia = true};
    // The ids come back in the order of the drivers, not of who starts.
    const auto [m1, m2] = GravarDupla(C(), d);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Pessoa_Id_Motorista, ' ', Tipo, ' ', Situacao, ' ', Alternancia)"
                                   " FROM ViagemMotorista ORDER BY Id")),
              QStringLiteral("11 Dupla Repouso Hora|12 Dupla Dirigindo Hora"));
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(ViagemMotorista1_Id, ' ', ViagemMotorista2_Id) FROM ViagemMotoristaDupla")),
        QStringLiteral("%1 %2").arg(m1).arg(m2));
    // The second member is asked for, since a lookup on the first column of the pair table alone
    // would miss it.
    EXPECT_TRUE(MembroDeDupla(C(), m2));

    // A conflicting pair writes nothing.
    d.Motorista1_Id = 13;
    // The stretch already carries the first pair, so the new one is refused although driver 13 is
    // free. The counts after it stay at two drivers and one pair, so no half of the new pair was
    // written.
    EXPECT_EQ(ErroEscala([&] { GravarDupla(C(), d); }), QString::fromUtf8(STrechoOcupado));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemMotorista")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemMotoristaDupla")), 1);
}

// A pair member's cancellation writes both rows with the same stop and reason; when the partner
// was cancelled meanwhile, nothing is written.
TEST_F(EscalaTeste, CancelamentoDeDupla)
{
    const int a = Motorista("0001", "0002", 11, "Dupla"), b = Motorista("0001", "0002", 12, "Dupla");
    Exec(QStringLiteral("INSERT INTO ViagemMotoristaDupla (ViagemMotorista1_Id, ViagemMotorista2_Id) VALUES (:A, :B)"),
         {{"A", a}, {"B", b}});
    // The cancellation takes effect from this stop on and not for the whole stretch.
    const int parcial = item.value(QStringLiteral("0004"));
    // The request goes through `b`, the second member, so the partner has to be found from that
    // side of the pair too.
    CancelarMotorista(C(), b, true, parcial, QStringLiteral("DOENTE"), kUsuario);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(ViagemMotorista_Id, ' ', Obs, ' ', Usuario_Id, ' ',"
                                   " ViagemItem_Id_DestinoCancel) FROM ViagemMotoristaCancel JOIN ViagemMotorista"
                                   " ON ViagemMotorista.Id = ViagemMotorista_Id ORDER BY ViagemMotorista_Id")),
              QStringLiteral("%1 DOENTE 7 %2|%3 DOENTE 7 %2").arg(a).arg(parcial).arg(b));
    // `a` was never named in the first request, yet it counts as cancelled now.
    EXPECT_EQ(ErroEscala([&] { CancelarMotorista(C(), a, false, parcial, QStringLiteral("X"), kUsuario); }),
              QString::fromUtf8(SJaCancelado));

    const int c = Motorista("0001", "0002", 11, "Dupla"), d = Motorista("0001", "0002", 12, "Dupla");
    Exec(QStringLiteral("INSERT INTO ViagemMotoristaDupla (ViagemMotorista1_Id, ViagemMotorista2_Id) VALUES (:A, :B)"),
         {{"A", c}, {"B", d}});
    // Only the partner is cancelled, by a plain insert, which stands for another workstation
    // getting there first.
    Exec(QStringLiteral("INSERT INTO ViagemMotoristaCancel (ViagemMotorista_Id, DataCancel, HoraCancel) VALUES (:M,"
                        " CURRENT_DATE, CURRENT_TIME)"),
         {{"M", d}});
    EXPECT_EQ(ErroEscala([&] { CancelarMotorista(C(), c, true, parcial, QStringLiteral("Y"), kUsuario); }),
              QString::fromUtf8(SJaCancelado));
    // `c` itself was still active. Neither its cancel row nor its stop of cancellation may remain,
    // so the refusal over the partner undoes the whole request.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemMotoristaCancel WHERE ViagemMotorista_Id = %1").arg(c)),
              0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemMotorista WHERE ViagemItem_Id_DestinoCancel IS NOT NULL"
                                    " AND Id = %1")
                         .arg(c)),
              0);
}

// Two workstations cancel one conductor at once: both pass the check, the second one's insert
// waits for the first and is refused by the unique key with the system's message.
TEST_F(EscalaTeste, CancelamentoUnicoEmDuasConexoes)
{
    Exec(QStringLiteral("INSERT INTO ViagemCobrador (ViagemItem_Id, Pessoa_Id_Cobrador) VALUES (:I, 13)"),
         {{"I", item.value(QStringLiteral("0001"))}});
    const int cobrador = UltimoId();
    // Locks act between sessions, so each workstation needs a connection of its own.
    auto primeira = KyTestDb::instance().connect();
    auto segunda = KyTestDb::instance().connect();
    // The transaction stays open after the first cancellation, so its row is not yet visible to
    // the second connection but already holds the unique key.
    SqlTransaction tx(*primeira);
    CancelarComMotivo(*primeira, TCancelavel::Cobrador, cobrador, QStringLiteral("PRIMEIRO"), kUsuario);
    QString erro;
    // The second request needs its own thread, since it blocks until the first transaction ends.
    std::thread outra([&] {
        erro = ErroEscala(
            [&] { CancelarComMotivo(*segunda, TCancelavel::Cobrador, cobrador, QStringLiteral("SEGUNDO"), kUsuario); });
    });
    // The pause gives the thread time to reach its insert. Were it slower than that, it would find
    // the committed row in the check and end with the same message.
    QThread::msleep(300);
    // The commit has to come before the join; the other way round, this thread would wait for one
    // that waits for its lock.
    tx.commit();
    outra.join();
    EXPECT_EQ(erro, QString::fromUtf8(SJaCancelado));
    EXPECT_EQ(Lista(QStringLiteral("SELECT Obs FROM ViagemCobradorCancel")), QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(
        ErroEscala([&] { CancelarComMotivo(C(), TCancelavel::Cobrador, cobrador, QStringLiteral("X"), kUsuario); }),
        QString::fromUtf8(SJaCancelado));
}

// Two workstations cancel one pair at the same moment, through the same driver or through each
// one's partner, round after round: one pair of cancel rows each time, and the other workstation
// is told "Este registro já foi cancelado.", never the server's deadlock.
TEST_F(EscalaTeste, CancelamentoDeDuplaEmDuasConexoes)
{
    const int parcial = item.value(QStringLiteral("0004"));
    std::unique_ptr<SqlConnection> conexoes[] = {KyTestDb::instance().connect(), KyTestDb::instance().connect()};
    // Bounds the wait for the other connection's lock, so that a stuck round ends in an error
    // within seconds.
    for (auto& c : conexoes)
        c->ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
    for (int rodada = 0; rodada < 16; ++rodada) {
        // Each round works on a fresh pair, because the one before is already cancelled.
        const int a = Motorista("0001", "0002", 11, "Dupla"), b = Motorista("0001", "0002", 12, "Dupla");
        Exec(QStringLiteral(
                 "INSERT INTO ViagemMotoristaDupla (ViagemMotorista1_Id, ViagemMotorista2_Id) VALUES (:A, :B)"),
             {{"A", a}, {"B", b}});
        // In even rounds both requests name `a`; in odd rounds one names `a` and the other `b`,
        // the case in which the two could lock the rows in opposite order.
        const int pedidos[] = {a, rodada % 2 ? b : a};
        // Holds both threads until the two have arrived, so that the requests start together. A
        // latch opens only once, hence a new one each round.
        std::latch largada(2);
        QString erros[2];
        auto cancelar = [&](int i) {
            largada.arrive_and_wait();
            erros[i] = ErroEscala([&] {
                CancelarMotorista(*conexoes[i], pedidos[i], true, parcial, QStringLiteral("R%1").arg(i), kUsuario);
            });
        };
        std::thread x(cancelar, 0), y(cancelar, 1);
        // Both threads must have ended before the messages are read, and before the latch and the
        // array they use go out of scope.
        x.join();
        y.join();
        const QStringList vistos{erros[0], erros[1]};
        // One request succeeds, seen as an empty message, and the other gets the expected refusal.
        // A deadlock reported by the server would match neither count.
        EXPECT_EQ(vistos.count(QString()), 1) << vistos.join(u'/').toStdString();
        EXPECT_EQ(vistos.count(QString::fromUtf8(SJaCancelado)), 1) << vistos.join(u'/').toStdString();
        // HAVING lets a result through only when there are exactly two cancel rows, and the single
        // distinct reason shows that both came from the same request. Rows mixed from the two
        // workstations would give 2.
        EXPECT_EQ(Lista(QStringLiteral("SELECT COUNT(DISTINCT Obs) FROM ViagemMotoristaCancel"
                                       " WHERE ViagemMotorista_Id IN (:A, :B) HAVING COUNT(*) = 2"),
                        {{"A", a}, {"B", b}}),
                  QStringLiteral("1"));
    }
}

// Two drivers starting at one stop: the stop name and the vehicle once, one line per driver; a
// trip without active assignments is left out.
TEST_F(EscalaTeste, TabelaImpressa)
{
    Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 321 WHERE Id = :V"), {{"V", viagem}});
    Exec(QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Pessoa_Id_Empresa) VALUES (1, 101, 1)"));
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I, 1)"),
         {{"I", item.value(QStringLiteral("0001"))}});
    // ANA and BETO share the first stop and CAIO starts at 0004. BETO's "Deslocamento" row is
    // printed too, though the stretch test leaves that kind out.
    Motorista("0001", "0004", 11);
    Motorista("0001", "0002", 12, "Deslocamento");
    Motorista("0004", "0002", 13);
    // A second trip of the day with stops but no driver or vehicle: it passes the filter and still
    // must not give a row.
    const int vazia = Viagem(horario, QStringLiteral("CURRENT_DATE"), "10:00");
    Paradas(vazia);
    auto q = AbrirImpressao(C(), Hoje());
    ClientDataSet t;
    MontarTabelaImpressao(*q, t);
    QStringList linhas;
    // Joins every field of each row in column order, so a new or moved column changes the expected
    // text.
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList campos;
        for (int i = 0; i < t.FieldCount(); ++i)
            campos << t.FieldAt(i).AsString();
        linhas << campos.join(QLatin1Char('|'));
    }
    const QString data = QDate::currentDate().toString(QStringLiteral("dd/MM"));
    // The first row carries the trip, the stop, the vehicle and ANA. BETO's row leaves all but the
    // driver blank. CAIO's names the new stop, MEIO, but not the trip again, and its vehicle
    // column is blank because 101 joined at ORIGEM.
    EXPECT_EQ(linhas,
              QStringList({QStringLiteral("00100|ZZ CIDADE x ZZ OESTE|0001|%1|08:00|321|ORIGEM|101|ANA|").arg(data),
                           QStringLiteral("||||||||BETO|"), QStringLiteral("||||||MEIO||CAIO|")}));
}

} // namespace viagensEscala
} // namespace viagens
