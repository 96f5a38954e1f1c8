/*
 * Holds the rules for RMD items: reading typed line types and numbers, working out ICMS bases,
 * checking ranges, summing an RMD and deleting it. Amounts are converted to whole cents and
 * percentages to hundredths, so the arithmetic runs on integers with a single rounding at each
 * division. Range checks rely on numbers being zero-filled text of equal length, the form
 * NumeroItemRmd produces. The deletions go from cancelled numbers to items to the RMD itself.
 */
#include "ItemRmd.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

const QString SMsgRmdIntervaloInvalido = QStringLiteral("Intervalo inválido.");
const QString SMsgRmdIntervaloDuplicado = QStringLiteral("O intervalo informado está duplicado.");

namespace {

const QString SValorInvalidoItem = QStringLiteral("Valor inválido no campo '%s'");

// Halves away from zero on an exact integer quotient.
std::int64_t Dividir(std::int64_t n, std::int64_t d)
{
    const std::int64_t q = n / d, r = n % d;
    // The quotient is truncated towards zero, so a remainder of half or more moves it one step
    // outwards: -15 by 10 gives -1 with remainder -5, and the result is -2.
    if (2 * (r < 0 ? -r : r) >= d)
        return q + (n < 0 ? -1 : 1);
    return q;
}

// Also used for percentages, where the result is in hundredths of a percent: 12.5 becomes 1250.
std::int64_t Centavos(Currency c)
{
    return Dividir(c.raw(), Currency::Scale / 100);
}

Currency DeCentavos(std::int64_t c)
{
    return Currency::fromRaw(c * (Currency::Scale / 100));
}

} // namespace

// Maps a digit, an initial or the full word, in either case, to the stored name. Blank text gives
// an empty result instead of an error; anything else unknown raises the error naming Rotulo.
QString TipoLinhaRmd(const QString& Texto, const QString& Rotulo)
{
    const QString t = Texto.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("1") || t == QLatin1String("M") || t == QLatin1String("MUNICIPAL"))
        return QStringLiteral("Municipal");
    if (t == QLatin1String("2") || t == QLatin1String("E") || t == QLatin1String("ESTADUAL"))
        return QStringLiteral("Estadual");
    if (t == QLatin1String("3") || t == QLatin1String("F") || t == QLatin1String("FEDERAL"))
        return QStringLiteral("Federal");
    RaiseErrorFmt(SValorInvalidoItem, {Rotulo});
}

// Blank stays empty, "12" becomes "0000000012", and text that is not a number or is negative
// becomes ten zeros. A longer number keeps its last ten digits.
QString NumeroItemRmd(const QString& Texto)
{
    if (Texto.trimmed().isEmpty())
        return {};
    bool ok = false;
    const qint64 n = Texto.trimmed().toLongLong(&ok);
    return QString::number(ok && n >= 0 ? n : 0).rightJustified(10, QLatin1Char('0')).right(10);
}

// Cents times hundredths of a percent is 10000 times too large, hence the divisor. For 123.45 at
// 33.33%: 12345 * 3333 = 41145885, divided and rounded to 4115, which is 41.15.
Currency BaseIcmsRmd(Currency Valor, Currency Percentual)
{
    return DeCentavos(Dividir(Centavos(Valor) * Centavos(Percentual), 10000));
}

TBaseRmd ValorContabilDigitado(Currency Valor, Currency Percentual)
{
    TBaseRmd b{Valor.rounded(2), Percentual.rounded(2), {}};
    b.Base = BaseIcmsRmd(b.Valor, b.Percentual);
    return b;
}

// Derives the percentage from a typed base, then recomputes the base from that rounded percentage
// so that the two agree. The typed base can shift by this: 100.00 on 300.00 gives 33.33% and a
// base of 99.99. A zero value skips the division and leaves both at zero.
TBaseRmd BaseIcmsDigitada(Currency Valor, Currency Base, const QString& Rotulo)
{
    TBaseRmd b{Valor, {}, {}};
    const std::int64_t v = Centavos(Valor);
    if (v != 0)
        b.Percentual = DeCentavos(Dividir(Centavos(Base) * 10000, v));
    b.Base = BaseIcmsRmd(Valor, b.Percentual);
    if (b.Base > Valor)
        RaiseErrorFmt(SValorInvalidoItem, {Rotulo});
    return b;
}

