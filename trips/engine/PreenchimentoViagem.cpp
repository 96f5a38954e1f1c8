/*
 * Copies a schedule's data onto new trips, table by table, in one transaction. Preencher reads the
 * selected trips, and horario loads each schedule with all its validity periods on first use and
 * keeps it for later trips and calls. Stops and restrictions are filtered in memory by the
 * departure day, while beds and seat numbers are copied inside the database. Parent rows must be
 * sent before the statements that join them to create child rows: beds before their stretches,
 * special seats before their numbers. The commit comes last, after the situation rows.
 */
#include "PreenchimentoViagem.h"

#include "CopiaHorarioViagem.h"
#include "DataModule.h"
#include "KyFusoHorarioTS.h"
#include "KyKmTempo.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "PeriodoDias.h"
#include "SqlTransaction.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <set>

// What one schedule holds for every date. Periods are stored next to the data instead of being
// applied on loading, so that trips on different days can share one copy.
struct TPreencherViagemNova::THorario {
    // One entry per stop detail, not per stop: a route point with several validities occurs
    // several times, and Preencher merges those that hold on the same day.
    struct TParada {
        TParadaHorario Parada;
        TPeriodoDias Vigencia;
    };
    // Kept apart from Paradas because its query does not join LinhaKmTempo: a section counts for
    // restrictions even when its stop has no kilometre row for the line.
    struct TSeccao {
        int Seccionamento_Id = 0;
        TPeriodoDias Vigencia;
    };
    // The restriction holds on a day when at least one of its periods contains it.
    struct TRestricaoVigente {
        TRestricao Restricao;
        std::vector<TPeriodoDias> Vigencias;
    };
    // Has no period, so it applies to every trip of the schedule.
    struct TEspecial {
        QString Tipo;
        int Quantidade = 0;
        Variant VendaBilhete_Id;
    };
    std::vector<TParada> Paradas;
    std::vector<TSeccao> Seccoes;
    std::vector<TRestricaoVigente> Restricoes;
    std::vector<TEspecial> Especiais;
};

TPreencherViagemNova::TPreencherViagemNova(SqlConnection& Conexao)
    : m_conexao(Conexao), m_tempos(std::make_unique<TTemposViagens>(Conexao))
{
}

// Defined here because destroying the unique_ptr members needs the full THorario and
// TTemposViagens, which the header only declares.
TPreencherViagemNova::~TPreencherViagemNova() = default;

