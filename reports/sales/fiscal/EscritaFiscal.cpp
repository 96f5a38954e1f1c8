/*
 * Turns the tickets sold by one state's agencies into a text file of quoted fields. Rows come from
 * the query through TLeitorEscritaFiscal into the dataset that PrepararDadosEscritaFiscal lays
 * out; ArquivoEscritaFiscal then writes them as records and GravarArquivoEscritaFiscal stores the
 * bytes. LayoutRegistro drives the writing: compilar resolves it into runs of ready-made constant
 * bytes and column pointers, and anexarRegistro replays those runs for a row. The runs point at
 * the dataset's own fields, so they are valid only while those fields exist.
 */
#include "EscritaFiscal.h"

#include "DataSet.h"
#include "Exception.h"
#include "Formats.h"
#include "KyCodePage.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "OsFile.h"
#include "SqlValoresPassagem.h"

#include <QDir>

namespace {

using F = TFormatoEscrita;

// The accounting software's ticket layout: the Part's table row by row.
const std::vector<TPosicaoEscritaFiscal> LayoutRegistro = {
    {1, 1, F::Constante, "1"},
    {2, 2, F::Inteiro, "Codigo"},
    {3, 3, F::Constante, "6050"},
    {4, 4, F::Texto, "CFOP"},
    {5, 5, F::Constante, "01"},
    {6, 6, F::Inteiro, "Bilhete"},
    {7, 7, F::Inteiro, "Bilhete"},
    {8, 8, F::Constante, "13"},
    {9, 9, F::Constante, "BPR"},
    {10, 10, F::Texto, "Serie"},
    {11, 11, F::Data, "DataVenda"},
    {12, 12, F::Data, "DataVenda"},
    {13, 13, F::Texto, "UFOrigem"},
    {14, 14, F::Texto, "UFDestino"},
    {15, 15, F::Texto, "CodigoIBGEEmitente"},
    {16, 16, F::Constante, "N"},
    {17, 17, F::Constante, "N"},
    {18, 18, F::Texto, "Situacao"},
    {19, 19, F::Constante, "V"},
    {20, 20, F::Constante, "C"},
    {21, 21, F::Constante, ""},
    {22, 22, F::Valor4, "ICMSEstadual"},
    {23, 23, F::Valor2, "Tarifa"},
    {24, 24, F::Valor2, "Tarifa"},
    {25, 25, F::Valor2, "ValorICMS"},
    {26, 39, F::Constante, "0.00"},
    {40, 40, F::Constante, "0"},
    {41, 41, F::Constante, "N"},
    {42, 43, F::Constante, "00000000"},
    {44, 56, F::Constante, ""},
    {57, 57, F::Constante, "00000000"},
    {58, 61, F::Constante, ""},
    {62, 67, F::Constante, "0.00"},
    {68, 71, F::Constante, ""},
    {72, 72, F::Constante, "0.00"},
    {73, 73, F::Constante, ""},
    {74, 75, F::Constante, "0.0000"},
    {76, 82, F::Constante, ""},
    {83, 87, F::Constante, "0.00"},
    {88, 91, F::Constante, ""},
    {92, 94, F::Constante, "0.00"},
    {95, 96, F::Constante, ""},
    {97, 97, F::Texto, "CodigoIBGEOrigem"},
    {98, 98, F::Texto, "CodigoIBGEDestino"},
    {99, 100, F::Constante, ""},
};

// TLeitorEscritaFiscal fills these fields by position, so its column list must keep this order;
// LayoutRegistro finds them by name, so a renamed field has to be renamed there as well.
const std::vector<TKyCampoMemoria> CamposEscritaFiscal = {
    {"Codigo", ftString, 5, "Código", 8},
    {"Modelo", ftString, 15, "Modelo", 12},
    {"Serie", ftString, 10, "Série", 7},
    {"Bilhete", ftString, 15, "Bilhete", 12},
    {"DataVenda", ftDateTime, 0, "Venda", 12},
    {"DataViagem", ftDateTime, 0, "Viagem", 12},
    {"Tarifa", ftCurrency, 0, "Tarifa", 12},
    {"ValorPassagem", ftCurrency, 0, "Valor pago", 12},
    {"UFOrigem", ftString, 2, "UF origem", 10},
    {"UFDestino", ftString, 2, "UF destino", 10},
    {"ICMSEstadual", ftCurrency, 0, "ICMS %", 12},
    {"ValorICMS", ftCurrency, 0, "ICMS Valor", 12},
    {"CFOP", ftString, 4, "CFOP", 6},
    {"CodigoIBGEOrigem", ftString, 10, "IBGE Origem", 10},
    {"CodigoIBGEDestino", ftString, 10, "IBGE Destino", 10},
    {"CodigoIBGEEmitente", ftString, 10, "IBGE Emitente", 10},
    {"Situacao", ftString, 2, "Situação", 10},
};

// A run of the record: the bytes of its constant positions, or one column written in its format
// at the adjacent positions De to Ate that repeat it, read once per row.
struct TTrecho {
    // Already quoted and with its commas, ready to be copied into every record as it is.
    QByteArray Constante;
    // Null marks a constant run. Otherwise it is borrowed from the dataset, not owned.
    const Field* Campo = nullptr;
    TFormatoEscrita Formato = F::Constante;
    const char* Coluna = nullptr;
    int De = 0, Ate = 0;
};

// Each position quoted, after a comma but for the first.
void anexarCampo(QByteArray& Saida, int Posicao, const char* Texto, qsizetype Tamanho)
{
    // The comma depends on the position number and not on what Saida holds, which is what allows
    // constant runs to be built ahead in buffers of their own.
    if (Posicao > 1)
        Saida += ',';
    Saida += '"';
    Saida.append(Texto, Tamanho);
    Saida += '"';
}

// The layout against the fields of Dados, found once for every row.
std::vector<TTrecho> compilar(const DataSet& Dados)
{
    std::vector<TTrecho> r;
    for (const TPosicaoEscritaFiscal& p : LayoutRegistro) {
        if (p.Formato == F::Constante) {
            // A constant run continues across layout rows until a column interrupts it; only the
            // start of the record or a preceding column run calls for a new one.
            if (r.empty() || r.back().Campo)
                r.push_back({});
            // A range is written out position by position: 26 to 39 with "0.00" becomes 14 quoted
            // fields in the buffer.
            for (int i = p.De; i <= p.Ate; ++i)
                anexarCampo(r.back().Constante, i, p.Valor, qsizetype(std::strlen(p.Valor)));
            continue;
        }
        // Joins a column to the run before it only if format, column name and adjacency all agree.
        // Positions 6 and 7 both hold Bilhete as Inteiro, and 6 + 1 is 7, so they become one run 6
        // to 7 whose value is read and formatted once. The names are compared by content, not by
        // pointer.
        if (!r.empty() && r.back().Campo && r.back().Formato == p.Formato && qstrcmp(r.back().Coluna, p.Valor) == 0
            && r.back().Ate + 1 == p.De) {
            r.back().Ate = p.Ate;
            continue;
        }
        TTrecho t;
        t.Campo = &Dados.FieldByName(p.Valor);
        t.Formato = p.Formato;
        t.Coluna = p.Valor;
        t.De = p.De;
        t.Ate = p.Ate;
        r.push_back(std::move(t));
    }
    return r;
}

// The trimmed text in Windows-1252 (nearly always plain ASCII, copied as it is).
void anexarTexto(QByteArray& Saida, QStringView Texto)
{
    // The whole text is checked before a byte is appended, so a character outside ASCII sends all
    // of it through the conversion without leaving a half-copied start in Saida.
    for (QChar c : Texto)
        if (c.unicode() >= 0x80) {
            Saida += StringToWin1252(Texto.toString());
            return;
        }
    for (QChar c : Texto)
        Saida += char(c.unicode());
}

// A code of digits only as its whole number without leading zeros; false for anything else.
bool anexarInteiro(QByteArray& Saida, QStringView Texto)
{
    const QStringView t = Texto.trimmed();
    // Empty text and anything over 18 digits is refused, leading zeros included in the count.
    // Saida is still untouched at each false return.
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    qsizetype i = 0;
    // Stops before the last digit so that zero survives: "00120" gives "120" and "000" gives "0".
    while (i + 1 < t.size() && t[i] == u'0')
        ++i;
    for (; i < t.size(); ++i)
        Saida += char(t[i].unicode());
    return true;
}

// Writes the last two digits of N, padded with a zero: 7 gives "07". N must not be negative, or
// the characters fall outside the digits.
void anexarDoisDigitos(QByteArray& Saida, int N)
{
    Saida += char('0' + N / 10 % 10);
    Saida += char('0' + N % 10);
}

// The amount rounded to Decimais (2 or 4) with a point, as Currency::toFixed writes it.
void anexarValor(QByteArray& Saida, Currency Valor, int Decimais)
{
    // Rounding comes before the sign is looked at, so -0.004 at two decimals becomes plain zero
    // and prints "0.00" without a minus.
    const std::int64_t r = Valor.rounded(Decimais).raw();
    // The sign is dropped in unsigned arithmetic because negating the lowest 64-bit value as a
    // signed number would overflow.
    const std::uint64_t mag = r < 0 ? std::uint64_t(0) - std::uint64_t(r) : std::uint64_t(r);
    if (r < 0)
        Saida += '-';
    // Digits come out lowest first and are copied back in reverse. A 64-bit number has at most 20,
    // so 24 places suffice, and the do-while still writes a "0" when the whole part is zero.
    char digitos[24];
    int n = 0;
    std::uint64_t inteiro = mag / std::uint64_t(Currency::Scale);
    do {
        digitos[n++] = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro);
    while (n)
        Saida += digitos[--n];
    Saida += '.';
    std::uint64_t fracao = mag % std::uint64_t(Currency::Scale);
    // Peels the decimals off from the highest down. For 10.05 the raw value is 100500: the whole
    // part is 10, the remainder 500 holds no thousand and then five hundreds, which gives "05" and
    // ends at two decimals.
    for (std::uint64_t d = std::uint64_t(Currency::Scale) / 10; d && Decimais-- > 0; d /= 10) {
        Saida += char('0' + fracao / d);
        fracao %= d;
    }
}

// The wording knows two columns: anything other than Codigo is called the ticket number. That fits
// the layout, where only Codigo and Bilhete are written as Inteiro; a further Inteiro column needs
// its own text here.
[[noreturn]] void naoNumero(const DataSet& Dados, const char* Coluna)
{
    throw Exception(
        Format(QStringLiteral("Não foi possível gerar o arquivo: a passagem da empresa %s, "
                              "bilhete %s, tem %s que não é um número."),
               {Dados.FieldByName("Codigo").AsString().trimmed(), Dados.FieldByName("Bilhete").AsString().trimmed(),
                qstrcmp(Coluna, "Codigo") == 0 ? QStringLiteral("o código da empresa")
                                               : QStringLiteral("o número do bilhete")}));
}

// The current row's record with its CR LF, appended; Valor holds each column's text in turn.
void anexarRegistro(QByteArray& Saida, const DataSet& Dados, const std::vector<TTrecho>& Trechos, QByteArray& Valor)
{
    // The runs are in position order and together cover the record, so replaying them in turn
    // yields its fields without looking at the layout again.
    for (const TTrecho& t : Trechos) {
        if (!t.Campo) {
            Saida += t.Constante;
            continue;
        }
        // Emptied but not released, so the same buffer serves column after column and row after
        // row.
        Valor.resize(0);
        const Field& f = *t.Campo;
        switch (t.Formato) {
        case F::Texto: anexarTexto(Valor, QStringView(f.AsString()).trimmed()); break;
        case F::Inteiro:
            if (!anexarInteiro(Valor, f.AsString()))
                naoNumero(Dados, t.Coluna);
            break;
        case F::Data:
            // A null date leaves the buffer empty and its positions come out as a pair of quotes.
            // Otherwise 5 March 2024 is written 050324.
            if (!f.IsNull()) {
                const TDateTime::Parts d = f.AsDateTime().decode();
                anexarDoisDigitos(Valor, d.day);
                anexarDoisDigitos(Valor, d.month);
                anexarDoisDigitos(Valor, d.year % 100);
            }
            break;
        case F::Valor2: anexarValor(Valor, f.AsCurrency(), 2); break;
        case F::Valor4: anexarValor(Valor, f.AsCurrency(), 4); break;
        // Constant runs have already been copied above; the case only completes the switch.
        case F::Constante: break;
        }
        // The value is formatted once and repeated at each position of the run, with the comma
        // decided by the position.
        for (int i = t.De; i <= t.Ate; ++i)
            anexarCampo(Saida, i, Valor.constData(), Valor.size());
    }
    Saida += "\r\n";
}

} // namespace

