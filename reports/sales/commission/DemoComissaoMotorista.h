#pragma once

// The driver commission statement, widget-free: per driver and sales period the value of the
// tickets of the drivers' RMD model he confirmed or reserved and of those he sold on board, with
// the commission at the percentage of "ComissaoMotorista"; the tickets of one driver; and both
// lists as text prints with their heading on every page. A ticket counts once per driver, however
// many of his roles it carries.

#include "Currency.h"
#include "DateTime.h"

#include <QString>

class SqlConnection;
class TextJob;
class TKyClientDataSet;
class TParametro;

struct TParametrosComissaoMotorista {
    // Empty: every agency, every driver.
    QString Agencia_Codigo = {}, Motorista = {};
    TDateTime DataInicial = {}, DataFinal = {};
};

// "ComissaoMotorista" as an exact percentage: "Parametro não configurado: %s" when it is missing,
// the conversion error when it is not a number.
Currency PercentualComissaoMotorista(TParametro& Parametros);

// The summary's fields (Agencia, CodigoZVD, Codigo, NomeUsual, Venda, Comissao, ValorComissao) and
// the detail's (Empresa, Modelo, Serie, Bilhete, Origem, Destino, Tarifa, Seguro, TaxaEmb,
// Adicionais), empty.
void PrepararComissaoSintetico(TKyClientDataSet& Dados);
void PrepararComissaoAnalitico(TKyClientDataSet& Dados);
// Empties the summary and fills one row per driver, by his code; Codigo is the employee's code of
// a driver who confirmed some ticket, empty for the others.
void CarregarComissaoSintetico(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosComissaoMotorista& P,
                               Currency Percentual);
// Empties the detail and fills the tickets of the driver whose code is CodigoZVD.
void CarregarComissaoAnalitico(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosComissaoMotorista& P,
                               const QString& CodigoZVD);

// What the page heading shows besides the lists.
struct TCabecalhoComissaoMotorista {
    QString NomeEmpresaSistema = {};
    QString Agencia_Codigo = {}, Agencia_Nome = {};
    QString Motorista_Codigo = {}, Motorista_Nome = {};
    TDateTime DataInicial = {}, DataFinal = {};
    // The summary row of the detail's driver.
    QString Detalhe_CodigoZVD = {}, Detalhe_NomeUsual = {};
};

// Opens the job (66 lines of 80 columns at 10 per inch, 6 lines per inch) and prints the list,
// its heading at line 1 of every page, a new page before a row past line 60; finishes the job.
// The summary closes with a line of "-", the detail with it and its "TOTAL:" line.
void ImprimirComissaoSintetico(TextJob& RD, TKyClientDataSet& Dados, const TCabecalhoComissaoMotorista& C);
void ImprimirComissaoAnalitico(TextJob& RD, TKyClientDataSet& Dados, const TCabecalhoComissaoMotorista& C);
