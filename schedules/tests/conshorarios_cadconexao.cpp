// The connection registry and the generation of dated connections over two schedules of line 00010
// meeting at Ponta Grossa (0004): the 08:00 from São Paulo (0001) reaches 0004 240 minutes later,
// the 14:00 and the 10:00 leave 0004 for Curitiba (0002). Trips from tomorrow (day 1) to day 4;
// the 14:00 has no trip on day 3.

#include "../../sales/engines/tests/engines_support.h"

#include "ConexoesHorario.h"
#include "GeracaoConexao.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTravas.h"
#include "uConexaoSql.h"
#include "uCadHorarioConexao.h"
#include "uConsHorarioDlg.h"
#include "uGerarConexaoDlg.h"
#include "uHorarioConexaoSituacaoDlg.h"
#include "uMsgDadosDlg.h"
#include "KyGuiTest.h"
#include "KyControls.h"

#include <QAction>

#include <thread>

namespace {

using kyforms::Mensagens;

// Exercises the connection registry, the confirmation rules and the generation of dated
// connections against a real database, through forms and through direct calls. SetUp builds trips
// whose ids encode schedule and day, and conexao() joins them into connections without passing
// through the code under test. Tests then confirm, edit, delete or generate, and read the tables
// back with contar and lista. Dates are relative to the server's current day. Handlers for modal
// dialogs are armed before the click that opens them, and one test uses a second thread to release
// a row lock.
class CadConexaoTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec(redeTarifas());
        QStringList sql;
        // Schedule 1 is the 08:00 starting at section 1; schedules 2 and 3 are the 14:00 and the
        // 10:00 starting at section 4. Frequency 901 runs on all seven weekdays, so the results do
        // not depend on the day the tests run.
        sql << QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'")
            << QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES"
                              " ('DesabilitarHorarioDeLinhaSemRecursoCadastrado', 'N')")
            << QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado,"
                              " Seccionamento_Id_Referencia) VALUES (1, 1, 'Ida', '08:00', 1, 1, 1),"
                              " (2, 1, 'Ida', '14:00', 1, 1, 4), (3, 1, 'Ida', '10:00', 1, 1, 4)")
            << QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (902, '2024-01-01', 'X')")
            << QStringLiteral("INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado,"
                              " Feriado) VALUES (901, 1, 1, 1, 1, 1, 1, 1, 'Ignorar')")
            << QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (901, 902)")
            << QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (1, 901), (2, 901),"
                              " (3, 901)");
        // A trip's id is ten times its schedule's place plus the day: 11 to 14 are the 08:00, 21,
        // 22 and 24 the 14:00, 31 to 34 the 10:00. So 22 is the 14:00 of day 2 and 33 the 10:00 of
        // day 3.
        for (int d = 1; d <= 4; ++d) {
            const QString dia = QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL %1 DAY)").arg(d);
            // TempoTotal is in minutes from the trip's departure: the 08:00 is at the meeting
            // point after 240, at 12:00, and at the end after 330, at 13:30. The 10:00 starts at
            // the meeting point and takes 90, arriving at 11:30.
            sql << QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id,"
                                  " Confirmado) VALUES (%1, 1, 'Normal', %2, '08:00', 1, 1),"
                                  " (%3, 3, 'Normal', %2, '10:00', 1, 1)")
                       .arg(10 + d)
                       .arg(dia)
                       .arg(30 + d)
                << QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                                  " (%1, 11, 0), (%1, 13, 240), (%1, 14, 330), (%2, 13, 0), (%2, 14, 90)")
                       .arg(10 + d)
                       .arg(30 + d);
            // Without trip 23, the 08:00 of day 3 has no 14:00 to connect with, which gives the
            // generation test its incomplete day.
            if (d != 3)
                sql << QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id,"
                                      " Confirmado) VALUES (%1, 2, 'Normal', %2, '14:00', 1, 1)")
                           .arg(20 + d)
                           .arg(dia)
                    << QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                                      " (%1, 13, 0), (%1, 14, 90)")
                           .arg(20 + d);
        }
        // The lookup shows every pick's seat map.
        sql << QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao, TipoVeiculoMisto) VALUES (9, 'Quatro', 0)")
            << QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero, Linha, Coluna, Andar) VALUES"
                              " (9, 1, 1, 1, 1), (9, 2, 1, 2, 1), (9, 3, 2, 1, 1), (9, 4, 2, 2, 1)")
            << QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial)"
                              " VALUES (9, 1, 1)")
            << QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 9");
        // Everything goes in one ordered list: the rows that others refer to come first, and the
        // update that gives the trips their seat map comes after all of them are inserted.
        exec(sql);
        // The tests call the handlers behind these actions, so they are made visible and enabled
        // here; an action the list does not have is skipped.
        for (const char* a : {"actHorarioConexaoConfirmar", "actHorarioConexaoConfirmarTudo",
                              "actHorarioConexaoVoltarPendente", "actHorarioConexaoGerarConexao"}) {
            QAction* acao = dm.ActionList.Action(QLatin1String(a));
            if (acao) {
                acao->setVisible(true);
                acao->setEnabled(true);
            }
        }
    }

    // The tests do not delete the registry forms they open, so they are released here, before the
    // next test plants its data.
    void TearDown() override { kyforms::LiberarForms(); }

    static TDateTime dia(int d)
    {
        // Asks the server instead of the local clock, because the trips were dated from the
        // server's CURRENT_DATE. Day 0 is today and -1 yesterday.
        return KyScalar(DM->Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL :D DAY)"), {{"D", d}})
            .toDateTime();
    }

    // A connection over the trips, stretch by stretch from 0001 to 0004 and then to 0002; its id.
    static int conexao(int id, std::initializer_list<int> viagens, bool confirmado, bool matriz = true,
                       const char* situacao = "Normal")
    {
        // The departure date is copied from the first trip, so the list must have at least one.
        // The row is written directly, which lets a test plant a confirmed, cancelled or
        // duplicated connection that the confirmation itself might refuse.
        QStringList sql{QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado, DataSaida) VALUES"
                                       " (%1, %2, %3, (SELECT DataSaida FROM Viagem WHERE Id = %4))")
                            .arg(id)
                            .arg(matriz ? 1 : 0)
                            .arg(confirmado ? 1 : 0)
                            .arg(*viagens.begin()),
                        QStringLiteral("INSERT INTO HorarioConexaoSituacao (HorarioConexao_Id, Situacao, DataRegistro,"
                                       " HoraRegistro) VALUES (%1, '%2', CURRENT_DATE, CURRENT_TIME)")
                            .arg(id)
                            .arg(QLatin1String(situacao))};
        // The first trip runs from section 1 to 4 and has EmitirDescto 1; later ones run from 4 to
        // 2 with 0. DataHoraMinimaDeConexao is left null, which the generation test counts on.
        int trecho = 0;
        for (int v : viagens)
            sql << QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id,"
                                  " Seccionamento_Id_Inicial, Seccionamento_Id_Final, EmitirDescto) VALUES"
                                  " (%1, %2, %3, %4, %5)")
                       .arg(id)
                       .arg(v)
                       .arg(trecho == 0 ? 1 : 4)
                       .arg(trecho == 0 ? 4 : 2)
                       .arg(trecho == 0 ? 1 : 0),
                ++trecho;
        exec(sql);
        return id;
    }

    // Reads one value as an integer, so it serves for flags such as Confirmado as well as for
    // counts.
    static int contar(const QString& sql) { return KyScalar(DM->Connection, sql).toInt(); }
    // The values of a one-column statement joined by "|".
    static QString lista(const QString& sql)
    {
        auto q = KyOpenQuery(DM->Connection, sql);
        QStringList r;
        // Rows are joined in the order the statement gives them, so callers with more than one row
        // need an ORDER BY.
        for (; !q->Eof(); q->Next())
            r << q->FieldAt(0).AsString();
        return r.join(QLatin1Char('|'));
    }
};

