// "Demonstrativo de tempos por motorista" and its trip details on the test database: the shifts
// classed by their typed running time, the driver rows per home section with their totals, the
// stop filters with the inverse direction, hostile codes, and the details' stops and colours.

#include "DemoTempoHorarioMotorista.h"
#include "uDemoTempoHorarioMotorista.h"

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"

#include "tempos_apoio.h"

namespace operacional {
namespace {

namespace cm = camposMotorista;

// Five trips shared by two drivers, built so that the classes late, early, on time and untyped all
// occur. A shift is a driver's stretch of a trip between two stops; trip E has two of them, so the
// five trips make six shifts, and the counts in the tests are of shifts.
class Motorista : public Tempos {
protected:
    // Trip ids, filled by SetUp for the tests that open one trip's details.
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    void SetUp() override
    {
        Tempos::SetUp();
        // Driver A (0101) lives at ORIGEM; driver B (0102) has no home section.
        KyTestDb::instance().exec(QStringList{
            "UPDATE Pessoa SET eFuncionario = 1 WHERE Id IN (2, 3)",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, Seccionamento_Id, MotoristaEscala) VALUES"
            " (2, '0101', 1, 1), (3, '0102', NULL, 1)",
        });
        // A: on time with 5 minutes stopped midway as planned; B: a minute late; C: 10 early; D: the
        // last stop untyped; E: driver A to the middle stop, driver B from there on, both on time.
        a = Viagem(1, 3);
        // Plans the five minutes at the middle stop. Trips B, C and D get no such plan, hence
        // their 0/0 stop times below.
        Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 5 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"),
             {{"V", a}});
        // Arrival and departure per stop, an empty text meaning untyped. The running time goes
        // from the first departure to the last arrival: 08:00 to 09:40 is 100 minutes, the time
        // planned.
        Digitar(a, 1, "2025-03-03 07:55", "2025-03-03 08:00");
        Digitar(a, 2, "2025-03-03 08:40", "2025-03-03 08:45");
        Digitar(a, 3, "2025-03-03 09:40", "2025-03-03 09:50");
        Turno(a, 1, 3, 2);
        b = Viagem(1, 4);
        Digitar(b, 1, "", "2025-03-04 08:00");
        // 08:00 to 09:41 makes 101 minutes against 100, one late. The middle stop is not typed at
        // all, which also leaves it out of the details form below.
        Digitar(b, 3, "2025-03-04 09:41", "2025-03-04 09:45");
        Turno(b, 1, 3, 2);
        c = Viagem(3, 3);
        Digitar(c, 1, "", "2025-03-03 10:00");
        Digitar(c, 3, "2025-03-03 11:30", "2025-03-03 11:35");
        Turno(c, 1, 3, 3);
        d = Viagem(4, 3);
        // Only the departure is typed, so there is no last arrival and the real running time stays
        // 0.
        Digitar(d, 1, "", "2025-03-03 09:00");
        Turno(d, 1, 3, 3);
        e = Viagem(1, 5);
        Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 5 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"),
             {{"V", e}});
        Digitar(e, 1, "", "2025-03-05 08:00");
        Digitar(e, 2, "2025-03-05 08:40", "2025-03-05 08:45");
        Digitar(e, 3, "2025-03-05 09:40", "");
        // Both shifts share the middle stop: A's ends with the arrival at 08:40 and B's starts
        // with the departure at 08:45. The five minutes between them belong to neither, so both
        // show a stop time of 0/0.
        Turno(e, 1, 2, 2);
        Turno(e, 2, 3, 3);
        // The entries were typed by an employee.
        Exec(QStringLiteral("UPDATE CarroTransito SET Pessoa_Id_Agente = 2"));
    }
    // The stops are given by their position in the trip and turned into ids by Item. The driver is
    // the person's id, 2 or 3, and not the code 0101 or 0102 that the report shows.
    static void Turno(int viagem, int de, int ate, int motorista)
    {
        Exec(QStringLiteral(
                 "INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                 " VALUES (:O, :D, :M)"),
             {{"O", Item(viagem, de)}, {"D", Item(viagem, ate)}, {"M", motorista}});
    }
    // The whole month with the other filters left as they are by default; each test sets only the
    // one it is about.
    TParametrosTempoMotorista Periodo() const
    {
        TParametrosTempoMotorista p;
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        return p;
    }
    // "section code name trips late early on-time untyped effectiveness" per driver row.
    static QStringList Motoristas(TKyClientDataSet& m)
    {
        QStringList r;
        for (m.First(); !m.Eof(); m.Next()) {
            QStringList l{m.FieldByName("Quebra").AsString(), m.FieldByName("Motorista_SeccCodigo").AsString(),
                          m.FieldByName("Motorista_Codigo").AsString(), m.FieldByName("Motorista_Nome").AsString()};
            for (const char* f : {"QtdViagem", "QtdAtrasadas", "QtdAdiantadas", "QtdNoTempo", "QtdNaoDigitada"})
                l << m.FieldByName(QLatin1String(f)).AsString();
            // A total row has no effectiveness, and the null shows as an empty last piece rather
            // than as a number.
            l << (m.FieldByName("Efetividade").IsNull()
                      ? QString()
                      : QString::number(m.FieldByName("Efetividade").AsFloat(), 'f', 2));
            r << l.join(u'|');
        }
        return r;
    }
    // "trip's first stop x last: PE prev/real PA prev/real" per shift of the current driver.
    static QStringList Turnos(TKyClientDataSet& t)
    {
        // Walks only the shifts that the current range lets through and leaves the cursor past the
        // last, so First is needed before reading a field afterwards. AsString gives plain minutes
        // here, not hours and minutes.
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName("Viagem_DataSaida").AsDateTime().toQDate().toString(QStringLiteral("dd")) + u' '
                     + t.FieldByName("Viagem_MotoristaEscalada").AsString() + u' '
                     + t.FieldByName(cm::PercursoPrevisto).AsString() + u'/'
                     + t.FieldByName(cm::PercursoRealizado).AsString() + u' '
                     + t.FieldByName(cm::ParadaPrevista).AsString() + u'/'
                     + t.FieldByName(cm::ParadaRealizada).AsString();
        return r;
    }
};

