/*
 * Reads and changes the crew and vehicle assignments of trips through SQL. A filter becomes a
 * condition with its binds, which is appended to a shared set of joins to open either the trip
 * list or the rows of the printed sheet, and the latter are then copied into an in-memory table
 * with repeated values left blank. Other functions supply the rules for an assignment: who may be
 * chosen, whether a stretch is free and where a driver was last. Cancelling inserts a row in a
 * separate cancellation table instead of deleting the assignment, so counts of live assignments
 * test that no such row exists.
 */
#include "EscalaViagem.h"

#include "ClientDataSet.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uLigarCodigo.h"

#include <QStringList>

namespace escala {

namespace {

// Wraps the ids as Variants, the element type passed to KyBindList, keeping their order.
QList<Variant> Valores(const QList<int>& Ids)
{
    QList<Variant> r;
    r.reserve(Ids.size());
    for (int id : Ids)
        r << Variant(id);
    return r;
}

// A trip's active rows of one kind: the cancellation table named by the row table.
const char* const SqlViagemBase = R"(
      FROM Viagem
      JOIN Horario ON Horario.Id = Viagem.Horario_Id
      JOIN Linha ON Linha.Id = Horario.Linha_Id
      LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
      JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id =
           (SELECT Primeiro.Id FROM ViagemItem AS Primeiro WHERE Primeiro.Viagem_Id = Viagem.Id
             ORDER BY Primeiro.TempoTotal, Primeiro.Id LIMIT 1)
      JOIN ComplementoRota AS CompRotaOrigem ON CompRotaOrigem.Id = ItemOrigem.ComplementoRota_Id
      JOIN Seccionamento AS SeccOrigem ON SeccOrigem.Id = CompRotaOrigem.Seccionamento_Id
      LEFT JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = SeccOrigem.Localidade_Id
      LEFT JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
      LEFT JOIN PaisRegiao AS PaisRegiaoOrigem ON PaisRegiaoOrigem.Id = UFOrigem.PaisRegiao_Id
      LEFT JOIN Regiao AS RegiaoOrigem ON RegiaoOrigem.Id = PaisRegiaoOrigem.Regiao_Id
      JOIN ViagemItem AS ItemDestino ON ItemDestino.Id =
           (SELECT Ultimo.Id FROM ViagemItem AS Ultimo WHERE Ultimo.Viagem_Id = Viagem.Id
             ORDER BY Ultimo.TempoTotal DESC, Ultimo.Id DESC LIMIT 1)
      JOIN ComplementoRota AS CompRotaDestino ON CompRotaDestino.Id = ItemDestino.ComplementoRota_Id
      JOIN Seccionamento AS SeccDestino ON SeccDestino.Id = CompRotaDestino.Seccionamento_Id
      LEFT JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = SeccDestino.Localidade_Id
      LEFT JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
      LEFT JOIN PaisRegiao AS PaisRegiaoDestino ON PaisRegiaoDestino.Id = UFDestino.PaisRegiao_Id
      LEFT JOIN Regiao AS RegiaoDestino ON RegiaoDestino.Id = PaisRegiaoDestino.Regiao_Id
)";

// Builds the whole WHERE clause for the two trip queries and hands its binds back through the
// parameter. Whatever Binds held before is replaced, not extended.
QString Onde(const TFiltroEscala& Filtro, SqlBinds& Binds)
{
    TCondicao c = MontarFiltro(Filtro);
    Binds = c.Binds;
    // The situation test always follows, so the word WHERE is never left without a condition. A
    // filter with only Viagem_Id 7 gives "WHERE Viagem.Id = :Viagem_Id AND IFNULL(...) =
    // 'Normal'"; one that limits nothing gives the IFNULL test alone.
    QString w = QStringLiteral(" WHERE ");
    if (!c.Sql.isEmpty())
        w += c.Sql + QStringLiteral(" AND ");
    // A trip whose newest situation is normal (or that has none), written in the statement instead
    // of a stored function run per trip in each of the trip query's reads of the trips.
    return w
           + QStringLiteral("IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao"
                            " WHERE ViagemSituacao.Viagem_Id = Viagem.Id"
                            " ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') = 'Normal'");
}

// One message for both ways of finding an earlier cancellation: the check made beforehand and the
// duplicate key raised by the insert. It never returns, so callers need no exit after it.
[[noreturn]] void JaCancelado()
{
    RaiseError(QString::fromUtf8(SJaCancelado));
}

} // namespace

