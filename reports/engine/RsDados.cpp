#include "RsDados.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Exception.h"
#include "Field.h"
#include "Formats.h"
#include "KyQuery.h"
#include "Params.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uConfigLocal.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString SOperacaoNaoPermitida = QStringLiteral("Operação não permitida em relatórios.");
const QString STempoLimiteRelatorio = QStringLiteral(
    "A consulta excedeu o tempo limite de %d segundo(s) e foi interrompida. Refine o filtro e tente novamente.");

// Words that make a SELECT write, lock or reach outside its rows, and functions that sleep, wait,
// take locks or read files.
const QSet<QString>& palavrasProibidas()
{
    static const QSet<QString> palavras{QStringLiteral("INTO"), QStringLiteral("LOCK"), QStringLiteral("PROCEDURE"),
                                        QStringLiteral("HANDLER")};
    return palavras;
}

const QSet<QString>& funcoesProibidas()
{
    static const QSet<QString> funcoes{QStringLiteral("SLEEP"),
                                       QStringLiteral("BENCHMARK"),
                                       QStringLiteral("GET_LOCK"),
                                       QStringLiteral("RELEASE_LOCK"),
                                       QStringLiteral("RELEASE_ALL_LOCKS"),
                                       QStringLiteral("IS_FREE_LOCK"),
                                       QStringLiteral("IS_USED_LOCK"),
                                       QStringLiteral("LOAD_FILE"),
                                       QStringLiteral("MASTER_POS_WAIT"),
                                       QStringLiteral("MASTER_GTID_WAIT"),
                                       QStringLiteral("SYS_EXEC"),
                                       QStringLiteral("SYS_EVAL"),
                                       QStringLiteral("NEXTVAL"),
                                       QStringLiteral("SETVAL"),
                                       QStringLiteral("LASTVAL")};
    return funcoes;
}

[[noreturn]] void recusar()
{
    throw Exception(SOperacaoNaoPermitida);
}

} // namespace

void RsVerificarSQL(const QString& sql, bool SemInstrucao)
{
    // The words of the statement outside its literals, quoted names and comments, each with
    // whether a "(" follows it and whether it is qualified (after "." or ":", a column or a
    // parameter), and where a ";" stands.
    struct Palavra {
        QString texto;
        bool chamada;
        bool qualificada;
    };
    std::vector<Palavra> palavras;
    qsizetype pontoEVirgula = -1;
    bool depoisDoPontoEVirgula = false;
    const qsizetype n = sql.size();
    QChar anterior;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A literal or a quoted name: a doubled quote or, in literals, a backslash escapes.
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (c != QLatin1Char('`') && sql[j] == QLatin1Char('\\')) {
                    ++j;
                } else if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c)
                        ++j;
                    else
                        break;
                }
            }
            if (j >= n)
                recusar();
            if (pontoEVirgula >= 0)
                depoisDoPontoEVirgula = true;
            anterior = c;
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            // "/*!" and "/*M!" run their contents.
            if ((i + 2 < n && sql[i + 2] == QLatin1Char('!'))
                || (i + 3 < n && sql[i + 2].toUpper() == QLatin1Char('M') && sql[i + 3] == QLatin1Char('!')))
                recusar();
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            if (fim < 0)
                recusar();
            i = fim + 2;
            continue;
        }
        if (c == QLatin1Char('#')
            || (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')
                && (i + 2 >= n || sql[i + 2].isSpace() || sql[i + 2].unicode() < 32))) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim + 1;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (pontoEVirgula >= 0)
                recusar();
            pontoEVirgula = i;
            ++i;
            continue;
        }
        if (pontoEVirgula >= 0)
            depoisDoPontoEVirgula = true;
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            qsizetype k = j;
            while (k < n && sql[k].isSpace())
                ++k;
            palavras.push_back(
                {sql.mid(i, j - i).toUpper(), k < n && sql[k] == QLatin1Char('('),
                 anterior == QLatin1Char('.') || anterior == QLatin1Char(':') || anterior == QLatin1Char('@')});
            anterior = sql[j - 1];
            i = j;
            continue;
        }
        anterior = c;
        ++i;
    }
    if (SemInstrucao && palavras.empty() && pontoEVirgula < 0)
        return;
    // One statement: a ";" only at its end.
    if (depoisDoPontoEVirgula || palavras.empty())
        recusar();
    const QString primeira = palavras.front().texto;
    if (primeira != QLatin1String("SELECT") && primeira != QLatin1String("WITH"))
        recusar();
    for (std::size_t i = 0; i < palavras.size(); ++i) {
        const Palavra& p = palavras[i];
        if (p.qualificada)
            continue;
        // The functions whatever follows their names: a comment may stand before the "(".
        if (palavrasProibidas().contains(p.texto) || funcoesProibidas().contains(p.texto))
            recusar();
        // FOR UPDATE, FOR SHARE; and the statements a WITH may lead to.
        if (p.texto == QLatin1String("FOR") && i + 1 < palavras.size()
            && (palavras[i + 1].texto == QLatin1String("UPDATE") || palavras[i + 1].texto == QLatin1String("SHARE")))
            recusar();
        if (p.texto == QLatin1String("UPDATE") || p.texto == QLatin1String("DELETE")
            || p.texto == QLatin1String("INSERT") || (p.texto == QLatin1String("REPLACE") && !p.chamada))
            recusar();
    }
}

SqlConnection& RsConexaoConsulta()
{
    if (!DM)
        throw Exception(QStringLiteral("A conexão dos relatórios não está disponível."));
    return DM->ConexaoRelatorio();
}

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
    RsVerificarSQL(sql);
    // The limit holds for this statement only, on the server's side.
    const int tempoLimite = GetConfigLocal().TempoLimiteFiltroSQL();
    auto q =
        KyReadQuery(connection, QStringLiteral("SET STATEMENT max_statement_time=%1 FOR\n").arg(tempoLimite) + sql);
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
    // Read-only, whatever the account may do, and never committed; inside a caller's transaction
    // its own rules hold.
    SqlTransaction leitura(connection, TransactionAccess::ReadOnly);
    try {
        q->Open();
    } catch (const ESqlError& e) {
        if (e.StatementTimedOut())
            throw EDatabaseError(Format(STempoLimiteRelatorio, {tempoLimite}));
        throw;
    }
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
