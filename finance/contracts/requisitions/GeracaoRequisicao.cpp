/*
 * Finds tickets that can go on a requisition and records legacy tickets on it. One query lists a
 * contract's requisitioned tickets that have no requisition; the other lists legacy tickets of a
 * sale period that no requisitioned ticket records yet. ProcessarPassagens takes ids of legacy
 * tickets and copies them under the requisition and its contract in one transaction. It tests with
 * the same SSemPassagemTemp condition as the second list, whose text names MVDQA50 directly, so a
 * query using it must not give that table an alias.
 */
#include "GeracaoRequisicao.h"

#include "ChavePassagem.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "Requisicoes.h"
#include "SqlTransaction.h"

namespace geracaoRequisicao {

// Blank text gives null, which the queries read as no filter, and never reaches Padding. Other
// text takes the form of the stored key, because the columns are compared as they are.
Variant chaveOuNulo(const QString& texto, QString (*Padding)(const QString&))
{
    return texto.trimmed().isEmpty() ? Variant::null() : Variant(Padding(texto));
}

// A requisitioned ticket records the legacy ticket when company and number are equal and the
// model and series are once its own are padded as the legacy record pads them; the legacy
// record's columns are compared as stored, so that its keys serve.
const char* const SSemPassagemTemp = R"(
    NOT EXISTS (SELECT 1 FROM qbx.PassagemTemp Temp
                 WHERE Temp.A50Codigo = MVDQA50.Codigo AND Temp.A50cBilhete = MVDQA50.Bilhete
                   AND LPAD(TRIM(Temp.A50cModelo), 10, ' ') = MVDQA50.Modelo
                   AND LPAD(TRIM(Temp.A50cSerie), 5, ' ') = MVDQA50.Serie))";

} // namespace geracaoRequisicao

using namespace geracaoRequisicao;

// The contract is always required; the other filters are optional and either end of the ticket
// range may stay open. Total adds the surcharge and takes off the discount: 80 + 2 + 3 + 5 + 0 -
// 10 gives 80,00. Company and places are left-joined, so a ticket with an unknown code is still
// listed.
std::unique_ptr<TKyZReadOnlyQuery> ListarPassagensGeracao(SqlConnection& Conexao, const TFiltroGeracao& F)
{
    const QString inicial = F.BilheteInicial.trimmed();
    const QString final = F.BilheteFinal.trimmed();
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Temp.Id, Empresa.NomeUsual AS Empresa, TRIM(Temp.A50cModelo) AS Modelo, TRIM(Temp.A50cSerie) AS Serie,
               Temp.A50cBilhete AS Bilhete,
               CONCAT(UPPER(IFNULL(Origem.Nome, '')), ' x ', UPPER(IFNULL(Destino.Nome, ''))) AS Itinerario,
               IFNULL(Temp.A50nTarifa, 0) AS Tarifa, IFNULL(Temp.Seguro, 0) AS Seguro,
               IFNULL(Temp.Adicionais, 0) AS Adicionais, IFNULL(Temp.TaxaEmbarque, 0) AS TaxaEmbarque,
               IFNULL(Temp.ValorDesconto, 0) AS Desconto, IFNULL(Temp.ValorAcrescimo, 0) AS Acrescimo,
               ROUND(IFNULL(Temp.A50nTarifa, 0) + IFNULL(Temp.Seguro, 0) + IFNULL(Temp.Adicionais, 0)
                     + IFNULL(Temp.TaxaEmbarque, 0) + IFNULL(Temp.ValorAcrescimo, 0) - IFNULL(Temp.ValorDesconto, 0), 2)
                 AS Total,
               Temp.DataVenda, Temp.Situacao
          FROM PassagemTemp Temp
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Codigo = Temp.A50Codigo
          LEFT JOIN Pessoa Empresa ON Empresa.Id = PessoaEmpresa.Pessoa_Id
          LEFT JOIN Seccionamento Origem ON Origem.Codigo = Temp.A50cCodOrig
          LEFT JOIN Seccionamento Destino ON Destino.Codigo = Temp.A50cCodDes
         WHERE Temp.Contrato_Id = :Contrato_Id AND Temp.Requisicao_Id IS NULL
           AND (:Empresa IS NULL OR Temp.A50Codigo = :Empresa)
           AND (:Modelo IS NULL OR Temp.A50cModelo = :Modelo)
           AND (:Serie IS NULL OR Temp.A50cSerie = :Serie)
           AND (:Inicial IS NULL OR Temp.A50cBilhete >= :Inicial)
           AND (:Final IS NULL OR Temp.A50cBilhete <= :Final)
         ORDER BY Empresa, Modelo, Serie, Bilhete)"),
                       {{"Contrato_Id", F.Contrato_Id},
                        {"Empresa", chaveOuNulo(F.Empresa, ChavePassagemEmpresa)},
                        {"Modelo", chaveOuNulo(F.Modelo, ChavePassagemModelo)},
                        {"Serie", chaveOuNulo(F.Serie, ChavePassagemSerie)},
                        {"Inicial", inicial.isEmpty() ? Variant::null() : Variant(ChavePassagemBilhete(inicial))},
                        {"Final", final.isEmpty() ? Variant::null() : Variant(ChavePassagemBilhete(final))}});
}