// Turns the filter into conditions joined by AND, adding each value as a bind next to the text
// that names it. The conditions use the aliases of SqlViagemBase (SeccOrigem, UFDestino and so
// on), so they fit only a statement built on those joins. A filter that limits nothing returns an
// empty Sql.
TCondicao MontarFiltro(const TFiltroEscala& f)
{
    QStringList partes;
    TCondicao r;
    // Zero stands for no particular trip and adds no condition.
    if (f.Viagem_Id != 0) {
        partes << QStringLiteral("Viagem.Id = :Viagem_Id");
        r.Binds.push_back({"Viagem_Id", f.Viagem_Id});
    }
    // Both date limits are inclusive and lose their time of day, so the same date in both picks
    // exactly that day's departures.
    if (f.DataSaidaInicial) {
        partes << QStringLiteral("Viagem.DataSaida >= :DataSaidaInicial");
        r.Binds.push_back({"DataSaidaInicial", Variant(f.DataSaidaInicial->datePart()), ftDate});
    }
    if (f.DataSaidaFinal) {
        partes << QStringLiteral("Viagem.DataSaida <= :DataSaidaFinal");
        r.Binds.push_back({"DataSaidaFinal", Variant(f.DataSaidaFinal->datePart()), ftDate});
    }
    // The test is for presence and not for the value, so a limit of 0 is applied like any other
    // number.
    if (f.VizoViagemInicial) {
        partes << QStringLiteral("Viagem.VizoViagem >= :VizoViagemInicial");
        r.Binds.push_back({"VizoViagemInicial", *f.VizoViagemInicial});
    }
    if (f.VizoViagemFinal) {
        partes << QStringLiteral("Viagem.VizoViagem <= :VizoViagemFinal");
        r.Binds.push_back({"VizoViagemFinal", *f.VizoViagemFinal});
    }
    // These flags take kinds away instead of adding them: a flag that is off excludes its kind,
    // and one that is on writes nothing. With Direta and Intermediaria both off the two conditions
    // contradict each other and no trip is found.
    if (!f.Direta)
        partes << QStringLiteral("Viagem.Intermediaria");
    if (!f.Intermediaria)
        partes << QStringLiteral("(NOT Viagem.Intermediaria)");
    // With only Extra on, the clause holds "Tipo <> 'Normal' AND Tipo <> 'Deslocamento'". Writing
    // exclusions lets all three flags on mean no condition at all.
    if (!f.Normal)
        partes << QStringLiteral("Viagem.Tipo <> 'Normal'");
    if (!f.Extra)
        partes << QStringLiteral("Viagem.Tipo <> 'Extra'");
    if (!f.Deslocamento)
        partes << QStringLiteral("Viagem.Tipo <> 'Deslocamento'");
    // An empty list means no limit and is skipped, as "IN ()" would not be valid SQL. Otherwise
    // the bound names go between the two pieces of text and the values go into r.Binds. Each call
    // has its own prefix, which keeps the lists apart in the statement.
    const auto lista = [&](const QList<int>& ids, const char* prefixo, const QString& antes, const QString& depois) {
        if (!ids.isEmpty())
            partes << antes + KyBindList(prefixo, Valores(ids), r.Binds) + depois;
    };
    const QString fecha = QStringLiteral(")");
    lista(f.PoderConcedente, "PoderConcedente", QStringLiteral("Linha.PoderConcedente_Id IN ("), fecha);
    lista(f.Linha, "Linha", QStringLiteral("Linha.Id IN ("), fecha);
    // The closing text does more than end the IN list: it adds the cancellation test and then
    // closes both NOT EXISTS and the outer EXISTS. A trip matches when at least one of its stops
    // has one of the vehicles on an assignment that was not cancelled.
    lista(f.Veiculo, "Veiculo",
          QStringLiteral(
              "EXISTS(SELECT * FROM ViagemItem JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id"
              " WHERE ViagemItem.Viagem_Id = Viagem.Id AND   ViagemVeiculo.Veiculo_Id IN ("),
          QStringLiteral(") AND   NOT EXISTS(SELECT * FROM ViagemVeiculoCancel"
                         "     WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id))"));
    // Region, state and locality come from outer joins. A trip whose end has no locality shows up
    // while these lists are empty, but drops out once one of them is used for that end, because
    // NULL matches no id.
    lista(f.RegiaoOrigem, "RegiaoOrigem", QStringLiteral("RegiaoOrigem.Id IN ("), fecha);
    lista(f.UFOrigem, "UFOrigem", QStringLiteral("UFOrigem.Id IN ("), fecha);
    lista(f.LocalidadeOrigem, "LocalidadeOrigem", QStringLiteral("LocalidadeOrigem.Id IN ("), fecha);
    lista(f.SeccOrigem, "SeccOrigem", QStringLiteral("SeccOrigem.Id IN ("), fecha);
    lista(f.RegiaoDestino, "RegiaoDestino", QStringLiteral("RegiaoDestino.Id IN ("), fecha);
    lista(f.UFDestino, "UFDestino", QStringLiteral("UFDestino.Id IN ("), fecha);
    lista(f.LocalidadeDestino, "LocalidadeDestino", QStringLiteral("LocalidadeDestino.Id IN ("), fecha);
    lista(f.SeccDestino, "SeccDestino", QStringLiteral("SeccDestino.Id IN ("), fecha);
    r.Sql = partes.join(QStringLiteral(" AND "));
    return r;
}

