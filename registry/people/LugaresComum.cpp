/*
 * Opens the locality search and copies the chosen Id and name into the record, leaving it
 * untouched on cancel.
 */
#include "LugaresComum.h"

#include "KyZDataSet.h"
#include "uBusca.h"

bool BuscarLocalidadeNoRegistro(TKyZDataSet& Registro)
{
    TLocalidade dados;
    if (!GetBusca().Localidade(dados))
        return false;
    Registro.EnsureEditing();
    Registro.ForceValue(QStringLiteral("Localidade_Id"), dados.Id);
    Registro.ForceValue(QStringLiteral("Localidade_Nome"), dados.Nome);
    return true;
}
