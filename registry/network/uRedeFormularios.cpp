/*
 * Turns a user's Cancel into an exception that unwinds the operation under way, and back into a
 * plain false where a form needs an answer.
 */
#include "uRedeFormularios.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyZDataSet.h"

void VerificarSalvarCopia(bool Alterada, const std::function<void()>& Salvar)
{
    if (!Alterada)
        return;
    switch (
        MessageDlgDef(QStringLiteral("Deseja salvar as alterações?"), mtConfirmation, {mbYes, mbNo, mbCancel}, mbYes)) {
    case mrYes: Salvar(); break;
    case mrNo: break;
    // Covers Cancel and any other result that is neither Yes nor No.
    default: throw EAbort();
    }
}

bool SeguirSemCancelar(const std::function<void()>& Pergunta)
{
    try {
        Pergunta();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

void ForcarEscolha(TKyZDataSet& DS, std::initializer_list<std::pair<const char*, Variant>> Valores)
{
    DS.EnsureEditing();
    for (const auto& [campo, valor] : Valores)
        DS.ForceValue(QString::fromLatin1(campo), valor);
}
