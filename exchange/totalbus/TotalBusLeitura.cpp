/*
 * Turns the bytes of a ticket file into rows of a client dataset, checking the columns on the way.
 * CarregarArquivo creates the dataset, then takes a line apart with ExtrairCampo, which eats it
 * from the left, so fields must be taken in file order. Texts are cut to the column's size,
 * amounts go through LerValor, and a column that fails its check adds its name to the list stored
 * in PROBLEMA_IDENTIFICADO. ResumoRegistros counts faulty rows by that column alone. A line with
 * fewer than ten fields, or a stop asked by Passo, ends the load with an exception.
 */
#include "TotalBusLeitura.h"

#include "DateTime.h"
#include "Exception.h"
#include "Formats.h"
#include "KyCodePage.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyStrUtils.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace totalbus {

namespace {

const QString SLinhaCurta = QStringLiteral("A linha %1 do arquivo tem %2 campo(s); são esperados 24 campos.");

// Control characters such as Tab, CR and NUL count as blank too, but the no-break space (U+00A0)
// does not, unlike in QString::trimmed.
bool Branco(QChar c)
{
    return c.unicode() <= ' ';
}

QString Aparar(const QString& S)
{
    qsizetype i = 0, j = S.size();
    while (i < j && Branco(S[i]))
        ++i;
    while (j > i && Branco(S[j - 1]))
        --j;
    return S.mid(i, j - i);
}

bool ParDeCercas(QChar a, QChar b)
{
    // The two strings pair up by position, so they must keep the same length and order: "(" is
    // found at 2 and fecha[2], ")", closes it.
    static const QString abre = QStringLiteral("\"'([{");
    static const QString fecha = QStringLiteral("\"')]}");
    const qsizetype i = abre.indexOf(a);
    return i >= 0 && fecha[i] == b;
}

// The field's text as a date and time of the system's format, or none.
std::optional<TDateTime> Data(const QString& Texto)
{
    if (Texto.isEmpty())
        return std::nullopt;
    return TryStrToDateTime(Texto);
}

} // namespace

TSeparadorDetectado DetectarSeparador(const QString& Arquivo)
{
    QFile f(Arquivo);
    if (Arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return TSeparadorDetectado::Nenhum;
    QByteArray linha = f.readLine(64 * 1024);
    // Both line-end characters go, so a first line holding just CR LF counts as empty and gives
    // Nenhum.
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    if (linha.isEmpty())
        return TSeparadorDetectado::Nenhum;
    return linha.contains('\t') ? TSeparadorDetectado::Tabulacao : TSeparadorDetectado::PontoEVirgula;
}

QString ExtrairCampo(QString& Linha, QChar Separador)
{
    // Without a separator the whole rest is the last field and Linha becomes empty, so further
    // calls return empty fields instead of failing. Quotes do not protect a separator, since the
    // cut comes before they are peeled.
    const qsizetype fim = Linha.indexOf(Separador);
    QString campo = Aparar(fim < 0 ? Linha : Linha.left(fim));
    Linha = fim < 0 ? QString() : Linha.mid(fim + 1);
    // Peels nested pairs from the outside in, trimming after each: ("AB") becomes "AB" and then
    // AB. The size test keeps a lone quote from pairing with itself.
    while (campo.size() >= 2 && ParDeCercas(campo.front(), campo.back()))
        campo = Aparar(campo.mid(1, campo.size() - 2));
    for (QChar c : {QLatin1Char(' '), QLatin1Char('\''), QLatin1Char('"')})
        campo = RemoveDoubleChar(campo, c);
    return campo;
}

TValorLido LerValor(const QString& Texto, QChar SeparadorDecimal)
{
    QString t;
    // With "," as the separator, "R$ 1.234,56" is reduced to "1234,56". The test below 128 is
    // needed because isDigit also accepts the digits of other scripts.
    for (QChar c : Texto)
        if (c.isDigit() && c.unicode() < 128)
            t += c;
        else if (c == QLatin1Char('-') || c == SeparadorDecimal)
            t += c;
    TValorLido r;
    // Sign, whole digits, one separator and its digits; anything else reads as 0.
    qsizetype i = 0;
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        ++i;
    QString inteiro, fracao;
    bool separador = false;
    // A second separator, or a "-" past the first position, returns r untouched: zero with both
    // flags false.
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == SeparadorDecimal && !separador)
            separador = true;
        else if (c.isDigit())
            (separador ? fracao : inteiro) += c;
        else
            return r;
    }
    if (inteiro.isEmpty() && fracao.isEmpty())
        return r;
    // Leading zeros go first so that the length test below counts significant digits; twelve of
    // them times 100 still fit easily in 64 bits.
    while (inteiro.size() > 1 && inteiro.front() == QLatin1Char('0'))
        inteiro.remove(0, 1);
    // The whole part past 12 digits is beyond any amount of the record.
    if (inteiro.size() > 12) {
        r.ForaDoLimite = true;
        return r;
    }
    // In hundredths of the value read, rounded half away from zero: that is the raw value of the
    // amount once divided by 100 (four decimals).
    std::int64_t centesimos = (inteiro.isEmpty() ? 0 : inteiro.toLongLong()) * 100;
    // Padding to three digits makes the indexing below valid: "12,5" gives "500" and 1250
    // hundredths, "12,345" gives "345", so 34 + 1 and 1235. A carry works by plain addition, as
    // "0,995" gives 100.
    const QString f = (fracao + QStringLiteral("000")).left(3);
    centesimos += f.left(2).toLongLong() + (f[2] >= QLatin1Char('5') ? 1 : 0);
    if (negativo)
        centesimos = -centesimos;
    // "123456" gives 12345600, which is 1234,56 with four implied decimals; "1234,56" gives
    // 123456, which is 12,3456 and sets MaisDeDuasCasas through the remainder 56.
    r.Valor = Currency::fromRaw(centesimos);
    r.MaisDeDuasCasas = centesimos % 100 != 0;
    // DECIMAL(12,2) of the ticket record: at most 9.999.999.999,99.
    r.ForaDoLimite = centesimos > 99999999999999LL || -centesimos > 99999999999999LL;
    return r;
}

