/*
 * Grants three kinds of authorisation on a sold ticket through one shared read and one shared
 * insert, with the differences between the kinds kept as data in Definicoes.
 * LerPassagemAutorizacao finds the ticket and refuses it early; GravarAutorizacaoPassagem writes
 * the grant for the ticket Id its caller passes in. Both take the table, key column and refusal
 * text from DefinicaoAutorizacao. The read takes no lock, so the insert must still expect a grant
 * made in between and recognises it by the duplicate key error.
 */
#include "AutorizacoesPassagem.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "Variant.h"

namespace autorizacoesPassagem {

// clang-format off
const TDefinicaoAutorizacao Definicoes[] = {
    {.Tabela = "SubstituicaoIsencao", .ColunaPassagem = "MVDQA50_Id",
     .Caption = "Autorização de substituição/remarcação de passagem",
     .SubtituloPrincipal = "Informe os parâmetros solicitados e clique em Avançar para autorizar a isenção de "
                           "substituição de passagem.",
     .SubtituloAutorizacao = "Confira os dados da passagem e clique em Concluir para finalizar a isenção.",
     .MsgExistente = "Já existe um registro de isenção de substituição para esta passagem!",
     .Confirmacao = "Esta operação confirma a autorização de substituição/remarcação\r",
     .ConfirmacaoFim = "\rDeseja confirmar a operação agora?",
     .RecusaReserva = true, .SoTransferiveis = false, .MostraEmitida = false},
    {.Tabela = "TrocaTitularAutorizacao", .ColunaPassagem = "MVDQA50_Id",
     .Caption = "Autorização para troca de titular de passagem",
     .SubtituloPrincipal = "Informe os parâmetros solicitados e clique em Avançar para autorizar a troca de titular "
                           "de passagem.",
     .SubtituloAutorizacao = "Confira os dados da passagem e clique em Concluir para finalizar a isenção.",
     .MsgExistente = "Já existe um registro de autorização para troca de titular para esta passagem!",
     .Confirmacao = "Esta operação confirma a autorização para troca de titular da passagem\rtornando-a disponível "
                    "para a operação.\r\rDeseja confirmar a autorização para troca de titular da passagem agora?",
     .ConfirmacaoFim = "",
     .RecusaReserva = false, .SoTransferiveis = true, .MostraEmitida = true},
    {.Tabela = "AutorizacaoSubstituicao", .ColunaPassagem = "Passagem_Id",
     .Caption = "Autorização para substituir/remarcar passagem",
     .SubtituloPrincipal = "Informe os parâmetros solicitados e clique em Avançar para autorizar a substituição ou "
                           "remarcação de passagem.",
     .SubtituloAutorizacao = "Confira os dados da passagem e clique em Concluir para efetivar a autorização.",
     .MsgExistente = "Já existe um registro de autorização de substituição/remarcação para esta passagem!",
     .Confirmacao = "Esta operação confirma a autorização para substituição ou remarcação da passagem\rtornando-a "
                    "disponível para a operação.\r\rDeseja confirmar a autorização para substituição ou remarcação "
                    "da passagem agora?",
     .ConfirmacaoFim = "",
     .RecusaReserva = false, .SoTransferiveis = false, .MostraEmitida = true},
};
// clang-format on

// Ticket types a holder change never applies to.
const char* const TiposSemTrocaTitular =
    "'04', '05', '06', '08', '09', '13', '16', '17', '18', '22', '23', '24', '25', '26', '27'";

} // namespace autorizacoesPassagem

// The enum value is the array index, so Definicoes must keep the order of TTipoAutorizacao:
// TrocaTitular is 1 and gets the TrocaTitularAutorizacao entry. A new kind needs its entry at the
// same position before it is used here. The reference points into a constant array and stays valid
// for the whole run.
const TDefinicaoAutorizacao& DefinicaoAutorizacao(TTipoAutorizacao Tipo)
{
    return autorizacoesPassagem::Definicoes[static_cast<int>(Tipo)];
}

