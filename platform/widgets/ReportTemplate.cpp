/*
 * Turns a JSON report template into pages of placed items and draws them. loadFromJson() builds
 * the bands and their objects; the caller then sets memo texts and data sets, and render() stacks
 * the bands down the pages, resolving fields and conditions as it goes. The result is a
 * ReportRendering in millimetres that holds finished texts and no longer needs the data.
 * ReportPaintPage() draws one page of it at a given resolution, and ReportDocument() wraps it for
 * the paged outputs. Loading has to come first, since it resets the whole template, memo texts and
 * data sets included.
 */
#include "ReportTemplate.h"

#include "DataSet.h"
#include "Field.h"
#include "Formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Page tokens are resolved once the page count is known.
const QString KPageToken = QStringLiteral("\x01P");
// The control character keeps the markers apart from ordinary text. The letter after it must not
// be a hexadecimal digit, or the compiler would read it as part of the escape.
const QString KPagesToken = QStringLiteral("\x01N");

// Thrown by the parsing helpers below and caught in loadFromJson(), which puts its own words
// before the message.
struct ParseError {
    QString message;
};

// Absent and null both give the fallback. Any other non-number throws, so "10" in quotes is an
// error and not ten.
double number(const QJsonObject& o, const char* key, double fallback = 0)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble())
        throw ParseError{QStringLiteral("o valor de \"%1\" deve ser um número").arg(QLatin1String(key))};
    return v.toDouble();
}

// Absent or null means no condition. A value that is not an object ends up with an empty field
// name and is refused below.
std::optional<ReportCondition> condition(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    const QJsonObject c = v.toObject();
    // The comparison value is kept as text whatever its JSON type, so 5 and "5" mean the same;
    // holds() decides later whether to compare as numbers.
    ReportCondition r{c.value(QLatin1String("campo")).toString(), c.value(QLatin1String("op")).toString(),
                      c.value(QLatin1String("valor")).toVariant().toString()};
    static const QStringList ops{QStringLiteral("="),     QStringLiteral("<>"),         QStringLiteral(">"),
                                 QStringLiteral(">="),    QStringLiteral("<"),          QStringLiteral("<="),
                                 QStringLiteral("vazio"), QStringLiteral("preenchido"), QStringLiteral("em")};
    // Unknown operators are stopped here because holds() takes whatever it does not recognise for
    // "<=".
    if (r.field.isEmpty() || !ops.contains(r.op))
        throw ParseError{QStringLiteral("condição inválida em \"%1\"").arg(QLatin1String(key))};
    return r;
}

// Reads one object of a band; an unknown kind or alignment throws, so a misspelt template fails to
// load and does not print wrongly.
ReportObject object(const QJsonObject& o)
{
    static const QHash<QString, ReportObject::Kind> kinds{{QStringLiteral("texto"), ReportObject::Kind::Text},
                                                          {QStringLiteral("memo"), ReportObject::Kind::Memo},
                                                          {QStringLiteral("linha"), ReportObject::Kind::Line},
                                                          {QStringLiteral("caixa"), ReportObject::Kind::Box}};
    const QString tipo = o.value(QLatin1String("tipo")).toString();
    if (!kinds.contains(tipo))
        throw ParseError{QStringLiteral("tipo de objeto desconhecido: \"%1\"").arg(tipo)};
    ReportObject r;
    r.kind = kinds.value(tipo);
    r.name = o.value(QLatin1String("nome")).toString();
    // A memo is found by its name when its text is set, so it cannot do without one.
    if (r.kind == ReportObject::Kind::Memo && r.name.isEmpty())
        throw ParseError{QStringLiteral("memo sem nome")};
    // Left, top, width and height in millimetres, counted from the left margin and the band's top;
    // place() moves them to the page.
    r.mm = QRectF(number(o, "x"), number(o, "y"), number(o, "l"), number(o, "a"));
    r.text = o.value(QLatin1String("texto")).toString();
    // Zero, also when absent, stands for the template's own font size, put in by place().
    r.fontSize = number(o, "tamanho");
    r.bold = o.value(QLatin1String("negrito")).toBool();
    r.italic = o.value(QLatin1String("italico")).toBool();
    r.frame = o.value(QLatin1String("moldura")).toBool();
    const QString align = o.value(QLatin1String("alinhamento")).toString();
    Qt::Alignment h = Qt::AlignLeft;
    if (align == QLatin1String("centro"))
        h = Qt::AlignHCenter;
    else if (align == QLatin1String("direita"))
        h = Qt::AlignRight;
    else if (!align.isEmpty() && align != QLatin1String("esquerda"))
        throw ParseError{QStringLiteral("alinhamento desconhecido: \"%1\"").arg(align)};
    r.align = h | Qt::AlignVCenter;
    r.when = condition(o, "quando");
    return r;
}

