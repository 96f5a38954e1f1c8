#pragma once

// The dated connections of one confirmed matrix over a range of departure dates: for each date the
// connections of the matrix that already ride it, or a new one whose stretches ride the trips of the
// matrix's schedules on that date, each chained to the arrival of the one before; and their writing,
// all or nothing.

#include "DateTime.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;

// One stretch of the matrix, with its schedule and sections.
struct TTrechoMatriz {
    int Trecho_Id = 0;
    int Horario_Id = 0;
    TDateTime Horario_HoraSaida;
    QString Horario_Sentido;
    QString Linha_Codigo;
    TDateTime Viagem_DataSaida;
    TDateTime Viagem_HoraSaida;
    int SeccOrigem_Id = 0;
    QString SeccOrigem_Codigo, SeccOrigem_Nome;
    int SeccDestino_Id = 0;
    QString SeccDestino_Codigo, SeccDestino_Nome;
    int EmitirDescto = 0;
};

// The trip a new connection's stretch rides.
struct TViagemConexao {
    int Trecho_Id = 0;
    int Viagem_Id = 0;
    QString Linha_Codigo;
    QString Sentido;
    TDateTime Viagem_DataSaida;
    TDateTime Viagem_HoraSaida;
    int Seccionamento_Id_Inicial = 0;
    QString Seccionamento_Codigo_Inicial, Seccionamento_Nome_Inicial;
    int Seccionamento_Id_Final = 0;
    QString Seccionamento_Codigo_Final, Seccionamento_Nome_Final;
    int EmitirDescto = 0;
};

// One row of the list: an existing connection (Conexao_Id 0) or a new one (its number in the run).
struct TConexaoGerada {
    int Conexao_Id = 0;
    QString Confirmado;
    TDateTime Viagem_DataSaida;
    TDateTime Viagem_HoraSaida;
    QString DiaSemanaSaida;
    bool ExisteViagens = false;
    std::vector<TViagemConexao> Viagens;
};

class TGeracaoConexao {
public:
    explicit TGeracaoConexao(SqlConnection& Conexao) : FConexao(Conexao) {}

    // The stretches of a confirmed matrix, in order (none for anything else).
    std::vector<TTrechoMatriz> LerMatriz(int Matriz_Id) const;
    // The list day by day; Passo runs after each day (an EAbort from it stops the build).
    // "Conexão não cadastrada ou indisponível: %s" for a matrix without stretches.
    std::vector<TConexaoGerada> Listar(int Matriz_Id, TDateTime DataInicial, TDateTime DataFinal,
                                       const std::function<void()>& Passo) const;
    // The trips of a new connection leaving on Data at Hora along the matrix's stretches.
    std::vector<TViagemConexao> BuscarViagens(const std::vector<TTrechoMatriz>& Trechos, TDateTime Data,
                                              TDateTime Hora) const;
    // Writes the new rows that found every trip as pending connections of the matrix, each with its
    // first situation, in one transaction; their ids. Passo runs after each row.
    QList<int> Concluir(int Matriz_Id, const std::vector<TConexaoGerada>& Lista, int Usuario_Id,
                        const std::function<void()>& Passo) const;

private:
    SqlConnection& FConexao;
};
