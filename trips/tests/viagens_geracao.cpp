// Trip generation on the database: the day rules as one table of cases over a small schedule, and
// the save with its copies, its situation and its all-or-nothing transaction.

#include "Exception.h"
#include "GeracaoViagem.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "uConsultaDlg.h"
#include "uAtualizarViagem.h"
#include "uGerarViagemDlg.h"

#include <QPushButton>
#include <QTimer>
#include "viagens_apoio.h"

namespace viagens {
namespace {

// The schedule leaves at 08:00, and its rules and trips lie on fixed days of June 2030, each day
// set up to hit one rule. Results therefore do not depend on the day the tests run.
class GeracaoTeste : public ViagemTeste {
protected:
    void SetUp() override
    {
        ViagemTeste::SetUp();
        // The line is tied to state 1 through its granting authority, and state 2 exists only to
        // own a holiday that must not touch the line.
        Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (2, 'ZB', 'ZZ B', 1, 1)"));
        Exec(QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'ZZ ESTADUAL', 1)"));
        Exec(QStringLiteral("UPDATE Linha SET PoderConcedente_Id = 1"));
        horario = Horario();
        const int sempre = Vigencia();
        // Two of the three stop details end on 29 June. From the 30th only the first stop is
        // valid, which is too few for a trip, even with a dated run on that day.
        const int junho = Vigencia(QStringLiteral("NULL"), QStringLiteral("'2030-06-29'"));
        Parada(horario, 1, sempre);
        Parada(horario, 3, junho);
        Parada(horario, 4, junho);
        // Monday to Saturday; the holiday rule is set by each case.
        Exec(QStringLiteral("INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado)"
                            " VALUES (0, 1, 1, 1, 1, 1, 1)"));
        // The id is kept in a variable because the Vigencia call in the next statement inserts a
        // row of its own.
        const int frequencia = UltimoId();
        Exec(QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (:F, :V)"),
             {{"F", frequencia}, {"V", Vigencia()}});
        Exec(QStringLiteral("INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (:H, :F)"),
             {{"H", horario}, {"F", frequencia}});
        // Both dated runs fall on Sundays, a day the frequency leaves out. The first shows that a
        // date adds a run; the second meets the day with a single valid stop.
        Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida) VALUES (:H, '2030-06-09'),"
                            " (:H, '2030-06-30')"),
             {{"H", horario}});
        // The stoppage starts and ends on the 20th, so both of its limits are included. A
        // confirmed trip is placed on that day below.
        Exec(QStringLiteral("INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal) VALUES"
                            " (:H, '2030-06-20', '2030-06-20')"),
             {{"H", horario}});
        // A fixed holiday is given by day and month, a movable one by its full date. The 12th is a
        // Wednesday, a day the frequency covers, and the 23rd a Sunday, which it does not.
        Exec(QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, DataMovel, UF_Id) VALUES"
                            " ('ZZ NACIONAL', 'Fixo', 12, 6, NULL, NULL), ('ZZ DOMINGO', 'Fixo', 23, 6, NULL, NULL),"
                            " ('ZZ DO ESTADO', 'Móvel', NULL, NULL, '2030-06-19', 1),"
                            " ('ZZ OUTRO ESTADO', 'Móvel', NULL, NULL, '2030-06-26', 2)"));
        // This trip stays unconfirmed, unlike the four that follow.
        Viagem(horario, QStringLiteral("'2030-06-04'"));
        // The two extras leave at times the schedule reaches only with an offset: 08:30 is 30
        // minutes after 08:00, and 00:10 on the 14th is 970 minutes after 08:00 on the 13th.
        for (const auto& [data, hora, tipo] :
             {std::tuple{"2030-06-05", "08:00", "Normal"}, std::tuple{"2030-06-20", "08:00", "Normal"},
              std::tuple{"2030-06-07", "08:30", "Extra"}, std::tuple{"2030-06-14", "00:10", "Extra"}})
            Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :Id"),
                 {{"Id", Viagem(horario, QStringLiteral("'%1'").arg(QLatin1String(data)), hora, tipo)}});
    }

    // The hour is always that of the schedule; `minutos` is the offset that extra and displacement
    // trips add to it. A normal trip ignores it, as its cases list 08:00 with an offset of 1.
    static TParametrosGeracao Parametros(const char* de, const char* ate, const char* tipo = "Normal", int minutos = 1)
    {
        TParametrosGeracao p;
        p.Linha_Codigo = QStringLiteral("00100");
        p.HoraSaida = TDateTime::fromTime(8, 0);
        p.Sentido = QStringLiteral("Ida");
        p.DataInicial = TDateTime::fromQDate(QDate::fromString(QLatin1String(de), Qt::ISODate));
        p.DataFinal = TDateTime::fromQDate(QDate::fromString(QLatin1String(ate), Qt::ISODate));
        p.Tipo = QString::fromLatin1(tipo);
        p.Minutos = minutos;
        return p;
    }
    // The list as "E|N date time[ F]" rows (existing or new, holiday).
    static QString Descrever(const std::vector<TViagemGerada>& lista)
    {
        // A row reads like "E 2030-06-05 08:00" for a trip that already exists, or "N 2030-06-12
        // 08:00 F" for a new one on a holiday. An empty list gives an empty string.
        QStringList r;
        for (const TViagemGerada& v : lista)
            r << QStringLiteral("%1 %2 %3%4")
                     .arg(v.Viagem_Id ? QLatin1Char('E') : QLatin1Char('N'))
                     .arg(v.DataSaida.toQDate().toString(Qt::ISODate), v.HoraSaida.toQTime().toString(u"hh:mm"),
                          v.Feriado ? QStringLiteral(" F") : QString());
        return r.join(u'|');
    }
    std::vector<TViagemGerada> Listar(const TParametrosGeracao& p)
    {
        // Listar works on the schedule that LocalizarHorario found, so the two calls go together
        // and in this order. A new object each time keeps nothing of the case before.
        TGeracaoViagem g(C());
        EXPECT_TRUE(g.LocalizarHorario(p));
        return g.Listar(p);
    }

    // Id of the one schedule that the rules above hang on.
    int horario = 0;
};