// The text sizes given here are the lengths CarregarArquivo cuts to. The ten column names it can
// report take 122 characters when joined, well within the 255 of PROBLEMA_IDENTIFICADO.
void CriarDadosPreProcessamento(TKyClientDataSet& Dados)
{
    Dados.Criar({
        {"COD_EMPRESA", ftString, 5},
        {"COD_AGENCIA", ftString, 5},
        {"DATA_HORA_VENDA", ftDateTime, 0},
        {"DATA_HORA_SERVICO", ftDateTime, 0},
        {"DATA_HORA_VIAGEM", ftDateTime, 0},
        {"COD_LINHA", ftString, 5},
        {"SENTIDO_IDA", ftString, 1},
        {"COD_ORIGEM", ftString, 5},
        {"COD_DESTINO", ftString, 5},
        {"ASSENTO", ftString, 2},
        {"PASSAGEIRO", ftString, 30},
        {"TIPO_DOCUMENTO", ftString, 6},
        {"DOCUMENTO", ftString, 15},
        {"TELEFONE", ftString, 12},
        {"NUM_SERIE", ftString, 10},
        {"NUM_IMPRESO", ftString, 10},
        {"TARIFA", ftCurrency, 0},
        {"TAXA_EMBARQUE", ftCurrency, 0},
        {"SEGURO", ftCurrency, 0},
        {"PEDAGIO", ftCurrency, 0},
        {"OUTROS", ftCurrency, 0},
        {"CATEGORIA_ONIBUS", ftString, 30},
        {"TIPO_BILHETE", ftString, 30},
        {"TIPO_VENDA", ftString, 30},
        {"PROBLEMA_IDENTIFICADO", ftString, 255},
        {"LINHA_ARQUIVO", ftInteger, 0, "Linha do arquivo", 0, coOculto},
    });
}

QString JuntarProblemas(const QStringList& Problemas)
{
    return Problemas.join(QStringLiteral(", "));
}

