/*
 * Compares the planned running time of trips with the time between the departures typed at their
 * two end stops, and totals the minutes. CarregarCarroTransitoGeral drives it: for each run it
 * makes the binds, has SqlCarroTransitoGeral write the statement and add the schedule ids to those
 * same binds, then turns each record into a row with LerViagem. TSomas gathers the minutes per
 * date and overall. CorViagemTempo works apart from the query, on finished rows. The column
 * aliases in the statement, the names read by LerViagem and the marker names in
 * ParametrosCarroTransitoGeral have to change together.
 */
#include "CarroTransitoGeral.h"

#include "DemoPorHorario.h"
#include "KyFusoHorarioTS.h"
#include "KyQuery.h"
#include "TemposViagem.h"

#include <QStringList>

namespace tv = temposViagem;

// Both ends of the period are included: 2024-03-01 to 2024-03-31 takes trips of the 31st as well.
// The dates go into the text directly, which works because they are formatted from date values as
// ISO text and cannot carry quotes.
QString FiltroCarroTransitoGeral(const TParametrosCarroTransitoGeral& P)
{
    QStringList c{QStringLiteral("Viagem.Confirmado"),
                  QStringLiteral("Viagem.DataSaida >= '%1'").arg(P.DataInicial.toQDate().toString(Qt::ISODate)),
                  QStringLiteral("Viagem.DataSaida <= '%1'").arg(P.DataFinal.toQDate().toString(Qt::ISODate))};
    c << CondicoesTiposViagem(P.Normal, P.Extra, P.Deslocamento, P.Direta, P.Intermediaria);
    return c.join(QStringLiteral(" AND "));
}

namespace {

// Func_PartidaMinutos of a schedule on a date (the line's running minutes to the first stop of a
// section code in force then, less those to the reference section, or to the first stop without
// one), written out over the row's Horario, Viagem.DataSaida and the section's code.
QString MinutosHorario(const QString& Codigo)
{
    // GROUP_CONCAT skips nulls and sorts by distance, so the first piece before a comma is the
    // first matching stop's minutes; cutting a long list short would not alter that piece. With 95
    // minutes to the wanted stop and 30 to the reference the result is 65, and a stop ahead of the
    // reference gives a negative number. When no stop has the wanted code the result is null, and
    // so is the planned moment built on it. A null validity date leaves that side open, and
    // cancelled validities are left out.
    return QStringLiteral(R"((SELECT STRAIGHT_JOIN
               CAST(SUBSTRING_INDEX(GROUP_CONCAT(IF(%1 IS NULL OR HSecc.Codigo = %1, HKm.TempoPercurso, NULL)
                                                 ORDER BY HKm.KmPercurso, HItem.Id), ',', 1) AS SIGNED)
               - IFNULL(MIN(IF(HRota.Seccionamento_Id = Horario.Seccionamento_Id_Referencia, HKm.TempoPercurso, NULL)),
                        CAST(SUBSTRING_INDEX(GROUP_CONCAT(HKm.TempoPercurso ORDER BY HKm.KmPercurso, HItem.Id), ',', 1)
                             AS SIGNED))
          FROM HorarioItem AS HItem
          JOIN HorarioItemDetalhe AS HDetalhe ON HDetalhe.HorarioItem_Id = HItem.Id
          JOIN Vigencia AS HVigencia ON HVigencia.Id = HDetalhe.Vigencia_Id
          JOIN ComplementoRota AS HRota ON HRota.Id = HItem.ComplementoRota_Id
          JOIN Seccionamento AS HSecc ON HSecc.Id = HRota.Seccionamento_Id
          JOIN ItinerarioLinhaRota AS HItinerario ON HItinerario.Linha_Id = Horario.Linha_Id
          JOIN LinhaKmTempo AS HKm ON HKm.ItinerarioLinhaRota_Id = HItinerario.Id
               AND HKm.ComplementoRota_Id = HItem.ComplementoRota_Id AND HKm.Sentido = Horario.Sentido
         WHERE HItem.Horario_Id = Horario.Id
           AND (HVigencia.DataInicial IS NULL OR HVigencia.DataInicial <= Viagem.DataSaida)
           AND (HVigencia.DataFinal IS NULL OR HVigencia.DataFinal >= Viagem.DataSaida)
           AND NOT EXISTS(SELECT 1 FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = HVigencia.Id)))")
        .arg(Codigo);
}

} // namespace