TEST_F(GeracaoTeste, RegraDoDia)
{
    // `dia` serves as both ends of the period, so a case yields one trip at most, and an empty
    // `esperado` means that none is listed.
    struct Caso {
        const char* dia;
        const char* feriado;
        const char* tipo;
        int minutos;
        const char* esperado;
    };
    // Offsets are added to 08:00: 970 minutes are 16 h 10, which leads to 00:10 of the next day,
    // and 3 * 1440 is three whole days, so 8 June gives 11 June at 08:00. The type is compared
    // without regard to case, as "extra" on the 7th shows, and the confirmed normal trip of the
    // 5th does not stand in for an extra at 08:30.
    const Caso casos[] = {
        {"2030-06-03", "Ignorar", "Normal", 1, "N 2030-06-03 08:00"},
        {"2030-06-02", "Ignorar", "Normal", 1, ""},                     // Sunday, off the frequency
        {"2030-06-09", "Ignorar", "Normal", 1, "N 2030-06-09 08:00"},   // dated run on that Sunday
        {"2030-06-12", "Ignorar", "Normal", 1, "N 2030-06-12 08:00 F"}, // the weekday decides
        {"2030-06-12", "Incluir", "Normal", 1, "N 2030-06-12 08:00 F"},
        {"2030-06-12", "Excluir", "Normal", 1, ""},
        {"2030-06-12", "", "Normal", 1, ""},
        {"2030-06-23", "Incluir", "Normal", 1, "N 2030-06-23 08:00 F"}, // whatever the weekday
        {"2030-06-23", "Ignorar", "Normal", 1, ""},
        {"2030-06-19", "Excluir", "Normal", 1, ""},                   // a holiday of the line's state
        {"2030-06-26", "Excluir", "Normal", 1, "N 2030-06-26 08:00"}, // another state's holiday
        {"2030-06-20", "Ignorar", "Normal", 1, ""},                   // stopped, though a trip exists
        {"2030-06-30", "Ignorar", "Normal", 1, ""},                   // one valid stop detail only
        {"2030-06-04", "Ignorar", "Normal", 1, "N 2030-06-04 08:00"}, // an unconfirmed trip blocks nothing
        {"2030-06-05", "Ignorar", "Normal", 1, "E 2030-06-05 08:00"},
        {"2030-06-06", "Ignorar", "Extra", 30, "N 2030-06-06 08:30"},
        {"2030-06-07", "Ignorar", "extra", 30, "E 2030-06-07 08:30"},
        {"2030-06-05", "Ignorar", "Extra", 30, "N 2030-06-05 08:30"},
        // Past midnight the departure moves to the next day; the day's rules stay those of the day.
        {"2030-06-10", "Ignorar", "Deslocamento", 970, "N 2030-06-11 00:10"},
        {"2030-06-13", "Ignorar", "Extra", 970, "E 2030-06-14 00:10"},
        {"2030-06-08", "Ignorar", "Extra", 3 * 1440, "N 2030-06-11 08:00"},
        {"2030-06-09", "Ignorar", "Extra", 970, "N 2030-06-10 00:10"},
    };
    for (const Caso& c : casos) {
        // The holiday rule sits in the frequency row and has to be in place before the list is
        // built.
        Exec(QStringLiteral("UPDATE Frequencia SET Feriado = :F"), {{"F", QString::fromLatin1(c.feriado)}});
        EXPECT_EQ(Descrever(Listar(Parametros(c.dia, c.dia, c.tipo, c.minutos))), QString::fromLatin1(c.esperado))
            << c.dia << ' ' << c.feriado << ' ' << c.tipo;
    }
}

