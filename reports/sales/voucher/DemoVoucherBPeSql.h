#pragma once

// What both versions of the voucher and BP-e statement compose their statements and lists from
// (DemoVoucherBPe.h is the current one, DemoVoucherBPev1.h the first): the ticket's joins, its
// sale and agency voucher, the descriptive columns, the split of the payer's amounts over a
// ticket, the filters on the parameters, the lists' shared fields and the copy of a value into
// a list's field.

#include "DemoVoucherBPe.h"

#include "Currency.h"
#include "Field.h"

#include <QString>
#include <QStringList>

#include <cstddef>

class DataSet;
class Field;
class TKyClientDataSet;

namespace voucherBPe::sql {

// ---- Joins and columns of a legacy ticket (alias Passagem)

// The ticket with its complement, type, issuing agency (its locality and state required), origin
// and destination with their states (required with OrigemDestinoExigidos), the selling and
// operating companies and the CEEM of the issuing agency's pole. Forcar: by the sale-date index.
QString JuncoesPassagem(bool Forcar, bool OrigemDestinoExigidos = false);
// The ticket's own sale items (ItemBPe, ItemECF, ItemVenda, ItemTerceiro) and the first sale id
// among them.
QString ItensVenda();
QString VendaPropria();
// The agency voucher (AlpPassagemEmitida, AlpPassagem, Alp) a ticket of that alias was issued from.
QString JuncaoAlp(const char* Passagem);
// The payer's kind and id for the money routines: the agency voucher, else the sale (Venda).
QString Pagador();
// The payer's amounts by payment form (those the sale-value routines give) as grouped tables of
// the payments joined on the payer's kind and id (SQL expressions), and one form's amount over
// them (Total: a sale's card settlements at the terminal count when it has no card payment).
enum class TForma { Dinheiro, PIX, Credito, Debito, Pontos, Carteira, Parcelas };
QString JuncoesPagamento(const QString& Tipo, const QString& Id);
QString ValorPagamento(TForma Forma, bool Total);
// SitBilh as the lists read it ("NORMAL", "CANCELADA", ...; "EMITIDA" with Emitida).
QString SituacaoPassagem(bool Emitida);
// What the routines Func_PassagemValor, Func_QtdItensPorTipo, Func_VendaValorTotalVoucher and
// Func_VendaValorTotalPassagens give, as the expressions the pages write in their place (Tipo and
// Id: the payer's kind and id).
QString PassagemValor(const QString& Id);
QString QtdItens(const QString& Tipo, const QString& Id);
QString TotalVoucher(const QString& Tipo, const QString& Id);
QString TotalPassagens(const QString& Tipo, const QString& Id);
// Func_VendaValorTotalVoucher as two grouped tables of the sales' and the vouchers' ticket values
// joined on the payer (Juncoes), and the column over them: each sale summed once, not once a row.
QString JuncoesTotalVoucher(const QString& Tipo, const QString& Id);
QString TotalVoucherJuncao(const QString& Tipo);
// Func_QtdItensPorTipo with a sale's items counted by those joins.
QString QtdItensJuncao(const QString& Tipo, const QString& Id);
// The card items of the sale (Venda) as one grouped table, CartaoVenda, and its first item,
// PrimeiroCartao, joined on the sale.
QString JuncoesCartao();

// ---- The split of the payer's amounts over the ticket (outer columns over Consulta)

struct TRateio {
    bool PercentuaisArredondados = false; // the shares rounded to 2 first
    bool Arredondar = false;              // each allocated value rounded to 2 at the end
    bool WebPortais = false;
    bool Substituicao = false; // SubstituicaoValor of the voucher pages
    // A condition under which every payment form is 0 (empty: none).
    QString Zerar = {};
    // The sale total: rule 5, or 0 for the service vouchers of type "24".
    bool TotalZeroTipo24 = false;
    // The sale total as an expression of its own over Consulta (empty: rule 5).
    QString Total = {};
    // A sale of one item gives its amounts whole.
    bool ItemUnico = true;
    // Cash, PIX and debit: the product truncated to 3 decimals (else as it is).
    bool Truncar = true;
};
QStringList ColunasRateio(const TRateio& R);

// ---- The statement around its derived table

// SELECT Consulta.*, the outer columns FROM (the inner select) AS Consulta, then Depois.
QString SobreConsulta(const QStringList& Externas, const QString& Interna, const QString& Depois = {});
// The statement with the derived table kept whole, so that each routine runs once per row.
QString SemFusao(const QString& Sql);
QString Selecao(const QStringList& Colunas, const QString& Origem, const QString& Condicoes);

// ---- The parameters

// The dates as DataRegistro_Inicial and DataRegistro_Final; the platform's invalid-date error for
// an empty or wrong date text.
void VincularPeriodo(const TParametros& P, SqlBinds& Binds);
// Company, agency and state on the derived table's Codigo, Emissor_Codigo (Emissor_Id) and
// UF_Emissor, led by " AND ".
QString FiltroConsulta(const TParametros& P, SqlBinds& Binds);
// The column from the start date and up to the end date, each when its text is given.
QString Periodo(const QString& Coluna, const TParametros& P, SqlBinds& Binds);
// The agency by the kit's rule on these columns; FALSE for an agency outside the user's sectors.
QString CondicaoAgencia(const TParametros& P, SqlBinds& Binds, const QString& Codigo, const QString& Id);
// The CEEM of the issuing agency's pole equal to the typed one, led by " AND "; none when empty.
QString CondicaoCEEM(const TParametros& P, SqlBinds& Binds);

// The agency vouchers' page. PrimeiraVersao: the registration period and the CEEM are the inner
// query's only conditions, so that the outer one lists the unconfirmed ones of type "Internet".
TConsulta ConsultaVoucherALP(const TParametros& P, bool PrimeiraVersao);

// ---- The lists

// A list's field: its name among the ticket lists' shared fields, or a field of its own, with
// what departs from the shared one (0 and null: as that one has it; an empty caption: the
// field's name); Oculto: present but not shown.
struct TCampoLista {
    const char* Nome;
    bool Oculto = false;
    const char* Rotulo = nullptr;
    int Largura = 0;
    int Tamanho = 0;
    TFieldType Tipo = ftUnknown; // a field of the list's own
};
// Creates the list's fields in this order, money shown "#,##0.00".
void CriarCamposLista(const TCampoLista* Campos, std::size_t Quantidade, TKyClientDataSet& Lista);
// The agency vouchers' list, with its CEEM column or without.
void CriarCamposVoucherALP(TKyClientDataSet& Lista, bool ComCEEM);
template <std::size_t N> void CriarCamposLista(const TCampoLista (&Campos)[N], TKyClientDataSet& Lista)
{
    CriarCamposLista(Campos, N, Lista);
}

// The value copied into the list's field as its type reads it; a null money value is 0, a
// missing column leaves the field empty.
void Atribuir(Field& Destino, const Field* Origem);
// A column's text (empty when null or missing) and money (0 when null or missing).
QString Texto(const DataSet& Linha, const char* Coluna);
Currency Dinheiro(const DataSet& Linha, const char* Coluna);
// The fiscal operation of a ticket row: "6357" between two states, "5357" within one.
QString CFOP(const DataSet& Linha);

// Whether the row is a substitution sale's: its situation reads "Substituição" and it carries the
// substitute's paid value (a refund merely named so keeps its own values).
bool LinhaSubstituicao(const DataSet& Linha);
// A substitution sale's row into the list's current record: "Substituição", the paid value as
// the value and as the substitution's, the sale's cash, PIX and card amounts where the row has
// them, nothing cancelled, the negative difference as the money given back, the ticket replaced,
// the sale's payment forms and the replaced ticket's company. Fields the list lacks are skipped.
void CopiarSubstituicao(const DataSet& Linha, TKyClientDataSet& Lista);

} // namespace voucherBPe::sql