// Opens the trip list with distances, seat use and live assignment counts, one row per trip,
// ordered by departure. The shared joins need a first and a last stop by TempoTotal, so a trip
// without stops is not listed.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagens(SqlConnection& Conexao, const TFiltroEscala& Filtro)
{
    SqlBinds binds;
    // The same clause is placed in the statement twice, once to pick the tickets and once to pick
    // the trips. Both must select the same trips, or the sales would be computed for a different
    // set than the one listed.
    const QString onde = Onde(Filtro, binds);
    // The tickets of a departure are found by line, direction, date and time; a ticket whose
    // stretch the line does not carry is measured on the newest state line linked to it. Each
    // stretch sold on the listed trips is measured once, then weighed by its tickets per trip.
    const QString passagens = QString::fromLatin1(SqlViagemBase) + QStringLiteral(R"(
      JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.CodLin = Linha.Codigo
       AND Passagem.Sentido = IF(Horario.Sentido = 'Ida', '1', '2')
       AND Passagem.Saida = Viagem.DataSaida AND Passagem.HorInic = Viagem.HoraSaida
       AND Passagem.TipoBilh NOT IN ('13', '24', '25') AND Passagem.Poltrona > '00' AND Passagem.SitBilh = 'N'
)") + onde;
    // Trecho counts tickets per trip and stretch, and Vendido sums count times distance: 3 tickets
    // of 100 km and 2 of 50 km make 400 km sold. On a 200 km trip with 40 seats, KmTotal is 8000
    // and ReceitaPerc is 400 * 100 / 8000 = 5.00. Trips without tickets keep their row through the
    // outer join, with NULL sales. The trip's length is the highest minus the lowest KmPercurso of
    // its active stops, so stops at 120 and 300 give 180. The null-safe <=> keeps tickets that
    // lack an origin or destination code.
    const QString sql = QStringLiteral(R"(
WITH Trecho AS (SELECT Viagem.Id AS Viagem_Id, Linha.Id AS Linha_Id, Passagem.CodLin, Passagem.CodOrig, Passagem.CodDes,
                       COUNT(*) AS Qtd
)") + passagens + QStringLiteral(R"(
                 GROUP BY Viagem.Id, Linha.Id, Passagem.CodLin, Passagem.CodOrig, Passagem.CodDes)
SELECT Base.Viagem_Id, Base.Linha_Codigo, Base.Linha_Tipo, Base.Linha_Empresa,
       Base.Viagem_Descricao, Base.SeccOrigem_Codigo,
       Base.Viagem_DataSaida, Base.Viagem_HoraSaida, Base.Viagem_Tipo, Base.Viagem_Intermediaria,
       Base.Viagem_VizoViagem, Base.Viagem_VizoEletronico, Base.TipoVeiculo_Descricao,
       CAST(Base.ViagemKmTotal AS DECIMAL(12,1)) AS ViagemKmTotal,
       CAST(Base.TotalReceitaKM AS DECIMAL(12,1)) AS TotalReceitaKM,
       CAST(Base.TotalReceitaKM * 100 / (Base.ViagemKmTotal * Base.QtdPoltrona) AS DECIMAL(12,2)) AS ReceitaPerc,
       CAST(Base.ViagemKmTotal * Base.QtdPoltrona AS DECIMAL(12,1)) AS KmTotal,
       Base.QtdPoltrona, Base.QtdMotorista, Base.QtdCobrador, Base.QtdVeiculo, Base.UltimoVeiculo
  FROM (SELECT Viagem.Id AS Viagem_Id, Linha.Codigo AS Linha_Codigo, Linha.Tipo AS Linha_Tipo,
               -- The line's ends in the schedule's direction, as the trip's description names them
               -- (none for a line without its company or ends).
               (SELECT IF(Horario.Sentido = 'Ida', CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome),
                          CONCAT(LinhaDestino.Nome, ' x ', LinhaOrigem.Nome))
                  FROM Seccionamento AS LinhaOrigem
                  JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
                  JOIN Pessoa AS LinhaEmpresa ON LinhaEmpresa.Id = Linha.Pessoa_Id
                 WHERE LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id) AS Viagem_Descricao,
               (SELECT MIN(PessoaEmpresa.Codigo) FROM PessoaEmpresa
                 WHERE PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id) AS Linha_Empresa, SeccOrigem.Codigo AS SeccOrigem_Codigo,
               Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
               Viagem.Tipo AS Viagem_Tipo, Viagem.Intermediaria AS Viagem_Intermediaria,
               Viagem.VizoViagem AS Viagem_VizoViagem, Viagem.VizoEletronico AS Viagem_VizoEletronico,
               TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
               (SELECT MAX(KmViagem.KmPercurso) - MIN(KmViagem.KmPercurso)
                  FROM ItinerarioLinhaRota AS KmRota
                  JOIN ViagemItem AS KmItem ON KmItem.Viagem_Id = Viagem.Id AND KmItem.Ativa = 1
                  JOIN LinhaKmTempo AS KmViagem ON KmViagem.Sentido = Horario.Sentido
                   AND KmViagem.ItinerarioLinhaRota_Id = KmRota.Id
                   AND KmViagem.ComplementoRota_Id = KmItem.ComplementoRota_Id
                 WHERE KmRota.Linha_Id = Horario.Linha_Id) AS ViagemKmTotal,
               Vendido.Km AS TotalReceitaKM,
               (SELECT COUNT(*) FROM VizoPoltronaItem
                 WHERE VizoPoltronaItem.VizoPoltrona_Id = IFNULL(
                       (SELECT Veiculo.VizoPoltrona_Id
                          FROM ViagemItem JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
                          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
                         WHERE ViagemItem.Viagem_Id = Viagem.Id
                           AND EXISTS(SELECT 1 FROM VizoPoltronaItem AS Assento
                                       WHERE Assento.VizoPoltrona_Id = Veiculo.VizoPoltrona_Id)
                         ORDER BY ViagemItem.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1),
                       Viagem.VizoPoltrona_Id)) AS QtdPoltrona,
               (SELECT COUNT(*) FROM ViagemItem
                  JOIN ViagemMotorista ON ViagemMotorista.ViagemItem_Id_Origem = ViagemItem.Id
                 WHERE ViagemItem.Viagem_Id = Viagem.Id
                   AND NOT EXISTS(SELECT * FROM ViagemMotoristaCancel
                                   WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)) AS QtdMotorista,
               (SELECT COUNT(*) FROM ViagemItem
                  JOIN ViagemCobrador ON ViagemCobrador.ViagemItem_Id = ViagemItem.Id
                 WHERE ViagemItem.Viagem_Id = Viagem.Id
                   AND NOT EXISTS(SELECT * FROM ViagemCobradorCancel
                                   WHERE ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id)) AS QtdCobrador,
               (SELECT COUNT(*) FROM ViagemItem
                  JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
                 WHERE ViagemItem.Viagem_Id = Viagem.Id
                   AND NOT EXISTS(SELECT * FROM ViagemVeiculoCancel
                                   WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)) AS QtdVeiculo,
               (SELECT Veiculo.Codigo FROM ViagemItem
                  JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
                  JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
                 WHERE ViagemItem.Viagem_Id = Viagem.Id
                   AND NOT EXISTS(SELECT * FROM ViagemVeiculoCancel
                                   WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
                 ORDER BY ViagemItem.TempoTotal DESC, ViagemVeiculo.Id DESC LIMIT 1) AS UltimoVeiculo
)") + QString::fromLatin1(SqlViagemBase)
                        + QStringLiteral(R"(
      LEFT JOIN (SELECT Trecho.Viagem_Id, SUM(Trecho.Qtd * Km.Km) AS Km
                   FROM Trecho
                   JOIN (SELECT Distinto.CodLin, Distinto.CodOrig, Distinto.CodDes,
                                IFNULL(Func_LinhaKmTotal(Distinto.CodLin, Distinto.CodOrig, Distinto.CodDes),
                                       Func_LinhaKmTotal(
                                           (SELECT LinhaEstadual.Codigo FROM EstaduaisLinha
                                              JOIN Linha AS LinhaEstadual ON LinhaEstadual.Id = EstaduaisLinha.Linha_Id_Estadual
                                             WHERE EstaduaisLinha.Linha_Id = Distinto.Linha_Id
                                             ORDER BY EstaduaisLinha.Id DESC LIMIT 1),
                                           Distinto.CodOrig, Distinto.CodDes)) AS Km
                           FROM (SELECT DISTINCT Trecho.Linha_Id, Trecho.CodLin, Trecho.CodOrig, Trecho.CodDes
                                   FROM Trecho) AS Distinto
                          GROUP BY Distinto.Linha_Id, Distinto.CodLin, Distinto.CodOrig, Distinto.CodDes) AS Km
                     ON Km.CodLin = Trecho.CodLin AND Km.CodOrig <=> Trecho.CodOrig AND Km.CodDes <=> Trecho.CodDes
                  GROUP BY Trecho.Viagem_Id) AS Vendido ON Vendido.Viagem_Id = Viagem.Id
)") + onde + QStringLiteral(") AS Base ORDER BY Base.Viagem_DataSaida, Base.Viagem_HoraSaida");
    // The binds are named, so one set serves both places where the clause appears. The seat count
    // comes from the last vehicle in stop order whose seat plan has seats, and falls back to the
    // trip's own plan when there is none.
    return KyOpenQuery(Conexao, sql, binds);
}