// The confirmation's checks, each with the write under the connection's lock.
TEST_F(CadConexaoTest, ConfirmacaoEDuplicacao)
{
    // outras plants the competing connection, always with id 2, before connection 1 is created
    // over viagens. parcial is the expected answer about a trip shared with another connection. An
    // empty erro means the confirmation must go through, and "dup" stands for the long message,
    // which needs a date.
    struct Caso {
        const char* nome;
        std::function<void()> outras;
        std::initializer_list<int> viagens;
        bool parcial;
        const char* erro;
    };
    const QString duplicada = QStringLiteral(
        "Duplicação de conexão de horários.\r\rJá existe uma conexão de horários \"ID 2\" com as mesmas\rviagens para"
        " esta data de saída \"%1\".");
    const Caso casos[] = {
        {"one stretch", [] {}, {11}, false, "Este registro não possui um conjunto de trecho válido para conexão."},
        {"free", [] {}, {11, 21}, false, ""},
        {"same trips",
         [] {
             // Confirmed and over exactly the same trips: the one competitor in the table that
             // blocks the confirmation.
             conexao(2, {11, 21}, true);
         },
         {11, 21},
         true,
         "dup"},
        {"same trips, cancelled",
         [] {
             // A cancelled connection gives its trips up, so neither check sees it, even though it
             // is confirmed.
             conexao(2, {11, 21}, true, true, "Cancelada");
         },
         {11, 21},
         false,
         ""},
        {"same trips, pending",
         [] {
             // A pending connection does not count either; the conflict arises when the second of
             // the two is confirmed.
             conexao(2, {11, 21}, false);
         },
         {11, 21},
         false,
         ""},
        {"one trip shared",
         [] {
             // Sharing trip 11 alone is reported by the partial check but does not stop the
             // confirmation; the registry form turns it into a question.
             conexao(2, {11, 31}, true);
         },
         {11, 21},
         true,
         ""},
    };
    for (const Caso& c : casos) {
        // Ids 1 and 2 are used again in each case, so all connections go first, with the dependent
        // rows before the connections they point to.
        exec({QStringLiteral("DELETE FROM HorarioConexaoSituacao"), QStringLiteral("DELETE FROM HorarioConexaoTrecho"),
              QStringLiteral("DELETE FROM HorarioConexao")});
        c.outras();
        conexao(1, c.viagens, false);
        // Asked while connection 1 is still pending, as the form does before it confirms.
        EXPECT_EQ(ExisteViagemEmOutraConexao(DM->Connection, 1), c.parcial) << c.nome;
        // The duplicate message carries the departure date, which is the date of trip 11, day 1.
        const QString esperado = QLatin1String(c.erro) == QLatin1String("dup") ? duplicada.arg(DateToStr(dia(1)))
                                                                               : QString::fromUtf8(c.erro);
        EXPECT_EQ(erroDe([] { ConfirmarConexao(DM->Connection, 1, true); }), esperado) << c.nome;
        // A refusal must leave the connection pending, not just raise the message.
        EXPECT_EQ(contar(QStringLiteral("SELECT Confirmado FROM HorarioConexao WHERE Id = 1")),
                  esperado.isEmpty() ? 1 : 0)
            << c.nome;
    }
    // The last case of the loop left connection 1 confirmed, so confirming it again is refused; id
    // 99 does not exist.
    EXPECT_EQ(erroDe([] { ConfirmarConexao(DM->Connection, 1, true); }),
              QStringLiteral("Este registro já foi confirmado."));
    EXPECT_EQ(erroDe([] { ConfirmarConexao(DM->Connection, 99, true); }),
              QStringLiteral("Nenhum registro encontrado."));
}