TEST_F(Motorista, TurnosClassificadosPorMotoristaESecaoComTotais)
{
    TKyClientDataSet m, t;
    ProcessarTempoMotorista(m, t, C(), Periodo());
    // Effectiveness is planned over real time, summed over the driver's shifts with stops
    // included. A: 105 + 100 + 40 = 245 planned, 105 + 101 + 40 = 246 real, 99.59%. B: 100 + 100 +
    // 55 = 255 against 90 + 0 + 55 = 145, 175.86%, the untyped shift adding planned time only.
    // Quebra is 0 for a driver, 1 for a section's total and 2 for the grand total; a driver
    // without a home section goes under 0000.
    EXPECT_EQ(Motoristas(m),
              (QStringList{"0|0000|0102|ZZ MOTORISTA B|3|0|1|1|1|175.86", "1|||TOTAL EM 0000 - |3|0|1|1|1|",
                           "0|0001|0101|ZZ MOTORISTA A|3|1|0|2|0|99.59", "1|||TOTAL EM 0001 - ORIGEM|3|1|0|2|0|",
                           "2|||TOTAL GERAL|6|1|1|3|1|"}));
    // Motoristas left the cursor at the end. FiltrarTurnos narrows the shifts to the current
    // driver row, so it has to be called again after each move.
    m.First();
    FiltrarTurnos(m, t);
    EXPECT_EQ(Turnos(t), (QStringList{"03 ORIGEM x DESTINO 100/0 0/0", "03 ORIGEM x DESTINO 100/90 0/0",
                                      "05 MEIO x DESTINO 55/55 0/0"}));
    m.Next();
    FiltrarTurnos(m, t);
    EXPECT_EQ(t.RecordCount(), 0) << "a total row shows no shift";
    m.Next();
    FiltrarTurnos(m, t);
    EXPECT_EQ(Turnos(t), (QStringList{"03 ORIGEM x DESTINO 100/100 5/5", "04 ORIGEM x DESTINO 100/101 0/0",
                                      "05 ORIGEM x MEIO 40/40 0/0"}));
    t.First();
    // The planned total adds stop to running time: 100 + 5 = 105.
    EXPECT_EQ(t.FieldByName(cm::TotalPrevisto).AsInteger(), 105);
    EXPECT_DOUBLE_EQ(t.FieldByName("Efetividade").AsFloat(), 100.0);
    EXPECT_EQ(t.FieldByName("Viagem_Descricao").AsString(), QStringLiteral("00100 ORIGEM x DESTINO"));

    const struct {
        int prev, real;
        TClasseTurno classe;
    } casos[] = {{100, 100, TClasseTurno::NoTempo},
                 {100, 101, TClasseTurno::Atrasada},
                 {100, 99, TClasseTurno::Adiantada},
                 {100, 0, TClasseTurno::NaoDigitada},
                 {0, 0, TClasseTurno::NaoDigitada}};
    // A real time of 0 means untyped and wins over the comparison: 0 against 0 is not on time.
    for (const auto& k : casos)
        EXPECT_EQ(ClassificarTurno(k.prev, k.real), k.classe) << k.prev << " " << k.real;
}

