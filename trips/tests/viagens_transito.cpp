// The vehicle in transit over the real tables: the stop with its crew and expected times, the
// entry's checks at each page, the save as one entry per stop (also from the import and from two
// workstations at once), the passengers counted from the tickets, and the query with its period
// rules, revenue and guarded delete.

#include "CarroTransito.h"
#include "KyMessageBox.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "SqlTransaction.h"
#include "uConsCarroTransito.h"
#include "uDigitacaoCarroTransito.h"
#include "uViagens.h"

#include "viagens_apoio.h"

#include <QCheckBox>
#include <QThread>

#include <thread>

namespace viagens {
namespace {

using kyforms::Erro;

// Yesterday, the trip's departure date.
QDate Ontem()
{
    // The fixture stores the trip's date as the database's CURRENT_DATE less one day, so both
    // clocks must be on the same day for the expected moments to match.
    return QDate::currentDate().addDays(-1);
}

// Joins a date with a time written as two-digit hours and minutes, such as "09:05"; the seconds
// come out as zero, so two moments built from the same text compare equal.
TDateTime Em(QDate d, const char* hora)
{
    return TDateTime::fromQDateTime(QDateTime(d, QTime::fromString(QLatin1String(hora), QStringLiteral("hh:mm"))));
}

// A trip of line 00100 yesterday at 10:00, map number 500: ORIGEM (0 min), MEIO (60 min, stops 10)
// and DESTINO (120 min, an hour behind); coach 1001 from ORIGEM and driver 000011 all the way.
class TransitoTeste : public ViagemTeste {
protected:
    // GoogleTest runs this once per suite, and the suites of the derived fixtures inherit it, so
    // RegistrarViagens is called again for each of them that runs in the same process.
    static void SetUpTestSuite() { RegistrarViagens(); }

    void SetUp() override
    {
        ViagemTeste::SetUp();
        // Person 12 gets no PessoaFuncionario row on purpose: the query tests use this person as
        // an agent whose entry is not listed and as a collector shown without a code. The three
        // parameters are the starting values; tests that need others update the table.
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('DifMaxDataHora', '0'),"
                            " ('IgnorarSeccAnteriorDigitacao', 'N'), ('DigitacaoCarroHoraLimite', '3')"),
             QStringLiteral(
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (10, 'Fisica', 'ZZ AGENTE', 'AGENTE'),"
                 " (11, 'Fisica', 'ZZ MOTORISTA', 'MOTORISTA'), (12, 'Fisica', 'ZZ SEM', 'SEM')"),
             QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (10, '000010'), (11, '000011')"),
             QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa) VALUES (1, 1001, 'AAA1111', 1),"
                            " (2, 1002, 'BBB2222', 1)"),
             QStringLiteral("INSERT INTO CarroTransitoMotivo (Id, Descricao) VALUES (1, 'PNEU FURADO')")});
        // The session stands at MEIO (0004) with agent 000010. The entry screen presets its
        // section from here and shows AGENTE as the first person responsible.
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0004"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("MEIO"));
        s.SetAsString(QStringLiteral("Funcionario_Codigo"), QStringLiteral("000010"));
        s.SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("AGENTE"));
        // The second right starts off, so that the limit of DigitacaoCarroHoraLimite applies
        // unless a case grants it.
        kyforms::Direito("actNaoRestringirSetor", true);
        kyforms::Direito("actPermitirDigitarCarroAcimaTempoPermitido", false);

        viagem = Viagem(Horario("10:00", 1), QStringLiteral("DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)"), "10:00");
        // 500 is the number typed in the screens to find this trip.
        Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 500 WHERE Id = :V"), {{"V", viagem}});
        // Route point 2, the garage with section 0003, gets no item. That section therefore exists
        // but is no stop of the trip, which the tests use for the refusal and for the ticket that
        // boards there.
        origem = Item(1, 0, 0);
        meio = Item(3, 60, 10);
        destino = Item(4, 120, 0);
        // One row at ORIGEM is enough for the whole run: a vehicle stays in force at the later
        // stops until another row replaces it. Drivers are stored differently, as a stretch from
        // one item to another.
        Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I, 1)"), {{"I", origem}});
        Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino,"
                            " Pessoa_Id_Motorista) VALUES (:O, :D, 11)"),
             {{"O", origem}, {"D", destino}});
    }

    // Adds a stop to the trip and returns its id. Tempo is the total in minutes from the departure
    // at 10:00 and parada the minutes stopped there, which are not added to the totals of later
    // stops: DESTINO is given 120 whatever MEIO's ten are.
    int Item(int complemento, int tempo, int parada)
    {
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa)"
                            " VALUES (:V, :C, :T, :P, 1)"),
             {{"V", viagem}, {"C", complemento}, {"T", tempo}, {"P", parada}});
        return UltimoId();
    }

    // An entry typed at a stop, through the save of the screen.
    int Entrada(int item, TDateTime chegada, TDateTime saida, int motivo = 0)
    {
        TCarroTransitoDigitado d;
        d.ViagemItem_Id = item;
        d.Pessoa_Id_Agente = 10;
        // The entry holds date and time in separate fields, so each moment is split in two. A
        // departure after midnight keeps its own date this way.
        d.DataChegada = chegada.datePart();
        d.HoraChegada = chegada.timePart();
        d.DataSaida = saida.datePart();
        d.HoraSaida = saida.timePart();
        d.Registro = TDateTime::now();
        d.CarroTransitoMotivo_Id = motivo;
        // The id returned is that of the stop's entry, whether the save added it or changed it;
        // the tests compare ids to tell that no second row was made.
        return GravarCarroTransito(C(), d);
    }

    static void Passagem(const char* bilhete, const char* emb, const char* desemb, const char* sit = "N",
                         const char* modelo = "BPE", double tarifa = 100)
    {
        Exec(
            QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, CodEmb, Desemb,"
                           " Sentido, Viagem, Saida, HorInic, HorPart, Poltrona, TipoBilh, Tarifa, SitBilh)"
                           " VALUES ('01', '00001', :M, '1', :B, '00100', :E, :D, '1', :Dia, :Dia, '10:00', '10:00',"
                           " LPAD(:P, 2, '0'), '01', :T, :S)"),
            {{"M", QString::fromLatin1(modelo)},
             {"B", QString::fromLatin1(bilhete)},
             {"E", QString::fromLatin1(emb)},
             {"D", QString::fromLatin1(desemb)},
             {"Dia", Ontem().toString(QStringLiteral("yyyy-MM-dd"))},
             {"P", QString::fromLatin1(bilhete).toInt()},
             {"T", tarifa},
             {"S", QString::fromLatin1(sit)}});
    }

    // Ids of the trip and of its three items, set anew for each test by SetUp.
    int viagem = 0, origem = 0, meio = 0, destino = 0;
};