std::vector<ReportObject> objects(const QJsonObject& o)
{
    std::vector<ReportObject> r;
    for (const QJsonValue& v : o.value(QLatin1String("objetos")).toArray())
        r.push_back(object(v.toObject()));
    return r;
}

// Reads one band with its objects and, for a data band, the heading printed above its rows.
ReportBand band(const QJsonObject& o)
{
    static const QHash<QString, ReportBand::Kind> kinds{
        {QStringLiteral("cabecalhoPagina"), ReportBand::Kind::PageHeader},
        {QStringLiteral("rodapePagina"), ReportBand::Kind::PageFooter},
        {QStringLiteral("bloco"), ReportBand::Kind::Block},
        {QStringLiteral("dados"), ReportBand::Kind::Data}};
    const QString tipo = o.value(QLatin1String("tipo")).toString();
    if (!kinds.contains(tipo))
        throw ParseError{QStringLiteral("tipo de banda desconhecido: \"%1\"").arg(tipo)};
    ReportBand r;
    r.kind = kinds.value(tipo);
    r.height = number(o, "altura");
    r.dataset = o.value(QLatin1String("dados")).toString();
    if (r.kind == ReportBand::Kind::Data && r.dataset.isEmpty())
        throw ParseError{QStringLiteral("banda de dados sem \"dados\"")};
    r.filter = condition(o, "filtro");
    const QJsonValue fundo = o.value(QLatin1String("fundo"));
    if (!fundo.isUndefined() && !fundo.isNull()) {
        const QJsonObject f = fundo.toObject();
        const QString cor = f.value(QLatin1String("cor")).toString();
        r.shade = QColor::fromString(cor);
        // QColor also accepts colour names such as "red", so the "#" is asked for separately to
        // allow only the numeric form.
        if (!cor.startsWith(QLatin1Char('#')) || !r.shade.isValid())
            throw ParseError{QStringLiteral("cor inválida em \"fundo\": \"%1\"").arg(cor)};
        // The empty key serves a shade that names no rows: it then covers all of them.
        static const QHash<QString, ReportBand::ShadedRows> linhas{
            {QString(), ReportBand::ShadedRows::All},
            {QStringLiteral("todas"), ReportBand::ShadedRows::All},
            {QStringLiteral("pares"), ReportBand::ShadedRows::Even},
            {QStringLiteral("impares"), ReportBand::ShadedRows::Odd}};
        const QString quais = f.value(QLatin1String("linhas")).toString();
        if (!linhas.contains(quais))
            throw ParseError{QStringLiteral("linhas desconhecidas em \"fundo\": \"%1\"").arg(quais)};
        r.shadedRows = linhas.value(quais);
    }
    // Without this object the heading has height 0 and no objects, so render() places nothing for
    // it.
    const QJsonObject header = o.value(QLatin1String("cabecalho")).toObject();
    r.headerHeight = number(header, "altura");
    r.header = objects(header);
    r.objects = objects(o);
    return r;
}

