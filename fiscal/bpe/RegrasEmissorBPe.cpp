/*
 * Guards the two kinds of rule an issuer can have for a section: each check locks the section,
 * looks in the opposite table for a conflicting row and raises an error when there is one. Both
 * lock the same Seccionamento row, so two checks on one section run one after the other.
 */
#include "RegrasEmissorBPe.h"

#include "KyMessages.h"
#include "KyQuery.h"

namespace regrasEmissorBPe {

void travarSeccionamento(SqlConnection& Conexao, int Seccionamento_Id)
{
    // The lock lasts until the caller's transaction ends, so that transaction must be open already
    // and must also hold the write that follows.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM Seccionamento WHERE Id = :Id FOR UPDATE"),
             {{"Id", Seccionamento_Id}});
}

} // namespace regrasEmissorBPe

void VerificarExcecaoEmissorBPe(SqlConnection& Conexao, int Seccionamento_Id, const QString& Seccionamento_Codigo)
{
    regrasEmissorBPe::travarSeccionamento(Conexao, Seccionamento_Id);
    if (!KyScalar(Conexao, QStringLiteral("SELECT 1 FROM SeccionamentoBPeEmpresa WHERE Seccionamento_Id = :Id LIMIT 1"),
                  {{"Id", Seccionamento_Id}})
             .isNull())
        RaiseError(QStringLiteral("Não é possível adicionar exceção!\r\nExiste uma regra de emissão para este "
                                  "seccionamento (")
                   + Seccionamento_Codigo + QStringLiteral(")."));
}

void VerificarRegraAgenciaEmissorBPe(SqlConnection& Conexao, int Seccionamento_Id, int BPeEmpresa_Id)
{
    regrasEmissorBPe::travarSeccionamento(Conexao, Seccionamento_Id);
    // The issuer is part of the filter here, unlike in the check above: an exception of issuer 3
    // does not stop a rule of issuer 5.
    if (!KyScalar(Conexao,
                  QStringLiteral("SELECT 1 FROM BPeEmpresaSeccionamentoExcecao WHERE Seccionamento_Id = :Seccionamento"
                                 " AND BPeEmpresa_Id = :Empresa LIMIT 1"),
                  {{"Seccionamento", Seccionamento_Id}, {"Empresa", BPeEmpresa_Id}})
             .isNull())
        RaiseError(QStringLiteral("Não é possível adicionar uma regra de emissão para esta agência e empresa!\r\n"
                                  "Já existe uma exceção para não emissão configurada."));
}