// Another workstation holds the connection and removes one of its two stretches; this one's
// transaction (repeatable read, the server's own isolation) read the stretches before that commit,
// waits for the connection's row (seen on the server) and counts the stretches as they now stand:
// one, refused.
TEST_F(CadConexaoTest, TrechoRemovidoPorQuemSeguravaAConexaoEhContado)
{
    conexao(1, {11, 21}, false);
    // Three separate sessions: outra holds and changes the connection, sonda watches the server
    // for a lock wait, and estacao confirms. A single session would not wait for its own lock.
    auto outra = KyTestDb::instance().connect();
    auto sonda = KyTestDb::instance().connect();
    auto estacao = KyTestDb::instance().connect();
    outra->StartTransaction();
    // The row lock and the removal stay uncommitted until the other thread sees the confirmation
    // waiting.
    KyExecSQL(*outra, QStringLiteral("SELECT Id FROM HorarioConexao WHERE Id = 1 FOR UPDATE"));
    KyExecSQL(*outra,
              QStringLiteral("DELETE FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = 1 AND Viagem_Id = 21"));
    SqlConnection& c = *estacao;
    c.StartTransaction();
    // This first read fixes the snapshot of the repeatable-read transaction, with both stretches
    // in it. A plain count later in the same transaction would still give 2 after the other
    // commit; a current read gives 1.
    EXPECT_EQ(KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoTrecho")).toInt(), 2);
    bool esperou = false;
    // Runs in its own thread because ConfirmarConexao blocks this one until the row is released.
    // It commits whether or not a wait was seen, so a confirmation that does wait is set free in
    // either case.
    std::thread remover([&] {
        esperou = KyEsperarTravas(*sonda, 1);
        outra->Commit();
    });
    const QString erro = erroDe([&c] { ConfirmarConexao(c, 1, false); });
    // Joined before esperou is read, since the thread writes it, and before the sessions it uses
    // go out of scope.
    remover.join();
    c.Rollback();
    // Without the wait, the refusal would prove nothing about stretches removed while the
    // confirmation stood in line.
    EXPECT_TRUE(esperou) << "the confirmation never waited for the connection's row";
    EXPECT_EQ(erro, QStringLiteral("Este registro não possui um conjunto de trecho válido para conexão."));
    EXPECT_EQ(contar(QStringLiteral("SELECT Confirmado FROM HorarioConexao WHERE Id = 1")), 0);
}

TEST_F(CadConexaoTest, VoltarPendenteEExclusao)
{
    conexao(1, {11, 21}, true);
    // Confirmed connections keep their stretches and situations; they must go back to pending
    // before the deletion, and that step in turn is refused the second time.
    EXPECT_EQ(erroDe([] { ExcluirDependentesConexao(DM->Connection, 1); }),
              QStringLiteral("Este registro já foi confirmado."));
    VoltarPendenteConexao(DM->Connection, 1);
    EXPECT_EQ(erroDe([] { VoltarPendenteConexao(DM->Connection, 1); }),
              QStringLiteral("Este registro não foi confirmado."));

    // The registry deletes the connection whole.
    auto* form = TFBaseAssDB::ClassExibir<TFCadHorarioConexao>(QStringLiteral("HorarioConexao.Id = 1"));
    ASSERT_FALSE(form->dsMestre->IsEmpty());
    {
        // Answers Yes to the question the deletion asks. It is allowed now because the connection
        // was returned to pending above.
        Mensagens m(mrYes);
        form->dsMestre->Delete();
    }
    // The connection and both dependent tables must be empty, so that no stretch or situation is
    // left without its connection.
    for (const char* t : {"HorarioConexao", "HorarioConexaoTrecho", "HorarioConexaoSituacao"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
}

// A new connection starts "Normal" by the system; its stretches come from the lookup's picks,
// chained by arrival, and the first one of a matrix dates it.
TEST_F(CadConexaoTest, TrechosDoCadastro)
{
    auto* form = ExibirCadHorarioConexao();
    form->dsMestre->Insert();
    form->dsMestre->Post();
    // The id exists once the record is posted, and the stretches need it to refer to.
    const int id = form->ConexaoAtual();
    ASSERT_GT(id, 0);
    EXPECT_EQ(SituacaoAtualConexao(DM->Connection, id), QStringLiteral("Normal"));
    EXPECT_EQ(KyScalar(DM->Connection, QStringLiteral("SELECT Obs FROM HorarioConexaoSituacao")).toString(),
              QStringLiteral("Sistema"));
    // Nothing dates the connection until it has a first stretch.
    EXPECT_TRUE(form->dsMestre->FieldByName(QStringLiteral("DataSaida")).IsNull());

    // Times are fractions of a day: 12.0 / 24 is 12:00, the 08:00 departure plus 240 minutes.
    const TDateTime chegada = dia(1).addDays(12.0 / 24);
    TTrechoEscolhido primeiro{QStringLiteral("0001"),
                              QStringLiteral("Rodoviária Tietê"),
                              QStringLiteral("0004"),
                              QStringLiteral("Ponta Grossa"),
                              11,
                              dia(1).addDays(8.0 / 24),
                              dia(1).addDays(8.0 / 24),
                              chegada,
                              QStringLiteral("Ida"),
                              QStringLiteral("00010"),
                              QStringLiteral("X")};
    form->Assistente->setActivePage(form->pagTrecho);
    ASSERT_TRUE(form->AdicionarTrecho(primeiro));
    // The first stretch gives its trip's date to the connection, which had none until now.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("DataSaida")).AsDateTime(), dia(1));

    // One minute before the previous arrival is refused; the arrival itself is accepted.
    TTrechoEscolhido segundo{QStringLiteral("0004"),
                             QStringLiteral("Ponta Grossa"),
                             QStringLiteral("0002"),
                             QStringLiteral("Rodoviária Curitiba"),
                             21,
                             chegada.addDays(-1.0 / 1440),
                             dia(1).addDays(14.0 / 24),
                             dia(1).addDays(15.5 / 24),
                             QStringLiteral("Ida"),
                             QStringLiteral("00010"),
                             QStringLiteral("X")};
    {
        Mensagens m;
        // The refusal is a message and a false result, not an exception, so it is read from the
        // collected texts.
        EXPECT_FALSE(form->AdicionarTrecho(segundo));
        ASSERT_EQ(m.textos.size(), 1);
        EXPECT_EQ(m.textos[0],
                  QStringLiteral("Viagem não disponível para conexão!\r\rA data e hora de \"Conexão\" com essa viagem"
                                 " \"%1 11:59:00\" é menor que\ra data e hora de \"Chegada\" da viagem no trecho"
                                 " anterior \"%1 12:00:00\".")
                      .arg(FormatDateTime(QStringLiteral("dd/mm/yyyy"), dia(1))));
    }
    // Equal to the previous arrival, so the comparison is strictly "less than": 11:59 fails and
    // 12:00 passes.
    segundo.DataHoraViagem = chegada;
    EXPECT_TRUE(form->AdicionarTrecho(segundo));
    // Later stretches leave the date alone; the stretch keeps the lookup's origin and destination.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("DataSaida")).AsDateTime(), dia(1));
    // Two rows, so the refused attempt stored nothing. The codes picked in the lookup are saved as
    // section ids: 0001 as 1, 0004 as 4 and 0002 as 2.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT(Viagem_Id, ':', Seccionamento_Id_Inicial, '-',"
                                   " Seccionamento_Id_Final) FROM HorarioConexaoTrecho ORDER BY Id")),
              QStringLiteral("11:1-4|21:4-2"));

    // Confirmed, nothing more goes in, and the lookup is not even opened.
    ConfirmarConexao(DM->Connection, id, true);
    // The confirmation was made behind the form's back, so the record is read again before the
    // form can know of it.
    form->dsMestre->RefreshRecord();
    EXPECT_EQ(erroDe([form] { form->navTrechoNovoClick(); }), QStringLiteral("Este registro já foi confirmado."));
    // The refusal has to come before the lookup is created; a child dialog here would mean the
    // check ran too late.
    EXPECT_EQ(form->findChild<TFConsHorarioDlg*>(), nullptr);
    EXPECT_EQ(erroDe([form] { form->dsMestre->Edit(); }), QStringLiteral("Este registro já foi confirmado."));
}