TEST_F(Motorista, FiltrosDeParadasSentidoInversoECodigosHostis)
{
    TKyClientDataSet m, t;
    // Gives either the error's text or the number of shifts with their list, so found and not
    // found are compared in the same way. The range is lifted first, because the count must take
    // in the shifts of all the drivers.
    const auto turnos = [&](TParametrosTempoMotorista p) -> QString {
        if (const auto erro = Erro([&] { ProcessarTempoMotorista(m, t, C(), p); }))
            return *erro;
        t.CancelRange();
        return QString::number(t.RecordCount()) + u' ' + Turnos(t).join(u',');
    };
    TParametrosTempoMotorista p = Periodo();
    p.Origem_Codigo = QStringLiteral("0002");
    // The filter looks at the ends of the shift, not of the trip: trip E starts at ORIGEM, but B's
    // part of it starts at 0002. Trips that only pass through the middle stop do not match.
    EXPECT_EQ(turnos(p), QStringLiteral("1 05 MEIO x DESTINO 55/55 0/0"));
    p.Destino_Codigo = QStringLiteral("0001");
    EXPECT_EQ(turnos(p), QStringLiteral("Nenhum registro encontrado."));
    p.SentidoInverso = true;
    EXPECT_EQ(turnos(p), QStringLiteral("1 05 ORIGEM x MEIO 40/40 0/0")) << "from 0001 to 0002 as well";
    p = Periodo();
    p.Destino_Codigo = QStringLiteral("0002");
    p.SentidoInverso = true;
    // With one end given, the inverse direction also accepts a shift starting at 0002, so both
    // halves of trip E match. B's comes first, as section 0000 sorts before 0001.
    EXPECT_EQ(turnos(p), QStringLiteral("2 05 MEIO x DESTINO 55/55 0/0,05 ORIGEM x MEIO 40/40 0/0"));
    p = Periodo();
    p.Motorista_Codigo = QStringLiteral("0101");
    EXPECT_EQ(turnos(p).left(2), QStringLiteral("3 "));
    p.Seccionamento_Codigo = QStringLiteral("0000");
    EXPECT_EQ(turnos(p), QStringLiteral("Nenhum registro encontrado.")) << "the home section is a stored one";
    // Quotes and SQL words in a code must be compared as plain text: the answer is the usual
    // message for no records, not a database error.
    for (const QString& hostil : {QStringLiteral("' OR '1'='1"), QStringLiteral("0101'; DROP TABLE Pessoa; --")}) {
        p = Periodo();
        p.Motorista_Codigo = hostil;
        EXPECT_EQ(turnos(p), QStringLiteral("Nenhum registro encontrado."));
        p = Periodo();
        p.Seccionamento_Codigo = hostil;
        p.Origem_Codigo = hostil;
        p.Linha_Codigo = hostil;
        EXPECT_EQ(turnos(p), QStringLiteral("Nenhum registro encontrado."));
    }
}

