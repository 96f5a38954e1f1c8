/*
 * Finds the road-line schedules whose trips had vehicle transfers in a period and drills down from
 * schedule to trips to single transfers, with two side queries that count by reason and by pair of
 * stops. Each Abrir function fills a bind list, splices shared SQL fragments into its text and
 * returns an open read-only query that the caller owns. Reasons 15 and 16 are left out in all of
 * them. The print walks the schedules it is handed and, in the analytical form, asks the reader
 * for the trips of the current schedule and then the transfers of the current trip. The column
 * names in the queries are the ones the print looks up, so they must change together.
 */
#include "RelBaldeacaoHorario.h"

#include "DataSet.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "TextPrint.h"

namespace relBaldeacaoHorario {

// Binds the date as ISO text, such as 2024-03-05, which does not depend on the user's locale and
// carries no time part.
Variant DataHorario(TDateTime d)
{
    return Variant(d.toQDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// A null hour stays null. The schedule query takes that as "any hour", while the other queries
// compare with plain equality, where a null matches no row.
Variant HoraHorario(const Variant& h)
{
    return h.isNullOrUnassigned() ? Variant::null()
                                  : Variant(h.toDateTime().toQTime().toString(QStringLiteral("hh:mm:ss")));
}

// The transfer conditions every query shares: the stops listed, the road choice, the vehicle;
// each ends with " AND ".
QString FiltroHorario(const TParametrosBaldeacaoHorario& P, SqlBinds& Binds)
{
    QString f;
    // An empty list adds no condition, which means all stops and also avoids an empty IN ().
    // KyBindList receives the bind list along with the ids, so the placeholders and their values
    // stay paired.
    if (!P.Seccionamentos.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Seccionamentos)
            ids << Variant(id);
        f += QStringLiteral("Seccionamento.Id IN (%1) AND ").arg(KyBindList("SeccH", ids, Binds));
    }
    // Any value other than 0 or 1 leaves the road choice open. That same test is what allows the
    // number to go into the text directly instead of through a bind.
    if (P.Rodovia == 0 || P.Rodovia == 1)
        f += QStringLiteral("Baldeacao.EmTrecho = %1 AND ").arg(P.Rodovia);
    if (P.Veiculo_Id > 0) {
        f += QStringLiteral("ViagemVeiculo.Veiculo_Id = :Veiculo_Id AND ");
        Binds.push_back({"Veiculo_Id", P.Veiculo_Id});
    }
    // The result may be empty and otherwise ends in AND, so a query has to place it right before
    // another condition. The binds it needs are already in the caller's list, so this must run
    // before the query is opened.
    return f;
}

// A trip's transfer reason rows that count, with their stop.
const char* const JuncoesItemBaldeacao = R"(
          FROM BaldeacaoItem
          JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id
          JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id)";

// The status with the highest Id is the current one; a schedule without any gives null. The text
// refers to Horario.Id of the query around it, so it fits only where Horario is joined.
const char* const SituacaoHorario =
    "(SELECT HorarioSituacao.Situacao FROM HorarioSituacao WHERE HorarioSituacao.Horario_Id = Horario.Id"
    " ORDER BY HorarioSituacao.Id DESC LIMIT 1)";

} // namespace relBaldeacaoHorario

using namespace relBaldeacaoHorario;

