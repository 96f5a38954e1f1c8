/*
 * Moves a stored contract between its situations, numbers and totals it, and keeps its billing
 * data in line with the chosen option. A transition opens a transaction, reads the situation with
 * FOR UPDATE, lets a check raise or refuse, writes through alterar and commits last, so an
 * exception or early return on the way skips the commit. The lock has to come before the check,
 * since the decision rests on the value read. The checks take the situation as text and touch no
 * data, except the requisition check, which queries.
 */
#include "Contratos.h"

#include "DateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace {

const QString SJaCancelado = QStringLiteral("Este registro já foi cancelado.");
const QString SJaFinalizado = QStringLiteral("Este registro já foi finalizado.");
const QString SJaConfirmado = QStringLiteral("Este registro já foi confirmado.");
const QString SAindaPendente = QStringLiteral("Este registro ainda está pendente.");
const QString SComRequisicoes =
    QStringLiteral("Não é possivel cancelar contratos com requisições emitidas, utilize \"Finalizar Contrato\"!");
const QString SEntidade = QStringLiteral("Contrato");

// N × M / D rounded to a whole number, halves away from zero (D > 0).
std::int64_t produtoArredondado(std::int64_t N, std::int64_t M, std::int64_t D)
{
    // The product of two 64-bit raw amounts can exceed 64 bits, hence the wider type. Division
    // truncates toward zero and the remainder keeps the sign of p, so both signs round alike: 5 /
    // 2 gives q = 2, r = 1 and returns 3, while -5 / 2 gives q = -2, r = -1 and returns -3.
    const __int128 p = __int128(N) * M;
    const __int128 q = p / D;
    const __int128 r = p % D;
    if (2 * (r < 0 ? -r : r) >= D)
        return std::int64_t(p < 0 ? q - 1 : q + 1);
    return std::int64_t(q);
}

bool igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One column of the contract changed and audited as a post audits it.
void alterar(SqlConnection& c, int id, const char* coluna, TFieldType tipo, const Variant& valor, const QString& texto)
{
    // The audit has to run before the UPDATE, while the row still holds the former value.
    KyAuditarAlteracaoEmLote(c, SEntidade, QLatin1String(coluna), tipo, texto, QStringLiteral("SELECT :Id AS Chave"),
                             {{"Id", id}});
    // A column name cannot be a bind, so it is put into the SQL text; callers pass literals, and
    // values go through binds.
    KyExecSQL(c, QStringLiteral("UPDATE Contrato SET %1 = :Valor WHERE Id = :Id").arg(QLatin1String(coluna)),
              {{"Valor", valor}, {"Id", id}});
}

void alterarSituacao(SqlConnection& c, int id, const QString& situacao)
{
    alterar(c, id, "StatusContrato", ftString, Variant(situacao), situacao);
}

// The note of a cancellation or finishing, dated by the server, before the former notes.
void anotar(SqlConnection& c, int id, const QString& texto, const QString& separador)
{
    const auto q = KyOpenQuery(
        c, QStringLiteral("SELECT DATE_FORMAT(CURRENT_DATE, '%d/%m/%Y') AS Hoje, Obs FROM Contrato WHERE Id = :Id"),
        {{"Id", id}});
    // The new note goes in front and the whole text is written back, so the former notes stay
    // below the separator.
    const QString obs = q->FieldByName(QStringLiteral("Hoje")).AsString() + QLatin1Char(' ') + texto + separador
                        + q->FieldByName(QStringLiteral("Obs")).AsString();
    alterar(c, id, "Obs", ftMemo, Variant(obs), obs);
}

} // namespace

const QStringList& TiposContrato()
{
    static const QStringList tipos = {STipoPassagemRequisitada, STipoTerceiros,    STipoVendasParceiros,
                                      STipoViagemEspecial,      STipoVendaVeiculo, STipoClienteDesconto};
    return tipos;
}

Currency CalcularTotalContrato(Currency SubTotal, Currency Acrescimo, Currency Desconto)
{
    if (SubTotal <= Currency())
        return Currency();
    // Both factors are raw values, so the product carries the scale twice; dividing by Scale
    // removes one and by 100 turns the percentage into a share. With 4 decimals, 200.00 at 10% is
    // 2000000 × 100000 / 1000000 = 200000, that is 20.00. The discount is also taken on SubTotal,
    // not on the increased amount: 5% is 10.00 and the total 210.00.
    const std::int64_t d = Currency::Scale * 100;
    const Currency acrescimo = Currency::fromRaw(produtoArredondado(SubTotal.raw(), Acrescimo.raw(), d));
    const Currency desconto = Currency::fromRaw(produtoArredondado(SubTotal.raw(), Desconto.raw(), d));
    return (SubTotal + acrescimo - desconto).rounded(2);
}