// Composes the text from the inside out and appends to Binds only the listed schedules' ids; the
// other values come from ParametrosCarroTransitoGeral. The period and trip kind conditions act
// inside the stops' subquery, so the outer levels start from trips already narrowed.
QString SqlCarroTransitoGeral(const TParametrosCarroTransitoGeral& P, const QList<int>& Horarios, SqlBinds& Binds)
{
    const QString filtro = FiltroCarroTransitoGeral(P);
    // The line of the run narrows the stops' pass too, so that each line's run reads its own trips.
    const QString paradas = tv::ParadasDigitacaoSql(
        P.ConsiderarGaragem,
        filtro
            + QStringLiteral(" AND (:Linha_Id IS NULL OR EXISTS(SELECT 1 FROM Horario AS LinhaHorario"
                             " WHERE LinhaHorario.Id = Viagem.Horario_Id"
                             " AND LinhaHorario.Linha_Id = :Linha_Id))"));
    // Entries are typed on each stop's clock and the schedule's times are on the standard one: the
    // minutes are measured on the standard clock, the planned moments shown on the stop's. The
    // routines of those rules (Func_HorarioChegadaPadrao, Func_HoraLocalSecc, Func_HoraPadraoSecc,
    // Func_ViagemDescricao, Func_ViagemOK) are written out: a stored function per trip, evaluated
    // again wherever its column was named, cost the month's statement minutes. The trips' level and
    // the typed moments' level are each kept a table of its own (their LIMIT), so that every
    // moment is worked out once a trip.
    const QString digitadaSaida = tv::SaidaDigitada(QStringLiteral("Digitacao_Origem"));
    const QString digitadaChegada = tv::SaidaDigitada(QStringLiteral("Digitacao_Destino"));
    // The common starting point of both planned moments, read on the clock of the reference stop,
    // or of the line's origin when the schedule names none. From 22:00 on the standard clock, 65
    // minutes give 23:05 and -30 give 21:30.
    const QString partidaPadrao = SqlHoraPadraoLocal(QStringLiteral("SeccRefLocalidade"),
                                                     QStringLiteral("TIMESTAMP(Viagem.DataSaida, Horario.HoraSaida)"));
    // The inner level yields trips with their latest situation ('Normal' when none is recorded)
    // and planned moments, the middle one adds the typed moments and both durations, and the outer
    // one subtracts them: 330 minutes real against 300 planned is 30. HAVING is used because the
    // situation is a computed column. The first arg call fills %1 to %9 and the second %10 and
    // %11, so text inserted by the first must not contain a percent sign followed by a digit, or
    // the second would take it for a marker.
    QString sql =
        QStringLiteral(R"(
SELECT ConsultaFinal.*, ConsultaFinal.DiferencaEmMinutos AS Viagem_AtrasoMinutos
  FROM (SELECT Tempos.*, Tempos.Viagem_RealizadoEmMinutos - Tempos.Viagem_PrevisaoEmMinutos AS DiferencaEmMinutos,
               (Tempos.Viagem_DataHoraSaida IS NULL OR Tempos.Viagem_DataHoraChegada IS NULL) AS DigitacaoNaoInformada
          FROM (SELECT Viagens.*,
                       %8 AS Viagem_PrevisaoSaida,
                       %9 AS Viagem_PrevisaoChegada,
                       %1 AS Viagem_DataHoraSaida,
                       %2 AS Viagem_DataHoraChegada,
                       IFNULL(%3, 0) AS Viagem_PrevisaoEmMinutos,
                       IFNULL(%4, 0) AS Viagem_RealizadoEmMinutos
                  FROM (SELECT Linha.Id AS Linha_Id, Linha.Tipo AS Linha_Tipo, Linha.Codigo AS Linha_Codigo,
                               CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome) AS Linha_Descricao,
                               IF(EmpresaPessoa.Id IS NULL, NULL,
                                  IF(Horario.Sentido = 'Ida', CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome),
                                     CONCAT(LinhaDestino.Nome, ' x ', LinhaOrigem.Nome))) AS Viagem_Descricao,
                               Paradas.Origem_Codigo AS Viagem_Origem, Paradas.Destino_Codigo AS Viagem_Destino,
                               Paradas.Destino_Codigo AS Viagem_DestinoReal,
                               Horario.Sentido AS Horario_Sentido, Viagem.Id AS Viagem_Id,
                               Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
                               Viagem.Tipo AS Viagem_Tipo, Viagem.Intermediaria AS Viagem_Intermediaria,
                               Viagem.VizoViagem AS Viagem_VizoViagem, Viagem.VizoEletronico AS Viagem_VizoEletronico,
                               Horario.Id AS Horario_Id,
                               IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao
                                        WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                                        ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
                               'Normal' AS Viagem_Suprimida,
                               TIMESTAMPADD(MINUTE, %5, %11) AS PrevisaoSaidaPadrao,
                               TIMESTAMPADD(MINUTE, %6, %11) AS PrevisaoChegadaPadrao,
                               Paradas.Origem_Id AS ViagemSecc_OrigemId, Paradas.Destino_Id AS ViagemSecc_DestinoId,
                               Paradas.OrigemItem_Id AS ViagemItem_OrigemId,
                               Paradas.DestinoItem_Id AS ViagemItem_DestinoId
                          FROM (%7) AS Paradas
                          JOIN Viagem ON Viagem.Id = Paradas.Viagem_Id
                          JOIN Horario ON Horario.Id = Viagem.Horario_Id
                          JOIN Linha ON Linha.Id = Horario.Linha_Id
                          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
                          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
                          LEFT JOIN PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
                          LEFT JOIN Pessoa AS EmpresaPessoa ON EmpresaPessoa.Id = Linha.Pessoa_Id
                          LEFT JOIN Seccionamento AS SeccRef
                                 ON SeccRef.Id = IFNULL(Horario.Seccionamento_Id_Referencia, Linha.SeccionamentoOrigem_Id)
                          LEFT JOIN Localidade AS SeccRefLocalidade ON SeccRefLocalidade.Id = SeccRef.Localidade_Id
                         WHERE (:Linha_Tipo IS NULL OR Linha.Tipo = :Linha_Tipo)%10
                           AND (:Linha_Id IS NULL OR Linha.Id = :Linha_Id)
                        HAVING Viagem_Situacao = 'Normal' OR (Viagem_Situacao = 'Cancelada' AND :IncluirCancelada)
                            OR (Viagem_Situacao = 'Bloqueada' AND :IncluirBloqueada)
                            OR (Viagem_Situacao = 'Concluída' AND :IncluirConcluida)
                         LIMIT 18446744073709551615) AS Viagens
                  LEFT JOIN CarroTransito AS Digitacao_Origem
                         ON Digitacao_Origem.ViagemItem_Id = Viagens.ViagemItem_OrigemId
                  LEFT JOIN CarroTransito AS Digitacao_Destino
                         ON Digitacao_Destino.ViagemItem_Id = Viagens.ViagemItem_DestinoId
                  LEFT JOIN Seccionamento AS OrigemSecc ON OrigemSecc.Id = Viagens.ViagemSecc_OrigemId
                  LEFT JOIN Localidade AS OrigemLocalidade ON OrigemLocalidade.Id = OrigemSecc.Localidade_Id
                  LEFT JOIN Seccionamento AS DestinoSecc ON DestinoSecc.Id = Viagens.ViagemSecc_DestinoId
                  LEFT JOIN Localidade AS DestinoLocalidade ON DestinoLocalidade.Id = DestinoSecc.Localidade_Id
                 WHERE (:IncluirSuprimida OR Viagens.Viagem_Suprimida <> 'Suprimida')
                   AND (:MotivoAtraso_Id IS NULL OR Digitacao_Destino.CarroTransitoMotivo_Id = :MotivoAtraso_Id)
                 LIMIT 18446744073709551615) AS Tempos) AS ConsultaFinal)")
            .arg(digitadaSaida, digitadaChegada,
                 tv::Minutos(QStringLiteral("Viagens.PrevisaoSaidaPadrao"),
                             QStringLiteral("Viagens.PrevisaoChegadaPadrao")),
                 tv::Minutos(SqlHoraPadraoLocal(QStringLiteral("OrigemLocalidade"), digitadaSaida),
                             SqlHoraPadraoLocal(QStringLiteral("DestinoLocalidade"), digitadaChegada)),
                 MinutosHorario(QStringLiteral("Paradas.Origem_Codigo")),
                 MinutosHorario(QStringLiteral("Paradas.Destino_Codigo")), paradas,
                 SqlHoraLocalPadrao(QStringLiteral("OrigemLocalidade"), QStringLiteral("Viagens.PrevisaoSaidaPadrao")),
                 SqlHoraLocalPadrao(QStringLiteral("DestinoLocalidade"),
                                    QStringLiteral("Viagens.PrevisaoChegadaPadrao")))
            .arg(P.CondicaoExtra.isEmpty() ? QString() : QStringLiteral(" AND ") + P.CondicaoExtra, partidaPadrao);
    // These conditions stand outside the subqueries because they name columns computed there, such
    // as the difference in minutes.
    QStringList onde;
    // N is a whole number of the program's own, never typed text.
    const QString n = QString::number(P.AtrasoMinutos);
    // Any value other than 1, 2 or 3 adds no condition, so every trip is listed.
    switch (P.Filtro) {
    case 1:
        // A null duration was replaced by 0, so a trip without its entries could show 0 - 300 =
        // -300 and pass for an early one; the second test keeps it out. With n at 180, a trip must
        // be at least 180 minutes early to be listed.
        onde << QStringLiteral(
                    "(ConsultaFinal.DiferencaEmMinutos <= -%1) AND (ConsultaFinal.DigitacaoNaoInformada = 0)")
                    .arg(n);
        break;
    case 2: onde << QStringLiteral("ConsultaFinal.DiferencaEmMinutos >= %1").arg(n); break;
    case 3: onde << QStringLiteral("ConsultaFinal.DigitacaoNaoInformada = 1"); break;
    default: break;
    }
    // An empty list adds no clause, which leaves all schedules in and avoids an empty IN (), an
    // error in MySQL. KyBindList returns the markers for the text and records their values in
    // Binds.
    if (!Horarios.isEmpty()) {
        QList<Variant> ids;
        for (int h : Horarios)
            ids << Variant(h);
        onde << QStringLiteral("ConsultaFinal.Horario_Id IN (%1)").arg(KyBindList("Horario", ids, Binds));
    }
    if (!onde.isEmpty())
        sql += QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "));
    // Within a line the trips come by date and then by hour, which the date totals depend on: they
    // close when the date changes from one row to the next. The trip id settles ties, so the order
    // is the same each time.
    return sql
           + QStringLiteral(" ORDER BY ConsultaFinal.Linha_Codigo, ConsultaFinal.Viagem_DataSaida,"
                            " ConsultaFinal.Viagem_HoraSaida, ConsultaFinal.Viagem_Id");
}

