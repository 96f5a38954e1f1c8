/*
 * Describes the loyalty rule as a set of table names, texts and switches, and holds the checks
 * particular to it. VerificarSalvarFidelidade works on the record being edited and may correct it;
 * VerificarConfirmacaoFidelidade reads the stored row, so changes have to be saved before a rule
 * is confirmed. Both branch on the text in Tipo, compared without regard to case.
 */
#include "Fidelidade.h"

#include "DataSet.h"
#include "Field.h"
#include "KyFieldMessages.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

const QString STipoPadrao = QStringLiteral("Padrão");
const QString STipoUpgrade = QStringLiteral("Upgrade de pontos");

const TVariacaoRegra& VariacaoFidelidade()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The confirmation check travels in it as VerificarAntesFrequencias.
    static const TVariacaoRegra v{
        .TabelaRegra = "Fidelidade",
        .TabelaSituacao = "FidelidadeSituacao",
        .ColunaRegra = "Fidelidade_Id",
        .FrequenciaVenda = "FidelidadeFrequenciaVenda",
        .FrequenciaViagem = "FidelidadeFrequenciaViagem",
        .MsgSemFrequencia = "Frequência de venda!\rFalta informar a frequência e vigência para data de venda.",
        .MsgSemFrequenciaViagem = "Frequência de viagem!\rFalta informar a frequência e vigência para data de viagem.",
        .PerguntaConfirmar =
            "Esta operação confirma a regra para o programa de fidelidade, tornando-a disponível para\r"
            "venda de passagem conforme a frequência estabelecida. Após a confirmação a regra será\r"
            "bloqueada contra alterações.\r\rDeseja confirmar esta regra para o programa de fidelidade agora?",
        .CancelarVigencia = true,
        .SituacaoSoObs = true,
        .Listas = {"FidelidadeLinha", "FidelidadeHorario", "FidelidadeViagem", "FidelidadeItinerario",
                   "FidelidadeAgencia", "FidelidadePoltrona"},
        .VerificarAntesFrequencias = VerificarConfirmacaoFidelidade,
    };
    return v;
}

bool TipoPadraoFidelidade(const QString& Tipo)
{
    return Tipo.compare(STipoPadrao, Qt::CaseInsensitive) == 0;
}

// 12.3456 is held as 123456, and 123456 / 10 * 10 gives 123450, that is 12.3450. Nothing is
// rounded: -0.0019 becomes -0.0010.
Currency TruncarValorFidelidade(Currency Valor)
{
    // Four decimals held: the fourth is dropped toward zero.
    return Currency::fromRaw(Valor.raw() / 10 * 10);
}

void VerificarSalvarFidelidade(DataSet& Regra)
{
    Field& valor = Regra.FieldByName(QStringLiteral("Valor"));
    const Currency cortado = TruncarValorFidelidade(valor.IsNull() ? Currency() : valor.AsCurrency());
    // A null percentage is written as 0; otherwise the field is set only when the cut changed it,
    // so a value already in shape is not written again.
    if (valor.IsNull() || cortado != valor.AsCurrency())
        valor.setAsCurrency(cortado);
    // Both 0 and 100 are allowed. The cut value is the one tested, so 100.0009 becomes 100.0000
    // and passes, while 100.001 is refused.
    if (cortado < Currency() || cortado > Currency(100))
        RaiseFieldErrorFmt(&valor, SMsgValorInvalido, {valor.DisplayLabel()});
    for (const char* hora : {"HoraVigenciaInicial", "HoraVigenciaFinal"}) {
        Field& f = Regra.FieldByName(QLatin1String(hora));
        if (f.IsNull())
            RaiseFieldErrorFmt(&f, SMsgValorInvalido, {f.DisplayLabel()});
    }
    if (TipoPadraoFidelidade(Regra.FieldByName(QStringLiteral("Tipo")).AsString()))
        return;
    // Types other than the standard one get these fields set to 0, null included.
    // PlataformaEcommerce is left alone, and so is the one platform that can still satisfy
    // VerificarConfirmacaoFidelidade for them.
    for (const char* zero : {"VendaEmAberto", "PlataformaTramela", "PlataformaOrvitaParceiros"}) {
        Field& f = Regra.FieldByName(QLatin1String(zero));
        if (f.IsNull() || f.AsInteger() != 0)
            f.setAsInteger(0);
    }
}

void VerificarConfirmacaoFidelidade(SqlConnection& Conexao, int Fidelidade_Id)
{
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Tipo, Valor, PlataformaTramela + PlataformaEcommerce"
                                        " + PlataformaOrvitaParceiros AS Plataformas FROM Fidelidade WHERE Id = :Id"),
                         {{"Id", Fidelidade_Id}});
    const QString tipo = q->FieldByName(QStringLiteral("Tipo")).AsString();
    // The standard type needs its percentage in Valor and keeps no seats: rows left in
    // FidelidadePoltrona are deleted.
    if (TipoPadraoFidelidade(tipo)) {
        if (q->FieldByName(QStringLiteral("Valor")).AsCurrency() == Currency())
            RaiseError(QStringLiteral("Falta informar uma porcentagem para a regra do programa de fidelidade."));
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM FidelidadePoltrona WHERE Fidelidade_Id = :Id"),
                  {{"Id", Fidelidade_Id}});
    }
    if (q->FieldByName(QStringLiteral("Plataformas")).AsInteger() == 0)
        RaiseError(QStringLiteral("Plataformas (canais de venda)!\rFalta informar uma plataforma para a regra do "
                                  "programa de fidelidade."));
    // An upgrade has its percentages per seat, so at least one row in FidelidadePoltrona is
    // demanded instead of a Valor. A type that is neither standard nor upgrade has only the
    // platform test to pass.
    if (tipo.compare(STipoUpgrade, Qt::CaseInsensitive) == 0
        && KyScalar(Conexao,
                    QStringLiteral("SELECT EXISTS(SELECT * FROM FidelidadePoltrona"
                                   " WHERE FidelidadePoltrona.Fidelidade_Id = :Fidelidade_Id)"),
                    {{"Fidelidade_Id", Fidelidade_Id}})
                   .toInt()
               == 0)
        RaiseError(QStringLiteral("Falta informar uma poltrona e porcentagem para a regra do programa de fidelidade."));
}
