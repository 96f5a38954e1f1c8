#pragma once

// The stored XML of the BP-e documents of an issuer and period written into a folder tree without
// widgets: <folder>/<CNPJ as stored>/<IBGE state code>/<class>/<access key>.xml. By emission date
// the cancellations (in or out of their emission month) and then the authorised documents, those
// without boarding, seat changes and substitutions (in or out of the month of the document they
// replace); by boarding date every document under its situation.

#include "DateTime.h"
#include "DemonstrativoBPe.h"

#include <QString>
#include <QStringList>

#include <functional>

class SqlConnection;

struct TParametrosXmlBPe {
    TPeriodoBPe Periodo = TPeriodoBPe::Emissao;
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    QString ChaveAcesso{}; // empty: every key
    QString CNPJ{};        // digits
    QString UFSigla{};     // the issuer's state, empty: any
    QString Pasta{};       // the target folder
};

// The checks of "&Gerar", in order: both dates ("O campo '%s' não pode ficar em branco."), start
// not after end ("Período inválido."), CNPJ filled and valid ("Número de CNPJ inválido: %s"), UF
// chosen. The first that fails, with the control it concerns ("DataInicial", "DataFinal", "CNPJ", "UF").
std::optional<TFalhaDemoBPe> ConferirXmlBPe(const TParametrosXmlBPe& P);

struct TResultadoXmlBPe {
    int Arquivos = 0;
    // One message per row whose CNPJ, state code or key is not of digits of its size: not written.
    QStringList Ignorados;
};

// Each step reads its rows, then calls Progresso(caption, row, rows) before each row; false stops
// the whole export silently (EAbort), leaving what was written. A step that finds nothing is passed
// over; both finding nothing raises "Nenhum registro disponível para esta operação.". A folder that
// cannot be made raises its message, a boarding-date row of no known situation "O XML não possuí
// uma classificação para o campo Situação". Each file is written aside, checked whole on the disk
// and moved into place, with the stored text's bytes as they are; one the disk refuses raises its
// message and leaves the copy it was to replace. However the export ends, the files written whole
// before take their names.
TResultadoXmlBPe ExportarXmlBPe(SqlConnection& Conexao, const TParametrosXmlBPe& P,
                                const std::function<bool(const QString& Etapa, int Linha, int Linhas)>& Progresso = {});