// ---- Engine ----

TEST_F(TransitoTeste, ParadaComTripulacaoTemposPrevistosEPendencia)
{
    // The same object serves all the lookups below, so the fields expected empty at the later
    // stops also show that a successful lookup replaces what the one before left in them.
    TParadaTransito p;
    // Section 0003 is on the line's route but has no item in this trip, so the lookup answers
    // false rather than raising an error.
    EXPECT_FALSE(LocalizarParada(C(), viagem, QStringLiteral("0003"), p));
    ASSERT_TRUE(LocalizarParada(C(), viagem, QStringLiteral("0004"), p));
    EXPECT_EQ(p.ViagemItem_Id, meio);
    EXPECT_FALSE(p.Primeiro);
    EXPECT_FALSE(p.Ultimo);
    // ORIGEM comes before MEIO and has no entry yet, so it is named as pending. The entry screen
    // turns this into its refusal.
    EXPECT_EQ(p.Pendente, QStringLiteral("ORIGEM"));
    EXPECT_EQ(p.ProximaParada, QStringLiteral("DESTINO"));
    EXPECT_EQ(p.VeiculoChegada_Codigo, QStringLiteral("1001"));
    EXPECT_EQ(p.VeiculoSaida_Placa, QStringLiteral("AAA1111"));
    EXPECT_EQ(p.MotoristaChegada, QStringLiteral("000011 - MOTORISTA"));
    EXPECT_EQ(p.MotoristaSaida, QStringLiteral("000011 - MOTORISTA"));
    // 10:00 plus the total of 60 minutes gives 11:00, and the ten minutes' stop gives the
    // departure at 11:10.
    EXPECT_EQ(p.PrevChegada.toQDateTime(), QDateTime(Ontem(), QTime(11, 0)));
    EXPECT_EQ(p.PrevSaida.toQDateTime(), QDateTime(Ontem(), QTime(11, 10)));

    // The last stop: an hour behind the standard clock, no driver or vehicle after it.
    ASSERT_TRUE(LocalizarParada(C(), viagem, QStringLiteral("0002"), p));
    EXPECT_TRUE(p.Ultimo);
    // 10:00 plus 120 minutes is 12:00 standard time, which is 11:00 on DESTINO's clock. Expected
    // times are thus in the stop's local time, and here equal MEIO's arrival by coincidence of the
    // offset.
    EXPECT_EQ(p.PrevChegada.toQDateTime(), QDateTime(Ontem(), QTime(11, 0)));
    EXPECT_TRUE(p.MotoristaSaida.isEmpty());
    ASSERT_TRUE(LocalizarParada(C(), viagem, QStringLiteral("0001"), p));
    EXPECT_TRUE(p.Primeiro);
    EXPECT_TRUE(p.VeiculoChegada_Codigo.isEmpty());
    EXPECT_TRUE(p.Pendente.isEmpty());
}

