/*
 * Moves requisitioned tickets between two requisitions by repointing PassagemTemp.Requisicao_Id,
 * and supplies the reads and checks around that move. VerificarTransferencia compares what
 * situacaoFatura reads for the two ids and raises on the first mismatch. TransferirPassagens runs
 * the same checks again inside its own transaction, after locking the requisitions, so an earlier
 * check by a caller does not replace them. It then creates the second requisition when none was
 * given, updates the tickets list by list, and derives both situations from where the tickets
 * ended up.
 */
#include "TransferenciaRequisicao.h"

#include "Contratos.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "Requisicoes.h"
#include "SqlTransaction.h"

namespace transferenciaRequisicao {

// The facts two requisitions must share before tickets pass between them. FaturaAprovada is the
// highest id among the approved invoices holding the requisition, and 0 when it is on none or just
// on unapproved ones.
struct TSituacaoFatura {
    int Contrato_Id = 0;
    bool Faturada = false;
    int FaturaAprovada = 0;
};

// Raises when the id has no row, so callers never compare the default zeros of a requisition that
// does not exist.
TSituacaoFatura situacaoFatura(SqlConnection& c, int id)
{
    const auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Requisicao.Contrato_Id,
               EXISTS (SELECT 1 FROM FaturaItem WHERE FaturaItem.Requisicao_Id = Requisicao.Id) AS Faturada,
               IFNULL((SELECT MAX(Fatura.Id) FROM FaturaItem JOIN Fatura ON Fatura.Id = FaturaItem.Fatura_Id
                        WHERE FaturaItem.Requisicao_Id = Requisicao.Id AND Fatura.StatusFatura = 'Aprovada'), 0)
                 AS FaturaAprovada
          FROM Requisicao
         WHERE Requisicao.Id = :Id)"),
                               {{"Id", id}});
    TSituacaoFatura s;
    if (q->IsEmpty())
        RaiseErrorFmt(SMsgRequisicaoNaoRegistrada, {QString::number(id)});
    s.Contrato_Id = q->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    s.Faturada = q->FieldByName(QStringLiteral("Faturada")).AsInteger() != 0;
    s.FaturaAprovada = q->FieldByName(QStringLiteral("FaturaAprovada")).AsInteger();
    return s;
}

// Takes binds by value and returns the copy extended with the ids, so the caller's own binds stay
// as they were. The placeholder text for the IN list comes back through marcadores.
SqlBinds idsPassagens(const char* prefixo, const QList<int>& ids, SqlBinds binds, QString& marcadores)
{
    QList<Variant> valores;
    for (int id : ids)
        valores << Variant(id);
    marcadores = KyBindList(prefixo, valores, binds);
    return binds;
}

// The requisition "Normal" while a requisitioned ticket points to it, else "Cancelada", with the
// audit row of a change.
void atualizarSituacao(SqlConnection& c, int id)
{
    // Tickets of whatever Situacao count here, unlike in the move, which takes the "Normal" ones:
    // a requisition left with a single ticket in another situation still comes out as "Normal".
    const QString nova = KyScalar(c, QStringLiteral(R"(
        SELECT IF(EXISTS (SELECT 1 FROM PassagemTemp WHERE PassagemTemp.Requisicao_Id = :Id), 'Normal', 'Cancelada'))"),
                                  {{"Id", id}})
                             .toString();
    // The audit must run before the UPDATE, because it selects the row by its old value differing
    // from the new one; afterwards nothing would match. The null-safe <=> makes a NULL Situacao
    // count as a change.
    KyAuditarAlteracaoEmLote(
        c, QStringLiteral("Requisicao"), QStringLiteral("Situacao"), ftString, nova,
        QStringLiteral("SELECT Id AS Chave FROM Requisicao WHERE Id = :Id AND NOT (Situacao <=> :Situacao)"),
        {{"Id", id}, {"Situacao", nova}});
    KyExecSQL(c, QStringLiteral("UPDATE Requisicao SET Situacao = :Situacao WHERE Id = :Id"),
              {{"Situacao", nova}, {"Id", id}});
}

} // namespace transferenciaRequisicao

using namespace transferenciaRequisicao;

