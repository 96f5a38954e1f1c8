/*
 * Splits 100 percent into instalments and replaces a plan's stored rows with the result.
 * GerarParcelasPlano computes the shares, clears the old rows through ExcluirParcelasPlano and
 * inserts the new ones, all under one outer transaction. The audit reads the rows from the table
 * itself, so it runs before a delete and after an insert.
 */
#include "PlanosPagamento.h"

#include "KyMessages.h"
#include "KyAuditoriaLote.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace {

struct TColunaParcela {
    const char* Coluna;
    TFieldType Tipo;
};

// The columns an instalment's post audits.
const TColunaParcela ColunasParcela[] = {
    {"PlanoPagto_Id", ftInteger}, {"NParcela", ftInteger}, {"Prazo", ftInteger}, {"PercentualPagamento", ftCurrency}};

void auditarParcelas(SqlConnection& c, const QString& operacao, int plano)
{
    std::vector<TKyAtributoAuditado> atributos;
    QString valores;
    for (const TColunaParcela& a : ColunasParcela) {
        atributos.push_back({QString::fromLatin1(a.Coluna), a.Tipo});
        // The size is read after the push, so the aliases count from 1 (Valor1 to Valor4) in the
        // order of atributos; the two lists must stay aligned.
        valores += QStringLiteral(", CAST(%1 AS CHAR) AS Valor%2").arg(QLatin1String(a.Coluna)).arg(atributos.size());
    }
    KyAuditarAtributosEmLote(c, operacao, QStringLiteral("PlanoPagtoParcelas"), atributos,
                             QStringLiteral("SELECT Id AS Chave%1 FROM PlanoPagtoParcelas"
                                            " WHERE PlanoPagto_Id = :PlanoPagto_Id")
                                 .arg(valores),
                             {{"PlanoPagto_Id", plano}});
}

} // namespace

std::vector<Currency> DividirParcelas(int NParcelas)
{
    if (NParcelas < 1 || NParcelas > MaxParcelasPlano)
        RaiseError(QStringLiteral("Valor inválido no campo 'Nº parcelas'"));
    // In hundredths: 100.00 / n, halves away from zero, exact in integers.
    const std::int64_t n = NParcelas;
    // Adding n before dividing by 2n rounds to the nearest hundredth: for n = 3, 20003 / 6 gives
    // 3333, or 33.33.
    const std::int64_t parte = (2 * 10000 + n) / (2 * n);
    // Raw Currency units are ten-thousandths, hence the factor of 100 on hundredths.
    std::vector<Currency> partes(std::size_t(n), Currency::fromRaw(parte * 100));
    // The last share absorbs the rounding either way: 33.34 for three instalments, 16.65 after
    // five of 16.67 for six.
    partes.back() = Currency(100) - Currency::fromRaw(parte * 100) * (n - 1);
    return partes;
}

int ContarParcelasPlano(SqlConnection& Conexao, int PlanoPagto_Id)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT COUNT(*) FROM PlanoPagtoParcelas WHERE PlanoPagto_Id = :PlanoPagto_Id"),
                    {{"PlanoPagto_Id", PlanoPagto_Id}})
        .toInt();
}

void ExcluirParcelasPlano(SqlConnection& Conexao, int PlanoPagto_Id)
{
    SqlTransaction tx(Conexao);
    auditarParcelas(Conexao, QStringLiteral("Exclusao"), PlanoPagto_Id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM PlanoPagtoParcelas WHERE PlanoPagto_Id = :PlanoPagto_Id"),
              {{"PlanoPagto_Id", PlanoPagto_Id}});
    tx.commit();
}

void GerarParcelasPlano(SqlConnection& Conexao, int PlanoPagto_Id, int NParcelas)
{
    // Computed first so that an invalid count raises before any row is deleted.
    const std::vector<Currency> partes = DividirParcelas(NParcelas);
    SqlTransaction tx(Conexao);
    ExcluirParcelasPlano(Conexao, PlanoPagto_Id);
    KyMultiInsert linhas(
        Conexao,
        QStringLiteral("INSERT INTO PlanoPagtoParcelas (PlanoPagto_Id, NParcela, Prazo, PercentualPagamento)"));
    for (int i = 1; i <= NParcelas; ++i)
        linhas.Add({PlanoPagto_Id, i, 0, i < NParcelas ? partes.front() : partes.back()});
    // The rows must be in the table before the audit selects them.
    linhas.Send();
    auditarParcelas(Conexao, QStringLiteral("Inclusao"), PlanoPagto_Id);
    tx.commit();
}