// Runs its four queries on the first request for a schedule and answers from m_horarios
// afterwards. The returned reference stays valid while other schedules are added, since the map
// holds pointers and nothing is removed from it. Changes made to a schedule after loading are not
// seen by this object.
const TPreencherViagemNova::THorario& TPreencherViagemNova::horario(int Horario_Id)
{
    auto& h = m_horarios[Horario_Id];
    if (h)
        return *h;
    h = std::make_unique<THorario>();
    SqlConnection& c = m_conexao;
    // Begins with AND and names Vigencia directly, so it fits only behind a WHERE condition in a
    // statement that joins that table without an alias.
    const QString naoCancelada = QStringLiteral(" AND ") + VigenciaNaoCancelada("Vigencia");
    // The stops of every validity, in the order ParadasHorario reads those of one date.
    auto q =
        KyOpenQuery(c,
                    QStringLiteral("SELECT HorarioItem.ComplementoRota_Id, HorarioItemDetalhe.PortaoEmbarque,"
                                   " HorarioItemDetalhe.PlataformaEmbarque, HorarioItemDetalhe.TrocaMotorista,"
                                   " HorarioItemDetalhe.TrocaCobrador, HorarioItemDetalhe.IntervaloMotorista,"
                                   " Vigencia.DataInicial, Vigencia.DataFinal"
                                   " FROM Horario"
                                   " JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id"
                                   " JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id"
                                   " JOIN Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id"
                                   " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                                   " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
                                   " JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido"
                                   "  AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
                                   "  AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id"
                                   " WHERE Horario.Id = :Horario_Id")
                        + naoCancelada + QStringLiteral(" ORDER BY LinhaKmTempo.KmPercurso, HorarioItemDetalhe.Id"),
                    {{"Horario_Id", Horario_Id}});
    // The order of the rows is kept in Paradas, and Preencher depends on it both for the order of
    // insertion and for which of two details of a stop wins.
    for (q->First(); !q->Eof(); q->Next()) {
        THorario::TParada p;
        p.Parada.ComplementoRota_Id = q->FieldAt(0).AsInteger();
        p.Parada.PortaoEmbarque = q->FieldAt(1).Value();
        p.Parada.PlataformaEmbarque = q->FieldAt(2).Value();
        p.Parada.TrocaMotorista = q->FieldAt(3).AsInteger();
        p.Parada.TrocaCobrador = q->FieldAt(4).AsInteger();
        p.Parada.IntervaloMotorista = q->FieldAt(5).AsInteger();
        p.Vigencia = PeriodoDe(q->FieldAt(6), q->FieldAt(7));
        h->Paradas.push_back(p);
    }
    // The sections a restriction may name, as RestricoesHorario checks them.
    q = KyOpenQuery(c,
                    QStringLiteral("SELECT ComplementoRota.Seccionamento_Id, Vigencia.DataInicial, Vigencia.DataFinal"
                                   " FROM HorarioItem"
                                   " JOIN HorarioItemDetalhe ON HorarioItemDetalhe.HorarioItem_Id = HorarioItem.Id"
                                   " JOIN Vigencia ON Vigencia.Id = HorarioItemDetalhe.Vigencia_Id"
                                   " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
                                   " WHERE HorarioItem.Horario_Id = :Horario_Id")
                        + naoCancelada,
                    {{"Horario_Id", Horario_Id}});
    for (q->First(); !q->Eof(); q->Next())
        h->Seccoes.push_back({q->FieldAt(0).AsInteger(), PeriodoDe(q->FieldAt(1), q->FieldAt(2))});
    q = KyOpenQuery(
        c,
        QStringLiteral(
            "SELECT HorarioRestricao.Id, HorarioRestricao.Seccionamento_Id_Inicial AS Origem_Id,"
            " HorarioRestricao.TipoInicial, HorarioRestricao.Seccionamento_Id_Final AS Destino_Id,"
            " HorarioRestricao.TipoFinal, HorarioRestricao.Duracao, HorarioRestricao.Tipo,"
            " HorarioRestricao.Ativa, HorarioRestricao.BloquearConexao, HorarioRestricao.BloquearAproveitamento,"
            " Vigencia.DataInicial, Vigencia.DataFinal"
            " FROM HorarioRestricao"
            " JOIN HorarioRestricaoVigencia ON HorarioRestricaoVigencia.HorarioRestricao_Id = HorarioRestricao.Id"
            " JOIN Vigencia ON Vigencia.Id = HorarioRestricaoVigencia.Vigencia_Id"
            " WHERE HorarioRestricao.Horario_Id = :Horario_Id")
            + naoCancelada + QStringLiteral(" ORDER BY HorarioRestricao.Id"),
        {{"Horario_Id", Horario_Id}});
    // Each row is one validity of a restriction, and the sorting by Id puts those of one
    // restriction together. Rows with ids 5, 5, 8 become two entries, the first with two periods.
    int ultima = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldAt(0).AsInteger();
        // The test for an empty list makes the first row open an entry whatever its id, so back()
        // below has an element to return.
        if (h->Restricoes.empty() || id != ultima) {
            // The braces fill TRestricao by position, and there Tipo precedes Duracao while the
            // SELECT has them the other way round; reading by name keeps the two orders
            // independent.
            const auto f = [&q](const char* n) { return q->FieldByName(n).Value(); };
            h->Restricoes.push_back({{f("Origem_Id"), f("TipoInicial"), f("Destino_Id"), f("TipoFinal"), f("Tipo"),
                                      f("Duracao"), f("Ativa"), f("BloquearConexao"), f("BloquearAproveitamento")},
                                     {}});
            ultima = id;
        }
        h->Restricoes.back().Vigencias.push_back(PeriodoDe(q->FieldAt(10), q->FieldAt(11)));
    }
    // One reservation per kind (told apart by case): the first one's place, the last one's values,
    // as the update of an existing kind leaves them.
    q = KyOpenQuery(c,
                    QStringLiteral("SELECT DISTINCT Id, Tipo, Quantidade, VendaBilhete_Id FROM"
                                   " HorarioPoltronaEspecial WHERE Horario_Id = :Horario_Id ORDER BY Id"),
                    {{"Horario_Id", Horario_Id}});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString tipo = q->FieldAt(1).AsString();
        // The comparison is case-sensitive, so "A" and "a" stay two kinds. Rows A with 2, B with 1
        // and A with 5 end as A with 5, then B with 1.
        auto e = std::find_if(h->Especiais.begin(), h->Especiais.end(),
                              [&tipo](const THorario::TEspecial& x) { return x.Tipo == tipo; });
        // The iterator is taken again from insert, because growing the vector may invalidate the
        // one found before.
        if (e == h->Especiais.end())
            e = h->Especiais.insert(h->Especiais.end(), {tipo, 0, {}});
        e->Quantidade = q->FieldAt(2).AsInteger();
        e->VendaBilhete_Id = q->FieldAt(3).Value();
    }
    return *h;
}