Currency ValorICMS(Currency Tarifa, Currency Aliquota)
{
    // Both in ten-thousandths: their product over 10^8 is the amount in cents, cut towards zero
    // as the server's TRUNCATE cuts.
    const __int128 produto = __int128(Tarifa.raw()) * __int128(Aliquota.raw());
    // For 10.05 at 12 the raw values are 100500 and 120000; their product 12060000000 over 10^8 is
    // 120 cents, with 0.6 cut off. Times 100 that is raw 12000, or 1.20. The operands are widened
    // before multiplying, so the product cannot overflow.
    const __int128 centavos = produto / __int128(100000000);
    return Currency::fromRaw(std::int64_t(centavos * 100));
}

void PrepararDadosEscritaFiscal(TKyClientDataSet& Dados)
{
    Dados.Criar(CamposEscritaFiscal);
    // Every amount except the rate shares the two-decimal format; this changes the display only,
    // as the file is written from the values themselves.
    for (const char* c : {"Tarifa", "ValorPassagem", "ValorICMS"})
        SetFieldDisplay(Dados, QLatin1String(c), {}, 12, FmtNumber2);
    // The rate is already a percentage: the sign is a literal.
    SetFieldDisplay(Dados, QStringLiteral("ICMSEstadual"), {}, 12, FmtPercent2);
}

