// The quotas page: the checks of a seat, a quota and a quota's period over one schedule holding
// quotas of every kind, the warnings shown and the prepaid questions; then the page itself, where
// the warnings come up as information lists, a duplicate seat is refused and a quota goes whole.

#include "CotasHorario.h"
#include "KyDB.h"
#include "uErroDadosDlg.h"

#include <map>

#include "horarios_apoio.h"

namespace horarios {

// Tests the rules for quotas, first by calling the check functions directly and then through the
// page's datasets, against a real database. The fixture makes one schedule in h with a driver's
// bed on seat 2, and its helpers insert quotas by plain SQL, so rows that the checks would refuse
// can still be set up. The map periodo ties a quota to the link row of its period, which PeriodoDe
// reads back in the form the checks take. Dialogs are replaced by recording callbacks in the
// direct calls and answered by a modal hook in the page test.
class Cotas : public HorarioTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the rows below go into its database, and h must be
        // filled before the bed row that refers to it.
        HorarioTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_3_to_12"));
        h = Horario();
        Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Horario_Id, Poltrona) VALUES (:H, 2)"), {{"H", h}});
    }
    // A quota of the agency (section 1 or 2) with its seats ("poltrona:tarifa") and one period.
    int Cota(int agencia, const char* tipo, bool prePago, std::initializer_list<std::pair<int, double>> poltronas,
             const QString& inicio, const QString& fim, bool cancelado = false)
    {
        // The seats and the period both hang on the id of this insert, so it is read straight
        // after, before another insert can replace it.
        Exec(QStringLiteral("INSERT INTO HorarioCota (Horario_Id, Seccionamento_Id_Agencia, Tipo, PrePago)"
                            " VALUES (:H, :A, :T, :P)"),
             {{"H", h}, {"A", agencia}, {"T", QString::fromLatin1(tipo)}, {"P", prePago ? 1 : 0}});
        const int cota = UltimoId();
        for (const auto& [poltrona, tarifa] : poltronas)
            Exec(QStringLiteral("INSERT INTO HorarioCotaItem (HorarioCota_Id, Poltrona, Tarifa) VALUES (:C, :P, :T)"),
                 {{"C", cota}, {"P", poltrona}, {"T", tarifa}});
        // The dates are SQL text, so a literal brings its own quotes, NULL leaves the end open and
        // CURRENT_DATE expressions work too. An empty start means no period, and the quota then
        // gets no entry in the map.
        if (!inicio.isEmpty())
            periodo[cota] = Periodo("HorarioCotaVigencia", "HorarioCota_Id", cota, inicio, fim, cancelado);
        return cota;
    }
    // The quota's period as the screen passes it (its one link row).
    TPeriodoCota PeriodoDe(int cota)
    {
        // Meant for a quota made with a period. For one without, the map lookup would add a 0 and
        // the query would look for link row 0, which is why the case without a period passes an
        // empty TPeriodoCota instead.
        auto q = KyOpenQuery(C(),
                             QStringLiteral("SELECT l.Id, v.DataInicial, v.DataFinal FROM HorarioCotaVigencia l"
                                            " JOIN Vigencia v ON v.Id = l.Vigencia_Id WHERE l.Id = :Id"),
                             {{"Id", periodo[cota]}});
        return {cota, q->FieldAt(0).Value(), q->FieldAt(1).Value(), q->FieldAt(2).Value()};
    }
    // A null pointer becomes a null Variant, which is how a case writes a period with no end.
    static Variant Data(const char* d) { return d ? Variant(TDateTime::parseSqlDate(d).value()) : Variant::null(); }

    int h = 0;
    std::map<int, int> periodo;
};

