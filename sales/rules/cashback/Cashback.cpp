/*
 * Holds the cashback data and value rule that need no form: the descriptor that adapts the shared
 * rule life cycle to the cashback tables, and the check run on the value before saving.
 */
#include "Cashback.h"

#include "Field.h"
#include "KyMessages.h"

const char* const STabelaCashbackAgencia = "CashbackAgencia";

const TVariacaoRegra& VariacaoCashback()
{
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    // A new scope list must be added to Listas as well as to the form.
    static const TVariacaoRegra v{
        .TabelaRegra = "Cashback",
        .TabelaSituacao = "CashbackSituacao",
        .ColunaRegra = "Cashback_Id",
        .FrequenciaVenda = "CashbackFrequenciaVenda",
        .FrequenciaViagem = "CashbackFrequenciaViagem",
        .MsgSemFrequencia = "Falta informar a frequência do cashback e respectiva vigência.",
        .PerguntaConfirmar =
            "Esta operação confirma o cashback, tornando-o disponível para venda de passagem conforme a frequência "
            "estabelecida. Após a confirmação as regras para este cashback serão bloqueadas contra alterações.\r\r"
            "Deseja confirmar este cashback agora?",
        .CancelarVigencia = true,
        .Listas = {"CashbackLinha", "CashbackCategoria", "CashbackHorario", "CashbackViagem", "CashbackItinerario",
                   "CashbackAgencia"},
    };
    return v;
}

Currency TruncarValorCashback(Currency Valor)
{
    // Four decimals held: the fourth is dropped toward zero.
    return Currency::fromRaw(Valor.raw() / 10 * 10);
}

void VerificarValorCashback(Field& Valor)
{
    if (Valor.IsNull())
        return;
    // Cut before the limits are tested: 100.0009 becomes 100.000 and passes, while 100.0010 is
    // refused. A refused field already holds the cut value.
    const Currency cortado = TruncarValorCashback(Valor.AsCurrency());
    if (cortado != Valor.AsCurrency())
        Valor.setAsCurrency(cortado);
    if (cortado < Currency() || cortado > Currency(100))
        RaiseFieldErrorFmt(&Valor, QStringLiteral("Valor inválido no campo '%s'"), {QStringLiteral("Valor")});
}
