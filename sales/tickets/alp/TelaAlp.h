#pragma once

// What the agency voucher screen and the tele-sale screen do alike around their master record: the
// voucher it is on, and a command run on it with the screen read again afterwards.

#include <QString>

#include <functional>
#include <optional>

class DataSet;
class TKyZDataSet;

namespace telaAlp {

// The master's filters: one voucher by its bound id (parameter "Filtro_Alp_Id"), or none.
inline const QString SFiltroAlp = QStringLiteral("Alp.Id = :Filtro_Alp_Id");
inline const QString SFiltroVazio = QStringLiteral("Alp.Id IS NULL");

// The master shown without a record.
void MestreVazio(TKyZDataSet& Mestre);
// The master on one voucher through the screen's filter routine, or without a record when no id
// is given. The id travels as a parameter: nothing typed or handed over is pasted into the filter.
void AbrirMestre(TKyZDataSet& Mestre, std::optional<int> Alp_Id,
                 const std::function<void(const QString& Filtro)>& Filtrar);

// The voucher the master dataset is on; 0 without one or while a new one is being inserted.
int AlpAtual(const DataSet& Mestre);

// Runs Comando on the voucher and then Atualizar, also when the command stops half-way (part of it
// may be written): the screen shows what is there, and the command's error is the one raised.
// Nothing is read again when the command answers false (the user gave up before anything).
void Executar(int Alp_Id, const std::function<bool(int Alp_Id)>& Comando, const std::function<void()>& Atualizar);

} // namespace telaAlp