TEST_F(Motorista, DetalhesListamAsParadasDoTurnoComAsCores)
{
    // Driver B drove trip E from the middle stop: the two entries there and after.
    auto q = KyOpenQuery(C(), SqlDetalhesViagemMotorista(), {{"Viagem_Id", e}, {"Motorista_Codigo", "0102"}});
    QStringList r;
    // A null time becomes "-", so that an untyped one can be told from midnight.
    const auto hm = [&](const char* f) {
        return q->FieldByName(QLatin1String(f)).IsNull()
                   ? QStringLiteral("-")
                   : q->FieldByName(QLatin1String(f)).AsDateTime().toQDateTime().toString(QStringLiteral("hh:mm"));
    };
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldByName("Seccionamento_Codigo").AsString() + u' ' + hm("PrevDataHoraChegada") + u' '
                 + hm("DataHoraChegada") + u' ' + q->FieldByName("PrevTempoParada").AsString() + u'/'
                 + q->FieldByName("TempoParada").AsString() + u' ' + hm("PrevDataHoraSaida") + u' '
                 + hm("DataHoraSaida");
    // The last stop has no typed departure, so its real stop time is empty, while the planned one
    // is 0.
    EXPECT_EQ(r, (QStringList{"0002 08:40 08:40 5/5 08:45 08:45", "0003 09:40 09:40 0/ 09:40 -"}));
    // A departure typed before the arrival shows no stop time.
    Exec(QStringLiteral(
             "UPDATE CarroTransito SET DataSaida = '2025-03-05', HoraSaida = '08:30' WHERE ViagemItem_Id = :I"),
         {{"I", Item(e, 2)}});
    // The first row is the middle stop. Leaving at 08:30 after arriving at 08:40 would give minus
    // ten minutes; the field is null instead.
    q = KyOpenQuery(C(), SqlDetalhesViagemMotorista(), {{"Viagem_Id", e}, {"Motorista_Codigo", "0102"}});
    EXPECT_TRUE(q->FieldByName("TempoParada").IsNull());
    // Driver A's shift ended at the middle stop; a code of nobody lists nothing.
    q = KyOpenQuery(C(), SqlDetalhesViagemMotorista(), {{"Viagem_Id", e}, {"Motorista_Codigo", "0101"}});
    // The origin and the middle stop, which is listed for A as the end of his shift and for B as
    // the start of his.
    EXPECT_EQ(q->RecordCount(), 2);
    q = KyOpenQuery(C(), SqlDetalhesViagemMotorista(), {{"Viagem_Id", e}, {"Motorista_Codigo", "' OR 1=1 --"}});
    EXPECT_EQ(q->RecordCount(), 0);

    // A TDateTime counts days, so 1.0 / 1440 is one minute. The sign is that of real minus
    // planned.
    const TDateTime prev = TDateTime::fromDateTime(2025, 3, 4, 9, 40);
    EXPECT_EQ(CompararRealizado(Variant(prev), Variant(prev.addDays(1.0 / 1440))), 1) << "a minute late: red";
    EXPECT_EQ(CompararRealizado(Variant(prev), Variant(prev.addDays(-1.0 / 1440))), -1) << "a minute early: blue";
    EXPECT_EQ(CompararRealizado(Variant(prev), Variant(prev)), 0);
    EXPECT_EQ(CompararRealizado(Variant(5), Variant()), -1) << "an empty stop time counts as 0";

    // The form on trip B: its last stop a minute late in red.
    QString visto;
    // Set before the form opens, since the call below waits for it to close. If the form never
    // appears, visto stays empty and the comparison fails.
    whenModal([&](QWidget* w) {
        if (auto* f = qobject_cast<TFConsDemoTempoHorarioMotorista*>(w)) {
            // The colour follows the current record, so the cursor must be on the last stop, the
            // late one, before the style is read.
            f->cdsDados->Last();
            visto = f->pagMestre->title() + u' ' + QString::number(f->cdsDados->RecordCount()) + u' '
                    + f->edtDataHoraChegada->Editor()->styleSheet() + u' ' + f->edtDataHoraChegada->Text();
            // Ends the modal wait; without it the call that opened the form would not return.
            f->close();
        }
    });
    ExibirConsDemoTempoHorarioMotorista(b, QStringLiteral("0101"), QStringLiteral("ZZ MOTORISTA A"));
    kyforms::Processar();
    EXPECT_EQ(visto, QStringLiteral("Detalhes da viagem [ ZZ MOTORISTA A ] 2 color: red; 04/03/2025 09:41"));
}

