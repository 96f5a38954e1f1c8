#include "TelaAlp.h"

#include "DataSet.h"

namespace telaAlp {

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
        try {
            Atualizar();
        } catch (...) {
        }
        throw;
    }
    Atualizar();
}

} // namespace telaAlp
