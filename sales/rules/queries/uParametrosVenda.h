#pragma once

// The parameters of a described sale that the fare and discount queries share: the section codes
// with their search and name, the description of a vehicle type the line allows, and the right to
// the discount rule registry (the line and the employee are LigarCodigo's table entries).

#include "uLayoutPagina.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

class TKyComboEdit;
class TKyEdit;

// A section code (zero-filled to 4, its search button) and its read-only name, edt<Prefixo>_Codigo
// and edt<Prefixo>_Nome; leaving the code reads the name (no sector restriction).
std::vector<TKyLayoutRow> LinhasSecaoVenda(std::deque<QByteArray>& Nomes, const char* Prefixo, const char* Rotulo,
                                           TNotifyEvent Busca, TKyComboEdit** Codigo, TKyEdit** Nome);
// The section search (of the agencies with Agencia) into the code and name, marked validated.
void BuscarSecaoVenda(TKyComboEdit* Codigo, TKyEdit* Nome, bool Agencia);
// The vehicle type's description when one of the line's prefixes allows it.
QString DescricaoTipoVeiculoLinha(const QString& Linha_Codigo, const QString& TipoVeiculo_Id);
// The user may open the discount rule registry: its main-menu item visible and enabled.
bool DireitoRegraDesconto();
