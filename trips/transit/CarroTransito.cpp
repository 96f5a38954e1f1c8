/*
 * Keeps the record of a vehicle's arrival and departure at the stops of a trip. LocalizarParada
 * turns a trip and a section code into a TParadaTransito, whose TempoTotal then places the stop in
 * the comparison and counting queries: smaller values lie before it, larger ones after. Typed and
 * imported entries both go through Gravar, which locks, writes, re-reads and audits the row in one
 * transaction, and ExcluirCarroTransito audits before it deletes. AbrirConsCarroTransito builds
 * the listing in two statements that share a temporary table, so both must run on the same
 * connection.
 */
#include "CarroTransito.h"

#include "Exception.h"
#include "FiltroCarroTransito.h"
#include "KyFusoHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

namespace {

// Dates go to the server as ISO text, the form DATE columns take: 3 May 2024 becomes 2024-05-03.
QString Data(TDateTime d)
{
    return d.toQDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Times are kept to the minute.
QString Hora(TDateTime t)
{
    // The seconds are a literal in the format, so they are cut rather than rounded: 14:37:52 gives
    // 14:37:00.
    return t.toQTime().toString(QStringLiteral("hh:mm:00"));
}

// Date and time in one text, cut to the minute like the stored columns, so that CompararVizinhos
// compares a typed moment with its neighbours at the same precision. 14:37:52 on 3 May 2024
// becomes 2024-05-03 14:37:00.
QString Momento(TDateTime d)
{
    return Data(d) + QLatin1Char(' ') + d.toQTime().toString(QStringLiteral("hh:mm:00"));
}

Variant DataOuNulo(const Variant& v)
{
    return v.isNullOrUnassigned() ? Variant::null() : Variant(Data(v.toDateTime()));
}

Variant HoraOuNulo(const Variant& v)
{
    return v.isNullOrUnassigned() ? Variant::null() : Variant(Hora(v.toDateTime()));
}

// Text made only of spaces becomes NULL, but other text is passed on as typed, with its outer
// spaces: the trimming is only for the test.
Variant TextoOuNulo(const QString& s)
{
    return s.trimmed().isEmpty() ? Variant::null() : Variant(s);
}

// An id of 0 stands for nothing chosen and must not be stored as an id. For Pessoa_Id_Agente2 the
// NULL also matters to the upsert in GravarCarroTransito, which then keeps the stored second
// agent.
Variant InteiroOuNulo(int i)
{
    return i == 0 ? Variant::null() : Variant(i);
}

// An employee as "code - usual name".
const char* const SqlFuncionario = "CONCAT(IFNULL(PessoaFuncionario.Codigo, ''), ' - ', IFNULL(Pessoa.NomeUsual, ''))";

} // namespace

const char* const SMsgDigitacaoImportada =
    "Essa digitação não poderá ser \"excluída\"!\r\n\r\nDados importado via api de telemetria.";
// VerificarExclusaoParadas fills %s with the section's code through RaiseErrorFmt.
const char* const SMsgParadaComCarroTransito = "Existe digitação de carro em trânsito no seccionamento %s.";

// The filter on the line's type is switched by a bound value instead of by changing the SQL: with
// :Encomenda = 0 the first half of the OR holds for each row, with 1 only lines of that type
// remain. The vehicle type is a LEFT JOIN, so a trip without one is still listed, with Categoria
// null. Id closes the ordering so that trips leaving at the same moment keep a fixed order.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensVizo(SqlConnection& Conexao, int VizoViagem, bool SomenteEncomenda)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Viagem.Id, Linha.Codigo AS Linha_Codigo, Linha.Tipo AS Linha_Tipo, Viagem.DataSaida, Viagem.HoraSaida,
               IF(Viagem.Intermediaria = 1, 'SIM', 'NÃO') AS Intermediaria,
               qbx.Func_ViagemDescricao(Viagem.Id) AS Itinerario, Empresa.NomeUsual AS Empresa,
               TipoVeiculo.Descricao_Empresa AS Categoria, Horario.Sentido AS Horario_Sentido
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Pessoa AS Empresa ON Empresa.Id = Linha.Pessoa_Id
          LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
         WHERE Viagem.VizoViagem = :Vizo AND (:Encomenda = 0 OR Linha.Tipo = 'Encomenda')
         ORDER BY Viagem.DataSaida, Viagem.HoraSaida, Viagem.Id)"),
                       {{"Vizo", VizoViagem}, {"Encomenda", SomenteEncomenda ? 1 : 0}});
}

