#pragma once

// The BP-e tickets issued from a voucher before the passenger boarded, without widgets: normal BP-e
// tickets with an authorised sale item, reached from an issued voucher, whose document was emitted
// on or before the boarding date at an earlier time of day than the boarding.

#include "DateTime.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosAntecipadoBPe {
    QString Empresa_Codigo{}; // the ticket's company
    QString Agencia_Codigo{}; // the issuing section; when filled the list is not used
    QList<int> Agencias{};    // the issuing sections' ids
    QString UF{};             // the issuing section's state
    TDateTime DataInicial{};  // sale dates; a zero date adds no condition
    TDateTime DataFinal{};
};

// Emissor, Emissor_UF, CEEM_Descricao, DataHoraEmissao, DataHoraEmbarque, Agenciadora, Codigo
// (hidden), Modelo, Serie, Bilhete, ValorPago, Linha_Descricao, Linha_Tipo, Horario_DataSaida,
// Horario_HoraSaida, Horario_Sentido, Itinerario, Categoria, Poltrona, TipoSituacao, ordered by
// emission date-time; Continuar is asked before each row is taken (false keeps those taken).
std::unique_ptr<TKyClientDataSet> CarregarAntecipadoBPe(SqlConnection& Conexao, const TParametrosAntecipadoBPe& P,
                                                        const std::function<bool()>& Continuar = {});