TEST_F(GeracaoTeste, HorarioDoFiltro)
{
    TGeracaoViagem g(C());
    auto p = Parametros("2030-06-03", "2030-06-03");
    // The schedule is for vehicle type 1. Asking for another type finds nothing, while the other
    // tests leave the type unset and still find it.
    p.TipoVeiculo_Id = 2;
    EXPECT_FALSE(g.LocalizarHorario(p));
    p.TipoVeiculo_Id = 1;
    EXPECT_TRUE(g.LocalizarHorario(p));
    // The same object is asked again with the same parameters, so the false answer shows that the
    // search goes back to the database each time.
    Exec(QStringLiteral("UPDATE Horario SET Confirmado = 0"));
    EXPECT_FALSE(g.LocalizarHorario(p));
}

TEST_F(GeracaoTeste, ConcluirCopiaEAnotaCadaViagem)
{
    // Values the schedule does not otherwise have, so that finding them on the trips proves they
    // were copied.
    Exec(QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = 5, Intermediario = 1"));
    TGeracaoViagem g(C());
    const auto p = Parametros("2030-06-03", "2030-06-08", "Extra", 0);
    ASSERT_TRUE(g.LocalizarHorario(p));
    const auto lista = g.Listar(p);
    // The list keeps the trip that already exists next to the new ones: six days from Monday to
    // Saturday.
    ASSERT_EQ(lista.size(), 6u);
    // Only the new trips are written, and their ids returned.
    const QList<int> ids = g.Concluir(lista);
    // 06-07 already has its confirmed extra.
    ASSERT_EQ(ids.size(), 5);
    for (int id : ids) {
        // CONCAT gives NULL as soon as one part is NULL, so this also shows that no column was
        // left out. The 0 is Confirmado: a generated trip starts unconfirmed.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Tipo, '/', Obs, '/', VizoPoltrona_Id, '/', Intermediaria, '/',"
                                       " Confirmado, '/', TipoVeiculo_Id) FROM Viagem WHERE Id = :Id"),
                        {{"Id", id}}),
                  QStringLiteral("Extra/EXTRA/5/1/0/1"));
        // One stop for each of the three stop details valid in these days.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemItem WHERE Viagem_Id = :Id"), {{"Id", id}}), 3);
        EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs) FROM ViagemSituacao WHERE Viagem_Id = :Id"),
                        {{"Id", id}}),
                  QStringLiteral("Normal/Sistema"));
    }

    // A parcel line's trips have no seat map, and a normal trip no note.
    Exec(QStringLiteral("UPDATE Linha SET Tipo = 'encomenda'"));
    // 10 June is a Monday without an earlier trip, so the list holds exactly one new trip.
    const auto n = Parametros("2030-06-10", "2030-06-10");
    ASSERT_TRUE(g.LocalizarHorario(n));
    const QList<int> normal = g.Concluir(g.Listar(n));
    ASSERT_EQ(normal.size(), 1);
    // The columns are tested with IS NULL because a text built with CONCAT would turn NULL as a
    // whole and not tell which one it was.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem WHERE Id = :Id AND VizoPoltrona_Id IS NULL AND Obs IS"
                                    " NULL"),
                     {{"Id", normal[0]}}),
              1);
}

