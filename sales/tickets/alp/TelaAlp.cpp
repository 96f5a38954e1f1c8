/*
 * AbrirMestre binds the id before the caller's Filtrar applies the filter, AlpAtual reads the id
 * back or answers 0, and Executar re-reads through the caller's Atualizar.
 */
#include "TelaAlp.h"

#include "DataSet.h"
#include "KyZDataSet.h"

namespace telaAlp {

void MestreVazio(TKyZDataSet& Mestre)
{
    Mestre.Close();
    Mestre.Metadata().setFilter(SFiltroVazio);
    Mestre.Open();
}

void AbrirMestre(TKyZDataSet& Mestre, std::optional<int> Alp_Id,
                 const std::function<void(const QString& Filtro)>& Filtrar)
{
    if (!Alp_Id) {
        MestreVazio(Mestre);
        return;
    }
    Mestre.ParamByName("Filtro_Alp_Id").setValue(*Alp_Id);
    Filtrar(SFiltroAlp);
}

int AlpAtual(const DataSet& Mestre)
{
    if (!Mestre.Active() || Mestre.IsEmpty() || Mestre.State() == TDataSetState::dsInsert)
        return 0;
    return Mestre.FieldByName(QStringLiteral("Id")).AsInteger();
}

void Executar(int Alp_Id, const std::function<bool(int Alp_Id)>& Comando, const std::function<void()>& Atualizar)
{
    try {
        if (!Comando(Alp_Id))
            return;
    } catch (...) {
        // An error of the re-read is swallowed here, so that the throw below still raises the
        // command's own.
        try {
            Atualizar();
        } catch (...) {
        }
        throw;
    }
    Atualizar();
}

} // namespace telaAlp
