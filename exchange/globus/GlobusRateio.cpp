#include "GlobusRateio.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

namespace globus {

namespace {

Currency lerValor(const QString& Valor, const QString& Bilhete)
{
    const QString t = Valor.trimmed();
    // Only digits, one sign and the decimal comma: a point would be read as a decimal separator.
    bool valido = !t.isEmpty() && !t.contains(QLatin1Char('.'));
    const std::optional<Currency> v = valido ? Currency::parse(t) : std::nullopt;
    if (!v)
        RaiseError(QStringLiteral("Valor de pagamento inválido na passagem %1: \"%2\".").arg(Bilhete, Valor));
    return *v;
}

// Half away from zero, as the peer's formatting rounds.
std::int64_t dividir(__int128 a, __int128 b)
{
    const bool neg = (a < 0) != (b < 0);
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    const __int128 q = (2 * a + b) / (2 * b);
    return std::int64_t(neg ? -q : q);
}

} // namespace

QString FormatarValorAcerto(const QString& Valor, const QString& Bilhete)
{
    return ValorAcertoGlobus(lerValor(Valor, Bilhete));
}

QString ValorAcertoGlobus(Currency Valor)
{
    const QString t = Valor.toFixed(2, QLatin1Char(','));
    return t.size() >= 14 ? t : PadLeft(t, 14, QLatin1Char('0'));
}

int ContarOcorrencias(const QString& Texto, const QString& Parte)
{
    int n = 0;
    if (!Parte.isEmpty())
        for (qsizetype i = Texto.indexOf(Parte); i >= 0; i = Texto.indexOf(Parte, i + Parte.size()))
            ++n;
    return n;
}

QStringList SepararTexto(const QString& Texto, const QString& Separador)
{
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
    TRateio r;
    if (FormaPagamento.contains(QLatin1Char(';'))) {
        const int n = ContarOcorrencias(FormaPagamento, QStringLiteral(";")) + 1;
        const QStringList valores = SepararTexto(ValorAcerto, QStringLiteral(";"));
        if (valores.size() < n)
            RaiseError(QStringLiteral("O pagamento da passagem %1 tem %2 formas de pagamento e %3 valor(es).")
                           .arg(Bilhete)
                           .arg(n)
                           .arg(valores.size()));
        const bool rateia = ValorTotal > Currency() && ValorPagoTarifa > Currency();
        // Share in hundredths of a percent, truncated.
        const std::int64_t cota = rateia ? std::int64_t(__int128(ValorPagoTarifa.raw()) * 10000 / ValorTotal.raw()) : 0;
        const QString percentual = PadLeft(QString::number(100 / n), 3, QLatin1Char('0'));
        QString percentuais, valoresTexto;
        for (int i = 0; i < n; ++i) {
            const Currency pagamento = lerValor(valores.at(i), Bilhete);
            if (!rateia)
                continue;
            const Currency parte = Currency::fromRaw(dividir(__int128(pagamento.raw()) * cota, 10000));
            percentuais += percentual;
            valoresTexto += ValorAcertoGlobus(parte);
        }
        r.Percentual = percentuais.left(9);
        r.ValorAcerto = valoresTexto.left(42);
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
    return RatearPagamentos(FormaPagamento, ValorAcerto, ValorPagoTarifa, ValorPagoTarifa, Bilhete);
}

QHash<QString, QString> CarregarAIDFEmpresas(SqlConnection& Conexao)
{
    QHash<QString, QString> aidf;
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Empresa_Codigo, NumeroAIDF FROM GlobusEmpresaAIDF"));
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
