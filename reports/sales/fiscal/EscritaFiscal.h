#pragma once

// "Demonstrativo de passagem - Exportação Layout Escrita Fiscal", widget-free: the tickets sold by
// the agencies of one state in a sale period with their fare, ICMS and fiscal operation code, and
// the accounting software's text file of them (one record of 100 quoted fields per ticket).

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QByteArray>
#include <QString>

#include <vector>

class DataSet;
class Field;
class TKyClientDataSet;

struct TParametrosEscritaFiscal {
    QString Empresa_Codigo = {}, UF_Sigla = {};
    TDateTime DataInicial = {}, DataFinal = {};
};

// The ICMS of a fare at a rate in percent, truncated (not rounded) to cents, computed exactly:
// 10.05 at 12 % is 1.20.
Currency ValorICMS(Currency Tarifa, Currency Aliquota);

// cdsDados' fields in the order of the query, with their captions, widths and formats.
void PrepararDadosEscritaFiscal(TKyClientDataSet& Dados);
// The listing query with every value bound; an empty state lists nothing.
QString SqlEscritaFiscal(const TParametrosEscritaFiscal& P, SqlBinds& Binds);
// The rows of the query as cdsDados' values, in field order; its columns found on the first row.
class TLeitorEscritaFiscal {
public:
    std::vector<Variant> operator()(const DataSet& Consulta);

private:
    const DataSet* FConsulta = nullptr;
    std::vector<const Field*> FColunas;
};

// How a position of the record is written.
enum class TFormatoEscrita {
    Constante, // the text as it stands (empty: "")
    Texto,     // the column's text, trimmed
    Inteiro,   // the column's digits as a whole number without leading zeros
    Data,      // "ddmmyy"
    Valor2,    // "0.00"
    Valor4,    // "0.0000"
};
// The positions De to Ate of the record, all written alike.
struct TPosicaoEscritaFiscal {
    int De, Ate;
    TFormatoEscrita Formato;
    // The column of cdsDados, or the constant's text.
    const char* Valor;
};
// The record's layout, position by position (1 to 100).
const std::vector<TPosicaoEscritaFiscal>& LayoutEscritaFiscal();

// The record of the current row of Dados in Windows-1252 with its CR LF. A company code or a
// ticket number that is not a number raises, naming the ticket.
QByteArray RegistroEscritaFiscal(const DataSet& Dados);
// The records of every row of Dados from the first, in its order.
QByteArray ArquivoEscritaFiscal(DataSet& Dados);
// "UF-ddmmyy-ddmmyy.txt" in the folder. The state must be a registered two-letter code.
QString NomeArquivoEscritaFiscal(const QString& Pasta, const QString& UF_Sigla, TDateTime DataInicial,
                                 TDateTime DataFinal);
// Writes the bytes aside and moves them into place only once whole, so that a failure leaves a
// former file as it was; raises with the system's reason.
void GravarArquivoEscritaFiscal(const QString& Arquivo, const QByteArray& Conteudo);