// The rows each copied table holds for the trips, in id order, parents named by their keys.
QStringList Copias(const QList<int>& ids)
{
    // The ids are bound once: KyBindList fills `b` and returns the placeholder list, which then
    // goes into each of the queries.
    SqlBinds b;
    QList<Variant> v;
    for (int id : ids)
        v << Variant(id);
    const QString em = KyBindList("V", v, b);
    QStringList r;
    // CONCAT_WS skips NULL values, so IFNULL puts "~" in their place; without it a NULL in one
    // column and a value in the next could read the same as the reverse. Child rows are named by
    // trip and seat or kind, since their parents' ids differ between the two runs compared.
    // Ordering by Id makes the order of insertion part of the result.
    for (const char* sql :
         {"SELECT CONCAT_WS('/', Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, IFNULL(PortaoEmbarque, '~'),"
          " IFNULL(PlataformaEmbarque, '~'), TrocaMotorista, TrocaCobrador, IntervaloMotorista, Ativa) FROM ViagemItem"
          " WHERE Viagem_Id IN (%1) ORDER BY Id",
          "SELECT CONCAT_WS('/', Viagem_Id, IFNULL(Seccionamento_Id_Inicial, '~'), IFNULL(TipoInicial, '~'),"
          " IFNULL(Seccionamento_Id_Final, '~'), IFNULL(TipoFinal, '~'), Tipo, IFNULL(DataFinal, '~'),"
          " IFNULL(HoraFinal, '~'), Ativa, BloquearConexao, BloquearAproveitamento) FROM ViagemRestricao"
          " WHERE Viagem_Id IN (%1) ORDER BY Id",
          "SELECT CONCAT_WS('/', Viagem_Id, Poltrona) FROM ViagemCamaMotorista WHERE Viagem_Id IN (%1) ORDER BY Id",
          "SELECT CONCAT_WS('/', c.Viagem_Id, c.Poltrona, t.Embarque_Id, t.Desembarque_Id) FROM"
          " ViagemCamaMotoristaTrecho t JOIN ViagemCamaMotorista c ON c.Id = t.ViagemCamaMotorista_Id"
          " WHERE c.Viagem_Id IN (%1) ORDER BY t.Id",
          "SELECT CONCAT_WS('/', Viagem_Id, Tipo, Quantidade, IFNULL(VendaBilhete_Id, '~')) FROM"
          " ViagemPoltronaEspecial WHERE Viagem_Id IN (%1) ORDER BY Id",
          "SELECT CONCAT_WS('/', e.Viagem_Id, e.Tipo, n.Poltrona, n.Plataforma) FROM ViagemPoltronaEspecialNumero n"
          " JOIN ViagemPoltronaEspecial e ON e.Id = n.ViagemPoltronaEspecial_Id WHERE e.Viagem_Id IN (%1)"
          " ORDER BY n.Id",
          "SELECT CONCAT_WS('/', Viagem_Id, Situacao, IFNULL(TipoBloqueio, '~'), Obs, Usuario_Id,"
          " IFNULL(Seccionamento_Id, '~'), DataSituacao = CURRENT_DATE) FROM ViagemSituacao"
          " WHERE Viagem_Id IN (%1) ORDER BY Id"})
        r << Lista(QString::fromLatin1(sql).arg(em), b);
    return r;
}

