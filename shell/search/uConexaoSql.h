#pragma once

// The values every list of connections derives in SQL, over a statement whose FROM holds the
// connection as HorarioConexao: the current situation, the stretch's description and the data of
// the first stretch (lowest Id, with or without its trip). One text, so the search and the
// connection screens cannot drift apart.

#include <QString>

namespace conexaosql {

// The newest situation row's Situacao; NULL for a connection without history.
inline QString SituacaoAtual()
{
    return QStringLiteral("(SELECT HorarioConexaoSituacao.Situacao FROM HorarioConexaoSituacao"
                          " WHERE HorarioConexaoSituacao.HorarioConexao_Id = HorarioConexao.Id"
                          " ORDER BY HorarioConexaoSituacao.Id DESC LIMIT 1)");
}

// The first stretch's initial section name, " x ", the last stretch's final section name; "? x ?"
// without stretches.
inline QString Trecho()
{
    return QStringLiteral(
        "IFNULL(CONCAT((SELECT Seccionamento.Nome FROM HorarioConexaoTrecho"
        " JOIN Seccionamento ON Seccionamento.Id = HorarioConexaoTrecho.Seccionamento_Id_Inicial"
        " WHERE HorarioConexaoTrecho.HorarioConexao_Id = HorarioConexao.Id ORDER BY HorarioConexaoTrecho.Id LIMIT 1),"
        " ' x ', (SELECT Seccionamento.Nome FROM HorarioConexaoTrecho"
        " JOIN Seccionamento ON Seccionamento.Id = HorarioConexaoTrecho.Seccionamento_Id_Final"
        " WHERE HorarioConexaoTrecho.HorarioConexao_Id = HorarioConexao.Id ORDER BY HorarioConexaoTrecho.Id DESC"
        " LIMIT 1)), '? x ?')");
}

// One value of the first stretch, an expression over Viagem, Horario and Linha (its trip, the
// trip's schedule and line): "Viagem.DataSaida", "Viagem.HoraSaida", "Linha.Codigo",
// "Horario.HoraSaida", "Horario.Sentido". NULL without stretches or before the trip is chosen.
inline QString PrimeiroTrecho(const QString& expressao)
{
    return QStringLiteral("(SELECT %1 FROM HorarioConexaoTrecho"
                          " LEFT JOIN Viagem ON Viagem.Id = HorarioConexaoTrecho.Viagem_Id"
                          " LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                          " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id"
                          " WHERE HorarioConexaoTrecho.HorarioConexao_Id = HorarioConexao.Id"
                          " ORDER BY HorarioConexaoTrecho.Id LIMIT 1)")
        .arg(expressao);
}

} // namespace conexaosql
