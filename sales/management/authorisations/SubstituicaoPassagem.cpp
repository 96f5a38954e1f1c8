/*
 * Records that one ticket replaces another, and undoes it, by changing the ticket's situation and
 * linking the matching PassagemTemp rows. The two Verificar functions are separate checks that
 * GravarSubstituicao does not call, so a caller runs them beforehand. Every change of situation
 * goes through AlterarSituacaoPassagem, which writes a history entry with the old and new values
 * next to the update. Tickets are identified throughout by the four parts of TBilheteSubstituicao.
 */
#include "SubstituicaoPassagem.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "HistoricoPassagem.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

namespace substituicaoPassagem {

const QString SNaoEncontrada = QStringLiteral("Passagem não encontrada ou indisponível no sistema.\r"
                                              "Empresa: %s\rModelo: %s\rSérie: %s\rBilhete: %s");

TChavePassagem chave(const TBilheteSubstituicao& B)
{
    return TChavePassagem::De(B.Empresa, B.Modelo, B.Serie, B.Bilhete);
}

// Being noreturn, this relies on RaiseErrorFmt throwing. The order of the values must match the
// four %s of SNaoEncontrada.
[[noreturn]] void naoEncontrada(const TBilheteSubstituicao& B)
{
    RaiseErrorFmt(SNaoEncontrada, {B.Empresa, B.Modelo, B.Serie, B.Bilhete});
}

} // namespace substituicaoPassagem

// Brings the typed parts into one form, so that the same ticket entered with extra spaces around
// its model or series still compares equal and finds the same row.
TBilheteSubstituicao TBilheteSubstituicao::De(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                              const QString& Bilhete)
{
    return {ChavePassagemEmpresa(Empresa), Modelo.trimmed(), Serie.trimmed(), ChavePassagemBilhete(Bilhete)};
}

void VerificarPassagensDiferentes(const TBilheteSubstituicao& Substituida, const TBilheteSubstituicao& Substituta)
{
    if (Substituida == Substituta)
        RaiseError(QStringLiteral("As passagens não podem ser iguais."));
}

void VerificarPassagemSubstituicao(SqlConnection& Conexao, const TBilheteSubstituicao& Bilhete)
{
    using namespace substituicaoPassagem;
    // An invoice item reaches the ticket through the requisition: FaturaItem and PassagemTemp
    // share Requisicao_Id, and PassagemTemp carries the four key parts. Only an invoice with
    // status 'Aprovada' blocks the ticket. The ticket's own situation is not tested here.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Passagem.Id,
               EXISTS (SELECT 1
                         FROM Fatura
                         JOIN FaturaItem ON FaturaItem.Fatura_Id = Fatura.Id
                         JOIN PassagemTemp ON PassagemTemp.Requisicao_Id = FaturaItem.Requisicao_Id
                        WHERE Fatura.StatusFatura = 'Aprovada'
                          AND PassagemTemp.A50Codigo = Passagem.Codigo AND PassagemTemp.A50cModelo = Passagem.Modelo
                          AND PassagemTemp.A50cSerie = Passagem.Serie
                          AND PassagemTemp.A50cBilhete = Passagem.Bilhete) AS Faturada
          FROM RoDaz.MVDQA50 AS Passagem
         WHERE Passagem.Codigo = :Codigo AND Passagem.Modelo = :Modelo AND Passagem.Serie = :Serie
           AND Passagem.Bilhete = :Bilhete
         LIMIT 1)"),
                         chave(Bilhete).Binds());
    if (q->IsEmpty())
        naoEncontrada(Bilhete);
    if (q->FieldByName(QStringLiteral("Faturada")).AsInteger() != 0)
        RaiseErrorFmt(
            QStringLiteral("Passagem requisitada já faturada.\rEmpresa : %s, Modelo: %s, Série: %s, Bilhete: %s"),
            {Bilhete.Empresa, Bilhete.Modelo, Bilhete.Serie, Bilhete.Bilhete});
}

