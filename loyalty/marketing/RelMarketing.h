#pragma once

// The marketing statements without a screen: the customers' purchase behaviour ticket by ticket,
// the e-commerce's abandoned carts, the sign-up e-mails sent again with the accounts confirmed,
// and the agencies' passenger-data completeness with its two listings. Every value is bound.

#include "DateTime.h"

#include <QString>
#include <QStringList>

class SqlConnection;
class TKyClientDataSet;

// ---- Purchase behaviour.

// The entries of "Frequência mínima para cálculo" and their minimum periods in days ("Quinquenal"
// five years of 365 days).
QStringList FrequenciasCompras();
int DiasFrequenciaCompras(const QString& Entrada);

struct TParametrosComportamento {
    TDateTime DataInicial;
    TDateTime DataFinal;
    int Cliente_Id = 0;
    QString Linha_Codigo = {};
    QString UF_Sigla = {};
    bool DataViagem = false; // filter by departure date rather than sale date
    bool CalcularFrequencia = false;
    int PrazoCalculoFrequencia = 365;
};
// "Período inválido."; without a customer, more than 30 days "O período não pode ser superior a
// %d dias.".
void VerificarPeriodoComportamento(const TParametrosComportamento& P);
// One row per valid ticket of an identified customer whose sale is found, by ticket; the weekday
// named here, so that the connection's language stays as it is.
void CarregarComportamentoCompras(SqlConnection& Conexao, const TParametrosComportamento& P, TKyClientDataSet& Lista);
// The statement of the behaviour query (for the benchmark's bare side).
QString SqlComportamentoCompras(bool DataViagem);
// The weekday of a date in Portuguese ("Domingo", "Segunda-feira", ...).
QString DiaDaSemana(const TDateTime& Data);

// The parameters' names beside their codes: the customer of that id flagged as customer, the
// state of that abbreviation; empty when there is none.
QString NomeClienteComportamento(SqlConnection& Conexao, int Cliente_Id);
QString NomeUF(SqlConnection& Conexao, const QString& Sigla);

// ---- Abandoned carts.

// "O campo '%s' não pode ficar em branco." (as the field's label), "Período inválido.".
// One row per customer and e-mail key, by recording time; "A consulta não retornou dados.".
void CarregarCarrinhosAbandonados(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                                  TKyClientDataSet& Lista);

// ---- Account confirmations.

// The name and promotional code the sign-up JSON holds (keys "name" and "origin_promo_code");
// both empty for a text that is no JSON object.
struct TDadosCadastroJson {
    QString Nome;
    QString PromoCode;
};
TDadosCadastroJson LerCadastroJson(const QString& Json);
// The sign-up e-mails of two attempts or more recorded in the period, one row per person of the
// address (or one without); "A consulta não retornou dados.".
void CarregarConfirmacoesConta(SqlConnection& Conexao, const TDateTime& DataInicial, const TDateTime& DataFinal,
                               TKyClientDataSet& Lista);

// ---- Passenger-data completeness.

struct TParametrosEstatistica {
    TDateTime DataInicial;
    TDateTime DataFinal;
    QString Agencia_Codigo = {};
    QString UF_Sigla = {}; // the agencies whose locality lies in that state
};
// Per selling agency, the counted tickets and those whose buyer has a CPF, an e-mail, a phone and
// their combinations, by the CPF share; "Nenhum registro encontrado.".
void CarregarEstatisticaPassageiro(SqlConnection& Conexao, const TParametrosEstatistica& P, TKyClientDataSet& Lista);
// The agency's listed tickets with the buyer's contact data, by sale date (empty when none).
void CarregarPassagensAgencia(SqlConnection& Conexao, const TParametrosEstatistica& P, TKyClientDataSet& Lista);
// The persons the agency's users registered in the period, newest first; "Nenhum registro
// encontrado.".
void CarregarNovosCadastros(SqlConnection& Conexao, const TParametrosEstatistica& P, TKyClientDataSet& Lista);