// Works in two reads: the first finds the stop, the second uses its TempoTotal to gather what
// surrounds it. Only active stops of the trip are searched. When the section occurs twice, say at
// minutes 60 and 300, the one at 60 is taken, with the smaller Id deciding a tie. Returns false
// when there is none, with Parada back at its defaults.
bool LocalizarParada(SqlConnection& Conexao, int Viagem_Id, const QString& Seccionamento_Codigo,
                     TParadaTransito& Parada)
{
    // Cleared before the search, so that neither a stop that is not found nor an absent vehicle
    // below can leave values of a previous call in the caller's object.
    Parada = {};
    // The stop, then everything about it in one read: its neighbours, crew, vehicles and times.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT ViagemItem.Id, ComplementoRota.Seccionamento_Id, IFNULL(ViagemItem.TempoTotal, 0) AS TempoTotal,
               IFNULL(ViagemItem.TempoParada, 0) AS TempoParada
          FROM ViagemItem
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND Seccionamento.Codigo = :Codigo
         ORDER BY ViagemItem.TempoTotal, ViagemItem.Id
         LIMIT 1)"),
                         {{"Viagem", Viagem_Id}, {"Codigo", Seccionamento_Codigo}});
    if (q->Eof())
        return false;
    Parada.ViagemItem_Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    Parada.Seccionamento_Id = q->FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger();
    Parada.TempoTotal = q->FieldByName(QStringLiteral("TempoTotal")).AsInteger();
    const int parada = q->FieldByName(QStringLiteral("TempoParada")).AsInteger();

    // One row of scalar subqueries, placed by :Tempo. Arrival columns take the latest assignment
    // strictly before the stop, departure columns the latest at or before it: with vehicle A
    // assigned at minute 0 and B at 120, the stop at 120 is reached by A and left by B. Drivers
    // cover stretches, so one from 0 to 120 counts for the arrival at 120 and one from 120 to 300
    // for the departure. Pendente is the earliest previous stop that requires an entry and has
    // none. Code and plate are joined by a tab because a scalar subquery returns a single value.
    const QString sql = QStringLiteral(R"(
        SELECT (SELECT MIN(IFNULL(TempoTotal, 0)) FROM ViagemItem WHERE Viagem_Id = :Viagem AND Ativa = 1) AS Primeiro,
               (SELECT MAX(IFNULL(TempoTotal, 0)) FROM ViagemItem WHERE Viagem_Id = :Viagem AND Ativa = 1) AS Ultimo,
               (SELECT Seccionamento.Nome
                  FROM ViagemItem
                  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                 WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal < :Tempo
                   AND Seccionamento.DigitacaoCarroRequerida = 1
                   AND NOT EXISTS (SELECT 1 FROM CarroTransito WHERE CarroTransito.ViagemItem_Id = ViagemItem.Id)
                 ORDER BY ViagemItem.TempoTotal, ViagemItem.Id LIMIT 1) AS Pendente,
               (SELECT Seccionamento.Nome
                  FROM ViagemItem
                  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                 WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal > :Tempo
                 ORDER BY ViagemItem.TempoTotal, ViagemItem.Id LIMIT 1) AS ProximaParada,
               (SELECT CONCAT(Veiculo.Codigo, CHAR(9), IFNULL(Veiculo.Placa, ''))
                  FROM ViagemVeiculo
                  JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
                  JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
                 WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal < :Tempo
                 ORDER BY ViagemItem.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1) AS VeiculoChegada,
               (SELECT CONCAT(Veiculo.Codigo, CHAR(9), IFNULL(Veiculo.Placa, ''))
                  FROM ViagemVeiculo
                  JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
                  JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
                 WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal <= :Tempo
                 ORDER BY ViagemItem.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1) AS VeiculoSaida,
               (SELECT {funcionario}
                  FROM ViagemCobrador
                  JOIN ViagemItem ON ViagemItem.Id = ViagemCobrador.ViagemItem_Id
                  JOIN Pessoa ON Pessoa.Id = ViagemCobrador.Pessoa_Id_Cobrador
                  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
                 WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal < :Tempo
                 ORDER BY ViagemItem.TempoTotal DESC, ViagemCobrador.Id DESC LIMIT 1) AS CobradorChegada,
               (SELECT {funcionario}
                  FROM ViagemCobrador
                  JOIN ViagemItem ON ViagemItem.Id = ViagemCobrador.ViagemItem_Id
                  JOIN Pessoa ON Pessoa.Id = ViagemCobrador.Pessoa_Id_Cobrador
                  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
                 WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal <= :Tempo
                 ORDER BY ViagemItem.TempoTotal DESC, ViagemCobrador.Id DESC LIMIT 1) AS CobradorSaida,
               (SELECT GROUP_CONCAT({funcionario} ORDER BY Origem.TempoTotal, Destino.TempoTotal SEPARATOR ', ')
                  FROM ViagemMotorista
                  JOIN ViagemItem AS Origem ON Origem.Id = ViagemMotorista.ViagemItem_Id_Origem AND Origem.Ativa = 1
                  JOIN ViagemItem AS Destino ON Destino.Id = ViagemMotorista.ViagemItem_Id_Destino AND Destino.Ativa = 1
                  JOIN Pessoa ON Pessoa.Id = ViagemMotorista.Pessoa_Id_Motorista
                  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
                 WHERE Origem.Viagem_Id = :Viagem AND Origem.TempoTotal < :Tempo AND Destino.TempoTotal >= :Tempo)
                   AS MotoristaChegada,
               (SELECT GROUP_CONCAT({funcionario} ORDER BY Origem.TempoTotal, Destino.TempoTotal SEPARATOR ', ')
                  FROM ViagemMotorista
                  JOIN ViagemItem AS Origem ON Origem.Id = ViagemMotorista.ViagemItem_Id_Origem AND Origem.Ativa = 1
                  JOIN ViagemItem AS Destino ON Destino.Id = ViagemMotorista.ViagemItem_Id_Destino AND Destino.Ativa = 1
                  JOIN Pessoa ON Pessoa.Id = ViagemMotorista.Pessoa_Id_Motorista
                  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
                 WHERE Origem.Viagem_Id = :Viagem AND Origem.TempoTotal <= :Tempo AND Destino.TempoTotal > :Tempo)
                   AS MotoristaSaida,
               qbx.Func_ViagemPrevChegada(:Viagem, :Secc, :Tempo) AS PrevChegada,
               qbx.Func_ViagemPrevSaida(:Viagem, :Secc, :Tempo, :Parada) AS PrevSaida)")
                            .replace(QStringLiteral("{funcionario}"), QLatin1String(SqlFuncionario));
    // The outer SELECT has no table of its own, so it gives one row even when each subquery finds
    // nothing, and the fields can be read without testing Eof.
    auto d = KyOpenQuery(
        Conexao, sql,
        {{"Viagem", Viagem_Id}, {"Tempo", Parada.TempoTotal}, {"Secc", Parada.Seccionamento_Id}, {"Parada", parada}});
    const auto texto = [&d](const char* f) { return d->FieldByName(QLatin1String(f)).AsString(); };
    // The stop is first or last when its minutes equal the smallest or largest among the trip's
    // active stops. In a trip with one active stop both are true.
    Parada.Primeiro = d->FieldByName(QStringLiteral("Primeiro")).AsInteger() == Parada.TempoTotal;
    Parada.Ultimo = d->FieldByName(QStringLiteral("Ultimo")).AsInteger() == Parada.TempoTotal;
    Parada.Pendente = texto("Pendente");
    Parada.ProximaParada = texto("ProximaParada");
    // Splits the tab-joined pair: what stands before the first tab is the code, what follows it
    // the plate, so 1234, tab, XYZ gives 1234 and XYZ. A vehicle without a plate still has the tab
    // and yields an empty plate. With no assignment the text is empty and both fields stay as the
    // reset left them.
    const auto veiculo = [](const QString& v, QString& codigo, QString& placa) {
        if (v.isEmpty())
            return;
        codigo = v.section(QLatin1Char('\t'), 0, 0);
        placa = v.section(QLatin1Char('\t'), 1);
    };
    veiculo(texto("VeiculoChegada"), Parada.VeiculoChegada_Codigo, Parada.VeiculoChegada_Placa);
    veiculo(texto("VeiculoSaida"), Parada.VeiculoSaida_Codigo, Parada.VeiculoSaida_Placa);
    Parada.CobradorChegada = texto("CobradorChegada");
    Parada.CobradorSaida = texto("CobradorSaida");
    Parada.MotoristaChegada = texto("MotoristaChegada");
    Parada.MotoristaSaida = texto("MotoristaSaida");
    Parada.PrevChegada = d->FieldByName(QStringLiteral("PrevChegada")).AsDateTime();
    Parada.PrevSaida = d->FieldByName(QStringLiteral("PrevSaida")).AsDateTime();
    return true;
}

// Reads the entry of a stop, or returns the default record when the stop has none. Only the first
// row is used, as a stop is expected to have a single entry; the upserts rely on that too. Times,
// counts and the reason's id stay variants, so the caller can tell an empty column from a zero.
TCarroTransitoGravado LerCarroTransito(SqlConnection& Conexao, int ViagemItem_Id)
{
    TCarroTransitoGravado r;
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CarroTransito.Id, DataChegada, HoraChegada, DataSaida, HoraSaida, PassChegada, PassEmbarque,
               PassSaida, CarroTransitoMotivo_Id, CarroTransitoMotivo.Descricao AS Motivo_Descricao, Obs,
               MotivoAtraso, Importado
          FROM CarroTransito
          LEFT JOIN CarroTransitoMotivo ON CarroTransitoMotivo.Id = CarroTransito.CarroTransitoMotivo_Id
         WHERE CarroTransito.ViagemItem_Id = :Item)"),
                         {{"Item", ViagemItem_Id}});
    if (q->Eof())
        return r;
    // Value() carries the column's null into the record, where AsInteger would give a plain
    // number: no passenger count typed and a count of zero stay different.
    const auto v = [&q](const char* f) { return q->FieldByName(QLatin1String(f)).Value(); };
    r.Existe = true;
    r.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    r.DataChegada = v("DataChegada");
    r.HoraChegada = v("HoraChegada");
    r.DataSaida = v("DataSaida");
    r.HoraSaida = v("HoraSaida");
    r.PassChegada = v("PassChegada");
    r.PassEmbarque = v("PassEmbarque");
    r.PassSaida = v("PassSaida");
    r.CarroTransitoMotivo_Id = v("CarroTransitoMotivo_Id");
    r.Motivo_Descricao = q->FieldByName(QStringLiteral("Motivo_Descricao")).AsString();
    r.Obs = q->FieldByName(QStringLiteral("Obs")).AsString();
    r.MotivoAtraso = q->FieldByName(QStringLiteral("MotivoAtraso")).AsString();
    r.Importado = q->FieldByName(QStringLiteral("Importado")).AsInteger() == 1;
    return r;
}

