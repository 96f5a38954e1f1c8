/*
 * Lists reserved-seat tickets sold under a benefit (elderly, disabled, young or part-fare student)
 * and totals them. SqlBeneficios builds one query whose columns vary with the benefit,
 * CarregarBeneficios runs it into a memory list while adding up the totals, and
 * CarregarIdososPorAgencia produces a separate grouped summary for the elderly. Campos and the
 * query must agree on column names for each benefit, so a column added to one belongs in the
 * other. Both queries are built in two layers: an inner one per ticket, and an outer one named
 * Consulta where computed columns can be filtered, sorted or grouped.
 */
#include "BeneficiosPassagemMarcada.h"

#include "KyQuery.h"
#include "ListaMemoria.h"

namespace {

// Gives the ticket type that SqlBeneficios compares with P.TipoBilh. The codes are text, so the
// leading zero of "06" counts. CarregarIdososPorAgencia writes '11' directly in its SQL, so a
// change to the elderly code has to be made there too. A value outside the enumeration gives an
// empty text.
const char* Tipo(TBeneficio B)
{
    switch (B) {
    case TBeneficio::Idoso: return "11";
    case TBeneficio::Deficiente: return "06";
    case TBeneficio::Jovem: return "10";
    case TBeneficio::EstudanteParcial: return "18";
    }
    return "";
}

// Describes the list's columns for one benefit: name, type, size, title and display width. The
// names are the aliases SqlBeneficios selects, and the conditions on the benefit here mirror the
// ones there.
std::vector<TKyCampoMemoria> Campos(TBeneficio B)
{
    const bool d = B == TBeneficio::Deficiente, s = B == TBeneficio::EstudanteParcial;
    std::vector<TKyCampoMemoria> c = {
        {"AgenciaEmitente_Nome", ftString, d ? 35 : 20, "Agência emitente", d ? 35 : 30},
        {"NomePass", ftString, 30, "Passageiro", 30},
        {"NumDoc", ftString, 14, s ? "Documento" : "CPF", 14},
    };
    // The student query selects no birth date or age, so the list must not ask for them.
    if (!s) {
        c.push_back({"DataNascimento", ftDate, 0, "Nascimento", 10});
        c.push_back({"Idade", ftInteger, 0, "Idade", 5});
    }
    c.push_back({"Empresa", ftString, 5, "Empresa", s ? 8 : 7});
    if (d) {
        c.push_back({"NecessidadeDeAuxilioNoEmbarque", ftString, 3, "Necessidade de auxílio?", 15});
        c.push_back({"TipoDeAuxilioNoEmbarque", ftString, 10, "Cadeirante ou outro?", 15});
    }
    c.push_back({"Modelo", ftString, 10, "Modelo", 10});
    c.push_back({"Serie", ftString, 10, "Série", 10});
    c.push_back({"Bilhete", ftString, 10, "Bilhete", 10});
    // Carried in the list but hidden, for the disabled list alone.
    if (d)
        c.push_back({"NomeEmpresa", ftString, 80, "Nome da empresa", 0, coOculto});
    c.push_back({"DataEmissao", ftDate, 0, "Emissão", 10});
    c.push_back({"Linha", ftString, 30, "Linha", 40});
    c.push_back({"Origem", ftString, 30, "Origem", 20});
    c.push_back({"Destino", ftString, 30, "Destino", 20});
    c.push_back({"DataViagem", ftDate, 0, s ? "Data de viagem" : "Data viagem", s ? 12 : 10});
    c.push_back({"HoraViagem", ftTime, 0, s ? "Hora de viagem" : "Hora viagem", s ? 12 : 10});
    c.push_back({"HoraInicio", ftTime, 0, s ? "Hora de início" : "Hora inicio", s ? 12 : 10});
    // For a student TotalPago is the whole amount and TarifaPaga the bare fare. In the other lists
    // TarifaPaga itself holds the whole amount.
    if (s)
        c.push_back({"TotalPago", ftCurrency, 0, "Total pago", 10});
    c.push_back({"TarifaPaga", ftCurrency, 0, "Tarifa paga", 10});
    c.push_back({"TarifaReal", ftCurrency, 0, "Tarifa real", 10});
    if (d)
        c.push_back({"Seguro", ftCurrency, 0, "Seguro", 10});
    c.push_back({"Quebra", ftInteger, 0, nullptr, 0, coOculto});
    // What the totals add besides the fare; not shown.
    c.push_back({"Adicionais", ftCurrency, 0, nullptr, 0, coOculto});
    return c;
}

// The ticket's value parts with each missing one as 0.
QString Pago()
{
    // A missing or zero fare makes the whole amount 0, even when insurance or fees are recorded. A
    // fare of 50 with insurance 2 and toll 3 gives 55, while a fare of 0 with the same extras
    // gives 0. The free and paid filters depend on this.
    return QStringLiteral(
        "IF(IFNULL(P.Tarifa, 0) = 0, 0, IFNULL(P.Tarifa, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Balsa, 0)"
        " + IFNULL(P.Pedagio, 0) + IFNULL(P.TaxaEmb, 0))");
}

} // namespace

