#pragma once

// The ticket-office file of the bus back-office system: one fixed-width line of 1,671 characters
// per ticket event, written from the working table the derivation fills. No widgets here.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

namespace globus {

constexpr int TamanhoRegistroBilheteria = 1671;

extern const QString SNenhumRegistro;

// The working table's fields in their order, sizes and captions, created empty and indexed on
// sale date, sale time, ticket number and rank (an empty value first).
void CriarDadosBilheteria(TKyClientDataSet& Dados);

// Fiscal printer serial -> four-digit box, as the operator keeps it in GlobusImpressoraFiscal.
QHash<QString, QString> CarregarCaixasImpressoras(SqlConnection& Conexao);

// One line per row from the first row in index order, appended to Linhas; the count written.
// No rows raises SNenhumRegistro and appends nothing.
int GerarRegistroBilheteria(DataSet& Dados, QStringList& Linhas, const QHash<QString, QString>& Caixas);

// The file's bytes of those lines (ArquivoGlobus of them), each record written straight into them;
// Registros the count. No rows raises SNenhumRegistro.
QByteArray ArquivoBilheteria(DataSet& Dados, const QHash<QString, QString>& Caixas, int& Registros);

// The line of the current row.
QString RegistroBilheteria(DataSet& Dados, const QHash<QString, QString>& Caixas);

// The type letter of the current row, or an empty text.
QString TipoBilheteGlobus(DataSet& Dados);
// "C" for a cancelled or refunded ticket, else one blank.
QString SituacaoBilheteGlobus(DataSet& Dados);

// The file's bytes: every line in Windows-1252, one byte a character, CR LF after each (the last
// too), no byte-order mark.
QByteArray ArquivoGlobus(const QStringList& Linhas);

// Texto without every occurrence of Parte; an empty Parte removes every "|", ";", "-" and "/".
QString RemoverCaracteres(const QString& Texto, const QString& Parte = QString());
// Texto without its leading zeros, keeping always the last character.
QString RemoverZerosEsquerda(const QString& Texto);
// Every control character (CR, LF, TAB, ...) as a blank, so no text breaks the fixed width.
QString SemControle(const QString& Texto);

} // namespace globus

namespace globus {

// "<company>_<yyyymmdd_hhnnss>_Bilheteria.txt" (or "_OutrasReceitas.txt") written aside and moved
// into Pasta; the company code must be digits only and the name stays inside the folder. The
// path written; raises a Portuguese error when the file cannot be written.
QString GravarArquivoGlobus(const QString& Pasta, const QString& Empresa_Codigo, bool Bilheteria,
                            const QDateTime& Momento, const QStringList& Linhas);
// The same with the file's bytes made already.
QString GravarArquivoGlobus(const QString& Pasta, const QString& Empresa_Codigo, bool Bilheteria,
                            const QDateTime& Momento, const QByteArray& Bytes);

} // namespace globus