// Checks a typed arrival and departure against the nearest entries on each side: the departure
// from the closest earlier stop with an entry and the arrival at the closest later one. Stops
// without an entry are passed over, because CarroTransito is an inner join in both subqueries. The
// ON 1 = 1 joins attach at most one row each and keep the trip's row when there is no neighbour. A
// null Chegada or Saida pointer means that time was not typed and is bound as NULL.
TVizinhosTransito CompararVizinhos(SqlConnection& Conexao, int Viagem_Id, const TParadaTransito& Parada,
                                   const QString& Seccionamento_Codigo, const TDateTime* Chegada,
                                   const TDateTime* Saida)
{
    // Both sides on the standard clock: the neighbour's entry at its own section, the typed time at
    // the section typed.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Anterior.Saida AS Anterior,
               Posterior.Chegada AS Posterior,
               qbx.Func_HoraPadraoSecc(Secc.Id, :Chegada) AS Chegada,
               qbx.Func_HoraPadraoSecc(Secc.Id, :Saida) AS Saida,
               ABS(TIMESTAMPDIFF(HOUR, TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida), :Saida)) AS Horas
          FROM Viagem
          LEFT JOIN Seccionamento AS Secc ON Secc.Codigo = :Codigo
          LEFT JOIN (SELECT qbx.Func_HoraPadraoSecc(ComplementoRota.Seccionamento_Id,
                                                    TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)) AS Saida
                       FROM ViagemItem
                       JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                       JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
                      WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal < :Tempo
                      ORDER BY ViagemItem.TempoTotal DESC, ViagemItem.Id DESC LIMIT 1) AS Anterior ON 1 = 1
          LEFT JOIN (SELECT qbx.Func_HoraPadraoSecc(ComplementoRota.Seccionamento_Id,
                                                    TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada))
                              AS Chegada
                       FROM ViagemItem
                       JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                       JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
                      WHERE ViagemItem.Viagem_Id = :Viagem AND ViagemItem.Ativa = 1 AND ViagemItem.TempoTotal > :Tempo
                      ORDER BY ViagemItem.TempoTotal, ViagemItem.Id LIMIT 1) AS Posterior ON 1 = 1
         WHERE Viagem.Id = :Viagem
         LIMIT 1)"),
                         {{"Viagem", Viagem_Id},
                          {"Tempo", Parada.TempoTotal},
                          {"Codigo", Seccionamento_Codigo},
                          {"Chegada", Chegada ? Variant(Momento(*Chegada)) : Variant::null()},
                          {"Saida", Saida ? Variant(Momento(*Saida)) : Variant::null()}});
    TVizinhosTransito r;
    if (q->Eof())
        return r;
    const Field& anterior = q->FieldByName(QStringLiteral("Anterior"));
    const Field& posterior = q->FieldByName(QStringLiteral("Posterior"));
    const Field& chegada = q->FieldByName(QStringLiteral("Chegada"));
    const Field& saida = q->FieldByName(QStringLiteral("Saida"));
    // These tell the caller whether there was a neighbour's time to compare with; otherwise a
    // comparison left at its default could be taken for a real answer.
    r.TemAnterior = !anterior.IsNull();
    r.TemPosterior = !posterior.IsNull();
    // Both tests are strict. If the previous stop was left at 10:00, an arrival at 10:00 does not
    // count as after it, while 10:01 does.
    if (r.TemAnterior && !chegada.IsNull())
        r.ChegadaDepoisAnterior = chegada.AsDateTime().toQDateTime() > anterior.AsDateTime().toQDateTime();
    if (r.TemPosterior && !saida.IsNull())
        r.SaidaAntesPosterior = saida.AsDateTime().toQDateTime() < posterior.AsDateTime().toQDateTime();
    // Whole hours between the trip's own departure and the typed one, cut and without sign: 2 h 59
    // min gives 2, and three hours early or late both give 3. Unlike the comparisons above, it
    // uses the typed moment as it stands, not converted to the standard clock.
    r.HorasDesdeSaidaViagem = q->FieldByName(QStringLiteral("Horas")).AsInteger();
    return r;
}

// The date decides first and the time only within the same day. Expected at 23:50 on 3 May and
// typed as 00:10 on 4 May is late, although 00:10 is the smaller time.
bool SaidaAtrasada(TDateTime Prevista, TDateTime Digitada)
{
    const QDate p = Prevista.toQDate(), d = Digitada.toQDate();
    if (d != p)
        return d > p;
    // Fixed-width text with leading zeros sorts like the times themselves and leaves out
    // milliseconds, so two times within the same second count as equal and give false.
    return Digitada.toQTime().toString(QStringLiteral("hh:mm:ss"))
           > Prevista.toQTime().toString(QStringLiteral("hh:mm:ss"));
}

// Counts the tickets around the stop by comparing minutes. For a stop at 120, a ticket from 60 to
// 180 is passing, one from 60 to 120 alights and one from 120 to 180 boards. Tickets are matched
// to the trip by line, direction, date and time, with the direction held there as '1' for Ida and
// '2' otherwise. A section visited twice counts at its first visit: MIN(TempoTotal) per code keeps
// a ticket from being counted twice.
TPassageirosTransito ContarPassageiros(SqlConnection& Conexao, int Viagem_Id, const TParadaTransito& Parada,
                                       const QString& Seccionamento_Codigo)
{
    // Each ticket with the minutes of its boarding and alighting stops on the trip; tickets whose
    // stops are not both on the trip do not count.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT IFNULL(SUM(Passagem.Desemb = :Codigo), 0) AS Desembarque,
               IFNULL(SUM(Passagem.CodEmb = :Codigo), 0) AS Embarque,
               IFNULL(SUM(Embarque.TempoTotal < :Tempo AND Desembarque.TempoTotal > :Tempo), 0) AS Passando
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.CodLin = Linha.Codigo
           AND Passagem.Sentido = IF(Horario.Sentido = 'Ida', '1', '2')
           AND Passagem.Saida = Viagem.DataSaida AND Passagem.HorInic = Viagem.HoraSaida
          JOIN (SELECT Seccionamento.Codigo, MIN(ViagemItem.TempoTotal) AS TempoTotal
                  FROM ViagemItem
                  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                 WHERE ViagemItem.Viagem_Id = :Viagem
                 GROUP BY Seccionamento.Codigo) AS Embarque ON Embarque.Codigo = Passagem.CodEmb
          JOIN (SELECT Seccionamento.Codigo, MIN(ViagemItem.TempoTotal) AS TempoTotal
                  FROM ViagemItem
                  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                 WHERE ViagemItem.Viagem_Id = :Viagem
                 GROUP BY Seccionamento.Codigo) AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
         WHERE Viagem.Id = :Viagem AND Passagem.SitBilh = 'N' AND Passagem.Viagem IS NOT NULL
           AND Passagem.HorPart IS NOT NULL AND Passagem.Poltrona > '00'
           AND TRIM(Passagem.Modelo) <> 'RESERVA')"),
                         {{"Viagem", Viagem_Id}, {"Tempo", Parada.TempoTotal}, {"Codigo", Seccionamento_Codigo}});
    // The query is an aggregate without GROUP BY, so it gives a row even with no tickets; SUM is
    // then NULL and IFNULL makes it 0.
    const int desembarque = q->FieldByName(QStringLiteral("Desembarque")).AsInteger();
    const int embarque = q->FieldByName(QStringLiteral("Embarque")).AsInteger();
    const int passando = q->FieldByName(QStringLiteral("Passando")).AsInteger();
    // Those arriving are the ones passing plus the ones alighting, those leaving the ones passing
    // plus the ones boarding. With 10 passing, 3 alighting and 2 boarding the result is 13, 3, 2
    // and 12. The braces fill TPassageirosTransito by position.
    return {passando + desembarque, desembarque, embarque, passando + embarque};
}

