/*
 * Loads one stored report by number into a TRsLayout and answers the geometry questions asked of
 * it afterwards. RsLerLayout reads the GeraLst row first, because the Codigo found there selects
 * the GeraDet rows that become Elementos. The band methods only read that loaded state: a band's
 * own pitch wins over the report's, and its width is worked out from the form when the two differ.
 * RsNumeroEmUso and the two RsCorLegada functions stand apart from the layout and keep no state
 * between calls, save a fixed table of colour names.
 */
#include "RsLayout.h"

#include "Exception.h"
#include "Formats.h"
#include "KyQuery.h"

#include <QHash>

#include <algorithm>

int RsCpiDaFonte(int fonte)
{
    switch (fonte) {
    case 1: return 10;
    case 2: return 12;
    case 3: return 17;
    case 4: return 20;
    default: return 0;
    }
}

// Multiplies before dividing, so only the final result is cut: 132 columns at code 3 give 132 * 17
// / 10 = 224, and 80 at code 2 give 96. The range test must come first, as fonte - 1 indexes the
// table.
int RsColunasDaFonte(int formulario, int fonte)
{
    // Tenths, so the truncation is exact (132 x 1.7 = 224.4).
    static constexpr int fator[] = {10, 12, 17, 20};
    if (fonte < 1 || fonte > 4)
        return formulario;
    return formulario * fator[fonte - 1] / 10;
}

// The pointers lead into Elementos of this very layout. They are good only while the layout lives
// and its vector is not changed; a copy of the layout has elements of its own.
std::vector<const TRsElemento*> TRsLayout::Banda(int banda) const
{
    std::vector<const TRsElemento*> out;
    for (const TRsElemento& e : Elementos)
        if (e.Quebra == banda)
            out.push_back(&e);
    return out;
}

int TRsLayout::LinhasBanda(int banda) const
{
    // The band codes start at 1 and the array at 0, hence banda - 1. An unknown code has no lines
    // rather than being an error.
    switch (banda) {
    case rbQuebra1:
    case rbQuebra2:
    case rbQuebra3: return LinQuebra[std::size_t(banda - 1)];
    case rbRodape: return LinRodape;
    case rbDetalhe: return LinDetalhe;
    default: return 0;
    }
}

int TRsLayout::FontePorQuebra(int banda) const
{
    // 0 in FonteQuebra means that the band has no pitch of its own. The range test guards the
    // index, so any other band code also falls back to Fonte.
    const int propria = banda >= 1 && banda <= 5 ? FonteQuebra[std::size_t(banda - 1)] : 0;
    return propria != 0 ? propria : Fonte;
}

int TRsLayout::ColunasPorQuebra(int banda) const
{
    const int propria = banda >= 1 && banda <= 5 ? FonteQuebra[std::size_t(banda - 1)] : 0;
    // QteColunas holds for the report's own pitch only. With Formulario 2, Fonte 1 and a band at
    // pitch 3, the band gets 224 columns; a band explicitly set to pitch 1 still gets QteColunas.
    if (propria != 0 && propria != Fonte)
        return RsColunasDaFonte(ColunasFormulario(), propria);
    return QteColunas;
}

int TRsLayout::MaxColunas() const
{
    // Every band counts, even one without elements. With form 1, Fonte 1, QteColunas 80 and one
    // band at pitch 4, the result is 160.
    int maior = 0;
    for (int banda = 1; banda <= 5; ++banda)
        maior = std::max(maior, ColunasPorQuebra(banda));
    return maior;
}

namespace {

// The fallback applies to null alone; a stored 0 stays 0, even for a column whose fallback is 6 or
// 66.
int inteiro(DataSet& q, const char* campo, int nulo = 0)
{
    Field& f = q.FieldByName(campo);
    return f.IsNull() ? nulo : f.AsInteger();
}

// Only the value 1 counts as set. Any other stored number is false, and null takes the fallback.
bool marcado(DataSet& q, const char* campo, bool nulo = false)
{
    Field& f = q.FieldByName(campo);
    return f.IsNull() ? nulo : f.AsInteger() == 1;
}

} // namespace