// Both dates are always bound and both days are included; the other filters are optional. The
// forced index has to exist under that name, or the statement fails.
std::unique_ptr<TKyZReadOnlyQuery> ListarPassagensProcessamento(SqlConnection& Conexao, const TFiltroProcessamento& F)
{
    return KyOpenQuery(Conexao,
                       QStringLiteral(R"(
        SELECT MVDQA50.*
          FROM RoDaz.MVDQA50 FORCE INDEX (IX_MVDQA50_VendaTipo)
         WHERE MVDQA50.Venda BETWEEN :Inicial AND :Final AND MVDQA50.TipoBilh = '02'
           AND (:Codigo IS NULL OR MVDQA50.Codigo = :Codigo)
           AND (:Modelo IS NULL OR MVDQA50.Modelo = :Modelo)
           AND (:Serie IS NULL OR MVDQA50.Serie = :Serie)
           AND (:Bilhete IS NULL OR MVDQA50.Bilhete = :Bilhete)
           AND)") + QLatin1String(SSemPassagemTemp)
                           + QStringLiteral(R"(
         ORDER BY MVDQA50.Venda, MVDQA50.Codigo, MVDQA50.Modelo, MVDQA50.Serie, MVDQA50.Bilhete)"),
                       {{"Inicial", Variant(F.DataInicial.datePart()), ftDate},
                        {"Final", Variant(F.DataFinal.datePart()), ftDate},
                        {"Codigo", chaveOuNulo(F.Empresa, ChavePassagemEmpresa)},
                        {"Modelo", chaveOuNulo(F.Modelo, ChavePassagemModelo)},
                        {"Serie", chaveOuNulo(F.Serie, ChavePassagemSerie)},
                        {"Bilhete", chaveOuNulo(F.Bilhete, ChavePassagemBilhete)}});
}

// Returns the number of tickets recorded, which may be lower than the number chosen. The
// requisition is locked and checked first, then one INSERT copies all the tickets, so they are
// recorded together or not at all.
int ProcessarPassagens(SqlConnection& Conexao, int Requisicao_Id, const QList<int>& Bilhetes)
{
    SqlTransaction tx(Conexao);
    // FOR UPDATE holds the requisition's row until the transaction ends, so ConferirRequisicao
    // cannot turn the flag over between the check below and the insert.
    const auto r =
        KyOpenQuery(Conexao, QStringLiteral("SELECT Contrato_Id, Conferida FROM Requisicao WHERE Id = :Id FOR UPDATE"),
                    {{"Id", Requisicao_Id}});
    if (r->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    if (r->FieldByName(QStringLiteral("Conferida")).AsInteger() == 1)
        RaiseError(SMsgRequisicaoConferida);
    // Tested after the checks, so a missing or already checked requisition raises its error even
    // with no ticket chosen. It also keeps an empty IN () out of the SQL.
    if (Bilhetes.isEmpty())
        return 0;
    QList<Variant> ids;
    for (int id : Bilhetes)
        ids << Variant(id);
    // KyBindList adds the ticket ids to these binds while the SQL text is being built, so they are
    // complete only after that.
    SqlBinds binds{{"Contrato_Id", r->FieldByName(QStringLiteral("Contrato_Id")).Value()},
                   {"Requisicao_Id", Requisicao_Id}};
    // The condition is tested again at insert time: of five tickets chosen, one recorded since the
    // list was opened is skipped and four are written. Adicionais is ferry plus toll, with a null
    // counted as 0: 3,00 and 4,50 give 7,50.
    const QString sql = QStringLiteral(R"(
        INSERT INTO PassagemTemp (Contrato_Id, Requisicao_Id, A50Codigo, A50cEmpresa, A50cModelo, A50cSerie,
                                  A50cBilhete, A50cCodOrig, A50cCodDes, A50cCodEmb, A50cCodDesemb, A50cCodLin,
                                  A50cCodAgExt, A50nTarifa, Seguro, TaxaEmbarque, Adicionais, DataVenda,
                                  ValorDesconto, ValorAcrescimo, Situacao)
        SELECT :Contrato_Id, :Requisicao_Id, MVDQA50.Codigo, MVDQA50.Empresa, MVDQA50.Modelo, MVDQA50.Serie,
               MVDQA50.Bilhete, MVDQA50.CodOrig, MVDQA50.CodDes, MVDQA50.CodEmb, MVDQA50.Desemb, MVDQA50.CodLin,
               MVDQA50.CodAgExt, MVDQA50.Tarifa, MVDQA50.Seguro, MVDQA50.TaxaEmb,
               IFNULL(MVDQA50.Balsa, 0) + IFNULL(MVDQA50.Pedagio, 0), MVDQA50.Venda, 0, 0, 'Normal'
          FROM RoDaz.MVDQA50
         WHERE MVDQA50.TipoBilh = '02' AND MVDQA50.Id IN ()")
                        + KyBindList("Bilhete", ids, binds) + QStringLiteral(") AND ") + QLatin1String(SSemPassagemTemp)
                        + QStringLiteral(" ORDER BY MVDQA50.Id");
    int gravadas = 0;
    try {
        gravadas = int(KyExecSQL(Conexao, sql, binds));
        // Inside the try, so a failing commit is reported with the same message as a failing
        // insert.
        tx.commit();
    } catch (const EAbort&) {
        // This handler has to stand before the one for Exception, which would otherwise catch the
        // abort and turn it into an error message.
        throw;
    } catch (const Exception&) {
        RaiseError(SMsgProblemasCriacao);
    }
    return gravadas;
}
