/*
 * Supplies what sets sale payment-method rules apart within the shared rule life cycle.
 * VariacaoFormaPagamento hands that cycle a table of names, messages and two callbacks, one that
 * checks a rule before its frequencies and one that runs on confirming. The save check works on
 * the row being edited in the dataset, while the two callbacks read the stored row by its Id.
 * Every choice by payment form goes through FormaCartaoCredito, so the text it compares with
 * decides them all.
 */
#include "RegrasFormaPagamento.h"

#include "DataSet.h"
#include "Field.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

// Must equal the item offered in the form's cbxForma list, accents included; otherwise no rule
// picked there would count as credit card.
const QString SFormaCartaoCredito = QStringLiteral("Cartão de crédito");

const TVariacaoRegra& VariacaoFormaPagamento()
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // reference.
    static const TVariacaoRegra v{
        .TabelaRegra = "FormaPagamento",
        .TabelaSituacao = "FormaPagamentoSituacao",
        .ColunaRegra = "FormaPagamento_Id",
        .FrequenciaVenda = "FormaPagamentoFrequencia",
        .MsgSemFrequencia = "Frequência de venda!\rFalta informar a frequência e vigência para data de venda.",
        .PerguntaConfirmar = "Esta operação confirma a regra para forma de pagamento de vendas, tornando-a disponível\r"
                             "conforme a frequência estabelecida. Após a confirmação a regra será bloqueada contra "
                             "alterações.\r\rDeseja confirmar esta regra para forma de pagamento de vendas agora?",
        .CancelarVigencia = true,
        .SituacaoSoObs = true,
        .Listas = {"FormaPagamentoSeccionamento", "FormaPagamentoCartaoCredito"},
        .VerificarAntesFrequencias = VerificarConfirmacaoFormaPagamento,
        .DepoisConfirmar = LimparParcelasFormaPagamento,
    };
    return v;
}

bool FormaCartaoCredito(const QString& Forma)
{
    // Accents still count: "CARTÃO DE CRÉDITO" matches, "Cartao de credito" does not, and an empty
    // form is treated as not credit card.
    return Forma.compare(SFormaCartaoCredito, Qt::CaseInsensitive) == 0;
}

void VerificarSalvarFormaPagamento(DataSet& Regra)
{
    const QString invalido = QStringLiteral("Valor inválido no campo '%s'");
    // Null and zero pass, -0.01 is refused. A missing amount is refused only at confirmation, so
    // an unfinished rule can still be saved.
    for (const char* valor : {"ValorMinimoParcela", "ValorDesconto"}) {
        Field& f = Regra.FieldByName(QLatin1String(valor));
        if (!f.IsNull() && f.AsCurrency() < Currency())
            RaiseFieldErrorFmt(&f, invalido, {f.DisplayLabel()});
    }
    for (const char* hora : {"HoraVigenciaInicial", "HoraVigenciaFinal"}) {
        Field& f = Regra.FieldByName(QLatin1String(hora));
        if (f.IsNull())
            RaiseFieldErrorFmt(&f, invalido, {f.DisplayLabel()});
    }
    // "PIX" gives "Desconto". AtualizarCamposForma in the form applies the same mapping on screen,
    // so the two must change together.
    const QString tipo = FormaCartaoCredito(Regra.FieldByName(QStringLiteral("Forma")).AsString())
                             ? QStringLiteral("Acréscimo")
                             : QStringLiteral("Desconto");
    Field& t = Regra.FieldByName(QStringLiteral("Tipo"));
    if (t.AsString() != tipo)
        t.setAsString(tipo);
}

void VerificarConfirmacaoFormaPagamento(SqlConnection& Conexao, int FormaPagamento_Id)
{
    // The channel flags hold 1 or 0, so the sum counts the chosen ones: two ticked give 2, none
    // gives 0. Valor is the column the form edits as ValorDesconto.
    auto q =
        KyOpenQuery(Conexao,
                    QStringLiteral("SELECT Forma, ValorMinimoParcela, Valor, PlataformaTramela + PlataformaEcommerce"
                                   " + PlataformaOrvitaParceiros AS Plataformas FROM FormaPagamento WHERE Id = :Id"),
                    {{"Id", FormaPagamento_Id}});
    if (FormaCartaoCredito(q->FieldByName(QStringLiteral("Forma")).AsString())) {
        if (q->FieldByName(QStringLiteral("ValorMinimoParcela")).AsCurrency() == Currency())
            RaiseError(QStringLiteral("Falta informar o valor mínimo da parcela para cartão de crédito."));
        if (KyScalar(Conexao,
                     QStringLiteral("SELECT EXISTS(SELECT * FROM FormaPagamentoCartaoCredito"
                                    " WHERE FormaPagamento_Id = :Id)"),
                     {{"Id", FormaPagamento_Id}})
                .toInt()
            == 0)
            RaiseError(QStringLiteral("Falta informar uma parcela para a regra de cartão de crédito."));
    } else if (q->FieldByName(QStringLiteral("Valor")).AsCurrency() == Currency()) {
        RaiseError(QStringLiteral("Falta informar o valor do desconto para a forma de pagamento."));
    }
    if (q->FieldByName(QStringLiteral("Plataformas")).AsInteger() == 0)
        RaiseError(QStringLiteral("Plataformas (canais de venda)!\rFalta informar uma plataforma para a regra da forma "
                                  "de pagamento de vendas."));
}

void LimparParcelasFormaPagamento(SqlConnection& Conexao, int FormaPagamento_Id)
{
    // The form may have changed since the instalments were typed: a rule saved with three of them
    // and then switched to "PIX" loses all three here.
    const Variant forma = KyScalar(Conexao, QStringLiteral("SELECT Forma FROM FormaPagamento WHERE Id = :Id"),
                                   {{"Id", FormaPagamento_Id}});
    if (!FormaCartaoCredito(forma.toString()))
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM FormaPagamentoCartaoCredito WHERE FormaPagamento_Id = :Id"),
                  {{"Id", FormaPagamento_Id}});
}