TEST_F(TransitoTeste, SaidaAtrasadaAoSegundo)
{
    const QDate d(2026, 3, 10);
    // Whole moments are compared, not clock times: 00:10 of the next day is late for 23:50, while
    // 23:00 of the day before is early for 10:00. Equal moments are on time, and 10:00:00 is not
    // late for 10:00:30.
    const struct {
        QDateTime prevista, digitada;
        bool atrasada;
    } casos[] = {
        {QDateTime(d, QTime(23, 50)), QDateTime(d, QTime(23, 50)), false},
        {QDateTime(d, QTime(23, 50)), QDateTime(d, QTime(23, 51)), true},
        {QDateTime(d, QTime(23, 50)), QDateTime(d.addDays(1), QTime(0, 10)), true},
        {QDateTime(d, QTime(10, 0, 30)), QDateTime(d, QTime(10, 0)), false},
        {QDateTime(d, QTime(10, 0)), QDateTime(d.addDays(-1), QTime(23, 0)), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SaidaAtrasada(TDateTime::fromQDateTime(c.prevista), TDateTime::fromQDateTime(c.digitada)), c.atrasada)
            << c.prevista.toString().toStdString() << " " << c.digitada.toString().toStdString();
}

// One entry per stop: a second save and the import change the same row, with audit rows of what
// changed; the import keeps the agent and marks the row.
TEST_F(TransitoTeste, GravacaoUmaPorParadaComAuditoria)
{
    const int id = Entrada(meio, Em(Ontem(), "11:00"), Em(Ontem(), "11:10"));
    // A new entry leaves sixteen audit rows under its id, while the change below is recorded just
    // for the attributes that differ.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'CarroTransito'"
                                    " AND Operacao = 'Inclusao' AND Chave = :I"),
                     {{"I", id}}),
              16);
    // The arrival goes from 11:00 to 11:02 and a reason is added, but the departure stays at
    // 11:10, so two attributes are expected in the audit. Registro is left out of that list
    // because it takes the current time at every save and may or may not differ.
    EXPECT_EQ(Entrada(meio, Em(Ontem(), "11:02"), Em(Ontem(), "11:10"), 1), id);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Atributo FROM Historico.Historico WHERE Entidade = 'CarroTransito'"
                                   " AND Operacao = 'Alteracao' AND Chave = :I AND Atributo NOT LIKE '%Registro'"
                                   " ORDER BY Atributo"),
                    {{"I", id}}),
              QStringLiteral("CarroTransitoMotivo_Id|HoraChegada"));
    // The import has no agent to give, and the row keeps agent 10 from the typed entry. The text
    // checked next reads: one row, imported flag 1, agent 10, departure 11:12.
    EXPECT_EQ(ImportarCarroTransito(C(), meio, Em(Ontem(), "11:03"), Em(Ontem(), "11:12")), id);
    EXPECT_EQ(
        kyforms::Texto(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', MAX(Importado), ' ', MAX(Pessoa_Id_Agente), ' ',"
                                      " MAX(HoraSaida)) FROM CarroTransito WHERE ViagemItem_Id = :I"),
                       {{"I", meio}}),
        QStringLiteral("1 1 10 11:12:00"));
}

// A workstation saves while another holds the stop's new entry uncommitted: it waits and then
// changes that entry instead of adding a second one.
TEST_F(TransitoTeste, GravacaoEmDuasConexoes)
{
    auto outra = KyTestDb::instance().connect();
    // Opened before the save, so that the new entry stays uncommitted and holds its locks until
    // the commit further down.
    SqlTransaction tx(*outra);
    TCarroTransitoDigitado d;
    d.ViagemItem_Id = meio;
    d.Pessoa_Id_Agente = 10;
    d.DataChegada = Em(Ontem(), "11:00");
    d.HoraChegada = Em(Ontem(), "11:00");
    d.Registro = TDateTime::now();
    GravarCarroTransito(*outra, d);
    // Entrada saves through C(), so this thread uses the fixture's connection while the
    // transaction is on the other one. The main thread must leave C() alone until the join.
    std::thread segunda([&] { Entrada(meio, Em(Ontem(), "11:05"), Em(Ontem(), "11:15")); });
    // Gives the second save time to reach the point where it waits. The final result must be the
    // same if it gets there later, after the commit.
    QThread::msleep(300);
    // The commit has to come before the join: the second save waits for this transaction, and
    // joining first would leave each side waiting for the other.
    tx.commit();
    segunda.join();
    // One row with 11:05 shows that the second save changed the first one's entry of 11:00, its
    // values being the last written.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', MAX(HoraChegada)) FROM CarroTransito"
                                            " WHERE ViagemItem_Id = :I"),
                             {{"I", meio}}),
              QStringLiteral("1 11:05:00"));
}

TEST_F(TransitoTeste, PassageirosDasPassagens)
{
    // Seen from MEIO (0004): tickets 1 and 2 arrive, 1 gets off, 3 boards, and 2 and 3 go on, so 2
    // - 1 + 1 = 2 leave. Ticket 4 has status C and ticket 5 the model RESERVA; neither counts.
    Passagem("1", "0001", "0004");
    Passagem("2", "0001", "0002");
    Passagem("3", "0004", "0002");
    Passagem("4", "0001", "0002", "C");
    Passagem("5", "0001", "0002", "N", "RESERVA");
    Passagem("6", "0003", "0002"); // boards at the garage, no stop of the trip
    TParadaTransito p;
    ASSERT_TRUE(LocalizarParada(C(), viagem, QStringLiteral("0004"), p));
    // The stop found just before must belong to the same trip and section, as both are passed
    // along with it.
    const TPassageirosTransito n = ContarPassageiros(C(), viagem, p, QStringLiteral("0004"));
    EXPECT_EQ(n.Chegaram, 2);
    EXPECT_EQ(n.Desembarcaram, 1);
    EXPECT_EQ(n.Embarcaram, 1);
    EXPECT_EQ(n.Sairam, 2);
}

// ---- Entry screen ----

