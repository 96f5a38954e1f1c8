#pragma once

// The legacy ticket record's shared codes, as every writer and reader of tickets uses them: the
// padded key and the seat text (ChavePassagem.h of the shell), the direction code, the ticket-type
// labels, the situations and the gratuity counts of a departure.

#include "ChavePassagem.h"
#include "Params.h"
#include "DateTime.h"

#include <QString>

class SqlConnection;

namespace passagemLegado {

// "1" for "Ida", "2" for anything else.
QString SentidoCodigo(const QString& Sentido);

// The label printed for a ticket-type code where the type registry is not read; "Desconhecido"
// for a code outside the table. A few codes have a second label that some readers print.
QString TipoBilheteDescricao(const QString& Codigo);
QString TipoBilheteDescricaoAlternativa(const QString& Codigo);
// The voucher statement's label of the same table: the codes up to "19" and "26", the elderly
// ticket "Idoso parcial" when paid (Pago: a fare above 0) and "Idoso gratuito" when free; and the
// same as a SQL expression over the ticket row Alias (its TipoBilh and Tarifa).
QString TipoBilheteDescricaoVoucher(const QString& Codigo, bool Pago);
QString SqlTipoBilheteDescricaoVoucher(const QString& Alias);

// Situations of a ticket (SitBilh).
inline const QString SituacaoNormal = QStringLiteral("N");
inline const QString SituacaoSubstituida = QStringLiteral("S");
inline const QString SituacaoCancelada = QStringLiteral("C");
inline const QString SituacaoDevolvida = QStringLiteral("D");
inline const QString SituacaoEmitida = QStringLiteral("E");
// A cancelled or returned ticket can never be confirmed or marked again.
bool SituacaoEncerrada(const QString& SitBilh);

// A ticket that holds its seat on the departure: valid, with a boarding date and a seat. The seat
// is compared as text, so a ticket without one (NULL or empty) is left out without a conversion.
QString SqlPassagemMarcada(const QString& Alias);

// The gratuity counts of the tickets under Alias, as select-list columns: QtdDeficiente ("06",
// free), QtdJovem ("10", free), QtdJovemParcial ("10", paid), QtdIdoso ("11", free),
// QtdIdosoParcial ("11", paid), QtdMilitar ("16" or "26", free), QtdEstudanteParcial ("18", paid).
// Only for rows that also pass SqlPassagemMarcada.
QString SqlGratuidadesColunas(const QString& Alias);

// One row of those counts for a departure: line code, direction code and the departure date and
// time at its first stop, bound as :CodLin, :Sentido, :Saida and :HorInic. Sentido is the
// schedules' "Ida"/"Volta" here and below.
QString SqlGratuidadesPartida();
SqlBinds GratuidadesPartidaBinds(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataHoraSaida);

struct TGratuidades {
    int Deficiente = 0;
    int Jovem = 0;
    int JovemParcial = 0;
    int Idoso = 0;
    int IdosoParcial = 0;
    int Militar = 0;
    int EstudanteParcial = 0;
};
TGratuidades Gratuidades(SqlConnection& Conexao, const QString& Linha_Codigo, const QString& Sentido,
                         TDateTime DataHoraSaida);

} // namespace passagemLegado
