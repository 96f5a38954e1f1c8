#pragma once

// The BP-e statement without widgets: the documents of a period read from the BP-e store with the
// fiscal values of their stored XML, by emission date (authorised, without boarding, seat changes,
// substitutions in and out of the month, cancellations in and out of the emission month) or by
// boarding date, per document or per issuer and situation, and the check of their numbers for gaps.

#include "DateTime.h"
#include "Params.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;

enum class TPeriodoBPe { Emissao, Embarque };

// The "UF" list of the BP-e screens: an empty entry, then the 27 states as "AC - ACRE" ...
// "TO - TOCANTINS" by code; the first two characters of an entry are the state's code.
const std::vector<const char*>& ItensUFBPe();

// Empty texts and invalid dates add no condition.
struct TParametrosDemoBPe {
    TPeriodoBPe Periodo = TPeriodoBPe::Emissao;
    bool Sintetico = false;
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    QString CNPJ{};           // digits
    QString UFSigla{};        // the issuer's state
    QString ChaveAcesso{};    // emission-date statement only
    QString Agencia_Codigo{}; // the section that issued the ticket
    QString CST{};
    QStringList TiposBilhete{}; // ticket-type codes
    bool Divergencias = false;  // authorisation date other than the emission (or event) date
};

// The checks of a run: a filled access key passes; otherwise both dates filled ("O campo '%s' não
// pode ficar em branco."), start not after end ("Período inválido."), a filled CNPJ valid
// ("Número de CNPJ inválido: %s"). The first that fails, with the control it concerns
// ("DataInicial", "DataFinal" or "CNPJ").
struct TFalhaDemoBPe {
    QString Campo;
    QString Mensagem;
};
std::optional<TFalhaDemoBPe> ConferirDemoBPe(const TParametrosDemoBPe& P);

// The statement's fields in their order, each hidden, with labels, widths and money formats; the
// view shows its own (DemoBPeCamposVisiveis).
std::unique_ptr<TKyClientDataSet> CriarResultadoDemoBPe();
QStringList DemoBPeCamposVisiveis(bool Sintetico);

// The statements of a run in their order (the five of the emission date, or the boarding date's
// one), each with its values; their rows carry the query's columns before the derived ones.
struct TSqlDemoBPe {
    QString Sql;
    SqlBinds Binds;
};
std::vector<TSqlDemoBPe> SqlDemoBPe(const TParametrosDemoBPe& P);

// Runs the statement (the five emission-date queries in their order, or the boarding-date one) into
// a new result with the derived columns: CFOP by origin and destination state, the month text of a
// cancellation, the exempt and other values of CST 20. Each row read calls Continuar, which returns
// false to stop (the rows read so far are kept).
std::unique_ptr<TKyClientDataSet> CarregarDemoBPe(SqlConnection& Conexao, const TParametrosDemoBPe& P,
                                                  const std::function<bool()>& Continuar = {});

// The gaps of the numbers of the rows (ordered by number, which the result keeps afterwards): one
// line "Números não utilizados: a até b série s" per gap within a series, each ending in a line
// break, or "Todos os números foram utilizados.". Cancellations out of the month, and those in the
// month whose document was emitted outside the period, are passed over, as are rows without series.
QString ConsultarNumerosDemoBPe(TKyClientDataSet& Resultado, const TParametrosDemoBPe& P);
