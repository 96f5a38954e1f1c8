#pragma once

// The agency listing's list, widget-free: the sections of one state, one section group or some
// poles of a CEEM with their locality, state, country, address, telephones and the e-mail of the
// section's person. Each "UF" or "Grupo" lists its set afresh.

#include <QString>

class SqlConnection;
class TKyClientDataSet;
struct TFiltroSeccionamentos;

// Id (hidden, each section once), Codigo, Nome, Localidade, endereco, UF, Pais, Grupo_Id (hidden:
// 0 for a state, else the CEEM's or the section group's id), Telefone1, Telefone2 and email, in
// the order of Grupo_Id, country, state, locality and name.
void PrepararListagemAgencias(TKyClientDataSet& Lista);

// Empties the list and lists the sections of the filter that have a locality, a state, a country
// and a person, with the group mark. Returns how many; the list is then on its first row.
int ListarAgencias(TKyClientDataSet& Lista, SqlConnection& Conexao, const TFiltroSeccionamentos& Filtro, int Grupo_Id);