QStringList TextosOpcoesIsencao(const TOpcoesIsencao& Opcoes)
{
    // With Multa and Trecho set and Diferenca clear, the list holds two lines, the fine first and
    // the stretch second.
    QStringList l;
    if (Opcoes.Multa)
        l << QStringLiteral("Permissão para isentar a cobrança da multa de 20% na remarcação!");
    if (Opcoes.Diferenca)
        l << QStringLiteral("Permissão para isentar a diferença de trecho na substituição/remarcação");
    if (Opcoes.Trecho)
        l << QStringLiteral("Permissão para troca de trecho no itinerário da substituição");
    return l;
}

std::unique_ptr<TKyZReadOnlyQuery> LerPassagemAutorizacao(SqlConnection& Conexao, TTipoAutorizacao Tipo,
                                                          const TChavePassagem& Chave)
{
    using namespace autorizacoesPassagem;
    const TDefinicaoAutorizacao& d = DefinicaoAutorizacao(Tipo);
    // Table and column names cannot be bound as parameters, so they are put into the SQL as text;
    // both come from Definicoes, not from user input.
    const QString tabela = QString::fromLatin1(d.Tabela);
    const QString coluna = QString::fromLatin1(d.ColunaPassagem);
    const QString emitida = d.MostraEmitida ? QStringLiteral(" WHEN 'E' THEN 'Emitida'") : QString();
    // The excluded types are added as ready-quoted SQL, and only for a kind with SoTransferiveis;
    // the others get an empty text and no filter. A ticket whose TipoBilh is NULL drops out as
    // well, since NULL NOT IN (...) is not true in SQL.
    const QString tipos = d.SoTransferiveis ? QStringLiteral(" AND MVDQA50.TipoBilh NOT IN (")
                                                  + QLatin1String(TiposSemTrocaTitular) + QLatin1Char(')')
                                            : QString();
    // The four texts fill %1 to %4 in a single arg call, and a repeated marker is replaced
    // everywhere it stands. For TrocaTitular the JaExiste test becomes EXISTS (SELECT 1 FROM
    // TrocaTitularAutorizacao WHERE TrocaTitularAutorizacao.MVDQA50_Id = MVDQA50.Id). The left
    // joins keep the ticket even when a section, line or type code has no match.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT MVDQA50.Id,
               CONCAT(COALESCE(MVDQA50.CodOrig, ''), ' - ', COALESCE(Orig.Nome, '')) AS Origem,
               CONCAT(COALESCE(MVDQA50.CodDes, ''), ' - ', COALESCE(Des.Nome, '')) AS Destino,
               CONCAT(COALESCE(MVDQA50.CodEmb, ''), ' - ', COALESCE(Emb.Nome, '')) AS Embarque,
               CONCAT(COALESCE(MVDQA50.Desemb, ''), ' - ', COALESCE(Desemb.Nome, '')) AS Desembarque,
               MVDQA50.NomePass AS Passageiro_Nome, MVDQA50.Fone AS Passageiro_Telefone,
               MVDQA50.CodAgExt AS Agencia_Codigo,
               CONCAT(COALESCE(MVDQA50.CodAgExt, ''), ' - ', COALESCE(Ag.Nome, '')) AS Agencia,
               MVDQA50.Poltrona,
               CASE MVDQA50.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN 'Devolvida'
                    WHEN 'S' THEN 'Substituída'%1 ELSE MVDQA50.SitBilh END AS Situacao,
               CONCAT(COALESCE(MVDQA50.CodLin, ''), ' - ', COALESCE(LinOrig.Nome, '?'), ' x ', COALESCE(LinDes.Nome, '?')) AS Linha,
               MVDQA50.TipoBilh,
               COALESCE(TipoBilhete.Intransferivel, 0) AS Intransferivel,
               EXISTS (SELECT 1 FROM %2 WHERE %2.%3 = MVDQA50.Id) AS JaExiste
          FROM RoDaz.MVDQA50
          LEFT JOIN Seccionamento Orig ON Orig.Codigo = MVDQA50.CodOrig
          LEFT JOIN Seccionamento Des ON Des.Codigo = MVDQA50.CodDes
          LEFT JOIN Seccionamento Emb ON Emb.Codigo = MVDQA50.CodEmb
          LEFT JOIN Seccionamento Desemb ON Desemb.Codigo = MVDQA50.Desemb
          LEFT JOIN Seccionamento Ag ON Ag.Codigo = MVDQA50.CodAgExt
          LEFT JOIN Linha ON Linha.Codigo = MVDQA50.CodLin
          LEFT JOIN Seccionamento LinOrig ON LinOrig.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento LinDes ON LinDes.Id = Linha.SeccionamentoDestino_Id
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = MVDQA50.TipoBilh
         WHERE MVDQA50.Codigo = :Codigo AND MVDQA50.Modelo = :Modelo AND MVDQA50.Serie = :Serie
           AND MVDQA50.Bilhete = :Bilhete AND MVDQA50.SitBilh = 'N'%4
         LIMIT 1)")
                             .arg(emitida, tabela, coluna, tipos),
                         Chave.Binds());
    // A wrong key, a ticket no longer normal and an excluded type all end here with the same
    // message, because each is filtered out in the WHERE.
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // A ticket type without a TipoBilhete row counts as transferable, because the query turns its
    // missing flag into 0.
    if (d.SoTransferiveis && q->FieldByName(QStringLiteral("Intransferivel")).AsInteger() == 1)
        RaiseError(QStringLiteral("Não é possível gerar autorização. Tipo de bilhete intransferível!"));
    // This refuses an existing grant before the user goes further. It does not replace the
    // duplicate key handling in GravarAutorizacaoPassagem, which covers a grant written after this
    // read.
    if (q->FieldByName(QStringLiteral("JaExiste")).AsInteger() != 0)
        RaiseError(QString::fromUtf8(d.MsgExistente));
    // The caller owns the open query, which holds exactly one row at this point.
    return q;
}

