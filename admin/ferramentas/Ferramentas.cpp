/*
 * Collects schema names, settings and connection details as plain strings, and works out one
 * rectangle, keeping no state between calls. The first two functions query the server and copy
 * names out row by row, so their results outlive the query object. The next two turn values
 * already in memory, the global format settings and a connection's parameters, into key and value
 * rows without a query. The last is integer arithmetic on the work area it is given.
 */
#include "Ferramentas.h"

#include "Currency.h"
#include "Formats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <algorithm>

QStringList TabelasBanco(SqlConnection& Conexao)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral("SHOW TABLES;"));
    QStringList tabelas;
    // A result without columns has no field 0 to read, so it yields an empty list.
    if (q->FieldCount() == 0)
        return tabelas;
    // Taken by position because MySQL names this column after the schema. The reference is bound
    // once and gives the current row's value after each Next.
    Field& primeira = q->FieldAt(0);
    for (q->First(); !q->Eof(); q->Next())
        tabelas << primeira.AsString();
    return tabelas;
}

QStringList ColunasTabela(SqlConnection& Conexao, const QString& Tabela)
{
    QString identificador = Tabela;
    // An identifier cannot be a bound value, so the name is quoted in the text. Doubling a
    // backtick keeps it inside the quotes: a`b is sent as `a``b`.
    identificador.replace(QLatin1Char('`'), QStringLiteral("``"));
    auto q = KyOpenQuery(Conexao, QStringLiteral("SHOW COLUMNS FROM `") + identificador + QLatin1Char('`'));
    QStringList colunas;
    Field& f = q->FieldByName("Field");
    for (q->First(); !q->Eof(); q->Next())
        colunas << f.AsString();
    return colunas;
}

TLinhasInfo ConfiguracoesRegionais()
{
    const FormatSettings& f = formatSettings();
    const auto booleano = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    TLinhasInfo l;
    // The two format rows show a sample amount, not the mask. The currency string is quoted inside
    // the mask to be taken literally: with R$ and a decimal comma they read "R$ 123,45" and "R$
    // -123,45". The minus comes from the mask, as the amount is positive.
    l << qMakePair(QStringLiteral("CurrencyString"), f.currencyString)
      << qMakePair(QStringLiteral("CurrencyFormat"),
                   FormatCurr(QStringLiteral("\"") + f.currencyString + QStringLiteral(" \"#,##0.00"),
                              Currency::fromDouble(123.45)))
      << qMakePair(QStringLiteral("NegCurrFormat"),
                   FormatCurr(QStringLiteral("\"") + f.currencyString + QStringLiteral(" \"-#,##0.00"),
                              Currency::fromDouble(123.45)))
      << qMakePair(QStringLiteral("ThousandSeparator"), QString(f.thousandSeparator))
      << qMakePair(QStringLiteral("DecimalSeparator"), QString(f.decimalSeparator))
      << qMakePair(QStringLiteral("CurrencyDecimals"), QString::number(f.currencyDecimals))
      << qMakePair(QStringLiteral("DateSeparator"), QString(f.dateSeparator))
      << qMakePair(QStringLiteral("ShortDateFormat"), f.shortDateFormat)
      << qMakePair(QStringLiteral("LongDateFormat"), f.longDateFormat)
      << qMakePair(QStringLiteral("TimeSeparator"), QString(f.timeSeparator))
      << qMakePair(QStringLiteral("TimeAMString"), f.timeAMString)
      << qMakePair(QStringLiteral("TimePMString"), f.timePMString)
      << qMakePair(QStringLiteral("ShortTimeFormat"), f.shortTimeFormat)
      << qMakePair(QStringLiteral("LongTimeFormat"), f.longTimeFormat);
    // Adds one row per name with a zero-based index, so the first month's key is
    // ShortMonthNames[0]. It appends to l by reference, so the order of the calls below is the
    // order of the rows.
    const auto nomes = [&l](const char* chave, const QStringList& lista) {
        for (int i = 0; i < lista.size(); ++i)
            l << qMakePair(QString::fromLatin1(chave) + QStringLiteral("[%1]").arg(i), lista[i]);
    };
    nomes("ShortMonthNames", f.shortMonthNames);
    nomes("LongMonthNames", f.longMonthNames);
    nomes("ShortDayNames", f.shortDayNames);
    nomes("LongDayNames", f.longDayNames);
    // Portuguese of Brazil: the locale 1046, primary language 22, sub-language 1.
    l << qMakePair(QStringLiteral("SysLocale.DefaultLCID"), QStringLiteral("1046"))
      << qMakePair(QStringLiteral("SysLocale.PriLangID"), QStringLiteral("22"))
      << qMakePair(QStringLiteral("SysLocale.SubLandID"), QStringLiteral("1"))
      << qMakePair(QStringLiteral("SysLocale.FarEast"), booleano(false))
      << qMakePair(QStringLiteral("SysLocale.MiddleEast"), booleano(false))
      << qMakePair(QStringLiteral("EraNames"), QString())
      << qMakePair(QStringLiteral("EraYearOffsets"), QStringLiteral("0"))
      << qMakePair(QStringLiteral("TwoDigitYearCenturyWindow"), QString::number(f.twoDigitYearCenturyWindow))
      << qMakePair(QStringLiteral("ListSeparator"), QString(f.listSeparator));
    return l;
}

TLinhasInfo DadosConexao(const SqlConnection& Conexao)
{
    const SqlConnectionParams& p = Conexao.params();
    TLinhasInfo l;
    // A connection through a socket has no host or port in use, so it is listed as localhost with
    // an empty port.
    l << qMakePair(QStringLiteral("Máquina"), p.socket.isEmpty() ? p.host : QStringLiteral("localhost"))
      << qMakePair(QStringLiteral("Porta"), p.socket.isEmpty() ? QString::number(p.port) : QString())
      << qMakePair(QStringLiteral("Usuário"), p.user)
      << qMakePair(QStringLiteral("Protocolo"), QStringLiteral("mysql"));
    return l;
}

QRect GeometriaRelatorioHtml(const QRect& AreaTrabalho)
{
    // Multiplying before dividing matters in integers, since 95 / 100 alone is 0. A 1920 x 1040
    // area gives 1824 and 832, cut to 800 x 600 and placed at offset 560, 220; an 800 x 600 area
    // gives 760 x 480 at 20, 60.
    const int largura = std::min(800, AreaTrabalho.width() * 95 / 100);
    const int altura = std::min(600, AreaTrabalho.height() * 80 / 100);
    // The area's own origin is added so that the result stays centred when the area does not start
    // at 0, 0.
    return QRect(AreaTrabalho.x() + (AreaTrabalho.width() - largura) / 2,
                 AreaTrabalho.y() + (AreaTrabalho.height() - altura) / 2, largura, altura);
}