// "Novo" on "Trechos" through the lookup: from the last stretch's alighting section and arrival, the
// agency locked and no seat marking; the pick becomes the next stretch.
TEST_F(CadConexaoTest, NovoTrechoPelaConsulta)
{
    // Written by hand instead of with conexao(), because the lookup must open at the stretch's
    // arrival, 12:00 on day 1, and that helper leaves DataHoraMinimaDeConexao null.
    exec({QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado) VALUES (1, 1, 0)"),
          QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                         " Seccionamento_Id_Final, DataHoraMinimaDeConexao) VALUES (1, 11, 1, 4,"
                         " TIMESTAMP(DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), '12:00'))")});
    auto* form = TFBaseAssDB::ClassExibir<TFCadHorarioConexao>(QStringLiteral("HorarioConexao.Id = 1"));
    form->Assistente->setActivePage(form->pagTrecho);
    // Filled inside the modal handler and compared after the click returns, so that the dialog's
    // opening values are noted before the test changes any of them.
    QStringList vistos;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConsHorarioDlg*>(w);
        ASSERT_NE(d, nullptr);
        vistos << d->edtOrigem_Codigo->Text() << d->edtEmbarque_Codigo->Text() << d->edtDestino_Codigo->Text()
               << d->edtDataViagem->Text() << FormatDateTime(QStringLiteral("hh:nn"), d->HoraSaidaRef)
               << QString::number(d->MaxMarcacaoPoltrona)
               << QLatin1String(d->edtAgencia_Codigo->ReadOnly() ? "fixa" : "livre");
        // Destination and alighting section both become 0002, each validated as if the user had
        // left the field.
        for (TKyComboEdit* e : {d->edtDestino_Codigo, d->edtDesembarque_Codigo}) {
            e->setText(QStringLiteral("0002"));
            e->Validate();
        }
        d->ckbMostrarTarifa->setChecked(false);
        Mensagens m;
        d->Assistente->button(WizardButtonKind::Next)->click();
        kyforms::Processar();
        // The search must bring no warning or error before a row is chosen.
        EXPECT_EQ(m.textos + m.erros, QStringList());
        // Trip 21 is the 14:00 of day 1, after the 12:00 arrival.
        ASSERT_TRUE(d->cdsHorario->Locate(QStringLiteral("Viagem_Id"), Variant(21)));
        d->Assistente->button(WizardButtonKind::Finish)->click();
        kyforms::Processar();
        // Closes the dialog should Finish have left it open, so that the click that opened it can
        // return.
        closeIfOpen(*d);
    });
    form->navTrechoNovoClick();
    // Origin and boarding are the last alighting section, the destination is blank, the date and
    // time are those of the arrival, seat marking is 0 and the agency is read-only.
    EXPECT_EQ(vistos, (QStringList{"0004", "0004", "", DateToStr(dia(1)), "12:00", "0", "fixa"}));
    // The new stretch gets its own arrival, 14:00 plus 90 minutes, as the time from which the next
    // one may connect.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT(Viagem_Id, ':', Seccionamento_Id_Inicial, '-',"
                                   " Seccionamento_Id_Final, ' ', TIME(DataHoraMinimaDeConexao))"
                                   " FROM HorarioConexaoTrecho ORDER BY Id")),
              QStringLiteral("11:1-4 12:00:00|21:4-2 15:30:00"));
    // The form's own dataset shows the new stretch without being opened again.
    EXPECT_EQ(form->dsTrecho->RecordCount(), 2);
}

