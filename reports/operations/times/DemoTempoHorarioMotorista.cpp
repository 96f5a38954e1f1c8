/*
 * Measures drivers' shifts against the plan. ProcessarTempoMotorista runs the query from
 * SqlTempoHorarioMotorista, turns each result row into a shift row, sorts the shifts by section
 * and driver, and counts them into driver rows, section totals and, with several sections, a grand
 * total. FiltrarTurnos then narrows the shift list to the current driver row, relying on the index
 * that starts with the same three keys the grouping uses. SqlDetalhesViagemMotorista supplies the
 * typed stops of one trip within a driver's shifts, and CompararRealizado tells whether a realised
 * value is above or below its planned one.
 */
#include "DemoTempoHorarioMotorista.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "TemposViagem.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <tuple>

namespace tv = temposViagem;
namespace cm = camposMotorista;

namespace {

// Rows are built by position, so this order is tied to the enum below. Quebra tells the kind of
// row: 0 for a driver, 1 for a section total, 2 for the grand total.
const std::vector<TKyCampoMemoria> CamposMotorista = {
    {"Quebra", ftInteger, 0, nullptr, 0, coOculto},
    {"Periodo", ftString, 25, nullptr, 0, coOculto},
    {"Motorista_Codigo", ftString, 15, "Código", 8},
    {"Motorista_Nome", ftString, 65, "Nome", 60},
    {"Motorista_SeccCodigo", ftString, 4, nullptr, 0, coOculto},
    {"Motorista_SeccNome", ftString, 65, nullptr, 0, coOculto},
    {"Linha_Codigo", ftString, 5, nullptr, 0, coOculto},
    {"Viagem_Descricao", ftString, 65, nullptr, 0, coOculto},
    {"Viagem_Servico", ftString, 20, nullptr, 0, coOculto},
    {"Viagem_HoraSaida", ftTime, 0, nullptr, 0, coOculto},
    {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Horario_Sentido", ftString, 5, nullptr, 0, coOculto},
    {"Viagem_Situacao", ftString, 20, nullptr, 0, coOculto},
    {"Viagem_Tipo", ftString, 12, nullptr, 0, coOculto},
    {"QtdViagem", ftInteger, 0, "Viagens", 9},
    {"QtdAtrasadas", ftInteger, 0, "Atrasadas", 9},
    {"QtdAdiantadas", ftInteger, 0, "Adiantadas", 9},
    {"QtdNoTempo", ftInteger, 0, "No tempo", 10},
    {"QtdNaoDigitada", ftInteger, 0, "Não digitada", 9},
    {"Efetividade", ftFloat, 0, "Efetividade", 10},
};
// motLinha, 6, opens a run of eight trip columns that are filled as motLinha + 0 to motLinha + 7.
// motCampos, 14, is QtdViagem, the first of the five counts, and motCampos + 5 is Efetividade.
enum { motQuebra, motPeriodo, motCodigo, motNome, motSeccCodigo, motSeccNome, motLinha, motCampos = 14 };

// The text sizes here are matched by the cuts made in ProcessarTempoMotorista, so a width changed
// here has to be changed there as well.
const std::vector<TKyCampoMemoria> CamposTurno = {
    {"Linha_Codigo", ftString, 5, nullptr, 0, coOculto},
    {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Viagem_Descricao", ftString, 72, "Viagem", 40},
    {"Viagem_MotoristaEscalada", ftString, 65, "Trecho de escala", 35},
    {"Viagem_Servico", ftString, 20, "Serviço", 9},
    {"Viagem_DataSaida", ftDate, 0, "Data saída", 10},
    {"Viagem_HoraSaida", ftTime, 0, "Horário", 5},
    {"Viagem_DiaSaida", ftString, 3, nullptr, 0, coOculto},
    {"Viagem_Situacao", ftString, 20, nullptr, 0, coOculto},
    {"Viagem_Tipo", ftString, 12, "Tipo", 10},
    {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Horario_Sentido", ftString, 5, "Sentido", 6},
    {"Motorista_Codigo", ftString, 15, nullptr, 0, coOculto},
    {"Motorista_Nome", ftString, 65, nullptr, 0, coOculto},
    {"Motorista_SeccCodigo", ftString, 4, nullptr, 0, coOculto},
    {"Motorista_SeccNome", ftString, 65, nullptr, 0, coOculto},
    {cm::PercursoPrevisto, ftInteger, 0, "T.PE.Prev", 9},
    {cm::PercursoRealizado, ftInteger, 0, "T.PE.Real", 9},
    {cm::ParadaPrevista, ftInteger, 0, "T.PA.Prev", 9},
    {cm::ParadaRealizada, ftInteger, 0, "T.PA.Real", 9},
    {cm::TotalPrevisto, ftInteger, 0, "T.T.Prev", 9},
    {cm::TotalRealizado, ftInteger, 0, "T.T.Real", 9},
    {"Previsto_Perc", ftFloat, 0, "% Percurso", 9},
    {"Parada_Perc", ftFloat, 0, "% Parada", 9},
    {"Efetividade", ftFloat, 0, "Efetividade", 10},
};
// One position per column of CamposTurno, in the same order. The grouping reads the shift rows
// through these names, and the row built in ProcessarTempoMotorista follows the same sequence, so
// a new column has to be added in all three places.
enum {
    turnoLinha,
    turnoViagem,
    turnoDescricao,
    turnoEscalada,
    turnoServico,
    turnoData,
    turnoHora,
    turnoDia,
    turnoSituacao,
    turnoTipo,
    turnoHorario,
    turnoSentido,
    turnoCodigo,
    turnoNome,
    turnoSeccCodigo,
    turnoSeccNome,
    turnoPEPrev,
    turnoPEReal,
    turnoPAPrev,
    turnoPAReal,
    turnoTPrev,
    turnoTReal,
    turnoPercPercurso,
    turnoPercParada,
    turnoEfetividade
};

// The first three fields identify a driver within a section and are the ones FiltrarTurnos gives
// to SetRange. Date and time come after them, so a driver's shifts show in chronological order.
const char* const IndiceTurnosMotorista =
    "Motorista_SeccCodigo;Motorista_Codigo;Motorista_Nome;Viagem_DataSaida;Viagem_HoraSaida";

// Cuts a text to the width of its column. A null value is returned as it came, not as an empty
// text.
Variant textoTurno(const Variant& v, int n)
{
    return v.isNullOrUnassigned() ? v : Variant(v.toString().left(n));
}

// A divisor of 0 or less gives 0. Unlike Efetividade of the per-schedule report, no flag tells
// this 0 from a real one.
double percentualTurno(int Numerador, int Divisor)
{
    return Divisor > 0 ? double(Numerador) / double(Divisor) * 100.0 : 0.0;
}

// The shift's stop clause: the codes in their markers, the inverse direction as a second pair.
QString clausulaParadasTurno(const TParametrosTempoMotorista& P, SqlBinds& Binds)
{
    const bool o = !P.Origem_Codigo.isEmpty(), d = !P.Destino_Codigo.isEmpty();
    if (!o && !d)
        return QString();
    // A marker is bound just when its code is given, which is also when the clause names it. With
    // the inverse direction the same marker appears twice in the text but is still bound once.
    if (o)
        Binds.push_back({"FiltroOrigem_Codigo", P.Origem_Codigo});
    if (d)
        Binds.push_back({"FiltroDestino_Codigo", P.Destino_Codigo});
    const QString origem = QStringLiteral("Motorista_SeccOrigem.Codigo = :FiltroOrigem_Codigo");
    const QString destino = QStringLiteral("Motorista_SeccDestino.Codigo = :FiltroDestino_Codigo");
    const QString origemNoDestino = QStringLiteral("Motorista_SeccDestino.Codigo = :FiltroOrigem_Codigo");
    const QString destinoNaOrigem = QStringLiteral("Motorista_SeccOrigem.Codigo = :FiltroDestino_Codigo");
    QString c;
    // With origin 0001, destination 0003 and the inverse direction, the clause accepts shifts from
    // 0001 to 0003 or from 0003 to 0001. The two codes are tested as a pair, so a shift from 0001
    // to 0002 is left out.
    if (o && d) {
        c = QStringLiteral("((%1 AND %2)").arg(origem, destino);
        if (P.SentidoInverso)
            c += QStringLiteral(" OR (%1 AND %2)").arg(destinoNaOrigem, origemNoDestino);
    } else if (o) {
        // With one code and the inverse direction, a shift matches when that stop is at either of
        // its ends.
        c = QStringLiteral("((%1)").arg(origem);
        if (P.SentidoInverso)
            c += QStringLiteral(" OR (%1)").arg(origemNoDestino);
    } else {
        c = QStringLiteral("((%1)").arg(destino);
        if (P.SentidoInverso)
            c += QStringLiteral(" OR (%1)").arg(destinoNaOrigem);
    }
    // Closes the parenthesis opened by each branch above. The caller joins this clause to others
    // with AND, and without the outer pair the OR would let shifts past the remaining conditions.
    return c + QLatin1Char(')');
}

} // namespace

// Builds the statement from the inside out: the shifts with their filters, then the planned and
// typed moments with the minutes between them, then the names under which ProcessarTempoMotorista
// reads those minutes. The caller must run the text with the same Binds, which are filled here
// alongside the conditions that use them.
QString SqlTempoHorarioMotorista(const TParametrosTempoMotorista& P, SqlBinds& Binds)
{
    Binds.push_back({"ViagemDataSaida_Inicial", Variant(P.DataInicial.datePart()), ftDate});
    Binds.push_back({"ViagemDataSaida_Final", Variant(P.DataFinal.datePart()), ftDate});
    QStringList filtro;
    // Returns the condition text and adds its own binds to the list; an empty text means there is
    // nothing to add to the WHERE.
    const QString comuns = FiltroViagensHorario(P, Binds);
    if (!comuns.isEmpty())
        filtro << comuns;
    // The driver's section comes from a LEFT JOIN, so without this filter a driver who has no
    // section stays in the result under code 0000. Filtering by a section code drops those
    // drivers, since a null code equals nothing.
    if (!P.Seccionamento_Codigo.isEmpty()) {
        filtro << QStringLiteral("MotoristaSecc.Codigo = :FiltroMotoristaSecc_Codigo");
        Binds.push_back({"FiltroMotoristaSecc_Codigo", P.Seccionamento_Codigo});
    }
    if (!P.Motorista_Codigo.isEmpty()) {
        filtro << QStringLiteral("Motorista.Codigo = :FiltroMotorista_Codigo");
        Binds.push_back({"FiltroMotorista_Codigo", P.Motorista_Codigo});
    }
    // Tests the ends of the shift, not those of the trip: a driver who takes over halfway is
    // matched by the stop where that shift begins.
    const QString paradas = clausulaParadasTurno(P, Binds);
    if (!paradas.isEmpty())
        filtro << paradas;
    // Level 1: each entry typed at the stop where a shift starts, with the shift's ends and the
    // trip's first active stop requiring the entry at the shift's last stop.
    const QString turnos =
        QStringLiteral(R"(
SELECT Seccionamento.Id AS Seccionamento_Id, Seccionamento.Codigo AS Seccionamento_Codigo,
       Seccionamento.Nome AS Seccionamento_Nome, Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
       Linha.Tipo AS Linha_Tipo, Func_ViagemDescricao(Viagem.Id) AS Viagem_Descricao,
       IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
       Horario.Sentido AS Horario_Sentido, Viagem.Id AS Viagem_Id, Viagem.DataSaida AS Viagem_DataSaida,
       Viagem.HoraSaida AS Viagem_HoraSaida, Viagem.Tipo AS Viagem_Tipo, Horario.Id AS Horario_Id,
       IFNULL(ViagemItem.TempoTotal, 0) AS TempoTotal, IFNULL(ViagemItem.TempoParada, 0) AS PrevTempoParada,
       %1 AS DataHoraChegada, %2 AS DataHoraSaida,
       Motorista.Id AS Motorista_Id, Motorista.Codigo AS Motorista_Codigo, Motorista.Nome AS Motorista_Nome,
       Motorista.NomeUsual AS Motorista_NomeUsual, IFNULL(MotoristaSecc.Codigo, '0000') AS Motorista_SeccCodigo,
       MotoristaSecc.Nome AS Motorista_SeccNome,
       Motorista_SeccOrigem.Codigo AS Motorista_SeccOrigemCodigo, Motorista_SeccOrigem.Nome AS Motorista_SeccOrigemNome,
       Motorista_SeccDestino.Codigo AS Motorista_SeccDestinoCodigo,
       Motorista_SeccDestino.Nome AS Motorista_SeccDestinoNome,
       CONCAT(Motorista_SeccOrigem.Nome, ' x ', Motorista_SeccDestino.Nome) AS Viagem_MotoristaEscalada,
       (SELECT Fim.Id FROM ViagemItem AS Fim
          JOIN ComplementoRota AS FimComplemento ON FimComplemento.Id = Fim.ComplementoRota_Id
          JOIN Seccionamento AS FimSecc ON FimSecc.Id = FimComplemento.Seccionamento_Id
         WHERE Fim.Viagem_Id = Viagem.Id AND Fim.Ativa AND FimSecc.DigitacaoCarroRequerida
           AND FimSecc.Id = Motorista_SeccDestino.Id
         ORDER BY Fim.TempoTotal, Fim.Id LIMIT 1) AS ProxParada_ViagemItem_Id
  FROM Viagem FORCE INDEX (Viagem_DataSaida)
  JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id
  JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
  JOIN ViagemMotorista ON ViagemMotorista.ViagemItem_Id_Origem = ViagemItem.Id
  LEFT JOIN (SELECT Pessoa.Id, PessoaFuncionario.Codigo, Pessoa.Nome, Pessoa.NomeUsual, PessoaFuncionario.Seccionamento_Id
               FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id) AS Motorista
         ON Motorista.Id = ViagemMotorista.Pessoa_Id_Motorista
  LEFT JOIN (SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, PessoaEmpresa.Codigo
               FROM Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) AS Empresa
         ON Empresa.Id = Linha.Pessoa_Id
  LEFT JOIN Seccionamento AS MotoristaSecc ON MotoristaSecc.Id = Motorista.Seccionamento_Id
  JOIN Seccionamento AS Motorista_SeccOrigem ON Motorista_SeccOrigem.Id = ComplementoRota.Seccionamento_Id
  JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemMotorista.ViagemItem_Id_Destino
  JOIN ComplementoRota AS ComplementoDestino ON ComplementoDestino.Id = ItemDestino.ComplementoRota_Id
  JOIN Seccionamento AS Motorista_SeccDestino ON Motorista_SeccDestino.Id = ComplementoDestino.Seccionamento_Id
 WHERE Viagem.DataSaida >= :ViagemDataSaida_Inicial AND Viagem.DataSaida <= :ViagemDataSaida_Final
   AND Viagem.Confirmado AND ViagemItem.Ativa AND Seccionamento.DigitacaoCarroRequerida
   AND Func_ViagemOK(Viagem.Id, NULL, NULL, NULL, NULL, FALSE, FALSE, FALSE, TRUE, FALSE)
   AND NOT EXISTS(SELECT 1 FROM ViagemMotoristaCancel WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)%3
 LIMIT 18446744073709551615)")
            .arg(tv::ChegadaDigitada(), tv::SaidaDigitada(),
                 filtro.isEmpty() ? QString() : QStringLiteral(" AND ") + filtro.join(QStringLiteral(" AND ")));
    // Level 2: the planned moments as the stretch times compute them, the typed ones, and the
    // minutes between, measured on the standard clock.
    const QString saidaPadrao =
        tv::MaisMinutos(tv::ChegadaPrevistaPadrao(QStringLiteral("I.Viagem_Id"), QStringLiteral("I.TempoTotal")),
                        QStringLiteral("I.PrevTempoParada"));
    // Planned running time goes from the planned departure at the shift's first stop, which is the
    // arrival plus the planned stop minutes, to this arrival. A departure at 08:00 and an arrival
    // at 08:40 give 40 minutes.
    const QString chegadaFimPadrao =
        tv::ChegadaPrevistaPadrao(QStringLiteral("I.Viagem_Id"), QStringLiteral("Fim.TempoTotal"));
    // Takes the typed arrival from the entry at the shift's last stop, hence the alias in place of
    // the default table. That entry is joined with LEFT JOIN, so a shift whose end was not typed
    // keeps its row.
    const QString chegadaFimDigitada = tv::ChegadaDigitada(QStringLiteral("FimDigitacao"));
    // Stop minutes between the two ends of the shift. The last argument selects the figure: 1
    // fills TempoParada_Previsto and 0 fills TempoParada_Realizado. A shift with no matching end
    // stop, or a null result, counts as 0.
    const QString trecho = QStringLiteral("IF(Fim.Id IS NULL, 0, IFNULL(Func_ViagemTempoTotalParadaTrecho("
                                          "I.Viagem_Id, I.TempoTotal, Fim.TempoTotal, %1), 0))");
    // The first arg call fills %1 to %9 in one pass and leaves %10 for the shift query, so the
    // fragments passed first must not contain a percent sign followed by a digit. In the running
    // minutes, IFNULL turns a null difference into 0, which ClassificarTurno takes as not typed.
    // The LIMIT that ends the inner query is the largest unsigned 64-bit number: it cuts no rows,
    // but MySQL does not merge a derived table that has a LIMIT into the outer query.
    const QString momentos =
        QStringLiteral(R"(
SELECT I.*, %1 AS PrevDataHoraChegada, %2 AS PrevDataHoraSaida, %3 AS TempoParada,
       FimSecc.Id AS ProxParada_Id, FimSecc.Nome AS ProxParada_Nome, Fim.TempoTotal AS ProxParada_TempoTotal, %4 AS ProxParada_PrevDataHoraChegada,
       %5 AS ProxParada_DataHoraChegada,
       IFNULL(ABS(%6), 0) AS ProxParada_PrevTempoChegada, IFNULL(ABS(%7), 0) AS ProxParada_RealTempoChegada,
       %8 AS TempoParada_Previsto, %9 AS TempoParada_Realizado
  FROM (%10) AS I
  LEFT JOIN ViagemItem AS Fim ON Fim.Id = I.ProxParada_ViagemItem_Id
  LEFT JOIN ComplementoRota AS FimComplemento ON FimComplemento.Id = Fim.ComplementoRota_Id
  LEFT JOIN Seccionamento AS FimSecc ON FimSecc.Id = FimComplemento.Seccionamento_Id
  LEFT JOIN CarroTransito AS FimDigitacao ON FimDigitacao.ViagemItem_Id = Fim.Id)")
            .arg(tv::ChegadaPrevista(QStringLiteral("I.Viagem_Id"), QStringLiteral("I.Seccionamento_Id"),
                                     QStringLiteral("I.TempoTotal")),
                 tv::SaidaPrevista(QStringLiteral("I.Viagem_Id"), QStringLiteral("I.Seccionamento_Id"),
                                   QStringLiteral("I.TempoTotal"), QStringLiteral("I.PrevTempoParada")),
                 tv::Minutos(QStringLiteral("I.DataHoraChegada"), QStringLiteral("I.DataHoraSaida")),
                 tv::ChegadaPrevista(QStringLiteral("I.Viagem_Id"), QStringLiteral("FimSecc.Id"),
                                     QStringLiteral("Fim.TempoTotal")),
                 chegadaFimDigitada, tv::Minutos(saidaPadrao, chegadaFimPadrao),
                 tv::Minutos(tv::Padrao(QStringLiteral("I.Seccionamento_Id"), QStringLiteral("I.DataHoraSaida")),
                             tv::Padrao(QStringLiteral("FimSecc.Id"), chegadaFimDigitada)),
                 trecho.arg(1), trecho.arg(0))
            .arg(turnos);
    // The four minute columns are renamed to the camposMotorista constants, which also name the
    // columns of the shift list. The order by date and time matters beyond the display: the later
    // stable sort keeps it within each driver.
    return QStringLiteral(R"(
SELECT M.*, M.ProxParada_PrevTempoChegada AS `%1`, M.ProxParada_RealTempoChegada AS `%2`,
       M.TempoParada_Previsto AS `%3`, M.TempoParada_Realizado AS `%4`
  FROM (%5) AS M
 ORDER BY M.Motorista_Nome, M.Viagem_DataSaida, M.Viagem_HoraSaida)")
        .arg(QLatin1String(cm::PercursoPrevisto), QLatin1String(cm::PercursoRealizado),
             QLatin1String(cm::ParadaPrevista), QLatin1String(cm::ParadaRealizada), momentos);
}

// Looks at running minutes alone, without stops or tolerance. For 40 planned minutes, 45 is late,
// 38 is early and 40 is on time. The test for 0 or less must come first, otherwise a shift with no
// realised time would count as early.
TClasseTurno ClassificarTurno(int PercursoPrevisto, int PercursoRealizado)
{
    if (PercursoRealizado <= 0)
        return TClasseTurno::NaoDigitada;
    if (PercursoRealizado > PercursoPrevisto)
        return TClasseTurno::Atrasada;
    if (PercursoRealizado < PercursoPrevisto)
        return TClasseTurno::Adiantada;
    return TClasseTurno::NoTempo;
}

// Gives both lists their columns before the query runs, so they are already structured if the
// query returns nothing and the exception leaves the caller with these lists.
void PrepararTempoMotorista(TKyClientDataSet& Motoristas, TKyClientDataSet& Turnos)
{
    Motoristas.Criar(CamposMotorista);
    Turnos.Criar(CamposTurno);
    Turnos.setIndexFieldNames(QLatin1String(IndiceTurnosMotorista));
}

void ProcessarTempoMotorista(TKyClientDataSet& Motoristas, TKyClientDataSet& Turnos, SqlConnection& Conexao,
                             const TParametrosTempoMotorista& P)
{
    PrepararTempoMotorista(Motoristas, Turnos);
    SqlBinds binds;
    const QString sql = SqlTempoHorarioMotorista(P, binds);
    auto q = KyOpenQuery(Conexao, sql, binds);
    if (q->IsEmpty())
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));
    std::vector<std::vector<Variant>> turnos;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto v = [&](const char* f) { return q->FieldByName(QLatin1String(f)).Value(); };
        const auto m = [&](const char* f) { return q->FieldByName(QLatin1String(f)).AsInteger(); };
        // The minutes are read under the camposMotorista names that the outer level of the query
        // gives them.
        const int pePrev = m(cm::PercursoPrevisto), peReal = m(cm::PercursoRealizado), paPrev = m(cm::ParadaPrevista),
                  paReal = m(cm::ParadaRealizada);
        const TDateTime data = q->FieldByName("Viagem_DataSaida").AsDateTime();
        const Field& hora = q->FieldByName("Viagem_HoraSaida");
        // The values follow the order of CamposTurno. Viagem_Servico receives the line's type, and
        // the description is prefixed with the line code before being cut to 72. The two partial
        // percentages are realised over planned, while Efetividade is planned over realised: 40 +
        // 10 planned against 50 + 10 realised gives 125%, 100% and 83.33%.
        turnos.push_back({textoTurno(v("Linha_Codigo"), 5),
                          v("Viagem_Id"),
                          Variant((q->FieldByName("Linha_Codigo").AsString() + QLatin1Char(' ')
                                   + q->FieldByName("Viagem_Descricao").AsString())
                                      .left(72)),
                          textoTurno(v("Viagem_MotoristaEscalada"), 65),
                          textoTurno(v("Linha_Tipo"), 20),
                          data.isZero() ? Variant() : Variant(data.datePart()),
                          hora.IsNull() ? Variant() : Variant(hora.AsDateTime().timePart()),
                          Variant(DiaSemanaCurto(data)),
                          textoTurno(v("Viagem_Situacao"), 20),
                          textoTurno(v("Viagem_Tipo"), 12),
                          v("Horario_Id"),
                          textoTurno(v("Horario_Sentido"), 5),
                          textoTurno(v("Motorista_Codigo"), 15),
                          textoTurno(v("Motorista_Nome"), 65),
                          textoTurno(v("Motorista_SeccCodigo"), 4),
                          textoTurno(v("Motorista_SeccNome"), 65),
                          Variant(pePrev),
                          Variant(peReal),
                          Variant(paPrev),
                          Variant(paReal),
                          Variant(pePrev + paPrev),
                          Variant(peReal + paReal),
                          Variant(percentualTurno(peReal, pePrev)),
                          Variant(percentualTurno(paReal, paPrev)),
                          Variant(percentualTurno(pePrev + paPrev, peReal + paReal))});
    }
    // Section code, driver code and name, the same three fields that open the index of the shift
    // list. Grouping and filtering thus agree on which shifts belong to a driver row.
    const auto chave = [](const std::vector<Variant>& t) {
        return std::tuple{t[turnoSeccCodigo].toString(), t[turnoCodigo].toString(), t[turnoNome].toString()};
    };
    // The loops below detect groups by a change of key, so equal keys must be adjacent. The sort
    // has to be stable: it keeps the query's date and time order, which makes the first shift of
    // each group the driver's earliest.
    std::stable_sort(turnos.begin(), turnos.end(), [&](const auto& a, const auto& b) { return chave(a) < chave(b); });

