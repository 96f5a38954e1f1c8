#pragma once

// The agency lists the reports filter by (in memory): the agencies typed by code, picked in a
// search or added at once by state, by a CEEM's poles or by a section group, each agency once.

#include "SeccionamentosFiltro.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

// Id (hidden), Codigo (required), and the read-only Nome, Localidade, UF and Pais, with the
// hidden Grupo_Id (the group a row was added with, the list ordered by it first) when ComGrupo;
// otherwise ordered by country, state, locality and name.
void PrepararListaAgencias(TKyClientDataSet& Lista, bool ComGrupo = true);
// Appends the sections of the filter not yet in the list, with Grupo_Id when the list keeps it;
// the list is then back on its order and on its first row. Returns how many were added.
int AdicionarAgencias(TKyClientDataSet& Lista, SqlConnection& Conexao, const TFiltroSeccionamentos& Filtro,
                      int Grupo_Id = 0);
// The section of the code (zero-filled to 4), of one of the types when any are given, into the
// list's current row (Grupo_Id 0); an empty code empties the row; an unknown one raises
// "Agência não cadastrada ou indisponível: %s". FiltroSetor, the data module's sector condition on
// "Seccionamento.Id" (empty for a user not restricted), makes an agency outside the user's
// sectors as unknown as a missing one.
// Mensagem words the refusal for a list of another kind of section ("Seccionamento não
// cadastrado ou indisponível: %s" for stops).
void AgenciaPorCodigo(TKyClientDataSet& Lista, SqlConnection& Conexao, const QString& Codigo,
                      const QStringList& Tipos = {}, const QString& FiltroSetor = {},
                      const QString& Mensagem = QStringLiteral("Agência não cadastrada ou indisponível: %s"));
// The ids of the list.
QList<int> IdsAgencias(TKyClientDataSet& Lista);