// Concluir writes a batch's rows at once, from the schedule read once; the engine's operations run
// trip by trip on the same trips must give the very same rows in the same order, across batches,
// a stop leaving the schedule, a km/time set starting, a stop given twice and repeated kinds.
TEST_F(GeracaoTeste, ConcluirGravaOQueOMotorCopia)
{
    // Contar reads the first number of a query, here an id and not a count. The two items are the
    // schedule's first and last stops.
    const int item1 = Contar(QStringLiteral("SELECT Id FROM HorarioItem WHERE ComplementoRota_Id = 1"));
    const int item4 = Contar(QStringLiteral("SELECT Id FROM HorarioItem WHERE ComplementoRota_Id = 4"));
    // Adds a second detail to a stop, with its own validity and gate, beside the one from SetUp.
    const auto detalhe = [](int item, int vigencia, const char* portao) {
        Exec(QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id, PortaoEmbarque,"
                            " TrocaMotorista) VALUES (:I, :V, :P, 0)"),
             {{"I", item}, {"V", vigencia}, {"P", QString::fromLatin1(portao)}});
    };
    // From 10 to 25 June the first stop has two valid details, the one without limits and this
    // one.
    detalhe(item1, Vigencia(QStringLiteral("'2030-06-10'"), QStringLiteral("'2030-06-25'")), "B");
    // The last stop goes on after 29 June while the middle one ends, so trips are again possible
    // from the 30th, with two stops in place of three.
    detalhe(item4, Vigencia(QStringLiteral("'2030-06-30'")), "C");
    // A second km and time set takes over on 1 July, inside the period generated, so trips before
    // and after it must come out with different times.
    const int julho = Conjunto(horario, Vigencia(QStringLiteral("'2030-07-01'")));
    Ajuste(julho, item4, 5, 7);

    const int sempre = Vigencia(), ateMeioDoMes = Vigencia(QStringLiteral("NULL"), QStringLiteral("'2030-06-15'"));
    const int cancelada = Vigencia();
    // A cancelled validity is present on purpose: it has no date limits, so counting it would
    // stretch the restriction below over the whole period.
    Exec(QStringLiteral(
             "INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (:V, '2030-01-01', '08:00')"),
         {{"V", cancelada}});
    // The fields are SQL fragments put into the statement as they stand, so that a case can say
    // NULL for a section or a duration.
    struct Restricao {
        const char* origem;
        const char* destino;
        const char* duracao;
        std::vector<int> vigencias;
    };
    // Between them the restrictions cover one with a duration, one that ends on 15 June, one
    // without an origin that has both a cancelled and a current validity, and one that names its
    // sections against the route, from 4 to 3.
    for (const Restricao& r :
         {Restricao{"1", "2", "90", {sempre}}, Restricao{"1", "4", "NULL", {ateMeioDoMes}},
          Restricao{"NULL", "4", "NULL", {cancelada, ateMeioDoMes}}, Restricao{"4", "3", "NULL", {sempre}}}) {
        Exec(QStringLiteral("INSERT INTO HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial, TipoInicial,"
                            " Seccionamento_Id_Final, TipoFinal, Duracao) VALUES (:H, %1, 'Origem', %2, 'Destino',"
                            " %3)")
                 .arg(QLatin1String(r.origem), QLatin1String(r.destino), QLatin1String(r.duracao)),
             {{"H", horario}});
        // Kept before the loop, because each validity row inserted there changes the last id.
        const int id = UltimoId();
        for (int vigencia : r.vigencias)
            Exec(QStringLiteral("INSERT INTO HorarioRestricaoVigencia (HorarioRestricao_Id, Vigencia_Id) VALUES"
                                " (:R, :V)"),
                 {{"R", id}, {"V", vigencia}});
    }
    // Two driver beds with two stretches each, so that children of different parents could be
    // mixed up if the copy linked them wrongly.
    for (int poltrona : {1, 2}) {
        Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Horario_Id, Poltrona) VALUES (:H, :P)"),
             {{"H", horario}, {"P", poltrona}});
        Exec(QStringLiteral("INSERT INTO HorarioCamaMotoristaTrecho (HorarioCamaMotorista_Id, Embarque_Id,"
                            " Desembarque_Id) VALUES (:C, 1, 4), (:C, 4, 2)"),
             {{"C", UltimoId()}});
    }
    // "Idoso" comes twice with different quantities and seats: 11 and 12 in the first, 13 and 14
    // in the second. A copy that matched parents by kind alone would hang the seats on the wrong
    // row.
    for (const auto& [tipo, quantidade, poltrona] :
         {std::tuple{"Idoso", 2, 11}, std::tuple{"Jovem", 1, 21}, std::tuple{"Idoso", 3, 13}}) {
        Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Horario_Id, Tipo, Quantidade) VALUES (:H, :T, :Q)"),
             {{"H", horario}, {"T", QString::fromLatin1(tipo)}, {"Q", quantidade}});
        Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona) VALUES"
                            " (:E, :P), (:E, :P + 1)"),
             {{"E", UltimoId()}, {"P", poltrona}});
    }

    TGeracaoViagem g(C());
    // The period runs past 30 June and 1 July, so it takes in each of the changes set up above.
    const auto p = Parametros("2030-06-01", "2030-07-06");
    ASSERT_TRUE(g.LocalizarHorario(p));
    const QList<int> ids = g.Concluir(g.Listar(p));
    // More than 16 trips are needed for the work to span more than one batch.
    ASSERT_GT(ids.size(), 16);
    // Taken now, before the rows are deleted and made again by the other route.
    const QStringList geradas = Copias(ids);
    // Two empty tables would compare as equal and prove nothing, so each must hold rows first.
    for (const QString& tabela : geradas)
        EXPECT_FALSE(tabela.isEmpty());

    // Removes the copied rows but keeps the trips, so the second run starts from the same ids. The
    // trips of SetUp were inserted earlier and have lower ids, which leaves them out of the range.
    // Copias reaches bed stretches and seat numbers through their parents, so those of deleted
    // parents do not show.
    for (const char* t :
         {"ViagemItem", "ViagemRestricao", "ViagemCamaMotorista", "ViagemPoltronaEspecial", "ViagemSituacao"})
        Exec(QStringLiteral("DELETE FROM %1 WHERE Viagem_Id >= :Id").arg(QLatin1String(t)), {{"Id", ids.first()}});
    // `mid` returns what is left when fewer than 16 ids remain, so the last batch needs no special
    // case.
    for (qsizetype i = 0; i < ids.size(); i += 16) {
        const QList<int> lote = ids.mid(i, 16);
        TAtualizarViagem::ClassAtualizarItem_V2(lote, true);
        TAtualizarViagem::ClassAtualizarRestricao_V2(lote, true);
        TAtualizarViagem::ClassAtualizarCamaMotoristav2(lote, true);
        TAtualizarViagem::ClassAtualizarPoltronaEspecial_V2(lote, true);
        // The situation and its note are the ones Concluir gives, "Normal" and "Sistema"; other
        // values would make the last table differ.
        TAtualizarViagem::ClassAdicionarSituacao(lote, true, QStringLiteral("Normal"), QString(),
                                                 QStringLiteral("Sistema"), 0);
    }
    const QStringList copiadas = Copias(ids);
    // Checked with ASSERT because the loop indexes both lists.
    ASSERT_EQ(copiadas.size(), geradas.size());
    for (qsizetype i = 0; i < geradas.size(); ++i)
        EXPECT_EQ(geradas[i], copiadas[i]) << "table " << i;
}

