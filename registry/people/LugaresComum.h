#pragma once

// What the gazetteer's screens share.

class TKyZDataSet;

// The locality the user picks in the locality search, written into the record's Localidade_Id
// and Localidade_Nome (the record put in edit); false when the user gave up.
bool BuscarLocalidadeNoRegistro(TKyZDataSet& Registro);