void GravarAutorizacaoPassagem(SqlConnection& Conexao, const TAutorizacaoPassagem& A)
{
    const TDefinicaoAutorizacao& d = DefinicaoAutorizacao(A.Tipo);
    // Only the exemption table receives the three option columns; for the other kinds whatever
    // stands in Opcoes is ignored.
    const bool isencao = A.Tipo == TTipoAutorizacao::SubstituicaoIsencao;
    // The column list and the value list below must stay in the same order, since the INSERT pairs
    // them by position. The ticket column changes with the kind, MVDQA50_Id or Passagem_Id, while
    // its placeholder is :Passagem_Id for every kind.
    const QString colunas = QStringLiteral("Seccionamento_Id, %1, Usuario_Id, Motivo%2")
                                .arg(QLatin1String(d.ColunaPassagem),
                                     isencao ? QStringLiteral(", eMulta, eDiferenca, eTrecho") : QString());
    const QString valores = QStringLiteral(":Seccionamento_Id, :Passagem_Id, :Usuario_Id, :Motivo%1")
                                .arg(isencao ? QStringLiteral(", :eMulta, :eDiferenca, :eTrecho") : QString());
    // A user Id of 0 or less means no user is known and is stored as NULL instead of as a number
    // that matches nobody.
    SqlBinds binds{{"Seccionamento_Id", A.Agencia_Id},
                   {"Passagem_Id", A.MVDQA50_Id},
                   {"Usuario_Id", A.Usuario_Id > 0 ? Variant(A.Usuario_Id) : Variant::null()},
                   {"Motivo", A.Motivo}};
    // These binds are added under the same condition as their placeholders above, so that
    // statement and binds match for each kind. The flags are stored as 1 or 0.
    if (isencao)
        binds.insert(binds.end(), {{"eMulta", A.Opcoes.Multa ? 1 : 0},
                                   {"eDiferenca", A.Opcoes.Diferenca ? 1 : 0},
                                   {"eTrecho", A.Opcoes.Trecho ? 1 : 0}});
    // The commit is reached only after the insert succeeded; both ways out of the catch block
    // leave the function before it.
    SqlTransaction tx(Conexao);
    try {
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(d.Tabela), colunas, valores),
                  binds);
    } catch (const ESqlError& e) {
        // The key of the ticket: another workstation granted it since the ticket was read.
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseError(QString::fromUtf8(d.MsgExistente));
        // Only the duplicate key has a meaning of its own here; every other database error goes on
        // to the caller unchanged.
        throw;
    }
    tx.commit();
}
