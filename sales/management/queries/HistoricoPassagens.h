#pragma once

// The history query of "Consultar históricos da passagem": the tickets of one issuing agency sold in a
// month whose history records one kind of after-sale operation in that month, optionally by one agent
// and of one ticket type; and the 80-column text listing of the result. Widget-free: the screen
// gives the parameters and shows the result and the print's preview.

#include "DateTime.h"
#include "Params.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class DataSet;
class SqlConnection;
class TextJob;
class TKyZReadOnlyQuery;

// The options of the operation kind, in their order, and the words each finds in the history text.
const QStringList& OpcoesHistoricoPassagens();
QString MarcadorHistoricoPassagens(int Opcao);
// "Janeiro" ... "Dezembro".
const QStringList& MesesHistoricoPassagens();

struct TParametrosHistoricoPassagens {
    QString AgenciaEmitente_Codigo;
    QString AgenciaEmitente_Nome;
    int Mes = 1; // 1 to 12
    int Ano = 2000;
    int Opcao = 1; // index into OpcoesHistoricoPassagens()
    QString Agente_Codigo;
    // The agent's name as the screen shows it: the history texts name the agent so.
    QString Agente_Nome;
    QString TipoBilhete_Codigo;
};

// The statement and its values (the operation words, the month text and the agent's name bound as
// patterns that take them literally).
struct TSqlHistoricoPassagens {
    QString Sql;
    SqlBinds Binds;
};
TSqlHistoricoPassagens SqlHistoricoPassagens(const TParametrosHistoricoPassagens& Parametros);
// Runs it, its values written in as literals, with the result's captions, widths and formats.
std::unique_ptr<TKyZReadOnlyQuery> AbrirHistoricoPassagens(SqlConnection& Conexao,
                                                           const TParametrosHistoricoPassagens& Parametros);

// The listing of the rows of Resultado (its first row on again after), headed by the company name,
// the moment Agora and the parameters; open and finished.
void MontarImpressaoHistoricoPassagens(TextJob& Job, DataSet& Resultado,
                                       const TParametrosHistoricoPassagens& Parametros,
                                       const QString& NomeEmpresaSistema, const QDateTime& Agora);