// Hours and minutes of at least two digits, with the sign in front of the whole: 125 gives 02:05,
// -75 gives -01:15 and 6000 gives 100:00. Hours are not folded into days.
QString minutesText(int minutes)
{
    const int m = std::abs(minutes);
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QString())
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Null prints as nothing, whatever the format. "min" is tested first since it is a keyword of the
// templates and not a pattern for the formatting functions.
QString fieldText(const Field& f, const QString& format)
{
    if (f.IsNull())
        return {};
    if (format == QLatin1String("min"))
        return minutesText(f.AsInteger());
    if (format.isEmpty())
        return f.DisplayText();
    switch (f.DataType()) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return FormatDateTime(format, f.AsDateTime());
    default:
        // A pattern is applied to the value as a double; types that are neither moments nor
        // numbers ignore it and print their display text.
        if (isIntegerType(f.DataType()) || isFloatType(f.DataType()) || isDecimalType(f.DataType()))
            return FormatFloat(format, f.AsFloat());
        return f.DisplayText();
    }
}

bool isMomentType(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

bool isNumberType(TFieldType t)
{
    return isIntegerType(t) || isFloatType(t) || isDecimalType(t);
}

// "[A-B]": of two moments the whole minutes from B to A, of two numbers A minus B.
QString differenceText(const Field& a, const Field& b, const QString& format)
{
    if (a.IsNull() || b.IsNull())
        return {};
    if (isMomentType(a.DataType()) && isMomentType(b.DataType())) {
        // To the millisecond first, so that a whole number of minutes apart is not one short.
        const qint64 ms = std::llround((a.AsDateTime().value() - b.AsDateTime().value()) * 86400000.0);
        // The division drops the rest towards zero, so 90 seconds apart give 1 and -90 seconds
        // give -1.
        const int minutes = int(ms / 60000);
        if (format == QLatin1String("min"))
            return minutesText(minutes);
        return format.isEmpty() ? QString::number(minutes) : FormatFloat(format, minutes);
    }
    // A moment with a number, or any text field, has no difference and prints nothing.
    if (!isNumberType(a.DataType()) || !isNumberType(b.DataType()))
        return {};
    // Integers are subtracted in 64 bits, which keeps large values exact where a double would
    // round them.
    if (isIntegerType(a.DataType()) && isIntegerType(b.DataType())) {
        const qint64 d = a.AsInt64() - b.AsInt64();
        if (format == QLatin1String("min"))
            return minutesText(int(d));
        return format.isEmpty() ? QString::number(d) : FormatFloat(format, double(d));
    }
    const double d = a.AsFloat() - b.AsFloat();
    // Minutes make no sense for a fractional difference, so "min" falls back to the plain pattern
    // here.
    return FormatFloat(format.isEmpty() || format == QLatin1String("min") ? QStringLiteral("0.##") : format, d);
}

// What a condition reads on the row: the field's value as text (empty when null or absent).
bool holds(const ReportCondition& c, const DataSet* row)
{
    // Without a row, as in page headers, footers and blocks, the value is empty: "vazio" then
    // holds and "preenchido" does not.
    const Field* f = row ? row->FindField(c.field) : nullptr;
    const QString value = f && !f->IsNull() ? f->AsString() : QString();
    if (c.op == QLatin1String("vazio"))
        return value.trimmed().isEmpty();
    if (c.op == QLatin1String("preenchido"))
        return !value.trimmed().isEmpty();
    // The list is separated by commas, with spaces and case ignored: "A, b" holds for the value
    // "B". An empty field matches only an empty item.
    if (c.op == QLatin1String("em")) {
        const QStringList list = c.value.split(QLatin1Char(','));
        return std::any_of(list.begin(), list.end(), [&](const QString& item) {
            return QString::compare(item.trimmed(), value.trimmed(), Qt::CaseInsensitive) == 0;
        });
    }
    bool leftNumber = false;
    bool rightNumber = false;
    const double left = value.toDouble(&leftNumber);
    const double right = c.value.toDouble(&rightNumber);
    int order = 0;
    // Compared as numbers only when both sides read as such: 10 against 9 is then greater, while
    // as text "10" would come before "9".
    if (leftNumber && rightNumber)
        order = left < right ? -1 : left > right ? 1 : 0;
    else
        order = QString::compare(value, c.value, Qt::CaseInsensitive);
    if (c.op == QLatin1String("="))
        return order == 0;
    if (c.op == QLatin1String("<>"))
        return order != 0;
    // When the condition's value is a number and the field's is not, the order tests all fail. An
    // empty field is thus not "< 5", although as text it sorts before "5".
    if (c.op == QLatin1String(">"))
        return (leftNumber || !rightNumber) && order > 0;
    if (c.op == QLatin1String(">="))
        return (leftNumber || !rightNumber) && order >= 0;
    if (c.op == QLatin1String("<"))
        return (leftNumber || !rightNumber) && order < 0;
    return (leftNumber || !rightNumber) && order <= 0;
}

// The text with its "[…]" tokens replaced; the page tokens stay as markers.
QString resolve(const QString& text, const DataSet* row, const TDateTime& clock)
{
    // Copies the text one character at a time and replaces each bracketed token. Page numbers are
    // not known yet, so their tokens become markers that render() fills in at the end.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            out += c;
            continue;
        }
        // A doubled bracket stands for one printed bracket: "[[x]" comes out as "[x]".
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype end = text.indexOf(QLatin1Char(']'), i + 1);
        // An opening bracket that is never closed is plain text, and the rest is copied as it
        // stands.
        if (end < 0) {
            out += text.mid(i);
            break;
        }
        const QString token = text.mid(i + 1, end - i - 1);
        i = end;
        if (token == QLatin1String("#Pagina")) {
            out += KPageToken;
        } else if (token == QLatin1String("#Paginas")) {
            out += KPagesToken;
        } else if (token == QLatin1String("#DataHora")) {
            out += FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), clock);
        } else {
            // Split at the first colon only, because a format may hold colons itself: in
            // "[H:hh:nn]" the field is H and the format hh:nn.
            const qsizetype colon = token.indexOf(QLatin1Char(':'));
            const QString name = colon < 0 ? token : token.left(colon);
            const QString format = colon < 0 ? QString() : token.mid(colon + 1);
            // The whole name is tried first, so a field with a hyphen in its name is found before
            // the name is taken for a difference.
            if (const Field* f = row ? row->FindField(name) : nullptr) {
                out += fieldText(*f, format);
            } else if (const qsizetype menos = name.indexOf(QLatin1Char('-')); row && menos > 0) {
                const Field* a = row->FindField(name.left(menos));
                const Field* b = row->FindField(name.mid(menos + 1));
                // A token that names no known field is dropped from the text without an error.
                if (a && b)
                    out += differenceText(*a, *b, format);
            }
        }
    }
    return out;
}

