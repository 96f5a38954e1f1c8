/*
 * Generates connections for a range of dates from a confirmed matrix connection, used as the
 * template. Listar reads the matrix's stretches, looks up which dates already have a connection of
 * that matrix and, for each date without one, has BuscarViagens chain one trip per stretch, each
 * search starting from the previous arrival. The resulting list is then handed to Concluir, which
 * writes the new, complete entries as pending connections in one transaction. Proc_ConsHorarios is
 * both a procedure and the table its result is read from, so each call's result must be read
 * before the next call.
 */
#include "GeracaoConexao.h"

#include "ConexoesHorario.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uConexaoSql.h"

#include <map>
#include <utility>

namespace {

// A TDateTime counts days, with the time as the fraction: day 45000 and 06:00 (0.25) give
// 45000.25.
TDateTime JuntarDataHoraConexao(TDateTime Data, TDateTime Hora)
{
    return TDateTime(Data.datePart().value() + Hora.timePart().value());
}

} // namespace

// Empty when the id is unknown, is not a matrix, is not confirmed or has no stretch with a trip,
// since the joins drop the rest. The order by stretch id is the order in which BuscarViagens
// chains the trips.
std::vector<TTrechoMatriz> TGeracaoConexao::LerMatriz(int Matriz_Id) const
{
    auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
        SELECT HorarioConexaoTrecho.Id, Horario.Id, Horario.HoraSaida, Horario.Sentido, Linha.Codigo,
               Viagem.DataSaida, Viagem.HoraSaida, Origem.Id, Origem.Codigo, Origem.Nome,
               Destino.Id, Destino.Codigo, Destino.Nome, HorarioConexaoTrecho.EmitirDescto
          FROM HorarioConexao
          JOIN HorarioConexaoTrecho ON HorarioConexaoTrecho.HorarioConexao_Id = HorarioConexao.Id
          JOIN Viagem ON Viagem.Id = HorarioConexaoTrecho.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Seccionamento AS Origem ON Origem.Id = HorarioConexaoTrecho.Seccionamento_Id_Inicial
          JOIN Seccionamento AS Destino ON Destino.Id = HorarioConexaoTrecho.Seccionamento_Id_Final
         WHERE HorarioConexao.Id = :Id AND HorarioConexao.Matriz = 1 AND HorarioConexao.Confirmado = 1
         ORDER BY HorarioConexaoTrecho.Id)"),
                         {{"Id", Matriz_Id}});
    std::vector<TTrechoMatriz> r;
    for (; !q->Eof(); q->Next()) {
        const auto f = [&q](int i) -> const Field& { return q->FieldAt(i); };
        // Read by position, as several columns share the names Id, Codigo and Nome: the SELECT
        // list and this initializer must change together.
        r.push_back({f(0).AsInteger(), f(1).AsInteger(), f(2).AsDateTime(), f(3).AsString(), f(4).AsString(),
                     f(5).AsDateTime(), f(6).AsDateTime(), f(7).AsInteger(), f(8).AsString(), f(9).AsString(),
                     f(10).AsInteger(), f(11).AsString(), f(12).AsString(), f(13).AsInteger()});
    }
    return r;
}