// Opens the rows for the printed sheet: one stop of a trip with a vehicle, driver and conductor
// assigned there. Only stops with at least one live assignment appear, so a trip without any is
// left out. The outer joins combine the assignments of a stop: one vehicle with two drivers gives
// two rows, two vehicles with two drivers give four.
std::unique_ptr<TKyZReadOnlyQuery> AbrirImpressao(SqlConnection& Conexao, const TFiltroEscala& Filtro)
{
    SqlBinds binds;
    const QString onde = Onde(Filtro, binds);
    // The cancellation tests stand in the ON clauses of the outer joins. In the WHERE clause they
    // would act after the joining, and a stop whose only vehicle was cancelled could lose its row
    // although it still has a driver. The UNION of the three kinds brings each stop in once,
    // whatever number of assignments it has.
    const QString sql =
        QStringLiteral(R"(
SELECT Viagem.Id AS Viagem_Id, Linha.Codigo AS Linha_Codigo,
       CONCAT(LocalidadeOrigem.Nome, ' x ', LocalidadeDestino.Nome) AS Viagem_Descricao,
       SeccOrigem.Codigo AS SeccOrigem_Codigo, Viagem.DataSaida AS Viagem_DataSaida,
       Viagem.HoraSaida AS Viagem_HoraSaida, Viagem.VizoViagem AS Viagem_VizoViagem,
       SeccEscala.Nome AS SeccEscala_Nome, Veiculo.Codigo AS Veiculo_Codigo,
       Motorista.NomeUsual AS Motorista_NomeUsual, Cobrador.NomeUsual AS Cobrador_NomeUsual
)") + QString::fromLatin1(SqlViagemBase)
        + QStringLiteral(R"(
      JOIN ViagemItem AS ItemEscala ON ItemEscala.Viagem_Id = Viagem.Id
       AND ItemEscala.Id IN (SELECT ViagemVeiculo.ViagemItem_Id FROM ViagemVeiculo
                              WHERE NOT EXISTS(SELECT * FROM ViagemVeiculoCancel
                                                WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
                             UNION SELECT ViagemMotorista.ViagemItem_Id_Origem FROM ViagemMotorista
                              WHERE NOT EXISTS(SELECT * FROM ViagemMotoristaCancel
                                                WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)
                             UNION SELECT ViagemCobrador.ViagemItem_Id FROM ViagemCobrador
                              WHERE NOT EXISTS(SELECT * FROM ViagemCobradorCancel
                                                WHERE ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id))
      JOIN ComplementoRota AS CompRotaEscala ON CompRotaEscala.Id = ItemEscala.ComplementoRota_Id
      JOIN Seccionamento AS SeccEscala ON SeccEscala.Id = CompRotaEscala.Seccionamento_Id
      LEFT JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ItemEscala.Id
       AND NOT EXISTS(SELECT * FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
      LEFT JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
      LEFT JOIN ViagemMotorista ON ViagemMotorista.ViagemItem_Id_Origem = ItemEscala.Id
       AND NOT EXISTS(SELECT * FROM ViagemMotoristaCancel
                       WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)
      LEFT JOIN Pessoa AS Motorista ON Motorista.Id = ViagemMotorista.Pessoa_Id_Motorista
      LEFT JOIN ViagemCobrador ON ViagemCobrador.ViagemItem_Id = ItemEscala.Id
       AND NOT EXISTS(SELECT * FROM ViagemCobradorCancel WHERE ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id)
      LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = ViagemCobrador.Pessoa_Id_Cobrador
)") + onde
        + QStringLiteral(" ORDER BY Viagem.DataSaida, Viagem.HoraSaida, Viagem.Id, ItemEscala.TempoTotal,"
                         " ItemEscala.Id, ViagemVeiculo.Id, ViagemMotorista.Id, ViagemCobrador.Id");
    // MontarTabelaImpressao relies on this order: the rows of one trip must be adjacent, and
    // Viagem.Id separates trips that leave on the same date at the same time.
    return KyOpenQuery(Conexao, sql, binds);
}

// Copies the query into a table laid out for printing, one record per row, leaving blank what the
// row above already said. It compares only with the rows before, so the query must come in the
// order that AbrirImpressao gives.
void MontarTabelaImpressao(TKyZReadOnlyQuery& q, ClientDataSet& t)
{
    // The table may hold an earlier result; it is closed and its field list emptied before the new
    // structure is created.
    t.Close();
    t.FieldDefs().Clear();
    t.FieldDefs().Add(QStringLiteral("Linha_Codigo"), ftString, 5);
    t.FieldDefs().Add(QStringLiteral("Viagem_Descricao"), ftString, 65);
    t.FieldDefs().Add(QStringLiteral("SeccOrigem_Codigo"), ftString, 4);
    // Date and time are stored as finished text of five characters, such as 05/03 and 07:30, which
    // is why they are strings here and not date fields.
    t.FieldDefs().Add(QStringLiteral("Viagem_DataSaida"), ftString, 5);
    t.FieldDefs().Add(QStringLiteral("Viagem_HoraSaida"), ftString, 5);
    t.FieldDefs().Add(QStringLiteral("Viagem_VizoViagem"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("SeccEscala_Nome"), ftString, 30);
    t.FieldDefs().Add(QStringLiteral("Veiculo_Codigo"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("Motorista_NomeUsual"), ftString, 50);
    t.FieldDefs().Add(QStringLiteral("Cobrador_NomeUsual"), ftString, 50);
    t.CreateDataSet();
    // No trip has been seen yet: 0 stands for none, so the first row starts a group and fills the
    // trip's columns.
    int viagem = 0;
    QString ultimaSecc;
    // Null means that no vehicle was printed yet for the trip, which keeps it distinct from a
    // vehicle whose code is 0.
    Variant ultimoVeiculo = Variant::null();
    const auto campo = [&q](const char* n) -> Field& { return q.FieldByName(QLatin1String(n)); };
    const auto destino = [&t](const char* n) -> Field& { return t.FieldByName(QLatin1String(n)); };
    for (q.First(); !q.Eof(); q.Next()) {
        t.Append();
        // A new trip writes its own columns once, on its first row. The later rows of the trip
        // leave them empty.
        if (campo("Viagem_Id").AsInteger() != viagem) {
            viagem = campo("Viagem_Id").AsInteger();
            // Without this reset, a trip starting at the stop or with the vehicle that ended the
            // trip before it would be printed without them.
            ultimaSecc.clear();
            ultimoVeiculo = Variant::null();
            destino("Linha_Codigo").setValue(campo("Linha_Codigo").Value());
            destino("Viagem_Descricao").setValue(campo("Viagem_Descricao").Value());
            destino("SeccOrigem_Codigo").setValue(campo("SeccOrigem_Codigo").Value());
            destino("Viagem_DataSaida")
                .setAsString(campo("Viagem_DataSaida").AsDateTime().toQDate().toString(QStringLiteral("dd/MM")));
            destino("Viagem_HoraSaida")
                .setAsString(campo("Viagem_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm")));
            destino("Viagem_VizoViagem").setValue(campo("Viagem_VizoViagem").Value());
        }
        const QString secc = campo("SeccEscala_Nome").AsString();
        // Stops are told apart by name, so several rows for one stop, as with two drivers, show
        // the name on the first row only.
        if (secc != ultimaSecc) {
            destino("SeccEscala_Nome").setAsString(secc);
            ultimaSecc = secc;
        }
        const Variant veiculo = campo("Veiculo_Codigo").Value();
        // A row without a vehicle prints nothing and leaves the remembered one alone. With vehicle
        // 12 at the first stop, none at the second and 12 again at the third, 12 is printed once;
        // a change to 15 would be printed.
        if (!veiculo.isNullOrUnassigned()
            && (ultimoVeiculo.isNullOrUnassigned() || veiculo.toInt() != ultimoVeiculo.toInt())) {
            destino("Veiculo_Codigo").setValue(veiculo);
            ultimoVeiculo = veiculo;
        }
        // Driver and conductor are copied on each row without comparing, so a name can repeat
        // where the query combined several assignments of one stop.
        destino("Motorista_NomeUsual").setValue(campo("Motorista_NomeUsual").Value());
        destino("Cobrador_NomeUsual").setValue(campo("Cobrador_NomeUsual").Value());
        t.Post();
    }
    // Leaves the table on its first record for whoever reads it next.
    t.First();
}

// Returns the condition that limits which drivers may be chosen for a trip. It is only a fragment:
// the statement that takes it must already join PessoaFuncionario and PessoaFisica.
QString FiltroMotorista(SqlConnection& Conexao, int Viagem_Id, const QString& Linha_Tipo)
{
    QString f = QStringLiteral("PessoaFuncionario.Ativo  AND PessoaFuncionario.MotoristaEscala");
    // Lines of this type do not accept outsourced drivers. The comparison ignores case, and any
    // other type adds no such limit.
    if (Linha_Tipo.compare(QStringLiteral("Rodoviário"), Qt::CaseInsensitive) == 0)
        f += QStringLiteral(" AND ") + QStringLiteral("NOT PessoaFuncionario.MotoristaTerceirizado");
    // The first vehicle row in stop order, cancelled ones included, decides whether a CPF is needed.
    const Variant terceirizado = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Veiculo.Terceirizado FROM ViagemItem
          JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id
         ORDER BY ViagemItem.TempoTotal, ViagemVeiculo.Id LIMIT 1)"),
                                          {{"Viagem_Id", Viagem_Id}});
    // Only a vehicle marked 1 as Terceirizado lifts the need for a CPF. A trip with no vehicle yet
    // yields no value and keeps the requirement.
    if (terceirizado.isNullOrUnassigned() || terceirizado.toInt() != 1)
        f += QStringLiteral(" AND ") + QStringLiteral("PessoaFisica.CPF IS NOT NULL");
    return f;
}

// Conductors have one fixed rule, with the CPF required whatever the line or vehicle. Like the
// driver's filter, it expects PessoaFuncionario and PessoaFisica in the statement.
QString FiltroCobrador()
{
    return QStringLiteral("PessoaFuncionario.Ativo AND PessoaFisica.CPF IS NOT NULL");
}

// Finds a stop of the trip by its section code, using the same lookup that serves the code fields
// of the dialogs, so both accept the same stops.
TParada ParadaDaViagem(SqlConnection& Conexao, int Viagem_Id, const QString& Codigo)
{
    // The lookup takes a function for the trip because a form's trip can change between calls;
    // here the id is fixed, and the lookup is built and run at once.
    const std::optional<QStringList> p =
        procuraCodigo::ParadaViagem([Viagem_Id] { return Viagem_Id; }, &Conexao)(Codigo);
    // A code that is not a stop of the trip gives a default TParada, not an error; the caller has
    // to test for it.
    if (!p)
        return {};
    // The lookup returns text with the id in second place, while TParada takes the id first.
    return {p->value(1).toInt(), p->value(0)};
}

// Tells whether a new driver stretch must be refused, comparing kilometre positions along the
// trip. True means refuse. GravarDupla calls it inside its transaction, before inserting.
bool ConflitoTrecho(SqlConnection& Conexao, int Viagem_Id, const QString& SeccOrigem_Codigo,
                    const QString& SeccDestino_Codigo)
{
    auto novo =
        KyOpenQuery(Conexao,
                    QStringLiteral("SELECT   Func_ViagemKmTotal_Seccionamento(:Viagem_Id,     (SELECT Id FROM "
                                   "Seccionamento      WHERE Seccionamento.Codigo = :Seccionamento_Origem)) As "
                                   "KmInicial,   Func_ViagemKmTotal_Seccionamento(:Viagem_Id,     (SELECT Id FROM "
                                   "Seccionamento      WHERE Seccionamento.Codigo = :Seccionamento_Destino)) As "
                                   "KmFinal;"),
                    {{"Viagem_Id", Viagem_Id},
                     {"Seccionamento_Origem", SeccOrigem_Codigo},
                     {"Seccionamento_Destino", SeccDestino_Codigo}});
    const Variant va = novo->FieldAt(0).Value(), vb = novo->FieldAt(1).Value();
    // A position is NULL when the function cannot place the section on the trip, for instance
    // because the code matched no section. Both ends are needed for a comparison.
    const bool conhecido = !va.isNullOrUnassigned() && !vb.isNullOrUnassigned();
    // These numbers mean something only when conhecido is true; each comparison below is reached
    // only in that case.
    const double a = va.toDouble(), b = vb.toDouble();
    // A stretch that runs backwards is refused even on a trip without drivers yet.
    if (conhecido && a > b)
        return true;
    // Only live assignments of type Ponte or Dupla that end at an active stop of this trip take
    // part. Other types do not block a stretch.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Func_ViagemKmTotal_Seccionamento(:Viagem_Id, CompRotaOrigem.Seccionamento_Id) AS KmInicial,
               Func_ViagemKmTotal_Seccionamento(:Viagem_Id, CompRotaDestino.Seccionamento_Id) AS KmFinal
          FROM ViagemMotorista
          JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id = ViagemMotorista.ViagemItem_Id_Origem
          JOIN ComplementoRota AS CompRotaOrigem ON CompRotaOrigem.Id = ItemOrigem.ComplementoRota_Id
          JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemMotorista.ViagemItem_Id_Destino
          JOIN ComplementoRota AS CompRotaDestino ON CompRotaDestino.Id = ItemDestino.ComplementoRota_Id
         WHERE ViagemMotorista.Tipo IN ('Ponte', 'Dupla')
           AND ItemDestino.Viagem_ID = :Viagem_Id AND ItemDestino.Ativa = 1
           AND NOT EXISTS(SELECT * FROM ViagemMotoristaCancel
                           WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)
         ORDER BY ViagemMotorista.Id)"),
                         {{"Viagem_Id", Viagem_Id}});
    // Without both positions nothing can be compared, and the stretch is let through instead of
    // refused.
    if (!conhecido)
        return false;
    for (q->First(); !q->Eof(); q->Next()) {
        // An existing assignment that cannot be placed is passed over, and the remaining ones are
        // still checked.
        if (q->FieldAt(0).IsNull() || q->FieldAt(1).IsNull())
            continue;
        const double c = q->FieldAt(0).AsFloat(), d = q->FieldAt(1).AsFloat();
        // The end is exclusive: with a driver from km 100 to km 300, a stretch starting at 150 is
        // refused and one starting at 300 is accepted, so one driver can take over where another
        // stops. The separate equality test also catches two identical stretches of zero length,
        // which the range test misses because a < d fails.
        if ((a == c && b == d) || (c <= a && a < d))
            return true;
    }
    return false;
}

