#pragma once

// The voucher and BP-e statement, widget-free: the eight result lists' fields, the common ticket
// filter, each page's statements (the ticket values and the payment-form split written once as
// SQL fragments every page composes) and the copy of a statement row into its list. Every value
// reaches the SQL bound. The form (uDemoVoucherBPev2.h) runs each statement through the kit's
// loader and shows the list.

#include "Params.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class DataSet;
class TKyClientDataSet;

namespace voucherBPe {

// The result pages, in wizard order.
enum class TPagina {
    Voucher,
    VoucherALP,
    VoucherServicos,
    Reembolso,
    BPe,
    ReembolsoFiscal,
    NotaFiscal,
    TaxaAdministrativa
};
inline constexpr TPagina STodasPaginas[] = {
    TPagina::Voucher, TPagina::VoucherALP,      TPagina::VoucherServicos, TPagina::Reembolso,
    TPagina::BPe,     TPagina::ReembolsoFiscal, TPagina::NotaFiscal,      TPagina::TaxaAdministrativa};

// What the parameter page holds: the codes as typed, the agency list's ids (used only while the
// agency code is empty) and the date texts as the pickers show them ("dd/mm/yyyy", empty allowed).
struct TParametros {
    QString Empresa, Agencia, UF;
    QList<int> Agencias;
    QString DataInicial, DataFinal;
    // The typed agency lies outside the sectors of a user kept to his own: nothing is listed.
    bool AgenciaForaDoSetor = false;
    // The CEEM of the issuing agency's pole (the first version's parameter).
    std::optional<int> CEEM = {};
};

// The common ticket filter: company, agency (code, else the list), state and the sale dates, each
// present only when given, led by " AND "; empty when none. A date text that is not empty must
// be a date.
QString MontarFiltroPassagem(const TParametros& P, SqlBinds& Binds);
// The filter of the administrative-fee page, on that statement's own columns.
QString MontarFiltroTaxaAdministrativa(const TParametros& P, SqlBinds& Binds);

// One statement of a page, with its wait text. Which of the page's statements it is (0: the
// cancellations of a refund page, 1: its refunds) decides the row copy.
struct TConsulta {
    QString Texto;
    QString Sql;
    SqlBinds Binds;
    int Parte = 0;
};
// The page's statements in the order they fill its list. The pages that pass the dates as
// parameters raise the platform's invalid-date error for an empty or wrong date text.
std::vector<TConsulta> Consultas(TPagina Pagina, const TParametros& P);

// The list's fields of the page, created empty once; "Data Baixa SCD" is shown only with
// HabilitaDevolucaoSCD.
void CriarCampos(TPagina Pagina, TKyClientDataSet& Lista, bool HabilitaDevolucaoSCD);
// The page's list: its name, and the columns summed in its footer and the one counted.
QString NomeLista(TPagina Pagina);
QString NomePagina(TPagina Pagina);
const QStringList& CamposSomados(TPagina Pagina);
QString CampoContado(TPagina Pagina);

// Appends the statement row to the list, as the page maps it (a refunded voucher's fiscal row
// without its fiscal ticket is left out); whether a row was appended.
bool AnexarLinha(TPagina Pagina, int Parte, const DataSet& Linha, TKyClientDataSet& Lista);

} // namespace voucherBPe
