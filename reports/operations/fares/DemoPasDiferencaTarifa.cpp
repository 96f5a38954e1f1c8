/*
 * Compares the fare expected for each ticket with what was charged and sums the difference by line
 * and direction. Expected fares come from a stored value or, where there is none, from a database
 * function whose results are first gathered in a temporary table. The grouped rows are then read
 * once in line order: each goes to both lists, while Horario also receives the line totals and the
 * grand total. The temporary table lives on the connection, so its creation, the main query and
 * the drop must run in that order on the same one.
 */
#include "DemoPasDiferencaTarifa.h"

#include "Currency.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QStringList>

#include <vector>

namespace {

// Both lists share these fields; only the schedule list has the hidden Quebra in front. The rows
// built below have to follow this order, with the extra leading value for Quebra.
std::vector<TKyCampoMemoria> camposDiferencaTarifa(bool quebra)
{
    std::vector<TKyCampoMemoria> c;
    if (quebra)
        c.push_back({"Quebra", ftInteger, 0, nullptr, 0, coOculto});
    for (const TKyCampoMemoria& f :
         std::vector<TKyCampoMemoria>{{"Linha_Codigo", ftString, 5, "Linha", 6},
                                      {"Linha_Descricao", ftString, 65, "Descrição", 50},
                                      {"Horario_Sentido", ftString, 5, "Sentido", 7},
                                      {"QtdPassagem", ftInteger, 0, "Passagens", 10},
                                      {"TarifaPrevista", ftCurrency, 0, "Tarifa prevista", 15},
                                      {"TarifaRealizada", ftCurrency, 0, "Tarifa realizada", 15},
                                      {"ValorDesconto", ftCurrency, 0, "Diferença", 15}})
        c.push_back(f);
    return c;
}

void formatarDiferencaTarifa(TKyClientDataSet& d)
{
    SetFieldDisplay(d, QStringLiteral("QtdPassagem"), QStringLiteral("Passagens"), 10, FmtInteger);
    SetFieldDisplay(d, QStringLiteral("TarifaPrevista"), QStringLiteral("Tarifa prevista"), 15, FmtNumber2);
    SetFieldDisplay(d, QStringLiteral("TarifaRealizada"), QStringLiteral("Tarifa realizada"), 15, FmtNumber2);
    SetFieldDisplay(d, QStringLiteral("ValorDesconto"), QStringLiteral("Diferença"), 15, FmtNumber2);
}

// One set of sums serves the row just read, the running line and the grand total.
struct TSomasDiferencaTarifa {
    int Qtd = 0;
    Currency Prevista, Realizada, Desconto;
    void operator+=(const TSomasDiferencaTarifa& o)
    {
        Qtd += o.Qtd;
        Prevista += o.Prevista;
        Realizada += o.Realizada;
        Desconto += o.Desconto;
    }
};

} // namespace

