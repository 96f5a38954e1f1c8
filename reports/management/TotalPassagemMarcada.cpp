/*
 * Counts tickets by class: each class is an SQL condition worth 1 or 0 per ticket, and the totals
 * are the sums of those flags per break value. The class table ties the steps together, because
 * its field names are the aliases of the flags and the same table goes to the builder of the sums
 * and to the loader of the list. An alias and its table entry therefore have to change together.
 * The statement and its bind values travel as one TConsultaRel.
 */
#include "TotalPassagemMarcada.h"

#include "KyDBClient.h"

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The flag in each entry separates the classes with revenue from those without.
const std::vector<TClasseTotal>& ClassesPassagemMarcada()
{
    static const std::vector<TClasseTotal> c = {{"QtdNormal", "Normal", true},
                                                {"QtdRequisitada", "Requisitada", true},
                                                {"QtdAlp", "ALP", true},
                                                {"QtdConfirmada", "Confirmação", true},
                                                {"QtdAberto", "Aberto", true},
                                                {"QtdIdosoParcial", "Idoso parcial", true},
                                                {"QtdCortesia", "Cortesia", false},
                                                {"QtdPasse", "Passe", false},
                                                {"QtdCancelada", "Cancelada", false},
                                                {"QtdConexao", "Conexão", false},
                                                {"QtdReserva", "Reserva", false},
                                                {"QtdIdoso", "Idoso", false}};
    return c;
}

TConsultaRel SqlTotalPassagemMarcada(const TParametrosPassagemMarcada& P)
{
    // A null seat and an empty one are treated alike. A ticket without a seat can be open whether
    // or not it has a travel date, while one with a seat but no date is neither normal nor open.
    // Type '11' is split by fare: 12.50 sets QtdIdosoParcial, zero or null sets QtdIdoso. Classes
    // may overlap by model too: a seated type '01' ticket of model 'CORTESIA' sets both QtdNormal
    // and QtdCortesia, so the classes cannot be added up to get the number of tickets.
    TConsultaRel r;
    // Seated: a seat and a travel date; the flags are computed from type, situation, seat, date,
    // model and fare alone.
    const QString interna = QStringLiteral("SELECT %1 AS Descricao, %2 AS Ordem, ")
                                .arg(DescricaoQuebra(P.AgruparPor), OrdemQuebra(P.AgruparPor))
                            + QStringLiteral(R"(
               (P.TipoBilh IN ('01', '12', '13', '14', '15', '16', '17', '18', '19', '20', '21', '22', '23', '26')
                AND P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL) AS QtdNormal,
               (P.TipoBilh = '02' AND P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL)
                   AS QtdRequisitada,
               (P.TipoBilh = '03' AND P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL) AS QtdAlp,
               (P.TipoBilh = '07' AND P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL
                AND TRIM(P.Modelo) NOT IN ('66', '166', 'CORTESIA', 'CONEXAO')) AS QtdConfirmada,
               (P.TipoBilh IN ('01', '02', '03', '07', '12', '13', '14', '15', '16', '17', '18', '19', '20', '21',
                               '22', '23', '26')
                AND P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') = ''
                AND TRIM(P.Modelo) NOT IN ('66', '166', 'CORTESIA', 'CONEXAO')) AS QtdAberto,
               (P.TipoBilh = '11' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL AND IFNULL(P.Tarifa, 0) > 0)
                   AS QtdIdosoParcial,
               (P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL
                AND TRIM(P.Modelo) IN ('66', '166', 'CORTESIA')) AS QtdCortesia,
               (P.TipoBilh IN ('05', '06', '08', '09', '10', '16', '26') AND P.SitBilh = 'N'
                AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL) AS QtdPasse,
               (P.TipoBilh IN ('01', '02', '03', '07', '12', '13', '14', '15', '16', '17', '18', '19', '20', '21',
                               '22', '23', '26')
                AND P.SitBilh = 'C') AS QtdCancelada,
               (P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL AND TRIM(P.Modelo) = 'CONEXAO')
                   AS QtdConexao,
               (P.TipoBilh = '04' AND P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL)
                   AS QtdReserva,
               (P.TipoBilh = '11' AND IFNULL(P.Poltrona, '') <> '' AND P.Viagem IS NOT NULL AND IFNULL(P.Tarifa, 0) <= 0)
                   AS QtdIdoso, )")
                            + PoderConcedentePassagem() + QStringLiteral(" AS PoderConcedente_Id ")
                            + JuntasPassagemMarcada(P) + QStringLiteral(" WHERE ") + FiltroPassagem(P, r.Binds);
    // The restriction passes the rows through ungrouped ("*"), since the flags must still be there
    // per ticket when SqlSomasClasses adds them up. It shares r.Binds with the filter already
    // written into the inner text.
    r.Sql = SqlSomasClasses(
        RestringirPoderConcedente(P, interna, r.Binds, QStringLiteral("*"), QStringLiteral("Consulta1")),
        ClassesPassagemMarcada());
    return r;
}

void TotalizarPassagemMarcada(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Total)
{
    const TConsultaRel c = SqlTotalPassagemMarcada(P);
    // An AgruparPor outside the list of groupings takes the title of the last one instead of
    // reading out of bounds. Break 3 gets 50 as the final argument, the other breaks 30.
    CarregarTotaisClasses(Conexao, c.Sql, c.Binds, ClassesPassagemMarcada(), Total,
                          AgrupamentosPassagemMarcada().value(P.AgruparPor, AgrupamentosPassagemMarcada().constLast()),
                          P.AgruparPor == 3 ? 50 : 30);
}