// Returns the SQL text together with its bind values. The inner query yields one row per ticket,
// RestringirPoderConcedente wraps it as Consulta, and the fare condition and the sort order are
// appended to that outer query.
TConsultaRel SqlBeneficios(const TParametrosPassagemMarcada& P, TBeneficio B)
{
    TConsultaRel r;
    const bool idoso = B == TBeneficio::Idoso, d = B == TBeneficio::Deficiente, s = B == TBeneficio::EstudanteParcial;
    // The elderly ticket's customer, or for a missing CPF or birth date the first person of the
    // passenger's name.
    const QString cpf = s       ? QStringLiteral("P.NumDoc")
                        : idoso ? QStringLiteral("COALESCE(Cliente.CPF, Homonimo.CPF, P.NumDoc)")
                                : QStringLiteral("IFNULL(Cliente.CPF, P.NumDoc)");
    // The real fare's parts: fare, intermediation, service fee, benefit discount and discount items.
    const QString real = QStringLiteral("(IFNULL(P.Tarifa, 0) + IFNULL(Complemento.IntermediacaoValor, 0)"
                                        " + IFNULL(Complemento.TaxaServicoValor, 0)"
                                        " + IFNULL(Complemento.DescontoBeneficio, IFNULL(Complemento.DescontoValor, 0))"
                                        " + ")
                         + DescontosPassagem() + u')';
    // Homonimo may be named only for the elderly, because its join is added for that benefit
    // alone; in another list the query would fail on an unknown table.
    const QString nascimento = idoso ? QStringLiteral("IFNULL(Cliente.DataNascimento, Homonimo.DataNascimento)")
                                     : QStringLiteral("Cliente.DataNascimento");
    QString sql =
        QStringLiteral("SELECT ")
        + (idoso ? QStringLiteral("CONCAT(Emitente.Codigo, '-', Emitente.Nome)") : QStringLiteral("Emitente.Nome"))
        + QStringLiteral(" AS AgenciaEmitente_Nome, ")
        + (idoso ? QStringLiteral("UPPER(P.NomePass)") : QStringLiteral("P.NomePass"))
        + QStringLiteral(" AS NomePass, ") + cpf + QStringLiteral(" AS NumDoc, ");
    // TIMESTAMPDIFF counts completed years up to the day the report runs, not up to the journey.
    // The day before a 65th birthday still gives 64, and a missing birth date gives a null age.
    if (!s)
        sql += nascimento + QStringLiteral(" AS DataNascimento, TIMESTAMPDIFF(YEAR, ") + nascimento
               + QStringLiteral(", CURDATE()) AS Idade, ");
    sql += QStringLiteral("P.Codigo AS Empresa, ");
    // Without a need for assistance the kind stays blank. With one, 1 reads Cadeirante, a missing
    // kind, 0 or 2 reads Outro, and another value is left blank.
    if (d)
        sql += QStringLiteral(R"(
               CASE WHEN IFNULL(Passe.NecessidadeDeAuxilioNoEmbarque, 0) <> 0 THEN 'SIM' ELSE 'NÃO' END
                   AS NecessidadeDeAuxilioNoEmbarque,
               CASE WHEN IFNULL(Passe.NecessidadeDeAuxilioNoEmbarque, 0) = 0 THEN ''
                    WHEN Passe.TipoDeAuxilioNoEmbarque = 1 THEN 'Cadeirante'
                    WHEN IFNULL(Passe.TipoDeAuxilioNoEmbarque, 0) IN (0, 2) THEN 'Outro' ELSE '' END
                   AS TipoDeAuxilioNoEmbarque,
               EmpresaPessoa.Nome AS NomeEmpresa, )");
    // The real fare's expression appears twice because a SELECT cannot refer to its own aliases:
    // when its sum is not 0 that sum is used, and otherwise Func_ConsTarifaManual looks the fare
    // up by ticket id. Adicionais takes the integrated toll when there is one and falls back to
    // the ticket's own toll.
    sql += QStringLiteral(R"(
               TRIM(P.Modelo) AS Modelo, TRIM(P.Serie) AS Serie, P.Bilhete, P.Venda AS DataEmissao,
               CONCAT(Linha.Codigo, ' - ', IFNULL(LinhaOrigem.Nome, ''), ' X ', IFNULL(LinhaDestino.Nome, '')) AS Linha,
               Origem.Nome AS Origem, Destino.Nome AS Destino, P.Viagem AS DataViagem, P.HorPart AS HoraViagem,
               P.HorInic AS HoraInicio, )")
           + (s ? Pago() + QStringLiteral(" AS TotalPago, IFNULL(P.Tarifa, 0) AS TarifaPaga, ")
                : Pago() + QStringLiteral(" AS TarifaPaga, "))
           + QStringLiteral(R"(
               IF()")
           + real + QStringLiteral(" <> 0, ") + real + QStringLiteral(R"(, Func_ConsTarifaManual(P.Id)) AS TarifaReal,
               IFNULL(P.Seguro, 0) AS Seguro, 0 AS Quebra,
               IFNULL(P.Seguro, 0) + IFNULL(P.Balsa, 0) + IFNULL(PedagioIntegrado.Valor, IFNULL(P.Pedagio, 0))
                   + IFNULL(P.TaxaEmb, 0) AS Adicionais, )")
           + PoderConcedentePassagem() + QStringLiteral(" AS PoderConcedente_Id ") + JuntasPassagemMarcada(P)
           + QStringLiteral(R"(
          LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = P.CodOrig
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = P.CodDes
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = P.Id
          LEFT JOIN RoDaz.MVDQA50PedagioIntegrado AS PedagioIntegrado ON PedagioIntegrado.MVDQA50_Id = P.Id
          LEFT JOIN PessoaFisica AS Cliente ON Cliente.Pessoa_Id = Complemento.Pessoa_Id)");
    // The join matches only when the customer's CPF or birth date is missing. Among people with
    // exactly the passenger's name the lowest id is taken, so namesakes do not multiply the
    // ticket.
    if (idoso)
        sql += QStringLiteral(R"(
          LEFT JOIN PessoaFisica AS Homonimo ON (Cliente.CPF IS NULL OR Cliente.DataNascimento IS NULL)
               AND Homonimo.Pessoa_Id = (SELECT MIN(Pessoa.Id) FROM Pessoa WHERE Pessoa.Nome = P.NomePass))");
    // The pass with the highest id stands for the beneficiary, so several passes do not repeat the
    // ticket. A passenger without a pass keeps the row, and the CASE above then reads NÃO.
    if (d)
        sql += QStringLiteral(R"(
          LEFT JOIN PessoaPasse AS Passe ON Passe.Id = (SELECT MAX(PP.Id) FROM PessoaPasse AS PP
                                                          WHERE PP.Pessoa_Id_Beneficiario = Complemento.Pessoa_Id)
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Codigo = P.Codigo
          LEFT JOIN Pessoa AS EmpresaPessoa ON EmpresaPessoa.Id = PessoaEmpresa.Pessoa_Id)");
    // The type can be written straight into the text because it comes from the fixed codes of
    // Tipo. The user's filters go through FiltroPassagem, which receives r.Binds for their values.
    sql += QStringLiteral(" WHERE ") + FiltroPassagem(P, r.Binds)
           + QStringLiteral(" AND P.TipoBilh = '%1' AND P.SitBilh = 'N'").arg(QLatin1String(Tipo(B)));
    // From here on conditions go on the outer query, where TarifaPaga can be used by its alias.
    QString fora = RestringirPoderConcedente(P, sql, r.Binds);
    // The kind of "Relatório idoso - Tipo" by the fare paid.
    QString pago;
    // Students are limited to paid tickets whatever TipoIdoso says. For the others 0 keeps the
    // free tickets and 1 the paid ones; 2 means paid for the elderly but sets no limit for the
    // disabled and the young, and further values set none either.
    if (s)
        pago = QStringLiteral("Consulta.TarifaPaga > 0");
    else if (P.TipoIdoso == 0)
        pago = QStringLiteral("Consulta.TarifaPaga = 0");
    else if (P.TipoIdoso == 1 || (idoso && P.TipoIdoso == 2))
        pago = QStringLiteral("Consulta.TarifaPaga > 0");
    // With a granting authority chosen the outer query already has its WHERE, so the fare
    // condition joins it with AND; otherwise it opens the WHERE itself. This test must stay in
    // step with RestringirPoderConcedente.
    if (!pago.isEmpty())
        fora += (P.Principal.PoderConcedente_Id > 0 ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + pago;
    // Dates sort upwards, while agency and passenger name sort downwards. An unknown choice falls
    // back to the passenger name.
    switch (P.Ordenar) {
    case 1: fora += QStringLiteral(" ORDER BY Consulta.DataEmissao"); break;
    case 2: fora += QStringLiteral(" ORDER BY Consulta.DataViagem"); break;
    case 3: fora += QStringLiteral(" ORDER BY Consulta.AgenciaEmitente_Nome DESC"); break;
    default: fora += QStringLiteral(" ORDER BY Consulta.NomePass DESC"); break;
    }
    r.Sql = fora;
    return r;
}

// Fills Lista and, in the same pass, Totais. The document and birth fields are hidden when
// DadosPessoais is false, but their values remain in Lista. The student list has no birth date or
// age, which is why each field is looked up and tested before use.
int CarregarBeneficios(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TBeneficio B, bool DadosPessoais,
                       TKyClientDataSet& Lista, TTotaisBeneficio& Totais, const std::function<bool()>& Continuar)
{
    const TConsultaRel c = SqlBeneficios(P, B);
    auto q = KyOpenQuery(Conexao, c.Sql, c.Binds);
    const std::vector<TKyCampoMemoria> campos = Campos(B);
    // Both are positions in campos and serve as indexes into each row's values. TarifaPaga moves
    // with the benefit, so it is searched by name; the additional amount is simply the last
    // column.
    std::size_t tarifa = 0, adicionais = campos.size() - 1;
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (QLatin1String(campos[i].Nome) == QLatin1String("TarifaPaga"))
            tarifa = i;
    // Cleared first so that a structure reused from an earlier run does not add to old figures.
    Totais = {};
    const int n = ListaDaConsulta(
        *q, campos, Lista,
        [&](std::vector<Variant>& l) {
            // Null amounts count as zero, which also puts a null fare on the free side below.
            const Currency pago = l[tarifa].isNullOrUnassigned() ? Currency() : l[tarifa].toCurrency();
            const Currency mais = l[adicionais].isNullOrUnassigned() ? Currency() : l[adicionais].toCurrency();
            // A disabled passenger's ticket counts as free whatever was paid, and a student's
            // never does. For the elderly and the young the amount decides: 0 is free, 25 is half
            // fare.
            const bool gratuito =
                B == TBeneficio::Deficiente || (B != TBeneficio::EstudanteParcial && pago == Currency());
            if (gratuito) {
                ++Totais.QtdGratuito;
                Totais.AdicionaisGratuito += mais;
            } else {
                ++Totais.QtdMeia;
                Totais.TarifaMeia += pago;
                Totais.AdicionaisMeia += mais;
            }
        },
        Continuar);
    // A negative result is handed on before the field visibility is set. Totais may then hold the
    // sums of just the rows read so far.
    if (n < 0)
        return n;
    // Personal data only for the holder of the right.
    for (const char* c : {"NumDoc", "DataNascimento", "Idade"})
        if (Field* f = Lista.FindField(c))
            f->setVisible(DadosPessoais);
    return n;
}

// Summarises elderly tickets as one row per agency, or per line type when a line type was chosen,
// with the number of tickets and their total.
void CarregarIdososPorAgencia(SqlConnection& Conexao, const TParametrosPassagemMarcada& P, TKyClientDataSet& Resumo)
{
    SqlBinds b;
    // Yields one row per ticket for the outer query to group. As in the detailed list, a zero or
    // missing fare makes the ticket's total 0 whatever extras it carries, though such a ticket
    // still adds one to the count.
    QString interna = QStringLiteral("SELECT 1 AS Quebra, ") + LinhaTipoPassagem() + QStringLiteral(" AS Linha_Tipo, ")
                      + ViagemSentidoPassagem() + QStringLiteral(R"( AS Viagem_Sentido,
               CONCAT(Emitente.Codigo, ' - ', Emitente.Nome) AS Agencia, P.Bilhete,
               IF(IFNULL(P.Tarifa, 0) = 0, 0,
                  IFNULL(P.Tarifa, 0) + IFNULL(Complemento.IntermediacaoValor, 0)
                  + IFNULL(Complemento.TaxaServicoValor, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0)
                  + IFNULL(P.Balsa, 0) + IFNULL(P.TaxaEmb, 0) - )")
                      + DescontosPassagem() + QStringLiteral(") AS TotalPassagem, ") + PoderConcedentePassagem()
                      + QStringLiteral(" AS PoderConcedente_Id ") + JuntasPassagemMarcada(P) + QStringLiteral(R"(
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = P.Id
          LEFT JOIN RoDaz.MVDQA50PedagioIntegrado AS PedagioIntegrado ON PedagioIntegrado.MVDQA50_Id = P.Id
         WHERE )") + FiltroPassagem(P, b)
                      + QStringLiteral(" AND P.TipoBilh = '11' AND P.SitBilh = 'N'");
    // Tested here on the ticket's own fare, inside the inner query, so the outer one can go
    // straight on to its GROUP BY. Type 0 takes a missing fare as free, 1 keeps paid tickets, and
    // other values keep both.
    if (P.TipoIdoso == 0)
        interna += QStringLiteral(" AND IFNULL(P.Tarifa, 0) = 0");
    else if (P.TipoIdoso == 1)
        interna += QStringLiteral(" AND P.Tarifa > 0");
    // The choice follows the line type filter: left empty, the rows are agencies; filled, they are
    // line types.
    const QString grupo =
        P.Principal.Linha_Tipo.isEmpty() ? QStringLiteral("Consulta.Agencia") : QStringLiteral("Consulta.Linha_Tipo");
    // The extra argument supplies the outer column list. Columns outside the grouping go through
    // MIN so that each group gives a single value; grouped by line type, Agencia is therefore just
    // the first in sort order and not the only one counted. Rows come out from the smallest total
    // to the largest.
    const QString sql = RestringirPoderConcedente(
                            P, interna, b,
                            QStringLiteral("MIN(Consulta.Quebra) AS Quebra, MIN(Consulta.Linha_Tipo) AS Linha_Tipo,"
                                           " MIN(Consulta.Viagem_Sentido) AS Viagem_Sentido,"
                                           " MIN(Consulta.Agencia) AS Agencia, COUNT(*) AS QtdPassagem,"
                                           " SUM(Consulta.TotalPassagem) AS TotalPassagem"))
                        + QStringLiteral(" GROUP BY ") + grupo + QStringLiteral(" ORDER BY TotalPassagem");
    auto q = KyOpenQuery(Conexao, sql, b);
    // The names match the aliases of the outer query. Quebra is the constant 1 on each row and
    // stays hidden.
    ListaDaConsulta(*q,
                    {{"Quebra", ftInteger, 0, nullptr, 0, coOculto},
                     {"Linha_Tipo", ftString, 15, "Tipo linha", 10},
                     {"Viagem_Sentido", ftString, 15, "Sentido viagem", 10},
                     {"Agencia", ftString, 65, "Agência", 35},
                     {"QtdPassagem", ftInteger, 0, "Quantidade", 10},
                     {"TotalPassagem", ftCurrency, 0, "Total", 12}},
                    Resumo);
}
