/*
 * Builds the pieces the sales statements share: SQL conditions with their binds, a discount
 * subquery, an exact percentage and the check of the entered parameters. The condition builders
 * return empty text when there is nothing to filter and add binds only along with the text that
 * uses them, so text and binds stay in step. JuntarCondicoes drops the empty ones and joins the
 * rest for appending to a query.
 */
#include "KitDemonstrativo.h"

#include "KyQuery.h"

// The result starts with " AND ", so it must follow a WHERE that already has a condition: "A = 1",
// "" and "B = 2" give " AND A = 1 AND B = 2". Conditions are not wrapped, so one containing OR
// must bring its own parentheses.
QString JuntarCondicoes(const QStringList& Condicoes)
{
    QStringList feitas;
    for (const QString& c : Condicoes)
        if (!c.trimmed().isEmpty())
            feitas << c;
    return feitas.isEmpty() ? QString() : QStringLiteral(" AND ") + feitas.join(QStringLiteral(" AND "));
}

// Only the quoted items; the query that uses them supplies the parentheses.
const char* const SqlTiposPassagemContados = "'01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', "
                                             "'17', '18', '19', '20', '21', '22', '23', '26'";

QString SqlDescontosPassagem(const QString& Alias, const QString& Condicao)
{
    // The subquery is correlated with the outer ticket row through Alias, and IFNULL turns the
    // NULL sum of a ticket without discounts into 0. Both texts go into a single arg call, so a
    // "%" sequence inside Condicao is not taken for a placeholder.
    return QStringLiteral("IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem"
                          " WHERE DescontoItem.Empresa = %1.Codigo AND DescontoItem.Modelo = TRIM(%1.Modelo)"
                          " AND DescontoItem.Serie = TRIM(%1.Serie) AND DescontoItem.Bilhete = %1.Bilhete%2), 0)")
        .arg(Alias, Condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + Condicao);
}

// Gives Parte as a percentage of Total, less Menos points, rounded to two decimals; a zero Total
// has no result. With Menos 100 it is a variation: 120 against 100 gives 20.00. The products are
// taken in 128 bits because raw amounts times 10000 could overflow 64.
std::optional<Currency> PercentualExato(Currency Parte, Currency Total, bool ParaPar, int Menos)
{
    if (Total.raw() == 0)
        return std::nullopt;
    // In hundredths of a percent: (Parte × 100 − Menos × Total) × 100 / Total.
    __int128 num = (__int128(Parte.raw()) * 100 - __int128(Menos) * Total.raw()) * 100, den = Total.raw();
    // A positive divisor leaves the sign in num alone, which the remainder test below relies on.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negativo = num < 0;
    const __int128 a = negativo ? -num : num;
    __int128 q = a / den;
    // Comparing twice the remainder with the divisor finds the half without fractions. For 1 over
    // 800 the quotient is 12 with an exact half left: ParaPar keeps the even 12 (0.12), otherwise
    // it becomes 13 (0.13). Working on the absolute value makes negative halves round away from
    // zero too.
    const __int128 dobro = 2 * (a % den);
    if (dobro > den || (dobro == den && (!ParaPar || q % 2 != 0)))
        ++q;
    return Currency::fromRaw(std::int64_t(negativo ? -q : q) * (Currency::Scale / 100));
}

QString CondicaoAgencia(const QString& Agencia_Codigo, const QList<int>& Agencias, SqlBinds& Binds,
                        const QString& ColunaCodigo, const QString& ColunaId)
{
    // A given code takes precedence and the id list is then ignored.
    const QString codigo = Agencia_Codigo.trimmed();
    if (!codigo.isEmpty())
        return CondicaoCodigo(ColunaCodigo, codigo, "Agencia_Codigo", Binds);
    if (Agencias.isEmpty())
        return {};
    QList<Variant> ids;
    for (int id : Agencias)
        ids << Variant(id);
    return ColunaId + QStringLiteral(" IN (") + KyBindList("Agencia_Id", ids, Binds) + QLatin1Char(')');
}