class DigitacaoTeste : public TransitoTeste {
protected:
    void SetUp() override
    {
        TransitoTeste::SetUp();
        // Made after the base fixture, when the tables, the session and the rights are already in
        // place.
        f = new TFDigitacaoCarroTransito();
    }
    void TearDown() override
    {
        // The form goes first, while the fixture it was working on still stands.
        delete f;
        TransitoTeste::TearDown();
    }
    // The wizard's checks run inside the page change and refuse by raising an error. The result is
    // that error's message, or nullopt when the page was left without one.
    std::optional<QString> Para(WizardPage* p)
    {
        return Erro([&] { f->Assistente->setActivePage(p); });
    }
    // Fills page 1 and tries to go on to page 2. The wizard must be on page 1 already. Both edits
    // are marked as not validated, so that the text set from code is looked up again and an
    // earlier validation does not stand for it.
    std::optional<QString> Principal(const QString& vizo, const QString& secc)
    {
        f->edtViagem_VizoViagem->setText(vizo);
        f->edtViagem_VizoViagem->setValidated(false);
        f->edtSeccionamento_Codigo->setText(secc);
        f->edtSeccionamento_Codigo->setValidated(false);
        return Para(f->pagChegadaSaida);
    }
    // Sets arrival and departure on the same day; an empty text leaves that time blank. The wizard
    // must already show page 2, since entering it loads the stop's data into these fields.
    void Tempos(const char* chegada, const char* saida, QDate dia = Ontem())
    {
        f->edtDataChegada->setAsDate(TDateTime::fromQDate(dia));
        f->edtHoraChegada->setText(QLatin1String(chegada));
        f->edtDataSaida->setAsDate(TDateTime::fromQDate(dia));
        f->edtHoraSaida->setText(QLatin1String(saida));
    }
    TFDigitacaoCarroTransito* f = nullptr;
};

TEST_F(DigitacaoTeste, SaidaDaPrimeiraPagina)
{
    // The cases follow the order of the checks, each error getting one step further than the one
    // before: blank number, unknown trip, unknown section, section outside the trip, earlier stop
    // without entry. The last two pass, one by the parameter and the other because ORIGEM has no
    // earlier stop.
    const struct {
        const char* vizo;
        const char* secc;
        const char* ignorar;
        std::optional<QString> erro;
    } casos[] = {
        {"", "0004", "N", QStringLiteral("O campo 'Nº do vizo' não pode ficar em branco.")},
        {"999", "0004", "N", QStringLiteral("Vizo de viagem não cadastrado: 999")},
        {"500", "0099", "N", QStringLiteral("Seccionamento não cadastrado ou indisponível: 0099")},
        {"500", "0003", "N", QStringLiteral("O seccionamento 0003 não pertence à viagem.")},
        {"500", "0004", "N", QStringLiteral("O seccionamento \"ORIGEM\" ainda não digitou.")},
        {"500", "0004", "S", std::nullopt},
        {"500", "0001", "N", std::nullopt},
    };
    for (const auto& c : casos) {
        // The form was created before this update, so the parameter has to be read again when the
        // page is left; a value kept from the form's creation would fail the "S" case.
        Exec(QStringLiteral("UPDATE Parametro SET Valor = :V WHERE Nome = 'IgnorarSeccAnteriorDigitacao'"),
             {{"V", QLatin1String(c.ignorar)}});
        f->Assistente->setActivePage(f->pagMestre);
        EXPECT_EQ(Principal(QLatin1String(c.vizo), QLatin1String(c.secc)), c.erro) << c.vizo << " " << c.secc;
    }
    // The stop's crew and vehicles on page 2.
    EXPECT_EQ(f->edtVeiculoSaida->Text(), QStringLiteral("1001"));
    // The last case was ORIGEM, where the trip begins: a vehicle leaves it but none arrives.
    EXPECT_TRUE(f->edtVeiculoChegada->Text().isEmpty());
    EXPECT_EQ(f->edtMotoristaSaida->Text(), QStringLiteral("000011 - MOTORISTA"));
    // Going back clears the whole entry and presets the session's section.
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_TRUE(f->edtViagem_VizoViagem->Text().isEmpty());
    EXPECT_EQ(f->edtSeccionamento_Codigo->Text(), QStringLiteral("0004"));
    EXPECT_TRUE(f->edtVeiculoSaida->Text().isEmpty());
}

// The clock and the neighbouring stops when page 2 is left, at MEIO once ORIGEM left at 10:05 and
// with DESTINO's arrival entered at 11:30 local (12:30 standard).
TEST_F(DigitacaoTeste, RelogioEVizinhos)
{
    // Without this entry MEIO would be refused on page 1, before the clock checks are reached.
    Entrada(origem, Em(Ontem(), "10:00"), Em(Ontem(), "10:05"));
    Entrada(destino, Em(Ontem(), "11:30"), Em(Ontem(), "11:30"));
    ASSERT_EQ(Principal(QStringLiteral("500"), QStringLiteral("0004")), std::nullopt);
    // Tomorrow rather than a later hour of today, so that the refusal does not depend on the time
    // the test runs.
    const QDate amanha = QDate::currentDate().addDays(1);
    // Both neighbours' limits are exclusive: after ORIGEM's departure at 10:05 the first arrival
    // accepted is 10:06, and before DESTINO's arrival the last departure accepted is 12:29. That
    // 12:29 passes although DESTINO's entry says 11:30 shows that the two are compared in standard
    // time.
    const struct {
        const char* chegada;
        const char* saida;
        QDate dia;
        std::optional<QString> erro;
    } casos[] = {
        {"", "11:10", Ontem(), QStringLiteral("O campo 'Hora da chegada' não pode ficar em branco.")},
        {"11:00", "11:10", amanha, QStringLiteral("A data não pode ser futura.")},
        {"11:00", "10:59", Ontem(), QStringLiteral("Hora de saída anterior à hora de chegada.")},
        {"10:05", "11:10", Ontem(),
         QStringLiteral("Data e hora de chegada igual ou anterior à data e hora de saída do seccionamento anterior.")},
        {"10:06", "12:30", Ontem(),
         QStringLiteral(
             "Data e hora de saída igual ou posterior à data e hora de chegada ao seccionamento posterior.")},
        {"10:06", "12:29", Ontem(), std::nullopt},
    };
    for (const auto& c : casos) {
        // An accepted case leaves the wizard on page 3, so each round goes back to page 2 before
        // typing.
        f->Assistente->setActivePage(f->pagChegadaSaida);
        Tempos(c.chegada, c.saida, c.dia);
        EXPECT_EQ(Para(f->pagDadosAdicionais), c.erro) << c.chegada << " " << c.saida;
    }
    // Every neighbour check is skipped by the parameter; the clock still runs.
    Exec(QStringLiteral("UPDATE Parametro SET Valor = 'S' WHERE Nome = 'IgnorarSeccAnteriorDigitacao'"));
    f->Assistente->setActivePage(f->pagChegadaSaida);
    // The two times refused above, 10:05 and 12:30, now pass together.
    Tempos("10:05", "12:30");
    EXPECT_EQ(Para(f->pagDadosAdicionais), std::nullopt);
    f->Assistente->setActivePage(f->pagChegadaSaida);
    Tempos("11:00", "11:10", amanha);
    EXPECT_EQ(Para(f->pagDadosAdicionais), QStringLiteral("A data não pode ser futura."));
}

