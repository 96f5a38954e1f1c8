#pragma once

// What the two log screens read, apart from the screens: the events of the system log under the
// conditions given, and the personal-data access log of a period with its persons, users, sections
// and the sections' CEEMs (the report's agency list is ListaAgencias.h).

#include "DateTime.h"
#include "ListaAgencias.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;
struct TFiltroSeccionamentos;

// ---- The system log ----

struct TFiltroLogSistema {
    QString Sistema{};
    QString Operacao{};
    // Found anywhere in the text, taken literally ("%", "_" and "!" included).
    QString TextoContendo{};
    // The section of the user's own record, and that section's administrative section.
    QString Seccionamento_Codigo{};
    QString SeccionamentoAdm_Codigo{};
    // A zero date is none: the initial one then counts as the earliest date.
    TDateTime DataInicial{};
    TDateTime DataFinal{};
};

// A period of the system log: both dates empty, or the final before the initial (an empty one
// counting as the earliest date), is invalid.
bool PeriodoLogSistemaValido(TDateTime DataInicial, TDateTime DataFinal);
// The distinct values of the log's column (Sistema or Operacao), after a blank entry.
QStringList ValoresLogSistema(SqlConnection& Conexao, const QString& Coluna);
std::unique_ptr<TKyZReadOnlyQuery> BuscarLogSistema(SqlConnection& Conexao, const TFiltroLogSistema& Filtro);
// The text as a LIKE pattern that finds it anywhere, with "!" as the escape character.
QString PadraoContendo(const QString& Texto);

// ---- The personal-data access log ----

// The lists of the report: the systems and operations that write the log, each after a blank.
const QStringList& SistemasLogLGPD();
const QStringList& OperacoesLogLGPD();

// The report's period: the final date before the initial one (an empty date counting as the
// earliest) is invalid; otherwise both dates are needed.
enum class TPeriodoLogLGPD { Valido, Invalido, Insuficiente };
TPeriodoLogLGPD VerificarPeriodoLogLGPD(TDateTime DataInicial, TDateTime DataFinal);

struct TFiltroLogLGPD {
    int Pessoa_Id = 0;
    QString Sistema{};
    QString Operacao{};
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // The sections the report is limited to; none: every section.
    QList<int> Seccionamentos{};
};

// The rows of the period (from the initial day to the end of the final one), oldest first; a
// section on several poles comes once per pole with that pole's CEEM.
QString SqlLogLGPD(const TFiltroLogLGPD& Filtro);
std::unique_ptr<TKyZReadOnlyQuery> BuscarLogLGPD(SqlConnection& Conexao, const TFiltroLogLGPD& Filtro);
// The report's result in memory: the rows with their captions and widths, texts cut to them.
std::unique_ptr<TKyClientDataSet> ResultadoLogLGPD(DataSet& Linhas);