// Counts per schedule all valid trips in the period, the trips with a transfer and the transfers
// themselves. The stop, road and vehicle filters sit inside the subquery B, which is left-joined,
// so they narrow the transfers but not the trips. Three trips with 2, 0 and 1 transfer reasons
// give QTDViagens 3, QTDViagemBaldeadas 2, QTDBaldeacoes 3 and a Percentual of 66.67. The outer
// SELECT is there so that the status and the counts can be tested by their alias.
std::unique_ptr<TKyZReadOnlyQuery> AbrirHorariosBaldeacao(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P)
{
    // A blank line code becomes null, and the query's "IS NULL OR" tests then let every line or
    // hour through.
    SqlBinds binds = {
        {"DataInicial", DataHorario(P.DataInicial)},
        {"DataFinal", DataHorario(P.DataFinal)},
        {"Linha", P.Linha_Codigo.trimmed().isEmpty() ? Variant::null() : Variant(P.Linha_Codigo.trimmed())},
        {"HoraSaida", HoraHorario(P.HoraSaida)}};
    const QString filtro = FiltroHorario(P, binds);
    const QString sql = QStringLiteral(R"(
        SELECT Consulta.*, FORMAT(Consulta.QTDViagemBaldeadas * 100 / Consulta.QTDViagens, 2) AS Percentual
          FROM (
        SELECT Horario.HoraSaida AS Horario_HoraSaida, Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
               Horario.Sentido AS Horario_Sentido,
               IF(Horario.Sentido = 'Ida', CONCAT(Origem.Nome, ' x ', Destino.Nome),
                  CONCAT(Destino.Nome, ' x ', Origem.Nome)) AS Linha_Descricao,
               %1 AS Horario_Situacao,
               Contagem.QTDViagens, Contagem.QTDViagemBaldeadas, Contagem.QTDBaldeacoes
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
          JOIN (SELECT Viagem.Horario_Id, COUNT(*) AS QTDViagens, SUM(IFNULL(B.Qtd, 0) > 0) AS QTDViagemBaldeadas,
                       SUM(IFNULL(B.Qtd, 0)) AS QTDBaldeacoes
                  FROM Viagem
                  LEFT JOIN (SELECT ViagemItem.Viagem_Id, COUNT(*) AS Qtd%2
                              WHERE %3BaldeacaoItem.MotivoBaldeacao_Id NOT IN (15, 16)
                              GROUP BY ViagemItem.Viagem_Id) AS B ON B.Viagem_Id = Viagem.Id
                 WHERE Viagem.Confirmado = 1 AND Viagem.VendaPassagem = 1
                   AND Viagem.DataSaida >= :DataInicial AND Viagem.DataSaida <= :DataFinal
                   AND Func_ViagemOk(Viagem.Id, NULL, NULL, NULL, NULL, FALSE, FALSE, FALSE, TRUE, FALSE)
                 GROUP BY Viagem.Horario_Id) AS Contagem ON Contagem.Horario_Id = Horario.Id
         WHERE Horario.Confirmado = 1 AND Horario.VendaPassagem = 1 AND Linha.Tipo = 'Rodoviário'
           AND (:Linha IS NULL OR Linha.Codigo = :Linha)
           AND (:HoraSaida IS NULL OR Horario.HoraSaida = :HoraSaida)
               ) AS Consulta
         WHERE Consulta.Horario_Situacao IS NOT NULL AND Consulta.Horario_Situacao NOT IN ('Bloqueado', 'Cancelado')
           AND Consulta.QTDBaldeacoes > 0
         ORDER BY Consulta.QTDBaldeacoes DESC, Consulta.Linha_Codigo, Consulta.Horario_HoraSaida)")
                            .arg(QLatin1String(SituacaoHorario), QLatin1String(JuncoesItemBaldeacao), filtro);
    return KyOpenQuery(Conexao, sql, binds);
}

