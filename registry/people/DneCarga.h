#pragma once

// The load of the national postal address base (DNE) into the address tables: one transaction
// over the staging of the listed files and the fifteen load steps, each reading the ticked files
// of its kind. Rows carry the base's own record number in CodigoDNE and are found again by it.

#include "DneArquivos.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class SqlConnection;

// How the run tells its caller where it is. Verificar runs every 50 lines of a step and every 50
// records staged; it may raise EAbort to stop the run (which then rolls everything back).
struct TProgressoImportacaoDNE {
    std::function<void(const QString& Mensagem)> Mensagem;
    std::function<void()> Verificar;
};

// Lines read by each load step (1 to 15, index 0 unused).
struct TResultadoImportacaoDNE {
    std::array<std::int64_t, QuantidadeTiposDNE + 1> LinhasPorPasso{};
    std::int64_t Linhas() const;
};

// "Aguarde enquanto o sistema processa o arquivo..." with the file's path on a line of its own.
QString TextoProcessandoArquivoDNE(const QString& Arquivo);

// Stages the listed files and runs the fifteen load steps on the ticked ones, all in one
// transaction on the connection (the caller's when one is open). Raises, after rolling back, on
// any failure, on a cancel (EAbort) and when no line of any ticked file was read.
TResultadoImportacaoDNE ProcessarImportacaoDNE(SqlConnection& Conexao, const std::vector<TArquivoDNE>& Lista,
                                               const TOpcoesCargaDNE& Opcoes = {},
                                               const TProgressoImportacaoDNE& Progresso = {});

// The fifteen steps over sets already staged, in the caller's transaction, in load order.
TResultadoImportacaoDNE ExecutarPassosDNE(SqlConnection& Conexao, const std::vector<TArquivoDNE>& Lista,
                                          const TConjuntosDNE& Conjuntos, const TOpcoesCargaDNE& Opcoes = {},
                                          const TProgressoImportacaoDNE& Progresso = {});
