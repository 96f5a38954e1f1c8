#pragma once

// "Demonstrativo de receitas transportadas", widget-free: the counted tickets of one operating
// company in a period of departure dates, split between that company and the selling companies
// and web portals that sold them, as four results (per date, per date and party, each party's
// share, the tickets themselves). A portal is a section with an API key; the key itself is never
// selected, only whether it is set.

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosReceitaTransportada {
    // The typed codes (empty: no filter) and what their edits found.
    QString Transportadora_Codigo = {}, Transportadora_Nome = {}, Agenciadora_Codigo = {};
    int Transportadora_Id = 0, Agenciadora_Id = 0;
    TDateTime DataInicial = {}, DataFinal = {};
    bool IncluirCancelada = false, IncluirBloqueada = false, IncluirConcluida = false, IncluirParalisado = false;
};

// The ticket query, one row per counted ticket, with the named values :DataInicio, :DataFim and
// the four :Incluir options.
QString SqlPassagensTransportadas();
// A result's query over the ticket query (wrapped as P) with the two code filters, and its binds.
QString SqlResultadoTransportado(const QString& Selecao, const QString& Agrupamento,
                                 const TParametrosReceitaTransportada& P, SqlBinds& Binds);

// The result datasets, empty, with their fields, labels, widths and hidden fields.
void PrepararMVP1(TKyClientDataSet& MVP1);
void PrepararMVP3(TKyClientDataSet& MVP3);
void PrepararMVP4(TKyClientDataSet& MVP4);

// Each load empties its dataset and fills it in the order its rows come; Passo runs once per row
// read and may throw (a cancel), leaving the dataset empty.
using TPassoCarga = std::function<void()>;
void CarregarMVP1(TKyClientDataSet& MVP1, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                  const TPassoCarga& Passo = {});
// MVP2 is redefined at each load: one column pair per selling party. Without rows it is left as it was.
// Returns the number of rows read.
int CarregarMVP2(TKyClientDataSet& MVP2, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                 const TPassoCarga& Passo = {});
void CarregarMVP3(TKyClientDataSet& MVP3, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                  const TPassoCarga& Passo = {});
void CarregarMVP4(TKyClientDataSet& MVP4, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                  const TPassoCarga& Passo = {});

// MVP2's pivot: the rows grouped by party then date, in that order, become one row per date (in
// the order the dates first appear) with each party's revenue in its own column. The date of a
// row is found through an index, not by scanning the rows built so far.
struct TLinhaPartidoData {
    QString Agenciadora = {}, Operadora = {};
    QDate Data = {};
    Currency ReceitaDaOperadora = {}, ReceitaDaAgenciadora = {};
};
struct TMVP2 {
    QStringList Agenciadoras;
    struct Linha {
        QString Operadora;
        QDate Data;
        Currency ReceitaDaOperadora;
        std::vector<std::optional<Currency>> ReceitaDaAgenciadora;
        Currency ReceitaPaga;
    };
    std::vector<Linha> Linhas;
};
TMVP2 PivotarMVP2(const std::vector<TLinhaPartidoData>& Linhas);

// A party's share of the total in percent, rounded to two decimals with halves to the even digit;
// none when the total is 0.
std::optional<Currency> PercentualReceita(Currency Parte, Currency Total);
