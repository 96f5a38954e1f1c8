#pragma once

// The other-revenue file of the bus back-office system: one line of 239 characters per revenue or
// expense that is not a ticket sale. No widgets here.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

namespace globus {

constexpr int TamanhoRegistroOutrasReceitas = 239;

// The working table's fields in their order and sizes, kept in the order rows are appended.
void CriarDadosOutrasReceitas(TKyClientDataSet& Dados);

// The six sources of the period, company and (when not empty) agency appended in order into Dados
// (created afresh): rebooking fines, refund fines, excess baggage, travel insurance, agency
// occurrences and the agency commission balance of each day. The number of rows.
int CarregarOutrasReceitas(SqlConnection& Conexao, const QString& EmpresaCodigo, const QString& AgenciaEmitente,
                           const QDate& DataInicial, const QDate& DataFinal, TKyClientDataSet& Dados);

// One line per row from the first; the count written. No rows raises "Nenhum registro ...".
int GerarRegistroOutrasReceitas(DataSet& Dados, QStringList& Linhas);
QString RegistroOutrasReceitas(DataSet& Dados);

// The peer's payment type of a payment description ("dinheiro" "01", ...), or an empty text.
QString TipoPagamentoGlobus(const QString& Descricao);

struct TPagamentoRateio {
    QString Valor;
    QString Tipo;
};
// The payments of a ticket's breakdown ({"Pagamento":[{"Valor","Tipo"}...]}); empty or not JSON
// gives none. A value other than an object, a "Pagamento" that is not an array, or an element
// without its members raises a Portuguese error naming Bilhete.
std::vector<TPagamentoRateio> LerRateioPagamento(const QString& Texto, const QString& Bilhete);

} // namespace globus