int CarregarArquivo(const QByteArray& Bytes, const TOpcoesLeitura& Opcoes, TKyClientDataSet& Dados,
                    const std::function<bool()>& Passo)
{
    CriarDadosPreProcessamento(Dados);
    const QStringList linhas = Win1252ToString(Bytes).split(QLatin1Char('\n'));
    // A file ending in CR LF leaves an empty last piece, which is no line.
    const qsizetype total = linhas.size() - (linhas.isEmpty() || linhas.back().isEmpty() ? 1 : 0);
    // The index is the field's position in the line; nullptr marks the dates (2 to 4) and the seat
    // (9), which are converted further down.
    const char* const textos[] = {"COD_EMPRESA", "COD_AGENCIA",    nullptr,      nullptr,       nullptr,
                                  "COD_LINHA",   "SENTIDO_IDA",    "COD_ORIGEM", "COD_DESTINO", nullptr,
                                  "PASSAGEIRO",  "TIPO_DOCUMENTO", "DOCUMENTO",  "TELEFONE",    "NUM_SERIE"};
    for (qsizetype n = Opcoes.IgnorarCabecalho ? 1 : 0; n < total; ++n) {
        QString linha = linhas[n];
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // Upper case is applied before the split, so the seat test for "P" also catches a "p" in
        // the file.
        linha = linha.toUpper();
        // Aparar strips Tabs, so in a Tab-separated file a line of bare Tabs is skipped as blank,
        // while ";;;" is not.
        if (!Aparar(linha).isEmpty()) {
            // Counted before ExtrairCampo consumes the line. A line of 10 to 23 fields passes, and
            // its absent fields are read as empty.
            const int campos = int(linha.count(Opcoes.SeparadorCampo)) + 1;
            if (campos < 10)
                RaiseError(SLinhaCurta.arg(n + 1).arg(campos));
            QStringList valor;
            for (int i = 0; i < 24; ++i)
                valor << ExtrairCampo(linha, Opcoes.SeparadorCampo);
            QStringList problemas;
            Dados.Append();
            const auto texto = [&](const char* campo, const QString& v) {
                Field& f = Dados.FieldByName(QLatin1String(campo));
                f.setAsString(v.left(f.Size()));
            };
            for (int i = 0; i < int(std::size(textos)); ++i)
                if (textos[i])
                    texto(textos[i], valor[i]);
            // Overwrites the plain text stored by the loop above with the zero-filled code, so it
            // must come after it.
            texto("COD_EMPRESA", StrZero(valor[0].left(5), 5));
            texto("COD_LINHA", StrZero(valor[5].left(5), 5));
            for (const auto& [i, campo] : {std::pair{2, "DATA_HORA_VENDA"}, std::pair{3, "DATA_HORA_SERVICO"},
                                           std::pair{4, "DATA_HORA_VIAGEM"}}) {
                // 19 characters are exactly "dd/mm/yyyy hh:nn:ss"; anything after them is ignored.
                // A date that does not read is left unset and reported.
                if (const auto d = Data(valor[i].left(19)))
                    Dados.FieldByName(QLatin1String(campo)).setAsDateTime(*d);
                else
                    problemas << QLatin1String(campo);
            }
            // A seat of the platform's own kind ("P...") is no seat of the bus.
            const QString assento = valor[9].left(2);
            if (assento.startsWith(QLatin1Char('P')))
                texto("ASSENTO", QStringLiteral("00"));
            else if (const auto a = TryStrToInt(assento))
                texto("ASSENTO", IntToStrZero(*a, 2));
            else
                problemas << QStringLiteral("ASSENTO");
            const QString numero = valor[15].left(10);
            if (!numero.isEmpty() && std::all_of(numero.cbegin(), numero.cend(), [](QChar c) {
                    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                }))
                texto("NUM_IMPRESO", StrZero(numero, 10));
            else
                problemas << QStringLiteral("NUM_IMPRESO");
            // The amounts take positions 16 to 20 in this order. A flagged amount is stored all
            // the same, next to its name in the problem list.
            int i = 16;
            for (const char* campo : {"TARIFA", "TAXA_EMBARQUE", "SEGURO", "PEDAGIO", "OUTROS"}) {
                const TValorLido v = LerValor(valor[i++], Opcoes.SeparadorDecimal);
                Dados.FieldByName(QLatin1String(campo)).setAsCurrency(v.Valor);
                if (v.MaisDeDuasCasas || v.ForaDoLimite)
                    problemas << QLatin1String(campo);
            }
            texto("CATEGORIA_ONIBUS", valor[21]);
            texto("TIPO_BILHETE", valor[22]);
            texto("TIPO_VENDA", valor[23]);
            texto("PROBLEMA_IDENTIFICADO", JuntarProblemas(problemas));
            // n counts from 0 and includes skipped lines, so n + 1 is the line's number in the
            // file even after a header or blank lines.
            Dados.FieldByName("LINHA_ARQUIVO").setAsInteger(int(n + 1));
            Dados.Post();
        }
        // Runs for blank lines too, keeping the caller's progress in step with the file. Rows
        // already posted stay in Dados when the load is aborted.
        if (Passo && !Passo())
            throw EAbort();
    }
    Dados.First();
    return Dados.RecordCount();
}

QString ResumoRegistros(TKyClientDataSet& Dados)
{
    int n = 0, m = 0;
    // Counting moves the cursor through the whole dataset, so the caller's position is kept and
    // restored at the end.
    const auto marca = Dados.GetBookmark();
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        ++n;
        if (!Dados.FieldByName("PROBLEMA_IDENTIFICADO").AsString().isEmpty())
            ++m;
    }
    if (Dados.BookmarkValid(marca))
        Dados.GotoBookmark(marca);
    return FormatFloat(QStringLiteral("#,##0"), n)
           + (n == 1 ? QStringLiteral(" registro encontrado") : QStringLiteral(" registros encontrados"))
           + QStringLiteral(" ( ") + FormatFloat(QStringLiteral("#,##0"), m) + QStringLiteral(" contém erros )");
}

} // namespace totalbus
