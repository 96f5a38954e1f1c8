/*
 * Makes sure the two report layout tables exist in the connection's current database. A count in
 * the server's catalogue decides whether there is anything to do; when it falls short of two, the
 * CREATE TABLE statements are cut out of the program's schema text and run one by one.
 */
#include "RsTabelas.h"

#include "Exception.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "SqlConnection.h"

#include <QRegularExpression>
#include <QStringList>

extern const char* const RsEsquemaSql;

namespace {
namespace rstabelas {

// The schema file's CREATE TABLE statements, for the connection's own database.
QStringList criacoes()
{
    QStringList out;
    const QString esquema = QString::fromUtf8(RsEsquemaSql);
    // Name and body are captured apart so that the qbx. prefix drops out. The body ends at the
    // first semicolon, so a definition must not contain one, even in a comment.
    static const QRegularExpression criacao(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS qbx\.(\w+)([^;]*);)"));
    for (auto m = criacao.globalMatch(esquema); m.hasNext();) {
        const QRegularExpressionMatch c = m.next();
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS ") + c.captured(1) + c.captured(2);
    }
    return out;
}

} // namespace rstabelas
} // namespace

bool RsTabelasExistem(SqlConnection& connection)
{
    // The server may keep the names as written or in lower case, depending on its settings.
    const Variant n = KyScalar(connection, QStringLiteral(R"(
        SELECT COUNT(DISTINCT LOWER(TABLE_NAME))
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA = DATABASE()
           AND LOWER(TABLE_NAME) IN ('geralst', 'geradet'))"));
    return n.toInt() == 2;
}

void RsCriarTabelas(SqlConnection& connection)
{
    const QStringList criacoes = rstabelas::criacoes();
    // Checked before any statement runs, so an incomplete schema text creates nothing.
    if (criacoes.size() != 2)
        throw Exception(QStringLiteral("As tabelas de relatórios não estão no esquema do programa."));
    for (const QString& c : criacoes)
        KyExecSQL(connection, c);
}

void VerificarTabelas(SqlConnection& connection)
{
    if (RsTabelasExistem(connection))
        return;
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Criando tabelas..."));
    RsCriarTabelas(connection);
    espera.Close();
}
