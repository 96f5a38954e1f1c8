#pragma once

// The agent cash closing sheet "ACERTO DO MOVIMENTO DE CAIXA" without its form: one agent's
// tickets of an agency and sale period, optionally listed one by one with the parcels, then the
// totals per company, the vouchers issued, the rebookings and the breakdown of the money by form
// of payment, closed by the lines the cashier and the agent sign.

#include "DateTime.h"

#include <QDateTime>
#include <QString>

#include <functional>

class SqlConnection;
class TextJob;

struct TFechamentoCaixaAgente {
    QString Agencia;
    QString AgenciaNome;
    QString Operador; // the agent's legacy sales-terminal code (PessoaFuncionario.CodigoZVD)
    QString OperadorNome;
    TDateTime DataInicial;
    TDateTime DataFinal;
    bool Detalhado = false;
    QString NomeEmpresaSistema;
    QDateTime Emissao; // the header's date and time
};

// The names the sheet prints by code: a line's description, a section's name and a company's
// usual name. The form keeps each one read once per run.
struct TNomesAgencia {
    std::function<QString(const QString&)> Linha;
    std::function<QString(const QString&)> Seccionamento;
    std::function<QString(const QString&)> Empresa;
};
// The names read from the data module, each code looked up once.
TNomesAgencia NomesDoBanco();

// Opens the job and prints the sheet. No ticket: "Nenhum registro encontrado." before the job opens.
void ImprimirFechamentoCaixaAgente(SqlConnection& Conexao, const TFechamentoCaixaAgente& Param,
                                   const TNomesAgencia& Nomes, TextJob& Job);