// With no earlier entry the first departure may lie under 3 hours from the trip's 10:00, unless the
// user holds the right or the line carries parcels; and a scale without vehicle is refused.
TEST_F(DigitacaoTeste, LimiteDeHorasEEscala)
{
    // ORIGEM has no entry in this test. Making its section not required keeps it from being
    // pending, so page 1 lets MEIO through and the hour limit can be reached.
    Exec(QStringLiteral("UPDATE Seccionamento SET DigitacaoCarroRequerida = 0 WHERE Codigo = '0001'"));
    const QString limite = QStringLiteral(
        "A data/hora de saída informada não pode ser superior a 3 horas da data/hora de saída da viagem.");
    // The limit is 10:00 plus the parameter's 3 hours. 13:00 itself is refused and 12:59 accepted;
    // the right or the line type Encomenda each lifts it alone.
    const struct {
        const char* saida;
        bool direito;
        const char* tipo;
        std::optional<QString> erro;
    } casos[] = {
        {"13:00", false, "Rodoviário", limite},
        {"12:59", false, "Rodoviário", std::nullopt},
        {"13:00", true, "Rodoviário", std::nullopt},
        {"13:00", false, "Encomenda", std::nullopt},
    };
    for (const auto& c : casos) {
        // Right and line type are both set in every round, so no case carries over what the one
        // before granted.
        kyforms::Direito("actPermitirDigitarCarroAcimaTempoPermitido", c.direito);
        Exec(QStringLiteral("UPDATE Linha SET Tipo = :T WHERE Id = 1"), {{"T", QString::fromUtf8(c.tipo)}});
        f->Assistente->setActivePage(f->pagMestre);
        ASSERT_EQ(Principal(QStringLiteral("500"), QStringLiteral("0004")), std::nullopt);
        Tempos("11:00", c.saida);
        EXPECT_EQ(Para(f->pagDadosAdicionais), c.erro) << c.saida << " " << c.direito << " " << c.tipo;
    }
    // With no vehicle left for the stretch from ORIGEM to MEIO, page 1 still passes; the refusal
    // comes when page 2 is left. The times are within every limit, so it can come from nothing
    // else.
    Exec(QStringLiteral("DELETE FROM ViagemVeiculo"));
    f->Assistente->setActivePage(f->pagMestre);
    ASSERT_EQ(Principal(QStringLiteral("500"), QStringLiteral("0004")), std::nullopt);
    Tempos("11:00", "11:10");
    EXPECT_EQ(Para(f->pagDadosAdicionais), QStringLiteral("Não existe veículo escalado para o trecho anterior."));
}

