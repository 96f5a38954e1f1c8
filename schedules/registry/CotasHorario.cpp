/*
 * Validates the seats, fares and periods of a schedule's quotas against the database and deletes a
 * quota's dependent rows. A broken rule raises an error, while a clash with other reserves is only
 * listed through Informar, after confirmation in the prepaid cases. The seat check compares the
 * quota's stored periods, whereas the quota and period checks take the edited dates from
 * TPeriodoCota and share the helper queries. Missing dates travel as nulls, which the SQL replaces
 * with the far ends of the calendar. A quota id of 0 means there are no stored rows to test.
 */
#include "CotasHorario.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "Vigencias.h"
#include "VigenciasHorario.h"

namespace {

const QString SReserva = QStringLiteral("Reserva");
const QString SBloqueio = QStringLiteral("Bloqueio");
const QString SCamaMotorista = QStringLiteral("A poltrona %d está reservada para cama de motorista.");
const QString SPoltronasReservadas = QStringLiteral("As poltronas abaixo estão reservadas.");

// Turns an unassigned Variant into an explicit null, so that IFNULL and <=> in the queries receive
// a real NULL for a missing date or id.
Variant OuNulo(const Variant& v)
{
    return v.isNullOrUnassigned() ? Variant::null() : v;
}

// The other quota's period overlaps the given dates, the ends included.
const char* const SSobrepoe =
    " AND IFNULL(OutraVigencia.DataInicial, '0001-01-01') <= IFNULL(:DataFinal, '9999-12-31')"
    " AND IFNULL(OutraVigencia.DataFinal, '9999-12-31') >= IFNULL(:DataInicial, '0001-01-01')";

// The seats of this quota that other reserve quotas of the schedule hold in a period overlapping
// the given one, with the other agency and period; the columns as the list shows them.
std::unique_ptr<TKyZReadOnlyQuery> PoltronasDeOutrasReservas(SqlConnection& c, int HorarioCota_Id,
                                                             const QString& TipoEsta, bool SoPrePagas,
                                                             const Variant& DataInicial, const Variant& DataFinal)
{
    // Two periods overlap when each starts no later than the other ends: days 1 to 10 and days 10
    // to 20 meet on day 10, while days 11 to 20 do not. EstaCota contributes its stored seats, and
    // TipoEsta makes the result empty when the quota is of another type. A seat appears once for
    // each overlapping period of each other reserve.
    auto q = KyOpenQuery(
        c,
        QStringLiteral(
            "SELECT OutraCotaItem.Poltrona, OutraAgencia.Codigo, OutraAgencia.Nome,"
            " OutraVigencia.DataInicial, OutraVigencia.DataFinal,"
            " OutraCota.PrePago AS OutraCota_PrePago, EstaCota.PrePago AS EstaCota_PrePago"
            " FROM HorarioCota AS EstaCota"
            " JOIN HorarioCotaItem AS EstaCotaItem ON EstaCotaItem.HorarioCota_Id = EstaCota.Id"
            " JOIN HorarioCota AS OutraCota ON OutraCota.Horario_Id = EstaCota.Horario_Id"
            " AND OutraCota.Id <> EstaCota.Id AND OutraCota.Tipo = :Reserva"
            " JOIN HorarioCotaItem AS OutraCotaItem ON OutraCotaItem.HorarioCota_Id = OutraCota.Id"
            " AND OutraCotaItem.Poltrona = EstaCotaItem.Poltrona"
            " JOIN HorarioCotaVigencia AS OutraCotaVigencia ON OutraCotaVigencia.HorarioCota_Id = OutraCota.Id"
            " JOIN Vigencia AS OutraVigencia ON OutraVigencia.Id = OutraCotaVigencia.Vigencia_Id"
            " JOIN Seccionamento AS OutraAgencia ON OutraAgencia.Id = OutraCota.Seccionamento_Id_Agencia"
            " WHERE EstaCota.Id = :HorarioCota_Id AND EstaCota.Tipo = :TipoEsta%1%2"
            " ORDER BY OutraCotaItem.Poltrona, OutraAgencia.Codigo, OutraVigencia.DataInicial")
            .arg(SoPrePagas ? QStringLiteral(" AND (EstaCota.PrePago = 1 OR OutraCota.PrePago = 1)") : QString(),
                 QLatin1String(SSobrepoe)),
        {{"Reserva", SReserva},
         {"HorarioCota_Id", HorarioCota_Id},
         {"TipoEsta", TipoEsta},
         {"DataInicial", OuNulo(DataInicial), ftDate},
         {"DataFinal", OuNulo(DataFinal), ftDate}});
    SetFieldDisplay(*q, QStringLiteral("Poltrona"), QStringLiteral("Poltrona"), 6, QString());
    SetFieldDisplay(*q, QStringLiteral("Codigo"), QStringLiteral("Código"), 6, QString());
    SetFieldDisplay(*q, QStringLiteral("Nome"), QStringLiteral("Nome"), 30, QString());
    SetFieldDisplay(*q, QStringLiteral("DataInicial"), QStringLiteral("Data inicial"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("DataFinal"), QStringLiteral("Data final"), 10, QString());
    // These two flags stay out of the displayed list but remain in the result, because
    // VerificarCota reads them to choose its questions.
    for (const char* oculto : {"OutraCota_PrePago", "EstaCota_PrePago"})
        q->FieldByName(QLatin1String(oculto)).setVisible(false);
    return q;
}

// A seat of a reserve quota that is a driver bed, while the period's end is not past.
void VerificarCamaDaReserva(SqlConnection& c, const TPeriodoCota& p)
{
    // A quota that is not stored yet has no seat rows to compare.
    if (p.HorarioCota_Id == 0)
        return;
    // Only the lowest offending seat is fetched, as one is enough for the message. A null end
    // becomes 9999-12-31 and so counts as not past; a period that ended yesterday yields no row,
    // and one ending today is still checked.
    const Variant poltrona = KyScalar(
        c,
        QStringLiteral("SELECT HorarioCotaItem.Poltrona FROM HorarioCota"
                       " JOIN HorarioCotaItem ON HorarioCotaItem.HorarioCota_Id = HorarioCota.Id"
                       " JOIN HorarioCamaMotorista ON HorarioCamaMotorista.Horario_Id = HorarioCota.Horario_Id"
                       " AND HorarioCamaMotorista.Poltrona = HorarioCotaItem.Poltrona"
                       " WHERE HorarioCota.Id = :HorarioCota_Id AND HorarioCota.Tipo = :Reserva"
                       " AND IFNULL(:DataFinal, '9999-12-31') >= CURRENT_DATE"
                       " ORDER BY HorarioCotaItem.Poltrona LIMIT 1"),
        {{"HorarioCota_Id", p.HorarioCota_Id}, {"Reserva", SReserva}, {"DataFinal", OuNulo(p.DataFinal), ftDate}});
    if (!poltrona.isNullOrUnassigned())
        RaiseErrorFmt(SCamaMotorista, {poltrona});
}

void VerificarSobreposicao(SqlConnection& c, const TPeriodoCota& p)
{
    // The id is tested first, so the overlap lookup runs only for a stored quota.
    if (p.HorarioCota_Id != 0
        && VigenciaSobreposta(c, MembroHorarioCotaVigencia, p.HorarioCota_Id, p.Ligacao_Id, p.DataInicial, p.DataFinal))
        RaiseError(MsgVigenciaSobreposta());
}

} // namespace

void VerificarPoltronaCotaDuplicada(SqlConnection& Conexao, int HorarioCota_Id, const Variant& Item_Id, int Poltrona,
                                    Field* CampoPoltrona)
{
    // The null-safe <=> makes one query serve new and existing seats. For a new seat, 5 <=> NULL
    // is 0 and its negation 1, so every stored row of that seat counts; a plain <> would give NULL
    // and match nothing. For an edited seat with Id 5, its own row is left out.
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM HorarioCotaItem WHERE HorarioCota_Id = :HorarioCota_Id"
                                " AND Poltrona = :Poltrona AND NOT (Id <=> :Id))"),
                 {{"HorarioCota_Id", HorarioCota_Id}, {"Poltrona", Poltrona}, {"Id", OuNulo(Item_Id)}})
            .toInt()
        == 1)
        RaiseFieldError(CampoPoltrona, QStringLiteral("Registro duplicado."));
}

