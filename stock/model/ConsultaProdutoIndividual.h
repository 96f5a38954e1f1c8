#pragma once

// The state of a product's numbers within a range: the rows of the number state query (at most
// 1000, number by number, each with its stock point, holder and flags), their runs of consecutive
// numbers, and what the query opens behind a flag: the write-off that cancelled, lost or destroyed
// a number and the shipments it travels in. No widget: the screen shows the waits, the grid and
// the boxes.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

namespace produtoIndividual {

// The query's range holds at most this many numbers, and its result as many rows.
constexpr int kLimite = 1000;

struct TParametros {
    QString Produto_Codigo;
    std::optional<long long> NumeroInicial;
    std::optional<long long> NumeroFinal;
    QString Seccionamento_Codigo;
    QString Funcionario_Codigo;
    // Empty: any.
    std::optional<bool> Cancelado, Utilizado, Destruido, EmTransito, Extraviado;
};

// The numbers of the product with that code that match the filters given, in number order.
std::unique_ptr<TKyZReadOnlyQuery> AbrirNumeros(SqlConnection& Conexao, const TParametros& P);
// The result's table: Seccionamento, Funcionario, Numero, the five flags and Intervalo, the index
// of each row's run of consecutive numbers (from 0), ordered by Intervalo then Numero.
void CriarResultado(TKyClientDataSet& Resultado);
// The query's rows copied into the result, counting the runs; Continuar runs after each row and
// stops the copy when false (the rows copied stay).
void CarregarResultado(TKyClientDataSet& Resultado, DataSet& Numeros, const std::function<bool()>& Continuar = {});

// The newest confirmed, not reversed write-off of that motive whose item of the product covers the
// number: its id, date, time, section, confirming user, note and the item's range; no row when none.
std::unique_ptr<TKyZReadOnlyQuery> AbrirBaixa(SqlConnection& Conexao, const QString& Produto_Codigo, long long Numero,
                                              const QString& Motivo);
// The confirmed shipments not received nor reversed (between stock points, to collectors and of
// agents) whose item of the product covers the number.
std::unique_ptr<TKyZReadOnlyQuery> AbrirRemessasPendentes(SqlConnection& Conexao, const QString& Produto_Codigo,
                                                          long long Numero);

} // namespace produtoIndividual
