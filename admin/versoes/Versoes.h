#pragma once

// The versions apart from their screens: the sections a version of type "Seccionamento" goes to,
// added from a state's or a CEEM's sections or cleared at once, each change in one transaction and
// audited as the grid's own posts are; and the release note as the stored body element.

#include <QString>

class SqlConnection;
struct TFiltroSeccionamentos;

// Appends the filter's sections the version does not list yet; returns how many.
int AdicionarSeccionamentosVersao(SqlConnection& Conexao, int Versao_Id, const TFiltroSeccionamentos& Filtro);
// Removes every section of the version (in the caller's transaction when one is open, as in the
// version's own delete); returns how many.
int LimparSeccionamentosVersao(SqlConnection& Conexao, int Versao_Id);

// The outer HTML of the body element of an HTML document (a text without one is made the body).
QString CorpoHtml(const QString& Documento);