std::vector<TViagemConexao> TGeracaoConexao::BuscarViagens(const std::vector<TTrechoMatriz>& Trechos, TDateTime Data,
                                                           TDateTime Hora) const
{
    std::vector<TViagemConexao> r;
    TDateTime data = Data.datePart();
    TDateTime minimo = Hora.timePart();
    for (size_t i = 0; i < Trechos.size(); ++i) {
        const TTrechoMatriz& t = Trechos[i];
        KyExecSQL(FConexao,
                  QStringLiteral("CALL Proc_ConsHorarios(:Data, :Origem, :Destino, :Embarque, :Desembarque, 0, 0, 0,"
                                 " 0, 0, :Linha, :HoraSaida, :Sentido)"),
                  {{"Data", data, ftDate},
                   {"Origem", t.SeccOrigem_Codigo},
                   {"Destino", t.SeccDestino_Codigo},
                   {"Embarque", t.SeccOrigem_Codigo},
                   {"Desembarque", t.SeccDestino_Codigo},
                   {"Linha", t.Linha_Codigo},
                   {"HoraSaida", t.Horario_HoraSaida, ftTime},
                   {"Sentido", t.Horario_Sentido}});
        // A stretch rides a trip: the schedule's departures without one are no candidates.
        auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
            SELECT Viagem_Id, Sentido, Linha_Codigo, DataSaidaInicial, HoraSaidaInicial, HoraViagem,
                   DataChegada, HoraChegada
              FROM Proc_ConsHorarios
             WHERE DataSaidaRef IS NOT NULL AND Tipo = 'Normal' AND Conexao_Id IS NULL AND Viagem_Id <> 0
             ORDER BY HoraViagem LIMIT 1)"));
        // A stretch without a trip is skipped and the next one is searched from the same date and
        // time. The result is then shorter than Trechos, which is how Listar tells an incomplete
        // connection.
        if (q->Eof())
            continue;
        // Both sides carry the same date, so the times decide, and a trip leaving exactly at
        // minimo is accepted. After an arrival at 22:00, a trip at 08:00 is too early: the search
        // moves to the next day with minimo at 00:00, where 08:00 passes. The --i cancels the
        // loop's ++i to repeat the same stretch; for i = 0 the unsigned value wraps around and
        // comes back to 0.
        if (JuntarDataHoraConexao(data, minimo) > JuntarDataHoraConexao(data, q->FieldAt(5).AsDateTime())) {
            data = data.addDays(1);
            minimo = TDateTime();
            --i;
            continue;
        }
        r.push_back({t.Trecho_Id, q->FieldAt(0).AsInteger(), q->FieldAt(2).AsString(), q->FieldAt(1).AsString(),
                     q->FieldAt(3).AsDateTime(), q->FieldAt(4).AsDateTime(), t.SeccOrigem_Id, t.SeccOrigem_Codigo,
                     t.SeccOrigem_Nome, t.SeccDestino_Id, t.SeccDestino_Codigo, t.SeccDestino_Nome, t.EmitirDescto});
        // The arrival bounds the next stretch: a trip that arrives the next day at 05:00 moves the
        // search to that day, from 05:00 on.
        data = q->FieldAt(6).AsDateTime().datePart();
        minimo = q->FieldAt(7).AsDateTime().timePart();
    }
    return r;
}