// Finish: a late departure needs a reason; the entry is saved and the form starts over. On an
// intermediate trip the typed passengers are checked.
TEST_F(DigitacaoTeste, ConcluirComAtrasoEPassageiros)
{
    Entrada(origem, Em(Ontem(), "10:00"), Em(Ontem(), "10:05"));
    ASSERT_EQ(Principal(QStringLiteral("500"), QStringLiteral("0004")), std::nullopt);
    // The planned departure is 11:10, so 11:11 is late by one minute. Page 2 accepts it; the
    // reason is asked for at the end.
    Tempos("11:00", "11:11");
    ASSERT_EQ(Para(f->pagDadosAdicionais), std::nullopt);
    EXPECT_EQ(f->edtResponsavel1_Nome->Text(), QStringLiteral("AGENTE"));
    // On an ordinary trip the passengers come from the tickets, so the counts cannot be typed.
    // This test has no tickets, hence the 0 saved below.
    EXPECT_TRUE(f->edtPassChegada->ReadOnly());
    EXPECT_EQ(
        Erro([&] { f->Concluir(); }),
        QStringLiteral("Carro em trânsito com data e hora de saída atrasada.\rPor favor informe o motivo do atraso."));
    f->edtCarroTransitoMotivo_Id->setText(QStringLiteral("1"));
    f->edtCarroTransitoMotivo_Id->setValidated(false);
    f->edtMotivoAtraso->setText(QStringLiteral("pneu"));
    // It must exist before Concluir is called, as it answers the success message with OK and keeps
    // its text for the checks.
    KyMessageResponder respostas{mrOk};
    EXPECT_EQ(Erro([&] { f->Concluir(); }), std::nullopt);
    ASSERT_EQ(respostas.shown().size(), 1);
    EXPECT_EQ(respostas.shown()[0].text, QStringLiteral("Operação concluída com sucesso."));
    // The reason typed as "pneu" is stored in capitals, and the agent is the session's, person 10.
    EXPECT_EQ(
        kyforms::Texto(QStringLiteral("SELECT CONCAT(HoraChegada, ' ', HoraSaida, ' ', CarroTransitoMotivo_Id, ' ',"
                                      " MotivoAtraso, ' ', Pessoa_Id_Agente, ' ', PassChegada) FROM CarroTransito"
                                      " WHERE ViagemItem_Id = :I"),
                       {{"I", meio}}),
        QStringLiteral("11:00:00 11:11:00 1 PNEU 10 0"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_TRUE(f->edtViagem_VizoViagem->Text().isEmpty());

    // An intermediate trip: the counts are typed and checked.
    Exec(QStringLiteral("UPDATE Viagem SET Intermediaria = 1 WHERE Id = :V"), {{"V", viagem}});
    ASSERT_EQ(Principal(QStringLiteral("500"), QStringLiteral("0004")), std::nullopt);
    // The entry just saved is loaded again when the same stop is chosen, so finishing once more
    // would change it rather than start from the planned times.
    EXPECT_EQ(f->edtHoraSaida->Text(), QStringLiteral("11:11"));
    ASSERT_EQ(Para(f->pagDadosAdicionais), std::nullopt);
    EXPECT_FALSE(f->edtPassChegada->ReadOnly());
    // Blank is refused first, then 100 as out of range. In the last case 8 would leave although 5
    // arrived and 2 boarded: 5 + 2 - 8 = -1 getting off.
    const struct {
        const char *chegaram, *embarcaram, *sairam;
        std::optional<QString> erro;
    } casos[] = {
        {"", "1", "1", QStringLiteral("O campo 'Chegaram' não pode ficar em branco.")},
        {"100", "1", "1", QStringLiteral("Valor inválido no campo 'Chegaram'")},
        {"5", "2", "8", QStringLiteral("Valor inválido no campo 'Saíram'")},
    };
    for (const auto& c : casos) {
        f->edtPassChegada->setText(QLatin1String(c.chegaram));
        f->edtPassEmbarque->setText(QLatin1String(c.embarcaram));
        f->edtPassSaida->setText(QLatin1String(c.sairam));
        EXPECT_EQ(Erro([&] { f->Concluir(); }), c.erro) << c.chegaram << " " << c.sairam;
    }
    f->edtPassChegada->setText(QStringLiteral("5"));
    f->edtPassEmbarque->setText(QStringLiteral("2"));
    f->edtPassSaida->setText(QStringLiteral("6"));
    // The number getting off is not typed but worked out from the other three as they change: 5 +
    // 2 - 6 = 1.
    EXPECT_EQ(f->edtPassDesembarque->Text(), QStringLiteral("1"));
}

// An imported entry locks its times and warns; only the delay data can still be given.
TEST_F(DigitacaoTeste, EntradaImportada)
{
    Entrada(origem, Em(Ontem(), "10:00"), Em(Ontem(), "10:05"));
    ImportarCarroTransito(C(), meio, Em(Ontem(), "11:01"), Em(Ontem(), "11:20"));
    // The warning comes up during the change to page 2, so the responder has to be in place before
    // Principal.
    KyMessageResponder respostas{mrOk};
    ASSERT_EQ(Principal(QStringLiteral("500"), QStringLiteral("0004")), std::nullopt);
    ASSERT_EQ(respostas.shown().size(), 1);
    EXPECT_TRUE(respostas.shown()[0].text.startsWith(
        QStringLiteral("Os tempos de chegada e saída para essa viagem e seccionamento foram importados")));
    EXPECT_TRUE(f->ckbImportado->isChecked());
    EXPECT_TRUE(f->edtHoraChegada->ReadOnly());
    // The imported 11:20 is shown, not the planned 11:10.
    EXPECT_EQ(f->edtHoraSaida->Text(), QStringLiteral("11:20"));
}

// ---- Query ----

class ConsultaTeste : public TransitoTeste {
protected:
    void SetUp() override
    {
        TransitoTeste::SetUp();
        // The user starts with the rights to see revenue and to delete, but without the one for
        // imported entries.
        kyforms::Direito("actVisualizarReceitaCarroTransito", true);
        kyforms::Direito("actExcluirDigitacaoCarroTransito", true);
        kyforms::Direito("actPermirirExcluirDigitacaoImportada", false);
        f = new TFConsCarroTransito();
    }
    void TearDown() override
    {
        delete f;
        TransitoTeste::TearDown();
    }
    // Runs the query from the screen and returns the refusal, if there was one. It goes back to
    // page 1 first, because the query runs on entering the result page. An invalid QDate stands
    // for a field left blank.
    std::optional<QString> Consultar(QDate inicio, QDate fim)
    {
        f->Assistente->setActivePage(f->pagMestre);
        f->edtDataInicial->setText(inicio.isValid() ? inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        f->edtDataFinal->setText(fim.isValid() ? fim.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        return Erro([&] { f->Assistente->setActivePage(f->pagResultado); });
    }
    TFConsCarroTransito* f = nullptr;
};

TEST_F(ConsultaTeste, RegrasDoPeriodo)
{
    const QDate hoje = QDate::currentDate();
    // The difference in days is what counts: 30 is the last accepted and 31 is refused.
    EXPECT_EQ(Consultar(hoje.addDays(-30), hoje), std::nullopt);
    EXPECT_EQ(Consultar(hoje.addDays(-31), hoje), QStringLiteral("O período não pode ser superior a 30 dias."));
    EXPECT_EQ(Consultar(hoje, hoje.addDays(-1)), QStringLiteral("Período inválido."));
    EXPECT_EQ(Consultar(QDate(), hoje), QStringLiteral("Obrigatório informar o período."));
    // The trip's number makes the period optional.
    f->edtViagem_VizoViagem->setText(QStringLiteral("500"));
    EXPECT_EQ(Consultar(QDate(), QDate()), std::nullopt);
    // The number is cleared so that the next query can owe its 90 days to the trip's departure
    // date alone.
    f->edtViagem_VizoViagem->setText(QString());
    f->edtViagem_DataSaida->setAsDate(TDateTime::fromQDate(Ontem()));
    EXPECT_EQ(Consultar(hoje.addDays(-90), hoje), std::nullopt);
}

// The typed and planned times of an entry, its passengers from the tickets, the revenue counting a
// fare once whatever its discount rows, and no row for an agent without an employee record.
TEST_F(ConsultaTeste, ResultadoComReceita)
{
    Entrada(origem, Em(Ontem(), "10:00"), Em(Ontem(), "10:05"));
    const int id = Entrada(meio, Em(Ontem(), "11:02"), Em(Ontem(), "11:15"));
    // With an agent who has no employee record, ORIGEM's entry drops out of the result, which
    // leaves MEIO's as the single row.
    Exec(QStringLiteral("UPDATE CarroTransito SET Pessoa_Id_Agente = 12 WHERE ViagemItem_Id = :I"), {{"I", origem}});
    Passagem("1", "0001", "0004");
    Passagem("2", "0001", "0002");
    // Ticket 2 gets two discount rows. The revenue is 100 + 100 - 10 - 5 = 185; joining the fare
    // to its discounts would count it twice and give 285.
    Exec(QStringLiteral(
        "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
        " VALUES (1, '00001', 'BPE', '1', '2', 'A', 10), (1, '00001', 'BPE', '1', '2', 'B', 5)"));
    ASSERT_EQ(Consultar(Ontem(), Ontem()), std::nullopt);
    ASSERT_EQ(f->cdsCarroTransito->RecordCount(), 1);
    const auto campo = [this](const char* n) { return f->cdsCarroTransito->FieldByName(QLatin1String(n)).AsString(); };
    EXPECT_EQ(f->cdsCarroTransito->FieldByName(QStringLiteral("Id")).AsInteger(), id);
    // The planned arrival, 11:00, is kept apart from the typed 11:02.
    EXPECT_EQ(f->cdsCarroTransito->FieldByName(QStringLiteral("PrevDataHoraChegada")).AsDateTime().toQDateTime(),
              QDateTime(Ontem(), QTime(11, 0)));
    // From 11:02 to 11:15 is 13 minutes: the data set holds the number and the detail panel shows
    // it as 00:13.
    EXPECT_EQ(campo("TempoParada"), QStringLiteral("13"));
    // Both tickets arrive at MEIO, ticket 1 gets off there and ticket 2 goes on.
    EXPECT_EQ(campo("QtdPassChegada"), QStringLiteral("2"));
    EXPECT_EQ(campo("QtdPassDesembarque"), QStringLiteral("1"));
    EXPECT_EQ(campo("QtdPassSaida"), QStringLiteral("1"));
    EXPECT_EQ(campo("VeiculoChegada"), QStringLiteral("1001 - AAA1111"));
    EXPECT_EQ(campo("Agente"), QStringLiteral("000010 - AGENTE"));
    EXPECT_EQ(campo("ProxParada_Nome"), QStringLiteral("DESTINO"));
    EXPECT_EQ(f->cdsCarroTransito->FieldByName(QStringLiteral("ReceitaTotal")).AsFloat(), 185.0);
    EXPECT_EQ(f->Detalhes.value(QStringLiteral("TempoParada"))->Text(), QStringLiteral("00:13"));

    kyforms::Direito("actVisualizarReceitaCarroTransito", false);
    ASSERT_EQ(Consultar(Ontem(), Ontem()), std::nullopt);
    // Without the right the amount is not even in the data set, besides its detail being hidden.
    // The query has to run again for this to take effect.
    EXPECT_TRUE(f->cdsCarroTransito->FieldByName(QStringLiteral("ReceitaTotal")).IsNull());
    // The form is not shown in the test, and isVisible is false for any child of a hidden window;
    // isVisibleTo tells whether the field itself was hidden.
    EXPECT_FALSE(f->Detalhes.value(QStringLiteral("ReceitaTotal"))->isVisibleTo(f));
}

// Each listed stop with the vehicle, collector, drivers, map number and smartphone in force on
// arriving and on leaving it: a later vehicle at the stop, a cancelled one ignored, a collector
// without an employee record, a second driver from the middle, two maps and two smartphones.
TEST_F(ConsultaTeste, TripulacaoDeCadaParada)
{
    Entrada(origem, Em(Ontem(), "10:00"), Em(Ontem(), "10:05"));
    Entrada(meio, Em(Ontem(), "11:02"), Em(Ontem(), "11:15"));
    Entrada(destino, Em(Ontem(), "12:05"), Em(Ontem(), "12:10"));
    // The order matters: vehicle 2 goes in first and vehicle 1 last, so the MAX(Id) of the next
    // statement cancels vehicle 1. If the cancellation were ignored, MEIO would leave with 1001
    // instead of 1002.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:M, 2), (:M, 1)"),
         {{"M", meio}});
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id) SELECT MAX(Id) FROM ViagemVeiculo"));
    Exec(QStringLiteral("INSERT INTO ViagemCobrador (ViagemItem_Id, Pessoa_Id_Cobrador) VALUES (:M, 12)"),
         {{"M", meio}});
    // This driver joins the first one, whose stretch covers the whole trip, so both are listed
    // from MEIO's departure to DESTINO's arrival.
    Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                        " VALUES (:M, :D, 10)"),
         {{"M", meio}, {"D", destino}});
    Exec(QStringLiteral("INSERT INTO ViagemVizo (ViagemItem_Id_Origem, ViagemItem_Id_Destino, VizoViagem)"
                        " VALUES (:O, :M, 700), (:M, :D, 701)"),
         {{"O", origem}, {"M", meio}, {"D", destino}});
    Exec(QStringLiteral("INSERT INTO ViagemSmartphone (ViagemItem_Id, Patrimonio_Codigo) VALUES (:O, 31), (:M, 32)"),
         {{"O", origem}, {"M", meio}});
    // The query is opened straight from its parameters, without the form. The rows are compared as
    // a sequence, so the expected list depends on the order asked for here.
    TParametrosConsCarroTransito p;
    p.DataInicial = TDateTime::fromQDate(Ontem());
    p.DataFinal = TDateTime::fromQDate(Ontem());
    p.Ordem = 1;
    auto q = AbrirConsCarroTransito(C(), p);
    QStringList linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList l;
        for (const char* n : {"Seccionamento", "VeiculoChegada", "VeiculoSaida", "CobradorChegada", "CobradorSaida",
                              "MotoristaChegada", "MotoristaSaida", "Viagem_VizoViagemTrecho", "Viagem_Smartphone"}) {
            // A null is written as "-", to keep it apart from an empty text. Collector 12 has a
            // name but no code and appears as " - SEM", which is not null.
            const Field& f = q->FieldByName(QLatin1String(n));
            l << (f.IsNull() ? QStringLiteral("-") : f.AsString());
        }
        linhas << l.join(QLatin1Char('|'));
    }
    // What a stop arrives with is what the one before left with, and ORIGEM arrives with nothing.
    // Vehicle, collector and smartphone stay in force at DESTINO, while the drivers' stretches end
    // there, so it has none on leaving. The map number is that of the stretch arriving: none at
    // ORIGEM, 700 at MEIO, 701 at DESTINO.
    EXPECT_EQ(linhas, QStringList({QStringLiteral("ORIGEM|-|1001 - AAA1111|-|-|-|000011 - MOTORISTA|-|31"),
                                   QStringLiteral("MEIO|1001 - AAA1111|1002 - BBB2222|-| - SEM|000011 - MOTORISTA"
                                                  "|000011 - MOTORISTA, 000010 - AGENTE|700|32"),
                                   QStringLiteral("DESTINO|1002 - BBB2222|1002 - BBB2222| - SEM| - SEM"
                                                  "|000011 - MOTORISTA, 000010 - AGENTE|-|701|32")}));
}

