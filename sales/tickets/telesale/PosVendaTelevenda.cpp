// The tele-sale from its confirmation on: confirmation checks and settlement, counter-entry,
// refunds, support toggle and validity extension.

#include "PosVendaTelevenda.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "PosVendaAlp.h"
#include "SqlTransaction.h"
#include "TeleVenda.h"
#include "uAlpAgenciaDevolucao.h"
#include "uConfSenhaDlg.h"

using alpModelo::TAlp;

// Named, not anonymous: the library is compiled in batches of files.
namespace posVendaTelevenda {

// The tele-sale as it is now; one that is not there refused.
TAlp pvtLerAlp(int Alp_Id, alpModelo::TLeitura Leitura = alpModelo::SemBloqueio)
{
    // An id of zero or less is not looked up; it goes to the same refusal as a missing tele-sale.
    // Pass Bloquear only inside an open transaction, since the row lock lasts no longer than that.
    const TAlp alp = Alp_Id > 0 ? alpModelo::LerAlp(DM->Connection, Alp_Id, Leitura) : TAlp();
    if (!alp.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    return alp;
}

// A question whose default answer is No.
bool pvtConfirmar(const QString& Mensagem)
{
    return MessageDlgDef(Mensagem, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

// The reason of the refund dialog and the password; nothing when either was cancelled.
std::optional<QString> pvtMotivoESenha()
{
    // An empty reason is still an answer here. Callers must test the optional itself, because only
    // nullopt means that a dialog was cancelled.
    TAlpDevolucao dialogo;
    if (!ExecutarAlpAgenciaDevolucao(dialogo))
        return std::nullopt;
    if (!ExecutarConfSenhaDlg(televenda::SConfirmarSenhaDevolucao))
        return std::nullopt;
    return dialogo.Motivo;
}

// True for any settlement of the tele-sale, including one left by an earlier payment. It therefore
// does not prove that the latest payment went through; ConcluirConfirmacao checks Confirmada as
// well for that reason.
bool pvtTemAcerto(SqlConnection& c, int Alp_Id)
{
    return !KyScalar(c, QStringLiteral("SELECT Id FROM AlpAcertoTEF WHERE ALP_Id = :ALP_Id LIMIT 1"),
                     {{"ALP_Id", Alp_Id}})
                .isNull();
}

// A code as the routine takes it: a whole number, or 0.
qint64 pvtCodigo(const Variant& Valor)
{
    // " 45 " gives 45, while NULL, "", "12A" and a number too large for 64 bits give 0. A negative
    // number passes through unchanged.
    bool ok = false;
    const qint64 n = Valor.isNull() ? 0 : Valor.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Judges the copy it is given, so its flags are only as fresh as the caller's read; the issued
// tickets are queried at the moment of the call. The partner check is left to the callers, which
// run it first.
void pvtVerificarDevolucaoLida(const TAlp& Alp)
{
    if (!Alp.Confirmada)
        RaiseError(televenda::SDevolucaoNaoConfirmada);
    if (Alp.Devolvida)
        RaiseError(televenda::SJaDevolvida);
    if (!PassagensEmitidasAlp(DM->Connection, Alp.Id)->IsEmpty())
        RaiseError(televenda::SPassagensVinculadas);
    if (Alp.ComContraPartida)
        RaiseError(televenda::SDevolucaoComContraPartida);
}

} // namespace posVendaTelevenda

using namespace posVendaTelevenda;

namespace televenda {

// ---- Confirmation

void VerificarConfirmacao(const TAlp& Alp)
{
    // This right works in reverse: holding it is what refuses the confirmation.
    if (DM->ActionList.Permitido(QStringLiteral("actBloquearTelevendaQBXTS")))
        RaiseError(SBloqueadoPDV);
    if (Alp.Devolvida)
        RaiseError(alpModelo::STelevendaDevolvida);
    if (Alp.Confirmada)
        RaiseError(alpModelo::STelevendaConfirmada);
    if (Alp.QtdItinerario == 0)
        RaiseError(SSemItinerario);
    // Only the tickets' total is held to the limit, not the cash or expense that TotalTelevenda
    // adds. With a limit of 500.00, a total of 500.00 passes and 500.01 is refused.
    const Currency limite = ValorLimite();
    if (Alp.TotalPassagens > limite)
        RaiseError(SLimiteConfirmacao + FormatCurr(QStringLiteral("#,##0.00##"), limite));
}

PagamentoTEF::TAcertoTelevenda ConcluirConfirmacao(SqlConnection& Conexao, int Alp_Id, bool ProgramaExecutado)
{
    // Declared outside the block so that the settlement outlives it. The block may run a second
    // time after a reconnection, and each run assigns it afresh.
    std::optional<PagamentoTEF::TAcertoTelevenda> acerto;
    // The program wrote on its own connection; the push may run twice.
    KyReconnectOnce(Conexao, [&] {
        // When the program did not run, no settlement is looked for, and the empty value leads
        // straight to the refusal below.
        acerto = ProgramaExecutado ? PagamentoTEF::LerAcertoTelevenda(Conexao, Alp_Id) : std::nullopt;
        // The program confirms the tele-sale with its settlement: a settlement alone may be an
        // earlier payment's, from before the support set the tele-sale back to pending.
        if (!acerto || !alpModelo::LerAlp(Conexao, Alp_Id).Confirmada)
            RaiseError(PagamentoTEF::SProblemaConfirmarTelevenda);
        alpModelo::EmpurrarValidade(Conexao, Alp_Id);
    });
    // Holds a value at this point, because the block above raises when the settlement is empty.
    return *acerto;
}

void MarcarConclusaoPendente(SqlConnection& Conexao, int Alp_Id, bool Pendente)
{
    // The statement sets a fixed value instead of switching the current one, so running it again
    // after a reconnection leaves the same result.
    KyReconnectOnce(Conexao, [&] {
        KyExecSQL(Conexao, QStringLiteral("UPDATE Alp SET ConclusaoPendente = :Pendente WHERE Id = :Id"),
                  {{"Pendente", Pendente ? 1 : 0}, {"Id", Alp_Id}});
    });
}

bool ConclusaoPendente(SqlConnection& Conexao, int Alp_Id)
{
    // The mark is set before the card program runs, so on its own it would also be true for a
    // payment that never confirmed the tele-sale. Both flags are needed before the remaining steps
    // may be resumed.
    return KyScalar(Conexao, QStringLiteral("SELECT Confirmada = 1 AND ConclusaoPendente = 1 FROM Alp WHERE Id = :Id"),
                    {{"Id", Alp_Id}})
               .toInt()
           == 1;
}

// ---- Counter-entry

bool ItinerarioPendente(SqlConnection& Conexao, int Alp_Id)
{
    // A line without its boarding row boards at its origin and alights at its destination. The
    // issued tickets are counted once each, by the codes of their own stretch.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT EXISTS(
            SELECT 1
              FROM (SELECT Origem.Codigo AS Origem, Destino.Codigo AS Destino, Embarque.Codigo AS Embarque,
                           Desembarque.Codigo AS Desembarque, SUM(AlpPassagem.Quantidade) AS Quantidade
                      FROM AlpPassagem
                      LEFT JOIN AlpPassagemRecurso ON AlpPassagemRecurso.AlpPassagem_Id = AlpPassagem.Id
                      LEFT JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
                      LEFT JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
                      LEFT JOIN Seccionamento AS Embarque
                             ON Embarque.Id = IFNULL(AlpPassagemRecurso.Seccionamento_Id_Embarque,
                                                     AlpPassagem.Seccionamento_Id_Origem)
                      LEFT JOIN Seccionamento AS Desembarque
                             ON Desembarque.Id = IFNULL(AlpPassagemRecurso.Seccionamento_Id_Desembarque,
                                                        AlpPassagem.Seccionamento_Id_Destino)
                     WHERE AlpPassagem.ALP_Id = :Alp_Id
                     GROUP BY Origem.Nome, Destino.Nome, Embarque.Nome, Desembarque.Nome,
                              Origem.Codigo, Destino.Codigo, Embarque.Codigo, Desembarque.Codigo) AS Trecho
             WHERE Trecho.Quantidade
                   - (SELECT COUNT(DISTINCT Bilhete.Id)
                        FROM AlpPassagem AS LinhaEmitida
                        JOIN AlpPassagemEmitida ON AlpPassagemEmitida.AlpPassagem_Id = LinhaEmitida.Id
                        JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemEmitida.MVDQA50_Id
                       WHERE LinhaEmitida.ALP_Id = :Alp_Id
                         AND Bilhete.CodOrig = Trecho.Origem
                         AND Bilhete.CodDes = Trecho.Destino
                         AND Bilhete.CodEmb = Trecho.Embarque
                         AND Bilhete.Desemb = Trecho.Desembarque) >= 1))"),
                    {{"Alp_Id", Alp_Id}})
               .toInt()
           != 0;
}

// GerarContraPartida runs this twice, once before its question and once through dados.Verificar,
// so a rule added here applies to both.
void VerificarContraPartida(const TAlp& Alp)
{
    if (Alp.Devolvida)
        RaiseError(alpModelo::STelevendaDevolvida);
    if (!Alp.Confirmada)
        RaiseError(SContraPartidaNaoConfirmada);
    if (Alp.ComContraPartida)
        RaiseError(SContraPartidaEmitida);
    // The other checks read fields of Alp; this one queries the lines and tickets. A stretch sold
    // for 3 tickets with 2 issued leaves 3 - 2 = 1 and is pending; with 3 issued it leaves 0 and
    // is not.
    if (ItinerarioPendente(DM->Connection, Alp.Id))
        RaiseError(SItinerariosPendentes);
}

bool GerarContraPartida(int Alp_Id)
{
    // Checked before the question, so that the user is not asked about something that would be
    // refused.
    VerificarContraPartida(pvtLerAlp(Alp_Id));
    if (!pvtConfirmar(SDesejaContraPartida))
        return false;
    // No pre-printed form: a tele-sale's counter-entry is always the system's.
    TContraPartidaAlpDados dados;
    dados.Informatizada = true;
    // Handed over as a function so that the write can repeat the checks on the tele-sale it reads
    // itself. The copy read above may be out of date once the question has been answered.
    dados.Verificar = [](const TAlp& alp) { VerificarContraPartida(alp); };
    GravarContraPartidaAlp(Alp_Id, dados);
    InfoMsg(SContraPartidaEfetuada);
    return true;
}

bool ExcluirContraPartida(int Alp_Id)
{
    // A false answer ends the flow before the question, with no message from here.
    if (!VerificarExclusaoContraPartidaAlp(pvtLerAlp(Alp_Id)))
        return false;
    if (!pvtConfirmar(SDesejaExcluirContraPartida))
        return false;
    ApagarContraPartidaAlp(Alp_Id);
    return true;
}

// ---- Refunds

void VerificarDevolucao(const TAlp& Alp)
{
    // For a caller that already holds the tele-sale, such as the later refund with its locked
    // copy. The overload by id reads it first.
    DM->validarAgenciaParceira();
    pvtVerificarDevolucaoLida(Alp);
}

void VerificarDevolucao(int Alp_Id)
{
    // The section first, then the tele-sale as it is now.
    DM->validarAgenciaParceira();
    pvtVerificarDevolucaoLida(pvtLerAlp(Alp_Id));
}

void VerificarDevolucaoPosterior(const TAlp& Alp)
{
    // A sale without a date is refused too. Only the dates are compared: a sale made at 23:50 can
    // be refunded this way at 00:10 the next day, while one made at 08:00 is refused until
    // midnight.
    if (Alp.DataOperacao.isZero() || Alp.DataOperacao.datePart() >= TDateTime::now().datePart())
        RaiseError(SDevolucaoPosteriorRecusada);
}

bool DevolverCartao(int Alp_Id)
{
    VerificarDevolucao(Alp_Id);
    if (!pvtConfirmar(SChamarProgramaCartao))
        return false;
    const std::optional<QString> motivo = pvtMotivoESenha();
    if (!motivo)
        return false;
    // The dialogs may have stayed open for a while, and meanwhile another user may have refunded
    // the tele-sale or linked a ticket to it. This is the last check before the card program,
    // whose refund no later step here takes back.
    VerificarDevolucao(Alp_Id);
    // No transaction is held while the program runs: it writes the refund on its own connection.
    PagamentoTEF::DevolverTelevenda(DM->Connection, PagamentoTEF::TDevolucaoTelevenda::DaSessao(Alp_Id, *motivo));
    // The value read is dropped. The read is there to reopen a connection lost while the program
    // ran, and it raises if the tele-sale is gone.
    KyReconnectOnce(DM->Connection, [&] { pvtLerAlp(Alp_Id); });
    InfoMsg(SDevolucaoEfetuada);
    // The refund is already done at this point, so an error while printing does not undo it; the
    // caller gets the exception instead of true.
    KyReconnectOnce(DM->Connection, [&] { ImprimirDevolucao(Alp_Id); });
    return true;
}

// The newest settlement decides, then the newest receipt. A settlement code such as "AB12" becomes
// 0 and so falls through to the receipt, just like a tele-sale without a settlement.
qint64 CodigoRecebimento(SqlConnection& Conexao, int Alp_Id)
{
    const qint64 acerto = pvtCodigo(KyScalar(Conexao, QStringLiteral(R"(
        SELECT AcertoTEF.Codigo
          FROM AlpAcertoTEF
          JOIN AcertoTEF ON AcertoTEF.Id = AlpAcertoTEF.AcertoTEF_Id
         WHERE AlpAcertoTEF.ALP_Id = :ALP_Id
         ORDER BY AlpAcertoTEF.Id DESC
         LIMIT 1)"),
                                             {{"ALP_Id", Alp_Id}}));
    if (acerto > 0)
        return acerto;
    return pvtCodigo(KyScalar(Conexao, QStringLiteral(R"(
        SELECT CodigoRecebimento
          FROM AlpRecebimento
         WHERE ALP_Id = :ALP_Id
         ORDER BY Id DESC
         LIMIT 1)"),
                              {{"ALP_Id", Alp_Id}}));
}

// The refund's statements, inside the transaction of its caller.
static void gravarDevolucaoPosterior(SqlConnection& c, int Alp_Id, const QString& Motivo)
{
    // Read with the lock before anything else, so that the checks below judge a row that no other
    // writer can change until the transaction ends. They get this copy and do not read the
    // tele-sale again.
    const TAlp alp = pvtLerAlp(Alp_Id, alpModelo::Bloquear);
    VerificarDevolucao(alp);
    VerificarDevolucaoPosterior(alp);
    // The tele-sale's issuing agency provides only the local clock used for the operation and
    // record dates. The section, user and employee sent below are those of the session.
    const TDateTime local = KyScalar(c, QStringLiteral("SELECT Func_HoraLocalSecc(:Id, CURRENT_TIMESTAMP)"),
                                     {{"Id", alp.AgenciaEmitente_Id}})
                                .toDateTime();
    // The tele-sale's id goes along, so that a receipt code shared with another tele-sale's
    // settlement can never refund that one.
    KyExecSQL(c, QStringLiteral(R"(
        CALL Proc_AlpTelevenda_Devolucao(:CodigoRecebimento, :Usuario_Id, :Pessoa_Id_agenteEmitente,
                                         :Seccionamento_Id_AgenciaEmitente, :DataOperacao, :DataRegistro,
                                         :HoraRegistro, :Obs, :Alp_Id, NULL))"),
              {{"CodigoRecebimento", CodigoRecebimento(c, Alp_Id)},
               {"Usuario_Id", QString::number(GetSession().GetAsInteger("Usuario_Id"))},
               {"Pessoa_Id_agenteEmitente", QString::number(GetSession().GetAsInteger("Funcionario_Id"))},
               {"Seccionamento_Id_AgenciaEmitente", QString::number(GetSession().GetAsInteger("Seccionamento_Id"))},
               {"DataOperacao", local.datePart(), ftDate},
               {"DataRegistro", local.datePart(), ftDate},
               {"HoraRegistro", local.timePart(), ftTime},
               {"Obs", Motivo},
               {"Alp_Id", Alp_Id}});
    // The routine reports its result in a table with its own name, read here on the same
    // connection. Raising at this point keeps the transaction from being committed.
    if (KyScalar(c, QStringLiteral("SELECT Mensagem FROM Proc_AlpTelevenda_Devolucao")).isNull())
        RaiseError(PagamentoTEF::SProblemaDevolverTelevenda);
}

void GravarDevolucaoPosterior(int Alp_Id, const QString& Motivo)
{
    // Of the two functions passed below, the first does the whole write and the second tells
    // whether it is already stored. The second is what keeps a commit with a lost answer from
    // being reported as a failure or written twice.
    SqlConnection& c = DM->Connection;
    // A refund whose COMMIT lost only its answer is there: its refund row, read back, says so.
    KyWriteConfirmingCommit(
        c, [&] { gravarDevolucaoPosterior(c, Alp_Id, Motivo); },
        [&] {
            return !KyScalar(c, QStringLiteral("SELECT Id FROM AlpDevolucao WHERE ALP_Id = :ALP_Id LIMIT 1"),
                             {{"ALP_Id", Alp_Id}})
                        .isNull();
        });
}

bool DevolverPosterior(int Alp_Id)
{
    // Each call reads the tele-sale again, so the second run sees what changed while the dialogs
    // were open.
    const auto verificar = [Alp_Id] {
        DM->validarAgenciaParceira();
        const TAlp alp = pvtLerAlp(Alp_Id);
        pvtVerificarDevolucaoLida(alp);
        VerificarDevolucaoPosterior(alp);
    };
    verificar();
    if (!pvtConfirmar(SDesejaDevolucaoPosterior))
        return false;
    const std::optional<QString> motivo = pvtMotivoESenha();
    if (!motivo)
        return false;
    // Spares the user a late refusal where possible, but it holds no lock. The deciding check is
    // the one gravarDevolucaoPosterior makes inside its transaction.
    verificar();
    GravarDevolucaoPosterior(Alp_Id, *motivo);
    InfoMsg(SDevolucaoEfetuada);
    return true;
}

// ---- Support toggle

Currency TotalTelevenda(const TAlp& Alp)
{
    // Cash of 10.00, tickets of 120.00 and an expense of 5.00 give 135.00. The support toggle
    // refuses to confirm a tele-sale whose total is zero.
    return Alp.ValorDinheiro + Alp.TotalPassagens + Alp.ValorDespesa;
}

void GravarVoltarPendente(int Alp_Id)
{
    // The same write as the agency voucher's: a tele-sale is never a requisitioned voucher.
    GravarVoltarPendenteAlp(Alp_Id);
}

void GravarVoltarConfirmada(int Alp_Id)
{
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    const TAlp alp = pvtLerAlp(Alp_Id, alpModelo::Bloquear);
    // Someone else may have confirmed it since the question was asked. The wanted state is already
    // there, so this leaves without a commit or an error, and the caller still shows its success
    // box.
    if (alp.Confirmada)
        return;
    // An earlier payment's settlement is enough here, since the toggle also restores a tele-sale
    // that support had set back to pending.
    if (!pvtTemAcerto(c, Alp_Id))
        RaiseError(SSemRecebimento);
    if (TotalTelevenda(alp) == Currency())
        RaiseError(SConfirmarEmFechamento);
    AtualizarColunaAuditada(c, QStringLiteral("Alp"), Alp_Id, QStringLiteral("Confirmada"), ftInteger, 1);
    tx.commit();
}

// The state read here chooses the direction: a confirmed tele-sale goes back to pending and a
// pending one to confirmed. False means only that the user said No; a refusal raises.
bool VoltarPendenteConfirmar(int Alp_Id)
{
    const TAlp alp = pvtLerAlp(Alp_Id);
    if (alp.Confirmada) {
        if (alp.NoCaixa())
            RaiseError(SNoCaixa);
        if (!pvtConfirmar(SSuportePendente))
            return false;
        GravarVoltarPendente(Alp_Id);
    } else {
        // The same refusals as in GravarVoltarConfirmada, made early so that the question is not
        // asked in vain. The write repeats them under the lock, so a change to one place belongs
        // in the other too.
        if (!pvtTemAcerto(DM->Connection, Alp_Id))
            RaiseError(SSemRecebimento);
        if (TotalTelevenda(alp) == Currency())
            RaiseError(SConfirmarEmFechamento);
        if (!pvtConfirmar(SSuporteConfirmada))
            return false;
        GravarVoltarConfirmada(Alp_Id);
    }
    InfoMsg(SOperacaoConcluida);
    return true;
}

// ---- Validity extension

bool ProrrogarValidade(int Alp_Id)
{
    // The whole flow belongs to ProrrogarValidadeAlp; only the question and the refusal of a
    // tele-sale not yet expired are replaced by the tele-sale's own texts.
    return ProrrogarValidadeAlp(Alp_Id, {.Confirmar = SConfirmarProrrogacao, .NaoVencida = SNaoVencida});
}

} // namespace televenda
