/*
 * Records a manual write-off as one conditional insert: the payment's row is locked, then an
 * INSERT from a SELECT adds the situation row only if none exists, and the count of rows written
 * is the answer.
 */
#include "BaixaManualReembolso.h"

#include "KyQuery.h"

namespace devolucao {

bool InserirBaixaManual(SqlConnection& Conexao, int VendaPagamentoReembolso_Id, int Usuario_Id, Currency ValorDevolvido,
                        const QString& Observacao)
{
    // A blank note is stored as "Baixa manual"; any other is trimmed here and cut to 100
    // characters at the insert.
    const QString obs = Observacao.trimmed().isEmpty() ? QStringLiteral("Baixa manual") : Observacao.trimmed();
    bool inserida = false;
    KyRetryOnDeadlock(Conexao, [&] {
        // The payment's lock orders two write-offs of it: the second sees the first's row.
        KyExecSQL(Conexao, QStringLiteral("SELECT Id FROM VendaPagamentoReembolso WHERE Id = :Id FOR UPDATE"),
                  {{"Id", VendaPagamentoReembolso_Id}});
        // Assigned afresh on each run, so after a deadlock the answer is that of the last attempt.
        // An id with no payment also gives false, since the SELECT then has no row.
        inserida = KyExecSQL(Conexao, QStringLiteral(R"(
            INSERT INTO VendaPagamentoReembolsoSituacao
                   (VendaPagamentoReembolso_Id, Usuario_Id, ValorDevolvido, Mensagem, Situacao, Sistema, TipoBaixa)
            SELECT r.Id, :Usuario_Id, :Valor, :Mensagem, 'Sucesso', 'Tramela', 'Manual'
              FROM VendaPagamentoReembolso r
             WHERE r.Id = :Id
               AND NOT EXISTS (SELECT 1 FROM VendaPagamentoReembolsoSituacao s
                                WHERE s.VendaPagamentoReembolso_Id = r.Id))"),
                             {{"Usuario_Id", Usuario_Id},
                              {"Valor", ValorDevolvido},
                              {"Mensagem", obs.left(100)},
                              {"Id", VendaPagamentoReembolso_Id}})
                   > 0;
    });
    return inserida;
}

} // namespace devolucao