// "Nova" on "Situação": the dialog appends the situation, the history comes back with it last and
// the connection shows it.
TEST_F(CadConexaoTest, SituacaoPeloCadastro)
{
    // The connection is confirmed: unlike its stretches, its situation can still change.
    conexao(1, {11, 21}, true);
    auto* form = TFBaseAssDB::ClassExibir<TFCadHorarioConexao>(QStringLiteral("HorarioConexao.Id = 1"));
    form->Assistente->setActivePage(form->pagSituacao);
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFHorarioConexaoSituacaoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->HorarioConexao_Id, 1);
        dlg->cbxSituacao->setText(QStringLiteral("Bloqueada"));
        dlg->edtObs->setText(QStringLiteral("OBRAS"));
        dlg->setModalResult(mrOk);
        kyforms::Processar();
        closeIfOpen(*dlg);
    });
    form->navSituacaoNovaClick();
    // The "Normal" planted by conexao() plus the new one. The dataset stands on the last row,
    // which is why the next line reads the new situation without moving.
    EXPECT_EQ(form->dsSituacao->RecordCount(), 2);
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Bloqueada"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Bloqueada"));
}

// "Confirmar" asks about a shared trip before anything; "Confirmar tudo" stops at a confirmed one
// and keeps those before it.
TEST_F(CadConexaoTest, ConfirmarPeloCadastro)
{
    // Connection 5 is confirmed and shares trip 11 with connection 1, but not the second trip, so
    // this is a question and not a refusal.
    conexao(5, {11, 21}, true);
    conexao(1, {11, 31}, false);
    auto* form = TFBaseAssDB::ClassExibir<TFCadHorarioConexao>(QStringLiteral("HorarioConexao.Id = 1"));
    {
        // Answering No must leave connection 1 pending, which is checked after the block.
        Mensagens m(mrNo);
        form->mniConfirmarClick();
        ASSERT_EQ(m.textos.size(), 1);
        EXPECT_TRUE(m.textos[0].startsWith(QStringLiteral("Duplicação de conexão de horários.\r\rJá existe uma")));
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT Confirmado FROM HorarioConexao WHERE Id = 1")), 0);

    conexao(2, {12, 22}, false);
    // Already confirmed and placed between two pending ones, so it marks where the run stops. It
    // uses trip 33 because day 3 has no 14:00.
    conexao(3, {13, 33}, true);
    conexao(4, {14, 24}, false);
    // The filter leaves connection 5 out of the form, though it still shares trip 11 with
    // connection 1.
    form->Exibir(QStringLiteral("HorarioConexao.Id <= 4"));
    QString texto;
    whenModal([&texto](QWidget* w) {
        auto* d = qobject_cast<TFMsgDadosDlg*>(w);
        ASSERT_NE(d, nullptr);
        texto = d->Msg();
        d->btnOk->click();
        kyforms::Processar();
        closeIfOpen(*d);
    });
    // The records are taken in order of id: 1 and 2 are confirmed, 3 raises the error and 4 is not
    // reached. The two already done are not undone, hence 1|1|1|0.
    EXPECT_EQ(erroDe([form] { form->mniConfirmarTudoClick(); }), QStringLiteral("Este registro já foi confirmado."));
    // The count takes in all the records shown, the already confirmed connection 3 among them.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("4 registro(s) liberado(s) para confirmação.")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Confirma o registro agora?")));
    EXPECT_EQ(lista(QStringLiteral("SELECT Confirmado FROM HorarioConexao WHERE Id <= 4 ORDER BY Id")),
              QStringLiteral("1|1|1|0"));
}

// Day 1 is the matrix's own; day 3 lacks the 14:00 trip; a rerun writes nothing.
TEST_F(CadConexaoTest, Geracao)
{
    // The matrix: confirmed, leaving on day 1, made of the 08:00 and the 14:00.
    conexao(1, {11, 21}, true);
    TGeracaoConexao g(DM->Connection);
    auto geradas = g.Listar(1, dia(1), dia(4), {});
    ASSERT_EQ(geradas.size(), 4u);
    struct Esperado {
        int numero;
        const char* confirmado;
        bool completa;
        std::vector<int> viagens;
    };
    // Days that can still be generated are numbered from 1, and 0 marks a day that already has its
    // connection. Day 2 finds trips 12 and 22; day 3 finds 13 alone, so it is listed but
    // incomplete; day 4 finds 14 and 24.
    const Esperado esperados[] = {
        {0, "Sim", true, {}}, {1, "Não", true, {12, 22}}, {2, "Não", false, {13}}, {3, "Não", true, {14, 24}}};
    for (int i = 0; i < 4; ++i) {
        const TConexaoGerada& c = geradas[i];
        EXPECT_EQ(c.Conexao_Id, esperados[i].numero) << i;
        EXPECT_EQ(c.Confirmado, QString::fromUtf8(esperados[i].confirmado)) << i;
        EXPECT_EQ(c.ExisteViagens, esperados[i].completa) << i;
        EXPECT_EQ(c.Viagem_DataSaida, dia(i + 1)) << i;
        EXPECT_EQ(c.Viagem_HoraSaida, TDateTime::fromTime(8, 0)) << i;
        std::vector<int> viagens;
        for (const TViagemConexao& v : c.Viagens)
            viagens.push_back(v.Viagem_Id);
        EXPECT_EQ(viagens, esperados[i].viagens) << i;
    }
    // Stops the test here if the list is short, before the elements below are indexed.
    ASSERT_GE(geradas[1].Viagens.size(), 2u);
    // Taken from the matrix, whose first stretch conexao() plants with EmitirDescto 1.
    EXPECT_EQ(geradas[1].Viagens[0].EmitirDescto, 1);
    EXPECT_EQ(geradas[1].Viagens[1].Seccionamento_Codigo_Inicial, QStringLiteral("0004"));

    // A cancel half-way leaves nothing behind.
    int passos = 0;
    // The callback runs as the work advances; its third call throws, by which time some of the
    // writing may be done.
    EXPECT_EQ(erroDe([&] {
                  g.Concluir(1, geradas, 57, [&passos] {
                      if (++passos == 3)
                          throw EAbort();
                  });
              }),
              QStringLiteral("<abort>"));
    // Just the matrix remains, so the whole run is undone and not merely the step that was
    // interrupted.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM HorarioConexao")), 1);

    // Two connections, for days 2 and 4. Day 1 is the matrix's own and day 3 is skipped because it
    // lacks a trip.
    const QList<int> ids = g.Concluir(1, geradas, 57, {});
    ASSERT_EQ(ids.size(), 2);
    // In "001 2 Normal" the digits are Matriz 0, Confirmado 0 and matrix id 1, followed by the
    // days from today and the current situation. Generated connections are born pending and refer
    // back to their matrix.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT(Matriz, Confirmado, HorarioConexao_Id_Matriz, ' ',"
                                   " DATEDIFF(DataSaida, CURRENT_DATE), ' ', %1) FROM HorarioConexao"
                                   " WHERE Id <> 1 ORDER BY Id")
                        .arg(conexaosql::SituacaoAtual())),
              QStringLiteral("001 2 Normal|001 4 Normal"));
    // Two connections of two stretches each, with the minimum connection time null as in the
    // matrix.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoTrecho WHERE HorarioConexao_Id <> 1"
                                    " AND DataHoraMinimaDeConexao IS NULL")),
              4);

    geradas = g.Listar(1, dia(1), dia(4), {});
    // Days 1, 2 and 4 now have their connections and come back as 0. Day 3 still has a number but
    // is incomplete, so a second run finds nothing to write.
    EXPECT_EQ(std::count_if(geradas.begin(), geradas.end(), [](const TConexaoGerada& c) { return c.Conexao_Id == 0; }),
              3);
    EXPECT_TRUE(g.Concluir(1, geradas, 57, {}).isEmpty());
}