// Checks whether the driver's latest trip ended in another locality than the one where the new
// stretch starts. It returns that last stop's description for a warning, and nothing when the
// places agree or cannot be compared.
std::optional<QString> LocalidadeAnteriorDiferente(SqlConnection& Conexao, int Motorista_Id,
                                                   const QString& SeccOrigem_Codigo, int QtdDias)
{
    // The latest trip is the first by departure, counting live assignments on confirmed trips
    // whose newest situation is normal or blocked. The window has a start but no end: with QtdDias
    // 3 on the 10th it takes departures from the 7th on, later ones than today included.
    // KMPercurso settles several assignments on the same departure in favour of the furthest stop.
    auto ultima = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT SeccDestino.Localidade_Id AS SeccDestino_Localidade,
               CONCAT(SeccDestino.Codigo, ' - ', SeccDestino.Nome) AS SeccDestino_Descricao
          FROM ViagemMotorista
          JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemMotorista.ViagemItem_Id_Destino
          JOIN ComplementoRota AS CompRotaDestino ON CompRotaDestino.Id = ItemDestino.ComplementoRota_Id
          JOIN Seccionamento AS SeccDestino ON SeccDestino.Id = CompRotaDestino.Seccionamento_Id
          JOIN Viagem ON Viagem.Id = ItemDestino.Viagem_Id
         WHERE ViagemMotorista.Pessoa_Id_Motorista = :Motorista_Id
           AND NOT EXISTS(SELECT * FROM ViagemMotoristaCancel
                           WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)
           AND Viagem.Confirmado
           AND Viagem.DataSaida >= DATE_SUB(CURRENT_DATE, INTERVAL :QtdDeDias DAY)
           AND IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                        ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') IN ('Normal', 'Bloqueada')
         ORDER BY Viagem.DataSaida DESC, Viagem.HoraSaida DESC, CompRotaDestino.KMPercurso DESC
         LIMIT 1)"),
                              {{"Motorista_Id", Motorista_Id}, {"QtdDeDias", QtdDias}});
    // No trip within the window means there is nothing to compare with.
    if (ultima->IsEmpty())
        return std::nullopt;
    const Variant origem = KyScalar(Conexao,
                                    QStringLiteral(" SELECT    Localidade_Id as SeccOrigem_Localidade  FROM "
                                                   "Seccionamento  WHERE Codigo = :Seccionamento_Codigo "),
                                    {{"Seccionamento_Codigo", SeccOrigem_Codigo}});
    // Covers both an unknown section code and a section without a locality.
    if (origem.isNullOrUnassigned())
        return std::nullopt;
    // The two localities come from separate queries and are compared as text, which does not
    // depend on the number type each one returns.
    if (origem.toString() == ultima->FieldAt(0).AsString())
        return std::nullopt;
    return ultima->FieldAt(1).AsString();
}