namespace {

struct TColunaTransito {
    const char* Nome;
    TFieldType Tipo;
};
// One table drives three things: the columns LerLinha selects, those AuditarGravacao compares and
// those ExcluirCarroTransito goes through. A column added to an upsert but not here would change
// without an audit row. Id is left out because it serves as the audit key; LerLinha adds it by
// itself.
const TColunaTransito kAuditadas[] = {{"ViagemItem_Id", ftInteger},
                                      {"CarroTransitoMotivo_Id", ftInteger},
                                      {"Pessoa_Id_Agente", ftInteger},
                                      {"Pessoa_Id_Agente2", ftInteger},
                                      {"DataChegada", ftDate},
                                      {"HoraChegada", ftTime},
                                      {"DataSaida", ftDate},
                                      {"HoraSaida", ftTime},
                                      {"Obs", ftString},
                                      {"MotivoAtraso", ftString},
                                      {"PassChegada", ftInteger},
                                      {"PassEmbarque", ftInteger},
                                      {"PassSaida", ftInteger},
                                      {"DataRegistro", ftDate},
                                      {"HoraRegistro", ftTime},
                                      {"Importado", ftInteger}};

// Reads the audited columns of a stop's entry, with Id put first. Travar adds FOR UPDATE, which
// holds the row only while a transaction is open, so the locked form belongs inside one, as in
// Gravar. A stop without an entry gives an open query already at Eof.
std::unique_ptr<TKyZReadOnlyQuery> LerLinha(SqlConnection& c, int ViagemItem_Id, bool Travar)
{
    QStringList colunas{QStringLiteral("Id")};
    for (const TColunaTransito& col : kAuditadas)
        colunas << QLatin1String(col.Nome);
    return KyOpenQuery(c,
                       QStringLiteral("SELECT %1 FROM CarroTransito WHERE ViagemItem_Id = :Item%2")
                           .arg(colunas.join(QStringLiteral(", ")), Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                       {{"Item", ViagemItem_Id}});
}

// The audit rows of the upsert, in the shape a post writes them: every column of a new entry, the
// changed ones of an existing one.
void AuditarGravacao(SqlConnection& c, const TKyZReadOnlyQuery* Antes, const TKyZReadOnlyQuery& Depois)
{
    const int id = Depois.FieldByName(QStringLiteral("Id")).AsInteger();
    // Antes is null for a new entry, and that alone selects the operation's name and whether
    // unchanged columns are skipped.
    const QString operacao = Antes ? QStringLiteral("Alteracao") : QStringLiteral("Inclusao");
    for (const TColunaTransito& col : kAuditadas) {
        const QString nome = QLatin1String(col.Nome);
        const Field& novo = Depois.FieldByName(nome);
        // On a change, equal columns leave no row: retyping an entry with only a new departure
        // time writes HoraSaida and, when the registration moment has moved as well, HoraRegistro.
        if (Antes && TKyZDataSet::SameValue(Antes->FieldByName(nome).Value(), novo.Value()))
            continue;
        // The audit helper is given a query, so a one-row SELECT of bound values supplies the
        // entry's id and the column's new value as text, with col.Tipo passed beside it as the
        // column's type.
        KyAuditarEmLote(c, operacao, QStringLiteral("CarroTransito"), nome, col.Tipo,
                        QStringLiteral("SELECT :Chave AS Chave, :Valor AS Valor"),
                        {{"Chave", id}, {"Valor", novo.AsString()}});
    }
}

// The common path of a typed and an imported entry. The order matters: the locked read keeps other
// writers off an existing row while its old values are needed, the upsert follows, and the second
// read shows what the table now holds, including columns the upsert left alone. The entry and its
// audit rows share one commit, so an exception on the way skips it for both.
int Gravar(SqlConnection& c, int ViagemItem_Id, const QString& Upsert, const SqlBinds& Binds)
{
    SqlTransaction tx(c);
    auto antes = LerLinha(c, ViagemItem_Id, true);
    // Must be asked before the upsert, as afterwards a row exists in either case.
    const bool existia = !antes->Eof();
    KyExecSQL(c, Upsert, Binds);
    auto depois = LerLinha(c, ViagemItem_Id, false);
    AuditarGravacao(c, existia ? antes.get() : nullptr, *depois);
    // Taken from the row read back, so the id is right for an update as well as for an insert.
    const int id = depois->FieldByName(QStringLiteral("Id")).AsInteger();
    tx.commit();
    return id;
}

} // namespace

// Saves a typed entry, creating it or updating the stop's existing one; ON DUPLICATE KEY makes
// that choice, so it depends on a unique key on ViagemItem_Id. Returns the entry's id.
int GravarCarroTransito(SqlConnection& Conexao, const TCarroTransitoDigitado& D)
{
    // The update part treats two columns differently. Importado is set to 0 only when the row is
    // new, so an imported entry that is then typed over stays marked as imported and remains under
    // the deletion rule of ExcluirCarroTransito. Pessoa_Id_Agente2 keeps the stored value when
    // none is given: stored 7 and typed 0 leaves 7, typed 9 gives 9. The other typed columns are
    // overwritten, also with NULL, so a value cleared by the user is cleared in the table.
    // MotivoAtraso is stored in capitals.
    return Gravar(Conexao, D.ViagemItem_Id, QStringLiteral(R"(
        INSERT INTO CarroTransito (ViagemItem_Id, CarroTransitoMotivo_Id, Pessoa_Id_Agente, Pessoa_Id_Agente2,
                                   DataChegada, HoraChegada, DataSaida, HoraSaida, Obs, MotivoAtraso, PassChegada,
                                   PassEmbarque, PassSaida, DataRegistro, HoraRegistro, Importado)
        VALUES (:Item, :Motivo, :Agente, :Agente2, :DataChegada, :HoraChegada, :DataSaida, :HoraSaida, :Obs,
                :MotivoAtraso, :PassChegada, :PassEmbarque, :PassSaida, :DataRegistro, :HoraRegistro, 0)
        ON DUPLICATE KEY UPDATE
            CarroTransitoMotivo_Id = VALUES(CarroTransitoMotivo_Id), Pessoa_Id_Agente = VALUES(Pessoa_Id_Agente),
            Pessoa_Id_Agente2 = IFNULL(VALUES(Pessoa_Id_Agente2), Pessoa_Id_Agente2),
            DataChegada = VALUES(DataChegada), HoraChegada = VALUES(HoraChegada), DataSaida = VALUES(DataSaida),
            HoraSaida = VALUES(HoraSaida), Obs = VALUES(Obs), MotivoAtraso = VALUES(MotivoAtraso),
            PassChegada = VALUES(PassChegada), PassEmbarque = VALUES(PassEmbarque), PassSaida = VALUES(PassSaida),
            DataRegistro = VALUES(DataRegistro), HoraRegistro = VALUES(HoraRegistro))"),
                  {{"Item", D.ViagemItem_Id},
                   {"Motivo", InteiroOuNulo(D.CarroTransitoMotivo_Id)},
                   {"Agente", InteiroOuNulo(D.Pessoa_Id_Agente)},
                   {"Agente2", InteiroOuNulo(D.Pessoa_Id_Agente2)},
                   {"DataChegada", DataOuNulo(D.DataChegada)},
                   {"HoraChegada", HoraOuNulo(D.HoraChegada)},
                   {"DataSaida", DataOuNulo(D.DataSaida)},
                   {"HoraSaida", HoraOuNulo(D.HoraSaida)},
                   {"Obs", TextoOuNulo(D.Obs)},
                   {"MotivoAtraso", TextoOuNulo(D.MotivoAtraso.toUpper())},
                   {"PassChegada", D.PassChegada.isNullOrUnassigned() ? Variant::null() : D.PassChegada},
                   {"PassEmbarque", D.PassEmbarque.isNullOrUnassigned() ? Variant::null() : D.PassEmbarque},
                   {"PassSaida", D.PassSaida.isNullOrUnassigned() ? Variant::null() : D.PassSaida},
                   {"DataRegistro", Data(D.Registro)},
                   {"HoraRegistro", Hora(D.Registro)}});
}

// Saves the times that arrive by import. On an existing entry only the four arrival and departure
// columns and the Importado mark change; agents, counts, notes and the registration moment stay as
// they were. A new entry names no agent, reason or counts. Both moments are required, unlike in
// GravarCarroTransito, where they can be null.
int ImportarCarroTransito(SqlConnection& Conexao, int ViagemItem_Id, TDateTime Chegada, TDateTime Saida)
{
    // Read once, so that the date and the time registered belong to the same instant; two readings
    // around midnight could pair one day's date with the next day's 00:00.
    const TDateTime agora = TDateTime::now();
    return Gravar(Conexao, ViagemItem_Id, QStringLiteral(R"(
        INSERT INTO CarroTransito (ViagemItem_Id, DataChegada, HoraChegada, DataSaida, HoraSaida, DataRegistro,
                                   HoraRegistro, Importado)
        VALUES (:Item, :DataChegada, :HoraChegada, :DataSaida, :HoraSaida, :DataRegistro, :HoraRegistro, 1)
        ON DUPLICATE KEY UPDATE
            DataChegada = VALUES(DataChegada), HoraChegada = VALUES(HoraChegada), DataSaida = VALUES(DataSaida),
            HoraSaida = VALUES(HoraSaida), Importado = 1)"),
                  {{"Item", ViagemItem_Id},
                   {"DataChegada", Data(Chegada)},
                   {"HoraChegada", Hora(Chegada)},
                   {"DataSaida", Data(Saida)},
                   {"HoraSaida", Hora(Saida)},
                   {"DataRegistro", Data(agora)},
                   {"HoraRegistro", Hora(agora)}});
}

// Finds the vehicle in use on reaching the stop (Chegada) or on leaving it. An assignment before
// the stop is accepted in both cases, one at the stop only for the departure: with vehicles
// assigned at 0 and 120, a stop at 120 gives the first with Chegada true and the second with
// false. Cancelled assignments are passed over, so the one before them counts again.
// Companheiro_Descricao is null when the assignment has no companion vehicle, and the latest by Id
// when it has several.
std::unique_ptr<TKyZReadOnlyQuery> AbrirVeiculoTransito(SqlConnection& Conexao, int Viagem_Id, int TempoTotal,
                                                        bool Chegada)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CONCAT(Veiculo.Codigo, ' ', IFNULL(Empresa.NomeUsual, '')) AS Veiculo_Descricao,
               (SELECT CONCAT(Companheiro.Codigo, ' ', IFNULL(EmpresaCompanheiro.NomeUsual, ''))
                  FROM ViagemVeiculoVeiculo
                  JOIN Veiculo AS Companheiro ON Companheiro.Id = ViagemVeiculoVeiculo.Veiculo_Id
                  LEFT JOIN Pessoa AS EmpresaCompanheiro ON EmpresaCompanheiro.Id = Companheiro.Pessoa_Id_Empresa
                 WHERE ViagemVeiculoVeiculo.ViagemVeiculo_Id = ViagemVeiculo.Id
                 ORDER BY ViagemVeiculoVeiculo.Id DESC LIMIT 1) AS Companheiro_Descricao
          FROM ViagemVeiculo
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Veiculo.Pessoa_Id_Empresa
         WHERE ViagemItem.Viagem_Id = :Viagem
           AND (ViagemItem.TempoTotal < :Tempo OR (:Chegada = 0 AND ViagemItem.TempoTotal = :Tempo))
           AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
         ORDER BY ViagemItem.TempoTotal DESC, ViagemVeiculo.Id DESC
         LIMIT 1)"),
                       {{"Viagem", Viagem_Id}, {"Tempo", TempoTotal}, {"Chegada", Chegada ? 1 : 0}});
}

