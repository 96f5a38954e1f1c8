/*
 * Supplies the dynamic pricing rule's entry for the shared rule life cycle: its table names, its
 * messages and two hooks around confirmation. The first hook may refuse the confirmation, the
 * second clears leftover rows. Both ask modoPoltrona for the rule's mode, which is read from the
 * database through the connection they are given and not from the form's fields.
 */
#include "Precificacao.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

// The extern declaration in the included header gives this const external linkage; without it the
// form could not link to it.
const QString SMsgPrecificacaoRegraExcecao =
    QStringLiteral("Não é possível na mesma precificação ter Regra e Exceção!");

namespace precificacao {

// Only a stored 1 means seat mode; 0 or another number counts as occupancy mode.
bool modoPoltrona(SqlConnection& c, int id)
{
    return KyScalar(c, QStringLiteral("SELECT PermitirPrecificacaoPoltrona FROM Precificacao WHERE Id = :Id"),
                    {{"Id", id}})
               .toInt()
           == 1;
}

} // namespace precificacao

const TVariacaoRegra& VariacaoPrecificacao()
{
    // Built on the first call and shared afterwards, so the reference stays valid for callers that
    // keep it.
    static const TVariacaoRegra v{
        .TabelaRegra = "Precificacao",
        .TabelaSituacao = "PrecificacaoSituacao",
        .ColunaRegra = "Precificacao_Id",
        .FrequenciaVenda = "PrecificacaoFrequencia",
        .FrequenciaViagem = "PrecificacaoFrequenciaViagem",
        .MsgSemFrequencia = "Falta informar a frequência da precificação e respectiva vigência.",
        .PerguntaConfirmar =
            "Esta operação confirma a Precificação, tornando-o disponível para venda de passagem conforme a "
            "frequência estabelecida. Após a confirmação as regras para esta Precificação serão bloqueadas contra "
            "alterações.\r\rDeseja confirmar este Precificação agora?",
        // The period lists' "Cancelar" does nothing here.
        .CancelarVigencia = false,
        .Listas = {"PrecificacaoLinha", "PrecificacaoHorario", "PrecificacaoItinerario", "PrecificacaoCategoria",
                   "PrecificacaoViagem", "PrecificacaoPoltrona", "PrecificacaoAgencia", "PrecificacaoFuncionario",
                   "PrecificacaoAproveitamento", "PrecificacaoAproveitamentoSeccionamento"},
        .VerificarConfirmacao =
            [](SqlConnection& c, int id) {
                // The count is queried only in seat mode. No category (0) or two (2) both differ
                // from 1, so either refuses the confirmation.
                if (precificacao::modoPoltrona(c, id)
                    && KyScalar(
                           c, QStringLiteral("SELECT COUNT(*) FROM PrecificacaoCategoria WHERE Precificacao_Id = :Id"),
                           {{"Id", id}})
                               .toInt()
                           != 1)
                    RaiseError(QStringLiteral(
                        "Para a precificação por poltrona, é obrigatório informar apenas uma categoria."));
            },
        // The list the mode does not use goes in the confirmation's transaction, with the flag.
        .DepoisConfirmar =
            [](SqlConnection& c, int id) {
                // Exactly one DELETE runs, limited to this rule's Id, so other rules keep their
                // rows.
                KyExecSQL(c,
                          precificacao::modoPoltrona(c, id)
                              ? QStringLiteral("DELETE FROM PrecificacaoAproveitamento WHERE Precificacao_Id = :Id")
                              : QStringLiteral("DELETE FROM PrecificacaoPoltrona WHERE Precificacao_Id = :Id"),
                          {{"Id", id}});
            },
    };
    return v;
}