TRsLayout RsLerLayout(SqlConnection& connection, std::int64_t numero)
{
    // The lowest Codigo, so a number held by two reports always prints the same one.
    auto q =
        KyOpenQuery(connection, QStringLiteral("SELECT * FROM GeraLst WHERE Numero = :Numero ORDER BY Codigo LIMIT 1"),
                    {{"Numero", Variant(numero)}});
    // The test must precede the field reads below, which need a current row.
    if (q->IsEmpty())
        throw Exception(Format(QStringLiteral("Relatório não encontrado: %d."), {Variant(numero)}));

    TRsLayout l;
    l.Codigo = q->FieldByName("Codigo").AsInt64();
    l.Numero = q->FieldByName("Numero").AsInt64();
    l.Titulo = q->FieldByName("Titulo").AsString();
    l.SubTitulo = q->FieldByName("SubTitulo").AsString();
    // A null here takes a usable setting: 6 for LPP and 1 for Formulario, which ColunasFormulario
    // turns into 80 columns. A null Fonte becomes 0, for which RsColunasDaFonte returns the form's
    // plain width.
    l.LPP = inteiro(*q, "LPP", 6);
    l.Formulario = inteiro(*q, "Formulario", 1);
    l.Fonte = inteiro(*q, "Fonte");
    l.LinDetalhe = inteiro(*q, "LinDetalhe");
    for (int i = 0; i < 3; ++i)
        l.LinQuebra[std::size_t(i)] = inteiro(*q, QStringLiteral("LinQuebra%1").arg(i + 1).toUtf8().constData());
    l.LinRodape = inteiro(*q, "LinRodape");
    l.QteColunas = inteiro(*q, "QteColunas");
    for (int i = 0; i < 8; ++i)
        l.Quebra[std::size_t(i)] = q->FieldByName(QStringLiteral("Quebra%1").arg(i + 1)).AsString().trimmed();
    for (int i = 0; i < 3; ++i) {
        // The columns count from 1 and the arrays from 0, so index 0 reads NewPage1. Each joined
        // name is a temporary that lives until its statement ends, long enough for the call that
        // receives its pointer.
        const QByteArray n = QByteArray::number(i + 1);
        l.NewPage[std::size_t(i)] = marcado(*q, ("NewPage" + n).constData());
        l.ImpRodape[std::size_t(i)] = marcado(*q, ("ImpRodape" + n).constData());
        l.Espaco[std::size_t(i)] = inteiro(*q, ("Espaco" + n).constData());
        l.RepeteQuebraPagina[std::size_t(i)] = marcado(*q, ("RepeteQuebraPagina" + n).constData());
        l.TituloColunaQuebra[std::size_t(i)] = marcado(*q, ("TituloColunaQuebra" + n).constData());
    }
    // The fourth flag is read outside the loop because its null means true, while a null in the
    // first three means false.
    l.ImpRodape[3] = marcado(*q, "ImpRodape4", true);
    for (int i = 0; i < 5; ++i)
        l.FonteQuebra[std::size_t(i)] = inteiro(*q, QStringLiteral("FonteQuebra%1").arg(i + 1).toUtf8().constData());
    l.Cabecalho = marcado(*q, "Cabecalho", true);
    l.QtdLinhas = inteiro(*q, "QtdLinhas");
    l.Documento = marcado(*q, "Documento");
    l.TotalLinhas = inteiro(*q, "TotalLinhas", 66);
    l.SQL = q->FieldByName("SQL").AsString();
    l.Bloqueio = marcado(*q, "Bloqueio");

    // DISTINCT folds fully identical rows into one element. The order by Ordem is kept in
    // Elementos, and Banda relies on it.
    auto d = KyOpenQuery(connection,
                         QStringLiteral("SELECT DISTINCT * FROM GeraDet WHERE Relatorio = :Codigo ORDER BY Ordem"),
                         {{"Codigo", Variant(l.Codigo)}});
    for (d->First(); !d->Eof(); d->Next()) {
        TRsElemento e;
        e.Ordem = d->FieldByName("Ordem").AsInt64();
        e.NomeCampo = d->FieldByName("NomeCampo").AsString();
        e.TituloCampo = d->FieldByName("TituloCampo").AsString();
        e.MascCampo = d->FieldByName("MascCampo").AsString();
        e.SizeCampo = inteiro(*d, "SizeCampo");
        e.Linha = inteiro(*d, "Linha");
        e.Coluna = inteiro(*d, "Coluna");
        e.Imprimir = marcado(*d, "Imprimir");
        e.Totalizar = inteiro(*d, "Totalizar");
        e.Tipo = d->FieldByName("Tipo").AsString();
        e.Contar = d->FieldByName("Contar").AsString();
        // Cor stays without a value when the column is null, which keeps "no colour stored" apart
        // from 0, which is black.
        if (!d->FieldByName("Cor").IsNull())
            e.Cor = d->FieldByName("Cor").AsInt64();
        e.Negrito = marcado(*d, "Negrito");
        e.Italico = marcado(*d, "Italico");
        e.Centralizado = marcado(*d, "Centralizado");
        e.Direita = marcado(*d, "Direita");
        e.Quebra = inteiro(*d, "Quebra");
        l.Elementos.push_back(std::move(e));
    }
    return l;
}

