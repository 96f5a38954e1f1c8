/*
 * Finds a confirmed schedule, lists what each day of a range gives for it and inserts the trips
 * still to be made. LocalizarHorario comes first: it keeps the schedule's data in the object,
 * where Listar takes the defaults of new rows and Concluir the line type. The rows pass from
 * Listar to Concluir through the caller, and a Viagem_Id of 0 marks those to insert. Saida gives
 * the departure both for the rows and for the search of existing trips, so the two agree on trips
 * carried past midnight.
 */
#include "GeracaoViagem.h"

#include "KyDateTime.h"
#include "KyQuery.h"
#include "PeriodoDias.h"
#include "SqlTransaction.h"
#include "VerificaFrequencia.h"
#include "PreenchimentoViagem.h"

#include <QHash>

namespace {

bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TGeracaoViagem::TGeracaoViagem(SqlConnection& Conexao) : FConexao(Conexao) {}

// When nothing matches, only the id is reset and the other fields keep the values of an earlier
// search. Horario_Id is therefore the one to test, as Listar does.
bool TGeracaoViagem::LocalizarHorario(const TParametrosGeracao& P)
{
    SqlBinds binds{{"Linha_Codigo", P.Linha_Codigo},
                   {"HoraSaida", Variant(P.HoraSaida.timePart()), ftTime},
                   {"Sentido", P.Sentido}};
    QString sql = QStringLiteral(
        "SELECT Horario.Id, Horario.TipoVeiculo_Id, Horario.VizoPoltrona_Id, Horario.Intermediario,"
        " Horario.VendaPassagem, Linha.Tipo, PoderConcedente.UF_Id"
        " FROM Horario JOIN Linha ON Linha.Id = Horario.Linha_Id"
        " LEFT JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id"
        " WHERE Linha.Codigo = :Linha_Codigo AND Horario.HoraSaida = :HoraSaida AND Horario.Sentido = :Sentido"
        " AND Horario.Confirmado = 1");
    // 0 leaves the vehicle type open, and then the lowest schedule id of any type is taken.
    if (P.TipoVeiculo_Id != 0) {
        sql += QStringLiteral(" AND Horario.TipoVeiculo_Id = :TipoVeiculo_Id");
        binds.push_back({"TipoVeiculo_Id", P.TipoVeiculo_Id});
    }
    auto q = KyOpenQuery(FConexao, sql + QStringLiteral(" ORDER BY Horario.Id LIMIT 1"), binds);
    if (q->Eof()) {
        FHorario_Id = 0;
        return false;
    }
    FHorario_Id = q->FieldAt(0).AsInteger();
    FTipoVeiculo_Id = q->FieldAt(1).AsInteger();
    FVizoPoltrona_Id = q->FieldAt(2).AsInteger();
    FIntermediario = q->FieldAt(3).AsInteger() != 0;
    FVendaPassagem = q->FieldAt(4).AsInteger() != 0;
    FLinha_Tipo = q->FieldAt(5).AsString();
    // Kept as a Variant because the LEFT JOIN leaves it null for a line without a granting
    // authority.
    FUF_Id = q->FieldAt(6).Value();
    return true;
}

void TGeracaoViagem::Saida(const TParametrosGeracao& P, TDateTime Dia, TDateTime& DataSaida, TDateTime& HoraSaida)
{
    const QTime t = P.HoraSaida.toQTime();
    // Counted in whole minutes, so seconds in the schedule's time are dropped.
    qint64 minutos = t.hour() * 60 + t.minute();
    if (!Igual(P.Tipo, "Normal"))
        minutos += P.Minutos;
    // A schedule at 23:50 with 30 extra minutes gives 1430 + 30 = 1460, which is one day and 20
    // minutes: the trip leaves at 00:20 on the day after Dia.
    DataSaida = Dia.datePart().addDays(double(minutos / 1440));
    minutos %= 1440;
    HoraSaida = TDateTime::fromTime(int(minutos / 60), int(minutos % 60));
}

std::vector<TViagemGerada> TGeracaoViagem::Listar(const TParametrosGeracao& P, const std::function<void()>& Passo)
{
    std::vector<TViagemGerada> lista;
    if (FHorario_Id == 0)
        return lista;
    const TDateTime inicio = P.DataInicial.datePart();
    const TDateTime fim = P.DataFinal.datePart();

    // The date-free data of the schedule, read once for the whole range.
    std::vector<TPeriodoDias> paralisacoes;
    {
        // The two comparisons pick each stoppage that overlaps the range, including one that
        // begins before it or ends after it.
        auto q = KyOpenQuery(FConexao,
                             QStringLiteral("SELECT DataInicial, DataFinal FROM HorarioParalisacao"
                                            " WHERE Horario_Id = :Horario_Id AND DataInicial <= :Fim"
                                            " AND DataFinal >= :Inicio"),
                             {{"Horario_Id", FHorario_Id}, {"Inicio", inicio, ftDate}, {"Fim", fim, ftDate}});
        for (q->First(); !q->Eof(); q->Next())
            paralisacoes.push_back(PeriodoDe(q->FieldAt(0), q->FieldAt(1)));
    }
    const std::vector<std::pair<int, TPeriodoDias>> detalhes = PeriodosParadas(FConexao, FHorario_Id);
    // The confirmed trips already there, by their carried departure date.
    struct TExistente {
        int Id, TipoVeiculo_Id, VizoPoltrona_Id;
        TDateTime HoraSaida;
        bool VendaPassagem, Intermediaria;
    };
    QHash<qint64, std::vector<TExistente>> existentes;
    {
        // The range is moved by the same carry as the trips, because Viagem.DataSaida holds the
        // real departure date. The time depends on P alone, so both calls leave the same value in
        // hora.
        TDateTime primeira, ultima, hora;
        Saida(P, inicio, primeira, hora);
        Saida(P, fim, ultima, hora);
        // The match is by line code, direction and time and not by schedule id, so a confirmed
        // trip of another schedule of the line also counts as existing and keeps a new one from
        // being offered.
        auto q = KyOpenQuery(
            FConexao,
            QStringLiteral("SELECT Viagem.Id, Viagem.TipoVeiculo_Id, Viagem.VizoPoltrona_Id, Viagem.HoraSaida,"
                           " Viagem.VendaPassagem, Viagem.Intermediaria, Viagem.DataSaida"
                           " FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                           " JOIN Linha ON Linha.Id = Horario.Linha_Id"
                           " WHERE Viagem.DataSaida BETWEEN :Inicio AND :Fim AND Viagem.HoraSaida = :HoraSaida"
                           " AND Viagem.Confirmado = 1 AND UPPER(Linha.Codigo) = UPPER(:Linha_Codigo)"
                           " AND UPPER(Horario.Sentido) = UPPER(:Sentido) ORDER BY Viagem.Id"),
            {{"Inicio", primeira, ftDate},
             {"Fim", ultima, ftDate},
             {"HoraSaida", hora, ftTime},
             {"Linha_Codigo", P.Linha_Codigo},
             {"Sentido", P.Sentido}});
        // Grouped by day number, with several trips possible on one day; the query's order keeps
        // them by id within the day.
        for (q->First(); !q->Eof(); q->Next())
            existentes[DiaDe(q->FieldAt(6).AsDateTime())].push_back(
                {q->FieldAt(0).AsInteger(), q->FieldAt(1).AsInteger(), q->FieldAt(2).AsInteger(),
                 q->FieldAt(3).AsDateTime(), q->FieldAt(4).AsInteger() != 0, q->FieldAt(5).AsInteger() != 0});
    }

    TVerificaFrequencia regras(FConexao);
    // The rules are given their schedule and UF before the loop puts its questions for each day.
    regras.Preparar(FHorario_Id, FUF_Id);
    // d is the schedule's own day, which decides holiday, stoppage, stops and frequency. The
    // weekday name and the search for existing trips go by v.DataSaida, which can be a later day.
    for (TDateTime d = inicio; d <= fim; d = d.addDays(1)) {
        const qint64 dia = DiaDe(d);
        const bool feriado = regras.EhFeriado(d);
        const auto parada = std::any_of(paralisacoes.begin(), paralisacoes.end(),
                                        [dia](const TPeriodoDias& p) { return p.Contem(dia); });
        const auto validos =
            std::count_if(detalhes.begin(), detalhes.end(), [dia](const auto& p) { return p.second.Contem(dia); });
        // One stop period covering the day is not enough: fewer than two give no row, not even for
        // a trip that already exists.
        if (!parada && validos > 1) {
            TViagemGerada v;
            v.Horario_Id = FHorario_Id;
            v.Tipo = P.Tipo;
            Saida(P, d, v.DataSaida, v.HoraSaida);
            v.DiaSemanaSaida = LongDayNameOf(v.DataSaida);
            v.Feriado = feriado;
            const auto e = existentes.constFind(DiaDe(v.DataSaida));
            if (e != existentes.constEnd()) {
                // Each existing trip gets its own row, with its own vehicle, seat map and sale
                // flags in place of the schedule's. The frequency is not asked for these, so a
                // trip outside it still shows.
                for (const TExistente& x : *e) {
                    TViagemGerada r = v;
                    r.Viagem_Id = x.Id;
                    r.TipoVeiculo_Id = x.TipoVeiculo_Id;
                    r.VizoPoltrona_Id = x.VizoPoltrona_Id;
                    r.HoraSaida = x.HoraSaida;
                    r.VendaPassagem = x.VendaPassagem;
                    r.Intermediaria = x.Intermediaria;
                    lista.push_back(r);
                }
            } else if (regras.EstaNaFrequencia(d, feriado)) {
                // Viagem_Id stays 0 here, which is how Concluir knows the row has to be inserted.
                v.TipoVeiculo_Id = FTipoVeiculo_Id;
                v.VizoPoltrona_Id = FVizoPoltrona_Id;
                v.VendaPassagem = FVendaPassagem;
                v.Intermediaria = FIntermediario;
                lista.push_back(v);
            }
        }
        // Outside the condition above, so days that give no row also move the progress.
        if (Passo)
            Passo();
    }
    return lista;
}

QList<int> TGeracaoViagem::Concluir(const std::vector<TViagemGerada>& Lista, const std::function<void()>& Passo)
{
    // Pointers into Lista, which spare copying the rows for the sort; the list must stay unchanged
    // until the call ends.
    std::vector<const TViagemGerada*> novas;
    for (const TViagemGerada& v : Lista)
        novas.push_back(&v);
    // Stable, so rows of the same date keep the order of the list.
    std::stable_sort(novas.begin(), novas.end(), [](const TViagemGerada* a, const TViagemGerada* b) {
        return a->DataSaida.value() < b->DataSaida.value();
    });
    QList<int> geradas;
    // The schedules are locked as their first trip comes, in the order of the dates: two
    // workstations generating trips of the same schedules in another order meet in a deadlock,
    // and the whole run starts over.
    KyRetryOnDeadlock(FConexao, [&] {
        // The whole block can run again after a deadlock, and ids from the undone attempt must not
        // stay in the result. The other working variables are declared inside the block and start
        // afresh by themselves.
        geradas.clear();
        // The new trips are filled in small batches, each table taking a batch's rows in a few
        // multi-row statements (the same copies as the engine's trip by trip), and the progress moves
        // by the rows of each batch, so that Cancel is still answered within a moment.
        constexpr int kLote = 16;
        QList<int> lote;
        int passosPendentes = 0;
        TPreencherViagemNova preenchimento(FConexao);
        // Passo is called after the batch is filled, once for each row passed since the last call,
        // existing ones included. With 3 existing rows among the first 16 new ones, the first full
        // batch gives 19 steps.
        const auto preencher = [&lote, &passosPendentes, &Passo, &preenchimento] {
            if (!lote.isEmpty()) {
                preenchimento.Preencher(lote);
                lote.clear();
            }
            for (; passosPendentes > 0; --passosPendentes)
                if (Passo)
                    Passo();
        };
        // Two workstations generating or saving trips of one schedule wait for each other here.
        QList<int> travados;
        // Declared per attempt because a rollback releases the row locks, and a rerun has to take
        // them again.
        for (const TViagemGerada* v : novas) {
            if (v->Viagem_Id != 0) {
                ++passosPendentes;
                continue;
            }
            // One lock per schedule is enough, since it holds until the transaction ends.
            if (!travados.contains(v->Horario_Id)) {
                KyOpenQuery(FConexao, QStringLiteral("SELECT Id FROM Horario WHERE Id = :Horario_Id FOR UPDATE"),
                            {{"Horario_Id", v->Horario_Id}});
                travados << v->Horario_Id;
            }
            const bool normal = Igual(v->Tipo, "Normal");
            // A vehicle type of 0 is stored as null, and Obs carries the type in capitals for
            // trips other than Normal. The line type comes from LocalizarHorario and not from the
            // row, so the same object must have located the schedule of these rows.
            KyExecSQL(
                FConexao,
                QStringLiteral("INSERT INTO Viagem (Horario_Id, TipoVeiculo_Id, DataSaida, HoraSaida, VendaPassagem,"
                               " Intermediaria, VizoPoltrona_Id, Tipo, Obs, Confirmado) VALUES (:Horario_Id,"
                               " :TipoVeiculo_Id, :DataSaida, :HoraSaida, :VendaPassagem, :Intermediaria,"
                               " :VizoPoltrona_Id, :Tipo, :Obs, 0)"),
                {{"Horario_Id", v->Horario_Id},
                 {"TipoVeiculo_Id", v->TipoVeiculo_Id == 0 ? Variant::null() : Variant(v->TipoVeiculo_Id)},
                 {"DataSaida", v->DataSaida, ftDate},
                 {"HoraSaida", v->HoraSaida, ftTime},
                 {"VendaPassagem", v->VendaPassagem ? 1 : 0},
                 {"Intermediaria", v->Intermediaria ? 1 : 0},
                 // A parcel line carries no passengers, so its trips have no seat map.
                 {"VizoPoltrona_Id", Igual(FLinha_Tipo, "Encomenda") || v->VizoPoltrona_Id == 0
                                         ? Variant::null()
                                         : Variant(v->VizoPoltrona_Id)},
                 {"Tipo", v->Tipo},
                 {"Obs", normal ? Variant::null() : Variant(v->Tipo.toUpper())}});
            // Read before any other statement runs on the connection, because a later insert, such
            // as one made while filling, could replace the value.
            const int id = int(FConexao.LastInsertId());
            geradas << id;
            lote << id;
            ++passosPendentes;
            if (lote.size() == kLote)
                preencher();
        }
        // Fills the last incomplete batch and gives the steps still pending: 40 new rows are
        // filled as 16, 16 and 8. It is needed even with no trip left, for existing rows at the
        // end of the list.
        preencher();
    });
    return geradas;
}