// A pair is one row holding both assignments, and the one asked about may be in either column, so
// both are searched. The id is that of the assignment in ViagemMotorista, not that of the person.
bool MembroDeDupla(SqlConnection& Conexao, int ViagemMotorista_Id)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT   EXISTS(SELECT * FROM ViagemMotoristaDupla     WHERE ViagemMotorista1_Id = "
                                   ":ViagemMotorista_Id) OR   EXISTS(SELECT * FROM ViagemMotoristaDupla     WHERE "
                                   "ViagemMotorista2_Id = :ViagemMotorista_Id)"),
                    {{"ViagemMotorista_Id", ViagemMotorista_Id}})
               .toInt()
           == 1;
}

// Cancels a driver's assignment and, with Dupla set, the partner's too. Both get the same reason,
// user and stop where the work ended. An assignment already cancelled raises the common error.
void CancelarMotorista(SqlConnection& Conexao, int ViagemMotorista_Id, bool Dupla, int ViagemItem_Id_DestinoCancel,
                       const QString& Obs, int Usuario_Id)
{
    // Two workstations cancelling one driver meet on the driver's row (each insert's key check
    // shares it, each update wants it whole): the loser of that deadlock starts over and meets the
    // winner's cancelled row.
    KyRetryOnDeadlock(Conexao, [&] {
        // The list is built inside the repeated block so that each attempt starts with one id;
        // kept outside, a retry would add the partner a second time.
        QList<int> ids{ViagemMotorista_Id};
        if (Dupla) {
            // The UNION reads the pair from either side: for a row with 10 and 11, asking for 10
            // gives 11 and asking for 11 gives 10.
            const Variant parceiro = KyScalar(
                Conexao,
                QStringLiteral(
                    "SELECT   ViagemMotoristaDupla.ViagemMotorista2_Id AS Motorista_Id FROM ViagemMotoristaDupla "
                    "WHERE ViagemMotorista1_Id = :ViagemMotorista_Id UNION SELECT   "
                    "ViagemMotoristaDupla.ViagemMotorista1_Id AS Motorista_Id FROM ViagemMotoristaDupla WHERE "
                    "ViagemMotorista2_Id = :ViagemMotorista_Id "),
                {{"ViagemMotorista_Id", ViagemMotorista_Id}});
            // With no pair row found, only the assignment given is cancelled.
            if (!parceiro.isNullOrUnassigned())
                ids << parceiro.toInt();
        }
        for (int id : ids) {
            // The unique key on the cancelled row stands behind the check another workstation may pass too.
            try {
                // The insert comes before the update, so an assignment that was already cancelled
                // fails here and keeps the end stop recorded by the first cancellation.
                KyExecSQL(
                    Conexao,
                    QStringLiteral("INSERT INTO ViagemMotoristaCancel(Usuario_Id, ViagemMotorista_Id, DataCancel, "
                                   "HoraCancel, Obs) VALUES(:Usuario_Id, :ViagemMotorista_Id, CURRENT_DATE, "
                                   "CURRENT_TIME, :Obs)"),
                    {{"Usuario_Id", Usuario_Id}, {"ViagemMotorista_Id", id}, {"Obs", Obs}});
            } catch (const ESqlError& e) {
                // Only the duplicate key becomes the readable message. Any other error goes on
                // unchanged, a deadlock among them, because KyRetryOnDeadlock has to see it to
                // start again.
                if (e.ErrorCode() == ErrorDuplicateKey)
                    JaCancelado();
                throw;
            }
            // The stop where the work ended is kept on the assignment itself, while the user, time
            // and reason are in the cancellation row.
            KyExecSQL(
                Conexao,
                QStringLiteral("UPDATE ViagemMotorista SET ViagemItem_Id_DestinoCancel = :ViagemItem_Id_DestinoCancel "
                               "WHERE Id = :ViagemMotorista_Id"),
                {{"ViagemItem_Id_DestinoCancel", ViagemItem_Id_DestinoCancel}, {"ViagemMotorista_Id", id}});
        }
    });
}