QString RsNumeroEmUso(SqlConnection& connection, std::int64_t numero, std::int64_t codigo)
{
    // Leaves out the report's own row, so saving it under its present number gives no warning. If
    // reports 7 and 12 share number 300, asking for 300 with Codigo 12 names report 7, the one
    // RsLerLayout would load.
    auto outro = KyOpenQuery(connection, QStringLiteral(R"(
        SELECT Codigo, Titulo
          FROM GeraLst
         WHERE Numero = :Numero AND Codigo <> :Codigo
         ORDER BY Codigo
         LIMIT 1)"),
                             {{"Numero", Variant(numero)}, {"Codigo", Variant(codigo)}});
    if (outro->IsEmpty())
        return QString();
    return Format(QStringLiteral("O número %d já é usado pelo relatório %d - %s."),
                  {Variant(numero), outro->FieldByName("Codigo").Value(), outro->FieldByName("Titulo").AsString()});
}

QColor RsCorLegada(std::int64_t cor)
{
    // The special values (system colours, "none", "default") lie outside 0 .. 0xFFFFFF.
    if (cor < 0 || cor > 0xFFFFFF)
        return QColor();
    // Red sits in the lowest byte, the reverse of the usual RRGGBB order: 0x0000FF gives red 255,
    // and 0x800000 gives blue 128.
    return QColor(int(cor & 0xFF), int((cor >> 8) & 0xFF), int((cor >> 16) & 0xFF));
}

QColor RsCorLegada(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QColor();
    // The keys must be in lower case, since the text is lowered before the lookup. The values use
    // the stored byte order, so they pass through the numeric overload like any other number.
    static const QHash<QString, std::int64_t> nomes = {
        {QStringLiteral("clblack"), 0x000000},      {QStringLiteral("clmaroon"), 0x000080},
        {QStringLiteral("clgreen"), 0x008000},      {QStringLiteral("clolive"), 0x008080},
        {QStringLiteral("clnavy"), 0x800000},       {QStringLiteral("clpurple"), 0x800080},
        {QStringLiteral("clteal"), 0x808000},       {QStringLiteral("clgray"), 0x808080},
        {QStringLiteral("clsilver"), 0xC0C0C0},     {QStringLiteral("clred"), 0x0000FF},
        {QStringLiteral("cllime"), 0x00FF00},       {QStringLiteral("clyellow"), 0x00FFFF},
        {QStringLiteral("clblue"), 0xFF0000},       {QStringLiteral("clfuchsia"), 0xFF00FF},
        {QStringLiteral("claqua"), 0xFFFF00},       {QStringLiteral("clwhite"), 0xFFFFFF},
        {QStringLiteral("clmoneygreen"), 0xC0DCC0}, {QStringLiteral("clskyblue"), 0xF0CAA6},
        {QStringLiteral("clcream"), 0xF0FBFF},      {QStringLiteral("clmedgray"), 0xA4A0A0},
    };
    const auto nome = nomes.constFind(t.toLower());
    if (nome != nomes.constEnd())
        return RsCorLegada(*nome);
    // A text that is no known name must be a number as a whole: "$FF", "0xFF" and "255" all give
    // red. An unknown name fails the conversion and gives an invalid colour, as does a number
    // outside the range of the numeric overload.
    bool ok = false;
    std::int64_t v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    return ok ? RsCorLegada(v) : QColor();
}
