#pragma once

// "RMD - Resumo do Movimento Diário" printed straight from the legacy ticket record, without its
// form: one company's tickets sold at one agency over a range of days, per line type the ranges
// of consecutive numbers of each model and series with their values and ICMS, subtotals, totals
// and the requisitioned tickets; for an agency registered for RMD the tickets taken are stamped
// with the RMD's model, series and number, all in one transaction once the ranges stand.

#include "DateTime.h"
#include "FechamentoCaixaAgente.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class SqlConnection;
class TextJob;

struct TRmdPassagens {
    QString Empresa;
    QString EmpresaNome;
    QString Agencia;
    QString AgenciaNome;
    int ValorContabil = 100; // percent of the value that is taxed on state and federal lines
    TDateTime DataInicial;
    TDateTime DataFinal;
    bool Municipal = true;
    bool Estadual = true;
    bool Federal = true;
    QStringList Tipos; // the checked RMD types as listed: "code - description"
    bool VendaTelefone = false;
    bool ListaPasTmp = false;
    // An agency registered for RMD: its tickets are stamped with the typed model, series and number.
    bool Registrada = false;
    QString Modelo;
    QString Serie;
    QString Numero;
    QDateTime Emissao;
    // The stretch filter: states and agencies exempt from it, and the two groups of section codes
    // between which a ticket is left out (the installation's values, compared by containment).
    QString UFsIsentas = QStringLiteral("MS;PR;SP;SC;RS;GO;DF");
    QString AgenciasIsentas = QStringLiteral("0346;3462");
    QString GrupoA = QStringLiteral("0234:0402:0233:0824:0235:5549;0962:0823:0822:0821:0820");
    QString GrupoB = QStringLiteral("0476:0474:0348:0582:0349:3462:0346");
};

struct TRmdImpresso {
    QString Numero; // the number in the header (for an unregistered agency, the first stamped one)
    int Passagens = 0;
    int Carimbadas = 0;
};

// The locality of a section (its name) by code; each code read once per run.
std::function<QString(const QString&)> LocalidadesDoBanco(SqlConnection& Conexao);

// Checks the types, reads and walks the tickets, stamps them, opens the job and prints the
// summary, then writes the log entry through Registrar. Continuar false (the user's Cancel)
// abandons the job with EAbort before anything is stamped or after the stamps, while printing;
// a duplicate number raises "Passagem duplicada no banco de dados." and stamps nothing.
TRmdImpresso ImprimirRmdPassagens(SqlConnection& Conexao, const TRmdPassagens& Param, TextJob& Job,
                                  const std::function<QString(const QString&)>& Localidade,
                                  const std::function<void(const QString& Texto)>& Registrar,
                                  const std::function<bool()>& Continuar = {});
