/*
 * Supplies what the seasonal-period registry needs apart from its form: a description handed to
 * the shared rule life cycle, text conversion for month fields and a range check for days.
 * MesGetText and MesSetText both rely on the order of NomesMeses, where index 0 is month 1, so
 * reordering that list would change what stored numbers mean. Refusals are raised as errors, so a
 * caller that gets control back can go on saving.
 */
#include "PeriodosSazonais.h"

#include "Exception.h"
#include "Field.h"
#include "KyMessages.h"
#include "KyQuery.h"

const TVariacaoRegra& VariacaoPeriodoSazonal()
{
    static const TVariacaoRegra v{
        .TabelaRegra = "PeriodoSazonal",
        .TabelaSituacao = "PeriodoSazonalSituacao",
        .ColunaRegra = "PeriodoSazonal_Id",
        .PerguntaConfirmar = "Esta operação confirma o período sazonal, tornando-o disponível. Após a confirmação "
                             "as regras\rpara este período sazonal serão bloqueadas contra alterações.\r\rDeseja "
                             "confirmar este período sazonal agora?",
        .CancelarVigencia = false,
        .SituacaoSoObs = true,
        // On the locked period: another confirmed one of the same four values.
        .VerificarConfirmacao =
            [](SqlConnection& c, int id) {
                // All four values must be equal, so two periods that merely overlap do not clash
                // here, and neither does an unconfirmed twin.
                const Variant outro = KyScalar(c, QStringLiteral(R"(
                    SELECT o.Id FROM PeriodoSazonal p
                      JOIN PeriodoSazonal o ON o.Id <> p.Id AND o.Confirmado = 1 AND o.DiaInicial = p.DiaInicial
                       AND o.MesInicial = p.MesInicial AND o.DiaFinal = p.DiaFinal AND o.MesFinal = p.MesFinal
                     WHERE p.Id = :Id LIMIT 1)"),
                                               {{"Id", id}});
                if (!outro.isNullOrUnassigned())
                    RaiseError(QStringLiteral("Registro duplicado."));
            },
    };
    return v;
}

QStringList NomesMeses()
{
    return {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
            QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
            QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
            QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
}

void MesGetText(Field& Sender, QString& Text, bool)
{
    // Null becomes 0, which shows as empty just as 13 would; 3 reads index 2, "Março".
    const int mes = Sender.IsNull() ? 0 : Sender.AsInteger();
    Text = mes >= 1 && mes <= 12 ? NomesMeses()[mes - 1] : QString();
}

void MesSetText(Field& Sender, const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty()) {
        Sender.Clear();
        return;
    }
    const QStringList meses = NomesMeses();
    // " março " is trimmed, matches at i = 2 and stores 3; "marco" without the cedilla matches
    // nothing and reaches the error.
    for (int i = 0; i < meses.size(); ++i)
        if (meses[i].compare(t, Qt::CaseInsensitive) == 0) {
            Sender.setAsInteger(i + 1);
            return;
        }
    RaiseError(QStringLiteral("Valor inválido no campo '%1'").arg(Sender.DisplayName()));
}

void VerificarDiasPeriodo(const Variant& DiaInicial, const Variant& DiaFinal)
{
    for (const auto& [dia, rotulo] : {std::pair{DiaInicial, "Dia inicial"}, std::pair{DiaFinal, "Dia final"}}) {
        // A missing day becomes 0, so one range test refuses both cases.
        const int d = dia.isNullOrUnassigned() ? 0 : dia.toInt();
        if (d < 1 || d > 31)
            RaiseError(QStringLiteral("Valor inválido no campo %1.").arg(QString::fromUtf8(rotulo)));
    }
}
