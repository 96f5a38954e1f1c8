#pragma once

// The rules of typed RMDs without their screen: what a typed last number or situation becomes,
// the range of a ticket number, the history of a typed RMD, its delete with its ranges, and the
// parameters of the two stored reports that print typed RMDs.

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;
class TRSClientZeos;
struct TRelRmd;

// The stored reports: one typed RMD, and the typed RMDs of a period.
constexpr int RelatorioRmdTmp = 69;
constexpr int RelatorioVariosRmdTmp = 110;

// "+9" after a first number 1000 is 1009 (the digits of the text added to the first number);
// any other text stays as typed.
QString FinalRmdTmp(const QString& Texto, qint64 Inicial);
// "Normal", "N", "1" and "Cancelado", "C", "0" (case ignored) to the stored value; empty stays
// empty; anything else "Valor inválido no campo '%s'" with the label.
QString SituacaoRmdTmp(const QString& Texto, const QString& Rotulo);
// The first range of the typed RMD holding the number (its item id), 0 when none does or the
// text is no number.
int ItemComPassagemRmdTmp(SqlConnection& Conexao, int RmdTmp_Id, const QString& Numero);
// The audit rows of the typed RMD with their users' names, by date and time.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoRmdTmp(SqlConnection& Conexao, int RmdTmp_Id);
// Its ranges, inside the caller's transaction, the typed RMD locked first.
void ExcluirItensRmdTmp(SqlConnection& Conexao, int RmdTmp_Id);

// Report 69 for one typed RMD.
void DefinirRelRmdTmp(TRSClientZeos& Relatorio, int RmdTmp_Id);
// Report 110 over the options of the print dialog: both dates always, the state, the one line
// type (none for "Estadual/Federal"), the agency and the company when given, and whether the
// totals print.
void DefinirRelVariosRmdTmp(TRSClientZeos& Relatorio, const TRelRmd& Opcoes, bool MostrarTotal);
