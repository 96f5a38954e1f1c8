#pragma once

// The look-ups a schedule's master record and its trips' share: the fields are named alike
// (Linha_Id, Linha_Codigo, TipoVeiculo_*, VizoPoltrona_*, and <prefix>_Id/_Codigo/_Nome of a
// section of the line), so one search fills either record.

#include "KyZDataSet.h"

class QString;

// The line's vehicle types searched by the record's Linha_Codigo; false when none was picked.
bool BuscarTipoVeiculoLinha(TKyZDataSet& Mestre);
// The seat-map layouts searched; false when none was picked.
bool BuscarVizoPoltrona(TKyZDataSet& Mestre);
// The sections of the record's line searched and written into Prefixo_Id, _Codigo and _Nome.
bool BuscarSeccionamentoLinha(TKyZDataSet& Mestre, const QString& Prefixo);
// A typed vehicle type of the record's line into TipoVeiculo_Id, _CodigoZVD and _Descricao (empty
// clears them); on a confirmed record only after the password, a refusal changing nothing.
void TipoVeiculoLinhaSetText(TKyZDataSet& Mestre, bool Confirmado, const QString& Text);
// The field's typed section code looked up among the record's line's sections into Prefixo_Id,
// _Codigo and _Nome.
TKyMetaFieldDef SeccionamentoDaLinha(TKyMetaFieldDef Campo, TKyZDataSet* Mestre, const char* Prefixo);
