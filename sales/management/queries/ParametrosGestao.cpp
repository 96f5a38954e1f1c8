/*
 * Small helpers that read and check the edits of a parameters page, select a combo's item and read
 * menu item states from the main window.
 */
#include "ParametrosGestao.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "Principal.h"
#include "uBusca.h"

#include <QAction>
#include <QComboBox>

namespace parametrosGestao {

void ExigirPreenchido(TKyEdit* Edit)
{
    // Blanks alone count as empty.
    if (Edit->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(Edit->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(Edit->LabelCaption())});
}

TDateTime Data(const TKyEdit* Edit)
{
    // The time of day is dropped, so the result compares as a whole day.
    return Edit->IsNull() ? TDateTime() : Edit->AsDate().datePart();
}

std::optional<TDateTime> Hora(const TKyEdit* Edit)
{
    // An absent value keeps an empty edit apart from midnight, whose time is 0.
    if (Edit->IsNull())
        return std::nullopt;
    return Edit->AsShortTime().timePart();
}

void SelecionarItem(TKyComboBox* Combo, const QString& Texto)
{
    const QStringList itens = Combo->Items();
    for (int i = 0; i < itens.size(); ++i)
        if (itens.at(i).compare(Texto, Qt::CaseInsensitive) == 0) {
            // The first match wins when items differ only in case.
            Combo->setItemIndex(i);
            return;
        }
    Combo->setItemIndex(-1);
}

bool ItemPrincipalVisivel(const char* Nome)
{
    // Without a main window or an item of that name the answer is false.
    const QAction* a = FPrincipal ? FPrincipal->ItemMenu(QLatin1String(Nome)) : nullptr;
    return a && a->isVisible();
}

bool ItemPrincipalPermitido(const char* Nome)
{
    const QAction* a = FPrincipal ? FPrincipal->ItemMenu(QLatin1String(Nome)) : nullptr;
    return a && a->isVisible() && a->isEnabled();
}

} // namespace parametrosGestao