    std::vector<std::vector<Variant>> linhas;
    // Writes the counts in column order: trips, late, early, on time, not typed. Driver, section
    // and grand total rows all use it, so their arrays must keep that order.
    const auto contagens = [](std::vector<Variant>& r, const std::array<long long, 5>& c) {
        for (std::size_t i = 0; i < c.size(); ++i)
            r[motCampos + i] = Variant(c[i]);
    };
    std::array<long long, 5> geral{};
    int secoes = 0;
    std::size_t i = 0;
    // Three nested loops share i: sections, drivers within a section, and shifts of a driver. The
    // innermost one alone advances it, and it takes at least one shift per driver because the
    // first shift matches its own key. That is what makes the outer loops end.
    while (i < turnos.size()) {
        const QString secc = turnos[i][turnoSeccCodigo].toString();
        const Variant seccNome = turnos[i][turnoSeccNome];
        std::array<long long, 5> daSecao{};
        ++secoes;
        while (i < turnos.size() && turnos[i][turnoSeccCodigo].toString() == secc) {
            // A reference into turnos, so the vector must not change while the groups are built;
            // it is moved away after the last row is done.
            const std::vector<Variant>& primeiro = turnos[i];
            std::array<long long, 5> c{};
            long long previsto = 0, realizado = 0;
            for (; i < turnos.size() && chave(turnos[i]) == chave(primeiro); ++i) {
                const std::vector<Variant>& t = turnos[i];
                ++c[0];
                // Each shift falls into exactly one class, so c[1] to c[4] add up to c[0].
                switch (ClassificarTurno(t[turnoPEPrev].toInt(), t[turnoPEReal].toInt())) {
                case TClasseTurno::Atrasada: ++c[1]; break;
                case TClasseTurno::Adiantada: ++c[2]; break;
                case TClasseTurno::NoTempo: ++c[3]; break;
                case TClasseTurno::NaoDigitada: ++c[4]; break;
                }
                // Minutes are summed here and divided once per driver, which weights shifts by
                // their length. Shifts of 50 planned over 60 realised and 50 over 40 give 100 /
                // 100, or 100%, where the mean of their percentages would be about 104%.
                previsto += t[turnoTPrev].toInt();
                realizado += t[turnoTReal].toInt();
            }
            std::vector<Variant> r(CamposMotorista.size());
            r[motQuebra] = 0;
            r[motCodigo] = primeiro[turnoCodigo];
            r[motNome] = primeiro[turnoNome];
            r[motSeccCodigo] = primeiro[turnoSeccCodigo];
            r[motSeccNome] = primeiro[turnoSeccNome];
            // The trip columns of a driver row come from the driver's first shift and do not
            // describe the others. The offsets from motLinha follow the order of CamposMotorista.
            r[motLinha] = primeiro[turnoLinha];
            // Cut a second time because the description has 72 characters in the shift list and 65
            // here.
            r[motLinha + 1] = textoTurno(primeiro[turnoDescricao], 65);
            r[motLinha + 2] = primeiro[turnoServico];
            r[motLinha + 3] = primeiro[turnoHora];
            r[motLinha + 4] = primeiro[turnoHorario];
            r[motLinha + 5] = primeiro[turnoSentido];
            r[motLinha + 6] = primeiro[turnoSituacao];
            r[motLinha + 7] = primeiro[turnoTipo];
            contagens(r, c);
            // Planned over realised, running and stop minutes together; with less than one
            // realised minute the result is 0. Total rows do not set this column.
            r[motCampos + 5] = Variant(realizado >= 1 ? double(previsto) / double(realizado) * 100.0 : 0.0);
            linhas.push_back(std::move(r));
            for (std::size_t k = 0; k < c.size(); ++k)
                daSecao[k] += c[k];
        }
        // Follows the drivers of its section. It carries no driver or section code, just the
        // counts and a caption in the name column, cut to that column's 65 characters.
        std::vector<Variant> total(CamposMotorista.size());
        total[motQuebra] = 1;
        total[motNome] =
            Variant((QStringLiteral("TOTAL EM ") + secc + QStringLiteral(" - ") + seccNome.toString()).left(65));
        contagens(total, daSecao);
        linhas.push_back(std::move(total));
        for (std::size_t k = 0; k < daSecao.size(); ++k)
            geral[k] += daSecao[k];
    }
    // With a single section the grand total would repeat the section total, so it is added from
    // the second section on.
    if (secoes > 1) {
        std::vector<Variant> total(CamposMotorista.size());
        total[motQuebra] = 2;
        total[motNome] = Variant(QStringLiteral("TOTAL GERAL"));
        contagens(total, geral);
        linhas.push_back(std::move(total));
    }
    // Rebuilds the list with its rows and sets the index again on the result, since FiltrarTurnos
    // needs it for its range. The rows are moved, so turnos must not be read after this.
    Turnos.Criar(CamposTurno, std::move(turnos));
    Turnos.setIndexFieldNames(QLatin1String(IndiceTurnosMotorista));
    Turnos.FieldByName("Viagem_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    for (const char* f : {"Previsto_Perc", "Parada_Perc", "Efetividade"})
        Turnos.FieldByName(QLatin1String(f)).setDisplayFormat(QStringLiteral("#,##0.00%"));
    Motoristas.Criar(CamposMotorista, std::move(linhas));
    for (const char* f : {"QtdViagem", "QtdAtrasadas", "QtdAdiantadas", "QtdNoTempo", "QtdNaoDigitada"})
        Motoristas.FieldByName(QLatin1String(f)).setDisplayFormat(QStringLiteral("#,##0"));
    Motoristas.FieldByName("Efetividade").setDisplayFormat(QStringLiteral("#,##0.00%"));
    // The driver list must stand on its first row before the call below, which reads the current
    // row to choose the shifts shown.
    Motoristas.First();
    FiltrarTurnos(Motoristas, Turnos);
}

// Matches the shift list to the current driver row. The keys are read at the time of the call, so
// it has to be called again whenever the current driver changes.
void FiltrarTurnos(TKyClientDataSet& Motoristas, TKyClientDataSet& Turnos)
{
    // Allows a call before the report has been processed, when the lists may still be closed.
    if (!Motoristas.Active() || !Turnos.Active())
        return;
    // A total row stands for several drivers, so its own columns are not used as keys; an empty
    // driver list has no row to read and takes the same path.
    if (Motoristas.IsEmpty() || Motoristas.FieldByName("Quebra").AsInteger() > 0) {
        Turnos.SetRange({Variant(QString()), Variant(), Variant()});
        return;
    }
    // The values go in the order of the index's first three fields. The name is part of the key,
    // as it is in the grouping.
    Turnos.SetRange({Motoristas.FieldByName("Motorista_SeccCodigo").Value(),
                     Motoristas.FieldByName("Motorista_Codigo").Value(),
                     Motoristas.FieldByName("Motorista_Nome").Value()});
}

// Takes the markers Viagem_Id and Motorista_Codigo, which the caller must bind. The query starts
// from the typed entries, so a stop without an entry gives no row.
QString SqlDetalhesViagemMotorista()
{
    // A stop belongs to the driver when its TempoTotal lies between those of the two ends of a
    // shift that was not cancelled, both ends included. For stops at 0, 40 and 100 minutes, a
    // shift from 0 to 40 shows the first two, and the stop at 40 also appears for a driver who
    // takes over there. A negative typed stop time becomes null, and rows follow the distance
    // along the route.
    return QStringLiteral(R"(
SELECT D.Seccionamento, D.Seccionamento_Codigo, D.Empresa_Codigo, D.Linha_Codigo, D.Viagem_Descricao,
       D.Viagem_DataHoraSaida, D.TempoTotal, D.Id, D.Viagem_Id, D.PrevDataHoraChegada, D.PrevTempoParada, D.PrevDataHoraSaida,
       D.DataHoraChegada, IF(D.TempoParada < 0, NULL, D.TempoParada) AS TempoParada, D.DataHoraSaida, D.Obs,
       D.MotivoAtraso, D.CarroTransitoMotivo_Descricao
  FROM (SELECT ViagemItem.TempoTotal, Seccionamento.Nome AS Seccionamento, Seccionamento.Codigo AS Seccionamento_Codigo,
               %1 AS PrevDataHoraChegada, IFNULL(ViagemItem.TempoParada, 0) AS PrevTempoParada,
               %2 AS PrevDataHoraSaida, CarroTransito.Id, Viagem.Id AS Viagem_Id,
               TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida) AS Viagem_DataHoraSaida,
               Func_ViagemDescricao(Viagem.Id) AS Viagem_Descricao, LinhaKmTempo.KmPercurso AS Viagem_KmPercurso,
               Linha.Codigo AS Linha_Codigo, PessoaEmpresa.Codigo AS Empresa_Codigo,
               %3 AS DataHoraChegada, %4 AS DataHoraSaida, %5 AS TempoParada,
               CarroTransito.Obs, CarroTransito.MotivoAtraso,
               CarroTransitoMotivo.Descricao AS CarroTransitoMotivo_Descricao
          FROM CarroTransito
          LEFT JOIN CarroTransitoMotivo ON CarroTransitoMotivo.Id = CarroTransito.CarroTransitoMotivo_Id
          JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Pessoa AS PessoaAgente ON PessoaAgente.Id = CarroTransito.Pessoa_Id_Agente
          JOIN PessoaFuncionario AS PessoaFuncionarioAgente ON PessoaFuncionarioAgente.Pessoa_Id = PessoaAgente.Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
         WHERE Viagem.Id = :Viagem_Id
           AND EXISTS(SELECT 1 FROM ViagemMotorista
                        JOIN ViagemItem AS Inicio ON Inicio.Id = ViagemMotorista.ViagemItem_Id_Origem
                        JOIN ViagemItem AS Fim ON Fim.Id = ViagemMotorista.ViagemItem_Id_Destino
                        JOIN PessoaFuncionario AS Motorista ON Motorista.Pessoa_Id = ViagemMotorista.Pessoa_Id_Motorista
                       WHERE Inicio.Viagem_Id = Viagem.Id AND Motorista.Codigo = :Motorista_Codigo
                         AND Inicio.TempoTotal <= ViagemItem.TempoTotal AND Fim.TempoTotal >= ViagemItem.TempoTotal
                         AND NOT EXISTS(SELECT 1 FROM ViagemMotoristaCancel
                                         WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id))) AS D
 ORDER BY D.Viagem_KmPercurso)")
        .arg(tv::ChegadaPrevista(QStringLiteral("Viagem.Id"), QStringLiteral("Seccionamento.Id"),
                                 QStringLiteral("ViagemItem.TempoTotal")),
             tv::SaidaPrevista(QStringLiteral("Viagem.Id"), QStringLiteral("Seccionamento.Id"),
                               QStringLiteral("ViagemItem.TempoTotal"), QStringLiteral("ViagemItem.TempoParada")),
             tv::ChegadaDigitada(), tv::SaidaDigitada(), tv::ParadaDigitada());
}

// Returns 1 when the realised value is above the planned one, -1 when below and 0 when they match
// or there is nothing planned to compare with.
int CompararRealizado(const Variant& Previsto, const Variant& Realizado)
{
    if (Previsto.isNullOrUnassigned())
        return 0;
    const double p = Previsto.toDouble();
    // A missing realised value counts as 0, so against 40 planned minutes it gives -1, and against
    // 0 planned it gives 0.
    const double r = Realizado.isNullOrUnassigned() ? 0.0 : Realizado.toDouble();
    // Moments within a second of each other are the same minute.
    const double margem = Previsto.type() == Variant::Type::DateTime ? 0.5 / 86400.0 : 0.0;
    // For moments the margin is half a second written as a fraction of a day, which absorbs
    // rounding in the fractional part; a full second later still gives 1. Other values are
    // compared with no margin.
    if (r > p + margem)
        return 1;
    if (r < p - margem)
        return -1;
    return 0;
}