QString CondicaoLinhasLista(const QList<int>& Linhas, SqlBinds& Binds, const QString& ColunaId)
{
    // An empty list means no restriction; it must not reach the text below, where it would leave
    // IN without items.
    if (Linhas.isEmpty())
        return {};
    QList<Variant> ids;
    for (int id : Linhas)
        ids << Variant(id);
    return ColunaId + QStringLiteral(" IN (") + KyBindList("Linha_Id", ids, Binds) + QLatin1Char(')');
}

QString CondicaoCodigo(const QString& Coluna, const QString& Codigo, const char* Nome, SqlBinds& Binds)
{
    if (Codigo.trimmed().isEmpty())
        return {};
    // The same Nome goes into the bind and the placeholder, so one query cannot use it for two
    // different codes.
    Binds.push_back({Nome, Codigo.trimmed()});
    return Coluna + QStringLiteral(" = :") + QLatin1String(Nome);
}

namespace {

QString comCodigo(const char* Mensagem, const QString& Codigo)
{
    // The messages carry either marker, and the code is inserted as text for both.
    return QString::fromUtf8(Mensagem).replace(QStringLiteral("%s"), Codigo).replace(QStringLiteral("%d"), Codigo);
}

QString emBranco(const QString& Rotulo)
{
    return QStringLiteral("O campo '%1' não pode ficar em branco.").arg(Rotulo);
}

// Empty when required, then a code that found nothing.
std::optional<TFalhaParametros> codigo(const std::optional<TCodigoVerificado>& C, TCampoParametro Campo,
                                       const char* Mensagem, bool Exigido)
{
    // An absent field is not checked at all, unlike a present one left blank.
    if (!C)
        return std::nullopt;
    if (C->Codigo.trimmed().isEmpty()) {
        if (Exigido)
            return TFalhaParametros{Campo, emBranco(C->Rotulo)};
        return std::nullopt;
    }
    // A blank description is the sign that the code was not found, so the caller must have looked
    // it up beforehand.
    if (C->Descricao.trimmed().isEmpty())
        return TFalhaParametros{Campo, comCodigo(Mensagem, C->Codigo.trimmed())};
    return std::nullopt;
}

} // namespace

// Stops at the first failure, so the order of the checks decides which field is reported; no value
// means all passed.
std::optional<TFalhaParametros> VerificarParametros(const TParametrosVerificados& P)
{
    using C = TCampoParametro;
    if (auto f = codigo(P.Linha, C::Linha, "Linha não cadastrada ou indisponível: %s", P.Linha && P.Linha->Exigido))
        return f;
    if (auto f = codigo(P.Empresa, C::Empresa, "Empresa não cadastrada ou indisponível: %s",
                        P.Empresa && P.Empresa->Exigido))
        return f;
    if (auto f = codigo(P.PoderConcedente, C::PoderConcedente, "Poder concedente não cadastrado ou indisponível: %d",
                        P.PoderConcedente && P.PoderConcedente->Exigido))
        return f;
    // The agency is also required, whatever its own flag says, when NaoRestringirSetor is off.
    if (auto f = codigo(P.Agencia, C::Agencia, "Agência não cadastrada ou indisponível: %s",
                        P.Agencia && (P.Agencia->Exigido || !P.NaoRestringirSetor)))
        return f;
    if (auto f = codigo(P.UF, C::UF, "Unidade federativa não cadastrada ou indisponível: %s", P.UF && P.UF->Exigido))
        return f;
    // Blank dates are ruled out before the comparison, or a missing end date would be reported as
    // an invalid period. Equal dates pass as a one-day period.
    if (P.TemPeriodo) {
        if (P.DataInicial.isZero())
            return TFalhaParametros{C::DataInicial, emBranco(QStringLiteral("Data inicial"))};
        if (P.DataFinal.isZero())
            return TFalhaParametros{C::DataFinal, emBranco(QStringLiteral("Data final"))};
        if (P.DataFinal < P.DataInicial)
            return TFalhaParametros{C::DataInicial, QStringLiteral("Período inválido.")};
    }
    return std::nullopt;
}