std::vector<TConexaoGerada> TGeracaoConexao::Listar(int Matriz_Id, TDateTime DataInicial, TDateTime DataFinal,
                                                    const std::function<void()>& Passo) const
{
    const std::vector<TTrechoMatriz> trechos = LerMatriz(Matriz_Id);
    if (trechos.empty())
        RaiseErrorFmt(QStringLiteral("Conexão não cadastrada ou indisponível: %s"), {Variant(Matriz_Id)});
    const TDateTime hora = trechos.front().Viagem_HoraSaida.timePart();
    // The connections of the matrix already riding each date, read once for the whole range.
    std::multimap<double, QString> existentes;
    {
        // Covers the matrix itself and the connections generated from it, when one of their trips
        // leaves at the hour of the matrix's first trip. The grouping gives one row per connection
        // and date, however many stretches match.
        auto q = KyOpenQuery(FConexao, QStringLiteral(R"(
            SELECT Viagem.DataSaida, HorarioConexao.Id, IF(HorarioConexao.Confirmado = 1, 'Sim', 'Não')
              FROM HorarioConexao
              JOIN HorarioConexaoTrecho ON HorarioConexaoTrecho.HorarioConexao_Id = HorarioConexao.Id
              JOIN Viagem ON Viagem.Id = HorarioConexaoTrecho.Viagem_Id
             WHERE (HorarioConexao.Id = :Matriz OR HorarioConexao.HorarioConexao_Id_Matriz = :Matriz)
               AND Viagem.DataSaida BETWEEN :Inicial AND :Final AND Viagem.HoraSaida = :Hora
             GROUP BY Viagem.DataSaida, HorarioConexao.Id
             ORDER BY Viagem.DataSaida, HorarioConexao.Id)"),
                             {{"Matriz", Matriz_Id},
                              {"Inicial", DataInicial.datePart(), ftDate},
                              {"Final", DataFinal.datePart(), ftDate},
                              {"Hora", hora, ftTime}});
        // The keys are whole days, which a double holds exactly, so the lookup by d.value() below
        // can rely on equality.
        for (; !q->Eof(); q->Next())
            existentes.emplace(q->FieldAt(0).AsDateTime().datePart().value(), q->FieldAt(2).AsString());
    }
    std::vector<TConexaoGerada> r;
    int contador = 0;
    for (TDateTime d = DataInicial.datePart(); d.value() <= DataFinal.datePart().value(); d = d.addDays(1)) {
        const auto [de, ate] = existentes.equal_range(d.value());
        for (auto it = de; it != ate; ++it)
            r.push_back({0, it->second, d, hora, LongDayNameOf(d), true, {}});
        if (de == ate) {
            // New entries are numbered from 1 within this list, while existing ones carry 0; the
            // number is not a database id. With three stretches and two trips found, ExisteViagens
            // is false.
            TConexaoGerada nova{++contador, QStringLiteral("Não"), d, hora, LongDayNameOf(d), false, {}};
            nova.Viagens = BuscarViagens(trechos, d, hora);
            nova.ExisteViagens = nova.Viagens.size() == trechos.size();
            r.push_back(std::move(nova));
        }
        if (Passo)
            Passo();
    }
    return r;
}

QList<int> TGeracaoConexao::Concluir(int Matriz_Id, const std::vector<TConexaoGerada>& Lista, int Usuario_Id,
                                     const std::function<void()>& Passo) const
{
    QList<int> ids;
    SqlTransaction tx(FConexao);
    for (const TConexaoGerada& c : Lista) {
        // Leaves out the dates that already had a connection and those missing a trip for some
        // stretch.
        if (c.Conexao_Id != 0 && c.ExisteViagens) {
            KyExecSQL(FConexao,
                      QStringLiteral("INSERT INTO HorarioConexao (HorarioConexao_Id_Matriz, DataRegistro, HoraRegistro,"
                                     " DataSaida, Confirmado, Matriz) VALUES (:Matriz, CURRENT_DATE, CURRENT_TIME,"
                                     " :DataSaida, 0, 0)"),
                      {{"Matriz", Matriz_Id}, {"DataSaida", c.Viagem_DataSaida.datePart(), ftDate}});
            // Must be read before IncluirSituacaoConexao, whose own INSERT into the history would
            // come between. That call joins this transaction, so its commit does not end it.
            const int id = int(FConexao.LastInsertId());
            IncluirSituacaoConexao(FConexao, id, QStringLiteral("Normal"), QStringLiteral("Sistema"), Usuario_Id);
            for (const TViagemConexao& v : c.Viagens)
                KyExecSQL(FConexao,
                          QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id,"
                                         " Seccionamento_Id_Inicial, Seccionamento_Id_Final, EmitirDescto)"
                                         " VALUES (:Conexao, :Viagem, :Inicial, :Final, :Emitir)"),
                          {{"Conexao", id},
                           {"Viagem", v.Viagem_Id},
                           {"Inicial", v.Seccionamento_Id_Inicial},
                           {"Final", v.Seccionamento_Id_Final},
                           {"Emitir", v.EmitirDescto}});
            ids << id;
        }
        // Called for each entry, also the ones skipped, whereas Listar calls it once per date.
        if (Passo)
            Passo();
    }
    tx.commit();
    return ids;
}