void AlterarSituacaoPassagem(SqlConnection& Conexao, const TBilheteSubstituicao& Bilhete, const QString& Situacao)
{
    using namespace substituicaoPassagem;
    SqlTransaction tx(Conexao);
    // The row lock keeps SitBilh from changing between this read and the update, so the old value
    // in the history is the one really replaced. NOW() takes the time from the database server,
    // not from the workstation.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Id, SitBilh, NOW() AS Agora FROM RoDaz.MVDQA50"
                                        " WHERE Codigo = :Codigo AND Modelo = :Modelo AND Serie = :Serie"
                                        " AND Bilhete = :Bilhete LIMIT 1 FOR UPDATE"),
                         chave(Bilhete).Binds());
    if (q->IsEmpty())
        naoEncontrada(Bilhete);
    const int id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    const TKySession& s = GetSession();
    const QString quebra = QStringLiteral("\r\n");
    // The entry is the standard history text, an empty line, then the old and the new situation on
    // separate lines, for example N and then S.
    const QString texto =
        THistoricoPassagem(QStringLiteral("Substituição de passagem"), s.GetAsString("Seccionamento_Codigo"),
                           s.GetAsString("Seccionamento_Nome"), s.GetAsString("Usuario_Login"),
                           s.GetAsString("Usuario_Nome"), q->FieldByName(QStringLiteral("Agora")).AsDateTime())
            .Texto()
        + quebra + quebra + THistoricoPassagem::Rotulo(QStringLiteral("Sit. anterior"))
        + q->FieldByName(QStringLiteral("SitBilh")).AsString() + quebra
        + THistoricoPassagem::Rotulo(QStringLiteral("Nova situação")) + Situacao;
    DM->GravarHistoricoPassagem(id, texto);
    // The update goes by the Id read above, so it changes the very row that was locked.
    KyExecSQL(Conexao, QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = :SitBilh WHERE Id = :Id"),
              {{"SitBilh", Situacao}, {"Id", id}});
    tx.commit();
}

void VincularPassagemTemp(SqlConnection& Conexao, const TBilheteSubstituicao& Substituida,
                          const TBilheteSubstituicao& Substituta)
{
    using namespace substituicaoPassagem;
    const QString primeira = QStringLiteral(
        "SELECT MIN(Id) FROM PassagemTemp WHERE A50Codigo = :Codigo AND A50cModelo = :Modelo AND A50cSerie = :Serie"
        " AND A50cBilhete = :Bilhete");
    // MIN over no rows gives NULL, which is how a ticket without PassagemTemp rows is recognised.
    // If either ticket has none, nothing is written for the other one.
    const Variant origem = KyScalar(Conexao, primeira, chave(Substituida).Binds());
    const Variant destino = KyScalar(Conexao, primeira, chave(Substituta).Binds());
    if (origem.isNull() || destino.isNull())
        return;
    const QString onde = QStringLiteral(
        " WHERE A50Codigo = :Codigo AND A50cModelo = :Modelo AND A50cSerie = :Serie AND A50cBilhete = :Bilhete");
    // All rows of the replaced ticket are marked, but the link points to its lowest Id. With rows
    // 40 and 41 replaced by row 57, both 40 and 41 get Situacao '4' and 57 gets
    // PassagemTemp_Id_Origem 40.
    KyExecSQL(Conexao, QStringLiteral("UPDATE PassagemTemp SET Situacao = '4'") + onde, chave(Substituida).Binds());
    SqlBinds binds = chave(Substituta).Binds();
    binds.push_back({"Origem", origem});
    KyExecSQL(Conexao, QStringLiteral("UPDATE PassagemTemp SET PassagemTemp_Id_Origem = :Origem") + onde, binds);
}

void GravarSubstituicao(SqlConnection& Conexao, const TBilheteSubstituicao& Substituida,
                        const TBilheteSubstituicao& Substituta, const std::optional<TBilheteSubstituicao>& Anterior)
{
    SqlTransaction tx(Conexao);
    // When an edit moves the substitution from ticket A to ticket B, A returns to N before B
    // becomes S. Without Anterior, or when it equals Substituta, there is nothing to restore;
    // resetting it would only add needless history.
    if (Anterior && !(*Anterior == Substituta))
        AlterarSituacaoPassagem(Conexao, *Anterior, QStringLiteral("N"));
    AlterarSituacaoPassagem(Conexao, Substituta, QStringLiteral("S"));
    VincularPassagemTemp(Conexao, Substituida, Substituta);
    tx.commit();
}

void ExcluirSubstituicao(SqlConnection& Conexao, const TBilheteSubstituicao& Substituta)
{
    // Going through AlterarSituacaoPassagem gives the removal its own history entry, and a ticket
    // that no longer exists raises an error.
    AlterarSituacaoPassagem(Conexao, Substituta, QStringLiteral("N"));
}