void VerificarFaixaRmd(SqlConnection& Conexao, int Rmd_Id, int Item_Id, const QString& Modelo, const QString& Serie,
                       const QString& Inicial, const QString& Final)
{
    // This is a text comparison, which matches numeric order because both numbers are zero-filled
    // to the same length.
    if (Final < Inicial)
        RaiseError(SMsgRmdIntervaloInvalido);
    // ECF items are exempt from the duplicate check, though not from the order check above.
    if (Modelo.trimmed().toUpper() == QLatin1String("ECF"))
        return;
    // Looks through all RMDs of the same company, leaving out the item being edited. The three
    // tests cover every overlap: against an existing 100 to 200, a new 150 to 250 is caught by its
    // start, 50 to 150 by its end, and 50 to 250 because it encloses the old range.
    const Variant outro =
        KyScalar(Conexao,
                 QStringLiteral("SELECT i.Id FROM RMDItem i JOIN RMD r ON r.Id = i.RMD_Id"
                                " WHERE r.Pessoa_Id_Empresa = (SELECT Pessoa_Id_Empresa FROM RMD WHERE Id = :Rmd)"
                                " AND i.Modelo = :Modelo AND i.Serie = :Serie AND i.Id <> :Item"
                                " AND ((:Inicial BETWEEN i.NumeroInicial AND i.NumeroFinal)"
                                " OR (:Final BETWEEN i.NumeroInicial AND i.NumeroFinal)"
                                " OR (i.NumeroInicial >= :Inicial AND i.NumeroFinal <= :Final)) LIMIT 1"),
                 {{"Rmd", Rmd_Id},
                  {"Modelo", Modelo},
                  {"Serie", Serie},
                  {"Item", Item_Id},
                  {"Inicial", Inicial},
                  {"Final", Final}});
    if (!outro.isNullOrUnassigned())
        RaiseError(SMsgRmdIntervaloDuplicado);
}

// The names written into the SQL come from the fixed list here, never from the caller's text.
// Unknown names drop out, and when none remains the empty result means no filter at all.
QString FiltroTiposLinhaRmd(const QStringList& TiposLinha)
{
    QStringList valores;
    for (const char* t : {"Municipal", "Estadual", "Federal"})
        if (TiposLinha.contains(QLatin1String(t)))
            valores << QStringLiteral("'%1'").arg(QLatin1String(t));
    return valores.isEmpty() ? QString()
                             : QStringLiteral("TipoLinha IN (") + valores.join(QLatin1Char(',')) + QLatin1Char(')');
}

TTotaisRmd TotaisRmd(SqlConnection& Conexao, int Rmd_Id, const QStringList& TiposLinha)
{
    const QString tipos = FiltroTiposLinhaRmd(TiposLinha);
    // Each item's base and ICMS rounded before they are summed, as the grid shows them.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral(
            "SELECT COALESCE(SUM(t.Canc), 0) AS QtdCancel,"
            " COALESCE(SUM(t.NumeroFinal - t.NumeroInicial - t.Canc + 1), 0) AS QtdNormal,"
            " COALESCE(SUM(t.ValorContabil), 0) AS ValorContabil, COALESCE(SUM(t.Base), 0) AS Base,"
            " COALESCE(SUM(ROUND(t.Base * t.AliquotaICMS / 100, 2)), 0) AS ICMS,"
            " COALESCE(SUM(t.ValorContabil - t.Base), 0) AS Isento FROM ("
            "SELECT CAST(NumeroInicial AS SIGNED) AS NumeroInicial, CAST(NumeroFinal AS SIGNED) AS NumeroFinal,"
            " ValorContabil, AliquotaICMS, ROUND(ValorContabil * PercBaseICMS / 100, 2) AS Base,"
            " (SELECT COUNT(*) FROM RMDCancel c WHERE c.RMDItem_Id = RMDItem.Id) AS Canc"
            " FROM RMDItem WHERE RMD_Id = :Rmd%1) t")
            .arg(tipos.isEmpty() ? QString() : QStringLiteral(" AND ") + tipos),
        {{"Rmd", Rmd_Id}});
    // An aggregate without GROUP BY returns one row even for an RMD without items, and COALESCE
    // turns its nulls into zeros, so the fields can be read directly.
    TTotaisRmd t;
    t.QtdCancel = q->FieldByName(QStringLiteral("QtdCancel")).AsInt64();
    t.QtdNormal = q->FieldByName(QStringLiteral("QtdNormal")).AsInt64();
    t.ValorContabil = q->FieldByName(QStringLiteral("ValorContabil")).AsCurrency();
    t.ValorBaseICMS = q->FieldByName(QStringLiteral("Base")).AsCurrency();
    t.ValorICMS = q->FieldByName(QStringLiteral("ICMS")).AsCurrency();
    t.ValorIsento = q->FieldByName(QStringLiteral("Isento")).AsCurrency();
    return t;
}

// Locking the RMD row first makes concurrent deletions of the same RMD wait for each other. It
// opens no transaction itself, so the caller must hold one for the lock to last. Cancelled numbers
// go before the items because their DELETE finds them through RMDItem.
void ExcluirItensRmd(SqlConnection& Conexao, int Rmd_Id)
{
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM RMD WHERE Id = :Rmd FOR UPDATE"), {{"Rmd", Rmd_Id}});
    KyExecSQL(Conexao,
              QStringLiteral("DELETE c FROM RMDCancel c JOIN RMDItem i ON i.Id = c.RMDItem_Id WHERE i.RMD_Id = :Rmd"),
              {{"Rmd", Rmd_Id}});
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM RMDItem WHERE RMD_Id = :Rmd"), {{"Rmd", Rmd_Id}});
}

void ExcluirRmd(SqlConnection& Conexao, int Rmd_Id)
{
    // Gives ExcluirItensRmd the transaction it needs and repeats the whole sequence after a
    // deadlock.
    KyRetryOnDeadlock(Conexao, [&] {
        ExcluirItensRmd(Conexao, Rmd_Id);
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM RMD WHERE Id = :Rmd"), {{"Rmd", Rmd_Id}});
    });
}
