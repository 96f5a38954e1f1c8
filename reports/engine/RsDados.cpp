#include "RsDados.h"

#include "DataSet.h"
#include "Field.h"
#include "KyQuery.h"
#include "Params.h"
#include "SqlConnection.h"

#include <QRegularExpression>

std::optional<QString> RsValorTeste(const QString& sql, const QString& nome)
{
    const QString prefixo = QLatin1Char('@') + nome + QLatin1Char('=');
    for (QString linha : sql.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        linha = linha.trimmed();
        if (!linha.startsWith(prefixo, Qt::CaseInsensitive))
            continue;
        const QString valor = linha.mid(prefixo.length());
        if (valor.isEmpty())
            return std::nullopt;
        return valor;
    }
    return std::nullopt;
}

std::unique_ptr<TKyZReadOnlyQuery> RsAbrirConsulta(SqlConnection& connection, const QString& sql, const Params& valores,
                                                   bool testMode)
{
    auto q = KyReadQuery(connection, sql);
    ::Params& params = q->params();
    for (int i = 0; i < params.Count(); ++i) {
        Param& p = params[i];
        if (testMode) {
            const std::optional<QString> valor = RsValorTeste(sql, p.Name());
            if (valor)
                p.setAsString(*valor);
            else
                p.Clear();
        } else if (valores.Count() > 0) {
            const Param* dado = valores.FindParam(p.Name());
            if (dado) {
                p.setDataType(dado->DataType());
                p.setValue(dado->Value());
            } else {
                p.Clear();
            }
        }
    }
    q->Open();
    return q;
}

QString RsSQLAmostra(SqlConnection& connection, DataSet& dados)
{
    QStringList linhas;
    for (int i = 0; i < dados.FieldCount(); ++i) {
        const Field& f = dados.FieldAt(i);
        // Through the connection's own escaping, so quotes and backslashes come back unchanged
        // whatever the server's SQL mode; the name quoted, so blanks and key words stay a name.
        QString nome = f.FieldName();
        nome.replace(QLatin1Char('`'), QLatin1String("``"));
        linhas << connection.QuotedString(f.AsString()) + QStringLiteral(" AS `") + nome + QLatin1Char('`');
    }
    return QStringLiteral("SELECT\n") + linhas.join(QStringLiteral(",\n"));
}

void GravarSQLAmostra(SqlConnection& connection, std::int64_t numero, DataSet& dados)
{
    KyExecSQL(connection, QStringLiteral("UPDATE GeraLst SET `SQL` = :SQL WHERE Numero = :Numero"),
              {{"SQL", RsSQLAmostra(connection, dados)}, {"Numero", Variant(numero)}});
}