QString SqlEscritaFiscal(const TParametrosEscritaFiscal& P, SqlBinds& Binds)
{
    const QString uf = P.UF_Sigla.trimmed();
    const QString empresa = P.Empresa_Codigo.trimmed();
    Binds.push_back({"DataVenda_Inicial", P.DataInicial, ftDate});
    Binds.push_back({"DataVenda_Final", P.DataFinal, ftDate});
    // An empty state is bound as NULL, and a comparison with NULL is never true, so the query
    // returns no row.
    Binds.push_back({"UFSigla", uf.isEmpty() ? Variant::null() : Variant(uf), ftString});
    QString empresaCondicao;
    // The company is optional: its placeholder and its bind are added together or not at all.
    if (!empresa.isEmpty()) {
        empresaCondicao = QStringLiteral("\n           AND Passagem.Codigo = :Empresa_Codigo");
        Binds.push_back({"Empresa_Codigo", empresa, ftString});
    }
    // The inner query computes the columns and the outer one drops models starting with 'BPE',
    // using the EBPE alias. The condition on UFAgenciaEmitente also drops tickets whose issuing
    // agency leads to no state, despite the LEFT JOINs. CFOP is '5357' when origin and destination
    // share a state and '6357' otherwise. ValorICMS is cut to cents by the server: 10.05 at 12
    // gives 1.20.
    return QStringLiteral(R"(SELECT Consulta.*
  FROM (SELECT Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, Passagem.Bilhete,
               Passagem.Venda AS DataVenda, IFNULL(Passagem.Viagem, Passagem.Venda) AS DataViagem,
               IFNULL(Passagem.Tarifa, 0) AS Tarifa,
               CONCAT(TipoBilhete.Codigo, ' - ', TipoBilhete.Descricao) AS TipoBilhete,
               IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0)
                 + %1 AS ValorPassagem,
               UFOrigem.Sigla AS UFOrigem, UFDestino.Sigla AS UFDestino,
               UFAgenciaEmitente.ICMSSaida AS ICMSEstadual,
               TRUNCATE(IFNULL(Passagem.Tarifa, 0) / 100 * UFAgenciaEmitente.ICMSSaida, 2) AS ValorICMS,
               IF(UFOrigem.Sigla = UFDestino.Sigla, '5357', '6357') AS CFOP,
               LocalidadeOrigem.CodigoIBGE AS LocalidadeOrigem_CodigoIBGE,
               LocalidadeDestino.CodigoIBGE AS LocalidadeDestino_CodigoIBGE,
               LocalidadeAgenciaEmitente.CodigoIBGE AS LocalidadeAgenciaEmitente_CodigoIBGE,
               CASE WHEN Passagem.SitBilh IN ('N', 'E') THEN 'N'
                    WHEN Passagem.SitBilh IN ('C', 'D', 'S') THEN 'C' END AS Situacao,
               LEFT(TRIM(Passagem.Modelo), 3) = 'BPE' AS EBPE
          FROM RoDAZ.MVDQA50 AS Passagem
          JOIN Seccionamento AS AgenciaEmitente ON AgenciaEmitente.Codigo = Passagem.CodAgExt
          LEFT JOIN Localidade AS LocalidadeAgenciaEmitente ON LocalidadeAgenciaEmitente.Id = AgenciaEmitente.Localidade_Id
          LEFT JOIN UF AS UFAgenciaEmitente ON UFAgenciaEmitente.Id = LocalidadeAgenciaEmitente.UF_Id
          LEFT JOIN RoDAZ.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
          LEFT JOIN Seccionamento AS SeccOrigem ON SeccOrigem.Codigo = Passagem.CodOrig
          LEFT JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = SeccOrigem.Localidade_Id
          LEFT JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
          LEFT JOIN Seccionamento AS SeccDestino ON SeccDestino.Codigo = Passagem.CodDes
          LEFT JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = SeccDestino.Localidade_Id
          LEFT JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
         WHERE Passagem.SitBilh IN ('N', 'E')
           AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA', 'VOUCHER', '51'))")
               .arg(SqlValorPassagem(QStringLiteral("Passagem")))
           + empresaCondicao + QStringLiteral(R"(
           AND Passagem.Venda BETWEEN :DataVenda_Inicial AND :DataVenda_Final
           AND UFAgenciaEmitente.Sigla = :UFSigla) AS Consulta
 WHERE NOT Consulta.EBPE
 ORDER BY Consulta.DataVenda, Consulta.Codigo, Consulta.Modelo, Consulta.Serie, Consulta.Bilhete)");
}

