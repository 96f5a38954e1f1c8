/*
 * Counts the tickets of the chosen reservation centres in twelve categories, grouped by agency,
 * boarding or landing point, itinerary or pair of states. SqlTotalCentral gathers the conditions
 * and bound values once, then has Metade write nearly the same SELECT twice, for tickets the
 * centres confirmed and for those they issued, and puts both under one sum. TotalizarCentral
 * refuses an empty choice of centres before it builds and runs that statement for the caller's
 * dataset. Column and table aliases tie these functions together by name, so a rename must reach
 * each place that uses them.
 */
#include "RelPassagemMarcadaCentral.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SeccionamentosFiltro.h"
#include "TotalizacaoClasses.h"

#include <vector>

namespace {

// The tickets the agencies' keys find are read in the order of their ids, each page of the table
// once, not once a ticket.
const char* const SqlLeituraOrdenada =
    "SET STATEMENT optimizer_switch = 'mrr=on,mrr_sort_keys=on,mrr_cost_based=off' FOR ";

// The counted columns in the list's order: the seven with revenue, then the five without.
const std::vector<TClasseTotal>& ClassesCentral()
{
    // The first text of each entry must equal a flag alias in Metade, since this list goes both to
    // SqlSomasClasses for the sums and to CarregarTotaisClasses for the loading.
    static const std::vector<TClasseTotal> c = {{"QtdNormal", "Normal/Web", true},
                                                {"QtdRequisitada", "Requisitada", true},
                                                {"QtdTelevenda", "Televenda", true},
                                                {"QtdAlp", "ALP", true},
                                                {"QtdConfirmada", "Confirmação", true},
                                                {"QtdAberto", "Aberto", true},
                                                {"QtdIdosoParcial", "Idoso parcial", true},
                                                {"QtdCortesia", "Cortesia", false},
                                                {"QtdPasse", "Passe", false},
                                                {"QtdConexao", "Conexão", false},
                                                {"QtdReserva", "Reserva", false},
                                                {"QtdIdoso", "Idoso", false}};
    return c;
}

// One half: the ticket's group and sort key and its category flags.
QString Metade(bool Confirmando, const QString& Indice, const QString& Condicoes, const QString& Descricao,
               const QString& Ordem)
{
    const QString modelo = QStringLiteral("TRIM(P.Modelo)");
    // A null Modelo makes this test null rather than true, so such a ticket is flagged neither as
    // confirmed nor as open.
    const QString semCortesia = modelo + QStringLiteral(" NOT IN ('66', '166', 'CORTESIA', 'CONEXAO')");
    // Type 23 is a pass only in the confirming half; reached through its issuing agency, such a
    // ticket adds nothing to QtdPasse.
    const QString passe = Confirmando ? QStringLiteral("'05', '06', '08', '09', '10', '16', '23', '26'")
                                      : QStringLiteral("'05', '06', '08', '09', '10', '16', '26'");
    // The flags may overlap: a type 01 ticket without a seat, and with an ordinary Modelo, is both
    // QtdNormal and QtdAberto. Type 11 is split by fare: 12.50 sets QtdIdosoParcial, 0 or null
    // sets QtdIdoso. An empty CodEmb falls back to CodOrig, an empty Desemb to CodDes. The inner
    // joins drop a ticket whose line, issuer, places or vehicle category is not found, while the
    // confirming agency and the regions may be absent. The %1 in the agency condition is left for
    // SqlTotalCentral to fill.
    return QStringLiteral(R"(
        SELECT %1 AS Descricao, %2 AS Ordem,
               P.TipoBilh IN ('01', '14', '15') AS QtdNormal,
               P.TipoBilh = '02' AS QtdRequisitada,
               P.TipoBilh = '12' AS QtdTelevenda,
               P.TipoBilh = '03' AS QtdAlp,
               (P.TipoBilh = '07' AND %3) AS QtdConfirmada,
               (P.TipoBilh IN ('01', '02', '03', '07', '12', '14', '15') AND P.Poltrona IS NULL AND %3) AS QtdAberto,
               (P.TipoBilh = '11' AND IFNULL(P.Tarifa, 0) > 0) AS QtdIdosoParcial,
               %4 IN ('66', '166', 'CORTESIA') AS QtdCortesia,
               P.TipoBilh IN (%5) AS QtdPasse,
               %4 = 'CONEXAO' AS QtdConexao,
               P.TipoBilh = '04' AS QtdReserva,
               (P.TipoBilh = '11' AND IFNULL(P.Tarifa, 0) <= 0) AS QtdIdoso
          FROM RoDaz.MVDQA50 AS P)")
               .arg(Descricao, Ordem, semCortesia, modelo, passe)
           + Indice + QStringLiteral(R"(
          JOIN Linha ON Linha.Codigo = P.CodLin
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN Seccionamento AS Emitente ON Emitente.Codigo = P.CodAgExt
          LEFT JOIN Seccionamento AS Confirmante ON Confirmante.Codigo = P.Agencia
          JOIN Seccionamento AS SEmb ON SEmb.Codigo = IF(IFNULL(P.CodEmb, '') = '', P.CodOrig, P.CodEmb)
          JOIN Localidade AS LEmb ON LEmb.Id = SEmb.Localidade_Id
          JOIN UF AS UFEmb ON UFEmb.Id = LEmb.UF_Id
          LEFT JOIN PaisRegiao AS PREmb ON PREmb.Id = UFEmb.PaisRegiao_Id
          JOIN Seccionamento AS SDes ON SDes.Codigo = IF(IFNULL(P.Desemb, '') = '', P.CodDes, P.Desemb)
          JOIN Localidade AS LDes ON LDes.Id = SDes.Localidade_Id
          JOIN UF AS UFDes ON UFDes.Id = LDes.UF_Id
          LEFT JOIN PaisRegiao AS PRDes ON PRDes.Id = UFDes.PaisRegiao_Id
          JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = P.Categ
         WHERE )")
           + Condicoes
           // The centres by their codes in the ticket, so that the agency's key finds their tickets.
           + (Confirmando ? QStringLiteral(" AND P.Agencia IN (SELECT Codigo FROM Seccionamento WHERE Id IN (%1))")
                          : QStringLiteral(" AND P.CodAgExt IN (SELECT Codigo FROM Seccionamento WHERE Id IN (%1))"));
}

} // namespace