// What the placing of objects needs during one render(). It refers to the template's memo texts
// without copying them, so it must not outlive that call.
struct Layout {
    const QHash<QString, QString>& memos;
    double defaultSize;
    TDateTime clock;

    // Appends the objects of a band to the page, moved to the band's corner, in template order;
    // later items are drawn over earlier ones.
    void place(ReportPage& page, const std::vector<ReportObject>& list, double top, double left, const DataSet* row)
    {
        for (const ReportObject& o : list) {
            // An object whose condition fails is left out and its space stays empty, since the
            // band's height is fixed.
            if (o.when && !holds(*o.when, row))
                continue;
            ReportItem item;
            // From here on a memo is an ordinary text, so drawing and the preview's search need
            // not tell them apart.
            item.kind = o.kind == ReportObject::Kind::Memo ? ReportObject::Kind::Text : o.kind;
            item.mm = o.mm.translated(left, top);
            item.fontSize = o.fontSize > 0 ? o.fontSize : defaultSize;
            item.bold = o.bold;
            item.italic = o.italic;
            item.align = o.align;
            item.frame = o.frame || o.kind == ReportObject::Kind::Box;
            // A text that was set wins even when empty, and it is printed as given: brackets in it
            // are not resolved. Only the template's own default text goes through resolve().
            if (o.kind == ReportObject::Kind::Memo)
                item.text = memos.contains(o.name) ? memos.value(o.name) : resolve(o.text, row, clock);
            else if (o.kind == ReportObject::Kind::Text)
                item.text = resolve(o.text, row, clock);
            page.items.push_back(std::move(item));
        }
    }

