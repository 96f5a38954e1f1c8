#pragma once

// The commission statement and the closing detail without their windows: the statement of a
// closing line, of a closing or of an open period, and the lines of a closing, each one query on
// the given connection (the read connection) with the columns' labels, widths and formats.

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

// Which movements and which amount: a closing line's payments (line > 0), a closing's (closing
// > 0), or else the company's and agency's movements of the day with what is still unpaid of them.
struct TExtratoComissao {
    int FechamentoParceiro_Id = 0;
    int FechamentoParceiroItem_Id = 0;
    int Empresa_Id = 0;
    int Seccionamento_Id = 0;
    TDateTime DataMovimento;
};
std::unique_ptr<TKyZReadOnlyQuery> ConsultarExtratoComissao(SqlConnection& Leitura, const TExtratoComissao& Extrato);

// The closing's lines; the company named by its usual name and its name joined when they differ,
// else by the one not blank.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarDetalheFechamento(SqlConnection& Leitura, int FechamentoParceiro_Id);
// "    Detalhe do fechamento de dd/mm/yyyy à dd/mm/yyyy".
QString TituloDetalheFechamento(TDateTime DataInicial, TDateTime DataFinal);
// The money columns of the detail, summed in its footer.
inline constexpr const char* CamposSomadosDetalhe[] = {"VendaDinheiro",   "ValorSaldoAnterior", "ValorOcorrencia",
                                                       "ValorEmDinheiro", "ValorEmComissao",    "ValorSaldo"};
