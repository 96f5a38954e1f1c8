/*
 * Totals the elderly tickets by stretch and tariff coefficient and loads the result into a list.
 * An inner select gives each ticket its two sections, kilometres and coefficient; the outer ones
 * count the tickets and multiply. The conditions on the ticket and the index choice come from the
 * helpers shared with the other ticket reports, and the state-line lookup from TrechosEstaduais.
 * The loader adds the period text to each row and sets the display formats afterwards.
 */
#include "PassagemIdosoItinerario.h"

#include "Formats.h"
#include "KyQuery.h"
#include "ListaMemoria.h"
#include "PassagemMarcada.h"

// Appends each value to Binds along with the condition that names it. The line's conditions come
// first and are followed by those of this report, all joined by AND.
TConsultaRel SqlPassagemIdosoItinerario(const TParametrosIdosoItinerario& P)
{
    TConsultaRel r;
    // The line's conditions on the ticket's own columns; the authority is the line's.
    QStringList c = {CondicoesPrincipais(P.Principal, r.Binds)};
    if (!P.Operador.trimmed().isEmpty()) {
        c << QStringLiteral("P.Operador = :Operador");
        r.Binds.push_back({"Operador", P.Operador.trimmed()});
    }
    c << QStringLiteral("P.TipoBilh = '11' AND P.SitBilh = 'N'");
    // A ticket with a null fare counts as free. With any value other than 0 or 1 no condition is
    // added and both kinds are taken.
    if (P.TipoIdoso == 0)
        c << QStringLiteral("IFNULL(P.Tarifa, 0) = 0");
    else if (P.TipoIdoso == 1)
        c << QStringLiteral("P.Tarifa > 0");
    // The coefficient's line: the first state line of the ticket's line running the stretch
    // either way round, else the ticket's own.
    const QString interna = QStringLiteral(R"(
        SELECT CONCAT(SEmb.Codigo, ' - ', SEmb.Nome) AS Embarque, CONCAT(SDes.Codigo, ' - ', SDes.Nome) AS Desembarque,
               Func_LinhaKmPercurso(P.CodLin, P.Desemb, IF(P.Sentido = '1', 'Ida', 'Volta'))
                 - Func_LinhaKmPercurso(P.CodLin, P.CodEmb, IF(P.Sentido = '1', 'Ida', 'Volta')) AS KmPercurso,
               IFNULL(Func_CoeficienteTarifario(IFNULL(Estadual.Codigo, Linha.Codigo), P.CodEmb, P.Desemb, TipoVeiculo.Id, P.Venda), 0) AS Coeficiente
          FROM RoDaz.MVDQA50 AS P)")
                            + TextoIndice(IndiceConsulta(P.Principal)) + QStringLiteral(R"(
          JOIN Seccionamento AS SEmb ON SEmb.Codigo = P.CodEmb
          JOIN Seccionamento AS SDes ON SDes.Codigo = P.Desemb
          JOIN Localidade AS LEmb ON LEmb.Id = SEmb.Localidade_Id
          JOIN Localidade AS LDes ON LDes.Id = SDes.Localidade_Id
          JOIN UF AS UFEmb ON UFEmb.Id = LEmb.UF_Id
          JOIN UF AS UFDes ON UFDes.Id = LDes.UF_Id
          JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = P.Categ
          JOIN Linha ON Linha.Codigo = P.CodLin
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          LEFT JOIN ()") + TrechosEstaduais()
                            + QStringLiteral(R"() AS TrechoEstadual
                 ON TrechoEstadual.Linha_Id = Linha.Id AND TrechoEstadual.Embarque_Id = SEmb.Id
                AND TrechoEstadual.Desembarque_Id = SDes.Id
          LEFT JOIN Linha AS Estadual ON Estadual.Id = TrechoEstadual.Linha_Id_Estadual
         WHERE )") + c.join(QStringLiteral(" AND "));
    // The coefficient is part of the group, so a stretch sold under two coefficients gives two
    // rows. Within a group the smallest distance stands for all its tickets: 150 and 152 km are
    // both valued at 150. Three tickets of 150 km at 0.213456 give 450 km and 96.0552, rounded to
    // 96.06. Rounding comes once, after the multiplication, not per ticket.
    r.Sql = QStringLiteral(R"(
        SELECT Grupo.Embarque, Grupo.Desembarque, Grupo.QtdPassagem, Grupo.KmPercurso,
               Grupo.KmPercurso * Grupo.QtdPassagem AS KmTotalPercurso, Grupo.Coeficiente,
               ROUND(Grupo.KmPercurso * Grupo.QtdPassagem * Grupo.Coeficiente, 2) AS Total
          FROM (SELECT Consulta.Embarque, Consulta.Desembarque, Consulta.Coeficiente, COUNT(*) AS QtdPassagem,
                       MIN(Consulta.KmPercurso) AS KmPercurso
                  FROM ()")
            + interna + QStringLiteral(R"() AS Consulta
                 GROUP BY Consulta.Embarque, Consulta.Desembarque, Consulta.Coeficiente) AS Grupo
         ORDER BY Grupo.Embarque, Grupo.Desembarque, Grupo.Coeficiente)");
    return r;
}

int CarregarPassagemIdosoItinerario(SqlConnection& Conexao, const TParametrosIdosoItinerario& P,
                                    TKyClientDataSet& Dados)
{
    const TConsultaRel c = SqlPassagemIdosoItinerario(P);
    auto q = KyOpenQuery(Conexao, c.Sql, c.Binds);
    // A date that is not set gives an empty text, so a period without a start reads " até " and
    // the final date.
    const auto data = [](TDateTime d) {
        return d.isZero() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), d);
    };
    QString periodo;
    // The sale period is shown when it has a final date, but a trip period with an initial date
    // replaces it, which is why that test comes second. With both dates the text takes 25
    // characters and fits the 30 of Periodo.
    if (!P.Principal.DataVendaFinal.isZero())
        periodo = data(P.Principal.DataVendaInicial) + QStringLiteral(" até ") + data(P.Principal.DataVendaFinal);
    if (!P.Principal.DataViagemInicial.isZero())
        periodo = data(P.Principal.DataViagemInicial) + QStringLiteral(" até ") + data(P.Principal.DataViagemFinal);
    // Quebra and Periodo have no column in the query and are filled by the hook. Periodo is the
    // same on every row.
    const int n = ListaDaConsulta(*q,
                                  {{"Quebra", ftInteger, 0, nullptr, 0, coOculto},
                                   {"Embarque", ftString, 30, "Embarque", 20},
                                   {"Desembarque", ftString, 30, "Desembarque", 20},
                                   {"QtdPassagem", ftInteger, 0, "Passagens", 10},
                                   {"KmPercurso", ftFloat, 0, "Km percurso", 10},
                                   {"KmTotalPercurso", ftFloat, 0, "Km total percurso", 10},
                                   {"Coeficiente", ftFloat, 0, "Coeficiente", 10},
                                   {"Total", ftFloat, 0, "Total", 10},
                                   {"Periodo", ftString, 30, nullptr, 0, coOculto}},
                                  Dados, [&periodo](std::vector<Variant>& l) {
                                      // Positions in the field list above, counted from 0: Quebra
                                      // is the first and Periodo the ninth. Inserting a field
                                      // before Periodo moves its position.
                                      l[0] = Variant(0);
                                      l[8] = Variant(periodo);
                                  });
    // Set after the load because ListaDaConsulta creates the fields anew, which would discard
    // formats set earlier.
    Dados.FieldByName("KmPercurso").setDisplayFormat(QStringLiteral("#,##0.0"));
    Dados.FieldByName("KmTotalPercurso").setDisplayFormat(QStringLiteral("#,##0.0"));
    Dados.FieldByName("Coeficiente").setDisplayFormat(QStringLiteral("0.000000"));
    Dados.FieldByName("Total").setDisplayFormat(QStringLiteral("#,##0.00"));
    return n;
}