// Lists the trips of one schedule that had transfers. Line, direction and hour come from the
// arguments; from P only the period and the transfer filters are used. The count matches on line
// code, departure date and departure time, not on the trip's Id, so two trips that share all three
// show the same number. Assignments with a row in ViagemVeiculoCancel are not counted. A schedule
// without any status is kept here, whereas AbrirHorariosBaldeacao drops it.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensBaldeacao(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P,
                                                         const QString& Linha_Codigo, const QString& Sentido,
                                                         const Variant& HoraSaida)
{
    SqlBinds binds = {{"DataInicial", DataHorario(P.DataInicial)},
                      {"DataFinal", DataHorario(P.DataFinal)},
                      {"Linha", Linha_Codigo},
                      {"Sentido", Sentido},
                      {"HoraSaida", HoraHorario(HoraSaida)}};
    // The filter goes into the counting subquery, so a trip whose transfers all fail it gets 0 and
    // falls out through Baldeacoes > 0. The VB, HB and LB aliases keep the counted trips apart
    // from the outer trip they are compared with.
    const QString filtro = FiltroHorario(P, binds);
    // The transfers counted on the trips of the line with the trip's departure date and time.
    const QString sql = QStringLiteral(R"(
        SELECT Consulta.*
          FROM (
        SELECT (SELECT COUNT(*)%2
                  JOIN Viagem AS VB ON VB.Id = ViagemItem.Viagem_Id
                  JOIN Horario AS HB ON HB.Id = VB.Horario_Id
                  JOIN Linha AS LB ON LB.Id = HB.Linha_Id
                 WHERE %3BaldeacaoItem.MotivoBaldeacao_Id NOT IN (15, 16)
                   AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel
                                    WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
                   AND LB.Codigo = Linha.Codigo AND VB.DataSaida = Viagem.DataSaida
                   AND VB.HoraSaida = Viagem.HoraSaida) AS Baldeacoes,
               Horario.HoraSaida AS Horario_HoraSaida, Viagem.DataSaida AS Data_Viagem, Viagem.Tipo AS Tipo_Viagem,
               Horario.Sentido AS Horario_Sentido, Linha.Codigo AS Linha_Codigo, Viagem.Id AS Viagem_Id,
               %1 AS Horario_Situacao
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Horario.Confirmado = 1 AND Horario.VendaPassagem = 1 AND Linha.Tipo = 'Rodoviário'
           AND Linha.Codigo = :Linha AND Horario.Sentido = :Sentido AND Horario.HoraSaida = :HoraSaida
           AND Viagem.DataSaida >= :DataInicial AND Viagem.DataSaida <= :DataFinal
               ) AS Consulta
         WHERE Consulta.Baldeacoes > 0
           AND (Consulta.Horario_Situacao IS NULL OR Consulta.Horario_Situacao NOT IN ('Bloqueado', 'Cancelado'))
         ORDER BY Consulta.Data_Viagem, Consulta.Viagem_Id)")
                            .arg(QLatin1String(SituacaoHorario), QLatin1String(JuncoesItemBaldeacao), filtro);
    return KyOpenQuery(Conexao, sql, binds);
}

// Returns one row per reason item of the trip, so a transfer with two reasons appears twice. The
// vehicle that left is the one assigned at the nearest earlier item: with vehicles at TempoTotal 0
// and 60 and a transfer at 120, it is the one at 60, and the highest assignment Id decides a tie.
// It is null when no earlier item has a vehicle. The authorising person is left-joined, so a
// transfer without one is still listed.
std::unique_ptr<TKyZReadOnlyQuery> AbrirBaldeacoesViagem(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P,
                                                         int Viagem_Id)
{
    // The trip's Id already fixes the date, so the period of P is not bound here; P serves only
    // for its filters.
    SqlBinds binds = {{"Viagem_Id", Viagem_Id}};
    const QString filtro = FiltroHorario(P, binds);
    const QString sql = QStringLiteral(R"(
        SELECT Baldeacao.DataOperacao,
               (SELECT Anterior.Codigo
                  FROM ViagemItem AS Item
                  JOIN ViagemVeiculo AS VA ON VA.ViagemItem_Id = Item.Id
                  JOIN Veiculo AS Anterior ON Anterior.Id = VA.Veiculo_Id
                 WHERE Item.Viagem_Id = ViagemItem.Viagem_Id AND Item.TempoTotal < ViagemItem.TempoTotal
                 ORDER BY Item.TempoTotal DESC, VA.Id DESC
                 LIMIT 1) AS VeiculoBaldeado_Codigo,
               Veiculo.Codigo,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento_Nome,
               CONCAT(LPAD(MotivoBaldeacao.Id, 2, '0'), ' - ', MotivoBaldeacao.Descricao) AS MotivoBaldeacao_Descricao,
               BaldeacaoItem.Obs,
               Autorizacao.Nome AS PessoaAutorizacao_Nome,
               Viagem.VizoViagem%1
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          LEFT JOIN Pessoa AS Autorizacao ON Autorizacao.Id = Baldeacao.Pessoa_Id_Autorizacao
         WHERE %2ViagemItem.Viagem_Id = :Viagem_Id AND BaldeacaoItem.MotivoBaldeacao_Id NOT IN (15, 16)
         ORDER BY ViagemItem.TempoTotal, ViagemItem.Id, BaldeacaoItem.Id, Baldeacao.DataOperacao)")
                            .arg(QLatin1String(JuncoesItemBaldeacao), filtro);
    return KyOpenQuery(Conexao, sql, binds);
}

