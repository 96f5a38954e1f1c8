#pragma once

// The first version of the voucher and BP-e statement, widget-free: four result lists filled by
// ten loads (the vouchers sold, their refund fines and the substitutions into vouchers; the
// agency vouchers; the voucher cancellations, refunds and substitutions with money to give back;
// the BP-e sold, refunded and substituted with money received), each load's statement built on
// the current version's fragments (DemoVoucherBPeSql.h), and the copy of its rows into the list
// with the card operator and partner-company rule and the CFOP. The form is uDemoVoucherBPe.h.

#include "DemoVoucherBPe.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class DataSet;
class TKyClientDataSet;

namespace voucherBPev1 {

using voucherBPe::TConsulta;
using voucherBPe::TParametros;

// The result pages, in wizard order.
enum class TPagina { Voucher, VoucherALP, Reembolso, BPe };
inline constexpr TPagina STodasPaginas[] = {TPagina::Voucher, TPagina::VoucherALP, TPagina::Reembolso, TPagina::BPe};

// The loads, in the order their pages run them.
enum class TCarga {
    Voucher,             // voucher sales
    VoucherMulta,        // voucher refund fines
    VoucherSubstituicao, // substitutions into a voucher
    VoucherALP,          // agency vouchers
    ReembolsoCancelamento,
    ReembolsoDevolucao,
    ReembolsoSubstituicao, // substitutions with money to give back
    BPe,
    BPeDevolucao,
    BPeSubstituicao // substitutions of a BP-e that brought money
};
// The page's loads in order (the refund page's three run under one wait window).
std::vector<TCarga> Cargas(TPagina Pagina);
TPagina PaginaDaCarga(TCarga Carga);

// The load's statement and wait text. The loads that pass the dates as parameters raise the
// platform's invalid-date error for an empty or wrong date text.
TConsulta Consulta(TCarga Carga, const TParametros& P);

// The list's fields, created empty once.
void CriarCampos(TPagina Pagina, TKyClientDataSet& Lista);
QString NomePagina(TPagina Pagina); // the suffix: "Voucher", "VoucherALP", ...
const QStringList& CamposSomados(TPagina Pagina);
QString CampoContado(TPagina Pagina);

// The card operator and the partner platform's company of a voucher or refund row. The parameter
// "AgencaEmpresaOrvita" is read once per agency and each state's operator once per kind within
// one rule, so that a load asks the database once per agency, not per row; the parameter not
// configured raises "Parametro não configurado: %s" from the first row that asks.
class TRegraOperadora {
public:
    // Whether the parameter reads yes for the agency code.
    std::function<bool(const QString& Agencia)> EmpresaOrvita;
    // The state's card operator of the kind ("Orvita", "Web", "Agência"); empty when it has none.
    std::function<QString(const QString& Tipo, const QString& UF)> Operadora;

    // The rule over the row: the agency code is the first four characters of Emissor. Empresa is
    // replaced for a partner agency; Operadora filled as the rule says.
    void Aplicar(TCarga Carga, const QString& Emissor, const QString& UF, bool Cartao, QString& Empresa,
                 QString& Operadora);

private:
    bool orvita(const QString& Agencia);
    QString operadora(const QString& Tipo, const QString& UF);
    QHash<QString, bool> m_orvita;
    QHash<QString, QString> m_operadoras;
};
// The rule on the main connection: the parameter through TParametro, the operators through
// TDM::ConsultarUFOperadora.
TRegraOperadora RegraOperadoraDoSistema();

// Appends the load's row to its page's list as the load maps it.
void AnexarLinha(TCarga Carga, const DataSet& Linha, TKyClientDataSet& Lista, TRegraOperadora& Regra);

} // namespace voucherBPev1
