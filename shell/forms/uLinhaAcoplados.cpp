/*
 * Wraps the line edit's validate handler, and the button handlers that pick a line, so that the
 * coupled edits are emptied once a line code is present. Call it after LigarCodigo, which replaces
 * both handlers and would drop the wrappers.
 */
#include "uLinhaAcoplados.h"

#include "KyStdCtrls.h"

#include <vector>

void LimparAoEscolherLinha(TKyComboEdit* Linha, std::initializer_list<TKyEdit*> Acoplados,
                           std::initializer_list<TKyComboEdit*> OutrosBotoes)
{
    // Copied, because the initializer list's storage ends with the call while the handlers live
    // on.
    const std::vector<TKyEdit*> limpar(Acoplados);
    const auto depois = [Linha, limpar](const TNotifyEvent& passo) {
        return [Linha, limpar, passo](QObject* s) {
            // The wrapped handler goes first, so a code its search wrote is already in the edit
            // when tested.
            if (passo)
                passo(s);
            if (Linha->Text().trimmed().isEmpty())
                return;
            for (TKyEdit* e : limpar)
                e->setText(QString());
        };
    };
    Linha->OnValidate = depois(Linha->OnValidate);
    Linha->OnButtonClick = depois(Linha->OnButtonClick);
    for (TKyComboEdit* e : OutrosBotoes)
        e->OnButtonClick = depois(e->OnButtonClick);
}