// An unset filter is bound as null, which makes its "(:X IS NULL OR ...)" test true and so
// switches it off; binding 0 or an empty text would search for that value instead. The flags go as
// 1 or 0 because the statement uses them directly as conditions. The values of CondicaoExtra come
// first, followed by the report's own.
SqlBinds ParametrosCarroTransitoGeral(const TParametrosCarroTransitoGeral& P, const Variant& Linha_Id)
{
    SqlBinds b = P.BindsExtra;
    const SqlBinds proprios = {{"IncluirConcluida", P.Concluida ? 1 : 0},
                               {"IncluirBloqueada", P.Bloqueada ? 1 : 0},
                               {"IncluirCancelada", P.Cancelada ? 1 : 0},
                               {"IncluirSuprimida", P.Suprimida ? 1 : 0},
                               {"MotivoAtraso_Id", P.MotivoAtraso_Id > 0 ? Variant(P.MotivoAtraso_Id) : Variant()},
                               {"Linha_Tipo", P.Linha_Tipo.isEmpty() ? Variant() : Variant(P.Linha_Tipo)},
                               {"Linha_Id", Linha_Id}};
    b.insert(b.end(), proprios.begin(), proprios.end());
    return b;
}

namespace {

// A null moment becomes an empty text, which CorViagemTempo later reads as a missing entry. In the
// format MM is the month and mm the minutes: 5 March 2024 at 07:08 gives "05/03/2024 07:08".
QString TextoDigitado(const Field& f)
{
    return f.IsNull() ? QString() : f.AsDateTime().toQDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Running sums of the three minute columns, used once per date and once for the whole list. Trips
// of 300 planned and 330 real, then 200 and 190, leave 500, 520 and 20; the summed difference
// equals the difference of the sums because each row's own is real less planned.
struct TSomas {
    int Previsto = 0, Realizado = 0, Diferenca = 0;
    void Somar(const TViagemTempo& v)
    {
        Previsto += v.PrevisaoEmMinutos;
        Realizado += v.RealizadoEmMinutos;
        Diferenca += v.AtrasoMinutos;
    }
    // Makes a total row from the sums so far without resetting them; the caller starts a new
    // TSomas for the next date. Fields not set here keep their defaults, so the departure texts of
    // a total row are empty.
    TViagemTempo Linha(TViagemTempo::TTipo Tipo, const char* Codigo) const
    {
        TViagemTempo t;
        t.Tipo = Tipo;
        t.Linha_Codigo = QLatin1String(Codigo);
        t.PrevisaoEmMinutos = Previsto;
        t.RealizadoEmMinutos = Realizado;
        t.AtrasoMinutos = Diferenca;
        return t;
    }
};

// Copies the current record into a row by column alias and does not move the query.
TViagemTempo LerViagem(const TKyZReadOnlyQuery& q)
{
    TViagemTempo v;
    const auto s = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsString(); };
    const auto i = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsInteger(); };
    // Takes the field's value as a Variant, unconverted, for columns whose row fields are Variants
    // too.
    const auto x = [&](const char* n) { return q.FieldByName(QLatin1String(n)).Value(); };
    v.Linha_Id = i("Linha_Id");
    v.Linha_Tipo = s("Linha_Tipo");
    v.Linha_Codigo = s("Linha_Codigo");
    v.Linha_Descricao = s("Linha_Descricao");
    v.Horario_Sentido = s("Horario_Sentido");
    v.Viagem_Id = i("Viagem_Id");
    v.Horario_Id = i("Horario_Id");
    v.Viagem_DataSaida = q.FieldByName(QStringLiteral("Viagem_DataSaida")).AsDateTime();
    v.Viagem_HoraSaida = q.FieldByName(QStringLiteral("Viagem_HoraSaida")).AsDateTime();
    v.Viagem_Descricao = s("Viagem_Descricao");
    v.Viagem_Origem = s("Viagem_Origem");
    v.Viagem_Destino = s("Viagem_Destino");
    v.Viagem_DestinoReal = s("Viagem_DestinoReal");
    v.Viagem_Tipo = s("Viagem_Tipo");
    v.Viagem_Situacao = s("Viagem_Situacao");
    v.Viagem_Suprimida = s("Viagem_Suprimida");
    v.Viagem_VizoViagem = x("Viagem_VizoViagem");
    v.Viagem_VizoEletronico = x("Viagem_VizoEletronico");
    v.Viagem_PrevisaoSaida = x("Viagem_PrevisaoSaida");
    v.Viagem_PrevisaoChegada = x("Viagem_PrevisaoChegada");
    v.Viagem_DataHoraSaida = TextoDigitado(q.FieldByName(QStringLiteral("Viagem_DataHoraSaida")));
    v.Viagem_DataHoraChegada = TextoDigitado(q.FieldByName(QStringLiteral("Viagem_DataHoraChegada")));
    v.PrevisaoEmMinutos = i("Viagem_PrevisaoEmMinutos");
    v.RealizadoEmMinutos = i("Viagem_RealizadoEmMinutos");
    // The outermost select gives the difference this second name; it is the same number that the
    // early and late filters test.
    v.AtrasoMinutos = i("Viagem_AtrasoMinutos");
    v.DigitacaoNaoInformada = i("DigitacaoNaoInformada") != 0;
    return v;
}

} // namespace

