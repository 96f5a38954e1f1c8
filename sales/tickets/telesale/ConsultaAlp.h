#pragma once

// The voucher and tele-sale query ("Consulta de ALP"): the filters as one record, the statement
// that lists one row per voucher with its values sold and issued, ticket counts and derived
// situation (plain, or with the company of its lines), the totals of the result, and the checks
// the screen runs on its parameters. Nothing here needs a widget: the screen fills the record
// from its controls, runs the query and shows what comes back.
//
//   TFiltroConsultaAlp f = ...;                        // the parameters page and the agency list
//   switch (FaltaDataEmissao(f)) ...                   // leaving the parameters page
//   auto q = AbrirConsultaAlp(DM->Connection, f);      // refuses a misplaced authorization number
//   const TTotaisConsultaAlp t = TotalizarConsultaAlp(*q);
//
// Every value reaches the statement bound; each sum is taken per voucher over its lines, each line
// once with its add-ons, discounts and issued tickets summed per line in tables of their own, and
// the reservations only ask whether one exists, so a line with several reservations or issued
// tickets counts once.

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DataSet;
class SqlConnection;
class TKyZReadOnlyQuery;

// The values of the parameters page and the agency list; an empty text, a zero date, a null
// number or an empty list leaves its condition out.
struct TFiltroConsultaAlp {
    QString Informatizada; // "", "SIM" or "NÃO"
    QString Situacao;      // "", "DEVOLVIDA", "CONCLUÍDA", "CONFIRMADA", "NÃO CONFIRMADA", "VENDIDAS"
    int Numero = 0;        // the voucher's number, when TemNumero
    bool TemNumero = false;
    TDateTime EmissaoInicial, EmissaoFinal; // registration dates
    TDateTime ViagemInicial, ViagemFinal;   // travel dates of the tickets
    int Cliente_Id = 0;                     // the client found by document; 0: none
    QString Passageiro;                     // the passenger's name begins with it
    QString ImpressoALP_Numero;             // the manual voucher form's number
    QString ImpressoCP_Numero;              // the manual counter-entry form's number
    QString Tipo;                           // "Agência", "Internet", "Televenda", "Requisitada"; empty: any
    QString AgenciaEmitente;                // issuing agency code as typed
    QString AgenciaDestino;                 // destination agency code as typed
    bool ConsiderarContestadas = false;
    bool PorEmpresa = false;   // the company of the voucher's lines, ordered by it
    QString NumeroAutorizacao; // of a web payment
    bool SomentePagamentoLink = false;
    QList<int> AgenciasEmitentes; // ids of the issuing-agency list
    bool PodeVencida = false;     // the right "Permitir localizar ALP vencida"
};

// ---- The parameters page ----

// The types offered: without payments by link the four, with it only those a link pays.
QStringList TiposConsultaAlp(bool SomentePagamentoLink);
// The type chosen before when the new list still offers it, else none.
QString TipoMantido(const QString& Tipo, bool SomentePagamentoLink);

// The emission date the user must give before leaving the parameters page, when no number
// (voucher, manual forms) is given: the start when neither start date is given, then the end
// when neither end date is.
enum class TFaltaEmissao { Nenhuma, Inicial, Final };
TFaltaEmissao FaltaDataEmissao(const TFiltroConsultaAlp& Filtro);
// "O campo '%s' não pode ficar em branco." for the missing date ("Emissão inicial", "Emissão
// final"); empty for none.
QString MensagemFaltaEmissao(TFaltaEmissao Falta);

// Raises "É permitido filtrar pelo número de autorização somente as ALPs do tipo Internet." for
// an authorization number with any type but "Internet" (no type included).
void VerificarNumeroAutorizacao(const TFiltroConsultaAlp& Filtro);

// The name of the section with the code (zero-filled to 4 when all digits); empty for an empty
// code; raises "Seccionamento não cadastrado ou indisponível: %s" for a code that is none.
QString NomeAgenciaConsulta(SqlConnection& Conexao, const QString& Codigo);