    // The band's shade under what it prints on its `row`-th row (from 1), across `width`.
    static void shade(ReportPage& page, const ReportBand& b, int row, double top, double left, double width)
    {
        // No valid colour means no shade. Rows count from 1, so Odd takes 1, 3, 5; bands that are
        // not data pass 1 and are thus shaded for Odd and left plain for Even.
        if (!b.shade.isValid() || (b.shadedRows == ReportBand::ShadedRows::Even && row % 2 != 0)
            || (b.shadedRows == ReportBand::ShadedRows::Odd && row % 2 == 0))
            return;
        ReportItem item;
        // The frame stays off, so only the fill is drawn. It has to be placed before the band's
        // objects or it would cover them.
        item.kind = ReportObject::Kind::Box;
        item.mm = QRectF(left, top, width, b.height);
        item.fill = b.shade;
        page.items.push_back(std::move(item));
    }
};

// The folder is shared by the whole process and is read and written only with the lock held.
struct TemplateFolder {
    QMutex lock;
    QString folder;
};

// A local static is built at first use, once even with several threads, so code running during
// start-up may use it too.
TemplateFolder& templateFolder()
{
    static TemplateFolder f;
    return f;
}

} // namespace

// When the file cannot be opened the template is emptied, just as it is when the content is
// invalid.
bool ReportTemplate::load(const QString& FileName, QString& Error)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *this = {};
        Error = file.errorString();
        return false;
    }
    return loadFromJson(file.readAll(), Error);
}

// Clears the template first and builds the new one in a local, moved in only when everything was
// read. After a failure the template is therefore empty, neither the old one nor half of the new.
bool ReportTemplate::loadFromJson(const QByteArray& Json, QString& Error)
{
    *this = {};
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(Json, &parse);
    if (doc.isNull() || !doc.isObject()) {
        Error = QStringLiteral("modelo de impressão inválido: %1").arg(parse.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("formato")).toString() != QLatin1String("modelo-relatorio/1")) {
        Error = QStringLiteral("modelo de impressão inválido: formato desconhecido");
        return false;
    }
    ReportTemplate t;
    try {
        t.m_title = root.value(QLatin1String("titulo")).toString();
        const QJsonObject pagina = root.value(QLatin1String("pagina")).toObject();
        // A4 in millimetres when the template gives no size.
        t.m_pageMm = QSizeF(number(pagina, "largura", 210), number(pagina, "altura", 297));
        const QJsonArray margens = pagina.value(QLatin1String("margens")).toArray();
        // In the order left, top, right, bottom, as render() uses them. A shorter list leaves the
        // other margins at their defaults, and further entries are ignored.
        for (int i = 0; i < 4 && i < margens.size(); ++i)
            t.m_margins[i] = margens.at(i).toDouble();
        const QJsonObject fonte = root.value(QLatin1String("fonte")).toObject();
        if (fonte.contains(QLatin1String("familia")))
            t.m_fontFamily = fonte.value(QLatin1String("familia")).toString();
        t.m_fontSize = number(fonte, "tamanho", 8);
        for (const QJsonValue& v : root.value(QLatin1String("bandas")).toArray())
            t.m_bands.push_back(band(v.toObject()));
        if (t.m_pageMm.width() <= 0 || t.m_pageMm.height() <= t.m_margins[1] + t.m_margins[3])
            throw ParseError{QStringLiteral("página sem área de impressão")};
    } catch (const ParseError& e) {
        Error = QStringLiteral("modelo de impressão inválido: %1").arg(e.message);
        return false;
    }
    *this = std::move(t);
    return true;
}

bool ReportTemplate::hasMemo(const QString& Name) const
{
    return memoNames().contains(Name);
}

// Each name once, in template order, with a band's heading before its objects; the same memo may
// stand in several places and share one text.
QStringList ReportTemplate::memoNames() const
{
    QStringList names;
    for (const ReportBand& b : m_bands)
        for (const auto* list : {&b.header, &b.objects})
            for (const ReportObject& o : *list)
                if (o.kind == ReportObject::Kind::Memo && !names.contains(o.name))
                    names << o.name;
    return names;
}

// Replaces the memo's default text at the next render(). The name is not compared with the
// template; hasMemo() tells whether it occurs there.
void ReportTemplate::setMemoText(const QString& Name, const QString& Text)
{
    m_memos.insert(Name, Text);
}