// Rows are appended run by run, so the result follows the order of P.Linhas, and within a run the
// statement's order. A line listed twice is read twice and counts twice in the "GERAL" row.
std::vector<TViagemTempo> CarregarCarroTransitoGeral(SqlConnection& Conexao, const TParametrosCarroTransitoGeral& P)
{
    std::vector<TViagemTempo> linhas;
    TSomas geral;
    // One execution of the statement. The rows and the overall sums belong to the caller and grow
    // from run to run, while the date's sums and the remembered date start afresh, so a "TOTAL"
    // never spans two runs.
    const auto rodar = [&](const QList<int>& horarios, const Variant& linha) {
        // The binds have to exist before the statement is written, since SqlCarroTransitoGeral
        // adds the schedule ids to them, and the query needs both parts.
        SqlBinds binds = ParametrosCarroTransitoGeral(P, linha);
        const QString sql = SqlCarroTransitoGeral(P, horarios, binds);
        auto q = KyOpenQuery(Conexao, sql, binds);
        TSomas data;
        TDateTime lembrada;
        bool primeira = true;
        for (q->First(); !q->Eof(); q->Next()) {
            TViagemTempo v = LerViagem(*q);
            // The finished date is closed before the new trip is added to the sums. Trips dated 1,
            // 1 and 2 come out as trip, trip, TOTAL, trip, TOTAL, the last one from the check
            // after the loop. The first-row flag prevents a total ahead of the first trip.
            if (P.TotalizarPorData && !primeira && v.Viagem_DataSaida != lembrada) {
                linhas.push_back(data.Linha(TViagemTempo::Total, "TOTAL"));
                data = {};
            }
            primeira = false;
            lembrada = v.Viagem_DataSaida;
            data.Somar(v);
            geral.Somar(v);
            // The row is moved away here, so both sums have to be taken beforehand.
            linhas.push_back(std::move(v));
        }
        // Closes the last date, which has no later row to trigger it. A run without trips leaves
        // the flag set and adds no total.
        if (P.TotalizarPorData && !primeira)
            linhas.push_back(data.Linha(TViagemTempo::Total, "TOTAL"));
    };
    // With no lines listed, a null line id lets a single run cover them all; otherwise each line
    // runs with its own id and schedules.
    if (P.Linhas.isEmpty())
        rodar({}, Variant());
    else
        for (const TLinhaListada& l : P.Linhas)
            rodar(l.Horarios, Variant(l.Id));
    // Added even when no trip was found, so the returned list has at least this row, then with
    // zero minutes.
    linhas.push_back(geral.Linha(TViagemTempo::Geral, "GERAL"));
    return linhas;
}

// The order of the tests decides the result. Total rows leave first, because their empty departure
// texts would otherwise count as a missing entry. A missing entry comes before the minutes, whose
// difference then does not measure a real running time. With a limit of 180, a difference of 180
// is Atrasada, 179 and 0 are Normal, and -1 is Adiantada: the limit applies to delays, while a
// single minute early is enough.
TCorViagemTempo CorViagemTempo(const TViagemTempo& Linha, int AtrasoMinutos)
{
    if (Linha.Tipo != TViagemTempo::Viagem)
        return TCorViagemTempo::Normal;
    if (Linha.Viagem_DataHoraSaida.isEmpty() || Linha.Viagem_DataHoraChegada.isEmpty())
        return TCorViagemTempo::SemDigitacao;
    if (Linha.AtrasoMinutos >= AtrasoMinutos)
        return TCorViagemTempo::Atrasada;
    if (Linha.AtrasoMinutos < 0)
        return TCorViagemTempo::Adiantada;
    return TCorViagemTempo::Normal;
}