// Cancels one vehicle or conductor assignment by recording who did it, when and why. Unlike a
// driver, neither has a partner or an end stop to update, so a single insert is enough.
void CancelarComMotivo(SqlConnection& Conexao, TCancelavel Tipo, int Id, const QString& Obs, int Usuario_Id)
{
    // Any kind other than Veiculo is handled as a conductor, so a new value in TCancelavel would
    // need its own statements here.
    const bool veiculo = Tipo == TCancelavel::Veiculo;
    const QString existe =
        veiculo ? QStringLiteral("SELECT EXISTS(SELECT * FROM ViagemVeiculoCancel WHERE ViagemVeiculo_Id = :Id)")
                : QStringLiteral("SELECT EXISTS(SELECT * FROM ViagemCobradorCancel WHERE ViagemCobrador_Id = :Id)");
    // Both variants use the same bind names, with :Id for the assignment, so the code below needs
    // no further choice by kind.
    const QString inserir =
        veiculo ? QStringLiteral(
            "INSERT INTO ViagemVeiculoCancel(Usuario_Id, ViagemVeiculo_Id, DataCancel, HoraCancel, Obs) "
            "VALUES(:Usuario_Id, :Id, CURRENT_DATE, CURRENT_TIME, :Obs)")
                : QStringLiteral(
                    "INSERT INTO ViagemCobradorCancel(Usuario_Id, ViagemCobrador_Id, DataCancel, HoraCancel, Obs) "
                    "VALUES(:Usuario_Id, :Id, CURRENT_DATE, CURRENT_TIME, :Obs)");
    // A deadlock between two workstations starts over, and the check then sees the winner's row.
    KyRetryOnDeadlock(Conexao, [&] {
        // Catches the usual case of an assignment cancelled earlier without relying on a failed
        // insert.
        if (KyScalar(Conexao, existe, {{"Id", Id}}).toInt() == 1)
            JaCancelado();
        try {
            KyExecSQL(Conexao, inserir, {{"Usuario_Id", Usuario_Id}, {"Id", Id}, {"Obs", Obs}});
        } catch (const ESqlError& e) {
            // Another workstation may insert between the check and this insert; the duplicate key
            // then leads to the same message as the check. Other errors pass through, so that a
            // deadlock can be retried.
            if (e.ErrorCode() == ErrorDuplicateKey)
                JaCancelado();
            throw;
        }
    });
}

