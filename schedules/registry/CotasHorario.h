#pragma once

// The checks of a schedule's agency quotas, apart from the screen: a seat of a quota, a quota and
// one of its periods. Where reserves of different agencies meet on one seat in overlapping
// periods, or a block meets a prepaid reserve, the rows are handed to Informar, which shows them
// and lets the save go on; the prepaid questions go to Confirmar, whose No abandons the save
// silently. The other periods read here count cancelled ones too (a missing start is 0001-01-01,
// a missing end 9999-12-31, the ends included).

#include "Variant.h"

#include <QString>

#include <functional>

class DataSet;
class Field;
class SqlConnection;

using TInformarCota = std::function<void(DataSet& Linhas, int Largura, int Altura, const QString& Subtitulo)>;
using TConfirmarCota = std::function<bool(const QString& Pergunta)>;

// One period of a quota: the quota it belongs to, its link row (null for a new one) and its dates.
struct TPeriodoCota {
    int HorarioCota_Id = 0;
    Variant Ligacao_Id;
    Variant DataInicial;
    Variant DataFinal;
};

// A seat of the quota HorarioCota_Id (Item_Id null for a new one), in order: in the seat map ("A
// poltrona %d não está disponível no vizo de poltronas."), no driver bed of the schedule ("A
// poltrona %d está reservada para cama de motorista."), once in the quota ("Registro duplicado."),
// the other agencies' reserves on it shown, and with the quota stored as prepaid no zero fare ("A
// poltrona %d está com tarifa zerada. Serviço pré-pago selecionado."). The errors fall on the
// given fields (when not null).
void VerificarPoltronaCota(SqlConnection& Conexao, int Horario_Id, int VizoPoltrona_Id, int HorarioCota_Id,
                           const Variant& Item_Id, int Poltrona, double Tarifa, Field* CampoPoltrona,
                           Field* CampoTarifa, const TInformarCota& Informar);
// "Registro duplicado." when another seat row of the quota holds the seat.
void VerificarPoltronaCotaDuplicada(SqlConnection& Conexao, int HorarioCota_Id, const Variant& Item_Id, int Poltrona,
                                    Field* CampoPoltrona);

// A quota (HorarioCota_Id 0 when not stored yet) with its current period (none: HorarioCota_Id 0
// there) and the edited prepaid flag: a reserve's driver-bed seat while the period has not ended,
// a zero fare of a reserve made prepaid ("A poltrona %d está com a tarifa zerada."), the period's
// overlap, and a block meeting prepaid reserves (the two questions, then the rows shown).
void VerificarCota(SqlConnection& Conexao, int HorarioCota_Id, const TPeriodoCota& Periodo, bool PrePago,
                   const TInformarCota& Informar, const TConfirmarCota& Confirmar);

// A period of a quota, after the common checks of a period: a reserve's driver-bed seat while the
// period has not ended, the overlap, and the other reserves on its seats in the period shown.
void VerificarVigenciaCota(SqlConnection& Conexao, const TPeriodoCota& Periodo, const TInformarCota& Informar);

// The quota with its periods (their shared rows and cancellations) and its seats, in the caller's
// transaction when one is open.
void ExcluirDependentesCota(SqlConnection& Conexao, int HorarioCota_Id);