// Expects trips that have none of these rows yet: it only inserts, and neither deletes nor updates
// what a trip already has.
void TPreencherViagemNova::Preencher(const QList<int>& Viagens)
{
    SqlConnection& c = m_conexao;
    std::vector<TAtualizarViagem::TViagemSel> selecao;
    {
        SqlBinds binds;
        // SqlSelecao fills binds while it builds the text, so it needs a statement of its own; as
        // an argument next to binds, the order of evaluation would not be guaranteed.
        const QString sql = SqlSelecao(Viagens, binds);
        auto q = KyOpenQuery(c, sql, binds);
        for (q->First(); !q->Eof(); q->Next())
            selecao.push_back(LerSelecao(*q));
    }
    // Leaves before the transaction starts; the IN lists further down would have no ids either.
    if (selecao.empty())
        return;
    // Covers all the inserts below. An exception from one of them leaves the method before commit
    // is reached.
    SqlTransaction transacao(c);
    SqlBinds idsBinds;
    QList<Variant> ids;
    // The ids come from the selection and not from Viagens, so an id the selection did not return
    // takes no part in the statements that use this list.
    for (const auto& v : selecao)
        ids << Variant(v.Viagem_Id);
    const QString listaIds = KyBindList("Sel", ids, idsBinds);

    // The stops valid on each date, a stop given twice keeping its first place and its last values.
    KyMultiInsert itens(c, QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal,"
                                          " TempoParada, PortaoEmbarque, PlataformaEmbarque, TrocaMotorista,"
                                          " TrocaCobrador, IntervaloMotorista, Ativa)"));
    for (const auto& v : selecao) {
        const THorario& h = horario(v.Horario_Id);
        const qint64 dia = DiaDe(v.DataSaida);
        const TTempos& t = m_tempos->Tempos(v);
        std::vector<std::vector<KyInsertValue>> linhas;
        // Maps a route point to its row in linhas, for this trip alone.
        QHash<int, std::size_t> posicao;
        for (const THorario::TParada& hp : h.Paradas) {
            if (!hp.Vigencia.Contem(dia))
                continue;
            const TParadaHorario& p = hp.Parada;
            // The kilometre list is the one for this trip, and a stop that is missing from it gets
            // no row even though its validity holds.
            const TKyKmTempoItem* item = t.KmTempo.Itens().BuscarComplementoRota(p.ComplementoRota_Id);
            if (!item)
                continue;
            // TempoTotal is stored less t.R: 75 with an R of 15 gives 60. A null gate or platform
            // becomes an empty string, and the closing 1 goes to Ativa.
            std::vector<KyInsertValue> b = {v.Viagem_Id,
                                            p.ComplementoRota_Id,
                                            item->TempoTotal - t.R,
                                            item->TempoParada,
                                            p.PortaoEmbarque.isNull() ? QString() : p.PortaoEmbarque.toString(),
                                            p.PlataformaEmbarque.isNull() ? QString() : p.PlataformaEmbarque.toString(),
                                            p.TrocaMotorista,
                                            p.TrocaCobrador,
                                            p.IntervaloMotorista,
                                            1};
            // If details 4 and 9 of one stop both hold on the day at the same KmPercurso, 9 comes
            // later and replaces the values, while the row keeps the place 4 took.
            const auto ja = posicao.constFind(p.ComplementoRota_Id);
            if (ja != posicao.cend()) {
                linhas[*ja] = std::move(b);
            } else {
                posicao.insert(p.ComplementoRota_Id, linhas.size());
                linhas.push_back(std::move(b));
            }
        }
        for (const auto& b : linhas)
            itens.Add(b);
    }
    itens.Send();
    DM->InvalidarHorarioCache();

    // The restrictions valid on each date whose sections are stops valid then.
    KyMultiInsert restricoes(c, QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial,"
                                               " TipoInicial, Seccionamento_Id_Final, TipoFinal, Tipo, DataFinal,"
                                               " HoraFinal, Ativa, BloquearConexao, BloquearAproveitamento)"));
    // One object serves the whole batch; the section is set again for each trip before
    // FimRestricao uses it.
    TKyFusoHorarioSecc fuso;
    fuso.setConnection(&c);
    for (const auto& v : selecao) {
        const THorario& h = horario(v.Horario_Id);
        const qint64 dia = DiaDe(v.DataSaida);
        // Several valid details may name the same section, and the set reduces them to a single
        // membership test.
        QSet<int> seccoes;
        for (const THorario::TSeccao& s : h.Seccoes)
            if (s.Vigencia.Contem(dia))
                seccoes.insert(s.Seccionamento_Id);
        // A null section passes, so a restriction without an origin or a destination is not
        // dropped for lacking a stop.
        const auto naViagem = [&seccoes](const Variant& s) { return s.isNull() || seccoes.contains(s.toInt()); };
        fuso.setSecc_Id(v.SeccRef_Id);
        for (const THorario::TRestricaoVigente& hr : h.Restricoes) {
            const TRestricao& r = hr.Restricao;
            // The day and both sections are tested before FimRestricao, so the end is worked out
            // only for restrictions that will be stored. Restrictions valid on the day are still
            // skipped when either named section has no stop valid then.
            if (std::none_of(hr.Vigencias.begin(), hr.Vigencias.end(),
                             [dia](const TPeriodoDias& p) { return p.Contem(dia); })
                || !naViagem(r.Origem_Id) || !naViagem(r.Destino_Id))
                continue;
            const std::optional<TDateTime> fim = FimRestricao(fuso, v, r.Duracao);
            // The end is split over two columns: 18:30 on 12 March gives that date in DataFinal
            // and 18:30 in HoraFinal, and no end leaves both null. The explicit types let a null
            // value still be bound as its column's type.
            restricoes.Add({v.Viagem_Id,
                            {r.Origem_Id, ftInteger},
                            {r.TipoInicial, ftString},
                            {r.Destino_Id, ftInteger},
                            {r.TipoFinal, ftString},
                            {r.Tipo, ftString},
                            {fim ? Variant(fim->datePart()) : Variant::null(), ftDate},
                            {fim ? Variant(fim->timePart()) : Variant::null(), ftTime},
                            {r.Ativa, ftInteger},
                            {r.BloquearConexao, ftInteger},
                            Inteiro(r.BloquearAproveitamento)});
        }
    }
    restricoes.Send();
    DM->InvalidarHorarioCache();

    // Beds and stretches straight from the schedules, the trips in the order of the selection.
    const QString ordem = QStringLiteral("FIELD(%2, %1)").arg(listaIds);
    // In ordem the first arg fills %1 with the ids and leaves %2 for the column each statement
    // sorts by. FIELD returns an id's position in the list, so with trips 7 and 3 selected in that
    // order the rows of 7 are inserted first.
    KyExecSQL(c,
              QStringLiteral("INSERT INTO ViagemCamaMotorista (Viagem_Id, Poltrona) SELECT DISTINCT Viagem.Id,"
                             " HorarioCamaMotorista.Poltrona FROM Viagem JOIN HorarioCamaMotorista ON"
                             " HorarioCamaMotorista.Horario_Id = Viagem.Horario_Id WHERE Viagem.Id IN (")
                  + listaIds + QStringLiteral(") ORDER BY ") + ordem.arg(QStringLiteral("Viagem.Id"))
                  + QStringLiteral(", HorarioCamaMotorista.Poltrona"),
              idsBinds);
    // Needs the beds inserted just above: each stretch takes the Id of the trip's new bed, found
    // again through the schedule and the same Poltrona.
    KyExecSQL(c,
              QStringLiteral("INSERT INTO ViagemCamaMotoristaTrecho (ViagemCamaMotorista_Id, Embarque_Id,"
                             " Desembarque_Id) SELECT DISTINCT ViagemCamaMotorista.Id, Trecho.Embarque_Id,"
                             " Trecho.Desembarque_Id FROM ViagemCamaMotorista"
                             " JOIN Viagem ON Viagem.Id = ViagemCamaMotorista.Viagem_Id"
                             " JOIN HorarioCamaMotorista ON HorarioCamaMotorista.Horario_Id = Viagem.Horario_Id"
                             "  AND HorarioCamaMotorista.Poltrona = ViagemCamaMotorista.Poltrona"
                             " JOIN HorarioCamaMotoristaTrecho AS Trecho ON Trecho.HorarioCamaMotorista_Id ="
                             "  HorarioCamaMotorista.Id"
                             " WHERE ViagemCamaMotorista.Viagem_Id IN (")
                  + listaIds + QStringLiteral(") ORDER BY ")
                  + ordem.arg(QStringLiteral("ViagemCamaMotorista.Viagem_Id"))
                  + QStringLiteral(", ViagemCamaMotorista.Poltrona, Trecho.Id"),
              idsBinds);

    KyMultiInsert especiais(
        c, QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Viagem_Id, Tipo, Quantidade, VendaBilhete_Id)"));
    // Every schedule of the selection was loaded in the loop over the stops, so horario runs no
    // query here.
    for (const auto& v : selecao)
        for (const THorario::TEspecial& e : horario(v.Horario_Id).Especiais)
            especiais.Add({v.Viagem_Id, e.Tipo, e.Quantidade, {e.VendaBilhete_Id, ftInteger}});
    especiais.Send();
    // Runs after Send because it reads the new ViagemPoltronaEspecial ids. Kinds are matched
    // without regard to case and against all rows of the schedule, so a kind merged from two
    // schedule rows receives the seat numbers of both.
    KyExecSQL(c,
              QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona,"
                             " Plataforma) SELECT ViagemPoltronaEspecial.Id, Numero.Poltrona, Numero.Plataforma"
                             " FROM ViagemPoltronaEspecial"
                             " JOIN Viagem ON Viagem.Id = ViagemPoltronaEspecial.Viagem_Id"
                             " JOIN HorarioPoltronaEspecial ON HorarioPoltronaEspecial.Horario_Id = Viagem.Horario_Id"
                             "  AND LOWER(HorarioPoltronaEspecial.Tipo) = LOWER(ViagemPoltronaEspecial.Tipo)"
                             " JOIN HorarioPoltronaEspecialNumero AS Numero ON Numero.HorarioPoltronaEspecial_Id ="
                             "  HorarioPoltronaEspecial.Id"
                             " WHERE ViagemPoltronaEspecial.Viagem_Id IN (")
                  + listaIds
                  + QStringLiteral(") ORDER BY ViagemPoltronaEspecial.Id, Numero.HorarioPoltronaEspecial_Id,"
                                   " Numero.Poltrona"),
              idsBinds);

    KyMultiInsert situacoes(c, QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, TipoBloqueio, Obs,"
                                              " DataSituacao, HoraSituacao, Usuario_Id, Seccionamento_Id)"));
    // Six values are bound for eight columns: the template takes the date and time from the
    // database server, and the %5 and %6 after them are the user and the null section. A column
    // added to the list needs its place in the template too.
    for (const auto& v : selecao)
        situacoes.Add({v.Viagem_Id,
                       QStringLiteral("Normal"),
                       {Variant::null(), ftString},
                       QStringLiteral("Sistema"),
                       GetSession().GetAsInteger("Usuario_Id"),
                       {Variant::null(), ftInteger}},
                      QStringLiteral("(%1, %2, %3, %4, CURRENT_DATE, CURRENT_TIME, %5, %6)"));
    situacoes.Send();
    DM->InvalidarHorarioCache();
    transacao.commit();
}