// The columns are listed in the order of CamposEscritaFiscal, since the values are returned by
// position. The names differ for the IBGE codes, where LocalidadeOrigem_CodigoIBGE fills
// CodigoIBGEOrigem.
std::vector<Variant> TLeitorEscritaFiscal::operator()(const DataSet& Consulta)
{
    static const char* const colunas[] = {"Codigo",
                                          "Modelo",
                                          "Serie",
                                          "Bilhete",
                                          "DataVenda",
                                          "DataViagem",
                                          "Tarifa",
                                          "ValorPassagem",
                                          "UFOrigem",
                                          "UFDestino",
                                          "ICMSEstadual",
                                          "ValorICMS",
                                          "CFOP",
                                          "LocalidadeOrigem_CodigoIBGE",
                                          "LocalidadeDestino_CodigoIBGE",
                                          "LocalidadeAgenciaEmitente_CodigoIBGE",
                                          "Situacao"};
    // The field pointers are looked up again only when another dataset object is passed. The test
    // is on its address alone, so a reader should serve one opened query and not outlive its
    // fields.
    if (FConsulta != &Consulta) {
        FColunas.clear();
        for (const char* c : colunas)
            FColunas.push_back(&Consulta.FieldByName(c));
        FConsulta = &Consulta;
    }
    std::vector<Variant> linha;
    linha.reserve(FColunas.size());
    // Index 3 is Bilhete in the list above; if the columns are reordered, this number has to
    // follow.
    for (std::size_t i = 0; i < FColunas.size(); ++i)
        // The ticket number is a text however the server types it.
        linha.push_back(i == 3 ? Variant(FColunas[i]->AsString()) : FColunas[i]->Value());
    return linha;
}