// Runs a table of cases over one shared set of quotas. Dates and seats are chosen so that a case
// meets just the rows it names, so a new quota here, or a changed date, can alter the row counts
// expected elsewhere in the table.
TEST_F(Cotas, Verificacoes)
{
    const QString sem;
    // Seat 10 is held here from 1 to 31 May. The next quota runs from 15 May with no end, so
    // trying seat 10 there overlaps from 15 to 31 May and lists one row.
    const int a =
        Cota(1, "Reserva", false, {{10, 50}, {5, 10}}, QStringLiteral("'2030-05-01'"), QStringLiteral("'2030-05-31'"));
    const int b = Cota(2, "Reserva", false, {}, QStringLiteral("'2030-05-15'"), QStringLiteral("NULL"));
    const int p = Cota(2, "Reserva", true, {{7, 30}}, QStringLiteral("'2030-07-01'"), QStringLiteral("'2030-07-31'"));
    const int z = Cota(1, "Reserva", false, {{6, 0}}, QStringLiteral("'2030-08-01'"), QStringLiteral("'2030-08-31'"));
    // A block on a prepaid reserve's seat, a prepaid block on a plain reserve's seat, a plain block
    // on a plain reserve's seat.
    const int k = Cota(1, "Bloqueio", false, {{7, 0}}, QStringLiteral("'2030-07-10'"), QStringLiteral("'2030-07-20'"));
    // Its days, 10 to 12 May, lie inside the May reserve that holds seat 10 without prepayment,
    // which is the mix that raises the question. The block on seat 7 does the reverse in July.
    const int kp = Cota(1, "Bloqueio", true, {{10, 0}}, QStringLiteral("'2030-05-10'"), QStringLiteral("'2030-05-12'"));
    const int kn = Cota(2, "Bloqueio", false, {{5, 0}}, QStringLiteral("'2030-05-01'"), QStringLiteral("NULL"));
    // Reserves holding the driver's bed: one ended yesterday, one ends today.
    const int v = Cota(1, "Reserva", false, {{2, 10}}, QStringLiteral("CURRENT_DATE - INTERVAL 2 DAY"),
                       QStringLiteral("CURRENT_DATE - INTERVAL 1 DAY"));
    // The pair around today fixes the edge: a period counts through its last day. Dates relative
    // to CURRENT_DATE keep that true whenever the test runs.
    const int t = Cota(2, "Reserva", false, {{2, 10}}, QStringLiteral("CURRENT_DATE - INTERVAL 2 DAY"),
                       QStringLiteral("CURRENT_DATE"));
    // A reserve with seat 10 and no period yet; a reserve whose only period on seat 11 is cancelled.
    const int r = Cota(1, "Reserva", false, {{10, 20}}, QString(), QString());
    Cota(2, "Reserva", false, {{11, 20}}, QStringLiteral("'2030-01-01'"), QStringLiteral("NULL"), true);
    const int r11 = Cota(1, "Reserva", false, {}, QStringLiteral("'2030-03-01'"), QStringLiteral("'2030-03-02'"));

    QStringList informado, perguntas;
    QList<bool> respostas;
    // Stands in for the information dialog and keeps its subtitle, size and row count as one
    // string, such as "A poltrona 10 já está reservada. 400x300 1", so one comparison covers them
    // all.
    const TInformarCota informar = [&](DataSet& linhas, int largura, int altura, const QString& subtitulo) {
        informado << QStringLiteral("%1 %2x%3 %4").arg(subtitulo).arg(largura).arg(altura).arg(linhas.RecordCount());
    };
    // Answers are used up in order. With none left it says yes, but the question is still
    // recorded, so an unexpected one fails the comparison of questions instead of going unnoticed.
    const TConfirmarCota confirmar = [&](const QString& pergunta) {
        perguntas << pergunta;
        return respostas.isEmpty() || respostas.takeFirst();
    };
    // Returns a step to be run later. A null item means a new seat row; passing the id of a stored
    // row lets the duplicate check leave that row out.
    const auto poltrona = [&](int cota, int numero, double tarifa, Variant item = Variant::null()) {
        return [=, this, &informar] {
            VerificarPoltronaCota(C(), h, kVizoSimples, cota, item, numero, tarifa, nullptr, nullptr, informar);
        };
    };
    // The prepaid flag is the value being tried and may differ from the stored one: the quota with
    // seat 6 at fare 0 is stored as not prepaid and is refused when checked with true. The period
    // is read when the step runs, not when the table is built.
    const auto cota = [&](int id, bool prePago) {
        return
            [=, &informar, &confirmar, this] { VerificarCota(C(), id, PeriodoDe(id), prePago, informar, confirmar); };
    };
    // The null link id marks a period not stored yet, so the quota's own stored period is compared
    // with it as well. Trying 31 May to 10 June on a quota ending 31 May is refused for that one
    // shared day, while 1 June on another quota with seat 10 lists nothing.
    const auto novoPeriodo = [&](int id, const char* inicio, const char* fim) {
        return [=, &informar] { VerificarVigenciaCota(C(), {id, Variant::null(), Data(inicio), Data(fim)}, informar); };
    };
    const QString outraCota = QStringLiteral(
        "Existem poltronas que já constam em uma regra pré-paga de outra cota, deseja continuar mesmo assim?");
    const QString destaCota = QStringLiteral(
        "Existem poltronas que já constam em uma regra pré-paga desda cota, deseja continuar mesmo assim?");
    const QString reservadas = QStringLiteral("As poltronas abaixo estão reservadas. 450x300 1");
    // Contar is used here to fetch an id, not a count; it is the row of seat 5 that the case of
    // the seat's own row passes as its item.
    const auto item5 = Variant(Contar(
        QStringLiteral("SELECT Id FROM HorarioCotaItem WHERE HorarioCota_Id = :C AND Poltrona = 5"), {{"C", a}}));
    // No value in erro means the step must pass. The lists default to empty, so a case that leaves
    // them out also asserts that nothing was shown or asked. In the cases answered No the list
    // stays empty, which fixes the order: the question comes before the list.
    struct Caso {
        const char* nome;
        std::function<void()> passo;
        std::optional<QString> erro;
        QStringList informado = {};
        QStringList perguntas = {};
        QList<bool> respostas = {};
    };
    const std::vector<Caso> casos = {
        // Seats.
        {"seat not in the seat map", poltrona(a, 99, 10),
         QStringLiteral("A poltrona 99 não está disponível no vizo de poltronas.")},
        {"the driver's bed", poltrona(a, 2, 10), QStringLiteral("A poltrona 2 está reservada para cama de motorista.")},
        {"twice in the quota", poltrona(a, 5, 10), QStringLiteral("Registro duplicado.")},
        {"the seat's own row", poltrona(a, 5, 10, item5), std::nullopt},
        {"another agency's overlapping reserve is shown",
         poltrona(b, 10, 10),
         std::nullopt,
         {QStringLiteral("A poltrona 10 já está reservada. 400x300 1")}},
        {"a cancelled reserve period counts too",
         poltrona(r11, 11, 10),
         std::nullopt,
         {QStringLiteral("A poltrona 11 já está reservada. 400x300 1")}},
        {"a block is no reserve", poltrona(kn, 10, 10), std::nullopt},
        {"zero fare once stored as prepaid", poltrona(p, 8, 0),
         QStringLiteral("A poltrona 8 está com tarifa zerada. Serviço pré-pago selecionado.")},
        {"zero fare, not prepaid", poltrona(z, 8, 0), std::nullopt},
        // Quotas.
        {"made prepaid with a zero fare", cota(z, true), QStringLiteral("A poltrona 6 está com a tarifa zerada.")},
        {"zero fare, left not prepaid", cota(z, false), std::nullopt},
        {"bed seat, the period ended yesterday", cota(v, false), std::nullopt},
        {"bed seat, the period ends today", cota(t, false),
         QStringLiteral("A poltrona 2 está reservada para cama de motorista.")},
        {"no period: nothing of the period is tested", [&] { VerificarCota(C(), r, {}, true, informar, confirmar); },
         std::nullopt},
        {"block on a prepaid reserve, No", cota(k, false), QStringLiteral("(abort)"), {}, {outraCota}, {false}},
        {"block on a prepaid reserve, Yes", cota(k, false), std::nullopt, {reservadas}, {outraCota}, {true}},
        {"prepaid block on a plain reserve, No", cota(kp, true), QStringLiteral("(abort)"), {}, {destaCota}, {false}},
        {"prepaid block on a plain reserve, Yes", cota(kp, true), std::nullopt, {reservadas}, {destaCota}, {true}},
        {"plain block on a plain reserve asks nothing", cota(kn, false), std::nullopt},
        // Periods.
        {"a reserve's period over another's on its seats",
         novoPeriodo(r, "2030-05-20", "2030-05-25"),
         std::nullopt,
         {reservadas}},
        {"a reserve's period apart from the others", novoPeriodo(r, "2030-06-01", "2030-06-05"), std::nullopt},
        {"over the quota's own period", novoPeriodo(a, "2030-05-31", "2030-06-10"),
         QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.")},
        {"a bed seat in an open period", novoPeriodo(v, "2031-01-01", nullptr),
         QStringLiteral("A poltrona 2 está reservada para cama de motorista.")},
    };
    // The callbacks write to lists shared by the whole table, so these are emptied and the answers
    // replaced before a step runs; otherwise one case would see what another left behind.
    for (const Caso& c : casos) {
        informado.clear();
        perguntas.clear();
        respostas = c.respostas;
        // EXPECT keeps the loop going after a failure, and the case name tells which one it was.
        EXPECT_EQ(Erro(c.passo), c.erro) << c.nome;
        EXPECT_EQ(informado, c.informado) << c.nome;
        EXPECT_EQ(perguntas, c.perguntas) << c.nome;
    }
}

// Through the page: a seat and a period over another agency's reserve show the list and save, a
// duplicate seat is refused, and deleting a quota takes its seats, periods and their shared rows.
TEST_F(Cotas, Pagina)
{
    Cota(1, "Reserva", false, {{10, 50}}, QStringLiteral("'2030-05-01'"), QStringLiteral("'2030-05-31'"));
    // The cancelled period serves twice: it gives the final delete a VigenciaCancel row to remove,
    // and the period added later from 20 May lies inside it and must still be accepted.
    const int b = Cota(2, "Reserva", false, {{4, 10}}, QStringLiteral("'2030-05-15'"), QStringLiteral("NULL"), true);
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagCota);
    // The seat and period rows below are added under the current quota, so the test stops here if
    // the cursor can't be put on this one.
    ASSERT_TRUE(form->dsHorarioCota->Locate(QStringLiteral("Id"), Variant(b)));
    TKyZDataSet* itens = form->dsHorarioCotaItem;
    QString subtitulo;
    // The hook is set before Post because the dialog opens inside Post, which doesn't return until
    // it is closed. The subtitle has to be copied while the dialog is still there.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFErroDadosDlg*>(w);
        ASSERT_NE(d, nullptr);
        subtitulo = d->pagMestre->subtitle();
        d->setModalResult(mrOk);
        Processar();
        closeIfOpen(*d);
    });
    itens->Append();
    itens->FieldByName(QStringLiteral("Poltrona")).setAsInteger(10);
    itens->FieldByName(QStringLiteral("Tarifa")).setAsFloat(12.5);
    itens->Post();
    EXPECT_EQ(subtitulo, QStringLiteral("A poltrona 10 já está reservada."));
    // Reads the table itself to show that the list only informs: seat 10 is saved after it, beside
    // seat 4.
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Poltrona, '=', Tarifa) ORDER BY Poltrona)"
                                   " FROM HorarioCotaItem WHERE HorarioCota_Id = :C"),
                    {{"C", b}}),
              QStringLiteral("4=10.00,10=12.50"));

    itens->Append();
    itens->FieldByName(QStringLiteral("Poltrona")).setAsInteger(4);
    EXPECT_EQ(Erro([&] { itens->Post(); }), QStringLiteral("Registro duplicado."));
    // The refused row is still being inserted after the error; Cancel drops it so that the later
    // steps start from a settled dataset.
    itens->Cancel();

    // A period of the quota over the other agency's: its own checks run with the common ones.
    TKyZDataSet* periodos = form->dsHorarioCotaVigencia;
    periodos->Tag = 1;
    // Cleared so that the text of the first dialog can't be mistaken for that of the second.
    subtitulo.clear();
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFErroDadosDlg*>(w);
        ASSERT_NE(d, nullptr);
        subtitulo = d->pagMestre->subtitle();
        d->setModalResult(mrOk);
        Processar();
        closeIfOpen(*d);
    });
    periodos->Append();
    // No end date is given, so the period is open from 20 May and meets the other agency's reserve
    // from 20 to 31 May. The overlap is on seat 10, which this quota holds only because the
    // earlier Post saved it.
    periodos->FieldByName(QStringLiteral("DataInicial")).setText(QStringLiteral("20/05/2030"));
    periodos->FieldByName(QStringLiteral("ObsInicial")).setText(QStringLiteral("INICIO"));
    periodos->Post();
    periodos->Tag = 0;
    EXPECT_EQ(subtitulo, QStringLiteral("As poltronas abaixo estão reservadas."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioCotaVigencia WHERE HorarioCota_Id = :C"), {{"C", b}}),
              2);

    form->dsHorarioCota->Delete();
    // Counts can't be negative, so a sum of 0 proves that all four are 0. VigenciaCancel needs no
    // filter, since the one cancelled period of this test belonged to the deleted quota.
    EXPECT_EQ(Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HorarioCota WHERE Id = :C)"
                                    " + (SELECT COUNT(*) FROM HorarioCotaItem WHERE HorarioCota_Id = :C)"
                                    " + (SELECT COUNT(*) FROM HorarioCotaVigencia WHERE HorarioCota_Id = :C)"
                                    " + (SELECT COUNT(*) FROM VigenciaCancel)"),
                     {{"C", b}}),
              0);
    // Three periods were made, two of them for the deleted quota; the one left is the other
    // agency's, which the delete must not touch.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 1);
}