QString ReportTemplate::memoText(const QString& Name) const
{
    return m_memos.value(Name);
}

// Binds the name used by data bands to a data set. render() walks this data set itself, so its
// cursor moves while the pages are made.
void ReportTemplate::setDataSet(const QString& Name, DataSet* Data)
{
    m_data.insert(Name, Data);
}

// Lays the bands out from top to bottom in template order, opening pages as they fill. Page
// headers are placed when a page is opened, and footers once the last page is known. The template
// itself is not changed, so it can be rendered again.
ReportRendering ReportTemplate::render(TDateTime Clock) const
{
    ReportRendering out;
    out.title = m_title;
    out.pageMm = m_pageMm;
    out.fontFamily = m_fontFamily;
    Layout layout{m_memos, m_fontSize, Clock};
    const double left = m_margins[0];
    const double top = m_margins[1];
    const double bottom = m_pageMm.height() - m_margins[3];
    double footers = 0;
    // The footers' heights are needed before the first band is placed, because they shorten every
    // page.
    for (const ReportBand& b : m_bands)
        if (b.kind == ReportBand::Kind::PageFooter)
            footers += b.height;
    // The lowest edge a block or row should reach: on paper 297 high with a bottom margin of 10
    // and footers of 12 it is 275.
    const double limit = bottom - footers;
    const double width = m_pageMm.width() - m_margins[0] - m_margins[2];

    double y = top;
    // Where the page's headers end. A y beyond it means that the page already holds something of
    // its own.
    double pageStart = top;
    const auto newPage = [&] {
        out.pages.emplace_back();
        y = top;
        for (const ReportBand& b : m_bands)
            if (b.kind == ReportBand::Kind::PageHeader) {
                Layout::shade(out.pages.back(), b, 1, y, left, width);
                layout.place(out.pages.back(), b.objects, y, left, nullptr);
                y += b.height;
            }
        pageStart = y;
    };
    // A band taller than the room left goes to a new page, unless the page holds nothing yet.
    const auto room = [&](double height) {
        // The tiny allowance absorbs the rounding of summed heights, so a band that fits exactly
        // is not sent to the next page.
        if (y + height > limit + 1e-6 && y > pageStart + 1e-6)
            newPage();
    };
    // The first page is opened in any case, so pages.back() is valid below and even a template
    // without bands gives one page.
    newPage();
    for (const ReportBand& b : m_bands) {
        if (b.kind == ReportBand::Kind::Block) {
            room(b.height);
            Layout::shade(out.pages.back(), b, 1, y, left, width);
            layout.place(out.pages.back(), b.objects, y, left, nullptr);
            y += b.height;
        } else if (b.kind == ReportBand::Kind::Data) {
            const auto heading = [&] {
                layout.place(out.pages.back(), b.header, y, left, nullptr);
                y += b.headerHeight;
            };
            // Asks for the heading and one row together, so that a heading is not left alone at
            // the foot of a page.
            room(b.headerHeight + b.height);
            heading();
            DataSet* data = m_data.value(b.dataset);
            // An unset or closed data set prints its heading and no rows.
            if (!data || !data->Active())
                continue;
            // Kept so that the caller's data set stands on the same record again after the loop; a
            // number of zero or less is not restored.
            const int current = data->RecNo();
            int printed = 0;
            for (data->First(); !data->Eof(); data->Next()) {
                if (b.filter && !holds(*b.filter, data))
                    continue;
                // Beyond the heading, not just beyond the page's start: a row taller than a whole
                // page would otherwise leave a page with nothing but the heading before it.
                if (y + b.height > limit + 1e-6 && y > pageStart + b.headerHeight + 1e-6) {
                    newPage();
                    heading();
                }
                // Counts printed rows only and goes on across pages. Rows left out by the filter
                // do not disturb the alternation, and it does not start again on a new page.
                Layout::shade(out.pages.back(), b, ++printed, y, left, width);
                layout.place(out.pages.back(), b.objects, y, left, data);
                y += b.height;
            }
            if (current > 0)
                data->setRecNo(current);
        }
    }
    // Footers last, so that they know the page count.
    const int count = int(out.pages.size());
    for (int p = 0; p < count; ++p) {
        // The footers are stacked from the limit down, so the last one ends at the bottom margin.
        double f = limit;
        for (const ReportBand& b : m_bands)
            if (b.kind == ReportBand::Kind::PageFooter) {
                Layout::shade(out.pages[std::size_t(p)], b, 1, f, left, width);
                layout.place(out.pages[std::size_t(p)], b.objects, f, left, nullptr);
                f += b.height;
            }
        // Runs over all the page's items, not just the footers, because the markers may stand in
        // any band. On the second of five pages they become 2 and 5.
        for (ReportItem& item : out.pages[std::size_t(p)].items)
            item.text.replace(KPageToken, QString::number(p + 1)).replace(KPagesToken, QString::number(count));
    }
    return out;
}