const std::vector<TPosicaoEscritaFiscal>& LayoutEscritaFiscal()
{
    return LayoutRegistro;
}

// Resolves the layout anew on each call, which suits a single record; ArquivoEscritaFiscal does it
// once for all rows.
QByteArray RegistroEscritaFiscal(const DataSet& Dados)
{
    QByteArray registro, valor;
    anexarRegistro(registro, Dados, compilar(Dados), valor);
    return registro;
}

// Moves the cursor of Dados from the first row and leaves it at the end. No rows give an empty
// result, and a number that cannot be written raises out of the loop, so no partial content is
// returned.
QByteArray ArquivoEscritaFiscal(DataSet& Dados)
{
    QByteArray arquivo, valor;
    const std::vector<TTrecho> trechos = compilar(Dados);
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        // Zero only before the first record, as a record is never empty. With a first record of
        // 600 bytes and 1000 rows, 600 * 1001 * 11 / 10 reserves 660660 bytes, a tenth more than
        // the estimate.
        const qsizetype antes = arquivo.size();
        anexarRegistro(arquivo, Dados, trechos, valor);
        // The records are of nearly one size: the first tells how much the file takes.
        if (antes == 0)
            arquivo.reserve(arquivo.size() * (qsizetype(Dados.RecordCount()) + 1) * 11 / 10);
    }
    return arquivo;
}

