// The transfer's checks before anything is written: the departure checks with the block rule, the
// two lists and the destination's stops, and the verification of the confirmation list (stops not
// on the destination, the destination's sale check, seats used twice, seats beyond the capacity).

#include "transferencia_apoio.h"

namespace transferencia {
namespace {

using kyforms::Erro;

// Runs the transfer's checks over real tables and compares the exact message, the side and field
// at fault, or the resulting lists. Apart from the seat parser, which is static, the tests build a
// TTransferenciaViagem, set its two departures with Partidas, load the origin list and, where
// needed, the confirmation list, and then call the check under test. The order matters, because
// the confirmation list is built from the marks in the origin list and Verificar works on the
// confirmation list. The table-driven tests that write rows put them back before each case, so
// that no case depends on the one before it.
class Verificacao : public TransferenciaTeste {};

// The departure checks, each case changing the fixture first; nullopt when both pass.
TEST_F(Verificacao, PartidasERegraDeBloqueio)
{
    // An empty erro means that both checks must pass. destino and campo are compared only when a
    // message is expected, so passing cases leave them out. A refusal whose row gives no field is
    // expected to report Linha, the default.
    struct Caso {
        const char* nome;
        std::function<void(Verificacao&, TTransferenciaViagem&)> preparar;
        std::optional<QString> erro{};
        bool destino = false;
        TCampoTransf campo = TCampoTransf::Linha;
    };
    // The block refusals end in the departure's date and hour, so the date is worked out from
    // today instead of being written into the table.
    const QString amanha = Dia(1);
    // Some preparations only alter t in memory, others write rows through Exec. Rows are undone by
    // the resets at the top of the loop, so a new case that writes to another table needs a reset
    // there as well.
    const std::vector<Caso> casos = {
        {"tudo bloqueado", [](auto&, auto&) {}, std::nullopt},
        {"linha vazia", [](auto&, TTransferenciaViagem& t) { t.Origem.Linha_Codigo.clear(); },
         QStringLiteral("O campo 'Linha' não pode ficar em branco.")},
        {"hora do destino vazia", [](auto&, TTransferenciaViagem& t) { t.Destino.HoraSaida.reset(); },
         QStringLiteral("O campo 'Hora saída' não pode ficar em branco."), true, TCampoTransf::HoraSaida},
        {"datas da origem invertidas", [](auto&, TTransferenciaViagem& t) { t.Origem.DataInicial = Data(2); },
         QStringLiteral("Data inicial não pode ser maior que a data final."), false, TCampoTransf::DataInicial},
        {"datas do destino invertidas", [](auto&, TTransferenciaViagem& t) { t.Destino.DataInicial = Data(2); },
         QStringLiteral("Data inicial não pode ser maior que data final."), true, TCampoTransf::DataInicial},
        {"horário inexistente", [](auto&, TTransferenciaViagem& t) { t.Origem.HoraSaida = TDateTime::fromTime(9, 0); },
         QStringLiteral("Horário não cadastrado.")},
        {"origem sem bloqueio",
         [](Verificacao& f, auto&) {
             // The new 'Normal' row is enough to lift the block, although the schedule's
             // 'Bloqueado' row stays in the table.
             Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao)"
                                 " VALUES (:H, 'Normal', CURRENT_DATE)"),
                  {{"H", f.horarioOrigem}});
         },
         QStringLiteral("O horário não está bloqueado.\r00100 - Ida - ") + amanha + QStringLiteral(" - 08:00")},
        {"destino bloqueado pela viagem",
         [](Verificacao& f, auto&) {
             // Lifts the block of the destination's schedule first. Otherwise that block would
             // satisfy the check and the case would show nothing about the trip's own situation.
             Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao)"
                                 " VALUES (:H, 'normal', CURRENT_DATE)"),
                  {{"H", f.horarioDestino}});
             // Blocks only the trip of the departure under test, so this row alone accounts for
             // the pass.
             Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, DataSituacao)"
                                 " VALUES (:V, 'Bloqueada', 'Geral', CURRENT_DATE)"),
                  {{"V", f.viagemDestino[1]}});
         },
         std::nullopt},
        {"destino bloqueado pela paralisação",
         [](Verificacao& f, auto&) {
             // As in the previous case, the schedule's block is lifted first, so that the pass can
             // only come from the stoppage period.
             Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao)"
                                 " VALUES (:H, 'Normal', CURRENT_DATE)"),
                  {{"H", f.horarioDestino}});
             // The period runs from today to three days ahead, so tomorrow's departure falls
             // inside it.
             Exec(QStringLiteral("INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal)"
                                 " VALUES (:H, CURRENT_DATE, DATE_ADD(CURRENT_DATE, INTERVAL 3 DAY))"),
                  {{"H", f.horarioDestino}});
         },
         std::nullopt},
        // An extra trip counts only by its own situation: its schedule's block does not.
        {"viagem extra sem bloqueio",
         [](Verificacao& f, auto&) {
             // Only the type changes: the same rows pass in the first case, where the trip is
             // 'Normal' and the blocked schedule counts. The message changes too, from "O horário"
             // to "A viagem".
             Exec(QStringLiteral("UPDATE Viagem SET Tipo = 'Extra' WHERE Id = :V"), {{"V", f.viagemDestino[1]}});
         },
         QStringLiteral("A viagem não está bloqueada.\r00100 - Ida - ") + amanha + QStringLiteral(" - 10:00"), true},
        {"viagem extra bloqueada",
         [](Verificacao& f, auto&) {
             // The type must be set along with the situation. On a 'Normal' trip the schedule's
             // block would already give the pass, and the trip's own row would go untested.
             Exec(QStringLiteral("UPDATE Viagem SET Tipo = 'Extra' WHERE Id = :V"), {{"V", f.viagemDestino[1]}});
             Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao)"
                                 " VALUES (:V, 'Bloqueada', CURRENT_DATE)"),
                  {{"V", f.viagemDestino[1]}});
         },
         std::nullopt},
        // The origin may be emptied whatever its situation; the destination must run.
        {"origem cancelada",
         [](Verificacao& f, auto&) {
             Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao)"
                                 " VALUES (:V, 'Cancelada', CURRENT_DATE)"),
                  {{"V", f.viagemOrigem[1]}});
         },
         std::nullopt},
        {"destino cancelado",
         [](Verificacao& f, auto&) {
             // The destination's schedule is still blocked, so the block rule is met and the
             // refusal can only come from the cancelled trip.
             Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao)"
                                 " VALUES (:V, 'Cancelada', CURRENT_DATE)"),
                  {{"V", f.viagemDestino[1]}});
         },
         QStringLiteral("Viagem cancelada."), true},
        // Every date of the range is checked: the second one has no dated run of the destination.
        {"segundo dia fora da frequência",
         [](Verificacao& f, TTransferenciaViagem& t) {
             f.Partidas(t, 1, 2);
             // Removes the dates after tomorrow and keeps tomorrow's, so the first day of the
             // range passes and the second fails. A check of the first day alone would let this
             // case through.
             Exec(QStringLiteral("DELETE FROM HorarioData WHERE Horario_Id = :H AND DataSaida > DATE_ADD(CURRENT_DATE,"
                                 " INTERVAL 1 DAY)"),
                  {{"H", f.horarioDestino}});
         },
         QStringLiteral("A data informada não está na frequência do horário."), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The resets run before each case instead of after it, so the starting rows are the same
        // whatever the previous case inserted.
        Exec(QStringLiteral("DELETE FROM ViagemSituacao"));
        Exec(QStringLiteral("DELETE FROM HorarioParalisacao"));
        // Keeps the schedules' 'Bloqueado' rows, which the first case relies on to pass, and drops
        // the 'Normal' ones the cases add.
        Exec(QStringLiteral("DELETE FROM HorarioSituacao WHERE Situacao <> 'Bloqueado'"));
        Exec(QStringLiteral("UPDATE Viagem SET Tipo = 'Normal'"));
        // Puts back the dates that a case may delete, for both schedules and for days 1 and 2. NOT
        // EXISTS lets the insert run in each case: a date still present selects no row, so no
        // duplicate is added.
        for (int h : {horarioOrigem, horarioDestino})
            for (int d : {1, 2})
                Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida) SELECT :H, DATE_ADD(CURRENT_DATE,"
                                    " INTERVAL :D DAY) FROM DUAL WHERE NOT EXISTS(SELECT 1 FROM HorarioData WHERE"
                                    " Horario_Id = :H AND DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL :D DAY))"),
                     {{"H", h}, {"D", d}});
        // A new object per case, because the preparations alter its Origem and Destino. Partidas
        // must come before the preparation, which then spoils a single value of a complete pair of
        // departures.
        TTransferenciaViagem t(kyforms::DmDeTeste());
        Partidas(t);
        c.preparar(*this, t);
        std::optional<QString> erro;
        bool destino = false;
        TCampoTransf campo = TCampoTransf::Linha;
        try {
            // The origin is checked first, and its exception skips the destination's check. A
            // refusal reported for the destination therefore also shows that the origin passed.
            t.ValidarHorarioOrigem();
            t.ValidarHorarioDestino();
        } catch (const ETransfViagem& e) {
            // Side and field travel with the exception and are copied here for the comparison
            // below. When nothing is thrown, erro stays empty, which is what a passing case
            // expects.
            erro = e.message();
            destino = e.Destino();
            campo = e.Campo();
        }
        EXPECT_EQ(erro, c.erro);
        if (c.erro) {
            EXPECT_EQ(destino, c.destino);
            EXPECT_EQ(int(campo), int(c.campo));
        }
    }
}