// The checks that can reject the seat itself come before the list of other reserves, so the user
// is not shown clashes for a seat that is not in the map, is a driver bed or is already in the
// quota.
void VerificarPoltronaCota(SqlConnection& Conexao, int Horario_Id, int VizoPoltrona_Id, int HorarioCota_Id,
                           const Variant& Item_Id, int Poltrona, double Tarifa, Field* CampoPoltrona,
                           Field* CampoTarifa, const TInformarCota& Informar)
{
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM VizoPoltronaItem WHERE VizoPoltrona_Id = :VizoPoltrona_Id"
                                " AND Numero = :Poltrona)"),
                 {{"VizoPoltrona_Id", VizoPoltrona_Id}, {"Poltrona", Poltrona}})
            .toInt()
        != 1)
        RaiseFieldErrorFmt(CampoPoltrona, QStringLiteral("A poltrona %d não está disponível no vizo de poltronas."),
                           {Variant(Poltrona)});
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM HorarioCamaMotorista WHERE Horario_Id = :Horario_Id"
                                " AND Poltrona = :Poltrona)"),
                 {{"Horario_Id", Horario_Id}, {"Poltrona", Poltrona}})
            .toInt()
        == 1)
        RaiseFieldErrorFmt(CampoPoltrona, SCamaMotorista, {Variant(Poltrona)});
    VerificarPoltronaCotaDuplicada(Conexao, HorarioCota_Id, Item_Id, Poltrona, CampoPoltrona);

    // The seat is matched through the Poltrona parameter and not through this quota's seat rows,
    // so a seat not saved yet is covered. The dates come from the quota's stored periods, so a
    // quota without periods finds nothing. Several of its periods may overlap the same foreign
    // one, which DISTINCT reduces to one line. Both sides must be of type Reserva.
    auto outras = KyOpenQuery(
        Conexao,
        QStringLiteral(
            "SELECT DISTINCT OutraAgencia.Codigo, OutraAgencia.Nome,"
            " OutraVigencia.DataInicial, OutraVigencia.DataFinal"
            " FROM HorarioCota AS EstaCota"
            " JOIN HorarioCotaVigencia AS EstaCotaVigencia ON EstaCotaVigencia.HorarioCota_Id = EstaCota.Id"
            " JOIN Vigencia AS EstaVigencia ON EstaVigencia.Id = EstaCotaVigencia.Vigencia_Id"
            " JOIN HorarioCota AS OutraCota ON OutraCota.Horario_Id = EstaCota.Horario_Id"
            " AND OutraCota.Id <> EstaCota.Id AND OutraCota.Tipo = :Reserva"
            " JOIN HorarioCotaItem AS OutraCotaItem ON OutraCotaItem.HorarioCota_Id = OutraCota.Id"
            " AND OutraCotaItem.Poltrona = :Poltrona"
            " JOIN HorarioCotaVigencia AS OutraCotaVigencia ON OutraCotaVigencia.HorarioCota_Id = OutraCota.Id"
            " JOIN Vigencia AS OutraVigencia ON OutraVigencia.Id = OutraCotaVigencia.Vigencia_Id"
            " JOIN Seccionamento AS OutraAgencia ON OutraAgencia.Id = OutraCota.Seccionamento_Id_Agencia"
            " WHERE EstaCota.Id = :HorarioCota_Id AND EstaCota.Tipo = :Reserva"
            " AND IFNULL(OutraVigencia.DataInicial, '0001-01-01') <= IFNULL(EstaVigencia.DataFinal, '9999-12-31')"
            " AND IFNULL(OutraVigencia.DataFinal, '9999-12-31') >= IFNULL(EstaVigencia.DataInicial, '0001-01-01')"
            " ORDER BY OutraAgencia.Codigo, OutraVigencia.DataInicial"),
        {{"Reserva", SReserva}, {"Poltrona", Poltrona}, {"HorarioCota_Id", HorarioCota_Id}});
    if (!outras->IsEmpty()) {
        SetFieldDisplay(*outras, QStringLiteral("Codigo"), QStringLiteral("Código"), 6, QString());
        SetFieldDisplay(*outras, QStringLiteral("Nome"), QStringLiteral("Nome"), 30, QString());
        SetFieldDisplay(*outras, QStringLiteral("DataInicial"), QStringLiteral("Data inicial"), 10, QString());
        SetFieldDisplay(*outras, QStringLiteral("DataFinal"), QStringLiteral("Data final"), 10, QString());
        // The list is information only: after it is shown, or when no callback was given, the
        // checks carry on.
        if (Informar)
            Informar(*outras, 400, 300,
                     Format(QStringLiteral("A poltrona %d já está reservada."), {Variant(Poltrona)}));
    }

    // The stored prepaid flag is queried only for a zero fare. Fare 0 with PrePago 1 is refused,
    // while fare 0 with PrePago 0 passes.
    if (Tarifa == 0
        && KyScalar(Conexao, QStringLiteral("SELECT PrePago FROM HorarioCota WHERE Id = :Id"), {{"Id", HorarioCota_Id}})
                   .toInt()
               == 1)
        RaiseFieldErrorFmt(CampoTarifa,
                           QStringLiteral("A poltrona %d está com tarifa zerada. Serviço pré-pago selecionado."),
                           {Variant(Poltrona)});
}

