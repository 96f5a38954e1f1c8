#pragma once

// The queries of the rights: who granted or revoked which menu item or action for which user or
// profile (the rights editor's audit rows), and which users and profiles hold a rights row for one
// menu item or action, with the entries the report offers to choose from.

#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QMenuBar;
class SqlConnection;
class TKyZReadOnlyQuery;

struct TFiltroHistoricoPermissao {
    TDateTime DataInicial;
    TDateTime DataFinal;
    // The user chosen (0: none) counts before the profile (0: none).
    int Usuario_Id = 0;
    int Perfil_Id = 0;
    QString MenuAcao;
};
// The history rows of the filter; a row whose changer or changed row no longer exists is left out.
std::unique_ptr<TKyZReadOnlyQuery> BuscarHistoricoPermissao(SqlConnection& Conexao, const TFiltroHistoricoPermissao& F);

// One entry of the report's list and the component name it stands for (empty for a category).
struct TEntradaPermissao {
    QString Texto;
    QString Nome;
};
// The main menu's items in menu order, depth first, without "&"; separators below the top level
// are left out.
std::vector<TEntradaPermissao> EntradasMenu(const QMenuBar& Menu);
// The catalogue's actions by category, name and caption, ignoring case; each category's own entry
// (matching no action) before its actions.
std::vector<TEntradaPermissao> EntradasAcoes(const QList<QAction*>& Acoes);
// The first entry of that text (the name of the first menu item or action so captioned).
QString NomeDaEntrada(const std::vector<TEntradaPermissao>& Entradas, const QString& Texto);

// The users and profiles, active, with a rights row for the name; duplicates collapse.
std::unique_ptr<TKyZReadOnlyQuery> BuscarPermissoes(SqlConnection& Conexao, const QString& ObjName);