// The origin list: valid tickets with a seat of the departure's company, a reservation only while
// its voucher keeps it and its boarding moment lies ahead; the capacity from the vehicles' maps.
TEST_F(Verificacao, ListaDeOrigemECapacidade)
{
    // Of these ten tickets five must be listed: 101, 102, 103, 108 and 110. The others each fail
    // for one reason: 104 has no seat, 105 has situation C, 106 belongs to company 02, 107 leaves
    // at 10:00, and 109 is a reservation whose boarding date is moved into the past.
    Passagem({.Bilhete = "101", .Poltrona = "07"});
    Passagem({.Bilhete = "102", .Poltrona = "03"});
    Passagem({.Bilhete = "103", .Dias = 2, .Poltrona = "01"});
    Passagem({.Bilhete = "104", .Poltrona = ""});
    Passagem({.Bilhete = "105", .Situacao = "C"});
    Passagem({.Bilhete = "106", .Empresa = "02"});
    Passagem({.Bilhete = "107", .Hora = "10:00"});
    const int reserva = Passagem({.Bilhete = "108", .Poltrona = "09", .Tipo = "04", .Modelo = "RESERVA"});
    const int vencida = Passagem({.Bilhete = "109", .Poltrona = "10", .Tipo = "04", .Modelo = "RESERVA"});
    // Only the date changes. 109 is otherwise the same kind of reservation as 108, so its absence
    // from the list is due to the date alone.
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Viagem = DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY) WHERE Id = :Id"),
         {{"Id", vencida}});
    // The child shares seat 07 with ticket 101. Both must be listed, since the origin list does
    // not drop a seat that appears twice.
    const int crianca = Passagem({.Bilhete = "110", .Poltrona = "07", .Tipo = "08"});
    // The principal is found by its stored number, padded with zeros to ten digits, so 101 is
    // '0000000101'. Only the row of 101 should then carry the child's id.
    Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada) SELECT Id, :C"
                        " FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000101'"),
         {{"C", crianca}});

    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t, 1, 2);
    EXPECT_EQ(t.CarregarPassagensOrigem(), QStringLiteral("5 passagem(s)"));
    QStringList linhas;
    TKyClientDataSet& o = t.cdsPasOrigem();
    // Each row becomes one string: last three digits, seat, type, boarding stop, 1 if linked to
    // the child, and the mark. Comparing the joined text checks contents and order at once.
    for (o.First(); !o.Eof(); o.Next())
        linhas << o.FieldByName("Bilhete").AsString().right(3) + u'/' + o.FieldByName("Poltrona").AsString() + u'/'
                      + o.FieldByName("TipoBilhete").AsString() + u'/' + o.FieldByName("Emb_Nome").AsString() + u'/'
                      + QString::number(o.FieldByName("PassagemVinculada_Id").AsInteger() == crianca)
                      + (o.FieldByName("Marcada").AsBoolean() ? u'*' : u'-');
    // Rows come by date and then by seat: 03, 07, 07 and 09 of the first day precede seat 01 of
    // the second. The closing '-' on each row shows that loading marks nothing.
    EXPECT_EQ(linhas.join(u' '),
              QStringLiteral("102/03/NORMAL/ORIGEM/0- 101/07/NORMAL/ORIGEM/1- 110/07/CRIANCA/ORIGEM/0-"
                             " 108/09/RESERVA/ORIGEM/0- 103/01/NORMAL/ORIGEM/0-"));
    EXPECT_EQ(t.iQtdVizoPoltrona_Origem, 44);
    Q_UNUSED(reserva);

    // A vehicle on any stretch of the departure's trips gives its own map's capacity.
    Exec(QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa, VizoPoltrona_Id) VALUES"
                        " (1, 101, 'AAA-0101', 1, 2)"));
    // The vehicle goes on a single stretch of the second day's trip. The capacity falling from 44
    // to 40 then shows that the whole date range is searched, not just its first trip.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) SELECT MIN(Id), 1 FROM ViagemItem"
                        " WHERE Viagem_Id = :V"),
         {{"V", viagemOrigem[2]}});
    // The capacity is worked out while the list loads, so the list has to be loaded again after
    // the assignment.
    t.CarregarPassagensOrigem();
    EXPECT_EQ(t.iQtdVizoPoltrona_Origem, 40);

    // The marks: one toggled, all, none.
    EXPECT_EQ(t.AlternarMarca(), QStringLiteral("1 marcada(s)"));
    // One row is already marked here. Five, and not four, shows that Marcar sets the mark on each
    // row and does not toggle it.
    EXPECT_EQ(t.Marcar(true), QStringLiteral("5 marcada(s)"));
    EXPECT_EQ(t.Marcar(false), QStringLiteral("Nenhuma passagem marcada"));
    // Rows are never deleted.
    o.First();
    // The delete ends in an abort, which Erro returns as "(abort)". The row count then confirms
    // that the row is still there.
    EXPECT_EQ(Erro([&] { o.Delete(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(o.RecordCount(), 5);
}

// The confirmation list: the marked tickets moved onto the destination (line, direction, time),
// keeping their own dates; then the destination's own tickets; in same-departure mode every
// ticket once, none transferred. Without destination tickets the capacity is its trip's map.
TEST_F(Verificacao, ListaDeConfirmacao)
{
    // Seats and dates are chosen to show the order: on the first day 103 has seat 04 and 101 has
    // seat 07, while 102 has the lowest seat, 03, but travels on the second day and so comes last.
    Passagem({.Bilhete = "101", .Poltrona = "07"});
    Passagem({.Bilhete = "102", .Dias = 2, .Poltrona = "03"});
    Passagem({.Bilhete = "103", .Poltrona = "04"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t, 1, 2);
    // Marks 101 and 102 and builds the confirmation list. 103 stays unmarked and must not appear
    // in it.
    Carregar(t, {QStringLiteral("101"), QStringLiteral("102")});
    // Writes each row as ticket, '*' if transferred or '-' if not, new seat, line, direction, time
    // and date. It walks to the end of the list, so code that needs a current row afterwards must
    // position the cursor itself.
    const auto linhas = [&t] {
        QStringList r;
        TKyClientDataSet& d = t.cdsPasDestino();
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName("Bilhete").AsString().right(3) + (d.FieldByName("Transf").AsBoolean() ? u'*' : u'-')
                     + d.FieldByName("NovaPoltrona").AsString() + u'/' + d.FieldByName("Linha_Codigo").AsString() + u'/'
                     + d.FieldByName("Sentido").AsString() + u'/'
                     + FormatDateTime(QStringLiteral("hh:nn"), d.FieldByName("HoraSaida").AsDateTime()) + u'/'
                     + DateToStr(d.FieldByName("DataSaida").AsDateTime());
        return r.join(u' ');
    };
    // The time becomes the destination's 10:00 while 102 keeps its second day. The new seat starts
    // out equal to the old one.
    EXPECT_EQ(linhas(),
              QStringLiteral("101*07/00100/1/10:00/") + Dia(1) + QStringLiteral(" 102*03/00100/1/10:00/") + Dia(2));
    EXPECT_EQ(t.iQtdVizoPoltrona_Destino, 40);
    // Stop codes do not rise along the route: one stretch used in these tests runs from 0001 to
    // 0004 and the next from 0004 to 0002. Stretches are therefore compared by position, not by
    // code, and -1 stands for a stop that the destination does not have.
    EXPECT_EQ(t.PosicaoSeccionamento(QStringLiteral("0004")), 3);
    EXPECT_EQ(t.PosicaoSeccionamento(QStringLiteral("9999")), -1);

    // All marked in place, the grid's row kept; a click then clears that row alone.
    t.CarregarPassagensOrigem();
    TKyClientDataSet& o = t.cdsPasOrigem();
    // Starts from the last row, so that RecNo 3 after marking all shows the cursor was put back
    // and not left at the first row.
    o.Last();
    EXPECT_EQ(t.Marcar(true), QStringLiteral("3 marcada(s)"));
    EXPECT_EQ(o.RecNo(), 3);
    // The current row is the third, ticket 102, so its mark is cleared and 103 and 101 remain for
    // the list built next.
    EXPECT_EQ(t.AlternarMarca(), QStringLiteral("2 marcada(s)"));
    t.CarregarPassagensDestino();
    EXPECT_EQ(linhas(),
              QStringLiteral("103*04/00100/1/10:00/") + Dia(1) + QStringLiteral(" 101*07/00100/1/10:00/") + Dia(1));

    Passagem({.Bilhete = "201", .Hora = "10:00", .Poltrona = "01"});
    t.CarregarPassagensOrigem();
    t.Marcar(true);
    // Ticket 201 is already on the 10:00 departure: it counts among the four tickets but not among
    // the three transfers.
    EXPECT_EQ(t.CarregarPassagensDestino(),
              (QStringList{QStringLiteral("4 passagem(s)"), QStringLiteral("3 transferência(s)")}));
    // The destination's own ticket and the moved ones are sorted together: seats 01, 04 and 07 on
    // the first day, then seat 03 on the second.
    EXPECT_EQ(linhas(), QStringLiteral("201-01/00100/1/10:00/") + Dia(1) + QStringLiteral(" 103*04/00100/1/10:00/")
                            + Dia(1) + QStringLiteral(" 101*07/00100/1/10:00/") + Dia(1)
                            + QStringLiteral(" 102*03/00100/1/10:00/") + Dia(2));

    // Same departure on both sides: each ticket once, none transferred.
    Partidas(t, 1, 2, "08:00");
    // Stops the test here if the two sides are not recognised as one departure, because the list
    // below would then follow the other rules.
    ASSERT_TRUE(t.MesmoHorario());
    t.CarregarPassagensOrigem();
    t.CarregarPassagensDestino();
    // 201 is gone, since it leaves at 10:00. The other three appear once, with their own 08:00 and
    // seats, although each belongs to both sides.
    EXPECT_EQ(linhas(), QStringLiteral("103-04/00100/1/08:00/") + Dia(1) + QStringLiteral(" 101-07/00100/1/08:00/")
                            + Dia(1) + QStringLiteral(" 102-03/00100/1/08:00/") + Dia(2));
}

TEST_F(Verificacao, NovaPoltronaDigitada)
{
    // Accepted text is trimmed and a number is padded to two digits, so "7" gives "07". 99 is
    // accepted while 0 and 100 are refused, and SL is accepted in capitals but not as "sl".
    const struct {
        const char* texto;
        std::optional<const char*> valor; // nullopt: refused; "" cleared
    } casos[] = {
        {"7", "07"},         {" 12 ", "12"},      {"99", "99"},          {"SL", "SL"},         {"", ""},
        {"  ", ""},          {"0", std::nullopt}, {"100", std::nullopt}, {"-3", std::nullopt}, {"sl", std::nullopt},
        {"7a", std::nullopt}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Variant v;
        // Erro turns a refusal into its message and gives nothing on success. v lives outside the
        // lambda so that the parsed value can be compared afterwards.
        const auto erro = Erro([&] { v = TTransferenciaViagem::NovaPoltrona(QString::fromLatin1(c.texto)); });
        if (!c.valor) {
            EXPECT_EQ(erro, QStringLiteral("Valor inválido no campo 'Nova poltrona'"));
            continue;
        }
        EXPECT_FALSE(erro);
        // A cleared seat may come back as a null or an unassigned Variant. Both are read as an
        // empty string, the form the table uses for it.
        EXPECT_EQ(v.isNullOrUnassigned() ? QString() : v.toString(), QString::fromLatin1(*c.valor));
    }
}

// The verification of the confirmation list, each case on fresh lists of the fixture's tickets:
// 101 ORIGEM-MEIO on seat 05, 102 MEIO-DESTINO on 06, 103 GARAGEM-DESTINO on 07, all moved.
TEST_F(Verificacao, VerificacaoDaConfirmacao)
{
    // A case ends in one of three ways: a message in erro, a return of true, or a return of false
    // without a message, when a dialog is declined or the password fails. passa is compared only
    // when no message is expected, as an exception leaves no return value.
    struct Caso {
        const char* nome;
        std::function<void(Verificacao&, TTransferenciaViagem&, Dialogos&)> preparar;
        bool confirmando = false;
        std::optional<QString> erro{};
        bool passa = true;
        QString corrente{}; // the ticket the cursor is left on after a refusal
    };
    // The cases type "5" and the message shows 05, so seats are compared and reported in their
    // two-digit form.
    const QString duplicada = QStringLiteral("Marcação duplicada da poltrona 05 no trecho\r");
    // Along the route the stops run 0001, 0003, 0004, 0002. Ticket 101 thus ends at 0004, where
    // 102 begins, while 103, from 0003 to 0002, shares the stretch from 0003 to 0004 with 101.
    const std::vector<Caso> casos = {
        {"sem alteração", [](auto&, auto&, auto&) {}},
        // Stretches meeting end to end do not overlap.
        {"trechos encostados", [](auto&, TTransferenciaViagem& t, auto&) { Editar(t, "102", "NovaPoltrona", "5"); }},
        {"trechos sobrepostos", [](auto&, TTransferenciaViagem& t, auto&) { Editar(t, "103", "NovaPoltrona", "5"); },
         false, duplicada + QStringLiteral("ORIGEM x MEIO"), true, QStringLiteral("0000000101")},
        {"sobrepostos de tipos diferentes",
         [](auto&, TTransferenciaViagem& t, auto&) {
             // Seat and stretch are those of the refused case above. Only the type of 103 now
             // differs from that of 101, and that is enough to pass.
             Editar(t, "103", "TipoBilh", QStringLiteral("10"));
             Editar(t, "103", "NovaPoltrona", "5");
         }},
        {"sobreposto a uma criança",
         [](auto&, TTransferenciaViagem& t, auto&) {
             // Both tickets get type 08, the child's. With equal types, the pass cannot come from
             // the rule on different types.
             Editar(t, "103", "TipoBilh", QStringLiteral("08"));
             Editar(t, "101", "TipoBilh", QStringLiteral("08"));
             Editar(t, "103", "NovaPoltrona", "5");
         }},
        {"sobreposto em outra data de viagem",
         [](auto&, TTransferenciaViagem& t, auto&) {
             // The date is written straight into the confirmation row. Locate must come first,
             // because Edit works on the current row.
             TKyClientDataSet& d = t.cdsPasDestino();
             d.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000000103")));
             d.Edit();
             d.ForceValue(QStringLiteral("DataViagem"), Variant(Data(5)));
             d.Post();
             Editar(t, "103", "NovaPoltrona", "5");
         }},
        // A boarding stop after the alighting one is never compared.
        {"embarque depois do desembarque",
         [](auto&, TTransferenciaViagem& t, auto&) {
             // 103 now boards at the last stop and alights at the second, so its stretch runs
             // backwards, and sharing seat 05 with 101 is not reported.
             Editar(t, "103", "Emb_Codigo", QStringLiteral("0002"));
             Editar(t, "103", "Desemb_Codigo", QStringLiteral("0003"));
             Editar(t, "103", "NovaPoltrona", "5");
         }},
        {"poltrona SL nunca conflita",
         [](auto&, TTransferenciaViagem& t, auto&) {
             // 101 and 103 overlap and have the same type, so with one numbered seat on both they
             // would be refused as a duplicate.
             Editar(t, "103", "NovaPoltrona", "SL");
             Editar(t, "101", "NovaPoltrona", "SL");
         }},
        {"seccionamento fora do destino, cancelado",
         [](auto&, TTransferenciaViagem& t, Dialogos&) {
             // The destination has no stop 0009. escolha stays empty, which counts as closing the
             // question without a choice, so Verificar returns false with no message.
             Editar(t, "103", "Emb_Codigo", QStringLiteral("0009"));
             Editar(t, "103", "Emb_Nome", QStringLiteral("LONGE"));
         },
         false, std::nullopt, false},
        {"seccionamento fora do destino, trocado",
         [](auto&, TTransferenciaViagem& t, Dialogos& d) {
             Editar(t, "103", "Emb_Codigo", QStringLiteral("0009"));
             Editar(t, "103", "Emb_Nome", QStringLiteral("LONGE"));
             // With a stop chosen, the row takes both its code and its name, and the verification
             // goes on to the seats and passes.
             d.escolha = QStringLiteral("0004");
         }},
        {"venda recusada no destino",
         [](Verificacao& f, auto&, auto&) {
             // Written after the lists are loaded, so the refusal comes from the sale check inside
             // Verificar and not from loading.
             Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao)"
                                 " VALUES (:V, 'Cancelada', CURRENT_DATE)"),
                  {{"V", f.viagemDestino[1]}});
         },
         false, QStringLiteral("Viagem cancelada."), true, QStringLiteral("0000000101")},
        {"além da capacidade, só informa",
         [](auto&, TTransferenciaViagem& t, auto&) { Editar(t, "101", "NovaPoltrona", "42"); }},
        {"além da capacidade, confirmado com a senha",
         [](auto&, TTransferenciaViagem& t, auto&) { Editar(t, "101", "NovaPoltrona", "42"); }, true},
        {"além da capacidade, recusado",
         [](auto&, TTransferenciaViagem& t, Dialogos& d) {
             // Seat 42 fits the origin's 44 but not the destination's 40. Declining the question
             // ends the verification before the password is asked.
             Editar(t, "101", "NovaPoltrona", "42");
             d.divergencia = false;
         },
         true, std::nullopt, false},
        {"além da capacidade, senha errada",
         [](auto&, TTransferenciaViagem& t, Dialogos& d) {
             // Here the question is accepted, so the password is asked once, and its failure is
             // what stops the confirmation.
             Editar(t, "101", "NovaPoltrona", "42");
             d.senha = false;
         },
         true, std::nullopt, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this delete the three tickets would be issued again in each case, and seats 05,
        // 06 and 07 would be held more than once.
        Exec(QStringLiteral("DELETE FROM RoDaz.MVDQA50"));
        Exec(QStringLiteral("DELETE FROM ViagemSituacao"));
        Passagem({.Bilhete = "101", .Poltrona = "05", .Embarque = "0001", .Desembarque = "0004"});
        Passagem({.Bilhete = "102", .Poltrona = "06", .Embarque = "0004", .Desembarque = "0002"});
        Passagem({.Bilhete = "103", .Poltrona = "07", .Embarque = "0003", .Desembarque = "0002"});
        TTransferenciaViagem t(kyforms::DmDeTeste());
        Partidas(t);
        Carregar(t, {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")});
        // Plays the user: its fields hold the answers to give, and it records what was shown. A
        // new one per case keeps texts and counts from adding up.
        Dialogos d;
        // Must follow Carregar, since most preparations edit rows of the confirmation list.
        c.preparar(*this, t, d);
        bool passou = false;
        EXPECT_EQ(Erro([&] { passou = t.Verificar(c.confirmando, d); }), c.erro);
        if (c.erro)
            EXPECT_EQ(t.cdsPasDestino().FieldByName("Bilhete").AsString(), c.corrente);
        else
            EXPECT_EQ(passou, c.passa);
        // The origin's 44 seats against the destination's 40 are told once the seats are checked.
        const QString nome = QString::fromUtf8(c.nome);
        // A cancelled stop and a refused sale both end Verificar before it reaches the seats, so
        // no notice is given. A duplicate seat is found later, which is why that refusal still
        // comes with the notice.
        const bool poltronas = nome != QStringLiteral("seccionamento fora do destino, cancelado")
                               && nome != QStringLiteral("venda recusada no destino");
        EXPECT_EQ(d.avisos.size(), poltronas ? 1 : 0);
        if (poltronas) {
            EXPECT_EQ(d.avisos, QStringList{QStringLiteral(
                                    "Atenção: \r\n\r\nVizo de poltrona origem com 44 lugares.\r\nVizo de "
                                    "poltrona destino com 40 lugares.\r\n\r\nValide corretamente o número da "
                                    "poltrona e a quantidade disponível.")});
        }
        if (nome.startsWith(QStringLiteral("além"))) {
            EXPECT_EQ(d.informacoes,
                      QStringList{QStringLiteral("Nova poltrona selecionada \"42\" é maior que a "
                                                 "quantidade de poltronas disponíveis \"40\" lugares.")});
            // The password is asked only when confirming and after the divergence is accepted:
            // once for the right and the wrong password, not at all when only informing or when
            // the question is declined.
            EXPECT_EQ(d.senhas, c.confirmando && d.divergencia ? 1 : 0);
        } else {
            EXPECT_TRUE(d.informacoes.isEmpty());
        }
        if (nome.startsWith(QStringLiteral("seccionamento"))) {
            // value(0) gives an empty text when no question was recorded, so a missing question
            // fails the comparison instead of reading outside the list.
            EXPECT_EQ(d.textos.value(0),
                      QStringLiteral("O seccionamento LONGE não está disponível para o horário e data"
                                     " de saída informados.\r\rEscolha um dos seccionamentos abaixo"
                                     " para substituí-lo."));
            TKyClientDataSet& l = t.cdsPasDestino();
            // Verificar may leave the cursor on another ticket, so the edited row is looked up
            // again.
            l.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000000103")));
            // A replacement stays in the list for the next verification and the commit.
            EXPECT_EQ(l.FieldByName("Emb_Codigo").AsString() + u'/' + l.FieldByName("Emb_Nome").AsString(),
                      d.escolha.isEmpty() ? QStringLiteral("0009/LONGE") : QStringLiteral("0004/MEIO"));
        }
    }
}

// "Embarque" and "Desembarque" on any row: the destination's stops in order, the first current.
TEST_F(Verificacao, TrocaDeSeccionamento)
{
    Passagem({.Bilhete = "101"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    Partidas(t);
    Carregar(t, {QStringLiteral("101")});
    Dialogos d;
    // No choice is set yet, so this counts as a cancel. The question is recorded all the same,
    // which is why the boarding text appears twice below.
    EXPECT_FALSE(t.EscolherSeccionamento(true, d));
    d.escolha = QStringLiteral("0003");
    EXPECT_TRUE(t.EscolherSeccionamento(true, d));
    d.escolha = QStringLiteral("0004");
    // The first argument picks the end of the stretch: true for boarding, false for alighting.
    // Both changes go to the current row, where the name follows the code.
    EXPECT_TRUE(t.EscolherSeccionamento(false, d));
    EXPECT_EQ(d.textos, (QStringList{QStringLiteral("Informe o seccionamento de embarque."),
                                     QStringLiteral("Informe o seccionamento de embarque."),
                                     QStringLiteral("Informe o seccionamento de desembarque.")}));
    TKyClientDataSet& l = t.cdsPasDestino();
    EXPECT_EQ(l.FieldByName("Emb_Codigo").AsString() + u'/' + l.FieldByName("Emb_Nome").AsString() + u'/'
                  + l.FieldByName("Desemb_Codigo").AsString() + u'/' + l.FieldByName("Desemb_Nome").AsString(),
              QStringLiteral("0003/GARAGEM/0004/MEIO"));
}

} // namespace
} // namespace transferencia