namespace {

// Pages are drawn in tenths of a millimetre, so that fonts take whole units at any resolution.
constexpr double KUnit = 10;

// A text's box less its inner margin of half a millimetre each side, in tenths of a millimetre.
QRectF textRect(const ReportItem& item)
{
    // Narrowed at the sides only; the height stays the box's own. Drawing and measuring both use
    // this rectangle, so they agree on where a line wraps.
    const QRectF r(item.mm.x() * KUnit, item.mm.y() * KUnit, item.mm.width() * KUnit, item.mm.height() * KUnit);
    return r.adjusted(KUnit / 2, 0, -KUnit / 2, 0);
}

} // namespace

// The font for both measuring and drawing. Its pixels are tenths of a millimetre: 8 pt are 8 x
// 25.4 / 72 x 10 = 28.2, so 28 units. The minimum of 1 is there because Qt does not accept a pixel
// size of zero.
QFont ReportItemFont(const ReportRendering& Rendering, const ReportItem& Item)
{
    QFont font(Rendering.fontFamily);
    // Points to tenths of a millimetre: 1 pt = 0.3528 mm.
    font.setPixelSize(std::max(1, int(std::lround(Item.fontSize * 25.4 / 72 * KUnit))));
    font.setBold(Item.bold);
    font.setItalic(Item.italic);
    return font;
}

// Measures the text wrapped to its box's width but with practically endless height, so the result
// shows how far a long text runs over. No painter or device is needed.
QSizeF ReportTextSizeMm(const ReportRendering& Rendering, const ReportItem& Item)
{
    const QFontMetricsF m(ReportItemFont(Rendering, Item));
    const QRectF inner = textRect(Item);
    const QRectF used = m.boundingRect(QRectF(inner.topLeft(), QSizeF(inner.width(), 1e6)),
                                       int(Item.align) | Qt::TextWordWrap, Item.text);
    return used.size() / KUnit;
}

// Tells whether a text stays inside its box once wrapped; height fails when there are too many
// lines, width when one word is wider than the box. Lines, boxes and empty texts always fit.
bool ReportTextFits(const ReportRendering& Rendering, const ReportItem& Item)
{
    if (Item.kind != ReportObject::Kind::Text && Item.kind != ReportObject::Kind::Memo)
        return true;
    if (Item.text.isEmpty())
        return true;
    const QSizeF used = ReportTextSizeMm(Rendering, Item);
    const QSizeF room = textRect(Item).size() / KUnit;
    return used.width() <= room.width() + 1e-6 && used.height() <= room.height() + 1e-6;
}