const QStringList& AgrupamentosCentral()
{
    // The position here is the value of AgruparPor, so the order must follow the cases in
    // SqlTotalCentral.
    static const QStringList a = {QStringLiteral("Agência"),    QStringLiteral("Central de reserva"),
                                  QStringLiteral("Embarque"),   QStringLiteral("Desembarque"),
                                  QStringLiteral("Itinerário"), QStringLiteral("UF")};
    return a;
}

TConsultaRel SqlTotalCentral(const TParametrosCentral& P)
{
    TConsultaRel r;
    // The text of these conditions goes into both halves with the same parameter names, so one set
    // of binds serves the two.
    QStringList c = {CondicoesPrincipais(P.Principal, r.Binds)};
    // An empty list adds no condition and so leaves that filter off; ids 3 and 7 for UFEmb.Id add
    // a single IN condition over both.
    const auto lista = [&c](const char* coluna, const QList<int>& ids) {
        if (!ids.isEmpty())
            c << QString::fromLatin1(coluna) + QStringLiteral(" IN (") + ListaInteiros(ids) + u')';
    };
    // A ticket whose state has no region survives the outer join but fails this condition once a
    // region is chosen.
    lista("PREmb.Regiao_Id", P.RegiaoEmbarque);
    lista("PRDes.Regiao_Id", P.RegiaoDesembarque);
    lista("UFEmb.Id", P.Principal.UFEmbarque);
    lista("UFDes.Id", P.Principal.UFDesembarque);
    lista("LEmb.Id", P.LocalidadeEmbarque);
    lista("LDes.Id", P.LocalidadeDesembarque);
    lista("SEmb.Id", P.SeccionamentoEmbarque);
    lista("SDes.Id", P.SeccionamentoDesembarque);
    if (!P.OperadorEmitiu.trimmed().isEmpty()) {
        c << QStringLiteral("P.Operador = :OperadorEmitiu");
        r.Binds.push_back({"OperadorEmitiu", P.OperadorEmitiu.trimmed()});
    }
    if (!P.OperadorConfirmou.trimmed().isEmpty()) {
        c << QStringLiteral("P.OperConf = :OperadorConfirmou");
        r.Binds.push_back({"OperadorConfirmou", P.OperadorConfirmou.trimmed()});
    }
    QString descricao, ordem;
    switch (P.AgruparPor) {
    case 2:
        descricao = QStringLiteral("CONCAT(SEmb.Codigo, ' - ', SEmb.Nome)");
        ordem = QStringLiteral("SEmb.Nome");
        break;
    case 3:
        descricao = QStringLiteral("CONCAT(SDes.Codigo, ' - ', SDes.Nome)");
        ordem = QStringLiteral("SDes.Nome");
        break;
    case 4:
        descricao = QStringLiteral("CONCAT(SEmb.Codigo, ' - ', SEmb.Nome, ' x ', SDes.Codigo, ' - ', SDes.Nome)");
        // Sorts by the boarding name first and by the landing name after it, leaving the codes
        // shown in the label out of the order.
        ordem = QStringLiteral("CONCAT(SEmb.Nome, SDes.Nome)");
        break;
    case 5:
        descricao = QStringLiteral("CONCAT(UFEmb.Sigla, ' - ', UFDes.Sigla)");
        ordem = descricao;
        break;
    // Values 0 and 1, and those outside 2 to 5, group by the issuing agency, in the confirming
    // half as well.
    default:
        descricao = QStringLiteral("CONCAT(Emitente.Codigo, ' - ', Emitente.Nome)");
        ordem = QStringLiteral("Emitente.Nome");
        break;
    }
    // By sale dates each half reads the centres' tickets of those dates through the key of its
    // agency, the confirming or the issuing one, not every ticket of the period.
    const TIndiceRel indice = IndiceConsulta(P.Principal);
    const bool porAgencia = indice == TIndiceRel::Venda;
    // The leading space is needed, because Metade appends this text directly after the table alias
    // P.
    const QString indiceConfirmante =
        porAgencia ? QStringLiteral(" FORCE INDEX (IX_MVDQA50_ConfirmanteVenda)") : TextoIndice(indice);
    const QString indiceEmitente =
        porAgencia ? QStringLiteral(" FORCE INDEX (IX_MVDQA50_AgenciaVenda)") : TextoIndice(indice);
    const QString condicoes = c.join(QStringLiteral(" AND "));
    const QString centrais = ListaInteiros(P.Centrais);
    // UNION ALL is required: the halves' rows carry no ticket id, so a plain UNION would merge two
    // tickets with the same group and flags into one. A ticket both issued and confirmed by chosen
    // centres gives a row in each half. The arg call replaces each %1 in the half, so the
    // conditions must not contain one of their own. The SET STATEMENT prefix must come first and
    // changes the optimizer only for this statement.
    r.Sql = QString::fromLatin1(SqlLeituraOrdenada)
            + SqlSomasClasses(Metade(true, indiceConfirmante, condicoes, descricao, ordem).arg(centrais)
                                  + QStringLiteral(" UNION ALL ")
                                  + Metade(false, indiceEmitente, condicoes, descricao, ordem).arg(centrais),
                              ClassesCentral());
    return r;
}

void TotalizarCentral(SqlConnection& Conexao, const TParametrosCentral& P, TKyClientDataSet& Total)
{
    // Stops before any SQL is built, since the agency condition of each half needs at least one
    // id.
    if (P.Centrais.isEmpty())
        RaiseError(
            QStringLiteral("Central de reserva não informada!\rInforme na página \"Central\" a cetral de reserva "
                           "desejada para consulta."));
    const TConsultaRel c = SqlTotalCentral(P);
    // An AgruparPor beyond the list takes the first caption, in step with the default grouping of
    // the statement.
    CarregarTotaisClasses(Conexao, c.Sql, c.Binds, ClassesCentral(), Total,
                          AgrupamentosCentral().value(P.AgruparPor, AgrupamentosCentral().constFirst()),
                          P.AgruparPor == 3 ? 50 : 30);
}
