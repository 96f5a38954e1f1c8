#pragma once

// "Relatório de devolução de passagens", widget-free: every ticket refunded in a period through a
// confirmed refund, of a refunding agency and a refund type when given, with the amount paid
// back, the 5 % penalty on the fare and the net amount; interstate tickets only, Rondônia's only,
// or given states of origin and destination.

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

enum class TFiltroDevolucao { Todas, Federais, Estaduais };

struct TParametrosRelDevolucao {
    QString Agencia_Codigo = {};
    // 0: every type.
    int Tipo_Id = 0;
    TDateTime DataInicial = {}, DataFinal = {};
    TFiltroDevolucao Filtro = TFiltroDevolucao::Todas;
    // Read under Todas only; empty: any.
    QString UFOrigem = {}, UFDestino = {};
};

// The state Rondônia's refunds are of.
inline const QString SUFEstadualDevolucao = QStringLiteral("RO");

// The refunded tickets, the last refund first, with their labels and formats set.
std::unique_ptr<TKyZReadOnlyQuery> AbrirRelDevolucao(SqlConnection& Conexao, const TParametrosRelDevolucao& P);
// "Total em devoluções: R$ " and the sum of the net amounts, or empty when it is not above zero.
QString TextoTotalDevolucao(TKyZReadOnlyQuery& Q);