// Draws one rendered page with the painter's origin at the paper's corner. A page out of range
// draws nothing, and the painter gets its state back at the end.
void ReportPaintPage(const ReportRendering& Rendering, int Page, QPainter& Painter, double Dpi)
{
    if (Page < 0 || Page >= int(Rendering.pages.size()))
        return;
    constexpr double unit = KUnit;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    // The paper is filled before the scaling, hence in device units: 210 mm at 300 dpi are about
    // 2480 wide.
    Painter.fillRect(QRectF(0, 0, Rendering.pageMm.width() * Dpi / 25.4, Rendering.pageMm.height() * Dpi / 25.4),
                     Qt::white);
    // From here one unit is a tenth of a millimetre at any resolution: the factor is 1 at 254 dpi
    // and about 1.18 at 300. Pen, fonts and boxes all rely on it.
    Painter.scale(Dpi / 25.4 / unit, Dpi / 25.4 / unit);
    QPen pen(Qt::black);
    pen.setWidthF(2); // 0.2 mm
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    for (const ReportItem& item : Rendering.pages[std::size_t(Page)].items) {
        const QRectF r(item.mm.x() * unit, item.mm.y() * unit, item.mm.width() * unit, item.mm.height() * unit);
        switch (item.kind) {
        // A line runs from the box's top left to its bottom right, so a height of 0 makes it
        // horizontal and a width of 0 vertical.
        case ReportObject::Kind::Line: Painter.drawLine(r.topLeft(), r.bottomRight()); break;
        // Fill before frame, or the fill would cover the inner half of the frame's line.
        case ReportObject::Kind::Box:
            if (item.fill.isValid())
                Painter.fillRect(r, item.fill);
            if (item.frame)
                Painter.drawRect(r);
            break;
        default: {
            Painter.setFont(ReportItemFont(Rendering, item));
            if (item.frame)
                Painter.drawRect(r);
            Painter.drawText(textRect(item), int(item.align) | Qt::TextWordWrap, item.text);
        }
        }
    }
    Painter.restore();
}

// The functions refer to the rendering without copying it, so it has to outlive the returned
// document.
PagedDocument ReportDocument(const ReportRendering& Rendering)
{
    PagedDocument doc;
    doc.title = Rendering.title;
    doc.pages = int(Rendering.pages.size());
    doc.pageInches = Rendering.pageMm / 25.4;
    doc.paint = [&Rendering](int page, QPainter& p, double dpi) { ReportPaintPage(Rendering, page, p, dpi); };
    // The page is used as an index unchecked and must lie between 0 and pages - 1.
    doc.texts = [&Rendering](int page) {
        std::vector<std::pair<QString, QRectF>> texts;
        for (const ReportItem& item : Rendering.pages[std::size_t(page)].items)
            if (item.kind == ReportObject::Kind::Text && !item.text.isEmpty())
                texts.emplace_back(item.text, QRectF(item.mm.topLeft() / 25.4, item.mm.size() / 25.4));
        return texts;
    };
    return doc;
}

// The document is a temporary that lives until the call returns, which is enough as the preview is
// modal. The print function is left unset, so printing goes through PagedPrint.
void ShowReportPreview(const ReportRendering& Rendering, const QString& Caption, QWidget* Parent,
                       std::function<QString()> PdfFileName)
{
    PagedPreviewOptions options;
    options.caption = Caption;
    options.setupCaption = QStringLiteral("Configurar impressora");
    options.objectName = QStringLiteral("ReportPreview");
    options.printObjectName = QStringLiteral("ReportPrintDialog");
    options.setupObjectName = QStringLiteral("ReportSetupDialog");
    options.pdfFileName = std::move(PdfFileName);
    ShowPagedPreview(ReportDocument(Rendering), options, Parent);
}

QString ReportTemplateFolder()
{
    // The lock is held while the path is built, so a folder set at the same moment from another
    // thread is seen either before or after, not in between.
    TemplateFolder& f = templateFolder();
    const QMutexLocker hold(&f.lock);
    // A relative folder is the program's own sub-folder, never one of the current directory.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(f.folder);
}

// Kept as given, without a check that the folder exists; ReportTemplateFolder() makes a relative
// one absolute at each call.
void ReportSetTemplateFolder(const QString& Folder)
{
    TemplateFolder& f = templateFolder();
    const QMutexLocker hold(&f.lock);
    f.folder = Folder;
}

// Accepts a bare file name only: "a.json" gives a path in the template folder, while "../a.json"
// or a name with a drive colon gives an empty string, which callers have to test for. Whether the
// file exists is not looked at.
QString ReportTemplatePath(const QString& Name)
{
    if (Name.isEmpty() || Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\'))
        || Name.contains(QLatin1Char(':')) || Name == QLatin1String(".") || Name == QLatin1String(".."))
        return {};
    return QDir(ReportTemplateFolder()).filePath(Name);
}
