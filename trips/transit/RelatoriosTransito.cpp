/*
 * Checks a report screen's required edits in the order given, stopping at the first blank one, and
 * only then compares the two dates.
 */
#include "RelatoriosTransito.h"

#include "KyMessages.h"
#include "KyStdCtrls.h"

namespace relTransito {

void Verificar(const std::vector<Obrigatorio>& Campos, TKyEdit* DataInicial, TKyEdit* DataFinal)
{
    for (const auto& [edit, rotulo] : Campos) {
        edit->Validate();
        if (edit->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(edit->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {Variant(QString::fromUtf8(rotulo))});
    }
    // Equal dates pass, so a period of a single day is accepted.
    if (DataFinal->AsDate() < DataInicial->AsDate())
        RaiseControlError(DataInicial->Editor(), QStringLiteral("Período inválido."));
}

QString DataSQL(TDateTime Data)
{
    return Data.toQDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace relTransito