// The agency's kinds only, and the type as one of its two words in any case.
TEST_F(Cotas, AgenciaETipo)
{
    TFCadHorario* form = Abrir(h);
    TKyZDataSet* ds = form->dsHorarioCota;
    ds->Open();
    ds->Append();
    // Both errors come from setText, before any Post, and the insert stays open, so a valid value
    // can then be set on the same row.
    EXPECT_EQ(Erro([&] { ds->FieldByName(QStringLiteral("Agencia_Codigo")).setText(QStringLiteral("3")); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0003"));
    ds->FieldByName(QStringLiteral("Agencia_Codigo")).setText(QStringLiteral("2"));
    // "Reservado" begins with the valid word "Reserva", so this also shows that a mere prefix
    // match isn't enough.
    EXPECT_EQ(Erro([&] { ds->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Reservado")); }),
              QStringLiteral("Valor inválido no campo 'Tipo'"));
    ds->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("bloqueio"));
    ds->Post();
    // The word typed in lower case is stored as "Bloqueio", and the two flags nobody set are
    // stored as 0. The query has no filter because this test makes a single quota.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Seccionamento_Id_Agencia, Tipo, PrePago, BloqueioGeral) FROM HorarioCota")),
        QStringLiteral("2Bloqueio00"));
}

// Parcel lines have neither page; chartered lines keep their restrictions but have no quotas.
TEST_F(Cotas, PaginasPeloTipoDaLinha)
{
    // Adds a chartered line as Id 3, the third kind in the table below.
    Exec(QStringLiteral(
        "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
        " PoderConcedente_Id) VALUES (3, '00300', 1, 1, 2, 'Fretamento', 1)"));
    const struct {
        int linha;
        bool restricao, cota;
    } casos[] = {{kLinha, true, true}, {kLinhaEncomenda, false, false}, {3, true, false}};
    for (const auto& c : casos) {
        TFCadHorario* form = Abrir(Horario("10:00", false, c.linha));
        EXPECT_EQ(form->pagRestricao->isPageEnabled(), c.restricao) << c.linha;
        EXPECT_EQ(form->pagCota->isPageEnabled(), c.cota) << c.linha;
        // The form is released before its schedule is deleted, and the next turn makes its own
        // 10:00 schedule for another line.
        kyforms::LiberarForms();
        Exec(QStringLiteral("DELETE FROM Horario WHERE HoraSaida = '10:00'"));
    }
}

} // namespace horarios