// Assigns two drivers to the same stretch as a pair and returns their new assignment ids in the
// order of d. Three rows are written: one assignment for each driver and the row that links them.
std::pair<int, int> GravarDupla(SqlConnection& Conexao, const TDupla& d)
{
    SqlTransaction tx(Conexao);
    // The test has to run before the inserts. It looks at assignments of type Dupla on this trip,
    // so the pair's own rows would otherwise count as occupying the stretch.
    if (ConflitoTrecho(Conexao, d.Viagem_Id, d.SeccOrigem_Codigo, d.SeccDestino_Codigo))
        RaiseError(QString::fromUtf8(STrechoOcupado));
    const QString alternancia = d.PorHora ? QStringLiteral("Hora") : QStringLiteral("Seccionamento");
    // Both drivers get the same stops, type and alternation; only the person and the starting
    // situation differ.
    const auto inserir = [&](int motorista, bool dirige) {
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO ViagemMotorista(ViagemItem_Id_Origem, ViagemItem_Id_Destino, "
                                 "Pessoa_Id_Motorista, Tipo, Situacao, Alternancia) VALUES(:ViagemItem_Id_Origem, "
                                 ":ViagemItem_Id_Destino, :Pessoa_Id_Motorista, :Tipo, :Situacao, :Alternancia)"),
                  {{"ViagemItem_Id_Origem", d.ItemOrigem_Id},
                   {"ViagemItem_Id_Destino", d.ItemDestino_Id},
                   {"Pessoa_Id_Motorista", motorista},
                   {"Tipo", QStringLiteral("Dupla")},
                   {"Situacao", dirige ? QStringLiteral("Dirigindo") : QStringLiteral("Repouso")},
                   {"Alternancia", alternancia}});
        // The id belongs to the latest insert on this connection, so it is read before any other
        // statement runs.
        return int(Conexao.LastInsertId());
    };
    // The two flags are opposites, so exactly one driver starts at the wheel. With
    // Motorista2Inicia true the first is stored as Repouso and the second as Dirigindo; the ids
    // keep their order either way.
    const int id1 = inserir(d.Motorista1_Id, !d.Motorista2Inicia);
    const int id2 = inserir(d.Motorista2_Id, d.Motorista2Inicia);
    if (id1 == 0 && id2 == 0)
        RaiseError(QStringLiteral("Erro ao vincular os motoristas em dupla!"));
    // The link needs both ids and therefore comes last. MembroDeDupla and the partner search in
    // CancelarMotorista depend on this row.
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO ViagemMotoristaDupla(ViagemMotorista1_Id, ViagemMotorista2_Id) "
                             "VALUES(:ViagemMotorista1_Id, :ViagemMotorista2_Id) "),
              {{"ViagemMotorista1_Id", id1}, {"ViagemMotorista2_Id", id2}});
    // Nothing is committed until the link is written, so an error on the way does not commit
    // drivers without their pair.
    tx.commit();
    return {id1, id2};
}

// Counts the trip's live driver assignments. Each is joined by its origin stop only, so a driver
// who covers several stops counts once, and a pair counts as two.
int QtdMotorista(SqlConnection& Conexao, int Viagem_Id)
{
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT COUNT(*) FROM ViagemItem JOIN ViagemMotorista ON ViagemMotorista.ViagemItem_Id_Origem = ViagemItem.Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id
           AND NOT EXISTS(SELECT * FROM ViagemMotoristaCancel WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id))"),
                    {{"Viagem_Id", Viagem_Id}})
        .toInt();
}

// Counts the trip's live conductor assignments by the same rule as the QtdCobrador column of the
// trip list, so the two figures agree for the same data.
int QtdCobrador(SqlConnection& Conexao, int Viagem_Id)
{
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT COUNT(*) FROM ViagemItem JOIN ViagemCobrador ON ViagemCobrador.ViagemItem_Id = ViagemItem.Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id
           AND NOT EXISTS(SELECT * FROM ViagemCobradorCancel WHERE ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id))"),
                    {{"Viagem_Id", Viagem_Id}})
        .toInt();
}

// Counts the live vehicle assignments that no Baldeacao row refers to. It can therefore be lower
// than the QtdVeiculo column of the trip list, which leaves out only the cancelled ones: three
// live vehicles with one in Baldeacao give 2 here and 3 there.
int QtdVeiculoSemBaldeacao(SqlConnection& Conexao, int Viagem_Id)
{
    // COUNT returns a row even when nothing matches, so a trip without vehicles, or an unknown id,
    // gives 0.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT COUNT(*) FROM ViagemItem JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id
           AND NOT EXISTS(SELECT * FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
           AND NOT EXISTS(SELECT * FROM Baldeacao WHERE Baldeacao.ViagemVeiculo_Id = ViagemVeiculo.Id))"),
                    {{"Viagem_Id", Viagem_Id}})
        .toInt();
}

} // namespace escala
