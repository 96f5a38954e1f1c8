/*
 * Answers, for one schedule and one date at a time, whether the date is a holiday and whether the
 * schedule runs on it. Preparar stores the schedule and state and creates the three queries; each
 * check then closes its query, binds the new date and opens it again. The holiday answer is not
 * looked up by the frequency check: the caller passes it in, usually from EhFeriado. The two
 * static look-ups find the schedule and the state that Preparar takes.
 */
#include "VerificaFrequencia.h"

#include "KyQuery.h"
#include "SqlConnection.h"
#include "Vigencias.h"

namespace {

// A fixed holiday matches by day and month in every year, a movable one by its full date. When
// :UF_Id is null the equality is never true, so only holidays without a state count.
const QString SqlFeriado = QStringLiteral(R"(
    SELECT EXISTS(SELECT * FROM Feriado
     WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = :DataSaida)
         OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = EXTRACT(DAY FROM :DataSaida)
             AND Feriado.Mes = EXTRACT(MONTH FROM :DataSaida)))
       AND (UF_Id IS NULL OR UF_Id = :UF_Id)))");

const QString SqlData = QStringLiteral(
    "SELECT EXISTS(SELECT * FROM HorarioData WHERE Horario_Id = :Horario_Id AND DataSaida = :DataSaida)");

// A null bound leaves the validity open on that side and both bounds are inclusive; a cancelled
// validity does not count.
const QString SqlFrequencia = QStringLiteral(R"(
    SELECT Frequencia.Domingo, Frequencia.Segunda, Frequencia.Terca, Frequencia.Quarta, Frequencia.Quinta,
           Frequencia.Sexta, Frequencia.Sabado, Frequencia.Feriado
      FROM HorarioFrequencia
      JOIN Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id
      JOIN FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = Frequencia.Id
      JOIN Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id
     WHERE HorarioFrequencia.Horario_Id = :Horario_Id
       AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= :DataSaida)
       AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= :DataSaida)
       AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
     ORDER BY HorarioFrequencia.Id
     LIMIT 1)");

} // namespace

TVerificaFrequencia::TVerificaFrequencia(SqlConnection& Conexao) : FConexao(Conexao) {}

TVerificaFrequencia::~TVerificaFrequencia() = default;

// Only the time part of HoraSaida is compared, and the lowest id wins among duplicates. A result
// of 0 passed on to Preparar makes EstaNaFrequencia answer false.
int TVerificaFrequencia::LocalizarHorario(SqlConnection& Conexao, const QString& Linha_Codigo, TDateTime HoraSaida,
                                          const QString& Sentido)
{
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT Horario.Id FROM Horario JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = :Linha_Codigo AND Horario.HoraSaida = :Horario_HoraSaida
           AND Horario.Sentido = :Horario_Sentido
         ORDER BY Horario.Id LIMIT 1)"),
                    {{"Linha_Codigo", Linha_Codigo},
                     {"Horario_HoraSaida", Variant(HoraSaida.timePart()), ftTime},
                     {"Horario_Sentido", Sentido}})
        .toInt();
}

Variant TVerificaFrequencia::UFDaLinha(SqlConnection& Conexao, const QString& Linha_Codigo)
{
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT PoderConcedente.UF_Id FROM Linha
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
         WHERE Linha.Codigo = :Linha_Codigo)"),
                    {{"Linha_Codigo", Linha_Codigo}});
}

// Must run before EhFeriado, which uses its query without checking that it exists.
void TVerificaFrequencia::Preparar(int Horario_Id, const Variant& UF_Id)
{
    FHorario_Id = Horario_Id;
    // An unassigned state is stored as null, so that it binds as SQL NULL.
    FUF_Id = UF_Id.isNullOrUnassigned() ? Variant::null() : UF_Id;
    FFeriado = KyReadQuery(FConexao, SqlFeriado);
    FData = KyReadQuery(FConexao, SqlData);
    FFrequencia = KyReadQuery(FConexao, SqlFrequencia);
}

bool TVerificaFrequencia::EhFeriado(TDateTime Data)
{
    FFeriado->Close();
    FFeriado->bind({{"DataSaida", Variant(Data.datePart()), ftDate}, {"UF_Id", FUF_Id}});
    FFeriado->Open();
    // EXISTS yields one row holding 0 or 1, so no end-of-data check is needed.
    return FFeriado->FieldAt(0).AsInteger() == 1;
}

bool TVerificaFrequencia::EstaNaFrequencia(TDateTime Data, bool Feriado)
{
    if (FHorario_Id == 0)
        return false;
    const Variant dia(Data.datePart());
    FData->Close();
    FData->bind({{"Horario_Id", FHorario_Id}, {"DataSaida", dia, ftDate}});
    FData->Open();
    // A dated run wins over the frequency, its holiday rule included.
    if (FData->FieldAt(0).AsInteger() == 1)
        return true;
    FFrequencia->Close();
    FFrequencia->bind({{"Horario_Id", FHorario_Id}, {"DataSaida", dia, ftDate}});
    FFrequencia->Open();
    if (FFrequencia->Eof())
        return false;
    const QString regra = FFrequencia->FieldByName(QStringLiteral("Feriado")).AsString();
    // On a holiday "Incluir" runs whatever the weekday flag says, "Ignorar" falls through to the
    // weekday, and any other value means no run.
    if (Feriado && regra.compare(QStringLiteral("Ignorar"), Qt::CaseInsensitive) != 0)
        return regra.compare(QStringLiteral("Incluir"), Qt::CaseInsensitive) == 0;
    // Day numbers start at 1 and the array of column names at 0.
    return FFrequencia->FieldByName(QLatin1String(kDiasFrequencia[Data.dayOfWeek() - 1])).AsInteger() == 1;
}