QString NumeroPadraoContrato(SqlConnection& Conexao, int Contrato_Id)
{
    // An ENUM cast to a number yields its 1-based position. CONCAT gives NULL while the contract
    // has no number.
    return KyScalar(Conexao, QStringLiteral(R"(SELECT CONCAT(CAST(TipoContrato AS UNSIGNED), ".", Numero)
                                                 FROM Contrato WHERE Id = :Id)"),
                    {{"Id", Contrato_Id}})
        .toString();
}

std::int64_t NumerarContrato(SqlConnection& Conexao, int Contrato_Id, const QString& Tipo)
{
    // The insert, or its update on a duplicate name, locks the row of this type until the
    // transaction ends, so a second workstation numbering the same type waits while other types go
    // on. The locking read of MAX sees the latest committed numbers rather than the transaction's
    // older snapshot.
    const KyNumbering numeracao{
        .lock = QStringLiteral(
            "INSERT INTO BloqueioNumeracao (Nome) VALUES (:Nome) ON DUPLICATE KEY UPDATE Nome = VALUES(Nome)"),
        .lockBinds = {{"Nome", QStringLiteral("Contrato:") + Tipo}},
        .maximum = QStringLiteral("SELECT MAX(Numero) FROM Contrato WHERE TipoContrato = :Tipo LOCK IN SHARE MODE"),
        .maximumBinds = {{"Tipo", Tipo}},
        .taken = {},
        .takenBinds = {},
        .first = 0,
        .attempts = 3,
    };
    return KyNextNumber(Conexao, numeracao, [&](std::int64_t numero) {
        alterar(Conexao, Contrato_Id, "Numero", ftInteger, Variant(static_cast<long long>(numero)),
                QString::number(numero));
    });
}

QString SituacaoContrato(SqlConnection& Conexao, int Contrato_Id, bool Bloquear)
{
    // Bloquear needs an open transaction; without one the lock would end with the statement
    // itself.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT StatusContrato FROM Contrato WHERE Id = :Id")
                        + (Bloquear ? QStringLiteral(" FOR UPDATE") : QString()),
                    {{"Id", Contrato_Id}})
        .toString();
}

void VerificarSituacaoPendente(const QString& Situacao)
{
    if (igual(Situacao, SContratoCancelado))
        RaiseError(SJaCancelado);
    if (igual(Situacao, SContratoFinalizado))
        RaiseError(SJaFinalizado);
    if (igual(Situacao, SContratoAprovado))
        RaiseError(SJaConfirmado);
}

bool VerificarComandoContrato(TComandoContrato Comando, const QString& Situacao)
{
    if (igual(Situacao, SContratoCancelado))
        RaiseError(SJaCancelado);
    if (igual(Situacao, SContratoPendente))
        RaiseError(SAindaPendente);
    if (Comando != TComandoContrato::Finalizar && igual(Situacao, SContratoFinalizado))
        RaiseError(SJaFinalizado);
    // False is left for a text that is none of the four situations, such as the empty one of an
    // absent contract.
    return igual(Situacao, SContratoAprovado)
           || (Comando == TComandoContrato::Finalizar && igual(Situacao, SContratoFinalizado));
}

void VerificarRequisicoesContrato(SqlConnection& Conexao, int Contrato_Id)
{
    // The query yields a value only when a row exists, so null means that the contract has no
    // requisition.
    if (!KyScalar(Conexao, QStringLiteral("SELECT 1 FROM Requisicao WHERE Contrato_Id = :Id LIMIT 1"),
                  {{"Id", Contrato_Id}})
             .isNull())
        RaiseError(SComRequisicoes);
}

