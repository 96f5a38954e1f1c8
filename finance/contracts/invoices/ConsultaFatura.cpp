/*
 * Builds the invoice search as one fixed SELECT in which a criterion bound as null is switched off
 * by its own "IS NULL OR" test. The lambdas turn each filter field into a value or null, so no
 * typed text becomes part of the SQL. The report choice below is independent of the query and
 * depends on the contract type and the summary flag.
 */
#include "ConsultaFatura.h"

#include "Contratos.h"
#include "KyQuery.h"

std::unique_ptr<TKyZReadOnlyQuery> ConsultarFaturas(SqlConnection& Conexao, const TFiltroConsultaFatura& Filtro)
{
    // Blank text gives null and drops the criterion; " 12 " gives 12; "12a", or a number too big
    // for an int, gives -1, bound as a real value so that a mistyped text does not list
    // everything.
    const auto inteiro = [](const QString& texto) {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return Variant::null();
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok ? Variant(n) : Variant(-1);
    };
    const auto positivo = [](int v) { return v > 0 ? Variant(v) : Variant::null(); };
    const auto texto = [](const QString& t) { return t.isEmpty() ? Variant::null() : Variant(t); };
    // With one date missing both are bound null, since a null :Final alone would make BETWEEN
    // reject each row. Both end days are included.
    const bool periodo = !Filtro.DataInicial.isZero() && !Filtro.DataFinal.isZero();
    return KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Fatura.Id, Fatura.Numero, Fatura.DataFatura,
       Fatura.StatusFatura AS Situacao, Contrato.Id AS Contrato_id,
       CONCAT(IFNULL(Cliente.NomeUsual, ''), ' - ', IFNULL(Cliente.Nome, '')) AS Cliente_Nome,
       Empresa.Nome AS Empresa_Nome, PlanoPagto.Descricao AS PlanoPagto_Descricao,
       TipoDocumento.Descricao AS TipoDocumento_Descricao, Fatura.ValorTotal AS ValorFatura,
       Contrato.OpcaoFaturamento AS Faturamento, Contrato.TipoContrato AS TipoFatura
  FROM Fatura
  JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa AS Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  JOIN Pessoa AS Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
  JOIN PlanoPagto ON PlanoPagto.Id = Contrato.PlanoPagto_Id
  JOIN TipoDocumento ON TipoDocumento.Id = Contrato.TipoDocumento_Id
 WHERE (:Id IS NULL OR Fatura.Id = :Id)
   AND (:Numero IS NULL OR Fatura.Numero = :Numero)
   AND (:Contrato_Id IS NULL OR Contrato.Id = :Contrato_Id)
   AND (:Cliente_Id IS NULL OR Contrato.Pessoa_Id_Cliente = :Cliente_Id)
   AND (:Situacao IS NULL OR Fatura.StatusFatura = :Situacao)
   AND (:Tipo IS NULL OR Contrato.TipoContrato = :Tipo)
   AND (:Inicial IS NULL OR Fatura.DataFatura BETWEEN :Inicial AND :Final)
 ORDER BY Fatura.Id)"),
                       {{"Id", inteiro(Filtro.Id)},
                        {"Numero", inteiro(Filtro.Numero)},
                        {"Contrato_Id", positivo(Filtro.Contrato_Id)},
                        {"Cliente_Id", positivo(Filtro.Cliente_Id)},
                        {"Situacao", texto(Filtro.Situacao)},
                        {"Tipo", texto(Filtro.TipoContrato)},
                        {"Inicial", periodo ? Variant(Filtro.DataInicial.datePart()) : Variant::null()},
                        {"Final", periodo ? Variant(Filtro.DataFinal.datePart()) : Variant::null()}});
}

int RelatorioFatura(const QString& TipoContrato, bool Resumida)
{
    if (TipoContrato == STipoPassagemRequisitada)
        return Resumida ? 184 : 55;
    // Resumida plays no part here: these types have one report for both forms.
    if (TipoContrato == STipoTerceiros || TipoContrato == STipoVendasParceiros)
        return 81;
    return 0;
}
