/*
 * Helpers the ticket dialogs share: a company check, a lookup of rights and the success box.
 */
#include "ParametrosPassagem.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uLigarCodigo.h"

#include <QAction>

namespace dialogosPassagem {

void ExigirEmpresa(TKyComboEdit* Codigo, const TKyEdit* Nome)
{
    // Validated first, so the two checks below see the final text.
    Codigo->Validate();
    parametrosGestao::ExigirPreenchido(Codigo);
    ExigirCadastrado(Codigo, Nome, SEmpresaNaoCadastrada);
}

bool Direito(const char* Acao, bool Visivel)
{
    QAction* a = DM->ActionList.Action(QString::fromLatin1(Acao));
    // An action missing from the list counts as a right not held.
    return a && a->isEnabled() && (!Visivel || a->isVisible());
}

void InformarConcluido()
{
    MessageDlgPos(SConcluido, mtInformation, {mbOK}, mbOK, 2, 2, 20);
}

} // namespace dialogosPassagem