void AprovarContrato(SqlConnection& Conexao, int Contrato_Id, int Usuario_Id)
{
    SqlTransaction tx(Conexao);
    VerificarSituacaoPendente(SituacaoContrato(Conexao, Contrato_Id, true));
    // One reading of the server's clock feeds both the stored value and its audit text, so
    // workstation clocks play no part.
    const TDateTime agora = KyScalar(Conexao, QStringLiteral("SELECT NOW()")).toDateTime();
    alterarSituacao(Conexao, Contrato_Id, SContratoAprovado);
    alterar(Conexao, Contrato_Id, "AprovadoEm", ftDateTime, Variant(agora),
            agora.toQDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    alterar(Conexao, Contrato_Id, "Usuario_Id_AprovadoPor", ftInteger, Variant(Usuario_Id),
            QString::number(Usuario_Id));
    tx.commit();
}

void CancelarContrato(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo)
{
    SqlTransaction tx(Conexao);
    if (!VerificarComandoContrato(TComandoContrato::Cancelar, SituacaoContrato(Conexao, Contrato_Id, true)))
        return;
    // Checked before the first write, under the lock already held on the contract's row.
    VerificarRequisicoesContrato(Conexao, Contrato_Id);
    anotar(Conexao, Contrato_Id, QStringLiteral("Contrato cancelamento - ") + Motivo, QStringLiteral("\r\r\n"));
    alterarSituacao(Conexao, Contrato_Id, SContratoCancelado);
    tx.commit();
}

void FinalizarContrato(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo)
{
    SqlTransaction tx(Conexao);
    const QString situacao = SituacaoContrato(Conexao, Contrato_Id, true);
    // The check lets "Finalizado" through because reactivation shares this command, so the second
    // test turns it away here.
    if (!VerificarComandoContrato(TComandoContrato::Finalizar, situacao) || !igual(situacao, SContratoAprovado))
        RaiseError(SJaFinalizado);
    anotar(Conexao, Contrato_Id, QStringLiteral("Contrato finalizado - ") + Motivo, QStringLiteral("\r"));
    alterarSituacao(Conexao, Contrato_Id, SContratoFinalizado);
    tx.commit();
}

void ReativarContrato(SqlConnection& Conexao, int Contrato_Id)
{
    SqlTransaction tx(Conexao);
    const QString situacao = SituacaoContrato(Conexao, Contrato_Id, true);
    // Called for its raises on "Cancelado" and "Pendente"; Finalizar is the one command that
    // accepts "Finalizado". After it, "Aprovado" is stopped by the test below.
    VerificarComandoContrato(TComandoContrato::Finalizar, situacao);
    if (!igual(situacao, SContratoFinalizado))
        RaiseError(SJaConfirmado);
    alterarSituacao(Conexao, Contrato_Id, SContratoAprovado);
    tx.commit();
}

QList<int> VoltarContratoPendente(SqlConnection& Conexao, int Contrato_Id)
{
    QList<int> titulos;
    SqlTransaction tx(Conexao);
    if (!VerificarComandoContrato(TComandoContrato::VoltarPendente, SituacaoContrato(Conexao, Contrato_Id, true)))
        return titulos;
    alterarSituacao(Conexao, Contrato_Id, SContratoPendente);
    // Read before the commit, so the list belongs to the same transaction as the change of
    // situation. An empty list can mean either no active titles or a situation the check refused.
    const auto q = KyOpenQuery(
        Conexao, QStringLiteral("SELECT Id FROM ContaReceber WHERE Contrato_Id = :Id AND Ativo = 1 ORDER BY Id"),
        {{"Id", Contrato_Id}});
    for (q->First(); !q->Eof(); q->Next())
        titulos << q->FieldAt(0).AsInteger();
    tx.commit();
    return titulos;
}

// The CASE gives 1 or 0 for the chosen option and is then ANDed with the two required references:
// "Data fixa" with a billing date but no PlanoPagto_Id is 1 AND 0, hence false. An option that is
// null or unknown matches no WHEN and falls to 0.
bool FaturamentoRegistrado(SqlConnection& Conexao, int Contrato_Id)
{
    // The option compares exactly, letter case included.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT CASE CAST(OpcaoFaturamento AS BINARY)
                 WHEN CAST(:DataFixa AS BINARY) THEN EXISTS(SELECT 1 FROM FatDataFixa WHERE Contrato_Id = Contrato.Id)
                 WHEN CAST(:DiaMes AS BINARY) THEN EXISTS(SELECT 1 FROM FatDiaMes WHERE Contrato_Id = Contrato.Id)
                 WHEN CAST(:CadaXDias AS BINARY) THEN IFNULL(DiasFatRequisicao, 0) > 0
                 ELSE 0
               END
               AND PlanoPagto_Id IS NOT NULL AND TipoDocumento_Id IS NOT NULL
          FROM Contrato
         WHERE Id = :Id)"),
                    {{"DataFixa", SOpcaoDataFixa},
                     {"DiaMes", SOpcaoDiaMes},
                     {"CadaXDias", SOpcaoCadaXDias},
                     {"Id", Contrato_Id}})
               .toInt()
           == 1;
}

void LimparOutrasOpcoes(SqlConnection& Conexao, int Contrato_Id, const QString& Opcao)
{
    // An unrecognised option must leave here, since it would pass all three tests below and wipe
    // every schedule.
    if (Opcao != SOpcaoDataFixa && Opcao != SOpcaoDiaMes && Opcao != SOpcaoCadaXDias)
        return;
    const SqlBinds id = {{"Contrato_Id", Contrato_Id}};
    SqlTransaction tx(Conexao);
    if (Opcao != SOpcaoDiaMes)
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM FatDiaMes WHERE Contrato_Id = :Contrato_Id"), id);
    if (Opcao != SOpcaoDataFixa)
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM FatDataFixa WHERE Contrato_Id = :Contrato_Id"), id);
    // Zero counts as absent, as FaturamentoRegistrado asks for more than 0 days. Choosing "Data
    // fixa", for example, deletes the FatDiaMes rows, resets the days here and keeps the
    // FatDataFixa rows.
    if (Opcao != SOpcaoCadaXDias)
        KyExecSQL(Conexao, QStringLiteral("UPDATE Contrato SET DiasFatRequisicao = 0 WHERE Id = :Contrato_Id"), id);
    tx.commit();
}