// The stretch whose schedule leaves before the previous arrival rides the next day's trip.
TEST_F(CadConexaoTest, GeracaoEncadeadaNoDiaSeguinte)
{
    // Trip 11 arrives on day 1 at 12:00, after that day's 10:00 has left, so the matrix goes on
    // with trip 32, the 10:00 of day 2.
    conexao(1, {11, 32}, true);
    const auto geradas = TGeracaoConexao(DM->Connection).Listar(1, dia(2), dia(2), {});
    ASSERT_EQ(geradas.size(), 1u);
    ASSERT_EQ(geradas[0].Viagens.size(), 2u);
    EXPECT_EQ(geradas[0].Viagens[0].Viagem_Id, 12);
    // Started on day 2, the first stretch is trip 12, which arrives at 12:00; the 10:00 of that
    // day has gone, so the second is trip 33 on day 3.
    EXPECT_EQ(geradas[0].Viagens[1].Viagem_Id, 33);
    EXPECT_EQ(geradas[0].Viagens[1].Viagem_DataSaida, dia(3));
}

// The dialog's checks: today is allowed, yesterday is not; an unknown or pending matrix is refused.
TEST_F(CadConexaoTest, ParametrosDaGeracao)
{
    conexao(1, {11, 21}, true);
    conexao(2, {12, 22}, false);
    std::unique_ptr<TFGerarConexaoDlg> dlg(CreateForm<TFGerarConexaoDlg>());
    // inicial and final_ are days counted from today, turned into dates by dia().
    struct Caso {
        const char* conexao;
        int inicial, final_;
        const char* erro;
    };
    // Connection 2 exists but is pending, and gets the message of one that is not registered. The
    // period 1 to 0 starts tomorrow and ends today, so it is refused as inverted; 0 to 0 is the
    // shortest accepted.
    const Caso casos[] = {
        {"", 0, 0, "O campo 'Conexão' não pode ficar em branco."},
        {"2", 0, 0, "Conexão não cadastrada ou indisponível: 2"},
        {"1", -1, 0, "Não é permitido gerar conexões para viagens já realizadas."},
        {"1", 1, 0, "Período inválido."},
        {"1", 0, 0, ""},
    };
    for (const Caso& c : casos) {
        dlg->edtConexao_Id->setText(QLatin1String(c.conexao));
        dlg->edtDataInicial->setText(DateToStr(dia(c.inicial)));
        dlg->edtDataFinal->setText(DateToStr(dia(c.final_)));
        // The same dialog serves all the cases, so each pass rewrites the three fields before
        // validating.
        EXPECT_EQ(erroDe([&dlg] { dlg->ValidarParametros(); }), QString::fromUtf8(c.erro)) << c.conexao << c.inicial;
    }
    // The last case was accepted, so the dialog now shows the departure of matrix 1: 08:00 on day
    // 1.
    EXPECT_EQ(dlg->edtConexao_HoraSaida->Text(), QStringLiteral("08:00"));
    EXPECT_EQ(dlg->edtConexao_DataSaida->Text(), DateToStr(dia(1)));
}

} // namespace