bool LerRequisicaoTransferencia(SqlConnection& Conexao, int Requisicao_Id, TRequisicaoTransferencia& R)
{
    // The inner join on the contract's type is what excludes requisitions of other contracts;
    // client, company and approver are left joins, so a missing one does not hide the requisition.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Requisicao.Id, Requisicao.NumeroManual,
               CONCAT(IFNULL(Cliente.NomeUsual, ''), ' - ', IFNULL(Cliente.Nome, '')) AS Cliente,
               Requisicao.DataEmissao, Contrato.Id AS Contrato_Id, Contrato.Numero AS Contrato_Numero,
               Contrato.AprovadoEm, Usuarios.Nome AS AprovadoPor, Empresa.Id AS Empresa_Id,
               Empresa.Nome AS Empresa_Nome
          FROM Requisicao
          JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id AND Contrato.TipoContrato = :Tipo
          LEFT JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
          LEFT JOIN Pessoa Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
          LEFT JOIN Usuarios ON Usuarios.IdUser = Contrato.Usuario_Id_AprovadoPor
         WHERE Requisicao.Id = :Id)"),
                               {{"Id", Requisicao_Id}, {"Tipo", STipoPassagemRequisitada}});
    // Reset before the empty test, so a failed lookup does not leave the previous requisition's
    // data in R.
    R = TRequisicaoTransferencia();
    if (q->IsEmpty())
        return false;
    R.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    R.NumeroManual = q->FieldByName(QStringLiteral("NumeroManual")).AsString();
    R.Cliente = q->FieldByName(QStringLiteral("Cliente")).AsString();
    R.DataEmissao = q->FieldByName(QStringLiteral("DataEmissao")).AsDateTime();
    R.Contrato_Id = q->FieldByName(QStringLiteral("Contrato_Id")).AsInteger();
    R.Contrato_Numero = q->FieldByName(QStringLiteral("Contrato_Numero")).AsString();
    R.AprovadoEm = q->FieldByName(QStringLiteral("AprovadoEm")).AsDateTime();
    R.AprovadoPor = q->FieldByName(QStringLiteral("AprovadoPor")).AsString();
    R.Empresa_Id = q->FieldByName(QStringLiteral("Empresa_Id")).AsInteger();
    R.Empresa_Nome = q->FieldByName(QStringLiteral("Empresa_Nome")).AsString();
    return true;
}

void VerificarTransferencia(SqlConnection& Conexao, int Requisicao1, int Requisicao2)
{
    // Tested before equality, so that two blank boxes (0 and 0) ask for two requisitions instead
    // of complaining that they are the same.
    if (Requisicao1 <= 0 || Requisicao2 <= 0)
        RaiseError(SMsgDuasRequisicoes);
    if (Requisicao1 == Requisicao2)
        RaiseError(SMsgRequisicoesDistintas);
    const TSituacaoFatura a = situacaoFatura(Conexao, Requisicao1);
    const TSituacaoFatura b = situacaoFatura(Conexao, Requisicao2);
    if (a.Contrato_Id != b.Contrato_Id)
        RaiseError(SMsgContratosDiferentes);
    if (a.Faturada != b.Faturada)
        RaiseError(SMsgSituacoesDiferentes);
    // Both are invoiced or neither is by this point. Approved invoices 15 and 15 pass, as do 0 and
    // 0 (both on unapproved invoices), while 15 and 0 raise.
    if (a.Faturada && a.FaturaAprovada != b.FaturaAprovada)
        RaiseError(SMsgFaturasDiferentes);
}

// Valor is fare, insurance, extras, boarding fee and surcharge less the discount: 100 + 2 + 0 + 5
// + 3 - 10 gives 100. An id of 0 or less is bound as NULL, which equals nothing in SQL, so the
// list opens empty but with its columns.
std::unique_ptr<TKyZReadOnlyQuery> ListarPassagensTransferencia(SqlConnection& Conexao, int Requisicao_Id)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Temp.Id,
               CONCAT(IFNULL(Temp.A50cBilhete, ''), ' - ', IFNULL(Origem.Nome, ''), ' X ', IFNULL(Destino.Nome, ''))
                 AS Bilhete,
               IFNULL(Temp.A50nTarifa, 0) + IFNULL(Temp.Seguro, 0) + IFNULL(Temp.Adicionais, 0)
                 + IFNULL(Temp.TaxaEmbarque, 0) + IFNULL(Temp.ValorAcrescimo, 0) - IFNULL(Temp.ValorDesconto, 0)
                 AS Valor,
               IFNULL(Temp.A50nTarifa, 0) AS Tarifa, IFNULL(Temp.Seguro, 0) AS Seguro,
               IFNULL(Temp.Adicionais, 0) AS Adicionais, IFNULL(Temp.TaxaEmbarque, 0) AS TaxaEmbarque,
               IFNULL(Temp.ValorDesconto, 0) AS Desconto, IFNULL(Temp.ValorAcrescimo, 0) AS Acrescimo,
               Temp.Situacao AS Tipo
          FROM PassagemTemp Temp
          LEFT JOIN Seccionamento Origem ON Origem.Codigo = Temp.A50cCodOrig
          LEFT JOIN Seccionamento Destino ON Destino.Codigo = Temp.A50cCodDes
         WHERE Temp.Requisicao_Id = :Id AND Temp.Situacao = 'Normal'
         ORDER BY Bilhete, Temp.Id)"),
                       {{"Id", Requisicao_Id > 0 ? Variant(Requisicao_Id) : Variant::null()}});
}