// Deletes an entry and records its values in one transaction. The row is locked first, so that the
// Importado mark being tested cannot change before the delete. An id that no longer exists is not
// an error, so a repeated call does nothing.
void ExcluirCarroTransito(SqlConnection& Conexao, int Id, bool PodeExcluirImportada)
{
    SqlTransaction tx(Conexao);
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT ViagemItem_Id, Importado FROM CarroTransito WHERE Id = :Id FOR UPDATE"),
                         {{"Id", Id}});
    if (q->Eof())
        return;
    // Raised before any audit row or delete, so a refused call changes nothing. The caller decides
    // through PodeExcluirImportada whether imported entries may be removed.
    if (!PodeExcluirImportada && q->FieldByName(QStringLiteral("Importado")).AsInteger() == 1)
        RaiseError(QString::fromUtf8(SMsgDigitacaoImportada));
    // The full row has to be read while it still exists; LerLinha searches by stop, hence the
    // ViagemItem_Id taken from the first read. It asks for no second lock, as this transaction
    // already holds the row.
    auto linha = LerLinha(Conexao, q->FieldByName(QStringLiteral("ViagemItem_Id")).AsInteger(), false);
    for (const TColunaTransito& col : kAuditadas) {
        const QString nome = QLatin1String(col.Nome);
        // The reason and the second agent get no deletion row, so the audit of a deleted entry has
        // 14 of the 16 columns.
        if (nome == QLatin1String("CarroTransitoMotivo_Id") || nome == QLatin1String("Pessoa_Id_Agente2"))
            continue;
        KyAuditarEmLote(Conexao, QStringLiteral("Exclusao"), QStringLiteral("CarroTransito"), nome, col.Tipo,
                        QStringLiteral("SELECT :Chave AS Chave, :Valor AS Valor"),
                        {{"Chave", Id}, {"Valor", linha->FieldByName(nome).AsString()}});
    }
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM CarroTransito WHERE Id = :Id"), {{"Id", Id}});
    tx.commit();
}

// Refuses the removal of stops that already have an entry, by raising with the section code of the
// earliest one. ViagemItem_Id 0 means the whole trip; another value limits the check to that stop.
// LOCK IN SHARE MODE keeps the rows found from being changed or deleted by others until the
// transaction ends, so the call belongs inside the caller's transaction, before its own deletes.
void VerificarExclusaoParadas(SqlConnection& Conexao, int Viagem_Id, int ViagemItem_Id)
{
    const Variant codigo = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Seccionamento.Codigo
          FROM ViagemItem
          JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id AND (:ViagemItem_Id = 0 OR ViagemItem.Id = :ViagemItem_Id)
         ORDER BY ViagemItem.TempoTotal, ViagemItem.Id
         LIMIT 1
          LOCK IN SHARE MODE)"),
                                    {{"Viagem_Id", Viagem_Id}, {"ViagemItem_Id", ViagemItem_Id}});
    if (!codigo.isNullOrUnassigned())
        RaiseErrorFmt(QString::fromUtf8(SMsgParadaComCarroTransito), {codigo.toString()});
}

namespace {

// The employee of a crew assignment ("code - usual name") at the latest non-cancelled row of a
// table before ({op} "<") or at or before ("<=") the stop.
QString SqlCobrador(const char* op, const char* coluna)
{
    // A scalar subquery for the WHERE of the listing's first statement, tied to the outer Viagem
    // and ViagemItem, so it fits only where both names are in scope. Sorting by TempoTotal and
    // then Id, newest first, makes the later of two assignments at one stop win. The short aliases
    // keep its tables apart from the outer ones.
    return QStringLiteral(R"((SELECT %2
                  FROM ViagemCobrador AS VC
                  JOIN ViagemItem AS VCI ON VCI.Id = VC.ViagemItem_Id
                  JOIN Pessoa AS VCP ON VCP.Id = VC.Pessoa_Id_Cobrador
                  LEFT JOIN PessoaFuncionario AS VCF ON VCF.Pessoa_Id = VCP.Id
                 WHERE VCI.Viagem_Id = Viagem.Id AND VCI.TempoTotal %1 ViagemItem.TempoTotal
                   AND NOT EXISTS (SELECT 1 FROM ViagemCobradorCancel WHERE ViagemCobradorCancel.ViagemCobrador_Id = VC.Id)
                 ORDER BY VCI.TempoTotal DESC, VC.Id DESC LIMIT 1))")
        .arg(QLatin1String(op), QLatin1String(coluna));
}

// The latest non-cancelled assignment of each filtered entry's trip before its stop (Chegada) and
// at or before it (Saida), for all entries at once: the rows of the trip's stops up to the entry's,
// newest first, where a subquery per entry and column cost the listing seconds. De joins the
// assignment to the trip's stop AI (with its WHERE); Id orders two assignments at one stop.
QString SqlUltimaAtribuicao(const char* Nome, const char* De, const char* Id, const char* Valor)
{
    // Two rankings serve the two columns. For an entry at minute 120 with A assigned at 0, B at 60
    // and C at 120, N ranks all three from the latest, so C is 1 and becomes Saida. NAntes ranks
    // the earlier ones apart from those at the stop, so B is 1 among A and B and becomes Chegada;
    // C is also 1 in its own part, which is why Antes is tested too. MAX just picks the single
    // value that is not null.
    return QStringLiteral(R"(
        %1 AS (
        SELECT Id, MAX(IF(Antes = 1 AND NAntes = 1, Valor, NULL)) AS Chegada, MAX(IF(N = 1, Valor, NULL)) AS Saida
          FROM (SELECT K.Id, AI.TempoTotal < K.TempoTotal AS Antes, %4 AS Valor,
                       ROW_NUMBER() OVER (PARTITION BY K.Id, AI.TempoTotal < K.TempoTotal
                                          ORDER BY AI.TempoTotal DESC, %3 DESC) AS NAntes,
                       ROW_NUMBER() OVER (PARTITION BY K.Id ORDER BY AI.TempoTotal DESC, %3 DESC) AS N
                  FROM CarroTransitoConsulta AS K
                  JOIN ViagemItem AS AI ON AI.Viagem_Id = K.Viagem_Id AND AI.TempoTotal <= K.TempoTotal
                  %2) AS E
         GROUP BY Id),)")
        .arg(QLatin1String(Nome), QLatin1String(De), QLatin1String(Id), QLatin1String(Valor));
}

// The same search as SqlCobrador over the vehicle assignments. The operator decides the moment:
// "<" gives the vehicle that reached the stop, "<=" the one that left it, so a stop where the
// vehicle is changed matches the filter by either.
QString SqlVeiculo(const char* op, const char* coluna)
{
    return QStringLiteral(R"((SELECT %2
                  FROM ViagemVeiculo AS VV
                  JOIN ViagemItem AS VVI ON VVI.Id = VV.ViagemItem_Id
                  JOIN Veiculo AS VV_V ON VV_V.Id = VV.Veiculo_Id
                 WHERE VVI.Viagem_Id = Viagem.Id AND VVI.TempoTotal %1 ViagemItem.TempoTotal
                   AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = VV.Id)
                 ORDER BY VVI.TempoTotal DESC, VV.Id DESC LIMIT 1))")
        .arg(QLatin1String(op), QLatin1String(coluna));
}

} // namespace

