#pragma once

// The agency closing report without its screen: the parameters' checks, the closings of a period
// read through the closing routine, the grid's columns, which commands a row allows, the
// closings whose balance was carried into one, and the history of its boleto payments.

#include "DateTime.h"

#include <QString>

#include <memory>
#include <optional>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

// The parameters' check that failed: the date to focus and its message.
enum class TCampoFechamento { DataInicial, DataFinal };
struct TErroParametroFechamento {
    TCampoFechamento Campo;
    QString Mensagem;
};
// Blank dates, a final date before the initial one, more than 31 days between them.
std::optional<TErroParametroFechamento> ValidarParametrosFechamento(TDateTime DataInicial, TDateTime DataFinal);

// The closings of the company (every company for 0) in the period, ordered by company, agency
// and period, money columns without nulls and VendaDinheiro added, with the report's labels,
// widths and formats; read on the given connection (the read connection).
std::unique_ptr<TKyZReadOnlyQuery> ConsultarFechamentos(SqlConnection& Leitura, int Empresa_Id, TDateTime DataInicial,
                                                        TDateTime DataFinal);
// The labels, widths, formats and hidden columns of the report's result.
void ConfigurarCamposFechamento(DataSet& Dados);
// The money columns of the result, summed in its footer.
inline constexpr const char* CamposSomadosFechamento[] = {"VendaDinheiro", "ValorSaldoAnterior", "ValorOcorrencia",
                                                          "ValorDinheiro", "ValorComissao",      "ValorBoleto",
                                                          "ValorPago"};

// What the report's toolbar allows on the current row ("Histórico" always).
struct TAcoesFechamento {
    bool LancarPagamento = false;
    bool DetalhesFechamento = false;
    bool ExtratoComissao = false;
    bool SaldoAcumulado = false;
    bool Imprimir = false;
    bool operator==(const TAcoesFechamento&) const = default;
};
TAcoesFechamento AcoesFechamento(const DataSet& Dados);

// The closings whose balance was carried into the closing, for "Detalhes do saldo acumulado".
std::unique_ptr<TKyZReadOnlyQuery> SaldoAcumuladoFechamento(SqlConnection& Leitura, int FechamentoParceiro_Id);

// The closing's payment history, one record per change object of its history rows (a key an
// object lacks leaves its cell empty); empty when the closing has none.
std::unique_ptr<TKyClientDataSet> HistoricoFechamento(SqlConnection& Leitura, int FechamentoParceiro_Id);
// The same from the history texts themselves (JSON arrays of change objects).
void AcrescentarHistorico(TKyClientDataSet& Historico, const QByteArray& Json);
std::unique_ptr<TKyClientDataSet> CriarHistoricoFechamento();