// The client of a CPF or CNPJ typed in any form: the document formatted, the person's id and
// name. An empty text gives an empty client; a text whose digits are no valid CPF or CNPJ raises
// "Número de CPF ou CNPJ inválido: %s" (the digits formatted); a document no person holds raises
// "Cliente não cadastrado.".
struct TClienteConsultaAlp {
    QString Documento;
    int Id = 0;
    QString Nome;
};
TClienteConsultaAlp ClienteConsultaAlp(SqlConnection& Conexao, const QString& Texto);

// ---- The query ----

// The statement of the filter with its values; PorEmpresa adds the company columns in front and
// orders by the company.
QString SqlConsultaAlp(const TFiltroConsultaAlp& Filtro, SqlBinds& Binds);
// Checks the authorization number, then opens the query on the connection, its fields dressed
// for the grids (labels, widths, formats, hidden columns) and dressed again at every reopening
// ("Atualizar" closes and opens it with the same statement and values).
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaAlp(SqlConnection& Conexao, const TFiltroConsultaAlp& Filtro);
// The labels, widths, formats and visibility of the result's columns.
void PrepararCamposConsultaAlp(DataSet& Resultado, bool PorEmpresa);

// ---- The rows ----

// The colour of a row by its situation (compared ignoring case): red "NÃO CONFIRMADA", black
// "CONFIRMADA", green "DEVOLVIDA", blue "CONCLUÍDA"; invalid for any other.
QColor CorSituacaoConsultaAlp(const QString& Situacao);
// The name of the voucher screen that opens a row: "AbrirTelevenda" for the type "Televenda"
// (ignoring case), "AbrirAlp" for any other.
QString AbridorConsultaAlp(const QString& Tipo);
// The web-site agency, the only issuer whose vouchers show their payment.
inline constexpr const char* AgenciaSite = "9999";
// Raises "Recurso disponível somente para ALP do tipo Internet emitidas pelo site " with the
// operator's web-site address and a full stop, unless the issuing agency code is the web site's.
void VerificarFormaPagamento(SqlConnection& Conexao, const QString& AgenciaEmitente_Codigo);
// The operator's web-site address: the home page of the group company whose code the parameter
// "CodigoEmpresaDORVALE" holds (empty when that person has none).
QString EnderecoSiteOperador(SqlConnection& Conexao);

// ---- Totals ----

// One column of a totals panel: the issued value, the pending one (sold less issued) and both.
struct TColunaTotalAlp {
    Currency Emitida;
    Currency Pendente;
    Currency Total() const { return Emitida + Pendente; }
};

// The result page's panel over the rows sold for more than 0: the own tickets ("Dorvale") and
// the partner intermediation (a null value counting as 0).
struct TTotaisConsultaAlp {
    TColunaTotalAlp Passagem;
    TColunaTotalAlp Intermediacao;
};
TTotaisConsultaAlp TotalizarConsultaAlp(DataSet& Resultado);

// The four companies of the group the by-company panel names, by their codes (the parameters
// "CodigoEmpresaDORVALE", "CodigoEmpresaPALMIRO", "CodigoEmpresaBRESCOVA", "CodigoEmpresaCARVANEL").
struct TEmpresasConsultaAlp {
    QString Dorvale, Palmiro, Brescova, Carvanel;
    static TEmpresasConsultaAlp Ler();
};
// The by-company panel: each row sold for more than 0 counts in the column of the first of the
// four codes (in the order Dorvale, Palmiro, Brescova, Carvanel) its company code equals ignoring
// case, in no company column when none does, and always in the intermediation.
struct TTotaisEmpresaConsultaAlp {
    TColunaTotalAlp Dorvale, Intermediacao, Carvanel, Palmiro, Brescova;
};
TTotaisEmpresaConsultaAlp TotalizarEmpresaConsultaAlp(DataSet& Resultado, const TEmpresasConsultaAlp& Empresas);