// Builds the listing in stages: the SQL template gets its named pieces and the filter, is cut at
// {fim}, and runs as two statements. The first writes the filtered entries to
// CarroTransitoConsulta, the second reads that table several times. Both use the same connection,
// since a temporary table is visible only to the one that made it. SET STATEMENT ... FOR is
// MariaDB syntax and limits the optimizer setting to that one query.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsCarroTransito(SqlConnection& Conexao, const TParametrosConsCarroTransito& P)
{
    // The sort orders P.Ordem can select, over columns of the listing's X. The index is clamped
    // below, so -1 gives the first and 7 the last. X.Id ends each one, so entries that tie keep a
    // fixed order.
    static const char* const ordens[] = {"X.KmPercurso, X.Id", "X.DataHoraSaida, X.Id",
                                         "X.Viagem_Descricao, X.Viagem_DataHoraSaida, X.DataHoraSaida, X.Id"};
    // The entries' joins, read once into the temporary table with the entries' own columns.
    const QString juncoes = QStringLiteral(R"(
          LEFT JOIN CarroTransitoMotivo ON CarroTransitoMotivo.Id = CarroTransito.CarroTransitoMotivo_Id
          JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          LEFT JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
           AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id
          LEFT JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Pessoa AS Agente ON Agente.Id = CarroTransito.Pessoa_Id_Agente
          JOIN PessoaFuncionario AS AgenteFunc ON AgenteFunc.Pessoa_Id = Agente.Id
          LEFT JOIN Pessoa AS Agente2 ON Agente2.Id = CarroTransito.Pessoa_Id_Agente2
          LEFT JOIN PessoaFuncionario AS Agente2Func ON Agente2Func.Pessoa_Id = Agente2.Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id)");
    // The filtered entries (K) are written once to a temporary table: as a named subquery the
    // server worked them out again for every place they were read (six times), and each entry's
    // next stop to be typed is found there once, where the listing's joins asked for it three or
    // four times an entry. The table carries every column the entry gives the listing itself,
    // which otherwise joined its trip, line, stop and agents a second time (a third of its time).
    // The trips' valid tickets are read once per trip, grouped by boarding and alighting stop (the
    // fares less their tickets' discount rows, so a fare counts once), and each entry counts its
    // passengers and its trip's revenue from those groups.
    // Without the setting the server works out the per-entry sums (A) again for each entry it lists,
    // reading the trip's ticket groups every time; with it A is materialised once.
    QString sql = QStringLiteral(R"(
        CREATE TEMPORARY TABLE CarroTransitoConsulta (PRIMARY KEY (Id), KEY (Viagem_Id))
        SELECT CarroTransito.Id, ViagemItem.TempoTotal, Viagem.Id AS Viagem_Id,
               Seccionamento.Codigo AS Seccionamento_Codigo, Linha.Codigo AS Linha_Codigo,
               Horario.Sentido AS Horario_Sentido, Viagem.DataSaida, Viagem.HoraSaida,
               (SELECT PI.Id
                  FROM ViagemItem AS PI
                  JOIN ComplementoRota AS PC ON PC.Id = PI.ComplementoRota_Id
                  JOIN Seccionamento AS PS ON PS.Id = PC.Seccionamento_Id
                 WHERE PI.Viagem_Id = Viagem.Id AND PI.Ativa = 1 AND PI.TempoTotal > ViagemItem.TempoTotal
                   AND PS.DigitacaoCarroRequerida = 1
                 ORDER BY PI.TempoTotal, PI.Id LIMIT 1) AS ProxItem_Id,
               Viagem.VizoViagem AS Viagem_VizoViagem, Viagem.VizoEletronico AS Viagem_VizoEletronico,
               Seccionamento.Nome AS Seccionamento, PessoaEmpresa.Codigo AS Empresa_Codigo,
               IF(Horario.Sentido = 'Ida', CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome),
                  CONCAT(LinhaDestino.Nome, ' x ', LinhaOrigem.Nome)) AS Viagem_Descricao,
               TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida) AS Viagem_DataHoraSaida,
               IF(CarroTransito.Importado = 1, 'Sim', 'Não') AS Importado,
               IFNULL(ViagemItem.TempoParada, 0) AS PrevTempoParada,
               TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada) AS DataHoraChegada,
               TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida) AS DataHoraSaida,
               IF(TIMESTAMPDIFF(MINUTE, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada),
                                TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)) < 0, NULL,
                  TIMESTAMPDIFF(MINUTE, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada),
                                TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida))) AS TempoParada,
               Viagem.Intermediaria, CarroTransito.PassChegada, CarroTransito.PassEmbarque, CarroTransito.PassSaida,
               CONCAT(IFNULL(AgenteFunc.Codigo, ''), ' - ', IFNULL(Agente.NomeUsual, '')) AS Agente,
               IF(CarroTransito.Pessoa_Id_Agente2 IS NULL, NULL,
                  CONCAT(IFNULL(Agente2Func.Codigo, ''), ' - ', IFNULL(Agente2.NomeUsual, ''))) AS Agente2,
               TIMESTAMP(CarroTransito.DataRegistro, CarroTransito.HoraRegistro) AS DataHoraRegistro,
               CarroTransito.Obs, CarroTransito.MotivoAtraso,
               CarroTransitoMotivo.Descricao AS CarroTransitoMotivo_Descricao, LinhaKmTempo.KmPercurso,
               Seccionamento.Localidade_Id
          FROM CarroTransito {juncoes}
          LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
         WHERE {filtro}
           AND (:Veiculo IS NULL OR {veiculoChegada} = :Veiculo OR {veiculoSaida} = :Veiculo)
           AND (:Cobrador IS NULL OR {codCobradorChegada} = :Cobrador OR {codCobradorSaida} = :Cobrador)
           AND (:Motorista IS NULL OR EXISTS (
                   SELECT 1
                     FROM ViagemMotorista AS FM
                     JOIN ViagemItem AS FMO ON FMO.Id = FM.ViagemItem_Id_Origem
                     JOIN ViagemItem AS FMD ON FMD.Id = FM.ViagemItem_Id_Destino
                     JOIN PessoaFuncionario AS FMF ON FMF.Pessoa_Id = FM.Pessoa_Id_Motorista
                    WHERE FMO.Viagem_Id = Viagem.Id AND FMF.Codigo = :Motorista
                      AND FMO.TempoTotal <= ViagemItem.TempoTotal AND FMD.TempoTotal >= ViagemItem.TempoTotal
                      AND NOT EXISTS (SELECT 1 FROM ViagemMotoristaCancel
                                       WHERE ViagemMotoristaCancel.ViagemMotorista_Id = FM.Id)))
        {fim}
        SET STATEMENT optimizer_switch = 'split_materialized=off' FOR
        WITH V AS (SELECT DISTINCT Viagem_Id, Linha_Codigo, IF(Horario_Sentido = 'Ida', '1', '2') AS Passagem_Sentido,
                          DataSaida, HoraSaida
                     FROM CarroTransitoConsulta AS K),
        -- Each trip's km along the line from its first to its last active stop, all trips at once.
        KM AS (
        SELECT V.Viagem_Id, MAX(LinhaKmTempo.KmPercurso) - MIN(LinhaKmTempo.KmPercurso) AS KmTotal
          FROM V
          JOIN Viagem ON Viagem.Id = V.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
          JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
           AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE :Receita = 1
         GROUP BY V.Viagem_Id),
        -- Once per trip: the standard moment it leaves its first stop (its departure, local at the
        -- schedule's reference section, to the standard clock, less the minutes to that section and
        -- its stop there), as Func_ViagemChegadaPadrao gives it.
        VB AS (
        SELECT V.Viagem_Id,
               TIMESTAMPADD(MINUTE,
                            - IFNULL((SELECT MIN(R.TempoTotal) FROM ViagemItem AS R
                                        JOIN ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                                       WHERE R.Viagem_Id = Viagem.Id
                                         AND RC.Seccionamento_Id = Horario.Seccionamento_Id_Referencia), 0)
                            - IFNULL((SELECT R.TempoParada FROM ViagemItem AS R
                                        JOIN ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                                       WHERE R.Viagem_Id = Viagem.Id
                                         AND RC.Seccionamento_Id = Horario.Seccionamento_Id_Referencia
                                       ORDER BY R.TempoTotal, R.Id LIMIT 1), 0),
                            {partidaPadrao}) AS Base,
               IF(:Receita = 1, KM.KmTotal, NULL) AS KmTotal
          FROM V
          JOIN Viagem ON Viagem.Id = V.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          LEFT JOIN Seccionamento AS SeccionamentoReferencia ON SeccionamentoReferencia.Id = Horario.Seccionamento_Id_Referencia
          LEFT JOIN Localidade AS LocalidadeReferencia ON LocalidadeReferencia.Id = SeccionamentoReferencia.Localidade_Id
          LEFT JOIN KM ON KM.Viagem_Id = V.Viagem_Id),
        TT AS (
        SELECT ViagemItem.Viagem_Id, Seccionamento.Codigo, MIN(ViagemItem.TempoTotal) AS TempoTotal
          FROM V
          JOIN ViagemItem ON ViagemItem.Viagem_Id = V.Viagem_Id AND ViagemItem.Ativa = 1
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         GROUP BY ViagemItem.Viagem_Id, Seccionamento.Codigo),
        -- The trips' valid tickets grouped by boarding and alighting stop, beside the discount rows
        -- of those tickets grouped alike: a sum per ticket was one look-up per ticket, and a grouped
        -- sum of every discount row was read whole.
        TP AS (
        SELECT V.Viagem_Id, P.CodEmb, P.Desemb, COUNT(*) AS N,
               SUM(IFNULL(P.Tarifa, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0) + IFNULL(P.Balsa, 0)
                   + IFNULL(P.TaxaEmb, 0)) AS Valor
          {passagens}
         WHERE {validas}
         GROUP BY V.Viagem_Id, P.CodEmb, P.Desemb
         UNION ALL
        SELECT V.Viagem_Id, P.CodEmb, P.Desemb, 0, -SUM(DescontoItem.ValorDesconto)
          {passagens}
          JOIN RoDaz.DescontoItem ON DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = P.Modelo
           AND DescontoItem.Serie = P.Serie AND DescontoItem.Bilhete = P.Bilhete
         WHERE {validas} AND :Receita = 1
         GROUP BY V.Viagem_Id, P.CodEmb, P.Desemb),
        -- Each group with the trip's times at its boarding and alighting stops, found once a group
        -- rather than once for each of the trip's entries.
        T AS (
        SELECT G.*, E.TempoTotal AS TempoEmbarque, D.TempoTotal AS TempoDesembarque
          FROM (SELECT Viagem_Id, CodEmb, Desemb, CAST(SUM(N) AS SIGNED) AS N,
                       IF(:Receita = 1, SUM(Valor), NULL) AS Valor
                  FROM TP
                 GROUP BY Viagem_Id, CodEmb, Desemb) AS G
          LEFT JOIN TT AS E ON E.Viagem_Id = G.Viagem_Id AND E.Codigo = G.CodEmb
          LEFT JOIN TT AS D ON D.Viagem_Id = G.Viagem_Id AND D.Codigo = G.Desemb),
        -- The crew, vehicle, map and smartphone of each entry's stop.{veiculos}{cobradores}
        MO AS (
        SELECT K.Id,
               LEFT(GROUP_CONCAT(IF(VMO.TempoTotal < K.TempoTotal AND VMD.TempoTotal >= K.TempoTotal,
                                    CONCAT(IFNULL(VMF.Codigo, ''), ' - ', IFNULL(VMP.NomeUsual, '')), NULL)
                                 ORDER BY VMO.TempoTotal, VMD.TempoTotal, VM.Id SEPARATOR ', '), 250) AS Chegada,
               LEFT(GROUP_CONCAT(IF(VMO.TempoTotal <= K.TempoTotal AND VMD.TempoTotal > K.TempoTotal,
                                    CONCAT(IFNULL(VMF.Codigo, ''), ' - ', IFNULL(VMP.NomeUsual, '')), NULL)
                                 ORDER BY VMO.TempoTotal, VMD.TempoTotal, VM.Id SEPARATOR ', '), 250) AS Saida
          FROM CarroTransitoConsulta AS K
          JOIN ViagemItem AS VMO ON VMO.Viagem_Id = K.Viagem_Id AND VMO.TempoTotal <= K.TempoTotal
          JOIN ViagemMotorista AS VM ON VM.ViagemItem_Id_Origem = VMO.Id
          JOIN ViagemItem AS VMD ON VMD.Id = VM.ViagemItem_Id_Destino AND VMD.TempoTotal >= K.TempoTotal
          JOIN Pessoa AS VMP ON VMP.Id = VM.Pessoa_Id_Motorista
          LEFT JOIN PessoaFuncionario AS VMF ON VMF.Pessoa_Id = VMP.Id
         WHERE NOT EXISTS (SELECT 1 FROM ViagemMotoristaCancel WHERE ViagemMotoristaCancel.ViagemMotorista_Id = VM.Id)
         GROUP BY K.Id),
        -- The first map number whose stretch holds the stop.
        VZ AS (
        SELECT Id, VizoViagem
          FROM (SELECT K.Id, ViagemVizo.VizoViagem,
                       ROW_NUMBER() OVER (PARTITION BY K.Id ORDER BY VZO.TempoTotal, ViagemVizo.Id) AS N
                  FROM CarroTransitoConsulta AS K
                  JOIN ViagemItem AS VZO ON VZO.Viagem_Id = K.Viagem_Id AND VZO.TempoTotal < K.TempoTotal
                  JOIN ViagemVizo ON ViagemVizo.ViagemItem_Id_Origem = VZO.Id
                  JOIN ViagemItem AS VZD ON VZD.Id = ViagemVizo.ViagemItem_Id_Destino
                   AND VZD.TempoTotal >= K.TempoTotal) AS E
         WHERE N = 1),
        -- The smartphone of the latest assignment at or before the stop.
        SP AS (
        SELECT Id, Patrimonio_Codigo
          FROM (SELECT K.Id, VS.Patrimonio_Codigo,
                       ROW_NUMBER() OVER (PARTITION BY K.Id ORDER BY VSI.TempoTotal DESC, VS.Id DESC) AS N
                  FROM CarroTransitoConsulta AS K
                  JOIN ViagemItem AS VSI ON VSI.Viagem_Id = K.Viagem_Id AND VSI.TempoTotal <= K.TempoTotal
                  JOIN ViagemSmartphone AS VS ON VS.ViagemItem_Id = VSI.Id) AS E
         WHERE N = 1),
        A AS (
        SELECT K.Id, K.ProxItem_Id,
               SUM(IF(T.TempoEmbarque < K.TempoTotal AND T.TempoDesembarque >= K.TempoTotal, T.N, 0)) AS Chegada,
               SUM(IF(T.Desemb = K.Seccionamento_Codigo, T.N, 0)) AS Desembarque,
               SUM(IF(T.CodEmb = K.Seccionamento_Codigo, T.N, 0)) AS Embarque,
               SUM(T.Valor) AS Receita
          FROM CarroTransitoConsulta AS K
          LEFT JOIN T ON T.Viagem_Id = K.Viagem_Id
         GROUP BY K.Id, K.ProxItem_Id)
        SELECT X.*,
               X.QtdPassChegada - X.QtdPassDesembarque + X.QtdPassEmbarque AS QtdPassSaida,
               IF(X.KmPercursoTotal > 0, X.ReceitaTotal / X.KmPercursoTotal, NULL) AS ReceitaPorKm,
               ProxSecc.Nome AS ProxParada_Nome,
               ABS(TIMESTAMPDIFF(MINUTE, X.PrevDataHoraSaida,
                                 {proxPrevChegada}))
                   AS ProxParada_PrevTempoChegada,
               IFNULL(ABS(TIMESTAMPDIFF(MINUTE, X.DataHoraSaida,
                                        TIMESTAMP(ProxCT.DataChegada, ProxCT.HoraChegada))), 0) AS ProxParada_RealTempoChegada
          FROM (
        SELECT K.TempoTotal, K.Id, K.Viagem_Id, K.Viagem_VizoViagem, K.Viagem_VizoEletronico, K.Seccionamento_Codigo,
               K.Seccionamento, K.Empresa_Codigo, K.Linha_Codigo, K.Viagem_Descricao, K.Viagem_DataHoraSaida,
               K.Importado, {prevChegada} AS PrevDataHoraChegada, K.PrevTempoParada,
               {prevSaida} AS PrevDataHoraSaida, VB.Base AS Viagem_Base, K.DataHoraChegada, K.DataHoraSaida,
               K.TempoParada,
               IF(K.Intermediaria <> 0, K.PassChegada, IFNULL(A.Chegada, 0)) AS QtdPassChegada,
               IF(K.Intermediaria <> 0, K.PassChegada + K.PassEmbarque - K.PassSaida, IFNULL(A.Desembarque, 0))
                   AS QtdPassDesembarque,
               IF(K.Intermediaria <> 0, K.PassEmbarque, IFNULL(A.Embarque, 0)) AS QtdPassEmbarque,
               VE.Chegada AS VeiculoChegada, VE.Saida AS VeiculoSaida,
               CO.Chegada AS CobradorChegada, CO.Saida AS CobradorSaida,
               MO.Chegada AS MotoristaChegada, MO.Saida AS MotoristaSaida,
               VZ.VizoViagem AS Viagem_VizoViagemTrecho, SP.Patrimonio_Codigo AS Viagem_Smartphone,
               A.ProxItem_Id, K.Agente, K.Agente2, IF(:Receita = 1, A.Receita, NULL) AS ReceitaTotal,
               VB.KmTotal AS KmPercursoTotal, K.DataHoraRegistro, K.Obs, K.MotivoAtraso,
               K.CarroTransitoMotivo_Descricao, K.KmPercurso
          FROM A
          JOIN CarroTransitoConsulta AS K ON K.Id = A.Id
          JOIN VB ON VB.Viagem_Id = K.Viagem_Id
          LEFT JOIN VE ON VE.Id = A.Id
          LEFT JOIN CO ON CO.Id = A.Id
          LEFT JOIN MO ON MO.Id = A.Id
          LEFT JOIN VZ ON VZ.Id = A.Id
          LEFT JOIN SP ON SP.Id = A.Id
          LEFT JOIN Localidade AS LocalidadeSecc ON LocalidadeSecc.Id = K.Localidade_Id
          ) AS X
          LEFT JOIN ViagemItem AS ProxItem ON ProxItem.Id = X.ProxItem_Id
          LEFT JOIN ComplementoRota AS ProxComp ON ProxComp.Id = ProxItem.ComplementoRota_Id
          LEFT JOIN Seccionamento AS ProxSecc ON ProxSecc.Id = ProxComp.Seccionamento_Id
          LEFT JOIN Localidade AS LocalidadeProx ON LocalidadeProx.Id = ProxSecc.Localidade_Id
          LEFT JOIN CarroTransito AS ProxCT ON ProxCT.ViagemItem_Id = ProxItem.Id
         ORDER BY {ordem})");
    // Every occurrence of a name is replaced, so {passagens} and {validas} fill both halves of TP,
    // which must select the same tickets. {veiculos} and {cobradores} stand at the end of an SQL
    // comment line: their text begins with a line break, which ends that comment, and closes with
    // a comma for the next named query. Losing either would break the WITH list. The predicted
    // times add minutes to VB.Base on the standard clock and are converted to the stop's local
    // time only then.
    sql.replace(QStringLiteral("{juncoes}"), juncoes)
        .replace(QStringLiteral("{codCobradorChegada}"), SqlCobrador("<", "VCF.Codigo"))
        .replace(QStringLiteral("{codCobradorSaida}"), SqlCobrador("<=", "VCF.Codigo"))
        .replace(QStringLiteral("{veiculoChegada}"), SqlVeiculo("<", "VV_V.Codigo"))
        .replace(QStringLiteral("{veiculoSaida}"), SqlVeiculo("<=", "VV_V.Codigo"))
        .replace(QStringLiteral("{veiculos}"),
                 SqlUltimaAtribuicao("VE", R"(JOIN ViagemVeiculo AS VV ON VV.ViagemItem_Id = AI.Id
                  JOIN Veiculo AS VV_V ON VV_V.Id = VV.Veiculo_Id
                 WHERE NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = VV.Id))",
                                     "VV.Id", "CONCAT(VV_V.Codigo, ' - ', IFNULL(VV_V.Placa, ''))"))
        .replace(QStringLiteral("{cobradores}"),
                 SqlUltimaAtribuicao("CO", R"(JOIN ViagemCobrador AS VC ON VC.ViagemItem_Id = AI.Id
                  JOIN Pessoa AS VCP ON VCP.Id = VC.Pessoa_Id_Cobrador
                  LEFT JOIN PessoaFuncionario AS VCF ON VCF.Pessoa_Id = VCP.Id
                 WHERE NOT EXISTS (SELECT 1 FROM ViagemCobradorCancel WHERE ViagemCobradorCancel.ViagemCobrador_Id = VC.Id))",
                                     "VC.Id", "CONCAT(IFNULL(VCF.Codigo, ''), ' - ', IFNULL(VCP.NomeUsual, ''))"))
        .replace(QStringLiteral("{passagens}"), QStringLiteral(R"(FROM V
          JOIN RoDaz.MVDQA50 AS P ON P.CodLin = V.Linha_Codigo AND P.Sentido = V.Passagem_Sentido
           AND P.Saida = V.DataSaida AND P.HorInic = V.HoraSaida)"))
        .replace(QStringLiteral("{validas}"),
                 QStringLiteral("P.SitBilh = 'N' AND IFNULL(P.TipoBilh, '') <> '04' AND P.Viagem IS NOT NULL"
                                " AND P.HorPart IS NOT NULL AND P.Poltrona > '00'"))
        .replace(QStringLiteral("{prevChegada}"),
                 SqlHoraLocalPadrao(QStringLiteral("LocalidadeSecc"),
                                    QStringLiteral("TIMESTAMPADD(MINUTE, IFNULL(K.TempoTotal, 0), VB.Base)")))
        .replace(QStringLiteral("{prevSaida}"),
                 SqlHoraLocalPadrao(
                     QStringLiteral("LocalidadeSecc"),
                     QStringLiteral("TIMESTAMPADD(MINUTE, IFNULL(K.TempoTotal, 0) + K.PrevTempoParada, VB.Base)")))
        .replace(QStringLiteral("{partidaPadrao}"),
                 SqlHoraPadraoLocal(QStringLiteral("LocalidadeReferencia"),
                                    QStringLiteral("TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)")))
        .replace(
            QStringLiteral("{proxPrevChegada}"),
            SqlHoraLocalPadrao(QStringLiteral("LocalidadeProx"),
                               QStringLiteral("TIMESTAMPADD(MINUTE, IFNULL(ProxItem.TempoTotal, 0), X.Viagem_Base)")))
        .replace(QStringLiteral("{ordem}"), QLatin1String(ordens[qBound(0, P.Ordem, 2)]));
    // Receita is 1 or 0 and works as a switch inside the SQL. With 0 the KM query and the discount
    // half of TP return no rows and the revenue columns are null, while the passenger counts
    // remain. With 1, a ticket of 100 with discount rows of 10 and 5 gives a group with N 1 and
    // 100 and another with N 0 and -15, which T adds up to one passenger and 85. The other three
    // values switch off their own filter when null.
    SqlBinds binds{{"Receita", P.Receita ? 1 : 0},
                   {"Veiculo", TextoFiltroTransito(P.Veiculo_Codigo)},
                   {"Cobrador", TextoFiltroTransito(P.Cobrador_Codigo)},
                   {"Motorista", TextoFiltroTransito(P.Motorista_Codigo)}};
    // The conditions go in after the other pieces. The function also receives binds, as the values
    // its text names have to be there before they are shared out between the statements below. The
    // filter stands in the first statement only; the listing sees just the entries that passed it.
    sql.replace(QStringLiteral("{filtro}"), CondicoesCarroTransito({.Seccionamento_Codigo = P.Seccionamento_Codigo,
                                                                    .TipoPeriodo = P.TipoPeriodo,
                                                                    .DataInicial = P.DataInicial,
                                                                    .DataFinal = P.DataFinal,
                                                                    .Linha_Codigo = P.Linha_Codigo,
                                                                    .Sentido = P.Sentido,
                                                                    .DataSaida = P.DataSaida,
                                                                    .HoraSaida = P.HoraSaida,
                                                                    .VizoViagem = P.VizoViagem,
                                                                    .Tipo = P.Tipo,
                                                                    .Intermediaria = P.Intermediaria},
                                                                   binds));
    const QString fim = QStringLiteral("{fim}");
    // {fim} is not SQL but the seam between the two statements: the text before it creates the
    // table, and the text after it, skipping the five characters of the mark, is the listing.
    const qsizetype corte = sql.indexOf(fim);
    const QString entradas = sql.left(corte), listagem = sql.mid(corte + fim.size());
    // Each statement takes the values it names.
    const auto seus = [&binds](const QString& Sql) {
        SqlBinds r;
        // A value belongs to a statement when its name appears there right after a colon. The word
        // boundary keeps a short name from matching a longer one, so Data would not be found in
        // :DataInicial. Veiculo, for instance, goes only to the first statement and Receita only
        // to the second.
        for (const SqlBind& b : binds)
            if (Sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QLatin1String(b.name)),
                                                QRegularExpression::CaseInsensitiveOption)))
                r.push_back(b);
        return r;
    };
    const QString descarte = QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CarroTransitoConsulta");
    // A table left on this connection by an earlier call would make the CREATE fail, hence the
    // drop first; IF EXISTS lets it pass when there is none. The fixed name also means that one
    // connection can prepare only one listing at a time.
    KyExecSQL(Conexao, descarte);
    // Here the filter and its correlated searches run. ProxItem_Id, the next active stop that
    // requires an entry, is fixed here too, and a stay that comes out negative is stored as null:
    // 10:00 to 09:50 gives null, 10:00 to 10:15 gives 15.
    KyExecSQL(Conexao, entradas, seus(entradas));
    // The listing's rows are read whole when it opens; a failure to drop the table after it (the
    // connection lost) must not hide the listing's own error.
    const auto fimTabela = qScopeGuard([&] {
        // The guard runs from a destructor, where an exception that escaped would end the program,
        // so it is swallowed here. A table that survives is removed by the drop at the start of
        // the next call on this connection.
        try {
            KyExecSQL(Conexao, descarte);
        } catch (...) {
        }
    });
    // Predicted times start from VB.Base. A departure at 08:00 from a reference section at minute
    // 60 with a stop of 10 gives a base of 06:50; an entry's stop at minute 120 with 15 minutes of
    // stay is then expected at 08:50 and left at 09:05, before conversion to local time. Trips
    // marked Intermediaria use the typed counts: 20 arriving, 5 boarding and 18 leaving give 7
    // alighting. The query is opened before the guard drops the table, because the guard runs only
    // once the return value exists.
    return KyOpenQuery(Conexao, listagem, seus(listagem));
}