QString NomeArquivoEscritaFiscal(const QString& Pasta, const QString& UF_Sigla, TDateTime DataInicial,
                                 TDateTime DataFinal)
{
    // The state becomes part of a file name, so exactly two ASCII letters are accepted after
    // trimming; isLetter alone would let accented ones through. " sp " for March 2024 gives
    // SP-010324-310324.txt.
    const QString uf = UF_Sigla.trimmed().toUpper();
    if (uf.size() != 2 || !uf[0].isLetter() || !uf[1].isLetter() || uf[0].unicode() > 0x7f || uf[1].unicode() > 0x7f)
        throw Exception(Format(QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s"), {UF_Sigla}));
    const QString nome = uf + QLatin1Char('-') + DataInicial.toQDate().toString(QStringLiteral("ddMMyy"))
                         + QLatin1Char('-') + DataFinal.toQDate().toString(QStringLiteral("ddMMyy"))
                         + QStringLiteral(".txt");
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(Pasta)).filePath(nome));
}

void GravarArquivoEscritaFiscal(const QString& Arquivo, const QByteArray& Conteudo)
{
    OsSaveFile arquivo(QDir::fromNativeSeparators(Arquivo));
    // The order matters: commit is reached only after the file opened and every byte was accepted,
    // so a short write ends in the exception and not in a replaced file.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Conteudo) != Conteudo.size() || !arquivo.commit())
        throw Exception(
            Format(QStringLiteral("Não foi possível gravar o arquivo %s.\r%s"), {Arquivo, arquivo.errorString()}));
}