// An imported entry is deleted only with the import right; the others with their audit rows.
TEST_F(ConsultaTeste, ExclusaoComGuardas)
{
    const int digitada = Entrada(origem, Em(Ontem(), "10:00"), Em(Ontem(), "10:05"));
    const int importada = ImportarCarroTransito(C(), meio, Em(Ontem(), "11:01"), Em(Ontem(), "11:20"));
    // The last argument says whether the user holds the right over imported entries. A typed entry
    // is deleted without it, as the next call shows.
    EXPECT_EQ(Erro([&] { ExcluirCarroTransito(C(), importada, false); }), QString::fromUtf8(SMsgDigitacaoImportada));
    ExcluirCarroTransito(C(), digitada, false);
    ExcluirCarroTransito(C(), importada, true);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CarroTransito")), 0);
    // The audit rows are found by the entry's id after the entry itself is gone.
    EXPECT_GT(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'CarroTransito'"
                                    " AND Operacao = 'Exclusao' AND Chave = :I"),
                     {{"I", importada}}),
              0);

    // The screen's item: only with its right, and only on a row.
    ImportarCarroTransito(C(), meio, Em(Ontem(), "11:01"), Em(Ontem(), "11:20"));
    // The import gives no agent, and the query lists just the entries whose agent has an employee
    // record; without this update there would be no row to select.
    Exec(QStringLiteral("UPDATE CarroTransito SET Pessoa_Id_Agente = 10"));
    ASSERT_EQ(Consultar(Ontem(), Ontem()), std::nullopt);
    EXPECT_TRUE(f->mniExcluir->isVisible());
    // The item is enabled on an imported row even though the user lacks the import right; that
    // refusal belongs to ExcluirCarroTransito.
    EXPECT_TRUE(f->mniExcluir->isEnabled());
    kyforms::Direito("actExcluirDigitacaoCarroTransito", false);
    // The right is looked up again when the details are refreshed, so the item disappears without
    // a new query.
    f->AtualizarDetalhes();
    EXPECT_FALSE(f->mniExcluir->isVisible());
}

} // namespace
} // namespace viagens
