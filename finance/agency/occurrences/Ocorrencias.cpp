/*
 * Holds the rules for occurrence types and for confirming occurrence movements or setting them
 * back to pending. The Verificar functions return quietly when an operation is allowed and raise
 * the matching message when it is not. ConfirmarOcorrencia repeats its check with row locks inside
 * the block that writes the audit entry and the flag, so the answer still holds when the flag is
 * written. Both changes of the flag run under KyRetryOnDeadlock and may therefore be executed more
 * than once.
 */
#include "Ocorrencias.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

const QString SMsgOcorrenciaTipoAlterar =
    QStringLiteral("Não é permitido alterar o tipo. Existem lançamentos relacionados a ele.");
const QString SMsgOcorrenciaTipoExcluir =
    QStringLiteral("Não é permitido excluir este tipo de ocorrência. Existem lançamentos relacionados a ele.");
const QString SMsgOcorrenciaConfirmada = QStringLiteral("Registro já confirmado.");
const QString SMsgOcorrenciaSemValor = QStringLiteral("Nenhum valor foi informado!");
const QString SMsgOcorrenciaJaConfirmada = QStringLiteral("Este registro já foi confirmado.");
const QString SMsgOcorrenciaFechada = QStringLiteral("Fechamento do parceiro já realizado.");
const QString SMsgOcorrenciaOutroDia =
    QStringLiteral("Não é possível voltar pendente pois a data de movimento é diferente da data atual.");
const QString SPerguntaConfirmarOcorrencia = QStringLiteral(
    "Esta operação confirma o registro do movimento de ocorrência, tornando-o disponível para movimentos "
    "financeiros.\rApós a confirmação este lançamento será bloqueado contra alterações.\r\rDeseja confirmar o "
    "registro do movimento de ocorrência agora?");
const QString SPerguntaVoltarPendenteOcorrencia =
    QStringLiteral("Esta opção fará que a ocorrência fique pendente, confirma?");

namespace {

// The key query returns just the given id, which narrows the batch audit to one movement. Both
// callers run it before their UPDATE, while the row still holds the former flag.
void auditarConfirmado(SqlConnection& Conexao, int Movimento_Id, int Valor)
{
    KyAuditarAlteracaoEmLote(Conexao, QStringLiteral("OcorrenciaMovimento"), QStringLiteral("Confirmado"), ftInteger,
                             QString::number(Valor), QStringLiteral("SELECT :Id AS Chave"), {{"Id", Movimento_Id}});
}

} // namespace

// Makes the sign follow the type: an "Entrada" of -50 becomes 50 and a "Saída" of 50 becomes -50.
// Zero, a value with the right sign and any other type come back unchanged.
Currency VerificaValor(const QString& Tipo, Currency Valor)
{
    if ((Tipo == QLatin1String("Entrada") && Valor < Currency())
        || (Tipo == QStringLiteral("Saída") && Valor > Currency()))
        return Currency() - Valor;
    return Valor;
}

// EXISTS gives 1 or 0 whatever the number of movements, hence the comparison with 1.
bool OcorrenciaTipoEmUso(SqlConnection& Conexao, int Tipo_Id)
{
    return KyScalar(Conexao,
                    QStringLiteral("SELECT EXISTS(SELECT * FROM OcorrenciaMovimento WHERE OcorrenciaTipo_Id = :Id)"),
                    {{"Id", Tipo_Id}})
               .toInt()
           == 1;
}

// The type is read through its movements, so a null result means that none uses it and any change
// is free. With movements, only saving the same Tipo passes. An id of 0 or less skips the query.
void VerificarAlterarOcorrenciaTipo(SqlConnection& Conexao, int Tipo_Id, const QString& NovoTipo)
{
    if (Tipo_Id <= 0)
        return;
    const Variant uso = KyScalar(Conexao,
                                 QStringLiteral("SELECT OcorrenciaTipo.Tipo FROM OcorrenciaMovimento"
                                                " JOIN OcorrenciaTipo ON OcorrenciaTipo.Id = OcorrenciaMovimento"
                                                ".OcorrenciaTipo_Id WHERE OcorrenciaTipo.Id = :Id LIMIT 1"),
                                 {{"Id", Tipo_Id}});
    if (!uso.isNullOrUnassigned() && uso.toString() != NovoTipo)
        RaiseError(SMsgOcorrenciaTipoAlterar);
}

void VerificarExcluirOcorrenciaTipo(SqlConnection& Conexao, int Tipo_Id)
{
    if (OcorrenciaTipoEmUso(Conexao, Tipo_Id))
        RaiseError(SMsgOcorrenciaTipoExcluir);
}