TEST_F(Motorista, TelaVerificaOrigemEDestinoEAbreOsDetalhes)
{
    TFDemoTempoHorarioMotorista* f = ExibirDemoTempoHorarioMotorista();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de tempos por motorista"));
    f->edtViagem_DataSaidaInicial->setText(QStringLiteral("01/03/2025"));
    f->edtViagem_DataSaidaFinal->setAsDate(DataServidor(C()));
    f->edtViagem_DataSaidaInicial->setAsDate(DataServidor(C()));
    // Both dates are now the server's current date, and a period that touches today is refused.
    // The page check raises the message and the wizard does not advance.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagGrupoLinha); }),
              QStringLiteral("O período de saída deve ser menor que a data atual."));
    f->edtViagem_DataSaidaInicial->setText(QStringLiteral("01/03/2025"));
    f->edtViagem_DataSaidaFinal->setText(QStringLiteral("31/03/2025"));
    // A short code is enough: "2" finds MEIO, and the check below treats it as equal to "0002".
    f->edtMotorista_SeccOrigemCodigo->setText(QStringLiteral("2"));
    f->edtMotorista_SeccOrigemCodigo->Validate();
    EXPECT_EQ(f->edtMotorista_SeccOrigemNome->Text(), QStringLiteral("MEIO"));
    f->edtMotorista_SeccDestinoCodigo->setText(QStringLiteral("0002"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagGrupoLinha); }),
              QStringLiteral("'Origem' e 'Destino' não podem ser iguais."));
    f->edtMotorista_SeccDestinoCodigo->setText(QString());
    f->edtMotorista_Codigo->setText(QStringLiteral("0102"));
    f->edtMotorista_Codigo->Validate();
    EXPECT_EQ(f->edtMotorista_Nome->Text(), QStringLiteral("ZZ MOTORISTA B"));
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagGrupoLinha); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDemo); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->cdsHorario->RecordCount(), 2) << "one driver and his section's total, no grand total";
    EXPECT_EQ(f->cdsViagem->RecordCount(), 1);
    // Moving to the total row empties the shifts without any call from the test: the form itself
    // filters them as the driver row changes.
    f->cdsHorario->Next();
    EXPECT_EQ(f->cdsViagem->RecordCount(), 0);
    f->cdsHorario->First();
    // The field holds 55 minutes; only its display text turns them into hours and minutes.
    EXPECT_EQ(f->cdsViagem->FieldByName(cm::PercursoPrevisto).DisplayText(), QStringLiteral("00:55"));
}

} // namespace
} // namespace operacional