TEST_F(GeracaoTeste, FalhaOuCancelarNaoDeixaViagem)
{
    TGeracaoViagem g(C());
    const auto p = Parametros("2030-06-10", "2030-06-15");
    ASSERT_TRUE(g.LocalizarHorario(p));
    const auto lista = g.Listar(p);
    ASSERT_EQ(lista.size(), 6u);
    // The trips of SetUp are already there, so what must hold is that this number does not change,
    // not that it is zero.
    const int antes = Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem"));

    // The fourth trip's situation is refused by the server.
    Exec(QStringLiteral("CREATE TRIGGER ZZ_FalhaSituacao BEFORE INSERT ON ViagemSituacao FOR EACH ROW"
                        " IF (SELECT COUNT(*) FROM ViagemSituacao) >= 3 THEN"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'; END IF"));
    EXPECT_ANY_THROW(g.Concluir(lista));
    // The trigger has to go before the saves below, which would fail on it as well. The check
    // above it is an EXPECT, so the drop runs whatever its outcome.
    Exec(QStringLiteral("DROP TRIGGER ZZ_FalhaSituacao"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem")), antes);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemSituacao")), 0);

    int passos = 0;
    // The callback is how a save is cancelled: it throws on its second call, after the work has
    // begun, and Concluir must undo what it wrote and let EAbort reach the caller.
    EXPECT_THROW(g.Concluir(lista,
                            [&passos] {
                                if (++passos == 2)
                                    throw EAbort();
                            }),
                 EAbort);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem")), antes);
    // Neither failure spoils the list or the object: the same list is saved whole on the third
    // try.
    EXPECT_EQ(g.Concluir(lista).size(), 6);
}

TEST_F(GeracaoTeste, DialogoVerificaListaEConclui)
{
    using kyforms::Erro;
    std::unique_ptr<TFGerarViagemDlg> d(CreateForm<TFGerarViagemDlg>());
    d->Preparar();
    // Each step below mends just the field the last message complained of, so the sequence also
    // fixes the order in which the dialog checks its fields.
    const auto gerar = [&d] { d->GerarLista(); };
    EXPECT_EQ(Erro(gerar), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    d->edtLinha_Codigo->setText(QStringLiteral("900"));
    EXPECT_EQ(Erro(gerar), QStringLiteral("Linha não cadastrada ou indisponível: 00900"));
    d->edtLinha_Codigo->setText(QStringLiteral("100"));
    EXPECT_EQ(Erro(gerar), QStringLiteral("O campo 'Horário' não pode ficar em branco."));
    // The line's data is filled in although the call stopped at the missing hour, so the line
    // check had already done its work.
    EXPECT_EQ(d->edtLinha_Descricao->Text(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(d->edtLinha_Tipo->Text(), QStringLiteral("Rodoviário"));
    d->edtHorario_HoraSaida->setText(QStringLiteral("08:00"));
    EXPECT_EQ(Erro(gerar), QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    d->edtDataInicial->setText(QStringLiteral("08/06/2030"));
    EXPECT_EQ(Erro(gerar), QStringLiteral("O campo 'Data final' não pode ficar em branco."));
    // The final date lies before the initial one, 1 June against 8 June.
    d->edtDataFinal->setText(QStringLiteral("01/06/2030"));
    EXPECT_EQ(Erro(gerar), QStringLiteral("Período inválido."));
    d->edtDataInicial->setText(QStringLiteral("03/06/2030"));
    d->edtDataFinal->setText(QStringLiteral("08/06/2030"));
    d->edtHorario_HoraSaida->setText(QStringLiteral("09:00"));
    EXPECT_EQ(Erro(gerar), QStringLiteral("Horário não cadastrado ou indisponível."));
    d->edtHorario_HoraSaida->setText(QStringLiteral("08:00"));
    // The type was not touched here, and the offset is of use only to extra and displacement
    // trips.
    EXPECT_TRUE(d->edtMinutos->ReadOnly());
    // No value means that no error was raised; an ASSERT, because the rest of the test needs the
    // list.
    ASSERT_EQ(Erro(gerar), std::nullopt);
    // Monday to Saturday, 06-05 already confirmed.
    ASSERT_EQ(d->cdsViagem->RecordCount(), 6);
    // Moves to the trip that already exists; it belongs to the database and cannot be taken out of
    // the list.
    d->cdsViagem->Locate(QStringLiteral("DataSaida"), TDateTime::fromDate(2030, 6, 5));
    EXPECT_EQ(Erro([&d] { d->btnExcluirClick(); }), QStringLiteral("Não é permitido excluir."));
    // The stops of the row in route order: the existing trip's own (none copied), a new trip's
    // from the schedule.
    QString codigos;
    // Runs while the stops dialog is open: it reads the codes from the dialog's data set and then
    // closes it, which lets the click that opened it return.
    const auto lerSeccionamentos = [&codigos](QWidget* w) {
        DataSet* ds = qobject_cast<TFConsultaDlg*>(w)->DataSource->DataSet();
        QStringList r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QStringLiteral("Codigo")).AsString();
        codigos = r.join(u'|');
        closeIfOpen(*qobject_cast<QDialog*>(w));
    };
    // Must be set before the click, since the click does not return until the modal dialog is
    // closed.
    whenModal(lerSeccionamentos);
    d->btnSeccionamentosClick();
    EXPECT_EQ(codigos, QString());
    // The first row is the new trip of 3 June.
    d->cdsViagem->First();
    whenModal(lerSeccionamentos);
    d->btnSeccionamentosClick();
    EXPECT_EQ(codigos, QStringLiteral("0001|0004|0002"));
    // Takes the trip of 3 June off the list, so it must not be saved later.
    d->btnExcluirClick();
    EXPECT_EQ(d->cdsViagem->RecordCount(), 5);

    // From here on it collects the message texts, so the test can compare them.
    kyforms::Mensagens mensagens;
    d->Concluir();
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Operação concluída com sucesso.")});
    // Five rows are left and the one of 5 June exists already, so four trips are written.
    ASSERT_EQ(d->Geradas.size(), 4);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Viagem WHERE DataSaida = '2030-06-03'")), 0);

    // Every day confirmed: nothing left to generate.
    Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1"));
    d->edtDataInicial->setText(QStringLiteral("04/06/2030"));
    // The list has to be built again; the old one still shows those trips as new.
    d->btnAtualizarClick();
    mensagens.textos.clear();
    d->Concluir();
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Nenhum registro foi gerado nesta operação.")});
    // An empty list is an error, unlike a list whose trips all exist, which ends in a message.
    d->cdsViagem->EmptyDataSet();
    EXPECT_EQ(Erro([&d] { d->Concluir(); }), QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(GeracaoTeste, AvancarListaECancelarFicaNosParametros)
{
    std::unique_ptr<TFGerarViagemDlg> d(CreateForm<TFGerarViagemDlg>());
    d->Preparar();
    d->edtLinha_Codigo->setText(QStringLiteral("00100"));
    d->edtHorario_HoraSaida->setText(QStringLiteral("08:00"));
    // A whole year makes the listing long enough for the cancel button to be found and pressed
    // while it runs.
    d->edtDataInicial->setText(QStringLiteral("01/01/2030"));
    d->edtDataFinal->setText(QStringLiteral("31/12/2030"));
    kyforms::Mensagens mensagens;
    // The answer to the question that the cancel button raises.
    mensagens.respostas = {mrYes};
    QTimer cancelar;
    // With an interval of 0 the timer fires whenever events are processed, so it gets its turn
    // during the listing.
    cancelar.setInterval(0);
    QObject::connect(&cancelar, &QTimer::timeout, [&cancelar] {
        for (QWidget* t : QApplication::topLevelWidgets())
            for (QPushButton* b : t->findChildren<QPushButton*>())
                if (t->isVisible() && b->isVisible() && b->objectName() == QStringLiteral("BtnCancel")) {
                    // Stopped before the click, because the click may process events itself and
                    // the timer would press the button again.
                    cancelar.stop();
                    b->click();
                    // Leaves both loops at once, since the click may have closed widgets that the
                    // lists still point to.
                    return;
                }
    });
    // Started before the page change, which does not return until the listing ends or is
    // cancelled.
    cancelar.start();
    d->Assistente->selectNextPage();
    // The wizard stays on the parameters, so the user can correct them and go on.
    EXPECT_EQ(d->Assistente->activePage(), d->pagMestre);
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Deseja cancelar esta operação?")});

    // Forward again: the list is built afresh.
    d->edtDataFinal->setText(QStringLiteral("08/06/2030"));
    // The period is cut to one week, from Monday to Saturday. The timer is already stopped, so
    // this listing runs to its end.
    d->edtDataInicial->setText(QStringLiteral("03/06/2030"));
    d->Assistente->selectNextPage();
    EXPECT_EQ(d->Assistente->activePage(), d->pagViagem);
    // Six rows are those of the new period alone; nothing of the cancelled listing is left.
    EXPECT_EQ(d->cdsViagem->RecordCount(), 6);
}

} // namespace
} // namespace viagens