// With Bloquear false it is a plain check that takes no locks; with true it must run inside a
// transaction, or the locks would not outlast the queries. The order of the checks decides which
// message appears when several rules fail.
void VerificarConfirmacaoOcorrencia(SqlConnection& Conexao, int Movimento_Id, bool Bloquear)
{
    if (Movimento_Id <= 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // The lock keeps other transactions from changing the value, the flag or the date until the
    // caller's one ends.
    auto m = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Valor, Confirmado, DataMovimento, Empresa_Id, Seccionamento_Id"
                                        " FROM OcorrenciaMovimento WHERE Id = :Id%1")
                             .arg(Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                         {{"Id", Movimento_Id}});
    if (m->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    if (m->FieldByName(QStringLiteral("Valor")).AsCurrency() == Currency())
        RaiseError(SMsgOcorrenciaSemValor);
    if (m->FieldByName(QStringLiteral("Confirmado")).AsInteger() != 0)
        RaiseError(SMsgOcorrenciaJaConfirmada);
    // A closing line stored meanwhile holds back the confirmation; read under a shared lock so that
    // it cannot be written between the check and the flag.
    const Variant linha =
        KyScalar(Conexao,
                 QStringLiteral("SELECT FechamentoParceiroItem.Id FROM FechamentoParceiroItem"
                                " JOIN FechamentoParceiro ON FechamentoParceiro.Id = FechamentoParceiroItem"
                                ".FechamentoParceiro_Id WHERE FechamentoParceiroItem.DataFechamento = :Dia"
                                " AND FechamentoParceiro.Empresa_Id = :Empresa"
                                " AND FechamentoParceiro.Seccionamento_Id = :Agencia"
                                " ORDER BY FechamentoParceiroItem.Id DESC LIMIT 1%1")
                     .arg(Bloquear ? QStringLiteral(" LOCK IN SHARE MODE") : QString()),
                 {{"Dia", m->FieldByName(QStringLiteral("DataMovimento")).Value()},
                  {"Empresa", m->FieldByName(QStringLiteral("Empresa_Id")).Value()},
                  {"Agencia", m->FieldByName(QStringLiteral("Seccionamento_Id")).Value()}});
    // One closing line for the same day, company and agency is enough to refuse.
    if (!linha.isNullOrUnassigned())
        RaiseError(SMsgOcorrenciaFechada);
}

void ConfirmarOcorrencia(SqlConnection& Conexao, int Movimento_Id)
{
    KyRetryOnDeadlock(Conexao, [&] {
        VerificarConfirmacaoOcorrencia(Conexao, Movimento_Id, true);
        auditarConfirmado(Conexao, Movimento_Id, 1);
        // The condition on Confirmado backs up the check above: unless exactly one row changes,
        // the movement is reported as already confirmed.
        if (KyExecSQL(Conexao,
                      QStringLiteral("UPDATE OcorrenciaMovimento SET Confirmado = 1 WHERE Id = :Id AND Confirmado = 0"),
                      {{"Id", Movimento_Id}})
            != 1)
            RaiseError(SMsgOcorrenciaJaConfirmada);
    });
}

// Returns false, without a message, for a movement that is missing or not confirmed, and raises
// when its date is not that of Hoje. Only the day counts: a movement of 08:00 can still go back at
// 18:00.
bool VoltarPendenteOcorrencia(SqlConnection& Conexao, int Movimento_Id, TDateTime Hoje)
{
    bool voltou = false;
    KyRetryOnDeadlock(Conexao, [&] {
        // Reset on each run, so that a repeated attempt does not inherit the result of one that
        // was undone.
        voltou = false;
        auto m = KyOpenQuery(
            Conexao,
            QStringLiteral("SELECT Confirmado, DataMovimento FROM OcorrenciaMovimento WHERE Id = :Id FOR UPDATE"),
            {{"Id", Movimento_Id}});
        if (m->IsEmpty() || m->FieldByName(QStringLiteral("Confirmado")).AsInteger() != 1)
            return;
        if (m->FieldByName(QStringLiteral("DataMovimento")).AsDateTime().datePart() != Hoje.datePart())
            RaiseError(SMsgOcorrenciaOutroDia);
        auditarConfirmado(Conexao, Movimento_Id, 0);
        // Needs no condition on Confirmado: the row was read as 1 and has stayed locked since.
        KyExecSQL(Conexao, QStringLiteral("UPDATE OcorrenciaMovimento SET Confirmado = 0 WHERE Id = :Id"),
                  {{"Id", Movimento_Id}});
        voltou = true;
    });
    return voltou;
}
