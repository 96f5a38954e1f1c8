/*
 * Converts moments between standard time and the local time of a locality, with offsets in
 * minutes. TKyFusoHorario asks the database for the offset of the locality its filter picks, and
 * TKyFusoHorarioSecc writes that filter from a section's id or code, which has to be set before
 * any conversion. The two Sql functions at the end build the same conversions as SQL text for use
 * inside a larger query.
 */
#include "KyFusoHorarioTS.h"

#include "Exception.h"
#include "KyQuery.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

const QString SNenhumParametro = QStringLiteral("Nenhum parâmetro informado para filtragem.");

} // namespace

TDateTime SomarMinutos(TDateTime Momento, int Minutos)
{
    // In UTC, so that no clock change of the workstation's own zone moves the result.
    const QDateTime m = Momento.toQDateTime();
    // The 64-bit product keeps a large number of minutes from overflowing as seconds; a negative
    // number goes back in time.
    const QDateTime utc(m.date(), m.time(), Qt::UTC);
    const QDateTime r = utc.addSecs(qint64(Minutos) * 60);
    return TDateTime::fromDateTime(r.date().year(), r.date().month(), r.date().day(), r.time().hour(),
                                   r.time().minute(), r.time().second(), r.time().msec());
}

TKyFusoHorario::TKyFusoHorario() : m_query(std::make_unique<TKyZReadOnlyQuery>()) {}

TKyFusoHorario::~TKyFusoHorario() = default;

SqlConnection* TKyFusoHorario::Connection() const
{
    return m_query->Connection();
}

void TKyFusoHorario::setConnection(SqlConnection* Connection)
{
    m_query->setConnection(Connection);
}

int TKyFusoHorario::fuso(TDateTime Momento, bool Local)
{
    // Without a filter the WHERE would have no condition, so this stops before the query is built.
    if (Filtro.trimmed().isEmpty())
        throw Exception(SNenhumParametro);
    m_query->setSQL(QStringLiteral("SELECT Func_FusoLocalidade(Localidade.Id, :Momento, :Local) AS Fuso"
                                   " FROM Localidade WHERE ")
                    + Filtro);
    // A copy, so that the two values added here do not pile up in FiltroBinds from call to call.
    SqlBinds binds = FiltroBinds;
    binds.push_back({"Momento", Momento});
    binds.push_back({"Local", Local ? 1 : 0});
    m_query->bind(binds);
    // Closes the query on every way out, also when Open or the read throws; the returned value is
    // taken before it runs.
    struct Fechar {
        TKyZReadOnlyQuery& q;
        ~Fechar() { q.Close(); }
    } fechar{*m_query};
    m_query->Open();
    // A filter that matches no locality gives 0, the same as a real offset of zero.
    return m_query->Eof() ? 0 : m_query->FieldAt(0).AsInteger();
}

int TKyFusoHorario::FusoHoraLocal(TDateTime HoraLocal)
{
    return fuso(HoraLocal, true);
}

int TKyFusoHorario::FusoHoraPadrao(TDateTime HoraPadrao)
{
    return fuso(HoraPadrao, false);
}

TDateTime TKyFusoHorario::HoraLocal(TDateTime HoraPadrao)
{
    return SomarMinutos(HoraPadrao, FusoHoraPadrao(HoraPadrao));
}

TDateTime TKyFusoHorario::HoraPadrao(TDateTime HoraLocal)
{
    // The reverse of HoraLocal: with an offset of -180, standard 15:00 is local 12:00, and 12:00
    // minus -180 is 15:00 again.
    return SomarMinutos(HoraLocal, -FusoHoraLocal(HoraLocal));
}

void TKyFusoHorarioSecc::setSecc_Id(int Secc_Id)
{
    m_seccId = Secc_Id;
    m_seccCodigo.clear();
    // Clearing the filter makes the next conversion throw instead of using the previous section.
    if (Secc_Id == 0) {
        Filtro.clear();
        FiltroBinds.clear();
        return;
    }
    Filtro = QStringLiteral("Localidade.Id = (SELECT Seccionamento.Localidade_Id FROM Seccionamento"
                            " WHERE Seccionamento.Id = :Secc_Id)");
    FiltroBinds = {{"Secc_Id", Secc_Id}};
}

void TKyFusoHorarioSecc::setSecc_Codigo(const QString& Secc_Codigo)
{
    m_seccId = 0;
    m_seccCodigo = Secc_Codigo;
    if (Secc_Codigo.trimmed().isEmpty()) {
        Filtro.clear();
        FiltroBinds.clear();
        return;
    }
    // LIMIT 1 keeps the subquery to a single value when several sections share the code.
    Filtro = QStringLiteral("Localidade.Id = (SELECT Seccionamento.Localidade_Id FROM Seccionamento"
                            " WHERE Seccionamento.Codigo = :Secc_Codigo LIMIT 1)");
    FiltroBinds = {{"Secc_Codigo", Secc_Codigo}};
}

namespace {

// The offset of the locality at the moment; a local moment is matched against the periods turned
// back by both offsets of each period, as the database's function does.
QString sqlFuso(const QString& Localidade, const QString& Momento, bool Local)
{
    // The local form names HorarioVerao, so it is valid only inside the subquery below, where each
    // period tests its own value. With -180 and a period of 60, local 12:00 is tested as 14:00.
    const QString momento =
        Local ? QStringLiteral(
                    "TIMESTAMPADD(MINUTE, -IFNULL(%1.FusoHorario, 0) - IFNULL(HorarioVerao.DiferencaFuso, 0), %2)")
                    .arg(Localidade, Momento)
              : Momento;
    // The first matching period by id counts, and none adds 0. The outer parentheses belong to the
    // result: SqlHoraPadraoLocal puts a minus before it, which must negate the whole sum.
    return QStringLiteral(R"((IFNULL(%1.FusoHorario, 0) + IFNULL((
               SELECT IFNULL(HorarioVerao.DiferencaFuso, 0)
                 FROM HorarioVeraoLocalidade
                 JOIN HorarioVerao ON HorarioVerao.Id = HorarioVeraoLocalidade.HorarioVerao_Id
                WHERE HorarioVeraoLocalidade.Localidade_Id = %1.Id
                  AND (%2) BETWEEN TIMESTAMP(HorarioVerao.DataInicial, HorarioVerao.HoraInicial)
                               AND TIMESTAMP(HorarioVerao.DataFinal, HorarioVerao.HoraFinal)
                ORDER BY HorarioVerao.Id
                LIMIT 1), 0)))")
        .arg(Localidade, momento);
}

} // namespace

QString SqlHoraLocalPadrao(const QString& Localidade, const QString& Momento)
{
    // Localidade must be a table name or alias known to the query that receives this text, as it
    // goes in unquoted.
    return QStringLiteral("TIMESTAMPADD(MINUTE, %1, %2)").arg(sqlFuso(Localidade, Momento, false), Momento);
}

QString SqlHoraPadraoLocal(const QString& Localidade, const QString& Momento)
{
    return QStringLiteral("TIMESTAMPADD(MINUTE, -%1, %2)").arg(sqlFuso(Localidade, Momento, true), Momento);
}