// Counts the reason items of a line and hour within the period, one row per reason. Direction is
// not a condition, so trips both ways at the same hour are added together.
std::unique_ptr<TKyZReadOnlyQuery> AbrirMotivosHorario(SqlConnection& Conexao, const TParametrosBaldeacaoHorario& P,
                                                       const QString& Linha_Codigo, const Variant& HoraSaida)
{
    SqlBinds binds = {{"DataInicial", DataHorario(P.DataInicial)},
                      {"DataFinal", DataHorario(P.DataFinal)},
                      {"Linha", Linha_Codigo},
                      {"HoraSaida", HoraHorario(HoraSaida)}};
    // The stops listed and the road choice do not apply to the breakdowns; the vehicle does.
    QString filtro;
    if (P.Veiculo_Id > 0) {
        filtro = QStringLiteral("ViagemVeiculo.Veiculo_Id = :Veiculo_Id AND ");
        binds.push_back({"Veiculo_Id", P.Veiculo_Id});
    }
    // Padding the Id to two digits makes the text order follow the number: "02 - " comes before
    // "10 - ", which "2 - " would not.
    const QString sql = QStringLiteral(R"(
        SELECT CONCAT(LPAD(MotivoBaldeacao.Id, 2, '0'), ' - ', MotivoBaldeacao.Descricao) AS Motivo, COUNT(*) AS Qtd%1
          JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE %2BaldeacaoItem.MotivoBaldeacao_Id NOT IN (15, 16)
           AND Linha.Codigo = :Linha AND Horario.HoraSaida = :HoraSaida
           AND Viagem.DataSaida >= :DataInicial AND Viagem.DataSaida <= :DataFinal
         GROUP BY MotivoBaldeacao.Id, MotivoBaldeacao.Descricao
         ORDER BY Motivo)")
                            .arg(QLatin1String(JuncoesItemBaldeacao), filtro);
    auto q = KyOpenQuery(Conexao, sql, binds);
    return q;
}

// Counts transfers by the pair of departure stop and transfer stop. The inner query finds the
// departure stop of each reason item; the outer one joins the same item again to reach its
// transfer stop, trip and line, then groups. Two items from A changed at B and one from A changed
// at C give the rows A/B 2 and A/C 1. Items with no earlier vehicle have a null departure stop and
// are grouped under it.
std::unique_ptr<TKyZReadOnlyQuery> AbrirSeccionamentosHorario(SqlConnection& Conexao,
                                                              const TParametrosBaldeacaoHorario& P,
                                                              const QString& Linha_Codigo, const Variant& HoraSaida)
{
    SqlBinds binds = {{"DataInicial", DataHorario(P.DataInicial)},
                      {"DataFinal", DataHorario(P.DataFinal)},
                      {"Linha", Linha_Codigo},
                      {"HoraSaida", HoraHorario(HoraSaida)}};
    QString filtro;
    // The vehicle condition is spliced into the inner query alone; the join on BaldeacaoItem_Id
    // carries its effect to the outer one.
    if (P.Veiculo_Id > 0) {
        filtro = QStringLiteral("ViagemVeiculo.Veiculo_Id = :Veiculo_Id AND ");
        binds.push_back({"Veiculo_Id", P.Veiculo_Id});
    }
    // The departure stop: the latest earlier item of the trip with a vehicle assignment.
    const QString sql = QStringLiteral(R"(
        SELECT MIN(Horario.Sentido) AS Sentido, Saida.Seccionamento_Saida,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento_Nome, COUNT(*) AS Qtd
          FROM (SELECT BaldeacaoItem.Id AS BaldeacaoItem_Id,
                       (SELECT CONCAT(SA.Codigo, ' - ', SA.Nome)
                          FROM ViagemItem AS Item
                          JOIN ViagemVeiculo AS VA ON VA.ViagemItem_Id = Item.Id
                          JOIN ComplementoRota AS CA ON CA.Id = Item.ComplementoRota_Id
                          JOIN Seccionamento AS SA ON SA.Id = CA.Seccionamento_Id
                         WHERE Item.Viagem_Id = ViagemItem.Viagem_Id AND Item.TempoTotal < ViagemItem.TempoTotal
                         ORDER BY Item.TempoTotal DESC, VA.Id DESC
                         LIMIT 1) AS Seccionamento_Saida%1
                 WHERE %2BaldeacaoItem.MotivoBaldeacao_Id NOT IN (15, 16)) AS Saida
          JOIN BaldeacaoItem ON BaldeacaoItem.Id = Saida.BaldeacaoItem_Id
          JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id
          JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Linha.Codigo = :Linha AND Horario.HoraSaida = :HoraSaida
           AND Viagem.DataSaida >= :DataInicial AND Viagem.DataSaida <= :DataFinal
         GROUP BY Saida.Seccionamento_Saida, Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome
         ORDER BY MIN(ComplementoRota.Id))")
                            .arg(QLatin1String(JuncoesItemBaldeacao), filtro);
    auto q = KyOpenQuery(Conexao, sql, binds);
    // The labels and widths belong to the query's fields, so they are set once it is open and
    // those fields exist.
    q->FieldByName("Seccionamento_Saida").setDisplayLabel(QStringLiteral("Saída"));
    q->FieldByName("Seccionamento_Saida").setDisplayWidth(28);
    q->FieldByName("Seccionamento_Nome").setDisplayLabel(QStringLiteral("Baldeado"));
    q->FieldByName("Seccionamento_Nome").setDisplayWidth(28);
    q->FieldByName("Qtd").setDisplayLabel(QStringLiteral("Qtd"));
    q->FieldByName("Qtd").setDisplayWidth(8);
    return q;
}

