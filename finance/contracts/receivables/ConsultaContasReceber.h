#pragma once

// The receivables query, apart from its screen: the titles of the filters with each one's amount
// due on the payment day, the list split into ordinary titles and the doubtful group, the totals
// by situation, the selection's totals kept as rows are ticked, the count of bank slips whose
// cancellation is still to go to the bank, the doubtful mark turned over, and the selected rows
// as the remittance writers read them.

#include "Currency.h"
#include "Params.h"
#include "uRemessaBoletos.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <vector>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
struct TKyCampoMemoria;

enum class TSituacaoConsulta { AReceber, Recebidos, Todos };

inline const QString SSeparadorDuvidoso = QStringLiteral("Dúvidoso");
inline const QString SMsgDataPagamentoObrigatoria =
    QStringLiteral("A data para recebimento e cálculo de juros é obrigatória.");

// What the parameters page gives; an empty text, a 0 id or an invalid date does not filter, and
// each period filters only with both dates.
struct TFiltroContasReceber {
    // The title number contains it.
    QString Numero;
    int TipoDocumento_Id = 0;
    // A value of Contrato.TipoContrato; empty for every type.
    QString TipoContrato;
    // The reference day of the interest of open titles.
    QDate DataPagamento;
    QString Responsavel_Codigo;
    int Localidade_Id = 0;
    int Cliente_Id = 0;
    QString Empresa_Codigo;
    int Contrato_Id = 0;
    int Fatura_Id = 0;
    QDate LancamentoInicial, LancamentoFinal;
    QDate VencimentoInicial, VencimentoFinal;
    QDate RecebimentoInicial, RecebimentoFinal;
    TSituacaoConsulta Situacao = TSituacaoConsulta::AReceber;
    bool SoDuvidosos = false;
    // Only bank slips of a cancelled contract or invoice whose cancellation was not sent yet.
    bool SoCancelamentoPendente = false;
    // Days late from which an open title is doubtful.
    int DiasDuvidoso = 0;
    // The user's sections on the responsible section's id (TDM::FiltroSetor), empty for all.
    QString FiltroSetor;
};

// The payment date required and each period in order, raised in that order.
void ConferirFiltroContasReceber(const TFiltroContasReceber& Filtro);

// The statement of the filter (its values appended to Binds): one row per title with the columns
// of the list but Ordem and Selecao, ordered by the number right-aligned, then the due date.
QString SqlContasReceber(const TFiltroContasReceber& Filtro, SqlBinds& Binds);

// The list's fields in their order.
const std::vector<TKyCampoMemoria>& CamposContasReceber();

// The totals without ("Sem juros", sums of Valor) and with interest ("Com juros", sums of Total)
// in the columns "Vencidas" (or "À Receber" with Situação "Todos"), "À vencer" (or "Recebidos"),
// "Todas" and "Selecionadas".
enum TColunaTotal { ctPrimeira, ctSegunda, ctTodas, ctSelecionadas };
struct TTotaisContasReceber {
    std::array<Currency, 4> SemJuros{};
    std::array<Currency, 4> ComJuros{};
    // Bank slips whose cancellation is still to go to the bank.
    int Cancelamentos = 0;
    // The titles the statement found (with "Só os dúvidosos" also those left out of the list).
    int Registros = 0;
};

// The label of the bank-slip legend for that count.
QString TextoCancelamentoPendente(int Cancelamentos);
// The captions of the first two total columns for the situation.
std::array<QString, 2> RotulosTotais(TSituacaoConsulta Situacao);

// An open title past its due date plus grace on the payment day.
bool TituloVencido(QDate DataVencimento, int Carencia, QDate DataRecebimento, QDate DataPagamento);

// Runs the statement and fills the list (emptied first, every row unselected): with Situação "À
// Receber" the ordinary titles, then a separator row "Dúvidoso" and the doubtful group (with "Só
// os dúvidosos" the doubtful titles alone, without a separator); otherwise every title in one
// group. Returns the totals of the titles listed, the selection at 0.
TTotaisContasReceber CarregarContasReceber(SqlConnection& Conexao, const TFiltroContasReceber& Filtro,
                                           TKyClientDataSet& Lista);

// The selection's totals: one row ticked or unticked, and every selected row counted over.
void AlterarSelecionadas(TTotaisContasReceber& Totais, bool Selecionado, Currency Valor, Currency Total);
void RecontarSelecionadas(TTotaisContasReceber& Totais, DataSet& Lista);

// The ids and the total with interest that "Receber" takes: the current row alone when it is
// selected and paid (its receipt is shown), otherwise every selected row. The current row stays.
struct TTitulosReceber {
    QList<int> Ids;
    Currency Total;
    bool Consulta = false;
};
TTitulosReceber TitulosParaReceber(DataSet& Lista);

// The ids of the selected title rows, in list order.
QList<int> TitulosSelecionados(DataSet& Lista);
// The selected title rows as the remittance writers read them, in list order.
QList<TTituloRemessa> TitulosRemessa(DataSet& Lista);

// The doubtful mark of every selected title row turned over as the list shows it (a doubtful row
// gets 0, another 1), one statement per title; a title doubtful by its days late alone stays in
// the doubtful group. Returns the titles changed.
int AlternarDuvidoso(SqlConnection& Conexao, DataSet& Lista);
