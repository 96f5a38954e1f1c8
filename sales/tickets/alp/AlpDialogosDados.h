#pragma once

// What the voucher's small windows read, apart from their widgets: a line's discounts and fare
// add-ons, the check of a legacy ticket linked to a voucher's pending line, how a web voucher was
// paid, and the vouchers' totals per issuing agency. The windows themselves are in the units named
// after them (uAlpAgenciaDesconto.h ... uRelAlpAgenciaTotal.h).

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyClientDataSet;
class TKyZDataSet;
class TKyZReadOnlyQuery;

// The refund dialog's answers: the reason and the operation date.
struct TAlpDevolucao {
    QString Motivo;
    TDateTime Data;
};

// A legacy ticket linked to a voucher line: in, the voucher; out, the voucher, its line and the
// ticket (RoDaz.MVDQA50.Id).
struct TALPPassagem {
    int ALP_Id = 0;
    int ALPPassagem_Id = 0;
    int MVDQA50_Id = 0;
};

// ---- A line's discounts and add-ons.

// The discount rows of the line (Tipo and Valor shown, read-only), described, not opened.
void DescreverDescontosPassagemAlp(TKyZDataSet& DataSet, int AlpPassagem_Id);
// The add-on rows of the line ("Descrição" and "Valor"), opened on the write connection.
std::unique_ptr<TKyZReadOnlyQuery> AdicionaisPassagemAlp(int AlpPassagem_Id);

// ---- The ticket linked to a voucher line.

// A ticket is issued against one voucher line only.
inline const QString SPassagemVinculadaAlp = QStringLiteral("Passagem já vinculada a uma ALP/Televenda.");

// The ticket as typed (trimmed; the key is padded as the legacy record keeps it).
struct TPassagemAlpDigitada {
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString Numero;
};

// Both rights "Incluir passagem na ALP" and "Incluir passagem" of the tele-sale, else the silent
// abort.
void VerificarPermissaoPassagemAlp();
// At least one line of the voucher with tickets still to issue (its quantity above its issued
// tickets in situation "N"), else "Todas as passagens já foram emitidas.".
void VerificarPendenciaAlp(int Alp_Id);
// The ticket under the typed key and the voucher's first line (by id) with the ticket's origin,
// destination, boarding and alighting section codes, compared as whole numbers (a code that is no
// number matches no line) and still with tickets to issue; refused when there is no such ticket,
// no line with those codes, none of them pending, or the line was credited back on the web site;
// a ticket already issued against a line of any voucher is refused first (SPassagemVinculadaAlp).
TALPPassagem BuscarPassagemAlp(int Alp_Id, const TPassagemAlpDigitada& Passagem);

// ---- How a web voucher was paid.

// cdsResultado's fields in order: Valor, Tipo, NumeroAutorizacao, NSU, TitularNumeroCartao,
// TitularNome, Alp_Credito_Id; created empty.
void PrepararFormaPagamentoAlp(TKyClientDataSet& Resultado);
// Appends at most two rows read on Conexao: the web credits the voucher was paid with ("Crédito",
// their sum and the vouchers that gave them), and its newest confirmed card transaction of the web
// site (the card number masked with "*"). Returns the rows appended.
int CarregarFormaPagamentoAlp(SqlConnection& Conexao, int Alp_Id, TKyClientDataSet& Resultado);

// ---- The totals per issuing agency.

struct TFiltroAlpAgenciaTotal {
    // Operation dates, whole days, both required.
    TDateTime DataInicial;
    TDateTime DataFinal;
    // The issuing agency's code; empty: every agency.
    QString Agencia_Codigo;
    // Refunded vouchers counted as well.
    bool MostrarDevolvidas = false;
    // Confirmed vouchers only ("Confirmadas"), else all ("Todas").
    bool SomenteConfirmadas = false;
};

// The result's fields: Agencia_Codigo, Agencia_Nome, Quantidade, ValorDinheiro, TotalPassagens,
// ValorDespesa, ValorDesconto, Total, with captions, widths and formats; created empty.
void PrepararAlpAgenciaTotal(TKyClientDataSet& Resultado);
// One row per issuing agency of the filter's vouchers, in agency code order, from one grouped
// statement on Conexao; returns the rows appended. The tickets' total of a voucher is its lines'
// quantity times fare, insurance, boarding fee and add-ons less discounts (rounded to cents for an
// elderly voucher); the total is cash plus tickets plus expense less the voucher's discount.
int CarregarAlpAgenciaTotal(SqlConnection& Conexao, const TFiltroAlpAgenciaTotal& Filtro, TKyClientDataSet& Resultado);