// Prints one row per schedule and, when Analitico is set, its trips and their transfers below it.
// The reader is called in the analytical form only. It is handed the dataset standing on the
// current row, so its results belong to that row and the cursor must not move in between. With no
// schedules the print is just the header and a closing rule.
void MontarImpressaoBaldeacaoHorario(TextJob& Job, bool Analitico, DataSet& Horarios,
                                     const TCabecalhoBaldeacaoHorario& C, const QString& Empresa,
                                     const TLeitorBaldeacaoHorario& Leitor)
{
    constexpr int LinhasPagina = 66;
    const TextJobStyle negrito{.bold = true}, comp12{.hasPitch = true, .cpi = 12}, comp17{.hasPitch = true, .cpi = 17};
    TextJobSettings ajustes;
    ajustes.lines = LinhasPagina;
    ajustes.title =
        Analitico ? QStringLiteral("RELATÓRIO ANALÍTICO BALDEAÇÃO") : QStringLiteral("RELATÓRIO SINTÉTICO BALDEAÇÃO");
    Job.open(ajustes);
    const QString igual(80, QLatin1Char('=')), traco(80, QLatin1Char('-'));
    const auto dia = [](const TDateTime& d) { return d.toQDate().toString(QStringLiteral("dd/MM/yyyy")); };
    int l = 1;
    // Used for the first page and by caber for later ones. It resets l and leaves it on the first
    // free line: 7 with no filter text, 10 with line, hour and vehicle.
    const auto cabecalho = [&] {
        l = 1;
        Job.print(l, 1, ajustes.title, negrito);
        Job.print(l, 45, Empresa, comp12);
        Job.print(++l, 1, igual);
        Job.print(++l, 1, QStringLiteral("Período: ") + dia(C.DataInicial) + QStringLiteral(" à ") + dia(C.DataFinal));
        if (!C.Linha.isEmpty())
            Job.print(++l, 1, QStringLiteral("Linha: ") + C.Linha);
        if (!C.Horario.isEmpty())
            Job.print(++l, 1, QStringLiteral("Horário: ") + C.Horario);
        if (!C.Veiculo.isEmpty())
            Job.print(++l, 1, QStringLiteral("Veículo: ") + C.Veiculo);
        Job.print(++l, 1, igual);
        ++l;
        for (const auto& [coluna, titulo] :
             {std::pair{1, "Linha"}, std::pair{8, "Descrição"}, std::pair{40, "Viagens"}, std::pair{50, "Viag. Bald."},
              std::pair{60, "Bald."}, std::pair{70, "Perc. %"}})
            Job.print(l, coluna, QString::fromUtf8(titulo));
        Job.print(++l, 1, traco);
        ++l;
    };
    // An entry of that many lines that would run past the page starts the next one, headed again.
    const auto caber = [&](int linhas) {
        if (l + linhas - 1 <= LinhasPagina)
            return;
        Job.newPage();
        cabecalho();
    };
    const auto horario = [&] {
        // The analytical form asks for two lines, to keep the row together with the dashed rule
        // printed right under it.
        caber(Analitico ? 2 : 1);
        Job.print(l, 1, Horarios.FieldByName("Linha_Codigo").AsString());
        Job.print(l, 8, Horarios.FieldByName("Linha_Descricao").AsString(), comp17);
        Job.print(l, 40, Horarios.FieldByName("QTDViagens").AsString());
        Job.print(l, 50, Horarios.FieldByName("QTDViagemBaldeadas").AsString());
        Job.print(l, 60, Horarios.FieldByName("QTDBaldeacoes").AsString());
        Job.print(l, 70, Horarios.FieldByName("Percentual").AsString());
        ++l;
    };
    cabecalho();
    for (Horarios.First(); !Horarios.Eof(); Horarios.Next()) {
        horario();
        if (!Analitico)
            continue;
        Job.print(l++, 1, traco);
        auto viagens = Leitor.Viagens(Horarios);
        // The trip number starts again at 1 under each schedule.
        int n = 0;
        for (viagens->First(); !viagens->Eof(); viagens->Next()) {
            caber(1);
            Job.print(l, 8, QString::number(++n) + QStringLiteral(" - "), comp17);
            Job.print(l, 10, dia(viagens->FieldByName("Data_Viagem").AsDateTime()), comp17);
            Job.print(
                l, 18,
                viagens->FieldByName("Horario_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm")),
                comp17);
            Job.print(l, 25, viagens->FieldByName("Horario_Sentido").AsString(), comp17);
            Job.print(l, 35, QStringLiteral("Viagem: ") + viagens->FieldByName("Tipo_Viagem").AsString(), comp17);
            ++l;
            // Opened for the trip the cursor stands on, so a new result is fetched for each trip
            // and released at the end of its turn.
            auto baldeacoes = Leitor.Baldeacoes(*viagens);
            for (baldeacoes->First(); !baldeacoes->Eof(); baldeacoes->Next()) {
                // A transfer's four lines stay together.
                caber(4);
                const auto f = [&](const char* nome) {
                    return baldeacoes->FieldByName(QLatin1String(nome)).AsString();
                };
                Job.print(l, 8,
                          QStringLiteral("Baldeado: ") + dia(baldeacoes->FieldByName("DataOperacao").AsDateTime()),
                          comp17);
                Job.print(l, 22, QStringLiteral("Saiu: ") + f("VeiculoBaldeado_Codigo"), comp17);
                Job.print(l, 35, QStringLiteral("Entrou: ") + f("Codigo"), comp17);
                Job.print(l, 45, QStringLiteral("Localidade: ") + f("Seccionamento_Nome"), comp17);
                // Each ++l here uses up one of the four lines asked for above; a line added to
                // this block needs a larger count in that call, or the block can run past the
                // page.
                Job.print(++l, 8, QStringLiteral("Motivo: ") + f("MotivoBaldeacao_Descricao"), comp17);
                Job.print(l, 45, QStringLiteral("Autorizado por: ") + f("PessoaAutorizacao_Nome"), comp17);
                Job.print(++l, 8, QStringLiteral("Obs: ") + f("Obs"), comp17);
                Job.print(++l, 8, QString(66, QLatin1Char('-')));
                ++l;
            }
        }
        // The transfers may have filled the page exactly, so even this single rule has to ask for
        // room.
        caber(1);
        Job.print(l++, 1, traco);
    }
    caber(1);
    Job.print(l, 1, traco);
    // The loop left the caller's dataset at its end; this returns it to the first schedule.
    Horarios.First();
    Job.finish();
}