// The order matters to the user: rules that refuse the save come first, then the questions that
// may abandon it, and the list of clashing seats last.
void VerificarCota(SqlConnection& Conexao, int HorarioCota_Id, const TPeriodoCota& Periodo, bool PrePago,
                   const TInformarCota& Informar, const TConfirmarCota& Confirmar)
{
    VerificarCamaDaReserva(Conexao, Periodo);
    // The flag is the one being edited, not the stored one, so switching a reserve to prepaid is
    // checked before it is saved. The lowest seat with fare 0 is named in the error.
    if (PrePago && Periodo.HorarioCota_Id != 0) {
        const Variant poltrona =
            KyScalar(Conexao,
                     QStringLiteral("SELECT HorarioCotaItem.Poltrona FROM HorarioCota"
                                    " JOIN HorarioCotaItem ON HorarioCotaItem.HorarioCota_Id = HorarioCota.Id"
                                    " WHERE HorarioCota.Id = :HorarioCota_Id AND HorarioCota.Tipo = :Reserva"
                                    " AND HorarioCotaItem.Tarifa = 0 ORDER BY HorarioCotaItem.Poltrona LIMIT 1"),
                     {{"HorarioCota_Id", Periodo.HorarioCota_Id}, {"Reserva", SReserva}});
        if (!poltrona.isNullOrUnassigned())
            RaiseErrorFmt(QStringLiteral("A poltrona %d está com a tarifa zerada."), {poltrona});
    }
    VerificarSobreposicao(Conexao, Periodo);
    if (HorarioCota_Id == 0)
        return;
    // Asking for type Bloqueio means that a reserve gets an empty result and leaves below; its
    // clashes with other reserves are listed by VerificarVigenciaCota. Only pairs in which at
    // least one quota is prepaid are wanted here.
    auto reservas =
        PoltronasDeOutrasReservas(Conexao, HorarioCota_Id, SBloqueio, true, Periodo.DataInicial, Periodo.DataFinal);
    if (reservas->IsEmpty())
        return;
    // A missing Confirmar counts as a No, so the save cannot pass a question that nobody was able
    // to answer.
    const auto perguntar = [&](const char* pergunta) {
        if (!Confirmar || !Confirmar(QString::fromUtf8(pergunta)))
            throw EAbort();
    };
    if (reservas->FieldByName(QStringLiteral("OutraCota_PrePago")).AsInteger() == 1)
        perguntar(
            "Existem poltronas que já constam em uma regra pré-paga de outra cota, deseja continuar mesmo assim?");
    // This question is separate from the one before it, so when both flags are 1 the user must
    // answer Yes twice before the list appears.
    if (reservas->FieldByName(QStringLiteral("EstaCota_PrePago")).AsInteger() == 1)
        perguntar("Existem poltronas que já constam em uma regra pré-paga desda cota, deseja continuar mesmo assim?");
    if (Informar)
        Informar(*reservas, 450, 300, SPoltronasReservadas);
}

void VerificarVigenciaCota(SqlConnection& Conexao, const TPeriodoCota& Periodo, const TInformarCota& Informar)
{
    VerificarCamaDaReserva(Conexao, Periodo);
    VerificarSobreposicao(Conexao, Periodo);
    // Here the quota must itself be a reserve, and prepaid or not makes no difference. Nothing is
    // asked: the rows are shown and the period is accepted.
    auto reservas = PoltronasDeOutrasReservas(Conexao, Periodo.HorarioCota_Id, SReserva, false, Periodo.DataInicial,
                                              Periodo.DataFinal);
    if (!reservas->IsEmpty() && Informar)
        Informar(*reservas, 450, 300, SPoltronasReservadas);
}

// Removes the periods and then the seats, but leaves the HorarioCota row itself in place. The
// commit is reached only after both deletions have succeeded, so an error in either one skips it.
void ExcluirDependentesCota(SqlConnection& Conexao, int HorarioCota_Id)
{
    SqlTransaction tx(Conexao);
    ExcluirVigenciasDono(Conexao, MembroHorarioCotaVigencia, HorarioCota_Id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM HorarioCotaItem WHERE HorarioCota_Id = :Id"),
              {{"Id", HorarioCota_Id}});
    tx.commit();
}
