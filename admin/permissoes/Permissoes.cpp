/*
 * Reads the rights tables for the audit and report screens and builds the lists of entries the
 * report offers. Menu entries come from a recursive walk of the menu bar, action entries from a
 * sorted list with category headings. Both yield pairs of caption and component name;
 * NomeDaEntrada turns a chosen caption back into the name that BuscarPermissoes searches for.
 */
#include "Permissoes.h"

#include "Formats.h"
#include "KyQuery.h"
#include "KyUserControl.h"
#include "PermissionCatalogue.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

// The fixed part of the statement picks the rights rows, and each filter in use adds its condition
// together with its bind, so text and binds stay in step. Users and profiles share the Chave
// column, so only one id can apply: with Usuario_Id 12 and Perfil_Id 3 the condition is Chave =
// 12.
std::unique_ptr<TKyZReadOnlyQuery> BuscarHistoricoPermissao(SqlConnection& Conexao, const TFiltroHistoricoPermissao& F)
{
    QString sql = QStringLiteral(R"(
        SELECT Historico.DataOperacao, Historico.HoraOperacao, Historico.Usuario, Alterador.Nome AS AlteradoPor,
               Historico.Entidade, Historico.Atributo, Historico.Chave, Alterado.Nome AS UsuarioAlterado,
               IF(Historico.Operacao = 'Inclusão', 'Habilitou', 'Desabilitou') AS Operacao,
               LEFT(Historico.Valor, 255) AS Valor
          FROM Historico.Historico
          JOIN QBX.Usuarios AS Alterador ON Alterador.IdUser = Historico.Usuario
          JOIN QBX.Usuarios AS Alterado ON Alterado.IdUser = Historico.Chave
         WHERE Historico.Entidade = 'Permissoes' AND Historico.Tipo = 10)");
    SqlBinds binds;
    if (F.Usuario_Id > 0 || F.Perfil_Id > 0) {
        sql += QStringLiteral(" AND Historico.Chave = :Chave");
        binds.push_back({"Chave", F.Usuario_Id > 0 ? F.Usuario_Id : F.Perfil_Id});
    }
    // Compared for equality with the whole stored Valor, not with the 255 characters selected for
    // display.
    if (!F.MenuAcao.isEmpty()) {
        sql += QStringLiteral(" AND Historico.Valor = :Valor");
        binds.push_back({"Valor", F.MenuAcao});
    }
    // Both end dates are included, so equal dates give that one day; a start later than the end
    // matches no row.
    sql += QStringLiteral(" AND Historico.DataOperacao BETWEEN :DataInicial AND :DataFinal");
    binds.push_back({"DataInicial", FormatDateTime(QStringLiteral("yyyy-mm-dd"), F.DataInicial)});
    binds.push_back({"DataFinal", FormatDateTime(QStringLiteral("yyyy-mm-dd"), F.DataFinal)});
    return KyOpenQuery(Conexao, sql, binds);
}

namespace {

// Works on its own copy, so the action keeps its caption: "&Arquivo" comes back as "Arquivo".
QString semE(QString t)
{
    return t.remove(QLatin1Char('&'));
}

// Each item is added before its submenu is entered, so a parent comes directly before its
// children.
void itensMenu(const QMenu& menu, std::vector<TEntradaPermissao>& entradas)
{
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            continue;
        entradas.push_back({semE(a->text()), TKyUserControl::ObjName(a)});
        if (a->menu())
            itensMenu(*a->menu(), entradas);
    }
}

} // namespace

std::vector<TEntradaPermissao> EntradasMenu(const QMenuBar& Menu)
{
    std::vector<TEntradaPermissao> entradas;
    for (QAction* a : Menu.actions()) {
        entradas.push_back({semE(a->text()), TKyUserControl::ObjName(a)});
        if (a->menu())
            itensMenu(*a->menu(), entradas);
    }
    return entradas;
}

std::vector<TEntradaPermissao> EntradasAcoes(const QList<QAction*>& Acoes)
{
    struct Acao {
        QString chave;
        QString categoria;
        QString nome;
        QString texto;
    };
    std::vector<Acao> lista;
    for (QAction* a : Acoes) {
        const QString categoria = TPermissionCatalogue::Categoria(a);
        // The sort key joins category, name and caption with control characters that sort below
        // printable text. A category that is the beginning of another thus stays in one block: all
        // of "Arq" comes before "Arquivo".
        lista.push_back(
            {categoria + QChar(1) + a->objectName() + QChar(2) + a->text(), categoria, a->objectName(), a->text()});
    }
    std::sort(lista.begin(), lista.end(),
              [](const Acao& x, const Acao& y) { return x.chave.compare(y.chave, Qt::CaseInsensitive) < 0; });
    std::vector<TEntradaPermissao> entradas;
    QString anterior;
    bool primeira = true;
    for (const Acao& a : lista) {
        // A heading is added when the category changes, which relies on the sort above. A blank
        // category gets no heading, yet its actions are still listed.
        if (primeira || a.categoria != anterior) {
            if (!semE(a.categoria).trimmed().isEmpty())
                entradas.push_back({semE(a.categoria), QString()});
            anterior = a.categoria;
            primeira = false;
        }
        if (!semE(a.texto).trimmed().isEmpty())
            entradas.push_back({semE(a.texto), a.nome});
    }
    return entradas;
}

// The comparison is exact, case included. An empty result means either that no entry has the text
// or that the entry found is a category heading.
QString NomeDaEntrada(const std::vector<TEntradaPermissao>& Entradas, const QString& Texto)
{
    for (const TEntradaPermissao& e : Entradas)
        if (e.Texto == Texto)
            return e.Nome;
    return QString();
}

// The name is bound as a LIKE pattern, so wildcards in it take effect. Grouping by every selected
// column is what collapses repeated rows, and the join condition drops inactive users and
// profiles.
std::unique_ptr<TKyZReadOnlyQuery> BuscarPermissoes(SqlConnection& Conexao, const QString& ObjName)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Permissoes.IDUser, Permissoes.Modulo, Permissoes.ObjName, Usuarios.Nome, Usuarios.Login
          FROM Permissoes
          JOIN Usuarios ON Usuarios.IdUser = Permissoes.IdUser AND Usuarios.Ativo = 1
         WHERE Permissoes.Modulo = 'VRNQ' AND Permissoes.ObjName LIKE :ObjName
         GROUP BY Permissoes.IDUser, Permissoes.Modulo, Permissoes.ObjName, Usuarios.Nome, Usuarios.Login
         ORDER BY Usuarios.Nome)"),
                       {{"ObjName", ObjName}});
}