void PrepararDemoPasDiferencaTarifa(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
{
    Horario.Criar(camposDiferencaTarifa(true));
    formatarDiferencaTarifa(Horario);
    Viagem.Criar(camposDiferencaTarifa(false));
    formatarDiferencaTarifa(Viagem);
}

// Starts by emptying both lists, so nothing of an earlier run is left when no ticket qualifies.
void ProcessarDemoPasDiferencaTarifa(TKyClientDataSet& Horario, TKyClientDataSet& Viagem, SqlConnection& Conexao,
                                     const TParametrosDiferencaTarifa& P)
{
    PrepararDemoPasDiferencaTarifa(Horario, Viagem);
    // The parameter holds Brazil's id; a value that is no whole number names no country (the server
    // would read the number its text starts with).
    bool numero = false;
    // The text " 7 " is trimmed and gives 7, while "7x" fails the conversion and binds -1 instead.
    const int pais = P.CodigoPaisBrasil.trimmed().toInt(&numero);
    SqlBinds b{{"Pais", numero ? pais : -1}};
    QStringList f{QStringLiteral("Passagem.SitBilh = 'N'"),
                  QStringLiteral("TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA')"),
                  QStringLiteral("NOT Passagem.TipoBilh IN ('04', '05', '06', '08', '09', '10', '11', '13', '16', "
                                 "'17', '18', '19', '20', '21', '22', '23', '26')")};
    // Both stops in Brazil's states, the country's id as the parameter gives it.
    f << QStringLiteral("UFEmbarque.Pais_Id = :Pais AND UFDesembarque.Pais_Id = :Pais");
    // The fixed conditions and the Pais bind are already in place; the filter for the chosen
    // parameters works on the same list and binds.
    FiltroVendaLinha(P, f, b);
    // Shared by the temporary table and the main query, so both cover the same tickets with the
    // same binds. The left joins keep tickets without a stored real fare or a matching vehicle
    // type. A null or empty boarding or landing stop falls back to the ticket's origin or
    // destination. The text ends inside the WHERE, which lets a further AND be appended.
    const QString origem = QStringLiteral(R"(
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
          LEFT JOIN RoDaz.MVDQA50TarifaReal AS TarifaReal ON TarifaReal.MVDQA50_Id = Passagem.Id
          JOIN Linha ON Linha.Codigo = Passagem.CodLin
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Seccionamento ON Seccionamento.Codigo = Passagem.CodAgExt
          LEFT JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = Passagem.Categ
          JOIN Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = COALESCE(NULLIF(Passagem.CodEmb, ''), Passagem.CodOrig)
          JOIN Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id
          JOIN UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id
          JOIN Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = COALESCE(NULLIF(Passagem.Desemb, ''), Passagem.CodDes)
          JOIN Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = SeccDesembarque.Localidade_Id
          JOIN UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id
         WHERE )") + f.join(QStringLiteral(" AND "));
    // The fare is computed again once per distinct stretch, vehicle type and sale date of the
    // tickets without a stored real fare, not once per ticket, into a table of the connection's own.
    KyExecSQL(Conexao, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS DiferencaTarifaCalculada"));
    // The drop just before clears a table left on the connection, for instance when an earlier run
    // failed halfway; creating it again would otherwise fail. With 500 tickets of equal line,
    // stops, vehicle type and sale date, the function is called for one row instead of 500.
    KyExecSQL(Conexao,
              QStringLiteral(R"(
    CREATE TEMPORARY TABLE DiferencaTarifaCalculada AS
    SELECT Chaves.*, Func_ConsTarifa(Chaves.Linha_Codigo, Chaves.CodOrig, Chaves.CodDes, Chaves.CodEmb, Chaves.Desemb,
                                     Chaves.TipoVeiculo_Id, Chaves.Venda, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE)
               AS Calculada
      FROM (SELECT DISTINCT Passagem.CodLin AS Linha_Codigo, Passagem.CodOrig, Passagem.CodDes, Passagem.CodEmb,
                   Passagem.Desemb, TipoVeiculo.Id AS TipoVeiculo_Id, Passagem.Venda)")
                  + origem + QStringLiteral(" AND TarifaReal.Id IS NULL) AS Chaves"),
              b);
    // With a real fare of 100, a charged fare of 90 and discounts of 5, the expected fare is 100,
    // the difference 100 - 90 + 5 = 15 and the realized fare 85. The expected fare is never below
    // the charged one, and a real fare above 9999 is ignored in favour of the charged one. The
    // join uses <=> because some keys can be null and = would not match them. Distinct keys in the
    // temporary table mean a ticket finds at most one row there and is not counted twice.
    const QString sql = QStringLiteral(R"(
    SELECT Linha_Codigo, Func_LinhaDescricao(Linha_Codigo) AS Linha_Descricao, Horario_Sentido,
           COUNT(*) AS QtdPassagem, SUM(Tarifa_Prevista) AS TarifaPrevista,
           SUM(IF(Valor_Desconto > 0, Tarifa_Prevista - Valor_Desconto, Tarifa_Prevista)) AS TarifaRealizada,
           SUM(Valor_Desconto) AS ValorDesconto
      FROM (SELECT Previstas.*, (Previstas.Tarifa_Prevista - Previstas.Tarifa) + Previstas.Descontos AS Valor_Desconto
              FROM (SELECT Reais.*, IF(Reais.Tarifa_Real > 9999, Reais.Tarifa, GREATEST(Reais.Tarifa_Real, Reais.Tarifa))
                               AS Tarifa_Prevista
                      FROM (SELECT Bilhetes.*, COALESCE(Bilhetes.TarifaReal, Calculadas.Calculada, 0) AS Tarifa_Real
                              FROM (SELECT Passagem.Id, Passagem.CodLin AS Linha_Codigo,
                                           IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
                                           Passagem.CodOrig, Passagem.CodDes, Passagem.CodEmb, Passagem.Desemb,
                                           TipoVeiculo.Id AS TipoVeiculo_Id, Passagem.Venda,
                                           COALESCE(Passagem.Tarifa, 0) AS Tarifa, TarifaReal.TarifaReal,
                                           COALESCE((SELECT SUM(DescontoItem.ValorDesconto)
                                                       FROM RoDaz.DescontoItem
                                                      WHERE DescontoItem.Empresa = Passagem.Codigo
                                                        AND DescontoItem.Bilhete = Passagem.Bilhete
                                                        AND TRIM(DescontoItem.Modelo) = TRIM(Passagem.Modelo)
                                                        AND TRIM(DescontoItem.Serie) = TRIM(Passagem.Serie)), 0)
                                               AS Descontos)")
                        + origem + QStringLiteral(R"() AS Bilhetes
                              LEFT JOIN DiferencaTarifaCalculada AS Calculadas
                                     ON Bilhetes.TarifaReal IS NULL
                                    AND Calculadas.Linha_Codigo <=> Bilhetes.Linha_Codigo
                                    AND Calculadas.CodOrig <=> Bilhetes.CodOrig
                                    AND Calculadas.CodDes <=> Bilhetes.CodDes
                                    AND Calculadas.CodEmb <=> Bilhetes.CodEmb
                                    AND Calculadas.Desemb <=> Bilhetes.Desemb
                                    AND Calculadas.TipoVeiculo_Id <=> Bilhetes.TipoVeiculo_Id
                                    AND Calculadas.Venda <=> Bilhetes.Venda) AS Reais) AS Previstas) AS Diferencas
     GROUP BY Linha_Codigo, Horario_Sentido
     ORDER BY Linha_Codigo, Horario_Sentido)");
    const auto q = KyOpenQuery(Conexao, sql, b);
    // Dropped before the empty check, so the table goes away also when nothing was found.
    KyExecSQL(Conexao, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS DiferencaTarifaCalculada"));
    if (q->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));

    // Two directions of line A and one of line B give three trip rows, but six in horarios: A, A,
    // total of A, B, total of B, grand total.
    std::vector<std::vector<Variant>> viagens, horarios;
    TSomasDiferencaTarifa linha, geral;
    QString atual;
    int linhas = 0;
    // Total rows carry their text in the description and leave line code and direction null.
    const auto total = [](int quebra, const char* texto, const TSomasDiferencaTarifa& s) {
        return std::vector<Variant>{quebra,      Variant(), QString::fromUtf8(texto), Variant(), s.Qtd, s.Prevista,
                                    s.Realizada, s.Desconto};
    };
    for (; !q->Eof(); q->Next()) {
        const QString codigo = q->FieldByName("Linha_Codigo").AsString();
        // A change of code closes the line before it, which works because the query orders by line
        // code. The linhas test keeps a total from being written ahead of the first row.
        if (linhas > 0 && codigo != atual) {
            horarios.push_back(total(1, "Total da linha", linha));
            linha = {};
        }
        // The first row is counted by linhas being 0, so the count does not depend on how its code
        // compares with the still empty atual.
        if (linhas == 0 || codigo != atual)
            ++linhas;
        atual = codigo;
        const TSomasDiferencaTarifa s{
            q->FieldByName("QtdPassagem").AsInteger(), q->FieldByName("TarifaPrevista").AsCurrency(),
            q->FieldByName("TarifaRealizada").AsCurrency(), q->FieldByName("ValorDesconto").AsCurrency()};
        const Variant descricao = q->FieldByName("Linha_Descricao").AsString().left(65);
        viagens.push_back({codigo, descricao, q->FieldByName("Horario_Sentido").AsString(), s.Qtd, s.Prevista,
                           s.Realizada, s.Desconto});
        // Same values as the trip row, led by 0 to mark an ordinary row.
        horarios.push_back({0, codigo, descricao, q->FieldByName("Horario_Sentido").AsString(), s.Qtd, s.Prevista,
                            s.Realizada, s.Desconto});
        linha += s;
        geral += s;
    }
    // The last line has no following row to close it, so its total is written after the loop.
    horarios.push_back(total(1, "Total da linha", linha));
    // One line alone gets no grand total, as it would equal the line total.
    if (linhas > 1)
        horarios.push_back(total(2, "Total geral", geral));
    // Formats are applied again because Criar builds the fields anew.
    Viagem.Criar(camposDiferencaTarifa(false), std::move(viagens));
    formatarDiferencaTarifa(Viagem);
    Horario.Criar(camposDiferencaTarifa(true), std::move(horarios));
    formatarDiferencaTarifa(Horario);
    Horario.First();
}
