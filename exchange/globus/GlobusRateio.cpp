/*
 * Turns the payment codes and amounts of a ticket into the texts of its settlement: amounts filled
 * to 14 characters, percentages of three digits. RatearPagamentos does the split; the voucher
 * variant calls it with the same value as total and share. Texts are read by lerValor, computed as
 * Currency in 128-bit steps and written by ValorAcertoGlobus. The ticket's name is passed as a
 * function and called only when an error needs it, so the ordinary path builds no message. The
 * AIDF lookup at the end is independent of the split.
 */
#include "GlobusRateio.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

#include <QVarLengthArray>

namespace globus {

namespace {

// Currency::parse of the text's Latin-1, without a byte array made for each value.
std::optional<Currency> valorDe(QStringView t)
{
    // Texts of up to 64 characters use the stack buffer; a longer one moves to the byte array, so
    // no length overruns it.
    char curto[64];
    QByteArray longo;
    char* b = curto;
    if (t.size() > qsizetype(sizeof curto)) {
        longo.resize(t.size());
        b = longo.data();
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        // A character beyond Latin-1 becomes one "?", which keeps the byte count equal to the
        // text's length.
        b[i] = u < 0x100 ? char(u) : '?';
    }
    return Currency::parse(std::string_view(b, std::size_t(t.size())));
}

// Stricter than the parser it calls: "1234,56" is read, but "1.234,56", "12.50" and an empty text
// raise, quoting the value as received.
Currency lerValor(QStringView Valor, const std::function<QString()>& Bilhete)
{
    const QStringView t = Valor.trimmed();
    // Only digits, one sign and the decimal comma: a point would be read as a decimal separator.
    const bool valido = !t.isEmpty() && !t.contains(QLatin1Char('.'));
    const std::optional<Currency> v = valido ? valorDe(t) : std::nullopt;
    if (!v)
        RaiseError(
            QStringLiteral("Valor de pagamento inválido na passagem %1: \"%2\".").arg(Bilhete(), Valor.toString()));
    return *v;
}

std::function<QString()> nome(const QString& Bilhete)
{
    // Captures Bilhete by reference, so the function may only be used while the caller's text
    // lives, as it does within the calls here.
    return [&Bilhete] { return Bilhete; };
}

// Half away from zero, as the peer's formatting rounds.
std::int64_t dividir(__int128 a, __int128 b)
{
    const bool neg = (a < 0) != (b < 0);
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    // With both operands made positive, adding half the divisor rounds the half up, and the sign
    // is put back afterwards: 5/10 gives (10+10)/20 = 1, 4/10 gives 18/20 = 0, and -15/10 gives
    // -2. The divisor must not be zero.
    const __int128 q = (2 * a + b) / (2 * b);
    return std::int64_t(neg ? -q : q);
}

} // namespace

QString FormatarValorAcerto(const QString& Valor, const QString& Bilhete)
{
    return FormatarValorAcerto(Valor, nome(Bilhete));
}

QString FormatarValorAcerto(const QString& Valor, const std::function<QString()>& Bilhete)
{
    return ValorAcertoGlobus(lerValor(Valor, Bilhete));
}

QString ValorAcertoGlobus(Currency Valor)
{
    // toFixed(2, ',') zero-filled on the left to 14 characters, written straight into one text:
    // the row's amounts each made several texts.
    const std::int64_t r = Valor.rounded(2).raw();
    const bool negativo = r < 0;
    // Negating as unsigned also holds for the smallest 64-bit value, whose positive counterpart
    // does not fit the signed type.
    const std::uint64_t m = negativo ? std::uint64_t(0) - std::uint64_t(r) : std::uint64_t(r);
    char d[32];
    int n = 0;
    // Digits are stored from last to first and copied backwards into the text below. For 1234,50
    // the raw value is 12345000: the remainder 5000 / 100 gives 50 cents, the quotient 1234, and
    // the result is "00000001234,50". Dividing by 100 gives cents only with a Scale of 10000.
    const std::uint64_t centavos = m % std::uint64_t(Currency::Scale) / 100;
    d[n++] = char('0' + centavos % 10);
    d[n++] = char('0' + centavos / 10);
    d[n++] = ',';
    std::uint64_t inteiro = m / std::uint64_t(Currency::Scale);
    do {
        d[n++] = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro);
    if (negativo && m != 0)
        d[n++] = '-';
    QString t(std::max(n, 14), QLatin1Char('0'));
    char16_t* o = reinterpret_cast<char16_t*>(t.data()) + t.size();
    for (int i = 0; i < n; ++i)
        *--o = char16_t(d[i]);
    return t;
}

int ContarOcorrencias(const QString& Texto, const QString& Parte)
{
    int n = 0;
    // An empty Parte would be found again at the same position and the loop would not end.
    // Stepping over the whole match makes "aa" count twice in "aaaa".
    if (!Parte.isEmpty())
        for (qsizetype i = Texto.indexOf(Parte); i >= 0; i = Texto.indexOf(Parte, i + Parte.size()))
            ++n;
    return n;
}

QStringList SepararTexto(const QString& Texto, const QString& Separador)
{
    // Empty parts are kept, so "a;;b" gives three parts and an empty text gives one.
    QStringList partes = Texto.split(Separador);
    for (QString& p : partes)
        p = p.trimmed();
    return partes;
}

QString DescreverBilhete(const QString& Empresa, const QString& Modelo, const QString& Serie, const QString& Numero)
{
    return QStringLiteral("empresa %1, modelo %2, série %3, número %4")
        .arg(Empresa.trimmed(), Modelo.trimmed(), Serie.trimmed(), Numero.trimmed());
}

TRateio RatearPagamentos(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorTotal,
                         Currency ValorPagoTarifa, const QString& Bilhete)
{
    return RatearPagamentos(FormaPagamento, ValorAcerto, ValorTotal, ValorPagoTarifa, nome(Bilhete));
}

TRateio RatearPagamentos(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorTotal,
                         Currency ValorPagoTarifa, const std::function<QString()>& Bilhete)
{
    TRateio r;
    if (FormaPagamento.contains(QLatin1Char(';'))) {
        // The separators set the number of payments, so a trailing ";" counts as one more code and
        // needs a value of its own. Surplus values are ignored.
        const int n = int(FormaPagamento.count(QLatin1Char(';'))) + 1;
        // The values between the separators, each trimmed, read where they lie.
        QVarLengthArray<QStringView, 8> valores;
        for (qsizetype de = 0;;) {
            const qsizetype ate = ValorAcerto.indexOf(QLatin1Char(';'), de);
            valores.push_back(QStringView(ValorAcerto).mid(de, ate < 0 ? -1 : ate - de).trimmed());
            if (ate < 0)
                break;
            de = ate + 1;
        }
        if (valores.size() < n)
            RaiseError(QStringLiteral("O pagamento da passagem %1 tem %2 formas de pagamento e %3 valor(es).")
                           .arg(Bilhete())
                           .arg(n)
                           .arg(valores.size()));
        const bool rateia = ValorTotal > Currency() && ValorPagoTarifa > Currency();
        // Share in hundredths of a percent, truncated.
        const std::int64_t cota = rateia ? std::int64_t(__int128(ValorPagoTarifa.raw()) * 10000 / ValorTotal.raw()) : 0;
        const QString percentual = PadLeft(QString::number(100 / n), 3, QLatin1Char('0'));
        QString percentuais, valoresTexto;
        for (int i = 0; i < n; ++i) {
            // Each value is read even when there is nothing to split, so a bad one still raises;
            // the texts then stay empty although Aplicado is set.
            const Currency pagamento = lerValor(valores[i], Bilhete);
            if (!rateia)
                continue;
            const Currency parte = Currency::fromRaw(dividir(__int128(pagamento.raw()) * cota, 10000));
            percentuais += percentual;
            valoresTexto += ValorAcertoGlobus(parte);
        }
        // Both texts hold at most three payments, 3 x 3 and 3 x 14 characters. Two payments give
        // "050050", three "033033033"; a fourth is checked but cut off.
        r.Percentual = percentuais.left(9);
        r.ValorAcerto = valoresTexto.left(42);
        // A single code takes the ticket's own amount at 100 percent, and ValorAcerto is not read.
        // If either amount is not positive the result stays empty with Aplicado false.
        r.Aplicado = true;
    } else if (ValorTotal > Currency() && ValorPagoTarifa > Currency()) {
        r.FormaPagamento = FormaPagamento;
        r.ValorAcerto = ValorAcertoGlobus(ValorPagoTarifa);
        r.Percentual = QStringLiteral("100");
        r.Aplicado = true;
    }
    return r;
}

TRateio RatearPagamentosAlp(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorPagoTarifa,
                            const QString& Bilhete)
{
    return RatearPagamentosAlp(FormaPagamento, ValorAcerto, ValorPagoTarifa, nome(Bilhete));
}

TRateio RatearPagamentosAlp(const QString& FormaPagamento, const QString& ValorAcerto, Currency ValorPagoTarifa,
                            const std::function<QString()>& Bilhete)
{
    // Equal values give a share of 10000, or 100.00%, so each payment comes out unchanged; an
    // amount of zero still means no split.
    return RatearPagamentos(FormaPagamento, ValorAcerto, ValorPagoTarifa, ValorPagoTarifa, Bilhete);
}

QHash<QString, QString> CarregarAIDFEmpresas(SqlConnection& Conexao)
{
    QHash<QString, QString> aidf;
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Empresa_Codigo, NumeroAIDF FROM GlobusEmpresaAIDF"));
    // If a company appears twice the row read last wins, and the query sets no order. Codes are
    // stored as read, so lookups must use the same zeros and blanks.
    for (; !q->Eof(); q->Next())
        aidf.insert(q->FieldByName("Empresa_Codigo").AsString(), q->FieldByName("NumeroAIDF").AsString());
    return aidf;
}

QString NumeroAIDFGlobus(const QString& NumeroAIDF, const QString& Empresa_Codigo,
                         const QHash<QString, QString>& AIDFEmpresas)
{
    return NumeroAIDF.isEmpty() ? AIDFEmpresas.value(Empresa_Codigo) : NumeroAIDF;
}

} // namespace globus