int TransferirPassagens(SqlConnection& Conexao, const TTransferencia& T)
{
    SqlTransaction tx(Conexao);
    int requisicao2 = T.Requisicao2;
    // Both requisitions locked, and the checks run again on what they hold now.
    KyExecSQL(Conexao, QStringLiteral("SELECT Id FROM Requisicao WHERE Id IN (:R1, :R2) FOR UPDATE"),
              {{"R1", T.Requisicao1}, {"R2", T.Requisicao2}});
    // Kept outside the try below so that the specific message of a failed check reaches the user.
    // A requisition still to be created has nothing to be compared with, so just the first id is
    // tested.
    if (requisicao2 > 0)
        VerificarTransferencia(Conexao, T.Requisicao1, requisicao2);
    else if (T.Requisicao1 <= 0)
        RaiseError(SMsgDuasRequisicoes);
    try {
        if (requisicao2 <= 0) {
            // Contrato_Id is copied from requisition 1, which keeps both on one contract without a
            // further check.
            KyExecSQL(Conexao, QStringLiteral(R"(
                INSERT INTO Requisicao (Seccionamento_Id_Agencia, Pessoa_Id_Agente, Contrato_Id, NumeroManual,
                                        DataEmissao, Situacao, Confirmada)
                SELECT :Secao, :Usuario, Contrato_Id, :NumeroManual, CURRENT_DATE, 'Normal', 1
                  FROM Requisicao WHERE Id = :R1)"),
                      {{"Secao", T.Seccionamento_Id > 0 ? Variant(T.Seccionamento_Id) : Variant::null()},
                       {"Usuario", T.Usuario_Id > 0 ? Variant(T.Usuario_Id) : Variant::null()},
                       {"NumeroManual", T.NumeroManualNova.trimmed()},
                       {"R1", T.Requisicao1}});
            requisicao2 = int(Conexao.LastInsertId());
        }
        // The right list runs second, so a ticket id present in both lists ends in requisition 2.
        for (const auto& [destino, lista] :
             {std::pair{T.Requisicao1, &T.Esquerda}, std::pair{requisicao2, &T.Direita}}) {
            // An empty list would produce "IN ()", which MySQL rejects.
            if (lista->isEmpty())
                continue;
            QString marcadores;
            const SqlBinds binds = idsPassagens(
                "Passagem", *lista, {{"Destino", destino}, {"R1", T.Requisicao1}, {"R2", requisicao2}}, marcadores);
            // The current owner and situation are tested again in the WHERE: a ticket that has
            // since left both requisitions, or is no longer "Normal", is passed over without an
            // error.
            KyExecSQL(
                Conexao,
                QStringLiteral("UPDATE PassagemTemp SET Requisicao_Id = :Destino WHERE Requisicao_Id IN (:R1, :R2)"
                               " AND Situacao = 'Normal' AND Id IN (")
                    + marcadores + QLatin1Char(')'),
                binds);
        }
        // Done after both lists have moved, since a requisition emptied by one pass may be filled
        // by the other. A new requisition that receives no ticket goes from its inserted "Normal"
        // to "Cancelada" here.
        atualizarSituacao(Conexao, T.Requisicao1);
        atualizarSituacao(Conexao, requisicao2);
        tx.commit();
    } catch (const EAbort&) {
        // The silent abort passes through unchanged; other exceptions are replaced by the general
        // message below.
        throw;
    } catch (const Exception&) {
        RaiseError(SMsgProblemasCriacao);
    }
    return requisicao2;
}
