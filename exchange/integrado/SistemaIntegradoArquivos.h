#pragma once

// The four fixed-width files of the regional integrated ticketing system, apart from their screen:
// all sections, the road lines, the timetables of the system's lines valid on a day, and the
// tickets sold on those lines in a period. Fields are separated by one blank; the file's bytes are
// Windows-1252 with CR LF after every line (ArquivoIntercambio.h).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

namespace sistemaIntegrado {

constexpr int TamanhoSeccionamento = 58;
constexpr int TamanhoLinha = 30;
constexpr int TamanhoHorario = 47;
constexpr int TamanhoBilhete = 120;

extern const QString SArquivoSeccionamentos; // "Seccionamento.txt"
extern const QString SArquivoLinhas;         // "Linhas.txt"
extern const QString SArquivoHorarios;       // "Horarios.txt"
extern const QString SValoresNaoCabem;

// The system the files are for and the company the screen proposes: the settings
// "SistemaIntegradoArquivo" and "SistemaIntegradoArquivoEmpresa", 15 and "00053" when missing.
struct TConfiguracaoArquivos {
    int SistemaIntegrado_Id = 15;
    QString Empresa_Codigo = QStringLiteral("00053");
};
TConfiguracaoArquivos CarregarConfiguracaoArquivos(SqlConnection& Conexao);

// Every section ordered by code.
QStringList LinhasSeccionamentos(SqlConnection& Conexao);
// Every road line ordered by id.
QStringList LinhasLinhas(SqlConnection& Conexao);
// The schedules of the system's lines whose weekly frequency is valid on Hoje, ordered by id. A
// line or company code that is not a number raises a Portuguese error naming the schedule.
QStringList LinhasHorarios(SqlConnection& Conexao, int SistemaIntegrado_Id, const QDate& Hoje);

struct TFiltroBilhetes {
    int SistemaIntegrado_Id = 15;
    QDate DataInicial = {};
    QDate DataFinal = {};
    // Both optional: the line's five digits, the issuing agency's four.
    QString Linha_Codigo = {};
    QString Agencia_Codigo = {};
};
// The ticket rows' fields in their order, created empty.
void CriarDadosBilhetes(TKyClientDataSet& Dados);
// The tickets of the filter into Dados (recreated), ordered by ticket id; the count.
int CarregarBilhetes(SqlConnection& Conexao, const TFiltroBilhetes& Filtro, TKyClientDataSet& Dados);

// The rows of Dados whose amounts do not fit the file's six digits of cents (negative, above
// 9.999,99), with the ticket's key, the five amounts and the columns at fault; empty when all fit.
// Dados keeps its current row.
void BilhetesQueNaoCabem(DataSet& Dados, TKyClientDataSet& NaoCabem);
// One line per row of Dados from the first, in its order; Dados keeps its current row.
QStringList LinhasBilhetes(DataSet& Dados);
// "Bilhetes_" + the line's five digits (nothing when blank) + "_" + yyyyMMddHHmmss + ".txt". A
// line that is not a line code raises.
QString NomeArquivoBilhetes(const QString& Linha_Codigo, const QDateTime& Momento);

} // namespace sistemaIntegrado
